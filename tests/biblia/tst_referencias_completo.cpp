// The reference list and the lookups on the whole Bible database built from the module.
#include "biblia/referencias.h"
#include "biblia/ui/preenchimento.h"
#include "banco/conexao.h"
#include "support/ambiente.h"

#include <QComboBox>
#include <QFile>
#include <QtTest>

// Every slot reads the full Bible copied in initTestCase, and m_lista is loaded there once and
// then shared. If the database path is empty, the QSKIP there skips every slot in the class.
class TesteReferenciasCompleto : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // Closes cnxBiblia, the connection that initTestCase opens on the copy.
    void cleanupTestCase() { FechaBanco(cnxBiblia); }

    void listaCompleta();
    void localiza_data();
    void localiza();
    void versiculosDoCapitulo_data();
    void versiculosDoCapitulo();
    void capitulosDosLivros();
    void salmo119NaCaixa();
    void capituloCarregado();

private:
    // Supplies the folder that holds the copy, so the source database named by
    // CaminhoBancoCompleto is never opened for writing.
    PastaDadosTeste m_pasta;
    // Filled once by carrega() in initTestCase; later slots only read it.
    ListaReferencias m_lista;
};

void TesteReferenciasCompleto::initTestCase()
{
    const QString completo = CaminhoBancoCompleto();
    // A skip inside initTestCase skips every slot in the class, not just this one.
    if (completo.isEmpty()) QSKIP("Full Bible database not available (BT_BANCO_COMPLETO)");
    // Work on a copy: the shared database stays untouched.
    const QString copia = m_pasta.caminho() + QStringLiteral("BibliaTessar.db");
    QVERIFY(QFile::copy(completo, copia));
    const Resultado<> a = AbreBanco(cnxBiblia, copia, QStringLiteral("velutrino"));
    QVERIFY2(a.ok(), qPrintable(a.erro()));
    // Loaded only after AbreBanco has succeeded on cnxBiblia.
    const Resultado<> r = m_lista.carrega();
    QVERIFY2(r.ok(), qPrintable(r.erro()));
}

void TesteReferenciasCompleto::listaCompleta()
{
    // One entry per verse. The first and last entries are checked in both forms: the display text
    // "Book ch:v" and the value, which joins book, chapter and verse with '@'.
    QCOMPARE(m_lista.tamanho(), 31104);
    QCOMPARE(m_lista.textos().first(), QStringLiteral("Gênesis 1:1"));
    QCOMPARE(m_lista.valores().first(), QStringLiteral("Gênesis@1@1"));
    QCOMPARE(m_lista.textos().last(), QStringLiteral("Apocalipse 22:21"));
    QCOMPARE(m_lista.valores().last(), QStringLiteral("Apocalipse@22@21"));
}

void TesteReferenciasCompleto::localiza_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<bool>("achou");
    // Each row gives the typed text and whether LocalizaReferencia finds it. A lowercase roman
    // numeral is found, but "Joao" without the tilde is not; "Corintios" without its accent is
    // found. An abbreviation ("Jo") and a chapter with no verse ("João 3") are not found.
    QTest::newRow("Salmos 119:176") << "Salmos 119:176" << true;
    QTest::newRow("Salmos 119:177") << "Salmos 119:177" << false;
    QTest::newRow("i joão 1:3") << "i joão 1:3" << true;
    QTest::newRow("I Joao 1:3") << "I Joao 1:3" << false;
    QTest::newRow("III João 1:15") << "III João 1:15" << true;
    // A verse whose stored text is empty is still in the list.
    QTest::newRow("Salmos 46:3 (texto vazio)") << "Salmos 46:3" << true;
    QTest::newRow("Apocalipse 22:21") << "Apocalipse 22:21" << true;
    QTest::newRow("Apocalipse 22:22") << "Apocalipse 22:22" << false;
    QTest::newRow("Malaquias 4:6") << "Malaquias 4:6" << true;
    QTest::newRow("Malaquias 4:7") << "Malaquias 4:7" << false;
    QTest::newRow("Joel 3:21") << "Joel 3:21" << true;
    QTest::newRow("I Corintios sem acento") << "I Corintios 13:4" << true;
    QTest::newRow("Jo 3:16") << "Jo 3:16" << false;
    QTest::newRow("João 3") << "João 3" << false;
}

