/*
 * Reads RTF bytes into a QTextDocument and writes a QTextDocument back out as RTF. LeitorRTF scans
 * the bytes once with a stack of group states and builds a ModeloRTF: the plain text, plus a list
 * of runs and paragraph marks that point into deduplicated character and paragraph formats. Aplica
 * then loads that model into a document with one text insertion, and reformats only what differs
 * from the commonest formats. EscritorRTF walks the document's blocks and fragments and writes
 * only the control words that change the reader's state. It then puts the font and colour tables
 * it collected on the way in front of the body.
 */
#include "base/rtf.h"

#include <QColor>
#include <QHash>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFragment>
#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// Bytes 0x80..0xFF of the single-byte code pages RTF documents use. Bytes a code page
// leaves undefined are kept as the code point of the same number, as Windows does.
// clang-format off
struct TabelaCodigo {
  // Code page number as set by \ansi, \ansicpg, \cpg or CodigoDoCharset; TabelaDoCodigo looks
  // tables up by it.
  int codigo;
  // Entry k is the character for byte 0x80 + k; the callers read bytes below 0x80 as ASCII
  // themselves and never index the table with them.
  char16_t alto[128];
};

// One table per single-byte code page. A code page without an entry here is treated as multi-byte:
// its bytes are queued and go through DecodificaPendentes.
const TabelaCodigo tabelasCodigo[] = {
    {1250,  // cp1250
     {
         0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,
         0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
         0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
         0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
         0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
         0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
         0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
         0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
         0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
         0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
         0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
         0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
         0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
         0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
         0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
         0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
     }},
    {1251,  // cp1251
     {
         0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
         0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
         0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
         0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
         0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
         0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
         0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
         0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
         0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
         0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
         0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
         0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
         0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
         0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
         0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
         0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
     }},
    {1252,  // cp1252
     {
         0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
         0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
         0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
         0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
         0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
         0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
         0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
         0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,
         0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,
         0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,
         0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,
         0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,
         0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
         0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,
         0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,
         0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,
     }},
    {1253,  // cp1253
     {
         0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
         0x0088, 0x2030, 0x008A, 0x2039, 0x008C, 0x008D, 0x008E, 0x008F,
         0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
         0x0098, 0x2122, 0x009A, 0x203A, 0x009C, 0x009D, 0x009E, 0x009F,
         0x00A0, 0x0385, 0x0386, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
         0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x2015,
         0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x0384, 0x00B5, 0x00B6, 0x00B7,
         0x0388, 0x0389, 0x038A, 0x00BB, 0x038C, 0x00BD, 0x038E, 0x038F,
         0x0390, 0x0391, 0x0392, 0x0393, 0x0394, 0x0395, 0x0396, 0x0397,
         0x0398, 0x0399, 0x039A, 0x039B, 0x039C, 0x039D, 0x039E, 0x039F,
         0x03A0, 0x03A1, 0x00D2, 0x03A3, 0x03A4, 0x03A5, 0x03A6, 0x03A7,
         0x03A8, 0x03A9, 0x03AA, 0x03AB, 0x03AC, 0x03AD, 0x03AE, 0x03AF,
         0x03B0, 0x03B1, 0x03B2, 0x03B3, 0x03B4, 0x03B5, 0x03B6, 0x03B7,
         0x03B8, 0x03B9, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BE, 0x03BF,
         0x03C0, 0x03C1, 0x03C2, 0x03C3, 0x03C4, 0x03C5, 0x03C6, 0x03C7,
         0x03C8, 0x03C9, 0x03CA, 0x03CB, 0x03CC, 0x03CD, 0x03CE, 0x00FF,
     }},
    {1254,  // cp1254
     {
         0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
         0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x008E, 0x008F,
         0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
         0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x009E, 0x0178,
         0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
         0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
         0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
         0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,
         0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,
         0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,
         0x011E, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,
         0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x0130, 0x015E, 0x00DF,
         0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
         0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,
         0x011F, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,
         0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x0131, 0x015F, 0x00FF,
     }},
    {1255,  // cp1255
     {
         0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
         0x02C6, 0x2030, 0x008A, 0x2039, 0x008C, 0x008D, 0x008E, 0x008F,
         0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
         0x02DC, 0x2122, 0x009A, 0x203A, 0x009C, 0x009D, 0x009E, 0x009F,
         0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x20AA, 0x00A5, 0x00A6, 0x00A7,
         0x00A8, 0x00A9, 0x00D7, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
         0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
         0x00B8, 0x00B9, 0x00F7, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,
         0x05B0, 0x05B1, 0x05B2, 0x05B3, 0x05B4, 0x05B5, 0x05B6, 0x05B7,
         0x05B8, 0x05B9, 0x00CA, 0x05BB, 0x05BC, 0x05BD, 0x05BE, 0x05BF,
         0x05C0, 0x05C1, 0x05C2, 0x05C3, 0x05F0, 0x05F1, 0x05F2, 0x05F3,
         0x05F4, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,
         0x05D0, 0x05D1, 0x05D2, 0x05D3, 0x05D4, 0x05D5, 0x05D6, 0x05D7,
         0x05D8, 0x05D9, 0x05DA, 0x05DB, 0x05DC, 0x05DD, 0x05DE, 0x05DF,
         0x05E0, 0x05E1, 0x05E2, 0x05E3, 0x05E4, 0x05E5, 0x05E6, 0x05E7,
         0x05E8, 0x05E9, 0x05EA, 0x00FB, 0x00FC, 0x200E, 0x200F, 0x00FF,
     }},
    {1256,  // cp1256
     {
         0x20AC, 0x067E, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
         0x02C6, 0x2030, 0x0679, 0x2039, 0x0152, 0x0686, 0x0698, 0x0688,
         0x06AF, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
         0x06A9, 0x2122, 0x0691, 0x203A, 0x0153, 0x200C, 0x200D, 0x06BA,
         0x00A0, 0x060C, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
         0x00A8, 0x00A9, 0x06BE, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
         0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
         0x00B8, 0x00B9, 0x061B, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x061F,
         0x06C1, 0x0621, 0x0622, 0x0623, 0x0624, 0x0625, 0x0626, 0x0627,
         0x0628, 0x0629, 0x062A, 0x062B, 0x062C, 0x062D, 0x062E, 0x062F,
         0x0630, 0x0631, 0x0632, 0x0633, 0x0634, 0x0635, 0x0636, 0x00D7,
         0x0637, 0x0638, 0x0639, 0x063A, 0x0640, 0x0641, 0x0642, 0x0643,
         0x00E0, 0x0644, 0x00E2, 0x0645, 0x0646, 0x0647, 0x0648, 0x00E7,
         0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x0649, 0x064A, 0x00EE, 0x00EF,
         0x064B, 0x064C, 0x064D, 0x064E, 0x00F4, 0x064F, 0x0650, 0x00F7,
         0x0651, 0x00F9, 0x0652, 0x00FB, 0x00FC, 0x200E, 0x200F, 0x06D2,
     }},
    {1257,  // cp1257
     {
         0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,
         0x0088, 0x2030, 0x008A, 0x2039, 0x008C, 0x00A8, 0x02C7, 0x00B8,
         0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
         0x0098, 0x2122, 0x009A, 0x203A, 0x009C, 0x00AF, 0x02DB, 0x009F,
         0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
         0x00D8, 0x00A9, 0x0156, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00C6,
         0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
         0x00F8, 0x00B9, 0x0157, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00E6,
         0x0104, 0x012E, 0x0100, 0x0106, 0x00C4, 0x00C5, 0x0118, 0x0112,
         0x010C, 0x00C9, 0x0179, 0x0116, 0x0122, 0x0136, 0x012A, 0x013B,
         0x0160, 0x0143, 0x0145, 0x00D3, 0x014C, 0x00D5, 0x00D6, 0x00D7,
         0x0172, 0x0141, 0x015A, 0x016A, 0x00DC, 0x017B, 0x017D, 0x00DF,
         0x0105, 0x012F, 0x0101, 0x0107, 0x00E4, 0x00E5, 0x0119, 0x0113,
         0x010D, 0x00E9, 0x017A, 0x0117, 0x0123, 0x0137, 0x012B, 0x013C,
         0x0161, 0x0144, 0x0146, 0x00F3, 0x014D, 0x00F5, 0x00F6, 0x00F7,
         0x0173, 0x0142, 0x015B, 0x016B, 0x00FC, 0x017C, 0x017E, 0x02D9,
     }},
    {1258,  // cp1258
     {
         0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
         0x02C6, 0x2030, 0x008A, 0x2039, 0x0152, 0x008D, 0x008E, 0x008F,
         0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
         0x02DC, 0x2122, 0x009A, 0x203A, 0x0153, 0x009D, 0x009E, 0x0178,
         0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
         0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
         0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
         0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,
         0x00C0, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x00C5, 0x00C6, 0x00C7,
         0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x0300, 0x00CD, 0x00CE, 0x00CF,
         0x0110, 0x00D1, 0x0309, 0x00D3, 0x00D4, 0x01A0, 0x00D6, 0x00D7,
         0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x01AF, 0x0303, 0x00DF,
         0x00E0, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
         0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x0301, 0x00ED, 0x00EE, 0x00EF,
         0x0111, 0x00F1, 0x0323, 0x00F3, 0x00F4, 0x01A1, 0x00F6, 0x00F7,
         0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x01B0, 0x20AB, 0x00FF,
     }},
    {874,  // cp874
     {
         0x20AC, 0x0081, 0x0082, 0x0083, 0x0084, 0x2026, 0x0086, 0x0087,
         0x0088, 0x0089, 0x008A, 0x008B, 0x008C, 0x008D, 0x008E, 0x008F,
         0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
         0x0098, 0x0099, 0x009A, 0x009B, 0x009C, 0x009D, 0x009E, 0x009F,
         0x00A0, 0x0E01, 0x0E02, 0x0E03, 0x0E04, 0x0E05, 0x0E06, 0x0E07,
         0x0E08, 0x0E09, 0x0E0A, 0x0E0B, 0x0E0C, 0x0E0D, 0x0E0E, 0x0E0F,
         0x0E10, 0x0E11, 0x0E12, 0x0E13, 0x0E14, 0x0E15, 0x0E16, 0x0E17,
         0x0E18, 0x0E19, 0x0E1A, 0x0E1B, 0x0E1C, 0x0E1D, 0x0E1E, 0x0E1F,
         0x0E20, 0x0E21, 0x0E22, 0x0E23, 0x0E24, 0x0E25, 0x0E26, 0x0E27,
         0x0E28, 0x0E29, 0x0E2A, 0x0E2B, 0x0E2C, 0x0E2D, 0x0E2E, 0x0E2F,
         0x0E30, 0x0E31, 0x0E32, 0x0E33, 0x0E34, 0x0E35, 0x0E36, 0x0E37,
         0x0E38, 0x0E39, 0x0E3A, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x0E3F,
         0x0E40, 0x0E41, 0x0E42, 0x0E43, 0x0E44, 0x0E45, 0x0E46, 0x0E47,
         0x0E48, 0x0E49, 0x0E4A, 0x0E4B, 0x0E4C, 0x0E4D, 0x0E4E, 0x0E4F,
         0x0E50, 0x0E51, 0x0E52, 0x0E53, 0x0E54, 0x0E55, 0x0E56, 0x0E57,
         0x0E58, 0x0E59, 0x0E5A, 0x0E5B, 0x00FC, 0x00FD, 0x00FE, 0x00FF,
     }},
    {437,  // cp437
     {
         0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
         0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
         0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
         0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
         0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
         0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
         0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
         0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
         0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
         0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
         0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
         0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
         0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
         0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
         0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
         0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
     }},
    {850,  // cp850
     {
         0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
         0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
         0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
         0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,
         0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
         0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
         0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,
         0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,
         0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
         0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
         0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,
         0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
         0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
         0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,
         0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
         0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
     }},
    {852,  // cp852
     {
         0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x016F, 0x0107, 0x00E7,
         0x0142, 0x00EB, 0x0150, 0x0151, 0x00EE, 0x0179, 0x00C4, 0x0106,
         0x00C9, 0x0139, 0x013A, 0x00F4, 0x00F6, 0x013D, 0x013E, 0x015A,
         0x015B, 0x00D6, 0x00DC, 0x0164, 0x0165, 0x0141, 0x00D7, 0x010D,
         0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x0104, 0x0105, 0x017D, 0x017E,
         0x0118, 0x0119, 0x00AC, 0x017A, 0x010C, 0x015F, 0x00AB, 0x00BB,
         0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x011A,
         0x015E, 0x2563, 0x2551, 0x2557, 0x255D, 0x017B, 0x017C, 0x2510,
         0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x0102, 0x0103,
         0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
         0x0111, 0x0110, 0x010E, 0x00CB, 0x010F, 0x0147, 0x00CD, 0x00CE,
         0x011B, 0x2518, 0x250C, 0x2588, 0x2584, 0x0162, 0x016E, 0x2580,
         0x00D3, 0x00DF, 0x00D4, 0x0143, 0x0144, 0x0148, 0x0160, 0x0161,
         0x0154, 0x00DA, 0x0155, 0x0170, 0x00FD, 0x00DD, 0x0163, 0x00B4,
         0x00AD, 0x02DD, 0x02DB, 0x02C7, 0x02D8, 0x00A7, 0x00F7, 0x00B8,
         0x00B0, 0x00A8, 0x02D9, 0x0171, 0x0158, 0x0159, 0x25A0, 0x00A0,
     }},
    {866,  // cp866
     {
         0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
         0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
         0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
         0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
         0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
         0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
         0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
         0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
         0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
         0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
         0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
         0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
         0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
         0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
         0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,
         0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,
     }},
    {10000,  // mac_roman
     {
         0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1,
         0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7, 0x00E9, 0x00E8,
         0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,
         0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC,
         0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF,
         0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,
         0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211,
         0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8,
         0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,
         0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153,
         0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA,
         0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,
         0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
         0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4,
         0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,
         0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
     }},
};
// clang-format on

