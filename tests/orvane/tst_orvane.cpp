/*
 * Tests the news client against a local SOAP server: the parameter and proxy files, the rotating
 * log, SOAP envelopes and failures, the message database, safe zip extraction, the private
 * temporary folder and the two windows. initTestCase points TMPDIR at a folder of this run and
 * starts one server that every test shares. Each network test sets the server's mode first and
 * puts it back to "normal" afterwards, so later tests start from a known state. The store and
 * window tests save messages built by Mensagem and Noticia, then open or page through them.
 */
#include "orvane/descompacta.h"
#include "orvane/frmbnm.h"
#include "orvane/frmpegaproxy.h"
#include "orvane/loja.h"
#include "orvane/nucleo.h"
#include "orvane/servidorteste.h"
#include "orvane/soap.h"
#include "support/controles.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

namespace {

// Returns an empty array when the file cannot be opened, so a missing file and an empty file look
// the same to the checks.
QByteArray Ler(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Succeeds only if the file opens and every byte is written.
bool Gravar(const QString& arquivo, const QByteArray& dados)
{
    QFile f(arquivo);
    return f.open(QIODevice::WriteOnly) && f.write(dados) == dados.size();
}

const QByteArray TextoRTF = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Texto neutro de teste\\par}";

// The page name varies so pages other than index.html can be tested. The extra file's name varies
// so that two extractions can be told apart.
QByteArray Noticia(const QByteArray& pagina = "index.html", const QByteArray& extra = "a.txt")
{
    return ZipTeste(
        {{pagina, "<html><body><p>Pagina neutra</p><img src='x.png'></body></html>"}, {extra, "x"}});
}

// The hint embeds the id, so a message read back can be matched to the one written.
RetornoBNM Mensagem(int id, int tipo, const QByteArray& arquivo)
{
    RetornoBNM m;
    m.id = id;
    m.tipo = tipo;
    m.arquivo = arquivo;
    m.hint = QStringLiteral("dica %1").arg(id);
    m.validade = QDateTime(QDate(2030, 1, 2), QTime(3, 4, 5));
    return m;
}

} // namespace

class TestOrvane : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void parametros_data();
    void parametros();
    void enderecos();
    void proxy();
    void logGuardaMilLinhas();
    void soapEnvelopesConferidosPeloServidor();
    void soapFalhas_data();
    void soapFalhas();
    void gotejamentoParaNoPrazo();
    void retornoIncompleto_data();
    void retornoIncompleto();
    void lojaCriadaNoPrimeiroUso();
    void lojaInutilizavelDeixaErrobd();
    void zipSeguro_data();
    void zipSeguro();
    void visualizadorPagina();
    void visualizadorReaproveitaExtraido();
    void pastaTemporaria_data();
    void pastaTemporaria();
    void janelaProxy();

private:
    // Holds the TMPDIR folder for the whole run, so it must outlive every test that resolves the
    // viewer's temporary folder.
    QTemporaryDir m_temporaria;
    // Started once in initTestCase and killed by its own destructor when the test object is
    // destroyed.
    ServidorSoapTeste m_servidor;
};

void TestOrvane::initTestCase()
{
    // The viewer's temporary folder of this run only.
    QVERIFY(m_temporaria.isValid());
    // pastaTemporaria changes this variable only under a scope guard, so every other test sees
    // this folder.
    qputenv("TMPDIR", m_temporaria.path().toLocal8Bit());
    // If the shared server fails to start, initTestCase fails and no test function runs.
    QVERIFY(m_servidor.inicia());
}

// ok says whether reading succeeds, ultimo gives the expected last record, and usaNFe gives the
// expected flag.
void TestOrvane::parametros_data()
{
    QTest::addColumn<QByteArray>("conteudo");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("ultimo");
    QTest::addColumn<bool>("usaNFe");
    const QByteArray base =
        "Software=4\r\nSolucao=Sem Banner\r\nPathBD_BNM=/tmp/bnm\r\nHandleAplicacao=77\r\n";
    QTest::newRow("sem UltimoRegistro") << base << true << 0 << false;
    QTest::newRow("com UltimoRegistro") << base + "UltimoRegistro=12\r\n" << true << 12 << false;
    QTest::newRow("UltimoRegistro não numérico") << base + "UltimoRegistro=abc\r\n" << true << 0 << false;
    // Keys match regardless of case, and bare LF line ends are accepted.
    QTest::newRow("nomes sem distinção de caixa")
        << QByteArray("SOFTWARE=4\nhandleaplicacao=1\nULTIMOREGISTRO=3\nusanfe=1\n") << true << 3 << true;
    // Only the value 1 sets the flag; true does not.
    QTest::newRow("UsaNFe diferente de 1") << base + "UsaNFe=true\r\n" << true << 0 << false;
    // A non-numeric Software makes the whole read fail, and so does a missing HandleAplicacao.
    QTest::newRow("Software não numérico")
        << QByteArray("Software=x\r\nHandleAplicacao=1\r\n") << false << 0 << false;
    QTest::newRow("sem HandleAplicacao") << QByteArray("Software=4\r\n") << false << 0 << false;
}

