/*
 * Tests the RTF reader and writer: EscreveRTF, LeRTF, InsereRTF and TextoSimplesRTF. Descreve
 * flattens a QTextDocument into one string per paragraph, built with Alinhamento and Efetivo, so
 * that round trips compare the formatting a reader sees and not the way Qt splits fragments.
 * Documentos builds named sample documents that feed both the round trip and a check against
 * pandoc, where TextoDaArvore collects the text of pandoc's JSON tree and ComEspacosSimples evens
 * out blanks on both sides. Files saved by other word processors and in other code pages, read
 * from dados/, together with table-driven snippets, fix the reader's handling of text, formats,
 * limits and error messages.
 */
#include "base/rtf.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFragment>
#include <QTextList>
#include <QTextTable>
#include <QtTest>
#include <functional>
#include <map>

namespace {

// Masking drops the vertical flags, and AlignAbsolute is ignored because only the Center, Justify
// and Right bits are tested; anything else counts as left.
QString Alinhamento(Qt::Alignment a)
{
    a &= Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignHCenter) return QStringLiteral("c");
    if (a & Qt::AlignJustify) return QStringLiteral("j");
    if (a & Qt::AlignRight) return QStringLiteral("r");
    return QStringLiteral("l");
}

// The character format as it shows, whatever properties are set explicitly.
QString Efetivo(const QTextCharFormat& f, const QFont& padrao)
{
    // Falls back from the family list to the single-family property and then to the document
    // default, so a run that names the default font explicitly compares equal to one that names no
    // font.
    QString familia = f.fontFamilies().toStringList().value(0);
    if (familia.isEmpty()) familia = f.stringProperty(QTextFormat::FontFamily);
    if (familia.isEmpty()) familia = padrao.family();
    const double pontos = f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : padrao.pointSizeF();
    // Any weight from DemiBold up counts as bold, so the exact weight number need not survive the
    // round trip.
    const bool negrito =
        f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight() >= QFont::DemiBold : padrao.bold();
    // An unset brush and a NoBrush brush both give "-", which is different from an explicit black
    // such as #000000.
    const auto cor = [](const QTextCharFormat& fmt, QTextFormat::Property p) {
        const QBrush pincel = fmt.brushProperty(p);
        return fmt.hasProperty(p) && pincel.style() != Qt::NoBrush ? pincel.color().name()
                                                                   : QStringLiteral("-");
    };
    return QStringLiteral("%1 %2pt %3%4%5%6 v%7 c%8 cor=%9 fundo=%10")
        .arg(familia)
        .arg(pontos)
        .arg(negrito ? "N" : "")
        .arg(f.fontItalic() ? "I" : "")
        .arg(f.fontUnderline() ? "S" : "")
        .arg(f.fontStrikeOut() ? "T" : "")
        .arg(int(f.verticalAlignment()))
        .arg(int(f.fontCapitalization()))
        .arg(cor(f, QTextFormat::ForegroundBrush), cor(f, QTextFormat::BackgroundBrush));
}

// One line per paragraph: its format, then its runs of text with their formats (runs of
// equal format joined, so that the way a document splits its fragments does not count).
QStringList Descreve(const QTextDocument& doc)
{
    QStringList linhas;
    const QFont padrao = doc.defaultFont();
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat bf = b.blockFormat();
        // Margins and indents are in Qt pixels, and times 15 gives twips: 1440 twips read as 96 px
        // (see formatosLidos). qRound hides fractions of a twip.
        QString linha = QStringLiteral("[%1 li=%2 ri=%3 fi=%4 sb=%5 sa=%6]")
                            .arg(Alinhamento(bf.alignment()))
                            .arg(qRound(bf.leftMargin() * 15))
                            .arg(qRound(bf.rightMargin() * 15))
                            .arg(qRound(bf.textIndent() * 15))
                            .arg(qRound(bf.topMargin() * 15))
                            .arg(qRound(bf.bottomMargin() * 15));
        // Length 1 means the block holds only its separator, so an empty paragraph's font can live
        // only in the block's char format, which is described here.
        if (b.length() == 1) linha += QStringLiteral(" vazio{%1}").arg(Efetivo(b.charFormat(), padrao));
        QString texto, formato;
        // Appends the collected text with its format, then starts a new run; with no text nothing
        // is written.
        const auto fecha = [&] {
            if (!texto.isEmpty()) linha += QStringLiteral(" «%1»{%2}").arg(texto, formato);
            texto.clear();
        };
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            const QString f = Efetivo(fr.charFormat(), padrao);
            // A new run starts only when the described format changes, so adjacent fragments with
            // the same look join into one.
            if (f != formato) fecha();
            formato = f;
            texto += fr.text();
        }
        fecha();
        linhas << linha;
    }
    return linhas;
}

// An empty family or a size of 0 leaves that property unset, so the document default applies.
QTextCharFormat Formato(const QString& familia, double pontos, bool negrito = false, bool italico = false)
{
    QTextCharFormat f;
    if (!familia.isEmpty()) f.setFontFamilies(QStringList{familia});
    if (pontos > 0) f.setFontPointSize(pontos);
    if (negrito) f.setFontWeight(QFont::Bold);
    if (italico) f.setFontItalic(true);
    return f;
}

using Construtor = std::function<void(QTextDocument&)>;

