// The report catalogue window: the tree and its caption, the parameter panel of a report, the
// destination and its cancelled file dialog, the catalogue search, the use counted after a
// generation and the layout style kept on close.
#include "banco/configuracoes.h"
#include "banco/leiturarestrita.h"
#include "banco/sql.h"
#include "base/configuracoes.h"
#include "base/estado.h"
#include "base/relogio.h"
#include "kit/dialogos.h"
#include "kit/seletorcor.h"
#include "relatorios/geracao.h"
#include "relatorios/ui/frmparametros.h"
#include "relatorios/ui/frmpesquisarelatorios.h"
#include "relatorios/ui/frmprogressorelatorio.h"
#include "relatorios/ui/frmvisualizacao.h"
#include "support/ambiente.h"
#include "support/bibliaficticia.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

// QtTest runs the slots in declaration order against one shared database, so rows inserted by
// earlier tests stay for later ones.
class TesteParametros : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void pastaVazia();
    void paineis_data();
    void paineis();
    void geraPdfEResumo();
    void dialogoCanceladoUsaDestinoAnterior();
    void corPorNomeEPlanilha();
    void situacaoPorNome();
    void impressora();
    void modeloComErro();
    void procuraNoCatalogo();
    void estiloGuardadoAoFechar();
    void botaoDePesquisa();
    void janelaPesquisa();
    void consultaSemFimNaoTravaOPrograma_data();
    void consultaSemFimNaoTravaOPrograma();
    void cancelarNaoDeixaArquivo();

private:
    static QString pastaRelatorios()
    {
        // The template folder is resolved from the working directory, two levels up, so the test
        // must be run from the expected build folder.
        return QDir::current().absoluteFilePath(QStringLiteral("../../Relatorios/"));
    }
    QTreeWidgetItem* item(TfrmParametros& f, const QString& titulo);
    // "&Gerar", then the generation's end; false when it did not start or did not reach its
    // destination.
    static bool geraEEspera(TfrmParametros& f);
    // Writes a template into the sem_fim folder and returns that folder, or an empty string when
    // the file cannot be opened.
    QString modeloDeTeste(const QString& nome, const QString& corpo);
    PastaDadosTeste m_pasta;
    // Holds one "name|template file" entry for each finished generation, filled by the callback
    // installed in initTestCase.
    QStringList m_gerados;
};

void TesteParametros::initTestCase()
{
    QVERIFY(m_pasta.valido());
    QCOMPARE(CriaBancoTeste(m_pasta.caminho() + QStringLiteral("BibliaTessar.db")), QString());
    QCOMPARE(CriaBibliaFicticia(3), QString());
    // The global program state and settings are reset before user 1 becomes the current user, so
    // the reports read that user's configuration.
    Estado() = EstadoPrograma();
    Config().limpa();
    Estado().UsuarioAtual = 1;
    // GaranteConfigUsuario makes sure user 1 has a settings row. estiloGuardadoAoFechar reads that
    // row back later.
    QVERIFY(GaranteConfigUsuario(1).ok());
    RoteiroDialogos::Ativa();
    Relogio::Fixa(QDateTime(QDate(2026, 3, 4), QTime(10, 20)));
    // This callback runs after each generation. init clears the list, so each test sees only its
    // own generations.
    DefineAoGerarRelatorio([this](const QString& nome, const QString& arquivo) {
        m_gerados << nome + QLatin1Char('|') + arquivo;
    });
    // This devotional row gives the study reports at least one record to print.
    QVERIFY(ExecutaSQL(
                QStringLiteral("insert into devocionais (codigo, usuario, tipo, data, hora, assunto) values "
                               "(1, 1, 'Estudo', '2026-03-01', '19:00', 'Assunto de teste')"),
                {})
                .ok());
}

void TesteParametros::init()
{
    RoteiroDialogos::Limpa();
    m_gerados.clear();
}

