/*
 * Qt Test suite for the font text format and the dialog that edits it. It checks writing a
 * DadosFonte as CRLF-joined key=value lines, reading those lines back, and round-tripping them. It
 * also checks changing one key in place and applying the lines to a grid style, a label and a text
 * character format. The dialog TfrmFonte is driven through child controls looked up by object
 * name. Tests that use RoteiroDialogos switch it on, clear it, queue answers, then switch it off
 * at the end so queued answers don't leak into later tests.
 */
#include "base/cores.h"
#include "base/estado.h"
#include "biblia/fontes.h"
#include "biblia/ui/frmfonte.h"
#include "biblia/ui/rotulofonte.h"
#include "kit/dialogos.h"
#include "kit/seletorcor.h"
#include "support/controles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGraphicsDropShadowEffect>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTextCharFormat>

namespace {
// Lets tests write font texts as UTF-8 literals while still splitting them with the same
// LinhasDaFonte the code under test uses.
QStringList Linhas(const char* texto)
{
    return LinhasDaFonte(QString::fromUtf8(texto));
}
} // namespace

// QtTest runs each private slot as a test; a slot ending in _data declares the columns and rows
// that QFETCH reads in the slot of the same name without the suffix.
class TestFontes : public QObject
{
    Q_OBJECT
private slots:
    void escreve_data();
    void escreve();
    void le_data();
    void le();
    void idaEVolta_data();
    void idaEVolta();
    void defineValor();
    void aplicaFonte();
    void frmFonteOk();
    void frmFonteCancelar();
    void frmFonteTamanhoDigitado();
    void frmFonteSombra_data();
    void frmFonteSombra();
    void frmFonteCorPersonalizada();
    void frmFonteFonteAusente();
    void escolheFonteRoteiro();
};

// The expected texts show the defaults of a fresh DadosFonte (Tahoma, size 10, colour 0). Style
// flags are written in the fixed order bold, italic, underline, strikeout. The two shadow lines
// are appended only when comSombra is true.
void TestFontes::escreve_data()
{
    QTest::addColumn<int>("estilo");
    QTest::addColumn<bool>("comSombra");
    QTest::addColumn<QString>("texto");
    QTest::newRow("sem estilo") << 0 << false
                                << QStringLiteral("font=Tahoma\r\nsize=10\r\ncolor=0\r\nstyle=[]");
    QTest::newRow("negrito e sublinhado")
        << int(fsBold | fsUnderline) << false
        << QStringLiteral("font=Tahoma\r\nsize=10\r\ncolor=0\r\nstyle=[fsBold,fsUnderline]");
    QTest::newRow("todos com sombra")
        << int(fsBold | fsItalic | fsUnderline | fsStrikeOut) << true
        << QStringLiteral(
               "font=Tahoma\r\nsize=10\r\ncolor=0\r\nstyle=[fsBold,fsItalic,fsUnderline,fsStrikeOut]\r\n"
               "shadowDepth=0\r\nshadowColor=0");
}

// Only the style is set, so every other line of the expected text must come from the defaults.
void TestFontes::escreve()
{
    QFETCH(int, estilo);
    QFETCH(bool, comSombra);
    QFETCH(QString, texto);
    DadosFonte e;
    e.estilo = EstilosFonte(estilo);
    QCOMPARE(TextoDaFonte(DadosParaLinhas(e, comSombra)), texto);
}

