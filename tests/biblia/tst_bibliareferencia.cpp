// The Bible with cross-references: the word under the pointer, creating, listing and deleting
// a word's list, painting the chapter's reference words, and the five-second closing rule.
#include "banco/conexao.h"
#include "banco/configuracoes.h"
#include "base/configuracoes.h"
#include "base/estado.h"
#include "base/relogio.h"
#include "biblia/geracaotexto.h"
#include "biblia/referencias.h"
#include "biblia/referenciascruzadas.h"
#include "biblia/ui/frmbiblia.h"
#include "biblia/ui/frmbibliareferencia.h"
#include "biblia/ui/gridbiblia.h"
#include "biblia/ui/painelbiblia.h"
#include "kit/dialogos.h"
#include "support/ambiente.h"
#include "support/bibliaficticia.h"
#include "support/controles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTreeWidget>
#include <QtTest>
#include <cmath>
#include <memory>

namespace {

// The middle of character i of a text laid out as a cell of width `largura`.
QPointF MeioDoCaractere(const QString& texto, const QFont& fonte, int largura, int i)
{
    // The text is laid out with the same DocumentoCelula that PalavraSobPonto is given, so the
    // point lands where that character is laid out.
    const auto doc = DocumentoCelula(texto, fonte, largura);
    const QTextBlock b = doc->findBlock(i);
    const QTextLayout* l = b.layout();
    // Positions inside the layout are relative to the block, so the block's start is subtracted to
    // pick the wrapped line holding the character.
    const QTextLine linha = l->lineForTextPosition(i - b.position());
    // The character spans from its cursor x to the next cursor x; the midpoint keeps clear of both
    // edges, where a point could fall on a neighbour.
    const qreal x0 = linha.cursorToX(i - b.position()), x1 = linha.cursorToX(i + 1 - b.position());
    // Adds the layout's offset in the document and half the line's height, giving a point in cell
    // coordinates.
    return l->position() + QPointF((x0 + x1) / 2, linha.y() + linha.height() / 2);
}

// The text of verse 1 of Genesis 1 in the test data, where it is stored with a blank on each side;
// the offsets in palavraSobPonto_data index into this string.
const QString kVerso = QStringLiteral("Na casa havia luz, e a porta abriu.");

} // namespace

class TesteBibliaReferencia : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase() { FechaBanco(cnxBiblia); }

    void palavraSobPonto_data();
    void palavraSobPonto();
    void palavraNoFimDaLinha();
    void criaListaApaga();
    void cliqueEmCadaLetra();
    void duploCliqueAbreNaBiblia();
    void palavraInexistente();
    void pintaPalavras();
    void fechaDepoisDeCincoSegundos();
    void corInvalidaEhVermelho();
    void releOTextoSubstituido();

private:
    // A temporary data folder that holds the test database for the whole run.
    PastaDadosTeste m_pasta;
};

void TesteBibliaReferencia::initTestCase()
{
    // These helpers return an empty string on success.
    QCOMPARE(CriaBancoTeste(m_pasta.caminho() + QStringLiteral("BibliaTessar.db")), QString());
    QCOMPARE(CriaBibliaFicticia(3), QString());
    // "luz" stands as a whole word in verses 1:1 and 1:3 and in Êxodo 2:1, and only inside
    // "luzerna" in 1:2. This lets the tests tell the created list, which takes any occurrence,
    // from painting, which takes whole words.
    const QList<std::tuple<QString, int, int, QString>> textos = {
        {QStringLiteral("GN"), 1, 1, QStringLiteral(" ") + kVerso + QStringLiteral(" ")},
        {QStringLiteral("GN"), 1, 2, QStringLiteral(" Uma luzerna ficou acesa. ")},
        {QStringLiteral("GN"), 1, 3, QStringLiteral(" A Luz voltou; a luz ficou. ")},
        {QStringLiteral("ÊX"), 2, 1, QStringLiteral(" Luz no fim. ")},
    };
    // The update's parameters follow the SQL placeholders, so the text goes first and the verse's
    // keys after it.
    for (const auto& [l, c, v, t] : textos)
        QVERIFY(ExecutaSQL(QStringLiteral("update biblia set texto = ? where livro = ? and capitulo = ? and "
                                          "versiculo = ?"),
                           {t, l, c, v}));
}

void TesteBibliaReferencia::init()
{
    // Dialogs answer from a script instead of opening; Limpa clears the messages left by the
    // previous case.
    RoteiroDialogos::Ativa();
    RoteiroDialogos::Limpa();
    // Each case starts with no reference lists.
    QVERIFY(ExecutaSQL(QStringLiteral("delete from referencias")));
}

