/*
 * Reads and writes one formSize row per window and user. Reading gives an empty optional when the
 * row is absent, and a failure only when the query fails. Writing checks for the row inside a
 * transaction, then updates it or inserts it.
 */
#include "banco/geometria.h"

Resultado<std::optional<GeometriaJanela>> LeGeometriaJanela(const QString& janela, int usuario,
                                                            const QString& conexao)
{
    QSqlQuery q = CriaQuery(QStringLiteral("select fTop, fLeft, fWidth, fHeight, maximiza from formSize "
                                           "where form = ? and usuario = ?"),
                            {janela, usuario}, conexao);
    if (!q.exec()) return Falha(TextoErroSQL(q));
    // No row is not an error: the caller gets an empty optional inside a successful result.
    if (!q.next()) return std::optional<GeometriaJanela>();
    GeometriaJanela g;
    // The query lists top before left, while QRect takes left, top, width and height, so columns 1
    // and 0 are swapped here.
    g.retangulo = QRect(q.value(1).toInt(), q.value(0).toInt(), q.value(2).toInt(), q.value(3).toInt());
    g.maximizada = ValorBooleano(q.value(4));
    return std::optional<GeometriaJanela>(g);
}

Resultado<> GravaGeometriaJanela(const QString& janela, int usuario, const GeometriaJanela& g,
                                 const QString& conexao)
{
    Transacao t(conexao);
    if (!t.iniciada()) return Falha(t.erro());
    const Resultado<qint64> ct =
        PegaInteiroSQL(QStringLiteral("select count(*) as ct from formSize where form = ? and usuario = ?"),
                       {janela, usuario}, conexao);
    if (!ct) return ct;
    const QRect& r = g.retangulo;
    const int maximiza = g.maximizada ? 1 : 0;
    // A count of 0 means this is the first save for this window and user, so the row is inserted;
    // any other count updates the existing row.
    const Resultado<> res =
        *ct != 0
            ? ExecutaSQL(QStringLiteral("update formSize set maximiza = ?, fTop = ?, fLeft = ?, fWidth = ?, "
                                        "fHeight = ? where form = ? and usuario = ?"),
                         {maximiza, r.top(), r.left(), r.width(), r.height(), janela, usuario}, conexao)
            : ExecutaSQL(QStringLiteral("insert into formSize (form, usuario, maximiza, fTop, fLeft, fWidth, "
                                        "fHeight) values (?, ?, ?, ?, ?, ?, ?)"),
                         {janela, usuario, maximiza, r.top(), r.left(), r.width(), r.height()}, conexao);
    if (!res) return res;
    return t.confirma();
}