// Each row gives an input text, whether the read counts as complete, and the field values expected
// afterwards.
void TestFontes::le_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("completa");
    QTest::addColumn<QString>("fonte");
    QTest::addColumn<int>("tamanho");
    QTest::addColumn<int>("cor");
    QTest::addColumn<int>("estilo");
    QTest::addColumn<int>("profundidade");
    QTest::addColumn<int>("corSombra");

    // Unknown style names are dropped, not treated as errors.
    QTest::newRow("estilo desconhecido ignorado")
        << QStringLiteral("font=Arial\r\nsize=12\r\ncolor=255\r\nstyle=[fsItalic,fsNada]") << true
        << QStringLiteral("Arial") << 12 << 255 << int(fsItalic) << 0 << 0;
    // Keys match without regard to case.
    QTest::newRow("chaves sem caixa") << QStringLiteral("FONT=Arial\r\nSize=14\r\nCOLOR=1\r\nStyle=[fsBold]")
                                      << true << QStringLiteral("Arial") << 14 << 1 << int(fsBold) << 0 << 0;
    QTest::newRow("com sombra")
        << QStringLiteral(
               "font=Tahoma\r\nsize=48\r\ncolor=16777215\r\nstyle=[]\r\nshadowDepth=3\r\nshadowColor=255")
        << true << QStringLiteral("Tahoma") << 48 << 16777215 << 0 << 3 << 255;
    // Shadow values that aren't numbers become 0 without making the read incomplete.
    QTest::newRow("sombra invalida vale 0")
        << QStringLiteral("font=Tahoma\r\nsize=48\r\ncolor=0\r\nstyle=[]\r\nshadowDepth=abc\r\nshadowColor=")
        << true << QStringLiteral("Tahoma") << 48 << 0 << 0 << 0 << 0;
    QTest::newRow("so LF") << QStringLiteral("font=Verdana\nsize=9\ncolor=8\nstyle=[fsStrikeOut]\n") << true
                           << QStringLiteral("Verdana") << 9 << 8 << int(fsStrikeOut) << 0 << 0;
    // A value may itself contain '=', so the split happens at the first one only: "font=A=B" gives
    // family "A=B".
    QTest::newRow("valor com igual") << QStringLiteral("font=A=B\r\nsize=9\r\ncolor=0\r\nstyle=[]") << true
                                     << QStringLiteral("A=B") << 9 << 0 << 0 << 0 << 0;
    // A missing size or a colour that isn't a number makes the read incomplete, yet the fields
    // that could be read are still filled and the rest keep their defaults.
    QTest::newRow("sem tamanho") << QStringLiteral("font=Arial\r\ncolor=255\r\nstyle=[]") << false
                                 << QStringLiteral("Arial") << 10 << 255 << 0 << 0 << 0;
    QTest::newRow("cor que nao e numero") << QStringLiteral("font=Arial\r\nsize=11\r\ncolor=azul\r\nstyle=[]")
                                          << false << QStringLiteral("Arial") << 11 << 0 << 0 << 0 << 0;
    // Empty text leaves every default in place and reports an incomplete read.
    QTest::newRow("vazia") << QString() << false << QStringLiteral("Tahoma") << 10 << 0 << 0 << 0 << 0;
}

// erro must be empty exactly when the read succeeds, so a failed read always has to produce a
// message. Fields are checked even after a failure, so partial values must stay in e.
void TestFontes::le()
{
    QFETCH(QString, texto);
    QFETCH(bool, completa);
    QFETCH(QString, fonte);
    QFETCH(int, tamanho);
    QFETCH(int, cor);
    QFETCH(int, estilo);
    QFETCH(int, profundidade);
    QFETCH(int, corSombra);
    DadosFonte e;
    QString erro;
    QCOMPARE(LeDadosFonte(LinhasDaFonte(texto), e, &erro), completa);
    QCOMPARE(erro.isEmpty(), completa);
    QCOMPARE(e.fonte, fonte);
    QCOMPARE(e.tamanho, tamanho);
    QCOMPARE(e.cor, cor);
    QCOMPARE(int(e.estilo), estilo);
    QCOMPARE(e.profundidadeSombra, profundidade);
    QCOMPARE(e.corSombra, corSombra);
}

// Rows cover the defaults, combined styles with a packed colour, and a large size with shadow
// lines.
void TestFontes::idaEVolta_data()
{
    QTest::addColumn<QString>("fonte");
    QTest::addColumn<int>("tamanho");
    QTest::addColumn<int>("cor");
    QTest::addColumn<int>("estilo");
    QTest::addColumn<int>("profundidade");
    QTest::addColumn<int>("corSombra");
    QTest::addColumn<bool>("comSombra");
    QTest::newRow("biblia") << QStringLiteral("Tahoma") << 10 << 0 << 0 << 0 << 0 << false;
    QTest::newRow("estilos") << QStringLiteral("DejaVu Sans") << 14 << 16711680 << int(fsItalic | fsStrikeOut)
                             << 0 << 0 << false;
    QTest::newRow("tela cheia") << QStringLiteral("Liberation Serif") << 72 << 16777215 << int(fsBold) << 5
                                << 128 << true;
}

