#pragma once

#include "banco/sql.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The user's marks on verses: highlight colours (coresDestaque) and annotations (anotacoes),
// both keyed by the verse code (biblia.codigo) and the user.

// A stored highlight is never 0, which reads as "no highlight": black is kept as 6.
int CorDestaqueGravada(int corEscolhida);

// Gives every verse the colour (after CorDestaqueGravada), replacing any previous highlight.
// One transaction: all verses or none.
Resultado<> DestacaVersiculos(const QList<qint64>& codigos, int usuario, int cor,
                              const QString& conexao = cnxBiblia);
// Removes the highlights of the verses with one statement.
Resultado<> RemoveDestaques(const QList<qint64>& codigos, int usuario, const QString& conexao = cnxBiblia);

struct AnotacaoVersiculo
{
    QString texto;       // empty when there is none
    bool existe = false; // a row is stored (its text may be empty)
};
Resultado<AnotacaoVersiculo> PegaAnotacao(qint64 codigoVersiculo, int usuario,
                                          const QString& conexao = cnxBiblia);

// Stores the text exactly as given; an empty text deletes the user's annotation of the verse.
// The verse is marked afterwards when the text is not empty.
Resultado<> GravaAnotacao(qint64 codigoVersiculo, int usuario, const QString& texto,
                          const QString& conexao = cnxBiblia);

// The colours the user has highlighted verses with, in increasing order (none on failure).
QList<int> CoresDestaqueUsadas(int usuario, const QString& conexao = cnxBiblia);

// What the annotation dialog starts with when the verse has none: the date and an empty line.
QString TextoInicialAnotacao(const QDate& data);

// Number of the user's non-empty annotations per book name, for the given abbreviations
// (books without any are absent).
QHash<QString, int> AnotacoesPorLivro(const QStringList& siglas, int usuario,
                                      Resultado<>* resultado = nullptr, const QString& conexao = cnxBiblia);
