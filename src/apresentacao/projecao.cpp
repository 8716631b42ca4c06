/*
 * Steps a full-screen projection verse by verse through a list of books, and decides which screen
 * shows it and which keys close it. PassosBiblia::carrega must run first: it fixes the book list
 * and the connection and reads book names and chapter counts. Verse counts per book are then read
 * on demand by versiculosDe, and texto keeps a single chapter's texts in memory. anterior and
 * proximo change a PosicaoBiblia in place and leave it untouched when there is nowhere to go. The
 * screen and key functions are pure calculations on their arguments.
 */
#include "apresentacao/projecao.h"

#include "banco/sql.h"
#include "biblia/livros.h"
#include "biblia/textobiblia.h"

#include <QSqlQuery>

Resultado<> PassosBiblia::carrega(const QStringList& siglas, const QString& conexao)
{
    // Every cache is reset, so a reload with another list or connection never serves counts or
    // texts of the previous one.
    m_conexao = conexao;
    m_livros.clear();
    m_textos.clear();
    m_capituloCarregado.clear();
    m_siglas = siglas;
    // An empty list means every book of TabelaLivros, in that table's order.
    if (m_siglas.isEmpty())
        for (const Livro& l : TabelaLivros)
            m_siglas << SiglaLivro(l);
    Resultado<QSqlQuery> q = AbreConsulta(
        QStringLiteral("select livro, nome, capitulos from livros order by codigo"), {}, conexao);
    if (!q) return Falha(q.erro());
    while (q->next()) {
        const QString sigla = q->value(0).toString();
        // Books outside m_siglas are not stored, so livro returns null for them and stepping
        // cannot enter them.
        if (!m_siglas.contains(sigla)) continue;
        m_livros.insert(sigla, InfoLivro{q->value(1).toString(), q->value(2).toInt(), {}});
    }
    return {};
}

PassosBiblia::InfoLivro* PassosBiblia::livro(const QString& sigla)
{
    auto it = m_livros.find(sigla);
    return it == m_livros.end() ? nullptr : &*it;
}

int PassosBiblia::versiculosDe(const QString& sigla, int capitulo)
{
    InfoLivro* l = livro(sigla);
    if (!l || capitulo < 1) return 0;
    // A book's verse counts are read on its first query; if the read fails the list stays empty
    // and the next query tries again.
    if (l->versiculos.isEmpty()) {
        const Resultado<QList<CapituloDoLivro>> lidos =
            TextoBibliaDaConexao(m_conexao)->capitulosDoLivro(sigla);
        if (!lidos) return 0;
        // One slot per chapter, initialised to 0; chapters the read does not return stay 0, and
        // chapter numbers outside 1..capitulos are ignored.
        QList<int> contas(l->capitulos, 0);
        for (const CapituloDoLivro& c : *lidos)
            if (c.capitulo >= 1 && c.capitulo <= contas.size()) contas[c.capitulo - 1] = c.versiculos;
        l->versiculos = contas;
    }
    // A chapter past the stored counts gives 0, e.g. chapter 4 of a book with 3 chapters.
    return capitulo <= l->versiculos.size() ? l->versiculos.at(capitulo - 1) : 0;
}

void PassosBiblia::anterior(PosicaoBiblia& p)
{
    // Inside a chapter only the verse changes; at verse 1 of chapter 5, whose chapter 4 has 20
    // verses, the result is 4:20.
    if (p.versiculo >= 2) {
        --p.versiculo;
        return;
    }
    if (p.capitulo >= 2) {
        const int v = versiculosDe(p.sigla, p.capitulo - 1);
        if (v > 0) p = {p.sigla, p.capitulo - 1, v};
        return;
    }
    const qsizetype i = m_siglas.indexOf(p.sigla);
    // Position 0 is the first book and -1 is a book not in the list; both leave the position as it
    // is.
    if (i <= 0) return;
    const QString sigla = m_siglas.at(i - 1);
    const InfoLivro* l = livro(sigla);
    if (!l || l->capitulos < 1) return;
    const int capitulo = l->capitulos;
    const int v = versiculosDe(sigla, capitulo);
    // The previous book is entered at its last chapter's last verse, and only when that count is
    // known.
    if (v > 0) p = {sigla, capitulo, v};
}

