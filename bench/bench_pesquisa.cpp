// The Bible search and the Bible with cross-references on the full Bible database, each beside
// one plain full scan of `biblia` measured in the same run.
// Usage: bench_pesquisa [benchmark flags] [database]  (or env BT_BANCO_COMPLETO)
#include "banco/conexao.h"
#include "banco/sql.h"
#include "bancocompleto.h"
#include "base/estado.h"
#include "biblia/referenciascruzadas.h"
#include "biblia/ui/frmbibliareferencia.h"
#include "kit/dialogos.h"
#include "pesquisa/pesquisabiblica.h"
#include "pesquisa/ui/frmpesquisabiblica.h"
#include "pesquisa/ui/resultadospesquisa.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace {

// Setup guard for any Resultado<T>: on failure it prints the error and exits with status 1, so
// later figures never come from a broken state.
template <class T> void Exige(const Resultado<T>& r)
{
    if (r) return;
    std::fprintf(stderr, "%s\n", qPrintable(r.erro()));
    std::exit(1);
}

// Set in main to the temporary folder's path before the benchmarks run; RelatorioRTF5000 writes
// its report there.
QString g_pasta;

// The defaults give a lone criterion with no connector and the Contem condition, so C("luz") is a
// single plain term.
CriterioPesquisa C(const char* p, ConectorCriterio c = ConectorCriterio::Nenhum,
                   CondicaoCriterio k = CondicaoCriterio::Contem)
{
    return {c, k, QString::fromUtf8(p)};
}

DefinicaoPesquisa Def(QList<CriterioPesquisa> c, bool qualquerParte)
{
    DefinicaoPesquisa d;
    d.criterios = std::move(c);
    d.qualquerParte = qualquerParte;
    return d;
}

// Maps the benchmark argument to a search definition. Cases 0 and 1 differ only in the
// qualquerParte flag, case 2 joins three criteria with Ou, then E with NaoContem, and every other
// value falls to the "e" any-part case.
DefinicaoPesquisa Caso(int i)
{
    switch (i) {
    case 0:
        return Def({C("luz")}, true);
    case 1:
        return Def({C("luz")}, false);
    case 2:
        return Def({C("luz"), C("trevas", ConectorCriterio::Ou),
                    C("dia", ConectorCriterio::E, CondicaoCriterio::NaoContem)},
                   false);
    default:
        return Def({C("e")}, true);
    }
}

// Indexes a four-entry table, so only 0 to 3 are valid; DenseRange(0, 3) keeps the arguments in
// that range.
const char* NomeCaso(int i)
{
    static const char* nomes[] = {"uma palavra, qualquer parte", "uma palavra, inteira",
                                  "tres criterios E/OU/nao contem", "e, qualquer parte"};
    return nomes[i];
}

} // namespace

