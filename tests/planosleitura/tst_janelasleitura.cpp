// The reading-plan wizard with scripted answers (page flow, limits, warnings, creating, opening
// and deleting plans), the day-plan window (stepping across days and months, ticking a day, the
// figures) and the chapter-plan window, on a made-up Bible with one verse per chapter.
#include "base/estado.h"
#include "base/relogio.h"
#include "biblia/ui/gridbiblia.h"
#include "banco/conexao.h"
#include "banco/sql.h"
#include "kit/abrejanela.h"
#include "kit/dialogos.h"
#include "kit/janelamodal.h"
#include "planosleitura/planos.h"
#include "planosleitura/ui/frminfoleitura.h"
#include "planosleitura/ui/frmleitura.h"
#include "planosleitura/ui/frmleituracapitulo.h"
#include "planosleitura/ui/frmnovoplanoleitura.h"
#include "planosleitura/ui/leitorplano.h"
#include "support/ambiente.h"
#include "support/bibliaficticia.h"
#include "support/controles.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Runs a query that yields one integer and returns it, or -1 when the query gives no value, so a
// failed query can never pass for a count of 0.
int Conta(const QString& sql)
{
    return int(PegaInteiroSQL(sql).valorOu(-1));
}

// Generates the rows of plan p from inicio, reading only on the weekday digits in dias (all seven
// by default), and writes them for user 1. It returns the new plan number, or 0 when generating or
// writing fails, which the tests' comparisons with 1, 2 and 3 then catch.
int CriaPlano(const NovoPlano& p, const QDate& inicio, const QString& dias = QStringLiteral("1234567"))
{
    const Resultado<LinhasPlano> linhas = GeraPlano(p, inicio, dias);
    if (!linhas) return 0;
    return GravaPlano(p, *linhas, 1).valorOu(0);
}

// Collects, in the order shown, the texts of the messages the scripted dialogs recorded; init
// clears the record, so index 0 is the first message of the current test.
QStringList TextosMensagens()
{
    QStringList r;
    for (const MensagemMostrada& m : RoteiroDialogos::Mensagens())
        r << m.texto;
    return r;
}

// What a scripted info dialog showed.
struct InfoMostrada
{
    // Value label text keyed by its caption; a caption the dialog does not have is left out rather
    // than stored empty.
    QHash<QString, QString> valores;
    // Text of the completion label, for example "0 % Concluído".
    QString concluido;
    QStringList lidos; // "Livro=n" for each book row
    // Names of the book rows whose column 3 is painted exactly red; the tests count them, e.g. 26
    // of 27 when only Mateus has chapters read.
    QStringList vermelhos;
};

// Queues a handler for the next window shown through RoteiroJanelas; destino must be alive when
// that window is shown, so each test calls this just before Informacoes with a local InfoMostrada.
void RoteiroInfo(InfoMostrada* destino)
{
    RoteiroJanelas::Enfileira([destino](QDialog& d) {
        auto* info = qobject_cast<TfrmInfoLeitura*>(&d);
        // Any other dialog is rejected and destino stays empty, so the later comparisons fail
        // instead of reading a wrong type.
        if (!info) return int(QDialog::Rejected);
        // Values are found by their visible caption; valor returns null for a caption that is
        // absent, and that caption is skipped.
        for (const char* legenda :
             {"Plano de Leitura:", "Tempo Estimado:", "Tempo Total de Leitura:", "Tempo Real de Leitura:",
              "Capítulos Lidos:", "Total de Capítulos do Plano:", "Tempo de Leitura:", "Primeira Leitura:",
              "Leituras Atrasadas:"})
            if (QLabel* v = info->valor(QString::fromUtf8(legenda)))
                destino->valores.insert(QString::fromUtf8(legenda), v->text());
        destino->concluido = info->lbConcluido()->text();
        for (int i = 0; i < info->gridLivros()->topLevelItemCount(); ++i) {
            QTreeWidgetItem* it = info->gridLivros()->topLevelItem(i);
            // Column 3 holds the count of chapters read in that book, giving entries such as
            // "Mateus=2".
            destino->lidos << it->text(0) + QLatin1Char('=') + it->text(3);
            // The colour is compared exactly, so a near-red shade would not be counted.
            if (it->foreground(3).color() == Qt::red) destino->vermelhos << it->text(0);
        }
        // Accepting closes the info dialog so Informacoes returns to the test.
        return int(QDialog::Accepted);
    });
}

} // namespace

// Each slot runs between init and cleanup; all slots share one database file created once, and
// init empties the plan tables so every slot starts with no plans and plan numbers from 1.
class TesteJanelasLeitura : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void assistenteSemPlanos();
    void assistenteLimitesDoTempo_data();
    void assistenteLimitesDoTempo();
    void assistenteAvisosNaoGravamNada();
    void assistenteCriaEMostra_data();
    void assistenteCriaEMostra();
    void assistenteAbrePlano();
    void assistenteExclui();
    void leituraAnteriorProximo();
    void leituraMarcaDia();
    void leituraInformacoes();
    void leituraLivroAusente();
    void leituraTelaCheia();
    void leituraTelaCheiaPassos();
    void capituloAnteriorProximo();
    void capituloMarcaEFiguras();

private:
    // Deletes any earlier wizard before building the next one, so at most one wizard exists at a
    // time.
    TfrmNovoPlanoLeitura* novoAssistente();
    // Temporary folder holding the database for the whole run; initTestCase checks it was created
    // before using it.
    PastaDadosTeste m_pasta;
    // QPointer becomes null if the wizard is deleted elsewhere, so the delete in cleanup and
    // novoAssistente is then a no-op.
    QPointer<TfrmNovoPlanoLeitura> m_assistente;
};

// The database must exist before the made-up Bible is written into it; both helpers return an
// empty string on success. Turning on the scripted dialogs and windows records every message and
// modal window and answers them from the script, so no slot waits for a user.
void TesteJanelasLeitura::initTestCase()
{
    QVERIFY(m_pasta.valido());
    QCOMPARE(CriaBancoTeste(m_pasta.caminho() + QStringLiteral("BibliaTessar.db")), QString());
    QCOMPARE(CriaBibliaFicticia(1), QString());
    RoteiroDialogos::Ativa();
    RoteiroJanelas::Ativa();
}

