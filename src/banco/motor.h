#pragma once

#include "base/resultado.h"

#include <QSqlDatabase>
#include <QString>

// The two storage engines behind the data layer: the embedded SQLite file (the default, nothing
// to set up) and a PostgreSQL server that several computers share. Only the data layer asks
// which one a connection talks to; windows and subsystems never do.
enum class Motor
{
    SQLite,
    PostgreSQL
};

Motor MotorDe(const QSqlDatabase& db);
Motor MotorDaConexao(const QString& conexao);

// Where the database lives: a file path, or a server address (AbreBanco and CriaBanco of
// banco/conexao.h take either; CriaBanco fills an existing, empty server database)
// "postgresql://usuario@host:porta/banco?sslmode=..." (libpq's URI form; a Unix socket folder
// goes in "?host=/pasta"). The password never goes into the address: it is read from the
// system keyring under ChaveCofreServidor().
bool EhEnderecoServidor(const QString& caminho);

struct EnderecoServidor
{
    QString host; // a name, an address, or a socket folder (starts with "/")
    int porta = 5432;
    QString banco;
    QString usuario;
    QString modoTls; // libpq's sslmode; empty: libpq's default (prefer)
};

// Reads "postgresql://..." (also "postgres://"); fails with a sentence naming what is wrong.
Resultado<EnderecoServidor> LeEnderecoServidor(const QString& endereco);
// The canonical address of a server database (no password).
QString TextoEnderecoServidor(const EnderecoServidor& e);
// The keyring entry of the server account's password.
QString ChaveCofreServidor(const EnderecoServidor& e);

// A table-creating or -altering statement as written for SQLite, in the engine's dialect.
// On PostgreSQL: integers are bigint, "integer primary key [autoincrement]" is an identity
// column, blob is bytea, and every new table gets a last rowid column (the same identity SQLite
// gives each row; equal to the key where the table has one): statements that find, order or update rows "by
// rowid" run unchanged.
QString DDLDoMotor(const QString& sql, Motor motor);

// PostgreSQL prepares only queries and row changes (select, insert, update, delete, values, with);
// table statements, transaction control, set and lock run as plain text (they never carry values).
bool PodePreparar(const QString& sql, Motor motor);

// True while the connection is inside a transaction (BEGIN ... not yet ended).
bool TransacaoAberta(const QSqlDatabase& db);

// The statement that opens a write transaction: SQLite takes the write lock at once.
QString ComandoInicioTransacao(Motor motor);
