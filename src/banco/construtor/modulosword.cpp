/*
 * Reads a SWORD Bible module through libsword into a BibliaModulo, verse by verse, and moves that
 * result through a byte stream. LeModuloBiblia opens only the given tree and picks the module.
 * Before any text is read, it checks the DataPath, cipher key and versification, and tests the
 * index files against their data. It then maps our 66 books onto the versification by OSIS name
 * and cleans each verse in stages: SeparaMarcacao, libsword's filters as set by DesligaOpcoes and
 * FiltrosLimpeza, and RemoveMarcacao, with canonical Psalm titles added back. SerializaLeitura and
 * LeituraSerializada move the Resultado through QDataStream, whose two operators must keep one
 * field order; VerificaTextoModulo judges completeness afterwards.
 */
#include "banco/construtor/modulosword.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <cstring>
#include <gbffootnotes.h>
#include <gbfheadings.h>
#include <gbfmorph.h>
#include <gbfplain.h>
#include <gbfredletterwords.h>
#include <gbfstrongs.h>
#include <memory>
#include <osisfootnotes.h>
#include <osisglosses.h>
#include <osisheadings.h>
#include <osislemma.h>
#include <osismorph.h>
#include <osismorphsegmentation.h>
#include <osisplain.h>
#include <osisredletterwords.h>
#include <osisscripref.h>
#include <osisstrongs.h>
#include <osisxlit.h>
#include <swkey.h>
#include <swlog.h>
#include <swmgr.h>
#include <swmodule.h>
#include <swoptfilter.h>
#include <thmlfootnotes.h>
#include <thmlheadings.h>
#include <thmllemma.h>
#include <thmlmorph.h>
#include <thmlplain.h>
#include <thmlscripref.h>
#include <thmlstrongs.h>
#include <versekey.h>
#include <versificationmgr.h>

