/*
 * Gives out new record numbers from the codigos counter table. ProximoCodigo locks that table for
 * writing, creates the counter row at 0 on first use, reads it, advances it by one and returns the
 * value it read plus one. ProximoCodigoUsuario draws from the "usuarios" counter. When that number
 * is not above the users table's highest code, it moves the counter to the highest code plus one
 * and returns that instead.
 */
#include "cadastro/numeracao.h"

#include "banco/concorrencia.h"
#include "banco/sql.h"

#include <QVariantList>

Resultado<qint64> ProximoCodigo(const QString& tabela, int usuario, bool porUsuario, const QString& conexao)
{
    // Per-user tables key the counter by table and usuario; shared ones key it by table alone.
    const QString filtro = porUsuario ? QStringLiteral(" and usuario = ?") : QString();
    QVariantList chave{tabela};
    if (porUsuario) chave << usuario;
    // Another computer reading the same counter before we advance it would get the same number.
    if (auto trava = TravaTabelaParaEscrita(QStringLiteral("codigos"), conexao); !trava) return trava.falha();

    const Resultado<qint64> ct = PegaInteiroSQL(
        QStringLiteral("select count(tabela) as ct from codigos where tabela = ?") + filtro, chave, conexao);
    if (!ct) return ct;
    // For a key with no row yet, the counter starts at 0, so the first number returned is 1.
    if (*ct == 0) {
        const Resultado<> r =
            ExecutaSQL(QStringLiteral("insert into codigos (tabela, usuario, codigo) values (?, ?, 0)"),
                       {tabela, porUsuario ? usuario : 0}, conexao);
        if (!r) return r.falha();
    }
    const Resultado<qint64> n = PegaInteiroSQL(
        QStringLiteral("select codigo from codigos where tabela = ?") + filtro, chave, conexao);
    if (!n) return n;
    const Resultado<> r = ExecutaSQL(
        QStringLiteral("update codigos set codigo = codigo + 1 where tabela = ?") + filtro, chave, conexao);
    if (!r) return r.falha();
    // Example: a counter read as 5 is updated to 6, and 6 is returned, so the row always holds the
    // last number given.
    return *n + 1;
}

Resultado<qint64> ProximoCodigoUsuario()
{
    const Resultado<qint64> contador = ProximoCodigo(QStringLiteral("usuarios"), 0, false);
    if (!contador) return contador;
    const Resultado<qint64> maior = PegaInteiroSQL(QStringLiteral("select max(codigo) from usuarios"));
    if (!maior) return maior;
    // Example: the counter gives 4 while max(codigo) is 7. The counter row is set to 8 and 8 is
    // returned, so the next call gives 9.
    if (*contador > *maior) return contador;
    // A counter behind the table (a database made before it counted users): catch up.
    const Resultado<> r = ExecutaSQL(QStringLiteral("update codigos set codigo = ? where tabela = ?"),
                                     {*maior + 1, QStringLiteral("usuarios")});
    if (!r) return r.falha();
    return *maior + 1;
}
