// The Bible dictionary: searching by word or part (typed wildcards and quotes found as
// themselves), the letters, the count label, words in capitals, meanings with line breaks,
// and texts longer than the columns refused with nothing stored.
#include "banco/conexao.h"
#include "kit/dialogos.h"
#include "kit/janelamodal.h"
#include "estudos/dicionario.h"
#include "estudos/ui/frmdicionario.h"
#include "estudos/ui/frmincluindopalavra.h"
#include "support/ambiente.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Made-up words of the test, in the order of a Portuguese dictionary.
const QStringList kPalavras{
    QStringLiteral("[COLCHETE]"),  QStringLiteral("100% FIEL"),        QStringLiteral("A_B"),
    QStringLiteral("ABC"),         QStringLiteral("ABRAÇO"),           QStringLiteral("ÁGUA VIVA"),
    QStringLiteral("ASPAS \"X\""), QStringLiteral("BARRA\\INVERTIDA"), QStringLiteral("BORDA"),
    QStringLiteral("D'OESTE"),     QStringLiteral("X' OR '1'='1"),
};

// Joins the words of a search result with "|" in the order the result holds them, so one QCOMPARE
// checks both which words came back and their order. A failed result gives "erro: " plus its
// message instead, which never equals an expected list and puts the cause into the failure output.
QString Palavras(const Resultado<ListaDicionario>& l)
{
    if (!l) return QStringLiteral("erro: ") + l.erro();
    QStringList r;
    for (const PalavraDicionario& p : l->palavras)
        r << p.palavra;
    return r.join(QLatin1Char('|'));
}

// Builds the same "|"-joined form from the grid's top-level rows, column cdPalavra, so listings in
// the window compare against the same strings as core results; an empty grid gives an empty
// string.
QString Palavras(QTreeWidget* grid)
{
    QStringList r;
    for (int i = 0; i < grid->topLevelItemCount(); ++i)
        r << grid->topLevelItem(i)->text(cdPalavra);
    return r.join(QLatin1Char('|'));
}

// Runs a counting query with bound values; if the query fails, valorOu falls back to a
// default-constructed qint64, that is 0, so a broken query shows as a count mismatch.
qint64 Conta(const QString& sql, const QVariantList& valores = {})
{
    return PegaInteiroSQL(sql, valores).valorOu({});
}

// Types text key by key, accented letters too (keyClicks takes only ASCII).
void Tecla(QWidget* caixa, const QString& texto)
{
    // Each character goes as its own key event with Qt::Key_unknown and the character as its text,
    // so the box handles "ê" or "ç" through its normal key path, including any case change it
    // applies while typing.
    for (const QChar c : texto)
        QTest::sendKeyEvent(QTest::Click, caixa, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Scripts the word dialog: types into it, presses "&OK", and hands the dialog to confere
// before it is gone (to see what it still shows when it stayed open).
void Digita(const QString& palavra, const QString& significado,
            std::function<void(TfrmIncluindoPalavra&)> confere = {})
{
    // The handler only runs later: it is queued and runs when the code under test next opens a
    // modal dialog through RoteiroJanelas. Its return value stands for that dialog's result. It
    // captures by value because Digita has returned by then.
    RoteiroJanelas::Enfileira([=](QDialog& d) {
        auto& janela = static_cast<TfrmIncluindoPalavra&>(d);
        // When editing, the word box is read-only and keeps the stored word, so typing is skipped;
        // editaSignificado passes "IGNORADA" to show the word is not replaced.
        if (!janela.edtPalavra()->isReadOnly()) {
            janela.edtPalavra()->clear();
            Tecla(janela.edtPalavra(), palavra);
        }
        // setPlainText keeps line breaks exactly as given, so meanings with "\n" or blank lines
        // reach the database unchanged.
        janela.mmSignificado()->setPlainText(significado);
        // The click runs the dialog's own checks, and a refusal leaves it unaccepted; that is why
        // confere runs after the click and can still read the fields and the focus.
        janela.btnOK()->click();
        if (confere) confere(janela);
        return janela.result();
    });
}

} // namespace

class TesteDicionario : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void procura_data();
    void procura();
    void letra();
    void janelaPesquisaELetras();
    void insereEmMaiusculas();
    void significadoLongoQuebraLinha();
    void recusasDoDialogo_data();
    void recusasDoDialogo();
    void nucleoRecusaSemGravar_data();
    void nucleoRecusaSemGravar();
    void erroDoBancoMantemDigitado();
    void editaSignificado();
    void apaga();

private:
    PastaDadosTeste m_pasta;
    // Held in a QPointer so the delete in cleanup does nothing harmful if the window is already
    // gone: the pointer is then null.
    QPointer<TfrmDicionario> m_janela;
};

