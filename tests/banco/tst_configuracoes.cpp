/*
 * Checks that settings written one at a time through GravaConfiguracao, or as a batch through
 * GravaConfiguracoes, reach the right table and column of a fresh test database and read back
 * through CarregaConfiguracoes. init builds the database, resets the shared Estado and Config
 * objects, and makes rows for the computer and for users 1 and 2. It also adds triggers that log
 * each updated row per table into registro, so a test can count the updates and see their order.
 * cleanup closes the connection and resets the shared objects again, so no test sees another's
 * state. The cases cover batching by scope, rollback of a failed batch, adding a missing column,
 * and keeping other users' rows untouched.
 */
#include "base/configuracoes.h"
#include "base/estado.h"
#include "base/sistema.h"
#include "banco/configuracoes.h"
#include "banco/sql.h"
#include "support/ambiente.h"

#include <QSignalSpy>
#include <QtTest>
#include <memory>

namespace {

// A value of the setting's type that differs from what a new row holds.
QVariant OutroValor(const DefinicaoConfig& d, int semente)
{
    // Each case gives a value unlike a new row's. Texto embeds both the seed and the column name,
    // so two seeds never clash. Inteiro is 1000 plus the seed, so seed 3 gives 1003.
    switch (d.tipo) {
    case TipoConfig::Texto:
        return QStringLiteral("valor %1 de %2").arg(semente).arg(d.coluna);
    case TipoConfig::Inteiro:
        return 1000 + semente;
    case TipoConfig::Logico:
        // Only the negation of the initial value is sure to differ, so every seed gives the same
        // boolean, and the batch write repeats the single one.
        return !d.inicial.toBool();
    case TipoConfig::Fonte:
        // A font travels as a list of key=value lines; variasDeUmaVez shows such a list stored as
        // one text joined by CRLF.
        return QStringList{QStringLiteral("font=Outra %1").arg(semente),
                           QStringLiteral("size=%1").arg(semente), QStringLiteral("color=255"),
                           QStringLiteral("style=[fsBold]")};
    }
    return {};
}

qint64 Inteiro(const QString& sql, const QVariantList& valores = {})
{
    // -1 stands for a failed query, so a comparison against a real value fails instead of passing
    // on a default.
    return PegaInteiroSQL(sql, valores).valorOu(-1);
}

QString Texto(const QString& sql, const QString& campo)
{
    // The marker text only makes a failed query show up in a comparison; it matches none of the
    // values these tests expect.
    return PegaCampoSQL(sql, campo).valorOu(QStringLiteral("<erro>"));
}

} // namespace

class TestConfiguracoes : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void idaEVoltaDeCadaConfiguracao();
    void variasDeUmaVez();
    void falhaDesfazTudo();
    void colunaNovaNumaGravacaoConjunta();
    void outroUsuarioNaoMuda();

private:
    std::unique_ptr<PastaDadosTeste> m_pasta;
};

void TestConfiguracoes::init()
{
    m_pasta = std::make_unique<PastaDadosTeste>();
    QVERIFY(m_pasta->valido());
    // A non-empty result is the error message, shown when the check fails.
    const QString erro = CriaBancoTeste(m_pasta->caminho() + QStringLiteral("BibliaTessar.db"));
    QVERIFY2(erro.isEmpty(), qPrintable(erro));
    // The shared program state and in-memory settings are reset before user 1 is named current, so
    // nothing from an earlier test leaks in.
    Estado() = EstadoPrograma();
    Config().limpa();
    Estado().UsuarioAtual = 1;
    // Rows for the computer and for users 1 and 2 must exist before any write; user 2's row is
    // what outroUsuarioNaoMuda checks stays put.
    QVERIFY(GaranteConfigComputador().ok());
    QVERIFY(GaranteConfigUsuario(1).ok());
    QVERIFY(GaranteConfigUsuario(2).ok());
    // Each table gets a log of the updates it receives, in order.
    QVERIFY(ExecutaSQL(QStringLiteral("create table registro (n integer primary key, tabela text)")).ok());
    // One trigger per table appends the table's name to registro after every updated row.
    // registro's integer primary key numbers the entries, so ordering by n gives the order in
    // which the updates ran.
    for (const QString& t :
         {QStringLiteral("configLocal"), QStringLiteral("configGlobal"), QStringLiteral("configPessoal")})
        QVERIFY(ExecutaSQL(QStringLiteral("create trigger log_%1 after update on %1 for each row begin "
                                          "insert into registro (tabela) values ('%1'); end")
                               .arg(t))
                    .ok());
}