void TesteBibliaReferencia::cleanup()
{
    // Returns the clock to real time; several cases set it ten seconds ahead just before their
    // window is destroyed.
    Relogio::Solta();
    RoteiroDialogos::Desativa();
}

void TesteBibliaReferencia::palavraSobPonto_data()
{
    QTest::addColumn<int>("caractere");
    QTest::addColumn<QString>("palavra");
    // Offsets into kVerso: 0 is the "N" of "Na", 15 the "u" of "luz", 7 the blank after "casa" and
    // 17 the comma after "luz".
    QTest::newRow("primeira letra") << 0 << "Na";
    QTest::newRow("meio de uma palavra") << 15 << "luz";
    QTest::newRow("blanco entre palavras") << 7 << "";
    QTest::newRow("vírgula") << 17 << "";
    // kVerso has 35 characters, so 33 is the last letter of "abriu", one before the full stop.
    QTest::newRow("última letra") << int(kVerso.size()) - 2 << "abriu";
}

void TesteBibliaReferencia::palavraSobPonto()
{
    QFETCH(int, caractere);
    QFETCH(QString, palavra);
    QFont fonte(QStringLiteral("DejaVu Sans"));
    fonte.setPointSize(10);
    // A width of 2000 keeps the verse on one line, so only the horizontal position decides the
    // word.
    QCOMPARE(PalavraSobPonto(kVerso, fonte, 2000, MeioDoCaractere(kVerso, fonte, 2000, caractere)), palavra);
}

// A narrow cell wraps the text: the last word of the first line, and the blank past it.
void TesteBibliaReferencia::palavraNoFimDaLinha()
{
    QFont fonte(QStringLiteral("DejaVu Sans"));
    fonte.setPointSize(10);
    const int largura = 120;
    const auto doc = DocumentoCelula(kVerso, fonte, largura);
    const QTextLine primeira = doc->begin().layout()->lineAt(0);
    // Checks the premise of this case: at width 120 the verse must wrap.
    QVERIFY(primeira.textLength() < kVerso.size());
    // The line's last word ends before the line's own trailing blank.
    const QString linha = kVerso.mid(primeira.textStart(), primeira.textLength()).trimmed();
    const QString ultima = linha.section(QLatin1Char(' '), -1).remove(QLatin1Char(','));
    // The index of the line's last letter, stepping back one more when the line ends with a comma,
    // so the point sits on a letter and not on the punctuation.
    const int i = int(linha.size()) - 1 - (linha.endsWith(QLatin1Char(',')) ? 1 : 0);
    QCOMPARE(PalavraSobPonto(kVerso, fonte, largura, MeioDoCaractere(kVerso, fonte, largura, i)), ultima);
    // A point three pixels short of the right edge, on the first line, past its last word: it must
    // give no word.
    const QPointF alem(largura - 3, primeira.y() + primeira.height() / 2 + 2);
    QCOMPARE(PalavraSobPonto(kVerso, fonte, largura, alem), QString());
    // A point below all the laid-out text also gives no word.
    QCOMPARE(PalavraSobPonto(kVerso, fonte, largura, QPointF(5, doc->size().height() + 20)), QString());
}

