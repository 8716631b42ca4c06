// Bible module import: reading the default module, the damage checks on what was read,
// replacing the text of a database with 10,000 user rows to re-attach, the longest pause of the
// event loop while the window imports the default module, and the time to refuse each shape of
// damaged index.
// Usage: bench_importacao [benchmark flags] [module.zip]  (or env BT_MODULO_TESTE)
#include "banco/conexao.h"
#include "banco/construtor/leitormodulo.h"
#include "banco/construtor/substituicao.h"
#include "banco/esquema.h"
#include "banco/modulosficticios.h"
#include "banco/sql.h"
#include "kit/dialogos.h"
#include "ferramentas/ui/frmimportarbiblia.h"
#include "zip/zipseguro.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace {

QString g_arvore; // the default module, unpacked
QString g_zip;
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

// A database with the old text (one verse off, so every row moves) on the program's connection.
void PreparaBancoPrograma(const QString& caminho)
{
    Exige(CriaBanco(cnxBiblia, caminho, QStringLiteral("velutrino")));
    Exige(CriaEsquema(cnxBiblia));
    Transacao t(cnxBiblia);
    QSqlQuery q = CriaQuery(QStringLiteral("insert into biblia (codigo, livro, capitulo, versiculo, texto) "
                                           "values (?, ?, ?, ?, ' x ')"));
    int codigo = 1;
    for (const VersiculoModulo& v : g_biblia.versiculos) {
        q.bindValue(0, ++codigo);
        q.bindValue(1, QStringLiteral("GN"));
        q.bindValue(2, v.capitulo);
        q.bindValue(3, v.versiculo);
        q.exec();
    }
    Exige(t.confirma());
}

