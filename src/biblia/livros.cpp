/*
 * Holds the 66 books as a fixed table and derives from it the tabs of the Bible panel and the
 * testament filter. The table is in canonical order and each row's aba field places the book on a
 * tab; AbasLivros builds the tab list once, pairing fixed legends with the abbreviations it
 * collects in table order. NomesFiltroTestamento lists the filter's choices in the order of
 * FiltroTestamento's values, and LivroNoFiltro decides membership from the testament field.
 */
#include "biblia/livros.h"

// Field order follows Livro: codigo, nome, abbreviation, testament, chapters, verses, tab. codigo
// equals position plus one, and abas never decrease, so each tab's books are consecutive rows.
const std::array<Livro, NumeroLivros> TabelaLivros = {{
    {1, "Gênesis", "GN", 1, 50, 1533, 1},
    {2, "Êxodo", "ÊX", 1, 40, 1213, 1},
    {3, "Levítico", "LV", 1, 27, 859, 1},
    {4, "Números", "NM", 1, 36, 1288, 2},
    {5, "Deuteronômio", "DT", 1, 34, 959, 2},
    {6, "Josué", "JS", 1, 24, 658, 2},
    {7, "Juízes", "JZ", 1, 21, 619, 3},
    {8, "Rute", "RT", 1, 4, 85, 3},
    {9, "I Samuel", "1SM", 1, 31, 811, 3},
    {10, "II Samuel", "2SM", 1, 24, 695, 3},
    {11, "I Reis", "1RS", 1, 22, 817, 4},
    {12, "II Reis", "2RS", 1, 25, 719, 4},
    {13, "I Crônicas", "1CR", 1, 29, 942, 4},
    {14, "II Crônicas", "2CR", 1, 36, 822, 4},
    {15, "Esdras", "ED", 1, 10, 280, 4},
    {16, "Neemias", "NE", 1, 13, 406, 5},
    {17, "Ester", "ET", 1, 10, 167, 5},
    {18, "Jó", "JÓ", 1, 42, 1070, 5},
    {19, "Salmos", "SL", 1, 150, 2461, 6},
    {20, "Provérbios", "PV", 1, 31, 915, 6},
    {21, "Eclesiastes", "EC", 1, 12, 222, 6},
    {22, "Cânticos", "CT", 1, 8, 117, 7},
    {23, "Isaías", "IS", 1, 66, 1292, 7},
    {24, "Jeremias", "JR", 1, 52, 1364, 7},
    {25, "Lamentações", "LM", 1, 5, 154, 8},
    {26, "Ezequiel", "EZ", 1, 48, 1273, 8},
    {27, "Daniel", "DN", 1, 12, 357, 8},
    {28, "Oséias", "OS", 1, 14, 197, 9},
    {29, "Joel", "JL", 1, 3, 73, 9},
    {30, "Amós", "AM", 1, 9, 146, 9},
    {31, "Obadias", "OB", 1, 1, 21, 10},
    {32, "Jonas", "JN", 1, 4, 48, 10},
    {33, "Miquéias", "MQ", 1, 7, 105, 10},
    {34, "Naum", "NA", 1, 3, 47, 11},
    {35, "Habacuque", "HC", 1, 3, 56, 11},
    {36, "Sofonias", "SF", 1, 3, 53, 11},
    {37, "Ageu", "AG", 1, 2, 38, 12},
    {38, "Zacarias", "ZC", 1, 14, 211, 12},
    {39, "Malaquias", "ML", 1, 4, 55, 12},
    {40, "Mateus", "MT", 2, 28, 1071, 13},
    {41, "Marcos", "MC", 2, 16, 678, 13},
    {42, "Lucas", "LC", 2, 24, 1151, 13},
    {43, "João", "JO", 2, 21, 879, 14},
    {44, "Atos", "AT", 2, 28, 1007, 14},
    {45, "Romanos", "RM", 2, 16, 433, 14},
    {46, "I Corintios", "1CO", 2, 16, 437, 15},
    {47, "II Corintios", "2CO", 2, 13, 256, 15},
    {48, "Gálatas", "GL", 2, 6, 149, 15},
    {49, "Efésios", "EF", 2, 6, 155, 15},
    {50, "Filipenses", "FP", 2, 4, 104, 16},
    {51, "Colossenses", "CL", 2, 4, 95, 16},
    {52, "I Tessalonicenses", "1TS", 2, 5, 89, 16},
    {53, "II Tessalonicenses", "2TS", 2, 3, 47, 16},
    {54, "I Timóteo", "1TM", 2, 6, 113, 17},
    {55, "II Timóteo", "2TM", 2, 4, 83, 17},
    {56, "Tito", "TT", 2, 3, 46, 17},
    {57, "Filemom", "FM", 2, 1, 25, 17},
    {58, "Hebreus", "HB", 2, 13, 303, 18},
    {59, "Tiago", "TG", 2, 5, 108, 18},
    {60, "I Pedro", "1PE", 2, 5, 105, 18},
    {61, "II Pedro", "2PE", 2, 3, 61, 18},
    {62, "I João", "1JO", 2, 5, 105, 19},
    {63, "II João", "2JO", 2, 1, 13, 19},
    {64, "III João", "3JO", 2, 1, 15, 19},
    {65, "Judas", "JD", 2, 1, 25, 19},
    {66, "Apocalipse", "AP", 2, 22, 405, 19},
}};

