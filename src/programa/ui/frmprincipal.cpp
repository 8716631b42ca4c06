/*
 * Builds the main window: a ribbon of commands, a status bar, and an MDI area in a splitter that
 * can hold a docked Bible panel on its left. Other modules register command actions, a report
 * opener and a user-switch question in a static registry. AtualizaComandos enables the ribbon
 * buttons from that registry, and executaComando runs built-in commands or the registered action.
 * Backup, restart, exit and opening addresses go through a replaceable EfeitosPrincipal table,
 * which RestauraEfeitosJanelaPrincipal resets. The most-used reports strip is reloaded from the
 * database on first show, on activation and on clicks in the MDI area. Closing asks for
 * confirmation, saves the panel width, closes the children and may offer a backup before the
 * program exits.
 */
#include "programa/ui/frmprincipal.h"

#include "programa/ui/icones.h"
#include "programa/ui/integracaobnm.h"
#include "programa/ui/ribbon.h"
#include "backup/ui/frmbackup.h"
#include "base/conversoes.h"
#include "base/cores.h"
#include "base/estado.h"
#include "base/gravacao.h"
#include "base/ini.h"
#include "base/pastas.h"
#include "base/sistema.h"
#include "base/versao.h"
#include "banco/acessorapido.h"
#include "banco/configuracoes.h"
#include "kit/dialogos.h"
#include "kit/enderecoexterno.h"
#include "kit/frmajuda.h"
#include "kit/janelas.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrintDialog>
#include <QPrinter>
#include <QSplitter>
#include <QSqlDatabase>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <array>

namespace {

// Help context shared by the window and by the AjudaBibliaTessar command.
const int ContextoAjuda = 50;

// One slot per command, indexed by int(Comando); an empty std::function means nothing is
// registered for that command.
struct Registro
{
    std::array<AcaoPrincipal, QtdComandos> acoes;
    AcaoRelatorio abreRelatorio;
    PerguntaTrocaUsuario trocaUsuario;
};

Registro& registro()
{
    // A function-local static, so modules can register in any order, even before the main window
    // exists.
    static Registro r;
    return r;
}

// Commands that share what another one does.
Comando ComandoRegistro(Comando comando)
{
    // Relatorios and Abrir share one slot. RegistraAcao(Comando::Relatorios, f) fills
    // acoes[int(Comando::Abrir)], and either command then runs f.
    return comando == Comando::Relatorios ? Comando::Abrir : comando;
}

EfeitosPrincipal EfeitosPadrao()
{
    EfeitosPrincipal e;
    e.backupAoSair = [](QWidget* pai) { return ExecutaBackupAoSair(pai); };
    e.abreBackup = [](QWidget* pai) {
        // One backup window at a time; the program keeps running beside it.
        TfrmBackup* j = pai->findChild<TfrmBackup*>(QString(), Qt::FindDirectChildrenOnly);
        // Reuses a backup window that is already a direct child, so a second request only brings
        // that window to the front.
        if (!j) {
            j = new TfrmBackup(pai);
            // The window is deleted when closed, so the next request builds a fresh one.
            j->setAttribute(Qt::WA_DeleteOnClose);
        }
        j->show();
        j->raise();
        j->activateWindow();
    };
    // Deferred: during start-up the event loop is not running yet, and a restart asked for then
    // must not be lost.
    e.reinicia = [] { QTimer::singleShot(0, qApp, [] { ReiniciaPrograma(); }); };
    // Ends the event loop with exit code 0.
    e.encerra = [] { QCoreApplication::exit(0); };
    e.abreEndereco = [](const QUrl& url) { AbreEnderecoOuAvisa(url); };
    return e;
}

bool BancoAberto()
{
    // contains() is checked first, so database() is never asked for an unknown connection name;
    // the false argument stops it from opening the connection.
    return QSqlDatabase::contains(cnxBiblia) && QSqlDatabase::database(cnxBiblia, false).isOpen();
}

} // namespace

void RegistraAcao(Comando comando, AcaoPrincipal acao)
{
    // Refreshes the buttons if the main window already exists; actions registered earlier are
    // picked up by the constructor's AtualizaComandos.
    registro().acoes[int(ComandoRegistro(comando))] = std::move(acao);
    if (TfrmPrincipal* p = frmPrincipal()) p->AtualizaComandos();
}

bool AcaoRegistrada(Comando comando)
{
    // True when the shared slot holds a non-empty function.
    return bool(registro().acoes[int(ComandoRegistro(comando))]);
}

void RegistraAbreRelatorio(AcaoRelatorio acao)
{
    // No refresh is needed, because the opener is only read when a strip item is clicked.
    registro().abreRelatorio = std::move(acao);
}

void RegistraTrocaUsuario(PerguntaTrocaUsuario pergunta)
{
    registro().trocaUsuario = std::move(pergunta);
    if (TfrmPrincipal* p = frmPrincipal()) p->AtualizaComandos();
}

EfeitosPrincipal& EfeitosJanelaPrincipal()
{
    // Built on first use and kept for the program's life; callers may replace single members.
    static EfeitosPrincipal efeitos = EfeitosPadrao();
    return efeitos;
}

