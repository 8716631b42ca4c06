#pragma once

#include "kit/frmbasemodal.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class TarefaEmail;

// "Enviar E-mail": a plain message with attachments sent through the SMTP server of the system
// options. The SMTP password comes from the system keyring; where none answers it is asked for
// this sending only. A failure keeps everything typed. The sending runs on a thread of its own:
// the window keeps answering, shows the progress and offers "Cancelar".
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
    QPushButton* btnCancelar() const { return m_btnCancelar; }
    bool enviando() const;

    void AdicionaAnexo(const QString& caminho);
    QStringList anexos() const;

public slots:
    void Inserir();
    void Remover();
    // Checks what was typed and the settings, then starts the sending; false when nothing
    // started. envioTerminado() tells how it ended.
    bool Enviar();
    void Cancelar();
    // Closing during a sending cancels it; the window closes once it stopped.
    void reject() override;

signals:
    void envioTerminado(bool enviado);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void terminou();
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
    QPushButton* m_btnCancelar = nullptr;
    TarefaEmail* m_tarefa = nullptr;
    bool m_fecharAoTerminar = false;
};
