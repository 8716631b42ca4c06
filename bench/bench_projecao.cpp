// Projection on the full Bible database: the Right key to the drawn frame (across chapters and
// books), opening the full screen as the Bible panel does, and opening a data-show list of 500
// lines.
// Usage: bench_projecao [benchmark flags] [database]  (or env BT_BANCO_COMPLETO)
#include "bancocompleto.h"
#include "base/estado.h"
#include "banco/conexao.h"
#include "banco/sql.h"
#include "kit/dialogos.h"
#include "apresentacao/datashow.h"
#include "apresentacao/ui/frmdatashow.h"
#include "apresentacao/ui/frmtelacheia.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

static void Exige(const Resultado<>& r)
{
    if (r) return;
    std::fprintf(stderr, "%s\n", qPrintable(r.erro()));
    std::exit(1);
}

// Counts the paint events of a window and of every widget in it.
class ContaPinturas : public QObject
{
public:
    explicit ContaPinturas(QWidget* janela)
    {
        janela->installEventFilter(this);
        for (QWidget* w : janela->findChildren<QWidget*>())
            w->installEventFilter(this);
    }
    int janela = 0; // paints of the window itself (its background)
    int total = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) {
            ++total;
            if (o->isWidgetType() && static_cast<QWidget*>(o)->isWindow()) ++janela;
        }
        return false;
    }
};

// A window is only painted once the platform has exposed it; until then repaint() does nothing.
static bool EsperaExposta(QWidget* janela)
{
    QElapsedTimer t;
    t.start();
    while (!(janela->windowHandle() && janela->windowHandle()->isExposed()) && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::processEvents();
    return janela->windowHandle() && janela->windowHandle()->isExposed();
}

// Right from the last verse of Malachi walks into Matthew; each step is drawn before the next
// (the figure includes painting the background and both texts: the counters say so).
static void ProximoVersiculo(benchmark::State& estado)
{
    TfrmTelaCheia* janela = AbreTelaCheiaBiblia(QStringLiteral("ML"), 4, 5, {});
    janela->resize(1280, 720);
    if (!EsperaExposta(janela)) {
        estado.SkipWithError("a janela não foi exposta: nada seria pintado");
        return;
    }
    ContaPinturas pinturas(janela);
    int passos = 0;
    for (auto _ : estado) {
        QKeyEvent direita(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        QCoreApplication::sendEvent(janela, &direita);
        janela->repaint();
        estado.PauseTiming();
        ++passos;
        if (janela->fonte() && janela->fonte()->quadro().referencia.startsWith(QStringLiteral("Mateus 2")))
            janela->defineFonte(FonteBiblia(QStringLiteral("ML"), 4, 5, {}));
        estado.ResumeTiming();
    }
    if (passos > 0 && pinturas.janela < passos) estado.SkipWithError("um passo não foi pintado");
    estado.counters["pinturas_por_passo"] = passos ? double(pinturas.total) / passos : 0;
    janela->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(ProximoVersiculo)->Unit(benchmark::kMillisecond);

static void AbreTelaCheia(benchmark::State& estado)
{
    for (auto _ : estado) {
        TfrmTelaCheia* janela = AbreTelaCheiaBiblia(QStringLiteral("SL"), 119, 100, {});
        // Opening counts until the platform shows the window and it is drawn.
        if (!EsperaExposta(janela)) {
            estado.SkipWithError("a janela não foi exposta: nada seria pintado");
            break;
        }
        janela->repaint();
        estado.PauseTiming();
        janela->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        estado.ResumeTiming();
    }
}
BENCHMARK(AbreTelaCheia)->Unit(benchmark::kMillisecond);

static void AbreLista500(benchmark::State& estado)
{
    QList<LinhaDataShow> linhas;
    for (int i = 0; i < 500; ++i)
        linhas.append({QStringLiteral("Salmos 1:%1").arg(i), QStringLiteral("texto %1").arg(i), i, QString(),
                       QStringLiteral("Salmos"), QStringLiteral("1"), QString::number(i)});
    Exige(ExecutaSQL(
        QStringLiteral("insert into dataShow (codigo, descricao, usuario) values (1, 'lista', 1)")));
    Exige(GravaLinhasDataShow(1, 1, linhas));
    TfrmDataShow janela;
    janela.show();
    for (auto _ : estado) {
        janela.Abre();
        if (janela.linhas().size() != 500) estado.SkipWithError("lista sem 500 linhas");
    }
}
BENCHMARK(AbreLista500)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir pasta;
    if (!AbreCopiaBancoCompleto(argc, argv, pasta)) return 1;
    RoteiroDialogos::Ativa();
    Estado().UsuarioAtual = 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    FechaBanco(cnxBiblia);
    return 0;
}
