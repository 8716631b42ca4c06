/*
 * Stores data-show lists in DataShowLista, one row per line keyed by list code and user, and
 * builds new lines and previews from the Bible text read through the connection. Saving deletes
 * the list's rows and inserts the given lines in order, and loading sorts by insertion order, so
 * lines come back in the order they were saved. LinhasDaEscolha and PreviaVersiculos both read a
 * verse range with trecho and differ in what they build: one line per verse, or a single numbered
 * string.
 */
#include "apresentacao/datashow.h"

#include "banco/sql.h"
#include "base/conversoes.h"
#include "biblia/textobiblia.h"

#include <QHash>
#include <QSqlQuery>

Resultado<QList<LinhaDataShow>> CarregaLinhasDataShow(qint64 codigo, int usuario, const QString& conexao)
{
    // The stored order is the order of the lines, so it is read explicitly.
    Resultado<QSqlQuery> q = AbreConsulta(
        QStringLiteral("select referencia, texto, cor, imagem, livro, capitulo, versiculo from DataShowLista "
                       "where codigoDataShow = ? and usuario = ? order by ") +
            ColunaOrdemInsercao(),
        {codigo, usuario}, conexao);
    if (!q) return Falha(q.erro());
    QList<LinhaDataShow> linhas;
    // Values are read by position, in the select's column order, which matches the field order of
    // LinhaDataShow from referencia to versiculo.
    while (q->next())
        linhas.append({q->value(0).toString(), q->value(1).toString(), q->value(2).toLongLong(),
                       q->value(3).toString(), q->value(4).toString(), q->value(5).toString(),
                       q->value(6).toString()});
    return linhas;
}

Resultado<> GravaLinhasDataShow(qint64 codigo, int usuario, const QList<LinhaDataShow>& linhas,
                                const QString& conexao)
{
    // Saving is delete-then-insert, so lines removed from the list vanish and the new order is the
    // insertion order; the first failed insert is returned and rows inserted before it are not
    // removed here.
    Resultado<> r = ExcluiLinhasDataShow(codigo, usuario, conexao);
    if (!r) return r;
    for (const LinhaDataShow& l : linhas) {
        const Resultado<ExecucaoSQL> e = ExecutaSQL(
            QStringLiteral(
                "insert into DataShowLista (codigoDataShow, referencia, texto, cor, imagem, usuario, "
                "livro, capitulo, versiculo) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {codigo, l.referencia, l.texto, InteiroParaTexto(l.cor), l.imagem, usuario, l.livro, l.capitulo,
             l.versiculo},
            conexao);
        if (!e) return Falha(e.erro());
    }
    return {};
}

Resultado<> ExcluiLinhasDataShow(qint64 codigo, int usuario, const QString& conexao)
{
    const Resultado<ExecucaoSQL> e =
        ExecutaSQL(QStringLiteral("delete from DataShowLista where codigoDataShow = ? and usuario = ?"),
                   {codigo, usuario}, conexao);
    if (!e) return Falha(e.erro());
    return {};
}

// There is no where clause: the colours come from every list of every user.
Resultado<QList<qint64>> CoresDataShow(const QString& conexao)
{
    Resultado<QSqlQuery> q =
        AbreConsulta(QStringLiteral("select distinct cor from DataShowLista"), {}, conexao);
    if (!q) return Falha(q.erro());
    QList<qint64> cores;
    while (q->next())
        cores << q->value(0).toLongLong();
    return cores;
}

Resultado<QList<LinhaDataShow>> LinhasDaEscolha(const EscolhaVersiculos& e, const QString& conexao)
{
    QList<LinhaDataShow> linhas;
    // An empty range, e.g. primeiro 5 and ultimo 3, returns no lines without reading the text.
    if (e.ultimo < e.primeiro) return linhas;
    const Resultado<QList<VersiculoBiblia>> lidos =
        TextoBibliaDaConexao(conexao)->trecho(e.sigla, e.capitulo, e.primeiro, e.ultimo);
    if (!lidos) return lidos.falha();
    // Texts are keyed by verse number so each verse of the range still gets a line when the read
    // lacks it; e.g. verses 1 to 3 with verse 2 missing give three lines, the second with an empty
    // text.
    QHash<int, QString> textos;
    for (const VersiculoBiblia& v : *lidos)
        textos.insert(v.versiculo, v.texto);
    for (int v = e.primeiro; v <= e.ultimo; ++v)
        linhas.append({QStringLiteral("%1 %2:%3").arg(e.nomeLivro).arg(e.capitulo).arg(v), textos.value(v),
                       e.cor, e.imagem, e.nomeLivro, QString::number(e.capitulo), QString::number(v)});
    return linhas;
}

Resultado<QString> PreviaVersiculos(const QString& sigla, int capitulo, int primeiro, int ultimo,
                                    const QString& conexao)
{
    const Resultado<QList<VersiculoBiblia>> lidos =
        TextoBibliaDaConexao(conexao)->trecho(sigla, capitulo, primeiro, ultimo);
    if (!lidos) return lidos.falha();
    QString previa;
    // Numbers come from a counter that starts at primeiro and grows by one per verse read:
    // primeiro 3 with two verses read gives "(3)text(4)text".
    int n = primeiro;
    for (const VersiculoBiblia& v : *lidos)
        previa += QStringLiteral("(%1)").arg(n++) + v.texto;
    return previa;
}
