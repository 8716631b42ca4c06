// Studies and pictures: the studies window opened on 1,000 studies of 20 KB of RTF and moved to
// the last; one 1 MB study loaded into an editor; a bracketed reference of 10 verses filled in;
// the image tree of 2,000 entries; a 1 MB attachment sent to an SMTP server on loopback.
#include "base/estado.h"
#include "base/rtf.h"
#include "banco/conexao.h"
#include "banco/esquema.h"
#include "banco/sql.h"
#include "kit/textorico.h"
#include "estudos/devocionais.h"
#include "estudos/ui/frmdevocionais.h"
#include "estudos/ui/frmimagens.h"
#include "ferramentas/email.h"

#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kEstudos = 1000;
constexpr int kImagens = 2000;

// Builds numbered paragraphs until the plain text reaches the requested number of characters, then
// writes it as RTF. The size refers to the plain text, not the RTF produced.
QByteArray RtfDeTamanho(int bytes)
{
    QTextDocument d;
    QString texto;
    int n = 0;
    while (texto.size() < bytes)
        texto += QStringLiteral("Parágrafo %1 do estudo, com acentuação e pontuação.\n").arg(++n);
    d.setPlainText(texto);
    return EscreveRTF(d);
}

bool Preenche()
{
    Transacao t;
    // One 20 KB study, turned into a QString one byte per character, and bound to both texto and
    // anotacoes of every study.
    const QString rtf = QString::fromLatin1(RtfDeTamanho(20 * 1024));
    QSqlQuery d = CriaQuery(QStringLiteral("insert into devocionais (codigo, usuario, tipo, data, assunto, "
                                           "texto, anotacoes) values (?, 1, 'Estudo', "
                                           "'2026-01-01', ?, ?, ?)"));
    for (int i = 1; i <= kEstudos; ++i) {
        d.bindValue(0, i);
        d.bindValue(1, QStringLiteral("Estudo ") + QString::number(i));
        d.bindValue(2, rtf);
        d.bindValue(3, rtf);
        if (!d.exec()) return false;
    }
    QSqlQuery im = CriaQuery(QStringLiteral(
        "insert into imagens (codigo, codigoPai, titulo, descricao, path) values (?, ?, ?, ?, '')"));
    for (int i = 1; i <= kImagens; ++i) {
        im.bindValue(0, i);
        // Images 1..200 are top-level. Images 201..2000 hang under (i % 200) + 1, so each of the
        // 200 roots gets nine children. ArvoreDeImagens checks for these 200 roots.
        im.bindValue(1, i <= 200 ? 0 : (i % 200) + 1);
        im.bindValue(2, QStringLiteral("Imagem ") + QString::number(i));
        im.bindValue(3, i % 2 ? QStringLiteral("Descrição ") + QString::number(i) : QString());
        if (!im.exec()) return false;
    }
    // Book JO with chapter 3 holding verses 1..36, so the reference [JO 3:1-10] points at verses
    // that exist.
    if (!ExecutaSQL(QStringLiteral(
                        "insert into livros (codigo, livro, nome, capitulos) values (43, 'JO', 'João', 21)"))
             .ok())
        return false;
    QSqlQuery b = CriaQuery(
        QStringLiteral("insert into biblia (livro, capitulo, versiculo, texto) values ('JO', 3, ?, ?)"));
    for (int v = 1; v <= 36; ++v) {
        b.bindValue(0, v);
        b.bindValue(
            1, QStringLiteral(" Texto neutro do versículo %1, de tamanho comum para uma linha. ").arg(v));
        if (!b.exec()) return false;
    }
    return t.confirma().ok();
}

void AbreEstudosEVaiAoUltimo(benchmark::State& estado)
{
    for (auto _ : estado) {
        auto janela = std::make_unique<TfrmDevocionais>();
        janela->show();
        janela->Ultimo();
        QApplication::processEvents();
        if (janela->registroAtual() != kEstudos) estado.SkipWithError("não chegou ao último estudo");
        estado.PauseTiming();
        janela.reset();
        estado.ResumeTiming();
    }
}
BENCHMARK(AbreEstudosEVaiAoUltimo)->Unit(benchmark::kMillisecond);

