#pragma once

#include "kit/frmbasemodal.h"

class QLabel;
class QPlainTextEdit;

// The annotation of one verse: "&Salvar" accepts, "&Cancelar" rejects, "&Apagar" empties the
// memo and keeps the dialog open (saving an empty memo deletes the annotation).
class TfrmAnotacoes : public TfrmBaseModal
{
    Q_OBJECT
public:
    // A verse without annotation starts with today's date and an empty line.
    TfrmAnotacoes(const QString& referencia, const QString& anotacao, QWidget* parent = nullptr);

    QString texto() const;
    QPlainTextEdit* mmAnotacoes() const { return m_mmAnotacoes; }
    QPushButton* btnSalvar() const { return m_btnSalvar; }
    QPushButton* btnApagar() const { return m_btnApagar; }

private:
    QLabel* m_lbReferencia;
    QPlainTextEdit* m_mmAnotacoes;
    QPushButton* m_btnSalvar;
    QPushButton* m_btnApagar;
};
