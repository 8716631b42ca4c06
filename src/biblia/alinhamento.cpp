/*
 * Lines up a chapter's main-text rows with its translations by verse number and occurrence.
 * AlinhaCapitulo builds one ordered map entry per (verse, nth repeat) pair across all texts.
 * JuntaTraducoes turns that result into the main rows, each paired with the translations' texts.
 */
#include "biblia/alinhamento.h"

#include <algorithm>
#include <map>
#include <utility>

QList<LinhaAlinhada> AlinhaCapitulo(const QList<int>& versiculosPrincipal,
                                    const QList<QList<VersiculoBiblia>>& traducoes)
{
    const qsizetype n = traducoes.size();
    // (verse, occurrence) orders rows by verse and keeps repeats apart.
    std::map<std::pair<int, int>, LinhaAlinhada> linhas;
    // Creates a row on first use, sized for every translation with all cells empty and absent;
    // later calls with the same key return that same row.
    auto linha = [&](int versiculo, int vez) -> LinhaAlinhada& {
        auto [it, nova] = linhas.try_emplace({versiculo, vez});
        if (nova) {
            it->second.versiculo = versiculo;
            it->second.textos.resize(n);
            it->second.presentes.resize(n);
        }
        return it->second;
    };
    {
        std::map<int, int> vezes;
        for (qsizetype i = 0; i < versiculosPrincipal.size(); ++i) {
            const int v = versiculosPrincipal.at(i);
            // Example: main verses 1, 2, 2 and a translation with 1, 2, 3 give the keys (1,0),
            // (2,0), (2,1) and (3,0). The translation's 2 pairs with the first main 2, and (3,0)
            // keeps principal at -1.
            linha(v, vezes[v]++).principal = int(i);
        }
    }
    for (qsizetype t = 0; t < n; ++t) {
        std::map<int, int> vezes;
        for (const VersiculoBiblia& v : traducoes.at(t)) {
            LinhaAlinhada& l = linha(v.versiculo, vezes[v.versiculo]++);
            l.textos[t] = v.texto;
            l.presentes[t] = true;
        }
    }
    QList<LinhaAlinhada> r;
    r.reserve(qsizetype(linhas.size()));
    // The map iterates by ascending verse and then by occurrence, and that becomes the output row
    // order.
    for (auto& [chave, l] : linhas)
        r.append(std::move(l));
    return r;
}

CapituloComTraducoes JuntaTraducoes(QList<LinhaCapitulo> principal,
                                    const QList<QList<VersiculoBiblia>>& traducoes)
{
    QList<int> numeros;
    numeros.reserve(principal.size());
    for (const LinhaCapitulo& l : principal)
        numeros << l.versiculo;
    QList<LinhaAlinhada> alinhadas = AlinhaCapitulo(numeros, traducoes);
    CapituloComTraducoes r;
    r.linhas.reserve(alinhadas.size());
    r.textos.reserve(alinhadas.size());
    for (LinhaAlinhada& a : alinhadas) {
        if (a.principal >= 0) {
            // principal is taken by value so its rows can be moved out; each main index appears in
            // exactly one aligned row.
            r.linhas.append(std::move(principal[a.principal]));
        } else {
            LinhaCapitulo extra;
            extra.versiculo = a.versiculo;
            r.linhas.append(std::move(extra));
        }
        r.textos.append(std::move(a.textos));
    }
    return r;
}
