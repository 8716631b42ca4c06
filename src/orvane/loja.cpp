/*
 * Keeps messages in SQLite, in the file orvane.db3 of the given folder. Each LojaBNM opens its own
 * connection with a unique name, creates the table when missing and remembers whether that worked.
 * Each query method answers the saved error when it did not. Reads go through primeira, which
 * takes the first row of a fixed column list under a where/order clause. Qt connections belong to
 * the thread that made them, so each thread builds its own LojaBNM.
 */
#include "orvane/loja.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Numbers the connections, so two stores never share a Qt connection name, even on two threads.
QAtomicInt contador;

const char* TabelaMensagens = "create table if not exists Mensagens ("
                              " ID integer primary key autoincrement,"
                              " Tipo integer not null default 0,"
                              " Software integer default 0,"
                              " Solucao text,"
                              " Versao text,"
                              " Validade text,"
                              " UF text,"
                              " CNPJ text,"
                              " Arquivo blob,"
                              " Cognitivo text,"
                              " UsaNFe text, UsaNFC text, UsaNFS text, UsaCupom text,"
                              " Intervalo integer default 0,"
                              " Hint text,"
                              " Prioridade integer default 0,"
                              " IDWeb integer default 0,"
                              " Visualizado integer default 0)";

// primeira reads these columns by index 0 to 7, so their order here must stay as it is.
const char* Colunas =
    "select ID, Tipo, IDWeb, Validade, Intervalo, Hint, Prioridade, Visualizado from Mensagens ";

} // namespace

LojaBNM::LojaBNM(const QString& pasta)
    : m_conexao(QStringLiteral("orvane-%1").arg(contador.fetchAndAddRelaxed(1))), m_pasta(ComBarraBNM(pasta))
{
    // Step reached on failure (1 driver, 2 opening the file, 3 creating the table); it is written
    // into errobd.txt.
    int passo = 1;
    QString erro;
    {
        // The QSqlDatabase handle lives only in this block, so none is left held by the
        // constructor.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_conexao);
        if (!db.isValid()) {
            erro = QStringLiteral("SQLite indisponível");
        } else {
            passo = 2;
            db.setDatabaseName(m_pasta + QStringLiteral("orvane.db3"));
            // A query waits up to 1000 ms for a lock held by another connection before failing as
            // busy.
            db.setConnectOptions(QString::fromLatin1("QSQLITE_BUSY_TIMEOUT=1000"));
            if (!db.open()) {
                erro = db.lastError().text();
            } else {
                passo = 3;
                QSqlQuery q(db);
                if (!q.exec(QString::fromLatin1(TabelaMensagens)))
                    erro = q.lastError().text();
                else
                    m_aberta = true;
            }
        }
    }
    if (!m_aberta) {
        m_erro = erro;
        // QSaveFile replaces errobd.txt whole on commit, so only the latest failure is kept.
        QSaveFile f(m_pasta + QStringLiteral("errobd.txt"));
        if (f.open(QIODevice::WriteOnly)) {
            f.write(
                QStringLiteral("($CBD50) Erro ao criar banco (%1)\r\n%2\r\n").arg(passo).arg(erro).toUtf8());
            (void)f.commit();
        }
    }
}

LojaBNM::~LojaBNM()
{
    {
        // Inner scope drops this handle before removeDatabase, which warns when the connection is
        // still in use.
        QSqlDatabase db = QSqlDatabase::database(m_conexao, false);
        if (db.isOpen()) db.close();
    }
    QSqlDatabase::removeDatabase(m_conexao);
}

Resultado<> LojaBNM::grava(const RetornoBNM& m)
{
    if (!m_aberta) return Falha(m_erro);
    QSqlQuery q(QSqlDatabase::database(m_conexao));
    q.prepare(QStringLiteral(
        "insert into Mensagens (Tipo, Software, Validade, Arquivo, Intervalo, Hint, Prioridade, "
        "IDWeb, Visualizado) values (?, 0, ?, ?, ?, ?, ?, ?, 0)"));
    q.addBindValue(m.tipo);
    // An invalid date is stored as a null string.
    q.addBindValue(m.validade.isValid() ? m.validade.toString(Qt::ISODate) : QString());
    // A null archive is stored as an empty blob rather than SQL NULL.
    q.addBindValue(m.arquivo.isNull() ? QByteArray("") : m.arquivo);
    q.addBindValue(m.intervalo);
    q.addBindValue(m.hint);
    q.addBindValue(m.prioridade);
    // Several rows may share one IDWeb; readers take the one with the highest ID.
    q.addBindValue(m.id);
    if (!q.exec()) return Falha(q.lastError().text());
    return {};
}

