/*
 * Checks the record windows' rules against a fresh test database for each test. init creates a new
 * data folder, builds the database in it, resets the global program state and makes user 1
 * current. cleanup drops the folder, so no row written by one test reaches the next. The
 * data-driven tests pair each `_data` table with a function that fetches one row and compares the
 * result of one rule. The remaining tests write through the record helpers and read the rows back
 * with plain queries.
 */
#include "banco/sql.h"
#include "base/estado.h"
#include "cadastro/estadocadastro.h"
#include "cadastro/numeracao.h"
#include "cadastro/registro.h"
#include "support/ambiente.h"

#include <QTest>
#include <optional>

// The record windows' rules that need no window: buttons per state, the statement per kind of
// table, the numbering of new records, the writes on one row.

namespace {

// Gives the first integer the query returns, or 0 when the query fails, so a broken query shows up
// as a wrong count instead of stopping the test.
qint64 Conta(const QString& sql, const QVariantList& valores = {})
{
    return PegaInteiroSQL(sql, valores).valorOu({});
}

// Indexed the same way as `SituacaoBotoes`, so `kNomes[i]` names button `i`; the expected strings
// in `botoes_data` list buttons in this order.
const char* const kNomes[] = {"Primeiro", "Anterior", "Proximo", "Ultimo",   "Insere",
                              "Exclui",   "Salva",    "Cancela", "Pesquisa", "Edita"};

} // namespace

class TestEstadoCadastro : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void botoes_data();
    void botoes();
    void consultaPorTipo_data();
    void consultaPorTipo();
    void numeracao_data();
    void numeracao();
    void registros();
    void registroComErro();

private:
    // Held in an optional so that `init` can build a new folder before each test and `cleanup` can
    // destroy it after each one.
    std::optional<PastaDadosTeste> m_pasta;
};

void TestEstadoCadastro::init()
{
    m_pasta.emplace();
    // `CriaBancoTeste` reports failure as error text, so an empty string means the database was
    // created.
    QCOMPARE(CriaBancoTeste(m_pasta->caminho() + QStringLiteral("b.db")), QString());
    // Replaces the global state with a default one so that settings changed by one test cannot
    // leak into the next.
    Estado() = EstadoPrograma();
    Estado().UsuarioAtual = 1;
}

void TestEstadoCadastro::cleanup()
{
    m_pasta.reset();
}

// Each row gives the state, the current record (1-based, 0 when there are none), the total, and
// whether the Edit button is used. It then gives the visible and enabled buttons, joined by spaces
// in `kNomes` order. For example, at record 1 of 3, Primeiro and Anterior are visible but not
// enabled.
void TestEstadoCadastro::botoes_data()
{
    QTest::addColumn<int>("estado");
    QTest::addColumn<int>("registro");
    QTest::addColumn<int>("total");
    QTest::addColumn<bool>("usaBotaoEditar");
    QTest::addColumn<QString>("visiveis");
    QTest::addColumn<QString>("habilitados");

    const int nav = int(EstadoCadastro::Navegando), ins = int(EstadoCadastro::Inserindo),
              edi = int(EstadoCadastro::Editando);
    QTest::newRow("primeiro de tres")
        << nav << 1 << 3 << false << "Primeiro Anterior Proximo Ultimo Insere Exclui Pesquisa"
        << "Proximo Ultimo Insere Exclui Pesquisa";
    QTest::newRow("meio") << nav << 2 << 3 << false
                          << "Primeiro Anterior Proximo Ultimo Insere Exclui Pesquisa"
                          << "Primeiro Anterior Proximo Ultimo Insere Exclui Pesquisa";
    QTest::newRow("ultimo, com Editar")
        << nav << 3 << 3 << true << "Primeiro Anterior Proximo Ultimo Insere Exclui Pesquisa Edita"
        << "Primeiro Anterior Insere Exclui Pesquisa Edita";
    QTest::newRow("unico") << nav << 1 << 1 << false
                           << "Primeiro Anterior Proximo Ultimo Insere Exclui Pesquisa"
                           << "Insere Exclui Pesquisa";
    // With no records, Exclui and Edita stay visible but disabled, and only Insere and Pesquisa
    // can be pressed.
    QTest::newRow("vazio") << nav << 0 << 0 << true
                           << "Primeiro Anterior Proximo Ultimo Insere Exclui Pesquisa Edita"
                           << "Insere Pesquisa";
    // While inserting or editing, only Salva and Cancela show, whether or not the Edit button is
    // used.
    QTest::newRow("inserindo") << ins << 2 << 3 << true << "Salva Cancela"
                               << "Salva Cancela";
    QTest::newRow("editando") << edi << 2 << 3 << false << "Salva Cancela"
                              << "Salva Cancela";
}