// Writes, reads, then writes again. The second text must equal the first byte for byte, so reading
// followed by writing loses nothing for these values.
void TestFontes::idaEVolta()
{
    QFETCH(QString, fonte);
    QFETCH(int, tamanho);
    QFETCH(int, cor);
    QFETCH(int, estilo);
    QFETCH(int, profundidade);
    QFETCH(int, corSombra);
    QFETCH(bool, comSombra);
    DadosFonte e;
    e.fonte = fonte;
    e.tamanho = tamanho;
    e.cor = cor;
    e.estilo = EstilosFonte(estilo);
    e.profundidadeSombra = profundidade;
    e.corSombra = corSombra;
    const QString texto = TextoDaFonte(DadosParaLinhas(e, comSombra));
    DadosFonte lida;
    QVERIFY(LeDadosFonte(LinhasDaFonte(texto), lida));
    QCOMPARE(lida.fonte, fonte);
    QCOMPARE(lida.tamanho, tamanho);
    QCOMPARE(lida.cor, cor);
    QCOMPARE(int(lida.estilo), estilo);
    QCOMPARE(lida.profundidadeSombra, profundidade);
    QCOMPARE(lida.corSombra, corSombra);
    QCOMPARE(TextoDaFonte(DadosParaLinhas(lida, comSombra)), texto);
}

// The existing "Style" key matches case-insensitively and is replaced where it stands, with the
// key rewritten in the case given. The absent "size" key is appended last, and unrelated lines
// keep their order.
void TestFontes::defineValor()
{
    QStringList l = Linhas("Style=[]\r\nfont=Arial\r\noutra=1");
    DefineValorDaFonte(l, QStringLiteral("style"), QStringLiteral("[fsBold]"));
    DefineValorDaFonte(l, QStringLiteral("size"), QStringLiteral("12"));
    QCOMPARE(l, (QStringList{QStringLiteral("style=[fsBold]"), QStringLiteral("font=Arial"),
                             QStringLiteral("outra=1"), QStringLiteral("size=12")}));
    // FonteShowPadrao(n) yields Tahoma at size n in white (16777215), with both shadow lines set
    // to 0.
    QCOMPARE(
        FonteShowPadrao(24),
        Linhas("font=Tahoma\r\nsize=24\r\ncolor=16777215\r\nstyle=[]\r\nshadowDepth=0\r\nshadowColor=0"));
}

// Covers three AplicaFonte overloads. For the grid style, colour 255 becomes red text, which shows
// red sits in the low byte, and the second argument becomes the background through CorParaQColor.
void TestFontes::aplicaFonte()
{
    EstiloGrade g;
    QVERIFY(
        ::AplicaFonte(g, 16764057, Linhas("font=Serif\r\nsize=13\r\ncolor=255\r\nstyle=[fsBold,fsItalic]")));
    QCOMPARE(g.fonte.family(), QStringLiteral("Serif"));
    QCOMPARE(g.fonte.pointSize(), 13);
    QVERIFY(g.fonte.bold() && g.fonte.italic() && !g.fonte.underline());
    QCOMPARE(g.corTexto, QColor(255, 0, 0));
    QCOMPARE(g.corFundo, CorParaQColor(16764057));
    // An incomplete font text is reported and drawn with the defaults.
    QVERIFY(!::AplicaFonte(g, 0, Linhas("font=Serif\r\nstyle=[]")));
    QCOMPARE(g.fonte.pointSize(), 10);

    // For a label, shadowDepth d becomes a drop-shadow offset of (d, d), shadowColor becomes the
    // shadow colour, and the text colour goes to the WindowText palette role.
    QLabel rotulo;
    QVERIFY(
        ::AplicaFonte(&rotulo, Linhas("font=Serif\r\nsize=30\r\ncolor=65280\r\nstyle=[]\r\nshadowDepth=3\r\n"
                                      "shadowColor=255")));
    auto* sombra = qobject_cast<QGraphicsDropShadowEffect*>(rotulo.graphicsEffect());
    QVERIFY(sombra);
    QCOMPARE(sombra->offset(), QPointF(3, 3));
    QCOMPARE(sombra->color(), QColor(255, 0, 0));
    QCOMPARE(rotulo.palette().color(QPalette::WindowText), QColor(0, 255, 0));
    // No shadowDepth line: no shadow.
    QVERIFY(::AplicaFonte(&rotulo, Linhas("font=Serif\r\nsize=30\r\ncolor=0\r\nstyle=[]")));
    QCOMPARE(rotulo.graphicsEffect(), nullptr);
    QCOMPARE(rotulo.font().pointSize(), 30);

    // For a character format, size, underline and foreground colour are set; the return value is
    // ignored here.
    QTextCharFormat f;
    ::AplicaFonte(f, Linhas("font=Serif\r\nsize=15\r\ncolor=255\r\nstyle=[fsUnderline]"));
    QCOMPARE(f.fontPointSize(), 15.0);
    QVERIFY(f.fontUnderline());
    QCOMPARE(f.foreground().color(), QColor(255, 0, 0));
}

