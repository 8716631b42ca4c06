/*
 * Builds a ribbon out of Qt widgets: a quick-access bar, a row with the application button, the
 * tabs and a minimise arrow, and a stack of pages holding groups of tool buttons. Commands are
 * QActions created by TRibbon and looked up by name. Group buttons, quick-access entries and
 * application-menu entries all follow their action, so disabling or hiding a command changes every
 * place it appears. The quick-access list, its position and the minimised state are written to and
 * read from a "Ribbon" INI section, and user changes are announced through layoutAlterado. An
 * application-wide event filter drives key tips: Alt alone or F10 shows tips for the tabs, typing
 * a tab's tip shows tips for its buttons, and a complete button tip triggers the command.
 */
#include "programa/ui/ribbon.h"

#include "base/ini.h"

#include <QAction>
#include <QActionEvent>
#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QSet>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// salvaLayout writes this as "Versao". carregaLayout rejects any non-blank file whose Versao
// differs from it.
const int VersaoLayout = 1;
// The page area is this height plus 26 pixels, which leaves room for the group titles and margins
// below the large buttons.
const int AlturaBotaoGrande = 66;
const int AlturaBotaoPequeno = 22;

// Strips accents by decomposing each character into a base letter plus combining marks (form D)
// and dropping the non-spacing marks. For example, "Exportação" becomes "Exportacao". Key-tip
// captions and typed keys both pass through it, so typing "C" matches a caption that starts with
// "Ç".
QString SemAcento(const QString& texto)
{
    QString r;
    const QString decomposto = texto.normalized(QString::NormalizationForm_D);
    for (const QChar c : decomposto)
        if (c.category() != QChar::Mark_NonSpacing) r += c;
    return r;
}

// Removes mnemonic ampersands but keeps literal ones. Each "&&" is parked as a \x01 placeholder
// before single "&" are removed, then turned back into one "&". For example, "Salvar && &Fechar"
// becomes "Salvar & Fechar".
QString SemMnemonico(QString texto)
{
    texto.replace(QLatin1String("&&"), QLatin1String("\x01"));
    texto.remove(QLatin1Char('&'));
    texto.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return texto;
}

// Large buttons show long captions on two lines, broken at the blank nearest the middle.
QString QuebraLegenda(const QString& legenda)
{
    // Captions of ten characters or fewer, and captions with no blank, stay on one line.
    if (legenda.size() <= 10 || !legenda.contains(QLatin1Char(' '))) return legenda;
    int melhor = -1;
    qsizetype menorMaior = legenda.size();
    // Picks the blank whose longer side is shortest. For "Abrir nova janela" (17 characters), the
    // blank at 5 leaves a longer side of 11 and the blank at 10 leaves 10, so the result is "Abrir
    // nova\njanela". The comparison is strict, so on a tie the first such blank wins.
    for (int i = 0; i < legenda.size(); ++i) {
        if (legenda.at(i) != QLatin1Char(' ')) continue;
        const qsizetype maior = qMax<qsizetype>(i, legenda.size() - i - 1);
        if (maior < menorMaior) {
            menorMaior = maior;
            melhor = i;
        }
    }
    if (melhor < 0) return legenda;
    return legenda.left(melhor) + QLatin1Char('\n') + legenda.mid(melhor + 1);
}

// Splits a hint at its first "|": the part before it becomes the tooltip and the part after it the
// status-bar tip. Without a bar, both get the whole hint. An empty hint leaves the action's tips
// untouched.
void AplicaHintAcao(QAction* acao, const QString& hint)
{
    if (hint.isEmpty()) return;
    const qsizetype barra = hint.indexOf(QLatin1Char('|'));
    acao->setToolTip(barra < 0 ? hint : hint.left(barra));
    acao->setStatusTip(barra < 0 ? hint : hint.mid(barra + 1));
}

// Typed keys are matched by prefix, so a tip conflicts with a used one when either begins with the
// other. Once "S" is taken, "SA" can no longer be given, and the reverse also holds. Equal tips
// conflict too.
bool Conflita(const QString& dica, const QSet<QString>& usadas)
{
    for (const QString& u : usadas)
        if (u.startsWith(dica) || dica.startsWith(u)) return true;
    return false;
}

// A button of a ribbon group that follows its command (caption, picture, state, visibility).
class TRibbonBotao : public QToolButton
{
public:
    // Large buttons put the caption under a 32-pixel icon. Small ones show a 16-pixel icon with
    // the caption beside it, or the icon alone when the action has no text. setDefaultAction makes
    // the button take the action's raw text; segueComando then replaces it with the mnemonic-free
    // caption, wrapped for large buttons.
    TRibbonBotao(QAction* acao, bool grande, QWidget* parent) : QToolButton(parent), m_grande(grande)
    {
        setAutoRaise(true);
        setFocusPolicy(Qt::NoFocus);
        if (grande) {
            setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            setIconSize(QSize(32, 32));
            setFixedHeight(AlturaBotaoGrande);
            setMinimumWidth(46);
        } else {
            setToolButtonStyle(acao->text().isEmpty() ? Qt::ToolButtonIconOnly
                                                      : Qt::ToolButtonTextBesideIcon);
            setIconSize(QSize(16, 16));
            setFixedHeight(AlturaBotaoPequeno);
        }
        setDefaultAction(acao);
        segueComando();
    }

protected:
    // The base handler re-reads the default action when it changes, which puts the raw caption
    // back. Running segueComando after it restores the stripped or wrapped caption and follows the
    // action's visibility.
    void actionEvent(QActionEvent* e) override
    {
        QToolButton::actionEvent(e);
        if (e->type() == QEvent::ActionChanged && e->action() == defaultAction()) segueComando();
    }

private:
    // Visibility is copied by hand, so hiding a command takes its button out of the group's column
    // layout.
    void segueComando()
    {
        QAction* acao = defaultAction();
        if (!acao) return;
        const QString legenda = SemMnemonico(acao->text());
        setText(m_grande ? QuebraLegenda(legenda) : legenda);
        setVisible(acao->isVisible());
    }

    // Fixed at construction; it decides whether captions are wrapped onto two lines.
    bool m_grande;
};

