// The Bible search window on a made-up Bible: criteria editing and the highlight rule, the
// range controls, the search with its footer and messages, "Ler Capítulo", the report to
// the clipboard and to a file, and "Ignorar acentos" kept per user.
#include "base/configuracoes.h"
#include "base/estado.h"
#include "base/relogio.h"
#include "biblia/traducoes.h"
#include "biblia/ui/frmbibliareferencia.h"
#include "banco/conexao.h"
#include "kit/abrejanela.h"
#include "kit/dialogos.h"
#include "pesquisa/ui/frmpesquisabiblica.h"
#include "pesquisa/ui/resultadospesquisa.h"
#include "support/ambiente.h"
#include "support/bibliaficticia.h"
#include "support/controles.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

// Qt Test runs these private slots in declaration order, calling initTestCase once, then init and
// cleanup around every test slot. The database and the per-user settings outlive each window, so a
// later test can see what an earlier one stored.
class TesteFrmPesquisaBiblica : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    // Closes the cnxBiblia connection once the last test slot has run.
    void cleanupTestCase() { FechaBanco(cnxBiblia); }

    void estadoInicial();
    void criteriosERegraDoDestaque();
    void removerSemSelecao();
    void pesquisaERodape();
    void livrosSemMarcar();
    void capitulosDoLivro();
    void lerCapitulo();
    void relatorios();
    void novaPesquisa();
    // Runs before pesquisaNumaTraducao and leaves "Ignorar acentos" saved as checked for user 1,
    // so that later window opens with the box already ticked.
    void ignorarAcentosPorUsuario();
    void pesquisaNumaTraducao();

private:
    // Condition and connector go into their combos before the word is typed, because pressing
    // Return in the word field adds the criterion with whatever the combos hold at that moment.
    // The defaults give a plain "contém" criterion joined with "E".
    void adiciona(TfrmPesquisaBiblica& j, const QString& palavra,
                  const QString& condicao = QStringLiteral("contém"),
                  const QString& conector = QStringLiteral("E"));
    // Temporary folder holding the test database and the report files the tests write.
    PastaDadosTeste m_pasta;
};

void TesteFrmPesquisaBiblica::initTestCase()
{
    // An empty string from CriaBancoTeste or CriaBibliaFicticia means success; any other text is
    // the error and fails the comparison.
    QCOMPARE(CriaBancoTeste(m_pasta.caminho() + QStringLiteral("BibliaTessar.db")), QString());
    // The made-up Bible has two verses per chapter, which the later counts bear out: 80 rows for
    // the 40 chapters of Êxodo and 2 × 1189 for a whole translation.
    QCOMPARE(CriaBibliaFicticia(2), QString());
    // MT 5:2 becomes the only verse with "coração" and the only one without an "e". That yields 2
    // × 1189 − 1 = 2377 rows for "e", and gives the single hit used by lerCapitulo, relatorios and
    // ignorarAcentosPorUsuario.
    QVERIFY(
        ExecutaSQL(QStringLiteral("update biblia set texto = ' Uma coração aqui. ' where livro = 'MT' and "
                                  "capitulo = 5 and versiculo = 2")));
    // Called after the text edit and before any window searches.
    EsquecePesquisaBiblica();
}

void TesteFrmPesquisaBiblica::init()
{
    // Dialogs are scripted rather than shown, and every recorded message and question is cleared,
    // so each test counts Mensagens() from zero.
    RoteiroDialogos::Ativa();
    RoteiroDialogos::Limpa();
}

void TesteFrmPesquisaBiblica::cleanup()
{
    // Turns scripting off again after each test.
    RoteiroDialogos::Desativa();
}

void TesteFrmPesquisaBiblica::adiciona(TfrmPesquisaBiblica& j, const QString& palavra,
                                       const QString& condicao, const QString& conector)
{
    BT_CONTROLE(edt, QLineEdit, j, "edtPalavra");
    BT_CONTROLE(cbVersiculo, QComboBox, j, "cbVersiculo");
    BT_CONTROLE(cbEOu, QComboBox, j, "cbEOu");
    cbVersiculo->setCurrentText(condicao);
    cbEOu->setCurrentText(conector);
    edt->setText(palavra);
    // Return in the word field is the path that adds a criterion. An empty word never gets added,
    // as criteriosERegraDoDestaque checks.
    QTest::keyClick(edt, Qt::Key_Return);
}

