/*
 * Qt Test suite that drives the main window TfrmPrincipal through its ribbon commands,
 * quick-access bar, key tips, layout file, closing and backup flow, tray icon, single-instance
 * child windows, most-used reports strip, user switching and the Bible panel. Before each test
 * function and each data row, init() makes a fresh data folder and database holding two users and
 * their personal settings, resets the program state and configuration, turns on scripted dialogs,
 * and sends the window's side effects (backup, restart, exit, opening addresses) into counters on
 * the test object. cleanup() deletes the window, empties every registration a test may have made,
 * restores the side-effect hooks and closes the database before the folder goes. Tests build the
 * window through criaJanela so cleanup can delete it even after a failed check; a test that
 * deletes it early must null m_janela itself.
 */
#include "apresentacao/ui/frmdatashow.h"
#include "apresentacao/ui/frmincluindotexto.h"
#include "apresentacao/ui/frmtelacheia.h"
#include "banco/acessorapido.h"
#include "base/ajuda.h"
#include "base/estado.h"
#include "base/pastas.h"
#include "base/relogio.h"
#include "base/sistema.h"
#include "biblia/ui/frmbiblia.h"
#include "biblia/ui/frmbibliareferencia.h"
#include "biblia/ui/frmfavoritos.h"
#include "biblia/ui/painelbiblia.h"
#include "estudos/ui/frmbiblioteca.h"
#include "estudos/ui/frmconhecimento.h"
#include "estudos/ui/frmdevocionais.h"
#include "estudos/ui/frmdicionario.h"
#include "estudos/ui/frmimagens.h"
#include "estudos/ui/frmmapas.h"
#include "estudos/ui/frmoracoes.h"
#include "ferramentas/ui/frmconversor.h"
#include "ferramentas/ui/frmenviaremail.h"
#include "ferramentas/ui/frmimportarbiblia.h"
#include "ferramentas/ui/frminformacoes.h"
#include "kit/abrejanela.h"
#include "kit/caixadata.h"
#include "kit/dialogos.h"
#include "kit/formularios.h"
#include "kit/frmajuda.h"
#include "kit/frmbasecadastro.h"
#include "kit/frmpesquisa.h"
#include "kit/janelamodal.h"
#include "pesquisa/ui/frmpesquisabiblica.h"
#include "planejamento/ui/avisocompromissos.h"
#include "planejamento/ui/frmcalendario.h"
#include "planejamento/ui/frmcompromissos.h"
#include "planejamento/ui/frmplanejamento.h"
#include "planosleitura/planos.h"
#include "planosleitura/ui/frminfoleitura.h"
#include "planosleitura/ui/frmleitura.h"
#include "planosleitura/ui/frmleituracapitulo.h"
#include "planosleitura/ui/frmnovoplanoleitura.h"
#include "programa/ui/acoesestudo.h"
#include "programa/ui/acoesleitura.h"
#include "programa/ui/acoesplanejamento.h"
#include "programa/ui/acoesprojecao.h"
#include "programa/ui/bandeja.h"
#include "programa/ui/comandos.h"
#include "programa/ui/frmlogin.h"
#include "programa/ui/frmopcoes.h"
#include "programa/ui/frmprincipal.h"
#include "programa/ui/frmtrocarusuario.h"
#include "programa/ui/frmusuarios.h"
#include "programa/ui/integracaobnm.h"
#include "programa/ui/ribbon.h"
#include "relatorios/ui/frmimprimirtrecho.h"
#include "relatorios/ui/frmparametros.h"
#include "support/ambiente.h"
#include "support/bibliaficticia.h"
#include "support/controles.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

namespace {

// Plain child window that deletes itself when closed, so a QPointer to it, or a single-window
// reference, turns null once its MDI frame is closed.
class JanelaTeste : public QWidget
{
public:
    // With WA_DeleteOnClose, close() schedules deletion; fechamento and janelaUnica rely on this
    // to see the child vanish after the exit is confirmed or its frame is closed.
    JanelaTeste() { setAttribute(Qt::WA_DeleteOnClose); }
};

// A second, distinct widget type: AbreJanelaUnica keys its single window by type, so opening this
// one adds a second sub-window instead of reusing the JanelaTeste one.
class OutraJanela : public QWidget
{
};

// Keeps the title of each recorded message in the order shown, so one QCOMPARE checks the whole
// sequence of questions asked.
QStringList Titulos(const QList<MensagemMostrada>& mensagens)
{
    QStringList r;
    for (const MensagemMostrada& m : mensagens)
        r << m.titulo;
    return r;
}

// On a file that cannot be opened it returns the marker "<ausente>", so a missing layout file
// never compares equal to the empty QByteArray expected for an emptied one.
QByteArray LeArquivo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

// Replaces the file's contents; if opening fails, QVERIFY records the failure and returns from
// this helper before writing, while the calling test carries on and is reported as failed.
void GravaArquivo(const QString& caminho, const QByteArray& dados)
{
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(dados);
}

} // namespace

// QTest runs the private slots in the order declared, calling init before and cleanup after each
// one and after each data row of a _data function.
class TestPrincipal : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void botoesDoRibbon_data();
    void botoesDoRibbon();
    void botoesAbremUmaJanela_data();
    void botoesAbremUmaJanela();
    void mapasCalendarioEAviso();
    void comandosDeclarados();
    void abasMenuEAcessoRapido();
    void registroDeAcoes();
    void planoLeituraAbreAssistente();
    void dataShowAbreJanela();
    void caixasDeData_data();
    void caixasDeData();
    void leituraProjetadaPassaLinhas();
    void imprimirTrechoAbreJanela();
    void relatoriosMaisUsados();
    void dicasDeTeclas();
    void aceleradoresDaJanelaFilha();
    void ajudaDeCadaJanela();
    void layoutIdaEVolta();
    void layoutIlegivel_data();
    void layoutIlegivel();
    void fechamento_data();
    void fechamento();
    void backupPeloMenu();
    void iconeNaAreaDeNotificacao();
    void janelaUnica();
    void pesquisaEReferencias();
    void registraAcessoRapido_data();
    void registraAcessoRapido();
    void removerTodosItens();
    void trocaUsuario_data();
    void trocaUsuario();
    void painelBiblia();
    void dicaERedimensionamento();
    void primeiraExecucao();
    void reinicioSemPerguntas(); // last: the restart flag stays set for the process

private:
    // Stores the new window in m_janela so cleanup deletes it; ajudaDeCadaJanela compares against
    // this pointer to avoid deleting it twice.
    TfrmPrincipal* criaJanela();

    // Data folder made anew by init for each test; cleanup resets it only after the window is gone
    // and the database connection is closed.
    std::unique_ptr<PastaDadosTeste> m_pasta;
    TfrmPrincipal* m_janela = nullptr;
    // Counts calls of the backupAoSair hook; the hook returns m_backupVerificado, which lets a row
    // make the backup report failure.
    int m_backupsAoSair = 0;
    bool m_backupVerificado = true;
    // Counts calls of the abreBackup hook, used when the backup is asked for from the application
    // menu rather than on exit.
    int m_janelasBackup = 0;
    // Counts calls of the restart hook, expected once when a layout file is rejected and never
    // otherwise.
    int m_reinicios = 0;
    // Counts calls of the exit hook, which fechamento expects exactly when the window really
    // closes.
    int m_encerramentos = 0;
    int m_encerramentosBNM = 0; // the news library missing
    // Addresses the window asked to open, recorded here instead of being handed to the system.
    QList<QUrl> m_enderecos;
};

void TestPrincipal::init()
{
    // A new folder per test keeps the layout file and database of one test from being read by the
    // next.
    m_pasta = std::make_unique<PastaDadosTeste>();
    QVERIFY(m_pasta->valido());
    // The database is built inside the folder; a non-empty return is the error text and is printed
    // with the failure.
    const QString erro = CriaBancoTeste(m_pasta->caminho() + QStringLiteral("BibliaTessar.db"));
    QVERIFY2(erro.isEmpty(), qPrintable(erro));
    // Two users with empty passwords: user 1 gets type 'P' and width 250, user 2 gets type 'F',
    // width 300 and other row colours, which trocaUsuario expects to be loaded after switching to
    // BETO.
    for (const char* sql : {
             "insert into usuarios (codigo, login, senha, nome) values (1, 'ANA', '', 'Ana')",
             "insert into usuarios (codigo, login, senha, nome) values (2, 'BETO', '', 'Beto')",
             "insert into configPessoal (usuario, TipoBiblia, widthPnlBiblia, CorLinha1, CorLinha2) "
             "values (1, 'P', 250, 15066597, 16777215)",
             "insert into configPessoal (usuario, TipoBiblia, widthPnlBiblia, CorLinha1, CorLinha2) "
             "values (2, 'F', 300, 255, 65280)",
         })
        QVERIFY(ExecutaSQL(QString::fromLatin1(sql)).ok());

    // The state is replaced with a default one before folder and user are set, so nothing changed
    // by an earlier test leaks in.
    Estado() = EstadoPrograma();
    Config().limpa();
    Estado().PastaDados = m_pasta->caminho();
    Estado().UsuarioAtual = 1;
    Estado().LoginAtual = QStringLiteral("ANA");
    // The configuration mirrors user 1's row, so fechamento can tell 250 (nothing saved) from the
    // 321 it sets later.
    Config().define(Configuracao::TipoBiblia, QStringLiteral("P"));
    Config().define(Configuracao::WidthPnlBiblia, 250);

    // Dialogs are scripted: messages are recorded in RoteiroDialogos::Mensagens and answered from
    // the queue filled by RespondeMensagem; Limpa empties both for this test.
    RoteiroDialogos::Ativa();
    RoteiroDialogos::Limpa();
    m_backupsAoSair = m_janelasBackup = 0;
    m_backupVerificado = true;
    m_reinicios = m_encerramentos = 0;
    m_enderecos.clear();
    // Every hook captures this, which is why cleanup restores the real hooks before the test
    // object can outlive them.
    EfeitosPrincipal& e = EfeitosJanelaPrincipal();
    e.backupAoSair = [this](QWidget*) {
        ++m_backupsAoSair;
        // The returned value is what the window takes as the backup's result; the "backup falhou"
        // row returns false and expects the program to stay open.
        return m_backupVerificado;
    };
    e.abreBackup = [this](QWidget*) { ++m_janelasBackup; };
    e.reinicia = [this] { ++m_reinicios; };
    e.encerra = [this] { ++m_encerramentos; };
    e.abreEndereco = [this](const QUrl& url) { m_enderecos << url; };
    // The shown window calls the news library; without it (a partial build) the program would end.
    DefineEncerramentoBNM([this] { ++m_encerramentosBNM; });
}

