// The prayers window: the parent chooser and its paths, the tree page following the record,
// the description rule, and deleting a prayer with or without everything below it.
#include "banco/arvore.h"
#include "banco/conexao.h"
#include "base/estado.h"
#include "estudos/ui/frmoracoes.h"
#include "kit/dialogos.h"
#include "kit/frmincluindooracao.h"
#include "kit/janelamodal.h"
#include "support/ambiente.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

qint64 Conta(const QString& sql, const QVariantList& valores = {})
{
    const Resultado<qint64> n = PegaInteiroSQL(sql, valores);
    // On a failed query the cause goes to the log as a warning, and the count falls back to 0.
    if (!n) qWarning("%s", qPrintable(n.erro()));
    return n.valorOu(0);
}

// Prayers of user 1 as "codigo:pai" items; the description is "P" + codigo.
void Grava(const QString& linhas)
{
    // All rows are written in one transaction. Then the 'oracoes' row in codigos gets the highest
    // code written; escolhedorCanceladoNaoInsere relies on it staying 1.
    Transacao t;
    for (const QString& item : linhas.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList p = item.split(QLatin1Char(':'));
        QVERIFY(ExecutaSQL(
            QStringLiteral("insert into oracoes (codigo, codigoPai, usuario, descricao) values (?, ?, 1, ?)"),
            {p[0].toLongLong(), p[1].toLongLong(), QStringLiteral("P") + p[0]}));
    }
    QVERIFY(ExecutaSQL(QStringLiteral(
        "insert into codigos (tabela, usuario, codigo) select 'oracoes', 1, max(codigo) from oracoes")));
    QVERIFY(t.confirma());
}

QString Codigos()
{
    // Codes of user 1 only, ascending, space-separated, so rows kept for other users do not affect
    // the comparison.
    QSqlQuery q = CriaQuery(QStringLiteral("select codigo from oracoes where usuario = 1 order by codigo"));
    q.exec();
    QStringList r;
    while (q.next())
        r << q.value(0).toString();
    return r.join(QLatin1Char(' '));
}

// Top-level texts of the tree, with their children in brackets: "P1[P2[P3] P4] P5".
QString Arvore(QTreeWidgetItem* item)
{
    // Recursive: each item's text is followed by its children in brackets, so both nesting and
    // order show in one string.
    QStringList filhos;
    for (int i = 0; i < item->childCount(); ++i)
        filhos << Arvore(item->child(i));
    return item->text(coDescricao) +
           (filhos.isEmpty() ? QString()
                             : QLatin1Char('[') + filhos.join(QLatin1Char(' ')) + QLatin1Char(']'));
}

QString Arvore(QTreeWidget* grid)
{
    QStringList r;
    for (int i = 0; i < grid->topLevelItemCount(); ++i)
        r << Arvore(grid->topLevelItem(i));
    return r.join(QLatin1Char(' '));
}

// Answers the parent chooser with the item whose text is escolha, keeping what it offered.
void EscolhePai(const QString& escolha, QStringList* oferecidos = nullptr)
{
    // Queued for the next modal dialog. It copies every entry the combo offers, then picks
    // escolha. If that entry is missing, it returns Rejected without clicking, as if the dialog
    // had been cancelled.
    RoteiroJanelas::Enfileira([escolha, oferecidos](QDialog& d) {
        auto& janela = static_cast<TfrmIncluindoOracao&>(d);
        QComboBox* cb = janela.cbOracoes();
        if (oferecidos) {
            oferecidos->clear();
            for (int i = 0; i < cb->count(); ++i)
                *oferecidos << cb->itemText(i);
        }
        const int i = cb->findText(escolha);
        if (i < 0) return int(QDialog::Rejected);
        cb->setCurrentIndex(i);
        janela.btnOK()->click();
        return janela.result();
    });
}

} // namespace

class TesteOracoes : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void textosDoEscolhedor_data();
    void textosDoEscolhedor();
    void primeiraOracaoSemOutras();
    void caminhosEPai();
    void escolhedorCanceladoNaoInsere();
    void descricaoObrigatoria();
    void valoresGuardadosComoDigitados_data();
    void valoresGuardadosComoDigitados();
    void arvoreSegueRegistro();
    void arvoreLidaQuandoPedida();
    void reduzExpande();
    void apagaComSubitens_data();
    void apagaComSubitens();
    void apagaTudoOuNada();

