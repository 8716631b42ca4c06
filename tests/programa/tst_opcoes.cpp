/*
 * Tests the options dialog TfrmOpcoes. The checks cover loading settings into its controls, saving
 * each value to its scope's table, refusing bad input, and keeping the in-memory settings in step
 * with the database. Those tables are configLocal per computer, configGlobal and configPessoal per
 * user. init() builds a database with users 1 and 2, a small Config.ini, settings rows for this
 * computer and both users, known mail and proxy values, all three scopes loaded into Config(), and
 * an in-memory keyring. The helpers read values back with sentinel fallbacks, and Fotografia
 * snapshots all three tables, so a failed read or a stray write shows up as a mismatch.
 */
#include "programa/opcoes.h"
#include "programa/ui/frmopcoes.h"
#include "programa/ui/frmprincipal.h"
#include "programa/ui/ribbon.h"
#include "base/cofre.h"
#include "base/estado.h"
#include "base/ini.h"
#include "base/sistema.h"
#include "biblia/ui/frmbiblia.h"
#include "banco/configuracoes.h"
#include "banco/sql.h"
#include "kit/dialogos.h"
#include "kit/seletorcor.h"
#include "support/ambiente.h"
#include "support/controles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlRecord>
#include <QStackedWidget>
#include <QtTest>
#include <memory>

namespace {

qint64 Inteiro(const QString& sql, const QVariantList& valores = {})
{
    // -1 stands for a failed query, so it cannot be mistaken for a stored 0.
    return PegaInteiroSQL(sql, valores).valorOu(-1);
}

QString Texto(const QString& sql, const QString& campo, const QVariantList& valores = {})
{
    // A failed read returns the text "<erro>" instead of an empty string, so it never matches an
    // expected empty value.
    return PegaCampoSQL(sql, campo, valores).valorOu(QStringLiteral("<erro>"));
}

QString LeArquivo(const QString& caminho)
{
    QFile f(caminho);
    // A missing file reads as "<ausente>", unlike an empty one.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<ausente>");
}

// What every scope's row holds, to compare before and after.
QString Fotografia()
{
    // Every column of every row of the three tables is joined with '|'. If a query fails, its
    // error text is returned, which a later comparison shows as a difference.
    QString r;
    for (const QString& t :
         {QStringLiteral("configLocal"), QStringLiteral("configGlobal"), QStringLiteral("configPessoal")}) {
        Resultado<QSqlQuery> q = AbreConsulta(QStringLiteral("select * from ") + t);
        if (!q) return q.erro();
        QSqlQuery c = std::move(*q);
        while (c.next())
            for (int i = 0; i < c.record().count(); ++i)
                r += c.value(i).toString() + QLatin1Char('|');
    }
    return r;
}

} // namespace

class TestOpcoes : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void abreComOsValores();
    void salvaCadaEscopo();
    void portas_data();
    void portas();
    void fecharDescartaTudo();
    void falhaNaoAlteraNada();
    void enderecoInvalidoNaoSalva();
    void semTLSPedeConfirmacao();
    void modoDaBibliaNasDuasDirecoes();
    void iconeDaBandeja();
    void backupsAutomaticosMantidos();
    void senhasNoCofre();
    void semCofre();
    void imagemSoQuandoExiste();

private:
    // Stores the dialog in m_janela so tests can watch it close and be freed, and cleanup() can
    // delete whatever is left.
    TfrmOpcoes* abre();

    // m_janela and m_principal are QPointers, so they become null when the window deletes itself;
    // m_cofre points into the keyring owned by DefineCofre.
    std::unique_ptr<PastaDadosTeste> m_pasta;
    QPointer<TfrmOpcoes> m_janela;
    QPointer<TfrmPrincipal> m_principal;
    CofreMemoria* m_cofre = nullptr;
};