namespace {

// OSIS names of our 66 books, in our order: a versification that orders its books differently
// would otherwise put a book's text under another book's name.
const char* const kOsis[NumeroLivros] = {
    "Gen",   "Exod", "Lev",  "Num",  "Deut", "Josh", "Judg",  "Ruth",   "1Sam",   "2Sam",  "1Kgs",
    "2Kgs",  "1Chr", "2Chr", "Ezra", "Neh",  "Esth", "Job",   "Ps",     "Prov",   "Eccl",  "Song",
    "Isa",   "Jer",  "Lam",  "Ezek", "Dan",  "Hos",  "Joel",  "Amos",   "Obad",   "Jonah", "Mic",
    "Nah",   "Hab",  "Zeph", "Hag",  "Zech", "Mal",  "Matt",  "Mark",   "Luke",   "John",  "Acts",
    "Rom",   "1Cor", "2Cor", "Gal",  "Eph",  "Phil", "Col",   "1Thess", "2Thess", "1Tim",  "2Tim",
    "Titus", "Phlm", "Heb",  "Jas",  "1Pet", "2Pet", "1John", "2John",  "3John",  "Jude",  "Rev"};

// Options that only take letters away from the text (vowel points, accents) keep their
// defaults; every other option that can be switched off is, so that notes, headings, Strong's
// numbers and the like stay out of the verse text.
const QSet<QString>& OpcoesQueMantem()
{
    // Compared as text against libsword's global option names.
    static const QSet<QString> s = {QStringLiteral("Hebrew Vowel Points"),
                                    QStringLiteral("Hebrew Cantillation"), QStringLiteral("Greek Accents"),
                                    QStringLiteral("Arabic Vowel Points")};
    return s;
}

void DesligaOpcoes(sword::SWMgr& mgr)
{
    // Each option is set to "Off" only when it offers that value; options with no "Off" keep
    // libsword's setting.
    for (const sword::SWBuf& opcao : mgr.getGlobalOptions()) {
        if (OpcoesQueMantem().contains(QString::fromUtf8(opcao.c_str()))) continue;
        for (const sword::SWBuf& valor : mgr.getGlobalOptionValues(opcao.c_str())) {
            if (valor == "Off") {
                mgr.setGlobalOption(opcao.c_str(), "Off");
                break;
            }
        }
    }
}

// The module type is compared as a string with libsword's Bible type name.
bool EhBiblia(const sword::SWModule* m)
{
    return std::strcmp(m->getType(), sword::SWMgr::MODTYPE_BIBLES) == 0;
}

QString NomesModulos(const sword::SWMgr& mgr)
{
    QStringList nomes;
    for (const auto& par : mgr.getModules())
        nomes << QString::fromUtf8(par.first.c_str());
    return nomes.join(QStringLiteral(", "));
}

enum class Marcacao
{
    Nenhuma,
    OSIS,
    GBF,
    ThML
};

Marcacao MarcacaoDeclarada(const sword::SWModule* m)
{
    // Reads SourceType from the .conf, ignoring case. TEI is handled as OSIS; a missing or unknown
    // value gives Nenhuma.
    const char* fonte = m->getConfigEntry("SourceType");
    if (!fonte) return Marcacao::Nenhuma;
    if (qstricmp(fonte, "OSIS") == 0 || qstricmp(fonte, "TEI") == 0) return Marcacao::OSIS;
    if (qstricmp(fonte, "GBF") == 0) return Marcacao::GBF;
    if (qstricmp(fonte, "ThML") == 0) return Marcacao::ThML;
    return Marcacao::Nenhuma;
}

// A module whose .conf declares no markup may still carry it: the raw text tells which.
Marcacao MarcacaoDoTexto(const QByteArray& bruto)
{
    // The order decides mixed text: OSIS signs are tested first, then ThML, then GBF. An entry
    // holding both "<note" and "<scripRef" counts as OSIS.
    if (bruto.contains("<w ") || bruto.contains("<note") || bruto.contains("<title") ||
        bruto.contains("osisID") || bruto.contains("<transChange") || bruto.contains("<divineName"))
        return Marcacao::OSIS;
    if (bruto.contains("<scripRef") || bruto.contains("<sync ") || bruto.contains("<div class"))
        return Marcacao::ThML;
    // GBF tags are told apart by their opening letters after '<', for example "<WH", "<RF" or
    // "<CM". The bytes are read as Latin-1, so any byte maps to one character.
    static const QRegularExpression gbf(QStringLiteral("<(W[HGT]|RF|TS|FI|FR|CM)"));
    if (gbf.match(QString::fromLatin1(bruto)).hasMatch()) return Marcacao::GBF;
    return Marcacao::Nenhuma;
}

// Every option filter of the module's markup, switched off whatever the .conf declares, plus its
// strip filter when the .conf names no markup (libsword adds none then).
class FiltrosLimpeza
{
public:
    // comStrip is true only when the .conf names no markup, because libsword adds a strip filter
    // only for declared markup.
    void aplica(sword::SWModule* m, Marcacao tipo, bool comStrip)
    {
        switch (tipo) {
        case Marcacao::OSIS:
            opcao<sword::OSISStrongs>(m);
            opcao<sword::OSISMorph>(m);
            opcao<sword::OSISFootnotes>(m);
            opcao<sword::OSISHeadings>(m);
            opcao<sword::OSISScripref>(m);
            opcao<sword::OSISRedLetterWords>(m);
            opcao<sword::OSISLemma>(m);
            opcao<sword::OSISMorphSegmentation>(m);
            opcao<sword::OSISGlosses>(m);
            opcao<sword::OSISXlit>(m);
            if (comStrip) strip<sword::OSISPlain>(m);
            break;
        case Marcacao::GBF:
            opcao<sword::GBFStrongs>(m);
            opcao<sword::GBFMorph>(m);
            opcao<sword::GBFFootnotes>(m);
            opcao<sword::GBFHeadings>(m);
            opcao<sword::GBFRedLetterWords>(m);
            if (comStrip) strip<sword::GBFPlain>(m);
            break;
        case Marcacao::ThML:
            opcao<sword::ThMLStrongs>(m);
            opcao<sword::ThMLMorph>(m);
            opcao<sword::ThMLFootnotes>(m);
            opcao<sword::ThMLHeadings>(m);
            opcao<sword::ThMLScripref>(m);
            opcao<sword::ThMLLemma>(m);
            if (comStrip) strip<sword::ThMLPlain>(m);
            break;
        case Marcacao::Nenhuma:
            break;
        }
    }

private:
    template <class F> void opcao(sword::SWModule* m)
    {
        // The filter is owned by m_filtros while the module receives only a pointer, so this
        // object must live as long as the module reads text with it.
        auto f = std::make_unique<F>();
        // One the .conf declared is already there, switched off with the global options.
        for (sword::SWOptionFilter* existente : m->getOptionFilters())
            if (std::strcmp(existente->getOptionName(), f->getOptionName()) == 0) return;
        // Sets the filter to "Off" when it offers that value, so the feature it controls stays out
        // of the text.
        for (const sword::SWBuf& v : f->getOptionValues())
            if (v == "Off") f->setOptionValue("Off");
        m->addOptionFilter(f.get());
        m_filtros.push_back(std::move(f));
    }
    template <class F> void strip(sword::SWModule* m)
    {
        auto f = std::make_unique<F>();
        m->addStripFilter(f.get());
        m_filtros.push_back(std::move(f));
    }
    // Owns every filter handed to the module.
    std::vector<std::unique_ptr<sword::SWFilter>> m_filtros;
};

// A Psalm title the module marks as canonical text, with what separates it from the verse in
// the module (a blank or nothing).
struct TituloSalmo
{
    QString texto;
    QString separador;
};

QString SemTags(QString s)
{
    // A line break (<lb>) becomes a blank so the words on its two sides stay apart; every other
    // tag is removed with nothing in its place. Example: "a<lb/>b<i>c</i>" becomes "a bc".
    static const QRegularExpression quebra(QStringLiteral("<lb\\b[^>]*>"));
    static const QRegularExpression tag(QStringLiteral("<[^<>]*>"));
    s.replace(quebra, QStringLiteral(" "));
    s.remove(tag);
    return s;
}

TituloSalmo TituloCanonico(const QString& bruto)
{
    // Non-greedy with dot-matches-all, so a title can span lines and ends at its first closing
    // tag.
    static const QRegularExpression titulo(QStringLiteral("<title\\b([^>]*)>(.*?)</title>"),
                                           QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression canonico(QStringLiteral("canonical\\s*=\\s*[\"']true[\"']"));
    static const QRegularExpression salmo(QStringLiteral("type\\s*=\\s*[\"']psalm[\"']"));
    QRegularExpressionMatchIterator it = titulo.globalMatch(bruto);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // Only a title with both canonical="true" and type="psalm" (either quote style) is used;
        // the first one found is returned.
        if (!canonico.match(m.captured(1)).hasMatch() || !salmo.match(m.captured(1)).hasMatch()) continue;
        TituloSalmo t;
        t.texto = SemTags(m.captured(2)).simplified();
        const QString depois = SemTags(bruto.mid(m.capturedEnd()));
        // Example: from '<title type="psalm" canonical="true">A Psalm.</title> The LORD', texto is
        // "A Psalm." and separador is " ". Without the blank, separador stays empty.
        t.separador = !depois.isEmpty() && depois.at(0).isSpace() ? QStringLiteral(" ") : QString();
        return t;
    }
    return {};
}

quint32 Le32(const uchar* p)
{
    // Builds the value from little-endian bytes whatever the host order: bytes 01 02 00 00 give
    // 513.
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

quint16 Le16(const uchar* p)
{
    return quint16(p[0] | p[1] << 8);
}

QByteArray LeArquivo(const QString& caminho, qint64 limite, bool* ok)
{
    QFile f(caminho);
    *ok = f.size() <= limite && f.open(QIODevice::ReadOnly);
    return *ok ? f.readAll() : QByteArray();
}

// The index files are checked against their data file before libsword trusts them: a damaged
// index can point past the data, announce a block of gigabytes, or stop short of the
// versification (libsword then reads a verse from wherever an unread offset points, once per
// verse). Missing files are left to the text check (a testament the module does not have).
// entradas: the index entries the versification needs in each testament.
Resultado<> VerificaIndices(const QString& pasta, const QString& driver, const QString& tipoBloco,
                            const std::array<qint64, 2>& entradas)
{
    // Limits: an index file may be at most 64 MiB, and a decompressed block at most 32 MiB.
    constexpr qint64 kIndiceMaximo = 64LL * 1024 * 1024;
    constexpr quint32 kBlocoMaximo = 32U * 1024 * 1024;
    const QDir dir(pasta);
    // zText drivers use compressed blocks. A driver name ending in '4' has 32-bit verse sizes,
    // which makes its index entries 2 bytes wider.
    const bool comprimido = driver.startsWith(QLatin1String("zText"), Qt::CaseInsensitive);
    const bool largo = driver.endsWith(QLatin1Char('4'));
    // libsword's own choice of files: chapter blocks unless the .conf says otherwise.
    QChar letra = QLatin1Char('c');
    // The BlockType picks the letter in the file names: "VERSE" gives ot.vzs, ot.vzv and ot.vzz,
    // and any other value keeps 'c'.
    if (tipoBloco.compare(QLatin1String("VERSE"), Qt::CaseInsensitive) == 0) letra = QLatin1Char('v');
    if (tipoBloco.compare(QLatin1String("BOOK"), Qt::CaseInsensitive) == 0) letra = QLatin1Char('b');
    auto danificado = [](const QString& arquivo, const QString& motivo) {
        return Falha(QStringLiteral("O módulo está danificado: o índice \"%1\" %2.").arg(arquivo, motivo));
    };
    auto curto = [&](const QString& arquivo, qint64 tem, qint64 precisa) {
        return danificado(arquivo, QStringLiteral("tem %1 entradas de %2").arg(tem).arg(precisa));
    };
    for (int t = 0; t < 2; ++t) {
        const QString testamento = QString::fromLatin1(t == 0 ? "ot" : "nt");
        bool ok = false;
        if (comprimido) {
            const QString prefixo = testamento + QLatin1Char('.') + letra;
            const QString bzs = dir.filePath(prefixo + QStringLiteral("zs"));
            const QString bzv = dir.filePath(prefixo + QStringLiteral("zv"));
            const QString bzz = dir.filePath(prefixo + QStringLiteral("zz"));
            // A testament with none of its three files is skipped; the text check deals with it.
            if (!QFileInfo::exists(bzs) && !QFileInfo::exists(bzv) && !QFileInfo::exists(bzz)) continue;
            const qint64 dados = QFileInfo(bzz).size();
            const QByteArray blocos = LeArquivo(bzs, kIndiceMaximo, &ok);
            // Each block entry is 12 bytes: start, compressed size and decompressed size, each a
            // 32-bit value. A size that is not a multiple of 12 means damage.
            if (!ok || blocos.size() % 12 != 0)
                return danificado(QFileInfo(bzs).fileName(), QStringLiteral("não tem o tamanho esperado"));
            const auto* b = reinterpret_cast<const uchar*>(blocos.constData());
            const qsizetype nBlocos = blocos.size() / 12;
            for (qsizetype i = 0; i < nBlocos; ++i) {
                const quint32 inicio = Le32(b + i * 12), tamanho = Le32(b + i * 12 + 4),
                              descomprimido = Le32(b + i * 12 + 8);
                // The sum is done in 64 bits so it cannot wrap: a start of 0xFFFFFFF0 with a size
                // of 0x20 fails instead of looking small.
                if (qint64(inicio) + tamanho > dados || descomprimido > kBlocoMaximo)
                    return danificado(QFileInfo(bzs).fileName(),
                                      QStringLiteral("aponta para fora dos dados (bloco %1)").arg(i + 1));
            }
            const QByteArray versos = LeArquivo(bzv, kIndiceMaximo, &ok);
            // A verse entry holds block, offset and size: 10 bytes with a 16-bit size, or 12 bytes
            // with a 32-bit size.
            const int passo = largo ? 12 : 10;
            if (!ok || versos.size() % passo != 0)
                return danificado(QFileInfo(bzv).fileName(), QStringLiteral("não tem o tamanho esperado"));
            // A short index fails unless the testament is wholly absent, that is, with no entries
            // and an empty data file.
            if (versos.size() / passo < entradas[t] && !(versos.isEmpty() && dados == 0))
                return curto(QFileInfo(bzv).fileName(), versos.size() / passo, entradas[t]);
            const auto* v = reinterpret_cast<const uchar*>(versos.constData());
            for (qsizetype i = 0; i < versos.size() / passo; ++i) {
                const uchar* e = v + i * passo;
                const quint32 bloco = Le32(e), deslocamento = Le32(e + 4);
                const quint32 tamanho = largo ? Le32(e + 8) : Le16(e + 8);
                // An entry of size 0 (an empty verse) points to nothing, so it is not checked.
                if (tamanho == 0) continue;
                // The entry must name an existing block and end within that block's decompressed
                // size.
                if (bloco >= quint64(nBlocos) ||
                    qint64(deslocamento) + tamanho > qint64(Le32(b + qsizetype(bloco) * 12 + 8)))
                    return danificado(QFileInfo(bzv).fileName(),
                                      QStringLiteral("aponta para fora dos dados (entrada %1)").arg(i + 1));
            }
        } else {
            // RawText keeps data in a file named just "ot" or "nt", and its .vss entries are a
            // 32-bit offset plus a 16- or 32-bit size (6 or 8 bytes).
            const QString dadosArq = dir.filePath(testamento);
            const QString vss = dir.filePath(testamento + QStringLiteral(".vss"));
            if (!QFileInfo::exists(vss) && !QFileInfo::exists(dadosArq)) continue;
            const qint64 dados = QFileInfo(dadosArq).size();
            const QByteArray versos = LeArquivo(vss, kIndiceMaximo, &ok);
            const int passo = largo ? 8 : 6;
            if (!ok || versos.size() % passo != 0)
                return danificado(QFileInfo(vss).fileName(), QStringLiteral("não tem o tamanho esperado"));
            if (versos.size() / passo < entradas[t] && !(versos.isEmpty() && dados == 0))
                return curto(QFileInfo(vss).fileName(), versos.size() / passo, entradas[t]);
            const auto* v = reinterpret_cast<const uchar*>(versos.constData());
            for (qsizetype i = 0; i < versos.size() / passo; ++i) {
                const uchar* e = v + i * passo;
                const quint32 tamanho = largo ? Le32(e + 4) : Le16(e + 4);
                if (tamanho != 0 && qint64(Le32(e)) + tamanho > dados)
                    return danificado(QFileInfo(vss).fileName(),
                                      QStringLiteral("aponta para fora dos dados (entrada %1)").arg(i + 1));
            }
        }
    }
    return {};
}

// Index entries libsword reads in each testament of a versification (with the book and chapter
// headings): the testament index of its last verse, plus one.
std::array<qint64, 2> EntradasDaVersificacao(const char* versificacao,
                                             const sword::VersificationMgr::System* sistema)
{
    // A testament with no books keeps a count of 0.
    std::array<qint64, 2> r{0, 0};
    const int* maximos = sistema->getBMAX();
    for (int t = 0; t < 2; ++t) {
        if (maximos[t] <= 0) continue;
        // Books are numbered across both testaments: the last Old Testament book is maximos[0]-1,
        // and the last New Testament book is maximos[0]+maximos[1]-1.
        const sword::VersificationMgr::Book* livro =
            sistema->getBook(t == 0 ? maximos[0] - 1 : maximos[0] + maximos[1] - 1);
        sword::VerseKey k;
        k.setVersificationSystem(versificacao);
        // Intros are counted so that the book and chapter heading entries are included. Adding 1
        // turns the last index into a count of entries.
        k.setIntros(true);
        k.setTestament(char(t + 1));
        k.setBook(char(maximos[t]));
        k.setChapter(livro->getChapterMax());
        k.setVerse(livro->getVerseMax(livro->getChapterMax()));
        r[t] = k.getTestamentIndex() + 1;
    }
    return r;
}

} // namespace

QString TextoVersiculoBanco(const QString& texto)
{
    // Collapses inner whitespace and wraps the text in one blank on each side: "  In
    // the\nbeginning " becomes " In the beginning ".
    return QLatin1Char(' ') + texto.simplified() + QLatin1Char(' ');
}

int RemoveMarcacao(QString& texto)
{
    // Tags, Strong's numbers ("H2416", "G5547", bracketed or bare), morphology codes in the
    // forms libsword writes them ("strongMorph:TH8799", "robinson:V-PAI-3S", "(8799)").
    static const QRegularExpression padroes[] = {
        QRegularExpression(QStringLiteral("<[^<>]*>")),
        QRegularExpression(QStringLiteral("\\b(?:strong|strongMorph|robinson|packard|oshm|x-[A-Za-z]+|"
                                          "lemma(?:\\.[A-Za-z]+)?|morph):\\S+"),
                           QRegularExpression::CaseInsensitiveOption),
        QRegularExpression(QStringLiteral("\\b[HG]\\d{1,5}[a-z]?\\b")),
        QRegularExpression(QStringLiteral("\\bTH\\d{4}\\b")),
        QRegularExpression(QStringLiteral("\\(\\s*8\\d{3}\\s*\\)")),
    };
    // Each pattern runs, in order, over text already changed by the earlier ones. Every match
    // counts once and is replaced by a blank, and the text is simplified only when something was
    // removed. Example: "God G2316 said" becomes "God said" and returns 1.
    int removidas = 0;
    for (const QRegularExpression& re : padroes) {
        // A pattern with no match is skipped, so unchanged text is not rebuilt.
        if (!texto.contains(re)) continue;
        QRegularExpressionMatchIterator it = re.globalMatch(texto);
        while (it.hasNext()) {
            it.next();
            ++removidas;
        }
        texto.replace(re, QStringLiteral(" "));
    }
    if (removidas) texto = texto.simplified();
    return removidas;
}

QByteArray SeparaMarcacao(const QByteArray& bruto)
{
    auto palavra = [](char c) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes from 0x80 up (every byte of a multi-byte UTF-8 character), ASCII digits and
        // letters count as word characters; OR-ing 0x20 folds uppercase onto lowercase.
        return u >= 0x80 || (u >= '0' && u <= '9') || ((u | 0x20) >= 'a' && (u | 0x20) <= 'z');
    };
    // Elements whose content the plain text drops.
    auto removido = [](const QByteArray& tag) {
        // Returns the closing tag to skip to for a note or title element: "note type=\"x\"" gives
        // "</note>". "notes" gives nothing, because a letter follows the name.
        for (const char* nome : {"note", "title"})
            if (tag.startsWith(nome) &&
                (tag.size() == qsizetype(std::strlen(nome)) ||
                 !QChar::isLetterOrNumber(uchar(tag.at(qsizetype(std::strlen(nome)))))))
                return QByteArray("</") + nome + '>';
        return QByteArray();
    };
    QByteArray r;
    r.reserve(bruto.size() + 16);
    qsizetype i = 0;
    while (i < bruto.size()) {
        if (bruto.at(i) != '<') {
            r += bruto.at(i++);
            continue;
        }
        // A run of markup with nothing between its tags.
        const qsizetype inicio = i;
        bool separa = false;
        // Goes through a run of adjacent tags. A self-closing tag or a dropped element marks the
        // run as one that separates words, and the whole content of a note or title is passed
        // over.
        while (i < bruto.size() && bruto.at(i) == '<') {
            const qsizetype fim = bruto.indexOf('>', i);
            // A '<' with no '>' after it ends the run.
            if (fim < 0) break;
            const QByteArray tag = bruto.mid(i + 1, fim - i - 1);
            i = fim + 1;
            if (tag.endsWith('/')) {
                separa = true;
            } else if (const QByteArray fecha = removido(tag); !fecha.isEmpty()) {
                separa = true;
                const qsizetype f = bruto.indexOf(fecha, i);
                i = f < 0 ? bruto.size() : f + fecha.size();
            }
        }
        // Nothing was consumed, so the '<' is copied as plain text.
        if (i == inicio) { // a '<' that opens no tag
            r += bruto.at(i++);
            continue;
        }
        // A blank is added only between two word characters: "word<note>x</note>next" becomes
        // "word <note>x</note>next", so the stripped text reads "word next". The markup itself is
        // kept for libsword's filters. Ordinary tags such as <w> do not separate words.
        if (separa && inicio > 0 && i < bruto.size() && palavra(bruto.at(inicio - 1)) && palavra(bruto.at(i)))
            r += ' ';
        r += bruto.mid(inicio, i - inicio);
    }
    return r;
}

