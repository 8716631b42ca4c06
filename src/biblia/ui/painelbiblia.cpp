/*
 * Lets the user choose a passage and then shows that chapter in a GridBiblia. The passage can be
 * picked through a testament filter, book tabs with clickable tiles, book/chapter/verse combo
 * boxes, or a typed reference. The panel is a QStackedWidget with a selection page and a reading
 * page. Combo changes run nested change steps: the testament step refills the books, the book step
 * refills the chapters, and the chapter step refills the verses. Each step opens a CascataBiblia
 * and calls pedeLeitura, so the chapter is loaded once, when the outermost step ends, and only
 * while the reading page is shown. Chosen translations are kept in m_traducoes, with their opened
 * texts cached in m_textosTraducoes; ListaVersiculos merges them into the grid's rows. The context
 * menu edits copy settings, highlights, favourites and the translation columns.
 */
#include "biblia/ui/painelbiblia.h"

#include "banco/configuracoes.h"
#include "base/estado.h"
#include "biblia/alinhamento.h"
#include "biblia/configbiblia.h"
#include "biblia/destaques.h"
#include "biblia/geracaotexto.h"
#include "biblia/livros.h"
#include "biblia/referencias.h"
#include "biblia/traducoes.h"
#include "biblia/ui/frmfavoritos.h"
#include "biblia/ui/gridbiblia.h"
#include "biblia/ui/preenchimento.h"
#include "kit/dialogos.h"
#include "kit/frmajuda.h"
#include "kit/janelas.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QCompleter>
#include <QEnterEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStringListModel>
#include <QStyle>
#include <QTabBar>
#include <QVBoxLayout>
#include <QWheelEvent>

// Change steps nest (a book change runs the chapter change...). Whatever asks for the chapter
// while the reading page is shown, it is loaded once, when the outermost step ends.
struct CascataBiblia
{
    // The panel whose nesting depth (m_cascata) and pending-read flag (m_lerPendente) this guard
    // updates.
    TPainelBiblia* p;
    // Each guard raises the depth on construction, so every step nested inside another sees a
    // depth above 1.
    explicit CascataBiblia(TPainelBiblia* painel) : p(painel) { ++p->m_cascata; }
    ~CascataBiblia()
    {
        // Only the guard that brings the depth back to 0 acts. Example: clicouTile opens depth 1,
        // its book change runs mudouLivro at depth 2, and that runs mudouCapitulo at depth 3. The
        // pending flag set at depth 3 is only acted on when depth 1 unwinds.
        if (--p->m_cascata == 0 && p->m_lerPendente) {
            p->m_lerPendente = false;
            // If the selection page was shown meanwhile, the flag is cleared without reading.
            if (p->leituraVisivel()) p->Ler();
        }
    }
    // A copy would decrement the shared counter a second time on destruction, so copying and
    // assignment are deleted.
    CascataBiblia(const CascataBiblia&) = delete;
    CascataBiblia& operator=(const CascataBiblia&) = delete;
};

static QPushButton* Botao(const QString& nome, const QString& legenda, const QString& hint, QWidget* pai)
{
    // Builds a named push button. Turning off autoDefault keeps a focused button from becoming the
    // default button of an enclosing dialog. A hint is applied only when one is given.
    auto* b = new QPushButton(legenda, pai);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    if (!hint.isEmpty()) AplicaHint(b, hint);
    return b;
}

static AbridorTelaCheiaBiblia& AbridorTelaCheia()
{
    // A function-local static, created on first use and shared by every panel.
    // DefineAbridorTelaCheiaBiblia assigns to it, while montaLeitura and TelaCheia test it as a
    // bool and call it like a function.
    static AbridorTelaCheiaBiblia abridor;
    return abridor;
}

