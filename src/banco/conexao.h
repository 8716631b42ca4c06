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
    Ocupado,       // another program holds a lock on the file
    Danificado,    // the file is damaged (quick check or the provider said so)
    Outra          // anything else: not a database, unreadable, missing tables...
};

// What a database error means for the user. Errors the data layer hands on keep the provider's
// text, after a Portuguese sentence saying what happened and what to do.
enum class CondicaoBanco
{
    Outra,
    Ocupado,        // SQLITE_BUSY, SQLITE_LOCKED
    SomenteLeitura, // SQLITE_READONLY
    Cheio,          // SQLITE_FULL
    Danificado      // SQLITE_CORRUPT, SQLITE_NOTADB
};
CondicaoBanco CondicaoDoCodigo(int codigoSQLite);
QString FraseCondicao(CondicaoBanco condicao); // empty for Outra
// The sentence of the condition, then "Mensagem do banco de dados: " and the provider's text.
QString TextoComCondicao(CondicaoBanco condicao, const QString& textoProvedor);
class QSqlError;
QString TextoErroBanco(const QSqlError& erro);
// The condition of a text TextoErroBanco made (Outra for any other text).
CondicaoBanco CondicaoDoTexto(const QString& erro);

// Until the answer comes, SQLite waits this long for a lock held by another program. Tests
// shorten it.
void DefineEsperaBancoOcupado(int ms);

// SQLite's quick check of an open connection: fails with the Danificado sentence and what the
// check found.
Resultado<> VerificaIntegridade(const QString& conexao);

// Provider texts for a missing database.
QString TextoCaminhoInvalido(const QString& caminho);
QString TextoArquivoNaoEncontrado(const QString& caminho);
inline const QString TextoSenhaInvalida = QStringLiteral("Senha inválida");

// Opens (or reopens) the named connection on an existing database file, checks its password and
// runs the quick check (a damaged file is closed again before anything writes to it). Never
// creates a file. Registers the program's SQL functions.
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
