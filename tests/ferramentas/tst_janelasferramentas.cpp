/*
 * Drives the tool windows through their controls: the unit converter, the calculator, the
 * information window, the About box, Bible import and translation management. init gives each test
 * a fresh data folder and program state, with dialogs scripted so questions are answered from a
 * queue and messages are recorded. cleanup closes the database before dropping the folder. Import
 * and translation work runs off the window thread, so those tests click, check that Cancelar is
 * live and wait with QTRY on the window's end signal. Tests that need a real Bible module take its
 * path from BT_MODULO_TESTE and are skipped when it is absent.
 */
#include "base/estado.h"
#include "base/versao.h"
#include "biblia/destaques.h"
#include "biblia/geracaotexto.h"
#include "banco/modulobiblia.h"
#include "banco/sql.h"
#include "kit/dialogos.h"
#include "kit/enderecoexterno.h"
#include "support/ambiente.h"
#include "support/bibliaficticia.h"
#include "support/controles.h"
#include "ferramentas/ui/frmconversor.h"
#include "ferramentas/ui/frmimportarbiblia.h"
#include "ferramentas/ui/frminformacoes.h"
#include "ferramentas/ui/frmtraducoes.h"
#include "biblia/traducoes.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCryptographicHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QTreeWidget>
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
    void importarBibliaTrocaOTexto();
    void importarBibliaCancelada();
    void importarBibliaNaoPerdeGravacaoDeOutraJanela();
    void sobreMostraOModuloImportado();
    void traducaoAdicionadaERemovida();
    void traducaoCancelada();

private:
    std::unique_ptr<PastaDadosTeste> m_pasta;
};

void TestJanelasFerramentas::init()
{
    // A new folder per test keeps one test's databases and translation files out of the next.
    m_pasta = std::make_unique<PastaDadosTeste>();
    QVERIFY(m_pasta->valido());
    // Replaces the whole program state with a default one, dropping the CaminhoBanco or anything
    // else an earlier test set.
    Estado() = EstadoPrograma();
    RoteiroDialogos::Ativa();
    RoteiroDialogos::Limpa();
}

void TestJanelasFerramentas::cleanup()
{
    RoteiroDialogos::Limpa();
    // The connection is closed before the folder is released, so no database file inside it is
    // still open.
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
    // The window opens on the first kind, with that kind's base-unit caption.
    QCOMPARE(cbbTipo->currentText(), QStringLiteral("Pesos e Medidas"));
    QCOMPARE(lbUnBase->text(), QStringLiteral("Un. Base: Gramas"));
    // The result field is output only.
    QVERIFY(edtPara->isReadOnly());

    // Index 1 is the second kind in TiposUnidade, the one holding Talento and Dracma.
    cbbTipo->setCurrentIndex(1);
    cbbDe->setCurrentText(QStringLiteral("Talento"));
    cbbPara->setCurrentText(QStringLiteral("Dracma"));
    edtDe->setText(QStringLiteral("1"));
    // Typing in edtDe converts at once, with no button press.
    QCOMPARE(edtPara->text(), QStringLiteral("9500"));

    // Another kind: both lists refilled, first unit on both sides, the value kept and converted.
    edtDe->setText(QStringLiteral("2,5"));
    cbbTipo->setCurrentText(QStringLiteral("Volume"));
    QCOMPARE(lbUnBase->text(), QStringLiteral("Un. Base: Litros"));
    QCOMPARE(cbbDe->count(), 13);
    QCOMPARE(cbbDe->currentText(), QStringLiteral("Alqueire (gr. modio)"));
    QCOMPARE(cbbPara->currentText(), QStringLiteral("Alqueire (gr. modio)"));
    QCOMPARE(edtDe->text(), QStringLiteral("2,5"));
    // Both sides are on the same unit, so the kept value converts to itself.
    QCOMPARE(edtPara->text(), QStringLiteral("2,5"));
    cbbPara->setCurrentText(QStringLiteral("Litros"));
    // 2,5 alqueires give 21,25 litres, so 8,5 litres each.
    QCOMPARE(edtPara->text(), QStringLiteral("21,25"));
}

