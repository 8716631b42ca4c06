/*
 * Tests the login dialog, the switch-user dialog and the change-password dialog. Before each test,
 * init() builds a fresh data folder, config file, in-memory keyring and test database holding
 * three users. Those users store a hash, an empty password and a plain-text password, the three
 * cases the login code must handle. Message boxes and modal windows run through RoteiroDialogos
 * and RoteiroJanelas, so they are recorded or scripted instead of shown. Each test then checks the
 * recorded messages, the dialog result, the database rows and the keyring contents.
 */
#include "programa/config.h"
#include "programa/login.h"
#include "programa/ui/frmlogin.h"
#include "programa/ui/frmtrocarusuario.h"
#include "programa/ui/frmtrocasenha.h"
#include "base/cofre.h"
#include "base/criptografia.h"
#include "base/estado.h"
#include "base/parametros.h"
#include "base/senhas.h"
#include "kit/dialogos.h"
#include "kit/janelamodal.h"
#include "support/ambiente.h"
#include "support/controles.h"
#include "support/discocheio.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <optional>

// Users of every test: a hashed password, no password, a plain-text password of an older
// database.
static const int kJoao = 4, kMaria = 2, kAntigo = 9;

// Qt Test fixture: QTEST_MAIN runs every private slot, calling init() before and cleanup() after
// each one, and feeding each test the rows of the same-named _data slot.
class TestLogin : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void confirma_data();
    void confirma();
    void maiusculas();
    void lembrar_data();
    void lembrar();
    void lembrarSemGravar();
    void trocaDeUsuarioLimpaSenha();
    void enter_data();
    void enter();
    void atalhos();
    void splash();
    void trocarUsuario_data();
    void trocarUsuario();
    void trocaUsuarioAtivo();
    void trocaSenhaHabilita_data();
    void trocaSenhaHabilita();
    void trocaSenhaSalva();
    void trocaSenhaFaixaEFoco_data();
    void trocaSenhaFaixaEFoco();
    void faixaCortaNoFim();

private:
    // Optional so init() can build a new folder for every test and cleanup() can end its lifetime
    // before the next one.
    std::optional<PastaDadosTeste> m_pasta;
    CofreMemoria* m_cofre = nullptr; // the keyring of the test, installed in init()
};

void TestLogin::initTestCase()
{
    // Runs once for the whole run, before any init(), so every hash made by GeraHashSenha in
    // init() and every check in the tests uses the minimum cost setting.
    DefineCustoSenha(CustoSenha::Minimo);
}

void TestLogin::init()
{
    // Scripted mode is switched on and the recorded lists cleared on every test, because many
    // tests assert an exact message count starting from zero.
    RoteiroDialogos::Ativa();
    RoteiroDialogos::Limpa();
    RoteiroJanelas::Ativa();
    RoteiroJanelas::Limpa();
    // emplace() replaces any folder left in the optional with a new one.
    m_pasta.emplace();
    // The raw pointer is kept before ownership moves to DefineCofre, so tests can toggle
    // availability and read stored secrets directly.
    auto cofre = std::make_unique<CofreMemoria>();
    m_cofre = cofre.get();
    DefineCofre(std::move(cofre));
    EstadoPrograma& e = Estado();
    // Program state and the settings cache are reset before the config file is pointed at the new
    // folder, so nothing from the previous test carries over.
    e = EstadoPrograma();
    Config().limpa();
    e.ChaveConfig = Parametros().chaveConfig;
    e.ArquivoConfig = m_pasta->caminho() + QStringLiteral("Config.ini");
    QVERIFY(CriaConfigPadrao(e.ArquivoConfig, m_pasta->caminho(), e.ChaveConfig, QStringLiteral("velutrino"))
                .ok());
    // CriaBancoTeste reports success with an empty string.
    QCOMPARE(CriaBancoTeste(m_pasta->caminho() + QStringLiteral("b.db")), QString());
    // The ANTIGO row stores its password as given, unhashed, to stand for a database written
    // before hashing; the MARIA row has an empty password.
    const QList<std::tuple<int, QString, QString>> usuarios = {
        {kJoao, QStringLiteral("JOAO"), GeraHashSenha(QStringLiteral("Segredo"))},
        {kMaria, QStringLiteral("MARIA"), QString()},
        {kAntigo, QStringLiteral("ANTIGO"), QStringLiteral("velha")},
    };
    for (const auto& [codigo, login, senha] : usuarios)
        QVERIFY(ExecutaSQL(
            QStringLiteral("insert into usuarios (codigo, login, senha, nome) values (?, ?, ?, ?)"),
            {codigo, login, senha, login}));
}

