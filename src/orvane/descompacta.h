#pragma once

#include "base/resultado.h"

#include <QByteArray>
#include <QString>

// Limits of a message archive: a page with a few pictures or one text.
inline constexpr qint64 ConteudoMaximoBNM = 32LL * 1024 * 1024;
inline constexpr int EntradasMaximasBNM = 500;

// Checks the archive against the limits above before anything is written (names, count, types,
// declared sizes).
Resultado<> VerificaZipBNM(const QByteArray& zip);

// Unpacks the archive file into destino (created when missing), overwriting files of the same
// name and leaving others in place. The shared safe unpacker writes into a fresh folder and
// counts the bytes really written against the limit, so a refused archive leaves destino as it
// was. The result
// lists the files of this archive (relative paths), so a caller never mistakes a file left by an
// earlier archive for one of this one.
Resultado<QStringList> DescompactaBNM(const QString& arquivoZip, const QString& destino);
