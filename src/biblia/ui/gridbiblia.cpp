/*
 * Shows a Bible chapter as a flat, multi-column tree view and lets the user act on its verses.
 * ModeloCapitulo holds one LinhaCapitulo per row (verse number, text, highlight colour, annotation
 * count, verse code) plus the translation names and their texts per row. DelegateCapitulo paints
 * each cell straight from those rows and sizes wrapped text so row heights follow column widths.
 * GridBiblia configures the view and keeps a text style and a selection style. It copies or drags
 * selected verses, and writes highlights and annotations to storage before updating the model.
 * Rows with code 0 exist only in a translation and are left out of copying, highlighting and
 * annotations.
 */
#include "biblia/ui/gridbiblia.h"

#include "base/cores.h"
#include "base/estado.h"
#include "biblia/configbiblia.h"
#include "biblia/destaques.h"
#include "biblia/ui/dialogosbiblia.h"
#include "biblia/ui/frmanotacoes.h"
#include "kit/dialogos.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

// ---------------------------------------------------------------------------------------
// Model

void ModeloCapitulo::defineLinhas(QList<LinhaCapitulo> linhas, QStringList traducoes,
                                  QList<QStringList> textos)
{
    // The reset brackets tell attached views to drop cached rows, since the row count and every
    // cell may change at once.
    beginResetModel();
    m_linhas = std::move(linhas);
    m_traducoes = std::move(traducoes);
    m_textos = std::move(textos);
    // Names beyond the available translation columns are dropped: with three translation columns
    // and five names, only the first three are kept and the rest never get a column.
    if (m_traducoes.size() > NumeroColunasCapitulo - cxTraducao1)
        m_traducoes.resize(NumeroColunasCapitulo - cxTraducao1);
    // Without any translation, the per-row texts are discarded, so textoTraducao returns empty for
    // every row.
    if (m_traducoes.isEmpty()) m_textos.clear();
    endResetModel();
}

// Both indexes are bounds-checked, so a row may carry fewer texts than there are translations; a
// missing one reads as an empty string.
QString ModeloCapitulo::textoTraducao(int linha, int t) const
{
    if (linha < 0 || linha >= m_textos.size()) return {};
    const QStringList& textos = m_textos.at(linha);
    return t >= 0 && t < textos.size() ? textos.at(t) : QString();
}

QVariant ModeloCapitulo::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    // Only horizontal display titles exist; the number, colour, annotation and code columns have
    // none.
    if (orientacao != Qt::Horizontal || papel != Qt::DisplayRole) return {};
    if (secao == cxTexto) return m_tituloTexto;
    if (secao >= cxTraducao1 && secao - cxTraducao1 < m_traducoes.size())
        return m_traducoes.at(secao - cxTraducao1);
    return {};
}

int ModeloCapitulo::linhaDoVersiculo(int versiculo) const
{
    // Verses are numbered from 1 in row order; look there first.
    const int provavel = versiculo - 1;
    // Fast path for chapters numbered 1..n in row order, e.g. verse 5 is first looked for at row
    // 4. Gaps or translation-only rows fall through to the linear scan, and -1 means the verse is
    // absent.
    if (provavel >= 0 && provavel < m_linhas.size() && m_linhas.at(provavel).versiculo == versiculo)
        return provavel;
    for (int i = 0; i < m_linhas.size(); ++i)
        if (m_linhas.at(i).versiculo == versiculo) return i;
    return -1;
}

void ModeloCapitulo::defineCor(int linha, qint64 cor)
{
    // Out-of-range rows are ignored without error.
    if (linha < 0 || linha >= m_linhas.size()) return;
    m_linhas[linha].cor = cor;
    // The whole row is signalled because the delegate paints the highlight as the background of
    // every cell.
    emit dataChanged(index(linha, 0), index(linha, NumeroColunasCapitulo - 1));
}

