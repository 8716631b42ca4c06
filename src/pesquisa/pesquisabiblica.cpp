/*
 * Searches the Bible text in two ways that must give the same rows. MontaSQLPesquisa writes the
 * criteria as one LIKE statement over biblia joined to livros. PesquisaBiblica answers from a copy
 * of every verse held in one process-wide cache, scanning one concatenated key string per accent
 * mode. TextoEmMemoria fills that cache once per connection, file and text generation. Casamentos
 * marks the verses matching one criterion, and PesquisaBiblica folds those marks into the E/OU
 * chain before filtering by book and chapter. The rest turns found verses into the report: plain
 * text lines, a QTextDocument with painted stretches, and an RTF file written through QSaveFile.
 */
#include "pesquisa/pesquisabiblica.h"

#include "base/rtf.h"
#include "biblia/chavesbusca.h"
#include "biblia/geracaotexto.h"
#include "biblia/textobiblia.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QSaveFile>
#include <QSqlQuery>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <array>
#include <memory>
#include <vector>

// Uses the book name in nome, not the abbreviation in livro; e.g. nome "João", chapter 3, verse 16
// gives "João 3:16".
QString VersiculoEncontrado::referencia() const
{
    return nome + QLatin1Char(' ') + QString::number(capitulo) + QLatin1Char(':') +
           QString::number(versiculo);
}

namespace {

// The characters that end a whole word besides a blank: punctuation and the typographic
// quotes, dashes and ellipsis, whatever comes after them ("Deus”.", "Deus—e").
const QString kPontuacao = QStringLiteral(",(.);:?!\u201D\u201C\u2019\u2018\u00BB\u00AB\u2014\u2013\u2026");

// A typed word inside a LIKE pattern stands for itself.
QString EscapaLike(const QString& palavra)
{
    QString r;
    r.reserve(palavra.size() + 4);
    for (const QChar c : palavra) {
        // A backslash goes before %, _, [ and the backslash itself, pairing with the escape '\'
        // clause that MontaSQLPesquisa writes after every like; e.g. "50%_a" becomes "50\%\_a", so
        // the percent and underscore match only themselves.
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('[') || c == QLatin1Char('\\'))
            r += QLatin1Char('\\');
        r += c;
    }
    return r;
}

// These wrap the key functions of biblia/chavesbusca.h, so the in-memory scan builds its keys
// exactly as they do: Chave for a whole verse, ChavePalavra for a typed word.
QString Chave(const QString& s, bool semAcento)
{
    return ChaveBusca(s, semAcento);
}

QString ChavePalavra(const QString& palavra, bool semAcento)
{
    return ChavePalavraBusca(palavra, semAcento);
}

// ---------------------------------------------------------------------------------------
// The whole text in memory, read once per database.

struct LivroMemoria
{
    QString sigla;
    QString nome;
    // The value of livros.testamento; PesquisaBiblica accepts 1 and 2 only, as the statement's "in
    // (1, 2)" does.
    int testamento = 0;
};

// One snapshot of a database's verses as parallel vectors, all indexed by the verse's position in
// read order, plus the two key strings that Casamentos scans.
struct TextoMemoria
{
    QString banco;   // connection and file it was read from
    int geracao = 0; // GeracaoTextoBiblia when it was read
    QList<LivroMemoria> livros;
    QHash<QString, int> indiceLivro; // abbreviation -> position in livros
    std::vector<int> livro;          // per verse, position in livros
    std::vector<int> capitulo;
    std::vector<int> versiculo;
    std::vector<qint64> codigo;
    // True where the stored text was NULL, so that PesquisaBiblica can drop those verses whenever
    // there are criteria.
    std::vector<bool> nulo;
    QStringList textos;
    // Every verse's key one after the other, each followed by a NUL; inicio[i] is where verse
    // i starts (inicio has one more entry: the end).
    std::vector<qsizetype> inicio;
    QString chaves[2]; // [0] accents kept, [1] accents dropped (made on first use)

