// The appointments window and its status dialog, the reminder with a moved clock, the
// half-year calendar.
#include "banco/conexao.h"
#include "banco/sql.h"
#include "base/configuracoes.h"
#include "base/estado.h"
#include "base/relogio.h"
#include "kit/dialogos.h"
#include "kit/formularios.h"
#include "kit/janelamodal.h"
#include "planejamento/ui/avisocompromissos.h"
#include "planejamento/ui/frmcalendario.h"
#include "planejamento/ui/frmcompromissos.h"
#include "planejamento/ui/frmcompromissosstatus.h"
#include "support/ambiente.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTextCharFormat>
#include <QToolButton>
#include <QtTest>

namespace {

// Runs the query and returns column 0 of the first row as text. A failed exec and an empty result
// both give "<erro>", so a comparison against an expected value fails with a visible marker.
// Queries such as count(*) always return a row, so they never reach that path.
QString Valor(const QString& sql, const QVariantList& valores = {})
{
    QSqlQuery q = CriaQuery(sql, valores);
    if (!q.exec() || !q.next()) return QStringLiteral("<erro>");
    return q.value(0).toString();
}

// Answers the status dialog: the radio to choose, and for "Adiado para" the date and time typed.
void RespondeStatus(const QString& radio, const QDate& data = {}, const QString& hora = {},
                    QString* rotulo = nullptr)
{
    // Queues a handler that RoteiroJanelas runs on the next modal dialog, so it must be queued
    // before the call that opens the status dialog. The lambda copies its arguments, including the
    // rotulo pointer, so the QString it points to must still exist when that dialog opens.
    RoteiroJanelas::Enfileira([=](QDialog& d) {
        auto& s = static_cast<TfrmCompromissosStatus&>(d);
        if (rotulo) *rotulo = s.lbCompromisso()->text();
        // Rejecting on a wrong starting state makes the caller's later checks fail, instead of
        // driving a dialog that did not open as expected.
        if (!s.rbPendente()->isChecked()) return int(QDialog::Rejected); // "Pendente" first
        if (s.edtData()->isEnabled()) return int(QDialog::Rejected);     // only with "Adiado para"
        // radio is the object name of a radio in the dialog, as in the mudancaDeStatus rows:
        // "rbCumprido", "rbCancelado" and "rbPendente".
        s.findChild<QRadioButton*>(radio)->setChecked(true);
        if (data.isValid()) s.edtData()->setDate(data);
        // A null hora leaves the time field untouched. selectAll makes the typed text replace the
        // old contents. keyClicks sends real key events, so the field's own input handling
        // applies: "1415" typed here is expected to show as "14:15".
        if (!hora.isNull()) {
            s.edtHora()->setFocus();
            s.edtHora()->selectAll();
            QTest::keyClicks(s.edtHora(), hora);
        }
        // The dialog's own checks decide whether OK closes it. If OK is refused, result() keeps
        // its earlier value, and that value goes back to the code that opened the dialog.
        s.btnOK()->click();
        return s.result();
    });
}

} // namespace

// Each private slot is one Qt Test case. init and cleanup wrap every case, so each case starts
// with empty appointment and code tables, a clock fixed at 2026-03-02 08:00 and empty answer
// queues.
class TesteCompromissos : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void novoEPendente();
    void mudancaDeStatus_data();
    void mudancaDeStatus();
    void adiadoExigeDataEHora();
    void statusDesconhecidoFicaVazio();
    void horaInvalidaRecusada();
    void dataVazia();
    void lembreteComRelogio();
    void calendarioSemestres();
    void calendarioMarcaDiasEAbreDia();

private:
    // Creates a new window, keeps it in m_janela so cleanup can destroy it, and runs its Abre step
    // before returning it.
    TfrmCompromissos* abre();
    PastaDadosTeste m_pasta;
    // A QPointer becomes null once its window is gone. cleanup's delete therefore does nothing in
    // tests that never opened a window.
    QPointer<TfrmCompromissos> m_janela;
};

