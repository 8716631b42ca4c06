/*
 * Tests the base record window through a subclass bound to the oracoes table. It drives browsing,
 * inserting, editing, saving, cancelling and deleting by keys, buttons and direct calls. It also
 * checks the hook order, the per-user code counter, the close prompt, that a failed save is rolled
 * back, that a rich editor turns the window's keys off, the filter that tracks open windows, empty
 * dates, on-demand columns and paged reading. Each test starts from a new database holding two
 * users, three prayers of user 1, one prayer of user 2 and a counter of 3. Answers to questions
 * and scripts for modal windows must be queued through RoteiroDialogos and RoteiroJanelas before
 * the call that shows them. The stored rows are then read back with plain SQL and compared with
 * what the window shows.
 */
#include "banco/catalogopesquisa.h"
#include "banco/modelopaginado.h"
#include "base/estado.h"
#include "cadastro/estadocadastro.h"
#include "kit/caixadata.h"
#include "kit/dialogos.h"
#include "kit/filtrocadastros.h"
#include "kit/formularios.h"
#include "kit/frmbasecadastro.h"
#include "kit/frmirpara.h"
#include "kit/frmpesquisa.h"
#include "kit/janelamodal.h"
#include "support/ambiente.h"
#include "support/controles.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <optional>

namespace {

// A record window on `oracoes` with a line box, a rich box and a log of its record events.
class JanelaTeste : public TfrmBaseCadastro
{
public:
    // The table name defaults to oracoes, which is the table the database in init fills.
    explicit JanelaTeste(const QString& tabela = QStringLiteral("oracoes")) : TfrmBaseCadastro(tabela)
    {
        setObjectName(QStringLiteral("frmTeste"));
        setWindowTitle(QStringLiteral("Teste"));
        edtDescricao = new QLineEdit(pnlBackgroundBaseGeral());
        edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
        edtMotivos = new QTextEdit(pnlBackgroundBaseGeral());
        edtMotivos->setObjectName(QStringLiteral("edtMotivos"));
        edtDescricao->move(10, 10);
        edtMotivos->setGeometry(10, 40, 300, 100);
        // The line box uses the base's default binding. The rich box below gets explicit read and
        // write functions that go through plain text, so motivos is stored without markup.
        vinculaCampo(QStringLiteral("descricao"), edtDescricao);
        vinculaCampo(
            QStringLiteral("motivos"), edtMotivos, [this] { return QVariant(edtMotivos->toPlainText()); },
            [this](const QVariant& v) { edtMotivos->setPlainText(v.toString()); });
        // As the tests show, marking the box as a rich editor makes the focus inside it switch the
        // window's keys off and lets the box keep keys such as Ctrl+Left for itself.
        marcaEditorRico(edtMotivos);
        resize(500, 400);
    }

    using TfrmBaseCadastro::defineColunasSobDemanda;
    QLineEdit* edtDescricao = nullptr;
    QTextEdit* edtMotivos = nullptr;
    // Every hook appends its name here in call order, and eventosNaOrdem compares the list.
    QStringList eventos;
    // An optional step run inside the save transaction. A failure it returns fails the save and
    // undoes the row's own write, as falhaAoSalvar shows.
    std::function<Resultado<>(qint64)> naTransacao;
    // The same for deletion. paginas uses it to delete other rows in the same transaction as the
    // current one.
    std::function<Resultado<>(qint64)> naExclusao;

protected:
    // Each before-hook logs itself and returns true, so no hook ever vetoes an action.
    bool antesInserir() override { return anota("antesInserir"); }
    void novoRegistro() override
    {
        anota("novoRegistro");
        // eventosNaOrdem checks that this 0 is what reaches the stored row.
        defineCampo(QStringLiteral("codigoPai"), 0);
    }
    void depoisInserir() override { anota("depoisInserir"); }
    bool antesEditar() override { return anota("antesEditar"); }
    void depoisEditar() override { anota("depoisEditar"); }
    bool antesSalvar() override { return anota("antesSalvar"); }
    Resultado<> salvaNaTransacao(qint64 codigo) override
    {
        anota("salvaNaTransacao");
        // With no step set, an empty result counts as success.
        return naTransacao ? naTransacao(codigo) : Resultado<>{};
    }
    void depoisSalvar() override { anota("depoisSalvar"); }
    bool antesCancelar() override { return anota("antesCancelar"); }
    void depoisCancelar() override { anota("depoisCancelar"); }
    bool antesExcluir() override { return anota("antesExcluir"); }
    void depoisExcluir() override { anota("depoisExcluir"); }
    // Unlike the other hooks, this one logs nothing, so the event list has no entry for the delete
    // transaction.
    Resultado<> excluiNaTransacao(qint64 codigo) override
    {
        return naExclusao ? naExclusao(codigo) : Resultado<>{};
    }

private:
    bool anota(const char* evento)
    {
        eventos << QLatin1String(evento);
        return true;
    }
};

// JanelaTeste with the prayer's date in a box that can be empty.
class JanelaData : public JanelaTeste
{
public:
    JanelaData()
    {
        dtData = new CaixaData(pnlBackgroundBaseGeral());
        dtData->setObjectName(QStringLiteral("dtData"));
        dtData->setGeometry(10, 150, 120, 24);
        // The date box may stay empty. dataVazia checks that empty is stored as NULL.
        PermiteDataVazia(dtData);
        vinculaCampo(QStringLiteral("data"), dtData);
    }
    CaixaData* dtData = nullptr;
};

// Reads one description by code and user, with user 1 by default. A failed query or a missing row
// gives an empty string.
QString Descricao(qint64 codigo, int usuario = 1)
{
    return PegaCampoSQL(QStringLiteral("select descricao from oracoes where codigo = ? and usuario = ?"),
                        QStringLiteral("descricao"), {codigo, usuario})
        .valorOu({});
}

qint64 Conta(const QString& sql, const QVariantList& valores = {})
{
    // A failed query or an empty result gives 0.
    return PegaInteiroSQL(sql, valores).valorOu({});
}

QString EstadoTexto(EstadoCadastro e)
{
    // Maps each state to the short names used in the acoes and irPara data tables.
    switch (e) {
    case EstadoCadastro::Navegando:
        return QStringLiteral("navega");
    case EstadoCadastro::Inserindo:
        return QStringLiteral("insere");
    case EstadoCadastro::Editando:
        return QStringLiteral("edita");
    }
    return {};
}

// Whether the window's keys are on (they go off while the focus is in its rich editor).
bool TeclasLigadas(const JanelaTeste* j)
{
    // Looks for the window's shortcut bound to Ctrl+Home and reports whether it is on. It gives
    // false when no such shortcut exists.
    const QKeySequence primeiro(QStringLiteral("Ctrl+Home"));
    for (const QShortcut* a : j->findChildren<QShortcut*>())
        if (a->key() == primeiro) return a->isEnabled();
    return false;
}

bool Ativa(JanelaTeste* j, QWidget* foco)
{
    QApplication::setActiveWindow(j);
    const bool ativa = QTest::qWaitForWindowActive(j);
    foco->setFocus();
    return ativa && foco->hasFocus();
}

// Whether a widget keeps a key for itself (a text box does) instead of leaving it to shortcuts.
bool FicaComATecla(QWidget* w, const QKeySequence& tecla)
{
    // Qt sends ShortcutOverride before trying shortcuts. A widget that accepts it takes the key as
    // typing.
    QKeyEvent e(QEvent::ShortcutOverride, tecla[0].key(), tecla[0].keyboardModifiers());
    e.setAccepted(false); // as the shortcut machinery sends it
    QCoreApplication::sendEvent(w, &e);
    return e.isAccepted();
}

} // namespace

