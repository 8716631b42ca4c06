// The Bible panel on the full Bible database: from the click to the filled chapter model
// (Salmos 119, 176 rows), the whole "Localizar" of a typed reference with the row focused and
// scrolled to, the chapter painted, and the reference box's completion per key.
// Usage: bench_painel [benchmark flags] [database]  (or env BT_BANCO_COMPLETO)
#include "bancocompleto.h"
#include "base/estado.h"
#include "biblia/referencias.h"
#include "biblia/ui/gridbiblia.h"
#include "biblia/ui/painelbiblia.h"
#include "banco/conexao.h"
#include "banco/sql.h"
#include "kit/dialogos.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QFile>
#include <QLineEdit>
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

static TPainelBiblia* Painel()
{
    static TPainelBiblia* painel = [] {
        auto* p = new TPainelBiblia(TPainelBiblia::Hospede::Painel);
        p->resize(420, 800);
        p->show();
        p->Prepara();
        p->AbreReferencia(QStringLiteral("Gênesis 1:1"));
        QApplication::processEvents();
        return p;
    }();
    return painel;
}

// "Ler" on a chapter: the query with the user's marks and the model reset.
static void ListaVersiculosSalmo119(benchmark::State& estado)
{
    TPainelBiblia* p = Painel();
    for (auto _ : estado) {
        p->ListaVersiculos(QStringLiteral("SL"), QStringLiteral("119"));
        if (p->grid()->modelo()->rowCount() != 176) estado.SkipWithError("Salmos 119 sem 176 versículos");
    }
}
BENCHMARK(ListaVersiculosSalmo119)->Unit(benchmark::kMillisecond);

// A typed reference and Enter: lists, chapter, focus on the last row (every row height known).
static void LocalizaSalmo119_176(benchmark::State& estado)
{
    TPainelBiblia* p = Painel();
    auto* caixa = p->findChild<QComboBox*>(QStringLiteral("cbReferencia"));
    for (auto _ : estado) {
        estado.PauseTiming();
        p->AbreReferencia(QStringLiteral("Gênesis 1:1"));
        QApplication::processEvents();
        caixa->setEditText(QStringLiteral("Salmos 119:176"));
        estado.ResumeTiming();
        p->Localizar();
        if (p->grid()->linhaFocada() != 175) estado.SkipWithError("verso 176 não focado");
    }
}
BENCHMARK(LocalizaSalmo119_176)->Unit(benchmark::kMillisecond);

// The same plus the pending layout and paint of the grid.
static void LocalizaEPintaSalmo119_176(benchmark::State& estado)
{
    TPainelBiblia* p = Painel();
    auto* caixa = p->findChild<QComboBox*>(QStringLiteral("cbReferencia"));
    for (auto _ : estado) {
        estado.PauseTiming();
        p->AbreReferencia(QStringLiteral("Gênesis 1:1"));
        QApplication::processEvents();
        caixa->setEditText(QStringLiteral("Salmos 119:176"));
        estado.ResumeTiming();
        p->Localizar();
        p->grid()->viewport()->repaint();
        QApplication::processEvents();
    }
}
BENCHMARK(LocalizaEPintaSalmo119_176)->Unit(benchmark::kMillisecond);

// A new panel made ready (the reference list already loaded at start-up): the lists, the
// reference box's 31,104 entries, the tiles and the styles.
static void PreparaPainel(benchmark::State& estado)
{
    Painel();
    for (auto _ : estado) {
        auto* p = new TPainelBiblia(TPainelBiblia::Hospede::Janela);
        p->Prepara();
        estado.PauseTiming();
        delete p;
        estado.ResumeTiming();
    }
}
BENCHMARK(PreparaPainel)->Unit(benchmark::kMillisecond);

// One key in the reference box: the inline completion over the 31,104 entries.
static void CompletaReferencia(benchmark::State& estado, const char* digitado)
{
    TPainelBiblia* p = Painel();
    QCompleter* c = p->findChild<QComboBox*>(QStringLiteral("cbReferencia"))->completer();
    const QString prefixo = QString::fromUtf8(digitado);
    for (auto _ : estado) {
        estado.PauseTiming();
        c->setCompletionPrefix(QString());
        estado.ResumeTiming();
        c->setCompletionPrefix(prefixo);
        benchmark::DoNotOptimize(c->currentCompletion());
    }
}
BENCHMARK_CAPTURE(CompletaReferencia, inicio, "S")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(CompletaReferencia, meio, "Salmos 11")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(CompletaReferencia, fim_da_lista, "Apocalipse 22:2")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(CompletaReferencia, nenhuma, "Zz")->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir pasta;
    if (!AbreCopiaBancoCompleto(argc, argv, pasta)) return 1;
    {
        // The user's marks on part of the chapter, another user's elsewhere.
        Transacao t;
        Exige(ExecutaSQL(QStringLiteral(
            "insert into coresDestaque (codigoVersiculo, usuario, cor) select codigo, 1, 65535 "
            "from biblia where livro = 'SL' and capitulo = 119 and versiculo % 2 = 0")));
        Exige(ExecutaSQL(QStringLiteral(
            "insert into anotacoes (codigoVersiculo, usuario, anotacao) select codigo, 1, 'nota' "
            "from biblia where livro = 'SL' and capitulo = 119 and versiculo % 3 = 0")));
        Exige(ExecutaSQL(
            QStringLiteral("insert into coresDestaque (codigoVersiculo, usuario, cor) select codigo, 2, 255 "
                           "from biblia where versiculo % 5 = 0")));
        Exige(t.confirma());
    }
    RoteiroDialogos::Ativa();
    Estado().UsuarioAtual = 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete Painel();
    FechaBanco(cnxBiblia);
    return 0;
}