void ModeloCapitulo::defineAnotacao(int linha, bool marcada)
{
    if (linha < 0 || linha >= m_linhas.size()) return;
    // Marking keeps an existing count or raises it to 1; unmarking sets it to 0. Only the
    // annotation cell changes, because that is the only place the count is drawn.
    m_linhas[linha].nroAnotacoes = marcada ? qMax(1, m_linhas[linha].nroAnotacoes) : 0;
    emit dataChanged(index(linha, cxAnotacao), index(linha, cxAnotacao));
}

int ModeloCapitulo::rowCount(const QModelIndex& pai) const
{
    // A valid parent has no children, which keeps the model a flat table.
    return pai.isValid() ? 0 : int(m_linhas.size());
}

int ModeloCapitulo::columnCount(const QModelIndex& pai) const
{
    return pai.isValid() ? 0 : NumeroColunasCapitulo;
}

QVariant ModeloCapitulo::data(const QModelIndex& indice, int papel) const
{
    if (!indice.isValid() || indice.row() >= m_linhas.size()) return {};
    // Only display and edit roles are served; the delegate reads colours and annotation counts
    // from the row directly, not through roles.
    if (papel != Qt::DisplayRole && papel != Qt::EditRole) return {};
    const LinhaCapitulo& l = m_linhas.at(indice.row());
    switch (indice.column()) {
    case cxNumero:
        return l.versiculo;
    case cxTexto:
        return l.texto;
    case cxCor:
        return l.cor;
    case cxAnotacao:
        return l.nroAnotacoes > 0;
    case cxCodVersiculo:
        return l.codigo;
    case cxTraducao1:
    case cxTraducao2:
    case cxTraducao3:
        return textoTraducao(indice.row(), indice.column() - cxTraducao1);
    default:
        return {};
    }
}

Qt::ItemFlags ModeloCapitulo::flags(const QModelIndex& indice) const
{
    if (!indice.isValid()) return Qt::NoItemFlags;
    // Without ItemIsEditable nothing can be edited in place; drag stays enabled so startDrag can
    // run.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren;
}

// ---------------------------------------------------------------------------------------
// Delegate

static constexpr int MargemH = 4;
static constexpr int MargemV = 3;
// Width of the annotation column, also returned as the width hint of every non-text cell.
static constexpr int LarguraMarca = 22;

