/*
 * Turns flat rows with a parent code into an ordered tree and deletes rows or branches of those
 * tables. MontaArvore sorts by code, indexes children by parent code and walks depth first with an
 * explicit stack, marking each code seen so it yields one node. CaminhosArvore and ProcuraNoArvore
 * work on that node list, whose pai fields are indices into it. CarregaArvore reads one table
 * described by a TabelaArvore and feeds MontaArvore; the Apaga functions build their deletes from
 * the same description, and ApagaRamoArvore wraps its steps in one Transacao.
 */
#include "banco/arvore.h"

#include <QHash>
#include <QSet>
#include <algorithm>

QList<NoArvore> MontaArvore(QList<LinhaArvore> linhas)
{
    // Code order; rows with the same code keep the order they came in.
    std::stable_sort(linhas.begin(), linhas.end(),
                     [](const LinhaArvore& a, const LinhaArvore& b) { return a.codigo < b.codigo; });

    // A row with a NULL parent gets no entry; a stored parent 0 goes under key 0, which only a row
    // whose own code is 0 would ever walk.
    QHash<qint64, QList<int>> filhos; // parent code -> rows, in code order
    filhos.reserve(linhas.size());
    for (int i = 0; i < linhas.size(); ++i)
        if (linhas[i].codigoPai) filhos[*linhas[i].codigoPai].append(i);

    QList<NoArvore> nos;
    nos.reserve(linhas.size());
    QSet<qint64> vistos;
    vistos.reserve(linhas.size());

    // An explicit stack: a long chain of sub-items must not exhaust the call stack.
    struct Nivel
    {
        // filhos points into the hash (or at nenhum) and stays valid because the hash is not
        // changed after it is filled; proximo is the next index in that list; no is the index in
        // nos of the node that owns these children.
        const QList<int>* filhos;
        int proximo;
        int no;
    };
    QList<Nivel> pilha;
    // Shared empty list for nodes without children, so every stack entry holds a pointer and the
    // loop needs no null check.
    static const QList<int> nenhum;

    // Marks the code seen before any child is walked, appends the node and pushes its child list;
    // the new node's index is the list size minus one, taken right after append.
    auto adiciona = [&](int linha, int pai, int nivel) {
        const LinhaArvore& l = linhas[linha];
        vistos.insert(l.codigo);
        nos.append(NoArvore{l.codigo, l.texto, nivel, pai});
        const auto f = filhos.constFind(l.codigo);
        pilha.append(Nivel{f == filhos.cend() ? &nenhum : &f.value(), 0, int(nos.size()) - 1});
    };

    // A row not reached from an earlier row starts a top-level node. Example: code 1 (parent 3), 2
    // (parent 1), 3 (parent 2) form a cycle; code 1 comes first and goes on top, 2 goes under it,
    // 3 under 2, and 3's child 1 is already seen and skipped.
    for (int i = 0; i < linhas.size(); ++i) {
        if (vistos.contains(linhas[i].codigo)) continue;
        adiciona(i, -1, 0);
        while (!pilha.isEmpty()) {
            // topo is a reference into pilha, which adiciona can grow and reallocate, so topo is
            // read again on each turn.
            Nivel& topo = pilha.last();
            if (topo.proximo >= topo.filhos->size()) {
                pilha.removeLast();
                continue;
            }
            // Whether a child is still new is decided when its turn comes, after the sub-trees
            // of its older siblings are in.
            const int linha = topo.filhos->at(topo.proximo++);
            // A code comes back here when a cycle closes or when two rows share a code; only the
            // first row with that code becomes a node.
            if (vistos.contains(linhas[linha].codigo)) continue;
            // Copied before adiciona, which may move pilha's storage.
            const int pai = topo.no;
            // The level is taken from the parent node, not from the depth of the stack.
            adiciona(linha, pai, nos[pai].nivel + 1);
        }
    }
    return nos;
}

QStringList CaminhosArvore(const QList<NoArvore>& nos)
{
    QStringList caminhos;
    caminhos.reserve(nos.size());
    // A parent always comes before its children in nos, so caminhos[no.pai] already exists when a
    // child is reached.
    for (const NoArvore& no : nos)
        caminhos << (no.pai < 0 ? no.texto : caminhos[no.pai] + QStringLiteral("-> ") + no.texto);
    return caminhos;
}

int ProcuraNoArvore(const QList<NoArvore>& nos, qint64 codigo)
{
    // Codes in MontaArvore's output are unique, so the first match is the only one.
    for (int i = 0; i < nos.size(); ++i)
        if (nos[i].codigo == codigo) return i;
    return -1;
}

// Fields in TabelaArvore's order: table, code column, parent column, text column, porUsuario,
// child text column.
TabelaArvore TabelaOracoes()
{
    return {QStringLiteral("oracoes"),
            QStringLiteral("codigo"),
            QStringLiteral("codigoPai"),
            QStringLiteral("descricao"),
            true,
            {}};
}

TabelaArvore TabelaPlanejamento()
{
    return {QStringLiteral("planejamento"),
            QStringLiteral("codigo"),
            QStringLiteral("codigoPai"),
            QStringLiteral("descricao"),
            true,
            {}};
}

TabelaArvore TabelaConhecimento()
{
    return {QStringLiteral("conhecimento"),
            QStringLiteral("codigo"),
            QStringLiteral("codigoPai"),
            QStringLiteral("titulo"),
            false,
            {}};
}

TabelaArvore TabelaImagens()
{
    TabelaArvore t{QStringLiteral("imagens"),
                   QStringLiteral("codigo"),
                   QStringLiteral("codigoPai"),
                   QStringLiteral("titulo"),
                   false,
                   {}};
    // Set after the brace list, so top-level nodes still show titulo and only sub-entries use
    // descricao.
    t.colunaTextoFilho = QStringLiteral("descricao");
    return t;
}