void TesteJanelasLeitura::init()
{
    RoteiroDialogos::Limpa();
    RoteiroJanelas::Limpa();
    // Every slot sees 15 March 2026, a Sunday, as today; the wizard's default start date
    // 15/03/2026 and the reading date stored when a day is ticked both come from this clock.
    Relogio::Fixa(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
    // Deleting the code counter row as well makes the next plan number 1 again in each slot.
    for (const char* t : {"delete from planosLeitura", "delete from leitura", "delete from leituraCapitulo",
                          "delete from codigos where tabela = 'planosLeitura'"})
        QVERIFY(ExecutaSQL(QString::fromLatin1(t)).ok());
}

void TesteJanelasLeitura::cleanup()
{
    delete m_assistente.data();
    // The day and chapter windows are single-instance; closing them here keeps a window opened by
    // one slot from being found by ReferenciaJanelaUnica in the next.
    FechaJanelaUnica(ReferenciaJanelaUnica<TfrmLeitura>());
    FechaJanelaUnica(ReferenciaJanelaUnica<TfrmLeituraCapitulo>());
    // An empty opener drops the full-screen hook a slot may have installed.
    DefineAbridorTelaCheia({});
    // Releases the fixed clock.
    Relogio::Solta();
}

void TesteJanelasLeitura::cleanupTestCase()
{
    FechaBanco(cnxBiblia);
}

TfrmNovoPlanoLeitura* TesteJanelasLeitura::novoAssistente()
{
    delete m_assistente.data();
    m_assistente = new TfrmNovoPlanoLeitura;
    return m_assistente;
}

// With the tables empty, only the new-plan option is usable, both hint labels carry the same
// no-plan text and Back is disabled on the first page.
void TesteJanelasLeitura::assistenteSemPlanos()
{
    TfrmNovoPlanoLeitura* w = novoAssistente();
    BT_CONTROLE(rbNovo, QRadioButton, w, "rbNovoPlano");
    BT_CONTROLE(rbAbrir, QRadioButton, w, "rbPlanoExistente");
    BT_CONTROLE(rbExcluir, QRadioButton, w, "rbExcluirPlano");
    BT_CONTROLE(lbAbrir, QLabel, w, "lbAvisoAbrir");
    BT_CONTROLE(lbExcluir, QLabel, w, "lbAvisoExcluir");
    BT_CONTROLE(btnVoltar, QPushButton, w, "btnVoltar");
    QVERIFY(rbNovo->isChecked() && rbNovo->isEnabled());
    QVERIFY(!rbAbrir->isEnabled());
    QVERIFY(!rbExcluir->isEnabled());
    QCOMPARE(lbAbrir->text(), QStringLiteral("Você ainda não criou um plano de leitura"));
    QCOMPARE(lbExcluir->text(), lbAbrir->text());
    QVERIFY(!btnVoltar->isEnabled());
}

// Combo indices as the row names show them: testament 0 Antigo, 1 Novo, 2 both; measure 0 days, 1
// weeks, 2 months. "Novo em dias" has 260 as its maximum, the New Testament's chapter count, so
// the limit is one chapter a day.
void TesteJanelasLeitura::assistenteLimitesDoTempo_data()
{
    QTest::addColumn<int>("testamento");
    QTest::addColumn<int>("medida");
    QTest::addColumn<int>("maximo");
    QTest::newRow("Novo em meses") << 1 << 2 << 7;
    QTest::newRow("Antigo em semanas") << 0 << 1 << 132;
    QTest::newRow("os dois em meses") << 2 << 2 << 38;
    QTest::newRow("Novo em dias") << 1 << 0 << 260;
}

// The time panel is enabled only for the personalised kind, and picking a testament or measure
// both lowers the spin box maximum and moves the value to it.
void TesteJanelasLeitura::assistenteLimitesDoTempo()
{
    QFETCH(int, testamento);
    QFETCH(int, medida);
    QFETCH(int, maximo);
    TfrmNovoPlanoLeitura* w = novoAssistente();
    BT_CONTROLE(rb, QRadioButton, w, "rbPersonalizado");
    BT_CONTROLE(pnlTempo, QWidget, w, "pnlTempo");
    BT_CONTROLE(cbTestamento, QComboBox, w, "cbTestamento");
    BT_CONTROLE(cbMedida, QComboBox, w, "cbMedida");
    BT_CONTROLE(edtTempo, QSpinBox, w, "edtTempo");
    // Moves from the options page, where new plan is preselected because no plan exists, to the
    // page of plan kinds.
    w->Avancar();
    QVERIFY(!pnlTempo->isEnabled());
    rb->click();
    QVERIFY(pnlTempo->isEnabled());
    // The default is both testaments in days, so the value starts at 1189, one day per chapter of
    // the whole Bible.
    QCOMPARE(edtTempo->value(), 1189);
    cbTestamento->setCurrentIndex(testamento);
    cbMedida->setCurrentIndex(medida);
    QCOMPARE(edtTempo->maximum(), maximo);
    QCOMPARE(edtTempo->value(), maximo);
    // Above the limit cannot be typed.
    edtTempo->setValue(maximo + 5);
    QCOMPARE(edtTempo->value(), maximo);
    // Another kind resets the period.
    BT_CONTROLE(rbAno, QRadioButton, w, "rbLeituraUmAnoBiblica");
    // Choosing a standard kind disables the panel and restores days, both testaments and 1189.
    rbAno->click();
    QVERIFY(!pnlTempo->isEnabled());
    QCOMPARE(cbMedida->currentIndex(), 0);
    QCOMPARE(cbTestamento->currentIndex(), 2);
    QCOMPARE(edtTempo->value(), 1189);
}

// Walks every validation warning of the wizard and checks that each keeps the wizard on its page
// and that nothing is written to any table.
void TesteJanelasLeitura::assistenteAvisosNaoGravamNada()
{
    TfrmNovoPlanoLeitura* w = novoAssistente();
    BT_CONTROLE(btnVoltar, QPushButton, w, "btnVoltar");
    BT_CONTROLE(btnAvancar, QPushButton, w, "btnAvancar");
    BT_CONTROLE(rb, QRadioButton, w, "rbPersonalizado");
    BT_CONTROLE(edtTempo, QSpinBox, w, "edtTempo");
    BT_CONTROLE(cbMedida, QComboBox, w, "cbMedida");
    BT_CONTROLE(edtDescricao, QLineEdit, w, "edtDescricao");
    BT_CONTROLE(edtDataInicio, QLineEdit, w, "edtDataInicio");
    BT_CONTROLE(grbDias, QWidget, w, "grbDias");
    BT_CONTROLE(ckDomingo, QCheckBox, w, "ckDomingo");

    // No plan exists, so the first page goes straight to the kinds page.
    btnAvancar->click();
    QCOMPARE(w->paginaAtual()->objectName(), QStringLiteral("tsNovoPlano"));
    QVERIFY(btnVoltar->isEnabled());
    btnVoltar->click();
    QCOMPARE(w->paginaAtual()->objectName(), QStringLiteral("tsOpcoes"));
    QVERIFY(!btnVoltar->isEnabled());
    QCOMPARE(btnAvancar->text(), QStringLiteral("Avançar >>"));
    // Enter anywhere advances.
    QTest::keyClick(w, Qt::Key_Return);
    QCOMPARE(w->paginaAtual()->objectName(), QStringLiteral("tsNovoPlano"));

    rb->click();
    // A zero period is rejected with the "Atenção !" warning, and the page does not change.
    edtTempo->setValue(0);
    btnAvancar->click();
    QCOMPARE(w->paginaAtual()->objectName(), QStringLiteral("tsNovoPlano"));
    QCOMPARE(TextosMensagens().value(0),
             QStringLiteral("Você deve escolher o <b>Tempo</b> da leitura bíblica."));
    QCOMPARE(RoteiroDialogos::Mensagens().value(0).titulo, QStringLiteral("Atenção !"));

    // With the measure left at days and both testaments, the generated description reads "... em 1
    // Dia(s)" and the start date defaults to the fixed clock's date.
    edtTempo->setValue(1);
    btnAvancar->click();
    QCOMPARE(w->paginaAtual()->objectName(), QStringLiteral("tsConcluirPlano"));
    QCOMPARE(btnAvancar->text(), QStringLiteral("C&oncluir"));
    QCOMPARE(edtDescricao->text(), QStringLiteral("Leitura Antigo e Novo Testamentos em 1 Dia(s)"));
    QCOMPARE(edtDataInicio->text(), QStringLiteral("15/03/2026"));
    // The weekday box is shown for a plan with dates.
    QVERIFY(!grbDias->isHidden());

    // Clearing the record here leaves exactly the four warnings below to count.
    RoteiroDialogos::Limpa();
    // An empty description gives the first warning.
    edtDescricao->clear();
    btnAvancar->click();
    edtDescricao->setText(QStringLiteral("Meu plano"));
    // 31 February does not exist, so the start date is refused and gives the second warning.
    edtDataInicio->setText(QStringLiteral("31/02/2026"));
    btnAvancar->click();
    edtDataInicio->setText(QStringLiteral("15/03/2026")); // a Sunday
    // With no weekday ticked, the third warning follows.
    for (QCheckBox* ck : grbDias->findChildren<QCheckBox*>())
        ck->setChecked(false);
    btnAvancar->click();
    // One day from a Sunday, read only on Mondays: no reading day at all.
    for (QCheckBox* ck : grbDias->findChildren<QCheckBox*>())
        ck->setChecked(ck != ckDomingo);
    // A one-day plan from Sunday 15 March has that Sunday as its only day, and Sunday is the one
    // box left unticked, so no reading day remains and the fourth warning is given.
    btnAvancar->click();
    const QStringList avisos = TextosMensagens();
    QCOMPARE(avisos.size(), 4);
    QCOMPARE(avisos.at(0), QStringLiteral("Você deve digitar a <b>Descrição</b> do Plano de Leitura."));
    QCOMPARE(avisos.at(1), QStringLiteral("Você deve digitar a <b>Data de Início</b> do Plano de Leitura."));
    QCOMPARE(
        avisos.at(2),
        QStringLiteral("Você deve escolher pelo menos um dia da semana para realizar a leitura bíblica."));
    // Only the start of the fourth text is fixed by the test.
    QVERIFY2(avisos.at(3).startsWith(QStringLiteral("Nenhum dos dias da semana")), qPrintable(avisos.at(3)));
    QCOMPARE(w->paginaAtual()->objectName(), QStringLiteral("tsConcluirPlano"));

    btnVoltar->click();
    QCOMPARE(w->paginaAtual()->objectName(), QStringLiteral("tsNovoPlano"));
    QCOMPARE(cbMedida->currentIndex(), 0);
    // After cancelling, neither a plan, nor reading rows, nor a code counter row may exist.
    w->reject();
    QCOMPARE(Conta(QStringLiteral("select count(*) from planosLeitura")), 0);
    QCOMPARE(Conta(QStringLiteral("select count(*) from leitura")), 0);
    QCOMPARE(Conta(QStringLiteral("select count(*) from codigos where tabela = 'planosLeitura'")), 0);
}

// tipo is the object name of the kind's radio button, linhas the expected row count and final
// progress value, and porCapitulo selects both the table checked and the window expected to open.
void TesteJanelasLeitura::assistenteCriaEMostra_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<int>("linhas");
    QTest::addColumn<bool>("porCapitulo");
    QTest::newRow("LC") << QStringLiteral("rbLeituraCapitulo") << 1189 << true;
    QTest::newRow("1AA") << QStringLiteral("rbLeituraUmAnoAlternada") << 365 << false;
    QTest::newRow("3A") << QStringLiteral("rbLeituraTresAnos") << 1095 << false;
}

