#pragma once

// RTF reader and writer over QTextDocument. Rich texts (studies, notes, search reports,
// message texts) are kept as RTF in the database and in files, so this codec is the one
// door in and out of QTextDocument for them.
//
// Reader: groups, control words, \'hh in the document's code page (\ansicpg and the
// fonts' \fcharset), \uN with \ucN, font and colour tables, character formats (font, size,
// bold, italic, underline, strike-out, colour, background, super/subscript), paragraph
// formats (alignment, indents, spacing), \par \line \tab, fields' results; everything
// else is skipped. Outside input is not trusted: nesting, size, \binN, indices and
// parameters are bounded.
//
// Writer: 7-bit ASCII RTF with font and colour tables; every character that is not plain
// ASCII goes out as \uN (with its 1252 byte as fallback) so that any text comes back
// unchanged.

#include "base/resultado.h"

#include <QByteArray>
#include <QString>

class QTextCursor;
class QTextDocument;
class QTextDocumentFragment;

// Limits against hostile input.
inline constexpr qsizetype LimiteTamanhoRTF = qsizetype(64) * 1024 * 1024;
inline constexpr int LimiteGruposRTF = 256;
inline constexpr int LimiteParagrafosRTF = 200000;

// Replaces the content of `destino` by the RTF document, as a fresh load: no undo history,
// not modified. On error `destino` is left as it was and the result carries the message.
Resultado<> LeRTF(const QByteArray& rtf, QTextDocument* destino);

// Inserts the RTF document at the cursor, as one undo step.
Resultado<> InsereRTF(const QByteArray& rtf, QTextCursor& cursor);

// The text of the RTF document as QTextDocument::toPlainText would give it after LeRTF
// (paragraphs and line breaks as "\n"), without building a document.
Resultado<QString> TextoSimplesRTF(const QByteArray& rtf);

// RTF kept as text (a database column) back to the bytes the reader takes. What we write
// is ASCII; characters of older 8-bit RTF texts go back to their 1252 byte, and any other
// character becomes a \uN of its own, so that none is lost.
QByteArray BytesDeTextoRTF(const QString& texto);

QByteArray EscreveRTF(const QTextDocument& documento);
QByteArray EscreveRTF(const QTextDocumentFragment& trecho);
