#include "biblia/textobiblia.h"

#include "biblia/referencias.h"
#include "banco/sql.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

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

const QString kColunas = QStringLiteral("select codigo, livro, capitulo, versiculo, texto from biblia ");

class TextoBibliaSQL final : public TextoBiblia
{
public:
    explicit TextoBibliaSQL(QString conexao) : m_conexao(std::move(conexao)) {}

    Resultado<std::optional<VersiculoBiblia>> versiculo(const QString& livro, int capitulo,
                                                        int versiculo) const override
    {
        QSqlQuery q =
            CriaQuery(kColunas + QStringLiteral("where livro = ? and capitulo = ? and versiculo = ? "
                                                "order by codigo limit 1"),
                      {ChaveLivro(livro), capitulo, versiculo}, m_conexao);
        if (!q.exec()) return Falha(TextoErroSQL(q));
        if (!q.next()) return std::optional<VersiculoBiblia>();
        return std::optional<VersiculoBiblia>(LeVersiculo(q));
    }

    Resultado<QList<VersiculoBiblia>> trecho(const QString& livro, int capitulo, int de,
                                             int ate) const override
    {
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

    Resultado<> percorre(const std::function<bool(const VersiculoBiblia&)>& visita) const override
    {
        QSqlQuery q = CriaQuery(kColunas + QStringLiteral("order by codigo"), {}, m_conexao);
        if (!q.exec()) return Falha(TextoErroSQL(q));
        while (q.next())
            if (!visita(LeVersiculo(q))) break;
        return {};
    }

private:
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

std::unique_ptr<TextoBiblia> TextoBibliaDaConexao(const QString& conexao)
{
    return std::make_unique<TextoBibliaSQL>(conexao);
}