void TesteFrmPesquisaBiblica::estadoInicial()
{
    TfrmPesquisaBiblica j;
    // Every action that needs criteria or results starts disabled, and so does the connector
    // combo. Only "Limpar" and "Nova Pesquisa" work on a fresh window.
    for (const char* nome :
         {"btnAdicionar", "btnRemover", "btnPesquisar", "btnSalvarPesquisa", "btnCopiar", "btnLer"}) {
        BT_CONTROLE(b, QPushButton, j, QString::fromLatin1(nome));
        QVERIFY2(!b->isEnabled(), nome);
    }
    BT_CONTROLE(limpar, QPushButton, j, "btnLimpar");
    BT_CONTROLE(nova, QPushButton, j, "btnNovaPesquisa");
    QVERIFY(limpar->isEnabled() && nova->isEnabled());
    BT_CONTROLE(cbEOu, QComboBox, j, "cbEOu");
    QVERIFY(!cbEOu->isEnabled());
    BT_CONTROLE(cbTestamento, QComboBox, j, "cbTestamento");
    QCOMPARE(cbTestamento->currentText(), QStringLiteral("Antigo e Novo Testamentos"));
    BT_CONTROLE(gridLivros, QTreeWidget, j, "gridLivros");
    QCOMPARE(gridLivros->topLevelItemCount(), 66);
    // Index 1 is the New Testament: the book list shrinks from 66 to 27, starts at Mateus, and
    // nothing is checked.
    cbTestamento->setCurrentIndex(1);
    QCOMPARE(gridLivros->topLevelItemCount(), 27);
    QCOMPARE(gridLivros->topLevelItem(0)->text(0), QStringLiteral("Mateus"));
    QCOMPARE(gridLivros->topLevelItem(0)->checkState(0), Qt::Unchecked);
    QVERIFY(j.minimumSize() == QSize(765, 475));
}

void TesteFrmPesquisaBiblica::criteriosERegraDoDestaque()
{
    TfrmPesquisaBiblica j;
    BT_CONTROLE(criterios, QTreeWidget, j, "gridCriterios");
    BT_CONTROLE(adicionar, QPushButton, j, "btnAdicionar");
    BT_CONTROLE(destacar, QCheckBox, j, "ckDestacar");
    BT_CONTROLE(rodape, QLabel, j, "lbRodape");
    // An empty word cannot be added.
    adiciona(j, QString());
    QCOMPARE(criterios->topLevelItemCount(), 0);
    // An empty word also keeps btnAdicionar disabled.
    QVERIFY(!adicionar->isEnabled());

    adiciona(j, QStringLiteral("Texto"));
    adiciona(j, QStringLiteral("GN"), QStringLiteral("não contém"), QStringLiteral("OU"));
    QCOMPARE(criterios->topLevelItemCount(), 2);
    // The first criterion shows no connector even though adiciona selected "E"; a connector only
    // appears from the second row on.
    QCOMPARE(criterios->topLevelItem(0)->text(0), QString());
    QCOMPARE(criterios->topLevelItem(1)->text(0), QStringLiteral("OU"));
    QCOMPARE(criterios->topLevelItem(1)->text(1), QStringLiteral("não contém"));
    // "não contém": highlighting off and disabled, and no search started.
    QVERIFY(!destacar->isChecked() && !destacar->isEnabled());
    QVERIFY(rodape->text().isEmpty());

    // Removing the first criterion empties the new first one's connector; removing the last
    // "não contém" enables the box again, unchecked.
    criterios->setCurrentItem(criterios->topLevelItem(0));
    BT_CONTROLE(remover, QPushButton, j, "btnRemover");
    // Removing the first row promotes "GN" to first place, and its "OU" is cleared in both the
    // grid and definicao(), which now report ConectorCriterio::Nenhum.
    remover->click();
    QCOMPARE(criterios->topLevelItemCount(), 1);
    QCOMPARE(criterios->topLevelItem(0)->text(0), QString());
    const auto d = j.definicao();
    QCOMPARE(d.criterios.first().conector, ConectorCriterio::Nenhum);
    criterios->setCurrentItem(criterios->topLevelItem(0));
    remover->click();
    // Once the "não contém" criterion is gone the box unlocks but stays unchecked. With no
    // criteria left "Pesquisar" is disabled, and none of this raises a message.
    QVERIFY(destacar->isEnabled() && !destacar->isChecked());
    BT_CONTROLE(pesquisar, QPushButton, j, "btnPesquisar");
    QVERIFY(!pesquisar->isEnabled());
    QVERIFY(RoteiroDialogos::Mensagens().isEmpty());
}

