// The e-mail window: its checks in order, the password from the keyring or asked for this
// sending, and a refused login that keeps what was typed; sent to an SMTP server on loopback.
// The sending runs off the window thread: a server that stalls is left at once with Cancelar.
#include "banco/conexao.h"
#include "banco/sql.h"
#include "base/cofre.h"
#include "base/configuracoes.h"
#include "base/estado.h"
#include "ferramentas/ui/frmenviaremail.h"
#include "kit/dialogos.h"
#include "servidorsmtp.h"
#include "support/ambiente.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTreeWidget>

namespace {

// Builds an in-memory vault, hands it to DefineCofre and returns a raw pointer so a test can
// inspect it afterwards. With an empty senha nothing is stored, so the vault holds no password.
// disponivel decides whether the window may use it at all.
CofreMemoria* InstalaCofre(bool disponivel, const QString& senha = QString())
{
    auto cofre = std::make_unique<CofreMemoria>();
    cofre->defineDisponivel(disponivel);
    if (!senha.isEmpty()) (void)cofre->grava(SenhaMail, senha);
    // Taken before the move, because after std::move the unique_ptr is empty and get() would give
    // null.
    CofreMemoria* p = cofre.get();
    DefineCofre(std::move(cofre));
    return p;
}

void Configura(int porta, bool autenticacao)
{
    Config().define(Configuracao::MailEmail, QStringLiteral("origem@exemplo.test"));
    Config().define(Configuracao::MailSMTP, QStringLiteral("127.0.0.1"));
    Config().define(Configuracao::MailPorta, porta);
    Config().define(Configuracao::MailAutenticacao, autenticacao);
    Config().define(Configuracao::MailUser, QStringLiteral("usuario"));
    // The loopback servers here speak no TLS: the user's choice for a local server.
    Config().define(Configuracao::MailPermiteSemTLS, autenticacao);
}

// Enviar, then the end of the sending it started: whether the message went.
bool Envia(TfrmEnviarEmail& janela)
{
    // The spy is attached before Enviar, so an end signal emitted during Enviar itself is still
    // recorded.
    QSignalSpy fim(&janela, &TfrmEnviarEmail::envioTerminado);
    // A false return means a check refused the sending before it began, so no end signal will come
    // and there is nothing to wait for.
    if (!janela.Enviar()) return false;
    // wait runs the event loop for up to 60 s, and a timeout counts as a failed sending.
    if (!fim.wait(60000)) return false;
    // The first argument of the first end signal tells whether the message went.
    return fim.first().first().toBool();
}

// An SMTP server on this thread that follows the conversation up to DATA and then reads no more:
// the sending stalls with the message half sent, and only gets that far while this thread's
// event loop runs.
class ServidorParado : public QObject
{
public:
    ServidorParado()
    {
        // With no port given, listen asks for any free port. If listening fails, serverPort()
        // gives 0, which tests catch through porta() > 0.
        m_servidor.listen(QHostAddress::LocalHost);
        connect(&m_servidor, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = m_servidor.nextPendingConnection()) {
                // Parenting each socket to the server object deletes it along with the server at
                // the end of the test.
                s->setParent(this);
                // The greeting goes out at once, because an SMTP client waits for the 220 line
                // before it sends anything.
                s->write("220 parado\r\n");
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    // The per-socket "dados" property marks a connection that reached DATA. Once
                    // it is set this loop stops reading, so every byte after DATA stays unread.
                    while (!s->property("dados").toBool() && s->canReadLine()) {
                        const QByteArray linha = s->readLine().trimmed().toUpper();
                        if (linha.startsWith("DATA")) {
                            // From here on nothing is read: the client's writes fill the buffers.
                            s->setReadBufferSize(64 * 1024);
                            s->setProperty("dados", true);
                            // Counts the connections that got as far as DATA; the test waits for
                            // this to reach 1 before checking progress.
                            ++m_emDados;
                            s->write("354 envie\r\n");
                        } else if (linha.startsWith("QUIT")) {
                            s->write("221 fim\r\n");
                        } else {
                            s->write("250 ok\r\n");
                        }
                    }
                });
            }
        });
    }
    // Gives 0 when listen failed.
    int porta() const { return m_servidor.serverPort(); }
    int emDados() const { return m_emDados; }

