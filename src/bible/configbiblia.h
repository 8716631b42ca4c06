#pragma once

#include "data/sql.h"

#include <QStringList>

// The Bible grids' per-user settings changed from their menus: each is set in memory
// (Estado()) and written to the user's configPessoal row at once.

ResultadoSQL GravaModoCopia(int modo);
ResultadoSQL GravaUsaAspas(bool usa);
ResultadoSQL GravaUsaNro(bool usa);
// The font spec as its lines ("font=Tahoma", ...), stored CR LF separated.
ResultadoSQL GravaFonteBiblia(const QStringList& linhas);
ResultadoSQL GravaCorSelecaoVersiculo(int cor);
ResultadoSQL GravaCorFundoBiblia(int cor);
