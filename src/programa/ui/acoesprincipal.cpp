/*
 * Wires the main window to the rest of the program. RegistraAcoesPrincipal gives each registrable
 * Comando its action, installs the font, user-switch and report callbacks, then calls the study,
 * reading, planning and projection registrations. MontaJanelaPrincipal gives the window its Bible
 * panel, connects the panel's requests for cross-references and maps, and starts the appointment
 * reminders. Commands marked registravel in the command table that get no RegistraAcao stay
 * disabled.
 */
#include "programa/ui/acoesestudo.h"
#include "programa/ui/acoesleitura.h"
#include "programa/ui/acoesplanejamento.h"
#include "programa/ui/acoesprojecao.h"
#include "programa/ui/frmopcoes.h"
#include "programa/ui/frmprincipal.h"
#include "programa/ui/frmtrocarusuario.h"
#include "programa/ui/frmtrocasenha.h"
#include "programa/ui/frmusuarios.h"
#include "programa/ui/integracaobnm.h"
#include "biblia/ui/frmbiblia.h"
#include "biblia/ui/frmbibliareferencia.h"
#include "biblia/ui/frmfonte.h"
#include "kit/abrejanela.h"
#include "kit/dialogos.h"
#include "kit/janelamodal.h"
#include "kit/janelas.h"
#include "relatorios/ui/frmimprimirtrecho.h"
#include "relatorios/ui/frmparametros.h"
#include "pesquisa/ui/frmpesquisabiblica.h"
#include "ferramentas/ui/frmconversor.h"
#include "ferramentas/ui/frmimportarbiblia.h"
#include "ferramentas/ui/frminformacoes.h"
#include "ferramentas/ui/frmtraducoes.h"

#include <QLineEdit>

// What the ribbon's buttons open: one line per window, added by the window's own change.
void RegistraAcoesPrincipal()
{
    DefineJanelaFonte(ExecutaJanelaFonte);
    // Returns nothing when the dialog is cancelled or the chosen code is 0, so a zero code is
    // never passed on as a user.
    RegistraTrocaUsuario([](QWidget* pai) -> std::optional<UsuarioEscolhido> {
        TfrmTrocarUsuario janela(pai);
        if (ExecutaJanela(janela) != QDialog::Accepted || janela.codigoUsuario() == 0) return std::nullopt;
        return UsuarioEscolhido{janela.codigoUsuario(), janela.login()};
    });
    RegistraAcao(Comando::AlterarSenhaUsuario, [](TfrmPrincipal*) { AbreJanelaUnica<TfrmTrocaSenha>(); });
    RegistraAcao(Comando::Biblia, [](TfrmPrincipal*) { MostraJanelaBiblia(); });
    RegistraAcao(Comando::Favoritos, [](TfrmPrincipal* p) { AbreFavoritos(p); });
    RegistraAcao(Comando::Usuarios, [](TfrmPrincipal* p) { AbreUsuarios(p); });
    RegistraAcao(Comando::PesquisaBiblica, [](TfrmPrincipal*) { AbreJanelaUnica<TfrmPesquisaBiblica>(); });
    RegistraAcao(Comando::ImprimirTrecho, [](TfrmPrincipal*) { AbreJanelaUnica<TfrmImprimirTrecho>(); });
    // Builds the catalogue window with no table. Comando::Relatorios has no registration of its
    // own and uses this one.
    RegistraAcao(Comando::Abrir, [](TfrmPrincipal*) {
        AbreJanelaUnica<TfrmParametros>([] { return new TfrmParametros(); });
    });
    // The strip always opens a further catalogue window, which becomes the one held.
    RegistraAbreRelatorio([](TfrmPrincipal*, const QString& tabela) {
        // Clearing the held pointer makes AbreJanelaUnica build a new window with the strip's
        // table instead of raising the current one. The earlier window is no longer the one held.
        ReferenciaJanelaUnica<TfrmParametros>() = nullptr;
        // The factory captures tabela by reference, which is valid only while this call runs.
        AbreJanelaUnica<TfrmParametros>([&tabela] { return new TfrmParametros(tabela); });
    });
    DefineAoGerarRelatorio(
        [](const QString& nome, const QString& arquivo) { (void)RegistraAcessoRapido(nome, arquivo, 999); });
    RegistraAcao(Comando::BibliaReferencias, [](TfrmPrincipal*) { AbreJanelaUnica<TfrmBibliaReferencia>(); });
    RegistraAcao(Comando::ConfiguracoesSistema, [](TfrmPrincipal*) { AbreJanelaUnica<TfrmOpcoes>(); });
    RegistraAcao(Comando::ConversorUnidades, [](TfrmPrincipal*) { AbreJanelaUnica<TfrmConversor>(); });
    RegistraAcao(Comando::InformacoesSistema, [](TfrmPrincipal*) { AbreJanelaUnica<TfrmInformacoes>(); });
    RegistraAcao(Comando::NovidadesTessar, [](TfrmPrincipal* p) {
        // Busy cursor around the call. The main window's native handle is passed as a number.
        MudaCursor(true);
        ChamaIntegracaoBNM(ModoBNM::AbreUltima, nullptr, quintptr(p->winId()));
        MudaCursor(false);
    });
    RegistraAcao(Comando::ImportarBiblia, [](TfrmPrincipal*) { AbreJanelaUnica<TfrmImportarBiblia>(); });
    RegistraAcao(Comando::Traducoes, [](TfrmPrincipal*) { AbreJanelaUnica<TfrmTraducoes>(); });
    RegistraAcao(Comando::SobreBibliaTessar, [](TfrmPrincipal*) { AbreJanelaModal<TfrmSobre>(); });
    RegistraAcoesEstudo();
    RegistraAcoesLeitura();
    RegistraAcoesPlanejamento();
    RegistraAcoesProjecao();
}

// Parts of the main window that other areas bring.
void MontaJanelaPrincipal(TfrmPrincipal* janela)
{
    // The panel is handed to the window before its signals are connected. Prepara runs when the
    // window emits exibida.
    TPainelBiblia* painel = CriaPainelBiblia(janela);
    janela->DefinePainelBiblia(painel);
    QObject::connect(janela, &TfrmPrincipal::exibida, painel, &TPainelBiblia::Prepara);
    // Double click on the chapter: the same book and chapter with their cross-references.
    QObject::connect(painel, &TPainelBiblia::referenciasPedidas, janela,
                     [](const QString& nomeLivro, int posicaoCapitulo) {
                         // If AbreJanelaUnica yields null, the request is dropped.
                         if (auto* r = AbreJanelaUnica<TfrmBibliaReferencia>())
                             r->SelecionaCapitulo(nomeLivro, posicaoCapitulo);
                     });
    // The panel is told references are available, matching the handler connected above.
    painel->defineReferenciasDisponiveis(true);
    QObject::connect(painel, &TPainelBiblia::mapasPedidos, janela, [] { AbreMapas(); });
    // This also creates the tray icon if the window does not have one yet.
    IniciaAvisoCompromissos(janela);
}
