// The passage printing window and the report preview: the lists and their rules, the heading,
// the preview's pages, search, printing (dialog answered by the test) and saving.
#include "base/relogio.h"
#include "kit/dialogos.h"
#include "relatorios/ui/frmimprimirtrecho.h"
#include "relatorios/ui/frmvisualizacao.h"
#include "support/ambiente.h"
#include "support/bibliaficticia.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QtTest>

class TesteImprimirTrecho : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void listas_data();
    void listas();
    void imprimeAbreVisualizacao();
    void visualizacaoProcuraImprimeESalva();

private:
    void escolhe(QComboBox* c, const QString& texto);
    PastaDadosTeste m_pasta;
};

void TesteImprimirTrecho::initTestCase()
{
    // Every other step writes into this folder: the database here, and the printed PDF in the last
    // test.
    QVERIFY(m_pasta.valido());
    // CriaBancoTeste and CriaBibliaFicticia return an empty string on success, so if either fails,
    // QCOMPARE prints the error text it returned.
    QCOMPARE(CriaBancoTeste(m_pasta.caminho() + QStringLiteral("BibliaTessar.db")), QString());
    QCOMPARE(CriaBibliaFicticia(3), QString());
    // Dialogs are answered from the script rather than shown, and their messages are recorded so
    // tests can count them.
    RoteiroDialogos::Ativa();
    // Pinning the program's clock makes any date or time printed in a report the same on every
    // run.
    Relogio::Fixa(QDateTime(QDate(2026, 3, 4), QTime(10, 20)));
}

void TesteImprimirTrecho::init()
{
    // QtTest calls init before each test function and each data row, so scripted answers and
    // recorded messages never carry over.
    RoteiroDialogos::Limpa();
    // An empty answer removes any print-dialog response that a previous test installed.
    DefineRespostaImpressao({});
}

void TesteImprimirTrecho::escolhe(QComboBox* c, const QString& texto)
{
    // findText matches the whole text, case-sensitively, so "3" does not select "23".
    const int i = c->findText(texto);
    // QVERIFY2 returns only from this helper. The calling test goes on but is marked failed, with
    // the missing text in the report.
    QVERIFY2(i >= 0, qPrintable(texto));
    c->setCurrentIndex(i);
}

void TesteImprimirTrecho::listas_data()
{
    QTest::addColumn<int>("testamento");
    QTest::addColumn<QString>("livro");
    QTest::addColumn<QString>("capIni");
    QTest::addColumn<QString>("capFim");
    QTest::addColumn<bool>("versiculos");
    QTest::addColumn<QString>("verFim");
    // A range inside one chapter turns the verse boxes on, and the last verse of the chapter is
    // preselected as the end.
    QTest::newRow("Salmos 23 a 23 liga os versículos") << 0 << "Salmos"
                                                       << "23"
                                                       << "23" << true << "3";
    // A range over several chapters leaves both verse boxes disabled, so verFim is not checked.
    QTest::newRow("Gênesis 1 a 50 desliga") << 0 << "Gênesis"
                                            << "1"
                                            << "50" << false << "";
    QTest::newRow("Novo testamento") << 1 << "João"
                                     << "3"
                                     << "3" << true << "3";
}

void TesteImprimirTrecho::listas()
{
    QFETCH(int, testamento);
    QFETCH(QString, livro);
    QFETCH(QString, capIni);
    QFETCH(QString, capFim);
    QFETCH(bool, versiculos);
    QFETCH(QString, verFim);
    TfrmImprimirTrecho j;
    QCOMPARE(j.windowTitle(), QStringLiteral("Imprimir Trecho da Bíblia"));
    // At start: the Old Testament, its first book, chapters 1 to the last.
    QCOMPARE(j.cbbTestamento()->currentText(), QStringLiteral("Antigo"));
    QCOMPARE(j.cbbLivro()->currentText(), QStringLiteral("Gênesis"));
    QCOMPARE(j.cbbCapituloFinal()->currentText(), QStringLiteral("50"));
    QVERIFY(!j.cbbVersiculoInicial()->isEnabled());
    // Changing the testament refills the book list, and a new book resets the start chapter to 1,
    // as the next checks show.
    j.cbbTestamento()->setCurrentIndex(testamento);
    escolhe(j.cbbLivro(), livro);
    QCOMPARE(j.cbbCapituloInicial()->currentText(), QStringLiteral("1"));
    escolhe(j.cbbCapituloInicial(), capIni);
    escolhe(j.cbbCapituloFinal(), capFim);
    // Both verse boxes follow the same rule, so they are checked together against the row.
    QCOMPARE(j.cbbVersiculoInicial()->isEnabled(), versiculos);
    QCOMPARE(j.cbbVersiculoFinal()->isEnabled(), versiculos);
    if (versiculos) {
        QCOMPARE(j.cbbVersiculoInicial()->currentText(), QStringLiteral("1"));
        QCOMPARE(j.cbbVersiculoFinal()->currentText(), verFim);
    }
}

