#pragma once

#include "base/resultado.h"

#include <QString>

// Folder of the program file, with a trailing "/".
QString PastaPrograma();
// The shared data folder: $BIBLIATESSAR_DADOS when set, else the system's generic data folder
// + "/BibliaTessar/". Always with a trailing "/". Not created here.
QString PegaPastaDadosComum();

// Creates the folder and any missing parent, each one readable by its owner only (0700): the
// data folder holds notes, prayers and password hashes. Folders that exist keep their mode.
Resultado<> CriaPastaPrivada(const QString& pasta);
