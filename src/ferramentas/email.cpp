#include "ferramentas/email.h"

#include "banco/sql.h"
#include "base/relogio.h"

#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <QUrl>
#include <QUuid>
#include <algorithm>
#include <curl/curl.h>
#include <memory>

namespace {

// Control characters of any kind, and the Unicode line and paragraph separators.
bool Controle(char32_t c)
{
    return c < 32 || (c >= 127 && c < 160) || c == 0x2028 || c == 0x2029;
}

// A header's text on one line: control characters (line breaks among them) become blanks, so
// nothing typed can start a header or a command of its own. Plain ASCII goes as it is; other
// text as RFC 2047 words of at most 75 characters, folded between words by this code alone.
// A display name (frase) is encoded too when it holds a character that means something in an
// address list, so "Silva, Ana" stays one name.
QByteArray TextoCabecalho(const QString& texto, bool frase = false)
{
    QString limpo;
    limpo.reserve(texto.size());
    for (char32_t c : texto.toUcs4())
        limpo += Controle(c) ? QStringLiteral(" ") : QString::fromUcs4(&c, 1);
    limpo = limpo.trimmed();
    bool ascii = limpo.size() <= 900;
    for (QChar c : limpo)
        if (c.unicode() >= 127 || (frase && QStringLiteral("()<>[]:;@\\,.\"=?").contains(c))) ascii = false;
    if (ascii) return limpo.toLatin1();
    QByteArrayList palavras;
    QByteArray pedaco;
    for (char32_t c : limpo.toUcs4()) {
        const QByteArray bytes = QString::fromUcs4(&c, 1).toUtf8();
        if (pedaco.size() + bytes.size() > 45) {
            palavras << "=?UTF-8?B?" + pedaco.toBase64() + "?=";
            pedaco.clear();
        }
        pedaco += bytes;
    }
    if (!pedaco.isEmpty()) palavras << "=?UTF-8?B?" + pedaco.toBase64() + "?=";
    return palavras.join("\r\n ");
}

QByteArray Endereco(const QString& endereco)
{
    return "<" + EnderecoEmailLimpo(endereco).toLatin1() + ">";
}

// A host name or address for the URL: no blanks, separators or control characters.
bool HostValido(const QString& host)
{
    // Anchored whole: "$" alone would let a final line break through.
    static const QRegularExpression padrao(QRegularExpression::anchoredPattern(
        QStringLiteral("\\[[0-9A-Fa-f:.]+\\]|[0-9A-Fa-f:.]+|[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?")));
    return !host.isEmpty() && host.size() <= 253 && padrao.match(host).hasMatch();
}

struct Conversa
{
    QByteArray ultimaRecusa; // the server's last reply that refused something (4xx, 5xx)
    const ProgressoEmail* progresso = nullptr;
    const CancelamentoEmail* cancelamento = nullptr;
    qint64 totalEstimado = 0; // libcurl cannot tell the size of an encoded message beforehand
};

const QString TextoCancelado = QStringLiteral("Envio cancelado.");

int Depuracao(CURL*, curl_infotype tipo, char* dados, size_t tamanho, void* usuario)
{
    if (tipo != CURLINFO_HEADER_IN) return 0;
    auto* conversa = static_cast<Conversa*>(usuario);
    QByteArray linha(dados, qsizetype(tamanho));
    linha = linha.trimmed();
    bool ok = false;
    if (linha.left(3).toInt(&ok) >= 400 && ok) conversa->ultimaRecusa = linha;
    return 0;
}

int Progresso(void* usuario, curl_off_t, curl_off_t, curl_off_t total, curl_off_t enviado)
{
    auto* conversa = static_cast<Conversa*>(usuario);
    // Also asked while libcurl waits for a reply inside a step of its own (the end of DATA).
    if (conversa->cancelamento && conversa->cancelamento->cancelado()) return 1;
    if (total <= 0 && conversa->totalEstimado > 0) {
        total = conversa->totalEstimado;
        enviado = std::min<curl_off_t>(enviado, total);
    }
    if (conversa->progresso && *conversa->progresso) return (*conversa->progresso)(enviado, total) ? 0 : 1;
    return 0;
}

bool ErroDeConexao(CURLcode c)
{
    switch (c) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_SSL_CONNECT_ERROR:
        return true;
    default:
        return false;
    }
}

