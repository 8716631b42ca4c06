// Moving a database between a file and a PostgreSQL server, both ways: every table's rows arrive
// in their order with their values, the counts are checked, and a copy that cannot finish leaves
// nothing behind.
#include "banco/conexao.h"
#include "banco/copiabanco.h"
#include "banco/esquema.h"
#include "banco/motor.h"
#include "banco/sql.h"
#include "support/ambiente.h"
#include "support/bibliaficticia.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

// Needs a PostgreSQL test server. initTestCase skips the whole class when none is configured, and
// each slot creates its own temporary folder and a fresh server database.
class TesteCopiaBanco : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void copiaIdaEVolta();
    void destinoComTabelasRecusado_data();
    void destinoComTabelasRecusado();
    void valorQueNaoCabeDesfazTudo();
    void cancelarDesfazTudo();
    void origemDeOutraVersaoRecusada();
    void servidorInalcancavelDito();

private:
    // Created by each slot and destroyed in cleanup, so every test writes into an empty folder.
    std::unique_ptr<PastaDadosTeste> m_pasta;
    // One password serves the source file, the destination and every reopening. The round trip
    // also checks that the copy keeps it.
    const QString m_senha = QStringLiteral("velutrino");
};

namespace {

// Connection name for the second database of a comparison: the server side, or a file made by the
// copy.
const QString kVerifica = QStringLiteral("verificaCopia");

// Every row of a table in stored order, each value as text (blobs in hex, NULL apart from "").
QList<QStringList> Linhas(const QString& tabela, const QString& conexao)
{
    QList<QStringList> r;
    // Both the select list and the QStringList come from ColunasDaTabela, so value i of each row
    // belongs to column i on both connections.
    const QStringList colunas = ColunasDaTabela(tabela, conexao);
    QSqlQuery q = CriaQuery(
        QStringLiteral("select %1 from %2 order by rowid").arg(colunas.join(QStringLiteral(", ")), tabela),
        {}, conexao);
    // A failed query returns a single row holding the error text, in place of the data.
    if (!q.exec()) return {{QStringLiteral("erro: ") + TextoErroSQL(q)}};
    while (q.next()) {
        QStringList linha;
        for (int i = 0; i < colunas.size(); ++i) {
            const QVariant v = q.value(i);
            // NULL becomes the marker "<nulo>", which keeps it apart from an empty string. Byte
            // arrays become hex, so binary data compares byte for byte.
            linha << (v.isNull() ? QStringLiteral("<nulo>")
                      : v.metaType().id() == QMetaType::QByteArray
                          ? QString::fromLatin1(v.toByteArray().toHex())
                          : v.toString());
        }
        r << linha;
    }
    return r;
}

// Every table of the two open databases holds the same rows in the same order.
void ComparaBancos(const QString& a, const QString& b)
{
    // The table lists must match, order included, before any table's rows are compared. A QCOMPARE
    // failure returns only from this helper, but the failure is still recorded for the running
    // test.
    QStringList tabelasA = TabelasDoBanco(a), tabelasB = TabelasDoBanco(b);
    QCOMPARE(tabelasA, tabelasB);
    for (const QString& t : std::as_const(tabelasA)) {
        // segurancabanco must exist on both sides, but its rows are not compared.
        if (t == QLatin1String("segurancabanco")) continue;
        QCOMPARE(ColunasDaTabela(t, a), ColunasDaTabela(t, b));
        const QList<QStringList> la = Linhas(t, a), lb = Linhas(t, b);
        // The table name is reported, so a mismatch points to the table that differs.
        QVERIFY2(la == lb, qPrintable(t));
    }
}

QString Nulo()
{
    // Returns a null QString. The second user row binds it as senha, whereas the first user gets a
    // hash text.
    return QString();
}

// User rows of every kind the program keeps: texts with quotes and line breaks, a picture, a
// tree, a list whose stored order is its meaning, and values SQLite left loose in typed columns.
QString PreencheUsuarios()
{
    // Pairs of SQL and bound values, run in this order on the default connection. The
    // DataShowLista rows go in as terceiro, primeiro, segundo, so row order differs from
    // alphabetical order, and the rowid comparison checks that the order survives. The second
    // oracoes row points to the first through codigoPai.
    const QList<QPair<QString, QVariantList>> comandos = {
        {QStringLiteral("insert into usuarios (codigo, login, senha, nome) values (?, ?, ?, ?)"),
         {1, QStringLiteral("ANA"), QStringLiteral("$argon2id$v=19$x"), QStringLiteral("Ana d'Ávila")}},
        {QStringLiteral("insert into usuarios (codigo, login, senha, nome) values (?, ?, ?, ?)"),
         {7, QStringLiteral("JOÃO"), Nulo(), QStringLiteral("João \"Jó\"")}},
        {QStringLiteral(
             "insert into favoritos (codigo, descricao, livro, capitulo, versiculo, usuario, anotacao) "
             "values (?, ?, ?, ?, ?, ?, ?)"),
         {1, QStringLiteral("100% _certo_ [a-z]"), QStringLiteral("GN"), 1, 2, 1,
          QStringLiteral("{\\rtf1 linha 1\\par\r\nlinha 2 🙏}")}},
        {QStringLiteral(
             "insert into DataShowLista (codigoDataShow, referencia, texto, usuario) values (3, ?, ?, 1)"),
         {QStringLiteral("terceiro"), QStringLiteral("c")}},
        {QStringLiteral(
             "insert into DataShowLista (codigoDataShow, referencia, texto, usuario) values (3, ?, ?, 1)"),
         {QStringLiteral("primeiro"), QStringLiteral("a")}},
        {QStringLiteral(
             "insert into DataShowLista (codigoDataShow, referencia, texto, usuario) values (3, ?, ?, 1)"),
         {QStringLiteral("segundo"), QStringLiteral("b")}},
        {QStringLiteral(
             "insert into oracoes (codigo, codigoPai, usuario, descricao, data) values (?, ?, ?, ?, ?)"),
         {1, 0, 1, QStringLiteral("Raiz"), QStringLiteral("2026-12-15")}},
        {QStringLiteral(
             "insert into oracoes (codigo, codigoPai, usuario, descricao, data) values (?, ?, ?, ?, ?)"),
         {2, 1, 1, QStringLiteral("Filho"), QStringLiteral("2026-12-16")}},
        {QStringLiteral(
             "insert into imagens (codigo, CodigoPai, titulo, imagem, PermiteApagar) values (1, 0, ?, ?, 1)"),
         {QStringLiteral("Figura"), QByteArray("\x89PNG\r\n\x1a\n\0\0\xff", 11)}},
        {QStringLiteral("insert into Dicionario (Palavra, Significado) values (?, ?)"),
         {QStringLiteral("Éden"), QStringLiteral("jardim")}},
        {QStringLiteral("insert into codigos (tabela, usuario, codigo) values ('oracoes', 1, 2)"), {}},
        // A table outside the program's schema (the builder's description of the Bible module).
        {QStringLiteral("create table moduloBiblia (chave text primary key, valor text)"), {}},
        {QStringLiteral("insert into moduloBiblia (chave, valor) values ('nome', 'Fictícia')"), {}},
        {QStringLiteral("update configGlobal set mailPorta = 587, path_logo = ?"),
         {QStringLiteral("/tmp/logo.png")}},
        // SQLite kept an empty text in a number column: it was "no value", and reads back so.
        {QStringLiteral(
             "insert into compromissos (codigo, usuario, data, texto) values ('', 1, '2026-12-20', 'x')"),
         {}},
    };
    // Stops at the first command that fails and returns its SQL with the error. An empty result
    // means every command ran, and callers compare it with QString().
    for (const auto& [sql, valores] : comandos)
        if (const Resultado<ExecucaoSQL> r = ExecutaSQL(sql, valores); !r)
            return sql + QStringLiteral(": ") + r.erro();
    return QString();
}

} // namespace

