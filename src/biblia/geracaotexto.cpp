#include "biblia/geracaotexto.h"

#include <QCoreApplication>
#include <QThread>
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
    emit AvisoTextoBiblia::Instancia()->mudou();
}

AvisoTextoBiblia* AvisoTextoBiblia::Instancia()
{
    static AvisoTextoBiblia* aviso = [] {
        auto* a = new AvisoTextoBiblia;
        // Receivers in the main thread get the signal there, whichever thread replaced the text.
        if (QCoreApplication* app = QCoreApplication::instance()) a->moveToThread(app->thread());
        return a;
    }();
    return aviso;
}
