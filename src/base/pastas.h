#pragma once

#include <QString>

// Folder of the program file, with a trailing "/".
QString PastaPrograma();
// The shared data folder: $BIBLIATESSAR_DADOS when set, else the system's generic data folder
// + "/BibliaTessar/". Always with a trailing "/". Not created here.
QString PegaPastaDadosComum();
