/*
 * Builds the main window with its title and a permanent user label in the status bar, which
 * MostraUsuario fills.
 */
#include "app/ui/frmprincipal.h"

#include <QLabel>
#include <QStatusBar>

TfrmPrincipal::TfrmPrincipal(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmPrincipal"));
    setWindowTitle(QStringLiteral("Bíblia Tessar 3.0"));
    m_lbUsuario = new QLabel(this);
    m_lbUsuario->setObjectName(QStringLiteral("lbUsuario"));
    // As a permanent widget, the label sits at the status bar's right and is not covered by
    // temporary status messages.
    statusBar()->addPermanentWidget(m_lbUsuario);
}

void TfrmPrincipal::MostraUsuario(const QString& login)
{
    m_lbUsuario->setText(QStringLiteral("  ") + login);
}
