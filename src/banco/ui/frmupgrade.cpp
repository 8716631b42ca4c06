/*
 * A modal dialog that runs the database upgrade after it is first shown, advances a progress bar
 * with each step, and refuses to close until the upgrade has ended. On success it enables OK,
 * which accepts the dialog. On failure it ends itself as rejected, and m_resultado keeps the
 * outcome.
 */
#include "banco/ui/frmupgrade.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TfrmUpgrade::TfrmUpgrade(QWidget* parent, const QString& conexao) : QDialog(parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("frmUpgrade"));
    setWindowTitle(QStringLiteral("Upgrade do Banco de Dados"));
    setModal(true);

    // The content sits in its own widget so it can move into the base window unchanged.
    auto* conteudo = new QWidget(this);
    conteudo->setObjectName(QStringLiteral("pnlConteudo"));
    m_lbStatus =
        new QLabel(QStringLiteral("Realizando upgrade no banco de dados. Por favor aguarde..."), conteudo);
    m_lbStatus->setObjectName(QStringLiteral("lbStatus"));
    m_lbStatus->setAlignment(Qt::AlignCenter);
    m_lbStatus->setWordWrap(true);
    m_pgbStatus = new QProgressBar(conteudo);
    m_pgbStatus->setObjectName(QStringLiteral("pgbStatus"));
    m_pgbStatus->setTextVisible(false);
    // Range 0 to 1 at value 0 shows an empty bar until the first callback sets the real total.
    m_pgbStatus->setRange(0, 1);
    m_pgbStatus->setValue(0);
    auto* lc = new QVBoxLayout(conteudo);
    lc->setContentsMargins(0, 0, 0, 0);
    lc->addWidget(m_lbStatus);
    lc->addWidget(m_pgbStatus);

    m_btnFechar = new QPushButton(QStringLiteral("&OK"), this);
    m_btnFechar->setObjectName(QStringLiteral("btnFechar"));
    m_btnFechar->setEnabled(false);
    m_btnFechar->setDefault(true);
    connect(m_btnFechar, &QPushButton::clicked, this, &QDialog::accept);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(m_btnFechar);
    auto* l = new QVBoxLayout(this);
    l->addWidget(conteudo);
    l->addLayout(botoes);
    setMinimumWidth(440);
}

void TfrmUpgrade::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Let the window paint before the first step.
    if (!m_iniciado) QTimer::singleShot(0, this, &TfrmUpgrade::executa);
}

void TfrmUpgrade::executa()
{
    // showEvent can fire again if the dialog is hidden and shown, so the flag keeps the upgrade
    // from running twice.
    if (m_iniciado) return;
    m_iniciado = true;
    // The first callback (feitos 0) sets the range, at least 1 because a 0..0 range turns the bar
    // into a busy indicator. processEvents lets the window repaint while the upgrade holds the
    // event loop.
    m_resultado = ExecutaUpgrade(m_conexao, [this](int feitos, int total) {
        if (feitos == 0) m_pgbStatus->setRange(0, qMax(total, 1));
        m_pgbStatus->setValue(feitos);
        QCoreApplication::processEvents();
    });
    // Set before either way out, so reject() and closeEvent() let the dialog close from here on.
    m_terminado = true;
    if (!m_resultado.ok()) {
        // Start-up reports the reason and ends the program.
        done(QDialog::Rejected);
        return;
    }
    m_lbStatus->setText(QStringLiteral("As atualizações do banco de dados foram feitas com sucesso. "
                                       "Clique em OK para abrir a Bíblia Tessar."));
    m_btnFechar->setEnabled(true);
    m_btnFechar->setFocus();
}

void TfrmUpgrade::reject()
{
    // Esc while the upgrade runs would return to start-up with the database half done.
    if (m_terminado) QDialog::reject();
}

// Closing from the title bar is ignored until the upgrade ends, as reject() does for Esc.
void TfrmUpgrade::closeEvent(QCloseEvent* e)
{
    if (m_terminado)
        QDialog::closeEvent(e);
    else
        e->ignore();
}