DelegateCapitulo::DelegateCapitulo(GridBiblia* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

static void DesenhaMarcaAnotacao(QPainter* p, const QRect& celula, int altura)
{
    // A small note sheet with a folded corner.
    const int lado = qBound(10, altura - 4, 14);
    const QRectF r(celula.x() + (celula.width() - lado) / 2.0, celula.y() + MargemV + 1, lado, lado + 2);
    const qreal dobra = lado / 3.0;
    QPainterPath folha;
    folha.moveTo(r.topLeft());
    folha.lineTo(r.right() - dobra, r.top());
    folha.lineTo(r.right(), r.top() + dobra);
    folha.lineTo(r.bottomRight());
    folha.lineTo(r.bottomLeft());
    folha.closeSubpath();
    p->setRenderHint(QPainter::Antialiasing, true);
    p->setPen(QPen(QColor(150, 110, 0), 1));
    p->setBrush(QColor(255, 222, 89));
    p->drawPath(folha);
    p->drawLine(QPointF(r.right() - dobra, r.top()), QPointF(r.right() - dobra, r.top() + dobra));
    p->drawLine(QPointF(r.right() - dobra, r.top() + dobra), QPointF(r.right(), r.top() + dobra));
    p->setPen(QPen(QColor(150, 110, 0), 0.8));
    for (int i = 1; i <= 3; ++i) {
        // Dividing the space below the fold by 4.5 rather than 4 keeps all three ruled lines clear
        // of the bottom edge.
        const qreal y = r.top() + dobra + i * (r.height() - dobra) / 4.5;
        p->drawLine(QPointF(r.left() + 2.5, y), QPointF(r.right() - 2.5, y));
    }
}

void DelegateCapitulo::paint(QPainter* p, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const
{
    const ModeloCapitulo* modelo = m_grid->modelo();
    // Guards against an index past the rows, e.g. while a reset is in progress.
    if (indice.row() >= modelo->rowCount()) return;
    const LinhaCapitulo& l = modelo->linha(indice.row());
    const bool selecionada = opcao.state & QStyle::State_Selected;

    // save/restore keeps the font, pen and antialiasing set for this cell from leaking into the
    // next one painted.
    p->save();
    // A selected row takes the whole selection style and hides its highlight; cor -1 means no
    // highlight.
    const EstiloGrade& estilo = selecionada ? m_grid->estiloSelecao() : m_grid->estiloTexto();
    QColor fundo = estilo.corFundo;
    if (!selecionada && l.cor > -1) fundo = CorParaQColor(int(l.cor));
    p->fillRect(opcao.rect, fundo);

    QFont fonte = estilo.fonte;
    p->setPen(estilo.corTexto);
    const QRect area = opcao.rect.adjusted(MargemH, MargemV, -MargemH, -MargemV);
    switch (indice.column()) {
    case cxNumero:
        fonte.setBold(true);
        // A verse only a translation has: its number does not stand for a verse of the text.
        fonte.setItalic(l.codigo == 0);
        p->setFont(fonte);
        p->drawText(area, Qt::AlignRight | Qt::AlignTop, QString::number(l.versiculo));
        break;
    case cxTexto:
        p->setFont(fonte);
        p->drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, l.texto);
        break;
    case cxTraducao1:
    case cxTraducao2:
    case cxTraducao3:
        p->setFont(fonte);
        p->drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                    modelo->textoTraducao(indice.row(), indice.column() - cxTraducao1));
        break;
    case cxAnotacao:
        // The mark scales with the line height of the current style's font.
        if (l.nroAnotacoes > 0) DesenhaMarcaAnotacao(p, opcao.rect, QFontMetrics(fonte).height());
        break;
    default:
        break;
    }

    // The focused row gets a thin frame across its cells.
    if (m_grid->hasFocus() && m_grid->currentIndex().row() == indice.row()) {
        QPen caneta(m_grid->corTexto(), 1, Qt::DotLine);
        p->setPen(caneta);
        const QRect r = opcao.rect.adjusted(0, 0, -1, -1);
        p->drawLine(r.topLeft(), r.topRight());
        p->drawLine(r.bottomLeft(), r.bottomRight());
        if (indice.column() == cxNumero) p->drawLine(r.topLeft(), r.bottomLeft());
        if (indice.column() == cxAnotacao) p->drawLine(r.topRight(), r.bottomRight());
    }
    p->restore();
}

QSize DelegateCapitulo::sizeHint(const QStyleOptionViewItem&, const QModelIndex& indice) const
{
    // Non-text cells ask for one line plus vertical margins; text and translation cells ask for
    // the full height of their wrapped text at the column's current width.
    const QFontMetrics fm(m_grid->fonte());
    const int simples = fm.height() + 2 * MargemV;
    const int coluna = indice.column();
    const bool traducao = coluna >= cxTraducao1 && coluna < NumeroColunasCapitulo;
    if ((coluna != cxTexto && !traducao) || indice.row() >= m_grid->modelo()->rowCount())
        return QSize(LarguraMarca, simples);
    const QString texto = traducao ? m_grid->modelo()->textoTraducao(indice.row(), coluna - cxTraducao1)
                                   : m_grid->modelo()->linha(indice.row()).texto;
    const int largura = qMax(40, m_grid->columnWidth(coluna) - 2 * MargemH);
    if (texto.isEmpty()) return QSize(largura, simples);
    // The height of 1 << 20 only lets the measurement wrap freely. E.g. a 16-pixel font gives a
    // single line of 22; text wrapping to three lines gives 48 + 6 = 54.
    const QRect r = fm.boundingRect(QRect(0, 0, largura, 1 << 20),
                                    Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, texto);
    return QSize(largura, qMax(simples, r.height() + 2 * MargemV));
}

// ---------------------------------------------------------------------------------------
// Grid

