/*
 * Reads a font text into DadosFonte and applies it to the label: font, text colour, and a shadow
 * only when the depth is not 0. The defaults that fill missing parts are applied too, so the
 * return value only reports whether the text was complete.
 */
#include "biblia/ui/rotulofonte.h"

#include "base/cores.h"
#include "biblia/fontes.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>

bool AplicaFonte(QLabel* rotulo, const QStringList& linhas)
{
    if (!rotulo) return false;
    DadosFonte e;
    const bool completa = LeDadosFonte(linhas, e);
    rotulo->setFont(FonteDosDados(e));
    QPalette p = rotulo->palette();
    p.setColor(QPalette::WindowText, CorParaQColor(e.cor));
    rotulo->setPalette(p);
    if (e.profundidadeSombra != 0) {
        auto* sombra = new QGraphicsDropShadowEffect(rotulo);
        // A blur of 0 draws a hard copy of the text, moved by the depth both right and down. For
        // example, depth 2 shifts it 2 px each way.
        sombra->setBlurRadius(0);
        sombra->setOffset(e.profundidadeSombra, e.profundidadeSombra);
        sombra->setColor(CorParaQColor(e.corSombra));
        rotulo->setGraphicsEffect(sombra); // replaces (and frees) any earlier one
    } else {
        rotulo->setGraphicsEffect(nullptr);
    }
    return completa;
}