void TestConfiguracoes::cleanup()
{
    // The connection is closed before the temporary folder goes, and the shared objects are reset
    // so the next test starts clean.
    FechaBanco(cnxBiblia);
    m_pasta.reset();
    Estado() = EstadoPrograma();
    Config().limpa();
}

void TestConfiguracoes::idaEVoltaDeCadaConfiguracao()
{
    // One at a time and all at once: every setting of the table reaches its column and reads back.
    ValoresConfig todos;
    int semente = 1;
    // Odd seeds go to the single writes and even seeds to the batch: the first setting gets 1 and
    // 2, the second gets 3 and 4.
    for (const DefinicaoConfig& d : TabelaConfiguracoes()) {
        const QVariant v = OutroValor(d, semente++);
        QVERIFY2(GravaConfiguracao(d.chave, v).ok(), qPrintable(d.coluna));
        todos.append({d.chave, OutroValor(d, semente++)});
    }
    for (int vez = 0; vez < 2; ++vez) {
        // Pass 0 checks what the single writes left; pass 1 writes the batch over them and checks
        // that instead.
        if (vez == 1) QVERIFY(GravaConfiguracoes(todos).ok());
        // Clearing memory first means every value checked came back from the database through all
        // three scopes.
        Config().limpa();
        for (EscopoConfig e : {EscopoConfig::Computador, EscopoConfig::Instalacao, EscopoConfig::Usuario})
            QVERIFY(CarregaConfiguracoes(e).ok());
        // s steps by 2 from 1, repeating the odd seeds of the single writes.
        int s = 1;
        for (const DefinicaoConfig& d : TabelaConfiguracoes()) {
            const QVariant esperado = vez == 0 ? OutroValor(d, s) : todos.at(int(d.chave)).second;
            s += 2;
            QVERIFY2(Config().valor(d.chave) == esperado,
                     qPrintable(d.coluna + QStringLiteral(": ") + Config().valor(d.chave).toString()));
        }
    }
}

void TestConfiguracoes::variasDeUmaVez()
{
    using C = Configuracao;
    QSignalSpy alteradas(&Config(), &Configuracoes::alterada);
    const ValoresConfig valores{
        {C::CorFundoBiblia, 255},
        {C::TipoBiblia, QStringLiteral("F")},
        {C::PedirBackup, false},
        {C::MailPorta, 587},
        {C::MailSMTP, QStringLiteral("smtp.exemplo")},
        {C::FonteBiblia, QStringList{QStringLiteral("font=Serif"), QStringLiteral("size=12")}},
    };
    QVERIFY(GravaConfiguracoes(valores).ok());
    // One update per run of one scope, in the order given.
    Resultado<QSqlQuery> q = AbreConsulta(QStringLiteral("select tabela from registro order by n"));
    QVERIFY(q.ok());
    QSqlQuery consulta = std::move(*q);
    QStringList ordem;
    while (consulta.next())
        ordem << consulta.value(0).toString();
    // Adjacent settings of one scope share one update. The two personal ones come first, then the
    // local one, then the global one or ones. FonteBiblia follows as a second personal update
    // because it is not next to the other personal settings.
    QCOMPARE(ordem, (QStringList{QStringLiteral("configPessoal"), QStringLiteral("configLocal"),
                                 QStringLiteral("configGlobal"), QStringLiteral("configPessoal")}));
    QCOMPARE(Texto(QStringLiteral("select TipoBiblia from configPessoal where usuario = 1"),
                   QStringLiteral("TipoBiblia")),
             QStringLiteral("F"));
    QCOMPARE(Inteiro(QStringLiteral("select mailPorta from configGlobal")), qint64(587));
    QCOMPARE(Texto(QStringLiteral("select FonteBiblia from configPessoal where usuario = 1"),
                   QStringLiteral("FonteBiblia")),
             QStringLiteral("font=Serif\r\nsize=12"));
    // Local settings are keyed by the computer's id; false is stored as 0.
    QCOMPARE(Inteiro(QStringLiteral("select pedirBackup from configLocal where computador = ?"),
                     {PegaIdComputador()}),
             qint64(0));
    QCOMPARE(Config().inteiro(C::CorFundoBiblia), 255);
    QCOMPARE(Config().texto(C::MailSMTP), QStringLiteral("smtp.exemplo"));
    // Only a lower bound on the change signals is checked, not one per setting.
    QVERIFY(alteradas.count() >= 5);
}

