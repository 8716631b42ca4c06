// Studies and devotionals and the image collection: the bracketed reference and the projected
// reference read as written, RTF kept byte for byte, verses dropped into each page, the toolbar
// following the selection, picture links saved and removed with the study, pictures read from
// the database and from files (and their failures), and the collection's delete rules.
#include "base/configuracoes.h"
#include "base/estado.h"
#include "base/imagens.h"
#include "base/rtf.h"
#include "banco/conexao.h"
#include "banco/sql.h"
#include "kit/dialogos.h"
#include "kit/janelamodal.h"
#include "estudos/colecaoimagens.h"
#include "estudos/devocionais.h"
#include "estudos/ui/frmdevocionais.h"
#include "estudos/ui/frmexibirimagem.h"
#include "estudos/ui/frmimagens.h"
#include "estudos/ui/ganchosestudo.h"
#include "estudos/ui/visorimagem.h"
#include "support/ambiente.h"
#include "support/bibliaficticia.h"

#include <QBuffer>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Runs a query and returns the first column of its first row as text. A failed query or an empty
// result yields "<erro>", so a broken query never matches an expected count such as "0".
QString Valor(const QString& sql, const QVariantList& valores = {})
{
    QSqlQuery q = CriaQuery(sql, valores);
    if (!q.exec() || !q.next()) return QStringLiteral("<erro>");
    return q.value(0).toString();
}

// Builds a solid dark green PNG in memory. The default 8 x 6 size is what the reading tests and
// the full screen request check for, through QSize(8, 6).
QByteArray Png(int largura = 8, int altura = 6)
{
    QImage imagem(largura, altura, QImage::Format_RGB32);
    imagem.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagem.save(&buffer, "PNG");
    return bytes;
}

// A picture header that claims largura x altura pixels with almost nothing behind it.
QByteArray CabecalhoGigante(int largura, int altura)
{
    // A binary PPM header followed by 16 zero bytes. With 20000 x 20000 pixels at three bytes
    // each, the header promises 1,200,000,000 bytes of pixels against 16 present.
    return QStringLiteral("P6\n%1 %2\n255\n").arg(largura).arg(altura).toLatin1() + QByteArray(16, '\0');
}

// Returns the path so a data row can write and name the file in one expression. If the file cannot
// be opened the result is an empty string, which the reader then treats like a row with no path.
QString GravaArquivo(const QString& caminho, const QByteArray& dados)
{
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write(dados);
    return caminho;
}

// Inserts one picture entry. A null blob is stored as SQL NULL rather than as an empty blob.
// permiteApagar defaults to 1, and the tests pass 0 to mark an entry the collection must refuse to
// delete. pai is the parent entry's code, with 0 for a top-level entry.
void PoeImagem(qint64 codigo, qint64 pai, const QString& titulo, const QString& descricao,
               const QString& path, const QByteArray& blob = {}, int permiteApagar = 1)
{
    QVERIFY(
        ExecutaSQL(QStringLiteral("insert into imagens (codigo, codigoPai, titulo, descricao, path, imagem, "
                                  "permiteApagar) values (?, ?, ?, ?, ?, ?, ?)"),
                   {codigo, pai, titulo, descricao, path, blob.isNull() ? QVariant() : QVariant(blob),
                    permiteApagar})
            .ok());
}

// A drop on the editor, handed to the window's filter of its editors (Qt delivers real drops
// only during a drag).
bool Solta(QObject* janela, QWidget* alvo, const QMimeData& dados)
{
    // Builds a copy drop at a fixed point inside the widget and calls the window's event filter
    // directly. The returned bool is whether the filter took the event.
    QDropEvent soltar(QPointF(5, 5), Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
    return janela->eventFilter(alvo, &soltar);
}

// Wraps plain text in mime data, the form in which a dragged verse arrives.
bool Solta(QObject* janela, QWidget* alvo, const QString& texto)
{
    QMimeData dados;
    dados.setText(texto);
    return Solta(janela, alvo, dados);
}

} // namespace

// QtTest runs each private slot as a test, calling init before and cleanup after every one. The
// two data slots feed their tests one row at a time.
class TesteDevocionais : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void referenciaColchetes_data();
    void referenciaColchetes();
    void leituraDeImagens_data();
    void leituraDeImagens();

    void colcheteDigitado();
    void rtfGuardadoIntacto();
    void versiculosSoltosEmCadaPagina();
    void barraSegueSelecao();
    void imagensDoEstudo();
    void salvarEmailSemAssunto();
    void projecaoSemAbridor();

    void imagensArvoreEExclusao();
    void procuraDeImagens();

private:
    TfrmDevocionais* abre();
    // Temporary data folder holding the database and the picture files. Its path ends with a
    // separator, since the e-mail test compares it to a directory plus '/'.
    PastaDadosTeste m_pasta;
    // Held in QPointers so that cleanup's delete does nothing when no window was opened. When a
    // test deletes the window itself, the pointer resets to null before abre stores a new one.
    QPointer<TfrmDevocionais> m_janela;
    QPointer<TfrmImagens> m_imagens;
};

