/*
 * Tests how windows remember and regain their place per user in the formSize table, and how the
 * base window classes behave. initTestCase builds a test database in a temporary data folder, and
 * init clears formSize before each case so rows from one case never reach another. LeFormSize
 * reads back what SalvaTamanhoJanela wrote, and RestauraTamanhoJanela puts it back onto a fresh
 * widget that has the same object name. PrincipalTeste stands in for the main window, so centring,
 * MDI placement and wallpaper can be checked without the real application. The last cases cover
 * the override pointer, closing by Esc or button, and Qt's own dialogs in Portuguese.
 */
#include "base/estado.h"
#include "banco/sql.h"
#include "kit/frmbasegeral.h"
#include "kit/frmbasemodal.h"
#include "kit/frmbasesemtitulo.h"
#include "kit/janelas.h"
#include "kit/traducoes.h"
#include "support/ambiente.h"
#include "support/controles.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {
// One formSize row as the tests see it, plus how many rows match the form and user, so that
// duplicate saves show up as a count above 1.
struct LinhaFormSize
{
    int linhas = 0;
    bool maximiza = false;
    QRect r;
};

// The count and the values come from two separate queries. If no row matches, maximiza stays false
// and r stays a null QRect. Both queries bind the form and user through "?" placeholders, so a
// name with quotes is passed as data.
LinhaFormSize LeFormSize(const QString& form, int usuario)
{
    LinhaFormSize l;
    l.linhas =
        int(PegaInteiroSQL(QStringLiteral("select count(*) from formSize where form = ? and usuario = ?"),
                           {form, usuario})
                .valorOu({}));
    QSqlQuery q = CriaQuery(QStringLiteral("select maximiza, fTop, fLeft, fWidth, fHeight from formSize "
                                           "where form = ? and usuario = ?"),
                            {form, usuario});
    if (q.exec() && q.next()) {
        l.maximiza = ValorBooleano(q.value(0));
        // The select lists fTop before fLeft, so value(2) is the x and value(1) the y. A row with
        // fTop 80 and fLeft 90 gives QRect(90, 80, …).
        l.r = QRect(q.value(2).toInt(), q.value(1).toInt(), q.value(3).toInt(), q.value(4).toInt());
    }
    return l;
}

// Windows closed by Esc or by their button are freed through deleteLater. Sending the posted
// DeferredDelete events frees them now, so a QPointer to them reads null at once.
void ApagaDiferidos()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Its object name is the form key of the rows that baseGeral and baseGeralNaAreaMdi insert, and
// edtTeste is the control those cases send Esc to.
class TfrmTesteGeral : public TfrmBaseGeral
{
public:
    TfrmTesteGeral()
    {
        setObjectName(QStringLiteral("frmTesteGeral"));
        setWindowTitle(QStringLiteral("Janela de Teste"));
        auto* l = new QVBoxLayout(pnlBackgroundBaseGeral());
        auto* e = new QLineEdit(pnlBackgroundBaseGeral());
        e->setObjectName(QStringLiteral("edtTeste"));
        l->addWidget(e);
        // This is only the size before restoring; baseGeral expects the saved 500x350 to replace
        // it when the window is shown.
        resize(420, 300);
    }
};

// A stand-in main window with the parts the base windows look at.
struct PrincipalTeste
{
    QMainWindow janela;
    QWidget* pnlBiblia = nullptr;
    QWidget* splBiblia = nullptr;
    QMdiArea* area = nullptr;
    // comPainel shows or hides the panel and the splitter together; a hidden panel is passed to
    // PosicaoCentralizada as width -1.
    explicit PrincipalTeste(bool comPainel, bool comFundo = false)
    {
        janela.setObjectName(QStringLiteral("frmPrincipal"));
        auto* centro = new QWidget(&janela);
        auto* l = new QHBoxLayout(centro);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
        pnlBiblia = new QWidget(centro);
        pnlBiblia->setObjectName(QStringLiteral("pnlBiblia"));
        // The widths 200 and 6 match the panel and splitter of the "com painel" row in
        // posicaoCentralizada_data.
        pnlBiblia->setFixedWidth(200);
        pnlBiblia->setVisible(comPainel);
        splBiblia = new QWidget(centro);
        splBiblia->setObjectName(QStringLiteral("splBiblia"));
        splBiblia->setFixedWidth(6);
        splBiblia->setVisible(comPainel);
        area = new QMdiArea(centro);
        l->addWidget(pnlBiblia);
        l->addWidget(splBiblia);
        l->addWidget(area, 1);
        janela.setCentralWidget(centro);
        // The hidden label holds a filled 8x8 pixmap, which papelParede expects to find as the
        // texture of window backgrounds.
        if (comFundo) {
            auto* fundo = new QLabel(&janela);
            fundo->setObjectName(QStringLiteral("Fundo"));
            QPixmap p(8, 8);
            p.fill(QColor(10, 20, 30));
            fundo->setPixmap(p);
            fundo->hide();
        }
        // semLinhaCentraliza reads this main window's frame width and top as the inputs of
        // PosicaoCentralizada.
        janela.setGeometry(40, 30, 1000, 700);
    }
};
} // namespace