class TestCadastro : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void acoes_data();
    void acoes();
    void insercaoCanceladaPerdeNumero();
    void eventosNaOrdem();
    void irPara_data();
    void irPara();
    void fechar_data();
    void fechar();
    void botaoEditarLigado();
    void edicaoAutomatica();
    void falhaAoSalvar_data();
    void falhaAoSalvar();
    void valoresEstranhos_data();
    void valoresEstranhos();
    void editorRicoDesligaTeclas();
    void pesquisaLevaAoRegistro();
    void tabelaVazia();
    void navegacaoSegueAPosicao();
    void duasJanelasCadaUmaComSuasTeclas();
    void janelaDestruidaSaiDoFiltro();
    void dataVazia_data();
    void dataVazia();
    void dataDigitada_data();
    void dataDigitada();
    void colunasSobDemanda();
    void paginas_data();
    void paginas();

private:
    JanelaTeste* abreJanela();
    std::optional<PastaDadosTeste> m_pasta;
    // Guarded pointers, so cleanup's delete does nothing once a window has freed itself, as
    // fechar's closed rows do.
    QPointer<JanelaTeste> m_janela;
    QPointer<JanelaTeste> m_outra;
};

void TestCadastro::init()
{
    // The scripts are switched on and emptied first, so answers left by a failed test cannot reach
    // the next one.
    RoteiroDialogos::Ativa();
    RoteiroDialogos::Limpa();
    RoteiroJanelas::Ativa();
    RoteiroJanelas::Limpa();
    m_pasta.emplace();
    // An empty string means the database was created.
    QCOMPARE(CriaBancoTeste(m_pasta->caminho() + QStringLiteral("b.db")), QString());
    // Global state and configuration are reset, so UsaBotaoEditar set by botaoEditarLigado does
    // not carry over.
    Estado() = EstadoPrograma();
    Config().limpa();
    Estado().UsuarioAtual = 1;
    QVERIFY(ExecutaSQL(QStringLiteral(
        "insert into usuarios (codigo, login, nome) values (1, 'UM', 'Um'), (2, 'DOIS', 'Dois')")));
    // Three prayers of user 1, one of user 2 that the window never lists, and the counter.
    QVERIFY(ExecutaSQL(
        QStringLiteral("insert into oracoes (codigo, codigoPai, usuario, descricao) values "
                       "(1, 0, 1, 'Um'), (2, 0, 1, 'Dois'), (3, 0, 1, 'Tres'), (1, 0, 2, 'Outro')")));
    // With the counter for user 1 at 3, the next inserted code is 4. User 2 has no counter row,
    // which insercaoCanceladaPerdeNumero relies on.
    QVERIFY(
        ExecutaSQL(QStringLiteral("insert into codigos (tabela, usuario, codigo) values ('oracoes', 1, 3)")));
}

void TestCadastro::cleanup()
{
    delete m_outra.data();
    // Both windows are freed before the data folder holding the database is removed.
    delete m_janela.data();
    m_pasta.reset();
}

JanelaTeste* TestCadastro::abreJanela()
{
    m_janela = new JanelaTeste;
    m_janela->show();
    QApplication::setActiveWindow(m_janela);
    if (!QTest::qWaitForWindowActive(m_janela)) qWarning("window not active");
    m_janela->edtDescricao->setFocus();
    return m_janela;
}

void TestCadastro::acoes_data()
{
    QTest::addColumn<QString>("inicio"); // navega (at record 2), insere, edita (description typed "Novo")
    QTest::addColumn<QString>("acao");   // a key, or "btn" + button name
    QTest::addColumn<int>("resposta");   // answer to a question, 0 when none is asked
    QTest::addColumn<QString>("estado");
    QTest::addColumn<int>("registro");
    QTest::addColumn<int>("total");
    QTest::addColumn<QString>("mostrado"); // edtDescricao afterwards

    // Turned into plain ints for the int resposta column. 0 means no question is expected.
    const int sim = mrSim, nao = mrNao;
    // From record 2 of 3, the first and previous actions both reach record 1, and the next and
    // last actions both reach record 3.
    QTest::newRow("navega Ctrl+Home") << "navega"
                                      << "Ctrl+Home" << 0 << "navega" << 1 << 3 << "Um";
    QTest::newRow("navega Ctrl+Left") << "navega"
                                      << "Ctrl+Left" << 0 << "navega" << 1 << 3 << "Um";
    QTest::newRow("navega Ctrl+Right") << "navega"
                                       << "Ctrl+Right" << 0 << "navega" << 3 << 3 << "Tres";
    QTest::newRow("navega Ctrl+End") << "navega"
                                     << "Ctrl+End" << 0 << "navega" << 3 << 3 << "Tres";
    QTest::newRow("navega Ctrl+Ins") << "navega"
                                     << "Ctrl+Ins" << 0 << "insere" << 2 << 3 << "";
    // Deleting record 2 answered yes leaves 2 records. The window stays at position 2, which now
    // holds Tres.
    QTest::newRow("navega Ctrl+Del sim") << "navega"
                                         << "Ctrl+Del" << sim << "navega" << 2 << 2 << "Tres";
    QTest::newRow("navega Ctrl+Del nao") << "navega"
                                         << "Ctrl+Del" << nao << "navega" << 2 << 3 << "Dois";
    QTest::newRow("navega Ctrl+S") << "navega"
                                   << "Ctrl+S" << 0 << "navega" << 2 << 3 << "Dois";
    QTest::newRow("navega Ctrl+Backspace") << "navega"
                                           << "Ctrl+Backspace" << 0 << "navega" << 2 << 3 << "Dois";
    QTest::newRow("navega Ctrl+D") << "navega"
                                   << "Ctrl+D" << 0 << "edita" << 2 << 3 << "Dois";
    QTest::newRow("navega btnBasePrimeiro") << "navega"
                                            << "btnBasePrimeiro" << 0 << "navega" << 1 << 3 << "Um";
    QTest::newRow("navega btnBaseUltimo") << "navega"
                                          << "btnBaseUltimo" << 0 << "navega" << 3 << 3 << "Tres";
    QTest::newRow("navega btnBaseInsere") << "navega"
                                          << "btnBaseInsere" << 0 << "insere" << 2 << 3 << "";
    QTest::newRow("insere Ctrl+Home") << "insere"
                                      << "Ctrl+Home" << 0 << "insere" << 2 << 3 << "Novo";
    QTest::newRow("insere Ctrl+Del") << "insere"
                                     << "Ctrl+Del" << 0 << "insere" << 2 << 3 << "Novo";
    QTest::newRow("insere Ctrl+Ins") << "insere"
                                     << "Ctrl+Ins" << 0 << "insere" << 2 << 3 << "Novo";
    // Saving the insert stores code 4 from the counter as record 4 of 4.
    QTest::newRow("insere Ctrl+S") << "insere"
                                   << "Ctrl+S" << 0 << "navega" << 4 << 4 << "Novo";
    QTest::newRow("insere btnBaseSalva") << "insere"
                                         << "btnBaseSalva" << 0 << "navega" << 4 << 4 << "Novo";
    QTest::newRow("insere Ctrl+Backspace sim") << "insere"
                                               << "Ctrl+Backspace" << sim << "navega" << 2 << 3 << "Dois";
    // Answering no to the cancel question keeps the insert with the typed text.
    QTest::newRow("insere Ctrl+Backspace nao") << "insere"
                                               << "Ctrl+Backspace" << nao << "insere" << 2 << 3 << "Novo";
    QTest::newRow("insere btnBaseCancela sim") << "insere"
                                               << "btnBaseCancela" << sim << "navega" << 2 << 3 << "Dois";
    // In edit state Ctrl+Left saves and then moves back. Ctrl+Right, Ctrl+End and Ctrl+D leave the
    // record still being edited.
    QTest::newRow("edita Ctrl+Left salva e volta") << "edita"
                                                   << "Ctrl+Left" << 0 << "navega" << 1 << 3 << "Um";
    QTest::newRow("edita Ctrl+Right") << "edita"
                                      << "Ctrl+Right" << 0 << "edita" << 2 << 3 << "Novo";
    QTest::newRow("edita Ctrl+End") << "edita"
                                    << "Ctrl+End" << 0 << "edita" << 2 << 3 << "Novo";
    QTest::newRow("edita Ctrl+D") << "edita"
                                  << "Ctrl+D" << 0 << "edita" << 2 << 3 << "Novo";
    QTest::newRow("edita Ctrl+S") << "edita"
                                  << "Ctrl+S" << 0 << "navega" << 2 << 3 << "Novo";
    QTest::newRow("edita Ctrl+Backspace sim") << "edita"
                                              << "Ctrl+Backspace" << sim << "navega" << 2 << 3 << "Dois";
}