// Applied to the whole ribbon in its constructor. The selectors match class names and the object
// names set there (linhaAbas, barAcessoRapido, areaPaginas, popupRibbon, tituloGrupo,
// btnAplicacao). Renaming any of those objects drops its styling.
const char* const EstiloRibbon = R"(
TRibbon { background: #dfe6ee; }
QWidget#linhaAbas { background: #dfe6ee; }
QWidget#barAcessoRapido { background: #dfe6ee; }
QTabBar::tab { padding: 4px 16px 5px 16px; margin: 2px 1px 0 1px; color: #1e395b; background: transparent;
               border: 1px solid transparent; border-bottom: none;
               border-top-left-radius: 3px; border-top-right-radius: 3px; }
QTabBar::tab:hover:!selected { background: #eef3f8; border-color: #c5d2df; }
QTabBar::tab:selected { background: #fbfcfd; border-color: #a9b8c8; }
QFrame#areaPaginas { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fbfcfd, stop:1 #e8eef4);
                     border: 1px solid #a9b8c8; border-left: none; border-right: none; }
QFrame#popupRibbon { background: #fbfcfd; border: 1px solid #8da2b8; }
TRibbonGrupo { background: transparent; border: none; border-right: 1px solid #cbd5df; }
QLabel#tituloGrupo { color: #4c5d70; padding-bottom: 1px; }
QToolButton { border: 1px solid transparent; border-radius: 3px; padding: 1px 3px; color: #1f2d3d; }
QToolButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fff6d9, stop:1 #ffe59a);
                    border-color: #e3c063; }
QToolButton:pressed { background: #f9d27a; border-color: #c99a2e; }
QToolButton:disabled { color: #98a2ad; }
QToolButton#btnAplicacao { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #4f86c6, stop:1 #285a99);
                           border: 1px solid #1f4a80; color: white; font-weight: bold; padding: 2px 10px;
                           margin: 2px 4px 0 4px; border-bottom-left-radius: 0; border-bottom-right-radius: 0; }
QToolButton#btnAplicacao:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #6097d6, stop:1 #3067aa); }
)";

} // namespace

// ---------------------------------------------------------------------------------------------

TRibbonGrupo::TRibbonGrupo(const QString& nome, const QString& titulo, QWidget* parent) : QFrame(parent)
{
    // This object name is the key under which TRibbon files the group. It is also the item name
    // stored in the quick-access list and in the layout file.
    setObjectName(nome);
    // Right-clicks are emitted as customContextMenuRequested, which adicionaGrupo connects to
    // TRibbon's context menu.
    setContextMenuPolicy(Qt::CustomContextMenu);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(4, 2, 5, 0);
    v->setSpacing(0);
    // Buttons live in conteudo and are laid out in columns by m_colunas; adicionaBotao and
    // adicionaWidget find conteudo again as m_colunas->parentWidget(). The title label is added
    // with no stretch, so the content takes any spare height.
    auto* conteudo = new QWidget(this);
    m_colunas = new QHBoxLayout(conteudo);
    m_colunas->setContentsMargins(0, 0, 0, 0);
    m_colunas->setSpacing(1);
    v->addWidget(conteudo, 1);
    m_titulo = new QLabel(titulo, this);
    m_titulo->setObjectName(QStringLiteral("tituloGrupo"));
    m_titulo->setAlignment(Qt::AlignCenter);
    v->addWidget(m_titulo);
}

QString TRibbonGrupo::titulo() const
{
    return m_titulo->text();
}

// A large button takes a column of its own and closes any open small column. Small buttons stack
// up to three per column, and the fourth opens a new one. Each small column ends in a stretch, and
// buttons are inserted above it at index m_pequenosNaColuna, so they stay packed at the top in the
// order added. For example, the sequence small, small, large, small gives the columns [2 small],
// [large], [1 small].
QToolButton* TRibbonGrupo::adicionaBotao(QAction* acao, bool grande)
{
    QWidget* conteudo = m_colunas->parentWidget();
    auto* b = new TRibbonBotao(acao, grande, conteudo);
    if (grande) {
        m_colunaPequena = nullptr;
        m_colunas->addWidget(b, 0, Qt::AlignTop);
    } else {
        if (!m_colunaPequena || m_pequenosNaColuna == 3) {
            m_colunaPequena = new QVBoxLayout;
            m_colunaPequena->setSpacing(0);
            m_colunaPequena->addStretch(1);
            m_colunas->addLayout(m_colunaPequena);
            m_pequenosNaColuna = 0;
        }
        m_colunaPequena->insertWidget(m_pequenosNaColuna++, b);
    }
    m_botoes.append(b);
    return b;
}

// A foreign widget also closes the small column, so small buttons added after it start a new
// column to its right. It is not kept in m_botoes, so it gets no key tip and no entry in the
// group's quick-access menu.
void TRibbonGrupo::adicionaWidget(QWidget* widget)
{
    m_colunaPequena = nullptr;
    widget->setParent(m_colunas->parentWidget());
    m_colunas->addWidget(widget);
}

// Returns the actions in the order their buttons were added. A command added twice to the group
// appears twice.
QList<QAction*> TRibbonGrupo::acoes() const
{
    QList<QAction*> r;
    for (QToolButton* b : m_botoes)
        if (b->defaultAction()) r.append(b->defaultAction());
    return r;
}

QList<QToolButton*> TRibbonGrupo::botoes() const
{
    return m_botoes;
}

// ---------------------------------------------------------------------------------------------

TRibbonMenuAplicacao::TRibbonMenuAplicacao(QWidget* parent) : QFrame(parent, Qt::Popup)
{
    // As a Qt::Popup frame, the menu closes itself when the user clicks outside it.
    setObjectName(QStringLiteral("menuAplicacao"));
    setFrameShape(QFrame::StyledPanel);
    setStyleSheet(QStringLiteral(
        "TRibbonMenuAplicacao { background: #f4f7fa; border: 1px solid #7f95ad; }"
        "QWidget#painelItens { background: white; border: 1px solid #c5d2df; }"
        "QWidget#painelExtra { background: #f4f7fa; }"
        "QLabel#tituloPainelExtra { font-weight: bold; color: #1e395b; border-bottom: 1px solid #c5d2df;"
        " padding: 4px 2px; }"
        "QToolButton { border: 1px solid transparent; border-radius: 2px; padding: 3px 6px; text-align: "
        "left; }"
        "QToolButton:hover { background: #ffe9a8; border-color: #e3c063; }"
        "QToolButton:disabled { color: #98a2ad; }"));
    // Three areas: a white item column on the left, an extra panel with its own title on the
    // right, and a row of buttons along the bottom. The item column ends with a stretch that
    // adicionaItem keeps last.
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(6);
    auto* linha = new QHBoxLayout;
    linha->setSpacing(6);
    v->addLayout(linha, 1);

    auto* painelItens = new QWidget(this);
    painelItens->setObjectName(QStringLiteral("painelItens"));
    m_itens = new QVBoxLayout(painelItens);
    m_itens->setContentsMargins(2, 2, 2, 2);
    m_itens->setSpacing(1);
    m_itens->addStretch(1);
    linha->addWidget(painelItens);

    auto* painelExtra = new QWidget(this);
    painelExtra->setObjectName(QStringLiteral("painelExtra"));
    auto* ve = new QVBoxLayout(painelExtra);
    ve->setContentsMargins(4, 2, 4, 2);
    ve->setSpacing(2);
    m_tituloExtra = new QLabel(painelExtra);
    m_tituloExtra->setObjectName(QStringLiteral("tituloPainelExtra"));
    ve->addWidget(m_tituloExtra);
    m_itensExtra = new QVBoxLayout;
    m_itensExtra->setSpacing(1);
    ve->addLayout(m_itensExtra);
    ve->addStretch(1);
    painelExtra->setMinimumWidth(300);
    linha->addWidget(painelExtra, 1);

    m_botoes = new QHBoxLayout;
    m_botoes->addStretch(1);
    v->addLayout(m_botoes);
}

// Entries are plain QToolButtons that copy the action's text, icon, state, visibility and status
// tip whenever the action changes, instead of using it as the default action. This lets a click
// hide the menu before the command runs. The copying connection has b as its receiver, so it ends
// when the entry is deleted. The entry's object name is "mnu_" followed by the action's name.
QToolButton* TRibbonMenuAplicacao::criaEntrada(QAction* acao, QWidget* pai, int tamanhoIcone)
{
    auto* b = new QToolButton(pai);
    b->setObjectName(QStringLiteral("mnu_") + acao->objectName());
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setIconSize(QSize(tamanhoIcone, tamanhoIcone));
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto segue = [b, acao] {
        b->setText(acao->text());
        b->setIcon(acao->icon());
        b->setEnabled(acao->isEnabled());
        b->setVisible(acao->isVisible());
        b->setStatusTip(acao->statusTip());
    };
    segue();
    connect(acao, &QAction::changed, b, segue);
    connect(b, &QToolButton::clicked, this, [this, acao] {
        hide(); // before the command, which may open a dialog of its own
        acao->trigger();
    });
    return b;
}

void TRibbonMenuAplicacao::adicionaItem(QAction* acao)
{
    // Inserting at count()-1 keeps the trailing stretch last, so items stack from the top in the
    // order added.
    QToolButton* b = criaEntrada(acao, m_itens->parentWidget(), 32);
    b->setMinimumWidth(230);
    m_itens->insertWidget(m_itens->count() - 1, b);
}

void TRibbonMenuAplicacao::adicionaBotao(QAction* acao)
{
    QToolButton* b = criaEntrada(acao, this, 16);
    b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    b->setAutoRaise(false);
    m_botoes->addWidget(b);
}

void TRibbonMenuAplicacao::defineTituloPainelExtra(const QString& titulo)
{
    m_tituloExtra->setText(titulo);
}

void TRibbonMenuAplicacao::adicionaItemExtra(QAction* acao)
{
    // The parent is the extra panel (the title label's parent), so its entries share that panel's
    // style.
    m_itensExtra->addWidget(criaEntrada(acao, m_tituloExtra->parentWidget(), 16));
}

// adjustSize first computes the size from the entries visible now, then the menu is placed with
// its top-left corner at the given point.
void TRibbonMenuAplicacao::abre(const QPoint& posicaoGlobal)
{
    adjustSize();
    move(posicaoGlobal);
    show();
}

// ---------------------------------------------------------------------------------------------

TRibbon::TRibbon(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("rbnPrincipal"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QString::fromUtf8(EstiloRibbon));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);

    m_barraAcesso = new QWidget(this);
    m_barraAcesso->setObjectName(QStringLiteral("barAcessoRapido"));
    m_barraAcesso->setAttribute(Qt::WA_StyledBackground);
    // Right-clicks on the bar's empty space or its entries go to menuContextoPedido.
    m_barraAcesso->setContextMenuPolicy(Qt::CustomContextMenu);
    m_layoutAcesso = new QHBoxLayout(m_barraAcesso);
    m_layoutAcesso->setContentsMargins(6, 1, 6, 1);
    m_layoutAcesso->setSpacing(1);
    m_btnCustomizar = new QToolButton(m_barraAcesso);
    m_btnCustomizar->setObjectName(QStringLiteral("btnCustomizarAcessoRapido"));
    m_btnCustomizar->setArrowType(Qt::DownArrow);
    m_btnCustomizar->setAutoRaise(true);
    m_btnCustomizar->setFixedSize(16, 20);
    m_btnCustomizar->setToolTip(m_textos.customizar);
    m_layoutAcesso->addWidget(m_btnCustomizar);
    m_layoutAcesso->addStretch(1);
    // The customise menu is built fresh on each click from the current lists and deleted when exec
    // returns, so its check marks always match the current bar.
    connect(m_btnCustomizar, &QToolButton::clicked, this, [this] {
        QMenu* menu = criaMenuCustomizar();
        menu->exec(m_btnCustomizar->mapToGlobal(QPoint(0, m_btnCustomizar->height())));
        delete menu;
    });
    connect(m_barraAcesso, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { menuContextoPedido(m_barraAcesso, p); });
    m_layout->addWidget(m_barraAcesso);

    m_linhaAbas = new QWidget(this);
    m_linhaAbas->setObjectName(QStringLiteral("linhaAbas"));
    m_linhaAbas->setAttribute(Qt::WA_StyledBackground);
    auto* linha = new QHBoxLayout(m_linhaAbas);
    linha->setContentsMargins(0, 0, 4, 0);
    linha->setSpacing(0);
    m_btnAplicacao = new QToolButton(m_linhaAbas);
    m_btnAplicacao->setObjectName(QStringLiteral("btnAplicacao"));
    m_btnAplicacao->setFocusPolicy(Qt::NoFocus);
    m_btnAplicacao->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_btnAplicacao->setIconSize(QSize(20, 20));
    linha->addWidget(m_btnAplicacao, 0, Qt::AlignBottom);
    m_abas = new QTabBar(m_linhaAbas);
    m_abas->setObjectName(QStringLiteral("abasRibbon"));
    // Without its own base line, the tab bar leaves the line under the tabs to the page area's top
    // border.
    m_abas->setDrawBase(false);
    m_abas->setExpanding(false);
    m_abas->setFocusPolicy(Qt::NoFocus);
    m_abas->setContextMenuPolicy(Qt::CustomContextMenu);
    linha->addWidget(m_abas, 0, Qt::AlignBottom);
    linha->addStretch(1);
    m_btnMinimizar = new QToolButton(m_linhaAbas);
    m_btnMinimizar->setObjectName(QStringLiteral("btnMinimizarRibbon"));
    m_btnMinimizar->setAutoRaise(true);
    m_btnMinimizar->setArrowType(Qt::UpArrow);
    m_btnMinimizar->setFixedSize(20, 18);
    m_btnMinimizar->setToolTip(m_textos.minimizar);
    linha->addWidget(m_btnMinimizar, 0, Qt::AlignVCenter);
    m_layout->addWidget(m_linhaAbas);
    connect(m_btnMinimizar, &QToolButton::clicked, this, [this] { defineMinimizado(!m_minimizado); });
    connect(m_abas, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { menuContextoPedido(m_abas, p); });

    m_areaPaginas = new QFrame(this);
    m_areaPaginas->setObjectName(QStringLiteral("areaPaginas"));
    auto* va = new QVBoxLayout(m_areaPaginas);
    va->setContentsMargins(0, 0, 0, 0);
    m_paginas = new QStackedWidget(m_areaPaginas);
    va->addWidget(m_paginas);
    // The ribbon's vertical size policy is Fixed. Its height therefore changes only when this area
    // is hidden, shown or moved into the popup, or when the quick-access bar moves.
    m_areaPaginas->setFixedHeight(AlturaBotaoGrande + 26);
    m_layout->addWidget(m_areaPaginas);

    // Created once and reused: each abre only resizes, moves and shows it.
    m_menuAplicacao = new TRibbonMenuAplicacao(this);

    // Tab indexes match page indexes because adicionaAba always adds a page and a tab together.
    connect(m_abas, &QTabBar::currentChanged, m_paginas, &QStackedWidget::setCurrentIndex);
    // tabBarClicked fires even for the current tab, which is what lets a minimised ribbon reopen
    // its pop-up from any tab.
    connect(m_abas, &QTabBar::tabBarClicked, this, &TRibbon::abaClicada);
    connect(m_abas, &QTabBar::tabBarDoubleClicked, this, [this](int) { defineMinimizado(!m_minimizado); });
    connect(m_btnAplicacao, &QToolButton::clicked, this, &TRibbon::abreMenuAplicacao);

    // Filters events of every object in the application. eventFilter narrows keys to this ribbon's
    // window with ehDaJanela, and the destructor removes the filter.
    qApp->installEventFilter(this);
}

TRibbon::~TRibbon()
{
    qApp->removeEventFilter(this);
    // Badges are parentless windows, so nothing else deletes them.
    limpaBadges();
}

// Only the two tooltips are set here. Menu texts are read from m_textos whenever a menu is built,
// so new texts appear the next time one opens.
void TRibbon::defineTextos(const Textos& textos)
{
    m_textos = textos;
    m_btnCustomizar->setToolTip(textos.customizar);
    m_btnMinimizar->setToolTip(textos.minimizar);
}

// nome is the key used by comando(), adicionaBotao, the quick-access list and the layout file.
// Reusing a name replaces the map entry, but both actions stay in comandos(). An explicit key tip
// is stored uppercased as the "dicaTecla" property, which dicasBotoes uses instead of one made
// from the caption.
QAction* TRibbon::criaComando(const QString& nome, const QString& legenda, const QIcon& icone,
                              const QString& hint, const QString& dicaTecla)
{
    auto* acao = new QAction(icone, legenda, this);
    acao->setObjectName(nome);
    AplicaHintAcao(acao, hint);
    if (!dicaTecla.isEmpty()) acao->setProperty("dicaTecla", dicaTecla.toUpper());
    // Connected first, so a minimised ribbon's pop-up is gone before the command runs.
    connect(acao, &QAction::triggered, this, [this] {
        fechaPopupMinimizado();
        escondeDicasTeclas();
    });
    m_comandos.insert(nome, acao);
    m_ordemComandos.append(acao);
    return acao;
}

QAction* TRibbon::comando(const QString& nome) const
{
    return m_comandos.value(nome);
}

QList<QAction*> TRibbon::comandos() const
{
    return m_ordemComandos;
}

// Each page ends with a stretch, and adicionaGrupo inserts groups before it, so groups pack to the
// left in the order added. The page, tab, name, tip and group list are appended together, so one
// index addresses all of them.
int TRibbon::adicionaAba(const QString& nome, const QString& titulo, const QString& dicaTecla)
{
    auto* pagina = new QWidget(m_paginas);
    pagina->setObjectName(nome);
    auto* h = new QHBoxLayout(pagina);
    h->setContentsMargins(2, 2, 2, 2);
    h->setSpacing(0);
    h->addStretch(1);
    m_paginas->addWidget(pagina);
    const int i = m_abas->addTab(titulo);
    m_nomesAbas.append(nome);
    m_dicasAbas.append(dicaTecla.toUpper());
    m_gruposPorAba.append(QList<TRibbonGrupo*>());
    return i;
}

// Returns nullptr for a tab index with no page. The static_cast holds because adicionaAba gives
// every page a QHBoxLayout, and m_gruposPorAba has an entry for every page. A repeated group name
// replaces the earlier group in m_grupos, while both stay on their tabs.
TRibbonGrupo* TRibbon::adicionaGrupo(int aba, const QString& nome, const QString& titulo)
{
    QWidget* pagina = m_paginas->widget(aba);
    if (!pagina) return nullptr;
    auto* g = new TRibbonGrupo(nome, titulo, pagina);
    auto* h = static_cast<QHBoxLayout*>(pagina->layout());
    h->insertWidget(h->count() - 1, g);
    m_gruposPorAba[aba].append(g);
    m_grupos.insert(nome, g);
    connect(g, &QWidget::customContextMenuRequested, this,
            [this, g](const QPoint& p) { menuContextoPedido(g, p); });
    return g;
}

// Returns nullptr when the group is null or the command name is unknown. The button's object name
// becomes the command's name, so the same command placed in two groups gives two buttons with one
// name.
QToolButton* TRibbon::adicionaBotao(TRibbonGrupo* grupo, const QString& comando, Tamanho tamanho)
{
    QAction* acao = m_comandos.value(comando);
    if (!grupo || !acao) return nullptr;
    QToolButton* b = grupo->adicionaBotao(acao, tamanho == Tamanho::Grande);
    b->setObjectName(comando);
    return b;
}

TRibbonGrupo* TRibbon::grupo(const QString& nome) const
{
    return m_grupos.value(nome);
}

QList<TRibbonGrupo*> TRibbon::grupos(int aba) const
{
    // An index out of range gives an empty list.
    return aba >= 0 && aba < m_gruposPorAba.size() ? m_gruposPorAba.at(aba) : QList<TRibbonGrupo*>();
}

int TRibbon::numeroAbas() const
{
    return m_abas->count();
}

int TRibbon::abaAtual() const
{
    return m_abas->currentIndex();
}

// Indexes outside the tab bar are ignored.
void TRibbon::selecionaAba(int aba)
{
    if (aba < 0 || aba >= m_abas->count()) return;
    m_abas->setCurrentIndex(aba);
    m_paginas->setCurrentIndex(aba);
}

// Acts only while minimised: there a click on any tab, the current one included, shows that tab's
// page in the pop-up. When the ribbon is not minimised, currentChanged alone swaps the page.
void TRibbon::abaClicada(int aba)
{
    if (aba < 0 || !m_minimizado) return;
    selecionaAba(aba);
    abrePopupMinimizado();
}

// ---- minimised ribbon -----------------------------------------------------------------------

void TRibbon::defineMinimizado(bool minimizado)
{
    // Does nothing, and emits nothing, when the state is unchanged. The pop-up is closed first;
    // its Hide event later brings the page area back through devolvePaginas.
    if (m_minimizado == minimizado) return;
    fechaPopupMinimizado();
    m_minimizado = minimizado;
    m_areaPaginas->setVisible(!minimizado);
    m_btnMinimizar->setArrowType(minimizado ? Qt::DownArrow : Qt::UpArrow);
    emit layoutAlterado();
}

// The pop-up is created on first use and kept. The ribbon's own page area is moved into it by
// addWidget, so the pop-up holds the same buttons rather than copies. It is placed just below the
// tab row, as wide as the ribbon. The event filter on the pop-up lets eventFilter see it hide.
void TRibbon::abrePopupMinimizado()
{
    if (!m_popup) {
        m_popup = new QFrame(this, Qt::Popup);
        m_popup->setObjectName(QStringLiteral("popupRibbon"));
        auto* v = new QVBoxLayout(m_popup);
        v->setContentsMargins(0, 0, 0, 0);
        m_popup->installEventFilter(this);
    }
    m_popup->layout()->addWidget(m_areaPaginas);
    m_areaPaginas->show();
    const QPoint origem = mapToGlobal(QPoint(0, m_linhaAbas->geometry().bottom() + 1));
    m_popup->setGeometry(QRect(origem, QSize(width(), m_areaPaginas->height())));
    m_popup->show();
}

void TRibbon::fechaPopupMinimizado()
{
    if (m_popup && m_popup->isVisible()) m_popup->hide();
}

// Runs on a zero-delay timer after the pop-up hides. It returns at once if the pop-up was shown
// again meanwhile, for example by a click on another tab, or if the area is already back.
// Inserting right after the tab row restores the order whether the quick-access bar is above or
// below.
void TRibbon::devolvePaginas()
{
    if (m_popup && m_popup->isVisible()) return;
    if (m_areaPaginas->parentWidget() == this) return;
    const int depoisDasAbas = m_layout->indexOf(m_linhaAbas) + 1;
    m_layout->insertWidget(depoisDasAbas, m_areaPaginas);
    m_areaPaginas->setVisible(!m_minimizado);
}

// ---- application menu -----------------------------------------------------------------------

void TRibbon::abreMenuAplicacao()
{
    // Any key tips are cleared first. The menu opens at the bottom-left corner of the application
    // button.
    escondeDicasTeclas();
    m_menuAplicacao->abre(m_btnAplicacao->mapToGlobal(QPoint(0, m_btnAplicacao->height())));
}

// ---- quick-access bar -----------------------------------------------------------------------

void TRibbon::defineTituloAcessoRapido(const QString& titulo)
{
    m_barraAcesso->setAccessibleName(titulo);
    m_barraAcesso->setWindowTitle(titulo);
}

// This list is also where the customise menu's candidates start, and what carregaLayout keeps when
// the file has no AcessoRapido key.
void TRibbon::defineAcessoRapidoPadrao(const QStringList& itens)
{
    m_padraoAcesso = itens;
    m_itensAcesso = itens;
    montaAcessoRapido();
}

// Items are command or group names. A name found in both maps is treated as the command by
// tituloItem and montaAcessoRapido.
bool TRibbon::itemExiste(const QString& item) const
{
    return m_comandos.contains(item) || m_grupos.contains(item);
}

QString TRibbon::tituloItem(const QString& item) const
{
    if (QAction* a = m_comandos.value(item)) return SemMnemonico(a->text());
    if (TRibbonGrupo* g = m_grupos.value(item)) return g->titulo();
    return item;
}

// Unknown names and names already in the bar are refused with false, and nothing is emitted.
bool TRibbon::adicionaAoAcessoRapido(const QString& item)
{
    if (!itemExiste(item) || m_itensAcesso.contains(item)) return false;
    m_itensAcesso.append(item);
    montaAcessoRapido();
    emit layoutAlterado();
    return true;
}

void TRibbon::removeDoAcessoRapido(const QString& item)
{
    // removeAll returns how many entries it removed. Zero means the item was absent, so nothing is
    // rebuilt or announced.
    if (!m_itensAcesso.removeAll(item)) return;
    montaAcessoRapido();
    emit layoutAlterado();
}

void TRibbon::defineAcessoRapidoAbaixo(bool abaixo)
{
    if (m_acessoAbaixo == abaixo) return;
    m_acessoAbaixo = abaixo;
    posicionaAcessoRapido();
    emit layoutAlterado();
}

void TRibbon::posicionaAcessoRapido()
{
    // The bar goes either first, above the tab row, or last: below the page area, or below the tab
    // row while the area is in the pop-up.
    m_layout->removeWidget(m_barraAcesso);
    if (m_acessoAbaixo)
        m_layout->addWidget(m_barraAcesso);
    else
        m_layout->insertWidget(0, m_barraAcesso);
}

// Rebuilds every entry from m_itensAcesso, deleting the old ones except the customise arrow. New
// entries are inserted from index 0, so they sit before the arrow and the stretch. A command
// becomes an icon-only button on its action. A group becomes a drop-down of the group's actions as
// they are now, with the first action's icon; buttons added to the group later appear only after
// the next rebuild. The "itemAcesso" property is what the context menu uses to offer removal.
void TRibbon::montaAcessoRapido()
{
    const QList<QToolButton*> antigos = m_barraAcesso->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly);
    for (QToolButton* b : antigos)
        if (b != m_btnCustomizar) delete b;
    int posicao = 0;
    for (const QString& item : std::as_const(m_itensAcesso)) {
        auto* b = new QToolButton(m_barraAcesso);
        b->setObjectName(QStringLiteral("qat_") + item);
        b->setProperty("itemAcesso", item);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setIconSize(QSize(16, 16));
        b->setFixedHeight(AlturaBotaoPequeno);
        if (QAction* a = m_comandos.value(item)) {
            b->setDefaultAction(a);
            b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        } else if (TRibbonGrupo* g = m_grupos.value(item)) {
            auto* menu = new QMenu(b);
            const QList<QAction*> acoes = g->acoes();
            for (QAction* a : acoes)
                menu->addAction(a);
            b->setMenu(menu);
            b->setPopupMode(QToolButton::InstantPopup);
            b->setIcon(acoes.isEmpty() ? QIcon() : acoes.first()->icon());
            b->setToolTip(g->titulo());
        }
        m_layoutAcesso->insertWidget(posicao++, b);
    }
}

// ---- layout file ----------------------------------------------------------------------------

bool TRibbon::carregaLayout(const QString& arquivo, QString* erro)
{
    // A missing file or a blank one gives the defaults: the default quick-access list, the bar
    // above, not minimised. Otherwise Versao must match, both flags must be "0", "1" or absent,
    // and every listed item must exist. Every check runs before anything is applied, so a failure
    // returns false with the reason in erro and leaves the ribbon as it was.
    auto falha = [erro](const QString& texto) {
        if (erro) *erro = texto;
        return false;
    };
    QStringList itens = m_padraoAcesso;
    bool abaixo = false;
    bool minimizado = false;

    if (QFileInfo::exists(arquivo)) {
        ArquivoIni ini;
        const Resultado<> r = CarregaIni(arquivo, ini);
        if (!r) return falha(r.erro());
        if (!ini.bytes().trimmed().isEmpty()) {
            const QString secao = QStringLiteral("Ribbon");
            if (ini.valor(secao, QStringLiteral("Versao")) != QString::number(VersaoLayout))
                return falha(QStringLiteral("layout sem versão conhecida"));
            // An absent or empty key keeps the default. Any value other than "0" or "1" makes the
            // layout invalid, "true" included.
            auto leBooleano = [&](const QString& chave, bool& valor) {
                const QString v = ini.valor(secao, chave);
                if (v.isEmpty()) return true;
                if (v != QLatin1String("0") && v != QLatin1String("1")) return false;
                valor = v == QLatin1String("1");
                return true;
            };
            if (!leBooleano(QStringLiteral("Minimizado"), minimizado) ||
                !leBooleano(QStringLiteral("AcessoRapidoAbaixo"), abaixo))
                return falha(QStringLiteral("valor inválido no layout"));
            // A key that is present but empty gives an empty bar, replacing the defaults. For
            // example, "A, ,B,A" yields A and B: blanks are skipped and repeats dropped.
            if (ini.contem(secao, QStringLiteral("AcessoRapido"))) {
                itens.clear();
                const QStringList lidos =
                    ini.valor(secao, QStringLiteral("AcessoRapido")).split(QLatin1Char(','));
                for (const QString& bruto : lidos) {
                    const QString item = bruto.trimmed();
                    if (item.isEmpty()) continue;
                    if (!itemExiste(item)) return falha(QStringLiteral("item desconhecido: ") + item);
                    if (!itens.contains(item)) itens.append(item);
                }
            }
        }
    }
    m_itensAcesso = itens;
    montaAcessoRapido();
    if (m_acessoAbaixo != abaixo) {
        m_acessoAbaixo = abaixo;
        posicionaAcessoRapido();
    }
    // blockSignals(true) stops defineMinimizado's layoutAlterado, so loading a layout announces no
    // change. The earlier steps of this function emit nothing either. The previous blocking state
    // is restored afterwards.
    const bool sinais = blockSignals(true);
    defineMinimizado(minimizado);
    blockSignals(sinais);
    return true;
}

bool TRibbon::salvaLayout(const QString& arquivo, QString* erro) const
{
    // Built from empty bytes, so the result holds only these four keys in the form carregaLayout
    // reads back.
    ArquivoIni ini = ArquivoIni::DeBytes(QByteArray());
    const QString secao = QStringLiteral("Ribbon");
    (void)ini.define(secao, QStringLiteral("Versao"), QString::number(VersaoLayout));
    (void)ini.define(secao, QStringLiteral("Minimizado"),
                     m_minimizado ? QStringLiteral("1") : QStringLiteral("0"));
    (void)ini.define(secao, QStringLiteral("AcessoRapidoAbaixo"),
                     m_acessoAbaixo ? QStringLiteral("1") : QStringLiteral("0"));
    (void)ini.define(secao, QStringLiteral("AcessoRapido"), m_itensAcesso.join(QLatin1Char(',')));
    // erro is written only on failure.
    const Resultado<> r = SalvaIni(arquivo, ini);
    if (!r && erro) *erro = r.erro();
    return r.ok();
}

// ---- context menus --------------------------------------------------------------------------

void TRibbon::menuContextoPedido(QWidget* origem, const QPoint& posicao)
{
    // Walks up from the widget under the cursor to the nearest tool button inside origem, so a
    // click on a button's inner part counts as the button. When there is no button, the menu is
    // built for origem itself (the bar, the tab bar or a group). exec blocks until the menu
    // closes, and the menu is deleted afterwards.
    QWidget* alvo = origem->childAt(posicao);
    while (alvo && alvo != origem && !qobject_cast<QToolButton*>(alvo))
        alvo = alvo->parentWidget();
    QMenu* menu = criaMenuContexto(alvo ? alvo : origem);
    menu->exec(origem->mapToGlobal(posicao));
    delete menu;
}

// Picks one entry by target. A quick-access entry offers removal. A button of a known command
// offers adding it, disabled when it is already in the bar. Anything else inside a group offers
// adding the group, with %s replaced by the group's title. The customise submenu, bar position and
// minimise toggle follow in every case.
QMenu* TRibbon::criaMenuContexto(QWidget* alvo)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("menuContextoRibbon"));
    auto* botao = qobject_cast<QToolButton*>(alvo);
    const QString itemAcesso = botao ? botao->property("itemAcesso").toString() : QString();
    if (!itemAcesso.isEmpty()) {
        menu->addAction(m_textos.remove, this, [this, itemAcesso] { removeDoAcessoRapido(itemAcesso); });
    } else if (botao && botao->defaultAction() && m_comandos.contains(botao->defaultAction()->objectName())) {
        const QString nome = botao->defaultAction()->objectName();
        QAction* a = menu->addAction(m_textos.adiciona, this, [this, nome] { adicionaAoAcessoRapido(nome); });
        a->setEnabled(!m_itensAcesso.contains(nome));
    } else {
        QWidget* w = alvo;
        while (w && !qobject_cast<TRibbonGrupo*>(w))
            w = w->parentWidget();
        if (auto* g = qobject_cast<TRibbonGrupo*>(w)) {
            QString texto = m_textos.adicionaGrupo;
            texto.replace(QLatin1String("%s"), g->titulo());
            const QString nome = g->objectName();
            QAction* a = menu->addAction(texto, this, [this, nome] { adicionaAoAcessoRapido(nome); });
            a->setEnabled(!m_itensAcesso.contains(nome));
        }
    }
    if (!menu->isEmpty()) menu->addSeparator();
    QMenu* customizar = criaMenuCustomizar();
    // setParent without flags would drop the menu's popup flag, so the current flags are passed
    // back. The context menu then owns the submenu, and deleting it deletes both.
    customizar->setParent(menu, customizar->windowFlags());
    menu->addMenu(customizar);
    menu->addAction(m_acessoAbaixo ? m_textos.mostraAcima : m_textos.mostraAbaixo, this,
                    [this] { defineAcessoRapidoAbaixo(!m_acessoAbaixo); });
    menu->addSeparator();
    QAction* minimizar =
        menu->addAction(m_textos.minimizar, this, [this] { defineMinimizado(!m_minimizado); });
    minimizar->setCheckable(true);
    minimizar->setChecked(m_minimizado);
    return menu;
}