Resultado<BibliaModulo> LeModuloBiblia(const QString& pasta, const QString& nome, const QString& origem,
                                       const std::function<void(int, int)>& progresso)
{
    // Converts a message into a failed Resultado<BibliaModulo>.
    auto falha = [](const QString& texto) { return Falha(texto); };
    // The user knows the archive or folder they chose, not where it was unpacked.
    const QString exibido = origem.isEmpty() ? pasta : origem;
    const QDir modsd(QDir(pasta).filePath(QStringLiteral("mods.d")));
    if (!modsd.exists())
        return falha(
            QStringLiteral("\"%1\" não contém um módulo SWORD (falta a pasta mods.d).").arg(exibido));

    // Only errors are logged.
    sword::SWLog::getSystemLog()->setLogLevel(sword::SWLog::LOG_ERROR);
    // No home folder and no system configuration: only the modules of the given tree.
    const QString raiz = QDir(pasta).absolutePath() + QLatin1Char('/');
    const QByteArray caminho = QFile::encodeName(raiz);
    sword::SWMgr mgr(caminho.constData(), true, nullptr, false, false);
    // When no module opened, the message tells a tree with no .conf apart from one whose .conf
    // could not be used.
    if (mgr.getModules().empty()) {
        const QStringList confs = modsd.entryList({QStringLiteral("*.conf")}, QDir::Files);
        if (confs.isEmpty())
            return falha(QStringLiteral("\"%1\" não contém um módulo SWORD (a pasta mods.d não tem "
                                        "nenhum arquivo .conf).")
                             .arg(exibido));
        return falha(QStringLiteral("Nenhum módulo SWORD pôde ser aberto em \"%1\": o arquivo %2 está "
                                    "danificado ou declara um tipo de módulo (ModDrv) desconhecido.")
                         .arg(exibido, confs.join(QStringLiteral(", "))));
    }

    sword::SWModule* modulo = nullptr;
    if (!nome.isEmpty()) {
        // The name is matched ignoring case. The loop does not stop, so if several names differ
        // only in case, the last one wins.
        for (const auto& par : mgr.getModules())
            if (QString::fromUtf8(par.first.c_str()).compare(nome, Qt::CaseInsensitive) == 0)
                modulo = par.second;
        if (!modulo)
            return falha(QStringLiteral("O módulo \"%1\" não foi encontrado. Módulos disponíveis: %2.")
                             .arg(nome, NomesModulos(mgr)));
        if (!EhBiblia(modulo))
            return falha(QStringLiteral("O módulo \"%1\" não é uma Bíblia (tipo: %2).")
                             .arg(nome, QString::fromUtf8(modulo->getType())));
    } else {
        // Without a name, the first Bible in the manager's order is chosen.
        for (const auto& par : mgr.getModules())
            if (!modulo && EhBiblia(par.second)) modulo = par.second;
        // A tree holding one module that is not a Bible reports that module's own type.
        if (!modulo && mgr.getModules().size() == 1) {
            const sword::SWModule* unico = mgr.getModules().begin()->second;
            return falha(QStringLiteral("O módulo \"%1\" não é uma Bíblia (tipo: %2).")
                             .arg(QString::fromUtf8(unico->getName()), QString::fromUtf8(unico->getType())));
        }
        if (!modulo)
            return falha(QStringLiteral("Nenhum dos módulos encontrados é uma Bíblia (módulos: %1).")
                             .arg(NomesModulos(mgr)));
    }

    BibliaModulo b;
    b.nome = QString::fromUtf8(modulo->getName());
    b.descricao = QString::fromUtf8(modulo->getDescription());
    auto entrada = [modulo](const char* chave) {
        const char* v = modulo->getConfigEntry(chave);
        return v ? QString::fromUtf8(v).trimmed() : QString();
    };
    b.versao = entrada("Version");
    b.licenca = entrada("DistributionLicense");
    b.idioma = entrada("Lang");
    // Takes the first non-empty entry of the three.
    for (const char* chave : {"ShortCopyright", "Copyright", "CopyrightHolder"})
        if (b.copyright.isEmpty()) b.copyright = entrada(chave);

    // The data must come from inside the tree: a DataPath with ".." could read any folder.
    const QString dados = entrada("AbsoluteDataPath");
    // canonicalFilePath is empty for a path that does not exist; such a path is then resolved as
    // text against the canonical root.
    const QString dadosReais = QFileInfo(dados).canonicalFilePath();
    const QString raizReal = QFileInfo(raiz).canonicalFilePath() + QLatin1Char('/');
    // A path that does not exist is judged by its text (libsword then reads nothing from it).
    const QString resolvido = dadosReais.isEmpty()
                                  ? QDir::cleanPath(QFileInfo(raiz).canonicalFilePath() + QLatin1Char('/') +
                                                    QDir(raiz).relativeFilePath(QDir::cleanPath(dados)))
                                  : dadosReais;
    // Adding '/' to both paths stops a false prefix match: data in "/tmp/m2" gives "/tmp/m2/",
    // which does not start with the root "/tmp/m/". Data equal to the root passes.
    if (dados.isEmpty() || !(resolvido + QLatin1Char('/')).startsWith(raizReal))
        return falha(QStringLiteral("O DataPath do módulo \"%1\" (%2) aponta para fora da pasta do módulo.")
                         .arg(b.nome, entrada("DataPath")));

    // The entry's presence marks the module as locked even when its value is empty. An empty key
    // is refused here; a wrong key shows only later, when no verse has text.
    if (modulo->getConfigEntry("CipherKey")) {
        b.cifrado = true;
        if (entrada("CipherKey").isEmpty())
            return falha(QStringLiteral("O módulo \"%1\" está bloqueado: falta a chave (CipherKey) que o "
                                        "desbloqueia.")
                             .arg(b.nome));
    }

    // A declared versification must match a known system name exactly, case included.
    const QString declarada = entrada("Versification");
    if (!declarada.isEmpty()) {
        bool conhecida = false;
        for (const sword::SWBuf& s :
             sword::VersificationMgr::getSystemVersificationMgr()->getVersificationSystems())
            if (declarada == QString::fromUtf8(s.c_str())) conhecida = true;
        if (!conhecida)
            return falha(QStringLiteral("A versificação \"%1\" do módulo \"%2\" é desconhecida.")
                             .arg(declarada, b.nome));
    }

    // Options are switched off before FiltrosLimpeza runs, so the option filters the .conf added
    // are already off when opcao finds them.
    DesligaOpcoes(mgr);
    const char* codificacao = modulo->getConfigEntry("Encoding");
    const bool utf8 = codificacao && qstricmp(codificacao, "UTF-8") == 0;

    // The module owns its key; moving that key is how the text of a verse is chosen.
    auto* chave = dynamic_cast<sword::VerseKey*>(modulo->getKey());
    if (!chave) return falha(QStringLiteral("O módulo \"%1\" não é organizado por versículos.").arg(b.nome));
    // With intros off, positions are set only by book, chapter and verse.
    chave->setIntros(false);
    b.versificacao = QString::fromUtf8(chave->getVersificationSystem());
    const sword::VersificationMgr::System* sistema =
        sword::VersificationMgr::getSystemVersificationMgr()->getVersificationSystem(
            chave->getVersificationSystem());
    if (!sistema)
        return falha(QStringLiteral("A versificação \"%1\" do módulo é desconhecida.").arg(b.versificacao));
    const int* maximos = sistema->getBMAX();

    // Before libsword reads any text.
    const QString driver = entrada("ModDrv");
    // Only zText and RawText drivers have their indexes checked, and they use the same data folder
    // checked above.
    if (driver.startsWith(QLatin1String("zText"), Qt::CaseInsensitive) ||
        driver.startsWith(QLatin1String("RawText"), Qt::CaseInsensitive))
        if (const Resultado<> r =
                VerificaIndices(dadosReais.isEmpty() ? resolvido : dadosReais, driver, entrada("BlockType"),
                                EntradasDaVersificacao(chave->getVersificationSystem(), sistema));
            !r)
            return falha(r.erro());

    // Our books by their OSIS names; deuterocanonical books of the versification are left out.
    int posicoes[NumeroLivros];
    QSet<int> usados;
    QHash<QByteArray, int> porNome;
    // Maps each OSIS name to its book number in the versification's own order.
    for (int n = 0; n < sistema->getBookCount(); ++n)
        porNome.insert(QByteArray(sistema->getBook(n)->getOSISName()), n);
    for (int i = 0; i < NumeroLivros; ++i) {
        posicoes[i] = porNome.value(QByteArray(kOsis[i]), -1);
        if (posicoes[i] < 0)
            return falha(QStringLiteral("A versificação \"%1\" do módulo não tem o livro %2 (%3).")
                             .arg(b.versificacao, NomeLivro(TabelaLivros[i]), QString::fromLatin1(kOsis[i])));
        usados.insert(posicoes[i]);
    }
    // Books of the versification that are not among our 66 are recorded as left out.
    for (int n = 0; n < sistema->getBookCount(); ++n)
        if (!usados.contains(n)) b.livrosDeixados << QString::fromUtf8(sistema->getBook(n)->getOSISName());

    // Turns a book number counted across the versification into a book number within its
    // testament. With 39 books in the first testament, n=39 gives testament 2 and book 1.
    auto posiciona = [&](int livro, int c, int v) {
        const int n = posicoes[livro];
        const int testamento = n < maximos[0] ? 1 : 2;
        chave->setTestament(static_cast<char>(testamento));
        chave->setBook(static_cast<char>(testamento == 1 ? n + 1 : n + 1 - maximos[0]));
        chave->setChapter(c);
        chave->setVerse(v);
    };

    Marcacao tipo = MarcacaoDeclarada(modulo);
    const bool semTipo = tipo == Marcacao::Nenhuma;
    // Without declared markup, the first verse of four books is sampled (kOsis positions 0, 18, 39
    // and 42: Gen, Ps, Matt and John), stopping at the first markup found.
    if (semTipo) {
        for (const auto& [livro, cap] :
             {std::pair{0, 1}, std::pair{18, 1}, std::pair{39, 1}, std::pair{42, 1}}) {
            posiciona(livro, cap, 1);
            tipo = MarcacaoDoTexto(QByteArray(modulo->getRawEntry()));
            if (tipo != Marcacao::Nenhuma) break;
        }
    }
    FiltrosLimpeza filtros;
    filtros.aplica(modulo, tipo, semTipo);

    // Position of "Ps" in kOsis.
    const int salmos = 18;
    int comTexto = 0;
    b.versiculos.reserve(32000);
    for (int i = 0; i < NumeroLivros; ++i) {
        // Progress is reported once per book, as (i, 66), before that book is read.
        if (progresso) progresso(i, NumeroLivros);
        const sword::VersificationMgr::Book* livro = sistema->getBook(posicoes[i]);
        b.livros[i].capitulos = livro->getChapterMax();
        for (int c = 1; c <= livro->getChapterMax(); ++c) {
            const int versos = livro->getVerseMax(c);
            // This count includes every verse of the versification, empty ones too; comTexto
            // counts only verses with text.
            b.livros[i].versiculos += versos;
            for (int v = 1; v <= versos; ++v) {
                posiciona(i, c, v);
                // Markup between two words leaves a blank; libsword drops it with the markup.
                const QByteArray separado = SeparaMarcacao(QByteArray(modulo->getRawEntry()));
                const char* bruto = modulo->stripText(separado.constData(), int(separado.size()));
                VersiculoModulo verso;
                verso.livro = i;
                verso.capitulo = c;
                verso.versiculo = v;
                verso.maxVersiculo = versos;
                verso.texto = (utf8 ? QString::fromUtf8(bruto) : QString::fromLatin1(bruto)).simplified();
                b.marcacoesRemovidas += RemoveMarcacao(verso.texto);
                if (i == salmos) {
                    const char* cru = modulo->getRawEntry();
                    // A cheap substring test comes before the regular expressions.
                    if (std::strstr(cru, "canonical")) {
                        const TituloSalmo t =
                            TituloCanonico(utf8 ? QString::fromUtf8(cru) : QString::fromLatin1(cru));
                        // The title is added only when the stripped text does not already begin
                        // with it, and each addition is counted in titulosSalmos.
                        if (!t.texto.isEmpty() && !verso.texto.startsWith(t.texto)) {
                            verso.texto = (t.texto + t.separador + verso.texto).simplified();
                            ++b.titulosSalmos;
                        }
                    }
                }
                if (!verso.texto.isEmpty()) {
                    ++comTexto;
                    ++b.livros[i].comTexto;
                }
                b.versiculos.push_back(std::move(verso));
            }
        }
    }
    // No verse with text means a wrong key for a locked module, and an empty module otherwise.
    if (comTexto == 0) {
        if (b.cifrado)
            return falha(QStringLiteral("O módulo \"%1\" está bloqueado: a chave (CipherKey) não o "
                                        "desbloqueia.")
                             .arg(b.nome));
        return falha(
            QStringLiteral("O módulo \"%1\" não tem texto: nenhum versículo pôde ser lido.").arg(b.nome));
    }
    return b;
}

