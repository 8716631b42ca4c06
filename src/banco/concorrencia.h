#pragma once

#include "banco/conexao.h"
#include "base/resultado.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

// Several computers on one server database: a record saved from a form that was opened before
// another computer changed the row is refused, never silently written over; counters are
// advanced one transaction at a time.

inline const QString TextoRegistroAlterado =
    QStringLiteral("Este registro foi alterado em outro computador depois que você o abriu.");
inline const QString TextoRegistroExcluido =
    QStringLiteral("Este registro foi excluído em outro computador depois que você o abriu.");

// A select-list expression with the row's version, read together with the row ("<expr> as
// versao"): PostgreSQL's xmin, which every update of the row changes. A SQLite file is used by
// one computer and gives NULL (no check).
QString ExpressaoVersaoLinha(const QString& conexao = cnxBiblia);

// The version of one row now (NULL on SQLite or when the row is gone).
Resultado<QVariant> LeVersaoLinha(const QString& tabela, qint64 rowid, const QString& conexao = cnxBiblia);

// "update tabela set colunas = valores where rowid = ?", only while the row still has the version
// read with it (a NULL version: no check). Refused with TextoRegistroAlterado, or
// TextoRegistroExcluido when the row is gone.
Resultado<> AtualizaLinhaConferindoVersao(const QString& tabela, qint64 rowid, const QVariant& versao,
                                          const QStringList& colunas, const QVariantList& valores,
                                          const QString& conexao = cnxBiblia);

// Inside a write transaction: no other connection writes the table until it ends (PostgreSQL's
// table lock; SQLite's BEGIN IMMEDIATE already holds the whole file). For read-then-write
// sequences such as the counter table.
Resultado<> TravaTabelaParaEscrita(const QString& tabela, const QString& conexao = cnxBiblia);
