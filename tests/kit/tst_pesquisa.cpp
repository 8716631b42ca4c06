/*
 * Drives the advanced search window against a fresh test database. Before each test, init builds
 * the database in the PastaDadosTeste folder, loads the search catalogue, resets program state and
 * configuration, and inserts rows into devocionais, Biblioteca and imagens; cleanup destroys the
 * window before the folder. Tests open a TfrmPesquisa for a table through janela and set field,
 * comparison and value through its accessors. They then call Adicionar, Remover, Localizar or
 * Limpar and check the criteria panels, the result grid, the last query and the messages recorded
 * by RoteiroDialogos. Saved searches are checked across consecutive windows of one table.
 */
#include "banco/catalogopesquisa.h"
#include "base/estado.h"
#include "cadastro/pesquisaavancada.h"
#include "kit/dialogos.h"
#include "kit/frmpesquisa.h"
#include "support/ambiente.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <memory>
#include <optional>

namespace {

// Checks exactly the items whose caption is in captions and unchecks all others, so an empty list
// unchecks every item.
void MarcaSo(QListWidget* lista, const QStringList& captions)
{
    for (int i = 0; i < lista->count(); ++i)
        lista->item(i)->setCheckState(captions.contains(lista->item(i)->text()) ? Qt::Checked
                                                                                : Qt::Unchecked);
}

// Captions of the checked items, in list order.
QStringList Marcados(QListWidget* lista)
{
    QStringList r;
    for (int i = 0; i < lista->count(); ++i)
        if (lista->item(i)->checkState() == Qt::Checked) r << lista->item(i)->text();
    return r;
}

} // namespace

class TestPesquisa : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void soDoUsuario_data();
    void soDoUsuario();

    void janelaAbre();
    void janelaTipoTrocaCriterio();
    void janelaOpcaoComCodigo();
    void janelaRemovePrimeiraFaixa();
    void janelaSemCriterio();
    void janelaSemCampoMarcado();
    void janelaValorInvalido_data();
    void janelaValorInvalido();
    void janelaTeclas();
    void janelaBuscaSalva();

private:
    TfrmPesquisa* janela(const QString& tabela = QStringLiteral("devocionais"));
    // Kept in an optional so init can rebuild the folder for each test and cleanup can drop it
    // explicitly.
    std::optional<PastaDadosTeste> m_pasta;
    // Owns the one window under test. Assigning a new window in janela destroys the previous one.
    std::unique_ptr<TfrmPesquisa> m_janela;
};

// Runs before every test, so each test starts with the same rows, a cleared configuration and no
// recorded messages.
void TestPesquisa::init()
{
    RoteiroDialogos::Ativa();
    RoteiroDialogos::Limpa();
    m_pasta.emplace();
    // CriaBancoTeste returns an empty string on success, so any other result is the error that
    // QCOMPARE shows.
    QCOMPARE(CriaBancoTeste(m_pasta->caminho() + QStringLiteral("b.db")), QString());
    QVERIFY(InsereCatalogoPesquisa());
    // State is reset first and then given user 1, the owner of every row below except the last.
    Estado() = EstadoPrograma();
    Config().limpa();
    Estado().UsuarioAtual = 1;
    // Subjects include quote, percent, underscore, apostrophe and bracket characters. Code 1
    // exists for both users, so searches can be told apart by user. Rows 5 to 9 have no date.
    const QList<std::tuple<int, int, QString, QString>> devocionais = {
        {1, 1, QStringLiteral("Fé e obras"), QStringLiteral("2026-01-05")},
        {2, 1, QStringLiteral("Ele disse \"sim\""), QStringLiteral("2026-02-10")},
        {3, 1, QStringLiteral("100% certo"), QStringLiteral("2025-12-31")},
        {4, 1, QStringLiteral("a_b"), QStringLiteral("2026-01-05 10:30:00")},
        {5, 1, QStringLiteral("d'água"), QString()},
        {6, 1, QStringLiteral("[x] marcado"), QString()},
        {7, 1, QStringLiteral("fé viva"), QString()},
        {8, 1, QStringLiteral("axb"), QString()},
        {9, 1, QStringLiteral("100 certo"), QString()},
        {1, 2, QStringLiteral("Fé de outro"), QStringLiteral("2026-01-05")},
    };
    for (const auto& [codigo, usuario, assunto, data] : devocionais)
        QVERIFY(ExecutaSQL(
            QStringLiteral(
                "insert into devocionais (codigo, usuario, assunto, data, tipo) values (?, ?, ?, ?, ?)"),
            {codigo, usuario, assunto, data.isEmpty() ? QVariant() : QVariant(data),
             QStringLiteral("Estudo")}));
    QVERIFY(ExecutaSQL(QStringLiteral(
        "insert into Biblioteca (Codigo, Usuario, Titulo, Classificacao, Paginas, Ano) values "
        "(1, 1, 'Um', 3, 120, 1999), (2, 1, 'Dois', 5, 80, 2005), (3, 1, 'Tres', 3, 300, 2020)")));
    QVERIFY(
        ExecutaSQL(QStringLiteral("insert into imagens (codigo, titulo) values (1, 'Mapa'), (2, 'Monte')")));
}

