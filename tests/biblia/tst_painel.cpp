// The Bible panel on a made-up Bible (three verses per chapter): the cascading lists, tabs and
// tiles, previous and next across books, the reference box, the grid keys and the menu items
// that store the user's settings.
#include "banco/conexao.h"
#include "banco/configuracoes.h"
#include "base/estado.h"
#include "biblia/destaques.h"
#include "biblia/favoritos.h"
#include "biblia/referencias.h"
#include "biblia/traducoes.h"
#include "biblia/ui/dialogosbiblia.h"
#include "biblia/ui/frmbiblia.h"
#include "biblia/ui/frmfavoritos.h"
#include "biblia/ui/gridbiblia.h"
#include "biblia/ui/painelbiblia.h"
#include "kit/dialogos.h"
#include "support/ambiente.h"
#include "support/bibliaficticia.h"
#include "support/controles.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest>

// Each test runs against one panel hosted as Hospede::Painel, which init creates and cleanup
// deletes, so widget state never carries over between tests. The database and the settings persist
// across the whole case, so some tests put back what they changed.
class TestePainel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void preparaComGenesis();
    void mudaTestamento_data();
    void mudaTestamento();
    void cliqueNaAba();
    void cliqueNoTile();
    void anteriorProximo_data();
    void anteriorProximo();
    void botoesNasPontas_data();
    void botoesNasPontas();
    void localizaReferencia_data();
    void localizaReferencia();
    void teclasDaGrade();
    void versiculoDigitadoFicaVisivel();
    void listaDeVersiculosSegueAGrade();
    void zoomNaoGrava();
    void contagemDeAnotacoesNosTiles();
    void itensDoMenuGravamConfiguracao();
    void copiaParaAreaDeTransferencia();
    void hospedeDoUsuario();
    void janelaSeparadaEscondeSeInativa();
    void abasDaJanelaSobreOPapelDeParede();
    void traducoesAoLado();

private:
    void vaiPara(const QString& referencia);
    QStringList tilesVisiveis() const;

    // Temporary data folder; initTestCase checks that it is valid before creating the test
    // database inside it.
    PastaDadosTeste m_pasta;
    // Owned by the test: created in init, then deleted and reset to null in cleanup.
    TPainelBiblia* m_painel = nullptr;
};

void TestePainel::initTestCase()
{
    // Order matters: the folder must exist before the database file is created in it, and the
    // database must exist before the fictitious Bible with three verses per chapter is written to
    // it. An empty QString returned by each creator means success.
    QVERIFY(m_pasta.valido());
    QCOMPARE(CriaBancoTeste(m_pasta.caminho() + QStringLiteral("BibliaTessar.db")), QString());
    QCOMPARE(CriaBibliaFicticia(3), QString());
    // From here on dialogs go through RoteiroDialogos, so tests can script the colour and font
    // answers and check that no message box was raised.
    RoteiroDialogos::Ativa();
}

void TestePainel::init()
{
    // Clears the scripted answers and recorded messages left by the previous test.
    RoteiroDialogos::Limpa();
    m_painel = new TPainelBiblia(TPainelBiblia::Hospede::Painel);
    // A fixed size gives the tile visibility, tab geometry and scrolling checks the same layout on
    // every run. The panel is shown before Prepara is called.
    m_painel->resize(420, 700);
    m_painel->show();
    m_painel->Prepara();
}

void TestePainel::cleanup()
{
    delete m_painel;
    m_painel = nullptr;
}

void TestePainel::cleanupTestCase()
{
    // Closes the connection opened by CriaBancoTeste once every test has run.
    FechaBanco(cnxBiblia);
}

// Opens a reference and requires the reading page. A failed QVERIFY here returns only from this
// helper, so the calling test keeps running after the failure is recorded.
void TestePainel::vaiPara(const QString& referencia)
{
    m_painel->AbreReferencia(referencia);
    QVERIFY(m_painel->leituraVisivel());
}

// Walks the five tile slots pnlLivro01..05 in order and collects the book names of the visible
// ones. If any slot or its label is missing it returns an empty list, and the caller's comparison
// then fails.
QStringList TestePainel::tilesVisiveis() const
{
    QStringList nomes;
    for (int i = 1; i <= 5; ++i) {
        auto* tile = ExigeControle<QWidget>(m_painel, QStringLiteral("pnlLivro0%1").arg(i));
        auto* livro = ExigeControle<QLabel>(m_painel, QStringLiteral("lbLivro0%1").arg(i));
        if (!tile || !livro) return {};
        if (tile->isVisible()) nomes << livro->text();
    }
    return nomes;
}

void TestePainel::preparaComGenesis()
{
    BT_CONTROLE(cbTestamento, QComboBox, m_painel, QStringLiteral("cbTestamento"));
    BT_CONTROLE(cbLivro, QComboBox, m_painel, QStringLiteral("cbLivro"));
    BT_CONTROLE(cbCapitulo, QComboBox, m_painel, QStringLiteral("cbCapitulo"));
    BT_CONTROLE(cbVersiculo, QComboBox, m_painel, QStringLiteral("cbVersiculo"));
    BT_CONTROLE(pcLivros, QTabBar, m_painel, QStringLiteral("pcLivros"));
    BT_CONTROLE(lbCapitulos01, QLabel, m_painel, QStringLiteral("lbCapitulos01"));
    BT_CONTROLE(lbAnotacoes01, QLabel, m_painel, QStringLiteral("lbAnotacoes01"));
    BT_CONTROLE(btnVoltar, QPushButton, m_painel, QStringLiteral("btnVoltar"));
    BT_CONTROLE(btnAvancar, QPushButton, m_painel, QStringLiteral("btnAvancar"));
    BT_CONTROLE(btnAmplia, QPushButton, m_painel, QStringLiteral("btnAmplia"));
    // State after Prepara: both testaments, Genesis chapter 1 verse 1, the first of 19 tabs
    // showing three tiles, and the book page rather than the reading page. So the back button is
    // off and the zoom button is hidden.
    QCOMPARE(cbTestamento->currentText(), QStringLiteral("Antigo e Novo Testamentos"));
    QCOMPARE(cbLivro->count(), 66);
    QCOMPARE(m_painel->siglas().size(), 66);
    QCOMPARE(m_painel->nomeLivro(), QStringLiteral("Gênesis"));
    QCOMPARE(cbCapitulo->count(), 50);
    QCOMPARE(cbCapitulo->currentText(), QStringLiteral("1"));
    QCOMPARE(cbVersiculo->count(), 3);
    QCOMPARE(cbVersiculo->currentText(), QStringLiteral("1"));
    QCOMPARE(pcLivros->count(), 19);
    QCOMPARE(pcLivros->currentIndex(), 0);
    QCOMPARE(tilesVisiveis(),
             (QStringList{QStringLiteral("Gênesis"), QStringLiteral("Êxodo"), QStringLiteral("Levítico")}));
    QCOMPARE(lbCapitulos01->text(), QStringLiteral("50"));
    // The annotations label reads "0 )" exactly; later tests compare against the same format.
    QCOMPARE(lbAnotacoes01->text(), QStringLiteral("0 )"));
    QVERIFY(!m_painel->leituraVisivel());
    QVERIFY(!btnVoltar->isEnabled());
    QVERIFY(btnAvancar->isEnabled());
    QVERIFY(!btnAmplia->isVisible());
    // The factor 3 matches the verses per chapter passed to CriaBibliaFicticia in initTestCase.
    QCOMPARE(ReferenciasDoPrograma().tamanho(), 1189 * 3);
}

