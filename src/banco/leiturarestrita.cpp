/*
 * Opens a separate read-only SQLite connection. Its setup copies each listed table that has a
 * usuario column into a temporary table holding one user's rows, and only then installs an
 * authorizer and a progress handler that share the Estado. The authorizer judges every table,
 * column, function and command a statement uses. The progress handler stops a statement on cancel
 * or when its time inside the database passes the limit. ConsultaRestrita resets that state for
 * each statement, times each exec and next with Passo, and turns a recorded stop or refusal into a
 * Portuguese message.
 */
#include "banco/leiturarestrita.h"

#include "banco/conexao.h"

#include <QElapsedTimer>
#include <QSet>
#include <QSqlError>
#include <QUuid>
#include <sqlite3.h>

struct ConexaoRestrita::Estado
{
    enum class Parada
    {
        Nenhuma,
        Tempo,
        Cancelada
    };
    QSet<QString> tabelas;        // lower case, read from main
    QSet<QString> tabelasUsuario; // lower case, read only from their temporary copies
    QSet<QString> colunasOcultas; // "tabela.coluna", lower case
    int limiteMs = 5000;
    // Not owned, and read on every progress call, so the flag must outlive the statements run on
    // the connection.
    const std::atomic<bool>* cancelar = nullptr;
    QElapsedTimer relogio;
    qint64 gastoMs = 0; // time the running statement spent in the database before this step
    qint64 inicio = -1; // when the current step began (relogio), -1 outside a step
    Parada parada = Parada::Nenhuma;
    QString recusa; // what the authorizer refused last
};

