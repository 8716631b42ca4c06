/*
 * Tests the user-registration window and, on the side, where focus lands in several dialogs and
 * how the main-window action opens the user window. Before each test, init routes every dialog
 * through RoteiroDialogos, creates a fresh database in a new temporary folder, resets global state
 * and config, logs in user 1 and inserts users 1 to 3. Tests drive the window through Insere,
 * Salva, Cancela and Exclui, queue dialog answers before the call that asks for them, and then
 * check both the widgets and the database rows. cleanup deletes the window and the folder, so no
 * test sees another's data.
 */
#include "programa/ui/frmprincipal.h"
#include "programa/ui/frmtrocarusuario.h"
#include "programa/ui/frmusuarios.h"
#include "base/estado.h"
#include "base/senhas.h"
#include "biblia/ui/frmadicionarfavoritos.h"
#include "kit/dialogos.h"
#include "kit/frmirpara.h"
#include "estudos/ui/frmincluindopalavra.h"
#include "support/ambiente.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>

namespace {

// Nine tables hold per-user rows: DadosDe puts one row in each, so after it LinhasDe of that user
// is 9; planoLeitura is the table the "tabela faltando" case drops.
const char* const kTabelasDoUsuario[] = {"configPessoal", "compromissos", "devocionais",
                                         "oracoes",       "planejamento", "capitulosLidos",
                                         "anotacoes",     "favoritos",    "planoLeitura"};

// The default empty list lets queries without placeholders call it with just the SQL; the result
// is whatever valorOu returns for {}.
qint64 Conta(const QString& sql, const QVariantList& valores = {})
{
    return PegaInteiroSQL(sql, valores).valorOu({});
}

// Reads the raw stored password column, so tests can compare a user's hash before and after a
// save.
QString Senha(qint64 codigo)
{
    return PegaCampoSQL(QStringLiteral("select senha from usuarios where codigo = ?"),
                        QStringLiteral("senha"), {codigo})
        .valorOu({});
}

// One row of the user's data in every table that goes with the user.
void DadosDe(int usuario)
{
    // The table name goes in through arg because a bound placeholder can only carry values, not
    // table names.
    for (const char* tabela : kTabelasDoUsuario)
        QVERIFY(ExecutaSQL(QStringLiteral("insert into %1 (usuario) values (?)").arg(QLatin1String(tabela)),
                           {usuario}));
}

qint64 LinhasDe(int usuario)
{
    qint64 total = 0;
    for (const char* tabela : kTabelasDoUsuario)
        total += Conta(QStringLiteral("select count(*) from %1 where usuario = ?").arg(QLatin1String(tabela)),
                       {usuario});
    return total;
}

} // namespace

// QtTest runs every private slot as a test, with init before and cleanup after each; a slot ending
// in _data supplies the rows for the slot of the same name.
class TestUsuarios : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void abre();
    void inclui_data();
    void inclui();
    void alteraSenha_data();
    void alteraSenha();
    void exclui_data();
    void exclui();
    void codigoNaoReusado();
    void botaoDaFaixa();
    void focoNaPrimeiraCaixa_data();
    void focoNaPrimeiraCaixa();

private:
    // Stores the window in m_janela so cleanup deletes it even when the test fails early.
    TfrmUsuarios* abreJanela();
    // Adds a user through the window; returns its code.
    qint64 adiciona(const QString& login, const QString& senha = QString());
    // Optional so init can build a new folder for each test and cleanup can destroy it with reset.
    std::optional<PastaDadosTeste> m_pasta;
    // QPointer turns null if the window is destroyed elsewhere, so cleanup then deletes a null
    // pointer, which does nothing.
    QPointer<TfrmUsuarios> m_janela;
};

void TestUsuarios::initTestCase()
{
    // Set once before any test, so every hash made during the run, in init, inclui and
    // alteraSenha, uses the Minimo cost.
    DefineCustoSenha(CustoSenha::Minimo);
}