void TesteCompromissos::initTestCase()
{
    QVERIFY(m_pasta.valido());
    // The test expects an empty string back; any other text fails the comparison and is printed in
    // the failure output.
    QCOMPARE(CriaBancoTeste(m_pasta.caminho() + QStringLiteral("BibliaTessar.db")), QString());
    // With user 1 as the current user, rows inserted for user 2 in the tests check that the forms
    // and reminders skip other users' data.
    Estado().UsuarioAtual = 1;
    // From here on, message boxes and modal windows are answered from the scripted queues instead
    // of waiting for a person.
    RoteiroDialogos::Ativa();
    RoteiroJanelas::Ativa();
}

void TesteCompromissos::init()
{
    RoteiroDialogos::Limpa();
    RoteiroJanelas::Limpa();
    // The clock is reset before every case. lembreteComRelogio counts on starting at 08:00, and
    // calendarioMarcaDiasEAbreDia on opening in March, the first half of 2026.
    Relogio::Fixa(QDateTime(QDate(2026, 3, 2), QTime(8, 0)));
    // Emptying codigos as well restarts the code counter, so novoEPendente can expect its first
    // new record to get codigo 1.
    for (const char* sql : {"delete from compromissos", "delete from codigos"})
        QVERIFY(ExecutaSQL(QString::fromLatin1(sql)).ok());
}

void TesteCompromissos::cleanup()
{
    delete m_janela;
    Relogio::Solta();
    // A queued answer left unused means an expected dialog never opened. Together with the Limpa
    // calls in init, this check keeps a leftover answer from reaching the next case.
    QCOMPARE(RoteiroDialogos::RespostasPendentes(), 0);
    QCOMPARE(RoteiroJanelas::Pendentes(), 0);
}

void TesteCompromissos::cleanupTestCase()
{
    FechaBanco(cnxBiblia);
}

TfrmCompromissos* TesteCompromissos::abre()
{
    m_janela = new TfrmCompromissos;
    m_janela->Abre();
    return m_janela;
}

void TesteCompromissos::novoEPendente()
{
    TfrmCompromissos* j = abre();
    QCOMPARE(j->windowTitle(), QStringLiteral("Compromissos"));
    QCOMPARE(j->minimumSize(), QSize(510, 390));
    // A new record starts as "Pendente" in a read-only field, so the status changes only through
    // the status dialog.
    QVERIFY(j->Insere());
    QCOMPARE(j->edtStatus()->text(), QStringLiteral("Pendente"));
    QVERIFY(j->edtStatus()->isReadOnly());
    j->edtCompromisso()->setText(QStringLiteral("Reunião"));
    QVERIFY(j->Salva());
    // The table keeps a single letter, while the form shows the full word.
    QCOMPARE(Valor(QStringLiteral("select status from compromissos where codigo = 1")), QStringLiteral("P"));
    QCOMPARE(j->edtStatus()->text(), QStringLiteral("Pendente"));
}

void TesteCompromissos::mudancaDeStatus_data()
{
    // Each row maps a radio's object name to the letter stored in the table and the word shown in
    // the form. Cancelado is stored as "L", because "C" belongs to Cumprido.
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("letra");
    QTest::addColumn<QString>("palavra");
    QTest::newRow("cumprido") << "rbCumprido"
                              << "C"
                              << "Cumprido";
    QTest::newRow("cancelado") << "rbCancelado"
                               << "L"
                               << "Cancelado";
    QTest::newRow("pendente") << "rbPendente"
                              << "P"
                              << "Pendente";
}

