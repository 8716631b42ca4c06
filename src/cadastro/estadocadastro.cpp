/*
 * Holds the record windows' rules that need no widget. CalculaBotoes and BotaoAge turn the state,
 * position and record count into button visibility and action, and TipoDaTabela sorts tables into
 * three kinds. RegistrosSemOrdem uses that kind to choose the where clause. ConsultaRegistros adds
 * an order by to it, while ConsultaRegistrosPaginada hands it to PaginasDaConsulta, which gives
 * codigo and rowid as sort keys. LeColunasDoRegistro then rereads one row by the rowid those
 * selects bring under ColunaRowid.
 */
#include "cadastro/estadocadastro.h"

#include "banco/sql.h"

#include <QSqlQuery>

SituacaoBotoes CalculaBotoes(EstadoCadastro estado, int registro, int total, bool usaBotaoEditar)
{
    SituacaoBotoes s{};
    auto poe = [&s](BotaoCadastro b, bool visivel, bool habilitado) {
        s[static_cast<int>(b)] = SituacaoBotao{visivel, habilitado};
    };
    // In insert or edit state, Salva and Cancela are the only visible buttons.
    if (estado != EstadoCadastro::Navegando) {
        for (int i = 0; i < QtdBotoesCadastro; ++i)
            s[i] = SituacaoBotao{false, false};
        poe(BotaoCadastro::Salva, true, true);
        poe(BotaoCadastro::Cancela, true, true);
        return s;
    }
    // Example: registro 1 of total 3 disables Primeiro and Anterior and enables Proximo and
    // Ultimo. Registro 0 or total 0 counts as both first and last, which disables all four and
    // also Exclui and Edita.
    const bool temRegistro = total > 0 && registro > 0;
    const bool noPrimeiro = !temRegistro || registro <= 1;
    const bool noUltimo = !temRegistro || registro >= total;
    poe(BotaoCadastro::Primeiro, true, !noPrimeiro);
    poe(BotaoCadastro::Anterior, true, !noPrimeiro);
    poe(BotaoCadastro::Proximo, true, !noUltimo);
    poe(BotaoCadastro::Ultimo, true, !noUltimo);
    poe(BotaoCadastro::Insere, true, true);
    poe(BotaoCadastro::Exclui, true, temRegistro);
    poe(BotaoCadastro::Salva, false, false);
    poe(BotaoCadastro::Cancela, false, false);
    poe(BotaoCadastro::Pesquisa, true, true);
    // Edita shows only when the window uses it, and is enabled only when there is a record.
    poe(BotaoCadastro::Edita, usaBotaoEditar, temRegistro);
    return s;
}

bool BotaoAge(BotaoCadastro botao, EstadoCadastro estado, int total)
{
    const bool navegando = estado == EstadoCadastro::Navegando;
    switch (botao) {
    case BotaoCadastro::Primeiro:
    case BotaoCadastro::Proximo:
    case BotaoCadastro::Ultimo:
    case BotaoCadastro::Insere:
        return navegando;
    case BotaoCadastro::Exclui:
        return navegando && total > 0;
    case BotaoCadastro::Salva:
    case BotaoCadastro::Cancela:
        return !navegando;
    case BotaoCadastro::Anterior:
    case BotaoCadastro::Pesquisa:
    case BotaoCadastro::Edita:
        return true;
    }
    return false;
}

TipoTabelaCadastro TipoDaTabela(const QString& tabela)
{
    if (tabela.compare(QLatin1String("usuarios"), Qt::CaseInsensitive) == 0)
        return TipoTabelaCadastro::Usuarios;
    if (tabela.compare(QLatin1String("imagens"), Qt::CaseInsensitive) == 0 ||
        tabela.compare(QLatin1String("conhecimento"), Qt::CaseInsensitive) == 0)
        return TipoTabelaCadastro::Compartilhada;
    return TipoTabelaCadastro::PorUsuario;
}

namespace {

// The rows of a table for a user, without an order.
ConsultaSQL RegistrosSemOrdem(const QString& tabela, int usuario, const QStringList& colunas)
{
    // With no colunas, "*" reads every column. The rowid is always appended under the alias
    // ColunaRowid.
    const QString lista = colunas.isEmpty() ? QStringLiteral("*") : colunas.join(QStringLiteral(", "));
    const QString inicio =
        QStringLiteral("select %1, rowid as %2 from %3").arg(lista, QLatin1String(ColunaRowid), tabela);
    // usuarios is filtered on its own key codigo, so user N gets only row N. Shared tables get no
    // filter, and every other table is filtered on its usuario column.
    switch (TipoDaTabela(tabela)) {
    case TipoTabelaCadastro::Usuarios:
        return {inicio + QStringLiteral(" where codigo = ?"), {usuario}};
    case TipoTabelaCadastro::Compartilhada:
        return {inicio, {}};
    case TipoTabelaCadastro::PorUsuario:
        break;
    }
    return {inicio + QStringLiteral(" where usuario = ?"), {usuario}};
}

} // namespace

ConsultaSQL ConsultaRegistros(const QString& tabela, int usuario, const QStringList& colunas)
{
    ConsultaSQL c = RegistrosSemOrdem(tabela, usuario, colunas);
    // The order is by codigo only. The paged form adds rowid as a second key for rows with the
    // same codigo.
    c.sql += QStringLiteral(" order by codigo");
    return c;
}

ConsultaPaginada ConsultaRegistrosPaginada(const QString& tabela, int usuario, const QStringList& colunas)
{
    ConsultaSQL c = RegistrosSemOrdem(tabela, usuario, colunas);
    return PaginasDaConsulta(c);
}

ConsultaPaginada PaginasDaConsulta(const ConsultaSQL& consulta)
{
    // The select stays without an order by; codigo and then rowid go along as the sort keys.
    return {consulta.sql, consulta.valores, {QStringLiteral("codigo"), QLatin1String(ColunaRowid)}};
}

Resultado<QSqlRecord> LeColunasDoRegistro(const QString& tabela, qint64 rowid, const QStringList& colunas)
{
    // The rowid is bound as a value, while the column and table names are written into the text.
    Resultado<QSqlQuery> q = AbreConsulta(
        QStringLiteral("select %1 from %2 where rowid = ?").arg(colunas.join(QStringLiteral(", ")), tabela),
        {rowid});
    if (!q) return q.falha();
    // A query that runs but finds no row means the row is gone. This is reported as a failure, not
    // as an empty record.
    if (!q->next()) return Falha(QStringLiteral("O registro não existe mais na tabela %1.").arg(tabela));
    return q->record();
}
