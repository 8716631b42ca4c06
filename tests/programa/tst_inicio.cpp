/*
 * Runs the program's start-up routine end to end with every dialog and modal window answered by
 * script, then checks how it ended. Each test builds throwaway Bible and system databases and a
 * Config.ini in a fresh data folder. It queues answers for the prompts and windows start-up will
 * show, calls inicia or RodaPrograma, and checks the ending, the messages and windows that
 * appeared, and what reached Config.ini and the databases. init and cleanup reset the global
 * program state, the settings cache, the scripts and the temporary folders around every test. The
 * same executable also serves as a lock-holding helper process when BT_TESTE_TRAVA is set.
 */
#include "programa/config.h"
#include "programa/instancia.h"
#include "programa/login.h"
#include "programa/ui/frmlogin.h"
#include "programa/ui/frmpathmdb.h"
#include "programa/ui/frmprincipal.h"
#include "programa/ui/inicio.h"
#include "backup/backup.h"
#include "base/criptografia.h"
#include "base/estado.h"
#include "base/parametros.h"
#include "base/senhas.h"
#include "base/sistema.h"
#include "banco/conexao.h"
#include "banco/configuracoes.h"
#include "kit/dialogos.h"
#include "kit/janelamodal.h"
#include "support/ambiente.h"
#include "support/controles.h"
#include "support/discocheio.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>
#include <optional>
#include <unistd.h>

namespace {

// Password for both fixture databases and the one TextoConfigPadrao stores in Config.ini. While
// the two agree, start-up opens the databases without a prompt; tests that want a prompt make the
// database with another password.
const QString kSenha = QStringLiteral("velutrino");

// Returns the whole file, or an empty array when it cannot be opened, so a missing file and an
// empty file compare equal.
QByteArray Ler(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncates and overwrites the file. A failed open marks the test as failed but returns only from
// this helper; the calling test keeps running and its later checks report the result.
void Escreve(const QString& arquivo, const QByteArray& dados)
{
    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(dados);
}

// A Bible database with users (code, login, password) and its system database beside it.
QString CriaBancos(const QString& caminho, const QList<std::tuple<int, QString, QString>>& usuarios,
                   const QString& senha = kSenha, const QString& senhaSistema = kSenha,
                   bool comSistema = true)
{
    // Creates the parent folders first, because fixture paths point into subfolders such as Dados/
    // or outro/ that the fresh data folder does not have yet.
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    // One connection name serves the Bible database and then the system database, each closed
    // before the next is opened under the same name.
    const QString cnx = QStringLiteral("fixture");
    // Throughout this helper an empty string means success; any error text is returned at once.
    QString erro = CriaBancoTeste(caminho, senha, cnx);
    if (!erro.isEmpty()) return erro;
    // Each login is also stored as the user's name. The password column gets whatever the caller
    // passes: an empty string here, or a hash from GeraHashSenha in pedirSenha.
    for (const auto& [codigo, login, senhaUsuario] : usuarios) {
        const Resultado<> r = ExecutaSQL(
            QStringLiteral("insert into usuarios (codigo, login, senha, nome) values (?, ?, ?, ?)"),
            {codigo, login, senhaUsuario, login}, cnx);
        // Stops at the first failed insert and returns its error; rows inserted before it stay in
        // the file.
        if (!r) return r.erro();
    }
    FechaBanco(cnx);
    // With comSistema false only the Bible database exists, which is how the semSistema row in
    // conexao makes start-up miss the system file.
    if (comSistema) {
        // The system database goes where CaminhoBancoSistema places it beside the Bible file,
        // under its own password, so the sistemaSenha row can give it a different one from the
        // password stored in Config.ini.
        const Resultado<> s = CriaBanco(cnx, CaminhoBancoSistema(caminho), senhaSistema);
        // Closed before the result is checked, so a failed creation does not leave the fixture
        // connection open for the next helper call.
        FechaBanco(cnx);
        if (!s.ok()) return s.erro();
    }
    return QString();
}

// Types the path into the path window and presses OK; the window's own result comes back.
RoteiroJanelas::Roteiro DigitaCaminho(const QString& caminho)
{
    // The lambda copies the path, so the script stays valid after the caller's string is gone. If
    // either control is missing it rejects without touching the window. Otherwise clicking OK lets
    // the window run its own checks, and result() reports whether it accepted; in janelaCaminho a
    // failed check leaves that result Rejected.
    return [caminho](QDialog& janela) {
        auto* edt = ExigeControle<QLineEdit>(janela, QStringLiteral("edtPath"));
        auto* ok = ExigeControle<QPushButton>(janela, QStringLiteral("btnOK"));
        // Rejecting here makes a renamed control show up as a wrong ending or window list in the
        // test, not as a crash.
        if (!edt || !ok) return int(QDialog::Rejected);
        edt->setText(caminho);
        ok->click();
        return janela.result();
    };
}

// Closes whatever window comes next as accepted without touching its controls; for the login in
// splash mode this is all the window needs.
int Aceita(QDialog&)
{
    return QDialog::Accepted;
}

// Closes the next window as rejected, which for the path window means the user cancelled it.
int Cancela(QDialog&)
{
    return QDialog::Rejected;
}

// Reads a key of the user section straight from the Config.ini that Estado names, so the check
// sees what reached the disk and not a value held in memory.
QString ValorConfig(const QString& chave)
{
    return LeIni(Estado().ArquivoConfig, SecaoUsuario, chave);
}

} // namespace

// Slots run in declaration order, each wrapped by init and cleanup; a slot ending in _data
// supplies the rows for the slot of the same name without the suffix.
class TestInicio : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void primeiraExecucao();
    void conexao_data();
    void conexao();
    void senhaErradaGuardadaDeNovo();
    void bancoOcupado_data();
    void bancoOcupado();
    void bancoDanificado_data();
    void bancoDanificado();
    void configIlegivel_data();
    void configIlegivel();
    void configNaoGravada_data();
    void configNaoGravada();
    void pedirSenha_data();
    void pedirSenha();
    void argumentos_data();
    void argumentos();
    void segundaCopiaNaoAbreNada();
    void travaSobreviveAoKill();
    void travaEmPastaPrivada_data();
    void travaEmPastaPrivada();
    void pastaSemEscrita_data();
    void pastaSemEscrita();
    void restauracaoConcluidaAoIniciar();
    void janelaCaminho();
    void carregadores();
    void idComputador();

private:
    // Runs start-up with this test's private program folder and keeps the main window it created
    // so cleanup can delete it.
    ResultadoInicio inicia(const QStringList& argumentos = {});
    // A fresh data folder per test. std::optional lets init build a new one and cleanup destroy it
    // at a chosen point, after the connections to its files are closed.
    std::optional<PastaDadosTeste> m_pasta;
    // Program folder handed to start-up as pastaPrograma; primeiraExecucao checks that nothing
    // named TrayBibliaTessar is created in it.
    std::optional<QTemporaryDir> m_programa;
    // QPointer becomes null if the window is destroyed elsewhere, and deleting a null pointer does
    // nothing, so cleanup works whether or not start-up made a window.
    QPointer<TfrmPrincipal> m_principal;
};

void TestInicio::initTestCase()
{
    // Puts the password cost at its minimum before any test makes or checks a password hash.
    DefineCustoSenha(CustoSenha::Minimo);
    // Every test needs parametros.ini loaded, for example for chaveConfig; a failure in
    // initTestCase stops the whole run before any test slot.
    QVERIFY2(Parametros().carregado, "parametros.ini beside the test");
}

void TestInicio::init()
{
    // Switches dialogs and windows to scripted mode and empties their queues and records, so
    // answers or messages left by one test never reach the next.
    RoteiroDialogos::Ativa();
    RoteiroDialogos::Limpa();
    RoteiroJanelas::Ativa();
    RoteiroJanelas::Limpa();
    // Estado and Config are global, so they are reset here to make each start-up begin as in a
    // fresh process.
    Estado() = EstadoPrograma();
    Config().limpa();
    m_pasta.emplace();
    m_programa.emplace();
    // Both temporary folders must exist before a test writes into them.
    QVERIFY(m_pasta->valido() && m_programa->isValid());
}

void TestInicio::cleanup()
{
    // The window is deleted and both named connections closed before the folders holding their
    // files are removed by the resets below.
    delete m_principal.data();
    FechaBanco(cnxBiblia);
    FechaBanco(cnxSys);
    m_pasta.reset();
    m_programa.reset();
}

// pastaPrograma gets a trailing '/', as the data folder paths used here also end in one.
// m_principal is overwritten on every call, so a test that starts twice deletes the first window
// itself, as primeiraExecucao does.
ResultadoInicio TestInicio::inicia(const QStringList& argumentos)
{
    OpcoesInicio opcoes;
    opcoes.argumentos = argumentos;
    opcoes.pastaPrograma = m_programa->path() + QLatin1Char('/');
    ResultadoInicio r = ExecutaInicio(opcoes);
    m_principal = r.principal;
    return r;
}