// Candidates are the defaults followed by any current items that are not defaults, so an item
// removed from the bar stays listed only if it is a default. Each check mark adds or removes its
// item as soon as it is toggled.
QMenu* TRibbon::criaMenuCustomizar()
{
    auto* menu = new QMenu(m_textos.customizar, this);
    menu->setObjectName(QStringLiteral("menuCustomizarAcessoRapido"));
    menu->addSection(m_textos.customizar);
    QStringList candidatos = m_padraoAcesso;
    for (const QString& item : std::as_const(m_itensAcesso))
        if (!candidatos.contains(item)) candidatos.append(item);
    for (const QString& item : std::as_const(candidatos)) {
        QAction* a = menu->addAction(tituloItem(item));
        a->setCheckable(true);
        a->setChecked(m_itensAcesso.contains(item));
        connect(a, &QAction::toggled, this, [this, item](bool marcado) {
            if (marcado)
                adicionaAoAcessoRapido(item);
            else
                removeDoAcessoRapido(item);
        });
    }
    menu->addSeparator();
    menu->addAction(m_acessoAbaixo ? m_textos.mostraAcima : m_textos.mostraAbaixo, this,
                    [this] { defineAcessoRapidoAbaixo(!m_acessoAbaixo); });
    QAction* minimizar =
        menu->addAction(m_textos.minimizar, this, [this] { defineMinimizado(!m_minimizado); });
    minimizar->setCheckable(true);
    minimizar->setChecked(m_minimizado);
    return menu;
}