Resultado<QList<NoArvore>> CarregaArvore(const TabelaArvore& t, int usuario, const QString& conexao)
{
    // Without a child text column the fourth column is a literal null, so every query has four
    // columns and the indices below stay fixed.
    const bool textoFilho = !t.colunaTextoFilho.isEmpty();
    QString sql = QStringLiteral("select %1, %2, %3, %4 from %5")
                      .arg(t.colunaCodigo, t.colunaPai, t.colunaTexto,
                           textoFilho ? t.colunaTextoFilho : QStringLiteral("null"), t.tabela);
    QVariantList valores;
    if (t.porUsuario) {
        sql += QStringLiteral(" where usuario = ?");
        valores << usuario;
    }
    // MontaArvore sorts by code again; this order only decides between rows with equal codes,
    // which the stable sort keeps.
    sql += QStringLiteral(" order by ") + t.colunaCodigo;
    QSqlQuery q = CriaQuery(sql, valores, conexao);
    if (!q.exec()) {
        return Falha(TextoErroSQL(q));
    }
    QList<LinhaArvore> linhas;
    QHash<qint64, QString> textosFilho;
    while (q.next()) {
        LinhaArvore l;
        l.codigo = q.value(0).toLongLong();
        // A NULL parent stays empty, so the row joins no child list.
        if (!q.value(1).isNull()) l.codigoPai = q.value(1).toLongLong();
        l.texto = q.value(2).toString();
        // Keyed by code: with two rows of the same code, the later row's text replaces the earlier
        // one.
        if (textoFilho) textosFilho.insert(l.codigo, q.value(3).toString());
        linhas.append(std::move(l));
    }
    QList<NoArvore> nos = MontaArvore(std::move(linhas));
    if (textoFilho) {
        for (NoArvore& no : nos) {
            // Top-level nodes keep colunaTexto; a sub-entry switches only when its child text is
            // not empty.
            if (no.nivel == 0) continue;
            const QString outro = textosFilho.value(no.codigo);
            if (!outro.isEmpty()) no.texto = outro;
        }
    }
    return nos;
}

Resultado<int> ApagaDescendentesArvore(const TabelaArvore& t, int usuario, qint64 codigo,
                                       const QString& conexao)
{
    if (codigo == 0) return 0;
    // "union" (not "union all") keeps each code once, so a parent cycle ends.
    const QString doRamo = t.porUsuario ? QStringLiteral(" where t.usuario = ?") : QString();
    const QString daTabela = t.porUsuario ? QStringLiteral(" and usuario = ?") : QString();
    const QString sql =
        // The typed start lets a server match the code column's type.
        QStringLiteral(
            "with recursive ramo(c) as (select cast(? as bigint) union select t.%1 from %2 t join ramo "
            "on t.%3 = ramo.c%4) delete from %2 where %1 in (select c from ramo) "
            "and %1 <> ?%5")
            .arg(t.colunaCodigo, t.tabela, t.colunaPai, doRamo, daTabela);
    // Values bind in placeholder order: start code, user of the recursive step, code to keep, user
    // of the delete.
    QVariantList valores{codigo};
    if (t.porUsuario) valores << usuario;
    // The start code is in ramo too; this second copy keeps the row itself, even when a cycle
    // leads back to it.
    valores << codigo;
    if (t.porUsuario) valores << usuario;
    const Resultado<ExecucaoSQL> r = ExecutaSQL(sql, valores, conexao);
    if (!r) return r.falha();
    return r->linhasAfetadas;
}

Resultado<int> ApagaFilhosArvore(const TabelaArvore& t, int usuario, qint64 codigo, const QString& conexao)
{
    if (codigo == 0) return 0;
    QString sql =
        QStringLiteral("delete from %1 where %2 = ? and %3 <> ?").arg(t.tabela, t.colunaPai, t.colunaCodigo);
    // The second copy keeps a row that lists itself as its own parent.
    QVariantList valores{codigo, codigo};
    if (t.porUsuario) {
        sql += QStringLiteral(" and usuario = ?");
        valores << usuario;
    }
    const Resultado<ExecucaoSQL> r = ExecutaSQL(sql, valores, conexao);
    if (!r) return r.falha();
    return r->linhasAfetadas;
}

Resultado<int> ApagaRamoArvore(const TabelaArvore& t, int usuario, qint64 codigo, bool comSubitens,
                               const QString& conexao)
{
    // Opened on the same connection as the deletes, so ApagaDescendentesArvore runs inside it and
    // both steps stand or fall together.
    Transacao transacao(conexao);
    if (!transacao.iniciada()) return Falha(transacao.erro());
    int apagadas = 0;
    if (comSubitens) {
        const Resultado<int> r = ApagaDescendentesArvore(t, usuario, codigo, conexao);
        if (!r) return r.falha();
        apagadas += *r;
    }
    QString sql = QStringLiteral("delete from %1 where %2 = ?").arg(t.tabela, t.colunaCodigo);
    QVariantList valores{codigo};
    if (t.porUsuario) {
        sql += QStringLiteral(" and usuario = ?");
        valores << usuario;
    }
    const Resultado<ExecucaoSQL> r = ExecutaSQL(sql, valores, conexao);
    if (!r) return r.falha();
    apagadas += r->linhasAfetadas;
    // The summed count is returned only after the commit succeeds; every earlier failure returns
    // before confirma.
    if (const Resultado<> fim = transacao.confirma(); !fim) return fim.falha();
    return apagadas;
}
