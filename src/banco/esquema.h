#pragma once

#include "banco/sql.h"

#include <QStringList>

// The schema version this program expects.
inline constexpr int VersaoBancoAtual = 26;

// Statements that create every table of a current (version 26) database with its indexes.
// configGlobal gets its single row with versao = 26.
const QStringList& ComandosEsquemaAtual();

// Creates the current schema on an empty database, in one transaction.
Resultado<> CriaEsquema(const QString& conexao = cnxBiblia);

// Table names of a current database (lower case, sorted), for checks and tests.
QStringList TabelasDoBanco(const QString& conexao = cnxBiblia);
// Column names of one table (lower case, in declared order).
QStringList ColunasDaTabela(const QString& tabela, const QString& conexao = cnxBiblia);
