/*
 * Serves a SQL query to Qt views page by page. The total comes from a count over the query wrapped
 * as a subquery. Rows are fetched with limit and offset only when data() or record() reaches their
 * page. Fetched pages are kept with a use list, and the least recently used is dropped past 32.
 * abre must run first, and it requires ordering terms, which give every page and linhaOnde the
 * same order.
 */
#include "banco/modelopaginado.h"

#include "banco/sql.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace {

// Pages kept in memory; the oldest one read goes first.
constexpr int kPaginasGuardadas = 32;

// The query is wrapped as a subquery, so the count, the paging and the filters apply to its rows
// whatever it contains.
QString Origem(const ConsultaPaginada& c)
{
    return QStringLiteral(" from (") + c.sql + QStringLiteral(") as q");
}

Resultado<QSqlQuery> Executa(const QString& sql, const QVariantList& valores, const QString& conexao)
{
    QSqlQuery q(Conexao(conexao));
    q.setForwardOnly(true);
    if (!q.prepare(sql)) return Falha(TextoErroSQL(q));
    for (const QVariant& v : valores)
        q.addBindValue(v);
    if (!q.exec()) return Falha(TextoErroSQL(q));
    return q;
}

} // namespace

ModeloPaginado::ModeloPaginado(QObject* pai, const QString& conexao)
    : QAbstractTableModel(pai), m_conexao(conexao)
{
}

// Reversed order appends desc to each term: [nome, id] gives " order by nome desc, id desc".
QString ModeloPaginado::ordemSQL(bool inversa) const
{
    QStringList partes;
    for (const QString& c : m_consulta.ordem)
        partes << (inversa ? c + QStringLiteral(" desc") : c);
    return QStringLiteral(" order by ") + partes.join(QStringLiteral(", "));
}

Resultado<> ModeloPaginado::conta()
{
    Resultado<QSqlQuery> q =
        Executa(QStringLiteral("select count(*)") + Origem(m_consulta), m_consulta.valores, m_conexao);
    if (!q) return q.falha();
    m_total = q->next() ? q->value(0).toInt() : 0;
    return {};
}

Resultado<> ModeloPaginado::abre(const ConsultaPaginada& consulta)
{
    beginResetModel();
    m_consulta = consulta;
    m_colunas.clear();
    m_titulos.clear();
    m_paginas.clear();
    m_usadas.clear();
    m_erro.clear();
    m_total = 0;
    m_lidas = 0;
    // Without ordering terms, pages could come back in any order, so such a query is refused.
    Resultado<> r = m_consulta.ordem.isEmpty() ? Falha(QStringLiteral("Consulta sem ordem.")) : conta();
    if (r) {
        // The first page brings the columns even when there is no row.
        Resultado<QList<QSqlRecord>> primeira = lePagina(0);
        // The page is cached only when there are rows; lePagina has already taken the column
        // record either way.
        if (primeira && m_total > 0) {
            m_paginas.insert(0, std::move(*primeira));
            m_usadas << 0;
        }
        if (!primeira) r = primeira.falha();
    }
    // On failure the model is left empty, with the message kept in m_erro.
    if (!r) {
        m_erro = r.erro();
        m_consulta = {};
        m_colunas.clear();
        m_total = 0;
    }
    endResetModel();
    return r;
}

Resultado<> ModeloPaginado::recarrega()
{
    // Passes a copy, because abre assigns m_consulta and clears it on failure, while its argument
    // would still refer to it.
    return abre(ConsultaPaginada(m_consulta));
}

Resultado<bool> ModeloPaginado::recarregaSeMudou()
{
    if (m_consulta.vazia()) return false;
    Resultado<QSqlQuery> q =
        Executa(QStringLiteral("select count(*)") + Origem(m_consulta), m_consulta.valores, m_conexao);
    if (!q) return q.falha();
    const int total = q->next() ? q->value(0).toInt() : 0;
    // Only the count is compared, so rows that change without changing the total are not picked
    // up.
    if (total == m_total) return false;
    if (Resultado<> r = recarrega(); !r) return r.falha();
    return true;
}