void TestLogin::cleanup()
{
    // The database connection is closed before the folder goes away, so the database file inside
    // it is no longer in use.
    FechaBanco(cnxBiblia);
    m_pasta.reset();
}

void TestLogin::confirma_data()
{
    // An empty mensagem means the login must be accepted with codigo as the user; any other row
    // must be refused with that exact error text and a user code of 0.
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<QString>("senha");
    QTest::addColumn<QString>("mensagem"); // empty: accepted
    QTest::addColumn<int>("codigo");

    const QString naoAchado = QStringLiteral("Usuário não encontrado. Tente novamente !!");
    const QString incorreta = QStringLiteral("A senha informada está incorreta. Tente novamente !!");
    // Passwords are compared case-sensitively, and a user with an empty stored password cannot log
    // in even by leaving the box empty. Logins holding quotes or SQL fragments must be matched as
    // plain text, so they are simply not found.
    QTest::newRow("certo") << "JOAO"
                           << "Segredo"
                           << "" << kJoao;
    QTest::newRow("usuario vazio") << ""
                                   << "Segredo" << naoAchado << 0;
    QTest::newRow("desconhecido") << "PEDRO"
                                  << "Segredo" << naoAchado << 0;
    QTest::newRow("aspas") << "JOAO\"--"
                           << "Segredo" << naoAchado << 0;
    QTest::newRow("SQL no nome") << "X\" OR \"1\"=\"1"
                                 << "Segredo" << naoAchado << 0;
    QTest::newRow("apostrofo") << "JOAO' OR '1'='1"
                               << "Segredo" << naoAchado << 0;
    QTest::newRow("senha errada") << "JOAO"
                                  << "segredo2" << incorreta << 0;
    QTest::newRow("so a caixa difere") << "JOAO"
                                       << "segredo" << incorreta << 0;
    QTest::newRow("senha vazia") << "JOAO"
                                 << "" << incorreta << 0;
    QTest::newRow("usuario sem senha, vazia") << "MARIA"
                                              << "" << incorreta << 0;
    QTest::newRow("usuario sem senha, digitada") << "MARIA"
                                                 << "x" << incorreta << 0;
    QTest::newRow("senha antiga em texto") << "ANTIGO"
                                           << "velha"
                                           << "" << kAntigo;
    QTest::newRow("senha antiga, caixa") << "ANTIGO"
                                         << "VELHA" << incorreta << 0;
}

