/*
 * Tests the rich-text helpers on a QTextEdit: converting between integer colour codes and QColor,
 * exporting a box's contents as RTF, loading RTF or plain text into a box, and painting each
 * occurrence of a word with a colour and point size. The helper Pintados reads every fragment of
 * every block. It merges neighbouring fragments that carry the wanted colour and size into
 * "start+length" stretches, so each highlight test compares exact character ranges. The painting
 * tests also check three things: the plain text stays unchanged, a second painting over the box's
 * own RTF keeps the first, and one undo removes a whole painting.
 */
#include "base/cores.h"
#include "base/rtf.h"
#include "kit/textorico.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFragment>
#include <QtTest>

namespace {

// The stretches of the box painted with `cor`, as "start+length".
QStringList Pintados(const QTextEdit& caixa, const QColor& cor, double tamanho)
{
    QStringList trechos;
    // inicio stays -1 until the first painted fragment. fim marks where the open stretch ends, so
    // a painted fragment starting exactly there extends the stretch instead of opening a new one.
    int inicio = -1, fim = -1;
    for (QTextBlock b = caixa.document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QTextCharFormat fmt = f.charFormat();
            // The hasProperty check stops fragments with no foreground of their own from matching
            // through the default brush. A fragment counts only if both colour and point size
            // match.
            const bool pintado = fmt.hasProperty(QTextFormat::ForegroundBrush) &&
                                 fmt.foreground().color() == cor && fmt.fontPointSize() == tamanho;
            // Example: painted fragments at 19 (length 3) and 22 (length 2) give the single
            // stretch "19+5".
            if (pintado && f.position() == fim) {
                fim += f.length();
            } else if (pintado) {
                // Each new stretch first closes the previous one. Unpainted fragments move the
                // position past fim, so the next painted fragment never joins across them.
                if (inicio >= 0) trechos << QStringLiteral("%1+%2").arg(inicio).arg(fim - inicio);
                inicio = f.position();
                fim = inicio + f.length();
            }
        }
    // Flushes the last open stretch. When no fragment was painted, the list stays empty.
    if (inicio >= 0) trechos << QStringLiteral("%1+%2").arg(inicio).arg(fim - inicio);
    return trechos;
}

} // namespace

class TstTextoRico : public QObject
{
    Q_OBJECT

private slots:
    void cores_data();
    void cores();
    void corDeVolta();
    void pegaTextoRTF();
    void poeTextoRTF();
    void destacaPalavra_data();
    void destacaPalavra();
    void destacaSobreRTF();
    void destacaUmPassoDeDesfazer();
};

// The code holds red in the low byte, then green, then blue. So 255 is red, 0xFF0000 is blue, and
// 0x12 | 0x34<<8 | 0x56<<16 is (0x12, 0x34, 0x56).
void TstTextoRico::cores_data()
{
    QTest::addColumn<int>("cor");
    QTest::addColumn<QColor>("esperada");
    QTest::newRow("preto") << 0 << QColor(0, 0, 0);
    QTest::newRow("vermelho") << 255 << QColor(255, 0, 0);
    QTest::newRow("verde") << 0x00FF00 << QColor(0, 255, 0);
    QTest::newRow("azul") << 0xFF0000 << QColor(0, 0, 255);
    QTest::newRow("branco") << 16777215 << QColor(255, 255, 255);
    QTest::newRow("misturada") << (0x12 | 0x34 << 8 | 0x56 << 16) << QColor(0x12, 0x34, 0x56);
    // This code lies above the 24-bit colour range and must give an invalid QColor.
    QTest::newRow("nenhuma (clNone)") << 0x1FFFFFFF << QColor();
}

void TstTextoRico::cores()
{
    QFETCH(int, cor);
    QFETCH(QColor, esperada);
    QCOMPARE(CorParaQColor(cor), esperada);
    // The reverse conversion is checked only for valid colours, because an invalid QColor converts
    // to 0 rather than back to its code.
    if (esperada.isValid()) QCOMPARE(QColorParaCor(esperada), cor);
}