void ModeloPaginado::limpa()
{
    beginResetModel();
    m_consulta = {};
    m_colunas.clear();
    m_titulos.clear();
    m_paginas.clear();
    m_usadas.clear();
    m_total = 0;
    endResetModel();
}

Resultado<QList<QSqlRecord>> ModeloPaginado::lePagina(int numero) const
{
    const int inicio = numero * LinhasPorPagina;
    const int fim = qMin(m_total, inicio + LinhasPorPagina);
    const int quantas = qMax(0, fim - inicio);
    // A page in the second half is counted from the end.
    const bool inversa = numero > 0 && inicio >= m_total / 2;
    QVariantList valores = m_consulta.valores;
    valores << quantas << (inversa ? m_total - fim : inicio);
    Resultado<QSqlQuery> q = Executa(QStringLiteral("select *") + Origem(m_consulta) + ordemSQL(inversa) +
                                         QStringLiteral(" limit ? offset ?"),
                                     valores, m_conexao);
    if (!q) return q.falha();
    // The column record is taken from the first page read, even when that page is empty.
    if (m_colunas.isEmpty()) const_cast<ModeloPaginado*>(this)->m_colunas = q->record();
    QList<QSqlRecord> linhas;
    linhas.reserve(quantas);
    while (q->next())
        linhas << q->record();
    // An error after some rows were read fails the whole page, so it is not cached short.
    if (q->lastError().isValid()) return Falha(TextoErroSQL(*q));
    if (inversa) std::reverse(linhas.begin(), linhas.end());
    ++m_lidas;
    return linhas;
}

const QList<QSqlRecord>* ModeloPaginado::pagina(int numero) const
{
    // A cached page moves to the end of m_usadas, which runs from least to most recently used.
    if (const auto it = m_paginas.constFind(numero); it != m_paginas.cend()) {
        if (m_usadas.last() != numero) {
            m_usadas.removeOne(numero);
            m_usadas << numero;
        }
        return &it.value();
    }
    Resultado<QList<QSqlRecord>> linhas = lePagina(numero);
    // A failed read is logged and kept in m_erro, and the caller shows an empty cell.
    if (!linhas) {
        m_erro = linhas.erro();
        qWarning("ModeloPaginado: %s", qUtf8Printable(m_erro));
        return nullptr;
    }
    // Pages are dropped from the front until there is room, so at most 32 stay cached.
    while (m_usadas.size() >= kPaginasGuardadas)
        m_paginas.remove(m_usadas.takeFirst());
    m_usadas << numero;
    return &m_paginas.insert(numero, std::move(*linhas)).value();
}

QSqlRecord ModeloPaginado::record(int linha) const
{
    if (linha < 0 || linha >= m_total) return {};
    const QList<QSqlRecord>* p = pagina(linha / LinhasPorPagina);
    const int i = linha % LinhasPorPagina;
    // Rows deleted after the count leave the last page short.
    if (!p || i >= p->size()) return {};
    return p->at(i);
}

QVariant ModeloPaginado::valor(int linha, const QString& coluna) const
{
    return record(linha).value(coluna);
}

