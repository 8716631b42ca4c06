/*
 * Builds, parses and looks up verse references. ListaReferencias loads every verse once as display
 * text "Nome c:v", key "Nome@c@v" and verse code in three aligned lists, plus a case-folded index
 * from display text to position. LocalizaReferenciaDaCaixa tries an exact entry of that index
 * first, then parses an abbreviated form such as "Jo 3:16" and looks its display text up in the
 * same index. Separate parsers read bracketed and selected references; the remaining functions
 * query the livros table and the Bible text for counts, names and verses, and load a chapter with
 * the user's highlight colours and note counts.
 */
#include "biblia/referencias.h"

#include "biblia/textobiblia.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <limits>

namespace {

// Collects digits least significant first and emits them reversed: 123 fills "321" and appends
// "123". The do-while makes 0 write "0".
void AcrescentaNumero(QString& s, int n)
{
    char digitos[12];
    int i = 0;
    do {
        digitos[i++] = char('0' + n % 10);
        n /= 10;
    } while (n > 0 && i < 11);
    while (i > 0)
        s += QLatin1Char(digitos[--i]);
}

QString Monta(const QString& nome, QChar sep1, int capitulo, QChar sep2, int versiculo)
{
    QString s;
    s.reserve(nome.size() + 8);
    s += nome;
    s += sep1;
    AcrescentaNumero(s, capitulo);
    s += sep2;
    AcrescentaNumero(s, versiculo);
    return s;
}

// Any of these ends the first line of a selection; LeReferenciaSelecionada reads nothing past it.
bool QuebraDeLinha(QChar c)
{
    // QTextEdit hands selections over with U+2029 between paragraphs.
    return c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(QChar::ParagraphSeparator) ||
           c == QChar(QChar::LineSeparator);
}

// Clamps a 64-bit count into int: negatives become 0, anything above INT_MAX becomes INT_MAX.
int ParaInt(qint64 v)
{
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < 0) return 0;
    return int(v);
}

} // namespace

QString TextoReferencia(const QString& nome, int capitulo, int versiculo)
{
    return Monta(nome, QLatin1Char(' '), capitulo, QLatin1Char(':'), versiculo);
}

QString ChaveReferencia(const QString& nome, int capitulo, int versiculo)
{
    // "Gênesis", 1, 1 gives "Gênesis@1@1", which SeparaChaveReferencia splits at the first two
    // "@".
    return Monta(nome, QLatin1Char('@'), capitulo, QLatin1Char('@'), versiculo);
}

// Accepts only ASCII digits, with no sign or blanks: "007" gives 7; "", "0", "12a" and anything
// above INT_MAX give nothing. Checking after each digit keeps v well inside qint64.
std::optional<int> NumeroPositivo(const QString& texto)
{
    if (texto.isEmpty()) return std::nullopt;
    qint64 v = 0;
    for (QChar c : texto) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
        v = v * 10 + (c.unicode() - '0');
        if (v > std::numeric_limits<int>::max()) return std::nullopt;
    }
    if (v == 0) return std::nullopt;
    return int(v);
}

QString ChaveLivro(const QString& sigla)
{
    // The livros table is queried with upper-case abbreviations: "gn" becomes "GN", "êx" becomes
    // "ÊX".
    return sigla.toUpper();
}

// ---------------------------------------------------------------------------------------

