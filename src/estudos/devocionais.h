#pragma once

#include "biblia/referencias.h"
#include "banco/sql.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Studies and devotionals (table devocionais, one notebook per user) and the pictures of the
// collection linked to each study (DevocionaisImagens).

// Every kind of study already used, for the kind box.
Resultado<QStringList> TiposDevocionais(const QString& conexao = cnxBiblia);

// A picture linked to a study: the picture's code in imagens and the study's own title and
// description for it.
struct ImagemDevocional
{
    qint64 codigoImagem = 0;
    QString titulo;
    QString descricao;
};

Resultado<QList<ImagemDevocional>> ImagensDoDevocional(qint64 codigo, int usuario,
                                                       const QString& conexao = cnxBiblia);
// Replaces every link of the study by the list, in its order. Inside the caller's transaction.
Resultado<> GravaImagensDevocional(qint64 codigo, int usuario, const QList<ImagemDevocional>& imagens,
                                   const QString& conexao = cnxBiblia);
// Removes every link of the study. Inside the caller's transaction.
Resultado<> ApagaImagensDevocional(qint64 codigo, int usuario, const QString& conexao = cnxBiblia);

// A reference typed between square brackets, from the "[" to just after the "]": cut at its
// first line break, its first and last characters dropped, then read as the reference box
// reads it (LeReferenciaEscrita: "[Jo 3:16-17]", "[joão 3:16]", "[Jd 3]"); a verse must be
// written. Nothing when it is not a reference; the book comes back as its abbreviation.
std::optional<ReferenciaAbreviada> LeReferenciaDigitada(const QString& trecho);

// The text inserted after the "]": for each verse in order its number and a blank (only when
// the first and last verse differ), then its text and a blank. Empty when no verse was found.
Resultado<QString> TextoReferenciaColchetes(const ReferenciaAbreviada& referencia,
                                            const QString& conexao = cnxBiblia);

// The book abbreviations in book order, for the full-screen window.
Resultado<QStringList> SiglasLivros(const QString& conexao = cnxBiblia);

// Name of the RTF file of a study: its subject + ".rtf", "Estudo.rtf" without one. Characters
// a file name cannot hold become "_".
QString NomeArquivoEstudo(const QString& assunto);
