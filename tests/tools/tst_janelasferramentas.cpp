/*
 * Tests the tool windows: the unit converter, the calculator's key-sequence logic, the information
 * window's copy to the clipboard, and the about window. init gives each case a new temporary data
 * folder, a reset program state and an emptied dialog script. cleanup closes cnxBiblia before
 * dropping the folder that may hold its file. Each case builds its window on the stack and reaches
 * controls through BT_CONTROLE, which fails the case and returns when a name is missing.
 */
#include "base/estado.h"
#include "base/versao.h"
#include "data/sql.h"
#include "kit/dialogos.h"
#include "support/ambiente.h"
#include "support/controles.h"
#include "tools/ui/frmconversor.h"
#include "tools/ui/frminformacoes.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

class TestJanelasFerramentas : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void conversorTrocaDeTipo();
    void conversorFalhaEmVermelho();
    void calculadora_data();
    void calculadora();
    void informacoesCopiadas();
    void sobreMostraCreditos();

private:
    // Held by pointer so each case gets a fresh folder, released in cleanup.
    std::unique_ptr<PastaDadosTeste> m_pasta;
};

void TestJanelasFerramentas::init()
{
    m_pasta = std::make_unique<PastaDadosTeste>();
    QVERIFY(m_pasta->valido());
    // Reset so values set by an earlier case, such as CaminhoBanco in informacoesCopiadas, cannot
    // leak into the next one.
    Estado() = EstadoPrograma();
    RoteiroDialogos::Ativa();
    // Starts every case with no recorded dialog messages; informacoesCopiadas counts them.
    RoteiroDialogos::Limpa();
}

void TestJanelasFerramentas::cleanup()
{
    RoteiroDialogos::Limpa();
    // Closed before the folder is released, because the database of informacoesCopiadas lives
    // inside it.
    FechaBanco(cnxBiblia);
    m_pasta.reset();
}

void TestJanelasFerramentas::conversorTrocaDeTipo()
{
    TfrmConversor janela;
    BT_CONTROLE(cbbTipo, QComboBox, janela, "cbbTipo");
    BT_CONTROLE(cbbDe, QComboBox, janela, "cbbDe");
    BT_CONTROLE(cbbPara, QComboBox, janela, "cbbPara");
    BT_CONTROLE(edtDe, QLineEdit, janela, "edtDe");
    BT_CONTROLE(edtPara, QLineEdit, janela, "edtPara");
    BT_CONTROLE(lbUnBase, QLabel, janela, "lbUnBase");
    // Initial state: the first kind, its base unit, and a result field the user cannot edit.
    QCOMPARE(cbbTipo->currentText(), QStringLiteral("Pesos e Medidas"));
    QCOMPARE(lbUnBase->text(), QStringLiteral("Un. Base: Gramas"));
    QVERIFY(edtPara->isReadOnly());

    cbbTipo->setCurrentIndex(1);
    cbbDe->setCurrentText(QStringLiteral("Talento"));
    cbbPara->setCurrentText(QStringLiteral("Dracma"));
    edtDe->setText(QStringLiteral("1"));
    // The result follows every change to the input text: 1 Talento gives 6000 Dracma.
    QCOMPARE(edtPara->text(), QStringLiteral("6000"));

    // Another kind: both lists refilled, first unit on both sides, the value kept and converted.
    edtDe->setText(QStringLiteral("2,5"));
    cbbTipo->setCurrentText(QStringLiteral("Volume"));
    QCOMPARE(lbUnBase->text(), QStringLiteral("Un. Base: Litros"));
    // After the kind changes, both lists are refilled and the first unit is selected on both
    // sides, so the value passes through unchanged.
    QCOMPARE(cbbDe->count(), 13);
    QCOMPARE(cbbDe->currentText(), QStringLiteral("Alqueire (gr. modio)"));
    QCOMPARE(cbbPara->currentText(), QStringLiteral("Alqueire (gr. modio)"));
    QCOMPARE(edtDe->text(), QStringLiteral("2,5"));
    QCOMPARE(edtPara->text(), QStringLiteral("2,5"));
    cbbPara->setCurrentText(QStringLiteral("Litros"));
    // 2,5 Alqueire gives 21,25 Litros, i.e. 8,5 litres per unit (2.5 × 8.5 = 21.25).
    QCOMPARE(edtPara->text(), QStringLiteral("21,25"));
}

void TestJanelasFerramentas::conversorFalhaEmVermelho()
{
    TfrmConversor janela;
    BT_CONTROLE(edtDe, QLineEdit, janela, "edtDe");
    BT_CONTROLE(edtPara, QLineEdit, janela, "edtPara");
    // The normal background is saved to prove it comes back after an error.
    const QColor normal = edtPara->palette().color(QPalette::Base);
    edtDe->setText(QStringLiteral("abc"));
    QCOMPARE(edtPara->text(), QStringLiteral("# Impossível calcular #"));
    // Unparsable input shows the error text on a reddened background.
    QCOMPARE(edtPara->palette().color(QPalette::Base), QColor(255, 191, 191));
    edtDe->setText(QStringLiteral("4"));
    QCOMPARE(edtPara->text(), QStringLiteral("4"));
    // Valid input again restores both the value and the original colour.
    QCOMPARE(edtPara->palette().color(QPalette::Base), normal);
}

