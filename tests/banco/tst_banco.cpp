// Opening outcomes, bound values, the Access-style LIKE, ucase and transactions.
#include "banco/conexao.h"
#include "banco/esquema.h"
#include "banco/funcoessql.h"
#include "banco/motor.h"
#include "banco/sql.h"
#include "base/ordem.h"
#include "support/ambiente.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QtTest>

class TesteBanco : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { PULA_SEM_SERVIDOR(); }
    void cleanup() { FechaBanco(cnxBiblia); }

    void enderecoDoServidor_data();
    void enderecoDoServidor();
    void dialetoDasTabelas_data();
    void dialetoDasTabelas();
    void insercaoDevolveORowid();

    void aberturaDistingueFalhas_data();
    void aberturaDistingueFalhas();
    void valoresComCaracteresEspeciaisSaoGuardadosIntactos_data();
    void valoresComCaracteresEspeciaisSaoGuardadosIntactos();
    void likeAoEstiloAccess_data();
    void likeAoEstiloAccess();
    void likeNoSqlComEscape();
    void ucaseConverteAcentuadas();
    void colacaoPortuguesa_data();
    void colacaoPortuguesa();
    void ordenaNomesComColacao();
    void transacaoDesfazTudoOuNada();
    void transacaoAninhadaViraSavepoint();
    void pegaCampoSemLinhaDevolveVazio();
    void esquemaAtualTemAVersaoDoPrograma();
    void condicoesDitasEmPortugues_data();
    void condicoesDitasEmPortugues();
    void danificadoRecusadoAntesDeGravar();
    void danificadoRecusadoEmCadaCaminho_data();
    void danificadoRecusadoEmCadaCaminho();
    void fechamentoLimpoMarcaOArquivo();
};

namespace {

QByteArray LeTudo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A test database whose table t spans many pages, damaged.
QString CriaBancoDanificado(const QString& caminho)
{
    QString erro = CriaBancoTeste(caminho, QStringLiteral("certa"));
    if (!erro.isEmpty()) return erro;
    if (const Resultado<ExecucaoSQL> r = ExecutaSQL(QStringLiteral("create table t (x)")); !r)
        return r.erro();
    FechaBanco(cnxBiblia);
    return DanificaBanco(caminho, QStringLiteral("certa"));
}

} // namespace

// Each condition comes from SQLite itself; the user reads what happened and what to do, then
// the provider's own text.
void TesteBanco::condicoesDitasEmPortugues_data()
{
    QTest::addColumn<int>("condicao");
    QTest::addColumn<QString>("provedor");
    QTest::addColumn<QString>("inicio");
    QTest::newRow("ocupado") << int(CondicaoBanco::Ocupado) << "database is locked"
                             << "O banco de dados está sendo usado por outro programa";
    QTest::newRow("somente leitura") << int(CondicaoBanco::SomenteLeitura)
                                     << "attempt to write a readonly database"
                                     << "O banco de dados não pode ser alterado: o arquivo ou a pasta";
    QTest::newRow("disco cheio") << int(CondicaoBanco::Cheio) << "database or disk is full"
                                 << "O disco está cheio";
    QTest::newRow("danificado") << int(CondicaoBanco::Danificado) << "database disk image is malformed"
                                << "O arquivo do banco de dados está danificado";
}

