#pragma once

#include "kit/frmbasemodal.h"
#include "planejamento/compromissos.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QRadioButton;

// "Alterando Status do Compromisso": the new status of an appointment; a postponed one needs
// its new date and time.
class TfrmCompromissosStatus : public TfrmBaseModal
{
    Q_OBJECT
public:
    explicit TfrmCompromissosStatus(const QString& compromisso, QWidget* parent = nullptr);

    QLabel* lbCompromisso() const { return m_lbCompromisso; }
    QRadioButton* rbPendente() const { return m_rbPendente; }
    QRadioButton* rbCumprido() const { return m_rbCumprido; }
    QRadioButton* rbCancelado() const { return m_rbCancelado; }
    QRadioButton* rbAdiado() const { return m_rbAdiado; }
    QDateEdit* edtData() const { return m_edtData; }
    QLineEdit* edtHora() const { return m_edtHora; }
    QPushButton* btnOK() const { return m_btnOK; }

    NovoStatusCompromisso escolha() const;

private:
    void confirma();

    QLabel* m_lbCompromisso = nullptr;
    QRadioButton* m_rbPendente = nullptr;
    QRadioButton* m_rbCumprido = nullptr;
    QRadioButton* m_rbCancelado = nullptr;
    QRadioButton* m_rbAdiado = nullptr;
    QDateEdit* m_edtData = nullptr;
    QLineEdit* m_edtHora = nullptr;
    QPushButton* m_btnOK = nullptr;
};

// The mask of the time boxes: a two-digit hour whose first digit may be left out, ":" and two
// digits of minutes, blanks where nothing was typed.
void ConfiguraCaixaHora(QLineEdit* caixa);
