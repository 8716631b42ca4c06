/*
 * Turns the advanced search window's choices into SQL. CamposDaPesquisa reads a table's searchable
 * fields from the pesquisa catalogue. MontaCondicao turns one field, comparison and typed value
 * into a condition with bound values. MontaConsultaBuscaPaginada joins those conditions into a
 * select over the table, checking each table and column name against the schema first.
 * MontaConsultaBusca and ConsultaDaBusca add the order by to that paged form. The rest stores,
 * lists, reads and deletes rows of BuscasSalvas, where the shown fields are kept as one string of
 * "<caption>" pieces.
 */
#include "cadastro/pesquisaavancada.h"

#include "banco/esquema.h"
#include "banco/funcoessql.h"
#include "base/conversoes.h"
#include "base/estado.h"
#include "base/relogio.h"

#include <QDate>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

TipoCampoBusca TipoDoCampo(const QString& dataType)
{
    // This is an exact, case-sensitive match on the catalogue's DataType text; any other text
    // gives Outro.
    if (dataType == QLatin1String("String")) return TipoCampoBusca::String;
    if (dataType == QLatin1String("DateTime")) return TipoCampoBusca::DateTime;
    if (dataType == QLatin1String("Integer")) return TipoCampoBusca::Integer;
    if (dataType == QLatin1String("Float")) return TipoCampoBusca::Float;
    if (dataType == QLatin1String("Memo")) return TipoCampoBusca::Memo;
    return TipoCampoBusca::Outro;
}

QStringList CampoBusca::listaOpcoes() const
{
    QStringList r = opcoes.split(QLatin1Char('@'));
    // Example: "A@B@" splits into A, B and an empty last piece, which is dropped. An empty opcoes
    // splits into one empty piece and so yields an empty list.
    if (!r.isEmpty() && r.last().isEmpty()) r.removeLast(); // the text ends with "@"
    return r;
}

Resultado<QList<CampoBusca>> CamposDaPesquisa(const QString& tabela)
{
    QList<CampoBusca> r;
    const QStringList colunas = ColunasDaTabela(tabela);
    QSqlQuery q =
        CriaQuery(QStringLiteral("select codigo, campo, labelCampo, tabela, tamanho, datatype, opcoes, ordem "
                                 "from pesquisa where Tabela = ? and visivel <> 0 order by ordem, ") +
                      ComColacaoPortugues(QStringLiteral("labelCampo")),
                  {tabela});
    if (!q.exec()) return Falha(TextoErroSQL(q));
    while (q.next()) {
        CampoBusca c;
        c.campo = q.value(1).toString();
        // The field name is compared in lower case with the table's columns. A row naming a
        // missing column is skipped rather than failing the whole list.
        if (!colunas.contains(c.campo.toLower())) {
            qWarning("pesquisa: %s has no column %s", qUtf8Printable(tabela), qUtf8Printable(c.campo));
            continue;
        }
        // codigo is numbered over the kept rows only, so skipped rows leave no gaps. The
        // catalogue's own codigo (value 0) is never read.
        c.codigo = static_cast<int>(r.size()) + 1;
        c.labelCampo = q.value(2).toString();
        c.tabela = q.value(3).toString();
        c.tamanho = q.value(4).toInt();
        c.tipo = q.value(5).toString();
        c.opcoes = q.value(6).toString();
        r << c;
    }
    return r;
}

const QStringList& TextosCriterios()
{
    // Indexed by CriterioBusca values, so this order must match the enum.
    static const QStringList textos = {
        QStringLiteral("contém"),      QStringLiteral("não contém"),  QStringLiteral("é igual a"),
        QStringLiteral("é maior que"), QStringLiteral("é menor que"), QStringLiteral("começa com"),
    };
    return textos;
}

