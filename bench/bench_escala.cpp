// The windows that list a user's rows, at 1,000 / 10,000 / 100,000 rows: opening the record
// windows "Estudos e Devocionais", "Compromissos" and "Orações" and going to the last record,
// opening "Favoritos" and focusing its last row, an advanced search that every row meets with
// its last row focused; and the "Lista de orações" report beside a plain list of the same rows,
// per page. Each size is one user's rows (users 11, 12, 13) in the same tables, so every table
// holds 111,000 rows and a window reads only its user's.
// Usage: QT_QPA_PLATFORM=offscreen bench_escala [benchmark flags]
#include "banco/catalogopesquisa.h"
#include "banco/conexao.h"
#include "banco/esquema.h"
#include "base/estado.h"
#include "biblia/ui/frmfavoritos.h"
#include "estudos/ui/frmdevocionais.h"
#include "estudos/ui/frmoracoes.h"
#include "kit/frmpesquisa.h"
#include "planejamento/ui/frmcompromissos.h"
#include "relatorios/modelo.h"
#include "relatorios/relatorio.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeView>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

// Sizes every row benchmark is registered with, and Preenche fills one user per size, so each
// table ends with 1,000 + 10,000 + 100,000 = 111,000 rows.
const int kTamanhos[] = {1000, 10000, 100000};

// Maps a size to its owner: 1000 gives 11, 10000 gives 12, and any other count gives 13, so a size
// not in kTamanhos silently reads user 13's 100,000 rows.
int UsuarioDe(int linhas)
{
    return linhas == 1000 ? 11 : linhas == 10000 ? 12 : 13;
}

// Path of the temporary database built in main; GeraRelatorio hands it to the report's reader.
QString g_banco;

