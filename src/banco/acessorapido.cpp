/*
 * Reads, counts and clears a user's quick-access rows in rapidAction through the sql helpers; each
 * function returns a Resultado whose failure carries the SQL error text. ContaAcessoRapido counts
 * the matching rows and then either inserts or updates inside one Transacao, so the check and the
 * write are confirmed together.
 */
#include "banco/acessorapido.h"

Resultado<> LeAcessoRapido(int usuario, QList<ItemAcessoRapido>& itens)
{
    // Cleared first, so on a failed query the caller is left with an empty list rather than old
    // rows.
    itens.clear();
    // rowid keeps reports with the same count in the order they were first used.
    QSqlQuery q = CriaQuery(QStringLiteral("select caption, tabela, nroMenu, acessos from rapidAction "
                                           "where usuario = ? order by acessos desc, rowid"),
                            {usuario});
    if (!q.exec()) return Falha(TextoErroSQL(q));
    while (q.next()) {
        ItemAcessoRapido item;
        item.caption = q.value(0).toString();
        item.tabela = q.value(1).toString();
        item.nroMenu = q.value(2).toInt();
        item.acessos = q.value(3).toInt();
        itens.append(item);
    }
    return {};
}

Resultado<> ContaAcessoRapido(int usuario, const QString& caption, const QString& tabela, int nroMenu)
{
    QString condicoes = QStringLiteral("usuario = ?");
    QVariantList valores{usuario};
    // Only a name containing ".rtm" adds tabela to the match. Example: tabela "a.rtm" with menu
    // 999 matches on user, tabela and 999; tabela "" with menu 12 matches on user and 12 alone.
    if (tabela.contains(QLatin1String(".rtm"))) {
        condicoes += QStringLiteral(" and tabela = ?");
        valores << tabela;
    }
    condicoes += QStringLiteral(" and nroMenu = ?");
    valores << nroMenu;

    Transacao t;
    if (!t.iniciada()) return Falha(t.erro());
    // The same condicoes and valores drive both the count and the update, so the update reaches
    // exactly the rows that were counted.
    const Resultado<qint64> achados =
        PegaInteiroSQL(QStringLiteral("select count(*) from rapidAction where ") + condicoes, valores);
    if (!achados) return achados.falha();
    const Resultado<> r =
        *achados == 0
            ? ExecutaSQL(
                  QStringLiteral("insert into rapidAction (caption, tabela, nroMenu, acessos, usuario) "
                                 "values (?, ?, ?, 1, ?)"),
                  {caption, tabela, nroMenu, usuario})
            : ExecutaSQL(QStringLiteral("update rapidAction set acessos = acessos + 1 where ") + condicoes,
                         valores);
    // An error returns before confirma, so the transaction is never confirmed.
    if (!r) return r;
    return t.confirma();
}

Resultado<> LimpaAcessoRapido(int usuario)
{
    return ExecutaSQL(QStringLiteral("delete from rapidAction where usuario = ?"), {usuario});
}
