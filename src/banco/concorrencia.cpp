/*
 * Offers optimistic row checks on PostgreSQL through the system column xmin, read as text; on
 * other engines the version is null and no comparison is made. A caller reads the version with
 * LeVersaoLinha, or selects ExpressaoVersaoLinha in its own query, and later hands it to
 * AtualizaLinhaConferindoVersao. TravaTabelaParaEscrita locks a whole table for writing on
 * PostgreSQL and does nothing elsewhere.
 */
#include "banco/concorrencia.h"

#include "banco/motor.h"
#include "banco/sql.h"

QString ExpressaoVersaoLinha(const QString& conexao)
{
    // The literal null keeps a select list the same width on every engine.
    return MotorDaConexao(conexao) == Motor::PostgreSQL ? QStringLiteral("xmin::text")
                                                        : QStringLiteral("null");
}

Resultado<QVariant> LeVersaoLinha(const QString& tabela, qint64 rowid, const QString& conexao)
{
    if (MotorDaConexao(conexao) != Motor::PostgreSQL) return QVariant();
    QSqlQuery q =
        CriaQuery(QStringLiteral("select xmin::text from %1 where rowid = ?").arg(tabela), {rowid}, conexao);
    if (!q.exec()) return Falha(TextoErroSQL(q));
    // A missing row gives a null version, so a later update with it compares by rowid alone.
    if (!q.next()) return QVariant();
    return q.value(0);
}

Resultado<> AtualizaLinhaConferindoVersao(const QString& tabela, qint64 rowid, const QVariant& versao,
                                          const QStringList& colunas, const QVariantList& valores,
                                          const QString& conexao)
{
    QStringList marcas;
    for (const QString& c : colunas)
        marcas << c + QStringLiteral(" = ?");
    // The xmin test is added only for a non-null version on PostgreSQL; otherwise rowid alone
    // picks the row.
    const bool confere = !versao.isNull() && MotorDaConexao(conexao) == Motor::PostgreSQL;
    if (marcas.isEmpty()) marcas << QStringLiteral("rowid = rowid"); // still checks and locks the row
    QVariantList todos = valores;
    todos << rowid;
    // Bound last, matching the extra placeholder that is appended after rowid.
    if (confere) todos << versao.toString();
    const Resultado<ExecucaoSQL> r =
        ExecutaSQL(QStringLiteral("update %1 set %2 where rowid = ?%3")
                       .arg(tabela, marcas.join(QStringLiteral(", ")),
                            confere ? QStringLiteral(" and xmin::text = ?") : QString()),
                   todos, conexao);
    if (!r) return r.falha();
    // Zero rows means the version no longer matched or the row is gone; the count tells them
    // apart: 1 gives TextoRegistroAlterado, 0 gives TextoRegistroExcluido.
    if (r->linhasAfetadas > 0) return {};
    const Resultado<qint64> existe = PegaInteiroSQL(
        QStringLiteral("select count(*) from %1 where rowid = ?").arg(tabela), {rowid}, conexao);
    if (!existe) return existe.falha();
    return Falha(*existe > 0 ? TextoRegistroAlterado : TextoRegistroExcluido);
}

Resultado<> TravaTabelaParaEscrita(const QString& tabela, const QString& conexao)
{
    // Other engines get success without any lock being taken.
    if (MotorDaConexao(conexao) != Motor::PostgreSQL) return {};
    // EXCLUSIVE: readers go on, every other writer of the table waits for our commit.
    const Resultado<ExecucaoSQL> r =
        ExecutaSQL(QStringLiteral("lock table %1 in exclusive mode").arg(tabela), {}, conexao);
    if (!r) return r.falha();
    return {};
}
