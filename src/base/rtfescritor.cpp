/*
 * Turns a QTextDocument into RTF. EscritorRTF walks the blocks and their fragments, converting
 * each format into a PropsCar once and writing only the control words that differ from `escrito`,
 * the state the reader is in. The body goes into one Saida while font families and colours are
 * numbered by first use. Only then are the header, font table and colour table written, followed
 * by the body, because the tables are complete only after the body is done.
 */
#include "base/rtf.h"
#include "base/rtfcodigos.h"
#include "base/rtfcomum.h"

#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFragment>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>
#include <vector>

using namespace rtf::detalhe;

namespace {

// Character properties as the writer compares them: fonte, cor and fundo are indices into the
// writer's tables, and colour 0 means the reader's automatic colour.
struct PropsCar
{
    int fonte = 0;
    int meioPontos = meioPontosPadrao;
    int cor = 0;
    int fundo = 0;
    bool negrito = false, italico = false, sublinhado = false, tachado = false;
    // 0 normal, 1 superscript, 2 subscript, as Props sets it.
    int vertical = 0;
    int maiusculas = 0; // 1 all capitals (\caps), 2 small capitals (\scaps)
};

// Paragraph properties in twips, compared as a whole so that \pard is written only when one of
// them changes.
struct PropsPar
{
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
    // fim is null before the first write and after Pega, which makes the size 0.
    qsizetype size() const { return fim ? fim - buffer.constData() : 0; }
    void reserve(qsizetype n) { Garante(size_t(n)); }
    // Room for n bytes written straight through Ponteiro() and then Avanca().
    void Garante(size_t n)
    {
        // Growth is to at least double the size plus 1024, so appends cost amortised constant
        // time; an empty buffer asked for 5 bytes gets 1024.
        if (size_t(limite - fim) >= n) return;
        const qsizetype usado = size();
        buffer.resize(std::max<qsizetype>(usado + qsizetype(n), buffer.size() * 2 + 1024));
        // resize may move the data, so both pointers are rebuilt from the used length.
        fim = buffer.data() + usado;
        limite = buffer.data() + buffer.size();
    }
    char* Ponteiro() { return fim; }
    void Avanca(char* novoFim) { fim = novoFim; }
    QByteArray Pega()
    {
        // Drops the unused capacity and resets the pointers before moving the buffer out, so the
        // Saida is empty again afterwards.
        buffer.truncate(size());
        fim = limite = nullptr;
        return std::move(buffer);
    }

private:
    QByteArray buffer;
    char* fim = nullptr;
    char* limite = nullptr;
};

// Writes a control word and its decimal parameter with no delimiter; callers add the space or
// follow with another backslash. 24 bytes hold any qint64.
void EscreveNumero(Saida& saida, const char* palavra, qint64 numero)
{
    saida.append(palavra);
    char digitos[24];
    const auto r = std::to_chars(digitos, digitos + sizeof digitos, numero);
    saida.append(std::string_view(digitos, size_t(r.ptr - digitos)));
}

// Text of the document into RTF: ASCII as it is (escaping \ { }), the rest as \uN.
void EscreveTexto(Saida& saida, QStringView texto, bool emNomeDeFonte = false)
{
    // The longest form of one UTF-16 unit is "\u-32768\'3f", 12 bytes.
    saida.Garante(size_t(texto.size()) * 12);
    // After the single Garante above, each character is written through the raw pointer with no
    // further bounds check.
    char* p = saida.Ponteiro();
    const auto poe = [&p](std::string_view s) {
        std::memcpy(p, s.data(), s.size());
        p += s.size();
    };
    static const char hex[] = "0123456789abcdef";
    for (const QChar qc : texto) {
        const char16_t c = qc.unicode();
        if (c >= 0x20 && c < 0x7F) {
            if (c == '\\' || c == '{' || c == '}') {
                *p++ = '\\';
            } else if (c == ';' && emNomeDeFonte) {
                poe("\\'3b");
                continue;
            }
            *p++ = char(c);
        } else if (c == u'\t') {
            poe("\\tab ");
        } else if (c == 0x2028 && !emNomeDeFonte) {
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
        // Sizes and styles that a format leaves unset fall back to this font; its family is
        // registered first so that it gets index 0, which the header's \deff0 names.
        const QFont padrao = doc.defaultFont();
        familiaPadrao = padrao.family();
        // Pixel sizes count 0.75 points per pixel: 16 px gives 12 pt, 24 half points.
        if (padrao.pointSizeF() > 0)
            meioPontosPadraoDoc = qRound(padrao.pointSizeF() * 2);
        else if (padrao.pixelSize() > 0)
            meioPontosPadraoDoc = qRound(padrao.pixelSize() * 0.75 * 2);
        negritoPadrao = padrao.weight() >= QFont::DemiBold;
        italicoPadrao = padrao.italic();
        IndiceFonte(familiaPadrao);
    }

    QByteArray Escreve();

private:
    const QTextDocument& documento;
    QString familiaPadrao;
    int meioPontosPadraoDoc = meioPontosPadrao;
    bool negritoPadrao = false, italicoPadrao = false;
    QHash<QString, int> fontes;
    // fontes finds a family's index; ordemFontes keeps the families in index order for the table.
    QStringList ordemFontes;
    QHash<QRgb, int> cores;
    // Colours are numbered from 1, because index 0 is the empty first entry of \colortbl.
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
        if (pincel.style() == Qt::NoBrush) return 0;
        // Alpha is forced opaque, since RTF has no alpha; colours differing only in alpha share
        // one entry.
        const QRgb rgb = pincel.color().rgb() | 0xFF000000u;
        auto it = cores.constFind(rgb);
        if (it == cores.cend()) {
            it = cores.insert(rgb, int(ordemCores.size()) + 1);
            ordemCores.push_back(rgb);
        }
        return *it;
    }

    PropsCar Props(const QTextCharFormat& f);
    // Cached by format index, so each distinct format is converted once however many fragments use
    // it.
    PropsCar Props(const QTextDocument& doc, int indice)
    {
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
    // The family comes from FontFamilies first, then the single FontFamily property, then the
    // document default.
    if (f.hasProperty(QTextFormat::FontFamilies)) familia = f.fontFamilies().toStringList().value(0);
    if (familia.isEmpty()) familia = f.stringProperty(QTextFormat::FontFamily);
    p.fonte = IndiceFonte(familia.isEmpty() ? familiaPadrao : familia);
    // A size of 10.5 pt becomes 21 half points.
    if (f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() > 0)
        p.meioPontos = qRound(f.fontPointSize() * 2);
    else if (f.hasProperty(QTextFormat::FontPixelSize) && f.intProperty(QTextFormat::FontPixelSize) > 0)
        p.meioPontos = qRound(f.intProperty(QTextFormat::FontPixelSize) * 0.75 * 2);
    else
        p.meioPontos = meioPontosPadraoDoc;
    // Kept within 2 half points and limiteMeioPontos.
    p.meioPontos = std::clamp(p.meioPontos, 2, limiteMeioPontos);
    p.negrito = f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight() >= QFont::DemiBold : negritoPadrao;
    p.italico = f.hasProperty(QTextFormat::FontItalic) ? f.fontItalic() : italicoPadrao;
    p.sublinhado = f.fontUnderline();
    p.tachado = f.fontStrikeOut();
    p.vertical = f.verticalAlignment() == QTextCharFormat::AlignSuperScript ? 1
                 : f.verticalAlignment() == QTextCharFormat::AlignSubScript ? 2
                                                                            : 0;
    p.maiusculas = f.fontCapitalization() == QFont::AllUppercase ? 1
                   : f.fontCapitalization() == QFont::SmallCaps  ? 2
                                                                 : 0;
    // Colours are registered only when the format sets them; otherwise index 0 leaves the reader's
    // automatic colour.
    if (f.hasProperty(QTextFormat::ForegroundBrush)) p.cor = IndiceCor(f.foreground());
    if (f.hasProperty(QTextFormat::BackgroundBrush)) p.fundo = IndiceCor(f.background());
    return p;
}

// Writes one control word per property that differs from `escrito`, then a single space if
// anything was written, so that following text cannot run into the last word, as "\b" before
// "Bold" would.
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
    if (p.maiusculas != escrito.maiusculas) {
        // \caps and \scaps are separate toggles, so the old one is turned off before the new one
        // is turned on.
        if (escrito.maiusculas) corpo.append(escrito.maiusculas == 1 ? "\\caps0" : "\\scaps0");
        if (p.maiusculas) corpo.append(p.maiusculas == 1 ? "\\caps" : "\\scaps");
    }
    if (p.cor != escrito.cor) EscreveNumero(corpo, "\\cf", p.cor);
    if (p.fundo != escrito.fundo) EscreveNumero(corpo, "\\highlight", p.fundo);
    if (corpo.size() != antes) corpo.append(' ');
    escrito = p;
}

QByteArray EscritorRTF::Escreve()
{
    // About one byte per character plus room for control words; Saida still grows if this is
    // short.
    corpo.reserve(documento.characterCount() + 1024);
    PropsPar parEscrito;
    bool primeiro = true;
    for (QTextBlock bloco = documento.begin(); bloco.isValid(); bloco = bloco.next()) {
        const QTextBlockFormat bf = bloco.blockFormat();
        PropsPar pp;
        // Only the horizontal bits count; HCenter is tested before Justify and Right, and every
        // other value is written as left.
        const Qt::Alignment al = bf.alignment() & Qt::AlignHorizontal_Mask;
        pp.alinhamento = al & Qt::AlignHCenter   ? Centro
                         : al & Qt::AlignJustify ? Justificado
                         : al & Qt::AlignRight   ? Direita
                                                 : Esquerda;
        // Margins and indents in pixels become twips: 20 px is 300 twips.
        pp.esquerda = qRound(bf.leftMargin() * twipsPorPixel);
        pp.direita = qRound(bf.rightMargin() * twipsPorPixel);
        pp.primeira = qRound(bf.textIndent() * twipsPorPixel);
        pp.antes = qRound(bf.topMargin() * twipsPorPixel);
        pp.depois = qRound(bf.bottomMargin() * twipsPorPixel);
        // \pard resets every paragraph property in the reader, so on any change the whole set is
        // written again, leaving out zeros, which are the defaults after \pard.
        if (primeiro || !(pp == parEscrito)) {
            corpo.append("\\pard");
            const char* alinhamentos[] = {"\\ql", "\\qc", "\\qr", "\\qj"};
            // Indexed by the Alinhamento order, which matches \ql \qc \qr \qj.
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
                escrito = fora;
            }
            vazio = false;
        }
        // An empty paragraph keeps its height through the size of its mark.
        if (vazio) MudaPara(Props(bloco.charFormat()));
        // Every block ends with \par, the last one included.
        corpo.append("\\par\n");
    }

