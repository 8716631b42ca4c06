/*
 * Copies a whole database into a new one, where either side may be an SQLite file or a server
 * database. The source must already be at the current schema version. The destination is created,
 * given the program's schema, emptied of its default rows and filled table by table in batched
 * multi-row inserts inside one transaction. Row counts are then compared per table, and any
 * failure after the destination is created removes what was made. Two fixed connection names are
 * shared by all the helpers, so only one copy can run at a time.
 */
#include "banco/copiabanco.h"

#include "banco/conexao.h"
#include "banco/esquema.h"
#include "banco/motor.h"
#include "banco/sql.h"
#include "banco/upgrade.h"

#include <QFile>
#include <QLocale>
#include <QMetaType>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Every helper here reaches the two databases only through these two fixed connection names.
const QString kOrigem = QStringLiteral("copiaBancoOrigem");
const QString kDestino = QStringLiteral("copiaBancoDestino");
// The database password is recreated by CriaBanco (same password, new salt).
const QString kTabelaSenha = QStringLiteral("segurancabanco");

// The coarse column kinds that ValorParaColuna converts values into.
enum class TipoColuna
{
    Inteiro,
    Texto,
    Binario,
    Outro
};

// Short and the integer types map to Inteiro; any other type, such as a float or a date, maps to
// Outro and is passed through unchanged.
TipoColuna TipoDoCampo(const QSqlField& f)
{
    switch (f.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
        return TipoColuna::Inteiro;
    case QMetaType::QString:
        return TipoColuna::Texto;
    case QMetaType::QByteArray:
        return TipoColuna::Binario;
    default:
        return TipoColuna::Outro;
    }
}

// SQLite keeps whatever a column was given; a server column takes only its own type. An empty
// text in a number column was "no value"; anything else that is not a number is refused.
Resultado<QVariant> ValorParaColuna(const QVariant& v, TipoColuna tipo, const QString& tabela,
                                    const QString& coluna)
{
    // A null value stays null for every column kind.
    if (v.isNull()) return QVariant();
    switch (tipo) {
    case TipoColuna::Inteiro: {
        // A blank or whitespace-only text becomes null in an integer column.
        if (v.metaType().id() == QMetaType::QString && v.toString().trimmed().isEmpty()) return QVariant();
        bool ok = false;
        const qlonglong n = v.toLongLong(&ok);
        if (ok) return QVariant(n);
        const double d = v.toDouble(&ok);
        // A whole-valued decimal is accepted, e.g. "3.0" becomes 3, while "3.5" is refused with
        // its first 40 characters quoted.
        if (ok && d == double(qlonglong(d))) return QVariant(qlonglong(d));
        return Falha(QStringLiteral("O valor \"%1\" da coluna %2.%3 não é um número.")
                         .arg(v.toString().left(40), tabela, coluna));
    }
    case TipoColuna::Texto:
        return QVariant(v.toString());
    case TipoColuna::Binario:
        return QVariant(v.toByteArray());
    case TipoColuna::Outro:
        break;
    }
    return v;
}

QString Lista(const QStringList& colunas)
{
    return colunas.join(QStringLiteral(", "));
}

// A server's identity sequences start over at 1; after rows came in with their own numbers, the
// next number must follow the highest one.
Resultado<> AjustaSequencias(const QString& tabela)
{
    // Only identity columns of the table in the current schema are read.
    QSqlQuery q =
        CriaQuery(QStringLiteral("select column_name from information_schema.columns where table_schema "
                                 "= current_schema() and table_name = ? and is_identity = 'YES'"),
                  {tabela}, kDestino);
    if (!q.exec()) return Falha(TextoErroSQL(q));
    QStringList colunas;
    while (q.next())
        colunas << q.value(0).toString();
    for (const QString& c : colunas) {
        // With is_called false, the next generated value equals the one set, e.g. a maximum of 42
        // yields 43 next, and an empty table yields 1.
        const Resultado<ExecucaoSQL> r = ExecutaSQL(
            QStringLiteral(
                "select setval(pg_get_serial_sequence(?, ?), coalesce((select max(%1) from %2), 0) + 1, "
                "false)")
                .arg(c, tabela),
            {tabela, c}, kDestino);
        if (!r) return r.falha();
    }
    return {};
}

