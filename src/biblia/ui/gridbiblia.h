#pragma once

#include "biblia/copia.h"
#include "biblia/fontes.h"
#include "biblia/referencias.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QStyledItemDelegate>
#include <QTreeView>

class QMimeData;

// Columns of a chapter row, the same in every grid that shows a chapter.
enum ColunaCapitulo
{
    cxNumero = 0,   // verse number, drawn bold
    cxTexto,        // verse text as stored, wrapped
    cxCor,          // highlight colour, -1 for none (hidden)
    cxAnotacao,     // annotation mark
    cxCodVersiculo, // verse code biblia.codigo (hidden)
    cxTraducao1,    // further translations, shown between the text and the annotation mark
    cxTraducao2,
    cxTraducao3,
    NumeroColunasCapitulo
};

class ModeloCapitulo : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Clears and refills the rows in one reset. traducoes names the further translations shown
    // (at most three) and textos holds, per row, one text for each (empty: the verse is missing).
    // A row with codigo 0 is a verse only a translation has: it takes no marks.
    void defineLinhas(QList<LinhaCapitulo> linhas, QStringList traducoes = {},
                      QList<QStringList> textos = {});
    const QStringList& traducoes() const { return m_traducoes; }
    // The text of translation t on a row (empty when it lacks the verse).
    QString textoTraducao(int linha, int t) const;
    // The column title of the main text when translations are shown.
    void defineTituloTexto(const QString& titulo) { m_tituloTexto = titulo; }
    const QList<LinhaCapitulo>& linhas() const { return m_linhas; }
    const LinhaCapitulo& linha(int i) const { return m_linhas.at(i); }
    // Row of the verse number, -1 when the chapter has none.
    int linhaDoVersiculo(int versiculo) const;

    void defineCor(int linha, qint64 cor);
    void defineAnotacao(int linha, bool marcada);

    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;

private:
    QList<LinhaCapitulo> m_linhas;
    QStringList m_traducoes;
    QList<QStringList> m_textos;
    QString m_tituloTexto;
};

class GridBiblia;

class DelegateCapitulo : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit DelegateCapitulo(GridBiblia* grid);
    void paint(QPainter* p, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override;
    QSize sizeHint(const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override;

private:
    GridBiblia* m_grid;
};

// The chapter grid (gridBiblia): whole-row multi-selection, never edits, a drag source whose
// payload is the copy text. It paints with two styles (normal rows on the background colour,
// selected rows on the selection colour), both in the user's font.
class GridBiblia : public QTreeView
{
    Q_OBJECT
public:
    explicit GridBiblia(QWidget* parent = nullptr);

    ModeloCapitulo* modelo() const { return m_modelo; }

    // The two styles: normal rows (text style) and selected rows (selection style).
    const EstiloGrade& estiloTexto() const { return m_estiloTexto; }
    const EstiloGrade& estiloSelecao() const { return m_estiloSelecao; }
    // FonteBiblia on both styles, CorFundoBiblia on the text style and CorSelecaoVersiculo on
    // the selection style, from the user's settings in memory.
    void aplicaConfiguracao();
    void defineEstilos(const EstiloGrade& texto, const EstiloGrade& selecao);
    void defineCorFundo(const QColor& cor);
    void defineCorSelecao(const QColor& cor);
    // Zoom: the size of both styles changes by delta points; nothing is stored.
    void mudaTamanhoFonte(int delta);
    const QFont& fonte() const { return m_estiloTexto.fonte; }
    const QColor& corTexto() const { return m_estiloTexto.corTexto; }
    const QColor& corFundo() const { return m_estiloTexto.corFundo; }
    const QColor& corSelecao() const { return m_estiloSelecao.corFundo; }

    // Contents. The prefix names the chapter in copies ("João 11"). With translations, their
    // columns show beside the text (see ModeloCapitulo::defineLinhas).
    void defineCapitulo(QList<LinhaCapitulo> linhas, const QString& prefixo, QStringList traducoes = {},
                        QList<QStringList> textos = {});
    const QString& prefixoReferencia() const { return m_prefixo; }
    int linhaFocada() const;               // -1 when none
    QList<int> linhasSelecionadas() const; // in the order the selection reports them
    void focaLinha(int linha);             // focused, selected alone and scrolled into view
    bool focaVersiculo(int versiculo);

    // The copy of the selected rows under the user's copy settings; empty without a focused row.
    QString textoCopia() const;
    // What a drag of the selection carries: the copy text as plain text (nullptr when empty).
    QMimeData* criaDadosArraste() const;

public slots:
    void copiaTexto();          // "&Copiar": the copy text to the clipboard
    bool destacaSelecionados(); // "Destacar": colour dialog, then every selected verse
    bool removeDestaqueSelecionados();
    // Stores the annotation of a row (an empty text deletes it), updates its mark.
    bool gravaAnotacao(int linha, const QString& texto);
    // "Anotações" on the focused row; the reference heads the dialog.
    bool editaAnotacao(const QString& referencia);
    bool escolheCorSelecao(); // "Cor de &Seleção"
    bool escolheCorFundo();   // "Cor de F&undo"
    bool escolheFonte();      // "&Fonte"

signals:
    void capituloAnteriorPedido();
    void proximoCapituloPedido();
    void telaCheiaPedida();
    // The focused row changed while the grid has the keyboard focus.
    void versiculoFocado(int versiculo);
    void anotacoesMudaram();

public:
    void doItemsLayout() override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void startDrag(Qt::DropActions acoes) override;
    void resizeEvent(QResizeEvent* e) override;
    void currentChanged(const QModelIndex& atual, const QModelIndex& anterior) override;

private:
    void relayout();
    void mostraFocada();
    void mostraColunasTraducoes();
    // The marked rows' verse codes, leaving out rows no verse of the main text stands on.
    QList<int> linhasComVersiculo(const QList<int>& linhas) const;

    ModeloCapitulo* m_modelo;
    QString m_prefixo;
    EstiloGrade m_estiloTexto;
    EstiloGrade m_estiloSelecao;
    // The focused row is kept in view while rows change height (a new width, the first layout
    // of a page shown after the verse was chosen) until the user scrolls away himself.
    bool m_seguirFocada = false;
};