void TestInicio::primeiraExecucao()
{
    // The data folder does not exist yet; the database lives elsewhere and is chosen in the
    // path window after the "not found" message.
    const QString dados = m_pasta->caminho() + QStringLiteral("nova/");
    // Points the data folder at a path that does not exist yet, so start-up must create it and
    // write a default Config.ini there.
    qputenv("BIBLIATESSAR_DADOS", dados.toUtf8());
    // The database lies outside the data folder, so the default path in the new Config.ini misses
    // it and the not-found message appears before the path window.
    const QString banco = m_pasta->caminho() + QStringLiteral("outro/BibliaTessar.db");
    // Users are inserted with code 5 first and code 3 second; the checks below expect code 3, the
    // lowest, to be logged in, not the first inserted.
    QCOMPARE(
        CriaBancos(banco, {{5, QStringLiteral("ZECA"), QString()}, {3, QStringLiteral("ANA"), QString()}}),
        QString());

    // Filled by the first window script with the file as it is when the path window opens, before
    // the chosen path is written into it.
    QByteArray configInicial;
    // First queued window: the path window. It reads Config.ini, then types the database path and
    // presses OK.
    RoteiroJanelas::Enfileira([&](QDialog& janela) {
        configInicial = Ler(dados + QStringLiteral("Config.ini"));
        return DigitaCaminho(banco)(janela);
    });
    bool splashEscondido = false;
    // Second window: the login in splash mode, which hides both the user and password boxes.
    // isVisibleTo checks visibility relative to the dialog, which scripted mode does not show on
    // screen.
    RoteiroJanelas::Enfileira([&](QDialog& janela) {
        auto* login = qobject_cast<TfrmLogin*>(&janela);
        splashEscondido = login && login->splash() && !login->edtUsuario()->isVisibleTo(&janela) &&
                          !login->edtSenha()->isVisibleTo(&janela);
        return int(QDialog::Accepted);
    });

    const ResultadoInicio r = inicia();
    QCOMPARE(r.fim, FimInicio::Pronto);
    // Exactly these two windows, in this order.
    QCOMPARE(RoteiroJanelas::Mostradas(),
             QStringList({QStringLiteral("frmPathMDB"), QStringLiteral("frmLogin")}));
    QVERIFY(splashEscondido);

    // The default Config.ini, line by line.
    const QList<QByteArray> linhas = configInicial.split('\n');
    // The 20 lines of the default file ([USER], PathMDB, PwdMDB and 17 from Usuario= on) plus the
    // empty piece that split leaves after the final newline make 21 entries.
    QCOMPARE(linhas.size(), 21);
    QCOMPARE(linhas.at(0), QByteArray("[USER]"));
    QCOMPARE(QString::fromUtf8(linhas.at(1)),
             QStringLiteral("PathMDB=") + dados + QStringLiteral("Dados/BibliaTessar.db"));
    // mid(7) drops the seven characters of "PwdMDB="; reading the rest back with chaveConfig and
    // the false flag, as every read in this file does, must give kSenha.
    QCOMPARE(CriptografaTexto(QString::fromLatin1(linhas.at(2).mid(7)), Parametros().chaveConfig, false),
             kSenha);
    // Everything from Usuario= to the end is compared byte for byte. The scrambled password line
    // cannot be, because storing the same password twice gives different text, as
    // senhaErradaGuardadaDeNovo shows.
    QCOMPARE(
        configInicial.mid(configInicial.indexOf("Usuario=")),
        QByteArray(
            "Usuario=\nSenha=\n[TRAY]\npiscar_icone=F\nusuario=0\nco_mostrar=V\nve_mostrar=V\nco_hoje=V\n"
            "co_intervalo=5\nve_destacados=V\nve_intervalo=10\nve_tipo=0\nve_posicao=2\n"
            "ve_sombra=-16777208\nve_texto=-16777211\nLSCT=5A3C9E1F7B20\nauto_start=V\n"));

    // One message only, the not-found warning naming the default path under the new data folder,
    // with its title and flags.
    const QList<MensagemMostrada> msgs = RoteiroDialogos::Mensagens();
    QCOMPARE(msgs.size(), 1);
    QCOMPARE(msgs.at(0).texto,
             QStringLiteral("O banco de dados <b>") + dados +
                 QStringLiteral("Dados/BibliaTessar.db</b> não foi encontrado. Será necessário "
                                "localizar um banco de dados manualmente."));
    QCOMPARE(msgs.at(0).titulo, QStringLiteral("Atenção !"));
    QCOMPARE(msgs.at(0).flags, 48);

    // The chosen path is kept; the lowest user is logged in; the defaults exist and are loaded.
    const EstadoPrograma& e = Estado();
    // The chosen path replaces the default both in Config.ini and in Estado, while the data folder
    // stays the one given by the environment variable.
    QCOMPARE(ValorConfig(ChavePathMDB), banco);
    QCOMPARE(e.CaminhoBanco, banco);
    QCOMPARE(e.PastaDados, dados);
    QCOMPARE(e.UsuarioAtual, 3);
    // The user label in the main window shows the login after two spaces.
    BT_CONTROLE(etiqueta, QLabel, m_principal, QStringLiteral("lbUsuario"));
    QCOMPARE(etiqueta->text(), QStringLiteral("  ANA"));
    QVERIFY(QSqlDatabase::database(cnxSys, false).isOpen());

    // With no configLocal row for this computer, start-up creates one keyed by PegaIdComputador
    // with pedirSenha 0, pedirBackup 1, mostrarIconeMonitor 1 and usaBotaoEditar 0.
    QSqlQuery local =
        CriaQuery(QStringLiteral("select computador, pedirSenha, pedirBackup, mostrarIconeMonitor, "
                                 "usaBotaoEditar from configLocal"));
    QVERIFY(local.exec() && local.next());
    QCOMPARE(local.value(0).toString(), PegaIdComputador());
    QCOMPARE(QList<int>({local.value(1).toInt(), local.value(2).toInt(), local.value(3).toInt(),
                         local.value(4).toInt()}),
             QList<int>({0, 1, 1, 0}));
    // A second next() failing proves the row is the only one.
    QVERIFY(!local.next());

    // One configPessoal row exists, for user 3, and its defaults are the values loaded into Config
    // below.
    QCOMPARE(PegaInteiroSQL(QStringLiteral("select count(*) from configPessoal")).valorOu({}), 1);
    QCOMPARE(PegaInteiroSQL(QStringLiteral("select usuario from configPessoal")).valorOu({}), 3);
    QCOMPARE(Config().inteiro(Configuracao::CorSelecaoVersiculo), 16764057);
    QCOMPARE(Config().inteiro(Configuracao::CorTelaShow), 0);
    QCOMPARE(Config().inteiro(Configuracao::CorFundoBiblia), 16777215);
    QCOMPARE(Config().inteiro(Configuracao::CorLinha1), 15066597);
    QCOMPARE(Config().inteiro(Configuracao::CorLinha2), 16777215);
    // Config returns a font as a list of key=value items; the table keeps the same value as one
    // text joined by CRLF, as the check on FonteBiblia below shows.
    QCOMPARE(Config().fonte(Configuracao::FonteBiblia),
             QStringList({"font=Tahoma", "size=10", "color=0", "style=[]"}));
    QCOMPARE(Config().fonte(Configuracao::FonteVersiculoShow),
             QStringList({"font=Tahoma", "size=48", "color=16777215", "style=[]"}));
    QCOMPARE(Config().fonte(Configuracao::FonteReferenciaShow),
             QStringList({"font=Tahoma", "size=24", "color=16777215", "style=[]"}));
    QCOMPARE(Config().fonte(Configuracao::FonteBuscaAutomatica), Config().fonte(Configuracao::FonteBiblia));
    QCOMPARE(
        PegaCampoSQL(QStringLiteral("select FonteBiblia from configPessoal"), QStringLiteral("FonteBiblia"))
            .valorOu({}),
        QStringLiteral("font=Tahoma\r\nsize=10\r\ncolor=0\r\nstyle=[]"));
    QCOMPARE(Config().inteiro(Configuracao::ModoCopia), 2);
    QVERIFY(!Config().logico(Configuracao::UsaAspas) && Config().logico(Configuracao::UsaNro));
    // No picture path for a new user: none of the program's (or the build's) folder is stored.
    QVERIFY(Config().texto(Configuracao::ImagemShow).isEmpty());
    // valorOu with "?" makes a missing row fail this check; only a stored empty text passes.
    QVERIFY(PegaCampoSQL(QStringLiteral("select ImagemShow from configPessoal"), QStringLiteral("ImagemShow"))
                .valorOu(QStringLiteral("?"))
                .isEmpty());
    QCOMPARE(Config().texto(Configuracao::TipoBiblia), QStringLiteral("P"));
    QCOMPARE(Config().inteiro(Configuracao::MonitorPadrao), 1);
    QCOMPARE(Config().texto(Configuracao::LayoutPadrao), QStringLiteral("moderno.rtm"));
    QCOMPARE(PegaInteiroSQL(QStringLiteral("select DestacaReferencias from configPessoal")).valorOu({}), 1);
    QCOMPARE(PegaInteiroSQL(QStringLiteral("select CorDestaqueReferencias from configPessoal")).valorOu({}),
             16737843);
    QVERIFY(Config().logico(Configuracao::PedirBackup) &&
            Config().logico(Configuracao::MostrarIconeMonitor) &&
            !Config().logico(Configuracao::UsaBotaoEditar));
    // No TrayBibliaTessar entry is created in the program folder.
    QVERIFY(!QFileInfo::exists(m_programa->path() + QStringLiteral("/TrayBibliaTessar")));

    // A second run finds everything in place and adds nothing.
    delete m_principal.data();
    // cleanup runs only after the slot, so the first window was deleted and the records cleared by
    // hand; only one window script, for the login, is queued for the second run.
    RoteiroDialogos::Limpa();
    RoteiroJanelas::Limpa();
    RoteiroJanelas::Enfileira(Aceita);
    // The second run must end Pronto with no message and must leave both tables at one row each,
    // reusing the rows the first run created.
    QCOMPARE(inicia().fim, FimInicio::Pronto);
    QVERIFY(RoteiroDialogos::Mensagens().isEmpty());
    QCOMPARE(PegaInteiroSQL(QStringLiteral("select count(*) from configLocal")).valorOu({}), 1);
    QCOMPARE(PegaInteiroSQL(QStringLiteral("select count(*) from configPessoal")).valorOu({}), 1);
}