void TesteDevocionais::initTestCase()
{
    // The database file and the fictitious Bible are created once for the whole run; every later
    // test relies on the verse texts TextoFicticio reproduces.
    QVERIFY(m_pasta.valido());
    QCOMPARE(CriaBancoTeste(m_pasta.caminho() + QStringLiteral("BibliaTessar.db")), QString());
    QCOMPARE(CriaBibliaFicticia(20), QString());
    // Scripted dialogs and windows replace real modal ones, so a message box or a picture search
    // answers from a queue instead of blocking.
    RoteiroDialogos::Ativa();
    RoteiroJanelas::Ativa();
}

void TesteDevocionais::init()
{
    // Each test starts as user 1, with empty answer queues, no projection or e-mail opener and no
    // key translator. It also starts with the studies, links, pictures and code counters emptied,
    // so fixed codes like 1 and 7 are free again.
    Estado().UsuarioAtual = 1;
    RoteiroDialogos::Limpa();
    RoteiroJanelas::Limpa();
    DefineAbridorProjecaoEstudo({});
    DefineAbridorEmail({});
    TfrmDevocionais::DefineTradutorTecla({});
    for (const char* sql : {"delete from devocionais", "delete from DevocionaisImagens",
                            "delete from imagens", "delete from codigos"})
        QVERIFY(ExecutaSQL(QString::fromLatin1(sql)).ok());
}

void TesteDevocionais::cleanup()
{
    // Deletes whichever windows the test opened. The scripted queues must then be empty: an answer
    // queued for a dialog that never appeared fails the test here.
    delete m_janela;
    delete m_imagens;
    QCOMPARE(RoteiroDialogos::RespostasPendentes(), 0);
    QCOMPARE(RoteiroJanelas::Pendentes(), 0);
}

void TesteDevocionais::cleanupTestCase()
{
    FechaBanco(cnxBiblia);
}

TfrmDevocionais* TesteDevocionais::abre()
{
    // The window opens on whatever studies the test inserted beforehand and is owned through
    // m_janela until cleanup.
    m_janela = new TfrmDevocionais;
    m_janela->Abre();
    return m_janela;
}

void TesteDevocionais::referenciaColchetes_data()
{
    QTest::addColumn<QString>("trecho");
    // Single verses come out bare with a trailing space, for example "[JO 3:16]" gives the verse
    // text plus " ". Ranges prefix each verse with its number: "[JO 3:16-17]" gives "16 <v16> 17
    // <v17> ".
    QTest::addColumn<QString>("esperado"); // "" when nothing is inserted
    const QString v16 = TextoFicticio(QStringLiteral("JO"), 3, 16);
    const QString v17 = TextoFicticio(QStringLiteral("JO"), 3, 17);
    QTest::newRow("um versículo, sem número") << "[JO 3:16]" << v16 + QStringLiteral(" ");
    QTest::newRow("intervalo, com números")
        << "[JO 3:16-17]" << QStringLiteral("16 ") + v16 + QStringLiteral(" 17 ") + v17 + QStringLiteral(" ");
    // A range whose ends are equal is treated as one verse, so it carries no verse number.
    QTest::newRow("intervalo de um só") << "[JO 3:16-16]" << v16 + QStringLiteral(" ");
    // These two rows are refused by where the dash falls inside the verse part, giving no
    // insertion.
    QTest::newRow("traço na quarta posição") << "[JO 3:100-101]"
                                             << "";
    QTest::newRow("traço além da quarta posição") << "[JO 3:12345-6]"
                                                  << "";
    // Read as the reference box reads it: any case, names, accents optional.
    QTest::newRow("sem branco depois do livro") << "[JO3:16]" << v16 + QStringLiteral(" ");
    QTest::newRow("abreviatura minúscula") << "[Jo 3:16]" << v16 + QStringLiteral(" ");
    QTest::newRow("nome sem acento") << "[joao 3:16-17]"
                                     << QStringLiteral("16 ") + v16 + QStringLiteral(" 17 ") + v17 +
                                            QStringLiteral(" ");
    // A book of one chapter takes "[Jd 3]" as verse 3 of chapter 1. A two-part reference like "[JO
    // 3]" with no colon is refused, as the later row shows.
    QTest::newRow("livro de um capítulo")
        << "[Jd 3]" << TextoFicticio(QStringLiteral("JD"), 1, 3) + QStringLiteral(" ");
    QTest::newRow("livro vazio") << "[ 3:16]"
                                 << "";
    QTest::newRow("livro desconhecido") << "[XX 3:16]"
                                        << "";
    QTest::newRow("capítulo zero") << "[JO 0:16]"
                                   << "";
    QTest::newRow("sem dois pontos") << "[JO 3]"
                                     << "";
    QTest::newRow("sem colchete de abertura") << "texto JO 3:16]"
                                              << "";
    // A line break inside the brackets cuts the reference, and the pinned result is the fictitious
    // text of JO 3:1.
    QTest::newRow("cortado na quebra de linha")
        << "[JO 3:16\nJO 3:17]" << TextoFicticio(QStringLiteral("JO"), 3, 1) + QStringLiteral(" ");
}

void TesteDevocionais::referenciaColchetes()
{
    QFETCH(QString, trecho);
    QFETCH(QString, esperado);
    // Anything the parser rejects leaves obtido empty, matching the "" rows. An accepted reference
    // must also produce its text without error, and any error is shown in the failure message.
    const auto r = LeReferenciaDigitada(trecho);
    QString obtido;
    if (r) {
        const auto texto = TextoReferenciaColchetes(*r);
        QVERIFY2(texto.ok(), qPrintable(texto.erro()));
        obtido = *texto;
    }
    QCOMPARE(obtido, esperado);
}