void TesteBibliaReferencia::criaListaApaga()
{
    TfrmBibliaReferencia janela;
    janela.resize(900, 600);
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    BT_CONTROLE(btnCriar, QPushButton, janela, "btnCriar");
    BT_CONTROLE(btnApagar, QPushButton, janela, "btnApagar");
    BT_CONTROLE(lista, QTreeWidget, janela, "gridReferencias");
    BT_CONTROLE(lbPalavra, QLabel, janela, "lbPalavra");
    janela.SelecionaCapitulo(QStringLiteral("Gênesis"), 0);
    // Picking Gênesis with index 0 opens chapter 1.
    QCOMPARE(janela.cbbCap()->currentText(), QStringLiteral("1"));

    // Click "luz" in verse 1.
    QTreeWidget* grade = janela.grid();
    // Column 1 holds the verse text, and row 0 is verse 1.
    const QModelIndex celula = grade->model()->index(0, 1);
    const QRect r = grade->visualRect(celula);
    const QPointF meio = MeioDoCaractere(kVerso, grade->font(), r.width(), 15);
    // Adding the cell's top-left corner turns the point inside the cell into a position in the
    // grid.
    janela.ClicaTexto(r.topLeft() + meio.toPoint());
    QCOMPARE(lbPalavra->text(), QStringLiteral("luz"));
    QCOMPARE(lista->topLevelItemCount(), 0);
    QVERIFY(btnCriar->isEnabled());
    QVERIFY(!btnApagar->isEnabled());

    // Queues the answer to the confirmation that CriaReferencias asks next.
    RoteiroDialogos::RespondeMensagem(mrSim);
    janela.CriaReferencias();
    QCOMPARE(RoteiroDialogos::Mensagens().last().texto,
             QStringLiteral("Deseja criar referências para a palavra <b>luz</b>?"));
    // Every verse holding "luz" anywhere, case ignored, in canonical order.
    QStringList refs;
    for (int i = 0; i < lista->topLevelItemCount(); ++i)
        refs << lista->topLevelItem(i)->text(0);
    QCOMPARE(refs, (QStringList{"GN 1:1", "GN 1:2", "GN 1:3", "ÊX 2:1"}));
    QVERIFY(!btnCriar->isEnabled());
    QVERIFY(btnApagar->isEnabled());
    // Shared keys, one per row.
    QCOMPARE(PegaInteiroSQL(QStringLiteral("select count(distinct codigo) from referencias")).valorOu(0), 4);
    // Another capitalisation of the word shows the same list.
    QCOMPARE(ReferenciasDaPalavra(QStringLiteral("LUZ"))->size(), 4);

    // Refusing the confirmation keeps all four entries; only the second, confirmed call deletes
    // them.
    RoteiroDialogos::RespondeMensagem(mrNao);
    janela.ApagaReferencias();
    QCOMPARE(lista->topLevelItemCount(), 4);
    RoteiroDialogos::RespondeMensagem(mrSim);
    janela.ApagaReferencias();
    QCOMPARE(lista->topLevelItemCount(), 0);
    QCOMPARE(PegaInteiroSQL(QStringLiteral("select count(*) from referencias")).valorOu(-1), 0);
    QVERIFY(btnCriar->isEnabled());

    // A blank closes the list and shows no word.
    const QPointF blanco = MeioDoCaractere(kVerso, grade->font(), r.width(), 7);
    janela.ClicaTexto(r.topLeft() + blanco.toPoint());
    QCOMPARE(lbPalavra->text(), QString());
    // With no word chosen, both create and delete are disabled.
    QVERIFY(!btnCriar->isEnabled() && !btnApagar->isEnabled());
    // Moves the clock ten seconds ahead, past the five-second limit that
    // fechaDepoisDeCincoSegundos checks, before the window is destroyed; cleanup lets the clock
    // run freely again.
    Relogio::Fixa(QDateTime::currentDateTime().addSecs(10));
}

// A real click anywhere on a letter, from its first to its last pixel column, takes the word
// the letter is painted in; short words too.
void TesteBibliaReferencia::cliqueEmCadaLetra()
{
    TfrmBibliaReferencia janela;
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    janela.SelecionaCapitulo(QStringLiteral("Gênesis"), 0);
    QTreeWidget* grade = janela.grid();
    const QRect r = grade->visualRect(grade->model()->index(0, 1));
    const auto doc = DocumentoCelula(kVerso, grade->font(), r.width());
    const QTextLayout* layout = doc->begin().layout();
    const QTextLine linha = layout->lineAt(0);
    // The first cell is wide enough for the verse to fit on one line, so every letter shares the y
    // computed next.
    QVERIFY(linha.textLength() >= int(kVerso.size()));
    const int y = r.top() + int(layout->position().y() + linha.y() + linha.height() / 2);
    for (int i = 0; i < kVerso.size(); ++i) {
        // PalavraEm gives the word at offset i; blanks and punctuation give an empty string and
        // are skipped.
        const QString palavra = PalavraEm(kVerso, i);
        if (palavra.isEmpty()) continue;
        const qreal x0 = layout->position().x() + linha.cursorToX(i);
        const qreal x1 = layout->position().x() + linha.cursorToX(i + 1);
        // Clicks the first and the last whole pixel column inside the letter: a letter spanning
        // 40.3 to 46.0 is clicked at 41 and at 45.
        for (const int x : {int(std::ceil(x0)), int(std::ceil(x1)) - 1}) {
            QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, QPoint(r.left() + x, y));
            QVERIFY2(
                janela.lbPalavra()->text() == palavra,
                qPrintable(
                    QStringLiteral("%1 em x=%2: %3").arg(palavra).arg(x).arg(janela.lbPalavra()->text())));
        }
    }
    Relogio::Fixa(QDateTime::currentDateTime().addSecs(10));
}

