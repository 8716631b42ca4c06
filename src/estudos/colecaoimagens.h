#pragma once

#include "banco/sql.h"

#include <QImage>
#include <QList>
#include <QString>

// The image collection (table imagens), shared by every user: titled entries in a tree, whose
// picture is either kept in the database (path beginning with "_", blob in imagem) or a file
// on disk named by path.

inline const QString TextoImagemIndisponivel = QStringLiteral("(imagem indisponível)");
inline const QString TextoImagemIlegivel = QStringLiteral("(não foi possivel carregar a imagem)");

bool ImagemNoBanco(const QString& path);

// What reading an entry's picture gave: the picture, or which of the two labels to show and
// the reader's reason.
struct LeituraImagem
{
    QImage imagem;
    QString rotulo; // empty when the picture was read
    QString motivo; // the reader's own text when it was not
    bool ok() const { return rotulo.isEmpty(); }
};

// The picture of a path and blob as stored: the blob when path begins with "_", else the file.
LeituraImagem LeImagem(const QString& path, const QByteArray& blob);
// The picture of the entry; an error when the entry does not exist (or the query fails).
Resultado<LeituraImagem> LeImagemDoCodigo(qint64 codigo, const QString& conexao = cnxBiblia);

// An entry found by the finder, with the fields the caller reads.
struct EntradaImagem
{
    qint64 codigo = 0;
    qint64 codigoPai = 0;
    QString titulo;
    QString descricao;
    QString path;
    int nivel = 0; // 0 at the top level of the found tree
};

// The finder: the entries whose title and description contain the texts (an empty text does not
// filter) as the top level of a tree, each with all its sub-entries (not filtered), by the
// shared tree rule.
Resultado<QList<EntradaImagem>> ProcuraImagens(const QString& titulo, const QString& descricao,
                                               const QString& conexao = cnxBiblia);

// How many study links use the picture.
Resultado<qint64> UsosDaImagem(qint64 codigo, const QString& conexao = cnxBiblia);
// How many study links use the entry's direct sub-entries.
Resultado<qint64> UsosDosSubitens(qint64 codigo, const QString& conexao = cnxBiblia);
// Whether the entry may be deleted (permiteApagar; held-in-database pictures never).
Resultado<bool> ImagemPodeSerApagada(qint64 codigo, const QString& conexao = cnxBiblia);
// Removes every study link to the picture. Inside the caller's transaction.
Resultado<> ApagaUsosDaImagem(qint64 codigo, const QString& conexao = cnxBiblia);
// The study links of the entry's direct sub-entries (deleted with it).
Resultado<> ApagaUsosDosSubitens(qint64 codigo, const QString& conexao = cnxBiblia);
