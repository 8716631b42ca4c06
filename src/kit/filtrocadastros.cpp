#include "kit/filtrocadastros.h"

#include "kit/frmbasecadastro.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

namespace {

// Child of the application: gone with it, and then made again for the next one.
QPointer<TFiltroCadastros> g_filtro;

} // namespace

TFiltroCadastros::TFiltroCadastros(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("filtroCadastros"));
}

TFiltroCadastros* TFiltroCadastros::instancia(bool cria)
{
    if (!g_filtro && cria && qApp) g_filtro = new TFiltroCadastros(qApp);
    return g_filtro;
}

void TFiltroCadastros::Registra(TfrmBaseCadastro* janela)
{
    TFiltroCadastros* f = instancia(true);
    if (!f || !janela) return;
    if (!f->m_janelas.contains(janela)) f->m_janelas.append(janela);
    // Put first again, as each window's own filter was when it opened: ahead of the other
    // application filters (the ribbon's key tips).
    qApp->installEventFilter(f);
    if (!f->m_conexaoFoco)
        f->m_conexaoFoco = connect(qApp, &QApplication::focusChanged, f,
                                   [f](QWidget*, QWidget* novo) { f->focoMudou(novo); });
}

void TFiltroCadastros::Remove(TfrmBaseCadastro* janela)
{
    TFiltroCadastros* f = instancia(false);
    if (!f) return;
    f->m_janelas.removeAll(janela);
    if (!f->m_janelas.isEmpty()) return;
    qApp->removeEventFilter(f);
    disconnect(f->m_conexaoFoco);
    f->m_conexaoFoco = {};
}

TfrmBaseCadastro* TFiltroCadastros::JanelaDe(const QObject* objeto)
{
    const TFiltroCadastros* f = instancia(false);
    return f ? f->donoDe(objeto) : nullptr;
}

QList<TfrmBaseCadastro*> TFiltroCadastros::Abertas()
{
    const TFiltroCadastros* f = instancia(false);
    return f ? f->m_janelas : QList<TfrmBaseCadastro*>();
}

TfrmBaseCadastro* TFiltroCadastros::donoDe(const QObject* objeto) const
{
    if (!objeto || !objeto->isWidgetType() || m_janelas.isEmpty()) return nullptr;
    // Only registered windows are compared: one being torn down has already left the list.
    for (auto* w = static_cast<const QWidget*>(objeto); w; w = w->parentWidget()) {
        for (TfrmBaseCadastro* j : m_janelas)
            if (static_cast<const QWidget*>(j) == w) return j;
        if (w->isWindow()) break;
    }
    return nullptr;
}

bool TFiltroCadastros::eventFilter(QObject* objeto, QEvent* e)
{
    if (e->type() == QEvent::ShortcutOverride)
        if (TfrmBaseCadastro* j = donoDe(objeto)) return j->teclaDaJanela(objeto, static_cast<QKeyEvent*>(e));
    return false;
}

void TFiltroCadastros::focoMudou(QWidget* novo)
{
    if (TfrmBaseCadastro* j = donoDe(novo)) j->focoMudou(novo);
}
