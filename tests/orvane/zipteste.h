#pragma once

// Small zip archives built in memory, hostile ones included.

#include <QByteArray>
#include <QList>
#include <QtEndian>

// A zip archive of stored entries; a link entry when the name is given with link = true.
struct EntradaZip
{
    QByteArray nome;
    QByteArray dados;
    bool link = false;
    quint32 tamanhoDeclarado = 0xffffffffu - 1; // replaced by the real size unless set
    bool comprime = false;                      // deflate instead of stored
};

inline QByteArray ZipTeste(const QList<EntradaZip>& entradas)
{
    auto u16 = [](QByteArray& b, quint16 v) {
        char c[2];
        qToLittleEndian(v, c);
        b.append(c, 2);
    };
    auto u32 = [](QByteArray& b, quint32 v) {
        char c[4];
        qToLittleEndian(v, c);
        b.append(c, 4);
    };
    auto crc32 = [](const QByteArray& d) {
        quint32 c = 0xffffffffu;
        for (const char ch : d) {
            c ^= quint8(ch);
            for (int k = 0; k < 8; ++k)
                c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
        }
        return ~c;
    };
    QByteArray zip, central;
    for (const EntradaZip& e : entradas) {
        // qCompress: 4 bytes of size, then a zlib stream; the zip holds the raw deflate inside.
        const QByteArray corpo = e.comprime ? qCompress(e.dados, 9).mid(6).chopped(4) : e.dados;
        const quint16 versao = e.comprime ? 20 : 10;
        const quint16 metodo = e.comprime ? 8 : 0;
        const quint32 crc = crc32(e.dados);
        const quint32 tamanho =
            e.tamanhoDeclarado == 0xffffffffu - 1 ? quint32(e.dados.size()) : e.tamanhoDeclarado;
        const quint32 deslocamento = quint32(zip.size());
        u32(zip, 0x04034b50u);
        u16(zip, versao);
        u16(zip, 0);
        u16(zip, metodo);
        u16(zip, 0);
        u16(zip, 0);
        u32(zip, crc);
        u32(zip, quint32(corpo.size()));
        u32(zip, tamanho);
        u16(zip, quint16(e.nome.size()));
        u16(zip, 0);
        zip += e.nome + corpo;
        u32(central, 0x02014b50u);
        u16(central, quint16((3 << 8) | versao));
        u16(central, versao);
        u16(central, 0);
        u16(central, metodo);
        u16(central, 0);
        u16(central, 0);
        u32(central, crc);
        u32(central, quint32(corpo.size()));
        u32(central, tamanho);
        u16(central, quint16(e.nome.size()));
        u16(central, 0);
        u16(central, 0);
        u16(central, 0);
        u16(central, 0);
        u32(central, quint32(e.link ? 0120777 : 0100644) << 16);
        u32(central, deslocamento);
        central += e.nome;
    }
    const quint32 inicio = quint32(zip.size());
    zip += central;
    u32(zip, 0x06054b50u);
    u16(zip, 0);
    u16(zip, 0);
    u16(zip, quint16(entradas.size()));
    u16(zip, quint16(entradas.size()));
    u32(zip, quint32(central.size()));
    u32(zip, inicio);
    u16(zip, 0);
    return zip;
}