QTreeWidgetItem* TesteParametros::item(TfrmParametros& f, const QString& titulo)
{
    // The search is recursive so it also reaches reports nested inside group folders. Only the
    // first exact match is returned, or null when there is none.
    const QList<QTreeWidgetItem*> achados =
        f.gridRelatorios()->findItems(titulo, Qt::MatchExactly | Qt::MatchRecursive);
    return achados.isEmpty() ? nullptr : achados.first();
}

bool TesteParametros::geraEEspera(TfrmParametros& f)
{
    // The spy is attached before gera starts, so the end signal cannot be emitted before it is
    // listening.
    QSignalSpy fim(&f, &TfrmParametros::geracaoTerminada);
    if (!f.gera()) return false;
    // The result is true only if geracaoTerminada arrives within 30 s and its first argument is
    // true.
    return fim.wait(30000) && fim.first().at(0).toBool();
}

QString TesteParametros::modeloDeTeste(const QString& nome, const QString& corpo)
{
    const QString pasta = m_pasta.caminho() + QStringLiteral("sem_fim/");
    QDir().mkpath(pasta);
    QFile f(pasta + nome + QStringLiteral(".rtm"));
    if (!f.open(QIODevice::WriteOnly)) return {};
    // A template starts with three header lines (group, name, description) followed by the report
    // body.
    f.write(
        (QStringLiteral("GRUPO=Testes\nNOME=") + nome + QStringLiteral("\nDESCRICAO=x\n") + corpo).toUtf8());
    return pasta;
}

void TesteParametros::pastaVazia()
{
    const QString vazia = m_pasta.caminho() + QStringLiteral("vazia/");
    QDir().mkpath(vazia);
    TfrmParametros f(QString(), vazia);
    // With no templates, the caption counts 0, "&Gerar" is disabled, and the destination is step 1
    // because there is no parameter step.
    QCOMPARE(f.windowTitle(), QStringLiteral("Bíblia Tessar - [Relatórios Disponíveis: 0]"));
    QCOMPARE(f.gridRelatorios()->topLevelItemCount(), 0);
    QVERIFY(!f.btnOk()->isEnabled());
    QCOMPARE(f.lbDestino()->text(), QStringLiteral("1) Destino"));
    QVERIFY(!f.gera());
    // A folder that does not exist gives the same empty catalogue rather than an error.
    TfrmParametros semPasta(QString(), m_pasta.caminho() + QStringLiteral("nao_existe/"));
    QCOMPARE(semPasta.windowTitle(), QStringLiteral("Bíblia Tessar - [Relatórios Disponíveis: 0]"));
}

void TesteParametros::paineis_data()
{
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<bool>("gerar");
    QTest::addColumn<QString>("destino");
    QTest::addColumn<QStringList>("rotulos");
    // A group folder in the tree cannot be generated.
    QTest::newRow("pasta") << "Estudos" << false << "1) Destino" << QStringList{};
    QTest::newRow("sem parâmetros") << "Lista de orações" << true << "1) Destino" << QStringList{};
    // Reports that have parameters show the condition panel, so the destination becomes step 2.
    // Reports without parameters keep "1) Destino".
    QTest::newRow("data e texto") << "Estudos por período" << true << "2) Destino"
                                  << QStringList{QStringLiteral("Data entre"), QStringLiteral("Tipo como")};
    QTest::newRow("número com pesquisa")
        << "Listas do Data Show" << true << "2) Destino" << QStringList{QStringLiteral("Lista igual a")};
}

void TesteParametros::paineis()
{
    QFETCH(QString, titulo);
    QFETCH(bool, gerar);
    QFETCH(QString, destino);
    QFETCH(QStringList, rotulos);
    TfrmParametros f(QString(), pastaRelatorios());
    QTreeWidgetItem* i = item(f, titulo);
    QVERIFY(i);
    f.gridRelatorios()->setCurrentItem(i);
    QCOMPARE(f.btnOk()->isEnabled(), gerar);
    QCOMPARE(f.lbDestino()->text(), destino);
    // isVisibleTo checks visibility relative to the form, so it works even though the form is
    // never shown.
    QCOMPARE(f.pnlTopo()->isVisibleTo(&f), !rotulos.isEmpty());
    QStringList achados;
    // Only the labels named lbCond_ are condition captions. findChildren returns them in creation
    // order, which the expected list relies on.
    for (const QLabel* l : f.pnlParametros()->findChildren<QLabel*>())
        if (l->objectName().startsWith(QLatin1String("lbCond_"))) achados << l->text();
    QCOMPARE(achados, rotulos);
    if (!gerar) {
        // Emitting the signal directly simulates a double-click without showing the window.
        emit f.gridRelatorios()->itemDoubleClicked(i, 0); // a folder: nothing happens
        QVERIFY(m_gerados.isEmpty());
    }
}