GridBiblia::GridBiblia(QWidget* parent) : QTreeView(parent), m_modelo(new ModeloCapitulo(this))
{
    setObjectName(QStringLiteral("gridBiblia"));
    setModel(m_modelo);
    setItemDelegate(new DelegateCapitulo(this));
    setRootIsDecorated(false);
    setItemsExpandable(false);
    // Rows need differing heights, so the per-cell sizeHint decides each row's height.
    setUniformRowHeights(false);
    setWordWrap(true);
    setHeaderHidden(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true);
    // Dragging only exports verses as a copy; the grid never accepts drops.
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::CopyAction);
    // Pixel scrolling keeps tall wrapped rows from jumping a whole row per step.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // No horizontal scrolling: the text column stretches, so text always wraps to the viewport
    // width.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setContextMenuPolicy(Qt::CustomContextMenu);

    QHeaderView* h = header();
    h->setStretchLastSection(false);
    h->setMinimumSectionSize(8);
    h->setSectionResizeMode(QHeaderView::Fixed);
    h->setSectionResizeMode(cxTexto, QHeaderView::Stretch);
    h->setSectionHidden(cxCor, true);
    h->setSectionHidden(cxCodVersiculo, true);
    h->resizeSection(cxAnotacao, LarguraMarca);
    // Translations stand between the text and the annotation mark.
    for (int t = cxTraducao1; t < NumeroColunasCapitulo; ++t) {
        // Each translation is moved to the annotation column's visual slot, pushing the mark
        // right. Processing them in order keeps translation 1 before 2 before 3.
        h->moveSection(h->visualIndex(t), h->visualIndex(cxAnotacao));
        h->setSectionHidden(t, true);
    }
    h->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Wrapped rows change height with the text columns' width.
    connect(h, &QHeaderView::sectionResized, this, [this](int secao, int, int) {
        // Only these columns wrap, so only their width changes alter row heights.
        if (secao == cxTexto || secao >= cxTraducao1) scheduleDelayedItemsLayout();
    });
    // Any user scroll stops the view from pulling the focused row back into sight. focaLinha or a
    // new current row turns following back on.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] { m_seguirFocada = false; });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) {
                // Emits only while the grid has focus, so current-row changes made while it is
                // unfocused stay silent.
                if (atual.isValid() && hasFocus())
                    emit versiculoFocado(m_modelo->linha(atual.row()).versiculo);
            });

    // A new user's look until the settings are applied.
    AplicaFonte(m_estiloTexto, 16777215, FontePadrao());
    AplicaFonte(m_estiloSelecao, 16764057, FontePadrao());
    relayout();
}

void GridBiblia::relayout()
{
    QFont negrito = m_estiloTexto.fonte;
    negrito.setBold(true);
    // The number column fits three bold digits plus margins, sized from the text font.
    header()->resizeSection(cxNumero,
                            QFontMetrics(negrito).horizontalAdvance(QStringLiteral("000")) + 2 * MargemH + 2);
    QPalette p = palette();
    // Matching the palette keeps areas outside the painted cells in the style colours.
    p.setColor(QPalette::Base, m_estiloTexto.corFundo);
    p.setColor(QPalette::Highlight, m_estiloSelecao.corFundo);
    setPalette(p);
    scheduleDelayedItemsLayout();
    viewport()->update();
}

void GridBiblia::defineEstilos(const EstiloGrade& texto, const EstiloGrade& selecao)
{
    m_estiloTexto = texto;
    m_estiloSelecao = selecao;
    relayout();
}

void GridBiblia::defineCorFundo(const QColor& cor)
{
    m_estiloTexto.corFundo = cor;
    relayout();
}

void GridBiblia::defineCorSelecao(const QColor& cor)
{
    m_estiloSelecao.corFundo = cor;
    relayout();
}

void GridBiblia::aplicaConfiguracao()
{
    // An incomplete spec is shown with the defaults for its missing parts.
    AplicaFonte(m_estiloTexto, Config().inteiro(Configuracao::CorFundoBiblia),
                Config().fonte(Configuracao::FonteBiblia));
    AplicaFonte(m_estiloSelecao, Config().inteiro(Configuracao::CorSelecaoVersiculo),
                Config().fonte(Configuracao::FonteBiblia));
    relayout();
}