private:
    QTcpServer m_servidor;
    int m_emDados = 0;
};

} // namespace

// Windows are built against one shared test database and a settings store cleared before each
// test. Dialogs are scripted, so the windows' messages are read back from
// RoteiroDialogos::Mensagens instead of being shown.
class TesteEnviarEmail : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void verificacoesEmOrdem_data();
    void verificacoesEmOrdem();
    void enviaComSenhaDoCofre();
    void senhaPedidaSemCofre();
    void loginRecusadoMantemOTexto();
    void loginSemTLSRecusado();
    void enderecoInvalidoAoDigitar();
    void anexos();
    void servidorParadoCancelado_data();
    void servidorParadoCancelado();

private:
    // Holds the data folder for the whole run; the database created in initTestCase lives inside
    // it.
    PastaDadosTeste m_pasta;
};

void TesteEnviarEmail::initTestCase()
{
    QVERIFY(m_pasta.valido());
    // An empty string from CriaBancoTeste means the database was created; anything else is the
    // error text, which fails the comparison.
    QCOMPARE(CriaBancoTeste(m_pasta.caminho() + QStringLiteral("BibliaTessar.db")), QString());
    // User 1 is the one init selects; this name is expected in the From header sent in
    // enviaComSenhaDoCofre.
    QVERIFY(ExecutaSQL(
                QStringLiteral("insert into usuarios (codigo, login, nome) values (1, 'ana', 'Ana Lúcia')"))
                .ok());
    RoteiroDialogos::Ativa();
}

void TesteEnviarEmail::init()
{
    Estado().UsuarioAtual = 1;
    // Clearing leaves every mail key unset, so each test starts with no account until Configura or
    // its own defines run. Clearing the dialog record makes message counts start from zero in each
    // test.
    Config().limpa();
    RoteiroDialogos::Limpa();
}

void TesteEnviarEmail::cleanupTestCase()
{
    // Closes the shared connection opened through CriaBancoTeste.
    FechaBanco(cnxBiblia);
}

void TesteEnviarEmail::verificacoesEmOrdem_data()
{
    QTest::addColumn<QString>("para");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("smtp");
    QTest::addColumn<int>("porta");
    QTest::addColumn<QString>("inicio");
    // Everything is empty or blank here, yet the expected message is about the recipient.
    // Recipients are checked before any setting, and a Para holding only spaces counts as empty.
    QTest::newRow("só brancos em Para, antes das configurações")
        << "   "
        << ""
        << "" << 0 << "Não foi informado nenhum destinatário.";
    // Each later row fills in every field checked before the one it leaves wrong, so the expected
    // message pins down both the check and its place in the order.
    QTest::newRow("sem origem") << "a@x.test"
                                << ""
                                << "h" << 25 << "Não foi definido um endereço de e-mail";
    QTest::newRow("sem servidor") << "a@x.test"
                                  << "o@x.test"
                                  << "" << 25 << "Não foi definido o servidor de mensagens (SMTP).";
    // A CR LF inside an address would let a second SMTP command ride along. The window must refuse
    // it, and the expected text shows the control characters written out as \r\n, not raw.
    QTest::newRow("Para com quebra de linha")
        << "um@exemplo.test\r\nRCPT TO:<intruso@exemplo.test>"
        << "o@x.test"
        << "h" << 25
        << QStringLiteral("O endereço de e-mail \"um@exemplo.test\\r\\nRCPT TO:<intruso@exemplo.test>\"");
    QTest::newRow("origem com quebra de linha")
        << "a@x.test"
        << "o@x.test\r\nQUIT"
        << "h" << 25 << QStringLiteral("O endereço de e-mail \"o@x.test\\r\\nQUIT\"");
    // Port 0 is reached only when recipient, origin address and server are all valid, so it is the
    // last of these checks.
    QTest::newRow("porta 0") << "a@x.test"
                             << "o@x.test"
                             << "h" << 0 << "Não foi definida uma porta para o envio de mensagens.";
}

