#pragma once

#include "banco/arvore.h"
#include "kit/frmbasecadastro.h"

#include <QHash>

class QPushButton;
class QStackedWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;

// A record window over a tree table (codigoPai under codigo): page "&1. Cadastro" with the
// derived window's controls, page "&2. Árvore" with the tree of every row. The tree follows the
// current record and the record follows the focused node; a new row is filed under the parent
// chosen in TfrmIncluindoOracao; while a row is inserted or edited the tree page is locked.
// Deleting takes the row's sub-items along, after a question or always, through the shared
// tree rule of the data layer.
class TfrmBaseCadastroArvore : public TfrmBaseCadastro
{
    Q_OBJECT
public:
    struct Textos
    {
        QString tipo;          // kind word of the parent chooser: "Plano", "Base"...
        QString cabecalho;     // the tree's visible column
        QString dicaArvore;    // hint of "&2. Árvore"
        QString dicaReduz;     // hint of sbReduz
        QString dicaExpande;   // hint of sbExpande
        QString perguntaApaga; // "Deseja excluir todos os sub-itens do plano "; empty: always
    };

    TfrmBaseCadastroArvore(const QString& tabela, const TabelaArvore& arvore, const Textos& textos,
                           QWidget* parent = nullptr);

    // The tree of every row. It is filled when first asked for (here, or by showing its page)
    // once the records are loaded, and again after the rows changed: opening the window and
    // moving through the records read no more than the records shown.
    QTreeWidget* gridArvore() const;
    QToolButton* sbReduz() const { return m_sbReduz; }
    QToolButton* sbExpande() const { return m_sbExpande; }
    QPushButton* btnCadastro() const { return m_btnCadastro; }
    QPushButton* btnArvore() const { return m_btnArvore; }
    QStackedWidget* pcPaginas() const { return m_pcPaginas; }
    const QList<NoArvore>& arvore() const
    {
        gridArvore();
        return m_arvore;
    }

    enum Coluna
    {
        caTexto = 0,
        caCodigo = 1
    };

public slots:
    void MostraCadastro();
    void MostraArvore();
    // Empties and fills the tree again, then focuses the current row's node.
    void AtualizaArvore();

protected:
    // The derived window lays out its controls here.
    QWidget* paginaCadastro() const { return m_tsCadastro; }
    // Below the tree: a place for the derived window's own widgets.
    QVBoxLayout* layoutArvore() const { return m_layoutArvore; }
    // The column shown in the deletion question.
    virtual QString textoDoRegistro() const { return campo(m_tabelaArvore.colunaTexto).toString(); }
    // A tree that could not be read stays empty; a window may tell why.
    virtual void arvoreFalhou(const QString& erro) { Q_UNUSED(erro); }
    // Refuses a save with the window's own message when the column is empty.
    bool exigeCampo(const QString& coluna, QWidget* controle, const QString& mensagem);

    bool antesInserir() override;
    void novoRegistro() override;
    void depoisInserir() override;
    void depoisEditar() override;
    void depoisSalvar() override;
    void depoisCancelar() override;
    bool antesExcluir() override;
    // The deletion takes the direct sub-items too (answered in antesExcluir).
    bool apagaSubitens() const { return m_apagaSubitens; }
    Resultado<> excluiNaTransacao(qint64 codigo) override;
    void depoisExcluir() override;
    void depoisRolar() override;

    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    void posicionaBotoesPagina();
    void travaArvore(bool travada);
    void focaNoAtual();
    bool arvoreVisivel() const;
    // The rows changed: the tree is filled again now when its page shows, else when asked for.
    void arvoreMudou();
    void noFocado(QTreeWidgetItem* item);

    TabelaArvore m_tabelaArvore;
    Textos m_textos;
    QWidget* m_pnlPaginas = nullptr;
    QPushButton* m_btnCadastro = nullptr;
    QPushButton* m_btnArvore = nullptr;
    QStackedWidget* m_pcPaginas = nullptr;
    QWidget* m_tsCadastro = nullptr;
    QVBoxLayout* m_layoutArvore = nullptr;
    QTreeWidget* m_gridArvore = nullptr;
    QToolButton* m_sbReduz = nullptr;
    QToolButton* m_sbExpande = nullptr;

    QList<NoArvore> m_arvore;
    QHash<qint64, QTreeWidgetItem*> m_itens; // by codigo
    bool m_arvoreMontada = false;
    int m_seguindo = 0;
    qint64 m_codigoPai = 0;
    bool m_apagaSubitens = false;
};
