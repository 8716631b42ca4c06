// Reading plans on a made-up Bible: the schedules of every kind, the personalised distribution,
// dates across leap days and year ends, writing a plan in one transaction, deleting plans of one
// user, and the marks and figures the reading windows show.
#include "base/estado.h"
#include "biblia/livros.h"
#include "banco/conexao.h"
#include "banco/sql.h"
#include "planosleitura/acompanhamento.h"
#include "planosleitura/planos.h"
#include "support/ambiente.h"
#include "support/bibliaficticia.h"

#include <QHash>
#include <QtTest>

// Runs without a GUI and calls the plan functions directly on the shared database that init
// empties before every slot.
class TestePlanos : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void esquemaAlternado_data();
    void esquemaAlternado();
    void alternadoLeTudo();
    void geraPorTipo_data();
    void geraPorTipo();
    void cadaCapituloUmaVez_data();
    void cadaCapituloUmaVez();
    void personalizado_data();
    void personalizado();
    void datasConsecutivas_data();
    void datasConsecutivas();
    void separaLeitura_data();
    void separaLeitura();
    void gravaPlanoNumeraEGuardaComoDigitado();
    void erroNaGravacaoNaoDeixaNada();
    void excluiSoDoUsuario();
    void mesesEDias();
    void marcaEDesmarcaDia();
    void figurasDoPlanoComDatas();
    void figurasDoPlanoPorCapitulo();

private:
    // Same as the helper in the window tests, but with a choice of user, and it logs the error of
    // the failing step before returning 0.
    int criaPlano(const NovoPlano& p, const QDate& inicio, int usuario = 1,
                  const QString& dias = QStringLiteral("1234567"));
    PastaDadosTeste m_pasta;
};

void TestePlanos::initTestCase()
{
    QVERIFY(m_pasta.valido());
    QCOMPARE(CriaBancoTeste(m_pasta.caminho() + QStringLiteral("BibliaTessar.db")), QString());
    QCOMPARE(CriaBibliaFicticia(1), QString());
}

void TestePlanos::init()
{
    for (const char* t : {"delete from planosLeitura", "delete from leitura", "delete from leituraCapitulo",
                          "delete from codigos where tabela = 'planosLeitura'"})
        QVERIFY(ExecutaSQL(QString::fromLatin1(t)).ok());
}

void TestePlanos::cleanupTestCase()
{
    FechaBanco(cnxBiblia);
}

int TestePlanos::criaPlano(const NovoPlano& p, const QDate& inicio, int usuario, const QString& dias)
{
    // An error from generating stops here, so nothing is written.
    const Resultado<LinhasPlano> linhas = GeraPlano(p, inicio, dias);
    if (!linhas) {
        qWarning() << linhas.erro();
        return 0;
    }
    const Resultado<int> n = GravaPlano(p, *linhas, usuario);
    if (!n) qWarning() << n.erro();
    return n.valorOu(0);
}

static int Conta(const QString& sql)
{
    return int(PegaInteiroSQL(sql).valorOu(-1));
}

// Joins the chapters of all days in day order, to compare with the whole Bible or one testament.
static QList<CapituloPlano> Todos(const QList<DiaPlano>& dias)
{
    QList<CapituloPlano> r;
    for (const DiaPlano& d : dias)
        r += SeparaLeitura(d.leitura);
    return r;
}

// Counts how often each chapter appears, keyed as "GN 1".
static QHash<QString, int> Contagem(const QList<CapituloPlano>& caps)
{
    QHash<QString, int> r;
    for (const CapituloPlano& c : caps)
        ++r[c.livro + QLatin1Char(' ') + QString::number(c.capitulo)];
    return r;
}

