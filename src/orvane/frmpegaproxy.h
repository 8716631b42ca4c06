#pragma once

#include <QDialog>

class QLineEdit;

// "Conexão à Internet": asks for the proxy settings when the network demands them and keeps
// them in "bnm_prx.qad" of the folder it was given.
class TfrmPegaProxy : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmPegaProxy(const QString& pasta, QWidget* pai = nullptr);
    QString erro() const { return m_erro; }

    void confirma();

private:
    QString m_pasta;
    QString m_erro;
    QLineEdit* m_edtProxy;
    QLineEdit* m_edtPorta;
    QLineEdit* m_edtUsuario;
    QLineEdit* m_edtSenha;
};
