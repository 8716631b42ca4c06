/*
 * Speaks SOAP 1.1 RPC-encoded calls to the service. EnvelopeSoapBNM builds the request, and
 * ClienteSoapBNM::chama posts it and blocks on a local event loop until an answer, a size limit or
 * a deadline stops it. The operation methods then decode the reply. Replies are parsed by LeArvore
 * into a bounded element tree keyed by local names, so namespace prefixes don't matter. Retorno
 * locates the return value, and TextoRespostaSoapBNM or RetornoRespostaSoapBNM turn it into a
 * string or a message. Each call builds its own network manager and rereads the proxy file, so
 * calls share no network state.
 */
#include "orvane/soap.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

const QString NsEnvelope = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString NsEncoding = QStringLiteral("http://schemas.xmlsoap.org/soap/encoding/");
const QString NsXsd = QStringLiteral("http://www.w3.org/2001/XMLSchema");
const QString NsXsi = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

// The service's namespace for the interface; each envelope's operation element is qualified with
// it.
QString NamespaceInterface(InterfaceBNM i)
{
    return i == InterfaceBNM::IMsgs ? QStringLiteral("urn:untRegistroIntf-IMsgs")
                                    : QStringLiteral("urn:untRegistroIntf-IConU");
}

// For IConU the action is always "...#LogConU" whatever operacao is; for IMsgs the operation is
// appended, e.g. "#PegaMensagem".
QString SoapAction(InterfaceBNM i, const QString& operacao)
{
    return i == InterfaceBNM::IMsgs ? QStringLiteral("urn:untRegistroIntf-IMsgs#") + operacao
                                    : QStringLiteral("urn:untRegistroIntf-IConU#LogConU");
}

// A small element tree of the answer; bounded so a hostile answer cannot exhaust memory.
struct No
{
    QString nome;
    QHash<QString, QString> atributos; // by local name
    QString texto;
    QList<No> filhos;
};
// An answer is rejected at the first element that goes past 32 nested levels or past 20000
// elements in total.
constexpr int ProfundidadeMaxima = 32;
constexpr int NosMaximos = 20000;

Resultado<No> LeArvore(const QByteArray& xml)
{
    QXmlStreamReader r(xml);
    No raiz;
    // A stack of open elements; each entry points into its parent's filhos list. Only the top
    // entry's list grows, and only after its previous child has been popped, so an append never
    // moves an element that is still on the stack.
    QList<No*> pilha{&raiz};
    int nos = 0;
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::DTD:
            return Falha(QStringLiteral("Resposta do serviço recusada: contém uma DTD."));
        case QXmlStreamReader::EntityReference:
            return Falha(QStringLiteral("Resposta do serviço recusada: contém entidades."));
        case QXmlStreamReader::StartElement: {
            // pilha includes the root, so with 32 elements open its size is 33 and the next start
            // tag fails. The 20001st element fails the count.
            if (++nos > NosMaximos || pilha.size() > ProfundidadeMaxima)
                return Falha(QStringLiteral("Resposta do serviço recusada: estrutura grande demais."));
            No n;
            // Only the local name is kept, so "SOAP-ENV:Envelope" and "soap:Envelope" both become
            // "Envelope".
            n.nome = r.name().toString();
            for (const QXmlStreamAttribute& a : r.attributes())
                n.atributos.insert(a.name().toString(), a.value().toString());
            // The node is appended by copy, and the stack then points at the stored copy, so later
            // attributes, text and children land in the tree.
            pilha.last()->filhos.append(n);
            pilha.append(&pilha.last()->filhos.last());
            break;
        }
        case QXmlStreamReader::EndElement:
            pilha.removeLast();
            break;
        case QXmlStreamReader::Characters:
            // Text split into several chunks, whitespace included, accumulates here; Membro trims
            // the result.
            pilha.last()->texto += r.text();
            break;
        default:
            break;
        }
    }
    // A truncated or badly nested document makes the reader stop with an error, so without this
    // check a partial tree would be returned.
    if (r.hasError())
        return Falha(QStringLiteral("Resposta do serviço não é XML válido: ") + r.errorString());
    return raiz;
}

const No* Filho(const No& n, const QString& nome)
{
    // Returns the first child with that name; later siblings with the same name are ignored.
    for (const No& f : n.filhos)
        if (f.nome == nome) return &f;
    return nullptr;
}