void TestePlanos::esquemaAlternado_data()
{
    // dia is 1-based; texto is the exact row of the alternated scheme for that day.
    QTest::addColumn<int>("dia");
    QTest::addColumn<QString>("texto");
    QTest::newRow("1") << 1 << QStringLiteral("GN@1#GN@2#SL@1#MT@1#MT@2#");
    QTest::newRow("3") << 3 << QStringLiteral("GN@5#GN@6#GN@7#SL@3#MT@5#");
    QTest::newRow("120") << 120 << QStringLiteral("RT@1#RT@2#RT@3#RT@4#SL@119#1CO@13#");
    QTest::newRow("152") << 152 << QStringLiteral("1RS@4#1RS@5#PV@1#TT@1#TT@2#TT@3#");
    // Malaquias is read whole on its day.
    QTest::newRow("365") << 365 << QStringLiteral("ML@1#ML@2#ML@3#ML@4#PV@31#AP@20#AP@21#AP@22#");
    QTest::newRow("Jonas inteiro") << 355 << QStringLiteral("JN@1#JN@2#JN@3#JN@4#PV@21#");
    QTest::newRow("Ageu inteiro") << 361 << QStringLiteral("AG@1#AG@2#PV@27#");
}

void TestePlanos::esquemaAlternado()
{
    QFETCH(int, dia);
    QFETCH(QString, texto);
    // The scheme holds one row per day of a 365-day year.
    const QStringList& esquema = EsquemaAlternado();
    QCOMPARE(esquema.size(), 365);
    // The longer rows are checked up to their Psalms or Proverbs part.
    if (dia == 355 || dia == 361)
        QVERIFY2(esquema.at(dia - 1).startsWith(texto), qPrintable(esquema.at(dia - 1)));
    else
        QCOMPARE(esquema.at(dia - 1), texto);
}

// Every chapter key must appear, 1189 in all; the New Testament, Psalms and Proverbs are read
// twice, Psalm 119 five times and the rest once.
void TestePlanos::alternadoLeTudo()
{
    const QHash<QString, int> n = Contagem(Todos(PlanoAlternado(QDate(2026, 1, 1))));
    for (const Livro& l : TabelaLivros) {
        const QString sigla = SiglaLivro(l);
        // The New Testament, Psalms and Proverbs twice; every other chapter once.
        const bool duasVezes =
            l.testamento == 2 || sigla == QLatin1String("PV") || sigla == QLatin1String("SL");
        for (int c = 1; c <= l.capitulos; ++c) {
            const QString chave = sigla + QLatin1Char(' ') + QString::number(c);
            const int vezes = n.value(chave);
            if (sigla == QLatin1String("SL") && c == 119) {
                QCOMPARE(vezes, 5);
                continue;
            }
            QVERIFY2(vezes == (duasVezes ? 2 : 1), qPrintable(chave + QStringLiteral(": %1").arg(vezes)));
        }
    }
    QCOMPARE(n.size(), 1189);
    // Philippians under the book table's code in both passes.
    QCOMPARE(n.value(QStringLiteral("FP 4")), 2);
}

void TestePlanos::geraPorTipo_data()
{
    // Expected rows: one per chapter for the chapter plan, 365 for the one-year plans, and 1095,
    // three times 365, for the three-year plan.
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("linhas");
    QTest::addColumn<QString>("primeira");
    QTest::addColumn<QString>("ultima");
    QTest::newRow("LC") << int(TipoPlano::PorCapitulo) << 1189 << QStringLiteral("GN@1#")
                        << QStringLiteral("AP@22#");
    QTest::newRow("1AB") << int(TipoPlano::UmAnoBiblica) << 365 << QStringLiteral("GN@1#GN@2#GN@3#GN@4#")
                         << QStringLiteral("AP@20#AP@21#AP@22#");
    QTest::newRow("3A") << int(TipoPlano::TresAnos) << 1095 << QStringLiteral("GN@1#GN@2#")
                        << QStringLiteral("AP@22#");
    QTest::newRow("1AA") << int(TipoPlano::UmAnoAlternada) << 365
                         << QStringLiteral("GN@1#GN@2#SL@1#MT@1#MT@2#")
                         << QStringLiteral("ML@1#ML@2#ML@3#ML@4#PV@31#AP@20#AP@21#AP@22#");
}

