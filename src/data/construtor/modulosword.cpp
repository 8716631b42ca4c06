/*
 * Reads a Bible text from a SWORD module tree with libsword and returns it in the program's
 * 66-book order. LeModuloBiblia opens only the given tree and chooses a module. It switches off
 * the filter options that would add notes or markup, checks that the versification has the 66
 * books in kOsis order, and then visits every verse by moving the module's own VerseKey and
 * reading the stripped text. The result holds every verse of the versification, empty ones
 * included, together with per-book chapter and verse counts.
 */
#include "data/construtor/modulosword.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <cstring>
#include <memory>
#include <swkey.h>
#include <swlog.h>
#include <swmgr.h>
#include <swmodule.h>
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
    static const QSet<QString> s = {QStringLiteral("Hebrew Vowel Points"),
                                    QStringLiteral("Hebrew Cantillation"), QStringLiteral("Greek Accents"),
                                    QStringLiteral("Arabic Vowel Points")};
    return s;
}

void DesligaOpcoes(sword::SWMgr& mgr)
{
    // For each global option outside the kept set, a value named "Off" is applied when the option
    // offers one. Options with no "Off" value are left unchanged.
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

} // namespace

QString TextoVersiculoBanco(const QString& texto)
{
    // For example, "  No   princípio " becomes " No princípio ".
    return QLatin1Char(' ') + texto.simplified() + QLatin1Char(' ');
}

