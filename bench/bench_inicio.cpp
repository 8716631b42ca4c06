// Start-up on the full Bible database: from the process start to the login window, and the
// whole start-up without login up to the painted main window (the 1.5 s splash is a designed
// wait and is answered at once here). The first line printed is one cold run in a fresh process,
// timed from the process start the kernel recorded.
// The quick check of each database is measured alone as well.
// Usage: bench_inicio [benchmark flags] [database]  (or env BT_BANCO_COMPLETO; syscfn.db beside it)
#include "programa/ui/frmprincipal.h"
#include "programa/ui/inicio.h"
#include "base/estado.h"
#include "base/sistema.h"
#include "banco/conexao.h"
#include "banco/sql.h"
#include "kit/dialogos.h"
#include "kit/janelamodal.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <unistd.h>

static QString g_banco;

// Milliseconds since the kernel started this process (clock-tick resolution).
static double MsDesdeInicioProcesso()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly)) return -1;
    const QByteArray linha = stat.readAll();
    const QList<QByteArray> campos = linha.mid(linha.lastIndexOf(')') + 2).split(' ');
    if (campos.size() < 20) return -1;
    const double inicio = campos.at(19).toDouble() * 1000.0 / double(sysconf(_SC_CLK_TCK));
    timespec agora{};
    clock_gettime(CLOCK_BOOTTIME, &agora);
    return double(agora.tv_sec) * 1000.0 + double(agora.tv_nsec) / 1e6 - inicio;
}

// A data folder with a copy of the database; the login is asked or not.
struct Instalacao
{
    QTemporaryDir pasta;
    bool ok = false;
    explicit Instalacao(bool pedirSenha)
    {
        const QString dados = pasta.path() + QStringLiteral("/Dados/");
        QDir().mkpath(dados);
        ok = QFile::copy(g_banco, dados + QStringLiteral("BibliaTessar.db")) &&
             QFile::copy(QFileInfo(g_banco).absolutePath() + QStringLiteral("/syscfn.db"),
                         dados + QStringLiteral("syscfn.db"));
        if (!ok || !pedirSenha) return;
        qputenv("BIBLIATESSAR_DADOS", pasta.path().toUtf8());
        ok = AbreBanco(QStringLiteral("preparo"), dados + QStringLiteral("BibliaTessar.db"),
                       QStringLiteral("velutrino"))
                 .ok() &&
             ExecutaSQL(QStringLiteral("insert into configLocal (computador, pedirSenha) values (?, 1)"),
                        {PegaIdComputador()}, QStringLiteral("preparo"));
        FechaBanco(QStringLiteral("preparo"));
    }
    void ativa() { qputenv("BIBLIATESSAR_DADOS", pasta.path().toUtf8()); }
};

static void Limpa(ResultadoInicio& r)
{
    delete r.principal.data();
    FechaBanco(cnxBiblia);
    FechaBanco(cnxSys);
}

// Start-up up to the moment the login window would be shown.
static void InicioAteLogin(benchmark::State& estado)
{
    Instalacao inst(true);
    if (!inst.ok) return estado.SkipWithError("database copy failed");
    inst.ativa();
    QElapsedTimer relogio;
    double total = 0;
    for (auto _ : estado) {
        double ate = -1;
        RoteiroJanelas::Enfileira([&](QDialog&) {
            ate = double(relogio.nsecsElapsed()) / 1e6;
            return int(QDialog::Rejected);
        });
        relogio.start();
        ResultadoInicio r = ExecutaInicio({});
        if (ate < 0) estado.SkipWithError("no login window");
        total += ate;
        estado.PauseTiming();
        Limpa(r);
        estado.ResumeTiming();
    }
    estado.counters["ms_ate_login"] = benchmark::Counter(total, benchmark::Counter::kAvgIterations);
}
BENCHMARK(InicioAteLogin)->Unit(benchmark::kMillisecond)->Iterations(10);

// The whole start-up without login and the main window shown and painted.
static void InicioAteJanelaPrincipal(benchmark::State& estado)
{
    Instalacao inst(false);
    if (!inst.ok) return estado.SkipWithError("database copy failed");
    inst.ativa();
    for (auto _ : estado) {
        RoteiroJanelas::Enfileira([](QDialog&) { return int(QDialog::Accepted); });
        ResultadoInicio r = ExecutaInicio({});
        if (r.fim != FimInicio::Pronto || !r.principal) return estado.SkipWithError("start-up failed");
        r.principal->show();
        r.principal->grab();
        QApplication::processEvents();
        estado.PauseTiming();
        Limpa(r);
        estado.ResumeTiming();
    }
}
BENCHMARK(InicioAteJanelaPrincipal)->Unit(benchmark::kMillisecond)->Iterations(10);

