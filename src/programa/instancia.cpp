#include "programa/instancia.h"

#include "base/pastas.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryFile>
#include <QTimer>
#include <unistd.h>

static const QByteArray kPedidoMostrar = "mostrar\n";

QString TextoPastaSemEscrita(const QString& pasta)
{
    return QStringLiteral("Não é possível gravar na pasta \"%1\".\n\nO Bíblia Tessar guarda ali os seus "
                          "dados e não pode continuar. Verifique as permissões da pasta e se o disco "
                          "não está protegido contra gravação.")
        .arg(QDir::toNativeSeparators(pasta));
}

QString ConfereEscritaPastaDados()
{
    const QString dados = PegaPastaDadosComum();
    if (dados.isEmpty()) return TextoPastaSemEscrita(QStringLiteral("~/.local/share/BibliaTessar"));
    if (!QFileInfo::exists(dados) && !CriaPastaPrivada(dados)) return TextoPastaSemEscrita(dados);
    // Asked of the file system itself: permission bits do not tell a read-only mount.
    QTemporaryFile teste(dados + QStringLiteral("escrita-XXXXXX.tmp"));
    if (!QFileInfo(dados).isDir() || !teste.open()) return TextoPastaSemEscrita(dados);
    return QString();
}

QString NomeInstancia()
{
    const QByteArray chave =
        QByteArray::number(qulonglong(::getuid())) + '|' + PegaPastaDadosComum().toUtf8();
    return QStringLiteral("BibliaTessar3-") +
           QString::fromLatin1(QCryptographicHash::hash(chave, QCryptographicHash::Sha256).toHex().left(16));
}

static bool SoNossa(const QString& pasta)
{
    if (pasta.isEmpty()) return false;
    const QFileInfo info(pasta);
    if (!info.isDir() || info.isSymLink() || info.ownerId() != ::getuid()) return false;
    return !(info.permissions() & (QFileDevice::WriteGroup | QFileDevice::WriteOther));
}

QString PastaInstancia()
{
    QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (SoNossa(runtime)) return QDir::cleanPath(runtime) + QLatin1Char('/');
    const QString dados = PegaPastaDadosComum();
    if (!dados.isEmpty() && !QFileInfo::exists(dados)) (void)CriaPastaPrivada(dados);
    if (SoNossa(dados)) return dados;
    return QString();
}

static QString CaminhoInstancia(const QString& nome)
{
    const QString pasta = PastaInstancia();
    return pasta.isEmpty() ? QString() : pasta + nome;
}

InstanciaUnica::InstanciaUnica(const QString& nome, QObject* parent)
    : QObject(parent), m_nome(nome.isEmpty() ? NomeInstancia() : nome), m_caminho(CaminhoInstancia(m_nome)),
      m_trava(m_caminho.isEmpty() ? QString() : m_caminho + QStringLiteral(".lock"))
{
    // Only a lock whose process is gone is stale, however old it is.
    m_trava.setStaleLockTime(0);
}

InstanciaUnica::~InstanciaUnica()
{
    if (m_servidor) m_servidor->close();
}

bool InstanciaUnica::toma()
{
    if (m_servidor) return true;
    if (m_caminho.isEmpty()) {
        // No safe place: better two copies than a lock someone else can hold.
        qWarning("Nenhuma pasta privada para a trava de instância única.");
        m_servidor = new QLocalServer(this);
        return true;
    }
    if (!m_trava.tryLock(0)) {
        // Only a lock held by another copy means "already running"; a lock that cannot be
        // written is a fault to report, never a reason to end quietly.
        if (m_trava.error() != QLockFile::LockFailedError)
            m_erro = TextoPastaSemEscrita(QFileInfo(m_caminho).absolutePath());
        return false;
    }
    m_erro.clear();
    // A socket file left by a copy that was killed would make listen() fail.
    QLocalServer::removeServer(m_caminho);
    m_servidor = new QLocalServer(this);
    m_servidor->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_servidor->listen(m_caminho)) {
        // Still the only copy: the lock says so. The window just cannot be raised by others.
        qWarning("Servidor local indisponível: %s", qPrintable(m_servidor->errorString()));
    }
    connect(m_servidor, &QLocalServer::newConnection, this, &InstanciaUnica::aoConectar);
    return true;
}

void InstanciaUnica::tomaQuandoLivre()
{
    if (toma()) return;
    auto* tentativa = new QTimer(this);
    tentativa->setInterval(1000);
    connect(tentativa, &QTimer::timeout, this, [this, tentativa] {
        if (!toma()) return;
        tentativa->stop();
        tentativa->deleteLater();
    });
    tentativa->start();
}

void InstanciaUnica::aoConectar()
{
    while (QLocalSocket* s = m_servidor->nextPendingConnection()) {
        connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        connect(s, &QLocalSocket::readyRead, this, [this, s] {
            // Only the one request exists; anything else is ignored.
            if (s->bytesAvailable() > 64) {
                s->abort();
                return;
            }
            if (!s->canReadLine()) return;
            if (s->readLine() == kPedidoMostrar) emit pedidoParaMostrar();
            s->disconnectFromServer();
        });
    }
}

bool InstanciaUnica::pedeParaMostrar(int esperaMs)
{
    QLocalSocket s;
    if (m_caminho.isEmpty()) return false;
    s.connectToServer(m_caminho);
    if (!s.waitForConnected(esperaMs)) return false;
    s.write(kPedidoMostrar);
    const bool ok = s.waitForBytesWritten(esperaMs);
    // The request stays in the socket for the running copy to read after we are gone.
    s.disconnectFromServer();
    return ok;
}