// The reference cost: every row of biblia read once.
static void VarreduraBiblia(benchmark::State& estado)
{
    for (auto _ : estado) {
        Resultado<QSqlQuery> q =
            AbreConsulta(QStringLiteral("select codigo, livro, capitulo, versiculo, texto from biblia"));
        if (!q) estado.SkipWithError("consulta");
        qint64 n = 0;
        // Summing the text lengths forces every row's text to be read; DoNotOptimize keeps the sum
        // from being discarded.
        while (q->next())
            n += q->value(4).toString().size();
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(VarreduraBiblia)->Unit(benchmark::kMillisecond);

// The whole text read into the search's memory copy, with its first key (what the first search
// after start-up or an import pays).
static void PreparaCopiaEmMemoria(benchmark::State& estado)
{
    for (auto _ : estado) {
        // Dropping the copy first makes each iteration pay the full load, as the first search
        // after start-up does.
        EsquecePesquisaBiblica();
        Exige(PreparaPesquisaBiblica());
    }
}
BENCHMARK(PreparaCopiaEmMemoria)->Unit(benchmark::kMillisecond);

// Rows ready for the model: the fast path.
static void PesquisaRapida(benchmark::State& estado)
{
    const DefinicaoPesquisa d = Caso(int(estado.range(0)));
    // Prepared outside the loop, so the timed iterations measure only the search over the memory
    // copy.
    Exige(PreparaPesquisaBiblica());
    for (auto _ : estado) {
        auto r = PesquisaBiblica(d);
        if (!r) estado.SkipWithError("pesquisa");
        benchmark::DoNotOptimize(r);
        // Overwritten on each iteration, so it reports the row count of the last search.
        estado.counters["linhas"] = double(r->size());
    }
    estado.SetLabel(NomeCaso(int(estado.range(0))));
}
BENCHMARK(PesquisaRapida)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The same through the plain statement, for comparison.
static void PesquisaComando(benchmark::State& estado)
{
    const DefinicaoPesquisa d = Caso(int(estado.range(0)));
    for (auto _ : estado) {
        // No PreparaPesquisaBiblica call here, so this path is measured on its own through the
        // statement.
        auto r = PesquisaPorSQL(d);
        if (!r) estado.SkipWithError("pesquisa");
        benchmark::DoNotOptimize(r);
    }
    estado.SetLabel(NomeCaso(int(estado.range(0))));
}
BENCHMARK(PesquisaComando)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// "e", any part (about 31,000 rows) with highlighting: "Pesquisar" until the window has drawn
// its first screen.
static void JanelaPesquisaPrimeiraTela(benchmark::State& estado)
{
    TfrmPesquisaBiblica janela;
    janela.resize(1200, 800);
    janela.show();
    // The word "e" is entered and added as a criterion once; each iteration only repeats
    // "Pesquisar", the forced repaint and the pending events.
    janela.findChild<QLineEdit*>(QStringLiteral("edtPalavra"))->setText(QStringLiteral("e"));
    janela.Adiciona();
    auto* grade = janela.findChild<QTreeView*>(QStringLiteral("gridResultados"));
    for (auto _ : estado) {
        janela.Pesquisa();
        grade->viewport()->repaint();
        QCoreApplication::processEvents();
    }
    // The row count left in the window's model by the last search.
    estado.counters["linhas"] = janela.modelo()->rowCount();
}
BENCHMARK(JanelaPesquisaPrimeiraTela)->Unit(benchmark::kMillisecond);

// The highlighted RTF report of 5,000 results, composed and written.
static void RelatorioRTF5000(benchmark::State& estado)
{
    // Whole-word "e" supplies the rows; with fewer than 5000 results there is nothing to measure,
    // so the benchmark is skipped.
    auto todos = PesquisaBiblica(Def({C("e")}, false));
    if (!todos || todos->size() < 5000) {
        estado.SkipWithError("menos de 5000 resultados");
        return;
    }
    const QList<VersiculoEncontrado> linhas = todos->mid(0, 5000);
    CabecalhoRelatorioPesquisa c;
    // A fixed date and header keep the report's content, and so its byte count, the same from run
    // to run.
    c.data = QDate(2026, 1, 1);
    c.testamento = QStringLiteral("Antigo e Novo Testamentos");
    c.pesquisaEm = TextoPesquisaEm(AlcancePesquisa::TodaBiblia, {}, 0, 0, {});
    c.palavras = {QStringLiteral("e")};
    const DestaqueRelatorio destaque{true, {QStringLiteral("e")}, false, false};
    const QString arquivo = g_pasta + QStringLiteral("/Pesquisa.rtf");
    // Each iteration overwrites the same file, so the byte counter reflects one report.
    for (auto _ : estado)
        Exige(GravaRelatorioRTF(arquivo, c, linhas, destaque));
    estado.counters["bytes"] = double(QFileInfo(arquivo).size());
}
BENCHMARK(RelatorioRTF5000)->Unit(benchmark::kMillisecond);

// A chapter shown with its reference words painted (Salmos 118 and 119 in turn).
static void CapituloComReferencias(benchmark::State& estado)
{
    // References for five words exist before the window opens; the delete at the end removes them
    // so later benchmarks start without any.
    for (const char* p : {"lei", "caminho", "palavra", "coração", "SENHOR"})
        Exige(CriaReferencias(QString::fromUtf8(p)));
    TfrmBibliaReferencia janela;
    janela.resize(1200, 800);
    janela.show();
    janela.SelecionaCapitulo(QStringLiteral("Salmos"), 117);
    int i = 0;
    for (auto _ : estado) {
        // Alternates between combo indexes 117 and 118: i = 0 gives 117, i = 1 gives 118, i = 2
        // gives 117 again.
        janela.cbbCap()->setCurrentIndex(117 + (i++ % 2));
        janela.grid()->viewport()->repaint();
    }
    estado.counters["versiculos"] = janela.grid()->topLevelItemCount();
    Exige(ExecutaSQL(QStringLiteral("delete from referencias")));
}
BENCHMARK(CapituloComReferencias)->Unit(benchmark::kMillisecond);

// "Criar Referências" for a word found in about 5,000 verses (then deleted, untimed).
static void CriarReferencias(benchmark::State& estado)
{
    const QString palavra = QStringLiteral("SENHOR");
    int linhas = 0;
    for (auto _ : estado) {
        const Resultado<int> r = CriaReferencias(palavra);
        if (!r) estado.SkipWithError("cria");
        // A failed creation counts as 0 rows.
        linhas = r.valorOu(0);
        estado.PauseTiming();
        // The delete is untimed, so each timed iteration creates the references from none.
        Exige(ApagaReferencias(palavra));
        estado.ResumeTiming();
    }
    estado.counters["linhas"] = linhas;
}
BENCHMARK(CriarReferencias)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Offscreen is used only when no platform is already chosen, so a visible platform can still
    // be picked from the environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir pasta;
    g_pasta = pasta.path();
    // Without a usable database copy there is nothing to measure, so the program exits with status
    // 1.
    if (!AbreCopiaBancoCompleto(argc, argv, pasta)) return 1;
    RoteiroDialogos::Ativa();
    Estado().UsuarioAtual = 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The connection closes before the temporary folder holding the copy is removed at the end of
    // main.
    FechaBanco(cnxBiblia);
    return 0;
}
