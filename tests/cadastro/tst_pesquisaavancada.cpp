/*
 * Checks the advanced search without its window, against a fresh database for each test. init
 * builds the database, inserts the search catalogue, clears the configuration, makes user 1
 * current and seeds `devocionais`, `Biblioteca` and `imagens`. Most tests follow the same path.
 * `Campo` finds a catalogue field by label, and `MontaCondicao` turns a criterion and a typed
 * value into an SQL fragment with bound values. `MontaConsultaBusca` joins the fragments into one
 * statement for a table and a user, and `Codigos` runs it and lists the codes found. Other tests
 * cover the checks of typed values and the saved searches.
 */
#include "banco/catalogopesquisa.h"
#include "banco/sql.h"
#include "base/configuracoes.h"
#include "base/estado.h"
#include "cadastro/pesquisaavancada.h"
#include "support/ambiente.h"

#include <QSqlQuery>
#include <QTest>
#include <optional>

// The advanced search without its window: the catalogue of fields, the conditions and the
// statement they make, the checks of typed values, the saved searches.

namespace {

// Returns a default `CampoBusca` when the label is absent or the catalogue cannot be read;
// `condicoes` detects this by its empty `campo`.
CampoBusca Campo(const QString& tabela, const QString& label)
{
    for (const CampoBusca& c : CamposDaPesquisa(tabela).valorOu({}))
        if (c.labelCampo == label) return c;
    return {};
}

// Runs a statement and gives the codes it finds, in order.
QString Codigos(const ConsultaSQL& c)
{
    QSqlQuery q = CriaQuery(c.sql, c.valores);
    // The `erro:` prefix makes a failed statement show as a mismatched text. Without it, the
    // failure would look like an empty result and could pass a row that expects no codes.
    if (!q.exec()) return QStringLiteral("erro: ") + TextoErroSQL(q);
    QStringList r;
    while (q.next())
        r << q.value(0).toString();
    // Only the first column is read, joined by commas, for example `1,7`.
    return r.join(QLatin1Char(','));
}

} // namespace

class TestPesquisaAvancada : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void catalogo();
    void condicoes_data();
    void condicoes();
    void textoDaConsulta();
    void ordemPortuguesa_data();
    void ordemPortuguesa();
    void numerosEOpcoes_data();
    void numerosEOpcoes();
    void validaValor_data();
    void validaValor();
    void buscasSalvas();

private:
    std::optional<PastaDadosTeste> m_pasta;
};

void TestPesquisaAvancada::init()
{
    m_pasta.emplace();
    QCOMPARE(CriaBancoTeste(m_pasta->caminho() + QStringLiteral("b.db")), QString());
    QVERIFY(InsereCatalogoPesquisa());
    Estado() = EstadoPrograma();
    Config().limpa();
    Estado().UsuarioAtual = 1;
    // Each tuple is (codigo, usuario, assunto, data). The subjects hold characters with a meaning
    // in LIKE or SQL, such as `%`, `_`, quotes and brackets. Row 4 keeps a time with its date. The
    // last row belongs to user 2 and reuses code 1, so any leak past the user filter shows as an
    // extra code.
    const QList<std::tuple<int, int, QString, QString>> devocionais = {
        {1, 1, QStringLiteral("Fé e obras"), QStringLiteral("2026-01-05")},
        {2, 1, QStringLiteral("Ele disse \"sim\""), QStringLiteral("2026-02-10")},
        {3, 1, QStringLiteral("100% certo"), QStringLiteral("2025-12-31")},
        {4, 1, QStringLiteral("a_b"), QStringLiteral("2026-01-05 10:30:00")},
        {5, 1, QStringLiteral("d'água"), QString()},
        {6, 1, QStringLiteral("[x] marcado"), QString()},
        {7, 1, QStringLiteral("fé viva"), QString()},
        {8, 1, QStringLiteral("axb"), QString()},
        {9, 1, QStringLiteral("100 certo"), QString()},
        {1, 2, QStringLiteral("Fé de outro"), QStringLiteral("2026-01-05")},
    };
    for (const auto& [codigo, usuario, assunto, data] : devocionais)
        QVERIFY(ExecutaSQL(
            QStringLiteral(
                "insert into devocionais (codigo, usuario, assunto, data, tipo) values (?, ?, ?, ?, ?)"),
            {codigo, usuario, assunto, data.isEmpty() ? QVariant() : QVariant(data),
             QStringLiteral("Estudo")}));
    // These classifications, page counts and years are what `numerosEOpcoes` expects to find.
    QVERIFY(ExecutaSQL(QStringLiteral(
        "insert into Biblioteca (Codigo, Usuario, Titulo, Classificacao, Paginas, Ano) values "
        "(1, 1, 'Um', 3, 120, 1999), (2, 1, 'Dois', 5, 80, 2005), (3, 1, 'Tres', 3, 300, 2020)")));
    QVERIFY(
        ExecutaSQL(QStringLiteral("insert into imagens (codigo, titulo) values (1, 'Mapa'), (2, 'Monte')")));
}