void TestePainel::mudaTestamento_data()
{
    // Filter index 0 is the Old Testament, 1 the New and 2 both. abaAntes is the tab selected
    // before the switch, abaDepois the tab expected after it, and livros the expected size of the
    // book list. The rows start on tabs of either testament, with and without the reading page
    // open.
    QTest::addColumn<int>("abaAntes");
    QTest::addColumn<bool>("lendo");
    QTest::addColumn<int>("testamento");
    QTest::addColumn<int>("abaDepois");
    QTest::addColumn<QString>("livro");
    QTest::addColumn<int>("livros");
    QTest::newRow("novo com a aba 3") << 2 << false << 1 << 12 << QStringLiteral("Mateus") << 27;
    QTest::newRow("novo lendo") << 2 << true << 1 << 12 << QStringLiteral("Mateus") << 27;
    QTest::newRow("antigo com a aba 14") << 13 << false << 0 << 0 << QStringLiteral("Gênesis") << 39;
    QTest::newRow("antigo com a aba 5") << 4 << true << 0 << 0 << QStringLiteral("Gênesis") << 39;
}

void TestePainel::mudaTestamento()
{
    QFETCH(int, abaAntes);
    QFETCH(bool, lendo);
    QFETCH(int, testamento);
    QFETCH(int, abaDepois);
    QFETCH(QString, livro);
    QFETCH(int, livros);
    BT_CONTROLE(cbTestamento, QComboBox, m_painel, QStringLiteral("cbTestamento"));
    BT_CONTROLE(cbLivro, QComboBox, m_painel, QStringLiteral("cbLivro"));
    BT_CONTROLE(abas, QTabBar, m_painel, QStringLiteral("pcLivros"));

    // The spies are attached after the tab is selected and the reading page opened, so they count
    // only the signals caused by the filter change.
    abas->setCurrentIndex(abaAntes);
    if (lendo) m_painel->Ler();
    QSignalSpy livroMudou(m_painel, &TPainelBiblia::livroMudou);
    QSignalSpy capituloMudou(m_painel, &TPainelBiblia::capituloMudou);
    QSignalSpy carregado(m_painel, &TPainelBiblia::capituloCarregado);

    cbTestamento->setCurrentIndex(testamento);
    QCOMPARE(abas->currentIndex(), abaDepois);
    QCOMPARE(m_painel->nomeLivro(), livro);
    QCOMPARE(cbLivro->count(), livros);
    QCOMPARE(m_painel->siglas().size(), livros);
    QCOMPARE(m_painel->capitulo(), 1);
    // Tabs 0 to 11 hold Old Testament books and tabs 12 to 18 New Testament ones. The filter hides
    // the other testament's tabs instead of removing them, so tab indices never shift.
    for (int i = 0; i < abas->count(); ++i)
        QCOMPARE(abas->isTabVisible(i), testamento == 0 ? i < 12 : i >= 12);
    // The strip shows the filter's first tab at its left edge, no empty space before it.
    QCOMPARE(abas->tabAt(QPoint(2, abas->height() / 2)), abaDepois);
    // Each step once; the chapter is loaded once, only while reading.
    QCOMPARE(livroMudou.count(), 1);
    QCOMPARE(capituloMudou.count(), 1);
    QCOMPARE(carregado.count(), lendo ? 1 : 0);
    QCOMPARE(m_painel->leituraVisivel(), lendo);
    // Changing the filter must not raise any message box.
    QVERIFY(RoteiroDialogos::Mensagens().isEmpty());
}

void TestePainel::cliqueNaAba()
{
    BT_CONTROLE(cbCapitulo, QComboBox, m_painel, QStringLiteral("cbCapitulo"));
    BT_CONTROLE(cbLivro, QComboBox, m_painel, QStringLiteral("cbLivro"));
    BT_CONTROLE(abas, QTabBar, m_painel, QStringLiteral("pcLivros"));
    QSignalSpy livroMudou(m_painel, &TPainelBiblia::livroMudou);
    // Clicks the centre of tab 5 instead of calling setCurrentIndex, so the mouse path is
    // exercised. The tab's first book, Salmos with 150 chapters, becomes current with a single
    // livroMudou.
    QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(5).center());
    QCOMPARE(abas->currentIndex(), 5);
    QCOMPARE(m_painel->nomeLivro(), QStringLiteral("Salmos"));
    QCOMPARE(m_painel->sigla(), QStringLiteral("SL"));
    QCOMPARE(cbCapitulo->count(), 150);
    QCOMPARE(livroMudou.count(), 1);
    QCOMPARE(tilesVisiveis(), (QStringList{QStringLiteral("Salmos"), QStringLiteral("Provérbios"),
                                           QStringLiteral("Eclesiastes")}));

    // A tab of five books shows five tiles; choosing a book in the list moves the tab and
    // keeps the book.
    cbLivro->setCurrentIndex(cbLivro->findText(QStringLiteral("II João")));
    // II João is on the last tab, 18, whose five tiles end with Apocalipse.
    QCOMPARE(abas->currentIndex(), 18);
    QCOMPARE(m_painel->nomeLivro(), QStringLiteral("II João"));
    QCOMPARE(tilesVisiveis().size(), 5);
    QCOMPARE(tilesVisiveis().last(), QStringLiteral("Apocalipse"));
}

void TestePainel::cliqueNoTile()
{
    BT_CONTROLE(pcLivros, QTabBar, m_painel, QStringLiteral("pcLivros"));
    BT_CONTROLE(lbTituloLeitura, QLabel, m_painel, QStringLiteral("lbTituloLeitura"));
    // On this tab tile slot 3 holds I Samuel. Clicking it opens chapter 1 directly, with one load,
    // three rows and the focus on row 0.
    pcLivros->setCurrentIndex(2); // JZ / RT / SM: four tiles
    QCOMPARE(tilesVisiveis().size(), 4);
    QSignalSpy carregado(m_painel, &TPainelBiblia::capituloCarregado);
    BT_CONTROLE(tile, QWidget, m_painel, QStringLiteral("pnlLivro03"));
    QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(m_painel->leituraVisivel());
    QCOMPARE(m_painel->nomeLivro(), QStringLiteral("I Samuel"));
    QCOMPARE(carregado.count(), 1);
    QCOMPARE(lbTituloLeitura->text(), QStringLiteral("I Samuel 1"));
    QCOMPARE(m_painel->grid()->modelo()->rowCount(), 3);
    QCOMPARE(m_painel->grid()->linhaFocada(), 0);
}