void TestLogin::confirma()
{
    QFETCH(QString, usuario);
    QFETCH(QString, senha);
    QFETCH(QString, mensagem);
    QFETCH(int, codigo);

    // The dialog is never shown: the boxes are filled directly and Confirma() is called, so
    // result() reflects only what Confirma decided.
    TfrmLogin janela;
    janela.edtUsuario()->setText(usuario);
    janela.edtSenha()->setText(senha);
    janela.Confirma();
    QCOMPARE(janela.result(), mensagem.isEmpty() ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QCOMPARE(janela.codigoUsuario(), codigo);
    if (mensagem.isEmpty()) {
        // On success, the stored value is read back by user code. For the plain-text row this
        // checks the upgrade: the stored password is now a hash that still verifies with the typed
        // text.
        QVERIFY(RoteiroDialogos::Mensagens().isEmpty());
        // A plain-text password is replaced by its hash once it is known good.
        const QString guardada = PegaCampoSQL(QStringLiteral("select senha from usuarios where codigo = ?"),
                                              QStringLiteral("senha"), {codigo})
                                     .valorOu({});
        QVERIFY(EhHashSenha(guardada));
        QVERIFY(ConfereSenha(senha, guardada));
    } else {
        // Each refusal must produce exactly one recorded error box, with the row's text and the
        // title shown here.
        QCOMPARE(RoteiroDialogos::Mensagens().size(), 1);
        QCOMPARE(RoteiroDialogos::Mensagens().at(0).texto, mensagem);
        QCOMPARE(RoteiroDialogos::Mensagens().at(0).titulo, QStringLiteral("Erro"));
        QCOMPARE(RoteiroDialogos::Mensagens().at(0).flags, 16);
    }
    // The user table keeps its three rows for every row, including those whose login text holds
    // SQL fragments.
    QCOMPARE(PegaInteiroSQL(QStringLiteral("select count(*) from usuarios")).valorOu({}), 3);
}

void TestLogin::maiusculas()
{
    // Checks that the user box uppercases what is typed, while the password box keeps its case.
    TfrmLogin janela;
    QTest::keyClicks(janela.edtUsuario(), QStringLiteral("jo"));
    // The accented letter has no key code, so it is sent as a raw key event carrying only its
    // text; it must still arrive uppercased.
    QTest::sendKeyEvent(QTest::Click, janela.edtUsuario(), Qt::Key_unknown, QStringLiteral("ã"),
                        Qt::NoModifier);
    QTest::keyClicks(janela.edtUsuario(), QStringLiteral("o"));
    QCOMPARE(janela.edtUsuario()->text(), QStringLiteral("JOÃO"));
    janela.edtUsuario()->clear();
    // The lower-case login typed here becomes JOAO, enables OK and logs in as kJoao; login()
    // returns the uppercased name.
    QTest::keyClicks(janela.edtUsuario(), QStringLiteral("joao"));
    QTest::keyClicks(janela.edtSenha(), QStringLiteral("Segredo"));
    QCOMPARE(janela.edtSenha()->text(), QStringLiteral("Segredo"));
    BT_CONTROLE(ok, QPushButton, janela, QStringLiteral("btnOK"));
    QVERIFY(ok->isEnabled());
    janela.Confirma();
    QCOMPARE(janela.codigoUsuario(), kJoao);
    QCOMPARE(janela.login(), QStringLiteral("JOAO"));
}

void TestLogin::lembrar_data()
{
    // Each row gives the final state of the two remember options and whether the keyring is
    // available.
    QTest::addColumn<bool>("usuario");
    QTest::addColumn<bool>("senha");
    QTest::addColumn<bool>("cofre"); // whether a keyring answers
    QTest::newRow("nada") << false << false << true;
    QTest::newRow("so o usuario") << true << false << true;
    QTest::newRow("os dois") << true << true << true;
    // A remembered password without the user is not offered on the next start.
    QTest::newRow("so a senha") << false << true << true;
    // Without a keyring the password is not remembered at all, and the menu says so.
    QTest::newRow("os dois, sem cofre") << true << true << false;
}

// The remembered password lives in the keyring only: Config.ini holds no form of it.
void TestLogin::lembrar()
{
    // For example, row "so a senha" ends with the user unchecked and the password checked, so
    // guardada is false and nothing is stored in the keyring.
    QFETCH(bool, usuario);
    QFETCH(bool, senha);
    QFETCH(bool, cofre);
    // Availability is set before the dialog is built, since the dialog reads it on construction to
    // enable the password option and add the mnuSemCofre entry.
    m_cofre->defineDisponivel(cofre);
    {
        TfrmLogin janela;
        QVERIFY(janela.edtUsuario()->text().isEmpty());
        QVERIFY(!janela.mnuLembrarUsuario()->isChecked() && !janela.mnuLembrarSenha()->isChecked());
        QCOMPARE(janela.mnuLembrarSenha()->isEnabled(), cofre);
        QCOMPARE(janela.mnuSemCofre() != nullptr, !cofre);
        if (!cofre) {
            QVERIFY(janela.mnuSemCofre()->text().contains(QStringLiteral("só o usuário será lembrado")));
        }
        janela.edtUsuario()->setText(QStringLiteral("JOAO"));
        janela.edtSenha()->setText(QStringLiteral("Segredo"));
        // Both options are switched on, then toggled back off for the rows that want them off, so
        // the final check state matches the row.
        janela.mnuLembrarUsuario()->trigger();
        janela.mnuLembrarSenha()->trigger();
        if (!usuario) janela.mnuLembrarUsuario()->trigger();
        if (!senha) janela.mnuLembrarSenha()->trigger();
        janela.Confirma();
        QCOMPARE(janela.result(), int(QDialog::Accepted));
        QVERIFY(RoteiroDialogos::Mensagens().isEmpty());
    }
    // The first dialog has already been destroyed at the end of its block, so the file is read
    // after everything it wrote.
    QFile f(Estado().ArquivoConfig);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray config = f.readAll();
    // The check is made against both the plain password and its scrambled form from
    // CriptografaTexto with the same key, and the ini password key must be empty.
    QVERIFY(!config.contains("Segredo"));
    QVERIFY(
        !config.contains(CriptografaTexto(QStringLiteral("Segredo"), Estado().ChaveConfig, true).toUtf8()));
    QCOMPARE(LeIni(Estado().ArquivoConfig, SecaoUsuario, ChaveSenha), QString());
    QCOMPARE(LeConfigCriptografado(ChaveUsuario), usuario ? QStringLiteral("JOAO") : QString());
    // A password is kept only when the user is remembered, the password is remembered and the
    // keyring answers.
    const bool guardada = usuario && senha && cofre;
    QCOMPARE(m_cofre->senhas().value(ChaveCofreSenhaLogin(QStringLiteral("JOAO"))),
             guardada ? QStringLiteral("Segredo") : QString());

    // A second dialog reads back what the first remembered: boxes and menu checks must match what
    // was stored.
    TfrmLogin proxima;
    QCOMPARE(proxima.edtUsuario()->text(), usuario ? QStringLiteral("JOAO") : QString());
    QCOMPARE(proxima.edtSenha()->text(), guardada ? QStringLiteral("Segredo") : QString());
    QCOMPARE(proxima.mnuLembrarUsuario()->isChecked(), usuario);
    QCOMPARE(proxima.mnuLembrarSenha()->isChecked(), guardada);
}

// Config.ini cannot be rewritten (the disk is full): the login still enters, the user is told,
// and the old file is left as it was.
void TestLogin::lembrarSemGravar()
{
    // The file is snapshotted first, so its bytes can be compared after the failed write.
    QFile f(Estado().ArquivoConfig);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray antes = f.readAll();
    f.close();
    TfrmLogin janela;
    janela.edtUsuario()->setText(QStringLiteral("JOAO"));
    janela.edtSenha()->setText(QStringLiteral("Segredo"));
    janela.mnuLembrarUsuario()->trigger();
    {
        // Full-disk mode is scoped to the Confirma() call only. ativo() is verified first, so a
        // mode that failed to start cannot let the test pass without a write error.
        DiscoCheio cheio(16);
        QVERIFY(cheio.ativo());
        janela.Confirma();
    }
    QCOMPARE(janela.result(), int(QDialog::Accepted));
    QCOMPARE(janela.codigoUsuario(), kJoao);
    // Exactly one error box must name the config file path, and the login must still succeed for
    // kJoao.
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 1);
    const MensagemMostrada m = RoteiroDialogos::Mensagens().at(0);
    QVERIFY2(m.texto.startsWith(QStringLiteral("Não foi possível gravar o arquivo '") +
                                Estado().ArquivoConfig + QStringLiteral("': ")),
             qPrintable(m.texto));
    QCOMPARE(m.titulo, QStringLiteral("Erro"));
    QCOMPARE(m.flags, mbErro);
    // The file must be byte-for-byte as before, so the failed write did not leave a truncated
    // file.
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), antes);
}

