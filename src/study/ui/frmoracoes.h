#pragma once

#include "data/arvore.h"
#include "kit/frmbasecadastro.h"

class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// "Orações": the user's prayers, one record at a time on the first page and as a tree on the
// second. A new prayer is filed under the one chosen in TfrmIncluindoOracao; deleting a prayer
// may take everything below it along.
class TfrmOracoes : public TfrmBaseCadastro
{
    Q_OBJECT
public:
    explicit TfrmOracoes(QWidget* parent = nullptr);

    QLineEdit* edtCodigo() const { return m_edtCodigo; }
    QLineEdit* edtDescricao() const { return m_edtDescricao; }
    QLineEdit* edtReferencia() const { return m_edtReferencia; }
    QPlainTextEdit* mmMotivos() const { return m_mmMotivos; }
    QDateEdit* edtData() const { return m_edtData; }
    QTreeWidget* gridOracoes() const { return m_gridOracoes; }
    QToolButton* sbReduz() const { return m_sbReduz; }
    QToolButton* sbExpande() const { return m_sbExpande; }
    QPushButton* btnCadastro() const { return m_btnCadastro; }
    QPushButton* btnArvore() const { return m_btnArvore; }
    QStackedWidget* pcOracoes() const { return m_pcOracoes; }

    // The nodes of the tree as last built.
    const QList<NoArvore>& arvore() const { return m_arvore; }

public slots:
    void MostraCadastro();
    void MostraArvore();
    // Empties and fills the tree again, then focuses the current prayer's node.
    void MontaArvoreOracoes();

protected:
    bool antesInserir() override;
    void novoRegistro() override;
    void depoisInserir() override;
    void depoisEditar() override;
    bool antesSalvar() override;
    void depoisSalvar() override;
    void depoisCancelar() override;
    bool antesExcluir() override;
    Resultado<> excluiNaTransacao(qint64 codigo) override;
    void depoisExcluir() override;
    void depoisRolar() override;

    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    void criaCadastro(QWidget* pagina);
    void criaArvore(QWidget* pagina);
    void posicionaBotoesPagina();
    void travaArvore(bool travada);
    void focaNoAtual();
    void noFocado(QTreeWidgetItem* item);

    QLineEdit* m_edtCodigo = nullptr;
    QLineEdit* m_edtDescricao = nullptr;
    QLineEdit* m_edtReferencia = nullptr;
    QPlainTextEdit* m_mmMotivos = nullptr;
    QDateEdit* m_edtData = nullptr;
    QTreeWidget* m_gridOracoes = nullptr;
    QToolButton* m_sbReduz = nullptr;
    QToolButton* m_sbExpande = nullptr;
    QWidget* m_pnlPaginas = nullptr;
    QPushButton* m_btnCadastro = nullptr;
    QPushButton* m_btnArvore = nullptr;
    QStackedWidget* m_pcOracoes = nullptr;

    QList<NoArvore> m_arvore;
    bool m_arvoreMontada = false;
    int m_seguindo = 0;     // > 0 while the tree and the record follow each other
    qint64 m_codigoPai = 0; // the parent chosen for the prayer being inserted
    bool m_apagaSubitens = false;
};

// Columns of gridOracoes.
enum ColunaOracoes
{
    coDescricao = 0,
    coCodigo = 1
};
