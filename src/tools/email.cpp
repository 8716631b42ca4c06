/*
 * Sends one message over SMTP with libcurl and turns the outcome into an EnvioEmail. EnviaEmail
 * first reads every attachment into memory. It then sets up a curl handle with the URL, TLS,
 * credentials, envelope sender and recipients, header lines, and a MIME body made of one text part
 * plus one base64 part per attachment. During the transfer, Depuracao records the server's last
 * refusing reply and Progresso passes byte counts to the caller; both reach these through one
 * Conversa on EnviaEmail's stack. After curl_easy_perform, the curl code and that recorded reply
 * decide which FalhaEmail is returned.
 */
#include "tools/email.h"

#include "base/relogio.h"
#include "data/sql.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QUuid>
#include <curl/curl.h>
#include <memory>

namespace {

// RFC 2047 word for a header text that is not plain ASCII.
QByteArray PalavraCodificada(const QString& texto)
{
    // Any character outside 32..126 makes the whole text encoded. For example, "Olá" contains á
    // (225) and becomes a base64 UTF-8 encoded word, while "Hello" passes through as Latin-1.
    bool ascii = true;
    for (QChar c : texto)
        if (c.unicode() >= 127 || c.unicode() < 32) ascii = false;
    if (ascii) return texto.toLatin1();
    return "=?UTF-8?B?" + texto.toUtf8().toBase64() + "?=";
}

// The trimmed text inside angle brackets, the form used by MAIL FROM, RCPT TO and the From and To
// headers; the text itself is taken as it is.
QByteArray Endereco(const QString& endereco)
{
    return "<" + endereco.trimmed().toUtf8() + ">";
}

// State shared by the two curl callbacks for one EnviaEmail call; it lives on that call's stack,
// so it is only valid while curl_easy_perform runs.
struct Conversa
{
    QByteArray ultimaRecusa; // the server's last reply that refused something (4xx, 5xx)
    const ProgressoEmail* progresso = nullptr;
};

// Only incoming header lines are looked at; for SMTP these are the server's replies. A line whose
// first three characters parse to 400 or more replaces ultimaRecusa, so after the transfer it
// holds the last refusal, e.g. "550 5.1.1 User unknown".
int Depuracao(CURL*, curl_infotype tipo, char* dados, size_t tamanho, void* usuario)
{
    if (tipo != CURLINFO_HEADER_IN) return 0;
    auto* conversa = static_cast<Conversa*>(usuario);
    QByteArray linha(dados, qsizetype(tamanho));
    linha = linha.trimmed();
    bool ok = false;
    // The comparison runs before ok is read, so ok is already set. A line that does not start with
    // digits gives 0 and is ignored.
    if (linha.left(3).toInt(&ok) >= 400 && ok) conversa->ultimaRecusa = linha;
    return 0;
}

// Only the upload figures (total and sent) are passed on. A false from the caller's function
// returns 1, which makes curl stop with CURLE_ABORTED_BY_CALLBACK. With no function set, the
// transfer simply goes on.
int Progresso(void* usuario, curl_off_t, curl_off_t, curl_off_t total, curl_off_t enviado)
{
    auto* conversa = static_cast<Conversa*>(usuario);
    if (conversa->progresso && *conversa->progresso) return (*conversa->progresso)(enviado, total) ? 0 : 1;
    return 0;
}

// These codes mean the server was not reached or the connection was lost, and they map to
// FalhaEmail::Conexao.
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

// Owns one curl_slist and frees it when it leaves scope, so every list has to stay alive until
// curl_easy_perform has returned.
struct Lista
{
    curl_slist* lista = nullptr;
    ~Lista() { curl_slist_free_all(lista); }
    void poe(const QByteArray& linha) { lista = curl_slist_append(lista, linha.constData()); }
};

void IniciaCurl()
{
    // curl_global_init runs once per process, on the first send; initialising a function-local
    // static is thread-safe, so concurrent first calls still initialise only once.
    static const bool iniciado = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    Q_UNUSED(iniciado);
}

} // namespace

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
        // The codes are searched anywhere in the reply text, not only at its start. The recipient
        // codes are checked before 535.
        if (envio.texto.contains(QLatin1String("530")) || envio.texto.contains(QLatin1String("550")) ||
            envio.texto.contains(QLatin1String("554")))
            return QStringLiteral(
                "Endereço do destinatário rejeitado pelo servidor. Revise os destinatários e "
                "tente novamente.");
        if (envio.texto.contains(QLatin1String("535")))
            return QStringLiteral("Nome do Usuário ou Senha Inválidos. Revise a configuração do servidor de "
                                  "e-mails.");
        return envio.texto;
    case FalhaEmail::Anexo:
    case FalhaEmail::Outra:
        return envio.texto;
    }
    return envio.texto;
}