void TestOrvane::parametros()
{
    QFETCH(QByteArray, conteudo);
    QFETCH(bool, ok);
    QFETCH(int, ultimo);
    QFETCH(bool, usaNFe);
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("arquivo.qad"));
    QVERIFY(Gravar(arquivo, conteudo));
    const Resultado<ParametrosBNM> p = LeParametrosBNM(arquivo);
    QCOMPARE(p.ok(), ok);
    // This check comes before the early return, so the file must be deleted even when reading
    // fails.
    QVERIFY2(!QFile::exists(arquivo), "the parameter file is deleted after reading");
    if (!ok) return;
    QCOMPARE(p->software, 4);
    QCOMPARE(p->ultimoRegistro, ultimo);
    QCOMPARE(p->usaNFe, usaNFe);
}

void TestOrvane::enderecos()
{
    QCOMPARE(EnderecoBNM(InterfaceBNM::IMsgs, QStringLiteral("http://h/ws"), false),
             QStringLiteral("http://h/ws/dalvex.dll/soap/IMsgs"));
    // A trailing slash on the base must not double up in the address.
    QCOMPARE(EnderecoBNM(InterfaceBNM::IConU, QStringLiteral("http://h/ws/"), false),
             QStringLiteral("http://h/ws/dalvex.dll/soap/IConU"));
    // With the last argument true, the given base is ignored and a fixed localhost address is
    // used.
    QCOMPARE(EnderecoBNM(InterfaceBNM::IMsgs, QStringLiteral("http://h/ws/"), true),
             QStringLiteral("http://localhost/dalvex/dalvex.dll/soap/IMsgs"));
    QVERIFY2(EnderecoBNM(InterfaceBNM::IMsgs, QString(), false).isEmpty(), "no address: nothing is called");
    ClienteSoapBNM cliente(InterfaceBNM::IMsgs, QString(), QString(), false);
    // A client built without an address reports itself unconfigured, and its connection check
    // fails.
    QVERIFY(!cliente.configurado());
    QVERIFY(!cliente.verificaConexao().ok());
}

void TestOrvane::proxy()
{
    QTemporaryDir dir;
    // An empty folder, with no proxy file, yields no value.
    QVERIFY(!LeProxyBNM(dir.path()).has_value());
    QVERIFY(Gravar(dir.filePath(QStringLiteral("bnm_prx.qad")),
                   "endereco=proxy.local\r\nporta=   \r\nusuario=\r\nsenha=\r\n"));
    QCOMPARE(LeProxyBNM(dir.path())->hostPorta(), QStringLiteral("proxy.local"));
    QVERIFY(GravaProxyBNM(dir.path(), {QStringLiteral("p.local"), QStringLiteral("3128"),
                                       QStringLiteral("ana"), QStringLiteral("segredo")})
                .ok());
    const std::optional<ProxyBNM> lido = LeProxyBNM(dir.path());
    // Reading back joins host and port with a colon.
    QCOMPARE(lido->hostPorta(), QStringLiteral("p.local:3128"));
    QCOMPARE(lido->usuario, QStringLiteral("ana"));
    QCOMPARE(lido->senha, QStringLiteral("segredo")); // from the keyring, or the file where none answers
    // The 0x0077 mask keeps the group and other permission bits. All of them must be clear,
    // leaving the file to its owner alone.
    QCOMPARE(QFile::permissions(dir.filePath(QStringLiteral("bnm_prx.qad"))) & 0x0077,
             QFileDevice::Permissions());
}

