// The news service: a fetch round trip against the loopback stand-in with the store write
// (target under 100 ms), loading and unloading liborvane.so (under 5 ms), the longest time
// the main thread's event loop waits while a connection-log request runs on its worker (16 ms),
// and the longest pause of the event loop during a news fetch answered with a lying zip bomb
// (target under 100 ms).

#include "kit/dialogos.h"
#include "orvane/loja.h"
#include "orvane/servidorteste.h"
#include "orvane/soap.h"
#include "programa/ui/integracaobnm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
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

// The lateness of a 10 ms timer from the moment a news fetch starts until its worker is gone,
// the service answering with an archive whose entries declare 1,000 bytes and hold 16 MiB each
// (64 MiB against the message budget of 32 MiB): how long the window stops answering meanwhile.
static void PausaDoLacoNaNoticiaBomba(benchmark::State& estado)
{
    QList<EntradaZip> entradas;
    for (int i = 0; i < 4; ++i)
        entradas.append({"bomba" + QByteArray::number(i) + ".html", QByteArray(16 * 1024 * 1024, '\0'),
                         ModoZipArquivo, true, 1000});
    const QByteArray bomba = ZipTeste(entradas);
    double maior = 0;
    int id = 1000;
    for (auto _ : estado) {
        estado.PauseTiming();
        g_servidor->mensagens(
            {QJsonObject{{QStringLiteral("id"), ++id},
                         {QStringLiteral("tipo"), QStringLiteral("taNews")},
                         {QStringLiteral("arquivo"), QString::fromLatin1(bomba.toBase64())}}});
        estado.ResumeTiming();
        QElapsedTimer relogio;
        qint64 ultimo = 0, pausa = 0;
        QTimer tique;
        tique.setTimerType(Qt::PreciseTimer);
        QObject::connect(&tique, &QTimer::timeout, [&] {
            const qint64 agora = relogio.elapsed();
            pausa = std::max(pausa, agora - ultimo - 10);
            ultimo = agora;
        });
        relogio.start();
        tique.start(10);
        int resultado = -2;
        TIntegracaoBNM* t =
            ChamaIntegracaoBNM(ModoBNM::PegaMensagem, nullptr, 0, [&resultado](int r) { resultado = r; });
        if (!t) {
            estado.SkipWithError("fetch not started");
            break;
        }
        bool fim = false;
        QObject::connect(t, &QObject::destroyed, [&fim] { fim = true; });
        while (!fim) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        // The start itself counts: a fetch that works inside it does not answer meanwhile.
        pausa = std::max(pausa, relogio.elapsed() - ultimo - 10);
        tique.stop();
        QCoreApplication::processEvents();
        if (resultado != id) {
            estado.SkipWithError("the fetch did not store the message");
            break;
        }
        maior = std::max(maior, double(pausa));
    }
    estado.counters["pausa_maxima_ms"] = maior;
}
BENCHMARK(PausaDoLacoNaNoticiaBomba)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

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