void TestUsuarios::init()
{
    // Activating and clearing the script leaves no message or queued answer from the previous
    // test.
    RoteiroDialogos::Ativa();
    RoteiroDialogos::Limpa();
    m_pasta.emplace();
    // An empty string back from CriaBancoTeste means the database was created.
    QCOMPARE(CriaBancoTeste(m_pasta->caminho() + QStringLiteral("b.db")), QString());
    // Global state and config are reset so a previous test's logged-in user or settings cannot
    // leak in.
    Estado() = EstadoPrograma();
    Config().limpa();
    Estado().UsuarioAtual = 1;
    // User 1 has a real hash of "segredo", user 2 an empty password and user 3 a plain 'antiga';
    // with codes 1 to 3 taken, the next user added gets 4.
    QVERIFY(ExecutaSQL(
        QStringLiteral("insert into usuarios (codigo, login, nome, senha) values (1, 'UM', 'Um', ?), "
                       "(2, 'DOIS', 'Dois', ''), (3, 'TRES', 'Três', 'antiga')"),
        {GeraHashSenha(QStringLiteral("segredo"))}));
}

void TestUsuarios::cleanup()
{
    delete m_janela.data();
    m_pasta.reset();
}

using FabricaDialogo = std::function<QDialog*()>;
// Registering the std::function type lets QTest data columns hold dialog factories.
Q_DECLARE_METATYPE(FabricaDialogo)

void TestUsuarios::focoNaPrimeiraCaixa_data()
{
    QTest::addColumn<FabricaDialogo>("fabrica");
    QTest::addColumn<QString>("caixa");
    QTest::newRow("trocar usuário") << FabricaDialogo([] { return new TfrmTrocarUsuario; }) << "edtUsuario";
    QTest::newRow("nova palavra") << FabricaDialogo([] { return new TfrmIncluindoPalavra; }) << "edtPalavra";
    // defineEdicao fills the word, so the row expects focus to skip the word box and land on
    // mmSignificado.
    QTest::newRow("editar palavra, palavra travada") << FabricaDialogo([] {
        auto* d = new TfrmIncluindoPalavra;
        d->defineEdicao(QStringLiteral("PALAVRA"), QStringLiteral("texto"));
        return d;
    }) << "mmSignificado";
    QTest::newRow("ir para") << FabricaDialogo([] { return new TfrmIrPara; }) << "edtCodigo";
    QTest::newRow("favorito, a descrição escolhida pela janela")
        << FabricaDialogo([] { return new TfrmAdicionarFavoritos(QStringLiteral("Gênesis 1:1")); })
        << "edtDescricao";
}

void TestUsuarios::focoNaPrimeiraCaixa()
{
    QFETCH(FabricaDialogo, fabrica);
    QFETCH(QString, caixa);
    // unique_ptr deletes the dialog even when a QVERIFY below returns early.
    std::unique_ptr<QDialog> d(fabrica());
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.get()));
    // The dialog's own focus widget is checked first, then activation must make it the
    // application's focus widget as well.
    QVERIFY(d->focusWidget());
    QCOMPARE(d->focusWidget()->objectName(), caixa);
    // Typing goes there.
    QApplication::setActiveWindow(d.get());
    // QTRY_COMPARE polls because window activation arrives asynchronously.
    QTRY_COMPARE(QApplication::focusWidget(), d->focusWidget());
}

TfrmUsuarios* TestUsuarios::abreJanela()
{
    m_janela = new TfrmUsuarios;
    m_janela->show();
    return m_janela;
}

qint64 TestUsuarios::adiciona(const QString& login, const QString& senha)
{
    // Needs abreJanela to have been called; a return of 0 signals that Insere or Salva refused,
    // since real codes here start at 1.
    TfrmUsuarios* j = m_janela;
    if (!j->Insere()) return 0;
    j->edtLogin()->setText(login);
    j->edtNome()->setText(QStringLiteral("Nome de ") + login);
    j->edtSenha()->setText(senha);
    // The confirmation repeats the password so the mismatch check never stops the save.
    j->edtConfirme()->setText(senha);
    if (!j->Salva()) return 0;
    return j->codigoAtual();
}