void TstTextoRico::corDeVolta()
{
    QCOMPARE(QColorParaCor(QColor()), 0);
    // Red built from HSV must give the same code as red built from RGB, so the conversion depends
    // on the colour's components, not on how the colour was specified.
    QCOMPARE(QColorParaCor(QColor::fromHsv(0, 255, 255)), 255);
    QVERIFY(CorParaQColor(int(0x80000005)).isValid()); // system colour "window"
}

void TstTextoRico::pegaTextoRTF()
{
    // Builds plain text followed by a red bold run that includes an emoji outside the basic plane.
    // It exports the result as RTF and parses it back to check that both text and format survive.
    QTextEdit caixa;
    QTextCursor c(caixa.document());
    c.insertText(QStringLiteral("Graça "));
    QTextCharFormat f;
    f.setForeground(QColor(255, 0, 0));
    f.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("e paz 🙏"), f);
    const QString rtf = PegaTextoRTF(&caixa);
    QVERIFY(rtf.startsWith(QStringLiteral("{\\rtf1")));
    QTextDocument lido;
    // toLatin1 would turn anything outside Latin-1, such as the emoji, into question marks. The
    // plain-text comparison therefore requires the export to escape those characters.
    QVERIFY(LeRTF(rtf.toLatin1(), &lido).ok());
    QCOMPARE(lido.toPlainText(), QStringLiteral("Graça e paz 🙏"));
    QTextCursor dentro(&lido);
    // "Graça " takes positions 0 to 5. The character before position 8 belongs to the run inserted
    // with the red bold format, and that is the character whose format the cursor reports.
    dentro.setPosition(8);
    QCOMPARE(dentro.charFormat().foreground().color(), QColor(255, 0, 0));
    QCOMPARE(dentro.charFormat().fontWeight(), int(QFont::Bold));
    // A null box must give an empty string.
    QVERIFY(PegaTextoRTF(nullptr).isEmpty());
}

void TstTextoRico::poeTextoRTF()
{
    QTextEdit caixa;
    // Text beginning with the RTF header is parsed, so the braces and the bold control word vanish
    // from the plain text.
    PoeTextoRTF(&caixa, QStringLiteral("{\\rtf1 {\\b forte} fraco}"));
    QCOMPARE(caixa.toPlainText(), QStringLiteral("forte fraco"));
    // Text that does not begin with the header is shown literally, even when it contains RTF
    // syntax.
    PoeTextoRTF(&caixa, QStringLiteral("texto comum {\\b}"));
    QCOMPARE(caixa.toPlainText(), QStringLiteral("texto comum {\\b}"));
    // RTF kept as text with raw 8-bit characters (decoded as 1252 or Latin-1) and others.
    PoeTextoRTF(&caixa, QStringLiteral("{\\rtf1\\ansi cora\u00E7\u00E3o \u20AC \u4E2D\\'e9}"));
    QCOMPARE(caixa.toPlainText(), QStringLiteral("coração € 中é"));
    // An RTF that cannot be read is shown as it is rather than lost.
    const QString quebrado = QStringLiteral("{\\rtf1 ") + QString(300, u'{');
    PoeTextoRTF(&caixa, quebrado);
    QCOMPARE(caixa.toPlainText(), quebrado);
}