static QString Numero2(int n)
{
    // Pads to two digits for object names: 3 gives "03" (so "pnlLivro03"), and 12 stays "12".
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// ---------------------------------------------------------------------------------------
// Tiles

TileLivro::TileLivro(int numero, QWidget* parent) : QFrame(parent)
{
    // Each of the tile's objects gets the tile number as a suffix, so tiles 1 to 5 have distinct
    // names.
    setObjectName(QStringLiteral("pnlLivro") + Numero2(numero));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(64);

    lbLivro = new QLabel(this);
    lbLivro->setObjectName(QStringLiteral("lbLivro") + Numero2(numero));
    QFont nome = lbLivro->font();
    nome.setBold(true);
    // The book name is bold and 1.35 times the label's default point size.
    nome.setPointSizeF(nome.pointSizeF() * 1.35);
    lbLivro->setFont(nome);
    // The fixed "( Anotações:" label and the count label read together as "( Anotações: 0 )".
    // PoeNroAnotacoes rewrites only the count label.
    auto* rotuloAnotacoes = new QLabel(QStringLiteral("( Anotações:"), this);
    rotuloAnotacoes->setObjectName(QStringLiteral("lbTituloAnotacoes") + Numero2(numero));
    lbAnotacoes = new QLabel(QStringLiteral("0 )"), this);
    lbAnotacoes->setObjectName(QStringLiteral("lbAnotacoes") + Numero2(numero));
    lbCapitulos = new QLabel(this);
    lbCapitulos->setObjectName(QStringLiteral("lbCapitulos") + Numero2(numero));
    lbVersiculos = new QLabel(this);
    lbVersiculos->setObjectName(QStringLiteral("lbVersiculos") + Numero2(numero));

    // Row 0 holds the name line across all four columns. Row 1 holds two caption/value pairs, and
    // the value columns stretch 1:2.
    auto* l = new QGridLayout(this);
    l->setContentsMargins(10, 6, 10, 6);
    l->setVerticalSpacing(2);
    auto* linhaNome = new QHBoxLayout;
    linhaNome->setSpacing(4);
    linhaNome->addWidget(lbLivro);
    linhaNome->addSpacing(6);
    linhaNome->addWidget(rotuloAnotacoes);
    linhaNome->addWidget(lbAnotacoes);
    linhaNome->addStretch(1);
    l->addLayout(linhaNome, 0, 0, 1, 4);
    l->addWidget(new QLabel(QStringLiteral("Capítulos:"), this), 1, 0);
    l->addWidget(lbCapitulos, 1, 1);
    l->addWidget(new QLabel(QStringLiteral("Versículos:"), this), 1, 2);
    l->addWidget(lbVersiculos, 1, 3);
    l->setColumnStretch(1, 1);
    l->setColumnStretch(3, 2);
    // With every label transparent to the mouse, presses, releases and enter/leave all reach the
    // frame, so the whole tile acts as one button.
    for (QLabel* lb : findChildren<QLabel*>())
        lb->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Tiles start in the normal colour.
    pinta(0);
}

void TileLivro::pinta(int estado)
{
    // The three colours are indexed by state: 0 normal, 1 hovered, 2 pressed. qBound clamps any
    // other value to 0 or 2.
    static const QColor cores[] = {QColor(246, 242, 232), QColor(255, 246, 212), QColor(222, 212, 186)};
    QPalette p = palette();
    // The colour goes into the Window role, which the frame paints because autoFillBackground was
    // set.
    p.setColor(QPalette::Window, cores[qBound(0, estado, 2)]);
    setPalette(p);
}

void TileLivro::enterEvent(QEnterEvent* e)
{
    // Hover shows state 1. Leaving (leaveEvent) returns to 0 even while the button is still held
    // down.
    pinta(1);
    QFrame::enterEvent(e);
}

void TileLivro::leaveEvent(QEvent* e)
{
    pinta(0);
    QFrame::leaveEvent(e);
}

void TileLivro::mousePressEvent(QMouseEvent* e)
{
    // Only the left button shows the pressed colour. Other buttons go to QFrame unchanged.
    if (e->button() == Qt::LeftButton) pinta(2);
    QFrame::mousePressEvent(e);
}

void TileLivro::mouseReleaseEvent(QMouseEvent* e)
{
    // Releases of other buttons go to QFrame and never emit clicado.
    if (e->button() != Qt::LeftButton) return QFrame::mouseReleaseEvent(e);
    // The release position is in tile coordinates. A release dragged outside the tile cancels the
    // click, as with a push button.
    const bool dentro = rect().contains(e->position().toPoint());
    pinta(dentro ? 1 : 0);
    // Inside the tile, the hover colour returns and clicado is emitted. Outside it, the tile goes
    // back to normal without a click.
    if (dentro) emit clicado();
}

// ---------------------------------------------------------------------------------------
// Panel

TPainelBiblia::TPainelBiblia(Hospede hospede, QWidget* parent) : QWidget(parent), m_hospede(hospede)
{
    setObjectName(QStringLiteral("pnlBiblia"));
    DefineAjuda(this, 0, QStringLiteral("biblia"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);

    // The search strip is built and added first, so it sits above the pages.
    montaProcura();
    layout->addWidget(m_pnlProcura);
    // Importar Bíblia replaced the text: the chapter on screen is read again.
    connect(AvisoTextoBiblia::Instancia(), &AvisoTextoBiblia::mudou, this, [this] {
        // The main text was replaced: the text column's title is reread from the module. The
        // chapter is reloaded only when it is on screen.
        mostraTituloTexto();
        if (leituraVisivel()) Ler();
    });
    // A translation added or removed, or another window changed the choice: the columns follow.
    connect(AvisoTraducoes::Instancia(), &AvisoTraducoes::mudaram, this, [this] {
        // Every cached translation text is closed and the cache emptied, so the next Ler reopens
        // each chosen translation from scratch.
        for (auto it = m_textosTraducoes.cbegin(); it != m_textosTraducoes.cend(); ++it)
            FechaTraducao(it.key());
        m_textosTraducoes.clear();
        if (leituraVisivel()) Ler();
    });
    connect(&Config(), &Configuracoes::alterada, this, [this](Configuracao chave) {
        // Only the TraducoesBiblia key matters here. Escolher a translation in this or another
        // panel stores that key, and every panel then rereads its list.
        if (chave == Configuracao::TraducoesBiblia) leTraducoesEscolhidas();
    });
    connect(&Config(), &Configuracoes::carregadas, this, [this](EscopoConfig escopo) {
        // Loading the user-scope settings can also change the chosen translations.
        if (escopo == EscopoConfig::Usuario) leTraducoesEscolhidas();
    });

    // The selection page is added before the reading page. montaLeitura creates m_grid, which
    // montaMenu and the zoom lambdas below use, so it must run first.
    m_paginas = new QStackedWidget(this);
    m_paginas->setObjectName(QStringLiteral("pcBiblia"));
    montaSelecao();
    montaLeitura();
    layout->addWidget(m_paginas, 1);

    m_pnlBaixo = new QWidget(this);
    m_pnlBaixo->setObjectName(QStringLiteral("pnlBaixo"));
    auto* baixo = new QHBoxLayout(m_pnlBaixo);
    baixo->setContentsMargins(0, 0, 0, 0);
    m_btnVoltar = Botao(QStringLiteral("btnVoltar"), QStringLiteral("Voltar"),
                        QStringLiteral("Voltar|Clique para voltar para a seleção de livros"), m_pnlBaixo);
    m_btnVoltar->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    m_btnAmplia = Botao(QStringLiteral("btnAmplia"), QStringLiteral("A+"),
                        QStringLiteral("Amplia Fonte|Clique para ampliar a fonte da bíblia"), m_pnlBaixo);
    m_btnReduz = Botao(QStringLiteral("btnReduz"), QStringLiteral("A-"),
                       QStringLiteral("Reduz Fonte|Clique para reduzir a fonte da bíblia"), m_pnlBaixo);
    m_btnAvancar = Botao(QStringLiteral("btnAvancar"), QStringLiteral("Avançar"),
                         QStringLiteral("Avançar|Clique para ir para a bíblia"), m_pnlBaixo);
    m_btnAvancar->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    // Right-to-left layout puts the forward arrow icon after the caption.
    m_btnAvancar->setLayoutDirection(Qt::RightToLeft);
    baixo->addWidget(m_btnVoltar);
    baixo->addStretch(1);
    baixo->addWidget(m_btnReduz);
    baixo->addWidget(m_btnAmplia);
    baixo->addStretch(1);
    baixo->addWidget(m_btnAvancar);
    layout->addWidget(m_pnlBaixo);

    // Needs m_grid, because the Copy and Remove actions are added to the grid as shortcuts.
    montaMenu();

    connect(m_btnVoltar, &QPushButton::clicked, this, &TPainelBiblia::Voltar);
    connect(m_btnAvancar, &QPushButton::clicked, this, &TPainelBiblia::Ler);
    // Zoom changes only the grid's font size in memory. The size is not stored.
    connect(m_btnAmplia, &QPushButton::clicked, this, [this] { m_grid->mudaTamanhoFonte(1); });
    connect(m_btnReduz, &QPushButton::clicked, this, [this] { m_grid->mudaTamanhoFonte(-1); });
    // The panel opens on the selection page. mostraPagina also sets which bottom buttons are
    // visible or enabled.
    mostraPagina(m_tsSelecao);
}

void TPainelBiblia::montaProcura()
{
    m_pnlProcura = new QWidget(this);
    m_pnlProcura->setObjectName(QStringLiteral("pnlProcura"));
    auto* l = new QGridLayout(m_pnlProcura);
    l->setContentsMargins(0, 0, 0, 0);
    l->setHorizontalSpacing(4);
    l->setVerticalSpacing(3);

    m_cbTestamento = new QComboBox(m_pnlProcura);
    m_cbTestamento->setObjectName(QStringLiteral("cbTestamento"));
    m_cbTestamento->addItems(NomesFiltroTestamento());
    // The combo's index is the enum's value, so the item order from NomesFiltroTestamento must
    // follow FiltroTestamento.
    m_cbTestamento->setCurrentIndex(int(FiltroTestamento::Ambos));

    m_cbLivro = new QComboBox(m_pnlProcura);
    m_cbLivro->setObjectName(QStringLiteral("cbLivro"));
    m_cbLivro->setMaxVisibleItems(20);
    m_cbCapitulo = new QComboBox(m_pnlProcura);
    m_cbCapitulo->setObjectName(QStringLiteral("cbCapitulo"));
    m_cbCapitulo->setMaxVisibleItems(20);
    m_cbVersiculo = new QComboBox(m_pnlProcura);
    m_cbVersiculo->setObjectName(QStringLiteral("cbVersiculo"));
    m_cbVersiculo->setMaxVisibleItems(20);
    for (QComboBox* c : {m_cbCapitulo, m_cbVersiculo}) {
        // Chapter and verse boxes only need to fit about three characters, whatever their
        // contents.
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(3);
    }
    m_cbLivro->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_cbLivro->setMinimumContentsLength(12);
    m_btnLer = Botao(QStringLiteral("btnLer"), QStringLiteral("Ler"),
                     QStringLiteral("Clique para ler o versículo selecionado"), m_pnlProcura);

    auto* lbReferencia =
        new QLabel(QStringLiteral("Você pode digitar a referência que deseja localizar (ex.: I João 1:3):"),
                   m_pnlProcura);
    lbReferencia->setObjectName(QStringLiteral("lbReferencia"));
    lbReferencia->setWordWrap(true);
    m_cbReferencia = new QComboBox(m_pnlProcura);
    m_cbReferencia->setObjectName(QStringLiteral("cbReferencia"));
    m_cbReferencia->setEditable(true);
    // Typed text is never added to the list; the box is only a way to enter a reference.
    m_cbReferencia->setInsertPolicy(QComboBox::NoInsert);
    // 31,106 entries: never measure them all for the box's width.
    m_cbReferencia->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_cbReferencia->setMinimumContentsLength(14);
    m_cbReferencia->setMaxVisibleItems(20);
    // Uniform sizes let the popup skip measuring each of the many rows.
    if (auto* lista = qobject_cast<QListView*>(m_cbReferencia->view())) lista->setUniformItemSizes(true);
    AplicaHint(m_cbReferencia, QStringLiteral("Digite uma referência e pressione a tecla [ Enter ]"));
    m_btnLocalizar = Botao(QStringLiteral("btnLocalizar"), QStringLiteral("Localizar"),
                           QStringLiteral("Clique para ler a referência selecionada/digitada"), m_pnlProcura);

    // Row 0 is the testament filter, row 1 is book/chapter/verse plus Ler, rows 2–3 are the typed
    // reference with Localizar, and row 4 is the miss notice.
    l->addWidget(m_cbTestamento, 0, 0, 1, 4);
    l->addWidget(m_cbLivro, 1, 0);
    l->addWidget(m_cbCapitulo, 1, 1);
    l->addWidget(m_cbVersiculo, 1, 2);
    l->addWidget(m_btnLer, 1, 3);
    l->addWidget(lbReferencia, 2, 0, 1, 4);
    l->addWidget(m_cbReferencia, 3, 0, 1, 3);
    l->addWidget(m_btnLocalizar, 3, 3);
    m_lbReferenciaNaoEncontrada = new QLabel(TextoReferenciaNaoEncontrada(), m_pnlProcura);
    m_lbReferenciaNaoEncontrada->setObjectName(QStringLiteral("lbReferenciaNaoEncontrada"));
    m_lbReferenciaNaoEncontrada->setWordWrap(true);
    // Stays hidden until Localizar fails on non-empty text.
    m_lbReferenciaNaoEncontrada->hide();
    l->addWidget(m_lbReferenciaNaoEncontrada, 4, 0, 1, 4);
    l->setColumnStretch(0, 1);

    // Each combo change runs its change step. Those steps set the next combo's index, which chains
    // the cascade from testament to verse.
    connect(m_cbTestamento, &QComboBox::currentIndexChanged, this, &TPainelBiblia::mudouTestamento);
    connect(m_cbLivro, &QComboBox::currentIndexChanged, this, &TPainelBiblia::mudouLivro);
    connect(m_cbCapitulo, &QComboBox::currentIndexChanged, this, &TPainelBiblia::mudouCapitulo);
    connect(m_cbVersiculo, &QComboBox::currentIndexChanged, this, &TPainelBiblia::mudouVersiculo);
    connect(m_btnLer, &QPushButton::clicked, this, &TPainelBiblia::Ler);
    connect(m_btnLocalizar, &QPushButton::clicked, this, &TPainelBiblia::Localizar);
    // Enter in the editable box runs the same lookup as the Localizar button.
    connect(m_cbReferencia->lineEdit(), &QLineEdit::returnPressed, this, &TPainelBiblia::Localizar);
    // Any edit of the reference text hides a previous miss notice.
    connect(m_cbReferencia, &QComboBox::editTextChanged, m_lbReferenciaNaoEncontrada, &QWidget::hide);
    // The filters give the verse box Left/Right chapter navigation, and make focus on the
    // reference box reset the testament filter (see eventFilter).
    m_cbVersiculo->installEventFilter(this);
    m_cbReferencia->installEventFilter(this);
    m_cbReferencia->lineEdit()->installEventFilter(this);
}

void TPainelBiblia::montaSelecao()
{
    m_tsSelecao = new QWidget(m_paginas);
    m_tsSelecao->setObjectName(QStringLiteral("tsSelecao"));
    m_tsSelecao->setWindowTitle(QStringLiteral("Seleção"));
    auto* l = new QVBoxLayout(m_tsSelecao);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);

    m_pcLivros = new QTabBar(m_tsSelecao);
    m_pcLivros->setObjectName(QStringLiteral("pcLivros"));
    m_pcLivros->setUsesScrollButtons(true);
    m_pcLivros->setExpanding(false);
    m_pcLivros->setDrawBase(true);
    m_pcLivros->setFocusPolicy(Qt::StrongFocus);
    // One tab per AbasLivros entry, in the same order. abaDoLivro and mudouTestamento rely on
    // these indexes.
    for (const AbaLivros& aba : AbasLivros())
        m_pcLivros->addTab(aba.legenda);
    l->addWidget(m_pcLivros);

    m_areaTiles = new QScrollArea(m_tsSelecao);
    m_areaTiles->setObjectName(QStringLiteral("sbLivros"));
    m_areaTiles->setWidgetResizable(true);
    m_areaTiles->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* conteudo = new QWidget(m_areaTiles);
    auto* tiles = new QVBoxLayout(conteudo);
    tiles->setContentsMargins(6, 6, 6, 6);
    tiles->setSpacing(6);
    // Five tiles are made once and reused for every tab. preencheTiles shows only as many as the
    // tab has books, so a sixth book would get no tile.
    for (int i = 1; i <= 5; ++i) {
        auto* tile = new TileLivro(i, conteudo);
        tiles->addWidget(tile);
        m_tiles << tile;
        // The 1-based tile number is captured, so clicouTile knows which tile's label to look up.
        connect(tile, &TileLivro::clicado, this, [this, i] { clicouTile(i); });
    }
    tiles->addStretch(1);
    m_areaTiles->setWidget(conteudo);
    // Wheel events on the tiles' viewport pass through eventFilter, which scrolls them itself in
    // the Janela host.
    m_areaTiles->viewport()->installEventFilter(this);
    l->addWidget(m_areaTiles, 1);
    m_paginas->addWidget(m_tsSelecao);

    // Switching tabs runs the tab step: refill the tiles and, unless the panel caused the switch,
    // select the tab's first book.
    connect(m_pcLivros, &QTabBar::currentChanged, this, &TPainelBiblia::mudouAba);
    connect(m_pcLivros, &QTabBar::tabBarClicked, this, [this](int aba) {
        // Clicking a tab gives the bar keyboard focus.
        m_pcLivros->setFocus(Qt::MouseFocusReason);
        // A click on the active tab runs the tab steps too (no change signal comes).
        if (aba >= 0 && aba == m_pcLivros->currentIndex()) mudouAba(aba);
    });
}

void TPainelBiblia::montaLeitura()
{
    m_tsLeitura = new QWidget(m_paginas);
    m_tsLeitura->setObjectName(QStringLiteral("tsLeitura"));
    m_tsLeitura->setWindowTitle(QStringLiteral("Leitura"));
    auto* l = new QVBoxLayout(m_tsLeitura);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(3);

    m_lbTituloLeitura = new QLabel(m_tsLeitura);
    m_lbTituloLeitura->setObjectName(QStringLiteral("lbTituloLeitura"));
    m_lbTituloLeitura->setAlignment(Qt::AlignCenter);
    QFont titulo = m_lbTituloLeitura->font();
    titulo.setBold(true);
    // The reading title (book and chapter) is bold and 1.4 times the default size.
    titulo.setPointSizeF(titulo.pointSizeF() * 1.4);
    m_lbTituloLeitura->setFont(titulo);
    l->addWidget(m_lbTituloLeitura);

    m_grid = new GridBiblia(m_tsLeitura);
    l->addWidget(m_grid, 1);

    auto* barra = new QWidget(m_tsLeitura);
    barra->setObjectName(QStringLiteral("pnlBotoesLeitura"));
    auto* botoes = new QHBoxLayout(barra);
    botoes->setContentsMargins(0, 0, 0, 0);
    botoes->setSpacing(2);
    m_btnAnterior =
        Botao(QStringLiteral("btnAnterior"), QStringLiteral("Anterior"),
              QStringLiteral("Capítulo Anterior|Clique ou pressione a tecla [ Left ] para ler o capítulo "
                             "anterior ao que está na tela"),
              barra);
    m_btnAnterior->setIcon(style()->standardIcon(QStyle::SP_MediaSeekBackward));
    m_btnProximo =
        Botao(QStringLiteral("btnProximo"), QStringLiteral("Próximo"),
              QStringLiteral("Próximo Capítulo|Clique ou pressione a tecla [ Right ] para ler o capítulo "
                             "posterior ao que está na tela"),
              barra);
    m_btnProximo->setIcon(style()->standardIcon(QStyle::SP_MediaSeekForward));
    m_btnProximo->setLayoutDirection(Qt::RightToLeft);
    m_btnDestacar =
        Botao(QStringLiteral("btnDestacar"), QStringLiteral("Destacar"),
              QStringLiteral("Destacar Versículos|Clique para destacar os versículos selecionados"), barra);
    m_btnAnotacoes = Botao(
        QStringLiteral("btnAnotacoes"), QStringLiteral("Anotações"),
        QStringLiteral("Anotações|Clique para visualizar as anotações feitas para o versículo selecionado"),
        barra);
    m_btnTelaCheia =
        Botao(QStringLiteral("btnTelaCheia"), QStringLiteral("Tela Cheia"),
              QStringLiteral("Exibir Tela Cheia|Clique ou pressione F5 para exibir o versículo em tela "
                             "cheia"),
              barra);
    // The five buttons share the bar in equal fifths.
    for (QPushButton* b : {m_btnAnterior, m_btnProximo, m_btnDestacar, m_btnAnotacoes, m_btnTelaCheia}) {
        // An Ignored horizontal policy means the captions do not set the widths. Only the equal
        // stretch factors do, so long captions cannot widen one button.
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        botoes->addWidget(b, 1);
    }
    // Live once the projection window has registered how to open itself.
    m_telaCheiaDisponivel = static_cast<bool>(AbridorTelaCheia());
    // The full-screen button starts enabled only if an opener was already set. Panels built
    // earlier are updated through defineTelaCheiaDisponivel.
    m_btnTelaCheia->setEnabled(m_telaCheiaDisponivel);
    l->addWidget(barra);
    m_paginas->addWidget(m_tsLeitura);

    connect(m_btnAnterior, &QPushButton::clicked, this, &TPainelBiblia::Anterior);
    connect(m_btnProximo, &QPushButton::clicked, this, &TPainelBiblia::Proximo);
    connect(m_btnDestacar, &QPushButton::clicked, this, &TPainelBiblia::Destacar);
    connect(m_btnAnotacoes, &QPushButton::clicked, this, &TPainelBiblia::Anotacoes);
    connect(m_btnTelaCheia, &QPushButton::clicked, this, &TPainelBiblia::TelaCheia);
    // The grid's own keys for the previous and next chapter go to the same steps as the buttons.
    connect(m_grid, &GridBiblia::capituloAnteriorPedido, this, &TPainelBiblia::Anterior);
    connect(m_grid, &GridBiblia::proximoCapituloPedido, this, &TPainelBiblia::Proximo);
    connect(m_grid, &GridBiblia::telaCheiaPedida, this, [this] {
        // The grid's full-screen request is ignored unless the reading page is showing.
        if (leituraVisivel()) TelaCheia();
    });
    // Adding or removing an annotation refreshes the tiles' annotation counts.
    connect(m_grid, &GridBiblia::anotacoesMudaram, this, &TPainelBiblia::PoeNroAnotacoes);
    connect(m_grid, &GridBiblia::versiculoFocado, this, [this](int versiculo) {
        // The verse list follows the grid without moving the grid again.
        const QSignalBlocker b(m_cbVersiculo);
        // Verse v maps to combo index v - 1, so the combo is expected to list the verses from 1 in
        // order. The blocker keeps mudouVersiculo from refocusing the grid.
        m_cbVersiculo->setCurrentIndex(versiculo - 1);
    });
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] {
        // Sends the book name and the chapter combo's 0-based index, only when references are
        // marked available.
        if (m_referenciasDisponiveis) emit referenciasPedidas(nomeLivro(), m_cbCapitulo->currentIndex());
    });
    // The position comes in viewport coordinates, as QAbstractScrollArea subclasses report them.
    // abreMenu maps it through the viewport.
    connect(m_grid, &QWidget::customContextMenuRequested, this, &TPainelBiblia::abreMenu);
}

