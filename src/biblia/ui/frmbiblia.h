#pragma once

#include "biblia/ui/painelbiblia.h"
#include "kit/frmbasegeral.h"

class TfrmPrincipal;

// The separate Bible window (TipoBiblia "F"): the Bible panel in an always-on-top window that
// hides itself when the user turns to another program, keeping its selections.
class TfrmBiblia : public TfrmBaseGeral
{
    Q_OBJECT
public:
    explicit TfrmBiblia(QWidget* parent = nullptr);
    ~TfrmBiblia() override;

    TPainelBiblia* painel() const { return m_painel; }

    // The single instance; created on request (nullptr otherwise when there is none).
    static TfrmBiblia* Instancia(bool cria);

protected:
    void changeEvent(QEvent* e) override;

private:
    void escondeSeInativa();

    TPainelBiblia* m_painel;
};

// Creates the docked panel and registers it; the main window then places it on its left.
TPainelBiblia* CriaPainelBiblia(QWidget* pai);

// The Bible host the user works with: the separate window when TipoBiblia is "F" (created
// and shown when needed), otherwise the docked panel.
TPainelBiblia* BibliaDoUsuario();

// Ribbon "Bíblia": shows the separate window (created on first use).
TfrmBiblia* MostraJanelaBiblia();

// Ribbon "Favoritos": the favourites window; "Abrir &Referência" opens the verse in the
// user's Bible host.
void AbreFavoritos(QWidget* pai);

// Verses dropped into an editor: the copy of the user's Bible host's selection.
QString TextoArrasteBiblia();
