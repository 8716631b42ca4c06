/*
 * Keeps per-word lists of verses in the referencias table. CriaReferencias fills a word's list
 * from the biblia text inside a transaction and ApagaReferencias removes it the same way.
 * ReferenciasDaPalavra reads the list back in verse order, and PalavrasComReferencias names the
 * words that have rows in one chapter. Reads and deletes match the stored word through LIKE
 * against an escaped copy, so wildcard characters in a word count as themselves. PalavraEm picks
 * out the word under a text position, which a caller can then pass to these functions.
 */
#include "biblia/referenciascruzadas.h"

#include <QSqlQuery>

namespace {

// Puts a backslash before '%', '_', '[' and '\', which matches the "escape '\'" clause of every
// statement here. For example, "50%" becomes "50\%" and matches only a literal percent sign.
QString EscapaLike(const QString& palavra)
{
    QString r;
    r.reserve(palavra.size() + 2);
    for (const QChar c : palavra) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('[') || c == QLatin1Char('\\'))
            r += QLatin1Char('\\');
        r += c;
    }
    return r;
}

// The tail shared by reading and deleting adds no '%' around the bound word, so only rows whose
// palavra is the whole word, under the database's LIKE comparison, match.
const QString kDaPalavra = QStringLiteral(" palavra like ? escape '\\'");

// Combining marks count as part of a word, so a letter written with a separate accent character
// stays inside the word.
bool LetraDePalavra(QChar c)
{
    return c.isLetterOrNumber() || c.isMark();
}

} // namespace

Resultado<QList<ReferenciaPalavra>> ReferenciasDaPalavra(const QString& palavra, const QString& conexao)
{
    Resultado<QSqlQuery> q = AbreConsulta(
        QStringLiteral("select codigo, palavra, livro, capitulo, versiculo from referencias where") +
            kDaPalavra + QStringLiteral(" order by ordem"),
        {EscapaLike(palavra)}, conexao);
    if (!q) return q.falha();
    QList<ReferenciaPalavra> r;
    while (q->next()) {
        ReferenciaPalavra p;
        p.codigo = q->value(0).toLongLong();
        p.palavra = q->value(1).toString();
        p.livro = q->value(2).toString();
        p.capitulo = q->value(3).toInt();
        p.versiculo = q->value(4).toInt();
        // The abbreviation comes from the stored row, so the reference reads like "GN 1:3" and not
        // as a book name.
        p.referencia = p.livro + QLatin1Char(' ') + QString::number(p.capitulo) + QLatin1Char(':') +
                       QString::number(p.versiculo);
        r.append(p);
    }
    return r;
}

Resultado<QStringList> PalavrasComReferencias(const QString& sigla, int capitulo, const QString& conexao)
{
    Resultado<QSqlQuery> q = AbreConsulta(
        QStringLiteral(
            "select palavra from referencias where livro = ? and capitulo = ? order by ordem, palavra"),
        {sigla, capitulo}, conexao);
    if (!q) return q.falha();
    QStringList r;
    // Keys are case-folded and the first spelling met is kept: a chapter with rows "Luz" and then
    // "luz" yields only "Luz". Empty words are skipped.
    QStringList chaves;
    while (q->next()) {
        const QString p = q->value(0).toString();
        const QString chave = p.toCaseFolded();
        if (p.isEmpty() || chaves.contains(chave)) continue;
        chaves << chave;
        r << p;
    }
    return r;
}

Resultado<int> CriaReferencias(const QString& palavra, const QString& conexao)
{
    // The pattern bound below is '%' + escaped word + '%', so "luz" also matches a verse
    // containing "luzes". The word is stored unescaped in palavra, and ordem takes the verse's
    // biblia code.
    Transacao t(conexao);
    if (!t.iniciada()) return Falha(t.erro());
    // The one statement that reads biblia outside TextoBiblia: it fills the user's lists from
    // the text with the database's own LIKE in one statement (walking TextoBiblia and matching
    // here measured slower); it holds while the lists and the text share this database.
    const Resultado<ExecucaoSQL> r = ExecutaSQL(
        // The table has no counter of its own: the keys continue after the highest one.
        QStringLiteral("insert into referencias (codigo, palavra, livro, capitulo, versiculo, ordem) "
                       "select (select coalesce(max(codigo), 0) from referencias) + row_number() over "
                       "(order by codigo), ?, livro, capitulo, versiculo, codigo from biblia "
                       "where texto like ? escape '\\' order by codigo"),
        {palavra, QStringLiteral("%") + EscapaLike(palavra) + QStringLiteral("%")}, conexao);
    // On a failed insert the transaction is not confirmed and the error is returned.
    if (!r) return r.falha();
    if (const Resultado<> c = t.confirma(); !c) return c.falha();
    // The insert's row count is returned only after the commit succeeded.
    return r->linhasAfetadas;
}

Resultado<int> ApagaReferencias(const QString& palavra, const QString& conexao)
{
    Transacao t(conexao);
    if (!t.iniciada()) return Falha(t.erro());
    const Resultado<ExecucaoSQL> r = ExecutaSQL(QStringLiteral("delete from referencias where") + kDaPalavra,
                                                {EscapaLike(palavra)}, conexao);
    if (!r) return r.falha();
    if (const Resultado<> c = t.confirma(); !c) return c.falha();
    return r->linhasAfetadas;
}

// Example: in "a luz," position 3 walks left to 2 and right to 5, giving "luz". Position 5 (the
// comma) or a position past the end gives an empty string.
QString PalavraEm(const QString& texto, int posicao)
{
    if (posicao < 0 || posicao >= texto.size() || !LetraDePalavra(texto.at(posicao))) return {};
    int inicio = posicao, fim = posicao + 1;
    while (inicio > 0 && LetraDePalavra(texto.at(inicio - 1)))
        --inicio;
    while (fim < texto.size() && LetraDePalavra(texto.at(fim)))
        ++fim;
    return texto.mid(inicio, fim - inicio).trimmed();
}
