#pragma once

#include "kit/frmbasemodal.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;

// "Enviar E-mail": a plain message with attachments sent through the SMTP server of the system
// options. The SMTP password comes from the system keyring; where none answers it is asked for
// this sending only. A failure keeps everything typed.
class TfrmEnviarEmail : public TfrmBaseModal
{
    Q_OBJECT
public:
    explicit TfrmEnviarEmail(QWidget* parent = nullptr);

    QLineEdit* edtPara() const { return m_edtPara; }
    QLineEdit* edtAssunto() const { return m_edtAssunto; }
    QPlainTextEdit* mmMsg() const { return m_mmMsg; }
    QTreeWidget* gridAnexos() const { return m_gridAnexos; }
    QPushButton* btnInserir() const { return m_btnInserir; }
    QPushButton* btnRemover() const { return m_btnRemover; }
    QPushButton* btnEnviar() const { return m_btnEnviar; }
    QLabel* lbMsg() const { return m_lbMsg; }
    QLabel* lbParaInvalido() const { return m_lbParaInvalido; }
    QProgressBar* pbEnvio() const { return m_pbEnvio; }

    void AdicionaAnexo(const QString& caminho);
    QStringList anexos() const;

public slots:
    void Inserir();
    void Remover();
    bool Enviar();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void habilita(bool sim);
    void abreAnexo();
    void confereDestinatarios();

    QLineEdit* m_edtPara = nullptr;
    QLineEdit* m_edtAssunto = nullptr;
    QPlainTextEdit* m_mmMsg = nullptr;
    QTreeWidget* m_gridAnexos = nullptr;
    QPushButton* m_btnInserir = nullptr;
    QPushButton* m_btnRemover = nullptr;
    QPushButton* m_btnEnviar = nullptr;
    QLabel* m_lbMsg = nullptr;
    QLabel* m_lbParaInvalido = nullptr;
    QProgressBar* m_pbEnvio = nullptr;
};
