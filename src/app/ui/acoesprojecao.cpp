/*
 * Registers the projection commands and the two hooks that open the full screen. Every request
 * goes to the plain Bible full screen; only mode 2 then swaps the screen's source for the reading
 * plan's rows.
 */
#include "app/ui/acoesprojecao.h"

#include "app/ui/frmprincipal.h"
#include "bible/ui/painelbiblia.h"
#include "kit/abrejanela.h"
#include "leitura/ui/leitorplano.h"
#include "presentation/ui/frmdatashow.h"
#include "presentation/ui/frmtelacheia.h"

void RegistraAcoesProjecao()
{
    RegistraAcao(Comando::DataShow, [](TfrmPrincipal*) { AbreJanelaUnica<TfrmDataShow>(); });
    DefineAbridorTelaCheiaBiblia(
        [](const QString& sigla, int capitulo, int versiculo, const QStringList& siglas) {
            AbreTelaCheiaBiblia(sigla, capitulo, versiculo, siglas);
        });
    DefineAbridorTelaCheia([](const PedidoTelaCheia& p) {
        // Any mode other than 2 is a plain Bible full screen at the requested verse.
        if (p.modo != 2) {
            AbreTelaCheiaBiblia(p.sigla, p.capitulo, p.versiculo, p.siglas);
            return;
        }
        // The alternating plan: the arrows step through the reading window's rows.
        TfrmTelaCheia* janela = AbreTelaCheiaBiblia(p.sigla, p.capitulo, p.versiculo, p.siglas);
        // With p.atual set, the arrows step between the current, previous and next rows; without
        // it the screen shows one fixed reference and text.
        if (p.atual)
            janela->defineFonte(FontePassos(2, {p.atual, p.anterior, p.proximo}, p.referencia, p.texto));
        else
            janela->defineFonte(FonteFixa(2, p.referencia, p.texto));
    });
}
