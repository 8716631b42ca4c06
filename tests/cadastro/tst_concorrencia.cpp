// Two computers on one database, as two connections in two threads: new codes from the counter
// table never collide, and of two saves of one record opened at the same version only the first
// is written; the second is refused and said.
#include "banco/concorrencia.h"
#include "banco/conexao.h"
#include "banco/sql.h"
#include "cadastro/numeracao.h"
#include "support/ambiente.h"

#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <atomic>
#include <functional>
#include <latch>

// init creates a fresh database file for each test function, and cleanup closes cnxBiblia after
// each one. The tests that compare versions need the server; arquivoNaoConfereVersao runs only on
// the file database.
class TesteConcorrencia : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void contadorSemColisao();
    void segundaGravacaoRecusada();
    void gravacoesSimultaneasSoUmaPassa();
    void registroExcluidoDito();
    void arquivoNaoConfereVersao();

private:
    // Holds one database file per test function.
    QTemporaryDir m_dir;
    // Address from EnderecoBancoTeste that every connection opens, set anew by init.
    QString m_endereco;
};

namespace {

// Password used both to create the test database and to open every connection to it.
const QString kSenha = QStringLiteral("velutrino");

// Skips the calling slot when the tests do not run on the server.
#define SO_SERVIDOR_OU_PULA()                                                                                \
    do {                                                                                                     \
        if (!TesteNoServidor()) QSKIP("Só no servidor: um arquivo não guarda versões das linhas.");          \
    } while (false)

// Runs corpo(conexao) in a thread with its own connection to the database.
class Computador : public QThread
{
public:
    // corpo is stored and later runs inside the thread, receiving the connection name.
    Computador(const QString& endereco, const QString& nome, std::function<void(const QString&)> corpo)
        : m_endereco(endereco), m_nome(nome), m_corpo(std::move(corpo))
    {
    }
    // Set only when opening the connection fails. It is read after wait(), once the thread has
    // ended.
    QString erro;

protected:
    // The connection is opened inside the thread, because a connection is used from the thread
    // that opened it. If the open fails, corpo is never run. The connection is closed once corpo
    // returns.
    void run() override
    {
        if (const Resultado<> r = AbreBanco(m_nome, m_endereco, kSenha); !r) {
            erro = r.erro();
            return;
        }
        m_corpo(m_nome);
        FechaBanco(m_nome);
    }

private:
    QString m_endereco, m_nome;
    std::function<void(const QString&)> m_corpo;
};

} // namespace

void TesteConcorrencia::initTestCase()
{
    // Skips the whole class when PULA_SEM_SERVIDOR decides there is no server to test against.
    PULA_SEM_SERVIDOR();
}

void TesteConcorrencia::init()
{
    // Names the file after the current slot (for example "bcontadorSemColisao.db"), so no test
    // sees another's rows.
    const QString caminho = m_dir.filePath(QStringLiteral("b%1.db").arg(QTest::currentTestFunction()));
    QCOMPARE(CriaBancoTeste(caminho, kSenha), QString());
    m_endereco = EnderecoBancoTeste(caminho);
}

void TesteConcorrencia::cleanup()
{
    // Closes the default connection, which contadorSemColisao reopens.
    FechaBanco(cnxBiblia);
}

