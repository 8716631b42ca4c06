// The database built from the Bible module by the test fixture: books, verse counts, verse
// codes and texts, version, first user, search catalogue and password.
#include "base/parametros.h"
#include "biblia/livros.h"
#include "banco/catalogopesquisa.h"
#include "banco/conexao.h"
#include "banco/esquema.h"
#include "banco/sql.h"
#include "support/ambiente.h"

#include <QFileInfo>
#include <QSet>
#include <QtTest>

// Each slot reads the database that initTestCase opens on cnxBiblia. The queries here name no
// connection, so they rely on it. If initTestCase fails, Qt Test runs none of the other slots.
class TesteConstrutorCompleto : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { FechaBanco(cnxBiblia); }

    void livrosSaoOsDaTabela();
    void totaisDoModulo();
    void capitulos_data();
    void capitulos();
    void codigosCrescemNaOrdemCanonica();
    void textosTemUmBrancoEmCadaPonta();
    void versaoEPrimeiroUsuario();
    void catalogoCobreAsJanelas();
    void senhaErradaRecusada_data();
    void senhaErradaRecusada();

private:
    // Path of the fixture database. senhaErradaRecusada looks for its sibling files in the
    // directory of this path.
    QString m_banco;
};

// Builds the query with CriaQuery and executes it. On failure it only logs the SQL and the error
// text, then returns the inactive query anyway. That query's next() yields no rows, so a broken
// query shows up in the tests as zero rows and fails their count checks.
static QSqlQuery Consulta(const QString& sql, const QVariantList& valores = {})
{
    QSqlQuery q = CriaQuery(sql, valores);
    if (!q.exec()) qWarning("%s: %s", qPrintable(sql), qPrintable(TextoErroSQL(q)));
    return q;
}

void TesteConstrutorCompleto::initTestCase()
{
    // An empty path stops the whole run with a message naming BT_BANCO_COMPLETO and the fixture
    // that builds the database.
    m_banco = CaminhoBancoCompleto();
    QVERIFY2(!m_banco.isEmpty(),
             "BT_BANCO_COMPLETO não aponta para o banco da fixture constroi_banco_completo");
    // Uses the default password from Parametros. senhaErradaRecusada later expects this same
    // password to open both database files.
    const Resultado<> r = AbreBanco(cnxBiblia, m_banco, Parametros().senhaPadraoBanco);
    QVERIFY2(r.ok(), qPrintable(r.erro()));
}

void TesteConstrutorCompleto::livrosSaoOsDaTabela()
{
    // The seventh column counts the biblia rows of each book. This lets a stored verse total be
    // checked against the verses actually present.
    QSqlQuery q =
        Consulta(QStringLiteral("select l.codigo, l.livro, l.nome, l.testamento, l.capitulos, l.versiculos, "
                                "(select count(*) from biblia b where b.livro = l.livro) "
                                "from livros l order by l.codigo"));
    // Rows ordered by livros.codigo are compared one by one with TabelaLivros in index order. A
    // wrong order fails, and so does a wrong field.
    int i = 0;
    while (q.next()) {
        // Checked before indexing TabelaLivros, so an extra database row fails here instead of
        // reading past the table.
        QVERIFY(i < NumeroLivros);
        const Livro& l = TabelaLivros[i];
        QCOMPARE(q.value(0).toInt(), l.codigo);
        QCOMPARE(q.value(1).toString(), SiglaLivro(l));
        QCOMPARE(q.value(2).toString(), NomeLivro(l));
        QCOMPARE(q.value(3).toInt(), l.testamento);
        QCOMPARE(q.value(4).toInt(), l.capitulos);
        QCOMPARE(q.value(5).toInt(), q.value(6).toInt()); // the module's verses, as written
        ++i;
    }
    // Catches the opposite case, where the database has fewer books than the table.
    QCOMPARE(i, NumeroLivros);
}

void TesteConstrutorCompleto::totaisDoModulo()
{
    // valorOu({}) turns a failed query into 0, which fails against the expected totals. The verse
    // rows and the sum of per-book counts must both be 31104.
    QCOMPARE(PegaInteiroSQL(QStringLiteral("select count(*) from biblia")).valorOu({}), 31104);
    QCOMPARE(PegaInteiroSQL(QStringLiteral("select sum(versiculos) from livros")).valorOu({}), 31104);
    QCOMPARE(PegaInteiroSQL(QStringLiteral("select sum(capitulos) from livros")).valorOu({}), 1189);
    // The number of distinct (livro, capitulo) pairs must equal the summed chapter counts of 1189,
    // so each chapter listed in livros has at least one verse row.
    QCOMPARE(
        PegaInteiroSQL(QStringLiteral("select count(*) from (select distinct livro, capitulo from biblia)"))
            .valorOu({}),
        1189);
    QCOMPARE(PegaInteiroSQL(QStringLiteral("select count(*) from biblia where capitulo < 1 or versiculo < 1"))
                 .valorOu({}),
             0);
}