void TestLogin::trocaDeUsuarioLimpaSenha()
{
    // Remembered by an older version, scrambled in Config.ini: it moves to the keyring.
    QVERIFY(GravaConfigCriptografado(ChaveUsuario, QStringLiteral("JOAO")).ok());
    QVERIFY(GravaConfigCriptografado(ChaveSenha, QStringLiteral("Segredo")).ok());
    // Constructing the dialog performs the move: the password appears in its box, the ini key is
    // emptied and the keyring gains the entry.
    TfrmLogin janela;
    QCOMPARE(janela.edtSenha()->text(), QStringLiteral("Segredo"));
    QCOMPARE(LeIni(Estado().ArquivoConfig, SecaoUsuario, ChaveSenha), QString());
    QCOMPARE(m_cofre->senhas().value(ChaveCofreSenhaLogin(QStringLiteral("JOAO"))),
             QStringLiteral("Segredo"));
    // Editing the remembered user name clears the password that belonged to it, and OK stays
    // disabled while the password box is empty.
    QTest::keyClick(janela.edtUsuario(), Qt::Key_Backspace);
    QVERIFY(janela.edtSenha()->text().isEmpty());
    BT_CONTROLE(ok, QPushButton, janela, QStringLiteral("btnOK"));
    QVERIFY(!ok->isEnabled());
}

