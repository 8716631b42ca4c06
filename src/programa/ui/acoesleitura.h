#pragma once

// The ribbon button "Plano de Leitura": the reading-plan wizard, modal, freed when it closes.
void RegistraAcoesLeitura();
