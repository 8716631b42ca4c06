/*
 * Lists the Bible text modules found in SWORD folders and replaces the database's Bible text with
 * a module already read into memory. SubstituiBiblia writes the new verses into a connection-local
 * temporary table under its own short transaction. It then opens a second transaction that swaps
 * the text in and rewrites user rows that point at verses by code. Codes are matched through book,
 * chapter and verse; verses the new text lacks get negative codes kept in versiculosAusentes.
 * SubstituiBibliaEmConexaoPropria runs the same work on a cloned connection that it opens and
 * closes itself.
 */
#include "banco/construtor/substituicao.h"

#include "banco/conexao.h"
#include "banco/construtor/gravaversiculos.h"
#include "banco/modulobiblia.h"
#include "biblia/geracaotexto.h"
#include "biblia/livros.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <algorithm>
#include <atomic>

namespace {

// Tables that point at a verse by biblia.codigo.
const char* const kTabelasPorCodigo[] = {"anotacoes", "coresDestaque"};
// Tables that name book, chapter and verse: they need no change, only a count of the missing.
const char* const kTabelasPorReferencia[] = {"favoritos", "referencias", "DataShowLista"};

// Book abbreviation, chapter and verse that an old verse code stood for, read from biblia or from
// versiculosAusentes.
struct Referencia
{
    QString livro;
    int capitulo = 0;
    int versiculo = 0;
};

// Builds the lookup key shared by the old and the new text, e.g. book "Gn", 1, 3 gives "Gn|1|3";
// both sides must use the same abbreviations for codes to match.
QString Chave(const QString& livro, int capitulo, int versiculo)
{
    return livro + QLatin1Char('|') + QString::number(capitulo) + QLatin1Char('|') +
           QString::number(versiculo);
}

// Case-insensitive, so a table created with other capitalisation still counts as present.
bool TabelaExiste(const QString& tabela, const QString& conexao)
{
    return Conexao(conexao).tables().contains(tabela, Qt::CaseInsensitive);
}

Resultado<> Executa(const QString& sql, const QVariantList& valores, const QString& conexao)
{
    return ExecutaSQL(sql, valores, conexao);
}

} // namespace

QStringList PastasSwordPadrao()
{
    QStringList pastas;
    // An empty or unset SWORD_PATH adds nothing; the three fixed folders are always searched after
    // it.
    const QString ambiente = qEnvironmentVariable("SWORD_PATH");
    if (!ambiente.isEmpty()) pastas << ambiente;
    pastas << QDir::home().filePath(QStringLiteral(".sword")) << QStringLiteral("/usr/share/sword")
           << QStringLiteral("/usr/local/share/sword");
    return pastas;
}

QList<ModuloInstalado> ListaModulosInstalados(const QStringList& pastas)
{
    QList<ModuloInstalado> r;
    for (const QString& pasta : pastas) {
        // Only .conf files directly inside each folder's mods.d are read; a folder without mods.d
        // yields no entries.
        const QDir modsd(QDir(pasta).filePath(QStringLiteral("mods.d")));
        for (const QFileInfo& conf : modsd.entryInfoList({QStringLiteral("*.conf")}, QDir::Files)) {
            // Files over 1 MiB are skipped unread, as are those that fail to open.
            if (conf.size() > 1024 * 1024) continue;
            QFile f(conf.absoluteFilePath());
            if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) continue;
            ModuloInstalado m;
            m.pasta = QDir(pasta).absolutePath();
            QString driver;
            QTextStream ts(&f);
            while (!ts.atEnd()) {
                const QString linha = ts.readLine().trimmed();
                if (linha.startsWith(QLatin1Char('[')) && linha.endsWith(QLatin1Char(']'))) {
                    // Reading stops at a second section header, so settings of any later section
                    // cannot overwrite the first module's fields.
                    if (!m.nome.isEmpty()) break; // one module per file is what we list
                    m.nome = linha.mid(1, linha.size() - 2).trimmed();
                    continue;
                }
                const qsizetype igual = linha.indexOf(QLatin1Char('='));
                // Skips lines with no '=' and lines starting with '=' (an empty key); comments and
                // blank lines fall through here.
                if (igual <= 0) continue;
                const QString chave = linha.left(igual).trimmed();
                const QString valor = linha.mid(igual + 1).trimmed();
                if (chave == QLatin1String("ModDrv"))
                    driver = valor;
                else if (chave == QLatin1String("Lang"))
                    m.idioma = valor;
                else if (chave == QLatin1String("Description"))
                    m.descricao = valor;
            }
            // Only these four drivers, compared case-insensitively, mark a listed module; any
            // other ModDrv value, or none, leaves the file out.
            const bool biblia = driver.compare(QLatin1String("zText"), Qt::CaseInsensitive) == 0 ||
                                driver.compare(QLatin1String("zText4"), Qt::CaseInsensitive) == 0 ||
                                driver.compare(QLatin1String("RawText"), Qt::CaseInsensitive) == 0 ||
                                driver.compare(QLatin1String("RawText4"), Qt::CaseInsensitive) == 0;
            if (biblia && !m.nome.isEmpty()) r << m;
        }
    }
    // Sorted case-insensitively by name; a module present in two folders appears twice, once per
    // folder.
    std::sort(r.begin(), r.end(), [](const ModuloInstalado& a, const ModuloInstalado& b) {
        return a.nome.compare(b.nome, Qt::CaseInsensitive) < 0;
    });
    return r;
}