// A table the program's schema does not make (the Bible module's description, tables other
// versions left): made in the destination with the source's columns.
Resultado<> CriaTabelaExtra(const QString& tabela)
{
    // For an SQLite source, the table's stored create statement is replayed unchanged on the
    // destination.
    if (MotorDaConexao(kOrigem) == Motor::SQLite) {
        const Resultado<QString> sql = PegaCampoSQL(
            QStringLiteral("select sql from sqlite_master where type = 'table' and lower(name) = ?"),
            QStringLiteral("sql"), {tabela}, kOrigem);
        if (!sql) return sql.falha();
        const Resultado<ExecucaoSQL> r = ExecutaSQL(*sql, {}, kDestino);
        return r ? Resultado<>() : r.falha();
    }
    // From a server source, columns are rebuilt in ordinal order without rowid: types containing
    // "int" become integer, bytea becomes blob and everything else becomes text.
    QSqlQuery q =
        CriaQuery(QStringLiteral("select column_name, data_type from information_schema.columns where "
                                 "table_schema = current_schema() and table_name = ? and column_name <> "
                                 "'rowid' order by ordinal_position"),
                  {tabela}, kOrigem);
    if (!q.exec()) return Falha(TextoErroSQL(q));
    QStringList colunas;
    while (q.next()) {
        const QString tipo = q.value(1).toString();
        colunas << q.value(0).toString() + QLatin1Char(' ') +
                       (tipo.contains(QLatin1String("int")) ? QStringLiteral("integer")
                        : tipo == QLatin1String("bytea")    ? QStringLiteral("blob")
                                                            : QStringLiteral("text"));
    }
    const Resultado<ExecucaoSQL> r = ExecutaSQL(
        QStringLiteral("create table %1 (%2)").arg(tabela, colunas.join(QStringLiteral(", "))), {}, kDestino);
    return r ? Resultado<>() : r.falha();
}

Resultado<qint64> Conta(const QString& tabela, const QString& conexao)
{
    return PegaInteiroSQL(QStringLiteral("select count(*) from ") + tabela, {}, conexao);
}

