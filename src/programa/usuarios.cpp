/*
 * Builds and runs the SQL behind the users window: the query of visible users with positional
 * parameters, a count of other users with the same login, and deletion of one user's rows from a
 * fixed list of per-user tables. Each function returns a Resultado. The deletes stop at the first
 * failure and leave any rollback to the caller's transaction.
 */
#include "programa/usuarios.h"

namespace {
// The tables of a user's own data that go with the user, in this order.
const char* const kDadosDoUsuario[] = {"configPessoal", "compromissos", "devocionais",
                                       "oracoes",       "planejamento", "capitulosLidos",
                                       "anotacoes",     "favoritos",    "planoLeitura"};
} // namespace

ConsultaSQL ConsultaUsuariosVisiveis(int usuarioAtual, const QList<qint64>& adicionados)
{
    ConsultaSQL c;
    // Every column plus the rowid under ColunaRowid.
    c.sql = QStringLiteral("select *, rowid as %1 from usuarios where codigo = ?")
                .arg(QLatin1String(ColunaRowid));
    c.valores << usuarioAtual;
    // With adicionados {7, 9} the SQL ends "where codigo = ? or codigo in (?, ?)" and valores is
    // [usuarioAtual, 7, 9]; an empty list leaves only the current user.
    if (!adicionados.isEmpty()) {
        QStringList marcas;
        for (qint64 codigo : adicionados) {
            marcas << QStringLiteral("?");
            c.valores << codigo;
        }
        c.sql += QStringLiteral(" or codigo in (") + marcas.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    return c;
}

Resultado<bool> LoginDeOutroUsuario(const QString& login, qint64 codigo, const QString& conexao)
{
    const Resultado<qint64> outros =
        PegaInteiroSQL(QStringLiteral("select count(*) from usuarios where login = ? and codigo <> ?"),
                       {login, codigo}, conexao);
    if (!outros) return outros.falha();
    // True as soon as one other row has this login.
    return *outros > 0;
}

Resultado<> ApagaDadosDoUsuario(qint64 codigo, const QString& conexao)
{
    // Table names come only from kDadosDoUsuario and are deleted in its order; the user's code is
    // bound as a parameter.
    for (const char* tabela : kDadosDoUsuario) {
        const Resultado<> r = ExecutaSQL(
            QStringLiteral("delete from %1 where usuario = ?").arg(QLatin1String(tabela)), {codigo}, conexao);
        // Returns the first failure; later tables are left untouched.
        if (!r) return r;
    }
    return {};
}
