#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariantList>

// A laid-out report: pages of positioned items in millimetres. Every device paints or
// writes from this one layout, so the preview, the printer and the files agree.

struct FonteItem
{
    QString familia = QStringLiteral("DejaVu Sans");
    double pontos = 10;
    bool negrito = false;
    bool italico = false;
    bool operator==(const FonteItem&) const = default;
};

struct ItemImpresso
{
    enum class Tipo
    {
        Texto,
        Forma,
        Linha,
        Imagem
    };
    enum class Variavel
    {
        Nenhuma,
        PaginaDeTotal, // "Página N de M"
        Pagina,
        TotalPaginas
    };
    Tipo tipo = Tipo::Texto;
    QRectF retangulo; // mm from the page's top left corner
    QString nome;     // the template element it came from
    QString texto;
    FonteItem fonte;
    QColor cor = Qt::black;
    Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignTop;
    Variavel variavel = Variavel::Nenhuma;
    // Shapes and lines.
    QString forma = QStringLiteral("stRectangle");
    QString preenchimento = QStringLiteral("bsSolid");
    QColor corPreenchimento = Qt::white;
    QColor corBorda = Qt::black;
    double espessura = 0.2; // mm
    QImage imagem;
};

struct PaginaRelatorio
{
    QList<ItemImpresso> itens;
};

struct DocumentoRelatorio
{
    QString titulo;
    QSizeF tamanhoMm{210, 297};
    QList<PaginaRelatorio> paginas;
    // One row per detail row with the values its elements showed, for the spreadsheet.
    QStringList colunasDetalhe;
    QList<QVariantList> linhasDetalhe;
};

// The text an item shows on page `pagina` (1-based) of `total`.
QString TextoItem(const ItemImpresso& item, int pagina, int total);
