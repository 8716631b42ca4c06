#pragma once

#include <QByteArray>
#include <QString>

// The reversible scrambler of Config.ini values. Scrambling gives 2 + 2 * n upper-case hex
// digits (n = UTF-8 bytes of the text) starting from a random byte; unscrambling stops
// silently at the first pair that is not hexadecimal. An empty key means the program's
// default key.
QString CriptografaTexto(const QString& texto, const QByteArray& chave, bool criptografar);