// ---- key tips -------------------------------------------------------------------------------

QList<TRibbon::Dica> TRibbon::dicasAbas() const
{
    // First-level tips: the application button when it has a tip, each visible tab with a tip, and
    // the digits 1 to 9 for the first nine visible quick-access entries, in the order findChildren
    // lists them. A digit tip carries the entry's default action; a group entry has none, so
    // trataTeclaDica opens its menu instead.
    QList<Dica> r;
    if (!m_dicaAplicacao.isEmpty() && m_btnAplicacao->isVisible()) {
        Dica d;
        d.texto = m_dicaAplicacao;
        d.alvo = m_btnAplicacao;
        d.aplicacao = true;
        r.append(d);
    }
    for (int i = 0; i < m_abas->count(); ++i) {
        if (m_dicasAbas.value(i).isEmpty() || !m_abas->isTabVisible(i)) continue;
        Dica d;
        d.texto = m_dicasAbas.at(i);
        d.alvo = m_abas;
        d.aba = i;
        r.append(d);
    }
    int numero = 1;
    const QList<QToolButton*> botoes = m_barraAcesso->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly);
    for (QToolButton* b : botoes) {
        if (b == m_btnCustomizar || numero > 9 || !b->isVisible()) continue;
        Dica d;
        d.texto = QString::number(numero++);
        d.alvo = b;
        d.acao = b->defaultAction();
        r.append(d);
    }
    return r;
}

