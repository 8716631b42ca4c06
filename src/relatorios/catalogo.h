#pragma once

#include "base/resultado.h"
#include "relatorios/relatorio.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The report catalogue: the templates of the Relatorios folder as a tree of groups, the
// parameters a template asks for (read from its criteria) and the layout styles.

// A node of the catalogue tree: a folder (caminho "." + levels joined by ".") or a report
// (caminho = the template's path).
struct NoCatalogo
{
    QString titulo;
    QString caminho;
    QString descricao;
    bool pasta = true;
    QList<NoCatalogo> filhos;
};

struct Catalogo
{
    NoCatalogo raiz; // the invisible root; its children are the top folders
    int total = 0;   // templates found (the window's caption counts them)
};

// Header value as the catalogue reads it: a "KEY=value" line, key case-insensitive.
QString ValorCabecalhoTexto(const QStringList& linhas, const QString& chave);

// Every .rtm file of the folder (not its sub-folders) placed by its GRUPO ("A@B": folder B
// inside A). A file that cannot be read is left out silently.
Catalogo MontaCatalogo(const QString& pasta);

// The criterion entries of a template text, in order: "OU", "E", "INICIO", "FIM", "Campo"
// (a field criterion without a descriptor) or the scrambled descriptor of a field criterion.
QStringList EntradasCriterios(const QString& texto);

// A parameter descriptor: caption@lookup-table@key-field@shown-field.
struct DescritorParametro
{
    QString titulo;
    QString tabela;
    QString chave;
    QString mostrado;
};
QString EmbaralhaDescritor(const QString& descritor);
DescritorParametro LeDescritor(const QString& embaralhado);

// The editor kind for an engine data type: BOOLEAN, DATA, DATAHORA, INTEIRO, FLOAT, TEXTO, COR
// (dtColor: an integer colour, red in the low byte, chosen by name) or empty (no editor).
QString TipoParametro(const QString& tipoCampo);
// The caption's wording of an operator ("=" reads "igual a"…).
QString TextoOperador(const QString& operador);

// One parameter row of a report: the criterion it fills and how it is edited.
struct ParametroRelatorio
{
    CriterioRelatorio criterio;
    DescritorParametro descritor;
    QString tipo;                          // TipoParametro, or LISTA when the template names the choices
    QList<QPair<QString, QString>> opcoes; // LISTA: stored value and the name the user sees
    QString rotulo;                        // caption + " " + operator text
    bool ou = false;                       // the next entry is an "OU": a bold OU at the row's end
    bool novoGrupo = false;                // "OU" then "INICIO": the following rows take the next colour
    bool intervalo() const
    {
        return criterio.operador.compare(QLatin1String("BETWEEN"), Qt::CaseInsensitive) == 0;
    }
};
// The rows in entry order: for each entry, the auto-search criteria whose descriptor is it.
QList<ParametroRelatorio> ParametrosRelatorio(const QString& textoModelo,
                                              const QList<CriterioRelatorio>& criterios);

// The choices of a field criterion's Opcoes ("P=Pendente;C=Cumprido"): stored value, name.
// Pairs without a name or a value are left out.
QList<QPair<QString, QString>> LeOpcoesParametro(const QString& opcoes);

// Initial dates of a date criterion from the template's value ("a,b" for a range).
QPair<QDate, QDate> DatasIniciais(const QString& valor, bool intervalo, const QDate& hoje);

// The search value of a row, from what its editors hold (already as texts: dates dd/mm/yyyy,
// numbers with a point, "Verdadeiro"/"Falso").
QString ValorPesquisa(const QString& tipo, bool intervalo, const QString& primeiro, const QString& segundo);
// label + " " + value per row, joined by "; ", every "," read as " e ".
QString ResumoParametros(const QList<QPair<QString, QString>>& linhas);

// A layout style: name=value lines that are also the template of the title sub-report.
struct EstiloLayout
{
    QString nome;    // NOME_ESTILO
    QString arquivo; // file name
};
QList<EstiloLayout> EstilosLayout(const QString& pastaEstilos);
// Applies a style file to a loaded report (colours, patterns, shapes, srTitulo).
Resultado<> AplicaEstilo(Relatorio& relatorio, const QString& arquivoEstilo);

// True when the first table of the report's main view keeps rows per user (has a usuario
// column): only then is the report limited to the current user.
bool VisaoPorUsuario(const Relatorio& relatorio);

// Before a generation: the rows' search values (one text per row, ValorPesquisa), the
// summary and title for the scripts, the layout style (empty: none) and the user limit.
// Returns the summary.
Resultado<QString> PreparaRelatorio(Relatorio& relatorio, const QList<ParametroRelatorio>& parametros,
                                    const QStringList& valores, const QString& arquivoEstilo, int usuario);

// The user's layout style (file name), kept in configPessoal.
QString LayoutPadrao();
Resultado<> GravaLayoutPadrao(const QString& arquivo);

// The lookup of a parameter value ("Pesquisa"): rows of the descriptor's table, the shown
// field and the key field, in Portuguese order of the shown field, filtered by the text at the
// start (incremental) or anywhere, taken literally (no wildcards). The table and columns must
// exist in the database; the text is always bound. A table with a usuario column shows only
// that user's rows.
struct LinhasPesquisa
{
    QStringList colunas; // the real column names: shown field, key field
    QStringList titulos; // their headers: the descriptor's caption, then the field's label
    QList<QVariantList> linhas;
};
Resultado<LinhasPesquisa> PesquisaParametro(const DescritorParametro& d, const QString& texto,
                                            bool qualquerParte, int usuario);