void TesteParametros::geraPdfEResumo()
{
    // Naming a template in the constructor selects that report and builds its parameter panel at
    // once.
    TfrmParametros f(QStringLiteral("estudosperiodo"), pastaRelatorios());
    QCOMPARE(f.windowTitle(), QStringLiteral("Bíblia Tessar - [Relatórios Disponíveis: 14]"));
    QCOMPARE(f.lbBaseTitulo()->text(), QStringLiteral("Estudos por período"));
    QCOMPARE(f.lbAlteradoEm()->text(), QStringLiteral("15/12/2026"));
    auto* de = f.pnlParametros()->findChild<QDateEdit*>(QStringLiteral("CON01"));
    // value(0) yields null when nothing matches, which the following QVERIFY catches.
    auto* ate = f.pnlParametros()->findChildren<QDateEdit*>(QStringLiteral("CON02")).value(0);
    QVERIFY(de && ate);
    QCOMPARE(de->date(), QDate(2026, 2, 2)); // the template's 30-day range, ending today
    QCOMPARE(ate->date(), QDate(2026, 3, 4));
    // The dates are entered reversed. The summary below still reads 01/02/2026 to 04/03/2026,
    // lower date first.
    de->setDate(QDate(2026, 3, 4)); // reversed: read in the right order
    ate->setDate(QDate(2026, 2, 1));
    f.cbbDestino()->setCurrentText(QStringLiteral("Arquivo PDF"));
    const QString pdf = m_pasta.caminho() + QStringLiteral("estudos.pdf");
    RoteiroDialogos::RespondeArquivo(pdf);
    // On failure, the first recorded message is printed, which is usually the reason the
    // generation stopped.
    QVERIFY2(geraEEspera(f), qPrintable(RoteiroDialogos::Mensagens().value(0).texto));
    QVERIFY(QFile::exists(pdf));
    QCOMPARE(f.resumo(), QStringLiteral("Data entre 01/02/2026 e 04/03/2026; Tipo como %"));
    // The callback receives the report's title and its template's file name, not the output path.
    QCOMPARE(m_gerados, QStringList{QStringLiteral("Estudos por período|EstudosPeriodo.rtm")});
}

// A colour parameter is chosen by name (the user's own highlight colours among them) and reads
// by name in the summary; the spreadsheet destination writes an .xlsx file.
void TesteParametros::corPorNomeEPlanilha()
{
    // Two verses are marked with the same colour, 4444, and coresPersonalizadas then lists it only
    // once.
    QVERIFY(ExecutaSQL(QStringLiteral("delete from coresDestaque"), {}).ok());
    QVERIFY(ExecutaSQL(QStringLiteral("insert into coresDestaque (codigoVersiculo, usuario, cor) select "
                                      "codigo, 1, 4444 from biblia order by codigo limit 2"),
                       {})
                .ok());
    TfrmParametros f(QStringLiteral("DestaquesCor"), pastaRelatorios());
    auto* cor = f.pnlParametros()->findChild<TSeletorCor*>(QStringLiteral("CON01"));
    QVERIFY(cor);
    QCOMPARE(cor->currentText(), QStringLiteral("Vermelho")); // the template's 255
    QCOMPARE(cor->coresPersonalizadas(), QList<int>{4444});
    cor->defineCor(4444);
    f.cbbDestino()->setCurrentText(QStringLiteral("Arquivo Excel"));
    // The answer has no extension, and the .xlsx file checked below shows the extension is
    // appended for this destination.
    const QString planilha = m_pasta.caminho() + QStringLiteral("destaques");
    RoteiroDialogos::RespondeArquivo(planilha);
    QVERIFY2(geraEEspera(f), qPrintable(RoteiroDialogos::Mensagens().value(0).texto));
    // 4444 is 0x00115C. The summary writes its bytes low byte first, which gives #5C1100.
    QCOMPARE(f.resumo(), QStringLiteral("Cor igual a #5C1100"));
    QFile arquivo(planilha + QStringLiteral(".xlsx"));
    QVERIFY(arquivo.open(QIODevice::ReadOnly));
    // An .xlsx file is a zip archive, whose first two bytes are "PK".
    QVERIFY(arquivo.read(2) == "PK"); // a zip: Office Open XML
}