void TestUsuarios::abre()
{
    TfrmUsuarios* j = abreJanela();
    QCOMPARE(j->windowTitle(), QStringLiteral("Usuários"));
    QCOMPARE(j->totalRegistros(), 1); // only the logged-in user, though there are three
    for (QPushButton* b :
         {j->btnBasePrimeiro(), j->btnBaseAnterior(), j->btnBaseProximo(), j->btnBaseUltimo()})
        QVERIFY2(!b->isEnabled(), qPrintable(b->objectName())); // nowhere to go with one record
    QCOMPARE(j->edtLogin()->text(), QStringLiteral("UM"));
    QVERIFY(j->edtLogin()->isReadOnly());
    QCOMPARE(j->edtSenha()->text(), QString()); // never the stored hash
    QCOMPARE(j->edtConfirme()->text(), QString());
    QCOMPARE(j->edtSenha()->echoMode(), QLineEdit::Password);

    // Insere unlocks the login box, which is read-only while browsing.
    QVERIFY(j->Insere());
    QVERIFY(!j->edtLogin()->isReadOnly());
    // Typing lowercase "maria" and reading "MARIA" shows the box uppercases what is typed.
    QTest::keyClicks(j->edtLogin(), QStringLiteral("maria"));
    QCOMPARE(j->edtLogin()->text(), QStringLiteral("MARIA"));
    // The Sim answer is queued before Cancela, because the scripted dialog takes answers from the
    // queue when it asks.
    RoteiroDialogos::RespondeMensagem(mrSim);
    QVERIFY(j->Cancela());
    QVERIFY(j->edtLogin()->isReadOnly());
    // Cancelling returns to the record that was showing, login locked again.
    QCOMPARE(j->edtLogin()->text(), QStringLiteral("UM"));
}

void TestUsuarios::inclui_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("senha");
    QTest::addColumn<QString>("confirme");
    QTest::addColumn<QString>("mensagem"); // empty when saved

    // The first four rows must fail with the given warning; "sem nome" uses a single space, so a
    // blank name counts as missing, and "login de outro" types "tres", which clashes with the
    // stored TRES after uppercasing.
    QTest::newRow("sem login") << ""
                               << "Maria"
                               << "a"
                               << "a"
                               << "Digite o <b>Login</b> do usuário.";
    QTest::newRow("sem nome") << "maria"
                              << " "
                              << "a"
                              << "a"
                              << "Digite o <b>Nome</b> do usuário.";
    QTest::newRow("senhas diferentes")
        << "maria"
        << "Maria"
        << "abc"
        << "abC"
        << "As senhas informadas são diferentes. Você deve informar a mesma senha no "
           "campo <b>Senha</b> e no campo <b>Confirme a Senha</b>.";
    QTest::newRow("login de outro") << "tres"
                                    << "Maria"
                                    << ""
                                    << ""
                                    << "Já existe um usuário com o login <b>TRES</b>. Escolha outro login.";
    // Quotes, an accent, % and _ in name and password check that they are stored and verified
    // unchanged.
    QTest::newRow("com senha") << "maria"
                               << "Maria \"da\" Silva"
                               << "Sênha'%_"
                               << "Sênha'%_"
                               << "";
    QTest::newRow("sem senha") << "maria"
                               << "Maria"
                               << ""
                               << ""
                               << "";
}

