// Sending e-mail through a real SMTP server on loopback (aiosmtpd started by the test): plain,
// with login, an attachment with an accented name, a refused recipient, a wrong password and an
// unreachable server; the recipients rule of "Para".
#include "servidorsmtp.h"
#include "tools/email.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Loopback server settings. Authentication is on exactly when a user name is given, so
// Local(porta) exercises the path with no login.
ServidorEmail Local(int porta, const QString& usuario = QString(), const QString& senha = QString())
{
    ServidorEmail s;
    s.host = QStringLiteral("127.0.0.1");
    s.porta = porta;
    s.autenticacao = !usuario.isEmpty();
    s.usuario = usuario;
    s.senha = senha;
    return s;
}

// Two recipients, plus an accented sender name, subject and body, so the checks show whether
// non-ASCII text survives the trip to the server.
MensagemEmail Mensagem()
{
    MensagemEmail m;
    m.remetente = QStringLiteral("origem@exemplo.test");
    m.nomeRemetente = QStringLiteral("João da Silva");
    m.destinatarios = {QStringLiteral("um@exemplo.test"), QStringLiteral("dois@exemplo.test")};
    m.assunto = QStringLiteral("Estudo de ação e reflexão");
    m.corpo = QStringLiteral("Primeira linha com acentuação.\nSegunda linha.");
    return m;
}

} // namespace

class TesteEmail : public QObject
{
    Q_OBJECT
private slots:
    void destinatarios_data();
    void destinatarios();
    void textosDeFalha_data();
    void textosDeFalha();
    void enviaSemAutenticacao();
    void enviaComAutenticacaoEAnexo();
    void senhaErrada();
    void destinatarioRecusado();
    void servidorInalcancavel();
    void anexoAusente();
};

void TesteEmail::destinatarios_data()
{
    QTest::addColumn<QString>("para");
    QTest::addColumn<QStringList>("esperados");
    QTest::newRow("dois") << "a@x.test;b@x.test" << QStringList{"a@x.test", "b@x.test"};
    QTest::newRow("ponto e vírgula no fim") << "a@x.test;" << QStringList{"a@x.test"};
    QTest::newRow("resto de dois caracteres") << "a@x.test;ab" << QStringList{"a@x.test"};
    QTest::newRow("resto de três caracteres") << "a@x.test;abc" << QStringList{"a@x.test", "abc"};
    QTest::newRow("só brancos") << "    " << QStringList{};
    QTest::newRow("partes sem aparar") << "  a@x.test; b@x.test  " << QStringList{"a@x.test", " b@x.test"};
}

void TesteEmail::destinatarios()
{
    QFETCH(QString, para);
    QFETCH(QStringList, esperados);
    QCOMPARE(DestinatariosEmail(para), esperados);
}

// Replies 550, 554 and 530 all map to the refused-recipient text, and 535 maps to the
// wrong-credentials text. Any other reply is shown unchanged. A connection failure gets its own
// text whatever the raw message says.
void TesteEmail::textosDeFalha_data()
{
    QTest::addColumn<int>("falha");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("esperado");
    const int resposta = int(FalhaEmail::Resposta);
    const QString recusado = QStringLiteral(
        "Endereço do destinatário rejeitado pelo servidor. Revise os destinatários e tente novamente.");
    QTest::newRow("550") << resposta << "550 5.1.1 rejected" << recusado;
    QTest::newRow("554") << resposta << "554 no" << recusado;
    QTest::newRow("530") << resposta << "530 auth" << recusado;
    QTest::newRow("535")
        << resposta << "535 5.7.8 Authentication credentials invalid"
        << "Nome do Usuário ou Senha Inválidos. Revise a configuração do servidor de e-mails.";
    QTest::newRow("outra resposta") << resposta << "452 mailbox full"
                                    << "452 mailbox full";
    QTest::newRow("conexão")
        << int(FalhaEmail::Conexao) << "Failed to connect"
        << "Conexão com o Servidor de SMTP inválida. Revise a configuração e tente novamente.";
}

void TesteEmail::textosDeFalha()
{
    QFETCH(int, falha);
    QFETCH(QString, texto);
    QFETCH(QString, esperado);
    // The failure kind travels through the data table as an int and is cast back to FalhaEmail
    // here.
    QCOMPARE(TextoFalhaEmail({FalhaEmail(falha), texto}), esperado);
}

void TesteEmail::enviaSemAutenticacao()
{
    // porta() above 0 shows the test server started and reported where it listens.
    ServidorSMTP servidor;
    QVERIFY(servidor.porta() > 0);
    // Starting below any byte count lets the last check prove the progress callback ran at least
    // once.
    qint64 maiorProgresso = -1;
    const EnvioEmail envio = EnviaEmail(Local(servidor.porta()), Mensagem(), [&](qint64 enviado, qint64) {
        maiorProgresso = qMax(maiorProgresso, enviado);
        return true;
    });
    QVERIFY2(envio.ok(), qPrintable(envio.texto));
    QCOMPARE(servidor.quantas(), 1);
    // The first message the server received, as a JSON object with envelope, headers, body and
    // attachments.
    const QJsonObject m = servidor.recebida(1);
    QCOMPARE(m[QStringLiteral("mail_from")].toString(), QStringLiteral("origem@exemplo.test"));
    QCOMPARE(m[QStringLiteral("rcpt_tos")].toArray().size(), 2);
    QCOMPARE(m[QStringLiteral("subject")].toString(), QStringLiteral("Estudo de ação e reflexão"));
    QVERIFY(m[QStringLiteral("from")].toString().contains(QStringLiteral("João da Silva")));
    // Compared after trimming, so line breaks around the body do not matter.
    QCOMPARE(m[QStringLiteral("body")].toString().trimmed(),
             QStringLiteral("Primeira linha com acentuação.\nSegunda linha."));
    QVERIFY(m[QStringLiteral("anexos")].toArray().isEmpty());
    QVERIFY(maiorProgresso >= 0);
}

