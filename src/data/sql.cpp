/*
 * Wraps QtSql for the program's named connections. CriaQuery prepares a statement and binds its
 * values; ExecutaSQL and the PegaValor family run statements and report the provider's error text;
 * ValorBooleano reads the loosely typed flags. Transacao opens a transaction, or a savepoint when
 * one is already open on that connection, and rolls it back on destruction unless confirma
 * succeeded.
 */
#include "data/sql.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <atomic>
#include <sqlite3.h>

QSqlDatabase Conexao(const QString& nome)
{
    // Passing false only looks the connection up and never opens it.
    return QSqlDatabase::database(nome, false);
}

QString TextoErroSQL(const QSqlQuery& q)
{
    const QSqlError e = q.lastError();
    // The driver's own text is preferred; Qt's generic text is used when the database gave none.
    return e.databaseText().isEmpty() ? e.text() : e.databaseText();
}

QSqlQuery CriaQuery(const QString& sql, const QVariantList& valores, const QString& conexao)
{
    QSqlQuery q(Conexao(conexao));
    if (!sql.isEmpty()) {
        q.setForwardOnly(true);
        if (!q.prepare(sql)) {
            // exec() would report only "No query"; keep SQLite's own text for the caller.
            const QString erro = TextoErroSQL(q);
            // The query is prepared again as bt_erro with the original message bound, so exec()
            // carries SQLite's text instead of an empty failure.
            q.prepare(QStringLiteral("select bt_erro(?)"));
            q.addBindValue(erro);
            return q;
        }
        // With an empty sql the query stays unprepared and valores is not bound.
        for (const QVariant& v : valores) q.addBindValue(v);
    }
    return q;
}

ResultadoSQL ExecutaSQL(const QString& sql, const QVariantList& valores, const QString& conexao)
{
    QSqlQuery q = CriaQuery(sql, valores, conexao);
    ResultadoSQL r;
    if (!q.exec()) {
        r.ok = false;
        r.erro = TextoErroSQL(q);
        return r;
    }
    r.linhasAfetadas = q.numRowsAffected();
    r.ultimoId = q.lastInsertId();
    return r;
}

static QVariant PegaValor(const QString& sql, const QString& campo, const QVariantList& valores, QString* erro,
                          const QString& conexao)
{
    QSqlQuery q = CriaQuery(sql, valores, conexao);
    if (!q.exec()) {
        if (erro) *erro = TextoErroSQL(q);
        return {};
    }
    if (erro) erro->clear();
    // No row is not an error: erro stays cleared and the result is an invalid QVariant.
    if (!q.next()) return {};
    // An empty campo reads the first column; otherwise the name is looked up in the record.
    if (campo.isEmpty()) return q.value(0);
    const int i = q.record().indexOf(campo);
    if (i < 0) {
        if (erro) *erro = QStringLiteral("Campo não encontrado: ") + campo;
        return {};
    }
    return q.value(i);
}

QString PegaCampoSQL(const QString& sql, const QString& campo, const QVariantList& valores, QString* erro,
                     const QString& conexao)
{
    return PegaValor(sql, campo, valores, erro, conexao).toString();
}

bool ValorBooleano(const QVariant& v)
{
    // For example, "True", " 1 " and "2.5" give true, while "false", "0", "sim" and null give
    // false.
    if (v.isNull()) return false;
    const QString t = v.toString().trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
    bool numero = false;
    const double d = t.toDouble(&numero);
    return numero && d != 0;
}

bool PegaCampoBoolSQL(const QString& sql, const QString& campo, const QVariantList& valores, QString* erro,
                      const QString& conexao)
{
    return ValorBooleano(PegaValor(sql, campo, valores, erro, conexao));
}

qint64 PegaInteiroSQL(const QString& sql, const QVariantList& valores, QString* erro, const QString& conexao)
{
    return PegaValor(sql, QString(), valores, erro, conexao).toLongLong();
}

static bool EmTransacao(const QSqlDatabase& db)
{
    const QVariant v = db.driver()->handle();
    // Only a handle of type sqlite3* is inspected; any other driver counts as not being in a
    // transaction.
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return false;
    // sqlite3_get_autocommit returns 0 while a transaction is open on the handle.
    return sqlite3_get_autocommit(*static_cast<sqlite3* const*>(v.constData())) == 0;
}

Transacao::Transacao(const QString& conexao) : m_conexao(conexao)
{
    // A counter shared by the whole process gives each nested savepoint a distinct name: bt_1,
    // bt_2, and so on.
    static std::atomic<int> contador{0};
    QSqlDatabase db = Conexao(conexao);
    if (!db.isOpen()) {
        m_erro = QStringLiteral("Banco de dados fechado.");
        return;
    }
    // BEGIN IMMEDIATE takes SQLite's write lock at once, so a lock conflict is reported here
    // rather than at the first write.
    QString sql = QStringLiteral("BEGIN IMMEDIATE");
    if (EmTransacao(db)) {
        m_ponto = QStringLiteral("bt_%1").arg(++contador);
        sql = QStringLiteral("SAVEPOINT ") + m_ponto;
    }
    const ResultadoSQL r = ExecutaSQL(sql, {}, conexao);
    m_iniciada = r.ok;
    m_erro = r.erro;
}

Transacao::~Transacao()
{
    desfaz();
}

ResultadoSQL Transacao::confirma()
{
    // A second confirma, or one after a failed start, returns an error; m_erro keeps the text of
    // the start failure.
    if (!m_iniciada || m_terminada) return ErroSQL(m_erro.isEmpty() ? QStringLiteral("Transação não iniciada.") : m_erro);
    const ResultadoSQL r =
        ExecutaSQL(m_ponto.isEmpty() ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE ") + m_ponto, {}, m_conexao);
    if (r.ok) m_terminada = true;
    else desfaz();
    return r;
}

void Transacao::desfaz()
{
    // Once the transaction is finished, later calls, including the one from the destructor, do
    // nothing.
    if (!m_iniciada || m_terminada) return;
    m_terminada = true;
    if (m_ponto.isEmpty()) {
        ExecutaSQL(QStringLiteral("ROLLBACK"), {}, m_conexao);
    } else {
        // ROLLBACK TO undoes the savepoint's work but leaves it open, and RELEASE then removes it
        // without ending the outer transaction.
        ExecutaSQL(QStringLiteral("ROLLBACK TO ") + m_ponto, {}, m_conexao);
        ExecutaSQL(QStringLiteral("RELEASE ") + m_ponto, {}, m_conexao);
    }
}
