// The library: the editable lists from the user's own books, the cover picture, the reading
// file, the star rating and the number boxes.
#include "banco/conexao.h"
#include "banco/sql.h"
#include "base/configuracoes.h"
#include "base/estado.h"
#include "estudos/biblioteca.h"
#include "estudos/ui/frmbiblioteca.h"
#include "kit/dialogos.h"
#include "kit/janelamodal.h"
#include "support/ambiente.h"

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QtTest>

namespace {

// Returns the first column of the first row as text. When the query fails or returns no row it
// gives "<erro>", so a bad query shows up as a mismatch rather than an empty string.
QString Valor(const QString& sql, const QVariantList& valores = {})
{
    QSqlQuery q = CriaQuery(sql, valores);
    if (!q.exec() || !q.next()) return QStringLiteral("<erro>");
    return q.value(0).toString();
}

// The item texts of the box, in display order.
QStringList Itens(QComboBox* c)
{
    QStringList r;
    for (int i = 0; i < c->count(); ++i)
        r << c->itemText(i);
    return r;
}

} // namespace

class TesteBiblioteca : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void listasDeOrigem_data();
    void listasDeOrigem();
    void listasDoUsuario();
    void capa();
    void ler();
    void classificacao();
    void numerosForaDoIntervalo();

private:
    TfrmBiblioteca* abre();
    QString arquivo(const QString& nome, const QByteArray& conteudo);
    PastaDadosTeste m_pasta;
    QPointer<TfrmBiblioteca> m_janela;
};

void TesteBiblioteca::initTestCase()
{
    QVERIFY(m_pasta.valido());
    QCOMPARE(CriaBancoTeste(m_pasta.caminho() + QStringLiteral("BibliaTessar.db")), QString());
    // User 1 owns the books the tests insert. Books of user 2 must stay out of the lists.
    Estado().UsuarioAtual = 1;
    // From here on, dialogs and modal windows are answered from scripted queues instead of by a
    // person.
    RoteiroDialogos::Ativa();
    RoteiroJanelas::Ativa();
}

void TesteBiblioteca::init()
{
    RoteiroDialogos::Limpa();
    RoteiroJanelas::Limpa();
    // codigos holds the next code per table. Clearing it together with biblioteca makes each test
    // start from the same numbering.
    for (const char* sql : {"delete from biblioteca", "delete from codigos"})
        QVERIFY(ExecutaSQL(QString::fromLatin1(sql)).ok());
}

void TesteBiblioteca::cleanup()
{
    // m_janela is a QPointer, so it is null when a test never opened a window. Deleting null does
    // nothing. After that, every queued answer must have been used.
    delete m_janela;
    QCOMPARE(RoteiroDialogos::RespostasPendentes(), 0);
    QCOMPARE(RoteiroJanelas::Pendentes(), 0);
}

void TesteBiblioteca::cleanupTestCase()
{
    FechaBanco(cnxBiblia);
}

TfrmBiblioteca* TesteBiblioteca::abre()
{
    m_janela = new TfrmBiblioteca;
    // Abre shows the first book. The tests rely on that being the lowest codigo.
    m_janela->Abre();
    return m_janela;
}

QString TesteBiblioteca::arquivo(const QString& nome, const QByteArray& conteudo)
{
    const QString caminho = m_pasta.caminho() + nome;
    QFile f(caminho);
    // An empty path means the file could not be created. The next check that uses it then fails.
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write(conteudo);
    return caminho;
}

void TesteBiblioteca::listasDeOrigem_data()
{
    // origens are the values stored in the user's books, and lista is the box's expected items.
    // Per the rows, stored origins come first, then Nacional and Internacional when not already
    // present, with no duplicates. For example, Importado gives Importado, Nacional,
    // Internacional.
    QTest::addColumn<QStringList>("origens");
    QTest::addColumn<QStringList>("lista");
    QTest::newRow("sem livros") << QStringList{} << QStringList{"Nacional", "Internacional"};
    QTest::newRow("outra origem") << QStringList{"Importado"}
                                  << QStringList{"Importado", "Nacional", "Internacional"};
    QTest::newRow("já com as duas") << QStringList{"Internacional", "Nacional"}
                                    << QStringList{"Internacional", "Nacional"};
    QTest::newRow("só uma") << QStringList{"Nacional"} << QStringList{"Nacional", "Internacional"};
}

void TesteBiblioteca::listasDeOrigem()
{
    QFETCH(QStringList, origens);
    QFETCH(QStringList, lista);
    int codigo = 0;
    // Each origin is stored in its own book of user 1, with codes 1, 2 and so on.
    for (const QString& o : origens)
        QVERIFY(ExecutaSQL(
                    QStringLiteral("insert into biblioteca (codigo, usuario, titulo, origem) values (?, 1, "
                                   "'L', ?)"),
                    {++codigo, o})
                    .ok());
    TfrmBiblioteca* j = abre();
    QCOMPARE(Itens(j->cbbOrigem()), lista);
}