void TestOpcoes::init()
{
    m_pasta = std::make_unique<PastaDadosTeste>();
    QVERIFY(m_pasta->valido());
    const QString erro = CriaBancoTeste(m_pasta->caminho() + QStringLiteral("BibliaTessar.db"));
    QVERIFY2(erro.isEmpty(), qPrintable(erro));
    // State and cached settings are reset before the new folder and config path are set, so the
    // previous test's values cannot leak in.
    Estado() = EstadoPrograma();
    Config().limpa();
    Estado().PastaDados = m_pasta->caminho();
    Estado().ArquivoConfig = m_pasta->caminho() + QStringLiteral("Config.ini");
    QFile ini(Estado().ArquivoConfig);
    QVERIFY(ini.open(QIODevice::WriteOnly));
    // The USER section holds the login and the tray flag. iconeDaBandeja rewrites ShowTray and
    // checks that Usuario survives.
    ini.write("[USER]\nUsuario=ANA\nShowTray=true\n");
    ini.close();
    for (const char* sql :
         {"insert into usuarios (codigo, login, senha, nome) values (1, 'ANA', '', 'Ana')",
          "insert into usuarios (codigo, login, senha, nome) values (2, 'BETO', '', 'Beto')"})
        QVERIFY(ExecutaSQL(QString::fromLatin1(sql)).ok());
    // User 1 is made active before the settings rows are ensured, so this computer's row and both
    // users' rows exist before any save.
    Estado().UsuarioAtual = 1;
    Estado().LoginAtual = QStringLiteral("ANA");
    QVERIFY(GaranteConfigComputador().ok());
    QVERIFY(GaranteConfigUsuario(1).ok());
    QVERIFY(GaranteConfigUsuario(2).ok());
    // Mail authentication starts off and the proxy starts on; abreComOsValores relies on these
    // values to check which boxes are enabled.
    QVERIFY(ExecutaSQL(QStringLiteral(
                           "update configGlobal set mailEmail = 'ana@exemplo', mailSMTP = 'smtp.exemplo', "
                           "mailPorta = 25, mailAutenticacao = 0, proxyAtivo = 1, proxyHTTP = 'proxy', "
                           "proxyPorta = 8080"))
                .ok());
    // All three scopes are loaded so Config() matches the database before any dialog opens.
    for (EscopoConfig e : {EscopoConfig::Computador, EscopoConfig::Instalacao, EscopoConfig::Usuario})
        QVERIFY(CarregaConfiguracoes(e).ok());

    auto cofre = std::make_unique<CofreMemoria>();
    m_cofre = cofre.get();
    DefineCofre(std::move(cofre));
    RoteiroDialogos::Ativa();
    RoteiroDialogos::Limpa();
}

void TestOpcoes::cleanup()
{
    // Windows are deleted before the keyring and the database go away; deleting a null QPointer or
    // a missing Biblia instance does nothing.
    delete m_janela.data();
    delete TfrmBiblia::Instancia(false);
    delete m_principal.data();
    // The keyring is uninstalled before the raw pointer to it is cleared.
    DefineCofre(nullptr);
    m_cofre = nullptr;
    RestauraEfeitosJanelaPrincipal();
    RoteiroDialogos::Limpa();
    FechaBanco(cnxBiblia);
    m_pasta.reset();
    Estado() = EstadoPrograma();
    Config().limpa();
}

TfrmOpcoes* TestOpcoes::abre()
{
    m_janela = new TfrmOpcoes;
    return m_janela;
}

