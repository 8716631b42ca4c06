/*
 * Tests the help lookup, which turns a context number or a keyword into a page path inside a help
 * folder and falls back to the index when no page matches. It also covers the single help window
 * that AbreAjuda opens or reuses, F1 routing from any widget to the page set on its window, and
 * that the build and the install hold a byte-for-byte copy of every page. init writes a temporary
 * help folder with three pages and points the program at it. cleanup deletes the help window and
 * clears the folder before the temporary folder goes away.
 */
#include "base/ajuda.h"
#include "kit/abrejanela.h"
#include "kit/frmajuda.h"
#include "support/controles.h"

#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

namespace {

// Every page the program can ask for, the index and every page of the repository's folder are
// in `pasta`, as files with the repository's bytes.
void ConfereCopia(const QString& pasta)
{
    // Page names are appended straight to this path, so it must end with a separator.
    const QString fonte = qEnvironmentVariable("BT_AJUDA_FONTE");
    QVERIFY2(!fonte.isEmpty(), "BT_AJUDA_FONTE não definido");
    // The list starts with every .html file in the repository folder. The index and each page the
    // table names are then added, so a table page missing from the folder still gets checked and
    // fails to open.
    QStringList paginas = QDir(fonte).entryList({QStringLiteral("*.html")}, QDir::Files);
    paginas << IndiceAjuda;
    for (const PaginaAjuda& p : PaginasAjuda())
        paginas << p.arquivo;
    paginas.removeDuplicates();
    QVERIFY(paginas.size() > PaginasAjuda().size());
    for (const QString& pagina : std::as_const(paginas)) {
        QFile copia(pasta + pagina), original(fonte + pagina);
        QVERIFY2(copia.open(QIODevice::ReadOnly), qPrintable(pasta + pagina));
        QVERIFY2(original.open(QIODevice::ReadOnly), qPrintable(fonte + pagina));
        const QByteArray bytes = copia.readAll();
        // An empty copy fails even when the original is empty too, so each page must have some
        // content.
        QVERIFY2(!bytes.isEmpty() && bytes == original.readAll(), qPrintable(pasta + pagina));
    }
}

// Writes a minimal page with the given title and a link back to index.html. A failed open records
// the failure and returns from this helper only, so the calling test goes on.
void Grava(const QString& caminho, const QString& titulo)
{
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(
        QStringLiteral("<html><head><title>%1</title></head><body><a href=\"index.html\">i</a></body></html>")
            .arg(titulo)
            .toUtf8());
}

TfrmAjuda* JanelaAjuda()
{
    // The help window that the tests inspect after F1 and that cleanup deletes.
    return static_cast<TfrmAjuda*>(ReferenciaJanelaUnica<TfrmAjuda>().data());
}

} // namespace

class TestAjuda : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void paginaPorContextoEPalavra_data();
    void paginaPorContextoEPalavra();
    void paginasDoProgramaExistem();
    void paginasNaPastaDaCompilacao();
    void paginasInstaladas();
    void teclaF1AbreAPaginaDaJanela();
    void dialogoSemPaginaNaoHerda();
    void indiceEVoltar();

private:
    // Made again in each init, so every test function gets a fresh folder. Resetting it removes
    // the folder from disk.
    std::unique_ptr<QTemporaryDir> m_pasta;
};

void TestAjuda::init()
{
    m_pasta = std::make_unique<QTemporaryDir>();
    QVERIFY(m_pasta->isValid());
    const QString p = m_pasta->path() + QLatin1Char('/');
    Grava(p + QStringLiteral("index.html"), QStringLiteral("Índice"));
    Grava(p + QStringLiteral("opcoes.html"), QStringLiteral("Opções"));
    Grava(p + QStringLiteral("oracoes.html"), QStringLiteral("Orações"));
    // conversor.html is missing on purpose.
    DefinePastaAjuda(p);
    InstalaTeclaAjuda();
}

void TestAjuda::cleanup()
{
    // Deleting the help window makes each test open its own, so indiceEVoltar can count on the
    // back button starting off.
    delete JanelaAjuda();
    // The folder setting is cleared before the temporary folder is deleted, so no later lookup
    // points into a removed directory.
    DefinePastaAjuda(QString());
    m_pasta.reset();
}

void TestAjuda::paginaPorContextoEPalavra_data()
{
    QTest::addColumn<int>("contexto");
    QTest::addColumn<QString>("palavra");
    QTest::addColumn<QString>("pagina");
    QTest::newRow("contexto") << 2700 << QString() << QStringLiteral("opcoes.html");
    QTest::newRow("palavra") << 0 << QStringLiteral("oracoes") << QStringLiteral("oracoes.html");
    QTest::newRow("palavra sem caixa") << 0 << QStringLiteral("ORACOES") << QStringLiteral("oracoes.html");
    // Context 2600 names a page that init did not write, so the lookup falls back to the index.
    QTest::newRow("página ausente") << 2600 << QString() << QStringLiteral("index.html");
    QTest::newRow("contexto desconhecido") << 123456 << QString() << QStringLiteral("index.html");
    QTest::newRow("palavra desconhecida") << 0 << QStringLiteral("xyz") << QStringLiteral("index.html");
    QTest::newRow("nada") << 0 << QString() << QStringLiteral("index.html");
}

void TestAjuda::paginaPorContextoEPalavra()
{
    QFETCH(int, contexto);
    QFETCH(QString, palavra);
    QFETCH(QString, pagina);
    const QString pasta = PastaAjudaPrograma();
    // The context and keyword overloads both return the folder followed by the file name, and the
    // path must match exactly.
    const QString caminho = palavra.isEmpty() ? CaminhoAjuda(pasta, contexto) : CaminhoAjuda(pasta, palavra);
    QCOMPARE(caminho, pasta + pagina);

    // AbreAjuda must land on the same page as CaminhoAjuda and leave the window visible.
    TfrmAjuda* janela = palavra.isEmpty() ? AbreAjuda(contexto) : AbreAjuda(palavra);
    QVERIFY(janela);
    QCOMPARE(janela->paginaAtual(), pasta + pagina);
    QVERIFY(janela->isVisible());
}

