// The rules of personal planning without windows: status letters, typed times, the checks of
// the status dialog and of a plan, the half-year calendar, the days with appointments and the
// reminders that fall due.
#include "base/relogio.h"
#include "banco/conexao.h"
#include "banco/sql.h"
#include "planejamento/calendario.h"
#include "planejamento/compromissos.h"
#include "planejamento/planejamento.h"
#include "support/ambiente.h"

#include <QtTest>

class TesteAgenda : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void palavrasDoStatus_data();
    void palavrasDoStatus();
    void horas_data();
    void horas();
    void novoStatus_data();
    void novoStatus();
    void plano_data();
    void plano();
    void semestre_data();
    void semestre();
    void diasComCompromissos();
    void lembretes();
    void primeiroDoDia();

private:
    void grava(qint64 codigo, int usuario, const QString& data, const QString& avisar,
               const QString& status = QStringLiteral("P"));
    PastaDadosTeste m_pasta;
};

void TesteAgenda::initTestCase()
{
    QVERIFY(m_pasta.valido());
    // CriaBancoTeste returns an empty string on success and the error text otherwise.
    QCOMPARE(CriaBancoTeste(m_pasta.caminho() + QStringLiteral("BibliaTessar.db")), QString());
}

void TesteAgenda::init()
{
    // init runs before every test function, so each one starts with an empty compromissos table
    // and the codes reused by grava do not collide.
    QVERIFY(ExecutaSQL(QStringLiteral("delete from compromissos")).ok());
}

void TesteAgenda::cleanupTestCase()
{
    FechaBanco(cnxBiblia);
}

// Fixes hora at '10:00' and sets texto to "C" plus the code, so code 4 gives "C4". data and avisar
// are stored as given, letting tests keep invalid dates and times. status defaults to "P",
// pending.
void TesteAgenda::grava(qint64 codigo, int usuario, const QString& data, const QString& avisar,
                        const QString& status)
{
    const Resultado<> r = ExecutaSQL(
        QStringLiteral("insert into compromissos (codigo, usuario, data, hora, texto, avisarAs, status) "
                       "values (?, ?, ?, '10:00', ?, ?, ?)"),
        {codigo, usuario, data, QStringLiteral("C") + QString::number(codigo), avisar, status});
    QVERIFY2(r.ok(), qPrintable(r.erro()));
}

void TesteAgenda::palavrasDoStatus_data()
{
    QTest::addColumn<QString>("letra");
    QTest::addColumn<QString>("palavra");
    QTest::newRow("P") << "P"
                       << "Pendente";
    QTest::newRow("C") << "C"
                       << "Cumprido";
    QTest::newRow("L") << "L"
                       << "Cancelado";
    QTest::newRow("A") << "A"
                       << "Adiado";
    // Only the four uppercase letters have words; any other letter, lowercase or empty text gives
    // an empty string.
    QTest::newRow("outra letra") << "X"
                                 << "";
    QTest::newRow("minúscula") << "p"
                               << "";
    QTest::newRow("vazia") << ""
                           << "";
}

void TesteAgenda::palavrasDoStatus()
{
    QFETCH(QString, letra);
    QFETCH(QString, palavra);
    QCOMPARE(PalavraStatus(letra), palavra);
    // Round trip: every status value's letter must map back to a non-empty word.
    for (auto s : {StatusCompromisso::Pendente, StatusCompromisso::Cumprido, StatusCompromisso::Cancelado,
                   StatusCompromisso::Adiado})
        QVERIFY(!PalavraStatus(LetraStatus(s)).isEmpty());
}

void TesteAgenda::horas_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("vazia");
    // An empty hora means LeHora returned an invalid QTime.
    QTest::addColumn<QString>("hora"); // empty: invalid
    QTest::newRow("completa") << "09:30" << false << "09:30";
    // A blank in place of the first digit is read as a one-digit hour, formatted back as "09:30".
    QTest::newRow("um dígito") << " 9:30" << false << "09:30";
    QTest::newRow("meia-noite") << "00:00" << false << "00:00";
    // HoraVazia is true only for the bare mask or a lone colon. "24:00" is not empty yet invalid,
    // so the two checks tell a missing time from a wrong one.
    QTest::newRow("só a máscara") << "  :  " << true << "";
    QTest::newRow("só dois pontos") << ":" << true << "";
    QTest::newRow("hora 24") << "24:00" << false << "";
    QTest::newRow("minuto 60") << "10:60" << false << "";
    // A half-typed minute is rejected, not read as 10:05.
    QTest::newRow("minuto pela metade") << "10:5 " << false << "";
    QTest::newRow("letras") << "ab:cd" << false << "";
}

