// The e-mail window: its checks in order, the password from the keyring or asked for this
// sending, and a refused login that keeps what was typed; sent to an SMTP server on loopback.
#include "base/cofre.h"
#include "base/configuracoes.h"
#include "base/estado.h"
#include "banco/conexao.h"
#include "banco/sql.h"
#include "kit/dialogos.h"
#include "servidorsmtp.h"
#include "support/ambiente.h"
#include "ferramentas/ui/frmenviaremail.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

CofreMemoria* InstalaCofre(bool disponivel, const QString& senha = QString())
{
    auto cofre = std::make_unique<CofreMemoria>();
    cofre->defineDisponivel(disponivel);
    if (!senha.isEmpty()) (void)cofre->grava(SenhaMail, senha);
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

} // namespace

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

private:
    PastaDadosTeste m_pasta;
};

void TesteEnviarEmail::initTestCase()
{
    QVERIFY(m_pasta.valido());
    QCOMPARE(CriaBancoTeste(m_pasta.caminho() + QStringLiteral("BibliaTessar.db")), QString());
    QVERIFY(ExecutaSQL(
                QStringLiteral("insert into usuarios (codigo, login, nome) values (1, 'ana', 'Ana Lúcia')"))
                .ok());
    RoteiroDialogos::Ativa();
}

void TesteEnviarEmail::init()
{
    Estado().UsuarioAtual = 1;
    Config().limpa();
    RoteiroDialogos::Limpa();
}

void TesteEnviarEmail::cleanupTestCase()
{
    FechaBanco(cnxBiblia);
}

void TesteEnviarEmail::verificacoesEmOrdem_data()
{
    QTest::addColumn<QString>("para");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("smtp");
    QTest::addColumn<int>("porta");
    QTest::addColumn<QString>("inicio");
    QTest::newRow("só brancos em Para, antes das configurações")
        << "   "
        << ""
        << "" << 0 << "Não foi informado nenhum destinatário.";
    QTest::newRow("sem origem") << "a@x.test"
                                << ""
                                << "h" << 25 << "Não foi definido um endereço de e-mail";
    QTest::newRow("sem servidor") << "a@x.test"
                                  << "o@x.test"
                                  << "" << 25 << "Não foi definido o servidor de mensagens (SMTP).";
    QTest::newRow("Para com quebra de linha")
        << "um@exemplo.test\r\nRCPT TO:<intruso@exemplo.test>"
        << "o@x.test"
        << "h" << 25
        << QStringLiteral(
               "O endereço de e-mail \"um@exemplo.test\\r\\nRCPT TO:<intruso@exemplo.test>\"");
    QTest::newRow("origem com quebra de linha")
        << "a@x.test"
        << "o@x.test\r\nQUIT"
        << "h" << 25 << QStringLiteral("O endereço de e-mail \"o@x.test\\r\\nQUIT\"");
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
    Config().define(Configuracao::MailEmail, email);
    Config().define(Configuracao::MailSMTP, smtp);
    Config().define(Configuracao::MailPorta, porta);
    TfrmEnviarEmail janela;
    janela.edtPara()->setText(para);
    QVERIFY(!janela.Enviar());
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 1);
    QVERIFY2(RoteiroDialogos::Mensagens().first().texto.startsWith(inicio),
             qPrintable(RoteiroDialogos::Mensagens().first().texto));
    QCOMPARE(RoteiroDialogos::Mensagens().first().titulo, QStringLiteral("Atenção !"));
}

void TesteEnviarEmail::enviaComSenhaDoCofre()
{
    ServidorSMTP servidor(QStringLiteral("usuario:segredo"));
    QVERIFY(servidor.porta() > 0);
    InstalaCofre(true, QStringLiteral("segredo"));
    Configura(servidor.porta(), true);
    TfrmEnviarEmail janela;
    janela.edtPara()->setText(QStringLiteral("um@exemplo.test;dois@exemplo.test;"));
    janela.edtAssunto()->setText(QStringLiteral("Reunião"));
    janela.mmMsg()->setPlainText(QStringLiteral("Segue o estudo."));
    QVERIFY(janela.Enviar());
    QCOMPARE(janela.result(), int(QDialog::Accepted));
    QCOMPARE(RoteiroDialogos::Mensagens().last().texto,
             QStringLiteral("A mensagem foi enviada com sucesso!"));
    QCOMPARE(RoteiroDialogos::Mensagens().last().titulo, QStringLiteral("Bíblia Tessar !"));
    const QJsonObject m = servidor.recebida(1);
    QCOMPARE(m[QStringLiteral("rcpt_tos")].toArray().size(), 2);
    QCOMPARE(m[QStringLiteral("subject")].toString(), QStringLiteral("Reunião"));
    QVERIFY(m[QStringLiteral("from")].toString().contains(QStringLiteral("Ana Lúcia")));
    QVERIFY(!janela.lbMsg()->isVisibleTo(&janela));
    QVERIFY(janela.btnEnviar()->isEnabled());
}

void TesteEnviarEmail::senhaPedidaSemCofre()
{
    ServidorSMTP servidor(QStringLiteral("usuario:segredo"));
    QVERIFY(servidor.porta() > 0);
    CofreMemoria* cofre = InstalaCofre(false);
    Configura(servidor.porta(), true);
    TfrmEnviarEmail janela;
    janela.edtPara()->setText(QStringLiteral("um@exemplo.test"));
    // Cancelling the prompt sends nothing.
    QVERIFY(!janela.Enviar());
    QCOMPARE(servidor.quantas(), 0);
    RoteiroDialogos::RespondeTexto(QStringLiteral("segredo"));
    QVERIFY(janela.Enviar());
    QCOMPARE(servidor.quantas(), 1);
    QVERIFY(cofre->senhas().isEmpty()); // asked for this sending only, kept nowhere
}