void TestOrvane::logGuardaMilLinhas()
{
    QTemporaryDir dir;
    const QDateTime t(QDate(2026, 3, 4), QTime(5, 6, 7));
    QVERIFY(RegistraLogBNM(dir.path(), QStringLiteral("PegaMensagem()"), QStringLiteral("primeiro\nerro"), t)
                .ok());
    // A line break inside the message becomes a space. Each entry holds the date in day/month/year
    // order, the time, the method name and the text.
    QCOMPARE(Ler(dir.filePath(QStringLiteral("orvane.log"))),
             QByteArray("04/03/2026 05:06:07 PegaMensagem() > primeiro erro\n"));
    // Fills the log to exactly LinhasLogBNM entries: entry 1 plus entries 2 up to the limit.
    for (int i = 2; i <= LinhasLogBNM; ++i)
        QVERIFY(RegistraLogBNM(dir.path(), QStringLiteral("X()"), QString::number(i), t).ok());
    // One entry past the limit must push out the oldest. New entries go at the top of the file.
    QVERIFY(RegistraLogBNM(dir.path(), QStringLiteral("LogaConexao()"), QStringLiteral("novo"), t).ok());
    const QList<QByteArray> linhas = Ler(dir.filePath(QStringLiteral("orvane.log"))).trimmed().split('\n');
    QCOMPARE(linhas.size(), LinhasLogBNM);
    QVERIFY(linhas.first().endsWith("LogaConexao() > novo"));
    QVERIFY(linhas.last().endsWith("X() > 2")); // the first error was the oldest and went
}

void TestOrvane::soapEnvelopesConferidosPeloServidor()
{
    QTemporaryDir dir;
    QVERIFY(m_servidor.modo(QStringLiteral("normal")));
    // Queues a single message with id 7, whose file is sent as base64 and whose priority is sent
    // as a string.
    QVERIFY(m_servidor.mensagens(
        {QJsonObject{{QStringLiteral("id"), 7},
                     {QStringLiteral("tipo"), QStringLiteral("taMensagem")},
                     {QStringLiteral("arquivo"), QString::fromLatin1(QByteArray("zipbytes").toBase64())},
                     {QStringLiteral("prioridade"), QStringLiteral("3")}}}));
    // Counting the requests already logged lets the test look only at the six it makes.
    const int antes = m_servidor.recebidos().size();
    ClienteSoapBNM msgs(InterfaceBNM::IMsgs, dir.path(), m_servidor.base(), false);
    const Resultado<QString> verifica = msgs.verificaConexao();
    QVERIFY2(verifica.ok(), qPrintable(verifica.erro()));
    QCOMPARE(*verifica, QStringLiteral("Servidor OK"));

    ParametrosBNM p;
    p.software = 4;
    p.solucao = QStringLiteral("Sem Banner");
    p.usaNFC = true;
    p.ultimoRegistro = 6;
    p.pathBDUsuario = QStringLiteral("/dados/b.db");
    const Resultado<std::optional<RetornoBNM>> m = msgs.pegaMensagem(p);
    QVERIFY2(m.ok(), qPrintable(m.erro()));
    QVERIFY(m->has_value());
    QCOMPARE((*m)->id, 7);
    // The type name taMensagem must arrive as type 2.
    QCOMPARE((*m)->tipo, 2);
    QCOMPARE((*m)->prioridade, 3);
    QCOMPARE((*m)->arquivo, QByteArray("zipbytes"));
    QCOMPARE((*m)->validade, QDateTime(QDate(2030, 1, 1), QTime(0, 0)));
    // Asking with the last record set to the queued id succeeds but returns no message.
    p.ultimoRegistro = 7;
    const Resultado<std::optional<RetornoBNM>> nenhuma = msgs.pegaMensagem(p);
    QVERIFY(nenhuma.ok() && !nenhuma->has_value());

    ClienteSoapBNM conu(InterfaceBNM::IConU, dir.path(), m_servidor.base(), false);
    QVERIFY(conu.logConU(p).ok());
    QVERIFY(conu.estim(QStringLiteral("<a/>")).ok());
    QVERIFY(conu.countFisc(QStringLiteral("1"), 2, QStringLiteral("01/01/2026"), 3).ok());

    const QJsonArray recebidos = m_servidor.recebidos();
    // Six requests: one connection check, two fetches and three IConU calls. The list expects the
    // LogConU action for all three IConU calls.
    QCOMPARE(recebidos.size() - antes, 6);
    const QStringList acoes{QStringLiteral("urn:untRegistroIntf-IMsgs#VerificaConexao"),
                            QStringLiteral("urn:untRegistroIntf-IMsgs#PegaMensagem"),
                            QStringLiteral("urn:untRegistroIntf-IMsgs#PegaMensagem"),
                            QStringLiteral("urn:untRegistroIntf-IConU#LogConU"),
                            QStringLiteral("urn:untRegistroIntf-IConU#LogConU"),
                            QStringLiteral("urn:untRegistroIntf-IConU#LogConU")};
    for (int i = 0; i < 6; ++i) {
        const QJsonObject r = recebidos[antes + i].toObject();
        // The server marks each envelope as valid or not, and the whole logged record is printed
        // on failure.
        QVERIFY2(r[QStringLiteral("valido")].toBool(), qPrintable(QJsonDocument(r).toJson()));
        QCOMPARE(r[QStringLiteral("soapaction")].toString(), acoes[i]);
    }
    const QJsonObject pega = recebidos[antes + 1].toObject()[QStringLiteral("parametros")].toObject();
    QCOMPARE(pega[QStringLiteral("AUltimoRegistro")].toString(), QStringLiteral("6"));
    QCOMPARE(pega[QStringLiteral("AUsaNFCe")].toString(), QStringLiteral("true"));
    QCOMPARE(pega[QStringLiteral("ASolucao")].toString(), QStringLiteral("Sem Banner"));
    // Exact parameter counts (ten for the fetch, fourteen for the log call) catch any element
    // added or dropped.
    QCOMPARE(pega.size(), 10);
    const QJsonObject log = recebidos[antes + 3].toObject()[QStringLiteral("parametros")].toObject();
    QCOMPARE(log.size(), 14);
    QCOMPARE(log[QStringLiteral("APathBancoDados")].toString(), QStringLiteral("/dados/b.db"));
    // The sixth request, countFisc, sends its last argument as Count.
    QCOMPARE(recebidos[antes + 5]
                 .toObject()[QStringLiteral("parametros")]
                 .toObject()[QStringLiteral("Count")]
                 .toString(),
             QStringLiteral("3"));
}