void TestOpcoes::abreComOsValores()
{
    // Values are set only in memory before opening, which shows that the dialog reads Config(),
    // not the database.
    Config().define(Configuracao::CorFundoBiblia, 255);
    Config().define(Configuracao::TipoBiblia, QStringLiteral("F"));
    TfrmOpcoes* j = abre();
    QCOMPARE(j->windowTitle(), QStringLiteral("Configurações do Sistema"));
    BT_CONTROLE(gridOpcoes, QListWidget, j, "gridOpcoes");
    BT_CONTROLE(paginas, QStackedWidget, j, "pgOpcoes");
    BT_CONTROLE(cbCorFundoBiblia, TSeletorCor, j, "cbCorFundoBiblia");
    BT_CONTROLE(cbTipoBiblia, QComboBox, j, "cbTipoBiblia");
    BT_CONTROLE(ckPedirBackup, QCheckBox, j, "ckPedirBackup");
    BT_CONTROLE(edtMailSMTP, QLineEdit, j, "edtMailSMTP");
    BT_CONTROLE(edtMailUser, QLineEdit, j, "edtMailUser");
    BT_CONTROLE(edtProxyHTTP, QLineEdit, j, "edtProxyHTTP");
    BT_CONTROLE(ckMailAutenticacao, QCheckBox, j, "ckMailAutenticacao");
    BT_CONTROLE(ckProxyAtivo, QCheckBox, j, "ckProxyAtivo");
    // The list has three entries, and selecting row 2 switches the stacked pages to page 2.
    QCOMPARE(gridOpcoes->count(), 3);
    gridOpcoes->setCurrentRow(2);
    QCOMPARE(paginas->currentIndex(), 2);
    QCOMPARE(cbCorFundoBiblia->cor(), 255);
    QCOMPARE(cbTipoBiblia->currentIndex(), 0);
    QCOMPARE(cbTipoBiblia->currentText(), QStringLiteral("Tela flutuante"));
    QCOMPARE(ckPedirBackup->isChecked(), Config().logico(Configuracao::PedirBackup));
    QCOMPARE(edtMailSMTP->text(), QStringLiteral("smtp.exemplo"));
    // The enabling rules follow the two check boxes.
    QVERIFY(!edtMailUser->isEnabled());
    QVERIFY(edtProxyHTTP->isEnabled());
    ckMailAutenticacao->setChecked(true);
    ckProxyAtivo->setChecked(false);
    QVERIFY(edtMailUser->isEnabled());
    QVERIFY(!edtProxyHTTP->isEnabled());
}

void TestOpcoes::salvaCadaEscopo()
{
    TfrmOpcoes* j = abre();
    BT_CONTROLE(cbCorSelecao, TSeletorCor, j, "cbCorSelecao");
    BT_CONTROLE(cbCorLinha2, TSeletorCor, j, "cbCorLinha2");
    BT_CONTROLE(cbMonitor, QComboBox, j, "cbMonitor");
    BT_CONTROLE(ckUsaBotaoEditar, QCheckBox, j, "ckUsaBotaoEditar");
    BT_CONTROLE(ckPedirSenha, QCheckBox, j, "ckPedirSenha");
    BT_CONTROLE(edtMailEmail, QLineEdit, j, "edtMailEmail");
    BT_CONTROLE(ckMailAutenticacao, QCheckBox, j, "ckMailAutenticacao");
    BT_CONTROLE(edtMailUser, QLineEdit, j, "edtMailUser");
    BT_CONTROLE(cbFonte, QComboBox, j, "cbFonte");
    BT_CONTROLE(btnFonte, QPushButton, j, "btnFonte");
    BT_CONTROLE(btnSalvar, QPushButton, j, "btnSalvar");
    // Each control written here belongs to one scope: colours, monitor and fonts to configPessoal,
    // the two options to configLocal, and the mail fields to configGlobal.
    cbCorSelecao->defineCor(65280);
    cbCorLinha2->defineCor(12632256);
    cbMonitor->setCurrentIndex(0);
    ckUsaBotaoEditar->setChecked(true);
    ckPedirSenha->setChecked(true);
    edtMailEmail->setText(QStringLiteral("beto@exemplo"));
    ckMailAutenticacao->setChecked(true);
    edtMailUser->setText(QStringLiteral("beto"));
    const QStringList fonte{QStringLiteral("font=Serif"),    QStringLiteral("size=30"),
                            QStringLiteral("color=255"),     QStringLiteral("style=[]"),
                            QStringLiteral("shadowDepth=2"), QStringLiteral("shadowColor=0")};
    // The font is picked through the font dialog, whose answer is scripted in advance, and is kept
    // by the dialog before saving.
    cbFonte->setCurrentIndex(4); // "Versiculos em Tela Cheia"
    RoteiroDialogos::RespondeFonte(fonte);
    btnFonte->click();
    QCOMPARE(j->fonte(FonteOpcoes::VersiculoShow), fonte);

    btnSalvar->click();
    QVERIFY(RoteiroDialogos::Mensagens().isEmpty());
    // The window closes and frees itself after the click, possibly through the event loop, so the
    // check polls.
    QTRY_VERIFY(!m_janela); // closed and freed

    const QVariantList eu{PegaIdComputador()};
    QCOMPARE(Inteiro(QStringLiteral("select CorSelecaoVersiculo from configPessoal where usuario = 1")),
             qint64(65280));
    QCOMPARE(Inteiro(QStringLiteral("select CorLinha2 from configPessoal where usuario = 1")),
             qint64(12632256));
    QCOMPARE(Inteiro(QStringLiteral("select MonitorPadrao from configPessoal where usuario = 1")), qint64(0));
    // A font is stored as its list of entries joined with CRLF.
    QCOMPARE(Texto(QStringLiteral("select FonteVersiculoShow from configPessoal where usuario = 1"),
                   QStringLiteral("FonteVersiculoShow")),
             fonte.join(QStringLiteral("\r\n")));
    QCOMPARE(Inteiro(QStringLiteral("select usaBotaoEditar from configLocal where computador = ?"), eu),
             qint64(1));
    QCOMPARE(Inteiro(QStringLiteral("select pedirSenha from configLocal where computador = ?"), eu),
             qint64(1));
    QCOMPARE(Texto(QStringLiteral("select mailEmail from configGlobal"), QStringLiteral("mailEmail")),
             QStringLiteral("beto@exemplo"));
    QCOMPARE(Texto(QStringLiteral("select mailUser from configGlobal"), QStringLiteral("mailUser")),
             QStringLiteral("beto"));
    QCOMPARE(Inteiro(QStringLiteral("select mailAutenticacao from configGlobal")), qint64(1));
    // The other user's row is left as it was.
    QCOMPARE(Inteiro(QStringLiteral("select CorSelecaoVersiculo from configPessoal where usuario = 2")),
             qint64(16764057));
    // Memory follows the database.
    QCOMPARE(Config().inteiro(Configuracao::CorSelecaoVersiculo), 65280);
    // The in-memory values must equal what was written, so callers reading Config() see the save
    // without a reload.
    QCOMPARE(Config().fonte(Configuracao::FonteVersiculoShow), fonte);
    QVERIFY(Config().logico(Configuracao::UsaBotaoEditar));
    QCOMPARE(Config().texto(Configuracao::MailUser), QStringLiteral("beto"));
}

