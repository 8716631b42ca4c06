/*
 * Reads and writes a plan's reading progress in two tables: leitura, one row per due date with its
 * reading text, and leituraCapitulo, one row per chapter. Every query on these tables filters by
 * plan and user. The book queries read the shared livros table. Each function returns a Resultado
 * that carries the failure of AbreConsulta or ExecutaSQL instead of a value. The figure functions
 * read the plan's header first, then aggregate its rows in one query, then count read chapters per
 * book.
 */
#include "planosleitura/acompanhamento.h"

#include "base/conversoes.h"
#include "banco/sql.h"

#include <QSet>
#include <QSqlQuery>

// Dates are ISO texts, so a month is a prefix and a range of texts.
static QString TextoData(const QDate& d)
{
    return d.toString(Qt::ISODate);
}

Resultado<QList<MesPlano>> MesesDoPlano(int plano, int usuario, const QString& conexao)
{
    // substr(…, 1, 7) cuts an ISO date to its YYYY-MM part. distinct plus order by then give each
    // month once, in date order, because ISO text order is date order.
    Resultado<QSqlQuery> q = AbreConsulta(
        QStringLiteral(
            "select distinct substr(dataPrevista, 1, 7) as mes from leitura where codigoPlano = ? and "
            "usuario = ? order by mes"),
        {plano, usuario}, conexao);
    if (!q) return q.falha();
    QList<MesPlano> r;
    while (q->next()) {
        // Appending -01 makes the first day of that month, so QDate can parse it. A null or
        // malformed value parses invalid and is skipped.
        const QDate d = QDate::fromString(q->value(0).toString() + QStringLiteral("-01"), Qt::ISODate);
        if (d.isValid()) r.append({d.year(), d.month()});
    }
    return r;
}

Resultado<QList<QDate>> DiasDoMes(int plano, int usuario, const MesPlano& mes, const QString& conexao)
{
    const QDate primeiro(mes.ano, mes.mes, 1);
    // The range is half-open, from the first of the month up to, but not including, the first of
    // the next month. addMonths(1) rolls December over to January of the next year.
    Resultado<QSqlQuery> q = AbreConsulta(
        QStringLiteral("select dataPrevista from leitura where codigoPlano = ? and usuario = ? and "
                       "dataPrevista >= ? and dataPrevista < ? order by dataPrevista"),
        {plano, usuario, TextoData(primeiro), TextoData(primeiro.addMonths(1))}, conexao);
    if (!q) return q.falha();
    QList<QDate> r;
    while (q->next()) {
        const QDate d = BancoParaData(q->value(0));
        // Rows come ordered, so comparing with the last kept date is enough to drop a date
        // repeated in several rows.
        if (d.isValid() && (r.isEmpty() || r.last() != d)) r.append(d);
    }
    return r;
}

Resultado<std::optional<DiaLeitura>> LeituraDoDia(int plano, int usuario, const QDate& data,
                                                  const QString& conexao)
{
    Resultado<QSqlQuery> q = AbreConsulta(
        QStringLiteral(
            "select dataLeitura, lido, leitura from leitura where codigoPlano = ? and usuario = ? and "
            "dataPrevista = ?"),
        {plano, usuario, TextoData(data)}, conexao);
    if (!q) return q.falha();
    // Only the first matching row is read. No row gives nullopt.
    if (!q->next()) return std::optional<DiaLeitura>();
    DiaLeitura d;
    d.dataPrevista = data;
    d.dataLeitura = BancoParaData(q->value(0));
    d.lido = ValorBooleano(q->value(1));
    d.leitura = q->value(2).toString();
    return std::optional<DiaLeitura>(d);
}

Resultado<> MarcaDia(int plano, int usuario, const QDate& dataPrevista, bool lido, const QDate& dataLeitura,
                     const QString& conexao)
{
    const QVariant data = lido ? DataParaBanco(dataLeitura) : QVariant();
    // The values follow the placeholders: usuario comes before plano here, unlike the function's
    // parameters.
    return ExecutaSQL(QStringLiteral("update leitura set lido = ?, dataLeitura = ? where usuario = ? and "
                                     "codigoPlano = ? and dataPrevista = ?"),
                      {lido ? 1 : 0, data, usuario, plano, TextoData(dataPrevista)}, conexao);
}