void TestOrvane::soapFalhas_data()
{
    QTest::addColumn<QString>("modo");
    QTest::addColumn<QString>("erro");
    QTest::addColumn<int>("espera");
    // Each row gives a server mode, a text the error must contain, and the client wait in
    // milliseconds. Only the slow row uses 300 ms, which is below the 2 seconds the server is
    // given.
    QTest::newRow("407") << QStringLiteral("407") << QString::fromLatin1(ErroProxyBNM) << 10000;
    QTest::newRow("lento") << QStringLiteral("lento") << QStringLiteral("não respondeu a tempo") << 300;
    QTest::newRow("XML quebrado") << QStringLiteral("xmlquebrado") << QStringLiteral("não é XML válido")
                                  << 10000;
    QTest::newRow("DTD") << QStringLiteral("dtd") << QStringLiteral("DTD") << 10000;
    QTest::newRow("50 MB") << QStringLiteral("grande") << QStringLiteral("maior que o limite") << 10000;
    QTest::newRow("falha SOAP") << QStringLiteral("falha") << QStringLiteral("Falha de teste do servidor")
                                << 10000;
    // An empty expected text matches any error, so this row only requires failure.
    QTest::newRow("porta fechada") << QStringLiteral("fechada") << QString() << 10000;
}

void TestOrvane::soapFalhas()
{
    QFETCH(QString, modo);
    QFETCH(QString, erro);
    QFETCH(int, espera);
    QTemporaryDir dir;
    const bool fechada = modo == QLatin1String("fechada");
    // For the closed-port row the server stays normal, and the client is aimed at port 1 on
    // loopback instead.
    QVERIFY(m_servidor.modo(fechada ? QStringLiteral("normal") : modo, 2));
    ClienteSoapBNM cliente(InterfaceBNM::IMsgs, dir.path(),
                           fechada ? QStringLiteral("http://127.0.0.1:1/") : m_servidor.base(), false);
    cliente.defineEspera(espera);
    const Resultado<QString> r = cliente.verificaConexao();
    // Restored before the checks, because a failing QVERIFY returns at once and would leave the
    // shared server in the failure mode.
    QVERIFY(m_servidor.modo(QStringLiteral("normal")));
    QVERIFY(!r.ok());
    QVERIFY2(r.erro().contains(erro), qPrintable(r.erro()));
}

