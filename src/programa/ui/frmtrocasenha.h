#pragma once

#include "kit/frmbasegeral.h"

class QLabel;
class QLineEdit;
class QPushButton;

// Changes a user's password: the new-password boxes open only for a user who has a password
// and typed it; "&Salvar" only when the new password and its confirmation are equal.
class TfrmTrocaSenha : public TfrmBaseGeral
{
    Q_OBJECT
public:
    explicit TfrmTrocaSenha(QWidget* parent = nullptr);

    QLineEdit* edtUsuario() const { return m_edtUsuario; }
    QLineEdit* edtSenha() const { return m_edtSenha; }
    QLineEdit* edtNovaSenha() const { return m_edtNovaSenha; }
    QLineEdit* edtConfirmaNovaSenha() const { return m_edtConfirmaNovaSenha; }
    QPushButton* btnSalvar() const { return m_btnSalvar; }

public slots:
    void Salva();

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    void AvaliaSenhaAtual();
    void AvaliaSalvar();

    QLineEdit* m_edtUsuario = nullptr;
    QLineEdit* m_edtSenha = nullptr;
    QLineEdit* m_edtNovaSenha = nullptr;
    QLineEdit* m_edtConfirmaNovaSenha = nullptr;
    QLabel* m_lbNovaSenha = nullptr;
    QLabel* m_lbConfirmaNovaSenha = nullptr;
    QPushButton* m_btnSalvar = nullptr;
};
