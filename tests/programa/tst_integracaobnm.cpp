/*
 * Tests the BNM integration against a local SOAP test server, driving requests the way the program
 * would and checking the result numbers, the windows shown, the files left in the BNM folder and
 * the calls the server received. The server is started once for the whole run. Before each test,
 * init gives it a clean mode and message list, points the integration at the library and the
 * server, and records shutdown through a callback. Each test then runs requests through executa,
 * which clicks through modal windows on a timer and pumps events until the result callback fires.
 * The dialog script records the message boxes, which are read back through Mensagens().
 */
#include "kit/dialogos.h"
#include "orvane/servidorteste.h"
#include "programa/ui/integracaobnm.h"
#include "support/ambiente.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

namespace {

// Returns the marker "<ausente>" when the file cannot be opened, so a missing file fails a content
// comparison instead of looking like an empty one.
QByteArray Ler(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

// Builds one message as the test server hands it out: its numeric id, its kind name, and the zip
// archive encoded in base64.
QJsonObject Zipado(int id, const char* tipo, const QByteArray& zip)
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("tipo"), QString::fromLatin1(tipo)},
            {QStringLiteral("arquivo"), QString::fromLatin1(zip.toBase64())}};
}

// A single-page archive reused as the content of news and banner messages.
const QByteArray Pagina = ZipTeste({{"index.html", "<html><body>Pagina neutra</body></html>"}});

} // namespace

class TestIntegracaoBNM : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void bibliotecaAusenteEncerra_data();
    void bibliotecaAusenteEncerra();
    void exportAusente();
    void arquivoDeParametros();
    void buscaGuardaUltimoNumero();
    void abreUltimaBaixada();
    void proxy407PerguntaUmaVez();
    void semServidorNadaSai();
    void pedidosSimultaneos();
    void servicoLentoNaoPrendeAJanela_data();
    void servicoLentoNaoPrendeAJanela();
    void noticiaBombaRecusadaForaDaJanela();

private:
    // Made the process temporary directory in initTestCase, so noticiaBombaRecusadaForaDaJanela
    // can add up what was written there during the run.
    QTemporaryDir m_temporaria;
    // Runs one request and waits for it, answering the library's windows as a user would.
    int executa(ModoBNM modo);

    // Started once for the whole run. Its log of received calls is never cleared, so tests take a
    // count first ("antes") and compare only what came after it.
    ServidorSoapTeste m_servidor;
    // Recreated in init and reset in cleanup, so each test starts with a fresh instance.
    std::unique_ptr<PastaDadosTeste> m_pasta;
    // Set by the shutdown callback registered in init.
    bool m_encerrado = false;
    QStringList m_janelas; // object names of the modal windows that were shown
};

void TestIntegracaoBNM::initTestCase()
{
    QVERIFY(m_temporaria.isValid());
    // Set before anything else runs, so every temporary file of the run lands under m_temporaria.
    qputenv("TMPDIR", m_temporaria.path().toLocal8Bit());
    QVERIFY(m_servidor.inicia());
}

void TestIntegracaoBNM::init()
{
    m_pasta = std::make_unique<PastaDadosTeste>();
    m_encerrado = false;
    m_janelas.clear();
    RoteiroDialogos::Ativa();
    RoteiroDialogos::Limpa();
    // The default library comes from a build macro. bibliotecaAusenteEncerra and exportAusente
    // override it for their own test only.
    DefineCaminhoBibliotecaBNM(QStringLiteral(BT_BIBLIOTECA_ORVANE));
    DefineServidorBNM(m_servidor.base());
    DefineEncerramentoBNM([this] { m_encerrado = true; });
    // Resets the server's mode and its message list, so slow modes or messages from an earlier
    // test do not carry over.
    QVERIFY(m_servidor.modo(QStringLiteral("normal")));
    QVERIFY(m_servidor.mensagens({}));
}

void TestIntegracaoBNM::cleanup()
{
    RoteiroDialogos::Desativa();
    m_pasta.reset();
}