void TesteBanco::condicoesDitasEmPortugues()
{
    SO_ARQUIVO();
    QFETCH(int, condicao);
    QFETCH(QString, provedor);
    QFETCH(QString, inicio);
    const auto c = CondicaoBanco(condicao);
    QTemporaryDir dir;
    const QString banco = dir.filePath(QStringLiteral("BibliaTessar.db"));
    const QString outra = QStringLiteral("outraConexao");
    const auto limpa = qScopeGuard([&] {
        FechaBanco(outra);
        DefineEsperaBancoOcupado(5000);
    });
    Resultado<ExecucaoSQL> r;
    if (c == CondicaoBanco::Danificado) {
        QCOMPARE(CriaBancoDanificado(banco), QString());
        // Opened below the checks, as a database that went bad while in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), cnxBiblia);
        db.setDatabaseName(banco);
        QVERIFY(db.open());
        r = ExecutaSQL(QStringLiteral("update danificada set x = 1"));
    } else {
        QCOMPARE(CriaBancoTeste(banco), QString());
        QVERIFY(ExecutaSQL(QStringLiteral("create table t (x)")).ok());
        if (c == CondicaoBanco::Ocupado) {
            DefineEsperaBancoOcupado(50);
            QVERIFY(AbreBanco(outra, banco, QStringLiteral("velutrino")).ok());
            QVERIFY(ExecutaSQL(QStringLiteral("begin exclusive"), {}, outra).ok());
            QVERIFY(ExecutaSQL(QStringLiteral("insert into t values (1)"), {}, outra).ok());
            // Opening while the other holds the file says the same.
            FechaBanco(cnxBiblia);
            QCOMPARE(TipoFalhaAbertura(AbreBanco(cnxBiblia, banco, QStringLiteral("velutrino")), banco),
                     FalhaAbertura::Ocupado);
            QVERIFY(ExecutaSQL(QStringLiteral("rollback"), {}, outra).ok());
            QVERIFY(AbreBanco(cnxBiblia, banco, QStringLiteral("velutrino")).ok());
            QVERIFY(ExecutaSQL(QStringLiteral("begin exclusive"), {}, outra).ok());
            QVERIFY(ExecutaSQL(QStringLiteral("insert into t values (1)"), {}, outra).ok());
        }
        if (c == CondicaoBanco::SomenteLeitura) {
            FechaBanco(cnxBiblia);
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), cnxBiblia);
            db.setDatabaseName(banco);
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            QVERIFY(db.open());
        }
        if (c == CondicaoBanco::Cheio) {
            const qint64 paginas = PegaInteiroSQL(QStringLiteral("pragma page_count")).valorOu(0);
            QVERIFY(
                ExecutaSQL(QStringLiteral("pragma max_page_count = ") + QString::number(paginas + 1)).ok());
        }
        r = ExecutaSQL(QStringLiteral("insert into t values (zeroblob(100000))"));
    }
    QVERIFY(!r.ok());
    QCOMPARE(r.erro(), FraseCondicao(c) + QStringLiteral(" Mensagem do banco de dados: ") + provedor);
    QVERIFY2(r.erro().startsWith(inicio), qPrintable(r.erro()));
    QCOMPARE(CondicaoDoTexto(r.erro()), c);
    // A transaction says the same.
    if (c == CondicaoBanco::Ocupado) {
        Transacao t;
        QVERIFY(!t.iniciada());
        QCOMPARE(CondicaoDoTexto(t.erro()), c);
    }
}

// A damaged file is found at opening, before anything is written: the connection is closed
// again and the file keeps every byte.
void TesteBanco::danificadoRecusadoAntesDeGravar()
{
    SO_ARQUIVO();
    QTemporaryDir dir;
    const QString banco = dir.filePath(QStringLiteral("BibliaTessar.db"));
    QCOMPARE(CriaBancoDanificado(banco), QString());
    const QByteArray antes = LeTudo(banco);
    const Resultado<> r = AbreBanco(cnxBiblia, banco, QStringLiteral("certa"));
    QVERIFY(!r.ok());
    QCOMPARE(TipoFalhaAbertura(r, banco), FalhaAbertura::Danificado);
    QVERIFY2(r.erro().startsWith(FraseCondicao(CondicaoBanco::Danificado) +
                                 QStringLiteral(" Mensagem do banco de dados: ")),
             qPrintable(r.erro()));
    QVERIFY(!QSqlDatabase::contains(cnxBiblia));
    QVERIFY(!ExecutaSQL(QStringLiteral("delete from danificada")).ok());
    QCOMPARE(LeTudo(banco), antes);
    QVERIFY(!QFileInfo::exists(banco + QStringLiteral("-journal")));
    // The password is still checked first.
    QCOMPARE(TipoFalhaAbertura(AbreBanco(cnxBiblia, banco, QStringLiteral("errada")), banco),
             FalhaAbertura::SenhaInvalida);
}

// Opening skips the page-by-page check only for a file closed cleanly and not changed since;
// every other history checks every page.
void TesteBanco::danificadoRecusadoEmCadaCaminho_data()
{
    QTest::addColumn<QString>("caso");
    QTest::newRow("alterado fora do programa") << "fora";
    QTest::newRow("fim sem fechamento") << "sem_marca";
    QTest::newRow("gravação interrompida") << "diario";
}

void TesteBanco::danificadoRecusadoEmCadaCaminho()
{
    SO_ARQUIVO();
    QFETCH(QString, caso);
    QTemporaryDir dir;
    const QString banco = dir.filePath(QStringLiteral("BibliaTessar.db"));
    const QString marca = banco + QStringLiteral("-fechado");
    QCOMPARE(CriaBancoDanificado(banco), QString());
    QVERIFY(QFileInfo::exists(marca));
    if (caso == QLatin1String("sem_marca")) QVERIFY(QFile::remove(marca));
    if (caso == QLatin1String("diario")) {
        // Size and change counter as at the close; only the journal left behind tells.
        QFile f(banco);
        QVERIFY(f.open(QIODevice::ReadWrite));
        const QList<QByteArray> guardado = LeTudo(marca).trimmed().split(' ');
        QVERIFY(f.setFileTime(QDateTime::fromMSecsSinceEpoch(guardado.value(1).toLongLong()),
                              QFileDevice::FileModificationTime));
        f.close();
        QFile diario(banco + QStringLiteral("-journal"));
        QVERIFY(diario.open(QIODevice::WriteOnly));
    }
    const Resultado<> r = AbreBanco(cnxBiblia, banco, QStringLiteral("certa"));
    QCOMPARE(TipoFalhaAbertura(r, banco), FalhaAbertura::Danificado);
    // A damaged file is never vouched for by a close.
    QVERIFY(!QFileInfo::exists(marca));
}

