// The report engine on the full Bible database: Gênesis 1 to 50 (1,533 verses, the passage
// report) laid out and written as PDF, a 10,000-row report written as PDF and as .xlsx, the
// preview window up to its first page on screen, and the longest pause of the event loop (a
// 5 ms timer's lateness) while an 800-page report is generated and written as PDF: on the
// window thread as it used to be, and through the catalogue's background generation.
// Usage: bench_relatorios [benchmark flags] [database]  (or env BT_BANCO_COMPLETO)
#include "bancocompleto.h"
#include "banco/conexao.h"
#include "relatorios/dispositivos.h"
#include "relatorios/relatorio.h"
#include "relatorios/trecho.h"
#include "relatorios/ui/frmprogressorelatorio.h"
#include "relatorios/ui/frmvisualizacao.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

QTemporaryDir* Pasta()
{
    static QTemporaryDir pasta;
    return &pasta;
}

Relatorio Genesis()
{
    Resultado<Relatorio> r =
        RelatorioTrecho({QStringLiteral("GN"), QStringLiteral("Gênesis"), 1, 50, false, 1, 1});
    if (!r) {
        std::fprintf(stderr, "%s\n", qPrintable(r.erro()));
        std::exit(1);
    }
    return *r;
}

DocumentoRelatorio Gera(const Relatorio& r)
{
    Resultado<DocumentoRelatorio> d = r.gera();
    if (!d) {
        std::fprintf(stderr, "%s\n", qPrintable(d.erro()));
        std::exit(1);
    }
    return *d;
}

// Verses 1 to `ate` in rows of three columns: reference, number and text.
Relatorio Versiculos(int ate)
{
    const QByteArray modelo =
        "NOME=Dez mil linhas\n"
        "object TppReport r\n"
        "  object TdaDataView v\n"
        "    Tabela = 'biblia'\n"
        "    Ordem = 'codigo'\n"
        "    object TdaSelectField\n      Campo = 'livro'\n    end\n"
        "    object TdaSelectField\n      Campo = 'capitulo'\n    end\n"
        "    object TdaSelectField\n      Campo = 'texto'\n    end\n"
        "    object TdaCriteria\n      Operador = 'BETWEEN'\n      Valor = '1,10000'\n"
        "      object TdaField\n        Campo = 'codigo'\n        Tipo = dtInteger\n      end\n    end\n"
        "  end\n"
        "  object TppDetailBand d\n    Altura = 5\n"
        "    object TppDBText l\n      Largura = 15\n      Campo = 'livro'\n    end\n"
        "    object TppDBText c\n      Esquerda = 15\n      Largura = 10\n      Campo = 'capitulo'\n    end\n"
        "    object TppDBMemo t\n      Esquerda = 25\n      Largura = 170\n      Campo = 'texto'\n    end\n"
        "  end\n"
        "  object TppFooterBand f\n    Altura = 8\n"
        "    object TppSystemVariable p\n      Largura = 190\n      Alinhamento = taCenter\n    end\n"
        "  end\n"
        "end\n";
    const Resultado<ModeloRelatorio> m =
        LeModelo(QByteArray(modelo).replace("1,10000", "1," + QByteArray::number(ate)));
    Resultado<Relatorio> r = m ? Relatorio::deModelo(*m) : Resultado<Relatorio>(m.falha());
    if (!r) {
        std::fprintf(stderr, "%s\n", qPrintable(r.erro()));
        std::exit(1);
    }
    return *r;
}

void Layout_Genesis(benchmark::State& estado)
{
    const Relatorio r = Genesis();
    for (auto _ : estado)
        benchmark::DoNotOptimize(Gera(r).paginas.size());
    estado.counters["paginas"] = double(Gera(r).paginas.size());
}
BENCHMARK(Layout_Genesis)->Unit(benchmark::kMillisecond);

void PDF_Genesis(benchmark::State& estado)
{
    const Relatorio r = Genesis();
    const QString arquivo = Pasta()->filePath(QStringLiteral("genesis.pdf"));
    for (auto _ : estado)
        if (!SalvaPDF(Gera(r), arquivo)) estado.SkipWithError("PDF");
}
BENCHMARK(PDF_Genesis)->Unit(benchmark::kMillisecond);

void PDF_DezMilLinhas(benchmark::State& estado)
{
    const Relatorio r = Versiculos(10000);
    const QString arquivo = Pasta()->filePath(QStringLiteral("dezmil.pdf"));
    for (auto _ : estado)
        if (!SalvaPDF(Gera(r), arquivo)) estado.SkipWithError("PDF");
}
BENCHMARK(PDF_DezMilLinhas)->Unit(benchmark::kMillisecond);

