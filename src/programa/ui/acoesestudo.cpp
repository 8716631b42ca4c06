/*
 * Ties the study area's ribbon commands to their windows. Each command opens its window through
 * AbreJanelaUnica. The callback given to DefineAbridorEmail builds a send-mail dialog with the
 * attachment and subject filled in. RegistraAcoesPrincipal calls RegistraAcoesEstudo along with
 * the other areas' registrations.
 */
#include "programa/ui/acoesestudo.h"

#include "programa/ui/frmprincipal.h"
#include "kit/abrejanela.h"
#include "kit/janelamodal.h"
#include "estudos/ui/frmbiblioteca.h"
#include "estudos/ui/frmconhecimento.h"
#include "estudos/ui/frmdevocionais.h"
#include "estudos/ui/frmdicionario.h"
#include "estudos/ui/frmimagens.h"
#include "estudos/ui/frmmapas.h"
#include "estudos/ui/frmoracoes.h"
#include "estudos/ui/ganchosestudo.h"
#include "ferramentas/ui/frmenviaremail.h"

#include <QLineEdit>

void AbreMapas()
{
    // The window lives on the stack, so it is destroyed as soon as ExecutaJanela returns.
    TfrmMapas janela(PaiDasModais());
    ExecutaJanela(janela);
}

void RegistraAcoesEstudo()
{
    RegistraAcao(Comando::Oracoes, [](TfrmPrincipal*) { AbreJanelaUnica<TfrmOracoes>(); });
    RegistraAcao(Comando::DicionarioBiblico, [](TfrmPrincipal*) { AbreJanelaUnica<TfrmDicionario>(); });
    RegistraAcao(Comando::BaseConhecimento, [](TfrmPrincipal*) { AbreJanelaUnica<TfrmConhecimento>(); });
    RegistraAcao(Comando::EstudosDevocionais, [](TfrmPrincipal*) { AbreJanelaUnica<TfrmDevocionais>(); });
    RegistraAcao(Comando::Imagens, [](TfrmPrincipal*) { AbreJanelaUnica<TfrmImagens>(); });
    // The callback receives the parent, the attachment path and the subject. Each call builds a
    // fresh dialog on that parent and waits for it to close.
    DefineAbridorEmail([](QWidget* pai, const QString& anexo, const QString& assunto) {
        TfrmEnviarEmail janela(pai);
        janela.AdicionaAnexo(anexo);
        janela.edtAssunto()->setText(assunto);
        ExecutaJanela(janela);
    });
    RegistraAcao(Comando::Biblioteca, [](TfrmPrincipal*) { AbreJanelaUnica<TfrmBiblioteca>(); });
    // The command stays hidden (frmprincipal); it works when shown.
    RegistraAcao(Comando::MapasRotas, [](TfrmPrincipal*) { AbreMapas(); });
}
