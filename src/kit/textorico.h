#pragma once

// Rich-text helpers over QTextEdit, the program's rich box.

#include <QByteArray>
#include <QString>

class QTextEdit;

// The box's content as RTF text.
QString PegaTextoRTF(const QTextEdit* caixa);

// Puts a text into the box the way the rich box takes it: RTF when it begins with "{\rtf",
// plain text otherwise (also when the RTF cannot be read).
void PoeTextoRTF(QTextEdit* caixa, const QString& texto);

// Puts `texto` into the box, then paints every occurrence of `palavra` (letter case
// ignored; whole words only when `palavraInteira`) with `cor` (red in the low byte) at
// `tamanho` points. Each search begins one character after the previous match, so
// overlapping occurrences are painted too. The whole pass is one undo step.
void DestacaPalavraRTF(QTextEdit* caixa, const QString& texto, const QString& palavra, bool palavraInteira,
                       int cor, int tamanho);