void TesteEnviarEmail::verificacoesEmOrdem()
{
    QFETCH(QString, para);
    QFETCH(QString, email);
    QFETCH(QString, smtp);
    QFETCH(int, porta);
    QFETCH(QString, inicio);
    // Only these three keys are set before the window is built; the rest stay cleared from init.
    Config().define(Configuracao::MailEmail, email);
    Config().define(Configuracao::MailSMTP, smtp);
    Config().define(Configuracao::MailPorta, porta);
    TfrmEnviarEmail janela;
    janela.edtPara()->setText(para);
    // Enviar refuses here, so Envia returns false without waiting.
    QVERIFY(!Envia(janela));
    // Exactly one message: the first failing check stops the rest.
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 1);
    QVERIFY2(RoteiroDialogos::Mensagens().first().texto.startsWith(inicio),
             qPrintable(RoteiroDialogos::Mensagens().first().texto));
    QCOMPARE(RoteiroDialogos::Mensagens().first().titulo, QStringLiteral("Atenção !"));
}

void TesteEnviarEmail::enviaComSenhaDoCofre()
{
    // The server accepts the pair "usuario:segredo": the user Configura sets and the password
    // stored in the vault below.
    ServidorSMTP servidor(QStringLiteral("usuario:segredo"));
    QVERIFY(servidor.porta() > 0);
    InstalaCofre(true, QStringLiteral("segredo"));
    Configura(servidor.porta(), true);
    TfrmEnviarEmail janela;
    // The trailing semicolon leaves an empty piece that must be dropped, so two recipients reach
    // the server, not three.
    janela.edtPara()->setText(QStringLiteral("um@exemplo.test;dois@exemplo.test;"));
    janela.edtAssunto()->setText(QStringLiteral("Reunião"));
    janela.mmMsg()->setPlainText(QStringLiteral("Segue o estudo."));
    QVERIFY(Envia(janela));
    // A successful sending accepts the dialog.
    QCOMPARE(janela.result(), int(QDialog::Accepted));
    QCOMPARE(RoteiroDialogos::Mensagens().last().texto,
             QStringLiteral("A mensagem foi enviada com sucesso!"));
    QCOMPARE(RoteiroDialogos::Mensagens().last().titulo, QStringLiteral("Bíblia Tessar !"));
    const QJsonObject m = servidor.recebida(1);
    QCOMPARE(m[QStringLiteral("rcpt_tos")].toArray().size(), 2);
    QCOMPARE(m[QStringLiteral("subject")].toString(), QStringLiteral("Reunião"));
    // The From header carries the name of the current user from the usuarios table.
    QVERIFY(m[QStringLiteral("from")].toString().contains(QStringLiteral("Ana Lúcia")));
    // After success the status label is hidden again and Enviar is enabled for another sending.
    QVERIFY(!janela.lbMsg()->isVisibleTo(&janela));
    QVERIFY(janela.btnEnviar()->isEnabled());
}