namespace {

// The field order must match operator>> exactly. Values are narrowed on the way: the book to 8
// bits, and chapter and verse numbers to 16 bits.
QDataStream& operator<<(QDataStream& s, const BibliaModulo& b)
{
    s << b.nome << b.descricao << b.versificacao << b.versao << b.licenca << b.cifrado;
    for (const LivroModulo& l : b.livros)
        s << qint32(l.capitulos) << qint32(l.versiculos) << qint32(l.comTexto);
    s << quint32(b.versiculos.size());
    for (const VersiculoModulo& v : b.versiculos)
        s << qint8(v.livro) << qint16(v.capitulo) << qint16(v.versiculo) << qint16(v.maxVersiculo) << v.texto;
    s << b.livrosDeixados << qint32(b.marcacoesRemovidas) << qint32(b.titulosSalmos);
    s << b.idioma << b.copyright;
    return s;
}

QDataStream& operator>>(QDataStream& s, BibliaModulo& b)
{
    s >> b.nome >> b.descricao >> b.versificacao >> b.versao >> b.licenca >> b.cifrado;
    for (LivroModulo& l : b.livros) {
        qint32 c, v, t;
        s >> c >> v >> t;
        l = {c, v, t};
    }
    quint32 n = 0;
    s >> n;
    // A count over 100000 is marked corrupt before resize, so a bad count cannot make it allocate
    // a huge vector.
    if (n > 100000) {
        s.setStatus(QDataStream::ReadCorruptData);
        return s;
    }
    b.versiculos.resize(n);
    for (VersiculoModulo& v : b.versiculos) {
        qint8 livro;
        qint16 c, ve, m;
        s >> livro >> c >> ve >> m >> v.texto;
        v.livro = livro;
        v.capitulo = c;
        v.versiculo = ve;
        v.maxVersiculo = m;
        // A book outside 0..65 marks the stream corrupt; reading goes on, and LeituraSerializada
        // checks the status at the end.
        if (v.livro < 0 || v.livro >= NumeroLivros) s.setStatus(QDataStream::ReadCorruptData);
    }
    qint32 marcacoes, titulos;
    s >> b.livrosDeixados >> marcacoes >> titulos;
    b.marcacoesRemovidas = marcacoes;
    b.titulosSalmos = titulos;
    s >> b.idioma >> b.copyright;
    return s;
}

} // namespace

