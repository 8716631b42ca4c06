/*
 * The reading panel of a plan window. The left column holds the choosers that adicionaEscolha
 * inserts above the "Lido em:" row, and the right column shows a bold chapter title, a GridBiblia
 * grid and a bar of six buttons. Button clicks and grid keys become signals, and the panel moves
 * no chapter itself. Chapter text, its reference and the read mark come in through mostraCapitulo,
 * defineReferencia and mostraMarca. m_capitulosMostrados counts mostraCapitulo calls, so
 * passoTelaCheia can tell whether a chapter request it emitted was answered during the emit. The
 * context menu's copy options are read from and written to Config.
 */
#include "planosleitura/ui/leitorplano.h"

#include "base/configuracoes.h"
#include "base/relogio.h"
#include "biblia/configbiblia.h"
#include "biblia/ui/frmfavoritos.h"
#include "biblia/ui/gridbiblia.h"
#include "kit/dialogos.h"
#include "kit/janelas.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

// A function-local static is built on first use, so DefineAbridorTelaCheia and AbridorDeTelaCheia
// share one opener for the whole process, whatever order files are initialized in.
static AbridorTelaCheia& Abridor()
{
    static AbridorTelaCheia a;
    return a;
}

void DefineAbridorTelaCheia(AbridorTelaCheia abridor)
{
    // Replaces the stored opener; later calls to AbridorDeTelaCheia return the new one.
    Abridor() = std::move(abridor);
}

const AbridorTelaCheia& AbridorDeTelaCheia()
{
    return Abridor();
}

// Used both to show and to parse dates, so it must keep matching the "99/99/9999" input mask: two
// digits, two digits, four digits.
static const QString FormatoData = QStringLiteral("dd/MM/yyyy");

// With autoDefault off, the button does not become a dialog's default button when focused. The
// Ignored horizontal policy lets the bar split its width by stretch alone, whatever the caption
// length. An empty hint skips AplicaHint.
static QPushButton* Botao(const char* nome, const QString& legenda, const QString& hint, QWidget* pai)
{
    auto* b = new QPushButton(legenda, pai);
    b->setObjectName(QLatin1String(nome));
    b->setAutoDefault(false);
    b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    if (!hint.isEmpty()) AplicaHint(b, hint);
    return b;
}

static void Aviso(const QString& texto)
{
    Mensagem(texto, QStringLiteral("Atenção !"), mbOk | mbExclamacao);
}

static void Erro(const QString& texto)
{
    Mensagem(texto, QStringLiteral("Erro"), mbErro);
}

