#pragma once

#include "pesquisa/pesquisabiblica.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

class QTreeView;

// The result list of the Bible search: all rows handed over at once, the found words worked
// out and painted only for the rows that are drawn.
class ModeloResultadosPesquisa : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Coluna
    {
        ColLivro = 0, // abbreviation (hidden)
        ColCapitulo,  // hidden
        ColVersiculo, // hidden
        ColReferencia,
        ColTexto,
        ColNome, // hidden
        QtdColunas
    };

    using QAbstractTableModel::QAbstractTableModel;

    // Replaces every row. With destacar, the words are painted as TrechosDestacados finds them.
    void define(QList<VersiculoEncontrado> linhas, const DestaqueRelatorio& destaque);
    void limpa();

    const QList<VersiculoEncontrado>& linhas() const { return m_linhas; }
    const DestaqueRelatorio& destaque() const { return m_destaque; }
    QList<TrechoDestacado> trechos(int linha) const;

    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation o, int papel = Qt::DisplayRole) const override;

private:
    QList<VersiculoEncontrado> m_linhas;
    DestaqueRelatorio m_destaque;
};

// Draws the verse text wrapped at its column's width, the found words red; the row is as tall
// as its text.
class DelegateResultadosPesquisa : public QStyledItemDelegate
{
public:
    explicit DelegateResultadosPesquisa(QTreeView* visao);
    void paint(QPainter* p, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override;
    QSize sizeHint(const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override;

private:
    QTreeView* m_visao;
};