// A clean close marks the file; the next opening takes the mark away until the next clean close.
void TesteBanco::fechamentoLimpoMarcaOArquivo()
{
    SO_ARQUIVO();
    QTemporaryDir dir;
    const QString banco = dir.filePath(QStringLiteral("BibliaTessar.db"));
    const QString marca = banco + QStringLiteral("-fechado");
    QCOMPARE(CriaBancoTeste(banco, QStringLiteral("certa")), QString());
    FechaBanco(cnxBiblia);
    QVERIFY(!QFileInfo::exists(marca)); // a new file was never checked
    QVERIFY(AbreBanco(cnxBiblia, banco, QStringLiteral("certa")).ok());
    FechaBanco(cnxBiblia);
    QVERIFY(QFileInfo::exists(marca));
    QVERIFY(AbreBanco(cnxBiblia, banco, QStringLiteral("certa")).ok());
    QVERIFY(!QFileInfo::exists(marca));
    // A second connection on the same file: the mark waits for the last one to close.
    QVERIFY(AbreBanco(QStringLiteral("segunda"), banco, QStringLiteral("certa")).ok());
    QVERIFY(ExecutaSQL(QStringLiteral("create table t (x)")).ok());
    FechaBanco(QStringLiteral("segunda"));
    QVERIFY(!QFileInfo::exists(marca));
    FechaBanco(cnxBiblia);
    QVERIFY(QFileInfo::exists(marca));
    // A failed password check leaves the mark alone.
    QVERIFY(!AbreBanco(cnxBiblia, banco, QStringLiteral("errada")).ok());
    QVERIFY(QFileInfo::exists(marca));
}

void TesteBanco::aberturaDistingueFalhas_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<int>("falha");
    QTest::newRow("ok") << "ok" << int(FalhaAbertura::Nenhuma);
    QTest::newRow("arquivo ausente") << "ausente" << int(FalhaAbertura::NaoEncontrado);
    QTest::newRow("pasta ausente") << "pasta_ausente" << int(FalhaAbertura::NaoEncontrado);
    QTest::newRow("senha errada") << "senha" << int(FalhaAbertura::SenhaInvalida);
    QTest::newRow("caminho é pasta") << "pasta" << int(FalhaAbertura::Outra);
    QTest::newRow("arquivo vazio") << "vazio" << int(FalhaAbertura::Outra);
    QTest::newRow("não é banco") << "texto" << int(FalhaAbertura::Outra);
    QTest::newRow("sqlite sem tabela de senha") << "estranho" << int(FalhaAbertura::Outra);
}

void TesteBanco::aberturaDistingueFalhas()
{
    QFETCH(QString, caso);
    QFETCH(int, falha);
    if (TesteNoServidor() && caso != QLatin1String("ok") && caso != QLatin1String("senha"))
        QSKIP("Só para o banco em arquivo (SQLite).");
    QTemporaryDir dir;
    const QString banco = dir.filePath(QStringLiteral("BibliaTessar.db"));
    QCOMPARE(CriaBancoTeste(banco, QStringLiteral("certa")), QString());
    FechaBanco(cnxBiblia);

    QString caminho = EnderecoBancoTeste(banco);
    QString senha = QStringLiteral("certa");
    if (caso == QLatin1String("ausente")) caminho = dir.filePath(QStringLiteral("outro.db"));
    if (caso == QLatin1String("pasta_ausente")) caminho = dir.filePath(QStringLiteral("nada/outro.db"));
    if (caso == QLatin1String("senha")) senha = QStringLiteral("Certa");
    if (caso == QLatin1String("pasta")) caminho = dir.path();
    if (caso == QLatin1String("vazio") || caso == QLatin1String("texto")) {
        caminho = dir.filePath(QStringLiteral("x.db"));
        QFile f(caminho);
        QVERIFY(f.open(QIODevice::WriteOnly));
        if (caso == QLatin1String("texto")) f.write("isto não é um banco de dados");
    }
    if (caso == QLatin1String("estranho")) {
        caminho = dir.filePath(QStringLiteral("y.db"));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("tmp"));
            db.setDatabaseName(caminho);
            QVERIFY(db.open());
            QSqlQuery(db).exec(QStringLiteral("create table t (x)"));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("tmp"));
    }
    const qint64 tamanhoAntes = QFileInfo(caminho).size();

    const Resultado<> r = AbreBanco(cnxBiblia, caminho, senha);
    QCOMPARE(int(TipoFalhaAbertura(r, caminho)), falha);
    if (caso == QLatin1String("ausente")) QCOMPARE(r.erro(), TextoArquivoNaoEncontrado(caminho));
    if (caso == QLatin1String("pasta_ausente")) QCOMPARE(r.erro(), TextoCaminhoInvalido(caminho));
    if (caso == QLatin1String("senha")) QCOMPARE(r.erro(), QStringLiteral("Senha inválida"));
    if (falha == int(FalhaAbertura::Outra)) QVERIFY(!r.erro().isEmpty());
    // A failed open never creates or changes the file.
    if (caso == QLatin1String("ausente")) QVERIFY(!QFile::exists(caminho));
    if (caso == QLatin1String("vazio")) QCOMPARE(QFileInfo(caminho).size(), tamanhoAntes);
    QCOMPARE(Conexao().isOpen(), r.ok());
}