void RestauraEfeitosJanelaPrincipal()
{
    // Puts back every default effect after callers have replaced some of them.
    EfeitosJanelaPrincipal() = EfeitosPadrao();
}

TfrmPrincipal* frmPrincipal()
{
    // Null when there is no main window or it is not a TfrmPrincipal.
    return qobject_cast<TfrmPrincipal*>(JanelaPrincipal());
}

// ---------------------------------------------------------------------------------------------

TfrmPrincipal::TfrmPrincipal(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmPrincipal"));
    DefineAjuda(this, ContextoAjuda);
    setWindowTitle(QStringLiteral("Bíblia Tessar 3.0"));
    setWindowIcon(IconePrograma(QStringLiteral("logo")));
    setMinimumSize(970, 600);
    setWindowState(Qt::WindowMaximized);

    // Hidden pictures the feature windows copy: wallpaper and bottom-bar skins.
    const QList<QPair<QString, QPixmap>> figuras{
        {QStringLiteral("Fundo"), FiguraFundo()},
        {QStringLiteral("imgBottomEsquerda"), FiguraBottom(QStringLiteral("esquerda"))},
        {QStringLiteral("imgBottomDireita"), FiguraBottom(QStringLiteral("direita"))},
        {QStringLiteral("imgBottomCentro"), FiguraBottom(QStringLiteral("centro"))},
    };
    // The labels stay hidden; other windows find them by object name.
    for (const auto& [nome, figura] : figuras) {
        auto* l = new QLabel(this);
        l->setObjectName(nome);
        l->setPixmap(figura);
        l->hide();
    }

    auto* centro = new QWidget(this);
    centro->setObjectName(QStringLiteral("pnlCentro"));
    auto* layout = new QHBoxLayout(centro);
    layout->setContentsMargins(0, 0, 0, 0);
    m_splitter = new QSplitter(Qt::Horizontal, centro);
    m_splitter->setObjectName(QStringLiteral("splPrincipal"));
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setHandleWidth(6);
    m_mdi = new QMdiArea(m_splitter);
    m_mdi->setObjectName(QStringLiteral("mdiArea"));
    m_mdi->setBackground(QBrush(FiguraFundo()));
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Through this filter, a viewport resize keeps the children inside the area, and a click
    // reloads the strip and moves the focus.
    m_mdi->viewport()->installEventFilter(this);
    m_splitter->addWidget(m_mdi);
    layout->addWidget(m_splitter);
    setCentralWidget(centro);

    m_btnSplitBiblia = new QToolButton(centro);
    m_btnSplitBiblia->setObjectName(QStringLiteral("btnSplitBiblia"));
    m_btnSplitBiblia->setFixedSize(12, 56);
    m_btnSplitBiblia->setFocusPolicy(Qt::NoFocus);
    m_btnSplitBiblia->setStyleSheet(
        QStringLiteral("QToolButton { background: #c9d4e0; border: 1px solid #8ea2b8; border-radius: 3px; }"
                       "QToolButton:hover { background: #ffe59a; border-color: #e3c063; }"));
    // Stays hidden until a Bible panel exists and the docked mode is chosen (see
    // AplicaConfigPessoal).
    m_btnSplitBiblia->hide();
    connect(m_btnSplitBiblia, &QToolButton::clicked, this, &TfrmPrincipal::AlternaPainelBiblia);

    // Only receives the focus; it sits outside the visible area.
    m_edtFoco = new QLineEdit(centro);
    m_edtFoco->setObjectName(QStringLiteral("edtFoco"));
    // The negative position keeps it off screen while it can still take the focus.
    m_edtFoco->setGeometry(-200, -200, 20, 20);

    m_tmrNews = new QTimer(this);
    m_tmrNews->setObjectName(QStringLiteral("tmrNews"));
    // The fetch re-arms the timer for eight hours.
    connect(m_tmrNews, &QTimer::timeout, this, [this] {
        // Stopped so it cannot fire again while the fetch runs.
        m_tmrNews->stop();
        ChamaIntegracaoBNM(ModoBNM::PegaMensagem, m_tmrNews, quintptr(winId()));
    });

    // The order matters: the ribbon's actions must exist before the registrations and
    // AtualizaComandos look them up by name, and the stored layout is loaded only after every
    // command and group exists.
    criaRibbon();
    criaStatusBar();
    RegistraAcoesPrincipal();
    AtualizaComandos();
    MontaJanelaPrincipal(this);
    carregaLayoutRibbon();
    m_ribbon->selecionaAba(0);

    // Settings reloaded for the user scope (for example after a user switch) are applied at once;
    // other scopes are ignored here.
    connect(&Config(), &Configuracoes::carregadas, this, [this](EscopoConfig escopo) {
        if (escopo == EscopoConfig::Usuario) AplicaConfigPessoal();
    });
    AplicaConfigPessoal();
}

TfrmPrincipal::~TfrmPrincipal()
{
    // Tag 999 marks a layout file that was just emptied before a restart, so the ribbon's current
    // layout must not be written over it.
    if (m_ribbon->tag() != 999) {
        QString erro;
        if (!m_ribbon->salvaLayout(ArquivoLayout(), &erro)) qWarning("cfgrbn.ini: %s", qUtf8Printable(erro));
    }
}

