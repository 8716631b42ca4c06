// References on a small made-up Bible: the reference list and its lookup, the two readings
// of abbreviated references, the count lookups, book lists, the chapter rows and the
// list-filling routines.
#include "biblia/livros.h"
#include "biblia/referencias.h"
#include "biblia/ui/preenchimento.h"
#include "banco/conexao.h"
#include "banco/sql.h"
#include "support/ambiente.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Chapters present in the fixture, in canonical order, with their verse counts.
struct CapituloFixture
{
    const char* sigla;
    int capitulo;
    int versiculos;
};
// Inserted in this order with codes counting up from 1, so code order is canonical order. The set
// covers the first book, a three-digit chapter (SL 119), the single-chapter books OB and 3JO, and
// the last chapter (AP 22). The counts total 38 verses: 3+2+2+4+2+18+3+2+2. JO 3 has 18 verses, so
// Jo 3:16-18 exists and Jo 3:19 does not.
constexpr CapituloFixture kCapitulos[] = {
    {"GN", 1, 3},  {"GN", 2, 2},  {"SL", 117, 2}, {"SL", 119, 4}, {"OB", 1, 2},
    {"JO", 3, 18}, {"1JO", 1, 3}, {"3JO", 1, 2},  {"AP", 22, 2},
};

// The leading and trailing blanks are part of the stored text, so the exact comparisons against it
// also check that the loaders return verse text untrimmed.
QString TextoFixture(const QString& sigla, int c, int v)
{
    return QStringLiteral(" Texto de teste %1 %2:%3 ").arg(sigla).arg(c).arg(v);
}

// Reads back the code a verse received at insertion; an absent verse gives the value-initialized
// default from valorOu.
qint64 Codigo(const char* sigla, int capitulo, int versiculo)
{
    return PegaInteiroSQL(
               QStringLiteral("select codigo from biblia where livro = ? and capitulo = ? and versiculo = ?"),
               {QString::fromUtf8(sigla), capitulo, versiculo})
        .valorOu({});
}

} // namespace

// The database and m_lista are built once in initTestCase and shared by every test. The highlight
// and note rows inserted by carregaCapituloComMarcasDoUsuario stay committed for the tests that
// run after it.
class TesteReferencias : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // Closes the connection opened by CriaBancoTeste once all tests have run.
    void cleanupTestCase() { FechaBanco(cnxBiblia); }

    void listaEmOrdemCanonica();
    void localizaReferencia_data();
    void localizaReferencia();
    void listaVaziaOuComErro();
    void referenciaDaCaixa_data();
    void referenciaDaCaixa();
    void referenciaEscrita_data();
    void referenciaEscrita();
    void separaChave_data();
    void separaChave();
    void leReferenciaColchetes_data();
    void leReferenciaColchetes();
    void referenciaSelecionada_data();
    void referenciaSelecionada();
    void contagens_data();
    void contagens();
    void nomeETextoPorSigla();
    void livrosDoFiltro_data();
    void livrosDoFiltro();
    void primeiroEUltimoCapitulo();
    void carregaCapituloComMarcasDoUsuario();

    void preencheCapitulos_data();
    void preencheCapitulos();
    void preencheVersiculos();
    void preencheVersiculosComCapituloVazioNaoMexe();
    void preencheComboComValores();
    void preencheComboFalhaNaoMexe_data();
    void preencheComboFalhaNaoMexe();

private:
    PastaDadosTeste m_pasta;
    ListaReferencias m_lista;
    // Number of verse rows inserted from kCapitulos, 38; the reference list must hold exactly this
    // many entries.
    int m_versiculos = 0;
};

void TesteReferencias::initTestCase()
{
    QVERIFY(m_pasta.valido());
    // CriaBancoTeste reports success with an empty error string.
    QCOMPARE(CriaBancoTeste(m_pasta.caminho() + QStringLiteral("BibliaTessar.db")), QString());

    // All inserts share one transaction, committed by confirma before the reference list is
    // loaded.
    Transacao t;
    QVERIFY(t.iniciada());
    // The livros table gets every book of TabelaLivros with its real chapter and verse counts,
    // while biblia gets only the fixture chapters. Book-level counts (GN 50, SL 150) therefore
    // differ from the verse rows actually present.
    for (const Livro& l : TabelaLivros) {
        const Resultado<> r =
            ExecutaSQL(QStringLiteral("insert into livros (codigo, livro, nome, capitulos, versiculos, "
                                      "testamento) values (?, ?, ?, ?, ?, ?)"),
                       {l.codigo, SiglaLivro(l), NomeLivro(l), l.capitulos, l.versiculos, l.testamento});
        QVERIFY2(r.ok(), qPrintable(r.erro()));
    }
    int codigo = 0;
    for (const CapituloFixture& c : kCapitulos) {
        const QString sigla = QString::fromUtf8(c.sigla);
        for (int v = 1; v <= c.versiculos; ++v) {
            const Resultado<> r = ExecutaSQL(
                QStringLiteral("insert into biblia (codigo, livro, capitulo, versiculo, "
                               "texto, maxVersiculo) values (?, ?, ?, ?, ?, ?)"),
                {++codigo, sigla, c.capitulo, v, TextoFixture(sigla, c.capitulo, v), c.versiculos});
            QVERIFY2(r.ok(), qPrintable(r.erro()));
        }
    }
    m_versiculos = codigo;
    QVERIFY(t.confirma().ok());

    // Loaded only after the commit, from the default connection, so the list sees all 38 verses.
    const Resultado<> r = m_lista.carrega();
    QVERIFY2(r.ok(), qPrintable(r.erro()));
}

