#pragma once

#include "banco/sql.h"

#include <QStringList>

// The Bible grids' per-user settings changed from their menus: each is written to the user's
// configPessoal row and, once stored, to memory (Config()).

Resultado<> GravaModoCopia(int modo);
Resultado<> GravaUsaAspas(bool usa);
Resultado<> GravaUsaNro(bool usa);
// The font spec as its lines ("font=Tahoma", ...), stored CR LF separated.
Resultado<> GravaFonteBiblia(const QStringList& linhas);
Resultado<> GravaCorSelecaoVersiculo(int cor);
Resultado<> GravaCorFundoBiblia(int cor);