void TestJanelasFerramentas::conversorFalhaEmVermelho()
{
    TfrmConversor janela;
    BT_CONTROLE(edtDe, QLineEdit, janela, "edtDe");
    BT_CONTROLE(edtPara, QLineEdit, janela, "edtPara");
    // The normal background is read first so the test can see it come back.
    const QColor normal = edtPara->palette().color(QPalette::Base);
    edtDe->setText(QStringLiteral("abc"));
    QCOMPARE(edtPara->text(), QStringLiteral("# Impossível calcular #"));
    // A failed conversion paints the result field's background light red.
    QCOMPARE(edtPara->palette().color(QPalette::Base), QColor(255, 191, 191));
    edtDe->setText(QStringLiteral("4"));
    // Both lists start on the same unit, so 4 converts to 4, and the normal colour returns.
    QCOMPARE(edtPara->text(), QStringLiteral("4"));
    QCOMPARE(edtPara->palette().color(QPalette::Base), normal);
}

void TestJanelasFerramentas::calculadora_data()
{
    QTest::addColumn<QStringList>("teclas");
    QTest::addColumn<QString>("visor");
    // Digits build a number as they are pressed: "1", "2" gives 12, and 12 + 3 = 15.
    QTest::newRow("soma") << QStringList{"1", "2", "+", "3", "="} << QStringLiteral("15");
    // Operations apply in the order pressed, with no precedence: 2 + 3 = 5, then 5 * 4 = 20.
    QTest::newRow("em sequência") << QStringList{"2", "+", "3", "*", "4", "="} << QStringLiteral("20");
    // The comma is the decimal key: 1,5 * 3 = 4,5.
    QTest::newRow("decimal") << QStringList{"1", ",", "5", "*", "3", "="} << QStringLiteral("4,5");
    // A second comma in the same number is ignored.
    QTest::newRow("vírgula dupla") << QStringList{"1", ",", ",", "2"} << QStringLiteral("1,2");
    // ← removes the last digit.
    QTest::newRow("apaga") << QStringList{"1", "2", "3", "←"} << QStringLiteral("12");
    // Division by zero shows "Erro" instead of a number.
    QTest::newRow("divisão por zero") << QStringList{"5", "/", "0", "="} << QStringLiteral("Erro");
    // C clears the error, and the next digit starts a new number.
    QTest::newRow("limpa") << QStringList{"5", "/", "0", "=", "C", "7"} << QStringLiteral("7");
    // A second operator replaces the first: 8 - 3 = 5.
    QTest::newRow("troca de operação") << QStringList{"8", "+", "-", "3", "="} << QStringLiteral("5");
}

void TestJanelasFerramentas::calculadora()
{
    QFETCH(QStringList, teclas);
    QFETCH(QString, visor);
    // The calculator is tested without its window, starting from a display of "0".
    TCalculadora c(QStringLiteral("0"));
    for (const QString& t : teclas)
        c.tecla(t);
    QCOMPARE(c.visor(), visor);
}

void TestJanelasFerramentas::informacoesCopiadas()
{
    const QString banco = m_pasta->caminho() + QStringLiteral("BibliaTessar.db");
    const QString erro = CriaBancoTeste(banco);
    QVERIFY2(erro.isEmpty(), qPrintable(erro));
    // The information window reads the database from this path.
    Estado().CaminhoBanco = banco;

    TfrmInformacoes janela;
    BT_CONTROLE(lbVersaoBD, QLabel, janela, "lbVersaoBD");
    BT_CONTROLE(lbVersaoBDExe, QLabel, janela, "lbVersaoBDExe");
    BT_CONTROLE(lbVersao, QLabel, janela, "lbVersao");
    BT_CONTROLE(mmLocalizacaoBD, QPlainTextEdit, janela, "mmLocalizacaoBD");
    BT_CONTROLE(btnCopiar, QPushButton, janela, "btnCopiar");
    // Both show 26 here, since the test database is at the version the program expects.
    QCOMPARE(lbVersaoBD->text(), QStringLiteral("26"));
    QCOMPARE(lbVersaoBDExe->text(), QStringLiteral("26"));
    QCOMPARE(lbVersao->text(), QStringLiteral("3.0"));
    QCOMPARE(mmLocalizacaoBD->toPlainText(), banco);
    QVERIFY(mmLocalizacaoBD->isReadOnly());

    // Cleared first, so the text checked below can only have come from the copy button.
    QApplication::clipboard()->clear();
    btnCopiar->click();
    const QStringList linhas = QApplication::clipboard()->text().split(QLatin1Char('\n'));
    // The same eight lines TextoInformacoes produces, each with its fixed label.
    QCOMPARE(linhas.size(), 8);
    QCOMPARE(linhas.at(1), QStringLiteral("Versão do Sistema.............: 3.0"));
    QCOMPARE(linhas.at(5), QStringLiteral("Versão do Banco de Dados......: 26"));
    QCOMPARE(linhas.at(7), QStringLiteral("Localização do Banco de Dados.: ") + banco);
    // Copying is confirmed with one information message.
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 1);
    QCOMPARE(RoteiroDialogos::Mensagens().first().titulo, QStringLiteral("Informação"));
    QCOMPARE(RoteiroDialogos::Mensagens().first().texto,
             QStringLiteral("As informações foram copiadas para a <b>Área de Transferência</b>."));
}