// Inserts all 444,000 rows (111,000 in each of four tables) inside one transaction, reusing four
// prepared statements; the first failed exec returns false at once, and true comes only from a
// confirmed commit.
bool Preenche()
{
    Transacao t;
    QSqlQuery o =
        CriaQuery(QStringLiteral("insert into oracoes (codigo, codigoPai, usuario, descricao, data, "
                                 "motivos, referencia) values (?, ?, ?, ?, ?, ?, ?)"));
    QSqlQuery d = CriaQuery(
        QStringLiteral("insert into devocionais (codigo, usuario, tipo, data, assunto, pregador, texto) "
                       "values (?, ?, ?, ?, ?, ?, ?)"));
    QSqlQuery c = CriaQuery(
        QStringLiteral("insert into compromissos (codigo, usuario, data, hora, texto, detalhes, status) "
                       "values (?, ?, ?, ?, ?, ?, ?)"));
    QSqlQuery f = CriaQuery(
        QStringLiteral("insert into favoritos (codigo, descricao, livro, capitulo, versiculo, usuario, "
                       "anotacao) values (?, ?, ?, ?, ?, ?, ?)"));
    const QStringList livros = {QStringLiteral("GN"), QStringLiteral("EX"), QStringLiteral("SL"),
                                QStringLiteral("MT"), QStringLiteral("JO"), QStringLiteral("AP")};
    // Codes restart at 1 for each user, so user N's codes run 1..linhas, which the windows' checks
    // later compare against.
    for (const int linhas : kTamanhos) {
        const int usuario = UsuarioDe(linhas);
        for (int i = 1; i <= linhas; ++i) {
            const QString n = QString::number(i);
            // Groups of ten: a top-level prayer, its children, and every fifth a grandchild.
            const int topo = i - (i - 1) % 10;
            // Worked numbers: for i = 1..10, topo is 1, so i = 1 gets parent 0, i = 2 gets parent
            // 1, i = 5 gets parent 4 (itself a child of 1), and i = 10 gets parent 9; topo values
            // 1, 11, 21... are never multiples of 5, and they are tested first anyway.
            const int pai = i == topo ? 0 : (i % 5 == 0 ? i - 1 : topo);
            o.bindValue(0, i);
            o.bindValue(1, pai);
            o.bindValue(2, usuario);
            o.bindValue(3, QStringLiteral("Pedido número ") + n);
            // Dates cycle every 2000 days from 2020-01-01 as ISO text, so at 10,000 and 100,000
            // rows many rows share a date and dates do not follow code order.
            o.bindValue(4, QDate(2020, 1, 1).addDays(i % 2000).toString(Qt::ISODate));
            o.bindValue(5, QStringLiteral("Motivos do pedido ") + n +
                               QStringLiteral(": saúde, família, trabalho e os vizinhos da rua."));
            o.bindValue(6, QStringLiteral("Ref ") + n);
            if (!o.exec()) return false;
            d.bindValue(0, i);
            d.bindValue(1, usuario);
            // Odd rows are "Estudo", even rows "Devocional".
            d.bindValue(2, i % 2 ? QStringLiteral("Estudo") : QStringLiteral("Devocional"));
            d.bindValue(3, QDate(2020, 1, 1).addDays(i % 2000).toString(Qt::ISODate));
            d.bindValue(4, QStringLiteral("Assunto do encontro ") + n);
            d.bindValue(5, QStringLiteral("Orador ") + QString::number(i % 37));
            d.bindValue(6, QStringLiteral("Texto do encontro ") + n);
            if (!d.exec()) return false;
            c.bindValue(0, i);
            c.bindValue(1, usuario);
            // Appointment dates use a 3000-day cycle, unlike the 2000 of the other tables.
            c.bindValue(2, QDate(2020, 1, 1).addDays(i % 3000).toString(Qt::ISODate));
            c.bindValue(3, QStringLiteral("09:30"));
            c.bindValue(4, QStringLiteral("Compromisso ") + n);
            c.bindValue(5, QStringLiteral("Detalhes do compromisso ") + n);
            c.bindValue(6, QStringLiteral("P"));
            if (!c.exec()) return false;
            f.bindValue(0, i);
            f.bindValue(1, QStringLiteral("Marcador ") + n);
            // Book, chapter (1..50) and verse (1..30) come from i by modulo, so bookmarks repeat
            // the same references.
            f.bindValue(2, livros.at(i % livros.size()));
            f.bindValue(3, 1 + i % 50);
            f.bindValue(4, 1 + i % 30);
            f.bindValue(5, usuario);
            f.bindValue(6, QStringLiteral("Nota ") + n);
            if (!f.exec()) return false;
        }
    }
    return t.confirma().ok();
}

// Janela must offer show, Ultimo, registroAtual, totalRegistros and codigoAtual; the timed region
// is construction, show, the move to the last record and the events they queue.
template <class Janela> void AbreEVaiAoUltimo(benchmark::State& estado)
{
    const int linhas = int(estado.range(0));
    // Set before the loop so every window built in it reads only this size's user.
    Estado().UsuarioAtual = UsuarioDe(linhas);
    for (auto _ : estado) {
        auto janela = std::make_unique<Janela>();
        janela->resize(700, 500);
        janela->show(); // loads the records
        janela->Ultimo();
        // Lets work queued by show and Ultimo run while timing is on, so deferred loading is
        // counted.
        QApplication::processEvents();
        // The check expects position, total and code of the last record all equal to linhas, which
        // holds only while the window's last record is the user's highest code.
        if (janela->registroAtual() != linhas || janela->totalRegistros() != linhas ||
            janela->codigoAtual() != linhas)
            estado.SkipWithError("não chegou ao último registro");
        // Closing and freeing the window is not part of opening it.
        estado.PauseTiming();
        // Destroying the window runs with timing paused, and the following processEvents drains
        // deferred deletions before the next iteration.
        janela.reset();
        QApplication::processEvents();
        estado.ResumeTiming();
    }
}