TLeitorPlano::TLeitorPlano(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlLeitor"));
    // Left: the window's choosers over "Lido em:"; right: the chapter being read.
    auto* colunas = new QHBoxLayout(this);
    colunas->setContentsMargins(4, 4, 4, 4);
    colunas->setSpacing(6);

    m_pnlEscolha = new QWidget(this);
    m_pnlEscolha->setObjectName(QStringLiteral("pnlEscolha"));
    m_pnlEscolha->setMinimumWidth(190);
    m_pnlEscolha->setMaximumWidth(260);
    m_layoutEscolha = new QVBoxLayout(m_pnlEscolha);
    m_layoutEscolha->setContentsMargins(0, 0, 0, 0);
    m_layoutEscolha->setSpacing(4);
    colunas->addWidget(m_pnlEscolha);

    auto* marca = new QHBoxLayout;
    m_ckLido = new QCheckBox(QStringLiteral("Lido em:"), m_pnlEscolha);
    m_ckLido->setObjectName(QStringLiteral("ckLido"));
    AplicaHint(m_ckLido, QStringLiteral("Marque se a leitura do dia estiver completa"));
    m_edtDataLeitura = new QLineEdit(m_pnlEscolha);
    m_edtDataLeitura->setObjectName(QStringLiteral("edtDataLeitura"));
    // The mask needs all eight digits and shows untyped ones as "_". Until every digit is typed,
    // hasAcceptableInput is false, which dataDigitada relies on.
    m_edtDataLeitura->setInputMask(QStringLiteral("99/99/9999;_"));
    m_edtDataLeitura->setMaximumWidth(110);
    // Stays disabled until the mark is checked; clicouLido and mostraMarca keep "enabled" equal to
    // "checked".
    m_edtDataLeitura->setEnabled(false);
    AplicaHint(m_edtDataLeitura, QStringLiteral("Informe a data em que a leitura foi completada"));
    marca->addWidget(m_ckLido);
    marca->addWidget(m_edtDataLeitura);
    marca->addStretch(1);
    m_layoutEscolha->addLayout(marca);

    auto* direita = new QWidget(this);
    auto* l = new QVBoxLayout(direita);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(4);
    colunas->addWidget(direita, 1);

    // Besides the heading, its text is the reference prefix used by anotacoes and quadroTelaCheia
    // (title + ":" + verse).
    m_lbTituloLeitura = new QLabel(this);
    m_lbTituloLeitura->setObjectName(QStringLiteral("lbTituloLeitura"));
    m_lbTituloLeitura->setAlignment(Qt::AlignCenter);
    QFont f = m_lbTituloLeitura->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.4);
    m_lbTituloLeitura->setFont(f);
    l->addWidget(m_lbTituloLeitura);

    m_grid = new GridBiblia(this);
    m_grid->setObjectName(QStringLiteral("gridTexto"));
    l->addWidget(m_grid, 1);

    auto* barra = new QWidget(this);
    barra->setObjectName(QStringLiteral("pnlBotoesLeitura"));
    auto* botoes = new QHBoxLayout(barra);
    botoes->setContentsMargins(0, 0, 0, 0);
    botoes->setSpacing(2);
    m_btnAnterior = Botao("btnAnterior", QStringLiteral("Anterior"),
                          QStringLiteral("Capítulo Anterior|Clique ou pressione a tecla [ Left ] para ler o "
                                         "capítulo anterior ao que está em leitura"),
                          barra);
    m_btnAnterior->setIcon(style()->standardIcon(QStyle::SP_MediaSeekBackward));
    m_btnProximo = Botao("btnProximo", QStringLiteral("Próximo"),
                         QStringLiteral("Próximo Capítulo|Clique ou pressione a tecla [ Right ] para ler o "
                                        "capítulo posterior ao que está em leitura"),
                         barra);
    m_btnProximo->setIcon(style()->standardIcon(QStyle::SP_MediaSeekForward));
    // Right-to-left puts the icon after the caption, so the forward arrow follows "Próximo".
    m_btnProximo->setLayoutDirection(Qt::RightToLeft);
    m_btnTelaCheia = Botao(
        "btnTelaCheia", QStringLiteral("Tela Cheia"),
        QStringLiteral("Exibir Tela Cheia|Clique ou pressione F5 para exibir o versículo em tela cheia"),
        barra);
    m_btnInformacoes = Botao(
        "btnInformacoes", QStringLiteral("Informações"),
        QStringLiteral("Informações|Clique para visualizar algumas informações sobre o plano de leitura"),
        barra);
    m_btnDestacar =
        Botao("btnDestacar", QStringLiteral("Destacar"),
              QStringLiteral("Destacar Versículos|Clique para destacar os versículos selecionados"), barra);
    m_btnAnotacoes = Botao(
        "btnAnotacoes", QStringLiteral("Anotações"),
        QStringLiteral("Anotações|Clique para visualizar as anotações feitas para o versículo selecionado"),
        barra);
    // Six equal parts of the bar.
    for (QPushButton* b :
         {m_btnAnterior, m_btnProximo, m_btnTelaCheia, m_btnInformacoes, m_btnDestacar, m_btnAnotacoes})
        botoes->addWidget(b, 1);
    l->addWidget(barra);

    // Must run after m_grid exists, because the menu adds its shortcut actions to the grid.
    montaMenu();

    connect(m_btnAnterior, &QPushButton::clicked, this, &TLeitorPlano::anteriorPedido);
    connect(m_btnProximo, &QPushButton::clicked, this, &TLeitorPlano::proximoPedido);
    connect(m_btnTelaCheia, &QPushButton::clicked, this, &TLeitorPlano::telaCheiaPedida);
    connect(m_btnInformacoes, &QPushButton::clicked, this, &TLeitorPlano::informacoesPedidas);
    connect(m_btnDestacar, &QPushButton::clicked, this, &TLeitorPlano::destacar);
    connect(m_btnAnotacoes, &QPushButton::clicked, this, &TLeitorPlano::anotacoes);
    // The grid's own keys reach the same signals as the buttons, so both paths behave alike.
    connect(m_grid, &GridBiblia::capituloAnteriorPedido, this, &TLeitorPlano::anteriorPedido);
    connect(m_grid, &GridBiblia::proximoCapituloPedido, this, &TLeitorPlano::proximoPedido);
    connect(m_grid, &GridBiblia::telaCheiaPedida, this, &TLeitorPlano::telaCheiaPedida);
    connect(m_grid, &QWidget::customContextMenuRequested, this, &TLeitorPlano::abreMenu);
    connect(m_ckLido, &QCheckBox::clicked, this, &TLeitorPlano::clicouLido);
    connect(m_edtDataLeitura, &QLineEdit::textEdited, this, &TLeitorPlano::editouData);
}