void TestPesquisaAvancada::cleanup()
{
    m_pasta.reset();
}

void TestPesquisaAvancada::catalogo()
{
    // A row naming a column the table does not have is never offered.
    QVERIFY(ExecutaSQL(
        QStringLiteral("insert into pesquisa (Tabela, Campo, LabelCampo, Ordem, Tamanho, Visivel, DataType) "
                       "values ('imagens', 'titulo) or 1=1 --', 'Falso', 0, 10, 1, 'String'), "
                       "('imagens', 'path', 'Oculto', 0, 10, 0, 'String')")));
    const QList<CampoBusca> campos = CamposDaPesquisa(QStringLiteral("imagens")).valorOu({});
    QStringList labels;
    for (const CampoBusca& c : campos)
        labels << c.labelCampo + QLatin1Char('#') + QString::number(c.codigo);
    // Neither row added above is offered, and the remaining fields are numbered in order.
    QCOMPARE(labels, QStringList({"Título#1", "Descrição#2"}));
    QCOMPARE(campos.first().tipoBusca(), TipoCampoBusca::String);
    // Option fields offer their choices as `code - text`.
    QCOMPARE(Campo(QStringLiteral("compromissos"), QStringLiteral("Status")).listaOpcoes(),
             QStringList({"P - Pendente", "C - Cumprido", "L - Cancelado", "A - Adiado"}));
}

