/*
 * Declares the plan form. Accessors expose each field widget, and two protected overrides hook the
 * tree register base's insert and save steps.
 */
#pragma once

#include "kit/frmbasecadastroarvore.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;

// "Planejamento Pessoal": the user's plans and goals, one at a time and as a tree.
class TfrmPlanejamento : public TfrmBaseCadastroArvore
{
    Q_OBJECT
public:
    explicit TfrmPlanejamento(QWidget* parent = nullptr);

    // Each accessor returns the widget the constructor created, so none is null after
    // construction.
    QLineEdit* edtCodigo() const { return m_edtCodigo; }
    QLineEdit* edtDescricao() const { return m_edtDescricao; }
    QPlainTextEdit* mmTexto() const { return m_mmTexto; }
    QComboBox* cbClassificacao() const { return m_cbClassificacao; }
    QComboBox* cbPrioridade() const { return m_cbPrioridade; }
    QDateEdit* edtDataInicio() const { return m_edtDataInicio; }
    QDateEdit* edtDataTermino() const { return m_edtDataTermino; }
    QLineEdit* edtDuracao() const { return m_edtDuracao; }
    QComboBox* cbEm() const { return m_cbEm; }

protected:
    void depoisInserir() override;
    bool antesSalvar() override;

private:
    // Every pointer starts null and is set once by the constructor. The widgets are created with a
    // Qt parent, which deletes them.
    QLineEdit* m_edtCodigo = nullptr;
    QLineEdit* m_edtDescricao = nullptr;
    QPlainTextEdit* m_mmTexto = nullptr;
    QComboBox* m_cbClassificacao = nullptr;
    QComboBox* m_cbPrioridade = nullptr;
    QDateEdit* m_edtDataInicio = nullptr;
    QDateEdit* m_edtDataTermino = nullptr;
    QLineEdit* m_edtDuracao = nullptr;
    QComboBox* m_cbEm = nullptr;
};
