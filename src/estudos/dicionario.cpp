/*
 * Searches and edits the dictionary table. Every search goes through one listing routine: it runs
 * a select with an optional like() filter, then sorts the rows in Portuguese order. Typed text is
 * escaped, so only the "%" that the code adds acts as a wildcard. Inserts, meaning changes and
 * deletes each run in their own transaction. The length checks count code points and compare them
 * with the column sizes.
 */
#include "estudos/dicionario.h"

#include "base/conversoes.h"
#include "base/ordem.h"

#include <algorithm>

namespace {

// Characters as the user counts them: a letter outside the basic plane is one, not two.
int Caracteres(const QString& texto)
{
    // toUcs4() joins surrogate pairs, so a character outside the basic plane counts as 1, where
    // QString::size() would count 2.
    return int(texto.toUcs4().size());
}

Resultado<ListaDicionario> Lista(const QString& filtro, const QVariantList& valores, const QString& conexao)
{
    ListaDicionario r;
    QSqlQuery q = CriaQuery(QStringLiteral("select codigo, palavra, significado from dicionario") + filtro +
                                QStringLiteral(" order by codigo"),
                            valores, conexao);
    // On failure the provider's error text is returned and no rows are read.
    if (!q.exec()) {
        return Falha(TextoErroSQL(q));
    }
    while (q.next())
        r.palavras.append(
            PalavraDicionario{q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString()});
    // In the order of a Portuguese dictionary: "ÊXODO" among the E words, not after "Z" where
    // the bytes would put it. Equal words keep the order of their codes.
    std::stable_sort(r.palavras.begin(), r.palavras.end(),
                     [](const PalavraDicionario& a, const PalavraDicionario& b) {
                         // Rows arrive ordered by codigo, and stable_sort keeps that order among
                         // equal words.
                         return ComparaPortugues(a.palavra, b.palavra) < 0;
                     });
    return r;
}

// The escape character "\" matches the backslash that EscapaLike puts before each special
// character.
const QString kComo = QStringLiteral(" where palavra like ? escape '\\'");

} // namespace

QString EscapaLike(const QString& texto)
{
    QString r;
    r.reserve(texto.size() * 2);
    for (const QChar c : texto) {
        // For example "50%_a" becomes "50\%\_a". The reserve covers the worst case, in which every
        // character gets escaped.
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('['))
            r += QLatin1Char('\\');
        r += c;
    }
    return r;
}

Resultado<ListaDicionario> ProcuraPalavras(const QString& texto, bool qualquerParte, const QString& conexao)
{
    // An empty text applies no filter and lists every word.
    if (texto.isEmpty()) return Lista(QString(), {}, conexao);
    // An exact word goes through like() too, without wildcards: letters then match in either
    // case, as the stored words may have been typed before they were kept in capitals.
    const QString padrao =
        qualquerParte ? QStringLiteral("%") + EscapaLike(texto) + QStringLiteral("%") : EscapaLike(texto);
    return Lista(kComo, {padrao}, conexao);
}

Resultado<ListaDicionario> PalavrasDaLetra(QChar letra, const QString& conexao)
{
    // For example "A" gives "A%", and the letter "%" gives "\%%", so it matches words that begin
    // with a real percent sign.
    return Lista(kComo, {EscapaLike(QString(letra)) + QStringLiteral("%")}, conexao);
}

Resultado<bool> PalavraExiste(const QString& palavra, const QString& conexao)
{
    const Resultado<qint64> n = PegaInteiroSQL(
        QStringLiteral("select count(codigo) as ct from dicionario") + kComo, {EscapaLike(palavra)}, conexao);
    if (!n) return n.falha();
    return *n > 0;
}

QString ExcessoPalavra(const QString& palavra)
{
    const int n = Caracteres(palavra);
    // For example an 81-character word returns the message naming 80 and 81; 80 or fewer returns
    // empty.
    if (n <= TamanhoPalavra) return {};
    return QStringLiteral("A <b>Palavra</b> pode ter no máximo %1 caracteres; a digitada tem %2.")
        .arg(TamanhoPalavra)
        .arg(n);
}

QString ExcessoSignificado(const QString& significado)
{
    const int n = Caracteres(significado);
    if (n <= TamanhoSignificado) return {};
    return QStringLiteral("O <b>Significado</b> pode ter no máximo %1 caracteres; o digitado tem %2.")
        .arg(TamanhoSignificado)
        .arg(n);
}

Resultado<qint64> InserePalavra(const QString& palavraDigitada, const QString& significado,
                                const QString& conexao)
{
    // The word is converted to capitals before any check, so the emptiness test, the length test,
    // the duplicate check and the stored value all use the capitalized form.
    const QString palavra = ConverteMaiusculas(palavraDigitada);
    if (palavra.isEmpty()) return Falha(QStringLiteral("Preencha o campo <b>Palavra</b>."));
    if (significado.isEmpty()) return Falha(QStringLiteral("Preencha o campo <b>Significado</b>."));
    if (QString e = ExcessoPalavra(palavra); !e.isEmpty()) return Falha(e);
    if (QString e = ExcessoSignificado(significado); !e.isEmpty()) return Falha(e);

    // The check and the insert in one transaction: nobody stores the same word in between.
    Transacao t(conexao);
    // Every early return after this point leaves without calling confirma().
    if (!t.iniciada()) return Falha(t.erro());
    const Resultado<bool> existe = PalavraExiste(palavra, conexao);
    if (!existe) return existe.falha();
    // An existing word refuses the insert before anything is written.
    if (*existe) return Falha(QStringLiteral("Esta palavra já existe no dicionário."));
    const Resultado<ExecucaoSQL> r =
        ExecutaSQL(QStringLiteral("insert into dicionario (palavra, significado) values (?, ?)"),
                   {palavra, significado}, conexao);
    if (!r) return r.falha();
    if (const Resultado<> fim = t.confirma(); !fim) return fim.falha();
    // The new row's id comes from the insert, read after the commit succeeds.
    return r->ultimoId.toLongLong();
}

Resultado<> AlteraSignificado(qint64 codigo, const QString& significado, const QString& conexao)
{
    if (significado.isEmpty()) return Falha(QStringLiteral("Preencha o campo <b>Significado</b>."));
    if (QString e = ExcessoSignificado(significado); !e.isEmpty()) return Falha(e);
    Transacao t(conexao);
    if (!t.iniciada()) return Falha(t.erro());
    const Resultado<ExecucaoSQL> r =
        ExecutaSQL(QStringLiteral("update dicionario set significado = ? where codigo = ?"),
                   {significado, codigo}, conexao);
    if (!r) return r;
    // Zero rows changed means the code no longer exists, so the change is refused without
    // confirming.
    if (r->linhasAfetadas == 0) return Falha(QStringLiteral("Esta palavra não está mais no dicionário."));
    return t.confirma();
}

Resultado<> ApagaPalavra(qint64 codigo, const QString& conexao)
{
    Transacao t(conexao);
    if (!t.iniciada()) return Falha(t.erro());
    const Resultado<> r =
        ExecutaSQL(QStringLiteral("delete from dicionario where codigo = ?"), {codigo}, conexao);
    // A code that is not there deletes zero rows and still confirms, returning success.
    if (!r) return r;
    return t.confirma();
}
