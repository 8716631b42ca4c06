#pragma once

#include "kit/frmbasecadastro.h"

class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "Compromissos": the user's appointments, one at a time. The status is changed only through
// TfrmCompromissosStatus and saved with the record.
class TfrmCompromissos : public TfrmBaseCadastro
{
    Q_OBJECT
public:
    explicit TfrmCompromissos(QWidget* parent = nullptr);

    QLineEdit* edtCodigo() const { return m_edtCodigo; }
    QLineEdit* edtCompromisso() const { return m_edtCompromisso; }
    QDateEdit* edtData() const { return m_edtData; }
    QLineEdit* edtHora() const { return m_edtHora; }
    QLineEdit* edtFalarCom() const { return m_edtFalarCom; }
    QLineEdit* edtAvisarAs() const { return m_edtAvisarAs; }
    QLineEdit* edtDuracao() const { return m_edtDuracao; }
    QPlainTextEdit* mmDetalhes() const { return m_mmDetalhes; }
    QLineEdit* edtStatus() const { return m_edtStatus; }
    QPushButton* btnAlterarStatus() const { return m_btnAlterarStatus; }

public slots:
    // Opens the status dialog and applies its choice to the record.
    void AlterarStatus();
    // Makes the first appointment of the day current; false when the day has none.
    bool vaiParaDia(const QDate& dia);

protected:
    void novoRegistro() override;
    void depoisInserir() override;
    bool antesSalvar() override;
    void depoisCancelar() override;
    void depoisRolar() override;

private:
    void mostraStatus();

    QLineEdit* m_edtCodigo = nullptr;
    QLineEdit* m_edtCompromisso = nullptr;
    QDateEdit* m_edtData = nullptr;
    QLineEdit* m_edtHora = nullptr;
    QLineEdit* m_edtFalarCom = nullptr;
    QLineEdit* m_edtAvisarAs = nullptr;
    QLineEdit* m_edtDuracao = nullptr;
    QPlainTextEdit* m_mmDetalhes = nullptr;
    QLineEdit* m_edtStatus = nullptr;
    QPushButton* m_btnAlterarStatus = nullptr;
};
