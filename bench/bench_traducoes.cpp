// Further translations beside the text, on the full Bible database and three translations built
// from the Bible module (the same module under three abbreviations): opening Salmos 119 (176
// rows) with none and with three translations, stepping to the next chapter, the same with the
// layout and paint, a panel made ready with translations installed but none shown, and the memory
// one translation takes once read.
// Usage: bench_traducoes [benchmark flags] [database]  (or env BT_BANCO_COMPLETO; the module from
// env BT_MODULO_TESTE, default /work/shared/biblias/PorBLivre.zip)
#include "banco/conexao.h"
#include "banco/construtor/leitormodulo.h"
#include "banco/construtor/traducao.h"
#include "banco/sql.h"
#include "bancocompleto.h"
#include "base/estado.h"
#include "biblia/traducoes.h"
#include "biblia/ui/gridbiblia.h"
#include "biblia/ui/painelbiblia.h"
#include "kit/dialogos.h"
#include "pesquisa/pesquisabiblica.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

const QStringList kTraducoes = {QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("T3")};

void Exige(const Resultado<>& r)
{
    if (r) return;
    std::fprintf(stderr, "%s\n", qPrintable(r.erro()));
    std::exit(1);
}

TPainelBiblia* Painel()
{
    static TPainelBiblia* painel = [] {
        auto* p = new TPainelBiblia(TPainelBiblia::Hospede::Painel);
        p->resize(900, 800);
        p->show();
        p->Prepara();
        p->AbreReferencia(QStringLiteral("Gênesis 1:1"));
        QApplication::processEvents();
        return p;
    }();
    return painel;
}

void Mostra(const QStringList& traducoes)
{
    Config().define(Configuracao::TraducoesBiblia, TextoDasAbreviacoes(traducoes));
    QApplication::processEvents();
}

// "Ler" on Salmos 119: the main chapter with the user's marks, the translations' chapters, the
// alignment and the model reset.
void ListaVersiculosSalmo119(benchmark::State& estado)
{
    TPainelBiblia* p = Painel();
    Mostra(kTraducoes.mid(0, int(estado.range(0))));
    for (auto _ : estado) {
        p->ListaVersiculos(QStringLiteral("SL"), QStringLiteral("119"));
        if (p->grid()->modelo()->rowCount() != 176) estado.SkipWithError("Salmos 119 sem 176 versículos");
    }
    if (estado.range(0) > 0 && p->grid()->modelo()->textoTraducao(175, int(estado.range(0)) - 1).isEmpty())
        estado.SkipWithError("tradução sem texto");
    Mostra({});
}
BENCHMARK(ListaVersiculosSalmo119)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond);

// "Próximo" from Salmos 119 to 120: the lists follow and the next chapter is read.
void ProximoCapitulo(benchmark::State& estado)
{
    TPainelBiblia* p = Painel();
    Mostra(kTraducoes.mid(0, int(estado.range(0))));
    for (auto _ : estado) {
        estado.PauseTiming();
        p->AbreReferencia(QStringLiteral("Salmos 119:1"));
        estado.ResumeTiming();
        p->Proximo();
        if (p->capitulo() != 120) estado.SkipWithError("não foi para Salmos 120");
    }
    Mostra({});
}
BENCHMARK(ProximoCapitulo)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond);

// The same chapter with the pending layout (every row's height over four text columns) and paint.
void LeEPintaSalmo119(benchmark::State& estado)
{
    TPainelBiblia* p = Painel();
    Mostra(kTraducoes.mid(0, int(estado.range(0))));
    for (auto _ : estado) {
        estado.PauseTiming();
        p->AbreReferencia(QStringLiteral("Gênesis 1:1"));
        QApplication::processEvents();
        estado.ResumeTiming();
        p->AbreReferencia(QStringLiteral("Salmos 119:176"));
        p->grid()->viewport()->repaint();
        QApplication::processEvents();
    }
    Mostra({});
}
BENCHMARK(LeEPintaSalmo119)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond);

// A new panel made ready while three translations are installed and none is shown: no file of a
// translation is opened.
void PreparaPainelSemTraducoesMostradas(benchmark::State& estado)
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
BENCHMARK(PreparaPainelSemTraducoesMostradas)->Unit(benchmark::kMillisecond);

long RssKB()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> campos = f.readAll().split(' ');
    return campos.size() > 1 ? campos.at(1).toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

// Memory of the three translations once opened and read through (every verse), per translation.
void MemoriaPorTraducao(benchmark::State& estado)
{
    long antes = 0, depois = 0;
    for (auto _ : estado) {
        for (const QString& t : kTraducoes)
            FechaTraducao(t);
        antes = RssKB();
        for (const QString& t : kTraducoes) {
            const Resultado<std::shared_ptr<TextoBiblia>> texto = TextoDaTraducao(t);
            if (!texto) {
                estado.SkipWithError("tradução não abriu");
                return;
            }
            qint64 n = 0;
            Exige((*texto)->percorre([&n](const VersiculoBiblia&) { return ++n > 0; }));
        }
        depois = RssKB();
    }
    estado.counters["kB_por_traducao"] = double(depois - antes) / kTraducoes.size();
}
BENCHMARK(MemoriaPorTraducao)->Iterations(1)->Unit(benchmark::kMillisecond);

// Pesquisa Bíblica over a translation (one word, any part), with its text already in memory, and
// the first search that reads it.
void PesquisaNaTraducao(benchmark::State& estado)
{
    Exige(AbreTraducao(kTraducoes.first()));
    const QString conexao = ConexaoTraducao(kTraducoes.first());
    DefinicaoPesquisa d;
    d.criterios = {{ConectorCriterio::Nenhum, CondicaoCriterio::Contem, QStringLiteral("luz")}};
    const bool primeira = estado.range(0) == 1;
    if (!primeira) Exige(PreparaPesquisaBiblica(conexao));
    for (auto _ : estado) {
        if (primeira) {
            estado.PauseTiming();
            EsquecePesquisaBiblica();
            estado.ResumeTiming();
        }
        const Resultado<QList<VersiculoEncontrado>> r = PesquisaBiblica(d, conexao);
        if (!r || r->isEmpty()) estado.SkipWithError("nada encontrado");
    }
}
BENCHMARK(PesquisaNaTraducao)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir pasta;
    if (!AbreCopiaBancoCompleto(argc, argv, pasta)) return 1;
    QString modulo = qEnvironmentVariable("BT_MODULO_TESTE");
    if (modulo.isEmpty()) modulo = QStringLiteral("/work/shared/biblias/PorBLivre.zip");
    {
        // Read once, written three times under other names.
        const Resultado<BibliaModulo> lido = LeModuloBibliaIsolado(modulo, QString());
        if (!lido) {
            std::fprintf(stderr, "%s\n", qPrintable(lido.erro()));
            return 1;
        }
        for (const QString& t : kTraducoes) {
            OpcoesTraducao o;
            o.abreviacao = t;
            Exige(GravaTraducao(*lido, o));
        }
    }
    {
        Transacao t;
        Exige(ExecutaSQL(QStringLiteral(
            "insert into coresDestaque (codigoVersiculo, usuario, cor) select codigo, 1, 65535 "
            "from biblia where livro = 'SL' and capitulo = 119 and versiculo % 2 = 0")));
        Exige(t.confirma());
    }
    RoteiroDialogos::Ativa();
    Estado().UsuarioAtual = 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete Painel();
    for (const QString& t : kTraducoes)
        FechaTraducao(t);
    FechaBanco(cnxBiblia);
    return 0;
}