void TesteDicionario::initTestCase()
{
    // The test database is created once for the whole run, and an empty string means it was
    // created. The two scripts are then switched on so message boxes and modal dialogs are
    // answered from queues instead of waiting for a user.
    QVERIFY(m_pasta.valido());
    QCOMPARE(CriaBancoTeste(m_pasta.caminho() + QStringLiteral("BibliaTessar.db")), QString());
    RoteiroDialogos::Ativa();
    RoteiroJanelas::Ativa();
}

void TesteDicionario::init()
{
    // Both queues are emptied before each test so an answer left over from one test cannot be used
    // by the next.
    RoteiroDialogos::Limpa();
    RoteiroJanelas::Limpa();
    Transacao t;
    // All setup runs in one transaction committed by confirma. It drops the trigger that
    // erroDoBancoMantemDigitado creates, which would otherwise refuse the inserts below.
    QVERIFY(ExecutaSQL(QStringLiteral("drop trigger if exists falha")).ok());
    QVERIFY(ExecutaSQL(QStringLiteral("delete from dicionario")).ok());
    // Inserted out of order, so the listing's order is seen.
    for (int i = kPalavras.size() - 1; i >= 0; --i)
        QVERIFY(ExecutaSQL(QStringLiteral("insert into dicionario (palavra, significado) values (?, ?)"),
                           {kPalavras[i], QStringLiteral("Sentido de ") + kPalavras[i]})
                    .ok());
    QVERIFY(t.confirma().ok());
    // Each test gets a new window that is not shown. Its grid starts empty, and tests that need
    // real layout call show themselves.
    m_janela = new TfrmDicionario;
    m_janela->resize(600, 500);
}

void TesteDicionario::cleanup()
{
    delete m_janela;
    // Every queued answer and window script must have been used; one left over means the code
    // under test did not open the dialog the test expected.
    QCOMPARE(RoteiroDialogos::RespostasPendentes(), 0);
    QCOMPARE(RoteiroJanelas::Pendentes(), 0);
}

void TesteDicionario::cleanupTestCase()
{
    FechaBanco(cnxBiblia);
}

void TesteDicionario::procura_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("parte");
    QTest::addColumn<QString>("achadas");
    // Column parte chooses between a match anywhere in the word and a whole-word match. Empty text
    // with parte lists all eleven words in kPalavras' order, although init inserted them
    // last-first.
    QTest::newRow("vazio: todas") << "" << true << kPalavras.join(QLatin1Char('|'));
    QTest::newRow("parte") << "AB" << true << "ABC|ABRAÇO";
    QTest::newRow("parte em minúsculas") << "abra" << true << "ABRAÇO";
    // Accents count as different letters: "AGUA" does not find "ÁGUA VIVA". Case does not count:
    // "abra" finds ABRAÇO and exact "abraço" finds ABRAÇO.
    QTest::newRow("acento conta") << "AGUA" << true << "";
    QTest::newRow("palavra exata") << "ABC" << false << "ABC";
    QTest::newRow("exata não acha parte") << "AB" << false << "";
    QTest::newRow("exata sem caixa") << "abraço" << false << "ABRAÇO";
    QTest::newRow("por cento") << "%" << true << "100% FIEL";
    QTest::newRow("sublinhado") << "_" << true << "A_B";
    QTest::newRow("sublinhado exato") << "A_B" << false << "A_B";
    QTest::newRow("apóstrofo") << "'" << true << "D'OESTE|X' OR '1'='1";
    QTest::newRow("aspas") << "\"X\"" << true << "ASPAS \"X\"";
    QTest::newRow("colchete") << "[C" << true << "[COLCHETE]";
    QTest::newRow("barra invertida") << "\\" << true << "BARRA\\INVERTIDA";
    // Quote-laden text is matched as data: the exact search finds just that stored word, and the
    // partial "' or 1=1 --" finds nothing.
    QTest::newRow("injeção") << "X' OR '1'='1" << false << "X' OR '1'='1";
    QTest::newRow("injeção parte") << "' or 1=1 --" << true << "";
}

