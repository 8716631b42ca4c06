// The full-screen window on the offscreen platform over a made-up Bible: stepping with the
// arrow keys, the keys and clicks that close it, the background when the picture is missing,
// corrupt or fine, the pointer with one screen, and a verse too long for the screen.
#include "apresentacao/ui/frmtelacheia.h"
#include "banco/conexao.h"
#include "base/configuracoes.h"
#include "base/estado.h"
#include "biblia/fontes.h"
#include "biblia/livros.h"
#include "biblia/ui/gridbiblia.h"
#include "biblia/ui/painelbiblia.h"
#include "kit/frmajuda.h"
#include "support/ambiente.h"
#include "support/bibliaficticia.h"
#include "support/controles.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QPointer>
#include <QScreen>
#include <QtTest>

// Each slot opens the full-screen window through the same global entry points the program uses, so
// `cleanup` must close whatever is still open before the next slot runs.
class TesteTelaCheia : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void setasPassamVersiculos();
    void setasPassamLinhasDoAbridor();
    void teclasQueFecham_data();
    void teclasQueFecham();
    void cliqueFecha();
    void f1MostraAjudaSemFechar();
    void reaproveitaJanela();
    void fundo_data();
    void fundo();
    void ponteiroComUmaTela();
    void textoLongoEncolhe();
    void f5NoPainel();

private:
    // Temporary data folder kept for the whole run: `initTestCase` puts the database in it and
    // `fundo` writes its picture files there.
    PastaDadosTeste m_pasta;
};

// Turns a size and a shadow depth into the configuration lines `DadosParaLinhas` produces; `init`
// stores them as the show fonts and `textoLongoEncolhe` hands them straight to a label.
static QStringList FonteShow(int tamanho, int sombra = 0)
{
    DadosFonte d;
    d.tamanho = tamanho;
    d.cor = 16777215;
    d.profundidadeSombra = sombra;
    return DadosParaLinhas(d, true);
}

// Reads what the reference label currently shows, found among the window's children by object
// name.
static QString Referencia(TfrmTelaCheia* j)
{
    return ExigeControle<RotuloProjecao>(j, "lbReferencia")->texto();
}

static QString Versiculo(TfrmTelaCheia* j)
{
    return ExigeControle<RotuloProjecao>(j, "lbVersiculo")->texto();
}

