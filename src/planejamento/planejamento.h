#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// The proposals of the plan window's choice boxes (the column keeps whatever text was chosen
// or typed).
QStringList ClassificacoesPlano();
QStringList PrioridadesPlano();
QStringList UnidadesDuracaoPlano();

// The checks of a plan before it is saved: the message to show, empty when it may be saved.
// An empty description, an end before the start, a duration that is not a whole number.
QString ValidaPlano(const QString& descricao, const QDate& inicio, const QDate& termino,
                    const QString& duracao);