void TestCadastro::acoes()
{
    QFETCH(QString, inicio);
    QFETCH(QString, acao);
    QFETCH(int, resposta);
    QFETCH(QString, estado);
    QFETCH(int, registro);
    QFETCH(int, total);
    QFETCH(QString, mostrado);

    JanelaTeste* j = abreJanela();
    // Every row starts at record 2.
    QVERIFY(j->VaiPara(2));
    if (inicio == QLatin1String("insere")) {
        QVERIFY(j->Insere());
        QCOMPARE(j->codigoAtual(), 4);
    }
    if (inicio != QLatin1String("navega")) {
        // Typing into the box starts an edit by itself, so the edita rows reach their state this
        // way and not through Edita. In the insere rows it only fills the new record.
        j->edtDescricao->setText(QStringLiteral("Novo"));
        QCOMPARE(EstadoTexto(j->estado()), inicio);
    }
    // Queued before the action. The check right after the action requires every queued answer to
    // have been used, so a row that expects a question fails if none is asked.
    if (resposta) RoteiroDialogos::RespondeMensagem(resposta);

    // Names that start with btn are looked up as buttons by object name. The button must be
    // visible and on, so clicking cannot bypass the window's own rules.
    if (acao.startsWith(QLatin1String("btn"))) {
        BT_CONTROLE(b, QPushButton, j, acao);
        QVERIFY(b->isVisible() && b->isEnabled());
        b->click();
    } else {
        QTest::keySequence(j->edtDescricao, QKeySequence(acao));
    }

    QCOMPARE(RoteiroDialogos::RespostasPendentes(), 0);
    QCOMPARE(EstadoTexto(j->estado()), estado);
    QCOMPARE(j->registroAtual(), registro);
    QCOMPARE(j->totalRegistros(), total);
    QCOMPARE(j->edtDescricao->text(), mostrado);
    // The stored rows follow what the window shows.
    QCOMPARE(Conta(QStringLiteral("select count(*) from oracoes where usuario = 1")), total);
    // An edit that ends in browse state was either cancelled with yes, which keeps Dois, or saved,
    // which keeps Novo.
    if (inicio == QLatin1String("edita") && estado == QLatin1String("navega"))
        QCOMPARE(Descricao(2), resposta == mrSim ? QStringLiteral("Dois") : QStringLiteral("Novo"));
    // User 2's single row must survive every action.
    QCOMPARE(Conta(QStringLiteral("select count(*) from oracoes where usuario = 2")), 1);
}

void TestCadastro::insercaoCanceladaPerdeNumero()
{
    // A user without any counter: the first record is 1 and the counter then holds 1.
    Estado().UsuarioAtual = 2;
    JanelaTeste* j = abreJanela();
    QCOMPARE(j->totalRegistros(), 1);
    QVERIFY(j->Insere());
    // The code is taken when the insert starts, and the counter is written before anything is
    // saved.
    QCOMPARE(j->codigoAtual(), 1);
    QCOMPARE(Conta(QStringLiteral("select codigo from codigos where tabela = 'oracoes' and usuario = 2")), 1);
    RoteiroDialogos::RespondeMensagem(mrSim);
    QVERIFY(j->Cancela());
    QVERIFY(j->Insere());
    // The cancelled 1 is never given again, so the next insert gets 2.
    QCOMPARE(j->codigoAtual(), 2);
    j->edtDescricao->setText(QStringLiteral("Segundo"));
    QVERIFY(j->Salva());
    QCOMPARE(Descricao(2, 2), QStringLiteral("Segundo"));
    // The saved row belongs to the current user, which is 2.
    QCOMPARE(Conta(QStringLiteral("select usuario from oracoes where codigo = 2 and descricao = 'Segundo'")),
             2);
    QCOMPARE(Conta(QStringLiteral("select codigo from codigos where tabela = 'oracoes' and usuario = 2")), 2);
    // Deleted numbers are not given again.
    RoteiroDialogos::RespondeMensagem(mrSim);
    QVERIFY(j->Exclui());
    QVERIFY(j->Insere());
    // After code 2 is deleted, the counter still moves on to 3.
    QCOMPARE(j->codigoAtual(), 3);
}

void TestCadastro::eventosNaOrdem()
{
    JanelaTeste* j = abreJanela();
    QVERIFY(j->Insere());
    j->edtDescricao->setText(QStringLiteral("x"));
    QVERIFY(j->Salva());
    QCOMPARE(j->eventos, QStringList({"antesInserir", "novoRegistro", "depoisInserir", "antesSalvar",
                                      "salvaNaTransacao", "depoisSalvar"}));
    QCOMPARE(Conta(QStringLiteral("select codigoPai from oracoes where codigo = 4 and usuario = 1")), 0);
    j->eventos.clear();
    // Typing into the saved record starts an edit, which logs antesEditar and depoisEditar.
    j->edtDescricao->setText(QStringLiteral("y"));
    // Two yes answers are queued, one for the cancel question and one for the delete question, in
    // the order they will be asked.
    RoteiroDialogos::RespondeMensagem(mrSim);
    QVERIFY(j->Cancela());
    RoteiroDialogos::RespondeMensagem(mrSim);
    QVERIFY(j->Exclui());
    QCOMPARE(j->eventos, QStringList({"antesEditar", "depoisEditar", "antesCancelar", "depoisCancelar",
                                      "antesExcluir", "depoisExcluir"}));
    // Message 0 is the cancel question and message 1 is the delete question. The flags are
    // compared as raw numbers.
    QCOMPARE(RoteiroDialogos::Mensagens().at(1).texto,
             QStringLiteral("Deseja realmente <b>apagar</b> este registro ?"));
    QCOMPARE(RoteiroDialogos::Mensagens().at(1).flags, 292);
    QCOMPARE(RoteiroDialogos::Mensagens().at(0).flags, 36);
}

void TestCadastro::irPara_data()
{
    QTest::addColumn<QString>("inicio");
    QTest::addColumn<QString>("digitado"); // empty with "nenhum" start: the window is not asked
    QTest::addColumn<int>("registro");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("vazio vai ao primeiro") << "navega"
                                           << "" << 1 << "";
    QTest::newRow("zero vai ao primeiro") << "navega"
                                          << "0" << 1 << "";
    QTest::newRow("codigo existente") << "navega"
                                      << "3" << 3 << "";
    // No user 1 row has code 4, so the window stays at record 2 and reports that nothing was
    // found.
    QTest::newRow("codigo de outro usuario")
        << "navega"
        << "4" << 2 << "<b>Não foi encontrado</b> nenhum registro com esse código!";
    // While editing, the dialog is never shown. The queued script stays pending, and a message
    // asks the user to save or cancel first.
    QTest::newRow("em edicao")
        << "edita"
        << "" << 2 << "<b>Salve</b> ou <b>cancele</b> as alterações neste registro antes de navegar !!";
}