void TesteReferenciasCompleto::localiza()
{
    QFETCH(QString, digitado);
    QFETCH(bool, achou);
    // Only presence is compared, not which entry is returned.
    QCOMPARE(LocalizaReferencia(m_lista, digitado).has_value(), achou);
}

void TesteReferenciasCompleto::versiculosDoCapitulo_data()
{
    QTest::addColumn<QString>("sigla");
    QTest::addColumn<int>("capitulo");
    QTest::addColumn<int>("versiculos");
    // Books are named here by their sigla, not their full name; Salmos 119 is the longest chapter,
    // at 176 verses.
    QTest::newRow("Salmos 119") << "SL" << 119 << 176;
    QTest::newRow("Salmos 117") << "SL" << 117 << 2;
    QTest::newRow("III João 1") << "3JO" << 1 << 15;
    QTest::newRow("Apocalipse 12") << "AP" << 12 << 18;
    QTest::newRow("Atos 19") << "AT" << 19 << 41;
    QTest::newRow("Malaquias 4") << "ML" << 4 << 6;
    QTest::newRow("Joel 3") << "JL" << 3 << 21;
}

void TesteReferenciasCompleto::versiculosDoCapitulo()
{
    QFETCH(QString, sigla);
    QFETCH(int, capitulo);
    QFETCH(int, versiculos);
    QCOMPARE(VersiculosDoCapitulo(sigla, capitulo), versiculos);
}

void TesteReferenciasCompleto::capitulosDosLivros()
{
    int total = 0;
    // valorOu(0) counts a book whose lookup fails as zero chapters, so any failure pulls the total
    // below 1189.
    for (const Livro& l : TabelaLivros)
        total += CapitulosDoLivro(SiglaLivro(l)).valorOu(0);
    QCOMPARE(total, 1189);
    // These five books have a single chapter.
    for (const char* s : {"OB", "FM", "2JO", "3JO", "JD"})
        QCOMPARE(CapitulosDoLivro(QString::fromUtf8(s)), 1);
}

void TesteReferenciasCompleto::salmo119NaCaixa()
{
    QComboBox combo;
    // The chapter is passed as text. Items run from "1", so index 175 holds "176".
    QVERIFY(PreencheVersiculos(&combo, QStringLiteral("SL"), QStringLiteral("119")).ok());
    QCOMPARE(combo.count(), 176);
    QCOMPARE(combo.itemText(175), QStringLiteral("176"));
}

void TesteReferenciasCompleto::capituloCarregado()
{
    const Resultado<Capitulo> lido = CarregaCapitulo(QStringLiteral("SL"), 119, 1);
    QVERIFY2(lido.ok(), qPrintable(lido.erro()));
    const Capitulo& c = *lido;
    QCOMPARE(c.linhas.size(), 176);
    // Within a loaded chapter, verses number 1, 2, … with no gaps. Colour -1 and zero annotations
    // are what a fresh copy shows, and codes rise strictly from line to line.
    for (int i = 0; i < c.linhas.size(); ++i) {
        const LinhaCapitulo& l = c.linhas.at(i);
        QCOMPARE(l.versiculo, i + 1);
        QCOMPARE(l.cor, -1);
        QCOMPARE(l.nroAnotacoes, 0);
        if (i > 0) QVERIFY(l.codigo > c.linhas.at(i - 1).codigo);
        // One blank on each side of the stored text.
        QVERIFY(l.texto.startsWith(QLatin1Char(' ')) && l.texto.endsWith(QLatin1Char(' ')));
    }
    // Ties the reference list to the loaded chapter: the list's code for the last verse equals the
    // code of the chapter's last line.
    const int i = m_lista.indiceDe(QStringLiteral("Salmos 119:176"));
    QCOMPARE(m_lista.codigoVersiculo(i), c.linhas.last().codigo);
}

QTEST_MAIN(TesteReferenciasCompleto)
#include "tst_referencias_completo.moc"
