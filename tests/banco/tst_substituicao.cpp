// Replacing the Bible text of an open database: user rows follow their verse by book, chapter and
// verse across a change of versification, and a cancel leaves the old text.
#include "base/estado.h"
#include "biblia/destaques.h"
#include "biblia/geracaotexto.h"
#include "biblia/livros.h"
#include "banco/conexao.h"
#include "banco/construtor/substituicao.h"
#include "banco/modulobiblia.h"
#include "banco/sql.h"
#include "support/ambiente.h"
#include "support/bibliaficticia.h"

#include <QtTest>

namespace {

// A module in memory: three verses a chapter, except the chapters given with another count.
BibliaModulo Modulo(const QHash<QString, int>& versosDoCapitulo)
{
    // Builds an in-memory module. Each book takes its chapter count from TabelaLivros, and each
    // chapter has three verses unless the hash gives another count. For example, {"GN 1", 4} gives
    // Genesis 1 verses 1 to 4 and adds one verse to Genesis.
    BibliaModulo b;
    b.nome = QStringLiteral("Neutro");
    b.descricao = QStringLiteral("Texto neutro de teste");
    b.versao = QStringLiteral("2.0");
    b.licenca = QStringLiteral("Licença de teste");
    b.versificacao = QStringLiteral("Teste");
    for (int i = 0; i < NumeroLivros; ++i) {
        const Livro& l = TabelaLivros[i];
        const QString sigla = SiglaLivro(l);
        b.livros[i].capitulos = l.capitulos;
        for (int c = 1; c <= l.capitulos; ++c) {
            // The key is the book abbreviation, a blank and the chapter, as in "LV 1". A chapter
            // missing from the hash gets 3.
            const int n = versosDoCapitulo.value(QStringLiteral("%1 %2").arg(sigla).arg(c), 3);
            b.livros[i].versiculos += n;
            // Every verse gets text, so comTexto grows by the same count as versiculos.
            b.livros[i].comTexto += n;
            for (int v = 1; v <= n; ++v)
                b.versiculos.push_back(
                    {i, c, v, n, QStringLiteral("Novo %1 %2:%3").arg(sigla).arg(c).arg(v)});
        }
    }
    return b;
}

// Returns the single integer the query yields, or -1 when PegaInteiroSQL has no value.
qint64 Conta(const QString& sql, const QVariantList& valores = {})
{
    return PegaInteiroSQL(sql, valores).valorOu(-1);
}

// Returns the verse code of a row, found in anotacoes by its anotacao text and in any other table
// by cor. The table name is written into the SQL.
qint64 CodigoDe(const QString& tabela, const QString& texto)
{
    return Conta(QStringLiteral("select codigoVersiculo from %1 where %2 = ?")
                     .arg(tabela, tabela == QLatin1String("anotacoes") ? QStringLiteral("anotacao")
                                                                       : QStringLiteral("cor")),
                 {texto});
}

} // namespace

class TesteSubstituicao : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void linhasSeguemOVersiculo();
    void cancelarMantemOTextoAntigo();
    void outraConexaoGravaDuranteASubstituicao_data();
    void outraConexaoGravaDuranteASubstituicao();
    void listaSoAsBibliasInstaladas();

private:
    // Held by pointer so that init can create a fresh data folder for each test and cleanup can
    // drop it after the database is closed.
    std::unique_ptr<PastaDadosTeste> m_pasta;
};

