// Reading plans on the full Bible database: generating and writing each kind in one
// transaction, opening a day of the reading window with its chapters, and the figures of a
// three-year plan.
// Usage: bench_planos [benchmark flags] [database]  (or env BT_BANCO_COMPLETO)
#include "bancocompleto.h"
#include "base/estado.h"
#include "banco/conexao.h"
#include "banco/sql.h"
#include "kit/dialogos.h"
#include "planosleitura/acompanhamento.h"
#include "planosleitura/planos.h"
#include "planosleitura/ui/frmleitura.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

// A benchmark whose setup failed measures nothing: stop with the reason.
static void Exige(const Resultado<>& r)
{
    if (r) return;
    std::fprintf(stderr, "%s\n", qPrintable(r.erro()));
    std::exit(1);
}

// Generation and the write of header, counter and every row.
static void GeraEGrava(benchmark::State& estado, TipoPlano tipo)
{
    const NovoPlano plano = PlanoPadrao(tipo);
    for (auto _ : estado) {
        const Resultado<LinhasPlano> linhas = GeraPlano(plano, QDate(2026, 1, 1), QString());
        Exige(linhas);
        Exige(GravaPlano(plano, *linhas, 1));
        estado.PauseTiming();
        Exige(ExecutaSQL(QStringLiteral("delete from leitura where usuario = 1")));
        Exige(ExecutaSQL(QStringLiteral("delete from leituraCapitulo where usuario = 1")));
        Exige(ExecutaSQL(QStringLiteral("delete from planosLeitura where usuario = 1")));
        estado.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(GeraEGrava, LC, TipoPlano::PorCapitulo)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GeraEGrava, 1AA, TipoPlano::UmAnoAlternada)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GeraEGrava, 1AB, TipoPlano::UmAnoBiblica)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GeraEGrava, 3A, TipoPlano::TresAnos)->Unit(benchmark::kMillisecond);

// A three-year plan of user 2 with a third of it read, for the next two.
static int PlanoTresAnos()
{
    static const int plano = [] {
        const NovoPlano p = PlanoPadrao(TipoPlano::TresAnos);
        const Resultado<LinhasPlano> linhas = GeraPlano(p, QDate(2026, 1, 1), QString());
        Exige(linhas);
        const Resultado<int> n = GravaPlano(p, *linhas, 2);
        Exige(n);
        Exige(ExecutaSQL(
            QStringLiteral("update leitura set lido = 1, dataLeitura = dataPrevista where usuario = 2 "
                           "and dataPrevista < '2027-01-01'")));
        return *n;
    }();
    return plano;
}

// Choosing a day: its row, the readings list and the first chapter in the verse grid.
static void AbreDia(benchmark::State& estado)
{
    const int plano = PlanoTresAnos();
    Estado().UsuarioAtual = 2;
    auto* janela = new TfrmLeitura;
    janela->resize(820, 640);
    janela->show();
    janela->CarregaPlano(plano);
    auto* dia = janela->findChild<QComboBox*>(QStringLiteral("cbDia"));
    int i = 0;
    for (auto _ : estado)
        dia->setCurrentIndex(++i % dia->count());
    delete janela;
    Estado().UsuarioAtual = 1;
}
BENCHMARK(AbreDia)->Unit(benchmark::kMillisecond);

static void FigurasTresAnos(benchmark::State& estado)
{
    const int plano = PlanoTresAnos();
    for (auto _ : estado) {
        const Resultado<InfoLeitura> info = InfoPlanoComDatas(plano, 2, QDate(2027, 6, 1));
        Exige(info);
        if (info->capitulosPlano != 1189) estado.SkipWithError("plano sem 1189 capítulos");
    }
}
BENCHMARK(FigurasTresAnos)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir pasta;
    if (!AbreCopiaBancoCompleto(argc, argv, pasta)) return 1;
    RoteiroDialogos::Ativa();
    Estado().UsuarioAtual = 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    FechaBanco(cnxBiblia);
    return 0;
}
