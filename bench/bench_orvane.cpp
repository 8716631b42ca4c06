// The news service: a fetch round trip against the loopback stand-in with the store write
// (target under 100 ms), loading and unloading liborvane.so (under 5 ms), and the longest time
// the main thread's event loop waits while a connection-log request runs on its worker (16 ms).

#include "programa/ui/integracaobnm.h"
#include "kit/dialogos.h"
#include "orvane/loja.h"
#include "orvane/servidorteste.h"
#include "orvane/soap.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLibrary>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {
ServidorSoapTeste* g_servidor = nullptr;
}

static void BuscaIdaVolta(benchmark::State& estado)
{
    QTemporaryDir dir;
    ParametrosBNM p;
    p.software = 4;
    for (auto _ : estado) {
        ClienteSoapBNM cliente(InterfaceBNM::IMsgs, dir.path(), g_servidor->base(), false);
        const Resultado<std::optional<RetornoBNM>> m = cliente.pegaMensagem(p);
        if (!m.ok() || !*m) {
            estado.SkipWithError("no message from the stand-in");
            break;
        }
        LojaBNM loja(dir.path());
        if (!loja.grava(**m).ok()) estado.SkipWithError("store write failed");
    }
}
BENCHMARK(BuscaIdaVolta)->Unit(benchmark::kMillisecond);

static void CarregaDescarrega(benchmark::State& estado)
{
    for (auto _ : estado) {
        QLibrary biblioteca(QStringLiteral(BT_BIBLIOTECA_ORVANE));
        if (!biblioteca.load()) {
            estado.SkipWithError("library not loaded");
            break;
        }
        benchmark::DoNotOptimize(biblioteca.resolve("PegaMensagem"));
        biblioteca.unload();
    }
}
BENCHMARK(CarregaDescarrega)->Unit(benchmark::kMillisecond);

static void LacoPrincipalDuranteLog(benchmark::State& estado)
{
    double maior = 0;
    for (auto _ : estado) {
        TIntegracaoBNM* t = ChamaIntegracaoBNM(ModoBNM::LogaConexao);
        bool fim = false;
        QObject::connect(t, &QObject::destroyed, [&fim] { fim = true; });
        QElapsedTimer relogio;
        relogio.start();
        qint64 anterior = 0;
        while (!fim) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            const qint64 agora = relogio.nsecsElapsed();
            maior = qMax(maior, double(agora - anterior) / 1e6);
            anterior = agora;
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    estado.counters["maior_bloqueio_ms"] = maior;
}
BENCHMARK(LacoPrincipalDuranteLog)->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir dados;
    qputenv("BIBLIATESSAR_DADOS", dados.path().toLocal8Bit());
    RoteiroDialogos::Ativa();
    ServidorSoapTeste servidor;
    if (!servidor.inicia({QStringLiteral("--exemplos")})) {
        std::fprintf(stderr, "stand-in service did not start\n");
        return 1;
    }
    g_servidor = &servidor;
    DefineCaminhoBibliotecaBNM(QStringLiteral(BT_BIBLIOTECA_ORVANE));
    DefineServidorBNM(servidor.base());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
