#pragma once

#include <QStyledItemDelegate>

class QTreeView;

// Rows as tall as their wrapped text. A tree view measures its rows without the width of the
// columns, so a long text would be cut at one line; this delegate measures each cell at the
// width it is drawn with.
class DelegateLinhasAltas : public QStyledItemDelegate
{
public:
    explicit DelegateLinhasAltas(QTreeView* visao);
    QSize sizeHint(const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override;

protected:
    QTreeView* visao() const { return m_visao; }

private:
    QTreeView* m_visao;
};

// Gives the view word wrap, rows of their own heights and the delegate (a new
// DelegateLinhasAltas when none is given), and measures the rows again whenever a column
// changes width.
void AlturaPeloTexto(QTreeView* visao, DelegateLinhasAltas* delegate = nullptr);