void TesteJanelasLeitura::assistenteCriaEMostra()
{
    QFETCH(QString, tipo);
    QFETCH(int, linhas);
    QFETCH(bool, porCapitulo);
    // The plan is created twice to check numbering and that the wizard opens the window of the
    // latest plan.
    for (int vez = 1; vez <= 2; ++vez) {
        TfrmNovoPlanoLeitura* w = novoAssistente();
        BT_CONTROLE(rb, QRadioButton, w, tipo);
        BT_CONTROLE(rbNovo, QRadioButton, w, "rbNovoPlano");
        BT_CONTROLE(edtDescricao, QLineEdit, w, "edtDescricao");
        BT_CONTROLE(pgbStatus, QProgressBar, w, "pgbStatus");
        // Once a plan exists the wizard preselects opening a plan (see assistenteAbrePlano), so
        // the new-plan option is chosen explicitly on the second pass.
        rbNovo->setChecked(true);
        w->Avancar();
        rb->click();
        w->Avancar();
        // The quotes in the description check that it reaches the success message unchanged.
        edtDescricao->setText(QStringLiteral("Plano \"%1\"").arg(vez));
        // On the last page Avancar creates the plan, closes the wizard as accepted and opens the
        // plan's window.
        w->Avancar();
        QCOMPARE(w->result(), int(QDialog::Accepted));
        // The progress bar ends at the number of rows written, e.g. 1095 for the three-year plan.
        QCOMPARE(pgbStatus->value(), linhas);
        QCOMPARE(TextosMensagens().last(),
                 QStringLiteral("O plano <b>Plano \"%1\"</b> foi criado com sucesso.").arg(vez));
        QCOMPARE(RoteiroDialogos::Mensagens().last().titulo, QStringLiteral("Bíblia Tessar"));
    }
    // Two plans in a row get consecutive numbers; the last one is shown.
    QCOMPARE(Conta(QStringLiteral("select max(codigo) from planosLeitura where usuario = 1")), 2);
    const QString tabela = porCapitulo ? QStringLiteral("leituraCapitulo") : QStringLiteral("leitura");
    QCOMPARE(Conta(QStringLiteral("select count(*) from %1 where codigoPlano = 2").arg(tabela)), linhas);
    if (porCapitulo) {
        auto* janela =
            qobject_cast<TfrmLeituraCapitulo*>(ReferenciaJanelaUnica<TfrmLeituraCapitulo>().data());
        QVERIFY(janela);
        QCOMPARE(janela->plano(), 2);
        // Only the window that matches the plan kind is opened.
        QVERIFY(!ReferenciaJanelaUnica<TfrmLeitura>());
    } else {
        auto* janela = qobject_cast<TfrmLeitura*>(ReferenciaJanelaUnica<TfrmLeitura>().data());
        QVERIFY(janela);
        QCOMPARE(janela->plano(), 2);
        // The day window's title is the plan description.
        QCOMPARE(janela->windowTitle(), QStringLiteral("Plano \"2\""));
        BT_CONTROLE(cbMes, QComboBox, janela, "cbMes");
        // The plan starts on the fixed clock's date, so the month list opens on March 2026.
        QCOMPARE(cbMes->currentText(), QStringLiteral("Março/2026"));
    }
}