// The quick check start-up runs on each database after opening it (part of the figures above):
// argument 0 the Bible database, 1 the system database.
static void VerificacaoRapida(benchmark::State& estado)
{
    const QString arquivo =
        estado.range(0) == 0 ? g_banco : QFileInfo(g_banco).absolutePath() + QStringLiteral("/syscfn.db");
    const QString cnx = QStringLiteral("verificacao");
    if (!AbreBanco(cnx, arquivo, QStringLiteral("velutrino"))) return estado.SkipWithError("open failed");
    for (auto _ : estado)
        if (!VerificaIntegridade(cnx)) return estado.SkipWithError("check failed");
    FechaBanco(cnx);
}
BENCHMARK(VerificacaoRapida)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Opening a database file of 5, 50 and 200 MB as start-up does: mode 0 after an unclean end (no
// mark: every page checked, which every opening paid before the clean-close mark), mode 1 after
// a clean close.
static QString BancoDeTamanho(int megabytes)
{
    static QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("tamanho%1.db").arg(megabytes));
    if (QFile::exists(caminho)) return caminho;
    const QString cnx = QStringLiteral("enche");
    if (!CriaBanco(cnx, caminho, QStringLiteral("velutrino"))) return QString();
    // Rows of neutral filler, enough pages to reach the size.
    ExecutaSQL(QStringLiteral("create table enchimento (x)"), {}, cnx);
    ExecutaSQL(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < ?) "
                              "insert into enchimento select randomblob(1000) from n"),
               {megabytes * 1000}, cnx);
    FechaBanco(cnx);
    return caminho;
}

static void AberturaPorTamanho(benchmark::State& estado)
{
    const QString arquivo = BancoDeTamanho(int(estado.range(0)));
    if (arquivo.isEmpty()) return estado.SkipWithError("database not created");
    const QString cnx = QStringLiteral("abertura");
    const bool limpo = estado.range(1) == 1;
    for (auto _ : estado) {
        estado.PauseTiming();
        // A clean close leaves the mark; an unclean end does not.
        if (!AbreBanco(cnx, arquivo, QStringLiteral("velutrino"))) return estado.SkipWithError("open failed");
        FechaBanco(cnx);
        if (!limpo) QFile::remove(arquivo + QStringLiteral("-fechado"));
        estado.ResumeTiming();
        if (!AbreBanco(cnx, arquivo, QStringLiteral("velutrino"))) return estado.SkipWithError("open failed");
        estado.PauseTiming();
        FechaBanco(cnx);
        estado.ResumeTiming();
    }
    estado.SetLabel(limpo ? "after a clean close" : "after an unclean end (every opening before)");
}
BENCHMARK(AberturaPorTamanho)
    ->ArgsProduct({{5, 50, 200}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    g_banco = argc > 1 && !QString::fromLocal8Bit(argv[argc - 1]).startsWith(QLatin1String("--"))
                  ? QString::fromLocal8Bit(argv[--argc])
                  : qEnvironmentVariable("BT_BANCO_COMPLETO");
    if (!QFile::exists(g_banco)) {
        std::fprintf(stderr, "full database not found (argument or BT_BANCO_COMPLETO)\n");
        return 1;
    }
    RoteiroDialogos::Ativa();
    RoteiroJanelas::Ativa();

    // One cold run, as the program does it after main(): process start to the login window.
    {
        Instalacao inst(true);
        inst.ativa();
        double ate = -1, cpu = -1;
        RoteiroJanelas::Enfileira([&](QDialog&) {
            ate = MsDesdeInicioProcesso();
            timespec t{};
            clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
            cpu = double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
            return int(QDialog::Rejected);
        });
        ResultadoInicio r = ExecutaInicio({});
        Limpa(r);
        // On a busy machine the wall time waits for the processor; the CPU time does not.
        std::printf("process start to login window (cold, in a fresh process): %.0f ms wall, %.0f ms CPU\n",
                    ate, cpu);
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
