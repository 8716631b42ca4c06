#include "base/estado.h"
#include "banco/catalogopesquisa.h"
#include "kit/dialogos.h"
#include "kit/frmpesquisa.h"
#include "pesquisa/pesquisaavancada.h"
#include "support/ambiente.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <memory>
#include <optional>

namespace {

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
    if (!q.exec()) return QStringLiteral("erro: ") + TextoErroSQL(q);
    QStringList r;
    while (q.next())
        r << q.value(0).toString();
    return r.join(QLatin1Char(','));
}

void MarcaSo(QListWidget* lista, const QStringList& captions)
{
    for (int i = 0; i < lista->count(); ++i)
        lista->item(i)->setCheckState(captions.contains(lista->item(i)->text()) ? Qt::Checked
                                                                                : Qt::Unchecked);
}

QStringList Marcados(QListWidget* lista)
{
    QStringList r;
    for (int i = 0; i < lista->count(); ++i)
        if (lista->item(i)->checkState() == Qt::Checked) r << lista->item(i)->text();
    return r;
}

} // namespace

class TestPesquisa : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void catalogo();
    void condicoes_data();
    void condicoes();
    void textoDaConsulta();
    void numerosEOpcoes_data();
    void numerosEOpcoes();
    void validaValor_data();
    void validaValor();
    void ordemPortuguesa_data();
    void ordemPortuguesa();
    void soDoUsuario_data();
    void soDoUsuario();
    void buscasSalvas();

    void janelaAbre();
    void janelaTipoTrocaCriterio();
    void janelaOpcaoComCodigo();
    void janelaRemovePrimeiraFaixa();
    void janelaSemCriterio();
    void janelaSemCampoMarcado();
    void janelaValorInvalido_data();
    void janelaValorInvalido();
    void janelaTeclas();
    void janelaBuscaSalva();

private:
    TfrmPesquisa* janela(const QString& tabela = QStringLiteral("devocionais"));
    std::optional<PastaDadosTeste> m_pasta;
    std::unique_ptr<TfrmPesquisa> m_janela;
};

void TestPesquisa::init()
{
    RoteiroDialogos::Ativa();
    RoteiroDialogos::Limpa();
    m_pasta.emplace();
    QCOMPARE(CriaBancoTeste(m_pasta->caminho() + QStringLiteral("b.db")), QString());
    QVERIFY(InsereCatalogoPesquisa());
    Estado() = EstadoPrograma();
    Config().limpa();
    Estado().UsuarioAtual = 1;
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
    QVERIFY(ExecutaSQL(QStringLiteral(
        "insert into Biblioteca (Codigo, Usuario, Titulo, Classificacao, Paginas, Ano) values "
        "(1, 1, 'Um', 3, 120, 1999), (2, 1, 'Dois', 5, 80, 2005), (3, 1, 'Tres', 3, 300, 2020)")));
    QVERIFY(
        ExecutaSQL(QStringLiteral("insert into imagens (codigo, titulo) values (1, 'Mapa'), (2, 'Monte')")));
}

void TestPesquisa::cleanup()
{
    m_janela.reset();
    m_pasta.reset();
}

TfrmPesquisa* TestPesquisa::janela(const QString& tabela)
{
    m_janela = std::make_unique<TfrmPesquisa>(tabela);
    return m_janela.get();
}

void TestPesquisa::catalogo()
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
    QCOMPARE(labels, QStringList({"Título#1", "Descrição#2"}));
    QCOMPARE(campos.first().tipoBusca(), TipoCampoBusca::String);
    QCOMPARE(Campo(QStringLiteral("compromissos"), QStringLiteral("Status")).listaOpcoes(),
             QStringList({"P - Pendente", "C - Cumprido", "L - Cancelado", "A - Adiado"}));
}

