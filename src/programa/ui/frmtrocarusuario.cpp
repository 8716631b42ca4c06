/*
 * A modal dialog asks for a login and password and turns them into a user code through
 * ProcuraUsuario; TrocaUsuarioAtivo runs it and, once accepted, makes that user the active one in
 * the program state and reloads the user-scope settings. Confirma is the only path to acceptance:
 * the OK button and Enter in either box both call it. It accepts only when the lookup succeeds
 * with a nonzero code, and a lookup error or a zero code leaves the dialog open for another try.
 */
#include "programa/ui/frmtrocarusuario.h"

#include "programa/login.h"
#include "programa/ui/frmlogin.h"
#include "base/estado.h"
#include "banco/configuracoes.h"
#include "kit/dialogos.h"
#include "kit/formularios.h"
#include "kit/janelamodal.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

TfrmTrocarUsuario::TfrmTrocarUsuario(QWidget* parent) : TfrmBaseModal(parent)
{
    setObjectName(QStringLiteral("frmTrocarUsuario"));
    setWindowTitle(QStringLiteral("Trocar Usuário Ativo"));
    btnFechar()->setText(QStringLiteral("Cancelar"));

    auto* layout = new QFormLayout(pnlFundo());
    layout->setContentsMargins(16, 16, 16, 16);
    m_edtUsuario = new QLineEdit(pnlFundo());
    m_edtUsuario->setObjectName(QStringLiteral("edtUsuario"));
    ForcaMaiusculas(m_edtUsuario);
    m_edtSenha = new QLineEdit(pnlFundo());
    m_edtSenha->setObjectName(QStringLiteral("edtSenha"));
    m_edtSenha->setEchoMode(QLineEdit::Password);
    m_edtSenha->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    layout->addRow(QStringLiteral("Usuário"), m_edtUsuario);
    layout->addRow(QStringLiteral("Senha"), m_edtSenha);

    m_btnOk = new QPushButton(QStringLiteral("&Ok"));
    m_btnOk->setObjectName(QStringLiteral("btnOk"));
    // Keeps OK from becoming the dialog's default button, since Enter in either box already calls
    // Confirma directly.
    m_btnOk->setAutoDefault(false);
    adicionaBotao(m_btnOk);

    connect(m_btnOk, &QPushButton::clicked, this, &TfrmTrocarUsuario::Confirma);
    connect(m_edtUsuario, &QLineEdit::returnPressed, this, &TfrmTrocarUsuario::Confirma);
    connect(m_edtSenha, &QLineEdit::returnPressed, this, &TfrmTrocarUsuario::Confirma);
}

QString TfrmTrocarUsuario::login() const
{
    return m_edtUsuario->text();
}

void TfrmTrocarUsuario::Confirma()
{
    // A failed lookup is a query error and is shown as it comes; a successful lookup of 0 means no
    // match.
    const Resultado<int> procura = ProcuraUsuario(login(), m_edtSenha->text());
    if (!procura) {
        Mensagem(procura.erro(), QStringLiteral("Erro"), mbErro);
        return;
    }
    const int codigo = *procura;
    // One message for an unknown login and a wrong password alike; focus goes back to the login
    // box and the dialog stays open.
    if (codigo == 0) {
        Mensagem(QStringLiteral("Usuário não encontrado ou senha incorreta."), QStringLiteral("Erro"),
                 mbErro);
        m_edtUsuario->setFocus();
        return;
    }
    // Stored before accept() so codigoUsuario() still holds it after ExecutaJanela returns.
    m_codigo = codigo;
    accept();
}

bool TrocaUsuarioAtivo(QWidget* pai)
{
    TfrmTrocarUsuario janela(pai);
    // Cancel, or a zero code, returns false before the program state is touched.
    if (ExecutaJanela(janela) != QDialog::Accepted || janela.codigoUsuario() == 0) return false;
    EstadoPrograma& e = Estado();
    e.UsuarioAtual = janela.codigoUsuario();
    e.LoginAtual = janela.login();
    const Resultado<> r = CarregaConfiguracoes(EscopoConfig::Usuario);
    // A settings load error is only reported: UsuarioAtual and LoginAtual are already switched and
    // true is still returned.
    if (!r) Mensagem(r.erro(), QStringLiteral("Erro"), mbErro);
    return true;
}