Resultado<BibliaModulo> LeModuloBiblia(const QString& pasta, const QString& nome)
{
    // Every failure carries a Portuguese message meant for the user.
    auto falha = [](const QString& texto) { return Falha(texto); };
    if (!QDir(pasta).exists(QStringLiteral("mods.d")))
        return falha(QStringLiteral("\"%1\" não contém um módulo SWORD (falta a pasta mods.d).").arg(pasta));

    sword::SWLog::getSystemLog()->setLogLevel(sword::SWLog::LOG_ERROR);
    // No home folder and no system configuration: only the modules of the given tree.
    const QByteArray caminho = QFile::encodeName(QDir(pasta).absolutePath() + QLatin1Char('/'));
    sword::SWMgr mgr(caminho.constData(), true, nullptr, false, false);
    if (mgr.getModules().empty())
        return falha(QStringLiteral("Nenhum módulo SWORD foi encontrado em \"%1\".").arg(pasta));

    sword::SWModule* modulo = nullptr;
    if (!nome.isEmpty()) {
        // Every module name is compared without a break, so when two names differ only in case,
        // the last one listed wins.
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
        for (const auto& par : mgr.getModules())
            if (!modulo && EhBiblia(par.second)) modulo = par.second;
        // A tree holding a single module that is not a Bible gets a message naming that module and
        // its type, instead of the generic list.
        if (!modulo && mgr.getModules().size() == 1) {
            const sword::SWModule* unico = mgr.getModules().begin()->second;
            return falha(QStringLiteral("O módulo \"%1\" não é uma Bíblia (tipo: %2).")
                             .arg(QString::fromUtf8(unico->getName()), QString::fromUtf8(unico->getType())));
        }
        if (!modulo)
            return falha(QStringLiteral("Nenhum dos módulos encontrados é uma Bíblia (módulos: %1).")
                             .arg(NomesModulos(mgr)));
    }
    // Options are switched off after a module is chosen and before any text is read.
    DesligaOpcoes(mgr);

    BibliaModulo b;
    b.nome = QString::fromUtf8(modulo->getName());
    b.descricao = QString::fromUtf8(modulo->getDescription());
    const char* codificacao = modulo->getConfigEntry("Encoding");
    // Without an Encoding entry, or with any value other than UTF-8, the text is read as Latin-1.
    const bool utf8 = codificacao && qstricmp(codificacao, "UTF-8") == 0;

    // The module owns its key; moving that key is how the text of a verse is chosen.
    auto* chave = dynamic_cast<sword::VerseKey*>(modulo->getKey());
    // The cast fails for a module whose key is not a VerseKey, and that module is refused.
    if (!chave) return falha(QStringLiteral("O módulo \"%1\" não é organizado por versículos.").arg(b.nome));
    // With intros off, the key does not stop on book or chapter introductions.
    chave->setIntros(false);
    b.versificacao = QString::fromUtf8(chave->getVersificationSystem());
    const sword::VersificationMgr::System* sistema =
        sword::VersificationMgr::getSystemVersificationMgr()->getVersificationSystem(
            chave->getVersificationSystem());
    if (!sistema)
        return falha(QStringLiteral("A versificação \"%1\" do módulo é desconhecida.").arg(b.versificacao));
    const int* maximos = sistema->getBMAX();
    // getBMAX holds the book count of each testament; the check requires exactly 39 and then 27,
    // 66 in all.
    if (sistema->getBookCount() != NumeroLivros || maximos[0] != 39 || maximos[1] != 27)
        return falha(
            QStringLiteral("A versificação \"%1\" do módulo não tem os 66 livros (39 do Antigo e 27 do Novo "
                           "Testamento); tem %2.")
                .arg(b.versificacao)
                .arg(sistema->getBookCount()));
    // Position i must carry the name kOsis[i]. The first mismatch is reported with its 1-based
    // position.
    for (int i = 0; i < NumeroLivros; ++i)
        if (std::strcmp(sistema->getBook(i)->getOSISName(), kOsis[i]) != 0)
            return falha(
                QStringLiteral(
                    "A versificação \"%1\" do módulo traz os livros em outra ordem (posição %2: %3).")
                    .arg(b.versificacao)
                    .arg(i + 1)
                    .arg(QString::fromUtf8(sistema->getBook(i)->getOSISName())));

    int comTexto = 0;
    // The vector is reserved up front so that pushing every verse does not keep reallocating it.
    b.versiculos.reserve(32000);
    for (int i = 0; i < NumeroLivros; ++i) {
        const sword::VersificationMgr::Book* livro = sistema->getBook(i);
        // The key addresses a book by testament and position within it. With maximos[0] = 39,
        // index 0 (Gen) gives testament 1, position 1, and index 39 (Matt) gives testament 2,
        // position 1.
        const int testamento = i < maximos[0] ? 1 : 2;
        const int posicao = testamento == 1 ? i + 1 : i + 1 - maximos[0];
        b.livros[i].capitulos = livro->getChapterMax();
        for (int c = 1; c <= livro->getChapterMax(); ++c) {
            const int versos = livro->getVerseMax(c);
            b.livros[i].versiculos += versos;
            for (int v = 1; v <= versos; ++v) {
                // Testament, book, chapter and verse are all set again for every verse.
                chave->setTestament(static_cast<char>(testamento));
                chave->setBook(static_cast<char>(posicao));
                chave->setChapter(c);
                chave->setVerse(v);
                // The text comes from the entry at the key's current position, filtered by the
                // options switched off earlier.
                const char* bruto = modulo->stripText();
                VersiculoModulo verso;
                verso.livro = i;
                verso.capitulo = c;
                verso.versiculo = v;
                verso.maxVersiculo = versos;
                // Blanks are collapsed and trimmed here; the padding from TextoVersiculoBanco is
                // not applied.
                verso.texto = (utf8 ? QString::fromUtf8(bruto) : QString::fromLatin1(bruto)).simplified();
                // Empty verses stay in the list but are not counted as text.
                if (!verso.texto.isEmpty()) ++comTexto;
                b.versiculos.push_back(std::move(verso));
            }
        }
    }
    // Only a module with no text in any verse is refused; a module with some empty books passes.
    if (comTexto == 0)
        return falha(
            QStringLiteral("O módulo \"%1\" não tem texto: nenhum versículo pôde ser lido.").arg(b.nome));
    return b;
}