void TestLogin::enter_data()
{
    // Return pressed in box caixa either moves focus to the box named foco or, when foco is "OK",
    // confirms the dialog.
    QTest::addColumn<QString>("caixa");
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<QString>("senha");
    QTest::addColumn<QString>("foco"); // object name of the focused box, or "OK"
    // With both boxes empty, Return from the user box goes to the password box rather than staying
    // on the user box.
    QTest::newRow("senha vazia vai a senha") << "edtUsuario"
                                             << "JOAO"
                                             << ""
                                             << "edtSenha";
    QTest::newRow("usuario vazio volta ao usuario") << "edtSenha"
                                                    << ""
                                                    << "x"
                                                    << "edtUsuario";
    QTest::newRow("os dois vazios: senha") << "edtUsuario"
                                           << ""
                                           << ""
                                           << "edtSenha";
    QTest::newRow("cheios: OK") << "edtSenha"
                                << "JOAO"
                                << "Segredo"
                                << "OK";
    QTest::newRow("cheios no usuario: OK") << "edtUsuario"
                                           << "JOAO"
                                           << "Segredo"
                                           << "OK";
}

void TestLogin::enter()
{
    QFETCH(QString, caixa);
    QFETCH(QString, usuario);
    QFETCH(QString, senha);
    QFETCH(QString, foco);
    TfrmLogin janela;
    // The dialog is shown and activated so that focus and key events reach it; on an unshown
    // dialog, focusWidget() would not be meaningful.
    janela.show();
    QVERIFY(QTest::qWaitForWindowActive(&janela));
    janela.edtUsuario()->setText(usuario);
    janela.edtSenha()->setText(senha);
    BT_CONTROLE(origem, QLineEdit, janela, caixa);
    origem->setFocus();
    QTest::keyClick(origem, Qt::Key_Return);
    if (foco == QLatin1String("OK")) {
        QCOMPARE(janela.result(), int(QDialog::Accepted));
    } else {
        QCOMPARE(janela.result(), int(QDialog::Rejected));
        // The focused box is identified by its object name, matching the foco column.
        QCOMPARE(QApplication::focusWidget()->objectName(), foco);
    }
}

void TestLogin::atalhos()
{
    {
        TfrmLogin janela;
        janela.show();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        janela.edtUsuario()->setText(QStringLiteral("JOAO"));
        janela.edtSenha()->setText(QStringLiteral("Segredo"));
        // The Alt+O accelerator works like OK, so the filled credentials log in and the dialog is
        // accepted.
        QTest::keyClick(&janela, Qt::Key_O, Qt::AltModifier);
        QCOMPARE(janela.result(), int(QDialog::Accepted));
    }
    {
        TfrmLogin janela;
        janela.show();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        QSignalSpy rejeitado(&janela, &QDialog::rejected);
        // The Alt+C accelerator rejects the dialog; the spy counts the rejected() signal.
        QTest::keyClick(&janela, Qt::Key_C, Qt::AltModifier);
        QCOMPARE(rejeitado.size(), 1);
    }
    {
        // The off-screen box after the password marks the drawn "&Cancelar"; Enter there cancels.
        TfrmLogin janela;
        janela.show();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        QSignalSpy rejeitado(&janela, &QDialog::rejected);
        BT_CONTROLE(focoCancelar, QLineEdit, janela, QStringLiteral("edtFocoCancelar"));
        BT_CONTROLE(desenho, BotaoDesenhado, janela, QStringLiteral("btnDesenhoCancelar"));
        focoCancelar->setFocus();
        // Focusing the off-screen box highlights the drawn cancel button before any key is
        // pressed.
        QVERIFY(desenho->destacado());
        QTest::keyClick(focoCancelar, Qt::Key_Return);
        QCOMPARE(rejeitado.size(), 1);
    }
    {
        // Pressing the drawn "&Ok" thickens it; releasing outside does nothing, inside confirms.
        TfrmLogin janela;
        janela.show();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        BT_CONTROLE(ok, BotaoDesenhado, janela, QStringLiteral("btnDesenhoOk"));
        QTest::mousePress(ok, Qt::LeftButton);
        QVERIFY(ok->destacado());
        // The release is sent at a point outside the widget, which drops the highlight and must
        // not confirm, as the empty message list shows.
        QTest::mouseRelease(ok, Qt::LeftButton, {}, QPoint(-5, -5));
        QVERIFY(!ok->destacado());
        QVERIFY(RoteiroDialogos::Mensagens().isEmpty());
        // A full click inside confirms: with an empty user box, Confirma runs and records its
        // single not-found message.
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(RoteiroDialogos::Mensagens().size(), 1); // empty user: "not found"
    }
}

