#pragma once

#include "kit/frmbasecadastroarvore.h"

class QLineEdit;
class QPlainTextEdit;

// "Base de Conhecimento": titled notes shared by every user, one at a time and as a tree.
// Deleting an entry takes its sub-entries along without a further question.
class TfrmConhecimento : public TfrmBaseCadastroArvore
{
    Q_OBJECT
public:
    explicit TfrmConhecimento(QWidget* parent = nullptr);

    QLineEdit* edtCodigo() const { return m_edtCodigo; }
    QLineEdit* edtTitulo() const { return m_edtTitulo; }
    QPlainTextEdit* mmoTexto() const { return m_mmoTexto; }
    QPlainTextEdit* mmoArvore() const { return m_mmoArvore; }

    // A text dropped on either memo: appended to the entry's text as a new line (the record
    // enters edit state first). False when the edit state was refused.
    bool recebeTexto(const QString& texto);

protected:
    void depoisInserir() override;
    bool antesSalvar() override;
    void depoisRolar() override;
    void depoisCancelar() override;
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    QLineEdit* m_edtCodigo = nullptr;
    QLineEdit* m_edtTitulo = nullptr;
    QPlainTextEdit* m_mmoTexto = nullptr;
    QPlainTextEdit* m_mmoArvore = nullptr;
};