void TestEstadoCadastro::botoes()
{
    QFETCH(int, estado);
    QFETCH(int, registro);
    QFETCH(int, total);
    QFETCH(bool, usaBotaoEditar);
    QFETCH(QString, visiveis);
    QFETCH(QString, habilitados);
    const SituacaoBotoes s = CalculaBotoes(EstadoCadastro(estado), registro, total, usaBotaoEditar);
    QStringList v, h;
    for (int i = 0; i < QtdBotoesCadastro; ++i) {
        if (s[i].visivel) v << QLatin1String(kNomes[i]);
        // A button counts as enabled only when it is also visible, so a hidden button's enabled
        // flag never reaches the comparison.
        if (s[i].visivel && s[i].habilitado) h << QLatin1String(kNomes[i]);
    }
    QCOMPARE(v.join(QLatin1Char(' ')), visiveis);
    QCOMPARE(h.join(QLatin1Char(' ')), habilitados);
}

// The `usuarios` table is filtered by its own `codigo`, shared tables are not filtered, and
// per-user tables are filtered by `usuario`.
void TestEstadoCadastro::consultaPorTipo_data()
{
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("onde");
    QTest::newRow("usuarios") << "usuarios" << int(TipoTabelaCadastro::Usuarios)
                              << " where codigo = ? order by codigo";
    QTest::newRow("imagens") << "imagens" << int(TipoTabelaCadastro::Compartilhada) << " order by codigo";
    QTest::newRow("conhecimento") << "conhecimento" << int(TipoTabelaCadastro::Compartilhada)
                                  << " order by codigo";
    QTest::newRow("oracoes") << "oracoes" << int(TipoTabelaCadastro::PorUsuario)
                             << " where usuario = ? order by codigo";
}

void TestEstadoCadastro::consultaPorTipo()
{
    QFETCH(QString, tabela);
    QFETCH(int, tipo);
    QFETCH(QString, onde);
    QCOMPARE(int(TipoDaTabela(tabela)), tipo);
    const ConsultaSQL c = ConsultaRegistros(tabela, 7);
    QVERIFY2(c.sql.endsWith(tabela + onde), qPrintable(c.sql));
    // One bound value is expected per `?` in the suffix. For example, `oracoes` ends in `where
    // usuario = ? order by codigo`, so it has one value, while `imagens` has none.
    QCOMPARE(c.valores.size(), onde.contains(QLatin1Char('?')) ? 1 : 0);
}

void TestEstadoCadastro::numeracao_data()
{
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<int>("usuario");
    QTest::addColumn<bool>("porUsuario");
    // `devocionais` starts with no row in `codigos`, so its first number must be created.
    QTest::newRow("por usuario, sem contador") << "devocionais" << 5 << true;
    QTest::newRow("compartilhada") << "imagens" << 5 << false;
}

