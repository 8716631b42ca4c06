#pragma once

#include <QSqlDatabase>
#include <QString>

// Names of the two program connections.
inline const QString cnxBiblia = QStringLiteral("cnxBiblia");
inline const QString cnxSys = QStringLiteral("cnxSys");

enum class FalhaAbertura {
    Nenhuma,
    NaoEncontrado, // the file (or its folder) does not exist
    SenhaInvalida, // the database password does not match
    Outra          // anything else: not a database, unreadable, missing tables...
};

struct ResultadoAbertura
{
    FalhaAbertura falha = FalhaAbertura::Nenhuma;
    QString erro; // the provider's text, compared by start-up
    bool ok() const { return falha == FalhaAbertura::Nenhuma; }
};

// Provider texts for a missing database; start-up compares against them.
QString TextoCaminhoInvalido(const QString& caminho);
QString TextoArquivoNaoEncontrado(const QString& caminho);
inline const QString TextoSenhaInvalida = QStringLiteral("Senha inválida");

// Opens (or reopens) the named connection on an existing database file and checks its
// password. Never creates a file. Registers the program's SQL functions.
ResultadoAbertura AbreBanco(const QString& conexao, const QString& caminho, const QString& senha);
void FechaBanco(const QString& conexao);

// Creates a new, empty database file guarded by a password (used by the database builder and
// by tests). Fails when the file exists.
ResultadoAbertura CriaBanco(const QString& conexao, const QString& caminho, const QString& senha);

// Stores a new password for an open database.
bool DefineSenhaBanco(QSqlDatabase db, const QString& senha, QString* erro = nullptr);

// Applies the connection settings and SQL functions to an already open SQLite connection.
bool PreparaConexao(QSqlDatabase db, QString* erro = nullptr);
