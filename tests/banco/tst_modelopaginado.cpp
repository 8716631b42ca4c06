// The model that reads a select in pages: the rows in the statement's order whichever page is
// read first and from which end, the position of a row by any of its columns (NULLs and a
// collation in the order), and rows deleted after the count.
#include "banco/conexao.h"
#include "banco/funcoessql.h"
#include "banco/modelopaginado.h"
#include "banco/sql.h"
#include "support/ambiente.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

const int kPagina = ModeloPaginado::LinhasPorPagina;

// Rows of grupo 1 with codes 1..n in a shuffled insertion order, and as many of grupo 2.
void Preenche(int n)
{
    Transacao t;
    QVERIFY(ExecutaSQL(QStringLiteral("delete from t")));
    QList<int> codigos;
    for (int i = 1; i <= n; ++i)
        codigos << i;
    QRandomGenerator aleatorio(n);
    std::shuffle(codigos.begin(), codigos.end(), aleatorio);
    for (int c : std::as_const(codigos))
        for (int grupo : {1, 2})
            QVERIFY(ExecutaSQL(QStringLiteral("insert into t (codigo, grupo, texto) values (?, ?, ?)"),
                               {c, grupo, QStringLiteral("T%1").arg(c)}));
    QVERIFY(t.confirma());
}

ConsultaPaginada PorCodigo()
{
    return {QStringLiteral("select *, rowid as bt_rowid from t where grupo = ?"),
            {1},
            {QStringLiteral("codigo"), QStringLiteral("bt_rowid")}};
}

} // namespace

class TesteModeloPaginado : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void paginas_data();
    void paginas();
    void ordemComNulosEColacao();
    void linhasApagadasDepoisDaContagem();
    void consultaComErro();

private:
    PastaDadosTeste m_pasta;
};

void TesteModeloPaginado::initTestCase()
{
    QVERIFY(m_pasta.valido());
    QCOMPARE(CriaBancoTeste(m_pasta.caminho() + QStringLiteral("b.db")), QString());
    QVERIFY(ExecutaSQL(QStringLiteral("create table t (codigo integer, grupo integer, texto text)")));
}

void TesteModeloPaginado::cleanupTestCase()
{
    FechaBanco(cnxBiblia);
}

void TesteModeloPaginado::paginas_data()
{
    QTest::addColumn<int>("linhas");
    QTest::addColumn<bool>("doFim"); // the last row read first
    for (int n : {0, 1, kPagina, kPagina + 1, 2 * kPagina + 50}) {
        QTest::addRow("%d linhas do começo", n) << n << false;
        QTest::addRow("%d linhas do fim", n) << n << true;
    }
}

void TesteModeloPaginado::paginas()
{
    QFETCH(int, linhas);
    QFETCH(bool, doFim);
    Preenche(linhas);
    ModeloPaginado m;
    QVERIFY(m.abre(PorCodigo()));
    QCOMPARE(m.rowCount(), linhas);
    QCOMPARE(m.total(), linhas);
    QCOMPARE(m.columnCount(), 4);
    QCOMPARE(m.record().fieldName(3), QStringLiteral("bt_rowid"));
    QCOMPARE(m.paginasLidas(), 1); // the count and one page
    if (doFim && linhas > 0) {
        QCOMPARE(m.record(linhas - 1).value(QStringLiteral("codigo")).toInt(), linhas);
        QCOMPARE(m.paginasLidas(), linhas > kPagina ? 2 : 1);
    }
    for (int i = 0; i < linhas; ++i) {
        QCOMPARE(m.data(m.index(i, 0)).toInt(), i + 1);
        QCOMPARE(m.valor(i, QStringLiteral("texto")).toString(), QStringLiteral("T%1").arg(i + 1));
    }
    QCOMPARE(m.paginasLidas(), (linhas + kPagina - 1) / kPagina + (linhas == 0 ? 1 : 0));
    QVERIFY(m.record(linhas).isEmpty());
    QVERIFY(m.record(-1).isEmpty());
    for (int c : {1, linhas / 2, linhas}) {
        if (c < 1 || c > linhas) continue;
        QCOMPARE(m.linhaOnde(QStringLiteral("codigo"), c).valorOu(-2), c - 1);
    }
    QCOMPARE(m.linhaOnde(QStringLiteral("codigo"), linhas + 1).valorOu(-2), -1);
    QVERIFY(!m.linhaOnde(QStringLiteral("codigo) or (1"), 1)); // only a column of the statement
}

