#pragma once

#include "banco/sql.h"

#include <QStringList>
#include <QVariantList>

// The statements of the record windows on one row of their table, addressed by rowid. Table
// and column names are the window's own constants (checked against the schema by the window);
// values are bound. Inside the caller's transaction.

// A new row with those columns (none: the table's defaults); its rowid.
Resultado<qint64> InsereRegistro(const QString& tabela, const QStringList& colunas,
                                 const QVariantList& valores, const QString& conexao = cnxBiblia);
// Those columns of the row; nothing to change is not an error.
Resultado<> AtualizaRegistro(const QString& tabela, qint64 rowid, const QStringList& colunas,
                             const QVariantList& valores, const QString& conexao = cnxBiblia);
Resultado<> ApagaRegistro(const QString& tabela, qint64 rowid, const QString& conexao = cnxBiblia);