void TestePainel::anteriorProximo_data()
{
    // testamento is the filter index set after opening inicio, and cargas is how many chapter
    // loads the click causes. With the full list (2), a step crosses into the neighbouring book
    // when needed; for example, back from Êxodo 1 lands on Gênesis 50. At a filter's edge,
    // Malaquias 4 under the Old Testament or Mateus 1 under the New, the click loads nothing and
    // the title stays.
    QTest::addColumn<int>("testamento");
    QTest::addColumn<QString>("inicio");
    QTest::addColumn<bool>("proximo");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<int>("cargas");
    QTest::newRow("anterior em Êxodo 1")
        << 2 << QStringLiteral("Êxodo 1:2") << false << QStringLiteral("Gênesis 50") << 1;
    QTest::newRow("próximo em Gênesis 50")
        << 2 << QStringLiteral("Gênesis 50:3") << true << QStringLiteral("Êxodo 1") << 1;
    QTest::newRow("dentro do livro") << 2 << QStringLiteral("Salmos 119:2") << true
                                     << QStringLiteral("Salmos 120") << 1;
    QTest::newRow("livro de um capítulo")
        << 2 << QStringLiteral("Jonas 1:1") << false << QStringLiteral("Obadias 1") << 1;
    QTest::newRow("Malaquias 4 só no Antigo")
        << 0 << QStringLiteral("Malaquias 4:1") << true << QStringLiteral("Malaquias 4") << 0;
    QTest::newRow("Mateus 1 só no Novo")
        << 1 << QStringLiteral("Mateus 1:1") << false << QStringLiteral("Mateus 1") << 0;
}

void TestePainel::anteriorProximo()
{
    QFETCH(int, testamento);
    QFETCH(QString, inicio);
    QFETCH(bool, proximo);
    QFETCH(QString, titulo);
    QFETCH(int, cargas);
    BT_CONTROLE(cbTestamento, QComboBox, m_painel, QStringLiteral("cbTestamento"));
    BT_CONTROLE(cbLivro, QComboBox, m_painel, QStringLiteral("cbLivro"));
    BT_CONTROLE(cbCapitulo, QComboBox, m_painel, QStringLiteral("cbCapitulo"));
    BT_CONTROLE(lbTituloLeitura, QLabel, m_painel, QStringLiteral("lbTituloLeitura"));
    BT_CONTROLE(cbVersiculo, QComboBox, m_painel, QStringLiteral("cbVersiculo"));

    vaiPara(inicio);
    // Changing the filter moves the panel to the filter's first book, so the book and chapter read
    // before are restored by hand afterwards.
    if (testamento != 2) {
        // Keep the book while narrowing the list: pick the filter, then the reference's book.
        const QString nome = m_painel->nomeLivro();
        const int capitulo = m_painel->capitulo();
        cbTestamento->setCurrentIndex(testamento);
        cbLivro->setCurrentIndex(cbLivro->findText(nome));
        cbCapitulo->setCurrentIndex(capitulo - 1);
    }
    QSignalSpy carregado(m_painel, &TPainelBiblia::capituloCarregado);
    BT_CONTROLE(botao, QPushButton, m_painel,
                proximo ? QStringLiteral("btnProximo") : QStringLiteral("btnAnterior"));
    // The button is enabled both before and after the click, even at a filter's edge where nothing
    // gets loaded.
    QVERIFY(botao->isEnabled());
    botao->click();
    QCOMPARE(carregado.count(), cargas);
    QCOMPARE(lbTituloLeitura->text(), titulo);
    // Every step lands on verse 1 with grid row 0 focused, whichever verse was open before.
    QCOMPARE(cbVersiculo->currentText(), QStringLiteral("1"));
    QCOMPARE(m_painel->grid()->linhaFocada(), 0);
    QVERIFY(botao->isEnabled());
}

void TestePainel::botoesNasPontas_data()
{
    QTest::addColumn<QString>("referencia");
    QTest::addColumn<bool>("anterior");
    QTest::addColumn<bool>("proximo");
    // The previous button is off only at Gênesis 1 and the next button only at Apocalipse 22. One
    // chapter away from either end, both are on.
    QTest::newRow("Gênesis 1") << QStringLiteral("Gênesis 1:1") << false << true;
    QTest::newRow("Gênesis 2") << QStringLiteral("Gênesis 2:1") << true << true;
    QTest::newRow("Apocalipse 22") << QStringLiteral("Apocalipse 22:3") << true << false;
    QTest::newRow("Apocalipse 21") << QStringLiteral("Apocalipse 21:3") << true << true;
}

void TestePainel::botoesNasPontas()
{
    QFETCH(QString, referencia);
    QFETCH(bool, anterior);
    QFETCH(bool, proximo);
    BT_CONTROLE(btnAnterior, QPushButton, m_painel, QStringLiteral("btnAnterior"));
    BT_CONTROLE(btnProximo, QPushButton, m_painel, QStringLiteral("btnProximo"));
    vaiPara(referencia);
    QCOMPARE(btnAnterior->isEnabled(), anterior);
    QCOMPARE(btnProximo->isEnabled(), proximo);
}

void TestePainel::localizaReferencia_data()
{
    // linha is the zero-based row expected to hold the focus, so the verse is linha + 1; -1 marks
    // rows that must not be found. Lookup ignores case and accents, accepts abbreviations, "1" in
    // place of "I", a dot as separator and trailing blanks. A chapter with no verse focuses row 0.
    // Apocalipse 22:4 fails because every chapter has three verses, and the @-separated form is
    // refused as typed text.
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<bool>("acha");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<int>("linha");
    QTest::newRow("exata") << QStringLiteral("Êxodo 2:3") << true << QStringLiteral("Êxodo 2") << 2;
    QTest::newRow("sem caixa") << QStringLiteral("i joão 1:2") << true << QStringLiteral("I João 1") << 1;
    QTest::newRow("último") << QStringLiteral("Apocalipse 22:3") << true << QStringLiteral("Apocalipse 22")
                            << 2;
    QTest::newRow("sem acento") << QStringLiteral("I Joao 1:2") << true << QStringLiteral("I João 1") << 1;
    QTest::newRow("abreviada") << QStringLiteral("Jo 3:2") << true << QStringLiteral("João 3") << 1;
    QTest::newRow("número da abreviatura")
        << QStringLiteral("1 jo 1:3") << true << QStringLiteral("I João 1") << 2;
    QTest::newRow("ponto") << QStringLiteral("sl 119.3") << true << QStringLiteral("Salmos 119") << 2;
    QTest::newRow("branco no fim") << QStringLiteral("Êxodo 2:3 ") << true << QStringLiteral("Êxodo 2") << 2;
    QTest::newRow("sem versículo") << QStringLiteral("Sl 23") << true << QStringLiteral("Salmos 23") << 0;
    QTest::newRow("fora da lista") << QStringLiteral("Apocalipse 22:4") << false << QString() << -1;
    QTest::newRow("chave") << QStringLiteral("Êxodo@2@3") << false << QString() << -1;
    QTest::newRow("livro desconhecido") << QStringLiteral("Xy 3:2") << false << QString() << -1;
}