int CriterioParaTipo(TipoCampoBusca tipo, int criterio)
{
    const bool semTexto =
        tipo == TipoCampoBusca::DateTime || tipo == TipoCampoBusca::Integer || tipo == TipoCampoBusca::Float;
    // Example: Integer with cbComecaCom (5) gives cbIgualA (2), while String keeps 5.
    if (semTexto && (criterio == cbContem || criterio == cbNaoContem || criterio == cbComecaCom))
        return cbIgualA;
    return criterio;
}

QString CodigoDaOpcao(const QString& valor)
{
    // Example: "P - Pendente" gives "P " before the "-"; the chop and trim then leave "P".
    const qsizetype traco = valor.indexOf(QLatin1Char('-'));
    if (traco < 0) return valor;
    QString r = valor.left(traco);
    if (r.endsWith(QLatin1Char(' '))) r.chop(1);
    return r.trimmed();
}

QDate LeDataBusca(const QString& texto)
{
    // The pattern only bounds each part separately. An impossible pair such as 31/4 still matches
    // here and gives an invalid QDate below.
    static const QRegularExpression forma(
        QStringLiteral("^([012]?[1-9]|[123]0|31)/(0?[1-9]|1[012])/(([123][0-9])?[0-9][0-9])$"));
    const QRegularExpressionMatch m = forma.match(texto.trimmed());
    if (!m.hasMatch()) return {};
    int ano = m.captured(3).toInt();
    // The limit is the current year plus 20. If that limit were 2045, "40" would stay 2040 and
    // "50" would become 1950.
    if (m.captured(3).size() == 2) {
        const int limite = Relogio::Hoje().year() + 20;
        ano += 2000;
        if (ano > limite) ano -= 100;
    }
    return QDate(ano, m.captured(2).toInt(), m.captured(1).toInt());
}

ValidacaoValor ValidaValorBusca(TipoCampoBusca tipo, QString& valor)
{
    const QString v = valor.trimmed();
    // An empty value is valid for every type, so clearing the box is always accepted.
    if (v.isEmpty()) return ValidacaoValor::Valido;
    switch (tipo) {
    case TipoCampoBusca::DateTime:
        return LeDataBusca(v).isValid() ? ValidacaoValor::Valido : ValidacaoValor::Invalido;
    case TipoCampoBusca::Integer: {
        // Only digits are allowed, with no sign, so negative integers are rejected.
        static const QRegularExpression inteiro(QStringLiteral("^\\d+$"));
        return inteiro.match(v).hasMatch() ? ValidacaoValor::Valido : ValidacaoValor::Invalido;
    }
    case TipoCampoBusca::Float: {
        static const QRegularExpression decimal(QStringLiteral("^\\d+,\\d+$"));
        if (decimal.match(v).hasMatch()) return ValidacaoValor::Valido;
        // Completed to two decimals from the whole text, or from what precedes the ",".
        bool ok = false;
        // Examples: "12" parses directly and gives "12,00". "12,5x" fails both the pattern and the
        // whole-text parse, then its part before "," gives 12 and "12,00". "-3" parses but is
        // rejected as negative.
        qlonglong n = v.toLongLong(&ok);
        if (!ok) n = v.section(QLatin1Char(','), 0, 0).toLongLong(&ok);
        if (!ok || n < 0) return ValidacaoValor::Invalido;
        // QString::number drops leading zeros, so "007" is completed as "7,00".
        valor = QString::number(n) + QStringLiteral(",00");
        return ValidacaoValor::Completado;
    }
    case TipoCampoBusca::String:
    case TipoCampoBusca::Memo:
    case TipoCampoBusca::Outro:
        break;
    }
    return ValidacaoValor::Valido;
}

namespace {
// A LIKE pattern that finds the text as written: the wildcards and the class bracket are
// escaped with "\".
QString EscapaLike(const QString& texto)
{
    QString r;
    r.reserve(texto.size() + 8);
    for (const QChar c : texto) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('['))
            r += QLatin1Char('\\');
        r += c;
    }
    return r;
}
} // namespace

