/*
 * Helpers for the program's windows. They find the main window by object name and read its
 * pictures, set wallpapers and hints, and switch one program-wide pointer. Per-user geometry goes
 * through LeGeometriaJanela and GravaGeometriaJanela. A window with no stored row is placed by
 * Centraliza: over its screen when there is no main window, else through PosicaoCentralizada,
 * which skips the Bible panel while it is visible. Windows inside an MDI area are moved through
 * their sub-window frame.
 */
#include "kit/janelas.h"

#include "banco/geometria.h"
#include "base/estado.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPalette>
#include <QScreen>
#include <QVariant>

QMainWindow* JanelaPrincipal()
{
    // Without a widget application there are no top-level widgets to search, so the result is null
    // at once.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
    const QWidgetList janelas = QApplication::topLevelWidgets();
    for (QWidget* w : janelas)
        if (w->objectName() == QLatin1String("frmPrincipal"))
            if (auto* principal = qobject_cast<QMainWindow*>(w)) return principal;
    return nullptr;
}

QPixmap ImagemJanelaPrincipal(const QString& nome)
{
    QMainWindow* principal = JanelaPrincipal();
    if (!principal) return {};
    // A child QLabel with that name wins. A property of the main window with the same name is only
    // the fallback.
    if (auto* figura = principal->findChild<QLabel*>(nome)) return figura->pixmap();
    const QVariant v = principal->property(nome.toUtf8().constData());
    if (v.canConvert<QPixmap>()) return v.value<QPixmap>();
    return {};
}

void AplicaPapelParede(QWidget* painel, const QPixmap& fundo)
{
    if (!painel || fundo.isNull()) return;
    QPalette p = painel->palette();
    // A texture brush tiles the picture. Its colour, which children inherit and styles shade
    // their own parts from (tabs, frames), is black unless given: the picture's average.
    const QColor media =
        fundo.toImage().scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).pixelColor(0, 0);
    p.setBrush(QPalette::Window, QBrush(media, fundo));
    painel->setPalette(p);
    painel->setAutoFillBackground(true);
}

void AplicaHint(QWidget* controle, const QString& hint)
{
    if (!controle) return;
    // Only the first bar splits the hint: "Salvar|Grava o registro" gives the tooltip "Salvar" and
    // the status text "Grava o registro". Any later bars stay in the long part.
    const qsizetype barra = hint.indexOf(QLatin1Char('|'));
    controle->setToolTip(barra < 0 ? hint : hint.left(barra));
    controle->setStatusTip(barra < 0 ? hint : hint.mid(barra + 1));
}

namespace {
// What is moved and sized: the MDI frame of a child document, else the window itself.
QWidget* QuadroDaJanela(QWidget* janela)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(janela->parentWidget())) return sub;
    return janela;
}

void Centraliza(QWidget* janela, QWidget* quadro)
{
    QMainWindow* principal = JanelaPrincipal();
    // With no main window, or when the main window itself is being placed, the frame is centred on
    // its screen's available area. A frame that is not a window is left where it is.
    if (!principal || principal == janela) {
        if (!quadro->isWindow()) return;
        const QScreen* tela = quadro->screen();
        if (!tela) return;
        const QRect area = tela->availableGeometry();
        quadro->move(area.center() - QPoint(quadro->width() / 2, quadro->height() / 2));
        return;
    }
    int larguraPainel = -1, larguraSplitter = 0;
    // The width stays -1 unless the panel is visible, and -1 tells PosicaoCentralizada to ignore
    // the panel and the splitter.
    const QWidget* painel = principal->findChild<QWidget*>(QStringLiteral("pnlBiblia"));
    if (painel && painel->isVisibleTo(principal)) {
        larguraPainel = painel->width();
        if (const QWidget* spl = principal->findChild<QWidget*>(QStringLiteral("splBiblia")))
            larguraSplitter = spl->width();
    }
    // The horizontal result is relative to the main window's left edge. That fits a child of the
    // main window as it is; a top-level frame gets the left edge added below.
    QPoint p = PosicaoCentralizada(principal->frameGeometry().width(), principal->frameGeometry().top(),
                                   quadro->frameGeometry().width(), larguraPainel, larguraSplitter);
    // A top-level window is placed in screen coordinates, over the main window.
    if (quadro->isWindow()) p.rx() += principal->frameGeometry().left();
    quadro->move(p);
}
} // namespace