void TesteReferencias::listaEmOrdemCanonica()
{
    QCOMPARE(m_lista.tamanho(), m_versiculos);
    QCOMPARE(m_lista.valores().size(), m_lista.textos().size());
    QCOMPARE(m_lista.textos().first(), QStringLiteral("Gênesis 1:1"));
    QCOMPARE(m_lista.valores().first(), QStringLiteral("Gênesis@1@1"));
    // Index 3 is the first verse of Genesis 2 because Genesis 1 fills indices 0 to 2.
    QCOMPARE(m_lista.textos().at(3), QStringLiteral("Gênesis 2:1"));
    QCOMPARE(m_lista.textos().last(), QStringLiteral("Apocalipse 22:2"));
    QCOMPARE(m_lista.valores().last(), QStringLiteral("Apocalipse@22@2"));
    const int i = m_lista.textos().indexOf(QStringLiteral("I João 1:3"));
    QVERIFY(i > 0);
    QCOMPARE(m_lista.valores().at(i), QStringLiteral("I João@1@3"));
    // The list keeps each entry's verse code alongside its text, at the same index.
    QCOMPARE(m_lista.codigoVersiculo(i), Codigo("1JO", 1, 3));
    // Codes must rise strictly along the list, which with the ascending insert codes means the
    // list follows canonical order.
    for (int k = 1; k < m_lista.tamanho(); ++k)
        QVERIFY(m_lista.codigoVersiculo(k) > m_lista.codigoVersiculo(k - 1));
}

void TesteReferencias::localizaReferencia_data()
{
    // LocalizaReferencia accepts only an exact display text from the list, ignoring case even on
    // accented capitals. Blanks, abbreviations, siglas, missing verses, ranges, leading zeros,
    // keys, quotes and wildcard characters all miss. So does any verse not in the list, such as
    // Gênesis 1:4 when Genesis 1 has three verses.
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<bool>("achou");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<int>("capitulo");
    QTest::addColumn<int>("versiculo");

    const QString gn = QStringLiteral("Gênesis");
    QTest::newRow("exato") << "Gênesis 1:1" << true << gn << 1 << 1;
    QTest::newRow("minúsculas") << "gênesis 1:1" << true << gn << 1 << 1;
    QTest::newRow("maiúsculas acentuadas") << "GÊNESIS 2:2" << true << gn << 2 << 2;
    QTest::newRow("i joão") << "i joão 1:3" << true << QStringLiteral("I João") << 1 << 3;
    QTest::newRow("capítulo de três algarismos")
        << "Salmos 119:4" << true << QStringLiteral("Salmos") << 119 << 4;
    QTest::newRow("último") << "apocalipse 22:2" << true << QStringLiteral("Apocalipse") << 22 << 2;
    QTest::newRow("sem acento") << "I Joao 1:3" << false << QString() << 0 << 0;
    QTest::newRow("branco no fim") << "Gênesis 1:1 " << false << QString() << 0 << 0;
    QTest::newRow("branco no início") << " Gênesis 1:1" << false << QString() << 0 << 0;
    QTest::newRow("abreviatura") << "Jo 3:16" << false << QString() << 0 << 0;
    QTest::newRow("sigla") << "GN 1:1" << false << QString() << 0 << 0;
    QTest::newRow("sem versículo") << "João 3" << false << QString() << 0 << 0;
    QTest::newRow("intervalo") << "João 3:16-18" << false << QString() << 0 << 0;
    QTest::newRow("zero à esquerda") << "Gênesis 01:1" << false << QString() << 0 << 0;
    QTest::newRow("versículo inexistente") << "Gênesis 1:4" << false << QString() << 0 << 0;
    QTest::newRow("chave digitada") << "Gênesis@1@1" << false << QString() << 0 << 0;
    QTest::newRow("arrobas quaisquer") << "x@y@z" << false << QString() << 0 << 0;
    QTest::newRow("aspas") << "\"Gênesis 1:1\"" << false << QString() << 0 << 0;
    QTest::newRow("aspa no meio") << "Gênesis\" 1:1" << false << QString() << 0 << 0;
    QTest::newRow("porcento") << "Gênesis %" << false << QString() << 0 << 0;
    QTest::newRow("só porcento") << "%" << false << QString() << 0 << 0;
    QTest::newRow("5000 caracteres") << QString(5000, QLatin1Char('G')) << false << QString() << 0 << 0;
    QTest::newRow("vazio") << QString() << false << QString() << 0 << 0;
}

void TesteReferencias::localizaReferencia()
{
    QFETCH(QString, digitado);
    QFETCH(bool, achou);
    QFETCH(QString, nome);
    QFETCH(int, capitulo);
    QFETCH(int, versiculo);
    const std::optional<ReferenciaLocalizada> r = LocalizaReferencia(m_lista, digitado);
    QCOMPARE(r.has_value(), achou);
    if (!achou) return;
    QCOMPARE(r->nome, nome);
    QCOMPARE(r->capitulo, capitulo);
    QCOMPARE(r->versiculo, versiculo);
    // Positions come from the numbers, not from the list: Salmos 119 gives chapter position 118
    // although the fixture holds only two Psalm chapters.
    QCOMPARE(r->posicaoCapitulo(), capitulo - 1);
    QCOMPARE(r->posicaoVersiculo(), versiculo - 1);
}