const std::map<QString, Construtor>& Documentos()
{
    // Built once and kept for the whole run; std::map orders the entries by name, so the data rows
    // come in a stable order.
    static const std::map<QString, Construtor> documentos = {
        {QStringLiteral("vazio"), [](QTextDocument&) {}},
        {QStringLiteral("acentos"),
         [](QTextDocument& d) {
             QTextCursor(&d).insertText(
                 QStringLiteral("Ação, coração, pé, über, niño, Ç — “aspas” ‘simples’ … ª º § ¶ © € ™"));
         }},
        {QStringLiteral("emoji"),
         [](QTextDocument& d) {
             QTextCursor c(&d);
             c.insertText(QStringLiteral("Olá 😀 👍🏽 família 👨‍👩‍👧 "));
             // A bold, 20 pt run with no family, placed between plain runs, so that the surrogate
             // pairs cross format changes.
             c.insertText(QStringLiteral("𝔸𝔹 🙏"), Formato(QString(), 20, true));
             c.insertText(QStringLiteral(" fim"));
         }},
        {QStringLiteral("parágrafos vazios"),
         [](QTextDocument& d) {
             // Makes five blocks ("", "", "meio", "", ""); block 1 is empty, so its Arial 20 can
             // only survive through the empty-paragraph branch of Descreve.
             d.setPlainText(QStringLiteral("\n\nmeio\n\n"));
             QTextCursor c(d.findBlockByNumber(1));
             c.setBlockCharFormat(Formato(QStringLiteral("Arial"), 20));
         }},
        {QStringLiteral("fontes misturadas"),
         [](QTextDocument& d) {
             QTextCursor c(&d);
             c.insertText(QStringLiteral("Arial 10 "), Formato(QStringLiteral("Arial"), 10));
             c.insertText(QStringLiteral("Times 14 negrito "),
                          Formato(QStringLiteral("Times New Roman"), 14, true));
             c.insertText(QStringLiteral("nome estranho "),
                          Formato(QStringLiteral("Fonte; com {chaves} \\ e ç"), 9, false, true));
             c.insertText(QStringLiteral("padrão "), QTextCharFormat());
             // 8.5 pt is not a whole number of points; RTF sizes are half-points, so this is 17.
             c.insertText(QStringLiteral("meio ponto"), Formato(QStringLiteral("Tahoma"), 8.5));
         }},
        {QStringLiteral("cores"),
         [](QTextDocument& d) {
             QTextCursor c(&d);
             QTextCharFormat f;
             f.setForeground(QColor(255, 0, 0));
             c.insertText(QStringLiteral("vermelho "), f);
             f.setForeground(QColor(1, 2, 3));
             // Nearly black, which must not collapse into "no colour" or into the explicit black
             // of the last run.
             c.insertText(QStringLiteral("quase preto "), f);
             QTextCharFormat g;
             g.setBackground(QColor(255, 255, 0));
             c.insertText(QStringLiteral("fundo amarelo "), g);
             g.setForeground(QColor(0, 0, 255));
             c.insertText(QStringLiteral("azul no amarelo "), g);
             QTextCharFormat h;
             h.setForeground(QColor(0, 0, 0));
             c.insertText(QStringLiteral("preto explícito"), h);
         }},
        {QStringLiteral("estilos"),
         [](QTextDocument& d) {
             QTextCursor c(&d);
             QTextCharFormat f;
             f.setFontWeight(QFont::Bold);
             c.insertText(QStringLiteral("negrito "), f);
             f = QTextCharFormat();
             f.setFontItalic(true);
             c.insertText(QStringLiteral("itálico "), f);
             f = QTextCharFormat();
             f.setFontUnderline(true);
             c.insertText(QStringLiteral("sublinhado "), f);
             f = QTextCharFormat();
             f.setFontStrikeOut(true);
             c.insertText(QStringLiteral("riscado "), f);
             f.setFontWeight(QFont::Bold);
             f.setFontItalic(true);
             f.setFontUnderline(true);
             c.insertText(QStringLiteral("tudo "), f);
             f = QTextCharFormat();
             // The format is reused for the subscript run, so only the vertical alignment changes
             // between the two.
             f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
             c.insertText(QStringLiteral("2"), f);
             f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
             c.insertText(QStringLiteral("i"), f);
             c.insertText(QStringLiteral(" normal "), QTextCharFormat());
             f = QTextCharFormat();
             f.setFontCapitalization(QFont::SmallCaps);
             c.insertText(QStringLiteral("versalete "), f);
             f.setFontCapitalization(QFont::AllUppercase);
             c.insertText(QStringLiteral("CAIXA ALTA "), f); // readers that apply it agree
             f.setFontCapitalization(QFont::SmallCaps);
             c.insertText(QStringLiteral("versalete de novo"), f);
             c.insertText(QStringLiteral(" fim"), QTextCharFormat());
         }},
        {QStringLiteral("alinhamentos"),
         [](QTextDocument& d) {
             QTextCursor c(&d);
             const Qt::Alignment alinhamentos[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight,
                                                   Qt::AlignJustify};
             bool primeiro = true;
             int k = 0;
             for (Qt::Alignment a : alinhamentos) {
                 if (!primeiro) c.insertBlock();
                 primeiro = false;
                 QTextBlockFormat bf;
                 bf.setAlignment(a);
                 // k counts from 0, so left margins are 0, 48, 96 and 144 px, the indent is -20 on
                 // odd paragraphs only, and bottom margins are 0, 7.5, 15 and 22.5 px.
                 bf.setLeftMargin(48 * k);
                 bf.setRightMargin(10 * k);
                 bf.setTextIndent(-20 * (k % 2));
                 bf.setTopMargin(5);
                 bf.setBottomMargin(7.5 * k);
                 c.setBlockFormat(bf);
                 c.insertText(QStringLiteral("Parágrafo %1 com algum texto").arg(++k));
             }
         }},
        {QStringLiteral("caracteres especiais"),
         [](QTextDocument& d) {
             QTextCursor c(&d);
             QString s = QStringLiteral("a\tb");
             // A line separator inside a paragraph must come back as a line break, not as a
             // paragraph break.
             s += QChar(QChar::LineSeparator);
             // Backslash, braces and ';' have meaning in RTF and must be written escaped.
             s += QStringLiteral("c\\d{e}f;g");
             s += QChar(QChar::Nbsp);
             s += QChar(0x00AD);
             s += QChar(0x0080);
             s += QChar(0x7FFF);
             s += QChar(0x8000);
             s += QChar(0xFFFD);
             s += QChar(0xFFFF);
             s += QStringLiteral(" 中文 Ελληνικά Русский שלום العربية ");
             c.insertText(s);
         }},
    };
    return documentos;
}

QByteArray Fixture(const QString& nome)
{
    // Gives an empty array when the file cannot be opened; the callers check this with isEmpty.
    QFile f(QFINDTESTDATA(QStringLiteral("dados/") + nome));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

QString ComEspacosSimples(QString s)
{
    // The Unicode line separator is turned into a blank before the pattern runs, and any run of
    // blanks becomes one space.
    s.replace(QChar(QChar::LineSeparator), u' ');
    static const QRegularExpression brancos(QStringLiteral("[\\s\\x{2028}]+"));
    return s.replace(brancos, QStringLiteral(" ")).trimmed();
}

// The text of a pandoc document tree (JSON): its strings, with a blank for each space,
// line break and end of a block.
void TextoDaArvore(const QJsonValue& valor, QString& texto)
{
    // Arrays are walked in order, so the text keeps document order.
    if (valor.isArray()) {
        for (const QJsonValue& v : valor.toArray())
            TextoDaArvore(v, texto);
        return;
    }
    if (!valor.isObject()) return;
    const QJsonObject objeto = valor.toObject();
    const QString tipo = objeto.value(QStringLiteral("t")).toString();
    if (tipo == QStringLiteral("Str")) {
        texto += objeto.value(QStringLiteral("c")).toString();
        return;
    }
    // Each space or break adds one blank, matching what ComEspacosSimples leaves on the other
    // side.
    if (tipo == QStringLiteral("Space") || tipo == QStringLiteral("SoftBreak") ||
        tipo == QStringLiteral("LineBreak")) {
        texto += u' ';
        return;
    }
    // Other nodes recurse into their content; block types add a blank at their end, so that
    // paragraphs do not run together.
    TextoDaArvore(objeto.value(QStringLiteral("c")), texto);
    static const QStringList blocos = {QStringLiteral("Para"),       QStringLiteral("Plain"),
                                       QStringLiteral("Header"),     QStringLiteral("Div"),
                                       QStringLiteral("BlockQuote"), QStringLiteral("LineBlock")};
    if (blocos.contains(tipo)) texto += u' ';
}

} // namespace

