/*
 * Holds the rules for a record form: which navigation buttons show and are enabled, which actions
 * may run, what kind a table is, and the query that loads its records. CalculaBotoes gives each
 * button a visible and enabled pair from the form's state and the 1-based current record, while
 * BotaoAge answers for an action separately from what is shown. TipoDaTabela sorts a table by
 * name, and ConsultaRegistros picks the where clause from that kind, binding the user as a
 * parameter.
 */
#include "search/estadocadastro.h"

SituacaoBotoes CalculaBotoes(EstadoCadastro estado, int registro, int total, bool usaBotaoEditar)
{
    // Value-initialised, then filled through poe, which indexes the array by the button's enum
    // value.
    SituacaoBotoes s{};
    auto poe = [&s](BotaoCadastro b, bool visivel, bool habilitado) {
        s[static_cast<int>(b)] = SituacaoBotao{visivel, habilitado};
    };
    // Any state but Navegando, i.e. while a record is inserted or edited, hides every button
    // except Save and Cancel.
    if (estado != EstadoCadastro::Navegando) {
        for (int i = 0; i < QtdBotoesCadastro; ++i)
            s[i] = SituacaoBotao{false, false};
        poe(BotaoCadastro::Salva, true, true);
        poe(BotaoCadastro::Cancela, true, true);
        return s;
    }
    // registro is 1-based, e.g. record 3 of 3 enables first and previous but not next and last,
    // and a registro of 0 or an empty table disables all four.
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
    // Edita is shown only on forms that use an edit button, and it is enabled only when there is a
    // current record.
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
    // Reached only by a value outside the enumerators listed.
    return false;
}

TipoTabelaCadastro TipoDaTabela(const QString& tabela)
{
    // Names are compared without regard to case, so "Usuarios" counts as the users table.
    if (tabela.compare(QLatin1String("usuarios"), Qt::CaseInsensitive) == 0)
        return TipoTabelaCadastro::Usuarios;
    if (tabela.compare(QLatin1String("imagens"), Qt::CaseInsensitive) == 0 ||
        tabela.compare(QLatin1String("conhecimento"), Qt::CaseInsensitive) == 0)
        return TipoTabelaCadastro::Compartilhada;
    return TipoTabelaCadastro::PorUsuario;
}

ConsultaSQL ConsultaRegistros(const QString& tabela, int usuario)
{
    // Every row also carries its rowid under the name ColunaRowid; the table name goes into the
    // text, and the user is a bound value.
    const QString inicio =
        QStringLiteral("select *, rowid as %1 from %2").arg(QLatin1String(ColunaRowid), tabela);
    switch (TipoDaTabela(tabela)) {
    case TipoTabelaCadastro::Usuarios:
        return {inicio + QStringLiteral(" where codigo = ? order by codigo"), {usuario}};
    case TipoTabelaCadastro::Compartilhada:
        return {inicio + QStringLiteral(" order by codigo"), {}};
    case TipoTabelaCadastro::PorUsuario:
        break;
    }
    return {inicio + QStringLiteral(" where usuario = ? order by codigo"), {usuario}};
}