private:
    TfrmOracoes* abre();

    PastaDadosTeste m_pasta;
    QPointer<TfrmOracoes> m_janela;
};

void TesteOracoes::initTestCase()
{
    QVERIFY(m_pasta.valido());
    QCOMPARE(CriaBancoTeste(m_pasta.caminho() + QStringLiteral("BibliaTessar.db")), QString());
    // Sets the current user to 1, the user that Grava and the checking queries write and read.
    Estado().UsuarioAtual = 1;
    RoteiroDialogos::Ativa();
    RoteiroJanelas::Ativa();
}

void TesteOracoes::init()
{
    RoteiroDialogos::Limpa();
    RoteiroJanelas::Limpa();
    // Drops the failure trigger and empties both tables, so each test builds its own prayers and
    // codes.
    for (const char* sql : {"drop trigger if exists falha", "delete from oracoes", "delete from codigos"}) {
        const Resultado<> r = ExecutaSQL(QString::fromLatin1(sql));
        QVERIFY2(r.ok(), qPrintable(r.erro()));
    }
}

void TesteOracoes::cleanup()
{
    delete m_janela;
    QCOMPARE(RoteiroDialogos::RespostasPendentes(), 0);
    QCOMPARE(RoteiroJanelas::Pendentes(), 0);
}

void TesteOracoes::cleanupTestCase()
{
    FechaBanco(cnxBiblia);
}

TfrmOracoes* TesteOracoes::abre()
{
    m_janela = new TfrmOracoes;
    m_janela->resize(600, 500);
    // Abre loads the records into the new window; the QPointer lets cleanup delete the window.
    m_janela->Abre();
    return m_janela;
}

void TesteOracoes::textosDoEscolhedor_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("explicacao");
    QTest::newRow("Oração")
        << "Oração"
        << "Escolha uma Oração para cadastrar uma Oração Filha, ou escolha a opção <Oração Raíz> "
           "para cadastrar uma Oração Mãe.";
    QTest::newRow("Imagem")
        << "Imagem"
        << "Escolha uma Imagem para cadastrar uma Imagem Filha, ou escolha a opção <Imagem Raíz> "
           "para cadastrar uma Imagem Mãe.";
    QTest::newRow("Base")
        << "Base"
        << "Escolha uma Base para cadastrar uma Base Filha, ou escolha a opção <Base Raíz> para "
           "cadastrar uma Base Mãe.";
    QTest::newRow("Plano")
        << "Plano"
        << "Escolha um Plano para cadastrar um Plano Filho, ou escolha a opção <Plano Raíz> para "
           "cadastrar um Plano Pai.";
}

void TesteOracoes::textosDoEscolhedor()
{
    QFETCH(QString, tipo);
    QFETCH(QString, explicacao);
    // MontaArvore builds nodes from (code, parent, text), with B under A. The combo offers the
    // root entry first and then each node by its path, giving three entries. Index 2 is "A-> B"
    // with code 2, and the root entry gives code 0.
    const QList<NoArvore> nos = MontaArvore({{1, 0, QStringLiteral("A")}, {2, 1, QStringLiteral("B")}});
    TfrmIncluindoOracao janela(tipo, nos);
    QCOMPARE(janela.windowTitle(), QStringLiteral("Incluindo novo cadastro..."));
    // The root entry wraps the type name in angle brackets. The explanation changes its words to
    // suit the type: "Plano" gets "um", "Filho" and "Pai".
    QCOMPARE(janela.lbRaiz()->text(), QStringLiteral("<") + tipo + QStringLiteral(" Raíz>"));
    QCOMPARE(janela.lbExplicacao()->text(), explicacao);
    QCOMPARE(janela.btnOK()->text(), QStringLiteral("&OK"));
    QCOMPARE(janela.btnFechar()->text(), QStringLiteral("&Cancelar"));
    QCOMPARE(janela.cbOracoes()->count(), 3);
    QCOMPARE(janela.cbOracoes()->currentIndex(), 0);
    QCOMPARE(janela.cbOracoes()->itemText(0), janela.lbRaiz()->text());
    QCOMPARE(janela.codigoEscolhido(), 0);
    janela.cbOracoes()->setCurrentIndex(2);
    QCOMPARE(janela.cbOracoes()->currentText(), QStringLiteral("A-> B"));
    QCOMPARE(janela.codigoEscolhido(), 2);
}