void TPainelBiblia::montaMenu()
{
    m_popOpcoesGrid = new QMenu(this);
    m_popOpcoesGrid->setObjectName(QStringLiteral("popOpcoesGrid"));
    m_popOpcoesGrid->setToolTipsVisible(true);

    // Adds an action with an object name. A tooltip and status tip are set only when a hint is
    // given.
    auto item = [](QMenu* menu, const char* nome, const QString& texto, const QString& hint = QString()) {
        QAction* a = menu->addAction(texto);
        a->setObjectName(QLatin1String(nome));
        if (!hint.isEmpty()) {
            a->setToolTip(hint);
            a->setStatusTip(hint);
        }
        return a;
    };

    QAction* copiar = item(m_popOpcoesGrid, "popItemCopiar", QStringLiteral("&Copiar"));
    copiar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    QMenu* opcoes = m_popOpcoesGrid->addMenu(QStringLiteral("&Opções de Cópia"));
    opcoes->setObjectName(QStringLiteral("popItemOpcoesCopia"));
    // The submenu and its menu action carry the same object name.
    opcoes->menuAction()->setObjectName(QStringLiteral("popItemOpcoesCopia"));
    opcoes->menuAction()->setToolTip(QStringLiteral("Copia o(s) versículo(s) selecionado(s)"));
    opcoes->menuAction()->setStatusTip(QStringLiteral("Copia o(s) versículo(s) selecionado(s)"));
    auto* grupo = new QActionGroup(this);
    // An exclusive group keeps exactly one copy mode checked at a time.
    grupo->setExclusive(true);
    const QStringList modos = {
        QStringLiteral("&Texto e Referência (ex.: \"Jesus chorou.\" - João 11:35)"),
        QStringLiteral("&Referência e Texto (ex.: João 11:35 - \"Jesus chorou.\")"),
        QStringLiteral("Te&xto (ex.: \"Jesus chorou.\")"),
        QStringLiteral("Re&ferência (ex.: João 11:35)"),
    };
    const char* const nomesModo[] = {"popItemTextoReferencia", "popItemReferenciaTexto", "popItemTexto",
                                     "popItemReferencia"};
    for (int i = 0; i < modos.size(); ++i) {
        QAction* a = item(opcoes, nomesModo[i], modos.at(i));
        a->setCheckable(true);
        grupo->addAction(a);
        m_itensModo << a;
        connect(a, &QAction::triggered, this, [this, i] {
            // The stored mode is 1-based: the first item ("Texto e Referência") stores 1.
            // marcaOpcoesCopia reads it back with the same +1 offset. A storage failure is shown
            // as an error.
            const Resultado<> r = GravaModoCopia(i + 1);
            if (!r) mostraErro(r.erro());
        });
    }
    opcoes->addSeparator();
    m_popItemAspas = item(opcoes, "popItemAspas", QStringLiteral("Usar \"&aspas\" no texto"));
    m_popItemAspas->setCheckable(true);
    m_popItemNumero = item(opcoes, "popItemNumero", QStringLiteral("Usar &número do versículo"));
    m_popItemNumero->setCheckable(true);
    connect(m_popItemAspas, &QAction::triggered, this, [this](bool marcado) {
        const Resultado<> r = GravaUsaAspas(marcado);
        if (!r) mostraErro(r.erro());
    });
    connect(m_popItemNumero, &QAction::triggered, this, [this](bool marcado) {
        const Resultado<> r = GravaUsaNro(marcado);
        if (!r) mostraErro(r.erro());
    });
    m_popItemCopiaTraducoes =
        item(opcoes, "popItemCopiaTraducoes", QStringLiteral("Incluir as &traduções ao lado"),
             QStringLiteral("A cópia leva também o texto das traduções mostradas, cada uma "
                            "com a sua abreviação"));
    m_popItemCopiaTraducoes->setCheckable(true);
    connect(m_popItemCopiaTraducoes, &QAction::triggered, this, [this](bool marcado) {
        // Whether copies include the shown translations is stored as a setting, like the other
        // copy options.
        const Resultado<> r = GravaConfiguracao(Configuracao::CopiaTraducoes, marcado);
        if (!r) mostraErro(r.erro());
    });

    m_popOpcoesGrid->addSeparator();
    QAction* fonte = item(m_popOpcoesGrid, "popItemFonte", QStringLiteral("&Fonte"),
                          QStringLiteral("Mostra as configurações de fonte da bíblia"));
    QAction* corSelecao = item(m_popOpcoesGrid, "popItemCorSelecao", QStringLiteral("Cor de &Seleção"));
    // The accelerator letter of the background-colour item depends on the host.
    QAction* corFundo = item(m_popOpcoesGrid, "popItemCorFundo",
                             m_hospede == Hospede::Janela ? QStringLiteral("Cor de &Fundo")
                                                          : QStringLiteral("Cor de F&undo"));
    m_popOpcoesGrid->addSeparator();
    m_popItemRemover = item(m_popOpcoesGrid, "popItemRemover", QStringLiteral("&Remover Destaque"));
    // Delete removes highlights while the grid has the focus (see below).
    m_popItemRemover->setShortcut(QKeySequence(Qt::Key_Delete));
    QMenu* favoritos = m_popOpcoesGrid->addMenu(QStringLiteral("Fa&voritos"));
    favoritos->setObjectName(QStringLiteral("popItemFavoritos"));
    // The submenu's action is kept so abreMenu can enable it.
    m_popItemFavoritos = favoritos->menuAction();
    m_popItemFavoritos->setObjectName(QStringLiteral("popItemFavoritos"));
    QAction* adicionar = item(favoritos, "popItemAddFavoritos", QStringLiteral("&Adicionar aos Favoritos"),
                              QStringLiteral("Clique para adicionar o versículo selecionado aos favoritos"));
    QAction* organizar = item(favoritos, "popItemGerenciarFavoritos", QStringLiteral("&Organizar Favoritos"));
    m_popTraducoes = m_popOpcoesGrid->addMenu(QStringLiteral("&Traduções ao lado"));
    m_popTraducoes->setObjectName(QStringLiteral("popItemTraducoes"));
    m_popTraducoes->menuAction()->setObjectName(QStringLiteral("popItemTraducoes"));
    m_popTraducoes->menuAction()->setStatusTip(
        QStringLiteral("Mostra até três traduções ao lado do texto, versículo a versículo"));
    // The submenu is rebuilt every time it opens, so the checks and enabled states reflect the
    // current m_traducoes.
    connect(m_popTraducoes, &QMenu::aboutToShow, this, &TPainelBiblia::montaMenuTraducoes);
    // The maps separator and item are created hidden. Triggering the item only emits mapasPedidos.
    QAction* separadorMapas = m_popOpcoesGrid->addSeparator();
    separadorMapas->setVisible(false);
    QAction* mapas = item(m_popOpcoesGrid, "popItemMapas", QStringLiteral("&Mapas"));
    mapas->setVisible(false);

    // The shortcuts act while the grid has the focus, menu open or not.
    for (QAction* a : {copiar, m_popItemRemover}) {
        // A WidgetShortcut fires only for the widget that holds the action. Adding the actions to
        // the grid makes Ctrl+C and Delete work whenever the grid has focus.
        a->setShortcutContext(Qt::WidgetShortcut);
        m_grid->addAction(a);
    }
    // Copy goes through the panel's CopiaTexto. Font, colours and highlight removal connect
    // straight to the grid's slots.
    connect(copiar, &QAction::triggered, this, &TPainelBiblia::CopiaTexto);
    connect(fonte, &QAction::triggered, m_grid, &GridBiblia::escolheFonte);
    connect(corSelecao, &QAction::triggered, m_grid, &GridBiblia::escolheCorSelecao);
    connect(corFundo, &QAction::triggered, m_grid, &GridBiblia::escolheCorFundo);
    connect(m_popItemRemover, &QAction::triggered, m_grid, &GridBiblia::removeDestaqueSelecionados);
    connect(adicionar, &QAction::triggered, this, &TPainelBiblia::AdicionarFavoritos);
    connect(organizar, &QAction::triggered, this, &TPainelBiblia::OrganizarFavoritos);
    connect(mapas, &QAction::triggered, this, &TPainelBiblia::mapasPedidos);
}