class TstRTF : public QObject
{
    Q_OBJECT

private slots:
    void idaEVolta_data();
    void idaEVolta();
    void leitorIndependente_data();
    void leitorIndependente();
    void arquivosReais_data();
    void arquivosReais();
    void formatosDosArquivos();
    void leitura_data();
    void leitura();
    void formatosLidos();
    void maiusculasLidas();
    void controlesNaoVoltam();
    void limites_data();
    void limites();
    void entradaGrandeDemais();
    void erroNaoMexeNoDestino();
    void insereNoCursor();
    void tabelaViraTexto();
    void trecho();
    void textoSimplesIgualAoDocumento_data();
    void textoSimplesIgualAoDocumento();
};

void TstRTF::idaEVolta_data()
{
    QTest::addColumn<QString>("nome");
    // One row per sample document, named after it.
    for (const auto& [nome, construtor] : Documentos())
        QTest::newRow(nome.toUtf8().constData()) << nome;
}

void TstRTF::idaEVolta()
{
    QFETCH(QString, nome);
    QTextDocument original;
    Documentos().at(nome)(original);

    const QByteArray rtf = EscreveRTF(original);
    // Every byte must be below 0x80; anything else must go out as an escape.
    for (char c : rtf)
        QVERIFY2(uchar(c) < 0x80, "the writer must give 7-bit ASCII");

    QTextDocument lido;
    const Resultado<> r = LeRTF(rtf, &lido);
    QVERIFY2(r.ok(), qPrintable(r.erro()));
    // Raw text keeps the paragraph and line separators, so breaks are compared too, not only
    // letters.
    QCOMPARE(lido.toRawText(), original.toRawText());
    QCOMPARE(Descreve(lido), Descreve(original));
    // Writing what was read gives the same bytes again.
    QCOMPARE(EscreveRTF(lido), rtf);
}

// Another program's reader must find the same text in what we write.
void TstRTF::leitorIndependente_data()
{
    QTest::addColumn<QString>("nome");
    for (const auto& [nome, construtor] : Documentos()) {
        // pandoc 2.17 reads each half of a surrogate pair as U+FFFD.
        if (nome == QStringLiteral("emoji")) continue;
        QTest::newRow(nome.toUtf8().constData()) << nome;
    }
}