int TestIntegracaoBNM::executa(ModoBNM modo)
{
    // Stands in for the user: every 20 ms it looks at the active modal window, records its name
    // and answers it.
    QTimer usuario;
    usuario.setInterval(20);
    connect(&usuario, &QTimer::timeout, this, [this] {
        QWidget* janela = QApplication::activeModalWidget();
        if (!janela) return;
        // A deep copy: the name's text lives in the library, which is unloaded after the call.
        m_janelas << QString::fromUtf8(janela->objectName().toUtf8());
        // The proxy window gets the test server's own address and port, so the repeated call goes
        // through the test server acting as proxy.
        if (janela->objectName() == QLatin1String("frmPegaProxy")) {
            janela->findChild<QLineEdit*>(QStringLiteral("edtProxy"))->setText(QStringLiteral("127.0.0.1"));
            janela->findChild<QLineEdit*>(QStringLiteral("edtPorta"))
                ->setText(QString::number(m_servidor.porta()));
            janela->findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
        } else {
            // Any other window, such as the message window frmBNM, is simply closed.
            janela->findChild<QPushButton*>(QStringLiteral("btnFechar"))->click();
        }
    });
    usuario.start();
    std::optional<int> resultado;
    // -100 means the call was refused outright, as happens when a request of the same kind is
    // still running. Otherwise the result arrives later through the callback.
    if (!ChamaIntegracaoBNM(modo, nullptr, 0, [&resultado](int r) { resultado = r; })) return -100;
    // Waits up to 20 s with qWait, which processes events so the timer and the callback can run.
    // -200 means no result came in time.
    QDeadlineTimer limite(20000);
    while (!resultado && !limite.hasExpired())
        QTest::qWait(10);
    return resultado.value_or(-200);
}

void TestIntegracaoBNM::bibliotecaAusenteEncerra_data()
{
    // false leaves liborvane.so absent. true writes a file of plain text under that name.
    QTest::addColumn<bool>("lixo");
    QTest::newRow("arquivo ausente") << false;
    QTest::newRow("arquivo que não é biblioteca") << true;
}

void TestIntegracaoBNM::bibliotecaAusenteEncerra()
{
    QFETCH(bool, lixo);
    const QString caminho = m_pasta->caminho() + QStringLiteral("liborvane.so");
    if (lixo) {
        QFile f(caminho);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("isto não é uma biblioteca");
    }
    DefineCaminhoBibliotecaBNM(caminho);
    // Both cases end the same way: result -1, the shutdown callback is called, and a single error
    // box names only the file name, not the full path.
    QCOMPARE(executa(ModoBNM::LogaConexao), -1);
    QVERIFY(m_encerrado);
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 1);
    const MensagemMostrada m = RoteiroDialogos::Mensagens().first();
    QCOMPARE(m.texto,
             QStringLiteral("($EXDLL-116) DLL liborvane.so não encontrada!\n\nO software será fechado!"));
    QCOMPARE(m.titulo, QStringLiteral("Erro"));
    QCOMPARE(m.flags, mbOk | mbErro);
}

void TestIntegracaoBNM::exportAusente()
{
    // A library that loads but lacks the expected exports. Both modes return 0 without shutting
    // down, and the two calls produce only one message box between them.
    DefineCaminhoBibliotecaBNM(QStringLiteral("libz.so.1")); // a library, but not ours
    QCOMPARE(executa(ModoBNM::PegaMensagem), 0);
    QCOMPARE(executa(ModoBNM::AbreUltima), 0);
    QVERIFY(!m_encerrado);
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 1);
    QCOMPARE(RoteiroDialogos::Mensagens().first().texto, QStringLiteral("Nenhuma mensagem para visualizar!"));
}

void TestIntegracaoBNM::arquivoDeParametros()
{
    const QString pasta = PastaBNM();
    QVERIFY(QDir().mkpath(pasta));
    // The first file is written with no orv_ultimobaixado.ini present, so it has no UltimoRegistro
    // line.
    const Resultado<QString> sem = GravaParametrosBNM(pasta, 42);
    QVERIFY(sem.ok());
    const QByteArray texto = Ler(*sem);
    QVERIFY(texto.startsWith(
        "Software=4\r\nSolucao=Sem Banner\r\nCNPJ=\r\nVersao=3.0\r\nTelefone=\r\nUsaNFe=0\r\n"));
    QVERIFY(
        texto.contains("\r\nPathBD_BNM=" + pasta.toUtf8() + "\r\nHandleAplicacao=42\r\nBannerAtual=0\r\n"));
    QVERIFY(!texto.contains("UltimoRegistro"));
    QFile ultimo(pasta + QStringLiteral("orv_ultimobaixado.ini"));
    QVERIFY(ultimo.open(QIODevice::WriteOnly));
    // Written padded with spaces. The parameter file still carries "UltimoRegistro=17", so the
    // value is trimmed on the way in.
    ultimo.write(" 17 \r\n");
    ultimo.close();
    const Resultado<QString> com = GravaParametrosBNM(pasta, 42);
    QVERIFY(*com != *sem); // one file per request
    QVERIFY(Ler(*com).contains("\r\nUltimoRegistro=17\r\n"));
    // The mask 0x0077 covers the group and other permission bits. None of them may be set, so only
    // the owner can read the file.
    QCOMPARE(QFile::permissions(*com) & 0x0077, QFileDevice::Permissions());
}