Resultado<qint64> CopiaTabela(const QString& tabela, const OpcoesCopiaBanco& o)
{
    // Both sides must have the same set of column names; a column missing on either side stops the
    // copy before any row is read.
    const QStringList colunas = ColunasDaTabela(tabela, kDestino);
    const QStringList colunasOrigem = ColunasDaTabela(tabela, kOrigem);
    if (colunas.isEmpty())
        return Falha(QStringLiteral("A tabela %1 não tem colunas no destino.").arg(tabela));
    for (const QString& c : colunas)
        if (!colunasOrigem.contains(c))
            return Falha(QStringLiteral("A coluna %1.%2 não existe na origem.").arg(tabela, c));
    for (const QString& c : colunasOrigem)
        if (!colunas.contains(c))
            return Falha(QStringLiteral("A coluna %1.%2 da origem não existe no destino.").arg(tabela, c));

    // The destination's column types, from an empty read.
    QList<TipoColuna> tipos;
    {
        // A query that returns no rows still yields column types; these are used only when the
        // destination is PostgreSQL, and SQLite gets Outro everywhere.
        QSqlQuery q = CriaQuery(QStringLiteral("select %1 from %2 where 1 = 0").arg(Lista(colunas), tabela),
                                {}, kDestino);
        if (!q.exec()) return Falha(TextoErroSQL(q));
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i)
            tipos << (MotorDaConexao(kDestino) == Motor::PostgreSQL ? TipoDoCampo(r.field(i))
                                                                    : TipoColuna::Outro);
    }
    const Resultado<qint64> total = Conta(tabela, kOrigem);
    if (!total) return total.falha();

    // Rows in the order they were inserted, so that order-bearing tables keep their order.
    QSqlQuery leitura(Conexao(kOrigem));
    leitura.setForwardOnly(true);
    // Forward-only reading avoids caching every row of large tables.
    if (!leitura.exec(QStringLiteral("select %1 from %2 order by rowid").arg(Lista(colunas), tabela)))
        return Falha(TextoErroSQL(leitura));

    // Caps parameters per insert at about 20000 and rows per insert at 500, e.g. 8 columns give
    // 500 rows, 100 columns give 200, and more than 20000 columns give 1.
    const int porLote = qMax(1, qMin(500, 20000 / int(colunas.size())));
    QString umaLinha = QStringLiteral("(") +
                       QStringList(colunas.size(), QStringLiteral("?")).join(QLatin1Char(',')) +
                       QStringLiteral(")");
    const QString inicio = QStringLiteral("insert into %1 (%2) values ").arg(tabela, Lista(colunas));
    QSqlQuery loteCheio(Conexao(kDestino));
    // Prepared once and reused for every full batch.
    if (!loteCheio.prepare(inicio + QStringList(porLote, umaLinha).join(QLatin1Char(','))))
        return Falha(TextoErroSQL(loteCheio));

    qint64 feitas = 0;
    QVariantList valores;
    int linhas = 0;
    // Sends the pending rows; a short final batch needs its own statement with the matching number
    // of placeholders.
    auto grava = [&]() -> Resultado<> {
        if (linhas == 0) return {};
        QSqlQuery parcial(Conexao(kDestino));
        QSqlQuery* q = &loteCheio;
        if (linhas < porLote) {
            if (!parcial.prepare(inicio + QStringList(linhas, umaLinha).join(QLatin1Char(','))))
                return Falha(TextoErroSQL(parcial));
            q = &parcial;
        }
        for (int i = 0; i < valores.size(); ++i)
            q->bindValue(i, valores.at(i));
        if (!q->exec()) return Falha(QStringLiteral("Tabela %1: ").arg(tabela) + TextoErroSQL(*q));
        feitas += linhas;
        valores.clear();
        linhas = 0;
        // Progress is reported once per batch, not once per row.
        if (o.progresso) o.progresso(tabela, feitas, *total);
        return {};
    };
    while (leitura.next()) {
        // The cancel flag is checked before every source row.
        if (o.cancelar && o.cancelar->load()) return Falha(QStringLiteral("Cópia cancelada."));
        for (int i = 0; i < colunas.size(); ++i) {
            const Resultado<QVariant> v =
                ValorParaColuna(leitura.value(i), tipos.at(i), tabela, colunas.at(i));
            if (!v) return v.falha();
            valores << *v;
        }
        if (++linhas == porLote)
            if (auto r = grava(); !r) return r.falha();
    }
    // next() also returns false on a read error, so the error is checked separately from the
    // normal end of rows.
    if (leitura.lastError().isValid()) return Falha(TextoErroSQL(leitura));
    if (auto r = grava(); !r) return r.falha();
    if (MotorDaConexao(kDestino) == Motor::PostgreSQL)
        if (auto r = AjustaSequencias(tabela); !r) return r.falha();
    return feitas;
}