void TesteCopiaBanco::initTestCase()
{
    // Skips every slot when no test server is configured; the message gives the command that
    // starts one.
    if (ParametrosServidorTeste().isEmpty())
        QSKIP("BT_POSTGRES_TESTE não definido: inicie o servidor de teste com "
              "eval \"$(bash scripts/postgres-teste.sh start)\"");
}

void TesteCopiaBanco::cleanup()
{
    // Both connections are closed before the folder is removed, so no open connection refers to a
    // file inside it.
    FechaBanco(cnxBiblia);
    FechaBanco(kVerifica);
    m_pasta.reset();
}

void TesteCopiaBanco::copiaIdaEVolta()
{
    m_pasta = std::make_unique<PastaDadosTeste>();
    const QString arquivo = m_pasta->caminho() + QStringLiteral("BibliaTessar.db");
    // The database is created on cnxBiblia and filled there. It is closed before CopiaBanco so the
    // copy opens the file itself.
    QCOMPARE(CriaBancoTeste(arquivo, m_senha), QString());
    QCOMPARE(CriaBibliaFicticia(3), QString());
    QCOMPARE(PreencheUsuarios(), QString());
    FechaBanco(cnxBiblia);

    // There...
    QString erro;
    const QString servidor = NovoBancoServidorTeste(&erro);
    QVERIFY2(!servidor.isEmpty(), qPrintable(erro));
    QStringList progresso;
    OpcoesCopiaBanco ida{arquivo, servidor, m_senha, {}, nullptr};
    // Records a table's name only on the report where feitas equals total, that is, once the table
    // is finished.
    ida.progresso = [&](const QString& t, qint64 feitas, qint64 total) {
        if (feitas == total) progresso << t;
    };
    const Resultado<ResumoCopiaBanco> r = CopiaBanco(ida);
    QVERIFY2(r, qPrintable(r.erro()));
    QVERIFY(progresso.contains(QStringLiteral("biblia")));
    qint64 versiculos = -1;
    // Every table must report as many destination rows as source rows. The biblia figure is kept
    // so it can be checked against the three verses per chapter requested from CriaBibliaFicticia.
    for (const TabelaCopiada& t : r->tabelas) {
        QCOMPARE(t.linhasDestino, t.linhasOrigem);
        if (t.tabela == QLatin1String("biblia")) versiculos = t.linhasDestino;
    }
    QCOMPARE(versiculos, qint64(1189 * 3));
    const QString texto = TextoResumoCopia(*r, arquivo, servidor);
    QVERIFY2(texto.contains(QStringLiteral("contagens conferidas")), qPrintable(texto));
    // The summary text shown to the user must never contain the password.
    QVERIFY(!texto.contains(m_senha));

    QVERIFY(AbreBanco(cnxBiblia, arquivo, m_senha));
    const Resultado<> aberto = AbreBanco(kVerifica, servidor, m_senha);
    QVERIFY2(aberto, qPrintable(aberto.erro()));
    QCOMPARE(MotorDaConexao(kVerifica), Motor::PostgreSQL);
    // The loose empty code became no value; everything else is identical.
    QCOMPARE(
        PegaCampoSQL(QStringLiteral("select coalesce(cast(codigo as text), 'nulo') as c from compromissos"),
                     QStringLiteral("c"), {}, kVerifica)
            .valorOu({}),
        QStringLiteral("nulo"));
    // Runs on cnxBiblia, the source file. It clears the one value the copy turned into NULL, so
    // the full comparison can expect identical rows.
    QVERIFY(ExecutaSQL(QStringLiteral("update compromissos set codigo = null")));
    ComparaBancos(cnxBiblia, kVerifica);
    // The pattern uses an uppercase CERTO with escaped % and _. It matches the stored lowercase
    // text only if the server honours the escape character and compares without regard to case.
    QCOMPARE(
        PegaCampoSQL(QStringLiteral("select descricao from favoritos where descricao like ? escape '\\'"),
                     QStringLiteral("descricao"), {QStringLiteral("100\\% \\_CERTO%")}, kVerifica)
            .valorOu({}),
        QStringLiteral("100% _certo_ [a-z]"));
    // New rows on the server continue after the copied numbers.
    const Resultado<ExecucaoSQL> novo = ExecutaSQL(
        QStringLiteral("insert into usuarios (login, nome) values ('NOVO', 'Novo')"), {}, kVerifica);
    QVERIFY2(novo, qPrintable(novo.erro()));
    // The insert gives no codigo. 8 follows the highest copied user code, 7, so the server's
    // numbering continues after the copied rows.
    QCOMPARE(novo->ultimoId.toLongLong(), 8);
    // The extra row is removed so the server again matches the source before the copy back.
    QVERIFY(ExecutaSQL(QStringLiteral("delete from usuarios where login = 'NOVO'"), {}, kVerifica));
    FechaBanco(kVerifica);

    // ...and back, into a new file.
    const QString volta = m_pasta->caminho() + QStringLiteral("Volta.db");
    // Copies server to file with the same password. The total number of rows copied must equal
    // that of the first trip.
    const Resultado<ResumoCopiaBanco> v = CopiaBanco({servidor, volta, m_senha, {}, nullptr});
    QVERIFY2(v, qPrintable(v.erro()));
    QCOMPARE(v->linhas, r->linhas);
    QVERIFY(AbreBanco(kVerifica, volta, m_senha));
    QCOMPARE(MotorDaConexao(kVerifica), Motor::SQLite);
    ComparaBancos(cnxBiblia, kVerifica);
    QCOMPARE(PegaInteiroSQL(QStringLiteral("select versao from configGlobal"), {}, kVerifica).valorOu({}),
             qint64(VersaoBancoAtual));
    // The copy keeps the database password.
    FechaBanco(kVerifica);
    // The closed copy is reopened with another password, and the exact invalid-password text must
    // come back.
    QCOMPARE(AbreBanco(kVerifica, volta, QStringLiteral("outra")).erro(), TextoSenhaInvalida);
}

