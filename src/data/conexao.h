#pragma once

#include "base/resultado.h"

#include <QSqlDatabase>
#include <QString>

// Names of the two program connections.
inline const QString cnxBiblia = QStringLiteral("cnxBiblia");
inline const QString cnxSys = QStringLiteral("cnxSys");

enum class FalhaAbertura
{
    Nenhuma,
    NaoEncontrado, // the file (or its folder) does not exist
    SenhaInvalida, // the database password does not match
    Outra          // anything else: not a database, unreadable, missing tables...
};

// Provider texts for a missing database.
QString TextoCaminhoInvalido(const QString& caminho);
QString TextoArquivoNaoEncontrado(const QString& caminho);
inline const QString TextoSenhaInvalida = QStringLiteral("Senha inválida");

// Opens (or reopens) the named connection on an existing database file and checks its
// password. Never creates a file. Registers the program's SQL functions.
Resultado<> AbreBanco(const QString& conexao, const QString& caminho, const QString& senha);
// Which kind of failure an opening result carries: start-up answers each kind differently.
FalhaAbertura TipoFalhaAbertura(const Resultado<>& abertura, const QString& caminho);
void FechaBanco(const QString& conexao);

// Creates a new, empty database file guarded by a password (used by the database builder and
// by tests). Fails when the file exists.
Resultado<> CriaBanco(const QString& conexao, const QString& caminho, const QString& senha);

// Stores a new password for an open database.
Resultado<> DefineSenhaBanco(QSqlDatabase db, const QString& senha);

// Applies the connection settings and SQL functions to an already open SQLite connection.
Resultado<> PreparaConexao(QSqlDatabase db);

// The SQLite handle under a connection (nullptr when it is not an open SQLite one). Only the
// data layer and measured hot paths reach below QtSql.
struct sqlite3;
sqlite3* HandleSQLite(const QSqlDatabase& db);
