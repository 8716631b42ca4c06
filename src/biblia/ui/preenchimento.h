#pragma once

#include "banco/sql.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

class QComboBox;

// List filling from a select. The SQL text is the program's own; whatever it needs from
// outside comes in `valores`, bound to its "?" placeholders.
//
// Every routine replaces the entries in one batch and leaves nothing selected (current index
// -1) without emitting any change signal, so the caller decides what to select and its
// setCurrentIndex() then fires the change as usual. On failure the control is left as it
// was and the provider's text is returned.

// A combo whose items show campoTexto and carry campoValor as item data (Qt::UserRole); with
// campoValor empty, a plain combo of campoTexto.
Resultado<> PreencheCombo(QComboBox* combo, const QString& sql, const QString& campoTexto,
                          const QString& campoValor = QString(), const QVariantList& valores = {},
                          const QString& conexao = cnxBiblia);
// A combo with a separate value list: the items get campoTexto, the list campoValor, row by row.
Resultado<> PreencheCombo(QComboBox* combo, QStringList& listaValores, const QString& sql,
                          const QString& campoTexto, const QString& campoValor,
                          const QVariantList& valores = {}, const QString& conexao = cnxBiblia);
// A plain string list: it receives campoValor (campoTexto is not read).
Resultado<> PreencheCombo(QStringList& lista, const QString& sql, const QString& campoTexto,
                          const QString& campoValor, const QVariantList& valores = {},
                          const QString& conexao = cnxBiblia);

// "1".."N", N = chapters of the book.
Resultado<> PreencheCapitulos(QComboBox* combo, const QString& sigla, const QString& conexao = cnxBiblia);
// "1".."N", N = verses of the chapter; does nothing at all when the chapter text is empty.
Resultado<> PreencheVersiculos(QComboBox* combo, const QString& sigla, const QString& capitulo,
                               const QString& conexao = cnxBiblia);