void TestEstadoCadastro::numeracao()
{
    QFETCH(QString, tabela);
    QFETCH(int, usuario);
    QFETCH(bool, porUsuario);
    // Each call runs in its own confirmed transaction, and the `codigos` row must then hold the
    // code just issued: 1, then 2.
    for (qint64 esperado : {1, 2}) {
        Transacao t;
        const Resultado<qint64> proximo = ProximoCodigo(tabela, usuario, porUsuario);
        QVERIFY2(proximo, qPrintable(proximo.erro()));
        QCOMPARE(*proximo, esperado);
        QVERIFY(t.confirma());
        QCOMPARE(Conta(QStringLiteral("select codigo from codigos where tabela = ?"), {tabela}), esperado);
    }
    // The counter row records the user for a per-user table and 0 for a shared one.
    QCOMPARE(Conta(QStringLiteral("select usuario from codigos where tabela = ?"), {tabela}),
             porUsuario ? usuario : 0);
    // Another user's counter of a per-user table is its own.
    Transacao t;
    // For user 6, a per-user table starts again at 1, while the shared table goes on to 3.
    QCOMPARE(ProximoCodigo(tabela, usuario + 1, porUsuario).valorOu(0), porUsuario ? 1 : 3);
}

void TestEstadoCadastro::registros()
{
    const QString tabela = QStringLiteral("oracoes");
    const QStringList colunas{QStringLiteral("codigo"), QStringLiteral("usuario"),
                              QStringLiteral("descricao")};
    // `InsereRegistro` returns the new row's rowid, which the checks below use to find the row.
    const Resultado<qint64> um = InsereRegistro(tabela, colunas, {1, 1, QStringLiteral("Um")});
    // The quote, semicolon and comment marker must be stored as plain text.
    const Resultado<qint64> dois = InsereRegistro(tabela, colunas, {2, 1, QStringLiteral("d'água; --")});
    QVERIFY2(um && dois, qPrintable(um.erro() + dois.erro()));
    QVERIFY(*um != *dois);
    // No columns: a row of defaults.
    const Resultado<qint64> vazio = InsereRegistro(tabela, {}, {});
    QVERIFY2(vazio, qPrintable(vazio.erro()));
    // A row made from defaults has a null `codigo`.
    QCOMPARE(
        Conta(QStringLiteral("select count(*) from oracoes where codigo is null and rowid = ?"), {*vazio}),
        1);

    // The update and the delete touch their own row only; values stay values.
    QVERIFY(AtualizaRegistro(tabela, *um, {QStringLiteral("descricao")}, {QStringLiteral("x' or 1=1 --")}));
    QCOMPARE(PegaCampoSQL(QStringLiteral("select descricao from oracoes where rowid = ?"),
                          QStringLiteral("descricao"), {*um})
                 .valorOu({}),
             QStringLiteral("x' or 1=1 --"));
    QCOMPARE(PegaCampoSQL(QStringLiteral("select descricao from oracoes where rowid = ?"),
                          QStringLiteral("descricao"), {*dois})
                 .valorOu({}),
             QStringLiteral("d'água; --"));
    QVERIFY(AtualizaRegistro(tabela, *um, {}, {})); // nothing to change
    QVERIFY(ApagaRegistro(tabela, *dois));
    // Three rows were inserted and one was deleted, which leaves 2.
    QCOMPARE(Conta(QStringLiteral("select count(*) from oracoes")), 2);
    QCOMPARE(Conta(QStringLiteral("select count(*) from oracoes where rowid = ?"), {*dois}), 0);
}

// A failed statement comes back as the provider's text, and nothing is written.
void TestEstadoCadastro::registroComErro()
{
    // The column does not exist, so the insert fails and its error text must name the column.
    const Resultado<qint64> r = InsereRegistro(QStringLiteral("oracoes"), {QStringLiteral("naoExiste")}, {1});
    QVERIFY(!r);
    QVERIFY2(r.erro().contains(QLatin1String("naoExiste")), qPrintable(r.erro()));
    QVERIFY(!AtualizaRegistro(QStringLiteral("oracoes"), 1, {QStringLiteral("naoExiste")}, {1}));
    QCOMPARE(Conta(QStringLiteral("select count(*) from oracoes")), 0);
}

QTEST_MAIN(TestEstadoCadastro)
#include "tst_estadocadastro.moc"
