// The date box as a person types into it: whole dates with or without slashes, over an empty
// box, a selection or the digits of a filled one; texts that are not dates kept for correction;
// the calendar of an empty box opening at today.
#include "base/relogio.h"
#include "kit/caixadata.h"
#include "kit/dialogos.h"
#include "kit/formularios.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Holds the box, a label that names it and a second box to move the focus to.
struct Janela
{
    QWidget janela;
    CaixaData* caixa = nullptr;
    QLineEdit* outra = nullptr;

    Janela(bool podeVazia, const QDate& inicial)
    {
        auto* l = new QVBoxLayout(&janela);
        caixa = new CaixaData(&janela);
        caixa->setObjectName(QStringLiteral("edtData"));
        l->addWidget(Rotulo(QStringLiteral("Data de Início"), &janela, nullptr, caixa));
        l->addWidget(caixa);
        outra = new QLineEdit(&janela);
        l->addWidget(outra);
        if (podeVazia) PermiteDataVazia(caixa);
        MostraData(caixa, inicial);
        janela.show();
        janela.activateWindow();
    }
    QString texto() const { return caixa->findChild<QLineEdit*>()->text().trimmed(); }
};

// Space-separated steps: ^A (Ctrl+A), HOME, END, DEL, BS, F4, ESC; anything else is typed.
void Digita(QWidget* caixa, const QString& roteiro)
{
    for (const QString& passo : roteiro.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (passo == QLatin1String("^A"))
            QTest::keyClick(caixa, Qt::Key_A, Qt::ControlModifier);
        else if (passo == QLatin1String("HOME"))
            QTest::keyClick(caixa, Qt::Key_Home);
        else if (passo == QLatin1String("END"))
            QTest::keyClick(caixa, Qt::Key_End);
        else if (passo == QLatin1String("DEL"))
            QTest::keyClick(caixa, Qt::Key_Delete);
        else if (passo == QLatin1String("BS"))
            QTest::keyClick(caixa, Qt::Key_Backspace);
        else if (passo == QLatin1String("F4"))
            QTest::keyClick(caixa, Qt::Key_F4);
        else if (passo == QLatin1String("ESC"))
            QTest::keyClick(caixa, Qt::Key_Escape);
        else
            QTest::keyClicks(caixa, passo);
    }
}

} // namespace

class TestCaixaData : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void digitacao_data();
    void digitacao();
    void invalidaAvisada();
    void calendario_data();
    void calendario();
};

void TestCaixaData::init()
{
    RoteiroDialogos::Ativa();
    RoteiroDialogos::Limpa();
    Relogio::Fixa(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
}

void TestCaixaData::cleanup()
{
    Relogio::Solta();
    RoteiroDialogos::Desativa();
}

void TestCaixaData::digitacao_data()
{
    QTest::addColumn<bool>("podeVazia");
    QTest::addColumn<QDate>("inicial"); // invalid: the box starts empty
    QTest::addColumn<QString>("teclas");
    QTest::addColumn<QDate>("data");    // the box's date after leaving it (invalid: empty)
    QTest::addColumn<QString>("texto"); // what it shows then
    QTest::addColumn<QString>("invalido");

    const QDate nenhuma;
    const QDate maio(2025, 5, 5);
    QTest::newRow("vazia, com barras")
        << true << nenhuma << "14/12/2025" << QDate(2025, 12, 14) << "14/12/2025"
        << "";
    QTest::newRow("vazia, sem barras") << true << nenhuma << "14122025" << QDate(2025, 12, 14) << "14/12/2025"
                                       << "";
    QTest::newRow("vazia, dia e mês de um dígito")
        << true << nenhuma << "1/2/2026" << QDate(2026, 2, 1) << "01/02/2026"
        << "";
    QTest::newRow("vazia, pontos como separador")
        << true << nenhuma << "7.8.2026" << QDate(2026, 8, 7) << "07/08/2026"
        << "";
    QTest::newRow("preenchida, Ctrl+A com barras")
        << true << maio << "^A 01/01/2026" << QDate(2026, 1, 1) << "01/01/2026"
        << "";
    QTest::newRow("preenchida, Ctrl+A sem barras")
        << true << maio << "^A 01012026" << QDate(2026, 1, 1) << "01/01/2026"
        << "";
    QTest::newRow("obrigatória, Ctrl+A")
        << false << maio << "^A 31122026" << QDate(2026, 12, 31) << "31/12/2026"
        << "";
    QTest::newRow("preenchida, dígito sobre o dia")
        << true << maio << "HOME 1" << QDate(2025, 5, 15) << "15/05/2025"
        << "";
    QTest::newRow("preenchida, dígitos sobre dia e mês")
        << true << maio << "HOME 0507" << QDate(2025, 7, 5) << "05/07/2025"
        << "";
    QTest::newRow("data que não existe") << true << nenhuma << "31/02/2026" << QDate() << "31/02/2026"
                                         << "31/02/2026";
    QTest::newRow("data que não existe sobre outra") << true << maio << "^A 30022026" << maio << "30/02/2026"
                                                     << "30/02/2026";
    QTest::newRow("incompleta") << true << maio << "^A 14/12" << maio << "14/12/"
                                << "14/12/";
    QTest::newRow("só o dia") << false << maio << "^A 3" << maio << "3"
                              << "3";
    QTest::newRow("letras recusadas") << true << nenhuma << "ab" << QDate() << ""
                                      << "";
    QTest::newRow("letras no meio") << true << nenhuma << "1a4b122025" << QDate(2025, 12, 14) << "14/12/2025"
                                    << "";
    QTest::newRow("apagada fica vazia") << true << maio << "^A DEL" << QDate() << ""
                                        << "";
    QTest::newRow("apagada com Backspace")
        << true << maio << "END BS BS BS BS BS BS BS BS BS BS" << QDate() << ""
        << "";
    QTest::newRow("obrigatória apagada volta à data") << false << maio << "^A DEL" << maio << "05/05/2025"
                                                      << "";
    QTest::newRow("corrigida depois de errada")
        << true << nenhuma << "31/02/2026 HOME DEL 2" << QDate(2026, 2, 21) << "21/02/2026"
        << "";
}

void TestCaixaData::digitacao()
{
    QFETCH(bool, podeVazia);
    QFETCH(QDate, inicial);
    QFETCH(QString, teclas);
    QFETCH(QDate, data);
    QFETCH(QString, texto);
    QFETCH(QString, invalido);
    Janela j(podeVazia, inicial);
    QVERIFY(QTest::qWaitForWindowActive(&j.janela));
    j.caixa->setFocus(Qt::MouseFocusReason);
    Digita(j.caixa, teclas);
    j.outra->setFocus(Qt::TabFocusReason);
    QVERIFY(j.outra->hasFocus());
    QCOMPARE(DataDaCaixa(j.caixa), data);
    QCOMPARE(j.texto(), texto);
    QCOMPARE(j.caixa->textoInvalido(), invalido);
    // Coming back keeps the text to correct; Tab (or a window's setFocus) selects all of it.
    j.caixa->setFocus(Qt::TabFocusReason);
    QCOMPARE(j.texto(), texto);
    QCOMPARE(DataDaCaixa(j.caixa), data);
    QVERIFY(RoteiroDialogos::Mensagens().isEmpty());
}

// A text that is not a date stops the window's save with a message that names the field and the
// text, and the box takes the focus to be corrected.
void TestCaixaData::invalidaAvisada()
{
    Janela j(true, QDate());
    QVERIFY(QTest::qWaitForWindowActive(&j.janela));
    j.caixa->setFocus();
    Digita(j.caixa, QStringLiteral("31/04/2026"));
    j.outra->setFocus();
    QVERIFY(!ConfereDatasDigitadas(&j.janela));
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 1);
    const MensagemMostrada m = RoteiroDialogos::Mensagens().first();
    QCOMPARE(m.texto,
             QStringLiteral("O campo <b>Data de Início</b> não contém uma data válida: \"31/04/2026\".\r\n"
                            "Digite a data como dd/mm/aaaa."));
    QCOMPARE(m.titulo, QStringLiteral("Atenção !"));
    QCOMPARE(m.flags, mbExclamacao);
    QVERIFY(j.caixa->hasFocus());
    QCOMPARE(j.texto(), QStringLiteral("31/04/2026"));

    // Typed again over the selection: now a date, and nothing more is said.
    Digita(j.caixa, QStringLiteral("30042026"));
    QCOMPARE(DataDaCaixa(j.caixa), QDate(2026, 4, 30));
    QVERIFY(ConfereDatasDigitadas(&j.janela));
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 1);

    // A disabled box is not read by its window, so it is not checked either.
    Digita(j.caixa, QStringLiteral("^A 99"));
    j.caixa->setEnabled(false);
    QVERIFY(ConfereDatasDigitadas(&j.janela));
}

