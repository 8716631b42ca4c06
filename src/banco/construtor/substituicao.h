#pragma once

#include "base/resultado.h"
#include "banco/construtor/modulosword.h"
#include "banco/sql.h"

#include <QString>
#include <QStringList>
#include <functional>

// A Bible module installed under one of the usual SWORD folders.
struct ModuloInstalado
{
    QString nome, idioma, descricao;
    QString pasta; // the SWORD tree (the folder holding mods.d/)
};

// The usual SWORD folders: $SWORD_PATH, ~/.sword, /usr/share/sword, /usr/local/share/sword.
QStringList PastasSwordPadrao();
// Bible text modules declared in pastas' mods.d/*.conf, sorted by name. Only the .conf lines are
// read; the module itself is read when chosen.
QList<ModuloInstalado> ListaModulosInstalados(const QStringList& pastas = PastasSwordPadrao());

struct RelatorioSubstituicao
{
    int versiculos = 0;         // verses written
    int linhasLigadas = 0;      // user rows by verse code moved to the new codes
    int linhasSemVersiculo = 0; // user rows whose verse the new text lacks (kept)
    QStringList semVersiculo;   // "tabela: livro capítulo:versículo", a few, for the message
};

// (done, total) while rewriting; returning false cancels.
using ProgressoSubstituicao = std::function<bool(int feito, int total)>;

// Replaces the Bible text of the open database with b. The new verses are first written to a
// temporary table of the connection, which holds no lock on the database, so other connections
// keep saving; then one short transaction swaps the text in: books' counts, the verses, the
// module's details. User rows that point at a verse by its code (annotations,
// highlights) are moved to the code of the same book, chapter and verse; rows whose verse the
// new text lacks are kept under a negative code remembered in versiculosAusentes, so that a
// later import that has the verse attaches them again. Rows that name book, chapter and verse
// stay as they are and are counted when the verse is missing, rows saved by other connections
// until the swap included. A failure or a cancel leaves the old text.
Resultado<RelatorioSubstituicao> SubstituiBiblia(const BibliaModulo& b,
                                                 const ProgressoSubstituicao& progresso = {},
                                                 const QString& conexao = cnxBiblia);

// SubstituiBiblia on a connection of its own to the database of the connection origem, opened
// and closed in the calling thread (a worker thread: the window's connection never holds the
// replacement's transaction).
Resultado<RelatorioSubstituicao> SubstituiBibliaEmConexaoPropria(const BibliaModulo& b,
                                                                 const ProgressoSubstituicao& progresso = {},
                                                                 const QString& origem = cnxBiblia);