// Two plans are written directly; the wizard then preselects opening a plan, lists both, and opens
// the window matching the chosen plan's kind.
void TesteJanelasLeitura::assistenteAbrePlano()
{
    QCOMPARE(CriaPlano(PlanoPadrao(TipoPlano::PorCapitulo), QDate(2026, 1, 1)), 1);
    QCOMPARE(CriaPlano(PlanoPadrao(TipoPlano::UmAnoBiblica), QDate(2026, 1, 1)), 2);
    TfrmNovoPlanoLeitura* w = novoAssistente();
    BT_CONTROLE(rbAbrir, QRadioButton, w, "rbPlanoExistente");
    BT_CONTROLE(gridPlanos, QTreeWidget, w, "gridPlanos");
    BT_CONTROLE(lbAbrir, QLabel, w, "lbAvisoAbrir");
    QVERIFY(rbAbrir->isChecked());
    QCOMPARE(lbAbrir->text(),
             QStringLiteral("Permite que você abra um plano criado anteriormente para leitura"));
    QCOMPARE(gridPlanos->topLevelItemCount(), 2);
    // Column cpTerceira shows "-" for a plan read by chapters and the period for a dated plan.
    QCOMPARE(gridPlanos->topLevelItem(0)->text(cpTerceira), QStringLiteral("-"));
    QCOMPARE(gridPlanos->topLevelItem(1)->text(cpTerceira), QStringLiteral("1 Ano"));
    // The first Avancar only shows the list page; the second, with no row selected, gives the
    // selection warning and stays.
    w->Avancar();
    QCOMPARE(w->paginaAtual()->objectName(), QStringLiteral("tsAbrirPlano"));
    w->Avancar();
    QCOMPARE(TextosMensagens().value(0),
             QStringLiteral("Selecione um <b>Plano de Leitura</b> disponível na lista."));
    gridPlanos->setCurrentItem(gridPlanos->topLevelItem(0));
    w->Avancar();
    QCOMPARE(w->result(), int(QDialog::Accepted));
    QVERIFY(ReferenciaJanelaUnica<TfrmLeituraCapitulo>());
    QVERIFY(!ReferenciaJanelaUnica<TfrmLeitura>());

    // A second wizard replaces the first; choosing the one-year plan opens the day window instead.
    w = novoAssistente();
    w->Avancar();
    BT_CONTROLE(outraLista, QTreeWidget, w, "gridPlanos");
    outraLista->setCurrentItem(outraLista->topLevelItem(1));
    w->Avancar();
    auto* leitura = qobject_cast<TfrmLeitura*>(ReferenciaJanelaUnica<TfrmLeitura>().data());
    QVERIFY(leitura);
    QCOMPARE(leitura->plano(), 2);
}

