// Backup and restore of the full Bible database with 10,000 studies and some pictures: the
// backup with its verification, and a restore (verification, the automatic backup of the data
// it replaces, the swap).
#include "backup/backup.h"
#include "bancocompleto.h"
#include "banco/conexao.h"
#include "banco/sql.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

// Studies added on top of the copied full database. Each one carries the same text of at least
// 2,000 characters.
constexpr int kEstudos = 10000;
constexpr int kImagens = 20;

// Path of the private database copy that is backed up and restored.
QString g_banco;
// Temporary data folder, ending in '/'. It holds the database copy, syscfn.db and the picture
// files.
QString g_pasta;

bool Preenche()
{
    Transacao t;
    QString texto;
    // Appends numbered paragraphs until the text reaches 2,000 characters.
    for (int n = 1; texto.size() < 2000; ++n)
        texto += QStringLiteral("Parágrafo %1 do estudo, com acentuação e pontuação. ").arg(n);
    QSqlQuery d = CriaQuery(QStringLiteral("insert into devocionais (codigo, usuario, tipo, data, assunto, "
                                           "texto) values (?, 1, 'Estudo', '2026-01-01', ?, ?)"));
    for (int i = 1; i <= kEstudos; ++i) {
        d.bindValue(0, i);
        d.bindValue(1, QStringLiteral("Estudo ") + QString::number(i));
        d.bindValue(2, texto);
        if (!d.exec()) return false;
    }
    QSqlQuery im = CriaQuery(QStringLiteral("insert into imagens (codigo, titulo, path) values (?, ?, ?)"));
    for (int i = 1; i <= kImagens; ++i) {
        const QString arquivo = g_pasta + QStringLiteral("figura%1.jpg").arg(i);
        QFile f(arquivo);
        if (!f.open(QIODevice::WriteOnly)) return false;
        // 200 KB per picture, filled as 51,200 quint32 words (bytes.size()/4). Seeding with i
        // makes each file random but the same on every run.
        QByteArray bytes(200 * 1024, Qt::Uninitialized);
        QRandomGenerator(i).fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
        f.write(bytes);
        // Picture codes run from 100001 to 100020.
        im.bindValue(0, 100000 + i);
        im.bindValue(1, QStringLiteral("Figura %1").arg(i));
        im.bindValue(2, arquivo);
        if (!im.exec()) return false;
    }
    return t.confirma().ok();
}

void BackupEVerificacao(benchmark::State& state)
{
    // Size of the last backup made, reported afterwards as the MB counter.
    qint64 tamanho = 0;
    for (auto _ : state) {
        QTemporaryDir destino;
        OpcoesBackup o;
        o.caminhoBanco = g_banco;
        o.pastaDestino = destino.path();
        const Resultado<BackupFeito> r = FazBackup(o);
        if (!r) {
            state.SkipWithError(qPrintable(r.erro()));
            return;
        }
        tamanho = r->tamanho;
        // Deleting the backup folder is kept out of the measured time.
        state.PauseTiming();
        destino.remove();
        state.ResumeTiming();
    }
    state.counters["MB"] = double(tamanho) / 1e6;
}
// Held at three iterations, each one making a full backup.
BENCHMARK(BackupEVerificacao)->Unit(benchmark::kMillisecond)->Iterations(3);

void Restauracao(benchmark::State& state)
{
    // One backup is made before timing starts. Each iteration restores that same file.
    QTemporaryDir backups;
    OpcoesBackup o;
    o.caminhoBanco = g_banco;
    o.pastaDestino = backups.path();
    const Resultado<BackupFeito> feito = FazBackup(o);
    if (!feito) {
        state.SkipWithError(qPrintable(feito.erro()));
        return;
    }
    for (auto _ : state) {
        QTemporaryDir extracao;
        const Resultado<ConteudoBackup> c = VerificaBackup(feito->arquivo, extracao.path(), true);
        OpcoesBackup seguranca = o;
        // Moves the time of the automatic backup of the replaced data forward one minute per
        // completed iteration, so each iteration uses a different time.
        seguranca.data = QDateTime::currentDateTime().addSecs(60 * state.iterations());
        const Resultado<BackupFeito> r =
            c ? ExecutaRestauracao(*c, seguranca, g_pasta + QStringLiteral("Imagens/")) : c.falha();
        const Resultado<bool> fim = r ? ConcluiRestauracaoPendente(g_banco) : Resultado<bool>(r.falha());
        if (!fim) {
            state.SkipWithError(qPrintable(fim.erro()));
            return;
        }
    }
}
BENCHMARK(Restauracao)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir pasta;
    g_pasta = pasta.path() + QLatin1Char('/');
    if (!AbreCopiaBancoCompleto(argc, argv, pasta)) return 1;
    // Worked out the same way AbreCopiaBancoCompleto does, to find syscfn.db in the original
    // database's folder.
    const QString origem =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : qEnvironmentVariable("BT_BANCO_COMPLETO");
    g_banco = pasta.filePath(QStringLiteral("BibliaTessar.db"));
    // syscfn.db is copied next to the database copy before the extra data is inserted. Either step
    // failing ends the run.
    if (!QFile::copy(QFileInfo(origem).absolutePath() + QStringLiteral("/syscfn.db"),
                     g_pasta + QStringLiteral("syscfn.db")) ||
        !Preenche()) {
        std::fprintf(stderr, "could not prepare the bench data\n");
        return 1;
    }
    FechaBanco(cnxBiblia); // the backup reads with a connection of its own, as the window's worker does
    std::fprintf(stderr, "database: %.1f MB\n", double(QFileInfo(g_banco).size()) / 1e6);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
