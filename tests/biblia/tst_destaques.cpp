// Highlights, annotations and favourites on a made-up Bible: what the tables hold after each
// command, the marks the chapter grid shows, and the favourites window's search.
#include "base/estado.h"
#include "base/ordem.h"
#include "base/relogio.h"
#include "biblia/destaques.h"
#include "biblia/favoritos.h"
#include "biblia/referencias.h"
#include "biblia/ui/dialogosbiblia.h"
#include "biblia/ui/frmadicionarfavoritos.h"
#include "biblia/ui/frmanotacoes.h"
#include "biblia/ui/frmfavoritos.h"
#include "biblia/ui/gridbiblia.h"
#include "banco/conexao.h"
#include "banco/modelopaginado.h"
#include "kit/dialogos.h"
#include "support/ambiente.h"
#include "support/bibliaficticia.h"
#include "support/controles.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

class TesteDestaques : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void destacaSelecionadosSubstituiCor();
    void pretoViraSeis();
    void corCanceladaNaoGrava();
    void destaqueDeDezVersiculosEhAtomico();
    void removeDestaqueMistoSoDoUsuario();

    void anotacaoGuardaCadaCaractere_data();
    void anotacaoGuardaCadaCaractere();
    void anotacaoVaziaApagaEMarcaSome();
    void anotacaoVaziaNaoContaNoTile();
    void dialogoAnotacao();

    void favoritosNumeradosPorUsuario();
    void favoritoRepetidoNaoGrava();
    void procuraFavorito_data();
    void procuraFavorito();
    void janelaFavoritos();
    void favoritosEmPaginas();

private:
    void carrega(const QString& sigla, int capitulo);
    void seleciona(const QList<int>& linhas);
    qint64 contaSQL(const QString& sql, const QVariantList& valores = {});

    PastaDadosTeste m_pasta;
    // One grid serves the whole run: initTestCase creates it, cleanupTestCase deletes it, and
    // carrega refills it from the database.
    GridBiblia* m_grid = nullptr;
};

void TesteDestaques::initTestCase()
{
    // The data folder must exist before the test database is created in it.
    QVERIFY(m_pasta.valido());
    QCOMPARE(CriaBancoTeste(m_pasta.caminho() + QStringLiteral("BibliaTessar.db")), QString());
    QCOMPARE(CriaBibliaFicticia(12), QString());
    RoteiroDialogos::Ativa();
    // Sized so that its rows can be laid out; it is never shown.
    m_grid = new GridBiblia;
    m_grid->resize(500, 600);
}

void TesteDestaques::init()
{
    // Real time, unless a case fixes the clock, as dialogoAnotacao does.
    Relogio::Solta();
    RoteiroDialogos::Limpa();
    // Clears any dialog executor that a previous case installed.
    DefineExecutorDialogo({});
    // Empties each table the cases write, so every count starts at zero.
    for (const char* tabela : {"coresDestaque", "anotacoes", "favoritos", "codigos"})
        QVERIFY(ExecutaSQL(QStringLiteral("delete from ") + QLatin1String(tabela)).ok());
    // Removes the failing trigger in case a previous case stopped before dropping it.
    QVERIFY(ExecutaSQL(QStringLiteral("drop trigger if exists falha")));
    carrega(QStringLiteral("GN"), 1);
}

void TesteDestaques::cleanupTestCase()
{
    delete m_grid;
    DefineExecutorDialogo({});
    FechaBanco(cnxBiblia);
}

void TesteDestaques::carrega(const QString& sigla, int capitulo)
{
    // Reads the chapter with the current user's colours and note counts, as the grid shows them
    // after a reload.
    Resultado<Capitulo> c = CarregaCapitulo(sigla, capitulo, Estado().UsuarioAtual);
    QVERIFY2(c.ok(), qPrintable(c.erro()));
    m_grid->defineCapitulo(c->linhas, QStringLiteral("Gênesis 1"));
}

