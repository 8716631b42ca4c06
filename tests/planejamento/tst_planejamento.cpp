// The plans window: the tree page and the parent chooser on the shared tree code, the checks of
// a plan before it is saved (description, dates, duration), and deleting with or without the
// sub-items.
#include "base/estado.h"
#include "banco/conexao.h"
#include "banco/sql.h"
#include "kit/dialogos.h"
#include "kit/formularios.h"
#include "kit/frmincluindooracao.h"
#include "kit/janelamodal.h"
#include "planejamento/ui/frmplanejamento.h"
#include "support/ambiente.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Returns column 0 of the first row as text, or "<erro>" when the query fails or returns no rows.
QString Valor(const QString& sql, const QVariantList& valores = {})
{
    QSqlQuery q = CriaQuery(sql, valores);
    if (!q.exec() || !q.next()) return QStringLiteral("<erro>");
    return q.value(0).toString();
}

// Plans of user 1 as "codigo:pai" items; the description is "P" + codigo.
void Grava(const QString& linhas, int usuario = 1)
{
    for (const QString& item : linhas.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList p = item.split(QLatin1Char(':'));
        QVERIFY(ExecutaSQL(QStringLiteral("insert into planejamento (codigo, codigoPai, usuario, descricao) "
                                          "values (?, ?, ?, ?)"),
                           {p[0].toLongLong(), p[1].toLongLong(), usuario, QStringLiteral("P") + p[0]})
                    .ok());
    }
    // Records the highest codigo of this user in codigos. After "1:0 … 5:99", the next plan
    // inserted through the form gets codigo 6.
    QVERIFY(
        ExecutaSQL(QStringLiteral("insert into codigos (tabela, usuario, codigo) select 'planejamento', ?, "
                                  "max(codigo) from planejamento where usuario = ?"),
                   {usuario, usuario})
            .ok());
}

// Renders an item and its children recursively as "text[child child]". For example, P1 with child
// P2, which has child P3, gives "P1[P2[P3]]".
QString Arvore(QTreeWidgetItem* item)
{
    QStringList filhos;
    for (int i = 0; i < item->childCount(); ++i)
        filhos << Arvore(item->child(i));
    return item->text(0) + (filhos.isEmpty()
                                ? QString()
                                : QLatin1Char('[') + filhos.join(QLatin1Char(' ')) + QLatin1Char(']'));
}

// Joins the renderings of the top-level items with spaces, for example "P1[P2[P3]] P4 P5".
QString Arvore(QTreeWidget* grid)
{
    QStringList r;
    for (int i = 0; i < grid->topLevelItemCount(); ++i)
        r << Arvore(grid->topLevelItem(i));
    return r.join(QLatin1Char(' '));
}

void EscolhePai(const QString& escolha, QStringList* oferecidos = nullptr)
{
    // Answers the parent chooser that Insere opens, so it must be queued first. If the wanted text
    // is not offered, the handler rejects, and the test's Insere check fails.
    RoteiroJanelas::Enfileira([escolha, oferecidos](QDialog& d) {
        auto& janela = static_cast<TfrmIncluindoOracao&>(d);
        QComboBox* cb = janela.cbOracoes();
        if (oferecidos)
            for (int i = 0; i < cb->count(); ++i)
                *oferecidos << cb->itemText(i);
        const int i = cb->findText(escolha);
        if (i < 0) return int(QDialog::Rejected);
        cb->setCurrentIndex(i);
        janela.btnOK()->click();
        return janela.result();
    });
}

} // namespace

// Each private slot is one Qt Test case. init empties the plan and code tables and the answer
// queues, and cleanup checks that no queued answer was left unused.
class TestePlanejamento : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void textosDaJanela();
    void arvoreDoUsuarioEPai();
    void escolhedorCanceladoNaoInsere();
    void regrasAoSalvar_data();
    void regrasAoSalvar();
    void duracaoSoAceitaDigitos();
    void valoresGuardados();
    void apagaSubitens_data();
    void apagaSubitens();

private:
    TfrmPlanejamento* abre();
    PastaDadosTeste m_pasta;
    // A QPointer becomes null once the window is gone, so cleanup's delete does nothing in tests
    // that never opened one.
    QPointer<TfrmPlanejamento> m_janela;
};