QByteArray SerializaLeitura(const Resultado<BibliaModulo>& r)
{
    QByteArray saida;
    QDataStream s(&saida, QIODevice::WriteOnly);
    // A leading bool says what follows: the module when true, the error text when false.
    s << r.ok();
    if (r.ok())
        s << *r;
    else
        s << r.erro();
    return saida;
}

Resultado<BibliaModulo> LeituraSerializada(const QByteArray& dados)
{
    const QString danificado = QStringLiteral("O módulo está danificado: a leitura falhou.");
    QDataStream s(dados);
    bool ok = false;
    s >> ok;
    // Any stream error gives the generic "damaged" message; the reader's own error text is used
    // only when it decoded intact.
    if (s.status() != QDataStream::Ok) return Falha(danificado);
    if (!ok) {
        QString erro;
        s >> erro;
        return Falha(s.status() == QDataStream::Ok ? erro : danificado);
    }
    BibliaModulo b;
    s >> b;
    if (s.status() != QDataStream::Ok) return Falha(danificado);
    return b;
}

// Books with no verse that has text, by their abbreviations.
QStringList LivrosSemTexto(const BibliaModulo& b)
{
    QStringList r;
    for (int i = 0; i < NumeroLivros; ++i)
        if (b.livros[i].comTexto == 0) r << SiglaLivro(TabelaLivros[i]);
    return r;
}