    // Counted by codigo; TextoEmMemoria pushes to every per-verse vector together, so they all
    // have this size.
    int quantos() const { return int(codigo.size()); }
    const QString& chave(bool semAcento)
    {
        QString& c = chaves[semAcento ? 1 : 0];
        // An empty string means the key has not been built yet. With no verses nothing is built
        // and the empty key is returned, so Casamentos scans it without a hit.
        if (c.isEmpty() && !textos.isEmpty()) {
            // inicio.back() is the total of the raw text lengths plus one NUL per verse. Since
            // inicio is counted from the raw texts, its offsets line up with this key only while
            // each Chave(t) keeps the length of t.
            c.reserve(inicio.back());
            for (const QString& t : textos) {
                c += Chave(t, semAcento);
                c += QChar(0);
            }
        }
        return c;
    }
    // upper_bound finds the first start beyond p, and one less is the last start not after p. E.g.
    // with inicio {0, 5, 12}, p 7 maps to verse 1, and p 4 (verse 0's NUL) maps to verse 0.
    int versoDaPosicao(qsizetype p) const
    {
        return int(std::upper_bound(inicio.begin(), inicio.end(), p) - inicio.begin()) - 1;
    }
};

// A single function-local static slot, so only one database's text is cached at a time. Loading
// another connection replaces it, and EsquecePesquisaBiblica empties it.
std::unique_ptr<TextoMemoria>& Memoria()
{
    static std::unique_ptr<TextoMemoria> m;
    return m;
}

// The connection name and file name joined by "|". The cache is reused only for the same
// connection on the same file; the same name on another file forces a reread.
QString IdentidadeBanco(const QString& conexao)
{
    const QSqlDatabase db = Conexao(conexao);
    return conexao + QLatin1Char('|') + db.databaseName();
}

Resultado<TextoMemoria*> TextoEmMemoria(const QString& conexao)
{
    auto& m = Memoria();
    const QString banco = IdentidadeBanco(conexao);
    // The text replaced since it was read ("Importar Bíblia"): read again.
    if (m && m->banco == banco && m->geracao == GeracaoTextoBiblia()) return m.get();

    // The new copy is built apart and moved into the cache only at the end, so a failed query or
    // walk returns its failure and leaves the previous copy in place.
    auto t = std::make_unique<TextoMemoria>();
    t->banco = banco;
    t->geracao = GeracaoTextoBiblia();
    Resultado<QSqlQuery> lv = AbreConsulta(
        QStringLiteral("select livro, nome, testamento from livros order by codigo"), {}, conexao);
    if (!lv) return lv.falha();
    while (lv->next()) {
        // Positions follow livros in codigo order; a repeated abbreviation keeps the position of
        // its last row.
        t->indiceLivro.insert(lv->value(0).toString(), int(t->livros.size()));
        t->livros.append({lv->value(0).toString(), lv->value(1).toString(), lv->value(2).toInt()});
    }
    // The running offset of each verse's start in the key: each text's length plus one for its
    // NUL.
    qsizetype posicao = 0;
    QString sigla;
    int livro = -1;
    const Resultado<> lido = TextoBibliaDaConexao(conexao)->percorre([&](const VersiculoBiblia& v) {
        // The book lookup runs once per run of consecutive verses of the same book, not once per
        // verse.
        if (v.livro != sigla) {
            sigla = v.livro;
            livro = t->indiceLivro.value(sigla, -1);
        }
        // A verse of a book missing from livros never comes out of the join.
        if (livro < 0) return true;
        t->codigo.push_back(v.codigo);
        t->livro.push_back(livro);
        t->capitulo.push_back(v.capitulo);
        t->versiculo.push_back(v.versiculo);
        t->nulo.push_back(v.texto.isNull());
        t->textos.append(v.texto);
        t->inicio.push_back(posicao);
        // E.g. texts "ab" and "cde" get starts 0 and 3, and the sentinel pushed after the walk is
        // 7.
        posicao += v.texto.size() + 1;
        return true;
    });
    if (!lido) return lido.falha();
    // The sentinel lets fim(i), which is inicio[i+1] - 1, work for the last verse too.
    t->inicio.push_back(posicao);
    m = std::move(t);
    return m.get();
}