void TesteDevocionais::leituraDeImagens_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("blob");
    QTest::addColumn<QString>("rotulo"); // "" when the picture is read
    // Paths starting with "_" together with a blob stand for pictures held in the database. The
    // other rows point at files written in the test folder, one with a non-ASCII name.
    const QString pasta = m_pasta.caminho();
    const QByteArray png = Png();
    QTest::newRow("no banco") << "_guardada" << png << "";
    // An empty blob and a blob of plain text both count as unreadable, not as unavailable.
    QTest::newRow("no banco, vazia") << "_vazia" << QByteArray() << TextoImagemIlegivel;
    QTest::newRow("no banco, não é imagem") << "_texto" << QByteArray("apenas texto") << TextoImagemIlegivel;
    QTest::newRow("arquivo") << GravaArquivo(pasta + QStringLiteral("figura ç.png"), png) << QByteArray()
                             << "";
    // A missing file and an empty path both give the unavailable label, while a file that exists
    // but cannot be decoded gives the unreadable one.
    QTest::newRow("arquivo ausente") << pasta + QStringLiteral("sumiu.png") << QByteArray()
                                     << TextoImagemIndisponivel;
    QTest::newRow("sem caminho") << "" << QByteArray() << TextoImagemIndisponivel;
    QTest::newRow("arquivo de 0 bytes") << GravaArquivo(pasta + QStringLiteral("zero.png"), QByteArray())
                                        << QByteArray() << TextoImagemIlegivel;
    // A file that stops after a few bytes of a JPEG header must fail to decode rather than yield a
    // partial image.
    QTest::newRow("jpeg truncado") << GravaArquivo(pasta + QStringLiteral("cortado.jpg"),
                                                   QByteArray::fromHex("ffd8ffe000104a464946"))
                                   << QByteArray() << TextoImagemIlegivel;
    // The oversized header must be refused by its size instead of being allocated; the test below
    // requires "grande demais" in the reason.
    QTest::newRow("20000 x 20000") << GravaArquivo(pasta + QStringLiteral("gigante.ppm"),
                                                   CabecalhoGigante(20000, 20000))
                                   << QByteArray() << TextoImagemIlegivel;
    QTest::newRow("não é imagem") << GravaArquivo(pasta + QStringLiteral("nota.png"), "apenas texto")
                                  << QByteArray() << TextoImagemIlegivel;
}

void TesteDevocionais::leituraDeImagens()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, blob);
    QFETCH(QString, rotulo);
    // Exactly the rows with a label must come back without an image. Successful reads match the 8
    // x 6 Png. A failure on a real path must also carry a non-empty reason, while the empty path
    // row is not held to that.
    const LeituraImagem l = LeImagem(path, blob);
    QCOMPARE(l.rotulo, rotulo);
    QCOMPARE(l.imagem.isNull(), !rotulo.isEmpty());
    if (rotulo.isEmpty()) QCOMPARE(l.imagem.size(), QSize(8, 6));
    if (!rotulo.isEmpty() && !path.isEmpty()) QVERIFY(!l.motivo.isEmpty());
    if (QTest::currentDataTag() == QLatin1String("20000 x 20000"))
        QVERIFY2(l.motivo.contains(QStringLiteral("grande demais")), qPrintable(l.motivo));
}

void TesteDevocionais::colcheteDigitado()
{
    // Read only to be marked with Q_UNUSED at the end.
    QStringList fonte = Config().fonte(Configuracao::FonteBuscaAutomatica);
    TfrmDevocionais* j = abre();
    // A new record is inserted first so the references editor accepts typing.
    QVERIFY(j->Insere());
    QTextEdit* ed = j->rtReferencias();
    j->MostraPagina(TfrmDevocionais::pgReferencias);
    // Typing the closing bracket is what completes the reference: the verses are appended after
    // it, and the cursor is left at the very end so typing can go on.
    QTest::keyClicks(ed, QStringLiteral("Ver [JO 3:16-17]"));
    const QString v16 = TextoFicticio(QStringLiteral("JO"), 3, 16);
    QCOMPARE(ed->toPlainText(), QStringLiteral("Ver [JO 3:16-17] 16 ") + v16 + QStringLiteral(" 17 ") +
                                    TextoFicticio(QStringLiteral("JO"), 3, 17) + QStringLiteral(" "));
    QCOMPARE(ed->textCursor().position(), ed->toPlainText().size());

    // Another layout: the key that gives "]" there is whatever the translation says.
    TfrmDevocionais::DefineTradutorTecla(
        [](const QKeyEvent& e) { return e.key() == Qt::Key_F12 ? QStringLiteral("]") : QString(); });
    ed->clear();
    QTest::keyClicks(ed, QStringLiteral("[JO 3:16"));
    QTest::sendKeyEvent(QTest::Press, ed, Qt::Key_F12, QStringLiteral("]"), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, ed, Qt::Key_F12, QString(), Qt::NoModifier);
    QCOMPARE(ed->toPlainText(), QStringLiteral("[JO 3:16] ") + v16 + QStringLiteral(" "));
    Q_UNUSED(fonte);
}