Resultado<> ListaReferencias::carrega(const QString& conexao)
{
    // Cleared first, so a failed reload leaves an empty list rather than a mix of old and new
    // entries.
    limpa();
    // Book names from the book table; a verse of a book missing from it is left out.
    QHash<QString, QString> nomes;
    {
        QSqlQuery q = CriaQuery(QStringLiteral("select livro, nome from livros"), {}, conexao);
        if (!q.exec()) return Falha(TextoErroSQL(q));
        while (q.next())
            nomes.insert(q.value(0).toString(), q.value(1).toString());
    }

    // Room for the whole text is reserved up front so the lists do not regrow verse by verse.
    m_textos.reserve(32000);
    m_valores.reserve(32000);
    m_codigos.reserve(32000);
    QList<QString> dobrados;
    dobrados.reserve(32000);
    QString livro, nome, nomeDobrado;
    bool conhecido = false;
    // The name lookup runs only when the book changes, not for every verse.
    const Resultado<> lido = TextoBibliaDaConexao(conexao)->percorreSemTexto([&](const VersiculoBiblia& v) {
        if (v.livro != livro) {
            livro = v.livro;
            const auto n = nomes.constFind(livro);
            conhecido = n != nomes.constEnd();
            nome = conhecido ? *n : QString();
            nomeDobrado = nome.toCaseFolded();
        }
        // Verses of unknown books are skipped in all four lists alike, keeping their positions
        // aligned.
        if (!conhecido) return true;
        m_textos.append(TextoReferencia(nome, v.capitulo, v.versiculo));
        m_valores.append(ChaveReferencia(nome, v.capitulo, v.versiculo));
        m_codigos.append(v.codigo);
        // Folding the name once per book folds the whole text: the rest is digits and ": ".
        dobrados.append(TextoReferencia(nomeDobrado, v.capitulo, v.versiculo));
        return true;
    });
    // A failed walk discards the partial lists and passes the error on.
    if (!lido) {
        limpa();
        return lido;
    }

    m_indice.reserve(m_textos.size());
    // Backwards, so that a repeated text keeps its first entry, as a search from the top would.
    for (qsizetype i = m_textos.size() - 1; i >= 0; --i) {
        m_indice.insert(dobrados.at(i), int(i));
        // The longest display text bounds what indiceDe will fold and look up.
        m_maiorTexto = qMax(m_maiorTexto, m_textos.at(i).size());
    }
    return {};
}

void ListaReferencias::limpa()
{
    m_textos.clear();
    m_valores.clear();
    m_codigos.clear();
    m_indice.clear();
    m_maiorTexto = 0;
}

int ListaReferencias::indiceDe(const QString& digitado) const
{
    // Nothing longer than the longest entry can match; spares folding a pasted page.
    if (digitado.isEmpty() || digitado.size() > m_maiorTexto) return -1;
    // Case-insensitive but accent-sensitive: "gênesis 1:1" finds "Gênesis 1:1", "Genesis 1:1" does
    // not.
    return m_indice.value(digitado.toCaseFolded(), -1);
}

ListaReferencias& ReferenciasDoPrograma()
{
    // One list shared by the whole program; it stays empty until carrega is called on it.
    static ListaReferencias lista;
    return lista;
}

std::optional<ReferenciaLocalizada> SeparaChaveReferencia(const QString& chave)
{
    // "Gênesis@1@1" splits into "Gênesis", 1, 1; a third "@" lands in the verse part and fails
    // NumeroPositivo.
    const qsizetype a = chave.indexOf(QLatin1Char('@'));
    if (a < 0) return std::nullopt;
    const qsizetype b = chave.indexOf(QLatin1Char('@'), a + 1);
    if (b < 0) return std::nullopt;
    const std::optional<int> capitulo = NumeroPositivo(chave.mid(a + 1, b - a - 1));
    const std::optional<int> versiculo = NumeroPositivo(chave.mid(b + 1));
    if (!capitulo || !versiculo) return std::nullopt;
    // The book part is the name as stored, not the abbreviation.
    return ReferenciaLocalizada{chave.left(a), *capitulo, *versiculo};
}

std::optional<ReferenciaLocalizada> LocalizaReferencia(const ListaReferencias& lista, const QString& digitado)
{
    const int i = lista.indiceDe(digitado);
    // Only a key that came from the list is taken apart: a typed "Gênesis@1@1" is no
    // reference, and neither is "x@y@z".
    if (i < 0) return std::nullopt;
    return SeparaChaveReferencia(lista.valores().at(i));
}