void TesteAgenda::horas()
{
    QFETCH(QString, texto);
    QFETCH(bool, vazia);
    QFETCH(QString, hora);
    QCOMPARE(HoraVazia(texto), vazia);
    const QTime t = LeHora(texto);
    QCOMPARE(t.isValid() ? t.toString(QStringLiteral("HH:mm")) : QString(), hora);
}

void TesteAgenda::novoStatus_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QDate>("data");
    QTest::addColumn<QString>("hora");
    QTest::addColumn<QString>("erro");
    const QDate d(2026, 3, 2);
    // Cumprido needs neither date nor time; Adiado needs both, and each missing field gets its own
    // message.
    QTest::newRow("cumprido sem data") << int(StatusCompromisso::Cumprido) << QDate() << "  :  "
                                       << "";
    QTest::newRow("adiado completo") << int(StatusCompromisso::Adiado) << d << "14:00"
                                     << "";
    QTest::newRow("adiado sem data") << int(StatusCompromisso::Adiado) << QDate() << "14:00"
                                     << "O campo <b>Data</b> deve ser preenchido.";
    QTest::newRow("adiado sem hora") << int(StatusCompromisso::Adiado) << d << "  :  "
                                     << "O campo <b>Hora</b> deve ser preenchido.";
}

void TesteAgenda::novoStatus()
{
    QFETCH(int, status);
    QFETCH(QDate, data);
    QFETCH(QString, hora);
    QFETCH(QString, erro);
    QCOMPARE(ValidaNovoStatus({StatusCompromisso(status), data, hora}), erro);
}

void TesteAgenda::plano_data()
{
    QTest::addColumn<QString>("descricao");
    QTest::addColumn<QDate>("inicio");
    QTest::addColumn<QDate>("termino");
    QTest::addColumn<QString>("duracao");
    // Only the field name is compared, wrapped in <b> and </b> as it appears in the message.
    QTest::addColumn<QString>("erro"); // a word of the message; empty: accepted
    const QDate a(2026, 1, 10), b(2026, 2, 10);
    QTest::newRow("completo") << "Meta" << a << b << "3"
                              << "";
    // Dates and duration may be empty; a plan with the same start and end day is accepted.
    QTest::newRow("sem datas nem duração") << "Meta" << QDate() << QDate() << ""
                                           << "";
    QTest::newRow("mesmo dia") << "Meta" << a << a << "1"
                               << "";
    QTest::newRow("só término") << "Meta" << QDate() << a << ""
                                << "";
    QTest::newRow("sem descrição") << "  " << a << b << "3"
                                   << "Descrição";
    QTest::newRow("término antes") << "Meta" << b << a << "3"
                                   << "Término";
    QTest::newRow("duração em texto") << "Meta" << a << b << "três"
                                      << "Duração";
    QTest::newRow("duração negativa") << "Meta" << a << b << "-3"
                                      << "Duração";
    // An Arabic-Indic digit is rejected as a duration, and so is a number beyond the 32-bit int
    // range of 2147483647.
    QTest::newRow("dígitos de outra escrita") << "Meta" << a << b << "٣"
                                              << "Duração";
    QTest::newRow("duração enorme") << "Meta" << a << b << "12345678901"
                                    << "Duração";
}

void TesteAgenda::plano()
{
    QFETCH(QString, descricao);
    QFETCH(QDate, inicio);
    QFETCH(QDate, termino);
    QFETCH(QString, duracao);
    QFETCH(QString, erro);
    const QString r = ValidaPlano(descricao, inicio, termino, duracao);
    if (erro.isEmpty())
        QCOMPARE(r, QString());
    else
        QVERIFY2(r.contains(QStringLiteral("<b>") + erro + QStringLiteral("</b>")), qPrintable(r));
    // With every field empty, the description message comes back alone and in full.
    QCOMPARE(
        ValidaPlano(QString(), QDate(), QDate(), QString()),
        QStringLiteral("Você deve preencher o campo <b>Descrição</b> antes de salvar o cadastro do plano."));
}

