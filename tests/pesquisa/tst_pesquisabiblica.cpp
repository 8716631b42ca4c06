// The Bible search on a small made-up Bible: criteria, literal special characters, the
// statement's shape, highlighting and the report.
#include "base/rtf.h"
#include "biblia/geracaotexto.h"
#include "banco/conexao.h"
#include "pesquisa/pesquisabiblica.h"
#include "support/ambiente.h"
#include "support/bibliaficticia.h"

#include <QFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

using Criterios = QList<CriterioPesquisa>;
// QTest::addColumn needs DefinicaoPesquisa registered as a metatype before it can be a data
// column.
Q_DECLARE_METATYPE(DefinicaoPesquisa)

namespace {

// The criterion is built as {connector, condition, word}. Nenhum is the connector a first
// criterion carries.
CriterioPesquisa Contem(const QString& p, ConectorCriterio c = ConectorCriterio::Nenhum)
{
    return {c, CondicaoCriterio::Contem, p};
}
CriterioPesquisa NaoContem(const QString& p, ConectorCriterio c = ConectorCriterio::Nenhum)
{
    return {c, CondicaoCriterio::NaoContem, p};
}

// qualquerParte true matches any part of a word, while false asks for whole words. The other
// fields keep their defaults, which cover both testaments, as formaDoComando shows with
// "testamento in (1, 2)".
DefinicaoPesquisa Def(Criterios criterios, bool qualquerParte = true)
{
    DefinicaoPesquisa d;
    d.criterios = std::move(criterios);
    d.qualquerParte = qualquerParte;
    return d;
}

// Formats each hit as "book-code chapter:verse", for example "GN 1:1", to compare against the
// expected lists.
QStringList Refs(const QList<VersiculoEncontrado>& r)
{
    QStringList s;
    for (const VersiculoEncontrado& v : r)
        s << QStringLiteral("%1 %2:%3").arg(v.livro).arg(v.capitulo).arg(v.versiculo);
    return s;
}

} // namespace

class TestePesquisaBiblica : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { FechaBanco(cnxBiblia); }

    void pesquisa_data();
    void pesquisa();
    void formaDoComando();
    void textoTrocadoRelido();
    void trechos_data();
    void trechos();
    void regraDoDestaque();
    void relatorioCabecalho();
    void relatorioSemResultados();
    void relatorioUmResultado();
    void relatorioRTF();
    void relatorioPastaSemEscrita();

private:
    PastaDadosTeste m_pasta;
};

void TestePesquisaBiblica::initTestCase()
{
    QCOMPARE(CriaBancoTeste(m_pasta.caminho() + QStringLiteral("BibliaTessar.db")), QString());
    QCOMPARE(CriaBibliaFicticia(2), QString());
    // Each text keeps a blank at both ends, like the generated verses. The whole-word patterns
    // need a blank before the word, so " CORAÇÃO e luz juntos! " matches "% luz %" and " Na casa
    // havia luz, ..." matches through the comma.
    const QList<std::pair<QString, QString>> textos = {
        {QStringLiteral("GN 1 1"), QStringLiteral(" Na casa havia luz, e a porta abriu. ")},
        {QStringLiteral("GN 1 2"), QStringLiteral(" Uma luzerna ficou acesa. ")},
        {QStringLiteral("GN 2 1"), QStringLiteral(" Metade: 50% do valor e o resto. ")},
        {QStringLiteral("GN 2 2"), QStringLiteral(" O nome a_b e [nota] aqui. ")},
        {QStringLiteral("ÊX 1 1"), QStringLiteral(" Ela disse \"sim\" e 'talvez' depois. ")},
        {QStringLiteral("ÊX 1 2"), QStringLiteral(" O coração bateu forte. ")},
        {QStringLiteral("MT 1 1"), QStringLiteral(" CORAÇÃO e luz juntos! ")},
        {QStringLiteral("JO 1 1"), QStringLiteral(" A casa ficou em paz. ")},
        {QStringLiteral("JO 1 2"),
         QStringLiteral(" O vale Sereno\u201D. A serra\u2014alta, o rio\u2026 e a ponte\u2019. ")},
    };
    for (const auto& [ref, texto] : textos) {
        const QStringList p = ref.split(QLatin1Char(' '));
        const auto r =
            ExecutaSQL(QStringLiteral("update biblia set texto = ? where livro = ? and capitulo = ? and "
                                      "versiculo = ?"),
                       {texto, p[0], p[1].toInt(), p[2].toInt()});
        // Exactly one row must change, so a mistyped reference fails here instead of quietly
        // leaving the generated text in place.
        QVERIFY2(r.ok() && r->linhasAfetadas == 1, qPrintable(ref));
    }
    EsquecePesquisaBiblica();
}

