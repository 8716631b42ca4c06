#pragma once

#include "biblia/referencias.h"
#include "biblia/textobiblia.h"

#include <QList>
#include <QString>
#include <QStringList>

// A chapter of the main text beside further translations, one row per verse number. Another
// versification may lack a verse (its cell stays empty) or have one more (a row of its own at
// its place, with no verse of the main text).
struct LinhaAlinhada
{
    int versiculo = 0;
    int principal = -1;    // the main text's row; -1: only translations have this verse
    QStringList textos;    // one per translation, as stored; empty: the translation lacks the verse
    QList<bool> presentes; // one per translation: whether it has the verse
};

// versiculosPrincipal: the verse numbers of the main text's rows, in row order (ascending).
// traducoes: each translation's verses of the same chapter, in verse order. A number repeated
// in one text pairs with the same repetition in the others.
QList<LinhaAlinhada> AlinhaCapitulo(const QList<int>& versiculosPrincipal,
                                    const QList<QList<VersiculoBiblia>>& traducoes);

// The chapter rows of the main text (with the user's marks) beside the translations: the rows
// in verse order, a verse only a translation has as a row of its own (codigo 0, no marks), and
// per row one text for each translation.
struct CapituloComTraducoes
{
    QList<LinhaCapitulo> linhas;
    QList<QStringList> textos;
};
CapituloComTraducoes JuntaTraducoes(QList<LinhaCapitulo> principal,
                                    const QList<QList<VersiculoBiblia>>& traducoes);
