#pragma once

#include <QDeadlineTimer>
#include <QProcess>

// The port a test server started by a test prints as "PORTA n". Lines may arrive split over
// several reads or several in one, and a loaded machine may take long to start Python: whole
// lines only, until the deadline or the server's end. 0 when none came.
inline int LePortaDoServidor(QProcess& processo, int prazoMs = 60000)
{
    const QDeadlineTimer prazo(prazoMs);
    if (!processo.waitForStarted(int(prazo.remainingTime()))) return 0;
    while (!prazo.hasExpired()) {
        while (processo.canReadLine()) {
            const QByteArray linha = processo.readLine().trimmed();
            if (linha.startsWith("PORTA ")) return linha.mid(6).toInt();
        }
        if (processo.state() != QProcess::Running) return 0;
        processo.waitForReadyRead(int(qMax<qint64>(1, prazo.remainingTime())));
    }
    return 0;
}