// A failed load reports a non-empty error and leaves the list empty, so a later lookup simply
// misses.
void TesteReferencias::listaVaziaOuComErro()
{
    ListaReferencias vazia;
    QVERIFY(!LocalizaReferencia(vazia, QStringLiteral("Gênesis 1:1")));

    ListaReferencias semBanco;
    const Resultado<> r = semBanco.carrega(QStringLiteral("conexaoInexistente"));
    QVERIFY(!r.ok());
    QVERIFY(!r.erro().isEmpty());
    QVERIFY(semBanco.vazia());
    QVERIFY(!LocalizaReferencia(semBanco, QStringLiteral("Gênesis 1:1")));
}

// LocalizaReferenciaDaCaixa tries the exact list text first, then abbreviations and siglas, case-
// and accent-tolerant on names. It trims blanks, accepts '.' and blanks around ':' as the
// separator, and takes verse 1 when only a chapter is given. The result must still exist in the
// list, so Jo 3:19 and Sl 23 miss.
void TesteReferencias::referenciaDaCaixa_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("chave"); // empty: not found

    QTest::newRow("lista primeiro") << "Gênesis 1:1"
                                    << "Gênesis@1@1";
    QTest::newRow("abreviatura") << "Jo 3:16"
                                 << "João@3@16";
    QTest::newRow("sigla maiúscula") << "JO 3:16"
                                     << "João@3@16";
    // The accented "jó" is a different book from João (42 chapters in contagens) and has no verses
    // in the fixture, so it misses. The unaccented "jo" resolves to João.
    QTest::newRow("jó com acento") << "jó 3:1"
                                   << "";
    QTest::newRow("jo sem acento é João") << "jo 3:1"
                                          << "João@3@1";
    QTest::newRow("só capítulo") << "Sl 117"
                                 << "Salmos@117@1";
    QTest::newRow("número e blank") << "1 Jo 1:3"
                                    << "I João@1@3";
    QTest::newRow("número junto") << "1jo 1:3"
                                  << "I João@1@3";
    QTest::newRow("ponto") << "sl 119.4"
                           << "Salmos@119@4";
    QTest::newRow("brancos em volta") << "  Gênesis 1:1 "
                                      << "Gênesis@1@1";
    QTest::newRow("nome sem acento") << "I Joao 1:3"
                                     << "I João@1@3";
    QTest::newRow("nome sem versículo") << "João 3"
                                        << "João@3@1";
    QTest::newRow("brancos no separador") << "Ob 1 : 2"
                                          << "Obadias@1@2";
    // In a one-chapter book a lone number is the verse: Ob 2 gives Obadias 1:2, while Ob 3 misses
    // because Obadias 1 has two verses here.
    QTest::newRow("livro de um capítulo: o número é o versículo") << "Ob 2"
                                                                  << "Obadias@1@2";
    QTest::newRow("livro de um capítulo, com número") << "3 jo 2"
                                                      << "III João@1@2";
    QTest::newRow("livro de um capítulo, versículo fora") << "Ob 3"
                                                          << "";
    QTest::newRow("versículo fora da lista") << "Jo 3:19"
                                             << "";
    QTest::newRow("capítulo fora da lista") << "Sl 23"
                                            << "";
    QTest::newRow("livro desconhecido") << "Xy 3:16"
                                        << "";
    QTest::newRow("sem livro") << "3:16"
                               << "";
    QTest::newRow("número sem letras") << "1 1:3"
                                       << "";
    QTest::newRow("intervalo") << "Jo 3:16-18"
                               << "";
    QTest::newRow("zero") << "Jo 0:1"
                          << "";
    QTest::newRow("vazio") << "   "
                           << "";
    // Only ASCII digits count: an Arabic-Indic three is not read as chapter 3.
    QTest::newRow("algarismos de outra escrita") << QStringLiteral("Jo \u0663:1") << "";
    QTest::newRow("texto longo") << QString(500, QLatin1Char('J')) + QStringLiteral(" 3:16") << "";
}

void TesteReferencias::referenciaDaCaixa()
{
    QFETCH(QString, digitado);
    QFETCH(QString, chave);
    const std::optional<ReferenciaLocalizada> r = LocalizaReferenciaDaCaixa(m_lista, digitado);
    QCOMPARE(r.has_value(), !chave.isEmpty());
    if (!r) return;
    // ChaveReferencia rebuilds the Name@chapter@verse key so each found reference is compared in
    // one string.
    QCOMPARE(ChaveReferencia(r->nome, r->capitulo, r->versiculo), chave);
}

// LeReferenciaEscrita parses the text against the book table only, not the verse rows, so Sl 23 is
// accepted. A chapter alone gives verses 0 and 0. In one-chapter books the number is the verse and
// the chapter is 1, with or without "1:". Chapter ranges, reversed ranges, verse 0 and unknown
// books give no result.
void TesteReferencias::referenciaEscrita_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("sigla"); // empty: not a reference
    QTest::addColumn<int>("capitulo");
    QTest::addColumn<int>("inicial");
    QTest::addColumn<int>("final");

    QTest::newRow("capítulo e versículo") << "Jo 3:16"
                                          << "JO" << 3 << 16 << 16;
    QTest::newRow("intervalo") << "jo 3:16-18"
                               << "JO" << 3 << 16 << 18;
    QTest::newRow("intervalo com brancos") << "João 3:16 - 18"
                                           << "JO" << 3 << 16 << 18;
    QTest::newRow("só capítulo") << "Sl 23"
                                 << "SL" << 23 << 0 << 0;
    QTest::newRow("Judas") << "Jd 3"
                           << "JD" << 1 << 3 << 3;
    QTest::newRow("Filemom pelo nome") << "filemom 25"
                                       << "FM" << 1 << 25 << 25;
    QTest::newRow("II João") << "2Jo 12"
                             << "2JO" << 1 << 12 << 12;
    QTest::newRow("III João com branco") << "3 jo 14"
                                         << "3JO" << 1 << 14 << 14;
    QTest::newRow("Obadias") << "Ob 21"
                             << "OB" << 1 << 21 << 21;
    QTest::newRow("um capítulo, com dois pontos") << "Jd 1:3"
                                                  << "JD" << 1 << 3 << 3;
    QTest::newRow("um capítulo, intervalo") << "Jd 3-5"
                                            << "JD" << 1 << 3 << 5;
    QTest::newRow("intervalo de capítulos") << "Jo 3-5"
                                            << "" << 0 << 0 << 0;
    QTest::newRow("intervalo ao contrário") << "Jo 3:18-16"
                                            << "" << 0 << 0 << 0;
    QTest::newRow("versículo zero") << "Jd 0"
                                    << "" << 0 << 0 << 0;
    QTest::newRow("livro desconhecido") << "Xy 3"
                                        << "" << 0 << 0 << 0;
}