// The Body's return element (following href="#id" to a multi-ref element), or nothing.
Resultado<const No*> Retorno(const No& raiz)
{
    const No* envelope = Filho(raiz, QStringLiteral("Envelope"));
    const No* corpo = envelope ? Filho(*envelope, QStringLiteral("Body")) : nullptr;
    if (!corpo) return Falha(QStringLiteral("Resposta do serviço sem envelope SOAP."));
    // A Fault element's faultstring becomes the error, which is why chama lets status 500 through.
    if (const No* falha = Filho(*corpo, QStringLiteral("Fault"))) {
        const No* texto = Filho(*falha, QStringLiteral("faultstring"));
        return Falha(texto ? texto->texto.trimmed() : QStringLiteral("Falha do serviço."));
    }
    if (corpo->filhos.isEmpty()) return Falha(QStringLiteral("Resposta do serviço vazia."));
    // In RPC style the Body's first child is the operation's response element, and that element's
    // first child is the return value.
    const No& resposta = corpo->filhos.first();
    // A response without a return element is a success with nothing, not an error.
    if (resposta.filhos.isEmpty()) return static_cast<const No*>(nullptr);
    const No* ret = &resposta.filhos.first();
    const QString href = ret->atributos.value(QStringLiteral("href"));
    // SOAP-encoded multi-ref: href="#1" points at the Body child whose id attribute is "1"; an id
    // that isn't found is an error.
    if (href.startsWith(QLatin1Char('#'))) {
        for (const No& f : corpo->filhos)
            if (f.atributos.value(QStringLiteral("id")) == href.mid(1)) return &f;
        return Falha(QStringLiteral("Resposta do serviço com referência desconhecida: ") + href);
    }
    // xsi:nil="true", matched by local name, means an explicit null return.
    if (ret->atributos.value(QStringLiteral("nil")) == QLatin1String("true"))
        return static_cast<const No*>(nullptr);
    return ret;
}

QString Membro(const No& n, const char* nome)
{
    const No* f = Filho(n, QString::fromLatin1(nome));
    // A missing member yields an empty string, which callers turn into 0, an empty field or an
    // error, as each requires.
    return f ? f->texto.trimmed() : QString();
}

int Inteiro(const QString& t)
{
    // Non-numeric or empty text becomes 0.
    return t.toInt();
}

} // namespace

QByteArray EnvelopeSoapBNM(InterfaceBNM interface, const QString& operacao,
                           const QList<ParametroSoap>& parametros)
{
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.writeStartDocument();
    // The prefixes are fixed, so the envelope always reads SOAP-ENV:Envelope, with xsd, xsi and
    // SOAP-ENC available for the type attributes below.
    w.writeNamespace(NsEnvelope, QStringLiteral("SOAP-ENV"));
    w.writeNamespace(NsXsd, QStringLiteral("xsd"));
    w.writeNamespace(NsXsi, QStringLiteral("xsi"));
    w.writeNamespace(NsEncoding, QStringLiteral("SOAP-ENC"));
    w.writeStartElement(NsEnvelope, QStringLiteral("Envelope"));
    w.writeStartElement(NsEnvelope, QStringLiteral("Body"));
    w.writeAttribute(NsEnvelope, QStringLiteral("encodingStyle"), NsEncoding);
    w.writeNamespace(NamespaceInterface(interface), QStringLiteral("NS1"));
    w.writeStartElement(NamespaceInterface(interface), operacao);
    // Parameters are unqualified elements carrying xsi:type. For example, Int("ASoftware", 12)
    // gives <ASoftware xsi:type="xsd:int">12</ASoftware>, and writeCharacters escapes the value.
    for (const ParametroSoap& p : parametros) {
        w.writeStartElement(p.nome);
        w.writeAttribute(NsXsi, QStringLiteral("type"), QStringLiteral("xsd:") + p.tipo);
        w.writeCharacters(p.valor);
        w.writeEndElement();
    }
    // Closes the operation, Body and Envelope elements, in that order.
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return xml;
}