void TesteDevocionais::rtfGuardadoIntacto()
{
    // RTF written by another program, with a character in its code page.
    const QString estrangeiro =
        QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Arial;}}\\viewkind4\\uc1"
                       "\\pard\\f0\\fs20 Reuni\\'e3o de estudo\\par\n}\n");
    QVERIFY(ExecutaSQL(QStringLiteral("insert into devocionais (codigo, usuario, assunto, texto, anotacoes) "
                                      "values (1, 1, 'Antes', ?, ?)"),
                       {estrangeiro, estrangeiro})
                .ok());
    TfrmDevocionais* j = abre();
    QCOMPARE(j->rtTexto()->toPlainText(), QStringLiteral("Reunião de estudo"));
    QVERIFY(j->Edita());
    QLineEdit* assunto = j->findChild<QLineEdit*>(QStringLiteral("edtAssunto"));
    assunto->setText(QStringLiteral("Depois"));
    // The notes page changes; the study page does not.
    j->rtAnotacoes()->moveCursor(QTextCursor::End);
    j->rtAnotacoes()->insertPlainText(QStringLiteral(" mais"));
    QVERIFY(j->Salva());
    QCOMPARE(Valor(QStringLiteral("select texto from devocionais where codigo = 1")), estrangeiro);
    const QString anotacoes = Valor(QStringLiteral("select anotacoes from devocionais where codigo = 1"));
    QVERIFY(anotacoes != estrangeiro);
    QCOMPARE(*TextoSimplesRTF(BytesDeTextoRTF(anotacoes)), QStringLiteral("Reunião de estudo mais"));

    // What the program wrote comes back the same after a re-open and a save without change.
    delete m_janela;
    j = abre();
    QVERIFY(j->Edita());
    QVERIFY(j->Salva());
    QCOMPARE(Valor(QStringLiteral("select anotacoes from devocionais where codigo = 1")), anotacoes);

    // A large study (about 5 MB of text) saves and re-opens intact.
    const QString linha = QStringLiteral("Linha de estudo com acentuação: ação, oração, coração. ");
    QString grande;
    // Each line ends with the running length, so the lines differ. The loop stops once 5 * 1024 *
    // 1024 = 5,242,880 characters are reached.
    while (grande.size() < 5 * 1024 * 1024)
        grande += linha + QString::number(grande.size()) + QLatin1Char('\n');
    grande.chop(1);
    QVERIFY(j->Edita());
    j->rtTexto()->setPlainText(grande);
    QVERIFY(j->Salva());
    delete m_janela;
    j = abre();
    QCOMPARE(j->rtTexto()->toPlainText(), grande);
}

void TesteDevocionais::versiculosSoltosEmCadaPagina()
{
    QVERIFY(
        ExecutaSQL(QStringLiteral("insert into devocionais (codigo, usuario, assunto) values (1, 1, 'A')"))
            .ok());
    TfrmDevocionais* j = abre();
    // The record is in browse state. A drop on any of the three editors must switch to editing and
    // insert the text, a second drop goes on a new line, and an empty mime drop is taken by the
    // filter without changing anything.
    const QList<QTextEdit*> editores{j->rtTexto(), j->rtAnotacoes(), j->rtReferencias()};
    for (QTextEdit* ed : editores) {
        ed->setPlainText(QString());
        Solta(j, ed->viewport(), QStringLiteral("JO 3:16 versículo arrastado"));
        QVERIFY(j->emEdicao());
        QCOMPARE(ed->toPlainText(), QStringLiteral("JO 3:16 versículo arrastado"));
        Solta(j, ed->viewport(), QStringLiteral("segundo"));
        QCOMPARE(ed->toPlainText(), QStringLiteral("JO 3:16 versículo arrastado\nsegundo"));
        // Something that is not text: ignored, nothing breaks.
        QVERIFY(Solta(j, ed->viewport(), QMimeData()));
        QCOMPARE(ed->toPlainText(), QStringLiteral("JO 3:16 versículo arrastado\nsegundo"));
    }
    // Only the references column is checked in the database; its RTF must read as the two dropped
    // lines.
    QVERIFY(j->Salva());
    const QString texto = Valor(QStringLiteral("select referencias from devocionais where codigo = 1"));
    QCOMPARE(*TextoSimplesRTF(BytesDeTextoRTF(texto)),
             QStringLiteral("JO 3:16 versículo arrastado\nsegundo"));

    // With the edit button in use, a drop in browse state is refused with its message.
    Config().define(Configuracao::UsaBotaoEditar, true);
    Solta(j, j->rtTexto()->viewport(), QStringLiteral("recusado"));
    Config().define(Configuracao::UsaBotaoEditar, false);
    QVERIFY(!j->emEdicao());
    QVERIFY(!j->rtTexto()->toPlainText().contains(QStringLiteral("recusado")));
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 1);
}

