/*
 * Draws laid-out report pages. PintaPagina turns each item's millimetre rectangle into device
 * pixels using the vertical logical DPI of the painter's device. It then draws text, shapes, lines
 * and pictures in list order, so later items cover earlier ones. ImagemPagina builds a white image
 * of the paper size at the given resolution and paints one page on it.
 */
#include "relatorios/pintura.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Unknown or empty names give a solid fill.
Qt::BrushStyle Pincel(const QString& s)
{
    if (s == QLatin1String("bsClear")) return Qt::NoBrush;
    if (s == QLatin1String("bsHorizontal")) return Qt::HorPattern;
    if (s == QLatin1String("bsVertical")) return Qt::VerPattern;
    if (s == QLatin1String("bsFDiagonal")) return Qt::FDiagPattern;
    if (s == QLatin1String("bsBDiagonal")) return Qt::BDiagPattern;
    if (s == QLatin1String("bsCross")) return Qt::CrossPattern;
    if (s == QLatin1String("bsDiagCross")) return Qt::DiagCrossPattern;
    return Qt::SolidPattern;
}

// The largest square centred in r: a 40×20 box at (0,0) gives a 20×20 square at x 10, y 0.
QRectF Quadrado(const QRectF& r)
{
    const double lado = qMin(r.width(), r.height());
    return QRectF(r.center().x() - lado / 2, r.center().y() - lado / 2, lado, lado);
}

} // namespace

void PintaPagina(QPainter& p, const DocumentoRelatorio& doc, int indice)
{
    // An index outside the pages draws nothing.
    if (indice < 0 || indice >= doc.paginas.size()) return;
    // At 96 dpi this is 96 / 25.4 ≈ 3.78 pixels per mm; the same factor is used for both axes.
    const double escala = p.device()->logicalDpiY() / 25.4; // device pixels per mm
    auto px = [escala](const QRectF& r) {
        return QRectF(r.x() * escala, r.y() * escala, r.width() * escala, r.height() * escala);
    };
    // Page variables need the page count, which is known only once every page is laid out, so
    // their text is resolved here.
    const int total = doc.paginas.size();
    // The caller's pen, brush, font and render hints are restored at the end.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    for (const ItemImpresso& it : doc.paginas.at(indice).itens) {
        const QRectF r = px(it.retangulo);
        switch (it.tipo) {
        case ItemImpresso::Tipo::Texto: {
            QFont f(it.fonte.familia);
            f.setPointSizeF(it.fonte.pontos);
            f.setBold(it.fonte.negrito);
            f.setItalic(it.fonte.italico);
            // Binding the font to the device makes its point size map to this device's resolution.
            p.setFont(QFont(f, p.device()));
            p.setPen(it.cor);
            // Text may run below its box (a label a little short for its font).
            p.drawText(r.adjusted(0, 0, 0, r.height()), int(it.alinhamento) | Qt::TextSingleLine,
                       TextoItem(it, indice + 1, total));
            break;
        }
        case ItemImpresso::Tipo::Forma: {
            // Thickness is in mm; zero or less means no outline at all.
            QPen caneta(it.corBorda, qMax(0.0, it.espessura * escala));
            p.setPen(it.espessura > 0 ? caneta : QPen(Qt::NoPen));
            p.setBrush(QBrush(it.corPreenchimento, Pincel(it.preenchimento)));
            // Rounded corners use a quarter of the shorter side as their radius.
            const double raio = qMin(r.width(), r.height()) / 4;
            // An unknown or missing shape name draws a plain rectangle.
            if (it.forma == QLatin1String("stEllipse"))
                p.drawEllipse(r);
            else if (it.forma == QLatin1String("stCircle"))
                p.drawEllipse(Quadrado(r));
            else if (it.forma == QLatin1String("stSquare"))
                p.drawRect(Quadrado(r));
            else if (it.forma == QLatin1String("stRoundRect"))
                p.drawRoundedRect(r, raio, raio);
            else if (it.forma == QLatin1String("stRoundSquare"))
                p.drawRoundedRect(Quadrado(r), raio, raio);
            else
                p.drawRect(r);
            p.setBrush(Qt::NoBrush);
            break;
        }
        case ItemImpresso::Tipo::Linha: {
            // The pen is at least one pixel wide, so a very thin line still shows; an unknown
            // position draws the top edge.
            p.setPen(QPen(it.corBorda, qMax(1.0, it.espessura * escala)));
            if (it.forma == QLatin1String("lpBottom"))
                p.drawLine(r.bottomLeft(), r.bottomRight());
            else if (it.forma == QLatin1String("lpLeft"))
                p.drawLine(r.topLeft(), r.bottomLeft());
            else if (it.forma == QLatin1String("lpRight"))
                p.drawLine(r.topRight(), r.bottomRight());
            else
                p.drawLine(r.topLeft(), r.topRight());
            break;
        }
        case ItemImpresso::Tipo::Imagem:
            // The picture is stretched to its rectangle; keeping its proportions is handled when
            // the rectangle is laid out.
            p.drawImage(r, it.imagem);
            break;
        }
    }
    p.restore();
}

QImage ImagemPagina(const DocumentoRelatorio& doc, int indice, double dpi)
{
    const double escala = dpi / 25.4;
    // Example: A4, 210×297 mm at 96 dpi, gives 794×1123 pixels; each side is at least one pixel.
    QImage img(qMax(1, qRound(doc.tamanhoMm.width() * escala)),
               qMax(1, qRound(doc.tamanhoMm.height() * escala)), QImage::Format_RGB32);
    // Storing the resolution in the image makes PintaPagina read the same dpi back from the
    // device: 96 dpi is 3780 dots per metre.
    img.setDotsPerMeterX(qRound(dpi / 0.0254));
    img.setDotsPerMeterY(qRound(dpi / 0.0254));
    // Format_RGB32 has no transparency, so the page starts fully white.
    img.fill(Qt::white);
    QPainter p(&img);
    PintaPagina(p, doc, indice);
    return img;
}