void TestePlanos::geraPorTipo()
{
    QFETCH(int, tipo);
    QFETCH(int, linhas);
    QFETCH(QString, primeira);
    QFETCH(QString, ultima);
    // The empty weekday string still yields one row per consecutive day for these standard kinds,
    // as datasConsecutivas also checks.
    const Resultado<LinhasPlano> r = GeraPlano(PlanoPadrao(TipoPlano(tipo)), QDate(2026, 1, 1), QString());
    QVERIFY2(r.ok(), qPrintable(r.erro()));
    QCOMPARE(r->total(), linhas);
    // The chapter plan fills capitulos, with no dates; the other kinds fill dias.
    if (!r->capitulos.isEmpty()) {
        QCOMPARE(TextoLeitura({r->capitulos.first()}), primeira);
        QCOMPARE(TextoLeitura({r->capitulos.last()}), ultima);
        return;
    }
    QCOMPARE(r->dias.first().leitura, primeira);
    QCOMPARE(r->dias.last().leitura, ultima);
    QCOMPARE(r->dias.first().data, QDate(2026, 1, 1));
}

void TestePlanos::cadaCapituloUmaVez_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("dias");
    // 1189 = 365 × 3 + 94, and 1189 = 1095 × 1 + 94, so in both plans the first 94 days read one
    // chapter more.
    QTest::addColumn<int>("comMais"); // days that read one chapter more than the rest
    QTest::newRow("1AB") << int(TipoPlano::UmAnoBiblica) << 365 << 94;
    QTest::newRow("3A") << int(TipoPlano::TresAnos) << 1095 << 94;
}

void TestePlanos::cadaCapituloUmaVez()
{
    QFETCH(int, tipo);
    QFETCH(int, dias);
    QFETCH(int, comMais);
    const Resultado<LinhasPlano> r = GeraPlano(PlanoPadrao(TipoPlano(tipo)), QDate(2026, 1, 1), QString());
    QVERIFY(r.ok());
    QCOMPARE(r->dias.size(), dias);
    const QList<CapituloPlano> todos = Todos(r->dias);
    QCOMPARE(todos, *CapitulosDaBiblia(EscopoPlano::Ambos)); // each once, in canonical order
    // The first day has the larger count, so the rest must read one less.
    const int maior = int(SeparaLeitura(r->dias.first().leitura).size());
    for (int i = 0; i < dias; ++i)
        QCOMPARE(int(SeparaLeitura(r->dias.at(i).leitura).size()), i < comMais ? maior : maior - 1);
}

void TestePlanos::personalizado_data()
{
    QTest::addColumn<int>("escopo");
    QTest::addColumn<int>("tempo");
    QTest::addColumn<int>("medida");
    QTest::addColumn<QDate>("inicio");
    QTest::addColumn<QString>("dias");
    QTest::addColumn<int>("linhas");
    // For 12 months: 360 days, and 1189 = 360 × 3 + 109, so 109 days read four chapters and the
    // rest three.
    QTest::addColumn<int>("comMais"); // first days with q + 1 chapters
    QTest::addColumn<int>("q");
    QTest::addColumn<QDate>("ultimaData");

    // 2026-03-01 is a Sunday.
    QTest::newRow("12 meses, os dois testamentos")
        << int(EscopoPlano::Ambos) << 12 << int(Medida::Meses) << QDate(2026, 3, 2)
        << QStringLiteral("1234567") << 360 << 109 << 3 << QDate(2026, 3, 2).addDays(359);
    // From Thursday 26 February, the only Sunday in one week is 1 March, so one row holds all 260
    // chapters.
    QTest::newRow("1 semana, Novo Testamento, só domingo")
        << int(EscopoPlano::Novo) << 1 << int(Medida::Semanas) << QDate(2026, 2, 26) << QStringLiteral("1")
        << 1 << 0 << 260 << QDate(2026, 3, 1);
    // 929 chapters over 929 days: one chapter a day with none left over.
    QTest::newRow("Antigo Testamento no limite de dias")
        << int(EscopoPlano::Antigo) << 929 << int(Medida::Dias) << QDate(2026, 1, 1)
        << QStringLiteral("1234567") << 929 << 0 << 1 << QDate(2026, 1, 1).addDays(928);
    // Digit 1 is Sunday, so 23456 is Monday to Friday; two weeks from Sunday 1 March hold ten of
    // them, ending on 13 March, and 260 / 10 = 26 exactly.
    QTest::newRow("dias úteis, 2 semanas")
        << int(EscopoPlano::Novo) << 2 << int(Medida::Semanas) << QDate(2026, 3, 1) << QStringLiteral("23456")
        << 10 << 0 << 26 << QDate(2026, 3, 13);
}