// Each row gives a field label, a criterion, the typed value and the user-1 codes it must find.
// For example, contém `fé` finds 1 and 7, ignoring case, but not user 2's `Fé de outro`. `0%`
// finds only 3, because `%` is literal, so `100 certo` (9) is not found. `a_b` finds 4 but not
// `axb` (8).
void TestPesquisaAvancada::condicoes_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("criterio");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("codigos");

    QTest::newRow("contém, letras e acentos") << "Assunto" << int(cbContem) << "fé"
                                              << "1,7";
    QTest::newRow("contém aspas duplas") << "Assunto" << int(cbContem) << "\"sim\""
                                         << "2";
    QTest::newRow("contém % literal") << "Assunto" << int(cbContem) << "0%"
                                      << "3";
    QTest::newRow("contém _ literal") << "Assunto" << int(cbContem) << "a_b"
                                      << "4";
    QTest::newRow("contém aspa simples") << "Assunto" << int(cbContem) << "d'á"
                                         << "5";
    QTest::newRow("contém colchetes") << "Assunto" << int(cbContem) << "[x]"
                                      << "6";
    QTest::newRow("contém barra invertida") << "Assunto" << int(cbContem) << "\\"
                                            << "";
    QTest::newRow("contém SQL") << "Assunto" << int(cbContem) << "x\") or 1=1 --"
                                << "";
    // Excludes 1 and 7, and user 2's row is never searched.
    QTest::newRow("não contém") << "Assunto" << int(cbNaoContem) << "FÉ"
                                << "2,3,4,5,6,8,9";
    QTest::newRow("é igual a, sem caixa") << "Assunto" << int(cbIgualA) << "A_B"
                                          << "4";
    QTest::newRow("é igual a, aspas") << "Assunto" << int(cbIgualA) << "ele disse \"sim\""
                                      << "2";
    // In reading order: punctuation, then digits, then letters, accents beside their letter.
    QTest::newRow("é maior que") << "Assunto" << int(cbMaiorQue) << "d"
                                 << "1,2,5,7";
    // `100% certo`, `[x] marcado` and `100 certo` sort before `a_`. `a_b` comes after its own
    // prefix, and `axb` sorts after `a_`.
    QTest::newRow("é menor que") << "Assunto" << int(cbMenorQue) << "a_"
                                 << "3,6,9";
    QTest::newRow("começa com %") << "Assunto" << int(cbComecaCom) << "100%"
                                  << "3";
    QTest::newRow("começa com") << "Assunto" << int(cbComecaCom) << "fé "
                                << "1,7";
    // Row 4's stored time does not stop it from matching on the date alone.
    QTest::newRow("data é igual a (com hora guardada)") << "Data" << int(cbIgualA) << "5/1/2026"
                                                        << "1,4";
    // On a date, contém is searched as equality, and a two-digit year is accepted.
    QTest::newRow("data contém vira igual") << "Data" << int(cbContem) << "05/01/26"
                                            << "1,4";
    QTest::newRow("data é maior que") << "Data" << int(cbMaiorQue) << "05/01/2026"
                                      << "2";
    QTest::newRow("data é menor que") << "Data" << int(cbMenorQue) << "01/01/2026"
                                      << "3";
    // No seeded row sets `texto`, so nothing is found.
    QTest::newRow("memo contém") << "Texto" << int(cbContem) << "%"
                                 << "";
}

void TestPesquisaAvancada::condicoes()
{
    QFETCH(QString, label);
    QFETCH(int, criterio);
    QFETCH(QString, valor);
    QFETCH(QString, codigos);
    const CampoBusca campo = Campo(QStringLiteral("devocionais"), label);
    QVERIFY(!campo.campo.isEmpty());
    const Resultado<CondicaoBusca> c = MontaCondicao(campo, criterio, valor, false, false);
    QVERIFY2(c, qPrintable(c.erro()));
    // With no chosen fields, only `codigo` is selected, and 1 is the user whose rows are searched.
    const Resultado<ConsultaSQL> consulta = MontaConsultaBusca(QStringLiteral("devocionais"), {}, {*c}, 1);
    QVERIFY2(consulta, qPrintable(consulta.erro()));
    QCOMPARE(Codigos(*consulta), codigos);
}

