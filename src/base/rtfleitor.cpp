/*
 * Turns RTF bytes into text and formats for a QTextDocument in two passes. LeitorRTF walks the
 * bytes once, keeping a stack of Estado copies for the groups, and builds a ModeloRTF. That model
 * holds all visible text in one string, a list of Pedaco pieces that are runs or paragraph ends,
 * and deduplicated character and paragraph formats that the pieces refer to by index. Aplica then
 * converts those formats to Qt formats, inserts the whole text at once and reformats only what
 * differs from the commonest formats. LeRTF, InsereRTF and TextoSimplesRTF each run a fresh
 * reader; BytesDeTextoRTF goes the other way, turning a string into bytes for RTF text.
 */
#include "base/rtf.h"
#include "base/rtfcodigos.h"
#include "base/rtfcomum.h"

#include <QColor>
#include <QHash>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <array>
#include <climits>
#include <string_view>
#include <unordered_map>
#include <vector>

using namespace rtf::detalhe;

namespace {

// Limits of the values the document keeps; anything beyond is clamped or dropped.
constexpr int limiteFontes = 4096;
// GravaCor drops color table entries past this count.
constexpr int limiteCores = 4096;
// Emite stops appending to a font's name once it holds this many characters.
constexpr int limiteNomeFonte = 256;
constexpr int limiteTwips = 31680; // 22 inches, the largest page Word knows

// What a known control word does. PalavraDeControle switches on it, first for the words that act
// in every destination, then for each destination.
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
    Oculto,
    Maiusculas,
    Upr,
    Ud,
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
    ClasseCaractere, // \loch, \hich, \dbch: which fonts the following \f and \af set
    FonteAssociada,  // \af
    Vermelho,
    Verde,
    Azul,
};

// Entry of the word table: the action plus, for words that stand for a fixed value, that value.
// For example, \emdash carries 0x2014 and \ansi carries 1252.
struct DefPalavra
{
    Palavra palavra = Palavra::Descartar;
    char16_t valor = 0; // the character, alignment or code page some words stand for
};

// Control words by name: open addressing over a small fixed table, cheaper than a
// general hash map for the hundred thousand words of a long document.
class TabelaPalavras
{
public:
    // Finds or creates the slot for a name by probing linearly from its hash. Only Palavras()
    // calls it, always with string literals, so the stored views stay valid for the life of the
    // program.
    DefPalavra& operator[](std::string_view nome)
    {
        size_t k = Hash(nome) & (tamanho - 1);
        while (entradas[k].usada && entradas[k].nome != nome)
            k = (k + 1) & (tamanho - 1);
        entradas[k].nome = nome;
        entradas[k].usada = true;
        return entradas[k].def;
    }
    // Looks a name up with the same probe sequence and stops at the first unused slot. The loop
    // ends because far fewer words are added than the 1024 slots.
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
    // The mask tamanho - 1 used in both lookups gives a slot index only because this value is a
    // power of two.
    static constexpr size_t tamanho = 1024; // a power of two, well above the words known
    struct Entrada
    {
        std::string_view nome;
        DefPalavra def{};
        bool usada = false;
    };
    std::array<Entrada, tamanho> entradas{};

    // FNV-1a over the bytes of the name: xor in each byte, then multiply.
    static quint32 Hash(std::string_view nome)
    {
        quint32 h = 2166136261u;
        for (char c : nome)
            h = (h ^ quint8(c)) * 16777619u;
        return h;
    }
};

// The lambda fills the table once, on the first call. A function-local static is initialized only
// once even with several threads, and every reader then shares the same table.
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
                                 "aftnsepc",     "aftncn"})
            t[nome] = {Palavra::Descartar};
        for (const char* nome : {"par", "sect", "row"})
            t[nome] = {Palavra::FimParagrafo};
        // Words that stand for one character, given as its UTF-16 value. \cell and \nestcell
        // become tabs, so table cells read as tab-separated text and \row ends the line.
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
        t["highlight"] = {Palavra::Fundo};
        t["chcbpat"] = {Palavra::Fundo};
        t["plain"] = {Palavra::Simples};
        t["v"] = {Palavra::Oculto};
        // The value tells Maiusculas which capitalization to set: 1 for all capitals, 2 for small
        // capitals, as FormatoCar reads it.
        t["caps"] = {Palavra::Maiusculas, 1};
        t["scaps"] = {Palavra::Maiusculas, 2};
        t["upr"] = {Palavra::Upr};
        t["ud"] = {Palavra::Ud};
        t["super"] = {Palavra::Sobrescrito};
        t["sub"] = {Palavra::Subscrito};
        t["nosupersub"] = {Palavra::SemSobrescrito};
        t["pard"] = {Palavra::Pard};
        // Alignment words carry the value that FormatoPar switches on; \qd is read as justified.
        t["ql"] = {Palavra::Alinhamento, Esquerda};
        t["qc"] = {Palavra::Alinhamento, Centro};
        t["qr"] = {Palavra::Alinhamento, Direita};
        t["qj"] = {Palavra::Alinhamento, Justificado};
        t["qd"] = {Palavra::Alinhamento, Justificado};
        t["li"] = {Palavra::RecuoEsquerdo};
        t["lin"] = {Palavra::RecuoEsquerdo};
        t["ri"] = {Palavra::RecuoDireito};
        t["rin"] = {Palavra::RecuoDireito};
        t["fi"] = {Palavra::RecuoPrimeira};
        t["sa"] = {Palavra::EspacoDepois};
        t["sb"] = {Palavra::EspacoAntes};
        // Character set words set the document's code page directly. A later \ansicpgN can replace
        // it with an explicit number.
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
        // These values go into Estado::classe. Only 2 (\hich) changes how later \f and \af are
        // read.
        t["loch"] = {Palavra::ClasseCaractere, 1};
        t["hich"] = {Palavra::ClasseCaractere, 2};
        t["dbch"] = {Palavra::ClasseCaractere, 3};
        t["af"] = {Palavra::FonteAssociada};
        t["red"] = {Palavra::Vermelho};
        t["green"] = {Palavra::Verde};
        t["blue"] = {Palavra::Azul};
        return t;
    }();
    return tabela;
}