// Of three plans, the first and third are ticked for deletion; only the one-year plan and its 365
// rows remain.
void TesteJanelasLeitura::assistenteExclui()
{
    QCOMPARE(CriaPlano(PlanoPadrao(TipoPlano::PorCapitulo), QDate(2026, 1, 1)), 1);
    QCOMPARE(CriaPlano(PlanoPadrao(TipoPlano::UmAnoBiblica), QDate(2026, 1, 1)), 2);
    QCOMPARE(CriaPlano(PlanoPadrao(TipoPlano::TresAnos), QDate(2026, 1, 1)), 3);
    TfrmNovoPlanoLeitura* w = novoAssistente();
    BT_CONTROLE(rbExcluir, QRadioButton, w, "rbExcluirPlano");
    BT_CONTROLE(grid, QTreeWidget, w, "gridExcluirPlanos");
    rbExcluir->setChecked(true);
    w->Avancar();
    QCOMPARE(w->paginaAtual()->objectName(), QStringLiteral("tsExcluirPlano"));
    // Nothing is ticked yet, so this Avancar gives the first recorded warning.
    w->Avancar();
    grid->topLevelItem(0)->setCheckState(cpTerceira, Qt::Checked);
    grid->topLevelItem(2)->setCheckState(cpTerceira, Qt::Checked);
    // Sets the answer to the next question; answering no leaves all three plans.
    RoteiroDialogos::RespondeMensagem(mrNao);
    w->Avancar();
    QCOMPARE(Conta(QStringLiteral("select count(*) from planosLeitura")), 3);
    RoteiroDialogos::RespondeMensagem(mrSim);
    // A yes deletes the ticked plans and the wizard closes as accepted.
    w->Avancar();
    QCOMPARE(w->result(), int(QDialog::Accepted));
    const QStringList m = TextosMensagens();
    // Four messages: the selection warning, the question answered no, the same question answered
    // yes, and the success message.
    QCOMPARE(m.size(), 4);
    QCOMPARE(m.at(0),
             QStringLiteral("Você deve selecionar pelo menos um <b>Plano de Leitura</b> da lista para "
                            "poder concluir a exclusão."));
    QCOMPARE(m.at(1),
             QStringLiteral("Deseja excluir definitivamente os <b>Planos de Leitura</b> selecionados ?"));
    QCOMPARE(m.at(3),
             QStringLiteral("Os <b>Planos de Leitura</b> selecionados foram excluídos com sucesso."));
    QCOMPARE(Conta(QStringLiteral("select count(*) from planosLeitura")), 1);
    // The chapter plan's rows go with it, while the remaining plan keeps its own rows.
    QCOMPARE(Conta(QStringLiteral("select count(*) from leituraCapitulo")), 0);
    QCOMPARE(Conta(QStringLiteral("select count(*) from leitura")), 365);
}

void TesteJanelasLeitura::leituraAnteriorProximo()
{
    // One year from 15 March: 1AB days 1-94 read four chapters.
    const int n = CriaPlano(PlanoPadrao(TipoPlano::UmAnoBiblica), QDate(2026, 3, 15));
    // 1189 chapters over 365 days gives 3 chapters a day with 94 remaining, so days 1 to 94 read
    // four; 15 March to 31 March is still inside that range.
    TfrmLeitura* w = AbreLeitura(n);
    BT_CONTROLE(cbMes, QComboBox, w, "cbMes");
    BT_CONTROLE(cbDia, QComboBox, w, "cbDia");
    BT_CONTROLE(grid, QTreeWidget, w, "gridLeitura");
    BT_CONTROLE(titulo, QLabel, w, "lbTituloLeitura");
    BT_CONTROLE(anterior, QPushButton, w, "btnAnterior");
    BT_CONTROLE(proximo, QPushButton, w, "btnProximo");
    BT_CONTROLE(gridTexto, GridBiblia, w, "gridTexto");
    QCOMPARE(cbMes->currentText(), QStringLiteral("Março/2026"));
    // 365 days from 15 March 2026 end on 14 March 2027, so thirteen months are listed.
    QCOMPARE(cbMes->count(), 13);
    QCOMPARE(cbDia->currentText(), QStringLiteral("15 (Domingo)"));
    QCOMPARE(grid->topLevelItemCount(), 4);
    QCOMPARE(grid->topLevelItem(0)->text(0), QStringLiteral("Gênesis 1"));
    QCOMPARE(titulo->text(), QStringLiteral("Gênesis 1"));
    // The made-up Bible has one verse per chapter, so the verse grid has one row.
    QCOMPARE(gridTexto->modelo()->rowCount(), 1);
    // At the plan's first reading there is nothing before it.
    QVERIFY(!anterior->isEnabled());
    QVERIFY(proximo->isEnabled());

    // Last reading of a day -> next day's first; last day of the month -> next month.
    for (int i = 0; i < 4; ++i)
        proximo->click();
    QCOMPARE(cbDia->currentText(), QStringLiteral("16 (Segunda-Feira)"));
    QCOMPARE(titulo->text(), QStringLiteral("Gênesis 5"));
    // The last day of March and its fourth reading, so the next step must cross into April.
    cbDia->setCurrentIndex(cbDia->count() - 1);
    grid->setCurrentItem(grid->topLevelItem(3));
    proximo->click();
    QCOMPARE(cbMes->currentText(), QStringLiteral("Abril/2026"));
    QCOMPARE(cbDia->currentText(), QStringLiteral("01 (Quarta-Feira)"));
    QCOMPARE(grid->currentItem(), grid->topLevelItem(0));
    // Back: the previous month's last day, its last reading; Left in the verse grid too.
    gridTexto->setFocus();
    // Left in the verse grid acts as Anterior and lands on the last reading of the previous day.
    QTest::keyClick(gridTexto, Qt::Key_Left);
    QCOMPARE(cbMes->currentText(), QStringLiteral("Março/2026"));
    QCOMPARE(cbDia->currentText(), QStringLiteral("31 (Terça-Feira)"));
    QCOMPARE(grid->currentItem(), grid->topLevelItem(3));

    // The last reading of the plan.
    cbMes->setCurrentIndex(cbMes->count() - 1);
    cbDia->setCurrentIndex(cbDia->count() - 1);
    grid->setCurrentItem(grid->topLevelItem(grid->topLevelItemCount() - 1));
    QCOMPARE(titulo->text(), QStringLiteral("Apocalipse 22"));
    QVERIFY(!proximo->isEnabled());
    QVERIFY(anterior->isEnabled());
    // Calling Proximo at the end leaves the reading where it was.
    w->Proximo();
    QCOMPARE(titulo->text(), QStringLiteral("Apocalipse 22"));
}

