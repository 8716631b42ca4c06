#include "app/ui/acoesestudo.h"

#include "app/ui/frmprincipal.h"
#include "kit/abrejanela.h"
#include "study/ui/frmdicionario.h"
#include "study/ui/frmoracoes.h"

void RegistraAcoesEstudo()
{
    RegistraAcao(Comando::Oracoes, [](TfrmPrincipal*) { AbreJanelaUnica<TfrmOracoes>(); });
    RegistraAcao(Comando::DicionarioBiblico, [](TfrmPrincipal*) { AbreJanelaUnica<TfrmDicionario>(); });
}
