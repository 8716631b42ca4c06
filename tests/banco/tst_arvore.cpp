// The tree rule of the tree tables: each row once, missing parents at the top level, siblings
// by code, parent cycles ending; the in-memory build against the rule run row by row in SQL.
#include "banco/arvore.h"
#include "banco/conexao.h"
#include "support/ambiente.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

// "codigo:pai" items separated by blanks; pai "-" is NULL. The text of a row is "T" + codigo.
QList<LinhaArvore> Linhas(const QString& descricao)
{
    QList<LinhaArvore> linhas;
    for (const QString& item : descricao.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList partes = item.split(QLatin1Char(':'));
        LinhaArvore l;
        // Items are read as codigo:pai with toLongLong, so "3:2" gives codigo 3 and codigoPai 2.
        l.codigo = partes[0].toLongLong();
        // Any pai other than "-" is set, so pai 0 is a real value 0, not NULL; the rows below
        // expect both to end at the top level.
        if (partes[1] != QLatin1String("-")) l.codigoPai = partes[1].toLongLong();
        // regra checks that this text survives the build unchanged.
        l.texto = QStringLiteral("T") + partes[0];
        linhas << l;
    }
    return linhas;
}

// "codigo@nivel" items in tree order.
QString Descreve(const QList<NoArvore>& nos)
{
    QStringList itens;
    for (const NoArvore& no : nos)
        itens << QStringLiteral("%1@%2").arg(no.codigo).arg(no.nivel);
    return itens.join(QLatin1Char(' '));
}

} // namespace

// All tests share one test database made in initTestCase; those that write rows first replace the
// user's rows through grava.
class TesteArvore : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void regra_data();
    void regra();
    void paisECaminhos();
    void igualARegraLinhaALinha();
    void cadeiaLonga();
    void carregaSoDoUsuario();
    void apagaRamo_data();
    void apagaRamo();
    void apagaFilhos_data();
    void apagaFilhos();

private:
    // The rule as written for the windows: one statement per level, V the text of visited tags.
    QString RegraLinhaALinha();
    // Replaces all oracoes rows of one user inside one transaction.
    void grava(const QList<LinhaArvore>& linhas, int usuario = 1);

    // Folder holding the shared test database for the whole run.
    PastaDadosTeste m_pasta;
};

void TesteArvore::initTestCase()
{
    PULA_SEM_SERVIDOR();
    QVERIFY(m_pasta.valido());
    // An empty string means the database was created; any other text is the error.
    QCOMPARE(CriaBancoTeste(m_pasta.caminho() + QStringLiteral("BibliaTessar.db")), QString());
}

void TesteArvore::cleanupTestCase()
{
    FechaBanco(cnxBiblia);
}

void TesteArvore::regra_data()
{
    QTest::addColumn<QString>("linhas");
    QTest::addColumn<QString>("arvore");

    QTest::newRow("vazia") << ""
                           << "";
    QTest::newRow("só raízes, fora de ordem") << "3:0 1:0 2:0"
                                              << "1@0 2@0 3@0";
    QTest::newRow("filho e neto") << "1:0 2:1 3:2"
                                  << "1@0 2@1 3@2";
    // Siblings come out by ascending code whatever the input order, and roots are sorted too, so
    // root 2 follows 1's whole subtree.
    QTest::newRow("irmãos por código") << "1:0 9:1 4:1 7:1 2:0"
                                       << "1@0 4@1 7@1 9@1 2@0";
    // Depth first: the whole subtree of 2, with 4 and then 5, comes before its sibling 3.
    QTest::newRow("sub-árvore antes do irmão") << "1:0 2:1 3:1 4:2 5:4"
                                               << "1@0 2@1 4@2 5@3 3@1";
    // Parent 8 has no row, so 2 becomes a root and 3 stays its child at level 1.
    QTest::newRow("pai inexistente") << "1:0 2:8 3:2"
                                     << "1@0 2@0 3@1";
    QTest::newRow("pai nulo") << "1:- 2:1"
                              << "1@0 2@1";
    // Every row not yet placed, taken in code order, starts at level 0 even with an existing
    // parent: 2 comes before its parent 5, so 2 is a root and 5 gets only 6.
    QTest::newRow("filho com código menor que o pai") << "2:5 5:0 6:5"
                                                      << "2@0 5@0 6@1";
    QTest::newRow("pai de si mesmo") << "4:4 5:4"
                                     << "4@0 5@1";
    // Cycles end because a placed row is skipped: 1 is a root, 2 goes under it, and 1 found again
    // as 2's child is not repeated.
    QTest::newRow("ciclo de dois") << "1:2 2:1"
                                   << "1@0 2@1";
    // 5 is the lowest code in the cycle, so it becomes a root; 6 goes under it, then 7 and 8 both
    // under 6, and 5 is not repeated below 7.
    QTest::newRow("ciclo de três com ramo") << "8:6 5:7 6:5 7:6 1:0"
                                            << "1@0 5@0 6@1 7@2 8@2";
    // 3 and 4 point at each other and never reach 1: 3, the lower code, becomes a root with 4
    // under it.
    QTest::newRow("ciclo abaixo de raiz") << "1:0 2:1 3:4 4:3"
                                          << "1@0 2@1 3@0 4@1";
    // A second row with code 2 does not produce a second node.
    QTest::newRow("código repetido aparece uma vez") << "1:0 2:1 2:0"
                                                     << "1@0 2@1";
}