void TesteOracoes::primeiraOracaoSemOutras()
{
    TfrmOracoes* j = abre();
    QStringList oferecidos;
    EscolhePai(QStringLiteral("<Oração Raíz>"), &oferecidos);
    // With no prayers, the chooser offers only the root. Insere succeeds and shows code 1 before
    // anything is saved.
    QVERIFY(j->Insere());
    QCOMPARE(oferecidos, QStringList{QStringLiteral("<Oração Raíz>")});
    QCOMPARE(RoteiroJanelas::Mostradas(), QStringList{QStringLiteral("frmIncluindoOracao")});
    QCOMPARE(j->edtCodigo()->text(), QStringLiteral("1"));
    j->edtDescricao()->setText(QStringLiteral("Pela família"));
    QVERIFY(j->Salva());
    // The saved row has parent 0, meaning a root prayer, and belongs to user 1.
    QCOMPARE(Conta(QStringLiteral(
                 "select count(*) from oracoes where codigo = 1 and codigoPai = 0 and usuario = 1 "
                 "and descricao = 'Pela família'")),
             1);
    QCOMPARE(Arvore(j->gridOracoes()), QStringLiteral("Pela família"));
    QCOMPARE(j->gridOracoes()->currentItem()->text(coDescricao), QStringLiteral("Pela família"));
}

// A prayer under a child of a top-level prayer shows as three names joined by "-> ".
void TesteOracoes::caminhosEPai()
{
    TfrmOracoes* j = abre();
    const QStringList descricoes{QStringLiteral("Igreja"), QStringLiteral("Jovens"),
                                 QStringLiteral("Acampamento")};
    QString pai = QStringLiteral("<Oração Raíz>");
    QStringList oferecidos;
    for (const QString& d : descricoes) {
        EscolhePai(pai, &oferecidos);
        QVERIFY(j->Insere());
        j->edtDescricao()->setText(d);
        QVERIFY(j->Salva());
        // pai becomes the path of the prayer just saved, first "Igreja" and then "Igreja->
        // Jovens", so each new prayer goes under the previous one.
        pai = pai.startsWith(QLatin1Char('<')) ? d : pai + QStringLiteral("-> ") + d;
    }
    EscolhePai(QStringLiteral("<Oração Raíz>"), &oferecidos);
    QVERIFY(j->Insere());
    QCOMPARE(oferecidos, (QStringList{QStringLiteral("<Oração Raíz>"), QStringLiteral("Igreja"),
                                      QStringLiteral("Igreja-> Jovens"),
                                      QStringLiteral("Igreja-> Jovens-> Acampamento")}));
    j->edtDescricao()->setText(QStringLiteral("Vizinhos"));
    QVERIFY(j->Salva());
    // Codes follow the order of insertion: Acampamento (3) is under Jovens (2), which is under
    // Igreja (1), and Vizinhos (4) is a root.
    QCOMPARE(Conta(QStringLiteral("select codigoPai from oracoes where codigo = 3")), 2);
    QCOMPARE(Conta(QStringLiteral("select codigoPai from oracoes where codigo = 2")), 1);
    QCOMPARE(Conta(QStringLiteral("select codigoPai from oracoes where codigo = 4")), 0);
    QCOMPARE(Arvore(j->gridOracoes()), QStringLiteral("Igreja[Jovens[Acampamento]] Vizinhos"));
}

void TesteOracoes::escolhedorCanceladoNaoInsere()
{
    Grava(QStringLiteral("1:0"));
    TfrmOracoes* j = abre();
    // Cancelling the chooser makes Insere return false. The window stays browsing, no message
    // appears, and codigos still holds 1, so no code was used.
    RoteiroJanelas::Enfileira([](QDialog& d) {
        static_cast<TfrmIncluindoOracao&>(d).btnFechar()->click();
        return d.result();
    });
    QVERIFY(!j->Insere());
    QCOMPARE(j->estado(), EstadoCadastro::Navegando);
    QVERIFY(RoteiroDialogos::Mensagens().isEmpty()); // silently
    QCOMPARE(Conta(QStringLiteral("select codigo from codigos where tabela = 'oracoes'")),
             1); // no number taken
    QVERIFY(j->btnArvore()->isEnabled());
}

