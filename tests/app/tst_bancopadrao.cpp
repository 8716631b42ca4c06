// First run of an installation: the database it carries is copied into the data folder.
#include "app/config.h"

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
};

// QVERIFY returns only from this helper, so a failed open does not stop the calling test, which
// then fails on its own comparisons.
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
    // An unreadable or missing file gives an empty array, which differs from every expected
    // content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void TesteBancoPadrao::copiaNoPrimeiroUso()
{
    QTemporaryDir programa, dados;
    const QString pp = programa.path() + QLatin1Char('/'), pd = dados.path() + QLatin1Char('/');
    Grava(pp + QStringLiteral("Dados/BibliaTessar.db"), "biblia");
    Grava(pp + QStringLiteral("Dados/syscfn.db"), "sistema");
    const QString destino = CaminhoBancoPadrao(pd);
    // Copies both files from the installation's Dados folder to the default database path and its
    // system-database path.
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
    // A file already at the default path keeps its contents, and the call still succeeds.
    QVERIFY(InstalaBancoPadrao(pp, pd, destino));
    QCOMPARE(Le(destino), QByteArray("do usuário"));

    const QString outro = pd + QStringLiteral("Outro/Biblia.db");
    // A destination other than CaminhoBancoPadrao(pd) gets nothing copied, and that is not an
    // error either.
    QVERIFY(InstalaBancoPadrao(pp, pd, outro));
    QVERIFY(!QFile::exists(outro));
    // No database in the installation: nothing to do, no error.
    QTemporaryDir vazio;
    QVERIFY(InstalaBancoPadrao(vazio.path() + QLatin1Char('/'), pd,
                               CaminhoBancoPadrao(pd + QStringLiteral("x/"))));
}

QTEST_GUILESS_MAIN(TesteBancoPadrao)
#include "tst_bancopadrao.moc"