void TestePainel::localizaReferencia()
{
    QFETCH(QString, digitado);
    QFETCH(bool, acha);
    QFETCH(QString, titulo);
    QFETCH(int, linha);
    BT_CONTROLE(cbTestamento, QComboBox, m_painel, QStringLiteral("cbTestamento"));
    BT_CONTROLE(lbTituloLeitura, QLabel, m_painel, QStringLiteral("lbTituloLeitura"));

    // Starts on the Old Testament filter. A found reference must leave the filter at index 2 (both
    // testaments), while a miss leaves it at 0.
    cbTestamento->setCurrentIndex(0);
    QSignalSpy livroMudou(m_painel, &TPainelBiblia::livroMudou);
    QSignalSpy carregado(m_painel, &TPainelBiblia::capituloCarregado);
    BT_CONTROLE(referencia, QComboBox, m_painel, QStringLiteral("cbReferencia"));
    referencia->setEditText(digitado);
    QTest::keyClick(referencia, Qt::Key_Return); // the box has the focus, its line edit is a proxy
    QCOMPARE(m_painel->leituraVisivel(), acha);
    QVERIFY(RoteiroDialogos::Mensagens().isEmpty());
    BT_CONTROLE(dica, QLabel, m_painel, QStringLiteral("lbReferenciaNaoEncontrada"));
    // A miss shows a hint label rather than a message box. isVisibleTo checks the label's
    // visibility relative to the panel.
    QCOMPARE(dica->isVisibleTo(m_painel), !acha);
    if (!acha) {
        QCOMPARE(dica->text(),
                 QStringLiteral("Referência não encontrada. Exemplos: João 3:16, Jo 3:16, Sl 23"));
        // Editing the text again hides the hint, and the failed attempt loaded no chapter.
        referencia->setEditText(QStringLiteral("Gên")); // typing again hides the hint
        QVERIFY(!dica->isVisibleTo(m_painel));
        QCOMPARE(carregado.count(), 0);
        QCOMPARE(cbTestamento->currentIndex(), 0);
        return;
    }
    QCOMPARE(carregado.count(), 1);
    QCOMPARE(livroMudou.count(), 2); // the filter's first book, then the reference's
    QCOMPARE(cbTestamento->currentIndex(), 2);
    QCOMPARE(lbTituloLeitura->text(), titulo);
    QCOMPARE(m_painel->grid()->linhaFocada(), linha);
    // Exactly one row, the focused verse, is selected.
    QCOMPARE(m_painel->grid()->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(m_painel->versiculo(), linha + 1);
}

// Long verses: the verse typed in the reference box is wholly inside the grid the first time
// the reading page shows, and stays there when the panel changes width.
void TestePainel::versiculoDigitadoFicaVisivel()
{
    // Sixteen copies of a sentence are written to every verse of NA chapter 2. Each row then wraps
    // over many lines and the chapter becomes taller than the grid.
    const QString longo =
        QStringLiteral(" ") +
        QStringLiteral("Palavra de teste sem sentido algum que ocupa a linha toda. ").repeated(16);
    QVERIFY(
        ExecutaSQL(QStringLiteral("update biblia set texto = ? where livro = 'NA' and capitulo = 2"), {longo})
            .ok());
    GridBiblia* grade = m_painel->grid();
    // True when the focused row's text cell lies wholly between the top and bottom of the
    // viewport. An invalid rectangle, meaning the row is not laid out, counts as not visible.
    auto inteiraVisivel = [grade] {
        const QRect linha = grade->visualRect(grade->model()->index(grade->linhaFocada(), cxTexto));
        return linha.isValid() && linha.top() >= 0 && linha.bottom() <= grade->viewport()->height();
    };
    BT_CONTROLE(referencia, QComboBox, m_painel, QStringLiteral("cbReferencia"));
    referencia->setEditText(QStringLiteral("Na 2:3"));
    QTest::keyClick(referencia, Qt::Key_Return);
    QVERIFY(m_painel->leituraVisivel());
    QCOMPARE(grade->linhaFocada(), 2);
    // Posted events are flushed and the check is retried, since the scroll to the verse may come
    // after layout rather than inside the Return handling.
    QCoreApplication::sendPostedEvents();
    QTRY_VERIFY(inteiraVisivel());
    // The chapter is taller than the grid: the verse was scrolled to.
    QVERIFY(grade->verticalScrollBar()->value() > 0);

    // A narrower panel rewraps the rows and changes their heights; the focused verse must come
    // back fully into view.
    m_painel->resize(300, 700);
    QCoreApplication::sendPostedEvents();
    QTRY_VERIFY(inteiraVisivel());
}

void TestePainel::teclasDaGrade()
{
    BT_CONTROLE(lbTituloLeitura, QLabel, m_painel, QStringLiteral("lbTituloLeitura"));
    BT_CONTROLE(cbVersiculo, QComboBox, m_painel, QStringLiteral("cbVersiculo"));
    vaiPara(QStringLiteral("Gênesis 2:2"));
    GridBiblia* grid = m_painel->grid();
    grid->setFocus();
    // End and Home focus the last and the first verse. Right and Left change chapter by one per
    // key: from Gênesis 2, Right goes to 3 and two Lefts go to 1. The same Right key sent to the
    // verse list also moves the chapter, here from 1 to 2.
    QTest::keyClick(grid, Qt::Key_End);
    QCOMPARE(grid->linhaFocada(), 2);
    QTest::keyClick(grid, Qt::Key_Home);
    QCOMPARE(grid->linhaFocada(), 0);
    QTest::keyClick(grid, Qt::Key_Right);
    QCOMPARE(lbTituloLeitura->text(), QStringLiteral("Gênesis 3"));
    QTest::keyClick(grid, Qt::Key_Left);
    QTest::keyClick(grid, Qt::Key_Left);
    QCOMPARE(lbTituloLeitura->text(), QStringLiteral("Gênesis 1"));
    QTest::keyClick(cbVersiculo, Qt::Key_Right);
    QCOMPARE(lbTituloLeitura->text(), QStringLiteral("Gênesis 2"));

    // Until the full-screen window exists, F5 and the button do nothing and the button is off.
    BT_CONTROLE(btnTelaCheia, QPushButton, m_painel, QStringLiteral("btnTelaCheia"));
    QSignalSpy telaCheia(m_painel, &TPainelBiblia::telaCheiaPedida);
    grid->setFocus();
    QVERIFY(!btnTelaCheia->isEnabled());
    // Neither the key nor a direct TelaCheia call may emit while full screen is unavailable.
    QTest::keyClick(grid, Qt::Key_F5);
    m_painel->TelaCheia();
    QCOMPARE(telaCheia.count(), 0);
    m_painel->defineTelaCheiaDisponivel(true);
    QVERIFY(btnTelaCheia->isEnabled());
    QTest::keyClick(grid, Qt::Key_F5);
    QCOMPARE(telaCheia.count(), 1);
    // The request carries the book abbreviation, the chapter, the verse and the 66 abbreviations
    // of the current list. Chapter 2 and verse 1 come from the key steps above, which left row 0
    // focused.
    QCOMPARE(telaCheia.first().at(0).toString(), QStringLiteral("GN"));
    QCOMPARE(telaCheia.first().at(1).toInt(), 2);
    QCOMPARE(telaCheia.first().at(2).toInt(), 1);
    QCOMPARE(telaCheia.first().at(3).toStringList().size(), 66);

    // The double click's cross-references wait for their window the same way.
    QSignalSpy referencias(m_painel, &TPainelBiblia::referenciasPedidas);
    // Double-clicks the centre of row 0's first cell. The click before
    // defineReferenciasDisponiveis emits nothing; the one after emits once, with the book's full
    // name.
    const QPoint celula = grid->visualRect(grid->model()->index(0, 0)).center();
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, celula);
    QCOMPARE(referencias.count(), 0);
    m_painel->defineReferenciasDisponiveis(true);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, celula);
    QCOMPARE(referencias.count(), 1);
    QCOMPARE(referencias.first().at(0).toString(), QStringLiteral("Gênesis"));
}

