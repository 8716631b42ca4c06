// The safe unpacker: hostile archives are refused before anything is written, and an archive
// whose entries hold more than they declare stops at the budget with nothing left behind.
#include "support/zipteste.h"
#include "zip/zipseguro.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Returns true only when the file opens for writing and every byte of the given data is written. A
// short write counts as failure, so the test stops before unpacking a partial archive.
bool Grava(const QString& caminho, const QByteArray& dados)
{
    QFile f(caminho);
    return f.open(QIODevice::WriteOnly) && f.write(dados) == dados.size();
}

// Lists every entry below the folder, recursively, as paths relative to it. Hidden and system
// entries are included, so leftovers cannot slip past. The list is sorted so comparisons ignore
// walk order, and an empty list means the folder holds nothing.
QStringList Conteudo(const QString& pasta)
{
    QStringList r;
    QDirIterator it(pasta, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        r << QDir(pasta).relativeFilePath(it.next());
    r.sort();
    return r;
}

} // namespace

class TesteZip : public QObject
{
    Q_OBJECT
private slots:
    void arquivos_data();
    void arquivos();
    void bombaParaNoOrcamento();
    void cancelarEsvaziaAPasta();
};

// Each row gives the raw archive bytes, a fragment the error must contain, and the sorted relative
// paths expected after unpacking. Refused rows expect an empty list.
void TesteZip::arquivos_data()
{
    QTest::addColumn<QByteArray>("zip");
    QTest::addColumn<QString>("erro"); // empty: accepted
    QTest::addColumn<QStringList>("extraidos");

    // 23 bytes repeated 200 times gives 4,600 bytes of repetitive text, so the entry flagged with
    // true still holds real content after packing.
    const QByteArray neutro = QByteArray("Texto neutro de teste. ").repeated(200);
    QTest::newRow("guardado e comprimido, com pasta")
        << ZipTeste({{"mods.d/", {}, ModoZipPasta},
                     {"mods.d/a.conf", "[A]\n"},
                     {"dados/texto", neutro, ModoZipArquivo, true}})
        << QString()
        << QStringList{QStringLiteral("dados"), QStringLiteral("dados/texto"), QStringLiteral("mods.d"),
                       QStringLiteral("mods.d/a.conf")};
    // A mode of 0 carries no file-type bits, and such an entry is still accepted as a plain file.
    QTest::newRow("sem bits de tipo")
        << ZipTeste({{"a.txt", "x", 0}}) << QString() << QStringList{QStringLiteral("a.txt")};
    // The valid a.txt comes first, yet the whole archive must be refused with nothing written.
    QTest::newRow("..") << ZipTeste({{"a.txt", "x"}, {"../fora.txt", "x"}}) << "caminho inseguro"
                        << QStringList();
    QTest::newRow("caminho absoluto")
        << ZipTeste({{"/tmp/fora.txt", "x"}}) << "caminho inseguro" << QStringList();
    QTest::newRow("link") << ZipTeste({{"ligacao", "/etc/passwd", ModoZipLink}}) << "link" << QStringList();
    // 0060644 is an octal Unix mode whose type bits mark a block device.
    QTest::newRow("dispositivo") << ZipTeste({{"disco", "", 0060644}}) << "não é arquivo nem pasta"
                                 << QStringList();
    // 0010644 marks a FIFO, which must be refused the same way as a device.
    QTest::newRow("fila") << ZipTeste({{"fila", "", 0010644}}) << "não é arquivo nem pasta" << QStringList();
    QTest::newRow("com senha") << ZipTeste({{"a.txt", QByteArray(20, 'x'), ModoZipArquivo, false, -1, 1}})
                               << "senha" << QStringList();
    // 0xf0000000 declares 4,026,531,840 bytes, so the archive is refused from its header alone.
    QTest::newRow("tamanho declarado acima do orçamento")
        << ZipTeste({{"a", "x", ModoZipArquivo, false, 0xf0000000LL}}) << TextoPassaDoLimite << QStringList();
    QTest::newRow("não é zip") << QByteArray("isto não é um zip, apenas texto")
                               << "não é um arquivo zip válido" << QStringList();
    QTest::newRow("vazio") << ZipTeste({}) << "vazio" << QStringList();
    QList<EntradaZip> muitas;
    // i runs from 0 through 20, giving 21 entries, one more than the limit of 20 set in arquivos.
    for (int i = 0; i <= 20; ++i)
        muitas.append({"f" + QByteArray::number(i), ""});
    QTest::newRow("entradas demais") << ZipTeste(muitas) << "entradas demais" << QStringList();
    // Swapping the stored bytes "abc" for "abd" leaves the recorded CRC unchanged, so the mismatch
    // only appears while the data is read.
    QTest::newRow("dados que não batem com o CRC")
        << ZipTeste({{"a.txt", "abc"}}).replace("abc", "abd") << "corrompido" << QStringList();
}

