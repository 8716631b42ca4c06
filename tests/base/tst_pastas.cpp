// Where the program finds its files: beside the executable in the build folder, in
// share/bibliatessar and lib/bibliatessar of the prefix when installed.
#include "base/pastas.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestePastas : public QObject
{
    Q_OBJECT
private slots:
    void pastasDoExecutavel_data();
    void pastasDoExecutavel();
};

void TestePastas::pastasDoExecutavel_data()
{
    QTest::addColumn<QStringList>("arquivos"); // made under the temporary prefix
    QTest::addColumn<QString>("esperadoArquivos");
    QTest::addColumn<QString>("esperadoBibliotecas");

    QTest::newRow("pasta do build") << QStringList{QStringLiteral("bin/parametros.ini")}
                                    << QStringLiteral("bin/") << QStringLiteral("bin/");
    QTest::newRow("instalado") << QStringList{QStringLiteral("share/bibliatessar/parametros.ini")}
                               << QStringLiteral("share/bibliatessar/")
                               << QStringLiteral("lib/bibliatessar/");
    // A build folder that happens to sit in a prefix with an installation keeps its own files.
    QTest::newRow("os dois") << QStringList{QStringLiteral("bin/parametros.ini"),
                                            QStringLiteral("share/bibliatessar/parametros.ini")}
                             << QStringLiteral("bin/") << QStringLiteral("bin/");
    // Nothing found: beside the executable, so the missing file is reported where it was looked for.
    QTest::newRow("nenhum") << QStringList{} << QStringLiteral("bin/") << QStringLiteral("bin/");
    QTest::newRow("pasta share sem parâmetros")
        << QStringList{QStringLiteral("share/bibliatessar/ajuda/index.html")} << QStringLiteral("bin/")
        << QStringLiteral("bin/");
}

void TestePastas::pastasDoExecutavel()
{
    QFETCH(QStringList, arquivos);
    QFETCH(QString, esperadoArquivos);
    QFETCH(QString, esperadoBibliotecas);
    QTemporaryDir prefixo;
    QVERIFY(prefixo.isValid());
    const QString raiz = prefixo.path() + QLatin1Char('/');
    QVERIFY(QDir().mkpath(raiz + QStringLiteral("bin")));
    for (const QString& a : arquivos) {
        QVERIFY(QDir().mkpath(QFileInfo(raiz + a).absolutePath()));
        QFile f(raiz + a);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // With and without the trailing slash, as applicationDirPath() gives it.
    for (const QString& executavel : {raiz + QStringLiteral("bin"), raiz + QStringLiteral("bin/")}) {
        const PastasInstalacao p = PastasDoExecutavel(executavel);
        QCOMPARE(p.arquivos, raiz + esperadoArquivos);
        QCOMPARE(p.bibliotecas, raiz + esperadoBibliotecas);
    }
}

QTEST_GUILESS_MAIN(TestePastas)
#include "tst_pastas.moc"