struct Lista
{
    curl_slist* lista = nullptr;
    ~Lista() { curl_slist_free_all(lista); }
    void poe(const QByteArray& linha) { lista = curl_slist_append(lista, linha.constData()); }
};

void IniciaCurl()
{
    static const bool iniciado = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    Q_UNUSED(iniciado);
}

// The transfer through a multi handle, so a cancel from another thread wakes its wait at once
// instead of waiting for the next progress call.
CURLcode Transfere(CURL* c, CancelamentoEmail* cancelamento, bool& cancelado)
{
    cancelado = false;
    std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi(curl_multi_init(), &curl_multi_cleanup);
    if (!multi) return CURLE_OUT_OF_MEMORY;
    if (curl_multi_add_handle(multi.get(), c) != CURLM_OK) return CURLE_OUT_OF_MEMORY;
    if (cancelamento) cancelamento->liga(multi.get());
    CURLcode resultado = CURLE_OK;
    bool fim = false;
    while (!fim) {
        if (cancelamento && cancelamento->cancelado()) {
            cancelado = true;
            break;
        }
        int ativos = 0;
        if (curl_multi_perform(multi.get(), &ativos) != CURLM_OK) {
            resultado = CURLE_OUT_OF_MEMORY;
            break;
        }
        int restantes = 0;
        while (CURLMsg* m = curl_multi_info_read(multi.get(), &restantes))
            if (m->msg == CURLMSG_DONE) {
                resultado = m->data.result;
                fim = true;
            }
        if (!fim && ativos == 0) break;
        if (!fim) curl_multi_poll(multi.get(), nullptr, 0, 1000, nullptr);
    }
    if (cancelamento) cancelamento->desliga();
    curl_multi_remove_handle(multi.get(), c);
    return resultado;
}

} // namespace

void CancelamentoEmail::cancela()
{
    const std::lock_guard trava(m_mutex);
    m_cancelado = true;
    if (m_multi) curl_multi_wakeup(static_cast<CURLM*>(m_multi));
}

void CancelamentoEmail::liga(void* multi)
{
    const std::lock_guard trava(m_mutex);
    m_multi = multi;
}

void CancelamentoEmail::desliga()
{
    const std::lock_guard trava(m_mutex);
    m_multi = nullptr;
}

QString EnderecoEmailLimpo(const QString& endereco)
{
    qsizetype inicio = 0, fim = endereco.size();
    while (inicio < fim && endereco.at(inicio) == QLatin1Char(' '))
        ++inicio;
    while (fim > inicio && endereco.at(fim - 1) == QLatin1Char(' '))
        --fim;
    return endereco.mid(inicio, fim - inicio);
}

bool EnderecoEmailValido(const QString& endereco)
{
    // The usual plain form (as web forms check it): no quoted local parts, comments or
    // brackets, so what goes into MAIL FROM, RCPT TO and the headers is exactly this text.
    // Anchored whole: "$" alone would let a final line break through.
    static const QRegularExpression padrao(QRegularExpression::anchoredPattern(
        QStringLiteral("[A-Za-z0-9.!#$%&'*+/=?^_`{|}~-]+@[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?"
                       "(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*")));
    const QString limpo = EnderecoEmailLimpo(endereco);
    return limpo.size() <= 254 && padrao.match(limpo).hasMatch();
}

std::optional<QString> EnderecoEmailInvalido(const QStringList& enderecos)
{
    for (const QString& e : enderecos)
        if (!EnderecoEmailValido(e)) return e;
    return std::nullopt;
}