void TesteDestaques::seleciona(const QList<int>& linhas)
{
    // Focuses the first listed row, then adds each listed row to the selection as a whole row.
    m_grid->focaLinha(linhas.first());
    for (int l : linhas)
        m_grid->selectionModel()->select(m_grid->modelo()->index(l, 0),
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// On failure this logs the SQL error and returns 0, so a broken query fails the comparison that
// follows.
qint64 TesteDestaques::contaSQL(const QString& sql, const QVariantList& valores)
{
    const Resultado<qint64> n = PegaInteiroSQL(sql, valores);
    if (!n) qWarning("%s", qPrintable(n.erro()));
    return n.valorOu(0);
}

void TesteDestaques::destacaSelecionadosSubstituiCor()
{
    seleciona({0, 1, 2});
    RoteiroDialogos::RespondeCor(QColor(255, 0, 0));
    QVERIFY(m_grid->destacaSelecionados());
    // The stored value keeps red in the low byte: QColor(255, 0, 0) is stored as 255, and
    // QColor(0, 255, 0) as 0x00FF00.
    QCOMPARE(contaSQL(QStringLiteral("select count(*) from coresDestaque where usuario = 1 and cor = 255")),
             3);
    for (int l : {0, 1, 2})
        QCOMPARE(m_grid->modelo()->linha(l).cor, 255);
    // A row without a highlight reads -1.
    QCOMPARE(m_grid->modelo()->linha(3).cor, -1);

    // Highlighting again replaces the row instead of adding one.
    seleciona({1, 2});
    RoteiroDialogos::RespondeCor(QColor(0, 255, 0));
    QVERIFY(m_grid->destacaSelecionados());
    // User 1 still has three rows, because rows 1 and 2 changed colour in place.
    QCOMPARE(contaSQL(QStringLiteral("select count(*) from coresDestaque where usuario = 1")), 3);
    QCOMPARE(contaSQL(QStringLiteral("select count(*) from coresDestaque where cor = ?"), {0x00FF00}), 2);
    QCOMPARE(m_grid->modelo()->linha(1).cor, 0x00FF00);

    // Reloading from the database shows the same colours that the grid showed.
    carrega(QStringLiteral("GN"), 1); // what the next load shows
    QCOMPARE(m_grid->modelo()->linha(0).cor, 255);
    QCOMPARE(m_grid->modelo()->linha(2).cor, 0x00FF00);
}

void TesteDestaques::pretoViraSeis()
{
    seleciona({4});
    RoteiroDialogos::RespondeCor(QColor(0, 0, 0));
    QVERIFY(m_grid->destacaSelecionados());
    // Black is stored as 6, not 0, and the reload reads it back as 6.
    QCOMPARE(contaSQL(QStringLiteral("select cor from coresDestaque where codigoVersiculo = ?"),
                      {CodigoVersiculo(QStringLiteral("GN"), 1, 5)}),
             6);
    carrega(QStringLiteral("GN"), 1);
    QCOMPARE(m_grid->modelo()->linha(4).cor, 6);
}

void TesteDestaques::corCanceladaNaoGrava()
{
    seleciona({0});
    // A cancelled colour picker returns no colour: nothing is written, and the call reports false.
    RoteiroDialogos::RespondeCor(std::nullopt);
    QVERIFY(!m_grid->destacaSelecionados());
    QCOMPARE(contaSQL(QStringLiteral("select count(*) from coresDestaque")), 0);
}

void TesteDestaques::destaqueDeDezVersiculosEhAtomico()
{
    // Verse 1 had a colour; the tenth insert fails: nothing of the step may remain.
    QVERIFY(DestacaVersiculos({CodigoVersiculo(QStringLiteral("GN"), 1, 1)}, 1, 77).ok());
    const qint64 decimo = CodigoVersiculo(QStringLiteral("GN"), 1, 10);
    // The trigger aborts any insert for verse 10, so the ten-row step fails part way through.
    QVERIFY(
        ExecutaSQL(QStringLiteral(
                       "create trigger falha before insert on coresDestaque when new.codigoVersiculo = %1 "
                       "begin select raise(abort, 'falha forçada'); end")
                       .arg(decimo))
            .ok());
    carrega(QStringLiteral("GN"), 1);
    seleciona({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    RoteiroDialogos::RespondeCor(QColor(10, 20, 30));
    // The failure shows one "Erro" message, and the call reports false.
    QVERIFY(!m_grid->destacaSelecionados());
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 1);
    QCOMPARE(RoteiroDialogos::Mensagens().first().titulo, QStringLiteral("Erro"));
    // Only the earlier row remains, still with 77, so the step's writes to verse 1 were undone
    // too; the grid also keeps its earlier state.
    QCOMPARE(contaSQL(QStringLiteral("select count(*) from coresDestaque")), 1);
    QCOMPARE(contaSQL(QStringLiteral("select cor from coresDestaque")), 77);
    QCOMPARE(m_grid->modelo()->linha(0).cor, 77);
    for (int l = 1; l < 10; ++l)
        QCOMPARE(m_grid->modelo()->linha(l).cor, -1);

    // With the trigger gone, the same selection writes all ten rows.
    QVERIFY(ExecutaSQL(QStringLiteral("drop trigger falha")).ok());
    RoteiroDialogos::RespondeCor(QColor(10, 20, 30));
    QVERIFY(m_grid->destacaSelecionados());
    QCOMPARE(contaSQL(QStringLiteral("select count(*) from coresDestaque")), 10);
}

void TesteDestaques::removeDestaqueMistoSoDoUsuario()
{
    const qint64 v1 = CodigoVersiculo(QStringLiteral("GN"), 1, 1);
    const qint64 v3 = CodigoVersiculo(QStringLiteral("GN"), 1, 3);
    QVERIFY(DestacaVersiculos({v1, v3}, 1, 255).ok());
    QVERIFY(DestacaVersiculos({v1}, 2, 255).ok()); // another user's highlight of the same verse
    carrega(QStringLiteral("GN"), 1);
    seleciona({0, 1, 2});
    // Rows 0 to 2 include row 1, which has no colour; only user 1's rows are deleted, and user 2's
    // colour for verse 1 stays.
    QVERIFY(m_grid->removeDestaqueSelecionados());
    QCOMPARE(contaSQL(QStringLiteral("select count(*) from coresDestaque where usuario = 1")), 0);
    QCOMPARE(contaSQL(QStringLiteral("select count(*) from coresDestaque where usuario = 2")), 1);
    for (int l : {0, 1, 2})
        QCOMPARE(m_grid->modelo()->linha(l).cor, -1);
}

void TesteDestaques::anotacaoGuardaCadaCaractere_data()
{
    // Texts that could be cut or changed on the way to the database and back; each must return
    // unchanged, length included.
    QTest::addColumn<QString>("texto");
    QTest::newRow("aspas") << QStringLiteral("Disse \"sim\" e 'não'; fim.");
    QTest::newRow("quebras de linha") << QStringLiteral("linha 1\nlinha 2\r\nlinha 3\n\n");
    QTest::newRow("emoji e acentos") << QStringLiteral("Oração 🙏 ✝️ ção ÇÃÕ");
    QTest::newRow("parece SQL") << QStringLiteral("'); delete from anotacoes; --");
    // 10000 "x" characters, with three of them at 5000 replaced by a quoted "é", so the length
    // stays 10000.
    QTest::newRow("dez mil caracteres")
        << QString(10000, QLatin1Char('x')).replace(5000, 3, QStringLiteral("\"é\""));
    // Text made only of blanks is not empty, so it is still stored as a note.
    QTest::newRow("só brancos") << QStringLiteral("   ");
}

void TesteDestaques::anotacaoGuardaCadaCaractere()
{
    QFETCH(QString, texto);
    QVERIFY(m_grid->gravaAnotacao(6, texto));
    QVERIFY(m_grid->modelo()->linha(6).nroAnotacoes > 0);
    const Resultado<AnotacaoVersiculo> a = PegaAnotacao(m_grid->modelo()->linha(6).codigo, 1);
    QVERIFY(a.ok());
    QVERIFY(a->existe);
    // The sizes are compared first, so a cut text shows up plainly.
    QCOMPARE(a->texto.size(), texto.size());
    QCOMPARE(a->texto, texto);
    // Saving again updates the same row.
    QVERIFY(m_grid->gravaAnotacao(6, texto + QStringLiteral("!")));
    QCOMPARE(contaSQL(QStringLiteral("select count(*) from anotacoes")), 1);
    QCOMPARE(PegaAnotacao(m_grid->modelo()->linha(6).codigo, 1)->texto, texto + QStringLiteral("!"));
}

void TesteDestaques::anotacaoVaziaApagaEMarcaSome()
{
    // The signal fires once per save, and the empty save that deletes a note counts too, which
    // gives three.
    QSignalSpy mudou(m_grid, &GridBiblia::anotacoesMudaram);
    QVERIFY(m_grid->gravaAnotacao(0, QStringLiteral("um")));
    QVERIFY(m_grid->gravaAnotacao(1, QStringLiteral("dois")));
    // AnotacoesPorLivro counts the user's notes for each book name.
    QCOMPARE(
        AnotacoesPorLivro({QStringLiteral("GN"), QStringLiteral("ÊX")}, 1).value(QStringLiteral("Gênesis")),
        2);
    // Empty text deletes the note instead of storing an empty one.
    QVERIFY(m_grid->gravaAnotacao(0, QString()));
    QCOMPARE(m_grid->modelo()->linha(0).nroAnotacoes, 0);
    QCOMPARE(contaSQL(QStringLiteral("select count(*) from anotacoes")), 1);
    QCOMPARE(AnotacoesPorLivro({QStringLiteral("GN")}, 1).value(QStringLiteral("Gênesis")), 1);
    QCOMPARE(mudou.count(), 3);
}

void TesteDestaques::anotacaoVaziaNaoContaNoTile()
{
    const qint64 v = CodigoVersiculo(QStringLiteral("GN"), 1, 2);
    // Writes an empty note straight into the table, past the grid's own saving.
    QVERIFY(ExecutaSQL(QStringLiteral(
                           "insert into anotacoes (codigoVersiculo, anotacao, usuario) values (?, '', 1)"),
                       {v})
                .ok());
    // The count per book ignores empty notes, while the grid still counts the row.
    QVERIFY(AnotacoesPorLivro({QStringLiteral("GN")}, 1).isEmpty());
    carrega(QStringLiteral("GN"), 1);
    QCOMPARE(m_grid->modelo()->linha(1).nroAnotacoes, 1); // the grid counts rows
    // Another user's note is neither counted nor marked.
    QVERIFY(GravaAnotacao(CodigoVersiculo(QStringLiteral("GN"), 1, 3), 2, QStringLiteral("outro")).ok());
    carrega(QStringLiteral("GN"), 1);
    QCOMPARE(m_grid->modelo()->linha(2).nroAnotacoes, 0);
    QVERIFY(AnotacoesPorLivro({QStringLiteral("GN")}, 1).isEmpty());
}

void TesteDestaques::dialogoAnotacao()
{
    // A fixed clock, so the date line that starts a new note is known.
    Relogio::Fixa(QDateTime(QDate(2031, 2, 7), QTime(9, 30)));
    const QString hoje = QStringLiteral("07/02/2031");
    {
        // A new note starts with the date and a line break, with the cursor at the end.
        TfrmAnotacoes janela(QStringLiteral("Gênesis 1:1"), QString());
        QCOMPARE(janela.windowTitle(), QStringLiteral("Anotações"));
        BT_CONTROLE(referencia, QLabel, janela, QStringLiteral("lbReferencia"));
        QCOMPARE(referencia->text(), QStringLiteral("Gênesis 1:1"));
        QCOMPARE(janela.texto(), hoje + QStringLiteral("\n"));
        QCOMPARE(janela.mmAnotacoes()->textCursor().position(), janela.texto().size());
        janela.btnApagar()->click();
        QCOMPARE(janela.texto(), QString());
        QCOMPARE(janela.result(), 0); // still open
    }

    // Saving without typing stores the date lines; cancelling stores nothing.
    seleciona({3});
    // The executor runs the dialog in place of showing it: it clicks Salvar and returns the
    // dialog's result.
    DefineExecutorDialogo([](QDialog* d) {
        static_cast<TfrmAnotacoes*>(d)->btnSalvar()->click();
        return d->result();
    });
    QVERIFY(m_grid->editaAnotacao(QStringLiteral("Gênesis 1:4")));
    QCOMPARE(PegaAnotacao(m_grid->modelo()->linha(3).codigo, 1)->texto, hoje + QStringLiteral("\n"));
    QVERIFY(m_grid->modelo()->linha(3).nroAnotacoes > 0);

    // Closing without saving returns false and leaves the stored note as it was.
    DefineExecutorDialogo([](QDialog* d) {
        auto* j = static_cast<TfrmAnotacoes*>(d);
        j->mmAnotacoes()->setPlainText(QStringLiteral("não fica"));
        j->btnFechar()->click();
        return d->result();
    });
    QVERIFY(!m_grid->editaAnotacao(QStringLiteral("Gênesis 1:4")));
    QCOMPARE(PegaAnotacao(m_grid->modelo()->linha(3).codigo, 1)->texto, hoje + QStringLiteral("\n"));

    // "&Apagar" then "&Salvar" deletes the note and clears the mark.
    DefineExecutorDialogo([](QDialog* d) {
        auto* j = static_cast<TfrmAnotacoes*>(d);
        j->btnApagar()->click();
        j->btnSalvar()->click();
        return d->result();
    });
    QVERIFY(m_grid->editaAnotacao(QStringLiteral("Gênesis 1:4")));
    QVERIFY(!PegaAnotacao(m_grid->modelo()->linha(3).codigo, 1)->existe);
    QCOMPARE(m_grid->modelo()->linha(3).nroAnotacoes, 0);
}

void TesteDestaques::favoritosNumeradosPorUsuario()
{
    // Favourite numbers count from 1 for each user: user 1 gets 1 and then 2, and user 2 starts
    // again at 1.
    Resultado<qint64> r =
        AdicionaFavorito(QStringLiteral("GN"), 1, 1, 1, QStringLiteral("Início \"um\""), QStringLiteral("n"));
    QVERIFY2(r.ok(), qPrintable(r.erro()));
    QCOMPARE(*r, 1);
    r = AdicionaFavorito(QStringLiteral("JÓ"), 2, 3, 1, QString(), QString());
    QCOMPARE(*r, 2);
    r = AdicionaFavorito(QStringLiteral("GN"), 1, 1, 2, QStringLiteral("de outro"), QString());
    QCOMPARE(*r, 1); // numbers are per user

    Resultado<ListaDeFavoritos> lista = ListaFavoritos(1);
    QVERIFY(lista.ok());
    QCOMPARE(lista->itens.size(), 2);
    QCOMPARE(lista->itens.at(0).referencia, QStringLiteral("Gênesis 1:1"));
    QCOMPARE(lista->itens.at(0).descricao, QStringLiteral("Início \"um\""));
    QCOMPARE(lista->itens.at(1).referencia, QStringLiteral("Jó 2:3"));
    // CodigoFavorito gives the user's number for a verse, or 0 when that user has no favourite for
    // it.
    QCOMPARE(CodigoFavorito(QStringLiteral("JÓ"), 2, 3, 1), 2);
    QCOMPARE(CodigoFavorito(QStringLiteral("JÓ"), 2, 3, 2), 0);

    // The changed note keeps its line break when it is read back.
    QVERIFY(AtualizaFavorito(1, 1, QStringLiteral("novo"), QStringLiteral("nota\nnova")).ok());
    QVERIFY(ApagaFavorito(2, 1).ok());
    lista = ListaFavoritos(1);
    QCOMPARE(lista->itens.size(), 1);
    QCOMPARE(lista->itens.at(0).anotacao, QStringLiteral("nota\nnova"));
    QCOMPARE(ListaFavoritos(2)->itens.at(0).descricao, QStringLiteral("de outro")); // untouched
    QVERIFY(ApagaFavorito(1, 1).ok());
    QCOMPARE(ListaFavoritos(2)->itens.size(), 1);
    // Numbers are never reused.
    QCOMPARE(AdicionaFavorito(QStringLiteral("AP"), 22, 1, 1, QString(), QString()), 3);
}

void TesteDestaques::favoritoRepetidoNaoGrava()
{
    QStringList dialogos;
    // Records each dialog's title, and fills in and confirms only the add dialog; any other dialog
    // returns its default result.
    DefineExecutorDialogo([&dialogos](QDialog* d) {
        dialogos << d->windowTitle();
        if (auto* adicionar = qobject_cast<TfrmAdicionarFavoritos*>(d)) {
            // On failure QCOMPARE expands to a plain return, which cannot compile inside this
            // lambda that returns an int; the inner void lambda holds it.
            [&] { QCOMPARE(adicionar->edtReferencia()->text(), QStringLiteral("Êxodo 3:4")); }();
            adicionar->edtDescricao()->setText(QStringLiteral("descrição"));
            adicionar->btnOK()->click();
        }
        return d->result();
    });
    // The favourite is stored even though the call returns false, and a "Favoritos" dialog runs
    // after the add dialog, as the list of titles shows.
    QVERIFY(!AdicionaAosFavoritos(nullptr, QStringLiteral("ÊX"), QStringLiteral("Êxodo"), 3, 4));
    QCOMPARE(contaSQL(QStringLiteral("select count(*) from favoritos")), 1);
    QVERIFY(RoteiroDialogos::Mensagens().isEmpty());

    // A repeated verse opens no dialog: it shows only the warning and still leaves a single row.
    QVERIFY(!AdicionaAosFavoritos(nullptr, QStringLiteral("ÊX"), QStringLiteral("Êxodo"), 3, 4));
    QCOMPARE(contaSQL(QStringLiteral("select count(*) from favoritos")), 1);
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 1);
    QCOMPARE(RoteiroDialogos::Mensagens().first().texto,
             QStringLiteral("Este versículo já é um dos seus favoritos."));
    QCOMPARE(RoteiroDialogos::Mensagens().first().titulo, QStringLiteral("Atenção !"));
    QCOMPARE(RoteiroDialogos::Mensagens().first().flags, 48);
    QCOMPARE(dialogos, (QStringList{QStringLiteral("Adicionar aos Favoritos"), QStringLiteral("Favoritos")}));
}

void TesteDestaques::procuraFavorito_data()
{
    QTest::addColumn<QStringList>("celulas");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("inicio");
    QTest::addColumn<int>("esperado");
    const QStringList refs = {QStringLiteral("Jó 1:1"), QStringLiteral("Josué 1:1"),
                              QStringLiteral("João 11:1"), QStringLiteral("Gênesis 1:10")};
    // ProcuraFavorito looks from inicio onwards for a cell that contains the text, ignoring case
    // but not accents. "jo" skips "Jó" and matches "Josué", and "1:1" matches "11:1" and "1:10";
    // it returns -1 when nothing matches.
    QTest::newRow("jo não acha Jó") << refs << QStringLiteral("jo") << 0 << 1;
    QTest::newRow("jo depois de Josué") << refs << QStringLiteral("jo") << 2 << 2;
    QTest::newRow("1:1 acha 11:1 e 1:10") << refs << QStringLiteral("1:1") << 2 << 2;
    QTest::newRow("1:1 no fim") << refs << QStringLiteral("1:1") << 3 << 3;
    QTest::newRow("jó maiúsculo acha Jó") << refs << QStringLiteral("JÓ") << 0 << 0;
    QTest::newRow("nada") << refs << QStringLiteral("Apocalipse") << 0 << -1;
    // Empty text finds nothing.
    QTest::newRow("texto vazio") << refs << QString() << 0 << -1;
}

void TesteDestaques::procuraFavorito()
{
    QFETCH(QStringList, celulas);
    QFETCH(QString, texto);
    QFETCH(int, inicio);
    QFETCH(int, esperado);
    QCOMPARE(ProcuraFavorito(celulas, texto, inicio), esperado);
}

// A cell of the bookmarks list: of the row, or of the focused row when linha < 0.
static QString Celula(QAbstractItemView* grid, int linha, int coluna)
{
    // The index in column 0 gives the row, and its sibling reaches any column.
    const QModelIndex i = linha < 0 ? grid->currentIndex() : grid->model()->index(linha, 0);
    return i.isValid() ? i.siblingAtColumn(coluna).data().toString() : QString();
}

void TesteDestaques::janelaFavoritos()
{
    // Four favourites whose references sort differently with accents and without them.
    const QList<std::tuple<const char*, int, int, const char*>> favoritos = {
        {"GN", 1, 1, "criação"}, {"JS", 1, 1, "Josué"}, {"JÓ", 1, 1, "Jó"}, {"JO", 1, 1, "João"}};
    for (const auto& [sigla, c, v, d] : favoritos)
        QVERIFY(AdicionaFavorito(QString::fromUtf8(sigla), c, v, 1, QString::fromUtf8(d), QString()).ok());

    TfrmFavoritos janela;
    BT_CONTROLE(qtde, QLabel, janela, QStringLiteral("lbQtde"));
    BT_CONTROLE(abrir, QPushButton, janela, QStringLiteral("btnAbrir"));
    QCOMPARE(janela.gridLista()->model()->rowCount(), 4);
    QCOMPARE(qtde->text(), QStringLiteral("Qtde Registros: 4"));
    // Abrir starts disabled while no row is focused.
    QVERIFY(!abrir->isEnabled());

    // No focused row: both commands tell the user.
    janela.Edita();
    janela.Apaga();
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 2);
    QCOMPARE(RoteiroDialogos::Mensagens().at(0).texto,
             QStringLiteral("Você deve selecionar um favorito da lista para poder editá-lo."));
    QCOMPARE(RoteiroDialogos::Mensagens().at(1).texto,
             QStringLiteral("Você deve selecionar um favorito da lista para poder apagá-lo."));
    RoteiroDialogos::Limpa();

    // "jo" in the reference box: João and Josué, one per press, then the message and anew.
    QFocusEvent entrada(QEvent::FocusIn);
    // Sending FocusIn by hand sorts the list without showing the window.
    QApplication::sendEvent(janela.edtReferencia(), &entrada);
    // Entering the box sorts by reference in Portuguese order, accents beside their letter.
    QStringList ordem;
    for (int i = 0; i < janela.gridLista()->model()->rowCount(); ++i)
        ordem << Celula(janela.gridLista(), i, cfReferencia);
    QCOMPARE(ordem, (QStringList{QStringLiteral("Gênesis 1:1"), QStringLiteral("Jó 1:1"),
                                 QStringLiteral("João 1:1"), QStringLiteral("Josué 1:1")}));
    janela.edtReferencia()->setText(QStringLiteral("jo"));
    QStringList achados;
    // Two presses find the two matches; both lists are sorted before comparing, so the check holds
    // whatever order the search finds them in.
    for (int i = 0; i < 2; ++i) {
        janela.Procura();
        achados << Celula(janela.gridLista(), -1, cfReferencia);
    }
    QStringList esperados = {QStringLiteral("João 1:1"), QStringLiteral("Josué 1:1")};
    achados.sort();
    esperados.sort();
    QCOMPARE(achados, esperados);
    QVERIFY(RoteiroDialogos::Mensagens().isEmpty());
    // A third press finds nothing more: it shows the message, and the search position returns to 0
    // to start again.
    janela.Procura();
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 1);
    QCOMPARE(RoteiroDialogos::Mensagens().first().texto,
             QStringLiteral("Não há mais ítens com esta referência."));
    QCOMPARE(RoteiroDialogos::Mensagens().first().flags, 64);
    QCOMPARE(janela.posicaoPesquisa(), 0);
    QVERIFY(abrir->isEnabled());

    // The description box searches its own column.
    QApplication::sendEvent(janela.edtDescricao(), &entrada);
    // Capital letters still find the description "criação".
    janela.edtDescricao()->setText(QStringLiteral("CRIAÇÃO"));
    janela.Procura();
    QCOMPARE(Celula(janela.gridLista(), -1, cfReferencia), QStringLiteral("Gênesis 1:1"));

    // Edit the focused row.
    DefineExecutorDialogo([](QDialog* d) {
        auto* j = static_cast<TfrmAdicionarFavoritos*>(d);
        [&] {
            QCOMPARE(j->windowTitle(), QStringLiteral("Editar Favoritos"));
            QCOMPARE(j->edtReferencia()->text(), QStringLiteral("Gênesis 1:1"));
            QCOMPARE(j->descricao(), QStringLiteral("criação"));
        }();
        j->edtDescricao()->setText(QStringLiteral("princípio"));
        j->mmAnotacao()->setPlainText(QStringLiteral("nota"));
        j->btnOK()->click();
        return d->result();
    });
    // Edita opens the edit dialog on the focused row; after the executor confirms it, both the
    // grid cell and the stored list show the new description.
    janela.Edita();
    QCOMPARE(Celula(janela.gridLista(), -1, cfDescricao), QStringLiteral("princípio"));
    QCOMPARE(ListaFavoritos(1)->itens.at(0).descricao, QStringLiteral("princípio"));

    // Delete it after confirming.
    RoteiroDialogos::Limpa();
    // Confirms the delete question; the list loses a row, and the count label follows.
    RoteiroDialogos::RespondeMensagem(mrSim);
    janela.Apaga();
    QCOMPARE(RoteiroDialogos::Mensagens().first().texto,
             QStringLiteral("Deseja apagar o item selecionado ?"));
    QCOMPARE(RoteiroDialogos::Mensagens().first().titulo, QStringLiteral("Confirme !"));
    QCOMPARE(janela.gridLista()->model()->rowCount(), 3);
    QCOMPARE(qtde->text(), QStringLiteral("Qtde Registros: 3"));

    // "Abrir &Referência" accepts with the focused reference.
    janela.gridLista()->setCurrentIndex(janela.gridLista()->model()->index(0, 0));
    const QString focada = Celula(janela.gridLista(), -1, cfReferencia);
    // Abre accepts the dialog and keeps the focused reference for the caller.
    janela.Abre();
    QCOMPARE(janela.result(), int(QDialog::Accepted));
    QCOMPARE(janela.referenciaEscolhida(), focada);
}