void TestePlanos::personalizado()
{
    QFETCH(int, escopo);
    QFETCH(int, tempo);
    QFETCH(int, medida);
    QFETCH(QDate, inicio);
    QFETCH(QString, dias);
    QFETCH(int, linhas);
    QFETCH(int, comMais);
    QFETCH(int, q);
    QFETCH(QDate, ultimaData);
    const NovoPlano p = PlanoPersonalizado(EscopoPlano(escopo), tempo, Medida(medida));
    const Resultado<LinhasPlano> r = GeraPlano(p, inicio, dias);
    QVERIFY2(r.ok(), qPrintable(r.erro()));
    QCOMPARE(r->dias.size(), linhas);
    for (int i = 0; i < linhas; ++i) {
        QCOMPARE(int(SeparaLeitura(r->dias.at(i).leitura).size()), i < comMais ? q + 1 : q);
        // Every generated date must fall on one of the chosen weekdays.
        QVERIFY(dias.contains(DigitoDiaSemana(r->dias.at(i).data)));
    }
    QCOMPARE(r->dias.last().data, ultimaData);
    // Each chapter of the scope appears once, in canonical order.
    QCOMPARE(Todos(r->dias), *CapitulosDaBiblia(EscopoPlano(escopo)));
}

void TestePlanos::datasConsecutivas_data()
{
    QTest::addColumn<QDate>("inicio");
    QTest::addColumn<QDate>("fim");
    // 365 days from 1 March 2024 end on 28 February 2025.
    QTest::newRow("1º de março de ano bissexto") << QDate(2024, 3, 1) << QDate(2025, 2, 28);
    // From 1 March 2023 the 365th day is 28 February 2024, the day before the leap day.
    QTest::newRow("atravessa 29 de fevereiro") << QDate(2023, 3, 1) << QDate(2024, 2, 28);
    QTest::newRow("horário de verão e virada do ano") << QDate(2018, 10, 20) << QDate(2019, 10, 19);
}

void TestePlanos::datasConsecutivas()
{
    QFETCH(QDate, inicio);
    QFETCH(QDate, fim);
    for (TipoPlano t : {TipoPlano::UmAnoAlternada, TipoPlano::UmAnoBiblica}) {
        const Resultado<LinhasPlano> r = GeraPlano(PlanoPadrao(t), inicio, QString());
        QVERIFY(r.ok());
        QCOMPARE(r->dias.size(), 365);
        // Each date must be exactly i days after the start, with no skipped or doubled day.
        for (int i = 0; i < r->dias.size(); ++i)
            QCOMPARE(r->dias.at(i).data, inicio.addDays(i));
        QCOMPARE(r->dias.last().data, fim);
    }
}

