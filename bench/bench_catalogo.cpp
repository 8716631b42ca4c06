// The report catalogue: the shipped templates five times over (70 today; the target is set for
// 50) placed in the tree, choosing a report with its parameter panel, and the lookup window over
// 10,000 rows with the incremental search of one more key.
// Usage: bench_catalogo [benchmark flags] [folder of the shipped Relatorios]
#include "banco/conexao.h"
#include "banco/esquema.h"
#include "banco/sql.h"
#include "relatorios/catalogo.h"
#include "relatorios/ui/frmparametros.h"
#include "relatorios/ui/frmpesquisarelatorios.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

QString g_pasta; // the templates five times over and their Templates/

// The whole catalogue is rebuilt from the folder on each iteration: five copies of each shipped
// template.
void CatalogoCincoVezes(benchmark::State& state)
{
    for (auto _ : state) {
        const Catalogo c = MontaCatalogo(g_pasta);
        benchmark::DoNotOptimize(c.total);
    }
}
BENCHMARK(CatalogoCincoVezes)->Unit(benchmark::kMillisecond);

void EscolheRelatorio(benchmark::State& state)
{
    TfrmParametros f(QString(), g_pasta);
    // Picks "Estudos por período" by exact name anywhere in the tree. If it is not there, the
    // benchmark falls back to items whose text contains "Favoritos".
    QList<QTreeWidgetItem*> itens = f.gridRelatorios()->findItems(QStringLiteral("Estudos por período"),
                                                                  Qt::MatchExactly | Qt::MatchRecursive);
    QList<QTreeWidgetItem*> outros =
        f.gridRelatorios()->findItems(QStringLiteral("Favoritos"), Qt::MatchContains | Qt::MatchRecursive);
    if (itens.isEmpty()) itens = outros;
    for (auto _ : state) {
        f.gridRelatorios()->setCurrentItem(itens.first());
        f.gridRelatorios()->setCurrentItem(f.gridRelatorios()->topLevelItem(0)); // a folder: rows dropped
    }
}
BENCHMARK(EscolheRelatorio)->Unit(benchmark::kMillisecond);

void PesquisaUmaTecla(benchmark::State& state)
{
    // Lookup over the dataShow table, keyed by codigo and showing descricao, matching the 10,000
    // rows inserted in main().
    const DescritorParametro d{QStringLiteral("Lista"), QStringLiteral("dataShow"), QStringLiteral("codigo"),
                               QStringLiteral("descricao")};
    TfrmPesquisaRelatorios f(d, QString());
    int i = 0;
    for (auto _ : state) {
        // The key cycles through ten texts, so each iteration searches a text different from the
        // one before.
        f.edtPesquisa()->setText(QStringLiteral("LISTA %1").arg(i++ % 10));
        f.pesquisa();
        benchmark::DoNotOptimize(f.grid()->rowCount());
    }
}
BENCHMARK(PesquisaUmaTecla)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Runs after benchmark::Initialize has taken its recognized flags out of argv. A first
    // argument not starting with '-' is taken as the templates folder; otherwise the Relatorios
    // folder beside the executable is used.
    const QString origem = argc > 1 && argv[1][0] != '-'
                               ? QString::fromLocal8Bit(argv[1])
                               : QCoreApplication::applicationDirPath() + QStringLiteral("/Relatorios");
    QTemporaryDir pasta;
    qputenv("BIBLIATESSAR_DADOS", pasta.path().toUtf8());
    g_pasta = pasta.filePath(QStringLiteral("Relatorios/"));
    QDir().mkpath(g_pasta + QStringLiteral("Templates"));
    const QStringList modelos = QDir(origem).entryList({QStringLiteral("*.rtm")}, QDir::Files);
    // The copy number (0 to 4) is put in front of each file name, so the five copies do not
    // overwrite each other.
    for (int copia = 0; copia < 5; ++copia)
        for (const QString& m : modelos)
            QFile::copy(origem + QLatin1Char('/') + m, g_pasta + QString::number(copia) + m);
    // Templates/ is copied only once. Only the top-level reports are multiplied.
    for (const QString& e : QDir(origem + QStringLiteral("/Templates")).entryList({QStringLiteral("*.rtm")}))
        QFile::copy(origem + QStringLiteral("/Templates/") + e, g_pasta + QStringLiteral("Templates/") + e);

    // An empty source folder ends the run, since the catalogue would have nothing to measure.
    if (modelos.isEmpty()) {
        std::fprintf(stderr, "no templates in %s\n", qPrintable(origem));
        return 1;
    }
    const QString banco = pasta.filePath(QStringLiteral("BibliaTessar.db"));
    if (!CriaBanco(cnxBiblia, banco, QString()).ok() || !CriaEsquema(cnxBiblia).ok()) {
        std::fprintf(stderr, "database not created\n");
        return 1;
    }
    // 10,000 rows for user 1 in one transaction. Insert and commit results are ignored here.
    Transacao t;
    for (int i = 0; i < 10000; ++i)
        (void)ExecutaSQL(QStringLiteral("insert into dataShow (codigo, descricao, usuario) values (?, ?, 1)"),
                         {i, QStringLiteral("Lista %1").arg(i)});
    (void)t.confirma();
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