QString TfrmPrincipal::ArquivoLayout()
{
    // The window is created before start-up fills PastaDados.
    const QString pasta = Estado().PastaDados.isEmpty() ? PegaPastaDadosComum() : Estado().PastaDados;
    // The folder is joined without a separator, so both sources must end with one.
    return pasta + QStringLiteral("cfgrbn.ini");
}

void TfrmPrincipal::criaRibbon()
{
    m_ribbon = new TRibbon(this);
    setMenuWidget(m_ribbon);
    TRibbon* r = m_ribbon;

    TRibbon::Textos textos;
    textos.minimizar = QStringLiteral("Minimizar o Ribbon");
    textos.mostraAbaixo = QStringLiteral("&Mostra a barra de Acesso Rápido abaixo do Ribbon");
    textos.mostraAcima = QStringLiteral("&Mostra a barra de Acesso Rápido acima do Ribbon");
    textos.customizar = QStringLiteral("Customize a barra de Acesso Rápido");
    textos.adicionaGrupo = QStringLiteral("&Adicionar %s a barra de Acesso Rápido");
    textos.remove = QStringLiteral("&Remover da barra de Acesso Rápido");
    textos.adiciona = QStringLiteral("&Adicionar a barra de Acesso Rápido");
    r->defineTextos(textos);

    for (const DefinicaoComando& d : Comandos()) {
        const Comando c = d.comando;
        QAction* a = r->criaComando(NomeComando(c), LegendaComando(c),
                                    IconePrograma(QString::fromLatin1(d.icone)), HintComando(c));
        // The command is captured by value, so each action dispatches its own command.
        connect(a, &QAction::triggered, this, [this, c] { executaComando(c); });
    }
    auto acao = [r](Comando c) { return r->comando(NomeComando(c)); };
    // Still created and placed in the Ferramentas group below, but kept invisible.
    acao(Comando::MapasRotas)->setVisible(false);

    using T = TRibbon::Tamanho;
    // Buttons are large unless a size is given.
    auto botao = [r](TRibbonGrupo* g, Comando c, T tamanho = T::Grande) {
        r->adicionaBotao(g, NomeComando(c), tamanho);
    };
    const int pessoal =
        r->adicionaAba(QStringLiteral("tabPessoal"), QStringLiteral("Pessoal"), QStringLiteral("P"));
    TRibbonGrupo* g = r->adicionaGrupo(pessoal, QStringLiteral("grpLeitura"), QStringLiteral("Leitura"));
    botao(g, Comando::Biblia);
    g = r->adicionaGrupo(pessoal, QStringLiteral("grpCadastros"), QStringLiteral("Cadastros"));
    for (Comando c :
         {Comando::EstudosDevocionais, Comando::Oracoes, Comando::Compromissos, Comando::Planejamento})
        botao(g, c);
    g = r->adicionaGrupo(pessoal, QStringLiteral("grpAcessorios"), QStringLiteral("Acessórios"));
    for (Comando c :
         {Comando::Favoritos, Comando::PlanoLeitura, Comando::DicionarioBiblico, Comando::Biblioteca})
        botao(g, c);
    g = r->adicionaGrupo(pessoal, QStringLiteral("grpAcesso"), QStringLiteral("Acesso"));
    botao(g, Comando::Usuarios);

    const int utilitarios =
        r->adicionaAba(QStringLiteral("tabUtilitarios"), QStringLiteral("Utilitários"), QStringLiteral("U"));
    g = r->adicionaGrupo(utilitarios, QStringLiteral("grpFerramentas"), QStringLiteral("Ferramentas"));
    for (Comando c :
         {Comando::PesquisaBiblica, Comando::BaseConhecimento, Comando::BibliaReferencias, Comando::Imagens,
          Comando::DataShow, Comando::ConversorUnidades, Comando::InformacoesSistema, Comando::ImportarBiblia,
          Comando::Traducoes, Comando::MapasRotas})
        botao(g, c);
    g = r->adicionaGrupo(utilitarios, QStringLiteral("grpConfiguracoes"), QStringLiteral("Configurações"));
    botao(g, Comando::ConfiguracoesSistema);
    botao(g, Comando::ConfigurarImpressora);

    const int relatorios =
        r->adicionaAba(QStringLiteral("tabRelatorios"), QStringLiteral("Relatórios"), QStringLiteral("R"));
    g = r->adicionaGrupo(relatorios, QStringLiteral("grpRelatorios"), QStringLiteral("Relatórios"));
    botao(g, Comando::Abrir);
    botao(g, Comando::ImprimirTrecho);
    g = r->adicionaGrupo(relatorios, QStringLiteral("grpMaisUsados"), QStringLiteral("Mais Usados"));
    // Each item keeps its table name in Qt::UserRole, which the click handler passes to the
    // registered report opener.
    m_ossRelatorios = new QListWidget(g);
    m_ossRelatorios->setObjectName(QStringLiteral("ossRelatorios"));
    m_ossRelatorios->setFlow(QListView::TopToBottom);
    m_ossRelatorios->setWrapping(true);
    m_ossRelatorios->setResizeMode(QListView::Adjust);
    m_ossRelatorios->setUniformItemSizes(true);
    // With 20-pixel rows, the fixed height of 66 fits three rows. Items fill each column of three
    // top to bottom, and further columns scroll sideways.
    m_ossRelatorios->setGridSize(QSize(210, 20));
    m_ossRelatorios->setIconSize(QSize(16, 16));
    m_ossRelatorios->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_ossRelatorios->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_ossRelatorios->setFrameShape(QFrame::NoFrame);
    m_ossRelatorios->setFixedHeight(66);
    m_ossRelatorios->setStyleSheet(
        QStringLiteral("QListWidget { background: transparent; } QListWidget::item { padding-left: 2px; "
                       "border-radius: 2px; }"
                       "QListWidget::item:hover { background: #ffe9a8; }"));
    // Through this filter, Enter or Return on the current item acts as a click.
    m_ossRelatorios->installEventFilter(this);
    g->adicionaWidget(m_ossRelatorios);
    botao(g, Comando::RemoverTodosItens, T::Pequeno);
    connect(m_ossRelatorios, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (!item) return;
        const QString tabela = item->data(Qt::UserRole).toString();
        m_ossRelatorios->clearSelection();
        // Lets pending events, the repaint of the cleared selection among them, run before the
        // report opens.
        QCoreApplication::processEvents();
        if (registro().abreRelatorio) registro().abreRelatorio(this, tabela);
    });

    const int ajuda =
        r->adicionaAba(QStringLiteral("tabAjuda"), QStringLiteral("Ajuda"), QStringLiteral("D"));
    g = r->adicionaGrupo(ajuda, QStringLiteral("grpAjuda"), QStringLiteral("Ajuda"));
    botao(g, Comando::AjudaBibliaTessar);
    botao(g, Comando::Suporte);
    g = r->adicionaGrupo(ajuda, QStringLiteral("grpSobre"), QStringLiteral("Sobre"));
    botao(g, Comando::SobreBibliaTessar);
    g = r->adicionaGrupo(ajuda, QStringLiteral("grpNews"), QStringLiteral("News"));
    botao(g, Comando::NovidadesTessar);

    r->botaoAplicacao()->setIcon(IconePrograma(QStringLiteral("logo")));
    r->defineDicaTeclaAplicacao(QStringLiteral("A"));
    TRibbonMenuAplicacao* menu = r->menuAplicacao();
    menu->adicionaItem(acao(Comando::MudarUsuarioAtivo));
    menu->adicionaItem(acao(Comando::Backup));
    menu->adicionaItem(acao(Comando::AlterarSenhaUsuario));
    menu->adicionaBotao(acao(Comando::ConfiguracoesSistema));
    menu->adicionaBotao(acao(Comando::SairBibliaTessar));
    menu->defineTituloPainelExtra(QStringLiteral("Bíblia Tessar na Internet"));
    menu->adicionaItemExtra(acao(Comando::HomePage));
    menu->adicionaItemExtra(acao(Comando::NovaVersao));

    r->defineTituloAcessoRapido(QStringLiteral("Menu Principal"));
    // Used when no stored layout gives another quick-access bar.
    r->defineAcessoRapidoPadrao({NomeComando(Comando::Relatorios), NomeComando(Comando::Calendario),
                                 NomeComando(Comando::MudarUsuarioAtivo)});
}