// The appointments' status is picked by the name the user sees; the query gets the stored
// letter and the summary reads the name.
void TesteParametros::situacaoPorNome()
{
    // One appointment stored with 'P' and one with 'L'. Choosing "Cancelado" below prints only the
    // 'L' row, so that name maps to 'L'.
    QVERIFY(ExecutaSQL(QStringLiteral("insert into compromissos (codigo, usuario, data, hora, texto, status) "
                                      "values (1, 1, '2026-02-20', '08:00', 'Compromisso em aberto', 'P'), "
                                      "(2, 1, '2026-02-21', '09:00', 'Compromisso desmarcado', 'L')"),
                       {})
                .ok());
    TfrmParametros f(QStringLiteral("CompromissosPeriodo"), pastaRelatorios());
    QComboBox* situacao = nullptr;
    // The loop keeps the last combo named CON01, skipping any earlier widget with that name.
    for (auto* c : f.pnlParametros()->findChildren<QComboBox*>(QStringLiteral("CON01")))
        situacao = c;
    QVERIFY(situacao);
    QStringList nomes;
    for (int i = 0; i < situacao->count(); ++i)
        nomes << situacao->itemText(i);
    QCOMPARE(nomes,
             (QStringList{QStringLiteral("Todas"), QStringLiteral("Pendente"), QStringLiteral("Cumprido"),
                          QStringLiteral("Cancelado"), QStringLiteral("Adiado")}));
    QCOMPARE(situacao->currentText(), QStringLiteral("Todas")); // the template's %
    situacao->setCurrentText(QStringLiteral("Cancelado"));
    f.cbbDestino()->setCurrentText(QStringLiteral("Arquivo PDF"));
    const QString pdf = m_pasta.caminho() + QStringLiteral("compromissos.pdf");
    RoteiroDialogos::RespondeArquivo(pdf);
    QVERIFY2(geraEEspera(f), qPrintable(RoteiroDialogos::Mensagens().value(0).texto));
    // The date condition keeps its default range ending today; only the status was changed.
    QCOMPARE(f.resumo(), QStringLiteral("Data entre 02/02/2026 e 04/03/2026; Situação como Cancelado"));
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QVERIFY(p.waitForFinished(60000));
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    QVERIFY2(texto.contains(QStringLiteral("Compromisso desmarcado")), qPrintable(texto));
    QVERIFY2(!texto.contains(QStringLiteral("Compromisso em aberto")), qPrintable(texto));
}

void TesteParametros::dialogoCanceladoUsaDestinoAnterior()
{
    // No file answer is scripted for the first generation, so the file dialog is cancelled.
    TfrmParametros f(QStringLiteral("Favoritos"), pastaRelatorios());
    f.cbbDestino()->setCurrentText(QStringLiteral("Arquivo PDF"));
    // Cancelled: the screen, as before.
    QVERIFY2(geraEEspera(f), qPrintable(RoteiroDialogos::Mensagens().value(0).texto));
    QVERIFY(f.ultimaVisualizacao());
    delete f.ultimaVisualizacao();
    const QString pdf = m_pasta.caminho() + QStringLiteral("favoritos.pdf");
    RoteiroDialogos::RespondeArquivo(pdf);
    // Once a file is answered, the PDF is written and no preview is opened.
    QVERIFY(geraEEspera(f));
    QVERIFY(QFile::exists(pdf));
    QVERIFY(!f.ultimaVisualizacao());
    QFile::remove(pdf);
    // The PDF is removed and the destination changed to RTF with no answer, so a cancelled dialog
    // reuses the earlier PDF path.
    f.cbbDestino()->setCurrentText(QStringLiteral("Arquivo RTF"));
    QVERIFY(geraEEspera(f)); // cancelled again: the PDF file of the previous generation
    QVERIFY(QFile::exists(pdf));
}