void TesteBiblioteca::listasDoUsuario()
{
    QVERIFY(
        ExecutaSQL(QStringLiteral("insert into biblioteca (codigo, usuario, titulo, autor, editora) values "
                                  "(1, 1, 'L1', 'Souza', 'Alfa'), (2, 1, 'L2', 'Abreu', ''), "
                                  "(3, 1, 'L3', 'Souza', NULL), (4, 2, 'L4', 'Outro', 'Beta')"))
            .ok());
    TfrmBiblioteca* j = abre();
    // Authors are user 1's, each listed once and sorted. Publishers drop the empty string, the
    // NULL and user 2's Beta, which leaves only Alfa.
    QCOMPARE(Itens(j->cbbAutor()), (QStringList{"Abreu", "Souza"}));
    QCOMPARE(Itens(j->cbbEditora()), QStringList{"Alfa"});
    QCOMPARE(j->cbbAutor()->currentText(), QStringLiteral("Souza")); // the record's own value

    // A value typed in a new book joins the list after the save.
    QVERIFY(j->Insere());
    j->edtTitulo()->setText(QStringLiteral("L5"));
    j->cbbAutor()->setEditText(QStringLiteral("Castro"));
    QVERIFY(j->Salva());
    // Castro is placed in sorted order and stays selected on the saved book.
    QCOMPARE(Itens(j->cbbAutor()), (QStringList{"Abreu", "Castro", "Souza"}));
    QCOMPARE(j->cbbAutor()->currentText(), QStringLiteral("Castro"));
}

void TesteBiblioteca::capa()
{
    // A real 4x6 picture, saved under a name with a space. A text file with a .png name follows.
    QImage imagem(4, 6, QImage::Format_RGB32);
    imagem.fill(Qt::blue);
    const QString png = m_pasta.caminho() + QStringLiteral("capa com espaço.png");
    QVERIFY(imagem.save(png));
    const QString falsa = arquivo(QStringLiteral("falsa.png"), "isto não é uma imagem");
    // Book 1 points at a file that was never created, book 2 at the fake picture, and book 3 has
    // no cover. Books are shown in code order.
    QVERIFY(ExecutaSQL(QStringLiteral("insert into biblioteca (codigo, usuario, titulo, pathCapa) values "
                                      "(1, 1, 'Sumiu', ?), (2, 1, 'Falsa', ?), (3, 1, 'Sem', NULL)"),
                       {m_pasta.caminho() + QStringLiteral("apagada.png"), falsa})
                .ok());
    TfrmBiblioteca* j = abre();
    // A cover file that was deleted: no cover and no message.
    QVERIFY(!j->temCapa());
    QVERIFY(RoteiroDialogos::Mensagens().isEmpty());
    // A stored file that is not a picture: the reader's reason.
    j->Proximo();
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 1);
    QVERIFY(RoteiroDialogos::Mensagens()[0].texto.startsWith(
        QStringLiteral("Não foi possível carregar a imagem. Motivo: ")));
    QCOMPARE(RoteiroDialogos::Mensagens()[0].titulo, QStringLiteral("Erro !"));
    QVERIFY(!j->temCapa());

    // Choosing a file that is not a picture is refused before anything changes.
    j->Proximo();
    // RespondeArquivo queues the answer for the next file dialog, so it must come before the call
    // that opens that dialog.
    RoteiroDialogos::RespondeArquivo(falsa);
    j->AlteraImagem();
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 2);
    // The refusal leaves the record in browsing state.
    QCOMPARE(j->estado(), EstadoCadastro::Navegando);
    // A picture is taken, shown, and stored by its path.
    RoteiroDialogos::RespondeArquivo(png);
    j->AlteraImagem();
    QCOMPARE(j->estado(), EstadoCadastro::Editando);
    QVERIFY(j->temCapa());
    QVERIFY(j->Salva());
    // The column stores the chosen path itself, space included.
    QCOMPARE(Valor(QStringLiteral("select pathCapa from biblioteca where codigo = 3")), png);
    QVERIFY(j->temCapa());
    // Removing it empties the column.
    j->RemoveImagem();
    QVERIFY(!j->temCapa());
    QVERIFY(j->Salva());
    QCOMPARE(Valor(QStringLiteral("select coalesce(pathCapa, 'NULL') from biblioteca where codigo = 3")),
             QStringLiteral("NULL"));
    // Still two messages: removing the cover and saving show none.
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 2);
}