void TfrmPrincipal::criaStatusBar()
{
    QStatusBar* barra = statusBar();
    barra->setObjectName(QStringLiteral("sbPrincipal"));
    barra->setSizeGripEnabled(false);
    m_imgStatus = new QLabel(barra);
    m_imgStatus->setObjectName(QStringLiteral("imgStatus"));
    m_imgStatus->setPixmap(IconePrograma(QStringLiteral("logo")).pixmap(16, 16));
    // resizeEvent subtracts this fixed width from the window's width to size the hint label.
    m_imgStatus->setFixedWidth(24);
    m_imgStatus->setAlignment(Qt::AlignCenter);
    barra->addWidget(m_imgStatus);
    m_lbDica = new QLabel(barra);
    m_lbDica->setObjectName(QStringLiteral("lbDica"));
    m_lbDica->setTextFormat(Qt::PlainText);
    barra->addWidget(m_lbDica);

    m_pnlUsuario = new QWidget(barra);
    m_pnlUsuario->setObjectName(QStringLiteral("pnlUsuario"));
    auto* h = new QHBoxLayout(m_pnlUsuario);
    h->setContentsMargins(4, 0, 8, 0);
    h->setSpacing(2);
    auto* imgUsuario = new QLabel(m_pnlUsuario);
    imgUsuario->setObjectName(QStringLiteral("imgUsuario"));
    imgUsuario->setPixmap(IconePrograma(QStringLiteral("usuario")).pixmap(16, 16));
    h->addWidget(imgUsuario);
    m_lbUsuario = new QLabel(m_pnlUsuario);
    m_lbUsuario->setObjectName(QStringLiteral("lbUsuario"));
    m_lbUsuario->setTextFormat(Qt::PlainText);
    m_lbUsuario->setCursor(Qt::PointingHandCursor);
    m_lbUsuario->setMinimumWidth(120);
    // A click on the login name switches the user (see eventFilter).
    m_lbUsuario->installEventFilter(this);
    h->addWidget(m_lbUsuario);
    barra->addPermanentWidget(m_pnlUsuario);
}