void TesteEnviarEmail::senhaPedidaSemCofre()
{
    ServidorSMTP servidor(QStringLiteral("usuario:segredo"));
    QVERIFY(servidor.porta() > 0);
    // With the vault unavailable, the password has to come from a prompt, and no answer is queued
    // yet.
    CofreMemoria* cofre = InstalaCofre(false);
    Configura(servidor.porta(), true);
    TfrmEnviarEmail janela;
    janela.edtPara()->setText(QStringLiteral("um@exemplo.test"));
    // Cancelling the prompt sends nothing.
    QVERIFY(!Envia(janela));
    QCOMPARE(servidor.quantas(), 0);
    // Queues the answer for the next text prompt, so the second sending gets the password.
    RoteiroDialogos::RespondeTexto(QStringLiteral("segredo"));
    QVERIFY(Envia(janela));
    QCOMPARE(servidor.quantas(), 1);
    QVERIFY(cofre->senhas().isEmpty()); // asked for this sending only, kept nowhere
}

void TesteEnviarEmail::loginRecusadoMantemOTexto()
{
    ServidorSMTP servidor(QStringLiteral("usuario:segredo"));
    QVERIFY(servidor.porta() > 0);
    // The vault holds a password the server refuses.
    InstalaCofre(true, QStringLiteral("errada"));
    Configura(servidor.porta(), true);
    TfrmEnviarEmail janela;
    janela.edtPara()->setText(QStringLiteral("um@exemplo.test"));
    janela.mmMsg()->setPlainText(QStringLiteral("texto digitado"));
    QVERIFY(!Envia(janela));
    QCOMPARE(
        RoteiroDialogos::Mensagens().last().texto,
        QStringLiteral("Nome do Usuário ou Senha Inválidos. Revise a configuração do servidor de e-mails."));
    QCOMPARE(RoteiroDialogos::Mensagens().last().titulo, QStringLiteral("Erro !"));
    // What was typed stays in place after a refused login, so the user can fix the setting and
    // send again.
    QCOMPARE(janela.mmMsg()->toPlainText(), QStringLiteral("texto digitado"));
    QCOMPARE(janela.result(), int(QDialog::Rejected));
    // The fields are enabled again once the failed sending ends.
    QVERIFY(janela.edtPara()->isEnabled());

    // A refused recipient, without login this time.
    Config().define(Configuracao::MailAutenticacao, false);
    // A second server without login. The same window is reused, and the new port takes effect
    // because the settings are read at each Enviar.
    ServidorSMTP aberto;
    Config().define(Configuracao::MailPorta, aberto.porta());
    janela.edtPara()->setText(QStringLiteral("recusado@exemplo.test"));
    // The server refuses this recipient, and the window reports that as its own message.
    QVERIFY(!Envia(janela));
    QVERIFY(RoteiroDialogos::Mensagens().last().texto.startsWith(
        QStringLiteral("Endereço do destinatário rejeitado")));
}

void TesteEnviarEmail::loginSemTLSRecusado()
{
    ServidorSMTP servidor(QStringLiteral("usuario:segredo"));
    QVERIFY(servidor.porta() > 0);
    InstalaCofre(true, QStringLiteral("segredo"));
    Configura(servidor.porta(), true);
    // Authentication is on, plaintext login is not allowed and the server offers no TLS, so the
    // client must give up before sending any credentials.
    Config().define(Configuracao::MailPermiteSemTLS, false);
    TfrmEnviarEmail janela;
    janela.edtPara()->setText(QStringLiteral("um@exemplo.test"));
    QVERIFY(!Envia(janela));
    QVERIFY2(RoteiroDialogos::Mensagens().last().texto.contains(QStringLiteral("não oferece conexão segura")),
             qPrintable(RoteiroDialogos::Mensagens().last().texto));
    QCOMPARE(RoteiroDialogos::Mensagens().last().titulo, QStringLiteral("Erro !"));
    // No message was delivered.
    QCOMPARE(servidor.quantas(), 0);
    // Every command the server logged is checked: no AUTH line means the password never crossed
    // the unencrypted connection.
    for (const QString& linha : servidor.comandos())
        QVERIFY2(!linha.startsWith(QStringLiteral("AUTH"), Qt::CaseInsensitive), qPrintable(linha));
}