void TestPrincipal::cleanup()
{
    // The window saves its layout when destroyed (layoutIdaEVolta depends on it), so it goes
    // first, while the folder and database still exist.
    delete m_janela;
    m_janela = nullptr;
    // Empty registrations for every command some test registers itself, so no lambda holding a
    // finished test's locals can be triggered later.
    for (Comando c :
         {Comando::Oracoes, Comando::Abrir, Comando::PesquisaBiblica, Comando::Biblia, Comando::PlanoLeitura})
        RegistraAcao(c, {});
    RegistraTrocaUsuario({});
    RegistraAbreRelatorio({});
    RestauraEfeitosJanelaPrincipal();
    DefineEncerramentoBNM({});
    // The connection is closed before the folder is reset, so the database file is no longer in
    // use when the folder goes.
    FechaBanco(cnxBiblia);
    m_pasta.reset();
}

TfrmPrincipal* TestPrincipal::criaJanela()
{
    // Each call replaces m_janela without deleting the old one; tests that make a second window
    // delete and null the first beforehand.
    m_janela = new TfrmPrincipal;
    return m_janela;
}

// ---------------------------------------------------------------------------------------------

void TestPrincipal::botoesDoRibbon_data()
{
    // One row per ribbon button: its action caption, group and tab object names, status hint,
    // whether it starts enabled, and whether it is visible.
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("legenda");
    QTest::addColumn<QString>("grupo");
    QTest::addColumn<QString>("aba");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<bool>("habilitado"); // false: enabled by the registration of its window
    QTest::addColumn<bool>("visivel");

    // Adds one row named after the button; visivel defaults to true and only btnMapasRotas passes
    // false.
    auto linha = [](const char* nome, const QString& legenda, const char* grupo, const char* aba,
                    const QString& hint, bool habilitado, bool visivel = true) {
        QTest::newRow(nome) << QString::fromLatin1(nome) << legenda << QString::fromLatin1(grupo)
                            << QString::fromLatin1(aba) << hint << habilitado << visivel;
    };
    linha("btnBiblia", QStringLiteral("Bíblia"), "grpLeitura", "tabPessoal",
          QStringLiteral("Clique para abrir a Bíblia"), false);
    linha("btnEstudosDevocionais", QStringLiteral("Estudos e Devocionais"), "grpCadastros", "tabPessoal",
          QStringLiteral("Clique para abrir a tela de estudos e devocionais"), false);
    linha("btnOracoes", QStringLiteral("Orações"), "grpCadastros", "tabPessoal",
          QStringLiteral("Clique para abrir a tela de orações"), false);
    linha("btnCompromissos", QStringLiteral("Compromissos"), "grpCadastros", "tabPessoal",
          QStringLiteral("Clique para abrir a tela de compromissos"), false);
    linha("btnPlanejamento", QStringLiteral("Planejamento"), "grpCadastros", "tabPessoal",
          QStringLiteral("Clique para abrir a tela de planejamento"), false);
    // An empty hint skips the statusTip check for that row.
    linha("btnFavoritos", QStringLiteral("Favoritos"), "grpAcessorios", "tabPessoal", {}, false);
    linha("btnPlanoLeitura", QStringLiteral("Plano de Leitura"), "grpAcessorios", "tabPessoal", {}, false);
    linha("btnDicionarioBiblico", QStringLiteral("Dicionário Bíblico"), "grpAcessorios", "tabPessoal", {},
          false);
    linha("btnBiblioteca", QStringLiteral("Biblioteca"), "grpAcessorios", "tabPessoal", {}, false);
    linha("btnUsuarios", QStringLiteral("Usuários"), "grpAcesso", "tabPessoal", {}, false);
    linha("btnPesquisaBiblica", QStringLiteral("Pesquisa Bíblica"), "grpFerramentas", "tabUtilitarios", {},
          false);
    linha("btnBaseConhecimento", QStringLiteral("Base de Conhecimento"), "grpFerramentas", "tabUtilitarios",
          QStringLiteral("Clique para abrir a tela de base de conhecimento"), false);
    linha("btnBibliaReferencias", QStringLiteral("Bíblia com Referências"), "grpFerramentas",
          "tabUtilitarios", QStringLiteral("Clique para abrir a bíblia com referências"), false);
    linha("btnImagens", QStringLiteral("Imagens"), "grpFerramentas", "tabUtilitarios",
          QStringLiteral("Clique para visualizar as imagens"), false);
    linha("btnDataShow", QStringLiteral("Data Show"), "grpFerramentas", "tabUtilitarios", {}, false);
    linha("btnConversorUnidades", QStringLiteral("Conversor de Unidades"), "grpFerramentas", "tabUtilitarios",
          {}, false);
    linha("btnInformacoesSistema", QStringLiteral("Informações do Sistema"), "grpFerramentas",
          "tabUtilitarios", {}, false);
    linha("btnImportarBiblia", QStringLiteral("Importar Bíblia"), "grpFerramentas", "tabUtilitarios",
          QStringLiteral("Clique para trocar o texto da Bíblia por um módulo SWORD"), false);
    linha("btnTraducoes", QStringLiteral("Traduções"), "grpFerramentas", "tabUtilitarios",
          QStringLiteral("Clique para adicionar ou remover traduções lidas ao lado do texto da Bíblia"),
          false);
    linha("btnMapasRotas", QStringLiteral("Mapas e Rotas"), "grpFerramentas", "tabUtilitarios",
          QStringLiteral("Clique para visualizar mapas e rotas da bíblia"), false, false);
    linha("btnConfiguracoesSistema", QStringLiteral("Configurações do Sistema"), "grpConfiguracoes",
          "tabUtilitarios", QStringLiteral("Clique para abrir a tela de configurações do sistema"), false);
    // Rows with habilitado true are enabled without any window registering an action; all others
    // depend on a registration.
    linha("btnConfigurarImpressora", QStringLiteral("Configurar Impressora"), "grpConfiguracoes",
          "tabUtilitarios", QStringLiteral("Clique para configurar uma impressora no programa"), true);
    linha("btnAbrir", QStringLiteral("Abrir"), "grpRelatorios", "tabRelatorios", {}, false);
    linha("btnImprimirTrecho", QStringLiteral("Imprimir Trecho"), "grpRelatorios", "tabRelatorios", {},
          false);
    // This button has an empty caption, so its action text is compared with an empty string while
    // its hint is still checked.
    linha("btnRemoverTodosItens", QString(), "grpMaisUsados", "tabRelatorios",
          QStringLiteral("Remover todos os itens"), true);
    linha("btnAjudaBibliaTessar", QStringLiteral("Ajuda da Bíblia Tessar"), "grpAjuda", "tabAjuda",
          QStringLiteral("Abre a ajuda da Bíblia Tessar"), true);
    linha("btnSuporte", QStringLiteral("Suporte"), "grpAjuda", "tabAjuda",
          QStringLiteral("Clique para abrir uma nova mensagem de e-mail para o suporte da Bíblia Tessar"),
          true);
    linha("btnSobreBibliaTessar", QStringLiteral("Sobre a Bíblia Tessar"), "grpSobre", "tabAjuda", {}, false);
    linha("btnNovidadesTessar", QStringLiteral("Novidades do Tessar"), "grpNews", "tabAjuda", {}, false);
}

void TestPrincipal::botoesDoRibbon()
{
    QFETCH(QString, nome);
    QFETCH(QString, legenda);
    QFETCH(QString, grupo);
    QFETCH(QString, aba);
    QFETCH(QString, hint);
    QFETCH(bool, habilitado);
    QFETCH(bool, visivel);

    // An unknown name yields an empty optional and the row fails before any window is built.
    const std::optional<Comando> comando = ComandoPorNome(nome);
    QVERIFY(comando);
    TfrmPrincipal* j = criaJanela();
    j->show();
    BT_CONTROLE(botao, QToolButton, j, nome);
    QAction* acao = botao->defaultAction();
    QVERIFY(acao);
    QCOMPARE(acao->objectName(), nome);
    QCOMPARE(acao->text(), legenda);
    // The group's object name and its parent page's name must match the row, so moving a button
    // between groups or tabs fails here.
    QWidget* grupoDoBotao = botao->parentWidget()->parentWidget(); // the group's content, then the group
    QVERIFY(grupoDoBotao);
    QCOMPARE(grupoDoBotao->objectName(), grupo);
    QWidget* pagina = grupoDoBotao->parentWidget();
    QCOMPARE(pagina->objectName(), aba);
    if (!hint.isEmpty()) QCOMPARE(acao->statusTip(), hint);
    // Enabled-by-default commands only need checking as they are; the others are switched off and
    // on through their registration.
    if (habilitado) {
        QVERIFY(acao->isEnabled() && botao->isEnabled());
    } else {
        // Disabled until its window registers what it does.
        RegistraAcao(*comando, {});
        QVERIFY(!acao->isEnabled() && !botao->isEnabled());
        // A no-op lambda is enough to count as registered; for btnMapasRotas the result stays
        // false because the action is hidden.
        RegistraAcao(*comando, [](TfrmPrincipal*) {});
        QCOMPARE(acao->isEnabled() && botao->isEnabled(), visivel); // a hidden action stays disabled
    }
    QCOMPARE(acao->isVisible(), visivel);
    QCOMPARE(botao->isVisibleTo(grupoDoBotao), visivel); // "Leitura" itself shows only for the separate Bible
}

// The window libraries' buttons open one child window each, however often clicked.
void TestPrincipal::botoesAbremUmaJanela_data()
{
    QTest::addColumn<QStringList>("botoes");
    QTest::addColumn<QStringList>("filhas");
    QTest::newRow("orações e dicionário")
        << QStringList{"btnOracoes", "btnDicionarioBiblico"} << QStringList{"frmOracoes", "frmDicionario"};
    QTest::newRow("conhecimento e biblioteca") << QStringList{"btnBaseConhecimento", "btnBiblioteca"}
                                               << QStringList{"frmConhecimento", "frmBiblioteca"};
    QTest::newRow("compromissos e planejamento") << QStringList{"btnCompromissos", "btnPlanejamento"}
                                                 << QStringList{"frmCompromissos", "frmPlanejamento"};
}

void TestPrincipal::botoesAbremUmaJanela()
{
    QFETCH(QStringList, botoes);
    QFETCH(QStringList, filhas);
    TfrmPrincipal* j = criaJanela();
    // Each action is triggered twice; expecting one sub-window per button shows the second trigger
    // reuses the window instead of opening another.
    for (const QString& nome : botoes) {
        QAction* acao = j->Ribbon()->comando(nome);
        QVERIFY(acao->isEnabled());
        acao->trigger();
        acao->trigger();
    }
    QStringList abertas;
    // subWindowList returns windows in creation order, so the list must match the buttons' order
    // in the row.
    for (QMdiSubWindow* sub : j->mdiArea()->subWindowList())
        abertas << sub->widget()->objectName();
    QCOMPARE(abertas, filhas);
    // Neither opening nor reopening may raise a message.
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 0);
}

