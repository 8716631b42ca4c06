/*
 * Exercises the message box: how an integer flags word decodes into an icon, a button set, a
 * default button, and the results for Esc and for closing. It also covers button layout and tab
 * order, the tag markup written into a QTextDocument, sizing against the screen, copying to the
 * clipboard, swapping captions, keeping focus off the text, the text area colour taken from a main
 * window's wallpaper, and the modal Mensagem call. Each test builds its own TfrmMessageBox and
 * calls Prepara with text, title and flags, usually shows it, then finds child widgets by object
 * name. Each name_data slot fills the rows that the slot of the same name fetches.
 */
#include "base/cores.h"
#include "kit/caixamensagem.h"
#include "kit/dialogos.h"
#include "kit/frmmessagebox.h"
#include "support/controles.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QtMath>
#include <QScreen>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

namespace {
// Button object names in the same order as the slot array of the decoded flags; slotsDosBotoes
// also indexes this list directly with BotaoMensagem values.
const QStringList NomesBotoes{QStringLiteral("btnOk"), QStringLiteral("btnSim"), QStringLiteral("btnNao"),
                              QStringLiteral("btnCancelar")};
// Index 0 is empty so that each label's index equals the icon value it stands for, which is why
// the icon loop in flags starts at 1.
const QStringList NomesIcones{QString(), QStringLiteral("imgError"), QStringLiteral("imgQuestion"),
                              QStringLiteral("imgExclamation"), QStringLiteral("imgInformation")};

// Collects the names of the buttons visible inside box, in NomesBotoes order. It returns an empty
// list as soon as one button cannot be found, which is why flags checks currentTestFailed right
// after calling it.
QStringList BotoesVisiveis(const TfrmMessageBox& box)
{
    QStringList r;
    for (const QString& n : NomesBotoes) {
        auto* botao = ExigeControle<QPushButton>(box, n);
        if (!botao) return {};
        // isVisibleTo(&box) asks whether the button would show with the box, so the result depends
        // on the form's own hiding of buttons.
        if (botao->isVisibleTo(&box)) r << n;
    }
    return r;
}

// Character format in the middle of the first occurrence of trecho.
QTextCharFormat FormatoDe(QTextDocument& doc, const QString& trecho)
{
    // Case-sensitive search from position 0. A null cursor means the piece is absent, and the
    // default format returned then has no bold, italic, underline or foreground.
    const QTextCursor achado = doc.find(trecho, 0, QTextDocument::FindCaseSensitively);
    if (achado.isNull()) return {};
    QTextCursor c(&doc);
    // charFormat reports the format of the character before the cursor, so a cursor one past the
    // match start reads the first matched character. For "duas palavras" that is the "d", not the
    // space before it.
    c.setPosition(achado.selectionStart() + 1);
    return c.charFormat();
}
} // namespace

// QtTest runs these private slots in declaration order. Each name_data slot supplies the rows for
// the slot of the same name.
class TestMensagem : public QObject
{
    Q_OBJECT
private slots:
    void flags_data();
    void flags();
    void slotsDosBotoes_data();
    void slotsDosBotoes();
    void botoes_data();
    void botoes();
    void formatacao_data();
    void formatacao();
    void tamanho_data();
    void tamanho();
    void copia();
    void trocaLegendas();
    void textoNuncaFicaComFoco();
    void corDoFundoPrincipal();
    void exibeModal();
};