Resultado<RelatorioSubstituicao>
SubstituiBiblia(const BibliaModulo& b, const ProgressoSubstituicao& progresso, const QString& conexao)
{
    RelatorioSubstituicao rel;
    // Verse count, used both as the empty-module check and as the total reported to the progress
    // callback.
    const int total = int(b.versiculos.size());
    if (total == 0) return Falha(QStringLiteral("O módulo não tem versículos."));
    // An empty progress function never cancels; a set one cancels by returning false for (done,
    // total).
    auto cancelado = [&](int feito) { return progresso && !progresso(feito, total); };
    const QString textoCancelado =
        QStringLiteral("A importação foi cancelada; o texto anterior foi mantido.");
    if (cancelado(0)) return Falha(textoCancelado);

    // The new text goes to a table of this connection's own temporary store first: no lock on
    // the database is held while it is written, so other windows keep saving.
    if (const Resultado<> r = Executa(QStringLiteral("drop table if exists temp.bibliaNova"), {}, conexao);
        !r)
        return r.falha();
    if (const Resultado<> r =
            Executa(QStringLiteral("create temporary table bibliaNova (codigo integer primary "
                                   "key, livro text, capitulo integer, versiculo integer, "
                                   "texto text, maxVersiculo integer)"),
                    {}, conexao);
        !r)
        return r.falha();
    struct ApagaTemporaria
    {
        QString conexao;
        ~ApagaTemporaria()
        {
            (void)ExecutaSQL(QStringLiteral("drop table if exists temp.bibliaNova"), {}, conexao);
        }
    } apaga{conexao};
    // Abbreviation per book index; every v.livro is used as an index here, so it must lie in
    // 0..NumeroLivros-1.
    QString siglas[NumeroLivros];
    for (int i = 0; i < NumeroLivros; ++i)
        siglas[i] = SiglaLivro(TabelaLivros[i]);
    QHash<QString, qint64> novos; // book, chapter and verse -> the new code
    novos.reserve(total);
    for (int i = 0; i < total; ++i) {
        const VersiculoModulo& v = b.versiculos[size_t(i)];
        // New codes are taken to be 1-based positions in b.versiculos, e.g. the third verse maps
        // to 3; a repeated reference keeps the later position.
        novos.insert(Chave(siglas[v.livro], v.capitulo, v.versiculo), i + 1);
    }
    {
        // An explicit transaction makes the whole temporary write one commit instead of one per
        // statement.
        if (const Resultado<> r = Executa(QStringLiteral("begin"), {}, conexao); !r) return r.falha();
        // Rolls back on every return before the commit below, including a cancel from inside
        // GravaVersiculos.
        struct Encerra
        {
            QString conexao;
            bool confirmado = false;
            ~Encerra()
            {
                if (!confirmado) (void)ExecutaSQL(QStringLiteral("rollback"), {}, conexao);
            }
        } encerra{conexao};
        // Adapts the writer's (done, total) callback to ours; its total is ignored in favour of
        // the verse count.
        const Resultado<bool> gravados = GravaVersiculos(b, QStringLiteral("temp.bibliaNova"), conexao,
                                                         [&](int feito, int) { return !cancelado(feito); });
        if (!gravados) return gravados.falha();
        // A successful write that returns false means the callback asked to stop.
        if (!*gravados) return Falha(textoCancelado);
        rel.versiculos = total;
        if (const Resultado<> r = Executa(QStringLiteral("commit"), {}, conexao); !r) return r.falha();
        encerra.confirmado = true;
    }
    // Last cancel point before the database itself is touched; after this, a cancel rolls back the
    // swap transaction instead.
    if (cancelado(total)) return Falha(textoCancelado);

    // One short transaction from here on. User rows are read inside it, so a row another window
    // saved while the new text was being written moves with the others.
    Transacao t(conexao);
    // Everything from here to t.confirma() is one transaction; every early return leaves biblia
    // and the user tables unconfirmed.
    if (!t.iniciada()) return Falha(t.erro());

    // Where every verse code of the old text (and every remembered missing verse) pointed.
    QHash<qint64, Referencia> antigos;
    {
        // Old codes must be read before biblia is emptied below, since this map is the only link
        // from an old code to its reference.
        Resultado<QSqlQuery> q = AbreConsulta(
            QStringLiteral("select codigo, livro, capitulo, versiculo from biblia"), {}, conexao);
        if (!q) return q.falha();
        QSqlQuery c = std::move(*q);
        while (c.next())
            antigos.insert(c.value(0).toLongLong(),
                           {c.value(1).toString(), c.value(2).toInt(), c.value(3).toInt()});
    }
    // Remembered missing verses join antigos under their negative codes, so rows parked by an
    // earlier replacement can be reattached when the new text has their verse.
    const bool temAusentes = TabelaExiste(QStringLiteral("versiculosAusentes"), conexao);
    if (!temAusentes) {
        if (const Resultado<> r =
                Executa(QStringLiteral("create table versiculosAusentes (codigoVersiculo integer "
                                       "primary key, livro text, capitulo integer, versiculo "
                                       "integer)"),
                        {}, conexao);
            !r)
            return r.falha();
    } else {
        Resultado<QSqlQuery> q = AbreConsulta(
            QStringLiteral("select codigoVersiculo, livro, capitulo, versiculo from versiculosAusentes"), {},
            conexao);
        if (!q) return q.falha();
        QSqlQuery c = std::move(*q);
        while (c.next())
            antigos.insert(c.value(0).toLongLong(),
                           {c.value(1).toString(), c.value(2).toInt(), c.value(3).toInt()});
    }

    // The new text.
    if (const Resultado<> r = Executa(QStringLiteral("delete from biblia"), {}, conexao); !r)
        return r.falha();
    // Copies the staged rows with their own codes, in code order, in one statement.
    if (const Resultado<> r =
            Executa(QStringLiteral("insert into biblia (codigo, livro, capitulo, versiculo, texto, "
                                   "maxVersiculo) select codigo, livro, capitulo, versiculo, "
                                   "texto, maxVersiculo from temp.bibliaNova order by codigo"),
                    {}, conexao);
        !r)
        return r.falha();
    {
        // One prepared update, rebound for each book; it runs for every book index regardless of
        // which books have text.
        QSqlQuery q = CriaQuery(
            QStringLiteral("update livros set capitulos = ?, versiculos = ? where livro = ?"), {}, conexao);
        for (int i = 0; i < NumeroLivros; ++i) {
            q.bindValue(0, b.livros[i].capitulos);
            q.bindValue(1, b.livros[i].versiculos);
            q.bindValue(2, siglas[i]);
            if (!q.exec()) return Falha(TextoErroSQL(q));
        }
    }

    // Old code -> new code, through book, chapter and verse. A verse the new text lacks keeps a
    // negative code of its own, remembered with its reference.
    qint64 proximoAusente = -1;
    // New negative codes continue below the lowest one already stored, e.g. a minimum of -5 makes
    // the next one -6; otherwise they start at -1.
    if (const Resultado<qint64> m = PegaInteiroSQL(
            QStringLiteral("select min(codigoVersiculo) from versiculosAusentes"), {}, conexao);
        m && *m < 0)
        proximoAusente = *m - 1;
    QHash<qint64, qint64> mapa;
    QHash<qint64, qint64> novosAusentes; // old code -> negative code
    // Rows are grouped by code, so each distinct old code is looked up once and its row count is
    // added in one step.
    for (const char* tabela : kTabelasPorCodigo) {
        if (!TabelaExiste(QString::fromLatin1(tabela), conexao)) continue;
        Resultado<QSqlQuery> q =
            AbreConsulta(QStringLiteral("select codigoVersiculo, count(*) from %1 group by codigoVersiculo")
                             .arg(QLatin1String(tabela)),
                         {}, conexao);
        if (!q) return q.falha();
        QSqlQuery c = std::move(*q);
        while (c.next()) {
            const qint64 antigo = c.value(0).toLongLong();
            const int linhas = c.value(1).toInt();
            const auto ref = antigos.constFind(antigo);
            // A code found in neither biblia nor versiculosAusentes gets no mapping and is counted
            // in neither total.
            if (ref == antigos.cend()) continue; // pointed at nothing before either
            const auto novo = novos.constFind(Chave(ref->livro, ref->capitulo, ref->versiculo));
            if (novo != novos.cend()) {
                mapa.insert(antigo, *novo);
                rel.linhasLigadas += linhas;
                continue;
            }
            // Only the first ten missing references are listed for the message; the count covers
            // all of them.
            rel.linhasSemVersiculo += linhas;
            if (rel.semVersiculo.size() < 10)
                rel.semVersiculo << QStringLiteral("%1: %2 %3:%4")
                                        .arg(QLatin1String(tabela), ref->livro)
                                        .arg(ref->capitulo)
                                        .arg(ref->versiculo);
            // An already negative code stays as it is: its row is counted but no mapping is made.
            if (antigo < 0) continue; // already remembered
            // The same old code seen in both tables receives one negative code, so both tables'
            // rows stay together.
            if (!novosAusentes.contains(antigo)) novosAusentes.insert(antigo, proximoAusente--);
            mapa.insert(antigo, novosAusentes.value(antigo));
        }
    }
    if (cancelado(total)) return Falha(textoCancelado);

    // Remembered verses that the new text has are forgotten; new missing ones are remembered.
    if (temAusentes) {
        QSqlQuery apaga = CriaQuery(
            QStringLiteral("delete from versiculosAusentes where codigoVersiculo = ?"), {}, conexao);
        for (auto it = mapa.cbegin(); it != mapa.cend(); ++it) {
            // Only mappings from a negative code to a real verse are deleted: those remembered
            // verses now exist again.
            if (it.key() >= 0 || it.value() < 0) continue;
            apaga.bindValue(0, it.key());
            if (!apaga.exec()) return Falha(TextoErroSQL(apaga));
        }
    }
    {
        QSqlQuery insere = CriaQuery(QStringLiteral("insert into versiculosAusentes (codigoVersiculo, livro, "
                                                    "capitulo, versiculo) values (?, ?, ?, ?)"),
                                     {}, conexao);
        for (auto it = novosAusentes.cbegin(); it != novosAusentes.cend(); ++it) {
            // Every key here was inserted only after being found in antigos, so this lookup never
            // creates an empty entry.
            const Referencia& ref = antigos[it.key()];
            insere.bindValue(0, it.value());
            insere.bindValue(1, ref.livro);
            insere.bindValue(2, ref.capitulo);
            insere.bindValue(3, ref.versiculo);
            if (!insere.exec()) return Falha(TextoErroSQL(insere));
        }
    }

    // One update per table through a mapping table, so that a row moved to a code is never
    // moved again by the next pair.
    if (const Resultado<> r = Executa(QStringLiteral("create temporary table if not exists mapaVersiculos "
                                                     "(antigo integer primary key, novo integer)"),
                                      {}, conexao);
        !r)
        return r.falha();
    // The temporary table may survive from an earlier call on the same connection, so it is
    // emptied before use.
    if (const Resultado<> r = Executa(QStringLiteral("delete from mapaVersiculos"), {}, conexao); !r)
        return r.falha();
    {
        QSqlQuery q =
            CriaQuery(QStringLiteral("insert into mapaVersiculos (antigo, novo) values (?, ?)"), {}, conexao);
        for (auto it = mapa.cbegin(); it != mapa.cend(); ++it) {
            // Identity pairs would cause no change and are left out of the mapping.
            if (it.key() == it.value()) continue;
            q.bindValue(0, it.key());
            q.bindValue(1, it.value());
            if (!q.exec()) return Falha(TextoErroSQL(q));
        }
    }
    for (const char* tabela : kTabelasPorCodigo) {
        if (!TabelaExiste(QString::fromLatin1(tabela), conexao)) continue;
        // The where clause restricts the update to mapped rows; without it, the subquery would set
        // every other row's code to null.
        if (const Resultado<> r = Executa(
                QStringLiteral(
                    "update %1 set codigoVersiculo = (select m.novo from mapaVersiculos m where m.antigo = "
                    "%1.codigoVersiculo) where codigoVersiculo in (select antigo from mapaVersiculos)")
                    .arg(QLatin1String(tabela)),
                {}, conexao);
            !r)
            return r.falha();
    }
    // Emptied again so that no stale pairs remain on the connection after this call.
    if (const Resultado<> r = Executa(QStringLiteral("delete from mapaVersiculos"), {}, conexao); !r)
        return r.falha();

    // Rows that name their verse keep it; those the new text lacks are counted.
    for (const char* tabela : kTabelasPorReferencia) {
        if (!TabelaExiste(QString::fromLatin1(tabela), conexao)) continue;
        // Rows with no book or a verse of zero or less are not checked; each remaining row without
        // a matching verse adds one to the missing count.
        Resultado<QSqlQuery> q = AbreConsulta(
            QStringLiteral(
                "select t.livro, t.capitulo, t.versiculo from %1 t where t.livro is not null and "
                "t.versiculo > 0 and not exists (select 1 from biblia b where b.livro = t.livro and "
                "b.capitulo = t.capitulo and b.versiculo = t.versiculo)")
                .arg(QLatin1String(tabela)),
            {}, conexao);
        if (!q) return q.falha();
        QSqlQuery c = std::move(*q);
        while (c.next()) {
            ++rel.linhasSemVersiculo;
            if (rel.semVersiculo.size() < 10)
                rel.semVersiculo << QStringLiteral("%1: %2 %3:%4")
                                        .arg(QLatin1String(tabela), c.value(0).toString())
                                        .arg(c.value(1).toInt())
                                        .arg(c.value(2).toInt());
        }
    }

    // The module's details are saved in the same transaction, so they change only together with
    // the text.
    InformacoesModulo info;
    info.nome = b.nome;
    info.descricao = b.descricao;
    info.versao = b.versao;
    info.licenca = b.licenca;
    info.versificacao = b.versificacao;
    info.idioma = b.idioma;
    info.copyright = b.copyright;
    info.livrosSemTexto = LivrosSemTexto(b);
    if (const Resultado<> r = GravaInformacoesModulo(info, conexao); !r) return r.falha();
    // Final cancel point; after the commit the replacement is permanent.
    if (cancelado(total)) return Falha(textoCancelado);
    if (const Resultado<> r = t.confirma(); !r) return r.falha();
    // Reached only after a successful commit.
    TextoBibliaMudou();
    return rel;
}

Resultado<RelatorioSubstituicao> SubstituiBibliaEmConexaoPropria(const BibliaModulo& b,
                                                                 const ProgressoSubstituicao& progresso,
                                                                 const QString& origem)
{
    // A process-wide counter gives each call its own connection name, e.g. "substituicao1" and
    // then "substituicao2", so concurrent calls never share one.
    static std::atomic<int> contador{0};
    const QString conexao = QStringLiteral("substituicao%1").arg(++contador);
    // Placeholder failure; each of the three branches below overwrites it.
    Resultado<RelatorioSubstituicao> r = Falha(QString());
    {
        // The origin was opened, its password checked, by this program: a copy of its settings
        // reaches the same file.
        QSqlDatabase db = QSqlDatabase::cloneDatabase(origem, conexao);
        if (!db.open()) {
            r = Falha(TextoErroBanco(db.lastError()));
        } else if (const Resultado<> p = PreparaConexao(db); !p) {
            r = p.falha();
        } else {
            r = SubstituiBiblia(b, progresso, conexao);
        }
    }
    // Runs on every path, including a failed open.
    FechaBanco(conexao);
    return r;
}
