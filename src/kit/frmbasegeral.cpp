#include "kit/frmbasegeral.h"

#include "kit/formularios.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMdiSubWindow>
#include <QPainter>
#include <QScreen>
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

// The band's title: right-aligned, and when the band is narrower than the text it is cut at the
// end with "…" (a plain right-aligned QLabel loses its beginning).
class TituloFaixa : public QLabel
{
public:
    using QLabel::QLabel;

    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(palette().color(QPalette::WindowText));
        p.setFont(font());
        const QRect r = contentsRect();
        p.drawText(r, int(alignment()), fontMetrics().elidedText(text(), Qt::ElideRight, r.width()));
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
    m_imgBaseIcone->setAlignment(Qt::AlignCenter);
    mostraIcone();
    l->addWidget(m_imgBaseIcone);

    m_lbBaseTitulo = new TituloFaixa(QStringLiteral("lbBaseTitulo"), m_pnlTitulo);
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

void TfrmBaseGeral::mostraIcone()
{
    // The window's own icon (Qt falls back to the program's); one drawn small is scaled up
    // so the band never shows a 16-pixel glyph in its 48-pixel place.
    QIcon icone = windowIcon();
    if (icone.isNull()) icone = style()->standardIcon(QStyle::SP_DesktopIcon);
    const qreal escala = devicePixelRatioF();
    QPixmap figura = icone.pixmap(QSize(48, 48), escala);
    const QSize fisico(qRound(48 * escala), qRound(48 * escala));
    if (!figura.isNull() && figura.size() != fisico) {
        figura = figura.scaled(fisico, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        figura.setDevicePixelRatio(escala);
    }
    m_imgBaseIcone->setPixmap(figura);
}

int TfrmBaseGeral::larguraParaTitulo() const
{
    const QMargins m = m_pnlTitulo->layout()->contentsMargins();
    const int titulo = m_lbBaseTitulo->fontMetrics().horizontalAdvance(m_lbBaseTitulo->text()) + 8;
    const int faixa =
        m.left() + m_imgBaseIcone->width() + m_pnlTitulo->layout()->spacing() + titulo + m.right();
    return faixa + (width() - m_pnlTitulo->width());
}

void TfrmBaseGeral::preparaPrimeiraExibicao()
{
    if (m_lbBaseTitulo->text() == QLatin1String("lbBaseTitulo")) m_lbBaseTitulo->setText(windowTitle());
    // Wide enough for the whole title, as far as the space around allows; past that it elides.
    const int largura = larguraParaTitulo();
    if (width() < largura) {
        if (auto* moldura = qobject_cast<QMdiSubWindow*>(parentWidget())) {
            const QWidget* area = moldura->parentWidget();
            const int extra = moldura->width() - width();
            const int cabe = area ? area->width() - moldura->x() : largura + extra;
            moldura->resize(qMax(moldura->width(), qMin(largura + extra, cabe)), moldura->height());
        } else if (!parentWidget()) {
            const int cabe = screen() ? screen()->availableGeometry().width() : largura;
            resize(qMax(width(), qMin(largura, cabe)), height());
        }
    }
    // What the user types goes to the first box unless the window chose its own control.
    const QWidget* atual = focusWidget();
    if (!atual || !pnlBackgroundBaseGeral()->isAncestorOf(atual))
        if (QWidget* caixa = PrimeiraCaixaEditavel(this, pnlBackgroundBaseGeral()))
            caixa->setFocus(Qt::TabFocusReason);
}

void TfrmBaseGeral::changeEvent(QEvent* e)
{
    // A title set before the first show is taken then; this covers one set while shown.
    if (e->type() == QEvent::WindowTitleChange && isVisible() &&
        m_lbBaseTitulo->text() == QLatin1String("lbBaseTitulo"))
        m_lbBaseTitulo->setText(windowTitle());
    if (e->type() == QEvent::WindowIconChange) mostraIcone();
    TfrmBaseDocumento::changeEvent(e);
}