void TestCadastro::irPara()
{
    QFETCH(QString, inicio);
    QFETCH(QString, digitado);
    QFETCH(int, registro);
    QFETCH(QString, mensagem);
    JanelaTeste* j = abreJanela();
    QVERIFY(j->VaiPara(2));
    if (inicio == QLatin1String("edita")) QVERIFY(j->Edita());
    RoteiroJanelas::Enfileira([digitado](QDialog& d) {
        auto& ir = static_cast<TfrmIrPara&>(d);
        // The trailing x, minus sign and comma are typed after the digits. The expected records
        // show they do not change the code, so an empty entry still goes to the first record.
        QTest::keyClicks(ir.edtCodigo(), digitado + QStringLiteral("x-,"));
        ir.btnOK()->click();
        // The dialog's result becomes the value its modal run returns.
        return ir.result();
    });
    j->BuscaCodigo();
    QCOMPARE(RoteiroJanelas::Pendentes(), inicio == QLatin1String("edita") ? 1 : 0);
    QCOMPARE(j->registroAtual(), registro);
    if (mensagem.isEmpty()) {
        QVERIFY(RoteiroDialogos::Mensagens().isEmpty());
    } else {
        QCOMPARE(RoteiroDialogos::Mensagens().size(), 1);
        QCOMPARE(RoteiroDialogos::Mensagens().first().texto, mensagem);
    }
}

void TestCadastro::fechar_data()
{
    QTest::addColumn<int>("resposta");
    QTest::addColumn<bool>("fechou");
    QTest::addColumn<QString>("gravado");
    QTest::newRow("Salvar") << int(mrSim) << true << "Mudado";
    QTest::newRow("Não Salvar") << int(mrNao) << true << "Dois";
    QTest::newRow("Cancelar") << int(mrCancelar) << false << "Dois";
    // With no answer given, the window stays open and nothing is saved, the same as Cancelar.
    QTest::newRow("fechada pela barra") << int(mrNenhum) << false << "Dois";
}

void TestCadastro::fechar()
{
    QFETCH(int, resposta);
    QFETCH(bool, fechou);
    QFETCH(QString, gravado);
    JanelaTeste* j = abreJanela();
    QVERIFY(j->VaiPara(2));
    j->edtDescricao->setText(QStringLiteral("Mudado"));
    QCOMPARE(j->estado(), EstadoCadastro::Editando);
    RoteiroDialogos::RespondeMensagem(resposta);
    // close() returns whether the window actually closed.
    QCOMPARE(j->close(), fechou);
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 1);
    const MensagemMostrada m = RoteiroDialogos::Mensagens().first();
    QCOMPARE(m.texto,
             QStringLiteral("Existem alterações pendentes nesse registro !\r\nDeseja <b>salvar</b> estas "
                            "alterações  ?"));
    QCOMPARE(m.titulo, QStringLiteral("Atenção !"));
    QCOMPARE(m.flags, 35);
    QCOMPARE(Descricao(2), gravado);
    if (fechou) {
        // The window is freed after close returns, so the guarded pointer is polled until it turns
        // null.
        QTRY_VERIFY(m_janela.isNull()); // freed on close
    } else {
        QCOMPARE(j->estado(), EstadoCadastro::Editando);
        QCOMPARE(j->edtDescricao->text(), QStringLiteral("Mudado"));
        // The messages are cleared, so the count below covers only the cancel question. Closing in
        // browse state asks nothing.
        RoteiroDialogos::Limpa();
        RoteiroDialogos::RespondeMensagem(mrSim);
        QVERIFY(j->Cancela());
        QVERIFY(j->close()); // browse state: nothing asked
        QCOMPARE(RoteiroDialogos::Mensagens().size(), 1);
    }
}

void TestCadastro::botaoEditarLigado()
{
    Config().define(Configuracao::UsaBotaoEditar, true);
    JanelaTeste* j = abreJanela();
    QVERIFY(j->btnBaseEdita()->isVisible());
    // With the edit button on, typing outside edit state is refused with one message per key. The
    // box then goes back to the stored text.
    QTest::keyClicks(j->edtDescricao, QStringLiteral("ab"));
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 2);
    QCOMPARE(RoteiroDialogos::Mensagens().first().texto,
             QStringLiteral("O cadastro não está em modo de edição. Clique no botão <b>Editar</b> ou tecle "
                            "<b>Ctrl+D</b> para colocar o cadatro em estado de edição !!"));
    QCOMPARE(RoteiroDialogos::Mensagens().first().flags, 16);
    QTRY_COMPARE(j->edtDescricao->text(), QStringLiteral("Um"));
    QCOMPARE(j->estado(), EstadoCadastro::Navegando);
    QCOMPARE(Descricao(1), QStringLiteral("Um"));
    // defineCampo is also refused outside edit state, which adds the third message.
    QVERIFY(!j->defineCampo(QStringLiteral("descricao"), QStringLiteral("x")));

    // Ctrl+D enters edit state, and typing is then accepted with no new message.
    QTest::keySequence(j->edtDescricao, QKeySequence(QStringLiteral("Ctrl+D")));
    QCOMPARE(j->estado(), EstadoCadastro::Editando);
    QTest::keyClicks(j->edtDescricao, QStringLiteral("c"));
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 3); // two keys and defineCampo, nothing since
    QCOMPARE(j->edtDescricao->text(), QStringLiteral("Umc"));
}

void TestCadastro::edicaoAutomatica()
{
    JanelaTeste* j = abreJanela();
    // With the default configuration, the edit button is hidden and the first key typed starts the
    // edit by itself.
    QVERIFY(!j->btnBaseEdita()->isVisible());
    QVERIFY(j->btnBasePesquisa()->isVisible());
    QTest::keyClicks(j->edtDescricao, QStringLiteral("!"));
    QCOMPARE(j->estado(), EstadoCadastro::Editando);
    // While editing, the navigation buttons are hidden and save and cancel are shown.
    QVERIFY(!j->btnBasePrimeiro()->isVisible());
    QVERIFY(j->btnBaseSalva()->isVisible() && j->btnBaseCancela()->isVisible());
    QVERIFY(RoteiroDialogos::Mensagens().isEmpty());
}

void TestCadastro::falhaAoSalvar_data()
{
    QTest::addColumn<bool>("inserindo");
    QTest::addColumn<bool>("peloGatilho"); // the row's own statement fails; else the window's hook
    QTest::newRow("insert, linha recusada") << true << true;
    QTest::newRow("insert, filhos recusados") << true << false;
    QTest::newRow("edit, linha recusada") << false << true;
    QTest::newRow("edit, filhos recusados") << false << false;
}

