/*
 * A password-change form on TfrmBaseGeral. SenhaAtualConfere checks the current login and
 * password, and its answer enables or locks the two new-password boxes and their labels. Salvar is
 * enabled only when both new-password boxes hold the same non-empty text. The check reruns when
 * the password text changes and when either of the first two boxes loses focus. Salva writes the
 * new password with TrocaSenhaUsuario and, on success, empties all four boxes and rechecks, which
 * locks the new-password boxes again.
 */
#include "programa/ui/frmtrocasenha.h"

#include "programa/login.h"
#include "programa/ui/frmlogin.h"
#include "kit/dialogos.h"
#include "kit/formularios.h"
#include "kit/janelas.h"

#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Masked password box, used for the current, new and confirmation passwords.
static QLineEdit* CaixaSenha(QWidget* pai, const char* nome)
{
    auto* caixa = new QLineEdit(pai);
    caixa->setObjectName(QString::fromLatin1(nome));
    caixa->setEchoMode(QLineEdit::Password);
    caixa->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 183; }"));
    return caixa;
}

TfrmTrocaSenha::TfrmTrocaSenha(QWidget* parent) : TfrmBaseGeral(parent)
{
    setObjectName(QStringLiteral("frmTrocaSenha"));
    setWindowTitle(QStringLiteral("Alterar Senha do Usuário"));

    QWidget* fundo = pnlBackgroundBaseGeral();
    auto* layout = new QFormLayout(fundo);
    layout->setContentsMargins(16, 16, 16, 16);
    m_edtUsuario = new QLineEdit(fundo);
    m_edtUsuario->setObjectName(QStringLiteral("edtUsuario"));
    ForcaMaiusculas(m_edtUsuario);
    m_edtSenha = CaixaSenha(fundo, "edtSenha");
    m_edtNovaSenha = CaixaSenha(fundo, "edtNovaSenha");
    m_edtConfirmaNovaSenha = CaixaSenha(fundo, "edtConfirmaNovaSenha");
    m_lbNovaSenha = new QLabel(QStringLiteral("Nova Senha"), fundo);
    m_lbNovaSenha->setObjectName(QStringLiteral("lbNovaSenha"));
    m_lbConfirmaNovaSenha = new QLabel(QStringLiteral("Confirme a Nova Senha"), fundo);
    m_lbConfirmaNovaSenha->setObjectName(QStringLiteral("lbConfirmaNovaSenha"));
    layout->addRow(QStringLiteral("Usuário"), m_edtUsuario);
    layout->addRow(QStringLiteral("Senha"), m_edtSenha);
    layout->addRow(m_lbNovaSenha, m_edtNovaSenha);
    layout->addRow(m_lbConfirmaNovaSenha, m_edtConfirmaNovaSenha);

    m_btnSalvar = new QPushButton(QStringLiteral("&Salvar"));
    m_btnSalvar->setObjectName(QStringLiteral("btnSalvar"));
    AplicaHint(m_btnSalvar, QStringLiteral("Clique para salvar a alteração da senha"));
    adicionaBotao(m_btnSalvar);
    AplicaHint(btnFecharForm(), QStringLiteral("Clique para fechar a tela de alteração de senha"));

    m_edtUsuario->installEventFilter(this);
    m_edtSenha->installEventFilter(this);
    // A password typed for one login is dropped when the login changes; when the box held text,
    // clearing it fires textChanged and so reruns AvaliaSenhaAtual.
    connect(m_edtUsuario, &QLineEdit::textChanged, m_edtSenha, &QLineEdit::clear);
    connect(m_edtSenha, &QLineEdit::textChanged, this, &TfrmTrocaSenha::AvaliaSenhaAtual);
    connect(m_edtNovaSenha, &QLineEdit::textChanged, this, &TfrmTrocaSenha::AvaliaSalvar);
    connect(m_edtConfirmaNovaSenha, &QLineEdit::textChanged, this, &TfrmTrocaSenha::AvaliaSalvar);
    connect(m_btnSalvar, &QPushButton::clicked, this, &TfrmTrocaSenha::Salva);
    // Run once so the enabled states match the empty boxes from the start rather than the widgets'
    // defaults.
    AvaliaSenhaAtual();
    AvaliaSalvar();
}

bool TfrmTrocaSenha::eventFilter(QObject* objeto, QEvent* e)
{
    // Rechecks when either box is left, besides the text-change path; the event is always passed
    // on to the base filter, so nothing is consumed here.
    if (e->type() == QEvent::FocusOut && (objeto == m_edtUsuario || objeto == m_edtSenha)) AvaliaSenhaAtual();
    return TfrmBaseGeral::eventFilter(objeto, e);
}

void TfrmTrocaSenha::AvaliaSenhaAtual()
{
    const bool libera = SenhaAtualConfere(m_edtUsuario->text(), m_edtSenha->text());
    for (QWidget* w :
         {static_cast<QWidget*>(m_lbNovaSenha), static_cast<QWidget*>(m_edtNovaSenha),
          static_cast<QWidget*>(m_lbConfirmaNovaSenha), static_cast<QWidget*>(m_edtConfirmaNovaSenha)})
        w->setEnabled(libera);
    // Locked boxes take the window's Button colour as background and open ones its Base colour, so
    // the lock is visible as well as enforced.
    for (QLineEdit* caixa : {m_edtNovaSenha, m_edtConfirmaNovaSenha}) {
        QPalette p = caixa->palette();
        p.setColor(QPalette::Base,
                   libera ? palette().color(QPalette::Base) : palette().color(QPalette::Button));
        caixa->setPalette(p);
    }
}

void TfrmTrocaSenha::AvaliaSalvar()
{
    // Equal but empty texts do not count: "" and "" leave Salvar disabled, "abc" and "abc" enable
    // it.
    m_btnSalvar->setEnabled(!m_edtNovaSenha->text().isEmpty() &&
                            m_edtNovaSenha->text() == m_edtConfirmaNovaSenha->text());
}

void TfrmTrocaSenha::Salva()
{
    // On failure the error is shown and every box keeps its text, so the user can retry at once.
    const Resultado<> r = TrocaSenhaUsuario(m_edtUsuario->text(), m_edtNovaSenha->text());
    if (!r) {
        Mensagem(r.erro(), QStringLiteral("Erro"), mbErro);
        return;
    }
    m_edtUsuario->clear();
    m_edtSenha->clear();
    m_edtNovaSenha->clear();
    m_edtConfirmaNovaSenha->clear();
    // After the clears the new-password boxes lock again; clearing them also ran AvaliaSalvar,
    // which disabled Salvar.
    AvaliaSenhaAtual();
}