void TestConfiguracoes::falhaDesfazTudo()
{
    using C = Configuracao;
    // Loading first makes the "before" values the database's own.
    QVERIFY(CarregaConfiguracoes(EscopoConfig::Usuario).ok());
    QVERIFY(CarregaConfiguracoes(EscopoConfig::Computador).ok());
    const int corAntes = Config().inteiro(C::CorFundoBiblia);
    const bool backupAntes = Config().logico(C::PedirBackup);
    // Every update of configGlobal now aborts. The global settings come third in this batch, after
    // a personal update and a local update that have already run, so those two must be undone.
    QVERIFY(ExecutaSQL(QStringLiteral("create trigger falha before update on configGlobal begin "
                                      "select raise(abort, 'gravação recusada'); end"))
                .ok());
    QSignalSpy alteradas(&Config(), &Configuracoes::alterada);
    const Resultado<> r = GravaConfiguracoes({{C::CorFundoBiblia, corAntes + 1},
                                              {C::PedirBackup, !backupAntes},
                                              {C::MailEmail, QStringLiteral("a@b")},
                                              {C::MailPermiteSemTLS, true},
                                              {C::FonteBiblia, QStringList{QStringLiteral("font=X")}}});
    QVERIFY(!r.ok());
    QVERIFY2(r.erro().contains(QStringLiteral("gravação recusada")), qPrintable(r.erro()));
    // Nothing of the earlier scopes stayed, in the database or in memory.
    QCOMPARE(Inteiro(QStringLiteral("select count(*) from registro")), qint64(0));
    QCOMPARE(Inteiro(QStringLiteral("select CorFundoBiblia from configPessoal where usuario = 1")),
             qint64(corAntes));
    QCOMPARE(Config().inteiro(C::CorFundoBiblia), corAntes);
    QCOMPARE(Config().logico(C::PedirBackup), backupAntes);
    // A failed batch emits no alterada at all, not even for the scopes written before the abort.
    QCOMPARE(alteradas.count(), 0);
    // The column a newer setting brought went back with the rest.
    QVERIFY(!ExecutaSQL(QStringLiteral("select mailPermiteSemTLS from configGlobal")).ok());
}

void TestConfiguracoes::colunaNovaNumaGravacaoConjunta()
{
    // A database from before the setting existed: saving the options adds its column.
    using C = Configuracao;
    // The test database starts without this column.
    QVERIFY(!ExecutaSQL(QStringLiteral("select mailPermiteSemTLS from configGlobal")).ok());
    QVERIFY(GravaConfiguracoes({{C::MailSMTP, QStringLiteral("smtp.exemplo")}, {C::MailPermiteSemTLS, true}})
                .ok());
    // The batch added the column and stored true as 1.
    QCOMPARE(Inteiro(QStringLiteral("select mailPermiteSemTLS from configGlobal")), qint64(1));
    QVERIFY(Config().logico(C::MailPermiteSemTLS));
}

void TestConfiguracoes::outroUsuarioNaoMuda()
{
    // The value is read before the write, so the check does not depend on what a new row holds.
    const QString antes = Texto(QStringLiteral("select FonteBiblia from configPessoal where usuario = 2"),
                                QStringLiteral("FonteBiblia"));
    QVERIFY(GravaConfiguracoes({{Configuracao::FonteBiblia, QStringList{QStringLiteral("font=Mono")}},
                                {Configuracao::CorLinha1, 77}})
                .ok());
    QCOMPARE(Texto(QStringLiteral("select FonteBiblia from configPessoal where usuario = 2"),
                   QStringLiteral("FonteBiblia")),
             antes);
    // User 2's CorLinha1 must still be 15066597, not the 77 written for user 1.
    QCOMPARE(Inteiro(QStringLiteral("select CorLinha1 from configPessoal where usuario = 2")),
             qint64(15066597));
}

QTEST_GUILESS_MAIN(TestConfiguracoes)
#include "tst_configuracoes.moc"
