// Reading pictures: a large photo within our own limit is read even though Qt alone would
// refuse it (128 MB decoded), and a header that asks for more than the limit is refused first.
#include "base/imagens.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

class TesteImagens : public QObject
{
    Q_OBJECT
private slots:
    void tamanhos_data();
    void tamanhos();
};

void TesteImagens::tamanhos_data()
{
    QTest::addColumn<int>("largura");
    QTest::addColumn<int>("altura");
    QTest::addColumn<bool>("lida");
    // 8000 x 6000 decodes to 192 MB (above Qt's default limit), 48 megapixels (below ours).
    QTest::newRow("8000 x 6000") << 8000 << 6000 << true;
    QTest::newRow("20000 x 20000") << 20000 << 20000 << false;
}

void TesteImagens::tamanhos()
{
    QFETCH(int, largura);
    QFETCH(int, altura);
    QFETCH(bool, lida);
    QTemporaryDir pasta;
    QVERIFY(pasta.isValid());
    const QString arquivo = pasta.filePath(QStringLiteral("foto.ppm"));
    if (lida) {
        // A real picture of one colour: a small PNG file that decodes big.
        const QString png = pasta.filePath(QStringLiteral("foto.png"));
        {
            QImage foto(largura, altura, QImage::Format_RGB888);
            foto.fill(QColor(40, 90, 160));
            QVERIFY(foto.save(png));
        }
        const Resultado<QImage> r = CarregaImagemArquivo(png);
        QVERIFY2(r.ok(), r.ok() ? "" : qPrintable(r.erro()));
        QCOMPARE(r->size(), QSize(largura, altura));
        QCOMPARE(r->pixelColor(largura - 1, altura - 1), QColor(40, 90, 160));
        return;
    }
    // Only the header: the size is refused before any pixel is read.
    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("P6\n%1 %2\n255\n").arg(largura).arg(altura).toLatin1());
    f.close();
    const Resultado<QImage> r = CarregaImagemArquivo(arquivo);
    QVERIFY(!r.ok());
    QVERIFY2(r.erro().startsWith(QStringLiteral("A imagem é grande demais")), qPrintable(r.erro()));
}

QTEST_GUILESS_MAIN(TesteImagens)
#include "tst_imagens.moc"