void TestPesquisa::cleanup()
{
    // The window is destroyed before the folder that holds its database.
    m_janela.reset();
    m_pasta.reset();
}

TfrmPesquisa* TestPesquisa::janela(const QString& tabela)
{
    m_janela = std::make_unique<TfrmPesquisa>(tabela);
    return m_janela.get();
}

// Each row gives a table, a field label, a contém value, the current user and the sorted codes
// expected. "fé" finds codes 1 and 7 for user 1 and only code 1 for user 2, so case is ignored and
// devocionais is filtered by user. imagens rows have no user, yet user 2 still finds both titles
// containing "m".
void TestPesquisa::soDoUsuario_data()
{
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<int>("usuario");
    QTest::addColumn<QString>("codigos");
    QTest::newRow("usuario 1") << "devocionais"
                               << "Assunto"
                               << "fé" << 1 << "1,7";
    QTest::newRow("usuario 2") << "devocionais"
                               << "Assunto"
                               << "fé" << 2 << "1";
    QTest::newRow("tabela compartilhada") << "imagens"
                                          << "Título"
                                          << "m" << 2 << "1,2";
}

void TestPesquisa::soDoUsuario()
{
    QFETCH(QString, tabela);
    QFETCH(QString, label);
    QFETCH(QString, valor);
    QFETCH(int, usuario);
    QFETCH(QString, codigos);
    Estado().UsuarioAtual = usuario;
    TfrmPesquisa* p = janela(tabela);
    p->cboxCampo()->setCurrentIndex(p->cboxCampo()->findText(label));
    p->cboxTipo()->setCurrentIndex(cbContem);
    p->edtValor()->setCurrentText(valor);
    p->Localizar();
    QStringList achados;
    // Column 0 holds the code. Sorting makes the comparison ignore result order.
    for (int i = 0; i < p->grid()->model()->rowCount(); ++i)
        achados << p->grid()->model()->index(i, 0).data().toString();
    achados.sort();
    QCOMPARE(achados.join(QLatin1Char(',')), codigos);
}