void TesteDicionario::procura()
{
    QFETCH(QString, texto);
    QFETCH(bool, parte);
    QFETCH(QString, achadas);
    // Every row, including those that find nothing, must give an ok result; "nothing found" is an
    // empty list, not an error.
    const Resultado<ListaDicionario> l = ProcuraPalavras(texto, parte);
    QVERIFY2(l.ok(), qPrintable(l.erro()));
    QCOMPARE(Palavras(l), achadas);
}

void TesteDicionario::letra()
{
    // The list holds the words whose first character is the given one, regardless of case, in
    // dictionary order. "Á" is its own letter, separate from "A", and 'Q' gives an empty list.
    QCOMPARE(Palavras(PalavrasDaLetra(QLatin1Char('A'))), QStringLiteral("A_B|ABC|ABRAÇO|ASPAS \"X\""));
    QCOMPARE(Palavras(PalavrasDaLetra(QLatin1Char('b'))), QStringLiteral("BARRA\\INVERTIDA|BORDA"));
    QCOMPARE(Palavras(PalavrasDaLetra(QLatin1Char('['))), QStringLiteral("[COLCHETE]"));
    QCOMPARE(Palavras(PalavrasDaLetra(QChar(0x00c1))), QStringLiteral("ÁGUA VIVA"));
    QCOMPARE(Palavras(PalavrasDaLetra(QLatin1Char('Q'))), QString());
}

void TesteDicionario::janelaPesquisaELetras()
{
    TfrmDicionario* j = m_janela;
    // A new window lists nothing and has ckParte checked, so the first search with an empty box is
    // a partial match of "" and lists every word.
    QCOMPARE(j->lbNroRegistros()->text(), QStringLiteral("Qtde Registros: 0"));
    QVERIFY(j->ckParte()->isChecked());
    QCOMPARE(j->grid()->topLevelItemCount(), 0);

    j->btnPesquisar()->click(); // empty box: every word
    QCOMPARE(Palavras(j->grid()), kPalavras.join(QLatin1Char('|')));
    QCOMPARE(j->lbNroRegistros()->text(), QStringLiteral("Qtde Registros: 11"));

    // The box types capitals; Enter searches.
    QTest::keyClicks(j->edtPalavra(), QStringLiteral("abr"));
    // The box turns typed lowercase into capitals as the keys arrive.
    QCOMPARE(j->edtPalavra()->text(), QStringLiteral("ABR"));
    QTest::keyClick(j->edtPalavra(), Qt::Key_Return);
    QCOMPARE(Palavras(j->grid()), QStringLiteral("ABRAÇO"));
    QCOMPARE(j->lbNroRegistros()->text(), QStringLiteral("Qtde Registros: 1"));

    // A letter lists its words and stays marked until the next search.
    QLabel* lbB = j->letra(QLatin1Char('B'));
    // letra returns the bar's label for a character; its object name is "lb" plus that letter.
    QCOMPARE(lbB->objectName(), QStringLiteral("lbB"));
    QTest::mouseClick(lbB, Qt::LeftButton);
    QCOMPARE(Palavras(j->grid()), QStringLiteral("BARRA\\INVERTIDA|BORDA"));
    QCOMPARE(j->lbNroRegistros()->text(), QStringLiteral("Qtde Registros: 2"));
    // The clicked letter is marked in bold and underline with the colour (209, 7, 7). The other
    // letters stay plain in (56, 137, 203).
    QVERIFY(lbB->font().bold() && lbB->font().underline());
    QCOMPARE(lbB->palette().color(QPalette::WindowText), QColor(209, 7, 7));
    QLabel* lbA = j->letra(QLatin1Char('A'));
    QVERIFY(!lbA->font().bold());
    QCOMPARE(lbA->palette().color(QPalette::WindowText), QColor(56, 137, 203));

    // Enter on the check box searches too; the letter is no longer marked.
    j->ckParte()->setChecked(false);
    // With ckParte unchecked the search is exact, so "ABR" finds nothing. Running a search unmarks
    // the letter, and letraSelecionada becomes null.
    QTest::keyClick(j->ckParte(), Qt::Key_Return);
    QCOMPARE(Palavras(j->grid()), QString()); // "ABR" is no word
    QCOMPARE(j->lbNroRegistros()->text(), QStringLiteral("Qtde Registros: 0"));
    QVERIFY(!lbB->font().bold());
    QCOMPARE(lbB->palette().color(QPalette::WindowText), QColor(56, 137, 203));
    QVERIFY(j->letraSelecionada().isNull());
}