void TestCadastro::falhaAoSalvar()
{
    QFETCH(bool, inserindo);
    QFETCH(bool, peloGatilho);
    JanelaTeste* j = abreJanela();
    if (peloGatilho) {
        // Triggers make the database abort any insert or update on oracoes, so the row's own
        // statement fails.
        for (const char* quando : {"insert", "update"})
            QVERIFY(ExecutaSQL(QStringLiteral("create trigger falha_%1 before %1 on oracoes begin "
                                              "select raise(abort, 'recusado pelo banco'); end")
                                   .arg(QLatin1String(quando))));
    } else {
        // The row's statement succeeds, but this step fails inside the same transaction.
        j->naTransacao = [](qint64) {
            const Resultado<> r = ExecutaSQL(QStringLiteral("insert into tabela_que_nao_existe values (1)"));
            return r;
        };
    }
    if (inserindo) QVERIFY(j->Insere());
    j->edtDescricao->setText(QStringLiteral("Digitado"));
    j->edtMotivos->setPlainText(QStringLiteral("Motivos digitados"));
    const EstadoCadastro antes = j->estado();

    QVERIFY(!j->Salva());
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 1);
    QCOMPARE(RoteiroDialogos::Mensagens().first().titulo, QStringLiteral("Erro"));
    QVERIFY2(
        RoteiroDialogos::Mensagens().first().texto.contains(
            peloGatilho ? QStringLiteral("recusado pelo banco") : QStringLiteral("tabela_que_nao_existe")),
        qPrintable(RoteiroDialogos::Mensagens().first().texto));
    // The failed save leaves the state, the typed line text and the rich text as they were, so the
    // user can retry.
    QCOMPARE(j->estado(), antes);
    QCOMPARE(j->edtDescricao->text(), QStringLiteral("Digitado"));
    QCOMPARE(j->edtMotivos->toPlainText(), QStringLiteral("Motivos digitados"));
    // Nothing of the save is stored.
    QCOMPARE(Conta(QStringLiteral("select count(*) from oracoes where usuario = 1")), 3);
    QCOMPARE(Descricao(1), QStringLiteral("Um"));
    QCOMPARE(Conta(QStringLiteral("select count(*) from oracoes where descricao = 'Digitado'")), 0);

    // Once the cause is gone the same record saves.
    QVERIFY(ExecutaSQL(QStringLiteral("drop trigger if exists falha_insert")));
    QVERIFY(ExecutaSQL(QStringLiteral("drop trigger if exists falha_update")));
    j->naTransacao = nullptr;
    QVERIFY(j->Salva());
    QCOMPARE(Conta(QStringLiteral("select count(*) from oracoes where descricao = 'Digitado'")), 1);
}

void TestCadastro::valoresEstranhos_data()
{
    QTest::addColumn<QString>("valor");
    QTest::newRow("aspas") << QStringLiteral("Ele disse \"sim\" e 'não'");
    QTest::newRow("curingas") << QStringLiteral("100% _certo_ [a-z]");
    QTest::newRow("sql") << QStringLiteral("x'); drop table oracoes; --");
    // 10000 copies of one non-ASCII character.
    QTest::newRow("10000 caracteres") << QString(10000, QChar(0x00E7));
}

void TestCadastro::valoresEstranhos()
{
    QFETCH(QString, valor);
    JanelaTeste* j = abreJanela();
    QVERIFY(j->Insere());
    j->edtDescricao->setMaxLength(20000);
    j->edtDescricao->setText(valor);
    QVERIFY(j->Salva());
    // The stored text must match exactly, including quotes, wildcards and SQL-like text.
    QCOMPARE(Descricao(4), valor);
    QCOMPARE(j->edtDescricao->text(), valor);
    // Five rows in all: the four from init plus the new one.
    QCOMPARE(Conta(QStringLiteral("select count(*) from oracoes")), 5);
}

void TestCadastro::editorRicoDesligaTeclas()
{
    JanelaTeste* j = abreJanela();
    QVERIFY(j->VaiPara(2));
    j->edtMotivos->setFocus();
    QTRY_VERIFY(j->edtMotivos->hasFocus());
    // With the focus in the rich editor, neither the first-record key nor the insert key reaches
    // the window.
    QTest::keySequence(j->edtMotivos, QKeySequence(QStringLiteral("Ctrl+Home")));
    QTest::keySequence(j->edtMotivos, QKeySequence(QStringLiteral("Ctrl+Insert")));
    QCOMPARE(j->registroAtual(), 2);
    QCOMPARE(j->estado(), EstadoCadastro::Navegando);
    j->edtDescricao->setFocus();
    QTRY_VERIFY(j->edtDescricao->hasFocus());
    // Back in the plain box, the same key works again.
    QTest::keySequence(j->edtDescricao, QKeySequence(QStringLiteral("Ctrl+Home")));
    QCOMPARE(j->registroAtual(), 1);
}

void TestCadastro::pesquisaLevaAoRegistro()
{
    // The search catalog must be filled before the search window can be used.
    QVERIFY(InsereCatalogoPesquisa());
    JanelaTeste* j = abreJanela();
    // Queues a script for the search window that types the value and runs the search. It then
    // selects the current result, or cancels when confirma is false.
    auto escolhe = [](const QString& valor, bool confirma) {
        RoteiroJanelas::Enfileira([valor, confirma](QDialog& d) {
            auto& p = static_cast<TfrmPesquisa&>(d);
            p.edtValor()->setCurrentText(valor);
            p.Localizar();
            if (!confirma) return int(QDialog::Rejected);
            p.btnSelecionar()->click();
            return p.result();
        });
    };
    escolhe(QStringLiteral("tre"), true);
    QTest::keySequence(j->edtDescricao, QKeySequence(QStringLiteral("Ctrl+F")));
    // Modal windows are logged by object name as they are shown.
    QCOMPARE(RoteiroJanelas::Mostradas(), QStringList{QStringLiteral("frmPesquisa")});
    QCOMPARE(j->codigoAtual(), 3);

    escolhe(QStringLiteral("um"), false);
    j->Pesquisa();
    // A cancelled search leaves the record unchanged.
    QCOMPARE(j->codigoAtual(), 3);

    // In edit state the choice does not move the window.
    j->edtDescricao->setText(QStringLiteral("mudado"));
    escolhe(QStringLiteral("um"), true);
    j->Pesquisa();
    QCOMPARE(j->codigoAtual(), 3);
    QCOMPARE(j->estado(), EstadoCadastro::Editando);
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 1);
    QCOMPARE(
        RoteiroDialogos::Mensagens().first().texto,
        QStringLiteral("<b>Salve</b> ou <b>cancele</b> as alterações neste registro antes de navegar !!"));
}

void TestCadastro::tabelaVazia()
{
    // All rows are removed, those of user 2 included.
    QVERIFY(ExecutaSQL(QStringLiteral("delete from oracoes")));
    JanelaTeste* j = abreJanela();
    QCOMPARE(j->totalRegistros(), 0);
    QVERIFY(!j->edtDescricao->isEnabled()); // nothing to change until "Incluir"
    QVERIFY(!j->btnBaseExclui()->isEnabled());
    QTest::keySequence(j->edtDescricao, QKeySequence(QStringLiteral("Ctrl+Del")));
    // Deleting with no record fails without asking anything, whether by key or by call.
    QVERIFY(!j->Exclui());
    QVERIFY(RoteiroDialogos::Mensagens().isEmpty());
    QVERIFY(j->Insere());
    QVERIFY(j->edtDescricao->isEnabled());
    j->edtDescricao->setText(QStringLiteral("Primeira"));
    QVERIFY(j->Salva());
    QCOMPARE(j->totalRegistros(), 1);
    // The counter still holds 3, so the first record after emptying the table gets code 4.
    QCOMPARE(j->codigoAtual(), 4);
}

