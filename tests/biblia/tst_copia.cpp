// The copy text of selected verses in the four layouts, with and without quotes and numbers,
// and the direction rule of a multi-row selection.
#include "biblia/copia.h"

#include <QtTest>

using Linhas = QList<VersiculoCopia>;
// Lets QTest data columns carry a list of VersiculoCopia.
Q_DECLARE_METATYPE(Linhas)

class TesteCopia : public QObject
{
    Q_OBJECT
private slots:
    void copia_data();
    void copia();
    void comTraducoes_data();
    void comTraducoes();
    void textoSemBordas_data();
    void textoSemBordas();
};

// Builds verse n with a blank on each side of its text; every expected copy shows the text
// trimmed.
static VersiculoCopia V(int n)
{
    return {n, QStringLiteral(" Texto %1. ").arg(n)};
}

void TesteCopia::copia_data()
{
    QTest::addColumn<Linhas>("linhas");
    // modo 1 puts the text before the reference, 2 the reference before the text, 3 the text only
    // and 4 the reference only; 0 falls back to the reference.
    QTest::addColumn<int>("modo");
    QTest::addColumn<bool>("aspas");
    QTest::addColumn<bool>("numero");
    QTest::addColumn<QString>("esperado");

    // Lines are joined with CR LF.
    const QString crlf = QStringLiteral("\r\n");
    // aspas wraps the whole block of text in one pair of quotes; numero puts "n - " before each
    // verse.
    QTest::newRow("um, só referência") << Linhas{V(35)} << 4 << true << true << QStringLiteral("Livro 11:35");
    QTest::newRow("um, só texto sem aspas nem número")
        << Linhas{V(35)} << 3 << false << false << QStringLiteral("Texto 35.");
    QTest::newRow("um, referência e texto")
        << Linhas{V(35)} << 2 << true << true
        << QStringLiteral("Livro 11:35") + crlf + QStringLiteral("\"35 - Texto 35.\"");
    QTest::newRow("dois, texto e referência")
        << Linhas{V(16), V(17)} << 1 << true << true
        << QStringLiteral("\"16 - Texto 16.") + crlf + QStringLiteral("17 - Texto 17.\"") + crlf +
               QStringLiteral("Livro 11:16-17");
    // Rows picked from the bottom up are reversed, so the text runs 5, 6, 7 and the range reads
    // 5-7.
    QTest::newRow("de baixo para cima sai em ordem crescente")
        << Linhas{V(7), V(6), V(5)} << 2 << false << true
        << QStringLiteral("Livro 11:5-7") + crlf + QStringLiteral("5 - Texto 5.") + crlf +
               QStringLiteral("6 - Texto 6.") + crlf + QStringLiteral("7 - Texto 7.");
    // The reference runs from the first verse to the last, and the gaps are ignored.
    QTest::newRow("com lacunas vira intervalo")
        << Linhas{V(1), V(3), V(7)} << 4 << false << false << QStringLiteral("Livro 11:1-7");
    // Only the first two rows decide the direction: 3 then 5 reads as top-down, so the list is
    // kept as given and the range runs from the first row, 3, to the last, 1.
    QTest::newRow("só os dois primeiros decidem")
        << Linhas{V(3), V(5), V(1)} << 4 << false << false << QStringLiteral("Livro 11:3-1");
    QTest::newRow("modo desconhecido é referência")
        << Linhas{V(2)} << 0 << true << true << QStringLiteral("Livro 11:2");
    // No rows give an empty string.
    QTest::newRow("nenhuma linha") << Linhas{} << 2 << true << true << QString();
}

void TesteCopia::copia()
{
    QFETCH(Linhas, linhas);
    QFETCH(int, modo);
    QFETCH(bool, aspas);
    QFETCH(bool, numero);
    QFETCH(QString, esperado);
    QCOMPARE(CopiaTexto(linhas, QStringLiteral("Livro 11"), OpcoesCopia{modo, aspas, numero}), esperado);
}