// Character format at one point of the reading. Runs are cut where it changes, and equal states
// share one entry in modelo.formatosCar.
struct EstadoCar
{
    // Font number as written after \f, looked up in modelo.fontes. cor and fundo are indices into
    // modelo.cores, where 0 means no color.
    int fonte = 0;
    // Font size in half points, as \fs gives it: \fs24 is 12 points.
    int meioPontos = meioPontosPadrao;
    int cor = 0;
    int fundo = 0;
    // vertical is 0 for normal, 1 for superscript and 2 for subscript; the other flags are 0 or 1.
    quint8 negrito = 0, italico = 0, sublinhado = 0, tachado = 0, vertical = 0;
    quint8 oculto = 0;     // hidden text (\v): never shown, so never read in
    quint8 maiusculas = 0; // 1 all capitals (\caps), 2 small capitals (\scaps)
    bool operator==(const EstadoCar&) const = default;
};

// Cheap hash, used both for the recent-format slot in IndiceCar and, through qHash, for the QHash
// of formats. oculto does not enter it, so states that differ only in it land in the same bucket
// and are told apart by operator==.
size_t HashRapido(const EstadoCar& e)
{
    // Flags are packed into bits: bold at 0, italic at 1, underline at 2, strike at 3, vertical at
    // 4 to 5 (values up to 2) and capitals at 6 to 7.
    const size_t marcas = size_t(e.negrito) | size_t(e.italico) << 1 | size_t(e.sublinhado) << 2 |
                          size_t(e.tachado) << 3 | size_t(e.vertical) << 4 | size_t(e.maiusculas) << 6;
    return size_t(e.fonte) * 7 + size_t(e.meioPontos) * 131 + size_t(e.cor) * 1031 + size_t(e.fundo) * 8191 +
           marcas * 65537;
}

// qHash overload used by QHash<EstadoCar, int>; the seed is mixed in by xor.
size_t qHash(const EstadoCar& e, size_t semente = 0)
{
    return HashRapido(e) ^ semente;
}

// Paragraph format: alignment plus indents and spacing in twips, as \li, \ri, \fi, \sb and \sa
// give them after clamping.
struct EstadoPar
{
    int alinhamento = Esquerda;
    int esquerda = 0, direita = 0, primeira = 0, antes = 0, depois = 0; // twips
    bool operator==(const EstadoPar&) const = default;
};

// Hash for QHash<EstadoPar, int>, combining every field that operator== compares.
size_t qHash(const EstadoPar& e, size_t semente = 0)
{
    return qHashMulti(semente, e.alinhamento, e.esquerda, e.direita, e.primeira, e.antes, e.depois);
}

// Where the content of the current group goes: document text, the name of the font being defined,
// or the color table, where only \red, \green, \blue and ';' count.
enum class Destino : quint8
{
    Texto,
    Fontes,
    Cores
};

// Everything a group can change and its closing brace must undo. AbreGrupo pushes a copy and
// FechaGrupo restores it, so formatting set inside {...} ends with the group.
struct Estado
{
    EstadoCar car;
    EstadoPar par;
    int uc = 1;
    Destino destino = Destino::Texto;
    // Inside {\upr{ANSI text}{\*\ud{Unicode text}}}: the ANSI group is hidden and \ud brings
    // back the hidden state \upr found.
    bool upr = false;
    bool alternativaAnsi = false; // \plain inside it must not show it
    quint8 ocultoNoUpr = 0;
    // Documents in a double-byte code page name a font for the high-ANSI characters
    // (\hich\afN): their bytes are of that font's code page, not of the double-byte one.
    quint8 classe = 0; // 1 \loch, 2 \hich, 3 \dbch
    // Font named for high-ANSI bytes by \f or \af while classe is 2; -1 while no such font has
    // been named.
    int fonteHich = -1;
};

// One entry of the font table after GravaFonte: its name and the code page its bytes are read in.
struct FonteRTF
{
    QString nome;
    int codigo = 0;    // code page of its \'hh; 0 = the document's
    bool ansi = false; // \fcharset0: Western, even in a document of a double-byte code page
};

// A piece of the document: a run of text in one character format, or the end of a paragraph
// (par >= 0) with its paragraph format and the character format an empty paragraph keeps.
struct Pedaco
{
    // inicio and tamanho locate a run in ModeloRTF::texto. For a paragraph end, tamanho is 0 and
    // inicio is the text's length at that point.
    qsizetype inicio = 0;
    qsizetype tamanho = 0;
    // Index into formatosCar. For a run it is the run's format; for a paragraph end it is the
    // format in effect there, which Aplica gives to an empty block.
    int car = 0;
    // Index into formatosPar for a paragraph end; -1 marks a run of text.
    int par = -1;
    bool final = false; // the last paragraph, not followed by a new one
};

