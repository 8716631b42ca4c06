#pragma once

// The ribbon buttons of the study windows (RegistraAcao): "Orações", "Dicionário Bíblico",
// "Base de Conhecimento" and "Biblioteca", each a single child document of the main window, and
// the hidden "Mapas e Rotas".
void RegistraAcoesEstudo();
// "Mapas e Rotas da Bíblia", modal, freed when it closes.
void AbreMapas();
