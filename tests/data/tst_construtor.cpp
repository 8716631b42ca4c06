// The database builder on bad input: a non-zero exit, a message, and no database (or anything
// unpacked) left behind.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QtTest>

namespace {

// Bitwise CRC-32 as the zip format stores it. The value starts as all ones. Each byte is XORed in,
// then shifted right eight times, folding in the reflected polynomial whenever the bit shifted out
// was 1. The result is inverted at the end, so empty data gives 0.
quint32 Crc32(const QByteArray& dados)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : dados) {
        crc ^= static_cast<quint8>(c);
        for (int i = 0; i < 8; ++i)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// One zip member: the name stored in the archive, its raw bytes, and the Unix mode written into
// the central directory record.
struct EntradaZip
{
    QByteArray nome;
    QByteArray dados;
    quint32 modo = 0100644; // Unix mode; 0120777 makes a link whose target is dados
};

// Little-endian, as zip requires: 0x1234 is written as the byte 0x34 followed by 0x12.
void Poe16(QByteArray& b, quint16 v)
{
    b.append(char(v & 0xFF)).append(char(v >> 8));
}

void Poe32(QByteArray& b, quint32 v)
{
    Poe16(b, quint16(v & 0xFFFF));
    Poe16(b, quint16(v >> 16));
}

// A stored (uncompressed) zip made by a "Unix" host, enough for unzip to list and unpack it.
QByteArray Zip(const QList<EntradaZip>& entradas)
{
    // zip receives each local header followed by its data. central collects the matching directory
    // records, which are appended only after all members.
    QByteArray zip, central;
    for (const EntradaZip& e : entradas) {
        const quint32 crc = Crc32(e.dados);
        // Offset of this member's local header. It is written into the central record so a reader
        // can locate the member.
        const quint32 deslocamento = quint32(zip.size());
        Poe32(zip, 0x04034b50);
        // Version needed 10, no flags, and method 0 (stored). Because nothing is compressed, both
        // size fields below are the plain data size.
        Poe16(zip, 10);
        Poe16(zip, 0);
        Poe16(zip, 0);
        Poe16(zip, 0);
        Poe16(zip, 0x21);
        Poe32(zip, crc);
        Poe32(zip, quint32(e.dados.size()));
        Poe32(zip, quint32(e.dados.size()));
        Poe16(zip, quint16(e.nome.size()));
        Poe16(zip, 0);
        // The extra-field length is 0, so the raw data follows the name directly.
        zip += e.nome + e.dados;

        Poe32(central, 0x02014b50);
        // The high byte 3 marks a Unix host. That makes unzip read the upper half of the external
        // attributes as a Unix mode, which is how mode 0120777 turns into a link.
        Poe16(central, (3 << 8) | 20);
        Poe16(central, 10);
        Poe16(central, 0);
        Poe16(central, 0);
        Poe16(central, 0);
        Poe16(central, 0x21);
        Poe32(central, crc);
        Poe32(central, quint32(e.dados.size()));
        Poe32(central, quint32(e.dados.size()));
        Poe16(central, quint16(e.nome.size()));
        Poe16(central, 0);
        // Extra length, comment length, starting disk and internal attributes are all zero.
        Poe16(central, 0);
        Poe16(central, 0);
        Poe16(central, 0);
        // The Unix mode sits in the upper 16 bits. The default 0100644 is a regular file.
        Poe32(central, e.modo << 16);
        Poe32(central, deslocamento);
        central += e.nome;
    }
    // End-of-central-directory record: disk numbers 0, the entry count twice (this disk and
    // total), the directory's size and start offset, and an empty comment.
    const quint32 inicioCentral = quint32(zip.size());
    zip += central;
    Poe32(zip, 0x06054b50);
    Poe16(zip, 0);
    Poe16(zip, 0);
    Poe16(zip, quint16(entradas.size()));
    Poe16(zip, quint16(entradas.size()));
    Poe32(zip, quint32(central.size()));
    Poe32(zip, inicioCentral);
    Poe16(zip, 0);
    return zip;
}

bool Grava(const QString& caminho, const QByteArray& dados)
{
    QFile f(caminho);
    // True only when the file opened and every byte was written. A short write counts as a
    // failure.
    return f.open(QIODevice::WriteOnly) && f.write(dados) == dados.size();
}

// Every file and folder under pasta (hidden ones too), relative.
QStringList Conteudo(const QString& pasta)
{
    QStringList r;
    // Hidden and System make dot-files and special entries count too, so any leftover is noticed.
    // Sorting makes two listings comparable with QCOMPARE.
    QDirIterator it(pasta, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        r << QDir(pasta).relativeFilePath(it.next());
    r.sort();
    return r;
}

// kConfBiblia describes a zText module. kConfComentario describes a RawCom module and feeds the
// non-Bible row.
const QByteArray kConfBiblia = "[Biblia]\nModDrv=zText\nDataPath=./modules/texts/ztext/biblia/\n"
                               "CompressType=ZIP\nBlockType=BOOK\nEncoding=UTF-8\nVersification=NRSV\n";
const QByteArray kConfComentario =
    "[Comentario]\nModDrv=RawCom\nDataPath=./modules/comments/rawcom/comentario/\n";

} // namespace

class TesteConstrutor : public QObject
{
    Q_OBJECT
private slots:
    void entradaRuimNaoDeixaBanco_data();
    void entradaRuimNaoDeixaBanco();
    void ajudaMostraUso();

private:
    // codigo stays -1 when the tool is missing, times out or crashes. erro holds the tool's stderr
    // or the harness's own reason.
    struct Execucao
    {
        int codigo = -1;
        QString erro;
        QString saida;
    };
    Execucao roda(const QStringList& argumentos, const QString& pastaTemporaria);
};

TesteConstrutor::Execucao TesteConstrutor::roda(const QStringList& argumentos, const QString& pastaTemporaria)
{
    Execucao e;
    const QString programa = QCoreApplication::applicationDirPath() + QStringLiteral("/bibliatessar-db");
    // A missing tool returns codigo -1 with a reason, so the exit-code comparison fails and shows
    // that reason.
    if (!QFile::exists(programa)) {
        e.erro = QStringLiteral("ferramenta ausente: ") + programa;
        return e;
    }
    QProcess p;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // TMPDIR is pointed at a per-test folder, so temporary files placed through TMPDIR end up
    // where the test inspects them afterwards. An empty argument keeps the inherited environment.
    if (!pastaTemporaria.isEmpty()) ambiente.insert(QStringLiteral("TMPDIR"), pastaTemporaria);
    p.setProcessEnvironment(ambiente);
    // Standard input is the null device, so any prompt reads end of file instead of waiting.
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(programa, argumentos);
    // The wait is capped at two minutes. On timeout the process is killed and waited for again
    // before returning.
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        e.erro = QStringLiteral("a ferramenta não terminou");
        return e;
    }
    // A crash is not a normal exit, so it reports -1 instead of whatever exit code happens to be
    // set.
    e.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    e.erro = QString::fromUtf8(p.readAllStandardError());
    e.saida = QString::fromUtf8(p.readAllStandardOutput());
    return e;
}