void TesteBanco::valoresComCaracteresEspeciaisSaoGuardadosIntactos_data()
{
    QTest::addColumn<QString>("valor");
    QTest::newRow("aspas duplas") << QStringLiteral("diz \"olá\"");
    QTest::newRow("aspas simples") << QStringLiteral("d'água");
    QTest::newRow("curingas") << QStringLiteral("100% _certo_");
    QTest::newRow("sql") << QStringLiteral("x\"; drop table favoritos; --");
    QTest::newRow("colchetes") << QStringLiteral("[a-z]");
    QTest::newRow("emoji e quebra") << QStringLiteral("linha 1\r\nlinha 2 🙏");
    QTest::newRow("longo") << QString(10000, QChar(u'é'));
}

void TesteBanco::valoresComCaracteresEspeciaisSaoGuardadosIntactos()
{
    QFETCH(QString, valor);
    QTemporaryDir dir;
    QCOMPARE(CriaBancoTeste(dir.filePath(QStringLiteral("b.db"))), QString());
    QVERIFY(ExecutaSQL(QStringLiteral("insert into favoritos (codigo, descricao, usuario) values (1, ?, 1)"),
                       {valor}));
    QVERIFY(ExecutaSQL(
        QStringLiteral("insert into favoritos (codigo, descricao, usuario) values (2, 'outro', 1)")));
    QCOMPARE(PegaCampoSQL(QStringLiteral("select descricao from favoritos where codigo = 1"),
                          QStringLiteral("descricao"))
                 .valorOu({}),
             valor);
    // Found by equality and by a LIKE with the value escaped: exactly one row, the right one.
    QCOMPARE(PegaInteiroSQL(QStringLiteral("select count(*) from favoritos where descricao = ?"), {valor})
                 .valorOu({}),
             1);
    QString escapado = valor;
    escapado.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"))
        .replace(QLatin1Char('['), QStringLiteral("\\["));
    QCOMPARE(
        PegaInteiroSQL(QStringLiteral("select count(*) from favoritos where descricao like ? escape '\\'"),
                       {escapado})
            .valorOu({}),
        1);
    QCOMPARE(PegaInteiroSQL(QStringLiteral("select count(*) from favoritos")).valorOu({}), 2);
}

void TesteBanco::likeAoEstiloAccess_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("padrao");
    QTest::addColumn<bool>("casa");
    QTest::newRow("maiúsculas") << "Carla chorou"
                                << "%CARLA%" << true;
    QTest::newRow("acentuada sem caixa") << "ÉDEN"
                                         << "éden" << true;
    QTest::newRow("acento conta") << "Éden"
                                  << "eden" << false;
    QTest::newRow("ç") << "CORAÇÃO"
                       << "%coração%" << true;
    QTest::newRow("um caractere") << "amor"
                                  << "am_r" << true;
    QTest::newRow("um caractere falta") << "amr"
                                        << "am_r" << false;
    QTest::newRow("classe pontuação") << " luz, "
                                      << "% luz[,(.);:?!]%" << true;
    QTest::newRow("classe não casa") << " luzes "
                                     << "% luz[,(.);:?!]%" << false;
    QTest::newRow("faixa") << "b7"
                           << "[a-c][0-9]" << true;
    QTest::newRow("faixa maiúscula") << "B7"
                                     << "[a-c]7" << true;
    QTest::newRow("negada") << "x"
                            << "[!abc]" << true;
    QTest::newRow("negada casa letra") << "A"
                                       << "[!abc]" << false;
    QTest::newRow("colchete sem fim") << "[abc"
                                      << "[abc" << true;
    QTest::newRow("vários %") << "abcabcabd"
                              << "%a%b%d" << true;
    QTest::newRow("sem curinga é igualdade") << "amor "
                                             << "amor" << false;
    QTest::newRow("vazio") << ""
                           << "%" << true;
    QTest::newRow("emoji") << "paz 🕊 sempre"
                           << "%🕊%" << true;
    QTest::newRow("patológico") << QString(200, QLatin1Char('a'))
                                << QString(30, QLatin1Char('%')) + QStringLiteral("b") << false;
}