class TestJanelas : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void salvaERestaura_data();
    void salvaERestaura();
    void maximizada();
    void posicaoCentralizada_data();
    void posicaoCentralizada();
    void semLinhaCentraliza_data();
    void semLinhaCentraliza();
    void mudaCursor_data();
    void mudaCursor();
    void baseGeral();
    void baseGeralNaAreaMdi();
    void baseSemTitulo();
    void baseModal_data();
    void baseModal();
    void papelParede();
    void dialogosDoQtEmPortugues();

private:
    // Holds the folder where initTestCase creates BibliaTessar.db for the whole run.
    PastaDadosTeste m_pasta;
};

void TestJanelas::initTestCase()
{
    QVERIFY(m_pasta.valido());
    const QString erro = CriaBancoTeste(m_pasta.caminho() + QStringLiteral("BibliaTessar.db"));
    // CriaBancoTeste reports success as an empty error text; otherwise the text is printed as the
    // failure.
    QVERIFY2(erro.isEmpty(), qPrintable(erro));
}

void TestJanelas::init()
{
    QVERIFY(ExecutaSQL(QStringLiteral("delete from formSize")));
    // User 7 is the one the base windows save under: baseGeral inserts its row for user 7 and
    // reads back user 7 after closing.
    Estado().UsuarioAtual = 7;
    // Clears any override pointer a previous case left, since several cases expect none.
    MudaCursor(false);
}

void TestJanelas::salvaERestaura_data()
{
    QTest::addColumn<int>("usuario");
    QTest::addColumn<QRect>("primeira");
    QTest::addColumn<QRect>("segunda");
    QTest::newRow("usuario 1") << 1 << QRect(10, 20, 300, 200) << QRect(15, 25, 310, 210);
    QTest::newRow("usuario 2") << 2 << QRect(100, 120, 640, 480) << QRect(0, 0, 200, 100);
}

void TestJanelas::salvaERestaura()
{
    QFETCH(int, usuario);
    QFETCH(QRect, primeira);
    QFETCH(QRect, segunda);

    QWidget w;
    w.setObjectName(QStringLiteral("frmPosicao"));
    w.move(primeira.topLeft());
    w.resize(primeira.size());
    // The window is never shown; its position and size alone are saved.
    QVERIFY(SalvaTamanhoJanela(&w, usuario));
    LinhaFormSize l = LeFormSize(QStringLiteral("frmPosicao"), usuario);
    QCOMPARE(l.linhas, 1);
    QCOMPARE(l.r, primeira);
    QCOMPARE(l.maximiza, false);

    // A second save updates the same row.
    w.move(segunda.topLeft());
    w.resize(segunda.size());
    QVERIFY(SalvaTamanhoJanela(&w, usuario));
    l = LeFormSize(QStringLiteral("frmPosicao"), usuario);
    QCOMPARE(l.linhas, 1);
    QCOMPARE(l.r, segunda);

    // Another user keeps a row of its own.
    QCOMPARE(LeFormSize(QStringLiteral("frmPosicao"), usuario + 10).linhas, 0);
    w.move(primeira.topLeft());
    QVERIFY(SalvaTamanhoJanela(&w, usuario + 10));
    QCOMPARE(LeFormSize(QStringLiteral("frmPosicao"), usuario).r, segunda);

    QWidget outra;
    outra.setObjectName(QStringLiteral("frmPosicao"));
    // A fresh widget with the same object name receives the saved rectangle; the form name, not
    // the widget, is the key.
    QVERIFY(RestauraTamanhoJanela(&outra, usuario));
    QCOMPARE(QRect(outra.pos(), outra.size()), segunda);

    // A window name that would break spliced SQL is just a value.
    QWidget aspas;
    aspas.setObjectName(QStringLiteral("frm\"x' or 1=1 --"));
    aspas.move(primeira.topLeft());
    aspas.resize(primeira.size());
    QVERIFY(SalvaTamanhoJanela(&aspas, usuario));
    QCOMPARE(LeFormSize(aspas.objectName(), usuario).r, primeira);
}