void TesteDevocionais::barraSegueSelecao()
{
    QVERIFY(
        ExecutaSQL(QStringLiteral("insert into devocionais (codigo, usuario, assunto) values (1, 1, 'A')"))
            .ok());
    TfrmDevocionais* j = abre();
    auto* negrito = j->findChild<QToolButton*>(QStringLiteral("btnNegrito"));
    auto* italico = j->findChild<QToolButton*>(QStringLiteral("btnItalico"));
    auto* tamanho = j->findChild<QComboBox*>(QStringLiteral("cbTamanho"));
    auto* addImagem = j->findChild<QToolButton*>(QStringLiteral("btnAddImagem"));
    QVERIFY(negrito && italico && tamanho && addImagem);

    // In browse state the font toolbar is off on the text pages. On the pictures page it is on,
    // with only the picture buttons shown; the events are processed before the visibility is
    // checked.
    j->show();
    // Browse: off on the text pages, on for the pictures (only the picture buttons shown).
    QVERIFY(!j->tbrFonte()->isEnabled());
    j->MostraPagina(TfrmDevocionais::pgImagens);
    QVERIFY(j->tbrFonte()->isEnabled());
    QCoreApplication::processEvents();
    QVERIFY(!negrito->isVisibleTo(j));
    QVERIFY(addImagem->isVisibleTo(j));
    j->MostraPagina(TfrmDevocionais::pgAnotacoes);
    QCOMPARE(j->editorAtual(), j->rtAnotacoes());

    QVERIFY(j->Edita());
    QVERIFY(j->tbrFonte()->isEnabled());
    QTextEdit* ed = j->rtAnotacoes();
    ed->setPlainText(QStringLiteral("comum forte"));
    QTextCursor c(ed->document());
    // Positions 6 to 11 select "forte" in "comum forte", the word after the six characters "comum
    // ".
    c.setPosition(6);
    c.setPosition(11, QTextCursor::KeepAnchor);
    ed->setTextCursor(c);
    negrito->click(); // the selection becomes bold
    tamanho->setCurrentText(QStringLiteral("18"));
    // Moving the cursor to position 2 inside "comum" must release bold. Position 8 inside "forte"
    // must show bold again and size 18, so the toolbar reads the format under the cursor.
    c.setPosition(2);
    ed->setTextCursor(c);
    QVERIFY(!negrito->isChecked());
    c.setPosition(8);
    ed->setTextCursor(c);
    QVERIFY(negrito->isChecked());
    QVERIFY(!italico->isChecked());
    QCOMPARE(tamanho->currentText(), QStringLiteral("18"));
    QVERIFY(j->Salva());
    // Saving returns to browse state, which disables the toolbar on the notes page.
    QVERIFY(!j->tbrFonte()->isEnabled());

    // A new record starts with the styles released, Tahoma 8, black.
    QVERIFY(j->Insere());
    QVERIFY(!negrito->isChecked());
    QCOMPARE(tamanho->currentText(), QStringLiteral("8"));
    QCOMPARE(j->findChild<QComboBox*>(QStringLiteral("cbCor"))->currentIndex(), 0);
}

void TesteDevocionais::imagensDoEstudo()
{
    // Picture 1 is held in the database. Picture 2 points to a file that does not exist, so it is
    // listed but cannot be shown.
    PoeImagem(1, 0, QStringLiteral("Paisagem"), QStringLiteral("Um vale"), QStringLiteral("_1"), Png());
    PoeImagem(2, 0, QStringLiteral("Mapa"), QString(), m_pasta.caminho() + QStringLiteral("nao-existe.png"));
    QVERIFY(
        ExecutaSQL(QStringLiteral("insert into devocionais (codigo, usuario, assunto) values (7, 1, 'A')"))
            .ok());
    TfrmDevocionais* j = abre();
    j->MostraPagina(TfrmDevocionais::pgImagens);
    // Queues a script for the next picture search window. It types a title, searches, picks the
    // first top-level result and presses OK, handing back the dialog's result. "Paisa" is enough
    // to find "Paisagem".
    const auto escolhe = [](const QString& titulo) {
        RoteiroJanelas::Enfileira([titulo](QDialog& d) {
            auto& procura = static_cast<TfrmExibirImagem&>(d);
            procura.edtTitulo()->setText(titulo);
            procura.btnProcurar()->click();
            procura.gridArvore()->setCurrentItem(procura.gridArvore()->topLevelItem(0));
            procura.btnOK()->click();
            return procura.result();
        });
    };
    escolhe(QStringLiteral("Paisa"));
    QVERIFY(j->AdicionaImagem());
    escolhe(QStringLiteral("Mapa"));
    QVERIFY(j->AdicionaImagem());
    // Adding a picture puts the study into editing.
    QVERIFY(j->emEdicao());
    // The stored picture shows; the missing file shows its label and the record goes on.
    j->gridImagens()->setCurrentItem(j->gridImagens()->topLevelItem(0));
    QVERIFY(!j->img()->imagem().isNull());
    j->gridImagens()->setCurrentItem(j->gridImagens()->topLevelItem(1));
    QVERIFY(j->img()->imagem().isNull());
    QCOMPARE(j->img()->rotulo(), TextoImagemIndisponivel);
    QVERIFY(j->Salva());
    // The links are listed in insertion order with the title stored on each link, which is copied
    // from the picture's title.
    const QString links =
        QStringLiteral("select group_concat(codigoImagem || ':' || titulo, ' ') from "
                       "(select * from DevocionaisImagens where codigoDevocional = 7 order by Codigo)");
    QCOMPARE(Valor(links), QStringLiteral("1:Paisagem 2:Mapa"));

    // Removing both and saving leaves no link.
    for (int i = 0; i < 2; ++i) {
        // The list shrinks after each removal, so the first item is selected again. Each removal
        // asks for confirmation, answered in advance with Sim.
        j->gridImagens()->setCurrentItem(j->gridImagens()->topLevelItem(0));
        RoteiroDialogos::RespondeMensagem(mrSim);
        QVERIFY(j->RemoveImagem());
    }
    QVERIFY(!j->RemoveImagem()); // nothing selected: a warning
    QCOMPARE(RoteiroDialogos::Mensagens().last().texto,
             QStringLiteral("Você deve selecionar uma imagem da lista para poder removê-la."));
    QVERIFY(j->Salva());
    QCOMPARE(Valor(QStringLiteral("select count(*) from DevocionaisImagens")), QStringLiteral("0"));

    // Deleting the study takes its links along.
    escolhe(QStringLiteral("Paisa"));
    QVERIFY(j->AdicionaImagem());
    QVERIFY(j->Salva());
    QCOMPARE(Valor(QStringLiteral("select count(*) from DevocionaisImagens")), QStringLiteral("1"));
    RoteiroDialogos::RespondeMensagem(mrSim);
    // Deleting the study, confirmed with Sim, removes both the study and its remaining link.
    QVERIFY(j->Exclui());
    QCOMPARE(Valor(QStringLiteral("select count(*) from DevocionaisImagens")), QStringLiteral("0"));
    QCOMPARE(Valor(QStringLiteral("select count(*) from devocionais")), QStringLiteral("0"));
}