void TPainelBiblia::abreMenu(const QPoint& posicao)
{
    const int linha = m_grid->linhaFocada();
    // Remove Highlight is enabled only for a focused row that has a highlight colour (cor -1 means
    // none).
    m_popItemRemover->setEnabled(linha >= 0 && m_grid->modelo()->linha(linha).cor > -1);
    m_popItemFavoritos->setEnabled(true);
    // The position is mapped from viewport to global coordinates, so the menu opens under the
    // cursor.
    m_popOpcoesGrid->popup(m_grid->viewport()->mapToGlobal(posicao));
}

void TPainelBiblia::montaMenuTraducoes()
{
    m_popTraducoes->clear();
    const QList<Traducao> instaladas = ListaTraducoes();
    // With no translations installed, the submenu shows one disabled line that points to where
    // translations are added.
    if (instaladas.isEmpty()) {
        QAction* nenhuma =
            m_popTraducoes->addAction(QStringLiteral("Nenhuma tradução adicionada (Utilitários, Traduções)"));
        nenhuma->setObjectName(QStringLiteral("popItemNenhumaTraducao"));
        nenhuma->setEnabled(false);
        return;
    }
    for (const Traducao& t : instaladas) {
        // The entry shows the module's name when it has no description.
        const QString descricao = t.modulo.descricao.isEmpty() ? t.modulo.nome : t.modulo.descricao;
        QAction* a = m_popTraducoes->addAction(QStringLiteral("%1 - %2").arg(t.abreviacao, descricao));
        a->setObjectName(QStringLiteral("popItemTraducao_") + t.abreviacao);
        a->setCheckable(true);
        // Shown translations are matched case-insensitively against the installed abbreviations.
        const bool mostrada = m_traducoes.contains(t.abreviacao, Qt::CaseInsensitive);
        a->setChecked(mostrada);
        // Once MaxTraducoesVisiveis translations are shown, every unshown entry is disabled. Shown
        // entries stay enabled so they can be unticked.
        a->setEnabled(mostrada || m_traducoes.size() < MaxTraducoesVisiveis);
        // The abbreviation is copied for the lambda because t is the loop's element of a local
        // list.
        const QString abreviacao = t.abreviacao;
        connect(a, &QAction::triggered, this,
                [this, abreviacao](bool marcado) { escolheTraducao(abreviacao, marcado); });
    }
}

