// Not a test: opens some windows over the made-up Bible and saves pictures of them, for the
// screenshots in docs/capturas. Run under Xvfb: janelas_capturas PASTA
#include "apresentacao/ui/frmdatashow.h"
#include "apresentacao/ui/frmincluindotexto.h"
#include "banco/conexao.h"
#include "base/configuracoes.h"
#include "base/estado.h"
#include "biblia/traducoes.h"
#include "biblia/ui/frmbiblia.h"
#include "ferramentas/ui/frmenviaremail.h"
#include "ferramentas/ui/frmtraducoes.h"
#include "kit/dialogos.h"
#include "kit/frmmessagebox.h"
#include "programa/ui/frmopcoes.h"
#include "support/ambiente.h"
#include "support/bibliaficticia.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Pumps events ten times with a 50 ms wait each, so at least half a second passes before the grab.
// This lets layouts, resizes and pending paints settle. The picture is saved as pasta/nome.png,
// and a failed save is not reported.
void Salva(QWidget* w, const QString& pasta, const QString& nome)
{
    for (int i = 0; i < 10; ++i) {
        QApplication::processEvents();
        QTest::qWait(50);
    }
    w->grab().save(pasta + QLatin1Char('/') + nome + QStringLiteral(".png"));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The first argument is the folder the pictures go to. Without it, the current folder is used.
    const QString pasta = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    PastaDadosTeste dados;
    // Each failed setup step ends the run with its own exit code: 1 for the test database, 2 for
    // the fictional Bible, and 3 and 4 for the translation steps further down.
    if (!CriaBancoTeste(dados.caminho() + QStringLiteral("BibliaTessar.db")).isEmpty()) return 1;
    if (!CriaBibliaFicticia(6).isEmpty()) return 2;
    Config().define(Configuracao::TipoBiblia, QStringLiteral("F"));
    // An optional second argument picks one group by name (biblia, incluindo, datashow, mensagem,
    // email, opcoes, traducoes). With no second argument every group runs, one after another.
    const QString so = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();

    if (so.isEmpty() || so == QLatin1String("biblia")) {
        auto* biblia = TfrmBiblia::Instancia(true);
        biblia->resize(560, 700);
        biblia->show();
        Salva(biblia, pasta, QStringLiteral("janela-biblia-selecao"));
        biblia->close();
    }
    if (so.isEmpty() || so == QLatin1String("incluindo")) {
        TfrmIncluindoTexto inc;
        inc.show();
        // The boxes are found by object name, so these names must match the form's. The values
        // select Salmos 23, with 6 in the box named cbVersiculoFi.
        inc.findChild<QComboBox*>(QStringLiteral("cbLivro"))->setCurrentText(QStringLiteral("Salmos"));
        inc.findChild<QComboBox*>(QStringLiteral("cbCapitulo"))->setCurrentText(QStringLiteral("23"));
        inc.findChild<QComboBox*>(QStringLiteral("cbVersiculoFi"))->setCurrentText(QStringLiteral("6"));
        Salva(&inc, pasta, QStringLiteral("incluindo-textos"));
    }
    if (so.isEmpty() || so == QLatin1String("datashow")) {
        TfrmDataShow ds;
        ds.resize(760, 520);
        ds.show();
        Salva(&ds, pasta, QStringLiteral("datashow"));
    }
    if (so.isEmpty() || so == QLatin1String("mensagem")) {
        TfrmMessageBox m;
        m.Prepara(QStringLiteral("Não foi informado nenhum destinatário. Preencha o campo <b>Para</b>."),
                  QStringLiteral("Atenção !"), mbOk | mbExclamacao);
        m.show();
        Salva(&m, pasta, QStringLiteral("mensagem"));
        // The second box gets a long text with blank lines, the Yes/No pair and mbSegundoBotao, so
        // its picture shows how a longer message is laid out.
        TfrmMessageBox m2;
        m2.Prepara(QStringLiteral("Sem conexão segura (TLS), o usuário e a senha do e-mail trafegam <b>sem "
                                  "criptografia</b>: qualquer um na rede entre este computador e o servidor "
                                  "pode lê-los.\n\nUse esta opção somente para um servidor de e-mail local "
                                  "que não oferece TLS.\n\nDeseja permitir o envio sem conexão segura?"),
                   QStringLiteral("Atenção !"), mbSimNao | mbExclamacao | mbSegundoBotao);
        m2.show();
        Salva(&m2, pasta, QStringLiteral("mensagem-longa"));
    }
    if (so.isEmpty() || so == QLatin1String("email")) {
        TfrmEnviarEmail e;
        // The recipient field gets two addresses joined by ';', then a line break and a further
        // line. This content is what the picture's name refers to.
        e.edtPara()->setText(QStringLiteral("ana@exemplo.test;bia@exemplo.test\r\nRCPT TO:<x@exemplo.test>"));
        e.show();
        Salva(&e, pasta, QStringLiteral("email-endereco-invalido"));
    }
    if (so.isEmpty() || so == QLatin1String("opcoes")) {
        // The option is defined before the form is built, so the form opens with it already on.
        Config().define(Configuracao::MailAutenticacao, true);
        auto* o = new TfrmOpcoes;
        o->show();
        // The same open form is pictured twice: first with row 2 of gridOpcoes selected, then with
        // row 1.
        o->findChild<QListWidget*>(QStringLiteral("gridOpcoes"))->setCurrentRow(2);
        Salva(o, pasta, QStringLiteral("opcoes-globais"));
        o->findChild<QListWidget*>(QStringLiteral("gridOpcoes"))->setCurrentRow(1);
        Salva(o, pasta, QStringLiteral("opcoes-locais"));
        delete o;
    }
    if (so.isEmpty() || so == QLatin1String("traducoes")) {
        // Two fictional translations with six books each. They differ only in the number given for
        // "GN 1" (5 against 7). If either one fails, the run returns 3.
        if (!CriaTraducaoFicticia(QStringLiteral("TRA"), QStringLiteral("Tradução A"), 6,
                                  {{QStringLiteral("GN 1"), 5}})
                 .isEmpty() ||
            !CriaTraducaoFicticia(QStringLiteral("TRB"), QStringLiteral("Tradução B"), 6,
                                  {{QStringLiteral("GN 1"), 7}})
                 .isEmpty())
            return 3;
        {
            // The translations form lives in its own block, so it is destroyed before the Bible
            // window is opened.
            TfrmTraducoes t;
            t.show();
            Salva(&t, pasta, QStringLiteral("traducoes"));
        }
        // Both codes are stored as visible before the Bible window opens, so the window shows them
        // side by side.
        if (!GravaTraducoesVisiveis({QStringLiteral("TRA"), QStringLiteral("TRB")}).ok()) return 4;
        auto* biblia = TfrmBiblia::Instancia(true);
        biblia->resize(1000, 700);
        biblia->show();
        // Every push button whose text is exactly "Ler" is clicked. A button whose text holds a
        // '&' mnemonic would not match.
        for (QPushButton* b : biblia->findChildren<QPushButton*>())
            if (b->text() == QLatin1String("Ler")) b->click();
        Salva(biblia, pasta, QStringLiteral("traducoes-ao-lado"));
        biblia->close();
    }
    // Closes the cnxBiblia connection before the process ends.
    FechaBanco(cnxBiblia);
    return 0;
}