// Each row: how Config.ini and the databases are prepared, the command line, the scripted
// windows and prompts, and what start-up must say and end with. In the expected messages "%b"
// stands for the Bible database path of Config.ini and "%s" for the system database path.
void TestInicio::conexao_data()
{
    // conexao branches on the preparo text to build the files for each row.
    QTest::addColumn<QString>("preparo");
    QTest::addColumn<QStringList>("argumentos");
    QTest::addColumn<QStringList>("janelas"); // "aceita", "cancela", "caminho" (types the good path)
    QTest::addColumn<QStringList>("senhas");  // prompt answers; "-" cancels
    QTest::addColumn<FimInicio>("fim");
    QTest::addColumn<QStringList>("mensagens");
    QTest::addColumn<QStringList>("mostradas");

    const QString naoAchado =
        QStringLiteral("O banco de dados <b>%b</b> não foi encontrado. Será necessário localizar "
                       "um banco de dados manualmente.");
    const QString senhaInvalida =
        QStringLiteral("A <b>senha</b> informada para o banco de dados é inválida !");
    const QString outro = QStringLiteral("Não foi possível conectar ao banco de dados. Motivo: <b>");
    // Rows where start-up goes straight through still show one window, the login in splash mode.
    const QStringList splash = {QStringLiteral("frmLogin")};

    QTest::newRow("normal") << "normal" << QStringList() << QStringList{"aceita"} << QStringList()
                            << FimInicio::Pronto << QStringList() << splash;
    // /bd with the path window cancelled: start-up still connects to the stored path, shows the
    // splash and ends with Terminar rather than Encerrar, and without any message.
    QTest::newRow("/BD cancelado conecta e fecha")
        << "normal" << QStringList{"/bd"} << QStringList{"cancela", "aceita"} << QStringList()
        << FimInicio::Terminar << QStringList() << QStringList{"frmPathMDB", "frmLogin"};
    // Arguments are matched ignoring case and unknown ones such as x are skipped, so /BD after x
    // still opens the path window.
    QTest::newRow("/BD confirmado") << "normal" << QStringList{"x", "/BD"} << QStringList{"caminho", "aceita"}
                                    << QStringList() << FimInicio::Pronto << QStringList()
                                    << QStringList{"frmPathMDB", "frmLogin"};
    // The database named in Config.ini is missing: cancelling the path window ends with Encerrar,
    // while typing the good path goes on to the login.
    QTest::newRow("sem banco, cancela")
        << "semBanco" << QStringList() << QStringList{"cancela"} << QStringList() << FimInicio::Encerrar
        << QStringList{naoAchado} << QStringList{"frmPathMDB"};
    QTest::newRow("sem banco, localiza")
        << "semBanco" << QStringList() << QStringList{"caminho", "aceita"} << QStringList()
        << FimInicio::Pronto << QStringList{naoAchado} << QStringList{"frmPathMDB", "frmLogin"};
    // Each wrong stored or typed password adds one invalid-password message before the next
    // prompt; the two-attempt row answers with a wrongly capitalised password first and expects
    // two messages.
    QTest::newRow("senha errada, digitada certa")
        << "senhaErrada" << QStringList() << QStringList{"aceita"} << QStringList{kSenha} << FimInicio::Pronto
        << QStringList{senhaInvalida} << splash;
    QTest::newRow("senha errada duas vezes")
        << "senhaErrada" << QStringList() << QStringList{"aceita"} << QStringList{"Velutrino", kSenha}
        << FimInicio::Pronto << QStringList{senhaInvalida, senhaInvalida} << splash;
    // Cancelling the password prompt ends start-up with Encerrar before any window appears.
    QTest::newRow("senha errada, cancela")
        << "senhaErrada" << QStringList() << QStringList() << QStringList{"-"} << FimInicio::Encerrar
        << QStringList{senhaInvalida} << QStringList();
    // Junk lines, a broken section header and a lowercase key padded with spaces: the path is
    // still found, while a PwdMDB value that is not hex fails like a wrong password and leads to
    // the prompt.
    QTest::newRow("Config.ini com lixo e senha que nao e hex")
        << "configLixo" << QStringList() << QStringList{"aceita"} << QStringList{kSenha} << FimInicio::Pronto
        << QStringList{senhaInvalida} << splash;
    // With no PathMDB key the not-found message shows an empty path, because conexao clears
    // caminhoConfig for this row.
    QTest::newRow("Config.ini sem chaves")
        << "configVazio" << QStringList() << QStringList{"cancela"} << QStringList() << FimInicio::Encerrar
        << QStringList{naoAchado} << QStringList{"frmPathMDB"};
    // A folder, an empty file and a file of text each end start-up at once with the connection
    // failure reason and no window.
    QTest::newRow("caminho e uma pasta")
        << "pasta" << QStringList() << QStringList() << QStringList() << FimInicio::Encerrar
        << QStringList{outro + "'%b' é uma pasta, não um banco de dados.</b>"} << QStringList();
    QTest::newRow("arquivo vazio") << "vazio" << QStringList() << QStringList() << QStringList()
                                   << FimInicio::Encerrar
                                   << QStringList{outro +
                                                  "O arquivo '%b' não é um banco de dados reconhecido.</b>"}
                                   << QStringList();
    QTest::newRow("arquivo que nao e banco")
        << "naoBanco" << QStringList() << QStringList() << QStringList() << FimInicio::Encerrar
        << QStringList{outro + "O arquivo '%b' não é um banco de dados reconhecido.</b>"} << QStringList();
    // A database without configGlobal fails with the driver's own error text after the common
    // prefix.
    QTest::newRow("versao ilegivel") << "semVersao" << QStringList() << QStringList() << QStringList()
                                     << FimInicio::Encerrar
                                     << QStringList{outro + "no such table: configGlobal</b>"}
                                     << QStringList();
    // System database problems use their own wording and also end with Encerrar and no window.
    QTest::newRow("sem banco do sistema")
        << "semSistema" << QStringList() << QStringList() << QStringList() << FimInicio::Encerrar
        << QStringList{"Um arquivo do sistema (SYS) não foi encontrado. O programa será fechado."}
        << QStringList();
    QTest::newRow("banco do sistema com outra senha")
        << "sistemaSenha" << QStringList() << QStringList() << QStringList() << FimInicio::Encerrar
        << QStringList{"Não foi possível conectar-se a um arquivo do sistema (SYS). O programa será fechado. "
                       "Motivo: "
                       "<b>Senha inválida</b>"}
        << QStringList();
}