void TestPesquisaAvancada::textoDaConsulta()
{
    const CampoBusca assunto = Campo(QStringLiteral("devocionais"), QStringLiteral("Assunto"));
    const CampoBusca data = Campo(QStringLiteral("devocionais"), QStringLiteral("Data"));
    const Resultado<CondicaoBusca> a = MontaCondicao(assunto, cbContem, QStringLiteral(" fé "), false, false);
    // The `true` in the last argument makes this condition join the statement with `or`, as the
    // expected text below shows.
    const Resultado<CondicaoBusca> b =
        MontaCondicao(data, cbIgualA, QStringLiteral("10/02/2026"), false, true);
    QVERIFY(a && b);
    // The value is trimmed, upper-cased and wrapped in `%`, and backslash is declared as the
    // escape character, which is how `%` and `_` stay literal.
    QCOMPARE(a->sql, QStringLiteral("ucase(devocionais.assunto) like ? escape '\\'"));
    QCOMPARE(a->valores, QVariantList{QStringLiteral("%FÉ%")});
    // The value shown to the user is the trimmed text, not the pattern.
    QCOMPARE(a->valorMostrado, QStringLiteral("fé"));
    const ConsultaSQL c =
        MontaConsultaBusca(QStringLiteral("devocionais"), {data, assunto}, {*a, *b}, 1).valorOu({});
    // The chosen fields follow `codigo` in the select list, the user is the first bound value, and
    // the conditions start from `1 = 1`. The rows are ordered by the first chosen field, then by
    // `codigo`. The date typed as 10/02/2026 is bound as 2026-02-10.
    QCOMPARE(c.sql, QStringLiteral(
                        "select codigo,data,assunto from devocionais where usuario = ? and (1 = 1 and "
                        "(ucase(devocionais.assunto) like ? escape '\\') or (date(devocionais.data) = ?)) "
                        "order by data, codigo"));
    QCOMPARE(c.valores, QVariantList({1, QStringLiteral("%FÉ%"), QStringLiteral("2026-02-10")}));
    QCOMPARE(Codigos(c), QStringLiteral("7,1,2")); // null date first, then by date
    // A name that is not the database's is refused before any SQL is run.
    CampoBusca falso = assunto;
    falso.campo = QStringLiteral("assunto from usuarios --");
    const Resultado<ConsultaSQL> recusada =
        MontaConsultaBusca(QStringLiteral("devocionais"), {falso}, {*a}, 1);
    QVERIFY(!recusada);
    QVERIFY(!recusada.erro().isEmpty());
    // A table name carrying extra statement text is refused as well.
    QVERIFY(!MontaConsultaBusca(QStringLiteral("usuarios; drop table x"), {}, {}, 0));
}

void TestPesquisaAvancada::ordemPortuguesa_data()
{
    QTest::addColumn<int>("criterio");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QStringList>("achados"); // in the order the grid shows them
    QTest::newRow("é menor que b") << int(cbMenorQue) << "b" << QStringList{"Ana", "Ávila"};
    QTest::newRow("é maior que d") << int(cbMaiorQue) << "d" << QStringList{"Éden", "éter", "Óleo", "Zé"};
    QTest::newRow("é maior que É, sem caixa")
        << int(cbMaiorQue) << "É" << QStringList{"Éden", "éter", "Óleo", "Zé"};
    QTest::newRow("é menor que é") << int(cbMenorQue) << "é" << QStringList{"Ana", "Ávila", "beta"};
}

// Seven subjects are seeded for user 3 only, so the search sees just them. The expected lists
// follow Portuguese order, with accents beside their base letter and case ignored. For example, é
// menor que `b` finds Ana and Ávila.
void TestPesquisaAvancada::ordemPortuguesa()
{
    QFETCH(int, criterio);
    QFETCH(QString, valor);
    QFETCH(QStringList, achados);
    // The seeded codes run from 101 to 107.
    int codigo = 100;
    for (const char* nome : {"Ávila", "Zé", "Éden", "beta", "Ana", "éter", "Óleo"})
        QVERIFY(ExecutaSQL(
            QStringLiteral(
                "insert into devocionais (codigo, usuario, assunto, tipo) values (?, 3, ?, 'Estudo')"),
            {++codigo, QString::fromUtf8(nome)}));
    const CampoBusca assunto = Campo(QStringLiteral("devocionais"), QStringLiteral("Assunto"));
    const Resultado<CondicaoBusca> c = MontaCondicao(assunto, criterio, valor, false, false);
    QVERIFY2(c, qPrintable(c.erro()));
    const Resultado<ConsultaSQL> consulta =
        MontaConsultaBusca(QStringLiteral("devocionais"), {assunto}, {*c}, 3);
    QVERIFY2(consulta, qPrintable(consulta.erro()));
    QSqlQuery q = CriaQuery(consulta->sql, consulta->valores);
    QVERIFY(q.exec());
    QStringList lidos;
    while (q.next())
        lidos << q.value(1).toString();
    QCOMPARE(lidos, achados);
}