void TestUsuarios::inclui()
{
    QFETCH(QString, login);
    QFETCH(QString, nome);
    QFETCH(QString, senha);
    QFETCH(QString, confirme);
    QFETCH(QString, mensagem);
    TfrmUsuarios* j = abreJanela();
    QVERIFY(j->Insere());
    // Focus is only checked when the window is active, since an inactive window may not hold
    // keyboard focus.
    QVERIFY(j->edtLogin()->hasFocus() || !j->isActiveWindow());
    QTest::keyClicks(j->edtLogin(), login);
    j->edtNome()->setText(nome);
    j->edtSenha()->setText(senha);
    j->edtConfirme()->setText(confirme);

    const bool salvou = j->Salva();
    QCOMPARE(salvou, mensagem.isEmpty());
    if (!salvou) {
        // A refused save shows exactly one warning, with flags 48.
        QCOMPARE(RoteiroDialogos::Mensagens().size(), 1);
        QCOMPARE(RoteiroDialogos::Mensagens().first().texto, mensagem);
        QCOMPARE(RoteiroDialogos::Mensagens().first().titulo, QStringLiteral("Atenção !"));
        QCOMPARE(RoteiroDialogos::Mensagens().first().flags, 48);
        // After a refusal the window stays inserting with the typed values, and the table still
        // has only the three seeded users.
        QCOMPARE(j->estado(), EstadoCadastro::Inserindo);
        QCOMPARE(j->edtLogin()->text(), login.toUpper());
        QCOMPARE(j->edtSenha()->text(), senha);
        QCOMPARE(Conta(QStringLiteral("select count(*) from usuarios")), 3);
        return;
    }
    QVERIFY(RoteiroDialogos::Mensagens().isEmpty());
    QCOMPARE(j->estado(), EstadoCadastro::Navegando);
    QCOMPARE(j->totalRegistros(), 2); // the new user is listed from now on
    // Code 4, because the seeded users take 1 to 3.
    QCOMPARE(j->codigoAtual(), 4);
    // The new user is the last of two listed records, so only the backward buttons are enabled.
    QVERIFY(j->btnBasePrimeiro()->isEnabled() && j->btnBaseAnterior()->isEnabled());
    QVERIFY(!j->btnBaseProximo()->isEnabled() && !j->btnBaseUltimo()->isEnabled());
    QVERIFY(j->edtLogin()->isReadOnly());
    QCOMPARE(j->edtSenha()->text(), QString());
    QCOMPARE(
        PegaCampoSQL(QStringLiteral("select login from usuarios where codigo = 4"), QStringLiteral("login"))
            .valorOu({}),
        QStringLiteral("MARIA"));
    QCOMPARE(
        PegaCampoSQL(QStringLiteral("select nome from usuarios where codigo = 4"), QStringLiteral("nome"))
            .valorOu({}),
        nome);
    const QString guardada = Senha(4);
    // An empty password is stored empty; any other is stored as a hash that does not contain the
    // plain text and still verifies.
    if (senha.isEmpty()) {
        QCOMPARE(guardada, QString());
    } else {
        QVERIFY(EhHashSenha(guardada));
        QVERIFY(!guardada.contains(senha));
        QVERIFY(ConfereSenha(senha, guardada));
    }
}

void TestUsuarios::alteraSenha_data()
{
    QTest::addColumn<QString>("senha");
    QTest::addColumn<QString>("confirme");
    QTest::addColumn<bool>("salva");
    // Both boxes empty keeps the stored hash, a matching pair replaces it, and a confirmation
    // alone must be refused.
    QTest::newRow("vazia mantém a guardada") << ""
                                             << "" << true;
    QTest::newRow("nova") << "outra"
                          << "outra" << true;
    QTest::newRow("só a confirmação") << ""
                                      << "outra" << false;
}