void TestInicio::conexao()
{
    // The expected messages are fetched into a local copy, which the placeholder loop further down
    // edits in place.
    QFETCH(QString, preparo);
    QFETCH(QStringList, argumentos);
    QFETCH(QStringList, janelas);
    QFETCH(QStringList, senhas);
    QFETCH(FimInicio, fim);
    QFETCH(QStringList, mensagens);
    QFETCH(QStringList, mostradas);

    // Config.ini goes straight into the data folder and the databases under Dados/, which is where
    // the default Config.ini points.
    const QString dados = m_pasta->caminho();
    const QString bom = dados + QStringLiteral("Dados/BibliaTessar.db");
    const QByteArray chave = Parametros().chaveConfig;
    QString caminhoConfig = bom;
    const QList<std::tuple<int, QString, QString>> usuarios = {{1, QStringLiteral("USUARIO"), QString()}};

    // The two system rows leave out the system database or give it another password; every other
    // row gets both databases with kSenha.
    if (preparo == QLatin1String("semSistema"))
        QCOMPARE(CriaBancos(bom, usuarios, kSenha, kSenha, false), QString());
    else if (preparo == QLatin1String("sistemaSenha"))
        QCOMPARE(CriaBancos(bom, usuarios, kSenha, QStringLiteral("outra")), QString());
    else
        QCOMPARE(CriaBancos(bom, usuarios), QString());
    // Dropping configGlobal leaves a valid database from which start-up cannot read that table.
    if (preparo == QLatin1String("semVersao")) {
        QVERIFY(AbreBanco(QStringLiteral("fixture"), bom, kSenha).ok());
        QVERIFY(ExecutaSQL(QStringLiteral("drop table configGlobal"), {}, QStringLiteral("fixture")));
        FechaBanco(QStringLiteral("fixture"));
    }

    // The default text points at bom with kSenha; the branches below edit this text or replace it.
    QByteArray config = TextoConfigPadrao(dados, chave, kSenha);
    // semBanco and pasta only change the stored path: a file that does not exist, or the Dados
    // folder itself.
    if (preparo == QLatin1String("semBanco")) caminhoConfig = dados + QStringLiteral("Dados/nada.db");
    if (preparo == QLatin1String("pasta")) caminhoConfig = dados + QStringLiteral("Dados");
    if (preparo == QLatin1String("vazio")) {
        caminhoConfig = dados + QStringLiteral("vazio.db");
        // An empty file at a .db path.
        Escreve(caminhoConfig, QByteArray());
    }
    if (preparo == QLatin1String("naoBanco")) {
        caminhoConfig = dados + QStringLiteral("texto.db");
        // A 29-byte line repeated ten times gives 290 bytes: not empty, yet not a database.
        Escreve(caminhoConfig, QByteArray("isto nao e um banco de dados\n").repeated(10));
    }
    // Only the PathMDB line changes, by replacing the exact text "PathMDB=" plus the good path.
    if (caminhoConfig != bom)
        config.replace(("PathMDB=" + bom).toUtf8(), ("PathMDB=" + caminhoConfig).toUtf8());
    // Cuts from "PwdMDB=" up to the newline before "Usuario=" and puts in the scrambled text of
    // another password, leaving every other line as it was.
    if (preparo == QLatin1String("senhaErrada"))
        config.replace(
            config.mid(config.indexOf("PwdMDB="), config.indexOf("\nUsuario=") - config.indexOf("PwdMDB=")),
            ("PwdMDB=" + CriptografaTexto(QStringLiteral("errada"), chave, true)).toLatin1());
    // Replaces the whole file: the good path sits under a lowercase key with spaces around '=',
    // and ZZ12 cannot be read as hex.
    if (preparo == QLatin1String("configLixo"))
        config = "\x01lixo sem igual\n[USER\n[USER]\n  pathmdb = " + bom.toUtf8() + "\nPwdMDB=ZZ12\n===\n";
    if (preparo == QLatin1String("configVazio")) {
        // Only a section header, no keys; caminhoConfig is cleared so that %b in the expected
        // message becomes empty.
        config = "[USER]\n";
        caminhoConfig.clear();
    }
    Escreve(dados + QStringLiteral("Config.ini"), config);

    // Window scripts are queued in row order, each used by the next modal window start-up opens.
    for (const QString& j : janelas) {
        if (j == QLatin1String("aceita")) RoteiroJanelas::Enfileira(Aceita);
        if (j == QLatin1String("cancela")) RoteiroJanelas::Enfileira(Cancela);
        if (j == QLatin1String("caminho")) RoteiroJanelas::Enfileira(DigitaCaminho(bom));
    }
    // "-" becomes an empty optional, which answers the prompt as cancelled.
    for (const QString& s : senhas)
        RoteiroDialogos::RespondeTexto(s == QLatin1String("-") ? std::nullopt : std::optional<QString>(s));

    const ResultadoInicio r = inicia(argumentos);
    QCOMPARE(r.fim, fim);
    // Only Encerrar gives exit code 1; Pronto and Terminar give 0.
    QCOMPARE(r.codigoSaida, fim == FimInicio::Encerrar ? 1 : 0);
    QStringList textos;
    for (const MensagemMostrada& m : RoteiroDialogos::Mensagens())
        textos << m.texto;
    // The placeholders are filled only now that the paths of this row are known.
    for (QString& m : mensagens)
        m.replace(QLatin1String("%b"), caminhoConfig).replace(QLatin1String("%s"), CaminhoBancoSistema(bom));
    QCOMPARE(textos, mensagens);
    QCOMPARE(RoteiroJanelas::Mostradas(), mostradas);
    // One prompt is recorded per scripted answer, and the first is recorded as "Senha do Banco de
    // Dados".
    QCOMPARE(RoteiroDialogos::Perguntas().size(), senhas.size());
    if (!senhas.isEmpty())
        QCOMPARE(RoteiroDialogos::Perguntas().first(), QStringLiteral("Senha do Banco de Dados"));
    // No queued window script may remain, so a row cannot pass by showing fewer windows than it
    // scripted.
    QCOMPARE(RoteiroJanelas::Pendentes(), 0);

    // Unless start-up ended with Encerrar, the good path is in use with both connections open and
    // user 1 logged in, and Config.ini holds the working password, even in rows that began with a
    // wrong or unreadable one.
    if (fim != FimInicio::Encerrar) {
        QCOMPARE(Estado().CaminhoBanco, bom);
        QVERIFY(QSqlDatabase::database(cnxBiblia, false).isOpen());
        QVERIFY(QSqlDatabase::database(cnxSys, false).isOpen());
        QCOMPARE(Estado().UsuarioAtual, 1);
        QCOMPARE(CriptografaTexto(ValorConfig(ChavePwdMDB), chave, false), kSenha);
    }
}

void TestInicio::senhaErradaGuardadaDeNovo()
{
    // The database's real password is another one; the accepted password is stored scrambled,
    // and storing the same password twice gives two different texts.
    const QString banco = m_pasta->caminho() + QStringLiteral("Dados/BibliaTessar.db");
    // The database is made with "nova senha" while Config.ini keeps kSenha, so start-up must
    // prompt.
    QCOMPARE(CriaBancos(banco, {{1, QStringLiteral("USUARIO"), QString()}}, QStringLiteral("nova senha")),
             QString());
    RoteiroDialogos::RespondeTexto(QStringLiteral("nova senha"));
    RoteiroJanelas::Enfileira(Aceita);
    QCOMPARE(inicia().fim, FimInicio::Pronto);
    // The accepted password replaced kSenha both in Config.ini and in Estado.
    const QString primeira = ValorConfig(ChavePwdMDB);
    QCOMPARE(CriptografaTexto(primeira, Parametros().chaveConfig, false), QStringLiteral("nova senha"));
    QCOMPARE(Estado().SenhaBanco, QStringLiteral("nova senha"));

    // Storing the same password again gives different text on disk, which still reads back as the
    // same password.
    QVERIFY(GravaConfigCriptografado(ChavePwdMDB, QStringLiteral("nova senha")).ok());
    QVERIFY(ValorConfig(ChavePwdMDB) != primeira);
    QCOMPARE(LeConfigCriptografado(ChavePwdMDB), QStringLiteral("nova senha"));
}

void TestInicio::bancoOcupado_data()
{
    QTest::addColumn<QString>("banco"); // which file another program holds: "biblia" or "sistema"
    QTest::addColumn<bool>("tentaDeNovo");
    // Each row chooses which file another connection holds and whether the user retries.
    QTest::newRow("biblia, tenta de novo") << "biblia" << true;
    QTest::newRow("biblia, fecha") << "biblia" << false;
    QTest::newRow("sistema, tenta de novo") << "sistema" << true;
}

// Another program holds the database: start-up says so in Portuguese and offers "Tentar
// novamente"; once the other lets go, the retry goes on. "Fechar" ends without another word.
void TestInicio::bancoOcupado()
{
    QFETCH(QString, banco);
    QFETCH(bool, tentaDeNovo);
    const QString bom = m_pasta->caminho() + QStringLiteral("Dados/BibliaTessar.db");
    QCOMPARE(CriaBancos(bom, {{1, QStringLiteral("USUARIO"), QString()}}), QString());
    const QString trava = QStringLiteral("outroPrograma");
    // Shortens the wait on a busy database to 50 so a locked file fails quickly; the guard puts
    // back 5000 and closes the holding connection even when a check fails.
    DefineEsperaBancoOcupado(50);
    const auto limpa = qScopeGuard([&] {
        FechaBanco(trava);
        DefineEsperaBancoOcupado(5000);
    });
    // The holding connection locks either the Bible file or the system file beside it.
    const QString arquivo = banco == QLatin1String("biblia") ? bom : CaminhoBancoSistema(bom);
    QVERIFY(AbreBanco(trava, arquivo, kSenha).ok());
    // An exclusive transaction with a write keeps the file locked, so start-up's own connection is
    // refused with "database is locked".
    QVERIFY(ExecutaSQL(QStringLiteral("begin exclusive"), {}, trava).ok());
    QVERIFY(ExecutaSQL(QStringLiteral("create table outro (x)"), {}, trava).ok());
    if (tentaDeNovo) {
        // The message answer first rolls back the holder's transaction and then returns mrSim, so
        // the retry that follows finds the file free; answering mrNao ends start-up.
        RoteiroDialogos::RespondeMensagem([&] {
            (void)ExecutaSQL(QStringLiteral("rollback"), {}, trava);
            return int(mrSim);
        });
        RoteiroJanelas::Enfileira(Aceita);
    } else {
        RoteiroDialogos::RespondeMensagem(mrNao);
    }

    const ResultadoInicio r = inicia();
    QCOMPARE(r.fim, tentaDeNovo ? FimInicio::Pronto : FimInicio::Encerrar);
    // One message in every row: after the release the retry succeeds without a second warning.
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 1);
    const MensagemMostrada m = RoteiroDialogos::Mensagens().at(0);
    // The text is the shared phrase for a busy database followed by the driver's message.
    QCOMPARE(m.texto, FraseCondicao(CondicaoBanco::Ocupado) +
                          QStringLiteral(" Mensagem do banco de dados: database is locked"));
    QVERIFY(m.texto.startsWith(QStringLiteral("O banco de dados está sendo usado por outro programa")));
    QCOMPARE(m.titulo, QStringLiteral("Atenção !"));
    QCOMPARE(m.flags, mbSimNao | mbExclamacao);
    // The two buttons carry their own captions instead of the default ones.
    QCOMPARE(m.legendas, QStringList({QStringLiteral("&Tentar novamente"), QStringLiteral("&Fechar")}));
    if (tentaDeNovo) {
        QVERIFY(QSqlDatabase::database(cnxBiblia, false).isOpen());
        QVERIFY(QSqlDatabase::database(cnxSys, false).isOpen());
    }
}

void TestInicio::bancoDanificado_data()
{
    QTest::addColumn<bool>("escolheOutro");
    QTest::newRow("escolhe outro arquivo") << true;
    QTest::newRow("fecha") << false;
}