void TestIntegracaoBNM::buscaGuardaUltimoNumero()
{
    const QString ultimo = PastaBNM() + QStringLiteral("orv_ultimobaixado.ini");
    // With one news message, id 5, the request returns 5, shows frmBNM and stores 5 as the last
    // number. The server receives two calls: the connection test, then the fetch, which sends
    // AUltimoRegistro "0".
    QVERIFY(m_servidor.mensagens({Zipado(5, "taNews", Pagina)}));
    const int antes = m_servidor.recebidos().size();
    QCOMPARE(executa(ModoBNM::PegaMensagem), 5);
    QCOMPARE(m_janelas, QStringList{QStringLiteral("frmBNM")});
    QCOMPARE(Ler(ultimo).trimmed(), QByteArray("5"));
    QJsonArray recebidos = m_servidor.recebidos();
    QCOMPARE(recebidos.size() - antes, 2);
    QCOMPARE(recebidos[antes].toObject()[QStringLiteral("operacao")].toString(),
             QStringLiteral("VerificaConexao"));
    QCOMPARE(recebidos[antes + 1]
                 .toObject()[QStringLiteral("parametros")]
                 .toObject()[QStringLiteral("AUltimoRegistro")],
             QJsonValue(QStringLiteral("0")));

    // Nothing newer: 0, and the number stays.
    m_janelas.clear();
    // The second fetch sends the stored "5" and gets nothing newer back.
    QCOMPARE(executa(ModoBNM::PegaMensagem), 0);
    QVERIFY(m_janelas.isEmpty());
    QCOMPARE(Ler(ultimo).trimmed(), QByteArray("5"));
    recebidos = m_servidor.recebidos();
    QCOMPARE(recebidos.last()
                 .toObject()[QStringLiteral("parametros")]
                 .toObject()[QStringLiteral("AUltimoRegistro")],
             QJsonValue(QStringLiteral("5")));

    // A banner is stored but not shown; its number still counts.
    QVERIFY(m_servidor.mensagens({Zipado(5, "taNews", Pagina), Zipado(6, "taBanner", Pagina)}));
    // The banner, id 6, raises the stored number to 6 with no window shown. No log is written and
    // no .qad file is left behind.
    QCOMPARE(executa(ModoBNM::PegaMensagem), 6);
    QVERIFY(m_janelas.isEmpty());
    QCOMPARE(Ler(ultimo).trimmed(), QByteArray("6"));
    QVERIFY(!QFile::exists(PastaBNM() + QStringLiteral("orvane.log")));
    QVERIFY(QDir(PastaBNM()).entryList({QStringLiteral("*.qad")}).isEmpty());
}

void TestIntegracaoBNM::abreUltimaBaixada()
{
    // With nothing downloaded yet, AbreUltima returns 0 and shows an informational box instead of
    // a window.
    QCOMPARE(executa(ModoBNM::AbreUltima), 0);
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 1);
    const MensagemMostrada m = RoteiroDialogos::Mensagens().first();
    QCOMPARE(m.texto, QStringLiteral("Nenhuma mensagem para visualizar!"));
    QCOMPARE(m.titulo, QStringLiteral("Informação"));
    QCOMPARE(m.flags, mbOk | mbInformacao);

    QVERIFY(m_servidor.mensagens(
        {Zipado(3, "taMensagem", ZipTeste({{"texto.rtf", "{\\rtf1\\ansi Texto neutro\\par}"}}))}));
    QCOMPARE(executa(ModoBNM::PegaMensagem), 3);
    RoteiroDialogos::Limpa();
    m_janelas.clear();
    // After message 3 (an RTF text) has been fetched, AbreUltima returns 1 and opens frmBNM
    // without any message box.
    QCOMPARE(executa(ModoBNM::AbreUltima), 1);
    QCOMPARE(m_janelas, QStringList{QStringLiteral("frmBNM")});
    QVERIFY(RoteiroDialogos::Mensagens().isEmpty());
}