// The first installed family is used so that it is sure to appear in the font list. The unknown
// key "extra=x" must pass through Preenche and reappear after the known keys in FonteEscolhida.
// Without the shadow flag the shadow group stays hidden.
void TestFontes::frmFonteOk()
{
    const QString familia = QFontDatabase::families().value(0);
    QVERIFY(!familia.isEmpty());
    TfrmFonte f;
    f.Preenche(LinhasDaFonte(QStringLiteral("font=") + familia +
                             QStringLiteral("\r\nsize=10\r\ncolor=255\r\nstyle=[fsBold]\r\nextra=x")),
               16777215);
    f.open();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    BT_CONTROLE(cbFonte, QComboBox, f, QStringLiteral("cbFonte"));
    BT_CONTROLE(lstFonte, QListWidget, f, QStringLiteral("lstFonte"));
    BT_CONTROLE(cbSize, QComboBox, f, QStringLiteral("cbSize"));
    BT_CONTROLE(lstSize, QListWidget, f, QStringLiteral("lstSize"));
    BT_CONTROLE(ckNegrito, QCheckBox, f, QStringLiteral("ckNegrito"));
    BT_CONTROLE(ckSublinhado, QCheckBox, f, QStringLiteral("ckSublinhado"));
    BT_CONTROLE(gbSombra, QGroupBox, f, QStringLiteral("gbSombra"));
    BT_CONTROLE(btnOK, QPushButton, f, QStringLiteral("btnOK"));
    QCOMPARE(f.windowTitle(), QStringLiteral("Fonte"));
    QCOMPARE(cbFonte->currentText(), familia);
    QCOMPARE(lstFonte->currentItem()->text(), familia);
    QCOMPARE(cbSize->currentText(), QStringLiteral("10"));
    QCOMPARE(lstSize->currentItem()->text(), QStringLiteral("10"));
    QVERIFY(ckNegrito->isChecked());
    QVERIFY(!gbSombra->isVisible());
    QCOMPARE(f.amostra()->corTexto(), QColor(255, 0, 0));
    QCOMPARE(f.amostra()->fundo(), QColor(255, 255, 255));
    QVERIFY(f.amostra()->fonte().bold());

    // Size 72 picked in the list reaches the box and the sample.
    auto* item72 = lstSize->findItems(QStringLiteral("72"), Qt::MatchExactly).first();
    // Clicks the item's centre in the viewport so the list's own click handling runs, rather than
    // setting the current item directly.
    QTest::mouseClick(lstSize->viewport(), Qt::LeftButton, {}, lstSize->visualItemRect(item72).center());
    QCOMPARE(cbSize->currentText(), QStringLiteral("72"));
    QCOMPARE(f.amostra()->fonte().pointSize(), 72);

    // Another font picked in the box moves the list.
    cbFonte->setCurrentIndex(cbFonte->count() - 1);
    QCOMPARE(lstFonte->currentRow(), cbFonte->count() - 1);
    QCOMPARE(f.amostra()->fonte().families().value(0), cbFonte->currentText());

    // Both clicks toggle: bold, on from the data, goes off, and underline comes on.
    ckNegrito->click();
    ckSublinhado->click();
    QVERIFY(f.amostra()->fonte().underline() && !f.amostra()->fonte().bold());
    QCOMPARE(btnOK->text(), QStringLiteral("&OK"));
    QTest::mouseClick(btnOK, Qt::LeftButton);
    QCOMPARE(f.result(), int(QDialog::Accepted));
    QCOMPARE(f.FonteEscolhida(),
             (QStringList{QStringLiteral("font=") + cbFonte->currentText(), QStringLiteral("size=72"),
                          QStringLiteral("color=255"), QStringLiteral("style=[fsUnderline]"),
                          QStringLiteral("extra=x")}));
}