void TesteCompromissos::mudancaDeStatus()
{
    QFETCH(QString, radio);
    QFETCH(QString, letra);
    QFETCH(QString, palavra);
    // The record starts as 'A' (Adiado), so every row, including "pendente", is a real change of
    // status.
    QVERIFY(ExecutaSQL(QStringLiteral("insert into compromissos (codigo, usuario, texto, data, hora, status) "
                                      "values (1, 1, 'Consulta', '2026-03-05', '10:00', 'A')"))
                .ok());
    TfrmCompromissos* j = abre();
    QCOMPARE(j->edtStatus()->text(), QStringLiteral("Adiado"));
    QString rotulo;
    RespondeStatus(radio, {}, {}, &rotulo);
    j->AlterarStatus();
    QCOMPARE(rotulo, QStringLiteral("Consulta"));
    // The change waits for the save, like any other field.
    QCOMPARE(j->estado(), EstadoCadastro::Editando);
    QCOMPARE(j->edtStatus()->text(), palavra);
    // The table still holds 'A' until Salva runs.
    QCOMPARE(Valor(QStringLiteral("select status from compromissos")), QStringLiteral("A"));
    QVERIFY(j->Salva());
    // Only the status letter changes; the date and time stay as inserted for all three radios.
    QCOMPARE(Valor(QStringLiteral("select status || ' ' || data || ' ' || hora from compromissos")),
             letra + QStringLiteral(" 2026-03-05 10:00"));

    // A cancelled dialog changes nothing.
    RoteiroJanelas::Enfileira([](QDialog&) { return int(QDialog::Rejected); });
    // After the save the form is Navegando, and a rejected dialog leaves it there instead of
    // starting an edit.
    j->AlterarStatus();
    QCOMPARE(j->estado(), EstadoCadastro::Navegando);
    QCOMPARE(j->edtStatus()->text(), palavra);
}

void TesteCompromissos::adiadoExigeDataEHora()
{
    QVERIFY(ExecutaSQL(QStringLiteral("insert into compromissos (codigo, usuario, texto, data, hora, status) "
                                      "values (1, 1, 'Visita', '2026-03-05', '10:00', 'P')"))
                .ok());
    TfrmCompromissos* j = abre();

    // Without a time the dialog stays open with the "Hora" message, then is cancelled.
    RoteiroJanelas::Enfileira([](QDialog& d) {
        auto& s = static_cast<TfrmCompromissosStatus&>(d);
        s.rbAdiado()->setChecked(true);
        // If choosing "Adiado" does not enable both fields, the handler accepts at once. The
        // expected two messages then never appear, and the checks below fail.
        if (!s.edtData()->isEnabled() || !s.edtHora()->isEnabled()) return int(QDialog::Accepted);
        // First OK click: a date with no time, which should be refused with the "Hora" message.
        // resultado keeps that result before the second attempt.
        s.edtData()->setDate(QDate(2026, 4, 1));
        s.btnOK()->click();
        const int resultado = s.result();
        // Second OK click: a time with the date cleared, which should be refused with the "Data"
        // message.
        LimpaData(s.edtData());
        s.edtHora()->setText(QStringLiteral("11:15"));
        s.btnOK()->click();
        // Returns Accepted if either click got through, so a dialog that wrongly accepted would
        // leave the form editing, and the Navegando check fails.
        return resultado == QDialog::Accepted || s.result() == QDialog::Accepted ? int(QDialog::Accepted)
                                                                                 : int(QDialog::Rejected);
    });
    j->AlterarStatus();
    // The two messages come in click order: the missing time first, then the missing date.
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 2);
    QCOMPARE(RoteiroDialogos::Mensagens()[0].texto,
             QStringLiteral("O campo <b>Hora</b> deve ser preenchido."));
    QCOMPARE(RoteiroDialogos::Mensagens()[1].texto,
             QStringLiteral("O campo <b>Data</b> deve ser preenchido."));
    QCOMPARE(RoteiroDialogos::Mensagens()[0].titulo, QStringLiteral("Atenção !"));
    QCOMPARE(RoteiroDialogos::Mensagens()[0].flags, 48);
    QCOMPARE(j->estado(), EstadoCadastro::Navegando);

    // With both, the appointment moves to the new day and time.
    RespondeStatus(QStringLiteral("rbAdiado"), QDate(2026, 4, 1), QStringLiteral("1415"));
    j->AlterarStatus();
    QCOMPARE(j->edtStatus()->text(), QStringLiteral("Adiado"));
    QCOMPARE(j->edtData()->date(), QDate(2026, 4, 1));
    QCOMPARE(j->edtHora()->text(), QStringLiteral("14:15"));
    QVERIFY(j->Salva());
    // The status goes to 'A', and the date and time chosen in the dialog replace the old
    // 2026-03-05 10:00.
    QCOMPARE(Valor(QStringLiteral("select status || ' ' || data || ' ' || hora from compromissos")),
             QStringLiteral("A 2026-04-01 14:15"));
}

