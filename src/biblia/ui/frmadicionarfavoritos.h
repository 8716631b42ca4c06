#pragma once

#include "kit/frmbasemodal.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;

// Adds a bookmark (or, with editar, edits one): the reference is read-only, description and
// note may stay empty. "&OK" accepts.
class TfrmAdicionarFavoritos : public TfrmBaseModal
{
    Q_OBJECT
public:
    TfrmAdicionarFavoritos(const QString& referencia, QWidget* parent = nullptr);
    // "Editar Favoritos" with the stored description and note.
    void defineEdicao(const QString& descricao, const QString& anotacao);

    QString descricao() const;
    QString anotacao() const;
    QLineEdit* edtReferencia() const { return m_edtReferencia; }
    QLineEdit* edtDescricao() const { return m_edtDescricao; }
    QPlainTextEdit* mmAnotacao() const { return m_mmAnotacao; }
    QPushButton* btnOK() const { return m_btnOK; }

private:
    QLabel* m_lbTitulo;
    QLineEdit* m_edtReferencia;
    QLineEdit* m_edtDescricao;
    QPlainTextEdit* m_mmAnotacao;
    QPushButton* m_btnOK;
};