// Verses where one criterion's word matches (before its negation).
std::vector<char> Casamentos(TextoMemoria& t, const QString& palavra, bool qualquerParte, bool semAcento)
{
    const int n = t.quantos();
    std::vector<char> r(size_t(n), 0);
    const QString& chave = t.chave(semAcento);
    const QString k = ChavePalavra(palavra, semAcento);
    auto fim = [&](int i) { return t.inicio[size_t(i) + 1] - 1; }; // the verse's NUL

    if (qualquerParte) {
        // An empty key matches every verse, as '%%' matches every non-NULL text; PesquisaBiblica
        // drops NULL texts afterwards.
        if (k.isEmpty()) {
            std::fill(r.begin(), r.end(), 1);
            return r;
        }
        qsizetype de = 0;
        // Each hit marks its verse, and the search resumes after that verse's NUL, so later hits
        // inside the same verse are never visited.
        for (qsizetype p; (p = chave.indexOf(k, de)) >= 0;) {
            const int i = t.versoDaPosicao(p);
            // A hit that runs past the verse's NUL belongs to no single verse, so the search
            // resumes just after p instead.
            if (p + k.size() <= fim(i)) {
                r[size_t(i)] = 1;
                de = fim(i) + 1;
            } else {
                de = p + 1;
            }
        }
        return r;
    }

    // "% word %" or "% word" + one of kPontuacao + "%".
    const QString agulha = QLatin1Char(' ') + k;
    qsizetype de = 0;
    // A whole word needs a blank before it, as the "% word" patterns do. E.g. in the key " haja
    // luz, e " the word "luz" is found as " luz" followed by ",", which is in kPontuacao, so it
    // matches. The word "lu" is followed by "z", so it does not match and the search goes on from
    // p + 1.
    for (qsizetype p; (p = chave.indexOf(agulha, de)) >= 0;) {
        const int i = t.versoDaPosicao(p);
        const qsizetype depois = p + agulha.size();
        const qsizetype f = fim(i);
        bool casa = false;
        // The character after the word must lie before the verse's NUL and be a blank or one of
        // kPontuacao. A word ending right at the NUL does not count, since "% word %" also needs a
        // character after it.
        if (depois <= f) {
            if (depois < f && chave.at(depois) == QLatin1Char(' '))
                casa = true;
            else if (depois < f && kPontuacao.contains(chave.at(depois)))
                casa = true;
        }
        if (casa) {
            r[size_t(i)] = 1;
            de = f + 1;
        } else {
            de = p + 1;
        }
    }
    return r;
}

} // namespace

// ---------------------------------------------------------------------------------------

