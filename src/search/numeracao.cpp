/*
 * Hands out sequential codes from the codigos table, keeping one counter per table or, when
 * porUsuario is set, per table and user. ProximoCodigo creates a counter at 0 on its first use,
 * reads it, adds 1 to it and returns the value read plus one. Each failure returns 0 with the
 * provider's text in *erro. ProximoCodigoUsuario draws from the shared counter of usuarios and
 * moves it past the highest user code already in the table.
 */
#include "search/numeracao.h"

#include "data/sql.h"

#include <QVariantList>

namespace {
// The value 0 signals failure; the codes handed out start at 1, so 0 is never one of them.
qint64 Falha(QString* erro, const QString& texto)
{
    if (erro) *erro = texto;
    return 0;
}
} // namespace

qint64 ProximoCodigo(const QString& tabela, int usuario, bool porUsuario, QString* erro)
{
    const QString filtro = porUsuario ? QStringLiteral(" and usuario = ?") : QString();
    QVariantList chave{tabela};
    if (porUsuario) chave << usuario;

    QString e;
    const qint64 ct = PegaInteiroSQL(
        QStringLiteral("select count(tabela) as ct from codigos where tabela = ?") + filtro, chave, &e);
    if (!e.isEmpty()) return Falha(erro, e);
    // First use for this key: a row starting at 0 makes the first code 1, and a shared counter
    // stores usuario as 0.
    if (ct == 0) {
        const ResultadoSQL r =
            ExecutaSQL(QStringLiteral("insert into codigos (tabela, usuario, codigo) values (?, ?, 0)"),
                       {tabela, porUsuario ? usuario : 0});
        if (!r) return Falha(erro, r.erro);
    }
    const qint64 n =
        PegaInteiroSQL(QStringLiteral("select codigo from codigos where tabela = ?") + filtro, chave, &e);
    if (!e.isEmpty()) return Falha(erro, e);
    const ResultadoSQL r =
        ExecutaSQL(QStringLiteral("update codigos set codigo = codigo + 1 where tabela = ?") + filtro, chave);
    if (!r) return Falha(erro, r.erro);
    if (erro) erro->clear();
    // The value read plus one equals the stored counter after the update, e.g. a counter at 41
    // becomes 42 and 42 is returned.
    return n + 1;
}

qint64 ProximoCodigoUsuario(QString* erro)
{
    QString e;
    const qint64 contador = ProximoCodigo(QStringLiteral("usuarios"), 0, false, &e);
    // ProximoCodigo reports failure as 0, with its text in e.
    if (contador == 0) return Falha(erro, e);
    const qint64 maior = PegaInteiroSQL(QStringLiteral("select max(codigo) from usuarios"), {}, &e);
    if (!e.isEmpty()) return Falha(erro, e);
    // If the counter gave 5 but the table already holds 9, the counter is set to 10 and 10 is
    // returned, so the next call gives 11.
    if (contador > maior) return contador;
    // A counter behind the table (a database made before it counted users): catch up.
    const ResultadoSQL r = ExecutaSQL(QStringLiteral("update codigos set codigo = ? where tabela = ?"),
                                      {maior + 1, QStringLiteral("usuarios")});
    if (!r) return Falha(erro, r.erro);
    return maior + 1;
}