void TesteCompromissos::statusDesconhecidoFicaVazio()
{
    // Record 1 has the unknown letter 'X', record 2 has NULL, and record 3 has the known 'C'.
    QVERIFY(ExecutaSQL(QStringLiteral("insert into compromissos (codigo, usuario, status) values "
                                      "(1, 1, 'X'), (2, 1, NULL), (3, 1, 'C')"))
                .ok());
    TfrmCompromissos* j = abre();
    // Both 'X' and NULL show an empty field rather than any default word. The test expects the
    // records in codigo order.
    QCOMPARE(j->edtStatus()->text(), QString());
    j->Proximo();
    QCOMPARE(j->edtStatus()->text(), QString());
    j->Proximo();
    QCOMPARE(j->edtStatus()->text(), QStringLiteral("Cumprido"));
}

void TesteCompromissos::horaInvalidaRecusada()
{
    TfrmCompromissos* j = abre();
    QVERIFY(j->Insere());
    j->edtCompromisso()->setText(QStringLiteral("Aula"));
    j->edtHora()->setText(QStringLiteral("25:70"));
    // "25:70" is refused. The form stays Inserindo, shows one message, and writes no row.
    QVERIFY(!j->Salva());
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 1);
    QCOMPARE(RoteiroDialogos::Mensagens()[0].texto,
             QStringLiteral("O campo <b>Hora</b> não contém uma hora válida."));
    QCOMPARE(j->estado(), EstadoCadastro::Inserindo);
    QCOMPARE(Valor(QStringLiteral("select count(*) from compromissos")), QStringLiteral("0"));
    // A one-digit hour is accepted and stored as typed, without padding ("9:05").
    j->edtHora()->setText(QStringLiteral("9:05"));
    // An empty reminder time is stored as NULL, as the coalesce check below shows.
    j->edtAvisarAs()->clear();
    QVERIFY(j->Salva());
    QCOMPARE(Valor(QStringLiteral("select hora || '|' || coalesce(avisarAs, 'NULL') from compromissos")),
             QStringLiteral("9:05|NULL"));
}

void TesteCompromissos::dataVazia()
{
    QVERIFY(ExecutaSQL(QStringLiteral("insert into compromissos (codigo, usuario, texto, data) values "
                                      "(1, 1, 'Sem dia', NULL), (2, 1, 'Com dia', '2026-05-20')"))
                .ok());
    TfrmCompromissos* j = abre();
    // A NULL date opens as an empty date edit instead of a default date.
    QVERIFY(DataVazia(j->edtData()));
    QCOMPARE(j->edtData()->text().trimmed(), QString());
    j->Proximo();
    QCOMPARE(j->edtData()->date(), QDate(2026, 5, 20));
    // Delete on the whole date empties it; the column gets NULL, not a made-up date.
    QVERIFY(j->Edita());
    j->edtData()->setFocus();
    // The whole text of the date edit's inner line edit is selected, so the Delete key empties the
    // entire date.
    j->edtData()->findChild<QLineEdit*>()->selectAll();
    QTest::keyClick(j->edtData(), Qt::Key_Delete);
    QVERIFY(DataVazia(j->edtData()));
    QVERIFY(j->Salva());
    // The expected count of two is the record that started as NULL plus the one just cleared.
    QCOMPARE(Valor(QStringLiteral("select count(*) from compromissos where data is null")),
             QStringLiteral("2"));
}