void TfrmPrincipal::carregaLayoutRibbon()
{
    const QString arquivo = ArquivoLayout();
    // On failure the layout file is emptied, the tag blocks saving, the now-empty file is loaded
    // and a restart is requested.
    if (m_ribbon->carregaLayout(arquivo)) return;
    Mensagem(QStringLiteral("Houveram alterações na barra de acesso da Bíblia Tessar. O programa será ") +
                 TextoNegrito(QStringLiteral("reiniciado")) + QStringLiteral(" para corrigir este problema."),
             QStringLiteral("Atenção !"), mbExclamacao);
    // Writes an empty file; a failed write is only logged.
    const Resultado<> r = GravaArquivoInteiro(arquivo, QByteArray());
    if (!r) qWarning("cfgrbn.ini: %s", qUtf8Printable(r.erro()));
    m_ribbon->defineTag(999);
    m_ribbon->carregaLayout(arquivo);
    // With the default effects, the restart is deferred to the event loop.
    EfeitosJanelaPrincipal().reinicia();
}

void TfrmPrincipal::MostraUsuario(const QString& login)
{
    // The leading spaces separate the name from the user icon.
    m_lbUsuario->setText(QStringLiteral("  ") + login);
}

QMdiSubWindow* TfrmPrincipal::AdicionaFilha(QWidget* janela)
{
    // The frame would take the content's size hint: a window that chose its size keeps it
    // (a stored size still wins on show, and the area's limits after that).
    const bool tamanhoEscolhido = janela->testAttribute(Qt::WA_Resized);
    // Read before addSubWindow, because the frame then takes over the content's size.
    const QSize escolhido = janela->size();
    QMdiSubWindow* sub = m_mdi->addSubWindow(janela);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->installEventFilter(this);
    // Children without an icon of their own show the main window's icon.
    sub->setWindowIcon(janela->windowIcon().isNull() ? windowIcon() : janela->windowIcon());
    if (tamanhoEscolhido) {
        const QMargins m = sub->contentsMargins();
        // For example, a content sized 500x300 with a minimum size hint of 600x200 becomes
        // 600x300, plus the frame's margins on each side.
        sub->resize(escolhido.expandedTo(janela->minimumSizeHint()) +
                    QSize(m.left() + m.right(), m.top() + m.bottom()));
    }
    return sub;
}

// ---- commands -------------------------------------------------------------------------------

void TfrmPrincipal::AtualizaComandos()
{
    // Only commands marked registravel depend on the registry; the others keep their enabled
    // state.
    for (const DefinicaoComando& d : Comandos())
        if (d.registravel)
            if (QAction* a = m_ribbon->comando(NomeComando(d.comando)))
                a->setEnabled(AcaoRegistrada(d.comando));
    // The user switch depends on the registered question, not on the command table.
    if (QAction* a = m_ribbon->comando(NomeComando(Comando::MudarUsuarioAtivo)))
        a->setEnabled(bool(registro().trocaUsuario));
}

void TfrmPrincipal::executaComando(Comando comando)
{
    // Built-in commands are handled here; every other command goes to the registry.
    switch (comando) {
    case Comando::RemoverTodosItens:
        RemoveTodosItens();
        break;
    case Comando::ConfigurarImpressora:
        ConfiguraImpressora();
        break;
    case Comando::AjudaBibliaTessar:
        AbreAjuda(ContextoAjuda);
        break;
    case Comando::Suporte:
        EfeitosJanelaPrincipal().abreEndereco(QUrl(QStringLiteral("mailto:") + EmailSuporte));
        break;
    case Comando::MudarUsuarioAtivo:
        TrocaUsuarioAtivo();
        break;
    case Comando::Backup:
        FazBackup();
        break;
    case Comando::SairBibliaTessar:
        close();
        break;
    case Comando::HomePage:
        EfeitosJanelaPrincipal().abreEndereco(QUrl(SiteProduto));
        break;
    case Comando::NovaVersao:
        EfeitosJanelaPrincipal().abreEndereco(QUrl(SiteProduto + QStringLiteral("download.asp")));
        break;
    default: {
        // A copy of the registered function; when nothing is registered the command does nothing.
        const AcaoPrincipal acao = registro().acoes[int(ComandoRegistro(comando))];
        if (acao) acao(this);
        break;
    }
    }
}

void TfrmPrincipal::RemoveTodosItens()
{
    // A failed clear is reported, but the strip is still reloaded from what the database now
    // holds.
    const Resultado<> r = LimpaAcessoRapido(Estado().UsuarioAtual);
    if (!r) Mensagem(r.erro(), QStringLiteral("Erro"), mbErro);
    (void)CarregaAcessoRapido();
    m_ossRelatorios->viewport()->update();
}

void TfrmPrincipal::ConfiguraImpressora()
{
    QPrintDialog dialogo(&ImpressoraPrograma(), this);
    dialogo.exec();
}