void TesteConstrutorCompleto::capitulos_data()
{
    // ultimoDoLivro says whether the sampled chapter is its book's last. For example, Malaquias 4
    // is true only if livros stores 4 chapters for ML.
    QTest::addColumn<QString>("livro");
    QTest::addColumn<int>("capitulo");
    QTest::addColumn<int>("versiculos");
    QTest::addColumn<bool>("ultimoDoLivro");
    QTest::newRow("Salmos 119") << "SL" << 119 << 176 << false;
    QTest::newRow("Salmos 117") << "SL" << 117 << 2 << false;
    QTest::newRow("III João 1") << "3JO" << 1 << 15 << true;
    QTest::newRow("Apocalipse 12") << "AP" << 12 << 18 << false;
    QTest::newRow("Atos 19") << "AT" << 19 << 41 << false;
    QTest::newRow("Malaquias 4") << "ML" << 4 << 6 << true;
    QTest::newRow("Joel 3") << "JL" << 3 << 21 << true;
}

void TesteConstrutorCompleto::capitulos()
{
    QFETCH(QString, livro);
    QFETCH(int, capitulo);
    QFETCH(int, versiculos);
    QFETCH(bool, ultimoDoLivro);
    QSqlQuery q =
        Consulta(QStringLiteral("select count(*), min(versiculo), max(versiculo), min(maxVersiculo), "
                                "max(maxVersiculo) from biblia where livro = ? and capitulo = ?"),
                 {livro, capitulo});
    // An aggregate query always returns one row; count(*) is 0 when the book or chapter is
    // missing, and that fails the next comparison.
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), versiculos);
    // Verse numbers must span 1 to the expected count, and every row's maxVersiculo must equal
    // that count. For Salmos 119, that means 176 rows, numbers from 1 to 176, and maxVersiculo 176
    // on all of them.
    QCOMPARE(q.value(1).toInt(), 1);
    QCOMPARE(q.value(2).toInt(), versiculos);
    QCOMPARE(q.value(3).toInt(), versiculos);
    QCOMPARE(q.value(4).toInt(), versiculos);
    const qint64 capitulos =
        PegaInteiroSQL(QStringLiteral("select capitulos from livros where livro = ?"), {livro}).valorOu({});
    // The chapter count from livros decides the last-chapter flag. A failed lookup gives 0, which
    // matches no sampled chapter.
    QCOMPARE(capitulos == capitulo, ultimoDoLivro);
}

void TesteConstrutorCompleto::codigosCrescemNaOrdemCanonica()
{
    QSqlQuery q =
        Consulta(QStringLiteral("select b.codigo from biblia b inner join livros l on l.livro = b.livro "
                                "order by l.codigo, b.capitulo, b.versiculo"));
    // Codes must run 1, 2, 3 and on without gaps along the canonical order of book code, chapter
    // and verse. The first mismatch fails with both the code and the position.
    qint64 esperado = 0;
    while (q.next()) {
        ++esperado;
        if (q.value(0).toLongLong() != esperado)
            QFAIL(qPrintable(
                QStringLiteral("código %1 na posição %2").arg(q.value(0).toLongLong()).arg(esperado)));
    }
    // The final position must reach 31104, so codes missing at the tail are caught as well.
    QCOMPARE(esperado, 31104);
}

void TesteConstrutorCompleto::textosTemUmBrancoEmCadaPonta()
{
    QSqlQuery q =
        Consulta(QStringLiteral("select livro, capitulo, versiculo, texto from biblia order by codigo"));
    QStringList vazios;
    while (q.next()) {
        const QString texto = q.value(3).toString();
        const QString ref = q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString() +
                            QLatin1Char(':') + q.value(2).toString();
        // A text needs at least two characters, so an empty verse is stored as two blanks and a
        // single blank fails.
        QVERIFY2(texto.size() >= 2 && texto.startsWith(QLatin1Char(' ')) && texto.endsWith(QLatin1Char(' ')),
                 qPrintable(ref));
        // Drops the two end blanks. For "  " this leaves an empty miolo, which counts the verse as
        // empty.
        const QString miolo = texto.mid(1, texto.size() - 2);
        // QString::simplified trims the ends and folds any whitespace run, tabs and line breaks
        // included, into one space. Equality therefore rules out all of these.
        QVERIFY2(miolo == miolo.simplified(), qPrintable(ref)); // one blank at each end, no runs inside
        QVERIFY2(!miolo.contains(QLatin1Char('<')) && !miolo.contains(QLatin1Char('>')), qPrintable(ref));
        if (miolo.isEmpty()) vazios << ref;
    }
    // Rows come in codigo order, so the expected list holds SL 46:3 before 3JO 1:15. Any other
    // empty verse, or a missing one, fails here.
    QCOMPARE(vazios, (QStringList{QStringLiteral("SL 46:3"), QStringLiteral("3JO 1:15")}));
}