// Starts each test from a fresh program state and database with a fictitious Bible, then adds user
// rows to follow through a replacement.
void TesteSubstituicao::init()
{
    Estado() = EstadoPrograma();
    m_pasta = std::make_unique<PastaDadosTeste>();
    QCOMPARE(CriaBancoTeste(m_pasta->caminho() + QStringLiteral("BibliaTessar.db")), QString());
    QCOMPARE(CriaBibliaFicticia(3), QString());
    // A highlight after the chapter that grows, annotations on a verse that stays and on one
    // the new text lacks, a favourite on that one too (favourites name their verse).
    const QList<std::pair<QString, QVariantList>> linhas = {
        {QStringLiteral("insert into coresDestaque (codigoVersiculo, usuario, cor) values (?, 1, 255)"),
         {CodigoVersiculo(QStringLiteral("GN"), 2, 1)}},
        {QStringLiteral("insert into coresDestaque (codigoVersiculo, usuario, cor) values (?, 1, 77)"),
         {CodigoVersiculo(QStringLiteral("AP"), 22, 3)}},
        {QStringLiteral("insert into anotacoes (codigoVersiculo, anotacao, usuario) values (?, 'fica', 1)"),
         {CodigoVersiculo(QStringLiteral("LV"), 1, 2)}},
        {QStringLiteral(
             "insert into anotacoes (codigoVersiculo, anotacao, usuario) values (?, 'sem verso', 1)"),
         {CodigoVersiculo(QStringLiteral("LV"), 1, 3)}},
        {QStringLiteral(
             "insert into favoritos (codigo, descricao, livro, capitulo, versiculo, usuario) values "
             "(1, 'favorito', 'LV', 1, 3, 1)"),
         {}},
    };
    // QVERIFY returns from init on the first insert that fails, so a later test never runs on
    // partial rows.
    for (const auto& [sql, valores] : linhas)
        QVERIFY(ExecutaSQL(sql, valores).ok());
}

void TesteSubstituicao::cleanup()
{
    // The database connection is closed before its folder is removed.
    FechaBanco(cnxBiblia);
    m_pasta.reset();
}

// Replaces the text with one where GN 1 has four verses and LV 1 two. It then checks each user row
// by reference, returns to the plain layout and checks the orphan is reattached.
void TesteSubstituicao::linhasSeguemOVersiculo()
{
    // Genesis 1 gains a verse (every later code moves), Leviticus 1 loses its third.
    const int geracao = GeracaoTextoBiblia();
    const Resultado<RelatorioSubstituicao> r =
        SubstituiBiblia(Modulo({{QStringLiteral("GN 1"), 4}, {QStringLiteral("LV 1"), 2}}));
    QVERIFY2(r.ok(), qPrintable(r.erro()));
    QCOMPARE(GeracaoTextoBiblia(), geracao + 1); // copies of the old text in memory are stale
    QCOMPARE(r->versiculos, int(Conta(QStringLiteral("select count(*) from biblia"))));
    // The two highlights and the "fica" annotation found their verses. The orphaned annotation and
    // the favourite on LV 1:3 are the two reported without a verse.
    QCOMPARE(r->linhasLigadas, 3);
    QCOMPARE(r->linhasSemVersiculo, 2); // the annotation and the favourite on Leviticus 1:3
    QCOMPARE(Conta(QStringLiteral("select maxVersiculo from biblia where livro = 'GN' and capitulo = 1")), 4);
    // The 27 chapters of Leviticus at three verses each, less the verse the new text drops.
    QCOMPARE(Conta(QStringLiteral("select versiculos from livros where livro = 'LV'")), 3LL * 27 - 1);

    // CodigoVersiculo is evaluated after the replacement, so each check confirms the row points to
    // the same reference under the new numbering.
    QCOMPARE(CodigoDe(QStringLiteral("coresDestaque"), QStringLiteral("255")),
             CodigoVersiculo(QStringLiteral("GN"), 2, 1));
    QCOMPARE(CodigoDe(QStringLiteral("coresDestaque"), QStringLiteral("77")),
             CodigoVersiculo(QStringLiteral("AP"), 22, 3));
    QCOMPARE(CodigoDe(QStringLiteral("anotacoes"), QStringLiteral("fica")),
             CodigoVersiculo(QStringLiteral("LV"), 1, 2));
    // The stored verse text carries a blank on each side.
    QCOMPARE(PegaCampoSQL(QStringLiteral("select texto from biblia where codigo = ?"),
                          QStringLiteral("texto"), {CodigoVersiculo(QStringLiteral("GN"), 2, 1)})
                 .valorOu({}),
             QStringLiteral(" Novo GN 2:1 "));
    // Kept, under a code of no verse, remembered with its reference.
    const qint64 orfao = CodigoDe(QStringLiteral("anotacoes"), QStringLiteral("sem verso"));
    // A row whose verse is gone keeps a negative code instead of being deleted.
    QVERIFY(orfao < 0);
    // versiculosAusentes ties that negative code to LV 1:3, which lets a later text reattach the
    // row.
    QCOMPARE(Conta(QStringLiteral("select count(*) from versiculosAusentes where codigoVersiculo = ? and "
                                  "livro = 'LV' and capitulo = 1 and versiculo = 3"),
                   {orfao}),
             1);
    QCOMPARE(Conta(QStringLiteral("select count(*) from favoritos")), 1);
    const InformacoesModulo info = LeInformacoesModulo();
    QCOMPARE(info.nome, QStringLiteral("Neutro"));
    QCOMPARE(info.versao, QStringLiteral("2.0"));
    QCOMPARE(info.licenca, QStringLiteral("Licença de teste"));

    // Back to a text that has Leviticus 1:3: the remembered annotation finds its verse again.
    const Resultado<RelatorioSubstituicao> volta = SubstituiBiblia(Modulo({}));
    QVERIFY2(volta.ok(), qPrintable(volta.erro()));
    QCOMPARE(volta->linhasSemVersiculo, 0);
    QCOMPARE(CodigoDe(QStringLiteral("anotacoes"), QStringLiteral("sem verso")),
             CodigoVersiculo(QStringLiteral("LV"), 1, 3));
    QCOMPARE(CodigoDe(QStringLiteral("coresDestaque"), QStringLiteral("255")),
             CodigoVersiculo(QStringLiteral("GN"), 2, 1));
    // Once every remembered row is reattached, no entries remain.
    QCOMPARE(Conta(QStringLiteral("select count(*) from versiculosAusentes")), 0);
}