void TestePesquisaBiblica::pesquisa_data()
{
    QTest::addColumn<DefinicaoPesquisa>("definicao");
    QTest::addColumn<QStringList>("esperado");
    using C = ConectorCriterio;

    // Any part of a word counts, so GN 1:2 comes in through "luzerna".
    QTest::newRow("qualquer parte") << Def({Contem(QStringLiteral("luz"))})
                                    << QStringList{"GN 1:1", "GN 1:2", "MT 1:1"};
    // As whole words, "luzerna" drops out. GN 1:1 has "luz," and MT 1:1 has "luz ".
    QTest::newRow("palavra inteira, seguida de vírgula ou blanco")
        << Def({Contem(QStringLiteral("luz"))}, false) << QStringList{"GN 1:1", "MT 1:1"};
    QTest::newRow("palavra inteira seguida de ponto")
        << Def({Contem(QStringLiteral("paz"))}, false) << QStringList{"JO 1:1"};
    QTest::newRow("palavra inteira seguida de exclamação")
        << Def({Contem(QStringLiteral("juntos"))}, false) << QStringList{"MT 1:1"};
    // Case is ignored, and "Sereno”." counts because the closing quote mark is in the set of
    // characters allowed after a word.
    QTest::newRow("palavra inteira seguida de aspas e ponto")
        << Def({Contem(QStringLiteral("sereno"))}, false) << QStringList{"JO 1:2"};
    QTest::newRow("palavra inteira seguida de travessão")
        << Def({Contem(QStringLiteral("serra"))}, false) << QStringList{"JO 1:2"};
    QTest::newRow("palavra inteira seguida de reticências")
        << Def({Contem(QStringLiteral("rio"))}, false) << QStringList{"JO 1:2"};
    QTest::newRow("palavra inteira seguida de apóstrofo")
        << Def({Contem(QStringLiteral("ponte"))}, false) << QStringList{"JO 1:2"};
    // "serr" is followed by "a", which is neither a blank nor punctuation, so nothing matches.
    QTest::newRow("parte de palavra antes do travessão não conta")
        << Def({Contem(QStringLiteral("serr"))}, false) << QStringList{};
    QTest::newRow("frase") << Def({Contem(QStringLiteral("a porta"))}, false) << QStringList{"GN 1:1"};
    // Case is ignored for accented letters too, so "coração" also finds "CORAÇÃO" in MT 1:1, while
    // the unaccented spelling finds neither.
    QTest::newRow("maiúsculas e acentos como a base de dados")
        << Def({Contem(QStringLiteral("coração"))}) << QStringList{"ÊX 1:2", "MT 1:1"};
    QTest::newRow("sem acento não acha") << Def({Contem(QStringLiteral("coracao"))}) << QStringList{};
    {
        // E binds tighter than OU: luz OR (casa AND paz). GN 1:1, GN 1:2 and MT 1:1 hold "luz",
        // and JO 1:1 holds both "casa" and "paz". Read as (luz OR casa) AND paz, only JO 1:1 would
        // match.
        DefinicaoPesquisa d = Def({Contem(QStringLiteral("luz")), Contem(QStringLiteral("casa"), C::Ou),
                                   Contem(QStringLiteral("paz"), C::E)});
        QTest::newRow("E antes de OU") << d << QStringList{"GN 1:1", "GN 1:2", "MT 1:1", "JO 1:1"};
    }
    {
        // GN 1:1 has "casa" but also the whole word "luz", so only JO 1:1 is left.
        DefinicaoPesquisa d =
            Def({Contem(QStringLiteral("casa")), NaoContem(QStringLiteral("luz"), C::E)}, false);
        QTest::newRow("não contém, palavra inteira") << d << QStringList{"JO 1:1"};
    }
    {
        DefinicaoPesquisa d = Def({Contem(QStringLiteral("luz"))});
        d.testamento = FiltroTestamento::Antigo;
        QTest::newRow("Antigo Testamento") << d << QStringList{"GN 1:1", "GN 1:2"};
        d.testamento = FiltroTestamento::Novo;
        QTest::newRow("Novo Testamento") << d << QStringList{"MT 1:1"};
    }
    {
        // Any-part "luz" excludes both verses of GN 1, since GN 1:2 has "luzerna", so only chapter
        // 2 remains.
        DefinicaoPesquisa d = Def({NaoContem(QStringLiteral("luz"))});
        d.alcance = AlcancePesquisa::CapitulosDoLivro;
        d.livro = QStringLiteral("GN");
        d.capituloInicial = 1;
        d.capituloFinal = 2;
        QTest::newRow("capítulos de um livro") << d << QStringList{"GN 2:1", "GN 2:2"};
    }
    {
        // The whole word "o" occurs in GN 2:1, GN 2:2 and ÊX 1:2. Results follow Bible order, not
        // the order of the list.
        DefinicaoPesquisa d = Def({Contem(QStringLiteral("o"))}, false);
        d.alcance = AlcancePesquisa::LivrosSelecionados;
        d.livros = QStringList{QStringLiteral("ÊX"), QStringLiteral("GN")};
        QTest::newRow("livros marcados") << d << QStringList{"GN 2:1", "GN 2:2", "ÊX 1:2"};
        d.livros.clear();
        // An empty book list gives no rows rather than the whole Bible.
        QTest::newRow("nenhum livro marcado") << d << QStringList{};
    }
    // "%", "_" and "[" are searched as literal characters. An unescaped "%" or "_" would act as a
    // wildcard and match far more than the one verse.
    QTest::newRow("% literal") << Def({Contem(QStringLiteral("50%"))}) << QStringList{"GN 2:1"};
    QTest::newRow("% sozinho") << Def({Contem(QStringLiteral("%"))}) << QStringList{"GN 2:1"};
    QTest::newRow("_ literal") << Def({Contem(QStringLiteral("_"))}) << QStringList{"GN 2:2"};
    QTest::newRow("[ literal") << Def({Contem(QStringLiteral("[nota]"))}) << QStringList{"GN 2:2"};
    QTest::newRow("aspas duplas") << Def({Contem(QStringLiteral("\"sim\""))}, false) << QStringList{"ÊX 1:1"};
    QTest::newRow("aspas simples") << Def({Contem(QStringLiteral("'talvez'"))}) << QStringList{"ÊX 1:1"};
    // A word shaped like an SQL condition is only searched for as text and matches nothing.
    QTest::newRow("texto SQL") << Def({Contem(QStringLiteral("x\") or 1=1 or (\"%"))}) << QStringList{};
    QTest::newRow("barra invertida") << Def({Contem(QStringLiteral("\\"))}) << QStringList{};
    // An emoji and a 10,000-character word find nothing, and the search still succeeds.
    QTest::newRow("emoji") << Def({Contem(QStringLiteral("🙂"))}) << QStringList{};
    QTest::newRow("10.000 caracteres") << Def({Contem(QString(10000, QLatin1Char('a')))}) << QStringList{};
}

