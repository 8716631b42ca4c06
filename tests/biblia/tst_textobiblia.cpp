// The Bible-text interface over a made-up Bible: single verses, ranges, chapters, the chapter
// list of a book and the walk over the whole text.
#include "banco/conexao.h"
#include "banco/sql.h"
#include "biblia/textobiblia.h"
#include "support/ambiente.h"
#include "support/bibliaficticia.h"

#include <QtTest>

// initTestCase builds a test database holding a made-up Bible with 4 verses in every chapter.
// Every expectation below rests on that count; for example, the full walk yields 1189 × 4 = 4756
// verses.
class TesteTextoBiblia : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { FechaBanco(cnxBiblia); }

    void versiculo_data();
    void versiculo();
    void trecho_data();
    void trecho();
    void capitulosDoLivro();
    void percorreEmOrdemEPara();
    void versiculosDoCapitulo_data();
    void versiculosDoCapitulo();
    void percorreSemTextoDaAsMesmasPosicoes();
    void percorreDistingueTextoNuloDeVazio();

private:
    PastaDadosTeste m_pasta;
    // Created in initTestCase from the default connection, once the made-up Bible exists.
    std::unique_ptr<TextoBiblia> m_texto;
};

void TesteTextoBiblia::initTestCase()
{
    PULA_SEM_SERVIDOR();
    QVERIFY(m_pasta.valido());
    // Both setup helpers return an empty QString on success and an error message otherwise.
    QCOMPARE(CriaBancoTeste(m_pasta.caminho() + QStringLiteral("BibliaTessar.db")), QString());
    // The argument 4 is the verse count per chapter that the later checks expect (for example, GN
    // 1:5 is absent).
    QCOMPARE(CriaBibliaFicticia(4), QString());
    m_texto = TextoBibliaDaConexao();
}

void TesteTextoBiblia::versiculo_data()
{
    QTest::addColumn<QString>("livro");
    QTest::addColumn<int>("capitulo");
    QTest::addColumn<int>("versiculo");
    QTest::addColumn<bool>("existe");
    // A lowercase sigla is accepted. A verse, chapter or book that does not exist is not an error:
    // the result is ok but holds an empty optional.
    QTest::newRow("primeiro") << "GN" << 1 << 1 << true;
    QTest::newRow("sigla minúscula") << "sl" << 119 << 4 << true;
    QTest::newRow("último") << "AP" << 22 << 4 << true;
    QTest::newRow("versículo além do fim") << "GN" << 1 << 5 << false;
    QTest::newRow("capítulo inexistente") << "OB" << 2 << 1 << false;
    QTest::newRow("livro inexistente") << "XX" << 1 << 1 << false;
}

void TesteTextoBiblia::versiculo()
{
    QFETCH(QString, livro);
    QFETCH(int, capitulo);
    QFETCH(int, versiculo);
    QFETCH(bool, existe);
    // Two layers: the Resultado carries a query failure, and the optional inside it carries
    // absence.
    const auto r = m_texto->versiculo(livro, capitulo, versiculo);
    QVERIFY2(r.ok(), qPrintable(r.erro()));
    QCOMPARE(r->has_value(), existe);
    if (!existe) return;
    const VersiculoBiblia& v = **r;
    // The book comes back in upper case whatever case was asked for.
    QCOMPARE(v.livro, livro.toUpper());
    QCOMPARE(v.texto, TextoFicticio(livro.toUpper(), capitulo, versiculo));
    QCOMPARE(v.codigo, CodigoVersiculo(livro.toUpper(), capitulo, versiculo));
}

void TesteTextoBiblia::trecho_data()
{
    QTest::addColumn<int>("de");
    QTest::addColumn<int>("ate");
    QTest::addColumn<QList<int>>("esperados");
    // An end past the chapter is clipped at verse 4. A start after the end gives an empty list,
    // not an error.
    QTest::newRow("meio") << 2 << 3 << QList<int>{2, 3};
    QTest::newRow("passa do fim") << 3 << 99 << QList<int>{3, 4};
    QTest::newRow("um só") << 1 << 1 << QList<int>{1};
    QTest::newRow("invertido") << 3 << 2 << QList<int>{};
}

void TesteTextoBiblia::trecho()
{
    QFETCH(int, de);
    QFETCH(int, ate);
    QFETCH(QList<int>, esperados);
    const auto r = m_texto->trecho(QStringLiteral("JO"), 3, de, ate);
    QVERIFY2(r.ok(), qPrintable(r.erro()));
    QList<int> numeros;
    for (const VersiculoBiblia& v : *r) {
        numeros << v.versiculo;
        QCOMPARE(v.texto, TextoFicticio(QStringLiteral("JO"), 3, v.versiculo));
    }
    QCOMPARE(numeros, esperados);

    // The whole of chapter 3 is its 4 made-up verses.
    const auto capitulo = m_texto->capitulo(QStringLiteral("JO"), 3);
    QVERIFY(capitulo.ok());
    QCOMPARE(capitulo->size(), 4);
}

void TesteTextoBiblia::capitulosDoLivro()
{
    // "ob" in lower case finds the one-chapter book, whose single entry reports 4 verses.
    const auto r = m_texto->capitulosDoLivro(QStringLiteral("ob"));
    QVERIFY2(r.ok(), qPrintable(r.erro()));
    QCOMPARE(r->size(), 1);
    QCOMPARE(r->at(0).capitulo, 1);
    QCOMPARE(r->at(0).versiculos, 4);

    const auto sl = m_texto->capitulosDoLivro(QStringLiteral("SL"));
    QVERIFY(sl.ok());
    QCOMPARE(sl->size(), 150);
    QCOMPARE(sl->last().capitulo, 150);
    // An unknown book gives an ok result with an empty list.
    QVERIFY(m_texto->capitulosDoLivro(QStringLiteral("XX"))->isEmpty());
}

