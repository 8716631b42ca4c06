#pragma once

#include "planejamento/compromissos.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>
#include <functional>

class QTimer;

// Tells the user when an appointment's reminder time ("Avisar às") arrives while the program
// runs: a message of the system tray where there is one, else the program's message box.
// Each reminder is told once: every check covers the time since the previous one. The clock
// is Relogio, so tests move it and call Verifica().
class AvisoCompromissos : public QObject
{
    Q_OBJECT
public:
    explicit AvisoCompromissos(QObject* parent = nullptr);
    ~AvisoCompromissos() override;

    // Checks every intervalo milliseconds from now on.
    void Inicia(int intervalo = 30000);
    // Tells the reminders due since the last check (or since the start); how many.
    int Verifica();

    // Replaces the way a reminder is told (tests, another notifier).
    using Avisador = std::function<void(const LembreteCompromisso&)>;
    void DefineAvisador(Avisador avisador) { m_avisador = std::move(avisador); }
    // The program's icon in the notification area: while it is shown, its messages tell the
    // reminders (with the icon switched off, an icon of this object's own does).
    void DefineBandeja(QSystemTrayIcon* icone) { m_iconePrograma = icone; }

private:
    void avisa(const LembreteCompromisso& l);

    QDateTime m_ultima;
    QTimer* m_timer = nullptr;
    QSystemTrayIcon* m_bandeja = nullptr;
    QPointer<QSystemTrayIcon> m_iconePrograma;
    Avisador m_avisador;
};