// Every case both ways: the fast path and the plain statement give the same rows.
void TestePesquisaBiblica::pesquisa()
{
    QFETCH(DefinicaoPesquisa, definicao);
    QFETCH(QStringList, esperado);
    // On failure erro() carries the message, which is printed with the failed check.
    const auto rapida = PesquisaBiblica(definicao);
    QVERIFY2(rapida.ok(), qPrintable(rapida.erro()));
    QCOMPARE(Refs(*rapida), esperado);
    const auto simples = PesquisaPorSQL(definicao);
    QVERIFY2(simples.ok(), qPrintable(simples.erro()));
    QCOMPARE(Refs(*simples), esperado);
}

// After the text is replaced ("Importar Bíblia") the fast path reads it again instead of
// answering from the copy it had.
void TestePesquisaBiblica::textoTrocadoRelido()
{
    const DefinicaoPesquisa d = Def({Contem(QStringLiteral("girassol"))});
    const auto antes = PesquisaBiblica(d);
    QVERIFY2(antes.ok(), qPrintable(antes.erro()));
    // "girassol" appears nowhere before the edit to JO 2:1.
    QVERIFY(antes->isEmpty());
    QVERIFY(
        ExecutaSQL(QStringLiteral("update biblia set texto = ' Um girassol novo. ' where livro = 'JO' and "
                                  "capitulo = 2 and versiculo = 1"))
            .ok());
    // Signals that the text changed, so the next PesquisaBiblica call finds the new verse.
    TextoBibliaMudou();
    const auto depois = PesquisaBiblica(d);
    QVERIFY2(depois.ok(), qPrintable(depois.erro()));
    QCOMPARE(Refs(*depois), QStringList{QStringLiteral("JO 2:1")});
}

