/*
 * Tests the INI reader and writer: how sections, keys and malformed lines are parsed, edits that
 * leave every other byte of the file as it was, the file helpers LeIni and GravaIni with their
 * size and content limits, refusal of binary files, and the layout of the default Config.ini. The
 * byte cases build an ArquivoIni with DeBytes and compare valor or bytes in memory. The file cases
 * write into a PastaDadosTeste folder and read the raw bytes back with Ler. Every file a helper
 * writes is also checked to be readable and writable by its owner only.
 */
#include "programa/config.h"
#include "base/criptografia.h"
#include "base/ini.h"
#include "support/ambiente.h"

#include <QFile>
#include <QTest>

class TestIni : public QObject
{
    Q_OBJECT
private slots:
    void leitura_data();
    void leitura();
    void escritaMantemOResto_data();
    void escritaMantemOResto();
    void gravaIniAbreEFecha();
    void limites();
    void ilegivel_data();
    void ilegivel();
    void configPadrao();
};

// Returns an empty array when the file cannot be opened, so a missing file and an empty file
// compare the same.
static QByteArray Ler(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Readable and writable by its owner, nothing for group and others.
static bool SoDoDono(const QString& arquivo)
{
    const QFileDevice::Permissions p = QFile::permissions(arquivo);
    const auto dono = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // The 0x00FF mask covers the group and other bits; the "user" bits are left out because they
    // describe this account's access, not the file's mode.
    return (p & dono) == dono && (p & 0x00FF) == 0;
}

void TestIni::leitura_data()
{
    QTest::addColumn<QByteArray>("dados");
    QTest::addColumn<QString>("secao");
    QTest::addColumn<QString>("chave");
    QTest::addColumn<QString>("esperado");

    // Shared input: a comment line, a value with spaces on both sides, an empty value, and a
    // second section whose keys must not leak into USER.
    const QByteArray base = "; comentario\n[USER]\nPathMDB = /a/b.db \nSenha=\n[TRAY]\nusuario=0\n";
    QTest::newRow("valor aparado") << base << "USER"
                                   << "PathMDB"
                                   << "/a/b.db";
    QTest::newRow("sem diferenca de caixa") << base << "user"
                                            << "pathmdb"
                                            << "/a/b.db";
    QTest::newRow("valor vazio") << base << "USER"
                                 << "Senha"
                                 << "";
    QTest::newRow("chave ausente") << base << "USER"
                                   << "Nada"
                                   << "";
    QTest::newRow("secao ausente") << base << "X"
                                   << "usuario"
                                   << "";
    QTest::newRow("chave de outra secao") << base << "TRAY"
                                          << "PathMDB"
                                          << "";
    QTest::newRow("CR LF") << QByteArray("[USER]\r\nPathMDB=x\r\n") << "USER"
                           << "PathMDB"
                           << "x";
    // With k=1 and then k=2 in the same section, the lookup returns the first match, 1.
    QTest::newRow("primeira repetida vence") << QByteArray("[S]\nk=1\nk=2\n") << "S"
                                             << "k"
                                             << "1";
    // Control bytes, a header with no closing bracket, a line with two equals signs and a line
    // with no key come first; only the k under the well-formed [S] counts, after its spaces and
    // tab are trimmed.
    QTest::newRow("lixo ignorado") << QByteArray("\x01\x02garbage\n[S\nk==x\n=y\n[S]\n \tk = 9\n") << "S"
                                   << "k"
                                   << "9";
    // Only the first equals sign splits the line, so the value keeps the rest, a=b.
    QTest::newRow("igual no valor") << QByteArray("[S]\nk=a=b\n") << "S"
                                    << "k"
                                    << "a=b";
    QTest::newRow("marca UTF-8 e acento") << QByteArray("\xEF\xBB\xBF[S]\nk=Bíblia\n") << "S"
                                          << "k" << QStringLiteral("Bíblia");
    // The lone byte after B is not valid UTF-8, so the text is read as Latin-1 and yields the same
    // accented word as the UTF-8 case.
    QTest::newRow("Latin-1") << QByteArray("[S]\nk=B\xED"
                                           "blia\n")
                             << "S"
                             << "k" << QStringLiteral("Bíblia");
    QTest::newRow("sem quebra final") << QByteArray("[S]\nk=1") << "S"
                                      << "k"
                                      << "1";
    // Lines starting with ; or # are comments even when they contain an equals sign.
    QTest::newRow("comentario com igual") << QByteArray("[S]\n;k=1\n#k=2\n") << "S"
                                          << "k"
                                          << "";
}

void TestIni::leitura()
{
    QFETCH(QByteArray, dados);
    QFETCH(QString, secao);
    QFETCH(QString, chave);
    QFETCH(QString, esperado);
    QCOMPARE(ArquivoIni::DeBytes(dados).valor(secao, chave), esperado);
}

void TestIni::escritaMantemOResto_data()
{
    QTest::addColumn<QByteArray>("antes");
    QTest::addColumn<QString>("secao");
    QTest::addColumn<QString>("chave");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QByteArray>("depois");

    const QByteArray base =
        "; topo\n[USER]\nPathMDB=a\n; nota\nSenha=\n\n[TRAY]\nlixo sem igual\nusuario=0\n";
    QTest::newRow("troca no lugar") << base << "USER"
                                    << "senha"
                                    << "XY"
                                    << QByteArray("; topo\n[USER]\nPathMDB=a\n; nota\nSenha=XY\n\n[TRAY]\n"
                                                  "lixo sem igual\nusuario=0\n");
    // A new key goes right after the last key of its section, ahead of the blank line that
    // separates it from [TRAY].
    QTest::newRow("nova chave depois da ultima") << base << "USER"
                                                 << "ShowTray"
                                                 << "true"
                                                 << QByteArray("; topo\n[USER]\nPathMDB=a\n; nota\nSenha=\n"
                                                               "ShowTray=true\n\n[TRAY]\nlixo sem igual\n"
                                                               "usuario=0\n");
    QTest::newRow("nova secao no fim") << base << "NOVA"
                                       << "k"
                                       << "v" << base + "[NOVA]\nk=v\n";
    // In a section with no keys, the new line lands right after the header and before the next
    // section.
    QTest::newRow("secao vazia") << QByteArray("[A]\n[B]\nx=1\n") << "A"
                                 << "k"
                                 << "v" << QByteArray("[A]\nk=v\n[B]\nx=1\n");
    // Added lines copy the file's CR LF endings.
    QTest::newRow("CR LF mantido") << QByteArray("[A]\r\nk=1\r\n") << "A"
                                   << "j"
                                   << "2" << QByteArray("[A]\r\nk=1\r\nj=2\r\n");
    // A file that had no final line break still has none after a value is replaced.
    QTest::newRow("sem quebra final") << QByteArray("[A]\nk=1") << "A"
                                      << "k"
                                      << "2" << QByteArray("[A]\nk=2");
    QTest::newRow("arquivo vazio") << QByteArray() << "USER"
                                   << "k"
                                   << "v" << QByteArray("[USER]\nk=v\n");
    // The byte order mark is kept and the value é is written as the two UTF-8 bytes C3 A9.
    QTest::newRow("marca UTF-8 mantida") << QByteArray("\xEF\xBB\xBF[A]\nk=1\n") << "A"
                                         << "k"
                                         << "é" << QByteArray("\xEF\xBB\xBF[A]\nk=\xC3\xA9\n");
}

void TestIni::escritaMantemOResto()
{
    QFETCH(QByteArray, antes);
    QFETCH(QString, secao);
    QFETCH(QString, chave);
    QFETCH(QString, valor);
    QFETCH(QByteArray, depois);
    ArquivoIni ini = ArquivoIni::DeBytes(antes);
    QVERIFY(ini.define(secao, chave, valor).ok());
    QCOMPARE(ini.bytes(), depois);
    // Reading back what was written gives the value, and an untouched file round-trips as is.
    QCOMPARE(ArquivoIni::DeBytes(ini.bytes()).valor(secao, chave), valor);
    // Parsing and re-serialising an unedited file must give back exactly the input bytes.
    QCOMPARE(ArquivoIni::DeBytes(antes).bytes(), antes);
}

void TestIni::gravaIniAbreEFecha()
{
    PastaDadosTeste pasta;
    const QString arq = pasta.caminho() + QStringLiteral("t.ini");
    // A file that does not exist reads as an empty value, not an error.
    QCOMPARE(LeIni(arq, QStringLiteral("S"), QStringLiteral("k")), QString());
    QVERIFY(GravaIni(arq, QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("1")).ok());
    // The first write creates the file, and it must already be owner-only.
    QVERIFY(SoDoDono(arq));
    QVERIFY(GravaIni(arq, QStringLiteral("S"), QStringLiteral("j"), QStringLiteral("2")).ok());
    // Section and key are looked up without regard to case, so s and K find k under S.
    QCOMPARE(LeIni(arq, QStringLiteral("s"), QStringLiteral("K")), QStringLiteral("1"));
    QCOMPARE(Ler(arq), QByteArray("[S]\nk=1\nj=2\n"));
    // Values and names that would break the line structure are refused and change nothing.
    QVERIFY(!GravaIni(arq, QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("a\nb=c")).ok());
    QVERIFY(!GravaIni(arq, QStringLiteral("S"), QStringLiteral("a=b"), QStringLiteral("x")).ok());
    QVERIFY(!GravaIni(arq, QStringLiteral("S]"), QStringLiteral("a"), QStringLiteral("x")).ok());
    // After the three refused writes the file holds the same bytes as before.
    QCOMPARE(Ler(arq), QByteArray("[S]\nk=1\nj=2\n"));
}

void TestIni::limites()
{
    PastaDadosTeste pasta;
    const QString grande = pasta.caminho() + QStringLiteral("grande.ini");
    QFile f(grande);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[S]\nk=1\n");
    // The file ends up LimiteTamanhoIni + 8 bytes long, the 8 being "[S]\nk=1\n", which puts it
    // over the limit.
    f.write(QByteArray(LimiteTamanhoIni, ';'));
    f.close();
    // Past the limit the file is not read at all, so k comes back empty even though it is present.
    QCOMPARE(LeIni(grande, QStringLiteral("S"), QStringLiteral("k")), QString());
    QVERIFY(!GravaIni(grande, QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("2")).ok());
    // The refused write left the file at its original size.
    QCOMPARE(QFileInfo(grande).size(), LimiteTamanhoIni + 8);
    // A folder is not an INI file.
    QVERIFY(!GravaIni(pasta.caminho(), QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("2")).ok());
}

void TestIni::ilegivel_data()
{
    QTest::addColumn<QByteArray>("dados");
    QTest::addColumn<bool>("legivel");
    QByteArray lixo;
    // Because 37 and 256 share no factor, the 512 bytes run through all 256 byte values twice, NUL
    // and control bytes included.
    for (int i = 0; i < 512; ++i)
        lixo += char((i * 37 + 11) % 256);
    // The explicit length of 22 keeps the NUL byte that follows the text; built from the literal
    // alone the array would stop at the first NUL.
    QTest::newRow("bytes nulos") << QByteArray("[USER]\nPathMDB=/a.db\n\0\0\0", 22) << false;
    QTest::newRow("lixo binario") << lixo << false;
    QTest::newRow("controles demais") << QByteArray("[S]\x01\x02\x03\x04\nk=1\n") << false;
    // A single control byte in otherwise plain text still passes as readable, unlike the four in a
    // row above.
    QTest::newRow("um controle num texto") << QByteArray("\x01lixo\n[USER]\nPathMDB=/a.db\n") << true;
    QTest::newRow("latin-1") << QByteArray("[USER]\nPathMDB=/f\xe9.db\n") << true;
}

void TestIni::ilegivel()
{
    QFETCH(QByteArray, dados);
    QFETCH(bool, legivel);
    PastaDadosTeste pasta;
    const QString arquivo = pasta.caminho() + QStringLiteral("Config.ini");
    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(dados);
    f.close();
    ArquivoIni ini;
    const Resultado<> r = CarregaIni(arquivo, ini);
    QCOMPARE(r.ok(), legivel);
    if (legivel) return;
    QCOMPARE(r.erro(),
             QStringLiteral("O arquivo '") + arquivo + QStringLiteral("' não é um arquivo de texto."));
    // Writing a value never replaces a file that could not be read.
    QVERIFY(!GravaIni(arquivo, QStringLiteral("USER"), QStringLiteral("Senha"), QStringLiteral("x")).ok());
    // The unreadable file is left byte for byte as it was.
    QCOMPARE(Ler(arquivo), dados);
}

void TestIni::configPadrao()
{
    PastaDadosTeste pasta;
    const QByteArray chave = "0123456789012345678901234567X";
    const QString arq = pasta.caminho() + QStringLiteral("Config.ini");
    QVERIFY(CriaConfigPadrao(arq, pasta.caminho(), chave, QStringLiteral("velutrino")).ok());
    const QByteArray dados = Ler(arq);
    const QList<QByteArray> linhas = dados.split('\n');
    // Twenty lines, each ending in a line break; splitting on the break leaves an empty 21st
    // element.
    QCOMPARE(linhas.size(), 21);
    QVERIFY(linhas.last().isEmpty());
    QCOMPARE(linhas.at(0), QByteArray("[USER]"));
    QCOMPARE(QString::fromUtf8(linhas.at(1)),
             QStringLiteral("PathMDB=") + pasta.caminho() + "Dados/BibliaTessar.db");
    QVERIFY(linhas.at(2).startsWith("PwdMDB="));
    // Worked size: 7 for "PwdMDB=", then 2 plus 2 for each of the 9 password characters, 27 in
    // all.
    QCOMPARE(linhas.at(2).size(), qsizetype(7 + 2 + 2 * 9));
    // Passing the stored text and the same key with false must give back the plain password.
    QCOMPARE(CriptografaTexto(QString::fromLatin1(linhas.at(2).mid(7)), chave, false),
             QStringLiteral("velutrino"));
    const QByteArray resto =
        "Usuario=\nSenha=\n[TRAY]\npiscar_icone=F\nusuario=0\nco_mostrar=V\nve_mostrar=V\n"
        "co_hoje=V\nco_intervalo=5\nve_destacados=V\nve_intervalo=10\nve_tipo=0\n"
        "ve_posicao=2\nve_sombra=-16777208\nve_texto=-16777211\nLSCT=5A3C9E1F7B20\n"
        "auto_start=V\n";
    QCOMPARE(dados.mid(dados.indexOf("Usuario=")), resto);
    QVERIFY(SoDoDono(arq));
}

QTEST_GUILESS_MAIN(TestIni)
#include "tst_ini.moc"
