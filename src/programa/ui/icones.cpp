/*
 * Draws the program's icons at run time with QPainter. For each name it picks a tile colour and a
 * white symbol laid out on a 32-unit grid. IconePrograma asks DesenhaIcone for seven pixel sizes.
 * DesenhaIcone scales the painter to the requested size, paints the gradient tile, and passes the
 * same painter and the tile colour to DesenhaSimbolo. Results are cached per name for the rest of
 * the process. FiguraFundo and FiguraBottom separately paint the main window's tiled wallpaper and
 * its bottom-bar pieces.
 */
#include "programa/ui/icones.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

// Tile colours by subject (top of the gradient; the bottom is darker).
QColor CorDoIcone(const QString& nome)
{
    // Built once, on the first call, as a function-local static. Several names share one colour,
    // so related commands get matching tiles.
    static const QHash<QString, QColor> cores{
        {QStringLiteral("biblia"), QColor(0x8b, 0x3a, 0x2e)},
        {QStringLiteral("logo"), QColor(0x8b, 0x3a, 0x2e)},
        {QStringLiteral("estudos"), QColor(0x2f, 0x7d, 0x4f)},
        {QStringLiteral("oracoes"), QColor(0xc0, 0x39, 0x5a)},
        {QStringLiteral("compromissos"), QColor(0x2b, 0x6c, 0xb0)},
        {QStringLiteral("calendario"), QColor(0x2b, 0x6c, 0xb0)},
        {QStringLiteral("planejamento"), QColor(0x6a, 0x4c, 0x9c)},
        {QStringLiteral("favoritos"), QColor(0xd9, 0x8c, 0x10)},
        {QStringLiteral("plano"), QColor(0x1f, 0x8a, 0x8a)},
        {QStringLiteral("dicionario"), QColor(0x7a, 0x55, 0x30)},
        {QStringLiteral("biblioteca"), QColor(0x5d, 0x6d, 0x2e)},
        {QStringLiteral("usuarios"), QColor(0x3b, 0x5b, 0x8c)},
        {QStringLiteral("usuario"), QColor(0x3b, 0x5b, 0x8c)},
        {QStringLiteral("trocausuario"), QColor(0x3b, 0x5b, 0x8c)},
        {QStringLiteral("pesquisa"), QColor(0x1d, 0x6f, 0xa5)},
        {QStringLiteral("conhecimento"), QColor(0xc7, 0x9a, 0x12)},
        {QStringLiteral("referencias"), QColor(0x9c, 0x4a, 0x2a)},
        {QStringLiteral("imagens"), QColor(0x2a, 0x8c, 0x6a)},
        {QStringLiteral("datashow"), QColor(0x44, 0x4f, 0x5a)},
        {QStringLiteral("conversor"), QColor(0x7b, 0x3f, 0x8c)},
        {QStringLiteral("informacoes"), QColor(0x1f, 0x6f, 0xb5)},
        {QStringLiteral("importarbiblia"), QColor(0x8b, 0x3a, 0x2e)},
        {QStringLiteral("traducoes"), QColor(0x2e, 0x6b, 0x8b)},
        {QStringLiteral("mapas"), QColor(0x3d, 0x8b, 0x3d)},
        {QStringLiteral("configuracoes"), QColor(0x5a, 0x64, 0x70)},
        {QStringLiteral("impressora"), QColor(0x4a, 0x55, 0x60)},
        {QStringLiteral("abrir"), QColor(0xc9, 0x87, 0x1a)},
        {QStringLiteral("trecho"), QColor(0x4a, 0x55, 0x60)},
        {QStringLiteral("limpar"), QColor(0xb8, 0x3b, 0x2e)},
        {QStringLiteral("ajuda"), QColor(0x1f, 0x6f, 0xb5)},
        {QStringLiteral("suporte"), QColor(0x2b, 0x7a, 0xa8)},
        {QStringLiteral("sobre"), QColor(0x8b, 0x3a, 0x2e)},
        {QStringLiteral("novidades"), QColor(0xd0, 0x5a, 0x1c)},
        {QStringLiteral("backup"), QColor(0x3f, 0x6e, 0x4a)},
        {QStringLiteral("sair"), QColor(0xa8, 0x32, 0x2a)},
        {QStringLiteral("senha"), QColor(0xb0, 0x8a, 0x16)},
        {QStringLiteral("internet"), QColor(0x1f, 0x7a, 0xb5)},
        {QStringLiteral("download"), QColor(0x2f, 0x8a, 0x3f)},
        {QStringLiteral("relatorio"), QColor(0x2d, 0x6a, 0x9a)},
    };
    // Any name missing from the table gets this neutral grey, including an empty name;
    // DesenhaSimbolo's fallback letter then sits on it.
    return cores.value(nome, QColor(0x55, 0x66, 0x77));
}

