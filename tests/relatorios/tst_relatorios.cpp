// The report engine without windows: the report functions, the template text form, data views
// as bound statements, the layout into pages, and each file device read back by a reader of
// its own (pdftotext, pandoc, openpyxl).
#include "base/estado.h"
#include "base/relogio.h"
#include "banco/leiturarestrita.h"
#include "banco/sql.h"
#include "relatorios/dados.h"
#include "relatorios/dispositivos.h"
#include "relatorios/funcoes.h"
#include "relatorios/geracao.h"
#include "relatorios/modelo.h"
#include "relatorios/relatorio.h"
#include "relatorios/script.h"
#include "relatorios/trecho.h"
#include "support/ambiente.h"
#include "support/bibliaficticia.h"
#include "support/discocheio.h"

#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>
#include <limits>

// Qt Test runs these private slots as test functions, with initTestCase first, and each *_data
// slot supplies the rows for the slot of the same name without the suffix. The tests share one
// database in the temporary folder and change some of its tables (Dicionario, configGlobal,
// oracoes, usuarios). The tests that read those tables write the rows they need before reading
// them.
class TesteRelatorios : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before every other test. It prepares the data folder, the database and the fake
    // Bible text, and fixes the clock, so all later tests start from the same state.
    void initTestCase();
    void extenso_data();
    void extenso();
    void justPPMemo_data();
    void justPPMemo();
    void variaveisTemporarias();
    void numeros_data();
    void numeros();
    void poeTrail();
    void funcoesNoScript_data();
    void funcoesNoScript();
    void scriptSemFimInterrompido();
    void execSQL_data();
    void execSQL();
    void modeloIdaEVolta();
    void numerosDoModelo_data();
    void numerosDoModelo();
    void modeloMalformado_data();
    void modeloMalformado();
    void consultaComValoresVinculados();
    void visaoInvalida_data();
    void visaoInvalida();
    void tituloTrecho_data();
    void tituloTrecho();
    void trechoPaginado();
    void trechoSemLinhas();
    void memoLongoAtravessaPaginas();
    void formatoDeData_data();
    void cabecalhoDeGrupoRepetido_data();
    void arvore_data();
    void expressaoPorLinha_data();
    void expressaoPorLinha();
    void arvore();
    void cabecalhoDeGrupoRepetido();
    void ordemDasBandas_data();
    void ordemDasBandas();
    void formatoDeData();
    void pdfLidoPeloPdftotext();
    void rtfLidoPeloPandoc();
    void xlsxLidoPeloOpenpyxl();
    void htmlEImagens();
    void discoCheioNaoDeixaMeioArquivo();
    void consultaInterrompida_data();
    void consultaInterrompida();
    void acessoRecusado_data();
    void acessoRecusado();
    void linhasSoDoUsuario();
    void canceladoNaoDeixaArquivo_data();
    void canceladoNaoDeixaArquivo();
    void tarefaEmSegundoPlano();

private:
    Relatorio trecho(const PedidoTrecho& p);
    static QString executa(const QString& programa, const QStringList& args);

    // Temporary data folder for the whole run. It holds the test database, the logo picture and
    // the files the export tests write, and initTestCase checks that it is usable.
    PastaDadosTeste m_pasta;
};

void TesteRelatorios::initTestCase()
{
    QVERIFY(m_pasta.valido());
    // Both setup helpers report success with an empty error text, which is why they are compared
    // with an empty QString.
    QCOMPARE(CriaBancoTeste(m_pasta.caminho() + QStringLiteral("BibliaTessar.db")), QString());
    QCOMPARE(CriaBibliaFicticia(3), QString());
    // With the clock fixed, every footer that prints the current date and time shows the same
    // text, which trechoPaginado and pdfLidoPeloPdftotext look for as a literal.
    Relogio::Fixa(QDateTime(QDate(2026, 3, 4), QTime(10, 20)));
}

// Rows pin the exact wording, including the double blank left where a part is missing, as in
// "Cento e Cinqüenta  Reais" or "Hum Real e Cinqüenta  Centavos". Inputs that give no words
// produce an empty text.
void TesteRelatorios::extenso_data()
{
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("1234,56") << "1234,56"
                             << QStringLiteral(
                                    "Hum Mil Duzentos e Trinta e Quatro Reais e Cinqüenta e Seis Centavos");
    QTest::newRow("150") << "150" << QStringLiteral("Cento e Cinqüenta  Reais");
    QTest::newRow("1,5") << "1,5" << QStringLiteral("Hum Real e Cinqüenta  Centavos");
    QTest::newRow("1000") << "1000" << QStringLiteral("Hum Mil  Reais");
    // An amount below one centavo writes nothing, the same as zero.
    QTest::newRow("0,001") << "0,001" << QString();
    QTest::newRow("0") << "0" << QString();
    // Here a dot is read as the decimal separator, so "2.5" gives two reais and fifty centavos;
    // ValorToFloat below reads the dot the other way.
    QTest::newRow("ponto vira vírgula") << "2.5" << QStringLiteral("Dois Reais e Cinqüenta  Centavos");
    QTest::newRow("só centavos") << "0,01" << QStringLiteral("Hum Centavo");
    QTest::newRow("milhões") << "2000001" << QStringLiteral("Dois Milhões Hum Reais");
    // The largest 32-bit int is already past the range the function writes out, so the answer is
    // empty, as for a non-number.
    QTest::newRow("acima do limite") << "2147483647" << QString();
    QTest::newRow("não é número") << "abc" << QString();
}

void TesteRelatorios::extenso()
{
    QFETCH(QString, valor);
    QFETCH(QString, esperado);
    QCOMPARE(Extenso(valor), esperado);
}

// Each row gives a text, a target width and the exact padded result. "a b c" is 5 characters, so
// width 7 adds 2 blanks, one per gap, giving "a  b  c". Width 8 adds 3, and the third goes to the
// first gap. With no gap ("abc") the blanks go at the end. "a b c d" at width 8 has one blank for
// three gaps and gets it at the end.
void TesteRelatorios::justPPMemo_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("maximo");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("a b c, 7") << "a b c" << 7 << "a  b  c";
    QTest::newRow("a b c, 8") << "a b c" << 8 << "a   b  c";
    QTest::newRow("abc, 5") << "abc" << 5 << "abc  ";
    QTest::newRow("a b c d, 8") << "a b c d" << 8 << "a b c d ";
    QTest::newRow("maior que o máximo é cortado") << "abcdef" << 4 << "abcd";
    // Without the trailing blanks there is room to fill; the padding overshoots and is cut.
    QTest::newRow("brancos no fim saem antes") << "a b   " << 5 << "a  b ";
    QTest::newRow("vazio") << "" << 10 << "";
}

void TesteRelatorios::justPPMemo()
{
    QFETCH(QString, texto);
    QFETCH(int, maximo);
    QFETCH(QString, esperado);
    QCOMPARE(JustPPMemo(texto, maximo), esperado);
}

// Temporary variables keep their text values between calls until LimpaTempVars. They are cleared
// at both ends so that funcoesNoScript never sees leftovers from here.
void TesteRelatorios::variaveisTemporarias()
{
    LimpaTempVars();
    // An unknown name reads as "0", not as an empty text.
    QCOMPARE(GetTempVar(QStringLiteral("Nada")), QStringLiteral("0"));
    SetTempVar(QStringLiteral("Total"), QStringLiteral("10"));
    QCOMPARE(GetTempVar(QStringLiteral("total")), QStringLiteral("10")); // lookup ignores case
    SetTempVar(QStringLiteral("total"), QStringLiteral("7"));            // storing does not
    QCOMPARE(GetTempVar(QStringLiteral("TOTAL")), QStringLiteral("7"));  // the last match wins
    SetTempVar(QStringLiteral("BA"), QStringLiteral("5"));
    SetTempVar(QStringLiteral("A"), QStringLiteral("1")); // "BA=5" contains "A=": becomes "A=1"
    // Storing "A" rewrote the "BA=5" entry, so "BA" is no longer found and falls back to "0".
    QCOMPARE(GetTempVar(QStringLiteral("BA")), QStringLiteral("0"));
    QCOMPARE(GetTempVar(QStringLiteral("A")), QStringLiteral("1"));
    LimpaTempVars();
}

// ValorToFloat reads the dot as a thousands separator and the comma as the decimal one: "2.500" is
// 2500 and "1.234,56" is 1234.56. VarToFloatDef falls back to 0 for null or non-numeric input and
// accepts both texts and numbers.
void TesteRelatorios::numeros_data()
{
    QTest::addColumn<QString>("funcao");
    QTest::addColumn<QVariant>("entrada");
    QTest::addColumn<QVariant>("esperado"); // invalid: an error
    QTest::newRow("ValorToFloat 2.500")
        << "ValorToFloat" << QVariant(QStringLiteral("2.500")) << QVariant(2500.0);
    QTest::newRow("ValorToFloat 1.234,56")
        << "ValorToFloat" << QVariant(QStringLiteral("1.234,56")) << QVariant(1234.56);
    QTest::newRow("ValorToFloat sem número") << "ValorToFloat" << QVariant(QStringLiteral("x")) << QVariant();
    QTest::newRow("VarToFloatDef nulo") << "VarToFloatDef" << QVariant() << QVariant(0.0);
    QTest::newRow("VarToFloatDef texto")
        << "VarToFloatDef" << QVariant(QStringLiteral("3,25")) << QVariant(3.25);
    QTest::newRow("VarToFloatDef não número")
        << "VarToFloatDef" << QVariant(QStringLiteral("abc")) << QVariant(0.0);
    QTest::newRow("VarToFloatDef número") << "VarToFloatDef" << QVariant(7) << QVariant(7.0);
}

