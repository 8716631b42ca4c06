#pragma once

#include <QString>
#include <QStringList>

// This computer's identification, the key of configLocal: host name (at most 50 characters),
// ".", and the decimal absolute value of a 32-bit number derived from the machine id.
QString PegaIdComputador();

// Ends the process at once with exit code 1: no clean-up, no saving, no question.
[[noreturn]] void EncerraProcesso();

// Ends the application and, at the end of the run, starts a new copy with "/igmute". The main
// window checks ProgramaReiniciando() to skip its exit questions and the saving of its layout.
void ReiniciaPrograma();
bool ProgramaReiniciando();
// Starts the new copy when a restart was asked (called at the very end of the run).
void ExecutaReinicioPendente();
