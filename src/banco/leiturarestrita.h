#pragma once

#include "base/resultado.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <atomic>
#include <memory>

// SQL that someone other than the program shapes (a report template's data views and scripts)
// runs on a connection of its own: read-only, allowed to read only the listed tables, every
// table with a usuario column holding only one user's rows, no pragmas, no attach, no function
// that reaches the file system, and every statement stopped by a time limit or a cancel.
//
// The user's rows: before anything else runs, each listed table with a usuario column is
// copied into a temporary table of the same name holding only that user's rows; an unqualified
// name finds the temporary table first, and reading the original ("main.tabela") is refused.
// A filtering view would not do: a query can name a common table expression after the view and
// read the original through it with the view's permission.
struct RegrasLeitura
{
    QStringList tabelas;        // the only tables that may be read (case-insensitive)
    QStringList colunasOcultas; // "tabela.coluna": read as null (secrets)
    int usuario = 0;            // the user whose rows the per-user tables keep
};

// One object per thread: it opens, is used and is closed in the thread that made it.
class ConexaoRestrita
{
public:
    ConexaoRestrita();
    ~ConexaoRestrita();
    ConexaoRestrita(const ConexaoRestrita&) = delete;
    ConexaoRestrita& operator=(const ConexaoRestrita&) = delete;

    // Opens the database file (which must exist) read-only with the program's SQL functions.
    Resultado<> abre(const QString& caminho, const RegrasLeitura& regras);
    bool aberta() const;
    QSqlDatabase banco() const;

    // How long one statement may work inside the database (5 s unless set).
    void defineLimite(int ms);
    int limite() const;
    // While the flag is set every statement stops at once.
    void defineCancelamento(const std::atomic<bool>* cancelar);

    struct Estado;

private:
    friend class ConsultaRestrita;
    std::unique_ptr<Estado> m_estado;
    QString m_nome;
};

// The sentence of a statement stopped at the time limit.
QString TextoConsultaInterrompida(int limiteMs);
// The sentence of a statement stopped by a cancel.
QString TextoConsultaCancelada();

// One statement on a restricted connection, its rows read forward one by one. Errors keep the
// provider's text, except a refused access, a time limit and a cancel, said in Portuguese.
class ConsultaRestrita
{
public:
    explicit ConsultaRestrita(ConexaoRestrita& conexao);
    Resultado<> executa(const QString& sql, const QVariantList& valores = {});
    // true: a row is ready; false: no more rows.
    Resultado<bool> proxima();
    QVariant valor(int coluna) const { return m_consulta.value(coluna); }
    QSqlRecord registro() const { return m_consulta.record(); }
    // Whether the last failure was a cancel or the time limit.
    bool cancelada() const { return m_cancelada; }

private:
    Resultado<> falha();

    ConexaoRestrita& m_conexao;
    QSqlQuery m_consulta;
    bool m_cancelada = false;
};
