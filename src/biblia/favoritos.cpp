/*
 * Manages a user's bookmarks in favoritos: adding them with a per-user code taken from the codigos
 * counter table, listing, paged list queries in a chosen order, searching, updating and deleting.
 * Searches in the paged list and in plain cell lists both compare texts through
 * MaiusculasFavoritos, which uppercases only some character ranges. Updates and deletes match on
 * both the code and the user.
 */
#include "biblia/favoritos.h"

#include "banco/funcoessql.h"

#include <QSqlError>
#include <QSqlQuery>
#include <limits>

Resultado<qint64> CodigoFavorito(const QString& sigla, int capitulo, int versiculo, int usuario,
                                 const QString& conexao)
{
    return PegaInteiroSQL(QStringLiteral("select codigo from favoritos where livro = ? and capitulo = ? and "
                                         "versiculo = ? and usuario = ?"),
                          {sigla, capitulo, versiculo, usuario}, conexao);
}

Resultado<qint64> AdicionaFavorito(const QString& sigla, int capitulo, int versiculo, int usuario,
                                   const QString& descricao, const QString& anotacao, const QString& conexao)
{
    // The counter row in codigos is keyed by this table name and the user.
    static const QString tabela = QStringLiteral("favoritos");
    // Reading, creating and incrementing the counter and inserting the bookmark all share one
    // transaction. Each failing step returns before confirma is called.
    Transacao t(conexao);
    if (!t.iniciada()) return Falha(t.erro());

    const Resultado<qint64> contadores =
        PegaInteiroSQL(QStringLiteral("select count(tabela) from codigos where tabela = ? and usuario = ?"),
                       {tabela, usuario}, conexao);
    if (!contadores) return contadores.falha();
    // For a user's first bookmark the counter row is created at 0, so the first code is 1.
    if (*contadores == 0) {
        const Resultado<> r =
            ExecutaSQL(QStringLiteral("insert into codigos (tabela, usuario, codigo) values (?, ?, 0)"),
                       {tabela, usuario}, conexao);
        if (!r) return r.falha();
    }
    const Resultado<qint64> ultimo =
        PegaInteiroSQL(QStringLiteral("select codigo from codigos where tabela = ? and usuario = ?"),
                       {tabela, usuario}, conexao);
    if (!ultimo) return ultimo.falha();
    // Example: a stored counter of 7 gives code 8, and the update below moves the counter to 8.
    const qint64 codigo = *ultimo + 1;

    Resultado<> r =
        ExecutaSQL(QStringLiteral("update codigos set codigo = codigo + 1 where tabela = ? and usuario = ?"),
                   {tabela, usuario}, conexao);
    if (!r) return r.falha();
    r = ExecutaSQL(
        QStringLiteral("insert into favoritos (codigo, descricao, livro, capitulo, versiculo, usuario, "
                       "anotacao) values (?, ?, ?, ?, ?, ?, ?)"),
        {codigo, descricao, sigla, capitulo, versiculo, usuario, anotacao}, conexao);
    if (!r) return r.falha();
    // The new code is returned only after the transaction has been confirmed.
    if (const Resultado<> fim = t.confirma(); !fim) return fim.falha();
    return codigo;
}

Resultado<ListaDeFavoritos> ListaFavoritos(int usuario, const QString& conexao)
{
    ListaDeFavoritos lista;
    // A bookmark whose book is unknown still shows its chapter and verse.
    QSqlQuery q = CriaQuery(
        QStringLiteral("select f.codigo, f.anotacao, f.descricao, "
                       "(coalesce(l.nome, '') || ' ' || f.capitulo || ':' || f.versiculo) as ref "
                       "from favoritos f left join livros l on (f.livro = l.livro) where f.usuario = ?"),
        {usuario}, conexao);
    if (!q.exec()) {
        return Falha(TextoErroSQL(q));
    }
    // Rows arrive in whatever order the query returns, since there is no order by. An unknown book
    // gives a reference that starts with the blank, such as " 3:16".
    while (q.next()) {
        Favorito f;
        f.codigo = q.value(0).toLongLong();
        f.anotacao = q.value(1).toString();
        f.descricao = q.value(2).toString();
        f.referencia = q.value(3).toString();
        lista.itens.append(std::move(f));
    }
    return lista;
}

