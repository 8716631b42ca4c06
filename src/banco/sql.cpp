/*
 * Runs statements through Qt's SQL layer with bound values and hides the engine differences. On
 * PostgreSQL an insert gets "returning rowid" and its key is remembered per connection name. Table
 * statements are sent unprepared after DDLDoMotor. A server prepare failure is carried to the
 * caller's exec() by a per-thread string. Transacao opens a transaction, or a uniquely named
 * savepoint when one is already open, and its destructor rolls back unless confirma() succeeded.
 */
#include "banco/sql.h"

#include "banco/motor.h"

#include <QHash>
#include <QMutex>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <atomic>
#include <utility>

// The rowid of the last insert through ExecutaSQL, per server connection (SQLite keeps its own).
namespace {
// The map is shared by every connection name, so each read and write takes the mutex.
QMutex g_mutexUltimos;
QHash<QString, qint64> g_ultimosRowids;
} // namespace

static void GuardaUltimoRowid(const QString& conexao, qint64 rowid)
{
    QMutexLocker trava(&g_mutexUltimos);
    g_ultimosRowids.insert(conexao, rowid);
}

static qint64 UltimoRowidServidor(const QString& conexao)
{
    QMutexLocker trava(&g_mutexUltimos);
    return g_ultimosRowids.value(conexao);
}

QSqlDatabase Conexao(const QString& nome)
{
    return QSqlDatabase::database(nome, false);
}

// A statement a server could not prepare inside a transaction: the transaction is aborted, so no
// later statement can carry the server's text; it waits here for the caller's exec().
static thread_local QString t_erroPreparo;

QString TextoErroSQL(const QSqlQuery& q)
{
    // The stored text goes only to a query with no statement, which is what CriaQuery returns
    // after a server prepare failure. std::exchange clears it, so it is reported once.
    if (!t_erroPreparo.isEmpty() && q.lastQuery().isEmpty()) return std::exchange(t_erroPreparo, QString());
    return TextoErroBanco(q.lastError());
}

QSqlQuery CriaQuery(const QString& sql, const QVariantList& valores, const QString& conexao)
{
    QSqlQuery q(Conexao(conexao));
    if (!sql.isEmpty()) {
        // Forward-only: rows are read once, in order, so Qt need not keep them for scrolling back.
        q.setForwardOnly(true);
        if (!q.prepare(sql)) {
            // exec() would report only "No query"; keep SQLite's own text for the caller.
            const QString erro = TextoErroSQL(q);
            if (MotorDaConexao(conexao) == Motor::PostgreSQL) {
                t_erroPreparo = erro;
                // No second statement is sent to the aborted transaction. The empty query's exec()
                // fails, and TextoErroSQL then returns the stored text instead of the driver's
                // message.
                return QSqlQuery(Conexao(conexao));
            }
            // On SQLite the caller's exec() runs a call to bt_erro carrying the prepare error's
            // text, so that text is not lost.
            q.prepare(QStringLiteral("select bt_erro(?)"));
            q.addBindValue(erro);
            return q;
        }
        for (const QVariant& v : valores)
            q.addBindValue(v);
    }
    return q;
}

Resultado<QSqlQuery> AbreConsulta(const QString& sql, const QVariantList& valores, const QString& conexao)
{
    // Unlike CriaQuery, the query stays scrollable so a model can move back and forth through the
    // rows.
    QSqlQuery q(Conexao(conexao));
    if (!q.prepare(sql)) return Falha(TextoErroSQL(q));
    for (const QVariant& v : valores)
        q.addBindValue(v);
    if (!q.exec()) return Falha(TextoErroSQL(q));
    return q;
}