void TestOpcoes::portas_data()
{
    // Each typed port is written as the number it becomes: surrounding spaces are trimmed, and an
    // empty value or any other non-digit text becomes 0.
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<int>("gravado");
    QTest::newRow("número") << QStringLiteral("587") << 587;
    QTest::newRow("letras") << QStringLiteral("abc") << 0;
    QTest::newRow("vazio") << QString() << 0;
    QTest::newRow("espaços") << QStringLiteral(" 465 ") << 465;
    QTest::newRow("número e letras") << QStringLiteral("25x") << 0;
}

void TestOpcoes::portas()
{
    QFETCH(QString, digitado);
    QFETCH(int, gravado);
    QCOMPARE(NormalizaPorta(digitado), QString::number(gravado));
    TfrmOpcoes* j = abre();
    BT_CONTROLE(edtMailPorta, QLineEdit, j, "edtMailPorta");
    BT_CONTROLE(edtProxyPorta, QLineEdit, j, "edtProxyPorta");
    edtMailPorta->setText(digitado);
    edtProxyPorta->setText(digitado);
    // The normalised text is written back into the box, and the same value goes to both port
    // columns and to Config().
    QVERIFY(j->salva());
    QCOMPARE(edtMailPorta->text(), QString::number(gravado));
    QCOMPARE(Inteiro(QStringLiteral("select mailPorta from configGlobal")), qint64(gravado));
    QCOMPARE(Inteiro(QStringLiteral("select proxyPorta from configGlobal")), qint64(gravado));
    QCOMPARE(Config().inteiro(Configuracao::ProxyPorta), gravado);
}

