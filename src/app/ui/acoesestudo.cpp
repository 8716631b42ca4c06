/*
 * Binds the main window's study commands to handlers that open their windows. Most open through
 * AbreJanelaUnica, while the maps open as a modal window. It also installs the e-mail opener: it
 * builds a send window, adds the attachment, fills in the subject and runs it. RegistraAcoesEstudo
 * must run before these commands or the opener are used.
 */
#include "app/ui/acoesestudo.h"

#include "app/ui/frmprincipal.h"
#include "kit/abrejanela.h"
#include "kit/janelamodal.h"
#include "study/ui/frmbiblioteca.h"
#include "study/ui/frmconhecimento.h"
#include "study/ui/frmdevocionais.h"
#include "study/ui/frmdicionario.h"
#include "study/ui/frmimagens.h"
#include "study/ui/frmmapas.h"
#include "study/ui/frmoracoes.h"
#include "study/ui/ganchosestudo.h"
#include "tools/ui/frmenviaremail.h"

#include <QLineEdit>

// The window lives on this stack frame, parented by PaiDasModais, and is destroyed when
// ExecutaJanela returns.
void AbreMapas()
{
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
    // The attachment and subject are set before ExecutaJanela, which runs the window.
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