void TestePainel::listaDeVersiculosSegueAGrade()
{
    BT_CONTROLE(cbVersiculo, QComboBox, m_painel, QStringLiteral("cbVersiculo"));
    vaiPara(QStringLiteral("Êxodo 5:1"));
    GridBiblia* grid = m_painel->grid();
    grid->setFocus();
    // Key events reach the grid only in the active window. On platforms that refuse the focus, the
    // test skips instead of failing.
    QApplication::setActiveWindow(m_painel);
    QSignalSpy versiculoMudou(m_painel, &TPainelBiblia::versiculoMudou);
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Down);
    if (!grid->hasFocus()) QSKIP("no keyboard focus on this platform");
    // Two Down keys from verse 1 focus row 2, and the verse list shows "3". Choosing index 1 in
    // the list afterwards focuses row 1, so the link works in both directions.
    QCOMPARE(grid->linhaFocada(), 2);
    QCOMPARE(cbVersiculo->currentText(), QStringLiteral("3"));
    QCOMPARE(versiculoMudou.count(), 0); // following the grid does not move it again

    cbVersiculo->setCurrentIndex(1);
    QCOMPARE(grid->linhaFocada(), 1);
}

void TestePainel::zoomNaoGrava()
{
    BT_CONTROLE(btnAmplia, QPushButton, m_painel, QStringLiteral("btnAmplia"));
    BT_CONTROLE(btnReduz, QPushButton, m_painel, QStringLiteral("btnReduz"));
    BT_CONTROLE(btnVoltar, QPushButton, m_painel, QStringLiteral("btnVoltar"));
    vaiPara(QStringLiteral("Gênesis 1:1"));
    // Each zoom click changes the grid font by one point: two enlargements and one reduction end
    // one point above the start. The stored FonteBiblia must still be the default string, so zoom
    // lives only in the panel.
    const int tamanho = m_painel->grid()->fonte().pointSize();
    QVERIFY(btnAmplia->isVisible());
    btnAmplia->click();
    btnAmplia->click();
    QCOMPARE(m_painel->grid()->fonte().pointSize(), tamanho + 2);
    btnReduz->click();
    QCOMPARE(m_painel->grid()->fonte().pointSize(), tamanho + 1);
    QCOMPARE(PegaCampoSQL(QStringLiteral("select FonteBiblia from configPessoal where usuario = 1"),
                          QStringLiteral("FonteBiblia"))
                 .valorOu({}),
             QStringLiteral("font=Tahoma\r\nsize=10\r\ncolor=0\r\nstyle=[]"));
    btnVoltar->click();
    QVERIFY(!m_painel->leituraVisivel());
    // Back returns to the book page, where the zoom buttons are hidden again.
    QVERIFY(!btnAmplia->isVisible());
}

void TestePainel::contagemDeAnotacoesNosTiles()
{
    // On the first tab, tile 2 is Êxodo and tile 1 is Gênesis. The annotations below go to Êxodo
    // 1, rows 1 and 2.
    BT_CONTROLE(lbAnotacoes02, QLabel, m_painel, QStringLiteral("lbAnotacoes02"));
    BT_CONTROLE(lbAnotacoes01, QLabel, m_painel, QStringLiteral("lbAnotacoes01"));
    vaiPara(QStringLiteral("Êxodo 1:2"));
    GridBiblia* grid = m_painel->grid();
    // Each write updates the tile count at once: two notes give "2 )", and writing an empty text
    // removes a note, counting down to "0 )". Gênesis keeps "0 )" throughout.
    QVERIFY(grid->gravaAnotacao(1, QStringLiteral("nota")));
    QVERIFY(grid->gravaAnotacao(2, QStringLiteral("outra")));
    QCOMPARE(lbAnotacoes02->text(), QStringLiteral("2 )"));
    QCOMPARE(lbAnotacoes01->text(), QStringLiteral("0 )"));
    QVERIFY(grid->gravaAnotacao(1, QString()));
    QCOMPARE(lbAnotacoes02->text(), QStringLiteral("1 )"));
    QVERIFY(grid->gravaAnotacao(2, QString()));
    QCOMPARE(lbAnotacoes02->text(), QStringLiteral("0 )"));
}