void TestAjuda::paginasDoProgramaExistem()
{
    // Every page the table names is in the repository's help folder, with a title, and the
    // index links to it.
    const QString fonte = qEnvironmentVariable("BT_AJUDA_FONTE");
    QVERIFY2(!fonte.isEmpty(), "BT_AJUDA_FONTE não definido");
    QFile indice(fonte + IndiceAjuda);
    QVERIFY(indice.open(QIODevice::ReadOnly));
    const QString textoIndice = QString::fromUtf8(indice.readAll());
    QSet<int> contextos;
    for (const PaginaAjuda& p : PaginasAjuda()) {
        QFile f(fonte + p.arquivo);
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(p.arquivo));
        const QString texto = QString::fromUtf8(f.readAll());
        QVERIFY2(texto.contains(QStringLiteral("<title>")), qPrintable(p.arquivo));
        // The index must link to each page with this exact double-quoted href form.
        QVERIFY2(textoIndice.contains(QStringLiteral("href=\"%1\"").arg(p.arquivo)), qPrintable(p.arquivo));
        // Context 0 marks a page reached only by keyword, so it is left out of the check that
        // non-zero contexts are unique.
        if (p.contexto) {
            QVERIFY2(!contextos.contains(p.contexto), qPrintable(p.arquivo));
            contextos.insert(p.contexto);
        }
    }
}

// The build lays the pages out beside the program, one file per page.
void TestAjuda::paginasNaPastaDaCompilacao()
{
    const QString pasta = qEnvironmentVariable("BT_AJUDA_COMPILADA");
    QVERIFY2(!pasta.isEmpty(), "BT_AJUDA_COMPILADA não definido");
    QVERIFY(QFileInfo(pasta).isDir());
    ConfereCopia(pasta);
}

// An installation (its own CTest entry installs the build into a temporary prefix) holds one
// help folder with every page; where it lies under the prefix is the install rules' business.
void TestAjuda::paginasInstaladas()
{
    const QString prefixo = qEnvironmentVariable("BT_AJUDA_INSTALADA");
    if (prefixo.isEmpty()) QSKIP("Sem instalação de teste (BT_AJUDA_INSTALADA)");
    QStringList pastas;
    // Every subdirectory named ajuda anywhere under the prefix is collected, and exactly one may
    // exist.
    QDirIterator it(prefixo, {QStringLiteral("ajuda")}, QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        pastas << it.next() + QLatin1Char('/');
    QCOMPARE(pastas.size(), 1);
    ConfereCopia(pastas.first());
}

void TestAjuda::teclaF1AbreAPaginaDaJanela()
{
    QWidget janela;
    DefineAjuda(&janela, 2700);
    auto* interno = new QWidget(&janela);
    auto* caixa = new QLineEdit(interno);
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    // The line edit sits two levels below the window, so its page comes from the nearest ancestor
    // that has one.
    QCOMPARE(PaginaAjudaDe(caixa), PastaAjudaPrograma() + QStringLiteral("opcoes.html"));

    QTest::keyClick(caixa, Qt::Key_F1);
    QVERIFY(JanelaAjuda());
    QCOMPARE(JanelaAjuda()->paginaAtual(), PastaAjudaPrograma() + QStringLiteral("opcoes.html"));
    // F1 goes to the help window and is never typed into the focused box.
    QVERIFY(caixa->text().isEmpty());

    // A page named inside the window wins over the window's own.
    DefineAjuda(interno, 0, QStringLiteral("oracoes"));
    QTest::keyClick(caixa, Qt::Key_F1);
    QCOMPARE(JanelaAjuda()->paginaAtual(), PastaAjudaPrograma() + QStringLiteral("oracoes.html"));
}

void TestAjuda::dialogoSemPaginaNaoHerda()
{
    QWidget janela;
    DefineAjuda(&janela, 2700);
    QDialog dialogo(&janela);
    auto* caixa = new QLineEdit(&dialogo);
    // A dialog is a separate top-level window, so it does not pick up its parent's page. A widget
    // with no help set at all also gives an empty page.
    QVERIFY(PaginaAjudaDe(caixa).isEmpty());
    QWidget semNada;
    QVERIFY(PaginaAjudaDe(&semNada).isEmpty());
}

void TestAjuda::indiceEVoltar()
{
    TfrmAjuda* janela = AbreAjuda(2700);
    BT_CONTROLE(btnIndice, QPushButton, janela, "btnIndice");
    BT_CONTROLE(btnVoltar, QPushButton, janela, "btnVoltar");
    // A freshly opened window has no history, so the back button starts off.
    QVERIFY(!btnVoltar->isEnabled());
    btnIndice->click();
    QCOMPARE(janela->paginaAtual(), PastaAjudaPrograma() + IndiceAjuda);
    QVERIFY(btnVoltar->isEnabled());
    btnVoltar->click();
    QCOMPARE(janela->paginaAtual(), PastaAjudaPrograma() + QStringLiteral("opcoes.html"));
    // The same window turns to the next page asked for.
    QCOMPARE(AbreAjuda(QStringLiteral("oracoes")), janela);
    // The window title is the page's own title followed by a fixed suffix.
    QCOMPARE(janela->windowTitle(), QStringLiteral("Orações - Ajuda da Bíblia Tessar"));
}

QTEST_MAIN(TestAjuda)
#include "tst_ajuda.moc"