void TestJanelas::maximizada()
{
    QWidget w;
    w.setObjectName(QStringLiteral("frmMax"));
    w.setGeometry(50, 60, 300, 200);
    // Maximized without being shown: the saved flag comes from the window state, and restoring
    // sets the state again.
    w.setWindowState(Qt::WindowMaximized);
    QVERIFY(SalvaTamanhoJanela(&w, 3));
    QCOMPARE(LeFormSize(QStringLiteral("frmMax"), 3).maximiza, true);

    QWidget outra;
    outra.setObjectName(QStringLiteral("frmMax"));
    QVERIFY(RestauraTamanhoJanela(&outra, 3));
    QVERIFY(outra.windowState() & Qt::WindowMaximized);
}

void TestJanelas::posicaoCentralizada_data()
{
    QTest::addColumn<int>("principal");
    QTest::addColumn<int>("topo");
    QTest::addColumn<int>("janela");
    QTest::addColumn<int>("painel");
    QTest::addColumn<int>("splitter");
    QTest::addColumn<QPoint>("esperado");
    // In every row y is topo plus 12. Without a panel, x is (principal - janela) / 2: (1000 - 400)
    // / 2 = 300, and (600 - 800) / 2 = -100 when the window is wider than the main window.
    QTest::newRow("sem painel") << 1000 << 0 << 400 << -1 << 0 << QPoint(300, 12);
    QTest::newRow("com painel") << 1000 << 30 << 400 << 200 << 6 << QPoint(194, 42);
    QTest::newRow("maior que a principal") << 600 << 5 << 800 << -1 << 0 << QPoint(-100, 17);
}

void TestJanelas::posicaoCentralizada()
{
    QFETCH(int, principal);
    QFETCH(int, topo);
    QFETCH(int, janela);
    QFETCH(int, painel);
    QFETCH(int, splitter);
    QFETCH(QPoint, esperado);
    QCOMPARE(PosicaoCentralizada(principal, topo, janela, painel, splitter), esperado);
}

void TestJanelas::semLinhaCentraliza_data()
{
    QTest::addColumn<bool>("comPainel");
    QTest::newRow("painel visivel") << true;
    QTest::newRow("painel escondido") << false;
}

// init has emptied formSize, so restoring finds no row, still returns true and centres the window
// over the main window.
void TestJanelas::semLinhaCentraliza()
{
    QFETCH(bool, comPainel);
    PrincipalTeste p(comPainel);
    p.janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p.janela));
    const QRect principal = p.janela.frameGeometry();
    const int painel = comPainel ? p.pnlBiblia->width() : -1;
    const int splitter = comPainel ? p.splBiblia->width() : 0;

    // A child document in the MDI area.
    auto* doc = new QWidget;
    doc->setObjectName(QStringLiteral("frmSemLinha"));
    QMdiSubWindow* sub = p.area->addSubWindow(doc);
    sub->resize(300, 200);
    QVERIFY(RestauraTamanhoJanela(doc, 1));
    // An MDI subwindow is placed in the area's coordinates, so no main-window offset is added.
    QCOMPARE(sub->pos(),
             PosicaoCentralizada(principal.width(), principal.top(), sub->width(), painel, splitter));

    // A top-level window: the same place over the main window.
    QWidget solta;
    solta.setObjectName(QStringLiteral("frmSemLinha"));
    solta.resize(300, 200);
    QVERIFY(RestauraTamanhoJanela(&solta, 1));
    // A top-level window uses its frame width and is shifted by the main window's left edge. y
    // needs no shift because the main window's top is already passed as topo.
    const QPoint esperado = PosicaoCentralizada(principal.width(), principal.top(),
                                                solta.frameGeometry().width(), painel, splitter) +
                            QPoint(principal.left(), 0);
    QCOMPARE(solta.pos(), esperado);
}

