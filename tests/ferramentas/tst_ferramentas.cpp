/*
 * Tests the unit tables, the conversion and number-formatting helpers, and the system-information
 * text and reader, with no window involved. Each conversion row goes through TextoConversao, which
 * takes a value typed in Portuguese format and two unit names and returns the result text or a
 * failure marker. ConverteUnidade is checked for failure on the same bad inputs. The information
 * tests first format a filled-in struct, then read a struct back from a test database and a
 * program file written to disk.
 */
#include "base/estado.h"
#include "base/sistema.h"
#include "base/versao.h"
#include "banco/esquema.h"
#include "banco/sql.h"
#include "support/ambiente.h"
#include "ferramentas/conversor.h"
#include "ferramentas/informacoes.h"

#include <QFile>
#include <QSet>
#include <QtTest>

class TestFerramentas : public QObject
{
    Q_OBJECT
private slots:
    void tabelaDeFatores();
    void conversoes_data();
    void conversoes();
    void falhas_data();
    void falhas();
    void numeroCurto_data();
    void numeroCurto();

    void tamanhoEmMB_data();
    void tamanhoEmMB();
    void textoDasInformacoes();
    void informacoesDoBanco();
};

void TestFerramentas::tabelaDeFatores()
{
    // The shared table groups units into kinds; each kind has a display name, a base-unit caption
    // and units with their factors.
    const QList<TipoUnidade>& tipos = TiposUnidade();
    QStringList nomes, bases;
    QList<int> quantidades;
    QSet<QString> unidades;
    for (const TipoUnidade& t : tipos) {
        nomes << t.nome;
        bases << t.unidadeBase;
        quantidades << int(t.unidades.size());
        // A unit name may appear only once across all kinds, because FatorUnidade looks up a
        // factor by the name alone.
        for (const UnidadeMedida& u : t.unidades) {
            QVERIFY2(!unidades.contains(u.nome), qPrintable(u.nome + QStringLiteral(" aparece duas vezes")));
            unidades.insert(u.nome);
            QVERIFY(u.fator > 0);
            // The lookup must return exactly the table's own factor.
            QCOMPARE(FatorUnidade(u.nome), u.fator);
        }
    }
    QCOMPARE(nomes, (QStringList{QStringLiteral("Pesos e Medidas"), QStringLiteral("Pesos e Moedas"),
                                 QStringLiteral("Distância"), QStringLiteral("Volume")}));
    QCOMPARE(bases,
             (QStringList{QStringLiteral("Un. Base: Gramas"), QStringLiteral("Un. Base: Gramas de Prata"),
                          QStringLiteral("Un. Base: Metros"), QStringLiteral("Un. Base: Litros")}));
    // 4 + 14 + 11 + 13 = 42 units in all; the Volume count of 13 is the one the converter window
    // shows.
    QCOMPARE(quantidades, (QList<int>{4, 14, 11, 13}));
    // Order of the lists: first and last of each kind.
    QCOMPARE(tipos.at(1).unidades.first().nome, QStringLiteral("Moeda (gr. lepton)"));
    QCOMPARE(tipos.at(2).unidades.last().nome, QStringLiteral("Quilômetros"));
    QCOMPARE(tipos.at(3).unidades.first().nome, QStringLiteral("Alqueire (gr. modio)"));
    // An unknown name gives 0.0, not an error.
    QCOMPARE(FatorUnidade(QStringLiteral("Inexistente")), 0.0);
}

