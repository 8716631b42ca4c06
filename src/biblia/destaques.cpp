/*
 * Stores and reads a user's verse highlights and annotations. A highlight is replaced by deleting
 * and then inserting per verse, all inside one transaction, and highlights are removed with one IN
 * statement built by Marcadores. An annotation is saved by trying an update first and inserting if
 * nothing was updated. On query failure, PegaAnotacao returns Falha, AnotacoesPorLivro reports
 * through its optional out-parameter, and CoresDestaqueUsadas returns an empty list.
 */
#include "biblia/destaques.h"

#include <QSqlQuery>

int CorDestaqueGravada(int corEscolhida)
{
    // Only 0 is remapped; every other value, negative ones included, is stored as given.
    return corEscolhida == 0 ? 6 : corEscolhida;
}

Resultado<> DestacaVersiculos(const QList<qint64>& codigos, int usuario, int cor, const QString& conexao)
{
    // An empty list succeeds without opening a transaction.
    if (codigos.isEmpty()) return {};
    const int gravada = CorDestaqueGravada(cor);
    Transacao t(conexao);
    if (!t.iniciada()) return Falha(t.erro());
    for (qint64 codigo : codigos) {
        // Deletes and then inserts for each verse, so a verse that already had a highlight from
        // this user gets the new colour rather than a second row.
        Resultado<> r =
            ExecutaSQL(QStringLiteral("delete from coresDestaque where codigoVersiculo = ? and usuario = ?"),
                       {codigo, usuario}, conexao);
        if (r)
            r = ExecutaSQL(
                QStringLiteral("insert into coresDestaque (codigoVersiculo, usuario, cor) values (?, ?, ?)"),
                {codigo, usuario, gravada}, conexao);
        if (!r) return r; // the transaction rolls back
    }
    return t.confirma();
}

// Builds comma-separated placeholders: 3 gives "?,?,?". The reserve allows two characters per
// placeholder.
static QString Marcadores(qsizetype n)
{
    QString m;
    m.reserve(n * 2);
    for (qsizetype i = 0; i < n; ++i)
        m += i ? QStringLiteral(",?") : QStringLiteral("?");
    return m;
}

Resultado<> RemoveDestaques(const QList<qint64>& codigos, int usuario, const QString& conexao)
{
    if (codigos.isEmpty()) return {};
    QVariantList valores;
    valores.reserve(codigos.size() + 1);
    for (qint64 c : codigos)
        valores << c;
    // The user is bound last, matching the placeholder order: the codes inside in(...), then
    // usuario.
    valores << usuario;
    return ExecutaSQL(QStringLiteral("delete from coresDestaque where codigoVersiculo in(") +
                          Marcadores(codigos.size()) + QStringLiteral(") and usuario = ?"),
                      valores, conexao);
}

Resultado<AnotacaoVersiculo> PegaAnotacao(qint64 codigoVersiculo, int usuario, const QString& conexao)
{
    AnotacaoVersiculo a;
    QSqlQuery q =
        CriaQuery(QStringLiteral("select anotacao from anotacoes where codigoVersiculo = ? and usuario = ?"),
                  {codigoVersiculo, usuario}, conexao);
    if (!q.exec()) {
        return Falha(TextoErroSQL(q));
    }
    // No matching row is still success, with existe false and an empty text.
    if (q.next()) {
        a.existe = true;
        a.texto = q.value(0).toString();
    }
    return a;
}

Resultado<> GravaAnotacao(qint64 codigoVersiculo, int usuario, const QString& texto, const QString& conexao)
{
    // An empty text deletes the row directly, outside any transaction.
    if (texto.isEmpty())
        return ExecutaSQL(QStringLiteral("delete from anotacoes where codigoVersiculo = ? and usuario = ?"),
                          {codigoVersiculo, usuario}, conexao);

    // Update when the row exists, insert otherwise; decided inside the transaction, not from
    // a grid mark that may be stale.
    Transacao t(conexao);
    if (!t.iniciada()) return Falha(t.erro());
    Resultado<ExecucaoSQL> r = ExecutaSQL(
        QStringLiteral("update anotacoes set anotacao = ? where codigoVersiculo = ? and usuario = ?"),
        {texto, codigoVersiculo, usuario}, conexao);
    // Zero affected rows means there is no annotation yet, so the insert runs in the same
    // transaction; an update that changes a row skips the insert.
    if (r && r->linhasAfetadas == 0)
        r = ExecutaSQL(
            QStringLiteral("insert into anotacoes (codigoVersiculo, anotacao, usuario) values (?, ?, ?)"),
            {codigoVersiculo, texto, usuario}, conexao);
    if (!r) return r.falha();
    return t.confirma();
}

QString TextoInicialAnotacao(const QDate& data)
{
    // Writes the day and month as two digits and the year as four, then a newline so typing starts
    // on the next line.
    return data.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char('\n');
}

QHash<QString, int> AnotacoesPorLivro(const QStringList& siglas, int usuario, Resultado<>* resultado,
                                      const QString& conexao)
{
    QHash<QString, int> contagem;
    // Starts as success, so a caller that passes resultado also sees success for an empty list of
    // abbreviations.
    if (resultado) *resultado = {};
    if (siglas.isEmpty()) return contagem;
    // Driven from the user's annotations (few) rather than from the verses of the books. The
    // join to biblia only maps a note's verse code to its book, in the database that keeps both.
    QVariantList valores{usuario};
    for (const QString& s : siglas)
        valores << s;
    QSqlQuery q = CriaQuery(
        QStringLiteral("select lv.codigo, lv.nome, count(lv.codigo) as nroAnot "
                       "from anotacoes a inner join biblia b on (b.codigo = a.codigoVersiculo) "
                       "inner join livros lv on (lv.livro = b.livro) "
                       "where a.usuario = ? and a.anotacao <> '' and lv.livro in (") +
            Marcadores(siglas.size()) + QStringLiteral(") group by lv.codigo, lv.nome order by lv.codigo"),
        valores, conexao);
    if (!q.exec()) {
        if (resultado) *resultado = Falha(TextoErroSQL(q));
        return contagem;
    }
    while (q.next())
        contagem.insert(q.value(1).toString(), q.value(2).toInt());
    return contagem;
}

QList<int> CoresDestaqueUsadas(int usuario, const QString& conexao)
{
    QList<int> cores;
    QSqlQuery q =
        CriaQuery(QStringLiteral("select distinct cor from coresDestaque where usuario = ? order by cor"),
                  {usuario}, conexao);
    // A failed query gives an empty list, which looks the same as a user with no highlights.
    if (!q.exec()) return cores;
    while (q.next())
        cores << q.value(0).toInt();
    return cores;
}