ConsultaPaginada ConsultaListaFavoritos(int usuario, OrdemFavoritos ordem)
{
    ConsultaPaginada c;
    // The book's name as a subquery, not a join: counting the rows then reads the user's index
    // alone, and a page looks up only its own rows' books.
    c.sql = QStringLiteral(
        "select (coalesce((select l.nome from livros l where l.livro = f.livro), '') || ' ' || f.capitulo || "
        "':' || f.versiculo) as ref, f.descricao as descricao, f.codigo as codigo, f.anotacao as anotacao, "
        "f.rowid as bt_rowid from favoritos f where f.usuario = ?");
    // This single value binds the user placeholder in c.sql.
    c.valores << usuario;
    switch (ordem) {
    case OrdemFavoritos::Gravacao: // as the user's index gives them
        c.ordem << QStringLiteral("codigo");
        break;
    case OrdemFavoritos::Referencia:
        c.ordem << ComColacaoPortugues(QStringLiteral("ref"));
        break;
    case OrdemFavoritos::Descricao:
        c.ordem << ComColacaoPortugues(QStringLiteral("descricao"));
        break;
    }
    // rowid is the last sort key, so rows tied on the chosen keys still have a fixed order, which
    // paging by offset relies on.
    c.ordem << QStringLiteral("bt_rowid");
    return c;
}

Resultado<int> ProcuraFavoritoNaLista(const ConsultaPaginada& lista, const QString& coluna,
                                      const QString& texto, int inicio, const QString& conexao)
{
    // Empty search text or an empty list gives -1 (not found), not a failure.
    if (texto.isEmpty() || lista.vazia()) return -1;
    // Only these two column names are accepted, because coluna is pasted into the SQL text rather
    // than bound.
    if (coluna != QLatin1String("ref") && coluna != QLatin1String("descricao"))
        return Falha(QStringLiteral("Coluna desconhecida: ") + coluna);
    // The column alone, from the row on, in the list's order; the comparison is the list's own.
    QSqlQuery q(Conexao(conexao));
    q.setForwardOnly(true);
    // Wraps the list query as a subquery with the same order, so positions here match the list's
    // rows.
    if (!q.prepare(QStringLiteral("select %1 from (%2) as q order by %3 limit ? offset ?")
                       .arg(coluna, lista.sql, lista.ordem.join(QStringLiteral(", ")))))
        return Falha(TextoErroSQL(q));
    for (const QVariant& v : lista.valores)
        q.addBindValue(v);
    // The list's own values bind first, then the limit and then the offset. The limit is as large
    // as an int allows, so it imposes no real cap.
    q.addBindValue(std::numeric_limits<int>::max());
    q.addBindValue(qMax(0, inicio));
    if (!q.exec()) return Falha(TextoErroSQL(q));
    const QString procurado = MaiusculasFavoritos(texto);
    // i counts from the start row, so the result is the row's index in the whole list: with inicio
    // 10, a match on the third row read gives 12.
    for (int i = qMax(0, inicio); q.next(); ++i)
        if (MaiusculasFavoritos(q.value(0).toString()).contains(procurado)) return i;
    // An error while stepping through the rows ends the loop just as the last row does; this check
    // tells the two apart.
    if (q.lastError().isValid()) return Falha(TextoErroSQL(q));
    return -1;
}

Resultado<> AtualizaFavorito(qint64 codigo, int usuario, const QString& descricao, const QString& anotacao,
                             const QString& conexao)
{
    return ExecutaSQL(
        QStringLiteral("update favoritos set descricao = ?, anotacao = ? where codigo = ? and usuario = ?"),
        {descricao, anotacao, codigo, usuario}, conexao);
}

Resultado<> ApagaFavorito(qint64 codigo, int usuario, const QString& conexao)
{
    return ExecutaSQL(QStringLiteral("delete from favoritos where codigo = ? and usuario = ?"),
                      {codigo, usuario}, conexao);
}

QString MaiusculasFavoritos(const QString& texto)
{
    QString r = texto;
    for (QChar& c : r) {
        const char16_t u = c.unicode();
        // ASCII a–z and the codes 224–250 move down by 32, so 'b' (98) becomes 'B' (66). Every
        // other character is kept, and the length never changes.
        if ((u >= u'a' && u <= u'z') || (u >= 224 && u <= 250)) c = QChar(char16_t(u - 32));
    }
    return r;
}

int ProcuraFavorito(const QStringList& celulas, const QString& texto, int inicio)
{
    if (texto.isEmpty()) return -1;
    const QString procurado = MaiusculasFavoritos(texto);
    // A negative inicio counts as 0; an inicio past the end finds nothing.
    for (int i = qMax(0, inicio); i < celulas.size(); ++i)
        if (MaiusculasFavoritos(celulas.at(i)).contains(procurado)) return i;
    return -1;
}
