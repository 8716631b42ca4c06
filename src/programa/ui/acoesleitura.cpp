/*
 * Registers the reading-plan command: a wizard on the stack, parented to the main window, freed on
 * return.
 */
#include "programa/ui/acoesleitura.h"

#include "programa/ui/frmprincipal.h"
#include "kit/janelamodal.h"
#include "planosleitura/ui/frmnovoplanoleitura.h"

void RegistraAcoesLeitura()
{
    RegistraAcao(Comando::PlanoLeitura, [](TfrmPrincipal* p) {
        TfrmNovoPlanoLeitura janela(p);
        ExecutaJanela(janela);
    });
}