void TesteConstrutor::entradaRuimNaoDeixaBanco_data()
{
    QTest::addColumn<QString>("modulo");  // what --modulo names (made by the test)
    QTest::addColumn<QString>("destino"); // kind of destination
    QTest::addColumn<int>("saida");
    QTest::addColumn<QString>("mensagem");

    // Each row gives the module kind, the destination kind, the expected exit code and a piece of
    // text stderr must contain. Only the unknown-option row expects 2.
    QTest::newRow("caminho inexistente") << "inexistente"
                                         << "nova" << 1 << "não existe";
    QTest::newRow("arquivo que não é zip") << "texto"
                                           << "nova" << 1 << "não é um arquivo zip válido";
    QTest::newRow("zip sem módulo") << "zip-sem-modulo"
                                    << "nova" << 1 << "não contém um módulo SWORD";
    QTest::newRow("zip com ..") << "zip-pai"
                                << "nova" << 1 << "caminho inseguro";
    QTest::newRow("zip com caminho absoluto") << "zip-absoluto"
                                              << "nova" << 1 << "caminho inseguro";
    QTest::newRow("zip com link") << "zip-link"
                                  << "nova" << 1 << "link";
    QTest::newRow("módulo que não é Bíblia") << "zip-comentario"
                                             << "nova" << 1 << "não é uma Bíblia";
    QTest::newRow("Bíblia sem texto") << "zip-biblia-vazia"
                                      << "nova" << 1 << "não tem texto";
    // Asks for a destination folder beneath a plain file, which cannot be created.
    QTest::newRow("destino sob um arquivo")
        << "zip-biblia-vazia"
        << "sob-arquivo" << 1 << "Não foi possível criar a pasta de destino";
    QTest::newRow("destino é arquivo") << "zip-biblia-vazia"
                                       << "arquivo" << 1 << "não é uma pasta";
    QTest::newRow("destino sem escrita") << "zip-biblia-vazia"
                                         << "proc" << 1 << "Não foi possível gravar na pasta de destino";
    QTest::newRow("banco existente sem --substituir") << "zip-biblia-vazia"
                                                      << "existente" << 1 << "já existe";
    QTest::newRow("opção desconhecida") << "zip-biblia-vazia"
                                        << "nova" << 2 << "Opção desconhecida";
}