// Each row holds a flags word and what it must produce: the icon, the visible buttons in order,
// the focused button, the result after Esc and the result after a title-bar close. Results use the
// numbers that botoes shows for clicks: 1 Ok, 2 Cancelar, 6 Sim, 7 Não, and 0 when a box with only
// Ok is closed.
void TestMensagem::flags_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("icone");
    QTest::addColumn<QStringList>("botoes");
    QTest::addColumn<QString>("foco");
    QTest::addColumn<int>("esc");
    QTest::addColumn<int>("fechar");

    const QStringList ok{QStringLiteral("btnOk")};
    const QStringList okCancelar{QStringLiteral("btnOk"), QStringLiteral("btnCancelar")};
    const QStringList simNao{QStringLiteral("btnSim"), QStringLiteral("btnNao")};
    const QStringList simNaoCancelar{QStringLiteral("btnSim"), QStringLiteral("btnNao"),
                                     QStringLiteral("btnCancelar")};
    const QString btnOk = QStringLiteral("btnOk"), btnSim = QStringLiteral("btnSim"),
                  btnNao = QStringLiteral("btnNao"), btnCancelar = QStringLiteral("btnCancelar");

    // Flags 0 and 1 both fall back to the error icon with a single Ok.
    QTest::newRow("0 erro ok") << 0 << int(icErro) << ok << btnOk << 1 << 0;
    QTest::newRow("1 abaixo de 16: erro ok") << 1 << int(icErro) << ok << btnOk << 1 << 0;
    QTest::newRow("16 erro") << 16 << int(icErro) << ok << btnOk << 1 << 0;
    QTest::newRow("48 exclamacao") << 48 << int(icExclamacao) << ok << btnOk << 1 << 0;
    QTest::newRow("64 informacao") << 64 << int(icInformacao) << ok << btnOk << 1 << 0;
    QTest::newRow("33 ok cancelar") << 33 << int(icPergunta) << okCancelar << btnOk << 2 << 2;
    // 289 is 33 plus 256 and moves the focus from Ok to Cancelar, while the buttons and results
    // stay those of 33.
    QTest::newRow("289 cancelar marcado") << 289 << int(icPergunta) << okCancelar << btnCancelar << 2 << 2;
    QTest::newRow("36 sim nao") << 36 << int(icPergunta) << simNao << btnSim << 7 << 7;
    QTest::newRow("292 nao marcado") << 292 << int(icPergunta) << simNao << btnNao << 7 << 7;
    // 548 is 36 plus 512, yet the focus stays on Sim because a two-button set has no third button
    // to mark.
    QTest::newRow("548 terceiro sem efeito") << 548 << int(icPergunta) << simNao << btnSim << 7 << 7;
    QTest::newRow("52 exclamacao sim nao") << 52 << int(icExclamacao) << simNao << btnSim << 7 << 7;
    QTest::newRow("35 sim nao cancelar") << 35 << int(icPergunta) << simNaoCancelar << btnSim << 2 << 2;
    QTest::newRow("291 nao marcado") << 291 << int(icPergunta) << simNaoCancelar << btnNao << 2 << 2;
    QTest::newRow("547 cancelar marcado")
        << 547 << int(icPergunta) << simNaoCancelar << btnCancelar << 2 << 2;
    // 50 names no known button set, so the icon is still the exclamation but the buttons fall back
    // to Ok alone.
    QTest::newRow("50 conjunto desconhecido") << 50 << int(icExclamacao) << ok << btnOk << 1 << 0;
    // Without an icon the default-button thresholds (272, 528) are not reached as meant.
    QTest::newRow("3+256 sem icone") << 3 + 256 << int(icNenhum) << ok << btnOk << 1 << 0;
    QTest::newRow("3+512 sem icone") << 3 + 512 << int(icNenhum) << ok << btnOk << 1 << 0;
}

void TestMensagem::flags()
{
    QFETCH(int, flags);
    QFETCH(int, icone);
    QFETCH(QStringList, botoes);
    QFETCH(QString, foco);
    QFETCH(int, esc);
    QFETCH(int, fechar);

    // The decoded values are checked before any widget exists, so a decoding fault fails here
    // without involving the form.
    QCOMPARE(int(DecodificaFlags(flags).icone), icone);
    QCOMPARE(ResultadoEsc(DecodificaFlags(flags)), esc);
    QCOMPARE(ResultadoFechar(DecodificaFlags(flags)), fechar);

    // Shown, Esc pressed where the focus is.
    {
        TfrmMessageBox box;
        box.Prepara(QStringLiteral("Texto"), QStringLiteral("Título"), flags);
        box.show();
        // Only the label whose index equals the expected icon value may be visible to the box.
        for (int i = 1; i < NomesIcones.size(); ++i) {
            BT_CONTROLE(imagem, QLabel, box, NomesIcones[i]);
            QCOMPARE(imagem->isVisibleTo(&box), i == icone);
        }
        const QStringList visiveis = BotoesVisiveis(box);
        // BotoesVisiveis returns an empty list when a button is missing. Stopping here avoids a
        // second, misleading comparison failure.
        if (QTest::currentTestFailed()) return;
        QCOMPARE(visiveis, botoes);
        QVERIFY(box.focusWidget());
        QCOMPARE(box.focusWidget()->objectName(), foco);
        // Esc goes to the focused widget, the path a real key press takes. The box must hide,
        // report esc through both resultado and QDialog::result, and have pressionado true, unlike
        // the title-bar close below.
        QTest::keyClick(box.focusWidget(), Qt::Key_Escape);
        QVERIFY(!box.isVisible());
        QCOMPARE(box.resultado(), esc);
        QCOMPARE(box.result(), esc);
        QVERIFY(box.pressionado());
    }
    // Closed by the title bar.
    {
        TfrmMessageBox box;
        box.Prepara(QStringLiteral("Texto"), QStringLiteral("Título"), flags);
        box.show();
        // close() returns true when the close was accepted. The result is then the fechar column
        // and pressionado stays false.
        QVERIFY(box.close());
        QCOMPARE(box.resultado(), fechar);
        QCOMPARE(box.result(), fechar);
        QVERIFY(!box.pressionado());
    }
}

