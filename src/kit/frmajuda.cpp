/*
 * Runs the program's single help window. A window names its page through a keyword or context
 * number that DefineAjuda stores as dynamic properties, and PaginaAjudaDe turns the nearest one
 * into a file path under PastaAjudaPrograma. AbreAjuda and the application-wide F1 filter both go
 * through MostraPagina, which reuses the one TfrmAjuda held by ReferenciaJanelaUnica and rebuilds
 * it under the current modal widget when needed. The window deletes itself on close, so the next
 * request builds a new one.
 */
#include "kit/frmajuda.h"

#include "base/ajuda.h"
#include "base/estado.h"
#include "base/pastas.h"
#include "kit/abrejanela.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Dynamic property names: DefineAjuda writes them and PaginaAjudaDe reads them.
const char* const PropContexto = "bt_ajudaContexto";
const char* const PropPalavra = "bt_ajudaPalavra";

// Holds the folder set by DefinePastaAjuda. Empty means the program's own folder is used.
QString& pastaDefinida()
{
    static QString pasta;
    return pasta;
}

// origem: the window that asked (F1's window, else the active one).
TfrmAjuda* MostraPagina(const QString& caminho, const QWidget* origem = QApplication::activeWindow())
{
    // Over a modal window the help must be a child of it, or the modal window blocks it.
    QWidget* modal = QApplication::activeModalWidget();
    QPointer<QWidget>& ref = ReferenciaJanelaUnica<TfrmAjuda>();
    // The existing window is kept only if its parent is the current modal widget, or both are
    // null. For example, with help open from the main window, F1 in a modal dialog deletes that
    // window and makes a new one as the dialog's child, so the earlier page history is lost.
    if (ref && ref->parentWidget() != modal) delete ref.data();
    if (!ref) {
        auto* janela = new TfrmAjuda(modal);
        ref = janela;
    }
    auto* janela = static_cast<TfrmAjuda*>(ref.data());
    // Asked from a window that stays on top (the full screen), the help would open behind it.
    const bool acima =
        origem && origem != janela && origem->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    if (janela->windowFlags().testFlag(Qt::WindowStaysOnTopHint) != acima)
        janela->setWindowFlag(Qt::WindowStaysOnTopHint, acima); // hides it; shown again below
    janela->abre(caminho);
    MostraNaFrente(janela);
    return janela;
}

class TeclaAjuda : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override
    {
        // This filter sees the key presses of every object in the application, and only an
        // unmodified F1 on a widget counts. The key is consumed only when the widget's window
        // names a page; otherwise F1 reaches the widget as usual.
        if (e->type() != QEvent::KeyPress || !objeto->isWidgetType()) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() != Qt::Key_F1 || k->modifiers() != Qt::NoModifier) return false;
        const QString pagina = PaginaAjudaDe(static_cast<QWidget*>(objeto));
        if (pagina.isEmpty()) return false;
        // The widget's own window is passed so the stays-on-top check looks at the window F1 was
        // pressed in.
        MostraPagina(pagina, static_cast<QWidget*>(objeto)->window());
        return true;
    }
};

} // namespace