void TLeitorPlano::montaMenu()
{
    m_popOpcoesGrid = new QMenu(this);
    m_popOpcoesGrid->setObjectName(QStringLiteral("popOpcoesGrid"));
    auto item = [](QMenu* menu, const char* nome, const QString& texto) {
        QAction* a = menu->addAction(texto);
        a->setObjectName(QLatin1String(nome));
        return a;
    };
    QAction* copiar = item(m_popOpcoesGrid, "popItemCopiar", QStringLiteral("&Copiar"));
    copiar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    QMenu* opcoes = m_popOpcoesGrid->addMenu(QStringLiteral("&Opções de Cópia"));
    opcoes->menuAction()->setObjectName(QStringLiteral("popItemOpcoesCopia"));
    // A QActionGroup is exclusive by default, so only one of the four copy modes can be checked.
    auto* grupo = new QActionGroup(this);
    const QStringList modos = {
        QStringLiteral("&Texto e Referência (ex.: \"Jesus chorou.\" - João 11:35)"),
        QStringLiteral("&Referência e Texto (ex.: João 11:35 - \"Jesus chorou.\")"),
        QStringLiteral("Te&xto (ex.: \"Jesus chorou.\")"),
        QStringLiteral("Re&ferência (ex.: João 11:35)"),
    };
    const char* const nomes[] = {"popItemTextoReferencia", "popItemReferenciaTexto", "popItemTexto",
                                 "popItemReferencia"};
    // Modes are stored 1-based: index 0 ("Texto e Referência") is saved as 1 and "Referência" as
    // 4. abreMenu compares with the same i + 1.
    for (int i = 0; i < modos.size(); ++i) {
        QAction* a = item(opcoes, nomes[i], modos.at(i));
        a->setCheckable(true);
        grupo->addAction(a);
        m_itensModo << a;
        // i is captured by value, so each action saves its own mode.
        connect(a, &QAction::triggered, this, [i] {
            if (const Resultado<> r = GravaModoCopia(i + 1); !r) Erro(r.erro());
        });
    }
    opcoes->addSeparator();
    m_popItemAspas = item(opcoes, "popItemAspas", QStringLiteral("Usar \"&aspas\" no texto"));
    m_popItemAspas->setCheckable(true);
    m_popItemNumero = item(opcoes, "popItemNumero", QStringLiteral("Usar &número do versículo"));
    m_popItemNumero->setCheckable(true);
    // triggered carries the new checked state, which is saved as is; a failed save only shows an
    // error.
    connect(m_popItemAspas, &QAction::triggered, this, [](bool marcado) {
        if (const Resultado<> r = GravaUsaAspas(marcado); !r) Erro(r.erro());
    });
    connect(m_popItemNumero, &QAction::triggered, this, [](bool marcado) {
        if (const Resultado<> r = GravaUsaNro(marcado); !r) Erro(r.erro());
    });
    m_popOpcoesGrid->addSeparator();
    QAction* fonte = item(m_popOpcoesGrid, "popItemFonte", QStringLiteral("&Fonte"));
    QAction* corSelecao = item(m_popOpcoesGrid, "popItemCorSelecao", QStringLiteral("Cor de &Seleção"));
    QAction* corFundo = item(m_popOpcoesGrid, "popItemCorFundo", QStringLiteral("Cor de F&undo"));
    m_popOpcoesGrid->addSeparator();
    m_popItemRemover = item(m_popOpcoesGrid, "popItemRemover", QStringLiteral("&Remover Destaque"));
    m_popItemRemover->setShortcut(QKeySequence(Qt::Key_Delete));
    QMenu* favoritos = m_popOpcoesGrid->addMenu(QStringLiteral("Fa&voritos"));
    favoritos->menuAction()->setObjectName(QStringLiteral("popItemFavoritos"));
    QAction* adicionar = item(favoritos, "popItemAddFavoritos", QStringLiteral("&Adicionar aos Favoritos"));
    QAction* organizar = item(favoritos, "popItemGerenciarFavoritos", QStringLiteral("&Organizar Favoritos"));

    // Added to the grid with WidgetShortcut, Ctrl+C and Delete work while the menu is closed, but
    // only when the grid has focus.
    for (QAction* a : {copiar, m_popItemRemover}) {
        a->setShortcutContext(Qt::WidgetShortcut);
        m_grid->addAction(a);
    }
    connect(copiar, &QAction::triggered, m_grid, &GridBiblia::copiaTexto);
    connect(fonte, &QAction::triggered, m_grid, &GridBiblia::escolheFonte);
    connect(corSelecao, &QAction::triggered, m_grid, &GridBiblia::escolheCorSelecao);
    connect(corFundo, &QAction::triggered, m_grid, &GridBiblia::escolheCorFundo);
    connect(m_popItemRemover, &QAction::triggered, this, &TLeitorPlano::removerDestaque);
    connect(adicionar, &QAction::triggered, this, &TLeitorPlano::adicionarFavoritos);
    // Only the list: "Abrir Referência" opens nothing from a reading window.
    connect(organizar, &QAction::triggered, this, [this] { (void)OrganizaFavoritos(this); });
}