void TesteEmail::enviaComAutenticacaoEAnexo()
{
    // The server accepts only the login usuario with password segredo.
    ServidorSMTP servidor(QStringLiteral("usuario:segredo"));
    QVERIFY(servidor.porta() > 0);
    QTemporaryDir pasta;
    // The accented file name must arrive unchanged as the attachment name.
    const QString caminho = pasta.filePath(QStringLiteral("Lição de ânimo.rtf"));
    QByteArray bytes;
    // 3000 bytes cycling through 0..255 cover every byte value, NUL and high bytes included, so
    // the base64 round trip checks binary content exactly.
    for (int i = 0; i < 3000; ++i)
        bytes += char(i % 256);
    {
        QFile f(caminho);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    MensagemEmail m = Mensagem();
    m.anexos = {caminho};
    const ServidorEmail s = Local(servidor.porta(), QStringLiteral("usuario"), QStringLiteral("segredo"));
    const EnvioEmail envio = EnviaEmail(s, m);
    QVERIFY2(envio.ok(), qPrintable(envio.texto));
    const QJsonArray anexos = servidor.recebida(1)[QStringLiteral("anexos")].toArray();
    QCOMPARE(anexos.size(), 1);
    QCOMPARE(anexos[0].toObject()[QStringLiteral("nome")].toString(), QStringLiteral("Lição de ânimo.rtf"));
    QCOMPARE(QByteArray::fromBase64(anexos[0].toObject()[QStringLiteral("dados")].toString().toLatin1()),
             bytes);
}

void TesteEmail::senhaErrada()
{
    ServidorSMTP servidor(QStringLiteral("usuario:segredo"));
    QVERIFY(servidor.porta() > 0);
    const ServidorEmail s = Local(servidor.porta(), QStringLiteral("usuario"), QStringLiteral("errada"));
    const EnvioEmail envio = EnviaEmail(s, Mensagem());
    // A refused login is a server reply, not a connection failure. Its raw text keeps the 535
    // code.
    QCOMPARE(envio.falha, FalhaEmail::Resposta);
    QVERIFY2(envio.texto.contains(QStringLiteral("535")), qPrintable(envio.texto));
    // Nothing may be delivered when login fails.
    QCOMPARE(servidor.quantas(), 0);
}

void TesteEmail::destinatarioRecusado()
{
    ServidorSMTP servidor;
    QVERIFY(servidor.porta() > 0);
    MensagemEmail m = Mensagem();
    m.destinatarios = {QStringLiteral("recusado@exemplo.test")};
    const EnvioEmail envio = EnviaEmail(Local(servidor.porta()), m);
    QCOMPARE(envio.falha, FalhaEmail::Resposta);
    // The raw text keeps the server's reply code, while TextoFalhaEmail turns it into the
    // user-facing message.
    QVERIFY2(envio.texto.startsWith(QStringLiteral("550")), qPrintable(envio.texto));
    QVERIFY(TextoFalhaEmail(envio).startsWith(QStringLiteral("Endereço do destinatário rejeitado")));
    // Refusing the only recipient means no message is stored.
    QCOMPARE(servidor.quantas(), 0);
}

void TesteEmail::servidorInalcancavel()
{
    // A port that was free a moment ago: nobody listens there.
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    QVERIFY(s >= 0);
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // sin_port is left 0 by the value initialisation, so bind lets the kernel pick a free loopback
    // port, read back by getsockname.
    QCOMPARE(bind(s, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco), 0);
    socklen_t tamanho = sizeof endereco;
    QCOMPARE(getsockname(s, reinterpret_cast<sockaddr*>(&endereco), &tamanho), 0);
    const int porta = ntohs(endereco.sin_port);
    // After close nothing listens there, so the connection is refused and must be reported as
    // Conexao.
    close(s);
    const EnvioEmail envio = EnviaEmail(Local(porta), Mensagem());
    QCOMPARE(envio.falha, FalhaEmail::Conexao);
}

void TesteEmail::anexoAusente()
{
    MensagemEmail m = Mensagem();
    m.anexos = {QStringLiteral("/nao/existe/Estudo.rtf")};
    // The port does not matter for the expected result: the case expects the Anexo failure naming
    // the missing path, not a connection failure.
    const EnvioEmail envio = EnviaEmail(Local(1), m);
    QCOMPARE(envio.falha, FalhaEmail::Anexo);
    QVERIFY(envio.texto.contains(QStringLiteral("/nao/existe/Estudo.rtf")));
}

QTEST_GUILESS_MAIN(TesteEmail)
#include "tst_email.moc"