void TestePlanos::separaLeitura_data()
{
    QTest::addColumn<QString>("texto");
    // relido is the text written back from the parsed chapters: a missing final separator is
    // added, a non-numeric or zero chapter is dropped, and empty or garbage input gives an empty
    // string.
    QTest::addColumn<QString>("relido");
    QTest::newRow("normal") << QStringLiteral("GN@1#1JO@2#") << QStringLiteral("GN@1#1JO@2#");
    QTest::newRow("sem # final") << QStringLiteral("GN@1#SL@3") << QStringLiteral("GN@1#SL@3#");
    QTest::newRow("capítulo inválido pulado") << QStringLiteral("GN@x#EX@0#JO@3#") << QStringLiteral("JO@3#");
    QTest::newRow("vazio") << QString() << QString();
    QTest::newRow("lixo") << QStringLiteral("#@#@") << QString();
}

void TestePlanos::separaLeitura()
{
    QFETCH(QString, texto);
    QFETCH(QString, relido);
    QCOMPARE(TextoLeitura(SeparaLeitura(texto)), relido);
}

void TestePlanos::gravaPlanoNumeraEGuardaComoDigitado()
{
    NovoPlano p = PlanoPadrao(TipoPlano::PorCapitulo);
    // Quotes, a semicolon, a comment marker and 10000 more characters must come back exactly as
    // typed.
    p.descricao = QStringLiteral("a \"b\" 'c'; drop table leitura; --") + QString(10000, QLatin1Char('x'));
    const int n1 = criaPlano(p, QDate(2026, 1, 1));
    const int n2 = criaPlano(PlanoPadrao(TipoPlano::TresAnos), QDate(2026, 1, 1));
    QCOMPARE(n1, 1);
    QCOMPARE(n2, 2);
    QCOMPARE(PegaCampoSQL(QStringLiteral("select descricao from planosLeitura where codigo = 1"),
                          QStringLiteral("descricao"))
                 .valorOu({}),
             p.descricao);
    QCOMPARE(Conta(QStringLiteral("select count(*) from leituraCapitulo where codigoPlano = 1")), 1189);
    // Every row starts unread, with no reading date and with the user's number.
    QCOMPARE(Conta(QStringLiteral("select count(*) from leitura where codigoPlano = 2 and lido = 0 and "
                                  "dataLeitura is null and usuario = 1")),
             1095);
    // 2026-01-01 plus 1094 days: 730 days reach 1 January 2028, and 364 more reach 30 December,
    // since 2028 is a leap year.
    QCOMPARE(PegaCampoSQL(QStringLiteral("select max(dataPrevista) as m from leitura where codigoPlano = 2"),
                          QStringLiteral("m"))
                 .valorOu({}),
             QStringLiteral("2028-12-30"));
    const Resultado<QList<ResumoPlano>> planos = PlanosDoUsuario(1);
    QVERIFY(planos.ok());
    QCOMPARE(planos->size(), 2);
    // The list follows plan numbers; a chapter plan has no period, shown as "-".
    QCOMPARE(planos->at(0).tempoPrevisto(), QStringLiteral("-"));
    QCOMPARE(planos->at(1).tempoPrevisto(), QStringLiteral("3 Anos"));
    // Numbers of deleted plans are not given again.
    QVERIFY(ExcluiPlanos({2}, 1).ok());
    QCOMPARE(criaPlano(PlanoPadrao(TipoPlano::UmAnoBiblica), QDate(2026, 1, 1)), 3);
}

