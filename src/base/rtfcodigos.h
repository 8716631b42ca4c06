#pragma once

// Code pages of the RTF codec: what the bytes of 8-bit RTF text stand for.

#include <QString>
#include <QtGlobal>

namespace rtf::detalhe {

// Bytes 0x80..0xFF of a single-byte code page; nullptr for one we have no table of.
const char16_t* TabelaDoCodigo(int codigo);

// \fcharset number to code page; 0 means "the document's code page".
int CodigoDoCharset(int charset);

// The system converter of a multi-byte code page; nullptr for any other.
const char* NomeDoConversor(int codigo);

// Fonts of the symbol character set (\fcharset2) draw their own pictures at the byte
// values: these pseudo code pages stand for the two such fonts documents use for bullets.
inline constexpr int codigoSymbol = 42; // Windows' CP_SYMBOL
inline constexpr int codigoWingdings = -42;

// Bytes 0x20..0xFF of a symbol font as Unicode; nullptr for any other code page. Every
// symbol font's text is also written as \uN with N in U+F020..U+F0FF, the byte plus 0xF000.
const char16_t* TabelaSimbolos(int codigo);

// The code page of a font from its \fcharset and name: the symbol pseudo pages for Symbol
// and Wingdings, else CodigoDoCharset.
int CodigoDaFonte(int charset, const QString& nome);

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
