/*
 * Checks the database upgrade end to end: CriaBancoAntigo turns the current test schema back into
 * a version-1 database, ExecutaUpgrade walks it to version 26, and Forma compares the result
 * column by column and index by index with a freshly created reference database on its own
 * connection. Other tests cover failed statements logged in ErrosUPG.log while the run goes on,
 * the log's exact format under a fixed clock, resuming after an interrupted run, the startup
 * version check, the upgrade window and a log write on a full disk. init gives each test a new
 * data folder, and cleanup closes both connections before that folder is released.
 */
#include "base/relogio.h"
#include "banco/esquema.h"
#include "banco/ui/frmupgrade.h"
#include "banco/ui/verificaversao.h"
#include "banco/upgrade.h"
#include "kit/dialogos.h"
#include "support/ambiente.h"
#include "support/controles.h"
#include "support/discocheio.h"

#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace {

// Connection name of the reference database, kept apart from cnxBiblia so the two schemas can be
// read side by side.
const QString kReferencia = QStringLiteral("referencia");

// Runs the statements in order and stops at the first failure, whose error is prefixed with the
// statement; the ones after it are not run.
Resultado<> ExecutaTodos(const QStringList& comandos, const QString& conexao = cnxBiblia)
{
    for (const QString& c : comandos) {
        const Resultado<> r = ExecutaSQL(c, {}, conexao);
        if (!r) return Falha(c + QStringLiteral(": ") + r.erro());
    }
    return {};
}

// A database as it was before step 1: the current schema without what the steps add and with
// what they drop, at version 1, with a few rows.
QString CriaBancoAntigo(const QString& caminho)
{
    // The rows inserted here are checked after the upgrade: both conhecimento rows end with
    // original 1 and the image with PermiteApagar 0.
    const QString erro = CriaBancoTeste(caminho);
    if (!erro.isEmpty()) return erro;
    const Resultado<> r = ExecutaTodos({
        QStringLiteral("drop table Dicionario"),
        QStringLiteral("drop table Pesquisa"),
        QStringLiteral("drop table BuscasSalvas"),
        QStringLiteral("drop table RapidAction"),
        QStringLiteral("drop table DevocionaisImagens"),
        QStringLiteral("drop table Biblioteca"),
        QStringLiteral("drop table MapasCidades"),
        QStringLiteral("alter table configPessoal drop column LayoutPadrao"),
        QStringLiteral("alter table imagens drop column PermiteApagar"),
        QStringLiteral("alter table imagens drop column CodigoPai"),
        QStringLiteral("alter table imagens add column grupo text"),
        QStringLiteral("alter table planejamento drop column CodigoPai"),
        QStringLiteral("alter table conhecimento drop column CodigoPai"),
        QStringLiteral("alter table conhecimento drop column original"),
        QStringLiteral("alter table conhecimento add column grupo text"),
        QStringLiteral("alter table configGlobal drop column Ultimo_News_Externo"),
        QStringLiteral("alter table configGlobal drop column path_logo"),
        QStringLiteral("update configGlobal set versao = 1"),
        QStringLiteral("insert into conhecimento (codigo, titulo, texto, grupo) values (1, 'Fé', 'a', 'G')"),
        QStringLiteral(
            "insert into conhecimento (codigo, titulo, texto, grupo) values (2, 'Graça', 'b', 'G')"),
        QStringLiteral(
            "insert into imagens (codigo, titulo, path, grupo) values (1, 'Mapa', 'mapa.png', 'G')"),
        QStringLiteral("insert into configPessoal (usuario, ModoCopia) values (1, 2)"),
    });
    return r.ok() ? QString() : r.erro();
}