void TstRTF::leitorIndependente()
{
    QFETCH(QString, nome);
    const QString pandoc = QStandardPaths::findExecutable(QStringLiteral("pandoc"));
    // The test is skipped rather than failed when pandoc is not on the PATH.
    if (pandoc.isEmpty()) QSKIP("pandoc is not installed (scripts/pacotes-rtf.txt)");
    QTextDocument original;
    Documentos().at(nome)(original);

    QTemporaryDir pasta;
    QVERIFY(pasta.isValid());
    QFile arquivo(pasta.filePath(QStringLiteral("doc.rtf")));
    QVERIFY(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(EscreveRTF(original));
    arquivo.close();

    // pandoc's document tree rather than its plain text: the plain writer adds marks of its
    // own (~~ for strike-out, ^() for superscript).
    QProcess processo;
    processo.start(pandoc, {QStringLiteral("-f"), QStringLiteral("rtf"), QStringLiteral("-t"),
                            QStringLiteral("json"), arquivo.fileName()});
    // Waits up to 60 s for pandoc; a timeout fails the row.
    QVERIFY(processo.waitForFinished(60000));
    QCOMPARE(processo.exitCode(), 0);
    const QJsonDocument arvore = QJsonDocument::fromJson(processo.readAllStandardOutput());
    QVERIFY(arvore.isObject());
    QString lido;
    TextoDaArvore(arvore.object().value(QStringLiteral("blocks")), lido);
    // Readers lay out blanks and paragraph breaks their own way; the characters must be the
    // same.
    QString esperado = original.toRawText();
    // Raw text marks paragraphs with U+2029, which is made a newline so that ComEspacosSimples can
    // treat it as a blank.
    esperado.replace(QChar(QChar::ParagraphSeparator), u'\n');
    QCOMPARE(ComEspacosSimples(lido), ComEspacosSimples(esperado));
}

void TstRTF::arquivosReais_data()
{
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<QString>("texto");
    QTest::newRow("WordPad") << "wordpad.rtf"
                             << "Estudo sobre a graça\nTítulo centralizado\n"
                                "Texto com itálico, sublinhado e riscado.\n"
                                "Palavra vermelha e azul em Arial.\nPrimeira linha\nsegunda linha\n"
                                "Coluna1\tColuna2\n•\tItem da lista\nEuro: €, “aspas”, coração ♥";
    QTest::newRow("Word") << "word.rtf"
                          << "Sermão da manhã\nLeia o texto e veja o site. Um “destaque” em "
                             "vermelho e em hebraico שלום 😀.\n•\tOração";
    QTest::newRow("LibreOffice") << "libreoffice.rtf"
                                 << "Devocional da manhã\nTexto com itálico e cor vermelha, em "
                                    "Arial 16 e sublinhado riscado.\n— Fim\tda linha amarelo.\n\n"
                                    "中文 Привет";
    QTest::newRow("1250 (\\ansicpg)") << "cp1250.rtf"
                                      << "Příliš žluťoučký kůň úpěl ďábelské ódy. Łódź, Kraków.";
    QTest::newRow("1251 (\\fcharset204)") << "cp1251-fcharset.rtf"
                                          << "Olá Привет, мир! Ёё coração";
    QTest::newRow("1253") << "cp1253.rtf"
                          << "Καλημέρα κόσμε, ΆΈΉΊΌΎΏ ΐΰ";
    QTest::newRow("437 (\\pc)") << "cp437.rtf"
                                << "Çá, Ñandú, ½ ░▒▓ ü é";
    QTest::newRow("850 (\\pca)") << "cp850.rtf"
                                 << "Ação, Ñandú, ÃÕ õ ¾ ÿ";
    QTest::newRow("Mac (\\mac)") << "mac.rtf"
                                 << "Ação, ñ, ü, é ∞ ≠";
    QTest::newRow("932 (multi-byte)") << "shiftjis.rtf"
                                      << "日本語のテキスト";
}

void TstRTF::arquivosReais()
{
    QFETCH(QString, arquivo);
    QFETCH(QString, texto);
    // Code page 932 is needed only for this file, so only this row is skipped when Qt cannot
    // decode it.
    if (arquivo == QStringLiteral("shiftjis.rtf") && !QStringDecoder("windows-932").isValid())
        QSKIP("this Qt has no converter for code page 932");
    const QByteArray rtf = Fixture(arquivo);
    QVERIFY(!rtf.isEmpty());
    QTextDocument doc;
    const Resultado<> r = LeRTF(rtf, &doc);
    QVERIFY2(r.ok(), qPrintable(r.erro()));
    // The full reader and the plain-text reader must both give the same text for every fixture.
    QCOMPARE(doc.toPlainText(), texto);
    QCOMPARE(TextoSimplesRTF(rtf), texto);
}

void TstRTF::formatosDosArquivos()
{
    // charFormat gives the format of the character before the cursor, so the cursor is set one
    // past the start of the match to read its first character. When the text is not found, an
    // empty format is returned and the comparisons fail.
    const auto formatoEm = [](const QTextDocument& doc, const QString& trecho) {
        const QTextCursor c = doc.find(trecho);
        if (c.isNull()) return QTextCharFormat();
        QTextCursor dentro(c);
        dentro.setPosition(c.selectionStart() + 1);
        return dentro.charFormat();
    };
    {
        QTextDocument doc;
        QVERIFY(LeRTF(Fixture(QStringLiteral("wordpad.rtf")), &doc).ok());
        QCOMPARE(formatoEm(doc, QStringLiteral("Estudo")).fontFamilies().toStringList(),
                 QStringList{QStringLiteral("Calibri")});
        QCOMPARE(formatoEm(doc, QStringLiteral("Estudo")).fontPointSize(), 11.0);
        QCOMPARE(formatoEm(doc, QStringLiteral("Título")).fontWeight(), int(QFont::Bold));
        QCOMPARE(formatoEm(doc, QStringLiteral("Título")).fontPointSize(), 14.0);
        QVERIFY(formatoEm(doc, QStringLiteral("itálico")).fontItalic());
        QVERIFY(!formatoEm(doc, QStringLiteral(", sub")).fontItalic());
        QVERIFY(formatoEm(doc, QStringLiteral("sublinhado")).fontUnderline());
        QVERIFY(formatoEm(doc, QStringLiteral("riscado")).fontStrikeOut());
        QCOMPARE(formatoEm(doc, QStringLiteral("vermelha")).foreground().color(), QColor(255, 0, 0));
        QCOMPARE(formatoEm(doc, QStringLiteral("azul")).foreground().color(), QColor(0, 77, 187));
        QCOMPARE(formatoEm(doc, QStringLiteral("azul")).fontFamilies().toStringList(),
                 QStringList{QStringLiteral("Arial")});
        QCOMPARE(doc.findBlockByNumber(1).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
                 Qt::AlignHCenter);
        QCOMPARE(doc.lastBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        const QTextBlockFormat lista = doc.find(QStringLiteral("Item")).block().blockFormat();
        // Twips again: 720 left, -360 hanging indent and 200 after the paragraph.
        QCOMPARE(qRound(lista.leftMargin() * 15), 720);
        QCOMPARE(qRound(lista.textIndent() * 15), -360);
        QCOMPARE(qRound(lista.bottomMargin() * 15), 200);
    }
    {
        QTextDocument doc;
        QVERIFY(LeRTF(Fixture(QStringLiteral("word.rtf")), &doc).ok());
        const QTextCharFormat titulo = formatoEm(doc, QStringLiteral("Sermão"));
        QCOMPARE(titulo.fontWeight(), int(QFont::Bold));
        QCOMPARE(titulo.fontPointSize(), 16.0);
        QCOMPARE(titulo.fontFamilies().toStringList(), QStringList{QStringLiteral("Calibri")});
        QVERIFY(formatoEm(doc, QStringLiteral("o site")).fontUnderline());
        QCOMPARE(formatoEm(doc, QStringLiteral("o site")).foreground().color(), QColor(5, 99, 193));
        QCOMPARE(formatoEm(doc, QStringLiteral("vermelho")).foreground().color(), QColor(255, 0, 0));
        QCOMPARE(formatoEm(doc, QStringLiteral("vermelho")).background().color(), QColor(255, 255, 0));
        QVERIFY(formatoEm(doc, QStringLiteral("Oração")).fontItalic());
        QCOMPARE(doc.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QCOMPARE(doc.findBlockByNumber(1).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
                 Qt::AlignJustify);
    }
    {
        QTextDocument doc;
        QVERIFY(LeRTF(Fixture(QStringLiteral("libreoffice.rtf")), &doc).ok());
        const QTextCharFormat titulo = formatoEm(doc, QStringLiteral("Devocional"));
        QCOMPARE(titulo.fontFamilies().toStringList(), QStringList{QStringLiteral("Liberation Serif")});
        QCOMPARE(titulo.fontWeight(), int(QFont::Bold));
        QVERIFY(!formatoEm(doc, QStringLiteral("Texto")).hasProperty(QTextFormat::FontWeight));
        QCOMPARE(formatoEm(doc, QStringLiteral("Arial 16")).fontPointSize(), 16.0);
        QCOMPARE(formatoEm(doc, QStringLiteral("Arial 16")).fontFamilies().toStringList(),
                 QStringList{QStringLiteral("Arial")});
        QCOMPARE(formatoEm(doc, QStringLiteral(" e sub")).fontPointSize(), 12.0);
        QCOMPARE(formatoEm(doc, QStringLiteral("amarelo")).background().color(), QColor(255, 255, 0));
        // 567 twips read from LibreOffice's left margin for the second paragraph.
        QCOMPARE(qRound(doc.findBlockByNumber(1).blockFormat().leftMargin() * 15), 567);
    }
}

void TstRTF::leitura_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("texto");
    // Wraps each body in a minimal header whose font table has only font 0, and adds the closing
    // brace.
    const auto caso = [](const char* nome, const char* corpo, const QString& texto) {
        QTest::newRow(nome) << QByteArray(R"({\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}})") + corpo + '}'
                            << texto;
    };
    caso("texto simples", "Ol\\'e1 mundo", QStringLiteral("Olá mundo"));
    // Only the first blank after \b ends the word; the second is text.
    caso("espaço após palavra de controle é delimitador", "\\b  dois", QStringLiteral(" dois"));
    // A trailing \par does not start a new empty paragraph, but a second one does.
    caso("par final não cria parágrafo", "a\\par", QStringLiteral("a"));
    caso("par duplo cria parágrafo vazio", "a\\par\\par", QStringLiteral("a\n"));
    caso("só par", "\\par", QString());
    caso("par no meio", "a\\par b", QStringLiteral("a\nb"));
    // Raw CR and LF in the source are ignored, while a backslash followed by a newline counts as
    // \par.
    caso("quebras de linha no fonte são ignoradas", "a\r\nb\nc", QStringLiteral("abc"));
    caso("barra seguida de fim de linha é par", "a\\\nb", QStringLiteral("a\nb"));
    caso("line e tab", "a\\line b\\tab c", QStringLiteral("a\nb\tc"));
    caso("escapes", "\\\\ \\{ \\}", QStringLiteral("\\ { }"));
    caso("símbolos", "a\\~b\\_c\\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote",
         QStringLiteral("a b‑c—–•‘’“”"));
    caso("unicode com ? de reserva", "\\u231?\\u227?o", QStringLiteral("ção"));
    caso("unicode com byte de reserva", "\\u231\\'e7\\u227\\'e3o", QStringLiteral("ção"));
    // Negative values wrap by 65536: -3913 + 65536 = 61623, that is 0xF0B7.
    caso("unicode negativo", "\\u-3913?", QString(QChar(0xF0B7)));
    caso("uc0 não pula nada", "\\uc0\\u231 o", QStringLiteral("ço"));
    caso("texto oculto fica oculto", "a{\\v escondido}b\\v c\\v0 d", QStringLiteral("abd"));
    caso("plain encerra o oculto", "\\v x\\plain y", QStringLiteral("y"));
    caso("uc2 pula dois", "\\uc2\\u231\\'63\\'3fo", QStringLiteral("ço"));
    caso("uc volta ao fim do grupo", "{\\uc2 x}\\u231 ?o", QStringLiteral("xço"));
    // A brace ends the skip early, so the 'o' inside the group is kept.
    caso("chave interrompe o pulo", "\\u231{o}", QStringLiteral("ço"));
    // -10179 and -8704 become 0xD83D and 0xDE00, a surrogate pair that joins into U+1F600. A half
    // with no partner becomes U+FFFD.
    caso("par de substitutos", "\\u-10179?\\u-8704?", QStringLiteral("😀"));
    caso("substituto alto sozinho", "a\\u-10179?b", QStringLiteral("a\uFFFDb"));
    caso("substituto baixo sozinho", "a\\u-8704?b", QStringLiteral("a\uFFFDb"));
    // A value above 0xFFFF is replaced with U+FFFD.
    caso("unicode fora da faixa", "\\u70000?", QString(QChar(0xFFFD)));
    // -560 is 0xFDD0, Qt's frame marker, which must never enter the document as text.
    caso("marcas de moldura não entram", "\\u-560?", QString(QChar(0xFFFD)));
    // Raw 8-bit bytes are read in the default code page 1252.
    caso("bytes de 8 bits crus", "cora\xe7\xe3o", QStringLiteral("coração"));
    caso("hex inválido", "a\\'zzb", QStringLiteral("azzb"));
    caso("hex no fim", "a\\'", QStringLiteral("a"));
    caso("palavra desconhecida", "a\\qqqzzz12 b\\xyz c", QStringLiteral("abc"));
    caso("destino ignorável", "a{\\*\\qualquer coisa {aninhada}}b", QStringLiteral("ab"));
    caso("info e stylesheet", "{\\info{\\title T}}{\\stylesheet{\\s0 Normal;}}x", QStringLiteral("x"));
    // \bin4 takes the next 4 bytes "}}{}" as data, so those braces do not count; the brace after
    // them closes the \pict group.
    caso("pict com bin", "a{\\pict\\bin4 }}{}}b", QStringLiteral("ab"));
    caso("bin no texto", "a\\bin3 xyzb", QStringLiteral("ab"));
    // A \bin count past the end consumes the rest of the input without failing.
    caso("bin além do fim", "a\\bin999999 xy", QStringLiteral("a"));
    caso("bin negativo", "a\\bin-5 b", QStringLiteral("ab"));
    caso("resultado de campo fica", "{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}",
         QStringLiteral("link"));
    caso("fldinst sem asterisco", "{\\field{\\fldinst PAGE}{\\fldrslt 3}}", QStringLiteral("3"));
    // Text after the outer group's closing brace is dropped.
    caso("texto depois do fim é ignorado", "a}b", QStringLiteral("a"));
    // Groups still open at the end are accepted, and their text is kept.
    caso("chaves por fechar", "a{\\b b{\\i c", QStringLiteral("abc"));
    // \cell becomes a tab and \row a newline.
    caso("células", "a\\cell b\\cell\\row c", QStringLiteral("a\tb\t\nc"));
    caso("hífen opcional", "ex\\-emplo", QStringLiteral("ex\u00ADemplo"));
    caso("nulo no texto é descartado", "a\\u0?b", QStringLiteral("ab"));
    caso("nova linha por unicode é parágrafo", "a\\u10?b", QStringLiteral("a\nb"));
    caso("tab cru", "a\tb", QStringLiteral("a\tb"));
    caso("ansicpg1251", "\\ansicpg1251 \\'cf\\'f0", QStringLiteral("Пр"));
    // An unknown code page falls back to 1252, while ASCII bytes stay as they are.
    caso("código desconhecido cai em 1252", "\\ansicpg99 \\'e9", QStringLiteral("é"));
    caso("código desconhecido, byte ASCII", "\\ansicpg99 \\'41\\'e9\\'42", QStringLiteral("AéB"));
    // With code page 65001, the UTF-8 bytes of separate escapes are joined into one character.
    caso("UTF-8 em \\'hh", "\\ansicpg65001 \\'c3\\'a7\\'c3\\'a3o", QStringLiteral("ção"));
    // \* only marks a destination at the start of its group.
    caso("asterisco no meio do grupo", "a{\\b b\\*\\qualquer c}d", QStringLiteral("abcd"));
    caso("asterisco depois de quebra de linha", "a{\r\n\\*\\qualquer x}b", QStringLiteral("ab"));
    // A font with no \fcharset reads its bytes in the document's \ansicpg.
    caso("fonte sem charset usa o código do documento", "\\ansicpg1253\\f0 \\'e1", QStringLiteral("α"));
    caso("upr lê a alternativa unicode", "a{\\upr{xx}{\\*\\ud{y\\u231?}}}b", QStringLiteral("ayçb"));
    caso("upr com plain na alternativa ansi", "a{\\upr{\\plain xx}{\\*\\ud{yy}}}b", QStringLiteral("ayyb"));
    caso("upr dentro de texto oculto", "a{\\v{\\upr{xx}{\\*\\ud{yy}}}}b", QStringLiteral("ab"));
    caso("ud sem asterisco e destino parecido", "{\\upr{x}{\\ud y}}{\\*\\udx z}", QStringLiteral("y"));
    caso("mac japonês por ansicpg", "\\mac\\ansicpg10001 \\'82\\'a0\\'8a\\'bf", QStringLiteral("あ漢"));
    // \fcharset78 selects Mac Japanese for font 0; font 1 has no charset and follows \mac, so 0x8E
    // reads as é.
    QTest::newRow("mac japonês por fcharset78")
        << QByteArray(
               "{\\rtf1\\mac{\\fonttbl{\\f0\\fcharset78 Osaka;}{\\f1 Geneva;}}\\f0 \\'82\\'a0\\f1 \\'8e}")
        << QStringLiteral("あé");
    // Fonts of the symbol character set: Word's bullets and the rest of their pictures.
    const auto simbolos = [](const char* nome, const char* corpo, const QString& texto) {
        QTest::newRow(nome) << QByteArray(
                                   "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 "
                                   "Arial;}{\\f1\\fnil\\fcharset2 Symbol;}{\\f2\\fnil\\fcharset2 "
                                   "Wingdings;}{\\f3\\fnil\\fcharset2 Marlett;}}") +
                                   corpo + '}'
                            << texto;
    };
    // In a font with \fcharset2 the bytes are mapped through that symbol font's own table, so
    // Symbol's 0xB7 becomes a bullet.
    simbolos("bullet do Word", "{\\listtext\\f1 \\'b7\\tab}\\f0 item", QStringLiteral("\u2022\titem"));
    // Symbol's Latin letters read as Greek, and the same letters after \f0 stay Latin.
    simbolos("letras do Symbol", "\\f1 abg D\\f0  abg", QStringLiteral("αβγ Δ abg"));
    simbolos("sinais do Symbol", "\\f1 \\'b3\\'b9\\'a5\\'ae\\'d6\\'a0", QStringLiteral("≥≠∞→√€"));
    // 0xF0B7 (-3913) in Symbol's private-use area maps to a bullet, and the \'b7 fallback is
    // skipped; 61505 is 0xF041, Symbol's 'A', read as Greek capital alpha.
    simbolos("Symbol em unicode privado", "\\f1\\u-3913\\'b7\\u61505?", QStringLiteral("•Α"));
    simbolos("bullets do Wingdings", "\\f2 \\'a7\\'fc\\'d8l", QStringLiteral("▪✓➢●"));
    // A symbol font with no known table keeps code page 1252 for its bytes.
    simbolos("outra fonte de símbolos fica em 1252", "\\f3 a\\'e9", QStringLiteral("aé"));
    // A Western font in a document of a double-byte code page keeps its own bytes.
    const QByteArray japones = "{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\froman\\fcharset0 Times New "
                               "Roman;}{\\f13\\fnil\\fcharset128 MS Mincho;}{\\f14\\fnil MS Gothic;}}";
    // In a 932 document, a font with \fcharset0 keeps single-byte 1252, so 0x93 and 0x94 become
    // curly quotes while the \fcharset128 font reads double-byte.
    QTest::newRow("aspas em fonte ocidental num documento 932")
        << japones + "\\f0 \\'93x\\'94\\f13 \\'82\\'a0}" << QStringLiteral("“x”あ");
    QTest::newRow("hich usa a fonte dos caracteres altos")
        << japones + "\\loch\\af0\\hich\\af0\\dbch\\af13\\f13 \\'82\\'a0\\hich \\'93y\\'94\\dbch \\'8a\\'bf}"
        << QStringLiteral("あ“y”漢");
    QTest::newRow("fonte sem charset segue o documento 932")
        << japones + "\\f14 \\'82\\'a0}" << QStringLiteral("あ");
    // Control characters never land in the text; vertical tab and form feed become a blank.
    caso("controle 1a de par quebrado", "a\\'1ab", QStringLiteral("ab"));
    caso("controle u11", "a\\u11?b", QStringLiteral("a b"));
    caso("controle u12", "a\\u12?b", QStringLiteral("a b"));
    caso("controle u31", "a\\u31?b", QStringLiteral("ab"));
    caso("controle u127", "a\\u127?b", QStringLiteral("ab"));
    caso("controle 0b", "a\\'0bb", QStringLiteral("a b"));
    caso("controle 0c", "a\\'0cb", QStringLiteral("a b"));
    caso("del cru",
         "a\x7f"
         "b",
         QStringLiteral("ab"));
    caso("marca de objeto", "a\\u-4?b\\uc0\\u65532 c", QStringLiteral("abc"));
    QTest::newRow("sem fonttbl") << QByteArray("{\\rtf1 simples}") << QStringLiteral("simples");
    // A UTF-8 BOM and blanks before the opening brace are skipped.
    QTest::newRow("BOM e brancos antes") << QByteArray("\xEF\xBB\xBF \r\n{\\rtf1 x}") << QStringLiteral("x");
    QTest::newRow("nome de fonte em unicode")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0 \\u1040?rial\\'3b;}}\\f0 x}") << QStringLiteral("x");
}

void TstRTF::leitura()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, texto);
    QTextDocument doc;
    const Resultado<> r = LeRTF(rtf, &doc);
    QVERIFY2(r.ok(), qPrintable(r.erro()));
    QCOMPARE(doc.toPlainText(), texto);
}