void TPainelBiblia::escolheTraducao(const QString& abreviacao, bool mostrar)
{
    QStringList nova = m_traducoes;
    // Every case-insensitive match is removed first, so untick drops the translation and tick
    // appends it at the end. Example: {A, B} with C ticked gives {A, B, C}; with A then unticked
    // it gives {B, C}.
    nova.removeIf([&](const QString& a) { return a.compare(abreviacao, Qt::CaseInsensitive) == 0; });
    if (mostrar) nova << abreviacao;
    // Going over the maximum stores nothing. m_traducoes itself changes only when the stored
    // setting comes back through leTraducoesEscolhidas.
    if (nova.size() > MaxTraducoesVisiveis) return;
    // Config() tells every Bible view once the choice is stored (leTraducoesEscolhidas).
    if (const Resultado<> r = GravaTraducoesVisiveis(nova); !r) mostraErro(r.erro());
}

void TPainelBiblia::mostraTituloTexto()
{
    // Beside translations the main text's column is named after its module.
    const QString nome = LeInformacoesModulo().nome;
    // Without a module name the column is titled "Texto".
    m_grid->modelo()->defineTituloTexto(nome.isEmpty() ? QStringLiteral("Texto") : nome);
}

void TPainelBiblia::leTraducoesEscolhidas()
{
    const QStringList escolhidas = TraducoesVisiveis();
    // The same list in the same order means nothing to do, so no reload happens. A reorder counts
    // as a change.
    if (escolhidas == m_traducoes) return;
    m_traducoes = escolhidas;
    // Cached texts of translations no longer chosen are closed and dropped. Texts still chosen
    // stay open for the next reload. Keys are compared case-sensitively here.
    for (auto it = m_textosTraducoes.begin(); it != m_textosTraducoes.end();) {
        if (m_traducoes.contains(it.key())) {
            ++it;
        } else {
            FechaTraducao(it.key());
            it = m_textosTraducoes.erase(it);
        }
    }
    // Reloads so the columns match the new choice, when the chapter is on screen.
    if (leituraVisivel()) Ler();
}

void TPainelBiblia::marcaOpcoesCopia()
{
    for (int i = 0; i < m_itensModo.size(); ++i)
        m_itensModo.at(i)->setChecked(Config().inteiro(Configuracao::ModoCopia) == i + 1);
    m_popItemAspas->setChecked(Config().logico(Configuracao::UsaAspas));
    m_popItemNumero->setChecked(Config().logico(Configuracao::UsaNro));
    m_popItemCopiaTraducoes->setChecked(Config().logico(Configuracao::CopiaTraducoes));
}

