/*
 * Implements TextoBiblia over the biblia table of one named database connection, which the object
 * keeps only by name and hands to each query. The single-verse, range, chapter and count lookups
 * run bound QSqlQuery statements with the book key passed through ChaveLivro. LeVersiculo maps the
 * five columns that kColunas selects. The full walks use the raw SQLite handle when one is
 * available and fall back to QSqlQuery otherwise. TextoBibliaDaConexao is the only constructor
 * exposed, and it does not open the connection itself.
 */
#include "biblia/textobiblia.h"

#include "banco/sql.h"
#include "biblia/referencias.h"

#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <cstring>
#include <limits>
#include <sqlite3.h>

namespace {

// The column positions rely on the order codigo, livro, capitulo, versiculo, texto, which kColunas
// and the fallback walk both select.
VersiculoBiblia LeVersiculo(const QSqlQuery& q)
{
    VersiculoBiblia v;
    v.codigo = q.value(0).toLongLong();
    v.livro = q.value(1).toString();
    v.capitulo = q.value(2).toInt();
    v.versiculo = q.value(3).toInt();
    v.texto = q.value(4).toString();
    return v;
}

// The trailing blank lets callers append "where ..." or "order by ..." directly.
const QString kColunas = QStringLiteral("select codigo, livro, capitulo, versiculo, texto from biblia ");

class TextoBibliaSQL final : public TextoBiblia
{
public:
    explicit TextoBibliaSQL(QString conexao) : m_conexao(std::move(conexao)) {}

    Resultado<std::optional<VersiculoBiblia>> versiculo(const QString& livro, int capitulo,
                                                        int versiculo) const override
    {
        // When several rows share one place, the lowest code wins.
        QSqlQuery q =
            CriaQuery(kColunas + QStringLiteral("where livro = ? and capitulo = ? and versiculo = ? "
                                                "order by codigo limit 1"),
                      {ChaveLivro(livro), capitulo, versiculo}, m_conexao);
        if (!q.exec()) return Falha(TextoErroSQL(q));
        // An empty optional is a success meaning "no such verse", distinct from a failed query.
        if (!q.next()) return std::optional<VersiculoBiblia>();
        return std::optional<VersiculoBiblia>(LeVersiculo(q));
    }

    Resultado<QList<VersiculoBiblia>> trecho(const QString& livro, int capitulo, int de,
                                             int ate) const override
    {
        // "between" includes both ends: de=3 and ate=5 gives verses 3, 4 and 5. An ate past the
        // last verse just yields fewer rows, and de greater than ate yields none.
        return lista(kColunas +
                         QStringLiteral("where livro = ? and capitulo = ? and versiculo between ? and ? "
                                        "order by versiculo, codigo"),
                     {ChaveLivro(livro), capitulo, de, ate});
    }

    Resultado<QList<VersiculoBiblia>> capitulo(const QString& livro, int capitulo) const override
    {
        return lista(kColunas + QStringLiteral("where livro = ? and capitulo = ? order by versiculo, codigo"),
                     {ChaveLivro(livro), capitulo});
    }

    Resultado<QList<CapituloDoLivro>> capitulosDoLivro(const QString& livro) const override
    {
        // A chapter's count is the largest maxVersiculo among its rows, taking the verse number
        // where maxVersiculo is null. For example, rows 1..31 with null maxVersiculo give 31.
        QSqlQuery q =
            CriaQuery(QStringLiteral("select capitulo, max(coalesce(maxVersiculo, versiculo)) from biblia "
                                     "where livro = ? group by capitulo order by capitulo"),
                      {ChaveLivro(livro)}, m_conexao);
        if (!q.exec()) return Falha(TextoErroSQL(q));
        QList<CapituloDoLivro> r;
        while (q.next())
            r.append(CapituloDoLivro{q.value(0).toInt(), q.value(1).toInt()});
        return r;
    }

    Resultado<int> versiculosDoCapitulo(const QString& livro, int capitulo) const override
    {
        QSqlQuery q = CriaQuery(QStringLiteral("select maxVersiculo from biblia where livro = ? and "
                                               "capitulo = ? order by versiculo limit 1"),
                                {ChaveLivro(livro), capitulo}, m_conexao);
        if (!q.exec()) return Falha(TextoErroSQL(q));
        if (!q.next()) return 0;
        // A null value reads as 0 and a negative one becomes 0; a value above the int range
        // becomes the int maximum.
        return std::clamp<qint64>(q.value(0).toLongLong(), 0, std::numeric_limits<int>::max());
    }