void TesteOracoes::descricaoObrigatoria()
{
    TfrmOracoes* j = abre();
    // MostraArvore shows the tree page. While a prayer is inserted, the window stays on page 0
    // with the tree button disabled, and a second MostraArvore does not leave page 0.
    j->MostraArvore();
    EscolhePai(QStringLiteral("<Oração Raíz>"));
    QVERIFY(j->Insere());
    // While a prayer is inserted the tree page cannot be reached.
    QCOMPARE(j->pcOracoes()->currentIndex(), 0);
    QVERIFY(!j->btnArvore()->isEnabled());
    j->MostraArvore();
    QCOMPARE(j->pcOracoes()->currentIndex(), 0);

    j->edtReferencia()->setText(QStringLiteral("Fp 4:6"));
    // Saving without a description shows one warning. The window stays inserting, keeps the typed
    // reference, and writes no row.
    QVERIFY(!j->Salva());
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 1);
    const MensagemMostrada m = RoteiroDialogos::Mensagens().first();
    QCOMPARE(
        m.texto,
        QStringLiteral("Você deve preencher o campo <b>Descrição</b> antes de salvar o cadastro da oração."));
    QCOMPARE(m.titulo, QStringLiteral("Atenção !"));
    QCOMPARE(m.flags, 48);
    QCOMPARE(j->estado(), EstadoCadastro::Inserindo);
    QCOMPARE(j->edtReferencia()->text(), QStringLiteral("Fp 4:6"));
    QCOMPARE(Conta(QStringLiteral("select count(*) from oracoes")), 0);

    j->edtDescricao()->setText(QStringLiteral("Paz"));
    QVERIFY(j->Salva());
    QVERIFY(j->btnArvore()->isEnabled());
    QCOMPARE(Arvore(j->gridOracoes()), QStringLiteral("Paz"));

    // Editing locks the tree page too; a cancel opens it again.
    QVERIFY(j->Edita());
    QVERIFY(!j->btnArvore()->isEnabled());
    // The queued mrSim answers the confirmation that Cancela asks for.
    RoteiroDialogos::RespondeMensagem(mrSim);
    QVERIFY(j->Cancela());
    QVERIFY(j->btnArvore()->isEnabled());
}

void TesteOracoes::valoresGuardadosComoDigitados_data()
{
    QTest::addColumn<QString>("descricao");
    QTest::addColumn<QString>("motivos");
    // Quotes, wildcards, SQL-like text, 10,000-character fields and line breaks must be stored and
    // listed exactly as typed.
    QTest::newRow("aspas") << "Pelo \"Zé\" e pela D'Ávila"
                           << "Motivo com 'aspas' e \"duplas\"";
    QTest::newRow("curingas") << "100% _entregue_ [a-z]*"
                              << "%_%";
    QTest::newRow("SQL") << "x'); delete from oracoes; --"
                         << "\"; drop table oracoes; --";
    QTest::newRow("10.000 caracteres") << QString(10000, QLatin1Char('d')) << QString(10000, QChar(0x00e7));
    QTest::newRow("quebras de linha") << "Uma linha"
                                      << "primeira\nsegunda\n\nquarta";
}

void TesteOracoes::valoresGuardadosComoDigitados()
{
    QFETCH(QString, descricao);
    QFETCH(QString, motivos);
    TfrmOracoes* j = abre();
    EscolhePai(QStringLiteral("<Oração Raíz>"));
    QVERIFY(j->Insere());
    j->edtDescricao()->setText(descricao);
    j->mmMotivos()->setPlainText(motivos);
    // The date is stored as year-month-day text, which the query below reads back.
    j->edtData()->setDate(QDate(2026, 2, 28));
    QVERIFY(j->Salva());
    QSqlQuery q = CriaQuery(QStringLiteral("select descricao, motivos, data from oracoes where usuario = 1"));
    QVERIFY(q.exec() && q.next());
    QCOMPARE(q.value(0).toString(), descricao);
    QCOMPARE(q.value(1).toString(), motivos);
    QCOMPARE(q.value(2).toString(), QStringLiteral("2026-02-28"));
    // Exactly one row is saved.
    QVERIFY(!q.next());
    QCOMPARE(j->gridOracoes()->topLevelItem(0)->text(coDescricao), descricao);
}