// "Mapas e Rotas" is hidden but wired; the calendar and the appointments' reminder are in place.
void TestPrincipal::mapasCalendarioEAviso()
{
    TfrmPrincipal* j = criaJanela();
    // The calendar command is enabled and the appointments reminder exists as a child as soon as
    // the window is built.
    QVERIFY(j->Ribbon()->comando(QStringLiteral("btnCalendario"))->isEnabled());
    QVERIFY(j->findChild<AvisoCompromissos*>(QStringLiteral("avisoCompromissos")));
    QAction* mapas = j->Ribbon()->comando(QStringLiteral("btnMapasRotas"));
    QVERIFY(!mapas->isVisible());
    // Making the action visible is enough for it to report enabled, which is what the next check
    // relies on.
    mapas->setVisible(true); // as if shown: then it opens the window
    QVERIFY(mapas->isEnabled());
    // RoteiroJanelas records windows instead of showing them; it is active only around the trigger
    // so later windows are shown normally.
    RoteiroJanelas::Ativa();
    RoteiroJanelas::Limpa();
    mapas->trigger();
    RoteiroJanelas::Desativa();
    QCOMPARE(RoteiroJanelas::Mostradas(), QStringList{QStringLiteral("frmMapas")});
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 0);
}

void TestPrincipal::comandosDeclarados()
{
    TfrmPrincipal* j = criaJanela();
    TRibbon* r = j->Ribbon();
    QSet<QString> nomes;
    // Walks the declared command table: each name is unique, maps back to the same command, and
    // has an action with that object name and caption.
    for (const DefinicaoComando& d : Comandos()) {
        const QString nome = NomeComando(d.comando);
        QVERIFY2(!nomes.contains(nome), qPrintable(nome + QStringLiteral(" is declared twice")));
        nomes.insert(nome);
        QCOMPARE(ComandoPorNome(nome), std::optional<Comando>(d.comando));
        QAction* acao = r->comando(nome);
        QVERIFY2(acao, qPrintable(nome));
        QCOMPARE(acao->objectName(), nome);
        QCOMPARE(acao->text(), LegendaComando(d.comando));
        // Its button: in a tab, else in the application menu, else in the quick-access bar.
        QToolButton* botao = nullptr;
        // The button is looked for under the plain name first, then the mnu_ and qat_ prefixes;
        // the first one found is used.
        for (const QString& prefixo : {QString(), QStringLiteral("mnu_"), QStringLiteral("qat_")})
            if (!botao) botao = j->findChild<QToolButton*>(prefixo + nome);
        QVERIFY2(botao, qPrintable(nome + QStringLiteral(" has no button")));
        // A button either carries the action itself or only copies its caption; either way it must
        // agree with the action.
        if (botao->defaultAction())
            QCOMPARE(botao->defaultAction(), acao);
        else
            QCOMPARE(botao->text(), acao->text());
    }
    // The ribbon has no command besides the declared ones.
    QCOMPARE(r->comandos().size(), QtdComandos);
    QVERIFY(!ComandoPorNome(u"btnInexistente"));
}

void TestPrincipal::abasMenuEAcessoRapido()
{
    TfrmPrincipal* j = criaJanela();
    j->show();
    TRibbon* r = j->Ribbon();
    // Title, minimum size and maximized state are set by the window's constructor, before any
    // settings are applied.
    QCOMPARE(j->windowTitle(), QStringLiteral("Bíblia Tessar 3.0"));
    QCOMPARE(j->minimumSize(), QSize(970, 600));
    QVERIFY(j->windowState() & Qt::WindowMaximized);

    const QStringList abas{QStringLiteral("Pessoal"), QStringLiteral("Utilitários"),
                           QStringLiteral("Relatórios"), QStringLiteral("Ajuda")};
    // Four tabs in fixed order, with the first one current.
    QCOMPARE(r->numeroAbas(), abas.size());
    for (int i = 0; i < abas.size(); ++i)
        QCOMPARE(r->barraAbas()->tabText(i), abas.at(i));
    QCOMPARE(r->abaAtual(), 0);

    QStringList grupos;
    // Group titles are gathered tab by tab, in order, so the eleven expected titles also check
    // which tab holds each group.
    for (int i = 0; i < r->numeroAbas(); ++i)
        for (TRibbonGrupo* g : r->grupos(i))
            grupos << g->titulo();
    QCOMPARE(grupos, QStringList({QStringLiteral("Leitura"), QStringLiteral("Cadastros"),
                                  QStringLiteral("Acessórios"), QStringLiteral("Acesso"),
                                  QStringLiteral("Ferramentas"), QStringLiteral("Configurações"),
                                  QStringLiteral("Relatórios"), QStringLiteral("Mais Usados"),
                                  QStringLiteral("Ajuda"), QStringLiteral("Sobre"), QStringLiteral("News")}));
    // The most-used reports strip is a list widget named ossRelatorios.
    QVERIFY(j->findChild<QListWidget*>(QStringLiteral("ossRelatorios")));

    // Application menu with its extra pane.
    TRibbonMenuAplicacao* menu = r->menuAplicacao();
    QCOMPARE(menu->tituloPainelExtra()->text(), QStringLiteral("Bíblia Tessar na Internet"));
    const QList<QPair<QString, QString>> entradas{
        {QStringLiteral("mnu_btnMudarUsuarioAtivo"), QStringLiteral("Mudar Usuário Ativo")},
        {QStringLiteral("mnu_btnBackup"), QStringLiteral("Backup")},
        {QStringLiteral("mnu_btnAlterarSenhaUsuario"), QStringLiteral("Alterar Senha de Usuário")},
        {QStringLiteral("mnu_btnConfiguracoesSistema"), QStringLiteral("Configurações do Sistema")},
        {QStringLiteral("mnu_btnSairBibliaTessar"), QStringLiteral("Sair da Bíblia Tessar")},
        {QStringLiteral("mnu_btnHomePage"), QStringLiteral("Visite nossa Home Page")},
        {QStringLiteral("mnu_btnNovaVersao"), QStringLiteral("Veja se há uma nova versão da Bíblia Tessar")},
    };
    // Each application-menu entry is a button whose object name is the command name with the mnu_
    // prefix.
    for (const auto& [objeto, texto] : entradas) {
        BT_CONTROLE(b, QToolButton, menu, objeto);
        QCOMPARE(b->text(), texto);
    }
    BT_CONTROLE(novaVersao, QToolButton, menu, QStringLiteral("mnu_btnNovaVersao"));
    // The click goes through the abreEndereco hook; only the ending of the recorded address is
    // checked.
    novaVersao->click();
    QCOMPARE(m_enderecos.size(), 1);
    QVERIFY(m_enderecos.first().toString().endsWith(QLatin1String("/download.asp")));

    // Quick-access bar and the ribbon's Portuguese menus.
    QCOMPARE(r->acessoRapido(), QStringList({QStringLiteral("btnRelatorios"), QStringLiteral("btnCalendario"),
                                             QStringLiteral("btnMudarUsuarioAtivo")}));
    QCOMPARE(r->comando(QStringLiteral("btnMudarUsuarioAtivo"))->toolTip(),
             QStringLiteral("Clique para mudar o usuário ativo"));
    // Takes the caller's menu, lists its entries (a submenu by its title, separators skipped) and
    // deletes it.
    auto textos = [](QMenu* m) {
        QStringList t;
        for (QAction* a : m->actions())
            if (!a->isSeparator()) t << (a->menu() ? a->menu()->title() : a->text());
        delete m;
        return t;
    };
    BT_CONTROLE(oracoes, QToolButton, j, QStringLiteral("btnOracoes"));
    // A ribbon button's context menu offers adding it, customising, moving the bar below and
    // minimising.
    QCOMPARE(textos(r->criaMenuContexto(oracoes)),
             QStringList({QStringLiteral("&Adicionar a barra de Acesso Rápido"),
                          QStringLiteral("Customize a barra de Acesso Rápido"),
                          QStringLiteral("&Mostra a barra de Acesso Rápido abaixo do Ribbon"),
                          QStringLiteral("Minimizar o Ribbon")}));
    // A group's context menu names the group in its first entry.
    QCOMPARE(textos(r->criaMenuContexto(r->grupo(QStringLiteral("grpAcessorios")))).first(),
             QStringLiteral("&Adicionar Acessórios a barra de Acesso Rápido"));
    // With the bar below the ribbon, a button on the bar offers removal first and the option to
    // move the bar back above.
    r->defineAcessoRapidoAbaixo(true);
    BT_CONTROLE(calendarioNaBarra, QToolButton, r, QStringLiteral("qat_btnCalendario"));
    const QStringList daBarra = textos(r->criaMenuContexto(calendarioNaBarra));
    QCOMPARE(daBarra.first(), QStringLiteral("&Remover da barra de Acesso Rápido"));
    QVERIFY(daBarra.contains(QStringLiteral("&Mostra a barra de Acesso Rápido acima do Ribbon")));
}

void TestPrincipal::registroDeAcoes()
{
    TfrmPrincipal* j = criaJanela();
    QAction* oracoes = j->Ribbon()->comando(QStringLiteral("btnOracoes"));
    // Clearing the registration disables the button even though the window already exists.
    RegistraAcao(Comando::Oracoes, {}); // the windows register themselves when the window is made
    QVERIFY(!oracoes->isEnabled());
    TfrmPrincipal* recebida = nullptr;
    // The registered lambda receives the main window whose action was triggered.
    RegistraAcao(Comando::Oracoes, [&recebida](TfrmPrincipal* p) { recebida = p; });
    QVERIFY(oracoes->isEnabled());
    oracoes->trigger();
    QCOMPARE(recebida, j);

    // The quick-access "Relatórios" does what "Abrir" does.
    int relatorios = 0;
    // One registration drives both the quick-access "Relatórios" button and "Abrir": each click
    // adds one, giving 2.
    RegistraAcao(Comando::Abrir, {});
    QVERIFY(!j->Ribbon()->comando(QStringLiteral("btnRelatorios"))->isEnabled());
    RegistraAcao(Comando::Abrir, [&relatorios](TfrmPrincipal*) { ++relatorios; });
    QVERIFY(j->Ribbon()->comando(QStringLiteral("btnRelatorios"))->isEnabled());
    BT_CONTROLE(relatoriosNaBarra, QToolButton, j, QStringLiteral("qat_btnRelatorios"));
    relatoriosNaBarra->click();
    j->Ribbon()->comando(QStringLiteral("btnAbrir"))->trigger();
    QCOMPARE(relatorios, 2);

    // Clearing again disables the action, so a window that unregisters leaves no live button
    // behind.
    RegistraAcao(Comando::Oracoes, {});
    QVERIFY(!oracoes->isEnabled());
}

