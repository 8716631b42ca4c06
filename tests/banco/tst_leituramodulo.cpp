// Reading a module in the reader process: damaged indexes are refused by their shape before
// libsword reads a verse, markup between words keeps a blank, and the reader ends with the
// program that started it.
#include "banco/construtor/leitormodulo.h"
#include "banco/modulosficticios.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QtTest>
#include <csignal>

using namespace modulos_ficticios;

namespace {

// Lists every entry under pasta, hidden ones and those in subfolders included, as paths relative
// to pasta. An empty list therefore means the folder holds nothing at all.
QStringList Conteudo(const QString& pasta)
{
    QStringList r;
    // Hidden is included so that a leftover dot-file still counts as content. NoDotAndDotDot keeps
    // "." and ".." out, so an empty folder yields an empty list rather than two entries.
    QDirIterator it(pasta, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        r << QDir(pasta).relativeFilePath(it.next());
    return r;
}

} // namespace

// Each private slot is a test function. A slot ending in _data supplies the rows for the slot of
// the same name without the suffix.
class TesteLeituraModulo : public QObject
{
    Q_OBJECT
private slots:
    void indices_data();
    void indices();
    void marcacaoEntrePalavras_data();
    void marcacaoEntrePalavras();
    void moduloSemConfNomeiaOArquivo();
    void leitorTerminaComOPrograma();
};

// Each row builds a module with driver "tipo". "bloco" is empty for RawText and "c" or "v" for
// zText. A row may damage one file in the way "dano" names, then gives the index the refusal must
// blame. The first three rows leave the module whole, and it must be read.
void TesteLeituraModulo::indices_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("bloco");
    QTest::addColumn<QString>("arquivo"); // damaged file (empty: none)
    QTest::addColumn<QString>("dano");
    QTest::addColumn<QString>("indice"); // the index the message names (empty: accepted)

    QTest::newRow("RawText íntegro") << "RawText"
                                     << ""
                                     << ""
                                     << ""
                                     << "";
    QTest::newRow("zText por capítulo íntegro") << "zText"
                                                << "c"
                                                << ""
                                                << ""
                                                << "";
    QTest::newRow("zText por versículo íntegro") << "zText"
                                                 << "v"
                                                 << ""
                                                 << ""
                                                 << "";
    QTest::newRow("RawText ot.vss vazio") << "RawText"
                                          << ""
                                          << "ot.vss"
                                          << "vazio"
                                          << "ot.vss";
    QTest::newRow("RawText nt.vss cortado") << "RawText"
                                            << ""
                                            << "nt.vss"
                                            << "cortado"
                                            << "nt.vss";
    QTest::newRow("RawText ot.vss aleatório") << "RawText"
                                              << ""
                                              << "ot.vss"
                                              << "aleatorio"
                                              << "ot.vss";
    QTest::newRow("zText ot.czv aleatório") << "zText"
                                            << "c"
                                            << "ot.czv"
                                            << "aleatorio"
                                            << "ot.czv";
    QTest::newRow("zText nt.czv cortado") << "zText"
                                          << "c"
                                          << "nt.czv"
                                          << "cortado"
                                          << "nt.czv";
    // The damaged file and the index the message names can differ. Cutting ot.czz must be reported
    // as ot.czs, nt.vzz as nt.vzs, and a cut ot.vzs as ot.vzv.
    QTest::newRow("zText ot.czz cortado") << "zText"
                                          << "c"
                                          << "ot.czz"
                                          << "cortado"
                                          << "ot.czs";
    QTest::newRow("zText nt.czs aleatório") << "zText"
                                            << "c"
                                            << "nt.czs"
                                            << "aleatorio"
                                            << "nt.czs";
    QTest::newRow("zText nt.vzs aleatório") << "zText"
                                            << "v"
                                            << "nt.vzs"
                                            << "aleatorio"
                                            << "nt.vzs";
    QTest::newRow("zText ot.vzs cortado") << "zText"
                                          << "v"
                                          << "ot.vzs"
                                          << "cortado"
                                          << "ot.vzv";
    QTest::newRow("zText nt.vzz cortado") << "zText"
                                          << "v"
                                          << "nt.vzz"
                                          << "cortado"
                                          << "nt.vzs";
    QTest::newRow("zText ot.vzv aleatório") << "zText"
                                            << "v"
                                            << "ot.vzv"
                                            << "aleatorio"
                                            << "ot.vzv";
    QTest::newRow("zText ot.vzv vazio") << "zText"
                                        << "v"
                                        << "ot.vzv"
                                        << "vazio"
                                        << "ot.vzv";
}