void TestJanelasFerramentas::sobreMostraCreditos()
{
    TfrmSobre sobre;
    QCOMPARE(sobre.windowTitle(), QStringLiteral("Sobre a Bíblia Tessar"));
    BT_CONTROLE(lbVersao, QLabel, sobre, "lbVersao");
    BT_CONTROLE(lbBuild, QLabel, sobre, "lbBuild");
    BT_CONTROLE(lbCreditoBiblia, QLabel, sobre, "lbCreditoBiblia");
    BT_CONTROLE(lbSite, QLabel, sobre, "lbSite");
    BT_CONTROLE(lbEmail, QLabel, sobre, "lbEmail");
    QCOMPARE(lbVersao->text(), QStringLiteral("Bíblia Tessar 3.0"));
    QCOMPARE(lbBuild->text(), QStringLiteral("Build 3.0.0.1"));
    // The default credit for the built-in text, shown when no module information is stored.
    QVERIFY(lbCreditoBiblia->text().contains(
        QStringLiteral("Bíblia Livre, © 2017 Diego Santos, Mario Sérgio &amp; Marco Teles, CC BY 3.0 BR")));
    // The site and mail labels carry links to the product address and the support address.
    QVERIFY(lbSite->text().contains(QStringLiteral("href=\"") + SiteProduto));
    QVERIFY(lbEmail->text().contains(QStringLiteral("mailto:") + EmailSuporte));
    // Clicking a link opens it; with no browser or mail program the address is shown to copy.
    emit lbSite->linkActivated(SiteProduto);
    // RoteiroDialogos records the URLs it was asked to open; when opening works, no message
    // appears.
    QCOMPARE(RoteiroDialogos::Abertos(), QList<QUrl>{QUrl(SiteProduto)});
    QVERIFY(RoteiroDialogos::Mensagens().isEmpty());
    // From here opening fails, so each link falls back to a message with the address to copy: two
    // links, two messages.
    RoteiroDialogos::SemProgramaExterno(true);
    emit lbSite->linkActivated(SiteProduto);
    emit lbEmail->linkActivated(QStringLiteral("mailto:") + EmailSuporte);
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 2);
    QVERIFY2(RoteiroDialogos::Mensagens().at(0).texto.startsWith(
                 QStringLiteral("Não foi possível abrir o navegador")),
             qPrintable(RoteiroDialogos::Mensagens().at(0).texto));
    QVERIFY(RoteiroDialogos::Mensagens().at(0).texto.contains(SiteProduto));
    QVERIFY(RoteiroDialogos::Mensagens().at(1).texto.startsWith(
        QStringLiteral("Não foi possível abrir o programa de e-mail")));
    // In its message the mail address is set in bold.
    QVERIFY(RoteiroDialogos::Mensagens().at(1).texto.contains(QStringLiteral("<b>") + EmailSuporte +
                                                              QStringLiteral("</b>")));
}