// A damaged Bible database is found before anything writes to it; the user may choose another
// file (or close and restore a backup).
void TestInicio::bancoDanificado()
{
    QFETCH(bool, escolheOutro);
    const QString bom = m_pasta->caminho() + QStringLiteral("Dados/BibliaTessar.db");
    const QString outro = m_pasta->caminho() + QStringLiteral("copia/BibliaTessar.db");
    QCOMPARE(CriaBancos(bom, {{1, QStringLiteral("USUARIO"), QString()}}), QString());
    QCOMPARE(CriaBancos(outro, {{1, QStringLiteral("USUARIO"), QString()}}), QString());
    // DanificaBanco breaks the Bible file; its bytes are saved to prove start-up writes nothing to
    // it.
    QCOMPARE(DanificaBanco(bom), QString());
    const QByteArray antes = Ler(bom);
    // mrSim chooses another file, so the path window is scripted with the good copy and then the
    // login; mrNao needs no window script.
    RoteiroDialogos::RespondeMensagem(escolheOutro ? mrSim : mrNao);
    if (escolheOutro) {
        RoteiroJanelas::Enfileira(DigitaCaminho(outro));
        RoteiroJanelas::Enfileira(Aceita);
    }

    const ResultadoInicio r = inicia();
    QCOMPARE(r.fim, escolheOutro ? FimInicio::Pronto : FimInicio::Encerrar);
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 1);
    const MensagemMostrada m = RoteiroDialogos::Mensagens().at(0);
    // Only the start of the text is compared, since the driver's message follows it.
    QVERIFY2(m.texto.startsWith(
                 QStringLiteral("O banco de dados <b>") + bom + QStringLiteral("</b> não pode ser usado. ") +
                 FraseCondicao(CondicaoBanco::Danificado) + QStringLiteral(" Mensagem do banco de dados: ")),
             qPrintable(m.texto));
    QCOMPARE(m.flags, mbSimNao | mbErro);
    QCOMPARE(m.legendas, QStringList({QStringLiteral("&Escolher outro arquivo"), QStringLiteral("&Fechar")}));
    // The damaged file stays byte for byte the same in both rows.
    QCOMPARE(Ler(bom), antes);
    // Choosing another file stores its path; closing leaves Config.ini pointing at the damaged
    // file.
    if (escolheOutro) {
        QCOMPARE(Estado().CaminhoBanco, outro);
        QCOMPARE(ValorConfig(ChavePathMDB), outro);
    } else {
        QCOMPARE(ValorConfig(ChavePathMDB), bom);
    }
}

void TestInicio::configIlegivel_data()
{
    QTest::addColumn<QByteArray>("conteudo");
    QTest::addColumn<int>("resposta");
    QTest::addColumn<QString>("motivo"); // "%c" stands for the path of Config.ini
    const QString texto = QStringLiteral("O arquivo '%c' não é um arquivo de texto.");
    // Eight bytes with embedded zeros; passing the length keeps QByteArray from stopping at the
    // first zero byte.
    QTest::newRow("lixo, comeca de novo") << QByteArray("\0\x01\x02lixo\0", 8) << int(mrSim) << texto;
    QTest::newRow("lixo, nao aceita") << QByteArray("\0\x01\x02lixo\0", 8) << int(mrNao) << texto;
    // "[USER]\n" is seven bytes, so with LimiteTamanhoIni filler bytes the file is seven bytes
    // longer than that limit.
    QTest::newRow("grande demais, comeca de novo")
        << QByteArray("[USER]\n") + QByteArray(LimiteTamanhoIni, ';') << int(mrSim)
        << QStringLiteral("O arquivo '%c' é grande demais.");
}

// An unreadable Config.ini is named with its reason; on "Sim" it is kept beside under another
// name and a new one is written; otherwise start-up ends and the file stays untouched.
void TestInicio::configIlegivel()
{
    QFETCH(QByteArray, conteudo);
    QFETCH(int, resposta);
    QFETCH(QString, motivo);
    const QString dados = m_pasta->caminho();
    QCOMPARE(CriaBancos(dados + QStringLiteral("Dados/BibliaTessar.db"),
                        {{1, QStringLiteral("USUARIO"), QString()}}),
             QString());
    // A Config.ini.ilegivel file already exists, so the unreadable file must be kept under the
    // next name, Config.ini.ilegivel.2, and the older file must stay as it is.
    const QString config = dados + QStringLiteral("Config.ini");
    Escreve(config, conteudo);
    Escreve(config + QStringLiteral(".ilegivel"), "outro guardado antes");
    RoteiroDialogos::RespondeMensagem(resposta);
    // Only a Sim answer goes on to the login, so only then is a window script queued.
    if (resposta == mrSim) RoteiroJanelas::Enfileira(Aceita);

    const ResultadoInicio r = inicia();
    const QString guardado = config + QStringLiteral(".ilegivel.2");
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 1);
    const MensagemMostrada m = RoteiroDialogos::Mensagens().at(0);
    // The message names the file, the reason with %c filled in, and the name the current file will
    // be kept under.
    QCOMPARE(m.texto,
             QStringLiteral("Não foi possível ler o arquivo de configuração <b>") + config +
                 QStringLiteral("</b>. Motivo: <b>") + QString(motivo).replace(QLatin1String("%c"), config) +
                 QStringLiteral("</b> Deseja começar com um arquivo de configuração novo? O arquivo atual "
                                "será guardado como <b>") +
                 guardado + QStringLiteral("</b>."));
    QCOMPARE(m.flags, mbSimNao | mbErro);
    QCOMPARE(Ler(config + QStringLiteral(".ilegivel")), QByteArray("outro guardado antes"));
    // Declining ends start-up and leaves both Config.ini and the name it would have been kept
    // under as they were.
    if (resposta != mrSim) {
        QCOMPARE(r.fim, FimInicio::Encerrar);
        QCOMPARE(Ler(config), conteudo);
        QVERIFY(!QFileInfo::exists(guardado));
        return;
    }
    // Accepting moves the unreadable content to the .2 name and writes a new Config.ini with the
    // default path and kSenha, which open the databases.
    QCOMPARE(r.fim, FimInicio::Pronto);
    QCOMPARE(Ler(guardado), conteudo);
    QCOMPARE(ValorConfig(ChavePathMDB), dados + QStringLiteral("Dados/BibliaTessar.db"));
    QCOMPARE(Estado().SenhaBanco, kSenha);
}

// Config.ini cannot be rewritten (the disk is full for a file of its size): the password the user
// typed still opens the database, and the user is told it was not kept.
void TestInicio::configNaoGravada_data()
{
    QTest::addColumn<bool>("janelaCaminho");
    QTest::newRow("senha no inicio") << false;
    QTest::newRow("senha na janela do caminho") << true;
}

void TestInicio::configNaoGravada()
{
    QFETCH(bool, janelaCaminho);
    const QString dados = m_pasta->caminho();
    const QString bom = dados + QStringLiteral("Dados/BibliaTessar.db");
    QCOMPARE(CriaBancos(bom, {{1, QStringLiteral("USUARIO"), QString()}}, QStringLiteral("nova senha")),
             QString());
    // The database password differs from the stored kSenha, so start-up prompts and then tries to
    // rewrite Config.ini with the new password.
    QByteArray config = TextoConfigPadrao(dados, Parametros().chaveConfig, kSenha);
    // Large enough to hit the limit below, which the small databases never reach.
    config += QByteArray(800 * 1024, ';') + '\n';
    Escreve(dados + QStringLiteral("Config.ini"), config);
    // With /BD the path window is scripted before the login, and the password is typed for the
    // path just entered.
    const QStringList argumentos = janelaCaminho ? QStringList{QStringLiteral("/BD")} : QStringList();
    if (janelaCaminho) RoteiroJanelas::Enfileira(DigitaCaminho(bom));
    RoteiroDialogos::RespondeTexto(QStringLiteral("nova senha"));
    RoteiroJanelas::Enfileira(Aceita);

    ResultadoInicio r;
    {
        // While this object exists, a file the size of this Config.ini cannot be written: 800 *
        // 1024 filler bytes are above the 600 * 1024 given here. The inner scope ends it before
        // the checks.
        DiscoCheio cheio(600 * 1024);
        QVERIFY(cheio.ativo());
        r = inicia(argumentos);
    }
    QStringList textos;
    for (const MensagemMostrada& m : RoteiroDialogos::Mensagens())
        textos << m.texto;
    // At least the invalid-password and write-failure messages; the path-window row may show more,
    // so only the other row checks for exactly two.
    QVERIFY2(textos.size() >= 2, qPrintable(textos.join(QLatin1Char('\n'))));
    QCOMPARE(textos.at(0), QStringLiteral("A <b>senha</b> informada para o banco de dados é inválida !"));
    QVERIFY2(textos.at(1).startsWith(QStringLiteral("Não foi possível gravar o arquivo '") + dados +
                                     QStringLiteral("Config.ini': ")),
             qPrintable(textos.at(1)));
    if (janelaCaminho) {
        // The path window cannot keep the path either: it says so and stays open.
        QCOMPARE(r.fim, FimInicio::Encerrar);
    } else {
        QCOMPARE(textos.size(), 2);
        QCOMPARE(r.fim, FimInicio::Pronto);
        // The typed password is used for this run although it could not be kept.
        QCOMPARE(Estado().SenhaBanco, QStringLiteral("nova senha"));
    }
    // Config.ini on disk is unchanged in both rows.
    QCOMPARE(Ler(dados + QStringLiteral("Config.ini")), config);
}