void TesteAgenda::semestre_data()
{
    QTest::addColumn<QDate>("data");
    QTest::addColumn<QDate>("hoje");
    QTest::addColumn<int>("semestre");
    QTest::addColumn<QDate>("primeiro");
    QTest::addColumn<QString>("primeiroMes");
    // Half 1 starts in January and half 2 in July. The first month keeps the day of hoje: data
    // 2026-06-30 with hoje on the 15th gives 2026-01-15, and 2010-07-01 with hoje on May 31 gives
    // July 31.
    QTest::newRow("31 de março") << QDate(2026, 3, 31) << QDate(2026, 3, 31) << 1 << QDate(2026, 1, 31)
                                 << "Janeiro";
    QTest::newRow("30 de setembro") << QDate(2026, 9, 30) << QDate(2026, 9, 30) << 2 << QDate(2026, 7, 30)
                                    << "Julho";
    QTest::newRow("junho") << QDate(2026, 6, 30) << QDate(2026, 6, 15) << 1 << QDate(2026, 1, 15)
                           << "Janeiro";
    QTest::newRow("julho") << QDate(2010, 7, 1) << QDate(2010, 5, 31) << 2 << QDate(2010, 7, 31) << "Julho";
}

void TesteAgenda::semestre()
{
    QFETCH(QDate, data);
    QFETCH(QDate, hoje);
    QFETCH(int, semestre);
    QFETCH(QDate, primeiro);
    QFETCH(QString, primeiroMes);
    const SemestreCalendario s = SemestreDe(data, hoje);
    QCOMPARE(s.semestre, semestre);
    QCOMPARE(s.ano, data.year());
    QCOMPARE(s.meses.size(), 6);
    QCOMPARE(s.meses.first(), primeiro);
    QCOMPARE(s.nomesMeses.first(), primeiroMes);
    QCOMPARE(s.nomesMeses.size(), 6);
    for (int i = 1; i < 6; ++i) {
        // The six months follow one another within one year, e.g. January to June.
        QCOMPARE(s.meses[i].month(), primeiro.month() + i);
        QCOMPARE(s.meses[i].year(), data.year());
    }
    // The year menu offers two years on each side of the shown year.
    QCOMPARE(s.anosMenu,
             (QList<int>{data.year() - 2, data.year() - 1, data.year(), data.year() + 1, data.year() + 2}));
    QCOMPARE(TextoSemestre(semestre), QString::number(semestre) + QStringLiteral("° semestre"));

    // Six months later and earlier, and a year from the menu with the same half.
    const SemestreCalendario depois = SemestreDe(s.meses.first().addMonths(6), hoje);
    // Six months on switches the half, and from half 2 it rolls into the next year: 2026-07-30
    // plus six months is 2027-01-30, half 1 of 2027.
    QCOMPARE(depois.semestre, 3 - semestre);
    QCOMPARE(depois.ano, data.year() + (semestre == 2 ? 1 : 0));
    const SemestreCalendario outroAno = SemestreDoAno(data.year() + 2, semestre, hoje);
    // SemestreDoAno builds the same half for a year picked from the menu, still taking the day
    // from hoje.
    QCOMPARE(outroAno.meses.first(), QDate(data.year() + 2, primeiro.month(), primeiro.day()));
}

void TesteAgenda::diasComCompromissos()
{
    grava(1, 1, QStringLiteral("2026-03-02"), QString());
    grava(2, 1, QStringLiteral("2026-03-02"), QString());
    grava(3, 1, QStringLiteral("2026-06-30"), QString());
    grava(4, 1, QStringLiteral("2026-07-01"), QString());
    grava(5, 2, QStringLiteral("2026-03-03"), QString()); // another user
    grava(6, 1, QStringLiteral("não é data"), QString());
    grava(7, 1, QString(), QString());
    const Resultado<QSet<QDate>> dias = DiasComCompromissos(1, QDate(2026, 1, 1), QDate(2026, 6, 30));
    QVERIFY2(dias.ok(), qPrintable(dias.erro()));
    // Only user 1's dates from January 1 to June 30, both ends included, count. July 1, the other
    // user, the unreadable date and the empty date are left out, and two appointments on March 2
    // give one day.
    QCOMPARE(*dias, (QSet<QDate>{QDate(2026, 3, 2), QDate(2026, 6, 30)}));
}