void TesteBiblioteca::ler()
{
    // A name with accents and spaces checks that the path survives the round trip through a URL.
    const QString leitura = arquivo(QStringLiteral("Leitura com acentuação e espaço.txt"), "texto");
    // Book 1 has a missing file, book 2 the real file, and book 3 an empty path.
    QVERIFY(
        ExecutaSQL(QStringLiteral("insert into biblioteca (codigo, usuario, titulo, path) values "
                                  "(1, 1, 'Sem arquivo', ?), (2, 1, 'Com arquivo', ?), (3, 1, 'Vazio', '')"),
                   {m_pasta.caminho() + QStringLiteral("nao existe.pdf"), leitura})
            .ok());
    TfrmBiblioteca* j = abre();
    QCOMPARE(j->btnLer()->text(), QStringLiteral("&Ler"));
    j->btnLer()->click();
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 1);
    QCOMPARE(
        RoteiroDialogos::Mensagens()[0].texto,
        QStringLiteral("O caminho definido no campo <b>Arquivo de leitura</b> não existe ou é inválido."));
    QCOMPARE(RoteiroDialogos::Mensagens()[0].flags, 48);
    QVERIFY(RoteiroDialogos::Abertos().isEmpty());
    // An empty path is also refused with a message, and nothing is opened.
    j->Ultimo();
    j->btnLer()->click();
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 2);
    QVERIFY(RoteiroDialogos::Abertos().isEmpty());

    j->Anterior();
    j->btnLer()->click();
    // Only the existing file is opened, as a local-file URL whose path converts back unchanged.
    QCOMPARE(RoteiroDialogos::Abertos(), QList<QUrl>{QUrl::fromLocalFile(leitura)});
    QCOMPARE(RoteiroDialogos::Abertos()[0].toLocalFile(), leitura);

    // The browse button puts the chosen file into the record.
    RoteiroDialogos::RespondeArquivo(leitura);
    j->Primeiro();
    j->EscolheArquivoLeitura();
    QCOMPARE(j->estado(), EstadoCadastro::Editando);
    QCOMPARE(j->edtPath()->text(), leitura);
    // The file chooser is the one question recorded.
    QCOMPARE(RoteiroDialogos::Perguntas().size(), 1);
    QVERIFY(j->Salva());
    QCOMPARE(Valor(QStringLiteral("select path from biblioteca where codigo = 1")), leitura);
}

void TesteBiblioteca::classificacao()
{
    QVERIFY(
        ExecutaSQL(QStringLiteral("insert into biblioteca (codigo, usuario, titulo, classificacao) values "
                                  "(1, 1, 'A', 3), (2, 1, 'B', 9), (3, 1, 'C', NULL)"))
            .ok());
    TfrmBiblioteca* j = abre();
    // Six items: index 0 means no stars, and 1 to 5 are the ratings. A stored 3 selects index 3.
    QCOMPARE(j->cbbClassificacao()->count(), 6);
    QCOMPARE(j->cbbClassificacao()->currentIndex(), 3);
    QCOMPARE(j->cbbClassificacao()->currentText(), EstrelasClassificacao(3));
    // Showing a rating does not start editing.
    QCOMPARE(j->estado(), EstadoCadastro::Navegando);
    j->Proximo();
    QCOMPARE(j->cbbClassificacao()->currentIndex(), 0); // out of range shows no stars
    QCOMPARE(j->estado(), EstadoCadastro::Navegando);
    // Picking a rating counts as an edit and moves the record into editing state.
    j->Anterior();
    j->cbbClassificacao()->setCurrentIndex(5);
    QCOMPARE(j->estado(), EstadoCadastro::Editando);
    QVERIFY(j->Salva());
    // Only book 1 changes, to 5. The out-of-range 9 and the NULL are stored back as they were.
    QCOMPARE(Valor(QStringLiteral("select group_concat(coalesce(classificacao, 'N'), ' ') from "
                                  "(select classificacao from biblioteca order by codigo)")),
             QStringLiteral("5 9 N"));

    // Refused edit state: the box goes back to the stored rating.
    Config().define(Configuracao::UsaBotaoEditar, true);
    // With UsaBotaoEditar on, a change made without entering edit state is refused with one
    // message. The option is turned off before the checks, so a failed check does not leave it on.
    j->cbbClassificacao()->setCurrentIndex(1);
    Config().define(Configuracao::UsaBotaoEditar, false);
    QCOMPARE(j->cbbClassificacao()->currentIndex(), 5);
    QCOMPARE(j->estado(), EstadoCadastro::Navegando);
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 1);
}

void TesteBiblioteca::numerosForaDoIntervalo()
{
    QVERIFY(ExecutaSQL(QStringLiteral("insert into biblioteca (codigo, usuario, titulo, ano, paginas) values "
                                      "(1, 1, 'A', 20245, 0), (2, 1, 'B', 1999, 320)"))
                .ok());
    TfrmBiblioteca* j = abre();
    // Year 20245 and 0 pages are out of the boxes' range and show as empty.
    QCOMPARE(j->edtAno()->text().trimmed(), QString());
    QCOMPARE(j->edtPaginas()->text().trimmed(), QString());
    j->Proximo();
    QCOMPARE(j->edtAno()->value(), 1999);
    QCOMPARE(j->edtPaginas()->value(), 320);
    // A fifth digit does not get into the year.
    QVERIFY(j->Edita());
    j->edtAno()->setFocus();
    j->edtAno()->selectAll();
    QTest::keyClicks(j->edtAno(), QStringLiteral("20245"));
    QVERIFY(j->edtAno()->value() <= 2099);
    QVERIFY(j->Salva());
    const int ano = Valor(QStringLiteral("select ano from biblioteca where codigo = 2")).toInt();
    QVERIFY2(ano >= 1000 && ano <= 2099, qPrintable(QString::number(ano)));
}

QTEST_MAIN(TesteBiblioteca)
#include "tst_biblioteca.moc"
