// The knowledge base: one tree for every user, the title rule, texts dropped into an entry,
// and deleting an entry with its sub-entries without a further question.
#include "base/configuracoes.h"
#include "base/estado.h"
#include "banco/conexao.h"
#include "banco/sql.h"
#include "kit/dialogos.h"
#include "kit/frmincluindooracao.h"
#include "kit/janelamodal.h"
#include "estudos/ui/frmconhecimento.h"
#include "support/ambiente.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTreeWidget>
#include <QtTest>

namespace {

// First column of the first row as text, or "<erro>" when the query fails or returns no row.
QString Valor(const QString& sql, const QVariantList& valores = {})
{
    QSqlQuery q = CriaQuery(sql, valores);
    if (!q.exec() || !q.next()) return QStringLiteral("<erro>");
    return q.value(0).toString();
}

void EscolhePai(const QString& escolha)
{
    // Queues the answer for the next modal window. That window must be the parent picker with
    // "<Base Raíz>" as its root and must offer escolha. Otherwise the answer is Rejected, so the
    // caller's Insere fails. On a match it selects the item, clicks OK and returns the window's
    // result.
    RoteiroJanelas::Enfileira([escolha](QDialog& d) {
        auto& janela = static_cast<TfrmIncluindoOracao&>(d);
        if (janela.lbRaiz()->text() != QStringLiteral("<Base Raíz>")) return int(QDialog::Rejected);
        const int i = janela.cbOracoes()->findText(escolha);
        if (i < 0) return int(QDialog::Rejected);
        janela.cbOracoes()->setCurrentIndex(i);
        janela.btnOK()->click();
        return janela.result();
    });
}

} // namespace

class TesteConhecimento : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void compartilhadaEntreUsuarios();
    void tituloObrigatorio();
    void textoArrastado();
    void apagaFilhosSemPerguntar();

private:
    TfrmConhecimento* abre();
    PastaDadosTeste m_pasta;
    QPointer<TfrmConhecimento> m_janela;
};

void TesteConhecimento::initTestCase()
{
    QVERIFY(m_pasta.valido());
    QCOMPARE(CriaBancoTeste(m_pasta.caminho() + QStringLiteral("BibliaTessar.db")), QString());
    RoteiroDialogos::Ativa();
    RoteiroJanelas::Ativa();
}

void TesteConhecimento::init()
{
    // Set in every init because compartilhadaEntreUsuarios switches to user 2.
    Estado().UsuarioAtual = 1;
    RoteiroDialogos::Limpa();
    RoteiroJanelas::Limpa();
    // codigos keeps the next code per table, and the sharing test checks it at the end.
    for (const char* sql : {"delete from conhecimento", "delete from codigos"})
        QVERIFY(ExecutaSQL(QString::fromLatin1(sql)).ok());
}

void TesteConhecimento::cleanup()
{
    delete m_janela;
    QCOMPARE(RoteiroDialogos::RespostasPendentes(), 0);
    QCOMPARE(RoteiroJanelas::Pendentes(), 0);
}

void TesteConhecimento::cleanupTestCase()
{
    FechaBanco(cnxBiblia);
}

TfrmConhecimento* TesteConhecimento::abre()
{
    m_janela = new TfrmConhecimento;
    m_janela->Abre();
    return m_janela;
}

void TesteConhecimento::compartilhadaEntreUsuarios()
{
    TfrmConhecimento* j = abre();
    QCOMPARE(j->windowTitle(), QStringLiteral("Base de Conhecimento"));
    QCOMPARE(j->gridArvore()->headerItem()->text(0), QStringLiteral("Base de Conhecimento"));
    // The parent picker opens inside Insere, so its answer has to be queued first.
    EscolhePai(QStringLiteral("<Base Raíz>"));
    QVERIFY(j->Insere());
    j->edtTitulo()->setText(QStringLiteral("Tema"));
    QVERIFY(j->Salva());
    // Deleting through the QPointer leaves it null. abre then fills it again, and cleanup deletes
    // the second window.
    delete m_janela;

    // Another user sees the entry, edits it, and files a child under it.
    Estado().UsuarioAtual = 2;
    j = abre();
    QCOMPARE(j->edtTitulo()->text(), QStringLiteral("Tema"));
    QVERIFY(j->Edita());
    j->edtTitulo()->setText(QStringLiteral("Tema revisto"));
    QVERIFY(j->Salva());
    EscolhePai(QStringLiteral("Tema revisto"));
    QVERIFY(j->Insere());
    j->edtTitulo()->setText(QStringLiteral("Sub"));
    QVERIFY(j->Salva());
    QCOMPARE(
        Valor(QStringLiteral("select group_concat(codigo || ':' || codigoPai || ':' || titulo, ' ') from "
                             "(select * from conhecimento order by codigo)")),
        QStringLiteral("1:0:Tema revisto 2:1:Sub"));
    // The child appears beneath its parent in the tree.
    QCOMPARE(j->gridArvore()->topLevelItem(0)->child(0)->text(0), QStringLiteral("Sub"));
    // The counter row has usuario 0, so codes are shared by every user. After two inserts it holds
    // 2.
    QCOMPARE(
        Valor(QStringLiteral("select usuario || ':' || codigo from codigos where tabela = 'conhecimento'")),
        QStringLiteral("0:2"));
}