// Both take 40 new prayer codes, each with its record, as fast as they can; the counter row does
// not exist yet when they start.
void TesteConcorrencia::contadorSemColisao()
{
    // Closes the default connection, so only the two thread connections touch the database during
    // the race.
    FechaBanco(cnxBiblia);
    constexpr int kVezes = 40;
    // Each thread waits at the latch until both have arrived, so their loops start together.
    std::latch largada(2);
    // Guards codigos and falhas, which both threads append to.
    QMutex mutex;
    QList<qint64> codigos;
    QStringList falhas;
    auto corpo = [&](const QString& cnx) {
        largada.arrive_and_wait();
        for (int i = 0; i < kVezes; ++i) {
            // Each code is taken and used inside its own transaction. If the transaction cannot
            // start, the error is recorded and that round is skipped.
            Transacao t(cnx);
            if (!t.iniciada()) {
                QMutexLocker trava(&mutex);
                falhas << t.erro();
                continue;
            }
            const Resultado<qint64> n = ProximoCodigo(QStringLiteral("oracoes"), 1, true, cnx);
            // Carries the code lookup's failure into r, so the insert and the commit are tried
            // only while everything before them has succeeded.
            Resultado<> r = n ? Resultado<>() : n.falha();
            if (r)
                r = ExecutaSQL(
                    QStringLiteral("insert into oracoes (codigo, usuario, descricao) values (?, 1, ?)"),
                    {*n, cnx}, cnx);
            if (r) r = t.confirma();
            QMutexLocker trava(&mutex);
            if (r)
                codigos << *n;
            else
                falhas << r.erro();
        }
    };
    Computador a(m_endereco, QStringLiteral("computadorA"), corpo);
    Computador b(m_endereco, QStringLiteral("computadorB"), corpo);
    a.start();
    b.start();
    QVERIFY(a.wait(60000));
    QVERIFY(b.wait(60000));
    QCOMPARE(a.erro, QString());
    QCOMPARE(b.erro, QString());
    // Collapses repeated copies of the same error before it is printed.
    falhas.removeDuplicates();
    QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(QStringLiteral(" | "))));
    // All 80 saves succeeded, each with a distinct code, and the highest code is 80 = 2 × kVezes.
    QCOMPARE(codigos.size(), 2 * kVezes);
    const QSet<qint64> unicos(codigos.begin(), codigos.end());
    QCOMPARE(unicos.size(), 2 * kVezes);
    QCOMPARE(*std::max_element(codigos.begin(), codigos.end()), qint64(2 * kVezes));
    // Reopens the default connection to inspect the result. Both threads found the counter row
    // missing, yet only one row for 'oracoes' must exist.
    QVERIFY(AbreBanco(cnxBiblia, m_endereco, kSenha));
    QCOMPARE(
        PegaInteiroSQL(QStringLiteral("select count(*) from codigos where tabela = 'oracoes'")).valorOu(-1),
        1);
    QCOMPARE(PegaInteiroSQL(QStringLiteral("select count(distinct codigo) from oracoes")).valorOu(-1),
             qint64(2 * kVezes));
}

void TesteConcorrencia::segundaGravacaoRecusada()
{
    SO_SERVIDOR_OU_PULA();
    // Inserted through the default connection; ultimoId gives the rowid that the version calls
    // use.
    const Resultado<ExecucaoSQL> ins = ExecutaSQL(
        QStringLiteral("insert into oracoes (codigo, usuario, descricao) values (1, 1, 'original')"));
    QVERIFY2(ins, qPrintable(ins.erro()));
    const qint64 rowid = ins->ultimoId.toLongLong();
    const QString outro = QStringLiteral("outroComputador");
    QVERIFY(AbreBanco(outro, m_endereco, kSenha));
    // Closes the second connection on every way out of the slot, including a failed QVERIFY.
    const auto fecha = qScopeGuard([&] { FechaBanco(outro); });

    // Both open the form on the same version.
    const QVariant minha = LeVersaoLinha(QStringLiteral("oracoes"), rowid).valorOu({});
    const QVariant dele = LeVersaoLinha(QStringLiteral("oracoes"), rowid, outro).valorOu({});
    QVERIFY(!minha.isNull());
    QCOMPARE(minha, dele);
    // The other computer saves first, which changes the row's version.
    QVERIFY(AtualizaLinhaConferindoVersao(QStringLiteral("oracoes"), rowid, dele,
                                          {QStringLiteral("descricao")}, {QStringLiteral("dele")}, outro));
    // My save still carries the old version, so it is refused with TextoRegistroAlterado and the
    // stored description stays "dele".
    const Resultado<> r = AtualizaLinhaConferindoVersao(
        QStringLiteral("oracoes"), rowid, minha, {QStringLiteral("descricao")}, {QStringLiteral("minha")});
    QVERIFY(!r);
    QCOMPARE(r.erro(), TextoRegistroAlterado);
    QCOMPARE(PegaCampoSQL(QStringLiteral("select descricao from oracoes"), QStringLiteral("descricao"))
                 .valorOu({}),
             QStringLiteral("dele"));
    // Reloaded, the save goes through; the other computer's old version is stale now.
    const QVariant recarregada = LeVersaoLinha(QStringLiteral("oracoes"), rowid).valorOu({});
    QVERIFY(recarregada != minha);
    QVERIFY(AtualizaLinhaConferindoVersao(QStringLiteral("oracoes"), rowid, recarregada,
                                          {QStringLiteral("descricao")}, {QStringLiteral("minha")}));
    // After my reloaded save, the other computer's version is now the stale one and is refused the
    // same way.
    QCOMPARE(AtualizaLinhaConferindoVersao(QStringLiteral("oracoes"), rowid, dele,
                                           {QStringLiteral("descricao")}, {QStringLiteral("de novo")}, outro)
                 .erro(),
             TextoRegistroAlterado);
}