// One test body serves both functions, chosen by the row's function name. For ValorToFloat the
// success flag must match whether a value was expected, and the number is compared only when the
// call succeeded.
void TesteRelatorios::numeros()
{
    QFETCH(QString, funcao);
    QFETCH(QVariant, entrada);
    QFETCH(QVariant, esperado);
    if (funcao == QLatin1String("ValorToFloat")) {
        const Resultado<double> r = ValorToFloat(entrada.toString());
        QCOMPARE(r.ok(), esperado.isValid());
        if (r) QCOMPARE(*r, esperado.toDouble());
    } else {
        QCOMPARE(VarToFloatDef(entrada), esperado.toDouble());
    }
}

// PoeTrail fits a text into a width for a font and point size. A text that fits comes back
// unchanged; a longer one is cut to a prefix and ends with "...". The last check measures the
// result with the same font at point 10, so the width argument is in QFontMetricsF units, dots
// included.
void TesteRelatorios::poeTrail()
{
    const QString fonte = QStringLiteral("DejaVu Sans");
    QCOMPARE(PoeTrail(QStringLiteral("curto"), 10, 500, fonte), QStringLiteral("curto"));
    const QString longo = QStringLiteral("um texto bem mais comprido do que a largura do rótulo");
    const QString cortado = PoeTrail(longo, 10, 80, fonte);
    QVERIFY(cortado.endsWith(QLatin1String("...")));
    QVERIFY(longo.startsWith(cortado.chopped(3)));
    QFont f(fonte);
    f.setPointSize(10);
    QVERIFY(QFontMetricsF(f).horizontalAdvance(cortado) <= 80);
}

// The same report functions as above, called from script code; the expected texts match the direct
// calls. StringReplace replaces every occurrence but respects case. The script's GetTempVar finds
// 'Soma' when asked for 'soma'. A failed ValorToFloat becomes a script exception whose message the
// error carries.
void TesteRelatorios::funcoesNoScript_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("esperado"); // starting with "!": an error containing the rest
    QTest::newRow("Extenso") << "Extenso('1000')"
                             << "Hum Mil  Reais";
    QTest::newRow("StringReplace") << "StringReplace('a-b-c', '-', '+')"
                                   << "a+b+c";
    QTest::newRow("StringReplace distingue maiúsculas") << "StringReplace('aA', 'a', 'x')"
                                                        << "xA";
    QTest::newRow("temporárias") << "SetTempVar('Soma', '3'); GetTempVar('soma')"
                                 << "3";
    QTest::newRow("ValorToFloat") << "ValorToFloat('2.500') + 1"
                                  << "2501";
    QTest::newRow("ValorToFloat sem número lança") << "ValorToFloat('x')"
                                                   << "!não é um valor numérico";
    QTest::newRow("VarToFloatDef de nada") << "VarToFloatDef(undefined)"
                                           << "0";
    QTest::newRow("JustPPMemo") << "JustPPMemo('a b c', 7)"
                                << "a  b  c";
    QTest::newRow("título e parâmetros") << "PegaTitulo() + '|' + PegaParametros()"
                                         << "Rel|Data de 01/01 e 02/01";
    QTest::newRow("expressão que lança") << "throw new Error('falhou aqui')"
                                         << "!falhou aqui";
}

// PegaTitulo and PegaParametros read what DefineTituloParametros stored, so it is set before
// evaluating. Afterwards it is cleared, together with the temporary variables the "temporárias"
// row leaves behind. The second argument to avalia is the name that error messages carry.
void TesteRelatorios::funcoesNoScript()
{
    QFETCH(QString, codigo);
    QFETCH(QString, esperado);
    DefineTituloParametros(QStringLiteral("Rel"), QStringLiteral("Data de 01/01 e 02/01"));
    ScriptRelatorio s;
    const Resultado<QVariant> r = s.avalia(codigo, QStringLiteral("teste"));
    if (esperado.startsWith(QLatin1Char('!'))) {
        QVERIFY(!r.ok());
        QVERIFY2(r.erro().contains(esperado.mid(1)), qPrintable(r.erro()));
    } else {
        QVERIFY2(r.ok(), qPrintable(r.erro()));
        QCOMPARE(r->toString(), esperado);
    }
    DefineTituloParametros({}, {});
    LimpaTempVars();
}

// With the limit of 300 given to the constructor, the endless loop ends in an error that says
// "interrompido" and names lbTotal, the name passed to avalia, instead of hanging the test.
void TesteRelatorios::scriptSemFimInterrompido()
{
    ScriptRelatorio s(300);
    const Resultado<QVariant> r = s.avalia(QStringLiteral("while (true) {}"), QStringLiteral("lbTotal"));
    QVERIFY(!r.ok());
    QVERIFY2(r.erro().contains(QLatin1String("interrompido")) && r.erro().contains(QLatin1String("lbTotal")),
             qPrintable(r.erro()));
    // The engine is usable afterwards.
    QCOMPARE(s.avalia(QStringLiteral("1 + 1"), QStringLiteral("x"))->toInt(), 2);
}

// ExecSQL returns the first value of the first row as text, and an empty text when there are no
// rows. Anything refused or failing comes back as a text starting with "Erro", not as an
// exception. The refused rows cover a plain write, a write as a second statement after a harmless
// one, and a write after a with/select.
void TesteRelatorios::execSQL_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("esperado"); // "!": an error text
    QTest::newRow("primeiro valor") << "select nome from livros where livro = 'SL'"
                                    << "Salmos";
    QTest::newRow("sem linhas") << "select nome from livros where livro = 'XX'"
                                << "";
    QTest::newRow("escrita recusada") << "delete from livros"
                                      << "!";
    QTest::newRow("duas instruções") << "select 1; delete from livros"
                                     << "!";
    QTest::newRow("escrita escondida num select") << "with x as (select 1) select * from x; drop table livros"
                                                  << "!";
    QTest::newRow("tabela inexistente") << "select * from naoexiste"
                                        << "!";
}

void TesteRelatorios::execSQL()
{
    QFETCH(QString, sql);
    QFETCH(QString, esperado);
    const QString r = ExecSQL(sql);
    if (esperado == QLatin1String("!"))
        QVERIFY2(r.startsWith(QLatin1String("Erro")), qPrintable(r));
    else
        QCOMPARE(r, esperado);
    // After every row the livros table must still hold 66 rows, which shows the refused delete and
    // drop never ran.
    QCOMPARE(PegaInteiroSQL(QStringLiteral("select count(*) from livros")).valorOu(0), 66);
}

// Runs a full round trip of the excerpt template: read the file, set one label's text to a hard
// case, write to bytes and read them back. The text must survive exactly. Writing the reread
// template must give the same bytes, so read-then-write is a fixed point. The header lines kept
// outside the object tree must survive too.
void TesteRelatorios::modeloIdaEVolta()
{
    const Resultado<ModeloRelatorio> lido = LeModeloArquivo(ArquivoModeloTrecho());
    QVERIFY2(lido.ok(), qPrintable(lido.erro()));
    QCOMPARE(lido->valorCabecalho(QStringLiteral("NOME")), QStringLiteral("Trechos da Bíblia"));
    ModeloRelatorio m = *lido;
    // Texts with quotes, line breaks, long runs and accents come back unchanged.
    ObjetoModelo* lb = m.raiz.procura(QStringLiteral("lbParametros"));
    QVERIFY(lb);
    const QString dificil =
        QStringLiteral("it's \"aspas\"\nsegunda linha\tção ") + QString(150, QLatin1Char('x'));
    lb->define(QStringLiteral("Texto"), dificil);
    const QByteArray texto = EscreveModelo(m);
    const Resultado<ModeloRelatorio> relido = LeModelo(texto);
    QVERIFY2(relido.ok(), qPrintable(relido.erro()));
    QCOMPARE(relido->raiz.procura(QStringLiteral("lbParametros"))->texto(QStringLiteral("Texto")), dificil);
    QCOMPARE(EscreveModelo(*relido), texto);
    QCOMPARE(relido->cabecalho, m.cabecalho);
}

// Template numbers are read as doubles and must read back equal after writing. Bare words such as
// taCenter and inf stay text, so inf is never taken as infinity. The 13-digit integer and the
// 17-digit decimal check that writing keeps every digit needed.
void TesteRelatorios::numerosDoModelo_data()
{
    QTest::addColumn<QByteArray>("escrito");
    QTest::addColumn<QVariant>("esperado");
    QTest::newRow("inteiro grande") << QByteArray("1234567890123") << QVariant(1234567890123.0);
    QTest::newRow("expoente com sinal") << QByteArray("1.23456789012e+12") << QVariant(1234567890120.0);
    QTest::newRow("expoente negativo") << QByteArray("2.5E-7") << QVariant(2.5e-7);
    QTest::newRow("expoente sem sinal") << QByteArray("1e5") << QVariant(100000.0);
    QTest::newRow("decimal") << QByteArray("5.027") << QVariant(5.027);
    QTest::newRow("negativo") << QByteArray("-0.1") << QVariant(-0.1);
    QTest::newRow("muitos dígitos") << QByteArray("0.30000000000000004") << QVariant(0.30000000000000004);
    QTest::newRow("identificador") << QByteArray("taCenter") << QVariant(QStringLiteral("taCenter"));
    QTest::newRow("inf é palavra") << QByteArray("inf") << QVariant(QStringLiteral("inf"));
}

// A number is read exactly, and a template written back reads the same number.
void TesteRelatorios::numerosDoModelo()
{
    QFETCH(QByteArray, escrito);
    QFETCH(QVariant, esperado);
    // The value sits in property Topo of a minimal root object. The reread template is written
    // again and must give the same bytes.
    const Resultado<ModeloRelatorio> lido = LeModelo("object TppReport r\n  Topo = " + escrito + "\nend\n");
    QVERIFY2(lido.ok(), qPrintable(lido.erro()));
    QCOMPARE(lido->raiz.valor(QStringLiteral("Topo")), esperado);
    const QByteArray texto = EscreveModelo(*lido);
    const Resultado<ModeloRelatorio> relido = LeModelo(texto);
    QVERIFY2(relido.ok(), qPrintable(relido.erro() + QLatin1Char('\n') + QString::fromUtf8(texto)));
    QCOMPARE(relido->raiz.valor(QStringLiteral("Topo")), esperado);
    QCOMPARE(EscreveModelo(*relido), texto);
}