void TestIntegracaoBNM::proxy407PerguntaUmaVez()
{
    // In this mode the server answers with 407, so the proxy window appears once. The three calls
    // received are the 407, the repeated test through the proxy, and LogConU.
    QVERIFY(m_servidor.modo(QStringLiteral("407uma")));
    const int antes = m_servidor.recebidos().size();
    QCOMPARE(executa(ModoBNM::LogaConexao), 0);
    QCOMPARE(m_janelas, QStringList{QStringLiteral("frmPegaProxy")});
    // The proxy address and port are saved to bnm_prx.qad, which is why the second request below
    // asks nothing.
    QVERIFY(Ler(PastaBNM() + QStringLiteral("bnm_prx.qad")).startsWith("endereco=127.0.0.1\r\nporta="));
    const QJsonArray recebidos = m_servidor.recebidos();
    QCOMPARE(recebidos.size() - antes, 3); // the 407, the repeated test through the proxy, the log
    QVERIFY(recebidos[antes + 1].toObject()[QStringLiteral("proxy")].toBool());
    QCOMPARE(recebidos[antes + 2].toObject()[QStringLiteral("operacao")].toString(),
             QStringLiteral("LogConU"));
    QVERIFY(!QFile::exists(PastaBNM() + QStringLiteral("orvane.log")));

    // The settings are kept: the next request asks nothing.
    m_janelas.clear();
    QCOMPARE(executa(ModoBNM::LogaConexao), 0);
    QVERIFY(m_janelas.isEmpty());
}

void TestIntegracaoBNM::semServidorNadaSai()
{
    // With an empty server address, both modes return 0, the server receives nothing and no log is
    // written.
    DefineServidorBNM(QString());
    QVERIFY(m_servidor.mensagens({Zipado(5, "taNews", Pagina)}));
    const int antes = m_servidor.recebidos().size();
    QCOMPARE(executa(ModoBNM::LogaConexao), 0);
    QCOMPARE(executa(ModoBNM::PegaMensagem), 0);
    QCOMPARE(m_servidor.recebidos().size(), antes);
    QVERIFY(!QFile::exists(PastaBNM() + QStringLiteral("orvane.log")));

    // A dead service is logged and swallowed.
    DefineServidorBNM(QStringLiteral("http://127.0.0.1:1/"));
    QCOMPARE(executa(ModoBNM::PegaMensagem), 0);
    const QByteArray log = Ler(PastaBNM() + QStringLiteral("orvane.log"));
    QVERIFY2(log.contains(" VerificaConexao() > ") && log.contains(" PegaMensagem() > "), log.constData());
}

// One request of a kind at a time: a slow service never gathers a queue behind the first.
// Requests of other kinds still run beside it, and the kind is free again once it ended.
void TestIntegracaoBNM::pedidosSimultaneos()
{
    // Every answer is delayed by 2 seconds, so request a is still running when b is asked for.
    QVERIFY(m_servidor.modo(QStringLiteral("lento"), 2));
    TIntegracaoBNM* a = ChamaIntegracaoBNM(ModoBNM::LogaConexao);
    TIntegracaoBNM* b = ChamaIntegracaoBNM(ModoBNM::LogaConexao);
    QVERIFY(a);
    QVERIFY(!b);
    QSignalSpy fimA(a, &QObject::destroyed);
    // A request of another kind runs and finishes while a is still pending.
    QCOMPARE(executa(ModoBNM::AbreUltima), 0);
    // The first check covers the case where a already ended while executa was pumping events.
    QVERIFY(fimA.size() == 1 || fimA.wait(20000));
    QVERIFY(m_servidor.modo(QStringLiteral("normal")));
    // Once a is destroyed, the same kind is accepted again.
    TIntegracaoBNM* c = ChamaIntegracaoBNM(ModoBNM::LogaConexao);
    QVERIFY(c);
    QSignalSpy fimC(c, &QObject::destroyed);
    QVERIFY(fimC.wait(20000));
    // No .qad file is left in the BNM folder once both requests have ended.
    QVERIFY(QDir(PastaBNM()).entryList({QStringLiteral("*.qad")}).isEmpty());
    QVERIFY(!m_encerrado);
}