// One byte every 50 ms keeps the transfer timeout from ever firing; the whole answer would take
// about half a minute. The call ends at its deadline instead.
void TestOrvane::gotejamentoParaNoPrazo()
{
    QTemporaryDir dir;
    // 0.05 is the delay between bytes, in seconds.
    QVERIFY(m_servidor.modo(QStringLiteral("gotejando"), 0.05));
    ClienteSoapBNM cliente(InterfaceBNM::IMsgs, dir.path(), m_servidor.base(), false);
    // The 2000 ms transfer wait is never exceeded between bytes, so only the 1500 ms overall
    // deadline can end the call.
    cliente.defineEspera(2000);
    cliente.definePrazo(1500);
    const Resultado<QString> r = cliente.verificaConexao();
    QVERIFY(m_servidor.modo(QStringLiteral("normal")));
    // Had the call waited for the whole answer, it would have succeeded.
    QVERIFY2(!r.ok(), qPrintable(*r));
    QVERIFY2(r.erro().contains(QStringLiteral("não respondeu a tempo")), qPrintable(r.erro()));
}

void TestOrvane::retornoIncompleto_data()
{
    QTest::addColumn<QString>("membros");
    QTest::addColumn<bool>("ok");
    // Missing or absurd priority, interval and validity are accepted and read as zero. A bad id,
    // an unknown type or invalid base64 rejects the record.
    QTest::newRow("só ID e tipo") << "<ID>9</ID><TipoAviso>taBanner</TipoAviso>" << true;
    QTest::newRow("prioridade e intervalo absurdos")
        << "<ID>9</ID><TipoAviso>taNews</TipoAviso><Prioridade>muito</Prioridade><Intervalo>-5</Intervalo>"
           "<Validade>ontem</Validade>"
        << true;
    QTest::newRow("ID não numérico") << "<ID>nove</ID><TipoAviso>taNews</TipoAviso>" << false;
    QTest::newRow("ID negativo") << "<ID>-1</ID><TipoAviso>taNews</TipoAviso>" << false;
    QTest::newRow("tipo desconhecido") << "<ID>9</ID><TipoAviso>taOutro</TipoAviso>" << false;
    QTest::newRow("base64 inválido") << "<ID>9</ID><TipoAviso>taNews</TipoAviso><Arquivo>@@@</Arquivo>"
                                     << false;
}

void TestOrvane::retornoIncompleto()
{
    QFETCH(QString, membros);
    QFETCH(bool, ok);
    QTemporaryDir dir;
    QVERIFY(m_servidor.modo(QStringLiteral("normal")));
    QVERIFY(
        m_servidor.mensagens({QJsonObject{{QStringLiteral("id"), 9}, {QStringLiteral("bruto"), membros}}}));
    ClienteSoapBNM cliente(InterfaceBNM::IMsgs, dir.path(), m_servidor.base(), false);
    // Default parameters suffice, because the server answers with whatever raw record is queued.
    const Resultado<std::optional<RetornoBNM>> r = cliente.pegaMensagem(ParametrosBNM());
    QCOMPARE(r.ok(), ok);
    if (!ok) return;
    QCOMPARE((*r)->id, 9);
    QCOMPARE((*r)->prioridade, 0);
    QCOMPARE((*r)->intervalo, 0);
    QVERIFY((*r)->arquivo.isEmpty());
}

void TestOrvane::lojaCriadaNoPrimeiroUso()
{
    QTemporaryDir dir;
    {
        LojaBNM loja(dir.path());
        QVERIFY(loja.aberta());
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("orvane.db3"))));
        // A fresh store holds no messages and has no newest one.
        QCOMPARE(*loja.quantidade(), 0);
        QVERIFY(!loja.maisRecente()->has_value());
        QVERIFY(loja.grava(Mensagem(3, 1, "a")).ok());
        QVERIFY(loja.grava(Mensagem(8, 0, "b")).ok()); // banner: never the newest news
        QVERIFY(loja.grava(Mensagem(5, 2, "c")).ok());
    }
    LojaBNM loja(dir.path());
    // Reopening the store proves the rows persisted.
    QCOMPARE((*loja.maisRecente())->idWeb, 5);
    QCOMPARE((*loja.anterior(5))->idWeb, 3);
    QVERIFY(!loja.anterior(3)->has_value());
    // proxima(5) returns nothing even though id 8 is larger, so banners are left out of paging.
    QVERIFY(!loja.proxima(5)->has_value());
    const MensagemBNM m = **loja.porIdWeb(5);
    QCOMPARE(m.tipo, 2);
    QCOMPARE(m.hint, QStringLiteral("dica 5"));
    QCOMPARE(m.validade, QDateTime(QDate(2030, 1, 2), QTime(3, 4, 5)));
    QVERIFY(!m.visualizado);
    // gravaArquivo writes out the message's raw file bytes. An unknown id fails.
    QVERIFY(loja.gravaArquivo(5, dir.filePath(QStringLiteral("c.zip"))).ok());
    QCOMPARE(Ler(dir.filePath(QStringLiteral("c.zip"))), QByteArray("c"));
    QVERIFY(!loja.gravaArquivo(99, dir.filePath(QStringLiteral("d.zip"))).ok());
}