void TesteArvore::regra()
{
    QFETCH(QString, linhas);
    QFETCH(QString, arvore);
    const QList<NoArvore> nos = MontaArvore(Linhas(linhas));
    QCOMPARE(Descreve(nos), arvore);
    // Every node keeps the text of its own row.
    for (const NoArvore& no : nos)
        QCOMPARE(no.texto, QStringLiteral("T%1").arg(no.codigo));
}

void TesteArvore::paisECaminhos()
{
    const QList<NoArvore> nos = MontaArvore(Linhas(QStringLiteral("1:0 2:1 3:2 4:1 5:0")));
    QCOMPARE(Descreve(nos), QStringLiteral("1@0 2@1 3@2 4@1 5@0"));
    QList<int> pais;
    for (const NoArvore& no : nos)
        pais << no.pai;
    // pai is the list index of the parent node, -1 for a root: node 3 at index 2 has parent 2 at
    // index 1.
    QCOMPARE(pais, (QList<int>{-1, 0, 1, 0, -1}));
    // Each path joins the texts from the root down with "-> ".
    QCOMPARE(CaminhosArvore(nos),
             (QStringList{QStringLiteral("T1"), QStringLiteral("T1-> T2"), QStringLiteral("T1-> T2-> T3"),
                          QStringLiteral("T1-> T4"), QStringLiteral("T5")}));
    // ProcuraNoArvore returns the list index of a code (4 is at index 3), or -1 when the code is
    // absent.
    QCOMPARE(ProcuraNoArvore(nos, 4), 3);
    QCOMPARE(ProcuraNoArvore(nos, 99), -1);
}

QString TesteArvore::RegraLinhaALinha()
{
    const QString base = QStringLiteral("select codigo, codigoPai, descricao from oracoes where usuario = 1");
    QString visitados;
    QStringList saida;
    // Walks one level: children of c in code order, each skipped if already visited, else placed
    // at nivel and followed by its own children before the next sibling.
    std::function<void(qint64, int)> filhos = [&](qint64 c, int nivel) {
        QSqlQuery q = CriaQuery(base + QStringLiteral(" and codigoPai = ? order by codigo"), {c});
        if (!q.exec()) return;
        QList<qint64> codigos;
        while (q.next())
            codigos << q.value(0).toLongLong();
        for (qint64 f : codigos) {
            // Visited codes are kept as "<code>" marks in one string; the brackets keep 1 from
            // matching inside "<12>".
            const QString marca = QStringLiteral("<%1>").arg(f);
            if (visitados.contains(marca)) continue;
            saida << QStringLiteral("%1@%2").arg(f).arg(nivel);
            visitados += marca;
            filhos(f, nivel + 1);
        }
    };
    // The top pass takes every row of user 1 in code order, not only rows with parent 0 or a
    // missing parent; any row not reached from an earlier one becomes a root here.
    QSqlQuery q = CriaQuery(base + QStringLiteral(" order by codigo"));
    // "erro" never equals a tree description, so a failed query fails the comparison.
    if (!q.exec()) return QStringLiteral("erro");
    QList<qint64> codigos;
    while (q.next())
        codigos << q.value(0).toLongLong();
    for (qint64 c : codigos) {
        const QString marca = QStringLiteral("<%1>").arg(c);
        if (visitados.contains(marca)) continue;
        saida << QStringLiteral("%1@0").arg(c);
        visitados += marca;
        filhos(c, 1);
    }
    return saida.join(QLatin1Char(' '));
}