QString TextoEnderecoInvalido(const QString& endereco)
{
    // Control characters written as \r, \n, \t or a code, which every font can show.
    QString visivel;
    for (char32_t c : endereco.toUcs4()) {
        if (c == '\r')
            visivel += QStringLiteral("\\r");
        else if (c == '\n')
            visivel += QStringLiteral("\\n");
        else if (c == '\t')
            visivel += QStringLiteral("\\t");
        else if (Controle(c))
            visivel += QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
        else
            visivel += QString::fromUcs4(&c, 1);
    }
    return QStringLiteral("O endereço de e-mail \"%1\" não é válido. Use a forma nome@dominio, sem "
                          "espaços nem quebras de linha.")
        .arg(visivel);
}

QStringList DestinatariosEmail(const QString& para)
{
    QString resto = para.trimmed();
    QStringList lista;
    while (resto.size() > 2) {
        const qsizetype pv = resto.indexOf(QLatin1Char(';'));
        if (pv < 0) {
            lista << resto;
            break;
        }
        lista << resto.left(pv);
        resto = resto.mid(pv + 1);
    }
    return lista;
}

QString TextoFalhaEmail(const EnvioEmail& envio)
{
    switch (envio.falha) {
    case FalhaEmail::Nenhuma:
        return {};
    case FalhaEmail::Conexao:
        return QStringLiteral(
            "Conexão com o Servidor de SMTP inválida. Revise a configuração e tente novamente.");
    case FalhaEmail::Resposta:
        if (envio.texto.contains(QLatin1String("530")) || envio.texto.contains(QLatin1String("550")) ||
            envio.texto.contains(QLatin1String("554")))
            return QStringLiteral(
                "Endereço do destinatário rejeitado pelo servidor. Revise os destinatários e "
                "tente novamente.");
        if (envio.texto.contains(QLatin1String("535")))
            return QStringLiteral("Nome do Usuário ou Senha Inválidos. Revise a configuração do servidor de "
                                  "e-mails.");
        return envio.texto;
    case FalhaEmail::Cancelado:
        return TextoCancelado;
    case FalhaEmail::Endereco:
    case FalhaEmail::SemTLS:
    case FalhaEmail::Anexo:
    case FalhaEmail::Outra:
        return envio.texto;
    }
    return envio.texto;
}

Resultado<QString> NomeUsuarioEmail(int usuario, const QString& conexao)
{
    return PegaCampoSQL(QStringLiteral("select nome from usuarios where codigo = ?"), QStringLiteral("nome"),
                        {usuario}, conexao);
}