void TesteRelatorios::modeloMalformado_data()
{
    QTest::addColumn<QByteArray>("texto");
    QTest::addColumn<QString>("erro");
    QTest::newRow("vazio") << QByteArray("  \n") << "vazio";
    QTest::newRow("só cabeçalho") << QByteArray("NOME=x\n") << "não tem o objeto";
    QTest::newRow("truncado") << QByteArray(
                                     "NOME=x\nobject TppReport r\n  object TppTitleBand t\n    Altura = 3\n")
                              << "Linha 4: o arquivo terminou antes";
    QTest::newRow("texto sem fechar")
        << QByteArray("object TppReport r\n  Script = 'abc\nend\n") << "Linha 2: texto sem";
    QTest::newRow("continuação até o fim")
        << QByteArray("object TppReport r\n  Script = 'abc' +\n") << "Linha 2: texto continuado";
    QTest::newRow("end a mais") << QByteArray("object TppReport r\nend\nend\n") << "Linha 3";
    QTest::newRow("propriedade sem valor")
        << QByteArray("object TppReport r\n  Altura =\nend\n") << "Linha 2";
    QTest::newRow("valor com lixo") << QByteArray("object TppReport r\n  Altura = 3; drop\nend\n")
                                    << "Linha 2: valor inválido";
    QTest::newRow("código de caractere")
        << QByteArray("object TppReport r\n  Texto = #99999999\nend\n") << "Linha 2";
    // Forty nested subreport objects with no end: the expected message is the nesting limit, not
    // the text ending early.
    QByteArray fundo = "object TppReport r\n";
    for (int i = 0; i < 40; ++i)
        fundo += "object TppSubReport s\n";
    QTest::newRow("aninhado demais") << fundo << "aninhados demais";
}

void TesteRelatorios::modeloMalformado()
{
    QFETCH(QByteArray, texto);
    QFETCH(QString, erro);
    const Resultado<ModeloRelatorio> r = LeModelo(texto);
    QVERIFY(!r.ok());
    QVERIFY2(r.erro().contains(erro), qPrintable(r.erro()));
}

namespace {

// Parses a root report wrapped around the given body and returns its first child, the data view
// under test. On a parse error it logs the message and returns an empty object.
ObjetoModelo Visao(const QString& corpo)
{
    const QByteArray texto = "object TppReport r\n" + corpo.toUtf8() + "\nend\n";
    const Resultado<ModeloRelatorio> m = LeModelo(texto);
    if (!m) qWarning() << m.erro();
    return m ? m->raiz.filhos.value(0) : ObjetoModelo();
}

// Builds one TdaCriteria object in template text. With a field it adds the operator, the value and
// a TdaField naming the column and its type. Without one it is a bare entry such as dacrBegin,
// dacrOR or dacrEnd. Single quotes in the value are doubled so the template string stays well
// formed: x' or 1=1 -- is written as 'x'' or 1=1 --'.
QString Criterio(const QString& tipo, const QString& campo = {}, const QString& op = {},
                 const QString& valor = {}, const QString& tipoCampo = QStringLiteral("dtString"))
{
    QString s = QStringLiteral("object TdaCriteria\nCriteriaType = %1\n").arg(tipo);
    if (!campo.isEmpty())
        s += QStringLiteral("Operador = '%1'\nValor = '%2'\nobject TdaField\nCampo = '%3'\nTipo = %4\nend\n")
                 .arg(op, QString(valor).replace(QLatin1Char('\''), QStringLiteral("''")), campo, tipoCampo);
    return s + QStringLiteral("end\n");
}

} // namespace

// Traces how a view becomes SQL with bound values. Each field condition becomes a placeholder, and
// dacrBegin/dacrOR/dacrEnd become the parentheses and the or. BETWEEN '1,3' on an integer field
// gives two integer values, 1 and 3. The dd/mm/yyyy date becomes ISO year-month-day text.
// MontaConsulta's second argument, 7, is bound for the user condition added after the criteria,
// and Ordem becomes the order by.
void TesteRelatorios::consultaComValoresVinculados()
{
    const QString corpo =
        QStringLiteral(
            "object TdaDataView v\nTabela = 'biblia b inner join livros l on (b.livro = l.livro)'\n"
            "Ordem = 'b.capitulo, b.versiculo desc'\n"
            "object TdaSelectField\nCampo = 'b.texto'\nend\n") +
        Criterio(QStringLiteral("dacrField"), QStringLiteral("b.livro"), QStringLiteral("="),
                 QStringLiteral("x' or 1=1 --")) +
        Criterio(QStringLiteral("dacrBegin")) +
        Criterio(QStringLiteral("dacrField"), QStringLiteral("b.capitulo"), QStringLiteral("BETWEEN"),
                 QStringLiteral("1,3"), QStringLiteral("dtInteger")) +
        Criterio(QStringLiteral("dacrOR")) +
        Criterio(QStringLiteral("dacrField"), QStringLiteral("b.data"), QStringLiteral(">="),
                 QStringLiteral("31/01/2009"), QStringLiteral("dtDate")) +
        Criterio(QStringLiteral("dacrEnd")) + QStringLiteral("end");
    const ObjetoModelo v = Visao(corpo);
    const Resultado<ConsultaVisao> c = MontaConsulta(v, 7);
    QVERIFY2(c.ok(), qPrintable(c.erro()));
    QCOMPARE(c->sql,
             QStringLiteral(
                 "select b.texto as texto from biblia b inner join livros l on (b.livro = l.livro) "
                 "where (b.livro = ? and (b.capitulo between ? and ? or b.data >= ?)) and b.usuario = ? "
                 "order by b.capitulo, b.versiculo desc"));
    // The quoted text holding "or 1=1" arrives unchanged as the first bound value and never
    // becomes part of the SQL string.
    QCOMPARE(c->valores,
             (QVariantList{QStringLiteral("x' or 1=1 --"), 1LL, 3LL, QStringLiteral("2009-01-31"), 7}));
    // The criteria as the catalogue sees them, and a new value.
    QList<CriterioRelatorio> cs = CriteriosVisao(v);
    // Of the six criteria entries, only the three field conditions are listed; the grouping
    // entries are left out.
    QCOMPARE(cs.size(), 3);
    QCOMPARE(cs.at(1).operador, QStringLiteral("BETWEEN"));
    QCOMPARE(cs.at(2).tipo, QStringLiteral("dtDate"));
}

// Each row expects one validation error. Table and column names are checked against the database.
// Table text holding a second statement or a subquery is refused as invalid. An operator outside
// the known set is refused, as is a day and month that cannot exist. A begin without its end is
// reported.
void TesteRelatorios::visaoInvalida_data()
{
    QTest::addColumn<QString>("corpo");
    QTest::addColumn<QString>("erro");
    const QString campo = QStringLiteral("object TdaSelectField\nCampo = 'nome'\nend\n");
    QTest::newRow("tabela inexistente") << "object TdaDataView v\nTabela = 'naoexiste'\n" + campo + "end"
                                        << "naoexiste";
    QTest::newRow("coluna inexistente")
        << "object TdaDataView v\nTabela = 'livros'\nobject TdaSelectField\nCampo = 'semcoluna'\nend\nend"
        << "semcoluna";
    QTest::newRow("SQL na tabela") << "object TdaDataView v\nTabela = 'livros; drop table livros'\n" + campo +
                                          "end"
                                   << "inválida";
    QTest::newRow("subconsulta na tabela")
        << "object TdaDataView v\nTabela = '(select 1) x'\n" + campo + "end"
        << "inválida";
    QTest::newRow("operador desconhecido")
        << "object TdaDataView v\nTabela = 'livros'\n" + campo +
               Criterio(QStringLiteral("dacrField"), QStringLiteral("nome"), QStringLiteral("OR 1=1"),
                        QStringLiteral("x")) +
               "end"
        << "operador";
    QTest::newRow("data inválida") << "object TdaDataView v\nTabela = 'livros'\n" + campo +
                                          Criterio(QStringLiteral("dacrField"), QStringLiteral("nome"),
                                                   QStringLiteral("="), QStringLiteral("32/13/2009"),
                                                   QStringLiteral("dtDate")) +
                                          "end"
                                   << "Data inválida";
    QTest::newRow("grupo sem fim") << "object TdaDataView v\nTabela = 'livros'\n" + campo +
                                          Criterio(QStringLiteral("dacrBegin")) + "end"
                                   << "sem fim";
}

void TesteRelatorios::visaoInvalida()
{
    QFETCH(QString, corpo);
    QFETCH(QString, erro);
    // The view from Visao is run directly, without a report around it.
    const Resultado<DadosRelatorio> r = ExecutaVisao(Visao(corpo));
    QVERIFY(!r.ok());
    QVERIFY2(r.erro().contains(erro), qPrintable(r.erro()));
}

// The wording depends on the request. With versiculos set it names the verse or verse range;
// otherwise the chapter or chapter range. A range whose two ends are equal is written as a single
// item. v1 and v2 are 0 when verses are not asked for.
void TesteRelatorios::tituloTrecho_data()
{
    QTest::addColumn<int>("c1");
    QTest::addColumn<int>("c2");
    QTest::addColumn<bool>("versiculos");
    QTest::addColumn<int>("v1");
    QTest::addColumn<int>("v2");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("versículos 16 a 18")
        << 3 << 3 << true << 16 << 18
        << QStringLiteral("Trecho retirado do livro de Livro, capítulo 3 versículo 16 a 18.");
    QTest::newRow("um versículo") << 3 << 3 << true << 16 << 16
                                  << QStringLiteral(
                                         "Trecho retirado do livro de Livro, capítulo 3 versículo 16.");
    QTest::newRow("capítulos 1 a 50")
        << 1 << 50 << false << 0 << 0
        << QStringLiteral("Trecho retirado do livro de Livro, capítulo 1 a 50.");
    QTest::newRow("um capítulo inteiro")
        << 23 << 23 << false << 0 << 0 << QStringLiteral("Trecho retirado do livro de Livro, capítulo 23.");
}

