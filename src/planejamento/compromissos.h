#pragma once

#include "base/resultado.h"
#include "banco/sql.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

// Appointments (table compromissos, one row per appointment of a user).

// The status letters and the words shown for them.
enum class StatusCompromisso
{
    Pendente,  // "P"
    Cumprido,  // "C"
    Cancelado, // "L"
    Adiado     // "A"
};
QString LetraStatus(StatusCompromisso status);
// "Pendente", "Cumprido", "Cancelado", "Adiado"; empty for any other letter.
QString PalavraStatus(const QString& letra);

// A time typed through the mask !90:00 ("hh:mm", blanks where nothing was typed): empty when
// only blanks and ":" are there.
bool HoraVazia(const QString& texto);
// "hh:mm" with hour 0–23 and minutes 0–59 (one-digit hour allowed); invalid otherwise.
QTime LeHora(const QString& texto);

// What the status dialog decided: the new letter, and for a postponed appointment its new
// date and time.
struct NovoStatusCompromisso
{
    StatusCompromisso status = StatusCompromisso::Pendente;
    QDate data;
    QString hora;
};
// The dialog's check before it closes with OK: the message to show, empty when it may close.
QString ValidaNovoStatus(const NovoStatusCompromisso& novo);

// Days between de and ate (inclusive) that hold at least one appointment of the user.
Resultado<QSet<QDate>> DiasComCompromissos(int usuario, const QDate& de, const QDate& ate,
                                           const QString& conexao = cnxBiblia);

struct LembreteCompromisso
{
    qint64 codigo = 0;
    QDateTime quando; // date + avisarAs
    QString hora;
    QString texto;
    QString falarCom;
};
// The reminders of the user that fall after depois and no later than ate (appointments not done
// and not cancelled, with a valid reminder time), in time order.
Resultado<QList<LembreteCompromisso>> LembretesVencidos(int usuario, const QDateTime& depois,
                                                        const QDateTime& ate,
                                                        const QString& conexao = cnxBiblia);
// The text of a reminder's notification.
QString TextoLembrete(const LembreteCompromisso& lembrete);

// The user's appointments of a day that are neither done nor cancelled, by time (the icon in
// the notification area lists today's). `quando` holds the day and the appointment's time.
Resultado<QList<LembreteCompromisso>> CompromissosDoDia(int usuario, const QDate& dia,
                                                        const QString& conexao = cnxBiblia);

// The code of the user's first appointment of a day (by time, then code); 0 when there is none.
Resultado<qint64> PrimeiroCompromissoDoDia(int usuario, const QDate& dia, const QString& conexao = cnxBiblia);