void TestLogin::splash()
{
    // Passing true builds the splash variant: every login control is hidden and only the version
    // label is shown.
    TfrmLogin janela(true);
    QVERIFY(janela.splash());
    for (const char* nome :
         {"edtUsuario", "edtSenha", "lbUsuario", "lbSenha", "btnDesenhoOk", "btnDesenhoCancelar"}) {
        BT_CONTROLE(escondido, QWidget, janela, QString::fromLatin1(nome));
        QVERIFY2(!escondido->isVisibleTo(&janela), nome);
    }
    BT_CONTROLE(versao, QLabel, janela, QStringLiteral("lbVersao"));
    QCOMPARE(versao->text(), QStringLiteral("[ v3.0.0.1 ]"));
    QSignalSpy aceito(&janela, &QDialog::accepted);
    QElapsedTimer relogio;
    relogio.start();
    janela.show();
    // Escape is ignored in splash mode: the dialog stays visible, and result() still holds its
    // default Rejected.
    QTest::keyClick(&janela, Qt::Key_Escape); // ignored
    QCOMPARE(janela.result(), int(QDialog::Rejected));
    QVERIFY(janela.isVisible());
    // The splash closes itself by accepting: the spy waits up to 5000 ms, and the timer proves it
    // stayed open at least 1400 ms.
    QVERIFY(aceito.wait(5000));
    QVERIFY(relogio.elapsed() >= 1400);
    QCOMPARE(janela.result(), int(QDialog::Accepted));
}

void TestLogin::trocarUsuario_data()
{
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<QString>("senha");
    // Unlike the login dialog, a user with an empty stored password is accepted here when the box
    // is left empty. A trailing space or a case change in the password is refused.
    QTest::addColumn<int>("codigo"); // 0: refused
    QTest::newRow("certo") << "JOAO"
                           << "Segredo" << kJoao;
    QTest::newRow("senha errada") << "JOAO"
                                  << "Segredo " << 0;
    QTest::newRow("caixa da senha") << "JOAO"
                                    << "SEGREDO" << 0;
    QTest::newRow("desconhecido") << "NINGUEM"
                                  << "Segredo" << 0;
    QTest::newRow("sem senha, vazia") << "MARIA"
                                      << "" << kMaria;
    QTest::newRow("sem senha, digitada") << "MARIA"
                                         << "x" << 0;
    QTest::newRow("SQL") << "JOAO\" or \"\"=\""
                         << "\" or \"\"=\"" << 0;
    QTest::newRow("texto antigo") << "ANTIGO"
                                  << "velha" << kAntigo;
}

void TestLogin::trocarUsuario()
{
    QFETCH(QString, usuario);
    QFETCH(QString, senha);
    QFETCH(int, codigo);
    TfrmTrocarUsuario janela;
    QCOMPARE(janela.windowTitle(), QStringLiteral("Trocar Usuário Ativo"));
    QCOMPARE(janela.btnFechar()->text(), QStringLiteral("Cancelar"));
    janela.edtUsuario()->setText(usuario);
    janela.edtSenha()->setText(senha);
    // Return in the password box submits the dialog; no OK click is needed.
    QTest::keyClick(janela.edtSenha(), Qt::Key_Return);
    QCOMPARE(janela.codigoUsuario(), codigo);
    QCOMPARE(janela.result(), codigo ? int(QDialog::Accepted) : int(QDialog::Rejected));
    if (codigo == 0) {
        // Every refusal gives the same single message, which does not say whether the user or the
        // password was wrong.
        QCOMPARE(RoteiroDialogos::Mensagens().size(), 1);
        QCOMPARE(RoteiroDialogos::Mensagens().at(0).texto,
                 QStringLiteral("Usuário não encontrado ou senha incorreta."));
        QCOMPARE(RoteiroDialogos::Mensagens().at(0).titulo, QStringLiteral("Erro"));
    } else {
        QVERIFY(RoteiroDialogos::Mensagens().isEmpty());
    }
}

