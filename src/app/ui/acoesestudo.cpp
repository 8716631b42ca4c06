#include "app/ui/acoesestudo.h"

#include "app/ui/frmprincipal.h"
#include "kit/abrejanela.h"
#include "study/ui/frmdicionario.h"
#include "study/ui/frmoracoes.h"

void RegistraAcoesEstudo()
{
    RegistraAcao(QStringLiteral("btnOracoes"), [](TfrmPrincipal*) { AbreJanelaUnica<TfrmOracoes>(); });
    RegistraAcao(QStringLiteral("btnDicionarioBiblico"),
                 [](TfrmPrincipal*) { AbreJanelaUnica<TfrmDicionario>(); });
}
