// Bible module import: reading the default module, the damage checks on what was read, and
// replacing the text of a database with 10,000 user rows to re-attach.
// Usage: bench_importacao [benchmark flags] [module.zip]  (or env BT_MODULO_TESTE)
#include "data/conexao.h"
#include "data/construtor/substituicao.h"
#include "data/esquema.h"
#include "data/sql.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace {

QString g_arvore; // the default module, unpacked
BibliaModulo g_biblia;

void Exige(const Resultado<>& r)
{
    if (r) return;
    std::fprintf(stderr, "%s\n", qPrintable(r.erro()));
    std::exit(1);
}

// libsword's read of every verse, in this process (the builder runs it in a child).
void LeModulo(benchmark::State& estado)
{
    for (auto _ : estado) {
        Resultado<BibliaModulo> b = LeModuloBiblia(g_arvore, QString());
        if (!b) estado.SkipWithError(qPrintable(b.erro()));
        benchmark::DoNotOptimize(b);
    }
}
BENCHMARK(LeModulo)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The same read in a limited child process, as the builder and the window do it.
void LeModuloIsolado(benchmark::State& estado)
{
    for (auto _ : estado) {
        Resultado<BibliaModulo> b = LeModuloBibliaIsolado(g_arvore, QString());
        if (!b) estado.SkipWithError(qPrintable(b.erro()));
        benchmark::DoNotOptimize(b);
    }
}
BENCHMARK(LeModuloIsolado)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the damage checks add to an import (compare with LeModulo).
void VerificaTexto(benchmark::State& estado)
{
    for (auto _ : estado) {
        Resultado<> r = VerificaTextoModulo(g_biblia, false);
        if (!r) estado.SkipWithError(qPrintable(r.erro()));
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(VerificaTexto)->Unit(benchmark::kMicrosecond);

void RemoveMarcacaoDeTodos(benchmark::State& estado)
{
    for (auto _ : estado) {
        int n = 0;
        for (const VersiculoModulo& v : g_biblia.versiculos) {
            QString t = v.texto;
            n += RemoveMarcacao(t);
        }
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(RemoveMarcacaoDeTodos)->Unit(benchmark::kMillisecond);

// Replacing the text of a database with 10,000 user rows (highlights and annotations) to move.
void Substitui(benchmark::State& estado)
{
    for (auto _ : estado) {
        estado.PauseTiming();
        QTemporaryDir pasta;
        const QString cnx = QStringLiteral("bench");
        Exige(CriaBanco(cnx, pasta.filePath(QStringLiteral("b.db")), QStringLiteral("velutrino")));
        Exige(CriaEsquema(cnx));
        {
            Transacao t(cnx);
            Exige(ExecutaSQL(QStringLiteral("insert into livros (codigo, livro, nome) values (1, 'GN', 'x')"),
                             {}, cnx));
            QSqlQuery q =
                CriaQuery(QStringLiteral("insert into biblia (codigo, livro, capitulo, versiculo, texto) "
                                         "values (?, ?, ?, ?, ' x ')"),
                          {}, cnx);
            // The old text one verse off, so every row moves.
            int codigo = 1;
            for (const VersiculoModulo& v : g_biblia.versiculos) {
                q.bindValue(0, ++codigo);
                q.bindValue(1, QStringLiteral("GN"));
                q.bindValue(2, v.capitulo);
                q.bindValue(3, v.versiculo);
                q.exec();
            }
            QSqlQuery d =
                CriaQuery(QStringLiteral("insert into coresDestaque (codigoVersiculo, usuario, cor) "
                                         "values (?, 1, 255)"),
                          {}, cnx);
            QSqlQuery a =
                CriaQuery(QStringLiteral("insert into anotacoes (codigoVersiculo, anotacao, usuario) "
                                         "values (?, 'nota', 1)"),
                          {}, cnx);
            for (int i = 0; i < 5000; ++i) {
                d.bindValue(0, 2 + i * 3);
                d.exec();
                a.bindValue(0, 2 + i * 5);
                a.exec();
            }
            Exige(t.confirma());
        }
        estado.ResumeTiming();
        const Resultado<RelatorioSubstituicao> r = SubstituiBiblia(g_biblia, {}, cnx);
        if (!r) estado.SkipWithError(qPrintable(r.erro()));
        estado.PauseTiming();
        FechaBanco(cnx);
        estado.ResumeTiming();
    }
}
BENCHMARK(Substitui)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const QString zip = argc > 1 ? QString::fromLocal8Bit(argv[1]) : qEnvironmentVariable("BT_MODULO_TESTE");
    if (zip.isEmpty() || !QFile::exists(zip)) {
        std::fprintf(stderr, "Bible module not found: pass its .zip or set BT_MODULO_TESTE\n");
        return 1;
    }
    QTemporaryDir pasta;
    g_arvore = pasta.path();
    if (QProcess::execute(QStringLiteral("unzip"),
                          {QStringLiteral("-qq"), zip, QStringLiteral("-d"), g_arvore}) != 0)
        return 1;
    Resultado<BibliaModulo> b = LeModuloBiblia(g_arvore, QString());
    if (!b) {
        std::fprintf(stderr, "%s\n", qPrintable(b.erro()));
        return 1;
    }
    g_biblia = std::move(*b);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