// Checks the closing button's text and tooltip after a change. Clicking it rejects the dialog and
// hides it.
void TestFontes::frmFonteCancelar()
{
    TfrmFonte f;
    f.Preenche(FontePadrao(), 16777215);
    f.open();
    BT_CONTROLE(ckItalico, QCheckBox, f, QStringLiteral("ckItalico"));
    ckItalico->click();
    QCOMPARE(f.btnFechar()->text(), QStringLiteral("&Cancelar"));
    QCOMPARE(f.btnFechar()->toolTip(), QStringLiteral("Clique para cancelar as alterações"));
    QTest::mouseClick(f.btnFechar(), Qt::LeftButton);
    QCOMPARE(f.result(), int(QDialog::Rejected));
    QVERIFY(!f.isVisible());
}

// 13 is not in the size list, so the list ends with no current row and no selection. The sample
// still takes the typed size.
void TestFontes::frmFonteTamanhoDigitado()
{
    TfrmFonte f;
    f.Preenche(FontePadrao(), 16777215);
    f.open();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    BT_CONTROLE(cbSize, QComboBox, f, QStringLiteral("cbSize"));
    BT_CONTROLE(lista, QListWidget, f, QStringLiteral("lstSize"));
    QLineEdit* caixa = cbSize->lineEdit();
    QVERIFY(caixa);
    caixa->selectAll();
    QTest::keyClicks(caixa, QStringLiteral("13"));
    QCOMPARE(caixa->text(), QStringLiteral("13"));
    QCOMPARE(lista->currentRow(), -1);
    QVERIFY(lista->selectedItems().isEmpty());
    QCOMPARE(f.amostra()->fonte().pointSize(), 13);

    // Letters never reach the box; at most two characters.
    caixa->selectAll();
    // Letters are refused and the box takes at most two characters: "2" is kept, "a" dropped, "4"
    // kept, "5" refused, giving "24". Because 24 is in the list, it becomes current again.
    QTest::keyClicks(caixa, QStringLiteral("2a45"));
    QCOMPARE(caixa->text(), QStringLiteral("24"));
    QCOMPARE(lista->currentItem()->text(), QStringLiteral("24"));
    QCOMPARE(f.amostra()->fonte().pointSize(), 24);
    QVERIFY(f.FonteEscolhida().contains(QStringLiteral("size=24")));

    // Esc in the box still cancels the dialog.
    QTest::keyClick(caixa, Qt::Key_Escape);
    QCOMPARE(f.result(), int(QDialog::Rejected));
}

// The second row has no shadow lines; the dialog must still write both of them with value 0.
void TestFontes::frmFonteSombra_data()
{
    QTest::addColumn<QString>("dados");
    QTest::addColumn<int>("profundidade");
    QTest::addColumn<int>("corSombra");
    QTest::newRow("com sombra")
        << QStringLiteral(
               "font=Tahoma\r\nsize=48\r\ncolor=16777215\r\nstyle=[]\r\nshadowDepth=4\r\nshadowColor=255")
        << 4 << 255;
    QTest::newRow("sem linhas de sombra")
        << QStringLiteral("font=Tahoma\r\nsize=24\r\ncolor=16777215\r\nstyle=[]") << 0 << 0;
}

