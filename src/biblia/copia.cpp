/*
 * Formats selected verses for copying. Partes builds the reference and the verse lines, quoted and
 * numbered if requested, and Junta arranges the two by layout mode. CopiaTextoComTraducoes builds
 * the main copy and then repeats the same steps for each translation.
 */
#include "biblia/copia.h"

#include <algorithm>

static const QString QuebraLinha = QStringLiteral("\r\n");

QString TextoSemBordas(const QString& texto)
{
    // Strings shorter than two characters give an empty text; " a " gives "a".
    return texto.size() < 2 ? QString() : texto.mid(1, texto.size() - 2);
}

namespace {

struct PartesCopia
{
    QString referencia, texto;
};

PartesCopia Partes(const QList<VersiculoCopia>& selecionados, const QString& prefixo,
                   const OpcoesCopia& opcoes)
{
    const QString aspas = opcoes.aspas ? QStringLiteral("\"") : QString();
    QString referencia = prefixo + QLatin1Char(':');
    QString copia = aspas;

    auto acrescenta = [&](const VersiculoCopia& v) {
        if (opcoes.numero) copia += QString::number(v.numero) + QStringLiteral(" - ");
        copia += TextoSemBordas(v.texto);
    };

    const qsizetype n = selecionados.size();
    // This branch is reached with exactly one row, because both callers return early on an empty
    // selection.
    if (n < 2) {
        referencia += QString::number(selecionados.first().numero);
        acrescenta(selecionados.first());
    } else {
        // Only the first two rows decide: a selection made upwards is reported bottom first.
        const bool ascendente = selecionados.at(0).numero <= selecionados.at(1).numero;
        QList<VersiculoCopia> percorridos = selecionados;
        if (!ascendente) std::reverse(percorridos.begin(), percorridos.end());
        referencia += QString::number(percorridos.first().numero) + QLatin1Char('-') +
                      QString::number(percorridos.last().numero);
        for (qsizetype i = 0; i < n; ++i) {
            // CR LF goes between verses and never after the last one, so the closing quote sits on
            // the last verse's line.
            if (i > 0) copia += QuebraLinha;
            acrescenta(percorridos.at(i));
        }
    }
    copia += aspas;
    return {referencia, copia};
}

QString Junta(const PartesCopia& p, int modo)
{
    switch (modo) {
    case 1:
        return p.texto + QuebraLinha + p.referencia;
    case 2:
        return p.referencia + QuebraLinha + p.texto;
    case 3:
        return p.texto;
    default:
        return p.referencia;
    }
}

} // namespace

QString CopiaTexto(const QList<VersiculoCopia>& selecionados, const QString& prefixo,
                   const OpcoesCopia& opcoes)
{
    if (selecionados.isEmpty()) return QString();
    return Junta(Partes(selecionados, prefixo, opcoes), opcoes.modo);
}

QString CopiaTextoComTraducoes(const QList<VersiculoCopia>& selecionados, const QString& prefixo,
                               const OpcoesCopia& opcoes, const QList<TraducaoCopia>& traducoes)
{
    QString copia = CopiaTexto(selecionados, prefixo, opcoes);
    // Reference-only layouts take no translations, and neither does an empty main copy.
    if (copia.isEmpty() || opcoes.modo < 1 || opcoes.modo > 3) return copia;
    for (const TraducaoCopia& t : traducoes) {
        if (t.versiculos.isEmpty()) continue;
        PartesCopia p = Partes(t.versiculos, prefixo, opcoes);
        const QString marca = QStringLiteral("(%1)").arg(t.abreviacao);
        if (opcoes.modo == 3)
            p.texto = marca + QLatin1Char(' ') + p.texto;
        else
            p.referencia += QLatin1Char(' ') + marca;
        // Each translation's block follows the previous one after a CR LF, in the order of
        // traducoes.
        copia += QuebraLinha + Junta(p, opcoes.modo);
    }
    return copia;
}
