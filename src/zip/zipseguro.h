#pragma once

#include "base/resultado.h"

#include <QByteArray>
#include <QString>

// Limits of an archive we are willing to unpack (a SWORD module of a whole Bible is a few MiB;
// the largest modules stay well under these).
inline constexpr qint64 TamanhoMaximoZip = 512LL * 1024 * 1024;
inline constexpr int EntradasMaximasZip = 10000;

// True when a stored entry name stays inside the target folder: relative, no ".." component, no
// backslash and no control characters.
bool NomeEntradaZipSeguro(const QByteArray& nome);

// Unpacks the zip file into pasta (an existing, empty folder) with the system's unzip, after
// checking every entry: names that would leave the folder, links, encrypted entries and
// archives above the limits are refused before anything is written.
Resultado<> ExtraiZipSeguro(const QString& arquivoZip, const QString& pasta);

// For a signal handler (async-signal-safe): stops an unzip that is running, and waits for it, so
// that nothing more is written into the folder being cleaned up.
void EncerraExtracaoEmAndamento();