void TLeitorPlano::abreMenu(const QPoint& posicao)
{
    const int linha = m_grid->linhaFocada();
    // "Remover Destaque" is enabled only when a line is focused and its cor is above -1.
    m_popItemRemover->setEnabled(linha >= 0 && m_grid->modelo()->linha(linha).cor > -1);
    for (int i = 0; i < m_itensModo.size(); ++i)
        m_itensModo.at(i)->setChecked(Config().inteiro(Configuracao::ModoCopia) == i + 1);
    m_popItemAspas->setChecked(Config().logico(Configuracao::UsaAspas));
    m_popItemNumero->setChecked(Config().logico(Configuracao::UsaNro));
    // The position arrives in viewport coordinates and is mapped to the screen.
    m_popOpcoesGrid->popup(m_grid->viewport()->mapToGlobal(posicao));
}

// Reparents the control into the left column.
void TLeitorPlano::adicionaEscolha(QWidget* controle, int estica)
{
    controle->setParent(m_pnlEscolha);
    // Inserts before the last item, the "Lido em:" row, so that row stays at the bottom. The first
    // control goes to index 0 and the row moves to 1. estica is the stretch factor.
    m_layoutEscolha->insertWidget(m_layoutEscolha->count() - 1, controle, estica);
}

void TLeitorPlano::mostraCapitulo(QList<LinhaCapitulo> linhas, const QString& titulo)
{
    // Counted first, even for an empty chapter, so passoTelaCheia sees that a request was
    // answered.
    ++m_capitulosMostrados;
    m_lbTituloLeitura->setText(titulo);
    // Checked before the move, because linhas is empty afterwards.
    const bool vazio = linhas.isEmpty();
    m_grid->defineCapitulo(std::move(linhas), titulo);
    if (!vazio) m_grid->focaLinha(0);
}

void TLeitorPlano::defineReferencia(const QString& sigla, const QString& nomeLivro, int capitulo)
{
    m_sigla = sigla;
    m_nomeLivro = nomeLivro;
    m_capitulo = capitulo;
}

void TLeitorPlano::mostraMarca(bool lido, const QDate& data)
{
    // Signals are blocked while the stored state is loaded, so listeners see only user changes.
    const QSignalBlocker a(m_ckLido);
    const QSignalBlocker b(m_edtDataLeitura);
    m_ckLido->setChecked(lido);
    m_edtDataLeitura->setEnabled(lido);
    // An invalid date clears the field.
    m_edtDataLeitura->setText(data.isValid() ? data.toString(FormatoData) : QString());
}

QDate TLeitorPlano::dataDigitada() const
{
    // Every digit of the mask typed: "17/03/202" is not a date yet.
    if (!m_edtDataLeitura->hasAcceptableInput()) return {};
    // Even with the mask full, an impossible day such as 31 in month 02 gives an invalid QDate.
    return QDate::fromString(m_edtDataLeitura->text(), FormatoData);
}

void TLeitorPlano::clicouLido(bool marcado)
{
    {
        // The blocker's scope ends before the emit below, so lidoMudou itself is not blocked.
        const QSignalBlocker b(m_edtDataLeitura);
        m_edtDataLeitura->setEnabled(marcado);
        // Checking fills in today's date; unchecking clears the field.
        m_edtDataLeitura->setText(marcado ? Relogio::Hoje().toString(FormatoData) : QString());
    }
    // Just after checking, the field holds today, so that date is sent. Unchecking sends an
    // invalid QDate.
    emit lidoMudou(marcado, marcado ? dataDigitada() : QDate());
}