Resultado<MarcaCapitulo> LeituraDoCapitulo(int plano, int usuario, const QString& livro, int capitulo,
                                           const QString& conexao)
{
    Resultado<QSqlQuery> q = AbreConsulta(
        QStringLiteral(
            "select lido, dataLeitura from leituraCapitulo where usuario = ? and codigoPlano = ? and "
            "livro = ? and capitulo = ?"),
        {usuario, plano, livro, capitulo}, conexao);
    if (!q) return q.falha();
    MarcaCapitulo m;
    // With no row, the defaults (unread, invalid date) are returned, the same as for an unread
    // chapter.
    if (q->next()) {
        m.lido = ValorBooleano(q->value(0));
        m.dataLeitura = BancoParaData(q->value(1));
    }
    return m;
}

Resultado<> MarcaCapituloLido(int plano, int usuario, const QString& livro, int capitulo, bool lido,
                              const QDate& dataLeitura, const QString& conexao)
{
    const QVariant data = lido ? DataParaBanco(dataLeitura) : QVariant();
    return ExecutaSQL(
        QStringLiteral("update leituraCapitulo set lido = ?, dataLeitura = ? where usuario = ? and "
                       "codigoPlano = ? and livro = ? and capitulo = ?"),
        {lido ? 1 : 0, data, usuario, plano, livro, capitulo}, conexao);
}

Resultado<QHash<QString, QString>> NomesDosLivros(const QString& conexao)
{
    Resultado<QSqlQuery> q = AbreConsulta(QStringLiteral("select livro, nome from livros"), {}, conexao);
    if (!q) return q.falha();
    QHash<QString, QString> r;
    while (q->next())
        r.insert(q->value(0).toString(), q->value(1).toString());
    return r;
}

// ---------------------------------------------------------------------------------------

int InfoLeitura::tempoEstimado() const
{
    // Returns 0 when either date is missing, as for a plan with no rows. The count is inclusive:
    // equal dates give 1, and dates 29 days apart give 30.
    if (!inicio.isValid() || !fim.isValid()) return 0;
    return int(inicio.daysTo(fim)) + 1;
}

int InfoLeitura::tempoLeitura() const
{
    if (!primeiraLeitura.isValid() || !ultimaLeitura.isValid()) return 1;
    return int(primeiraLeitura.daysTo(ultimaLeitura)) + 1;
}

int InfoLeitura::percentual() const
{
    if (capitulosPlano <= 0) return 0;
    // qint64 keeps capitulosLidos * 100 from overflowing int. The read count is a subset of the
    // total in both figure functions, so the result stays between 0 and 100; 1 of 3 gives 33.
    return int(qint64(capitulosLidos) * 100 / capitulosPlano);
}

static Resultado<> LeCabecalho(InfoLeitura& info, int plano, int usuario, const QString& conexao)
{
    Resultado<QSqlQuery> q = AbreConsulta(
        QStringLiteral("select descricao, tipo from planosLeitura where codigo = ? and usuario = ?"),
        {plano, usuario}, conexao);
    if (!q) return q.falha();
    // With no header row, descricao and tipo stay empty and the call still succeeds.
    if (q->next()) {
        info.descricao = q->value(0).toString();
        info.tipo = q->value(1).toString();
    }
    return {};
}

// The books of the plan's scope, with how many of their chapters are read.
static Resultado<QList<LivroLido>> LivrosDoTipo(const QString& tipo, const QString& conexao)
{
    QString sql = QStringLiteral("select nome, livro, capitulos from livros");
    QVariantList valores;
    // P1 selects testamento 1 and P2 selects testamento 2. Any other tipo, including an empty one,
    // lists every book. lidos starts at 0 for the caller to fill in.
    if (tipo == QLatin1String("P1") || tipo == QLatin1String("P2")) {
        sql += QStringLiteral(" where testamento = ?");
        valores << (tipo == QLatin1String("P1") ? 1 : 2);
    }
    sql += QStringLiteral(" order by codigo");
    Resultado<QSqlQuery> q = AbreConsulta(sql, valores, conexao);
    if (!q) return q.falha();
    QList<LivroLido> r;
    while (q->next())
        r.append({q->value(0).toString(), q->value(1).toString(), q->value(2).toInt(), 0});
    return r;
}