void TfrmPrincipal::TrocaUsuarioAtivo()
{
    const PerguntaTrocaUsuario pergunta = registro().trocaUsuario;
    // Without a registered question the click does nothing.
    if (!pergunta) return;
    const std::optional<UsuarioEscolhido> escolhido = pergunta(this);
    if (!escolhido) {
        // A cancelled choice ends the program; m_semPerguntas makes closeEvent accept without the
        // exit question.
        m_semPerguntas = true;
        encerra();
        return;
    }
    Estado().UsuarioAtual = escolhido->codigo;
    Estado().LoginAtual = escolhido->login;
    MostraUsuario(escolhido->login);
    // The new user's settings are loaded before the strip is reloaded for that user.
    const Resultado<> r = CarregaConfiguracoes(EscopoConfig::Usuario);
    if (!r) Mensagem(r.erro(), QStringLiteral("Erro"), mbErro);
    (void)CarregaAcessoRapido();
}

// ---- the most-used strip --------------------------------------------------------------------

Resultado<> TfrmPrincipal::CarregaAcessoRapido()
{
    QList<ItemAcessoRapido> itens;
    // With no open database or no current user (0), nothing is read: the strip is emptied and
    // success is returned.
    const Resultado<> r =
        BancoAberto() && Estado().UsuarioAtual ? LeAcessoRapido(Estado().UsuarioAtual, itens) : Resultado<>();
    // Cleared even when the read failed; whatever items were read are still shown.
    m_ossRelatorios->clear();
    const QIcon icone = IconePrograma(QStringLiteral("relatorio"));
    for (const ItemAcessoRapido& i : std::as_const(itens)) {
        auto* item = new QListWidgetItem(icone, i.caption, m_ossRelatorios);
        item->setData(Qt::UserRole, i.tabela);
        item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        item->setToolTip(i.caption);
    }
    return r;
}

Resultado<> CarregaAcessoRapido()
{
    // Without a main window there is nothing to refresh, and success is returned.
    if (TfrmPrincipal* p = frmPrincipal()) return p->CarregaAcessoRapido();
    return {};
}

Resultado<> RegistraAcessoRapido(const QString& caption, const QString& tabela, int nroMenu)
{
    // Counts the use first; the strip is reloaded only if counting succeeded.
    const Resultado<> r = ContaAcessoRapido(Estado().UsuarioAtual, caption, tabela, nroMenu);
    if (!r) return r;
    return CarregaAcessoRapido();
}

// ---- user settings --------------------------------------------------------------------------

void TfrmPrincipal::AplicaConfigPessoal()
{
    // A new user's row may hold no colour at all: keep the usual ones then.
    if (Config().inteiro(Configuracao::CorLinha1))
        m_corLinha1 = CorParaQColor(Config().inteiro(Configuracao::CorLinha1));
    if (Config().inteiro(Configuracao::CorLinha2))
        m_corLinha2 = CorParaQColor(Config().inteiro(Configuracao::CorLinha2));
    // Sent even when neither colour changed.
    emit estilosLinhaAlterados();

    // Only "F" means the separate window; any other value keeps the panel docked.
    const bool separada = Config().texto(Configuracao::TipoBiblia) == QLatin1String("F");
    if (TRibbonGrupo* leitura = m_ribbon->grupo(QStringLiteral("grpLeitura"))) leitura->setVisible(separada);
    // The panel may not exist yet; DefinePainelBiblia calls this again once it does.
    if (m_pnlBiblia) {
        m_pnlBiblia->setVisible(!separada);
        m_btnSplitBiblia->setVisible(!separada);
        atualizaBotaoSplit();
    }
}

void TfrmPrincipal::AplicaModoBiblia()
{
    AplicaConfigPessoal();
    // Width and button position are applied only while the panel is shown.
    if (m_pnlBiblia && m_pnlBiblia->isVisible()) {
        aplicaLarguraPainel();
        posicionaBotaoSplit();
    }
}

// ---- the Bible panel ------------------------------------------------------------------------

void TfrmPrincipal::DefinePainelBiblia(QWidget* painel)
{
    // A null panel, or the panel already in place, changes nothing.
    if (!painel || painel == m_pnlBiblia) return;
    // The previous panel is deleted, so the window owns at most one.
    if (m_pnlBiblia) delete m_pnlBiblia;
    m_pnlBiblia = painel;
    painel->setObjectName(QStringLiteral("pnlBiblia"));
    m_splitter->insertWidget(0, painel);
    // Stretch factor 0 keeps the panel's width as the window grows; the MDI area takes the extra
    // room.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    // Handle 1 is the one between the panel (index 0) and the MDI area.
    if (QSplitterHandle* h = m_splitter->handle(1)) h->setObjectName(QStringLiteral("splBiblia"));
    painel->installEventFilter(this);
    m_btnSplitBiblia->raise();
    // Before the first show the splitter's width is not final; showEvent applies the width then.
    if (m_jaExibida) aplicaLarguraPainel();
    AplicaConfigPessoal();
}