namespace {

using Estado = ConexaoRestrita::Estado;

// Every thousand virtual machine steps: stop when cancelled or past the limit.
int Progresso(void* dados)
{
    // Returning nonzero makes SQLite interrupt the running statement. parada records the reason,
    // because the interruption error SQLite reports is the same for both causes.
    auto* e = static_cast<Estado*>(dados);
    if (e->cancelar && e->cancelar->load(std::memory_order_relaxed)) {
        e->parada = Estado::Parada::Cancelada;
        return 1;
    }
    // Only time inside exec and next counts. For example, with gastoMs 3000, a step begun at 10000
    // and the clock at 12100, 3000 + 2100 = 5100 > 5000 stops the statement. Outside a step inicio
    // is -1, so only the cancel is checked.
    if (e->inicio >= 0 && e->gastoMs + (e->relogio.elapsed() - e->inicio) > e->limiteMs) {
        e->parada = Estado::Parada::Tempo;
        return 1;
    }
    return 0;
}

QString Minusculo(const char* s)
{
    return s ? QString::fromUtf8(s).toLower() : QString();
}

// Functions that reach files or load code.
bool FuncaoProibida(const QString& nome)
{
    static const QSet<QString> proibidas = {
        QStringLiteral("load_extension"),  QStringLiteral("readfile"),
        QStringLiteral("writefile"),       QStringLiteral("edit"),
        QStringLiteral("fts3_tokenizer"),  QStringLiteral("lsmode"),
        QStringLiteral("zipfile"),         QStringLiteral("sqlar_compress"),
        QStringLiteral("sqlar_uncompress")};
    return proibidas.contains(nome);
}

// SQLite authorizer, called while a statement is prepared, once for each table column, function
// and command it uses. SQLITE_DENY makes the prepare fail; SQLITE_IGNORE makes a column read as
// null.
int Autoriza(void* dados, int acao, const char* a1, const char* a2, const char* banco, const char*)
{
    auto* e = static_cast<Estado*>(dados);
    const QString tabela = Minusculo(a1);
    switch (acao) {
    case SQLITE_SELECT:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    case SQLITE_FUNCTION: {
        const QString nome = Minusculo(a2);
        if (!FuncaoProibida(nome)) return SQLITE_OK;
        e->recusa = QStringLiteral("a função %1").arg(nome);
        return SQLITE_DENY;
    }
    case SQLITE_UPDATE:
        // SQLite asks this itself the first time a table-valued function is used; the file is
        // opened read-only, so nothing can really change it.
        if ((tabela == QLatin1String("sqlite_master") || tabela == QLatin1String("sqlite_schema")) &&
            Minusculo(banco) == QLatin1String("main"))
            return SQLITE_OK;
        e->recusa = QStringLiteral("comandos que alteram o banco de dados");
        return SQLITE_DENY;
    case SQLITE_READ: {
        // The schema name is the one written ("main.x") or the one the name resolved to; an
        // unqualified name finds the temporary copies first.
        const QString esquema = Minusculo(banco);
        const QString coluna = Minusculo(a2);
        if (tabela.startsWith(QLatin1String("pragma_"))) {
            e->recusa = QStringLiteral("o comando PRAGMA %1").arg(tabela.mid(7));
            return SQLITE_DENY;
        }
        static const QSet<QString> internas = {
            QStringLiteral("sqlite_master"),      QStringLiteral("sqlite_schema"),
            QStringLiteral("sqlite_temp_master"), QStringLiteral("sqlite_temp_schema"),
            QStringLiteral("sqlite_sequence"),    QStringLiteral("segurancabanco")};
        // An internal table never takes the shortcut below, so unless it is listed, its reads are
        // refused by the list check.
        const bool interna = internas.contains(tabela) || tabela.startsWith(QLatin1String("sqlite_stat"));
        // The same first use of a table-valued function reads the schema's row numbers.
        if (tabela == QLatin1String("sqlite_master") && esquema == QLatin1String("main") &&
            coluna == QLatin1String("rowid"))
            return SQLITE_OK;
        // A source none of whose columns is read comes with no schema: a common table expression,
        // or a table only counted. No column of it is read.
        if (coluna.isEmpty() && esquema.isEmpty() && !interna) return SQLITE_OK;
        bool permitida = false;
        // A per-user table may be read only through its temporary copy, and an ordinary listed
        // table only outside temp, so neither name can reach the same-named table in the other
        // schema.
        if (e->tabelasUsuario.contains(tabela))
            permitida = esquema != QLatin1String("main");
        else if (e->tabelas.contains(tabela))
            permitida = esquema != QLatin1String("temp");
        if (!permitida) {
            e->recusa = QStringLiteral("a tabela %1").arg(QString::fromUtf8(a1 ? a1 : ""));
            if (!esquema.isEmpty() && esquema != QLatin1String("main") && esquema != QLatin1String("temp"))
                e->recusa = QStringLiteral("a tabela %1.%2").arg(esquema, QString::fromUtf8(a1 ? a1 : ""));
            return SQLITE_DENY;
        }
        // A hidden column is allowed but reads as null, so queries naming it still run.
        if (e->colunasOcultas.contains(tabela + QLatin1Char('.') + coluna)) return SQLITE_IGNORE;
        return SQLITE_OK;
    }
    case SQLITE_PRAGMA:
        e->recusa = QStringLiteral("o comando PRAGMA %1").arg(QString::fromUtf8(a1 ? a1 : ""));
        return SQLITE_DENY;
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
        e->recusa = QStringLiteral("o comando ATTACH");
        return SQLITE_DENY;
    default:
        e->recusa = QStringLiteral("comandos que alteram o banco de dados");
        return SQLITE_DENY;
    }
}

QString Aspas(const QString& nome)
{
    return QLatin1Char('"') + QString(nome).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

} // namespace

QString TextoConsultaInterrompida(int limiteMs)
{
    // Formatted with 'g' and three significant digits: 5000 ms gives 5, and 2500 gives 2.5.
    return QStringLiteral("A consulta foi interrompida: passou de %1 segundos.")
        .arg(limiteMs / 1000.0, 0, 'g', 3);
}

QString TextoConsultaCancelada()
{
    return QStringLiteral("A consulta foi cancelada.");
}

ConexaoRestrita::ConexaoRestrita() : m_estado(std::make_unique<Estado>())
{
    m_estado->relogio.start();
}

ConexaoRestrita::~ConexaoRestrita()
{
    // The connection goes before the state its handlers point to.
    if (!m_nome.isEmpty()) FechaBanco(m_nome);
}

bool ConexaoRestrita::aberta() const
{
    return !m_nome.isEmpty() && banco().isOpen();
}

QSqlDatabase ConexaoRestrita::banco() const
{
    return m_nome.isEmpty() ? QSqlDatabase() : QSqlDatabase::database(m_nome, false);
}

void ConexaoRestrita::defineLimite(int ms)
{
    // Zero or a negative value becomes 1 ms, so every statement keeps some limit.
    m_estado->limiteMs = qMax(1, ms);
}

int ConexaoRestrita::limite() const
{
    return m_estado->limiteMs;
}

void ConexaoRestrita::defineCancelamento(const std::atomic<bool>* cancelar)
{
    m_estado->cancelar = cancelar;
}

Resultado<> ConexaoRestrita::abre(const QString& caminho, const RegrasLeitura& regras)
{
    // Reopening closes the previous connection first, and its temporary copies go with it.
    if (!m_nome.isEmpty()) FechaBanco(m_nome);
    // A fresh name on each open keeps connections of different objects and threads apart in Qt's
    // connection registry.
    m_nome = QStringLiteral("restrita-") + QUuid::createUuid().toString(QUuid::Id128);
    if (caminho.isEmpty() || caminho == QLatin1String(":memory:"))
        return Falha(QStringLiteral("O banco de dados não está aberto."));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_nome);
        db.setDatabaseName(caminho);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open()) return Falha(TextoErroBanco(db.lastError()));
        if (auto r = PreparaConexao(db); !r) return r;
    }
    Estado& e = *m_estado;
    e.tabelas.clear();
    e.tabelasUsuario.clear();
    e.colunasOcultas.clear();
    for (const QString& c : regras.colunasOcultas)
        e.colunasOcultas.insert(c.toLower());
    QSqlDatabase db = banco();
    for (const QString& t : regras.tabelas) {
        const QString tabela = t.toLower();
        QSqlQuery q(db);
        q.prepare(QStringLiteral("select count(*) from pragma_table_info(?) where lower(name) = 'usuario'"));
        q.addBindValue(t);
        if (!q.exec() || !q.next()) return Falha(TextoErroBanco(q.lastError()));
        if (q.value(0).toInt() == 0) {
            e.tabelas.insert(tabela);
            continue;
        }
        QSqlQuery copia(db);
        copia.prepare(
            QStringLiteral("create temp table %1 as select * from main.%1 where usuario = ?").arg(Aspas(t)));
        copia.addBindValue(regras.usuario);
        if (!copia.exec()) return Falha(TextoErroBanco(copia.lastError()));
        e.tabelasUsuario.insert(tabela);
    }
    sqlite3* h = HandleSQLite(db);
    if (!h) return Falha(QStringLiteral("O banco de dados não é SQLite."));
    // Both handlers get the Estado pointer, which stays valid until the destructor has closed the
    // connection.
    sqlite3_set_authorizer(h, &Autoriza, m_estado.get());
    // The progress handler runs every 1000 virtual machine instructions, so a stop takes effect
    // within that many steps.
    sqlite3_progress_handler(h, 1000, &Progresso, m_estado.get());
    return {};
}