void TesteBanco::likeAoEstiloAccess()
{
    QFETCH(QString, texto);
    QFETCH(QString, padrao);
    QFETCH(bool, casa);
    QCOMPARE(LikeAccess(texto, padrao), casa);

    QTemporaryDir dir;
    QCOMPARE(CriaBancoTeste(dir.filePath(QStringLiteral("b.db"))), QString());
    QCOMPARE(PegaInteiroSQL(QStringLiteral("select ? like ?"), {texto, padrao}).valorOu({}), casa ? 1 : 0);
}

void TesteBanco::likeNoSqlComEscape()
{
    QTemporaryDir dir;
    QCOMPARE(CriaBancoTeste(dir.filePath(QStringLiteral("b.db"))), QString());
    QCOMPARE(PegaInteiroSQL(QStringLiteral("select '50%' like '50!%' escape '!'")).valorOu({}), 1);
    QCOMPARE(PegaInteiroSQL(QStringLiteral("select '500' like '50!%' escape '!'")).valorOu({}), 0);
    QCOMPARE(PegaInteiroSQL(QStringLiteral("select null like 'a'")).valorOu({}), 0);
}

void TesteBanco::ucaseConverteAcentuadas()
{
    QTemporaryDir dir;
    QCOMPARE(CriaBancoTeste(dir.filePath(QStringLiteral("b.db"))), QString());
    QCOMPARE(PegaCampoSQL(QStringLiteral("select ucase(?) as u"), QStringLiteral("u"),
                          {QStringLiteral("êxodo, jó, ação")})
                 .valorOu({}),
             QStringLiteral("ÊXODO, JÓ, AÇÃO"));
}

void TesteBanco::colacaoPortuguesa_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("sinal"); // of a compared with b
    QTest::newRow("acento junto da letra") << "Éden"
                                           << "Zé" << -1;
    QTest::newRow("maiúscula acentuada antes de b") << "Ávila"
                                                    << "b" << -1;
    QTest::newRow("caixa ignorada") << "ana"
                                    << "ANA" << 0;
    QTest::newRow("caixa ignorada com acento") << "ÉTER"
                                               << "éter" << 0;
    QTest::newRow("acento depois da letra sem acento") << "e"
                                                       << "é" << -1;
    QTest::newRow("acento antes da letra seguinte") << "é"
                                                    << "f" << -1;
    QTest::newRow("cedilha junto do c") << "ação"
                                        << "acz" << -1;
    QTest::newRow("palavra menor primeiro") << "Jó"
                                            << "João" << -1;
    QTest::newRow("vazio primeiro") << ""
                                    << "a" << -1;
}

void TesteBanco::colacaoPortuguesa()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, sinal);
    auto sinalDe = [](int n) { return n < 0 ? -1 : n > 0 ? 1 : 0; };
    QCOMPARE(sinalDe(ComparaPortugues(a, b)), sinal);
    QCOMPARE(sinalDe(ComparaPortugues(b, a)), -sinal);

    QTemporaryDir dir;
    QCOMPARE(CriaBancoTeste(dir.filePath(QStringLiteral("b.db"))), QString());
    const QString comColacao =
        QStringLiteral("select case when ? collate portugues < ? then -1 when ? collate portugues = ? then 0 "
                       "else 1 end");
    QCOMPARE(PegaInteiroSQL(comColacao, {a, b, a, b}).valorOu(99), sinal);
    QCOMPARE(ComColacaoPortugues(QStringLiteral("x")), QStringLiteral("x collate portugues"));
}