void TesteDicionario::insereEmMaiusculas()
{
    TfrmDicionario* j = m_janela;
    Digita(QStringLiteral("bênção"), QStringLiteral("primeira linha\nsegunda linha\n\nquarta"));
    // Insere opens the word dialog, whose name is recorded in Mostradas, and the queued script
    // fills it; a successful insert shows no message box.
    j->Insere();
    QCOMPARE(RoteiroJanelas::Mostradas(), QStringList{QStringLiteral("frmIncluindoPalavra")});
    QVERIFY(RoteiroDialogos::Mensagens().isEmpty());
    // The row is found by prefix rather than by the typed word. The stored word must be in
    // capitals, "BÊNÇÃO", and the meaning must keep its empty third line.
    QSqlQuery q =
        CriaQuery(QStringLiteral("select palavra, significado from dicionario where palavra like 'B%' "
                                 "and significado like 'primeira%'"));
    QVERIFY(q.exec() && q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("BÊNÇÃO"));
    QCOMPARE(q.value(1).toString(), QStringLiteral("primeira linha\nsegunda linha\n\nquarta"));

    // The list shows the letter of the new word, with the new word focused.
    QCOMPARE(j->letraSelecionada(), QLatin1Char('B'));
    // After the insert, the list shows the new word's letter, with BÊNÇÃO placed between BARRA and
    // BORDA, as the current item.
    QCOMPARE(Palavras(j->grid()), QStringLiteral("BARRA\\INVERTIDA|BÊNÇÃO|BORDA"));
    QCOMPARE(j->grid()->currentItem()->text(cdPalavra), QStringLiteral("BÊNÇÃO"));
    QCOMPARE(j->grid()->currentItem()->text(cdSignificado),
             QStringLiteral("primeira linha\nsegunda linha\n\nquarta"));
    // Its row is as tall as its four lines.
    const int alta = j->grid()->visualItemRect(j->grid()->currentItem()).height();
    const int linha = j->grid()->fontMetrics().lineSpacing();
    // The meaning has four lines, the third one empty, so the row must be at least four line
    // spacings tall. On failure the message shows both numbers.
    QVERIFY2(alta >= 4 * linha, qPrintable(QStringLiteral("%1 / %2").arg(alta).arg(linha)));

    // A word that begins with no letter of the bar lists the words of its first character.
    Digita(QStringLiteral("ágape"), QStringLiteral("amor"));
    j->Insere();
    // "ágape" starts with Á, which has no label on the bar. No letter is marked, and the list
    // holds the words starting with Á.
    QVERIFY(j->letraSelecionada().isNull());
    QCOMPARE(Palavras(j->grid()), QStringLiteral("ÁGAPE|ÁGUA VIVA"));
    QCOMPARE(j->grid()->currentItem()->text(cdPalavra), QStringLiteral("ÁGAPE"));
}

// A meaning of one long line wraps in its column; its row grows instead of cutting it.
void TesteDicionario::significadoLongoQuebraLinha()
{
    // "lado de fora " has 13 characters; repeated 19 times that makes 247, under the 255-character
    // limit, all on one line.
    QVERIFY(ExecutaSQL(QStringLiteral("update dicionario set significado = ? where palavra = 'BORDA'"),
                       {QStringLiteral("lado de fora ").repeated(19)})
                .ok());
    // The window is shown so the grid gets a real width and lays out its rows; QTRY_VERIFY waits
    // until the row heights have settled.
    m_janela->show();
    m_janela->SelecionaLetra(QLatin1Char('B'));
    // About 250 characters in a column of about 400 pixels: several lines.
    const int linha = m_janela->grid()->fontMetrics().lineSpacing();
    // Row 1 of the B list is BORDA, because BARRA\INVERTIDA comes first.
    QTRY_VERIFY(m_janela->grid()->visualItemRect(m_janela->grid()->topLevelItem(1)).height() >= 3 * linha);
    // Wider, fewer lines.
    const int antes = m_janela->grid()->visualItemRect(m_janela->grid()->topLevelItem(1)).height();
    // A wider window gives the meaning column more room, so the same text wraps into fewer lines
    // and BORDA's row gets shorter than before.
    m_janela->resize(1200, 500);
    QTRY_VERIFY(m_janela->grid()->visualItemRect(m_janela->grid()->topLevelItem(1)).height() < antes);
}