// A double click on an entry of the list opens its verse in the user's Bible panel.
void TesteBibliaReferencia::duploCliqueAbreNaBiblia()
{
    // The references are loaded, the Bible type is set and the user's panel is prepared before the
    // window exists, so a double click has a panel to open the verse in.
    QVERIFY(ReferenciasDoPrograma().carrega().ok());
    Config().define(Configuracao::TipoBiblia, QStringLiteral("P"));
    std::unique_ptr<TPainelBiblia> painel(CriaPainelBiblia(nullptr));
    painel->show();
    painel->Prepara();
    // Creates the "luz" list directly, without the confirmation dialog.
    QVERIFY(CriaReferencias(QStringLiteral("luz")).ok());
    TfrmBibliaReferencia janela;
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    janela.SelecionaCapitulo(QStringLiteral("Gênesis"), 0);
    QTreeWidget* grade = janela.grid();
    const QRect r = grade->visualRect(grade->model()->index(0, 1));
    janela.ClicaTexto(r.topLeft() + MeioDoCaractere(kVerso, grade->font(), r.width(), 15).toPoint());
    QTreeWidget* lista = janela.gridReferencias();
    QCOMPARE(lista->topLevelItemCount(), 4);
    // Entries are in canonical order, so the Êxodo verse is last, at row 3.
    QTreeWidgetItem* exodo = lista->topLevelItem(3);
    QCOMPARE(exodo->text(0), QStringLiteral("ÊX 2:1"));
    // A real double click: a click, then the second press that the system reports as double.
    const QPoint meio = lista->visualItemRect(exodo).center();
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, meio);
    QVERIFY(!painel->leituraVisivel()); // one click only shows the verse beside the list
    QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, meio);
    QVERIFY(painel->leituraVisivel());
    BT_CONTROLE(titulo, QLabel, painel.get(), QStringLiteral("lbTituloLeitura"));
    // The panel shows the verse's chapter, with its first row focused, which is verse 1.
    QCOMPARE(titulo->text(), QStringLiteral("Êxodo 2"));
    QCOMPARE(painel->grid()->linhaFocada(), 0);
    Relogio::Fixa(QDateTime::currentDateTime().addSecs(10));
}

void TesteBibliaReferencia::palavraInexistente()
{
    // The word holds SQL LIKE wildcards and a bracket; the call must still succeed, create zero
    // references and write no row.
    const Resultado<int> r = CriaReferencias(QStringLiteral("%_[x"));
    QVERIFY(r.ok());
    QCOMPARE(*r, 0);
    QCOMPARE(PegaInteiroSQL(QStringLiteral("select count(*) from referencias")).valorOu(-1), 0);
}

// A word with references in the chapter is painted wherever it stands as a whole word.
void TesteBibliaReferencia::pintaPalavras()
{
    // The row is inserted directly, and the verse code is bound as ordem.
    QVERIFY(ExecutaSQL(
        QStringLiteral("insert into referencias (codigo, palavra, livro, capitulo, versiculo, ordem) "
                       "values (1, 'luz', 'GN', 1, 3, ?)"),
        {CodigoVersiculo(QStringLiteral("GN"), 1, 3)}));
    Config().define(Configuracao::DestacaReferencias, true);
    Config().define(Configuracao::CorDestaqueReferencias, 16737843);
    TfrmBibliaReferencia janela;
    QTreeWidget* grade = janela.grid();
    // The chapter has three rows.
    QCOMPARE(grade->topLevelItemCount(), 3);
    // Collects the x of each stored point, which is the start offset of each painted stretch in a
    // row's text.
    auto trechos = [&](int linha) {
        QList<int> r;
        for (const QVariant& v :
             grade->topLevelItem(linha)->data(1, TfrmBibliaReferencia::PapelTrechos).toList())
            r << v.toPoint().x();
        return r;
    };
    QCOMPARE(trechos(0), QList<int>{14});      // "havia luz,"
    QCOMPARE(trechos(1), QList<int>{});        // "luzerna" is not the word
    QCOMPARE(trechos(2), (QList<int>{2, 16})); // "Luz" and "luz"
    // The row carries the configured colour unchanged.
    QCOMPARE(grade->topLevelItem(0)->data(1, TfrmBibliaReferencia::PapelCor).toInt(), 16737843);
    BT_CONTROLE(destaque, QCheckBox, janela, "cboxDestaque");
    // Unchecking the highlight box clears the painted stretches.
    destaque->setChecked(false);
    QCOMPARE(trechos(2), QList<int>{});
}

