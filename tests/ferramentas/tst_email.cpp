// Sending e-mail through a real SMTP server on loopback (aiosmtpd started by the test): plain,
// with login over STARTTLS, an attachment with an accented name, a refused recipient, a wrong
// password and an unreachable server; the recipients rule of "Para"; pasted line breaks that
// try to smuggle commands or headers; a login never sent without TLS unless allowed.
#include "servidorsmtp.h"
#include "ferramentas/email.h"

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

// A server that requires STARTTLS with its self-signed certificate trusted through the test seam.
ServidorEmail Seguro(const ServidorSMTP& servidor, const QString& usuario, const QString& senha)
{
    ServidorEmail s = Local(servidor.porta(), usuario, senha);
    // The CA path points into the ServidorSMTP's temporary folder, so that object must outlive the
    // send for the certificate to be found.
    s.arquivoCA = servidor.certificado();
    return s;
}

// The command names the server read (the first word of each line).
QStringList NomesDosComandos(const ServidorSMTP& servidor)
{
    QStringList nomes;
    for (const QString& linha : servidor.comandos())
        nomes << linha.section(QLatin1Char(' '), 0, 0).toUpper();
    return nomes;
}

// This fixed message is what the assertions compare against: two recipients, an accented sender
// name and subject, and a body whose two lines are joined by a bare LF.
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

