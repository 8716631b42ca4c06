/*
 * Builds insert, update and delete statements for one table row addressed by rowid and runs them
 * through ExecutaSQL on the given connection. Only the table and column names go into the SQL
 * text; every value is bound.
 */
#include "cadastro/registro.h"

Resultado<qint64> InsereRegistro(const QString& tabela, const QStringList& colunas,
                                 const QVariantList& valores, const QString& conexao)
{
    QStringList marcas;
    // There is one placeholder per column, so valores must hold as many entries as colunas, in the
    // same order.
    for (qsizetype i = 0; i < colunas.size(); ++i)
        marcas << QStringLiteral("?");
    const Resultado<ExecucaoSQL> r =
        colunas.isEmpty()
            ? ExecutaSQL(QStringLiteral("insert into %1 default values").arg(tabela), {}, conexao)
            : ExecutaSQL(
                  QStringLiteral("insert into %1 (%2) values (%3)")
                      .arg(tabela, colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
                  valores, conexao);
    if (!r) return r.falha();
    return r->ultimoId.toLongLong();
}

Resultado<> AtualizaRegistro(const QString& tabela, qint64 rowid, const QStringList& colunas,
                             const QVariantList& valores, const QString& conexao)
{
    // An empty column list returns success without running any statement.
    if (colunas.isEmpty()) return {};
    QStringList marcas;
    for (const QString& c : colunas)
        marcas << c + QStringLiteral(" = ?");
    return ExecutaSQL(
        QStringLiteral("update %1 set %2 where rowid = ?").arg(tabela, marcas.join(QStringLiteral(", "))),
        valores + QVariantList{rowid}, conexao);
}

Resultado<> ApagaRegistro(const QString& tabela, qint64 rowid, const QString& conexao)
{
    return ExecutaSQL(QStringLiteral("delete from %1 where rowid = ?").arg(tabela), {rowid}, conexao);
}