    Resultado<> percorre(const std::function<bool(const VersiculoBiblia&)>& visita) const override
    {
        return varre(visita, true);
    }

    Resultado<> percorreSemTexto(const std::function<bool(const VersiculoBiblia&)>& visita) const override
    {
        return varre(visita, false);
    }

private:
    // The whole text is read at start-up and for the search's copy: straight from SQLite when the
    // connection is SQLite (a QVariant per column made it three times as slow), one book key
    // object per book.
    Resultado<> varre(const std::function<bool(const VersiculoBiblia&)>& visita, bool comTexto) const
    {
        const QSqlDatabase db = Conexao(m_conexao);
        // Nothing here opens the connection; it must already be open under m_conexao.
        if (!db.isOpen()) return Falha(QStringLiteral("Banco de dados fechado."));
        sqlite3* banco = HandleSQLite(db);
        if (!banco) {
            QSqlQuery q = CriaQuery(kColunas + QStringLiteral("order by codigo"), {}, m_conexao);
            // Forward-only, so the rows are not cached while the whole text is walked.
            q.setForwardOnly(true);
            if (!q.exec()) return Falha(TextoErroSQL(q));
            while (q.next()) {
                VersiculoBiblia v = LeVersiculo(q);
                // The text is cleared so that both modes hand the visitor verses of the same
                // shape.
                if (!comTexto) v.texto = QString();
                if (!visita(v)) break;
            }
            return {};
        }
        // Without the text, the statement leaves out the fifth column, so no verse text is read at
        // all.
        const char* sql = comTexto
                              ? "select codigo, livro, capitulo, versiculo, texto from biblia order by codigo"
                              : "select codigo, livro, capitulo, versiculo from biblia order by codigo";
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(banco, sql, -1, &st, nullptr) != SQLITE_OK)
            return Falha(QString::fromUtf8(sqlite3_errmsg(banco)));
        // v and livro are reused across rows. The book string is decoded only when the key bytes
        // differ from the previous row, so with rows GN, GN, ..., EX it is decoded once at GN's
        // first row and once at EX's.
        VersiculoBiblia v;
        QByteArray livro;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            v.codigo = sqlite3_column_int64(st, 0);
            const char* l = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            const int nl = sqlite3_column_bytes(st, 1);
            if (livro.size() != nl || std::memcmp(livro.constData(), l, size_t(nl)) != 0) {
                livro = QByteArray(l, nl);
                v.livro = QString::fromUtf8(livro);
            }
            v.capitulo = sqlite3_column_int(st, 2);
            v.versiculo = sqlite3_column_int(st, 3);
            if (comTexto)
                v.texto = sqlite3_column_type(st, 4) == SQLITE_NULL
                              ? QString()
                              : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 4)),
                                                  sqlite3_column_bytes(st, 4));
            // The visitor stopping counts as a normal end: rc is set to SQLITE_DONE, so no error
            // text is taken.
            if (!visita(v)) {
                rc = SQLITE_DONE;
                break;
            }
        }
        // The error text is read before the statement is finalized. Finalizing runs on both the
        // success and the error path.
        const QString erro = rc == SQLITE_DONE ? QString() : QString::fromUtf8(sqlite3_errmsg(banco));
        sqlite3_finalize(st);
        if (!erro.isEmpty()) return Falha(erro);
        return {};
    }

    // Shared by trecho and capitulo.
    Resultado<QList<VersiculoBiblia>> lista(const QString& sql, const QVariantList& valores) const
    {
        QSqlQuery q = CriaQuery(sql, valores, m_conexao);
        if (!q.exec()) return Falha(TextoErroSQL(q));
        QList<VersiculoBiblia> r;
        while (q.next())
            r.append(LeVersiculo(q));
        return r;
    }

    QString m_conexao;
};

} // namespace

// TextoDaTraducao opens a translation's connection before it calls this function.
std::unique_ptr<TextoBiblia> TextoBibliaDaConexao(const QString& conexao)
{
    return std::make_unique<TextoBibliaSQL>(conexao);
}