void Estudos(benchmark::State& estado)
{
    AbreEVaiAoUltimo<TfrmDevocionais>(estado);
}
void Compromissos(benchmark::State& estado)
{
    AbreEVaiAoUltimo<TfrmCompromissos>(estado);
}
void Oracoes(benchmark::State& estado)
{
    AbreEVaiAoUltimo<TfrmOracoes>(estado);
}
// "Orações" with its tree page shown (every row read and laid out as a tree) and the last record.
void Oracoes_PaginaArvore(benchmark::State& estado)
{
    const int linhas = int(estado.range(0));
    Estado().UsuarioAtual = UsuarioDe(linhas);
    for (auto _ : estado) {
        auto janela = std::make_unique<TfrmOracoes>();
        janela->resize(700, 500);
        janela->show();
        // The tree page is shown before Ultimo, so the check below proves the tree's current item
        // followed the record move, by reading its code column.
        janela->MostraArvore();
        janela->Ultimo();
        QApplication::processEvents();
        if (janela->registroAtual() != linhas || !janela->gridOracoes()->currentItem() ||
            janela->gridOracoes()->currentItem()->text(coCodigo).toInt() != linhas)
            estado.SkipWithError("a árvore não seguiu o registro");
        estado.PauseTiming();
        janela.reset();
        QApplication::processEvents();
        estado.ResumeTiming();
    }
}