void TestePainel::itensDoMenuGravamConfiguracao()
{
    BT_CONTROLE(popItemReferenciaTexto, QAction, m_painel, QStringLiteral("popItemReferenciaTexto"));
    BT_CONTROLE(popItemAspas, QAction, m_painel, QStringLiteral("popItemAspas"));
    BT_CONTROLE(popItemNumero, QAction, m_painel, QStringLiteral("popItemNumero"));
    BT_CONTROLE(popItemCorFundo, QAction, m_painel, QStringLiteral("popItemCorFundo"));
    BT_CONTROLE(popItemMapas, QAction, m_painel, QStringLiteral("popItemMapas"));
    BT_CONTROLE(popItemReferencia, QAction, m_painel, QStringLiteral("popItemReferencia"));
    BT_CONTROLE(popItemCorSelecao, QAction, m_painel, QStringLiteral("popItemCorSelecao"));
    BT_CONTROLE(popItemFonte, QAction, m_painel, QStringLiteral("popItemFonte"));
    // Defaults: copy with reference and text, no quotes, verse numbers on.
    QVERIFY(popItemReferenciaTexto->isChecked());
    QVERIFY(!popItemAspas->isChecked());
    QVERIFY(popItemNumero->isChecked());
    QCOMPARE(popItemCorFundo->text(), QStringLiteral("Cor de F&undo"));
    QVERIFY(!popItemMapas->isVisible());

    // Each trigger writes both to Config() and to the user's configPessoal row. popItemReferencia
    // sets ModoCopia to 4, and the quotes and number items flip their values.
    popItemReferencia->trigger();
    popItemAspas->trigger();
    popItemNumero->trigger();
    QCOMPARE(Config().inteiro(Configuracao::ModoCopia), 4);
    QVERIFY(Config().logico(Configuracao::UsaAspas));
    QVERIFY(!Config().logico(Configuracao::UsaNro));
    QCOMPARE(PegaInteiroSQL(QStringLiteral("select ModoCopia from configPessoal where usuario = 1")), 4);
    QCOMPARE(PegaInteiroSQL(QStringLiteral("select UsaAspas from configPessoal where usuario = 1")), 1);
    QCOMPARE(PegaInteiroSQL(QStringLiteral("select UsaNro from configPessoal where usuario = 1")), 0);

    // Colours are stored with red in the low byte: blue (0,0,255) is stored as 0xFF0000 and
    // (1,2,3) as 0x030201. The grid itself receives the QColor.
    RoteiroDialogos::RespondeCor(QColor(0, 0, 255));
    popItemCorFundo->trigger();
    QCOMPARE(PegaInteiroSQL(QStringLiteral("select CorFundoBiblia from configPessoal where usuario = 1")),
             0xFF0000);
    QCOMPARE(m_painel->grid()->corFundo(), QColor(0, 0, 255));
    RoteiroDialogos::RespondeCor(QColor(1, 2, 3));
    popItemCorSelecao->trigger();
    QCOMPARE(Config().inteiro(Configuracao::CorSelecaoVersiculo), 0x030201);
    QCOMPARE(PegaInteiroSQL(QStringLiteral("select CorSelecaoVersiculo from configPessoal where usuario = 1"))
                 .valorOu({}),
             0x030201);
    // A cancelled colour dialog, answered with nullopt, leaves the stored background unchanged.
    RoteiroDialogos::RespondeCor(std::nullopt);
    popItemCorFundo->trigger();
    QCOMPARE(Config().inteiro(Configuracao::CorFundoBiblia), 0xFF0000);

    // The font is stored as these four lines joined by CRLF and applied to both the text style and
    // the selection style. "color=255" follows the same byte order as the colours and gives red
    // text. Choosing a font leaves the background alone, and a cancelled font dialog keeps the
    // stored font.
    const QStringList fonte = {QStringLiteral("font=Courier"), QStringLiteral("size=14"),
                               QStringLiteral("color=255"), QStringLiteral("style=[fsBold,fsItalic]")};
    RoteiroDialogos::RespondeFonte(fonte);
    popItemFonte->trigger();
    QCOMPARE(Config().fonte(Configuracao::FonteBiblia), fonte);
    QCOMPARE(PegaCampoSQL(QStringLiteral("select FonteBiblia from configPessoal where usuario = 1"),
                          QStringLiteral("FonteBiblia"))
                 .valorOu({}),
             fonte.join(QStringLiteral("\r\n")));
    for (const EstiloGrade* estilo : {&m_painel->grid()->estiloTexto(), &m_painel->grid()->estiloSelecao()}) {
        QCOMPARE(estilo->fonte.pointSize(), 14);
        QVERIFY(estilo->fonte.bold() && estilo->fonte.italic());
        QCOMPARE(estilo->corTexto, QColor(255, 0, 0));
    }
    QCOMPARE(m_painel->grid()->corFundo(), QColor(0, 0, 255)); // the colours stay
    RoteiroDialogos::RespondeFonte(std::nullopt);
    popItemFonte->trigger();
    QCOMPARE(Config().fonte(Configuracao::FonteBiblia), fonte);

    // A new panel starts from the stored settings.
    TPainelBiblia outro(TPainelBiblia::Hospede::Janela);
    outro.Prepara();
    BT_CONTROLE(outroReferencia, QAction, outro, QStringLiteral("popItemReferencia"));
    BT_CONTROLE(outroAspas, QAction, outro, QStringLiteral("popItemAspas"));
    BT_CONTROLE(outroCorFundo, QAction, outro, QStringLiteral("popItemCorFundo"));
    QVERIFY(outroReferencia->isChecked());
    QVERIFY(outroAspas->isChecked());
    QCOMPARE(outroCorFundo->text(), QStringLiteral("Cor de &Fundo"));
    QCOMPARE(outro.grid()->corFundo(), QColor(0, 0, 255));
    QCOMPARE(outro.grid()->fonte().pointSize(), 14);

    // Puts back the default values and reloads the user scope. The database outlives this test,
    // and later tests expect the defaults, such as copies with verse numbers and the "size=10"
    // font.
    QVERIFY(ExecutaSQL(
                QStringLiteral("update configPessoal set ModoCopia = 2, UsaAspas = 0, UsaNro = 1, "
                               "CorFundoBiblia = 16777215, CorSelecaoVersiculo = 16764057, FonteBiblia = ?"),
                {QStringLiteral("font=Tahoma\r\nsize=10\r\ncolor=0\r\nstyle=[]")})
                .ok());
    QVERIFY(CarregaConfiguracoes(EscopoConfig::Usuario).ok());
}