// Builds the module in a temporary root, damages it if the row asks, and reads it through
// LeModuloBibliaIsolado. A whole module must give every verse; a damaged one must be refused with
// the expected index named.
void TesteLeituraModulo::indices()
{
    QFETCH(QString, tipo);
    QFETCH(QString, bloco);
    QFETCH(QString, arquivo);
    QFETCH(QString, dano);
    QFETCH(QString, indice);
    QTemporaryDir raiz;
    QVERIFY(raiz.isValid());
    const QString dados = CriaModulo(raiz.path(), tipo, bloco);
    QVERIFY(!dados.isEmpty());
    // The damage is applied only when the row names a file. The name is joined to the data folder
    // that CriaModulo returned, not to the root.
    if (!arquivo.isEmpty()) QVERIFY(Danifica(QDir(dados).filePath(arquivo), dano));

    LimitesLeitura limites;
    // The limit only has to be generous. The message check below tells a shape refusal apart from
    // a read that ran out of time, which would carry another text.
    limites.segundos = 30;
    const Resultado<BibliaModulo> r = LeModuloBibliaIsolado(raiz.path(), QString(), limites);
    if (indice.isEmpty()) {
        QVERIFY2(r.ok(), qPrintable(r.erro()));
        // A whole module is expected to give exactly this many verses. Every verse holds kTexto,
        // so the first and last can both be compared with it.
        QCOMPARE(int(r->versiculos.size()), 31102);
        QCOMPARE(r->versiculos.front().texto, QString::fromUtf8(kTexto));
        QCOMPARE(r->versiculos.back().texto, QString::fromUtf8(kTexto));
        return;
    }
    // The message must begin with the fixed phrase that names the index in quotes. Any other
    // failure, a timeout included, fails the prefix check even though r is not ok.
    QVERIFY(!r.ok());
    // Refused by the shape check, not by the time limit.
    QVERIFY2(r.erro().startsWith(QStringLiteral("O módulo está danificado: o índice \"%1\"").arg(indice)),
             qPrintable(r.erro()));
}

namespace {
// One case for SeparaMarcacao: the row name, the raw verse bytes, and the bytes expected back.
struct CasoMarcacao
{
    const char* nome;
    const char* bruto;
    const char* esperado;
};
// A word that ends right before markup gets a blank where it ends when another word follows the
// markup. A following full stop or blank leaves the text as it was. So do text that carries on
// inside hi, markup at the very start, a lone '<' and a tag never closed. Accented letters count
// as word characters.
const CasoMarcacao kCasosMarcacao[] = {
    {"nota entre palavras", "conheceu<note type=\"x\">nota</note>Eva",
     "conheceu <note type=\"x\">nota</note>Eva"},
    {"nota antes do ponto", "Deus<note>nota</note>.", "Deus<note>nota</note>."},
    {"nota com blank depois", "Deus<note>nota</note> disse", "Deus<note>nota</note> disse"},
    {"linha vazia entre palavras", "uma<l level=\"1\"/>outra", "uma <l level=\"1\"/>outra"},
    {"marco entre palavras", "uma<milestone type=\"line\"/>outra", "uma <milestone type=\"line\"/>outra"},
    {"título entre palavras", "uma<title>Título</title>outra", "uma <title>Título</title>outra"},
    {"nome divino e nota", "<divineName>Senhor</divineName><note>n</note>Deus",
     "<divineName>Senhor </divineName><note>n</note>Deus"},
    {"marcas seguidas", "uma</w><milestone type=\"x\"/><w lemma=\"1\">outra",
     "uma </w><milestone type=\"x\"/><w lemma=\"1\">outra"},
    {"palavra dentro de marcação", "pala<hi type=\"bold\">vra</hi> inteira",
     "pala<hi type=\"bold\">vra</hi> inteira"},
    {"acentos", "ação<lb/>é", "ação <lb/>é"},
    {"menor que solto", "a < b", "a < b"},
    {"tag sem fim", "uma<lb", "uma<lb"},
    {"nota no começo", "<note>n</note>Palavra", "<note>n</note>Palavra"},
};
} // namespace

