#pragma once

#include "base/resultado.h"
#include "banco/conexao.h"

#include <QList>
#include <QString>

// One line of a data-show list: a verse with its own background.
struct LinhaDataShow
{
    QString referencia; // "Salmos 23:1"
    QString texto;      // the verse as stored when the line was made
    qint64 cor = 0;     // background colour, red in the low byte
    QString imagem;     // background picture path, may be empty
    QString livro;      // the book's full name
    QString capitulo;   // as text
    QString versiculo;
    bool operator==(const LinhaDataShow&) const = default;
};

// The lines of a list in the order they were saved.
Resultado<QList<LinhaDataShow>> CarregaLinhasDataShow(qint64 codigo, int usuario,
                                                      const QString& conexao = cnxBiblia);
// Replaces the stored lines of a list with these, top to bottom. Runs inside the caller's
// transaction (the record's save).
Resultado<> GravaLinhasDataShow(qint64 codigo, int usuario, const QList<LinhaDataShow>& linhas,
                                const QString& conexao = cnxBiblia);
Resultado<> ExcluiLinhasDataShow(qint64 codigo, int usuario, const QString& conexao = cnxBiblia);
// Every background colour some line uses (the colour column's custom colours).
Resultado<QList<qint64>> CoresDataShow(const QString& conexao = cnxBiblia);

// The lines "Novo" appends: one per verse from primeiro to ultimo (none when ultimo is
// smaller), each with its text as stored (a missing verse gets an empty text).
struct EscolhaVersiculos
{
    QString nomeLivro;
    QString sigla;
    int capitulo = 0;
    int primeiro = 0;
    int ultimo = 0;
    qint64 cor = 0;
    QString imagem;
};
Resultado<QList<LinhaDataShow>> LinhasDaEscolha(const EscolhaVersiculos& e,
                                                const QString& conexao = cnxBiblia);

// The preview of a verse range: "(n)" + text per verse, in order.
Resultado<QString> PreviaVersiculos(const QString& sigla, int capitulo, int primeiro, int ultimo,
                                    const QString& conexao = cnxBiblia);
