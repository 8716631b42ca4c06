/*
 * Holds the found verses in a flat table model and paints the text column with coloured word
 * spans. define swaps the rows and the highlight settings inside one model reset, and trechos
 * works out the spans for a row on demand from that row's trimmed text. The delegate's paint and
 * sizeHint both wrap the text through Dispoe with the same margin, so a row's height fits the text
 * that gets drawn. sizeHint reads the column width from the view passed to the constructor.
 */
#include "pesquisa/ui/resultadospesquisa.h"

#include <QApplication>
#include <QPainter>
#include <QTextLayout>
#include <QTreeView>

void ModeloResultadosPesquisa::define(QList<VersiculoEncontrado> linhas, const DestaqueRelatorio& destaque)
{
    // The reset bracket makes attached views throw away cached rows and query the model again.
    beginResetModel();
    m_linhas = std::move(linhas);
    m_destaque = destaque;
    endResetModel();
}

void ModeloResultadosPesquisa::limpa()
{
    define({}, {});
}

QList<TrechoDestacado> ModeloResultadosPesquisa::trechos(int linha) const
{
    // Spans are computed on the trimmed text, so their offsets match the string data returns for
    // ColTexto.
    if (!m_destaque.destacar || linha < 0 || linha >= m_linhas.size()) return {};
    return TrechosDestacados(m_linhas.at(linha).texto.trimmed(), m_destaque.palavras,
                             m_destaque.qualquerParte, m_destaque.ignorarAcentos);
}

int ModeloResultadosPesquisa::rowCount(const QModelIndex& pai) const
{
    // The table is flat: only the invisible root has children.
    return pai.isValid() ? 0 : int(m_linhas.size());
}

int ModeloResultadosPesquisa::columnCount(const QModelIndex& pai) const
{
    return pai.isValid() ? 0 : QtdColunas;
}

QVariant ModeloResultadosPesquisa::data(const QModelIndex& indice, int papel) const
{
    if (!indice.isValid() || indice.row() >= m_linhas.size()) return {};
    if (papel != Qt::DisplayRole && papel != Qt::EditRole) {
        // Top alignment keeps single-line cells level with the first line of wrapped text rows.
        if (papel == Qt::TextAlignmentRole) return int(Qt::AlignLeft | Qt::AlignTop);
        return {};
    }
    const VersiculoEncontrado& v = m_linhas.at(indice.row());
    switch (indice.column()) {
    case ColLivro:
        return v.livro;
    case ColCapitulo:
        return v.capitulo;
    case ColVersiculo:
        return v.versiculo;
    case ColReferencia:
        return v.referencia();
    case ColTexto:
        return v.texto.trimmed();
    case ColNome:
        return v.nome;
    }
    return {};
}

QVariant ModeloResultadosPesquisa::headerData(int secao, Qt::Orientation o, int papel) const
{
    // Vertical headers and roles other than display get an empty variant.
    if (o != Qt::Horizontal || papel != Qt::DisplayRole) return {};
    switch (secao) {
    case ColLivro:
        return QStringLiteral("Livro");
    case ColCapitulo:
        return QStringLiteral("Capítulo");
    case ColVersiculo:
        return QStringLiteral("Versículo");
    case ColReferencia:
        return QStringLiteral("Referência");
    case ColTexto:
        return QStringLiteral("Texto");
    case ColNome:
        return QStringLiteral("Nome");
    }
    return {};
}

// ---------------------------------------------------------------------------------------

namespace {

// Horizontal padding on each side of the text column, shared by paint and sizeHint.
constexpr int kMargem = 3;

// Lays the text out at the width; returns its height.
qreal Dispoe(QTextLayout& layout, int largura)
{
    QTextOption opcao;
    opcao.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(opcao);
    layout.beginLayout();
    qreal y = 0;
    // Each createLine takes the next run of text that fits the width; the loop ends once the text
    // is used up.
    for (QTextLine linha = layout.createLine(); linha.isValid(); linha = layout.createLine()) {
        // qMax keeps the width at least 1: a 4-pixel column gives 4 - 2*3 = -2, which is laid out
        // at 1.
        linha.setLineWidth(qMax(1, largura));
        linha.setPosition(QPointF(0, y));
        y += linha.height();
    }
    layout.endLayout();
    return y;
}

} // namespace

DelegateResultadosPesquisa::DelegateResultadosPesquisa(QTreeView* visao)
    : QStyledItemDelegate(visao), m_visao(visao)
{
}

void DelegateResultadosPesquisa::paint(QPainter* p, const QStyleOptionViewItem& opcao,
                                       const QModelIndex& indice) const
{
    if (indice.column() != ModeloResultadosPesquisa::ColTexto) {
        QStyledItemDelegate::paint(p, opcao, indice);
        return;
    }
    // The style draws the background and selection with the text cleared, so the text is then
    // drawn once, with its formats.
    QStyleOptionViewItem o = opcao;
    initStyleOption(&o, indice);
    const QString texto = o.text;
    o.text.clear();
    const QWidget* w = o.widget;
    (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &o, p, w);

    const bool selecionada = o.state & QStyle::State_Selected;
    QTextLayout layout(texto, o.font);
    QList<QTextLayout::FormatRange> formatos;
    // Spans are added only when the model is ModeloResultadosPesquisa; any other model gets plain
    // text.
    if (const auto* modelo = qobject_cast<const ModeloResultadosPesquisa*>(indice.model())) {
        QTextCharFormat destaque;
        destaque.setForeground(QColor(255, 0, 0));
        if (selecionada) {
            // Red on the blue selection bar can hardly be read: the words get a light box.
            destaque.setForeground(QColor(176, 0, 0));
            destaque.setBackground(QColor(255, 255, 255));
        }
        for (const TrechoDestacado& t : modelo->trechos(indice.row()))
            formatos.append({t.inicio, t.tamanho, destaque});
    }
    layout.setFormats(formatos);
    Dispoe(layout, o.rect.width() - 2 * kMargem);
    p->save();
    // The pen gives the colour of the parts without spans; the span formats override it.
    p->setPen(o.palette.color(selecionada ? QPalette::HighlightedText : QPalette::Text));
    layout.draw(p, o.rect.topLeft() + QPointF(kMargem, 1));
    p->restore();
}

QSize DelegateResultadosPesquisa::sizeHint(const QStyleOptionViewItem& opcao, const QModelIndex& indice) const
{
    if (indice.column() != ModeloResultadosPesquisa::ColTexto)
        return QStyledItemDelegate::sizeHint(opcao, indice);
    const int largura = m_visao->columnWidth(indice.column());
    QTextLayout layout(indice.data().toString(), opcao.font);
    const qreal altura = Dispoe(layout, largura - 2 * kMargem);
    // The 3 extra pixels cover the 1-pixel top offset used in paint, plus some room below.
    return QSize(largura, int(std::ceil(altura)) + 3);
}