void TestOpcoes::fecharDescartaTudo()
{
    // The snapshot and the stored font are taken before the dialog opens.
    const QString antes = Fotografia();
    const QStringList fonteAntes = Config().fonte(Configuracao::FonteBiblia);
    TfrmOpcoes* j = abre();
    BT_CONTROLE(cbFonte, QComboBox, j, "cbFonte");
    BT_CONTROLE(btnFonte, QPushButton, j, "btnFonte");
    BT_CONTROLE(cbCorFundoBiblia, TSeletorCor, j, "cbCorFundoBiblia");
    BT_CONTROLE(edtMailSMTP, QLineEdit, j, "edtMailSMTP");
    cbFonte->setCurrentIndex(0);
    RoteiroDialogos::RespondeFonte(QStringList{QStringLiteral("font=Outra"), QStringLiteral("size=40")});
    btnFonte->click();
    QCOMPARE(j->fonte(FonteOpcoes::Biblia).first(), QStringLiteral("font=Outra"));
    cbCorFundoBiblia->defineCor(255);
    edtMailSMTP->setText(QStringLiteral("outro"));
    // Closing without saving must leave all three tables, the in-memory font and the mail server
    // as they were, even the font already picked in the dialog.
    j->btnFecharForm()->click();
    QTRY_VERIFY(!m_janela);
    QCOMPARE(Fotografia(), antes);
    QCOMPARE(Config().fonte(Configuracao::FonteBiblia), fonteAntes);
    QCOMPARE(Config().texto(Configuracao::MailSMTP), QStringLiteral("smtp.exemplo"));
    // Opened again, the window shows the stored values.
    TfrmOpcoes* outra = abre();
    // A new dialog shows the stored font, not the one picked before closing.
    QCOMPARE(outra->fonte(FonteOpcoes::Biblia), fonteAntes);
}

void TestOpcoes::falhaNaoAlteraNada()
{
    // The trigger aborts any update of configGlobal with a known text, standing in for a write
    // failure in the middle of a save.
    QVERIFY(ExecutaSQL(QStringLiteral("create trigger falha before update on configGlobal begin "
                                      "select raise(abort, 'disco cheio'); end"))
                .ok());
    const QString antes = Fotografia();
    TfrmOpcoes* j = abre();
    BT_CONTROLE(cbCorFundoBiblia, TSeletorCor, j, "cbCorFundoBiblia");
    BT_CONTROLE(ckPedirBackup, QCheckBox, j, "ckPedirBackup");
    BT_CONTROLE(edtMailSMTP, QLineEdit, j, "edtMailSMTP");
    BT_CONTROLE(btnSalvar, QPushButton, j, "btnSalvar");
    const int cor = Config().inteiro(Configuracao::CorFundoBiblia);
    cbCorFundoBiblia->defineCor(255);
    ckPedirBackup->setChecked(!ckPedirBackup->isChecked());
    edtMailSMTP->setText(QStringLiteral("novo"));
    // The save changes values in all three scopes, and one of them fails.
    btnSalvar->click();
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 1);
    QVERIFY(RoteiroDialogos::Mensagens().first().texto.contains(QStringLiteral("disco cheio")));
    QVERIFY(m_janela); // still open, with what was typed
    QCOMPARE(edtMailSMTP->text(), QStringLiteral("novo"));
    // The colour and the backup option belong to other tables, yet they are unchanged too, so a
    // failure in one scope undoes the whole save and leaves memory untouched.
    QCOMPARE(Fotografia(), antes);
    QCOMPARE(Config().inteiro(Configuracao::CorFundoBiblia), cor);
    QCOMPARE(Config().texto(Configuracao::MailSMTP), QStringLiteral("smtp.exemplo"));
}

