#pragma once

#include <QList>
#include <QString>

// Copying verses out of a chapter grid: the text the clipboard receives and the drop payload
// of a dragged selection are the same.

struct VersiculoCopia
{
    int numero = 0;
    QString texto; // as stored: one blank before and one after the verse
};

// The user's layout: 1 text then reference, 2 reference then text, 3 text only, anything else
// reference only.
struct OpcoesCopia
{
    int modo = 2;
    bool aspas = false;
    bool numero = true;
};

// The stored text without its first and last character (the blanks around every verse).
QString TextoSemBordas(const QString& texto);

// Builds the copy of the selected rows, in the order the grid reports them, under the
// reference prefix ("João 11"). With two or more rows the first two decide the direction: the
// rows are walked so that the verse numbers ascend for a selection made downwards or upwards.
// Lines are separated by CR LF. Empty when nothing is selected.
QString CopiaTexto(const QList<VersiculoCopia>& selecionados, const QString& prefixo,
                   const OpcoesCopia& opcoes);

// A further translation's verses on the selected rows, in the same order (the rows where it has
// no verse left out).
struct TraducaoCopia
{
    QString abreviacao;
    QList<VersiculoCopia> versiculos;
};

// The copy of the main text followed, in the same layout, by each translation that has any of
// the selected verses, marked with its abbreviation: after its reference ("João 11:35 (ABC)"),
// or before its text when the layout has no reference ("(ABC) Jesus chorou."). The reference
// layout (modo 4) names the verses once and takes no translation.
QString CopiaTextoComTraducoes(const QList<VersiculoCopia>& selecionados, const QString& prefixo,
                               const OpcoesCopia& opcoes, const QList<TraducaoCopia>& traducoes);
