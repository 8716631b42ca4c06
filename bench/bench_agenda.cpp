// The windows of personal planning and study content opened on 10,000 records and moved to the
// last; the plans tree of 2,000 plans rebuilt; the calendar's half-year with 1,000 appointments
// marked.
#include "base/estado.h"
#include "base/relogio.h"
#include "banco/conexao.h"
#include "banco/esquema.h"
#include "banco/sql.h"
#include "planejamento/ui/frmcalendario.h"
#include "planejamento/ui/frmcompromissos.h"
#include "planejamento/ui/frmplanejamento.h"
#include "estudos/ui/frmbiblioteca.h"
#include "estudos/ui/frmconhecimento.h"

#include <QApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Row count for each of user 1's four tables. AbreEVaiAoUltimo expects registroAtual() to equal
// this after Ultimo(), so the last record's position must equal the row count.
constexpr int kRegistros = 10000;
constexpr int kPlanos = 2000;
constexpr int kCompromissosSemestre = 1000;
// Three users, so each benchmark sees only its own data set. ArvoreDePlanos expects exactly 2,000
// nodes although user 1 also has 10,000 plans, so that check relies on the windows reading only
// Estado().UsuarioAtual's rows.
const int kUsuarioGrande = 1; // 10,000 rows in every table
const int kUsuarioPlanos = 2; // 2,000 plans
const int kUsuarioAgenda = 3; // 1,000 appointments in one half-year

// A failed setup step ends the process with status 1, so no benchmark runs on a partly filled
// database.
void Exige(bool ok, const char* oque)
{
    if (ok) return;
    std::fprintf(stderr, "setup failed: %s\n", oque);
    std::exit(1);
}

// All inserts run inside one transaction, through four prepared statements that are rebound on
// each row. Nothing is written for good until confirma() succeeds at the end.
void Preenche()
{
    Transacao t;
    QSqlQuery c = CriaQuery(QStringLiteral("insert into compromissos (codigo, usuario, data, hora, texto, "
                                           "falarCom, avisarAs, duracao, detalhes, status) values "
                                           "(?, ?, ?, '10:00', ?, 'Fulano', '09:30', '30 minutos', ?, 'P')"));
    QSqlQuery p =
        CriaQuery(QStringLiteral("insert into planejamento (codigo, codigoPai, usuario, descricao, "
                                 "classificacao, prioridade, dataInicio, duracao, em, texto) values "
                                 "(?, ?, ?, ?, 'Importante e Urgente', 'Alta', '2026-01-01', '3', "
                                 "'Dia(s)', ?)"));
    QSqlQuery k =
        CriaQuery(QStringLiteral("insert into conhecimento (codigo, codigoPai, titulo, texto) values "
                                 "(?, ?, ?, ?)"));
    QSqlQuery b =
        CriaQuery(QStringLiteral("insert into biblioteca (codigo, usuario, titulo, autor, categoria, "
                                 "editora, origem, paginas, ano, sinopse, classificacao) values "
                                 "(?, ?, ?, ?, 'Estudo', ?, 'Nacional', 200, 2001, ?, 3)"));
    // Parent code for row i. When i % 5 == 1 the row goes at the top level (1, 6, 11, …), which is
    // about a fifth of the rows. Otherwise the parent is 1 + (i*7919) % (i-1), which always lies
    // in 1..i-1, so every parent is an earlier row and no cycle can form. For example, i=7 gives
    // 55433 % 6 = 5, so the parent is 6. The first branch also keeps i=1 away from the modulo by
    // zero.
    auto pai = [](int i) { return i % 5 == 1 ? 0 : 1 + (i * 7919) % (i - 1); };
    for (int i = 1; i <= kRegistros; ++i) {
        const QString n = QString::number(i);
        c.bindValue(0, i);
        c.bindValue(1, kUsuarioGrande);
        // Dates spread over 3,000 days from 2020-01-01, so with 10,000 rows most days hold three
        // or four appointments.
        c.bindValue(2, QDate(2020, 1, 1).addDays(i % 3000).toString(Qt::ISODate));
        c.bindValue(3, QStringLiteral("Compromisso ") + n);
        c.bindValue(4, QStringLiteral("Detalhes do compromisso ") + n);
        Exige(c.exec(), "compromissos");
        p.bindValue(0, i);
        p.bindValue(1, i == 1 ? 0 : pai(i));
        p.bindValue(2, kUsuarioGrande);
        p.bindValue(3, QStringLiteral("Plano ") + n);
        p.bindValue(4, QStringLiteral("Observações do plano ") + n);
        Exige(p.exec(), "planejamento");
        k.bindValue(0, i);
        k.bindValue(1, i == 1 ? 0 : pai(i));
        k.bindValue(2, QStringLiteral("Tema ") + n);
        k.bindValue(3, QStringLiteral("Anotação do tema ") + n);
        Exige(k.exec(), "conhecimento");
        b.bindValue(0, i);
        b.bindValue(1, kUsuarioGrande);
        b.bindValue(2, QStringLiteral("Livro ") + n);
        b.bindValue(3, QStringLiteral("Autor ") + QString::number(i % 300));
        b.bindValue(4, QStringLiteral("Editora ") + QString::number(i % 40));
        b.bindValue(5, QStringLiteral("Sinopse do livro ") + n);
        Exige(b.exec(), "biblioteca");
    }
    // The same statement and codes 1..2,000 are reused for user 2, giving the tree benchmark its
    // own 2,000 plans in the same shape as user 1's.
    for (int i = 1; i <= kPlanos; ++i) {
        p.bindValue(0, i);
        p.bindValue(1, i == 1 ? 0 : pai(i));
        p.bindValue(2, kUsuarioPlanos);
        p.bindValue(3, QStringLiteral("Plano de vida número ") + QString::number(i));
        p.bindValue(4, QString());
        Exige(p.exec(), "planos");
    }
    for (int i = 1; i <= kCompromissosSemestre; ++i) {
        c.bindValue(0, i);
        c.bindValue(1, kUsuarioAgenda);
        // i % 181 runs over offsets 0..180, which is 2026-01-01 through 2026-06-30. Each day gets
        // five or six appointments, for example i=1000 gives offset 95. Offset 1 (January 2) comes
        // from i=1 and is the day SemestreMarcado checks.
        c.bindValue(2, QDate(2026, 1, 1).addDays(i % 181).toString(Qt::ISODate));
        c.bindValue(3, QStringLiteral("Compromisso ") + QString::number(i));
        c.bindValue(4, QString());
        Exige(c.exec(), "agenda");
    }
    Exige(t.confirma().ok(), "confirma");
}

