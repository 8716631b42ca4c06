#pragma once

// Code pages of the RTF codec: what the bytes of 8-bit RTF text stand for.

#include <QtGlobal>

namespace rtf::detalhe {

// Bytes 0x80..0xFF of a single-byte code page; nullptr for one we have no table of.
const char16_t* TabelaDoCodigo(int codigo);

// \fcharset number to code page; 0 means "the document's code page".
int CodigoDoCharset(int charset);

// The system converter of a multi-byte code page; nullptr for any other.
const char* NomeDoConversor(int codigo);

// The 1252 byte of a character, or '?'. Here so that the writer, which asks for every
// character beyond ASCII, can have it inline.
inline uchar Byte1252(char16_t c)
{
    if (c >= 0xA0 && c <= 0xFF) return uchar(c);
    if (c >= 0x20 && c < 0x7F) return uchar(c);
    static const char16_t* tabela = TabelaDoCodigo(1252);
    for (int k = 0; k < 32; ++k)
        if (tabela[k] == c && c >= 0x100) return uchar(0x80 + k);
    return '?';
}

} // namespace rtf::detalhe