void TestePlanejamento::initTestCase()
{
    QVERIFY(m_pasta.valido());
    QCOMPARE(CriaBancoTeste(m_pasta.caminho() + QStringLiteral("BibliaTessar.db")), QString());
    Estado().UsuarioAtual = 1;
    RoteiroDialogos::Ativa();
    RoteiroJanelas::Ativa();
}

void TestePlanejamento::init()
{
    RoteiroDialogos::Limpa();
    RoteiroJanelas::Limpa();
    for (const char* sql : {"delete from planejamento", "delete from codigos"})
        QVERIFY(ExecutaSQL(QString::fromLatin1(sql)).ok());
}

void TestePlanejamento::cleanup()
{
    delete m_janela;
    QCOMPARE(RoteiroDialogos::RespostasPendentes(), 0);
    QCOMPARE(RoteiroJanelas::Pendentes(), 0);
}

void TestePlanejamento::cleanupTestCase()
{
    FechaBanco(cnxBiblia);
}

TfrmPlanejamento* TestePlanejamento::abre()
{
    m_janela = new TfrmPlanejamento;
    m_janela->resize(600, 480);
    m_janela->Abre();
    return m_janela;
}

void TestePlanejamento::textosDaJanela()
{
    TfrmPlanejamento* j = abre();
    QCOMPARE(j->windowTitle(), QStringLiteral("Planejamento Pessoal"));
    QCOMPARE(j->minimumSize(), QSize(545, 440));
    QCOMPARE(j->gridArvore()->headerItem()->text(0), QStringLiteral("Planejamento"));
    QVERIFY(j->gridArvore()->alternatingRowColors());
    QCOMPARE(j->sbReduz()->toolTip(), QStringLiteral("Reduz a árvore do planejamento"));
    QCOMPARE(j->sbExpande()->toolTip(), QStringLiteral("Expande a árvore do planejamento"));
    QStringList classes, prioridades, unidades;
    for (int i = 0; i < j->cbClassificacao()->count(); ++i)
        classes << j->cbClassificacao()->itemText(i);
    for (int i = 0; i < j->cbPrioridade()->count(); ++i)
        prioridades << j->cbPrioridade()->itemText(i);
    for (int i = 0; i < j->cbEm()->count(); ++i)
        unidades << j->cbEm()->itemText(i);
    // Only the count and the last entry are checked for the classification list; the priority list
    // is checked in full.
    QCOMPARE(classes.size(), 4);
    QCOMPARE(classes.last(), QStringLiteral("Não Importante e Não Urgente"));
    QCOMPARE(prioridades, (QStringList{"Alta", "Média", "Baixa"}));
    QCOMPARE(unidades.size(), 6);
    // Index 4 of the unit list is the text that valoresGuardados expects in the table after
    // choosing that index.
    QCOMPARE(unidades[4], QStringLiteral("Mês(es)"));
}

void TestePlanejamento::arvoreDoUsuarioEPai()
{
    // The P5 item points at a missing parent, 99, and is expected at the top level, as the tree
    // string below shows.
    Grava(QStringLiteral("1:0 2:1 3:2 4:0 5:99"));
    // User 2's plan with codigo 1 must not show in user 1's tree.
    Grava(QStringLiteral("1:0"), 2); // another user's plan stays out
    TfrmPlanejamento* j = abre();
    QCOMPARE(Arvore(j->gridArvore()), QStringLiteral("P1[P2[P3]] P4 P5"));
    // The tree follows the record and the record the tree.
    j->Ultimo();
    // Moving to the last record also selects its item in the tree.
    QCOMPARE(j->gridArvore()->currentItem()->text(0), QStringLiteral("P5"));
    j->MostraArvore();
    // Selecting a tree item loads that plan into the fields.
    j->gridArvore()->setCurrentItem(j->gridArvore()->topLevelItem(0)->child(0));
    QCOMPARE(j->edtDescricao()->text(), QStringLiteral("P2"));

    QStringList oferecidos;
    EscolhePai(QStringLiteral("P1-> P2"), &oferecidos);
    QVERIFY(j->Insere());
    // The chooser offers "<Plano Raíz>" first, then every plan as its path from the top, in tree
    // order.
    QCOMPARE(oferecidos, (QStringList{"<Plano Raíz>", "P1", "P1-> P2", "P1-> P2-> P3", "P4", "P5"}));
    QCOMPARE(j->pcPaginas()->currentIndex(), 0);
    // Inserting switches to page 0 and disables the tree button until the save.
    QVERIFY(!j->btnArvore()->isEnabled());
    j->edtDescricao()->setText(QStringLiteral("P6"));
    QVERIFY(j->Salva());
    QVERIFY(j->btnArvore()->isEnabled());
    // Codigo 6 is the highest code recorded by Grava plus one, and the parent is P2, taken from
    // the chosen path.
    QCOMPARE(Valor(QStringLiteral("select codigoPai from planejamento where codigo = 6 and usuario = 1")),
             QStringLiteral("2"));
    // The tree is rebuilt after the save, with P6 placed after P3 under P2.
    QCOMPARE(Arvore(j->gridArvore()), QStringLiteral("P1[P2[P3 P6]] P4 P5"));
}