void TestePesquisaBiblica::formaDoComando()
{
    DefinicaoPesquisa d =
        Def({Contem(QStringLiteral("amor")), NaoContem(QStringLiteral("ódio"), ConectorCriterio::Ou)});
    ComandoPesquisa c = MontaSQLPesquisa(d);
    // Each criterion becomes its own parenthesised condition joined by its connector, with
    // backslash declared as the escape character. Any-part words are wrapped as "%word%".
    QVERIFY(
        c.sql.contains(QStringLiteral(" where (lv.testamento in (1, 2))  and ((texto like ? escape '\\') or "
                                      "(texto not like ? escape '\\')) ")));
    QCOMPARE(c.valores, (QVariantList{QStringLiteral("%amor%"), QStringLiteral("%ódio%")}));

    d = Def({Contem(QStringLiteral("luz"))}, false);
    c = MontaSQLPesquisa(d);
    // A whole word becomes two patterns joined with OR: blank on both sides, or a blank before and
    // one of the listed punctuation marks after.
    QVERIFY(c.sql.contains(QStringLiteral(" and ((texto like ? escape '\\' or texto like ? escape '\\')) ")));
    QCOMPARE(c.valores,
             (QVariantList{QStringLiteral("% luz %"),
                           QStringLiteral("% luz[,(.);:?!\u201D\u201C\u2019\u2018\u00BB\u00AB\u2014"
                                          "\u2013\u2026]%")}));

    d = Def({NaoContem(QStringLiteral("a%b"))}, false);
    d.alcance = AlcancePesquisa::LivrosSelecionados;
    d.livros = QStringList{QStringLiteral("GN"), QStringLiteral("ÊX")};
    c = MontaSQLPesquisa(d);
    // For "não contém" the two negated patterns are joined with AND. The book codes are bound as
    // placeholders, and rows are ordered by b.codigo.
    QVERIFY(
        c.sql.contains(QStringLiteral("(texto not like ? escape '\\' and texto not like ? escape '\\')) and "
                                      "b.livro in(?, ?) order by b.codigo")));
    // The "%" inside the word is escaped, giving "% a\%b %".
    QCOMPARE(c.valores.at(0), QVariant(QStringLiteral("% a\\%b %")));
}

void TestePesquisaBiblica::trechos_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("palavras");
    QTest::addColumn<bool>("qualquerParte");
    QTest::addColumn<bool>("semAcento");
    QTest::addColumn<QList<int>>("inicios");

    // Case is ignored and every occurrence counts, including the one inside "luzerna": starts 0, 6
    // and 14.
    QTest::newRow("toda ocorrência, sem caixa")
        << "Luz e luzerna LUZ" << QStringList{"luz"} << true << false << QList<int>{0, 6, 14};
    // As whole words, "luzerna" at 6 is dropped, while "LUZ." at 14 still counts before the
    // period.
    QTest::newRow("só inteiras") << "Luz e luzerna LUZ." << QStringList{"luz"} << false << false
                                 << QList<int>{0, 14};
    // Matches may overlap: "aa" is found at 0 and again at 1 in "aaa".
    QTest::newRow("sobrepostas") << "aaa" << QStringList{"aa"} << true << false << QList<int>{0, 1};
    // The starts of several words merge in text order: "um" at 0, "dois" at 3, "um" at 8.
    QTest::newRow("duas palavras em ordem")
        << "um dois um" << QStringList{"um", "dois"} << false << false << QList<int>{0, 3, 8};
    // With accents respected only the plain "coracao" at 8 matches. Ignoring accents also finds
    // "CORAÇÃO" at 0.
    QTest::newRow("acento conta") << "coração coracao" << QStringList{"coracao"} << false << false
                                  << QList<int>{8};
    QTest::newRow("ignorar acentos") << "CORAÇÃO coracao" << QStringList{"coracao"} << false << true
                                     << QList<int>{0, 8};
    // An empty word yields no spans.
    QTest::newRow("palavra vazia") << "abc" << QStringList{QString()} << true << false << QList<int>{};
}