void TestOrvane::lojaInutilizavelDeixaErrobd()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("orvane.db3"))); // a folder where the file should be
    LojaBNM loja(dir.path());
    QVERIFY(!loja.aberta());
    // A store that did not open refuses writes.
    QVERIFY(!loja.grava(Mensagem(1, 1, "a")).ok());
    const QByteArray erro = Ler(dir.filePath(QStringLiteral("errobd.txt")));
    // The error file must begin with exactly this text.
    QVERIFY2(erro.startsWith("($CBD50) Erro ao criar banco (2)"), erro.constData());
}

void TestOrvane::zipSeguro_data()
{
    QTest::addColumn<QByteArray>("zip");
    QTest::addColumn<bool>("ok");
    QTest::newRow("válido") << Noticia() << true;
    QTest::newRow("subpasta") << ZipTeste({{"img/x.png", "p"}, {"index.html", "i"}}) << true;
    QTest::newRow("zip slip") << ZipTeste({{"../fora.txt", "x"}}) << false;
    QTest::newRow("caminho absoluto") << ZipTeste({{"/tmp/fora.txt", "x"}}) << false;
    // An entry stored as a symbolic link is refused, whatever its target.
    QTest::newRow("link") << ZipTeste({{"ligacao", "/etc/passwd", ModoZipLink}}) << false;
    QTest::newRow("bomba") << ZipTeste({{"a", "x", ModoZipArquivo, false, 0xf0000000LL}}) << false;
    QTest::newRow("não é zip") << QByteArray("isto não é um zip, apenas texto") << false;
    QList<EntradaZip> muitas;
    // The loop runs from 0 to the limit inclusive, which creates one entry more than
    // EntradasMaximasBNM.
    for (int i = 0; i <= EntradasMaximasBNM; ++i)
        muitas.append({"f" + QByteArray::number(i), ""});
    QTest::newRow("entradas demais") << ZipTeste(muitas) << false;
}

void TestOrvane::zipSeguro()
{
    QFETCH(QByteArray, zip);
    QFETCH(bool, ok);
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("m.zip"));
    // The destination sits two levels down, so an entry named ../fora.txt would land at
    // sub/fora.txt, which must never exist.
    const QString destino = dir.filePath(QStringLiteral("sub/extraido"));
    QVERIFY(Gravar(arquivo, zip));
    const Resultado<> r = DescompactaBNM(arquivo, destino);
    QVERIFY2(r.ok() == ok, qPrintable(r.ok() ? QStringLiteral("aceito") : r.erro()));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("sub/fora.txt"))));
    // A refused archive must leave nothing in the destination.
    if (!ok) QVERIFY(QDir(destino).isEmpty());
}