void TesteBibliaReferencia::fechaDepoisDeCincoSegundos()
{
    // A fixed start time, so the five-second limit is measured from a known instant.
    const QDateTime t0(QDate(2026, 5, 1), QTime(10, 0));
    Relogio::Fixa(t0);
    // Stores the settings in the database, so the values saved when the window closes can be read
    // back.
    QVERIFY(GravaConfiguracao(Configuracao::DestacaReferencias, true));
    QVERIFY(GravaConfiguracao(Configuracao::CorDestaqueReferencias, 255));
    auto* janela = new TfrmBibliaReferencia;
    // The window is deleted on close, so the QPointer becomes null only when a close really
    // happens.
    janela->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<TfrmBibliaReferencia> vivo(janela);
    janela->show();
    QVERIFY(QTest::qWaitForWindowExposed(janela));
    // The close button stays disabled during the first five seconds.
    QVERIFY(!janela->btnFecharForm()->isEnabled());
    BT_CONTROLE(destaque, QCheckBox, *janela, "cboxDestaque");
    // Changes a setting that must reach the database only when the window actually closes.
    destaque->setChecked(false);

    QTest::keyClick(janela->grid(), Qt::Key_Escape);
    QVERIFY(!janela->close());
    // At 4999 ms the window is one millisecond short of the limit: the close is refused, and the
    // stored setting still reads 1.
    Relogio::Fixa(t0.addMSecs(4999));
    QVERIFY(!janela->close());
    QVERIFY(janela->isVisible());
    QCOMPARE(PegaInteiroSQL(QStringLiteral("select DestacaReferencias from configPessoal where usuario = 1"))
                 .valorOu(-1),
             1);

    // At exactly 5000 ms the limit is reached, so Escape now closes the window.
    Relogio::Fixa(t0.addMSecs(5000));
    QTest::keyClick(janela->grid(), Qt::Key_Escape);
    QTRY_VERIFY(vivo.isNull());
    // Closing stored the unchecked box as 0, left the colour at 255 and updated the setting held
    // in memory.
    QCOMPARE(PegaInteiroSQL(QStringLiteral("select DestacaReferencias from configPessoal where usuario = 1"))
                 .valorOu(-1),
             0);
    QCOMPARE(
        PegaInteiroSQL(QStringLiteral("select CorDestaqueReferencias from configPessoal where usuario = 1"))
            .valorOu(-1),
        255);
    QVERIFY(!Config().logico(Configuracao::DestacaReferencias));
}

void TesteBibliaReferencia::corInvalidaEhVermelho()
{
    // The window uses 255 in place of a negative stored colour.
    Config().define(Configuracao::CorDestaqueReferencias, -7);
    TfrmBibliaReferencia janela;
    QCOMPARE(janela.corDestaque(), 255);
    Relogio::Fixa(QDateTime::currentDateTime().addSecs(10));
}

// Importar Bíblia replaced the text: the open window reads the same book and chapter again.
void TesteBibliaReferencia::releOTextoSubstituido()
{
    TfrmBibliaReferencia janela;
    // Index 1 in both combos opens Êxodo 2, whose first verse reads "Luz no fim.".
    janela.cbbLivro()->setCurrentIndex(1);
    janela.cbbCap()->setCurrentIndex(1);
    QCOMPARE(janela.grid()->topLevelItem(0)->text(1), QStringLiteral("Luz no fim."));
    // Untouched verses keep the made-up Bible's "Texto" text and are shown without the stored
    // blanks.
    QCOMPARE(janela.grid()->topLevelItem(2)->text(1), QStringLiteral("Texto ÊX 2:3"));
    // Restores the verse when the case ends, even if a check fails, because later cases share the
    // database.
    const auto volta = qScopeGuard([] {
        (void)ExecutaSQL(QStringLiteral("update biblia set texto = ' Texto ÊX 2:3 ' where livro = 'ÊX' and "
                                        "capitulo = 2 and versiculo = 3"));
    });
    QVERIFY(ExecutaSQL(QStringLiteral("update biblia set texto = ' Outro texto neutro. ' where livro = 'ÊX' "
                                      "and capitulo = 2 and versiculo = 3")));
    // The window may reload only after the event loop runs, so QTRY_COMPARE polls for the new
    // text.
    TextoBibliaMudou();
    QTRY_COMPARE(janela.grid()->topLevelItem(2)->text(1), QStringLiteral("Outro texto neutro."));
    // The reload keeps the chosen book and chapter, keeps the row count and shows no message.
    QCOMPARE(janela.cbbLivro()->currentIndex(), 1);
    QCOMPARE(janela.cbbCap()->currentIndex(), 1);
    QCOMPARE(janela.grid()->topLevelItemCount(), 3);
    QVERIFY(RoteiroDialogos::Mensagens().isEmpty());
}

QTEST_MAIN(TesteBibliaReferencia)
#include "tst_bibliareferencia.moc"
