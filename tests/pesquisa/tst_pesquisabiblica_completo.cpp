// The Bible search on the whole Bible database built from the module: a table of searches
// answered by the fast path and by the plain statement, which must give the same rows in the
// same order, with their counts and first and last references pinned.
#include "banco/conexao.h"
#include "pesquisa/pesquisabiblica.h"
#include "support/ambiente.h"

#include <QFile>
#include <QtTest>

// Registering DefinicaoPesquisa as a metatype lets QTest::addColumn and QFETCH carry whole search
// definitions as table data.
Q_DECLARE_METATYPE(DefinicaoPesquisa)

namespace {

using C = ConectorCriterio;

// The connector defaults to Nenhum, which the first criterion of each row keeps, while later
// criteria pass E or Ou. UTF-8 decoding keeps accented literals such as "princípio" intact.
CriterioPesquisa Contem(const char* p, C c = C::Nenhum)
{
    return {c, CondicaoCriterio::Contem, QString::fromUtf8(p)};
}
CriterioPesquisa NaoContem(const char* p, C c = C::Nenhum)
{
    return {c, CondicaoCriterio::NaoContem, QString::fromUtf8(p)};
}

// qualquerParte defaults to true, matching inside words; false asks for whole words, which is why
// "luz" gives 310 rows one way and 298 the other.
DefinicaoPesquisa Def(QList<CriterioPesquisa> criterios, bool qualquerParte = true)
{
    DefinicaoPesquisa d;
    d.criterios = std::move(criterios);
    d.qualquerParte = qualquerParte;
    return d;
}

// Gives the readable reference compared with the pinned first and last values, such as "Gênesis
// 1:3".
QString Ref(const VersiculoEncontrado& v)
{
    return v.referencia();
}

} // namespace

class TestePesquisaBiblicaCompleto : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { FechaBanco(cnxBiblia); }

    void igualAoComando_data();
    void igualAoComando();
    void ignorarAcentos_data();
    void ignorarAcentos();

private:
    // Holds the copy of the database, so the searches never open the file named by
    // CaminhoBancoCompleto directly.
    PastaDadosTeste m_pasta;
};

void TestePesquisaBiblicaCompleto::initTestCase()
{
    const QString completo = CaminhoBancoCompleto();
    // An empty path means the environment offers no full database, so the whole class is skipped
    // rather than failed.
    if (completo.isEmpty()) QSKIP("Full Bible database not available (BT_BANCO_COMPLETO)");
    const QString copia = m_pasta.caminho() + QStringLiteral("BibliaTessar.db");
    // QFile::copy does not overwrite, so this needs the data folder to start without
    // BibliaTessar.db.
    QVERIFY(QFile::copy(completo, copia));
    const Resultado<> a = AbreBanco(cnxBiblia, copia, QStringLiteral("velutrino"));
    QVERIFY2(a.ok(), qPrintable(a.erro()));
    EsquecePesquisaBiblica();
}

void TestePesquisaBiblicaCompleto::igualAoComando_data()
{
    QTest::addColumn<DefinicaoPesquisa>("definicao");
    QTest::addColumn<int>("quantos");
    QTest::addColumn<QString>("primeira");
    QTest::addColumn<QString>("ultima");
    // Counts of the full database, whose Psalms keep their canonical titles.

    QTest::newRow("luz, qualquer parte") << Def({Contem("luz")}) << 310 << "Gênesis 1:3"
                                         << "Apocalipse 22:5";
    // Whole-word matching loses 12 of the 310 verses, yet the first and last references stay the
    // same.
    QTest::newRow("luz, palavra inteira") << Def({Contem("luz")}, false) << 298 << "Gênesis 1:3"
                                          << "Apocalipse 22:5";
    QTest::newRow("e, qualquer parte") << Def({Contem("e")}) << 31062 << "Gênesis 1:1"
                                       << "Apocalipse 22:21";
    QTest::newRow("e, palavra inteira") << Def({Contem("e")}, false) << 23568 << "Gênesis 1:1"
                                        << "Apocalipse 22:19";
    // This row and the previous one, each with whole words, split 23568 + 7536 = 31104 rows
    // between "contains e" and "does not contain e".
    QTest::newRow("não contém e, palavra inteira") << Def({NaoContem("e")}, false) << 7536 << "Gênesis 2:6"
                                                   << "Apocalipse 22:21";
    // Three criteria with mixed connectors: whatever grouping the search gives them, both paths
    // must agree on it and on its count.
    QTest::newRow("luz OU trevas E dia")
        << Def({Contem("luz"), Contem("trevas", C::Ou), Contem("dia", C::E)}, false) << 313 << "Gênesis 1:3"
        << "Apocalipse 22:5";
    QTest::newRow("amor E deus OU não contém a")
        << Def({Contem("amor"), Contem("deus", C::E), NaoContem("a", C::Ou)}) << 165 << "Gênesis 19:18"
        << "Apocalipse 21:4";
    // A phrase with a blank inside is searched as one term.
    QTest::newRow("frase") << Def({Contem("no princípio")}, false) << 27 << "Gênesis 1:1"
                           << "Hebreus 1:10";
    // Fifteen of them end in a closing quote or in punctuation not followed by a blank.
    QTest::newRow("maiúsculas") << Def({Contem("SENHOR")}, false) << 6764 << "Gênesis 2:4"
                                << "Apocalipse 22:21";
    {
        // Each newRow streams the definition's value at that moment, so changing testamento
        // afterwards leaves the first row as it was.
        DefinicaoPesquisa d = Def({Contem("amor")});
        d.testamento = FiltroTestamento::Novo;
        QTest::newRow("amor, Novo Testamento") << d << 121 << "Mateus 24:12"
                                               << "Apocalipse 21:4";
        d.testamento = FiltroTestamento::Antigo;
        QTest::newRow("amor, Antigo Testamento") << d << 209 << "Gênesis 10:16"
                                                 << "Sofonias 3:17";
    }
    {
        // The search is limited to chapters 2 to 8 of book code "GN", so both pinned references
        // fall inside that range.
        DefinicaoPesquisa d = Def({Contem("dia")}, false);
        d.alcance = AlcancePesquisa::CapitulosDoLivro;
        d.livro = QStringLiteral("GN");
        d.capituloInicial = 2;
        d.capituloFinal = 8;
        QTest::newRow("dia, Gênesis 2 a 8") << d << 13 << "Gênesis 2:2"
                                            << "Gênesis 8:22";
    }
    {
        DefinicaoPesquisa d = Def({Contem("sabedoria"), NaoContem("filho", C::E)}, false);
        d.alcance = AlcancePesquisa::LivrosSelecionados;
        // The books are listed as "PV" before "SL", yet the results run from Salmos to Provérbios,
        // so rows follow the book order of the database, not the order of this list.
        d.livros = QStringList{QStringLiteral("PV"), QStringLiteral("SL")};
        QTest::newRow("sabedoria sem filho, Salmos e Provérbios") << d << 52 << "Salmos 19:2"
                                                                  << "Provérbios 31:26";
    }
    // LIKE wildcards, a bracket pattern, a double quote and an SQL fragment must each be matched
    // as plain text; zero rows on both paths pins that.
    QTest::newRow("% literal") << Def({Contem("%")}) << 0 << ""
                               << "";
    QTest::newRow("_ literal") << Def({Contem("_")}) << 0 << ""
                               << "";
    QTest::newRow("[ literal") << Def({Contem("[a-z]")}) << 0 << ""
                               << "";
    QTest::newRow("aspas") << Def({Contem("\"")}) << 0 << ""
                           << "";
    QTest::newRow("texto SQL") << Def({Contem("') or 1=1 --")}) << 0 << ""
                               << "";
    // Punctuation stays part of the term: "terra." matches only where the period follows the word.
    QTest::newRow("pontuação na palavra") << Def({Contem("terra.")}) << 363 << "Gênesis 1:1"
                                          << "Apocalipse 18:24";
}