void TesteDicionario::recusasDoDialogo_data()
{
    QTest::addColumn<QString>("palavra");
    QTest::addColumn<QString>("significado");
    QTest::addColumn<QString>("mensagem"); // empty: stored
    QTest::addColumn<QString>("foco");

    QTest::newRow("sem palavra") << ""
                                 << "algo"
                                 << "Preencha o campo <b>Palavra</b>."
                                 << "edtPalavra";
    QTest::newRow("sem significado") << "NOVA"
                                     << ""
                                     << "Preencha o campo <b>Significado</b>."
                                     << "mmSignificado";
    // "borda" is typed as capitals and so matches the stored BORDA: the dialog refuses it as
    // existing and puts focus back on the word box.
    QTest::newRow("existente") << "borda"
                               << "outra"
                               << "Esta palavra já existe no dicionário."
                               << "edtPalavra";
    // Both limits include their last value: a word of 80 and a meaning of 255 characters are
    // stored. At 81 and 256 characters the message states the typed length.
    QTest::newRow("palavra de 80") << QString(80, QLatin1Char('P')) << "cabe"
                                   << ""
                                   << "";
    QTest::newRow("palavra de 81") << QString(81, QLatin1Char('P')) << "não cabe"
                                   << "A <b>Palavra</b> pode ter no máximo 80 caracteres; a digitada tem 81."
                                   << "edtPalavra";
    QTest::newRow("significado de 255") << "CABE" << QString(255, QLatin1Char('s')) << ""
                                        << "";
    // 127 + 2 line breaks + 127 = 256, so line breaks count toward the limit.
    QTest::newRow("significado de 256 com quebras")
        << "NAO CABE"
        << QString(127, QLatin1Char('s')) + QStringLiteral("\n\n") + QString(127, QLatin1Char('s'))
        << "O <b>Significado</b> pode ter no máximo 255 caracteres; o digitado tem 256."
        << "mmSignificado";
    // 10,000 apostrophes are refused by length alone, and the message reports the full count.
    QTest::newRow("10.000 caracteres")
        << "LONGO" << QString(10000, QLatin1Char('\''))
        << "O <b>Significado</b> pode ter no máximo 255 caracteres; o digitado tem 10000."
        << "mmSignificado";
}

// A refusal keeps the dialog open with what was typed, and stores nothing.
void TesteDicionario::recusasDoDialogo()
{
    QFETCH(QString, palavra);
    QFETCH(QString, significado);
    QFETCH(QString, mensagem);
    QFETCH(QString, foco);
    // The row count taken first proves that a refusal adds nothing and an acceptance adds exactly
    // one row.
    const qint64 antes = Conta(QStringLiteral("select count(*) from dicionario"));
    bool aberto = false;
    QString digitado, focado;
    Digita(palavra, significado, [&](TfrmIncluindoPalavra& d) {
        // An unaccepted result after the click means the dialog stayed open. The meaning box and
        // the focused widget are read here, while the dialog still exists.
        aberto = d.result() != QDialog::Accepted;
        digitado = d.mmSignificado()->toPlainText();
        // Focus is only recorded for rows that expect it; a refusal must move focus to the field
        // at fault.
        if (!foco.isEmpty()) focado = d.focusWidget() ? d.focusWidget()->objectName() : QString();
    });
    m_janela->Insere();
    if (mensagem.isEmpty()) {
        QVERIFY(!aberto);
        QVERIFY(RoteiroDialogos::Mensagens().isEmpty());
        QCOMPARE(Conta(QStringLiteral("select count(*) from dicionario")), antes + 1);
        // The stored meaning must equal what was typed, 255 characters included.
        QCOMPARE(
            Conta(QStringLiteral("select count(*) from dicionario where significado = ?"), {significado}), 1);
        return;
    }
    QVERIFY(aberto);
    QCOMPARE(digitado, significado);
    QCOMPARE(focado, foco);
    // A refusal shows exactly one warning, with the title "Atenção !" and flags 48.
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 1);
    QCOMPARE(RoteiroDialogos::Mensagens().first().texto, mensagem);
    QCOMPARE(RoteiroDialogos::Mensagens().first().titulo, QStringLiteral("Atenção !"));
    QCOMPARE(RoteiroDialogos::Mensagens().first().flags, 48);
    QCOMPARE(Conta(QStringLiteral("select count(*) from dicionario")), antes);
}

