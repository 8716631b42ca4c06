#pragma once

#include "banco/modelopaginado.h"
#include "banco/sql.h"

#include <QList>
#include <QString>

// The user's bookmarks (table favoritos). Numbers come from the user's counter in `codigos`,
// so a number is unique per user only: every statement on one bookmark names the user too.

struct Favorito
{
    qint64 codigo = 0;
    QString referencia; // "Gênesis 1:1"
    QString descricao;
    QString anotacao;
};

// The user's bookmark of the verse, 0 when there is none.
Resultado<qint64> CodigoFavorito(const QString& sigla, int capitulo, int versiculo, int usuario,
                                 const QString& conexao = cnxBiblia);

// Numbers and stores a new bookmark in one transaction: its number.
Resultado<qint64> AdicionaFavorito(const QString& sigla, int capitulo, int versiculo, int usuario,
                                   const QString& descricao, const QString& anotacao,
                                   const QString& conexao = cnxBiblia);

struct ListaDeFavoritos
{
    QList<Favorito> itens; // in the order the database returns them
};
Resultado<ListaDeFavoritos> ListaFavoritos(int usuario, const QString& conexao = cnxBiblia);

// The list of the "Favoritos" window read in pages, with the columns ref ("Gênesis 1:1"),
// descricao, codigo, anotacao and bt_rowid: by number, or sorted as a reader orders words by
// reference or by description.
enum class OrdemFavoritos
{
    Gravacao,
    Referencia,
    Descricao
};
ConsultaPaginada ConsultaListaFavoritos(int usuario, OrdemFavoritos ordem);
// The first row from inicio on (from 0, in the list's order) whose column contains the text as
// ProcuraFavorito compares; -1 when none.
Resultado<int> ProcuraFavoritoNaLista(const ConsultaPaginada& lista, const QString& coluna,
                                      const QString& texto, int inicio, const QString& conexao = cnxBiblia);

Resultado<> AtualizaFavorito(qint64 codigo, int usuario, const QString& descricao, const QString& anotacao,
                             const QString& conexao = cnxBiblia);
Resultado<> ApagaFavorito(qint64 codigo, int usuario, const QString& conexao = cnxBiblia);

// The search's own upper case: a..z and the characters 224..250 (the accented small letters)
// move down by 32; nothing else changes ("ó" becomes "Ó", which is not "O").
QString MaiusculasFavoritos(const QString& texto);

// First position from `inicio` on whose cell contains the text (both upper-cased as above);
// -1 when none. An empty text finds nothing.
int ProcuraFavorito(const QStringList& celulas, const QString& texto, int inicio);