void TesteReferencias::referenciaEscrita()
{
    QFETCH(QString, texto);
    QFETCH(QString, sigla);
    QFETCH(int, capitulo);
    QFETCH(int, inicial);
    QFETCH(int, final);
    const std::optional<ReferenciaEscrita> r = LeReferenciaEscrita(texto);
    QCOMPARE(r.has_value(), !sigla.isEmpty());
    if (!r) return;
    // livro points to the book's entry in the book table; its sigla identifies which book was
    // recognised.
    QCOMPARE(SiglaLivro(*r->livro), sigla);
    QCOMPARE(r->capitulo, capitulo);
    QCOMPARE(r->versiculoInicial, inicial);
    QCOMPARE(r->versiculoFinal, final);
}

// A key is valid only with exactly two '@' separators and a numeric, non-zero chapter.
void TesteReferencias::separaChave_data()
{
    QTest::addColumn<QString>("chave");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<int>("capitulo");
    QTest::addColumn<int>("versiculo");
    QTest::newRow("chave") << "I João@1@3" << true << QStringLiteral("I João") << 1 << 3;
    QTest::newRow("sem arroba") << "Gênesis 1:1" << false << QString() << 0 << 0;
    QTest::newRow("uma arroba") << "Gênesis@1" << false << QString() << 0 << 0;
    QTest::newRow("três arrobas") << "Gênesis@1@1@1" << false << QString() << 0 << 0;
    QTest::newRow("não número") << "Gênesis@um@1" << false << QString() << 0 << 0;
    QTest::newRow("zero") << "Gênesis@0@1" << false << QString() << 0 << 0;
}

void TesteReferencias::separaChave()
{
    QFETCH(QString, chave);
    QFETCH(bool, ok);
    QFETCH(QString, nome);
    QFETCH(int, capitulo);
    QFETCH(int, versiculo);
    const std::optional<ReferenciaLocalizada> r = SeparaChaveReferencia(chave);
    QCOMPARE(r.has_value(), ok);
    if (!ok) return;
    QCOMPARE(r->nome, nome);
    QCOMPARE(r->capitulo, capitulo);
    QCOMPARE(r->versiculo, versiculo);
}

// LeReferenciaColchetes strips optional brackets and keeps every part as text even when invalid.
// The book runs to the first blank and the chapter to the next ':', so "J:O" stays the book. A
// hyphen splits the verse part only as its 2nd to 4th character: "1000-1" stays whole as both
// verses and is invalid, as is "-5". An empty final verse, a non-numeric chapter or a chapter with
// a trailing blank also leaves the reference invalid.
void TesteReferencias::leReferenciaColchetes_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("livro");
    QTest::addColumn<QString>("capitulo");
    QTest::addColumn<QString>("inicial");
    QTest::addColumn<QString>("final");
    QTest::addColumn<bool>("valida");

    QTest::newRow("intervalo") << "[JO 3:16-18]"
                               << "JO"
                               << "3"
                               << "16"
                               << "18" << true;
    QTest::newRow("sem colchetes") << "JO 3:16-18"
                                   << "JO"
                                   << "3"
                                   << "16"
                                   << "18" << true;
    QTest::newRow("um versículo") << "[JO 3:16]"
                                  << "JO"
                                  << "3"
                                  << "16"
                                  << "16" << true;
    QTest::newRow("intervalo de um") << "[JO 3:16-16]"
                                     << "JO"
                                     << "3"
                                     << "16"
                                     << "16" << true;
    QTest::newRow("hífen no 2º") << "[JO 3:1-2]"
                                 << "JO"
                                 << "3"
                                 << "1"
                                 << "2" << true;
    QTest::newRow("hífen no 4º") << "[SL 119:100-176]"
                                 << "SL"
                                 << "119"
                                 << "100"
                                 << "176" << true;
    QTest::newRow("hífen no 5º") << "[SL 119:1000-1]"
                                 << "SL"
                                 << "119"
                                 << "1000-1"
                                 << "1000-1" << false;
    QTest::newRow("hífen no 1º") << "[JO 3:-5]"
                                 << "JO"
                                 << "3"
                                 << "-5"
                                 << "-5" << false;
    QTest::newRow("sem último") << "[JO 3:16-]"
                                << "JO"
                                << "3"
                                << "16"
                                << "" << false;
    QTest::newRow("sigla numerada") << "[1JO 1:3]"
                                    << "1JO"
                                    << "1"
                                    << "3"
                                    << "3" << true;
    QTest::newRow("sem branco") << "[JO3:16]"
                                << ""
                                << ""
                                << ""
                                << "" << false;
    QTest::newRow("sem dois-pontos") << "[JO 3 16]"
                                     << ""
                                     << ""
                                     << ""
                                     << "" << false;
    QTest::newRow("dois-pontos no livro") << "[J:O 3:16]"
                                          << "J:O"
                                          << "3"
                                          << "16"
                                          << "16" << true;
    QTest::newRow("capítulo não número") << "[JO x:16]"
                                         << "JO"
                                         << "x"
                                         << "16"
                                         << "16" << false;
    QTest::newRow("capítulo com branco") << "[JO 3 :16]"
                                         << "JO"
                                         << "3 "
                                         << "16"
                                         << "16" << false;
    QTest::newRow("vazio") << "[]"
                           << ""
                           << ""
                           << ""
                           << "" << false;
}