// What the reader understood, independent of QTextDocument.
struct ModeloRTF
{
    // All visible text in reading order, without paragraph breaks; the pieces say where runs begin
    // and where paragraphs end.
    QString texto;
    std::vector<Pedaco> pedacos;
    // Distinct formats, each stored once and referred to by index. IndiceCar and IndicePar keep
    // these vectors in step with their hash maps.
    std::vector<EstadoCar> formatosCar;
    std::vector<EstadoPar> formatosPar;
    // Maps a font number to its entry, filled from the font table; the numbers need not be dense.
    QHash<int, FonteRTF> fontes;
    // Color table in order, so \cf2 means cores[2]. An entry with no components is an invalid
    // QColor.
    std::vector<QColor> cores;
    // Font number from \deff. \plain uses it, and it is the fallback when a run's font is unknown
    // or has no name.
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
int ValorHex(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Returns where the RTF starts, after an optional UTF-8 byte order mark and leading blanks, or -1
// when '{\rtf' is not the first thing there. For example, a BOM, a newline and then '{\rtf1' give
// 4.
qsizetype InicioRTF(const QByteArray& dados)
{
    qsizetype i = 0;
    if (dados.startsWith("\xEF\xBB\xBF")) i = 3;
    while (i < dados.size() && (dados[i] == ' ' || dados[i] == '\t' || dados[i] == '\r' || dados[i] == '\n'))
        ++i;
    return QByteArrayView(dados).sliced(i).startsWith("{\\rtf") ? i : -1;
}

// Single-pass reader. Le consumes the input byte by byte, updates atual through the control words
// and appends visible text to modelo, cutting it into runs and paragraph ends as it goes.
class LeitorRTF
{
public:
    // Keeps a reference to the input and a raw pointer into it, so the QByteArray passed in must
    // outlive the reader. The value -1 marks every slot of the recent-format cache as empty.
    explicit LeitorRTF(const QByteArray& rtf) : entrada(rtf), dados(rtf.constData()), n(rtf.size())
    {
        recentesCar.fill(-1);
    }

    Resultado<> Le();
    // Result of Le, read by the callers once it succeeds; after a failure its content is partial.
    ModeloRTF modelo;

private:
    const QByteArray& entrada;
    const char* dados;
    qsizetype n;
    // Index of the next byte to read; the methods below advance it as they consume the input.
    qsizetype i = 0;
    // Saved states of the enclosing groups. Its size is the nesting depth, which is 1 while
    // directly inside the outer {\rtf group.
    std::vector<Estado> pilha;
    Estado atual;
    // Set when the outermost group closes or a stray '}' meets an empty stack; nothing after that
    // is read.
    bool terminado = false;
    // First error met. The main loop stops as soon as it is set, and Le returns it.
    QString erro;

    // Code page of the document: 1252 until \ansi, \mac, \pc, \pca or \ansicpgN says otherwise.
    int codigoDocumento = 1252;
    int pular = 0;     // characters still to skip after \uN
    char16_t alto = 0; // a high surrogate waiting for its low half

    // Pending run: modelo.texto[inicioTrecho..] in format carTrecho.
    qsizetype inicioTrecho = 0;
    // Format of the run now growing, fixed by PreparaTrecho when its first character arrives.
    EstadoCar carTrecho;
    bool sujo = false; // the character state may have changed since the run began
    // True once the current paragraph has text. At the end of the input, an open paragraph gets a
    // final end so its text is kept.
    bool paragrafoAberto = false;
    // Count of paragraph ends so far, checked against LimiteParagrafosRTF.
    int paragrafos = 0;
    QHash<EstadoCar, int> indicesCar;
    std::array<int, 64> recentesCar; // by HashRapido: most runs repeat a recent format
    // Cache for CodigoAtual: the font and document code page it was computed for, and the result.
    // GravaFonte sets fonteDoCodigo to -1 to force a new computation.
    int fonteDoCodigo = -1, documentoDoCodigo = 0, codigoDaFonte = 0;
    // Cache for Tabela: the code page last asked for and its byte table, which is null when that
    // page has none.
    int codigoDaTabela = -1;
    const char16_t* tabelaDoCodigo = nullptr;
    QHash<EstadoPar, int> indicesPar;

    // Bytes of a multi-byte code page waiting to be decoded together.
    QByteArray bytesPendentes;
    // Code page of the pending bytes; a byte of another code page flushes them first.
    int codigoPendentes = 0;

    // Font table entry being read; numero is -1 between entries.
    struct
    {
        int numero = -1;
        int codigo = 0;
        int charset = -1;
        bool cpg = false; // \cpg given: it wins over \fcharset
        // Size of pilha when the entry's \f was read, so FechaGrupo saves the entry only when its
        // own group closes.
        size_t profundidade = 0;
        QString nome;
    } fonteDef;
    // Color entry being read. algum tells an entry with components apart from an empty one, such
    // as the leading ';'.
    struct
    {
        int r = 0, g = 0, b = 0;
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
    int CodigoDe(int fonte) const;
    int CodigoAlto();
    // Byte table for a code page, cached for the last page asked for, so runs in one font look it
    // up once.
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
    // Decodes any bytes still waiting. It is called before anything that could end a multi-byte
    // character or change its code page.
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
    // A high surrogate that got no low half is kept as U+FFFD, in the format in effect now.
    void LimpaAlto()
    {
        if (alto) {
            alto = 0;
            PreparaTrecho();
            modelo.texto.append(QChar(0xFFFD));
        }
    }
};

// Reads the whole input into modelo. It fails on input that is too large, input that does not
// start with {\rtf, nesting that is too deep, or too many paragraphs.
Resultado<> LeitorRTF::Le()
{
    // The size in the message is rounded up, so 1.5 MiB of input is reported as 2.
    if (n > LimiteTamanhoRTF)
        return Falha(QStringLiteral("O texto RTF é grande demais (%1 MiB); o limite é de %2 MiB.")
                         .arg((n + 1024 * 1024 - 1) / (1024 * 1024))
                         .arg(LimiteTamanhoRTF / (1024 * 1024)));
    i = InicioRTF(entrada);
    if (i < 0) return Falha(QStringLiteral("O texto não está no formato RTF."));
    pilha.reserve(32);
    modelo.texto.reserve(n / 2);

    while (i < n && !terminado && erro.isEmpty()) {
        const char c = dados[i];
        // Only \'hh escapes and raw bytes from 0x80 can belong to a multi-byte character. Any
        // other token first decodes what is pending, so bytes are never joined across a brace or a
        // control word.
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
        // Raw line breaks in RTF are not text; paragraphs come only from \par, escaped breaks and
        // similar tokens.
        case '\r':
        case '\n':
            ++i;
            break;
        default:
            Texto();
        }
    }
    // A failure stops the reading at once, and the partial modelo goes unused.
    if (!erro.isEmpty()) return Falha(erro);
    // Closing steps, in order: decode the pending bytes, settle a lone high surrogate, close the
    // last run, then end the last paragraph as final so no empty block follows it.
    ResolvePendentes();
    LimpaAlto();
    FechaTrecho();
    if (paragrafoAberto) FimParagrafo(true);
    if (!erro.isEmpty()) return Falha(erro);
    return {};
}

bool LeitorRTF::AbreGrupo()
{
    // Each open group keeps a full copy of Estado on the stack; this limit caps that memory.
    if (pilha.size() >= size_t(LimiteGruposRTF)) {
        erro = QStringLiteral("O texto RTF tem grupos aninhados em mais de %1 níveis.").arg(LimiteGruposRTF);
        return false;
    }
    pilha.push_back(atual);
    pular = 0;
    if (atual.upr) {
        atual.upr = false;
        atual.alternativaAnsi = true;
        atual.car.oculto = 1;
        sujo = true;
    }
    return true;
}

void LeitorRTF::FechaGrupo()
{
    // A font entry without its ";" ends with its group (not with a group inside it).
    if (atual.destino == Destino::Fontes && fonteDef.numero >= 0 && fonteDef.profundidade == pilha.size())
        GravaFonte();
    // A color entry whose values were read but whose ';' never came is saved when its group
    // closes.
    if (atual.destino == Destino::Cores && corDef.algum) GravaCor();
    pular = 0;
    // A '}' with nothing open ends the reading instead of popping an empty stack.
    if (pilha.empty()) {
        terminado = true;
        return;
    }
    // Restores the enclosing group's state. sujo makes the next character check whether the run's
    // format changed.
    atual = pilha.back();
    pilha.pop_back();
    sujo = true;
    // Closing the outer {\rtf group ends the document.
    if (pilha.empty()) terminado = true;
}

// Skips the rest of the current group without looking into it, except for what changes
// how the bytes are to be read: braces, escapes and \binN.
bool LeitorRTF::DescartaGrupo()
{
    // extra counts the groups opened inside the skipped one, so only the brace that matches the
    // group's own opening ends the skip. For example, in {\*\foo {a}{b} c} extra goes 1, 0, 1, 0
    // and the last '}' calls FechaGrupo.
    size_t extra = 0;
    while (i < n) {
        const char c = dados[i++];
        if (c == '{') {
            // Groups nested inside a skipped group count toward the same depth limit as groups
            // that are read.
            if (pilha.size() + extra + 1 > size_t(LimiteGruposRTF)) {
                erro = QStringLiteral("O texto RTF tem grupos aninhados em mais de %1 níveis.")
                           .arg(LimiteGruposRTF);
                return false;
            }
            ++extra;
        } else if (c == '}') {
            if (extra == 0) {
                // The group's closing brace restores state like any other '}', including ending
                // the reading when it closes the outer group.
                FechaGrupo();
                return true;
            }
            --extra;
        } else if (c == '\\' && i < n) {
            // A control symbol such as \{ or \} is stepped over together with its character, so an
            // escaped brace does not change the count.
            if (!EhLetra(dados[i])) {
                ++i;
                continue;
            }
            const qsizetype ini = i;
            while (i < n && EhLetra(dados[i]))
                ++i;
            const bool bin = std::string_view(dados + ini, size_t(i - ini)) == "bin";
            qint64 valor = 0;
            const bool negativo = i < n && dados[i] == '-';
            if (negativo) ++i;
            while (i < n && EhDigito(dados[i])) {
                // Digits past INT_MAX stop adding, so a long run of digits cannot overflow.
                if (valor < INT_MAX) valor = valor * 10 + (dados[i] - '0');
                ++i;
            }
            if (i < n && dados[i] == ' ') ++i;
            // The bytes of \binN are skipped unseen, since they may hold braces or backslashes;
            // the skip stops at the end of the input.
            if (bin && !negativo) i += std::min<qint64>(valor, n - i);
        }
    }
    return true;
}

bool LeitorRTF::Controle()
{
    // A backslash at the very end of the input is dropped.
    if (i >= n) return true;
    const char c = dados[i];
    if (!EhLetra(c)) {
        ++i;
        Simbolo(c);
        return true;
    }
    // A control word is letters, then an optional signed number, then one optional space that
    // belongs to the word. For example, '\fs24 Hi' gives nome 'fs' and param 24, and leaves i at
    // 'H'.
    const qsizetype ini = i;
    while (i < n && EhLetra(dados[i]))
        ++i;
    const std::string_view nome(dados + ini, size_t(i - ini));
    bool temParam = false;
    int param = 0;
    // A '-' counts as a sign only when a digit follows it. In '\b-' there is no parameter, and the
    // '-' is read next as text.
    if (i < n && (EhDigito(dados[i]) || (dados[i] == '-' && i + 1 < n && EhDigito(dados[i + 1])))) {
        const bool negativo = dados[i] == '-';
        if (negativo) ++i;
        qint64 valor = 0;
        while (i < n && EhDigito(dados[i])) {
            if (valor < INT_MAX) valor = valor * 10 + (dados[i] - '0');
            ++i;
        }
        // Values beyond INT_MAX are clamped, so a negative value is at least -INT_MAX.
        valor = std::min<qint64>(valor, INT_MAX);
        param = int(negativo ? -valor : valor);
        temParam = true;
    }
    if (i < n && dados[i] == ' ') ++i;
    return PalavraDeControle(nome, temParam, param);
}

void LeitorRTF::Simbolo(char c)
{
    // \'hh gives a byte in hex. With a bad or missing digit nothing is emitted, and the bytes
    // after the \' are read as usual.
    if (c == '\'') {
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
        // \* marks a destination only right after the "{" that opens its group; anywhere
        // else it says nothing and the rest of the group is read as usual.
        qsizetype k = i - 3; // before the backslash
        // Line breaks may stand between '{' and '\*'. Since i points past '*', i-3 is the byte
        // before the backslash, and the loop steps back over any CR and LF.
        while (k >= 0 && (dados[k] == '\r' || dados[k] == '\n'))
            --k;
        if (k < 0 || dados[k] != '{') return;
        // An ignorable destination: nothing of it is text we show, except the Unicode
        // alternative of \upr.
        const QByteArrayView resto = QByteArrayView(entrada).sliced(i);
        if (resto.startsWith("\\ud") && (resto.size() == 3 || !EhLetra(resto[3]))) return;
        DescartaGrupo();
        return;
    }
    // Any other control symbol likewise counts as one substitute character.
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
    // \~, \- and \_ stand for a no-break space, a soft hyphen and a non-breaking hyphen.
    case '~':
        Emite(0x00A0);
        break;
    case '-':
        Emite(0x00AD);
        break;
    case '_':
        Emite(0x2011);
        break;
    // A backslash followed by a raw line break ends a paragraph, but only in document text.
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
    if (!achada) {
        if (pular > 0) --pular;
        return true;
    }
    const DefPalavra def = *achada;
    // \bin is checked before the skip count, so its bytes are passed over even when the word
    // itself is the substitute being skipped.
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
    // liga: a toggle is on with no parameter or a nonzero one, so \b sets bold and \b0 clears it.
    const auto liga = [&] { return !temParam || param != 0; };
    const auto limita = [&](int minimo, int maximo) { return std::clamp(param, minimo, maximo); };

    // Words handled the same way in every destination.
    switch (def.palavra) {
    case Palavra::TabelaFontes:
        atual.destino = Destino::Fontes;
        // Opening the font table clears any entry that was half read.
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
            int v = param < 0 ? param + 65536 : param;
            // A symbol font's character written at its private code point (U+F0B7 for •).
            if (v >= 0xF020 && v <= 0xF0FF)
                if (const char16_t* simbolos = TabelaSimbolos(CodigoAtual())) v = simbolos[v - 0xF020];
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
        // \ansicpg takes only a positive number below 100000; any other value keeps the current
        // code page.
        if (temParam && param > 0 && param < 100000) codigoDocumento = param;
        return true;
    default:
        break;
    }

    // Inside the font table only \f, \fcharset and \cpg matter; other words are ignored there.
    if (atual.destino == Destino::Fontes) {
        switch (def.palavra) {
        case Palavra::Fonte:
            // A new \f ends the entry before it when that entry has a name but no ';' yet. Entries
            // ended by ';' were already saved and cleared.
            if (fonteDef.numero >= 0 && !fonteDef.nome.trimmed().isEmpty()) GravaFonte();
            fonteDef = {};
            fonteDef.numero = temParam ? limita(0, 65535) : 0;
            fonteDef.profundidade = pilha.size();
            break;
        case Palavra::Fcharset:
            fonteDef.charset = param;
            // When \cpg is given, it wins over \fcharset whatever their order.
            if (!fonteDef.cpg) fonteDef.codigo = CodigoDoCharset(param);
            break;
        case Palavra::Cpg:
            if (temParam && param > 0 && param < 100000) {
                fonteDef.codigo = param;
                fonteDef.cpg = true;
            }
            break;
        default:
            break;
        }
        return true;
    }
    // In the color table only the components count, each clamped to 0..255.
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

    // From here on, the words of document text. A case that breaks changes the character format
    // and sets sujo below; a case that returns does not.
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
        // \fs with no positive parameter restores the default size. Other values are clamped, so
        // \fs1 becomes 2.
        car.meioPontos = temParam && param > 0 ? limita(2, limiteMeioPontos) : meioPontosPadrao;
        break;
    case Palavra::Fonte:
        car.fonte = temParam ? limita(0, 65535) : 0;
        // After \hich, \f also names the high-ANSI font that CodigoAlto uses.
        if (atual.classe == 2) atual.fonteHich = car.fonte;
        break;
    case Palavra::ClasseCaractere:
        atual.classe = quint8(def.valor);
        return true;
    case Palavra::FonteAssociada:
        if (atual.classe == 2) atual.fonteHich = temParam ? limita(0, 65535) : 0;
        return true;
    case Palavra::Cor:
        car.cor = temParam ? limita(0, 65535) : 0;
        break;
    case Palavra::Fundo:
        car.fundo = temParam ? limita(0, 65535) : 0;
        break;
    case Palavra::Oculto:
        car.oculto = liga();
        break;
    case Palavra::Maiusculas:
        car.maiusculas = liga() ? quint8(def.valor) : 0;
        break;
    case Palavra::Upr:
        // The group after this word becomes the hidden ANSI alternative, as AbreGrupo sets up.
        atual.upr = true;
        atual.ocultoNoUpr = car.oculto;
        return true;
    case Palavra::Ud:
        atual.alternativaAnsi = false;
        car.oculto = atual.ocultoNoUpr;
        break;
    case Palavra::Simples:
        // \plain resets to the default format in the default font, but keeps the text hidden
        // inside an ANSI alternative.
        car = EstadoCar{};
        car.fonte = modelo.fontePadrao;
        car.oculto = atual.alternativaAnsi ? 1 : 0;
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
        // \deff also sets the current font when the stack depth is at most 1, that is, directly in
        // the outer group.
        if (pilha.size() <= 1) car.fonte = modelo.fontePadrao;
        break;
    case Palavra::Pard:
        // Paragraph words return without setting sujo, because runs are cut only on character
        // format and the paragraph format is read at the paragraph's end.
        par = EstadoPar{};
        return true;
    case Palavra::Alinhamento:
        par.alinhamento = def.valor;
        return true;
    case Palavra::RecuoEsquerdo:
        // Indents are clamped to ±limiteTwips, and spacing to 0..limiteTwips.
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
    // Tells PreparaTrecho to compare the format before the next character is appended.
    sujo = true;
    return true;
}

// Plain characters of the RTF text: runs of printable ASCII are taken whole.
void LeitorRTF::Texto()
{
    // c is the byte at i; each branch below advances i past what it consumed.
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
    // Control bytes in RTF text are not content; only a tab is kept.
    if (c < 0x20 || c == 0x7F) {
        ++i;
        if (c == '\t') Emite(u'\t');
        return;
    }
    // ';' closes a color entry; any other text there is ignored.
    if (atual.destino == Destino::Cores) {
        ++i;
        if (c == ';') GravaCor();
        return;
    }
    if (atual.destino == Destino::Fontes) {
        ++i;
        if (c == ';')
            GravaFonte();
        else
            Emite(c);
        return;
    }
    // Extends j to the end of the printable ASCII run, stopping at a control byte, a byte from
    // 0x7F, a backslash or a brace.
    qsizetype j = i + 1;
    while (j < n) {
        const uchar d = uchar(dados[j]);
        if (d < 0x20 || d >= 0x7F || d == '\\' || d == '{' || d == '}') break;
        ++j;
    }
    // Hidden text is skipped as a whole run.
    if (atual.car.oculto) {
        i = j;
        return;
    }
    // In a symbol font, each ASCII byte maps through its table, which is indexed from 0x20.
    if (const char16_t* simbolos = TabelaSimbolos(CodigoAtual())) {
        for (; i < j; ++i)
            Emite(simbolos[uchar(dados[i]) - 0x20]);
        return;
    }
    // A waiting high surrogate is settled first. The run is then appended in one call as Latin-1,
    // which equals ASCII for these bytes.
    LimpaAlto();
    PreparaTrecho();
    modelo.texto.append(QLatin1StringView(dados + i, j - i));
    i = j;
}

int LeitorRTF::CodigoAtual()
{
    // Inside the font table, bytes belong to the entry being defined: they use its \cpg or
    // \fcharset page, or else the document's.
    if (atual.destino == Destino::Fontes) return fonteDef.codigo ? fonteDef.codigo : codigoDocumento;
    const int fonte = atual.car.fonte;
    // The code page is recomputed only when the font or the document's code page changed since the
    // last call.
    if (fonte != fonteDoCodigo || codigoDocumento != documentoDoCodigo) {
        fonteDoCodigo = fonte;
        documentoDoCodigo = codigoDocumento;
        codigoDaFonte = CodigoDe(fonte);
    }
    return codigoDaFonte;
}

int LeitorRTF::CodigoDe(int fonte) const
{
    // An unknown font, or one with no page of its own, uses the document's code page.
    const auto it = modelo.fontes.constFind(fonte);
    if (it == modelo.fontes.cend()) return codigoDocumento;
    if (it->codigo != 0) return it->codigo;
    // A Western font keeps its own page when the document's is a double-byte one.
    if (it->ansi && NomeDoConversor(codigoDocumento) && codigoDocumento != 65001) return 1252;
    return codigoDocumento;
}

// The code page of a byte beyond ASCII: after \hich, the high-ANSI font's (unless a
// double-byte character is half read).
int LeitorRTF::CodigoAlto()
{
    const int codigo = CodigoAtual();
    // Falls back to the current font's page outside text, when no \hich font is set, outside
    // \hich, while a lead byte is pending (this byte may be its trail), or when the current page
    // has no converter name.
    if (atual.destino != Destino::Texto || atual.fonteHich < 0 || atual.classe != 2 ||
        !bytesPendentes.isEmpty() || !NomeDoConversor(codigo))
        return codigo;
    const int hich = CodigoDe(atual.fonteHich);
    // The \hich font's page is used only when it has no converter name itself.
    return NomeDoConversor(hich) ? codigo : hich;
}

void LeitorRTF::EmiteByte(uchar b)
{
    // Bytes in the color table have no meaning.
    if (atual.destino == Destino::Cores) return;
    // ASCII bytes use the current font's page; higher bytes may use the \hich font's page.
    const int codigo = b < 0x80 ? CodigoAtual() : CodigoAlto();
    // Symbol fonts and single-byte pages map each byte on its own, so pending bytes are decoded
    // first to keep the order.
    if (const char16_t* simbolos = TabelaSimbolos(codigo)) {
        ResolvePendentes();
        Emite(b < 0x20 ? char16_t(b) : simbolos[b - 0x20]);
        return;
    }
    if (const char16_t* tabela = Tabela(codigo)) {
        ResolvePendentes();
        Emite(b < 0x80 ? char16_t(b) : tabela[b - 0x80]);
        return;
    }
    // Other pages collect bytes for DecodificaPendentes. A change of page decodes what was
    // collected before the new byte is added.
    if (!bytesPendentes.isEmpty() && codigoPendentes != codigo) DecodificaPendentes();
    codigoPendentes = codigo;
    bytesPendentes.append(char(b));
}

void LeitorRTF::DecodificaPendentes()
{
    // Takes the bytes and leaves the buffer empty before any call to Emite runs.
    const QByteArray bytes = std::exchange(bytesPendentes, QByteArray());
    // Opening a converter costs far more than using it: one of each per thread.
    thread_local std::unordered_map<int, QStringDecoder> decodificadores;
    if (const char* nome = NomeDoConversor(codigoPendentes)) {
        auto it = decodificadores.find(codigoPendentes);
        if (it == decodificadores.end())
            it = decodificadores.emplace(codigoPendentes, QStringDecoder(nome)).first;
        if (it->second.isValid()) {
            // Clearing the decoder's state keeps a half character left from an earlier call from
            // joining these bytes.
            it->second.resetState();
            const QString texto = it->second.decode(bytes);
            for (QChar c : texto)
                Emite(c.unicode());
            return;
        }
    }
    // Without a usable converter, the bytes are read as Windows-1252 so the text is not lost.
    const char16_t* tabela = TabelaDoCodigo(1252);
    for (char b : bytes)
        Emite(uchar(b) < 0x80 ? char16_t(uchar(b)) : tabela[uchar(b) - 0x80]);
}

void LeitorRTF::Emite(char16_t c)
{
    // Sends a decoded character to wherever the current group's content goes.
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

void LeitorRTF::EmiteTexto(char16_t c)
{
    // Hidden characters are dropped before any mapping, including line breaks that would end a
    // paragraph.
    if (atual.car.oculto) return;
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
    case 0x0B: // vertical tab and form feed: breaks of other programs, a blank here
    case 0x0C:
        c = u' ';
        break;
    case 0x7F:
    case 0xFFFC: // an object's place holder, with no object behind it
        return;
    default:
        // Other control characters (a broken double-byte pair gives \'1a) are never text.
        if (c < 0x20 && c != u'\t') return;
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
    // A low surrogate with no high half becomes U+FFFD.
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
    // Any other character first settles a waiting high surrogate as U+FFFD.
    LimpaAlto();
    PreparaTrecho();
    modelo.texto.append(QChar(c));
}

void LeitorRTF::PreparaTrecho()
{
    paragrafoAberto = true;
    // An empty pending run simply takes the current format.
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

void LeitorRTF::FechaTrecho()
{
    const qsizetype fim = modelo.texto.size();
    // There is nothing to close when no text was added since the run began.
    if (fim == inicioTrecho) return;
    modelo.pedacos.push_back({inicioTrecho, fim - inicioTrecho, IndiceCar(carTrecho), -1, false});
    inicioTrecho = fim;
}

void LeitorRTF::FimParagrafo(bool final)
{
    // Each paragraph costs the document far more than its bytes: a file of nothing but empty
    // paragraphs would take minutes and gigabytes.
    if (++paragrafos > LimiteParagrafosRTF) {
        // Only the first error is kept; the main loop stops on its next turn.
        if (erro.isEmpty())
            erro =
                QStringLiteral("O texto RTF tem parágrafos demais (mais de %1 mil); ele não pode ser aberto.")
                    .arg(LimiteParagrafosRTF / 1000);
        return;
    }
    LimpaAlto();
    FechaTrecho();
    // Adds a zero-length piece at the current end of the text. It carries the paragraph format and
    // the character format in effect, which Aplica gives the block when the block is empty.
    modelo.pedacos.push_back({modelo.texto.size(), 0, IndiceCar(atual.car), IndicePar(atual.par), final});
    paragrafoAberto = false;
}

int LeitorRTF::IndiceCar(const EstadoCar& e)
{
    // One slot per hash value modulo 64. A slot only remembers an index, so the stored format is
    // compared before the index is trusted.
    int& recente = recentesCar[HashRapido(e) % recentesCar.size()];
    if (recente >= 0 && modelo.formatosCar[size_t(recente)] == e) return recente;
    auto it = indicesCar.constFind(e);
    if (it == indicesCar.cend()) {
        // A new format gets the next index, which keeps formatosCar and indicesCar in step.
        it = indicesCar.insert(e, int(modelo.formatosCar.size()));
        modelo.formatosCar.push_back(e);
    }
    recente = *it;
    return recente;
}

int LeitorRTF::IndicePar(const EstadoPar& e)
{
    // Same deduplication as IndiceCar, through the hash map only.
    auto it = indicesPar.constFind(e);
    if (it == indicesPar.cend()) {
        it = indicesPar.insert(e, int(modelo.formatosPar.size()));
        modelo.formatosPar.push_back(e);
    }
    return *it;
}

void LeitorRTF::GravaFonte()
{
    const QString nome = fonteDef.nome.trimmed();
    // Once limiteFontes numbers are stored, new numbers are dropped, but a known number may still
    // be redefined; a later entry with the same number replaces the earlier one.
    if (fonteDef.numero >= 0 &&
        (modelo.fontes.size() < limiteFontes || modelo.fontes.contains(fonteDef.numero)))
        modelo.fontes.insert(fonteDef.numero,
                             {nome, fonteDef.cpg ? fonteDef.codigo : CodigoDaFonte(fonteDef.charset, nome),
                              !fonteDef.cpg && fonteDef.charset == 0});
    // Clearing sets numero to -1, so neither FechaGrupo nor the next \f saves the entry twice. The
    // code page cache is reset because the font's page may have changed.
    fonteDef = {};
    fonteDoCodigo = -1;
}

void LeitorRTF::GravaCor()
{
    if (modelo.cores.size() < size_t(limiteCores))
        modelo.cores.push_back(corDef.algum ? QColor(corDef.r, corDef.g, corDef.b) : QColor());
    corDef = {};
}

// ---- From the model to QTextDocument -------------------------------------------------

QTextCharFormat FormatoCar(const ModeloRTF& m, const EstadoCar& e)
{
    // Builds the Qt format of one EstadoCar. A missing or unnamed font falls back to the \deff
    // font; if that has no name either, no family is set.
    QTextCharFormat f;
    auto fonte = m.fontes.constFind(e.fonte);
    if (fonte == m.fontes.cend() || fonte->nome.isEmpty()) fonte = m.fontes.constFind(m.fontePadrao);
    if (fonte != m.fontes.cend() && !fonte->nome.isEmpty()) f.setFontFamilies(QStringList{fonte->nome});
    // Converts half points to points, so 24 gives 12.
    f.setFontPointSize(e.meioPontos / 2.0);
    if (e.negrito) f.setFontWeight(QFont::Bold);
    if (e.italico) f.setFontItalic(true);
    if (e.sublinhado) f.setFontUnderline(true);
    if (e.tachado) f.setFontStrikeOut(true);
    if (e.vertical == 1) f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    if (e.vertical == 2) f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (e.maiusculas == 1) f.setFontCapitalization(QFont::AllUppercase);
    if (e.maiusculas == 2) f.setFontCapitalization(QFont::SmallCaps);
    // Index 0, or an index outside the table, gives an invalid color and leaves the color unset.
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
    // Twips are converted with twipsPorPixel; zero values are left unset.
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
    // Qt formats are built once per distinct format and then shared by index.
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
    // Counts the characters per character format and the paragraphs per paragraph format. The
    // extra slot keeps max_element valid when there are no formats, and the index is then 0.
    std::vector<qsizetype> caracteres(m.formatosCar.size() + 1, 0);
    std::vector<int> usosPar(m.formatosPar.size() + 1, 0);
    for (const Pedaco& p : m.pedacos) {
        if (p.par < 0)
            caracteres[size_t(p.car)] += p.tamanho;
        else
            ++usosPar[size_t(p.par)];
    }
    // base and parBase are the commonest formats, taking the first on a tie. The text goes in with
    // base and the blocks with parBase, so only the rest need a second pass.
    const int base = int(std::max_element(caracteres.begin(), caracteres.end()) - caracteres.begin());
    const int parBase = int(std::max_element(usosPar.begin(), usosPar.end()) - usosPar.begin());

    QString texto;
    texto.reserve(m.texto.size() + qsizetype(m.formatosPar.empty() ? 0 : m.pedacos.size() / 4));
    std::vector<Faixa> faixas;
    std::vector<Paragrafo> paragrafos;
    bool precisaBloco = false;
    qsizetype inicioBloco = 0;
    for (const Pedaco& p : m.pedacos) {
        // A separator is added only when another piece follows a non-final paragraph end, so the
        // last paragraph adds no empty block after it.
        if (precisaBloco) {
            texto.append(QChar(QChar::ParagraphSeparator));
            inicioBloco = texto.size();
            precisaBloco = false;
        }
        if (p.par < 0) {
            // Runs in base need no second pass. Other runs become ranges, merged with the previous
            // range when adjacent and of the same format.
            if (p.car != base) {
                if (!faixas.empty() && faixas.back().fim == texto.size() && faixas.back().car == p.car)
                    faixas.back().fim += p.tamanho;
                else
                    faixas.push_back({texto.size(), texto.size() + p.tamanho, p.car});
            }
            texto.append(QStringView(m.texto).mid(p.inicio, p.tamanho));
            continue;
        }
        // vazio means no text was added since the block started, so the block's char format must
        // carry the format.
        paragrafos.push_back({p.par, p.car, texto.size() == inicioBloco});
        precisaBloco = !p.final;
    }

    cursor.beginEditBlock();
    // The insertion replaces a selection, as typing would.
    if (cursor.hasSelection()) cursor.removeSelectedText();
    // The block where the insertion starts is the first of the paragraphs walked below.
    QTextBlock bloco = cursor.block();
    // The starting block takes the commonest paragraph format before the text goes in.
    if (size_t(parBase) < par.size() && !paragrafos.empty()) cursor.setBlockFormat(par[size_t(parBase)]);
    const int inicio = cursor.position();
    if (!texto.isEmpty())
        cursor.insertText(texto, size_t(base) < car.size() ? car[size_t(base)] : QTextCharFormat());

    // A second cursor is used, so the main cursor stays after the inserted text; range offsets are
    // relative to inicio.
    QTextCursor edicao(cursor.document());
    for (const Faixa& f : faixas) {
        edicao.setPosition(inicio + int(f.inicio));
        edicao.setPosition(inicio + int(f.fim), QTextCursor::KeepAnchor);
        edicao.setCharFormat(car[size_t(f.car)]);
    }
    // Walks the blocks in step with the paragraph list and reformats only the blocks whose format
    // differs; the walk stops if the document runs out of blocks.
    for (const Paragrafo& p : paragrafos) {
        if (!bloco.isValid()) break;
        if (bloco.blockFormat() != par[size_t(p.par)] ||
            (p.vazio && bloco.charFormat() != car[size_t(p.car)])) {
            QTextCursor noBloco(bloco);
            noBloco.setBlockFormat(par[size_t(p.par)]);
            if (p.vazio) noBloco.setBlockCharFormat(car[size_t(p.car)]);
        }
        bloco = bloco.next();
    }
    cursor.endEditBlock();
}

} // namespace

Resultado<> LeRTF(const QByteArray& rtf, QTextDocument* destino)
{
    if (!destino) return Falha(QStringLiteral("Nenhum documento para receber o texto RTF."));
    // The input is read in full before the document is touched, so a failure leaves the document
    // as it was.
    LeitorRTF leitor(rtf);
    Resultado<> r = leitor.Le();
    if (!r) return r;
    // Undo is off during the load so the load is not an undoable step; the setting is then
    // restored and the document is marked unmodified.
    const bool desfazer = destino->isUndoRedoEnabled();
    destino->setUndoRedoEnabled(false);
    destino->clear();
    QTextCursor cursor(destino);
    Aplica(leitor.modelo, cursor);
    destino->setUndoRedoEnabled(desfazer);
    destino->setModified(false);
    return r;
}

Resultado<> InsereRTF(const QByteArray& rtf, QTextCursor& cursor)
{
    if (cursor.isNull()) return Falha(QStringLiteral("Nenhum documento para receber o texto RTF."));
    LeitorRTF leitor(rtf);
    Resultado<> r = leitor.Le();
    // Inserts at the cursor inside one edit block, replacing any selection; on failure the
    // document is unchanged.
    if (r) Aplica(leitor.modelo, cursor);
    return r;
}

Resultado<QString> TextoSimplesRTF(const QByteArray& rtf)
{
    LeitorRTF leitor(rtf);
    if (const Resultado<> r = leitor.Le(); !r) return r.falha();
    const ModeloRTF& m = leitor.modelo;
    QString texto;
    texto.reserve(m.texto.size() + qsizetype(m.pedacos.size()));
    // Same paragraph logic as Aplica, with '\n' between paragraphs and none after the final one.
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
        // Characters below 0x100 become one byte of the same value.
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