void TestOrvane::visualizadorPagina()
{
    QTemporaryDir dir;
    LojaBNM loja(dir.path());
    // Six messages: news whose page is index.htm, a text, a banner, ordinary news, a text zip
    // without texto.rtf, and news whose file is not a zip.
    QVERIFY(loja.grava(Mensagem(1, 1, Noticia("index.htm"))).ok());
    QVERIFY(loja.grava(Mensagem(2, 2, ZipTeste({{"texto.rtf", TextoRTF}}))).ok());
    QVERIFY(loja.grava(Mensagem(3, 0, Noticia())).ok());
    QVERIFY(loja.grava(Mensagem(4, 1, Noticia())).ok());
    QVERIFY(loja.grava(Mensagem(5, 2, ZipTeste({{"outro.txt", "x"}}))).ok());
    QVERIFY(loja.grava(Mensagem(6, 1, "não é zip")).ok());

    TfrmBNM janela(loja);
    QCOMPARE(janela.windowTitle(), QStringLiteral("Atenção!"));
    BT_CONTROLE(mmo, QTextEdit, &janela, QStringLiteral("mmo"));
    BT_CONTROLE(btnAnterior, QPushButton, &janela, QStringLiteral("btnAnterior"));
    BT_CONTROLE(btnProximo, QPushButton, &janela, QStringLiteral("btnProximo"));
    QVERIFY(!janela.abre(3)); // banners are not shown
    QVERIFY(!janela.abre(5)); // a text without texto.rtf
    QVERIFY(!janela.abre(6)); // not a zip
    QVERIFY(janela.abre(4));
    janela.show();
    auto* web = janela.findChild<QTextBrowser*>(QStringLiteral("web"));
    QVERIFY(web && web->isVisible() && mmo->isHidden());
    QVERIFY(web->toPlainText().contains(QStringLiteral("Pagina neutra")));
    // Neither a remote image nor a local file outside the page may be loaded.
    QVERIFY(
        web->loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("http://exemplo.invalid/x.png")))
            .isNull());
    QVERIFY(
        web->loadResource(QTextDocument::HtmlResource, QUrl::fromLocalFile(QStringLiteral("/etc/hostname")))
            .isNull());

    btnProximo->click(); // the next one cannot be shown: the window stays
    // The window stays on 4 once preparation ends.
    QTRY_VERIFY(!janela.preparando());
    QCOMPARE(janela.atual(), 4);
    // Paging unpacks on a thread of its own: the buttons wait, the window goes on answering.
    btnAnterior->click(); // skips the banner
    // Right after the click the window is still preparing and both buttons are disabled.
    // QTRY_VERIFY then waits for the preparation to finish.
    QVERIFY(janela.preparando());
    QVERIFY(!btnAnterior->isEnabled() && !btnProximo->isEnabled());
    QTRY_VERIFY(!janela.preparando());
    QVERIFY(btnAnterior->isEnabled() && btnProximo->isEnabled());
    QCOMPARE(janela.atual(), 2);
    QVERIFY(mmo->isVisible());
    // Showing a text removes the browser widget altogether rather than just hiding it.
    QVERIFY(!janela.findChild<QTextBrowser*>(QStringLiteral("web")));
    QCOMPARE(mmo->toPlainText(), QStringLiteral("Texto neutro de teste"));
    QVERIFY(mmo->isReadOnly());
    btnAnterior->click(); // news with index.htm only
    QTRY_VERIFY(!janela.preparando());
    QCOMPARE(janela.atual(), 1);
    QVERIFY(janela.findChild<QTextBrowser*>(QStringLiteral("web"))
                ->toPlainText()
                .contains(QStringLiteral("Pagina neutra")));
    btnAnterior->click(); // the oldest: nothing before it
    // With no earlier message, no preparation starts, so preparando is already false.
    QVERIFY(!janela.preparando());
    QCOMPARE(janela.atual(), 1);
}

void TestOrvane::visualizadorReaproveitaExtraido()
{
    QTemporaryDir dir;
    LojaBNM loja(dir.path());
    QVERIFY(loja.grava(Mensagem(1, 1, Noticia("index.html", "so_no_primeiro.txt"))).ok());
    QVERIFY(loja.grava(Mensagem(2, 1, Noticia("index.html", "segundo.txt"))).ok());
    TfrmBNM janela(loja);
    // Opening two news messages in turn must keep the first one's extra file, so the second
    // extraction into the same folder does not clear it.
    QVERIFY(janela.abre(1));
    QVERIFY(janela.abre(2));
    const QString extraido = *PastaTemporariaBNM() + QStringLiteral("extraido/");
    QVERIFY(QFile::exists(extraido + QStringLiteral("so_no_primeiro.txt")));
    QVERIFY(QFile::exists(extraido + QStringLiteral("segundo.txt")));
    // The private temporary folder itself must grant no group or other permissions.
    QCOMPARE(QFile::permissions(*PastaTemporariaBNM()) & 0x0077, QFileDevice::Permissions());
}

void TestOrvane::pastaTemporaria_data()
{
    QTest::addColumn<QString>("plantada"); // what sits where the folder goes
    QTest::addColumn<bool>("aceita");
    QTest::newRow("nada") << "" << true;
    QTest::newRow("pasta própria aberta") << "pasta" << true;
    QTest::newRow("link para outra pasta") << "link" << false;
    QTest::newRow("link quebrado") << "linkQuebrado" << false;
    QTest::newRow("arquivo") << "arquivo" << false;
}

