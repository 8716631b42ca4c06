#include "base/sistema.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QtEndian>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

QString PegaIdComputador()
{
    const QString nome = QSysInfo::machineHostName().left(50);
    QByteArray id = QSysInfo::machineUniqueId();
    // Without a machine id (some containers) the host name is all that stays the same.
    if (id.isEmpty()) id = nome.toUtf8();
    const QByteArray hash = QCryptographicHash::hash(id, QCryptographicHash::Sha256);
    const qint32 numero = qFromBigEndian<qint32>(hash.constData());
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

bool IniciaCompanheiro(const QString& pastaPrograma, const QString& nome)
{
    const QString programa = pastaPrograma + nome;
    const QFileInfo info(programa);
    if (!info.isFile() || !info.isExecutable()) return false;
    return QProcess::startDetached(programa, {}, pastaPrograma);
}

static QString NomeBase(const QByteArray& caminho)
{
    const qsizetype barra = caminho.lastIndexOf('/');
    return QString::fromLocal8Bit(barra < 0 ? caminho : caminho.mid(barra + 1));
}

bool TrayEmExecucao()
{
    // The tray window of the old system is a process here: one of this user's processes whose
    // program (or script, when started through an interpreter) is the tray companion.
    const uid_t eu = ::getuid();
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : pids) {
        bool numero = false;
        const qint64 n = pid.toLongLong(&numero);
        if (!numero || n == QCoreApplication::applicationPid()) continue;
        const QByteArray pasta = "/proc/" + pid.toLatin1();
        struct stat st;
        if (::stat(pasta.constData(), &st) != 0 || st.st_uid != eu) continue;
        const QString exe = QFileInfo(QString::fromLatin1(pasta + "/exe")).symLinkTarget();
        if (QFileInfo(exe).fileName() == ProgramaTray) return true;
        QFile f(QString::fromLatin1(pasta + "/cmdline"));
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QList<QByteArray> argumentos = f.read(4096).split('\0');
        for (int i = 0; i < qMin<qsizetype>(2, argumentos.size()); ++i)
            if (NomeBase(argumentos.at(i)) == ProgramaTray) return true;
    }
    return false;
}

bool IniciaTraySeNecessario(const QString& pastaPrograma)
{
    if (TrayEmExecucao()) return false;
    return IniciaCompanheiro(pastaPrograma, ProgramaTray);
}