void CarregaEstudoDe1MB(benchmark::State& estado)
{
    const QString rtf = QString::fromLatin1(RtfDeTamanho(1024 * 1024));
    QTextEdit editor;
    for (auto _ : estado) {
        PoeTextoRTF(&editor, rtf);
        benchmark::DoNotOptimize(editor.document()->blockCount());
    }
}
BENCHMARK(CarregaEstudoDe1MB)->Unit(benchmark::kMillisecond);

void ReferenciaDeDezVersiculos(benchmark::State& estado)
{
    // The window is shown and put into editing once. Each iteration times only CompletaReferencia.
    auto janela = std::make_unique<TfrmDevocionais>();
    janela->show();
    janela->Edita();
    QTextEdit* ed = janela->rtTexto();
    for (auto _ : estado) {
        // Resetting the text and placing the cursor after the closing bracket is left out of the
        // measured time.
        estado.PauseTiming();
        ed->setPlainText(QStringLiteral("[JO 3:1-10]"));
        ed->moveCursor(QTextCursor::End);
        estado.ResumeTiming();
        if (!janela->CompletaReferencia(ed)) estado.SkipWithError("nada inserido");
    }
}
BENCHMARK(ReferenciaDeDezVersiculos)->Unit(benchmark::kMicrosecond);

void ArvoreDeImagens(benchmark::State& estado)
{
    TfrmImagens janela;
    janela.show();
    for (auto _ : estado) {
        janela.AtualizaArvore();
        if (janela.gridArvore()->topLevelItemCount() != 200) estado.SkipWithError("árvore errada");
    }
}
BENCHMARK(ArvoreDeImagens)->Unit(benchmark::kMillisecond);

void EnviaAnexoDe1MB(benchmark::State& estado)
{
    QTemporaryDir pasta;
    // BT_SERVIDOR_SMTP is a path to a script given at build time. It is run with python3 and the
    // temporary folder as its argument.
    const QString script = QStringLiteral(BT_SERVIDOR_SMTP);
    QProcess servidor;
    servidor.start(QStringLiteral("/usr/bin/python3"), {script, pasta.path()});
    int porta = 0;
    // Reads the server's output until a "PORTA n" line gives the port. Each wait lasts up to 10
    // seconds, and mid(6) skips "PORTA ".
    while (porta == 0 && servidor.waitForReadyRead(10000)) {
        const QByteArray linha = servidor.readLine().trimmed();
        if (linha.startsWith("PORTA ")) porta = linha.mid(6).toInt();
    }
    // Without a port no mail can be sent, so the benchmark stops with an error.
    if (porta == 0) {
        estado.SkipWithError("servidor SMTP não iniciou");
        return;
    }
    const QString anexo = pasta.filePath(QStringLiteral("anexo.bin"));
    {
        QFile f(anexo);
        f.open(QIODevice::WriteOnly);
        // 1 MB of 'x' written as the attachment.
        f.write(QByteArray(1024 * 1024, 'x'));
    }
    MensagemEmail m;
    m.remetente = QStringLiteral("origem@exemplo.test");
    m.destinatarios = {QStringLiteral("destino@exemplo.test")};
    m.assunto = QStringLiteral("Estudo");
    m.corpo = QStringLiteral("Segue o estudo.");
    m.anexos = {anexo};
    ServidorEmail local;
    local.host = QStringLiteral("127.0.0.1");
    local.porta = porta;
    for (auto _ : estado) {
        const EnvioEmail e = EnviaEmail(local, m);
        if (!e.ok()) estado.SkipWithError("envio falhou");
    }
    // Closing the server's input lets it finish. The benchmark waits up to 5 seconds for it to
    // exit.
    servidor.closeWriteChannel();
    servidor.waitForFinished(5000);
}
BENCHMARK(EnviaAnexoDe1MB)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Always offscreen, so the windows need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir pasta;
    qputenv("BIBLIATESSAR_DADOS", pasta.path().toUtf8());
    const Resultado<> a =
        CriaBanco(cnxBiblia, pasta.filePath(QStringLiteral("b.db")), QStringLiteral("velutrino"));
    if (!a.ok() || !CriaEsquema() || !Preenche()) {
        std::fprintf(stderr, "could not build the bench database: %s\n", qPrintable(a.erro()));
        return 1;
    }
    // User 1 owns every study seeded by Preenche(). It is set before the windows load.
    Estado().UsuarioAtual = 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