void TfrmPrincipal::aplicaLarguraPainel()
{
    if (!m_pnlBiblia) return;
    const int total = m_splitter->width();
    // The panel's natural width counts every book tab: on a new install it took nearly the
    // whole window and squeezed the child windows into a strip.
    const int natural = qMin(m_pnlBiblia->sizeHint().width(), total * 2 / 5);
    int largura = Config().inteiro(Configuracao::WidthPnlBiblia);
    // For example, with a splitter 1000 wide, natural is at most 400. A stored 0, or 800 (over
    // 750), falls back to natural, while a stored 300 is kept.
    if (largura <= 0 || largura > total * 3 / 4) largura = natural;
    largura = qMax(largura, m_pnlBiblia->minimumSizeHint().width());
    // With a handle width of 6, a width of 300 gives sizes {300, 694}.
    m_splitter->setSizes({largura, qMax(0, total - largura - m_splitter->handleWidth())});
    // Kept in memory only; guardaLarguraPainel writes it when the window closes.
    if (m_pnlBiblia->isVisible()) Config().define(Configuracao::WidthPnlBiblia, largura);
}

void TfrmPrincipal::AlternaPainelBiblia()
{
    if (!m_pnlBiblia) return;
    if (m_pnlBiblia->isVisible()) {
        m_pnlBiblia->hide();
        // Moves the focus away from the hidden panel.
        PoeFoco();
    } else {
        m_pnlBiblia->show();
        if (auto* referencia = m_pnlBiblia->findChild<QWidget*>(QStringLiteral("cbReferencia")))
            referencia->setFocus();
    }
    atualizaBotaoSplit();
}

void TfrmPrincipal::atualizaBotaoSplit()
{
    // isHidden reflects an explicit hide, so the button is right even before the window is shown.
    const bool visivel = m_pnlBiblia && !m_pnlBiblia->isHidden();
    AplicaHint(m_btnSplitBiblia, visivel ? QStringLiteral("Clique para esconder a Bíblia")
                                         : QStringLiteral("Clique para mostrar a Bíblia"));
    m_btnSplitBiblia->setArrowType(visivel ? Qt::LeftArrow : Qt::RightArrow);
    if (QSplitterHandle* h = m_splitter->handle(1))
        h->setCursor(visivel ? Qt::SplitHCursor : Qt::ArrowCursor);
    posicionaBotaoSplit();
}

void TfrmPrincipal::posicionaBotaoSplit()
{
    // isVisibleTo(this) skips the hidden button in the separate-window mode, even before the
    // window is shown.
    if (!m_pnlBiblia || !m_btnSplitBiblia->isVisibleTo(this)) return;
    // Centred on the splitter, at its left edge: over the splitter while the panel shows, at the
    // window's left edge once it is hidden.
    int x = 0;
    if (!m_pnlBiblia->isHidden())
        if (QSplitterHandle* h = m_splitter->handle(1))
            x = h->mapTo(centralWidget(), QPoint(0, 0)).x() + (h->width() - m_btnSplitBiblia->width()) / 2;
    const int y = (centralWidget()->height() - m_btnSplitBiblia->height()) / 2;
    m_btnSplitBiblia->move(x, qMax(0, y));
    m_btnSplitBiblia->raise();
}

void TfrmPrincipal::mantemFilhasNaArea()
{
    const QRect area = m_mdi->viewport()->rect();
    // An empty viewport (not laid out yet) would push every child to 0,0.
    if (area.isEmpty()) return;
    for (QMdiSubWindow* sub : m_mdi->subWindowList()) {
        // Maximized, minimized and hidden children are left as they are.
        if (sub->isMaximized() || sub->isMinimized() || sub->isHidden()) continue;
        QRect g = sub->geometry();
        // The child shrinks to fit the area, but never below its minimum size, which takes
        // precedence when the area is too small.
        const QSize tamanho = g.size().boundedTo(area.size()).expandedTo(sub->minimumSize());
        if (tamanho != g.size()) sub->resize(tamanho);
        g.setSize(sub->size());
        // For example, a 300-wide child at x 700 in an 800-wide area moves to x 500. A child wider
        // than the area would give a negative x, which is clamped to 0.
        const int x = qMax(0, qMin(g.x(), area.width() - g.width()));
        const int y = qMax(0, qMin(g.y(), area.height() - g.height()));
        if (QPoint(x, y) != g.topLeft()) sub->move(x, y);
    }
}

void TfrmPrincipal::guardaLarguraPainel()
{
    // Writes the width held in memory to storage; a failure is reported but does not stop closing.
    const Resultado<> r =
        GravaConfiguracao(Configuracao::WidthPnlBiblia, Config().inteiro(Configuracao::WidthPnlBiblia));
    if (!r) Mensagem(r.erro(), QStringLiteral("Erro"), mbErro);
}

void TfrmPrincipal::PoeFoco()
{
    m_edtFoco->setFocus();
}

// ---- closing --------------------------------------------------------------------------------

void TfrmPrincipal::fechaFilhas()
{
    // Closes every MDI child.
    m_mdi->closeAllSubWindows();
}

void TfrmPrincipal::encerra()
{
    // Recorded before the exit effect runs.
    m_encerrada = true;
    EfeitosJanelaPrincipal().encerra();
}