// "Primeiro Anterior Proximo Ultimo" as on (1) or off (0), read from the real buttons.
QString Navegacao(const JanelaTeste* j)
{
    QString s;
    for (const QPushButton* b :
         {j->btnBasePrimeiro(), j->btnBaseAnterior(), j->btnBaseProximo(), j->btnBaseUltimo()})
        s += b->isVisible() && b->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

void TestCadastro::navegacaoSegueAPosicao()
{
    // One record: all four off on opening.
    QVERIFY(ExecutaSQL(QStringLiteral("delete from oracoes where usuario = 1 and codigo > 1")));
    JanelaTeste* j = abreJanela();
    QCOMPARE(j->totalRegistros(), 1);
    QCOMPARE(Navegacao(j), QStringLiteral("0000"));
    {
        // An off button must also look off.
        QPushButton* b = j->btnBasePrimeiro();
        // An off button must render differently from an on one.
        const QImage desligado = b->grab().toImage();
        b->setEnabled(true);
        const QImage ligado = b->grab().toImage();
        b->setEnabled(false);
        QVERIFY(desligado != ligado);
        // Its glyph is faint, not the style's nearly identical grey.
        const auto opacidade = [&](QIcon::Mode modo) {
            // Sums the alpha of every pixel of the 22 by 22 icon in each mode. The disabled glyph
            // must total less than half the normal one.
            const QImage img = b->icon().pixmap(QSize(22, 22), modo).toImage();
            qint64 soma = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    soma += qAlpha(img.pixel(x, y));
            return soma;
        };
        QVERIFY(opacidade(QIcon::Disabled) * 2 < opacidade(QIcon::Normal));
    }

    // Saving an edit of the only record changes nothing.
    j->edtDescricao->setText(QStringLiteral("mudado"));
    QCOMPARE(j->estado(), EstadoCadastro::Editando);
    QVERIFY(j->Salva());
    QCOMPARE(Navegacao(j), QStringLiteral("0000"));

    // A second record saved: it is the last one.
    QVERIFY(j->Insere());
    j->edtDescricao->setText(QStringLiteral("segundo"));
    QVERIFY(j->Salva());
    QCOMPARE(j->registroAtual(), 2);
    // At the last of two records, first and previous are on and next and last are off.
    QCOMPARE(Navegacao(j), QStringLiteral("1100"));
    QVERIFY(j->VaiPara(1));
    QCOMPARE(Navegacao(j), QStringLiteral("0011"));

    // Deleting back to one record turns them all off again.
    RoteiroDialogos::RespondeMensagem(mrSim);
    // Deleting record 1 of 2 leaves one record, so every button goes off.
    QVERIFY(j->Exclui());
    QCOMPARE(j->totalRegistros(), 1);
    QCOMPARE(Navegacao(j), QStringLiteral("0000"));

    // And down to none.
    RoteiroDialogos::RespondeMensagem(mrSim);
    QVERIFY(j->Exclui());
    QCOMPARE(j->totalRegistros(), 0);
    QCOMPARE(Navegacao(j), QStringLiteral("0000"));
}

void TestCadastro::duasJanelasCadaUmaComSuasTeclas()
{
    JanelaTeste* a = abreJanela();
    m_outra = new JanelaTeste;
    JanelaTeste* b = m_outra;
    b->show();
    QVERIFY(a->VaiPara(2));
    QVERIFY(b->VaiPara(2));
    // The filter lists open record windows in the order they were opened.
    QCOMPARE(TFiltroCadastros::Abertas(), (QList<TfrmBaseCadastro*>{a, b}));

    // Each widget belongs to its own window; a widget of neither, or no widget, to none.
    QLineEdit solta;
    // The rich editor's viewport maps to its window. The loose box and the window's own query
    // object map to no window.
    const QList<QPair<const QObject*, TfrmBaseCadastro*>> donos{
        {a, a},
        {a->edtDescricao, a},
        {a->edtMotivos->viewport(), a},
        {b->btnBaseSalva(), b},
        {b->edtMotivos, b},
        {&solta, nullptr},
        {b->quPrincipal(), nullptr},
    };
    for (const auto& [objeto, dono] : donos)
        QCOMPARE(TFiltroCadastros::JanelaDe(objeto), dono);

    // A key a text box claims: the window's own key wins in its plain box, not in its rich
    // editor, and nothing changes for a box of no record window.
    const QKeySequence anterior(QStringLiteral("Ctrl+Left"));
    const QList<QPair<QWidget*, bool>> quemFica{
        {a->edtDescricao, false}, {b->edtDescricao, false}, {a->edtMotivos, true},
        {b->edtMotivos, true},    {&solta, true},
    };
    for (const auto& [w, fica] : quemFica)
        QCOMPARE(FicaComATecla(w, anterior), fica);

    // The focus in B's rich editor turns B's keys off and leaves A's on.
    QVERIFY(Ativa(b, b->edtMotivos));
    QVERIFY(!TeclasLigadas(b));
    QVERIFY(TeclasLigadas(a));
    QTest::keySequence(b->edtMotivos, QKeySequence(QStringLiteral("Ctrl+Home")));
    QCOMPARE(b->registroAtual(), 2);
    QCOMPARE(a->registroAtual(), 2);

    // A's key moves A alone, and B's keys stay as B's focus left them.
    QVERIFY(Ativa(a, a->edtDescricao));
    QTest::keySequence(a->edtDescricao, QKeySequence(QStringLiteral("Ctrl+Home")));
    QCOMPARE(a->registroAtual(), 1);
    QCOMPARE(b->registroAtual(), 2);
    QVERIFY(TeclasLigadas(a));
    QVERIFY(!TeclasLigadas(b));
}

void TestCadastro::janelaDestruidaSaiDoFiltro()
{
    JanelaTeste* a = abreJanela();
    m_outra = new JanelaTeste;
    JanelaTeste* b = m_outra;
    b->show();
    QVERIFY(Ativa(a, a->edtDescricao));
    QCOMPARE(TFiltroCadastros::Abertas(), (QList<TfrmBaseCadastro*>{a, b}));

    // Destroyed with the focus inside it: the focus moves while the window is torn down.
    delete a;
    // Only a is gone from the list, so deleting a window removes just its own entry.
    QCOMPARE(TFiltroCadastros::Abertas(), QList<TfrmBaseCadastro*>{b});

    // The other window still gets its focus changes and its keys.
    QVERIFY(Ativa(b, b->edtMotivos));
    QVERIFY(!TeclasLigadas(b));
    b->edtDescricao->setFocus();
    QVERIFY(TeclasLigadas(b));
    QVERIFY(b->VaiPara(2));
    // After a is gone, b's plain box still leaves Ctrl+Right to the window's keys.
    QVERIFY(!FicaComATecla(b->edtDescricao, QKeySequence(QStringLiteral("Ctrl+Right"))));
    QTest::keySequence(b->edtDescricao, QKeySequence(QStringLiteral("Ctrl+End")));
    QCOMPARE(b->registroAtual(), 3);

    delete b;
    // Deleting the last window empties the list.
    QVERIFY(TFiltroCadastros::Abertas().isEmpty());
}

void TestCadastro::dataVazia_data()
{
    QTest::addColumn<QVariant>("guardado");
    QTest::addColumn<QDate>("mostrado"); // invalid: the box shows nothing
    QTest::addColumn<QString>("regravado");
    QTest::newRow("nula") << QVariant() << QDate() << "NULL";
    QTest::newRow("texto vazio") << QVariant(QString("")) << QDate() << "NULL";
    QTest::newRow("ilegível") << QVariant(QStringLiteral("amanhã")) << QDate() << "NULL";
    // A date the box cannot show is expected to read as empty and to be written back as NULL.
    QTest::newRow("antes de tudo") << QVariant(QStringLiteral("1500-01-01")) << QDate() << "NULL";
    QTest::newRow("data") << QVariant(QStringLiteral("2026-02-03")) << QDate(2026, 2, 3) << "2026-02-03";
}

void TestCadastro::dataVazia()
{
    QFETCH(QVariant, guardado);
    QFETCH(QDate, mostrado);
    QFETCH(QString, regravado);
    // Bound as a parameter, so the null, the empty string and the unreadable text reach the column
    // as given.
    QVERIFY(ExecutaSQL(QStringLiteral("update oracoes set data = ? where usuario = 1"), {guardado}));
    auto* j = new JanelaData;
    m_janela = j;
    // The window is opened without being shown.
    QVERIFY(j->Abre());
    QCOMPARE(DataDaCaixa(j->dtData), mostrado);
    QCOMPARE(DataVazia(j->dtData), !mostrado.isValid());
    if (!mostrado.isValid()) QCOMPARE(j->dtData->text().trimmed(), QString());
    // Saving another column writes the box as it shows: empty is NULL, never a made-up date.
    QVERIFY(j->Edita());
    j->edtDescricao->setText(QStringLiteral("Outra"));
    QVERIFY(j->Salva());
    // coalesce turns NULL into the text NULL, so a single string comparison covers both outcomes.
    QCOMPARE(
        PegaCampoSQL(QStringLiteral("select coalesce(data, 'NULL') as d from oracoes where codigo = 1 and "
                                    "usuario = 1"),
                     QStringLiteral("d"))
            .valorOu({}),
        regravado);

    // A date typed is stored as ISO text; Delete on the whole text empties the box again.
    QVERIFY(j->Edita());
    j->dtData->setDate(QDate(2027, 12, 31));
    QVERIFY(j->Salva());
    QCOMPARE(PegaCampoSQL(QStringLiteral("select data from oracoes where codigo = 1 and usuario = 1"),
                          QStringLiteral("data"))
                 .valorOu({}),
             QStringLiteral("2027-12-31"));
    QVERIFY(j->Edita());
    // The inner line edit's text is selected and then deleted, which empties the whole box.
    j->dtData->findChild<QLineEdit*>()->selectAll();
    QTest::keyClick(j->dtData, Qt::Key_Delete);
    QVERIFY(DataVazia(j->dtData));
    QVERIFY(j->Salva());
    QCOMPARE(Conta(QStringLiteral(
                 "select count(*) from oracoes where codigo = 1 and usuario = 1 and data is null")),
             1);
}

void TestCadastro::dataDigitada_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("guardada"); // empty: the save is refused
    QTest::newRow("com barras") << "14/12/2025"
                                << "2025-12-14";
    // Eight digits without slashes are accepted as a day, month and year.
    QTest::newRow("sem barras") << "14122025"
                                << "2025-12-14";
    // An impossible day and a partial entry both make the save fail.
    QTest::newRow("não é data") << "31/02/2026"
                                << "";
    QTest::newRow("incompleta") << "1412"
                                << "";
}