Resultado<CondicaoBusca> MontaCondicao(const CampoBusca& campo, int criterio, const QString& valorDigitado,
                                       bool comLista, bool ou)
{
    const TipoCampoBusca tipo = campo.tipoBusca();
    criterio = CriterioParaTipo(tipo, criterio);
    // The type mapping runs first. Anything still outside 0..5 falls back to cbContem, which keeps
    // TextosCriterios().at in range.
    if (criterio < cbContem || criterio > cbComecaCom) criterio = cbContem;

    CondicaoBusca c;
    c.ou = ou;
    c.coluna = campo.campo;
    c.labelCampo = campo.labelCampo;
    c.textoCriterio = TextosCriterios().at(criterio);
    c.valorMostrado = valorDigitado.trimmed();

    // The shown value keeps the whole option text; the searched value may be cut to its code.
    QString r = valorDigitado.trimmed();
    // This happens only for a fixed list. A free-typed value containing "-" is searched as typed.
    if (comLista && r.contains(QLatin1Char('-'))) r = CodigoDaOpcao(r);

    const QString e = campo.tabela + QLatin1Char('.') + campo.campo;
    QString expr = e;
    QVariant v;
    auto invalido = []() -> Resultado<CondicaoBusca> {
        return Falha(QStringLiteral("O valor digitado não é válido !!"));
    };
    switch (tipo) {
    case TipoCampoBusca::String:
        // Both sides are upper-cased, the column through ucase() in SQL and the value through
        // ConverteMaiusculas, so equality and like ignore case.
        expr = QStringLiteral("ucase(%1)").arg(e);
        v = ConverteMaiusculas(r);
        break;
    case TipoCampoBusca::DateTime: {
        const QDate d = LeDataBusca(r);
        if (!d.isValid()) return invalido();
        // Stored as ISO text, possibly with a time: compare the day.
        expr = QStringLiteral("date(%1)").arg(e);
        v = DataParaBanco(d);
        break;
    }
    case TipoCampoBusca::Integer: {
        bool ok = false;
        // The "," becomes "." before toLongLong, so "1,5" fails instead of being truncated to 1.
        const qlonglong n = QString(r).replace(QLatin1Char(','), QLatin1Char('.')).toLongLong(&ok);
        if (!ok) return invalido();
        v = n;
        break;
    }
    case TipoCampoBusca::Float: {
        bool ok = false;
        // Example: "3,25" becomes "3.25", which reads as 3.25.
        const double d = QString(r).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        if (!ok) return invalido();
        v = d;
        break;
    }
    // Memo values are compared as typed, with no case change.
    case TipoCampoBusca::Memo:
        v = r;
        break;
    case TipoCampoBusca::Outro:
        v = ConverteMaiusculas(r);
        break;
    }

    switch (criterio) {
    case cbContem:
        c.sql = expr + QStringLiteral(" like ? escape '\\'");
        // Example: "abc" is bound as "%abc%", so it may appear anywhere in the column.
        c.valores = {QStringLiteral("%") + EscapaLike(v.toString()) + QStringLiteral("%")};
        break;
    case cbNaoContem:
        c.sql = expr + QStringLiteral(" not like ? escape '\\'");
        c.valores = {QStringLiteral("%") + EscapaLike(v.toString()) + QStringLiteral("%")};
        break;
    case cbIgualA:
        c.sql = expr + QStringLiteral(" = ?");
        c.valores = {v};
        break;
    case cbMaiorQue:
    case cbMenorQue: {
        // Text is ordered as a reader orders it (Éden before Zé), not by upper-cased code points.
        const bool texto = tipo == TipoCampoBusca::String;
        // For String, the raw column is compared under Portuguese collation with the unconverted
        // r. Other types compare expr (date(...) or the plain column) with the converted v.
        const QString comparado = texto ? ComColacaoPortugues(e) : expr;
        c.sql = comparado + (criterio == cbMaiorQue ? QStringLiteral(" > ?") : QStringLiteral(" < ?"));
        c.valores = {texto ? QVariant(r) : v};
        break;
    }
    case cbComecaCom:
        // Begins-with is done without LIKE. The first length(v) characters of expr are compared
        // with v, bound twice, so wildcards in v have no special meaning.
        c.sql = QStringLiteral("substr(%1, 1, length(?)) = ?").arg(expr);
        c.valores = {v, v};
        break;
    }
    return c;
}