const char16_t* TabelaDoCodigo(int codigo)
{
    // Linear search over the few entries; Tabela() remembers the last answer, so this runs only
    // when the code page in use changes.
    for (const TabelaCodigo& t : tabelasCodigo)
        if (t.codigo == codigo) return t.alto;
    // No table: EmiteByte then queues the byte for the multi-byte path instead of mapping it.
    return nullptr;
}

// \fcharset number to code page; 0 means "the document's code page".
int CodigoDoCharset(int charset)
{
    // Unlisted charsets, 0 among them, give 0, so the font uses the document's code page. A listed
    // value may name a page with neither a table above nor a converter name, such as 130 giving
    // 1361; its bytes are then queued and finally read as 1252.
    switch (charset) {
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 130:
        return 1361;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 254:
        return 437;
    case 255:
        return 850;
    default:
        return 0;
    }
}

// Limits of the values the document keeps; anything beyond is clamped or dropped.
constexpr int limiteFontes = 4096;
constexpr int limiteCores = 4096;
constexpr int limiteNomeFonte = 256;
constexpr int limiteTwips = 31680; // 22 inches, the largest page Word knows
// Default size in half-points (24 is 12 pt), used at the start and whenever \fs comes without a
// positive value.
constexpr int meioPontosPadrao = 24;
// Largest \fs kept, in half-points, so 1638 pt; the writer clamps to the same range.
constexpr int limiteMeioPontos = 3276;
constexpr double twipsPorPixel = 15.0; // 1440 twips per inch at 96 pixels per inch

// What a known control word does. PalavraDeControle switches on this value instead of comparing
// names.
enum class Palavra : quint8
{
    TabelaFontes,
    TabelaCores,
    Descartar,
    FimParagrafo,
    Caractere,
    Negrito,
    Italico,
    Sublinhado,
    SemSublinhado,
    Tachado,
    Tamanho,
    Fonte,
    Cor,
    Fundo,
    Simples,
    Sobrescrito,
    Subscrito,
    SemSobrescrito,
    Pard,
    Alinhamento,
    RecuoEsquerdo,
    RecuoDireito,
    RecuoPrimeira,
    EspacoDepois,
    EspacoAntes,
    CodigoDocumento,
    AnsiCpg,
    FontePadrao,
    Uc,
    Unicode,
    Bin,
    Fcharset,
    Cpg,
    Vermelho,
    Verde,
    Azul,
};

// A table entry: the action and its fixed argument. A code page such as 10000 still fits in the 16
// bits of valor.
struct DefPalavra
{
    Palavra palavra = Palavra::Descartar;
    char16_t valor = 0; // the character, alignment or code page some words stand for
};

// Values follow the order of the writer's alinhamentos array ("\ql", "\qc", "\qr", "\qj"), which
// is indexed with them directly, so the order must not change.
enum Alinhamento : char16_t
{
    Esquerda,
    Centro,
    Direita,
    Justificado
};

// Control words by name: open addressing over a small fixed table, cheaper than a
// general hash map for the hundred thousand words of a long document.
class TabelaPalavras
{
public:
    // Finds or creates the slot for a name by probing linearly from its hash. Only Palavras uses
    // it, while building the table. The stored view must outlive the table, as the string literals
    // used there do.
    DefPalavra& operator[](std::string_view nome)
    {
        size_t k = Hash(nome) & (tamanho - 1);
        while (entradas[k].usada && entradas[k].nome != nome)
            k = (k + 1) & (tamanho - 1);
        entradas[k].nome = nome;
        entradas[k].usada = true;
        return entradas[k].def;
    }
    // Probing stops at the first unused slot, so an unknown name ends there. The table holds far
    // fewer words than slots, so a free slot always exists and the loop ends.
    const DefPalavra* Acha(std::string_view nome) const
    {
        size_t k = Hash(nome) & (tamanho - 1);
        while (entradas[k].usada) {
            if (entradas[k].nome == nome) return &entradas[k].def;
            k = (k + 1) & (tamanho - 1);
        }
        return nullptr;
    }

private:
    // The index is masked with tamanho - 1 instead of taken modulo, which needs tamanho to be a
    // power of two.
    static constexpr size_t tamanho = 1024; // a power of two, well above the words known
    struct Entrada
    {
        std::string_view nome;
        DefPalavra def{};
        bool usada = false;
    };
    std::array<Entrada, tamanho> entradas{};

    // Xor-and-multiply over each byte of the name; only the low ten bits choose the slot.
    static quint32 Hash(std::string_view nome)
    {
        quint32 h = 2166136261u;
        for (char c : nome)
            h = (h ^ quint8(c)) * 16777619u;
        return h;
    }
};

