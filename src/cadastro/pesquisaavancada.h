#pragma once

#include "banco/sql.h"
#include "cadastro/estadocadastro.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

// The advanced search without its window: the searchable fields of a table (catalogue
// `pesquisa`), one condition per choice of field, comparison and value, the statement over the
// table, and the saved searches (`BuscasSalvas`).
//
// Typed values are always bound: quotes, "%", "_", "[" and SQL text are searched for as
// written. Table and column names come only from the catalogue and are checked against the
// database's own tables and columns.

enum class TipoCampoBusca
{
    String,
    DateTime,
    Integer,
    Float,
    Memo,
    Outro
};
TipoCampoBusca TipoDoCampo(const QString& dataType);

struct CampoBusca
{
    int codigo = 0; // running number 1, 2, ... in catalogue order
    QString campo;
    QString tabela;
    QString labelCampo;
    int tamanho = 0;
    QString tipo;   // DataType as stored
    QString opcoes; // "" or fixed values, each followed by "@"

    TipoCampoBusca tipoBusca() const { return TipoDoCampo(tipo); }
    QStringList listaOpcoes() const;
};

// The visible fields of a table, "order by ordem, labelCampo". A row whose column the table
// does not have is left out (and noted in the log).
Resultado<QList<CampoBusca>> CamposDaPesquisa(const QString& tabela);

// The comparisons in the order of the window's list.
enum CriterioBusca
{
    cbContem = 0,
    cbNaoContem = 1,
    cbIgualA = 2,
    cbMaiorQue = 3,
    cbMenorQue = 4,
    cbComecaCom = 5
};
const QStringList& TextosCriterios(); // "contém", "não contém", "é igual a", ...
// Dates and numbers take no "contém", "não contém" or "começa com": those become "é igual a".
int CriterioParaTipo(TipoCampoBusca tipo, int criterio);

// The code of an option written as code, blank, "-", blank, text ("P - Pendente" gives "P");
// a value without "-" is returned as it is.
QString CodigoDaOpcao(const QString& valor);

// What the value box does with a typed value when it is left or added.
enum class ValidacaoValor
{
    Valido,
    Completado,
    Invalido
};
// "DateTime" d/m/yy or d/m/yyyy; "Integer" digits; "Float" digits "," digits: a value that is
// not of that form but whose integer part is a number is completed to "N,00" (valor changes);
// other types take anything. An empty value is valid.
ValidacaoValor ValidaValorBusca(TipoCampoBusca tipo, QString& valor);
// Reads a date as the value box takes it (two-digit years: 2000-2099 up to twenty years
// ahead, else 1900-1999).
QDate LeDataBusca(const QString& texto);

struct CondicaoBusca
{
    bool ou = false; // joined with " or " (else " and ")
    QString coluna;  // the searched column (checked again when the statement is built)
    QString sql;     // the condition without its connector, "?" for each value
    QVariantList valores;
    QString labelCampo, textoCriterio, valorMostrado; // what the strip shows
};

// One condition. valorDigitado is the value box's text; comLista when the box is a fixed list
// (then only the option's code is searched). Fails when the value cannot be read for the
// field's type.
Resultado<CondicaoBusca> MontaCondicao(const CampoBusca& campo, int criterio, const QString& valorDigitado,
                                       bool comLista, bool ou);

// "select codigo, <shown columns> from <table> where ..." with the conditions in order (the
// first one always joined with "and"), sorted on the first shown column. usuario > 0 limits
// the rows to that owner. Fails when a name is not the database's.
Resultado<ConsultaSQL> MontaConsultaBusca(const QString& tabela, const QList<CampoBusca>& mostrados,
                                          const QList<CondicaoBusca>& condicoes, int usuario);

// The same statement without "order by", read in pages in that order (for the result grid).
Resultado<ConsultaPaginada> MontaConsultaBuscaPaginada(const QString& tabela,
                                                       const QList<CampoBusca>& mostrados,
                                                       const QList<CondicaoBusca>& condicoes, int usuario);
// The paged statement as one select with its "order by".
ConsultaSQL ConsultaDaBusca(const ConsultaPaginada& paginas);

// The owner to filter a table's search by: the current user for per-user tables, else 0.
int UsuarioDaBusca(const QString& tabela);

// ---- Saved searches --------------------------------------------------------------------
// Keyed by the record window's table name; at most one default per key.
struct BuscaSalva
{
    qint64 codigo = 0;
    QString janela;
    QString descricao;
    QString campo;    // caption of the chosen field
    QString criterio; // text of the chosen comparison
    QString campos;   // captions of the shown fields, each as "<caption>"
    bool usarPorPadrao = false;
};

QString JuntaCamposBusca(const QStringList& captions);
bool CampoNaBusca(const QString& campos, const QString& caption);

Resultado<QList<BuscaSalva>> BuscasSalvas(const QString& janela);
// nullopt when there is no such search.
Resultado<std::optional<BuscaSalva>> LeBuscaSalva(qint64 codigo);
// One transaction: clears the key's previous default when this one is the default, inserts,
// and sets busca.codigo.
Resultado<> GravaBuscaSalva(BuscaSalva& busca);
Resultado<> ApagaBuscaSalva(qint64 codigo);