void TestFerramentas::conversoes_data()
{
    QTest::addColumn<QString>("de");
    QTest::addColumn<QString>("para");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("esperado");
    auto linha = [](const char* nome, const QString& de, const QString& para, const QString& valor,
                    const QString& esperado) { QTest::newRow(nome) << de << para << valor << esperado; };
    linha("talento em dracmas", QStringLiteral("Talento"), QStringLiteral("Dracma"), QStringLiteral("1"),
          QStringLiteral("9500"));
    linha("talento em siclos", QStringLiteral("Talento"), QStringLiteral("Siclo"), QStringLiteral("1"),
          QStringLiteral("3000"));
    linha("talento em quilogramas de prata", QStringLiteral("Talento"),
          QStringLiteral("Quilogramas de Prata"), QStringLiteral("1"), QStringLiteral("34,2"));
    linha("libra de prata em siclos", QStringLiteral("Libra de prata"), QStringLiteral("Siclo"),
          QStringLiteral("1"), QStringLiteral("50"));
    linha("siclo em geras", QStringLiteral("Siclo"), QStringLiteral("Gera"), QStringLiteral("1"),
          QStringLiteral("20"));
    linha("denário em leptos", QStringLiteral("Dinheiro, denário"), QStringLiteral("Moeda (gr. lepton)"),
          QStringLiteral("1"), QStringLiteral("128"));
    linha("caminho de um sábado em côvados", QStringLiteral("Caminho de um sábado aprox."),
          QStringLiteral("Côvado"), QStringLiteral("1"), QStringLiteral("2000"));
    linha("estádio em metros", QStringLiteral("Estádio"), QStringLiteral("Metros"), QStringLiteral("1"),
          QStringLiteral("185"));
    linha("milha em estádios", QStringLiteral("Milha"), QStringLiteral("Estádio"), QStringLiteral("1"),
          QStringLiteral("8"));
    // 1 arrátel is 459 g. The "decimal com vírgula" row reuses this: 0,918 kg = 918 g, and 918 /
    // 459 = 2.
    linha("arrátel em gramas", QStringLiteral("Arrátel"), QStringLiteral("Gramas"), QStringLiteral("1"),
          QStringLiteral("459"));
    linha("coro em efas", QStringLiteral("Coro"), QStringLiteral("Efa/Bato"), QStringLiteral("1"),
          QStringLiteral("10"));
    // 2 efas give 74 litres, 37 litres each.
    linha("efa em litros", QStringLiteral("Efa/Bato"), QStringLiteral("Litros"), QStringLiteral("2"),
          QStringLiteral("74"));
    // The same unit on both sides returns the value with its decimals kept.
    linha("mesma unidade", QStringLiteral("Siclo"), QStringLiteral("Siclo"), QStringLiteral("3,7"),
          QStringLiteral("3,7"));
    linha("decimal com vírgula", QStringLiteral("Quilogramas"), QStringLiteral("Arrátel"),
          QStringLiteral("0,918"), QStringLiteral("2"));
    // A comma separates decimals in the output: 3 côvados give 1,35 m, so 0,45 m each.
    linha("resultado decimal", QStringLiteral("Côvado"), QStringLiteral("Metros"), QStringLiteral("3"),
          QStringLiteral("1,35"));
    // A dot in the input groups thousands: "1.500" reads as 1500 m, which is 1,5 km.
    linha("milhar com ponto", QStringLiteral("Metros"), QStringLiteral("Quilômetros"),
          QStringLiteral("1.500"), QStringLiteral("1,5"));
    linha("negativo", QStringLiteral("Gramas"), QStringLiteral("Quilogramas"), QStringLiteral("-250"),
          QStringLiteral("-0,25"));
    linha("zero", QStringLiteral("Talento"), QStringLiteral("Gera"), QStringLiteral("0"),
          QStringLiteral("0"));
    // Spaces around the value are ignored.
    linha("espaços em volta", QStringLiteral("Litros"), QStringLiteral("Logue"), QStringLiteral(" 3 "),
          QStringLiteral("6"));
}

void TestFerramentas::conversoes()
{
    QFETCH(QString, de);
    QFETCH(QString, para);
    QFETCH(QString, valor);
    QFETCH(QString, esperado);
    // The whole text is compared, so a trailing zero or a thousands separator in the output would
    // fail the row.
    QCOMPARE(TextoConversao(de, para, valor), esperado);
}

void TestFerramentas::falhas_data()
{
    QTest::addColumn<QString>("de");
    QTest::addColumn<QString>("para");
    QTest::addColumn<QString>("valor");
    const QString g = QStringLiteral("Gramas"), t = QStringLiteral("Toneladas");
    QTest::newRow("letras") << g << t << QStringLiteral("abc");
    QTest::newRow("vazio") << g << t << QString();
    // Two dots cannot be read as thousands grouping, so this input is invalid.
    QTest::newRow("ponto decimal") << g << t << QStringLiteral("1.5.2");
    // A very large input must count as a failure too.
    QTest::newRow("enorme") << t << QStringLiteral("Moeda (gr. lepton)") << QStringLiteral("99999999999999");
    // 1e400 is beyond the range of a double.
    QTest::newRow("infinito") << g << t << QStringLiteral("1e400");
    // An unknown or empty unit name fails just like bad input.
    QTest::newRow("unidade desconhecida") << QStringLiteral("Palmo largo") << t << QStringLiteral("1");
    QTest::newRow("unidade vazia") << g << QString() << QStringLiteral("1");
}

void TestFerramentas::falhas()
{
    QFETCH(QString, de);
    QFETCH(QString, para);
    QFETCH(QString, valor);
    // Both the Resultado from ConverteUnidade and the displayed text must report the failure.
    QVERIFY(!ConverteUnidade(de, para, valor).ok());
    QCOMPARE(TextoConversao(de, para, valor), QStringLiteral("# Impossível calcular #"));
}

void TestFerramentas::numeroCurto_data()
{
    QTest::addColumn<double>("valor");
    QTest::addColumn<QString>("texto");
    // This short form uses no thousands separator, unlike TamanhoEmMB.
    QTest::newRow("inteiro") << 6000.0 << QStringLiteral("6000");
    QTest::newRow("sem separador de milhar") << 1234567.0 << QStringLiteral("1234567");
    // 0.1 + 0.2 is 0.30000000000000004 in binary floating point, yet the text must show 0,3.
    QTest::newRow("arredondamento binário") << 0.1 + 0.2 << QStringLiteral("0,3");
    // Exact digits are kept: five decimals here.
    QTest::newRow("fração") << 0.03125 << QStringLiteral("0,03125");
    // Negative zero prints without a sign.
    QTest::newRow("zero negativo") << -0.0 << QStringLiteral("0");
}

