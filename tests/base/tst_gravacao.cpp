/*
 * Tests whole-file writes through GravaArquivoInteiro, the step-by-step GravacaoArquivo (abre,
 * escreve, conclui) and GravaIni. A new file gets owner-only permissions and an existing file
 * keeps its mode. A failed write, whether from a full disk, a missing folder or a writer dropped
 * before conclui, leaves the old bytes in place and no extra file beside them. Ler reads a file
 * back, returning empty when it cannot open it, and Sobras lists whatever else is left in the
 * folder after each case.
 */
#include "base/gravacao.h"
#include "base/ini.h"
#include "support/discocheio.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestGravacao : public QObject
{
    Q_OBJECT
private slots:
    void gravaEDefinePermissoes();
    void discoCheioMantemOAntigo_data();
    void discoCheioMantemOAntigo();
    void pastaInexistente();
    void cancelaNaoTocaOAntigo();
};

static QByteArray Ler(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

static QStringList Sobras(const QString& pasta, const QString& nome)
{
    // QDir::Hidden is included so that temporary files whose names start with a dot are also
    // reported as leftovers.
    QStringList r = QDir(pasta).entryList(QDir::Files | QDir::Hidden);
    r.removeAll(nome);
    return r;
}

void TestGravacao::gravaEDefinePermissoes()
{
    QTemporaryDir dir;
    const QString novo = dir.filePath(QStringLiteral("novo.txt"));
    QVERIFY(GravaArquivoInteiro(novo, "abc").ok());
    QCOMPARE(Ler(novo), QByteArray("abc"));
    const QFileDevice::Permissions p = QFile::permissions(novo);
    QVERIFY(p.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    // The Group and Other permission flags sit in the low byte (0x00F0 and 0x000F), so masking
    // with 0x00FF must leave nothing.
    QCOMPARE(int(p & 0x00FF), 0); // nothing for group and others

    // An existing file keeps its mode, looser or tighter.
    const QString existente = dir.filePath(QStringLiteral("existente.txt"));
    QVERIFY(GravaArquivoInteiro(existente, "1").ok());
    const auto modo = QFileDevice::ReadOwner | QFileDevice::ReadUser;
    // Adds ReadGroup, which is looser than the default for new files, to show that a rewrite does
    // not tighten it back.
    QVERIFY(QFile::setPermissions(existente, modo | QFileDevice::WriteOwner | QFileDevice::WriteUser |
                                                 QFileDevice::ReadGroup));
    QVERIFY(GravaArquivoInteiro(existente, "2").ok());
    QVERIFY(QFile::permissions(existente) & QFileDevice::ReadGroup);
    QVERIFY(QFile::setPermissions(existente, QFileDevice::ReadOwner));
    QVERIFY(GravaArquivoInteiro(existente, "3").ok());
    // 0xF0FF drops the User bits (0x0F00) and keeps Owner, Group and Other, so only ReadOwner may
    // remain: a read-only mode also survives the rewrite.
    QCOMPARE(int(QFile::permissions(existente) & 0xF0FF), int(QFileDevice::ReadOwner));
    QCOMPARE(Ler(existente), QByteArray("3"));
}

// The failure of the final flush is the one QSaveFile alone does not see: the content fits in
// its buffer, so every write() "succeeds".
void TestGravacao::discoCheioMantemOAntigo_data()
{
    QTest::addColumn<QByteArray>("conteudo");
    QTest::addColumn<bool>("porPartes");
    QTest::addColumn<bool>("ini");
    QTest::newRow("cabe no buffer") << QByteArray(200, 'x') << false << false;
    QTest::newRow("maior que o buffer") << QByteArray(100 * 1024, 'y') << false << false;
    QTest::newRow("por partes") << QByteArray(3000, 'z') << true << false;
    QTest::newRow("arquivo INI") << QByteArray() << false << true;
}

void TestGravacao::discoCheioMantemOAntigo()
{
    QFETCH(QByteArray, conteudo);
    QFETCH(bool, porPartes);
    QFETCH(bool, ini);
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("Config.ini"));
    // The old content every failure must leave untouched, also checked byte for byte at the end.
    const QByteArray antigo = "[USER]\nPathMDB=/antigo.db\n";
    QVERIFY(GravaArquivoInteiro(arquivo, antigo).ok());

    Resultado<> r;
    {
        // Each of the three write paths runs inside this scope, and the assertions come after it
        // closes.
        DiscoCheio cheio(16);
        QVERIFY(cheio.ativo());
        if (ini) {
            r = GravaIni(arquivo, QStringLiteral("USER"), QStringLiteral("PathMDB"),
                         QStringLiteral("/novo/lugar.db"));
        } else if (porPartes) {
            GravacaoArquivo g(arquivo);
            r = g.abre();
            // Writes 100 bytes at a time and stops at the first failed Resultado, so the error
            // reported is the first one seen.
            for (int i = 0; r && i < conteudo.size(); i += 100)
                r = g.escreve(conteudo.mid(i, 100));
            // conclui is called only when every part reported success, because the failure this
            // case looks for is the one that appears at the end.
            if (r) r = g.conclui();
        } else {
            r = GravaArquivoInteiro(arquivo, conteudo);
        }
    }
    QVERIFY(!r.ok());
    // The message must start with the file's full path, so that the user can see which file was
    // not saved.
    QVERIFY2(r.erro().startsWith(QStringLiteral("Não foi possível gravar o arquivo '") + arquivo),
             qPrintable(r.erro()));
    QVERIFY2(r.erro().contains(QStringLiteral("o disco pode estar cheio")), qPrintable(r.erro()));
    QCOMPARE(Ler(arquivo), antigo);
    // Only Config.ini may remain in the folder: any partial or temporary file must already be
    // gone.
    QCOMPARE(Sobras(dir.path(), QStringLiteral("Config.ini")), QStringList());
}

void TestGravacao::pastaInexistente()
{
    QTemporaryDir dir;
    // The missing folder "nada" makes the open itself fail, before any byte is written.
    const Resultado<> r = GravaArquivoInteiro(dir.filePath(QStringLiteral("nada/a.txt")), "x");
    QVERIFY(!r.ok());
    QVERIFY(r.erro().contains(QStringLiteral("nada/a.txt")));
    // The cause in Portuguese, never Qt's bare "Unknown error".
    QVERIFY2(r.erro().contains(QStringLiteral("': a pasta não existe.")), qPrintable(r.erro()));
    QVERIFY2(!r.erro().contains(QStringLiteral("Unknown error")), qPrintable(r.erro()));
}

void TestGravacao::cancelaNaoTocaOAntigo()
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("a.txt"));
    QVERIFY(GravaArquivoInteiro(arquivo, "antigo").ok());
    {
        GravacaoArquivo g(arquivo);
        QVERIFY(g.abre().ok());
        // The write succeeds, but without conclui the new content must never replace the old one.
        QVERIFY(g.escreve("novo").ok());
        // destroyed without conclui()
    }
    QCOMPARE(Ler(arquivo), QByteArray("antigo"));
    // Destroying the writer without conclui must also remove whatever it had created beside the
    // target.
    QCOMPARE(Sobras(dir.path(), QStringLiteral("a.txt")), QStringList());
}

QTEST_GUILESS_MAIN(TestGravacao)
#include "tst_gravacao.moc"