void TesteEnviarEmail::enderecoInvalidoAoDigitar()
{
    // No settings are needed, because the address check runs as Para is edited, before any
    // sending.
    TfrmEnviarEmail janela;
    janela.edtPara()->setText(QStringLiteral("um@exemplo.test;dois@exemplo.test\nQUIT"));
    // One bad piece among valid ones is enough to show the warning label. The label quotes that
    // piece with its newline written out as \n.
    QVERIFY(janela.lbParaInvalido()->isVisibleTo(&janela));
    QVERIFY2(janela.lbParaInvalido()->text().contains(QStringLiteral("dois@exemplo.test\\nQUIT")),
             qPrintable(janela.lbParaInvalido()->text()));
    janela.edtPara()->setText(QStringLiteral("um@exemplo.test;dois@exemplo.test"));
    // A valid list hides the warning again, and neither step raised a dialog.
    QVERIFY(!janela.lbParaInvalido()->isVisibleTo(&janela));
    QVERIFY(RoteiroDialogos::Mensagens().isEmpty());
}

void TesteEnviarEmail::anexos()
{
    TfrmEnviarEmail janela;
    // With no attachment selected, Remover only shows an explanation.
    janela.btnRemover()->click();
    QCOMPARE(RoteiroDialogos::Mensagens().last().texto,
             QStringLiteral("Selecione um anexo para poder removê-lo."));
    QTemporaryDir pasta;
    // The name has a space and non-ASCII letters. The grid must show it as the bare file name,
    // while anexos() keeps the full path.
    const QString caminho = pasta.filePath(QStringLiteral("Estudo de ação.rtf"));
    {
        QFile f(caminho);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("{\\rtf1 neutro}");
    }
    // Queues the path the file dialog returns when Inserir asks for one.
    RoteiroDialogos::RespondeArquivo(caminho);
    janela.btnInserir()->click();
    QCOMPARE(janela.gridAnexos()->topLevelItemCount(), 1);
    QCOMPARE(janela.gridAnexos()->topLevelItem(0)->text(0), QStringLiteral("Estudo de ação.rtf"));
    QCOMPARE(janela.anexos(), QStringList{caminho});

    // An attachment gone from the disk: the cause is shown and nothing is sent.
    ServidorSMTP servidor;
    QVERIFY(servidor.porta() > 0);
    // The window was built before these settings exist, and the sending still uses them, because
    // the account is read at sending time.
    Configura(servidor.porta(), false);
    janela.edtPara()->setText(QStringLiteral("um@exemplo.test"));
    // The file is deleted after it was added, so the check has to happen at sending time, not when
    // the file is inserted.
    QFile::remove(caminho);
    QVERIFY(!Envia(janela));
    // The message names the missing path, and the server got nothing.
    QVERIFY(RoteiroDialogos::Mensagens().last().texto.contains(caminho));
    QCOMPARE(servidor.quantas(), 0);

    // Removal acts on the current item; once it is gone, the same window sends fine.
    janela.gridAnexos()->setCurrentItem(janela.gridAnexos()->topLevelItem(0));
    janela.btnRemover()->click();
    QCOMPARE(janela.gridAnexos()->topLevelItemCount(), 0);
    QVERIFY(Envia(janela));
    QCOMPARE(servidor.quantas(), 1);
}

void TesteEnviarEmail::servidorParadoCancelado_data()
{
    QTest::addColumn<bool>("fechando");
    QTest::newRow("Cancelar") << false;
    QTest::newRow("fechar a janela") << true;
}