// A new devocionais window starts on Data, with 9 fields both in the field combo and in the list
// of result columns. The connector, the action buttons and saved-search deletion start disabled,
// and the value box is right-aligned for Data.
void TestPesquisa::janelaAbre()
{
    TfrmPesquisa* p = janela();
    QCOMPARE(p->windowTitle(), QStringLiteral("Busca Avançada"));
    QCOMPARE(p->cboxCampo()->currentText(), QStringLiteral("Data"));
    QCOMPARE(p->cboxCampo()->count(), 9);
    QCOMPARE(p->cblCampos()->count(), 9);
    QCOMPARE(p->cboxTipo()->currentText(), QStringLiteral("é igual a")); // Data takes no "contém"
    QVERIFY(!p->cboxEOU()->isEnabled());
    QCOMPARE(p->cboxEOU()->currentText(), QString());
    QVERIFY(!p->btnAdicionar()->isEnabled());
    QVERIFY(!p->btnRemover()->isEnabled());
    QVERIFY(!p->btnSelecionar()->isEnabled());
    QVERIFY(!p->btnApagarBusca()->isEnabled());
    QCOMPARE(p->edtValor()->lineEdit()->alignment() & Qt::AlignRight, Qt::AlignRight);
}

// Choosing Assunto allows contém and aligns the value left. Switching to Data falls back to é
// igual a, and choosing começa com while on Data keeps é igual a, whereas é maior que is accepted.
void TestPesquisa::janelaTipoTrocaCriterio()
{
    TfrmPesquisa* p = janela();
    p->cboxCampo()->setCurrentIndex(p->cboxCampo()->findText(QStringLiteral("Assunto")));
    p->cboxTipo()->setCurrentIndex(cbContem);
    QCOMPARE(p->cboxTipo()->currentText(), QStringLiteral("contém"));
    QCOMPARE(p->edtValor()->lineEdit()->alignment() & Qt::AlignLeft, Qt::AlignLeft);
    p->cboxCampo()->setCurrentIndex(p->cboxCampo()->findText(QStringLiteral("Data")));
    QCOMPARE(p->cboxTipo()->currentText(), QStringLiteral("é igual a"));
    p->cboxTipo()->setCurrentIndex(cbComecaCom);
    QCOMPARE(p->cboxTipo()->currentText(), QStringLiteral("é igual a"));
    p->cboxTipo()->setCurrentIndex(cbMaiorQue);
    QCOMPARE(p->cboxTipo()->currentText(), QStringLiteral("é maior que"));
}