void TesteRelatorios::tituloTrecho()
{
    QFETCH(int, c1);
    QFETCH(int, c2);
    QFETCH(bool, versiculos);
    QFETCH(int, v1);
    QFETCH(int, v2);
    QFETCH(QString, esperado);
    // The request is built positionally: book code and name, then first and last chapter, the
    // verse flag, and first and last verse, in the order the columns name.
    QCOMPARE(TituloTrecho({QStringLiteral("LV"), QStringLiteral("Livro"), c1, c2, versiculos, v1, v2}),
             esperado);
}

// Builds the excerpt report for a request. On failure it logs the reason and returns a default
// Relatorio, so the caller goes on and its own checks on the generated document decide the
// outcome, with the reason in the log.
Relatorio TesteRelatorios::trecho(const PedidoTrecho& p)
{
    Resultado<Relatorio> r = RelatorioTrecho(p);
    if (!r) qWarning() << r.erro();
    return r.valorOu(Relatorio());
}

namespace {

// Resolves a page's text items with its page number and the total, so items such as the "Página i
// de N" footer show their final text. Items of other kinds are skipped.
QStringList Textos(const PaginaRelatorio& p, int pagina, int total)
{
    QStringList l;
    for (const ItemImpresso& it : p.itens)
        if (it.tipo == ItemImpresso::Tipo::Texto) l << TextoItem(it, pagina, total);
    return l;
}

} // namespace

void TesteRelatorios::trechoPaginado()
{
    // Gênesis 1 to 50 of the fake Bible: 150 verses, a group box per chapter.
    const Resultado<DocumentoRelatorio> d =
        trecho({QStringLiteral("GN"), QStringLiteral("Gênesis"), 1, 50, false, 1, 1}).gera();
    QVERIFY2(d.ok(), qPrintable(d.erro()));
    // The total page count is what Textos needs to resolve each page's footer.
    const int total = d->paginas.size();
    QVERIFY(total >= 2);
    QCOMPARE(d->linhasDetalhe.size(), 150);
    // On each page the footer and the fixed clock text must appear. Chapter headings and chapter
    // boxes are counted across pages. Every item must end above 297 − 5.027 mm, with 0.01 of
    // slack.
    int caixas = 0, capitulos = 0;
    for (int i = 0; i < total; ++i) {
        const QStringList t = Textos(d->paginas.at(i), i + 1, total);
        QVERIFY(t.contains(QStringLiteral("Página %1 de %2").arg(i + 1).arg(total)));
        QVERIFY(t.contains(QStringLiteral("Bíblia Tessar")));
        QVERIFY(t.contains(QStringLiteral("04/03/2026 10:20")));
        capitulos += t.filter(QRegularExpression(QStringLiteral("^Capítulo \\d+$"))).size();
        // Only the last box and the last verse on each page are kept. If the page's last box were
        // not above its last verse, the box would sit alone at the bottom.
        double ultimaCaixa = -1, ultimoVersiculo = -1;
        for (const ItemImpresso& it : d->paginas.at(i).itens) {
            if (it.nome == QLatin1String("shpCapitulo")) ultimaCaixa = it.retangulo.y();
            if (it.nome == QLatin1String("dbTexto")) ultimoVersiculo = it.retangulo.y();
            if (it.nome == QLatin1String("shpCapitulo")) ++caixas;
            QVERIFY2(it.retangulo.bottom() <= 297 - 5.027 + 0.01,
                     qPrintable(it.nome)); // nothing below the margin
        }
        QVERIFY2(ultimoVersiculo > ultimaCaixa,
                 "a chapter box ends a page alone"); // kept with its first verse
    }
    QCOMPARE(capitulos, 50);
    QCOMPARE(caixas, 50);
    const QStringList primeira = Textos(d->paginas.first(), 1, total);
    QVERIFY(primeira.contains(QStringLiteral("Trechos da Bíblia")));
    QVERIFY(primeira.contains(QStringLiteral("Trecho retirado do livro de Gênesis, capítulo 1 a 50.")));
    QVERIFY(primeira.contains(QStringLiteral("Texto GN 1:1"))); // stored blanks trimmed
    QVERIFY(!Textos(d->paginas.at(1), 2, total).contains(QStringLiteral("Trechos da Bíblia"))); // title once

    // Salmos 23 to 23 with verses 2 to 3: only those, in order.
    const Resultado<DocumentoRelatorio> s =
        trecho({QStringLiteral("SL"), QStringLiteral("Salmos"), 23, 23, true, 2, 3}).gera();
    QVERIFY2(s.ok(), qPrintable(s.erro()));
    QCOMPARE(s->linhasDetalhe.size(), 2);
    // The first value of the first detail row is 2, equal to the requested v1, so the rows start
    // where the request says.
    QCOMPARE(s->linhasDetalhe.at(0).value(0).toInt(), 2);
    QVERIFY(
        Textos(s->paginas.first(), 1, 1)
            .contains(QStringLiteral("Trecho retirado do livro de Salmos, capítulo 23 versículo 2 a 3.")));
}

// Chapters 5 to 2 select no rows. The report still yields one page with the title and the footer,
// and no chapter heading is printed.
void TesteRelatorios::trechoSemLinhas()
{
    // First chapter above the last: the bands print without any detail and nothing fails.
    const Resultado<DocumentoRelatorio> d =
        trecho({QStringLiteral("GN"), QStringLiteral("Gênesis"), 5, 2, false, 1, 1}).gera();
    QVERIFY2(d.ok(), qPrintable(d.erro()));
    QCOMPARE(d->paginas.size(), 1);
    QCOMPARE(d->linhasDetalhe.size(), 0);
    const QStringList t = Textos(d->paginas.first(), 1, 1);
    QVERIFY(t.contains(QStringLiteral("Trechos da Bíblia")));
    QVERIFY(t.contains(QStringLiteral("Página 1 de 1")));
    QVERIFY(t.filter(QStringLiteral("Capítulo")).isEmpty());
}

// Formato uses day/month/year tokens, and hh:nn gives hours and minutes, as 19:05 shows. Texts
// that are not dates, an impossible date and an empty value print as stored. With no format the
// ISO text is shown as it is.
void TesteRelatorios::formatoDeData_data()
{
    QTest::addColumn<QString>("gravado");
    QTest::addColumn<QString>("formato");
    QTest::addColumn<QString>("esperado");
    const struct
    {
        const char* nome;
        const char* gravado;
        const char* formato;
        const char* esperado;
    } casos[] = {
        {"data", "2026-03-01", "dd/mm/yyyy", "01/03/2026"},
        {"data e hora", "2026-03-01 19:05:00", "dd/mm/yyyy hh:nn", "01/03/2026 19:05"},
        {"vazio", "", "dd/mm/yyyy", ""},
        {"não é data", "texto livre", "dd/mm/yyyy", "texto livre"},
        {"data impossível", "2026-02-31", "dd/mm/yyyy", "2026-02-31"},
        {"sem formato", "2026-03-01", "", "2026-03-01"},
    };
    for (const auto& c : casos)
        QTest::newRow(c.nome) << QString::fromUtf8(c.gravado) << QString::fromUtf8(c.formato)
                              << QString::fromUtf8(c.esperado);
}

// A field's Formato shows the database's ISO dates the Brazilian way and leaves other texts alone.
void TesteRelatorios::formatoDeData()
{
    // Each row empties Dicionario and stores one value. It then builds a template whose detail
    // band prints that field through dbData, adding Formato only when the row has one.
    QFETCH(QString, gravado);
    QFETCH(QString, formato);
    QFETCH(QString, esperado);
    QVERIFY(ExecutaSQL(QStringLiteral("delete from Dicionario"), {}).ok());
    QVERIFY(ExecutaSQL(QStringLiteral("insert into Dicionario (Palavra) values (?)"), {gravado}).ok());
    QString texto = QStringLiteral("object TppReport r\n"
                                   "object TdaDataView v\nTabela = 'Dicionario'\n"
                                   "object TdaSelectField\nCampo = 'Palavra'\nApelido = 'palavra'\nend\nend\n"
                                   "object TppDetailBand d\nAltura = 5\nobject TppDBText dbData\n"
                                   "Largura = 50\nAltura = 5\nCampo = 'palavra'\n");
    if (!formato.isEmpty()) texto += QStringLiteral("Formato = '%1'\n").arg(formato);
    texto += QStringLiteral("end\nend\nend\n");
    const Resultado<ModeloRelatorio> m = LeModelo(texto.toUtf8());
    QVERIFY2(m.ok(), qPrintable(m.erro()));
    Resultado<Relatorio> r = Relatorio::deModelo(*m);
    QVERIFY2(r.ok(), qPrintable(r.erro()));
    const Resultado<DocumentoRelatorio> d = r->gera();
    QVERIFY2(d.ok(), qPrintable(d.erro()));
    QStringList vistos;
    for (const ItemImpresso& it : d->paginas.value(0).itens)
        if (it.nome == QLatin1String("dbData")) vistos << it.texto;
    // At most one item is expected because Dicionario holds one row. The empty-value row may print
    // none, and value(0) then gives an empty text that still matches.
    QVERIFY(vistos.size() <= 1); // an empty field may print nothing
    QCOMPARE(vistos.value(0), esperado);
}

void TesteRelatorios::ordemDasBandas_data()
{
    QTest::addColumn<bool>("logotipo");
    QTest::newRow("com logotipo") << true;
    QTest::newRow("sem logotipo") << false;
}

