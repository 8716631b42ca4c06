/*
 * Registers the planning commands and starts the appointment reminders, which use the tray icon
 * for their messages.
 */
#include "programa/ui/acoesplanejamento.h"

#include "programa/ui/bandeja.h"
#include "programa/ui/frmprincipal.h"
#include "kit/abrejanela.h"
#include "kit/janelamodal.h"
#include "planejamento/ui/avisocompromissos.h"
#include "planejamento/ui/frmcalendario.h"
#include "planejamento/ui/frmcompromissos.h"
#include "planejamento/ui/frmplanejamento.h"

void RegistraAcoesPlanejamento()
{
    RegistraAcao(Comando::Compromissos, [](TfrmPrincipal*) { AbreJanelaUnica<TfrmCompromissos>(); });
    RegistraAcao(Comando::Planejamento, [](TfrmPrincipal*) { AbreJanelaUnica<TfrmPlanejamento>(); });
    RegistraAcao(Comando::Calendario, [](TfrmPrincipal*) {
        QDate dia;
        {
            // The calendar has its own block, so it is closed and destroyed before the
            // appointments window opens. An invalid QDate means no day was chosen.
            TfrmCalendario calendario(PaiDasModais());
            if (ExecutaJanela(calendario) == QDialog::Accepted) dia = calendario.diaEscolhido();
        }
        // A double-clicked day: its appointments.
        if (!dia.isValid()) return;
        TfrmCompromissos* j = AbreJanelaUnica<TfrmCompromissos>();
        // A window that is mid-edit is left alone. One with no rows loaded is opened with Abre
        // before moving to the day.
        if (j && !j->emEdicao()) {
            if (j->totalRegistros() == 0) j->Abre();
            j->vaiParaDia(dia);
        }
    });
}

void IniciaAvisoCompromissos(TfrmPrincipal* janela)
{
    auto* aviso = new AvisoCompromissos(janela);
    aviso->setObjectName(QStringLiteral("avisoCompromissos"));
    // IniciaBandeja returns the tray object the window already has, if any, instead of making
    // another.
    aviso->DefineBandeja(IniciaBandeja(janela)->icone());
    aviso->Inicia();
}
