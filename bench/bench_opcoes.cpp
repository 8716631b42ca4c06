// The options window: opening it with every setting loaded, saving the three scopes, and the
// Bible layout switch (separate window and back to the docked panel) in the main window.
#include "programa/opcoes.h"
#include "programa/ui/frmopcoes.h"
#include "programa/ui/frmprincipal.h"
#include "base/cofre.h"
#include "base/estado.h"
#include "biblia/ui/frmbiblia.h"
#include "banco/conexao.h"
#include "banco/configuracoes.h"
#include "banco/esquema.h"
#include "kit/dialogos.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

// Stops the whole run when a setup step fails: the error text goes to stderr and the process exits
// with status 1, so no benchmark runs on a half-prepared database.
static void Exige(const Resultado<>& r)
{
    if (r) return;
    std::fprintf(stderr, "%s\n", qPrintable(r.erro()));
    std::exit(1);
}

static void AbreOpcoes(benchmark::State& estado)
{
    // Each iteration builds, shows and destroys a fresh options window; processEvents lets the
    // pending show, layout and paint events run inside the timed region.
    for (auto _ : estado) {
        auto* janela = new TfrmOpcoes;
        janela->show();
        QApplication::processEvents();
        delete janela;
    }
}
BENCHMARK(AbreOpcoes)->Unit(benchmark::kMillisecond);

static void SalvaOpcoes(benchmark::State& estado)
{
    OpcoesSistema o = LeOpcoesSistema();
    int n = 0;
    for (auto _ : estado) {
        // Each write carries a different value: n starts at 0, so the first iteration stores 1,
        // the second 2, and so on.
        o.corLinha1 = ++n;
        if (!GravaOpcoesSistema(o)) estado.SkipWithError("a gravação falhou");
    }
}
BENCHMARK(SalvaOpcoes)->Unit(benchmark::kMillisecond);

static void TrocaModoBiblia(benchmark::State& estado)
{
    auto* principal = new TfrmPrincipal;
    principal->resize(1200, 800);
    principal->show();
    QApplication::processEvents();
    bool separada = false;
    for (auto _ : estado) {
        // Flips the mode each iteration: the first stores "F" (separate window), the second "P"
        // (docked panel), and so on.
        separada = !separada;
        Config().define(Configuracao::TipoBiblia, separada ? QStringLiteral("F") : QStringLiteral("P"));
        AplicaModoBiblia();
        QApplication::processEvents();
    }
    // The Bible window reached through TfrmBiblia::Instancia(false) is deleted before the main
    // window.
    delete TfrmBiblia::Instancia(false);
    delete principal;
}
BENCHMARK(TrocaModoBiblia)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Offscreen platform, so windows can be shown and painted without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir pasta;
    // Points the program's data directory at the temporary folder, which QTemporaryDir removes
    // when main returns.
    qputenv("BIBLIATESSAR_DADOS", pasta.path().toUtf8());
    Exige(CriaBanco(cnxBiblia, pasta.filePath(QStringLiteral("b.db")), QStringLiteral("velutrino")));
    Exige(CriaEsquema());
    RoteiroDialogos::Ativa();
    auto cofre = std::make_unique<CofreMemoria>();
    DefineCofre(std::move(cofre));
    Estado().UsuarioAtual = 1;
    Exige(GaranteConfigComputador());
    Exige(GaranteConfigUsuario(1));
    // All three scopes are loaded before any benchmark, so the options window opens with every
    // setting in memory.
    for (EscopoConfig e : {EscopoConfig::Computador, EscopoConfig::Instalacao, EscopoConfig::Usuario})
        Exige(CarregaConfiguracoes(e));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