void TesteTextoBiblia::percorreEmOrdemEPara()
{
    // anterior starts at 0, so the first code must be positive. The callback returns false on a
    // code that does not rise, which stops the walk and leaves total short of 4756.
    qint64 anterior = 0;
    int total = 0;
    QString primeiro, ultimo;
    const Resultado<> r = m_texto->percorre([&](const VersiculoBiblia& v) {
        if (v.codigo <= anterior) return false;
        anterior = v.codigo;
        if (total++ == 0) primeiro = v.livro;
        ultimo = v.livro;
        return true;
    });
    QVERIFY2(r.ok(), qPrintable(r.erro()));
    QCOMPARE(total, 1189 * 4);
    QCOMPARE(primeiro, QStringLiteral("GN"));
    QCOMPARE(ultimo, QStringLiteral("AP"));

    int vistos = 0;
    // The callback returns false on its tenth call. vistos ending at exactly 10 shows that the
    // walk stops at the first false and calls the callback no more.
    QVERIFY(m_texto->percorre([&](const VersiculoBiblia&) { return ++vistos < 10; }).ok());
    QCOMPARE(vistos, 10);
}

void TesteTextoBiblia::versiculosDoCapitulo_data()
{
    QTest::addColumn<QString>("livro");
    QTest::addColumn<int>("capitulo");
    QTest::addColumn<int>("versiculos");
    QTest::newRow("primeiro") << "GN" << 1 << 4;
    QTest::newRow("sigla minúscula") << "sl" << 119 << 4;
    // A chapter or book that does not exist counts as 0 verses, not as a failure.
    QTest::newRow("capítulo além do fim") << "GN" << 99 << 0;
    QTest::newRow("livro inexistente") << "XX" << 1 << 0;
}

void TesteTextoBiblia::versiculosDoCapitulo()
{
    QFETCH(QString, livro);
    QFETCH(int, capitulo);
    QFETCH(int, versiculos);
    const Resultado<int> r = m_texto->versiculosDoCapitulo(livro, capitulo);
    QVERIFY2(r.ok(), qPrintable(r.erro()));
    QCOMPARE(*r, versiculos);
    // A connection name that is not open makes the call fail instead of returning 0.
    QVERIFY(!TextoBibliaDaConexao(QStringLiteral("conexaoInexistente"))->versiculosDoCapitulo(livro, 1).ok());
}

void TesteTextoBiblia::percorreSemTextoDaAsMesmasPosicoes()
{
    QList<VersiculoBiblia> com, sem;
    // The comma operator appends and then yields true, so both walks cover the whole text.
    QVERIFY(m_texto->percorre([&](const VersiculoBiblia& v) { return com.append(v), true; }).ok());
    QVERIFY(m_texto->percorreSemTexto([&](const VersiculoBiblia& v) { return sem.append(v), true; }).ok());
    QCOMPARE(sem.size(), com.size());
    for (qsizetype i = 0; i < com.size(); ++i) {
        QCOMPARE(sem[i].codigo, com[i].codigo);
        QCOMPARE(sem[i].livro, com[i].livro);
        QCOMPARE(sem[i].capitulo, com[i].capitulo);
        QCOMPARE(sem[i].versiculo, com[i].versiculo);
        // The text-free walk leaves texto as a null QString, not an empty one.
        QVERIFY(sem[i].texto.isNull());
        QCOMPARE(com[i].texto, TextoFicticio(com[i].livro, com[i].capitulo, com[i].versiculo));
    }
    // As with versiculosDoCapitulo, a walk on a connection that is not open fails.
    QVERIFY(!TextoBibliaDaConexao(QStringLiteral("conexaoInexistente"))
                 ->percorre([](const VersiculoBiblia&) { return true; })
                 .ok());
}

// The search leaves a verse without text out of every criterion's answer, as the statement does
// (NULL matches nothing), but finds an empty text: the walk must tell them apart.
void TesteTextoBiblia::percorreDistingueTextoNuloDeVazio()
{
    // GN 1:2 gets a NULL text and GN 1:3 an empty one; both are put back at the end.
    const qint64 nulo = CodigoVersiculo(QStringLiteral("GN"), 1, 2);
    const qint64 vazio = CodigoVersiculo(QStringLiteral("GN"), 1, 3);
    QVERIFY(ExecutaSQL(QStringLiteral("update biblia set texto = null where codigo = ?"), {nulo}).ok());
    QVERIFY(ExecutaSQL(QStringLiteral("update biblia set texto = '' where codigo = ?"), {vazio}).ok());
    QHash<qint64, QString> textos;
    QVERIFY(m_texto
                ->percorre([&](const VersiculoBiblia& v) {
                    textos.insert(v.codigo, v.texto);
                    // The walk runs through GN 1:1 and 1:2 and records 1:3 before returning false,
                    // which stops it there.
                    return v.codigo < vazio;
                })
                .ok());
    // A NULL column must arrive as a null QString, while '' arrives as non-null and empty.
    QVERIFY(textos.value(nulo).isNull());
    QVERIFY(!textos.value(vazio).isNull());
    QVERIFY(textos.value(vazio).isEmpty());
    // Restores the made-up texts so that later slots see the original Bible. The verse number is
    // worked out from the code's offset from nulo, where offset 0 gives verse 2.
    for (const qint64 c : {nulo, vazio})
        QVERIFY(ExecutaSQL(QStringLiteral("update biblia set texto = ? where codigo = ?"),
                           {TextoFicticio(QStringLiteral("GN"), 1, int(c - nulo) + 2), c})
                    .ok());
}

QTEST_GUILESS_MAIN(TesteTextoBiblia)
#include "tst_textobiblia.moc"