ConsultaRestrita::ConsultaRestrita(ConexaoRestrita& conexao) : m_conexao(conexao), m_consulta(conexao.banco())
{
    m_consulta.setForwardOnly(true);
}

Resultado<> ConsultaRestrita::falha()
{
    Estado& e = *m_conexao.m_estado;
    const QSqlError erro = m_consulta.lastError();
    m_cancelada = e.parada != Estado::Parada::Nenhuma;
    if (e.parada == Estado::Parada::Tempo) return Falha(TextoConsultaInterrompida(e.limiteMs));
    if (e.parada == Estado::Parada::Cancelada) return Falha(TextoConsultaCancelada());
    // Whatever failed after a refusal failed because of it (the provider's words vary).
    if (!e.recusa.isEmpty())
        return Falha(QStringLiteral("Acesso recusado: o relatório não pode usar %1.").arg(e.recusa));
    return Falha(TextoErroBanco(erro));
}

namespace {

// Times one step of the statement against its limit.
class Passo
{
public:
    // Setting inicio turns on the time check in Progresso. The destructor adds the step's time to
    // gastoMs and turns the check off again, so time spent between steps is never counted.
    explicit Passo(Estado& e) : m_e(e) { m_e.inicio = m_e.relogio.elapsed(); }
    ~Passo()
    {
        m_e.gastoMs += m_e.relogio.elapsed() - m_e.inicio;
        m_e.inicio = -1;
    }

private:
    Estado& m_e;
};

} // namespace

Resultado<> ConsultaRestrita::executa(const QString& sql, const QVariantList& valores)
{
    Estado& e = *m_conexao.m_estado;
    // Each statement starts with a fresh time budget and with no stop or refusal left over from
    // the previous one.
    e.gastoMs = 0;
    e.parada = Estado::Parada::Nenhuma;
    e.recusa.clear();
    m_cancelada = false;
    if (!m_conexao.aberta()) return Falha(QStringLiteral("O banco de dados não está aberto."));
    // Refusals happen at prepare, so a denied table fails here and the message uses its recusa
    // text.
    if (!m_consulta.prepare(sql)) return falha();
    for (const QVariant& v : valores)
        m_consulta.addBindValue(v);
    Passo passo(e);
    if (!m_consulta.exec()) return falha();
    return {};
}

Resultado<bool> ConsultaRestrita::proxima()
{
    Estado& e = *m_conexao.m_estado;
    bool linha = false;
    {
        Passo passo(e);
        linha = m_consulta.next();
    }
    if (linha) return true;
    // next returns false both at the end and on errors. Only a valid error makes it a failure,
    // which is converted to Resultado<bool> through falha().
    if (m_consulta.lastError().isValid()) return falha().falha();
    return false;
}