void TestPrincipal::leituraProjetadaPassaLinhas()
{
    // The registered hook gives the alternating plan's full screen the reading window's steps.
    QCOMPARE(CriaBibliaFicticia(1), QString());
    // The projection actions register the hook that links the full screen to the reading window.
    RegistraAcoesProjecao();
    const NovoPlano plano = PlanoPadrao(TipoPlano::UmAnoAlternada);
    const Resultado<LinhasPlano> linhas = GeraPlano(plano, QDate(2026, 3, 15), QStringLiteral("1234567"));
    QVERIFY(linhas.ok());
    // valorOu(0) turns a failed save into 0, so n > 0 shows the plan was stored and n is the
    // plan's code given to AbreLeitura.
    const int n = GravaPlano(plano, *linhas, 1).valorOu(0);
    QVERIFY(n > 0);
    TfrmLeitura* leitura = AbreLeitura(n);
    BT_CONTROLE(titulo, QLabel, leitura, "lbTituloLeitura");
    leitura->TelaCheia();
    QPointer<TfrmTelaCheia> tela = TelaCheiaAberta();
    QVERIFY(tela && tela->isVisible());
    QCOMPARE(tela->modo(), 2);
    const QList<std::pair<int, QString>> passos{{Qt::Key_Left, QStringLiteral("Gênesis 1")},
                                                {Qt::Key_Right, QStringLiteral("Gênesis 2")},
                                                {Qt::Key_Left, QStringLiteral("Gênesis 1")}};
    // Left, Right, Left: after each key the reading window's title and the projected reference
    // move together, the reference being the chapter followed by ":1".
    for (const auto& [tecla, capitulo] : passos) {
        QTest::keyClick(tela, Qt::Key(tecla));
        QCOMPARE(titulo->text(), capitulo);
        QCOMPARE(ExigeControle<RotuloProjecao>(tela, "lbReferencia")->texto(),
                 capitulo + QStringLiteral(":1"));
    }
    tela->close();
    // Deferred deletions are processed so the closed full screen is really gone before the reading
    // window is closed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The reading window is a single window not owned by m_janela, so it is closed here
    // explicitly.
    FechaJanelaUnica(ReferenciaJanelaUnica<TfrmLeitura>());
}

void TestPrincipal::dicasDeTeclas()
{
    TfrmPrincipal* j = criaJanela();
    j->show();
    // Key tips are drawn on the shown window, so the test waits until it is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(j));
    int pesquisas = 0;
    RegistraAcao(Comando::PesquisaBiblica, [&pesquisas](TfrmPrincipal*) { ++pesquisas; });
    TRibbon* r = j->Ribbon();

    QTest::keyClick(j, Qt::Key_Alt);
    QVERIFY(r->dicasTeclasAtivas());
    // The tips are sorted before comparing, so their order on screen does not matter.
    QStringList dicas = r->dicasTeclasVisiveis();
    dicas.sort();
    QCOMPARE(dicas, QStringList({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                 QStringLiteral("A"), QStringLiteral("D"), QStringLiteral("P"),
                                 QStringLiteral("R"), QStringLiteral("U")}));

    // U selects the tab at index 1 and shows that tab's button tips.
    QTest::keyClick(j, Qt::Key_U);
    QCOMPARE(r->abaAtual(), 1);
    const QString dica = r->dicaTecla(QStringLiteral("btnPesquisaBiblica"));
    QVERIFY(!dica.isEmpty());
    QVERIFY(r->dicasTeclasVisiveis().contains(dica));
    // The hidden "Mapas e Rotas" button must show no tip: either it has none or that tip is not
    // among the visible ones.
    QVERIFY(!r->dicasTeclasVisiveis().contains(r->dicaTecla(QStringLiteral("btnMapasRotas"))) ||
            r->dicaTecla(QStringLiteral("btnMapasRotas")).isEmpty());
    // The tip may have more than one character; typing it all triggers the registered action once
    // and ends tip mode.
    QTest::keyClicks(j, dica);
    QCOMPARE(pesquisas, 1);
    QVERIFY(!r->dicasTeclasAtivas());

    // Esc steps back from the buttons to the tabs, then out.
    QTest::keyClick(j, Qt::Key_Alt);
    // R selects the tab at index 2.
    QTest::keyClick(j, Qt::Key_R);
    QCOMPARE(r->abaAtual(), 2);
    // The first Esc goes back from button tips to tab tips (P is visible again); the second leaves
    // tip mode.
    QTest::keyClick(j, Qt::Key_Escape);
    QVERIFY(r->dicasTeclasVisiveis().contains(QStringLiteral("P")));
    QTest::keyClick(j, Qt::Key_Escape);
    QVERIFY(!r->dicasTeclasAtivas());
}

// Alt+letter in a child window presses the window's own button and leaves the ribbon alone.
void TestPrincipal::aceleradoresDaJanelaFilha()
{
    // One book with one verse whose text contains "texto", so the search below finds exactly one
    // reference.
    for (const char* sql : {"insert into livros (codigo, livro, nome, capitulos, versiculos, testamento) "
                            "values (1, 'GN', 'Gênesis', 3, 3, 1)",
                            "insert into biblia (codigo, livro, capitulo, versiculo, texto, maxVersiculo) "
                            "values (1, 'GN', 3, 1, ' Um texto. ', 1)"})
        QVERIFY(ExecutaSQL(QString::fromUtf8(sql)).ok());
    TfrmPrincipal* j = criaJanela();
    j->show();
    QVERIFY(QTest::qWaitForWindowExposed(j));
    // Keyboard shortcuts need an active window, so the test waits for activation as well as
    // exposure.
    j->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(j));
    TRibbon* r = j->Ribbon();
    BT_CONTROLE(botao, QToolButton, j, QStringLiteral("btnPesquisaBiblica"));
    botao->click();
    QWidget* janela = ReferenciaJanelaUnica<TfrmPesquisaBiblica>().data();
    QVERIFY(janela);
    BT_CONTROLE(palavra, QLineEdit, janela, "edtPalavra");
    BT_CONTROLE(criterios, QTreeWidget, janela, "gridCriterios");
    BT_CONTROLE(rodape, QLabel, janela, "lbRodape");
    palavra->setFocus();
    QTest::keyClicks(palavra, QStringLiteral("texto"));
    // The current tab is noted to prove Alt+P below does not switch ribbon tabs.
    const int aba = r->abaAtual();

    // A button's accelerator clicks it a moment later (animateClick).
    QTest::keyClick(palavra, Qt::Key_A, Qt::AltModifier);
    QVERIFY(!r->dicasTeclasAtivas());
    QTRY_COMPARE(criterios->topLevelItemCount(), 1);

    // Alt+P runs the search in the child window; the tab is unchanged and the footer reports one
    // reference.
    QTest::keyClick(palavra, Qt::Key_P, Qt::AltModifier);
    QVERIFY(!r->dicasTeclasAtivas());
    QCOMPARE(r->abaAtual(), aba);
    QTRY_COMPARE(rodape->text(), QStringLiteral("1 referência(s) encontradas."));

    // Alt alone still shows the tips.
    QTest::keyClick(palavra, Qt::Key_Alt);
    QVERIFY(r->dicasTeclasAtivas());
    // Esc closes the tips opened by Alt alone.
    QTest::keyClick(palavra, Qt::Key_Escape);
}

// Every window that answers F1 names a page of its own that the build put beside the program,
// with some text in it.
void TestPrincipal::ajudaDeCadaJanela()
{
    QCOMPARE(CriaBibliaFicticia(1), QString());
    DefinePastaAjuda(QString()); // the program's own folder: the build's copy of the pages
    // The help folder the program uses is kept so a window that only falls back to the index page
    // can be caught.
    const QString pasta = PastaAjudaPrograma();
    using Fabrica = std::function<QWidget*()>;
    // One factory per window; the main window goes through criaJanela so cleanup deletes it, the
    // rest are deleted in the loop.
    const QList<std::pair<const char*, Fabrica>> janelas = {
        {"TfrmPrincipal", [this] { return criaJanela(); }},
        {"TfrmLogin", [] { return new TfrmLogin; }},
        {"TfrmUsuarios", [] { return new TfrmUsuarios; }},
        {"TfrmOpcoes", [] { return new TfrmOpcoes; }},
        {"TfrmFavoritos", [] { return new TfrmFavoritos; }},
        {"TfrmBiblia", [] { return new TfrmBiblia; }},
        {"TPainelBiblia", [] { return new TPainelBiblia(TPainelBiblia::Hospede::Painel); }},
        {"TfrmBibliaReferencia", [] { return new TfrmBibliaReferencia; }},
        {"TfrmPesquisaBiblica", [] { return new TfrmPesquisaBiblica; }},
        {"TfrmPesquisa", [] { return new TfrmPesquisa(QStringLiteral("oracoes")); }},
        {"TfrmNovoPlanoLeitura", [] { return new TfrmNovoPlanoLeitura; }},
        {"TfrmLeitura", [] { return new TfrmLeitura; }},
        {"TfrmLeituraCapitulo", [] { return new TfrmLeituraCapitulo; }},
        {"TfrmTelaCheia", [] { return new TfrmTelaCheia; }},
        {"TfrmDataShow", [] { return new TfrmDataShow; }},
        {"TfrmIncluindoTexto", [] { return new TfrmIncluindoTexto; }},
        {"TfrmCompromissos", [] { return new TfrmCompromissos; }},
        {"TfrmCalendario", [] { return new TfrmCalendario; }},
        {"TfrmPlanejamento", [] { return new TfrmPlanejamento; }},
        {"TfrmDevocionais", [] { return new TfrmDevocionais; }},
        {"TfrmOracoes", [] { return new TfrmOracoes; }},
        {"TfrmConhecimento", [] { return new TfrmConhecimento; }},
        {"TfrmImagens", [] { return new TfrmImagens; }},
        {"TfrmBiblioteca", [] { return new TfrmBiblioteca; }},
        {"TfrmMapas", [] { return new TfrmMapas; }},
        {"TfrmDicionario", [] { return new TfrmDicionario; }},
        {"TfrmConversor", [] { return new TfrmConversor; }},
        {"TfrmEnviarEmail", [] { return new TfrmEnviarEmail; }},
        {"TfrmInformacoes", [] { return new TfrmInformacoes; }},
        {"TfrmSobre", [] { return new TfrmSobre; }},
        {"TfrmImportarBiblia", [] { return new TfrmImportarBiblia; }},
        {"TfrmImprimirTrecho", [] { return new TfrmImprimirTrecho; }},
        {"TfrmParametros", [] { return new TfrmParametros; }},
    };
    QStringList faltam;
    for (const auto& [nome, fabrica] : janelas) {
        QWidget* janela = fabrica();
        const QString pagina = PaginaAjudaDe(janela);
        QFile f(pagina);
        // A page counts as missing if there is none, if it is just the index, if it cannot be read
        // or if it has no <h1>; all misses are gathered and reported at once.
        if (pagina.isEmpty() || pagina == pasta + IndiceAjuda || !f.open(QIODevice::ReadOnly) ||
            !f.readAll().contains("<h1>"))
            faltam << QString::fromLatin1(nome) + QStringLiteral(": ") + pagina;
        if (janela != m_janela) delete janela;
    }
    QVERIFY2(faltam.isEmpty(), qPrintable(faltam.join(QLatin1Char('\n'))));
}

// ---- layout file ----------------------------------------------------------------------------