// The longest lateness of a 10 ms timer while "Importar Bíblia" imports the default module, from
// the click to the end: how long the window stops answering.
void PausaDoLacoNaImportacao(benchmark::State& estado)
{
    double maior = 0;
    std::string etapa; // the step shown when the longest pause ended
    for (auto _ : estado) {
        estado.PauseTiming();
        QTemporaryDir pasta;
        PreparaBancoPrograma(pasta.filePath(QStringLiteral("BibliaTessar.db")));
        RoteiroDialogos::Ativa();
        RoteiroDialogos::Limpa();
        RoteiroDialogos::RespondeMensagem(mrSim);
        RoteiroDialogos::RespondeMensagem(mrOk);
        auto* janela = new TfrmImportarBiblia;
        janela->findChild<QLineEdit*>(QStringLiteral("edArquivo"))->setText(g_zip);
        const auto* status = janela->findChild<QLabel*>(QStringLiteral("lbStatus"));
        QElapsedTimer relogio;
        qint64 ultimo = 0, pausa = 0;
        QTimer tique;
        tique.setTimerType(Qt::PreciseTimer);
        QObject::connect(&tique, &QTimer::timeout, [&] {
            const qint64 agora = relogio.elapsed();
            if (agora - ultimo - 10 > pausa) {
                pausa = agora - ultimo - 10;
                etapa = status->text().toStdString();
            }
            ultimo = agora;
        });
        estado.ResumeTiming();
        relogio.start();
        tique.start(10);
        janela->findChild<QPushButton*>(QStringLiteral("btnImportar"))->click();
        while (!status->text().startsWith(QStringLiteral("Importação")) &&
               !status->text().startsWith(QStringLiteral("A importação")))
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        // The click itself counts: a window that works inside it does not answer meanwhile.
        pausa = std::max(pausa, relogio.elapsed() - ultimo - 10);
        tique.stop();
        estado.PauseTiming();
        const bool concluida = status->text() == QStringLiteral("Importação concluída.");
        if (!concluida) {
            const QString erro =
                status->text() + QLatin1Char(' ') +
                (RoteiroDialogos::Mensagens().isEmpty() ? QString()
                                                        : RoteiroDialogos::Mensagens().last().texto);
            estado.SkipWithError(qPrintable(QString(erro).replace(QLatin1Char('\n'), QLatin1Char(' '))));
        }
        delete janela;
        FechaBanco(cnxBiblia);
        if (!concluida) break;
        maior = std::max(maior, double(pausa));
        estado.ResumeTiming();
    }
    estado.counters["pausa_maxima_ms"] = maior;
    estado.SetLabel("pausa em: " + etapa);
}
BENCHMARK(PausaDoLacoNaImportacao)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The same timer for 5 s with nothing to do: the pause the machine itself causes (other
// programs' load), to read the figure above against.
void PausaDoLacoSemTrabalho(benchmark::State& estado)
{
    qint64 pausa = 0;
    for (auto _ : estado) {
        QElapsedTimer relogio;
        qint64 ultimo = 0;
        QTimer tique;
        tique.setTimerType(Qt::PreciseTimer);
        QObject::connect(&tique, &QTimer::timeout, [&] {
            const qint64 agora = relogio.elapsed();
            pausa = std::max(pausa, agora - ultimo - 10);
            ultimo = agora;
        });
        relogio.start();
        tique.start(10);
        while (relogio.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    estado.counters["pausa_maxima_ms"] = double(pausa);
}
BENCHMARK(PausaDoLacoSemTrabalho)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// Time to refuse each shape of damaged index, through the reader process as the window and the
// builder read (the process start is part of it: compare with the intact module's row).
const char* const kDanos[][4] = {
    {"RawText", "", "", ""},
    {"RawText", "", "ot.vss", "vazio"},
    {"RawText", "", "nt.vss", "cortado"},
    {"zText", "c", "ot.czv", "aleatorio"},
    {"zText", "c", "nt.czv", "cortado"},
    {"zText", "c", "ot.czz", "cortado"},
    {"zText", "v", "nt.vzs", "aleatorio"},
    {"zText", "v", "ot.vzs", "cortado"},
    {"zText", "v", "nt.vzz", "cortado"},
    {"zText", "v", "ot.vzv", "aleatorio"},
};

void RecusaIndiceDanificado(benchmark::State& estado)
{
    const auto& dano = kDanos[estado.range(0)];
    estado.SetLabel(std::string(dano[0]) +
                    (dano[2][0] ? std::string(" ") + dano[2] + " " + dano[3] : " íntegro"));
    QTemporaryDir raiz;
    const QString dados = modulos_ficticios::CriaModulo(raiz.path(), QString::fromLatin1(dano[0]),
                                                        QString::fromLatin1(dano[1]));
    if (dano[2][0])
        modulos_ficticios::Danifica(QDir(dados).filePath(QString::fromLatin1(dano[2])),
                                    QString::fromLatin1(dano[3]));
    for (auto _ : estado) {
        const Resultado<BibliaModulo> r = LeModuloBibliaIsolado(raiz.path(), QString());
        if (r.ok() == bool(dano[2][0])) estado.SkipWithError(r.ok() ? "aceito" : qPrintable(r.erro()));
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(RecusaIndiceDanificado)
    ->DenseRange(0, 9)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// The shape check alone, in this process (the reader process adds its start to the figure above).
void RecusaIndiceNoProcesso(benchmark::State& estado)
{
    const auto& dano = kDanos[estado.range(0)];
    estado.SetLabel(std::string(dano[0]) + " " + dano[2] + " " + dano[3]);
    QTemporaryDir raiz;
    const QString dados = modulos_ficticios::CriaModulo(raiz.path(), QString::fromLatin1(dano[0]),
                                                        QString::fromLatin1(dano[1]));
    modulos_ficticios::Danifica(QDir(dados).filePath(QString::fromLatin1(dano[2])),
                                QString::fromLatin1(dano[3]));
    for (auto _ : estado) {
        const Resultado<BibliaModulo> r = LeModuloBiblia(raiz.path(), QString());
        if (r.ok()) estado.SkipWithError("aceito");
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(RecusaIndiceNoProcesso)->DenseRange(1, 9)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const QString zip = argc > 1 ? QString::fromLocal8Bit(argv[1]) : qEnvironmentVariable("BT_MODULO_TESTE");
    if (zip.isEmpty() || !QFile::exists(zip)) {
        std::fprintf(stderr, "Bible module not found: pass its .zip or set BT_MODULO_TESTE\n");
        return 1;
    }
    g_zip = zip;
    QTemporaryDir dados; // the program's data folder, never the user's
    qputenv("BIBLIATESSAR_DADOS", QFile::encodeName(dados.path() + QLatin1Char('/')));
    QTemporaryDir pasta;
    g_arvore = pasta.path();
    Exige(ExtraiZipSeguro(zip, g_arvore));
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
