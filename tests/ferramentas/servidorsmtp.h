#pragma once

// An SMTP server on loopback for the e-mail tests: aiosmtpd started through servidor_smtp.py,
// alive while the object lives.

#include "support/portaservidor.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class ServidorSMTP
{
public:
    // login "user:password" requires it; tls offers STARTTLS (self-signed, see certificado()) and
    // requires it before any other command.
    explicit ServidorSMTP(const QString& login = QString(), bool tls = false)
    {
        QStringList argumentos{QFINDTESTDATA("servidor_smtp.py"), m_pasta.path()};
        if (!login.isEmpty()) argumentos << QStringLiteral("--auth") << login;
        if (tls) argumentos << QStringLiteral("--tls");
        const QByteArray python = qgetenv("BT_PYTHON");
        m_processo.start(python.isEmpty() ? QStringLiteral("/usr/bin/python3")
                                          : QString::fromLocal8Bit(python),
                         argumentos);
        m_porta = LePortaDoServidor(m_processo);
    }
    ~ServidorSMTP()
    {
        m_processo.closeWriteChannel();
        if (!m_processo.waitForFinished(5000)) m_processo.kill();
        m_processo.waitForFinished(2000);
    }
    int porta() const { return m_porta; }
    // The n-th message received (from 1), as the server decoded it.
    QJsonObject recebida(int n) const
    {
        QFile f(m_pasta.filePath(QString::number(n) + QStringLiteral(".json")));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QJsonDocument::fromJson(f.readAll()).object();
    }
    // Every command line the server read, in order (message lines of DATA are not commands).
    QStringList comandos() const
    {
        QFile f(m_pasta.filePath(QStringLiteral("comandos.txt")));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // The self-signed certificate of the --tls server, to be trusted as its own CA.
    QString certificado() const { return m_pasta.filePath(QStringLiteral("certificado.pem")); }
    int quantas() const
    {
        return int(QDir(m_pasta.path()).entryList({QStringLiteral("*.json")}, QDir::Files).size());
    }

private:
    QTemporaryDir m_pasta;
    QProcess m_processo;
    int m_porta = 0;
};