// Two saves at the same moment from the same version: exactly one is written, round after round.
void TesteConcorrencia::gravacoesSimultaneasSoUmaPassa()
{
    SO_SERVIDOR_OU_PULA();
    const Resultado<ExecucaoSQL> ins =
        ExecutaSQL(QStringLiteral("insert into oracoes (codigo, usuario, descricao) values (1, 1, 'x')"));
    QVERIFY(ins);
    const qint64 rowid = ins->ultimoId.toLongLong();
    constexpr int kRodadas = 15;
    for (int rodada = 0; rodada < kRodadas; ++rodada) {
        // Read before each round; both threads try to save against this same version.
        const QVariant versao = LeVersaoLinha(QStringLiteral("oracoes"), rowid).valorOu({});
        std::latch largada(2);
        // Atomic because both threads increment them without taking a lock.
        std::atomic_int gravadas{0}, recusadas{0};
        auto corpo = [&](const QString& cnx) {
            largada.arrive_and_wait();
            Transacao t(cnx);
            // Each thread updates through its own connection inside its own transaction and writes
            // its connection name.
            Resultado<> r = AtualizaLinhaConferindoVersao(QStringLiteral("oracoes"), rowid, versao,
                                                          {QStringLiteral("descricao")}, {cnx}, cnx);
            if (r) r = t.confirma();
            // An error other than TextoRegistroAlterado counts as neither, so it makes one of the
            // compares below fail.
            if (r)
                ++gravadas;
            else if (r.erro() == TextoRegistroAlterado)
                ++recusadas;
        };
        Computador a(m_endereco, QStringLiteral("a"), corpo), b(m_endereco, QStringLiteral("b"), corpo);
        a.start();
        b.start();
        QVERIFY(a.wait(30000) && b.wait(30000));
        // Both errors stay empty only if both threads opened their connections.
        QCOMPARE(a.erro + b.erro, QString());
        QCOMPARE(gravadas.load(), 1);
        QCOMPARE(recusadas.load(), 1);
    }
}

void TesteConcorrencia::registroExcluidoDito()
{
    SO_SERVIDOR_OU_PULA();
    const Resultado<ExecucaoSQL> ins =
        ExecutaSQL(QStringLiteral("insert into oracoes (codigo, usuario, descricao) values (1, 1, 'x')"));
    QVERIFY(ins);
    const qint64 rowid = ins->ultimoId.toLongLong();
    // The version is read, then the row is deleted. The update must then report
    // TextoRegistroExcluido, not TextoRegistroAlterado.
    const QVariant versao = LeVersaoLinha(QStringLiteral("oracoes"), rowid).valorOu({});
    QVERIFY(ExecutaSQL(QStringLiteral("delete from oracoes")));
    QCOMPARE(AtualizaLinhaConferindoVersao(QStringLiteral("oracoes"), rowid, versao,
                                           {QStringLiteral("descricao")}, {QStringLiteral("y")})
                 .erro(),
             TextoRegistroExcluido);
}

// A file has one computer: no version, and saves go through as before.
void TesteConcorrencia::arquivoNaoConfereVersao()
{
    if (TesteNoServidor()) QSKIP("Só para o banco em arquivo (SQLite).");
    const Resultado<ExecucaoSQL> ins =
        ExecutaSQL(QStringLiteral("insert into oracoes (codigo, usuario, descricao) values (1, 1, 'x')"));
    QVERIFY(ins);
    const qint64 rowid = ins->ultimoId.toLongLong();
    // valorOu(1) turns a failure into a non-null 1, so only a successful read of a null version
    // passes.
    QVERIFY(LeVersaoLinha(QStringLiteral("oracoes"), rowid).valorOu(1).isNull());
    // On the file database, the version expression reads back as an empty string. The "?" fallback
    // would show a failed query.
    QCOMPARE(PegaCampoSQL(QStringLiteral("select %1 as v from oracoes").arg(ExpressaoVersaoLinha()),
                          QStringLiteral("v"))
                 .valorOu(QStringLiteral("?")),
             QString());
    // A null version is accepted and the save goes through.
    QVERIFY(AtualizaLinhaConferindoVersao(QStringLiteral("oracoes"), rowid, QVariant(),
                                          {QStringLiteral("descricao")}, {QStringLiteral("y")}));
    // rowid + 1 does not exist, so even without version checks the missing row is reported as
    // excluded.
    QCOMPARE(AtualizaLinhaConferindoVersao(QStringLiteral("oracoes"), rowid + 1, QVariant(),
                                           {QStringLiteral("descricao")}, {QStringLiteral("y")})
                 .erro(),
             TextoRegistroExcluido);
}

QTEST_GUILESS_MAIN(TesteConcorrencia)
#include "tst_concorrencia.moc"