void TestCaixaData::calendario_data()
{
    QTest::addColumn<QDate>("inicial");
    QTest::addColumn<QString>("como"); // "botão" (the mouse on the arrow) or keys
    QTest::addColumn<QDate>("aberto"); // the day the calendar opens at
    QTest::newRow("vazia, botão, abre hoje") << QDate() << "botão" << QDate(2026, 3, 10);
    QTest::newRow("vazia, F4, abre hoje") << QDate() << "F4" << QDate(2026, 3, 10);
    QTest::newRow("preenchida abre a data") << QDate(2024, 11, 20) << "botão" << QDate(2024, 11, 20);
}

void TestCaixaData::calendario()
{
    QFETCH(QDate, inicial);
    QFETCH(QString, como);
    QFETCH(QDate, aberto);
    Janela j(true, inicial);
    QVERIFY(QTest::qWaitForWindowActive(&j.janela));
    j.caixa->setFocus();
    if (como == QStringLiteral("botão")) {
        QStyleOptionComboBox opcao;
        opcao.initFrom(j.caixa);
        opcao.editable = true;
        opcao.subControls = QStyle::SC_All;
        const QRect seta =
            j.caixa->style()->subControlRect(QStyle::CC_ComboBox, &opcao, QStyle::SC_ComboBoxArrow, j.caixa);
        QVERIFY(!seta.isEmpty());
        QTest::mousePress(j.caixa, Qt::LeftButton, {}, seta.center());
    } else {
        Digita(j.caixa, como);
    }
    QCalendarWidget* calendario = j.caixa->calendarWidget();
    QVERIFY(calendario);
    QTRY_VERIFY(calendario->isVisible());
    QCOMPARE(calendario->selectedDate(), aberto);
    QCOMPARE(calendario->yearShown(), aberto.year());
    QCOMPARE(calendario->monthShown(), aberto.month());
    // Opening it chose nothing: an empty box is still empty.
    QCOMPARE(DataDaCaixa(j.caixa), inicial);
    QTest::keyClick(calendario, Qt::Key_Escape);
    QCOMPARE(DataDaCaixa(j.caixa), inicial);
    // Enter picks the day it opened at.
    if (como == QLatin1String("F4")) {
        Digita(j.caixa, QStringLiteral("F4"));
        QTRY_VERIFY(calendario->isVisible());
        QTest::keyClick(calendario->findChild<QAbstractItemView*>(), Qt::Key_Return);
        QCOMPARE(DataDaCaixa(j.caixa), aberto);
    }
}

QTEST_MAIN(TestCaixaData)
#include "tst_caixadata.moc"