void TestePlanos::erroNaGravacaoNaoDeixaNada()
{
    QCOMPARE(criaPlano(PlanoPadrao(TipoPlano::UmAnoBiblica), QDate(2026, 1, 1)), 1);
    // A failure in the middle of the rows.
    QVERIFY(ExecutaSQL(QStringLiteral("create trigger falha before insert on leitura when new.dataPrevista > "
                                      "'2027-06-01' begin select raise(abort, 'disco cheio'); end"))
                .ok());
    const Resultado<LinhasPlano> linhas =
        GeraPlano(PlanoPadrao(TipoPlano::TresAnos), QDate(2027, 1, 1), QString());
    QVERIFY(linhas.ok());
    const Resultado<int> r = GravaPlano(PlanoPadrao(TipoPlano::TresAnos), *linhas, 1);
    // The trigger is dropped before the checks, so a failing check cannot leave it in place for
    // later slots.
    QVERIFY(ExecutaSQL(QStringLiteral("drop trigger falha")).ok());
    QVERIFY(!r.ok());
    QVERIFY2(r.erro().contains(QStringLiteral("disco cheio")), qPrintable(r.erro()));
    // After the failure only the first plan, its 365 rows and a counter still at 1 remain, so the
    // next plan gets number 2.
    QCOMPARE(ContaPlanos(1).valorOu(-1), 1);
    QCOMPARE(Conta(QStringLiteral("select count(*) from leitura")), 365);
    QCOMPARE(Conta(QStringLiteral("select codigo from codigos where tabela = 'planosLeitura'")), 1);
    QCOMPARE(criaPlano(PlanoPadrao(TipoPlano::TresAnos), QDate(2027, 1, 1)), 2);
}

void TestePlanos::excluiSoDoUsuario()
{
    // Numbers are counted per user: user 2's plans are numbered 1 and 2 again.
    QCOMPARE(criaPlano(PlanoPadrao(TipoPlano::PorCapitulo), QDate(2026, 1, 1), 1), 1);
    QCOMPARE(criaPlano(PlanoPadrao(TipoPlano::UmAnoAlternada), QDate(2026, 1, 1), 1), 2);
    QCOMPARE(criaPlano(PlanoPadrao(TipoPlano::UmAnoBiblica), QDate(2026, 1, 1), 1), 3);
    QCOMPARE(criaPlano(PlanoPadrao(TipoPlano::PorCapitulo), QDate(2026, 1, 1), 2), 1);
    QCOMPARE(criaPlano(PlanoPadrao(TipoPlano::UmAnoAlternada), QDate(2026, 1, 1), 2), 2);

    // Deleting plans 1 and 2 of user 1 must leave user 2's plans with the same numbers untouched.
    QVERIFY(ExcluiPlanos({1, 2}, 1).ok());
    QCOMPARE(ContaPlanos(1).valorOu(-1), 1);
    QCOMPARE(ContaPlanos(2).valorOu(-1), 2);
    QCOMPARE(Conta(QStringLiteral("select count(*) from leitura where usuario = 1")), 365);
    QCOMPARE(Conta(QStringLiteral("select count(*) from leituraCapitulo where usuario = 1")), 0);
    QCOMPARE(Conta(QStringLiteral("select count(*) from leitura where usuario = 2")), 365);
    QCOMPARE(Conta(QStringLiteral("select count(*) from leituraCapitulo where usuario = 2")), 1189);
}

void TestePlanos::mesesEDias()
{
    // 365 days from 15 March 2026 run to 14 March 2027, thirteen months from March to March.
    const int n = criaPlano(PlanoPadrao(TipoPlano::UmAnoBiblica), QDate(2026, 3, 15));
    const Resultado<QList<MesPlano>> meses = MesesDoPlano(n, 1);
    QVERIFY(meses.ok());
    QCOMPARE(meses->size(), 13);
    QCOMPARE(meses->first(), (MesPlano{2026, 3}));
    QCOMPARE(meses->at(9), (MesPlano{2026, 12}));
    QCOMPARE(meses->at(10), (MesPlano{2027, 1}));
    QCOMPARE(meses->last(), (MesPlano{2027, 3}));
    const Resultado<QList<QDate>> marco = DiasDoMes(n, 1, meses->first());
    QVERIFY(marco.ok());
    // March 2026 holds days 15 to 31, seventeen days.
    QCOMPARE(marco->size(), 17);
    QCOMPARE(marco->first(), QDate(2026, 3, 15));
    QCOMPARE(DiasDoMes(n, 1, {2027, 3})->last(), QDate(2027, 3, 14));
    // The same plan number seen as user 2 has no days.
    QCOMPARE(DiasDoMes(n, 2, meses->first())->size(), 0); // another user's view
}