// The private folder is the folder itself: a link planted in its place is refused and its
// target left as it was.
void TestOrvane::pastaTemporaria()
{
    QFETCH(QString, plantada);
    QFETCH(bool, aceita);
    QTemporaryDir raiz;
    const QByteArray anterior = qgetenv("TMPDIR");
    const auto restaura = qScopeGuard([&] { qputenv("TMPDIR", anterior); });
    qputenv("TMPDIR", raiz.path().toLocal8Bit());
    // The expected folder is tmpZELN- followed by USER inside TMPDIR, or followed by u when USER
    // is unset.
    const QString pasta =
        raiz.path() + QStringLiteral("/tmpZELN-") + qEnvironmentVariable("USER", QStringLiteral("u"));
    const QString alvo = raiz.filePath(QStringLiteral("alvo"));
    // 0x7755 gives owner and user full access and lets group and others read and enter, making the
    // folder deliberately open.
    const auto aberta = QFileDevice::Permissions::fromInt(0x7755);
    QVERIFY(QDir().mkdir(alvo));
    QVERIFY(QFile::setPermissions(alvo, aberta));
    // An existing open folder is accepted, and its permissions must be tightened afterwards.
    if (plantada == QLatin1String("pasta")) {
        QVERIFY(QDir().mkdir(pasta));
        QVERIFY(QFile::setPermissions(pasta, aberta));
    } else if (plantada == QLatin1String("link")) {
        QVERIFY(QFile::link(alvo, pasta));
    } else if (plantada == QLatin1String("linkQuebrado")) {
        QVERIFY(QFile::link(raiz.filePath(QStringLiteral("nada")), pasta));
    } else if (plantada == QLatin1String("arquivo")) {
        QVERIFY(Gravar(pasta, "x"));
    }
    const Resultado<QString> r = PastaTemporariaBNM();
    QCOMPARE(r.ok(), aceita);
    // The link target keeps its permissions and the broken link's target is never created, so no
    // planted link is followed.
    QCOMPARE(QFile::permissions(alvo), aberta);
    QVERIFY(!QFile::exists(raiz.filePath(QStringLiteral("nada"))));
    if (!aceita) {
        // A refusal's error message names the folder.
        QVERIFY2(r.erro().contains(pasta), qPrintable(r.erro()));
        return;
    }
    QCOMPARE(*r, pasta + QLatin1Char('/'));
    const QFileInfo info(pasta);
    QVERIFY(info.isDir() && !info.isSymLink());
    QCOMPARE(int(QFile::permissions(pasta) & 0x0077), 0);
}

void TestOrvane::janelaProxy()
{
    QTemporaryDir dir;
    {
        TfrmPegaProxy janela(dir.path());
        BT_CONTROLE(cancelar, QPushButton, &janela, QStringLiteral("btnCancelar"));
        // The caption includes a trailing space.
        QCOMPARE(cancelar->text(), QStringLiteral("Cancelar "));
        cancelar->click();
        // Cancelling rejects the dialog and writes no file.
        QCOMPARE(janela.result(), int(QDialog::Rejected));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("bnm_prx.qad"))));
    }
    TfrmPegaProxy janela(dir.path());
    QCOMPARE(janela.windowTitle(), QStringLiteral("Conexão à Internet"));
    BT_CONTROLE(edtProxy, QLineEdit, &janela, QStringLiteral("edtProxy"));
    BT_CONTROLE(edtPorta, QLineEdit, &janela, QStringLiteral("edtPorta"));
    BT_CONTROLE(edtUsuario, QLineEdit, &janela, QStringLiteral("edtUsuario"));
    BT_CONTROLE(edtSenha, QLineEdit, &janela, QStringLiteral("edtSenha"));
    BT_CONTROLE(ok, QPushButton, &janela, QStringLiteral("btnOk"));
    QCOMPARE(edtSenha->echoMode(), QLineEdit::Password);
    edtProxy->setText(QStringLiteral("proxy.local"));
    edtPorta->setText(QStringLiteral("8080"));
    edtUsuario->setText(QStringLiteral("ana"));
    edtSenha->setText(QStringLiteral("s3"));
    ok->click();
    QCOMPARE(janela.result(), int(QDialog::Accepted));
    const QByteArray arquivo = Ler(dir.filePath(QStringLiteral("bnm_prx.qad")));
    // Only the keys and values up to the password are compared, since the password may be kept
    // outside the file.
    QVERIFY(arquivo.startsWith("endereco=proxy.local\r\nporta=8080\r\nusuario=ana\r\nsenha="));
    // Reading back must still give the password that was typed.
    QCOMPARE(LeProxyBNM(dir.path())->senha, QStringLiteral("s3"));
}

QTEST_MAIN(TestOrvane)
#include "tst_orvane.moc"