namespace {

// A database with the made-up Bible and a highlight on a verse whose code differs in the module.
qint64 PreparaBancoComDestaque(const QString& banco)
{
    // Returns -1 when creating the database, creating the made-up Bible or the insert fails;
    // otherwise it returns the verse code.
    if (!CriaBancoTeste(banco).isEmpty() || !CriaBibliaFicticia(3).isEmpty()) return -1;
    Estado().CaminhoBanco = banco;
    // The verse code is computed against the made-up Bible now in place.
    const qint64 codigo = CodigoVersiculo(QStringLiteral("SL"), 23, 1);
    // Colour 255 for user 1 marks this row, and CodigoDoDestaque finds it by that colour.
    if (!ExecutaSQL(
            QStringLiteral("insert into coresDestaque (codigoVersiculo, usuario, cor) values (?, 1, 255)"),
            {codigo}))
        return -1;
    return codigo;
}

qint64 CodigoDoDestaque()
{
    // Gives -1 when no highlight row with colour 255 exists.
    return PegaInteiroSQL(QStringLiteral("select codigoVersiculo from coresDestaque where cor = 255"))
        .valorOu(-1);
}

} // namespace

void TestJanelasFerramentas::importarBibliaTrocaOTexto()
{
    // Path of a real module; without it the test is skipped rather than failed.
    const QString modulo = qEnvironmentVariable("BT_MODULO_TESTE");
    if (!QFileInfo::exists(modulo)) QSKIP("módulo de teste ausente (BT_MODULO_TESTE)");
    QVERIFY(PreparaBancoComDestaque(m_pasta->caminho() + QStringLiteral("BibliaTessar.db")) > 0);

    TfrmImportarBiblia janela;
    BT_CONTROLE(edArquivo, QLineEdit, janela, "edArquivo");
    BT_CONTROLE(btnImportar, QPushButton, janela, "btnImportar");
    BT_CONTROLE(btnCancelar, QPushButton, janela, "btnCancelar");
    BT_CONTROLE(pbProgresso, QProgressBar, janela, "pbProgresso");
    BT_CONTROLE(lbStatus, QLabel, janela, "lbStatus");
    BT_CONTROLE(lbModuloAtual, QLabel, janela, "lbModuloAtual");
    // The new database holds no module information, so the current text is reported as not given.
    QCOMPARE(lbModuloAtual->text(), QStringLiteral("Texto atual: não informado"));
    // Nothing to import yet: both buttons stay disabled until a file is named.
    QVERIFY(!btnImportar->isEnabled() && !btnCancelar->isEnabled());
    edArquivo->setText(modulo);
    QVERIFY(btnImportar->isEnabled());

    QSignalSpy fim(&janela, &TfrmImportarBiblia::importacaoTerminada);
    QSignalSpy textoMudou(AvisoTextoBiblia::Instancia(), &AvisoTextoBiblia::mudou);
    // Answers are used in order: yes to the confirmation question, then OK to the final message.
    RoteiroDialogos::RespondeMensagem(mrSim);
    RoteiroDialogos::RespondeMensagem(mrOk);
    btnImportar->click();
    // The work runs off the window: the click returns at once and the window answers.
    QVERIFY(btnCancelar->isEnabled());
    // Up to two minutes for the whole import.
    QTRY_COMPARE_WITH_TIMEOUT(fim.size(), 1, 120000);
    // Two messages: the question and the final report.
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 2);
    const QString final = RoteiroDialogos::Mensagens().last().texto;
    QVERIFY2(final.contains(QStringLiteral("<b>PorBLivre</b>")) && final.contains(QStringLiteral("31104")),
             qPrintable(final));
    // Only the formatting the message box draws: no raw markup or entities.
    QVERIFY2(!final.contains(QStringLiteral("<br")) && !final.contains(QLatin1Char('&')), qPrintable(final));
    QCOMPARE(lbStatus->text(), QStringLiteral("Importação concluída."));
    QCOMPARE(pbProgresso->value(), 100);
    // The made-up Bible's rows were replaced by the module's 31104.
    QCOMPARE(PegaInteiroSQL(QStringLiteral("select count(*) from biblia")).valorOu(-1), 31104);
    // The highlight is on the same verse, under the module's code for it.
    QCOMPARE(CodigoDoDestaque(), CodigoVersiculo(QStringLiteral("SL"), 23, 1));
    // The window names the new text; open Bible windows were told to read it again.
    QVERIFY2(lbModuloAtual->text().startsWith(QStringLiteral("Texto atual: PorBLivre")),
             qPrintable(lbModuloAtual->text()));
    // QTRY keeps processing events until the change notice has been counted once.
    QTRY_COMPARE(textoMudou.size(), 1);

    TfrmInformacoes info;
    BT_CONTROLE(lbModuloBiblia, QLabel, info, "lbModuloBiblia");
    QVERIFY2(lbModuloBiblia->text().startsWith(QStringLiteral("PorBLivre 1.0.1")),
             qPrintable(lbModuloBiblia->text()));
    // The information window shows the imported module's name, version and licence.
    QVERIFY(lbModuloBiblia->text().contains(QStringLiteral("licença: Creative Commons")));
}

