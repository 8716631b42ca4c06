/*
 * Hosts the Bible panel either in one separate always-on-top window or as a docked panel, and
 * routes requests to whichever host the TipoBiblia setting selects. Two guarded pointers, one for
 * the window and one for the docked panel, become null when their widgets are destroyed, so
 * lookups never reach a deleted host. The window hides itself when activation moves to a window
 * outside itself and the main window.
 */
#include "biblia/ui/frmbiblia.h"

#include "base/estado.h"
#include "biblia/ui/frmfavoritos.h"
#include "kit/frmajuda.h"
#include "kit/janelas.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QPointer>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

static QPointer<TfrmBiblia>& InstanciaBiblia()
{
    static QPointer<TfrmBiblia> janela;
    return janela;
}

static QPointer<TPainelBiblia>& PainelDocado()
{
    static QPointer<TPainelBiblia> painel;
    return painel;
}

TfrmBiblia::TfrmBiblia(QWidget* parent) : TfrmBaseGeral(parent)
{
    setObjectName(QStringLiteral("frmBiblia"));
    DefineAjuda(this, 0, QStringLiteral("biblia"));
    setWindowTitle(QStringLiteral("Bíblia"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowStaysOnTopHint);
    AplicaHint(pnlTitulo(), QStringLiteral("Utilize esta tela para localizar os versículos que deseja"));
    setMinimumSize(477, 355);
    resize(520, 700);

    auto* l = new QVBoxLayout(pnlBackgroundBaseGeral());
    l->setContentsMargins(0, 0, 0, 0);
    m_painel = new TPainelBiblia(TPainelBiblia::Hospede::Janela, pnlBackgroundBaseGeral());
    l->addWidget(m_painel);

    // F5 anywhere in the window projects the selected verse.
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    f5->setContext(Qt::WindowShortcut);
    connect(f5, &QShortcut::activated, this, [this] {
        // F5 does nothing unless the reading view is shown.
        if (m_painel->leituraVisivel()) m_painel->TelaCheia();
    });

    m_painel->Prepara();
}

TfrmBiblia::~TfrmBiblia()
{
    // The slot is cleared only while it still points to this window.
    if (InstanciaBiblia() == this) InstanciaBiblia().clear();
}

TfrmBiblia* TfrmBiblia::Instancia(bool cria)
{
    // Once the old window is gone the guarded pointer is null, so Instancia(true) builds a new
    // one.
    if (!InstanciaBiblia() && cria) InstanciaBiblia() = new TfrmBiblia;
    return InstanciaBiblia();
}

void TfrmBiblia::changeEvent(QEvent* e)
{
    TfrmBaseGeral::changeEvent(e);
    // Decided once the activation has settled: the new active window is known then.
    if (e->type() == QEvent::ActivationChange && !isActiveWindow())
        QTimer::singleShot(0, this, &TfrmBiblia::escondeSeInativa);
}

static bool DescendeDe(const QWidget* w, const QWidget* ancestral)
{
    // Walks up the parent chain, so a dialog owned by this window or by the main window counts as
    // part of it; a null widget gives false.
    for (; w; w = w->parentWidget())
        if (w == ancestral) return true;
    return false;
}

void TfrmBiblia::escondeSeInativa()
{
    // Activation may have returned before the deferred call ran; a hidden or active window is left
    // as it is.
    if (!isVisible() || isActiveWindow()) return;
    const QWidget* ativa = QApplication::activeWindow();
    const QWidget* principal = JanelaPrincipal();
    if (ativa && (DescendeDe(ativa, this) || (principal && DescendeDe(ativa, principal)))) return;
    hide();
}

TPainelBiblia* CriaPainelBiblia(QWidget* pai)
{
    auto* painel = new TPainelBiblia(TPainelBiblia::Hospede::Painel, pai);
    PainelDocado() = painel;
    return painel;
}

TfrmBiblia* MostraJanelaBiblia()
{
    TfrmBiblia* janela = TfrmBiblia::Instancia(true);
    janela->show();
    janela->raise();
    janela->activateWindow();
    return janela;
}

TPainelBiblia* BibliaDoUsuario()
{
    // The separate window is also used when no docked panel exists, as before CriaPainelBiblia or
    // after the panel was destroyed.
    if (Config().texto(Configuracao::TipoBiblia) == QLatin1String("F") || !PainelDocado())
        return MostraJanelaBiblia()->painel();
    return PainelDocado();
}

void AbreFavoritos(QWidget* pai)
{
    const std::optional<QString> referencia = OrganizaFavoritos(pai);
    if (!referencia) return;
    if (TPainelBiblia* painel = BibliaDoUsuario()) painel->AbreReferencia(*referencia);
}

QString TextoArrasteBiblia()
{
    // Unlike BibliaDoUsuario, this never creates or shows the window; with no host, the text is
    // empty.
    TPainelBiblia* painel =
        Config().texto(Configuracao::TipoBiblia) == QLatin1String("F")
            ? (TfrmBiblia::Instancia(false) ? TfrmBiblia::Instancia(false)->painel() : nullptr)
            : PainelDocado().data();
    return painel ? painel->TextoCopia() : QString();
}