void TestePainel::copiaParaAreaDeTransferencia()
{
    vaiPara(QStringLiteral("Gênesis 3:3"));
    GridBiblia* grid = m_painel->grid();
    // Row 2 is focused and row 1 is added to the selection, so two rows are selected with the
    // lower one focused.
    grid->focaLinha(2);
    grid->selectionModel()->select(grid->modelo()->index(1, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    m_painel->CopiaTexto();
    // Rows reported bottom first are walked upwards: ascending verses.
    const QString copia = QApplication::clipboard()->text();
    // The header joins the first and the last verse ("3:2-3"), each line reads "number - text",
    // and lines are separated by CRLF. TextoCopia returns the same text that went to the
    // clipboard.
    QCOMPARE(copia, QStringLiteral("Gênesis 3:2-3\r\n2 - Texto GN 3:2\r\n3 - Texto GN 3:3"));
    QCOMPARE(m_painel->TextoCopia(), copia);
    // A drag carries the same text.
    std::unique_ptr<QMimeData> arraste(grid->criaDadosArraste());
    QVERIFY(arraste);
    QCOMPARE(arraste->text(), copia);

    // Ctrl+C and Delete act on the grid while it has the focus.
    BT_CONTROLE(copiar, QAction, m_painel, QStringLiteral("popItemCopiar"));
    BT_CONTROLE(remover, QAction, m_painel, QStringLiteral("popItemRemover"));
    // Both actions are attached to the grid, so their shortcuts work while the grid has the focus.
    QVERIFY(grid->actions().contains(copiar));
    QVERIFY(grid->actions().contains(remover));
    QCOMPARE(copiar->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
    QCOMPARE(remover->shortcut(), QKeySequence(Qt::Key_Delete));

    // Nothing focused: nothing copied.
    grid->modelo()->defineLinhas({});
    QApplication::clipboard()->setText(QStringLiteral("antes"));
    m_painel->CopiaTexto();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("antes"));
    QVERIFY(!grid->criaDadosArraste());
}

void TestePainel::hospedeDoUsuario()
{
    // Created without a parent, so the test deletes it at the end.
    TPainelBiblia* docado = CriaPainelBiblia(nullptr);
    docado->Prepara();
    // With TipoBiblia "P", BibliaDoUsuario returns the docked panel and creates no separate
    // window. With "F" it creates the window, shows it on top with the title "Bíblia" and returns
    // that window's panel.
    Config().define(Configuracao::TipoBiblia, QStringLiteral("P"));
    QCOMPARE(BibliaDoUsuario(), docado);
    QVERIFY(!TfrmBiblia::Instancia(false));

    Config().define(Configuracao::TipoBiblia, QStringLiteral("F"));
    TPainelBiblia* separado = BibliaDoUsuario();
    QVERIFY(TfrmBiblia::Instancia(false));
    QCOMPARE(separado, TfrmBiblia::Instancia(false)->painel());
    QVERIFY(TfrmBiblia::Instancia(false)->isVisible());
    QCOMPARE(TfrmBiblia::Instancia(false)->windowTitle(), QStringLiteral("Bíblia"));
    QVERIFY(TfrmBiblia::Instancia(false)->windowFlags() & Qt::WindowStaysOnTopHint);

    // A favourite opened from the ribbon goes to the host of the setting.
    QVERIFY(AdicionaFavorito(QStringLiteral("RT"), 2, 3, 1, QString(), QString()).ok());
    DefineExecutorDialogo([](QDialog* d) {
        auto* f = static_cast<TfrmFavoritos*>(d);
        f->gridLista()->setCurrentIndex(f->gridLista()->model()->index(0, 0));
        f->Abre();
        return d->result();
    });
    AbreFavoritos(nullptr);
    DefineExecutorDialogo({});
    // The favourite opens in the separate window's panel, the host chosen by the setting, while
    // the docked panel stays on its book page.
    QVERIFY(separado->leituraVisivel());
    QCOMPARE(separado->nomeLivro(), QStringLiteral("Rute"));
    QCOMPARE(separado->versiculo(), 3);
    QVERIFY(!docado->leituraVisivel());
    // Empties the favourites table for later tests.
    QVERIFY(ExecutaSQL(QStringLiteral("delete from favoritos")).ok());

    // Closing frees the window; the next request creates a new one at Gênesis 1.
    TfrmBiblia::Instancia(false)->close();
    // The window is freed only after close returns, so the test polls until Instancia(false)
    // reports none. BibliaDoUsuario then creates a new window starting at Gênesis.
    QTRY_VERIFY(!TfrmBiblia::Instancia(false));
    QCOMPARE(BibliaDoUsuario()->nomeLivro(), QStringLiteral("Gênesis"));
    TfrmBiblia::Instancia(false)->close();
    QTRY_VERIFY(!TfrmBiblia::Instancia(false));
    // Restores the docked host for later tests.
    Config().define(Configuracao::TipoBiblia, QStringLiteral("P"));
    delete docado;
}

void TestePainel::janelaSeparadaEscondeSeInativa()
{
    TfrmBiblia* janela = MostraJanelaBiblia();
    QApplication::setActiveWindow(janela);
    // Activation may arrive asynchronously, so it is polled.
    QTRY_VERIFY(janela->isActiveWindow());
    // One of its own dialogs taking the activation keeps it.
    auto* dialogo = new QDialog(janela); // freed with the window
    dialogo->show();
    QApplication::setActiveWindow(dialogo);
    // Gives the window time to react to the change of activation before checking that it stayed
    // visible.
    QTest::qWait(50);
    QVERIFY(janela->isVisible());
    dialogo->hide();
    // Another program's window (here: an unrelated one) hides it, keeping its state.
    janela->painel()->AbreReferencia(QStringLiteral("Rute 2:2"));
    QApplication::setActiveWindow(janela);
    // Activating a window unrelated to the Bible window hides the Bible window without destroying
    // it. Showing it again returns the same instance, still on Rute.
    QWidget outra;
    outra.show();
    QApplication::setActiveWindow(&outra);
    QTRY_VERIFY(!janela->isVisible());
    QCOMPARE(TfrmBiblia::Instancia(false), janela);
    QCOMPARE(MostraJanelaBiblia()->painel()->nomeLivro(), QStringLiteral("Rute"));
    janela->close();
    QTRY_VERIFY(!TfrmBiblia::Instancia(false));
}

// The separate window's background is the main window's paper texture; its book tabs take their
// shades from that palette and were drawn black.
void TestePainel::abasDaJanelaSobreOPapelDeParede()
{
    // Gives the separate window a main window named frmPrincipal whose hidden Fundo label holds a
    // flat, light 64x64 pixmap, the paper texture described above.
    QMainWindow principal;
    principal.setObjectName(QStringLiteral("frmPrincipal"));
    QPixmap papel(64, 64);
    papel.fill(QColor(0xf1, 0xee, 0xe6));
    auto* fundo = new QLabel(&principal);
    fundo->setObjectName(QStringLiteral("Fundo"));
    fundo->setPixmap(papel);
    fundo->hide();
    TfrmBiblia* janela = MostraJanelaBiblia();
    auto* abas = ExigeControle<QTabBar>(janela, "pcLivros");
    QVERIFY(abas->count() >= 2);
    // Grabs the tab bar as an image and averages the grey level of each tab that lies wholly
    // inside it.
    const QImage imagem = abas->grab().toImage();
    int vistas = 0;
    for (int i = 0; i < abas->count(); ++i) {
        const QRect r = abas->tabRect(i);
        if (!imagem.rect().contains(r)) continue; // scrolled out of view
        ++vistas;
        qint64 soma = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                soma += qGray(imagem.pixel(x, y));
        // qMax keeps the divisor at least 1 for an empty tab rectangle.
        const qint64 media = soma / qMax<qint64>(1, qint64(r.width()) * r.height());
        // Light behind a few dark letters; a black box averages far below.
        QVERIFY2(media > 150,
                 qPrintable(QStringLiteral("aba %1 (%2): média %3").arg(i).arg(abas->tabText(i)).arg(media)));
    }
    // At least two tabs must have been measured, so a bar with every tab scrolled away cannot pass
    // silently.
    QVERIFY(vistas >= 2);
    janela->close();
    QTRY_VERIFY(!TfrmBiblia::Instancia(false));
}

void TestePainel::traducoesAoLado()
{
    // The main text has three verses in Genesis 1; one translation lacks the third, another has
    // a fourth.
    QCOMPARE(CriaTraducaoFicticia(QStringLiteral("MEN"), QStringLiteral("Menos"), 3,
                                  {{QStringLiteral("GN 1"), 2}}),
             QString());
    QCOMPARE(CriaTraducaoFicticia(QStringLiteral("MAIS"), QStringLiteral("Mais"), 3,
                                  {{QStringLiteral("GN 1"), 4}}),
             QString());
    // These two have the default verse counts. Together with MEN and MAIS they make four
    // translations, one more than the panel shows at once.
    QCOMPARE(CriaTraducaoFicticia(QStringLiteral("OUTRA"), QStringLiteral("Outra")), QString());
    QCOMPARE(CriaTraducaoFicticia(QStringLiteral("QUARTA"), QStringLiteral("Quarta")), QString());
    // Highlights verse 3 of Genesis 1 in green. The code is the key carried by the model rows
    // compared below.
    const qint64 terceiro = CodigoVersiculo(QStringLiteral("GN"), 1, 3);
    QVERIFY(DestacaVersiculos({terceiro}, 1, 0x00FF00).ok());
    GridBiblia* grid = m_painel->grid();
    ModeloCapitulo* modelo = grid->modelo();

    vaiPara(QStringLiteral("Gênesis 1:1"));
    QCOMPARE(modelo->rowCount(), 3);
    // With no translation chosen, the header and the translation columns are hidden.
    QVERIFY(grid->isHeaderHidden());
    QVERIFY(grid->header()->isSectionHidden(cxTraducao1));

    // Chosen in the menu: stored for the user, shown at once.
    BT_CONTROLE(menu, QMenu, m_painel, QStringLiteral("popItemTraducoes"));
    // aboutToShow is emitted before each lookup, since the translation items are sought only once
    // the menu has been prepared. Each trigger adds its translation, stores the list as "MEN,MAIS"
    // and reloads the grid.
    emit menu->aboutToShow();
    BT_CONTROLE(men, QAction, m_painel, QStringLiteral("popItemTraducao_MEN"));
    men->trigger();
    emit menu->aboutToShow();
    BT_CONTROLE(mais, QAction, m_painel, QStringLiteral("popItemTraducao_MAIS"));
    mais->trigger();
    QCOMPARE(m_painel->traducoesVisiveis(), (QStringList{QStringLiteral("MEN"), QStringLiteral("MAIS")}));
    QCOMPARE(PegaCampoSQL(QStringLiteral("select traducoesBiblia from configPessoal where usuario = 1"),
                          QStringLiteral("traducoesBiblia"))
                 .valorOu({}),
             QStringLiteral("MEN,MAIS"));

    // Rows take the union of verse numbers: MEN has 2, the main text 3 and MAIS 4, so there are 4
    // rows.
    QCOMPARE(modelo->rowCount(), 4);
    QVERIFY(!grid->isHeaderHidden());
    QVERIFY(!grid->header()->isSectionHidden(cxTraducao1));
    QVERIFY(!grid->header()->isSectionHidden(cxTraducao2));
    QVERIFY(grid->header()->isSectionHidden(cxTraducao3));
    QCOMPARE(modelo->headerData(cxTraducao2, Qt::Horizontal).toString(), QStringLiteral("MAIS"));
    // The translations sit between the text and the annotation mark.
    QVERIFY(grid->header()->visualIndex(cxTexto) < grid->header()->visualIndex(cxTraducao1));
    QVERIFY(grid->header()->visualIndex(cxTraducao2) < grid->header()->visualIndex(cxAnotacao));
    // Translation cells hold the text made by CriaTraducaoFicticia, including its surrounding
    // spaces.
    QCOMPARE(modelo->linha(0).texto, TextoFicticio(QStringLiteral("GN"), 1, 1));
    QCOMPARE(modelo->textoTraducao(0, 0), QStringLiteral(" Menos GN 1:1 "));
    QCOMPARE(modelo->textoTraducao(0, 1), QStringLiteral(" Mais GN 1:1 "));
    // The verse "Menos" lacks: an empty cell on the main text's row, with its highlight.
    QCOMPARE(modelo->linha(2).codigo, terceiro);
    QCOMPARE(modelo->linha(2).cor, qint64(0x00FF00));
    QCOMPARE(modelo->textoTraducao(2, 0), QString());
    QCOMPARE(modelo->textoTraducao(2, 1), QStringLiteral(" Mais GN 1:3 "));
    // The verse only "Mais" has: a row of its own, no verse of the main text under it.
    QCOMPARE(modelo->linha(3).versiculo, 4);
    QCOMPARE(modelo->linha(3).codigo, qint64(0));
    QCOMPARE(modelo->linha(3).texto, QString());
    QCOMPARE(modelo->textoTraducao(3, 1), QStringLiteral(" Mais GN 1:4 "));

    // The highlight colours the whole row, translations included.
    QApplication::processEvents();
    const QImage imagem = grid->viewport()->grab().toImage();
    for (int coluna : {int(cxTexto), int(cxTraducao1), int(cxTraducao2)}) {
        const QRect celula = grid->visualRect(modelo->index(2, coluna));
        QVERIFY(!celula.isEmpty());
        QCOMPARE(imagem.pixelColor(celula.right() - 2, celula.bottom() - 1), QColor(0, 255, 0));
    }

    // The extra row takes no marks and copies nothing.
    grid->focaLinha(3);
    QCOMPARE(grid->textoCopia(), QString());
    QVERIFY(!grid->gravaAnotacao(3, QStringLiteral("nota")));
    QCOMPARE(PegaInteiroSQL(QStringLiteral("select count(*) from anotacoes where codigoVersiculo = 0")), 0);

    // Copies carry the translations, marked, when the user asks.
    BT_CONTROLE(copiaTraducoes, QAction, m_painel, QStringLiteral("popItemCopiaTraducoes"));
    grid->focaLinha(1);
    // Without the setting, the copy holds only the main text. With it, each translation follows as
    // its own block, titled with its code in brackets. A second trigger turns the setting off
    // again.
    QCOMPARE(grid->textoCopia(), QStringLiteral("Gênesis 1:2\r\n2 - Texto GN 1:2"));
    copiaTraducoes->trigger();
    QVERIFY(Config().logico(Configuracao::CopiaTraducoes));
    QCOMPARE(grid->textoCopia(),
             QStringLiteral("Gênesis 1:2\r\n2 - Texto GN 1:2\r\nGênesis 1:2 (MEN)\r\n2 - Menos GN "
                            "1:2\r\nGênesis 1:2 (MAIS)\r\n2 - Mais GN 1:2"));
    copiaTraducoes->trigger();
    QVERIFY(!Config().logico(Configuracao::CopiaTraducoes));

    // At most three; the next chapter keeps them.
    emit menu->aboutToShow();
    BT_CONTROLE(outra, QAction, m_painel, QStringLiteral("popItemTraducao_OUTRA"));
    outra->trigger();
    emit menu->aboutToShow();
    BT_CONTROLE(quarta, QAction, m_painel, QStringLiteral("popItemTraducao_QUARTA"));
    QVERIFY(!quarta->isEnabled());
    QVERIFY(!grid->header()->isSectionHidden(cxTraducao3));
    m_painel->Proximo();
    QCOMPARE(modelo->rowCount(), 3);
    QCOMPARE(modelo->textoTraducao(0, 2), QStringLiteral(" Outra GN 2:1 "));

    // A translation removed leaves the choice but no column text; another panel (the separate
    // window) follows the stored choice.
    QVERIFY(RemoveTraducao(QStringLiteral("OUTRA")).ok());
    QApplication::processEvents();
    QCOMPARE(modelo->textoTraducao(0, 2), QString());
    TPainelBiblia outro(TPainelBiblia::Hospede::Janela);
    outro.Prepara();
    QCOMPARE(outro.traducoesVisiveis().size(), 3);
    // Clearing the stored list empties it in both panels, hides the header and keeps three rows.
    QVERIFY(GravaTraducoesVisiveis({}).ok());
    QVERIFY(m_painel->traducoesVisiveis().isEmpty());
    QVERIFY(outro.traducoesVisiveis().isEmpty());
    QCOMPARE(modelo->rowCount(), 3);
    QVERIFY(grid->isHeaderHidden());
    // Removes the remaining translations and the highlight, returning the shared database to its
    // earlier state.
    for (const QString& a : {QStringLiteral("MEN"), QStringLiteral("MAIS"), QStringLiteral("QUARTA")})
        QVERIFY(RemoveTraducao(a).ok());
    QVERIFY(RemoveDestaques({terceiro}, 1).ok());
}

// QTEST_MAIN supplies a main function that creates a QApplication, which the widget tests need.
// The moc include compiles this file's Q_OBJECT class.
QTEST_MAIN(TestePainel)
#include "tst_painel.moc"