void TesteDevocionais::salvarEmailSemAssunto()
{
    QVERIFY(ExecutaSQL(QStringLiteral(
                           "insert into devocionais (codigo, usuario, assunto, texto) values (1, 1, '', ?)"),
                       {QStringLiteral("{\\rtf1\\ansi texto neutro\\par}")})
                .ok());
    TfrmDevocionais* j = abre();
    // SalvaRTF writes to the path the file dialog returns, with a non-ASCII name, and the file
    // must hold exactly the stored RTF bytes.
    const QString destino = m_pasta.caminho() + QStringLiteral("saída ç.rtf");
    RoteiroDialogos::RespondeArquivo(destino);
    QVERIFY(j->SalvaRTF());
    QFile salvo(destino);
    QVERIFY(salvo.open(QIODevice::ReadOnly));
    QCOMPARE(salvo.readAll(), QByteArray("{\\rtf1\\ansi texto neutro\\par}"));

    QString anexo, assunto;
    // The opener records what it receives. With an empty subject, the attachment is written as
    // "Estudo.rtf" in the data folder and the subject passed on stays empty.
    DefineAbridorEmail([&](QWidget*, const QString& a, const QString& s) {
        anexo = a;
        assunto = s;
    });
    QVERIFY(j->EnviaEmail());
    QCOMPARE(QFileInfo(anexo).fileName(), QStringLiteral("Estudo.rtf"));
    QCOMPARE(QFileInfo(anexo).absolutePath() + QLatin1Char('/'), m_pasta.caminho());
    QVERIFY(QFileInfo::exists(anexo));
    QCOMPARE(assunto, QString());
}

void TesteDevocionais::projecaoSemAbridor()
{
    QVERIFY(
        ExecutaSQL(QStringLiteral("insert into devocionais (codigo, usuario, assunto) values (1, 1, 'A')"))
            .ok());
    TfrmDevocionais* j = abre();
    QVERIFY(j->Edita());
    j->rtTexto()->setPlainText(QStringLiteral("JO 3:16"));
    j->rtTexto()->selectAll();
    // No full screen handed in: the command says so.
    QVERIFY(!j->ProjetaReferencia(j->rtTexto()));
    QCOMPARE(RoteiroDialogos::Mensagens().last().texto, TextoSemProjecao);
    // With one: the verse goes to it; a reference to a missing verse is ignored silently.
    PedidoProjecaoEstudo pedido;
    DefineAbridorProjecaoEstudo([&](const PedidoProjecaoEstudo& p) { pedido = p; });
    // The selected text "JO 3:16" becomes a request for book JO, chapter 3, verse 16, along with a
    // list of 66 book abbreviations.
    QVERIFY(j->ProjetaReferencia(j->rtTexto()));
    QCOMPARE(pedido.sigla, QStringLiteral("JO"));
    QCOMPARE(pedido.capitulo, 3);
    QCOMPARE(pedido.versiculo, 16);
    QCOMPARE(pedido.siglas.size(), 66);
    j->rtTexto()->setPlainText(QStringLiteral("JO 3:99"));
    j->rtTexto()->selectAll();
    // A reference to a verse the Bible does not hold makes the call return false.
    QVERIFY(!j->ProjetaReferencia(j->rtTexto()));
    QVERIFY(j->Salva());
}