void TstTextoRico::destacaPalavra_data()
{
    // Each row lists the expected painted stretches in the plain text. Matching ignores case. With
    // inteira set, a match bordered by other letters is skipped.
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("palavra");
    QTest::addColumn<bool>("inteira");
    QTest::addColumn<QStringList>("pintados");
    QTest::newRow("uma ocorrência") << "Na primavera era o Campo"
                                    << "campo" << true << QStringList{"19+5"};
    QTest::newRow("maiúsculas e minúsculas") << "Casa nossa: casa é CASA."
                                             << "casa" << true << QStringList{"0+4", "12+4", "19+4"};
    // Whole-word matching skips amoroso and desamor, leaving the words at 0 and 21.
    QTest::newRow("palavra inteira não pega pedaço") << "amor amoroso desamor amor"
                                                     << "amor" << true << QStringList{"0+4", "21+4"};
    // Without whole-word matching, the pieces inside amoroso (at 5) and desamor (at 16) are
    // painted too.
    QTest::newRow("qualquer parte pega pedaço") << "amor amoroso desamor"
                                                << "amor" << false << QStringList{"0+4", "5+4", "16+4"};
    QTest::newRow("acentos contam como letras") << "ação ações ação"
                                                << "ação" << true << QStringList{"0+4", "11+4"};
    QTest::newRow("maiúscula acentuada") << "ÉDEN éden"
                                         << "éden" << true << QStringList{"0+4", "5+4"};
    // Matches found one step apart or two steps apart both merge in Pintados into "0+4". The row
    // therefore checks only that all four characters end up painted.
    QTest::newRow("sobrepostas, um passo depois") << "aaaa"
                                                  << "aa" << false << QStringList{"0+4"};
    QTest::newRow("nenhuma") << "nada aqui"
                             << "tudo" << false << QStringList{};
    // An empty word paints nothing.
    QTest::newRow("palavra vazia") << "texto"
                                   << "" << false << QStringList{};
    // Positions count the newline between blocks: the third line starts at 11, after "luz\n" (4
    // characters) and "trevas\n" (7 characters).
    QTest::newRow("em várias linhas") << "luz\ntrevas\nluz"
                                      << "luz" << true << QStringList{"0+3", "11+3"};
}

void TstTextoRico::destacaPalavra()
{
    QFETCH(QString, texto);
    QFETCH(QString, palavra);
    QFETCH(bool, inteira);
    QFETCH(QStringList, pintados);
    QTextEdit caixa;
    // Paints with code 255 (red) at size 8. The plain text must come back unchanged, so only
    // formats may change.
    DestacaPalavraRTF(&caixa, texto, palavra, inteira, 255, 8);
    QCOMPARE(caixa.toPlainText(), texto);
    QCOMPARE(Pintados(caixa, QColor(255, 0, 0), 8), pintados);
}

// Painting one word after another over the box's own RTF keeps the earlier words.
void TstTextoRico::destacaSobreRTF()
{
    QTextEdit caixa;
    DestacaPalavraRTF(&caixa, QStringLiteral("Carla chorou. Carla amou."), QStringLiteral("carla"), true, 255,
                      8);
    // The second call takes the RTF exported from the box as its text, so the first painting must
    // survive both export and re-parsing. Code 0xFF0000 (blue) at size 10 keeps the two paintings
    // apart in Pintados.
    DestacaPalavraRTF(&caixa, PegaTextoRTF(&caixa), QStringLiteral("amou"), true, 0xFF0000, 10);
    QCOMPARE(caixa.toPlainText(), QStringLiteral("Carla chorou. Carla amou."));
    QCOMPARE(Pintados(caixa, QColor(255, 0, 0), 8), (QStringList{"0+5", "14+5"}));
    QCOMPARE(Pintados(caixa, QColor(0, 0, 255), 10), QStringList{"20+4"});
}

void TstTextoRico::destacaUmPassoDeDesfazer()
{
    QTextEdit caixa;
    DestacaPalavraRTF(&caixa, QStringLiteral("pão e pão"), QStringLiteral("pão"), true, 255, 12);
    QCOMPARE(Pintados(caixa, QColor(255, 0, 0), 12).size(), 2);
    // One undo must drop both stretches while the text remains, so the painting forms a single
    // undo step of its own.
    caixa.document()->undo();
    QVERIFY(Pintados(caixa, QColor(255, 0, 0), 12).isEmpty());
    QCOMPARE(caixa.toPlainText(), QStringLiteral("pão e pão"));
}

QTEST_MAIN(TstTextoRico)
#include "tst_textorico.moc"
