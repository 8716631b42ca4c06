#pragma once

#include "banco/conexao.h"
#include "base/resultado.h"

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

// Statements take SQL text with "?" placeholders plus the values to bind: a value typed by a
// user, read from a file or received from the network never becomes SQL text.

// What a statement that returns no rows did.
struct ExecucaoSQL
{
    int linhasAfetadas = 0;
    QVariant ultimoId;
};

QSqlDatabase Conexao(const QString& nome = cnxBiblia);

// The provider's own text of a query's last error.
QString TextoErroSQL(const QSqlQuery& q);

// A query on the connection; when sql is not empty it is prepared with the values bound.
// The caller runs exec().
QSqlQuery CriaQuery(const QString& sql = QString(), const QVariantList& valores = {},
                    const QString& conexao = cnxBiblia);

// Prepares, binds and runs a select whose rows a model or a loop then reads (scrollable, for
// QSqlQueryModel).
Resultado<QSqlQuery> AbreConsulta(const QString& sql, const QVariantList& valores = {},
                                  const QString& conexao = cnxBiblia);

// Two columns of every row as text (a column left empty is not read), for lists and combos.
struct ColunasTexto
{
    QStringList textos;
    QStringList valores;
};
Resultado<ColunasTexto> LeColunasTexto(const QString& sql, const QString& campoTexto,
                                       const QString& campoValor, const QVariantList& valores = {},
                                       const QString& conexao = cnxBiblia);

// Runs one statement that returns no rows.
Resultado<ExecucaoSQL> ExecutaSQL(const QString& sql, const QVariantList& valores = {},
                                  const QString& conexao = cnxBiblia);

// The named column of the first row as text (empty when there is no row).
Resultado<QString> PegaCampoSQL(const QString& sql, const QString& campo, const QVariantList& valores = {},
                                const QString& conexao = cnxBiblia);
Resultado<bool> PegaCampoBoolSQL(const QString& sql, const QString& campo, const QVariantList& valores = {},
                                 const QString& conexao = cnxBiblia);
// The first column of the first row as an integer (0 when there is no row).
Resultado<qint64> PegaInteiroSQL(const QString& sql, const QVariantList& valores = {},
                                 const QString& conexao = cnxBiblia);

// The column that orders a table's rows as they were inserted (SQLite's rowid), for tables
// whose stored order is their meaning.
QString ColunaOrdemInsercao();

// The key of the row the connection inserted last (SQLite's rowid).
Resultado<qint64> UltimoCodigoInserido(const QString& conexao = cnxBiblia);

// Reads a stored yes/no value: 1/0, "true"/"false", -1 (as older files kept it).
bool ValorBooleano(const QVariant& v);

// One user action that writes is one transaction: BEGIN IMMEDIATE ... COMMIT. Nested use
// becomes a savepoint. Destroyed without confirma(), it rolls back.
class Transacao
{
public:
    explicit Transacao(const QString& conexao = cnxBiblia);
    ~Transacao();
    Transacao(const Transacao&) = delete;
    Transacao& operator=(const Transacao&) = delete;

    bool iniciada() const { return m_iniciada; }
    const QString& erro() const { return m_erro; }
    Resultado<> confirma();
    void desfaz();

private:
    QString m_conexao;
    QString m_ponto; // savepoint name when nested
    bool m_iniciada = false;
    bool m_terminada = false;
    QString m_erro;
};
