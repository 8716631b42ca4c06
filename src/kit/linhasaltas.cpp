#include "kit/linhasaltas.h"

#include <QHeaderView>
#include <QTimer>
#include <QTreeView>

DelegateLinhasAltas::DelegateLinhasAltas(QTreeView* visao) : QStyledItemDelegate(visao), m_visao(visao) {}

QSize DelegateLinhasAltas::sizeHint(const QStyleOptionViewItem& opcao, const QModelIndex& indice) const
{
    QStyleOptionViewItem o = opcao;
    int largura = m_visao->columnWidth(indice.column());
    if (indice.column() == 0) {
        // The first column loses the indentation of its level (and the branch of a decorated root).
        int nivel = m_visao->rootIsDecorated() ? 1 : 0;
        for (QModelIndex p = indice.parent(); p.isValid(); p = p.parent())
            ++nivel;
        largura -= nivel * m_visao->indentation();
    }
    // The style wraps only inside a valid rectangle; the height does not matter.
    o.rect = QRect(0, 0, qMax(1, largura), 1);
    // A little air between wrapped rows.
    return QStyledItemDelegate::sizeHint(o, indice) + QSize(0, 2);
}

void AlturaPeloTexto(QTreeView* visao, DelegateLinhasAltas* delegate)
{
    visao->setWordWrap(true);
    visao->setUniformRowHeights(false);
    visao->setTextElideMode(Qt::ElideNone);
    visao->setItemDelegate(delegate ? delegate : new DelegateLinhasAltas(visao));
    auto* pendente = new QTimer(visao);
    pendente->setSingleShot(true);
    pendente->setInterval(0);
    QObject::connect(pendente, &QTimer::timeout, visao, [visao] { visao->doItemsLayout(); });
    QObject::connect(visao->header(), &QHeaderView::sectionResized, pendente, qOverload<>(&QTimer::start));
}