ComandoPesquisa MontaSQLPesquisa(const DefinicaoPesquisa& d)
{
    ComandoPesquisa c;
    QString w;
    // Every case opens the where clause, so all later clauses join with "and".
    switch (d.testamento) {
    case FiltroTestamento::Antigo:
        w = QStringLiteral(" where (lv.testamento = 1) ");
        break;
    case FiltroTestamento::Novo:
        w = QStringLiteral(" where (lv.testamento = 2) ");
        break;
    case FiltroTestamento::Ambos:
        w = QStringLiteral(" where (lv.testamento in (1, 2)) ");
        break;
    }
    // Each like carries escape '\' to match what EscapaLike adds.
    const QString like = QStringLiteral(" like ? escape '\\'");
    for (int i = 0; i < d.criterios.size(); ++i) {
        const CriterioPesquisa& k = d.criterios.at(i);
        const bool contem = k.condicao == CondicaoCriterio::Contem;
        const QString n = contem ? QString() : QStringLiteral(" not");
        const QString palavra = EscapaLike(k.palavra);
        QString m;
        if (d.qualquerParte) {
            m = like;
            c.valores << QStringLiteral("%") + palavra + QStringLiteral("%");
        } else {
            // Whole words take two patterns: the word between blanks, or the word followed by one
            // of kPontuacao in a bracketed set. For "não contém" both are negated and joined by
            // "and" ("not A and not B" is "not (A or B)"), so it excludes exactly what the
            // "contém" form finds.
            m = like + (contem ? QStringLiteral(" or texto") : QStringLiteral(" and texto")) + n + like;
            c.valores << QStringLiteral("% ") + palavra + QStringLiteral(" %")
                      << QStringLiteral("% ") + palavra + QLatin1Char('[') + kPontuacao +
                             QStringLiteral("]%");
        }
        // The first criterion opens an outer parenthesis, and later ones append " or (" or " and
        // (" by connector, leaving precedence to SQL, which puts E before OU. E.g. A, E B, OU C
        // gives ((A) and (B) or (C)). A later connector of Nenhum writes " and ".
        if (i == 0)
            w += QStringLiteral(" and ((texto") + n + m + QLatin1Char(')');
        else
            w += (k.conector == ConectorCriterio::Ou ? QStringLiteral(" or ") : QStringLiteral(" and ")) +
                 QStringLiteral("(texto") + n + m + QLatin1Char(')');
    }
    // This closes the outer parenthesis that the first criterion opened.
    if (!d.criterios.isEmpty()) w += QStringLiteral(") ");
    switch (d.alcance) {
    case AlcancePesquisa::TodaBiblia:
        break;
    case AlcancePesquisa::CapitulosDoLivro:
        w += QStringLiteral("and (b.livro = ? and b.capitulo between ? and ?)");
        // These values come after every criterion pattern, as their placeholders come after them
        // in w.
        c.valores << d.livro << d.capituloInicial << d.capituloFinal;
        break;
    case AlcancePesquisa::LivrosSelecionados:
        if (d.livros.isEmpty()) {
            // An empty book list selects nothing instead of writing an empty "in()".
            w += QStringLiteral("and 1 = 0");
        } else {
            QStringList marcas;
            for (const QString& l : d.livros) {
                marcas << QStringLiteral("?");
                c.valores << l;
            }
            w += QStringLiteral("and b.livro in(") + marcas.join(QStringLiteral(", ")) + QLatin1Char(')');
        }
        break;
    }
    // The rule written as one statement over the stored table: the check the memory copy (read
    // through TextoBiblia) is measured against in tests, not a way the program searches.
    c.sql = QStringLiteral("select lv.nome, b.livro, b.capitulo, b.versiculo, texto, b.codigo from biblia b "
                           "inner join livros lv on (b.livro = lv.livro)") +
            w + QStringLiteral(" order by b.codigo");
    return c;
}

Resultado<QList<VersiculoEncontrado>> PesquisaPorSQL(const DefinicaoPesquisa& definicao,
                                                     const QString& conexao)
{
    const ComandoPesquisa c = MontaSQLPesquisa(definicao);
    QSqlQuery q = CriaQuery(c.sql, c.valores, conexao);
    // The rows are read once in order, so forward-only suffices.
    q.setForwardOnly(true);
    if (!q.exec()) return Falha(TextoErroSQL(q));
    QList<VersiculoEncontrado> r;
    // Columns are selected as nome, livro, capitulo, versiculo, texto, codigo and reordered here
    // into the fields of VersiculoEncontrado.
    while (q.next())
        r.append({q.value(1).toString(), q.value(2).toInt(), q.value(3).toInt(), q.value(0).toString(),
                  q.value(4).toString(), q.value(5).toLongLong()});
    return r;
}

// Only the key with accents kept is built here; the accent-free key is built by the first search
// with ignorarAcentos.
Resultado<> PreparaPesquisaBiblica(const QString& conexao)
{
    Resultado<TextoMemoria*> t = TextoEmMemoria(conexao);
    if (!t) return t.falha();
    (*t)->chave(false);
    return {};
}