void TestPrincipal::layoutIdaEVolta()
{
    const QString arquivo = m_pasta->caminho() + QStringLiteral("cfgrbn.ini");
    // The layout file is cfgrbn.ini in the data folder.
    QCOMPARE(TfrmPrincipal::ArquivoLayout(), arquivo);
    {
        TfrmPrincipal* j = criaJanela();
        TRibbon* r = j->Ribbon();
        // A button and a whole group are added, the calendar removed, the bar moved below and the
        // ribbon minimised, all to be saved when the window is deleted.
        QVERIFY(r->adicionaAoAcessoRapido(QStringLiteral("btnOracoes")));
        QVERIFY(r->adicionaAoAcessoRapido(QStringLiteral("grpAcessorios")));
        r->removeDoAcessoRapido(QStringLiteral("btnCalendario"));
        r->defineAcessoRapidoAbaixo(true);
        r->defineMinimizado(true);
        delete m_janela; // saved when the window goes
        m_janela = nullptr;
    }
    QVERIFY(QFile::exists(arquivo));
    TfrmPrincipal* j = criaJanela();
    TRibbon* r = j->Ribbon();
    // After reloading, the defaults minus the calendar come first and the added items follow in
    // the order added.
    QCOMPARE(r->acessoRapido(),
             QStringList({QStringLiteral("btnRelatorios"), QStringLiteral("btnMudarUsuarioAtivo"),
                          QStringLiteral("btnOracoes"), QStringLiteral("grpAcessorios")}));
    QVERIFY(r->acessoRapidoAbaixo());
    QVERIFY(r->minimizado());
    BT_CONTROLE(acessoriosNaBarra, QToolButton, r, QStringLiteral("qat_grpAcessorios"));
    // A group placed on the bar becomes a button that opens a menu.
    QVERIFY(acessoriosNaBarra->menu());
    // Reloading a layout does not change the starting tab.
    QCOMPARE(r->abaAtual(), 0);
    QVERIFY(RoteiroDialogos::Mensagens().isEmpty());
    // A valid file raises no message and asks for no restart.
    QCOMPARE(m_reinicios, 0);
}

void TestPrincipal::layoutIlegivel_data()
{
    QTest::addColumn<QByteArray>("conteudo");
    QTest::addColumn<bool>("aceito");

    // Empty and blank files count as no layout and are accepted.
    QTest::newRow("vazio") << QByteArray() << true;
    QTest::newRow("só brancos") << QByteArray("\n  \n") << true;
    QTest::newRow("válido") << QByteArray("[Ribbon]\nVersao=1\nAcessoRapido=btnOracoes\n") << true;
    // Binary bytes; sizeof minus 1 drops only the literal's final null, keeping the embedded ones.
    static const char lixo[] = "\x00\x01\xff\xfe garbage\x02";
    QTest::newRow("lixo binário") << QByteArray(lixo, sizeof lixo - 1) << false;
    // Rejected cases: another version, no version, a quick-access item that does not exist, and a
    // boolean that is not one.
    QTest::newRow("outra versão") << QByteArray("[Ribbon]\nVersao=7\n") << false;
    QTest::newRow("sem versão") << QByteArray("[Ribbon]\nAcessoRapido=btnOracoes\n") << false;
    QTest::newRow("item que não existe")
        << QByteArray("[Ribbon]\nVersao=1\nAcessoRapido=btnOracoes,btnSumiu\n") << false;
    QTest::newRow("booleano inválido") << QByteArray("[Ribbon]\nVersao=1\nMinimizado=talvez\n") << false;
}

void TestPrincipal::layoutIlegivel()
{
    QFETCH(QByteArray, conteudo);
    QFETCH(bool, aceito);
    const QString arquivo = m_pasta->caminho() + QStringLiteral("cfgrbn.ini");
    GravaArquivo(arquivo, conteudo);

    // The file is read while the window is being built, so the outcome is checked right after
    // construction.
    TfrmPrincipal* j = criaJanela();
    const QList<MensagemMostrada>& m = RoteiroDialogos::Mensagens();
    if (aceito) {
        QVERIFY(m.isEmpty());
        // Accepted files leave the ribbon's tag at 0 and ask for no restart.
        QCOMPARE(j->Ribbon()->tag(), 0);
        QCOMPARE(m_reinicios, 0);
        return;
    }
    // A rejected file gives one warning, is emptied, sets tag 999, asks for one restart and leaves
    // the default three quick-access items.
    QCOMPARE(m.size(), 1);
    QCOMPARE(m.first().texto,
             QStringLiteral("Houveram alterações na barra de acesso da Bíblia Tessar. O programa será "
                            "<b>reiniciado</b> para corrigir este problema."));
    QCOMPARE(m.first().titulo, QStringLiteral("Atenção !"));
    QCOMPARE(m.first().flags, 48);
    QCOMPARE(LeArquivo(arquivo), QByteArray());
    QCOMPARE(j->Ribbon()->tag(), 999);
    QCOMPARE(m_reinicios, 1);
    QCOMPARE(j->Ribbon()->acessoRapido().size(), 3); // the defaults
    delete m_janela;                                 // tag 999: nothing saved over the emptied file
    m_janela = nullptr;
    QCOMPARE(LeArquivo(arquivo), QByteArray());
}

// ---- closing --------------------------------------------------------------------------------

void TestPrincipal::fechamento_data()
{
    // pedirBackup and backupVerificado set up the window; respostas are queued answers, the first
    // for the exit question and the second, if any, for the backup question.
    QTest::addColumn<bool>("pedirBackup");
    QTest::addColumn<bool>("backupVerificado");
    QTest::addColumn<QList<int>>("respostas");
    QTest::addColumn<QStringList>("titulos");
    QTest::addColumn<bool>("fechou");
    QTest::addColumn<bool>("backup");

    const QString confirme = QStringLiteral("Confirme");
    const QString backup = QStringLiteral("Backup da Bíblia Tessar");
    // mrNao refuses the exit; mrNenhum (closing the question's title bar) also counts as a
    // refusal.
    QTest::newRow("não confirma") << true << true << QList<int>{mrNao} << QStringList{confirme} << false
                                  << false;
    QTest::newRow("fecha pela barra de título da pergunta")
        << false << true << QList<int>{mrNenhum} << QStringList{confirme} << false << false;
    // Without the backup setting only the exit question is asked.
    QTest::newRow("sem pedir backup")
        << false << true << QList<int>{mrSim} << QStringList{confirme} << true << false;
    // Accepting the backup calls the hook once; refusing it still closes without backup.
    QTest::newRow("backup aceito") << true << true << QList<int>{mrSim, mrSim}
                                   << QStringList{confirme, backup} << true << true;
    QTest::newRow("backup recusado") << true << true << QList<int>{mrSim, mrNao}
                                     << QStringList{confirme, backup} << true << false;
    // The failure was said by the backup window; the program stays open.
    QTest::newRow("backup falhou") << true << false << QList<int>{mrSim, mrSim}
                                   << QStringList{confirme, backup} << false << true;
}

void TestPrincipal::fechamento()
{
    QFETCH(bool, pedirBackup);
    QFETCH(bool, backupVerificado);
    QFETCH(QList<int>, respostas);
    QFETCH(QStringList, titulos);
    QFETCH(bool, fechou);
    QFETCH(bool, backup);

    // PedirBackup decides whether the backup question follows a confirmed exit.
    Config().define(Configuracao::PedirBackup, pedirBackup);
    m_backupVerificado = backupVerificado;
    TfrmPrincipal* j = criaJanela();
    j->show();
    // A self-deleting child in the MDI area; the QPointer shows whether the exit closed it.
    QPointer<QWidget> filha = new JanelaTeste;
    j->AdicionaFilha(filha)->show();
    // The width is changed after the window is built, to see whether the exit writes it to user
    // 1's row.
    Config().define(Configuracao::WidthPnlBiblia, 321);
    for (int r : respostas)
        RoteiroDialogos::RespondeMensagem(r);

    // close() returns whether the close event was accepted.
    QCOMPARE(j->close(), fechou);
    QCOMPARE(Titulos(RoteiroDialogos::Mensagens()), titulos);
    const QList<MensagemMostrada>& m = RoteiroDialogos::Mensagens();
    QCOMPARE(m.first().texto, QStringLiteral("Deseja sair da <b>Bíblia Tessar</b>?"));
    QCOMPARE(m.first().flags, 292);
    if (m.size() > 1) {
        QCOMPARE(m.at(1).texto,
                 QStringLiteral("Deseja realizar o backup dos dados da <b>Bíblia Tessar</b> agora ?"));
        QCOMPARE(m.at(1).flags, 36);
    }
    // The backup hook runs only when the backup question was answered yes.
    QCOMPARE(m_backupsAoSair, backup ? 1 : 0);
    QCOMPARE(j->Encerrada(), fechou);
    QCOMPARE(m_encerramentos, fechou ? 1 : 0);
    // Once the exit is confirmed the width is kept and the child windows close, backup or not.
    const bool confirmado = respostas.first() == mrSim;
    QCOMPARE(PegaInteiroSQL(QStringLiteral("select widthPnlBiblia from configPessoal where usuario = 1"))
                 .valorOu({}),
             confirmado ? 321 : 250);
    // QTRY waits because the child is deleted through the event loop.
    if (confirmado)
        QTRY_VERIFY(filha.isNull());
    else
        QVERIFY(!filha.isNull());
}

void TestPrincipal::backupPeloMenu()
{
    // PedirBackup is on to show that even then the menu's backup asks nothing.
    Config().define(Configuracao::PedirBackup, true);
    TfrmPrincipal* j = criaJanela();
    j->show();
    BT_CONTROLE(backup, QToolButton, j->Ribbon()->menuAplicacao(), QStringLiteral("mnu_btnBackup"));
    backup->click();

    // The backup window opens while the program keeps running: no question, nothing closed.
    QCOMPARE(m_janelasBackup, 1);
    QVERIFY(RoteiroDialogos::Mensagens().isEmpty());
    QVERIFY(j->isVisible());
    QVERIFY(!j->Encerrada());
    QCOMPARE(m_backupsAoSair, 0);
}

// The program's own icon: it follows the computer's option, and its menu opens the window, lists
// today's appointments of the user (done and cancelled ones left out) and ends the program.
void TestPrincipal::iconeNaAreaDeNotificacao()
{
    // The clock is fixed so "today" is that day; Relogio::Solta releases it at the end.
    Relogio::Fixa(QDateTime(QDate(2026, 5, 4), QTime(10, 0)));
    // Five appointments: two of user 1 for today with 'P' and null status, one 'L' of user 1, one
    // of user 2 and one for the next day; only the first two are listed, 08:00 before 14:30 though
    // inserted in the other order.
    for (const char* sql : {"insert into compromissos (codigo, usuario, data, hora, texto, status) values "
                            "(1, 1, '2026-05-04', '14:30', 'Ensaio do coral', 'P'), "
                            "(2, 1, '2026-05-04', '08:00', 'Reunião de oração', null), "
                            "(3, 1, '2026-05-04', '09:00', 'Cancelado', 'L'), "
                            "(4, 2, '2026-05-04', '09:00', 'De outro usuário', 'P'), "
                            "(5, 1, '2026-05-05', '09:00', 'Amanhã', 'P')"})
        QVERIFY(ExecutaSQL(QString::fromUtf8(sql)).ok());
    // The icon follows MostrarIconeMonitor as it changes, without starting the tray again.
    Config().define(Configuracao::MostrarIconeMonitor, false);
    TfrmPrincipal* j = criaJanela();
    BandejaPrograma* b = IniciaBandeja(j);
    // A second call for the same window returns the same object.
    QCOMPARE(IniciaBandeja(j), b); // one icon per window
    QVERIFY(!b->visivel());
    Config().define(Configuracao::MostrarIconeMonitor, true);
    QVERIFY(b->visivel());

    b->MontaMenu();
    QStringList textos;
    for (QAction* a : b->menu()->actions())
        if (!a->isSeparator()) textos << a->text();
    QCOMPARE(textos, (QStringList{QStringLiteral("Abrir"), QStringLiteral("Compromissos de hoje"),
                                  QStringLiteral("Reunião de oração às 08:00"),
                                  QStringLiteral("Ensaio do coral às 14:30"), QStringLiteral("Sair")}));
    // Minimised, then "Abrir" from the menu restores and shows the window.
    j->showMinimized();
    b->menu()->findChild<QAction*>(QStringLiteral("acBandejaAbrir"))->trigger();
    QVERIFY(j->isVisible());
    QVERIFY(!j->isMinimized());

    // "Sair" closes through the usual question.
    Config().define(Configuracao::PedirBackup, false);
    RoteiroDialogos::RespondeMensagem(mrSim);
    b->menu()->findChild<QAction*>(QStringLiteral("acBandejaSair"))->trigger();
    QCOMPARE(Titulos(RoteiroDialogos::Mensagens()), QStringList{QStringLiteral("Confirme")});
    QVERIFY(j->Encerrada());
    Relogio::Solta();
}

