// Projection logic on a made-up Bible (three verses per chapter, one chapter trimmed to two):
// stepping at the ends of chapters, books and the book list, with and without a testament
// filter; where the projection goes and when the pointer hides; which keys close it; and the
// data-show lines written and read back in order.
#include "apresentacao/datashow.h"
#include "apresentacao/projecao.h"
#include "banco/conexao.h"
#include "banco/sql.h"
#include "biblia/livros.h"
#include "support/ambiente.h"
#include "support/bibliaficticia.h"

#include <QtTest>

class TesteProjecao : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void passos_data();
    void passos();
    void idaEVolta();
    void textoEReferencia();
    void tela_data();
    void tela();
    void teclas_data();
    void teclas();
    void linhasGravadasNaOrdem();
    void linhasDaEscolha();

private:
    PastaDadosTeste m_pasta;
};

void TesteProjecao::initTestCase()
{
    QVERIFY(m_pasta.valido());
    QCOMPARE(CriaBancoTeste(m_pasta.caminho() + QStringLiteral("BibliaTessar.db")), QString());
    // Three verses in every chapter, so the expected positions below end chapters at verse 3.
    QCOMPARE(CriaBibliaFicticia(3), QString());
    // Gênesis 50 has two verses, so a step back from Êxodo must read that chapter's own count.
    QVERIFY(ExecutaSQL(
                QStringLiteral("delete from biblia where livro = 'GN' and capitulo = 50 and versiculo = 3"))
                .ok());
    // Both the row and the stored maxVersiculo change, so code that reads either one sees two
    // verses.
    QVERIFY(
        ExecutaSQL(QStringLiteral("update biblia set maxVersiculo = 2 where livro = 'GN' and capitulo = 50"))
            .ok());
}

void TesteProjecao::cleanupTestCase()
{
    FechaBanco(cnxBiblia);
}

// Abbreviations of the books with testamento 1, in table order; used as the filter for rows with
// soAntigo set.
static QStringList SiglasAntigo()
{
    QStringList s;
    for (const Livro& l : TabelaLivros)
        if (l.testamento == 1) s << SiglaLivro(l);
    return s;
}

void TesteProjecao::passos_data()
{
    QTest::addColumn<bool>("soAntigo");
    QTest::addColumn<QString>("de");
    QTest::addColumn<int>("tecla");
    QTest::addColumn<QString>("para");
    const int esq = Qt::Key_Left, dir = Qt::Key_Right;
    QTest::newRow("início, Left fica") << false << "GN 1 1" << esq << "GN 1 1";
    QTest::newRow("fim, Right fica") << false << "AP 22 3" << dir << "AP 22 3";
    // Works only because Gênesis 50 was cut to two verses: the step back must land on verse 2, not
    // 3.
    QTest::newRow("livro anterior, último capítulo e versículo") << false << "ÊX 1 1" << esq << "GN 50 2";
    QTest::newRow("passa ao Novo Testamento") << false << "ML 4 3" << dir << "MT 1 1";
    // With the filter, Malaquias 4:3 is the last verse allowed, so Right stays put instead of
    // entering Mateus.
    QTest::newRow("filtro Antigo Testamento fica") << true << "ML 4 3" << dir << "ML 4 3";
    QTest::newRow("filtro Antigo, início do filtro") << true << "GN 1 1" << esq << "GN 1 1";
    QTest::newRow("capítulo seguinte") << false << "SL 118 3" << dir << "SL 119 1";
    QTest::newRow("capítulo anterior") << false << "SL 119 1" << esq << "SL 118 3";
    QTest::newRow("no meio do capítulo") << false << "SL 118 2" << dir << "SL 118 3";
    QTest::newRow("versículo anterior") << false << "SL 118 2" << esq << "SL 118 1";
    // The trimmed chapter ends at verse 2, so Right leaves the book there.
    QTest::newRow("fim de capítulo curto") << false << "GN 50 2" << dir << "ÊX 1 1";
}

// Parses "SIGLA chapter verse" split on single spaces: "SL 118 3" gives {"SL", 118, 3}.
static PosicaoBiblia Posicao(const QString& texto)
{
    const QStringList p = texto.split(QLatin1Char(' '));
    return {p.at(0), p.at(1).toInt(), p.at(2).toInt()};
}

void TesteProjecao::passos()
{
    QFETCH(bool, soAntigo);
    QFETCH(QString, de);
    QFETCH(int, tecla);
    QFETCH(QString, para);
    PassosBiblia passos;
    // An empty list means no testament filter.
    QVERIFY(passos.carrega(soAntigo ? SiglasAntigo() : QStringList()).ok());
    PosicaoBiblia p = Posicao(de);
    if (tecla == Qt::Key_Left)
        passos.anterior(p);
    else
        passos.proximo(p);
    QCOMPARE(p, Posicao(para));
}