void GridBiblia::mudaTamanhoFonte(int delta)
{
    for (EstiloGrade* estilo : {&m_estiloTexto, &m_estiloSelecao})
        estilo->fonte.setPointSize(qMax(1, estilo->fonte.pointSize() + delta));
    relayout();
}

void GridBiblia::defineCapitulo(QList<LinhaCapitulo> linhas, const QString& prefixo, QStringList traducoes,
                                QList<QStringList> textos)
{
    m_prefixo = prefixo;
    const qsizetype antes = m_modelo->traducoes().size();
    m_modelo->defineLinhas(std::move(linhas), std::move(traducoes), std::move(textos));
    // Column visibility and resize modes are touched only when the number of translations changes.
    if (m_modelo->traducoes().size() != antes) mostraColunasTraducoes();
}

void GridBiblia::mostraColunasTraducoes()
{
    QHeaderView* h = header();
    const qsizetype n = m_modelo->traducoes().size();
    // The text and each translation share the width equally.
    for (int t = 0; t < NumeroColunasCapitulo - cxTraducao1; ++t) {
        const bool visivel = t < n;
        h->setSectionHidden(cxTraducao1 + t, !visivel);
        h->setSectionResizeMode(cxTraducao1 + t, visivel ? QHeaderView::Stretch : QHeaderView::Fixed);
    }
    // The header exists only to title translations, so it is hidden when there are none.
    setHeaderHidden(n == 0);
    scheduleDelayedItemsLayout();
}

QList<int> GridBiblia::linhasComVersiculo(const QList<int>& linhas) const
{
    QList<int> r;
    // Drops translation-only rows (code 0).
    for (int linha : linhas)
        if (m_modelo->linha(linha).codigo != 0) r << linha;
    return r;
}

int GridBiblia::linhaFocada() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() : -1;
}

QList<int> GridBiblia::linhasSelecionadas() const
{
    QList<int> r;
    // One index per selected row, taken from the number column.
    const QModelIndexList indices = selectionModel()->selectedRows(cxNumero);
    r.reserve(indices.size());
    for (const QModelIndex& i : indices)
        r << i.row();
    return r;
}

void GridBiblia::focaLinha(int linha)
{
    if (linha < 0 || linha >= m_modelo->rowCount()) return;
    const QModelIndex i = m_modelo->index(linha, cxNumero);
    // Replaces the selection with the whole target row and makes it current before scrolling.
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_seguirFocada = true;
    scrollTo(i, QAbstractItemView::EnsureVisible);
}

void GridBiblia::mostraFocada()
{
    const QModelIndex i = currentIndex();
    // Does nothing after the user has scrolled away, until a row is focused again.
    if (m_seguirFocada && i.isValid()) scrollTo(i, QAbstractItemView::EnsureVisible);
}

void GridBiblia::doItemsLayout()
{
    QTreeView::doItemsLayout();
    // Row heights are recomputed during layout, so the followed row is scrolled back into view
    // afterwards.
    mostraFocada();
}

void GridBiblia::resizeEvent(QResizeEvent* e)
{
    QTreeView::resizeEvent(e);
    // A resize rewraps text and moves rows, so the focused row is kept visible the same way.
    mostraFocada();
}

void GridBiblia::currentChanged(const QModelIndex& atual, const QModelIndex& anterior)
{
    QTreeView::currentChanged(atual, anterior);
    // Any new current row, including one reached by keyboard, resumes following.
    if (atual.isValid()) m_seguirFocada = true;
}

bool GridBiblia::focaVersiculo(int versiculo)
{
    const int linha = m_modelo->linhaDoVersiculo(versiculo);
    if (linha < 0) return false;
    focaLinha(linha);
    return true;
}