// "Impressora" prints every page; a cancelled print dialog prints nothing and the window goes on.
void TesteParametros::impressora()
{
    TfrmParametros f(QStringLiteral("TrechoCapitulos"), pastaRelatorios());
    f.cbbDestino()->setCurrentText(QStringLiteral("Impressora"));
    const QString impresso = m_pasta.caminho() + QStringLiteral("impresso.pdf");
    DefineRespostaImpressao([&impresso] { return std::optional<QString>(impresso); });
    QVERIFY2(geraEEspera(f), qPrintable(RoteiroDialogos::Mensagens().value(0).texto));
    QVERIFY(QFileInfo(impresso).size() > 0);
    QVERIFY(!f.ultimaVisualizacao());
    QCOMPARE(m_gerados, QStringList{QStringLiteral("Trecho da Bíblia|TrechoCapitulos.rtm")});
    QFile::remove(impresso);
    DefineRespostaImpressao([] { return std::optional<QString>(); });
    // A cancelled print dialog makes the generation fail, so its result is not checked, only its
    // effects.
    geraEEspera(f);
    // The default print answer is restored so later tests are not affected.
    DefineRespostaImpressao({});
    QVERIFY(!QFile::exists(impresso));
    QVERIFY(RoteiroDialogos::Mensagens().isEmpty());
    QVERIFY(f.btnOk()->isEnabled());
}

// A template the engine refuses: its header still shows, the error is told, "&Gerar" stays off,
// and the next report works.
void TesteParametros::modeloComErro()
{
    const QString pasta = m_pasta.caminho() + QStringLiteral("comerro/");
    QDir().mkpath(pasta);
    QVERIFY(
        QFile::copy(pastaRelatorios() + QStringLiteral("Favoritos.rtm"), pasta + QStringLiteral("Bom.rtm")));
    QFile ruim(pasta + QStringLiteral("Ruim.rtm"));
    QVERIFY(ruim.open(QIODevice::WriteOnly));
    // The header is valid but the body contains a line that is not a property, so the engine
    // rejects it while the catalogue still lists it.
    ruim.write("GRUPO=Testes\nNOME=Quebrado\nDESCRICAO=Sem fim\n"
               "object TppReport ppReport\n  isto nao e uma propriedade\n");
    ruim.close();
    TfrmParametros f(QString(), pasta);
    // Both templates are counted, including the broken one.
    QCOMPARE(f.windowTitle(), QStringLiteral("Bíblia Tessar - [Relatórios Disponíveis: 2]"));
    f.gridRelatorios()->setCurrentItem(item(f, QStringLiteral("Quebrado")));
    QCOMPARE(f.lbDescricao()->text(), QStringLiteral("Sem fim"));
    // Selecting the broken report shows exactly one message, naming the line that failed.
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 1);
    QVERIFY(RoteiroDialogos::Mensagens()[0].texto.contains(QStringLiteral("Linha")));
    QVERIFY(!f.btnOk()->isEnabled());
    QVERIFY(!f.gera());
    // gera refuses without adding a second message.
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 1);
    QTreeWidgetItem* bom = item(f, QStringLiteral("Versículos favoritos"));
    QVERIFY(bom);
    f.gridRelatorios()->setCurrentItem(bom);
    QVERIFY(f.btnOk()->isEnabled());
    f.cbbDestino()->setCurrentText(QStringLiteral("Arquivo PDF"));
    RoteiroDialogos::RespondeArquivo(m_pasta.caminho() + QStringLiteral("bom.pdf"));
    QVERIFY(geraEEspera(f));
}

