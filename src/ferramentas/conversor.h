#pragma once

#include "base/resultado.h"

#include <QList>
#include <QLocale>
#include <QString>

// The unit converter: each unit is a number of its kind's base units. Unit names are unique
// across kinds, so a factor is looked up by the name alone.

struct UnidadeMedida
{
    QString nome;
    double fator; // base units in one unit
};

struct TipoUnidade
{
    QString nome;                  // "Pesos e Medidas"
    QString unidadeBase;           // "Un. Base: Gramas"
    QList<UnidadeMedida> unidades; // in list order
};

const QList<TipoUnidade>& TiposUnidade();
// The factor of a unit by its name; 0 when there is no such unit.
double FatorUnidade(const QString& nome);

// Converts a value typed by the user (Brazilian number format, "1.234,5"): factor(de) × value
// ÷ factor(para). Fails on an unknown unit, a value that is no number, and a result that is not
// finite or too large to show.
Resultado<double> ConverteUnidade(const QString& de, const QString& para, const QString& valor);

// The shortest general decimal form, with the decimal comma and no thousands separator.
QString TextoNumeroCurto(double valor);

// What the result box shows: the number, or the failure text.
inline const QString TextoImpossivelCalcular = QStringLiteral("# Impossível calcular #");
QString TextoConversao(const QString& de, const QString& para, const QString& valor);
