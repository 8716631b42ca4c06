/*
 * A record form for the usuarios table on TfrmBaseCadastro. Login and name are bound to columns,
 * while the two password boxes are bound only as controls and become the senha column in
 * antesSalvar. The base class drives the record cycle and calls the hooks here. novoRegistro
 * numbers a new row, and antesSalvar validates and sets the hash. salvaNaTransacao and
 * excluiNaTransacao run inside the save and delete transactions. The other depois hooks reapply
 * the login box's read-only state after each change. The listing comes from
 * ConsultaUsuariosVisiveis for the active user plus the codes in m_adicionados, which inserts add
 * to and deletes take from.
 */
#include "programa/ui/frmusuarios.h"

#include "base/estado.h"
#include "base/senhas.h"
#include "cadastro/numeracao.h"
#include "kit/abrejanela.h"
#include "kit/dialogos.h"
#include "kit/formularios.h"
#include "kit/frmajuda.h"
#include "programa/ui/frmlogin.h"
#include "programa/usuarios.h"

#include <QFormLayout>
#include <QLineEdit>

namespace {
// Only with senha true is the box masked; login and name use the plain form.
QLineEdit* Caixa(QWidget* pai, const char* nome, bool senha)
{
    auto* caixa = new QLineEdit(pai);
    caixa->setObjectName(QString::fromLatin1(nome));
    if (senha) {
        caixa->setEchoMode(QLineEdit::Password);
        caixa->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    }
    return caixa;
}
} // namespace

TfrmUsuarios::TfrmUsuarios(QWidget* parent) : TfrmBaseCadastro(QStringLiteral("usuarios"), parent)
{
    setObjectName(QStringLiteral("frmUsuarios"));
    DefineAjuda(this, 2000, QStringLiteral("usuarios"));
    setWindowTitle(QStringLiteral("Usuários"));
    setProperty("contextoAjuda", 2000);

    QWidget* fundo = pnlBackgroundBaseGeral();
    auto* layout = new QFormLayout(fundo);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setVerticalSpacing(10);
    m_edtLogin = Caixa(fundo, "edtLogin", false);
    ForcaMaiusculas(m_edtLogin);
    m_edtNome = Caixa(fundo, "edtNome", false);
    m_edtSenha = Caixa(fundo, "edtSenha", true);
    m_edtConfirme = Caixa(fundo, "edtConfirme", true);
    layout->addRow(QStringLiteral("Login"), m_edtLogin);
    layout->addRow(QStringLiteral("Nome"), m_edtNome);
    layout->addRow(QStringLiteral("Senha"), m_edtSenha);
    layout->addRow(QStringLiteral("Confirme a Senha"), m_edtConfirme);

    vinculaCampo(QStringLiteral("login"), m_edtLogin);
    vinculaCampo(QStringLiteral("nome"), m_edtNome);
    // The stored hash is never shown: both boxes start empty on every record.
    vinculaControle(m_edtSenha);
    vinculaControle(m_edtConfirme);
    // Sets the login box's read-only state and colour before the first record is shown.
    ajustaLogin();
    resize(560, 300);
}

ConsultaSQL TfrmUsuarios::consultaRegistros() const
{
    // The codes inserted in this window are passed along so those users stay in the listing after
    // each reload.
    return ConsultaUsuariosVisiveis(Estado().UsuarioAtual, m_adicionados);
}

void TfrmUsuarios::ajustaLogin()
{
    // A login can be typed only while inserting; an existing user's login stays read-only, with
    // the window colour instead of white as background.
    const bool inserindo = estado() == EstadoCadastro::Inserindo;
    m_edtLogin->setReadOnly(!inserindo);
    QPalette p = m_edtLogin->palette();
    p.setColor(QPalette::Base, inserindo ? QColor(Qt::white) : palette().color(QPalette::Window));
    m_edtLogin->setPalette(p);
}

void TfrmUsuarios::novoRegistro()
{
    // The next code is taken in its own transaction: if it cannot start, its error becomes the
    // failure; if the lookup fails, confirma is skipped. Example: started, code 7, confirmed, so
    // the codigo field becomes 7.
    Transacao t;
    const Resultado<qint64> codigo = t.iniciada() ? ProximoCodigoUsuario() : Falha(t.erro());
    const Resultado<> r = codigo ? t.confirma() : codigo;
    if (r)
        defineCampo(QStringLiteral("codigo"), *codigo);
    else
        Mensagem(r.erro(), QStringLiteral("Erro"), mbErro); // the database then numbers the row itself
}

void TfrmUsuarios::depoisInserir()
{
    // The confirmation box is not bound to a column, so it is cleared by hand; focus goes to the
    // login, the one box editable only now.
    m_edtConfirme->clear();
    ajustaLogin();
    m_edtLogin->setFocus();
}

void TfrmUsuarios::depoisEditar()
{
    ajustaLogin();
}