QString NomeLivro(const Livro& l)
{
    // Names are stored as UTF-8 bytes, so "Gênesis" must be decoded with fromUtf8; a Latin-1 read
    // would garble the accents.
    return QString::fromUtf8(l.nome);
}

QString SiglaLivro(const Livro& l)
{
    return QString::fromUtf8(l.livro);
}

const QList<AbaLivros>& AbasLivros()
{
    // Built on the first call and kept for the program's life; later calls return the same list.
    static const QList<AbaLivros> abas = [] {
        // Index i is the legend of tab i + 1; the texts are fixed and are not derived from the
        // table.
        static const char* const legendas[NumeroAbas] = {
            "GN / ÊX / LV", "NM / DT / JS", "JZ / RT / SM", "RS / CR/ ED",  "NE / ET / JÓ",
            "SL / PV / EC", "CT / IS / JR", "LM / EZ / DN", "OS / JL / AM", "OB / JN / MQ",
            "NA / HC / SF", "AG / ZC / ML", "MT / MC / LC", "JO / AT / RM", "CO / GL / EF",
            "FP / CL / TS", "TM / TT / FM", "HB / TG / PE", "JO / JD / AP"};
        // Sized to NumeroAbas so that r[aba - 1] is valid; every row's aba must lie in 1..19.
        QList<AbaLivros> r(NumeroAbas);
        for (int i = 0; i < NumeroAbas; ++i)
            r[i].legenda = QString::fromUtf8(legendas[i]);
        // Tab 3 thus receives JZ, RT, 1SM and 2SM in that order, four books under the three-part
        // legend "JZ / RT / SM".
        for (const Livro& l : TabelaLivros)
            r[l.aba - 1].siglas << SiglaLivro(l);
        return r;
    }();
    return abas;
}

QStringList NomesFiltroTestamento()
{
    // Position equals the FiltroTestamento value (0, 1, 2); FiltroDoTexto reads the choice back by
    // comparing with these same texts.
    return {QStringLiteral("Antigo Testamento"), QStringLiteral("Novo Testamento"),
            QStringLiteral("Antigo e Novo Testamentos")};
}

bool LivroNoFiltro(const Livro& l, FiltroTestamento f)
{
    // Ambos and any value outside the three listed fall through to accept the book.
    switch (f) {
    case FiltroTestamento::Antigo:
        return l.testamento == 1;
    case FiltroTestamento::Novo:
        return l.testamento == 2;
    case FiltroTestamento::Ambos:
        break;
    }
    return true;
}