// posicoes gives the slot taken by Ok, Sim, Não and Cancelar, or -1 when that button is absent.
// Example: 16 puts the lone Ok in slot 3 and 36 puts Sim and Não in slots 2 and 3, so every set
// ends in slot 3.
void TestMensagem::slotsDosBotoes_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<QList<int>>("posicoes"); // Ok, Sim, Não, Cancelar

    QTest::newRow("ok no ultimo") << 16 << QList<int>{3, -1, -1, -1};
    QTest::newRow("ok cancelar") << 17 << QList<int>{2, -1, -1, 3};
    QTest::newRow("sim nao cancelar") << 35 << QList<int>{-1, 1, 2, 3};
    QTest::newRow("sim nao") << 36 << QList<int>{-1, 2, 3, -1};
}

void TestMensagem::slotsDosBotoes()
{
    QFETCH(int, flags);
    QFETCH(QList<int>, posicoes);
    const FlagsMensagem f = DecodificaFlags(flags);
    QCOMPARE((QList<int>{f.slot[0], f.slot[1], f.slot[2], f.slot[3]}), posicoes);

    // On screen the shown buttons sit right-aligned, left to right in tab order.
    TfrmMessageBox box;
    box.Prepara(QStringLiteral("Texto"), QStringLiteral("Título"), flags);
    box.show();
    QWidget* anterior = nullptr;
    // Each shown button must lie right of the previous one and follow it directly in the focus
    // chain. Every row has at least one button, so anterior is set when the loop ends.
    for (BotaoMensagem b : f.botoes()) {
        BT_CONTROLE(w, QPushButton, box, NomesBotoes[b]);
        if (anterior) {
            QVERIFY(anterior->x() < w->x());
            QCOMPARE(anterior->nextInFocusChain(), w);
        }
        anterior = w;
    }
    // The last button must end within 20 pixels of the box's right edge, which means the row is
    // right-aligned.
    QVERIFY(anterior->geometry().right() > box.width() - 20);
}

void TestMensagem::botoes_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("botao");
    QTest::addColumn<int>("resultado");

    QTest::newRow("ok") << 64 << QStringLiteral("btnOk") << 1;
    QTest::newRow("cancelar") << 33 << QStringLiteral("btnCancelar") << 2;
    QTest::newRow("sim") << 35 << QStringLiteral("btnSim") << 6;
    QTest::newRow("nao") << 35 << QStringLiteral("btnNao") << 7;
}

// A real mouse click on each button hides the box and sets resultado to that button's number, with
// pressionado true.
void TestMensagem::botoes()
{
    QFETCH(int, flags);
    QFETCH(QString, botao);
    QFETCH(int, resultado);
    TfrmMessageBox box;
    box.Prepara(QStringLiteral("Texto"), QStringLiteral("Título"), flags);
    box.show();
    BT_CONTROLE(clicado, QPushButton, box, botao);
    QTest::mouseClick(clicado, Qt::LeftButton);
    QVERIFY(!box.isVisible());
    QCOMPARE(box.resultado(), resultado);
    QVERIFY(box.pressionado());
}