// Built once, on first use, as a function-local static, and only read afterwards, so every reader
// shares one table.
const TabelaPalavras& Palavras()
{
    static const TabelaPalavras tabela = [] {
        TabelaPalavras t;
        t["fonttbl"] = {Palavra::TabelaFontes};
        t["colortbl"] = {Palavra::TabelaCores};
        // Destinations whose content is not text of the document.
        for (const char* nome : {"stylesheet",   "info",
                                 "pict",         "header",
                                 "headerl",      "headerr",
                                 "headerf",      "footer",
                                 "footerl",      "footerr",
                                 "footerf",      "footnote",
                                 "annotation",   "fldinst",
                                 "objdata",      "objclass",
                                 "objname",      "objalias",
                                 "objsect",      "objtime",
                                 "xe",           "tc",
                                 "txe",          "rxe",
                                 "listtable",    "listoverridetable",
                                 "rsidtbl",      "revtbl",
                                 "filetbl",      "generator",
                                 "themedata",    "colorschememapping",
                                 "datastore",    "latentstyles",
                                 "xmlnstbl",     "pn",
                                 "pntxta",       "pntxtb",
                                 "pnseclvl",     "nonshppict",
                                 "shpinst",      "do",
                                 "bkmkstart",    "bkmkend",
                                 "mmathPr",      "private",
                                 "userprops",    "docvar",
                                 "fchars",       "lchars",
                                 "pgdsctbl",     "defchp",
                                 "defpap",       "template",
                                 "comment",      "title",
                                 "subject",      "author",
                                 "operator",     "keywords",
                                 "doccomm",      "company",
                                 "category",     "manager",
                                 "hlinkbase",    "buptim",
                                 "creatim",      "printim",
                                 "revtim",       "atnauthor",
                                 "atndate",      "atnicn",
                                 "atnid",        "atnparent",
                                 "atnref",       "atntime",
                                 "atrfend",      "atrfstart",
                                 "background",   "falt",
                                 "fname",        "panose",
                                 "protusertbl",  "wgrffmtfilter",
                                 "passwordhash", "listpicture",
                                 "ftnsep",       "ftnsepc",
                                 "ftncn",        "aftnsep",
                                 "aftnsepc",     "aftncn",
                                 "ud",           "upr"})
            t[nome] = {Palavra::Descartar};
        // \sect and \row end a paragraph just like \par, and \cell becomes a tab. So a table row
        // such as "A\cell B\cell\row" reads as "A<tab>B<tab>" followed by a paragraph end.
        for (const char* nome : {"par", "sect", "row"})
            t[nome] = {Palavra::FimParagrafo};
        const std::pair<const char*, char16_t> caracteres[] = {
            {"line", 0x2028},      {"tab", u'\t'},        {"cell", u'\t'},     {"nestcell", u'\t'},
            {"emdash", 0x2014},    {"endash", 0x2013},    {"emspace", 0x2003}, {"enspace", 0x2002},
            {"qmspace", 0x2005},   {"bullet", 0x2022},    {"lquote", 0x2018},  {"rquote", 0x2019},
            {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"zwj", 0x200D},     {"zwnj", 0x200C},
            {"ltrmark", 0x200E},   {"rtlmark", 0x200F}};
        for (const auto& [nome, c] : caracteres)
            t[nome] = {Palavra::Caractere, c};
        t["b"] = {Palavra::Negrito};
        t["i"] = {Palavra::Italico};
        // Every underline style becomes the same plain underline.
        for (const char* nome :
             {"ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave", "ulldash", "ulth", "ulthd",
              "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash", "ululdbwave", "ulw", "ulwave"})
            t[nome] = {Palavra::Sublinhado};
        t["ulnone"] = {Palavra::SemSublinhado};
        t["strike"] = {Palavra::Tachado};
        t["striked"] = {Palavra::Tachado};
        t["fs"] = {Palavra::Tamanho};
        t["f"] = {Palavra::Fonte};
        t["cf"] = {Palavra::Cor};
        t["cb"] = {Palavra::Fundo};
        // \cb, \highlight and \chcbpat all set the same background index.
        t["highlight"] = {Palavra::Fundo};
        t["chcbpat"] = {Palavra::Fundo};
        t["plain"] = {Palavra::Simples};
        t["super"] = {Palavra::Sobrescrito};
        t["sub"] = {Palavra::Subscrito};
        t["nosupersub"] = {Palavra::SemSobrescrito};
        t["pard"] = {Palavra::Pard};
        t["ql"] = {Palavra::Alinhamento, Esquerda};
        t["qc"] = {Palavra::Alinhamento, Centro};
        t["qr"] = {Palavra::Alinhamento, Direita};
        t["qj"] = {Palavra::Alinhamento, Justificado};
        // \qd is taken as justified.
        t["qd"] = {Palavra::Alinhamento, Justificado};
        t["li"] = {Palavra::RecuoEsquerdo};
        t["lin"] = {Palavra::RecuoEsquerdo};
        t["ri"] = {Palavra::RecuoDireito};
        t["rin"] = {Palavra::RecuoDireito};
        t["fi"] = {Palavra::RecuoPrimeira};
        t["sa"] = {Palavra::EspacoDepois};
        t["sb"] = {Palavra::EspacoAntes};
        // \ansi, \mac, \pc and \pca set the document's code page through the entry's value; a
        // later \ansicpgN replaces it with any number in range.
        t["ansi"] = {Palavra::CodigoDocumento, 1252};
        t["mac"] = {Palavra::CodigoDocumento, 10000};
        t["pc"] = {Palavra::CodigoDocumento, 437};
        t["pca"] = {Palavra::CodigoDocumento, 850};
        t["ansicpg"] = {Palavra::AnsiCpg};
        t["deff"] = {Palavra::FontePadrao};
        t["uc"] = {Palavra::Uc};
        t["u"] = {Palavra::Unicode};
        t["bin"] = {Palavra::Bin};
        t["fcharset"] = {Palavra::Fcharset};
        t["cpg"] = {Palavra::Cpg};
        t["red"] = {Palavra::Vermelho};
        t["green"] = {Palavra::Verde};
        t["blue"] = {Palavra::Azul};
        return t;
    }();
    return tabela;
}

// Character state of a group. It is compared whole to tell when a new run begins. The flags hold 0
// or 1; vertical is 0 for none, 1 for superscript and 2 for subscript.
struct EstadoCar
{
    int fonte = 0;
    int meioPontos = meioPontosPadrao;
    int cor = 0;
    int fundo = 0;
    quint8 negrito = 0, italico = 0, sublinhado = 0, tachado = 0, vertical = 0;
    bool operator==(const EstadoCar&) const = default;
};

// Combines each field with its own multiplier, and the five flags as bits. The same value picks
// the slot in the recent-format cache and serves as the QHash hash.
size_t HashRapido(const EstadoCar& e)
{
    const size_t marcas = size_t(e.negrito) | size_t(e.italico) << 1 | size_t(e.sublinhado) << 2 |
                          size_t(e.tachado) << 3 | size_t(e.vertical) << 4;
    return size_t(e.fonte) * 7 + size_t(e.meioPontos) * 131 + size_t(e.cor) * 1031 + size_t(e.fundo) * 8191 +
           marcas * 65537;
}

// Makes EstadoCar usable as a QHash key; the seed is folded in by xor.
size_t qHash(const EstadoCar& e, size_t semente = 0)
{
    return HashRapido(e) ^ semente;
}

// Paragraph state: alignment as an Alinhamento value, indents and spacing in twips, clamped by the
// reader to plus or minus limiteTwips.
struct EstadoPar
{
    int alinhamento = Esquerda;
    int esquerda = 0, direita = 0, primeira = 0, antes = 0, depois = 0; // twips
    bool operator==(const EstadoPar&) const = default;
};

size_t qHash(const EstadoPar& e, size_t semente = 0)
{
    return qHashMulti(semente, e.alinhamento, e.esquerda, e.direita, e.primeira, e.antes, e.depois);
}

enum class Destino : quint8
{
    Texto,
    Fontes,
    Cores
};

struct Estado
{
    EstadoCar car;
    EstadoPar par;
    int uc = 1;
    Destino destino = Destino::Texto;
};

struct FonteRTF
{
    QString nome;
    int codigo = 0; // code page of its \'hh; 0 = the document's
};

// A piece of the document: a run of text in one character format, or the end of a paragraph
// (par >= 0) with its paragraph format and the character format an empty paragraph keeps.
struct Pedaco
{
    qsizetype inicio = 0;
    qsizetype tamanho = 0;
    int car = 0;
    int par = -1;
    bool final = false; // the last paragraph, not followed by a new one
};

// What the reader understood, independent of QTextDocument.
struct ModeloRTF
{
    // Every character of the document in order, with no paragraph separators. Paragraph marks are
    // pieces of length zero at their position in this text.
    QString texto;
    std::vector<Pedaco> pedacos;
    std::vector<EstadoCar> formatosCar;
    std::vector<EstadoPar> formatosPar;
    // Keyed by the \f number, which need not be dense or start at 0.
    QHash<int, FonteRTF> fontes;
    // Indexed like \cfN. An entry with no components is stored as an invalid QColor, and
    // FormatoCar never takes a colour from index 0.
    std::vector<QColor> cores;
    int fontePadrao = 0;
};