// Explicit tips are taken first across every group of the tab, then tips made from captions for
// the rest, in group and button order. For example, with tip-less buttons "Salvar", "Sair do
// programa" and "Novo", "S" is shared by two, so Salvar gets "SA". Sair skips "DO" (two letters or
// fewer) and gets "SP". Novo is the only "N" and gets "N".
QList<TRibbon::Dica> TRibbon::dicasBotoes(int aba) const
{
    QList<Dica> r;
    QList<QToolButton*> semDica;
    QSet<QString> usadas;
    const QWidget* pagina = m_paginas->widget(aba);
    for (TRibbonGrupo* g : grupos(aba)) {
        // Visibility is judged relative to the page, so a button hidden by its command is skipped
        // even while its page is not on screen.
        if (!g->isVisibleTo(pagina)) continue;
        for (QToolButton* b : g->botoes()) {
            if (!b->isVisibleTo(pagina) || !b->defaultAction()) continue;
            const QString explicita = b->defaultAction()->property("dicaTecla").toString();
            if (explicita.isEmpty()) {
                semDica.append(b);
                continue;
            }
            Dica d;
            d.texto = explicita;
            d.alvo = b;
            d.acao = b->defaultAction();
            r.append(d);
            usadas.insert(explicita);
        }
    }
    // Made from the captions: the first letter when no other button starts with it, else two
    // characters (the first letters of two words, the first two letters, or letter and digit).
    QHash<QString, int> porInicial;
    auto palavras = [](const QToolButton* b) {
        const QAction* a = b->defaultAction();
        const QString legenda = a->text().isEmpty() ? a->toolTip() : SemMnemonico(a->text());
        return SemAcento(legenda).toUpper().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    };
    for (const QToolButton* b : std::as_const(semDica)) {
        const QStringList p = palavras(b);
        // Counts how many tip-less buttons share each initial. A caption with no words counts
        // under "X".
        porInicial[p.isEmpty() ? QStringLiteral("X") : p.first().left(1)]++;
    }
    for (QToolButton* b : std::as_const(semDica)) {
        const QStringList p = palavras(b);
        const QString inicial = p.isEmpty() ? QStringLiteral("X") : p.first().left(1);
        QStringList candidatos;
        // A single letter is offered only when no other tip-less button shares that initial.
        // Explicit tips are still excluded later by Conflita.
        if (porInicial.value(inicial) == 1) candidatos << inicial;
        // Only the first later word longer than two letters supplies a second letter, so short
        // words such as "DE" or "DO" are passed over.
        for (int i = 1; i < p.size(); ++i)
            if (p.at(i).size() > 2) {
                candidatos << inicial + p.at(i).left(1);
                break;
            }
        if (!p.isEmpty() && p.first().size() > 1) candidatos << p.first().left(2);
        for (int n = 1; n <= 9; ++n)
            candidatos << inicial + QString::number(n);
        // The first candidate that conflicts with no tip already given wins. If all of them
        // conflict, the button gets no tip.
        for (const QString& c : std::as_const(candidatos)) {
            if (Conflita(c, usadas)) continue;
            Dica d;
            d.texto = c;
            d.alvo = b;
            d.acao = b->defaultAction();
            r.append(d);
            usadas.insert(c);
            break;
        }
    }
    return r;
}