namespace {

// Case folded, without accents and blanks: "1 Jó" and "1JO" both read "1jo".
QString SemAcentosNemBrancos(const QString& texto)
{
    // Decomposition splits "ê" into "e" plus a combining mark, which the loop then drops.
    const QString decomposto = texto.normalized(QString::NormalizationForm_D);
    QString r;
    r.reserve(decomposto.size());
    for (QChar c : decomposto)
        if (!c.isMark() && !c.isSpace()) r += c;
    return r.toCaseFolded();
}

QString SemBrancos(const QString& texto)
{
    QString r;
    r.reserve(texto.size());
    for (QChar c : texto)
        if (!c.isSpace()) r += c;
    return r.toCaseFolded();
}

// The book a typed name or abbreviation stands for; nullptr when none.
const Livro* LivroDigitado(const QString& digitado)
{
    // The exact pass comes first so accents still decide when they can: "Jo" exactly matches
    // João's "JO". The loose pass alone would return Jó, row 18, whose "JÓ" also loosens to "jo"
    // and comes before João in table order.
    const QString exato = SemBrancos(digitado);
    for (const Livro& l : TabelaLivros)
        if (SemBrancos(SiglaLivro(l)) == exato || SemBrancos(NomeLivro(l)) == exato) return &l;
    // Loose pass: "genesis" finds Gênesis, "ex" finds Êxodo.
    const QString solto = SemAcentosNemBrancos(digitado);
    for (const Livro& l : TabelaLivros)
        if (SemAcentosNemBrancos(SiglaLivro(l)) == solto || SemAcentosNemBrancos(NomeLivro(l)) == solto)
            return &l;
    return nullptr;
}

} // namespace

