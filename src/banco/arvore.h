#pragma once

#include "banco/sql.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The tree tables (oracoes, conhecimento, imagens, planejamento) file each row under another
// one through a parent-code column, 0 for the top level. Every tree window builds its tree with
// the same rule, read in one query and put together in memory:
//
// 1. Rows are taken in code order. A row whose code was not shown yet becomes a top-level node,
//    and its children follow below it.
// 2. The children of code C are the rows whose parent code is C, in code order; each one not
//    shown yet becomes a child node and brings its own children the same way.
//
// So every code shows exactly once, whatever the data holds: a row whose parent is missing
// shows at the top level, siblings are ordered by code, and a parent cycle neither loops nor
// loses rows (its member with the lowest code shows at the top level with the others below it).
// A row whose parent has a higher code comes first in code order and therefore also shows at
// the top level; the program's own inserts never make one, since a parent always exists before
// its children and codes only grow.

struct LinhaArvore
{
    qint64 codigo = 0;
    std::optional<qint64> codigoPai; // empty: NULL in the table, the row is nobody's child
    QString texto;
};

struct NoArvore
{
    qint64 codigo = 0;
    QString texto;
    int nivel = 0; // 0 at the top level
    int pai = -1;  // index of the parent node in the list; -1 at the top level
};

// The nodes in tree order (depth first: a node, then its whole sub-tree, then its next sibling).
QList<NoArvore> MontaArvore(QList<LinhaArvore> linhas);

// The path of every node, in the same order: the top-level ancestor's text, then "-> " + the
// text of each node below it ("A-> B-> C").
QStringList CaminhosArvore(const QList<NoArvore>& nos);

// Index of the node with this code, -1 when there is none.
int ProcuraNoArvore(const QList<NoArvore>& nos, qint64 codigo);

// Where a tree window's rows live. The names are the program's own constants, never typed text.
struct TabelaArvore
{
    QString tabela;           // "oracoes"
    QString colunaCodigo;     // "codigo"
    QString colunaPai;        // "codigoPai"
    QString colunaTexto;      // "descricao"
    bool porUsuario = false;  // rows filtered by the column usuario
    QString colunaTextoFilho; // when set, a sub-entry shows this column unless it is empty
};
TabelaArvore TabelaOracoes();
TabelaArvore TabelaPlanejamento();
TabelaArvore TabelaConhecimento(); // shared by every user
TabelaArvore TabelaImagens();      // shared; a sub-entry shows its description

// Reads the rows (of the user, for a per-user table) and builds the tree.
Resultado<QList<NoArvore>> CarregaArvore(const TabelaArvore& tabela, int usuario,
                                         const QString& conexao = cnxBiblia);

// Deletes every row below the row with this code, at any depth (through the parent codes as
// stored, so a cycle ends where it closes), but not the row itself. Code 0 has no sub-items:
// the top-level rows are nobody's children. Inside the caller's transaction when there is one.
// The number of rows deleted.
Resultado<int> ApagaDescendentesArvore(const TabelaArvore& tabela, int usuario, qint64 codigo,
                                       const QString& conexao = cnxBiblia);

// Deletes the direct children of the row with this code, not the row itself: their own
// children then show at the top level. Code 0 has no children. Inside the caller's
// transaction when there is one. The number of rows deleted.
Resultado<int> ApagaFilhosArvore(const TabelaArvore& tabela, int usuario, qint64 codigo,
                                 const QString& conexao = cnxBiblia);

// Deletes one row; with comSubitens also every row below it, at any depth (through the parent
// codes as stored, so a cycle ends where it closes). One transaction: all of it or nothing.
// The number of rows deleted.
Resultado<int> ApagaRamoArvore(const TabelaArvore& tabela, int usuario, qint64 codigo, bool comSubitens,
                               const QString& conexao = cnxBiblia);