void TesteReferencias::leReferenciaColchetes()
{
    QFETCH(QString, texto);
    QFETCH(QString, livro);
    QFETCH(QString, capitulo);
    QFETCH(QString, inicial);
    QFETCH(QString, final);
    QFETCH(bool, valida);
    const ReferenciaAbreviada r = LeReferenciaColchetes(texto);
    QCOMPARE(r.livro, livro);
    QCOMPARE(r.capitulo, capitulo);
    QCOMPARE(r.versiculoInicial, inicial);
    QCOMPARE(r.versiculoFinal, final);
    QCOMPARE(r.valida(), valida);
    if (valida) {
        // The numeric fields are only defined for valid references, so they are compared just in
        // that case.
        QCOMPARE(r.nroCapitulo, capitulo.toInt());
        QCOMPARE(r.nroInicial, inicial.toInt());
        QCOMPARE(r.nroFinal, final.toInt());
    }
}

// LeReferenciaSelecionada keeps only the first line, cut at a line break or the Unicode paragraph
// separator. It cuts ranges at the hyphen so the final verse equals the initial, and tolerates
// blanks around the verse. The book is all text before the chapter, so "Leia JO" is taken whole.
// The conta column says whether LocalizaReferenciaSelecionada finds the verse in the database:
// unknown books, JO 3:99 and verse 0 do not.
void TesteReferencias::referenciaSelecionada_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("livro");
    QTest::addColumn<int>("capitulo");
    QTest::addColumn<int>("versiculo");
    QTest::addColumn<bool>("conta");

    QTest::newRow("simples") << "JO 3:16"
                             << "JO" << 3 << 16 << true;
    QTest::newRow("intervalo cortado no hífen") << "JO 3:16-18"
                                                << "JO" << 3 << 16 << true;
    QTest::newRow("quebra de linha") << "JO 3:16\r\nJO 3:99"
                                     << "JO" << 3 << 16 << true;
    QTest::newRow("parágrafo do editor") << QStringLiteral("1JO 1:3\u2029resto") << "1JO" << 1 << 3 << true;
    QTest::newRow("sigla minúscula") << "jo 3:16"
                                     << "jo" << 3 << 16 << true;
    QTest::newRow("intervalo com brancos") << "JO 3:16 - 18"
                                           << "JO" << 3 << 16 << true;
    QTest::newRow("branco no fim") << "JO 3:16 "
                                   << "JO" << 3 << 16 << true;
    QTest::newRow("branco antes do versículo") << "JO 3: 16"
                                               << "JO" << 3 << 16 << true;
    QTest::newRow("texto antes") << "Leia JO 3:16"
                                 << "Leia JO" << 3 << 16 << false;
    QTest::newRow("versículo inexistente") << "JO 3:99"
                                           << "JO" << 3 << 99 << false;
    QTest::newRow("sem versículo") << "JO 3"
                                   << "" << 0 << 0 << false;
    QTest::newRow("versículo zero") << "JO 3:0"
                                    << "JO" << 3 << 0 << false;
    QTest::newRow("sem livro") << "3:16"
                               << "" << 0 << 0 << false;
    // Quotes in the book text are kept literally and the lookup just finds nothing, without an
    // error.
    QTest::newRow("aspas no livro") << "\" or \"\"=\" 3:16"
                                    << "\" or \"\"=\"" << 3 << 16 << false;
}

void TesteReferencias::referenciaSelecionada()
{
    QFETCH(QString, texto);
    QFETCH(QString, livro);
    QFETCH(int, capitulo);
    QFETCH(int, versiculo);
    QFETCH(bool, conta);
    const ReferenciaAbreviada r = LeReferenciaSelecionada(texto);
    QCOMPARE(r.livro, livro);
    QCOMPARE(r.nroCapitulo, capitulo);
    QCOMPARE(r.nroInicial, versiculo);
    QCOMPARE(r.nroFinal, versiculo);
    const Resultado<std::optional<ReferenciaAbreviada>> localizada = LocalizaReferenciaSelecionada(texto);
    // The Resultado must succeed even when nothing is found; whether the verse exists is carried
    // by the inner optional.
    QVERIFY2(localizada, qPrintable(localizada.erro()));
    const std::optional<ReferenciaAbreviada> achada = *localizada;
    QCOMPARE(achada.has_value(), conta);
}

// CapitulosDoLivro reads the book table, ignoring case on accented letters too, and returns 0
// without an error for an unknown sigla, including one containing quotes.
void TesteReferencias::contagens_data()
{
    QTest::addColumn<QString>("sigla");
    QTest::addColumn<int>("capitulos");
    QTest::newRow("Gênesis") << "GN" << 50;
    QTest::newRow("minúsculas") << "gn" << 50;
    QTest::newRow("acento") << "jó" << 42;
    QTest::newRow("Obadias") << "OB" << 1;
    QTest::newRow("Filemom") << "FM" << 1;
    QTest::newRow("II João") << "2JO" << 1;
    QTest::newRow("III João") << "3JO" << 1;
    QTest::newRow("Judas") << "JD" << 1;
    QTest::newRow("inexistente") << "XX" << 0;
    QTest::newRow("aspas") << "GN\" or \"\"=\"" << 0;
}

