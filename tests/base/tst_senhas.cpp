/*
 * Checks password hashing: GeraHashSenha makes salted hashes, ConfereSenha matches typed text
 * against a stored value, and SenhaPrecisaNovoHash flags stored values to replace. initTestCase
 * lowers the hashing cost for the whole run, so each case hashes quickly. custoNaoVemDoAmbiente
 * re-runs this same executable as a child with extra environment variables, and main's early
 * branch makes that child print one hash and exit before the cost is lowered. The child's hash
 * parameters therefore show the cost that an untouched process uses.
 */
#include "base/senhas.h"

#include <QProcess>
#include <QTest>

namespace {
// Set in the child process of custoNaoVemDoAmbiente: it prints one new hash and ends.
const char VariavelFilho[] = "BT_TESTE_SENHAS_FILHO";

// "m=…,t=…" of a hash string: the memory and passes it was made with.
QString Parametros(const QString& hash)
{
    // Splitting on '$' puts the parameter field fourth: "$argon2id$v=19$m=8,t=1,…$…" gives "",
    // "argon2id", "v=19", "m=8,t=1,…", and section 0 to 1 keeps "m=8,t=1".
    const QStringList partes = hash.split(QLatin1Char('$'));
    // A string with fewer than four parts gives an empty string, so the comparison fails instead
    // of reading past the list.
    return partes.size() > 3 ? partes.at(3).section(QLatin1Char(','), 0, 1) : QString();
}
} // namespace

class TestSenhas : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every case, so each hash made in this process uses the minimum cost; the child
    // process never gets this far.
    void initTestCase() { DefineCustoSenha(CustoSenha::Minimo); }
    void confere_data();
    void confere();
    void hashSalgado();
    void custoNaoVemDoAmbiente();
};

void TestSenhas::confere_data()
{
    QTest::addColumn<QString>("guardada"); // "#hash:" + text = the hash of that text
    QTest::addColumn<QString>("digitada");
    QTest::addColumn<bool>("confere");
    // novoHash is true only for the plain-text stored values, not for hashes, empty values or
    // damaged hashes.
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
    // This value starts like a hash but has no parameter or salt fields, so it must fail to match
    // without asking for a new hash.
    QTest::newRow("hash estragado") << "$argon2id$v=19$lixo"
                                    << "x" << false << false;
}

void TestSenhas::confere()
{
    QFETCH(QString, guardada);
    QFETCH(QString, digitada);
    QFETCH(bool, confere);
    QFETCH(bool, novoHash);
    // Hashes are made here at run time because each one gets its own salt and cannot be written
    // into the table; mid(6) drops the six-character marker.
    if (guardada.startsWith(QLatin1String("#hash:"))) guardada = GeraHashSenha(guardada.mid(6));
    QCOMPARE(ConfereSenha(digitada, guardada), confere);
    QCOMPARE(SenhaPrecisaNovoHash(guardada), novoHash);
}

void TestSenhas::hashSalgado()
{
    const QString a = GeraHashSenha(QStringLiteral("x")), b = GeraHashSenha(QStringLiteral("x"));
    QVERIFY(a.startsWith(QLatin1String("$argon2id$")));
    // Two hashes of the same text differ, which shows a fresh salt on each call, yet both still
    // verify against that text.
    QVERIFY(a != b);
    // An empty password gives an empty string, not a hash.
    QCOMPARE(GeraHashSenha(QString()), QString());
    QVERIFY(ConfereSenha(QStringLiteral("x"), a) && ConfereSenha(QStringLiteral("x"), b));
}

// Only the tests' seam makes hashes cheap; the variable the program once read does nothing.
void TestSenhas::custoNaoVemDoAmbiente()
{
    QCOMPARE(Parametros(GeraHashSenha(QStringLiteral("x"))), QStringLiteral("m=8,t=1"));
    QProcess filho;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QString::fromLatin1(VariavelFilho), QStringLiteral("1"));
    // The child gets this variable too, but it must still hash at full cost.
    ambiente.insert(QStringLiteral("BT_SENHAS_BARATAS"), QStringLiteral("1"));
    filho.setProcessEnvironment(ambiente);
    // Runs this same test binary; main sees VariavelFilho and prints a hash instead of running the
    // tests.
    filho.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(filho.waitForFinished(60000));
    QCOMPARE(filho.exitCode(), 0);
    const QString hash = QString::fromLatin1(filho.readAllStandardOutput()).trimmed();
    QCOMPARE(Parametros(hash), QStringLiteral("m=65536,t=2"));
}

int main(int argc, char* argv[])
{
    // Checked before QCoreApplication exists and before initTestCase can lower the cost, so the
    // child hashes with the default cost.
    if (qEnvironmentVariableIsSet(VariavelFilho)) {
        fputs(qPrintable(GeraHashSenha(QStringLiteral("x")) + QLatin1Char('\n')), stdout);
        return 0;
    }
    QCoreApplication app(argc, argv);
    TestSenhas teste;
    return QTest::qExec(&teste, argc, argv);
}
#include "tst_senhas.moc"