void TesteProjecao::idaEVolta()
{
    // Every verse of the Bible one way and back again returns where it started.
    PassosBiblia passos;
    QVERIFY(passos.carrega({}).ok());
    PosicaoBiblia p{QStringLiteral("GN"), 1, 1};
    int passosDados = 0;
    // The walk ends at the first step that leaves p unchanged; the check below requires that to be
    // Apocalipse 22:3.
    for (;;) {
        const PosicaoBiblia antes = p;
        passos.proximo(p);
        if (p == antes) break;
        ++passosDados;
    }
    QCOMPARE(p, Posicao(QStringLiteral("AP 22 3")));
    const int total = int(PegaInteiroSQL(QStringLiteral("select count(*) from biblia")).valorOu(0));
    // Visiting each row once takes one step fewer than the number of rows, starting from the first
    // verse.
    QCOMPARE(passosDados, total - 1);
    // The same number of steps back must undo the walk exactly.
    for (int i = 0; i < passosDados; ++i)
        passos.anterior(p);
    QCOMPARE(p, Posicao(QStringLiteral("GN 1 1")));
}

void TesteProjecao::textoEReferencia()
{
    PassosBiblia passos;
    QVERIFY(passos.carrega({}).ok());
    const PosicaoBiblia p{QStringLiteral("SL"), 119, 2};
    QCOMPARE(passos.referencia(p), QStringLiteral("Salmos 119:2"));
    QCOMPARE(passos.texto(p).valorOu({}), TextoFicticio(QStringLiteral("SL"), 119, 2));
    // GN 50:3 was deleted; the fallback "x" shows the call succeeds with an empty text rather than
    // failing.
    QCOMPARE(passos.texto({QStringLiteral("GN"), 50, 3}).valorOu(QStringLiteral("x")), QString());
}

void TesteProjecao::tela_data()
{
    QTest::addColumn<int>("monitorPadrao");
    QTest::addColumn<int>("telas");
    QTest::addColumn<int>("escolhida");
    QTest::addColumn<bool>("escondePonteiro");
    // The secondary monitor is used only when at least two screens exist, and the pointer stays
    // visible only then.
    QTest::newRow("secundário, duas telas") << 1 << 2 << 1 << false;
    QTest::newRow("secundário, três telas") << 1 << 3 << 1 << false;
    QTest::newRow("secundário, uma tela") << 1 << 1 << 0 << true;
    QTest::newRow("primário, duas telas") << 0 << 2 << 0 << true;
    QTest::newRow("primário, uma tela") << 0 << 1 << 0 << true;
}

void TesteProjecao::tela()
{
    QFETCH(int, monitorPadrao);
    QFETCH(int, telas);
    QFETCH(int, escolhida);
    QFETCH(bool, escondePonteiro);
    QCOMPARE(TelaDaProjecao(monitorPadrao, telas), escolhida);
    QCOMPARE(EscondePonteiroNaProjecao(monitorPadrao, telas), escondePonteiro);
    QList<QRect> areas;
    for (int i = 0; i < telas; ++i)
        areas << QRect(i * 1280, 0, 1280 - i * 100, 720);
    QCOMPARE(AreaDaProjecao(monitorPadrao, areas), areas.at(escolhida));
    // With no screens the area is empty.
    QCOMPARE(AreaDaProjecao(monitorPadrao, {}), QRect());
}

void TesteProjecao::teclas_data()
{
    QTest::addColumn<int>("tecla");
    QTest::addColumn<int>("modificadores");
    QTest::addColumn<bool>("fecha");
    const int nada = Qt::NoModifier, alt = Qt::AltModifier;
    QTest::newRow("Esc") << int(Qt::Key_Escape) << nada << true;
    QTest::newRow("Enter") << int(Qt::Key_Return) << nada << true;
    QTest::newRow("F5") << int(Qt::Key_F5) << nada << true;
    // Esc, Enter, F5, a plain letter, Shift+F1 and Shift+Esc close the projection; Tab, plain F1,
    // the arrows (keypad too), Alt alone and Alt+Tab or Ctrl+Tab keep it open.
    QTest::newRow("letra") << int(Qt::Key_A) << nada << true;
    QTest::newRow("Tab") << int(Qt::Key_Tab) << nada << false;
    QTest::newRow("F1") << int(Qt::Key_F1) << nada << false;
    QTest::newRow("Shift+F1") << int(Qt::Key_F1) << int(Qt::ShiftModifier) << true;
    QTest::newRow("Left") << int(Qt::Key_Left) << nada << false;
    QTest::newRow("Right do teclado numérico") << int(Qt::Key_Right) << int(Qt::KeypadModifier) << false;
    QTest::newRow("Alt+Tab") << int(Qt::Key_Tab) << alt << false;
    QTest::newRow("Alt sozinho") << int(Qt::Key_Alt) << alt << false;
    QTest::newRow("Ctrl+Alt+letra") << int(Qt::Key_A) << int(Qt::AltModifier | Qt::ControlModifier) << true;
    QTest::newRow("Ctrl+Tab") << int(Qt::Key_Tab) << int(Qt::ControlModifier) << false;
    QTest::newRow("Shift+Esc") << int(Qt::Key_Escape) << int(Qt::ShiftModifier) << true;
}