EnvioEmail EnviaEmail(const ServidorEmail& servidor, const MensagemEmail& mensagem,
                      const ProgressoEmail& progresso, CancelamentoEmail* cancelamento)
{
    // Checked again here, whatever the window let through: an address with a line break would
    // smuggle commands into the conversation.
    if (!EnderecoEmailValido(mensagem.remetente))
        return {FalhaEmail::Endereco, TextoEnderecoInvalido(mensagem.remetente)};
    if (const auto ruim = EnderecoEmailInvalido(mensagem.destinatarios))
        return {FalhaEmail::Endereco, TextoEnderecoInvalido(*ruim)};
    if (mensagem.destinatarios.isEmpty())
        return {FalhaEmail::Endereco, QStringLiteral("Não foi informado nenhum destinatário.")};
    QString host = servidor.host.trimmed();
    if (!HostValido(host))
        return {FalhaEmail::Outra,
                QStringLiteral("O nome do servidor de e-mail \"%1\" não é válido.").arg(host)};

    // Attachments are read first: a missing one stops before anything is sent.
    struct Anexo
    {
        QString nome;
        QByteArray dados;
    };
    QList<Anexo> anexos;
    for (const QString& caminho : mensagem.anexos) {
        QFile arquivo(caminho);
        if (!arquivo.open(QIODevice::ReadOnly))
            return {
                FalhaEmail::Anexo,
                QStringLiteral("Não foi possível ler o anexo %1: %2").arg(caminho, arquivo.errorString())};
        anexos.append({QFileInfo(caminho).fileName(), arquivo.readAll()});
    }

    IniciaCurl();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) return {FalhaEmail::Outra, QStringLiteral("Não foi possível iniciar o envio de e-mail.")};
    CURL* c = curl.get();

    const QByteArray esquema = servidor.porta == 465 ? "smtps://" : "smtp://";
    if (host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('[')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    const QByteArray endereco = esquema + host.toUtf8() + ":" + QByteArray::number(servidor.porta);
    curl_easy_setopt(c, CURLOPT_URL, endereco.constData());
    // A login never travels in clear unless the user chose so for a local server.
    const bool exigeTLS = servidor.autenticacao && !servidor.permiteSemTLS;
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(exigeTLS ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    const QByteArray arquivoCA = QFile::encodeName(servidor.arquivoCA);
    if (!arquivoCA.isEmpty()) curl_easy_setopt(c, CURLOPT_CAINFO, arquivoCA.constData());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(servidor.segundosConexao));
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    const QByteArray usuario = servidor.usuario.toUtf8();
    const QByteArray senha = servidor.senha.toUtf8();
    if (servidor.autenticacao) {
        curl_easy_setopt(c, CURLOPT_USERNAME, usuario.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, senha.constData());
    }
    const QByteArray de = Endereco(mensagem.remetente);
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, de.constData());
    Lista rcpt;
    for (const QString& d : mensagem.destinatarios)
        rcpt.poe(Endereco(d));
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt.lista);

    Lista cabecalhos;
    const QByteArray nome = mensagem.nomeRemetente.trimmed().isEmpty()
                                ? QByteArray()
                                : TextoCabecalho(mensagem.nomeRemetente, true) + " ";
    cabecalhos.poe("From: " + nome + de);
    QByteArrayList para;
    for (const QString& d : mensagem.destinatarios)
        para << Endereco(d);
    cabecalhos.poe("To: " + para.join(", "));
    cabecalhos.poe("Subject: " + TextoCabecalho(mensagem.assunto));
    cabecalhos.poe("Date: " + Relogio::Agora().toString(Qt::RFC2822Date).toLatin1());
    const QByteArray dominio = EnderecoEmailLimpo(mensagem.remetente).section(QLatin1Char('@'), 1).toLatin1();
    cabecalhos.poe("Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + "@" +
                   (dominio.isEmpty() ? QByteArray("bibliatessar") : dominio) + ">");
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, cabecalhos.lista);

    std::unique_ptr<curl_mime, decltype(&curl_mime_free)> mime(curl_mime_init(c), &curl_mime_free);
    curl_mimepart* texto = curl_mime_addpart(mime.get());
    // Lines end with CR LF, as the mail format requires (a bare LF would travel as "=0A").
    QString linhas = mensagem.corpo;
    linhas.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    linhas.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    const QByteArray corpo = linhas.toUtf8();
    curl_mime_data(texto, corpo.constData(), size_t(corpo.size()));
    curl_mime_type(texto, "text/plain; charset=UTF-8");
    curl_mime_encoder(texto, "quoted-printable");
    std::vector<std::unique_ptr<Lista>> cabecalhosAnexos;
    for (const Anexo& a : anexos) {
        curl_mimepart* parte = curl_mime_addpart(mime.get());
        curl_mime_data(parte, a.dados.constData(), size_t(a.dados.size()));
        curl_mime_type(parte, "application/octet-stream");
        curl_mime_encoder(parte, "base64");
        // The name in RFC 2231 form, so accents survive, and an RFC 2047 copy for readers that
        // only look at "filename".
        QByteArray nome = TextoCabecalho(a.nome);
        nome.replace('"', '_').replace('\\', '_').replace("\r\n ", " ");
        auto lista = std::make_unique<Lista>();
        lista->poe("Content-Disposition: attachment; filename*=UTF-8''" +
                   a.nome.toUtf8().toPercentEncoding() + "; filename=\"" + nome + "\"");
        curl_mime_headers(parte, lista->lista, 0);
        cabecalhosAnexos.push_back(std::move(lista));
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());

    Conversa conversa;
    conversa.progresso = &progresso;
    conversa.cancelamento = cancelamento;
    // Headers, the body (quoted-printable: mostly as it is) and each attachment in base64 lines
    // of 76 characters.
    conversa.totalEstimado = 1024 + corpo.size();
    for (const Anexo& a : anexos) {
        const qint64 base64 = (a.dados.size() + 2) / 3 * 4;
        conversa.totalEstimado += 256 + base64 + base64 / 76 * 2;
    }
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, Depuracao);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &conversa);
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, Progresso);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &conversa);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    char erro[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, erro);

    bool cancelado = false;
    const CURLcode r = Transfere(c, cancelamento, cancelado);
    if (cancelado || (r == CURLE_ABORTED_BY_CALLBACK && cancelamento && cancelamento->cancelado()))
        return {FalhaEmail::Cancelado, TextoCancelado};
    if (r == CURLE_OK) return {};
    if (r == CURLE_USE_SSL_FAILED)
        return {FalhaEmail::SemTLS,
                QStringLiteral("O servidor de e-mail não oferece conexão segura (TLS), e o usuário e a senha "
                               "não podem ser enviados sem ela: nada foi enviado. Confira o servidor e a "
                               "porta nas Configurações do Sistema.")};
    if (r == CURLE_PEER_FAILED_VERIFICATION)
        return {FalhaEmail::Outra, QStringLiteral("O certificado do servidor de e-mail não pôde ser "
                                                  "verificado: nada foi enviado. (%1)")
                                       .arg(QString::fromUtf8(*erro ? erro : curl_easy_strerror(r)))};
    const QString resposta = QString::fromUtf8(conversa.ultimaRecusa);
    if (r == CURLE_LOGIN_DENIED || !resposta.isEmpty())
        return {FalhaEmail::Resposta, resposta.isEmpty() ? QString::fromUtf8(erro) : resposta};
    if (r == CURLE_ABORTED_BY_CALLBACK) return {FalhaEmail::Cancelado, TextoCancelado};
    if (ErroDeConexao(r))
        return {FalhaEmail::Conexao, QString::fromUtf8(*erro ? erro : curl_easy_strerror(r))};
    return {FalhaEmail::Outra, QString::fromUtf8(*erro ? erro : curl_easy_strerror(r))};
}