void TestJanelasFerramentas::importarBibliaCancelada()
{
    const QString modulo = qEnvironmentVariable("BT_MODULO_TESTE");
    if (!QFileInfo::exists(modulo)) QSKIP("módulo de teste ausente (BT_MODULO_TESTE)");
    const qint64 destaque = PreparaBancoComDestaque(m_pasta->caminho() + QStringLiteral("BibliaTessar.db"));
    // The code is kept so the highlight can be shown unchanged after the cancel.
    QVERIFY(destaque > 0);

    TfrmImportarBiblia janela;
    BT_CONTROLE(edArquivo, QLineEdit, janela, "edArquivo");
    BT_CONTROLE(btnImportar, QPushButton, janela, "btnImportar");
    BT_CONTROLE(btnCancelar, QPushButton, janela, "btnCancelar");
    BT_CONTROLE(lbStatus, QLabel, janela, "lbStatus");
    edArquivo->setText(modulo);
    // Only the yes is queued, because a cancelled import shows no final message.
    RoteiroDialogos::RespondeMensagem(mrSim);
    QSignalSpy fim(&janela, &TfrmImportarBiblia::importacaoTerminada);
    btnImportar->click();
    // Pressed while the module is being read: the reader process ends at once.
    QVERIFY(btnCancelar->isEnabled());
    // The cancel comes right after the click, while the work has just started.
    btnCancelar->click();
    QTRY_COMPARE_WITH_TIMEOUT(fim.size(), 1, 10000);
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 1); // only the question
    QCOMPARE(lbStatus->text(), QStringLiteral("Importação cancelada; o texto anterior foi mantido."));
    // All 3 * 1189 rows of the made-up Bible are still there.
    QCOMPARE(PegaInteiroSQL(QStringLiteral("select count(*) from biblia")).valorOu(-1), 3 * 1189);
    // The highlight keeps its original code.
    QCOMPARE(CodigoDoDestaque(), destaque);
    // The window is ready for another import.
    QVERIFY(btnImportar->isEnabled() && !btnCancelar->isEnabled());
}

void TestJanelasFerramentas::importarBibliaNaoPerdeGravacaoDeOutraJanela()
{
    const QString modulo = qEnvironmentVariable("BT_MODULO_TESTE");
    if (!QFileInfo::exists(modulo)) QSKIP("módulo de teste ausente (BT_MODULO_TESTE)");
    QVERIFY(PreparaBancoComDestaque(m_pasta->caminho() + QStringLiteral("BibliaTessar.db")) > 0);
    // The verse used for the save made during the import.
    const qint64 verso = CodigoVersiculo(QStringLiteral("RM"), 8, 2);

    TfrmImportarBiblia janela;
    BT_CONTROLE(edArquivo, QLineEdit, janela, "edArquivo");
    BT_CONTROLE(btnImportar, QPushButton, janela, "btnImportar");
    BT_CONTROLE(btnCancelar, QPushButton, janela, "btnCancelar");
    BT_CONTROLE(pbProgresso, QProgressBar, janela, "pbProgresso");
    BT_CONTROLE(lbStatus, QLabel, janela, "lbStatus");
    edArquivo->setText(modulo);
    RoteiroDialogos::RespondeMensagem(mrSim);
    RoteiroDialogos::RespondeMensagem(mrOk); // in case the import ends before the cancel
    // As soon as the new text is being written, another window saves, then the user cancels.
    Resultado<> gravado = Falha(QStringLiteral("não gravou"));
    bool feito = false;
    connect(pbProgresso, &QProgressBar::valueChanged, &janela, [&](int valor) {
        // A maximum of 31104 marks the writing step, and the feito flag makes the handler act only
        // once.
        if (feito || valor <= 0 || pbProgresso->maximum() != 31104) return; // the writing step
        feito = true;
        // Saves a highlight in colour 99 for user 1, as another window would, while the import is
        // writing.
        gravado = DestacaVersiculos({verso}, 1, 99);
        // Cancels right after the save; whether the cancel lands before the import ends depends on
        // timing.
        btnCancelar->click();
    });
    QSignalSpy fim(&janela, &TfrmImportarBiblia::importacaoTerminada);
    btnImportar->click();
    QTRY_COMPARE_WITH_TIMEOUT(fim.size(), 1, 120000);
    QVERIFY(feito);
    QVERIFY2(gravado.ok(), qPrintable(gravado.erro()));
    // The save is there, whether the cancel came in time or not.
    QCOMPARE(PegaInteiroSQL(QStringLiteral("select count(*) from coresDestaque where cor = 99")).valorOu(-1),
             1);
    // Either outcome is accepted. A cancel leaves the made-up Bible in place, otherwise the import
    // completed, and in both cases the save above must remain.
    if (lbStatus->text() == QStringLiteral("Importação cancelada; o texto anterior foi mantido."))
        QCOMPARE(PegaInteiroSQL(QStringLiteral("select count(*) from biblia")).valorOu(-1), 3 * 1189);
    else
        QCOMPARE(lbStatus->text(), QStringLiteral("Importação concluída."));
}