void TesteEnviarEmail::loginRecusadoMantemOTexto()
{
    ServidorSMTP servidor(QStringLiteral("usuario:segredo"));
    QVERIFY(servidor.porta() > 0);
    InstalaCofre(true, QStringLiteral("errada"));
    Configura(servidor.porta(), true);
    TfrmEnviarEmail janela;
    janela.edtPara()->setText(QStringLiteral("um@exemplo.test"));
    janela.mmMsg()->setPlainText(QStringLiteral("texto digitado"));
    QVERIFY(!janela.Enviar());
    QCOMPARE(
        RoteiroDialogos::Mensagens().last().texto,
        QStringLiteral("Nome do Usuário ou Senha Inválidos. Revise a configuração do servidor de e-mails."));
    QCOMPARE(RoteiroDialogos::Mensagens().last().titulo, QStringLiteral("Erro !"));
    QCOMPARE(janela.mmMsg()->toPlainText(), QStringLiteral("texto digitado"));
    QCOMPARE(janela.result(), int(QDialog::Rejected));
    QVERIFY(janela.edtPara()->isEnabled());

    // A refused recipient, without login this time.
    Config().define(Configuracao::MailAutenticacao, false);
    ServidorSMTP aberto;
    Config().define(Configuracao::MailPorta, aberto.porta());
    janela.edtPara()->setText(QStringLiteral("recusado@exemplo.test"));
    QVERIFY(!janela.Enviar());
    QVERIFY(RoteiroDialogos::Mensagens().last().texto.startsWith(
        QStringLiteral("Endereço do destinatário rejeitado")));
}

void TesteEnviarEmail::loginSemTLSRecusado()
{
    ServidorSMTP servidor(QStringLiteral("usuario:segredo"));
    QVERIFY(servidor.porta() > 0);
    InstalaCofre(true, QStringLiteral("segredo"));
    Configura(servidor.porta(), true);
    Config().define(Configuracao::MailPermiteSemTLS, false);
    TfrmEnviarEmail janela;
    janela.edtPara()->setText(QStringLiteral("um@exemplo.test"));
    QVERIFY(!janela.Enviar());
    QVERIFY2(RoteiroDialogos::Mensagens().last().texto.contains(QStringLiteral("não oferece conexão segura")),
             qPrintable(RoteiroDialogos::Mensagens().last().texto));
    QCOMPARE(RoteiroDialogos::Mensagens().last().titulo, QStringLiteral("Erro !"));
    QCOMPARE(servidor.quantas(), 0);
    for (const QString& linha : servidor.comandos())
        QVERIFY2(!linha.startsWith(QStringLiteral("AUTH"), Qt::CaseInsensitive), qPrintable(linha));
}

void TesteEnviarEmail::enderecoInvalidoAoDigitar()
{
    TfrmEnviarEmail janela;
    janela.edtPara()->setText(QStringLiteral("um@exemplo.test;dois@exemplo.test\nQUIT"));
    QVERIFY(janela.lbParaInvalido()->isVisibleTo(&janela));
    QVERIFY2(janela.lbParaInvalido()->text().contains(QStringLiteral("dois@exemplo.test\\nQUIT")),
             qPrintable(janela.lbParaInvalido()->text()));
    janela.edtPara()->setText(QStringLiteral("um@exemplo.test;dois@exemplo.test"));
    QVERIFY(!janela.lbParaInvalido()->isVisibleTo(&janela));
    QVERIFY(RoteiroDialogos::Mensagens().isEmpty());
}

void TesteEnviarEmail::anexos()
{
    TfrmEnviarEmail janela;
    janela.btnRemover()->click();
    QCOMPARE(RoteiroDialogos::Mensagens().last().texto,
             QStringLiteral("Selecione um anexo para poder removê-lo."));
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("Estudo de ação.rtf"));
    {
        QFile f(caminho);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("{\\rtf1 neutro}");
    }
    RoteiroDialogos::RespondeArquivo(caminho);
    janela.btnInserir()->click();
    QCOMPARE(janela.gridAnexos()->topLevelItemCount(), 1);
    QCOMPARE(janela.gridAnexos()->topLevelItem(0)->text(0), QStringLiteral("Estudo de ação.rtf"));
    QCOMPARE(janela.anexos(), QStringList{caminho});

    // An attachment gone from the disk: the cause is shown and nothing is sent.
    ServidorSMTP servidor;
    QVERIFY(servidor.porta() > 0);
    Configura(servidor.porta(), false);
    janela.edtPara()->setText(QStringLiteral("um@exemplo.test"));
    QFile::remove(caminho);
    QVERIFY(!janela.Enviar());
    QVERIFY(RoteiroDialogos::Mensagens().last().texto.contains(caminho));
    QCOMPARE(servidor.quantas(), 0);

    janela.gridAnexos()->setCurrentItem(janela.gridAnexos()->topLevelItem(0));
    janela.btnRemover()->click();
    QCOMPARE(janela.gridAnexos()->topLevelItemCount(), 0);
    QVERIFY(janela.Enviar());
    QCOMPARE(servidor.quantas(), 1);
}

QTEST_MAIN(TesteEnviarEmail)
#include "tst_enviaremail.moc"
