#pragma once

#include "kit/frmbasecadastro.h"

class QLineEdit;

// "Usuários": the logged-in user's own row plus the users added while the window is open.
// Passwords are stored as hashes: the password boxes start empty, and an empty password box
// on an existing user keeps the stored password.
class TfrmUsuarios : public TfrmBaseCadastro
{
    Q_OBJECT
public:
    explicit TfrmUsuarios(QWidget* parent = nullptr);

    QLineEdit* edtLogin() const { return m_edtLogin; }
    QLineEdit* edtNome() const { return m_edtNome; }
    QLineEdit* edtSenha() const { return m_edtSenha; }
    QLineEdit* edtConfirme() const { return m_edtConfirme; }

protected:
    ConsultaSQL consultaRegistros() const override;
    void novoRegistro() override;
    void depoisInserir() override;
    void depoisEditar() override;
    bool antesSalvar() override;
    Resultado<> salvaNaTransacao(qint64 codigo) override;
    void depoisSalvar() override;
    void depoisCancelar() override;
    void depoisRolar() override;
    bool antesExcluir() override;
    Resultado<> excluiNaTransacao(qint64 codigo) override;
    void depoisExcluir() override;

private:
    void ajustaLogin();

    QLineEdit* m_edtLogin = nullptr;
    QLineEdit* m_edtNome = nullptr;
    QLineEdit* m_edtSenha = nullptr;
    QLineEdit* m_edtConfirme = nullptr;
    QList<qint64> m_adicionados; // users added since the window was opened
    qint64 m_excluido = 0;
};

// The ribbon's "Usuários": the single users window of the main window.
void AbreUsuarios(QWidget* principal = nullptr);