void TesteConstrutor::entradaRuimNaoDeixaBanco()
{
    QFETCH(QString, modulo);
    QFETCH(QString, destino);
    QFETCH(int, saida);
    QFETCH(QString, mensagem);

    // Each row gets a fresh root holding tmp (the tool's TMPDIR) and entrada (the module input).
    QTemporaryDir raiz;
    QVERIFY(raiz.isValid());
    const QDir dir(raiz.path());
    QVERIFY(dir.mkdir(QStringLiteral("tmp")) && dir.mkdir(QStringLiteral("entrada")));
    const QString tmp = dir.filePath(QStringLiteral("tmp"));

    QString caminhoModulo = dir.filePath(QStringLiteral("entrada/modulo.zip"));
    QList<EntradaZip> entradas;
    // "inexistente" only points at a file that is never written. "texto" writes plain text under
    // the zip name. Every other kind fills entradas and is zipped below.
    if (modulo == QLatin1String("inexistente"))
        caminhoModulo = dir.filePath(QStringLiteral("entrada/nada.zip"));
    else if (modulo == QLatin1String("texto"))
        QVERIFY(Grava(caminhoModulo, "isto não é um zip\n"));
    else if (modulo == QLatin1String("zip-sem-modulo"))
        entradas = {{"leia.txt", "texto\n"}};
    else if (modulo == QLatin1String("zip-pai"))
        entradas = {{"mods.d/b.conf", kConfBiblia}, {"../fora.txt", "x"}};
    else if (modulo == QLatin1String("zip-absoluto"))
        entradas = {{"mods.d/b.conf", kConfBiblia}, {"/tmp/fora.txt", "x"}};
    else if (modulo == QLatin1String("zip-link"))
        entradas = {{"mods.d", dir.filePath(QStringLiteral("entrada")).toUtf8(), 0120777}};
    else if (modulo == QLatin1String("zip-comentario"))
        entradas = {{"mods.d/comentario.conf", kConfComentario}};
    else if (modulo == QLatin1String("zip-biblia-vazia"))
        entradas = {{"mods.d/biblia.conf", kConfBiblia}};
    // Only the zip kinds are written here. The two kinds above have already set up their path.
    if (!entradas.isEmpty()) QVERIFY(Grava(caminhoModulo, Zip(entradas)));

    QString caminhoDestino = dir.filePath(QStringLiteral("destino"));
    QStringList antes;
    // Destination kinds: beneath a plain file, a plain file itself, /proc/self, or a folder
    // already holding an old database. Any other kind leaves "destino" not yet created.
    if (destino == QLatin1String("sob-arquivo")) {
        QVERIFY(Grava(dir.filePath(QStringLiteral("arquivo")), "x"));
        caminhoDestino = dir.filePath(QStringLiteral("arquivo/destino"));
    } else if (destino == QLatin1String("arquivo")) {
        QVERIFY(Grava(caminhoDestino, "x"));
    } else if (destino == QLatin1String("proc")) {
        caminhoDestino = QStringLiteral("/proc/self"); // a folder nobody can create files in
    } else if (destino == QLatin1String("existente")) {
        QVERIFY(dir.mkdir(QStringLiteral("destino")));
        QVERIFY(Grava(dir.filePath(QStringLiteral("destino/BibliaTessar.db")), "antigo"));
        // A snapshot is taken only here. For every other kind antes stays empty, so any
        // destination folder must end up empty.
        antes = Conteudo(caminhoDestino);
    }

    QStringList argumentos = {QStringLiteral("--modulo"),  caminhoModulo,
                              QStringLiteral("--destino"), caminhoDestino,
                              QStringLiteral("--senha"),   QStringLiteral("teste")};
    // Rows expecting exit code 2 also pass an option the tool does not know.
    if (saida == 2) argumentos << QStringLiteral("--desconhecida");
    const Execucao e = roda(argumentos, tmp);

    QCOMPARE(e.codigo, saida);
    QVERIFY2(e.erro.contains(mensagem), qPrintable(e.erro));
    // A failed run writes nothing to standard output.
    QVERIFY(e.saida.isEmpty());
    // Nothing unpacked is left, nothing escaped the unpacking folder.
    QCOMPARE(Conteudo(tmp), QStringList());
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("fora.txt"))));
    // /proc/self is skipped because its listing is never empty. For "nova" this check applies only
    // if the tool created the folder.
    if (QFileInfo(caminhoDestino).isDir() && destino != QLatin1String("proc"))
        QCOMPARE(Conteudo(caminhoDestino), antes);
    // The old database must still have exactly its original bytes.
    if (destino == QLatin1String("existente")) {
        QFile antigo(dir.filePath(QStringLiteral("destino/BibliaTessar.db")));
        QVERIFY(antigo.open(QIODevice::ReadOnly));
        QCOMPARE(antigo.readAll(), QByteArray("antigo"));
    }
}

void TesteConstrutor::ajudaMostraUso()
{
    // The empty folder argument leaves TMPDIR as inherited.
    const Execucao e = roda({QStringLiteral("--help")}, QString());
    QCOMPARE(e.codigo, 0);
    QVERIFY2(e.saida.contains(QStringLiteral("Uso: bibliatessar-db")), qPrintable(e.saida + e.erro));
    QVERIFY(e.saida.contains(QStringLiteral("--substituir")));
}

QTEST_GUILESS_MAIN(TesteConstrutor)
#include "tst_construtor.moc"