// ---- child documents ------------------------------------------------------------------------

void TestPrincipal::janelaUnica()
{
    TfrmPrincipal* j = criaJanela();
    j->show();
    // The registered action opens the single JanelaTeste, so each click either creates it or
    // brings it forward.
    RegistraAcao(Comando::Oracoes, [](TfrmPrincipal*) { AbreJanelaUnica<JanelaTeste>(); });
    BT_CONTROLE(botao, QToolButton, j, QStringLiteral("btnOracoes"));
    botao->click();
    QWidget* primeira = ReferenciaJanelaUnica<JanelaTeste>().data();
    QVERIFY(primeira);
    // Its parent is a QMdiSubWindow, so the window was opened inside the MDI area.
    QVERIFY(qobject_cast<QMdiSubWindow*>(primeira->parentWidget()));

    // Another window, then the first one's button again: the same window comes to the front.
    AbreJanelaUnica<OutraJanela>();
    // OutraJanela is another type, so it makes a second sub-window.
    QCOMPARE(j->mdiArea()->subWindowList().size(), 2);
    botao->click();
    QCOMPARE(ReferenciaJanelaUnica<JanelaTeste>().data(), primeira);
    QCOMPARE(j->mdiArea()->subWindowList().size(), 2);
    // Clicking again reuses the first window, makes no third sub-window and activates the first
    // one.
    QCOMPARE(j->mdiArea()->activeSubWindow()->widget(), primeira);

    // Closing frees it; the next click makes a new one.
    primeira->parentWidget()->close();
    QTRY_VERIFY(ReferenciaJanelaUnica<JanelaTeste>().isNull());
    botao->click();
    QVERIFY(!ReferenciaJanelaUnica<JanelaTeste>().isNull());
    // The closed frame is replaced by the new one, so the count settles back at 2.
    QTRY_COMPARE(j->mdiArea()->subWindowList().size(), 2);

    // A separate window stays out of the MDI area.
    auto* separada =
        AbreJanelaUnica<QWidget>(std::function<QWidget*()>([] { return new QWidget; }), ModoJanela::Separada);
    QVERIFY(separada->isWindow());
    QCOMPARE(AbreJanelaUnica<QWidget>(ModoJanela::Separada), separada);
    // Deleted here explicitly, since this window is a top-level window outside the MDI area.
    delete separada;
}

// ---- most-used reports ----------------------------------------------------------------------

struct Uso
{
    // One report use: the caption shown in the strip, the template file name and the menu number.
    QString caption, tabela;
    int nroMenu;
};
// Needed so QList<Uso> can be a QTest data column.
Q_DECLARE_METATYPE(QList<Uso>)

void TestPrincipal::registraAcessoRapido_data()
{
    QTest::addColumn<QList<Uso>>("usos");
    QTest::addColumn<QStringList>("esperado"); // caption=acessos, most used first

    // Each Uso in a row becomes one RegistraAcessoRapido call, in order.
    const Uso biblia{QStringLiteral("Bíblia"), QStringLiteral("biblia.rtm"), 999};
    const Uso oracoes{QStringLiteral("Orações"), QStringLiteral("oracoes.rtm"), 999};
    // Registering the same report twice gives one row with two uses.
    QTest::newRow("duas vezes o mesmo")
        << QList<Uso>{biblia, biblia} << QStringList{QStringLiteral("Bíblia=2")};
    // Sorted by uses: Bíblia with 2 comes before Orações with 1, though Orações was registered
    // first.
    QTest::newRow("mais usado primeiro")
        << QList<Uso>{oracoes, biblia, biblia}
        << QStringList{QStringLiteral("Bíblia=2"), QStringLiteral("Orações=1")};
    // Without a template name the menu number alone tells the rows apart.
    QTest::newRow("menu pelo número") << QList<Uso>{{QStringLiteral("Menu A"), QStringLiteral("x"), 3},
                                                    {QStringLiteral("Menu B"), QStringLiteral("y"), 3}}
                                      << QStringList{QStringLiteral("Menu A=2")};
    // Quotes in the caption and file name must be stored as they are and still match on the second
    // use.
    QTest::newRow("aspas no nome")
        << QList<Uso>{{QStringLiteral("Rel \"1\"'"), QStringLiteral("a\"b'.rtm"), 999},
                      {QStringLiteral("Rel \"1\"'"), QStringLiteral("a\"b'.rtm"), 999}}
        << QStringList{QStringLiteral("Rel \"1\"'=2")};
}

void TestPrincipal::registraAcessoRapido()
{
    QFETCH(QList<Uso>, usos);
    QFETCH(QStringList, esperado);
    TfrmPrincipal* j = criaJanela();
    for (const Uso& u : usos)
        QVERIFY(RegistraAcessoRapido(u.caption, u.tabela, u.nroMenu).ok());

    QList<ItemAcessoRapido> itens;
    // Reads back user 1's rows in the stored order.
    QVERIFY(LeAcessoRapido(1, itens).ok());
    QStringList lido;
    for (const ItemAcessoRapido& i : itens)
        lido << i.caption + QLatin1Char('=') + QString::number(i.acessos);
    QCOMPARE(lido, esperado);

    // The strip shows the same rows in the same order, each item's UserRole holding the template
    // name.
    QListWidget* faixa = j->ossRelatorios();
    QCOMPARE(faixa->count(), esperado.size());
    for (int i = 0; i < esperado.size(); ++i) {
        QCOMPARE(faixa->item(i)->text(), itens.at(i).caption);
        QCOMPARE(faixa->item(i)->data(Qt::UserRole).toString(), itens.at(i).tabela);
    }

    // Choosing an item hands its template to the report window.
    QString escolhido;
    RegistraAbreRelatorio([&escolhido](TfrmPrincipal*, const QString& tabela) { escolhido = tabela; });
    // Emitting itemClicked directly acts as a click on the first item.
    emit faixa->itemClicked(faixa->item(0));
    QCOMPARE(escolhido, itens.at(0).tabela);
}

void TestPrincipal::removerTodosItens()
{
    TfrmPrincipal* j = criaJanela();
    QVERIFY(RegistraAcessoRapido(QStringLiteral("Bíblia"), QStringLiteral("biblia.rtm"), 999).ok());
    // A row for user 2 is added directly; the strip shows only user 1's single item.
    QVERIFY(ContaAcessoRapido(2, QStringLiteral("Outro"), QStringLiteral("outro.rtm"), 999).ok());
    QCOMPARE(j->ossRelatorios()->count(), 1);

    BT_CONTROLE(removerTodos, QToolButton, j, QStringLiteral("btnRemoverTodosItens"));
    // Removal clears user 1's rows, in the strip and in the table, and leaves user 2's row.
    removerTodos->click();
    QCOMPARE(j->ossRelatorios()->count(), 0);
    QCOMPARE(PegaInteiroSQL(QStringLiteral("select count(*) from rapidAction where usuario = 1")).valorOu({}),
             0);
    QCOMPARE(PegaInteiroSQL(QStringLiteral("select count(*) from rapidAction where usuario = 2")).valorOu({}),
             1);
}

// ---- switching the user ---------------------------------------------------------------------

void TestPrincipal::trocaUsuario_data()
{
    QTest::addColumn<bool>("confirma");
    QTest::addColumn<bool>("pelaEtiqueta");
    // Each entry point, the menu button or the user label, is tried with the dialog confirmed and
    // cancelled.
    QTest::newRow("ok pelo menu") << true << false;
    QTest::newRow("ok pela etiqueta") << true << true;
    QTest::newRow("cancelado pelo menu") << false << false;
    QTest::newRow("cancelado pela etiqueta") << false << true;
}

void TestPrincipal::trocaUsuario()
{
    QFETCH(bool, confirma);
    QFETCH(bool, pelaEtiqueta);
    TfrmPrincipal* j = criaJanela();
    j->show();
    j->MostraUsuario(QStringLiteral("ANA"));
    // A report row for BETO, so his strip shows one item after switching.
    QVERIFY(ContaAcessoRapido(2, QStringLiteral("Do Beto"), QStringLiteral("beto.rtm"), 999).ok());
    QAction* mudar = j->Ribbon()->comando(QStringLiteral("btnMudarUsuarioAtivo"));
    QVERIFY(mudar->isEnabled());
    // The switch command is enabled by its registration: clearing disables it and
    // RegistraAcoesPrincipal enables it again.
    RegistraTrocaUsuario({});
    QVERIFY(!mudar->isEnabled());
    RegistraAcoesPrincipal();
    QVERIFY(mudar->isEnabled());

    BT_CONTROLE(etiqueta, QLabel, j, QStringLiteral("lbUsuario"));
    BT_CONTROLE(mudarPeloMenu, QToolButton, j->Ribbon()->menuAplicacao(),
                QStringLiteral("mnu_btnMudarUsuarioAtivo"));
    RoteiroJanelas::Ativa();
    RoteiroJanelas::Limpa();
    // The queued dialog handler cancels, or types BETO and confirms and returns the dialog's own
    // result.
    RoteiroJanelas::Enfileira([confirma](QDialog& d) {
        auto& janela = static_cast<TfrmTrocarUsuario&>(d);
        if (!confirma) return int(QDialog::Rejected);
        janela.edtUsuario()->setText(QStringLiteral("BETO"));
        janela.Confirma();
        return janela.result();
    });
    if (pelaEtiqueta)
        QTest::mouseClick(etiqueta, Qt::LeftButton);
    else
        mudarPeloMenu->click();
    RoteiroJanelas::Desativa();

    QCOMPARE(RoteiroJanelas::Mostradas(), QStringList{QStringLiteral("frmTrocarUsuario")});
    QCOMPARE(RoteiroJanelas::Pendentes(), 0);
    QVERIFY(RoteiroDialogos::Mensagens().isEmpty());
    // Cancelling the switch ends the program; confirming keeps it running.
    QCOMPARE(j->Encerrada(), !confirma);
    if (!confirma) {
        QCOMPARE(Estado().UsuarioAtual, 1);
        // An ended window closes without the exit question.
        QVERIFY(j->close()); // ending: no exit question
        QVERIFY(RoteiroDialogos::Mensagens().isEmpty());
        return;
    }
    QCOMPARE(Estado().UsuarioAtual, 2);
    // The label shows the login after two spaces.
    QCOMPARE(etiqueta->text(), QStringLiteral("  BETO"));
    // Beto's settings: separate Bible window, his row colours, his strip.
    QCOMPARE(Config().texto(Configuracao::TipoBiblia), QStringLiteral("F"));
    QVERIFY(j->Ribbon()->grupo(QStringLiteral("grpLeitura"))->isVisible());
    QVERIFY(!j->pnlBiblia()->isVisible());
    QCOMPARE(j->cxCorLinha1(), QColor(255, 0, 0));
    QCOMPARE(j->cxCorLinha2(), QColor(0, 255, 0));
    QCOMPARE(j->ossRelatorios()->count(), 1);
}