void TestUsuarios::alteraSenha()
{
    QFETCH(QString, senha);
    QFETCH(QString, confirme);
    QFETCH(bool, salva);
    const QString antes = Senha(1);
    TfrmUsuarios* j = abreJanela();
    // Changing the name alone puts the window into Editando, without a separate edit call.
    j->edtNome()->setText(QStringLiteral("Um Novo"));
    QCOMPARE(j->estado(), EstadoCadastro::Editando);
    QVERIFY(j->edtLogin()->isReadOnly());
    j->edtSenha()->setText(senha);
    j->edtConfirme()->setText(confirme);
    QCOMPARE(j->Salva(), salva);
    if (!salva) {
        // A refused save leaves the stored hash untouched and keeps the typed confirmation.
        QCOMPARE(Senha(1), antes);
        QCOMPARE(j->edtConfirme()->text(), confirme);
        return;
    }
    QCOMPARE(
        PegaCampoSQL(QStringLiteral("select nome from usuarios where codigo = 1"), QStringLiteral("nome"))
            .valorOu({}),
        QStringLiteral("Um Novo"));
    if (senha.isEmpty()) {
        QCOMPARE(Senha(1), antes);
        // The kept hash still verifies against "segredo", the password init stored for user 1.
        QVERIFY(ConfereSenha(QStringLiteral("segredo"), Senha(1)));
    } else {
        QVERIFY(ConfereSenha(senha, Senha(1)));
        QVERIFY(!ConfereSenha(QStringLiteral("segredo"), Senha(1)));
    }
    // After a successful save both password boxes are cleared.
    QCOMPARE(j->edtSenha()->text(), QString());
    QCOMPARE(j->edtConfirme()->text(), QString());
}

void TestUsuarios::exclui_data()
{
    QTest::addColumn<bool>("adicionaOutro");
    QTest::addColumn<bool>("noAtual");
    QTest::addColumn<int>("resposta"); // to the last question
    QTest::addColumn<bool>("semTabela");
    QTest::addColumn<QString>("ultima");
    QTest::addColumn<bool>("excluiu");

    // "único listado" has only user 1 listed, so deletion is refused; "usuário atual" lists two
    // users but targets code 1, the logged-in user; the rest target NOVO.
    QTest::newRow("único listado")
        << false << true << 0 << false
        << "Não é possível excluir este usuário, pois ele é o único usuário cadastrado no "
           "programa. Cadastre outro usuário para poder excluir o atual."
        << false;
    QTest::newRow("usuário atual")
        << true << true << 0 << false
        << "Este usuário não pode ser excluído no momento, pois está sendo usado pelo "
           "sistema. Faça a troca de usuário logado para poder excluir o atual."
        << false;
    QTest::newRow("não confirma")
        << true << false << int(mrNao) << false
        << "<b>ATENÇÃO ! </b>\r\n\r\nVocê está prestes a excluir o usuário <b>Nome de NOVO"
           "</b>. Ao excluí-lo, todos os dados ligados a ele serão eliminados do banco de "
           "dados. Deseja realmente excluir este usuário ?"
        << false;
    QTest::newRow("confirma") << true << false << int(mrSim) << false
                              << "Os dados do usuário foram <b>excluídos</b> com sucesso !" << true;
    // The expected text is the database error about the dropped table, and the deletion must fail.
    QTest::newRow("tabela faltando") << true << false << int(mrSim) << true << "no such table: planoLeitura"
                                     << false;
}

