#include "kit/frmbasegeral.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QStyle>

namespace {
// The title band: a coloured gradient under the icon and the title.
class FaixaTitulo : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QLinearGradient g(0, 0, width(), 0);
        g.setColorAt(0, QColor(18, 52, 102));
        g.setColorAt(1, QColor(58, 110, 170));
        p.fillRect(rect(), g);
        p.setPen(QColor(255, 255, 255, 60));
        p.drawLine(0, height() - 1, width(), height() - 1);
    }
};
} // namespace

TfrmBaseGeral::TfrmBaseGeral(QWidget* parent) : TfrmBaseDocumento(parent)
{
    setObjectName(QStringLiteral("frmBaseGeral"));
    ligaCursorOcupado();

    m_pnlTitulo = new FaixaTitulo(pnlTopo());
    m_pnlTitulo->setObjectName(QStringLiteral("pnlTitulo"));
    m_pnlTitulo->setFixedHeight(53);
    pnlTopo()->layout()->addWidget(m_pnlTitulo);

    auto* l = new QHBoxLayout(m_pnlTitulo);
    l->setContentsMargins(4, 2, 12, 2);
    m_imgBaseIcone = new QLabel(m_pnlTitulo);
    m_imgBaseIcone->setObjectName(QStringLiteral("imgBaseIcone"));
    m_imgBaseIcone->setFixedSize(48, 48);
    const QIcon icone = QApplication::windowIcon().isNull() ? style()->standardIcon(QStyle::SP_DesktopIcon)
                                                            : QApplication::windowIcon();
    m_imgBaseIcone->setPixmap(icone.pixmap(48, 48));
    l->addWidget(m_imgBaseIcone);

    m_lbBaseTitulo = new QLabel(QStringLiteral("lbBaseTitulo"), m_pnlTitulo);
    m_lbBaseTitulo->setObjectName(QStringLiteral("lbBaseTitulo"));
    m_lbBaseTitulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont f = m_lbBaseTitulo->font();
    f.setPointSize(16);
    f.setBold(true);
    m_lbBaseTitulo->setFont(f);
    QPalette p = m_lbBaseTitulo->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    m_lbBaseTitulo->setPalette(p);
    l->addWidget(m_lbBaseTitulo, 1);
}

void TfrmBaseGeral::preparaPrimeiraExibicao()
{
    if (m_lbBaseTitulo->text() == QLatin1String("lbBaseTitulo")) m_lbBaseTitulo->setText(windowTitle());
}

void TfrmBaseGeral::changeEvent(QEvent* e)
{
    // A title set before the first show is taken then; this covers one set while shown.
    if (e->type() == QEvent::WindowTitleChange && isVisible() &&
        m_lbBaseTitulo->text() == QLatin1String("lbBaseTitulo"))
        m_lbBaseTitulo->setText(windowTitle());
    TfrmBaseDocumento::changeEvent(e);
}
