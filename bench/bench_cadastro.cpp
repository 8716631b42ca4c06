// Record windows and the advanced search on tables of 10,000 records of one user (and as many
// of another user, which the window and the search skip).
// Usage: QT_QPA_PLATFORM=offscreen bench_cadastro [benchmark flags]
#include "banco/catalogopesquisa.h"
#include "banco/conexao.h"
#include "banco/esquema.h"
#include "base/estado.h"
#include "cadastro/pesquisaavancada.h"
#include "kit/frmbasecadastro.h"
#include "kit/frmpesquisa.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextEdit>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

const int kRegistros = 10000;

// Minimal record window over the oracoes table with three bound fields. motivos is a QTextEdit, so
// it is given its own read and write lambdas working on plain text.
class JanelaOracoes : public TfrmBaseCadastro
{
public:
    JanelaOracoes() : TfrmBaseCadastro(QStringLiteral("oracoes"))
    {
        setObjectName(QStringLiteral("frmBench"));
        auto* descricao = new QLineEdit(pnlBackgroundBaseGeral());
        auto* motivos = new QTextEdit(pnlBackgroundBaseGeral());
        vinculaCampo(QStringLiteral("descricao"), descricao);
        vinculaCampo(
            QStringLiteral("motivos"), motivos, [motivos] { return QVariant(motivos->toPlainText()); },
            [motivos](const QVariant& v) { motivos->setPlainText(v.toString()); });
        vinculaCampo(QStringLiteral("referencia"), new QLineEdit(pnlBackgroundBaseGeral()));
    }
};

// Both users get codes 1..10,000 with the same content, so the user filter has 10,000 rows to
// skip.
bool Preenche()
{
    Transacao t;
    QSqlQuery o =
        CriaQuery(QStringLiteral("insert into oracoes (codigo, codigoPai, usuario, descricao, data, motivos, "
                                 "referencia) values (?, 0, ?, ?, ?, ?, ?)"));
    QSqlQuery d = CriaQuery(
        QStringLiteral("insert into devocionais (codigo, usuario, tipo, data, assunto, pregador, texto) "
                       "values (?, ?, ?, ?, ?, ?, ?)"));
    for (int usuario : {1, 2}) {
        for (int i = 1; i <= kRegistros; ++i) {
            const QString n = QString::number(i);
            o.bindValue(0, i);
            o.bindValue(1, usuario);
            o.bindValue(2, QStringLiteral("Oração número ") + n);
            o.bindValue(3, QStringLiteral("2026-01-01"));
            o.bindValue(4, QStringLiteral("Motivos da oração ") + n +
                               QStringLiteral(": saúde, família e trabalho."));
            o.bindValue(5, QStringLiteral("Fp 4:6"));
            if (!o.exec()) return false;
            d.bindValue(0, i);
            d.bindValue(1, usuario);
            // Odd i becomes a study and even i a devotional.
            d.bindValue(2, i % 2 ? QStringLiteral("Estudo") : QStringLiteral("Devocional"));
            d.bindValue(3, QDate(2020, 1, 1).addDays(i % 2000).toString(Qt::ISODate));
            // One subject in ten (i % 10 == 0) contains "fé". That gives 1,000 matches per user,
            // the count PesquisaConsulta expects.
            d.bindValue(
                4, (i % 10 == 0 ? QStringLiteral("A fé que vence ") : QStringLiteral("Graça e paz ")) + n);
            d.bindValue(5, QStringLiteral("Pregador ") + QString::number(i % 37));
            d.bindValue(6, QStringLiteral("Texto do estudo ") + n);
            if (!d.exec()) return false;
        }
    }
    return t.confirma().ok();
}

// Opening a record window (shown, its statement run and every row read) and going to the last
// record.
void AbreEVaiAoUltimo(benchmark::State& estado)
{
    for (auto _ : estado) {
        // A new window on each iteration, so opening is measured from scratch each time.
        auto janela = std::make_unique<JanelaOracoes>();
        janela->show(); // loads the records
        janela->Ultimo();
        QApplication::processEvents();
        if (janela->registroAtual() != kRegistros) estado.SkipWithError("não chegou ao último registro");
        benchmark::DoNotOptimize(janela->codigoAtual());
        // Freeing the window is not part of opening it.
        estado.PauseTiming();
        janela.reset();
        estado.ResumeTiming();
    }
}
BENCHMARK(AbreEVaiAoUltimo)->Unit(benchmark::kMillisecond);

// The search statement alone: "Assunto contém fé", shown fields Data and Assunto, every row read.
void PesquisaConsulta(benchmark::State& estado)
{
    // Fields come from the search catalogue that main() inserts. Only data and assunto are picked
    // out.
    const QList<CampoBusca> campos = CamposDaPesquisa(QStringLiteral("devocionais")).valorOu({});
    CampoBusca data, assunto;
    for (const CampoBusca& c : campos) {
        if (c.campo == QLatin1String("data")) data = c;
        if (c.campo == QLatin1String("assunto")) assunto = c;
    }
    const Resultado<CondicaoBusca> cond =
        MontaCondicao(assunto, cbContem, QStringLiteral("fé"), false, false);
    for (auto _ : estado) {
        const ConsultaSQL c =
            MontaConsultaBusca(QStringLiteral("devocionais"), {data, assunto}, {*cond}, 1).valorOu({});
        QSqlQuery q = CriaQuery(c.sql, c.valores);
        q.exec();
        int n = 0;
        while (q.next())
            ++n;
        // Only user 1's 1,000 subjects containing "fé" should come back. User 2's copies must be
        // left out.
        if (n != kRegistros / 10) estado.SkipWithError("contagem errada");
    }
}
BENCHMARK(PesquisaConsulta)->Unit(benchmark::kMillisecond);

// "Localizar" in the window: a condition that every row of the user meets, result grid filled.
void PesquisaJanela(benchmark::State& estado)
{
    TfrmPesquisa janela(QStringLiteral("devocionais"));
    // No subject contains "xyz", so "does not contain" matches all 10,000 of user 1's rows. The
    // condition is added once, before the loop.
    janela.cboxCampo()->setCurrentIndex(janela.cboxCampo()->findText(QStringLiteral("Assunto")));
    janela.cboxTipo()->setCurrentIndex(cbNaoContem);
    janela.edtValor()->setCurrentText(QStringLiteral("xyz"));
    janela.Adicionar();
    for (auto _ : estado) {
        janela.Localizar();
        if (janela.grid()->model()->rowCount() != kRegistros) estado.SkipWithError("contagem errada");
    }
}
BENCHMARK(PesquisaJanela)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Always forces the offscreen platform, so the record windows need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir pasta;
    qputenv("BIBLIATESSAR_DADOS", pasta.path().toUtf8());
    const Resultado<> a =
        CriaBanco(cnxBiblia, pasta.filePath(QStringLiteral("b.db")), QStringLiteral("velutrino"));
    // Any step failing, whether creating the database, the schema, the search catalogue or the
    // rows, ends with status 1.
    if (!a.ok() || !CriaEsquema() || !InsereCatalogoPesquisa() || !Preenche()) {
        std::fprintf(stderr, "could not build the bench database: %s\n", qPrintable(a.erro()));
        return 1;
    }
    // The current user is set before the benchmarks run. The windows and the search read it to
    // filter rows.
    Estado().UsuarioAtual = 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