// Each Arg becomes estado.range(0); figures are reported in milliseconds.
BENCHMARK(Estudos)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(Compromissos)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(Oracoes)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(Oracoes_PaginaArvore)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The list of bookmarks opened and its last row focused and shown.
void Favoritos(benchmark::State& estado)
{
    const int linhas = int(estado.range(0));
    Estado().UsuarioAtual = UsuarioDe(linhas);
    for (auto _ : estado) {
        auto janela = std::make_unique<TfrmFavoritos>();
        janela->show();
        QAbstractItemView* grid = janela->gridLista();
        // With zero rows, index(-1, ...) is invalid and its data is an empty string, so the check
        // below fails rather than crashing.
        const int total = grid->model()->rowCount();
        const QModelIndex ultima = grid->model()->index(total - 1, cfReferencia);
        grid->setCurrentIndex(ultima);
        grid->scrollTo(ultima);
        QApplication::processEvents();
        if (total != linhas || ultima.data().toString().isEmpty()) estado.SkipWithError("lista errada");
        estado.PauseTiming();
        janela.reset();
        QApplication::processEvents();
        estado.ResumeTiming();
    }
}
BENCHMARK(Favoritos)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// "Localizar" with a condition every row of the user meets, then the last row focused.
void PesquisaAvancada(benchmark::State& estado)
{
    const int linhas = int(estado.range(0));
    Estado().UsuarioAtual = UsuarioDe(linhas);
    // The window and its condition are built once, outside the loop, so only Localizar and
    // focusing the last row are timed.
    TfrmPesquisa janela(QStringLiteral("devocionais"));
    janela.show();
    janela.cboxCampo()->setCurrentIndex(janela.cboxCampo()->findText(QStringLiteral("Assunto")));
    // Every "Assunto" is "Assunto do encontro n", which never holds "xyz", so the condition
    // matches every row of the user.
    janela.cboxTipo()->setCurrentIndex(cbNaoContem);
    janela.edtValor()->setCurrentText(QStringLiteral("xyz"));
    janela.Adicionar();
    for (auto _ : estado) {
        janela.Localizar();
        QTableView* grid = janela.grid();
        const int total = grid->model()->rowCount();
        // Column 1 is read to confirm the last row carries text.
        const QModelIndex ultima = grid->model()->index(total - 1, 1);
        grid->setCurrentIndex(ultima);
        grid->scrollTo(ultima);
        QApplication::processEvents();
        if (total != linhas || ultima.data().toString().isEmpty()) estado.SkipWithError("contagem errada");
    }
}
BENCHMARK(PesquisaAvancada)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Reads the template from the folder named by BT_RELATORIOS; an unreadable file yields an empty
// array.
QByteArray ModeloOracoes()
{
    QFile f(QStringLiteral(BT_RELATORIOS "/Oracoes.rtm"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// The same rows, columns and bands without the tree: code order and the description as it is.
QByteArray ModeloListaSimples()
{
    QByteArray m = ModeloOracoes();
    // The match needs this exact four-space indent and newline; any other spacing leaves the tree
    // property in place without notice.
    m.replace("    Arvore = 'codigo,codigoPai'\n", "");
    // Everything from the db1 variable up to the db2 text is replaced by one text field bound to
    // descricao; if either marker is missing, an empty model is returned.
    const int inicio = m.indexOf("    object TppVariable db1");
    const int fim = m.indexOf("    object TppDBText db2");
    if (inicio < 0 || fim < 0) return {};
    m.replace(inicio, fim - inicio,
              "    object TppDBText db1\n      Esquerda = 0\n      Topo = 0.5\n      Largura = 69\n"
              "      Altura = 4.5\n      Campo = 'descricao'\n      TamanhoFonte = 9\n    end\n");
    return m;
}

// A whole report laid out for the 10,000 rows of user 12; the figure to compare is the time per
// page (time / paginas).
void GeraRelatorio(benchmark::State& estado, const QByteArray& texto)
{
    const Resultado<ModeloRelatorio> m = LeModelo(texto);
    // A parse failure is carried into r, so the single check below covers both the parse and the
    // building step.
    Resultado<Relatorio> r = m ? Relatorio::deModelo(*m) : Resultado<Relatorio>(m.falha());
    if (!r) {
        estado.SkipWithError(qPrintable(r.erro()));
        return;
    }
    // User 12 owns the 10,000-row size.
    r->defineUsuario(12);
    r->defineLeitura(g_banco, 12);
    // Only the last iteration's page count is kept, assuming every run lays out the same pages.
    qsizetype paginas = 0;
    for (auto _ : estado) {
        const Resultado<DocumentoRelatorio> d = r->gera();
        if (!d) {
            estado.SkipWithError(qPrintable(d.erro()));
            return;
        }
        paginas = d->paginas.size();
    }
    estado.counters["paginas"] = double(paginas);
    // An iteration-invariant rate multiplies paginas by the iterations and divides by time;
    // kInvert flips it, giving time per page, e.g. 200 ms for 40 pages reads 5 ms.
    estado.counters["por_pagina"] = benchmark::Counter(
        double(paginas), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void Relatorio_ListaDeOracoes(benchmark::State& estado)
{
    GeraRelatorio(estado, ModeloOracoes());
}
void Relatorio_ListaSimples(benchmark::State& estado)
{
    GeraRelatorio(estado, ModeloListaSimples());
}
// No Arg: both reports run once per iteration on the same 10,000 rows.
BENCHMARK(Relatorio_ListaDeOracoes)->Unit(benchmark::kMillisecond);
BENCHMARK(Relatorio_ListaSimples)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Must be set before QApplication exists, so the offscreen platform is chosen; it overrides
    // any value already in the environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir pasta;
    // Points the program's data folder at the temporary directory before the database is created;
    // the folder is removed when main returns.
    qputenv("BIBLIATESSAR_DADOS", pasta.path().toUtf8());
    g_banco = pasta.filePath(QStringLiteral("BibliaTessar.db"));
    const Resultado<> a = CriaBanco(cnxBiblia, g_banco, QStringLiteral("velutrino"));
    // Each step runs only if the ones before it succeeded, and filling happens before any timing.
    if (!a.ok() || !CriaEsquema() || !InsereCatalogoPesquisa() || !Preenche()) {
        std::fprintf(stderr, "could not build the bench database: %s\n", qPrintable(a.erro()));
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