void TestePesquisaBiblicaCompleto::igualAoComando()
{
    QFETCH(DefinicaoPesquisa, definicao);
    QFETCH(int, quantos);
    QFETCH(QString, primeira);
    QFETCH(QString, ultima);

    const auto rapida = PesquisaBiblica(definicao);
    QVERIFY2(rapida.ok(), qPrintable(rapida.erro()));
    const auto simples = PesquisaPorSQL(definicao);
    QVERIFY2(simples.ok(), qPrintable(simples.erro()));
    // Comparing sizes first keeps the row loop within both lists.
    QCOMPARE(rapida->size(), simples->size());
    for (qsizetype i = 0; i < rapida->size(); ++i) {
        const VersiculoEncontrado& a = rapida->at(i);
        const VersiculoEncontrado& b = simples->at(i);
        // Both order and content must match. A failure names the row index and both references,
        // e.g. "linha 4: Gênesis 1:5 / Gênesis 1:6".
        if (a.codigo != b.codigo || a.texto != b.texto || a.nome != b.nome || a.livro != b.livro)
            QFAIL(qPrintable(QStringLiteral("linha %1: %2 / %3").arg(i).arg(Ref(a), Ref(b))));
    }
    QCOMPARE(rapida->size(), quantos);
    // With no rows, first() and last() would be called on an empty list, so the references are
    // checked only when something was found.
    if (quantos > 0) {
        QCOMPARE(Ref(rapida->first()), primeira);
        QCOMPARE(Ref(rapida->last()), ultima);
    }
}

// Without accents: the same rows as the accented word gives with accents significant.
void TestePesquisaBiblicaCompleto::ignorarAcentos_data()
{
    QTest::addColumn<QString>("semAcento");
    QTest::addColumn<QString>("comAcento");
    QTest::addColumn<bool>("qualquerParte");
    QTest::newRow("coracao") << "coracao"
                             << "coração" << false;
    QTest::newRow("SAO") << "SAO"
                         << "são" << false;
    QTest::newRow("coracoes, qualquer parte") << "CORACOES"
                                              << "corações" << true;
}

void TestePesquisaBiblicaCompleto::ignorarAcentos()
{
    QFETCH(QString, semAcento);
    QFETCH(QString, comAcento);
    QFETCH(bool, qualquerParte);
    DefinicaoPesquisa d;
    d.qualquerParte = qualquerParte;
    d.criterios = {{C::Nenhum, CondicaoCriterio::Contem, semAcento}};
    const auto sem = PesquisaBiblica(d);
    QVERIFY(sem.ok());
    // Without ignorarAcentos the unaccented spelling finds nothing, which proves that the second
    // search only matches because accents are ignored.
    QVERIFY(sem->isEmpty()); // accents count by default
    d.ignorarAcentos = true;
    const auto ignorando = PesquisaBiblica(d);
    d.ignorarAcentos = false;
    // The reference result comes from the plain statement with the accented word, so the fast path
    // with accents ignored must reproduce it code for code.
    d.criterios.first().palavra = comAcento;
    const auto com = PesquisaPorSQL(d);
    QVERIFY(ignorando.ok() && com.ok());
    QVERIFY(!com->isEmpty());
    QCOMPARE(ignorando->size(), com->size());
    for (qsizetype i = 0; i < com->size(); ++i)
        QCOMPARE(ignorando->at(i).codigo, com->at(i).codigo);
}

QTEST_GUILESS_MAIN(TestePesquisaBiblicaCompleto)
#include "tst_pesquisabiblica_completo.moc"
