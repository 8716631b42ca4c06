#pragma once

#include <QString>

// Shows the program's message box modally and returns the pressed button (see Mensagem).
int ExibeMessageBox(const QString& texto, const QString& titulo, int flags, bool trocaLegendas,
                    const QString& legendaSim, const QString& legendaNao);
