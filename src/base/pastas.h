#pragma once

#include "base/resultado.h"

#include <QString>

// Where the program's files are for an executable in pastaExecutavel. Build folder: everything
// beside the executable. Installation (bin/ of a prefix): the files in ../share/bibliatessar/
// and the libraries it loads in ../lib/bibliatessar/. Told apart by the parameters file.
struct PastasInstalacao
{
    QString arquivos;    // parameters, help, report templates, default database; trailing "/"
    QString bibliotecas; // liborvane.so; trailing "/"
};
PastasInstalacao PastasDoExecutavel(const QString& pastaExecutavel);
// The folders of the running program.
QString PastaPrograma();    // PastasDoExecutavel(...).arquivos
QString PastaBibliotecas(); // PastasDoExecutavel(...).bibliotecas
// The shared data folder: $BIBLIATESSAR_DADOS when set, else the system's generic data folder
// + "/BibliaTessar/". Always with a trailing "/". Not created here.
QString PegaPastaDadosComum();

// Creates the folder and any missing parent, each one readable by its owner only (0700): the
// data folder holds notes, prayers and password hashes. Folders that exist keep their mode.
Resultado<> CriaPastaPrivada(const QString& pasta);