Resultado<ConsultaPaginada> MontaConsultaBuscaPaginada(const QString& tabela,
                                                       const QList<CampoBusca>& mostrados,
                                                       const QList<CondicaoBusca>& condicoes, int usuario)
{
    auto falha = [](const QString& texto) { return Falha(texto); };
    // The table name is checked in lower case against the database's tables before it goes into
    // the statement text.
    if (!TabelasDoBanco().contains(tabela.toLower()))
        return falha(QStringLiteral("Tabela desconhecida: ") + tabela);
    const QStringList colunas = ColunasDaTabela(tabela);

    ConsultaPaginada c;
    c.sql = QStringLiteral("select codigo");
    for (const CampoBusca& m : mostrados) {
        if (!colunas.contains(m.campo.toLower()))
            return falha(QStringLiteral("Coluna desconhecida: ") + m.campo);
        c.sql += QLatin1Char(',') + m.campo;
    }
    c.sql += QStringLiteral(" from ") + tabela + QStringLiteral(" where ");
    // usuario 0 adds no owner filter; UsuarioDaBusca gives 0 for usuarios and shared tables.
    if (usuario > 0) {
        c.sql += QStringLiteral("usuario = ? and ");
        c.valores << usuario;
    }
    // The conditions sit inside "(1 = 1 ...)". An empty list still gives a valid where, and an or
    // cannot escape the owner filter. Example: owner 3 with conditions A or B gives "usuario = ?
    // and (1 = 1 and (A) or (B))".
    c.sql += QStringLiteral("(1 = 1");
    for (int i = 0; i < condicoes.size(); ++i) {
        const CondicaoBusca& cond = condicoes.at(i);
        if (!colunas.contains(cond.coluna.toLower()))
            return falha(QStringLiteral("Coluna desconhecida: ") + cond.coluna);
        // The first condition is always joined with and, whatever its ou flag says.
        c.sql += (i > 0 && cond.ou) ? QStringLiteral(" or ") : QStringLiteral(" and ");
        c.sql += QLatin1Char('(') + cond.sql + QLatin1Char(')');
        // Values are appended in the same order as their "?" marks in the text, after the owner's
        // value.
        c.valores += cond.valores;
    }
    c.sql += QLatin1Char(')');
    if (!mostrados.isEmpty()) {
        const CampoBusca& primeiro = mostrados.first();
        const bool texto = primeiro.tipoBusca() == TipoCampoBusca::String;
        // A text first column sorts under Portuguese collation, other types by raw value, and
        // codigo breaks ties.
        c.ordem << (texto ? ComColacaoPortugues(primeiro.campo) : primeiro.campo);
    }
    c.ordem << QStringLiteral("codigo");
    return c;
}

Resultado<ConsultaSQL> MontaConsultaBusca(const QString& tabela, const QList<CampoBusca>& mostrados,
                                          const QList<CondicaoBusca>& condicoes, int usuario)
{
    const Resultado<ConsultaPaginada> p = MontaConsultaBuscaPaginada(tabela, mostrados, condicoes, usuario);
    if (!p) return p.falha();
    return ConsultaDaBusca(*p);
}

ConsultaSQL ConsultaDaBusca(const ConsultaPaginada& paginas)
{
    return {paginas.sql + QStringLiteral(" order by ") + paginas.ordem.join(QStringLiteral(", ")),
            paginas.valores};
}

int UsuarioDaBusca(const QString& tabela)
{
    // Only per-user tables get Estado().UsuarioAtual; usuarios and shared tables get 0, which
    // means no owner filter.
    return TipoDaTabela(tabela) == TipoTabelaCadastro::PorUsuario ? Estado().UsuarioAtual : 0;
}