void TesteParametros::procuraNoCatalogo()
{
    TfrmParametros f(QString(), pastaRelatorios());
    f.edtProcura()->setText(QStringLiteral("período"));
    // Each search moves to the next matching report after the current one. Two reports match
    // "período", so the third search fails.
    QVERIFY(f.procura());
    const QString primeiro = f.gridRelatorios()->currentItem()->text(0);
    QVERIFY(f.procura());
    QVERIFY(f.gridRelatorios()->currentItem()->text(0) != primeiro);
    QVERIFY(!f.procura());
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 1);
    QVERIFY(RoteiroDialogos::Mensagens()[0].texto.startsWith(
        QStringLiteral("Não foi encontrada mais nenhuma ocorrência do texto: ")));
    // The "no more matches" notice is shown with the "Informação" title.
    QCOMPARE(RoteiroDialogos::Mensagens()[0].titulo, QStringLiteral("Informação"));
    f.edtProcura()->setText(QStringLiteral("zzz"));
    // A text with no match at all gets a different message from running out of further matches.
    QVERIFY(!f.procura());
    QVERIFY(RoteiroDialogos::Mensagens()[1].texto.startsWith(
        QStringLiteral("Não foi encontrada nenhuma ocorrência do texto: ")));
}

void TesteParametros::estiloGuardadoAoFechar()
{
    QString escolhido;
    {
        // The window frees itself on close, so it is created on the heap and not touched after
        // close.
        auto* f = new TfrmParametros(QString(), pastaRelatorios());
        QVERIFY(f->cbbEstilo()->count() >= 3);
        // Index 2 needs at least three styles, which the line before checks.
        f->cbbEstilo()->setCurrentIndex(2);
        escolhido = f->cbbEstilo()->currentData().toString();
        f->close(); // frees itself
    }
    // The chosen style is stored both in the settings in memory and in user 1's configPessoal row.
    QCOMPARE(Config().texto(Configuracao::LayoutPadrao), escolhido);
    const Resultado<QString> gravado =
        PegaCampoSQL(QStringLiteral("select LayoutPadrao from configPessoal where usuario = 1"),
                     QStringLiteral("LayoutPadrao"));
    QVERIFY(gravado.ok());
    QCOMPARE(*gravado, escolhido);
    // A new window starts with the stored style selected.
    TfrmParametros outra(QString(), pastaRelatorios());
    QCOMPARE(outra.cbbEstilo()->currentData().toString(), escolhido);
}

void TesteParametros::botaoDePesquisa()
{
    TfrmParametros f(QStringLiteral("ListasDataShow"), pastaRelatorios());
    auto* caixa = f.pnlParametros()->findChild<QLineEdit*>(QStringLiteral("CON01"));
    auto* botao = f.pnlParametros()->findChild<QToolButton*>(QStringLiteral("btnPesquisa"));
    QVERIFY(caixa && botao);
    QString pedido;
    // The answer records the table, key, shown field and typed text it received. "1" is the value
    // already in the box.
    DefineRespostaPesquisa([&](const DescritorParametro& d, const QString& texto) -> std::optional<QString> {
        pedido =
            d.tabela + QLatin1Char('|') + d.chave + QLatin1Char('|') + d.mostrado + QLatin1Char('|') + texto;
        return QStringLiteral("7");
    });
    botao->click();
    // The search reads the dataShow table, keyed by codigo and showing descricao.
    QCOMPARE(pedido, QStringLiteral("dataShow|codigo|descricao|1"));
    QCOMPARE(caixa->text(), QStringLiteral("7"));
    DefineRespostaPesquisa(
        [](const DescritorParametro&, const QString&) { return std::optional<QString>(); });
    botao->click(); // cancelled: the box keeps its value
    QCOMPARE(caixa->text(), QStringLiteral("7"));
    // The search answer is reset so that later tests open the real window.
    DefineRespostaPesquisa({});
}