void TesteBanco::ordenaNomesComColacao()
{
    QTemporaryDir dir;
    QCOMPARE(CriaBancoTeste(dir.filePath(QStringLiteral("b.db"))), QString());
    QVERIFY(ExecutaSQL(QStringLiteral("create table nomes (nome text)")));
    const QStringList nomes = {QStringLiteral("Ávila"), QStringLiteral("Zé"),     QStringLiteral("Éden"),
                               QStringLiteral("beta"),  QStringLiteral("Ana"),    QStringLiteral("éter"),
                               QStringLiteral("Óleo"),  QStringLiteral("Josué"),  QStringLiteral("João"),
                               QStringLiteral("Jó"),    QStringLiteral("Gênesis")};
    for (const QString& n : nomes)
        QVERIFY(ExecutaSQL(QStringLiteral("insert into nomes values (?)"), {n}));
    QSqlQuery q = CriaQuery(QStringLiteral("select nome from nomes order by ") +
                            ComColacaoPortugues(QStringLiteral("nome")));
    QVERIFY(q.exec());
    QStringList lidos;
    while (q.next())
        lidos << q.value(0).toString();
    const QStringList esperado = {QStringLiteral("Ana"),  QStringLiteral("Ávila"), QStringLiteral("beta"),
                                  QStringLiteral("Éden"), QStringLiteral("éter"),  QStringLiteral("Gênesis"),
                                  QStringLiteral("Jó"),   QStringLiteral("João"),  QStringLiteral("Josué"),
                                  QStringLiteral("Óleo"), QStringLiteral("Zé")};
    QCOMPARE(lidos, esperado);
    QStringList emC = nomes;
    std::sort(emC.begin(), emC.end(), MenorPortugues);
    QCOMPARE(emC, esperado);
}

void TesteBanco::transacaoDesfazTudoOuNada()
{
    QTemporaryDir dir;
    QCOMPARE(CriaBancoTeste(dir.filePath(QStringLiteral("b.db"))), QString());
    {
        Transacao t;
        QVERIFY(t.iniciada());
        for (int i = 1; i <= 9; ++i)
            QVERIFY(ExecutaSQL(QStringLiteral("insert into coresDestaque values (?, 1, 6)"), {i}));
        QVERIFY(!ExecutaSQL(QStringLiteral("insert into tabelaQueNaoExiste values (1)")));
        // leaving without confirma(): everything rolls back
    }
    QCOMPARE(PegaInteiroSQL(QStringLiteral("select count(*) from coresDestaque")).valorOu({}), 0);
    {
        Transacao t;
        for (int i = 1; i <= 10; ++i)
            QVERIFY(ExecutaSQL(QStringLiteral("insert into coresDestaque values (?, 1, 6)"), {i}));
        QVERIFY(t.confirma());
    }
    QCOMPARE(PegaInteiroSQL(QStringLiteral("select count(*) from coresDestaque")).valorOu({}), 10);
}

void TesteBanco::transacaoAninhadaViraSavepoint()
{
    QTemporaryDir dir;
    QCOMPARE(CriaBancoTeste(dir.filePath(QStringLiteral("b.db"))), QString());
    Transacao externa;
    QVERIFY(ExecutaSQL(QStringLiteral("insert into coresDestaque values (1, 1, 6)")));
    {
        Transacao interna;
        QVERIFY(interna.iniciada());
        QVERIFY(ExecutaSQL(QStringLiteral("insert into coresDestaque values (2, 1, 6)")));
    } // inner rolled back alone
    QVERIFY(externa.confirma());
    QCOMPARE(PegaInteiroSQL(QStringLiteral("select count(*) from coresDestaque")).valorOu({}), 1);
}

void TesteBanco::pegaCampoSemLinhaDevolveVazio()
{
    QTemporaryDir dir;
    QCOMPARE(CriaBancoTeste(dir.filePath(QStringLiteral("b.db"))), QString());
    const Resultado<QString> vazio = PegaCampoSQL(QStringLiteral("select nome from usuarios where login = ?"),
                                                  QStringLiteral("nome"), {QStringLiteral("NINGUÉM")});
    QVERIFY2(vazio, qPrintable(vazio.erro()));
    QCOMPARE(*vazio, QString());
    const Resultado<QString> semColuna =
        PegaCampoSQL(QStringLiteral("select nada from usuarios"), QStringLiteral("nada"), {});
    // The provider's own words, SQLite's or PostgreSQL's.
    QVERIFY2(!semColuna && (semColuna.erro().contains(QStringLiteral("no such column")) ||
                            semColuna.erro().contains(QStringLiteral("column \"nada\" does not exist"))),
             qPrintable(semColuna.erro()));
    const Resultado<> r = ExecutaSQL(QStringLiteral("create table usuarios (x text)"));
    QVERIFY2(!r.ok() && r.erro().contains(QStringLiteral("already exists")), qPrintable(r.erro()));
    QVERIFY(!PegaCampoBoolSQL(QStringLiteral("select 0 as b"), QStringLiteral("b")).valorOu({}));
    QVERIFY(PegaCampoBoolSQL(QStringLiteral("select 'true' as b"), QStringLiteral("b")).valorOu({}));
    QVERIFY(PegaCampoBoolSQL(QStringLiteral("select -1 as b"), QStringLiteral("b")).valorOu({}));
}

