/*
 * Builds the base dialog: a stretching content panel, a sunken separator and a 42-pixel white
 * bottom band with the application icon, a description label and Fechar, which rejects. Derived
 * buttons go before Fechar. The description follows the window title through changeEvent until a
 * derived window writes a text of its own. On the first show the focus moves to the first editable
 * box of the content panel, and the dialog is centred on a screen.
 */
#include "kit/frmbasemodal.h"

#include "kit/formularios.h"
#include "kit/janelas.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextEdit>
#include <QVBoxLayout>

TfrmBaseModal::TfrmBaseModal(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBaseModal"));
    // Listing the hints replaces the platform defaults, so the dialog has only a title, a system
    // menu and a close button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto* principal = new QVBoxLayout(this);
    principal->setContentsMargins(0, 0, 0, 0);
    principal->setSpacing(0);

    m_pnlFundo = new QWidget(this);
    m_pnlFundo->setObjectName(QStringLiteral("pnlFundo"));
    principal->addWidget(m_pnlFundo, 1);

    auto* linha = new QFrame(this);
    linha->setObjectName(QStringLiteral("bvlSeparador"));
    linha->setFrameShape(QFrame::HLine);
    linha->setFrameShadow(QFrame::Sunken);
    principal->addWidget(linha);

    m_pnlBotoes = new QFrame(this);
    m_pnlBotoes->setObjectName(QStringLiteral("pnlBotoes"));
    m_pnlBotoes->setFixedHeight(42);
    QPalette branco = m_pnlBotoes->palette();
    branco.setColor(QPalette::Window, Qt::white);
    branco.setColor(QPalette::WindowText, Qt::black);
    m_pnlBotoes->setPalette(branco);
    // Without auto-fill the white Window colour of the palette would not be painted behind the
    // band.
    m_pnlBotoes->setAutoFillBackground(true);
    principal->addWidget(m_pnlBotoes);

    m_layoutBotoes = new QHBoxLayout(m_pnlBotoes);
    m_layoutBotoes->setContentsMargins(6, 4, 8, 4);
    m_imgIconeTela = new QLabel(m_pnlBotoes);
    m_imgIconeTela->setObjectName(QStringLiteral("imgIconeTela"));
    m_imgIconeTela->setFixedSize(32, 32);
    // Falls back to a style icon when the application set none, so the 32-pixel label always has a
    // picture.
    const QIcon icone = QApplication::windowIcon().isNull() ? style()->standardIcon(QStyle::SP_DesktopIcon)
                                                            : QApplication::windowIcon();
    m_imgIconeTela->setPixmap(icone.pixmap(32, 32));
    m_layoutBotoes->addWidget(m_imgIconeTela);

    m_lbDescricaoTela = new QLabel(m_pnlBotoes);
    m_lbDescricaoTela->setObjectName(QStringLiteral("lbDescricaoTela"));
    m_layoutBotoes->addWidget(m_lbDescricaoTela, 1);

    m_btnFechar = new QPushButton(QStringLiteral("&Fechar"), m_pnlBotoes);
    m_btnFechar->setObjectName(QStringLiteral("btnFechar"));
    AplicaHint(m_btnFechar, QStringLiteral("Clique para fechar esta tela"));
    // Not auto-default, so Enter does not trigger Fechar when it has the focus; a derived window's
    // default button gets Enter instead.
    m_btnFechar->setAutoDefault(false);
    m_layoutBotoes->addWidget(m_btnFechar);
    // Esc also ends a QDialog with reject, so both give QDialog::Rejected.
    connect(m_btnFechar, &QPushButton::clicked, this, &QDialog::reject);

    AplicaPapelParede(m_pnlFundo, ImagemJanelaPrincipal(QStringLiteral("Fundo")));
}

void TfrmBaseModal::adicionaBotao(QPushButton* botao)
{
    if (!botao) return;
    botao->setParent(m_pnlBotoes);
    // Same ordering as in the documents: buttons added A then B end up A, B, Fechar.
    m_layoutBotoes->insertWidget(m_layoutBotoes->indexOf(m_btnFechar), botao);
}

void TfrmBaseModal::seguirTitulo(const QString& anterior)
{
    // The description shows the title until a window gives it a text of its own.
    const QString atual = m_lbDescricaoTela->text();
    // Title "A" with an empty label sets it to "A"; a change to "B" finds the label still equal to
    // the previous title "A" and sets "B"; once a window writes its own text the label no longer
    // matches and stays.
    if (atual.isEmpty() || atual == anterior) m_lbDescricaoTela->setText(windowTitle());
}

void TfrmBaseModal::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::WindowTitleChange) {
        // Compared against the old title before it is replaced, else the label would be checked
        // against the new one and never follow.
        seguirTitulo(m_tituloAnterior);
        m_tituloAnterior = windowTitle();
    }
    QDialog::changeEvent(e);
}

QWidget* TfrmBaseModal::primeiraCaixaEditavel() const
{
    // Searches only the content panel, so the bottom band's buttons are never chosen.
    return PrimeiraCaixaEditavel(this, m_pnlFundo);
}

void TfrmBaseModal::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Focus and position are set on the first show only; later shows keep what the user did.
    if (m_jaMostrada) return;
    m_jaMostrada = true;
    // What the user types goes to the first box, not to a button of the bottom band (a
    // password once landed in the user box). A window that chose its own control keeps it.
    QWidget* atual = focusWidget();
    if (!atual || !m_pnlFundo->isAncestorOf(atual))
        if (QWidget* caixa = primeiraCaixaEditavel()) caixa->setFocus(Qt::TabFocusReason);
    // Repeats the title rule at the first show, so the label holds the current title unless a
    // window wrote its own text.
    seguirTitulo(m_tituloAnterior);
    // Centred on the desktop, not over the owner.
    QScreen* tela = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (tela) {
        const QRect area = tela->availableGeometry();
        // The frame size includes the decoration, so the whole window is centred: area 0,0
        // 1920x1040 and frame 520x220 move it to (699, 409).
        const QSize quadro = frameGeometry().size();
        move(area.center() - QPoint(quadro.width() / 2, quadro.height() / 2));
    }
}