void TestUsuarios::exclui()
{
    QFETCH(bool, adicionaOutro);
    QFETCH(bool, noAtual);
    QFETCH(int, resposta);
    QFETCH(bool, semTabela);
    QFETCH(QString, ultima);
    QFETCH(bool, excluiu);

    TfrmUsuarios* j = abreJanela();
    // adiciona leaves the window on the new record, so the target is code 4 unless noAtual moves
    // back to code 1.
    const qint64 novo = adicionaOutro ? adiciona(QStringLiteral("NOVO"), QStringLiteral("x")) : 0;
    if (adicionaOutro) QCOMPARE(novo, 4);
    DadosDe(1);
    if (novo) DadosDe(int(novo));
    if (semTabela) QVERIFY(ExecutaSQL(QStringLiteral("drop table planoLeitura")));
    if (noAtual) QVERIFY(j->VaiParaCodigo(1));
    const qint64 alvo = j->codigoAtual();
    // Used only when no table was dropped, where it is 9 for either target.
    const qint64 linhasAntes = LinhasDe(int(alvo));

    RoteiroDialogos::RespondeMensagem(mrSim); // "Deseja realmente apagar este registro ?"
    // A second answer is queued only for rows that reach the final question; zero means none.
    if (resposta) RoteiroDialogos::RespondeMensagem(resposta);
    QCOMPARE(j->Exclui(), excluiu);
    // Every queued answer must be used, so the refused cases ask the first question and then
    // refuse without asking another.
    QCOMPARE(RoteiroDialogos::RespostasPendentes(), 0);
    const MensagemMostrada m = RoteiroDialogos::Mensagens().last();
    QVERIFY2(m.texto.contains(ultima), qPrintable(m.texto));
    // When the final question is reached it is the second message shown, with flags 52.
    if (!noAtual && resposta && !semTabela) QCOMPARE(RoteiroDialogos::Mensagens().at(1).flags, 52);
    if (excluiu) {
        // Success ends with an information message under the program title, flags 64, the user row
        // and all nine data rows gone, and one record listed.
        QCOMPARE(m.titulo, QStringLiteral("Bíblia Tessar 3.0"));
        QCOMPARE(m.flags, 64);
        QCOMPARE(Conta(QStringLiteral("select count(*) from usuarios where codigo = ?"), {alvo}), 0);
        QCOMPARE(LinhasDe(int(alvo)), 0);
        QCOMPARE(j->totalRegistros(), 1);
    } else {
        QCOMPARE(Conta(QStringLiteral("select count(*) from usuarios where codigo = ?"), {alvo}), 1);
        if (!semTabela)
            QCOMPARE(LinhasDe(int(alvo)), linhasAntes);
        else
            QCOMPARE(Conta(QStringLiteral("select count(*) from configPessoal where usuario = ?"), {alvo}),
                     1);
        QCOMPARE(j->totalRegistros(), adicionaOutro ? 2 : 1);
    }
    // The other users' data is never touched.
    QCOMPARE(Conta(QStringLiteral("select count(*) from configPessoal where usuario = 1")), 1);
    // Three seeded users, plus one added, minus one deleted: 3 after a deletion, 4 when NOVO was
    // added and kept, 3 otherwise.
    QCOMPARE(Conta(QStringLiteral("select count(*) from usuarios")), excluiu ? 3 : (adicionaOutro ? 4 : 3));
}

void TestUsuarios::codigoNaoReusado()
{
    TfrmUsuarios* j = abreJanela();
    // The first user added gets code 4, and the window stays on it for Exclui.
    QCOMPARE(adiciona(QStringLiteral("A")), 4);
    // Two Sim answers: one for the delete confirmation and one for the final question.
    RoteiroDialogos::RespondeMensagem(mrSim);
    RoteiroDialogos::RespondeMensagem(mrSim);
    QVERIFY(j->Exclui());
    // Code 4 left data behind in tables the deletion does not clear; a new user never gets it.
    QCOMPARE(adiciona(QStringLiteral("B")), 5);
    // The codigos table keeps the last code handed out for usuarios, which is now 5.
    QCOMPARE(Conta(QStringLiteral("select codigo from codigos where tabela = 'usuarios'")), 5);
}

void TestUsuarios::botaoDaFaixa()
{
    // Actions must be registered before the Usuarios command can be found or triggered.
    RegistraAcoesPrincipal();
    QVERIFY(AcaoRegistrada(Comando::Usuarios));
    // Lists the visible top-level user windows, to count how many AbreUsuarios left open.
    auto abertas = [] {
        QList<TfrmUsuarios*> r;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* u = qobject_cast<TfrmUsuarios*>(w); u && u->isVisible()) r << u;
        return r;
    };
    // One window at a time: the second call shows the same one.
    AbreUsuarios();
    QCOMPARE(abertas().size(), 1);
    TfrmUsuarios* primeira = abertas().first();
    AbreUsuarios();
    QCOMPARE(abertas(), QList<TfrmUsuarios*>{primeira});
    // The window opened from the action lists only the logged-in user.
    QCOMPARE(primeira->totalRegistros(), 1);
    // Handing the window to m_janela makes cleanup delete it.
    m_janela = primeira;
}

// QTEST_MAIN creates the QApplication the widgets need; the moc include is required because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestUsuarios)
#include "tst_usuarios.moc"