// Recomputes the tips of every tab and returns the first one found for the command. The result is
// empty when no visible button of it gets a tip.
QString TRibbon::dicaTecla(const QString& comando) const
{
    for (int aba = 0; aba < m_gruposPorAba.size(); ++aba) {
        const QList<Dica> dicas = dicasBotoes(aba);
        for (const Dica& d : dicas)
            if (d.acao && d.acao->objectName() == comando) return d.texto;
    }
    return QString();
}

void TRibbon::mostraDicasTeclas()
{
    // Tips are recomputed from the current visibility each time they are shown.
    m_modoDicas = ModoDicas::Abas;
    m_digitado.clear();
    exibeDicas(dicasAbas());
}

void TRibbon::escondeDicasTeclas()
{
    m_modoDicas = ModoDicas::Nenhum;
    m_digitado.clear();
    m_dicas.clear();
    limpaBadges();
}

QStringList TRibbon::dicasTeclasVisiveis() const
{
    // Only badges still shown are listed, that is those whose tip still begins with what was
    // typed.
    QStringList r;
    for (const QLabel* b : m_badges)
        if (b->isVisible()) r << b->text();
    return r;
}

void TRibbon::limpaBadges()
{
    qDeleteAll(m_badges);
    m_badges.clear();
}

void TRibbon::exibeDicas(const QList<Dica>& dicas)
{
    limpaBadges();
    m_dicas = dicas;
    for (const Dica& d : dicas) {
        if (!d.alvo) continue;
        // Each badge is a parentless tool-tip window shown without activation, so key presses keep
        // reaching this window, where the event filter handles them.
        auto* badge = new QLabel(d.texto, nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
        badge->setObjectName(QStringLiteral("dicaTecla"));
        badge->setAttribute(Qt::WA_ShowWithoutActivating);
        badge->setStyleSheet(
            QStringLiteral("QLabel { background: #3a3f45; color: white; font-weight: bold;"
                           " border: 1px solid #202428; border-radius: 2px; padding: 0 3px; }"));
        badge->adjustSize();
        QRect area = d.alvo->rect();
        // A tab tip targets the whole tab bar, so the tab's own rectangle is used to place it.
        if (d.aba >= 0) area = m_abas->tabRect(d.aba);
        // Tabs, the application button and the quick-access entries: just below them, so the
        // caption stays readable; large buttons: over the bottom of the caption.
        QPoint centro(area.center().x(), area.bottom() + badge->height() / 2 - 1);
        auto* b = qobject_cast<QToolButton*>(d.alvo.data());
        // Applies to buttons of ribbon groups, which carry an action; quick-access entries keep
        // the position set above. A small group button gets its badge 10 pixels in from its left
        // edge and 4 pixels below its middle, over the icon.
        if (b && d.acao && b->parentWidget() != m_barraAcesso) {
            centro.setY(area.bottom() + 3);
            if (b->toolButtonStyle() != Qt::ToolButtonTextUnderIcon)
                centro = QPoint(area.left() + 10, area.center().y() + 4);
        }
        const QPoint global = d.alvo->mapToGlobal(centro);
        badge->move(global - QPoint(badge->width() / 2, badge->height() / 2));
        badge->show();
        m_badges.append(badge);
    }
}

// Escape steps back from button tips to tab tips, closing a minimised pop-up, or otherwise hides
// the tips. Keys that yield no letter or digit are swallowed, except Alt, which passes through.
// Typed text is stripped of accents, uppercased and appended to m_digitado. When no tip begins
// with it, the program beeps and keeps the old prefix. For example, with tips "SA" and "SP",
// typing "S" keeps both and then "P" triggers SP.
bool TRibbon::trataTeclaDica(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        if (m_modoDicas == ModoDicas::Botoes) {
            fechaPopupMinimizado();
            mostraDicasTeclas();
        } else {
            escondeDicasTeclas();
        }
        return true;
    }
    const QString texto = SemAcento(e->text()).toUpper();
    if (texto.isEmpty() || !texto.at(0).isLetterOrNumber()) return e->key() != Qt::Key_Alt;
    const QString digitado = m_digitado + texto;
    QList<Dica> candidatas;
    for (const Dica& d : std::as_const(m_dicas))
        if (d.texto.startsWith(digitado)) candidatas.append(d);
    if (candidatas.isEmpty()) {
        QApplication::beep();
        return true;
    }
    m_digitado = digitado;
    // The first tip equal to the whole typed prefix acts, and tips that are only longer matches
    // wait for more keys.
    for (const Dica& d : std::as_const(candidatas)) {
        if (d.texto != digitado) continue;
        if (d.aplicacao) {
            escondeDicasTeclas();
            abreMenuAplicacao();
        } else if (d.aba >= 0) {
            // Choosing a tab opens the second level with a fresh prefix. In a minimised ribbon,
            // the page is shown in the pop-up first.
            selecionaAba(d.aba);
            if (m_minimizado) abrePopupMinimizado();
            m_modoDicas = ModoDicas::Botoes;
            m_digitado.clear();
            exibeDicas(dicasBotoes(d.aba));
        } else if (d.acao) {
            QAction* acao = d.acao;
            escondeDicasTeclas();
            // A disabled command only closes the tips.
            if (acao->isEnabled()) acao->trigger();
        } else if (auto* b = qobject_cast<QToolButton*>(d.alvo.data())) {
            escondeDicasTeclas();
            b->showMenu();
        }
        return true;
    }
    // Only some tips begin with what was typed: keep those.
    for (int i = 0; i < m_badges.size() && i < m_dicas.size(); ++i)
        m_badges.at(i)->setVisible(m_dicas.at(i).texto.startsWith(m_digitado));
    return true;
}

