/*
 * Stores and reads a module's descriptive fields as rows of a two-column key/value table, and
 * turns them into one credit line. The writer and the reader share kChaves. The key at each
 * position must stay paired with the same field in both GravaInformacoesModulo's value array and
 * LeInformacoesModulo's chain of comparisons.
 */
#include "banco/modulobiblia.h"

#include <QSqlQuery>
#include <iterator>

namespace {

// Position matters: key i is stored from valores[i] by the writer and read by the i-th branch of
// the reader, so a new key goes into all three at the same place.
const QString kChaves[] = {QStringLiteral("nome"),         QStringLiteral("descricao"),
                           QStringLiteral("versao"),       QStringLiteral("licenca"),
                           QStringLiteral("versificacao"), QStringLiteral("livrosSemTexto"),
                           QStringLiteral("idioma"),       QStringLiteral("copyright")};

} // namespace

Resultado<> GravaInformacoesModulo(const InformacoesModulo& info, const QString& conexao)
{
    if (const Resultado<ExecucaoSQL> r = ExecutaSQL(
            QStringLiteral("create table if not exists moduloBiblia (chave text primary key, valor text)"),
            {}, conexao);
        !r)
        return r.falha();
    // Every row is deleted before the inserts, so each write is a full replacement and a key left
    // out of a later write cannot survive from an earlier one.
    if (const Resultado<ExecucaoSQL> r = ExecutaSQL(QStringLiteral("delete from moduloBiblia"), {}, conexao);
        !r)
        return r.falha();
    // livrosSemTexto is stored as one comma-joined string, e.g. {"Gn","Ex"} becomes "Gn,Ex"; an
    // empty list becomes an empty string.
    const QString valores[] = {info.nome,    info.descricao,    info.versao,
                               info.licenca, info.versificacao, info.livrosSemTexto.join(QLatin1Char(',')),
                               info.idioma,  info.copyright};
    for (int i = 0; i < int(std::size(kChaves)); ++i)
        if (const Resultado<ExecucaoSQL> r =
                ExecutaSQL(QStringLiteral("insert into moduloBiblia (chave, valor) values (?, ?)"),
                           {kChaves[i], valores[i]}, conexao);
            !r)
            return r.falha();
    return {};
}

InformacoesModulo LeInformacoesModulo(const QString& conexao)
{
    InformacoesModulo info;
    Resultado<QSqlQuery> q =
        AbreConsulta(QStringLiteral("select chave, valor from moduloBiblia"), {}, conexao);
    // A failed select, as on a database made before the table existed, yields the default info,
    // whose vazio() is true.
    if (!q) return info;
    QSqlQuery consulta = std::move(*q);
    while (consulta.next()) {
        const QString chave = consulta.value(0).toString();
        const QString valor = consulta.value(1).toString();
        // Unknown keys are ignored. An empty livrosSemTexto value is skipped because splitting ""
        // would give a list holding one empty string rather than an empty list.
        if (chave == kChaves[0])
            info.nome = valor;
        else if (chave == kChaves[1])
            info.descricao = valor;
        else if (chave == kChaves[2])
            info.versao = valor;
        else if (chave == kChaves[3])
            info.licenca = valor;
        else if (chave == kChaves[4])
            info.versificacao = valor;
        else if (chave == kChaves[5] && !valor.isEmpty())
            info.livrosSemTexto = valor.split(QLatin1Char(','));
        else if (chave == kChaves[6])
            info.idioma = valor;
        else if (chave == kChaves[7])
            info.copyright = valor;
    }
    return info;
}

QString TextoCreditoModulo(const InformacoesModulo& info)
{
    if (info.vazio()) return {};
    QString t = info.nome;
    // Each part is added only when it is not empty, e.g. nome "X", versao "1.0", descricao "Y",
    // licenca "Z" gives "X 1.0 (Y), licença: Z".
    if (!info.versao.isEmpty()) t += QLatin1Char(' ') + info.versao;
    if (!info.descricao.isEmpty()) t += QStringLiteral(" (%1)").arg(info.descricao);
    if (!info.licenca.isEmpty()) t += QStringLiteral(", licença: %1").arg(info.licenca);
    if (!info.copyright.isEmpty()) t += QStringLiteral(", %1").arg(info.copyright);
    return t;
}