void TPainelBiblia::mostraErro(const QString& erro) const
{
    Mensagem(erro, QStringLiteral("Erro"), mbErro);
}

// ---------------------------------------------------------------------------------------

void TPainelBiblia::Prepara()
{
    // References are loaded only when the list is empty, so repeated Prepara calls reuse them. A
    // load failure is reported only in the Painel host.
    ListaReferencias& referencias = ReferenciasDoPrograma();
    if (referencias.vazia()) {
        const Resultado<> r = referencias.carrega();
        if (!r && m_hospede == Hospede::Painel) mostraErro(r.erro());
    }
    {
        // Blocked, so replacing the model and clearing the text emit no index or text change.
        const QSignalBlocker b(m_cbReferencia);
        // The combo box deletes the model it owned before.
        m_cbReferencia->setModel(new QStringListModel(referencias.textos(), m_cbReferencia));
        // No entry is selected and the edit text is empty after a refill.
        m_cbReferencia->setCurrentIndex(-1);
        m_cbReferencia->setEditText(QString());
        // The box completes to the first entry (in Bible order) that begins with the text.
        QCompleter* c = m_cbReferencia->completer();
        c->setCaseSensitivity(Qt::CaseInsensitive);
        c->setCompletionMode(QCompleter::InlineCompletion);
        c->setFilterMode(Qt::MatchStartsWith);
        // UnsortedModel makes the completer scan the list in its own (Bible) order. A prefix
        // therefore completes to the first matching reference in that order, not in alphabetical
        // order.
        c->setModelSorting(QCompleter::UnsortedModel);
    }

    // Any reading asked for by the steps below waits for this guard. The selection page is shown
    // before the guard ends, so none takes place.
    CascataBiblia cascata(this);
    {
        const QSignalBlocker b(m_cbTestamento);
        // Blocked, so mudouTestamento does not refill the books; the books are refilled below with
        // every testament.
        m_cbTestamento->setCurrentIndex(int(FiltroTestamento::Ambos));
    }
    {
        const QSignalBlocker b(m_pcLivros);
        // Every tab is shown again and the first selected, without running mudouAba.
        for (int i = 0; i < m_pcLivros->count(); ++i)
            m_pcLivros->setTabVisible(i, true);
        m_pcLivros->setCurrentIndex(0);
    }
    // Fills the book names and m_siglas in matching order. sigla() relies on that pairing by
    // index.
    const Resultado<> r =
        PreencheCombo(m_cbLivro, m_siglas, SQLLivros(FiltroTestamento::Ambos), QStringLiteral("nome"),
                      QStringLiteral("livro"), ValoresSQLLivros(FiltroTestamento::Ambos));
    if (!r) mostraErro(r.erro());
    // Reapplies the user's font and colours to the grid.
    m_grid->aplicaConfiguracao();
    marcaOpcoesCopia();
    // Read directly, not through leTraducoesEscolhidas, so no reload is started here.
    m_traducoes = TraducoesVisiveis();
    mostraTituloTexto();
    mostraPagina(m_tsSelecao);
    // Selects the first book. When the index changes, mudouLivro fills its chapters and verses.
    m_cbLivro->setCurrentIndex(0);
    // Tiles follow the tab that is current after the reset (tab 0).
    preencheTiles(m_pcLivros->currentIndex());
}

QString TPainelBiblia::sigla() const
{
    const int i = m_cbLivro->currentIndex();
    // Empty when no book is chosen (-1) or the index lies outside m_siglas.
    return i >= 0 && i < m_siglas.size() ? m_siglas.at(i) : QString();
}

QString TPainelBiblia::nomeLivro() const
{
    return m_cbLivro->currentText();
}

int TPainelBiblia::capitulo() const
{
    // The chapter number from the combo's text. It is 0 when the box is empty.
    return m_cbCapitulo->currentText().toInt();
}

int TPainelBiblia::versiculo() const
{
    return m_cbVersiculo->currentText().toInt();
}

bool TPainelBiblia::leituraVisivel() const
{
    return m_paginas->currentWidget() == m_tsLeitura;
}

QString TPainelBiblia::TextoCopia() const
{
    return m_grid->textoCopia();
}

void TPainelBiblia::CopiaTexto()
{
    m_grid->copiaTexto();
}

void TPainelBiblia::mostraPagina(QWidget* pagina)
{
    m_paginas->setCurrentWidget(pagina);
    const bool leitura = pagina == m_tsLeitura;
    // Zoom buttons appear only on the reading page. Voltar works only there, and Avançar only on
    // the selection page.
    m_btnAmplia->setVisible(leitura);
    m_btnReduz->setVisible(leitura);
    m_btnVoltar->setEnabled(leitura);
    m_btnAvancar->setEnabled(!leitura);
}

void TPainelBiblia::pedeLeitura()
{
    // On the selection page no reading is queued. The chapter loads only when Ler is called.
    if (leituraVisivel()) m_lerPendente = true;
}

int TPainelBiblia::abaDoLivro(const QString& sigla) const
{
    const QList<AbaLivros>& abas = AbasLivros();
    for (int i = 0; i < abas.size(); ++i)
        if (abas.at(i).siglas.contains(sigla)) return i;
    // -1 when no tab lists the abbreviation.
    return -1;
}

// ---------------------------------------------------------------------------------------
// Change steps

void TPainelBiblia::mudouTestamento()
{
    CascataBiblia cascata(this);
    // The signal goes out before the books are refilled.
    emit testamentoMudou();
    const FiltroTestamento filtro = FiltroDoTexto(m_cbTestamento->currentText());
    // On failure the tabs and book list stay as they were.
    const Resultado<> r = PreencheCombo(m_cbLivro, m_siglas, SQLLivros(filtro), QStringLiteral("nome"),
                                        QStringLiteral("livro"), ValoresSQLLivros(filtro));
    if (!r) {
        mostraErro(r.erro());
        return;
    }
    // Move off a tab that is about to disappear before hiding it, so that the tab bar does not
    // pick a neighbour on its own.
    const int primeiraNova = 12;
    const int aba = m_pcLivros->currentIndex();
    int nova = aba;
    if (filtro == FiltroTestamento::Antigo && aba >= primeiraNova) nova = 0;
    // Example: switching to Novo while tab 3 is current selects tab 12 before tabs 0–11 are
    // hidden.
    if (filtro == FiltroTestamento::Novo && aba < primeiraNova) nova = primeiraNova;
    if (nova != aba) {
        // Marked as a panel change, so mudouAba refills the tiles without choosing a book; the
        // book is reset below anyway.
        m_abaPeloPainel = true;
        m_pcLivros->setCurrentIndex(nova);
        m_abaPeloPainel = false;
    }
    {
        // Hiding tabs can move the current tab, and this blocker keeps that from running mudouAba.
        const QSignalBlocker b(m_pcLivros);
        for (int i = 0; i < m_pcLivros->count(); ++i) {
            const bool visivel = filtro == FiltroTestamento::Antigo ? i < primeiraNova
                                 : filtro == FiltroTestamento::Novo ? i >= primeiraNova
                                                                    : true;
            m_pcLivros->setTabVisible(i, visivel);
        }
        // The strip kept the scroll of the tabs it showed before: without scroll buttons for a
        // moment it lays out from its first visible tab again.
        m_pcLivros->setUsesScrollButtons(false);
        m_pcLivros->setUsesScrollButtons(true);
    }
    // The first book of the filtered list. Its change step fills chapters and verses and may queue
    // a reading.
    m_cbLivro->setCurrentIndex(0);
    pedeLeitura();
}