void TesteSubstituicao::cancelarMantemOTextoAntigo()
{
    const qint64 destaque = CodigoDe(QStringLiteral("coresDestaque"), QStringLiteral("255"));
    const qint64 versos = Conta(QStringLiteral("select count(*) from biblia"));
    const int geracao = GeracaoTextoBiblia();
    // A noPasso of 2000 cancels the first time feito reaches 2000. A noPasso of -1 cancels only on
    // a call where feito equals total and more than two calls have been made.
    for (const int noPasso : {2000, -1}) { // during the verses; at the last question
        int perguntas = 0;
        const Resultado<RelatorioSubstituicao> r =
            SubstituiBiblia(Modulo({{QStringLiteral("GN 1"), 4}}), [&](int feito, int total) {
                ++perguntas;
                // Returning true lets the replacement go on, and false cancels it.
                return noPasso < 0 ? !(feito == total && perguntas > 2) : feito < noPasso;
            });
        QVERIFY(!r.ok());
        QVERIFY2(r.erro().contains(QStringLiteral("cancelada")), qPrintable(r.erro()));
        QCOMPARE(Conta(QStringLiteral("select count(*) from biblia")), versos);
        QCOMPARE(
            PegaCampoSQL(QStringLiteral("select texto from biblia where livro = 'GN' and capitulo = 2 and "
                                        "versiculo = 1"),
                         QStringLiteral("texto"))
                .valorOu({}),
            TextoFicticio(QStringLiteral("GN"), 2, 1));
        QCOMPARE(CodigoDe(QStringLiteral("coresDestaque"), QStringLiteral("255")), destaque);
        // The module information stays empty, as it was before, because a cancel writes none.
        QVERIFY(LeInformacoesModulo().vazio());
    }
    // Checked after both cancels: the text generation never moved, so copies in memory stay valid.
    QCOMPARE(GeracaoTextoBiblia(), geracao);
}

void TesteSubstituicao::outraConexaoGravaDuranteASubstituicao_data()
{
    QTest::addColumn<bool>("cancela");
    QTest::newRow("importação concluída") << false;
    QTest::newRow("importação cancelada") << true;
}