void TesteCopiaBanco::destinoComTabelasRecusado_data()
{
    QTest::addColumn<bool>("servidor");
    QTest::newRow("servidor com tabela") << true;
    QTest::newRow("arquivo existente") << false;
}

// A destination that holds anything is never written to, and keeps what it had.
void TesteCopiaBanco::destinoComTabelasRecusado()
{
    // true builds the occupied destination on the server, false as a local file. Both get one
    // table with one row.
    QFETCH(bool, servidor);
    m_pasta = std::make_unique<PastaDadosTeste>();
    const QString arquivo = m_pasta->caminho() + QStringLiteral("BibliaTessar.db");
    QCOMPARE(CriaBancoTeste(arquivo, m_senha), QString());
    FechaBanco(cnxBiblia);
    QString destino = m_pasta->caminho() + QStringLiteral("Existente.db");
    if (servidor) {
        QString erro;
        destino = NovoBancoServidorTeste(&erro);
        QVERIFY2(!destino.isEmpty(), qPrintable(erro));
        QVERIFY(CriaBanco(kVerifica, destino, m_senha));
        QVERIFY(ExecutaSQL(QStringLiteral("create table minha (x text)"), {}, kVerifica));
        QVERIFY(ExecutaSQL(QStringLiteral("insert into minha values ('meu')"), {}, kVerifica));
    } else {
        QVERIFY(CriaBanco(kVerifica, destino, m_senha));
        QVERIFY(ExecutaSQL(QStringLiteral("create table minha (x text)"), {}, kVerifica));
        QVERIFY(ExecutaSQL(QStringLiteral("insert into minha values ('meu')"), {}, kVerifica));
    }
    FechaBanco(kVerifica);
    const Resultado<ResumoCopiaBanco> r = CopiaBanco({arquivo, destino, m_senha, {}, nullptr});
    QVERIFY(!r);
    // The message differs by destination: "não está vazio" for the server, "já existe" for the
    // file.
    QVERIFY2(r.erro().contains(servidor ? QStringLiteral("não está vazio") : QStringLiteral("já existe")),
             qPrintable(r.erro()));
    // After the refusal, the destination's own row must still be readable with the same password.
    QVERIFY(AbreBanco(kVerifica, destino, m_senha));
    QCOMPARE(
        PegaCampoSQL(QStringLiteral("select x from minha"), QStringLiteral("x"), {}, kVerifica).valorOu({}),
        QStringLiteral("meu"));
}

