#pragma once

// The ribbon buttons of the study windows (RegistraAcao): "Orações" and "Dicionário Bíblico",
// each a single child document of the main window.
void RegistraAcoesEstudo();