// texto is markup, plano is the plain text left once tags are removed, and trecho is the piece
// whose format is checked. A non-negative cor is the colour number passed through CorParaQColor.
// Tags covered are <b>, <i>, <u> and <cor N>, both nested and unclosed.
void TestMensagem::formatacao_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("plano");
    QTest::addColumn<QString>("trecho");
    QTest::addColumn<bool>("negrito");
    QTest::addColumn<bool>("italico");
    QTest::addColumn<bool>("sublinhado");
    QTest::addColumn<int>("cor"); // -1: no colour set; -2: the default colour

    const QString duas = QStringLiteral("Apague <b>duas palavras</b> agora?");
    const QString apague = QStringLiteral("Apague duas palavras agora?");
    QTest::newRow("negrito") << duas << apague << QStringLiteral("duas palavras") << true << false << false
                             << -1;
    QTest::newRow("fora do negrito") << duas << apague << QStringLiteral("agora") << false << false << false
                                     << -1;
    QTest::newRow("cor vermelha") << QStringLiteral("<cor 255>texto</cor>") << QStringLiteral("texto")
                                  << QStringLiteral("texto") << false << false << false << 255;
    // A <cor> tag without a number still colours its span, using the default colour given to
    // FormataTexto.
    QTest::newRow("cor sem numero") << QStringLiteral("a <cor x>b</cor> c") << QStringLiteral("a b c")
                                    << QStringLiteral("b") << false << false << false << -2;
    const QString aninhado = QStringLiteral("<b>um <i>dois <u>três</u></i></b> <cor 65280>quatro</cor>");
    const QString aninhadoPlano = QStringLiteral("um dois três quatro");
    QTest::newRow("aninhado 1") << aninhado << aninhadoPlano << QStringLiteral("um") << true << false << false
                                << -1;
    QTest::newRow("aninhado 2") << aninhado << aninhadoPlano << QStringLiteral("dois") << true << true
                                << false << -1;
    QTest::newRow("aninhado 3") << aninhado << aninhadoPlano << QStringLiteral("três") << true << true << true
                                << -1;
    QTest::newRow("aninhado cor") << aninhado << aninhadoPlano << QStringLiteral("quatro") << false << false
                                  << false << 65280;
    // Same kind: the first opening pairs with the first closing tag.
    const QString mesmo = QStringLiteral("<b>aa<b>bb</b>cc</b>dd");
    // With the first-opening, first-closing pairing, the bold ranges are aa..bb and bb..cc, so cc
    // is bold and dd lies outside both.
    QTest::newRow("mesmo tipo aa") << mesmo << QStringLiteral("aabbccdd") << QStringLiteral("aa") << true
                                   << false << false << -1;
    QTest::newRow("mesmo tipo cc") << mesmo << QStringLiteral("aabbccdd") << QStringLiteral("cc") << true
                                   << false << false << -1;
    QTest::newRow("mesmo tipo dd") << mesmo << QStringLiteral("aabbccdd") << QStringLiteral("dd") << false
                                   << false << false << -1;
    // Tags are case-sensitive, so uppercase <B> stays in the text as literal characters.
    QTest::newRow("maiusculas nao sao tags") << QStringLiteral("<B>x</B>") << QStringLiteral("<B>x</B>")
                                             << QStringLiteral("x") << false << false << false << -1;
    // An unclosed tag applies up to the end of the text.
    QTest::newRow("sem fechamento") << QStringLiteral("a <u>b c") << QStringLiteral("a b c")
                                    << QStringLiteral("c") << false << false << true << -1;
    // A CRLF pair becomes a single newline in the document.
    QTest::newRow("linhas") << QStringLiteral("linha 1\r\n<i>linha 2</i>")
                            << QStringLiteral("linha 1\nlinha 2") << QStringLiteral("linha 2") << false
                            << true << false << -1;
}

