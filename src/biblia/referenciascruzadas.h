#pragma once

#include "banco/sql.h"

#include <QList>
#include <QString>
#include <QStringList>

// The shared reference lists of the Bible with cross-references: one row of `referencias`
// per (word, verse), `ordem` the verse's biblia.codigo. Words compare as the program's LIKE
// does (letter case ignored, accents significant) and are bound values, searched for as
// written.

struct ReferenciaPalavra
{
    qint64 codigo = 0;
    QString referencia; // "GN 1:3": abbreviation, chapter, verse
    QString palavra;
    QString livro;
    int capitulo = 0;
    int versiculo = 0;
};

// The word's list in canonical order.
Resultado<QList<ReferenciaPalavra>> ReferenciasDaPalavra(const QString& palavra,
                                                         const QString& conexao = cnxBiblia);

// The words that have references in a chapter (by verse order, then word), each once.
Resultado<QStringList> PalavrasComReferencias(const QString& sigla, int capitulo,
                                              const QString& conexao = cnxBiblia);

// "Criar Referências": one row per verse whose text holds the word anywhere (letter case
// ignored), in one transaction. Returns the rows inserted.
Resultado<int> CriaReferencias(const QString& palavra, const QString& conexao = cnxBiblia);

// "Apagar Referências": the word's whole list, in one transaction. Returns the rows deleted.
Resultado<int> ApagaReferencias(const QString& palavra, const QString& conexao = cnxBiblia);

// The word around position `posicao` of a text: letters, digits and marks on both sides; a
// position on anything else (a blank, a line break, punctuation) or outside the text gives
// none.
QString PalavraEm(const QString& texto, int posicao);