// A value the server's column cannot take stops the copy with the table and column named; the
// server database is empty again afterwards, ready for a corrected copy.
void TesteCopiaBanco::valorQueNaoCabeDesfazTudo()
{
    m_pasta = std::make_unique<PastaDadosTeste>();
    const QString arquivo = m_pasta->caminho() + QStringLiteral("BibliaTessar.db");
    QCOMPARE(CriaBancoTeste(arquivo, m_senha), QString());
    // The source's loose typing lets text go into oracoes.codigo, but the server's column cannot
    // take it.
    QVERIFY(ExecutaSQL(
        QStringLiteral("insert into oracoes (codigo, usuario, descricao) values ('doze', 1, 'x')")));
    FechaBanco(cnxBiblia);
    QString erro;
    const QString servidor = NovoBancoServidorTeste(&erro);
    QVERIFY2(!servidor.isEmpty(), qPrintable(erro));
    const Resultado<ResumoCopiaBanco> r = CopiaBanco({arquivo, servidor, m_senha, {}, nullptr});
    QVERIFY(!r);
    // The message must name the failing table and column together.
    QVERIFY2(r.erro().contains(QStringLiteral("oracoes.codigo")), qPrintable(r.erro()));
    // Empty again: a second copy is accepted once the value is fixed.
    QVERIFY(AbreBanco(cnxBiblia, arquivo, m_senha));
    QVERIFY(ExecutaSQL(QStringLiteral("update oracoes set codigo = 12")));
    FechaBanco(cnxBiblia);
    // This second copy can succeed only if the first one left the server database empty.
    const Resultado<ResumoCopiaBanco> segunda = CopiaBanco({arquivo, servidor, m_senha, {}, nullptr});
    QVERIFY2(segunda, qPrintable(segunda.erro()));
}