void TestPesquisa::condicoes_data()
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
    QTest::newRow("não contém") << "Assunto" << int(cbNaoContem) << "FÉ"
                                << "2,3,4,5,6,8,9";
    QTest::newRow("é igual a, sem caixa") << "Assunto" << int(cbIgualA) << "A_B"
                                          << "4";
    QTest::newRow("é igual a, aspas") << "Assunto" << int(cbIgualA) << "ele disse \"sim\""
                                      << "2";
    // In reading order: punctuation, then digits, then letters, accents beside their letter.
    QTest::newRow("é maior que") << "Assunto" << int(cbMaiorQue) << "d"
                                 << "1,2,5,7";
    QTest::newRow("é menor que") << "Assunto" << int(cbMenorQue) << "a_"
                                 << "3,6,9";
    QTest::newRow("começa com %") << "Assunto" << int(cbComecaCom) << "100%"
                                  << "3";
    QTest::newRow("começa com") << "Assunto" << int(cbComecaCom) << "fé "
                                << "1,7";
    QTest::newRow("data é igual a (com hora guardada)") << "Data" << int(cbIgualA) << "5/1/2026"
                                                        << "1,4";
    QTest::newRow("data contém vira igual") << "Data" << int(cbContem) << "05/01/26"
                                            << "1,4";
    QTest::newRow("data é maior que") << "Data" << int(cbMaiorQue) << "05/01/2026"
                                      << "2";
    QTest::newRow("data é menor que") << "Data" << int(cbMenorQue) << "01/01/2026"
                                      << "3";
    QTest::newRow("memo contém") << "Texto" << int(cbContem) << "%"
                                 << "";
}

void TestPesquisa::condicoes()
{
    QFETCH(QString, label);
    QFETCH(int, criterio);
    QFETCH(QString, valor);
    QFETCH(QString, codigos);
    const CampoBusca campo = Campo(QStringLiteral("devocionais"), label);
    QVERIFY(!campo.campo.isEmpty());
    const Resultado<CondicaoBusca> c = MontaCondicao(campo, criterio, valor, false, false);
    QVERIFY2(c, qPrintable(c.erro()));
    const Resultado<ConsultaSQL> consulta = MontaConsultaBusca(QStringLiteral("devocionais"), {}, {*c}, 1);
    QVERIFY2(consulta, qPrintable(consulta.erro()));
    QCOMPARE(Codigos(*consulta), codigos);
}

void TestPesquisa::textoDaConsulta()
{
    const CampoBusca assunto = Campo(QStringLiteral("devocionais"), QStringLiteral("Assunto"));
    const CampoBusca data = Campo(QStringLiteral("devocionais"), QStringLiteral("Data"));
    const Resultado<CondicaoBusca> a = MontaCondicao(assunto, cbContem, QStringLiteral(" fé "), false, false);
    const Resultado<CondicaoBusca> b =
        MontaCondicao(data, cbIgualA, QStringLiteral("10/02/2026"), false, true);
    QVERIFY(a && b);
    QCOMPARE(a->sql, QStringLiteral("ucase(devocionais.assunto) like ? escape '\\'"));
    QCOMPARE(a->valores, QVariantList{QStringLiteral("%FÉ%")});
    QCOMPARE(a->valorMostrado, QStringLiteral("fé"));
    const ConsultaSQL c =
        MontaConsultaBusca(QStringLiteral("devocionais"), {data, assunto}, {*a, *b}, 1).valorOu({});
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
    QVERIFY(!MontaConsultaBusca(QStringLiteral("usuarios; drop table x"), {}, {}, 0));
}

void TestPesquisa::ordemPortuguesa_data()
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

void TestPesquisa::ordemPortuguesa()
{
    QFETCH(int, criterio);
    QFETCH(QString, valor);
    QFETCH(QStringList, achados);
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

void TestPesquisa::numerosEOpcoes_data()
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

void TestPesquisa::numerosEOpcoes()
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
    QCOMPARE(c->textoCriterio, criterio == cbMaiorQue || criterio == cbMenorQue
                                   ? TextosCriterios().at(criterio)
                                   : QStringLiteral("é igual a"));
    QCOMPARE(Codigos(MontaConsultaBusca(QStringLiteral("biblioteca"), {}, {*c}, 1).valorOu({})), codigos);

    // A Float value takes "," as its decimal separator.
    CampoBusca decimal = Campo(QStringLiteral("biblioteca"), QStringLiteral("Páginas"));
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
    QCOMPARE(invalida.erro(), QStringLiteral("O valor digitado não é válido !!"));
}