// Each slot with a matching _data slot is run by QtTest once per row of its table.
class TesteEmail : public QObject
{
    Q_OBJECT
private slots:
    void destinatarios_data();
    void destinatarios();
    void textosDeFalha_data();
    void textosDeFalha();
    void enderecos_data();
    void enderecos();
    void injecaoNaoChegaAoServidor_data();
    void injecaoNaoChegaAoServidor();
    void loginETLS_data();
    void loginETLS();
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

void TesteEmail::textosDeFalha_data()
{
    QTest::addColumn<int>("falha");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("esperado");
    // All Resposta rows carry a raw server reply. 550, 554 and 530 share the rejected-recipient
    // text, 535 gets the credentials text, and any other code, here 452, is passed through
    // unchanged.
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
    // The int column is cast back to FalhaEmail and combined with the server text to build the
    // argument of TextoFalhaEmail.
    QCOMPARE(TextoFalhaEmail({FalhaEmail(falha), texto}), esperado);
}

void TesteEmail::enderecos_data()
{
    QTest::addColumn<QString>("endereco");
    QTest::addColumn<bool>("valido");
    // An address is accepted with outer blanks. Any control character (CR, LF, tab), U+2028, '>',
    // an inner blank, a comma, a missing '@' or an empty string makes it invalid.
    QTest::newRow("simples") << "ana@exemplo.test" << true;
    QTest::newRow("brancos em volta") << "  ana.lucia+estudos@mail.exemplo.test " << true;
    QTest::newRow("CR LF no meio") << "ana@exemplo.test\r\nQUIT" << false;
    QTest::newRow("LF no fim") << "ana@exemplo.test\n" << false;
    QTest::newRow("tabulação") << "ana@exemplo.test\t" << false;
    QTest::newRow("sinal de maior") << "ana@exemplo.test>" << false;
    QTest::newRow("espaço no meio") << "ana @exemplo.test" << false;
    QTest::newRow("sem arroba") << "exemplo.test" << false;
    QTest::newRow("dois endereços") << "ana@exemplo.test,bia@exemplo.test" << false;
    QTest::newRow("separador de linha Unicode") << QStringLiteral("ana@exemplo.test\u2028") << false;
    QTest::newRow("vazio") << "" << false;
}

void TesteEmail::enderecos()
{
    QFETCH(QString, endereco);
    QFETCH(bool, valido);
    QCOMPARE(EnderecoEmailValido(endereco), valido);
}

void TesteEmail::injecaoNaoChegaAoServidor_data()
{
    // Texts as a user might paste them into a box; each tries to add a recipient, a header or a
    // whole forged conversation for intruso@exemplo.test.
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("recusado"); // refused before connecting, naming the address
    // Rows with recusado true put the text into an address (Para or remetente), where EnviaEmail
    // must refuse. Rows with false put it into the subject or the sender name, where the send must
    // succeed with the breaks flattened.
    QTest::newRow("Para com CR LF e RCPT") << "para"
                                           << "um@exemplo.test\r\nRCPT TO:<intruso@exemplo.test>" << true;
    QTest::newRow("Para com conversa forjada")
        << "para"
        << "um@exemplo.test>\r\nDATA\r\nSubject: forjada\r\n\r\nforjada\r\n.\r\nMAIL "
           "FROM:<x@exemplo.test>\r\n"
           "RCPT TO:<intruso@exemplo.test>\r\nQUIT"
        << true;
    QTest::newRow("Para com LF sozinho") << "para"
                                         << "um@exemplo.test\nRCPT TO:<intruso@exemplo.test>" << true;
    QTest::newRow("Para com CR sozinho") << "para"
                                         << "um@exemplo.test\rRCPT TO:<intruso@exemplo.test>" << true;
    // This row has no line break. A '>' followed by a blank and a parameter is still refused,
    // because both are invalid in an address.
    QTest::newRow("Para com parâmetro de RCPT")
        << "para"
        << "um@exemplo.test> ORCPT=rfc822;intruso@exemplo.test" << true;
    QTest::newRow("remetente com CR LF") << "remetente"
                                         << "origem@exemplo.test>\r\nRCPT TO:<intruso@exemplo.test>" << true;
    QTest::newRow("assunto com Bcc") << "assunto"
                                     << "Estudo\r\nBcc: intruso@exemplo.test" << false;
    QTest::newRow("assunto acentuado com corpo forjado")
        << "assunto"
        << "Reflexão\r\n\r\nforjada\r\n.\r\nRCPT TO:<intruso@exemplo.test>" << false;
    QTest::newRow("assunto com separador Unicode")
        << "assunto" << QStringLiteral("Estudo\u2028Bcc: intruso@exemplo.test") << false;
    QTest::newRow("nome com Bcc") << "nome"
                                  << "Ana\r\nBcc: intruso@exemplo.test" << false;
    // This row has no line break either. It must be sent, but from_enderecos is still checked to
    // hold only the real sender.
    QTest::newRow("nome com outro endereço") << "nome"
                                             << "Ana <intruso@exemplo.test>, Outro" << false;
}

void TesteEmail::injecaoNaoChegaAoServidor()
{
    QFETCH(QString, campo);
    QFETCH(QString, texto);
    QFETCH(bool, recusado);
    // A new server per row keeps comandos() and quantas() empty at the start. Its destructor ends
    // the process when the row returns.
    ServidorSMTP servidor;
    QVERIFY(servidor.porta() > 0);
    MensagemEmail m = Mensagem();
    m.destinatarios = {QStringLiteral("um@exemplo.test")};
    if (campo == QLatin1String("para")) m.destinatarios = DestinatariosEmail(texto);
    if (campo == QLatin1String("remetente")) m.remetente = texto;
    if (campo == QLatin1String("assunto")) m.assunto = texto;
    if (campo == QLatin1String("nome")) m.nomeRemetente = texto;
    // Local with no user means no AUTH and no TLS, which is why the plain command list is expected
    // below.
    const EnvioEmail envio = EnviaEmail(Local(servidor.porta()), m);
    if (recusado) {
        QCOMPARE(envio.falha, FalhaEmail::Endereco);
        QVERIFY2(envio.texto.startsWith(QStringLiteral("O endereço de e-mail \"")), qPrintable(envio.texto));
        // The refusal text quotes the offending address. Each injected text begins with the real
        // address of its field, so that beginning must appear after a quote mark.
        const QString nomeado = campo == QLatin1String("remetente") ? QStringLiteral("\"origem@exemplo.test")
                                                                    : QStringLiteral("\"um@exemplo.test");
        QVERIFY2(envio.texto.contains(nomeado), qPrintable(envio.texto));
        // No command read and no message stored show the refusal came before anything reached the
        // server.
        QVERIFY(servidor.comandos().isEmpty());
        QCOMPARE(servidor.quantas(), 0);
        return;
    }
    QVERIFY2(envio.ok(), qPrintable(envio.texto));
    QCOMPARE(servidor.quantas(), 1);
    // The conversation is the plain one, and nothing the user typed is in a command.
    QCOMPARE(NomesDosComandos(servidor), (QStringList{"EHLO", "MAIL", "RCPT", "DATA", "QUIT"}));
    QVERIFY(!servidor.comandos().join(QLatin1Char('\n')).contains(QStringLiteral("intruso")));
    const QJsonObject r = servidor.recebida(1);
    // rcpt_tos is the envelope list and to_enderecos the addresses of the To header, both as
    // reported by the server script. Both must hold only the one real recipient.
    QCOMPARE(r[QStringLiteral("rcpt_tos")].toArray().toVariantList(), QVariantList{"um@exemplo.test"});
    QCOMPARE(r[QStringLiteral("to_enderecos")].toArray().toVariantList(), QVariantList{"um@exemplo.test"});
    QCOMPARE(r[QStringLiteral("from_enderecos")].toArray().toVariantList(),
             QVariantList{"origem@exemplo.test"});
    for (const QJsonValue& c : r[QStringLiteral("cabecalhos")].toArray())
        QVERIFY2(c.toString().compare(QStringLiteral("Bcc"), Qt::CaseInsensitive) != 0, "Bcc forjado");
    // The line breaks became blanks; the rest of the text arrived.
    QString esperado;
    // Builds the expected text by turning every character below 32 and U+2028 into a blank. For
    // example, "Estudo\r\nBcc: x" becomes "Estudo  Bcc: x", with one blank each for CR and LF. The
    // subject must match that exactly apart from outer blanks. The From header is compared
    // simplified on both sides, so runs of blanks don't matter there.
    for (QChar c : texto)
        esperado += c.unicode() < 32 || c.unicode() == 0x2028 ? QChar(u' ') : c;
    if (campo == QLatin1String("assunto"))
        QCOMPARE(r[QStringLiteral("subject")].toString(), esperado.trimmed());
    else
        QVERIFY2(r[QStringLiteral("from")].toString().simplified().contains(esperado.simplified()),
                 qPrintable(r[QStringLiteral("from")].toString()));
}

void TesteEmail::loginETLS_data()
{
    // The columns say whether the server offers STARTTLS, whether its certificate is trusted
    // through arquivoCA, whether the user allowed login without TLS, and the failure expected. An
    // untrusted certificate gives Outra, not SemTLS.
    QTest::addColumn<bool>("servidorTLS");
    QTest::addColumn<bool>("confiaNoCertificado");
    QTest::addColumn<bool>("permiteSemTLS");
    QTest::addColumn<int>("falha");
    QTest::newRow("sem STARTTLS: recusado sem mandar a senha")
        << false << false << false << int(FalhaEmail::SemTLS);
    QTest::newRow("sem STARTTLS, permitido pelo usuário")
        << false << false << true << int(FalhaEmail::Nenhuma);
    QTest::newRow("com STARTTLS") << true << true << false << int(FalhaEmail::Nenhuma);
    QTest::newRow("com STARTTLS e certificado desconhecido")
        << true << false << false << int(FalhaEmail::Outra);
}

void TesteEmail::loginETLS()
{
    QFETCH(bool, servidorTLS);
    QFETCH(bool, confiaNoCertificado);
    QFETCH(bool, permiteSemTLS);
    QFETCH(int, falha);
    // Every row's server requires the login; only STARTTLS varies.
    ServidorSMTP servidor(QStringLiteral("usuario:segredo"), servidorTLS);
    QVERIFY(servidor.porta() > 0);
    ServidorEmail s = Local(servidor.porta(), QStringLiteral("usuario"), QStringLiteral("segredo"));
    s.permiteSemTLS = permiteSemTLS;
    if (confiaNoCertificado) s.arquivoCA = servidor.certificado();
    const EnvioEmail envio = EnviaEmail(s, Mensagem());
    QCOMPARE(int(envio.falha), falha);
    const QStringList comandos = NomesDosComandos(servidor);
    // On success AUTH must have been read. When TLS was offered, STARTTLS must come before AUTH,
    // so the password went over the encrypted channel.
    if (envio.ok()) {
        QCOMPARE(servidor.quantas(), 1);
        QVERIFY(comandos.contains(QStringLiteral("AUTH")));
        if (servidorTLS)
            QVERIFY(comandos.indexOf(QStringLiteral("STARTTLS")) < comandos.indexOf(QStringLiteral("AUTH")));
        return;
    }
    // On any failure the password was never sent and no message was stored. SemTLS is checked
    // through its user-facing text, and the certificate failure through the raw text.
    QVERIFY2(!comandos.contains(QStringLiteral("AUTH")), qPrintable(comandos.join(QLatin1Char(' '))));
    QCOMPARE(servidor.quantas(), 0);
    if (envio.falha == FalhaEmail::SemTLS)
        QVERIFY2(TextoFalhaEmail(envio).contains(QStringLiteral("não oferece conexão segura")),
                 qPrintable(TextoFalhaEmail(envio)));
    else
        QVERIFY2(envio.texto.startsWith(QStringLiteral("O certificado do servidor")),
                 qPrintable(envio.texto));
}

void TesteEmail::enviaSemAutenticacao()
{
    ServidorSMTP servidor;
    QVERIFY(servidor.porta() > 0);
    // Starting at -1 lets the final check prove the progress callback ran at least once. The
    // callback returns true on every call.
    qint64 maiorProgresso = -1;
    const EnvioEmail envio = EnviaEmail(Local(servidor.porta()), Mensagem(), [&](qint64 enviado, qint64) {
        maiorProgresso = qMax(maiorProgresso, enviado);
        return true;
    });
    QVERIFY2(envio.ok(), qPrintable(envio.texto));
    QCOMPARE(servidor.quantas(), 1);
    const QJsonObject m = servidor.recebida(1);
    QCOMPARE(m[QStringLiteral("mail_from")].toString(), QStringLiteral("origem@exemplo.test"));
    QCOMPARE(m[QStringLiteral("rcpt_tos")].toArray().size(), 2);
    QCOMPARE(m[QStringLiteral("subject")].toString(), QStringLiteral("Estudo de ação e reflexão"));
    QVERIFY(m[QStringLiteral("from")].toString().contains(QStringLiteral("João da Silva")));
    // The bare LF of Mensagem() must arrive as CR LF. trimmed() drops the line end after the last
    // line.
    QCOMPARE(m[QStringLiteral("body")].toString().trimmed(),
             QStringLiteral("Primeira linha com acentuação.\r\nSegunda linha."));
    QVERIFY(m[QStringLiteral("anexos")].toArray().isEmpty());
    QVERIFY(maiorProgresso >= 0);
    // Body lines end with CR LF on the wire, not with an encoded bare LF.
    const QString bruto = m[QStringLiteral("bruto")].toString();
    // In the raw message the accented letters appear quoted-printable encoded, and the line break
    // must be a real CR LF rather than "=0A", which would be an encoded bare LF.
    QVERIFY2(bruto.contains(QStringLiteral("acentua=C3=A7=C3=A3o.\r\nSegunda linha.")), qPrintable(bruto));
    QVERIFY(!bruto.contains(QStringLiteral("=0A")));
}

void TesteEmail::enviaComAutenticacaoEAnexo()
{
    ServidorSMTP servidor(QStringLiteral("usuario:segredo"), true);
    QVERIFY(servidor.porta() > 0);
    QTemporaryDir pasta;
    // The accented file name checks the attachment name survives encoding. Bytes 0 to 255 repeated
    // cover every byte value, so any text conversion of the data would fail the comparison.
    const QString caminho = pasta.filePath(QStringLiteral("Lição de ânimo.rtf"));
    QByteArray bytes;
    for (int i = 0; i < 3000; ++i)
        bytes += char(i % 256);
    {
        QFile f(caminho);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    MensagemEmail m = Mensagem();
    m.anexos = {caminho};
    // This needs both STARTTLS and the login, so the send also proves the trusted-certificate path
    // works with an attachment.
    const ServidorEmail s = Seguro(servidor, QStringLiteral("usuario"), QStringLiteral("segredo"));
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
    ServidorSMTP servidor(QStringLiteral("usuario:segredo"), true);
    QVERIFY(servidor.porta() > 0);
    // The server answers AUTH with 535, which EnviaEmail returns as Resposta carrying the raw
    // reply. TextoFalhaEmail maps that reply to the credentials text, as in the table above.
    const ServidorEmail s = Seguro(servidor, QStringLiteral("usuario"), QStringLiteral("errada"));
    const EnvioEmail envio = EnviaEmail(s, Mensagem());
    QCOMPARE(envio.falha, FalhaEmail::Resposta);
    QVERIFY2(envio.texto.contains(QStringLiteral("535")), qPrintable(envio.texto));
    QCOMPARE(servidor.quantas(), 0);
}

void TesteEmail::destinatarioRecusado()
{
    ServidorSMTP servidor;
    QVERIFY(servidor.porta() > 0);
    MensagemEmail m = Mensagem();
    // The test expects the server to answer this recipient with 550. That reply is returned raw,
    // and TextoFalhaEmail turns it into the rejected-recipient text.
    m.destinatarios = {QStringLiteral("recusado@exemplo.test")};
    const EnvioEmail envio = EnviaEmail(Local(servidor.porta()), m);
    QCOMPARE(envio.falha, FalhaEmail::Resposta);
    QVERIFY2(envio.texto.startsWith(QStringLiteral("550")), qPrintable(envio.texto));
    QVERIFY(TextoFalhaEmail(envio).startsWith(QStringLiteral("Endereço do destinatário rejeitado")));
    QCOMPARE(servidor.quantas(), 0);
}

void TesteEmail::servidorInalcancavel()
{
    // A port that was free a moment ago: nobody listens there.
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    QVERIFY(s >= 0);
    // sin_port is left zero by the value-initialisation, so bind lets the system choose a free
    // loopback port. getsockname reads that port back. The socket is closed without listening, so
    // a connection to that port finds no listener.
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    QCOMPARE(bind(s, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco), 0);
    socklen_t tamanho = sizeof endereco;
    QCOMPARE(getsockname(s, reinterpret_cast<sockaddr*>(&endereco), &tamanho), 0);
    const int porta = ntohs(endereco.sin_port);
    close(s);
    const EnvioEmail envio = EnviaEmail(Local(porta), Mensagem());
    QCOMPARE(envio.falha, FalhaEmail::Conexao);
}

void TesteEmail::anexoAusente()
{
    MensagemEmail m = Mensagem();
    m.anexos = {QStringLiteral("/nao/existe/Estudo.rtf")};
    // Port 1 is never tried: the failure must be Anexo, naming the path, not Conexao. So the
    // missing attachment is found before connecting.
    const EnvioEmail envio = EnviaEmail(Local(1), m);
    QCOMPARE(envio.falha, FalhaEmail::Anexo);
    QVERIFY(envio.texto.contains(QStringLiteral("/nao/existe/Estudo.rtf")));
}

// Runs the tests with a QCoreApplication, no GUI. The .moc include that follows is needed because
// the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TesteEmail)
#include "tst_email.moc"