QPoint PosicaoCentralizada(int larguraPrincipal, int topoPrincipal, int larguraJanela, int larguraPainel,
                           int larguraSplitter)
{
    // For example, a main width of 1000 and a window width of 400 give 300. With a visible panel
    // of 200 and a splitter of 5, this becomes 300 - 100 - 5 = 195.
    double esquerda = larguraPrincipal / 2.0 - larguraJanela / 2.0;
    if (larguraPainel >= 0) esquerda -= larguraPainel / 2.0 + larguraSplitter;
    return {qRound(esquerda), topoPrincipal + 12};
}

Resultado<> RestauraTamanhoJanela(QWidget* janela, int usuario)
{
    if (!janela) return {};
    QWidget* quadro = QuadroDaJanela(janela);
    const Resultado<std::optional<GeometriaJanela>> lida = LeGeometriaJanela(janela->objectName(), usuario);
    // A failed read is passed on unchanged, and the window is not moved.
    if (!lida) return lida.falha();
    if (!*lida) {
        Centraliza(janela, quadro);
        return {};
    }
    const GeometriaJanela& g = **lida;
    // A maximised record only maximises the frame. Its stored rectangle is not applied here.
    if (g.maximizada) {
        quadro->setWindowState(quadro->windowState() | Qt::WindowMaximized);
        return {};
    }
    quadro->move(g.retangulo.topLeft());
    // A stored rectangle with zero or negative size still sets the position but keeps the current
    // size.
    if (g.retangulo.width() > 0 && g.retangulo.height() > 0) quadro->resize(g.retangulo.size());
    return {};
}

Resultado<> SalvaTamanhoJanela(QWidget* janela, int usuario)
{
    if (!janela) return {};
    const QWidget* quadro = QuadroDaJanela(janela);
    const bool maximizada = quadro->isMaximized();
    // A maximised window keeps the place it returns to.
    QRect r(quadro->pos(), quadro->size());
    // normalGeometry is used only for top-level windows. An MDI frame stores its current position
    // and size even when maximised.
    if (maximizada && quadro->isWindow() && quadro->normalGeometry().isValid()) r = quadro->normalGeometry();

    return GravaGeometriaJanela(janela->objectName(), usuario, GeometriaJanela{r, maximizada});
}

Resultado<> RestauraTamanhoJanela(QWidget* janela)
{
    return RestauraTamanhoJanela(janela, Estado().UsuarioAtual);
}

Resultado<> SalvaTamanhoJanela(QWidget* janela)
{
    return SalvaTamanhoJanela(janela, Estado().UsuarioAtual);
}

void MudaCursor(bool ligado, int tipo)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    if (!ligado) {
        // Every stacked override is popped, including any pushed by other code, so the pointer
        // returns to normal in one call.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        return;
    }
    Qt::CursorShape forma;
    switch (tipo) {
    case 0:
        forma = Qt::WaitCursor;
        break;
    case 1:
        forma = Qt::PointingHandCursor;
        break;
    case 2:
        forma = Qt::BusyCursor;
        break;
    // Unknown kinds return here, before any override is touched.
    default:
        return;
    }
    // One pointer for the whole program, not a stack.
    if (QGuiApplication::overrideCursor())
        QGuiApplication::changeOverrideCursor(QCursor(forma));
    else
        QGuiApplication::setOverrideCursor(QCursor(forma));
}