// The true argument shows the shadow group. A path to a missing image leaves the sample with no
// image. The shadow colour is compared only when the depth is nonzero. Moving the slider updates
// both the sample and FonteEscolhida at once.
void TestFontes::frmFonteSombra()
{
    QFETCH(QString, dados);
    QFETCH(int, profundidade);
    QFETCH(int, corSombra);
    TfrmFonte f;
    f.Preenche(LinhasDaFonte(dados), 0, true, QStringLiteral("/nao/existe.jpg"));
    f.open();
    BT_CONTROLE(gbSombra, QGroupBox, f, QStringLiteral("gbSombra"));
    BT_CONTROLE(tkbSombra, QSlider, f, QStringLiteral("tkbSombra"));
    QVERIFY(gbSombra->isVisible());
    QCOMPARE(tkbSombra->value(), profundidade);
    QCOMPARE(f.amostra()->profundidadeSombra(), profundidade);
    QVERIFY(!f.amostra()->temImagem());
    if (profundidade) QCOMPARE(f.amostra()->corSombra(), CorParaQColor(corSombra));
    QVERIFY(f.FonteEscolhida().contains(QStringLiteral("shadowDepth=%1").arg(profundidade)));
    QVERIFY(f.FonteEscolhida().contains(QStringLiteral("shadowColor=%1").arg(corSombra)));

    tkbSombra->setValue(7);
    QCOMPARE(f.amostra()->profundidadeSombra(), 7);
    QVERIFY(f.FonteEscolhida().contains(QStringLiteral("shadowDepth=7")));
}

// Item 0 is "Personalizar". activated is emitted by hand because setCurrentIndex does not emit it.
// The queued colour (1,2,3) packs as 1 | 2<<8 | 3<<16, red in the low byte.
void TestFontes::frmFonteCorPersonalizada()
{
    TfrmFonte f;
    f.Preenche(FontePadrao(), 16777215);
    BT_CONTROLE(cor, TSeletorCor, f, QStringLiteral("cbCor"));
    RoteiroDialogos::Ativa();
    RoteiroDialogos::Limpa();
    QCOMPARE(cor->cor(), 0);
    QCOMPARE(cor->itemText(0), QStringLiteral("Personalizar"));

    RoteiroDialogos::RespondeCor(QColor(1, 2, 3));
    cor->setCurrentIndex(0);
    emit cor->activated(0);
    QCOMPARE(cor->cor(), 1 | 2 << 8 | 3 << 16);
    QCOMPARE(f.amostra()->corTexto(), QColor(1, 2, 3));

    // Cancelled: the earlier colour stays.
    cor->setCurrentIndex(0);
    emit cor->activated(0);
    QCOMPARE(cor->cor(), 1 | 2 << 8 | 3 << 16);
    QCOMPARE(RoteiroDialogos::Perguntas().size(), 2);
    RoteiroDialogos::Desativa();
}

// A family that is not installed is kept as typed in the box and in the output, not replaced.
void TestFontes::frmFonteFonteAusente()
{
    TfrmFonte f;
    f.Preenche(Linhas("font=Fonte Que Nao Existe\r\nsize=10\r\ncolor=0\r\nstyle=[]"), 16777215);
    BT_CONTROLE(cbFonte, QComboBox, f, QStringLiteral("cbFonte"));
    QCOMPARE(cbFonte->currentText(), QStringLiteral("Fonte Que Nao Existe"));
    QCOMPARE(f.FonteEscolhida().value(0), QStringLiteral("font=Fonte Que Nao Existe"));
}

// The first call returns the queued lines. The second, with nothing queued, returns nullopt. Each
// call records the question "Fonte".
void TestFontes::escolheFonteRoteiro()
{
    RoteiroDialogos::Ativa();
    RoteiroDialogos::Limpa();
    const QStringList escolhida = Linhas("font=Arial\r\nsize=12\r\ncolor=0\r\nstyle=[]");
    RoteiroDialogos::RespondeFonte(escolhida);
    QCOMPARE(EscolheFonte(nullptr, FontePadrao(), 16777215), std::optional<QStringList>(escolhida));
    QCOMPARE(EscolheFonte(nullptr, FontePadrao(), 16777215), std::nullopt);
    QCOMPARE(RoteiroDialogos::Perguntas(), (QStringList{QStringLiteral("Fonte"), QStringLiteral("Fonte")}));
    RoteiroDialogos::Desativa();
}

// QTEST_MAIN supplies main and runs every test slot. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestFontes)
#include "tst_fontes.moc"