// Adds one row per case, named by its nome. The columns are QByteArray because SeparaMarcacao
// works on raw bytes.
void TesteLeituraModulo::marcacaoEntrePalavras_data()
{
    QTest::addColumn<QByteArray>("bruto");
    QTest::addColumn<QByteArray>("esperado");
    for (const CasoMarcacao& c : kCasosMarcacao)
        QTest::newRow(c.nome) << QByteArray(c.bruto) << QByteArray(c.esperado);
}

// The result must match byte for byte, so one blank too many or too few fails the case.
void TesteLeituraModulo::marcacaoEntrePalavras()
{
    QFETCH(QByteArray, bruto);
    QFETCH(QByteArray, esperado);
    QCOMPARE(SeparaMarcacao(bruto), esperado);
}

// Reads two trees that hold no usable module: one with a malformed conf in mods.d, one with no
// mods.d at all. Each must fail and name the chosen file.
void TesteLeituraModulo::moduloSemConfNomeiaOArquivo()
{
    // What the user chose is named, not the folder it was unpacked into.
    QTemporaryDir raiz;
    QVERIFY(raiz.isValid());
    // The conf exists but its contents are not a valid config, so a module config is found and
    // cannot be used.
    QVERIFY(Grava(raiz.filePath(QStringLiteral("arvore/mods.d/quebrado.conf")), "\x01\x02 sem sentido\n[\n"));
    // This tree holds only a text file, so no module config is found in it.
    QVERIFY(Grava(raiz.filePath(QStringLiteral("vazia/leia.txt")), "x"));
    for (const QString& pasta : {QStringLiteral("arvore"), QStringLiteral("vazia")}) {
        const QString escolhido = QStringLiteral("/home/alguem/Meu Modulo.zip");
        // The fifth argument is the path the user chose. The message must quote that path and must
        // not mention the temporary root the tree was unpacked into.
        const Resultado<BibliaModulo> r =
            LeModuloBibliaIsolado(raiz.filePath(pasta), QString(), {}, {}, escolhido);
        QVERIFY(!r.ok());
        QVERIFY2(r.erro().contains(QStringLiteral("\"%1\"").arg(escolhido)), qPrintable(r.erro()));
        QVERIFY2(!r.erro().contains(raiz.path()), qPrintable(r.erro()));
    }
}

// Runs the real reader executable with --ler-modulo on a module zip taken from BT_MODULO_TESTE.
// The test is skipped when that file does not exist.
void TesteLeituraModulo::leitorTerminaComOPrograma()
{
    const QString zip = qEnvironmentVariable("BT_MODULO_TESTE");
    if (!QFileInfo::exists(zip)) QSKIP("módulo de teste ausente (BT_MODULO_TESTE)");
    QTemporaryDir raiz;
    QVERIFY(raiz.isValid());
    // The program's end of the reader's standard input closes as it would when the program dies.
    QProcess leitor;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // Pointing TMPDIR at raiz puts the reader's unpacked copy inside a folder the test can list
    // afterwards.
    ambiente.insert(QStringLiteral("TMPDIR"), raiz.path());
    leitor.setProcessEnvironment(ambiente);
    leitor.start(LeitorModulo::Executavel(), {QStringLiteral("--ler-modulo"), zip});
    QVERIFY(leitor.waitForStarted());
    QByteArray saida;
    // Output is accumulated for up to 30 seconds until the reader reports progress. That way the
    // reader is in the middle of reading when its input closes.
    QTRY_VERIFY_WITH_TIMEOUT((saida += leitor.readAllStandardOutput()).contains("progresso lendo"), 30000);
    leitor.closeWriteChannel();
    QVERIFY(leitor.waitForFinished(10000));
    // The reader is expected to end by SIGTERM. QProcess reports this as a crash exit, with the
    // signal number checked as the exit code.
    QCOMPARE(leitor.exitStatus(), QProcess::CrashExit);
    QCOMPARE(leitor.exitCode(), int(SIGTERM));
    QCOMPARE(Conteudo(raiz.path()), QStringList()); // its unpacked copy went with it
}

// The test runs with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TesteLeituraModulo)
#include "tst_leituramodulo.moc"
