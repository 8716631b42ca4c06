// The Bible panel on the whole Bible database built from the module: the longest chapter
// through the reference box, and the two ends of the Bible.
#include "base/estado.h"
#include "biblia/referencias.h"
#include "biblia/ui/gridbiblia.h"
#include "biblia/ui/painelbiblia.h"
#include "banco/conexao.h"
#include "kit/dialogos.h"
#include "support/ambiente.h"
#include "support/controles.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

class TestePainelCompleto : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void salmo119Versiculo176();
    void pontasDaBiblia_data();
    void pontasDaBiblia();

private:
    PastaDadosTeste m_pasta;
    TPainelBiblia* m_painel = nullptr;
};

void TestePainelCompleto::initTestCase()
{
    const QString completo = CaminhoBancoCompleto();
    if (completo.isEmpty()) QSKIP("Full Bible database not available (BT_BANCO_COMPLETO)");
    const QString copia = m_pasta.caminho() + QStringLiteral("BibliaTessar.db");
    QVERIFY(QFile::copy(completo, copia));
    const Resultado<> a = AbreBanco(cnxBiblia, copia, QStringLiteral("velutrino"));
    QVERIFY2(a.ok(), qPrintable(a.erro()));
    RoteiroDialogos::Ativa();
    Estado().UsuarioAtual = 1;
    ReferenciasDoPrograma().limpa();
    m_painel = new TPainelBiblia(TPainelBiblia::Hospede::Painel);
    m_painel->resize(420, 800);
    m_painel->show();
    m_painel->Prepara();
    QCOMPARE(ReferenciasDoPrograma().tamanho(), 31104);
}

void TestePainelCompleto::cleanupTestCase()
{
    delete m_painel;
    FechaBanco(cnxBiblia);
}

void TestePainelCompleto::salmo119Versiculo176()
{
    BT_CONTROLE(referencia, QComboBox, m_painel, QStringLiteral("cbReferencia"));
    BT_CONTROLE(titulo, QLabel, m_painel, QStringLiteral("lbTituloLeitura"));
    BT_CONTROLE(versiculo, QComboBox, m_painel, QStringLiteral("cbVersiculo"));
    referencia->setFocus();
    referencia->setEditText(QStringLiteral("Salmos 119:176"));
    QTest::keyClick(referencia, Qt::Key_Return);
    QVERIFY(m_painel->leituraVisivel());
    QCOMPARE(titulo->text(), QStringLiteral("Salmos 119"));
    GridBiblia* grid = m_painel->grid();
    QCOMPARE(grid->modelo()->rowCount(), 176);
    QCOMPARE(grid->linhaFocada(), 175);
    QCOMPARE(grid->modelo()->linha(175).versiculo, 176);
    QCOMPARE(versiculo->count(), 176);
    // Scrolled into view.
    QVERIFY(grid->viewport()->rect().intersects(grid->visualRect(grid->modelo()->index(175, cxTexto))));
    QVERIFY(RoteiroDialogos::Mensagens().isEmpty());
}

void TestePainelCompleto::pontasDaBiblia_data()
{
    QTest::addColumn<QString>("referencia");
    QTest::addColumn<bool>("anterior");
    QTest::addColumn<bool>("proximo");
    QTest::addColumn<int>("versiculos");
    QTest::newRow("Gênesis 1") << QStringLiteral("Gênesis 1:1") << false << true << 31;
    QTest::newRow("Apocalipse 22") << QStringLiteral("Apocalipse 22:21") << true << false << 21;
    QTest::newRow("III João 1") << QStringLiteral("III João 1:15") << true << true << 15;
}

void TestePainelCompleto::pontasDaBiblia()
{
    QFETCH(QString, referencia);
    QFETCH(bool, anterior);
    QFETCH(bool, proximo);
    QFETCH(int, versiculos);
    BT_CONTROLE(btnAnterior, QPushButton, m_painel, QStringLiteral("btnAnterior"));
    BT_CONTROLE(btnProximo, QPushButton, m_painel, QStringLiteral("btnProximo"));
    m_painel->AbreReferencia(referencia);
    QCOMPARE(m_painel->grid()->modelo()->rowCount(), versiculos);
    QCOMPARE(btnAnterior->isEnabled(), anterior);
    QCOMPARE(btnProximo->isEnabled(), proximo);
}

QTEST_MAIN(TestePainelCompleto)
#include "tst_painel_completo.moc"