// The import runs on its own connection while the callback saves a highlight through the program's
// connection. The save must succeed whether the import completes or is cancelled.
void TesteSubstituicao::outraConexaoGravaDuranteASubstituicao()
{
    QFETCH(bool, cancela);
    // A lock held by the import would show as a wait and then a refusal, not as a hang.
    DefineEsperaBancoOcupado(300);
    const qint64 versos = Conta(QStringLiteral("select count(*) from biblia"));
    const qint64 antigo = CodigoVersiculo(QStringLiteral("RM"), 8, 2);
    // Starts as a failure, so a callback that never reaches 2000 fails the check below.
    Resultado<> gravado = Falha(QStringLiteral("não gravou"));
    const Resultado<RelatorioSubstituicao> r =
        SubstituiBibliaEmConexaoPropria(Modulo({{QStringLiteral("GN 1"), 4}}), [&](int feito, int) {
            // Another window saves a highlight through the program's own connection.
            if (feito == 2000) gravado = DestacaVersiculos({antigo}, 1, 99);
            return !(cancela && feito >= 2000);
        });
    DefineEsperaBancoOcupado(5000);
    QVERIFY2(gravado.ok(), qPrintable(gravado.erro()));
    QCOMPARE(r.ok(), !cancela);
    // The highlight exists either way; only its code depends on whether the import finished.
    QCOMPARE(Conta(QStringLiteral("select count(*) from coresDestaque where cor = 99")), 1);
    if (cancela) {
        QCOMPARE(Conta(QStringLiteral("select count(*) from biblia")), versos);
        // After a cancel the old numbering remains, so the highlight keeps the code it was saved
        // with.
        QCOMPARE(CodigoDe(QStringLiteral("coresDestaque"), QStringLiteral("99")), antigo);
    } else {
        // Saved while the new text was being written: it moved with the others.
        QCOMPARE(CodigoDe(QStringLiteral("coresDestaque"), QStringLiteral("99")),
                 CodigoVersiculo(QStringLiteral("RM"), 8, 2));
        // GN 1 gained a verse, so the code of RM 8:2 changed and the highlight moved to it.
        QVERIFY(CodigoVersiculo(QStringLiteral("RM"), 8, 2) != antigo);
    }
}

// Writes four files into mods.d and lists the folder along with one that does not exist. Only
// .conf files with the RawText or zText driver are expected. The missing folder adds nothing, and
// the results come in name order although b.conf was written first.
void TesteSubstituicao::listaSoAsBibliasInstaladas()
{
    QTemporaryDir pasta;
    QVERIFY(pasta.isValid());
    QVERIFY(QDir(pasta.path()).mkpath(QStringLiteral("mods.d")));
    const QList<std::pair<QString, QByteArray>> confs = {
        {QStringLiteral("b.conf"), "[Bbb]\nModDrv=zText\nLang=pt\nDescription=Segunda\n"},
        {QStringLiteral("a.conf"), "[Aaa]\nModDrv=RawText\nLang=en\nDescription=Primeira\n"},
        {QStringLiteral("c.conf"), "[Comentario]\nModDrv=RawCom\nDescription=Não é Bíblia\n"},
        {QStringLiteral("d.txt"), "[Outro]\nModDrv=zText\n"},
    };
    for (const auto& [nome, conteudo] : confs) {
        QFile f(QDir(pasta.path()).filePath(QStringLiteral("mods.d/") + nome));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }
    const QList<ModuloInstalado> m =
        ListaModulosInstalados({pasta.path(), QDir(pasta.path()).filePath(QStringLiteral("inexistente"))});
    QCOMPARE(m.size(), 2);
    QCOMPARE(m[0].nome, QStringLiteral("Aaa"));
    QCOMPARE(m[0].idioma, QStringLiteral("en"));
    QCOMPARE(m[0].descricao, QStringLiteral("Primeira"));
    QCOMPARE(m[1].nome, QStringLiteral("Bbb"));
    // pasta is the absolute path of the folder the module was found in.
    QCOMPARE(m[1].pasta, QDir(pasta.path()).absolutePath());
}

QTEST_GUILESS_MAIN(TesteSubstituicao)
#include "tst_substituicao.moc"