// Ticking a day stores the fixed clock's date as the reading date; a typed date is stored only
// when complete, and unticking clears both the mark and the date.
void TesteJanelasLeitura::leituraMarcaDia()
{
    const int n = CriaPlano(PlanoPadrao(TipoPlano::UmAnoBiblica), QDate(2026, 3, 15));
    TfrmLeitura* w = AbreLeitura(n);
    BT_CONTROLE(ckLido, QCheckBox, w, "ckLido");
    BT_CONTROLE(data, QLineEdit, w, "edtDataLeitura");
    BT_CONTROLE(cbDia, QComboBox, w, "cbDia");
    const QString sql =
        QStringLiteral("select count(*) from leitura where lido = 1 and dataLeitura = '%1' and "
                       "dataPrevista = '2026-03-16'");
    // Index 1 is 16 March, the second day of the plan.
    cbDia->setCurrentIndex(1);
    QVERIFY(!ckLido->isChecked());
    QVERIFY(!data->isEnabled());
    ckLido->click();
    QVERIFY(data->isEnabled());
    QCOMPARE(data->text(), QStringLiteral("15/03/2026"));
    QCOMPARE(Conta(sql.arg(QStringLiteral("2026-03-15"))), 1);
    // Typing: an incomplete date changes nothing, a complete one is stored.
    data->selectAll();
    // The date field takes digits only; four digits leave the date incomplete, so the stored date
    // is unchanged.
    QTest::keyClicks(data, QStringLiteral("1703"));
    QCOMPARE(Conta(sql.arg(QStringLiteral("2026-03-15"))), 1);
    QTest::keyClicks(data, QStringLiteral("2026"));
    QCOMPARE(Conta(sql.arg(QStringLiteral("2026-03-17"))), 1);
    // Shown again from the database when coming back to the day.
    cbDia->setCurrentIndex(0);
    QVERIFY(!ckLido->isChecked());
    cbDia->setCurrentIndex(1);
    QVERIFY(ckLido->isChecked());
    QCOMPARE(data->text(), QStringLiteral("17/03/2026"));
    ckLido->click();
    QVERIFY(!data->isEnabled());
    // Unticking must leave no row marked and no reading date in the whole table.
    QCOMPARE(Conta(QStringLiteral("select count(*) from leitura where lido <> 0 or dataLeitura is not null")),
             0);
}

// New Testament in 7 months: 210 days, 260 chapters, so the first 50 days read two chapters each.
void TesteJanelasLeitura::leituraInformacoes()
{
    const int n = CriaPlano(PlanoPersonalizado(EscopoPlano::Novo, 7, Medida::Meses), QDate(2026, 3, 1));
    QVERIFY(n > 0);
    TfrmLeitura* w = AbreLeitura(n);
    BT_CONTROLE(ckLido, QCheckBox, w, "ckLido");
    // With the clock on 15 March, 1 March is marked read on that date.
    ckLido->click(); // 1 March: Mateus 1 and 2
    InfoMostrada info;
    // The handler is queued before Informacoes opens the modal info window.
    RoteiroInfo(&info);
    w->Informacoes();
    // Only the info window may have been shown.
    QCOMPARE(RoteiroJanelas::Mostradas(), QStringList{QStringLiteral("frmInfoLeitura")});
    QCOMPARE(info.valores.value(QStringLiteral("Plano de Leitura:")),
             QStringLiteral("Leitura Novo Testamento em 7 Mes(es)"));
    QCOMPARE(info.valores.value(QStringLiteral("Tempo Total de Leitura:")), QStringLiteral("210 dia(s)"));
    QCOMPARE(info.valores.value(QStringLiteral("Tempo Estimado:")), QStringLiteral("210 dia(s)"));
    QCOMPARE(info.valores.value(QStringLiteral("Tempo Real de Leitura:")), QStringLiteral("1 dia(s)"));
    QCOMPARE(info.valores.value(QStringLiteral("Capítulos Lidos:")), QStringLiteral("2"));
    QCOMPARE(info.valores.value(QStringLiteral("Total de Capítulos do Plano:")), QStringLiteral("260"));
    // The days 1 to 14 March are before today; one of them is read, so 13 are late.
    QCOMPARE(info.valores.value(QStringLiteral("Leituras Atrasadas:")), QStringLiteral("13 dia(s)"));
    // 2 of 260 chapters is under 1 %, shown as 0.
    QCOMPARE(info.concluido, QStringLiteral("0 % Concluído"));
    QCOMPARE(info.lidos.size(), 27);
    QCOMPARE(info.lidos.first(), QStringLiteral("Mateus=2"));
    // Mateus has chapters read; the other 26 books have none and are painted red.
    QCOMPARE(info.vermelhos.size(), 26);
}