void TstRTF::formatosLidos()
{
    const QByteArray rtf =
        "{\\rtf1\\ansi\\deff1{\\fonttbl{\\f0 Arial;}{\\f1 Tahoma;}}"
        "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}"
        "\\fs20 A{\\b B{\\i C}}\\ul D\\ulnone E\\strike F\\strike0 "
        "\\cf1 G\\cf0 H\\highlight2 I\\plain J\\f0\\fs40 K\\super L\\nosupersub "
        "\\cf99 M\\cf2\\f77 N\\par"
        "\\pard\\qc\\li1440\\ri720\\fi-360\\sb120\\sa240 centro\\par\\qr direita\\par\\pard fim}";
    QTextDocument doc;
    QVERIFY(LeRTF(rtf, &doc).ok());
    QCOMPARE(doc.toPlainText(), QStringLiteral("ABCDEFGHIJKLMN\ncentro\ndireita\nfim"));
    // Returns the format of character posicao, since charFormat looks at the character before the
    // cursor.
    const auto f = [&](int posicao) {
        QTextCursor c(&doc);
        c.setPosition(posicao + 1);
        return c.charFormat();
    };
    const QStringList tahoma{QStringLiteral("Tahoma")};
    // \deff1 makes font 1, Tahoma, the default for text with no \f.
    QCOMPARE(f(0).fontFamilies().toStringList(), tahoma); // \deff1
    // \fs counts half-points, so \fs20 is 10 pt and \fs40 is 20 pt.
    QCOMPARE(f(0).fontPointSize(), 10.0);
    QVERIFY(f(0).fontWeight() != QFont::Bold);
    QCOMPARE(f(1).fontWeight(), int(QFont::Bold));
    QVERIFY(f(2).fontItalic() && f(2).fontWeight() == QFont::Bold);
    QVERIFY(f(3).fontUnderline() && f(3).fontWeight() != QFont::Bold);
    QVERIFY(!f(4).fontUnderline());
    QVERIFY(f(5).fontStrikeOut());
    QCOMPARE(f(6).foreground().color(), QColor(255, 0, 0));
    QVERIFY(!f(7).hasProperty(QTextFormat::ForegroundBrush));
    QCOMPARE(f(8).background().color(), QColor(0, 128, 0));
    // \plain drops the highlight and returns to 12 pt in the default font.
    QVERIFY(!f(9).hasProperty(QTextFormat::BackgroundBrush)); // \plain
    QCOMPARE(f(9).fontPointSize(), 12.0);
    QCOMPARE(f(9).fontFamilies().toStringList(), tahoma);
    QCOMPARE(f(10).fontPointSize(), 20.0);
    QCOMPARE(f(10).fontFamilies().toStringList(), QStringList{QStringLiteral("Arial")});
    QCOMPARE(f(11).verticalAlignment(), QTextCharFormat::AlignSuperScript);
    // A colour index past the table's end leaves the colour unset, and an unknown font number
    // falls back to \deff.
    QVERIFY(!f(12).hasProperty(QTextFormat::ForegroundBrush)); // \cf99: no such colour
    QCOMPARE(f(13).foreground().color(), QColor(0, 128, 0));
    QCOMPARE(f(13).fontFamilies().toStringList(), tahoma); // \f77: no such font, the default

    const QTextBlockFormat centro = doc.findBlockByNumber(1).blockFormat();
    QCOMPARE(centro.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // 1440 / 15 = 96 px; in the same way \ri720 is 48, \fi-360 is -24, \sb120 is 8 and \sa240 is
    // 16.
    QCOMPARE(centro.leftMargin(), 96.0);
    QCOMPARE(centro.rightMargin(), 48.0);
    QCOMPARE(centro.textIndent(), -24.0);
    QCOMPARE(centro.topMargin(), 8.0);
    QCOMPARE(centro.bottomMargin(), 16.0);
    const QTextBlockFormat direita = doc.findBlockByNumber(2).blockFormat();
    QCOMPARE(direita.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    // The margin from the earlier paragraph is still in force, because only \pard resets paragraph
    // formats.
    QCOMPARE(direita.leftMargin(), 96.0); // paragraph formats last until \pard
    const QTextBlockFormat fim = doc.lastBlock().blockFormat();
    QCOMPARE(fim.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    QCOMPARE(fim.leftMargin(), 0.0);
}

void TstRTF::maiusculasLidas()
{
    QTextDocument doc;
    // \caps is all uppercase and \scaps is small caps, while \caps0 and \plain both return to
    // mixed case.
    QVERIFY(LeRTF("{\\rtf1 a{\\caps b}{\\scaps c}{\\caps\\caps0 d}{\\caps\\plain e}}", &doc).ok());
    QCOMPARE(doc.toPlainText(), QStringLiteral("abcde"));
    const auto capitalizacao = [&](int posicao) {
        QTextCursor c(&doc);
        c.setPosition(posicao + 1);
        return c.charFormat().fontCapitalization();
    };
    QCOMPARE(capitalizacao(0), QFont::MixedCase);
    QCOMPARE(capitalizacao(1), QFont::AllUppercase);
    QCOMPARE(capitalizacao(2), QFont::SmallCaps);
    QCOMPARE(capitalizacao(3), QFont::MixedCase);
    QCOMPARE(capitalizacao(4), QFont::MixedCase);
}

// Control characters of a document are written, but reading drops them (a blank for the
// vertical tab), keeping tabs and line breaks.
void TstRTF::controlesNaoVoltam()
{
    QTextDocument original;
    QString s = QStringLiteral("a\tb");
    s += QChar(QChar::LineSeparator);
    // The expected text shows 0x01, 0x1F, 0x7F and U+FFFC dropped, and 0x0B turned into a blank.
    for (char16_t c : {u'\x01', u'c', u'\x1F', u'd', u'\x7F', u'e', u'\x0B', u'f', u'\xFFFC', u'g'})
        s += QChar(c);
    QTextCursor(&original).insertText(s);
    QTextDocument lido;
    QVERIFY(LeRTF(EscreveRTF(original), &lido).ok());
    QCOMPARE(lido.toRawText(), QStringLiteral("a\tb\u2028cde fg"));
}

void TstRTF::limites_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("texto");
    // The outer \rtf1 group plus niveis - 1 inner groups make niveis levels.
    const auto aninhado = [](int niveis) {
        QByteArray s = "{\\rtf1 ";
        s += QByteArray(niveis - 1, '{') + "x" + QByteArray(niveis - 1, '}') + '}';
        return s;
    };
    QTest::newRow("256 níveis") << aninhado(256) << true << QStringLiteral("x");
    QTest::newRow("257 níveis") << aninhado(257) << false << QString();
    // The nesting limit also holds inside a destination that is otherwise skipped.
    QTest::newRow("257 níveis dentro de destino ignorado")
        << QByteArray("{\\rtf1 {\\*\\x ") + QByteArray(300, '{') + QByteArray(300, '}') + "}}" << false
        << QString();
    QTest::newRow("não é RTF") << QByteArray("texto comum") << false << QString();
    QTest::newRow("vazio") << QByteArray() << false << QString();
    // A bare "{\rtf" header is accepted as an empty document.
    QTest::newRow("só o começo") << QByteArray("{\\rtf") << true << QString();
    QTest::newRow("barra no fim") << QByteArray("{\\rtf1 a\\") << true << QStringLiteral("a");
    QTest::newRow("parâmetro enorme")
        << QByteArray("{\\rtf1\\fs99999999999999999999 a\\u99999999999999999999 b}") << true
        << QStringLiteral("a\uFFFD");
    QTest::newRow("índices de cor e fonte enormes")
        << QByteArray("{\\rtf1{\\colortbl;\\red1;}\\cf2147483647\\f-5\\highlight-1 a}") << true
        << QStringLiteral("a");
    QTest::newRow("uc enorme") << QByteArray("{\\rtf1\\uc2147483647\\u65 abc{d}}") << true
                               << QStringLiteral("Ad");
    QTest::newRow("parágrafos demais")
        << QByteArray("{\\rtf1 ") + QByteArray("\\par").repeated(LimiteParagrafosRTF + 1) + "}" << false
        << QString();
    // The paragraph limit counts \par even when every group is empty and no text is written.
    QTest::newRow("parágrafos demais, sem texto algum")
        << QByteArray("{\\rtf1 ") + QByteArray("{\\pard\\par}").repeated(LimiteParagrafosRTF + 1) + "}"
        << false << QString();
    QTest::newRow("colortbl sem ponto e vírgula")
        << QByteArray("{\\rtf1{\\colortbl\\red255}\\cf0 a}") << true << QStringLiteral("a");
}

void TstRTF::limites()
{
    QFETCH(QByteArray, rtf);
    QFETCH(bool, ok);
    QFETCH(QString, texto);
    QTextDocument doc;
    const Resultado<> r = LeRTF(rtf, &doc);
    QCOMPARE(r.ok(), ok);
    // erro() is empty exactly when the read succeeded.
    QCOMPARE(r.erro().isEmpty(), ok);
    if (ok) QCOMPARE(doc.toPlainText(), texto);
}

void TstRTF::entradaGrandeDemais()
{
    QByteArray rtf("{\\rtf1 ");
    // Grows the input to one byte past LimiteTamanhoRTF by padding with 'a'; the message reports
    // sizes in MiB.
    rtf.resize(LimiteTamanhoRTF + 1, 'a');
    QTextDocument doc;
    const Resultado<> r = LeRTF(rtf, &doc);
    QVERIFY(!r.ok());
    QCOMPARE(r.erro(), QStringLiteral("O texto RTF é grande demais (65 MiB); o limite é de 64 MiB."));
    const Resultado<QString> r2 = TextoSimplesRTF(rtf);
    QVERIFY(!r2.ok());
    QCOMPARE(r2.erro(), r.erro());

    QCOMPARE(LeRTF("{\\rtf1 " + QByteArray(300, '{'), &doc).erro(),
             QStringLiteral("O texto RTF tem grupos aninhados em mais de 256 níveis."));
    QCOMPARE(LeRTF("abc", &doc).erro(), QStringLiteral("O texto não está no formato RTF."));
    const QByteArray muitos = "{\\rtf1 a" + QByteArray("\\par").repeated(LimiteParagrafosRTF + 5) + "}";
    QCOMPARE(LeRTF(muitos, &doc).erro(),
             QStringLiteral("O texto RTF tem parágrafos demais (mais de 200 mil); ele não pode ser aberto."));
    // Both readers must reject the same input with the same message.
    QCOMPARE(TextoSimplesRTF(muitos).erro(), LeRTF(muitos, &doc).erro());
}

void TstRTF::erroNaoMexeNoDestino()
{
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("antes"));
    // A read that fails must leave the target document exactly as it was.
    QVERIFY(!LeRTF("{\\rtf1 novo " + QByteArray(300, '{'), &doc).ok());
    QCOMPARE(doc.toPlainText(), QStringLiteral("antes"));
    QVERIFY(LeRTF("{\\rtf1 novo}", &doc).ok());
    QCOMPARE(doc.toPlainText(), QStringLiteral("novo"));
    // A successful read replaces the content without leaving an undo step or a modified flag.
    QVERIFY(!doc.isUndoAvailable());
    QVERIFY(!doc.isModified());
}

// What the writer cannot keep as structure (tables, lists) it keeps as text.
void TstRTF::tabelaViraTexto()
{
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("antes"));
    QTextTable* tabela = c.insertTable(2, 2);
    tabela->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("a1"));
    tabela->cellAt(1, 1).firstCursorPosition().insertText(QStringLiteral("b2"));
    c.movePosition(QTextCursor::End);
    c.insertText(QStringLiteral("depois"));
    c.insertList(QTextListFormat::ListDisc);
    c.insertText(QStringLiteral("item"));
    const QByteArray rtf = EscreveRTF(doc);
    // Neither frame marker (0xFDD0 written as -560, 0xFDD1 as -559) may reach the output.
    QVERIFY(!rtf.contains("\\u-560") && !rtf.contains("\\u-559"));
    // Each cell becomes its own paragraph, and the two empty cells give empty lines.
    QCOMPARE(TextoSimplesRTF(rtf), QStringLiteral("antes\na1\n\n\nb2\ndepois\nitem"));
}