void TestJanelasFerramentas::sobreMostraOModuloImportado()
{
    QVERIFY(CriaBancoTeste(m_pasta->caminho() + QStringLiteral("BibliaTessar.db")).isEmpty());
    // Module information stored in the database replaces the default credit in the About box.
    InformacoesModulo m;
    m.nome = QStringLiteral("Neutro");
    m.versao = QStringLiteral("2.0");
    m.descricao = QStringLiteral("Texto neutro");
    m.licenca = QStringLiteral("Domínio público");
    QVERIFY(GravaInformacoesModulo(m).ok());
    TfrmSobre sobre;
    BT_CONTROLE(lbCreditoBiblia, QLabel, sobre, "lbCreditoBiblia");
    // The credit reads: name, version, description in parentheses, then "licença:" and the
    // licence.
    QCOMPARE(lbCreditoBiblia->text(), QStringLiteral("Neutro 2.0 (Texto neutro), licença: Domínio público"));
}

namespace {
// SHA-256 of the whole file, or an empty array if it cannot be opened; used to compare the main
// database before and after.
QByteArray Resumo(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                       : QByteArray();
}
} // namespace

void TestJanelasFerramentas::traducaoAdicionadaERemovida()
{
    const QString modulo = qEnvironmentVariable("BT_MODULO_TESTE");
    if (!QFileInfo::exists(modulo)) QSKIP("módulo de teste ausente (BT_MODULO_TESTE)");
    const QString banco = m_pasta->caminho() + QStringLiteral("BibliaTessar.db");
    QVERIFY(PreparaBancoComDestaque(banco) > 0);
    // Hash of the main database before any translation work.
    const QByteArray antes = Resumo(banco);

    TfrmTraducoes janela;
    BT_CONTROLE(grid, QTreeWidget, janela, "gridTraducoes");
    BT_CONTROLE(edArquivo, QLineEdit, janela, "edArquivo");
    BT_CONTROLE(edAbreviacao, QLineEdit, janela, "edAbreviacao");
    BT_CONTROLE(btnAdicionar, QPushButton, janela, "btnAdicionar");
    BT_CONTROLE(btnRemover, QPushButton, janela, "btnRemover");
    BT_CONTROLE(btnCancelar, QPushButton, janela, "btnCancelar");
    BT_CONTROLE(lbStatus, QLabel, janela, "lbStatus");
    QCOMPARE(grid->topLevelItemCount(), 0);
    // All three buttons start disabled: there is no file, no abbreviation and nothing selected.
    QVERIFY(!btnAdicionar->isEnabled() && !btnRemover->isEnabled() && !btnCancelar->isEnabled());
    edArquivo->setText(modulo);
    edAbreviacao->setText(QStringLiteral("PBL"));
    QSignalSpy fim(&janela, &TfrmTraducoes::adicaoTerminada);
    // OK for the final message.
    RoteiroDialogos::RespondeMensagem(mrOk);
    btnAdicionar->click();
    // Off the window: the click returns at once.
    QVERIFY(btnCancelar->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(fim.size(), 1, 120000);
    // The status and the report name the translation by its abbreviation, and the report gives its
    // 31104 verses.
    QCOMPARE(lbStatus->text(), QStringLiteral("Tradução PBL adicionada."));
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 1);
    const QString final = RoteiroDialogos::Mensagens().last().texto;
    QVERIFY2(final.contains(QStringLiteral("<b>PBL</b>")) && final.contains(QStringLiteral("31104")),
             qPrintable(final));
    // One row: column 0 holds the abbreviation, column 2 the language code and column 3 the
    // licence.
    QCOMPARE(grid->topLevelItemCount(), 1);
    QCOMPARE(grid->topLevelItem(0)->text(0), QStringLiteral("PBL"));
    QCOMPARE(grid->topLevelItem(0)->text(2), QStringLiteral("pt"));
    QVERIFY(grid->topLevelItem(0)->text(3).startsWith(QStringLiteral("Creative Commons")));
    // The translation is stored as its own database file under Traducoes, named after the
    // abbreviation.
    QVERIFY(QFileInfo::exists(m_pasta->caminho() + QStringLiteral("Traducoes/PBL.db")));

    // Credited from its module's own information.
    {
        TfrmInformacoes info;
        BT_CONTROLE(lbTraducoes, QLabel, info, "lbTraducoes");
        QVERIFY2(lbTraducoes->text().startsWith(QStringLiteral("PBL: PorBLivre 1.0.1")),
                 qPrintable(lbTraducoes->text()));
        QVERIFY(lbTraducoes->text().contains(QStringLiteral("Diego Santos")));
        TfrmSobre sobre;
        BT_CONTROLE(lbCreditos, QLabel, sobre, "lbCreditosTraducoes");
        // The About box shows the same translation credits as the information window.
        QCOMPARE(lbCreditos->text(), lbTraducoes->text());
    }

    grid->setCurrentItem(grid->topLevelItem(0));
    // Selecting a row enables Remover.
    QVERIFY(btnRemover->isEnabled());
    // The first removal is answered no and keeps the row; the second, answered yes, removes both
    // the row and its file.
    RoteiroDialogos::RespondeMensagem(mrNao);
    btnRemover->click();
    QCOMPARE(grid->topLevelItemCount(), 1);
    RoteiroDialogos::RespondeMensagem(mrSim);
    btnRemover->click();
    QCOMPARE(grid->topLevelItemCount(), 0);
    QVERIFY(!QFileInfo::exists(m_pasta->caminho() + QStringLiteral("Traducoes/PBL.db")));
    // The main database did not change.
    QCOMPARE(Resumo(banco), antes);
}