// True only for widgets whose top-level window is the ribbon's own. The minimised pop-up is a
// window of its own, so callers check it separately.
bool TRibbon::ehDaJanela(QObject* objeto) const
{
    auto* w = qobject_cast<QWidget*>(objeto);
    return w && w->window() == window();
}

bool TRibbon::eventFilter(QObject* objeto, QEvent* evento)
{
    switch (evento->type()) {
    case QEvent::Hide:
        // devolvePaginas is deferred to the next turn of the event loop and checks again then
        // whether the pop-up is still hidden.
        if (objeto == m_popup) QTimer::singleShot(0, this, &TRibbon::devolvePaginas);
        break;
    case QEvent::ShortcutOverride:
        // While tips are shown, keys are tips, not shortcuts of the focused window.
        if (m_modoDicas != ModoDicas::Nenhum && (ehDaJanela(objeto) || objeto == m_popup)) {
            evento->accept();
            return true;
        }
        // Alt+letter that a child window's accelerator takes never reaches KeyPress: the Alt
        // was not pressed alone, so its release must not open the tips.
        if (static_cast<QKeyEvent*>(evento)->key() != Qt::Key_Alt) m_altSozinho = false;
        break;
    case QEvent::KeyPress: {
        auto* e = static_cast<QKeyEvent*>(evento);
        const bool nossa = ehDaJanela(objeto) || (m_popup && objeto == m_popup);
        if (!nossa) break;
        // While tips are shown, every key press of this window goes to trataTeclaDica, whose
        // result decides whether the event is consumed.
        if (m_modoDicas != ModoDicas::Nenhum) return trataTeclaDica(e);
        // Alt counts as pressed alone only without other modifiers and not on auto-repeat. Any
        // other key press clears the flag on its next pass through here.
        m_altSozinho = e->key() == Qt::Key_Alt && !e->isAutoRepeat() &&
                       (e->modifiers() & ~Qt::AltModifier) == Qt::NoModifier;
        // F10 alone also shows the tips, but not while a pop-up is open.
        if (e->key() == Qt::Key_F10 && e->modifiers() == Qt::NoModifier &&
            !QApplication::activePopupWidget()) {
            mostraDicasTeclas();
            return true;
        }
        break;
    }
    case QEvent::KeyRelease: {
        auto* e = static_cast<QKeyEvent*>(evento);
        if (!ehDaJanela(objeto)) break;
        // Releasing a lone Alt toggles the tips. Opening them is skipped while a pop-up or modal
        // window is active.
        if (e->key() == Qt::Key_Alt && m_altSozinho && !e->isAutoRepeat()) {
            m_altSozinho = false;
            if (m_modoDicas != ModoDicas::Nenhum)
                escondeDicasTeclas();
            else if (!QApplication::activePopupWidget() && !QApplication::activeModalWidget())
                mostraDicasTeclas();
            return true;
        }
        break;
    }
    // The filter sits on the whole application, so a mouse press in any window cancels a pending
    // Alt and hides the tips.
    case QEvent::MouseButtonPress:
        m_altSozinho = false;
        if (m_modoDicas != ModoDicas::Nenhum) escondeDicasTeclas();
        break;
    case QEvent::WindowDeactivate:
        // Only the ribbon's own window matters here.
        if (objeto != window()) break;
        m_altSozinho = false; // Alt+Tab: the release comes back without the Tab
        // The tips stay while the minimised pop-up is showing.
        if (m_modoDicas != ModoDicas::Nenhum && !(m_popup && m_popup->isVisible())) escondeDicasTeclas();
        break;
    default:
        break;
    }
    // Events not consumed above go on to their target.
    return QWidget::eventFilter(objeto, evento);
}