void TestJanelasFerramentas::calculadora_data()
{
    QTest::addColumn<QStringList>("teclas");
    QTest::addColumn<QString>("visor");
    // Operations are applied left to right without precedence: (2+3)*4 = 20. A second comma is
    // ignored, "C" clears an error before 7 starts fresh, and a new operator replaces a pending
    // one, so 8 + - 3 gives 5.
    QTest::newRow("soma") << QStringList{"1", "2", "+", "3", "="} << QStringLiteral("15");
    QTest::newRow("em sequência") << QStringList{"2", "+", "3", "*", "4", "="} << QStringLiteral("20");
    QTest::newRow("decimal") << QStringList{"1", ",", "5", "*", "3", "="} << QStringLiteral("4,5");
    QTest::newRow("vírgula dupla") << QStringList{"1", ",", ",", "2"} << QStringLiteral("1,2");
    QTest::newRow("apaga") << QStringList{"1", "2", "3", "←"} << QStringLiteral("12");
    QTest::newRow("divisão por zero") << QStringList{"5", "/", "0", "="} << QStringLiteral("Erro");
    QTest::newRow("limpa") << QStringList{"5", "/", "0", "=", "C", "7"} << QStringLiteral("7");
    QTest::newRow("troca de operação") << QStringList{"8", "+", "-", "3", "="} << QStringLiteral("5");
}

void TestJanelasFerramentas::calculadora()
{
    QFETCH(QStringList, teclas);
    QFETCH(QString, visor);
    // Keys are fed as their captions to a calculator whose display starts at "0".
    TCalculadora c(QStringLiteral("0"));
    for (const QString& t : teclas)
        c.tecla(t);
    QCOMPARE(c.visor(), visor);
}

void TestJanelasFerramentas::informacoesCopiadas()
{
    // The database is created in the temporary folder, and CaminhoBanco points at it so the window
    // shows that path.
    const QString banco = m_pasta->caminho() + QStringLiteral("BibliaTessar.db");
    const QString erro = CriaBancoTeste(banco);
    QVERIFY2(erro.isEmpty(), qPrintable(erro));
    Estado().CaminhoBanco = banco;

    TfrmInformacoes janela;
    BT_CONTROLE(lbVersaoBD, QLabel, janela, "lbVersaoBD");
    BT_CONTROLE(lbVersaoBDExe, QLabel, janela, "lbVersaoBDExe");
    BT_CONTROLE(lbVersao, QLabel, janela, "lbVersao");
    BT_CONTROLE(mmLocalizacaoBD, QPlainTextEdit, janela, "mmLocalizacaoBD");
    BT_CONTROLE(btnCopiar, QPushButton, janela, "btnCopiar");
    // The database version and the version the program expects both read 25 on a freshly created
    // database.
    QCOMPARE(lbVersaoBD->text(), QStringLiteral("25"));
    QCOMPARE(lbVersaoBDExe->text(), QStringLiteral("25"));
    QCOMPARE(lbVersao->text(), QStringLiteral("3.0"));
    QCOMPARE(mmLocalizacaoBD->toPlainText(), banco);
    QVERIFY(mmLocalizacaoBD->isReadOnly());

    // Cleared first, so the text read afterwards can only come from the button.
    QApplication::clipboard()->clear();
    btnCopiar->click();
    const QStringList linhas = QApplication::clipboard()->text().split(QLatin1Char('\n'));
    // The copied report has eight lines; the version, database version and location lines are
    // checked by index.
    QCOMPARE(linhas.size(), 8);
    QCOMPARE(linhas.at(1), QStringLiteral("Versão do Sistema.............: 3.0"));
    QCOMPARE(linhas.at(5), QStringLiteral("Versão do Banco de Dados......: 25"));
    QCOMPARE(linhas.at(7), QStringLiteral("Localização do Banco de Dados.: ") + banco);
    // Copying shows exactly one informational message, whose text confirms the copy.
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 1);
    QCOMPARE(RoteiroDialogos::Mensagens().first().titulo, QStringLiteral("Informação"));
    QCOMPARE(RoteiroDialogos::Mensagens().first().texto,
             QStringLiteral("As informações foram copiadas para a <b>Área de Transferência</b>."));
}

void TestJanelasFerramentas::sobreMostraCreditos()
{
    // The about window must show version, build, credits and working links.
    TfrmSobre sobre;
    QCOMPARE(sobre.windowTitle(), QStringLiteral("Sobre a Bíblia Tessar"));
    BT_CONTROLE(lbVersao, QLabel, sobre, "lbVersao");
    BT_CONTROLE(lbBuild, QLabel, sobre, "lbBuild");
    BT_CONTROLE(lbCreditoBiblia, QLabel, sobre, "lbCreditoBiblia");
    BT_CONTROLE(lbSite, QLabel, sobre, "lbSite");
    BT_CONTROLE(lbEmail, QLabel, sobre, "lbEmail");
    QCOMPARE(lbVersao->text(), QStringLiteral("Bíblia Tessar 3.0"));
    QCOMPARE(lbBuild->text(), QStringLiteral("Build 3.0.0.1"));
    QVERIFY(lbCreditoBiblia->text().contains(
        QStringLiteral("Bíblia Livre, © 2017 Diego Santos, Mario Sérgio &amp; Marco Teles, CC BY 3.0 BR")));
    // The links are built from SiteProduto and EmailSuporte, and both labels open external links
    // when clicked.
    QVERIFY(lbSite->text().contains(QStringLiteral("href=\"") + SiteProduto));
    QVERIFY(lbEmail->text().contains(QStringLiteral("mailto:") + EmailSuporte));
    QVERIFY(lbSite->openExternalLinks() && lbEmail->openExternalLinks());
}

QTEST_MAIN(TestJanelasFerramentas)
#include "tst_janelasferramentas.moc"
