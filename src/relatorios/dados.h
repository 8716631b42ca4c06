#pragma once

#include "base/resultado.h"
#include "relatorios/modelo.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <memory>

class ConexaoRestrita;
class ConsultaRestrita;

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
    QString opcoes;   // "P=Pendente;C=Cumprido": the stored values the user picks by their names
    bool autoPesquisa = false;
    bool todosValores = false; // true: the criterion is left out
};

struct ConsultaVisao
{
    QString sql;
    QVariantList valores;
    // How many rows, counted up to a limit: the same values, then the limit.
    QString sqlContagem;
};

struct DadosRelatorio
{
    QStringList colunas; // names as the template's elements refer to them
    QList<QVariantList> linhas;
    int coluna(const QString& nome) const; // -1 when missing (case-insensitive)
};

// A tree table's rows in the order the tree windows show them (banco/arvore.h: by code, each
// row followed by its children), with the depth (0 at the top level) in an added column
// "nivel". chave and pai are column names of the view (the view's Arvore = 'chave,pai').
Resultado<> OrdenaArvore(DadosRelatorio& dados, const QString& chave, const QString& pai);

// The view's criteria, in order (connectors left out).
QList<CriterioRelatorio> CriteriosVisao(const ObjetoModelo& visao);
// Writes the values of the criteria back into the view.
void AplicaCriterios(ObjetoModelo& visao, const QList<CriterioRelatorio>& criterios);

// usuario: when above 0, rows are limited to that user (column usuario of the first table).
Resultado<ConsultaVisao> MontaConsulta(const ObjetoModelo& visao, int usuario = 0);
// All rows at once, on the generation's connection (or a report connection of its own).
Resultado<DadosRelatorio> ExecutaVisao(const ObjetoModelo& visao, int usuario = 0,
                                       qint64 limiteLinhas = 100000);

// A data view's rows handed over one at a time: the rows are counted first (up to the limit,
// so a view with too many rows is refused before any layout), then read as the layout asks
// for them. A tree view is read whole, to be put in tree order.
class LeitorVisao
{
public:
    explicit LeitorVisao(ConexaoRestrita& conexao);
    ~LeitorVisao();
    Resultado<> abre(const ObjetoModelo& visao, int usuario, qint64 limiteLinhas);
    const QStringList& colunas() const { return m_colunas; }
    qint64 total() const { return m_total; }
    Resultado<bool> proxima(QVariantList& linha);

private:
    Resultado<bool> le(QVariantList& linha);
    QString falha(const QString& erro) const;

    ConexaoRestrita& m_conexao;
    std::unique_ptr<ConsultaRestrita> m_consulta;
    QString m_nome;
    QStringList m_colunas;
    qint64 m_total = 0;
    qint64 m_lidas = 0;
    qint64 m_limite = 0;
    std::unique_ptr<DadosRelatorio> m_arvore; // a tree view, read whole
    qsizetype m_indice = 0;
};

// The text of a view stopped at its row limit.
QString TextoLimiteLinhas(const QString& visao, qint64 limite);