void TesteEnviarEmail::servidorParadoCancelado()
{
    QFETCH(bool, fechando);
    // The stalling server lives on this thread, so it only answers while this thread processes
    // events, which the QTRY macros below do.
    ServidorParado servidor;
    QVERIFY(servidor.porta() > 0);
    // No authentication, so neither the vault nor a password prompt is involved.
    Configura(servidor.porta(), false);
    // More than the socket buffers hold, so the sending stops in the middle of the message.
    QTemporaryDir pasta;
    const QString anexo = pasta.filePath(QStringLiteral("grande.bin"));
    {
        QFile f(anexo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // One 1 MiB block written 24 times gives 24 MiB.
        QByteArray bloco(1024 * 1024, '\0');
        for (int i = 0; i < bloco.size(); ++i)
            bloco[i] = char(quint32(i) * 7919u % 251u);
        for (int i = 0; i < 24; ++i)
            QCOMPARE(f.write(bloco), bloco.size());
    }
    TfrmEnviarEmail janela;
    janela.edtPara()->setText(QStringLiteral("um@exemplo.test"));
    janela.mmMsg()->setPlainText(QStringLiteral("texto digitado"));
    // Added directly rather than through the file dialog, so no dialog answer needs queuing.
    janela.AdicionaAnexo(anexo);
    QSignalSpy fim(&janela, &TfrmEnviarEmail::envioTerminado);
    int tiques = 0;
    // A 10 ms timer on this thread: if ticks keep coming while the sending is stuck, this thread's
    // event loop is not blocked.
    QTimer relogio;
    connect(&relogio, &QTimer::timeout, this, [&tiques] { ++tiques; });
    relogio.start(10);

    // Enviar returns at once; the server, on this thread, takes the conversation to DATA only
    // because the window thread goes on handling events.
    QVERIFY(janela.Enviar());
    // Right after Enviar the window is in its sending state: Enviar disabled, Cancelar shown and
    // enabled.
    QVERIFY(janela.enviando());
    QVERIFY(!janela.btnEnviar()->isEnabled());
    QVERIFY(janela.btnCancelar()->isVisibleTo(&janela) && janela.btnCancelar()->isEnabled());
    // The server has entered DATA, so the client is now writing the message body.
    QTRY_COMPARE_WITH_TIMEOUT(servidor.emDados(), 1, 20000);
    // The progress bar has a known total and has moved, so part of the message was written before
    // the stall.
    QTRY_VERIFY_WITH_TIMEOUT(janela.pbEnvio()->maximum() > 0 && janela.pbEnvio()->value() > 0, 20000);
    const int tiquesAntes = tiques;
    QTRY_VERIFY(tiques > tiquesAntes + 3); // the stall holds nothing up here
    QVERIFY(janela.enviando());
    // No end signal yet: the sending is still stalled.
    QVERIFY(fim.isEmpty());

    // The server would keep the sending forever: the cancel drops the connection.
    if (fechando)
        janela.reject();
    else
        janela.btnCancelar()->click();
    // The end signal may already have come during the click or the reject, so the spy's count is
    // checked before waiting.
    QVERIFY(fim.size() == 1 || fim.wait(20000));
    // A cancelled sending ends as not sent.
    QCOMPARE(fim.first().first().toBool(), false);
    QVERIFY(!janela.enviando());
    // Cancelling raises no message box; if one appears, its text is printed with the failure.
    QVERIFY2(RoteiroDialogos::Mensagens().isEmpty(), qPrintable(RoteiroDialogos::Mensagens().value(0).texto));
    QCOMPARE(janela.mmMsg()->toPlainText(), QStringLiteral("texto digitado"));
    if (fechando) {
        // Closing the window counts as a reject.
        QCOMPARE(janela.result(), int(QDialog::Rejected));
    } else {
        // Cancelar keeps the window open with a status line and puts it back in its editing state,
        // with Cancelar hidden.
        QCOMPARE(janela.lbMsg()->text(), QStringLiteral("Envio cancelado."));
        QVERIFY(janela.lbMsg()->isVisibleTo(&janela));
        QVERIFY(janela.btnEnviar()->isEnabled() && janela.edtPara()->isEnabled());
        QVERIFY(!janela.btnCancelar()->isVisibleTo(&janela));
    }
}

QTEST_MAIN(TesteEnviarEmail)
#include "tst_enviaremail.moc"