void TesteJanelasLeitura::leituraLivroAusente()
{
    // A plan made on another module: its first code does not exist here.
    const int n = CriaPlano(PlanoPadrao(TipoPlano::UmAnoBiblica), QDate(2026, 3, 15));
    // The code XX stands for a book this Bible lacks; Gênesis 1 follows it on the same day.
    QVERIFY(ExecutaSQL(
                QStringLiteral("update leitura set leitura = 'XX@1#GN@1#' where dataPrevista = '2026-03-15'"))
                .ok());
    TfrmLeitura* w = AbreLeitura(n);
    BT_CONTROLE(grid, QTreeWidget, w, "gridLeitura");
    BT_CONTROLE(gridTexto, GridBiblia, w, "gridTexto");
    // The missing book still gets its own row, flagged as not found, with no verses.
    QCOMPARE(grid->topLevelItemCount(), 2);
    QCOMPARE(grid->topLevelItem(0)->text(0), QStringLiteral("XX 1 (não encontrado)"));
    QCOMPARE(gridTexto->modelo()->rowCount(), 0);
    // Moving to Gênesis 1 shows its verse; going back returns to the row without verses.
    w->Proximo();
    QCOMPARE(gridTexto->modelo()->rowCount(), 1);
    w->Anterior();
    w->TelaCheia(); // nothing to show: a warning, no crash
    QCOMPARE(TextosMensagens().value(0),
             QStringLiteral("Você deve selecionar um versículo da lista para poder "
                            "exibí-lo em tela cheia."));
}

// The full-screen hook records requests instead of opening a window, so the request fields can be
// compared.
void TesteJanelasLeitura::leituraTelaCheia()
{
    const int n = CriaPlano(PlanoPadrao(TipoPlano::UmAnoAlternada), QDate(2026, 3, 15));
    QList<PedidoTelaCheia> pedidos;
    DefineAbridorTelaCheia([&pedidos](const PedidoTelaCheia& p) { pedidos << p; });
    TfrmLeitura* w = AbreLeitura(n);
    // The alternated plan's first day starts with Gênesis 1 and 2; Proximo selects Gênesis 2.
    w->Proximo();
    w->TelaCheia();
    QCOMPARE(pedidos.size(), 1);
    QCOMPARE(pedidos.at(0).modo, 2);
    QCOMPARE(pedidos.at(0).sigla, QStringLiteral("GN"));
    QCOMPARE(pedidos.at(0).capitulo, 2);
    QCOMPARE(pedidos.at(0).referencia, QStringLiteral("Gênesis 2:1"));
    // The request carries the codes of all 66 books.
    QCOMPARE(pedidos.at(0).siglas.size(), 66);
    QCOMPARE(pedidos.at(0).texto, TextoFicticio(QStringLiteral("GN"), 2, 1));

    // The copy names the reading.
    BT_CONTROLE(gridTexto, GridBiblia, w, "gridTexto");
    BT_CONTROLE(copiar, QAction, w, "popItemCopiar");
    // Clearing first ensures the text checked below came from the copy action.
    QApplication::clipboard()->clear();
    copiar->trigger();
    QVERIFY2(QApplication::clipboard()->text().startsWith(QStringLiteral("Gênesis 2:1")),
             qPrintable(QApplication::clipboard()->text()));
}

void TesteJanelasLeitura::leituraTelaCheiaPassos()
{
    // Three days over two months; the first day's first chapter has three verses and its
    // second reading is a book this Bible lacks.
    const int n = CriaPlano(PlanoPadrao(TipoPlano::UmAnoAlternada), QDate(2026, 3, 15));
    struct VersiculosExtras
    {
        // The destructor removes the added verses even when a check below ends the slot early;
        // codes above 900000 mark them.
        ~VersiculosExtras() { (void)ExecutaSQL(QStringLiteral("delete from biblia where codigo > 900000")); }
    } extras;
    // Adds verses 2 and 3 to Gênesis 1, so that chapter has three rows to step through.
    for (int v : {2, 3})
        QVERIFY(ExecutaSQL(QStringLiteral("insert into biblia (codigo, livro, capitulo, versiculo, texto, "
                                          "maxVersiculo) values (?, 'GN', 1, ?, ?, 1)"),
                           {900000 + v, v, TextoFicticio(QStringLiteral("GN"), 1, v)})
                    .ok());
    // Only 15 March, 31 March and 1 April keep rows, so the next day and the next month are one
    // step away.
    QVERIFY(ExecutaSQL(QStringLiteral("delete from leitura where dataPrevista not in ('2026-03-15', "
                                      "'2026-03-31', '2026-04-01')"))
                .ok());
    for (const auto& [dia, leitura] : {std::pair{"2026-03-15", "GN@1#XX@1#GN@2#"},
                                       std::pair{"2026-03-31", "ÊX@1#"}, std::pair{"2026-04-01", "MT@1#"}})
        QVERIFY(ExecutaSQL(QStringLiteral("update leitura set leitura = ? where dataPrevista = ?"),
                           {QString::fromUtf8(leitura), QString::fromLatin1(dia)})
                    .ok());

    QList<PedidoTelaCheia> pedidos;
    DefineAbridorTelaCheia([&pedidos](const PedidoTelaCheia& p) { pedidos << p; });
    QPointer<TfrmLeitura> w = AbreLeitura(n);
    BT_CONTROLE(titulo, QLabel, w, "lbTituloLeitura");
    BT_CONTROLE(gridTexto, GridBiblia, w, "gridTexto");
    // Full screen opens on the first verse of 15 March's first reading.
    w->TelaCheia();
    QCOMPARE(pedidos.size(), 1);
    const PedidoTelaCheia p = pedidos.at(0);
    // The request carries the callbacks for the current verse, the previous and the next.
    QVERIFY(p.atual && p.anterior && p.proximo);

    // direcao picks the callback, anda is what it must return, referencia the verse expected
    // afterwards.
    const struct
    {
        int direcao;
        bool anda;
        const char* referencia;
    } passos[] = {
        {-1, false, "Gênesis 1:1"}, // the very first row stays put
        {+1, true, "Gênesis 1:2"},  {+1, true, "Gênesis 1:3"},
        {+1, true, "Gênesis 2:1"}, // over the reading without verses
        {+1, true, "Êxodo 1:1"},   // next day
        {+1, true, "Mateus 1:1"},  // next month
        {+1, false, "Mateus 1:1"}, // the very last row stays put
        {-1, true, "Êxodo 1:1"},    {-1, true, "Gênesis 2:1"},
        {-1, true, "Gênesis 1:3"}, // the previous reading opens at its last row
    };
    for (const auto& passo : passos) {
        const QString esperada = QString::fromUtf8(passo.referencia);
        // Each callback returns whether it moved; at either end of the plan it returns false and
        // stays.
        QCOMPARE(passo.direcao < 0 ? p.anterior() : p.proximo(), passo.anda);
        QString referencia, texto;
        // atual fills the reference and text of the verse now shown.
        QVERIFY(p.atual(referencia, texto));
        QCOMPARE(referencia, esperada);
        // The reading window follows.
        QCOMPARE(titulo->text() + QLatin1Char(':') +
                     QString::number(gridTexto->modelo()->linha(gridTexto->linhaFocada()).versiculo),
                 esperada);
    }

    // Once the reading window is closed the steps do nothing.
    FechaJanelaUnica(ReferenciaJanelaUnica<TfrmLeitura>());
    // Closing the window deletes it only when the deferred deletions are processed; after that,
    // each callback must return false.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(w.isNull());
    QString referencia, texto;
    QVERIFY(!p.atual(referencia, texto));
    QVERIFY(!p.proximo());
    QVERIFY(!p.anterior());
}