void TesteConstrutorCompleto::versaoEPrimeiroUsuario()
{
    // configGlobal must hold exactly one row, and its versao must equal VersaoBancoAtual.
    QCOMPARE(PegaInteiroSQL(QStringLiteral("select count(*) from configGlobal")).valorOu({}), 1);
    QCOMPARE(PegaInteiroSQL(QStringLiteral("select versao from configGlobal")).valorOu({}), VersaoBancoAtual);

    QSqlQuery q = Consulta(QStringLiteral("select codigo, login, nome, senha from usuarios"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 1);
    QCOMPARE(q.value(1).toString(), QStringLiteral("USUARIO"));
    QCOMPARE(q.value(2).toString(), QStringLiteral("Usuário"));
    // A NULL would also read back as an empty string through toString, so the password is first
    // required to be non-NULL and only then compared with an empty string.
    QVERIFY(!q.value(3).isNull());
    QCOMPARE(q.value(3).toString(), QString());
    // Exactly one user row exists.
    QVERIFY(!q.next());

    // The next user takes the stored counter + 1.
    QCOMPARE(PegaInteiroSQL(QStringLiteral("select count(*) from codigos where tabela = ?"),
                            {QStringLiteral("usuarios")})
                 .valorOu({}),
             1);
    // The preceding check makes the single counter row for usuarios unambiguous. Adding 1 to it
    // must give 2, the code that follows the first user's code 1.
    QCOMPARE(PegaInteiroSQL(QStringLiteral("select codigo from codigos where tabela = ?"),
                            {QStringLiteral("usuarios")})
                     .valorOu({}) +
                 1,
             2);
}

void TesteConstrutorCompleto::catalogoCobreAsJanelas()
{
    const QSet<QString> tipos = {QStringLiteral("String"), QStringLiteral("DateTime"),
                                 QStringLiteral("Integer"), QStringLiteral("Float"), QStringLiteral("Memo")};
    QSet<QString> tabelas;
    // Only rows with visivel true are read, ordered by table and Ordem.
    QSqlQuery q = Consulta(QStringLiteral("select Tabela, Campo, LabelCampo, DataType, Tamanho from pesquisa "
                                          "where visivel = true order by Tabela, Ordem"));
    int linhas = 0;
    while (q.next()) {
        ++linhas;
        const QString tabela = q.value(0).toString();
        const QString campo = q.value(1).toString();
        tabelas << tabela;
        // The field name is lowercased before the lookup, so this match expects ColunasDaTabela to
        // report column names in lower case. A failure names table.field.
        QVERIFY2(ColunasDaTabela(tabela).contains(campo.toLower()),
                 qPrintable(tabela + QLatin1Char('.') + campo));
        QVERIFY(!q.value(2).toString().isEmpty());
        QVERIFY2(tipos.contains(q.value(3).toString()), qPrintable(q.value(3).toString()));
        QVERIFY(q.value(4).toInt() > 0);
    }
    // The number of visible stored rows must equal the size of the catalogue built in code by
    // CatalogoPesquisa.
    QCOMPARE(linhas, static_cast<int>(CatalogoPesquisa().size()));
    const QSet<QString> janelas = {
        QStringLiteral("usuarios"),   QStringLiteral("dataShow"),     QStringLiteral("devocionais"),
        QStringLiteral("oracoes"),    QStringLiteral("conhecimento"), QStringLiteral("imagens"),
        QStringLiteral("biblioteca"), QStringLiteral("planejamento"), QStringLiteral("compromissos")};
    // The set of tables must be exactly these nine; an extra table fails just as a missing one
    // does.
    QCOMPARE(tabelas, janelas);
    // Each option in the stored string, the last one included, is followed by '@'.
    QCOMPARE(PegaCampoSQL(QStringLiteral("select opcoes from pesquisa where tabela = ? and campo = ?"),
                          QStringLiteral("opcoes"),
                          {QStringLiteral("compromissos"), QStringLiteral("status")})
                 .valorOu({}),
             QStringLiteral("P - Pendente@C - Cumprido@L - Cancelado@A - Adiado@"));
}

void TesteConstrutorCompleto::senhaErradaRecusada_data()
{
    QTest::addColumn<QString>("arquivo");
    QTest::newRow("banco da Bíblia") << "BibliaTessar.db";
    QTest::newRow("banco do sistema") << "syscfn.db";
}

void TesteConstrutorCompleto::senhaErradaRecusada()
{
    // Each data row names a file in the same directory as the fixture database.
    QFETCH(QString, arquivo);
    const QString caminho = QFileInfo(m_banco).absoluteDir().filePath(arquivo);
    // A connection name of its own, so cnxBiblia stays open for the other slots. It is closed at
    // the end, so the next data row can reuse the name.
    const QString conexao = QStringLiteral("senhaErrada");
    const Resultado<> errada = AbreBanco(conexao, caminho, QStringLiteral("outra senha"));
    // A wrong password must be classified as SenhaInvalida and produce this exact message. The
    // right password must then still open the same file, so the first failure left it usable.
    QCOMPARE(TipoFalhaAbertura(errada, caminho), FalhaAbertura::SenhaInvalida);
    QCOMPARE(errada.erro(), QStringLiteral("Senha inválida"));
    const Resultado<> certa = AbreBanco(conexao, caminho, Parametros().senhaPadraoBanco);
    QVERIFY2(certa.ok(), qPrintable(certa.erro()));
    FechaBanco(conexao);
}

QTEST_GUILESS_MAIN(TesteConstrutorCompleto)
#include "tst_construtor_completo.moc"