// A date typed into the empty box of a new record is saved with it; a text that is not a date
// stops the save with a message, and nothing is stored without the date.
void TestCadastro::dataDigitada()
{
    QFETCH(QString, digitado);
    QFETCH(QString, guardada);
    auto* j = new JanelaData;
    m_janela = j;
    j->show();
    QApplication::setActiveWindow(j);
    QVERIFY(QTest::qWaitForWindowActive(j));
    QVERIFY(j->Abre());
    QVERIFY(j->Insere());
    j->edtDescricao->setText(QStringLiteral("Nova"));
    j->dtData->setFocus();
    QTest::keyClicks(j->dtData, digitado);
    // The focus leaves the date box before the save, as it does when the user moves on.
    j->edtDescricao->setFocus();
    // The row count before the save, so a refused save can be shown to have stored nothing.
    const qint64 antes = Conta(QStringLiteral("select count(*) from oracoes"));
    QCOMPARE(j->Salva(), !guardada.isEmpty());
    if (!guardada.isEmpty()) {
        QVERIFY(RoteiroDialogos::Mensagens().isEmpty());
        QCOMPARE(PegaCampoSQL(QStringLiteral("select data from oracoes where descricao = 'Nova'"),
                              QStringLiteral("data"))
                     .valorOu({}),
                 guardada);
        return;
    }
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 1);
    QVERIFY2(RoteiroDialogos::Mensagens().first().texto.contains(j->dtData->textoInvalido()),
             qPrintable(RoteiroDialogos::Mensagens().first().texto));
    // After a refusal the record stays in edit state, the focus goes back to the date box, and the
    // bad text is kept.
    QVERIFY(j->emEdicao());
    QVERIFY(j->dtData->hasFocus());
    QVERIFY(!j->dtData->textoInvalido().isEmpty());
    QCOMPARE(Conta(QStringLiteral("select count(*) from oracoes")), antes);
}

void TestCadastro::colunasSobDemanda()
{
    // A large column read per shown row: each record shows its own text, an edit of another
    // field keeps it, and an edit of the text itself is saved.
    QVERIFY(
        ExecutaSQL(QStringLiteral("update oracoes set motivos = 'motivo ' || descricao where usuario = 1")));
    m_janela = new JanelaTeste;
    m_janela->defineColunasSobDemanda({QStringLiteral("Motivos")});
    m_janela->show();
    JanelaTeste* j = m_janela;
    QCOMPARE(j->totalRegistros(), 3);
    const QStringList esperado{QStringLiteral("motivo Um"), QStringLiteral("motivo Dois"),
                               QStringLiteral("motivo Tres")};
    for (int i = 1; i <= 3; ++i) {
        QVERIFY(j->VaiPara(i));
        QCOMPARE(j->edtMotivos->toPlainText(), esperado[i - 1]);
    }
    QVERIFY(j->VaiPara(2));
    j->edtDescricao->setText(QStringLiteral("Dois mudado"));
    QVERIFY(j->Salva());
    // Saving a change to another field must leave the on-demand column as stored.
    QCOMPARE(PegaCampoSQL(QStringLiteral("select motivos from oracoes where usuario = 1 and codigo = 2"),
                          QStringLiteral("motivos"))
                 .valorOu(QString()),
             QStringLiteral("motivo Dois"));
    QCOMPARE(j->edtMotivos->toPlainText(), QStringLiteral("motivo Dois"));
    QVERIFY(j->Edita());
    j->edtMotivos->setPlainText(QStringLiteral("novo motivo"));
    QVERIFY(j->Salva());
    // Editing the on-demand box itself does save it.
    QCOMPARE(PegaCampoSQL(QStringLiteral("select motivos from oracoes where usuario = 1 and codigo = 2"),
                          QStringLiteral("motivos"))
                 .valorOu(QString()),
             QStringLiteral("novo motivo"));
    // Moving to another record shows that record's own text, not the one just saved.
    QVERIFY(j->VaiPara(3));
    QCOMPARE(j->edtMotivos->toPlainText(), QStringLiteral("motivo Tres"));
}