bool TfrmUsuarios::antesSalvar()
{
    // Checks run in order and the first that fails shows its message and cancels the save; the
    // trimmed login is used for the empty check, the lookup and the message.
    const QString login = m_edtLogin->text().trimmed();
    if (login.isEmpty()) {
        Mensagem(QStringLiteral("Digite o <b>Login</b> do usuário."), QStringLiteral("Atenção !"),
                 mbExclamacao);
        return false;
    }
    if (m_edtNome->text().trimmed().isEmpty()) {
        Mensagem(QStringLiteral("Digite o <b>Nome</b> do usuário."), QStringLiteral("Atenção !"),
                 mbExclamacao);
        return false;
    }
    // Compared exactly; two empty boxes pass, which is how an edit keeps the stored password.
    if (m_edtSenha->text() != m_edtConfirme->text()) {
        Mensagem(
            QStringLiteral("As senhas informadas são diferentes. Você deve informar a mesma senha no campo "
                           "<b>Senha</b> e no campo <b>Confirme a Senha</b>."),
            QStringLiteral("Atenção !"), mbExclamacao);
        return false;
    }
    // Logins are looked up by name at login: two users with one login could not both log in.
    const Resultado<bool> emUso = LoginDeOutroUsuario(login, codigoAtual());
    // A lookup error cancels the save instead of risking two users with one login.
    if (!emUso) {
        Mensagem(emUso.erro(), QStringLiteral("Erro"), mbErro);
        return false;
    }
    if (*emUso) {
        Mensagem(
            QStringLiteral("Já existe um usuário com o login <b>%1</b>. Escolha outro login.").arg(login),
            QStringLiteral("Atenção !"), mbExclamacao);
        return false;
    }
    // Non-empty box: its hash is stored. Empty while inserting: an empty senha, a user without
    // password. Empty while editing: senha is left as it was, keeping the old hash.
    if (!m_edtSenha->text().isEmpty()) {
        const QString hash = GeraHashSenha(m_edtSenha->text());
        // An empty hash is taken as failure and the save stops with nothing written.
        if (hash.isEmpty()) {
            Mensagem(QStringLiteral("Não foi possível proteger a senha informada. Tente novamente."),
                     QStringLiteral("Erro"), mbErro);
            return false;
        }
        defineCampo(QStringLiteral("senha"), hash);
    } else if (estado() == EstadoCadastro::Inserindo) {
        defineCampo(QStringLiteral("senha"), QString());
    }
    return true;
}

Resultado<> TfrmUsuarios::salvaNaTransacao(qint64 codigo)
{
    // Only inserts need work here; an edit returns success at once.
    if (estado() != EstadoCadastro::Inserindo) return {};
    // Code 0 means the row had no code set and the database numbered it, so the last inserted code
    // is read inside the same transaction.
    if (codigo == 0) {
        const Resultado<qint64> inserido = UltimoCodigoInserido();
        if (!inserido) return inserido.falha();
        codigo = *inserido;
    }
    // Listed from now on (the reload after the save looks for it).
    if (!m_adicionados.contains(codigo)) m_adicionados << codigo;
    return {};
}

void TfrmUsuarios::depoisSalvar()
{
    ajustaLogin();
}

void TfrmUsuarios::depoisCancelar()
{
    ajustaLogin();
}

void TfrmUsuarios::depoisRolar()
{
    ajustaLogin();
}

bool TfrmUsuarios::antesExcluir()
{
    // Both refusals come before the confirmation question: a listing of one row, and the row that
    // is the active user (UsuarioAtual).
    if (totalRegistros() == 1) {
        Mensagem(
            QStringLiteral("Não é possível excluir este usuário, pois ele é o único usuário cadastrado no "
                           "programa. Cadastre outro usuário para poder excluir o atual."),
            QStringLiteral("Atenção !"), mbOk);
        return false;
    }
    if (codigoAtual() == Estado().UsuarioAtual) {
        Mensagem(QStringLiteral(
                     "Este usuário não pode ser excluído no momento, pois está sendo usado pelo sistema. "
                     "Faça a troca de usuário logado para poder excluir o atual."),
                 QStringLiteral("Atenção !"), mbOk);
        return false;
    }
    const QString texto =
        QStringLiteral("<b>ATENÇÃO ! </b>\r\n\r\nVocê está prestes a excluir o usuário <b>") +
        campo(QStringLiteral("nome")).toString() +
        QStringLiteral("</b>. Ao excluí-lo, todos os dados ligados a ele serão eliminados do banco "
                       "de dados. Deseja realmente excluir este usuário ?");
    // Only a "Sim" answer lets the delete go on; any other answer cancels it.
    return Mensagem(texto, QStringLiteral("Confirme !"), mbSimNao | mbExclamacao) == mrSim;
}

Resultado<> TfrmUsuarios::excluiNaTransacao(qint64 codigo)
{
    // In the delete's transaction: one failing statement leaves the user and all data as they were.
    if (const Resultado<> r = ApagaDadosDoUsuario(codigo); !r) return r;
    // Recorded only after the user's data was deleted, so depoisExcluir can drop exactly this code
    // from m_adicionados.
    m_excluido = codigo;
    return {};
}

void TfrmUsuarios::depoisExcluir()
{
    // Does nothing when the deleted user was not inserted in this window.
    m_adicionados.removeAll(m_excluido);
    Mensagem(QStringLiteral("Os dados do usuário foram <b>excluídos</b> com sucesso !"),
             QStringLiteral("Bíblia Tessar 3.0"), mbInformacao);
}

void AbreUsuarios(QWidget*)
{
    AbreJanelaUnica<TfrmUsuarios>();
}
