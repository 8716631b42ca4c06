/*
 * Connects the ribbon's commands to the windows they open and fills in the main window's parts
 * that come from other areas. RegistraAcoesPrincipal hands lambdas to RegistraAcao and to the font
 * and user-switch hooks, then lets the study, reading and projection areas register their own
 * commands. MontaJanelaPrincipal creates the Bible panel, gives it to the main window and defers
 * the panel's preparation until the window signals it is shown.
 */
#include "app/ui/acoesestudo.h"
#include "app/ui/acoesleitura.h"
#include "app/ui/acoesprojecao.h"
#include "app/ui/frmprincipal.h"
#include "app/ui/frmtrocarusuario.h"
#include "app/ui/frmtrocasenha.h"
#include "app/ui/frmusuarios.h"
#include "bible/ui/frmbiblia.h"
#include "bible/ui/frmfonte.h"
#include "kit/abrejanela.h"
#include "kit/dialogos.h"
#include "kit/janelamodal.h"

#include <QLineEdit>

// What the ribbon's buttons open: one line per window, added by the window's own change.
void RegistraAcoesPrincipal()
{
    DefineJanelaFonte(ExecutaJanelaFonte);
    // The user switch yields nothing when the dialog is not accepted or when it ends with code 0,
    // so the caller keeps the current user in both cases.
    RegistraTrocaUsuario([](QWidget* pai) -> std::optional<UsuarioEscolhido> {
        TfrmTrocarUsuario janela(pai);
        if (ExecutaJanela(janela) != QDialog::Accepted || janela.codigoUsuario() == 0) return std::nullopt;
        return UsuarioEscolhido{janela.codigoUsuario(), janela.login()};
    });
    RegistraAcao(Comando::AlterarSenhaUsuario, [](TfrmPrincipal*) { AbreJanelaUnica<TfrmTrocaSenha>(); });
    RegistraAcao(Comando::Biblia, [](TfrmPrincipal*) { MostraJanelaBiblia(); });
    RegistraAcao(Comando::Favoritos, [](TfrmPrincipal* p) { AbreFavoritos(p); });
    RegistraAcao(Comando::Usuarios, [](TfrmPrincipal* p) { AbreUsuarios(p); });
    // Each area registers its own commands in its own file.
    RegistraAcoesEstudo();
    RegistraAcoesLeitura();
    RegistraAcoesProjecao();
}

// Parts of the main window that other areas bring.
void MontaJanelaPrincipal(TfrmPrincipal* janela)
{
    TPainelBiblia* painel = CriaPainelBiblia(janela);
    janela->DefinePainelBiblia(painel);
    // Prepara runs on each emission of exibida, so the panel's setup waits for the main window to
    // be on screen.
    QObject::connect(janela, &TfrmPrincipal::exibida, painel, &TPainelBiblia::Prepara);
}