void TesteDicionario::nucleoRecusaSemGravar_data()
{
    QTest::addColumn<QString>("palavra");
    QTest::addColumn<QString>("significado");
    QTest::addColumn<QString>("erro");
    QTest::newRow("palavra longa")
        << QString(10000, QLatin1Char('W')) << "x"
        << "A <b>Palavra</b> pode ter no máximo 80 caracteres; a digitada tem 10000.";
    QTest::newRow("repetida em minúsculas") << "abc"
                                            << "x"
                                            << "Esta palavra já existe no dicionário.";
    QTest::newRow("vazia") << ""
                           << "x"
                           << "Preencha o campo <b>Palavra</b>.";
}

void TesteDicionario::nucleoRecusaSemGravar()
{
    QFETCH(QString, palavra);
    QFETCH(QString, significado);
    QFETCH(QString, erro);
    // InserePalavra, the core under the dialog, refuses the same cases with the same texts.
    // Lowercase "abc" is caught as a repeat of ABC.
    const Resultado<> r = InserePalavra(palavra, significado);
    QVERIFY(!r.ok());
    QCOMPARE(r.erro(), erro);
    // The table must still hold exactly the eleven rows from init.
    QCOMPARE(Conta(QStringLiteral("select count(*) from dicionario")), kPalavras.size());
    // AlteraSignificado applies the 255-character limit too, and returns the same message as the
    // dialog; no meaning starting with "zz" reaches the table.
    QCOMPARE(AlteraSignificado(1, QString(256, QLatin1Char('z'))).erro(),
             QStringLiteral("O <b>Significado</b> pode ter no máximo 255 caracteres; o digitado tem 256."));
    QCOMPARE(Conta(QStringLiteral("select count(*) from dicionario where significado like 'zz%'")), 0);
}

// The database refuses the row: the provider's text is shown, the dialog keeps what was typed.
void TesteDicionario::erroDoBancoMantemDigitado()
{
    // The trigger aborts every insert into dicionario with 'disco cheio', so the database itself
    // refuses the row; init drops the trigger before the next test.
    QVERIFY(ExecutaSQL(QStringLiteral("create trigger falha before insert on dicionario "
                                      "begin select raise(abort, 'disco cheio'); end"))
                .ok());
    QString palavra, significado;
    bool aberto = false;
    Digita(QStringLiteral("nova"), QStringLiteral("linha 1\nlinha 2"), [&](TfrmIncluindoPalavra& d) {
        aberto = d.result() != QDialog::Accepted;
        palavra = d.edtPalavra()->text();
        significado = d.mmSignificado()->toPlainText();
    });
    m_janela->Insere();
    QVERIFY(aberto);
    // The dialog stays open with the word in capitals and both lines of the meaning.
    QCOMPARE(palavra, QStringLiteral("NOVA"));
    QCOMPARE(significado, QStringLiteral("linha 1\nlinha 2"));
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 1);
    // The message contains the database's own text, and its flags, 16, differ from the validation
    // warnings' 48.
    QVERIFY(RoteiroDialogos::Mensagens().first().texto.contains(QLatin1String("disco cheio")));
    QCOMPARE(RoteiroDialogos::Mensagens().first().flags, 16);
    QCOMPARE(Conta(QStringLiteral("select count(*) from dicionario")), kPalavras.size());
    // The grid was empty before Insere and stays empty, so the failed word is not listed.
    QCOMPARE(m_janela->grid()->topLevelItemCount(), 0); // nothing listed as if it were stored
}

