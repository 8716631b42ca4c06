#pragma once

// What the RTF reader and writer agree on besides code pages.

namespace rtf::detalhe {

// Font sizes in half points (\fsN): the default and the largest kept.
inline constexpr int meioPontosPadrao = 24;
inline constexpr int limiteMeioPontos = 3276;

inline constexpr double twipsPorPixel = 15.0; // 1440 twips per inch at 96 pixels per inch

// In the order of \ql \qc \qr \qj: the writer indexes its words by it.
enum Alinhamento : char16_t
{
    Esquerda,
    Centro,
    Direita,
    Justificado
};

} // namespace rtf::detalhe