void TesteParametros::janelaPesquisa()
{
    QVERIFY(ExecutaSQL(QStringLiteral(
                           "insert into dataShow (codigo, descricao, usuario) values (21, 'Primeira', 1), "
                           "(22, 'Segunda', 1), (23, 'Terceira', 1)"),
                       {})
                .ok());
    DescritorParametro d{QStringLiteral("Lista"), QStringLiteral("dataShow"), QStringLiteral("codigo"),
                         QStringLiteral("descricao")};
    TfrmPesquisaRelatorios f(d, QStringLiteral("22"), nullptr); // a number: all rows
    // A start value that is a number does not filter, so all three rows are listed.
    QCOMPARE(f.grid()->rowCount(), 3);
    QCOMPARE(f.lbRecordCount()->text(), QStringLiteral("Registros Encontrados.: 3"));
    QTest::keyClicks(f.edtPesquisa(), QStringLiteral("se"));
    // Typing filters after a pause, so QTRY polls. "se" matches only the start of "Segunda".
    QTRY_COMPARE(f.grid()->rowCount(), 1); // incremental, after the pause
    QTest::keyClicks(f.edtPesquisa(), QStringLiteral("x"));
    // "sex" matches nothing, and the empty-result label appears.
    QTRY_VERIFY(f.lbVazio()->isVisibleTo(&f));
    f.edtPesquisa()->setText(QStringLiteral("ira"));
    f.rbQualquerParte()->setChecked(true);
    // Return searches at once. "ira" anywhere matches "Primeira" and "Terceira", giving 2 rows.
    QTest::keyClick(f.edtPesquisa(), Qt::Key_Return);
    QCOMPARE(f.grid()->rowCount(), 2);
    QTest::keyClick(f.edtPesquisa(), Qt::Key_End);
    // End moves to the last row, "Terceira", whose key is 23.
    QCOMPARE(f.chaveEscolhida(), QStringLiteral("23"));
    QTest::keyClick(f.edtPesquisa(), Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(f.result(), int(QDialog::Accepted));

    TfrmPesquisaRelatorios sumiu(DescritorParametro{QStringLiteral("X"), QStringLiteral("naoExiste"),
                                                    QStringLiteral("a"), QStringLiteral("b")},
                                 QString(), nullptr);
    QCOMPARE(sumiu.grid()->rowCount(), 0);
    QVERIFY(!RoteiroDialogos::Mensagens().isEmpty()); // the missing table is told, not a crash
    // With no row to choose, confirming rejects the dialog.
    sumiu.confirma();
    QCOMPARE(sumiu.result(), int(QDialog::Rejected));
}

void TesteParametros::consultaSemFimNaoTravaOPrograma_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("corpo");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<bool>("demorado"); // runs to the time limit: the event loop turns meanwhile
    // The recursive query never ends, so the statement stops at the time limit with the message
    // built by TextoConsultaInterrompida.
    QTest::newRow("with recursivo sem fim no ExecSQL")
        << "Recursivo"
        << "object TppReport r\nobject TppTitleBand t\nAltura = 10\nobject TppLabel lbTotal\n"
           "Expressao = 'ExecSQL(''with recursive r(n) as (select 1 union all select n + 1 from r) "
           "select count(*) from r'', '''')'\nend\nend\nend\n"
        << QStringLiteral("ExecSQL no script de lbTotal: ") + TextoConsultaInterrompida(5000) << true;
    // Joining biblia with itself exceeds LimiteLinhasVisao for view "v". That stop is not slow, so
    // timer ticks are not required.
    QTest::newRow("junção cruzada")
        << "Cruzada"
        << "object TppReport r\nobject TdaDataView v\nTabela = 'biblia a, biblia b'\n"
           "object TdaSelectField\nCampo = 'a.texto'\nend\nend\nobject TppDetailBand d\nAltura = 5\n"
           "object TppDBText t\nCampo = 'texto'\nend\nend\nend\n"
        << TextoLimiteLinhas(QStringLiteral("v"), LimiteLinhasVisao) << false;
}

