#pragma once

#include "kit/frmbasemodal.h"

class QLineEdit;

// Switches the active user: login and password must both match; which one failed is never
// told.
class TfrmTrocarUsuario : public TfrmBaseModal
{
    Q_OBJECT
public:
    explicit TfrmTrocarUsuario(QWidget* parent = nullptr);

    QLineEdit* edtUsuario() const { return m_edtUsuario; }
    QLineEdit* edtSenha() const { return m_edtSenha; }
    QPushButton* btnOk() const { return m_btnOk; }
    int codigoUsuario() const { return m_codigo; } // after OK
    QString login() const;

public slots:
    void Confirma();

private:
    QLineEdit* m_edtUsuario = nullptr;
    QLineEdit* m_edtSenha = nullptr;
    QPushButton* m_btnOk = nullptr;
    int m_codigo = 0;
};

// Shows the window (through ExecutaJanela). On OK the found user becomes UsuarioAtual/LoginAtual
// and the user's settings are loaded again (CarregaConfigPessoal); returns true. Any other
// result returns false and changes nothing: the caller ends the application.
bool TrocaUsuarioAtivo(QWidget* pai);