void TestIntegracaoBNM::servicoLentoNaoPrendeAJanela_data()
{
    QTest::addColumn<int>("modo");
    QTest::addColumn<int>("esperado");
    QTest::newRow("PegaMensagem") << int(ModoBNM::PegaMensagem) << 7;
    QTest::newRow("AbreUltima") << int(ModoBNM::AbreUltima) << 1;
}

// The service answers each call after a while: the request waits on its worker, and the window
// thread goes on handling events at its own level, never inside a loop of the request, until the
// message window is handed to it.
void TestIntegracaoBNM::servicoLentoNaoPrendeAJanela()
{
    QFETCH(int, modo);
    QFETCH(int, esperado);
    QVERIFY(m_servidor.mensagens({Zipado(7, "taNews", Pagina)}));
    // AbreUltima needs a message already downloaded, so message 7 is fetched first at normal
    // speed.
    if (ModoBNM(modo) == ModoBNM::AbreUltima) {
        QCOMPARE(executa(ModoBNM::PegaMensagem), 7);
        m_janelas.clear();
    }
    QVERIFY(m_servidor.modo(QStringLiteral("lento"), 1.5));
    int tiques = 0;
    int nivelMaior = 0;
    QStringList janelas;
    QTimer relogio;
    relogio.setInterval(10);
    // While no window is up, the lambda counts ticks and keeps the highest event-loop level seen.
    // qWait processes events without entering an event loop, so any level above 0 means a nested
    // loop ran inside the request.
    connect(&relogio, &QTimer::timeout, this, [&] {
        if (QWidget* janela = QApplication::activeModalWidget()) {
            janelas << QString::fromUtf8(janela->objectName().toUtf8());
            janela->findChild<QPushButton*>(QStringLiteral("btnFechar"))->click();
            return;
        }
        // Counting stops once the message window has appeared.
        if (!janelas.isEmpty()) return;
        ++tiques;
        nivelMaior = qMax(nivelMaior, QThread::currentThread()->loopLevel());
    });
    relogio.start();
    std::optional<int> resultado;
    QVERIFY(ChamaIntegracaoBNM(ModoBNM(modo), nullptr, 0, [&resultado](int r) { resultado = r; }));
    QDeadlineTimer limite(30000);
    while (!resultado && !limite.hasExpired())
        QTest::qWait(10);
    QCOMPARE(resultado.value_or(-200), esperado);
    QCOMPARE(janelas, QStringList{QStringLiteral("frmBNM")});
    // Two calls of 1.5 s each (the connection test, then the request) passed meanwhile.
    QVERIFY2(tiques > 10, qPrintable(QString::number(tiques)));
    QCOMPARE(nivelMaior, 0);
}

// A news archive whose entries hold far more than they declare: the fetch stores it, the
// unpacking stops at the budget on the worker, nothing is shown and the refusal is logged.
void TestIntegracaoBNM::noticiaBombaRecusadaForaDaJanela()
{
    QList<EntradaZip> entradas;
    // Three entries of 16 MiB of zero bytes each, 48 MiB in all, packed into an archive the next
    // check keeps under 1 MiB.
    for (int i = 0; i < 3; ++i)
        entradas.append({"index" + QByteArray::number(i) + ".html", QByteArray(16 * 1024 * 1024, '\0'),
                         ModoZipArquivo, true, 1000});
    const QByteArray bomba = ZipTeste(entradas);
    QVERIFY(bomba.size() < 1024 * 1024);
    QVERIFY(m_servidor.mensagens({Zipado(9, "taNews", bomba)}));
    // The number 9 is still returned and stored even though the content is refused.
    QCOMPARE(executa(ModoBNM::PegaMensagem), 9);
    QVERIFY(m_janelas.isEmpty());
    const QByteArray log = Ler(PastaBNM() + QStringLiteral("orvane.log"));
    QVERIFY2(log.contains("passa do limite"), log.constData());
    // Nothing of it stays in the temporary folder.
    QDirIterator it(m_temporaria.path(), QDir::Files, QDirIterator::Subdirectories);
    qint64 total = 0;
    while (it.hasNext())
        total += QFileInfo(it.next()).size();
    QVERIFY2(total < 1024 * 1024, qPrintable(QString::number(total)));
}

// QTEST_MAIN creates a QApplication here, which the tests need because the integration opens
// widgets and modal windows.
QTEST_MAIN(TestIntegracaoBNM)
#include "tst_integracaobnm.moc"