void TfrmPrincipal::closeEvent(QCloseEvent* e)
{
    // A restart, or a close already decided elsewhere, skips every question.
    if (m_semPerguntas || ProgramaReiniciando()) {
        e->accept();
        return;
    }
    if (Mensagem(QStringLiteral("Deseja sair da ") + TextoNegrito(QStringLiteral("Bíblia Tessar")) +
                     QStringLiteral("?"),
                 QStringLiteral("Confirme"), mbSimNao | mbPergunta | mbSegundoBotao) != mrSim) {
        e->ignore();
        return;
    }
    // Order on close: save the width, close the children, then offer the backup.
    guardaLarguraPainel();
    fechaFilhas();
    if (Config().logico(Configuracao::PedirBackup) &&
        Mensagem(QStringLiteral("Deseja realizar o backup dos dados da ") +
                     TextoNegrito(QStringLiteral("Bíblia Tessar")) + QStringLiteral(" agora ?"),
                 QStringLiteral("Backup da Bíblia Tessar"), mbSimNao | mbPergunta) == mrSim &&
        !EfeitosJanelaPrincipal().backupAoSair(this)) {
        // The failure was said; the program stays open until the user closes it again.
        e->ignore();
        // A failed backup cancels this close.
        return;
    }
    // Later close events are accepted without asking again.
    m_semPerguntas = true;
    e->accept();
    encerra();
}

void TfrmPrincipal::FazBackup()
{
    // The program makes and restores backups itself, while it runs.
    EfeitosJanelaPrincipal().abreBackup(this);
}

// ---- events ---------------------------------------------------------------------------------

void TfrmPrincipal::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    // Everything below runs only on the first show.
    if (m_jaExibida) return;
    m_jaExibida = true;
    (void)CarregaAcessoRapido(); // the first activation may come late, or not at all without a window manager
    aplicaLarguraPainel();
    posicionaBotaoSplit();
    emit exibida();
    // Sends the connection notice, then fetches the first news after 4 seconds.
    ChamaIntegracaoBNM(ModoBNM::LogaConexao, nullptr, quintptr(winId()));
    m_tmrNews->start(4000);
}

void TfrmPrincipal::ativada()
{
    (void)CarregaAcessoRapido();
    // A child document being worked in keeps its focus (a message box closing re-activates
    // the main window too).
    if (!m_mdi->activeSubWindow()) PoeFoco();
}

void TfrmPrincipal::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    // The strip follows the window's width, but is never narrower than 120.
    m_ossRelatorios->setFixedWidth(qMax(120, width() - 160));
    // For example, a window 1200 wide, with a 24-wide image and a 150-wide user panel, gives a
    // hint label 1200 - 24 - 150 - 100 = 926 wide.
    m_lbDica->setFixedWidth(qMax(0, width() - m_imgStatus->width() - m_pnlUsuario->width() - 100));
    posicionaBotaoSplit();
}

bool TfrmPrincipal::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::StatusTip:
        // The long part of hints goes to the hint panel, not over the status bar's panels.
        m_lbDica->setText(static_cast<QStatusTipEvent*>(e)->tip());
        // The event is consumed, so the base class does not show the tip in the status bar's
        // message area.
        return true;
    case QEvent::WindowActivate:
        // Falls through to the base class, which still handles the activation.
        ativada();
        break;
    default:
        break;
    }
    return QMainWindow::event(e);
}

bool TfrmPrincipal::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == m_lbUsuario && evento->type() == QEvent::MouseButtonRelease) {
        TrocaUsuarioAtivo();
        // Consumed, so the label takes no further action on the release.
        return true;
    }
    // The checks below do not return, so one event can trigger several of them.
    if (objeto == m_mdi->viewport() && evento->type() == QEvent::Resize) mantemFilhasNaArea();
    // A child places itself as it shows (stored or centred position): bring it inside after.
    if (evento->type() == QEvent::Show && qobject_cast<QMdiSubWindow*>(objeto))
        QMetaObject::invokeMethod(this, &TfrmPrincipal::mantemFilhasNaArea, Qt::QueuedConnection);
    if (objeto == m_mdi->viewport() && evento->type() == QEvent::MouseButtonPress) {
        (void)CarregaAcessoRapido();
        // Moves the focus to the hidden edit.
        PoeFoco();
    }
    if (objeto == m_pnlBiblia && m_jaExibida && evento->type() == QEvent::Resize &&
        m_pnlBiblia->isVisible()) {
        // Saved only after the first show, so sizes set while the window is being built are not
        // stored.
        Config().define(Configuracao::WidthPnlBiblia, m_pnlBiblia->width());
        posicionaBotaoSplit();
    }
    if (objeto == m_pnlBiblia && (evento->type() == QEvent::Show || evento->type() == QEvent::Hide))
        posicionaBotaoSplit();
    if (objeto == m_ossRelatorios && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && m_ossRelatorios->currentItem()) {
            // Emits the click signal, so Enter runs the same handler as a mouse click.
            emit m_ossRelatorios->itemClicked(m_ossRelatorios->currentItem());
            return true;
        }
    }
    return QMainWindow::eventFilter(objeto, evento);
}

// ---------------------------------------------------------------------------------------------

QPrinter& ImpressoraPrograma()
{
    // One high-resolution printer shared by the whole program; ConfiguraImpressora edits this same
    // object.
    static QPrinter impressora(QPrinter::HighResolution);
    return impressora;
}