// Every table with its columns (name, type, not null, default, key) and its indexes.
QStringList Forma(const QString& conexao)
{
    // Columns are read lowercased and sorted by name, so differences only in column order or
    // letter case do not count; a query that fails adds no lines.
    QStringList r;
    for (const QString& t : TabelasDoBanco(conexao)) {
        QSqlQuery q = CriaQuery(QStringLiteral("select lower(name), lower(type), \"notnull\", dflt_value, pk "
                                               "from pragma_table_info(?) order by lower(name)"),
                                {t}, conexao);
        if (q.exec())
            while (q.next())
                r << QStringLiteral("%1.%2 %3 %4 %5 %6")
                         .arg(t, q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                              q.value(3).toString(), q.value(4).toString());
    }
    // Index lines read "table: index".
    QSqlQuery q = CriaQuery(QStringLiteral("select lower(tbl_name) || ': ' || lower(name) from sqlite_master "
                                           "where type = 'index' and name not like 'sqlite[_]%' order by 1"),
                            {}, conexao);
    if (q.exec())
        while (q.next())
            r << q.value(0).toString();
    return r;
}

int Versao(const QString& conexao = cnxBiblia)
{
    // With no value read, {} gives 0, the version the check reports for an empty configGlobal.
    return int(PegaInteiroSQL(QStringLiteral("select versao from configGlobal"), {}, conexao).valorOu({}));
}

QByteArray LeArquivo(const QString& caminho)
{
    QFile f(caminho);
    // An unreadable or missing file gives an empty array, so a log that was never written compares
    // equal to an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Header a new log starts with: title line, 39 dashes, newline; a run with no failures leaves
// exactly this.
const QByteArray kCabecalho =
    QStringLiteral("Log de Erros do Upgrade da Bíblia Tessar\n").toUtf8() + QByteArray(39, '-') + '\n';

// The step numbers of the log's entries, in order.
QList<int> PassosNoLog(const QByteArray& log)
{
    QList<int> r;
    // "Upgrade Nro.: " is 14 bytes, so mid(14) is the number: "Upgrade Nro.: 11" gives 11.
    for (const QByteArray& linha : log.split('\n'))
        if (linha.startsWith("Upgrade Nro.: ")) r << linha.mid(14).toInt();
    return r;
}

} // namespace

class TstUpgrade : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<PastaDadosTeste> m_pasta;
    // Both files live in the per-test data folder, so each test starts without a database or a
    // log.
    QString banco() const { return m_pasta->caminho() + QStringLiteral("BibliaTessar.db"); }
    QString log() const { return m_pasta->caminho() + QStringLiteral("ErrosUPG.log"); }
    QStringList FormaAtual()
    {
        // Built fresh on the kReferencia connection on each call; on error the list holds only the
        // error text, so the comparison fails showing it.
        const QString erro = CriaBancoTeste(m_pasta->caminho() + QStringLiteral("referencia.db"),
                                            QStringLiteral("velutrino"), kReferencia);
        if (!erro.isEmpty()) return {erro};
        return Forma(kReferencia);
    }