void TesteModeloPaginado::ordemComNulosEColacao()
{
    // Words a reader orders with the accents beside their letters, repeated, and NULLs.
    const QStringList palavras = {QStringLiteral("Éden"), QStringLiteral("ave"),   QStringLiteral("Zelo"),
                                  QStringLiteral("eco"),  QStringLiteral("Ávila"), QStringLiteral("beta")};
    {
        Transacao t;
        QVERIFY(ExecutaSQL(QStringLiteral("delete from t")));
        for (int i = 0; i < 2 * kPagina + 30; ++i) {
            const QVariant texto = i % 7 == 3 ? QVariant() : QVariant(palavras.at(i % palavras.size()));
            QVERIFY(ExecutaSQL(QStringLiteral("insert into t (codigo, grupo, texto) values (?, 1, ?)"),
                               {i, texto}));
        }
        QVERIFY(t.confirma());
    }
    ModeloPaginado m;
    const ConsultaPaginada c{QStringLiteral("select texto, codigo, rowid as bt_rowid from t where grupo = ?"),
                             {1},
                             {ComColacaoPortugues(QStringLiteral("texto")), QStringLiteral("bt_rowid")}};
    QVERIFY(m.abre(c));
    QSqlQuery q = CriaQuery(QStringLiteral("select rowid from t order by texto collate portugues, rowid"));
    QVERIFY(q.exec());
    // Read from the end first, so the pages of the second half come in reverse.
    QVERIFY(!m.record(m.total() - 1).isEmpty());
    int i = 0;
    while (q.next()) {
        const qint64 rowid = q.value(0).toLongLong();
        QCOMPARE(m.valor(i, QStringLiteral("bt_rowid")).toLongLong(), rowid);
        QCOMPARE(m.linhaOnde(QStringLiteral("bt_rowid"), rowid).valorOu(-2), i);
        ++i;
    }
    QCOMPARE(i, m.total());
    QVERIFY(m.valor(0, QStringLiteral("texto")).isNull()); // NULL first
    // The first row of a repeated word.
    QCOMPARE(m.valor(m.linhaOnde(QStringLiteral("texto"), QStringLiteral("eco")).valorOu(-1),
                     QStringLiteral("codigo"))
                 .toInt(),
             9);
}

void TesteModeloPaginado::linhasApagadasDepoisDaContagem()
{
    Preenche(2 * kPagina + 50);
    ModeloPaginado m;
    QVERIFY(m.abre(PorCodigo()));
    QVERIFY(ExecutaSQL(QStringLiteral("delete from t where grupo = 1 and codigo <= 60")));
    // A page read after the deletion holds what the table holds now: the rows past its end
    // are missing, never made up.
    QCOMPARE(m.valor(kPagina, QStringLiteral("codigo")).toInt(), kPagina + 61);
    QVERIFY(m.record(2 * kPagina - 10).isEmpty());
    QCOMPARE(m.total(), 2 * kPagina + 50);
    QCOMPARE(m.recarregaSeMudou().valorOu(false), true);
    QCOMPARE(m.total(), 2 * kPagina + 50 - 60);
    QCOMPARE(m.valor(m.total() - 1, QStringLiteral("codigo")).toInt(), 2 * kPagina + 50);
    QCOMPARE(m.recarregaSeMudou().valorOu(true), false);
}

void TesteModeloPaginado::consultaComErro()
{
    ModeloPaginado m;
    const Resultado<> r = m.abre({QStringLiteral("select * from naoexiste"), {}, {QStringLiteral("codigo")}});
    QVERIFY(!r);
    QVERIFY(r.erro().contains(QStringLiteral("naoexiste")));
    QCOMPARE(m.rowCount(), 0);
    QCOMPARE(m.columnCount(), 0);
    QVERIFY(m.record(0).isEmpty());
}

QTEST_GUILESS_MAIN(TesteModeloPaginado)
#include "tst_modelopaginado.moc"