void TesteArvore::grava(const QList<LinhaArvore>& linhas, int usuario)
{
    Transacao t;
    // Deleting first means each call leaves exactly the given rows for that user.
    QVERIFY(ExecutaSQL(QStringLiteral("delete from oracoes where usuario = ?"), {usuario}).ok());
    for (const LinhaArvore& l : linhas)
        QVERIFY(
            ExecutaSQL(QStringLiteral(
                           "insert into oracoes (codigo, codigoPai, usuario, descricao) values (?, ?, ?, ?)"),
                       {l.codigo,
                        l.codigoPai ? QVariant(*l.codigoPai) : QVariant(QMetaType(QMetaType::LongLong)),
                        usuario, l.texto})
                .ok());
    // The rows are kept only if the commit succeeds.
    QVERIFY(t.confirma().ok());
}

// Random tables, cycles and missing parents included: the tree read in one query and built in
// memory is the tree the per-level statements give.
void TesteArvore::igualARegraLinhaALinha()
{
    // A fixed seed, so every run checks the same 60 tables.
    QRandomGenerator gerador(20240611);
    for (int rodada = 0; rodada < 60; ++rodada) {
        const int n = 1 + int(gerador.bounded(25));
        QList<LinhaArvore> linhas;
        QSet<qint64> usados;
        for (int i = 0; i < n; ++i) {
            LinhaArvore l;
            // Codes are drawn from 0 to 39 until unused, so no code repeats in a table; with at
            // most 25 rows a free code always exists.
            do
                l.codigo = gerador.bounded(40);
            while (usados.contains(l.codigo));
            usados.insert(l.codigo);
            // Three draws in ten give parent 0, six give a parent from 0 to 41 that may be the row
            // itself, a missing code or part of a cycle, and one leaves NULL.
            const quint32 sorte = gerador.bounded(10);
            if (sorte < 3)
                l.codigoPai = 0;
            else if (sorte < 9)
                l.codigoPai = gerador.bounded(42);
            l.texto = QStringLiteral("T%1").arg(l.codigo);
            linhas << l;
        }
        grava(linhas);
        // CarregaArvore reads the table and builds the tree; its description must match the
        // per-level walk.
        const Resultado<QList<NoArvore>> r = CarregaArvore(TabelaOracoes(), 1);
        QVERIFY2(r, qPrintable(r.erro()));
        QCOMPARE(Descreve(*r), RegraLinhaALinha());
        QCOMPARE(r->size(), linhas.size()); // nothing lost, nothing twice
    }
}

// One prayer under the other, 20,000 deep: no recursion to run out of.
void TesteArvore::cadeiaLonga()
{
    QList<LinhaArvore> linhas;
    for (int i = 1; i <= 20000; ++i)
        linhas << LinhaArvore{i, i - 1, QString()};
    const QList<NoArvore> nos = MontaArvore(linhas);
    QCOMPARE(nos.size(), 20000);
    // The last node sits at level 19999, and its parent is the node just before it, at index
    // 19998.
    QCOMPARE(nos.last().nivel, 19999);
    QCOMPARE(nos.last().pai, 19998);
}

void TesteArvore::carregaSoDoUsuario()
{
    // Both users have code 1; reading user 2 must return only user 2's rows.
    grava(Linhas(QStringLiteral("1:0 2:1")), 1);
    grava(Linhas(QStringLiteral("1:0 3:1 4:0")), 2);
    Resultado<QList<NoArvore>> r = CarregaArvore(TabelaOracoes(), 2);
    QVERIFY(r.ok());
    QCOMPARE(Descreve(*r), QStringLiteral("1@0 3@1 4@0"));

    // Another table with other column names reads the same way.
    QVERIFY(
        ExecutaSQL(QStringLiteral("insert into conhecimento (codigo, CodigoPai, titulo) values (1, 0, 'A'), "
                                  "(2, 1, 'B')"))
            .ok());
    // A descriptor naming the table and its code, parent and text columns reads a table whose
    // column names differ, here with user 0.
    r = CarregaArvore({QStringLiteral("conhecimento"),
                       QStringLiteral("codigo"),
                       QStringLiteral("CodigoPai"),
                       QStringLiteral("titulo"),
                       false,
                       {}},
                      0);
    QCOMPARE(CaminhosArvore(*r), (QStringList{QStringLiteral("A"), QStringLiteral("A-> B")}));

    r = CarregaArvore({QStringLiteral("semTabela"),
                       QStringLiteral("codigo"),
                       QStringLiteral("pai"),
                       QStringLiteral("texto"),
                       false,
                       {}},
                      0);
    // A missing table gives a failed result whose error names the table.
    QVERIFY(!r.ok());
    QVERIFY(r.erro().contains(QLatin1String("semTabela")));
}