void TestJanelas::mudaCursor_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("forma"); // -1: no override pointer
    // Type 0 gives the wait pointer, 1 the pointing hand and 2 the busy arrow; type 9 sets no
    // override at all.
    QTest::newRow("ampulheta") << 0 << int(Qt::WaitCursor);
    QTest::newRow("mao") << 1 << int(Qt::PointingHandCursor);
    QTest::newRow("seta com ampulheta") << 2 << int(Qt::BusyCursor);
    QTest::newRow("tipo desconhecido") << 9 << -1;
}

void TestJanelas::mudaCursor()
{
    QFETCH(int, tipo);
    QFETCH(int, forma);
    MudaCursor(true, tipo);
    if (forma < 0)
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    else
        QCOMPARE(int(QGuiApplication::overrideCursor()->shape()), forma);
    // Twice on, once off: back to the normal pointer.
    MudaCursor(true, tipo);
    // One call to turn it off clears both calls to turn it on, so the stack of override pointers
    // is emptied, not popped once.
    MudaCursor(false);
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void TestJanelas::baseGeral()
{
    QPointer<TfrmTesteGeral> w = new TfrmTesteGeral;
    // Building a general window sets an override pointer, and showing it puts the normal pointer
    // back. Until then the title band holds its placeholder text.
    QVERIFY(QGuiApplication::overrideCursor());
    QCOMPARE(w->lbBaseTitulo()->text(), QStringLiteral("lbBaseTitulo"));
    QCOMPARE(w->btnFecharForm()->text(), QStringLiteral("&Fechar"));
    QCOMPARE(w->btnFecharForm()->toolTip(), QStringLiteral("Fechar"));
    QCOMPARE(w->btnFecharForm()->statusTip(), QStringLiteral("Fecha essa tela e retorna a anterior"));
    QCOMPARE(w->pnlTitulo()->height(), 53);
    QCOMPARE(w->imgBaseIcone()->size(), QSize(48, 48));

    // Restored from its row on show; the title band takes the title; the pointer is normal.
    QVERIFY(ExecutaSQL(
        QStringLiteral("insert into formSize (form, usuario, maximiza, fTop, fLeft, fWidth, fHeight) "
                       "values ('frmTesteGeral', 7, 0, 80, 90, 500, 350)")));
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QCOMPARE(w->lbBaseTitulo()->text(), QStringLiteral("Janela de Teste"));
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    QCOMPARE(w->size(), QSize(500, 350));
    // The row has fLeft 90 and fTop 80, hence the position (90, 80).
    QCOMPARE(w->pos(), QPoint(90, 80));

    // Esc from a control of the window closes it, saves its place and frees it.
    w->move(100, 110);
    BT_CONTROLE(edtTeste, QLineEdit, w, QStringLiteral("edtTeste"));
    QTest::keyClick(edtTeste, Qt::Key_Escape);
    ApagaDiferidos();
    QVERIFY(w.isNull());
    const LinhaFormSize l = LeFormSize(QStringLiteral("frmTesteGeral"), 7);
    QCOMPARE(l.linhas, 1);
    // The saved rectangle is the place the window was moved to just before Esc, with the size it
    // was restored to.
    QCOMPARE(l.r, QRect(100, 110, 500, 350));
}

void TestJanelas::baseGeralNaAreaMdi()
{
    PrincipalTeste p(true);
    p.janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p.janela));
    QVERIFY(ExecutaSQL(
        QStringLiteral("insert into formSize (form, usuario, maximiza, fTop, fLeft, fWidth, fHeight) "
                       "values ('frmTesteGeral', 7, 0, 15, 25, 450, 320)")));
    QPointer<TfrmTesteGeral> w = new TfrmTesteGeral;
    QPointer<QMdiSubWindow> sub = p.area->addSubWindow(w);
    w->show();
    // In an MDI area the saved place goes to the subwindow: fLeft 25, fTop 15 give geometry (25,
    // 15, 450, 320).
    QCOMPARE(sub->geometry(), QRect(25, 15, 450, 320));
    QCOMPARE(sub->windowTitle(), QStringLiteral("Janela de Teste"));

    sub->move(30, 40);
    QTest::mouseClick(w->btnFecharForm(), Qt::LeftButton);
    ApagaDiferidos();
    QVERIFY(w.isNull());
    // Closing by the button frees both the form and the subwindow around it; the saved place is
    // the subwindow's last position.
    QVERIFY(sub.isNull());
    QCOMPARE(LeFormSize(QStringLiteral("frmTesteGeral"), 7).r, QRect(30, 40, 450, 320));
}