void EsquecePesquisaBiblica()
{
    // The next search or PreparaPesquisaBiblica reads the text again through TextoEmMemoria.
    Memoria().reset();
}

Resultado<QList<VersiculoEncontrado>> PesquisaBiblica(const DefinicaoPesquisa& d, const QString& conexao)
{
    Resultado<TextoMemoria*> lido = TextoEmMemoria(conexao);
    if (!lido) return lido.falha();
    TextoMemoria& t = **lido;
    const int n = t.quantos();

    // The flat chain: "E" binds before "OU".
    std::vector<char> aceito(size_t(n), d.criterios.isEmpty() ? 1 : 0);
    // The running group of criteria joined by E; aceito collects each finished group by OR. E.g.
    // A, E B, OU C: the group is A, then A and B; OU puts A and B into aceito and starts the group
    // at C; after the loop C is added too.
    std::vector<char> grupo;
    for (int c = 0; c < d.criterios.size(); ++c) {
        const CriterioPesquisa& k = d.criterios.at(c);
        std::vector<char> b = Casamentos(t, k.palavra, d.qualquerParte, d.ignorarAcentos);
        // Negation is applied per verse before joining, matching the "not like" of the statement.
        if (k.condicao == CondicaoCriterio::NaoContem)
            for (char& x : b)
                x = !x;
        if (c == 0) {
            grupo = std::move(b);
        } else if (k.conector == ConectorCriterio::Ou) {
            // OU closes the running group into aceito, and this criterion starts a new group.
            for (int i = 0; i < n; ++i)
                aceito[size_t(i)] |= grupo[size_t(i)];
            grupo = std::move(b);
        } else {
            // E, and any later criterion whose connector is Nenhum, narrows the running group.
            for (int i = 0; i < n; ++i)
                grupo[size_t(i)] &= b[size_t(i)];
        }
    }
    // The last group is still open. With no criteria the group stays empty and aceito keeps its
    // initial 1 for every verse.
    if (!grupo.empty())
        for (int i = 0; i < n; ++i)
            aceito[size_t(i)] |= grupo[size_t(i)];

    // Filters over the books: testament and range.
    std::vector<char> livroAceito(size_t(t.livros.size()), 1);
    for (int l = 0; l < t.livros.size(); ++l) {
        const int testamento = t.livros.at(l).testamento;
        // Ambos accepts testaments 1 and 2 only, so a book with another value is dropped, as with
        // the statement's "in (1, 2)".
        bool ok = d.testamento == FiltroTestamento::Ambos
                      ? (testamento == 1 || testamento == 2)
                      : testamento == (d.testamento == FiltroTestamento::Antigo ? 1 : 2);
        // Here only the book is checked; the chapters are checked per verse below.
        if (d.alcance == AlcancePesquisa::CapitulosDoLivro) ok = ok && t.livros.at(l).sigla == d.livro;
        if (d.alcance == AlcancePesquisa::LivrosSelecionados)
            ok = ok && d.livros.contains(t.livros.at(l).sigla);
        livroAceito[size_t(l)] = ok;
    }

    QList<VersiculoEncontrado> r;
    for (int i = 0; i < n; ++i) {
        if (!aceito[size_t(i)] || !livroAceito[size_t(t.livro[size_t(i)])]) continue;
        // A NULL text makes every clause unknown, so the statement never returns it.
        if (t.nulo[size_t(i)] && !d.criterios.isEmpty()) continue;
        // Inclusive at both ends, like SQL between: 3 to 5 keeps chapters 3, 4 and 5, and a start
        // after the end keeps none.
        if (d.alcance == AlcancePesquisa::CapitulosDoLivro &&
            (t.capitulo[size_t(i)] < d.capituloInicial || t.capitulo[size_t(i)] > d.capituloFinal))
            continue;
        const LivroMemoria& l = t.livros.at(t.livro[size_t(i)]);
        r.append({l.sigla, t.capitulo[size_t(i)], t.versiculo[size_t(i)], l.nome, t.textos.at(i),
                  t.codigo[size_t(i)]});
    }
    return r;
}