void TesteProjecao::teclas()
{
    QFETCH(int, tecla);
    QFETCH(int, modificadores);
    QFETCH(bool, fecha);
    QCOMPARE(TeclaFechaProjecao(tecla, Qt::KeyboardModifiers(modificadores)), fecha);
}

void TesteProjecao::linhasGravadasNaOrdem()
{
    QList<LinhaDataShow> linhas;
    // Out of alphabetical and verse order, a quote in the text, a colour of 0 and one above 2^24.
    const QList<int> versiculos{3, 1, 2, 1, 2};
    // Line i: colour 0 for i = 0, else 255·i; picture only on odd i. Example: i = 3 gives "Salmos
    // 5:1", colour 765 and "/tmp/fundo 3.png".
    for (int i = 0; i < versiculos.size(); ++i)
        linhas.append({QStringLiteral("Salmos 5:%1").arg(versiculos[i]),
                       QStringLiteral("linha \"%1\"").arg(i), i == 0 ? 0 : 255 * i,
                       i % 2 ? QStringLiteral("/tmp/fundo %1.png").arg(i) : QString(),
                       QStringLiteral("Salmos"), QStringLiteral("5"), QString::number(versiculos[i])});
    {
        // Both writes are confirmed together by the transaction.
        Transacao t;
        QVERIFY(GravaLinhasDataShow(7, 1, linhas).ok());
        // Lists are kept per code and user: code 7 for user 2 is a separate list.
        QVERIFY(GravaLinhasDataShow(7, 2, linhas.mid(0, 1)).ok()); // another user's list of the same code
        QVERIFY(t.confirma().ok());
    }
    QCOMPARE(CarregaLinhasDataShow(7, 1).valorOu({}), linhas);
    // Rewriting keeps the new order only.
    QList<LinhaDataShow> trocadas = linhas;
    // Verses 3,1,2,1,2 become 3,1,2,2,1 after the swap and 1,2,2,1 after dropping the first line.
    trocadas.swapItemsAt(3, 4);
    trocadas.removeAt(0);
    QVERIFY(GravaLinhasDataShow(7, 1, trocadas).ok());
    QCOMPARE(CarregaLinhasDataShow(7, 1).valorOu({}), trocadas);
    // Rewriting user 1's list leaves user 2's line untouched.
    QCOMPARE(CarregaLinhasDataShow(7, 2).valorOu({}).size(), 1);
    const QList<qint64> cores = CoresDataShow().valorOu({});
    // Colour 0 is still found through user 2's line, because the line that held it was dropped
    // from user 1's list.
    QVERIFY(cores.contains(0) && cores.contains(255 * 4));
    QVERIFY(ExcluiLinhasDataShow(7, 1).ok());
    // The non-empty fallback shows that the load succeeded and returned no lines.
    QVERIFY(CarregaLinhasDataShow(7, 1).valorOu({QList<LinhaDataShow>(1)}).isEmpty());
    QCOMPARE(CarregaLinhasDataShow(7, 2).valorOu({}).size(), 1);
}

void TesteProjecao::linhasDaEscolha()
{
    // Salmos 23, verses 1 to 3, colour 65280 and a picture; every line should carry the same
    // colour and picture.
    EscolhaVersiculos e{QStringLiteral("Salmos"), QStringLiteral("SL"), 23, 1, 3, 65280,
                        QStringLiteral("/x.png")};
    const QList<LinhaDataShow> linhas = LinhasDaEscolha(e).valorOu({});
    QCOMPARE(linhas.size(), 3);
    for (int v = 1; v <= 3; ++v) {
        const LinhaDataShow& l = linhas.at(v - 1);
        QCOMPARE(l.referencia, QStringLiteral("Salmos 23:%1").arg(v));
        QCOMPARE(l.texto, TextoFicticio(QStringLiteral("SL"), 23, v));
        QCOMPARE(l.cor, 65280);
        QCOMPARE(l.imagem, QStringLiteral("/x.png"));
        QCOMPARE(l.versiculo, QString::number(v));
    }
    // A reversed range gives no lines and is not an error.
    e.primeiro = 3;
    e.ultimo = 2;
    QVERIFY(LinhasDaEscolha(e).valorOu({QList<LinhaDataShow>(1)}).isEmpty());
    // The preview puts each verse number in parentheses right before its text, with no separator.
    QCOMPARE(PreviaVersiculos(QStringLiteral("SL"), 23, 2, 3).valorOu({}),
             QStringLiteral("(2)") + TextoFicticio(QStringLiteral("SL"), 23, 2) + QStringLiteral("(3)") +
                 TextoFicticio(QStringLiteral("SL"), 23, 3));
}

QTEST_GUILESS_MAIN(TesteProjecao)
#include "tst_projecao.moc"