// ---- window parts ---------------------------------------------------------------------------

// "Pesquisa Bíblica" and "Bíblia com Referências" open their single windows; a double click on
// the panel's chapter shows that chapter with its cross-references.
void TestPrincipal::pesquisaEReferencias()
{
    // Same one-book, one-verse data as aceleradoresDaJanelaFilha.
    for (const char* sql : {"insert into livros (codigo, livro, nome, capitulos, versiculos, testamento) "
                            "values (1, 'GN', 'Gênesis', "
                            "3, 3, 1)",
                            "insert into biblia (codigo, livro, capitulo, versiculo, texto, maxVersiculo) "
                            "values (1, 'GN', 3, 1, "
                            "' Um texto. ', 1)"})
        QVERIFY(ExecutaSQL(QString::fromUtf8(sql)).ok());
    TfrmPrincipal* j = criaJanela();
    j->show();
    for (const char* nome : {"btnPesquisaBiblica", "btnBibliaReferencias"})
        QVERIFY2(j->Ribbon()->comando(QString::fromLatin1(nome))->isEnabled(), nome);
    BT_CONTROLE(pesquisa, QToolButton, j, QStringLiteral("btnPesquisaBiblica"));
    pesquisa->click();
    QWidget* janela = ReferenciaJanelaUnica<TfrmPesquisaBiblica>().data();
    // The search window opens inside the MDI area, and a second click reuses it.
    QVERIFY(janela && qobject_cast<QMdiSubWindow*>(janela->parentWidget()));
    pesquisa->click();
    QCOMPARE(ReferenciaJanelaUnica<TfrmPesquisaBiblica>().data(), janela);

    auto* painel = qobject_cast<TPainelBiblia*>(j->pnlBiblia());
    QVERIFY(painel);
    // Both panel features depend on the references window being available, and report so once the
    // main window exists.
    QVERIFY(painel->referenciasDisponiveis()); // the double click is live once its window exists
    QVERIFY(painel->telaCheiaDisponivel());    // and so is F5
    // The panel's request opens the references window; its chapter box reads "3" and the grid
    // lists the single verse.
    emit painel->referenciasPedidas(QStringLiteral("Gênesis"), 2);
    auto* r = qobject_cast<TfrmBibliaReferencia*>(ReferenciaJanelaUnica<TfrmBibliaReferencia>().data());
    QVERIFY(r);
    QCOMPARE(r->cbbCap()->currentText(), QStringLiteral("3"));
    QCOMPARE(r->grid()->topLevelItemCount(), 1);
    BT_CONTROLE(referencias, QToolButton, j, QStringLiteral("btnBibliaReferencias"));
    referencias->click();
    QCOMPARE(ReferenciaJanelaUnica<TfrmBibliaReferencia>().data(), r);
    // The ribbon button reuses the references window, leaving two sub-windows: search and
    // references.
    QCOMPARE(j->mdiArea()->subWindowList().size(), 2);
}

void TestPrincipal::painelBiblia()
{
    TfrmPrincipal* j = criaJanela();
    // A plain widget with a field named cbReferencia is given to the window as its Bible panel.
    auto* painel = new QWidget;
    auto* referencia = new QLineEdit(painel);
    referencia->setObjectName(QStringLiteral("cbReferencia"));
    j->DefinePainelBiblia(painel);
    // The spy is made before show(), so the exibida emission on showing is counted exactly once.
    QSignalSpy exibida(j, &TfrmPrincipal::exibida);
    j->show();
    QVERIFY(QTest::qWaitForWindowExposed(j));
    QCOMPARE(exibida.size(), 1);
    // The window renames the panel pnlBiblia, places it in splBiblia and sizes it to the
    // configured 250.
    QCOMPARE(painel->objectName(), QStringLiteral("pnlBiblia"));
    QVERIFY(j->findChild<QWidget*>(QStringLiteral("splBiblia")));
    QCOMPARE(painel->width(), 250);
    // Once shown, the news timer is running with a 4000 ms interval.
    QVERIFY(j->tmrNews()->isActive());
    QCOMPARE(j->tmrNews()->interval(), 4000);

    BT_CONTROLE(botao, QToolButton, j, QStringLiteral("btnSplitBiblia"));
    BT_CONTROLE(foco, QLineEdit, j, QStringLiteral("edtFoco"));
    QVERIFY(painel->isVisible() && botao->isVisible());
    // With type 'P' the panel is shown and the "Leitura" group hidden.
    QVERIFY(!j->Ribbon()->grupo(QStringLiteral("grpLeitura"))->isVisible());
    QCOMPARE(botao->toolTip(), QStringLiteral("Clique para esconder a Bíblia"));

    // Hiding the panel moves its button to x 0 and focus to edtFoco; showing it again puts focus
    // on cbReferencia.
    botao->click();
    QVERIFY(!painel->isVisible());
    QCOMPARE(botao->toolTip(), QStringLiteral("Clique para mostrar a Bíblia"));
    QCOMPARE(botao->x(), 0);
    QCOMPARE(QApplication::focusWidget(), foco);
    botao->click();
    QVERIFY(painel->isVisible());
    QCOMPARE(QApplication::focusWidget(), referencia);

    // The user's width is noted as the panel resizes, and the separate-window setting swaps
    // the panel for the "Leitura" group.
    BT_CONTROLE(spl, QSplitter, j, QStringLiteral("splPrincipal"));
    // Moving the splitter to 400 stores 400 as the width; QTRY waits because it is saved as the
    // panel resizes.
    spl->setSizes({400, spl->width() - 400});
    QTRY_COMPARE(Config().inteiro(Configuracao::WidthPnlBiblia), 400);
    Config().define(Configuracao::TipoBiblia, QStringLiteral("F"));
    // Emitting carregadas for the user scope makes the window reapply TipoBiblia, swapping the
    // panel for the "Leitura" group.
    emit Config().carregadas(EscopoConfig::Usuario);
    QVERIFY(!painel->isVisible());
    QVERIFY(!botao->isVisible());
    QVERIFY(j->Ribbon()->grupo(QStringLiteral("grpLeitura"))->isVisible());
}

void TestPrincipal::dicaERedimensionamento()
{
    TfrmPrincipal* j = criaJanela();
    // A maximised window ignores resize(), so the state is cleared first.
    j->setWindowState(Qt::WindowNoState);
    j->show();
    QVERIFY(QTest::qWaitForWindowExposed(j));
    j->resize(1200, 800);
    QTRY_COMPARE(j->width(), 1200);
    // At width 1200 the strip is 1040 wide, and the hint label gets the window width minus the
    // status image, the user panel and 100.
    QCOMPARE(j->ossRelatorios()->width(), 1200 - 160);
    BT_CONTROLE(figura, QWidget, j, QStringLiteral("imgStatus"));
    BT_CONTROLE(usuario, QWidget, j, QStringLiteral("pnlUsuario"));
    BT_CONTROLE(dica, QLabel, j, QStringLiteral("lbDica"));
    BT_CONTROLE(etiqueta, QLabel, j, QStringLiteral("lbUsuario"));
    QCOMPARE(dica->width(), 1200 - figura->width() - usuario->width() - 100);

    // The long part of a hint lands in the hint panel, whatever control it comes from.
    auto* filha = new JanelaTeste;
    auto* campo = new QLineEdit(filha);
    j->AdicionaFilha(filha)->show();
    // A status tip sent to a field inside a child window lands in lbDica, not in the status bar,
    // and the user label stays visible.
    QStatusTipEvent dicaLonga(QStringLiteral("Clique para abrir a tela de orações"));
    QApplication::sendEvent(campo, &dicaLonga);
    QCOMPARE(dica->text(), QStringLiteral("Clique para abrir a tela de orações"));
    QVERIFY(j->statusBar()->currentMessage().isEmpty());
    QVERIFY(etiqueta->isVisible());
}

void TestPrincipal::primeiraExecucao()
{
    QCOMPARE(CriaBibliaFicticia(1), QString());
    Config().define(Configuracao::TipoBiblia, QStringLiteral("P"));
    Config().define(Configuracao::WidthPnlBiblia, 0); // a new install stores no width
    TfrmPrincipal* j = criaJanela();
    // The window is built with MontaJanelaPrincipal before it is resized and shown.
    MontaJanelaPrincipal(j);
    j->setWindowState(Qt::WindowNoState);
    j->resize(1600, 1000);
    j->show();
    QVERIFY(QTest::qWaitForWindowExposed(j));
    // Pending events are processed so the splitter has applied its sizes before they are measured.
    QCoreApplication::processEvents();
    BT_CONTROLE(painel, QWidget, j, QStringLiteral("pnlBiblia"));
    BT_CONTROLE(mdi, QMdiArea, j, QStringLiteral("mdiArea"));
    // The natural width, at most 40% of the window; the rest is the child windows' area.
    QVERIFY2(painel->width() <= 1600 * 2 / 5, qPrintable(QString::number(painel->width())));
    QVERIFY(painel->width() >= painel->minimumSizeHint().width());
    QVERIFY(mdi->width() >= 1600 / 2);
    // The computed width is written back to the configuration.
    QCOMPARE(Config().inteiro(Configuracao::WidthPnlBiblia), painel->width());

    // A child window bigger than what is left, stored at a negative x, opens inside the area.
    auto* filha = new JanelaTeste;
    filha->resize(1400, 600);
    QMdiSubWindow* sub = j->AdicionaFilha(filha);
    sub->move(-300, 20);
    sub->show();
    auto dentro = [&] {
        const QRect area = mdi->viewport()->rect();
        return area.contains(sub->geometry());
    };
    QTRY_VERIFY(dentro());

    // A child that chose its size opens with it, not with its layout's smaller hint.
    auto* escolheu = new JanelaTeste;
    (new QVBoxLayout(escolheu))->addWidget(new QLineEdit);
    escolheu->resize(700, 450);
    QMdiSubWindow* subEscolheu = j->AdicionaFilha(escolheu);
    subEscolheu->show();
    QTRY_COMPARE(escolheu->size(), QSize(700, 450));
    // Deleting the frame also deletes escolheu, which it holds.
    delete subEscolheu;

    // Hiding and showing the panel keeps it inside.
    BT_CONTROLE(botao, QToolButton, j, QStringLiteral("btnSplitBiblia"));
    // Placed at the right edge; hiding the panel widens the area, and showing it again narrows it.
    sub->move(mdi->viewport()->width() - sub->width(), 0); // at the right edge
    botao->click();
    QTRY_VERIFY(!painel->isVisible());
    QTRY_VERIFY(dentro());
    // At full viewport width, showing the panel forces the child to move or shrink, yet it must
    // stay inside with x not negative.
    sub->resize(mdi->viewport()->width(), 400);
    botao->click();
    QTRY_VERIFY(painel->isVisible());
    QTRY_VERIFY(dentro());
    QVERIFY(sub->x() >= 0);

    // An unreasonable stored width (most of the window) gets the same default.
    delete m_janela;
    m_janela = nullptr;
    // A stored 1500 of 1600 is treated like no width and falls back to at most 640.
    Config().define(Configuracao::WidthPnlBiblia, 1500);
    j = criaJanela();
    MontaJanelaPrincipal(j);
    j->setWindowState(Qt::WindowNoState);
    j->resize(1600, 1000);
    j->show();
    QVERIFY(QTest::qWaitForWindowExposed(j));
    BT_CONTROLE(outroPainel, QWidget, j, QStringLiteral("pnlBiblia"));
    QVERIFY(outroPainel->width() <= 1600 * 2 / 5);
}