void TesteFrmPesquisaBiblica::removerSemSelecao()
{
    TfrmPesquisaBiblica j;
    adiciona(j, QStringLiteral("Texto"));
    BT_CONTROLE(criterios, QTreeWidget, j, "gridCriterios");
    // Both the selection and the current item are cleared, so the window has no criterion to
    // remove. It warns with OK and an exclamation icon and keeps the row.
    criterios->clearSelection();
    criterios->setCurrentItem(nullptr);
    BT_CONTROLE(remover, QPushButton, j, "btnRemover");
    remover->click();
    QCOMPARE(criterios->topLevelItemCount(), 1);
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 1);
    QCOMPARE(RoteiroDialogos::Mensagens().first().texto,
             QStringLiteral("Selecione um critério adicionado para poder remover."));
    QCOMPARE(RoteiroDialogos::Mensagens().first().titulo, QStringLiteral("Atenção !"));
    QCOMPARE(RoteiroDialogos::Mensagens().first().flags, mbOk | mbExclamacao);
}

void TesteFrmPesquisaBiblica::pesquisaERodape()
{
    TfrmPesquisaBiblica j;
    BT_CONTROLE(rodape, QLabel, j, "lbRodape");
    BT_CONTROLE(pesquisar, QPushButton, j, "btnPesquisar");
    BT_CONTROLE(copiar, QPushButton, j, "btnCopiar");
    // Every verse of the made-up Bible but the one changed holds "e" ("Texto"): 2,377 rows, then at
    // once another search.
    adiciona(j, QStringLiteral("e"));
    pesquisar->click();
    QCOMPARE(rodape->text(), QStringLiteral("2377 referência(s) encontradas."));
    QCOMPARE(j.modelo()->rowCount(), 2377);
    BT_CONTROLE(criterios, QTreeWidget, j, "gridCriterios");
    BT_CONTROLE(limpar, QPushButton, j, "btnLimpar");
    // btnLimpar is pressed before the second word is added.
    limpar->click();
    adiciona(j, QStringLiteral("nada disso"));
    pesquisar->click();
    QCOMPARE(rodape->text(), QStringLiteral("0 referência(s) encontradas."));
    // A search with no rows still enables "Copiar" and reports "0" in the footer.
    QVERIFY(copiar->isEnabled());
}

void TesteFrmPesquisaBiblica::livrosSemMarcar()
{
    TfrmPesquisaBiblica j;
    adiciona(j, QStringLiteral("Texto"));
    BT_CONTROLE(rb, QRadioButton, j, "rbLivrosSelecionados");
    // Choosing "selected books" with none checked stops the search with a message. The model stays
    // empty and no footer is written.
    rb->setChecked(true);
    BT_CONTROLE(pesquisar, QPushButton, j, "btnPesquisar");
    pesquisar->click();
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 1);
    QCOMPARE(RoteiroDialogos::Mensagens().first().texto,
             QStringLiteral("Selecione os livros que você deseja utilizar na pesquisa."));
    QCOMPARE(j.modelo()->rowCount(), 0);
    BT_CONTROLE(rodape, QLabel, j, "lbRodape");
    QVERIFY(rodape->text().isEmpty());

    BT_CONTROLE(gridLivros, QTreeWidget, j, "gridLivros");
    gridLivros->topLevelItem(1)->setCheckState(0, Qt::Checked); // Êxodo: 40 chapters of 2 verses
    pesquisar->click();
    QCOMPARE(j.modelo()->rowCount(), 80);
    // The report header names the checked books by their full names.
    QCOMPARE(j.cabecalhoRelatorio().pesquisaEm, QStringLiteral("Pesquisa em: LIVROS selecionados (Êxodo)"));
}