// The first page opens with the title block (the logo, when one is set), then the page header,
// then the column headings and the rows; the next pages with the header and the headings. A
// title band that shrinks takes no room without its logo. The spreadsheet's columns are named
// by the headings above them and hold what the page shows.
void TesteRelatorios::ordemDasBandas()
{
    // With a logo, the picture is saved in the data folder and its path stored in configGlobal,
    // which the image element reads through its PegaPathLogo() expression.
    QFETCH(bool, logotipo);
    QString logo;
    if (logotipo) {
        logo = m_pasta.caminho() + QStringLiteral("logo.png");
        QImage img(300, 100, QImage::Format_RGB32); // 3:1
        img.fill(Qt::darkBlue);
        QVERIFY(img.save(logo));
    }
    // Without a logo the path is set to an empty text, so the image has nothing to show and the
    // shrinking title band takes no height.
    QVERIFY(ExecutaSQL(QStringLiteral("update configGlobal set path_logo = ?"), {logo}).ok());
    QVERIFY(ExecutaSQL(QStringLiteral("delete from Dicionario"), {}).ok());
    // Eighty rows of 5 mm cannot fit on one page, which forces later pages where the header and
    // the headings must repeat. The blanks around each word are there for the trimming checks.
    for (int i = 0; i < 80; ++i)
        QVERIFY(ExecutaSQL(QStringLiteral("insert into Dicionario (Palavra) values (?)"),
                           {QStringLiteral(" palavra %1 ").arg(i, 2, 10, QLatin1Char('0'))})
                    .ok());
    // dbSemTitulo starts at 120 mm, to the right of both heading labels (0–40 and 45–105 mm), so
    // its spreadsheet column is named by its field, palavra. The blanks in lbColuna2's text are
    // trimmed in the column name.
    const QByteArray texto =
        "object TppReport r\n"
        "object TdaDataView v\nTabela = 'Dicionario'\nOrdem = 'Palavra'\n"
        "object TdaSelectField\nCampo = 'Palavra'\nApelido = 'palavra'\nend\nend\n"
        "object TppHeaderBand h\nAltura = 10\nobject TppLabel lbCabecalho\nLargura = 50\nAltura = 5\n"
        "Texto = 'Cabeçalho'\nend\nend\n"
        "object TppTitleBand t\nAltura = 30\nEncolhe = True\nEspacoDepois = 2\n"
        "object TppImage imgLogo\nLargura = 60\nAltura = 18\nExpressao = 'PegaPathLogo()'\n"
        "Proporcional = True\nAlinhamento = taCenter\nend\nend\n"
        "object TppColumnHeaderBand c\nAltura = 6\n"
        "object TppLabel lbColuna1\nLargura = 40\nAltura = 5\nTexto = 'Palavra aparada'\nend\n"
        "object TppLabel lbColuna2\nEsquerda = 45\nLargura = 60\nAltura = 5\nTexto = ' Como está '\nend\n"
        "end\n"
        "object TppDetailBand d\nAltura = 5\n"
        "object TppDBText dbAparada\nLargura = 40\nAltura = 5\nCampo = 'palavra'\nAparar = True\nend\n"
        "object TppDBText dbInteira\nEsquerda = 50\nLargura = 40\nAltura = 5\nCampo = 'palavra'\nend\n"
        "object TppDBText dbSemTitulo\nEsquerda = 120\nLargura = 20\nAltura = 5\nCampo = 'palavra'\nend\n"
        "end\nend\n";
    const Resultado<ModeloRelatorio> m = LeModelo(texto);
    QVERIFY2(m.ok(), qPrintable(m.erro()));
    Resultado<Relatorio> r = Relatorio::deModelo(*m);
    QVERIFY2(r.ok(), qPrintable(r.erro()));
    const Resultado<DocumentoRelatorio> d = r->gera();
    QVERIFY2(d.ok(), qPrintable(d.erro()));
    QVERIFY(d->paginas.size() >= 2);
    for (int i = 0; i < d->paginas.size(); ++i) {
        QRectF imagem, cabecalho, colunas;
        // Starts very high so that the minimum picks the top of the page's first data item.
        double linhas = 1e9;
        for (const ItemImpresso& it : d->paginas[i].itens) {
            if (it.nome == QLatin1String("imgLogo")) imagem = it.retangulo;
            if (it.nome == QLatin1String("lbCabecalho")) cabecalho = it.retangulo;
            if (it.nome == QLatin1String("lbColuna1")) colunas = it.retangulo;
            if (it.nome.startsWith(QLatin1String("db"))) linhas = qMin(linhas, it.retangulo.top());
        }
        QVERIFY(cabecalho.isValid() && colunas.isValid());
        QVERIFY(cabecalho.bottom() <= colunas.top() + 1e-6);
        QVERIFY(colunas.bottom() <= linhas + 1e-6);
        // On pages after the first, and on the first page without a logo, the title takes no room,
        // so the page header sits at the 5 mm top margin.
        if (i > 0 || !logotipo) {
            QVERIFY(imagem.isNull());
            QCOMPARE(cabecalho.top(), 5.0); // right at the top margin
            continue;
        }
        // 60 × 18 mm box: the 3:1 picture is 54 × 18, centred, then 2 mm before the header.
        QCOMPARE(imagem.top(), 5.0);
        QVERIFY(qAbs(imagem.width() - 54) < 1e-6 && qAbs(imagem.height() - 18) < 1e-6);
        QVERIFY(qAbs(imagem.left() - (5 + 3)) < 1e-6);
        QVERIFY(qAbs(cabecalho.top() - (5 + 18 + 2)) < 1e-6);
    }
    QCOMPARE(d->colunasDetalhe, (QStringList{QStringLiteral("Palavra aparada"), QStringLiteral("Como está"),
                                             QStringLiteral("palavra")}));
    // The first row in Palavra order. Aparar strips the blanks for dbAparada, while the other two
    // columns keep the stored " palavra 00 ".
    QCOMPARE(d->linhasDetalhe.value(0),
             (QVariantList{QStringLiteral("palavra 00"), QStringLiteral(" palavra 00 "),
                           QStringLiteral(" palavra 00 ")}));
}

void TesteRelatorios::cabecalhoDeGrupoRepetido_data()
{
    QTest::addColumn<bool>("repete");
    QTest::newRow("repete") << true;
    QTest::newRow("só no início") << false;
}

// Three books (150, 120 and 30 verses), grouped by book: with RepeteCabecalho every page shows the
// book it goes on with, right under the page header; without it only the pages where a book
// starts do. The summary's page shows no repeated header.
void TesteRelatorios::cabecalhoDeGrupoRepetido()
{
    // The criterion codigo <= 300 keeps the first 300 rows in code order. The summary band is 250
    // mm tall, and the test expects it alone on the last page, which therefore has no group
    // header.
    QFETCH(bool, repete);
    QString texto = QStringLiteral(
        "object TppReport r\n"
        "object TdaDataView v\nTabela = 'biblia'\nOrdem = 'codigo'\n"
        "object TdaSelectField\nCampo = 'livro'\nApelido = 'livro'\nend\n"
        "object TdaSelectField\nCampo = 'texto'\nApelido = 'texto'\nend\n"
        "object TdaCriteria\nCriteriaType = dacrField\nOperador = '<='\nValor = '300'\n"
        "object TdaField\nCampo = 'codigo'\nTipo = dtInteger\nend\nend\nend\n"
        "object TppHeaderBand h\nAltura = 10\nobject TppLabel lbTopo\nLargura = 50\nAltura = 5\n"
        "Texto = 'Topo'\nend\nend\n"
        "object TppGroup g\nCampo = 'livro'\n");
    if (repete) texto += QStringLiteral("RepeteCabecalho = True\n");
    texto += QStringLiteral(
        "object TppGroupHeaderBand gh\nAltura = 8\nobject TppDBText dbLivro\nLargura = 50\nAltura = 6\n"
        "Campo = 'livro'\nend\nend\nend\n"
        "object TppDetailBand d\nAltura = 5\nobject TppDBText dbTexto\nLargura = 150\nAltura = 5\n"
        "Campo = 'texto'\nend\nend\n"
        "object TppSummaryBand s\nAltura = 250\nobject TppLabel lbFim\nLargura = 50\nAltura = 5\n"
        "Texto = 'Fim'\nend\nend\nend\n");
    const Resultado<ModeloRelatorio> m = LeModelo(texto.toUtf8());
    QVERIFY2(m.ok(), qPrintable(m.erro()));
    Resultado<Relatorio> r = Relatorio::deModelo(*m);
    QVERIFY2(r.ok(), qPrintable(r.erro()));
    const Resultado<DocumentoRelatorio> d = r->gera();
    QVERIFY2(d.ok(), qPrintable(d.erro()));
    QVERIFY(d->paginas.size() >= 6);
    QStringList livros; // per page: the group header's text, "" when none
    for (const PaginaRelatorio& p : d->paginas) {
        QString livro;
        double topoLivro = -1, topoTexto = 1e9;
        for (const ItemImpresso& it : p.itens) {
            // Only the first group header on each page is recorded: its text, and its top, which
            // is compared with the page's first row.
            if (it.nome == QLatin1String("dbLivro") && livro.isEmpty()) {
                livro = it.texto;
                topoLivro = it.retangulo.top();
            }
            if (it.nome == QLatin1String("dbTexto")) topoTexto = qMin(topoTexto, it.retangulo.top());
        }
        if (repete && !livro.isEmpty()) QVERIFY(topoLivro < topoTexto); // above the page's first row
        livros << livro;
    }
    QCOMPARE(livros.first(), QStringLiteral("GN"));
    QCOMPARE(livros.last(), QString()); // the summary's own page
    // Counts the pages that show a group header. With repetition that is every page but the
    // summary's; without it, only the three where a book begins.
    const int comCabecalho = int(livros.size() - livros.count(QString()));
    if (repete)
        QCOMPARE(comCabecalho, int(livros.size()) - 1);
    else
        QCOMPARE(comCabecalho, 3); // the pages where GN, ÊX and LV start
}