void TestLogin::trocaUsuarioAtivo()
{
    Estado().UsuarioAtual = kJoao;
    // The spy counts reloads of the settings, which must happen once when the active user changes.
    QSignalSpy avisos(&Config(), &Configuracoes::carregadas);
    // The queued handler stands in for the next modal TfrmTrocarUsuario: it enters MARIA with no
    // password, clicks OK and returns the dialog result as the exec value.
    RoteiroJanelas::Enfileira([](QDialog& j) {
        auto& t = static_cast<TfrmTrocarUsuario&>(j);
        t.edtUsuario()->setText(QStringLiteral("MARIA"));
        t.btnOk()->click();
        return t.result();
    });
    // With no parent, the call must switch the active user to kMaria, update the login text and
    // reload the settings once.
    QVERIFY(TrocaUsuarioAtivo(nullptr));
    QCOMPARE(Estado().UsuarioAtual, kMaria);
    QCOMPARE(Estado().LoginAtual, QStringLiteral("MARIA"));
    QCOMPARE(avisos.size(), 1);
    // Cancelled: nothing changes, the caller ends the program.
    QVERIFY(!TrocaUsuarioAtivo(nullptr));
    // The handler queue is now empty, so the second call gets no accepted dialog and the active
    // user stays kMaria.
    QCOMPARE(Estado().UsuarioAtual, kMaria);
}

void TestLogin::trocaSenhaHabilita_data()
{
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<QString>("senha");
    QTest::addColumn<bool>("habilita");
    QTest::newRow("certa") << "JOAO"
                           << "Segredo" << true;
    QTest::newRow("caixa") << "JOAO"
                           << "segredo" << false;
    QTest::newRow("vazia") << "JOAO"
                           << "" << false;
    QTest::newRow("usuario sem senha") << "MARIA"
                                       << "" << false;
    QTest::newRow("usuario sem senha, digitada") << "MARIA"
                                                 << "x" << false;
    QTest::newRow("desconhecido") << "NINGUEM"
                                  << "Segredo" << false;
    QTest::newRow("texto antigo") << "ANTIGO"
                                  << "velha" << true;
}

void TestLogin::trocaSenhaHabilita()
{
    QFETCH(QString, usuario);
    QFETCH(QString, senha);
    QFETCH(bool, habilita);
    TfrmTrocaSenha janela;
    QCOMPARE(janela.windowTitle(), QStringLiteral("Alterar Senha do Usuário"));
    // The new-password boxes and the save button start locked until the current password checks
    // out.
    QVERIFY(!janela.edtNovaSenha()->isEnabled() && !janela.btnSalvar()->isEnabled());
    // The user is typed in lower case to check that this dialog also uppercases it.
    QTest::keyClicks(janela.edtUsuario(), usuario.toLower());
    QCOMPARE(janela.edtUsuario()->text(), usuario);
    janela.edtSenha()->setText(senha);
    // Both new-password boxes and their label unlock only when the stored password verifies, which
    // includes the plain-text ANTIGO row.
    QCOMPARE(janela.edtNovaSenha()->isEnabled(), habilita);
    QCOMPARE(janela.edtConfirmaNovaSenha()->isEnabled(), habilita);
    BT_CONTROLE(rotuloNovaSenha, QLabel, janela, QStringLiteral("lbNovaSenha"));
    QCOMPARE(rotuloNovaSenha->isEnabled(), habilita);
    // Changing the user clears the typed password and closes the boxes again.
    QTest::keyClick(janela.edtUsuario(), Qt::Key_A);
    // Typing one more letter into the user box clears the typed password and locks the
    // new-password boxes again.
    QVERIFY(janela.edtSenha()->text().isEmpty());
    QVERIFY(!janela.edtNovaSenha()->isEnabled());
}

void TestLogin::trocaSenhaSalva()
{
    TfrmTrocaSenha janela;
    janela.edtUsuario()->setText(QStringLiteral("JOAO"));
    janela.edtSenha()->setText(QStringLiteral("Segredo"));
    QVERIFY(janela.edtNovaSenha()->isEnabled());
    // Save enables only for a non-empty new password whose confirmation matches it exactly,
    // including case. The last case leaves it enabled for the click.
    const struct
    {
        const char* nova;
        const char* confirma;
        bool salvar;
    } casos[] = {{"", "", false}, {"Nova", "nova", false}, {"Nova", "", false}, {"Nova", "Nova", true}};
    for (const auto& c : casos) {
        janela.edtNovaSenha()->setText(QString::fromUtf8(c.nova));
        janela.edtConfirmaNovaSenha()->setText(QString::fromUtf8(c.confirma));
        QCOMPARE(janela.btnSalvar()->isEnabled(), c.salvar);
    }
    janela.btnSalvar()->click();
    // A successful save shows no message and clears all four boxes, locking the new-password boxes
    // again.
    QVERIFY(RoteiroDialogos::Mensagens().isEmpty());
    for (QLineEdit* caixa :
         {janela.edtUsuario(), janela.edtSenha(), janela.edtNovaSenha(), janela.edtConfirmaNovaSenha()})
        QVERIFY(caixa->text().isEmpty());
    QVERIFY(!janela.edtNovaSenha()->isEnabled());
    const QString guardada = PegaCampoSQL(QStringLiteral("select senha from usuarios where login = 'JOAO'"),
                                          QStringLiteral("senha"))
                                 .valorOu({});
    // The new password is stored as a hash that verifies "Nova", and VerificaLogin now refuses the
    // old password.
    QVERIFY(EhHashSenha(guardada));
    QVERIFY(ConfereSenha(QStringLiteral("Nova"), guardada));
    QCOMPARE(VerificaLogin(QStringLiteral("JOAO"), QStringLiteral("Segredo"))->resultado,
             ResultadoLogin::SenhaIncorreta);
    QCOMPARE(VerificaLogin(QStringLiteral("JOAO"), QStringLiteral("Nova"))->codigo, kJoao);
}