// A statement with no end or a view with no bounds: the window keeps answering while the
// generation runs, the generation stops with its reason, and no file is left.
void TesteParametros::consultaSemFimNaoTravaOPrograma()
{
    QFETCH(QString, nome);
    QFETCH(QString, corpo);
    QFETCH(QString, mensagem);
    QFETCH(bool, demorado);
    const QString pasta = modeloDeTeste(nome, corpo);
    TfrmParametros f(nome, pasta);
    QCOMPARE(f.lbBaseTitulo()->text(), nome);
    f.cbbDestino()->setCurrentText(QStringLiteral("Arquivo PDF"));
    const QString pdf = m_pasta.caminho() + nome + QStringLiteral(".pdf");
    RoteiroDialogos::RespondeArquivo(pdf);
    // A timer's ticks while the report runs: the event loop goes on meanwhile.
    int batidasDurante = 0;
    QTimer batida;
    batida.setInterval(20);
    connect(&batida, &QTimer::timeout, this, [&] {
        if (f.gerando()) ++batidasDurante;
    });
    batida.start();
    // The generation fails and geraEEspera returns false.
    QVERIFY(!geraEEspera(f));
    batida.stop();
    if (demorado) QVERIFY(batidasDurante > 0);
    QVERIFY(!QFile::exists(pdf));
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 1);
    QCOMPARE(RoteiroDialogos::Mensagens()[0].texto, mensagem);
    // And afterwards: the loop answers and the next report may run.
    bool respondeu = false;
    // A zero-delay single shot runs on the next turn of the event loop, so it proves the loop is
    // free after the failure.
    QTimer::singleShot(0, this, [&] { respondeu = true; });
    QTRY_VERIFY(respondeu);
    // "&Gerar" is enabled again after the failure.
    QVERIFY(f.btnOk()->isEnabled());
}

// "Cancelar" in the progress window stops the generation at once, with no file and no message.
void TesteParametros::cancelarNaoDeixaArquivo()
{
    const QString pasta = modeloDeTeste(
        QStringLiteral("Demorado"),
        QStringLiteral("object TppReport r\nobject TppTitleBand t\nAltura = 10\nobject TppLabel l\n"
                       "Expressao = 'ExecSQL(''with recursive r(n) as (select 1 union all select "
                       "n + 1 from r) select count(*) from r'', '''')'\nend\nend\nend\n"));
    TfrmParametros f(QStringLiteral("Demorado"), pasta);
    f.cbbDestino()->setCurrentText(QStringLiteral("Arquivo PDF"));
    const QString pdf = m_pasta.caminho() + QStringLiteral("demorado.pdf");
    RoteiroDialogos::RespondeArquivo(pdf);
    // The progress wait is set to 0 so the progress window can be found; it is set back to 400 at
    // the end.
    DefineEsperaProgresso(0);
    QSignalSpy fim(&f, &TfrmParametros::geracaoTerminada);
    QVERIFY(f.gera());
    QVERIFY(f.gerando());
    TfrmProgressoRelatorio* progresso = nullptr;
    // The progress window is a child of the form. The test waits until it exists and is visible
    // before clicking "Cancelar".
    QTRY_VERIFY((progresso = f.findChild<TfrmProgressoRelatorio*>()) && progresso->isVisible());
    QCOMPARE(progresso->btnCancelar()->text(), QStringLiteral("&Cancelar"));
    progresso->btnCancelar()->click();
    QVERIFY(fim.wait(20000));
    // The end signal carries false: the generation did not reach its destination.
    QCOMPARE(fim.first().at(0).toBool(), false);
    QVERIFY(!f.gerando());
    QVERIFY(!QFile::exists(pdf));
    QVERIFY(RoteiroDialogos::Mensagens().isEmpty()); // stopped by the cancel, not at the time limit
    // The progress window is removed after the cancel, though not necessarily at once, hence the
    // poll.
    QTRY_VERIFY(!f.findChild<TfrmProgressoRelatorio*>());
    DefineEsperaProgresso(400);
}

// QTEST_MAIN supplies the application object and main. The .moc include is needed because the
// Q_OBJECT class lives in this .cpp.
QTEST_MAIN(TesteParametros)
#include "tst_parametros.moc"