bool EhLetra(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool EhDigito(char c)
{
    return c >= '0' && c <= '9';
}
// Returns -1 for any byte that is not a hex digit, which Simbolo uses to drop a malformed \'hh.
int ValorHex(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Offset of "{\rtf" after an optional UTF-8 mark and leading blanks, or -1 when the data does not
// start that way. Data that only contains RTF further on is refused.
qsizetype InicioRTF(const QByteArray& dados)
{
    qsizetype i = 0;
    if (dados.startsWith("\xEF\xBB\xBF")) i = 3;
    while (i < dados.size() && (dados[i] == ' ' || dados[i] == '\t' || dados[i] == '\r' || dados[i] == '\n'))
        ++i;
    return QByteArrayView(dados).sliced(i).startsWith("{\\rtf") ? i : -1;
}

// Used once per input: Le fills modelo, and the caller reads it afterwards.
class LeitorRTF
{
public:
    // Keeps both a reference to rtf and a pointer into it, so the array must outlive the reader.
    // -1 marks an empty slot of the recent-format cache.
    explicit LeitorRTF(const QByteArray& rtf) : entrada(rtf), dados(rtf.constData()), n(rtf.size())
    {
        recentesCar.fill(-1);
    }

    ResultadoRTF Le();
    // Only meaningful after Le has returned ok; Aplica and TextoSimplesRTF read it.
    ModeloRTF modelo;

private:
    const QByteArray& entrada;
    const char* dados;
    qsizetype n;
    // Position of the next byte to read; the parsing methods advance it as they consume input.
    qsizetype i = 0;
    // Saved states of the enclosing groups. Its size is the nesting depth, which AbreGrupo and
    // DescartaGrupo cap at LimiteGruposRTF.
    std::vector<Estado> pilha;
    Estado atual;
    // Set when the outermost group closes; any bytes after it are ignored.
    bool terminado = false;
    // When not empty, it stops the main loop, and Le returns it as the failure.
    QString erro;

    // Code page for \'hh and high bytes in fonts that name none of their own. It is 1252 until
    // \ansi, \mac, \pc, \pca or \ansicpg says otherwise.
    int codigoDocumento = 1252;
    int pular = 0;     // characters still to skip after \uN
    char16_t alto = 0; // a high surrogate waiting for its low half

    // Pending run: modelo.texto[inicioTrecho..] in format carTrecho.
    qsizetype inicioTrecho = 0;
    EstadoCar carTrecho;
    bool sujo = false; // the character state may have changed since the run began
    bool paragrafoAberto = false;
    QHash<EstadoCar, int> indicesCar;
    std::array<int, 64> recentesCar; // by HashRapido: most runs repeat a recent format
    // Cache for CodigoAtual: the font and document code page the answer was computed for, and the
    // answer. The -1 forces the first lookup, and GravaFonte resets it so that a redefined font is
    // looked up again.
    int fonteDoCodigo = -1, documentoDoCodigo = 0, codigoDaFonte = 0;
    // -1 is never a code page, so the first Tabela call always searches.
    int codigoDaTabela = -1;
    const char16_t* tabelaDoCodigo = nullptr;
    QHash<EstadoPar, int> indicesPar;

    // Bytes of a multi-byte code page waiting to be decoded together.
    QByteArray bytesPendentes;
    // The code page of the queued bytes; a byte of another page makes the earlier ones decode
    // first.
    int codigoPendentes = 0;

    struct
    {
        // -1 while no \f has opened an entry. GravaFonte drops a name collected without a number.
        int numero = -1;
        int codigo = 0;
        // pilha.size() when the entry's \f was read; FechaGrupo saves the entry only when that
        // same group closes.
        size_t profundidade = 0;
        QString nome;
    } fonteDef;
    struct
    {
        int r = 0, g = 0, b = 0;
        // Tells an entry with components apart from an empty one, such as the leading ";", which
        // stays an invalid colour.
        bool algum = false;
    } corDef;

    bool AbreGrupo();
    void FechaGrupo();
    bool DescartaGrupo();
    bool Controle();
    void Simbolo(char c);
    bool PalavraDeControle(std::string_view nome, bool temParam, int param);
    void Texto();

    int CodigoAtual();
    // Nearly every byte of a document asks for the same code page, so only a change of code page
    // repeats the search.
    const char16_t* Tabela(int codigo)
    {
        if (codigo != codigoDaTabela) {
            codigoDaTabela = codigo;
            tabelaDoCodigo = TabelaDoCodigo(codigo);
        }
        return tabelaDoCodigo;
    }
    void EmiteByte(uchar b);
    void DecodificaPendentes();
    // Called before anything that is not a text byte, so queued multi-byte bytes decode before the
    // text or formatting that follows them.
    void ResolvePendentes()
    {
        if (!bytesPendentes.isEmpty()) DecodificaPendentes();
    }
    void Emite(char16_t c);
    void EmiteTexto(char16_t c);
    void Anexa(char16_t c);
    void PreparaTrecho();
    void FechaTrecho();
    void FimParagrafo(bool final = false);
    int IndiceCar(const EstadoCar& e);
    int IndicePar(const EstadoPar& e);
    void GravaFonte();
    void GravaCor();
    // A high surrogate whose low half never came is written as U+FFFD, in the run of the current
    // format.
    void LimpaAlto()
    {
        if (alto) {
            alto = 0;
            PreparaTrecho();
            modelo.texto.append(QChar(0xFFFD));
        }
    }
};

// Parses the whole input in one pass. Once the outer group closes, anything after it is ignored.
ResultadoRTF LeitorRTF::Le()
{
    // Round up to whole MiB for the message: an input of 1.5 MiB is reported as 2.
    if (n > LimiteTamanhoRTF)
        return {false, QStringLiteral("O texto RTF é grande demais (%1 MiB); o limite é de %2 MiB.")
                           .arg((n + 1024 * 1024 - 1) / (1024 * 1024))
                           .arg(LimiteTamanhoRTF / (1024 * 1024))};
    i = InicioRTF(entrada);
    if (i < 0) return {false, QStringLiteral("O texto não está no formato RTF.")};
    // Both reservations only limit regrowth; a text longer than n/2 still fits.
    pilha.reserve(32);
    modelo.texto.reserve(n / 2);

    while (i < n && !terminado && erro.isEmpty()) {
        const char c = dados[i];
        // Only \'hh escapes and raw high bytes can continue a multi-byte character; anything else
        // first decodes what is queued. So \'93\'fa under a multi-byte page decodes as one
        // sequence, while a control word between its two bytes splits it.
        const bool byteDeTexto =
            (c == '\\' && i + 1 < n && dados[i + 1] == '\'') || static_cast<uchar>(c) >= 0x80;
        if (!byteDeTexto) ResolvePendentes();
        switch (c) {
        case '{':
            ++i;
            AbreGrupo();
            break;
        case '}':
            ++i;
            FechaGrupo();
            break;
        case '\\':
            ++i;
            Controle();
            break;
        // A bare line break in RTF source is not text.
        case '\r':
        case '\n':
            ++i;
            break;
        default:
            Texto();
        }
    }
    // On error nothing is flushed, and the partial model is not used.
    if (!erro.isEmpty()) return {false, erro};
    // The order matters. Queued bytes are decoded first, since they may add or end a surrogate.
    // Then a dangling surrogate is resolved, then the run is closed, and last comes the paragraph
    // mark.
    ResolvePendentes();
    LimpaAlto();
    FechaTrecho();
    // Text after the last \par still gets a closing mark, with final set, in the paragraph format
    // then in force.
    if (paragrafoAberto) FimParagrafo(true);
    return {};
}

bool LeitorRTF::AbreGrupo()
{
    // The depth is checked before pushing; the error stops the main loop.
    if (pilha.size() >= size_t(LimiteGruposRTF)) {
        erro = QStringLiteral("O texto RTF tem grupos aninhados em mais de %1 níveis.").arg(LimiteGruposRTF);
        return false;
    }
    pilha.push_back(atual);
    pular = 0;
    return true;
}

void LeitorRTF::FechaGrupo()
{
    // A font entry without its ";" ends with its group (not with a group inside it).
    if (atual.destino == Destino::Fontes && fonteDef.numero >= 0 && fonteDef.profundidade == pilha.size())
        GravaFonte();
    // A last colour entry without its ";" is still kept when the table's group closes.
    if (atual.destino == Destino::Cores && corDef.algum) GravaCor();
    pular = 0;
    // A '}' with no open group ends the reading.
    if (pilha.empty()) {
        terminado = true;
        return;
    }
    atual = pilha.back();
    pilha.pop_back();
    // The restored format may differ from the current run's; PreparaTrecho compares it at the next
    // character.
    sujo = true;
    // Closing the outermost group ends the document.
    if (pilha.empty()) terminado = true;
}

// Skips the rest of the current group without looking into it, except for what changes
// how the bytes are to be read: braces, escapes and \binN.
bool LeitorRTF::DescartaGrupo()
{
    // Depth of the groups opened inside the skipped one.
    size_t extra = 0;
    while (i < n) {
        const char c = dados[i++];
        if (c == '{') {
            if (pilha.size() + extra + 1 > size_t(LimiteGruposRTF)) {
                erro = QStringLiteral("O texto RTF tem grupos aninhados em mais de %1 níveis.")
                           .arg(LimiteGruposRTF);
                return false;
            }
            ++extra;
        } else if (c == '}') {
            if (extra == 0) {
                // The '}' of the skipped group itself: it pops the group like any other close,
                // restoring the state from before its '{'.
                FechaGrupo();
                return true;
            }
            --extra;
        } else if (c == '\\' && i < n) {
            // A control symbol such as \{ or \} is skipped with its character, so escaped braces
            // do not change the count.
            if (!EhLetra(dados[i])) {
                ++i;
                continue;
            }
            const qsizetype ini = i;
            while (i < n && EhLetra(dados[i]))
                ++i;
            // \binN is followed by N raw bytes that may contain braces. They are jumped over,
            // never past the end of the input; a negative count jumps nothing.
            const bool bin = std::string_view(dados + ini, size_t(i - ini)) == "bin";
            qint64 valor = 0;
            const bool negativo = i < n && dados[i] == '-';
            if (negativo) ++i;
            while (i < n && EhDigito(dados[i])) {
                // Digits past INT_MAX are still consumed but no longer added, so valor stays well
                // inside qint64.
                if (valor < INT_MAX) valor = valor * 10 + (dados[i] - '0');
                ++i;
            }
            if (i < n && dados[i] == ' ') ++i;
            if (bin && !negativo) i += std::min<qint64>(valor, n - i);
        }
    }
    // The input ended inside the group; the main loop then stops, since i has reached n.
    return true;
}

bool LeitorRTF::Controle()
{
    // A backslash as the very last byte is ignored.
    if (i >= n) return true;
    const char c = dados[i];
    if (!EhLetra(c)) {
        ++i;
        Simbolo(c);
        return true;
    }
    const qsizetype ini = i;
    while (i < n && EhLetra(dados[i]))
        ++i;
    const std::string_view nome(dados + ini, size_t(i - ini));
    bool temParam = false;
    int param = 0;
    // A '-' belongs to the parameter only when a digit follows it; otherwise the word has no
    // parameter and the '-' is read as text.
    if (i < n && (EhDigito(dados[i]) || (dados[i] == '-' && i + 1 < n && EhDigito(dados[i + 1])))) {
        const bool negativo = dados[i] == '-';
        if (negativo) ++i;
        qint64 valor = 0;
        while (i < n && EhDigito(dados[i])) {
            if (valor < INT_MAX) valor = valor * 10 + (dados[i] - '0');
            ++i;
        }
        // Overlong numbers are clamped: \fs99999999999 becomes INT_MAX here, and then 3276 through
        // limita. A negative one becomes -INT_MAX.
        valor = std::min<qint64>(valor, INT_MAX);
        param = int(negativo ? -valor : valor);
        temParam = true;
    }
    // One space after a control word is its delimiter, not text.
    if (i < n && dados[i] == ' ') ++i;
    return PalavraDeControle(nome, temParam, param);
}

void LeitorRTF::Simbolo(char c)
{
    if (c == '\'') {
        // A \'hh with a non-hex digit is dropped; only the hex digits read before the bad one are
        // consumed.
        int alto4 = i < n ? ValorHex(dados[i]) : -1;
        if (alto4 < 0) return;
        ++i;
        int baixo4 = i < n ? ValorHex(dados[i]) : -1;
        if (baixo4 < 0) return;
        ++i;
        if (pular > 0) {
            --pular;
            return;
        }
        EmiteByte(uchar(alto4 * 16 + baixo4));
        return;
    }
    if (c == '*') {
        // An ignorable destination: nothing of it is text we show.
        DescartaGrupo();
        return;
    }
    // The other control symbols also each count as one skipped fallback character.
    if (pular > 0) {
        --pular;
        return;
    }
    switch (c) {
    case '\\':
    case '{':
    case '}':
        Emite(char16_t(c));
        break;
    case '~':
        Emite(0x00A0);
        break;
    case '-':
        Emite(0x00AD);
        break;
    case '_':
        Emite(0x2011);
        break;
    // A backslash before a line break ends the paragraph, but only in the text destination.
    case '\r':
    case '\n':
        if (atual.destino == Destino::Texto) FimParagrafo();
        break;
    default:
        break;
    }
}

bool LeitorRTF::PalavraDeControle(std::string_view nome, bool temParam, int param)
{
    const DefPalavra* achada = Palavras().Acha(nome);
    // An unknown word is ignored, but it still uses up one fallback character.
    if (!achada) {
        if (pular > 0) --pular;
        return true;
    }
    const DefPalavra def = *achada;
    if (def.palavra == Palavra::Bin) {
        // Binary data is never text; it is skipped whatever the destination.
        if (temParam && param > 0) i += std::min<qint64>(param, n - i);
        if (pular > 0) --pular;
        return true;
    }
    if (pular > 0) {
        --pular;
        return true;
    }
    // liga: "\b" and "\b1" switch on, and "\b0" switches off. limita clamps the parameter, which
    // is 0 when absent.
    const auto liga = [&] { return !temParam || param != 0; };
    const auto limita = [&](int minimo, int maximo) { return std::clamp(param, minimo, maximo); };

    switch (def.palavra) {
    // The table word changes the destination for the rest of its group; closing the group brings
    // back the text destination.
    case Palavra::TabelaFontes:
        atual.destino = Destino::Fontes;
        fonteDef = {};
        return true;
    case Palavra::TabelaCores:
        atual.destino = Destino::Cores;
        corDef = {};
        return true;
    case Palavra::Descartar:
        return DescartaGrupo();
    case Palavra::Unicode:
        if (temParam) {
            const int v = param < 0 ? param + 65536 : param;
            Emite(v >= 0 && v <= 0xFFFF ? char16_t(v) : char16_t(0xFFFD));
            pular = atual.uc;
        }
        return true;
    case Palavra::Uc:
        atual.uc = temParam ? limita(0, 64) : 1;
        return true;
    case Palavra::CodigoDocumento:
        codigoDocumento = def.valor;
        return true;
    case Palavra::AnsiCpg:
        // An out-of-range number keeps the current code page.
        if (temParam && param > 0 && param < 100000) codigoDocumento = param;
        return true;
    default:
        break;
    }

    // Inside the font table only \f, \fcharset and \cpg act; every other word there is ignored.
    if (atual.destino == Destino::Fontes) {
        switch (def.palavra) {
        case Palavra::Fonte:
            // Entries written without their own braces are separated only by the next \fN; the
            // previous entry is saved if it got a name.
            if (fonteDef.numero >= 0 && !fonteDef.nome.trimmed().isEmpty()) GravaFonte();
            fonteDef = {};
            // Font numbers are clamped to 0..65535, the same range \fN has in the text.
            fonteDef.numero = temParam ? limita(0, 65535) : 0;
            fonteDef.profundidade = pilha.size();
            break;
        case Palavra::Fcharset:
            // An unlisted charset gives 0, the document's code page; a later \cpg in the same
            // entry overrides it.
            fonteDef.codigo = CodigoDoCharset(param);
            break;
        case Palavra::Cpg:
            if (temParam && param > 0 && param < 100000) fonteDef.codigo = param;
            break;
        default:
            break;
        }
        return true;
    }
    if (atual.destino == Destino::Cores) {
        switch (def.palavra) {
        case Palavra::Vermelho:
            corDef.r = limita(0, 255);
            corDef.algum = true;
            break;
        case Palavra::Verde:
            corDef.g = limita(0, 255);
            corDef.algum = true;
            break;
        case Palavra::Azul:
            corDef.b = limita(0, 255);
            corDef.algum = true;
            break;
        default:
            break;
        }
        return true;
    }

    // From here on, the words act on the text format of the current group.
    EstadoCar& car = atual.car;
    EstadoPar& par = atual.par;
    switch (def.palavra) {
    case Palavra::FimParagrafo:
        FimParagrafo();
        return true;
    case Palavra::Caractere:
        EmiteTexto(def.valor);
        return true;
    case Palavra::Negrito:
        car.negrito = liga();
        break;
    case Palavra::Italico:
        car.italico = liga();
        break;
    case Palavra::Sublinhado:
        car.sublinhado = liga();
        break;
    case Palavra::SemSublinhado:
        car.sublinhado = 0;
        break;
    case Palavra::Tachado:
        car.tachado = liga();
        break;
    case Palavra::Tamanho:
        // \fs0, a negative value or a bare \fs all mean the default of 12 pt.
        car.meioPontos = temParam && param > 0 ? limita(2, limiteMeioPontos) : meioPontosPadrao;
        break;
    case Palavra::Fonte:
        car.fonte = temParam ? limita(0, 65535) : 0;
        break;
    case Palavra::Cor:
        car.cor = temParam ? limita(0, 65535) : 0;
        break;
    case Palavra::Fundo:
        car.fundo = temParam ? limita(0, 65535) : 0;
        break;
    case Palavra::Simples:
        // \plain resets every character property but keeps the document's default font.
        car = EstadoCar{};
        car.fonte = modelo.fontePadrao;
        break;
    case Palavra::Sobrescrito:
        car.vertical = liga() ? 1 : 0;
        break;
    case Palavra::Subscrito:
        car.vertical = liga() ? 2 : 0;
        break;
    case Palavra::SemSobrescrito:
        car.vertical = 0;
        break;
    case Palavra::FontePadrao:
        modelo.fontePadrao = temParam ? limita(0, 65535) : 0;
        // Only in the outermost group does \deff also set the current font. Deeper in, it only
        // changes the font used by \plain and by FormatoCar's fallback.
        if (pilha.size() <= 1) car.fonte = modelo.fontePadrao;
        break;
    // Paragraph words return without setting sujo. The paragraph state is read only when the
    // paragraph ends, so the last value before its \par wins.
    case Palavra::Pard:
        par = EstadoPar{};
        return true;
    case Palavra::Alinhamento:
        par.alinhamento = def.valor;
        return true;
    case Palavra::RecuoEsquerdo:
        par.esquerda = limita(-limiteTwips, limiteTwips);
        return true;
    case Palavra::RecuoDireito:
        par.direita = limita(-limiteTwips, limiteTwips);
        return true;
    case Palavra::RecuoPrimeira:
        par.primeira = limita(-limiteTwips, limiteTwips);
        return true;
    case Palavra::EspacoDepois:
        par.depois = limita(0, limiteTwips);
        return true;
    case Palavra::EspacoAntes:
        par.antes = limita(0, limiteTwips);
        return true;
    default:
        return true;
    }
    // Character words fall through to here, so the next appended text compares formats.
    sujo = true;
    return true;
}

// Plain characters of the RTF text: runs of printable ASCII are taken whole.
void LeitorRTF::Texto()
{
    // Each call handles one byte, or, in the text destination, a whole run of printable ASCII.
    const uchar c = uchar(dados[i]);
    if (pular > 0) {
        --pular;
        ++i;
        return;
    }
    if (c >= 0x80) {
        ++i;
        EmiteByte(c);
        return;
    }
    // Control characters other than tab are not text in RTF.
    if (c < 0x20) {
        ++i;
        if (c == '\t') Emite(u'\t');
        return;
    }
    // Inside \colortbl, plain text means nothing except ";", which ends an entry.
    if (atual.destino == Destino::Cores) {
        ++i;
        if (c == ';') GravaCor();
        return;
    }
    if (atual.destino == Destino::Fontes) {
        ++i;
        // ";" ends a font entry; every other character becomes part of its name.
        if (c == ';')
            GravaFonte();
        else
            Emite(c);
        return;
    }
    // Scans the run up to the next byte that needs its own handling.
    qsizetype j = i + 1;
    while (j < n) {
        const uchar d = uchar(dados[j]);
        if (d < 0x20 || d >= 0x80 || d == '\\' || d == '{' || d == '}') break;
        ++j;
    }
    // The run is pure ASCII, so appending it as Latin-1 is exact.
    LimpaAlto();
    PreparaTrecho();
    modelo.texto.append(QLatin1StringView(dados + i, j - i));
    i = j;
}

// Code page for the next \'hh or high byte. In the font table it is the entry's own; elsewhere it
// is the current font's, or the document's when the font has none. A font defined with
// \fcharset204, for example, reads its bytes with 1251.
int LeitorRTF::CodigoAtual()
{
    if (atual.destino == Destino::Fontes) return fonteDef.codigo ? fonteDef.codigo : codigoDocumento;
    // Cached: only a change of font or of document code page repeats the hash lookup.
    if (atual.car.fonte != fonteDoCodigo || codigoDocumento != documentoDoCodigo) {
        fonteDoCodigo = atual.car.fonte;
        documentoDoCodigo = codigoDocumento;
        const auto it = modelo.fontes.constFind(atual.car.fonte);
        codigoDaFonte = it != modelo.fontes.cend() && it->codigo != 0 ? it->codigo : codigoDocumento;
    }
    return codigoDaFonte;
}

// Single-byte pages map at once. Multi-byte pages queue their bytes, so a character split over
// several bytes decodes whole.
void LeitorRTF::EmiteByte(uchar b)
{
    // Bytes inside the colour table are dropped.
    if (atual.destino == Destino::Cores) return;
    const int codigo = CodigoAtual();
    if (const char16_t* tabela = Tabela(codigo)) {
        ResolvePendentes();
        Emite(b < 0x80 ? char16_t(b) : tabela[b - 0x80]);
        return;
    }
    // A byte of a different code page ends the earlier sequence before it joins the queue.
    if (!bytesPendentes.isEmpty() && codigoPendentes != codigo) DecodificaPendentes();
    codigoPendentes = codigo;
    bytesPendentes.append(char(b));
}

// The multi-byte code pages go through the system's converters. Only these: any other
// number is read as 1252, so that a document cannot have a converter opened for each of
// the thousands of names the system knows.
const char* NomeDoConversor(int codigo)
{
    switch (codigo) {
    case 932:
        return "windows-932";
    case 936:
        return "windows-936";
    case 949:
        return "windows-949";
    case 950:
        return "windows-950";
    case 20932:
        return "EUC-JP";
    case 51949:
        return "EUC-KR";
    case 54936:
        return "GB18030";
    case 65001:
        return "UTF-8";
    default:
        return nullptr;
    }
}

// Decodes the queued bytes with the converter for their code page. When no name is listed, or the
// system cannot open that converter, they are read as 1252.
void LeitorRTF::DecodificaPendentes()
{
    const QByteArray bytes = std::exchange(bytesPendentes, QByteArray());
    // Opening a converter costs far more than using it: one of each per thread.
    thread_local std::unordered_map<int, QStringDecoder> decodificadores;
    if (const char* nome = NomeDoConversor(codigoPendentes)) {
        auto it = decodificadores.find(codigoPendentes);
        if (it == decodificadores.end())
            it = decodificadores.emplace(codigoPendentes, QStringDecoder(nome)).first;
        if (it->second.isValid()) {
            // Each batch starts from a clean state, so a sequence cut short in one batch does not
            // merge with the next.
            it->second.resetState();
            const QString texto = it->second.decode(bytes);
            for (QChar c : texto)
                Emite(c.unicode());
            return;
        }
    }
    // Fallback: byte by byte through the 1252 table, ASCII as it is.
    const char16_t* tabela = TabelaDoCodigo(1252);
    for (char b : bytes)
        Emite(uchar(b) < 0x80 ? char16_t(uchar(b)) : tabela[uchar(b) - 0x80]);
}

// Sends a character to the current destination: the document text, a font name (at most
// limiteNomeFonte UTF-16 units kept), or nowhere.
void LeitorRTF::Emite(char16_t c)
{
    switch (atual.destino) {
    case Destino::Texto:
        EmiteTexto(c);
        break;
    case Destino::Fontes:
        if (fonteDef.nome.size() < limiteNomeFonte) fonteDef.nome.append(QChar(c));
        break;
    case Destino::Cores:
        break;
    }
}

// Filter for the text destination: NUL is dropped, and the three line breaks below end the
// paragraph instead of entering the text.
void LeitorRTF::EmiteTexto(char16_t c)
{
    switch (c) {
    case 0:
        return;
    case u'\r':
    case u'\n':
    case 0x2029:
        FimParagrafo();
        return;
    case 0xFDD0: // QTextDocument's frame marks may not come in as text
    case 0xFDD1:
        c = 0xFFFD;
        break;
    default:
        break;
    }
    Anexa(c);
}

void LeitorRTF::Anexa(char16_t c)
{
    if (QChar::isHighSurrogate(c)) {
        LimpaAlto();
        alto = c;
        return;
    }
    if (QChar::isLowSurrogate(c)) {
        PreparaTrecho();
        if (alto) {
            modelo.texto.append(QChar(alto));
            modelo.texto.append(QChar(c));
            alto = 0;
        } else {
            modelo.texto.append(QChar(0xFFFD));
        }
        return;
    }
    LimpaAlto();
    PreparaTrecho();
    modelo.texto.append(QChar(c));
}

// Runs before each append. It opens the paragraph, starts a run in the current format when none is
// pending, or splits the run when sujo is set and the format really changed. Comparing only when
// sujo is set saves one comparison per character.
void LeitorRTF::PreparaTrecho()
{
    paragrafoAberto = true;
    if (modelo.texto.size() == inicioTrecho) {
        carTrecho = atual.car;
        sujo = false;
    } else if (sujo) {
        sujo = false;
        if (!(atual.car == carTrecho)) {
            FechaTrecho();
            carTrecho = atual.car;
        }
    }
}

// Turns the pending run into a piece; an empty run gives none.
void LeitorRTF::FechaTrecho()
{
    const qsizetype fim = modelo.texto.size();
    if (fim == inicioTrecho) return;
    modelo.pedacos.push_back({inicioTrecho, fim - inicioTrecho, IndiceCar(carTrecho), -1, false});
    inicioTrecho = fim;
}

// A paragraph mark is a zero-length piece at the current end of the text. It carries the paragraph
// format and the character format an empty paragraph shows.
void LeitorRTF::FimParagrafo(bool final)
{
    LimpaAlto();
    FechaTrecho();
    modelo.pedacos.push_back({modelo.texto.size(), 0, IndiceCar(atual.car), IndicePar(atual.par), final});
    paragrafoAberto = false;
}

// Index of a character format in modelo.formatosCar, added when new. A 64-slot cache, chosen by
// HashRapido, answers most calls with one comparison; the QHash settles the rest and refreshes the
// slot.
int LeitorRTF::IndiceCar(const EstadoCar& e)
{
    int& recente = recentesCar[HashRapido(e) % recentesCar.size()];
    if (recente >= 0 && modelo.formatosCar[size_t(recente)] == e) return recente;
    auto it = indicesCar.constFind(e);
    if (it == indicesCar.cend()) {
        it = indicesCar.insert(e, int(modelo.formatosCar.size()));
        modelo.formatosCar.push_back(e);
    }
    recente = *it;
    return recente;
}

int LeitorRTF::IndicePar(const EstadoPar& e)
{
    auto it = indicesPar.constFind(e);
    if (it == indicesPar.cend()) {
        it = indicesPar.insert(e, int(modelo.formatosPar.size()));
        modelo.formatosPar.push_back(e);
    }
    return *it;
}

// Saves the open entry, replacing an earlier one with the same number. New numbers are refused
// once limiteFontes fonts are known, and entries without a number are dropped.
void LeitorRTF::GravaFonte()
{
    const QString nome = fonteDef.nome.trimmed();
    if (fonteDef.numero >= 0 &&
        (modelo.fontes.size() < limiteFontes || modelo.fontes.contains(fonteDef.numero)))
        modelo.fontes.insert(fonteDef.numero, {nome, fonteDef.codigo});
    fonteDef = {};
    // The current font may just have gained a code page, so CodigoAtual must look again.
    fonteDoCodigo = -1;
}

void LeitorRTF::GravaCor()
{
    // Entries past limiteCores are dropped, and \cf indexes that point beyond the table give no
    // colour.
    if (modelo.cores.size() < size_t(limiteCores))
        modelo.cores.push_back(corDef.algum ? QColor(corDef.r, corDef.g, corDef.b) : QColor());
    corDef = {};
}

// ---- From the model to QTextDocument -------------------------------------------------

QTextCharFormat FormatoCar(const ModeloRTF& m, const EstadoCar& e)
{
    QTextCharFormat f;
    // A font with no entry, or with an empty name, falls back to the \deff font. If that is
    // missing too, the family is left unset.
    auto fonte = m.fontes.constFind(e.fonte);
    if (fonte == m.fontes.cend() || fonte->nome.isEmpty()) fonte = m.fontes.constFind(m.fontePadrao);
    if (fonte != m.fontes.cend() && !fonte->nome.isEmpty()) f.setFontFamilies(QStringList{fonte->nome});
    // Half-points to points: 24 gives 12.0.
    f.setFontPointSize(e.meioPontos / 2.0);
    if (e.negrito) f.setFontWeight(QFont::Bold);
    if (e.italico) f.setFontItalic(true);
    if (e.sublinhado) f.setFontUnderline(true);
    if (e.tachado) f.setFontStrikeOut(true);
    if (e.vertical == 1) f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    if (e.vertical == 2) f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    // Index 0, indexes past the table and invalid entries all give no colour, so the document's
    // own colour shows.
    const auto cor = [&](int indice) -> QColor {
        return indice > 0 && size_t(indice) < m.cores.size() ? m.cores[size_t(indice)] : QColor();
    };
    if (const QColor c = cor(e.cor); c.isValid()) f.setForeground(c);
    if (const QColor c = cor(e.fundo); c.isValid()) f.setBackground(c);
    return f;
}

QTextBlockFormat FormatoPar(const EstadoPar& e)
{
    QTextBlockFormat f;
    switch (e.alinhamento) {
    case Centro:
        f.setAlignment(Qt::AlignHCenter);
        break;
    case Direita:
        f.setAlignment(Qt::AlignRight);
        break;
    case Justificado:
        f.setAlignment(Qt::AlignJustify);
        break;
    default:
        f.setAlignment(Qt::AlignLeft);
        break;
    }
    // Twips to pixels at 15 twips each: \li720 gives 48 px. Zero values are not set, so they add
    // no properties.
    if (e.esquerda) f.setLeftMargin(e.esquerda / twipsPorPixel);
    if (e.direita) f.setRightMargin(e.direita / twipsPorPixel);
    if (e.primeira) f.setTextIndent(e.primeira / twipsPorPixel);
    if (e.antes) f.setTopMargin(e.antes / twipsPorPixel);
    if (e.depois) f.setBottomMargin(e.depois / twipsPorPixel);
    return f;
}

// QTextDocument spends most of its time per edit, whatever its size. So the whole text goes
// in with one insertion, in the character format most of it has and with the blocks in the
// paragraph format most of them have; then only what differs is formatted again.
void Aplica(const ModeloRTF& m, QTextCursor& cursor)
{
    // One Qt format per distinct model format, in the same index order, so the pieces' indexes
    // work for both.
    std::vector<QTextCharFormat> car;
    car.reserve(m.formatosCar.size());
    for (const EstadoCar& e : m.formatosCar)
        car.push_back(FormatoCar(m, e));
    std::vector<QTextBlockFormat> par;
    par.reserve(m.formatosPar.size());
    for (const EstadoPar& e : m.formatosPar)
        par.push_back(FormatoPar(e));

    struct Faixa
    {
        qsizetype inicio, fim;
        int car;
    };
    struct Paragrafo
    {
        int par, car;
        bool vazio;
    };
    // One slot more than there are formats, so even an empty model has a maximum. With no formats,
    // base is 0, which is not a valid index into car, and the insertion then uses a default
    // format.
    std::vector<qsizetype> caracteres(m.formatosCar.size() + 1, 0);
    std::vector<int> usosPar(m.formatosPar.size() + 1, 0);
    for (const Pedaco& p : m.pedacos) {
        if (p.par < 0)
            caracteres[size_t(p.car)] += p.tamanho;
        else
            ++usosPar[size_t(p.par)];
    }
    // base is the format covering the most characters, and parBase the one used by the most
    // paragraphs; a tie goes to the lower index.
    const int base = int(std::max_element(caracteres.begin(), caracteres.end()) - caracteres.begin());
    const int parBase = int(std::max_element(usosPar.begin(), usosPar.end()) - usosPar.begin());

    QString texto;
    // Room for the text and, when there are paragraphs, a rough allowance for the separators.
    texto.reserve(m.texto.size() + qsizetype(m.formatosPar.empty() ? 0 : m.pedacos.size() / 4));
    std::vector<Faixa> faixas;
    std::vector<Paragrafo> paragrafos;
    bool precisaBloco = false;
    qsizetype inicioBloco = 0;
    for (const Pedaco& p : m.pedacos) {
        // The separator is added only when another piece follows, so nothing trails the last
        // paragraph.
        if (precisaBloco) {
            texto.append(QChar(QChar::ParagraphSeparator));
            inicioBloco = texto.size();
            precisaBloco = false;
        }
        if (p.par < 0) {
            // Only runs outside base need a second pass, and adjacent runs in the same format
            // merge into one range.
            if (p.car != base) {
                if (!faixas.empty() && faixas.back().fim == texto.size() && faixas.back().car == p.car)
                    faixas.back().fim += p.tamanho;
                else
                    faixas.push_back({texto.size(), texto.size() + p.tamanho, p.car});
            }
            texto.append(QStringView(m.texto).mid(p.inicio, p.tamanho));
            continue;
        }
        // vazio means nothing was added since the block began. Such a block's own char format must
        // then carry the mark's format, which sets its height.
        paragrafos.push_back({p.par, p.car, texto.size() == inicioBloco});
        precisaBloco = !p.final;
    }

    cursor.beginEditBlock();
    // The inserted text replaces any selection.
    if (cursor.hasSelection()) cursor.removeSelectedText();
    // The block where the insertion starts; the loop below walks on from it, one block per
    // paragraph mark.
    QTextBlock bloco = cursor.block();
    // Set before inserting, so the blocks the insertion creates start in the commonest paragraph
    // format.
    if (size_t(parBase) < par.size() && !paragrafos.empty()) cursor.setBlockFormat(par[size_t(parBase)]);
    const int inicio = cursor.position();
    // One insertion for all the text; each ParagraphSeparator in it becomes a new block.
    if (!texto.isEmpty())
        cursor.insertText(texto, size_t(base) < car.size() ? car[size_t(base)] : QTextCharFormat());

    // A separate cursor, so that cursor stays after the inserted text.
    QTextCursor edicao(cursor.document());
    for (const Faixa& f : faixas) {
        // Positions are relative to where the insertion began.
        edicao.setPosition(inicio + int(f.inicio));
        edicao.setPosition(inicio + int(f.fim), QTextCursor::KeepAnchor);
        edicao.setCharFormat(car[size_t(f.car)]);
    }
    for (const Paragrafo& p : paragrafos) {
        // Stops if the document has fewer blocks left than there are marks.
        if (!bloco.isValid()) break;
        // Only blocks that differ are touched, since each change is an edit.
        if (bloco.blockFormat() != par[size_t(p.par)] ||
            (p.vazio && bloco.charFormat() != car[size_t(p.car)])) {
            QTextCursor noBloco(bloco);
            noBloco.setBlockFormat(par[size_t(p.par)]);
            if (p.vazio) noBloco.setBlockCharFormat(car[size_t(p.car)]);
        }
        bloco = bloco.next();
    }
    // Together with beginEditBlock, this makes the whole insertion one step for undo.
    cursor.endEditBlock();
}

// ---- Writer ---------------------------------------------------------------------------

struct PropsCar
{
    // Character state as the writer tracks it, in the units of RTF words: font table index,
    // half-points, colour table indexes (0 means no colour), and vertical as 0, 1 or 2.
    int fonte = 0;
    int meioPontos = meioPontosPadrao;
    int cor = 0;
    int fundo = 0;
    bool negrito = false, italico = false, sublinhado = false, tachado = false;
    int vertical = 0;
};

struct PropsPar
{
    // Paragraph state in RTF units: an Alinhamento value and twips.
    int alinhamento = Esquerda;
    int esquerda = 0, direita = 0, primeira = 0, antes = 0, depois = 0;
    bool operator==(const PropsPar&) const = default;
};

// The RTF being written: a byte buffer that grows by doubling and is written through a
// pointer, since the writer puts out a few bytes at a time, millions of times.
class Saida
{
public:
    void append(char c)
    {
        Garante(1);
        *fim++ = c;
    }
    void append(std::string_view s)
    {
        Garante(s.size());
        std::memcpy(fim, s.data(), s.size());
        fim += s.size();
    }
    void append(const char* s) { append(std::string_view(s)); }
    void append(const Saida& outra)
    {
        append(std::string_view(outra.buffer.constData(), size_t(outra.size())));
    }
    // Bytes written so far; 0 before the first Garante, while no buffer exists.
    qsizetype size() const { return fim ? fim - buffer.constData() : 0; }
    void reserve(qsizetype n) { Garante(size_t(n)); }
    // Room for n bytes written straight through Ponteiro() and then Avanca().
    void Garante(size_t n)
    {
        // Grows to at least twice the current size plus 1024 bytes, so appends stay cheap on
        // average; an empty buffer asked for 10 bytes gets 1024.
        if (size_t(limite - fim) >= n) return;
        const qsizetype usado = size();
        buffer.resize(std::max<qsizetype>(usado + qsizetype(n), buffer.size() * 2 + 1024));
        // The pointers are set again after resize, because the data may have moved.
        fim = buffer.data() + usado;
        limite = buffer.data() + buffer.size();
    }
    char* Ponteiro() { return fim; }
    void Avanca(char* novoFim) { fim = novoFim; }
    // Hands over the bytes written, trimmed to size; the Saida is empty afterwards.
    QByteArray Pega()
    {
        buffer.truncate(size());
        fim = limite = nullptr;
        return std::move(buffer);
    }

private:
    QByteArray buffer;
    char* fim = nullptr;
    char* limite = nullptr;
};

// 24 bytes hold any qint64 in decimal with its sign.
void EscreveNumero(Saida& saida, const char* palavra, qint64 numero)
{
    saida.append(palavra);
    char digitos[24];
    const auto r = std::to_chars(digitos, digitos + sizeof digitos, numero);
    saida.append(std::string_view(digitos, size_t(r.ptr - digitos)));
}

// The 1252 byte for a character, or '?' when 1252 has none. Printable ASCII and 0xA0..0xFF map to
// themselves. From U+0100 up, a character is searched among the 32 entries for bytes 0x80..0x9F. A
// character the table holds as its own number, such as U+0081, is below U+0100 and gets '?'.
uchar Byte1252(char16_t c)
{
    if (c >= 0xA0 && c <= 0xFF) return uchar(c);
    if (c >= 0x20 && c < 0x7F) return uchar(c);
    static const char16_t* tabela = TabelaDoCodigo(1252);
    for (int k = 0; k < 32; ++k)
        if (tabela[k] == c && c >= 0x100) return uchar(0x80 + k);
    return '?';
}

// Text of the document into RTF: ASCII as it is (escaping \ { }), the rest as \uN.
void EscreveTexto(Saida& saida, QStringView texto, bool emNomeDeFonte = false)
{
    // The longest form of one UTF-16 unit is "\u-32768\'3f", 12 bytes.
    saida.Garante(size_t(texto.size()) * 12);
    // Writes through a raw pointer into the room reserved above, then commits the new end with
    // Avanca.
    char* p = saida.Ponteiro();
    const auto poe = [&p](std::string_view s) {
        std::memcpy(p, s.data(), s.size());
        p += s.size();
    };
    static const char hex[] = "0123456789abcdef";
    for (const QChar qc : texto) {
        const char16_t c = qc.unicode();
        // \, { and } get a backslash in front.
        if (c >= 0x20 && c < 0x7F) {
            if (c == '\\' || c == '{' || c == '}') {
                *p++ = '\\';
            } else if (c == ';' && emNomeDeFonte) {
                // ";" would end a font entry, so in a name it is written as a hex byte.
                poe("\\'3b");
                continue;
            }
            *p++ = char(c);
        } else if (c == u'\t') {
            poe("\\tab ");
        } else if (c == 0x2028 && !emNomeDeFonte) {
            // Outside font names, a line separator becomes \line, which the reader maps back to
            // U+2028.
            poe("\\line ");
        } else if (c == 0xFDD0 || c == 0xFDD1) {
            // QTextDocument's frame marks are structure, not text.
        } else {
            poe("\\u");
            p = std::to_chars(p, p + 8, c > 32767 ? int(c) - 65536 : int(c)).ptr;
            // The fallback for readers without \uN: the 1252 byte when there is one. A plain "?"
            // would do for RTF, but some readers skip one character too many after it.
            const uchar b = Byte1252(c);
            poe("\\'");
            *p++ = hex[b >> 4];
            *p++ = hex[b & 15];
        }
    }
    saida.Avanca(p);
}

class EscritorRTF
{
public:
    explicit EscritorRTF(const QTextDocument& doc) : documento(doc)
    {
        const QFont padrao = doc.defaultFont();
        familiaPadrao = padrao.family();
        // Default size in half-points: from points, or from pixels at 0.75 pt each, so 16 px gives
        // 24.
        if (padrao.pointSizeF() > 0)
            meioPontosPadraoDoc = qRound(padrao.pointSizeF() * 2);
        else if (padrao.pixelSize() > 0)
            meioPontosPadraoDoc = qRound(padrao.pixelSize() * 0.75 * 2);
        // DemiBold and heavier count as bold, as in Props.
        negritoPadrao = padrao.weight() >= QFont::DemiBold;
        italicoPadrao = padrao.italic();
        // The default family gets index 0, which the header's \deff0 names.
        IndiceFonte(familiaPadrao);
    }

    QByteArray Escreve();

private:
    const QTextDocument& documento;
    QString familiaPadrao;
    int meioPontosPadraoDoc = meioPontosPadrao;
    bool negritoPadrao = false, italicoPadrao = false;
    // Font families in first-seen order; the index is the \f number written for them.
    QHash<QString, int> fontes;
    QStringList ordemFontes;
    QHash<QRgb, int> cores;
    std::vector<QRgb> ordemCores;
    Saida corpo;
    QHash<int, PropsCar> propsDoFormato; // by the document's format index
    PropsCar escrito;                    // the character state the reader is in at this point of the body

    int IndiceFonte(const QString& familia)
    {
        auto it = fontes.constFind(familia);
        if (it == fontes.cend()) {
            it = fontes.insert(familia, int(ordemFontes.size()));
            ordemFontes.append(familia);
        }
        return *it;
    }
    int IndiceCor(const QBrush& pincel)
    {
        // No brush means no colour: index 0.
        if (pincel.style() == Qt::NoBrush) return 0;
        // Alpha is forced opaque, so colours that differ only in alpha share one entry.
        const QRgb rgb = pincel.color().rgb() | 0xFF000000u;
        auto it = cores.constFind(rgb);
        if (it == cores.cend()) {
            // Indexes start at 1, because entry 0 of \colortbl is the empty ";" written in the
            // header.
            it = cores.insert(rgb, int(ordemCores.size()) + 1);
            ordemCores.push_back(rgb);
        }
        return *it;
    }

    PropsCar Props(const QTextCharFormat& f);
    PropsCar Props(const QTextDocument& doc, int indice)
    {
        // Cached per format index, since the fragments of a document share few formats.
        auto it = propsDoFormato.constFind(indice);
        if (it == propsDoFormato.cend())
            it = propsDoFormato.insert(indice, Props(doc.allFormats().value(indice).toCharFormat()));
        return *it;
    }
    void MudaPara(const PropsCar& p);
};

PropsCar EscritorRTF::Props(const QTextCharFormat& f)
{
    PropsCar p;
    QString familia;
    // Uses the families list first, then the single family property, then the document's default
    // family.
    if (f.hasProperty(QTextFormat::FontFamilies)) familia = f.fontFamilies().toStringList().value(0);
    if (familia.isEmpty()) familia = f.stringProperty(QTextFormat::FontFamily);
    p.fonte = IndiceFonte(familia.isEmpty() ? familiaPadrao : familia);
    // An explicit point size, else a pixel size at 0.75 pt per pixel, else the document's default;
    // then clamped to the reader's range.
    if (f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() > 0)
        p.meioPontos = qRound(f.fontPointSize() * 2);
    else if (f.hasProperty(QTextFormat::FontPixelSize) && f.intProperty(QTextFormat::FontPixelSize) > 0)
        p.meioPontos = qRound(f.intProperty(QTextFormat::FontPixelSize) * 0.75 * 2);
    else
        p.meioPontos = meioPontosPadraoDoc;
    p.meioPontos = std::clamp(p.meioPontos, 2, limiteMeioPontos);
    // Bold and italic fall back to the document's default font when the format does not set them.
    p.negrito = f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight() >= QFont::DemiBold : negritoPadrao;
    p.italico = f.hasProperty(QTextFormat::FontItalic) ? f.fontItalic() : italicoPadrao;
    p.sublinhado = f.fontUnderline();
    p.tachado = f.fontStrikeOut();
    p.vertical = f.verticalAlignment() == QTextCharFormat::AlignSuperScript ? 1
                 : f.verticalAlignment() == QTextCharFormat::AlignSubScript ? 2
                                                                            : 0;
    // A colour is used only when the format sets a brush; otherwise the index stays 0, no colour.
    if (f.hasProperty(QTextFormat::ForegroundBrush)) p.cor = IndiceCor(f.foreground());
    if (f.hasProperty(QTextFormat::BackgroundBrush)) p.fundo = IndiceCor(f.background());
    return p;
}

// Writes only the words whose value differs from escrito, then one space to end the last word.
// Going from font 0, 24 to font 1, 24, bold, for example, writes "\f1\b ". With no change, nothing
// is written.
void EscritorRTF::MudaPara(const PropsCar& p)
{
    const qsizetype antes = corpo.size();
    if (p.fonte != escrito.fonte) EscreveNumero(corpo, "\\f", p.fonte);
    if (p.meioPontos != escrito.meioPontos) EscreveNumero(corpo, "\\fs", p.meioPontos);
    if (p.negrito != escrito.negrito) corpo.append(p.negrito ? "\\b" : "\\b0");
    if (p.italico != escrito.italico) corpo.append(p.italico ? "\\i" : "\\i0");
    if (p.sublinhado != escrito.sublinhado) corpo.append(p.sublinhado ? "\\ul" : "\\ulnone");
    if (p.tachado != escrito.tachado) corpo.append(p.tachado ? "\\strike" : "\\strike0");
    if (p.vertical != escrito.vertical) corpo.append(p.vertical == 1 ? "\\super" : "\\sub");
    if (p.cor != escrito.cor) EscreveNumero(corpo, "\\cf", p.cor);
    if (p.fundo != escrito.fundo) EscreveNumero(corpo, "\\highlight", p.fundo);
    if (corpo.size() != antes) corpo.append(' ');
    // From here on, the reader's state is p.
    escrito = p;
}

QByteArray EscritorRTF::Escreve()
{
    // Enough for a document of plain ASCII; Saida grows when more is needed.
    corpo.reserve(documento.characterCount() + 1024);
    PropsPar parEscrito;
    bool primeiro = true;
    for (QTextBlock bloco = documento.begin(); bloco.isValid(); bloco = bloco.next()) {
        const QTextBlockFormat bf = bloco.blockFormat();
        PropsPar pp;
        // Centre is tested first, then justify, then right; anything else is written as left.
        const Qt::Alignment al = bf.alignment() & Qt::AlignHorizontal_Mask;
        pp.alinhamento = al & Qt::AlignHCenter   ? Centro
                         : al & Qt::AlignJustify ? Justificado
                         : al & Qt::AlignRight   ? Direita
                                                 : Esquerda;
        // Pixels to twips, 15 each: 48 px gives 720.
        pp.esquerda = qRound(bf.leftMargin() * twipsPorPixel);
        pp.direita = qRound(bf.rightMargin() * twipsPorPixel);
        pp.primeira = qRound(bf.textIndent() * twipsPorPixel);
        pp.antes = qRound(bf.topMargin() * twipsPorPixel);
        pp.depois = qRound(bf.bottomMargin() * twipsPorPixel);
        // \pard resets every paragraph property, so whenever anything changes, all nonzero values
        // are written again.
        if (primeiro || !(pp == parEscrito)) {
            corpo.append("\\pard");
            const char* alinhamentos[] = {"\\ql", "\\qc", "\\qr", "\\qj"};
            corpo.append(alinhamentos[pp.alinhamento]);
            if (pp.esquerda) EscreveNumero(corpo, "\\li", pp.esquerda);
            if (pp.direita) EscreveNumero(corpo, "\\ri", pp.direita);
            if (pp.primeira) EscreveNumero(corpo, "\\fi", pp.primeira);
            if (pp.antes) EscreveNumero(corpo, "\\sb", pp.antes);
            if (pp.depois) EscreveNumero(corpo, "\\sa", pp.depois);
            corpo.append(' ');
            parEscrito = pp;
            primeiro = false;
        }
        bool vazio = true;
        for (auto it = bloco.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragmento = it.fragment();
            if (!fragmento.isValid()) continue;
            const PropsCar props = Props(documento, fragmento.charFormatIndex());
            // Plain fragments change the state in place, without a group.
            if (props.vertical == 0) {
                MudaPara(props);
                EscreveTexto(corpo, fragmento.text());
            } else {
                // Super- and subscript in a group of their own: not every reader knows \nosupersub.
                const PropsCar fora = escrito;
                corpo.append('{');
                MudaPara(props);
                EscreveTexto(corpo, fragmento.text());
                corpo.append('}');
                // The '}' gives the reader back its state from before the '{', so escrito goes
                // back with it.
                escrito = fora;
            }
            vazio = false;
        }
        // An empty paragraph keeps its height through the size of its mark.
        if (vazio) MudaPara(Props(bloco.charFormat()));
        corpo.append("\\par\n");
    }

    // The tables come first in the output but are written last, since they are complete only after
    // the body.
    Saida saida;
    saida.reserve(corpo.size() + 512);
    saida.append("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl");
    for (int k = 0; k < ordemFontes.size(); ++k) {
        // Every font is written with charset 0 and its name escaped as a font name.
        EscreveNumero(saida, "{\\f", k);
        saida.append("\\fnil\\fcharset0 ");
        EscreveTexto(saida, ordemFontes[k], true);
        saida.append(";}");
    }
    // The leading ";" is colour 0, the one the body uses for no colour.
    saida.append("}\n{\\colortbl ;");
    for (QRgb rgb : ordemCores) {
        EscreveNumero(saida, "\\red", qRed(rgb));
        EscreveNumero(saida, "\\green", qGreen(rgb));
        EscreveNumero(saida, "\\blue", qBlue(rgb));
        saida.append(';');
    }
    saida.append("}\n{\\*\\generator Biblia Tessar;}\\viewkind4\n");
    saida.append(corpo);
    saida.append("}\n");
    return saida.Pega();
}

} // namespace

// Parses fully first, so a failure leaves the document as it was. On success the content is
// replaced with undo off, so the load is not an undoable step; then the undo setting is restored
// and the document is marked unmodified.
ResultadoRTF LeRTF(const QByteArray& rtf, QTextDocument* destino)
{
    if (!destino) return {false, QStringLiteral("Nenhum documento para receber o texto RTF.")};
    LeitorRTF leitor(rtf);
    ResultadoRTF r = leitor.Le();
    if (!r.ok) return r;
    const bool desfazer = destino->isUndoRedoEnabled();
    destino->setUndoRedoEnabled(false);
    destino->clear();
    QTextCursor cursor(destino);
    Aplica(leitor.modelo, cursor);
    destino->setUndoRedoEnabled(desfazer);
    destino->setModified(false);
    return r;
}

ResultadoRTF InsereRTF(const QByteArray& rtf, QTextCursor& cursor)
{
    // Inserts at the cursor and replaces its selection, as one undoable edit; a failed parse
    // changes nothing.
    if (cursor.isNull()) return {false, QStringLiteral("Nenhum documento para receber o texto RTF.")};
    LeitorRTF leitor(rtf);
    ResultadoRTF r = leitor.Le();
    if (r.ok) Aplica(leitor.modelo, cursor);
    return r;
}

// Plain text of the RTF with one '\n' between paragraphs. On error it gives an empty string and,
// when resultado is given, the reason there.
QString TextoSimplesRTF(const QByteArray& rtf, ResultadoRTF* resultado)
{
    LeitorRTF leitor(rtf);
    const ResultadoRTF r = leitor.Le();
    if (resultado) *resultado = r;
    if (!r.ok) return {};
    const ModeloRTF& m = leitor.modelo;
    QString texto;
    texto.reserve(m.texto.size() + qsizetype(m.pedacos.size()));
    bool precisaBloco = false;
    for (const Pedaco& p : m.pedacos) {
        if (precisaBloco) {
            texto.append(u'\n');
            precisaBloco = false;
        }
        if (p.par < 0)
            texto.append(QStringView(m.texto).mid(p.inicio, p.tamanho));
        else
            precisaBloco = !p.final;
    }
    // As QTextDocument::toPlainText gives it.
    for (QChar& c : texto) {
        if (c == QChar::LineSeparator)
            c = u'\n';
        else if (c == QChar::Nbsp)
            c = u' ';
    }
    return texto;
}

QByteArray BytesDeTextoRTF(const QString& texto)
{
    QByteArray bytes;
    bytes.reserve(texto.size());
    for (const QChar qc : texto) {
        const char16_t c = qc.unicode();
        if (c < 0x100) {
            bytes.append(char(c));
            continue;
        }
        const uchar b = Byte1252(c);
        if (b != '?') {
            bytes.append(char(b));
        } else {
            bytes.append("{\\uc0\\u");
            bytes.append(QByteArray::number(c > 32767 ? int(c) - 65536 : int(c)));
            bytes.append('}');
        }
    }
    return bytes;
}

QByteArray EscreveRTF(const QTextDocument& documento)
{
    EscritorRTF escritor(documento);
    return escritor.Escreve();
}

// A fragment is first placed in a scratch document, then written like a whole document.
QByteArray EscreveRTF(const QTextDocumentFragment& trecho)
{
    QTextDocument documento;
    QTextCursor cursor(&documento);
    cursor.insertFragment(trecho);
    return EscreveRTF(documento);
}
