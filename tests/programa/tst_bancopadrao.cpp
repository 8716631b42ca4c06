// First run of an installation: the database it carries is copied into the data folder.
#include "programa/config.h"
#include "base/pastas.h"
#include "banco/conexao.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TesteBancoPadrao : public QObject
{
    Q_OBJECT
private slots:
    void copiaNoPrimeiroUso();
    void naoTocaEmBancoExistenteNemEmOutroCaminho();
    void modosDoPrimeiroUso();
    void modosDeBancosExistentes_data();
    void modosDeBancosExistentes();
};

static void Grava(const QString& caminho, const QByteArray& dados)
{
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(dados);
}

static QByteArray Le(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void TesteBancoPadrao::copiaNoPrimeiroUso()
{
    QTemporaryDir programa, dados;
    const QString pp = programa.path() + QLatin1Char('/'), pd = dados.path() + QLatin1Char('/');
    Grava(pp + QStringLiteral("Dados/BibliaTessar.db"), "biblia");
    Grava(pp + QStringLiteral("Dados/syscfn.db"), "sistema");
    const QString destino = CaminhoBancoPadrao(pd);
    const Resultado<> copia = InstalaBancoPadrao(pp, pd, destino);
    QVERIFY2(copia, qPrintable(copia.erro()));
    QCOMPARE(Le(destino), QByteArray("biblia"));
    QCOMPARE(Le(CaminhoBancoSistema(destino)), QByteArray("sistema"));
    QVERIFY(!QFile::exists(destino + QStringLiteral(".copiando")));
}

void TesteBancoPadrao::naoTocaEmBancoExistenteNemEmOutroCaminho()
{
    QTemporaryDir programa, dados;
    const QString pp = programa.path() + QLatin1Char('/'), pd = dados.path() + QLatin1Char('/');
    Grava(pp + QStringLiteral("Dados/BibliaTessar.db"), "biblia");
    Grava(pp + QStringLiteral("Dados/syscfn.db"), "sistema");
    const QString destino = CaminhoBancoPadrao(pd);
    Grava(destino, "do usuário");
    QVERIFY(InstalaBancoPadrao(pp, pd, destino));
    QCOMPARE(Le(destino), QByteArray("do usuário"));

    const QString outro = pd + QStringLiteral("Outro/Biblia.db");
    QVERIFY(InstalaBancoPadrao(pp, pd, outro));
    QVERIFY(!QFile::exists(outro));
    // No database in the installation: nothing to do, no error.
    QTemporaryDir vazio;
    QVERIFY(InstalaBancoPadrao(vazio.path() + QLatin1Char('/'), pd,
                               CaminhoBancoPadrao(pd + QStringLiteral("x/"))));
}

static int Modo(const QString& caminho)
{
    // Owner, group and others as 0xOGO (the "user" flags say what this account may do, not the mode).
    const int p = int(QFile::permissions(caminho));
    return ((p & 0xF000) >> 4) | (p & 0x00FF);
}

constexpr int k0600 = 0x600;
constexpr int k0700 = 0x700;
constexpr int k0644 = 0x644;

// The data folder, its Dados folder and both database copies are their owner's alone, even when
// the installation's files are readable by everyone.
void TesteBancoPadrao::modosDoPrimeiroUso()
{
    QTemporaryDir programa, base;
    const QString pp = programa.path() + QLatin1Char('/');
    const QString pd = base.path() + QStringLiteral("/novo/BibliaTessar/");
    Grava(pp + QStringLiteral("Dados/BibliaTessar.db"), "biblia");
    Grava(pp + QStringLiteral("Dados/syscfn.db"), "sistema");
    for (const char* nome : {"Dados/BibliaTessar.db", "Dados/syscfn.db"})
        QVERIFY(QFile::setPermissions(pp + QLatin1String(nome), QFileDevice::Permissions::fromInt(k0644)));
    const int modoBase = Modo(base.path());

    QVERIFY(CriaPastaPrivada(pd).ok());
    const QString destino = CaminhoBancoPadrao(pd);
    QVERIFY(InstalaBancoPadrao(pp, pd, destino).ok());
    QCOMPARE(Modo(base.path() + QStringLiteral("/novo")), k0700);
    QCOMPARE(Modo(pd), k0700);
    QCOMPARE(Modo(pd + QStringLiteral("Dados")), k0700);
    QCOMPARE(Modo(destino), k0600);
    QCOMPARE(Modo(CaminhoBancoSistema(destino)), k0600);
    QCOMPARE(Modo(base.path()), modoBase); // a folder that existed keeps its mode
    // A file where the folder should be is an error, not a silent success.
    QVERIFY(!CriaPastaPrivada(destino).ok());

    // A database the builder or a test creates.
    const QString novo = pd + QStringLiteral("criado.db");
    QVERIFY(CriaBanco(QStringLiteral("modos"), novo, QStringLiteral("x")).ok());
    FechaBanco(QStringLiteral("modos"));
    QCOMPARE(Modo(novo), k0600);
}

// Copies made by older versions are tightened to 0600; a tighter mode stays.
void TesteBancoPadrao::modosDeBancosExistentes_data()
{
    QTest::addColumn<int>("antes");
    QTest::addColumn<int>("depois");
    QTest::newRow("0644") << k0644 << k0600;
    QTest::newRow("0666") << 0x666 << k0600;
    QTest::newRow("0400") << 0x400 << 0x400;
    QTest::newRow("0440") << 0x440 << 0x400;
    QTest::newRow("0600") << k0600 << k0600;
}

void TesteBancoPadrao::modosDeBancosExistentes()
{
    QFETCH(int, antes);
    QFETCH(int, depois);
    QTemporaryDir programa, dados;
    const QString pd = dados.path() + QLatin1Char('/');
    const QString destino = CaminhoBancoPadrao(pd);
    Grava(destino, "do usuário");
    Grava(CaminhoBancoSistema(destino), "sistema");
    for (const QString& b : {destino, CaminhoBancoSistema(destino)})
        QVERIFY(QFile::setPermissions(b, QFileDevice::Permissions::fromInt(antes)));
    QVERIFY(InstalaBancoPadrao(programa.path() + QLatin1Char('/'), pd, destino).ok());
    QCOMPARE(Modo(destino), depois);
    QCOMPARE(Modo(CaminhoBancoSistema(destino)), depois);
    QCOMPARE(Le(destino), QByteArray("do usuário"));
}

QTEST_GUILESS_MAIN(TesteBancoPadrao)
#include "tst_bancopadrao.moc"