Resultado<ColunasTexto> LeColunasTexto(const QString& sql, const QString& campoTexto,
                                       const QString& campoValor, const QVariantList& valores,
                                       const QString& conexao)
{
    QSqlQuery q = CriaQuery(sql, valores, conexao);
    if (!q.exec()) return Falha(TextoErroSQL(q));
    const QSqlRecord registro = q.record();
    // An empty field name means that column is not read. A named column missing from the result
    // fails before any row is read.
    const int iTexto = campoTexto.isEmpty() ? -1 : registro.indexOf(campoTexto);
    const int iValor = campoValor.isEmpty() ? -1 : registro.indexOf(campoValor);
    if (!campoTexto.isEmpty() && iTexto < 0)
        return Falha(QStringLiteral("Campo não encontrado: ") + campoTexto);
    if (!campoValor.isEmpty() && iValor < 0)
        return Falha(QStringLiteral("Campo não encontrado: ") + campoValor);
    ColunasTexto saida;
    while (q.next()) {
        if (iTexto >= 0) saida.textos << q.value(iTexto).toString();
        if (iValor >= 0) saida.valores << q.value(iValor).toString();
    }
    return saida;
}

namespace {

bool EhInsercao(const QString& sql)
{
    const QStringView s = QStringView(sql).trimmed();
    // Example: "INSERT INTO t values (?)" qualifies; an insert that already has " returning "
    // keeps its own clause and goes the ordinary way.
    return s.startsWith(QLatin1String("insert "), Qt::CaseInsensitive) &&
           !sql.contains(QLatin1String(" returning "), Qt::CaseInsensitive);
}

} // namespace

Resultado<ExecucaoSQL> ExecutaSQL(const QString& sql, const QVariantList& valores, const QString& conexao)
{
    // PostgreSQL has no "last inserted row" of the connection: the insert hands back the rowid
    // every table there carries (see DDLDoMotor).
    if (MotorDaConexao(conexao) == Motor::PostgreSQL && EhInsercao(sql)) {
        QSqlQuery q = CriaQuery(sql + QStringLiteral(" returning rowid"), valores, conexao);
        if (!q.exec()) return Falha(TextoErroSQL(q));
        // The loop keeps the last returned rowid, so a multi-row insert records the key of its
        // last row.
        ExecucaoSQL r{q.numRowsAffected(), QVariant()};
        while (q.next())
            r.ultimoId = q.value(0);
        if (r.ultimoId.isValid()) GuardaUltimoRowid(conexao, r.ultimoId.toLongLong());
        return r;
    }
    const Motor motor = MotorDaConexao(conexao);
    // Statements that are not prepared go out as plain text, which cannot carry bound values, so
    // values are refused instead of dropped.
    if (!PodePreparar(sql, motor)) {
        if (!valores.isEmpty())
            return Falha(QStringLiteral("Este comando não aceita valores vinculados: ") + sql.left(60));
        // Tables made here get the server's types and rowid too (see DDLDoMotor).
        QSqlQuery q(Conexao(conexao));
        if (!q.exec(DDLDoMotor(sql, motor))) return Falha(TextoErroSQL(q));
        return ExecucaoSQL{q.numRowsAffected(), QVariant()};
    }
    QSqlQuery q = CriaQuery(sql, valores, conexao);
    if (!q.exec()) return Falha(TextoErroSQL(q));
    // QPSQL's lastInsertId() runs "select lastval()", whose error would abort the transaction.
    return ExecucaoSQL{q.numRowsAffected(), motor == Motor::SQLite ? q.lastInsertId() : QVariant()};
}

static Resultado<QVariant> PegaValor(const QString& sql, const QString& campo, const QVariantList& valores,
                                     const QString& conexao)
{
    QSqlQuery q = CriaQuery(sql, valores, conexao);
    if (!q.exec()) return Falha(TextoErroSQL(q));
    // No row gives a null QVariant: "" as text, false through ValorBooleano, 0 as an integer.
    if (!q.next()) return QVariant();
    if (campo.isEmpty()) return q.value(0);
    const int i = q.record().indexOf(campo);
    if (i < 0) return Falha(QStringLiteral("Campo não encontrado: ") + campo);
    return q.value(i);
}

