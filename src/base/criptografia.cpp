/*
 * Scrambles and unscrambles the Config.ini values with a repeating key, as hex text. Each output
 * byte chains on the previous one, starting from a random first byte, so the same text scrambles
 * differently each time but always unscrambles to the same text.
 */
#include "base/criptografia.h"

#include "base/parametros.h"

#include <QRandomGenerator>

static int DigitoHex(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    return -1;
}

static int ValorHex(QChar a, QChar b)
{
    const int x = DigitoHex(a), y = DigitoHex(b);
    return (x < 0 || y < 0) ? -1 : x * 16 + y;
}

QString CriptografaTexto(const QString& texto, const QByteArray& chave, bool criptografar)
{
    QByteArray k = chave.isEmpty() ? Parametros().chavePadraoCriptografia : chave;
    if (k.isEmpty()) k = QByteArray(1, '\0'); // no key at all: still reversible, never a crash
    int pos = 0;
    auto proximaChave = [&]() {
        const int c = static_cast<unsigned char>(k.at(pos));
        pos = (pos + 1) % k.size();
        return c;
    };

    if (criptografar) {
        const QByteArray bytes = texto.toUtf8();
        int r = static_cast<int>(QRandomGenerator::global()->bounded(256));
        QString saida = QStringLiteral("%1").arg(r, 2, 16, QLatin1Char('0')).toUpper();
        for (char ch : bytes) {
            // Each step adds the byte to the previous output modulo 255, then XORs the next key
            // byte: with previous 10, byte 65 and key byte 7, (75 % 255) ^ 7 = 76.
            r = ((r + static_cast<unsigned char>(ch)) % 255) ^ proximaChave();
            saida += QStringLiteral("%1").arg(r, 2, 16, QLatin1Char('0')).toUpper();
        }
        return saida;
    }

    if (texto.size() < 2) return QString();
    int p = ValorHex(texto.at(0), texto.at(1));
    if (p < 0) return QString();
    QByteArray bytes;
    for (qsizetype i = 2; i + 1 < texto.size(); i += 2) {
        const int v = ValorHex(texto.at(i), texto.at(i + 1));
        if (v < 0) break;
        const int d = v ^ proximaChave();
        // The reverse step: 76 ^ 7 = 75 and 75 - 10 = 65. When the difference is not positive, the
        // 255 of the modulo is added back.
        bytes.append(static_cast<char>(p < d ? d - p : d - p + 255));
        p = v;
    }
    return QString::fromUtf8(bytes);
}