void TestFerramentas::numeroCurto()
{
    QFETCH(double, valor);
    QFETCH(QString, texto);
    QCOMPARE(TextoNumeroCurto(valor), texto);
}

void TestFerramentas::tamanhoEmMB_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("texto");
    // 18466520 / 1048576 = 17.611..., shown with two decimals as 17,61.
    QTest::newRow("programa") << qint64(18466520) << QStringLiteral("17,61 MB");
    QTest::newRow("vazio") << qint64(0) << QStringLiteral("0,00 MB");
    // 1500 MiB: here a dot groups the thousands and two decimals follow.
    QTest::newRow("milhar") << qint64(1500) * 1024 * 1024 << QStringLiteral("1.500,00 MB");
}

void TestFerramentas::tamanhoEmMB()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, texto);
    QCOMPARE(TamanhoEmMB(bytes), texto);
}

void TestFerramentas::textoDasInformacoes()
{
    InformacoesSistema info;
    info.computador = QStringLiteral("maquina.123");
    info.versao = QStringLiteral("3.0");
    info.build = QStringLiteral("3.0.0.1");
    info.tamanho = QStringLiteral("17,61 MB");
    info.data = QStringLiteral("01/02/2026 - 10:20:30");
    info.versaoBD = QStringLiteral("25");
    info.versaoBDExe = 25;
    info.caminhoBanco = QStringLiteral("/dados/BibliaTessar.db");
    // Lines are joined by '\n', and labels are padded with dots to one width so the colons line
    // up.
    const QStringList linhas = TextoInformacoes(info).split(QLatin1Char('\n'));
    QCOMPARE(linhas, (QStringList{
                         QStringLiteral("Computador....................: maquina.123"),
                         QStringLiteral("Versão do Sistema.............: 3.0"),
                         QStringLiteral("Build.........................: 3.0.0.1"),
                         QStringLiteral("Tamanho do Executável.........: 17,61 MB"),
                         QStringLiteral("Data do Executável............: 01/02/2026 - 10:20:30"),
                         QStringLiteral("Versão do Banco de Dados......: 25"),
                         QStringLiteral("Versão do Banco de Dados (EXE): 25"),
                         QStringLiteral("Localização do Banco de Dados.: /dados/BibliaTessar.db"),
                     }));
}

void TestFerramentas::informacoesDoBanco()
{
    PastaDadosTeste pasta;
    QVERIFY(pasta.valido());
    const QString banco = pasta.caminho() + QStringLiteral("BibliaTessar.db");
    const QString erro = CriaBancoTeste(banco);
    QVERIFY2(erro.isEmpty(), qPrintable(erro));
    // Leaves configGlobal with a single row holding the version this program expects.
    QVERIFY(ExecutaSQL(QStringLiteral("delete from configGlobal")).ok());
    QVERIFY(
        ExecutaSQL(QStringLiteral("insert into configGlobal (versao) values (?)"), {VersaoBancoAtual}).ok());

    const QString programa = pasta.caminho() + QStringLiteral("programa");
    QFile f(programa);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // 3 * 1024 * 1024 / 2 = 1572864 bytes, exactly 1,5 MiB, so the size reads "1,50 MB".
    f.write(QByteArray(3 * 1024 * 1024 / 2, 'x'));
    f.close();

    const InformacoesSistema info = LeInformacoesSistema(programa, banco);
    // versaoBD is read from the database and versaoBDExe is the program's own value; here they
    // match.
    QCOMPARE(info.versaoBD, QString::number(VersaoBancoAtual));
    QCOMPARE(info.versaoBDExe, VersaoBancoAtual);
    // These checks pin the current version numbers and must change whenever the program or
    // database version does.
    QCOMPARE(info.versaoBD, QStringLiteral("26"));
    QCOMPARE(info.versao, VersaoPrograma());
    QCOMPARE(info.versao, QStringLiteral("3.0"));
    QCOMPARE(info.build, QStringLiteral("3.0.0.1"));
    QCOMPARE(info.tamanho, QStringLiteral("1,50 MB"));
    // The date text separates date and time with " - ".
    QVERIFY(info.data.contains(QStringLiteral(" - ")));
    QCOMPARE(info.computador, PegaIdComputador());
    QCOMPARE(info.caminhoBanco, banco);

    // An older database shows its own number beside the expected one.
    QVERIFY(ExecutaSQL(QStringLiteral("update configGlobal set versao = 19")).ok());
    // versaoBD now shows the database's 19, while versaoBDExe keeps the program's value.
    QCOMPARE(LeInformacoesSistema(programa, banco).versaoBD, QStringLiteral("19"));
}

QTEST_GUILESS_MAIN(TestFerramentas)
#include "tst_ferramentas.moc"