QString GridBiblia::textoCopia() const
{
    if (linhaFocada() < 0) return QString();
    QList<VersiculoCopia> selecionados;
    // The main text takes only selected rows with a verse code. The options for mode, quotes and
    // numbers come from the settings.
    for (int linha : linhasComVersiculo(linhasSelecionadas())) {
        const LinhaCapitulo& l = m_modelo->linha(linha);
        selecionados.append({l.versiculo, l.texto});
    }
    if (selecionados.isEmpty()) return QString();
    const OpcoesCopia opcoes{Config().inteiro(Configuracao::ModoCopia),
                             Config().logico(Configuracao::UsaAspas), Config().logico(Configuracao::UsaNro)};
    // With copying of translations off, or no translations loaded, only the main text is copied.
    if (!Config().logico(Configuracao::CopiaTraducoes) || m_modelo->traducoes().isEmpty())
        return CopiaTexto(selecionados, m_prefixo, opcoes);
    QList<TraducaoCopia> traducoes;
    for (int t = 0; t < m_modelo->traducoes().size(); ++t) {
        TraducaoCopia c{m_modelo->traducoes().at(t), {}};
        // Translations use every selected row, including translation-only ones, and skip rows with
        // empty text. With rows 3 (code 0) and 4 selected, the main text has row 4 only, while a
        // translation with text in both lists both verses.
        for (int linha : linhasSelecionadas()) {
            const QString texto = m_modelo->textoTraducao(linha, t);
            if (!texto.isEmpty()) c.versiculos.append({m_modelo->linha(linha).versiculo, texto});
        }
        traducoes << std::move(c);
    }
    return CopiaTextoComTraducoes(selecionados, m_prefixo, opcoes, traducoes);
}

void GridBiblia::copiaTexto()
{
    const QString texto = textoCopia();
    // Nothing copyable leaves the clipboard as it was.
    if (texto.isEmpty()) return;
    QApplication::clipboard()->setText(texto);
}

static void MostraErro(const Resultado<>& r)
{
    Mensagem(r.erro(), QStringLiteral("Erro"), mbErro);
}

bool GridBiblia::destacaSelecionados()
{
    const int focada = linhaFocada();
    if (focada < 0) return false;
    const qint64 atual = m_modelo->linha(focada).cor;
    // The dialog starts from the focused row's highlight, or the background colour when it has
    // none.
    const std::optional<QColor> escolhida =
        EscolheCor(this, atual > -1 ? CorParaQColor(int(atual)) : corFundo());
    if (!escolhida) return false;
    // The converted value is both stored and put in the model, so the grid shows exactly what was
    // saved.
    const int cor = CorDestaqueGravada(QColorParaCor(*escolhida));

    const QList<int> linhas = linhasComVersiculo(linhasSelecionadas());
    if (linhas.isEmpty()) return false;
    QList<qint64> codigos;
    for (int linha : linhas)
        codigos << m_modelo->linha(linha).codigo;
    // Storage is written first; the model changes only if that succeeds.
    const Resultado<> r = DestacaVersiculos(codigos, Estado().UsuarioAtual, cor);
    if (!r) {
        MostraErro(r);
        return false;
    }
    for (int linha : linhas)
        m_modelo->defineCor(linha, cor);
    return true;
}

bool GridBiblia::removeDestaqueSelecionados()
{
    if (linhaFocada() < 0) return false;
    const QList<int> linhas = linhasComVersiculo(linhasSelecionadas());
    if (linhas.isEmpty()) return false;
    QList<qint64> codigos;
    for (int linha : linhas)
        codigos << m_modelo->linha(linha).codigo;
    const Resultado<> r = RemoveDestaques(codigos, Estado().UsuarioAtual);
    if (!r) {
        MostraErro(r);
        return false;
    }
    for (int linha : linhas)
        m_modelo->defineCor(linha, -1);
    return true;
}

bool GridBiblia::gravaAnotacao(int linha, const QString& texto)
{
    // Rows outside the model or without a verse code cannot hold annotations.
    if (linha < 0 || linha >= m_modelo->rowCount() || m_modelo->linha(linha).codigo == 0) return false;
    const Resultado<> r = GravaAnotacao(m_modelo->linha(linha).codigo, Estado().UsuarioAtual, texto);
    if (!r) {
        MostraErro(r);
        return false;
    }
    // An empty text removes the mark; anotacoesMudaram is emitted only after a successful save.
    m_modelo->defineAnotacao(linha, !texto.isEmpty());
    emit anotacoesMudaram();
    return true;
}