    Saida saida;
    saida.reserve(corpo.size() + 512);
    saida.append("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl");
    for (int k = 0; k < ordemFontes.size(); ++k) {
        EscreveNumero(saida, "{\\f", k);
        saida.append("\\fnil\\fcharset0 ");
        EscreveTexto(saida, ordemFontes[k], true);
        saida.append(";}");
    }
    // The empty entry before the first colour is index 0, which IndiceCor's numbering from 1
    // leaves for the automatic colour.
    saida.append("}\n{\\colortbl ;");
    for (QRgb rgb : ordemCores) {
        EscreveNumero(saida, "\\red", qRed(rgb));
        EscreveNumero(saida, "\\green", qGreen(rgb));
        EscreveNumero(saida, "\\blue", qBlue(rgb));
        saida.append(';');
    }
    saida.append("}\n{\\*\\generator Biblia Tessar;}\\viewkind4\n");
    // The body comes after the tables, which were filled while it was written.
    saida.append(corpo);
    saida.append("}\n");
    return saida.Pega();
}

} // namespace

QByteArray EscreveRTF(const QTextDocument& documento)
{
    EscritorRTF escritor(documento);
    return escritor.Escreve();
}

QByteArray EscreveRTF(const QTextDocumentFragment& trecho)
{
    // The fragment is copied into a new document and written like any other; the defaults come
    // from this new document's default font.
    QTextDocument documento;
    QTextCursor cursor(&documento);
    cursor.insertFragment(trecho);
    return EscreveRTF(documento);
}