void TesteCompromissos::lembreteComRelogio()
{
    // Only row 1 is a pending appointment of user 1. Row 2 is done ('C') and row 3 belongs to user
    // 2, so neither should ever be told.
    QVERIFY(
        ExecutaSQL(QStringLiteral("insert into compromissos (codigo, usuario, texto, data, hora, avisarAs, "
                                  "falarCom, status) values "
                                  "(1, 1, 'Reunião', '2026-03-02', '09:00', '08:45', 'Ana', 'P'), "
                                  "(2, 1, 'Feito', '2026-03-02', '09:00', '08:45', '', 'C'), "
                                  "(3, 2, 'De outro', '2026-03-02', '09:00', '08:45', '', 'P')"))
            .ok());
    AvisoCompromissos aviso; // starts at 08:00
    QCOMPARE(aviso.Verifica(), 0);
    Relogio::Fixa(QDateTime(QDate(2026, 3, 2), QTime(8, 44)));
    // 08:44 is one minute before the 08:45 reminder, so nothing is told yet.
    QCOMPARE(aviso.Verifica(), 0);
    QVERIFY(RoteiroDialogos::Mensagens().isEmpty());
    Relogio::Fixa(QDateTime(QDate(2026, 3, 2), QTime(8, 45, 20)));
    // At 08:45:20 the reminder minute has come, and Verifica returns the number of reminders told,
    // here 1.
    QCOMPARE(aviso.Verifica(), 1);
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 1);
    // The message is built from the text, the appointment time and the person to talk to: "Reunião
    // às 09:00 com Ana".
    QCOMPARE(RoteiroDialogos::Mensagens()[0].texto, QStringLiteral("Reunião às 09:00 com Ana"));
    QCOMPARE(RoteiroDialogos::Mensagens()[0].titulo, QStringLiteral("Compromisso"));
    // Told once.
    Relogio::Fixa(QDateTime(QDate(2026, 3, 2), QTime(8, 50)));
    QCOMPARE(aviso.Verifica(), 0);
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 1);

    // A reminder set while the program runs, for a time still ahead, is told when it comes.
    QVERIFY(ExecutaSQL(QStringLiteral("update compromissos set avisarAs = '08:55' where codigo = 1")).ok());
    QList<qint64> avisados;
    // Installs a callback that receives each reminder told; here it records the appointment codes.
    aviso.DefineAvisador([&avisados](const LembreteCompromisso& l) { avisados << l.codigo; });
    // 09:30 is past both the new 08:55 reminder and the 09:00 appointment. Row 1 is still told
    // once, so a reminder whose minute fell between two checks is still told.
    Relogio::Fixa(QDateTime(QDate(2026, 3, 2), QTime(9, 30)));
    QCOMPARE(aviso.Verifica(), 1);
    QCOMPARE(avisados, QList<qint64>{1});
}