void TestJanelas::baseSemTitulo()
{
    QPointer<TfrmBaseSemTitulo> w = new TfrmBaseSemTitulo;
    w->setObjectName(QStringLiteral("frmTesteSemTitulo"));
    // Unlike the general window, building this one sets no override pointer.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    QVERIFY(!w->findChild<QLabel*>(QStringLiteral("lbBaseTitulo")));
    QCOMPARE(w->pnlBaixo()->height(), 43);
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w));
    // Esc goes to the window itself here, and closing still saves a formSize row under user 7.
    QTest::keyClick(w, Qt::Key_Escape);
    ApagaDiferidos();
    QVERIFY(w.isNull());
    QCOMPARE(LeFormSize(QStringLiteral("frmTesteSemTitulo"), 7).linhas, 1);
}

void TestJanelas::baseModal_data()
{
    QTest::addColumn<bool>("porEsc");
    QTest::newRow("Esc") << true;
    QTest::newRow("btnFechar") << false;
}

void TestJanelas::baseModal()
{
    QFETCH(bool, porEsc);
    TfrmBaseModal d;
    d.setWindowTitle(QStringLiteral("Escolha um item"));
    auto* l = new QVBoxLayout(d.pnlFundo());
    auto* e = new QLineEdit(d.pnlFundo());
    l->addWidget(e);
    QCOMPARE(d.btnFechar()->text(), QStringLiteral("&Fechar"));
    QCOMPARE(d.btnFechar()->toolTip(), QStringLiteral("Clique para fechar esta tela"));
    QCOMPARE(d.imgIconeTela()->size(), QSize(32, 32));
    // open() shows the dialog and returns at once, so the test can type into it; exec() would
    // block.
    d.open();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QCOMPARE(d.lbDescricaoTela()->text(), QStringLiteral("Escolha um item"));
    e->setFocus();
    if (porEsc)
        QTest::keyClick(e, Qt::Key_Escape);
    else
        QTest::mouseClick(d.btnFechar(), Qt::LeftButton);
    QVERIFY(!d.isVisible());
    // Esc and the close button both reject the dialog.
    QCOMPARE(d.result(), int(QDialog::Rejected));
}

void TestJanelas::papelParede()
{
    // Without a main window nothing is painted.
    {
        TfrmBaseModal d;
        QVERIFY(!d.pnlFundo()->autoFillBackground());
    }
    PrincipalTeste p(false, true);
    TfrmBaseModal d;
    QVERIFY(d.pnlFundo()->autoFillBackground());
    QVERIFY(!d.pnlFundo()->palette().brush(QPalette::Window).texture().isNull());
    TfrmTesteGeral* g = new TfrmTesteGeral;
    // The general window gets the same texture on its background panel as the modal one.
    QVERIFY(!g->pnlBackgroundBaseGeral()->palette().brush(QPalette::Window).texture().isNull());
    delete g;
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr); // never shown, the pointer is back
}

void TestJanelas::dialogosDoQtEmPortugues()
{
    QVERIFY(CarregaTraducoesQt());
    QVERIFY(CarregaTraducoesQt()); // a second call changes nothing
    QCOMPARE(QLocale().name(), QStringLiteral("pt_BR"));
    QColorDialog cor;
    // Qt's own widget dialog is used, whose texts come from the translations that were loaded,
    // rather than a native dialog.
    cor.setOption(QColorDialog::DontUseNativeDialog);
    QStringList textos{cor.windowTitle()};
    for (const QLabel* l : cor.findChildren<QLabel*>())
        textos << l->text();
    for (const QPushButton* b : cor.findChildren<QPushButton*>())
        textos << b->text();
    for (const char* ingles : {"Select Color", "&Basic colors", "Cancel", "&Custom colors"})
        QVERIFY2(!textos.contains(QString::fromLatin1(ingles)), ingles);
    for (const QString& portugues :
         {QStringLiteral("Selecionar cor"), QStringLiteral("Cores &básicas"), QStringLiteral("Cancelar")})
        QVERIFY2(textos.contains(portugues), qPrintable(portugues));
}

QTEST_MAIN(TestJanelas)
#include "tst_janelas.moc"