void TestPrincipal::reinicioSemPerguntas()
{
    TfrmPrincipal* j = criaJanela();
    j->show();
    Config().define(Configuracao::PedirBackup, true);
    // The restart flag set here stays for the whole process, which is why this test is declared
    // last.
    ReiniciaPrograma();
    // With the flag set, closing asks nothing and runs no backup, though PedirBackup is on.
    QVERIFY(j->close());
    QVERIFY(RoteiroDialogos::Mensagens().isEmpty());
    QCOMPARE(m_backupsAoSair, 0);
    // A restart still keeps the layout (only a broken layout file is left alone).
    delete m_janela;
    m_janela = nullptr;
    // The layout is still saved when the window is deleted.
    QVERIFY(QFile::exists(m_pasta->caminho() + QStringLiteral("cfgrbn.ini")));
}

// "Plano de Leitura" shows the reading-plan wizard modally.
void TestPrincipal::planoLeituraAbreAssistente()
{
    TfrmPrincipal* j = criaJanela();
    // The reading actions register the plan command, which enables it.
    RegistraAcoesLeitura();
    QAction* plano = j->Ribbon()->comando(QStringLiteral("btnPlanoLeitura"));
    QVERIFY(plano->isEnabled());
    RoteiroJanelas::Ativa();
    RoteiroJanelas::Limpa();
    bool semPlanos = false;
    // The wizard is shown through RoteiroJanelas; the handler notes whether rbNovoPlano starts
    // checked, as it should with no plans in the new database, then rejects.
    RoteiroJanelas::Enfileira([&semPlanos](QDialog& d) {
        auto* novo = d.findChild<QRadioButton*>(QStringLiteral("rbNovoPlano"));
        semPlanos = novo && novo->isChecked();
        return int(QDialog::Rejected);
    });
    plano->trigger();
    RoteiroJanelas::Desativa();
    // The registration made by RegistraAcoesLeitura is cleared once the wizard has been checked.
    RegistraAcao(Comando::PlanoLeitura, {});
    QCOMPARE(RoteiroJanelas::Mostradas(), QStringList{QStringLiteral("frmNovoPlanoLeitura")});
    QVERIFY(semPlanos);
}

// "Data Show" opens the data-show lists once, as a document window.
void TestPrincipal::caixasDeData_data()
{
    // Each row names a ribbon button and the date box the window it opens must contain; planning
    // has two boxes.
    QTest::addColumn<QString>("botao");
    QTest::addColumn<QString>("caixa");
    QTest::newRow("Estudos, Data") << "btnEstudosDevocionais"
                                   << "edtData";
    QTest::newRow("Orações, Data de Início") << "btnOracoes"
                                             << "edtData";
    QTest::newRow("Compromissos, Data") << "btnCompromissos"
                                        << "edtData";
    QTest::newRow("Planejamento, Início") << "btnPlanejamento"
                                          << "edtDataInicio";
    QTest::newRow("Planejamento, Término") << "btnPlanejamento"
                                           << "edtDataTermino";
}

// Every record window's date box takes a date typed without its slashes into a new record.
void TestPrincipal::caixasDeData()
{
    QFETCH(QString, botao);
    QFETCH(QString, caixa);
    TfrmPrincipal* j = criaJanela();
    j->show();
    QVERIFY(QTest::qWaitForWindowActive(j));
    // Study and planning actions are registered so the buttons open the real record windows.
    RegistraAcoesEstudo();
    RegistraAcoesPlanejamento();
    j->Ribbon()->comando(botao)->trigger();
    auto* data = j->findChild<CaixaData*>(caixa);
    QVERIFY2(data, qPrintable(caixa));
    TfrmBaseCadastro* cadastro = nullptr;
    // Walks up the parents until it finds the TfrmBaseCadastro that holds the date box.
    for (QObject* o = data; o && !cadastro; o = o->parent())
        cadastro = qobject_cast<TfrmBaseCadastro*>(o);
    QVERIFY(cadastro);
    // A tree window asks for the new record's parent first: the root.
    RoteiroJanelas::Ativa();
    RoteiroJanelas::Limpa();
    // Any dialog shown while inserting is accepted, which picks the root for windows that ask for
    // a parent.
    RoteiroJanelas::Enfileira([](QDialog&) { return int(QDialog::Accepted); });
    const bool inserindo = cadastro->Insere();
    RoteiroJanelas::Desativa();
    QVERIFY(inserindo);
    data->setFocus();
    // Digits typed as day, month, year without slashes must give the QDate compared below and
    // leave no invalid text.
    QTest::keyClicks(data, QStringLiteral("14122025"));
    QCOMPARE(DataDaCaixa(data), QDate(2025, 12, 14));
    QCOMPARE(data->textoInvalido(), QString());
}

void TestPrincipal::dataShowAbreJanela()
{
    TfrmPrincipal* j = criaJanela();
    // The projection actions register the Data Show command; a second trigger must reuse the same
    // sub-window.
    RegistraAcoesProjecao();
    QAction* dataShow = j->Ribbon()->comando(QStringLiteral("btnDataShow"));
    QVERIFY(dataShow->isEnabled());
    dataShow->trigger();
    QWidget* janela = ReferenciaJanelaUnica<TfrmDataShow>().data();
    QVERIFY(janela && qobject_cast<QMdiSubWindow*>(janela->parentWidget()));
    dataShow->trigger();
    QCOMPARE(ReferenciaJanelaUnica<TfrmDataShow>().data(), janela);
}

// "Imprimir Trecho" opens the passage printing window once, with the first book listed.
void TestPrincipal::imprimirTrechoAbreJanela()
{
    QCOMPARE(CriaBibliaFicticia(1), QString());
    TfrmPrincipal* j = criaJanela();
    RegistraAcoesPrincipal();
    QAction* trecho = j->Ribbon()->comando(QStringLiteral("btnImprimirTrecho"));
    QVERIFY(trecho->isEnabled());
    trecho->trigger();
    auto* janela = qobject_cast<TfrmImprimirTrecho*>(ReferenciaJanelaUnica<TfrmImprimirTrecho>().data());
    QVERIFY(janela);
    QCOMPARE(janela->windowTitle(), QStringLiteral("Imprimir Trecho da Bíblia"));
    // The first book of the fictitious Bible is selected when the window opens.
    QCOMPARE(janela->cbbLivro()->currentText(), QStringLiteral("Gênesis"));
    trecho->trigger();
    QCOMPARE(ReferenciaJanelaUnica<TfrmImprimirTrecho>().data(), janela);
}

// Each generation from the catalogue counts a use in the strip of most used reports; choosing
// the strip's item opens a further catalogue window on that report, which the ribbon then reuses.
void TestPrincipal::relatoriosMaisUsados()
{
    QCOMPARE(CriaBibliaFicticia(1), QString());
    TfrmPrincipal* j = criaJanela();
    RegistraAcoesPrincipal();
    QAction* abrir = j->Ribbon()->comando(QStringLiteral("btnAbrir"));
    abrir->trigger();
    QPointer<TfrmParametros> primeira =
        qobject_cast<TfrmParametros*>(ReferenciaJanelaUnica<TfrmParametros>().data());
    QVERIFY(primeira);
    // A template from the program's Relatorios folder is chosen, and PDF output set as the
    // destination.
    QVERIFY(primeira->escolhe(PastaPrograma() + QStringLiteral("Relatorios/TrechoCapitulos.rtm")));
    primeira->cbbDestino()->setCurrentText(QStringLiteral("Arquivo PDF"));
    const QString pdf = m_pasta->caminho() + QStringLiteral("trecho.pdf");
    // Two generations to the same PDF, each asking for the file name through the scripted dialog;
    // each waits up to 30 s for geracaoTerminada.
    for (int i = 0; i < 2; ++i) {
        RoteiroDialogos::RespondeArquivo(pdf);
        QSignalSpy fim(primeira.data(), &TfrmParametros::geracaoTerminada);
        primeira->btnOk()->click();
        QVERIFY(fim.wait(30000)); // generated off the window thread
    }
    QVERIFY(QFile::exists(pdf));
    QListWidget* faixa = j->ossRelatorios();
    QCOMPARE(faixa->count(), 1);
    QCOMPARE(faixa->item(0)->text(), QStringLiteral("Trecho da Bíblia"));
    // The two generations are counted as two uses of TrechoCapitulos.rtm under menu 999.
    QCOMPARE(PegaInteiroSQL(QStringLiteral("select acessos from rapidAction where usuario = 1 and "
                                           "tabela = 'TrechoCapitulos.rtm' and nroMenu = 999"))
                 .valorOu(0),
             2);

    // Clicking the strip item opens a second parameters window on that report and clears the
    // strip's selection.
    emit faixa->itemClicked(faixa->item(0));
    QVERIFY(faixa->selectedItems().isEmpty());
    auto* segunda = qobject_cast<TfrmParametros*>(ReferenciaJanelaUnica<TfrmParametros>().data());
    QVERIFY(segunda && segunda != primeira);
    QVERIFY(primeira); // the earlier window stays open
    QCOMPARE(segunda->lbBaseTitulo()->text(), QStringLiteral("Trecho da Bíblia"));
    QVERIFY(segunda->btnOk()->isEnabled());
    // "Abrir" now reuses the newest parameters window.
    abrir->trigger();
    QCOMPARE(ReferenciaJanelaUnica<TfrmParametros>().data(), segunda);
}

// QTEST_MAIN creates the application and runs the slots; the .moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestPrincipal)
#include "tst_principal.moc"