void TesteZip::arquivos()
{
    QFETCH(QByteArray, zip);
    QFETCH(QString, erro);
    QFETCH(QStringList, extraidos);
    QTemporaryDir raiz;
    QVERIFY(raiz.isValid());
    const QDir dir(raiz.path());
    QVERIFY(dir.mkpath(QStringLiteral("a/b/destino")));
    const QString arquivo = dir.filePath(QStringLiteral("m.zip"));
    QVERIFY(Grava(arquivo, zip));
    OpcoesExtracao opcoes;
    opcoes.entradasMaximas = 20;
    const QString destino = dir.filePath(QStringLiteral("a/b/destino"));
    const Resultado<> r = ExtraiZipSeguro(arquivo, destino, opcoes);
    // The same bytes are also checked in memory, with the same budget and the same entry limit of
    // 20 used for extraction.
    const Resultado<> verificado = VerificaZipSeguro(zip, QStringLiteral("m.zip"), opcoes.orcamento, 20);
    if (erro.isEmpty()) {
        QVERIFY2(r.ok(), qPrintable(r.erro()));
        QVERIFY2(verificado.ok(), qPrintable(verificado.erro()));
        QCOMPARE(Conteudo(destino), extraidos);
        // A successful extraction must leave the destination unreadable by group and others.
        QCOMPARE(QFileInfo(destino).permissions() & (QFile::ReadOther | QFile::ReadGroup),
                 QFile::Permissions());
        return;
    }
    QVERIFY(!r.ok());
    QVERIFY2(r.erro().contains(erro), qPrintable(r.erro()));
    QCOMPARE(Conteudo(destino), QStringList());
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("a/b/fora.txt"))));
    // The in-memory check refuses what it can see without unpacking.
    if (!erro.startsWith(QLatin1String("corrompido"))) QVERIFY(!verificado.ok());
}

void TesteZip::bombaParaNoOrcamento()
{
    // Each entry declares 1,000 bytes and holds 256 KiB: 1 MiB of real content against a budget
    // of 100 KiB (the declared 4,000 bytes fit it).
    QList<EntradaZip> entradas;
    for (int i = 0; i < 4; ++i)
        entradas.append(
            {"bomba" + QByteArray::number(i), QByteArray(256 * 1024, '\0'), ModoZipArquivo, true, 1000});
    QTemporaryDir raiz;
    QVERIFY(raiz.isValid());
    const QString arquivo = raiz.filePath(QStringLiteral("bomba.zip"));
    QVERIFY(Grava(arquivo, ZipTeste(entradas)));
    // The 1 MiB of zeros packs into under 4 KiB, which shows the archive is small while its
    // content is large.
    QVERIFY(QFileInfo(arquivo).size() < 4096);
    const QString destino = raiz.filePath(QStringLiteral("destino"));
    QVERIFY(QDir().mkdir(destino));

    OpcoesExtracao opcoes;
    // 100 KiB is 102,400 bytes. The declared 4 × 1,000 bytes fit under it, but the first 256 KiB
    // entry cannot.
    opcoes.orcamento = 100 * 1024;
    qint64 maior = 0;
    qint64 noDisco = 0;
    // On each progress report, the callback records the highest reported amount and the largest
    // total size of files found in the destination at that moment. Returning true lets extraction
    // go on, so only the budget can stop it.
    opcoes.progresso = [&](qint64 feito, qint64) {
        maior = std::max(maior, feito);
        qint64 soma = 0;
        for (const QFileInfo& f : QDir(destino).entryInfoList(QDir::Files))
            soma += f.size();
        noDisco = std::max(noDisco, soma);
        return true;
    };
    const Resultado<> r = ExtraiZipSeguro(arquivo, destino, opcoes);
    QVERIFY(!r.ok());
    QVERIFY2(r.erro().contains(TextoPassaDoLimite), qPrintable(r.erro()));
    // Neither the reported progress nor the bytes actually on disk may ever pass the budget.
    QVERIFY(maior <= opcoes.orcamento);
    QVERIFY(noDisco <= opcoes.orcamento);
    QCOMPARE(Conteudo(destino), QStringList());
}

void TesteZip::cancelarEsvaziaAPasta()
{
    QTemporaryDir raiz;
    QVERIFY(raiz.isValid());
    const QString arquivo = raiz.filePath(QStringLiteral("m.zip"));
    // Two 1 MiB entries make 2,097,152 bytes in all, the total the callback expects to be
    // reported.
    QVERIFY(Grava(arquivo, ZipTeste({{"a", QByteArray(1024 * 1024, 'a'), ModoZipArquivo, true},
                                     {"b", QByteArray(1024 * 1024, 'b'), ModoZipArquivo, true}})));
    const QString destino = raiz.filePath(QStringLiteral("destino"));
    QVERIFY(QDir().mkdir(destino));
    std::atomic<bool> cancelar{false};
    OpcoesExtracao opcoes;
    opcoes.cancelar = &cancelar;
    int avisos = 0;
    // Any other total, or progress past it, makes the callback return false rather than set the
    // flag.
    opcoes.progresso = [&](qint64 feito, qint64 total) {
        ++avisos;
        if (total != 2 * 1024 * 1024 || feito > total) return false;
        // Once the first 1 MiB is reported done, the flag is set. Extraction must then stop and
        // remove the entry it already wrote.
        if (feito >= 1024 * 1024) cancelar = true; // as another thread would
        return true;
    };
    const Resultado<> r = ExtraiZipSeguro(arquivo, destino, opcoes);
    QVERIFY(!r.ok());
    QVERIFY2(r.erro().contains(QStringLiteral("cancelada")), qPrintable(r.erro()));
    // At least two reports show that progress was delivered before and around the cancellation.
    QVERIFY(avisos >= 2);
    QCOMPARE(Conteudo(destino), QStringList());
}

// Runs the tests under a console application object, with no GUI.
QTEST_GUILESS_MAIN(TesteZip)
#include "tst_zip.moc"