// destinoCriado is set only after CriaBanco succeeds, so a failure before that point never leads
// to removing a destination that existed already.
Resultado<ResumoCopiaBanco> Copia(const OpcoesCopiaBanco& o, bool* destinoCriado)
{
    if (auto r = AbreBanco(kOrigem, o.origem, o.senha); !r) return r.falha();
    const Resultado<VersaoBanco> versao = LeVersaoBanco(kOrigem);
    if (!versao) return versao.falha();
    // Tables are copied by name and column, which requires the source to be at the same schema
    // version as the destination.
    if (versao->versao != VersaoBancoAtual)
        return Falha(QStringLiteral("O banco de origem está na versão %1; abra-o antes com o programa para "
                                    "atualizá-lo à versão %2.")
                         .arg(versao->versao)
                         .arg(VersaoBancoAtual));
    if (auto r = CriaBanco(kDestino, o.destino, o.senha); !r) return r.falha();
    *destinoCriado = true;
    const QStringList tabelas = TabelasDoBanco(kOrigem);
    {
        // Schema, deletions and all copies commit together; any return before confirma leaves the
        // copy unconfirmed.
        Transacao t(kDestino);
        if (!t.iniciada()) return Falha(t.erro());
        if (auto r = CriaEsquema(kDestino); !r) return r.falha();
        // The schema's own rows (configGlobal's) give way to the source's.
        for (const QString& tabela : TabelasDoBanco(kDestino))
            if (tabela != kTabelaSenha)
                if (auto r = ExecutaSQL(QStringLiteral("delete from ") + tabela, {}, kDestino); !r)
                    return r.falha();
        const QStringList destino = TabelasDoBanco(kDestino);
        for (const QString& tabela : tabelas) {
            // The password table is skipped; CriaBanco already filled it.
            if (tabela == kTabelaSenha) continue;
            if (!destino.contains(tabela))
                if (auto r = CriaTabelaExtra(tabela); !r)
                    return Falha(QStringLiteral("Tabela %1: ").arg(tabela) + r.erro());
            if (auto r = CopiaTabela(tabela, o); !r) return r.falha();
        }
        if (auto r = t.confirma(); !r) return r.falha();
    }
    ResumoCopiaBanco resumo;
    QStringList diferentes;
    // Counts are compared after the commit, so any table whose counts differ fails the whole copy.
    for (const QString& tabela : tabelas) {
        if (tabela == kTabelaSenha) continue;
        TabelaCopiada c{tabela, 0, 0};
        const Resultado<qint64> a = Conta(tabela, kOrigem);
        const Resultado<qint64> b = Conta(tabela, kDestino);
        if (!a) return a.falha();
        if (!b) return b.falha();
        c.linhasOrigem = *a;
        c.linhasDestino = *b;
        if (*a != *b)
            diferentes << QStringLiteral("%1 (%2 na origem, %3 no destino)").arg(tabela).arg(*a).arg(*b);
        resumo.linhas += *b;
        resumo.tabelas << c;
    }
    if (!diferentes.isEmpty())
        return Falha(QStringLiteral("As contagens não conferem: ") + diferentes.join(QStringLiteral("; ")) +
                     QStringLiteral("."));
    return resumo;
}

// What a failed copy made is taken away again: the new file, or the tables made in the server
// database that was empty before.
void DesfazDestino(const OpcoesCopiaBanco& o)
{
    // The destination connection is closed before its file is removed or the database is reopened.
    FechaBanco(kDestino);
    if (!EhEnderecoServidor(o.destino)) {
        QFile::remove(o.destino);
        return;
    }
    // On a server, every table currently present in the destination database is dropped.
    if (AbreBanco(kDestino, o.destino, o.senha))
        for (const QString& t : TabelasDoBanco(kDestino))
            (void)ExecutaSQL(QStringLiteral("drop table if exists ") + t, {}, kDestino);
    FechaBanco(kDestino);
}

} // namespace

Resultado<ResumoCopiaBanco> CopiaBanco(const OpcoesCopiaBanco& o)
{
    // Only identical strings are caught; two spellings of the same database pass this check.
    if (o.origem == o.destino)
        return Falha(QStringLiteral("A origem e o destino são o mesmo banco de dados."));
    bool destinoCriado = false;
    Resultado<ResumoCopiaBanco> r = Copia(o, &destinoCriado);
    // Both connections are closed on every path before any cleanup.
    FechaBanco(kOrigem);
    FechaBanco(kDestino);
    if (!r && destinoCriado) DesfazDestino(o);
    return r;
}

QString TextoResumoCopia(const ResumoCopiaBanco& resumo, const QString& origem, const QString& destino)
{
    // Brazilian Portuguese formatting gives grouped thousands, e.g. 12345 shows as "12.345".
    const QLocale pt(QLocale::Portuguese, QLocale::Brazil);
    QString t = QStringLiteral("Cópia de %1 para %2:\n").arg(origem, destino);
    // Table names are padded to 20 characters so that the counts line up.
    for (const TabelaCopiada& c : resumo.tabelas)
        t += QStringLiteral("  %1: %2 linhas (origem %3)\n")
                 .arg(c.tabela.leftJustified(20, QLatin1Char(' ')), pt.toString(c.linhasDestino),
                      pt.toString(c.linhasOrigem));
    t += QStringLiteral("Total: %1 tabelas, %2 linhas, contagens conferidas.\n")
             .arg(pt.toString(resumo.tabelas.size()), pt.toString(resumo.linhas));
    return t;
}
