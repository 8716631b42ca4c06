#include "base/senhas.h"

#include <QTest>

class TestSenhas : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { DefineCustoSenha(CustoSenha::Minimo); }
    void confere_data();
    void confere();
    void hashSalgado();
};

void TestSenhas::confere_data()
{
    QTest::addColumn<QString>("guardada"); // "#hash:" + text = the hash of that text
    QTest::addColumn<QString>("digitada");
    QTest::addColumn<bool>("confere");
    QTest::addColumn<bool>("novoHash");

    QTest::newRow("hash certo") << "#hash:Segredo1"
                                << "Segredo1" << true << false;
    QTest::newRow("hash, caixa diferente") << "#hash:Segredo1"
                                           << "segredo1" << false << false;
    QTest::newRow("hash, vazia digitada") << "#hash:Segredo1"
                                          << "" << false << false;
    QTest::newRow("acentos") << "#hash:coração"
                             << "coração" << true << false;
    QTest::newRow("sem senha, vazia") << ""
                                      << "" << true << false;
    QTest::newRow("sem senha, digitada") << ""
                                         << "x" << false << false;
    QTest::newRow("texto antigo certo") << "abc"
                                        << "abc" << true << true;
    QTest::newRow("texto antigo, caixa") << "abc"
                                         << "ABC" << false << true;
    QTest::newRow("hash estragado") << "$argon2id$v=19$lixo"
                                    << "x" << false << false;
}

void TestSenhas::confere()
{
    QFETCH(QString, guardada);
    QFETCH(QString, digitada);
    QFETCH(bool, confere);
    QFETCH(bool, novoHash);
    if (guardada.startsWith(QLatin1String("#hash:"))) guardada = GeraHashSenha(guardada.mid(6));
    QCOMPARE(ConfereSenha(digitada, guardada), confere);
    QCOMPARE(SenhaPrecisaNovoHash(guardada), novoHash);
}

void TestSenhas::hashSalgado()
{
    const QString a = GeraHashSenha(QStringLiteral("x")), b = GeraHashSenha(QStringLiteral("x"));
    QVERIFY(a.startsWith(QLatin1String("$argon2id$")));
    QVERIFY(a != b);
    QCOMPARE(GeraHashSenha(QString()), QString());
    QVERIFY(ConfereSenha(QStringLiteral("x"), a) && ConfereSenha(QStringLiteral("x"), b));
}

QTEST_GUILESS_MAIN(TestSenhas)
#include "tst_senhas.moc"