Resultado<std::optional<QString>> TextoRespostaSoapBNM(const QByteArray& resposta)
{
    const Resultado<No> arvore = LeArvore(resposta);
    if (!arvore.ok()) return Falha(arvore.erro());
    const Resultado<const No*> ret = Retorno(*arvore);
    if (!ret.ok()) return Falha(ret.erro());
    // A null or absent return gives an empty optional; otherwise the raw, untrimmed text of the
    // return element is returned.
    if (!*ret) return std::optional<QString>();
    return std::optional<QString>((*ret)->texto);
}

Resultado<std::optional<RetornoBNM>> RetornoRespostaSoapBNM(const QByteArray& resposta)
{
    const Resultado<No> arvore = LeArvore(resposta);
    if (!arvore.ok()) return Falha(arvore.erro());
    const Resultado<const No*> ret = Retorno(*arvore);
    if (!ret.ok()) return Falha(ret.erro());
    // A return element without members, such as an empty struct, also counts as no message.
    if (!*ret || (*ret)->filhos.isEmpty()) return std::optional<RetornoBNM>();
    const No& n = **ret;
    RetornoBNM m;
    m.software = Inteiro(Membro(n, "Software"));
    m.solucao = Membro(n, "Solucao");
    const QString tipo = Membro(n, "TipoAviso");
    // Maps the service's enum to the stored type: news 1, banner 0, message 2. An unknown value
    // fails, quoting at most its first 40 characters.
    if (tipo == QLatin1String("taNews"))
        m.tipo = 1;
    else if (tipo == QLatin1String("taBanner"))
        m.tipo = 0;
    else if (tipo == QLatin1String("taMensagem"))
        m.tipo = 2;
    else
        return Falha(QStringLiteral("Mensagem com tipo de aviso desconhecido: \"%1\".").arg(tipo.left(40)));
    bool ok = false;
    m.id = Membro(n, "ID").toInt(&ok);
    // The ID must parse as an integer and be non-negative; a missing ID fails here because toInt
    // reports failure on empty text.
    if (!ok || m.id < 0) return Falha(QStringLiteral("Mensagem com identificador inválido."));
    const QByteArray base64 = Membro(n, "Arquivo").toLatin1();
    // Strict decoding: any character outside the base64 alphabet fails the whole message instead
    // of being skipped.
    auto arquivo = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    if (!arquivo) return Falha(QStringLiteral("Mensagem com arquivo em base64 inválido."));
    m.arquivo = *arquivo;
    m.hint = Membro(n, "Hint");
    // A missing or unparseable date yields an invalid QDateTime rather than an error.
    m.validade = QDateTime::fromString(Membro(n, "Validade"), Qt::ISODate);
    // A negative priority or interval is raised to 0, and bad text also gives 0.
    m.prioridade = qMax(0, Membro(n, "Prioridade").toInt());
    m.versao = Membro(n, "Versao");
    m.cognitivo = Membro(n, "Cognitivo");
    m.intervalo = qMax(0, Membro(n, "Intervalo").toInt());
    m.uf = Membro(n, "UF");
    // These flags stay as the service's text and are not converted to bool.
    m.usaNFe = Membro(n, "UsaNFe");
    m.usaNFCe = Membro(n, "UsaNFCe");
    m.usaNFS = Membro(n, "UsaNFS");
    m.usaCF = Membro(n, "UsaCF");
    m.cnpj = Membro(n, "CNPJ");
    return std::optional<RetornoBNM>(m);
}

ClienteSoapBNM::ClienteSoapBNM(InterfaceBNM interface, const QString& pasta, const QString& servidor,
                               bool homologacao)
    : m_interface(interface), m_pasta(pasta), m_endereco(EnderecoBNM(interface, servidor, homologacao))
{
}

