#include "biblia/referenciascruzadas.h"

#include "banco/funcoessql.h"
#include "biblia/textobiblia.h"

#include <QSqlQuery>

namespace {

QString EscapaLike(const QString& palavra)
{
    QString r;
    r.reserve(palavra.size() + 2);
    for (const QChar c : palavra) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('[') || c == QLatin1Char('\\'))
            r += QLatin1Char('\\');
        r += c;
    }
    return r;
}

const QString kDaPalavra = QStringLiteral(" palavra like ? escape '\\'");

bool LetraDePalavra(QChar c)
{
    return c.isLetterOrNumber() || c.isMark();
}

} // namespace

Resultado<QList<ReferenciaPalavra>> ReferenciasDaPalavra(const QString& palavra, const QString& conexao)
{
    Resultado<QSqlQuery> q = AbreConsulta(
        QStringLiteral("select codigo, palavra, livro, capitulo, versiculo from referencias where") +
            kDaPalavra + QStringLiteral(" order by ordem"),
        {EscapaLike(palavra)}, conexao);
    if (!q) return q.falha();
    QList<ReferenciaPalavra> r;
    while (q->next()) {
        ReferenciaPalavra p;
        p.codigo = q->value(0).toLongLong();
        p.palavra = q->value(1).toString();
        p.livro = q->value(2).toString();
        p.capitulo = q->value(3).toInt();
        p.versiculo = q->value(4).toInt();
        p.referencia = p.livro + QLatin1Char(' ') + QString::number(p.capitulo) + QLatin1Char(':') +
                       QString::number(p.versiculo);
        r.append(p);
    }
    return r;
}

Resultado<QStringList> PalavrasComReferencias(const QString& sigla, int capitulo, const QString& conexao)
{
    Resultado<QSqlQuery> q = AbreConsulta(
        QStringLiteral(
            "select palavra from referencias where livro = ? and capitulo = ? order by ordem, palavra"),
        {sigla, capitulo}, conexao);
    if (!q) return q.falha();
    QStringList r;
    QStringList chaves;
    while (q->next()) {
        const QString p = q->value(0).toString();
        const QString chave = p.toCaseFolded();
        if (p.isEmpty() || chaves.contains(chave)) continue;
        chaves << chave;
        r << p;
    }
    return r;
}

Resultado<int> CriaReferencias(const QString& palavra, const QString& conexao)
{
    // The verses are found in the text first; only the rows to insert take the write lock.
    const QString padrao = QStringLiteral("%") + EscapaLike(palavra) + QStringLiteral("%");
    QList<VersiculoBiblia> achados;
    const Resultado<> lido = TextoBibliaDaConexao(conexao)->percorre([&](const VersiculoBiblia& v) {
        // A verse without text matches no pattern, as LIKE gives NULL for it.
        if (!v.texto.isNull() && LikeAccess(v.texto, padrao, U'\\')) achados.append(v);
        return true;
    });
    if (!lido) return lido.falha();

    Transacao t(conexao);
    if (!t.iniciada()) return Falha(t.erro());
    // The table has no counter of its own: the keys continue after the highest one.
    const Resultado<qint64> maior =
        PegaInteiroSQL(QStringLiteral("select coalesce(max(codigo), 0) from referencias"), {}, conexao);
    if (!maior) return maior.falha();
    QSqlQuery q = CriaQuery(QStringLiteral("insert into referencias (codigo, palavra, livro, capitulo, "
                                           "versiculo, ordem) values (?, ?, ?, ?, ?, ?)"),
                            {}, conexao);
    qint64 codigo = *maior;
    for (const VersiculoBiblia& v : std::as_const(achados)) {
        q.bindValue(0, ++codigo);
        q.bindValue(1, palavra);
        q.bindValue(2, v.livro);
        q.bindValue(3, v.capitulo);
        q.bindValue(4, v.versiculo);
        q.bindValue(5, v.codigo);
        if (!q.exec()) return Falha(TextoErroSQL(q));
    }
    if (const Resultado<> c = t.confirma(); !c) return c.falha();
    return int(achados.size());
}

Resultado<int> ApagaReferencias(const QString& palavra, const QString& conexao)
{
    Transacao t(conexao);
    if (!t.iniciada()) return Falha(t.erro());
    const Resultado<ExecucaoSQL> r = ExecutaSQL(QStringLiteral("delete from referencias where") + kDaPalavra,
                                                {EscapaLike(palavra)}, conexao);
    if (!r) return r.falha();
    if (const Resultado<> c = t.confirma(); !c) return c.falha();
    return r->linhasAfetadas;
}

QString PalavraEm(const QString& texto, int posicao)
{
    if (posicao < 0 || posicao >= texto.size() || !LetraDePalavra(texto.at(posicao))) return {};
    int inicio = posicao, fim = posicao + 1;
    while (inicio > 0 && LetraDePalavra(texto.at(inicio - 1)))
        --inicio;
    while (fim < texto.size() && LetraDePalavra(texto.at(fim)))
        ++fim;
    return texto.mid(inicio, fim - inicio).trimmed();
}