private slots:
    // Dialogs are scripted for the whole run; init clears the recorded messages so verificaVersao
    // can require none.
    void initTestCase() { RoteiroDialogos::Ativa(); }

    void init()
    {
        m_pasta = std::make_unique<PastaDadosTeste>();
        QVERIFY(m_pasta->valido());
        RoteiroDialogos::Limpa();
    }

    void cleanup()
    {
        FechaBanco(cnxBiblia);
        FechaBanco(kReferencia);
        m_pasta.reset();
    }

    void upgradeCompleto_data()
    {
        QTest::addColumn<QStringList>("preparo");
        QTest::newRow("versão 1") << QStringList();
        // With configGlobal emptied the upgrade still ends with exactly one row at version 26.
        QTest::newRow("configGlobal vazio") << QStringList{QStringLiteral("delete from configGlobal")};
    }

    void upgradeCompleto()
    {
        QFETCH(QStringList, preparo);
        QCOMPARE(CriaBancoAntigo(banco()), QString());
        QVERIFY(ExecutaTodos(preparo).ok());

        QList<QPair<int, int>> progresso;
        // Progress comes once before the first step and after each step: from version 1 to 26 that
        // is 26 calls, (0, 25) through (25, 25).
        const Resultado<ResumoUpgrade> r =
            ExecutaUpgrade(cnxBiblia, [&](int feitos, int total) { progresso << qMakePair(feitos, total); });
        QVERIFY2(r.ok(), qPrintable(r.erro()));
        QCOMPARE(r->versaoInicial, 1);
        QCOMPARE(r->versaoFinal, 26);
        QCOMPARE(r->falhas, 0);
        QCOMPARE(progresso.size(), 26);
        for (int i = 0; i < progresso.size(); ++i)
            QCOMPARE(progresso.at(i), qMakePair(i, 25));

        // The upgraded schema must equal a freshly created one.
        QCOMPARE(Forma(cnxBiblia), FormaAtual());
        QCOMPARE(PegaInteiroSQL(QStringLiteral("select count(*) from configGlobal")).valorOu({}), qint64(1));
        QCOMPARE(Versao(), 26);
        // Existing rows survive and the new columns get their values: original 1 for each
        // conhecimento row, PermiteApagar 0 for the image.
        QCOMPARE(PegaCampoSQL(QStringLiteral("select group_concat(codigo || titulo || original, ',') from "
                                             "(select * from conhecimento order by codigo)"),
                              QString())
                     .valorOu({}),
                 QStringLiteral("1Fé1,2Graça1"));
        QCOMPARE(
            PegaCampoSQL(QStringLiteral("select path || PermiteApagar from imagens"), QString()).valorOu({}),
            QStringLiteral("mapa.png0"));
        // No failure means the log holds only its header.
        QCOMPARE(LeArquivo(log()), kCabecalho);
    }

    // A statement that fails is logged under its step; the step's other statements, the
    // following steps and the version still go on.
    void falhaRegistradaContinua_data()
    {
        QTest::addColumn<QStringList>("preparo");
        QTest::addColumn<QList<int>>("passosLogados");
        QTest::addColumn<QString>("consulta");
        QTest::addColumn<QString>("esperado");
        QTest::addColumn<bool>("formaAtual");

        const QString pesquisa = QStringLiteral(
            "create table Pesquisa (Tabela text, LabelTabela text, Campo text, LabelCampo text, "
            "Ordem integer, Tamanho integer, Visivel integer not null default 0, DataType text, "
            "Opcoes text)");
        // Step 1 finds Dicionario already there and fails, yet later steps still number its row,
        // giving "1amor".
        QTest::newRow("Dicionario já existe")
            << QStringList{QStringLiteral("create table Dicionario (Palavra text, Significado text)"),
                           QStringLiteral("insert into Dicionario values ('amor', 'x')")}
            << QList<int>{1} << QStringLiteral("select Codigo || Palavra from Dicionario")
            << QStringLiteral("1amor") << true;
        // Steps 2 and 11 fail; of the Pesquisa rows only the Titulo one stays, numbered 3, the
        // place it was inserted in, while the rows naming a grupo column of Imagens in any case,
        // or Conhecimento's, are gone.
        QTest::newRow("imagens sem grupo")
            << QStringList{QStringLiteral("alter table imagens drop column grupo"),
                           pesquisa,
                           QStringLiteral("create index ix_pesquisa_tabela on Pesquisa (Tabela)"),
                           QStringLiteral("insert into Pesquisa (Tabela, Campo) values ('Imagens', 'Grupo')"),
                           QStringLiteral("insert into Pesquisa (Tabela, Campo) values ('IMAGENS', 'grupo')"),
                           QStringLiteral(
                               "insert into Pesquisa (Tabela, Campo) values ('Imagens', 'Titulo')"),
                           QStringLiteral(
                               "insert into Pesquisa (Tabela, Campo) values ('Conhecimento', 'Grupo')")}
            << QList<int>{2, 11} << QStringLiteral("select group_concat(Codigo || Campo) from Pesquisa")
            << QStringLiteral("3Titulo") << true;
        // The rebuild that numbers the rows is undone as a whole: rows and numbers stay.
        QTest::newRow("Pesquisa já numerada")
            << QStringList{QStringLiteral(
                               "create table Pesquisa (Codigo integer, Tabela text, LabelTabela text, "
                               "Campo text, LabelCampo text, Ordem integer, Tamanho integer, "
                               "Visivel integer not null default 0, DataType text, Opcoes text)"),
                           QStringLiteral("insert into Pesquisa (Codigo, Tabela) values (7, 'Livros')")}
            << QList<int>{2, 4}
            << QStringLiteral("select (select group_concat(Codigo || Tabela) from Pesquisa) || '/' || "
                              "(select count(*) from sqlite_master where name like '%upg')")
            << QStringLiteral("7Livros/0") << false;
        // Steps 9 and 14 fail with conhecimento already holding original; both rows still end with
        // original 1.
        QTest::newRow("conhecimento sem dados de origem")
            << QStringList{QStringLiteral("alter table conhecimento drop column grupo"),
                           QStringLiteral(
                               "alter table conhecimento add column original integer not null default 0")}
            << QList<int>{9, 14} << QStringLiteral("select group_concat(original) from conhecimento")
            << QStringLiteral("1,1") << true;
    }

    void falhaRegistradaContinua()
    {
        QFETCH(QStringList, preparo);
        QFETCH(QList<int>, passosLogados);
        QFETCH(QString, consulta);
        QFETCH(QString, esperado);
        QFETCH(bool, formaAtual);
        QCOMPARE(CriaBancoAntigo(banco()), QString());
        const Resultado<> p = ExecutaTodos(preparo);
        QVERIFY2(p.ok(), qPrintable(p.erro()));

        const Resultado<ResumoUpgrade> r = ExecutaUpgrade(cnxBiblia);
        QVERIFY2(r.ok(), qPrintable(r.erro()));
        // falhas counts the logged entries, one per failing step in these rows.
        QCOMPARE(r->falhas, passosLogados.size());
        QCOMPARE(Versao(), 26);
        const QByteArray texto = LeArquivo(log());
        QVERIFY(texto.startsWith(kCabecalho));
        QCOMPARE(PassosNoLog(texto), passosLogados);
        QCOMPARE(PegaCampoSQL(consulta, QString()).valorOu({}), esperado);
        if (formaAtual) QCOMPARE(Forma(cnxBiblia), FormaAtual());
    }

    void formatoDoLog_data()
    {
        QTest::addColumn<QByteArray>("existente");
        QTest::addColumn<QDateTime>("agora");
        QTest::addColumn<QByteArray>("esperado");
        const QByteArray entrada1 = "Data / Hora.: 05/03/2024 / 23:07:09\n"
                                    "Upgrade Nro.: 1\n"
                                    "Mensagem....: table Dicionario already exists\n" +
                                    QByteArray(39, '-') + "\n\n";
        // Entry layout: date as dd/MM/yyyy / HH:mm:ss, step number, SQLite's message, 39 dashes
        // and a blank line; a new log gets the header first.
        QTest::newRow("log novo") << QByteArray() << QDateTime(QDate(2024, 3, 5), QTime(23, 7, 9))
                                  << kCabecalho + entrada1;
        // An existing log is kept as it is, whatever its line ends.
        const QByteArray antigo = "Log antigo\r\n-----\r\n";
        // An existing log gets no header and its CRLF line ends stay; the entry is appended with
        // LF.
        QTest::newRow("log existente") << antigo << QDateTime(QDate(2023, 12, 31), QTime(8, 0, 1))
                                       << antigo +
                                              "Data / Hora.: 31/12/2023 / 08:00:01\nUpgrade Nro.: 1\n"
                                              "Mensagem....: table Dicionario already exists\n" +
                                              QByteArray(39, '-') + "\n\n";
    }

    void formatoDoLog()
    {
        QFETCH(QByteArray, existente);
        QFETCH(QDateTime, agora);
        QFETCH(QByteArray, esperado);
        if (!existente.isEmpty()) {
            QFile f(log());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(existente);
        }
        QCOMPARE(CriaBancoAntigo(banco()), QString());
        QVERIFY(ExecutaSQL(QStringLiteral("create table Dicionario (Palavra text, Significado text)")).ok());

        // The clock is pinned only around the run and released before any check, since a failing
        // QVERIFY returns early and would leave it fixed for later tests.
        Relogio::Fixa(agora);
        const Resultado<ResumoUpgrade> r = ExecutaUpgrade(cnxBiblia);
        Relogio::Solta();
        QVERIFY2(r.ok(), qPrintable(r.erro()));
        QCOMPARE(LeArquivo(log()), esperado);
    }

    // An interrupted run keeps the steps it recorded and rolls back the one in progress; the
    // next run starts there.
    void retomaAposInterrupcao_data()
    {
        QTest::addColumn<QString>("gatilho");
        QTest::addColumn<QString>("erro");
        QTest::addColumn<int>("parada");
        QTest::addColumn<QList<int>>("passosLogados");
        QTest::addColumn<QString>("desfeito"); // counts what the stopped step had done

        // The trigger aborts only the write of version 8: the run stops at 7, and RapidAction,
        // made by the stopped step, is rolled back with it.
        QTest::newRow("gravação da versão falha")
            << QStringLiteral("create trigger interrompe before update of versao on configGlobal "
                              "when new.versao = 8 begin select raise(abort, 'interrompido'); end")
            << QStringLiteral("interrompido") << 7 << QList<int>()
            << QStringLiteral("select count(*) from sqlite_master where name = 'RapidAction'");
        // SQLite gave up the whole transaction: the step stops instead of going on unguarded.
        QTest::newRow("transação perdida")
            << QStringLiteral("create trigger interrompe before update on conhecimento "
                              "begin select raise(rollback, 'disco cheio'); end")
            << QStringLiteral("disco cheio") << 16 << QList<int>{16}
            << QStringLiteral(
                   "select count(*) from pragma_table_info('conhecimento') where name = 'original'");
    }

    void retomaAposInterrupcao()
    {
        QFETCH(QString, gatilho);
        QFETCH(QString, erro);
        QFETCH(int, parada);
        QFETCH(QList<int>, passosLogados);
        QFETCH(QString, desfeito);
        QCOMPARE(CriaBancoAntigo(banco()), QString());
        QVERIFY(ExecutaSQL(gatilho).ok());

        Resultado<ResumoUpgrade> r = ExecutaUpgrade(cnxBiblia);
        // The run's error is the trigger's message as given, with nothing added.
        QVERIFY(!r.ok());
        QCOMPARE(r.erro(), erro);
        QCOMPARE(Versao(), parada); // the steps recorded before the stop stay
        // layoutpadrao, dropped by CriaBancoAntigo, is present again: an earlier step added it and
        // that work stayed.
        QVERIFY(ColunasDaTabela(QStringLiteral("configPessoal")).contains(QStringLiteral("layoutpadrao")));
        QCOMPARE(PegaCampoSQL(desfeito, QString()).valorOu({}), QStringLiteral("0"));

        QVERIFY(ExecutaSQL(QStringLiteral("drop trigger interrompe")).ok());
        QList<QPair<int, int>> progresso;
        // With the trigger gone, a second run picks up at the stored version.
        r = ExecutaUpgrade(cnxBiblia, [&](int feitos, int total) { progresso << qMakePair(feitos, total); });
        QVERIFY2(r.ok(), qPrintable(r.erro()));
        QCOMPARE(r->versaoInicial, parada);
        QCOMPARE(r->falhas, 0);
        // Progress counts only the remaining steps: stopping at 7 gives (0, 19) through (19, 19).
        QCOMPARE(progresso.first(), qMakePair(0, 26 - parada));
        QCOMPARE(progresso.last(), qMakePair(26 - parada, 26 - parada));
        QCOMPARE(Versao(), 26);
        QCOMPARE(Forma(cnxBiblia), FormaAtual());
        QCOMPARE(PegaCampoSQL(QStringLiteral("select group_concat(original) from conhecimento"), QString())
                     .valorOu({}),
                 QStringLiteral("1,1"));
        // The log holds only the first run's entries and the second run adds none; the abort at
        // version 8 leaves no entry at all.
        QCOMPARE(PassosNoLog(LeArquivo(log())), passosLogados);
    }

    void verificaVersao_data()
    {
        // antigo picks the version-1 database; encontrada is the version read, mostrado whether
        // the upgrade ran, and versaoFinal -1 skips the version check.
        QTest::addColumn<bool>("antigo");
        QTest::addColumn<QStringList>("preparo");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("erro");
        QTest::addColumn<int>("encontrada");
        QTest::addColumn<bool>("mostrado");
        QTest::addColumn<int>("versaoFinal");

        QTest::newRow("versão 26") << false << QStringList() << true << QString() << 26 << false << 26;
        // A version above 26 is accepted and left untouched.
        QTest::newRow("versão acima de 26")
            << false << QStringList{QStringLiteral("update configGlobal set versao = 30")} << true
            << QString() << 30 << false << 30;
        QTest::newRow("versão 24")
            << false
            << QStringList{QStringLiteral("alter table configGlobal drop column Ultimo_News_Externo"),
                           QStringLiteral("alter table configGlobal drop column path_logo"),
                           QStringLiteral("update configGlobal set versao = 24")}
            << true << QString() << 24 << true << 26;
        // A database of the previous program: only the logo's column is added.
        QTest::newRow("versão 25") << false
                                   << QStringList{QStringLiteral(
                                                      "alter table configGlobal drop column path_logo"),
                                                  QStringLiteral("update configGlobal set versao = 25")}
                                   << true << QString() << 25 << true << 26;
        // An empty configGlobal reads as version 0 and is upgraded to 26.
        QTest::newRow("configGlobal vazio") << true << QStringList{QStringLiteral("delete from configGlobal")}
                                            << true << QString() << 0 << true << 26;
        // Without configGlobal the check fails with SQLite's message and no upgrade is shown.
        QTest::newRow("sem configGlobal")
            << false << QStringList{QStringLiteral("drop table configGlobal")} << false
            << QStringLiteral("no such table: configGlobal") << 0 << false << -1;
        // The upgrade starts at version 1 but every version write is refused, so the check fails
        // and version 1 stays.
        QTest::newRow("gravação da versão falha")
            << true
            << QStringList{QStringLiteral("create trigger falha before update on configGlobal "
                                          "begin select raise(abort, 'disco protegido'); end")}
            << false << QStringLiteral("disco protegido") << 1 << true << 1;
    }

    void verificaVersao()
    {
        QFETCH(bool, antigo);
        QFETCH(QStringList, preparo);
        QFETCH(bool, ok);
        QFETCH(QString, erro);
        QFETCH(int, encontrada);
        QFETCH(bool, mostrado);
        QFETCH(int, versaoFinal);
        QCOMPARE(antigo ? CriaBancoAntigo(banco()) : CriaBancoTeste(banco()), QString());
        const Resultado<> p = ExecutaTodos(preparo);
        QVERIFY2(p.ok(), qPrintable(p.erro()));
        // Raw bytes before the check; when no upgrade is shown the file must be unchanged.
        const QByteArray antes = LeArquivo(banco());

        const Resultado<VerificacaoVersao> r = VerificaVersaoBanco();
        QCOMPARE(r.ok(), ok);
        QCOMPARE(r.erro(), erro);
        if (r) {
            QCOMPARE(r->versaoEncontrada, encontrada);
            QCOMPARE(r->upgradeMostrado, mostrado);
        }
        if (versaoFinal >= 0) QCOMPARE(Versao(), versaoFinal);
        // The log file exists exactly when the upgrade was shown.
        QCOMPARE(QFile::exists(log()), mostrado);
        if (!mostrado) QCOMPARE(LeArquivo(banco()), antes);
        // No dialog message in any row, errors included.
        QVERIFY(RoteiroDialogos::Mensagens().isEmpty());
    }

    void janela()
    {
        QCOMPARE(CriaBancoTeste(banco()), QString());
        // Version 25 with path_logo dropped: a single step remains.
        QVERIFY(ExecutaTodos({QStringLiteral("alter table configGlobal drop column path_logo"),
                              QStringLiteral("update configGlobal set versao = 25")})
                    .ok());

        TfrmUpgrade janela;
        BT_CONTROLE(lbStatus, QLabel, janela, QStringLiteral("lbStatus"));
        BT_CONTROLE(pgbStatus, QProgressBar, janela, QStringLiteral("pgbStatus"));
        BT_CONTROLE(btnFechar, QPushButton, janela, QStringLiteral("btnFechar"));
        QCOMPARE(janela.windowTitle(), QStringLiteral("Upgrade do Banco de Dados"));
        QCOMPARE(lbStatus->text(),
                 QStringLiteral("Realizando upgrade no banco de dados. Por favor aguarde..."));
        QVERIFY(lbStatus->alignment() & Qt::AlignHCenter);
        QCOMPARE(btnFechar->text(), QStringLiteral("&OK"));
        // Before showing, OK is disabled and the progress text hidden; the upgrade starts once the
        // window is shown.
        QVERIFY(!btnFechar->isEnabled());
        QVERIFY(!pgbStatus->isTextVisible());

        janela.show();
        // Polls until the window reports the run finished.
        QTRY_VERIFY(janela.terminado());
        QVERIFY2(janela.resultado().ok(), qPrintable(janela.resultado().erro()));
        // One step, from 25 to 26, gives maximum and value 1.
        QCOMPARE(pgbStatus->maximum(), 1);
        QCOMPARE(pgbStatus->value(), 1);
        QCOMPARE(lbStatus->text(),
                 QStringLiteral("As atualizações do banco de dados foram feitas com sucesso. "
                                "Clique em OK para abrir a Bíblia Tessar."));
        QVERIFY(btnFechar->isEnabled());
        QCOMPARE(Versao(), 26);
        QCOMPARE(Forma(cnxBiblia), FormaAtual());
        // OK accepts the dialog and hides it.
        btnFechar->click();
        QCOMPARE(janela.result(), int(QDialog::Accepted));
        QVERIFY(!janela.isVisible());
    }

    // An entry that does not fit on the disk is reported and the log keeps what it had.
    void logComDiscoCheio()
    {
        // First entry written normally; the file as it stands is the baseline.
        LogUpgrade log(this->log());
        QVERIFY(log.registra(3, QStringLiteral("primeira")).ok());
        const QByteArray antes = LeArquivo(this->log());
        Resultado<> r;
        {
            // DiscoCheio is scoped so the full-disk condition ends before the checks.
            DiscoCheio cheio(antes.size());
            QVERIFY(cheio.ativo());
            r = log.registra(4, QStringLiteral("segunda"));
        }
        QVERIFY(!r.ok());
        // The error names the log's path.
        QVERIFY2(r.erro().contains(this->log()), qPrintable(r.erro()));
        QCOMPARE(LeArquivo(this->log()), antes);
        // The in-memory contents do not take the refused entry either.
        QCOMPARE(log.conteudo(), antes);
        // No other file starting with ErrosUPG.log is left in the folder.
        QCOMPARE(
            QDir(m_pasta->caminho()).entryList({QStringLiteral("ErrosUPG.log*")}, QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("ErrosUPG.log")});
    }
};

// QTEST_MAIN builds a full application because the window test shows a dialog.
QTEST_MAIN(TstUpgrade)
#include "tst_upgrade.moc"