void TesteFrmPesquisaBiblica::capitulosDoLivro()
{
    TfrmPesquisaBiblica j;
    // show() is needed because isVisible() is false for any widget whose window was never shown.
    j.show();
    BT_CONTROLE(rb, QRadioButton, j, "rbCapitulosSelecionados");
    BT_CONTROLE(gpbCapitulos, QGroupBox, j, "gpbCapitulos");
    BT_CONTROLE(gpbLivros, QGroupBox, j, "gpbLivros");
    // In the default whole-Bible scope both the chapter and the book group boxes are hidden.
    QVERIFY(!gpbCapitulos->isVisible() && !gpbLivros->isVisible());
    rb->setChecked(true);
    QVERIFY(gpbCapitulos->isVisible() && !gpbLivros->isVisible());
    BT_CONTROLE(cbCapIn, QComboBox, j, "cbCapIn");
    BT_CONTROLE(cbCapFin, QComboBox, j, "cbCapFin");
    // The chapter combos are filled for Gênesis, the current book, spanning its whole range from 1
    // to 50 by default.
    QCOMPARE(cbCapIn->count(), 50); // Gênesis
    QCOMPARE(cbCapIn->currentText(), QStringLiteral("1"));
    QCOMPARE(cbCapFin->currentText(), QStringLiteral("50"));
    // Indexes 2 and 3 are chapters 3 and 4. At two verses each that gives 4 rows, the first being
    // Gênesis 3:1.
    cbCapIn->setCurrentIndex(2);
    cbCapFin->setCurrentIndex(3);
    adiciona(j, QStringLiteral("Texto"));
    BT_CONTROLE(pesquisar, QPushButton, j, "btnPesquisar");
    pesquisar->click();
    QCOMPARE(j.modelo()->rowCount(), 4);
    QCOMPARE(j.modelo()->linhas().first().referencia(), QStringLiteral("Gênesis 3:1"));
}

void TesteFrmPesquisaBiblica::lerCapitulo()
{
    TfrmPesquisaBiblica j;
    // Both criteria can only hit MT 5:2, since that verse alone holds "coração". The single row
    // therefore comes from the "OU coração" criterion.
    adiciona(j, QStringLiteral("MT 5:2"), QStringLiteral("contém"));
    adiciona(j, QStringLiteral("coração"), QStringLiteral("contém"), QStringLiteral("OU"));
    BT_CONTROLE(pesquisar, QPushButton, j, "btnPesquisar");
    pesquisar->click();
    QCOMPARE(j.modelo()->rowCount(), 1);
    BT_CONTROLE(ler, QPushButton, j, "btnLer");
    // With no result selected, "Ler" only warns, and ReferenciaJanelaUnica holds no reference
    // window.
    ler->click();
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 1);
    QCOMPARE(RoteiroDialogos::Mensagens().first().texto,
             QStringLiteral("Selecione um versículo da lista para poder ler o capítulo."));
    QVERIFY(ReferenciaJanelaUnica<TfrmBibliaReferencia>().isNull());

    BT_CONTROLE(resultados, QTreeView, j, "gridResultados");
    resultados->setCurrentIndex(j.modelo()->index(0, ModeloResultadosPesquisa::ColReferencia));
    ler->click();
    auto* r = qobject_cast<TfrmBibliaReferencia*>(ReferenciaJanelaUnica<TfrmBibliaReferencia>().data());
    QVERIFY(r);
    QCOMPARE(r->cbbLivro()->currentText(), QStringLiteral("Mateus"));
    // The chapter combo is zero-based, so index 4 is chapter 5. Row 1 of the grid is verse 2,
    // shown with its surrounding blanks trimmed.
    QCOMPARE(r->cbbCap()->currentIndex(), 4);
    QCOMPARE(r->grid()->topLevelItem(1)->text(1), QStringLiteral("Uma coração aqui."));
    delete r;
}