// Two page shapes with a spine gap between x 15.2 and 16.8. The y argument shifts the whole book
// down, so LivroAberto(1) puts the outer page corners at y 10 instead of 9.
QPainterPath LivroAberto(qreal y = 0)
{
    QPainterPath p;
    p.moveTo(5, 9 + y);
    // The control point at y 7.5 lies above both ends, so the page's top edge bows upward.
    p.quadTo(10, 7.5 + y, 15.2, 10 + y);
    p.lineTo(15.2, 25 + y);
    p.quadTo(10, 22.5 + y, 5, 24 + y);
    // Closing here turns each page into its own filled subpath; the next moveTo starts the second
    // page without a joining line.
    p.closeSubpath();
    p.moveTo(16.8, 10 + y);
    p.quadTo(22, 7.5 + y, 27, 9 + y);
    p.lineTo(27, 24 + y);
    p.quadTo(22, 22.5 + y, 16.8, 25 + y);
    p.closeSubpath();
    return p;
}

// Head circle of radius 3.6 centred 5 units above (cx, cy), with shoulders from cx-7 to cx+7 along
// cy+8. Every offset is multiplied by escala, so 1.15 gives a head radius of 4.14 and shoulders
// 16.1 wide.
QPainterPath Pessoa(qreal cx, qreal cy, qreal escala)
{
    QPainterPath p;
    p.addEllipse(QPointF(cx, cy - 5 * escala), 3.6 * escala, 3.6 * escala);
    p.moveTo(cx - 7 * escala, cy + 8 * escala);
    // Both control points sit at cy+0.5, which rounds the shoulders; closeSubpath then adds the
    // flat bottom edge.
    p.cubicTo(cx - 7 * escala, cy + 0.5 * escala, cx + 7 * escala, cy + 0.5 * escala, cx + 7 * escala,
              cy + 8 * escala);
    p.closeSubpath();
    return p;
}

// Ten points 36 degrees apart, starting at -90 degrees so the first tip points straight up. Even
// indexes use the outer radius r1 (tips) and odd ones the inner radius r2 (notches); for example i
// = 1 is a notch at -54 degrees.
QPainterPath Estrela(QPointF c, qreal r1, qreal r2)
{
    QPainterPath p;
    for (int i = 0; i < 10; ++i) {
        const qreal r = (i % 2) ? r2 : r1;
        const qreal a = qDegreesToRadians(-90.0 + 36.0 * i);
        const QPointF ponto(c.x() + r * qCos(a), c.y() + r * qSin(a));
        // Only the first point starts the path; every later point extends it, and closeSubpath
        // joins the last notch back to the top tip.
        if (i == 0)
            p.moveTo(ponto);
        else
            p.lineTo(ponto);
    }
    p.closeSubpath();
    return p;
}