// With `comLista` set, the value `3 - 3 estrelas` matches Classificação 3, which is books 1 and 3.
// contém on an option and começa com on an integer are both searched as equality.
void TestPesquisaAvancada::numerosEOpcoes_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("criterio");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<bool>("comLista");
    QTest::addColumn<QString>("codigos");
    QTest::newRow("opção com código")
        << "Classificação" << int(cbIgualA) << "3 - 3 estrelas" << true << "1,3";
    QTest::newRow("opção, contém vira igual")
        << "Classificação" << int(cbContem) << "5 - 5 estrelas" << true << "2";
    QTest::newRow("inteiro maior") << "Páginas" << int(cbMaiorQue) << "100" << false << "1,3";
    QTest::newRow("inteiro menor") << "Páginas" << int(cbMenorQue) << "100" << false << "2";
    QTest::newRow("inteiro igual") << "Ano" << int(cbComecaCom) << "2005" << false << "2";
}

void TestPesquisaAvancada::numerosEOpcoes()
{
    QFETCH(QString, label);
    QFETCH(int, criterio);
    QFETCH(QString, valor);
    QFETCH(bool, comLista);
    QFETCH(QString, codigos);
    const Resultado<CondicaoBusca> c =
        MontaCondicao(Campo(QStringLiteral("biblioteca"), label), criterio, valor, comLista, false);
    QVERIFY(c);
    QCOMPARE(c->valorMostrado, valor);
    // The criterion text keeps maior and menor as they are and reads é igual a for every other
    // criterion.
    QCOMPARE(c->textoCriterio, criterio == cbMaiorQue || criterio == cbMenorQue
                                   ? TextosCriterios().at(criterio)
                                   : QStringLiteral("é igual a"));
    QCOMPARE(Codigos(MontaConsultaBusca(QStringLiteral("biblioteca"), {}, {*c}, 1).valorOu({})), codigos);

    // A Float value takes "," as its decimal separator.
    CampoBusca decimal = Campo(QStringLiteral("biblioteca"), QStringLiteral("Páginas"));
    // Treating Páginas as Float turns `119,5` into 119.5, which finds the books with 120 and 300
    // pages: codes 1 and 3.
    decimal.tipo = QStringLiteral("Float");
    const Resultado<CondicaoBusca> f =
        MontaCondicao(decimal, cbMaiorQue, QStringLiteral("119,5"), false, false);
    QVERIFY(f);
    QCOMPARE(f->valores, QVariantList{119.5});
    QCOMPARE(Codigos(MontaConsultaBusca(QStringLiteral("biblioteca"), {}, {*f}, 1).valorOu({})),
             QStringLiteral("1,3"));
    const Resultado<CondicaoBusca> invalida =
        MontaCondicao(decimal, cbIgualA, QStringLiteral("abc"), false, false);
    QVERIFY(!invalida);
    // A value that does not parse fails with this exact user message instead of an SQL error.
    QCOMPARE(invalida.erro(), QStringLiteral("O valor digitado não é válido !!"));
}

// `ValidaValorBusca` may rewrite the value in place, which is why `valor` is compared with
// `depois` afterwards. For example, a decimal typed as `12` or `12,` becomes `12,00` and is
// reported as Completado. An impossible date such as 31/02/2026 is invalid, and an empty value is
// accepted.
void TestPesquisaAvancada::validaValor_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<int>("resultado");
    QTest::addColumn<QString>("depois");
    const int data = int(TipoCampoBusca::DateTime), inteiro = int(TipoCampoBusca::Integer),
              decimal = int(TipoCampoBusca::Float), texto = int(TipoCampoBusca::String);
    const int ok = int(ValidacaoValor::Valido), completo = int(ValidacaoValor::Completado),
              ruim = int(ValidacaoValor::Invalido);
    QTest::newRow("data d/m/aa") << data << "5/1/26" << ok << "5/1/26";
    QTest::newRow("data dd/mm/aaaa") << data << "31/12/2025" << ok << "31/12/2025";
    QTest::newRow("data inexistente") << data << "31/02/2026" << ruim << "31/02/2026";
    QTest::newRow("data com texto") << data << "ontem" << ruim << "ontem";
    QTest::newRow("inteiro") << inteiro << "120" << ok << "120";
    QTest::newRow("inteiro com vírgula") << inteiro << "1,5" << ruim << "1,5";
    QTest::newRow("decimal") << decimal << "1,5" << ok << "1,5";
    QTest::newRow("decimal inteiro completa") << decimal << "12" << completo << "12,00";
    QTest::newRow("decimal sem casas completa") << decimal << "12," << completo << "12,00";
    QTest::newRow("decimal com texto") << decimal << "x,5" << ruim << "x,5";
    QTest::newRow("texto qualquer") << texto << "%_\"'" << ok << "%_\"'";
    QTest::newRow("vazio") << data << "" << ok << "";
}