void TestPesquisa::validaValor_data()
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

void TestPesquisa::validaValor()
{
    QFETCH(int, tipo);
    QFETCH(QString, valor);
    QFETCH(int, resultado);
    QFETCH(QString, depois);
    QCOMPARE(int(ValidaValorBusca(TipoCampoBusca(tipo), valor)), resultado);
    QCOMPARE(valor, depois);
}

void TestPesquisa::soDoUsuario_data()
{
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<int>("usuario");
    QTest::addColumn<QString>("codigos");
    QTest::newRow("usuario 1") << "devocionais"
                               << "Assunto"
                               << "fé" << 1 << "1,7";
    QTest::newRow("usuario 2") << "devocionais"
                               << "Assunto"
                               << "fé" << 2 << "1";
    QTest::newRow("tabela compartilhada") << "imagens"
                                          << "Título"
                                          << "m" << 2 << "1,2";
}

void TestPesquisa::soDoUsuario()
{
    QFETCH(QString, tabela);
    QFETCH(QString, label);
    QFETCH(QString, valor);
    QFETCH(int, usuario);
    QFETCH(QString, codigos);
    Estado().UsuarioAtual = usuario;
    TfrmPesquisa* p = janela(tabela);
    p->cboxCampo()->setCurrentIndex(p->cboxCampo()->findText(label));
    p->cboxTipo()->setCurrentIndex(cbContem);
    p->edtValor()->setCurrentText(valor);
    p->Localizar();
    QStringList achados;
    for (int i = 0; i < p->grid()->model()->rowCount(); ++i)
        achados << p->grid()->model()->index(i, 0).data().toString();
    achados.sort();
    QCOMPARE(achados.join(QLatin1Char(',')), codigos);
}

void TestPesquisa::buscasSalvas()
{
    BuscaSalva a{0,
                 QStringLiteral("devocionais"),
                 QStringLiteral("Por assunto \"x\""),
                 QStringLiteral("Assunto"),
                 QStringLiteral("contém"),
                 JuntaCamposBusca({QStringLiteral("Data"), QStringLiteral("Assunto")}),
                 true};
    QVERIFY(GravaBuscaSalva(a));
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
    QCOMPARE(PegaInteiroSQL(
                 QStringLiteral(
                     "select count(*) from BuscasSalvas where Janela = 'devocionais' and UsarPorPadrao = 1"))
                 .valorOu({}),
             1);

    QVERIFY(ApagaBuscaSalva(b.codigo));
    QCOMPARE(BuscasSalvas(QStringLiteral("devocionais"))->size(), 2);
    const Resultado<std::optional<BuscaSalva>> apagada = LeBuscaSalva(b.codigo);
    QVERIFY(apagada && !apagada->has_value());
}

void TestPesquisa::janelaAbre()
{
    TfrmPesquisa* p = janela();
    QCOMPARE(p->windowTitle(), QStringLiteral("Busca Avançada"));
    QCOMPARE(p->cboxCampo()->currentText(), QStringLiteral("Data"));
    QCOMPARE(p->cboxCampo()->count(), 9);
    QCOMPARE(p->cblCampos()->count(), 9);
    QCOMPARE(p->cboxTipo()->currentText(), QStringLiteral("é igual a")); // Data takes no "contém"
    QVERIFY(!p->cboxEOU()->isEnabled());
    QCOMPARE(p->cboxEOU()->currentText(), QString());
    QVERIFY(!p->btnAdicionar()->isEnabled());
    QVERIFY(!p->btnRemover()->isEnabled());
    QVERIFY(!p->btnSelecionar()->isEnabled());
    QVERIFY(!p->btnApagarBusca()->isEnabled());
    QCOMPARE(p->edtValor()->lineEdit()->alignment() & Qt::AlignRight, Qt::AlignRight);
}