Resultado<QString> NomeUsuarioEmail(int usuario, const QString& conexao)
{
    // The nome column of usuarios for that code, read through PegaCampoSQL on the given
    // connection.
    return PegaCampoSQL(QStringLiteral("select nome from usuarios where codigo = ?"), QStringLiteral("nome"),
                        {usuario}, conexao);
}

EnvioEmail EnviaEmail(const ServidorEmail& servidor, const MensagemEmail& mensagem,
                      const ProgressoEmail& progresso)
{
    // Attachments are read first: a missing one stops before anything is sent.
    struct Anexo
    {
        QString nome;
        QByteArray dados;
    };
    QList<Anexo> anexos;
    for (const QString& caminho : mensagem.anexos) {
        QFile arquivo(caminho);
        // The first file that cannot be opened ends the call with FalhaEmail::Anexo, its path and
        // Qt's error text.
        if (!arquivo.open(QIODevice::ReadOnly))
            return {
                FalhaEmail::Anexo,
                QStringLiteral("Não foi possível ler o anexo %1: %2").arg(caminho, arquivo.errorString())};
        anexos.append({QFileInfo(caminho).fileName(), arquivo.readAll()});
    }

    IniciaCurl();
    // The deleter frees the handle on every return path below.
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) return {FalhaEmail::Outra, QStringLiteral("Não foi possível iniciar o envio de e-mail.")};
    CURL* c = curl.get();

    // Only port 465 gets smtps, meaning TLS from the start. Any other port starts in plain text,
    // and CURLUSESSL_TRY upgrades the connection when the server offers STARTTLS and carries on
    // unencrypted when it does not.
    const QByteArray esquema = servidor.porta == 465 ? "smtps://" : "smtp://";
    QString host = servidor.host.trimmed();
    if (host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('[')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    const QByteArray endereco = esquema + host.toUtf8() + ":" + QByteArray::number(servidor.porta);
    curl_easy_setopt(c, CURLOPT_URL, endereco.constData());
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
    // This limit covers only the connect phase, not the whole transfer. NOSIGNAL stops curl from
    // using signals for its timeouts.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(servidor.segundosConexao));
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    const QByteArray usuario = servidor.usuario.toUtf8();
    const QByteArray senha = servidor.senha.toUtf8();
    if (servidor.autenticacao) {
        curl_easy_setopt(c, CURLOPT_USERNAME, usuario.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, senha.constData());
    }
    // The same bracketed sender is used for MAIL FROM and for the From header below.
    const QByteArray de = Endereco(mensagem.remetente);
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, de.constData());
    Lista rcpt;
    for (const QString& d : mensagem.destinatarios)
        rcpt.poe(Endereco(d));
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt.lista);

    Lista cabecalhos;
    // A display name is added only when it is not blank, and it is encoded when it is not ASCII.
    const QByteArray nome = mensagem.nomeRemetente.trimmed().isEmpty()
                                ? QByteArray()
                                : PalavraCodificada(mensagem.nomeRemetente.trimmed()) + " ";
    cabecalhos.poe("From: " + nome + de);
    QByteArrayList para;
    for (const QString& d : mensagem.destinatarios)
        para << Endereco(d);
    cabecalhos.poe("To: " + para.join(", "));
    cabecalhos.poe("Subject: " + PalavraCodificada(mensagem.assunto));
    cabecalhos.poe("Date: " + Relogio::Agora().toString(Qt::RFC2822Date).toLatin1());
    // The Message-ID domain is the field after the first "@" of the sender. An address without "@"
    // falls back to a fixed domain.
    const QByteArray dominio = mensagem.remetente.section(QLatin1Char('@'), 1).toUtf8();
    cabecalhos.poe("Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + "@" +
                   (dominio.isEmpty() ? QByteArray("bibliatessar") : dominio) + ">");
    // Curl also takes the header lines of an SMTP message built with CURLOPT_MIMEPOST from this
    // option.
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, cabecalhos.lista);

    std::unique_ptr<curl_mime, decltype(&curl_mime_free)> mime(curl_mime_init(c), &curl_mime_free);
    curl_mimepart* texto = curl_mime_addpart(mime.get());
    const QByteArray corpo = mensagem.corpo.toUtf8();
    curl_mime_data(texto, corpo.constData(), size_t(corpo.size()));
    curl_mime_type(texto, "text/plain; charset=UTF-8");
    curl_mime_encoder(texto, "quoted-printable");
    // curl_mime_headers is called with take_ownership 0, so curl uses these lists without freeing
    // them. The vector keeps them alive until the function returns.
    std::vector<std::unique_ptr<Lista>> cabecalhosAnexos;
    for (const Anexo& a : anexos) {
        curl_mimepart* parte = curl_mime_addpart(mime.get());
        curl_mime_data(parte, a.dados.constData(), size_t(a.dados.size()));
        curl_mime_type(parte, "application/octet-stream");
        curl_mime_encoder(parte, "base64");
        // The name in RFC 2231 form, so accents survive, and an RFC 2047 copy for readers that
        // only look at "filename".
        QByteArray nome = PalavraCodificada(a.nome);
        // Quote and backslash characters would end the quoted filename parameter early, so they
        // become '_'.
        nome.replace('"', '_').replace('\\', '_');
        auto lista = std::make_unique<Lista>();
        // filename* carries the percent-encoded UTF-8 name; for example, "Atas é.pdf" becomes
        // Atas%20%C3%A9.pdf.
        lista->poe("Content-Disposition: attachment; filename*=UTF-8''" +
                   a.nome.toUtf8().toPercentEncoding() + "; filename=\"" + nome + "\"");
        curl_mime_headers(parte, lista->lista, 0);
        cabecalhosAnexos.push_back(std::move(lista));
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());

    Conversa conversa;
    conversa.progresso = &progresso;
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, Depuracao);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &conversa);
    // VERBOSE has to be on, or curl never calls the debug callback; without it, refusals would not
    // be recorded and would fall into the generic cases.
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, Progresso);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &conversa);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    // The zeroed buffer lets *erro tell whether curl wrote a message.
    char erro[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, erro);

    // Outcomes are checked in order: success; then a recorded refusal or a denied login (Resposta,
    // with the server's text or else curl's buffer); then a cancel; then connection codes; then
    // anything else. A recorded 4xx/5xx line therefore wins even over a cancel.
    const CURLcode r = curl_easy_perform(c);
    if (r == CURLE_OK) return {};
    const QString resposta = QString::fromUtf8(conversa.ultimaRecusa);
    if (r == CURLE_LOGIN_DENIED || !resposta.isEmpty())
        return {FalhaEmail::Resposta, resposta.isEmpty() ? QString::fromUtf8(erro) : resposta};
    if (r == CURLE_ABORTED_BY_CALLBACK) return {FalhaEmail::Outra, QStringLiteral("Envio cancelado.")};
    if (ErroDeConexao(r))
        return {FalhaEmail::Conexao, QString::fromUtf8(*erro ? erro : curl_easy_strerror(r))};
    return {FalhaEmail::Outra, QString::fromUtf8(*erro ? erro : curl_easy_strerror(r))};
}