void TesteImprimirTrecho::imprimeAbreVisualizacao()
{
    TfrmImprimirTrecho j;
    j.cbbTestamento()->setCurrentIndex(1);
    escolhe(j.cbbLivro(), QStringLiteral("João"));
    escolhe(j.cbbCapituloInicial(), QStringLiteral("3"));
    escolhe(j.cbbCapituloFinal(), QStringLiteral("3"));
    // João 3 from verse 2 to the preselected last verse, 3, gives two verses, hence the two detail
    // lines below.
    escolhe(j.cbbVersiculoInicial(), QStringLiteral("2"));
    // imprime only starts the generation. The preview window appears later, so the test polls for
    // it for up to 20 s.
    QVERIFY(j.imprime());
    QTRY_VERIFY_WITH_TIMEOUT(j.ultimaVisualizacao(), 20000);
    TfrmVisualizacao* v = j.ultimaVisualizacao();
    // Either the maximized flag or the window state is accepted, since the state may be set before
    // the window is shown.
    QVERIFY(v->isMaximized() || v->windowState() & Qt::WindowMaximized);
    QCOMPARE(v->documento().linhasDetalhe.size(), 2);
    // A pixmap wider than 100 px shows that a page was actually rendered into the label.
    QVERIFY(v->imgPagina()->pixmap().width() > 100);
    QVERIFY(RoteiroDialogos::Mensagens().isEmpty());
    v->close();
}

void TesteImprimirTrecho::visualizacaoProcuraImprimeESalva()
{
    TfrmImprimirTrecho j;
    QVERIFY(j.imprime()); // Gênesis 1 to 50
    QTRY_VERIFY_WITH_TIMEOUT(j.ultimaVisualizacao(), 20000);
    // QPointer goes null if the preview deletes itself, rather than dangling.
    QPointer<TfrmVisualizacao> v = j.ultimaVisualizacao();
    const int paginas = int(v->documento().paginas.size());
    QVERIFY(paginas >= 2);
    QCOMPARE(v->lstPaginas()->count(), paginas);
    // Search goes forward through the pages, then says when there is no more.
    QVERIFY(v->procura(QStringLiteral("Texto GN 50:3")));
    QCOMPARE(v->paginaAtual(), paginas - 1);
    // Searching again from the last page finds nothing more and returns false.
    QVERIFY(!v->procura(QStringLiteral("Texto GN 50:3")));
    // After the failed search, the next one lands on page 0, where the heading names the chapter
    // range.
    QVERIFY(v->procura(QStringLiteral("capítulo 1 a 50")));
    QCOMPARE(v->paginaAtual(), 0);

    // The page keeps the width of its area as the window changes size, and one column of pages.
    auto* area = v->findChild<QScrollArea*>(QStringLiteral("scrPagina"));
    auto* pagina = v->findChild<QLabel*>(QStringLiteral("imgPagina"));
    QVERIFY(area && pagina);
    QVERIFY(!v->lstPaginas()->isWrapping());
    for (const int largura : {700, 1100}) {
        // showNormal leaves the maximized state, which would otherwise ignore the resize.
        v->showNormal();
        v->resize(largura, 700);
        // The page label tracks the viewport minus 24 px. For example, a 680 px viewport gives a
        // 656 px page.
        QTRY_COMPARE(pagina->width(), area->viewport()->width() - 24);
    }

    // A cancelled print dialog prints nothing; an accepted one prints every page.
    DefineRespostaImpressao([] { return std::optional<QString>(); });
    QVERIFY(!ImprimeDocumento(v->documento(), v));
    const QString impresso = m_pasta.caminho() + QStringLiteral("impresso.pdf");
    DefineRespostaImpressao([impresso] { return std::optional<QString>(impresso); });
    QVERIFY(ImprimeDocumento(v->documento(), v));
    QProcess leitor;
    // With "-" as the output, pdftotext writes the text to standard output. This requires
    // pdftotext to be on the PATH.
    leitor.start(QStringLiteral("pdftotext"), {impresso, QStringLiteral("-")});
    QVERIFY(leitor.waitForFinished(60000));
    const QString texto = QString::fromUtf8(leitor.readAllStandardOutput());
    // The footers of the first and the last page prove that every page was printed.
    QVERIFY(texto.contains(QStringLiteral("Página 1 de %1").arg(paginas)));
    QVERIFY(texto.contains(QStringLiteral("Página %1 de %1").arg(paginas)));

    // Saving: the file dialog's answer picks the device by extension; cancelling saves nothing.
    RoteiroDialogos::RespondeArquivo(QString());
    v->salva();
    const QString html = m_pasta.caminho() + QStringLiteral("salvo.htm");
    RoteiroDialogos::RespondeArquivo(html);
    QSignalSpy salvo(v.data(), &TfrmVisualizacao::salvo);
    v->salva();
    // Saving runs in the background: salvando is already true when salva returns.
    QVERIFY(v->salvando());
    QVERIFY(salvo.wait(20000));
    QCOMPARE(salvo.takeFirst().at(0).toBool(), true);
    QVERIFY(QFile::exists(html));
    // The target folder does not exist, so the save fails, emits salvo(false) and shows exactly
    // one message.
    RoteiroDialogos::RespondeArquivo(m_pasta.caminho() + QStringLiteral("naoexiste/x.pdf"));
    v->salva();
    QVERIFY(salvo.wait(20000));
    QCOMPARE(salvo.takeFirst().at(0).toBool(), false);
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 1);
    QVERIFY2(RoteiroDialogos::Mensagens().first().texto.contains(QStringLiteral("Não foi possível salvar")),
             qPrintable(RoteiroDialogos::Mensagens().first().texto));
    v->close();
}

QTEST_MAIN(TesteImprimirTrecho)
#include "tst_imprimirtrecho.moc"