void TesteConhecimento::tituloObrigatorio()
{
    TfrmConhecimento* j = abre();
    EscolhePai(QStringLiteral("<Base Raíz>"));
    QVERIFY(j->Insere());
    j->mmoTexto()->setPlainText(QStringLiteral("nota"));
    j->edtTitulo()->setText(QStringLiteral("   "));
    // A title of spaces only counts as empty. The save is refused with a warning, the record stays
    // in inserting state and the typed text is kept.
    QVERIFY(!j->Salva());
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 1);
    QCOMPARE(RoteiroDialogos::Mensagens()[0].texto,
             QStringLiteral("Você deve preencher o campo <b>Título</b> antes de salvar o cadastro da base."));
    QCOMPARE(RoteiroDialogos::Mensagens()[0].flags, 48);
    QCOMPARE(j->estado(), EstadoCadastro::Inserindo);
    QCOMPARE(j->mmoTexto()->toPlainText(), QStringLiteral("nota"));
    QCOMPARE(Valor(QStringLiteral("select count(*) from conhecimento")), QStringLiteral("0"));
}

void TesteConhecimento::textoArrastado()
{
    QVERIFY(ExecutaSQL(QStringLiteral("insert into conhecimento (codigo, codigoPai, titulo, texto) values "
                                      "(1, 0, 'A', 'primeira linha')"))
                .ok());
    TfrmConhecimento* j = abre();
    // The read-only memo shows the stored text of the current entry.
    QCOMPARE(j->mmoArvore()->toPlainText(), QStringLiteral("primeira linha"));
    QVERIFY(j->mmoArvore()->isReadOnly());

    // What is dropped on either memo: the record enters edit state and the text goes on a new line.
    QVERIFY(j->mmoTexto()->viewport()->acceptDrops());
    QVERIFY(j->mmoArvore()->viewport()->acceptDrops());
    // recebeTexto appends the text on a new line after the existing text and switches the record
    // to editing. This drop test calls it directly.
    QVERIFY(j->recebeTexto(QStringLiteral("Livro 1:1 texto arrastado")));
    QCOMPARE(j->estado(), EstadoCadastro::Editando);
    QCOMPARE(j->mmoTexto()->toPlainText(), QStringLiteral("primeira linha\nLivro 1:1 texto arrastado"));
    QVERIFY(j->Salva());
    QCOMPARE(Valor(QStringLiteral("select texto from conhecimento")),
             QStringLiteral("primeira linha\nLivro 1:1 texto arrastado"));

    // With the "Editar" button in use the drop is refused with the edit-state message.
    Config().define(Configuracao::UsaBotaoEditar, true);
    // With UsaBotaoEditar on, the drop is refused with one message and the record stays in
    // browsing state. The option is turned off before the checks.
    QVERIFY(!j->recebeTexto(QStringLiteral("mais")));
    Config().define(Configuracao::UsaBotaoEditar, false);
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 1);
    QCOMPARE(j->estado(), EstadoCadastro::Navegando);
    QCOMPARE(Valor(QStringLiteral("select texto from conhecimento")),
             QStringLiteral("primeira linha\nLivro 1:1 texto arrastado"));
}

void TesteConhecimento::apagaFilhosSemPerguntar()
{
    QVERIFY(ExecutaSQL(QStringLiteral("insert into conhecimento (codigo, codigoPai, titulo) values "
                                      "(1, 0, 'A'), (2, 1, 'B'), (3, 0, 'C')"))
                .ok());
    TfrmConhecimento* j = abre();
    // Entry A (code 1) is current. Deleting it also removes its child B with no second question,
    // so one queued answer is enough and only C remains.
    RoteiroDialogos::RespondeMensagem(mrSim); // only the record window's own confirmation
    QVERIFY(j->Exclui());
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 1);
    QCOMPARE(Valor(QStringLiteral("select group_concat(codigo, ' ') from conhecimento")),
             QStringLiteral("3"));
    QCOMPARE(j->gridArvore()->topLevelItemCount(), 1);
}

QTEST_MAIN(TesteConhecimento)
#include "tst_conhecimento.moc"