void TesteDevocionais::imagensArvoreEExclusao()
{
    // Entry 1 is held in the database and marked undeletable. Entry 2 is a root with children 3
    // and 4. Picture 3 is linked to studies 1 and 2, and picture 1 to study 3.
    PoeImagem(1, 0, QStringLiteral("Guardada"), QStringLiteral("no banco"), QStringLiteral("_1"), Png(), 0);
    PoeImagem(2, 0, QStringLiteral("Raiz"), QStringLiteral("descrição da raiz"), QString());
    PoeImagem(3, 2, QStringLiteral("Filho"), QStringLiteral("descrição do filho"), QString());
    PoeImagem(4, 2, QStringLiteral("Filho sem descrição"), QString(), QString());
    QVERIFY(
        ExecutaSQL(QStringLiteral("insert into DevocionaisImagens (codigoDevocional, usuario, codigoImagem, "
                                  "titulo) values (1, 1, 3, 'x'), (2, 1, 3, 'y'), (3, 1, 1, 'z')"))
            .ok());
    m_imagens = new TfrmImagens;
    m_imagens->Abre();
    QTreeWidget* arvore = m_imagens->gridArvore();
    // Column 0 of the tree shows a child's description when it has one and its title otherwise.
    // The selected first entry, the stored picture, is shown on opening.
    QCOMPARE(arvore->topLevelItemCount(), 2);
    QCOMPARE(arvore->topLevelItem(1)->text(0), QStringLiteral("Raiz"));
    QCOMPARE(arvore->topLevelItem(1)->child(0)->text(0), QStringLiteral("descrição do filho"));
    QCOMPARE(arvore->topLevelItem(1)->child(1)->text(0), QStringLiteral("Filho sem descrição"));
    QVERIFY(!m_imagens->img()->imagem().isNull());

    // A picture held in the database is never deleted.
    RoteiroDialogos::RespondeMensagem(mrSim);
    QVERIFY(!m_imagens->Exclui());
    QCOMPARE(RoteiroDialogos::Mensagens().last().texto, QStringLiteral("Esta imagem não pode ser apagada."));
    QCOMPARE(Valor(QStringLiteral("select count(*) from imagens")), QStringLiteral("4"));

    // One in use by two studies: asked after the sub-items; "Não" keeps it, "Sim" removes it and
    // its links.
    QVERIFY(m_imagens->VaiParaCodigo(3));
    // Three questions come in turn: confirm, keep sub-items, then the in-use warning. Refusing at
    // the last one keeps picture 3 and all three links.
    RoteiroDialogos::RespondeMensagem(mrSim);
    RoteiroDialogos::RespondeMensagem(mrNao); // sub-items: none to keep
    RoteiroDialogos::RespondeMensagem(mrNao);
    QVERIFY(!m_imagens->Exclui());
    QCOMPARE(RoteiroDialogos::Mensagens().last().texto,
             QStringLiteral("Esta imagem é usada em 2 estudo(s). Deseja excluí-la assim mesmo ?"));
    QCOMPARE(Valor(QStringLiteral("select count(*) from DevocionaisImagens")), QStringLiteral("3"));
    // Answering Sim at the warning deletes picture 3 and its two links. Only picture 1's link to
    // study 3 remains.
    RoteiroDialogos::RespondeMensagem(mrSim);
    RoteiroDialogos::RespondeMensagem(mrNao);
    RoteiroDialogos::RespondeMensagem(mrSim);
    QVERIFY(m_imagens->Exclui());
    QCOMPARE(Valor(QStringLiteral("select count(*) from DevocionaisImagens where codigoImagem = 3")),
             QStringLiteral("0"));
    QCOMPARE(Valor(QStringLiteral("select count(*) from DevocionaisImagens")), QStringLiteral("1"));
    QCOMPARE(Valor(QStringLiteral("select count(*) from imagens where codigo = 3")), QStringLiteral("0"));

    // A file chosen for an entry is pointed to, not copied; a missing one leaves the label.
    QVERIFY(m_imagens->VaiParaCodigo(4));
    // The file dialog answer points entry 4 at a new PNG, previewed in img2. After the save the
    // entry stores that path.
    RoteiroDialogos::RespondeArquivo(GravaArquivo(m_pasta.caminho() + QStringLiteral("nova.png"), Png()));
    QVERIFY(m_imagens->EscolheImagem());
    QVERIFY(!m_imagens->img2()->imagem().isNull());
    QVERIFY(m_imagens->Salva());
    QCOMPARE(Valor(QStringLiteral("select path from imagens where codigo = 4")),
             m_pasta.caminho() + QStringLiteral("nova.png"));
    // With the file gone, leaving entry 4 and coming back reloads it and shows the unavailable
    // label.
    QFile::remove(m_pasta.caminho() + QStringLiteral("nova.png"));
    QVERIFY(m_imagens->VaiParaCodigo(2));
    QVERIFY(m_imagens->VaiParaCodigo(4));
    QCOMPARE(m_imagens->img()->rotulo(), TextoImagemIndisponivel);

    // F5 without a full screen handed in says it is not available.
    QVERIFY(!m_imagens->TelaCheia());
    QCOMPARE(RoteiroDialogos::Mensagens().last().texto, TextoSemProjecao);
    PedidoProjecaoEstudo pedido;
    DefineAbridorProjecaoEstudo([&](const PedidoProjecaoEstudo& p) { pedido = p; });
    QVERIFY(m_imagens->VaiParaCodigo(1));
    // With an opener set, the picture on entry 1 goes out in a request with modo 3 and the 8 x 6
    // image.
    QVERIFY(m_imagens->TelaCheia());
    QCOMPARE(pedido.modo, 3);
    QCOMPARE(pedido.figura.size(), QSize(8, 6));

    // An entry deleted with its sub-entries takes their study links along.
    QVERIFY(
        ExecutaSQL(QStringLiteral("insert into DevocionaisImagens (codigoDevocional, usuario, codigoImagem, "
                                  "titulo) values (4, 1, 4, 'w')"))
            .ok());
    // The entry itself is in no study: the one question counts its sub-entries' links.
    QVERIFY(m_imagens->VaiParaCodigo(2));
    // Entry 2 is confirmed and its sub-entries included. The in-use count comes only from picture
    // 4's one link, and Não at that question keeps both entries and both links.
    RoteiroDialogos::RespondeMensagem(mrSim);
    RoteiroDialogos::RespondeMensagem(mrSim); // with its sub-entries
    RoteiroDialogos::RespondeMensagem(mrNao);
    QVERIFY(!m_imagens->Exclui());
    QCOMPARE(RoteiroDialogos::Mensagens().last().texto,
             QStringLiteral("Esta imagem é usada em 1 estudo(s). Deseja excluí-la assim mesmo ?"));
    QCOMPARE(Valor(QStringLiteral("select count(*) from imagens where codigo in (2, 4)")),
             QStringLiteral("2"));
    QCOMPARE(Valor(QStringLiteral("select count(*) from DevocionaisImagens")), QStringLiteral("2"));
    // Three Sim answers remove entries 2 and 4 and picture 4's link, leaving picture 1's link
    // alone.
    RoteiroDialogos::RespondeMensagem(mrSim);
    RoteiroDialogos::RespondeMensagem(mrSim);
    RoteiroDialogos::RespondeMensagem(mrSim);
    QVERIFY(m_imagens->Exclui());
    QCOMPARE(Valor(QStringLiteral("select count(*) from imagens where codigo in (2, 4)")),
             QStringLiteral("0"));
    QCOMPARE(Valor(QStringLiteral("select count(*) from DevocionaisImagens where codigoImagem = 4")),
             QStringLiteral("0"));
    QCOMPARE(Valor(QStringLiteral("select count(*) from DevocionaisImagens")), QStringLiteral("1"));
}