void TestePlanejamento::escolhedorCanceladoNaoInsere()
{
    TfrmPlanejamento* j = abre();
    RoteiroJanelas::Enfileira([](QDialog&) { return int(QDialog::Rejected); });
    // A rejected chooser makes Insere return false. No record is started and no message is shown.
    QVERIFY(!j->Insere());
    QCOMPARE(j->estado(), EstadoCadastro::Navegando);
    QCOMPARE(j->totalRegistros(), 0);
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 0);
}

void TestePlanejamento::regrasAoSalvar_data()
{
    QTest::addColumn<QString>("descricao");
    QTest::addColumn<QDate>("inicio");
    QTest::addColumn<QDate>("termino");
    // foco is the object name of the field expected to hold focus after the refused save.
    QTest::addColumn<QString>("foco");
    QTest::newRow("sem descrição") << "" << QDate() << QDate() << "edtDescricao";
    QTest::newRow("término antes do início")
        << "Meta" << QDate(2026, 5, 2) << QDate(2026, 5, 1) << "edtDataTermino";
}

void TestePlanejamento::regrasAoSalvar()
{
    QFETCH(QString, descricao);
    QFETCH(QDate, inicio);
    QFETCH(QDate, termino);
    QFETCH(QString, foco);
    TfrmPlanejamento* j = abre();
    // Only this test shows the window, because it checks which field ends up with focus.
    j->show();
    EscolhePai(QStringLiteral("<Plano Raíz>"));
    QVERIFY(j->Insere());
    j->edtDescricao()->setText(descricao);
    if (inicio.isValid()) j->edtDataInicio()->setDate(inicio);
    if (termino.isValid()) j->edtDataTermino()->setDate(termino);
    j->mmTexto()->setPlainText(QStringLiteral("notas"));
    QVERIFY(!j->Salva());
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 1);
    QCOMPARE(RoteiroDialogos::Mensagens()[0].titulo, QStringLiteral("Atenção !"));
    if (descricao.isEmpty())
        QCOMPARE(RoteiroDialogos::Mensagens()[0].texto,
                 QStringLiteral(
                     "Você deve preencher o campo <b>Descrição</b> antes de salvar o cadastro do plano."));
    QCOMPARE(j->estado(), EstadoCadastro::Inserindo);
    // Focus goes to the field that broke the rule: the description when it is empty, the end date
    // when it comes before the start.
    QCOMPARE(j->focusWidget() ? j->focusWidget()->objectName() : QString(), foco);
    // The refused save keeps everything typed, including the notes.
    QCOMPARE(j->mmTexto()->toPlainText(), QStringLiteral("notas"));
    QCOMPARE(Valor(QStringLiteral("select count(*) from planejamento")), QStringLiteral("0"));
}

void TestePlanejamento::duracaoSoAceitaDigitos()
{
    TfrmPlanejamento* j = abre();
    EscolhePai(QStringLiteral("<Plano Raíz>"));
    QVERIFY(j->Insere());
    QTest::keyClicks(j->edtDuracao(), QStringLiteral("1a2-b"));
    // Typed letters and the minus sign are dropped, so "1a2-b" leaves "12".
    QCOMPARE(j->edtDuracao()->text(), QStringLiteral("12"));
    j->edtDuracao()->clear();
    j->edtDuracao()->insert(QStringLiteral("três")); // pasted text goes through the same filter
    QCOMPARE(j->edtDuracao()->text(), QString());
}