void TPainelBiblia::mudouLivro()
{
    const QString s = sigla();
    // Nothing to do while the book combo is empty, as during a refill.
    if (s.isEmpty()) return;
    CascataBiblia cascata(this);
    emit livroMudou();
    // The chapters of the new book are loaded. On failure no chapter is selected and no reading is
    // queued.
    const Resultado<> r = PreencheCapitulos(m_cbCapitulo, s);
    if (!r) {
        mostraErro(r.erro());
        return;
    }
    // Chapter 1 is selected, which refills the verses through mudouCapitulo.
    m_cbCapitulo->setCurrentIndex(0);
    pedeLeitura();
    const int aba = abaDoLivro(s);
    if (aba >= 0 && aba != m_pcLivros->currentIndex()) {
        // Example: choosing a book from another tab in the combo moves the tab to it. Without the
        // flag, mudouAba would then replace the book with that tab's first book.
        m_abaPeloPainel = true; // the tab follows the book and keeps it
        m_pcLivros->setCurrentIndex(aba);
        m_abaPeloPainel = false;
    }
}

void TPainelBiblia::mudouCapitulo()
{
    const QString s = sigla();
    // Skips the step while either combo is being cleared (index -1).
    if (s.isEmpty() || m_cbCapitulo->currentIndex() < 0) return;
    CascataBiblia cascata(this);
    emit capituloMudou();
    // Verses are looked up by the chapter combo's text, not its index.
    const Resultado<> r = PreencheVersiculos(m_cbVersiculo, s, m_cbCapitulo->currentText());
    if (!r) {
        mostraErro(r.erro());
        return;
    }
    // Verse 1, through mudouVersiculo.
    m_cbVersiculo->setCurrentIndex(0);
    pedeLeitura();
}

void TPainelBiblia::mudouVersiculo()
{
    // The verse combo is being cleared.
    if (m_cbVersiculo->currentIndex() < 0) return;
    emit versiculoMudou();
    // When a chapter load is still pending, the focus waits for Ler, which focuses the chosen
    // verse after the rows are set. Otherwise the grid moves to the verse at once.
    if (leituraVisivel() && !m_lerPendente) m_grid->focaVersiculo(versiculo());
}

void TPainelBiblia::mudouAba(int aba)
{
    // Rejects -1 (no tab) and any index without an AbasLivros entry.
    if (aba < 0 || aba >= AbasLivros().size()) return;
    CascataBiblia cascata(this);
    emit abaMudou();
    preencheTiles(aba);
    // A tab change made by the panel, or while the user works in the book combo, keeps the current
    // book. Otherwise the tab's first book is selected.
    if (m_abaPeloPainel || m_cbLivro->hasFocus()) return;
    // The first book's position in the current (filtered) list. It is -1 when the filter left it
    // out, and then the book stays.
    const int livro = m_siglas.indexOf(AbasLivros().at(aba).siglas.first());
    if (livro >= 0) m_cbLivro->setCurrentIndex(livro);
}

void TPainelBiblia::preencheTiles(int aba)
{
    if (aba < 0 || aba >= AbasLivros().size()) return;
    const QStringList& siglas = AbasLivros().at(aba).siglas;
    // One summary per book of the tab. On failure the tiles keep their previous texts.
    const Resultado<QList<ResumoLivro>> resumos = ResumoDosLivros(siglas);
    if (!resumos) {
        mostraErro(resumos.erro());
        return;
    }
    // Tile n gets the summary of the tab's n-th book, up to the smaller of the two counts.
    for (int n = 0; n < resumos->size() && n < m_tiles.size(); ++n) {
        TileLivro* t = m_tiles.at(n);
        t->lbLivro->setText(resumos->at(n).nome);
        t->lbCapitulos->setText(resumos->at(n).capitulos);
        t->lbVersiculos->setText(resumos->at(n).versiculos);
    }
    // As many tiles as the tab has books.
    for (int i = 0; i < m_tiles.size(); ++i)
        m_tiles.at(i)->setVisible(i < siglas.size());
    // Annotation counts are refreshed for the tab's books.
    PoeNroAnotacoes();
}

void TPainelBiblia::PoeNroAnotacoes()
{
    // Every count is reset to "0 )" first, so a failed query or a book without annotations shows
    // zero.
    for (TileLivro* t : m_tiles)
        t->lbAnotacoes->setText(QStringLiteral("0 )"));
    const int aba = m_pcLivros->currentIndex();
    if (aba < 0 || aba >= AbasLivros().size()) return;
    Resultado<> r;
    // Counts of the current user's annotations for the current tab's books.
    const QHash<QString, int> contagem =
        AnotacoesPorLivro(AbasLivros().at(aba).siglas, Estado().UsuarioAtual, &r);
    if (!r) {
        mostraErro(r.erro());
        return;
    }
    for (TileLivro* t : m_tiles) {
        // Looked up by the tile's displayed book name. A missing name gives 0, and the tile keeps
        // "0 )".
        const int n = contagem.value(t->lbLivro->text());
        if (n > 0) t->lbAnotacoes->setText(QString::number(n) + QStringLiteral(" )"));
    }
}

void TPainelBiblia::clicouTile(int numero)
{
    // Accepts only numbers 1 to the tile count.
    if (numero < 1 || numero > m_tiles.size()) return;
    // The book is found by the tile's displayed name, exact match. A name the filtered list lacks
    // ends the click.
    const int livro = m_cbLivro->findText(m_tiles.at(numero - 1)->lbLivro->text(), Qt::MatchExactly);
    if (livro < 0) return;
    CascataBiblia cascata(this);
    // When the book is already current, setCurrentIndex would emit nothing, so mudouLivro runs
    // directly to reset the chapter to 1.
    if (livro != m_cbLivro->currentIndex())
        m_cbLivro->setCurrentIndex(livro);
    else
        mudouLivro();
    // Reads inside the guard after the book's change steps have run. Ler clears the pending flag,
    // so the guard's end does not read a second time.
    Ler();
}

// ---------------------------------------------------------------------------------------
// Reading

void TPainelBiblia::Ler()
{
    // Clears any pending read first, so an outer step ending after this call does not load the
    // chapter again.
    CascataBiblia cascata(this);
    m_lerPendente = false;
    // The reading page is shown even with no book; the rows then stay as they were.
    mostraPagina(m_tsLeitura);
    if (sigla().isEmpty()) return;
    ListaVersiculos(sigla(), m_cbCapitulo->currentText());
    // The rows are loaded before the focus moves to the verse chosen in the combo.
    m_grid->focaVersiculo(versiculo());
}

void TPainelBiblia::ListaVersiculos(const QString& sigla, const QString& capitulo)
{
    // No chapter chosen: nothing loads and nothing on screen changes.
    if (capitulo.isEmpty()) return;
    // "Book Chapter" is both the reading title and the prefix the grid uses in copies.
    const QString titulo = m_cbLivro->currentText() + QLatin1Char(' ') + capitulo;
    m_lbTituloLeitura->setText(titulo);
    // Previous/next are disabled at the first and last chapter, by PrimeiroCapitulo and
    // UltimoCapitulo.
    m_btnAnterior->setEnabled(!PrimeiroCapitulo(sigla, capitulo));
    m_btnProximo->setEnabled(!UltimoCapitulo(sigla, capitulo));
    // The chapter is loaded together with the current user's marks.
    Resultado<Capitulo> c = CarregaCapitulo(sigla, capitulo.toInt(), Estado().UsuarioAtual);
    if (!c) {
        // The separate window keeps the previous rows silently.
        if (m_hospede == Hospede::Painel) mostraErro(c.erro());
        return;
    }
    if (m_traducoes.isEmpty()) {
        // Without translations the rows go to the grid as loaded.
        m_grid->defineCapitulo(std::move(c->linhas), titulo);
    } else {
        QList<QList<VersiculoBiblia>> textos;
        for (const QString& a : std::as_const(m_traducoes)) {
            // operator[] adds a null entry for a translation not yet cached. It is opened on first
            // use and kept for later chapters. If opening fails the entry stays null, and the next
            // reload tries again.
            std::shared_ptr<TextoBiblia>& texto = m_textosTraducoes[a];
            if (!texto)
                if (Resultado<std::shared_ptr<TextoBiblia>> aberto = TextoDaTraducao(a))
                    texto = std::move(*aberto);
            // A translation removed or damaged meanwhile shows an empty column.
            QList<VersiculoBiblia> versos;
            if (texto)
                if (Resultado<QList<VersiculoBiblia>> cap = texto->capitulo(sigla, capitulo.toInt()))
                    versos = std::move(*cap);
            // One list per translation in m_traducoes order, empty ones included, so the columns
            // line up with the names passed to the grid.
            textos << std::move(versos);
        }
        // Merges the translations' verses with the main rows, producing the rows and the per-row
        // texts the model expects.
        CapituloComTraducoes junto = JuntaTraducoes(std::move(c->linhas), textos);
        m_grid->defineCapitulo(std::move(junto.linhas), titulo, m_traducoes, std::move(junto.textos));
    }
    // Emitted only after a successful load, with the numeric chapter.
    emit capituloCarregado(sigla, capitulo.toInt());
}