// Worked example for "dois níveis". Rows 1 and 2 have parent 0, which is not a row, so both are
// roots. 3 and 6 go under 1, 4 under 3, and 5 under 2, with children in code order, giving 1:0 3:1
// 4:2 6:1 2:0 5:1. A missing parent makes a root, and a row may come before its parent. A cycle or
// a row that is its own parent still yields each row once.
void TesteRelatorios::arvore_data()
{
    QTest::addColumn<QString>("linhas");   // codigo>pai, in the view's order
    QTest::addColumn<QString>("esperado"); // codigo:depth in the tree's order
    QTest::newRow("dois níveis") << "1>0 2>0 3>1 4>3 5>2 6>1"
                                 << "1:0 3:1 4:2 6:1 2:0 5:1";
    QTest::newRow("pai fora das linhas") << "7>99 8>7"
                                         << "7:0 8:1";
    QTest::newRow("filho antes do pai") << "3>1 1>0"
                                        << "1:0 3:1";
    QTest::newRow("ciclo") << "2>1 1>2 5>0"
                           << "1:0 2:1 5:0";
    QTest::newRow("pai de si mesmo") << "4>4"
                                     << "4:0";
    QTest::newRow("vazia") << ""
                           << "";
}

// Rows of a tree table (prayers, plans) come out as the tree windows show them: by code, each
// child under its parent.
void TesteRelatorios::arvore()
{
    QFETCH(QString, linhas);
    QFETCH(QString, esperado);
    DadosRelatorio d;
    // Rows carry description, code and parent. OrdenaArvore reorders them in place and appends a
    // nivel column, so value(1) is the code and value(3) the depth.
    d.colunas = {QStringLiteral("descricao"), QStringLiteral("codigo"), QStringLiteral("codigoPai")};
    for (const QString& l : linhas.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        d.linhas.append({QStringLiteral("item ") + l, l.section(QLatin1Char('>'), 0, 0).toInt(),
                         l.section(QLatin1Char('>'), 1, 1).toInt()});
    QVERIFY(OrdenaArvore(d, QStringLiteral("codigo"), QStringLiteral("codigoPai")).ok());
    QCOMPARE(d.colunas.last(), QStringLiteral("nivel"));
    QStringList lido;
    for (const QVariantList& l : d.linhas)
        lido << l.value(1).toString() + QLatin1Char(':') + l.value(3).toString();
    QCOMPARE(lido.join(QLatin1Char(' ')), esperado);
    // Naming a parent column that does not exist is an error, not an empty result.
    QVERIFY(!OrdenaArvore(d, QStringLiteral("codigo"), QStringLiteral("naoExiste")).ok());
}

void TesteRelatorios::expressaoPorLinha_data()
{
    QTest::addColumn<QString>("expressao");
    QTest::addColumn<QString>("esperado"); // for n = 1, 2, 3
    QTest::newRow("campo da linha") << "'-'.repeat(n) + 'x'"
                                    << "-x|--x|---x";
    QTest::newRow("comentário no fim") << "n * 2 // dobro"
                                       << "2|4|6";
    QTest::newRow("não é uma só expressão") << "var d = n + 1; d"
                                            << "2|3|4";
    QTest::newRow("erro") << "naoExiste + n"
                          << "erro";
}

// An element's expression, compiled once, sees each row's fields.
void TesteRelatorios::expressaoPorLinha()
{
    QFETCH(QString, expressao);
    QFETCH(QString, esperado);
    ScriptRelatorio script;
    QStringList lidos;
    for (int n = 1; n <= 3; ++n) {
        // The global n is redefined before each evaluation, standing for the current row's field,
        // while the expression text stays the same.
        script.defineGlobal(QStringLiteral("n"), n);
        const Resultado<QVariant> r = script.avaliaExpressao(expressao, QStringLiteral("db1"));
        // The first failure stops the loop, and its message must name the element, db1.
        if (!r) {
            QVERIFY(r.erro().contains(QStringLiteral("db1")));
            lidos << QStringLiteral("erro");
            break;
        }
        lidos << (r->typeId() == QMetaType::QString ? r->toString() : QString::number(r->toDouble()));
    }
    QCOMPARE(lidos.join(QLatin1Char('|')), esperado);
}

void TesteRelatorios::memoLongoAtravessaPaginas()
{
    // The template is built in code. It has a 10 mm title band holding one 190 mm memo of more
    // than 100000 characters, and an 8 mm footer band with a page-count variable. The memo must be
    // split over more than five pages.
    ModeloRelatorio m;
    m.raiz.tipo = QStringLiteral("TppReport");
    ObjetoModelo titulo;
    titulo.tipo = QStringLiteral("TppTitleBand");
    titulo.define(QStringLiteral("Altura"), 10);
    ObjetoModelo memo;
    memo.tipo = QStringLiteral("TppMemo");
    memo.nome = QStringLiteral("mmLongo");
    memo.define(QStringLiteral("Largura"), 190);
    memo.define(QStringLiteral("Altura"), 5);
    memo.define(QStringLiteral("Topo"), 5);
    QString texto;
    for (int i = 0; texto.size() < 100000; ++i)
        texto += QStringLiteral("palavra%1 ").arg(i);
    memo.define(QStringLiteral("Texto"), texto);
    titulo.filhos << memo;
    ObjetoModelo rodape;
    rodape.tipo = QStringLiteral("TppFooterBand");
    rodape.define(QStringLiteral("Altura"), 8);
    ObjetoModelo pagina;
    pagina.tipo = QStringLiteral("TppSystemVariable");
    pagina.define(QStringLiteral("Tipo"), QStringLiteral("vtPageSetDesc"));
    rodape.filhos << pagina;
    m.raiz.filhos << titulo << rodape;
    Resultado<Relatorio> r = Relatorio::deModelo(m);
    QVERIFY2(r.ok(), qPrintable(r.erro()));
    const Resultado<DocumentoRelatorio> d = r->gera();
    QVERIFY2(d.ok(), qPrintable(d.erro()));
    QVERIFY(d->paginas.size() > 5);
    // Every word once, in order, none below the footer.
    QString junto;
    for (int i = 0; i < d->paginas.size(); ++i)
        for (const ItemImpresso& it : d->paginas.at(i).itens) {
            if (it.nome != QLatin1String("mmLongo")) continue;
            // Each piece must end above 297 − 5 − 8 mm, that is, above the bottom margin and the 8
            // mm footer, with 0.01 of slack.
            QVERIFY(it.retangulo.bottom() <= 297 - 5 - 8 + 0.01);
            junto += it.texto + QLatin1Char(' ');
        }
    // Rejoining the pieces with blanks and normalising whitespace must give back the original
    // words, so no word is lost, repeated or reordered at a page break.
    QCOMPARE(junto.simplified(), texto.simplified());

    // The same memo in the page header, which is never split: one overfull page, no endless paging.
    ModeloRelatorio cabecalho = m;
    // The title band is the root's first child, appended first above; only its type changes.
    cabecalho.raiz.filhos.first().tipo = QStringLiteral("TppHeaderBand");
    const Resultado<DocumentoRelatorio> c = Relatorio::deModelo(cabecalho)->gera();
    QVERIFY2(c.ok(), qPrintable(c.erro()));
    // A band that is never split and is taller than the page ends in a single page, instead of new
    // pages being opened forever.
    QCOMPARE(c->paginas.size(), 1);
}

// Runs an external reader and returns its standard output. A timeout of 60 s or a nonzero exit
// returns "FALHOU: " plus standard error instead, so the caller's text checks fail with the
// reader's complaint in the message.
QString TesteRelatorios::executa(const QString& programa, const QStringList& args)
{
    QProcess p;
    p.start(programa, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("FALHOU: ") + QString::fromUtf8(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput());
}

void TesteRelatorios::pdfLidoPeloPdftotext()
{
    // Three verses of one chapter fit on one page, hence "Página 1 de 1" among the expected texts.
    const Resultado<DocumentoRelatorio> d =
        trecho({QStringLiteral("JO"), QStringLiteral("João"), 3, 3, true, 1, 3}).gera();
    QVERIFY(d.ok());
    const QString arquivo = m_pasta.caminho() + QStringLiteral("trecho.pdf");
    QVERIFY(SalvaPDF(*d, arquivo).ok());
    // -layout keeps the page's line layout, and "-" sends the text to standard output for executa
    // to return.
    const QString texto =
        executa(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    for (const QString& esperado :
         {QStringLiteral("Trechos da Bíblia"),
          QStringLiteral("Trecho retirado do livro de João, capítulo 3 versículo 1 a 3."),
          QStringLiteral("Capítulo 3"), QStringLiteral("Texto JO 3:2"), QStringLiteral("Página 1 de 1"),
          QStringLiteral("Bíblia Tessar"), QStringLiteral("04/03/2026 10:20")})
        QVERIFY2(texto.contains(esperado), qPrintable(esperado + QStringLiteral(" em: ") + texto));
}

void TesteRelatorios::rtfLidoPeloPandoc()
{
    const Resultado<DocumentoRelatorio> d =
        trecho({QStringLiteral("JO"), QStringLiteral("João"), 3, 3, true, 1, 2}).gera();
    QVERIFY(d.ok());
    const QString arquivo = m_pasta.caminho() + QStringLiteral("trecho.rtf");
    QVERIFY(SalvaRTF(*d, arquivo).ok());
    // pandoc converts the RTF to plain text on standard output, which is then searched for the
    // title, a verse, the chapter heading and the footer.
    const QString texto =
        executa(QStringLiteral("pandoc"), {QStringLiteral("-f"), QStringLiteral("rtf"), QStringLiteral("-t"),
                                           QStringLiteral("plain"), arquivo});
    for (const QString& esperado : {QStringLiteral("Trechos da Bíblia"), QStringLiteral("Texto JO 3:1"),
                                    QStringLiteral("Capítulo 3"), QStringLiteral("Página 1 de 1")})
        QVERIFY2(texto.contains(esperado), qPrintable(esperado + QStringLiteral(" em: ") + texto));
}

void TesteRelatorios::xlsxLidoPeloOpenpyxl()
{
    // The document is filled by hand with no pages; only the title, the detail column names and
    // the rows are set for the spreadsheet.
    DocumentoRelatorio d;
    d.titulo = QStringLiteral("Planilha: teste/1");
    d.colunasDetalhe = {QStringLiteral("nome"), QStringLiteral("valor"), QStringLiteral("data")};
    // The values cover the cell types: a text with blanks at both ends, a double, a qlonglong, an
    // ISO date text and a null.
    d.linhasDetalhe << QVariantList{QStringLiteral(" ação "), 12.5, QStringLiteral("2026-03-04")}
                    << QVariantList{QStringLiteral("outro"), 3LL, QVariant()};
    const QString arquivo = m_pasta.caminho() + QStringLiteral("dados.xlsx");
    QVERIFY(SalvaXLSX(d, arquivo).ok());
    // The script prints each row as type:value pairs joined by "|", so both the Python type and
    // the value of each cell are compared.
    const QString script =
        QStringLiteral("import sys, openpyxl\n"
                       "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                       "for row in ws.iter_rows(values_only=True):\n"
                       "    print('|'.join(type(v).__name__ + ':' + str(v) for v in row))\n");
    // The system interpreter, where the Debian package puts openpyxl.
    const QString saida =
        executa(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, arquivo});
    // The header row comes back as texts and the blanks are kept. 12.5 is a float and 3 an int.
    // The ISO text is stored as a date that openpyxl reads as a datetime at midnight, and the null
    // is an empty cell read as None.
    QCOMPARE(saida, QStringLiteral("str:nome|str:valor|str:data\n"
                                   "str: ação |float:12.5|datetime:2026-03-04 00:00:00\n"
                                   "str:outro|int:3|NoneType:None\n"));
}

void TesteRelatorios::htmlEImagens()
{
    const Resultado<DocumentoRelatorio> d =
        trecho({QStringLiteral("GN"), QStringLiteral("Gênesis"), 1, 50, false, 1, 1}).gera();
    QVERIFY(d.ok());
    const QString html = m_pasta.caminho() + QStringLiteral("trecho.htm");
    QVERIFY(SalvaHTML(*d, html).ok());
    QFile f(html);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The verse texts are looked up followed by "<", so each match ends where the next tag begins,
    // and the first verse must appear before the last.
    const QString conteudo = QString::fromUtf8(f.readAll());
    // Pages in order: verse texts appear in reading order, and the last page's footer.
    QVERIFY(conteudo.indexOf(QLatin1String("Texto GN 1:1<")) <
            conteudo.indexOf(QLatin1String("Texto GN 50:3<")));
    // The last page's footer prints the total page count in both places.
    QVERIFY(conteudo.contains(QStringLiteral("Página %1 de %1").arg(d->paginas.size())));
    // At 40 dots per inch a 210 mm wide page is 210 × 40 / 25.4 ≈ 330.7, rounded to 331 pixels.
    // One file per page is written, and SalvaImagens returns their names.
    for (const char* formato : {"BMP", "JPG"}) {
        const Resultado<QStringList> nomes = SalvaImagens(
            *d, m_pasta.caminho() + QStringLiteral("pagina.") + QString::fromLatin1(formato).toLower(),
            formato, 40);
        QVERIFY(nomes.ok());
        QCOMPARE(nomes->size(), d->paginas.size());
        const QImage img(nomes->last());
        QVERIFY(!img.isNull());
        QCOMPARE(img.width(), qRound(210 * 40 / 25.4));
    }
    // One page keeps the name given.
    DocumentoRelatorio uma;
    uma.paginas.append(PaginaRelatorio());
    const QString nome = m_pasta.caminho() + QStringLiteral("uma.jpg");
    const Resultado<QStringList> escritos = SalvaImagens(uma, nome, "JPG", 40);
    QVERIFY(escritos.ok());
    QCOMPARE(*escritos, QStringList{nome});
    QVERIFY(!QImage(nome).isNull());
}

void TesteRelatorios::discoCheioNaoDeixaMeioArquivo()
{
    const Resultado<DocumentoRelatorio> d =
        trecho({QStringLiteral("GN"), QStringLiteral("Gênesis"), 1, 50, false, 1, 1}).gera();
    QVERIFY(d.ok());
    const QString arquivo = m_pasta.caminho() + QStringLiteral("cheio.pdf");
    {
        // While the DiscoCheio guard is in scope, both saves must fail. After it is gone, neither
        // file may exist, so a failed save leaves no partial file behind.
        DiscoCheio cheio(2000);
        QVERIFY(cheio.ativo());
        QVERIFY(!SalvaPDF(*d, arquivo).ok());
        QVERIFY(!SalvaXLSX(*d, m_pasta.caminho() + QStringLiteral("cheio.xlsx")).ok());
    }
    QVERIFY(!QFile::exists(arquivo));
    QVERIFY(!QFile::exists(m_pasta.caminho() + QStringLiteral("cheio.xlsx")));
    // A folder that does not exist.
    const Resultado<> r = SalvaHTML(*d, m_pasta.caminho() + QStringLiteral("naoexiste/x.htm"));
    // A folder that does not exist must give a failure with a non-empty message, not a silent
    // success.
    QVERIFY(!r.ok());
    QVERIFY(!r.erro().isEmpty());
}

namespace {

// Parses template text and builds the report; a parse failure is passed on as the result's error
// through falha().
Resultado<Relatorio> RelatorioDeTexto(const QString& texto)
{
    const Resultado<ModeloRelatorio> m = LeModelo(texto.toUtf8());
    if (!m) return m.falha();
    return Relatorio::deModelo(*m);
}

// A report whose title runs one expression, or lists one view's first field.
QString ModeloExpressao(const QString& expressao)
{
    // Single quotes in the expression are doubled so it fits inside the quoted Expressao value.
    return QStringLiteral("object TppReport r\nobject TppTitleBand t\nAltura = 10\nobject TppLabel lbTotal\n"
                          "Expressao = '%1'\nend\nend\nend\n")
        .arg(QString(expressao).replace(QLatin1Char('\''), QStringLiteral("''")));
}

// Builds one data view v with one field aliased valor, an optional criteria block inserted before
// the view's end, and a detail band that prints valor through dbValor.
QString ModeloVisao(const QString& tabela, const QString& campo, const QString& criterio = {})
{
    return QStringLiteral("object TppReport r\nobject TdaDataView v\nTabela = '%1'\nobject TdaSelectField\n"
                          "Campo = '%2'\nApelido = 'valor'\nend\n%3end\nobject TppDetailBand d\nAltura = 5\n"
                          "object TppDBText dbValor\nLargura = 50\nCampo = 'valor'\nend\nend\nend\n")
        .arg(tabela, campo, criterio);
}

} // namespace

// SQL a template shapes stops at the time limit or the row limit with its own message, and the
// engine answers the next report as usual.
void TesteRelatorios::consultaInterrompida_data()
{
    // Each row gives a template, the exact error expected, and whether to lift the row limit.
    QTest::addColumn<QString>("modelo");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<bool>("semLimiteLinhas");
    QTest::newRow("with recursivo sem fim no ExecSQL")
        << ModeloExpressao(QStringLiteral("ExecSQL('with recursive r(n) as (select 1 union all select n + 1 "
                                          "from r) select count(*) from r', '')"))
        << QStringLiteral("ExecSQL no script de lbTotal: ") + TextoConsultaInterrompida(300) << false;
    // Joining biblia with itself goes past LimiteLinhasVisao, so this row expects the row-limit
    // message for view v rather than a timeout.
    QTest::newRow("junção cruzada") << ModeloVisao(QStringLiteral("biblia a, biblia b"),
                                                   QStringLiteral("a.texto"))
                                    << TextoLimiteLinhas(QStringLiteral("v"), LimiteLinhasVisao) << false;
    // Three copies joined with no row limit: counting the rows never ends. (A condition on one
    // copy would not do: the planner may scan that copy first, find nothing and stop at once.)
    QTest::newRow("visão que não termina")
        << ModeloVisao(QStringLiteral("biblia a, biblia b, biblia c"), QStringLiteral("a.texto"))
        << QStringLiteral("Visão de dados v: ") + TextoConsultaInterrompida(300) << true;
}

void TesteRelatorios::consultaInterrompida()
{
    QFETCH(QString, modelo);
    QFETCH(QString, mensagem);
    QFETCH(bool, semLimiteLinhas);
    Resultado<Relatorio> r = RelatorioDeTexto(modelo);
    QVERIFY2(r.ok(), qPrintable(r.erro()));
    // 300 is the limit that the expected messages quote through TextoConsultaInterrompida(300).
    r->defineLimiteScript(300);
    // Half of the largest qint64 lifts the row limit beyond any count the query reaches, so only
    // the time limit can stop it.
    if (semLimiteLinhas) r->defineLimiteLinhas(std::numeric_limits<qint64>::max() / 2);
    const Resultado<DocumentoRelatorio> d = r->gera();
    QVERIFY(!d.ok());
    QCOMPARE(d.erro(), mensagem);
    // Nothing is left stuck: the next statement and the next report run.
    QCOMPARE(ExecSQL(QStringLiteral("select count(*) from livros")), QStringLiteral("66"));
    // The new report calls ExecSQL from its script, the same path the stopped first row used.
    Resultado<Relatorio> outro = RelatorioDeTexto(ModeloExpressao(QStringLiteral("ExecSQL('select 2', '')")));
    QVERIFY(outro.ok());
    QVERIFY2(outro->gera().ok(), "a report after the stopped one");
}

// What a template may not reach, each refused with the reason.
void TesteRelatorios::acessoRecusado_data()
{
    // Each row must be refused with "Acesso recusado: o relatório não pode usar " followed by the
    // reason. main.oracoes is the original of a per-user table and is refused, even behind a with
    // clause that borrows the copy's name. Plain oracoes can be read, as linhasSoDoUsuario shows,
    // but writing it or creating a table counts as a change.
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("pragma como tabela") << "select * from pragma_database_list"
                                        << "o comando PRAGMA database_list";
    QTest::newRow("pragma_table_info") << "select name from pragma_table_info('oracoes')"
                                       << "o comando PRAGMA table_info";
    QTest::newRow("comando pragma") << "pragma database_list"
                                    << "o comando PRAGMA database_list";
    QTest::newRow("attach") << "attach database 'outro.db' as outro"
                            << "o comando ATTACH";
    QTest::newRow("load_extension") << "select load_extension('/tmp/x.so')"
                                    << "a função load_extension";
    QTest::newRow("esquema") << "select sql from sqlite_master"
                             << "a tabela sqlite_master";
    QTest::newRow("senha do banco") << "select hash from segurancaBanco"
                                    << "a tabela segurancaBanco";
    QTest::newRow("tabela de fora do programa") << "select * from json_each('[1]')"
                                                << "a tabela json_each";
    QTest::newRow("original de uma tabela por usuário") << "select count(*) from main.oracoes"
                                                        << "a tabela oracoes";
    QTest::newRow("coluna da original") << "select descricao from main.oracoes"
                                        << "a tabela oracoes";
    QTest::newRow("expressão com o nome da cópia")
        << "with oracoes as (select * from main.oracoes) select count(*) from oracoes"
        << "a tabela oracoes";
    QTest::newRow("escrita na cópia") << "delete from oracoes"
                                      << "comandos que alteram";
    QTest::newRow("tabela nova") << "create temp table x (a)"
                                 << "comandos que alteram";
}

void TesteRelatorios::acessoRecusado()
{
    QFETCH(QString, sql);
    QFETCH(QString, motivo);
    ConexaoRestrita c;
    // Opens a restricted report connection on the same database file, for user 1.
    QVERIFY(AbreConexaoRelatorio(c, Conexao().databaseName(), 1, 5000, nullptr).ok());
    ConsultaRestrita q(c);
    Resultado<> r = q.executa(sql);
    // A refusal may come from executa or from the first proxima; the test runs proxima only when
    // executa succeeded and checks whichever step failed.
    if (r) r = q.proxima();
    QVERIFY(!r.ok());
    QVERIFY2(r.erro().startsWith(QStringLiteral("Acesso recusado: o relatório não pode usar ") + motivo),
             qPrintable(r.erro()));
    // For reading statements, ExecSQL must report the same reason, prefixed with "Erro: ".
    if (sql.startsWith(QLatin1String("select")) || sql.startsWith(QLatin1String("with")))
        QCOMPARE(ExecSQL(sql), QStringLiteral("Erro: ") + r.erro());
}

// Templates see the user's own rows of every per-user table, and no secret column.
void TesteRelatorios::linhasSoDoUsuario()
{
    QVERIFY(ExecutaSQL(QStringLiteral("delete from oracoes")).ok());
    QVERIFY(
        ExecutaSQL(QStringLiteral("insert into oracoes (codigo, usuario, descricao) values (1, 1, 'minha'), "
                                  "(2, 2, 'alheia'), (3, 2, 'alheia também')"))
            .ok());
    // Adds a second user whose senha column holds a secret value, so the test can check that
    // reports never read it.
    QVERIFY(ExecutaSQL(QStringLiteral("insert into usuarios (codigo, login, senha, nome) values (2, 'b', "
                                      "'hash-secreto', 'B')"))
                .ok());
    const int antes = Estado().UsuarioAtual;
    // ExecSQL reads as the current user, so with user 1 only the row "minha" of oracoes is
    // visible.
    Estado().UsuarioAtual = 1;
    QCOMPARE(ExecSQL(QStringLiteral("select count(*) from oracoes")), QStringLiteral("1"));
    QCOMPARE(ExecSQL(QStringLiteral("select group_concat(descricao) from oracoes")), QStringLiteral("minha"));
    // The other user's senha reads as an empty text, while their nome is still visible.
    QCOMPARE(ExecSQL(QStringLiteral("select senha from usuarios where codigo = 2")), QString());
    QCOMPARE(ExecSQL(QStringLiteral("select nome from usuarios where codigo = 2")), QStringLiteral("B"));
    // A view over the table with no user condition of its own.
    Resultado<Relatorio> r =
        RelatorioDeTexto(ModeloVisao(QStringLiteral("oracoes"), QStringLiteral("descricao")));
    // The view has no user condition of its own, yet it shows only the current user's row.
    QVERIFY(r.ok());
    const Resultado<DocumentoRelatorio> d = r->gera();
    QVERIFY2(d.ok(), qPrintable(d.erro()));
    QStringList vistos;
    for (const ItemImpresso& it : d->paginas.value(0).itens)
        if (it.nome == QLatin1String("dbValor")) vistos << it.texto;
    QCOMPARE(vistos, QStringList{QStringLiteral("minha")});
    // The other user sees theirs.
    r->defineLeitura(Conexao().databaseName(), 2);
    // defineLeitura switches the report's reading to user 2, who owns two rows.
    const Resultado<DocumentoRelatorio> d2 = r->gera();
    QVERIFY(d2.ok());
    vistos.clear();
    for (const ItemImpresso& it : d2->paginas.value(0).itens)
        if (it.nome == QLatin1String("dbValor")) vistos << it.texto;
    QCOMPARE(vistos.size(), 2);
    // Restores the current user and removes user 2, so later tests see the earlier state.
    Estado().UsuarioAtual = antes;
    QVERIFY(ExecutaSQL(QStringLiteral("delete from usuarios where codigo = 2")).ok());
}

void TesteRelatorios::canceladoNaoDeixaArquivo_data()
{
    QTest::addColumn<int>("dispositivo");
    QTest::addColumn<QString>("arquivo");
    // Every file device is covered, including the picture devices that write one file per page.
    QTest::newRow("PDF") << int(DispositivoArquivo::PDF) << "c.pdf";
    QTest::newRow("BMP") << int(DispositivoArquivo::Bitmap) << "c.bmp";
    QTest::newRow("JPEG") << int(DispositivoArquivo::JPEG) << "c.jpg";
    QTest::newRow("HTML") << int(DispositivoArquivo::HTML) << "c.htm";
    QTest::newRow("RTF") << int(DispositivoArquivo::RTF) << "c.rtf";
    QTest::newRow("Excel") << int(DispositivoArquivo::Excel) << "c.xlsx";
}

// Cancelled while the file is being written (after its second page): no file, not even the
// first pages of a picture series.
void TesteRelatorios::canceladoNaoDeixaArquivo()
{
    QFETCH(int, dispositivo);
    QFETCH(QString, arquivo);
    const Resultado<DocumentoRelatorio> d =
        trecho({QStringLiteral("GN"), QStringLiteral("Gênesis"), 1, 50, false, 1, 1}).gera();
    // The document needs more than three pages, so cancelling after the second page stops the file
    // midway through.
    QVERIFY(d.ok() && d->paginas.size() > 3);
    QTemporaryDir pasta;
    ControleGeracao controle;
    int gravadas = 0;
    // The callback sets cancelar once the writing stage reports page 2, and records the last page
    // count it saw.
    controle.progresso = [&](const QString& etapa, qint64 atual, qint64) {
        if (etapa == QLatin1String("Gravando o arquivo") && atual >= 2) controle.cancelar = true;
        gravadas = int(atual);
    };
    ContextoGeracao contexto;
    contexto.controle = &controle;
    {
        // GeracaoAtiva makes this context current for the scope, so the save reports progress to
        // this controle and stops when it is cancelled.
        GeracaoAtiva ativa(&contexto);
        const Resultado<> r = SalvaDocumento(*d, DispositivoArquivo(dispositivo), pasta.filePath(arquivo));
        QVERIFY(!r.ok());
        QCOMPARE(r.erro(), TextoGeracaoCancelada());
    }
    QVERIFY(gravadas >= 2);
    // Hidden files count too, so not even a temporary file may be left in the folder.
    QCOMPARE(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// Off the window thread: progress arrives, the file is written; cancelled at once, nothing is.
void TesteRelatorios::tarefaEmSegundoPlano()
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("t.pdf"));
    {
        // The task owns a generated excerpt report and writes it as PDF to the given path.
        TarefaRelatorio tarefa(trecho({QStringLiteral("GN"), QStringLiteral("Gênesis"), 1, 50, false, 1, 1}));
        tarefa.defineArquivo(DispositivoArquivo::PDF, arquivo);
        // The spies record the finished signal and every progress event, with their arguments.
        QSignalSpy fim(&tarefa, &TarefaRelatorio::terminou);
        QSignalSpy progresso(&tarefa, &TarefaRelatorio::progresso);
        tarefa.inicia();
        // Right after inicia the task is running in the background, so emAndamento is true before
        // the wait.
        QVERIFY(tarefa.emAndamento());
        QVERIFY(fim.wait(20000));
        QVERIFY2(tarefa.resultado().ok(), qPrintable(tarefa.resultado().erro()));
        QVERIFY(QFile::exists(arquivo));
        QVERIFY(!progresso.isEmpty());
        // The last progress event is the writing stage with its current count equal to its total.
        QCOMPARE(progresso.last().at(0).toString(), QStringLiteral("Gravando o arquivo"));
        QCOMPARE(progresso.last().at(1).toLongLong(), progresso.last().at(2).toLongLong());
    }
    // The first run's file is removed so that the second run's check starts with no file.
    QVERIFY(QFile::remove(arquivo));
    {
        TarefaRelatorio tarefa(trecho({QStringLiteral("GN"), QStringLiteral("Gênesis"), 1, 50, false, 1, 1}));
        tarefa.defineArquivo(DispositivoArquivo::PDF, arquivo);
        QSignalSpy fim(&tarefa, &TarefaRelatorio::terminou);
        tarefa.inicia();
        // Cancelling right after the start ends the task as cancelled, with the cancellation text,
        // and the file must not exist once the task object is gone.
        tarefa.cancela();
        QVERIFY(fim.wait(20000));
        QVERIFY(tarefa.cancelada());
        QCOMPARE(tarefa.resultado().erro(), TextoGeracaoCancelada());
    }
    QVERIFY(!QFile::exists(arquivo));
}

// QTEST_MAIN supplies main() with an application object and runs the test slots. The moc include
// is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TesteRelatorios)
#include "tst_relatorios.moc"