Resultado<QByteArray> ClienteSoapBNM::chama(const QString& operacao, const QList<ParametroSoap>& parametros)
{
    if (!configurado()) return Falha(QStringLiteral("Endereço do serviço não configurado."));
    // A fresh manager per call; it and everything it caches are destroyed when the call returns.
    QNetworkAccessManager rede;
    // Redirects are not followed: the reply ends at the 3xx answer itself.
    rede.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    QNetworkProxy proxy(QNetworkProxy::NoProxy);
    if (const std::optional<ProxyBNM> p = LeProxyBNM(m_pasta); p && !p->endereco.isEmpty()) {
        // A blank port means 80; text that isn't a number gives 0 from toUInt.
        const quint16 porta = p->porta.trimmed().isEmpty() ? 80 : quint16(p->porta.trimmed().toUInt());
        proxy = QNetworkProxy(QNetworkProxy::HttpProxy, p->endereco, porta, p->usuario, p->senha);
    }
    // The proxy is NoProxy unless the proxy file names a host.
    rede.setProxy(proxy);

    QNetworkRequest pedido{QUrl(m_endereco)};
    // Nothing handed to the network stack may point into this library's constant data: its
    // connection cache outlives the call, and the library is unloaded after it.
    pedido.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("text/xml; charset=utf-8"));
    pedido.setRawHeader("SOAPAction", '"' + SoapAction(m_interface, operacao).toUtf8() + '"');
    // m_espera is an idle timeout restarted by each transfer, unlike prazo below, which bounds the
    // whole call.
    pedido.setTransferTimeout(m_espera);
    QNetworkReply* resposta = rede.post(pedido, EnvelopeSoapBNM(m_interface, operacao, parametros));
    bool grandeDemais = false;
    // Three paths can abort the reply: too many bytes received or announced, a Content-Length over
    // the limit, or the deadline. Each sets its own flag first so the checks after the loop can
    // tell them apart, and abort() makes finished fire, which ends the loop.
    QObject::connect(resposta, &QNetworkReply::downloadProgress, resposta,
                     [&](qint64 recebido, qint64 total) {
                         if (recebido > LimiteRespostaBNM || total > LimiteRespostaBNM) {
                             grandeDemais = true;
                             resposta->abort();
                         }
                     });
    // Catches a declared Content-Length over the limit as soon as the headers arrive, before any
    // of the body is downloaded.
    QObject::connect(resposta, &QNetworkReply::metaDataChanged, resposta, [&] {
        if (resposta->header(QNetworkRequest::ContentLengthHeader).toLongLong() > LimiteRespostaBNM) {
            grandeDemais = true;
            resposta->abort();
        }
    });
    // The transfer timeout restarts with every byte: a server that drips its answer is stopped
    // by the deadline of the whole call.
    bool prazoEsgotado = false;
    QTimer prazo;
    prazo.setSingleShot(true);
    QObject::connect(&prazo, &QTimer::timeout, resposta, [&] {
        prazoEsgotado = true;
        resposta->abort();
    });
    QEventLoop laco;
    QObject::connect(resposta, &QNetworkReply::finished, &laco, &QEventLoop::quit);
    // finished may already have been emitted, for example on an immediate error; entering the loop
    // then would wait for a signal that never comes.
    if (!resposta->isFinished()) {
        prazo.start(m_prazo);
        laco.exec();
    }
    prazo.stop();
    // dono deletes the reply on every return below, before rede, which was declared earlier, is
    // destroyed.
    std::unique_ptr<QNetworkReply> dono(resposta);

    // The flags are checked first because an aborted reply reports OperationCanceledError, which
    // would otherwise hide the reason.
    if (prazoEsgotado) return Falha(QStringLiteral("O serviço não respondeu a tempo."));
    if (grandeDemais) return Falha(QStringLiteral("Resposta do serviço recusada: maior que o limite."));
    const int status = resposta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Proxy credential failures map to the fixed ErroProxyBNM text, whether they show up as status
    // 407 or as the network error.
    if (status == 407 || resposta->error() == QNetworkReply::ProxyAuthenticationRequiredError)
        return Falha(QString::fromLatin1(ErroProxyBNM));
    // Reading one byte more than the limit is how an oversized body that the signals missed is
    // detected.
    const QByteArray corpo = resposta->isOpen() ? resposta->read(LimiteRespostaBNM + 1) : QByteArray();
    if (corpo.size() > LimiteRespostaBNM)
        return Falha(QStringLiteral("Resposta do serviço recusada: maior que o limite."));
    // A SOAP fault comes with status 500: its text is the error.
    if (resposta->error() != QNetworkReply::NoError && status != 500) {
        // Cancellation reaching this point comes from the transfer timeout, since the flagged
        // aborts returned above, so it is reported as no answer in time.
        if (resposta->error() == QNetworkReply::OperationCanceledError ||
            resposta->error() == QNetworkReply::TimeoutError)
            return Falha(QStringLiteral("O serviço não respondeu a tempo."));
        return Falha(resposta->errorString());
    }
    // A successful answer, or a status-500 answer, returns its body for the caller to parse.
    return corpo;
}