Resultado<QString> PegaCampoSQL(const QString& sql, const QString& campo, const QVariantList& valores,
                                const QString& conexao)
{
    const Resultado<QVariant> v = PegaValor(sql, campo, valores, conexao);
    if (!v) return v.falha();
    return v->toString();
}

QString ColunaOrdemInsercao()
{
    return QStringLiteral("rowid");
}

Resultado<qint64> UltimoCodigoInserido(const QString& conexao)
{
    // On the server the key comes from the map ExecutaSQL fills, so it is 0 while this connection
    // has inserted nothing through ExecutaSQL.
    if (MotorDaConexao(conexao) == Motor::PostgreSQL) return UltimoRowidServidor(conexao);
    return PegaInteiroSQL(QStringLiteral("select last_insert_rowid()"), {}, conexao);
}

bool ValorBooleano(const QVariant& v)
{
    // Examples: "1" and "-1" give true; "0", "" and "abc" give false; " TRUE " gives true after
    // trimming.
    if (v.isNull()) return false;
    const QString t = v.toString().trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
    bool numero = false;
    const double d = t.toDouble(&numero);
    return numero && d != 0;
}

Resultado<bool> PegaCampoBoolSQL(const QString& sql, const QString& campo, const QVariantList& valores,
                                 const QString& conexao)
{
    const Resultado<QVariant> v = PegaValor(sql, campo, valores, conexao);
    if (!v) return v.falha();
    return ValorBooleano(*v);
}

Resultado<qint64> PegaInteiroSQL(const QString& sql, const QVariantList& valores, const QString& conexao)
{
    const Resultado<QVariant> v = PegaValor(sql, QString(), valores, conexao);
    if (!v) return v.falha();
    return v->toLongLong();
}

Transacao::Transacao(const QString& conexao) : m_conexao(conexao)
{
    // The counter is shared by every Transacao, so savepoint names bt_1, bt_2, … never repeat in
    // the program.
    static std::atomic<int> contador{0};
    QSqlDatabase db = Conexao(conexao);
    if (!db.isOpen()) {
        m_erro = QStringLiteral("Banco de dados fechado.");
        return;
    }
    QString sql = ComandoInicioTransacao(MotorDe(db));
    // An open transaction makes this one a savepoint, so nested use commits or rolls back only its
    // own part.
    if (TransacaoAberta(db)) {
        m_ponto = QStringLiteral("bt_%1").arg(++contador);
        sql = QStringLiteral("SAVEPOINT ") + m_ponto;
    }
    const Resultado<> r = ExecutaSQL(sql, {}, conexao);
    m_iniciada = r.ok();
    m_erro = r.erro();
}

Transacao::~Transacao()
{
    desfaz();
}

Resultado<> Transacao::confirma()
{
    // After a failed start or a second call confirma fails, returning the start error when there
    // was one.
    if (!m_iniciada || m_terminada)
        return Falha(m_erro.isEmpty() ? QStringLiteral("Transação não iniciada.") : m_erro);
    const Resultado<> r = ExecutaSQL(
        m_ponto.isEmpty() ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE ") + m_ponto, {}, m_conexao);
    // A failed commit or release rolls back at once, so the destructor finds the object already
    // ended.
    if (r)
        m_terminada = true;
    else
        desfaz();
    return r;
}

void Transacao::desfaz()
{
    // m_terminada is set before the statements run, so a failure is not retried by the destructor.
    // For a savepoint, rolling back to it and then releasing it removes it while the outer
    // transaction stays open.
    if (!m_iniciada || m_terminada) return;
    m_terminada = true;
    // A rollback that fails leaves SQLite to end the transaction itself; there is nothing else to do.
    if (m_ponto.isEmpty()) {
        (void)ExecutaSQL(QStringLiteral("ROLLBACK"), {}, m_conexao);
    } else {
        (void)ExecutaSQL(QStringLiteral("ROLLBACK TO ") + m_ponto, {}, m_conexao);
        (void)ExecutaSQL(QStringLiteral("RELEASE ") + m_ponto, {}, m_conexao);
    }
}