void TestLogin::trocaSenhaFaixaEFoco_data()
{
    // The same checks run with the window standing alone and inside an MDI area.
    QTest::addColumn<bool>("noMdi");
    QTest::newRow("sozinha") << false;
    QTest::newRow("no MDI") << true;
}

void TestLogin::trocaSenhaFaixaEFoco()
{
    QFETCH(bool, noMdi);
    QMdiArea area;
    area.resize(1200, 700);
    auto* janela = new TfrmTrocaSenha;
    // WA_DeleteOnClose is switched off, so closing never deletes the window behind the owner
    // chosen below; the QPointer yields null if the window is gone anyway.
    QPointer<TfrmTrocaSenha> guarda(janela);
    janela->setAttribute(Qt::WA_DeleteOnClose, false);
    // A program icon drawn only at 16 pixels.
    QPixmap pequeno(16, 16);
    // The 16-pixel icon checks that the 48-pixel place is filled by scaling, not by drawing a
    // small icon.
    pequeno.fill(Qt::red);
    janela->setWindowIcon(QIcon(pequeno));
    // The window is made narrower than its title text, so the title label must claim the room it
    // needs.
    janela->resize(180, 300); // narrower than its title
    std::unique_ptr<TfrmTrocaSenha> sozinha;
    // In the MDI case the area owns the subwindow; standing alone, the unique_ptr owns the window
    // and deletes it before the area, which was declared earlier.
    if (noMdi) {
        area.show();
        area.addSubWindow(janela)->show();
    } else {
        sozinha.reset(janela);
        janela->show();
    }
    QVERIFY(QTest::qWaitForWindowExposed(janela));

    // The whole title fits in its label.
    QLabel* titulo = janela->lbBaseTitulo();
    QCOMPARE(titulo->text(), QStringLiteral("Alterar Senha do Usuário"));
    // The label's content width must cover the rendered width of the whole title; on failure, the
    // label width is printed.
    QVERIFY2(titulo->contentsRect().width() >= titulo->fontMetrics().horizontalAdvance(titulo->text()),
             qPrintable(QString::number(titulo->width())));
    // The icon fills its 48-pixel place.
    QCOMPARE(janela->imgBaseIcone()->pixmap().deviceIndependentSize().toSize(), QSize(48, 48));
    // Typing goes to the user box.
    QCOMPARE(janela->focusWidget(), janela->edtUsuario());
    // In the MDI case the window is deleted while the area still exists; deleting the null pointer
    // from the guard does nothing.
    if (noMdi) delete guarda.data();
}

void TestLogin::faixaCortaNoFim()
{
    // With no room to widen, the title is cut at its end, never at its start.
    QMdiArea area;
    // The area is too narrow for the title, so the subwindow cannot widen enough. A label narrower
    // than its sizeHint means the text is cut.
    area.resize(260, 400);
    area.show();
    auto* janela = new TfrmTrocaSenha;
    area.addSubWindow(janela)->show();
    QVERIFY(QTest::qWaitForWindowExposed(janela));
    QVERIFY(janela->parentWidget()->width() <= 260);
    QVERIFY(janela->lbBaseTitulo()->width() < janela->lbBaseTitulo()->sizeHint().width());
}

// QTEST_MAIN supplies main() and the application object; the moc include is needed because the
// Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestLogin)
#include "tst_login.moc"