void TestInicio::pedirSenha_data()
{
    QTest::addColumn<QStringList>("argumentos");
    QTest::addColumn<int>("pedirSenhaGuardado"); // -1: no configLocal row
    QTest::addColumn<QString>("login");          // typed in the login window; "-" cancels
    QTest::addColumn<FimInicio>("fim");
    QTest::addColumn<int>("usuario");
    QTest::addColumn<bool>("splash");

    // Only MARIA, code 7, has a password; login rows type it. The other rows keep the splash and
    // get the lowest code, 2, JOSE, though ANA (9) and MARIA (7) were inserted around him.
    QTest::newRow("login pedido") << QStringList() << 1 << "MARIA" << FimInicio::Pronto << 7 << false;
    QTest::newRow("login cancelado") << QStringList() << 1 << "-" << FimInicio::Encerrar << 0 << false;
    // /NOPWD in any case turns the login off even when the stored pedirSenha is 1, and the row
    // afterwards expects 0 to be stored.
    QTest::newRow("/NOPWD desliga o login")
        << QStringList{"/nopwd"} << 1 << "" << FimInicio::Pronto << 2 << true;
    // With no configLocal row, /NOPWD still logs in the lowest code; the row start-up creates then
    // holds pedirSenha 0.
    QTest::newRow("/NOPWD sem linha") << QStringList{"/NOPWD"} << -1 << "" << FimInicio::Pronto << 2 << true;
    QTest::newRow("sem login, menor codigo") << QStringList() << 0 << "" << FimInicio::Pronto << 2 << true;
}

void TestInicio::pedirSenha()
{
    QFETCH(QStringList, argumentos);
    QFETCH(int, pedirSenhaGuardado);
    QFETCH(QString, login);
    QFETCH(FimInicio, fim);
    QFETCH(int, usuario);
    QFETCH(bool, splash);

    const QString banco = m_pasta->caminho() + QStringLiteral("Dados/BibliaTessar.db");
    QCOMPARE(CriaBancos(banco, {{7, QStringLiteral("MARIA"), GeraHashSenha(QStringLiteral("Fé"))},
                                {2, QStringLiteral("JOSE"), QString()},
                                {9, QStringLiteral("ANA"), QString()}}),
             QString());
    // Stores a configLocal row for this computer with the given pedirSenha; the -1 row leaves the
    // table empty so start-up creates the row itself.
    if (pedirSenhaGuardado >= 0) {
        QVERIFY(AbreBanco(QStringLiteral("fixture"), banco, kSenha).ok());
        QVERIFY(ExecutaSQL(QStringLiteral("insert into configLocal (computador, pedirSenha) values (?, ?)"),
                           {PegaIdComputador(), pedirSenhaGuardado}, QStringLiteral("fixture")));
        FechaBanco(QStringLiteral("fixture"));
    }
    bool foiSplash = false;
    // The single window script: in splash mode it only accepts; otherwise it types the login and
    // the password "Fé" and lets Confirma decide, returning the dialog's own result.
    RoteiroJanelas::Enfileira([&](QDialog& janela) {
        auto* l = qobject_cast<TfrmLogin*>(&janela);
        if (!l) return int(QDialog::Rejected);
        foiSplash = l->splash();
        if (foiSplash) return int(QDialog::Accepted);
        // "-" cancels the login without typing anything.
        if (login == QLatin1String("-")) return int(QDialog::Rejected);
        l->edtUsuario()->setText(login);
        l->edtSenha()->setText(QStringLiteral("Fé"));
        l->Confirma();
        return l->result();
    });
    const ResultadoInicio r = inicia(argumentos);
    QCOMPARE(r.fim, fim);
    QCOMPARE(foiSplash, splash);
    // A cancelled login expects 0 here, the value left by the reset in init.
    QCOMPARE(Estado().UsuarioAtual, usuario);
    // After success, pedirSenha is stored as 0 when the splash ran and 1 when the login was asked,
    // and the logged-in user has exactly one configPessoal row.
    if (fim == FimInicio::Pronto) {
        QCOMPARE(PegaInteiroSQL(QStringLiteral("select pedirSenha from configLocal where computador = ?"),
                                {PegaIdComputador()})
                     .valorOu({}),
                 splash ? 0 : 1);
        QCOMPARE(
            PegaInteiroSQL(QStringLiteral("select count(*) from configPessoal where usuario = ?"), {usuario})
                .valorOu({}),
            1);
        // The label names the logged-in user, whose login LoginDoUsuario looks up by code.
        BT_CONTROLE(etiqueta, QLabel, m_principal, QStringLiteral("lbUsuario"));
        QCOMPARE(etiqueta->text(), QStringLiteral("  ") + LoginDoUsuario(usuario));
    }
}

void TestInicio::argumentos_data()
{
    QTest::addColumn<QStringList>("argumentos");
    QTest::addColumn<bool>("igmute");
    QTest::addColumn<int>("bd");
    QTest::addColumn<int>("nopwd");
    // Each row gives whether /igmute counts and how many times /BD and /NOPWD appear.
    QTest::newRow("nada") << QStringList() << false << 0 << 0;
    // /igmute counts only as the first argument and only in lowercase, as the two rows after this
    // one show.
    QTest::newRow("igmute primeiro") << QStringList{"/igmute", "/bd"} << true << 1 << 0;
    QTest::newRow("igmute em maiusculas") << QStringList{"/IGMUTE"} << false << 0 << 0;
    QTest::newRow("igmute depois") << QStringList{"/BD", "/igmute"} << false << 1 << 0;
    // /BD and /NOPWD are counted once per occurrence in any mix of case: /Bd and /bD make 2.
    QTest::newRow("caixas misturadas") << QStringList{"/Bd", "/NoPwd", "/bD"} << false << 2 << 1;
    // A match needs the whole argument, so "/BDX", "NOPWD" without the slash and " /BD" with a
    // leading space count zero.
    QTest::newRow("parecidos nao contam") << QStringList{"/BDX", "NOPWD", " /BD"} << false << 0 << 0;
}

void TestInicio::argumentos()
{
    QFETCH(QStringList, argumentos);
    QFETCH(bool, igmute);
    QFETCH(int, bd);
    QFETCH(int, nopwd);
    // These helpers are checked on plain lists, without running start-up.
    QCOMPARE(PrimeiroArgumentoIgmute(argumentos), igmute);
    QCOMPARE(ContaArgumento(argumentos, QStringLiteral("/BD")), bd);
    QCOMPARE(ContaArgumento(argumentos, QStringLiteral("/NOPWD")), nopwd);
}

void TestInicio::segundaCopiaNaoAbreNada()
{
    const QString banco = m_pasta->caminho() + QStringLiteral("Dados/BibliaTessar.db");
    QCOMPARE(CriaBancos(banco, {{1, QStringLiteral("USUARIO"), QString()}}), QString());
    // This test holds the single-instance lock, acting as the copy already running.
    InstanciaUnica primeira;
    QVERIFY(primeira.toma());
    // Records each request from another copy asking the running one to show itself.
    QSignalSpy pedidos(&primeira, &InstanciaUnica::pedidoParaMostrar);

    OpcoesInicio opcoes;
    // encerraProcesso false keeps RodaPrograma from ending the test process, so its return code
    // can be checked.
    opcoes.encerraProcesso = false;
    opcoes.argumentos = {QStringLiteral("/BD")};
    // The second copy returns 0 and opens nothing: no connections, no Config.ini, no windows and
    // no messages.
    QCOMPARE(RodaPrograma(opcoes), 0);
    QVERIFY(!QSqlDatabase::contains(cnxBiblia));
    QVERIFY(!QSqlDatabase::contains(cnxSys));
    QVERIFY(!QFileInfo::exists(m_pasta->caminho() + QStringLiteral("Config.ini")));
    QVERIFY(RoteiroJanelas::Mostradas().isEmpty());
    QVERIFY(RoteiroDialogos::Mensagens().isEmpty());
    // The request arrives asynchronously, so the spy waits up to 3000 ms and then expects exactly
    // one.
    QVERIFY(pedidos.wait(3000));
    QCOMPARE(pedidos.size(), 1);

    // Another data folder is another installation: its copy is not the running one.
    PastaDadosTeste outra;
    // Built while another data folder is in effect: its name differs from the first and it takes
    // its own lock while the first still holds one.
    InstanciaUnica outraCopia;
    QVERIFY(outraCopia.nome() != primeira.nome());
    QVERIFY(outraCopia.toma());
}

void TestInicio::travaSobreviveAoKill()
{
    // A copy killed with SIGKILL leaves its lock file and socket behind; the next start runs.
    const QString nome =
        QStringLiteral("BibliaTessarTeste-") + QString::number(QCoreApplication::applicationPid());
    // The child is this same executable; BT_TESTE_TRAVA sends it into the helper branch of main.
    QProcess filho;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("BT_TESTE_TRAVA"), nome);
    filho.setProcessEnvironment(ambiente);
    filho.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(filho.waitForStarted());
    // Waits up to 10 s for the child's "pronto" line, so the lock is held before the checks below.
    QVERIFY(filho.waitForReadyRead(10000));
    QCOMPARE(filho.readAll().trimmed(), QByteArray("pronto"));

    {
        // While the child lives, another instance cannot take the lock but can reach the child to
        // ask it to show; the scope destroys it before the kill.
        InstanciaUnica segunda(nome);
        QVERIFY(!segunda.toma());
        QVERIFY(segunda.pedeParaMostrar());
    }
    // SIGKILL gives the child no chance to remove its lock file or socket.
    filho.kill();
    QVERIFY(filho.waitForFinished());
    // A new instance still takes the lock the killed child left, and a third one is refused, so
    // the taken lock holds again.
    InstanciaUnica depois(nome);
    QVERIFY(depois.toma());
    InstanciaUnica terceira(nome);
    QVERIFY(!terceira.toma());
}