void TesteArvore::apagaRamo_data()
{
    QTest::addColumn<QString>("linhas");
    QTest::addColumn<qint64>("codigo");
    QTest::addColumn<bool>("comSubitens");
    QTest::addColumn<QString>("depois");

    const QString familia = QStringLiteral("1:0 2:1 3:2 4:3 5:1 6:0 7:6");
    // Deleting only 2 lifts its child 3 to the top, where 3, with 4 under it, follows 1 by code
    // order.
    QTest::newRow("só o item") << familia << qint64(2) << false << "1@0 5@1 3@0 4@1 6@0 7@1";
    // With descendants, 2, 3 and 4 all go.
    QTest::newRow("todos os descendentes") << familia << qint64(2) << true << "1@0 5@1 6@0 7@1";
    QTest::newRow("raiz inteira") << familia << qint64(1) << true << "6@0 7@1";
    // 1, 2 and 3 form a cycle, so deleting 2 with descendants removes all three and leaves 4.
    QTest::newRow("ciclo") << "1:3 2:1 3:2 4:0" << qint64(2) << true << "4@0";
    // Roots have parent 0, yet deleting branch 0 removes only row 0, not the rows whose parent is
    // 0.
    QTest::newRow("código 0 não leva as raízes") << "0:0 1:0 2:1" << qint64(0) << true << "1@0 2@1";
}

void TesteArvore::apagaRamo()
{
    QFETCH(QString, linhas);
    QFETCH(qint64, codigo);
    QFETCH(bool, comSubitens);
    QFETCH(QString, depois);
    grava(Linhas(linhas), 1);
    // User 2 holds the same codes; its row count must be unchanged by deleting for user 1.
    grava(Linhas(linhas), 2); // the same codes of another user stay
    const Resultado<int> r = ApagaRamoArvore(TabelaOracoes(), 1, codigo, comSubitens);
    QVERIFY2(r.ok(), qPrintable(r.erro()));
    QCOMPARE(Descreve(*CarregaArvore(TabelaOracoes(), 1)), depois);
    QCOMPARE(CarregaArvore(TabelaOracoes(), 2)->size(), Linhas(linhas).size());
}

void TesteArvore::apagaFilhos_data()
{
    QTest::addColumn<QString>("linhas");
    QTest::addColumn<qint64>("codigo");
    QTest::addColumn<int>("apagadas");
    QTest::addColumn<QString>("depois");
    const QString familia = QStringLiteral("1:0 2:1 3:2 4:3 5:1 6:0 7:6");
    // Deleting the children of 1 removes 2 and 5, counted as 2, and leaves 2's child 3 at the top
    // with 4 under it.
    QTest::newRow("netos sobem") << familia << qint64(1) << 2 << "1@0 3@0 4@1 6@0 7@1";
    QTest::newRow("sem filhos") << familia << qint64(4) << 0 << "1@0 2@1 3@2 4@3 5@1 6@0 7@1";
    // The only child of 2 is 3; once it is gone, 1's parent is missing, so 1 becomes a root with 2
    // under it.
    QTest::newRow("ciclo") << "1:3 2:1 3:2 4:0" << qint64(2) << 1 << "1@0 2@1 4@0";
    // Row 1 is its own parent but not counted as its own child: only 2 is deleted.
    QTest::newRow("pai de si mesmo fica") << "1:1 2:1" << qint64(1) << 1 << "1@0";
    // Children of 0 would include every root; none are deleted, and with 0 kept, 1 and then 2
    // stack under it.
    QTest::newRow("código 0 não leva as raízes") << "0:0 1:0 2:1" << qint64(0) << 0 << "0@0 1@1 2@2";
}

void TesteArvore::apagaFilhos()
{
    QFETCH(QString, linhas);
    QFETCH(qint64, codigo);
    QFETCH(int, apagadas);
    QFETCH(QString, depois);
    grava(Linhas(linhas), 1);
    grava(Linhas(linhas), 2); // the same codes of another user stay
    const Resultado<int> r = ApagaFilhosArvore(TabelaOracoes(), 1, codigo);
    QVERIFY2(r.ok(), qPrintable(r.erro()));
    QCOMPARE(*r, apagadas);
    QCOMPARE(Descreve(*CarregaArvore(TabelaOracoes(), 1)), depois);
    QCOMPARE(CarregaArvore(TabelaOracoes(), 2)->size(), Linhas(linhas).size());
}

// Runs every slot without a GUI application.
QTEST_GUILESS_MAIN(TesteArvore)
#include "tst_arvore.moc"