void TestMensagem::formatacao()
{
    QFETCH(QString, texto);
    QFETCH(QString, plano);
    QFETCH(QString, trecho);
    QFETCH(bool, negrito);
    QFETCH(bool, italico);
    QFETCH(bool, sublinhado);
    QFETCH(int, cor);

    // padrao is an unusual colour, so a match in the cor -2 row can only come from the default
    // argument.
    const QColor padrao(1, 2, 3);
    QTextDocument doc;
    FormataTexto(doc, texto, padrao);
    QCOMPARE(doc.toPlainText(), plano);
    const QTextCharFormat f = FormatoDe(doc, trecho);
    QCOMPARE(f.fontWeight() == QFont::Bold, negrito);
    QCOMPARE(f.fontItalic(), italico);
    QCOMPARE(f.fontUnderline(), sublinhado);
    // -1 requires that no foreground property was set at all, not merely that the colour is black.
    if (cor == -1)
        QVERIFY(!f.hasProperty(QTextFormat::ForegroundBrush));
    else
        QCOMPARE(f.foreground().color(), cor == -2 ? padrao : CorParaQColor(cor));
}

// The rows cover one short word, a long text (a sentence repeated 30 times) and a single
// unbreakable 400-character word.
void TestMensagem::tamanho_data()
{
    QTest::addColumn<QString>("texto");
    QTest::newRow("uma palavra") << QStringLiteral("Ok");
    QTest::newRow("texto longo")
        << QStringLiteral("Uma frase comprida para a caixa de mensagem. ").repeated(30);
    QTest::newRow("palavra enorme") << QString(400, QLatin1Char('x'));
}

void TestMensagem::tamanho()
{
    QFETCH(QString, texto);
    TfrmMessageBox box;
    box.Prepara(texto, QStringLiteral("Título"), 64);
    box.show();
    const QRect tela = box.screen()->availableGeometry();
    // The box is never smaller than 200 by 130, whatever the text, and never taller than the
    // available screen area.
    QVERIFY(box.width() >= 200);
    QVERIFY(box.height() >= 130);
    QVERIFY(box.height() <= tela.height());
    // The text area shows every line of a text that fits on the screen.
    BT_CONTROLE(mm, QTextEdit, box, QStringLiteral("mm"));
    // The tighter checks run only when the box is at least 40 pixels short of the screen height,
    // where the whole text should fit without scrolling.
    if (box.height() < tela.height() - 40) {
        // The +1 allows for the fractional document height.
        QVERIFY(mm->document()->size().height() <= mm->viewport()->height() + 1);
        // ...and the box is no taller than its text needs: the text, the margins and the
        // button strip (or the design minimum).
        const int necessaria =
            qCeil(mm->document()->size().height()) + 10 + 4 + mm->fontMetrics().height() + 40;
        // Example: a 40-pixel document with a 16-pixel font gives 40+10+4+16+40 = 110, which is
        // below the 130 minimum, so the bound used is 130.
        QVERIFY2(box.height() <= qMax(necessaria, 130),
                 qPrintable(QStringLiteral("%1 > %2").arg(box.height()).arg(necessaria)));
    }
}

// TextoCopia gives the title, the text with tags stripped and the button captions joined by two
// spaces. Each block sits between lines of 27 dashes.
void TestMensagem::copia()
{
    TfrmMessageBox box;
    box.Prepara(QStringLiteral("Salvar as <b>alterações</b>?"), QStringLiteral("Confirme"), 35);
    box.show();
    const QString tracos(27, QLatin1Char('-'));
    const QString esperado = tracos + QStringLiteral("\nConfirme\n") + tracos +
                             QStringLiteral("\nSalvar as alterações?\n") + tracos +
                             QStringLiteral("\n&Sim  &Não  Cancelar\n") + tracos;
    QCOMPARE(box.TextoCopia(), esperado);

    // The clipboard is cleared first so each comparison proves a copy happened now. Ctrl+C on the
    // focused widget copies without closing the box.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(box.focusWidget(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), esperado);
    QVERIFY(box.isVisible());

    QGuiApplication::clipboard()->clear();
    BT_CONTROLE(copiar, QPushButton, box, QStringLiteral("btnCopiar"));
    // btnCopiar copies the same text, keeps the box open and leaves no override cursor set.
    QTest::mouseClick(copiar, Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), esperado);
    QVERIFY(box.isVisible());
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