void TesteOracoes::arvoreSegueRegistro()
{
    // P1 > P2 > P3, with P4 as a second root. The window opens on record 1 with its node focused.
    Grava(QStringLiteral("1:0 2:1 3:2 4:0"));
    TfrmOracoes* j = abre();
    QCOMPARE(Arvore(j->gridOracoes()), QStringLiteral("P1[P2[P3]] P4"));
    QCOMPARE(j->gridOracoes()->currentItem()->text(coCodigo), QStringLiteral("1"));

    // Moving the record focuses its node...
    j->Ultimo();
    QCOMPARE(j->gridOracoes()->currentItem()->text(coCodigo), QStringLiteral("4"));
    QVERIFY(j->VaiParaCodigo(3));
    QCOMPARE(j->gridOracoes()->currentItem()->text(coCodigo), QStringLiteral("3"));

    // ...and focusing a node moves the record.
    j->MostraArvore();
    // Making P2 current in the tree moves the record to code 2, position 2, description P2.
    j->gridOracoes()->setCurrentItem(j->gridOracoes()->topLevelItem(0)->child(0));
    QCOMPARE(j->codigoAtual(), 2);
    QCOMPARE(j->edtDescricao()->text(), QStringLiteral("P2"));
    QCOMPARE(j->registroAtual(), 2);
}

void TesteOracoes::arvoreLidaQuandoPedida()
{
    // Three pages of prayers in groups of ten (a prayer and nine sub-items): opening the window
    // and going to the last record read neither the whole table nor the tree.
    QStringList linhas;
    // Codes 1, 11, 21, … 241 are roots, and every other code hangs under the root of its ten. For
    // example 137 gives (137-1)%10 = 6, so its parent is 131. That makes 25 roots with nine
    // children each.
    for (int c = 1; c <= 250; ++c)
        linhas << QStringLiteral("%1:%2").arg(c).arg(c % 10 == 1 ? 0 : c - (c - 1) % 10);
    Grava(linhas.join(QLatin1Char(' ')));
    TfrmOracoes* j = abre();
    auto* grid = j->findChild<QTreeWidget*>(QStringLiteral("gridOracoes"));
    QVERIFY(grid);
    j->Ultimo();
    QCOMPARE(j->registroAtual(), 250);
    QCOMPARE(j->totalRegistros(), 250);
    QCOMPARE(j->edtDescricao()->text(), QStringLiteral("P250"));
    // The tree stays empty until its page is shown, and reaching the last record read at most two
    // pages of the main query.
    QCOMPARE(grid->topLevelItemCount(), 0);
    QVERIFY(j->quPrincipal()->paginasLidas() <= 2);

    // Its page shows it, on the current record; then it follows the record again.
    j->MostraArvore();
    // 25 roots; the last root, 241, holds nine children, and the current node follows record 250.
    QCOMPARE(grid->topLevelItemCount(), 25);
    QCOMPARE(grid->topLevelItem(24)->childCount(), 9);
    QCOMPARE(grid->currentItem()->text(coCodigo), QStringLiteral("250"));
    QVERIFY(j->VaiParaCodigo(137));
    QCOMPARE(grid->currentItem()->text(coCodigo), QStringLiteral("137"));
    QCOMPARE(j->registroAtual(), 137);

    // After a save it is filled again when asked for.
    QVERIFY(j->Edita());
    j->edtDescricao()->setText(QStringLiteral("Mudada"));
    QVERIFY(j->Salva());
    // 137 is child 5 of root 131, which is root index 13. After the save, the refilled tree shows
    // the new description and keeps 137 current.
    QCOMPARE(j->gridOracoes()->topLevelItem(13)->child(5)->text(coDescricao), QStringLiteral("Mudada"));
    QCOMPARE(grid->currentItem()->text(coCodigo), QStringLiteral("137"));
}

