/*
 * Identifies this computer and ends or restarts the process. A restart only sets a flag and asks
 * Qt to quit; the new copy starts when ExecutaReinicioPendente runs at the end.
 */
#include "base/sistema.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QProcess>
#include <QSysInfo>
#include <QtEndian>
#include <cstdlib>
#include <unistd.h>

QString PegaIdComputador()
{
    const QString nome = QSysInfo::machineHostName().left(50);
    QByteArray id = QSysInfo::machineUniqueId();
    // Without a machine id (some containers) the host name is all that stays the same.
    if (id.isEmpty()) id = nome.toUtf8();
    const QByteArray hash = QCryptographicHash::hash(id, QCryptographicHash::Sha256);
    const qint32 numero = qFromBigEndian<qint32>(hash.constData());
    // Widening to 64 bits before qAbs lets the most negative value, -2147483648, become 2147483648
    // instead of overflowing.
    return nome + QLatin1Char('.') + QString::number(qAbs(qint64(numero)));
}

void EncerraProcesso()
{
    ::_exit(1);
}

static bool g_reiniciando = false;

void ReiniciaPrograma()
{
    g_reiniciando = true;
    QCoreApplication::quit();
}

bool ProgramaReiniciando()
{
    return g_reiniciando;
}

void ExecutaReinicioPendente()
{
    if (!g_reiniciando) return;
    QProcess::startDetached(QCoreApplication::applicationFilePath(), {QStringLiteral("/igmute")});
}