// ---- Saved searches --------------------------------------------------------------------

QString JuntaCamposBusca(const QStringList& captions)
{
    QString r;
    for (const QString& c : captions)
        r += QLatin1Char('<') + c + QLatin1Char('>');
    return r;
}

bool CampoNaBusca(const QString& campos, const QString& caption)
{
    // The brackets keep "Nome" from matching inside "<Sobrenome>".
    return campos.contains(QLatin1Char('<') + caption + QLatin1Char('>'));
}

namespace {
BuscaSalva LeLinha(const QSqlQuery& q)
{
    BuscaSalva b;
    const QSqlRecord r = q.record();
    // Each column is found by name through the record, so the order of the columns from select *
    // does not matter.
    b.codigo = q.value(r.indexOf(QStringLiteral("Codigo"))).toLongLong();
    b.janela = q.value(r.indexOf(QStringLiteral("Janela"))).toString();
    b.descricao = q.value(r.indexOf(QStringLiteral("Descricao"))).toString();
    b.campo = q.value(r.indexOf(QStringLiteral("Campo"))).toString();
    b.criterio = q.value(r.indexOf(QStringLiteral("Criterio"))).toString();
    b.campos = q.value(r.indexOf(QStringLiteral("Campos"))).toString();
    b.usarPorPadrao = ValorBooleano(q.value(r.indexOf(QStringLiteral("UsarPorPadrao"))));
    return b;
}
} // namespace

Resultado<QList<BuscaSalva>> BuscasSalvas(const QString& janela)
{
    QList<BuscaSalva> r;
    QSqlQuery q =
        CriaQuery(QStringLiteral("select * from BuscasSalvas where Janela = ? order by Codigo"), {janela});
    if (!q.exec()) return Falha(TextoErroSQL(q));
    while (q.next())
        r << LeLinha(q);
    return r;
}

Resultado<std::optional<BuscaSalva>> LeBuscaSalva(qint64 codigo)
{
    QSqlQuery q = CriaQuery(QStringLiteral("select * from BuscasSalvas where Codigo = ?"), {codigo});
    if (!q.exec()) return Falha(TextoErroSQL(q));
    // No row is a success with an empty optional; only a query that fails to run is a failure.
    if (!q.next()) return std::optional<BuscaSalva>();
    return std::optional<BuscaSalva>(LeLinha(q));
}

Resultado<> GravaBuscaSalva(BuscaSalva& busca)
{
    // Clearing the old default and the insert are committed together by t.confirma(); an early
    // return skips confirma.
    Transacao t;
    if (!t.iniciada()) return Falha(t.erro());
    // The window's earlier default is cleared first, so at most one row per janela keeps
    // UsarPorPadrao set.
    if (busca.usarPorPadrao) {
        const Resultado<> r = ExecutaSQL(
            QStringLiteral("update BuscasSalvas set UsarPorPadrao = 0 where Janela = ?"), {busca.janela});
        if (!r) return r;
    }
    const Resultado<ExecucaoSQL> r =
        ExecutaSQL(QStringLiteral("insert into BuscasSalvas (Janela, Descricao, Campo, Criterio, Campos, "
                                  "UsarPorPadrao) values (?, ?, ?, ?, ?, ?)"),
                   {busca.janela, busca.descricao, busca.campo, busca.criterio, busca.campos,
                    busca.usarPorPadrao ? 1 : 0});
    if (!r) return r;
    const Resultado<> fim = t.confirma();
    // codigo is set only when the commit succeeds, taken from the insert's last id.
    if (fim) busca.codigo = r->ultimoId.toLongLong();
    return fim;
}

Resultado<> ApagaBuscaSalva(qint64 codigo)
{
    return ExecutaSQL(QStringLiteral("delete from BuscasSalvas where Codigo = ?"), {codigo});
}