void TPainelBiblia::Voltar()
{
    mostraPagina(m_tsSelecao);
    // The testament box gets the focus back on the selection page.
    m_cbTestamento->setFocus();
}

void TPainelBiblia::Localizar()
{
    // The typed or completed reference text.
    const QString digitado = m_cbReferencia->currentText();
    const std::optional<ReferenciaLocalizada> ref =
        LocalizaReferenciaDaCaixa(ReferenciasDoPrograma(), digitado);
    // A silent miss left users retyping; an empty box is no miss.
    m_lbReferenciaNaoEncontrada->setVisible(!ref && !digitado.trimmed().isEmpty());
    if (!ref) return;
    // The book, chapter and verse changes below nest inside this guard. Because the selection page
    // is shown first, none of them queues a read, and the final Ler loads once.
    CascataBiblia cascata(this);
    // Every testament is shown, so the found book is in the combo. This may refill the books
    // through mudouTestamento.
    m_cbTestamento->setCurrentIndex(int(FiltroTestamento::Ambos));
    mostraPagina(m_tsSelecao);
    // MatchFixedString matches the whole name, case-insensitively.
    const int livro = m_cbLivro->findText(ref->nome, Qt::MatchFixedString);
    if (livro < 0) return;
    m_cbLivro->setCurrentIndex(livro);
    // Chapter and verse positions are 0-based combo indexes. A position past the list stops on the
    // selection page, with book (and chapter) already set.
    if (ref->posicaoCapitulo() >= m_cbCapitulo->count()) return;
    m_cbCapitulo->setCurrentIndex(ref->posicaoCapitulo());
    if (ref->posicaoVersiculo() >= m_cbVersiculo->count()) return;
    m_cbVersiculo->setCurrentIndex(ref->posicaoVersiculo());
    Ler();
}

void TPainelBiblia::AbreReferencia(const QString& referencia)
{
    // In the Janela host the reference box takes the focus first. Its focus-in also resets the
    // testament filter through eventFilter.
    if (m_hospede == Hospede::Janela) m_cbReferencia->setFocus();
    m_cbTestamento->setCurrentIndex(int(FiltroTestamento::Ambos));
    // The reference goes into the box, so Localizar reads it there and shows the miss notice when
    // it is not found.
    m_cbReferencia->setEditText(referencia);
    Localizar();
}

void TPainelBiblia::Anterior()
{
    CascataBiblia cascata(this);
    // Reads the indexes before any change, since a book change resets the chapter.
    const int capitulo = m_cbCapitulo->currentIndex();
    const int livro = m_cbLivro->currentIndex();
    if (capitulo > 0) {
        // At the first chapter of the first book nothing happens.
        m_cbCapitulo->setCurrentIndex(capitulo - 1);
    } else if (livro > 0) {
        // The book change sets chapter 1 through mudouLivro. The next line then jumps to that
        // book's last chapter. On the reading page the guard loads only the final chapter.
        m_cbLivro->setCurrentIndex(livro - 1);
        m_cbCapitulo->setCurrentIndex(m_cbCapitulo->count() - 1);
    }
}

void TPainelBiblia::Proximo()
{
    CascataBiblia cascata(this);
    const int capitulo = m_cbCapitulo->currentIndex();
    const int livro = m_cbLivro->currentIndex();
    // An index of -1 (nothing chosen) moves neither chapter nor book.
    if (capitulo >= 0 && capitulo < m_cbCapitulo->count() - 1) {
        m_cbCapitulo->setCurrentIndex(capitulo + 1);
    } else if (livro >= 0 && livro < m_cbLivro->count() - 1) {
        // At the last chapter of the last book nothing happens.
        m_cbLivro->setCurrentIndex(livro + 1); // its chapter 1 comes with the book change
    }
}

// ---------------------------------------------------------------------------------------
// Commands

void TPainelBiblia::Destacar()
{
    m_grid->destacaSelecionados();
}

void TPainelBiblia::Anotacoes()
{
    // The reference "Book Chapter:Verse" that heads the annotation dialog comes from the combos,
    // not from the grid's focused row.
    m_grid->editaAnotacao(m_cbLivro->currentText() + QLatin1Char(' ') + m_cbCapitulo->currentText() +
                          QLatin1Char(':') + m_cbVersiculo->currentText());
}

void TPainelBiblia::AdicionarFavoritos()
{
    // A book, a chapter and a verse are required. Empty or non-numeric boxes give 0 and stop here.
    if (sigla().isEmpty() || capitulo() <= 0 || versiculo() <= 0) return;
    const std::optional<QString> abrir =
        AdicionaAosFavoritos(this, sigla(), nomeLivro(), capitulo(), versiculo());
    // The dialog may return a reference to open, which goes through the same lookup as typed text.
    if (abrir) AbreReferencia(*abrir);
}

void TPainelBiblia::OrganizarFavoritos()
{
    const std::optional<QString> abrir = OrganizaFavoritos(this);
    if (abrir) AbreReferencia(*abrir);
}

void TPainelBiblia::defineTelaCheiaDisponivel(bool disponivel)
{
    m_telaCheiaDisponivel = disponivel;
    // Sets the flag TelaCheia checks and the button state together.
    m_btnTelaCheia->setEnabled(disponivel);
}

void TPainelBiblia::TelaCheia()
{
    // Needs the opener enabled, a focused row and a chosen book.
    if (!m_telaCheiaDisponivel || m_grid->linhaFocada() < 0 || sigla().isEmpty()) return;
    // Combo indexes plus 1 give 1-based chapter and verse numbers.
    const int c = m_cbCapitulo->currentIndex() + 1, v = m_cbVersiculo->currentIndex() + 1;
    emit telaCheiaPedida(sigla(), c, v, m_siglas);
    // The signal goes out first. The opener is called only when one is set.
    if (const AbridorTelaCheiaBiblia& abre = AbridorTelaCheia()) abre(sigla(), c, v, m_siglas);
}

void DefineAbridorTelaCheiaBiblia(AbridorTelaCheiaBiblia abridor)
{
    // Replaces the opener shared by all panels. Panels already built keep the availability they
    // read in montaLeitura until defineTelaCheiaDisponivel changes it.
    AbridorTelaCheia() = std::move(abridor);
}

// ---------------------------------------------------------------------------------------

bool TPainelBiblia::eventFilter(QObject* objeto, QEvent* e)
{
    // In the verse box, Left and Right are consumed and move to the previous or next chapter
    // instead of the combo's own handling.
    if (objeto == m_cbVersiculo && e->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(e);
        if (tecla->key() == Qt::Key_Left) {
            Anterior();
            return true;
        }
        if (tecla->key() == Qt::Key_Right) {
            Proximo();
            return true;
        }
    } else if ((objeto == m_cbReferencia || objeto == m_cbReferencia->lineEdit()) &&
               e->type() == QEvent::FocusIn) {
        // Focus on the reference box or its line edit resets the testament filter to every book,
        // so any reference can be found. The event is not consumed.
        m_cbTestamento->setCurrentIndex(int(FiltroTestamento::Ambos));
    } else if (objeto == m_areaTiles->viewport() && e->type() == QEvent::Wheel &&
               m_hospede == Hospede::Janela) {
        const auto* roda = static_cast<QWheelEvent*>(e);
        QScrollBar* barra = m_areaTiles->verticalScrollBar();
        // Host Janela scrolls the tiles itself by a third of the wheel delta. One notch (120)
        // moves 40 pixels, and a wheel up (positive y) scrolls up. The event is consumed.
        barra->setValue(barra->value() - qRound(roda->angleDelta().y() / 3.0));
        return true;
    }
    // All other events get the default handling.
    return QWidget::eventFilter(objeto, e);
}