void TesteReferencias::contagens()
{
    QFETCH(QString, sigla);
    QFETCH(int, capitulos);
    const Resultado<int> n = CapitulosDoLivro(sigla);
    QVERIFY2(n, qPrintable(n.erro()));
    QCOMPARE(*n, capitulos);
}

void TesteReferencias::nomeETextoPorSigla()
{
    // Verse counts come from the verse rows, so SL 119 gives the fixture's 4 and a missing chapter
    // gives 0.
    QCOMPARE(VersiculosDoCapitulo(QStringLiteral("SL"), 119), 4);
    QCOMPARE(VersiculosDoCapitulo(QStringLiteral("SL"), 117), 2);
    QCOMPARE(VersiculosDoCapitulo(QStringLiteral("GN"), 99), 0);
    QCOMPARE(NomeDoLivro(QStringLiteral("1JO")), QStringLiteral("I João"));
    // Êxodo has no verse rows, so the name comes from the book table; an unknown sigla gives an
    // empty string.
    QCOMPARE(NomeDoLivro(QStringLiteral("êx")), QStringLiteral("Êxodo"));
    QCOMPARE(NomeDoLivro(QStringLiteral("ZZ")), QString());
    // The verse text comes back with its surrounding blanks; a missing verse gives an empty
    // string.
    QCOMPARE(TextoDoVersiculo(QStringLiteral("GN"), 1, 2), TextoFixture(QStringLiteral("GN"), 1, 2));
    QCOMPARE(TextoDoVersiculo(QStringLiteral("GN"), 1, 9), QString());
    QCOMPARE(VersiculoExiste(QStringLiteral("AP"), 22, 2), true);
    QCOMPARE(VersiculoExiste(QStringLiteral("AP"), 22, 3), false);
}

// Filter text that matches neither testament, including an empty one, selects all 66 books.
void TesteReferencias::livrosDoFiltro_data()
{
    QTest::addColumn<QString>("filtro");
    QTest::addColumn<int>("livros");
    QTest::addColumn<QString>("primeiroNome");
    QTest::addColumn<QString>("primeiraSigla");
    QTest::addColumn<QString>("ultimoNome");
    QTest::newRow("Antigo") << "Antigo Testamento" << 39 << "Gênesis"
                            << "GN"
                            << "Malaquias";
    QTest::newRow("Novo") << "Novo Testamento" << 27 << "Mateus"
                          << "MT"
                          << "Apocalipse";
    QTest::newRow("Ambos") << "Antigo e Novo Testamentos" << 66 << "Gênesis"
                           << "GN"
                           << "Apocalipse";
    QTest::newRow("outro texto") << "" << 66 << "Gênesis"
                                 << "GN"
                                 << "Apocalipse";
}

void TesteReferencias::livrosDoFiltro()
{
    QFETCH(QString, filtro);
    QFETCH(int, livros);
    QFETCH(QString, primeiroNome);
    QFETCH(QString, primeiraSigla);
    QFETCH(QString, ultimoNome);
    const Resultado<ListaLivros> lido = LivrosDoFiltro(FiltroDoTexto(filtro));
    QVERIFY2(lido.ok(), qPrintable(lido.erro()));
    const ListaLivros& l = *lido;
    QCOMPARE(l.nomes.size(), livros);
    QCOMPARE(l.siglas.size(), livros);
    QCOMPARE(l.nomes.first(), primeiroNome);
    QCOMPARE(l.siglas.first(), primeiraSigla);
    QCOMPARE(l.nomes.last(), ultimoNome);
    // Same position, same book.
    for (int i = 0; i < l.nomes.size(); ++i)
        QCOMPARE(NomeDoLivro(l.siglas.at(i)), l.nomes.at(i));
}

// Only chapter 1 of the first book and chapter 22 of the last count as ends. ÊX 1 and JD 22 fail
// because they are not the first or last book, not because of the chapter number.
void TesteReferencias::primeiroEUltimoCapitulo()
{
    QVERIFY(PrimeiroCapitulo(QStringLiteral("GN"), QStringLiteral("1")));
    QVERIFY(!PrimeiroCapitulo(QStringLiteral("GN"), QStringLiteral("2")));
    QVERIFY(!PrimeiroCapitulo(QStringLiteral("ÊX"), QStringLiteral("1")));
    QVERIFY(UltimoCapitulo(QStringLiteral("AP"), QStringLiteral("22")));
    QVERIFY(!UltimoCapitulo(QStringLiteral("AP"), QStringLiteral("21")));
    QVERIFY(!UltimoCapitulo(QStringLiteral("JD"), QStringLiteral("22")));
}

