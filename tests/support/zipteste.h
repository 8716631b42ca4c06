#pragma once

// Small zip archives written by hand in memory, for tests of the readers: hostile ones included
// (lying sizes, links, devices, encrypted flag, paths that leave the folder), which no honest
// zip writer would make.

#include <QByteArray>
#include <QList>
#include <QtEndian>

// Unix modes (type and permissions) as the central directory carries them.
inline constexpr quint32 ModoZipArquivo = 0100644;
inline constexpr quint32 ModoZipPasta = 040755;
inline constexpr quint32 ModoZipLink = 0120777; // the entry's data is the link's target

struct EntradaZip
{
    QByteArray nome;
    QByteArray dados;
    quint32 modo = ModoZipArquivo; // 0: no type bits, as some writers leave them
    bool comprime = false;         // deflate instead of stored
    qint64 declarado = -1;         // the uncompressed size the headers claim (-1: the real one)
    quint16 bits = 0;              // general purpose flags (1: encrypted)
};

namespace zipteste {

inline quint32 Crc32(const QByteArray& dados)
{
    quint32 c = 0xffffffffu;
    for (const char ch : dados) {
        c ^= quint8(ch);
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return ~c;
}

inline void U16(QByteArray& b, quint16 v)
{
    char c[2];
    qToLittleEndian(v, c);
    b.append(c, 2);
}

inline void U32(QByteArray& b, quint32 v)
{
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}

} // namespace zipteste

// The archive, made by a "Unix" host, entries in the order given.
inline QByteArray ZipTeste(const QList<EntradaZip>& entradas)
{
    using zipteste::U16;
    using zipteste::U32;
    QByteArray zip, central;
    for (const EntradaZip& e : entradas) {
        // qCompress: 4 bytes of size, then a zlib stream; the zip holds the raw deflate inside.
        const QByteArray corpo = e.comprime ? qCompress(e.dados, 9).mid(6).chopped(4) : e.dados;
        const quint32 crc = zipteste::Crc32(e.dados);
        const quint32 tamanho = quint32(e.declarado < 0 ? e.dados.size() : e.declarado);
        const quint16 versao = e.comprime ? 20 : 10;
        const quint32 deslocamento = quint32(zip.size());
        // The fields the local header and the central record share, from "version needed" on.
        auto comum = [&](QByteArray& b) {
            U16(b, versao);
            U16(b, e.bits);
            U16(b, e.comprime ? 8 : 0);
            U16(b, 0);    // time
            U16(b, 0x21); // date: 1980-01-01
            U32(b, crc);
            U32(b, quint32(corpo.size()));
            U32(b, tamanho);
            U16(b, quint16(e.nome.size()));
            U16(b, 0); // extra field
        };
        U32(zip, 0x04034b50u);
        comum(zip);
        zip += e.nome + corpo;

        U32(central, 0x02014b50u);
        U16(central, quint16((3 << 8) | 20));
        comum(central);
        U16(central, 0); // comment
        U16(central, 0); // disk
        U16(central, 0); // internal attributes
        U32(central, e.modo << 16);
        U32(central, deslocamento);
        central += e.nome;
    }
    const quint32 inicio = quint32(zip.size());
    zip += central;
    U32(zip, 0x06054b50u);
    U16(zip, 0);
    U16(zip, 0);
    U16(zip, quint16(entradas.size()));
    U16(zip, quint16(entradas.size()));
    U32(zip, quint32(central.size()));
    U32(zip, inicio);
    U16(zip, 0);
    return zip;
}