void TesteFrmPesquisaBiblica::relatorios()
{
    // The clock is fixed so that the date on the report's first line is predictable. It is
    // released at the end of the test.
    Relogio::Fixa(QDateTime(QDate(2026, 2, 3), QTime(9, 0)));
    TfrmPesquisaBiblica j;
    adiciona(j, QStringLiteral("coração"));
    BT_CONTROLE(pesquisar, QPushButton, j, "btnPesquisar");
    pesquisar->click();
    BT_CONTROLE(copiar, QPushButton, j, "btnCopiar");
    copiar->click();
    // The clipboard report is split into lines: title, a blank line, four header lines, a blank
    // line, then each result's reference followed by its text. The last line is a fixed sign
    // followed by the site address.
    const QStringList linhas = QGuiApplication::clipboard()->text().split(QLatin1Char('\n'));
    QCOMPARE(linhas.first(), QStringLiteral("Pesquisa Bíblica - 03/02/2026"));
    QCOMPARE(linhas.at(2), QStringLiteral("Testamento(s): Antigo e Novo Testamentos"));
    QCOMPARE(linhas.at(3), QStringLiteral("Qualquer parte da palavra (?): Sim"));
    QCOMPARE(linhas.at(4), QStringLiteral("Pesquisa em: TODOS os LIVROS e CAPÍTULOS"));
    QCOMPARE(linhas.at(5), QStringLiteral("Palavras pesquisadas: coração"));
    QCOMPARE(linhas.at(7), QStringLiteral("Mateus 5:2"));
    QCOMPARE(linhas.at(8), QStringLiteral("Uma coração aqui."));
    QVERIFY(linhas.last().startsWith(QStringLiteral("><((((º> http")));

    const QString arquivo = m_pasta.caminho() + QStringLiteral("p.rtf");
    // The file dialog is scripted to answer with this path, and the only question it records is
    // titled "Salvar Pesquisa".
    RoteiroDialogos::RespondeArquivo(arquivo);
    BT_CONTROLE(salvar, QPushButton, j, "btnSalvarPesquisa");
    salvar->click();
    QCOMPARE(RoteiroDialogos::Perguntas(), QStringList{QStringLiteral("Salvar Pesquisa")});
    QVERIFY(QFileInfo(arquivo).size() > 0);

    // A folder that cannot be written: the user is told, nothing is left.
    const QString ruim = arquivo + QStringLiteral("/dentro.rtf");
    RoteiroDialogos::RespondeArquivo(ruim);
    salvar->click();
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 1);
    QVERIFY(RoteiroDialogos::Mensagens().first().texto.contains(ruim));
    QVERIFY(!QFile::exists(ruim));
    Relogio::Solta();
}

void TesteFrmPesquisaBiblica::novaPesquisa()
{
    TfrmPesquisaBiblica j;
    adiciona(j, QStringLiteral("Texto"));
    BT_CONTROLE(pesquisar, QPushButton, j, "btnPesquisar");
    pesquisar->click();
    QVERIFY(j.modelo()->rowCount() > 0);
    BT_CONTROLE(nova, QPushButton, j, "btnNovaPesquisa");
    // "Nova Pesquisa" empties the results, the footer and the criteria, and puts every action that
    // needs them back to disabled.
    nova->click();
    QCOMPARE(j.modelo()->rowCount(), 0);
    BT_CONTROLE(rodape, QLabel, j, "lbRodape");
    QVERIFY(rodape->text().isEmpty());
    BT_CONTROLE(criterios, QTreeWidget, j, "gridCriterios");
    QCOMPARE(criterios->topLevelItemCount(), 0);
    for (const char* nome : {"btnSalvarPesquisa", "btnCopiar", "btnLer", "btnPesquisar", "btnRemover"}) {
        BT_CONTROLE(b, QPushButton, j, QString::fromLatin1(nome));
        QVERIFY2(!b->isEnabled(), nome);
    }
}

