// Start-up reference list, reference lookup and chapter loading on the full Bible database.
// Usage: bench_referencias [benchmark flags] [database]  (or env BT_BANCO_COMPLETO)
#include "bancocompleto.h"
#include "biblia/referencias.h"
#include "banco/conexao.h"
#include "banco/sql.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <memory>

// A benchmark whose setup failed measures nothing: stop with the reason.
static void Exige(const Resultado<>& r)
{
    if (r) return;
    std::fprintf(stderr, "%s\n", qPrintable(r.erro()));
    std::exit(1);
}

static void CarregaSalmo119(benchmark::State& estado)
{
    for (auto _ : estado) {
        Resultado<Capitulo> c = CarregaCapitulo(QStringLiteral("SL"), 119, 1);
        if (!c || c->linhas.size() != 176) estado.SkipWithError("Salmos 119 sem 176 versículos");
        benchmark::DoNotOptimize(c);
    }
}
BENCHMARK(CarregaSalmo119)->Unit(benchmark::kMicrosecond);

static void ConstroiListaReferencias(benchmark::State& estado)
{
    for (auto _ : estado) {
        auto lista = std::make_unique<ListaReferencias>();
        const Resultado<> r = lista->carrega();
        if (!r.ok()) estado.SkipWithError(qPrintable(r.erro()));
        benchmark::DoNotOptimize(lista);
        // Freeing it happens at exit, not at start-up.
        estado.PauseTiming();
        lista.reset();
        estado.ResumeTiming();
    }
}
BENCHMARK(ConstroiListaReferencias)->Unit(benchmark::kMillisecond);

static void Localiza(benchmark::State& estado, const char* digitado)
{
    static ListaReferencias lista;
    if (lista.vazia()) Exige(lista.carrega());
    const QString texto = QString::fromUtf8(digitado);
    for (auto _ : estado) {
        auto r = LocalizaReferencia(lista, texto);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK_CAPTURE(Localiza, encontrada, "salmos 119:176")->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(Localiza, ausente, "Apocalipse 22:22")->Unit(benchmark::kNanosecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // A private copy with marks on every verse of Salmos 119, so both subqueries find rows.
    QTemporaryDir pasta;
    if (!AbreCopiaBancoCompleto(argc, argv, pasta)) return 1;
    {
        Transacao t;
        Exige(ExecutaSQL(
            QStringLiteral("insert into coresDestaque (codigoVersiculo, usuario, cor) "
                           "select codigo, 1, 65535 from biblia where livro = 'SL' and capitulo = 119 "
                           "and versiculo % 2 = 0")));
        Exige(ExecutaSQL(
            QStringLiteral("insert into anotacoes (codigoVersiculo, usuario, anotacao) "
                           "select codigo, 1, 'nota' from biblia where livro = 'SL' and capitulo = 119 "
                           "and versiculo % 3 = 0")));
        // Other users' marks, so the user filter has something to skip.
        Exige(ExecutaSQL(QStringLiteral("insert into coresDestaque (codigoVersiculo, usuario, cor) "
                                        "select codigo, 2, 255 from biblia where versiculo % 5 = 0")));
        Exige(t.confirma());
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    FechaBanco(cnxBiblia);
    return 0;
}
