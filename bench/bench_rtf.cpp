// Reading and writing a 1 MB RTF document of the shape WordPad writes for a long study:
// paragraphs of accented text (\'hh), runs in bold, italic and colour, \uN characters.
#include "base/rtf.h"

#include <QGuiApplication>
#include <QTextDocument>
#include <benchmark/benchmark.h>

namespace {

// Emits the header once, then appends paragraphs until the size reaches `tamanho`. The check runs
// before each paragraph, so the result overshoots by less than one paragraph, plus the closing
// "}\r\n".
QByteArray DocumentoDeTeste(qsizetype tamanho)
{
    QByteArray rtf =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1046{\\fonttbl{\\f0\\fnil\\fcharset0 "
        "Calibri;}{\\f1\\fnil\\fcharset0 Arial;}}\r\n{\\colortbl ;\\red255\\green0\\blue0;"
        "\\red0\\green77\\blue187;}\r\n{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n";
    for (int k = 0; rtf.size() < tamanho; ++k) {
        rtf += "\\pard\\sa200\\sl276\\slmult1";
        // Every seventh paragraph is centred and every eleventh is indented with a hanging first
        // line, so the reader meets varied paragraph formats. k = 0 and k = 77 get both.
        if (k % 7 == 0) rtf += "\\qc";
        if (k % 11 == 0) rtf += "\\li720\\fi-360";
        rtf += "\\f0\\fs22 Par\\'e1grafo " + QByteArray::number(k) +
               ": O come\\'e7o do dia era claro, e o dia estava com sol, e o sol era quente. "
               "\\b Calma\\b0  e \\i paz\\i0  a voc\\'eas, \\cf1 cora\\'e7\\'e3o\\cf0  aberto "
               "\\'e0 janela; \\u8220?aspas\\u8221? e \\cf2\\f1 ora\\'e7\\'e3o\\cf0\\f0  \\u1513?"
               "\\u1500?\\u1493?\\u1501?\\tab fim da linha\\line e continua\\'e7\\'e3o.\\par\r\n";
    }
    // Closes the group opened by "{\rtf1"; without it the document is unbalanced.
    rtf += "}\r\n";
    return rtf;
}

const QByteArray& Documento()
{
    // A function-local static is built on first use and shared by the benchmarks that read it.
    // BM_LeRTF and BM_TextoSimplesRTF fetch it before their timed loops, so its construction is
    // not measured.
    static const QByteArray documento = DocumentoDeTeste(1024 * 1024);
    return documento;
}

void BM_LeRTF(benchmark::State& estado)
{
    const QByteArray& rtf = Documento();
    QTextDocument doc;
    for (auto _ : estado) {
        const Resultado<> r = LeRTF(rtf, &doc);
        if (!r) estado.SkipWithError(qPrintable(r.erro()));
        benchmark::DoNotOptimize(doc.characterCount());
    }
    // Counts the input bytes of every iteration, so the report shows read throughput per second.
    estado.SetBytesProcessed(estado.iterations() * rtf.size());
}
BENCHMARK(BM_LeRTF)->Unit(benchmark::kMillisecond);

void BM_EscreveRTF(benchmark::State& estado)
{
    QTextDocument doc;
    // The document is read once, outside the loop, so only writing is timed. If reading fails, the
    // benchmark is skipped before the loop starts.
    if (const Resultado<> r = LeRTF(Documento(), &doc); !r) return estado.SkipWithError(qPrintable(r.erro()));
    qsizetype tamanho = 0;
    for (auto _ : estado) {
        const QByteArray rtf = EscreveRTF(doc);
        // Every iteration writes the same document, so the size kept from the last one is the size
        // of any of them.
        tamanho = rtf.size();
        benchmark::DoNotOptimize(rtf.constData());
    }
    estado.counters["bytes_escritos"] = double(tamanho);
    // Throughput here counts bytes written, not the 1 MB read.
    estado.SetBytesProcessed(estado.iterations() * tamanho);
}
BENCHMARK(BM_EscreveRTF)->Unit(benchmark::kMillisecond);

void BM_TextoSimplesRTF(benchmark::State& estado)
{
    const QByteArray& rtf = Documento();
    for (auto _ : estado)
        benchmark::DoNotOptimize(TextoSimplesRTF(rtf)->size());
    estado.SetBytesProcessed(estado.iterations() * rtf.size());
}
BENCHMARK(BM_TextoSimplesRTF)->Unit(benchmark::kMillisecond);

// 16 MB of nothing but empty paragraphs: refused by the paragraph limit, it must cost about
// the reading of its bytes, not seconds and hundreds of megabytes in the document.
void BM_ParagrafosVaziosRecusados(benchmark::State& estado)
{
    // 4 × 1024 × 1024 repetitions of the 4-byte "\par" make 16 MiB. "{\rtf1 " and "}" add 8 bytes
    // more.
    const QByteArray rtf = "{\\rtf1 " + QByteArray("\\par").repeated(4 * 1024 * 1024) + "}";
    QTextDocument doc;
    for (auto _ : estado)
        benchmark::DoNotOptimize(LeRTF(rtf, &doc).ok());
    estado.SetBytesProcessed(estado.iterations() * rtf.size());
}
BENCHMARK(BM_ParagrafosVaziosRecusados)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Selects the offscreen platform only when the caller has set none, so the benchmark runs
    // without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Stops with status 1 on any flag the benchmark library did not recognise.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
