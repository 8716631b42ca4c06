// The data-show lists window on a made-up Bible: lines added through "Incluindo Textos"
// (scripted), saved with the list and read back in order, moved at the ends, removed and
// restored by a cancel, commands without a line, and a line projected on its colour when its
// picture is gone.
#include "base/configuracoes.h"
#include "base/estado.h"
#include "banco/conexao.h"
#include "kit/dialogos.h"
#include "kit/janelamodal.h"
#include "kit/seletorcor.h"
#include "apresentacao/ui/frmdatashow.h"
#include "apresentacao/ui/frmincluindotexto.h"
#include "apresentacao/ui/frmtelacheia.h"
#include "support/ambiente.h"
#include "support/bibliaficticia.h"
#include "support/controles.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>
#include <QtTest>

class TesteDataShow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void listaGravadaEReaberta();
    void comandosSemLinha();
    void coresUsadasNoSeletor();

private:
    PastaDadosTeste m_pasta;
};

void TesteDataShow::initTestCase()
{
    QVERIFY(m_pasta.valido());
    QCOMPARE(CriaBancoTeste(m_pasta.caminho() + QStringLiteral("BibliaTessar.db")), QString());
    QCOMPARE(CriaBibliaFicticia(6), QString());
    RoteiroDialogos::Ativa();
    RoteiroJanelas::Ativa();
}

void TesteDataShow::cleanupTestCase()
{
    FechaBanco(cnxBiblia);
}

// Scripts "Incluindo Textos": Salmos 23, verses de..ate, colour and picture.
static void EscolheVersos(int de, int ate, int cor, const QString& imagem)
{
    RoteiroJanelas::Enfileira([=](QDialog& d) {
        ExigeControle<QComboBox>(&d, "cbLivro")->setCurrentText(QStringLiteral("Salmos"));
        ExigeControle<QComboBox>(&d, "cbCapitulo")->setCurrentText(QStringLiteral("23"));
        ExigeControle<QComboBox>(&d, "cbVersiculoIn")->setCurrentText(QString::number(de));
        auto* fi = ExigeControle<QComboBox>(&d, "cbVersiculoFi");
        if (fi->itemText(0) != QString::number(de)) return int(QDialog::Rejected); // never before the first
        fi->setCurrentText(QString::number(ate));
        ExigeControle<TSeletorCor>(&d, "cbCorTelaCheia")->defineCor(cor);
        ExigeControle<QLineEdit>(&d, "edtImagem")->setText(imagem);
        return int(QDialog::Accepted);
    });
}

static QStringList Referencias(const TfrmDataShow& j)
{
    QStringList r;
    for (const LinhaDataShow& l : j.linhas())
        r << l.referencia;
    return r;
}

void TesteDataShow::listaGravadaEReaberta()
{
    const QString semImagem = m_pasta.caminho() + QStringLiteral("sumiu.png");
    qint64 codigo = 0;
    {
        TfrmDataShow j;
        j.show();
        QVERIFY(j.Insere());
        ExigeControle<QLineEdit>(&j, "edtDescricao")->setText(QStringLiteral("Reunião"));
        EscolheVersos(4, 6, 255, semImagem);
        j.Novo();
        EscolheVersos(1, 2, 65280, QString());
        j.Novo();
        QCOMPARE(Referencias(j),
                 QStringList({"Salmos 23:4", "Salmos 23:5", "Salmos 23:6", "Salmos 23:1", "Salmos 23:2"}));
        QCOMPARE(j.linhas().at(0).texto, TextoFicticio(QStringLiteral("SL"), 23, 4));
        QCOMPARE(j.linhas().at(2).imagem, semImagem);
        QVERIFY(j.Salva());
        codigo = j.codigoAtual();
        QVERIFY(codigo > 0);

        // Top line up and last line down change nothing; next-to-last down swaps and edits.
        j.focaLinha(0);
        j.Acima();
        j.focaLinha(4);
        j.Abaixo();
        QVERIFY(!j.emEdicao());
        j.focaLinha(3);
        j.Abaixo();
        QVERIFY(j.emEdicao());
        QCOMPARE(Referencias(j).mid(3), QStringList({"Salmos 23:2", "Salmos 23:1"}));
        QVERIFY(j.Salva());

        // Remove, then cancel: the line is back.
        j.focaLinha(0);
        RoteiroDialogos::RespondeMensagem(mrSim);
        j.Remover();
        QCOMPARE(j.linhas().size(), 4);
        RoteiroDialogos::RespondeMensagem(mrSim); // "cancel the changes?"
        QVERIFY(j.Cancela());
        QCOMPARE(j.linhas().size(), 5);
    }
    TfrmDataShow j;
    j.show();
    QVERIFY(j.VaiParaCodigo(codigo));
    QCOMPARE(Referencias(j),
             QStringList({"Salmos 23:4", "Salmos 23:5", "Salmos 23:6", "Salmos 23:2", "Salmos 23:1"}));

    // Projected from the first line: its picture is gone, so its colour; Right follows the list.
    j.focaLinha(0);
    const QWidgetList janelas = QApplication::topLevelWidgets(); // one list: begin and end of the same
    const QSet<QWidget*> antes(janelas.cbegin(), janelas.cend());
    j.TelaCheia();
    QPointer<TfrmTelaCheia> tela;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!antes.contains(w)) tela = qobject_cast<TfrmTelaCheia*>(w);
    QVERIFY(tela && tela->isVisible());
    QCOMPARE(tela->modo(), 1);
    QVERIFY(!tela->temImagem());
    QCOMPARE(tela->corFundo(), QColor(Qt::red));
    QTest::keyClick(tela, Qt::Key_Right);
    QTest::keyClick(tela, Qt::Key_Right);
    QTest::keyClick(tela, Qt::Key_Right);
    QCOMPARE(j.linhaFocada(), 3);
    QCOMPARE(ExigeControle<RotuloProjecao>(tela, "lbReferencia")->texto(), QStringLiteral("Salmos 23:2"));
    QCOMPARE(tela->corFundo(), QColor(Qt::green));
    QTest::keyClick(tela, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(tela.isNull());
    QVERIFY(!j.emEdicao());
}