void TestOpcoes::enderecoInvalidoNaoSalva()
{
    // A sender address pasted with a line break: said while typing, refused when saving.
    const QString antes = Fotografia();
    TfrmOpcoes* j = abre();
    BT_CONTROLE(edtMailEmail, QLineEdit, j, "edtMailEmail");
    BT_CONTROLE(lbMailEmailInvalido, QLabel, j, "lbMailEmailInvalido");
    BT_CONTROLE(btnSalvar, QPushButton, j, "btnSalvar");
    BT_CONTROLE(gridOpcoes, QListWidget, j, "gridOpcoes");
    // The mail page is made current so the warning label can be visible; hidden stacked pages
    // would hide it too.
    gridOpcoes->setCurrentRow(2);
    edtMailEmail->setText(QStringLiteral("beto@exemplo.test\r\nRCPT TO:<intruso@exemplo.test>"));
    QVERIFY(lbMailEmailInvalido->isVisibleTo(j));
    btnSalvar->click();
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 1);
    // The refusal quotes the address with its line break written out as \r\n; the window stays
    // open, and no table changes.
    QVERIFY2(RoteiroDialogos::Mensagens().first().texto.startsWith(
                 QStringLiteral("O endereço de e-mail \"beto@exemplo.test\\r\\nRCPT TO:")),
             qPrintable(RoteiroDialogos::Mensagens().first().texto));
    QVERIFY(m_janela);
    QCOMPARE(Fotografia(), antes);
    edtMailEmail->setText(QStringLiteral("beto@exemplo.test"));
    // Once the address is valid, the warning hides and the same save closes the dialog and stores
    // it.
    QVERIFY(!lbMailEmailInvalido->isVisibleTo(j));
    btnSalvar->click();
    QTRY_VERIFY(!m_janela);
    QCOMPARE(Config().texto(Configuracao::MailEmail), QStringLiteral("beto@exemplo.test"));
}

void TestOpcoes::semTLSPedeConfirmacao()
{
    TfrmOpcoes* j = abre();
    BT_CONTROLE(ckMailAutenticacao, QCheckBox, j, "ckMailAutenticacao");
    BT_CONTROLE(ckMailPermiteSemTLS, QCheckBox, j, "ckMailPermiteSemTLS");
    BT_CONTROLE(btnSalvar, QPushButton, j, "btnSalvar");
    // The option starts unchecked and stays disabled until mail authentication is on.
    QVERIFY(!ckMailPermiteSemTLS->isChecked());
    QVERIFY(!ckMailPermiteSemTLS->isEnabled()); // only with a login
    ckMailAutenticacao->setChecked(true);
    QVERIFY(ckMailPermiteSemTLS->isEnabled());
    // The warning answered "Não" leaves the box unchecked; "Sim" checks it.
    RoteiroDialogos::RespondeMensagem(mrNao);
    ckMailPermiteSemTLS->click();
    QVERIFY(!ckMailPermiteSemTLS->isChecked());
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 1);
    QVERIFY(RoteiroDialogos::Mensagens().first().texto.contains(QStringLiteral("sem criptografia")));
    RoteiroDialogos::RespondeMensagem(mrSim);
    ckMailPermiteSemTLS->click();
    QVERIFY(ckMailPermiteSemTLS->isChecked());
    // Unchecking asks nothing.
    ckMailPermiteSemTLS->click();
    QVERIFY(!ckMailPermiteSemTLS->isChecked());
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 2);
    // The box is checked once more, which adds a third confirmation, before saving, so 1 is
    // stored.
    RoteiroDialogos::RespondeMensagem(mrSim);
    ckMailPermiteSemTLS->click();
    btnSalvar->click();
    QTRY_VERIFY(!m_janela);
    QCOMPARE(Inteiro(QStringLiteral("select mailPermiteSemTLS from configGlobal")), qint64(1));
    QVERIFY(Config().logico(Configuracao::MailPermiteSemTLS));
}

void TestOpcoes::modoDaBibliaNasDuasDirecoes()
{
    // Panel mode "P" is set before the main window is built: the Biblia panel shows and the
    // reading group in the ribbon is hidden.
    Config().define(Configuracao::TipoBiblia, QStringLiteral("P"));
    m_principal = new TfrmPrincipal;
    m_principal->show();
    QWidget* painel = m_principal->pnlBiblia();
    QVERIFY(painel);
    QWidget* leitura = m_principal->Ribbon()->findChild<QWidget*>(QStringLiteral("grpLeitura"));
    QVERIFY(leitura);
    QVERIFY(painel->isVisible());
    QVERIFY(!leitura->isVisibleTo(m_principal));

    TfrmOpcoes* j = abre();
    BT_CONTROLE(cbTipoBiblia, QComboBox, j, "cbTipoBiblia");
    cbTipoBiblia->setCurrentIndex(0); // "Tela flutuante"
    // Saving with floating mode switches at once: a visible TfrmBiblia instance exists, the panel
    // hides and the reading group shows.
    QVERIFY(j->salva());
    QCOMPARE(Texto(QStringLiteral("select TipoBiblia from configPessoal where usuario = 1"),
                   QStringLiteral("TipoBiblia")),
             QStringLiteral("F"));
    QVERIFY(TfrmBiblia::Instancia(false));
    QVERIFY(TfrmBiblia::Instancia(false)->isVisible());
    QVERIFY(!painel->isVisible());
    QVERIFY(leitura->isVisibleTo(m_principal));

    cbTipoBiblia->setCurrentIndex(1); // "Lado esquerdo da tela principal"
    QVERIFY(j->salva());
    // Back in panel mode, the floating instance goes away, possibly after the event loop runs, so
    // the check polls.
    QTRY_VERIFY(!TfrmBiblia::Instancia(false));
    QVERIFY(painel->isVisible());
    QVERIFY(!leitura->isVisibleTo(m_principal));
    QCOMPARE(Config().texto(Configuracao::TipoBiblia), QStringLiteral("P"));
}