bool GridBiblia::editaAnotacao(const QString& referencia)
{
    const int linha = linhaFocada();
    if (linha < 0 || m_modelo->linha(linha).codigo == 0) return false;
    // Loads the stored annotation so the dialog opens with its current text.
    const Resultado<AnotacaoVersiculo> a = PegaAnotacao(m_modelo->linha(linha).codigo, Estado().UsuarioAtual);
    if (!a) {
        MostraErro(a);
        return false;
    }
    TfrmAnotacoes janela(referencia, a->texto, this);
    // Only OK saves; cancelling returns false with storage untouched.
    if (ExecutaDialogo(&janela) != QDialog::Accepted) return false;
    return gravaAnotacao(linha, janela.texto());
}

bool GridBiblia::escolheCorSelecao()
{
    const std::optional<QColor> c = EscolheCor(this, corSelecao());
    if (!c) return false;
    // The grid takes the new colour before saving, so it keeps it even when the save fails and
    // false is returned.
    defineCorSelecao(*c);
    const Resultado<> r = GravaCorSelecaoVersiculo(QColorParaCor(*c));
    if (!r) MostraErro(r);
    return r.ok();
}

bool GridBiblia::escolheCorFundo()
{
    const std::optional<QColor> c = EscolheCor(this, corFundo());
    if (!c) return false;
    defineCorFundo(*c);
    const Resultado<> r = GravaCorFundoBiblia(QColorParaCor(*c));
    if (!r) MostraErro(r);
    return r.ok();
}

bool GridBiblia::escolheFonte()
{
    const std::optional<QStringList> espec = EscolheFonte(this, Config().fonte(Configuracao::FonteBiblia),
                                                          Config().inteiro(Configuracao::CorFundoBiblia));
    if (!espec) return false;
    // The new font is applied even if saving fails; the result only decides the error message and
    // return value.
    const Resultado<> r = GravaFonteBiblia(*espec);
    // Both styles take the new font over the colours this grid shows now.
    AplicaFonte(m_estiloTexto, QColorParaCor(corFundo()), *espec);
    AplicaFonte(m_estiloSelecao, QColorParaCor(corSelecao()), *espec);
    relayout();
    if (!r) MostraErro(r);
    return r.ok();
}

void GridBiblia::keyPressEvent(QKeyEvent* e)
{
    // Keypad presses are accepted so the numeric keypad's arrow, Home and End keys work too.
    if (e->modifiers() == Qt::NoModifier || e->modifiers() == Qt::KeypadModifier) {
        switch (e->key()) {
        case Qt::Key_Left:
            // Left and Right move between chapters instead of between columns.
            emit capituloAnteriorPedido();
            return;
        case Qt::Key_Right:
            emit proximoCapituloPedido();
            return;
        case Qt::Key_Home:
            focaLinha(0);
            return;
        case Qt::Key_End:
            // With an empty model this passes -1, which focaLinha ignores.
            focaLinha(m_modelo->rowCount() - 1);
            return;
        case Qt::Key_F5:
            emit telaCheiaPedida();
            return;
        default:
            break;
        }
    }
    // Every other key, or any key with modifiers, gets the standard view behaviour.
    QTreeView::keyPressEvent(e);
}

QMimeData* GridBiblia::criaDadosArraste() const
{
    const QString texto = textoCopia();
    // Returning null when nothing is copyable lets startDrag abort before creating a drag.
    if (texto.isEmpty()) return nullptr;
    auto* dados = new QMimeData;
    dados->setText(texto);
    return dados;
}

void GridBiblia::startDrag(Qt::DropActions)
{
    QMimeData* dados = criaDadosArraste();
    if (!dados) return;
    auto* arraste = new QDrag(this);
    // The drag takes over the mime data.
    arraste->setMimeData(dados);
    arraste->exec(Qt::CopyAction);
}