void TstRTF::insereNoCursor()
{
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("início  fim"));
    QTextCursor c(&doc);
    // Position 7 falls between the two blanks ("início" is 6 characters plus one blank).
    c.setPosition(7);
    QVERIFY(InsereRTF("{\\rtf1 {\\b meio}\\par segundo}", c).ok());
    QCOMPARE(doc.toPlainText(), QStringLiteral("início meio\nsegundo fim"));
    QTextCursor dentro(&doc);
    // Position 9 reads the 'e' of "meio", whose format must be bold.
    dentro.setPosition(9);
    QCOMPARE(dentro.charFormat().fontWeight(), int(QFont::Bold));
    // The whole insertion must come out in one undo step.
    doc.undo();
    QCOMPARE(doc.toPlainText(), QStringLiteral("início  fim")); // one undo step

    // A selection is replaced.
    c.setPosition(0);
    c.setPosition(6, QTextCursor::KeepAnchor);
    QVERIFY(InsereRTF("{\\rtf1 {\\i come\\'e7o}}", c).ok());
    QCOMPARE(doc.toPlainText(), QStringLiteral("começo  fim"));
    dentro.setPosition(1);
    QVERIFY(dentro.charFormat().fontItalic());
    // Position 8 reads the blank after "começo", which must not take the pasted italic.
    dentro.setPosition(8);
    QVERIFY(!dentro.charFormat().fontItalic());
}