void TesteDestaques::favoritosEmPaginas()
{
    // More bookmarks than one page holds: the count, the last row, the sorted order and the
    // search all see every row.
    const int n = 2 * ModeloPaginado::LinhasPorPagina + 30;
    QVERIFY(ExecutaSQL(QStringLiteral("delete from favoritos")));
    // A recursive CTE counts from 1 to n and inserts favourite i at chapter i of Genesis, with a
    // two-line note.
    QVERIFY(ExecutaSQL(
        QStringLiteral(
            "with recursive n(i) as (select 1 union all select i + 1 from n where i < ?) "
            "insert into favoritos (codigo, descricao, livro, capitulo, versiculo, usuario, anotacao) "
            "select i, 'D' || i, 'GN', i, 1, 1, 'linha 1' || char(10) || 'linha 2' from n"),
        {n}));
    TfrmFavoritos janela;
    BT_CONTROLE(qtde, QLabel, janela, QStringLiteral("lbQtde"));
    QCOMPARE(qtde->text(), QStringLiteral("Qtde Registros: %1").arg(n));
    QCOMPARE(janela.gridLista()->model()->rowCount(), n);
    QCOMPARE(Celula(janela.gridLista(), n - 1, cfReferencia), QStringLiteral("Gênesis %1:1").arg(n));
    // The note cell shows the line break as a blank, while UserRole keeps the text as stored.
    QCOMPARE(Celula(janela.gridLista(), n - 1, cfAnotacao), QStringLiteral("linha 1 linha 2"));
    QCOMPARE(janela.gridLista()->model()->index(n - 1, cfAnotacao).data(Qt::UserRole).toString(),
             QStringLiteral("linha 1\nlinha 2"));

    // Sorted by description as a reader orders words, in every page.
    QFocusEvent entrada(QEvent::FocusIn);
    QApplication::sendEvent(janela.edtDescricao(), &entrada);
    QStringList esperado, ordem;
    for (int i = 1; i <= n; ++i)
        esperado << QStringLiteral("D%1").arg(i);
    // The expected order comes from sorting with MenorPortugues, and the grid must match it across
    // all pages.
    std::stable_sort(esperado.begin(), esperado.end(), MenorPortugues);
    for (int i = 0; i < n; ++i)
        ordem << Celula(janela.gridLista(), i, cfDescricao);
    QCOMPARE(ordem, esperado);

    // The search goes on past the pages read so far, one press per row found.
    janela.edtDescricao()->setText(QStringLiteral("d22"));
    QStringList achados;
    for (int i = 0; i < 11; ++i) {
        janela.Procura();
        achados << Celula(janela.gridLista(), -1, cfDescricao);
    }
    QCOMPARE(achados.first(), QStringLiteral("D22"));
    QCOMPARE(achados.last(), QStringLiteral("D229"));
    // The search position sits one past the last row found.
    QCOMPARE(janela.posicaoPesquisa(), esperado.indexOf(QStringLiteral("D229")) + 1);
    QVERIFY(RoteiroDialogos::Mensagens().isEmpty());
    janela.Procura();
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 1);
    QCOMPARE(RoteiroDialogos::Mensagens().first().texto,
             QStringLiteral("Não há mais ítens com esta descrição."));
    RoteiroDialogos::Limpa();
    // Leaves no favourites behind for later cases.
    QVERIFY(ExecutaSQL(QStringLiteral("delete from favoritos")));
}

QTEST_MAIN(TesteDestaques)
#include "tst_destaques.moc"
