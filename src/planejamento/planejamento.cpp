/*
 * Supplies the fixed choice lists of the plan window, and ValidaPlano, which returns the message
 * of the first failed check in this order: description, dates, duration.
 */
#include "planejamento/planejamento.h"

QStringList ClassificacoesPlano()
{
    return {QStringLiteral("Importante e Urgente"), QStringLiteral("Importante e Não Urgente"),
            QStringLiteral("Não Importante e Urgente"), QStringLiteral("Não Importante e Não Urgente")};
}

QStringList PrioridadesPlano()
{
    return {QStringLiteral("Alta"), QStringLiteral("Média"), QStringLiteral("Baixa")};
}

QStringList UnidadesDuracaoPlano()
{
    return {QStringLiteral("Minuto(s)"), QStringLiteral("Hora(s)"), QStringLiteral("Dia(s)"),
            QStringLiteral("Semana(s)"), QStringLiteral("Mês(es)"), QStringLiteral("Ano(s)")};
}

QString ValidaPlano(const QString& descricao, const QDate& inicio, const QDate& termino,
                    const QString& duracao)
{
    if (descricao.trimmed().isEmpty())
        return QStringLiteral(
            "Você deve preencher o campo <b>Descrição</b> antes de salvar o cadastro do plano.");
    // The date order is checked only when both dates are valid, so an empty date never blocks the
    // save.
    if (inicio.isValid() && termino.isValid() && termino < inicio)
        return QStringLiteral(
            "A data de <b>Término</b> não pode ser anterior à data de <b>Início</b> do plano.");
    const QString d = duracao.trimmed();
    // An empty duration passes; c.isDigit() alone also accepts non-ASCII digits, hence the
    // code-point check.
    for (const QChar c : d)
        if (!c.isDigit() || c.unicode() > 127)
            return QStringLiteral("O campo <b>Duração</b> deve conter apenas números.");
    // Nine digits at most keeps the value at or below 999,999,999, under 2^31.
    if (d.size() > 9) return QStringLiteral("O campo <b>Duração</b> deve conter apenas números.");
    return {};
}
