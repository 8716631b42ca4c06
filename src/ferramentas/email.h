#pragma once

#include "banco/conexao.h"
#include "base/resultado.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>

class QThread;

// Sending an e-mail through an SMTP server (libcurl): plain UTF-8 text plus attachments.
// With a login the connection must be encrypted (STARTTLS, or SMTPS on port 465) unless the
// user allowed a server without TLS; without a login STARTTLS is used when offered.
// Addresses are checked before anything goes out, and no header can carry a line break.

struct ServidorEmail
{
    QString host;
    int porta = 25;
    bool autenticacao = false;
    QString usuario;
    QString senha; // handed in for one sending, never kept
    // The user's explicit choice for a local server without TLS: the login may go in clear.
    bool permiteSemTLS = false;
    int segundosConexao = 20;
    // Tests only: a CA file trusted instead of the system's (a self-signed loopback server).
    QString arquivoCA;
};

struct MensagemEmail
{
    QString remetente;     // address
    QString nomeRemetente; // shown name, may be empty
    QStringList destinatarios;
    QString assunto;
    QString corpo;
    QStringList anexos; // full paths; each goes as one base64 part with its file name
};

enum class FalhaEmail
{
    Nenhuma,
    Conexao,   // the server could not be reached or the connection broke
    Resposta,  // the server refused (its own reply text is the error)
    Anexo,     // an attachment could not be read
    Endereco,  // an address is not a plain address; nothing was sent
    SemTLS,    // a login is set and the server offers no TLS; nothing was sent
    Cancelado, // the user stopped it
    Outra
};

struct EnvioEmail
{
    FalhaEmail falha = FalhaEmail::Nenhuma;
    QString texto; // the server's reply or the reason
    bool ok() const { return falha == FalhaEmail::Nenhuma; }
};

// Called while sending: bytes sent so far and the total; false cancels.
using ProgressoEmail = std::function<bool(qint64 enviado, qint64 total)>;

// Stops a sending from another thread. The sending waits on its sockets only until told, so a
// server that stalls never holds a cancel back.
class CancelamentoEmail
{
public:
    void cancela();
    bool cancelado() const { return m_cancelado.load(); }

    // The sending's own: the wait that cancela() interrupts.
    void liga(void* multi);
    void desliga();

private:
    std::atomic<bool> m_cancelado{false};
    std::mutex m_mutex;
    void* m_multi = nullptr;
};

EnvioEmail EnviaEmail(const ServidorEmail& servidor, const MensagemEmail& mensagem,
                      const ProgressoEmail& progresso = {}, CancelamentoEmail* cancelamento = nullptr);

// One sending on a thread of its own, for a window that must keep answering: progress a few
// times a second, a cancel that drops the connection at once, the result when it is over.
class TarefaEmail : public QObject
{
    Q_OBJECT
public:
    TarefaEmail(ServidorEmail servidor, MensagemEmail mensagem, QObject* parent = nullptr);
    ~TarefaEmail() override; // cancels and waits for the thread
    void inicia();
    void cancela();
    bool emAndamento() const { return m_emAndamento; }
    // After terminou().
    const EnvioEmail& resultado() const { return m_resultado; }

signals:
    void progresso(qint64 enviado, qint64 total);
    void terminou();

private:
    ServidorEmail m_servidor;
    MensagemEmail m_mensagem;
    CancelamentoEmail m_cancelamento;
    EnvioEmail m_resultado;
    QThread* m_thread = nullptr;
    bool m_emAndamento = false;
};

// A plain address: local part @ domain in ASCII, no blanks, brackets, separators or control
// characters (blanks around it are allowed and dropped).
bool EnderecoEmailValido(const QString& endereco);
// The address as it goes out: without the blanks around it.
QString EnderecoEmailLimpo(const QString& endereco);
// The first address of the list that is not valid; empty when all are.
std::optional<QString> EnderecoEmailInvalido(const QStringList& enderecos);
// The message that refuses an address, naming it (line breaks and other control characters
// shown as visible symbols).
QString TextoEnderecoInvalido(const QString& endereco);

// The recipients typed in "Para": the text trimmed, then each part up to a ";" (parts are not
// trimmed), while more than two characters remain.
QStringList DestinatariosEmail(const QString& para);

// The message for the user: a refused recipient (530, 550, 554), a refused login (535), a
// connection failure, or the server's own text.
QString TextoFalhaEmail(const EnvioEmail& envio);

// The name of the user who sends.
Resultado<QString> NomeUsuarioEmail(int usuario, const QString& conexao = cnxBiblia);
