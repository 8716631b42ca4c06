// The safe unpacker: hostile archives are refused before anything is written, and an archive
// whose entries hold more than they declare stops at the budget with nothing left behind.
#include "zip/zipseguro.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace {

struct Entrada
{
    QByteArray nome;
    QByteArray dados;
    quint32 modo = 0100644; // Unix mode and type
    bool comprime = false;  // deflate instead of stored
    qint64 declarado = -1;  // the size the headers claim (-1: the real one)
    quint16 bits = 0;       // general purpose flags (1: encrypted)
};

quint32 Crc32(const QByteArray& d)
{
    quint32 c = 0xffffffffu;
    for (const char ch : d) {
        c ^= quint8(ch);
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return ~c;
}

void U16(QByteArray& b, quint16 v)
{
    char c[2];
    qToLittleEndian(v, c);
    b.append(c, 2);
}

void U32(QByteArray& b, quint32 v)
{
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}

QByteArray Zip(const QList<Entrada>& entradas)
{
    QByteArray zip, central;
    for (const Entrada& e : entradas) {
        // qCompress: 4 bytes of size, then a zlib stream; the zip holds the raw deflate inside.
        const QByteArray corpo = e.comprime ? qCompress(e.dados, 9).mid(6).chopped(4) : e.dados;
        const quint32 crc = Crc32(e.dados);
        const quint32 tamanho = quint32(e.declarado < 0 ? e.dados.size() : e.declarado);
        const quint16 metodo = e.comprime ? 8 : 0;
        const quint32 deslocamento = quint32(zip.size());
        auto cabecalho = [&](QByteArray& b) {
            U16(b, 20);
            U16(b, e.bits);
            U16(b, metodo);
            U16(b, 0);
            U16(b, 0x21);
            U32(b, crc);
            U32(b, quint32(corpo.size()));
            U32(b, tamanho);
            U16(b, quint16(e.nome.size()));
            U16(b, 0);
        };
        U32(zip, 0x04034b50u);
        cabecalho(zip);
        zip += e.nome + corpo;
        U32(central, 0x02014b50u);
        U16(central, quint16((3 << 8) | 20));
        cabecalho(central);
        U16(central, 0);
        U16(central, 0);
        U16(central, 0);
        U32(central, e.modo << 16);
        U32(central, deslocamento);
        central += e.nome;
    }
    const quint32 inicio = quint32(zip.size());
    zip += central;
    U32(zip, 0x06054b50u);
    U16(zip, 0);
    U16(zip, 0);
    U16(zip, quint16(entradas.size()));
    U16(zip, quint16(entradas.size()));
    U32(zip, quint32(central.size()));
    U32(zip, inicio);
    U16(zip, 0);
    return zip;
}

bool Grava(const QString& caminho, const QByteArray& dados)
{
    QFile f(caminho);
    return f.open(QIODevice::WriteOnly) && f.write(dados) == dados.size();
}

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

void TesteZip::arquivos_data()
{
    QTest::addColumn<QByteArray>("zip");
    QTest::addColumn<QString>("erro"); // empty: accepted
    QTest::addColumn<QStringList>("extraidos");

    const QByteArray neutro = QByteArray("Texto neutro de teste. ").repeated(200);
    QTest::newRow("guardado e comprimido, com pasta")
        << Zip({{"mods.d/", {}, 040755}, {"mods.d/a.conf", "[A]\n"}, {"dados/texto", neutro, 0100644, true}})
        << QString()
        << QStringList{QStringLiteral("dados"), QStringLiteral("dados/texto"), QStringLiteral("mods.d"),
                       QStringLiteral("mods.d/a.conf")};
    QTest::newRow("sem bits de tipo")
        << Zip({{"a.txt", "x", 0}}) << QString() << QStringList{QStringLiteral("a.txt")};
    QTest::newRow("..") << Zip({{"a.txt", "x"}, {"../fora.txt", "x"}}) << "caminho inseguro" << QStringList();
    QTest::newRow("caminho absoluto") << Zip({{"/tmp/fora.txt", "x"}}) << "caminho inseguro" << QStringList();
    QTest::newRow("link") << Zip({{"ligacao", "/etc/passwd", 0120777}}) << "link" << QStringList();
    QTest::newRow("dispositivo") << Zip({{"disco", "", 0060644}}) << "não é arquivo nem pasta"
                                 << QStringList();
    QTest::newRow("fila") << Zip({{"fila", "", 0010644}}) << "não é arquivo nem pasta" << QStringList();
    QTest::newRow("com senha") << Zip({{"a.txt", QByteArray(20, 'x'), 0100644, false, -1, 1}}) << "senha"
                               << QStringList();
    QTest::newRow("tamanho declarado acima do orçamento")
        << Zip({{"a", "x", 0100644, false, 0xf0000000LL}}) << TextoPassaDoLimite << QStringList();
    QTest::newRow("não é zip") << QByteArray("isto não é um zip, apenas texto")
                               << "não é um arquivo zip válido" << QStringList();
    QTest::newRow("vazio") << Zip({}) << "vazio" << QStringList();
    QList<Entrada> muitas;
    for (int i = 0; i <= 20; ++i)
        muitas.append({"f" + QByteArray::number(i), ""});
    QTest::newRow("entradas demais") << Zip(muitas) << "entradas demais" << QStringList();
    QTest::newRow("dados que não batem com o CRC")
        << Zip({{"a.txt", "abc"}}).replace("abc", "abd") << "corrompido" << QStringList();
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
    const Resultado<> verificado = VerificaZipSeguro(zip, QStringLiteral("m.zip"), opcoes.orcamento, 20);
    if (erro.isEmpty()) {
        QVERIFY2(r.ok(), qPrintable(r.erro()));
        QVERIFY2(verificado.ok(), qPrintable(verificado.erro()));
        QCOMPARE(Conteudo(destino), extraidos);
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
    QList<Entrada> entradas;
    for (int i = 0; i < 4; ++i)
        entradas.append({"bomba" + QByteArray::number(i), QByteArray(256 * 1024, '\0'), 0100644, true, 1000});
    QTemporaryDir raiz;
    QVERIFY(raiz.isValid());
    const QString arquivo = raiz.filePath(QStringLiteral("bomba.zip"));
    QVERIFY(Grava(arquivo, Zip(entradas)));
    QVERIFY(QFileInfo(arquivo).size() < 4096);
    const QString destino = raiz.filePath(QStringLiteral("destino"));
    QVERIFY(QDir().mkdir(destino));

    OpcoesExtracao opcoes;
    opcoes.orcamento = 100 * 1024;
    qint64 maior = 0;
    qint64 noDisco = 0;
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
    QVERIFY(maior <= opcoes.orcamento);
    QVERIFY(noDisco <= opcoes.orcamento);
    QCOMPARE(Conteudo(destino), QStringList());
}

void TesteZip::cancelarEsvaziaAPasta()
{
    QTemporaryDir raiz;
    QVERIFY(raiz.isValid());
    const QString arquivo = raiz.filePath(QStringLiteral("m.zip"));
    QVERIFY(Grava(arquivo, Zip({{"a", QByteArray(1024 * 1024, 'a'), 0100644, true},
                                {"b", QByteArray(1024 * 1024, 'b'), 0100644, true}})));
    const QString destino = raiz.filePath(QStringLiteral("destino"));
    QVERIFY(QDir().mkdir(destino));
    std::atomic<bool> cancelar{false};
    OpcoesExtracao opcoes;
    opcoes.cancelar = &cancelar;
    int avisos = 0;
    opcoes.progresso = [&](qint64 feito, qint64 total) {
        ++avisos;
        if (total != 2 * 1024 * 1024 || feito > total) return false;
        if (feito >= 1024 * 1024) cancelar = true; // as another thread would
        return true;
    };
    const Resultado<> r = ExtraiZipSeguro(arquivo, destino, opcoes);
    QVERIFY(!r.ok());
    QVERIFY2(r.erro().contains(QStringLiteral("cancelada")), qPrintable(r.erro()));
    QVERIFY(avisos >= 2);
    QCOMPARE(Conteudo(destino), QStringList());
}

QTEST_GUILESS_MAIN(TesteZip)
#include "tst_zip.moc"
