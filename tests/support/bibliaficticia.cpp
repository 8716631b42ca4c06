/*
 * Builds placeholder Bible content for the tests. CriaBibliaFicticia fills the livros and biblia
 * tables on the open default connection inside one transaction, numbering verses consecutively
 * across all books in TabelaLivros order. It then adds a settings row for user 1 and loads that
 * user's settings into the program state. CriaTraducaoFicticia writes a separate SQLite file in
 * the translations folder through its own named connection, and announces the translation only
 * when every step succeeded. TextoFicticio and CodigoVersiculo let tests predict what the builders
 * stored.
 */
#include "support/bibliaficticia.h"

#include "base/estado.h"
#include "biblia/livros.h"
#include "biblia/traducoes.h"
#include "banco/conexao.h"
#include "banco/configuracoes.h"
#include "banco/esquema.h"
#include "banco/modulobiblia.h"
#include "banco/sql.h"

#include <QDir>
#include <QSqlDatabase>

// With ("GN", 1, 2) this gives " Texto GN 1:2 ". The blank on each side matches the padding the
// builders store.
QString TextoFicticio(const QString& sigla, int capitulo, int versiculo)
{
    return QStringLiteral(" Texto %1 %2:%3 ").arg(sigla).arg(capitulo).arg(versiculo);
}

// Looks the verse up on the default connection by book, chapter and verse. When no row matches,
// valorOu({}) yields a default qint64, that is 0.
qint64 CodigoVersiculo(const QString& sigla, int capitulo, int versiculo)
{
    return PegaInteiroSQL(
               QStringLiteral("select codigo from biblia where livro = ? and capitulo = ? and versiculo = ?"),
               {sigla, capitulo, versiculo})
        .valorOu({});
}

QString CriaBibliaFicticia(int versiculosPorCapitulo)
{
    // Any failing statement returns its error at once, before confirma, so nothing is confirmed
    // and no settings are loaded.
    Transacao t;
    if (!t.iniciada()) return t.erro();
    // One running code for every book keeps verse codes unique across the whole Bible: at 3 verses
    // per chapter, GN 1:1..1:3 get 1..3 and GN 2:1 gets 4.
    qint64 codigo = 0;
    for (const Livro& l : TabelaLivros) {
        const QString sigla = SiglaLivro(l);
        // The versiculos column is chapters times verses per chapter; a book of 4 chapters at 3
        // verses records 12.
        Resultado<> r = ExecutaSQL(
            QStringLiteral("insert into livros (codigo, livro, nome, capitulos, versiculos, "
                           "testamento) values (?, ?, ?, ?, ?, ?)"),
            {l.codigo, sigla, NomeLivro(l), l.capitulos, l.capitulos * versiculosPorCapitulo, l.testamento});
        if (!r) return r.erro();
        for (int c = 1; c <= l.capitulos; ++c)
            for (int v = 1; v <= versiculosPorCapitulo; ++v) {
                r = ExecutaSQL(
                    QStringLiteral("insert into biblia (codigo, livro, capitulo, versiculo, texto, "
                                   "maxVersiculo) values (?, ?, ?, ?, ?, ?)"),
                    {++codigo, sigla, c, v, TextoFicticio(sigla, c, v), versiculosPorCapitulo});
                if (!r) return r.erro();
            }
    }
    // The settings row for user 1 uses fixed literal values. Only the font is bound as a
    // parameter; its text holds name=value pairs separated by CR LF.
    const Resultado<> u = ExecutaSQL(
        QStringLiteral(
            "insert into configPessoal (usuario, CorSelecaoVersiculo, CorFundoBiblia, CorLinha1, CorLinha2, "
            "FonteBiblia, ModoCopia, UsaAspas, UsaNro, TipoBiblia, widthPnlBiblia) "
            "values (1, 16764057, 16777215, 15066597, 16777215, ?, 2, 0, 1, 'P', 0)"),
        {QStringLiteral("font=Tahoma\r\nsize=10\r\ncolor=0\r\nstyle=[]")});
    if (!u) return u.erro();
    const Resultado<> fim = t.confirma();
    if (!fim) return fim.erro();
    // UsuarioAtual is set before loading, so the user-scoped load reads the row just committed for
    // user 1.
    Estado().UsuarioAtual = 1;
    const Resultado<> c = CarregaConfiguracoes(EscopoConfig::Usuario);
    return c ? QString() : c.erro();
}