// Qt::Window keeps it a separate top-level window even when a modal dialog is its parent.
TfrmAjuda::TfrmAjuda(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmAjuda"));
    setWindowTitle(QStringLiteral("Ajuda da Bíblia Tessar"));
    // Deleting on close sets the QPointer used by MostraPagina back to null, and that is how a
    // fresh window gets created next time.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(720, 560);

    auto* l = new QVBoxLayout(this);
    auto* barra = new QHBoxLayout;
    auto* btnIndice = new QPushButton(QStringLiteral("Í&ndice"), this);
    btnIndice->setObjectName(QStringLiteral("btnIndice"));
    m_btnVoltar = new QPushButton(QStringLiteral("&Voltar"), this);
    m_btnVoltar->setObjectName(QStringLiteral("btnVoltar"));
    m_btnAvancar = new QPushButton(QStringLiteral("&Avançar"), this);
    m_btnAvancar->setObjectName(QStringLiteral("btnAvancar"));
    barra->addWidget(btnIndice);
    barra->addWidget(m_btnVoltar);
    barra->addWidget(m_btnAvancar);
    barra->addStretch();
    l->addLayout(barra);

    m_txtAjuda = new QTextBrowser(this);
    m_txtAjuda->setObjectName(QStringLiteral("txtAjuda"));
    m_txtAjuda->setOpenExternalLinks(true); // web and mail links go to the system's programs
    l->addWidget(m_txtAjuda);

    // Both buttons start off because a new browser has no history. backwardAvailable and
    // forwardAvailable then keep them in step with it.
    m_btnVoltar->setEnabled(false);
    m_btnAvancar->setEnabled(false);
    connect(btnIndice, &QPushButton::clicked, this, [this] { abre(PastaAjudaPrograma() + IndiceAjuda); });
    connect(m_btnVoltar, &QPushButton::clicked, m_txtAjuda, &QTextBrowser::backward);
    connect(m_btnAvancar, &QPushButton::clicked, m_txtAjuda, &QTextBrowser::forward);
    connect(m_txtAjuda, &QTextBrowser::backwardAvailable, m_btnVoltar, &QPushButton::setEnabled);
    connect(m_txtAjuda, &QTextBrowser::forwardAvailable, m_btnAvancar, &QPushButton::setEnabled);
    connect(m_txtAjuda, &QTextBrowser::sourceChanged, this, [this] {
        const QString titulo = m_txtAjuda->documentTitle();
        setWindowTitle(titulo.isEmpty() ? QStringLiteral("Ajuda da Bíblia Tessar")
                                        : titulo + QStringLiteral(" - Ajuda da Bíblia Tessar"));
    });
}

void TfrmAjuda::abre(const QString& caminho)
{
    const QUrl url = QUrl::fromLocalFile(caminho);
    // A page that is already shown is not set again, so asking for it leaves the view and its
    // history as they are.
    if (m_txtAjuda->source() != url) m_txtAjuda->setSource(url);
}

QString TfrmAjuda::paginaAtual() const
{
    return m_txtAjuda->source().toLocalFile();
}

QString PastaAjudaPrograma()
{
    if (!pastaDefinida().isEmpty()) return pastaDefinida();
    const QString programa = Estado().PastaPrograma.isEmpty() ? PastaPrograma() : Estado().PastaPrograma;
    return programa + QStringLiteral("ajuda/");
}

void DefinePastaAjuda(const QString& pasta)
{
    // For example, "/tmp/ajuda" becomes "/tmp/ajuda/" and "/tmp/ajuda/" stays as it is. An empty
    // string stays empty, so PastaAjudaPrograma falls back to the program's folder.
    pastaDefinida() = pasta.isEmpty() || pasta.endsWith(QLatin1Char('/')) ? pasta : pasta + QLatin1Char('/');
}

void DefineAjuda(QWidget* janela, int contexto, const QString& palavra)
{
    // The context is stored even when it is 0, which makes its property valid, and PaginaAjudaDe
    // relies on that to fall back to the context's page. Record windows pass context 0 with their
    // table name as keyword.
    janela->setProperty(PropContexto, contexto);
    janela->setProperty(PropPalavra, palavra);
}

TfrmAjuda* AbreAjuda(int contexto)
{
    return MostraPagina(CaminhoAjuda(PastaAjudaPrograma(), contexto));
}

TfrmAjuda* AbreAjuda(const QString& palavra)
{
    return MostraPagina(CaminhoAjuda(PastaAjudaPrograma(), palavra));
}

QString PaginaAjudaDe(const QWidget* controle)
{
    // Up to the window the control is in: a dialog without a page of its own does not borrow
    // the page of the window behind it.
    for (const QWidget* w = controle; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        // Each widget is checked from the control up to and including its window. A keyword wins
        // unless ArquivoAjuda maps it to the index; then a stored context is used; a widget with
        // neither passes the question to its parent. So a record window whose keyword only reaches
        // the index opens the page of context 0.
        const QString palavra = w->property(PropPalavra).toString();
        const int contexto = w->property(PropContexto).toInt();
        if (!palavra.isEmpty() && ArquivoAjuda(palavra) != IndiceAjuda)
            return CaminhoAjuda(PastaAjudaPrograma(), palavra);
        if (w->property(PropContexto).isValid()) return CaminhoAjuda(PastaAjudaPrograma(), contexto);
    }
    return {};
}

void InstalaTeclaAjuda()
{
    // While the filter exists, a second call does nothing. Parented to qApp, the filter is
    // destroyed with the application, and with no application nothing is installed.
    static QPointer<TeclaAjuda> tecla;
    if (tecla || !qApp) return;
    tecla = new TeclaAjuda(qApp);
    qApp->installEventFilter(tecla);
}
