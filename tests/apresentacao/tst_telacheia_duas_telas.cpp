// The full screen on a real X server with two screens (started by duas_telas.sh): with
// "Monitor Secundário" it covers the second screen and leaves the pointer alone, with
// "Monitor Primário" it covers the first and hides the pointer.
#include "base/configuracoes.h"
#include "banco/conexao.h"
#include "apresentacao/ui/frmtelacheia.h"
#include "support/ambiente.h"
#include "support/bibliaficticia.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QtTest>

class TesteDuasTelas : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cobreATelaEscolhida_data();
    void cobreATelaEscolhida();

private:
    PastaDadosTeste m_pasta;
};

void TesteDuasTelas::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QCOMPARE(QGuiApplication::screens().size(), 2);
    QVERIFY(m_pasta.valido());
    QCOMPARE(CriaBancoTeste(m_pasta.caminho() + QStringLiteral("BibliaTessar.db")), QString());
    QCOMPARE(CriaBibliaFicticia(3), QString());
}

void TesteDuasTelas::cleanupTestCase()
{
    FechaBanco(cnxBiblia);
}

void TesteDuasTelas::cobreATelaEscolhida_data()
{
    QTest::addColumn<int>("monitor");
    QTest::addColumn<int>("tela");
    QTest::addColumn<bool>("ponteiroEscondido");
    QTest::newRow("Monitor Secundário") << 1 << 1 << false;
    QTest::newRow("Monitor Primário") << 0 << 0 << true;
}

void TesteDuasTelas::cobreATelaEscolhida()
{
    QFETCH(int, monitor);
    QFETCH(int, tela);
    QFETCH(bool, ponteiroEscondido);
    Config().define(Configuracao::MonitorPadrao, monitor);
    QPointer<TfrmTelaCheia> j = AbreTelaCheiaBiblia(QStringLiteral("GN"), 1, 1, {});
    QVERIFY(QTest::qWaitForWindowExposed(j));
    QScreen* esperada = QGuiApplication::screens().at(tela);
    QTRY_COMPARE(j->geometry(), esperada->geometry());
    QCOMPARE(j->screen(), esperada);
    QCOMPARE(j->cursor().shape() == Qt::BlankCursor, ponteiroEscondido);
    j->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(j.isNull());
}

QTEST_MAIN(TesteDuasTelas)
#include "tst_telacheia_duas_telas.moc"