void TesteCopia::comTraducoes_data()
{
    // Verses 16-17 selected; translation A has both, B only 17, C none.
    QTest::addColumn<int>("modo");
    QTest::addColumn<QString>("esperado");
    const QString crlf = QStringLiteral("\r\n");
    // Each translation follows the main text in the same layout. The translation's name goes after
    // its reference in the reference modes and before its first verse in text-only mode.
    QTest::newRow("texto e referência")
        << 1
        << QStringLiteral("16 - Texto 16.") + crlf + QStringLiteral("17 - Texto 17.") + crlf +
               QStringLiteral("Livro 11:16-17") + crlf + QStringLiteral("16 - A 16.") + crlf +
               QStringLiteral("17 - A 17.") + crlf + QStringLiteral("Livro 11:16-17 (A)") + crlf +
               QStringLiteral("17 - B 17.") + crlf + QStringLiteral("Livro 11:17 (B)");
    QTest::newRow("referência e texto")
        << 2
        << QStringLiteral("Livro 11:16-17") + crlf + QStringLiteral("16 - Texto 16.") + crlf +
               QStringLiteral("17 - Texto 17.") + crlf + QStringLiteral("Livro 11:16-17 (A)") + crlf +
               QStringLiteral("16 - A 16.") + crlf + QStringLiteral("17 - A 17.") + crlf +
               QStringLiteral("Livro 11:17 (B)") + crlf + QStringLiteral("17 - B 17.");
    QTest::newRow("texto") << 3
                           << QStringLiteral("16 - Texto 16.") + crlf + QStringLiteral("17 - Texto 17.") +
                                  crlf + QStringLiteral("(A) 16 - A 16.") + crlf +
                                  QStringLiteral("17 - A 17.") + crlf + QStringLiteral("(B) 17 - B 17.");
    // Reference-only mode ignores the translations.
    QTest::newRow("referência") << 4 << QStringLiteral("Livro 11:16-17");
}

void TesteCopia::comTraducoes()
{
    QFETCH(int, modo);
    QFETCH(QString, esperado);
    // B copies only verse 17, the one it has, and C, with no verses, is left out of the copy.
    const QList<TraducaoCopia> traducoes = {
        {QStringLiteral("A"), {{16, QStringLiteral(" A 16. ")}, {17, QStringLiteral(" A 17. ")}}},
        {QStringLiteral("B"), {{17, QStringLiteral(" B 17. ")}}},
        {QStringLiteral("C"), {}},
    };
    QCOMPARE(CopiaTextoComTraducoes(Linhas{V(16), V(17)}, QStringLiteral("Livro 11"),
                                    OpcoesCopia{modo, false, true}, traducoes),
             esperado);
    // Without translations it is the plain copy.
    QCOMPARE(CopiaTextoComTraducoes(Linhas{V(16), V(17)}, QStringLiteral("Livro 11"),
                                    OpcoesCopia{modo, false, true}, {}),
             CopiaTexto(Linhas{V(16), V(17)}, QStringLiteral("Livro 11"), OpcoesCopia{modo, false, true}));
}

void TesteCopia::textoSemBordas_data()
{
    // TextoSemBordas drops the first and the last character whatever they are, so text of two
    // characters or fewer gives an empty string.
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("blanks") << QStringLiteral(" abc ") << QStringLiteral("abc");
    QTest::newRow("outros caracteres") << QStringLiteral("[abc]") << QStringLiteral("abc");
    QTest::newRow("dois") << QStringLiteral("ab") << QString();
    QTest::newRow("um") << QStringLiteral("a") << QString();
    QTest::newRow("vazio") << QString() << QString();
}

void TesteCopia::textoSemBordas()
{
    QFETCH(QString, texto);
    QFETCH(QString, esperado);
    QCOMPARE(TextoSemBordas(texto), esperado);
}

QTEST_GUILESS_MAIN(TesteCopia)
#include "tst_copia.moc"
