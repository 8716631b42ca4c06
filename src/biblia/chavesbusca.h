#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Search keys: one code unit per code unit of the text (so positions found in the key are
// positions in the text), letter case folded as the database's LIKE folds it, accents
// dropped on request ("Ç" and "ç" become "c").
QString ChaveBusca(const QString& texto, bool semAcento);
// A typed word's key (composed first when accents are dropped, so a typed "c" + cedilla
// counts as "ç").
QString ChavePalavraBusca(const QString& palavra, bool semAcento);

// Every occurrence of each word in a text, letter case ignored (accents too with
// semAcento), whole words only unless qualquerParte (a whole word has no letter or digit
// right before or after it). Each next search begins one character after the previous
// match, so overlapping occurrences count. Sorted by start.
struct TrechoDestacado
{
    int inicio = 0;
    int tamanho = 0;
};
QList<TrechoDestacado> TrechosDestacados(const QString& texto, const QStringList& palavras,
                                         bool qualquerParte, bool semAcento);
