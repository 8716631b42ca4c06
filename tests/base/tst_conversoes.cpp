// Text and number conversions, and the Config.ini scrambler.
#include "base/conversoes.h"
#include "base/criptografia.h"
#include "base/parametros.h"

#include <QRegularExpression>
#include <QtTest>

class TesteConversoes : public QObject
{
    Q_OBJECT
private slots:
    void valorParaSQL_data();
    void valorParaSQL();
    void textoParaInteiro_data();
    void textoParaInteiro();
    void dataParaSQL();
    void estilos_data();
    void estilos();
    void removeCaracteres();
    void letrasParaNumeros();
    void nomes();
    void maiusculasEInversao();
    void filtraTeclaNumerica_data();
    void filtraTeclaNumerica();

    void criptografiaIdaEVolta_data();
    void criptografiaIdaEVolta();
    void criptografiaComecaPorByteAleatorio();
    void descriptografiaParaNoParNaoHex_data();
    void descriptografiaParaNoParNaoHex();
    void parametrosDoProgramaCarregados();
};

void TesteConversoes::valorParaSQL_data()
{
    QTest::addColumn<double>("valor");
    QTest::addColumn<QString>("texto");
    // Zero is expected as "0" with no decimals, while every other row keeps exactly two decimals.
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("milhar e meio") << 1234.5 << "1234.50";
    QTest::newRow("milhões") << 1234567.891 << "1234567.89";
    QTest::newRow("negativo") << -2.5 << "-2.50";
    // Half a cent rounds up to "0.01", so the third decimal is not simply cut off.
    QTest::newRow("arredonda") << 0.005 << "0.01";
}

void TesteConversoes::valorParaSQL()
{
    QFETCH(double, valor);
    QFETCH(QString, texto);
    QCOMPARE(ValorParaSQL(valor), texto);
}

void TesteConversoes::textoParaInteiro_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("valor");
    QTest::newRow("número") << "42" << 42;
    QTest::newRow("vazio") << "" << 0;
    QTest::newRow("letras") << "abc" << 0;
    QTest::newRow("negativo") << "-7" << -7;
    // The value does not fit in an int, so the conversion is expected to give 0, the same as for
    // text that is not a number.
    QTest::newRow("grande demais") << "99999999999" << 0;
}

void TesteConversoes::textoParaInteiro()
{
    QFETCH(QString, texto);
    QFETCH(int, valor);
    QCOMPARE(TextoParaInteiro(texto), valor);
    // Runs once for each row, independent of the fetched data.
    QCOMPARE(InteiroParaTexto(0), QStringLiteral("0"));
}

void TesteConversoes::dataParaSQL()
{
    QCOMPARE(DataParaSQL(QDate(2026, 12, 14)), QStringLiteral("'2026-12-14'"));
    // An invalid QDate becomes the bare word NULL with no quotes, while a valid date is quoted for
    // SQL.
    QCOMPARE(DataParaSQL(QDate()), QStringLiteral("NULL"));
    QCOMPARE(DataParaBanco(QDate(2026, 1, 2)).toString(), QStringLiteral("2026-01-02"));
    QVERIFY(DataParaBanco(QDate()).isNull());
    // The time part of the text is dropped and only the date is compared.
    QCOMPARE(BancoParaData(QStringLiteral("2026-01-02 10:00:00")), QDate(2026, 1, 2));
    QCOMPARE(BoolParaTexto(true), QStringLiteral("true"));
    QCOMPARE(TextoNegrito(QStringLiteral("x")), QStringLiteral("<b>x</b>"));
}