void TestPesquisaAvancada::validaValor()
{
    QFETCH(int, tipo);
    QFETCH(QString, valor);
    QFETCH(int, resultado);
    QFETCH(QString, depois);
    QCOMPARE(int(ValidaValorBusca(TipoCampoBusca(tipo), valor)), resultado);
    QCOMPARE(valor, depois);
}

void TestPesquisaAvancada::buscasSalvas()
{
    // `JuntaCamposBusca` stores the chosen fields as `<Data><Assunto>`, which `CampoNaBusca` reads
    // back field by field.
    BuscaSalva a{0,
                 QStringLiteral("devocionais"),
                 QStringLiteral("Por assunto \"x\""),
                 QStringLiteral("Assunto"),
                 QStringLiteral("contém"),
                 JuntaCamposBusca({QStringLiteral("Data"), QStringLiteral("Assunto")}),
                 true};
    QVERIFY(GravaBuscaSalva(a));
    // Saving must give the search a positive code.
    QVERIFY(a.codigo > 0);
    BuscaSalva b = a;
    b.descricao = QStringLiteral("Por data");
    b.campo = QStringLiteral("Data");
    QVERIFY(GravaBuscaSalva(b));
    BuscaSalva outra = a;
    outra.janela = QStringLiteral("oracoes");
    QVERIFY(GravaBuscaSalva(outra));

    // Round trip.
    const std::optional<BuscaSalva> lida = LeBuscaSalva(a.codigo).valorOu({});
    QVERIFY(lida);
    QCOMPARE(lida->descricao, a.descricao);
    QCOMPARE(lida->campos, QStringLiteral("<Data><Assunto>"));
    QVERIFY(CampoNaBusca(lida->campos, QStringLiteral("Assunto")));
    QVERIFY(!CampoNaBusca(lida->campos, QStringLiteral("Tipo")));

    // One default per key: the newer one; the other key keeps its own.
    QList<BuscaSalva> lista = BuscasSalvas(QStringLiteral("devocionais")).valorOu({});
    QCOMPARE(lista.size(), 2);
    QCOMPARE(lista.at(0).usarPorPadrao, false);
    QCOMPARE(lista.at(1).usarPorPadrao, true);
    QCOMPARE(BuscasSalvas(QStringLiteral("oracoes"))->size(), 1);
    QVERIFY(BuscasSalvas(QStringLiteral("oracoes"))->first().usarPorPadrao);
    // A non-default save leaves the default alone.
    BuscaSalva c = a;
    c.usarPorPadrao = false;
    QVERIFY(GravaBuscaSalva(c));
    // Only one search of `devocionais` is still marked as the default.
    QCOMPARE(PegaInteiroSQL(
                 QStringLiteral(
                     "select count(*) from BuscasSalvas where Janela = 'devocionais' and UsarPorPadrao = 1"))
                 .valorOu({}),
             1);

    QVERIFY(ApagaBuscaSalva(b.codigo));
    QCOMPARE(BuscasSalvas(QStringLiteral("devocionais"))->size(), 2);
    const Resultado<std::optional<BuscaSalva>> apagada = LeBuscaSalva(b.codigo);
    // Reading a deleted code succeeds and returns no search, instead of failing.
    QVERIFY(apagada && !apagada->has_value());
}

QTEST_MAIN(TestPesquisaAvancada)
#include "tst_pesquisaavancada.moc"
