/*
 * Ties the reading-plan command to a modal TfrmNovoPlanoLeitura dialog owned by the main window.
 */
#include "app/ui/acoesleitura.h"

#include "app/ui/frmprincipal.h"
#include "kit/janelamodal.h"
#include "leitura/ui/frmnovoplanoleitura.h"

void RegistraAcoesLeitura()
{
    RegistraAcao(Comando::PlanoLeitura, [](TfrmPrincipal* p) {
        TfrmNovoPlanoLeitura janela(p);
        ExecutaJanela(janela);
    });
}