// Classificação offers a fixed, non-editable list of coded values; index 3 shows as "3 - 3
// estrelas". Adding it marks that field as a result column and enables the connector with E. The
// search finds the two Biblioteca rows with Classificacao 3 and binds the values 1 and 3. It
// selects the first row, whose code is 1.
void TestPesquisa::janelaOpcaoComCodigo()
{
    TfrmPesquisa* p = janela(QStringLiteral("biblioteca"));
    p->cboxCampo()->setCurrentIndex(p->cboxCampo()->findText(QStringLiteral("Classificação")));
    QVERIFY(!p->edtValor()->isEditable());
    QCOMPARE(p->edtValor()->currentText(), QStringLiteral("0 - Sem estrelas"));
    QVERIFY(p->btnAdicionar()->isEnabled());
    p->edtValor()->setCurrentIndex(3);
    p->cboxTipo()->setCurrentIndex(cbIgualA);
    p->Adicionar();
    QCOMPARE(p->paineis().size(), 1);
    QCOMPARE(p->paineis().first()->textoMostrado(),
             QStringLiteral("Classificação é igual a \"3 - 3 estrelas\""));
    QCOMPARE(Marcados(p->cblCampos()), QStringList{QStringLiteral("Classificação")});
    QCOMPARE(p->cboxEOU()->currentText(), QStringLiteral("E"));
    QVERIFY(p->cboxEOU()->isEnabled());
    p->Localizar();
    QCOMPARE(p->ultimaConsulta().valores, QVariantList({1, 3}));
    QCOMPARE(p->lbResultado()->text(), QStringLiteral("Resultado.: 2 Registros encontrado(s)"));
    QCOMPARE(p->grid()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Código"));
    QCOMPARE(p->grid()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Classificação"));
    QCOMPARE(p->grid()->currentIndex().row(), 0);
    QVERIFY(p->btnSelecionar()->isEnabled());
    QCOMPARE(p->codigoEscolhido(), 1);
}

// Two Assunto criteria are joined by OU, and the second panel shows the connector "ou ". Removing
// the first panel clears the connector of the panel that becomes first, so the SQL goes straight
// from "1 = 1 and" into the remaining condition and finds only "fé viva".
void TestPesquisa::janelaRemovePrimeiraFaixa()
{
    TfrmPesquisa* p = janela();
    p->cboxCampo()->setCurrentIndex(p->cboxCampo()->findText(QStringLiteral("Assunto")));
    p->cboxTipo()->setCurrentIndex(cbContem);
    p->edtValor()->setCurrentText(QStringLiteral("obras"));
    p->Adicionar();
    p->cboxEOU()->setCurrentText(QStringLiteral("OU"));
    p->edtValor()->setCurrentText(QStringLiteral("viva"));
    p->Adicionar();
    QCOMPARE(p->paineis().at(1)->lbConector()->text(), QStringLiteral("ou "));
    QVERIFY(!p->btnRemover()->isEnabled());
    // Remover is enabled only after a panel has been selected by a click.
    QTest::mouseClick(p->paineis().first(), Qt::LeftButton);
    QVERIFY(p->paineis().first()->selecionado());
    QVERIFY(p->btnRemover()->isEnabled());
    p->Remover();
    QCOMPARE(p->paineis().size(), 1);
    QCOMPARE(p->paineis().first()->lbConector()->text(), QString());
    QVERIFY(!p->btnRemover()->isEnabled());
    p->Localizar();
    QVERIFY2(p->ultimaConsulta().sql.contains(QStringLiteral("(1 = 1 and (ucase(devocionais.assunto) like")),
             qPrintable(p->ultimaConsulta().sql));
    QCOMPARE(p->grid()->model()->rowCount(), 1);
    QTest::mouseClick(p->paineis().first(), Qt::LeftButton);
    p->Remover();
    // Removing the last panel disables the connector combo and empties it.
    QVERIFY(!p->cboxEOU()->isEnabled());
    QCOMPARE(p->cboxEOU()->count(), 0);
}

// Searching with no criteria records one error message with flags 16, the same flags as the "16
// erro" row in the message box tests. The grid is left without columns.
void TestPesquisa::janelaSemCriterio()
{
    TfrmPesquisa* p = janela();
    p->Localizar();
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 1);
    QCOMPARE(RoteiroDialogos::Mensagens().first().texto,
             QStringLiteral("Não foi selecionado nenhum critério de busca !!"));
    QCOMPARE(RoteiroDialogos::Mensagens().first().titulo, QStringLiteral("Erro"));
    QCOMPARE(RoteiroDialogos::Mensagens().first().flags, 16);
    QCOMPARE(p->grid()->model()->columnCount(), 0);
}

// With every result column unchecked, Localizar checks Data alone again; the grid then has two
// columns and the two matches of "fé" for user 1.
void TestPesquisa::janelaSemCampoMarcado()
{
    TfrmPesquisa* p = janela();
    p->cboxCampo()->setCurrentIndex(p->cboxCampo()->findText(QStringLiteral("Assunto")));
    p->cboxTipo()->setCurrentIndex(cbContem);
    p->edtValor()->setCurrentText(QStringLiteral("fé"));
    p->Adicionar();
    MarcaSo(p->cblCampos(), {});
    p->Localizar();
    QCOMPARE(Marcados(p->cblCampos()), QStringList{QStringLiteral("Data")});
    QCOMPARE(p->grid()->model()->columnCount(), 2);
    QCOMPARE(p->grid()->model()->rowCount(), 2);
    // Clearing leaves nothing behind.
    p->Limpar();
    QCOMPARE(p->paineis().size(), 0);
    QCOMPARE(p->grid()->model()->columnCount(), 0);
    QCOMPARE(p->lbResultado()->text(), QString());
    QVERIFY(!p->btnSelecionar()->isEnabled() && !p->btnLimpar()->isEnabled() &&
            !p->btnAdicionar()->isEnabled());
}

// tipo, when given, overwrites the catalogue DataType of that field before the window opens. An
// empty fica means the value must be rejected. Otherwise fica is how the accepted value is shown:
// "12.5" becomes "12,5" and "12" becomes "12,00".
void TestPesquisa::janelaValorInvalido_data()
{
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("fica");
    QTest::newRow("data inexistente") << "devocionais"
                                      << "Data"
                                      << ""
                                      << "31/02/2026"
                                      << "";
    QTest::newRow("inteiro com letras") << "biblioteca"
                                        << "Páginas"
                                        << ""
                                        << "12a"
                                        << "";
    QTest::newRow("decimal com ponto") << "biblioteca"
                                       << "Ano"
                                       << "Float"
                                       << "12.5"
                                       << "12,5";
    QTest::newRow("decimal completado") << "biblioteca"
                                        << "Ano"
                                        << "Float"
                                        << "12"
                                        << "12,00";
}

void TestPesquisa::janelaValorInvalido()
{
    QFETCH(QString, tabela);
    QFETCH(QString, label);
    QFETCH(QString, tipo);
    QFETCH(QString, digitado);
    QFETCH(QString, fica);
    if (!tipo.isEmpty())
        QVERIFY(
            ExecutaSQL(QStringLiteral("update pesquisa set DataType = ? where Tabela = ? and LabelCampo = ?"),
                       {tipo, tabela, label}));
    TfrmPesquisa* p = janela(tabela);
    p->cboxCampo()->setCurrentIndex(p->cboxCampo()->findText(label));
    QTest::keyClicks(p->edtValor()->lineEdit(), digitado);
    // The message box takes the focus from the value box, as on screen.
    RoteiroDialogos::AoMostrarMensagem([p, vez = 0]() mutable {
        if (vez++ > 0) return;
        QFocusEvent saida(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(p->edtValor()->lineEdit(), &saida);
    });
    p->Adicionar();
    // The hook is removed before the checks so that later messages do not trigger it.
    RoteiroDialogos::AoMostrarMensagem({});
    // On rejection there is exactly one message, no panel is added and the value box is emptied.
    if (fica.isEmpty()) {
        QCOMPARE(RoteiroDialogos::Mensagens().size(), 1);
        QCOMPARE(RoteiroDialogos::Mensagens().first().texto,
                 QStringLiteral("O valor digitado não é válido !!"));
        QCOMPARE(p->paineis().size(), 0);
        QCOMPARE(p->edtValor()->currentText(), QString());
    } else {
        QVERIFY(RoteiroDialogos::Mensagens().isEmpty());
        QCOMPARE(p->paineis().size(), 1);
        QCOMPARE(p->paineis().first()->textoMostrado(),
                 label + QStringLiteral(" é igual a \"") + fica + QLatin1Char('"'));
    }
}

// Key handling in the value box. Return adds a criterion and leaves the grid empty. Shift+Return
// adds a second criterion and lists all 9 user-1 devocionais. Down, End and Home move the grid's
// current row, Ctrl+Return accepts with that row's code, and Ctrl+Delete clears criteria and
// results.
void TestPesquisa::janelaTeclas()
{
    TfrmPesquisa* p = janela();
    p->show();
    QVERIFY(QTest::qWaitForWindowExposed(p));
    p->cboxCampo()->setCurrentIndex(p->cboxCampo()->findText(QStringLiteral("Tipo")));
    p->cboxTipo()->setCurrentIndex(cbContem);
    QLineEdit* valor = p->edtValor()->lineEdit();
    QTest::keyClicks(valor, QStringLiteral("estudo"));
    QTest::keyClick(valor, Qt::Key_Return);
    QCOMPARE(p->paineis().size(), 1);
    QCOMPARE(p->grid()->model()->rowCount(), 0);
    QTest::keyClicks(valor, QStringLiteral("e"));
    QTest::keyClick(valor, Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(p->paineis().size(), 2);
    QCOMPARE(p->grid()->model()->rowCount(), 9);
    QCOMPARE(p->grid()->currentIndex().row(), 0);
    QTest::keyClick(valor, Qt::Key_Down);
    QTest::keyClick(valor, Qt::Key_Down);
    QCOMPARE(p->grid()->currentIndex().row(), 2);
    QTest::keyClick(valor, Qt::Key_End);
    QCOMPARE(p->grid()->currentIndex().row(), 8);
    QTest::keyClick(valor, Qt::Key_Home);
    QCOMPARE(p->grid()->currentIndex().row(), 0);
    QTest::keyClick(valor, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(p->result(), int(QDialog::Accepted));
    QCOMPARE(p->codigoEscolhido(), p->grid()->model()->index(0, 0).data().toLongLong());
    QTest::keyClick(valor, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(p->paineis().size(), 0);
    QCOMPARE(p->grid()->model()->rowCount(), 0);
}

// While the save panel is open, Localizar and the field combo are disabled. Confirming with
// ckPadrao stores the search as the default for devocionais. The description contains quotes and a
// percent sign, and it must come back unchanged.
void TestPesquisa::janelaBuscaSalva()
{
    {
        TfrmPesquisa* p = janela();
        p->cboxCampo()->setCurrentIndex(p->cboxCampo()->findText(QStringLiteral("Assunto")));
        p->cboxTipo()->setCurrentIndex(cbComecaCom);
        MarcaSo(p->cblCampos(), {QStringLiteral("Tipo"), QStringLiteral("Assunto")});
        p->btnSalvarBusca()->click();
        QVERIFY(!p->pnlSalvarBusca()->isHidden());
        QVERIFY(!p->btnLocalizar()->isEnabled());
        QVERIFY(!p->cboxCampo()->isEnabled());
        p->edtDescricaoBusca()->setText(QStringLiteral("Assunto \"começa\" 100%"));
        p->ckPadrao()->setChecked(true);
        p->btnConfirmaSalvar()->click();
        QVERIFY(p->pnlSalvarBusca()->isHidden());
        QVERIFY(p->btnLocalizar()->isEnabled());
        QCOMPARE(p->cbbBuscasSalvas()->count(), 1);
        QVERIFY(p->btnApagarBusca()->isEnabled());
        // Cancelling the panel stores nothing.
        p->btnSalvarBusca()->click();
        p->edtDescricaoBusca()->setText(QStringLiteral("não"));
        p->btnCancelaSalvar()->click();
        QCOMPARE(BuscasSalvas(QStringLiteral("devocionais"))->size(), 1);
    }
    // The next window of the same table applies the default; another table does not list it.
    TfrmPesquisa* p = janela();
    QCOMPARE(p->cbbBuscasSalvas()->currentText(), QStringLiteral("Assunto \"começa\" 100%"));
    QCOMPARE(p->cboxCampo()->currentText(), QStringLiteral("Assunto"));
    QCOMPARE(p->cboxTipo()->currentText(), QStringLiteral("começa com"));
    QCOMPARE(Marcados(p->cblCampos()), QStringList({"Tipo", "Assunto"}));
    // This call destroys the window p points to, so p is reassigned before it is used again.
    QCOMPARE(janela(QStringLiteral("oracoes"))->cbbBuscasSalvas()->count(), 0);

    p = janela();
    // Deleting the saved search shows no message and leaves no saved search for devocionais.
    p->btnApagarBusca()->click();
    QCOMPARE(p->cbbBuscasSalvas()->count(), 0);
    QVERIFY(!p->btnApagarBusca()->isEnabled());
    QVERIFY(BuscasSalvas(QStringLiteral("devocionais"))->isEmpty());
    QVERIFY(RoteiroDialogos::Mensagens().isEmpty());
}

// QTEST_MAIN creates the application object and runs every private slot, with init and cleanup
// around each test.
QTEST_MAIN(TestPesquisa)
#include "tst_pesquisa.moc"
