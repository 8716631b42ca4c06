/*
 * Holds the appointment rules shared by the windows and the reminder: status letters and their
 * words, reading of times typed through a mask, the status dialog's check, and the queries on
 * compromissos. Each query runs on the named connection through CriaQuery. When exec fails it
 * returns Falha with the SQL error text; otherwise it returns its rows.
 */
#include "planejamento/compromissos.h"

#include "base/conversoes.h"

#include <QSqlQuery>
#include <algorithm>

QString LetraStatus(StatusCompromisso status)
{
    switch (status) {
    case StatusCompromisso::Pendente:
        return QStringLiteral("P");
    case StatusCompromisso::Cumprido:
        return QStringLiteral("C");
    case StatusCompromisso::Cancelado:
        return QStringLiteral("L");
    case StatusCompromisso::Adiado:
        return QStringLiteral("A");
    }
    // Reached only for a value outside the four enumerators, which gives an empty letter.
    return {};
}

QString PalavraStatus(const QString& letra)
{
    if (letra == QLatin1String("P")) return QStringLiteral("Pendente");
    if (letra == QLatin1String("C")) return QStringLiteral("Cumprido");
    if (letra == QLatin1String("L")) return QStringLiteral("Cancelado");
    if (letra == QLatin1String("A")) return QStringLiteral("Adiado");
    return {};
}

bool HoraVazia(const QString& texto)
{
    // An empty string also counts as empty; " 9:  " does not.
    for (const QChar c : texto)
        if (c != QLatin1Char(' ') && c != QLatin1Char(':')) return false;
    return true;
}

QTime LeHora(const QString& texto)
{
    // Example: " 9:30" splits into "9" and "30" and gives 09:30; "12: 7" fails on the two-digit
    // minutes and "24:00" on the hour range.
    const QStringList partes = texto.trimmed().split(QLatin1Char(':'));
    if (partes.size() != 2) return {};
    const QString h = partes[0].trimmed(), m = partes[1].trimmed();
    if (h.isEmpty() || h.size() > 2 || m.size() != 2) return {};
    bool okH = false, okM = false;
    const int hora = h.toInt(&okH), minuto = m.toInt(&okM);
    if (!okH || !okM || hora < 0 || hora > 23 || minuto < 0 || minuto > 59) return {};
    return QTime(hora, minuto);
}

QString ValidaNovoStatus(const NovoStatusCompromisso& novo)
{
    // Only a postponement needs a new date and time; every other status passes.
    if (novo.status != StatusCompromisso::Adiado) return {};
    if (!novo.data.isValid()) return QStringLiteral("O campo <b>Data</b> deve ser preenchido.");
    if (HoraVazia(novo.hora)) return QStringLiteral("O campo <b>Hora</b> deve ser preenchido.");
    return {};
}

Resultado<QSet<QDate>> DiasComCompromissos(int usuario, const QDate& de, const QDate& ate,
                                           const QString& conexao)
{
    QSqlQuery q = CriaQuery(QStringLiteral("select distinct data from compromissos where usuario = ? "
                                           "and data >= ? and data <= ?"),
                            {usuario, DataParaBanco(de), DataParaBanco(ate)}, conexao);
    if (!q.exec()) return Falha(TextoErroSQL(q));
    QSet<QDate> dias;
    while (q.next()) {
        const QDate d = BancoParaData(q.value(0));
        if (d.isValid()) dias.insert(d);
    }
    return dias;
}

Resultado<QList<LembreteCompromisso>> LembretesVencidos(int usuario, const QDateTime& depois,
                                                        const QDateTime& ate, const QString& conexao)
{
    // An empty or backward window gives no reminders and runs no query.
    if (!(depois < ate)) return QList<LembreteCompromisso>();
    // The day is narrowed in SQL; the time is read here, since avisarAs is typed text.
    QSqlQuery q =
        CriaQuery(QStringLiteral("select codigo, data, avisarAs, hora, texto, falarCom from compromissos "
                                 "where usuario = ? and data >= ? and data <= ? and (status is null or "
                                 "status not in ('C', 'L')) order by data, codigo"),
                  {usuario, DataParaBanco(depois.date()), DataParaBanco(ate.date())}, conexao);
    if (!q.exec()) return Falha(TextoErroSQL(q));
    QList<LembreteCompromisso> r;
    while (q.next()) {
        const QDate dia = BancoParaData(q.value(1));
        const QTime hora = LeHora(q.value(2).toString());
        // A NULL avisarAs reads as an empty string, which LeHora rejects, so appointments with no
        // reminder time are skipped.
        if (!dia.isValid() || !hora.isValid()) continue;
        const QDateTime quando(dia, hora);
        // The window is (depois, ate]: with depois 10:00 and ate 10:30, a reminder at 10:00 was
        // told by the previous check and one at 10:30 is told now.
        if (quando <= depois || quando > ate) continue;
        r.append({q.value(0).toLongLong(), quando, q.value(3).toString(), q.value(4).toString(),
                  q.value(5).toString()});
    }
    // SQL orders by day and code only; the stable sort puts the times in order and keeps code
    // order for equal times.
    std::stable_sort(r.begin(), r.end(), [](const auto& a, const auto& b) { return a.quando < b.quando; });
    return r;
}

QString TextoLembrete(const LembreteCompromisso& l)
{
    QString t = l.texto.isEmpty() ? QStringLiteral("Compromisso") : l.texto;
    // Uses the appointment's own time (hora), not the reminder time held in quando.
    const QTime hora = LeHora(l.hora);
    if (hora.isValid()) t += QStringLiteral(" às ") + hora.toString(QStringLiteral("HH:mm"));
    if (!l.falarCom.trimmed().isEmpty()) t += QStringLiteral(" com ") + l.falarCom.trimmed();
    return t;
}

Resultado<QList<LembreteCompromisso>> CompromissosDoDia(int usuario, const QDate& dia, const QString& conexao)
{
    QSqlQuery q =
        CriaQuery(QStringLiteral("select codigo, hora, texto, falarCom from compromissos where usuario = ? "
                                 "and data = ? and (status is null or status not in ('C', 'L')) "
                                 "order by hora, codigo"),
                  {usuario, DataParaBanco(dia)}, conexao);
    if (!q.exec()) return Falha(TextoErroSQL(q));
    QList<LembreteCompromisso> r;
    while (q.next()) {
        const QTime hora = LeHora(q.value(1).toString());
        // A blank or unreadable time becomes midnight, so quando still carries the day; the SQL
        // order is on the stored text.
        r.append({q.value(0).toLongLong(), QDateTime(dia, hora.isValid() ? hora : QTime(0, 0)),
                  q.value(1).toString(), q.value(2).toString(), q.value(3).toString()});
    }
    return r;
}

Resultado<qint64> PrimeiroCompromissoDoDia(int usuario, const QDate& dia, const QString& conexao)
{
    // Unlike CompromissosDoDia, there is no status filter: done and cancelled appointments count
    // too.
    QSqlQuery q = CriaQuery(QStringLiteral("select codigo from compromissos where usuario = ? and data = ? "
                                           "order by hora, codigo limit 1"),
                            {usuario, DataParaBanco(dia)}, conexao);
    if (!q.exec()) return Falha(TextoErroSQL(q));
    // No row gives code 0.
    return q.next() ? q.value(0).toLongLong() : qint64(0);
}