void TestCadastro::paginas_data()
{
    // 250 prayers, codes 1 to 250, read 100 at a time. Steps: primeiro, ultimo, anterior,
    // proximo, registro:N, codigo:N, irPara:N ("Ir Para"), pesquisa:TEXT (advanced search,
    // "Assunto contém"), insere (a new prayer saved), excluiFilhos:A-B (the current prayer
    // deleted with the rows A to B in the same transaction), apagaFora:A-B (rows A to B deleted
    // behind the window).
    QTest::addColumn<QString>("passos");
    QTest::addColumn<int>("registro");
    QTest::addColumn<int>("codigo");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("paginas"); // pages read, -1: not checked

    // Codes 1 to 250 read 100 at a time make three pages: 1–100, 101–200 and 201–250. Opening
    // reads only the first.
    QTest::newRow("abre: uma página") << "" << 1 << 1 << 250 << 1;
    // Going to the last record reads only the end page, so two pages are read, not three.
    QTest::newRow("último: a página do fim") << "ultimo" << 250 << 250 << 250 << 2;
    QTest::newRow("anterior do último") << "ultimo anterior" << 249 << 249 << 250 << 2;
    // Record 101 is the first row of the second page.
    QTest::newRow("próximo na divisa") << "registro:100 proximo" << 101 << 101 << 250 << 2;
    QTest::newRow("volta ao primeiro") << "ultimo primeiro" << 1 << 1 << 250 << 2;
    QTest::newRow("código numa página não lida") << "codigo:170" << 170 << 170 << 250 << 2;
    QTest::newRow("Ir Para numa página não lida") << "irPara:199" << 199 << 199 << 250 << -1;
    QTest::newRow("pesquisa numa página não lida") << "pesquisa:especial" << 237 << 237 << 250 << -1;
    QTest::newRow("insere no fim") << "insere" << 251 << 251 << 251 << -1;
    QTest::newRow("insere e volta ao último") << "insere primeiro ultimo" << 251 << 251 << 251 << -1;
    // Deleting code 5 together with codes 150 to 160 removes 12 rows, leaving 238. Position 5 then
    // holds code 6.
    QTest::newRow("exclui com filhos em páginas não lidas")
        << "registro:5 excluiFilhos:150-160" << 5 << 6 << 238 << -1;
    QTest::newRow("exclui com filhos, depois o último")
        << "registro:5 excluiFilhos:150-160 ultimo" << 238 << 250 << 238 << -1;
    // After codes 1–4, 6–149 and 161 take positions 1 to 149, position 150 holds code 162.
    QTest::newRow("exclui com filhos, depois o meio")
        << "registro:5 excluiFilhos:150-160 registro:150" << 150 << 162 << 238 << -1;
    // 60 rows are deleted behind the window, leaving 190. Asking for record 195 ends at the last
    // real row, which is record 190 with code 250.
    QTest::newRow("apagados fora, página lida depois fica curta")
        << "apagaFora:1-60 registro:195" << 190 << 250 << 190 << -1;
    // Deleting codes 240 to 250 leaves 239 rows, so the last record is code 239.
    QTest::newRow("apagados fora, último") << "apagaFora:240-250 ultimo" << 239 << 239 << 239 << -1;
}

void TestCadastro::paginas()
{
    QFETCH(QString, passos);
    QFETCH(int, registro);
    QFETCH(int, codigo);
    QFETCH(int, total);
    QFETCH(int, paginas);
    QVERIFY(InsereCatalogoPesquisa());
    {
        // The bulk fill runs in one transaction that must be confirmed.
        Transacao t;
        QVERIFY(ExecutaSQL(QStringLiteral("delete from oracoes where usuario = 1")));
        // The recursive query makes codes 1 to 250. Only 237 gets the word the search row looks
        // for.
        QVERIFY(ExecutaSQL(
            QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 250) "
                           "insert into oracoes (codigo, codigoPai, usuario, descricao) select i, 0, 1, "
                           "case when i = 237 then 'Pedido especial ' || i else 'Pedido ' || i end from n")));
        // The counter moves to 250, so an insert gets code 251.
        QVERIFY(ExecutaSQL(QStringLiteral("update codigos set codigo = 250 where tabela = 'oracoes'")));
        QVERIFY(t.confirma());
    }
    JanelaTeste* j = abreJanela();
    for (const QString& passo : passos.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString nome = passo.section(QLatin1Char(':'), 0, 0);
        const QString arg = passo.section(QLatin1Char(':'), 1);
        // From an argument A-B, de is A and ate is B. Missing parts become 0.
        const int de = arg.section(QLatin1Char('-'), 0, 0).toInt(),
                  ate = arg.section(QLatin1Char('-'), 1).toInt();
        if (nome == QLatin1String("primeiro")) {
            j->Primeiro();
        } else if (nome == QLatin1String("ultimo")) {
            j->Ultimo();
        } else if (nome == QLatin1String("anterior")) {
            j->Anterior();
        } else if (nome == QLatin1String("proximo")) {
            j->Proximo();
        } else if (nome == QLatin1String("registro")) {
            QVERIFY(j->VaiPara(arg.toInt()));
        } else if (nome == QLatin1String("codigo")) {
            QVERIFY(j->VaiParaCodigo(arg.toInt()));
        } else if (nome == QLatin1String("irPara")) {
            RoteiroJanelas::Enfileira([arg](QDialog& d) {
                auto& ir = static_cast<TfrmIrPara&>(d);
                QTest::keyClicks(ir.edtCodigo(), arg);
                ir.btnOK()->click();
                return ir.result();
            });
            j->BuscaCodigo();
        } else if (nome == QLatin1String("pesquisa")) {
            RoteiroJanelas::Enfileira([arg](QDialog& d) {
                auto& p = static_cast<TfrmPesquisa&>(d);
                p.edtValor()->setCurrentText(arg);
                p.Localizar();
                p.btnSelecionar()->click();
                return p.result();
            });
            j->Pesquisa();
        } else if (nome == QLatin1String("insere")) {
            QVERIFY(j->Insere());
            j->edtDescricao->setText(QStringLiteral("Novo pedido"));
            QVERIFY(j->Salva());
        } else if (nome == QLatin1String("excluiFilhos")) {
            // Deletes the range inside the delete transaction, and a failing statement fails the
            // whole delete.
            j->naExclusao = [de, ate](qint64) -> Resultado<> {
                const Resultado<ExecucaoSQL> r = ExecutaSQL(
                    QStringLiteral("delete from oracoes where usuario = 1 and codigo between ? and ?"),
                    {de, ate});
                if (!r) return r.falha();
                return {};
            };
            RoteiroDialogos::RespondeMensagem(mrSim);
            QVERIFY(j->Exclui());
        } else if (nome == QLatin1String("apagaFora")) {
            // Rows deleted straight in the table, without the window being told.
            QVERIFY(
                ExecutaSQL(QStringLiteral("delete from oracoes where usuario = 1 and codigo between ? and ?"),
                           {de, ate}));
        } else {
            QFAIL(qPrintable(QStringLiteral("passo desconhecido: ") + passo));
        }
    }
    // Every queued dialog script must have been used.
    QCOMPARE(RoteiroJanelas::Pendentes(), 0);
    QCOMPARE(j->registroAtual(), registro);
    QCOMPARE(j->codigoAtual(), codigo);
    QCOMPARE(j->totalRegistros(), total);
    // The controls show that very row, and the buttons know where it stands.
    QCOMPARE(j->edtDescricao->text(), Descricao(codigo));
    // The last button is on only before the end, and the first button only after the start.
    QCOMPARE(j->btnBaseUltimo()->isEnabled(), registro < total);
    QCOMPARE(j->btnBasePrimeiro()->isEnabled(), registro > 1);
    // The number of pages read is checked only where the row gives one.
    if (paginas >= 0) QCOMPARE(j->quPrincipal()->paginasLidas(), paginas);
    // The whole list in order, page after page, is what the table holds.
    QSqlQuery q = CriaQuery(QStringLiteral("select codigo from oracoes where usuario = 1 order by codigo"));
    QVERIFY(q.exec());
    int linha = 0;
    // Every row index up to the total is read through the model, including rows on pages no step
    // had read, and each must match the table's order.
    while (q.next())
        QCOMPARE(j->quPrincipal()->valor(linha++, QStringLiteral("codigo")).toInt(), q.value(0).toInt());
    QCOMPARE(linha, total);
}

QTEST_MAIN(TestCadastro)
#include "tst_cadastro.moc"