Resultado<> VerificaTextoModulo(const BibliaModulo& b, bool parcial)
{
    // A real Bible leaves a handful of verses empty (the default module: 2 of 31,104), where
    // its text tradition omits them; damage leaves whole blocks empty.
    constexpr double kVaziosAceitos = 0.01;
    QStringList vazios;
    qint64 versos = 0, comTexto = 0;
    for (int i = 0; i < NumeroLivros; ++i) {
        // Books with no text are left out of the totals, so a partial module is judged only on the
        // books it has.
        if (b.livros[i].comTexto == 0) {
            vazios << NomeLivro(TabelaLivros[i]);
            continue;
        }
        versos += b.livros[i].versiculos;
        comTexto += b.livros[i].comTexto;
    }
    const QString bloqueado =
        b.cifrado ? QStringLiteral(" O módulo está bloqueado: a chave (CipherKey) não o desbloqueia.")
                  : QString();
    // Unless parcial, any book with no text fails, and the message gives their count and names.
    if (!vazios.isEmpty() && !parcial)
        return Falha(QStringLiteral("O módulo \"%1\" está danificado ou incompleto: %2 sem texto: %3.%4")
                         .arg(b.nome,
                              vazios.size() == 1 ? QStringLiteral("1 livro")
                                                 : QStringLiteral("%1 livros").arg(vazios.size()),
                              vazios.join(QStringLiteral(", ")), bloqueado));
    const qint64 semTexto = versos - comTexto;
    // Example: 31102 verses give a limit of 311.02, so 311 empty verses pass and 312 fail.
    if (versos > 0 && double(semTexto) > kVaziosAceitos * double(versos)) {
        QStringList livros;
        for (int i = 0; i < NumeroLivros; ++i) {
            const LivroModulo& l = b.livros[i];
            // A book is named when its empty verses exceed max(2, verses/20): a 50-verse book is
            // named from 3 empty verses, and a 1000-verse book from 51.
            if (l.comTexto > 0 && l.versiculos - l.comTexto > qMax(2, l.versiculos / 20))
                livros << QStringLiteral("%1 (%2 de %3)")
                              .arg(NomeLivro(TabelaLivros[i]))
                              .arg(l.versiculos - l.comTexto)
                              .arg(l.versiculos);
        }
        return Falha(
            QStringLiteral("O módulo \"%1\" está danificado: %2 de %3 versículos estão sem texto%4.%5")
                .arg(b.nome)
                .arg(semTexto)
                .arg(versos)
                .arg(livros.isEmpty() ? QString()
                                      : QStringLiteral(" (%1)").arg(livros.join(QStringLiteral(", "))),
                     bloqueado));
    }
    return {};
}