void TesteConversoes::estilos_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<uint>("estilos");
    QTest::addColumn<QString>("deVolta");
    QTest::newRow("negrito e itálico")
        << "[fsBold,fsItalic]" << uint(fsBold | fsItalic) << "[fsBold,fsItalic]";
    QTest::newRow("vazio") << "[]" << 0u << "[]";
    // An unknown style name is skipped without an error, so writing the result back loses it.
    QTest::newRow("desconhecido ignorado") << "[fsBold,fsPiscando]" << uint(fsBold) << "[fsBold]";
    // The four flags together make 15, and writing 15 back lists them in this order.
    QTest::newRow("todos") << "[fsBold,fsItalic,fsUnderline,fsStrikeOut]" << 15u
                           << "[fsBold,fsItalic,fsUnderline,fsStrikeOut]";
    // Text without brackets is still read, and writing it back always adds the brackets.
    QTest::newRow("sem colchetes") << "fsUnderline" << uint(fsUnderline) << "[fsUnderline]";
}

void TesteConversoes::estilos()
{
    QFETCH(QString, texto);
    QFETCH(uint, estilos);
    QFETCH(QString, deVolta);
    QCOMPARE(TextoParaEstilo(texto), estilos);
    QCOMPARE(EstiloParaTexto(estilos), deVolta);
}

void TesteConversoes::removeCaracteres()
{
    QCOMPARE(RemoveCaracteres(QStringLiteral("guarda-chuva azul")), QStringLiteral("guardachuvaazul"));
    QCOMPARE(RemoveCaracteres(QStringLiteral("(a) [b] {c}; \"d\", e.")), QStringLiteral("abcde"));
    // When a second argument is given, only its characters are removed, and the default
    // punctuation and blanks are left alone.
    QCOMPARE(RemoveCaracteres(QStringLiteral("banana"), QStringLiteral("a")), QStringLiteral("bnn"));
}

void TesteConversoes::letrasParaNumeros()
{
    QCOMPARE(LetrasParaNumeros(QStringLiteral("ABZ")), QStringLiteral("013"));
    // Lowercase letters and '-' come out unchanged; only the uppercase letter is turned into a
    // digit.
    QCOMPARE(LetrasParaNumeros(QStringLiteral("a-Y")), QStringLiteral("a-5"));
}

void TesteConversoes::nomes()
{
    QCOMPARE(NomeMes(3), QStringLiteral("Março"));
    // Month numbers outside 1 to 12, on either side, give a null QString instead of a name.
    QCOMPARE(NomeMes(13), QString());
    QCOMPARE(NomeMes(0), QString());
    QCOMPARE(NomeDiaSemana(QDate(2026, 12, 13)), QStringLiteral("Domingo"));
    QCOMPARE(NomeDiaSemana(QDate(2026, 12, 15)), QStringLiteral("Terça-Feira"));
    QCOMPARE(NomeDiaSemana(QDate(2026, 12, 19)), QStringLiteral("Sábado"));
    QCOMPARE(EscolheInteiro(true, 1, 2), 1);
    QCOMPARE(EscolheVariant(false, 1, QStringLiteral("b")).toString(), QStringLiteral("b"));
}

void TesteConversoes::maiusculasEInversao()
{
    QCOMPARE(ConverteMaiusculas(QStringLiteral("êxodo é ação")), QStringLiteral("ÊXODO É AÇÃO"));
    // The emoji is a surrogate pair and must move as one unit, not be split into two broken
    // halves.
    QCOMPARE(InverteTexto(QStringLiteral("amor🙏")), QStringLiteral("🙏roma"));
}

void TesteConversoes::filtraTeclaNumerica_data()
{
    QTest::addColumn<int>("tecla");
    QTest::addColumn<int>("resultado");
    // Digits and the control codes 8, 24 and 13 pass; any other key is cleared to 0.
    QTest::newRow("dígito") << int('7') << int('7');
    QTest::newRow("backspace") << 8 << 8;
    QTest::newRow("24") << 24 << 24;
    QTest::newRow("enter") << 13 << 13;
    QTest::newRow("letra") << int('a') << 0;
    QTest::newRow("vírgula") << int(',') << 0;
}