std::optional<ReferenciaEscrita> LeReferenciaEscrita(const QString& texto)
{
    // Book names are short; a pasted page is not a reference.
    if (texto.size() > 64) return std::nullopt;
    // Book is the shortest text ending in a non-blank that still lets the rest match: "Jo 3:16-18"
    // gives "Jo", "3", "16", "18"; "1 Jo 2:1" gives "1 Jo", "2", "1".
    static const QRegularExpression forma(
        QStringLiteral("^(.*?\\S)\\s*(\\d{1,4})(?:\\s*[:.]\\s*(\\d{1,4}))?(?:\\s*-\\s*(\\d{1,4}))?$"),
        QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch m = forma.match(texto.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    const QString livro = m.captured(1);
    // A letter is required so that "12:3" does not read "1" as a book.
    bool temLetra = false;
    for (QChar c : livro)
        temLetra = temLetra || c.isLetter();
    if (!temLetra) return std::nullopt;
    const Livro* l = LivroDigitado(livro);
    if (!l) return std::nullopt;

    ReferenciaEscrita r;
    r.livro = l;
    const std::optional<int> primeiro = NumeroPositivo(m.captured(2));
    if (!primeiro) return std::nullopt;
    const bool comVersiculo = !m.captured(3).isEmpty();
    if (comVersiculo) {
        const std::optional<int> versiculo = NumeroPositivo(m.captured(3));
        if (!versiculo) return std::nullopt;
        r.capitulo = *primeiro;
        r.versiculoInicial = *versiculo;
    } else if (l->capitulos == 1) {
        r.capitulo = 1;
        r.versiculoInicial = *primeiro;
    } else {
        // "Jo 3-5" would be a range of chapters: not a reference here.
        if (!m.captured(4).isEmpty()) return std::nullopt;
        // "Sl 23" names a whole chapter: the verse fields keep their defaults.
        r.capitulo = *primeiro;
        return r;
    }
    r.versiculoFinal = r.versiculoInicial;
    if (!m.captured(4).isEmpty()) {
        const std::optional<int> final = NumeroPositivo(m.captured(4));
        // A reversed range such as "3:16-10" is rejected.
        if (!final || *final < r.versiculoInicial) return std::nullopt;
        r.versiculoFinal = *final;
    }
    return r;
}

std::optional<ReferenciaLocalizada> LocalizaReferenciaAbreviadaDigitada(const ListaReferencias& lista,
                                                                        const QString& digitado)
{
    const std::optional<ReferenciaEscrita> r = LeReferenciaEscrita(digitado);
    // The box goes to one verse: a range is not read there.
    if (!r || r->versiculoFinal != r->versiculoInicial) return std::nullopt;
    // A chapter-only reference whose start verse is not positive goes to the chapter's first
    // verse: "Sl 23" looks up "Salmos 23:1".
    const int versiculo = r->versiculoInicial > 0 ? r->versiculoInicial : 1;
    // The table's name must match the name in the livros table that the list was built from, or
    // the lookup misses.
    const int i = lista.indiceDe(TextoReferencia(NomeLivro(*r->livro), r->capitulo, versiculo));
    if (i < 0) return std::nullopt;
    return SeparaChaveReferencia(lista.valores().at(i));
}

std::optional<ReferenciaLocalizada> LocalizaReferenciaDaCaixa(const ListaReferencias& lista,
                                                              const QString& digitado)
{
    // An exact list entry wins; only then is the text parsed as an abbreviation.
    if (std::optional<ReferenciaLocalizada> r = LocalizaReferencia(lista, digitado)) return r;
    return LocalizaReferenciaAbreviadaDigitada(lista, digitado);
}

QString TextoReferenciaNaoEncontrada()
{
    return QStringLiteral("Referência não encontrada. Exemplos: João 3:16, Jo 3:16, Sl 23");
}

// ---------------------------------------------------------------------------------------

static void LeNumeros(ReferenciaAbreviada& r)
{
    // A missing or non-numeric part reads as 0.
    r.nroCapitulo = NumeroPositivo(r.capitulo).value_or(0);
    r.nroInicial = NumeroPositivo(r.versiculoInicial).value_or(0);
    r.nroFinal = NumeroPositivo(r.versiculoFinal).value_or(0);
}

// "[Gn 1:1-3]" gives book "Gn", chapter "1", verses "1" and "3".
ReferenciaAbreviada LeReferenciaColchetes(const QString& texto)
{
    QString t = texto;
    if (t.size() >= 2 && t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
        t = t.mid(1, t.size() - 2);

    ReferenciaAbreviada r;
    // Read from the front: book up to the first blank, then chapter up to the next ":".
    const qsizetype branco = t.indexOf(QLatin1Char(' '));
    // Without a blank, or a ":" after it, the result keeps its empty parts.
    if (branco < 0) return r;
    const qsizetype doisPontos = t.indexOf(QLatin1Char(':'), branco + 1);
    if (doisPontos < 0) return r;
    r.livro = t.left(branco);
    // The chapter is not trimmed: "Gn  1:1" gives chapter " 1", read as 0.
    r.capitulo = t.mid(branco + 1, doisPontos - branco - 1);
    const QString parte = t.mid(doisPontos + 1);
    const qsizetype hifen = parte.indexOf(QLatin1Char('-'));
    // A hyphen only splits at positions 1 to 3: "1-3" and "123-5" split, while "-3" or "1234-5"
    // stay whole in both fields and read 0.
    if (hifen >= 1 && hifen <= 3) {
        r.versiculoInicial = parte.left(hifen);
        r.versiculoFinal = parte.mid(hifen + 1);
    } else {
        r.versiculoInicial = parte;
        r.versiculoFinal = parte;
    }
    LeNumeros(r);
    return r;
}

// "I Samuel 3:10-14" is cut at the hyphen, then split at the last ":" and the last blank before
// it: book "I Samuel", chapter "3", verse "10".
ReferenciaAbreviada LeReferenciaSelecionada(const QString& texto)
{
    qsizetype fim = texto.size();
    for (qsizetype i = 0; i < texto.size(); ++i)
        if (QuebraDeLinha(texto.at(i))) {
            fim = i;
            break;
        }
    QString t = texto.left(fim);
    const qsizetype hifen = t.indexOf(QLatin1Char('-'));
    if (hifen >= 0) t.truncate(hifen);

    ReferenciaAbreviada r;
    const qsizetype doisPontos = t.lastIndexOf(QLatin1Char(':'));
    if (doisPontos < 0) return r;
    const qsizetype branco = t.lastIndexOf(QLatin1Char(' '), doisPontos);
    if (branco < 0) return r;
    r.livro = t.left(branco);
    r.capitulo = t.mid(branco + 1, doisPontos - branco - 1);
    r.capitulo = r.capitulo.trimmed();
    r.versiculoInicial = t.mid(doisPontos + 1).trimmed();
    // A selection always names a single verse; the end of a range has already been cut off.
    r.versiculoFinal = r.versiculoInicial;
    LeNumeros(r);
    return r;
}

Resultado<std::optional<ReferenciaAbreviada>> LocalizaReferenciaSelecionada(const QString& texto,
                                                                            const QString& conexao)
{
    const ReferenciaAbreviada r = LeReferenciaSelecionada(texto);
    // A text that does not parse returns an empty optional without touching the database.
    if (!r.valida()) return std::optional<ReferenciaAbreviada>();
    const Resultado<bool> existe = VersiculoExiste(r.livro, r.nroCapitulo, r.nroInicial, conexao);
    if (!existe) return existe.falha();
    // A database failure is returned as a failure, a verse that does not exist as an empty
    // optional.
    if (!*existe) return std::optional<ReferenciaAbreviada>();
    return std::optional<ReferenciaAbreviada>(r);
}

// ---------------------------------------------------------------------------------------

Resultado<int> CapitulosDoLivro(const QString& sigla, const QString& conexao)
{
    const Resultado<qint64> n = PegaInteiroSQL(QStringLiteral("select capitulos from livros where livro = ?"),
                                               {ChaveLivro(sigla)}, conexao);
    if (!n) return n.falha();
    return ParaInt(*n);
}

Resultado<int> VersiculosDoCapitulo(const QString& sigla, int capitulo, const QString& conexao)
{
    return TextoBibliaDaConexao(conexao)->versiculosDoCapitulo(sigla, capitulo);
}

Resultado<QString> NomeDoLivro(const QString& sigla, const QString& conexao)
{
    return PegaCampoSQL(QStringLiteral("select nome from livros where livro = ?"), QStringLiteral("nome"),
                        {ChaveLivro(sigla)}, conexao);
}

Resultado<QString> TextoDoVersiculo(const QString& sigla, int capitulo, int versiculo, const QString& conexao)
{
    const auto v = TextoBibliaDaConexao(conexao)->versiculo(sigla, capitulo, versiculo);
    if (!v) return v.falha();
    // A missing verse reads as an empty text; VersiculoExiste tells the two cases apart.
    return *v ? (*v)->texto : QString();
}

Resultado<bool> VersiculoExiste(const QString& sigla, int capitulo, int versiculo, const QString& conexao)
{
    const auto v = TextoBibliaDaConexao(conexao)->versiculo(sigla, capitulo, versiculo);
    if (!v) return v.falha();
    return v->has_value();
}

// ---------------------------------------------------------------------------------------

FiltroTestamento FiltroDoTexto(const QString& texto)
{
    const QStringList nomes = NomesFiltroTestamento();
    // Exact text comparison; any other text, including an empty one, selects both testaments.
    if (texto == nomes.at(0)) return FiltroTestamento::Antigo;
    if (texto == nomes.at(1)) return FiltroTestamento::Novo;
    return FiltroTestamento::Ambos;
}

QString SQLLivros(FiltroTestamento filtro)
{
    if (filtro == FiltroTestamento::Ambos)
        return QStringLiteral("select nome, livro from livros order by codigo");
    // The single placeholder is bound by ValoresSQLLivros, which gives Ambos no value, matching
    // this query with none.
    return QStringLiteral("select nome, livro from livros where testamento = ? order by codigo");
}

QVariantList ValoresSQLLivros(FiltroTestamento filtro)
{
    switch (filtro) {
    case FiltroTestamento::Antigo:
        return {1};
    case FiltroTestamento::Novo:
        return {2};
    case FiltroTestamento::Ambos:
        break;
    }
    return {};
}

Resultado<ListaLivros> LivrosDoFiltro(FiltroTestamento filtro, const QString& conexao)
{
    ListaLivros r;
    QSqlQuery q = CriaQuery(SQLLivros(filtro), ValoresSQLLivros(filtro), conexao);
    if (!q.exec()) {
        return Falha(TextoErroSQL(q));
    }
    while (q.next()) {
        r.nomes << q.value(0).toString();
        r.siglas << q.value(1).toString();
    }
    return r;
}

Resultado<QList<ResumoLivro>> ResumoDosLivros(const QStringList& siglas, const QString& conexao)
{
    // One placeholder per abbreviation; the abbreviations are bound as given, not upper-cased.
    QStringList marcadores;
    QVariantList valores;
    for (const QString& s : siglas) {
        marcadores << QStringLiteral("?");
        valores << s;
    }
    QSqlQuery q =
        CriaQuery(QStringLiteral("select nome, capitulos, versiculos from livros where livro in (") +
                      marcadores.join(QStringLiteral(", ")) + QStringLiteral(") order by codigo"),
                  valores, conexao);
    if (!q.exec()) return Falha(TextoErroSQL(q));
    QList<ResumoLivro> livros;
    while (q.next())
        livros.append(ResumoLivro{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
    return livros;
}

bool PrimeiroCapitulo(const QString& sigla, const QString& capitulo)
{
    // Compared as text: "gn" or "01" do not match.
    return sigla == QLatin1String("GN") && capitulo == QLatin1String("1");
}

bool UltimoCapitulo(const QString& sigla, const QString& capitulo)
{
    return sigla == QLatin1String("AP") && capitulo == QLatin1String("22");
}

// ---------------------------------------------------------------------------------------

Resultado<Capitulo> CarregaCapitulo(const QString& sigla, int capitulo, int usuario, const QString& conexao)
{
    Capitulo c;
    const Resultado<QList<VersiculoBiblia>> versiculos =
        TextoBibliaDaConexao(conexao)->capitulo(sigla, capitulo);
    if (!versiculos) return versiculos.falha();
    // An empty chapter returns at once, without reading the user's marks.
    if (versiculos->isEmpty()) return c;

    // The marks are the user's, kept by verse code beside whatever holds the text: a chapter's
    // codes are one run, so each table is read once by the (usuario, codigoVersiculo) index.
    qint64 menor = versiculos->first().codigo, maior = menor;
    for (const VersiculoBiblia& v : *versiculos) {
        menor = qMin(menor, v.codigo);
        maior = qMax(maior, v.codigo);
    }
    QHash<qint64, qint64> cores;
    QHash<qint64, int> anotacoes;
    {
        QSqlQuery q = CriaQuery(QStringLiteral("select codigoVersiculo, cor from coresDestaque where "
                                               "usuario = ? and codigoVersiculo between ? and ?"),
                                {usuario, menor, maior}, conexao);
        if (!q.exec()) return Falha(TextoErroSQL(q));
        // If a verse has several colour rows, the first one returned is kept.
        while (q.next())
            if (!cores.contains(q.value(0).toLongLong()))
                cores.insert(q.value(0).toLongLong(), q.value(1).toLongLong());
    }
    {
        QSqlQuery q = CriaQuery(QStringLiteral("select codigoVersiculo, count(*) from anotacoes where "
                                               "usuario = ? and codigoVersiculo between ? and ? "
                                               "group by codigoVersiculo"),
                                {usuario, menor, maior}, conexao);
        if (!q.exec()) return Falha(TextoErroSQL(q));
        while (q.next())
            anotacoes.insert(q.value(0).toLongLong(), q.value(1).toInt());
    }

    c.linhas.reserve(versiculos->size());
    for (const VersiculoBiblia& v : *versiculos) {
        LinhaCapitulo l;
        l.codigo = v.codigo;
        l.versiculo = v.versiculo;
        l.texto = v.texto;
        const qint64 cor = cores.value(v.codigo, 0); // a stored 0 also means none
        // -1 marks a verse without a highlight.
        l.cor = cor != 0 ? cor : -1;
        l.nroAnotacoes = anotacoes.value(v.codigo, 0);
        c.linhas.append(std::move(l));
    }
    return c;
}