void TestePesquisaBiblica::trechos()
{
    QFETCH(QString, texto);
    QFETCH(QStringList, palavras);
    QFETCH(bool, qualquerParte);
    QFETCH(bool, semAcento);
    QFETCH(QList<int>, inicios);
    QList<int> achados;
    for (const TrechoDestacado& t : TrechosDestacados(texto, palavras, qualquerParte, semAcento))
        achados << t.inicio;
    QCOMPARE(achados, inicios);
}

void TestePesquisaBiblica::regraDoDestaque()
{
    using C = ConectorCriterio;
    const Criterios so = {Contem(QStringLiteral("a")), Contem(QStringLiteral("b"), C::Ou)};
    // Highlighting is allowed only while no criterion is "não contém". The words come back in
    // criterion order, and the list is empty as soon as one "não contém" is present.
    QVERIFY(PermiteDestaque(so));
    QCOMPARE(PalavrasDestacadas(so), (QStringList{"a", "b"}));
    const Criterios comNao = {Contem(QStringLiteral("a")), NaoContem(QStringLiteral("b"), C::E)};
    QVERIFY(!PermiteDestaque(comNao));
    QVERIFY(PalavrasDestacadas(comNao).isEmpty());
}

namespace {
// Fixed header used by the report tests: whole words, scope Gênesis 1 to 50, and the words "luz"
// and "casa".
CabecalhoRelatorioPesquisa Cabecalho()
{
    CabecalhoRelatorioPesquisa c;
    c.data = QDate(2026, 3, 5);
    c.testamento = QStringLiteral("Antigo e Novo Testamentos");
    c.qualquerParte = false;
    c.pesquisaEm = TextoPesquisaEm(AlcancePesquisa::CapitulosDoLivro, QStringLiteral("Gênesis"), 1, 50, {});
    c.palavras = QStringList{QStringLiteral("luz"), QStringLiteral("casa")};
    c.site = QStringLiteral("https://exemplo.invalid/");
    return c;
}
} // namespace

void TestePesquisaBiblica::relatorioCabecalho()
{
    // The header takes seven lines: title, a blank line, four header lines, a blank line.
    const QStringList linhas = TextoRelatorioPesquisa(Cabecalho(), {}).split(QLatin1Char('\n'));
    const QStringList esperado = {QStringLiteral("Pesquisa Bíblica - 05/03/2026"),
                                  QString(),
                                  QStringLiteral("Testamento(s): Antigo e Novo Testamentos"),
                                  QStringLiteral("Qualquer parte da palavra (?): Não"),
                                  QStringLiteral("Pesquisa em: CAPÍTULOS selecionados (Gênesis do 1 ao 50)"),
                                  QStringLiteral("Palavras pesquisadas: luz, casa"),
                                  QString()};
    QCOMPARE(linhas.mid(0, 7), esperado);
    QCOMPARE(TextoPesquisaEm(AlcancePesquisa::TodaBiblia, {}, 0, 0, {}),
             QStringLiteral("Pesquisa em: TODOS os LIVROS e CAPÍTULOS"));
    QCOMPARE(TextoPesquisaEm(AlcancePesquisa::LivrosSelecionados, {}, 0, 0, {"Gênesis", "Êxodo"}),
             QStringLiteral("Pesquisa em: LIVROS selecionados (Gênesis, Êxodo)"));
}