void TesteConversoes::filtraTeclaNumerica()
{
    QFETCH(int, tecla);
    QFETCH(int, resultado);
    QChar c(tecla);
    // The key is passed by reference and changed in place, so the test reads c again afterwards.
    FiltraTeclaNumerica(c);
    QCOMPARE(int(c.unicode()), resultado);
}

void TesteConversoes::criptografiaIdaEVolta_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QByteArray>("chave");
    QTest::newRow("vazio") << QString() << QByteArray("k");
    QTest::newRow("senha") << QStringLiteral("velutrino") << QByteArray("chave de teste com 29 bytes!!");
    QTest::newRow("acentos") << QStringLiteral("USUÁRIO ação") << QByteArray("k1");
    QTest::newRow("chave padrão") << QStringLiteral("abc") << QByteArray();
    QTest::newRow("longo") << QString(300, QLatin1Char('z')) << QByteArray("\x01\xff\x80", 3);
}

void TesteConversoes::criptografiaIdaEVolta()
{
    QFETCH(QString, texto);
    QFETCH(QByteArray, chave);
    // Each pass draws a new random first byte, so one lucky value cannot hide a round-trip fault.
    for (int i = 0; i < 50; ++i) { // the random first byte takes many values
        const QString c = CriptografaTexto(texto, chave, true);
        // Two hex digits for the random byte plus two for each UTF-8 byte; for example "velutrino"
        // has 9 bytes and gives 2 + 18 = 20 characters, and accented letters count two bytes each.
        QCOMPARE(c.size(), 2 + 2 * texto.toUtf8().size());
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-F]*$")).match(c).hasMatch());
        QCOMPARE(CriptografaTexto(c, chave, false), texto);
    }
}

void TesteConversoes::criptografiaComecaPorByteAleatorio()
{
    QSet<QString> vistos;
    for (int i = 0; i < 20; ++i)
        vistos.insert(CriptografaTexto(QStringLiteral("velutrino"), "k", true));
    // With 20 tries, at least two ciphertexts must differ, which shows the first byte really
    // varies.
    QVERIFY(vistos.size() > 1);
    QCOMPARE(CriptografaTexto(QString(), "k", false), QString());
}

void TesteConversoes::descriptografiaParaNoParNaoHex_data()
{
    QTest::addColumn<int>("corte"); // number of valid characters kept before the garbage
    QTest::newRow("no início") << 0;
    QTest::newRow("depois de 3") << 3;
    QTest::newRow("no fim") << 9;
}

void TesteConversoes::descriptografiaParaNoParNaoHex()
{
    QFETCH(int, corte);
    const QString texto = QStringLiteral("velutrino");
    const QString c = CriptografaTexto(texto, "k", true);
    // Inserts "ZZ" after the random byte and corte encrypted bytes; with corte 3, left(8) keeps 2
    // + 6 hex digits.
    const QString estragado = c.left(2 + 2 * corte) + QStringLiteral("ZZ") + c.mid(2 + 2 * corte);
    // Decryption stops at the first pair that is not hex and returns what it decoded so far; the
    // text is ASCII, so corte bytes are corte characters.
    QCOMPARE(CriptografaTexto(estragado, "k", false), texto.left(corte));
    // A non-hex first pair yields an empty string instead of an error.
    QCOMPARE(CriptografaTexto(QStringLiteral("G1"), "k", false), QString());
}

void TesteConversoes::parametrosDoProgramaCarregados()
{
    const ParametrosPrograma& p = Parametros();
    // On failure the path of the parameter file that was looked for is printed.
    QVERIFY2(p.carregado, qPrintable(p.arquivo));
    QCOMPARE(p.senhaPadraoBanco, QStringLiteral("velutrino"));
    QCOMPARE(p.chaveConfig.size(), 29);
    QCOMPARE(p.chavePadraoCriptografia.size(), 38);
}

QTEST_GUILESS_MAIN(TesteConversoes)
#include "tst_conversoes.moc"