void TesteDevocionais::procuraDeImagens()
{
    PoeImagem(1, 0, QStringLiteral("Montes"), QStringLiteral("serra"), QString());
    PoeImagem(2, 1, QStringLiteral("Vale"), QStringLiteral("planície"), QString());
    PoeImagem(3, 0, QStringLiteral("Rio"), QStringLiteral("água 100%"), QString());
    // Joins the results in order, with one '>' per level, so "Montes >Vale" means Vale is listed
    // under Montes.
    const auto titulos = [](const QList<EntradaImagem>& l) {
        QStringList t;
        for (const EntradaImagem& e : l)
            t << QString(e.nivel, QLatin1Char('>')) + e.titulo;
        return t.join(QLatin1Char(' '));
    };
    QCOMPARE(titulos(*ProcuraImagens(QString(), QString())), QStringLiteral("Montes >Vale Rio"));
    // A match shows with all its sub-entries, even those that do not match.
    QCOMPARE(titulos(*ProcuraImagens(QStringLiteral("mont"), QString())), QStringLiteral("Montes >Vale"));
    // A description match on a child lists it on its own at level 0, without its unmatched parent.
    QCOMPARE(titulos(*ProcuraImagens(QString(), QStringLiteral("planí"))), QStringLiteral("Vale"));
    // The filters take '%' as a literal character: "100%" finds only Rio, and "%" alone as a title
    // finds nothing.
    QCOMPARE(titulos(*ProcuraImagens(QString(), QStringLiteral("100%"))), QStringLiteral("Rio"));
    QCOMPARE(titulos(*ProcuraImagens(QStringLiteral("%"), QString())), QString());

    TfrmExibirImagem procura;
    // Confirming with nothing selected gives a warning. The tree stays empty until Procura runs,
    // after which empty boxes list both roots with Vale under Montes in column 1.
    procura.Confirma();
    QCOMPARE(RoteiroDialogos::Mensagens().last().texto,
             QStringLiteral("Você deve selecionar uma imagem da lista."));
    QCOMPARE(procura.gridArvore()->topLevelItemCount(), 0);
    procura.Procura();
    QCOMPARE(procura.gridArvore()->topLevelItemCount(), 2);
    QCOMPARE(procura.gridArvore()->topLevelItem(0)->child(0)->text(1), QStringLiteral("Vale"));

    // Enter in either box searches and nothing else: no OK, no warning, the window stays.
    procura.show();
    // The window must be exposed so the key clicks reach the focused box.
    QVERIFY(QTest::qWaitForWindowExposed(&procura));
    const qsizetype mensagens = RoteiroDialogos::Mensagens().size();
    for (QLineEdit* caixa : {procura.edtTitulo(), procura.edtDescricao()}) {
        procura.edtTitulo()->clear();
        procura.edtDescricao()->clear();
        procura.gridArvore()->clear();
        caixa->setFocus();
        QTest::keyClicks(caixa, caixa == procura.edtTitulo() ? QStringLiteral("rio") : QStringLiteral("100"));
        // Return runs the search, narrowing to one result. Enter with that result selected must
        // still neither accept the dialog nor show a message.
        QTest::keyClick(caixa, Qt::Key_Return);
        QCOMPARE(procura.gridArvore()->topLevelItemCount(), 1);
        procura.gridArvore()->setCurrentItem(procura.gridArvore()->topLevelItem(0));
        QTest::keyClick(caixa, Qt::Key_Enter);
        QVERIFY(procura.isVisible());
        QCOMPARE(procura.result(), 0);
        QCOMPARE(RoteiroDialogos::Mensagens().size(), mensagens);
    }
}

// Creates the application and runs the slots. The moc include is needed because the Q_OBJECT class
// is declared in this file.
QTEST_MAIN(TesteDevocionais)
#include "tst_devocionais.moc"
