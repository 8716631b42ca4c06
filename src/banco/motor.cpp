/*
 * Tells which engine a connection uses and adapts the data layer to PostgreSQL. It parses and
 * rebuilds server addresses, rewrites SQLite table statements into the server's types, decides
 * which statements the server may prepare, and asks the driver's native handle whether a
 * transaction is open. The engine comes only from the driver name, so any driver other than QPSQL
 * counts as SQLite. TextoEnderecoServidor writes back the fields LeEnderecoServidor fills, and
 * ChaveCofreServidor is built on that text.
 */
#include "banco/motor.h"

#include "banco/conexao.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <QUrl>
#include <QUrlQuery>
#include <libpq-fe.h>
#include <sqlite3.h>

Motor MotorDe(const QSqlDatabase& db)
{
    return db.driverName() == QLatin1String("QPSQL") ? Motor::PostgreSQL : Motor::SQLite;
}

Motor MotorDaConexao(const QString& conexao)
{
    // false looks up the registered connection without opening it, so asking the engine leaves a
    // closed connection closed.
    return MotorDe(QSqlDatabase::database(conexao, false));
}

bool EhEnderecoServidor(const QString& caminho)
{
    return caminho.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
           caminho.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

Resultado<EnderecoServidor> LeEnderecoServidor(const QString& endereco)
{
    const auto invalido = [&](const QString& motivo) {
        return Falha(QStringLiteral("O endereço do servidor '") + endereco +
                     QStringLiteral("' não é válido: ") + motivo);
    };
    if (!EhEnderecoServidor(endereco)) return invalido(QStringLiteral("deve começar com postgresql://."));
    // StrictMode makes malformed characters a parse error instead of silently correcting them, so
    // isValid() reports them with a reason.
    const QUrl url(endereco, QUrl::StrictMode);
    if (!url.isValid()) return invalido(url.errorString());
    if (!url.password().isEmpty())
        return invalido(
            QStringLiteral("a senha não vai no endereço; ela fica no cofre de senhas do sistema."));
    EnderecoServidor e;
    e.host = url.host();
    // Without a port the default 5432 is used; the path "/biblia" gives banco "biblia" once its
    // leading slash is dropped.
    e.porta = url.port(5432);
    e.banco = url.path().mid(1);
    e.usuario = url.userName();
    const QUrlQuery consulta(url);
    for (const auto& [chave, valor] : consulta.queryItems(QUrl::FullyDecoded)) {
        if (chave == QLatin1String("host"))
            e.host = valor;
        else if (chave == QLatin1String("port")) {
            bool ok = false;
            e.porta = valor.toInt(&ok);
            // A port that is not a number, or one out of range such as 0 or 70000, rejects the
            // address.
            if (!ok || e.porta <= 0 || e.porta > 65535) return invalido(QStringLiteral("porta inválida."));
        } else if (chave == QLatin1String("sslmode")) {
            static const QStringList modos = {QStringLiteral("disable"),   QStringLiteral("allow"),
                                              QStringLiteral("prefer"),    QStringLiteral("require"),
                                              QStringLiteral("verify-ca"), QStringLiteral("verify-full")};
            if (!modos.contains(valor)) return invalido(QStringLiteral("modo TLS desconhecido: ") + valor);
            e.modoTls = valor;
        } else if (chave == QLatin1String("user"))
            e.usuario = valor;
        else if (chave == QLatin1String("dbname"))
            e.banco = valor;
        else
            return invalido(QStringLiteral("parâmetro desconhecido: ") + chave);
    }
    // A slash left in banco means the path had more than one segment, as in "/a/b".
    if (e.banco.isEmpty() || e.banco.contains(QLatin1Char('/')))
        return invalido(QStringLiteral("falta o nome do banco de dados."));
    if (e.host.isEmpty()) return invalido(QStringLiteral("falta o servidor."));
    return e;
}

QString TextoEnderecoServidor(const EnderecoServidor& e)
{
    QUrl url;
    url.setScheme(QStringLiteral("postgresql"));
    url.setUserName(e.usuario);
    QUrlQuery consulta;
    // A socket folder cannot be a URL host, so it goes into the host query item and the port
    // follows it there. In both branches 5432 is left out, so a parsed address with the default
    // port reads back as the same text.
    if (e.host.startsWith(QLatin1Char('/'))) {
        url.setHost(QString());
        consulta.addQueryItem(QStringLiteral("host"), e.host);
        if (e.porta != 5432) consulta.addQueryItem(QStringLiteral("port"), QString::number(e.porta));
    } else {
        url.setHost(e.host);
        if (e.porta != 5432) url.setPort(e.porta);
    }
    url.setPath(QLatin1Char('/') + e.banco);
    if (!e.modoTls.isEmpty()) consulta.addQueryItem(QStringLiteral("sslmode"), e.modoTls);
    if (!consulta.isEmpty()) url.setQuery(consulta);
    QString texto = url.toString(QUrl::FullyEncoded);
    // QUrl drops the "//" authority marker when the host is empty.
    if (!texto.startsWith(QLatin1String("postgresql://")))
        texto.replace(0, int(qstrlen("postgresql:")), QStringLiteral("postgresql://"));
    return texto;
}

QString ChaveCofreServidor(const EnderecoServidor& e)
{
    // The TLS mode is cleared before building the key, so changing sslmode still finds the same
    // stored password.
    EnderecoServidor semTls = e;
    semTls.modoTls.clear();
    return QStringLiteral("servidorBanco:") + TextoEnderecoServidor(semTls);
}

QString DDLDoMotor(const QString& sql, Motor motor)
{
    if (motor == Motor::SQLite) return sql;
    QString r = sql;
    // Already in the server's words (the data layer may pass a statement twice).
    static const QRegularExpression feito(QStringLiteral("\\browid\\s+bigint\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    if (r.contains(feito)) return r;
    static const QRegularExpression chave(
        QStringLiteral("\\binteger\\s+primary\\s+key(\\s+autoincrement)?\\b"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression inteiro(QStringLiteral("\\binteger\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression blob(QStringLiteral("\\bblob\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression criaTabela(
        QStringLiteral("^\\s*create\\s+table\\s+(if\\s+not\\s+exists\\s+)?(\\w+)\\s*\\("),
        QRegularExpression::CaseInsensitiveOption);
    // The key column stands for SQLite's rowid: "rowid" is kept equal to it.
    QString colunaChave;
    // Only create table statements get the key name and the added rowid column; other statements
    // get just the type rewrites.
    const QRegularExpressionMatch m = criaTabela.match(r);
    if (m.hasMatch()) {
        static const QRegularExpression nomeChave(
            QStringLiteral("[(,]\\s*(\\w+)\\s+integer\\s+primary\\s+key"),
            QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch k = nomeChave.match(r);
        // Example: "create table t (codigo integer primary key, nome text)" captures "codigo".
        if (k.hasMatch()) colunaChave = k.captured(1);
    }
    // The key phrase is first swapped for a marker so the general integer-to-bigint rewrite below
    // cannot touch the "integer" inside it; the marker is expanded afterwards.
    r.replace(chave, QStringLiteral("BT_CHAVE"));
    r.replace(inteiro, QStringLiteral("bigint"));
    r.replace(blob, QStringLiteral("bytea"));
    r.replace(QStringLiteral("BT_CHAVE"),
              QStringLiteral("bigint generated by default as identity primary key"));
    // Last, so that "insert into t values (...)" still fills the table's own columns.
    const qsizetype fim = r.lastIndexOf(QLatin1Char(')'));
    // Inserting before the last ")" puts the column at the end of the column list, e.g. "(codigo
    // integer primary key, nome text)" ends "nome text, rowid bigint generated always as (codigo)
    // stored unique)". The position check skips a statement with no ")" after the opening one.
    if (m.hasMatch() && fim > m.capturedEnd(0)) {
        const QString rowid =
            colunaChave.isEmpty()
                ? QStringLiteral(", rowid bigint generated by default as identity unique")
                : QStringLiteral(", rowid bigint generated always as (%1) stored unique").arg(colunaChave);
        r.insert(fim, rowid);
    }
    return r;
}

bool PodePreparar(const QString& sql, Motor motor)
{
    if (motor == Motor::SQLite) return true;
    // Only the leading run of letters is compared, lowercased, so " Select ..." and "WITH x as
    // ..." can be prepared while "create", "begin" and "savepoint" cannot.
    const QStringView s = QStringView(sql).trimmed();
    qsizetype fim = 0;
    while (fim < s.size() && s.at(fim).isLetter())
        ++fim;
    const QString palavra = s.left(fim).toString().toLower();
    static const QStringList preparaveis = {QStringLiteral("select"), QStringLiteral("insert"),
                                            QStringLiteral("update"), QStringLiteral("delete"),
                                            QStringLiteral("values"), QStringLiteral("with")};
    return preparaveis.contains(palavra);
}

bool TransacaoAberta(const QSqlDatabase& db)
{
    if (!db.isValid() || !db.driver() || !db.isOpen()) return false;
    // handle() wraps the driver's native connection pointer. Its type name is checked before the
    // cast because reading it as the wrong type would be undefined.
    const QVariant v = db.driver()->handle();
    if (MotorDe(db) == Motor::PostgreSQL) {
        // Qt names libpq's connection type by its struct tag.
        if (!v.isValid() || (qstrcmp(v.typeName(), "pg_conn*") != 0 && qstrcmp(v.typeName(), "PGconn*") != 0))
            return false;
        PGconn* c = *static_cast<PGconn* const*>(v.constData());
        const PGTransactionStatusType s = PQtransactionStatus(c);
        // ACTIVE (a command running) and INERROR (a failed statement waiting for rollback) both
        // count as inside a transaction.
        return s == PQTRANS_INTRANS || s == PQTRANS_INERROR || s == PQTRANS_ACTIVE;
    }
    sqlite3* h = HandleSQLite(db);
    // SQLite's autocommit flag is 0 exactly while a transaction is open.
    return h && sqlite3_get_autocommit(h) == 0;
}

QString ComandoInicioTransacao(Motor motor)
{
    return motor == Motor::SQLite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN");
}