// The null check lets `cleanup` pass whatever `TelaCheiaAberta` returns; flushing `DeferredDelete`
// runs a pending `deleteLater`, so when the window deletes itself on close, the pointer is already
// null when this returns.
static void Fecha(QPointer<TfrmTelaCheia>& j)
{
    if (j) j->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TesteTelaCheia::initTestCase()
{
    QVERIFY(m_pasta.valido());
    QCOMPARE(CriaBancoTeste(m_pasta.caminho() + QStringLiteral("BibliaTessar.db")), QString());
    QCOMPARE(CriaBibliaFicticia(3), QString());
}

// Runs before every slot, so a slot that changes the monitor or the background picture does not
// carry that into the next; `fundo` relies on colour 255 and `ponteiroComUmaTela` on monitor 1 as
// the starting point.
void TesteTelaCheia::init()
{
    Config().define(Configuracao::MonitorPadrao, 1);
    Config().define(Configuracao::CorTelaShow, 255);
    Config().define(Configuracao::ImagemShow, QString());
    Config().define(Configuracao::FonteVersiculoShow, FonteShow(48, 3));
    Config().define(Configuracao::FonteReferenciaShow, FonteShow(24));
}

void TesteTelaCheia::cleanup()
{
    // Runs even after a failed check, so a window left open by one slot is never found as already
    // open by `reaproveitaJanela` or `f5NoPainel`.
    QPointer<TfrmTelaCheia> j = TelaCheiaAberta();
    Fecha(j);
}

void TesteTelaCheia::cleanupTestCase()
{
    FechaBanco(cnxBiblia);
}

void TesteTelaCheia::setasPassamVersiculos()
{
    // An empty book list puts no limit on stepping; the limited case is checked at the end.
    QPointer<TfrmTelaCheia> j = AbreTelaCheiaBiblia(QStringLiteral("ML"), 4, 2, {});
    QVERIFY(j && j->isVisible());
    QCOMPARE(j->modo(), 0);
    QCOMPARE(Referencia(j), QStringLiteral("Malaquias 4:2"));
    QCOMPARE(Versiculo(j), TextoFicticio(QStringLiteral("ML"), 4, 2));
    // Trace: Right gives 4:3, Right again crosses into Mateus 1:1 (the made-up text has no 4:4),
    // Left comes back and Tab leaves the verse as it is.
    const QList<std::pair<int, QString>> passos{{Qt::Key_Right, QStringLiteral("Malaquias 4:3")},
                                                {Qt::Key_Right, QStringLiteral("Mateus 1:1")},
                                                {Qt::Key_Left, QStringLiteral("Malaquias 4:3")},
                                                {Qt::Key_Tab, QStringLiteral("Malaquias 4:3")}};
    for (const auto& [tecla, esperada] : passos) {
        QTest::keyClick(j, Qt::Key(tecla));
        // A key that closes the window would leave `j` null here, so this tells a closed window
        // apart from a wrong reference.
        QVERIFY(j);
        QCOMPARE(Referencia(j), esperada);
    }
    QCOMPARE(Versiculo(j), TextoFicticio(QStringLiteral("ML"), 4, 3));
    // The panel's Old Testament list bounds the stepping.
    QStringList antigo;
    for (const Livro& l : TabelaLivros)
        if (l.testamento == 1) antigo << SiglaLivro(l);
    // Opening again returns the window already shown; with only Old Testament books allowed, Right
    // on the last verse of the list does not move on.
    QCOMPARE(AbreTelaCheiaBiblia(QStringLiteral("ML"), 4, 3, antigo), j.data());
    QTest::keyClick(j, Qt::Key_Right);
    QCOMPARE(Referencia(j), QStringLiteral("Malaquias 4:3"));
}

void TesteTelaCheia::setasPassamLinhasDoAbridor()
{
    // The opener's three rows; the window only asks and draws.
    const QStringList linhas{QStringLiteral("Um"), QStringLiteral("Dois"), QStringLiteral("Três")};
    // The three callbacks capture `atual` and `aberto` by reference, so the window must be closed
    // (see the `Fecha` at the end) before these locals go away.
    int atual = 0;
    bool aberto = true;
    PassosProjecao passos;
    // Returning false stands for an opener that is gone; the window then keeps the frame it last
    // drew.
    passos.atual = [&](QString& referencia, QString& texto) {
        if (!aberto) return false;
        referencia = QStringLiteral("Leitura:%1").arg(atual + 1);
        texto = linhas.at(atual);
        return true;
    };
    // Refuses a step past either end without moving: Left on row 0 tries -1 and gets false, so
    // "Um" stays shown.
    auto passo = [&](int direcao) {
        if (!aberto || atual + direcao < 0 || atual + direcao >= linhas.size()) return false;
        atual += direcao;
        return true;
    };
    passos.anterior = [&] { return passo(-1); };
    passos.proximo = [&] { return passo(1); };

    QPointer<TfrmTelaCheia> j = new TfrmTelaCheia;
    // Mode 2 and the first frame are handed in with the callbacks, and `modo()` reports that mode
    // back.
    j->defineFonte(FontePassos(2, passos, QStringLiteral("Leitura:1"), linhas.at(0)));
    j->exibe();
    QCOMPARE(j->modo(), 2);
    const QList<std::pair<int, QString>> teclas{
        {Qt::Key_Left, QStringLiteral("Um")},    {Qt::Key_Right, QStringLiteral("Dois")},
        {Qt::Key_Right, QStringLiteral("Três")}, {Qt::Key_Right, QStringLiteral("Três")},
        {Qt::Key_Tab, QStringLiteral("Três")},   {Qt::Key_Left, QStringLiteral("Dois")},
    };
    for (const auto& [tecla, esperado] : teclas) {
        QTest::keyClick(j, Qt::Key(tecla));
        QVERIFY(j);
        QCOMPARE(Versiculo(j), esperado);
    }
    // After the key sequence `atual` is 1, so the reference shows "Leitura:2".
    QCOMPARE(Referencia(j), QStringLiteral("Leitura:2"));
    // The opener gone: the last frame stays.
    aberto = false;
    QTest::keyClick(j, Qt::Key_Right);
    QCOMPARE(Versiculo(j), QStringLiteral("Dois"));
    QCOMPARE(Referencia(j), QStringLiteral("Leitura:2"));
    Fecha(j);
}

// Each row gives a key, its modifiers, and whether that key must close the window.
void TesteTelaCheia::teclasQueFecham_data()
{
    QTest::addColumn<int>("tecla");
    QTest::addColumn<int>("modificadores");
    QTest::addColumn<bool>("fecha");
    QTest::newRow("Esc") << int(Qt::Key_Escape) << int(Qt::NoModifier) << true;
    QTest::newRow("F5") << int(Qt::Key_F5) << int(Qt::NoModifier) << true;
    QTest::newRow("letra") << int(Qt::Key_X) << int(Qt::NoModifier) << true;
    QTest::newRow("Tab") << int(Qt::Key_Tab) << int(Qt::NoModifier) << false;
    QTest::newRow("F1") << int(Qt::Key_F1) << int(Qt::NoModifier) << false;
    QTest::newRow("Alt+Tab") << int(Qt::Key_Tab) << int(Qt::AltModifier) << false;
    QTest::newRow("Right") << int(Qt::Key_Right) << int(Qt::NoModifier) << false;
}

void TesteTelaCheia::teclasQueFecham()
{
    QFETCH(int, tecla);
    QFETCH(int, modificadores);
    QFETCH(bool, fecha);
    QPointer<TfrmTelaCheia> j = AbreTelaCheiaBiblia(QStringLiteral("GN"), 1, 1, {});
    // Deferred deletes are flushed before the checks, so a closed window is already null in `j`
    // and in `TelaCheiaAberta`.
    QTest::keyClick(j, Qt::Key(tecla), Qt::KeyboardModifiers(modificadores));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(j.isNull(), fecha);
    QCOMPARE(TelaCheiaAberta() == nullptr, fecha);
}

void TesteTelaCheia::cliqueFecha()
{
    QPointer<TfrmTelaCheia> j = AbreTelaCheiaBiblia(QStringLiteral("GN"), 1, 1, {});
    QTest::mouseClick(j, Qt::LeftButton, {}, j->rect().center()); // over the verse label
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(j.isNull());
}

// F1 as the program handles it: the help page of the full screen opens above it (the full
// screen stays on top of every other window) and the projection stays.
void TesteTelaCheia::f1MostraAjudaSemFechar()
{
    // Turns on the program's F1 handling and points the help pages at the folder named by
    // `BT_AJUDA_FONTE`.
    InstalaTeclaAjuda();
    DefinePastaAjuda(qEnvironmentVariable("BT_AJUDA_FONTE"));
    QPointer<TfrmTelaCheia> j = AbreTelaCheiaBiblia(QStringLiteral("GN"), 1, 1, {});
    QVERIFY(j && j->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QTest::keyClick(j, Qt::Key_F1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(j && j->isVisible());
    QCOMPARE(TelaCheiaAberta(), j.data());
    QCOMPARE(Referencia(j), QStringLiteral("Gênesis 1:1"));
    TfrmAjuda* ajuda = nullptr;
    // The help window is found among the top-level widgets; if there are several, the last one
    // wins.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* a = qobject_cast<TfrmAjuda*>(w)) ajuda = a;
    QVERIFY(ajuda && ajuda->isVisible());
    QCOMPARE(QFileInfo(ajuda->paginaAtual()).fileName(), QStringLiteral("telacheia.html"));
    QVERIFY(ajuda->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // The help asked from an ordinary window is an ordinary window again.
    QWidget comum;
    comum.show();
    DefineAjuda(&comum, 0, QStringLiteral("telacheia"));
    QTest::keyClick(&comum, Qt::Key_F1);
    QVERIFY(ajuda->isVisible());
    QVERIFY(!ajuda->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Closed here so the help window does not stay over the slots that follow.
    ajuda->close();
}

void TesteTelaCheia::reaproveitaJanela()
{
    QPointer<TfrmTelaCheia> j = AbreTelaCheiaBiblia(QStringLiteral("GN"), 1, 1, {});
    QCOMPARE(AbreTelaCheiaBiblia(QStringLiteral("SL"), 23, 2, {}), j.data());
    QCOMPARE(Referencia(j), QStringLiteral("Salmos 23:2"));
    // Each visible full-screen window adds 1 (a bool counts as 0 or 1), so a second window left
    // behind would give 2.
    int visiveis = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        visiveis += qobject_cast<TfrmTelaCheia*>(w) && w->isVisible();
    QCOMPARE(visiveis, 1);
}

void TesteTelaCheia::fundo_data()
{
    QTest::addColumn<QString>("arquivo"); // "" none, "falta", "corrompida", "boa"
    QTest::addColumn<bool>("imagem");
    QTest::newRow("sem imagem") << "" << false;
    QTest::newRow("arquivo ausente") << "falta" << false;
    QTest::newRow("arquivo corrompido") << "corrompida" << false;
    QTest::newRow("imagem boa") << "boa" << true;
}

void TesteTelaCheia::fundo()
{
    QFETCH(QString, arquivo);
    QFETCH(bool, imagem);
    QString caminho;
    // With no name the path stays empty, which is the same setting `init` writes.
    if (!arquivo.isEmpty()) caminho = m_pasta.caminho() + arquivo + QStringLiteral(".png");
    if (arquivo == QLatin1String("corrompida")) {
        QFile f(caminho);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A PNG signature followed by junk: the file looks like a PNG by its header, but it cannot
        // be decoded.
        f.write("\x89PNG\r\n\x1a\n not really a picture");
    } else if (arquivo == QLatin1String("boa")) {
        QImage figura(64, 32, QImage::Format_RGB32);
        figura.fill(Qt::darkGreen);
        QVERIFY(figura.save(caminho));
    }
    Config().define(Configuracao::ImagemShow, caminho);
    QPointer<TfrmTelaCheia> j = AbreTelaCheiaBiblia(QStringLiteral("GN"), 1, 1, {});
    QCOMPARE(j->temImagem(), imagem);
    QCOMPARE(j->corFundo(), QColor(Qt::red)); // CorTelaShow 255: red in the low byte
    const QImage tela = j->grab().toImage();
    // A pixel at the top centre: dark green where the picture is drawn, otherwise the red
    // background.
    const QColor canto = tela.pixelColor(tela.width() / 2, 2);
    QCOMPARE(canto, imagem ? QColor(Qt::darkGreen) : QColor(Qt::red));
}

void TesteTelaCheia::ponteiroComUmaTela()
{
    // The offscreen platform has one screen, so both monitor settings must fall back to the
    // primary screen, hide the pointer and keep the window frameless and on top.
    QCOMPARE(QGuiApplication::screens().size(), 1);
    for (int monitor : {0, 1}) {
        Config().define(Configuracao::MonitorPadrao, monitor);
        QPointer<TfrmTelaCheia> j = AbreTelaCheiaBiblia(QStringLiteral("GN"), 1, 1, {});
        QCOMPARE(j->geometry(), QGuiApplication::primaryScreen()->geometry());
        QCOMPARE(j->cursor().shape(), Qt::BlankCursor);
        QVERIFY(j->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(j->windowFlags() & Qt::WindowStaysOnTopHint);
        Fecha(j);
    }
}

void TesteTelaCheia::textoLongoEncolhe()
{
    // The label has no parent, so the `unique_ptr` deletes it when the slot ends.
    auto* rotulo = new RotuloProjecao(true);
    std::unique_ptr<RotuloProjecao> dono(rotulo);
    rotulo->resize(600, 200);
    rotulo->defineFonte(FonteShow(48));
    rotulo->defineTexto(QStringLiteral("curto"));
    // Short text keeps the configured 48 points.
    QCOMPARE(rotulo->tamanhoUsado(), 48);
    // Forty words, 320 characters; they are measured below with the trailing space trimmed off.
    const QString palavras = QStringLiteral("palavra ").repeated(40);
    rotulo->defineTexto(palavras);
    const int encolhido = rotulo->tamanhoUsado();
    // The lower bound is 16, a third of 48; on failure the size found is printed.
    QVERIFY2(encolhido < 48 && encolhido >= 16, qPrintable(QString::number(encolhido)));
    // The size found fits and one point more would not.
    QFont f = FonteDosDados(rotulo->dados());
    f.setPointSize(encolhido);
    const int flags = Qt::AlignCenter | Qt::TextWordWrap;
    // Together with the next check, this shows the label picks the largest size that fits:
    // `encolhido` fits in 200 pixels of height and `encolhido + 1` does not.
    QVERIFY(QFontMetrics(f, rotulo).boundingRect(rotulo->rect(), flags, palavras.trimmed()).height() <= 200);
    f.setPointSize(encolhido + 1);
    QVERIFY(QFontMetrics(f, rotulo).boundingRect(rotulo->rect(), flags, palavras.trimmed()).height() > 200);
    // Far too long: a third of the chosen size, then clipped.
    rotulo->defineTexto(QStringLiteral("palavra ").repeated(2000));
    // Two thousand words cannot fit even at the floor, so the size stops at 16.
    QCOMPARE(rotulo->tamanhoUsado(), 16);
    // A larger label gives the text room again.
    rotulo->defineTexto(palavras);
    // Only the resize happens after the text is set, so resizing alone must bring the size back to
    // 48.
    rotulo->resize(3000, 2000);
    QCOMPARE(rotulo->tamanhoUsado(), 48);
}

void TesteTelaCheia::f5NoPainel()
{
    // As the program registers it: F5 on the panel's verse opens the full screen there.
    DefineAbridorTelaCheiaBiblia(
        [](const QString& s, int c, int v, const QStringList& l) { AbreTelaCheiaBiblia(s, c, v, l); });
    TPainelBiblia painel(TPainelBiblia::Hospede::Painel);
    painel.resize(420, 700);
    painel.show();
    painel.Prepara();
    painel.AbreReferencia(QStringLiteral("Rute 2:3"));
    GridBiblia* grid = painel.grid();
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_F5);
    QPointer<TfrmTelaCheia> j = TelaCheiaAberta();
    QVERIFY(j && j->isVisible());
    QCOMPARE(Referencia(j), QStringLiteral("Rute 2:3"));
    QTest::keyClick(j, Qt::Key_Right);
    // Rute 2:3 steps to 3:1, so in the made-up text chapter 2 ends at verse 3.
    QCOMPARE(Referencia(j), QStringLiteral("Rute 3:1"));
    // Unregisters the opener so no later code reaches this lambda.
    DefineAbridorTelaCheiaBiblia({});
}

QTEST_MAIN(TesteTelaCheia)
#include "tst_telacheia.moc"