// The chapter window crosses book boundaries in both directions and stops at the last chapter of
// the Bible.
void TesteJanelasLeitura::capituloAnteriorProximo()
{
    const int n = CriaPlano(PlanoPadrao(TipoPlano::PorCapitulo), QDate(2026, 1, 1));
    TfrmLeituraCapitulo* w = AbreLeituraCapitulo(n);
    BT_CONTROLE(cbLivro, QComboBox, w, "cbLivro");
    BT_CONTROLE(cbCapitulo, QComboBox, w, "cbCapitulo");
    BT_CONTROLE(titulo, QLabel, w, "lbTituloLeitura");
    BT_CONTROLE(anterior, QPushButton, w, "btnAnterior");
    BT_CONTROLE(proximo, QPushButton, w, "btnProximo");
    BT_CONTROLE(gridTexto, GridBiblia, w, "gridTexto");
    QCOMPARE(titulo->text(), QStringLiteral("Gênesis 1"));
    QCOMPARE(cbLivro->count(), 66);
    QVERIFY(!anterior->isEnabled());
    cbLivro->setCurrentIndex(cbLivro->findText(QStringLiteral("Malaquias")));
    // Index 3 is Malaquias 4, its last chapter, so the next step goes to the first book of the New
    // Testament.
    cbCapitulo->setCurrentIndex(3);
    proximo->click();
    QCOMPARE(titulo->text(), QStringLiteral("Mateus 1"));
    anterior->click();
    QCOMPARE(titulo->text(), QStringLiteral("Malaquias 4"));
    // Index 65 is the last book and index 21 its chapter 22, the last of the plan.
    cbLivro->setCurrentIndex(65);
    cbCapitulo->setCurrentIndex(21);
    QVERIFY(!proximo->isEnabled());
    gridTexto->setFocus();
    // Right in the verse grid acts as Proximo and cannot move past the last chapter.
    QTest::keyClick(gridTexto, Qt::Key_Right);
    QCOMPARE(titulo->text(), QStringLiteral("Apocalipse 22"));
}

// Before any mark: 0 %, all 66 books red, and no estimated time because a chapter plan has no
// dates.
void TesteJanelasLeitura::capituloMarcaEFiguras()
{
    const int n = CriaPlano(PlanoPadrao(TipoPlano::PorCapitulo), QDate(2026, 1, 1));
    TfrmLeituraCapitulo* w = AbreLeituraCapitulo(n);
    BT_CONTROLE(ckLido, QCheckBox, w, "ckLido");
    BT_CONTROLE(data, QLineEdit, w, "edtDataLeitura");
    BT_CONTROLE(cbCapitulo, QComboBox, w, "cbCapitulo");

    InfoMostrada nova;
    RoteiroInfo(&nova);
    w->Informacoes();
    QCOMPARE(nova.concluido, QStringLiteral("0 % Concluído"));
    QCOMPARE(nova.vermelhos.size(), 66);
    QCOMPARE(nova.valores.value(QStringLiteral("Tempo Estimado:")), QStringLiteral("-"));

    // Three chapters on one day and one on the next.
    for (int c = 0; c < 3; ++c) {
        cbCapitulo->setCurrentIndex(c);
        ckLido->click();
    }
    // Moving the clock one day makes the next mark store 16 March.
    Relogio::Fixa(QDateTime(QDate(2026, 3, 16), QTime(9, 0)));
    // Proximo from Gênesis 3 selects Gênesis 4, so all four chapters are in Gênesis.
    w->Proximo();
    ckLido->click();
    QCOMPARE(data->text(), QStringLiteral("16/03/2026"));
    // Coming back shows the stored mark.
    cbCapitulo->setCurrentIndex(0);
    QVERIFY(ckLido->isChecked());
    QCOMPARE(data->text(), QStringLiteral("15/03/2026"));

    InfoMostrada info;
    RoteiroInfo(&info);
    w->Informacoes();
    // Two distinct reading dates give two days, and four chapters read leave 65 books red.
    QCOMPARE(info.valores.value(QStringLiteral("Tempo Real de Leitura:")), QStringLiteral("2 dia(s)"));
    QCOMPARE(info.valores.value(QStringLiteral("Capítulos Lidos:")), QStringLiteral("4"));
    QCOMPARE(info.valores.value(QStringLiteral("Tempo de Leitura:")), QStringLiteral("2 dia(s)"));
    QCOMPARE(info.lidos.first(), QStringLiteral("Gênesis=4"));
    QCOMPARE(info.vermelhos.size(), 65);

    // Index 0 is selected again, so this unticks Gênesis 1 and clears its date, leaving three
    // chapters read.
    ckLido->click();
    QCOMPARE(Conta(QStringLiteral("select count(*) from leituraCapitulo where lido <> 0")), 3);
    QCOMPARE(
        Conta(QStringLiteral("select count(*) from leituraCapitulo where livro = 'GN' and capitulo = 1 and "
                             "dataLeitura is null")),
        1);
}

QTEST_MAIN(TesteJanelasLeitura)
#include "tst_janelasleitura.moc"
