#include "biblia/copia.h"

#include <algorithm>

static const QString QuebraLinha = QStringLiteral("\r\n");

QString TextoSemBordas(const QString& texto)
{
    return texto.size() < 2 ? QString() : texto.mid(1, texto.size() - 2);
}

QString CopiaTexto(const QList<VersiculoCopia>& selecionados, const QString& prefixo,
                   const OpcoesCopia& opcoes)
{
    if (selecionados.isEmpty()) return QString();

    const QString aspas = opcoes.aspas ? QStringLiteral("\"") : QString();
    QString referencia = prefixo + QLatin1Char(':');
    QString copia = aspas;

    auto acrescenta = [&](const VersiculoCopia& v) {
        if (opcoes.numero) copia += QString::number(v.numero) + QStringLiteral(" - ");
        copia += TextoSemBordas(v.texto);
    };

    const qsizetype n = selecionados.size();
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
            if (i > 0) copia += QuebraLinha;
            acrescenta(percorridos.at(i));
        }
    }
    copia += aspas;

    switch (opcoes.modo) {
    case 1:
        return copia + QuebraLinha + referencia;
    case 2:
        return referencia + QuebraLinha + copia;
    case 3:
        return copia;
    default:
        return referencia;
    }
}