void TesteReferencias::carregaCapituloComMarcasDoUsuario()
{
    const qint64 v1 = Codigo("GN", 1, 1), v2 = Codigo("GN", 1, 2), v3 = Codigo("GN", 1, 3);
    Transacao t;
    // User 1 gets colour 255 on v2 and 0 on v3, while v1's colour 65535 belongs to user 2. User 1
    // writes one note on v1 and user 2 writes two on v2. The third argument of CarregaCapitulo
    // selects the user whose marks are joined.
    for (const QVariantList& linha :
         {QVariantList{v2, 1, 255}, QVariantList{v3, 1, 0}, QVariantList{v1, 2, 65535}})
        QVERIFY(ExecutaSQL(QStringLiteral(
                               "insert into coresDestaque (codigoVersiculo, usuario, cor) values (?, ?, ?)"),
                           linha)
                    .ok());
    for (const QVariantList& linha : {QVariantList{v1, 1}, QVariantList{v2, 2}, QVariantList{v2, 2}})
        QVERIFY(
            ExecutaSQL(QStringLiteral(
                           "insert into anotacoes (codigoVersiculo, usuario, anotacao) values (?, ?, 'n')"),
                       linha)
                .ok());
    QVERIFY(t.confirma().ok());

    const Resultado<Capitulo> lido1 = CarregaCapitulo(QStringLiteral("GN"), 1, 1);
    QVERIFY2(lido1.ok(), qPrintable(lido1.erro()));
    const Capitulo& c1 = *lido1;
    QCOMPARE(c1.linhas.size(), 3);
    const qint64 codigos[] = {v1, v2, v3};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(c1.linhas.at(i).versiculo, i + 1);
        QCOMPARE(c1.linhas.at(i).codigo, codigos[i]);
        QCOMPARE(c1.linhas.at(i).texto, TextoFixture(QStringLiteral("GN"), 1, i + 1));
    }
    // The colour is matched by user as well as verse: user 2's colour on verse 1 does not show for
    // user 1.
    QCOMPARE(c1.linhas.at(0).cor, -1); // user 2's colour is not user 1's
    QCOMPARE(c1.linhas.at(1).cor, 255);
    QCOMPARE(c1.linhas.at(2).cor, -1); // a stored 0 is no highlight
    // Note counts are per user: verse 2's two notes are user 2's, so user 1 sees 0 there.
    QCOMPARE(c1.linhas.at(0).nroAnotacoes, 1);
    QCOMPARE(c1.linhas.at(1).nroAnotacoes, 0);

    // A lowercase sigla loads the same chapter, now with user 2's colour on verse 1 and user 2's
    // two notes on verse 2.
    const Resultado<Capitulo> lido2 = CarregaCapitulo(QStringLiteral("gn"), 1, 2);
    QVERIFY(lido2.ok());
    const Capitulo& c2 = *lido2;
    QCOMPARE(c2.linhas.size(), 3);
    QCOMPARE(c2.linhas.at(0).cor, 65535);
    QCOMPARE(c2.linhas.at(0).nroAnotacoes, 0);
    QCOMPARE(c2.linhas.at(1).nroAnotacoes, 2);

    // A sigla with quotes matches no book and yields an empty chapter rather than an error.
    const Resultado<Capitulo> nenhum = CarregaCapitulo(QStringLiteral("GN\" or \"\"=\""), 1, 1);
    QVERIFY(nenhum.ok());
    QVERIFY(nenhum->linhas.isEmpty());
    // The prepare warning on the unknown connection is expected and must occur, and the load must
    // report failure.
    QTest::ignoreMessage(QtWarningMsg, "QSqlQuery::prepare: database not open");
    QVERIFY(!CarregaCapitulo(QStringLiteral("GN"), 1, 1, QStringLiteral("conexaoInexistente")).ok());
}

// ---------------------------------------------------------------------------------------

static QStringList Itens(const QComboBox& c)
{
    // Collects the combo's item texts in order so whole contents can be compared at once.
    QStringList r;
    for (int i = 0; i < c.count(); ++i)
        r << c.itemText(i);
    return r;
}

// Chapter counts come from the book table, so SL lists all 150 chapters even though the fixture
// holds two.
void TesteReferencias::preencheCapitulos_data()
{
    QTest::addColumn<QString>("sigla");
    QTest::addColumn<int>("capitulos");
    QTest::newRow("Gênesis") << "GN" << 50;
    QTest::newRow("Salmos") << "SL" << 150;
    QTest::newRow("Obadias") << "OB" << 1;
    QTest::newRow("Filemom") << "FM" << 1;
    QTest::newRow("II João") << "2JO" << 1;
    QTest::newRow("III João") << "3JO" << 1;
    QTest::newRow("Judas") << "JD" << 1;
    QTest::newRow("inexistente") << "XX" << 0;
}

void TesteReferencias::preencheCapitulos()
{
    QFETCH(QString, sigla);
    QFETCH(int, capitulos);
    QComboBox combo;
    combo.addItems({QStringLiteral("antigo"), QStringLiteral("outro")});
    combo.setCurrentIndex(1);
    // The spy starts after the setup so it counts only signals caused by the fill.
    QSignalSpy mudou(&combo, &QComboBox::currentIndexChanged);
    QVERIFY(PreencheCapitulos(&combo, sigla).ok());
    QCOMPARE(combo.count(), capitulos);
    if (capitulos > 0) {
        QCOMPARE(combo.itemText(0), QStringLiteral("1"));
        QCOMPARE(combo.itemText(capitulos - 1), QString::number(capitulos));
    }
    // The fill replaces the old items, even with none for XX, and leaves nothing selected without
    // emitting currentIndexChanged. Handlers tied to that signal do not react to the refill
    // itself.
    QCOMPARE(combo.currentIndex(), -1);
    QCOMPARE(mudou.count(), 0);
    // Selecting afterwards is an ordinary change.
    if (capitulos > 0) {
        combo.setCurrentIndex(0);
        QCOMPARE(mudou.count(), 1);
    }
}