// Janela must be default-constructible and provide show(), Ultimo() and registroAtual(). The user
// is set before the loop because the windows read it while loading.
template <class Janela> void AbreEVaiAoUltimo(benchmark::State& estado)
{
    Estado().UsuarioAtual = kUsuarioGrande;
    for (auto _ : estado) {
        auto janela = std::make_unique<Janela>();
        janela->show();
        janela->Ultimo();
        // Lets pending events run before the position is checked.
        QApplication::processEvents();
        if (janela->registroAtual() != kRegistros) estado.SkipWithError("não chegou ao último registro");
        // Destroying the window is kept out of the measured time.
        estado.PauseTiming();
        janela.reset();
        estado.ResumeTiming();
    }
}
BENCHMARK(AbreEVaiAoUltimo<TfrmCompromissos>)->Unit(benchmark::kMillisecond);
BENCHMARK(AbreEVaiAoUltimo<TfrmPlanejamento>)->Unit(benchmark::kMillisecond);
BENCHMARK(AbreEVaiAoUltimo<TfrmConhecimento>)->Unit(benchmark::kMillisecond);
BENCHMARK(AbreEVaiAoUltimo<TfrmBiblioteca>)->Unit(benchmark::kMillisecond);

// The plans tree rebuilt as after a save: read, build, fill and lay out.
void ArvoreDePlanos(benchmark::State& estado)
{
    Estado().UsuarioAtual = kUsuarioPlanos;
    // The window is built and opened once, outside the loop, so only the rebuild is timed. The
    // fixed size makes the layout cost the same on every run.
    TfrmPlanejamento janela;
    janela.resize(600, 480);
    janela.Abre();
    for (auto _ : estado) {
        janela.AtualizaArvore();
        // Forces the tree to lay out its items now, so the layout cost counts in the iteration.
        janela.gridArvore()->doItemsLayout();
        if (janela.arvore().size() != kPlanos) estado.SkipWithError("árvore incompleta");
    }
}
BENCHMARK(ArvoreDePlanos)->Unit(benchmark::kMillisecond);

// One move of the calendar: six months shown and the days with appointments read and marked.
void SemestreMarcado(benchmark::State& estado)
{
    Estado().UsuarioAtual = kUsuarioAgenda;
    // Pins the clock at 2026-03-02 09:00, inside the seeded half-year, so results do not depend on
    // the real date. Relogio::Solta() releases it after the loop.
    Relogio::Fixa(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    TfrmCalendario calendario;
    for (auto _ : estado) {
        calendario.MostraSemestre(QDate(2026, 3, 2));
        // January 2 holds the appointment seeded by i=1. If calendar(1) does not mark it, the run
        // is flagged.
        if (!calendario.calendar(1)->diaMarcado(QDate(2026, 1, 2))) estado.SkipWithError("dias não marcados");
    }
    Relogio::Solta();
}
BENCHMARK(SemestreMarcado)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Uses the offscreen platform unless one is already set, so the windows run without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir pasta;
    // The data folder variable is set before the database is created in the same temporary folder.
    qputenv("BIBLIATESSAR_DADOS", pasta.path().toLocal8Bit());
    const Resultado<> a =
        CriaBanco(cnxBiblia, pasta.filePath(QStringLiteral("BibliaTessar.db")), QStringLiteral("velutrino"));
    if (!a.ok() || !CriaEsquema().ok()) {
        std::fprintf(stderr, "no database: %s\n", qPrintable(a.erro()));
        return 1;
    }
    Preenche();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Closes the connection before the QTemporaryDir destructor deletes the folder that holds the
    // database.
    FechaBanco(cnxBiblia);
    return 0;
}