void TesteDicionario::editaSignificado()
{
    TfrmDicionario* j = m_janela;
    j->SelecionaLetra(QLatin1Char('B'));
    // No item is current yet, so Edita only warns and opens no dialog; no window script is used
    // up.
    j->Edita();
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 1);
    QCOMPARE(RoteiroDialogos::Mensagens().first().texto,
             QStringLiteral("Você deve selecionar uma palavra da lista para poder editá-la."));
    QCOMPARE(RoteiroJanelas::Pendentes(), 0);

    // Row 1 of the B list is BORDA.
    QTreeWidgetItem* borda = j->grid()->topLevelItem(1);
    j->grid()->setCurrentItem(borda);
    // The new meaning mixes quotes, a percent sign, an apostrophe, "--" and a line break; it must
    // be stored and shown exactly.
    const QString novo = QStringLiteral("margem \"externa\"\n100% ' --");
    QString titulo;
    bool travada = false;
    QString mostrada;
    Digita(QStringLiteral("IGNORADA"), novo, [&](TfrmIncluindoPalavra& d) {
        titulo = d.windowTitle();
        travada = d.edtPalavra()->isReadOnly();
        mostrada = d.edtPalavra()->text();
    });
    j->Edita();
    QCOMPARE(titulo, QStringLiteral("Editar Palavra"));
    // For editing, the dialog is titled "Editar Palavra" and its word box is read-only and shows
    // BORDA, so the script's word is never typed.
    QVERIFY(travada);
    QCOMPARE(mostrada, QStringLiteral("BORDA"));
    // The grid item is updated in place, and the database row holds the same text.
    QCOMPARE(borda->text(cdSignificado), novo);
    QCOMPARE(PegaCampoSQL(QStringLiteral("select significado from dicionario where palavra = 'BORDA'"),
                          QStringLiteral("significado"))
                 .valorOu({}),
             novo);
    // No row named IGNORADA exists, so editing never inserted a word.
    QCOMPARE(Conta(QStringLiteral("select count(*) from dicionario where palavra = 'IGNORADA'")), 0);
}

void TesteDicionario::apaga()
{
    TfrmDicionario* j = m_janela;
    // With nothing selected, Apaga only shows the warning.
    j->Apaga();
    QCOMPARE(RoteiroDialogos::Mensagens().last().texto,
             QStringLiteral("Você deve selecionar uma palavra da lista para poder apagá-la."));

    j->SelecionaLetra(QLatin1Char('A'));
    // A has four words: A_B, ABC, ABRAÇO and ASPAS "X"; ÁGUA VIVA belongs to Á.
    QCOMPARE(j->lbNroRegistros()->text(), QStringLiteral("Qtde Registros: 4"));
    j->grid()->setCurrentItem(j->grid()->topLevelItem(0));
    // The queued answer goes to the next confirmation box; with mrNao all four words stay.
    RoteiroDialogos::RespondeMensagem(mrNao);
    j->Apaga();
    QCOMPARE(RoteiroDialogos::Mensagens().last().texto, QStringLiteral("Deseja apagar o item selecionado ?"));
    QCOMPARE(RoteiroDialogos::Mensagens().last().titulo, QStringLiteral("Confirme !"));
    QCOMPARE(RoteiroDialogos::Mensagens().last().flags, 36);
    QCOMPARE(j->grid()->topLevelItemCount(), 4);

    RoteiroDialogos::RespondeMensagem(mrSim);
    j->Apaga();
    // With mrSim, the current word A_B leaves both the grid and the table.
    QCOMPARE(Palavras(j->grid()), QStringLiteral("ABC|ABRAÇO|ASPAS \"X\""));
    QCOMPARE(Conta(QStringLiteral("select count(*) from dicionario where palavra = 'A_B'")), 0);
    // The label still shows 4, the count of the last listing, because a deletion does not recount
    // it.
    QCOMPARE(j->lbNroRegistros()->text(), QStringLiteral("Qtde Registros: 4")); // the last listing's figure
}

QTEST_MAIN(TesteDicionario)
#include "tst_dicionario.moc"