// Verse lists come from the verse rows of the chosen chapter; each call replaces the items. A
// missing chapter or a non-numeric one such as "um" leaves the combo empty without an error.
void TesteReferencias::preencheVersiculos()
{
    QComboBox combo;
    QVERIFY(PreencheVersiculos(&combo, QStringLiteral("SL"), QStringLiteral("119")).ok());
    QCOMPARE(Itens(combo), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                        QStringLiteral("4")}));
    QVERIFY(PreencheVersiculos(&combo, QStringLiteral("GN"), QStringLiteral("99")).ok());
    QCOMPARE(combo.count(), 0);
    QVERIFY(PreencheVersiculos(&combo, QStringLiteral("GN"), QStringLiteral("1")).ok());
    QCOMPARE(combo.count(), 3);
    QVERIFY(PreencheVersiculos(&combo, QStringLiteral("GN"), QStringLiteral("um")).ok());
    QCOMPARE(combo.count(), 0);
}

void TesteReferencias::preencheVersiculosComCapituloVazioNaoMexe()
{
    QComboBox combo;
    combo.addItems({QStringLiteral("7"), QStringLiteral("8")});
    combo.setCurrentIndex(1);
    QSignalSpy mudou(&combo, &QComboBox::currentIndexChanged);
    // An empty chapter string is a no-op: items, selection and signals stay as they were.
    QVERIFY(PreencheVersiculos(&combo, QStringLiteral("GN"), QString()).ok());
    QCOMPARE(Itens(combo), (QStringList{QStringLiteral("7"), QStringLiteral("8")}));
    QCOMPARE(combo.currentIndex(), 1);
    QCOMPARE(mudou.count(), 0);
}

// PreencheCombo comes in overloads. A combo alone gets the value column as item data. A combo with
// a list puts values in the list and no item data. A string list gets the values themselves. Field
// names match case-insensitively, and every overload replaces what was there.
void TesteReferencias::preencheComboComValores()
{
    const FiltroTestamento novo = FiltroDoTexto(QStringLiteral("Novo Testamento"));

    // Items carrying their value.
    QComboBox comValor;
    QVERIFY(PreencheCombo(&comValor, SQLLivros(novo), QStringLiteral("nome"), QStringLiteral("livro"),
                          ValoresSQLLivros(novo))
                .ok());
    QCOMPARE(comValor.count(), 27);
    QCOMPARE(comValor.itemText(0), QStringLiteral("Mateus"));
    QCOMPARE(comValor.itemData(0).toString(), QStringLiteral("MT"));
    QCOMPARE(comValor.itemData(26).toString(), QStringLiteral("AP"));

    // Combo plus a parallel list, filled again with another filter: entries replaced.
    QComboBox nomes;
    QStringList siglas;
    const FiltroTestamento antigo = FiltroDoTexto(QStringLiteral("Antigo Testamento"));
    QVERIFY(PreencheCombo(&nomes, siglas, SQLLivros(antigo), QStringLiteral("nome"), QStringLiteral("livro"),
                          ValoresSQLLivros(antigo))
                .ok());
    QVERIFY(PreencheCombo(&nomes, siglas, SQLLivros(novo), QStringLiteral("NOME"), QStringLiteral("LIVRO"),
                          ValoresSQLLivros(novo))
                .ok());
    // The second fill with the Novo Testamento filter leaves 27 entries, not 39 plus 27, in both
    // the combo and the list.
    QCOMPARE(nomes.count(), 27);
    QCOMPARE(siglas.size(), 27);
    QCOMPARE(nomes.itemText(0), QStringLiteral("Mateus"));
    QCOMPARE(siglas.first(), QStringLiteral("MT"));
    QVERIFY(!nomes.itemData(0).isValid());

    // Plain combo: display column only.
    QComboBox simples;
    QVERIFY(
        PreencheCombo(&simples, SQLLivros(novo), QStringLiteral("nome"), QString(), ValoresSQLLivros(novo))
            .ok());
    QCOMPARE(simples.itemText(26), QStringLiteral("Apocalipse"));
    QVERIFY(!simples.itemData(26).isValid());

    // A string list receives the value column.
    QStringList lista{QStringLiteral("velho")};
    QVERIFY(PreencheCombo(lista, SQLLivros(novo), QStringLiteral("nome"), QStringLiteral("livro"),
                          ValoresSQLLivros(novo))
                .ok());
    QCOMPARE(lista.size(), 27);
    QCOMPARE(lista.first(), QStringLiteral("MT"));
}

// Three failures: a query on a table that does not exist, a missing value column and a missing
// text column.
void TesteReferencias::preencheComboFalhaNaoMexe_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("campoTexto");
    QTest::addColumn<QString>("campoValor");
    QTest::newRow("erro de SQL") << "select nome from tabelaQueNaoExiste"
                                 << "nome"
                                 << "";
    QTest::newRow("coluna ausente") << "select nome from livros"
                                    << "nome"
                                    << "livro";
    QTest::newRow("coluna de texto ausente") << "select livro from livros"
                                             << "nome"
                                             << "livro";
}

void TesteReferencias::preencheComboFalhaNaoMexe()
{
    QFETCH(QString, sql);
    QFETCH(QString, campoTexto);
    QFETCH(QString, campoValor);
    QComboBox combo;
    combo.addItems({QStringLiteral("a"), QStringLiteral("b")});
    QStringList siglas{QStringLiteral("x")};
    const Resultado<> r =
        PreencheCombo(&combo, siglas, sql, campoTexto, campoValor.isEmpty() ? campoTexto : campoValor);
    QVERIFY(!r.ok());
    QVERIFY(!r.erro().isEmpty());
    // On any failure both the combo and the parallel list keep their previous contents exactly.
    QCOMPARE(Itens(combo), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    QCOMPARE(siglas, QStringList{QStringLiteral("x")});
}

QTEST_MAIN(TesteReferencias)
#include "tst_referencias.moc"