void TestePesquisaBiblica::relatorioSemResultados()
{
    const QStringList linhas = TextoRelatorioPesquisa(Cabecalho(), {}).split(QLatin1Char('\n'));
    // With no results, the header is followed by three blank lines and the site line: 7 + 4 = 11
    // lines.
    QCOMPARE(linhas.size(), 11);
    QCOMPARE(linhas.mid(7), (QStringList{QString(), QString(), QString(),
                                         QStringLiteral("><((((º> https://exemplo.invalid/")}));
}

void TestePesquisaBiblica::relatorioUmResultado()
{
    const QList<VersiculoEncontrado> um = {
        {QStringLiteral("GN"), 1, 1, QStringLiteral("Gênesis"), QStringLiteral(" Na casa havia luz. "), 1}};
    int chamadas = 0;
    // The progress callback runs once, as (1, 1). The result is written as its book name and
    // reference, then its text trimmed of blanks.
    const QStringList linhas = TextoRelatorioPesquisa(Cabecalho(), um, [&](int feitos, int total) {
                                   ++chamadas;
                                   QCOMPARE(total, 1);
                                   QCOMPARE(feitos, 1);
                               }).split(QLatin1Char('\n'));
    QCOMPARE(chamadas, 1);
    QCOMPARE(linhas.mid(7), (QStringList{QStringLiteral("Gênesis 1:1"), QStringLiteral("Na casa havia luz."),
                                         QString(), QString(), QString(), QString(),
                                         QStringLiteral("><((((º> https://exemplo.invalid/")}));
}

// The RTF holds the same text as the plain report, with the found words red at 8 points.
void TestePesquisaBiblica::relatorioRTF()
{
    // Whole-word "luz" finds GN 1:1 and MT 1:1, so the first result's text sits on block 8, just
    // after the seven header blocks and the "Gênesis 1:1" line.
    const auto achados = PesquisaBiblica(Def({Contem(QStringLiteral("luz"))}, false));
    QVERIFY(achados.ok());
    const QString caminho = m_pasta.caminho() + QStringLiteral("Pesquisa.rtf");
    const DestaqueRelatorio destaque{true, {QStringLiteral("luz")}, false, false};
    QVERIFY(GravaRelatorioRTF(caminho, Cabecalho(), *achados, destaque).ok());
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QTextDocument doc;
    QVERIFY(LeRTF(f.readAll(), &doc).ok());
    QCOMPARE(doc.toPlainText(), TextoRelatorioPesquisa(Cabecalho(), *achados));

    // "luz" of "havia luz," on the result's text line is red; the word before it is not.
    const QTextBlock linha = doc.findBlockByNumber(8);
    QCOMPARE(linha.text(), QStringLiteral("Na casa havia luz, e a porta abriu."));
    int vermelhos = 0;
    for (auto it = linha.begin(); !it.atEnd(); ++it) {
        const QTextFragment trecho = it.fragment();
        // Every fragment on the line is 8 points. Only the fragment holding "luz" is red.
        QCOMPARE(qRound(trecho.charFormat().fontPointSize()), 8);
        if (trecho.charFormat().foreground().color() == QColor(255, 0, 0)) {
            QCOMPARE(trecho.text(), QStringLiteral("luz"));
            ++vermelhos;
        }
    }
    QCOMPARE(vermelhos, 1);
}

// A folder that cannot be written (here a path below a plain file, which fails even for root):
// an error that names the file, and nothing left behind.
void TestePesquisaBiblica::relatorioPastaSemEscrita()
{
    const QString arquivo = m_pasta.caminho() + QStringLiteral("nao-e-pasta");
    {
        QFile f(arquivo);
        // Creates an empty plain file whose path is then used as if it were a folder.
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const QString caminho = arquivo + QStringLiteral("/Pesquisa.rtf");
    // No results and a default highlight suffice, since writing fails before any content matters.
    const Resultado<> r = GravaRelatorioRTF(caminho, Cabecalho(), {}, {});
    QVERIFY(!r.ok());
    QVERIFY(r.erro().contains(caminho));
    QVERIFY(!QFile::exists(caminho));
    // The plain file is left untouched, still empty.
    QCOMPARE(QFileInfo(arquivo).size(), 0);
}

QTEST_MAIN(TestePesquisaBiblica)
#include "tst_pesquisabiblica.moc"