void TstRTF::trecho()
{
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("um "));
    QTextCharFormat f;
    f.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("dois"), f);
    c.insertText(QStringLiteral(" três"), QTextCharFormat());
    // Positions 3 to 8 select "dois ", the bold word and the plain blank after it.
    c.setPosition(3);
    c.setPosition(8, QTextCursor::KeepAnchor);
    const QByteArray rtf = EscreveRTF(QTextDocumentFragment(c));
    QTextDocument lido;
    QVERIFY(LeRTF(rtf, &lido).ok());
    QCOMPARE(lido.toPlainText(), QStringLiteral("dois "));
    QTextCursor dentro(&lido);
    // Position 1 reads the 'd', which must still be bold after the round trip.
    dentro.setPosition(1);
    QCOMPARE(dentro.charFormat().fontWeight(), int(QFont::Bold));
}

void TstRTF::textoSimplesIgualAoDocumento_data()
{
    QTest::addColumn<QByteArray>("rtf");
    // The three word-processor fixtures plus a snippet with repeated \par, \line and \~.
    for (const char* arquivo : {"wordpad.rtf", "word.rtf", "libreoffice.rtf"})
        QTest::newRow(arquivo) << Fixture(QString::fromLatin1(arquivo));
    QTest::newRow("parágrafos e quebras") << QByteArray("{\\rtf1 a\\par\\par b\\line c\\~d\\par\\par}");
}

void TstRTF::textoSimplesIgualAoDocumento()
{
    QFETCH(QByteArray, rtf);
    QTextDocument doc;
    QVERIFY(LeRTF(rtf, &doc).ok());
    // The plain-text reader must match what the full reader puts in the document, including how it
    // treats trailing \par.
    QCOMPARE(TextoSimplesRTF(rtf), doc.toPlainText());
}

QTEST_MAIN(TstRTF)
#include "tst_rtf.moc"