// ---------------------------------------------------------------------------------------

bool PermiteDestaque(const QList<CriterioPesquisa>& criterios)
{
    // Also true for an empty list.
    return std::none_of(criterios.begin(), criterios.end(),
                        [](const CriterioPesquisa& c) { return c.condicao == CondicaoCriterio::NaoContem; });
}

QStringList PalavrasDestacadas(const QList<CriterioPesquisa>& criterios)
{
    QStringList r;
    // A single "não contém" anywhere empties the list, so nothing gets painted.
    if (!PermiteDestaque(criterios)) return r;
    for (const CriterioPesquisa& c : criterios)
        r << c.palavra;
    return r;
}

// ---------------------------------------------------------------------------------------

QString TextoPesquisaEm(AlcancePesquisa alcance, const QString& nomeLivro, int capituloInicial,
                        int capituloFinal, const QStringList& nomesLivros)
{
    switch (alcance) {
    case AlcancePesquisa::CapitulosDoLivro:
        // E.g. "Pesquisa em: CAPÍTULOS selecionados (Gênesis do 1 ao 3)".
        return QStringLiteral("Pesquisa em: CAPÍTULOS selecionados (") + nomeLivro + QStringLiteral(" do ") +
               QString::number(capituloInicial) + QStringLiteral(" ao ") + QString::number(capituloFinal) +
               QLatin1Char(')');
    case AlcancePesquisa::LivrosSelecionados:
        return QStringLiteral("Pesquisa em: LIVROS selecionados (") + nomesLivros.join(QStringLiteral(", ")) +
               QLatin1Char(')');
    case AlcancePesquisa::TodaBiblia:
        break;
    }
    // TodaBiblia falls through to here.
    return QStringLiteral("Pesquisa em: TODOS os LIVROS e CAPÍTULOS");
}

namespace {

QStringList LinhasCabecalho(const CabecalhoRelatorioPesquisa& c)
{
    // Seven lines: the title with the date as dd/MM/yyyy, a blank, the testament, Sim or Não for
    // any part, the range line, the words joined by ", ", and a blank. The plain and rich reports
    // share them.
    return {QStringLiteral("Pesquisa Bíblica - ") + c.data.toString(QStringLiteral("dd/MM/yyyy")),
            QString(),
            QStringLiteral("Testamento(s): ") + c.testamento,
            QStringLiteral("Qualquer parte da palavra (?): ") +
                (c.qualquerParte ? QStringLiteral("Sim") : QStringLiteral("Não")),
            c.pesquisaEm,
            QStringLiteral("Palavras pesquisadas: ") + c.palavras.join(QStringLiteral(", ")),
            QString()};
}

QStringList LinhasFinais(const CabecalhoRelatorioPesquisa& c)
{
    // Three blank lines, then the signature with the site.
    return {QString(), QString(), QString(), QStringLiteral("><((((º> ") + c.site};
}

// The verse as the report shows it: without the blank kept on each side.
QString TextoDoResultado(const VersiculoEncontrado& v)
{
    return v.texto.trimmed();
}

} // namespace

QString TextoRelatorioPesquisa(const CabecalhoRelatorioPesquisa& cabecalho,
                               const QList<VersiculoEncontrado>& resultados,
                               const ProgressoRelatorio& progresso)
{
    QStringList linhas = LinhasCabecalho(cabecalho);
    // Three lines per result, plus the four closing lines.
    linhas.reserve(linhas.size() + resultados.size() * 3 + 4);
    for (int i = 0; i < resultados.size(); ++i) {
        linhas << resultados.at(i).referencia() << TextoDoResultado(resultados.at(i)) << QString();
        // Progress reports once per result as (done, total).
        if (progresso) progresso(i + 1, int(resultados.size()));
    }
    linhas << LinhasFinais(cabecalho);
    return linhas.join(QLatin1Char('\n'));
}

