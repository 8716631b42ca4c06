/*
 * Keeps feature windows single: AbreJanelaUnica creates a window only when the caller's QPointer
 * is empty. MostraNaFrente restores and raises the window, either inside its MDI subwindow or as a
 * top-level window.
 */
#include "kit/abrejanela.h"

#include "kit/janelas.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

QWidget* AbreJanelaUnica(QPointer<QWidget>& instancia, const std::function<QWidget*()>& cria, ModoJanela modo)
{
    QWidget* janela = instancia.data();
    // A factory that returns null yields null and leaves the reference empty. Only Filha windows
    // are handed to the host, and only when the main window implements HospedeiroJanelas.
    if (!janela) {
        janela = cria();
        if (!janela) return nullptr;
        instancia = janela;
        auto* hospedeiro = dynamic_cast<HospedeiroJanelas*>(JanelaPrincipal());
        if (modo == ModoJanela::Filha && hospedeiro) hospedeiro->HospedaFilha(janela);
    }
    MostraNaFrente(janela);
    return janela;
}

void MostraNaFrente(QWidget* janela)
{
    if (!janela) return;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(janela->parentWidget())) {
        janela->show();
        if (sub->isMinimized())
            sub->showNormal();
        else
            sub->show();
        if (QMdiArea* area = sub->mdiArea()) area->setActiveSubWindow(sub);
        sub->raise();
        return;
    }
    if (janela->isMinimized())
        janela->showNormal();
    else
        janela->show();
    janela->raise();
    janela->activateWindow();
}

QWidget* PaiDasModais()
{
    return JanelaPrincipal();
}