void TesteDataShow::comandosSemLinha()
{
    TfrmDataShow j;
    j.show();
    QVERIFY(j.Insere());
    RoteiroDialogos::Limpa();
    j.Alterar();
    j.Remover();
    j.Acima();
    j.TelaCheia();
    QStringList textos;
    for (const MensagemMostrada& m : RoteiroDialogos::Mensagens())
        textos << m.texto;
    QCOMPARE(textos,
             QStringList({"Você deve selecionar um texto da lista para poder alterá-lo.",
                          "Você deve selecionar um texto da lista para poder removê-lo.",
                          "Você deve selecionar um texto da lista para poder movê-lo.",
                          "Você deve selecionar um texto da lista para poder exibí-lo em tela cheia."}));
    RoteiroDialogos::RespondeMensagem(mrSim);
    (void)j.Cancela();
}

void TesteDataShow::coresUsadasNoSeletor()
{
    // Another list already uses two colours of its own and a standard one.
    const QList<LinhaDataShow> outras{{QStringLiteral("a"), {}, 0x123456, {}, {}, {}, {}},
                                      {QStringLiteral("b"), {}, 0x0A0B0C, {}, {}, {}, {}},
                                      {QStringLiteral("c"), {}, 0x0000FF, {}, {}, {}, {}}};
    QVERIFY(GravaLinhasDataShow(9999, Estado().UsuarioAtual, outras).ok());

    TfrmDataShow j;
    j.show();
    QVERIFY(j.coresUsadas().contains(0x123456));
    QVERIFY(j.coresUsadas().contains(0x0A0B0C));
    QVERIFY(j.Insere());

    // What the picker offers, and the entry a colour lands in (0 is "Personalizar").
    QList<QList<int>> oferecidas;
    QList<int> indices;
    auto escolhe = [&](int cor) {
        RoteiroJanelas::Enfileira([&, cor](QDialog& d) {
            auto* seletor = ExigeControle<TSeletorCor>(&d, "cbCorTelaCheia");
            oferecidas << seletor->coresPersonalizadas();
            seletor->defineCor(cor);
            indices << seletor->currentIndex();
            return int(QDialog::Accepted);
        });
    };
    escolhe(0x445566); // a new colour: the custom entry
    j.Novo();
    escolhe(0x445566); // now one of the colours in use
    j.Novo();
    QCOMPARE(oferecidas.size(), 2);
    for (const QList<int>& cores : oferecidas) {
        QVERIFY(cores.contains(0x123456) && cores.contains(0x0A0B0C));
        QVERIFY(!cores.contains(0x0000FF)); // standard colours are not repeated
        QCOMPARE(QSet<int>(cores.cbegin(), cores.cend()).size(), cores.size());
    }
    QVERIFY(!oferecidas.at(0).contains(0x445566));
    QVERIFY(oferecidas.at(1).contains(0x445566));
    QCOMPARE(indices.at(0), 0);
    QVERIFY(indices.at(1) > 16);
    QCOMPARE(j.linhas().size(), 2);
    QCOMPARE(j.linhas().at(1).cor, 0x445566);

    RoteiroDialogos::RespondeMensagem(mrSim);
    (void)j.Cancela();
    QVERIFY(ExcluiLinhasDataShow(9999, Estado().UsuarioAtual).ok());
}

QTEST_MAIN(TesteDataShow)
#include "tst_datashow.moc"