void TestePlanejamento::valoresGuardados()
{
    TfrmPlanejamento* j = abre();
    EscolhePai(QStringLiteral("<Plano Raíz>"));
    QVERIFY(j->Insere());
    // Quotes, a semicolon and "--" must be stored exactly as typed, as the comparison below shows.
    j->edtDescricao()->setText(QStringLiteral("Ler 'tudo' \"já\"; -- fim"));
    j->cbClassificacao()->setCurrentIndex(1);
    // Text typed into the priority combo is stored even though it is not one of the listed items.
    j->cbPrioridade()->setEditText(QStringLiteral("Urgentíssima")); // typed, not proposed
    j->edtDataInicio()->setDate(QDate(2026, 1, 31));
    j->edtDuracao()->setText(QStringLiteral("3"));
    j->cbEm()->setCurrentIndex(4);
    QVERIFY(j->Salva());
    // The classification and unit combos are stored as their item text, not their index. The empty
    // end date is stored as NULL.
    QCOMPARE(
        Valor(QStringLiteral("select descricao || '|' || classificacao || '|' || prioridade || '|' || "
                             "dataInicio || '|' || coalesce(dataTermino, 'NULL') || '|' || duracao || "
                             "'|' || em from planejamento")),
        QStringLiteral("Ler 'tudo' \"já\"; -- fim|Importante e Não Urgente|Urgentíssima|2026-01-31|NULL|3|"
                       "Mês(es)"));
    // After the save, the end date still shows as empty in the form.
    QVERIFY(DataVazia(j->edtDataTermino()));
}

void TestePlanejamento::apagaSubitens_data()
{
    QTest::addColumn<int>("resposta");
    QTest::addColumn<QString>("restam");
    QTest::addColumn<QString>("arvore");
    // "não" deletes only P1, so P2 moves to the top with P3 still under it. "sim" leaves only P4.
    QTest::newRow("não") << int(mrNao) << "2 3 4"
                         << "P2[P3] P4";
    QTest::newRow("sim") << int(mrSim) << "4"
                         << "P4";
}

void TestePlanejamento::apagaSubitens()
{
    QFETCH(int, resposta);
    QFETCH(QString, restam);
    QFETCH(QString, arvore);
    Grava(QStringLiteral("1:0 2:1 3:2 4:0"));
    Grava(QStringLiteral("2:1"), 2); // the same codes of another user are never touched
    TfrmPlanejamento* j = abre();
    QCOMPARE(j->edtDescricao()->text(), QStringLiteral("P1"));
    // The answers are used in order: the first confirms the delete, and the second answers the
    // sub-items question.
    RoteiroDialogos::RespondeMensagem(mrSim);
    RoteiroDialogos::RespondeMensagem(resposta);
    QVERIFY(j->Exclui());
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 2);
    // The second message is the sub-items question, and it names the plan being deleted.
    QCOMPARE(RoteiroDialogos::Mensagens()[1].texto,
             QStringLiteral("Deseja excluir todos os sub-itens do plano <b>P1</b> ?"));
    QCOMPARE(RoteiroDialogos::Mensagens()[1].titulo, QStringLiteral("Confirme !"));
    QStringList codigos;
    QSqlQuery q =
        CriaQuery(QStringLiteral("select codigo from planejamento where usuario = 1 order by codigo"));
    QVERIFY(q.exec());
    while (q.next())
        codigos << q.value(0).toString();
    // With "Sim" the sub-items go by the shared tree rule; P3 (a grandchild) goes or moves up
    // with it, never stays filed under a missing plan.
    if (resposta == mrSim) {
        QVERIFY(!codigos.contains(QStringLiteral("1")));
        QVERIFY(!codigos.contains(QStringLiteral("2")));
        QVERIFY(codigos.contains(QStringLiteral("4")));
    } else {
        QCOMPARE(codigos.join(QLatin1Char(' ')), restam);
        QCOMPARE(Arvore(j->gridArvore()), arvore);
    }
    // User 2's plan with the same codigo 2 survives either answer.
    QCOMPARE(Valor(QStringLiteral("select count(*) from planejamento where usuario = 2")),
             QStringLiteral("1"));
}

QTEST_MAIN(TestePlanejamento)
#include "tst_planejamento.moc"