void TesteCopiaBanco::cancelarDesfazTudo()
{
    m_pasta = std::make_unique<PastaDadosTeste>();
    const QString arquivo = m_pasta->caminho() + QStringLiteral("BibliaTessar.db");
    QCOMPARE(CriaBancoTeste(arquivo, m_senha), QString());
    QCOMPARE(CriaBibliaFicticia(3), QString());
    FechaBanco(cnxBiblia);
    QString erro;
    const QString servidor = NovoBancoServidorTeste(&erro);
    QVERIFY2(!servidor.isEmpty(), qPrintable(erro));
    // Passed by pointer in the options so CopiaBanco can watch it. The progress callback sets it
    // on its very first report.
    std::atomic_bool cancelar{false};
    OpcoesCopiaBanco o{arquivo, servidor, m_senha, {}, &cancelar};
    o.progresso = [&](const QString&, qint64, qint64) { cancelar = true; };
    const Resultado<ResumoCopiaBanco> r = CopiaBanco(o);
    QVERIFY(!r);
    // A cancelled copy fails with this exact message.
    QCOMPARE(r.erro(), QStringLiteral("Cópia cancelada."));
    // Nothing stays on the server: not even the password table.
    const QString volta = m_pasta->caminho() + QStringLiteral("Volta.db");
    // Copying back from the server must fail, since no tables remain there. The destination file
    // must not be created either.
    QVERIFY(!CopiaBanco({servidor, volta, m_senha, {}, nullptr}));
    QVERIFY(!QFile::exists(volta));
    QVERIFY(CriaBanco(kVerifica, servidor, m_senha)); // accepted: the database is empty
}

void TesteCopiaBanco::origemDeOutraVersaoRecusada()
{
    m_pasta = std::make_unique<PastaDadosTeste>();
    const QString arquivo = m_pasta->caminho() + QStringLiteral("BibliaTessar.db");
    QCOMPARE(CriaBancoTeste(arquivo, m_senha), QString());
    // Marks the source with version 20 before the copy.
    QVERIFY(ExecutaSQL(QStringLiteral("update configGlobal set versao = 20")));
    FechaBanco(cnxBiblia);
    QString erro;
    const QString servidor = NovoBancoServidorTeste(&erro);
    const Resultado<ResumoCopiaBanco> r = CopiaBanco({arquivo, servidor, m_senha, {}, nullptr});
    QVERIFY(!r);
    // The refusal must state the source's version.
    QVERIFY2(r.erro().contains(QStringLiteral("versão 20")), qPrintable(r.erro()));
    // CriaBanco is accepted, as it was after the cancelled copy, which means the server database
    // is still empty.
    QVERIFY(CriaBanco(kVerifica, servidor, m_senha)); // never touched
}

// A server that does not answer is named in the message, with the provider's reason.
void TesteCopiaBanco::servidorInalcancavelDito()
{
    m_pasta = std::make_unique<PastaDadosTeste>();
    const QString arquivo = m_pasta->caminho() + QStringLiteral("BibliaTessar.db");
    QCOMPARE(CriaBancoTeste(arquivo, m_senha), QString());
    FechaBanco(cnxBiblia);
    // The host is the test's empty folder, where no server listens.
    const QString ausente = QStringLiteral("postgresql://bt@/naoexiste?host=") + m_pasta->caminho();
    const Resultado<ResumoCopiaBanco> r = CopiaBanco({arquivo, ausente, m_senha, {}, nullptr});
    QVERIFY(!r);
    QVERIFY2(r.erro().startsWith(QStringLiteral("Não foi possível conectar ao banco de dados postgresql://")),
             qPrintable(r.erro()));
    // A failed connection must leave the source file in place.
    QVERIFY(QFile::exists(arquivo));
}

QTEST_GUILESS_MAIN(TesteCopiaBanco)
#include "tst_copiabanco.moc"