void TestInicio::travaEmPastaPrivada_data()
{
    QTest::addColumn<QString>("runtime"); // how XDG_RUNTIME_DIR is prepared
    QTest::addColumn<bool>("dadosAbertos");
    QTest::addColumn<QString>("esperada"); // "runtime", "dados" or "" (no guard)
    // Only a private runtime folder is used; every other runtime case falls back to the data
    // folder, and when the data folder is open to all as well no lock is made.
    QTest::newRow("runtime privado") << "privado" << false << "runtime";
    QTest::newRow("runtime aberto a todos") << "aberto" << false << "dados";
    QTest::newRow("runtime de outra conta") << "outraConta" << false << "dados";
    QTest::newRow("runtime e um arquivo") << "arquivo" << false << "dados";
    QTest::newRow("sem runtime") << "" << false << "dados";
    QTest::newRow("sem runtime, dados abertos") << "" << true << "";
    QTest::newRow("runtime privado, dados abertos") << "privado" << true << "runtime";
}

// The lock and the socket never sit where another account could create them first.
void TestInicio::travaEmPastaPrivada()
{
    QFETCH(QString, runtime);
    QFETCH(bool, dadosAbertos);
    QFETCH(QString, esperada);
    // Saves whether and how XDG_RUNTIME_DIR was set, so the guard can restore the value or unset
    // it if it was absent.
    const QByteArray anterior = qgetenv("XDG_RUNTIME_DIR");
    const bool tinha = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    const auto restaura = qScopeGuard([&] {
        if (tinha)
            qputenv("XDG_RUNTIME_DIR", anterior);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    });
    const QString pastaRuntime = m_pasta->caminho() + QStringLiteral("runtime");
    // Every row starts with no runtime variable; rows that name a runtime case then set it.
    qunsetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        qputenv("XDG_RUNTIME_DIR", pastaRuntime.toUtf8());
        // For the arquivo row the runtime path is a plain file, not a folder.
        if (runtime == QLatin1String("arquivo")) {
            Escreve(pastaRuntime, "x");
        } else {
            // A folder with owner-only rights, as a private runtime folder has.
            QVERIFY(QDir().mkdir(pastaRuntime));
            QVERIFY(QFile::setPermissions(pastaRuntime, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                            QFileDevice::ExeOwner));
        }
        // fromInt(0x7777) sets every read, write and execute flag of Qt's permission set for
        // owner, user, group and others, opening the folder to all.
        if (runtime == QLatin1String("aberto"))
            QVERIFY(QFile::setPermissions(pastaRuntime, QFileDevice::Permissions::fromInt(0x7777)));
        // Gives the folder to user and group 65534; chown fails unless the test runs as root, and
        // the row is then skipped.
        if (runtime == QLatin1String("outraConta") &&
            ::chown(QFile::encodeName(pastaRuntime).constData(), 65534, 65534) != 0)
            QSKIP("Only root can give a folder to another account.");
    }
    // The data folder lies in the test's private temporary folder.
    const QString dados = m_pasta->caminho() + QStringLiteral("dados/");
    qputenv("BIBLIATESSAR_DADOS", dados.toUtf8());
    // For dadosAbertos the data folder is created first and opened to all, so it cannot hold the
    // lock either.
    if (dadosAbertos) {
        QVERIFY(QDir().mkdir(dados));
        QVERIFY(QFile::setPermissions(dados, QFileDevice::Permissions::fromInt(0x7777)));
    }

    const QString nome =
        QStringLiteral("BibliaTessarTeste-") + QString::number(QCoreApplication::applicationPid());
    // Instances are made directly with a test name instead of through start-up.
    InstanciaUnica primeira(nome);
    QVERIFY(primeira.toma());
    InstanciaUnica segunda(nome);
    // The shared temporary folder never gets the lock file, whatever the row.
    QVERIFY(!QFileInfo::exists(QDir::tempPath() + QLatin1Char('/') + nome + QStringLiteral(".lock")));
    // No place is good enough: caminho() is empty and a second instance also succeeds, because
    // nothing is locked.
    if (esperada.isEmpty()) {
        QCOMPARE(primeira.caminho(), QString());
        QVERIFY(segunda.toma());
        return;
    }
    // The runtime path gets a '/' here, while the data folder path already ends in one.
    const QString pasta = esperada == QLatin1String("runtime") ? pastaRuntime + QLatin1Char('/') : dados;
    QCOMPARE(primeira.caminho(), pasta + nome);
    QVERIFY(QFileInfo(pasta + nome + QStringLiteral(".lock")).isFile());
    QVERIFY(QFileInfo::exists(pasta + nome)); // the socket
    // Masking with 0x00FF keeps the group and other flags; zero means only the owner has any right
    // to the folder holding the lock.
    QCOMPARE(int(QFile::permissions(pasta) & 0x00FF), 0);
    // The second instance is refused, but its show request reaches the first within 3000 ms.
    QVERIFY(!segunda.toma());
    QSignalSpy pedidos(&primeira, &InstanciaUnica::pedidoParaMostrar);
    QVERIFY(segunda.pedeParaMostrar());
    QVERIFY(pedidos.wait(3000));
}

void TestInicio::pastaSemEscrita_data()
{
    QTest::addColumn<QString>("pasta"); // "arquivo": under a plain file; "fechada": mode 0555
    QTest::newRow("caminho passa por um arquivo") << "arquivo";
    // The /proc/ row uses the folder itself as the data folder, since only the arquivo and fechada
    // rows build a path below the test folder.
    QTest::newRow("pasta do sistema só de leitura") << "/proc/";
    QTest::newRow("pasta sem permissão de escrita") << "fechada";
}

// A data folder the program cannot write is named in a message, and the program ends with an
// error code (it used to end silently with 0, as if another copy were running).
void TestInicio::pastaSemEscrita()
{
    QFETCH(QString, pasta);
    QString dados = pasta;
    // A plain file named arquivo sits where a folder would be needed, so the data path below it
    // cannot be created.
    if (pasta == QLatin1String("arquivo")) {
        Escreve(m_pasta->caminho() + QStringLiteral("arquivo"), "x");
        dados = m_pasta->caminho() + QStringLiteral("arquivo/dados/");
    } else if (pasta == QLatin1String("fechada")) {
        // The administrator ignores the missing write bit, so this row is skipped when run as
        // root.
        if (::geteuid() == 0) QSKIP("The administrator writes in any folder.");
        dados = m_pasta->caminho() + QStringLiteral("fechada/");
        QVERIFY(QDir().mkdir(dados));
        // Read and execute only, with no write bit, for the owner and the current user.
        QVERIFY(QFile::setPermissions(dados, QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                                 QFileDevice::ReadUser | QFileDevice::ExeUser));
    }
    // The guard puts back the saved value when the test ends.
    const QByteArray anterior = qgetenv("BIBLIATESSAR_DADOS");
    const auto restaura = qScopeGuard([&] { qputenv("BIBLIATESSAR_DADOS", anterior); });
    qputenv("BIBLIATESSAR_DADOS", dados.toUtf8());

    OpcoesInicio opcoes;
    opcoes.encerraProcesso = false;
    // Start-up returns 1 after a single message titled "Erro", with no window and no Bible
    // connection.
    QCOMPARE(RodaPrograma(opcoes), 1);
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 1);
    const MensagemMostrada& m = RoteiroDialogos::Mensagens().first();
    QVERIFY2(m.texto.startsWith(QStringLiteral("Não é possível gravar na pasta")), qPrintable(m.texto));
    // cleanPath drops the trailing '/', so the message is matched on the folder path without it.
    QVERIFY2(m.texto.contains(QDir::cleanPath(dados)), qPrintable(m.texto));
    QCOMPARE(m.titulo, QStringLiteral("Erro"));
    QVERIFY(RoteiroJanelas::Mostradas().isEmpty());
    QVERIFY(!QSqlDatabase::contains(cnxBiblia));
}

// A restore confirmed before the restart is completed by the next start, before the databases
// open: the program comes up on the restored data.
void TestInicio::restauracaoConcluidaAoIniciar()
{
    const QString banco = m_pasta->caminho() + QStringLiteral("Dados/BibliaTessar.db");
    QCOMPARE(CriaBancos(banco, {{1, QStringLiteral("USUARIO"), QString()}}), QString());
    // A second database whose only user is RESTAURADO is the backup source, so restored data can
    // be told apart from the original.
    const QString outra = m_pasta->caminho() + QStringLiteral("outra/BibliaTessar.db");
    QCOMPARE(CriaBancos(outra, {{1, QStringLiteral("RESTAURADO"), QString()}}), QString());
    OpcoesBackup o;
    o.caminhoBanco = outra;
    o.pastaDestino = m_pasta->caminho() + QStringLiteral("backups");
    // Backs up that database, checks and extracts the archive into a temporary folder, then
    // prepares it to replace the main database; a restore is then pending for that path.
    const Resultado<BackupFeito> feito = FazBackup(o);
    QVERIFY2(feito, qPrintable(feito.erro()));
    QTemporaryDir extracao;
    const Resultado<ConteudoBackup> c = VerificaBackup(feito->arquivo, extracao.path(), true);
    QVERIFY2(c, qPrintable(c.erro()));
    QVERIFY(PreparaRestauracao(*c, banco, m_pasta->caminho() + QStringLiteral("Imagens/")));
    QVERIFY(RestauracaoPendente(banco));

    RoteiroJanelas::Enfileira(Aceita);
    // Start-up completes the pending restore before opening, so the open database's only login is
    // RESTAURADO and nothing remains pending.
    QCOMPARE(inicia().fim, FimInicio::Pronto);
    QVERIFY(!RestauracaoPendente(banco));
    QCOMPARE(PegaCampoSQL(QStringLiteral("select login from usuarios"), QStringLiteral("login")).valorOu({}),
             QStringLiteral("RESTAURADO"));
}

