#pragma once

#include "kit/frmbasecadastroarvore.h"

class QDateEdit;
class QLineEdit;
class QPlainTextEdit;

// "Orações": the user's prayers, one record at a time on the first page and as a tree on the
// second. A new prayer is filed under the one chosen in TfrmIncluindoOracao; deleting a prayer
// may take its sub-items along.
class TfrmOracoes : public TfrmBaseCadastroArvore
{
    Q_OBJECT
public:
    explicit TfrmOracoes(QWidget* parent = nullptr);

    QLineEdit* edtCodigo() const { return m_edtCodigo; }
    QLineEdit* edtDescricao() const { return m_edtDescricao; }
    QLineEdit* edtReferencia() const { return m_edtReferencia; }
    QPlainTextEdit* mmMotivos() const { return m_mmMotivos; }
    QDateEdit* edtData() const { return m_edtData; }
    QTreeWidget* gridOracoes() const { return gridArvore(); }
    QStackedWidget* pcOracoes() const { return pcPaginas(); }

public slots:
    // Empties and fills the tree again, then focuses the current prayer's node.
    void montaArvoreOracoes() { AtualizaArvore(); }

protected:
    void depoisInserir() override;
    bool antesSalvar() override;
    void arvoreFalhou(const QString& erro) override;

private:
    QLineEdit* m_edtCodigo = nullptr;
    QLineEdit* m_edtDescricao = nullptr;
    QLineEdit* m_edtReferencia = nullptr;
    QPlainTextEdit* m_mmMotivos = nullptr;
    QDateEdit* m_edtData = nullptr;
};

// Columns of gridOracoes.
enum ColunaOracoes
{
    coDescricao = TfrmBaseCadastroArvore::caTexto,
    coCodigo = TfrmBaseCadastroArvore::caCodigo
};
