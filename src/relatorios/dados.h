#pragma once

#include "base/resultado.h"
#include "relatorios/modelo.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

// A data view of a template (object TdaDataView) becomes one select with bound values: the
// table or join and the field names come from the template and must be plain names (checked
// here, never user text); every value of a criterion is bound.

// A search criterion of a view that the person running the report may fill in.
struct CriterioRelatorio
{
    int indice = 0;   // position among the view's field criteria
    QString campo;    // b.capitulo
    QString tipo;     // dtString, dtInteger, dtDouble, dtDate, dtDateTime, dtBoolean…
    QString operador; // =, <>, <, <=, >, >=, LIKE, BETWEEN
    QString valor;    // as typed: "a,b" for BETWEEN, dates dd/mm/yyyy
    QString aux;      // the scrambled descriptor (how the catalogue matches its rows)
    bool autoPesquisa = false;
    bool todosValores = false; // true: the criterion is left out
};

struct ConsultaVisao
{
    QString sql;
    QVariantList valores;
};

struct DadosRelatorio
{
    QStringList colunas; // names as the template's elements refer to them
    QList<QVariantList> linhas;
    int coluna(const QString& nome) const; // -1 when missing (case-insensitive)
};

// A tree table's rows in the order the tree windows show them (data/arvore.h: by code, each
// row followed by its children), with the depth (0 at the top level) in an added column
// "nivel". chave and pai are column names of the view (the view's Arvore = 'chave,pai').
Resultado<> OrdenaArvore(DadosRelatorio& dados, const QString& chave, const QString& pai);

// The view's criteria, in order (connectors left out).
QList<CriterioRelatorio> CriteriosVisao(const ObjetoModelo& visao);
// Writes the values of the criteria back into the view.
void AplicaCriterios(ObjetoModelo& visao, const QList<CriterioRelatorio>& criterios);

// usuario: when above 0, rows are limited to that user (column usuario of the first table).
Resultado<ConsultaVisao> MontaConsulta(const ObjetoModelo& visao, int usuario = 0);
Resultado<DadosRelatorio> ExecutaVisao(const ObjetoModelo& visao, int usuario = 0);