Resultado<InfoLeitura> InfoPlanoComDatas(int plano, int usuario, const QDate& hoje, const QString& conexao)
{
    InfoLeitura info;
    // The header comes first because its tipo later chooses the book list.
    if (const Resultado<> r = LeCabecalho(info, plano, usuario, conexao); !r) return r.falha();

    // Every figure of the rows in one pass of the database.
    const QString entradas = QStringLiteral("(length(leitura) - length(replace(leitura, '@', '')))");
    Resultado<QSqlQuery> q = AbreConsulta(
        QStringLiteral("select min(dataPrevista), max(dataPrevista), count(*), "
                       "coalesce(sum(case when lido <> 0 then 1 else 0 end), 0), "
                       "coalesce(sum(case when lido = 0 and dataPrevista < ? then 1 else 0 end), 0), "
                       "min(dataLeitura), max(dataLeitura), "
                       "coalesce(sum(case when lido <> 0 then %1 else 0 end), 0), coalesce(sum(%1), 0) "
                       "from leitura where codigoPlano = ? and usuario = ?")
            .arg(entradas),
        {TextoData(hoje), plano, usuario}, conexao);
    if (!q) return q.falha();
    // Aggregates always return one row. With no rows, min and max are null and become invalid
    // dates, and coalesce turns the empty sums into 0.
    if (q->next()) {
        info.inicio = BancoParaData(q->value(0));
        info.fim = BancoParaData(q->value(1));
        info.diasPlano = q->value(2).toInt();
        info.diasLidos = q->value(3).toInt();
        info.diasAtrasados = q->value(4).toInt();
        info.primeiraLeitura = BancoParaData(q->value(5));
        info.ultimaLeitura = BancoParaData(q->value(6));
        info.capitulosLidos = q->value(7).toInt();
        info.capitulosPlano = q->value(8).toInt();
    }

    Resultado<QList<LivroLido>> livros = LivrosDoTipo(info.tipo, conexao);
    if (!livros) return livros.falha();
    // A chapter read twice (the alternating plan reads Psalms twice) counts once for its book.
    Resultado<QSqlQuery> lidos = AbreConsulta(
        QStringLiteral("select leitura from leitura where lido <> 0 and codigoPlano = ? and usuario = ?"),
        {plano, usuario}, conexao);
    if (!lidos) return lidos.falha();
    // Chapters are grouped by book code from SeparaLeitura. Codes missing from the scope's book
    // list are collected but never looked up.
    QHash<QString, QSet<int>> porLivro;
    while (lidos->next())
        for (const CapituloPlano& c : SeparaLeitura(lidos->value(0).toString()))
            porLivro[c.livro].insert(c.capitulo);
    for (LivroLido& l : *livros)
        l.lidos = int(porLivro.value(l.livro).size());
    info.livros = std::move(*livros);
    return info;
}

Resultado<InfoLeitura> InfoPlanoPorCapitulo(int plano, int usuario, const QString& conexao)
{
    InfoLeitura info;
    // Without due dates, inicio, fim and diasPlano keep their defaults, so tempoEstimado gives 0.
    info.comDatas = false;
    if (const Resultado<> r = LeCabecalho(info, plano, usuario, conexao); !r) return r.falha();
    // The case yields null for unread rows, and count(distinct …) skips nulls. diasLidos therefore
    // counts the different dates on which something was read.
    Resultado<QSqlQuery> q =
        AbreConsulta(QStringLiteral("select min(dataLeitura), max(dataLeitura), "
                                    "coalesce(sum(case when lido <> 0 then 1 else 0 end), 0), "
                                    "count(distinct case when lido <> 0 then dataLeitura end), count(*) "
                                    "from leituraCapitulo where codigoPlano = ? and usuario = ?"),
                     {plano, usuario}, conexao);
    if (!q) return q.falha();
    if (q->next()) {
        info.primeiraLeitura = BancoParaData(q->value(0));
        info.ultimaLeitura = BancoParaData(q->value(1));
        info.capitulosLidos = q->value(2).toInt();
        info.diasLidos = q->value(3).toInt();
        info.capitulosPlano = q->value(4).toInt();
    }
    // Lists every book whatever the plan's tipo. The correlated subquery counts read rows per
    // book; its placeholders take usuario first, then plano.
    Resultado<QSqlQuery> livros = AbreConsulta(
        QStringLiteral(
            "select nome, livro, capitulos, (select count(*) from leituraCapitulo lc where lc.livro = "
            "lv.livro and lc.lido <> 0 and lc.usuario = ? and lc.codigoPlano = ?) as lidos "
            "from livros lv order by codigo"),
        {usuario, plano}, conexao);
    if (!livros) return livros.falha();
    while (livros->next())
        info.livros.append({livros->value(0).toString(), livros->value(1).toString(),
                            livros->value(2).toInt(), livros->value(3).toInt()});
    return info;
}