Resultado<int> ModeloPaginado::linhaOnde(const QString& coluna, const QVariant& valor) const
{
    if (m_consulta.vazia()) return -1;
    // The column name goes into the SQL text, so only a name among the query's columns is
    // accepted.
    if (m_colunas.indexOf(coluna) < 0) return Falha(QStringLiteral("Coluna desconhecida: ") + coluna);
    // The ordering values of the first such row...
    Resultado<QSqlQuery> q =
        Executa(QStringLiteral("select ") + m_consulta.ordem.join(QStringLiteral(", ")) + Origem(m_consulta) +
                    QStringLiteral(" where ") + coluna + QStringLiteral(" = ?") + ordemSQL(false) +
                    QStringLiteral(" limit 1"),
                QVariantList(m_consulta.valores) << valor, m_conexao);
    if (!q) return q.falha();
    if (!q->next()) return -1;
    QVariantList chave;
    for (int i = 0; i < m_consulta.ordem.size(); ++i)
        chave << q->value(i);
    // Releases the first query before the count runs.
    q->finish();

    // ...then the rows before it: (a, b) before (x, y) when a comes before x, or a is x and b
    // comes before y. NULL comes first, as SQLite orders it.
    QString antes;
    QVariantList valores = m_consulta.valores;
    QVariantList depois;
    // The predicate is built from the last ordering term outwards. For ordem [a, b] and a key (x,
    // y) without nulls, step b gives ((b) is null or (b) < ?) with [y]. Step a then wraps it as
    // (((a) is null or (a) < ?) or ((a) = ? and …)) with [x, x, y]. A null key value has nothing
    // before it, so its menor is 0, which is false.
    for (int i = int(chave.size()) - 1; i >= 0; --i) {
        const QString e = QLatin1Char('(') + m_consulta.ordem.at(i) + QLatin1Char(')');
        const QVariant& v = chave.at(i);
        QString menor, igual;
        QVariantList vMenor, vIgual;
        if (v.isNull()) {
            menor = QStringLiteral("0");
            igual = e + QStringLiteral(" is null");
        } else {
            menor = QLatin1Char('(') + e + QStringLiteral(" is null or ") + e + QStringLiteral(" < ?)");
            vMenor << v;
            igual = e + QStringLiteral(" = ?");
            vIgual << v;
        }
        if (antes.isEmpty()) {
            antes = menor;
            depois = vMenor;
        } else {
            antes = QLatin1Char('(') + menor + QStringLiteral(" or (") + igual + QStringLiteral(" and ") +
                    antes + QStringLiteral("))");
            depois = vMenor + vIgual + depois;
        }
    }
    valores += depois;
    Resultado<QSqlQuery> n =
        Executa(QStringLiteral("select count(*)") + Origem(m_consulta) + QStringLiteral(" where ") + antes,
                valores, m_conexao);
    if (!n) return n.falha();
    // The number of rows ordered strictly before the key is the row number of the first row
    // holding that key.
    return n->next() ? n->value(0).toInt() : 0;
}

int ModeloPaginado::rowCount(const QModelIndex& pai) const
{
    return pai.isValid() ? 0 : m_total;
}

int ModeloPaginado::columnCount(const QModelIndex& pai) const
{
    return pai.isValid() ? 0 : m_colunas.count();
}

QVariant ModeloPaginado::data(const QModelIndex& indice, int papel) const
{
    if (!indice.isValid() || (papel != Qt::DisplayRole && papel != Qt::EditRole)) return {};
    if (indice.row() >= m_total) return {};
    const QList<QSqlRecord>* p = pagina(indice.row() / LinhasPorPagina);
    const int i = indice.row() % LinhasPorPagina;
    if (!p || i >= p->size()) return {};
    return p->at(i).value(indice.column());
}

QVariant ModeloPaginado::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    if (orientacao == Qt::Horizontal && (papel == Qt::DisplayRole || papel == Qt::EditRole)) {
        // A title set through setHeaderData takes precedence over the column's field name.
        if (const auto it = m_titulos.constFind(secao); it != m_titulos.cend()) return it.value();
        if (secao >= 0 && secao < m_colunas.count()) return m_colunas.fieldName(secao);
    }
    return QAbstractTableModel::headerData(secao, orientacao, papel);
}

bool ModeloPaginado::setHeaderData(int secao, Qt::Orientation orientacao, const QVariant& valor, int papel)
{
    if (orientacao != Qt::Horizontal || (papel != Qt::DisplayRole && papel != Qt::EditRole) || secao < 0)
        return false;
    m_titulos.insert(secao, valor.toString());
    emit headerDataChanged(orientacao, secao, secao);
    return true;
}