void TestePlanos::marcaEDesmarcaDia()
{
    // Day 1 reads Gênesis 1 to 4, so day 2 reads Gênesis 5 to 8.
    const int n = criaPlano(PlanoPadrao(TipoPlano::UmAnoBiblica), QDate(2026, 1, 1));
    const QDate dia(2026, 1, 2);
    QVERIFY(MarcaDia(n, 1, dia, true, QDate(2026, 1, 5)).ok());
    Resultado<std::optional<DiaLeitura>> d = LeituraDoDia(n, 1, dia);
    QVERIFY(d.ok() && d->has_value());
    QVERIFY((*d)->lido);
    QCOMPARE((*d)->dataLeitura, QDate(2026, 1, 5));
    QCOMPARE((*d)->leitura, QStringLiteral("GN@5#GN@6#GN@7#GN@8#"));
    // Unmarking clears the reading date as well as the mark.
    QVERIFY(MarcaDia(n, 1, dia, false, QDate(2026, 1, 5)).ok());
    d = LeituraDoDia(n, 1, dia);
    QVERIFY(!(*d)->lido);
    QVERIFY(!(*d)->dataLeitura.isValid());
    QCOMPARE(Conta(QStringLiteral("select count(*) from leitura where dataLeitura is null")), 365);
    // A date before the plan starts has no row and gives an empty optional, not an error.
    QVERIFY(!LeituraDoDia(n, 1, QDate(2025, 1, 1))->has_value());

    const int c = criaPlano(PlanoPadrao(TipoPlano::PorCapitulo), QDate(2026, 1, 1));
    // Book codes with accents, such as ÊX, are matched as stored.
    QVERIFY(MarcaCapituloLido(c, 1, QStringLiteral("ÊX"), 3, true, QDate(2026, 2, 1)).ok());
    QCOMPARE(LeituraDoCapitulo(c, 1, QStringLiteral("ÊX"), 3)->dataLeitura, QDate(2026, 2, 1));
    QVERIFY(MarcaCapituloLido(c, 1, QStringLiteral("ÊX"), 3, false, QDate(2026, 2, 1)).ok());
    QVERIFY(!LeituraDoCapitulo(c, 1, QStringLiteral("ÊX"), 3)->lido);
    QCOMPARE(Conta(QStringLiteral("select count(*) from leituraCapitulo where lido <> 0 or dataLeitura is "
                                  "not null")),
             0);
}