void XLSX_DezMilLinhas(benchmark::State& estado)
{
    const Relatorio r = Versiculos(10000);
    const QString arquivo = Pasta()->filePath(QStringLiteral("dezmil.xlsx"));
    for (auto _ : estado)
        if (!SalvaXLSX(Gera(r), arquivo)) estado.SkipWithError("xlsx");
}
BENCHMARK(XLSX_DezMilLinhas)->Unit(benchmark::kMillisecond);

// From the laid-out document to the preview's first page painted on screen.
void Visualizacao_PrimeiraPagina(benchmark::State& estado)
{
    const DocumentoRelatorio doc = Gera(Genesis());
    for (auto _ : estado) {
        TfrmVisualizacao* v = VisualizaDocumento(doc);
        QApplication::processEvents();
        benchmark::DoNotOptimize(v->imgPagina()->pixmap().width());
        estado.PauseTiming();
        delete v;
        estado.ResumeTiming();
    }
}
BENCHMARK(Visualizacao_PrimeiraPagina)->Unit(benchmark::kMillisecond);

// About 800 pages.
constexpr int kVersiculos800Paginas = 28800;

double CpuDaThreadMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

struct Pausa
{
    qint64 ms = 0;    // the longest gap between two ticks of a 5 ms timer
    double cpuMs = 0; // the window thread's own work within a gap between two ticks (the rest of
                      // a gap is the machine giving the thread no processor)
};

// Starts the work from the event loop and measures the pauses until `terminou` says it is over.
template <class Inicia> Pausa MaiorPausa(Inicia inicia, const bool& terminou)
{
    QElapsedTimer relogio;
    qint64 ultimo = 0;
    double cpuUltimo = CpuDaThreadMs();
    Pausa p;
    QTimer batida;
    batida.setInterval(5);
    auto bate = [&] {
        p.ms = qMax(p.ms, relogio.elapsed() - ultimo);
        ultimo = relogio.elapsed();
        const double cpu = CpuDaThreadMs();
        p.cpuMs = qMax(p.cpuMs, cpu - cpuUltimo);
        cpuUltimo = cpu;
    };
    QObject::connect(&batida, &QTimer::timeout, bate);
    QEventLoop laco;
    QTimer fim;
    fim.setInterval(1);
    QObject::connect(&fim, &QTimer::timeout, [&] {
        if (terminou) laco.quit();
    });
    relogio.start();
    batida.start();
    fim.start();
    QTimer::singleShot(0, inicia);
    laco.exec();
    bate();
    return p;
}

void Relata(benchmark::State& estado, const Pausa& pausa, qint64 paginas)
{
    estado.counters["pausa_ms"] = double(pausa.ms);
    estado.counters["pausa_cpu_ms"] = pausa.cpuMs;
    estado.counters["paginas"] = double(paginas);
}

// As before: laid out and written on the window thread.
void Pausa_NaJanela_800Paginas(benchmark::State& estado)
{
    const Relatorio r = Versiculos(kVersiculos800Paginas);
    const QString arquivo = Pasta()->filePath(QStringLiteral("oitocentas.pdf"));
    Pausa pausa;
    qint64 paginas = 0;
    for (auto _ : estado) {
        bool terminou = false;
        const Pausa p = MaiorPausa(
            [&] {
                const DocumentoRelatorio d = Gera(r);
                paginas = d.paginas.size();
                if (!SalvaPDF(d, arquivo)) estado.SkipWithError("PDF");
                terminou = true;
            },
            terminou);
        pausa = {qMax(pausa.ms, p.ms), qMax(pausa.cpuMs, p.cpuMs)};
    }
    Relata(estado, pausa, paginas);
}
BENCHMARK(Pausa_NaJanela_800Paginas)->Unit(benchmark::kMillisecond)->Iterations(2);

// The catalogue's way: its own thread, the progress window over a window.
void Pausa_EmSegundoPlano_800Paginas(benchmark::State& estado)
{
    const Relatorio r = Versiculos(kVersiculos800Paginas);
    const QString arquivo = Pasta()->filePath(QStringLiteral("oitocentas2.pdf"));
    QWidget janela;
    janela.show();
    DefineEsperaProgresso(0);
    Pausa pausa;
    qint64 paginas = 0;
    for (auto _ : estado) {
        bool terminou = false;
        const Pausa p = MaiorPausa(
            [&] {
                GeraRelatorio(
                    r, &janela,
                    [&](Resultado<DocumentoRelatorio> d) {
                        if (!d)
                            estado.SkipWithError("PDF");
                        else
                            paginas = d->paginas.size();
                        terminou = true;
                    },
                    std::make_pair(DispositivoArquivo::PDF, arquivo));
            },
            terminou);
        pausa = {qMax(pausa.ms, p.ms), qMax(pausa.cpuMs, p.cpuMs)};
    }
    Relata(estado, pausa, paginas);
}
BENCHMARK(Pausa_EmSegundoPlano_800Paginas)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir pasta;
    if (!AbreCopiaBancoCompleto(argc, argv, pasta)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