void TesteBanco::esquemaAtualTemAVersaoDoPrograma()
{
    QTemporaryDir dir;
    QCOMPARE(CriaBancoTeste(dir.filePath(QStringLiteral("b.db"))), QString());
    QCOMPARE(PegaInteiroSQL(QStringLiteral("select versao from configGlobal")).valorOu({}),
             qint64(VersaoBancoAtual));
    const QStringList tabelas = TabelasDoBanco();
    for (const char* t :
         {"livros",          "biblia",       "dicionario",     "pesquisa",      "referencias",
          "configglobal",    "configlocal",  "configpessoal",  "formsize",      "rapidaction",
          "buscassalvas",    "codigos",      "usuarios",       "anotacoes",     "coresdestaque",
          "favoritos",       "datashow",     "datashowlista",  "devocionais",   "devocionaisimagens",
          "oracoes",         "planejamento", "compromissos",   "planosleitura", "leitura",
          "leituracapitulo", "biblioteca",   "capituloslidos", "planoleitura",  "conhecimento",
          "imagens",         "mapascidades"})
        QVERIFY2(tabelas.contains(QString::fromLatin1(t)), t);
    QVERIFY(ColunasDaTabela(QStringLiteral("configPessoal")).contains(QStringLiteral("widthpnlbiblia")));
}

void TesteBanco::enderecoDoServidor_data()
{
    QTest::addColumn<QString>("endereco");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("porta");
    QTest::addColumn<QString>("banco");
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<QString>("tls");
    QTest::addColumn<QString>("canonico"); // empty: refused
    QTest::newRow("mínimo") << "postgresql://ana@servidor/igreja"
                            << "servidor" << 5432 << "igreja"
                            << "ana"
                            << ""
                            << "postgresql://ana@servidor/igreja";
    QTest::newRow("porta e tls") << "postgresql://ana@10.0.0.5:6543/igreja?sslmode=verify-full"
                                 << "10.0.0.5" << 6543 << "igreja"
                                 << "ana"
                                 << "verify-full"
                                 << "postgresql://ana@10.0.0.5:6543/igreja?sslmode=verify-full";
    QTest::newRow("socket") << "postgresql://bt@/teste?host=/tmp/pasta%20x&port=55432"
                            << "/tmp/pasta x" << 55432 << "teste"
                            << "bt"
                            << ""
                            << "postgresql://bt@/teste?host=/tmp/pasta%20x&port=55432";
    QTest::newRow("postgres://") << "postgres://ana@servidor/igreja"
                                 << "servidor" << 5432 << "igreja"
                                 << "ana"
                                 << ""
                                 << "postgresql://ana@servidor/igreja";
    QTest::newRow("senha no endereço") << "postgresql://ana:segredo@servidor/igreja"
                                       << "" << 0 << ""
                                       << ""
                                       << ""
                                       << "";
    QTest::newRow("sem banco") << "postgresql://ana@servidor/"
                               << "" << 0 << ""
                               << ""
                               << ""
                               << "";
    QTest::newRow("tls desconhecido") << "postgresql://ana@servidor/igreja?sslmode=talvez"
                                      << "" << 0 << ""
                                      << ""
                                      << ""
                                      << "";
    QTest::newRow("parâmetro estranho") << "postgresql://ana@servidor/igreja?password=x"
                                        << "" << 0 << ""
                                        << ""
                                        << ""
                                        << "";
}

// The address names the server database; the password is never part of it.
void TesteBanco::enderecoDoServidor()
{
    QFETCH(QString, endereco);
    QFETCH(QString, host);
    QFETCH(int, porta);
    QFETCH(QString, banco);
    QFETCH(QString, usuario);
    QFETCH(QString, tls);
    QFETCH(QString, canonico);
    QVERIFY(EhEnderecoServidor(endereco));
    QVERIFY(!EhEnderecoServidor(QStringLiteral("/home/ana/postgresql/BibliaTessar.db")));
    const Resultado<EnderecoServidor> e = LeEnderecoServidor(endereco);
    if (canonico.isEmpty()) {
        QVERIFY(!e);
        QVERIFY2(e.erro().contains(QStringLiteral("não é válido")), qPrintable(e.erro()));
        QVERIFY(!e.erro().contains(QStringLiteral("segredo")) ||
                endereco.contains(QStringLiteral("segredo")));
        return;
    }
    QVERIFY2(e, qPrintable(e.erro()));
    QCOMPARE(e->host, host);
    QCOMPARE(e->porta, porta);
    QCOMPARE(e->banco, banco);
    QCOMPARE(e->usuario, usuario);
    QCOMPARE(e->modoTls, tls);
    QCOMPARE(TextoEnderecoServidor(*e), canonico);
    QCOMPARE(LeEnderecoServidor(canonico).valorOu({}).banco, banco);
    QVERIFY(!ChaveCofreServidor(*e).contains(QStringLiteral("sslmode")));
}