TarefaEmail::TarefaEmail(ServidorEmail servidor, MensagemEmail mensagem, QObject* parent)
    : QObject(parent), m_servidor(std::move(servidor)), m_mensagem(std::move(mensagem))
{
}

TarefaEmail::~TarefaEmail()
{
    if (m_thread) {
        cancela();
        m_thread->wait();
        delete m_thread;
    }
}

void TarefaEmail::cancela()
{
    m_cancelamento.cancela();
}

void TarefaEmail::inicia()
{
    if (m_thread) return;
    m_emAndamento = true;
    m_thread = QThread::create([this] {
        // The window hears of the progress a few times a second, never once per block.
        QElapsedTimer relogio;
        relogio.start();
        const ProgressoEmail progresso = [this, &relogio](qint64 enviado, qint64 total) {
            if (relogio.elapsed() >= 50 || (total > 0 && enviado == total)) {
                relogio.restart();
                QMetaObject::invokeMethod(
                    this, [this, enviado, total] { emit this->progresso(enviado, total); },
                    Qt::QueuedConnection);
            }
            return true;
        };
        m_resultado = EnviaEmail(m_servidor, m_mensagem, progresso, &m_cancelamento);
        m_servidor.senha.clear(); // kept for this sending only
    });
    m_thread->setObjectName(QStringLiteral("email"));
    connect(m_thread, &QThread::finished, this, [this] {
        m_emAndamento = false;
        emit terminou();
    });
    m_thread->start();
}