void TesteOracoes::reduzExpande()
{
    Grava(QStringLiteral("1:0 2:1 3:2"));
    TfrmOracoes* j = abre();
    QCOMPARE(j->sbReduz()->toolTip(), QStringLiteral("Reduz a árvore de orações"));
    QCOMPARE(j->sbExpande()->toolTip(), QStringLiteral("Expande a árvore de orações"));
    QTreeWidgetItem* p1 = j->gridOracoes()->topLevelItem(0);
    // Reduz collapses every level and Expande expands every level, grandchildren included.
    j->sbReduz()->click();
    QVERIFY(!p1->isExpanded());
    QVERIFY(!p1->child(0)->isExpanded());
    j->sbExpande()->click();
    QVERIFY(p1->isExpanded());
    QVERIFY(p1->child(0)->isExpanded());
}

void TesteOracoes::apagaComSubitens_data()
{
    // The tree is P1 > P2 > P3 > P5 and P1 > P4, with P6 apart. "Sim" deletes P1 with its children
    // P2 and P4, and grandchild P3 moves to root keeping P5. "Não" deletes only P1, and its
    // children move up.
    QTest::addColumn<int>("resposta");
    QTest::addColumn<QString>("restam");
    QTest::addColumn<QString>("arvore");
    // P1 > P2 > P3 > P5, P1 > P4; P6 apart.
    QTest::newRow("Sim: os filhos vão, os netos sobem") << int(mrSim) << "3 5 6"
                                                        << "P3[P5] P6";
    QTest::newRow("Não: os filhos sobem") << int(mrNao) << "2 3 4 5 6"
                                          << "P2[P3[P5]] P4 P6";
}

void TesteOracoes::apagaComSubitens()
{
    QFETCH(int, resposta);
    QFETCH(QString, restam);
    QFETCH(QString, arvore);
    // The same rows are then copied for user 2, and all six must remain, so the deletion touches
    // only user 1.
    Grava(QStringLiteral("1:0 2:1 3:2 4:1 5:3 6:0"));
    // Another user's prayers with the same codes stay.
    QVERIFY(ExecutaSQL(QStringLiteral("insert into oracoes (codigo, codigoPai, usuario, descricao) "
                                      "select codigo, codigoPai, 2, descricao from oracoes")));
    TfrmOracoes* j = abre();
    QCOMPARE(j->codigoAtual(), 1);
    // The first answer confirms the deletion; the second answers the sub-items question, which is
    // the second message checked below.
    RoteiroDialogos::RespondeMensagem(mrSim);
    RoteiroDialogos::RespondeMensagem(resposta);
    QVERIFY(j->Exclui());
    const QList<MensagemMostrada> m = RoteiroDialogos::Mensagens();
    QCOMPARE(m.size(), 2);
    QCOMPARE(m[1].texto, QStringLiteral("Deseja excluir todos os sub-itens da oração <b>P1</b> ?"));
    QCOMPARE(m[1].titulo, QStringLiteral("Confirme !"));
    QCOMPARE(m[1].flags, 36);
    QCOMPARE(Codigos(), restam);
    QCOMPARE(Arvore(j->gridOracoes()), arvore);
    QCOMPARE(Conta(QStringLiteral("select count(*) from oracoes where usuario = 2")), 6);
}

// A failure while deleting the sub-items leaves every row in place.
void TesteOracoes::apagaTudoOuNada()
{
    Grava(QStringLiteral("1:0 2:1 3:2"));
    // The trigger refuses deleting code 2. Even after both yes answers, Exclui fails and every row
    // stays. A third message carries the trigger's text, and the tree and the current record are
    // unchanged.
    QVERIFY(ExecutaSQL(QStringLiteral("create trigger falha before delete on oracoes when old.codigo = 2 "
                                      "begin select raise(abort, 'sub-item preso'); end"))
                .ok());
    TfrmOracoes* j = abre();
    RoteiroDialogos::RespondeMensagem(mrSim);
    RoteiroDialogos::RespondeMensagem(mrSim);
    QVERIFY(!j->Exclui());
    QCOMPARE(Codigos(), QStringLiteral("1 2 3"));
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 3);
    QVERIFY(RoteiroDialogos::Mensagens().last().texto.contains(QLatin1String("sub-item preso")));
    QCOMPARE(Arvore(j->gridOracoes()), QStringLiteral("P1[P2[P3]]"));
    QCOMPARE(j->codigoAtual(), 1);
}

QTEST_MAIN(TesteOracoes)
#include "tst_oracoes.moc"