void TLeitorPlano::editouData()
{
    const QDate d = dataDigitada();
    // Partial or impossible dates are ignored; a signal goes out only once the field holds a real
    // date.
    if (d.isValid()) emit dataMudou(d);
}

void TLeitorPlano::destacar()
{
    // Focus goes back to the grid after the button click, before the selection is checked.
    m_grid->setFocus();
    if (m_grid->linhaFocada() < 0 || m_grid->linhasSelecionadas().isEmpty()) {
        Aviso(QStringLiteral("Selecione ao menos um versículo para poder destacar."));
        return;
    }
    m_grid->destacaSelecionados();
}

void TLeitorPlano::removerDestaque()
{
    // Needs both a focused line and a selection; otherwise the user is warned and nothing changes.
    if (m_grid->linhaFocada() < 0 || m_grid->linhasSelecionadas().isEmpty()) {
        Aviso(QStringLiteral("Selecione ao menos um versículo para poder remover o destaque."));
        return;
    }
    m_grid->removeDestaqueSelecionados();
}

void TLeitorPlano::anotacoes()
{
    const int linha = m_grid->linhaFocada();
    if (linha < 0) return;
    // A title "João 11" with verse 35 gives the reference "João 11:35".
    m_grid->editaAnotacao(m_lbTituloLeitura->text() + QLatin1Char(':') +
                          QString::number(m_grid->modelo()->linha(linha).versiculo));
}

void TLeitorPlano::adicionarFavoritos()
{
    const int linha = m_grid->linhaFocada();
    // Does nothing until defineReferencia has set a book and a positive chapter, or when no line
    // is focused.
    if (linha < 0 || m_sigla.isEmpty() || m_capitulo <= 0) return;
    // A verse already kept only shows the list; nothing is opened from here.
    (void)AdicionaAosFavoritos(this, m_sigla, m_nomeLivro, m_capitulo,
                               m_grid->modelo()->linha(linha).versiculo);
}

bool TLeitorPlano::versiculoParaTelaCheia(int& versiculo, QString& texto)
{
    // With no focused line but rows present, full screen starts from the first row.
    if (m_grid->linhaFocada() < 0 && m_grid->modelo()->rowCount() > 0) m_grid->focaLinha(0);
    const int linha = m_grid->linhaFocada();
    if (linha < 0) {
        Aviso(
            QStringLiteral("Você deve selecionar um versículo da lista para poder exibí-lo em tela cheia."));
        return false;
    }
    versiculo = m_grid->modelo()->linha(linha).versiculo;
    texto = m_grid->modelo()->linha(linha).texto;
    return true;
}

bool TLeitorPlano::quadroTelaCheia(QString& referencia, QString& texto) const
{
    const int linha = m_grid->linhaFocada();
    // Unlike versiculoParaTelaCheia, this neither focuses a line nor warns; it just reports that
    // there is nothing to show.
    if (linha < 0) return false;
    const LinhaCapitulo& l = m_grid->modelo()->linha(linha);
    referencia = m_lbTituloLeitura->text() + QLatin1Char(':') + QString::number(l.versiculo);
    texto = l.texto;
    return true;
}

// Moves the focus by direcao inside the chapter. At either edge it asks for the neighbouring
// chapter and expects a receiver to call mostraCapitulo during the emit. With 10 rows, focus on 9
// and direcao +1, alvo is 10, so proximoPedido is emitted and the new chapter's row 0 is focused.
bool TLeitorPlano::passoTelaCheia(int direcao)
{
    const int linha = m_grid->linhaFocada();
    const int alvo = linha + direcao;
    // With no focused line (linha < 0), it skips in-chapter movement and goes straight to the
    // chapter step.
    if (linha >= 0 && alvo >= 0 && alvo < m_grid->modelo()->rowCount()) {
        m_grid->focaLinha(alvo);
        return true;
    }
    QPushButton* botao = direcao < 0 ? m_btnAnterior : m_btnProximo;
    // The loop passes over chapters with no rows. It stops when the matching button is disabled or
    // a request goes unanswered.
    while (botao->isEnabled()) {
        const int antes = m_capitulosMostrados;
        if (direcao < 0)
            emit anteriorPedido();
        else
            emit proximoPedido();
        if (m_capitulosMostrados == antes) return false; // the window stayed where it was
        const int linhas = m_grid->modelo()->rowCount();
        if (linhas > 0) {
            // Going back lands on the last row, going forward on the first, so reading continues
            // without a gap.
            m_grid->focaLinha(direcao < 0 ? linhas - 1 : 0);
            return true;
        }
    }
    return false;
}