void TestJanelasFerramentas::traducaoCancelada()
{
    const QString modulo = qEnvironmentVariable("BT_MODULO_TESTE");
    if (!QFileInfo::exists(modulo)) QSKIP("módulo de teste ausente (BT_MODULO_TESTE)");
    TfrmTraducoes janela;
    BT_CONTROLE(edArquivo, QLineEdit, janela, "edArquivo");
    BT_CONTROLE(btnAdicionar, QPushButton, janela, "btnAdicionar");
    BT_CONTROLE(btnCancelar, QPushButton, janela, "btnCancelar");
    BT_CONTROLE(lbStatus, QLabel, janela, "lbStatus");
    edArquivo->setText(modulo);
    QSignalSpy fim(&janela, &TfrmTraducoes::adicaoTerminada);
    btnAdicionar->click();
    // The cancel comes right after adding starts.
    btnCancelar->click();
    QTRY_COMPARE_WITH_TIMEOUT(fim.size(), 1, 10000);
    QCOMPARE(lbStatus->text(), QStringLiteral("Adição cancelada."));
    // A cancelled addition shows no message and leaves no translation listed.
    QVERIFY(RoteiroDialogos::Mensagens().isEmpty());
    QVERIFY(ListaTraducoes().isEmpty());
    // The buttons return to their idle state.
    QVERIFY(btnAdicionar->isEnabled() && !btnCancelar->isEnabled());
}

QTEST_MAIN(TestJanelasFerramentas)
#include "tst_janelasferramentas.moc"
