#pragma once

#include "kit/frmbasemodal.h"

class QLineEdit;

// "Ir Para": asks for the code of the record to show. The box takes only digits, Backspace,
// Ctrl+X and Enter (Enter confirms). Shown through ExecutaJanela (janelamodal.h), so tests
// script it with RoteiroJanelas.
class TfrmIrPara : public TfrmBaseModal
{
    Q_OBJECT
public:
    explicit TfrmIrPara(QWidget* parent = nullptr);

    QLineEdit* edtCodigo() const { return m_edtCodigo; }
    QPushButton* btnOK() const { return m_btnOK; }
    QString codigo() const;

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    QLineEdit* m_edtCodigo = nullptr;
    QPushButton* m_btnOK = nullptr;
};
