/*
 * Turns a template's data view into one select with bound values and reads its rows. MontaConsulta
 * checks the table or join, the field names, the operators and the order against fixed patterns.
 * It converts each criterion's text to the form the database keeps and builds the where clause
 * from the OR, AND, BEGIN and END criteria, then adds the per-user condition. LeitorVisao::abre
 * runs the count query, capped at limit+1, before the main query; proxima then hands out rows
 * either from that query or from a tree view read whole and reordered by OrdenaArvore.
 * ExecutaVisao gathers every row through a LeitorVisao, and CriteriosVisao and AplicaCriterios
 * walk the field criteria in the same order, so list position i always matches the i-th criterion
 * that has a field.
 */
#include "relatorios/dados.h"

#include "banco/arvore.h"
#include "banco/leiturarestrita.h"
#include "banco/sql.h"
#include "base/estado.h"
#include "relatorios/geracao.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlRecord>

// Linear search: the first name equal to nome, ignoring case, wins, so with duplicate names the
// later columns are never found.
int DadosRelatorio::coluna(const QString& nome) const
{
    for (int i = 0; i < colunas.size(); ++i)
        if (colunas.at(i).compare(nome, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

namespace {

bool EhCriterio(const ObjetoModelo& o)
{
    return o.tipo == QLatin1String("TdaCriteria");
}

// Returns a pointer into c.filhos (the first TdaField child), valid only while c is neither
// changed nor moved.
const ObjetoModelo* CampoDoCriterio(const ObjetoModelo& c)
{
    for (const ObjetoModelo& f : c.filhos)
        if (f.tipo == QLatin1String("TdaField")) return &f;
    return nullptr;
}

// A bare name or table.name: "b.capitulo" matches, while "b.c.d", "a b" or "1x" do not.
bool NomeColuna(const QString& s)
{
    static const QRegularExpression re(
        QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    return re.match(s).hasMatch();
}

// A table or a join: names, dots, commas, "=", parentheses and join words only.
bool FonteValida(const QString& s)
{
    // Each word of the source is checked separately below, so a reserved word anywhere (even as an
    // alias) rejects the whole source.
    static const QRegularExpression palavra(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*"));
    static const QRegularExpression permitido(QStringLiteral("^[A-Za-z0-9_.,=()\\s]+$"));
    // Any character outside letters, digits, '_', '.', ',', '=', parentheses and spaces (a quote,
    // ';', '-', '*') rejects the source before the words are looked at.
    if (s.trimmed().isEmpty() || !permitido.match(s).hasMatch()) return false;
    static const QStringList reservadas = {QStringLiteral("select"), QStringLiteral("union"),
                                           QStringLiteral("where"),  QStringLiteral("attach"),
                                           QStringLiteral("pragma"), QStringLiteral("values")};
    // For example "livros l inner join capitulos c on l.codigo = c.livro" passes, but the same
    // join with a word "select" anywhere in it fails.
    auto it = palavra.globalMatch(s);
    while (it.hasNext())
        if (reservadas.contains(it.next().captured(0), Qt::CaseInsensitive)) return false;
    return true;
}

// A comma list of names, each optionally followed by asc or desc: "l.nome desc, codigo" matches;
// functions, numbers or expressions do not.
bool OrdemValida(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^\\s*[A-Za-z_][A-Za-z0-9_.]*(\\s+(asc|desc))?(\\s*,"
                                                      "\\s*[A-Za-z_][A-Za-z0-9_.]*(\\s+(asc|desc))?)*\\s*$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(s).hasMatch();
}

// Trims and uppercases, so " like " becomes "LIKE"; any operator not in the list gives an empty
// text, which MontaConsulta reports as unknown.
QString Operador(const QString& s)
{
    static const QStringList validos = {
        QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("<"),    QStringLiteral("<="),
        QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("LIKE"), QStringLiteral("BETWEEN")};
    const QString o = s.trimmed().toUpper();
    return validos.contains(o) ? o : QString();
}

// A typed value as the database keeps it (dates ISO, booleans 0/1).
Resultado<QVariant> ValorTipado(const QString& tipo, const QString& texto)
{
    // The trimmed text is what gets parsed, but a type not listed below falls through and keeps
    // the original, untrimmed text.
    const QString t = texto.trimmed();
    if (tipo == QLatin1String("dtDate") || tipo == QLatin1String("dtDateTime") ||
        tipo == QLatin1String("dtTime")) {
        // A full date and time is tried first; a date alone is taken as that day at 00:00:00.
        // Either way it is stored as "yyyy-MM-dd HH:mm:ss".
        if (tipo == QLatin1String("dtDateTime")) {
            QDateTime d = QDateTime::fromString(t, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
            if (!d.isValid()) d = QDateTime(QDate::fromString(t, QStringLiteral("dd/MM/yyyy")), QTime(0, 0));
            if (!d.isValid()) return Falha(QStringLiteral("Data inválida: %1").arg(texto));
            return QVariant(d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        }
        // The other date types accept only dd/MM/yyyy and are stored as yyyy-MM-dd.
        const QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
        if (!d.isValid()) return Falha(QStringLiteral("Data inválida: %1").arg(texto));
        return QVariant(d.toString(QStringLiteral("yyyy-MM-dd")));
    }
    // dtColor is bound as a plain integer like the integer types.
    if (tipo == QLatin1String("dtInteger") || tipo == QLatin1String("dtLongint") ||
        tipo == QLatin1String("dtLargeInt") || tipo == QLatin1String("dtColor")) {
        bool ok = false;
        const qlonglong v = t.toLongLong(&ok);
        if (!ok) return Falha(QStringLiteral("Número inválido: %1").arg(texto));
        return QVariant(v);
    }
    if (tipo == QLatin1String("dtDouble") || tipo == QLatin1String("dtCurrency") ||
        tipo == QLatin1String("dtExtended") || tipo == QLatin1String("dtSingle")) {
        bool ok = false;
        const double v = t.toDouble(&ok);
        if (!ok) return Falha(QStringLiteral("Número inválido: %1").arg(texto));
        return QVariant(v);
    }
    // Only the text "true", in any case, becomes 1; every other text, empty included, becomes 0.
    if (tipo == QLatin1String("dtBoolean"))
        return QVariant(t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ? 1 : 0);
    return QVariant(texto);
}

} // namespace

// Criteria without a TdaField child are skipped, so indice counts only field criteria. A missing
// Tipo defaults to dtString and a missing Operador to "=".
QList<CriterioRelatorio> CriteriosVisao(const ObjetoModelo& visao)
{
    QList<CriterioRelatorio> lista;
    for (const ObjetoModelo& c : visao.filhos) {
        if (!EhCriterio(c)) continue;
        const ObjetoModelo* campo = CampoDoCriterio(c);
        if (!campo) continue;
        CriterioRelatorio p;
        p.indice = lista.size();
        p.campo = campo->texto(QStringLiteral("Campo"));
        p.tipo = campo->texto(QStringLiteral("Tipo"), QStringLiteral("dtString"));
        p.aux = campo->texto(QStringLiteral("Aux"));
        p.opcoes = campo->texto(QStringLiteral("Opcoes"));
        p.operador = c.texto(QStringLiteral("Operador"), QStringLiteral("="));
        p.valor = c.texto(QStringLiteral("Valor"));
        p.autoPesquisa = c.logico(QStringLiteral("AutoPesquisa"));
        p.todosValores = c.logico(QStringLiteral("TodosValores"));
        lista.append(p);
    }
    return lista;
}

void AplicaCriterios(ObjetoModelo& visao, const QList<CriterioRelatorio>& criterios)
{
    int i = 0;
    for (ObjetoModelo& c : visao.filhos) {
        if (!EhCriterio(c) || !CampoDoCriterio(c)) continue;
        if (i >= criterios.size()) break;
        const CriterioRelatorio& p = criterios.at(i++);
        c.define(QStringLiteral("Valor"), p.valor);
        c.define(QStringLiteral("Operador"), p.operador);
        c.define(QStringLiteral("TodosValores"),
                 p.todosValores ? QStringLiteral("True") : QStringLiteral("False"));
    }
}

Resultado<ConsultaVisao> MontaConsulta(const ObjetoModelo& visao, int usuario)
{
    // The source is pasted into the SQL text as it stands, so it must pass FonteValida before
    // anything else is built.
    const QString fonte = visao.texto(QStringLiteral("Tabela"));
    if (!FonteValida(fonte))
        return Falha(
            QStringLiteral("Linha %1: tabela da visão de dados inválida: %2").arg(visao.linha).arg(fonte));
    // Each TdaSelectField becomes "campo as apelido"; without an alias the last part of the name
    // is used, so "b.capitulo" becomes "b.capitulo as capitulo". The alias must be a name with no
    // dot.
    QStringList campos;
    for (const ObjetoModelo& f : visao.filhos) {
        if (f.tipo != QLatin1String("TdaSelectField")) continue;
        const QString campo = f.texto(QStringLiteral("Campo"));
        QString apelido = f.texto(QStringLiteral("Apelido"));
        if (apelido.isEmpty()) apelido = campo.section(QLatin1Char('.'), -1);
        if (!NomeColuna(campo) || !NomeColuna(apelido) || apelido.contains(QLatin1Char('.')))
            return Falha(QStringLiteral("Linha %1: campo inválido: %2").arg(f.linha).arg(campo));
        campos << campo + QStringLiteral(" as ") + apelido;
    }
    if (campos.isEmpty())
        return Falha(QStringLiteral("Linha %1: a visão de dados não tem campos.").arg(visao.linha));

    // conector holds the " or " or " and " of a pending connector criterion; precisaConector is
    // true once a condition or a closed group has been written, so the next one needs joining
    // (default " and "); abertos counts open parentheses. Trace: field A, OR, field B, AND, BEGIN,
    // field C, END gives "A = ? or B = ? and (C = ?)".
    ConsultaVisao c;
    QString onde;
    QString conector; // before the next condition
    int abertos = 0;
    bool precisaConector = false;
    for (const ObjetoModelo& o : visao.filhos) {
        if (!EhCriterio(o)) continue;
        const QString tipo = o.texto(QStringLiteral("CriteriaType"), QStringLiteral("dacrField"));
        if (tipo == QLatin1String("dacrOR") || tipo == QLatin1String("dacrAND")) {
            conector = tipo == QLatin1String("dacrOR") ? QStringLiteral(" or ") : QStringLiteral(" and ");
            continue;
        }
        // An opening group consumes the pending connector before "(" and resets the state, so the
        // first condition inside gets no connector.
        if (tipo == QLatin1String("dacrBegin")) {
            onde +=
                (precisaConector ? (conector.isEmpty() ? QStringLiteral(" and ") : conector) : QString()) +
                QStringLiteral("(");
            conector.clear();
            precisaConector = false;
            ++abertos;
            continue;
        }
        if (tipo == QLatin1String("dacrEnd")) {
            if (abertos == 0)
                return Falha(QStringLiteral("Linha %1: fim de grupo de critérios sem início.").arg(o.linha));
            if (!precisaConector) onde += QStringLiteral("1=1");
            onde += QStringLiteral(")");
            --abertos;
            precisaConector = true;
            continue;
        }
        const ObjetoModelo* campo = CampoDoCriterio(o);
        if (!campo) return Falha(QStringLiteral("Linha %1: critério sem campo.").arg(o.linha));
        if (o.logico(QStringLiteral("TodosValores"))) continue;
        const QString nome = campo->texto(QStringLiteral("Campo"));
        if (!NomeColuna(nome))
            return Falha(QStringLiteral("Linha %1: campo inválido: %2").arg(campo->linha).arg(nome));
        const QString op = Operador(o.texto(QStringLiteral("Operador"), QStringLiteral("=")));
        if (op.isEmpty()) return Falha(QStringLiteral("Linha %1: operador desconhecido.").arg(o.linha));
        const QString tipoCampo = campo->texto(QStringLiteral("Tipo"), QStringLiteral("dtString"));
        const QString valor = o.texto(QStringLiteral("Valor"));
        QString condicao;
        // The value is split at its first comma, and each bound is typed separately: "1,10" gives
        // between 1 and 10, while "10" with no comma gives between 10 and 10.
        if (op == QLatin1String("BETWEEN")) {
            const qsizetype virgula = valor.indexOf(QLatin1Char(','));
            const QString a = virgula < 0 ? valor : valor.left(virgula);
            const QString b = virgula < 0 ? valor : valor.mid(virgula + 1);
            const auto va = ValorTipado(tipoCampo, a);
            const auto vb = ValorTipado(tipoCampo, b);
            if (!va) return va.falha();
            if (!vb) return vb.falha();
            condicao = nome + QStringLiteral(" between ? and ?");
            c.valores << *va << *vb;
        } else {
            const auto v = ValorTipado(tipoCampo, valor);
            if (!v) return v.falha();
            // Other operators go into the text lowercased; the value is always bound through "?".
            condicao = nome + QLatin1Char(' ') + op.toLower() + QStringLiteral(" ?");
            c.valores << *v;
        }
        // Values are appended in the same order as the "?" marks in onde, which is what keeps them
        // matched when bound.
        if (precisaConector) onde += conector.isEmpty() ? QStringLiteral(" and ") : conector;
        onde += condicao;
        conector.clear();
        precisaConector = true;
    }
    if (abertos != 0) return Falha(QStringLiteral("Linha %1: grupo de critérios sem fim.").arg(visao.linha));
    // The regex takes the source's first word and its alias, unless the next word is inner, left,
    // join or on: "livros l inner join …" gives "l.usuario = ?", while "livros inner join …" gives
    // "livros.usuario = ?". The existing conditions are wrapped in parentheses so their "or"
    // cannot bypass the user condition, and the user value goes last, matching its "?".
    if (usuario > 0) {
        // The first table's own alias (or name) holds the user column.
        static const QRegularExpression primeira(
            QStringLiteral(
                "^\\s*([A-Za-z_][A-Za-z0-9_]*)(\\s+(?!inner|left|join|on)([A-Za-z_][A-Za-z0-9_]*))?"),
            QRegularExpression::CaseInsensitiveOption);
        const auto m = primeira.match(fonte);
        const QString prefixo = m.captured(3).isEmpty() ? m.captured(1) : m.captured(3);
        const QString condicao = prefixo + QStringLiteral(".usuario = ?");
        onde = onde.isEmpty() ? condicao : QStringLiteral("(") + onde + QStringLiteral(") and ") + condicao;
        c.valores << usuario;
    }
    // sqlContagem counts "select 1" over the same source and conditions with a "limit ?", so its
    // values are c.valores plus the limit, which the caller appends. The order by is added below,
    // to the main select only.
    c.sql = QStringLiteral("select ") + campos.join(QStringLiteral(", ")) + QStringLiteral(" from ") + fonte;
    if (!onde.isEmpty()) c.sql += QStringLiteral(" where ") + onde;
    c.sqlContagem = QStringLiteral("select count(*) from (select 1 from ") + fonte +
                    (onde.isEmpty() ? QString() : QStringLiteral(" where ") + onde) +
                    QStringLiteral(" limit ?)");
    const QString ordem = visao.texto(QStringLiteral("Ordem"));
    if (!ordem.isEmpty()) {
        if (!OrdemValida(ordem))
            return Falha(QStringLiteral("Linha %1: ordem inválida: %2").arg(visao.linha).arg(ordem));
        c.sql += QStringLiteral(" order by ") + ordem;
    }
    return c;
}

// Both columns are needed. A null parent makes a row top level; the other codes are read with
// toLongLong.
Resultado<> OrdenaArvore(DadosRelatorio& d, const QString& chave, const QString& pai)
{
    const int ic = d.coluna(chave), ip = d.coluna(pai);
    if (ic < 0 || ip < 0)
        return Falha(
            QStringLiteral("A árvore usa os campos \"%1\" e \"%2\", que a visão não tem.").arg(chave, pai));
    // The tree windows' own rule, so the report shows the tree the window shows.
    QList<LinhaArvore> linhas;
    linhas.reserve(d.linhas.size());
    QHash<qint64, int> linhaDoCodigo;
    for (int i = 0; i < d.linhas.size(); ++i) {
        const QVariant p = d.linhas[i].value(ip);
        const qint64 codigo = d.linhas[i].value(ic).toLongLong();
        linhas.append({codigo, p.isNull() ? std::nullopt : std::optional<qint64>(p.toLongLong()), {}});
        // When codes repeat, only the first row with that code is kept for lookup, so every node
        // with that code gets the first row's values.
        if (!linhaDoCodigo.contains(codigo)) linhaDoCodigo.insert(codigo, i);
    }
    QList<QVariantList> ordenadas;
    ordenadas.reserve(d.linhas.size());
    // d.linhas becomes exactly the nodes MontaArvore returns, in its order. Each row gets its
    // depth appended as the last value, matching the "nivel" appended to colunas below.
    for (const NoArvore& no : MontaArvore(std::move(linhas))) {
        QVariantList linha = d.linhas[linhaDoCodigo.value(no.codigo)];
        linha << no.nivel;
        ordenadas << std::move(linha);
    }
    d.linhas = std::move(ordenadas);
    d.colunas << QStringLiteral("nivel");
    return {};
}

// The limit is written with Brazilian grouping, so 100000 appears as "100.000".
QString TextoLimiteLinhas(const QString& visao, qint64 limite)
{
    return QStringLiteral("A visão de dados %1 passou do limite de %2 linhas. Restrinja os critérios do "
                          "relatório.")
        .arg(visao, QLocale(QLocale::Portuguese, QLocale::Brazil).toString(limite));
}

LeitorVisao::LeitorVisao(ConexaoRestrita& conexao) : m_conexao(conexao) {}

LeitorVisao::~LeitorVisao() = default;

// Prefixes an error with the view's name so the user knows which view failed.
QString LeitorVisao::falha(const QString& erro) const
{
    return QStringLiteral("Visão de dados %1: %2").arg(m_nome, erro);
}

// Resets the name, limit, count of rows read and tree, so a reader can be opened again for another
// view.
Resultado<> LeitorVisao::abre(const ObjetoModelo& visao, int usuario, qint64 limiteLinhas)
{
    m_nome = visao.nome;
    m_limite = limiteLinhas;
    m_lidas = 0;
    m_arvore.reset();
    const Resultado<ConsultaVisao> c = MontaConsulta(visao, usuario);
    if (!c) return c.falha();
    {
        // The count runs in its own scoped query with limit+1 appended: with a limit of 100000 and
        // 250000 matching rows it returns 100001, which is above the limit, so the view is refused
        // before any row is read. When no row comes back the total is 0.
        ConsultaRestrita contagem(m_conexao);
        QVariantList valores = c->valores;
        valores << m_limite + 1;
        if (auto r = contagem.executa(c->sqlContagem, valores); !r) return Falha(falha(r.erro()));
        const Resultado<bool> linha = contagem.proxima();
        if (!linha) return Falha(falha(linha.erro()));
        m_total = *linha ? contagem.valor(0).toLongLong() : 0;
        if (m_total > m_limite) return Falha(TextoLimiteLinhas(m_nome, m_limite));
    }
    // The main query is owned by the reader and stays open on the shared connection while proxima
    // hands out its rows.
    m_consulta = std::make_unique<ConsultaRestrita>(m_conexao);
    if (auto r = m_consulta->executa(c->sql, c->valores); !r) return Falha(falha(r.erro()));
    const QSqlRecord registro = m_consulta->registro();
    m_colunas.clear();
    for (int i = 0; i < registro.count(); ++i)
        m_colunas << registro.fieldName(i);
    // Arvore is "chave,pai". Every row is read through le, so the row limit still applies, and
    // then the rows are put in tree order. After this the query is exhausted, the total becomes
    // the row count, the columns include nivel, and proxima serves from m_arvore.
    if (const QString arvore = visao.texto(QStringLiteral("Arvore")); !arvore.isEmpty()) {
        auto d = std::make_unique<DadosRelatorio>();
        d->colunas = m_colunas;
        QVariantList linha;
        for (;;) {
            const Resultado<bool> r = le(linha);
            if (!r) return r.falha();
            if (!*r) break;
            d->linhas.append(linha);
        }
        if (auto r = OrdenaArvore(*d, arvore.section(QLatin1Char(','), 0, 0).trimmed(),
                                  arvore.section(QLatin1Char(','), 1, 1).trimmed());
            !r)
            return Falha(falha(r.erro()));
        m_colunas = d->colunas;
        m_total = d->linhas.size();
        m_arvore = std::move(d);
        m_indice = 0;
    }
    return {};
}

// Counts rows as they are read and fails on the first row past the limit, whatever the count query
// said. The caller's list is resized to the column count and overwritten, so it can be reused
// across calls.
Resultado<bool> LeitorVisao::le(QVariantList& linha)
{
    const Resultado<bool> r = m_consulta->proxima();
    if (!r) return Falha(falha(r.erro()));
    if (!*r) return false;
    if (++m_lidas > m_limite) return Falha(TextoLimiteLinhas(m_nome, m_limite));
    const int n = int(m_colunas.size());
    linha.resize(n);
    for (int i = 0; i < n; ++i)
        linha[i] = m_consulta->valor(i);
    return true;
}

// Serves the tree if there is one, otherwise the query. Before abre there is no query, so it
// returns false.
Resultado<bool> LeitorVisao::proxima(QVariantList& linha)
{
    if (m_arvore) {
        if (m_indice >= m_arvore->linhas.size()) return false;
        linha = m_arvore->linhas.at(m_indice++);
        return true;
    }
    if (!m_consulta) return false;
    return le(linha);
}

// propria is declared before leitor, so leitor and its query are destroyed before a connection
// opened here.
Resultado<DadosRelatorio> ExecutaVisao(const ObjetoModelo& visao, int usuario, qint64 limiteLinhas)
{
    ConexaoRestrita propria;
    // Uses the running generation's connection when there is one; otherwise it opens a report
    // connection on cnxBiblia's database for the current user.
    ConexaoRestrita* conexao = GeracaoAtual() ? GeracaoAtual()->conexao : nullptr;
    if (!conexao) {
        if (auto r = AbreConexaoRelatorio(propria, Conexao(cnxBiblia).databaseName(), Estado().UsuarioAtual,
                                          5000, nullptr);
            !r)
            return r.falha();
        conexao = &propria;
    }
    LeitorVisao leitor(*conexao);
    if (auto r = leitor.abre(visao, usuario, limiteLinhas); !r) return r.falha();
    DadosRelatorio d;
    d.colunas = leitor.colunas();
    QVariantList linha;
    for (;;) {
        const Resultado<bool> r = leitor.proxima(linha);
        if (!r) return r.falha();
        if (!*r) break;
        d.linhas.append(linha);
    }
    return d;
}