void MontaDocumentoRelatorio(QTextDocument& documento, const CabecalhoRelatorioPesquisa& cabecalho,
                             const QList<VersiculoEncontrado>& resultados, const DestaqueRelatorio& destaque,
                             const ProgressoRelatorio& progresso)
{
    documento.clear();
    // Undo recording is switched off so that building the report does not fill an undo stack.
    documento.setUndoRedoEnabled(false);
    QTextCharFormat normal;
    normal.setFontFamilies({QStringLiteral("Tahoma")});
    normal.setFontPointSize(8);
    QTextCharFormat vermelho = normal;
    vermelho.setForeground(QColor(255, 0, 0));
    QFont fonte(QStringLiteral("Tahoma"));
    fonte.setPointSize(8);
    // The default font matches the explicit formats, so text without a format of its own looks the
    // same.
    documento.setDefaultFont(fonte);

    QTextCursor c(&documento);
    c.beginEditBlock();
    bool primeira = true;
    auto novaLinha = [&] {
        // A cleared document already holds one empty block, so the first line writes into it and
        // each later line opens a new block; without the flag the report would start with an empty
        // paragraph.
        if (!primeira) c.insertBlock(QTextBlockFormat(), normal);
        primeira = false;
    };
    auto linha = [&](const QString& s) {
        novaLinha();
        // A blank line stays an empty block.
        if (!s.isEmpty()) c.insertText(s, normal);
    };
    for (const QString& s : LinhasCabecalho(cabecalho))
        linha(s);
    for (int i = 0; i < resultados.size(); ++i) {
        const VersiculoEncontrado& v = resultados.at(i);
        linha(v.referencia());
        const QString texto = TextoDoResultado(v);
        if (!destaque.destacar) {
            linha(texto);
        } else {
            novaLinha();
            int pos = 0;
            for (const TrechoDestacado& t : TrechosDestacados(
                     texto, destaque.palavras, destaque.qualquerParte, destaque.ignorarAcentos)) {
                const int fim = t.inicio + t.tamanho;
                // Stretches ending at or before pos are already painted and skipped; one that
                // starts inside painted text is cut at pos. E.g. (0, 5) then (3, 4): characters 0
                // to 5 are painted red, pos becomes 5, and the second paints 5 to 7.
                if (fim <= pos) continue;
                const int de = qMax(pos, t.inicio);
                if (de > pos) c.insertText(texto.mid(pos, de - pos), normal);
                c.insertText(texto.mid(de, fim - de), vermelho);
                pos = fim;
            }
            // Whatever follows the last stretch stays in the normal format.
            if (pos < texto.size()) c.insertText(texto.mid(pos), normal);
        }
        linha(QString());
        if (progresso) progresso(i + 1, int(resultados.size()));
    }
    for (const QString& s : LinhasFinais(cabecalho))
        linha(s);
    c.endEditBlock();
}

Resultado<> GravaRelatorioRTF(const QString& caminho, const CabecalhoRelatorioPesquisa& cabecalho,
                              const QList<VersiculoEncontrado>& resultados, const DestaqueRelatorio& destaque,
                              const ProgressoRelatorio& progresso)
{
    QTextDocument documento;
    MontaDocumentoRelatorio(documento, cabecalho, resultados, destaque, progresso);
    const QByteArray rtf = EscreveRTF(documento);
    // QSaveFile writes to a temporary file, and only commit replaces the target, so a failed write
    // leaves any earlier file untouched.
    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly)) return Falha(caminho + QStringLiteral(": ") + f.errorString());
    if (f.write(rtf) != rtf.size()) {
        // The message is read before cancelWriting, so it tells why the write failed rather than
        // that it was cancelled.
        const QString erro = f.errorString();
        f.cancelWriting();
        return Falha(caminho + QStringLiteral(": ") + erro);
    }
    if (!f.commit()) return Falha(caminho + QStringLiteral(": ") + f.errorString());
    return {};
}