void TestePlanos::figurasDoPlanoComDatas()
{
    // New Testament over 260 days: one chapter a day; 1 João, 2 João and 3 João follow João.
    const int n = criaPlano(PlanoPersonalizado(EscopoPlano::Novo, 260, Medida::Dias), QDate(2026, 1, 1));
    QVERIFY(n > 0);
    // On 11 January, days 1 to 10 are past and unread, so 10 are late.
    Resultado<InfoLeitura> info = InfoPlanoComDatas(n, 1, QDate(2026, 1, 11));
    QVERIFY(info.ok());
    QCOMPARE(info->diasPlano, 260);
    QCOMPARE(info->capitulosPlano, 260);
    QCOMPARE(info->livros.size(), 27);
    QCOMPARE(info->livros.first().livro, QStringLiteral("MT"));
    QCOMPARE(info->percentual(), 0);
    QCOMPARE(info->diasAtrasados, 10);
    QCOMPARE(info->tempoEstimado(), 260);
    QCOMPARE(info->tempoLeitura(), 1);

    // Mark the days of 1 João (5 chapters) and one of João.
    int marcados = 0;
    // Scans the year and marks the days reading 1 João, João 1 or Mateus 1, with reading dates 3
    // January, 4 January and so on.
    for (QDate d = QDate(2026, 1, 1); d <= QDate(2026, 12, 31); d = d.addDays(1)) {
        const auto dia = LeituraDoDia(n, 1, d);
        if (!dia.ok() || !dia->has_value()) continue;
        const QString t = (*dia)->leitura;
        if (t.startsWith(QLatin1String("1JO@")) || t == QLatin1String("JO@1#") ||
            t == QLatin1String("MT@1#")) {
            QVERIFY(MarcaDia(n, 1, d, true, QDate(2026, 1, 3).addDays(marcados)).ok());
            ++marcados;
        }
    }
    // 5 days of 1 João, 1 of João and 1 of Mateus.
    QCOMPARE(marcados, 7);
    info = InfoPlanoComDatas(n, 1, QDate(2026, 1, 11));
    QCOMPARE(info->diasLidos, 7);
    // 260 - 7 = 253.
    QCOMPARE(info->diasRestantes(), 253);
    QCOMPARE(info->diasAtrasados, 9); // MT 1 was read
    QCOMPARE(info->capitulosLidos, 7);
    QCOMPARE(info->percentual(), 2); // 700 / 260 truncated
    // The earliest stored reading date, not the plan's start.
    QCOMPARE(info->primeiraLeitura, QDate(2026, 1, 3));
    // The reading dates 3 to 9 January cover seven days.
    QCOMPARE(info->tempoLeitura(), 7);
    QHash<QString, int> lidos;
    for (const LivroLido& l : info->livros)
        lidos.insert(l.livro, l.lidos);
    QCOMPARE(lidos.value(QStringLiteral("JO")), 1);
    QCOMPARE(lidos.value(QStringLiteral("1JO")), 5);
    QCOMPARE(lidos.value(QStringLiteral("2JO")), 0);
    // Index 22 is the 23rd New Testament book; all 5 of its chapters are read.
    QCOMPARE(info->livros.at(22).percentual(), 100); // 1JO
}

void TestePlanos::figurasDoPlanoPorCapitulo()
{
    const int n = criaPlano(PlanoPadrao(TipoPlano::PorCapitulo), QDate(2026, 1, 1));
    Resultado<InfoLeitura> info = InfoPlanoPorCapitulo(n, 1);
    QVERIFY(info.ok());
    QCOMPARE(info->capitulosPlano, 1189);
    QCOMPARE(info->percentual(), 0);
    QCOMPARE(info->livros.size(), 66);
    for (const LivroLido& l : info->livros)
        QCOMPARE(l.lidos, 0);

    // Three chapters on one day and one on the next.
    QVERIFY(MarcaCapituloLido(n, 1, QStringLiteral("GN"), 1, true, QDate(2026, 5, 1)).ok());
    QVERIFY(MarcaCapituloLido(n, 1, QStringLiteral("GN"), 2, true, QDate(2026, 5, 1)).ok());
    QVERIFY(MarcaCapituloLido(n, 1, QStringLiteral("AP"), 22, true, QDate(2026, 5, 1)).ok());
    QVERIFY(MarcaCapituloLido(n, 1, QStringLiteral("JO"), 3, true, QDate(2026, 5, 2)).ok());
    info = InfoPlanoPorCapitulo(n, 1);
    // Four chapters on two distinct dates count as two days.
    QCOMPARE(info->diasLidos, 2);
    QCOMPARE(info->capitulosLidos, 4);
    QCOMPARE(info->tempoLeitura(), 2);
    QCOMPARE(info->livros.first().lidos, 2);
    QCOMPARE(info->livros.last().lidos, 1);
    // Index 42 follows the 39 Old Testament books and Mateus, Marcos and Lucas.
    QCOMPARE(info->livros.at(42).livro, QStringLiteral("JO"));
    QCOMPARE(info->livros.at(42).lidos, 1);
    QCOMPARE(info->livros.at(61).lidos, 0); // 1JO
}

QTEST_GUILESS_MAIN(TestePlanos)
#include "tst_planos.moc"