void TesteBanco::dialetoDasTabelas_data()
{
    QTest::addColumn<QString>("sqlite");
    QTest::addColumn<QString>("postgresql");
    QTest::newRow("chave automática")
        << "create table Dicionario (Codigo integer primary key autoincrement, Palavra text)"
        << "create table Dicionario (Codigo bigint generated by default as identity primary key, Palavra "
           "text, "
           "rowid bigint generated always as (Codigo) stored unique)";
    QTest::newRow("chave inteira") << "create table livros (codigo integer primary key, nome text)"
                                   << "create table livros (codigo bigint generated by default as identity "
                                      "primary key, nome text, rowid bigint generated always as (codigo) "
                                      "stored unique)";
    QTest::newRow("sem chave")
        << "create table imagens (codigo integer, imagem blob, n integer not null default 0)"
        << "create table imagens (codigo bigint, imagem bytea, n bigint not null default 0, "
           "rowid bigint generated by default as identity unique)";
    QTest::newRow("coluna nova") << "alter table imagens add column PermiteApagar integer not null default 0"
                                 << "alter table imagens add column PermiteApagar bigint not null default 0";
    QTest::newRow("índice") << "create index ix_a on a (b)"
                            << "create index ix_a on a (b)";
}

// Tables are written once, in SQLite's words; the server gets the same columns, plus the rowid
// that statements "by rowid" rely on.
void TesteBanco::dialetoDasTabelas()
{
    QFETCH(QString, sqlite);
    QFETCH(QString, postgresql);
    QCOMPARE(DDLDoMotor(sqlite, Motor::SQLite), sqlite);
    QCOMPARE(DDLDoMotor(sqlite, Motor::PostgreSQL), postgresql);
}

// An insert tells which row it made on both engines; the row is then found, changed and deleted
// by that rowid, and rows read back in the order they were inserted.
void TesteBanco::insercaoDevolveORowid()
{
    QTemporaryDir dir;
    QCOMPARE(CriaBancoTeste(dir.filePath(QStringLiteral("b.db"))), QString());
    QList<qint64> rowids;
    for (const char* d : {"c", "a", "b"}) {
        const Resultado<ExecucaoSQL> r = ExecutaSQL(
            QStringLiteral(
                "insert into DataShowLista (codigoDataShow, referencia, usuario) values (1, ?, 1)"),
            {QString::fromLatin1(d)});
        QVERIFY2(r, qPrintable(r.erro()));
        QVERIFY(r->ultimoId.isValid());
        QCOMPARE(UltimoCodigoInserido().valorOu(-1), r->ultimoId.toLongLong());
        rowids << r->ultimoId.toLongLong();
    }
    QSqlQuery q =
        CriaQuery(QStringLiteral("select referencia from DataShowLista order by ") + ColunaOrdemInsercao());
    QVERIFY(q.exec());
    QString ordem;
    while (q.next())
        ordem += q.value(0).toString();
    QCOMPARE(ordem, QStringLiteral("cab"));
    QVERIFY(
        ExecutaSQL(QStringLiteral("update DataShowLista set texto = 'x' where rowid = ?"), {rowids.at(1)}));
    QCOMPARE(PegaCampoSQL(QStringLiteral("select referencia from DataShowLista where texto = 'x'"),
                          QStringLiteral("referencia"))
                 .valorOu({}),
             QStringLiteral("a"));
    QVERIFY(ExecutaSQL(QStringLiteral("delete from DataShowLista where rowid = ?"), {rowids.at(0)}));
    QCOMPARE(PegaInteiroSQL(QStringLiteral("select count(*) from DataShowLista")).valorOu({}), 2);
    // A table keyed by its code: the rowid is the code, on both engines.
    const Resultado<ExecucaoSQL> u =
        ExecutaSQL(QStringLiteral("insert into usuarios (login, nome) values ('ANA', 'Ana')"));
    QVERIFY2(u, qPrintable(u.erro()));
    QCOMPARE(PegaInteiroSQL(QStringLiteral("select codigo from usuarios where login = 'ANA'")).valorOu({}),
             u->ultimoId.toLongLong());
    QVERIFY(!ColunasDaTabela(QStringLiteral("usuarios")).contains(QStringLiteral("rowid")));
}

QTEST_GUILESS_MAIN(TesteBanco)
#include "tst_banco.moc"