void TestInicio::janelaCaminho()
{
    // The path window alone: OK only with text, browse fills the box, a failing test keeps it open.
    const QString dados = m_pasta->caminho();
    // Sets by hand the config path and key that start-up would set, because the window runs here
    // without start-up.
    Estado().ArquivoConfig = dados + QStringLiteral("Config.ini");
    Estado().ChaveConfig = Parametros().chaveConfig;
    // Config.ini stores the password "outra", which does not open a database made with kSenha, so
    // confirming the good path leads to the prompt.
    QVERIFY(
        CriaConfigPadrao(Estado().ArquivoConfig, dados, Estado().ChaveConfig, QStringLiteral("outra")).ok());
    const QString banco = dados + QStringLiteral("b/Biblia.db");
    // Empty user list: only the databases are created.
    QCOMPARE(CriaBancos(banco, {}), QString());

    TfrmPathMDB janela;
    QCOMPARE(janela.windowTitle(), QStringLiteral("Bíblia Tessar 3.0"));
    // The box opens with the default path under the data folder, and OK follows the box: enabled
    // with text, disabled once it is empty.
    QCOMPARE(janela.edtPath()->text(), dados + QStringLiteral("Dados/BibliaTessar.db"));
    QVERIFY(janela.btnOK()->isEnabled());
    janela.edtPath()->clear();
    QVERIFY(!janela.btnOK()->isEnabled());

    // The browse button is fetched as a plain QWidget and clicked by method name.
    BT_CONTROLE(localizar, QWidget, janela, QStringLiteral("btnLocalizar"));
    // An empty file answer leaves the box empty; a path answer fills it.
    RoteiroDialogos::RespondeArquivo(QString());
    QMetaObject::invokeMethod(localizar, "click");
    QVERIFY(janela.edtPath()->text().isEmpty());
    RoteiroDialogos::RespondeArquivo(dados + QStringLiteral("nada.db"));
    QMetaObject::invokeMethod(localizar, "click");
    QCOMPARE(janela.edtPath()->text(), dados + QStringLiteral("nada.db"));

    // Missing file: the error, the window stays.
    QTest::keyClick(janela.edtPath(), Qt::Key_Return);
    // Return in the box submits as OK does; the missing file gives the connection error titled
    // "Erro !", and the window stays with result Rejected.
    QCOMPARE(janela.result(), int(QDialog::Rejected));
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 1);
    QCOMPARE(RoteiroDialogos::Mensagens().at(0).texto,
             QStringLiteral("Não foi possível conectar ao banco de dados informado. Motivo: <b>") +
                 TextoArquivoNaoEncontrado(dados + QStringLiteral("nada.db")) + QStringLiteral("</b>"));
    QCOMPARE(RoteiroDialogos::Mensagens().at(0).titulo, QStringLiteral("Erro !"));

    // Right file, wrong stored password: the prompt; cancelled keeps the window, then confirmed.
    janela.edtPath()->setText(banco);
    // Clears the record so the next messages are counted from zero.
    RoteiroDialogos::Limpa();
    // A cancelled password prompt keeps the window open. The next OK answers "errada" and then
    // kSenha and is accepted; three messages are recorded across both clicks, the last titled
    // "Erro".
    RoteiroDialogos::RespondeTexto(std::nullopt);
    janela.btnOK()->click();
    QCOMPARE(janela.result(), int(QDialog::Rejected));
    RoteiroDialogos::RespondeTexto(QStringLiteral("errada"));
    RoteiroDialogos::RespondeTexto(kSenha);
    janela.btnOK()->click();
    QCOMPARE(janela.result(), int(QDialog::Accepted));
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 3);
    QCOMPARE(RoteiroDialogos::Mensagens().at(2).titulo, QStringLiteral("Erro"));
    // On accept the path and the working password are stored, yet the window leaves no Bible
    // connection open.
    QCOMPARE(ValorConfig(ChavePathMDB), banco);
    QCOMPARE(LeConfigCriptografado(ChavePwdMDB), kSenha);
    QVERIFY(!QSqlDatabase::contains(cnxBiblia));
}

void TestInicio::carregadores()
{
    const QString banco = m_pasta->caminho() + QStringLiteral("Dados/BibliaTessar.db");
    QCOMPARE(CriaBancos(banco, {{1, QStringLiteral("USUARIO"), QString()}}), QString());
    // Opens the Bible connection directly and writes mail and proxy values, including a password
    // with quote characters, into configGlobal.
    QVERIFY(AbreBanco(cnxBiblia, banco, kSenha).ok());
    QVERIFY(ExecutaSQL(
        QStringLiteral("update configGlobal set mailEmail = ?, mailPorta = 587, mailAutenticacao = 1, "
                       "proxyAtivo = 'true', proxyPorta = 8080, proxyHTTP = ?, proxySenha = ?"),
        {QStringLiteral("a@b.c"), QStringLiteral("proxy.local"), QStringLiteral("s\"'")}));
    // Loading the installation scope copies those columns into Config; booleans come back true for
    // 1 and for the text 'true'.
    QVERIFY(CarregaConfiguracoes(EscopoConfig::Instalacao));
    QCOMPARE(Config().texto(Configuracao::MailEmail), QStringLiteral("a@b.c"));
    QCOMPARE(Config().inteiro(Configuracao::MailPorta), 587);
    QVERIFY(Config().logico(Configuracao::MailAutenticacao) && Config().logico(Configuracao::ProxyAtivo));
    QCOMPARE(Config().inteiro(Configuracao::ProxyPorta), 8080);
    QCOMPARE(Config().texto(Configuracao::ProxyHTTP), QStringLiteral("proxy.local"));
    // Secrets are not settings: the stored proxy password never reaches memory.
    for (const DefinicaoConfig& d : TabelaConfiguracoes())
        for (const char* segredo : {"mailSenha", "proxySenha"})
            QVERIFY2(d.coluna.compare(QLatin1String(segredo), Qt::CaseInsensitive) != 0, segredo);

    // No row for this user: defaults, no error; the windows are told either way.
    QSignalSpy avisos(&Config(), &Configuracoes::carregadas);
    // User 42 has no configPessoal row: loading succeeds, CorLinha1 goes from the 5 set here back
    // to 0, and carregadas is emitted once with the Usuario scope.
    Estado().UsuarioAtual = 42;
    Config().define(Configuracao::CorLinha1, 5);
    QVERIFY(CarregaConfiguracoes(EscopoConfig::Usuario));
    QCOMPARE(Config().inteiro(Configuracao::CorLinha1), 0);
    QCOMPARE(avisos.size(), 1);
    QCOMPARE(avisos.at(0).at(0).value<EscopoConfig>(), EscopoConfig::Usuario);
    // The computer scope without a configLocal row leaves PedirBackup false.
    QVERIFY(CarregaConfiguracoes(EscopoConfig::Computador));
    QVERIFY(!Config().logico(Configuracao::PedirBackup));

    // With the connection closed, loading fails with error text; the Qt warning is declared as
    // expected, and values loaded earlier, such as MailPorta 587, stay in Config.
    FechaBanco(cnxBiblia);
    QTest::ignoreMessage(QtWarningMsg, "QSqlQuery::prepare: database not open");
    const Resultado<> falha = CarregaConfiguracoes(EscopoConfig::Instalacao);
    QVERIFY(!falha.ok() && !falha.erro().isEmpty());
    QCOMPARE(Config().inteiro(Configuracao::MailPorta), 587);
}

void TestInicio::idComputador()
{
    // Two calls must give the same id: host name, a dot, then a number.
    const QString id = PegaIdComputador();
    QCOMPARE(PegaIdComputador(), id);
    // lastIndexOf finds the last dot, so dots inside the host name stay in the left part.
    const qsizetype ponto = id.lastIndexOf(QLatin1Char('.'));
    // The name part is between 1 and 50 characters long.
    QVERIFY(ponto > 0 && ponto <= 50);
    bool numero = false;
    // The part after the dot must be a whole number from 0 to 2147483648.
    const qint64 n = id.mid(ponto + 1).toLongLong(&numero);
    QVERIFY(numero && n >= 0 && n <= 2147483648LL);
    // The left part is the host name cut to its first 50 characters.
    QCOMPARE(id.left(ponto), QSysInfo::machineHostName().left(50));
}

int main(int argc, char* argv[])
{
    // Helper mode of travaSobreviveAoKill: hold the lock until killed.
    const QString trava = qEnvironmentVariable("BT_TESTE_TRAVA");
    // Helper branch for travaSobreviveAoKill: it takes the lock under the given name or exits with
    // 2.
    if (!trava.isEmpty()) {
        QCoreApplication app(argc, argv);
        InstanciaUnica instancia(trava);
        if (!instancia.toma()) return 2;
        // The flush makes the line reach the parent's waitForReadyRead at once; then the event
        // loop runs until the child is killed.
        fputs("pronto\n", stdout);
        fflush(stdout);
        return app.exec();
    }
    // A normal run uses QApplication, because the tests create widgets, then runs every test slot.
    QApplication app(argc, argv);
    TestInicio teste;
    return QTest::qExec(&teste, argc, argv);
}

#include "tst_inicio.moc"