// Prepara's fourth argument decides whether the Sim and Não captions are replaced by the two given
// strings; the copied text uses the replaced captions. No show() is needed, since the captions are
// set by Prepara.
void TestMensagem::trocaLegendas()
{
    TfrmMessageBox box;
    box.Prepara(QStringLiteral("Texto"), QStringLiteral("Sair"), 35, true, QStringLiteral("&Salvar"),
                QStringLiteral("&Não Salvar"));
    BT_CONTROLE(sim, QPushButton, box, QStringLiteral("btnSim"));
    BT_CONTROLE(nao, QPushButton, box, QStringLiteral("btnNao"));
    QCOMPARE(sim->text(), QStringLiteral("&Salvar"));
    QCOMPARE(nao->text(), QStringLiteral("&Não Salvar"));
    QVERIFY(box.TextoCopia().contains(QStringLiteral("\n&Salvar  &Não Salvar  Cancelar\n")));

    // With false, the given captions are ignored and btnSim keeps &Sim.
    TfrmMessageBox semTroca;
    semTroca.Prepara(QStringLiteral("Texto"), QStringLiteral("Sair"), 35, false, QStringLiteral("&Salvar"),
                     QStringLiteral("&Não Salvar"));
    BT_CONTROLE(simSemTroca, QPushButton, semTroca, QStringLiteral("btnSim"));
    QCOMPARE(simSemTroca->text(), QStringLiteral("&Sim"));
}

// Flags 292 give Sim/Não with focus on Não, as in flags_data. Clicking the read-only text, calling
// setFocus on it, or pressing Tab five times must each leave the focus off the text area.
void TestMensagem::textoNuncaFicaComFoco()
{
    TfrmMessageBox box;
    box.Prepara(QStringLiteral("Texto"), QStringLiteral("Título"), 292);
    box.show();
    QVERIFY(QTest::qWaitForWindowActive(&box));
    BT_CONTROLE(mm, QTextEdit, box, QStringLiteral("mm"));
    BT_CONTROLE(nao, QPushButton, box, QStringLiteral("btnNao"));
    QVERIFY(mm->isReadOnly());
    QTest::mouseClick(mm->viewport(), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), nao);
    mm->setFocus();
    QCOMPARE(QApplication::focusWidget(), nao);
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != mm);
    }
}

// The main window is never shown. Only its object name and a QLabel child named Fundo with a
// pixmap are set up before Prepara reads the colour.
void TestMensagem::corDoFundoPrincipal()
{
    // The text area takes the top-left colour of the main window's wallpaper.
    QMainWindow principal;
    principal.setObjectName(QStringLiteral("frmPrincipal"));
    auto* fundo = new QLabel(&principal);
    fundo->setObjectName(QStringLiteral("Fundo"));
    QPixmap p(4, 4);
    // The pixmap is filled with a single colour, so the pixel read always gives that colour.
    p.fill(QColor(200, 190, 150));
    fundo->setPixmap(p);
    TfrmMessageBox box;
    box.Prepara(QStringLiteral("Texto"), QStringLiteral("Título"), 64);
    BT_CONTROLE(mm, QTextEdit, box, QStringLiteral("mm"));
    QCOMPARE(mm->viewport()->palette().color(QPalette::Base), QColor(200, 190, 150));
}

void TestMensagem::exibeModal()
{
    // Desativa is called so that Mensagem opens a real modal box, which the timer below answers.
    RoteiroDialogos::Desativa();
    // The modal box is answered from a timer: Sim on a Sim/Não question.
    QTimer t;
    t.setInterval(20);
    connect(&t, &QTimer::timeout, this, [] {
        // Ticks that fire before the box appears find no modal widget and return. The timer keeps
        // firing every 20 ms until one tick finds the box.
        auto* box = qobject_cast<TfrmMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        // Without the button the box is still closed: the test must not hang.
        if (auto* sim = ExigeControle<QPushButton>(box, QStringLiteral("btnSim")))
            sim->click();
        else
            box->close();
    });
    t.start();
    // 6 is the result of btnSim, the same as the sim row of botoes.
    QCOMPARE(Mensagem(QStringLiteral("Continuar?"), QStringLiteral("Confirme"), 36), 6);
    t.stop();
}

// QTEST_MAIN creates the application object and runs every private slot of TestMensagem.
QTEST_MAIN(TestMensagem)
#include "tst_mensagem.moc"
