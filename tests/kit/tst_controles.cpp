// The control lookup the tests share: a present control is found; a missing one fails its case
// with the control's name, and the run goes on.
#include "support/controles.h"

#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTest>

namespace {
// Set in the child process that runs ControlesAusentes.
const char VariavelInterna[] = "BT_CONTROLES_INTERNO";

// A helper that returns a value: it fails the case and returns early.
QString TextoDoRotulo(const QWidget& janela)
{
    auto* rotulo = ExigeControle<QLabel>(janela, QStringLiteral("lbFalta"));
    if (!rotulo) return {};
    return rotulo->text();
}
} // namespace

// Run only in a child process: its failures are what TestControles reads.
class ControlesAusentes : public QObject
{
    Q_OBJECT
private slots:
    void pelaMacro()
    {
        QWidget janela;
        janela.setObjectName(QStringLiteral("frmTeste"));
        BT_CONTROLE(botao, QPushButton, janela, QStringLiteral("btnFalta"));
        QFAIL("seguiu adiante");
    }
    void emAjudante()
    {
        QWidget janela; // no object name: the class names it
        const QString texto = TextoDoRotulo(janela);
        if (QTest::currentTestFailed()) return;
        QFAIL("seguiu adiante");
    }
    void presenteDepois()
    {
        QWidget janela;
        (new QPushButton(&janela))->setObjectName(QStringLiteral("btnPresente"));
        BT_CONTROLE(botao, QPushButton, janela, QStringLiteral("btnPresente"));
        QCOMPARE(botao->parent(), &janela);
    }
};

class TestControles : public QObject
{
    Q_OBJECT
private slots:
    void procura_data();
    void procura();
    void mensagem();
    void ausenteFalhaOCaso();
};

void TestControles::procura_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<bool>("achado");
    QTest::newRow("filho") << QStringLiteral("btnFilho") << true;
    QTest::newRow("neto") << QStringLiteral("btnNeto") << true;
    QTest::newRow("ausente") << QStringLiteral("btnFalta") << false;
    QTest::newRow("outro tipo") << QStringLiteral("lbRotulo") << false;
}

void TestControles::procura()
{
    QFETCH(QString, nome);
    QFETCH(bool, achado);
    QWidget janela;
    (new QPushButton(&janela))->setObjectName(QStringLiteral("btnFilho"));
    (new QPushButton(new QWidget(&janela)))->setObjectName(QStringLiteral("btnNeto"));
    (new QLabel(&janela))->setObjectName(QStringLiteral("lbRotulo"));

    QPushButton* botao = ProcuraControle<QPushButton>(janela, nome);
    QCOMPARE(botao != nullptr, achado);
    if (botao) QCOMPARE(botao->objectName(), nome);
    QCOMPARE(ProcuraControle<QPushButton>(&janela, nome), botao);
    QCOMPARE(ProcuraControle<QPushButton>(nullptr, nome), nullptr);
    if (achado) {
        // Found: the checked form gives the same control and leaves the case passing.
        QCOMPARE(ExigeControle<QPushButton>(janela, nome), botao);
        QVERIFY(!QTest::currentTestFailed());
    }
}

void TestControles::mensagem()
{
    QWidget janela;
    QCOMPARE(MensagemControleAusente(&janela, QStringLiteral("btnX")),
             QByteArray("controle ausente: btnX em QWidget"));
    janela.setObjectName(QStringLiteral("frmTeste"));
    QCOMPARE(MensagemControleAusente(&janela, QStringLiteral("btnX")),
             QByteArray("controle ausente: btnX em frmTeste"));
    QCOMPARE(MensagemControleAusente(nullptr, QStringLiteral("btnX")),
             QByteArray("controle ausente: btnX em (nenhum)"));
}

void TestControles::ausenteFalhaOCaso()
{
    QProcess interno;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QString::fromLatin1(VariavelInterna), QStringLiteral("1"));
    interno.setProcessEnvironment(ambiente);
    interno.setProcessChannelMode(QProcess::MergedChannels);
    interno.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(interno.waitForFinished(-1));
    const QString saida = QString::fromUtf8(interno.readAll());

    // Two failed cases (no crash), each naming its control at the test's own line; the
    // cases after them still run.
    QCOMPARE(interno.exitStatus(), QProcess::NormalExit);
    QVERIFY2(interno.exitCode() == 2, qPrintable(saida));
    QVERIFY2(saida.contains(
                 QStringLiteral("ControlesAusentes::pelaMacro() controle ausente: btnFalta em frmTeste")),
             qPrintable(saida));
    QVERIFY2(saida.contains(
                 QStringLiteral("ControlesAusentes::emAjudante() controle ausente: lbFalta em QWidget")),
             qPrintable(saida));
    QCOMPARE(saida.count(QStringLiteral("tst_controles.cpp(")), 2);
    QVERIFY2(!saida.contains(QStringLiteral("seguiu adiante")), qPrintable(saida));
    QVERIFY2(saida.contains(QStringLiteral("PASS   : ControlesAusentes::presenteDepois()")),
             qPrintable(saida));
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(VariavelInterna)) {
        ControlesAusentes interno;
        return QTest::qExec(&interno, argc, argv);
    }
    TestControles teste;
    return QTest::qExec(&teste, argc, argv);
}

#include "tst_controles.moc"
