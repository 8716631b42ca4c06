/*
 * Builds case-folded search keys, optionally without accents, that keep the text's length, and
 * uses them to find word matches. Two 65,536-entry tables, one per accent mode, map each BMP code
 * unit to its key; surrogate pairs are folded one pair at a time. TrechosDestacados searches the
 * key and reports what it finds as positions in the original text.
 */
#include "biblia/chavesbusca.h"

#include <algorithm>
#include <array>
#include <memory>

namespace {

// Search keys: one code unit per code unit of the text (so positions carry over), letter
// case folded as the database's LIKE folds it, accents dropped on request.

char32_t SemAcento(char32_t c)
{
    // Follows canonical decompositions up to four levels deep, keeping the first character each
    // time, so a precomposed accented letter becomes its base letter.
    for (int i = 0; i < 4 && QChar::decompositionTag(c) == QChar::Canonical; ++i) {
        const QString d = QChar::decomposition(c);
        if (d.isEmpty()) break;
        const char32_t base = d.at(0).isHighSurrogate() && d.size() > 1
                                  ? QChar::surrogateToUcs4(d.at(0), d.at(1))
                                  : char32_t(d.at(0).unicode());
        if ((c < 0x10000) != (base < 0x10000)) break; // keep the length
        c = base;
    }
    return c;
}

const std::array<char16_t, 0x10000>& TabelaChaves(bool semAcento)
{
    // Both tables are built on the first call and kept for the life of the process. Surrogate code
    // units map to themselves, so a pair is never split.
    static const auto monta = [](bool sem) {
        auto t = std::make_unique<std::array<char16_t, 0x10000>>();
        for (char32_t c = 0; c < 0x10000; ++c) {
            if (c >= 0xD800 && c < 0xE000) {
                (*t)[c] = char16_t(c);
                continue;
            }
            char32_t k = QChar::toCaseFolded(sem ? SemAcento(c) : c);
            (*t)[c] = k < 0x10000 ? char16_t(k) : char16_t(c);
        }
        return t;
    };
    static const auto comAcentos = monta(false);
    static const auto semAcentos = monta(true);
    return semAcento ? *semAcentos : *comAcentos;
}

} // namespace

QString ChaveBusca(const QString& s, bool semAcento)
{
    const auto& tabela = TabelaChaves(semAcento);
    QString r(s.size(), Qt::Uninitialized);
    const QChar* de = s.constData();
    QChar* para = r.data();
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = de[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < n && de[i + 1].isLowSurrogate()) {
            char32_t k = QChar::toCaseFolded(QChar::surrogateToUcs4(c, de[i + 1].unicode()));
            // Likewise, a supplementary character whose fold lands in the BMP keeps its own pair,
            // so the key stays two units long at that spot.
            if (k < 0x10000) k = QChar::surrogateToUcs4(c, de[i + 1].unicode());
            para[i] = QChar(QChar::highSurrogate(k));
            para[i + 1] = QChar(QChar::lowSurrogate(k));
            ++i;
            continue;
        }
        // Lone surrogates, like every other unit, go through the table.
        para[i] = QChar(tabela[c]);
    }
    return r;
}

QString ChavePalavraBusca(const QString& palavra, bool semAcento)
{
    // Composing first turns a base letter followed by a combining mark into one unit, which the
    // table then reduces to the base letter.
    return ChaveBusca(semAcento ? palavra.normalized(QString::NormalizationForm_C) : palavra, semAcento);
}

QList<TrechoDestacado> TrechosDestacados(const QString& texto, const QStringList& palavras,
                                         bool qualquerParte, bool ignorarAcentos)
{
    QList<TrechoDestacado> r;
    if (palavras.isEmpty()) return r;
    const QString chave = ChaveBusca(texto, ignorarAcentos);
    for (const QString& palavra : palavras) {
        const QString k = ChavePalavraBusca(palavra, ignorarAcentos);
        if (k.isEmpty()) continue;
        // Each search restarts one past the previous start, so overlapping matches count; for
        // example "aa" in "aaa" is found at 0 and at 1.
        for (qsizetype p = chave.indexOf(k); p >= 0; p = chave.indexOf(k, p + 1)) {
            const qsizetype fim = p + k.size();
            // The whole-word test looks at the original text. This works because the key has the
            // same length, so p and fim index the text too.
            if (!qualquerParte && ((p > 0 && texto.at(p - 1).isLetterOrNumber()) ||
                                   (fim < texto.size() && texto.at(fim).isLetterOrNumber())))
                continue;
            r.append({int(p), int(k.size())});
        }
    }
    // Sorted by start, then by length; matches from different words may overlap.
    std::sort(r.begin(), r.end(), [](const TrechoDestacado& a, const TrechoDestacado& b) {
        return a.inicio < b.inicio || (a.inicio == b.inicio && a.tamanho < b.tamanho);
    });
    return r;
}