Resultado<std::optional<MensagemBNM>> LojaBNM::primeira(const QString& sql, int valor)
{
    if (!m_aberta) return Falha(m_erro);
    QSqlQuery q(QSqlDatabase::database(m_conexao));
    q.prepare(QString::fromLatin1(Colunas) + sql);
    // Bound only when the clause has a placeholder; maisRecente has none, so its 0 is not used.
    if (sql.contains(QLatin1Char('?'))) q.addBindValue(valor);
    if (!q.exec()) return Falha(q.lastError().text());
    // No matching row is success with an empty optional, not an error.
    if (!q.next()) return std::optional<MensagemBNM>();
    MensagemBNM m;
    m.id = q.value(0).toInt();
    m.tipo = q.value(1).toInt();
    m.idWeb = q.value(2).toInt();
    // Read back in the ISO format grava wrote; an empty text gives an invalid date.
    m.validade = QDateTime::fromString(q.value(3).toString(), Qt::ISODate);
    m.intervalo = q.value(4).toInt();
    m.hint = q.value(5).toString();
    m.prioridade = q.value(6).toInt();
    m.visualizado = q.value(7).toInt() != 0;
    return std::optional<MensagemBNM>(m);
}

Resultado<std::optional<MensagemBNM>> LojaBNM::porIdWeb(int idWeb)
{
    return primeira(QStringLiteral("where IDWeb = ? order by ID desc"), idWeb);
}

Resultado<std::optional<MensagemBNM>> LojaBNM::maisRecente()
{
    return primeira(QStringLiteral("where Tipo <> 0 order by IDWeb desc, ID desc"), 0);
}

Resultado<std::optional<MensagemBNM>> LojaBNM::anterior(int idWeb)
{
    // The nearest smaller IDWeb. With IDWeb 3, 5 and 8 stored and 8 shown, this gives 5.
    return primeira(QStringLiteral("where Tipo <> 0 and IDWeb < ? order by IDWeb desc, ID desc"), idWeb);
}

Resultado<std::optional<MensagemBNM>> LojaBNM::proxima(int idWeb)
{
    // The nearest larger IDWeb. With IDWeb 3, 5 and 8 stored and 3 shown, this gives 5.
    return primeira(QStringLiteral("where Tipo <> 0 and IDWeb > ? order by IDWeb, ID desc"), idWeb);
}

Resultado<> LojaBNM::gravaArquivo(int idWeb, const QString& destino)
{
    if (!m_aberta) return Falha(m_erro);
    QSqlQuery q(QSqlDatabase::database(m_conexao));
    q.prepare(QStringLiteral("select Arquivo from Mensagens where IDWeb = ? order by ID desc"));
    q.addBindValue(idWeb);
    if (!q.exec()) return Falha(q.lastError().text());
    if (!q.next()) return Falha(QStringLiteral("Mensagem %1 não encontrada.").arg(idWeb));
    QSaveFile f(destino);
    if (!f.open(QIODevice::WriteOnly)) return Falha(f.errorString());
    // Only the owner may read or write the archive copy.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // A failed write shows up as a failed commit below, which also leaves destino as it was.
    f.write(q.value(0).toByteArray());
    if (!f.commit()) return Falha(f.errorString());
    return {};
}

Resultado<int> LojaBNM::quantidade()
{
    if (!m_aberta) return Falha(m_erro);
    QSqlQuery q(QSqlDatabase::database(m_conexao));
    if (!q.exec(QStringLiteral("select count(*) from Mensagens")) || !q.next())
        return Falha(q.lastError().text());
    return q.value(0).toInt();
}