QString CriaTraducaoFicticia(const QString& abreviacao, const QString& prefixo, int versiculosPorCapitulo,
                             const QHash<QString, int>& outros)
{
    // The folder is made before any connection is added, so this early failure leaves nothing
    // open.
    if (!QDir().mkpath(PastaTraducoes())) return QStringLiteral("sem pasta de traduções");
    const QString cnx = QStringLiteral("traducaoFicticia");
    QString erro;
    {
        // The braces end this QSqlDatabase handle before FechaBanco runs on the same connection
        // name.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), cnx);
        db.setDatabaseName(ArquivoTraducao(abreviacao));
        if (!db.open()) return QStringLiteral("não abriu");
        // After the first error every later call is a no-op. The first failure is therefore the
        // one reported, and "commit" is never sent after it.
        auto executa = [&](const QString& sql, const QVariantList& valores = {}) {
            if (!erro.isEmpty()) return;
            if (const Resultado<ExecucaoSQL> r = ExecutaSQL(sql, valores, cnx); !r) erro = r.erro();
        };
        executa(QStringLiteral("begin"));
        // Only the commands that create livros, biblia and the ix_biblia_ indexes are copied,
        // matched by prefix. The trailing blank in the table prefixes keeps longer table names
        // from matching.
        for (const QString& c : ComandosEsquemaAtual())
            for (const char* inicio :
                 {"create table livros ", "create table biblia ", "create index ix_biblia_"})
                if (c.startsWith(QLatin1String(inicio))) executa(c);
        qint64 codigo = 0;
        for (const Livro& l : TabelaLivros) {
            const QString sigla = SiglaLivro(l);
            executa(
                QStringLiteral("insert into livros (codigo, livro, nome, capitulos, versiculos, testamento) "
                               "values (?, ?, ?, ?, ?, ?)"),
                {l.codigo, sigla, NomeLivro(l), l.capitulos, 0, l.testamento});
            for (int c = 1; c <= l.capitulos; ++c) {
                // Per-chapter override keyed "SIGLA c": with outros {"GN 1": 4}, GN 1 gets four
                // verses and every other chapter gets versiculosPorCapitulo. maxVersiculo stores
                // that chapter's own count.
                const int n = outros.value(QStringLiteral("%1 %2").arg(sigla).arg(c), versiculosPorCapitulo);
                for (int v = 1; v <= n; ++v)
                    executa(QStringLiteral("insert into biblia (codigo, livro, capitulo, versiculo, texto, "
                                           "maxVersiculo) values (?, ?, ?, ?, ?, ?)"),
                            {++codigo, sigla, c, v,
                             QStringLiteral(" %1 %2 %3:%4 ").arg(prefixo, sigla).arg(c).arg(v), n});
            }
        }
        InformacoesModulo info;
        info.nome = prefixo;
        info.descricao = QStringLiteral("Tradução %1").arg(prefixo);
        info.idioma = QStringLiteral("xx");
        info.licenca = QStringLiteral("Licença de teste");
        info.copyright = QStringLiteral("(C) Ninguém");
        // Guarded so the module information is not written after an earlier failure.
        if (erro.isEmpty())
            if (const Resultado<> r = GravaInformacoesModulo(info, cnx); !r) erro = r.erro();
        executa(QStringLiteral("commit"));
    }
    FechaBanco(cnx);
    // Only a translation written without error is announced.
    if (erro.isEmpty()) AvisoTraducoes::Avisa();
    return erro;
}