// The size is rounded to whole pixels on the 32 grid and then scaled with the painter. Size 16 on
// a 64-pixel icon therefore shows as 32 pixels, keeping the same proportion at every size.
void Texto(QPainter& p, const QRectF& r, const QString& t, qreal tamanho, const QColor& cor)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    // Bold keeps the thin letters legible at the 16-pixel size.
    f.setBold(true);
    f.setPixelSize(qRound(tamanho));
    p.setFont(f);
    p.setPen(cor);
    p.drawText(r, Qt::AlignCenter, t);
}

// The white symbol of each picture, on a 32 x 32 grid.
void DesenhaSimbolo(QPainter& p, const QString& nome, const QColor& fundo)
{
    // Each branch starts from a white brush and no pen, so plain shapes are simply filled.
    // Branches change the pen and brush only as they need; the painter is dropped after this call,
    // so those changes go no further.
    const QColor branco(255, 255, 255);
    const QPen traco(branco, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // Thin lines in the tile colour, drawn over white shapes so they look cut out of them.
    const QPen tracoFundo(fundo, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setBrush(branco);
    p.setPen(Qt::NoPen);

    // A cross cut into the white book in the tile colour, plus a thin line near the bottom for the
    // page edges.
    if (nome == QLatin1String("biblia") || nome == QLatin1String("logo") || nome == QLatin1String("sobre")) {
        p.drawRoundedRect(QRectF(8.5, 5.5, 15, 21), 2, 2);
        p.setPen(QPen(fundo, 2.2));
        p.drawLine(QPointF(16, 9), QPointF(16, 20));
        p.drawLine(QPointF(12.5, 12.5), QPointF(19.5, 12.5));
        p.setPen(QPen(fundo, 1));
        p.drawLine(QPointF(10.5, 24), QPointF(23.5, 24));
    } else if (nome == QLatin1String("importarbiblia")) {
        // The Bible's book with an arrow coming into it.
        p.drawRoundedRect(QRectF(11.5, 5.5, 14, 21), 2, 2);
        p.setPen(QPen(fundo, 2.2));
        p.drawLine(QPointF(18.5, 9), QPointF(18.5, 18));
        p.drawLine(QPointF(15.5, 12), QPointF(21.5, 12));
        p.setPen(Qt::NoPen);
        // Shaft and head of an arrow pointing right, into the book.
        p.drawRect(QRectF(3, 19, 7, 3));
        p.drawPolygon(QPolygonF({QPointF(14, 20.5), QPointF(9, 16), QPointF(9, 25)}));
    } else if (nome == QLatin1String("traducoes")) {
        // Two books side by side.
        p.drawRoundedRect(QRectF(4.5, 7.5, 10.5, 18), 1.5, 1.5);
        p.drawRoundedRect(QRectF(17, 7.5, 10.5, 18), 1.5, 1.5);
        p.setPen(tracoFundo);
        // Three text lines in each book, at y 12, 16 and 20.
        for (int i = 0; i < 3; ++i) {
            p.drawLine(QPointF(7, 12 + 4 * i), QPointF(12.5, 12 + 4 * i));
            p.drawLine(QPointF(19.5, 12 + 4 * i), QPointF(25, 12 + 4 * i));
        }
    } else if (nome == QLatin1String("estudos")) {
        p.drawRoundedRect(QRectF(6, 5, 15, 21), 1.5, 1.5);
        p.setPen(tracoFundo);
        // Four lines of text on the page, at y 10 to 22.
        for (int i = 0; i < 4; ++i)
            p.drawLine(QPointF(9, 10 + 4 * i), QPointF(18, 10 + 4 * i));
        // The same segment is drawn first wide in the tile colour and then narrower in white, so
        // the pen has an outline that separates it from the page.
        p.setPen(QPen(fundo, 6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(14, 25), QPointF(25.5, 12.5));
        p.setPen(QPen(branco, 3.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(14, 25), QPointF(25.5, 12.5));
    } else if (nome == QLatin1String("oracoes")) {
        QPainterPath c;
        c.moveTo(16, 26);
        // Two mirrored cubics around x = 16 run from the bottom point to the top notch and back,
        // forming a heart.
        c.cubicTo(2, 17, 6, 4, 16, 11);
        c.cubicTo(26, 4, 30, 17, 16, 26);
        p.drawPath(c);
    } else if (nome == QLatin1String("compromissos") || nome == QLatin1String("calendario")) {
        p.drawRoundedRect(QRectF(6, 8, 20, 18), 2, 2);
        // A darker band over the top 5 units forms the calendar header.
        p.setBrush(fundo.darker(130));
        p.drawRect(QRectF(6, 8, 20, 5));
        p.setBrush(fundo);
        // Three rows of four day cells in the tile colour; the columns sit at x 8.5 + 4.2c, that
        // is 8.5, 12.7, 16.9 and 21.1.
        for (int l = 0; l < 3; ++l)
            for (int c = 0; c < 4; ++c)
                p.drawRect(QRectF(8.5 + 4.2 * c, 15 + 3.6 * l, 2.4, 2.2));
        // The two binding rings rise above the header.
        p.setPen(QPen(branco, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(11, 5.5), QPointF(11, 10));
        p.drawLine(QPointF(21, 5.5), QPointF(21, 10));
    } else if (nome == QLatin1String("planejamento")) {
        p.drawRect(QRectF(6, 6, 6, 5));
        p.drawRect(QRectF(14, 14, 6, 5));
        p.drawRect(QRectF(14, 22, 6, 5));
        p.setPen(QPen(branco, 1.6));
        // Without a brush, only the connector lines between the three boxes are drawn.
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(9, 11), QPointF(9, 24.5));
        p.drawLine(QPointF(9, 16.5), QPointF(14, 16.5));
        p.drawLine(QPointF(9, 24.5), QPointF(14, 24.5));
        p.setPen(QPen(branco, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(22.5, 16.5), QPointF(26, 16.5));
        p.drawLine(QPointF(22.5, 24.5), QPointF(26, 24.5));
        p.drawLine(QPointF(14.5, 8.5), QPointF(26, 8.5));
    } else if (nome == QLatin1String("favoritos")) {
        // Outer radius 11 and inner 4.6, centred slightly below the middle so the star looks
        // balanced in the tile.
        p.drawPath(Estrela(QPointF(16, 17), 11, 4.6));
    } else if (nome == QLatin1String("plano")) {
        p.drawRoundedRect(QRectF(7, 5, 18, 22), 1.5, 1.5);
        p.setPen(QPen(fundo, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        // Three rows at y 10, 16 and 22, each with a check mark and a line of text.
        for (int i = 0; i < 3; ++i) {
            const qreal y = 10 + 6 * i;
            p.drawPolyline(QPolygonF({QPointF(9.5, y), QPointF(11, y + 1.6), QPointF(13.5, y - 1.6)}));
            p.drawLine(QPointF(15.5, y), QPointF(22, y));
        }
    } else if (nome == QLatin1String("dicionario")) {
        p.drawRoundedRect(QRectF(8, 5, 16, 22), 2, 2);
        // The letter is drawn in the tile colour so it looks cut out. Its box is 19 units tall,
        // which leaves room for the line at y 24.5.
        Texto(p, QRectF(8, 5, 16, 19), QStringLiteral("A"), 13, fundo);
        p.setPen(QPen(fundo, 1));
        p.drawLine(QPointF(10, 24.5), QPointF(22, 24.5));
    } else if (nome == QLatin1String("biblioteca")) {
        p.drawRect(QRectF(6, 9, 4.5, 16));
        p.drawRect(QRectF(11.5, 6, 4.5, 19));
        // The leaning book rotates about its bottom corner at (22, 25). restore undoes the
        // rotation so the shelf below is drawn level.
        p.save();
        p.translate(22, 25);
        p.rotate(-14);
        p.drawRect(QRectF(-2.2, -17, 4.6, 17));
        p.restore();
        p.drawRect(QRectF(5, 25.5, 22, 2));
    } else if (nome == QLatin1String("usuarios")) {
        // The figure behind is drawn first, in a dimmer white, so the front figure overlaps it.
        p.setBrush(branco.darker(125));
        p.drawPath(Pessoa(20.5, 14, 0.85));
        p.setBrush(branco);
        p.drawPath(Pessoa(13, 16, 1.05));
    } else if (nome == QLatin1String("usuario")) {
        p.drawPath(Pessoa(16, 15.5, 1.15));
    } else if (nome == QLatin1String("trocausuario")) {
        p.drawPath(Pessoa(13, 15, 0.95));
        p.setPen(QPen(branco, 2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // QPainter arc angles are in sixteenths of a degree: the arc starts at 30 degrees and
        // spans 240.
        p.drawArc(QRectF(18, 15, 9, 9), 30 * 16, 240 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(branco);
        // The arrow head sits at the open end of the arc.
        p.drawPolygon(QPolygonF({QPointF(27.5, 14.5), QPointF(28.5, 20), QPointF(23.5, 18)}));
    } else if (nome == QLatin1String("pesquisa")) {
        // Only the lens ring is stroked; the handle follows as a thicker round-capped line.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(branco, 3));
        p.drawEllipse(QPointF(14, 14), 6.5, 6.5);
        p.setPen(QPen(branco, 4.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(19, 19), QPointF(25.5, 25.5));
    } else if (nome == QLatin1String("conhecimento")) {
        p.drawEllipse(QPointF(16, 13), 7.5, 7.5);
        p.drawRect(QRectF(12.5, 18, 7, 5));
        // A darker strip across the bulb's base, then the white cap below it.
        p.setBrush(fundo.darker(120));
        p.drawRect(QRectF(12.5, 21, 7, 1.2));
        p.setBrush(branco);
        p.drawRoundedRect(QRectF(13.5, 23.5, 5, 3), 1, 1);
    } else if (nome == QLatin1String("referencias")) {
        p.drawPath(LivroAberto(1));
        p.setPen(QPen(fundo, 1.6, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 3; ++i) {
            // The text lines slope slightly to follow the curved pages of LivroAberto(1).
            p.drawLine(QPointF(7.5, 13.5 + 3 * i), QPointF(13, 14 + 3 * i));
            p.drawLine(QPointF(19, 14 + 3 * i), QPointF(24.5, 13.5 + 3 * i));
        }
    } else if (nome == QLatin1String("imagens")) {
        p.drawRoundedRect(QRectF(5, 7, 22, 18), 2, 2);
        p.setBrush(fundo);
        // Mountains and sun are cut out of the white frame in the tile colour.
        p.drawPolygon(
            QPolygonF({QPointF(7, 23), QPointF(13, 14), QPointF(17, 19), QPointF(20, 16), QPointF(25, 23)}));
        p.drawEllipse(QPointF(21, 11.5), 2, 2);
    } else if (nome == QLatin1String("datashow")) {
        p.drawRect(QRectF(5, 6, 22, 14));
        p.setBrush(fundo);
        // The screen is inset 2 units inside the white frame; the stand's three lines hang from
        // its bottom at y 20.
        p.drawRect(QRectF(7, 8, 18, 10));
        p.setPen(QPen(branco, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(16, 20), QPointF(16, 23));
        p.drawLine(QPointF(16, 23), QPointF(10, 27));
        p.drawLine(QPointF(16, 23), QPointF(22, 27));
    } else if (nome == QLatin1String("conversor")) {
        // Two opposed arrows: the white lines are stroked, then the filled heads are drawn with no
        // pen.
        p.setPen(traco);
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(6, 11), QPointF(24, 11));
        p.drawLine(QPointF(8, 21), QPointF(26, 21));
        p.setPen(Qt::NoPen);
        p.setBrush(branco);
        p.drawPolygon(QPolygonF({QPointF(27, 11), QPointF(21, 6.5), QPointF(21, 15.5)}));
        p.drawPolygon(QPolygonF({QPointF(5, 21), QPointF(11, 16.5), QPointF(11, 25.5)}));
    } else if (nome == QLatin1String("informacoes")) {
        p.drawEllipse(QPointF(16, 16), 11, 11);
        // The letter uses the tile colour so it looks punched out of the white disc.
        Texto(p, QRectF(5, 5, 22, 22), QStringLiteral("i"), 16, fundo);
    } else if (nome == QLatin1String("ajuda")) {
        p.drawEllipse(QPointF(16, 16), 11, 11);
        Texto(p, QRectF(5, 5.5, 22, 22), QStringLiteral("?"), 16, fundo);
    } else if (nome == QLatin1String("mapas")) {
        QPainterPath pino;
        pino.moveTo(16, 28);
        pino.cubicTo(8, 18, 7, 15, 7, 12.5);
        // The pin's top is a half circle from 180 to 0 degrees (a sweep of -180) between the two
        // cubic sides.
        pino.arcTo(QRectF(7, 3.5, 18, 18), 180, -180);
        pino.cubicTo(25, 15, 24, 18, 16, 28);
        p.drawPath(pino);
        p.setBrush(fundo);
        p.drawEllipse(QPointF(16, 12.5), 3.6, 3.6);
    } else if (nome == QLatin1String("configuracoes")) {
        p.save();
        p.translate(16, 16);
        // Eight teeth are drawn at 45-degree steps around the centre. After restore, the gear body
        // and the hole in the tile colour go on top.
        for (int i = 0; i < 8; ++i) {
            p.drawRect(QRectF(-2.2, -12, 4.4, 6));
            p.rotate(45);
        }
        p.restore();
        p.drawEllipse(QPointF(16, 16), 8.5, 8.5);
        p.setBrush(fundo);
        p.drawEllipse(QPointF(16, 16), 3.4, 3.4);
    } else if (nome == QLatin1String("impressora") || nome == QLatin1String("trecho")) {
        // Both names share the printer drawing; only trecho adds the yellow stripe on the top
        // sheet.
        p.drawRect(QRectF(10, 5, 12, 8));
        p.drawRoundedRect(QRectF(5, 12, 22, 10), 2, 2);
        p.setBrush(fundo);
        p.drawRect(QRectF(9, 18, 14, 2));
        p.setBrush(branco);
        // The output sheet is drawn after the dark slot so it overlaps it.
        p.drawRect(QRectF(10, 19, 12, 8));
        p.setPen(QPen(fundo, 1.2));
        p.drawLine(QPointF(12, 22), QPointF(20, 22));
        p.drawLine(QPointF(12, 24.5), QPointF(18, 24.5));
        if (nome == QLatin1String("trecho")) {
            p.setPen(QPen(QColor(255, 214, 64), 2.4));
            p.drawLine(QPointF(11.5, 8.5), QPointF(20.5, 8.5));
        }
    } else if (nome == QLatin1String("abrir")) {
        QPainterPath pasta;
        pasta.moveTo(5, 9);
        pasta.lineTo(12, 9);
        pasta.lineTo(14, 11);
        pasta.lineTo(25, 11);
        pasta.lineTo(25, 25);
        pasta.lineTo(5, 25);
        pasta.closeSubpath();
        p.drawPath(pasta);
        // A lighter, slanted front flap over the folder's back gives the open look.
        p.setBrush(fundo.lighter(125));
        p.drawPolygon(QPolygonF({QPointF(9, 15), QPointF(28, 15), QPointF(24, 25), QPointF(5, 25)}));
    } else if (nome == QLatin1String("relatorio")) {
        p.drawRoundedRect(QRectF(7, 5, 18, 22), 1.5, 1.5);
        p.setBrush(fundo);
        // Three bars in the tile colour, plus a title line at the top of the sheet.
        p.drawRect(QRectF(10, 17, 3, 7));
        p.drawRect(QRectF(14.5, 12, 3, 12));
        p.drawRect(QRectF(19, 15, 3, 9));
        p.drawRect(QRectF(10, 8, 12, 1.6));
    } else if (nome == QLatin1String("limpar")) {
        p.setPen(QPen(branco, 3.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(10, 10), QPointF(22, 22));
        p.drawLine(QPointF(22, 10), QPointF(10, 22));
    } else if (nome == QLatin1String("suporte")) {
        p.drawRoundedRect(QRectF(5, 9, 22, 15), 1.5, 1.5);
        p.setPen(QPen(fundo, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        // A V in the tile colour forms the envelope flap.
        p.drawPolyline(QPolygonF({QPointF(6, 10), QPointF(16, 18), QPointF(26, 10)}));
    } else if (nome == QLatin1String("novidades")) {
        // The megaphone body; the two short lines at its mouth stand for sound.
        p.drawPolygon(QPolygonF({QPointF(6, 13), QPointF(12, 13), QPointF(23, 6), QPointF(23, 26),
                                 QPointF(12, 19), QPointF(6, 19)}));
        p.drawRect(QRectF(9, 19, 4, 7));
        p.setPen(QPen(branco, 1.8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(25.5, 13), QPointF(28, 12));
        p.drawLine(QPointF(25.5, 19), QPointF(28, 20));
    } else if (nome == QLatin1String("backup")) {
        // A cylinder built from a body, a bottom ellipse and a lighter top ellipse. The two lower
        // half arcs (start 180, span 180 degrees) draw the bands.
        p.drawRect(QRectF(7, 8, 18, 16));
        p.drawEllipse(QRectF(7, 20, 18, 7));
        p.setBrush(fundo.lighter(140));
        p.drawEllipse(QRectF(7, 5, 18, 7));
        p.setPen(QPen(fundo, 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(7, 11, 18, 7), 180 * 16, 180 * 16);
        p.drawArc(QRectF(7, 16, 18, 7), 180 * 16, 180 * 16);
    } else if (nome == QLatin1String("sair")) {
        p.setPen(QPen(branco, 2.2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        // A door frame left open on its right side between y 10 and 22, so the arrow appears to
        // leave through the gap.
        p.drawPolyline(QPolygonF({QPointF(17, 10), QPointF(17, 6), QPointF(7, 6), QPointF(7, 26),
                                  QPointF(17, 26), QPointF(17, 22)}));
        p.setPen(QPen(branco, 2.8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(12, 16), QPointF(23, 16));
        p.setPen(Qt::NoPen);
        p.setBrush(branco);
        p.drawPolygon(QPolygonF({QPointF(28, 16), QPointF(22, 11), QPointF(22, 21)}));
    } else if (nome == QLatin1String("senha")) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(branco, 3));
        // A key: a ring, a shaft and two teeth hanging below it.
        p.drawEllipse(QPointF(11, 16), 4.8, 4.8);
        p.setPen(QPen(branco, 3, Qt::SolidLine, Qt::SquareCap));
        p.drawLine(QPointF(16, 16), QPointF(27, 16));
        p.drawLine(QPointF(23, 16), QPointF(23, 21));
        p.drawLine(QPointF(26.5, 16), QPointF(26.5, 20));
    } else if (nome == QLatin1String("internet")) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(branco, 2));
        // A globe outline, a narrow ellipse for a meridian, and three parallels.
        p.drawEllipse(QPointF(16, 16), 10.5, 10.5);
        p.drawEllipse(QPointF(16, 16), 4.5, 10.5);
        p.drawLine(QPointF(5.5, 16), QPointF(26.5, 16));
        p.drawLine(QPointF(7.5, 10.5), QPointF(24.5, 10.5));
        p.drawLine(QPointF(7.5, 21.5), QPointF(24.5, 21.5));
    } else if (nome == QLatin1String("download")) {
        // A shaft and head pointing down into the tray.
        p.drawRect(QRectF(13, 5, 6, 10));
        p.drawPolygon(QPolygonF({QPointF(8, 14), QPointF(24, 14), QPointF(16, 22)}));
        p.drawRect(QRectF(6, 24, 20, 3));
    } else {
        // The fallback is the name's first character, uppercased and in white. For an empty name
        // left(1) is empty, so only the tile shows.
        Texto(p, QRectF(4, 4, 24, 24), nome.left(1).toUpper(), 17, branco);
    }
}

QPixmap DesenhaIcone(const QString& nome, int tamanho)
{
    // Filled with transparency so the tile's rounded corners stay see-through.
    QPixmap pm(tamanho, tamanho);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // All later drawing uses 32 units, whatever the size: 16 pixels halves every coordinate and 64
    // doubles it.
    p.scale(tamanho / 32.0, tamanho / 32.0);
    const QColor cor = CorDoIcone(nome);
    // A vertical gradient in the scaled coordinates, running from a lighter shade at the top to a
    // darker one at the bottom.
    QLinearGradient g(0, 0, 0, 32);
    g.setColorAt(0, cor.lighter(125));
    g.setColorAt(1, cor.darker(115));
    p.setPen(QPen(cor.darker(150), 0.8));
    p.setBrush(g);
    // The 0.8 inset keeps the 0.8-wide border stroke, which is centred on the edge, inside the
    // pixmap.
    p.drawRoundedRect(QRectF(0.8, 0.8, 30.4, 30.4), 6, 6);
    // The untinted tile colour is passed on, so the symbol's cut-outs match the tile's middle
    // tone.
    DesenhaSimbolo(p, nome, cor);
    return pm;
}

} // namespace

QIcon IconePrograma(const QString& nome)
{
    // Each name is drawn only once; later calls return the stored QIcon.
    static QHash<QString, QIcon> cache;
    auto it = cache.constFind(nome);
    if (it != cache.constEnd()) return *it;
    QIcon icone;
    // Adding seven real sizes lets QIcon pick the nearest pixmap instead of scaling a single one.
    for (int tamanho : {16, 20, 24, 32, 40, 48, 64})
        icone.addPixmap(DesenhaIcone(nome, tamanho));
    cache.insert(nome, icone);
    return icone;
}

QPixmap FiguraFundo()
{
    // A soft paper texture with a faint diagonal weave; it tiles without seams.
    QPixmap pm(64, 64);
    pm.fill(QColor(0xf1, 0xee, 0xe6));
    QPainter p(&pm);
    p.setPen(QColor(0xe9, 0xe5, 0xda));
    for (int i = -64; i < 64; i += 8)
        p.drawLine(i, 0, i + 64, 64);
    return pm;
}

QPixmap FiguraBottom(const QString& lado)
{
    // Only "centro" and "esquerda" are checked by name; any other value, "direita" included, gets
    // the mirrored right-hand triangle.
    const bool centro = lado == QLatin1String("centro");
    QPixmap pm(centro ? 8 : 40, 43);
    // Magenta is the background that the header says the copying windows treat as transparent.
    pm.fill(QColor(255, 0, 255));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor cor(0x8b, 0x3a, 0x2e);
    if (centro) {
        // The centre piece is only a 3-unit strip at the bottom of its 8-by-43 pixmap.
        p.fillRect(QRect(0, 40, 8, 3), cor);
    } else if (lado == QLatin1String("esquerda")) {
        p.setBrush(cor);
        p.setPen(Qt::NoPen);
        // The left triangle rises to y 20 at the left edge and slopes down to the bottom-right
        // corner; the right-hand one mirrors it.
        p.drawPolygon(QPolygonF({QPointF(0, 43), QPointF(0, 20), QPointF(40, 43)}));
    } else {
        p.setBrush(cor);
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygonF({QPointF(40, 43), QPointF(40, 20), QPointF(0, 43)}));
    }
    return pm;
}