void TestPesquisa::janelaTipoTrocaCriterio()
{
    TfrmPesquisa* p = janela();
    p->cboxCampo()->setCurrentIndex(p->cboxCampo()->findText(QStringLiteral("Assunto")));
    p->cboxTipo()->setCurrentIndex(cbContem);
    QCOMPARE(p->cboxTipo()->currentText(), QStringLiteral("contém"));
    QCOMPARE(p->edtValor()->lineEdit()->alignment() & Qt::AlignLeft, Qt::AlignLeft);
    p->cboxCampo()->setCurrentIndex(p->cboxCampo()->findText(QStringLiteral("Data")));
    QCOMPARE(p->cboxTipo()->currentText(), QStringLiteral("é igual a"));
    p->cboxTipo()->setCurrentIndex(cbComecaCom);
    QCOMPARE(p->cboxTipo()->currentText(), QStringLiteral("é igual a"));
    p->cboxTipo()->setCurrentIndex(cbMaiorQue);
    QCOMPARE(p->cboxTipo()->currentText(), QStringLiteral("é maior que"));
}

void TestPesquisa::janelaOpcaoComCodigo()
{
    TfrmPesquisa* p = janela(QStringLiteral("biblioteca"));
    p->cboxCampo()->setCurrentIndex(p->cboxCampo()->findText(QStringLiteral("Classificação")));
    QVERIFY(!p->edtValor()->isEditable());
    QCOMPARE(p->edtValor()->currentText(), QStringLiteral("0 - Sem estrelas"));
    QVERIFY(p->btnAdicionar()->isEnabled());
    p->edtValor()->setCurrentIndex(3);
    p->cboxTipo()->setCurrentIndex(cbIgualA);
    p->Adicionar();
    QCOMPARE(p->paineis().size(), 1);
    QCOMPARE(p->paineis().first()->textoMostrado(),
             QStringLiteral("Classificação é igual a \"3 - 3 estrelas\""));
    QCOMPARE(Marcados(p->cblCampos()), QStringList{QStringLiteral("Classificação")});
    QCOMPARE(p->cboxEOU()->currentText(), QStringLiteral("E"));
    QVERIFY(p->cboxEOU()->isEnabled());
    p->Localizar();
    QCOMPARE(p->ultimaConsulta().valores, QVariantList({1, 3}));
    QCOMPARE(p->lbResultado()->text(), QStringLiteral("Resultado.: 2 Registros encontrado(s)"));
    QCOMPARE(p->grid()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Código"));
    QCOMPARE(p->grid()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Classificação"));
    QCOMPARE(p->grid()->currentIndex().row(), 0);
    QVERIFY(p->btnSelecionar()->isEnabled());
    QCOMPARE(p->codigoEscolhido(), 1);
}

void TestPesquisa::janelaRemovePrimeiraFaixa()
{
    TfrmPesquisa* p = janela();
    p->cboxCampo()->setCurrentIndex(p->cboxCampo()->findText(QStringLiteral("Assunto")));
    p->cboxTipo()->setCurrentIndex(cbContem);
    p->edtValor()->setCurrentText(QStringLiteral("obras"));
    p->Adicionar();
    p->cboxEOU()->setCurrentText(QStringLiteral("OU"));
    p->edtValor()->setCurrentText(QStringLiteral("viva"));
    p->Adicionar();
    QCOMPARE(p->paineis().at(1)->lbConector()->text(), QStringLiteral("ou "));
    QVERIFY(!p->btnRemover()->isEnabled());
    QTest::mouseClick(p->paineis().first(), Qt::LeftButton);
    QVERIFY(p->paineis().first()->selecionado());
    QVERIFY(p->btnRemover()->isEnabled());
    p->Remover();
    QCOMPARE(p->paineis().size(), 1);
    QCOMPARE(p->paineis().first()->lbConector()->text(), QString());
    QVERIFY(!p->btnRemover()->isEnabled());
    p->Localizar();
    QVERIFY2(p->ultimaConsulta().sql.contains(QStringLiteral("(1 = 1 and (ucase(devocionais.assunto) like")),
             qPrintable(p->ultimaConsulta().sql));
    QCOMPARE(p->grid()->model()->rowCount(), 1);
    QTest::mouseClick(p->paineis().first(), Qt::LeftButton);
    p->Remover();
    QVERIFY(!p->cboxEOU()->isEnabled());
    QCOMPARE(p->cboxEOU()->count(), 0);
}

void TestPesquisa::janelaSemCriterio()
{
    TfrmPesquisa* p = janela();
    p->Localizar();
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 1);
    QCOMPARE(RoteiroDialogos::Mensagens().first().texto,
             QStringLiteral("Não foi selecionado nenhum critério de busca !!"));
    QCOMPARE(RoteiroDialogos::Mensagens().first().titulo, QStringLiteral("Erro"));
    QCOMPARE(RoteiroDialogos::Mensagens().first().flags, 16);
    QCOMPARE(p->grid()->model()->columnCount(), 0);
}

void TestPesquisa::janelaSemCampoMarcado()
{
    TfrmPesquisa* p = janela();
    p->cboxCampo()->setCurrentIndex(p->cboxCampo()->findText(QStringLiteral("Assunto")));
    p->cboxTipo()->setCurrentIndex(cbContem);
    p->edtValor()->setCurrentText(QStringLiteral("fé"));
    p->Adicionar();
    MarcaSo(p->cblCampos(), {});
    p->Localizar();
    QCOMPARE(Marcados(p->cblCampos()), QStringList{QStringLiteral("Data")});
    QCOMPARE(p->grid()->model()->columnCount(), 2);
    QCOMPARE(p->grid()->model()->rowCount(), 2);
    // Clearing leaves nothing behind.
    p->Limpar();
    QCOMPARE(p->paineis().size(), 0);
    QCOMPARE(p->grid()->model()->columnCount(), 0);
    QCOMPARE(p->lbResultado()->text(), QString());
    QVERIFY(!p->btnSelecionar()->isEnabled() && !p->btnLimpar()->isEnabled() &&
            !p->btnAdicionar()->isEnabled());
}

void TestPesquisa::janelaValorInvalido_data()
{
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("fica");
    QTest::newRow("data inexistente") << "devocionais"
                                      << "Data"
                                      << ""
                                      << "31/02/2026"
                                      << "";
    QTest::newRow("inteiro com letras") << "biblioteca"
                                        << "Páginas"
                                        << ""
                                        << "12a"
                                        << "";
    QTest::newRow("decimal com ponto") << "biblioteca"
                                       << "Ano"
                                       << "Float"
                                       << "12.5"
                                       << "12,5";
    QTest::newRow("decimal completado") << "biblioteca"
                                        << "Ano"
                                        << "Float"
                                        << "12"
                                        << "12,00";
}

void TestPesquisa::janelaValorInvalido()
{
    QFETCH(QString, tabela);
    QFETCH(QString, label);
    QFETCH(QString, tipo);
    QFETCH(QString, digitado);
    QFETCH(QString, fica);
    if (!tipo.isEmpty())
        QVERIFY(
            ExecutaSQL(QStringLiteral("update pesquisa set DataType = ? where Tabela = ? and LabelCampo = ?"),
                       {tipo, tabela, label}));
    TfrmPesquisa* p = janela(tabela);
    p->cboxCampo()->setCurrentIndex(p->cboxCampo()->findText(label));
    QTest::keyClicks(p->edtValor()->lineEdit(), digitado);
    // The message box takes the focus from the value box, as on screen.
    RoteiroDialogos::AoMostrarMensagem([p, vez = 0]() mutable {
        if (vez++ > 0) return;
        QFocusEvent saida(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(p->edtValor()->lineEdit(), &saida);
    });
    p->Adicionar();
    RoteiroDialogos::AoMostrarMensagem({});
    if (fica.isEmpty()) {
        QCOMPARE(RoteiroDialogos::Mensagens().size(), 1);
        QCOMPARE(RoteiroDialogos::Mensagens().first().texto,
                 QStringLiteral("O valor digitado não é válido !!"));
        QCOMPARE(p->paineis().size(), 0);
        QCOMPARE(p->edtValor()->currentText(), QString());
    } else {
        QVERIFY(RoteiroDialogos::Mensagens().isEmpty());
        QCOMPARE(p->paineis().size(), 1);
        QCOMPARE(p->paineis().first()->textoMostrado(),
                 label + QStringLiteral(" é igual a \"") + fica + QLatin1Char('"'));
    }
}

void TestPesquisa::janelaTeclas()
{
    TfrmPesquisa* p = janela();
    p->show();
    QVERIFY(QTest::qWaitForWindowExposed(p));
    p->cboxCampo()->setCurrentIndex(p->cboxCampo()->findText(QStringLiteral("Tipo")));
    p->cboxTipo()->setCurrentIndex(cbContem);
    QLineEdit* valor = p->edtValor()->lineEdit();
    QTest::keyClicks(valor, QStringLiteral("estudo"));
    QTest::keyClick(valor, Qt::Key_Return);
    QCOMPARE(p->paineis().size(), 1);
    QCOMPARE(p->grid()->model()->rowCount(), 0);
    QTest::keyClicks(valor, QStringLiteral("e"));
    QTest::keyClick(valor, Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(p->paineis().size(), 2);
    QCOMPARE(p->grid()->model()->rowCount(), 9);
    QCOMPARE(p->grid()->currentIndex().row(), 0);
    QTest::keyClick(valor, Qt::Key_Down);
    QTest::keyClick(valor, Qt::Key_Down);
    QCOMPARE(p->grid()->currentIndex().row(), 2);
    QTest::keyClick(valor, Qt::Key_End);
    QCOMPARE(p->grid()->currentIndex().row(), 8);
    QTest::keyClick(valor, Qt::Key_Home);
    QCOMPARE(p->grid()->currentIndex().row(), 0);
    QTest::keyClick(valor, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(p->result(), int(QDialog::Accepted));
    QCOMPARE(p->codigoEscolhido(), p->grid()->model()->index(0, 0).data().toLongLong());
    QTest::keyClick(valor, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(p->paineis().size(), 0);
    QCOMPARE(p->grid()->model()->rowCount(), 0);
}

void TestPesquisa::janelaBuscaSalva()
{
    {
        TfrmPesquisa* p = janela();
        p->cboxCampo()->setCurrentIndex(p->cboxCampo()->findText(QStringLiteral("Assunto")));
        p->cboxTipo()->setCurrentIndex(cbComecaCom);
        MarcaSo(p->cblCampos(), {QStringLiteral("Tipo"), QStringLiteral("Assunto")});
        p->btnSalvarBusca()->click();
        QVERIFY(!p->pnlSalvarBusca()->isHidden());
        QVERIFY(!p->btnLocalizar()->isEnabled());
        QVERIFY(!p->cboxCampo()->isEnabled());
        p->edtDescricaoBusca()->setText(QStringLiteral("Assunto \"começa\" 100%"));
        p->ckPadrao()->setChecked(true);
        p->btnConfirmaSalvar()->click();
        QVERIFY(p->pnlSalvarBusca()->isHidden());
        QVERIFY(p->btnLocalizar()->isEnabled());
        QCOMPARE(p->cbbBuscasSalvas()->count(), 1);
        QVERIFY(p->btnApagarBusca()->isEnabled());
        // Cancelling the panel stores nothing.
        p->btnSalvarBusca()->click();
        p->edtDescricaoBusca()->setText(QStringLiteral("não"));
        p->btnCancelaSalvar()->click();
        QCOMPARE(BuscasSalvas(QStringLiteral("devocionais"))->size(), 1);
    }
    // The next window of the same table applies the default; another table does not list it.
    TfrmPesquisa* p = janela();
    QCOMPARE(p->cbbBuscasSalvas()->currentText(), QStringLiteral("Assunto \"começa\" 100%"));
    QCOMPARE(p->cboxCampo()->currentText(), QStringLiteral("Assunto"));
    QCOMPARE(p->cboxTipo()->currentText(), QStringLiteral("começa com"));
    QCOMPARE(Marcados(p->cblCampos()), QStringList({"Tipo", "Assunto"}));
    QCOMPARE(janela(QStringLiteral("oracoes"))->cbbBuscasSalvas()->count(), 0);

    p = janela();
    p->btnApagarBusca()->click();
    QCOMPARE(p->cbbBuscasSalvas()->count(), 0);
    QVERIFY(!p->btnApagarBusca()->isEnabled());
    QVERIFY(BuscasSalvas(QStringLiteral("devocionais"))->isEmpty());
    QVERIFY(RoteiroDialogos::Mensagens().isEmpty());
}

QTEST_MAIN(TestPesquisa)
#include "tst_pesquisa.moc"