Resultado<QString> ClienteSoapBNM::verificaConexao()
{
    const Resultado<QByteArray> r = chama(QStringLiteral("VerificaConexao"), {});
    if (!r.ok()) return Falha(r.erro());
    const Resultado<std::optional<QString>> t = TextoRespostaSoapBNM(*r);
    if (!t.ok()) return Falha(t.erro());
    // A null return is reported as an empty string.
    return t->value_or(QString());
}

namespace {
QString Logico(bool b)
{
    return b ? QStringLiteral("true") : QStringLiteral("false");
}
ParametroSoap Int(const char* nome, int v)
{
    // Each helper yields a name, an xsd type and a text value; booleans are written as "true" or
    // "false".
    return {QString::fromLatin1(nome), QStringLiteral("int"), QString::number(v)};
}
ParametroSoap Txt(const char* nome, const QString& v)
{
    return {QString::fromLatin1(nome), QStringLiteral("string"), v};
}
ParametroSoap Bool(const char* nome, bool v)
{
    return {QString::fromLatin1(nome), QStringLiteral("boolean"), Logico(v)};
}
} // namespace

Resultado<std::optional<RetornoBNM>> ClienteSoapBNM::pegaMensagem(const ParametrosBNM& p)
{
    // Element names go on the wire exactly as written: pegaMensagem sends "AUsaNFCe" where logConU
    // sends "AUsaNFC".
    const Resultado<QByteArray> r = chama(
        QStringLiteral("PegaMensagem"),
        {Int("ASoftware", p.software), Txt("ASolucao", p.solucao), Txt("AUF", p.uf), Txt("AVersao", p.versao),
         Txt("ACNPJ", p.cnpj), Bool("AUsaNFe", p.usaNFe), Bool("AUsaNFCe", p.usaNFC),
         Bool("AUsaNFS", p.usaNFS), Bool("AUsaCupom", p.usaCupom), Int("AUltimoRegistro", p.ultimoRegistro)});
    if (!r.ok()) return Falha(r.erro());
    return RetornoRespostaSoapBNM(*r);
}

Resultado<> ClienteSoapBNM::logConU(const ParametrosBNM& p)
{
    const Resultado<QByteArray> r =
        chama(QStringLiteral("LogConU"),
              {Int("ASoftware", p.software), Txt("ASolucao", p.solucao), Txt("ACNPJ", p.cnpj),
               Txt("AVersao", p.versao), Txt("ATelefone", p.telefone), Bool("AUsaNFe", p.usaNFe),
               Bool("AUsaNFC", p.usaNFC), Bool("AUsaNFS", p.usaNFS), Bool("AUsaCupom", p.usaCupom),
               Txt("AMaquina", p.maquina), Txt("AEmpresa", p.empresa), Txt("ACidade", p.cidade),
               Txt("AUF", p.uf), Txt("APathBancoDados", p.pathBDUsuario)});
    if (!r.ok()) return Falha(r.erro());
    // The answer is parsed only so that a Fault or a malformed reply becomes an error; its text is
    // discarded.
    const Resultado<std::optional<QString>> t = TextoRespostaSoapBNM(*r);
    if (!t.ok()) return Falha(t.erro());
    return {};
}

Resultado<> ClienteSoapBNM::estim(const QString& xml)
{
    const Resultado<QByteArray> r = chama(QStringLiteral("Estim"), {Txt("AXml", xml)});
    if (!r.ok()) return Falha(r.erro());
    // As in logConU, parsing only surfaces a Fault or invalid XML; the returned text is unused.
    const Resultado<std::optional<QString>> t = TextoRespostaSoapBNM(*r);
    if (!t.ok()) return Falha(t.erro());
    return {};
}

Resultado<> ClienteSoapBNM::countFisc(const QString& cnpj, int tipo, const QString& data, int count)
{
    const Resultado<QByteArray> r =
        chama(QStringLiteral("CountFisc"),
              {Txt("Cnpj", cnpj), Int("Tipo", tipo), Txt("Data", data), Int("Count", count)});
    if (!r.ok()) return Falha(r.erro());
    // Parsed only to surface a Fault or invalid XML; the returned text is unused.
    const Resultado<std::optional<QString>> t = TextoRespostaSoapBNM(*r);
    if (!t.ok()) return Falha(t.erro());
    return {};
}