void TestOpcoes::iconeDaBandeja()
{
    Config().define(Configuracao::MostrarIconeMonitor, true);
    TfrmOpcoes* j = abre();
    BT_CONTROLE(ckMostrarMonitor, QCheckBox, j, "ckMostrarMonitor");
    QVERIFY(ckMostrarMonitor->isChecked());
    ckMostrarMonitor->setChecked(false);
    QVERIFY(j->salva());
    // The tray setting is written both to ShowTray in Config.ini and to configLocal for this
    // computer.
    QCOMPARE(LeIni(Estado().ArquivoConfig, QStringLiteral("USER"), QStringLiteral("ShowTray")),
             QStringLiteral("false"));
    QCOMPARE(ckMostrarMonitor->text(),
             QStringLiteral("Mostrar ícone da Bíblia Tessar na área de notificação"));
    QCOMPARE(Inteiro(QStringLiteral("select mostrarIconeMonitor from configLocal where computador = ?"),
                     {PegaIdComputador()}),
             qint64(0));

    ckMostrarMonitor->setChecked(true);
    QVERIFY(j->salva());
    QCOMPARE(LeIni(Estado().ArquivoConfig, QStringLiteral("USER"), QStringLiteral("ShowTray")),
             QStringLiteral("true"));
    QVERIFY(Config().logico(Configuracao::MostrarIconeMonitor));
    // Saving again without a change writes nothing.
    QVERIFY(j->salva());
    // The Usuario key written in init must survive all these saves.
    QVERIFY(LeArquivo(Estado().ArquivoConfig).contains(QStringLiteral("Usuario=ANA")));
}

void TestOpcoes::backupsAutomaticosMantidos()
{
    // A database older than the setting: its column comes when the value is first stored.
    TfrmOpcoes* j = abre();
    BT_CONTROLE(spn, QSpinBox, j, "spnBackupsAutomaticos");
    // The box shows 10 while Config() holds 0, and saving it untouched keeps the stored 0; only a
    // changed value is written.
    QCOMPARE(spn->value(), 10);
    QVERIFY(j->salva());
    QCOMPARE(Config().inteiro(Configuracao::BackupsAutomaticos), 0); // unchanged: the default stays
    spn->setValue(4);
    QVERIFY(j->salva());
    QCOMPARE(Config().inteiro(Configuracao::BackupsAutomaticos), 4);
    QCOMPARE(Inteiro(QStringLiteral("select backupsAutomaticos from configLocal where computador = ?"),
                     {PegaIdComputador()}),
             qint64(4));
}

