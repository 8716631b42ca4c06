// Building the prayer tree of 2,000 prayers: in memory alone, and read from the database as the
// window does on opening, after a save and after a delete.
#include "base/estado.h"
#include "banco/arvore.h"
#include "banco/conexao.h"
#include "banco/esquema.h"
#include "banco/sql.h"
#include "estudos/ui/frmoracoes.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTreeWidget>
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

namespace {

// A user's list as it grows: each new prayer goes under an older one or at the top level, about
// a fifth of them at the top; a few orphans whose parent was deleted.
QList<LinhaArvore> Oracoes(int n)
{
    QRandomGenerator gerador(2000);
    QList<LinhaArvore> linhas;
    linhas.reserve(n);
    for (int c = 1; c <= n; ++c) {
        LinhaArvore l;
        l.codigo = c;
        const quint32 sorte = gerador.bounded(100);
        l.codigoPai = c == 1 || sorte < 20 ? 0 : sorte < 23 ? n + c : 1 + gerador.bounded(c - 1);
        l.texto = QStringLiteral("Oração número %1 pela família e pelos amigos").arg(c);
        linhas << l;
    }
    return linhas;
}

void MontaEmMemoria(benchmark::State& estado)
{
    const QList<LinhaArvore> linhas = Oracoes(int(estado.range(0)));
    for (auto _ : estado) {
        QList<NoArvore> nos = MontaArvore(linhas);
        if (nos.size() != linhas.size()) estado.SkipWithError("árvore incompleta");
        benchmark::DoNotOptimize(nos);
    }
}
BENCHMARK(MontaEmMemoria)->Arg(2000)->Unit(benchmark::kMillisecond);

void CarregaDoBanco(benchmark::State& estado)
{
    for (auto _ : estado) {
        Resultado<QList<NoArvore>> r = CarregaArvore(TabelaOracoes(), 1);
        if (!r || r->size() != 2000) estado.SkipWithError("árvore incompleta");
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(CarregaDoBanco)->Unit(benchmark::kMillisecond);

void CaminhosDoEscolhedor(benchmark::State& estado)
{
    const QList<NoArvore> nos = MontaArvore(Oracoes(2000));
    for (auto _ : estado) {
        QStringList caminhos = CaminhosArvore(nos);
        benchmark::DoNotOptimize(caminhos);
    }
}
BENCHMARK(CaminhosDoEscolhedor)->Unit(benchmark::kMillisecond);

// The window's whole rebuild (after a save or a delete): read, build, fill and expand the tree
// widget, laid out at the window's size.
void MontaNaJanela(benchmark::State& estado)
{
    TfrmOracoes janela;
    janela.resize(640, 560);
    janela.Abre();
    for (auto _ : estado) {
        janela.montaArvoreOracoes();
        janela.gridOracoes()->doItemsLayout();
        if (janela.arvore().size() != 2000) estado.SkipWithError("árvore incompleta");
    }
}
BENCHMARK(MontaNaJanela)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir pasta;
    const Resultado<> a =
        CriaBanco(cnxBiblia, pasta.filePath(QStringLiteral("BibliaTessar.db")), QStringLiteral("velutrino"));
    if (!a.ok() || !CriaEsquema().ok()) {
        std::fprintf(stderr, "no database: %s\n", qPrintable(a.erro()));
        return 1;
    }
    Estado().UsuarioAtual = 1;
    {
        Transacao t;
        for (const LinhaArvore& l : Oracoes(2000))
            Exige(ExecutaSQL(
                QStringLiteral(
                    "insert into oracoes (codigo, codigoPai, usuario, descricao) values (?, ?, 1, ?)"),
                {l.codigo, *l.codigoPai, l.texto}));
        // Another user's prayers, for the user filter to skip.
        Exige(ExecutaSQL(
            QStringLiteral("insert into oracoes (codigo, codigoPai, usuario, descricao) "
                           "select codigo, codigoPai, 2, descricao from oracoes where usuario = 1")));
        Exige(t.confirma());
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    FechaBanco(cnxBiblia);
    return 0;
}
