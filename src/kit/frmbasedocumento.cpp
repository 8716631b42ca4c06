/*
 * Builds the common frame of the child documents: an empty top panel, a stretching content panel
 * and a 43-pixel bottom bar with skin pictures and the close button, with added buttons placed
 * before it. The close button and Esc both go through Fecha, which closes the MDI sub-window when
 * there is one rather than only this widget. The first show restores the saved size and then calls
 * preparaPrimeiraExibicao, and a close after a show saves the size. A busy cursor switched on by a
 * derived constructor is switched off on show, on activation and on destruction, with a flag so it
 * is undone only once.
 */
#include "kit/frmbasedocumento.h"

#include "kit/janelas.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {
// The main window's bottom pictures are drawn over magenta.
QPixmap SemMagenta(QPixmap p)
{
    // Every exact magenta (255, 0, 255) pixel becomes transparent; a null picture is passed
    // through unchanged, so the callers' isNull checks still see a failed load.
    if (!p.isNull()) p.setMask(p.createMaskFromColor(QColor(255, 0, 255)));
    return p;
}
} // namespace

TfrmBaseDocumento::TfrmBaseDocumento(QWidget* parent) : QWidget(parent)
{
    // The widget is freed once closed, so no pointer to it may be kept past Fecha or Esc.
    setAttribute(Qt::WA_DeleteOnClose);
    // Only a top-level document gets its own title bar, system menu and close button; inside an
    // MDI area its QMdiSubWindow frame has them.
    if (!parent)
        setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowCloseButtonHint);

    auto* principal = new QVBoxLayout(this);
    principal->setContentsMargins(0, 0, 0, 0);
    principal->setSpacing(0);

    // Left empty here: TfrmBaseGeral adds its title band to this layout, and TfrmBaseSemTitulo
    // hides the panel.
    m_pnlTopo = new QWidget(this);
    auto* topo = new QVBoxLayout(m_pnlTopo);
    topo->setContentsMargins(0, 0, 0, 0);
    topo->setSpacing(0);
    principal->addWidget(m_pnlTopo);

    m_pnlBackground = new QWidget(this);
    m_pnlBackground->setObjectName(QStringLiteral("pnlBackgroundBaseGeral"));
    // Stretch 1 gives the content panel all the height left by the top panel and the fixed bottom
    // bar.
    principal->addWidget(m_pnlBackground, 1);

    m_pnlBaixo = new QFrame(this);
    m_pnlBaixo->setObjectName(QStringLiteral("pnlBaixo"));
    m_pnlBaixo->setFixedHeight(43);
    principal->addWidget(m_pnlBaixo);

    m_layoutBaixo = new QHBoxLayout(m_pnlBaixo);
    m_layoutBaixo->setContentsMargins(0, 0, 0, 0);
    m_imgSkinEsquerda = new QLabel(m_pnlBaixo);
    m_imgSkinEsquerda->setObjectName(QStringLiteral("imgSkinEsquerda"));
    m_imgSkinCentro = new QLabel(m_pnlBaixo);
    m_imgSkinCentro->setObjectName(QStringLiteral("imgSkinCentro"));
    // The centre picture is scaled to fill the stretch between the left picture and the buttons.
    m_imgSkinCentro->setScaledContents(true);
    m_imgSkinDireita = new QLabel(m_pnlBaixo);
    m_imgSkinDireita->setObjectName(QStringLiteral("imgSkinDireita"));
    m_btnFecharForm = new QPushButton(QStringLiteral("&Fechar"), m_pnlBaixo);
    m_btnFecharForm->setObjectName(QStringLiteral("btnFecharForm"));
    AplicaHint(m_btnFecharForm, QStringLiteral("Fechar|Fecha essa tela e retorna a anterior"));
    m_layoutBaixo->addWidget(m_imgSkinEsquerda);
    m_layoutBaixo->addWidget(m_imgSkinCentro, 1);
    m_layoutBaixo->addWidget(m_btnFecharForm);
    m_layoutBaixo->addSpacing(8);
    m_layoutBaixo->addWidget(m_imgSkinDireita);
    connect(m_btnFecharForm, &QPushButton::clicked, this, &TfrmBaseDocumento::Fecha);

    // Esc closes from any control of the window.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // WidgetWithChildrenShortcut fires Esc while the focus is anywhere inside this document, and
    // not while it is in another document.
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, this, &TfrmBaseDocumento::Fecha);

    const QPixmap fundo = ImagemJanelaPrincipal(QStringLiteral("Fundo"));
    AplicaPapelParede(m_pnlBackground, fundo);
    AplicaPapelParede(m_pnlBaixo, fundo);
    const QPixmap esquerda = SemMagenta(ImagemJanelaPrincipal(QStringLiteral("imgBottomEsquerda")));
    const QPixmap direita = SemMagenta(ImagemJanelaPrincipal(QStringLiteral("imgBottomDireita")));
    // A picture that failed to load leaves its label empty.
    if (!esquerda.isNull()) m_imgSkinEsquerda->setPixmap(esquerda);
    if (!direita.isNull()) m_imgSkinDireita->setPixmap(direita);
}

TfrmBaseDocumento::~TfrmBaseDocumento()
{
    // Ends a busy cursor still on, as when the window is destroyed before it was ever shown.
    desligaCursorOcupado();
}

void TfrmBaseDocumento::adicionaBotao(QPushButton* botao)
{
    if (!botao) return;
    // The bar becomes the button's parent, so the button is freed with the document.
    botao->setParent(m_pnlBaixo);
    // Inserting at the close button's index pushes it right: buttons added A then B end up A, B,
    // Fechar.
    m_layoutBaixo->insertWidget(m_layoutBaixo->indexOf(m_btnFecharForm), botao);
}

void TfrmBaseDocumento::Fecha()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close(); // closes this document first, then its frame
    else
        close();
}

void TfrmBaseDocumento::ligaCursorOcupado()
{
    MudaCursor(true);
    m_cursorOcupado = true;
}

void TfrmBaseDocumento::desligaCursorOcupado()
{
    // Only undoes a cursor this window switched on; later calls from show, activation or the
    // destructor do nothing.
    if (!m_cursorOcupado) return;
    m_cursorOcupado = false;
    MudaCursor(false);
}

void TfrmBaseDocumento::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Runs once per window, since a minimised and restored document is shown again.
    if (!m_jaMostrada) {
        m_jaMostrada = true;
        // Here rather than in the constructor: the derived window has named itself by now
        // and, as a child document, already sits in its MDI frame.
        const Resultado<> r = RestauraTamanhoJanela(this);
        if (!r)
            qWarning("RestauraTamanhoJanela(%s): %s", qUtf8Printable(objectName()), qUtf8Printable(r.erro()));
        preparaPrimeiraExibicao();
    }
    // Every show, not only the first, ends the busy cursor a constructor switched on.
    desligaCursorOcupado();
}

bool TfrmBaseDocumento::event(QEvent* e)
{
    // Activating the window also ends the busy cursor.
    if (e->type() == QEvent::WindowActivate) desligaCursorOcupado();
    return QWidget::event(e);
}

void TfrmBaseDocumento::closeEvent(QCloseEvent* e)
{
    // A window never shown has no position of its own, so nothing is written for it.
    if (m_jaMostrada) {
        const Resultado<> r = SalvaTamanhoJanela(this);
        if (!r)
            qWarning("SalvaTamanhoJanela(%s): %s", qUtf8Printable(objectName()), qUtf8Printable(r.erro()));
    }
    e->accept();
}
