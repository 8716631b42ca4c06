/*
 * Builds the Bible-passage report: the printed heading text, the template's path, and a loaded
 * template whose three criteria and heading label are set from a PedidoTrecho. It also lists a
 * testament's books for the passage window.
 */
#include "relatorios/trecho.h"

#include "base/pastas.h"
#include "banco/sql.h"

QString TituloTrecho(const PedidoTrecho& p)
{
    // With chapters 1 to 4 and no verse range, the result is "Trecho retirado do livro de X,
    // capítulo 1 a 4.".
    QString capitulos = QString::number(p.capituloInicial);
    if (p.capituloFinal != p.capituloInicial)
        capitulos += QStringLiteral(" a ") + QString::number(p.capituloFinal);
    QString versiculos;
    if (p.versiculos) {
        versiculos = QStringLiteral(" versículo ") + QString::number(p.versiculoInicial);
        if (p.versiculoFinal != p.versiculoInicial)
            versiculos += QStringLiteral(" a ") + QString::number(p.versiculoFinal);
    }
    return QStringLiteral("Trecho retirado do livro de ") + p.nomeLivro + QStringLiteral(", capítulo ") +
           capitulos + versiculos + QLatin1Char('.');
}

QString ArquivoModeloTrecho()
{
    return PastaPrograma() + QStringLiteral("Relatorios/Internos/TrechoBiblia.rtm");
}

Resultado<Relatorio> RelatorioTrecho(const PedidoTrecho& p, const QString& modelo)
{
    Resultado<Relatorio> r = Relatorio::carrega(modelo);
    // A template that cannot be read is returned with its own error.
    if (!r) return r;
    // The template's criteria: book, chapter range, verse range.
    if (r->criterios().size() < 3)
        return Falha(QStringLiteral("%1: faltam os critérios do trecho.").arg(modelo));
    if (auto c = r->defineCriterio(0, p.sigla); !c) return c.falha();
    if (auto c = r->defineCriterio(1, QStringLiteral("%1,%2").arg(p.capituloInicial).arg(p.capituloFinal));
        !c)
        return c.falha();
    // With no verse range chosen, the verse criterion is set to take all values, so whole chapters
    // print.
    if (auto c = r->defineCriterio(2, QStringLiteral("%1,%2").arg(p.versiculoInicial).arg(p.versiculoFinal),
                                   !p.versiculos);
        !c)
        return c.falha();
    // The result is ignored: a template without lbParametros still generates, only without the
    // heading text.
    r->defineTexto(QStringLiteral("lbParametros"), TituloTrecho(p));
    return r;
}

Resultado<ColunasTexto> LivrosDoTestamento(int testamento)
{
    // The testament number is bound to the ?; the window shows nome and keeps livro as each item's
    // data.
    return LeColunasTexto(
        QStringLiteral("select livro, nome from livros where testamento = ? order by codigo"),
        QStringLiteral("nome"), QStringLiteral("livro"), {testamento});
}