void TesteAgenda::lembretes()
{
    grava(1, 1, QStringLiteral("2026-03-02"), QStringLiteral("09:00"));
    grava(2, 1, QStringLiteral("2026-03-02"), QStringLiteral("08:30"));
    grava(3, 1, QStringLiteral("2026-03-02"), QStringLiteral("09:00"), QStringLiteral("C")); // done
    grava(4, 1, QStringLiteral("2026-03-02"), QStringLiteral("09:00"), QStringLiteral("L")); // cancelled
    grava(5, 1, QStringLiteral("2026-03-02"), QStringLiteral("09:00"), QStringLiteral("A")); // postponed
    grava(6, 1, QStringLiteral("2026-03-02"), QStringLiteral("  :  "));                      // no reminder
    grava(7, 1, QStringLiteral("2026-03-02"), QStringLiteral("25:00"));                      // not a time
    grava(8, 2, QStringLiteral("2026-03-02"), QStringLiteral("09:00"));                      // another user
    grava(9, 1, QStringLiteral("2026-03-03"), QStringLiteral("00:10"));                      // next day

    // valorOu({}) makes a failed query read as no reminders, and the codes are joined in the order
    // the function returns them.
    auto codigos = [](const QDateTime& de, const QDateTime& ate) {
        const Resultado<QList<LembreteCompromisso>> r = LembretesVencidos(1, de, ate);
        QStringList c;
        for (const LembreteCompromisso& l : r.valorOu({}))
            c << QString::number(l.codigo);
        return c.join(QLatin1Char(' '));
    };
    const QDate dia(2026, 3, 2);
    // In 08:00–08:59 only code 2, due at 08:30, falls due.
    QCOMPARE(codigos(QDateTime(dia, QTime(8, 0)), QDateTime(dia, QTime(8, 59))), QStringLiteral("2"));
    // The end is inside, the start outside: a check at 09:00 tells it, the next one not again.
    QCOMPARE(codigos(QDateTime(dia, QTime(8, 59)), QDateTime(dia, QTime(9, 0))), QStringLiteral("1 5"));
    QCOMPARE(codigos(QDateTime(dia, QTime(9, 0)), QDateTime(dia, QTime(9, 1))), QString());
    // Across midnight, in time order.
    QCOMPARE(codigos(QDateTime(dia, QTime(8, 0)), QDateTime(dia.addDays(1), QTime(1, 0))),
             QStringLiteral("2 1 5 9"));
    // A window whose end comes before its start yields nothing.
    QCOMPARE(codigos(QDateTime(dia, QTime(10, 0)), QDateTime(dia, QTime(9, 0))), QString());

    LembreteCompromisso l{1, {}, QStringLiteral("10:00"), QStringLiteral("Reunião"), QStringLiteral(" Ana ")};
    // The person's name is trimmed, so " Ana " reads "com Ana".
    QCOMPARE(TextoLembrete(l), QStringLiteral("Reunião às 10:00 com Ana"));
}

void TesteAgenda::primeiroDoDia()
{
    // Inserted directly with only the columns this lookup needs, skipping grava's texto, avisarAs
    // and status.
    QVERIFY(ExecutaSQL(QStringLiteral("insert into compromissos (codigo, usuario, data, hora) values "
                                      "(1, 1, '2026-03-02', '15:00'), (2, 1, '2026-03-02', '08:00'), "
                                      "(3, 2, '2026-03-02', '07:00')"))
                .ok());
    // The earliest time wins: code 2 at 08:00 over code 1 at 15:00, while user 2's 07:00 is
    // ignored.
    QCOMPARE(PrimeiroCompromissoDoDia(1, QDate(2026, 3, 2)).valorOu(-1), 2);
    // A day without appointments gives 0 rather than an error, so the -1 fallback would show only
    // a failed query.
    QCOMPARE(PrimeiroCompromissoDoDia(1, QDate(2026, 3, 3)).valorOu(-1), 0);
}

QTEST_GUILESS_MAIN(TesteAgenda)
#include "tst_agenda.moc"