void TesteFrmPesquisaBiblica::ignorarAcentosPorUsuario()
{
    {
        TfrmPesquisaBiblica j;
        BT_CONTROLE(ck, QCheckBox, j, "ckIgnorarAcentos");
        QVERIFY(!ck->isChecked());
        // With accents respected, "CORACAO" misses "coração". Once the box is ticked the same word
        // finds MT 5:2, with one highlighted span in its text.
        adiciona(j, QStringLiteral("CORACAO"));
        BT_CONTROLE(pesquisar, QPushButton, j, "btnPesquisar");
        pesquisar->click();
        QCOMPARE(j.modelo()->rowCount(), 0);
        ck->click();
        pesquisar->click();
        QCOMPARE(j.modelo()->rowCount(), 1);
        QCOMPARE(j.modelo()->trechos(0).size(), 1);
    }
    // The inner block ends the first window before the read, so the check holds whether the
    // setting is stored on click or on close. valorOu(-1) makes a missing row fail the comparison.
    QCOMPARE(PegaInteiroSQL(QStringLiteral("select IgnorarAcentos from configPessoal where usuario = 1"))
                 .valorOu(-1),
             1);
    // A new window reads the stored value back and opens with the box checked.
    TfrmPesquisaBiblica outra;
    BT_CONTROLE(ck, QCheckBox, outra, "ckIgnorarAcentos");
    QVERIFY(ck->isChecked());
}

void TesteFrmPesquisaBiblica::pesquisaNumaTraducao()
{
    // A translation whose every verse reads " Tradução GN 1:1 ": the search runs over its own text,
    // under the same rules; reading the chapter opens the main text.
    QCOMPARE(CriaTraducaoFicticia(QStringLiteral("TRAD"), QStringLiteral("Tradução"), 2), QString());
    {
        TfrmPesquisaBiblica j;
        BT_CONTROLE(cbTraducao, QComboBox, j, "cbTraducao");
        BT_CONTROLE(pesquisar, QPushButton, j, "btnPesquisar");
        BT_CONTROLE(acentos, QCheckBox, j, "ckIgnorarAcentos");
        // Two texts are offered: the main text, which is the default, and the new translation.
        QCOMPARE(cbTraducao->count(), 2);
        QCOMPARE(cbTraducao->currentText(), QStringLiteral("Texto principal"));
        adiciona(j, QStringLiteral("tradução"));
        pesquisar->click();
        // "tradução" appears nowhere in the main text, but it appears in every verse of the
        // translation: 1189 chapters × 2 verses.
        QCOMPARE(j.modelo()->rowCount(), 0);
        cbTraducao->setCurrentIndex(1);
        pesquisar->click();
        QCOMPARE(j.modelo()->rowCount(), 2 * 1189);
        QCOMPARE(j.modelo()->linhas().first().texto, QStringLiteral(" Tradução GN 1:1 "));
        BT_CONTROLE(limpar, QPushButton, j, "btnLimpar");
        limpar->click();
        adiciona(j, QStringLiteral("traducao"));
        // The box is set explicitly because ignorarAcentosPorUsuario left it saved as checked.
        // With the box off "traducao" misses every verse, and with it on all 2378 match again.
        acentos->setChecked(false);
        pesquisar->click();
        QCOMPARE(j.modelo()->rowCount(), 0);
        acentos->setChecked(true);
        pesquisar->click();
        QCOMPARE(j.modelo()->rowCount(), 2 * 1189);

        BT_CONTROLE(resultados, QTreeView, j, "gridResultados");
        // Rows come in Bible order, so row 2 is Gênesis 2:1.
        resultados->setCurrentIndex(j.modelo()->index(2, ModeloResultadosPesquisa::ColReferencia));
        BT_CONTROLE(ler, QPushButton, j, "btnLer");
        ler->click();
        auto* r = qobject_cast<TfrmBibliaReferencia*>(ReferenciaJanelaUnica<TfrmBibliaReferencia>().data());
        QVERIFY(r);
        QCOMPARE(r->cbbLivro()->currentText(), QStringLiteral("Gênesis"));
        // Reading opens chapter 2 of the main text, not the translation. Its first verse shows
        // "Texto GN 2:1".
        QCOMPARE(r->cbbCap()->currentIndex(), 1);
        QCOMPARE(r->grid()->topLevelItem(0)->text(1), QStringLiteral("Texto GN 2:1"));
        delete r;
    }
    // The translation must be removable once the window using it is gone.
    QVERIFY(RemoveTraducao(QStringLiteral("TRAD")).ok());
}

QTEST_MAIN(TesteFrmPesquisaBiblica)
#include "tst_frmpesquisabiblica.moc"