void TestOpcoes::senhasNoCofre()
{
    // A mail secret is placed in the keyring before opening, so the dialog must show it as a mask
    // and never as the secret.
    QVERIFY(m_cofre->grava(SenhaMail, QStringLiteral("segredo")).ok());
    TfrmOpcoes* j = abre();
    BT_CONTROLE(edtMailSenha, QLineEdit, j, "edtMailSenha");
    BT_CONTROLE(edtProxySenha, QLineEdit, j, "edtProxySenha");
    BT_CONTROLE(lbCofre, QLabel, j, "lbCofre");
    // The note about the keyring stays hidden while the keyring is available.
    QVERIFY(lbCofre->isHidden());
    QCOMPARE(edtMailSenha->echoMode(), QLineEdit::Password);
    QVERIFY(!edtMailSenha->text().isEmpty());
    QVERIFY(edtMailSenha->text() != QStringLiteral("segredo")); // a mask, not the secret
    QVERIFY(edtProxySenha->text().isEmpty());

    // An untouched box keeps the stored secret.
    QVERIFY(j->salva());
    // Saving untouched keeps the stored secret.
    QCOMPARE(m_cofre->senhas().value(SenhaMail), QStringLiteral("segredo"));

    // A retyped one replaces it; an emptied one removes it.
    edtMailSenha->setEnabled(true);
    edtProxySenha->setEnabled(true);
    edtMailSenha->selectAll();
    QTest::keyClicks(edtMailSenha, QStringLiteral("nova"));
    QTest::keyClicks(edtProxySenha, QStringLiteral("px"));
    QVERIFY(j->salva());
    QCOMPARE(m_cofre->senhas().value(SenhaMail), QStringLiteral("nova"));
    QCOMPARE(m_cofre->senhas().value(SenhaProxy), QStringLiteral("px"));
    edtProxySenha->selectAll();
    QTest::keyClick(edtProxySenha, Qt::Key_Backspace);
    QVERIFY(j->salva());
    // Emptying the proxy box removes its entry from the keyring altogether, rather than storing an
    // empty string.
    QVERIFY(!m_cofre->senhas().contains(SenhaProxy));
    // Never in the database.
    QCOMPARE(Texto(QStringLiteral(
                       "select coalesce(mailSenha, '') || coalesce(proxySenha, '') s from configGlobal"),
                   QStringLiteral("s")),
             QString());
}

void TestOpcoes::semCofre()
{
    // The keyring is made unavailable before opening, since the dialog decides its state on
    // construction.
    m_cofre->defineDisponivel(false);
    TfrmOpcoes* j = abre();
    BT_CONTROLE(lbCofre, QLabel, j, "lbCofre");
    BT_CONTROLE(edtMailSenha, QLineEdit, j, "edtMailSenha");
    BT_CONTROLE(edtProxySenha, QLineEdit, j, "edtProxySenha");
    BT_CONTROLE(ckMailAutenticacao, QCheckBox, j, "ckMailAutenticacao");
    // The note appears with TextoSemCofre, and both password boxes stay locked even when
    // authentication is switched on.
    QVERIFY(!lbCofre->isHidden());
    QCOMPARE(lbCofre->text(), TextoSemCofre);
    ckMailAutenticacao->setChecked(true);
    QVERIFY(!edtMailSenha->isEnabled());
    QVERIFY(!edtProxySenha->isEnabled());
    // The other settings still save.
    QVERIFY(j->salva());
    QVERIFY(RoteiroDialogos::Mensagens().isEmpty());
}

void TestOpcoes::imagemSoQuandoExiste()
{
    // An empty file is enough: only its existence is checked.
    const QString existe = m_pasta->caminho() + QStringLiteral("fundo.png");
    QFile f(existe);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    // An older database holds a picture path that no longer exists: shown as none.
    QVERIFY(
        GravaConfiguracao(Configuracao::ImagemShow, QStringLiteral("/compilacao/bin/BibliaTessar.jpg")).ok());
    // The stored path from the older database no longer exists, so the box shows nothing.
    TfrmOpcoes* j = abre();
    BT_CONTROLE(edtImagem, QLineEdit, j, "edtImagem");
    const QString antes = edtImagem->text();
    QCOMPARE(antes, QString());
    // The file dialog answer is scripted. Choosing a missing file leaves the box as it was, and an
    // existing file is taken.
    RoteiroDialogos::RespondeArquivo(m_pasta->caminho() + QStringLiteral("ausente.png"));
    j->escolheImagem();
    QCOMPARE(edtImagem->text(), antes);
    RoteiroDialogos::RespondeArquivo(existe);
    j->escolheImagem();
    QCOMPARE(edtImagem->text(), existe);
    // The box is read-only, so only the chooser can set the path.
    QVERIFY(edtImagem->isReadOnly());
}

QTEST_MAIN(TestOpcoes)
#include "tst_opcoes.moc"