void PassosBiblia::proximo(PosicaoBiblia& p)
{
    const int maximo = versiculosDe(p.sigla, p.capitulo);
    // With the current chapter's count unknown, there is no way to tell whether this is the last
    // verse, so the position stays.
    if (maximo == 0) return;
    if (p.versiculo < maximo) {
        ++p.versiculo;
        return;
    }
    const InfoLivro* l = livro(p.sigla);
    if (l && p.capitulo < l->capitulos) {
        p = {p.sigla, p.capitulo + 1, 1};
        return;
    }
    const qsizetype i = m_siglas.indexOf(p.sigla);
    // The next book must be in the list and among the books read; it is entered at 1:1 without
    // reading its counts.
    if (i < 0 || i + 1 >= m_siglas.size() || !livro(m_siglas.at(i + 1))) return;
    p = {m_siglas.at(i + 1), 1, 1};
}

QString PassosBiblia::referencia(const PosicaoBiblia& p) const
{
    const auto it = m_livros.constFind(p.sigla);
    // A book missing from the stored names shows its abbreviation instead.
    const QString nome = it == m_livros.constEnd() ? p.sigla : it->nome;
    return QStringLiteral("%1 %2:%3").arg(nome).arg(p.capitulo).arg(p.versiculo);
}

Resultado<QString> PassosBiblia::texto(const PosicaoBiblia& p)
{
    // The cache holds one chapter under the key "sigla@capitulo"; stepping within it reads
    // nothing, and crossing into another chapter reads that chapter whole.
    const QString chave = p.sigla + QLatin1Char('@') + QString::number(p.capitulo);
    if (chave != m_capituloCarregado) {
        const Resultado<QList<VersiculoBiblia>> lidos =
            TextoBibliaDaConexao(m_conexao)->capitulo(p.sigla, p.capitulo);
        // On a failed read the previous chapter's texts and key are kept.
        if (!lidos) return lidos.falha();
        m_textos.clear();
        for (const VersiculoBiblia& v : *lidos)
            m_textos.insert(v.versiculo, v.texto);
        m_capituloCarregado = chave;
    }
    return m_textos.value(p.versiculo);
}

int TelaDaProjecao(int monitorPadrao, int numeroTelas)
{
    // Only setting 1 with at least two screens gives screen 1; setting 1 with a single screen, or
    // any other setting, gives 0.
    return monitorPadrao == 1 && numeroTelas > 1 ? 1 : 0;
}

bool EscondePonteiroNaProjecao(int monitorPadrao, int numeroTelas)
{
    // The pointer is hidden whenever the projection lands on the first screen.
    return TelaDaProjecao(monitorPadrao, numeroTelas) == 0;
}

bool TeclaFechaProjecao(int tecla, Qt::KeyboardModifiers modificadores)
{
    // Arrows on the numeric pad carry the keypad flag; it is not a key the presenter holds.
    modificadores &= ~Qt::KeypadModifier;
    // Exactly Alt keeps the screen open with any key; Alt together with Shift does not count and
    // is judged by the key alone.
    if (modificadores == Qt::AltModifier) return false;
    // F1 opens the help over the projection, which stays.
    if (tecla == Qt::Key_F1 && modificadores == Qt::NoModifier) return false;
    // Tab, Left and Right never close, whatever modifiers are held.
    return tecla != Qt::Key_Tab && tecla != Qt::Key_Left && tecla != Qt::Key_Right;
}

QRect AreaDaProjecao(int monitorPadrao, const QList<QRect>& telas)
{
    if (telas.isEmpty()) return {};
    // The index is always valid: 1 is chosen only when the list holds more than one screen.
    return telas.at(TelaDaProjecao(monitorPadrao, int(telas.size())));
}