void TesteCompromissos::calendarioSemestres()
{
    // March 31 lies in the first half, so the window opens on January to June of 2010.
    Relogio::Fixa(QDateTime(QDate(2010, 3, 31), QTime(12, 0)));
    TfrmCalendario c;
    QCOMPARE(c.windowTitle(), QStringLiteral("Calendário"));
    QCOMPARE(c.lbAno()->text(), QStringLiteral("2010"));
    QCOMPARE(c.lbSemestre()->text(), QStringLiteral("1° semestre"));
    QCOMPARE(c.lbMes(1)->text(), QStringLiteral("Janeiro"));
    QCOMPARE(c.lbMes(6)->text(), QStringLiteral("Junho"));
    QCOMPARE(c.calendar(1)->monthShown(), 1);
    QCOMPARE(c.calendar(6)->monthShown(), 6);
    QCOMPARE(c.calendar(3)->monthShown(), 3); // March 31: month 01 always has that day

    c.btnProximo()->click();
    QCOMPARE(c.lbSemestre()->text(), QStringLiteral("2° semestre"));
    QCOMPARE(c.lbMes(1)->text(), QStringLiteral("Julho"));
    // After btnProximo the sixth calendar shows December of the same year.
    QCOMPARE(c.calendar(6)->monthShown(), 12);
    QCOMPARE(c.calendar(6)->yearShown(), 2010);
    QStringList anos;
    for (QAction* a : c.popAno()->actions())
        anos << a->text();
    // The year menu lists the shown year with two years on each side.
    QCOMPARE(anos, (QStringList{"2008", "2009", "2010", "2011", "2012"}));

    c.btnAnterior()->click();
    // btnAnterior first returns to the first half of 2010. Choosing 2012 from the menu keeps that
    // half.
    c.popAno()->actions().last()->trigger(); // 2012, same half
    QCOMPARE(c.lbAno()->text(), QStringLiteral("2012"));
    QCOMPARE(c.lbMes(1)->text(), QStringLiteral("Janeiro"));
    QCOMPARE(c.calendar(1)->yearShown(), 2012);

    // Going back from the first half of 2012 crosses into the second half of 2011.
    c.btnAnterior()->click();
    QCOMPARE(c.lbAno()->text(), QStringLiteral("2011"));
    QCOMPARE(c.lbSemestre()->text(), QStringLiteral("2° semestre"));
    // btnHoje goes back to the clock's date, still fixed at 2010-03-31.
    c.btnHoje()->click();
    QCOMPARE(c.lbAno()->text(), QStringLiteral("2010"));
    QCOMPARE(c.lbSemestre()->text(), QStringLiteral("1° semestre"));

    // September 30 opens the second half, and its first calendar shows July of that year.
    Relogio::Fixa(QDateTime(QDate(2026, 9, 30), QTime(12, 0)));
    TfrmCalendario setembro;
    QCOMPARE(setembro.lbMes(1)->text(), QStringLiteral("Julho"));
    QCOMPARE(setembro.calendar(1)->yearShown(), 2026);
}

void TesteCompromissos::calendarioMarcaDiasEAbreDia()
{
    QVERIFY(ExecutaSQL(QStringLiteral("insert into compromissos (codigo, usuario, texto, data, hora) values "
                                      "(1, 1, 'Tarde', '2026-03-10', '15:00'), (2, 1, 'Manhã', '2026-03-10', "
                                      "'08:00'), (3, 1, 'Julho', '2026-07-04', '08:00'), "
                                      "(4, 2, 'Outro', '2026-03-11', '08:00')"))
                .ok());
    TfrmCalendario c;
    // Only days with appointments of the current user are marked. March 11 has only user 2's
    // appointment.
    QVERIFY(c.calendar(3)->diaMarcado(QDate(2026, 3, 10)));
    QVERIFY(!c.calendar(3)->diaMarcado(QDate(2026, 3, 11)));
    // In the first half, the first calendar shows January, so the July 4 appointment is not marked
    // there.
    QVERIFY(!c.calendar(1)->diaMarcado(QDate(2026, 7, 4)));
    c.btnProximo()->click();
    QVERIFY(c.calendar(1)->diaMarcado(QDate(2026, 7, 4)));

    // A chosen day opens the appointments window at that day's first appointment.
    TfrmCompromissos* j = abre();
    // Choosing a day accepts the calendar dialog and keeps the day in diaEscolhido.
    c.EscolheDia(QDate(2026, 3, 10));
    QCOMPARE(c.result(), int(QDialog::Accepted));
    QVERIFY(j->vaiParaDia(c.diaEscolhido()));
    // The first appointment of the day is chosen by time. "Manhã" at 08:00 comes before "Tarde" at
    // 15:00, although "Tarde" has the lower codigo.
    QCOMPARE(j->edtCompromisso()->text(), QStringLiteral("Manhã"));
    // A day whose only appointment belongs to another user gives false.
    QVERIFY(!j->vaiParaDia(QDate(2026, 3, 11)));
}

QTEST_MAIN(TesteCompromissos)
#include "tst_compromissos.moc"
