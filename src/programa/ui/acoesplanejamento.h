#pragma once

class TfrmPrincipal;

// The ribbon commands of personal planning: plans, appointments, calendar.
void RegistraAcoesPlanejamento();
// The reminders of appointments, told while the main window lives.
void IniciaAvisoCompromissos(TfrmPrincipal* janela);
