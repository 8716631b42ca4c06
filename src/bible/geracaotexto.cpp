/*
 * Keeps a process-wide atomic generation counter for the Bible text: TextoBibliaMudou increments
 * it and GeracaoTextoBiblia reads it.
 */
#include "bible/geracaotexto.h"

#include <atomic>

namespace {
std::atomic<int> g_geracao{0};
}

int GeracaoTextoBiblia()
{
    return g_geracao.load();
}

void TextoBibliaMudou()
{
    ++g_geracao;
}
