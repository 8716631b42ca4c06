#pragma once

#include "biblia/chavesbusca.h"
#include "biblia/livros.h"
#include "banco/sql.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

class QTextDocument;

// The Bible search without its window: the criteria, the statement over `biblia` and
// `livros`, a fast path that answers from the text kept in memory, the highlighting of the
// found words and the report.
//
// Typed words are always bound values and are searched for as written: quotes, "%", "_",
// "[" and SQL text find themselves (the LIKE wildcards are escaped). Letter case never
// matters; accents do, unless ignorarAcentos is on.

enum class ConectorCriterio
{
    Nenhum, // the first criterion
    E,
    Ou
};

enum class CondicaoCriterio
{
    Contem,
    NaoContem
};

struct CriterioPesquisa
{
    ConectorCriterio conector = ConectorCriterio::Nenhum;
    CondicaoCriterio condicao = CondicaoCriterio::Contem;
    QString palavra; // may hold blanks: then it is matched as one phrase
};

enum class AlcancePesquisa
{
    TodaBiblia,         // "Todos os capítulos da Bíblia"
    CapitulosDoLivro,   // "CAPÍTULOS selecionados"
    LivrosSelecionados, // "LIVROS selecionados"
};

struct DefinicaoPesquisa
{
    FiltroTestamento testamento = FiltroTestamento::Ambos;
    bool qualquerParte = true;   // off: whole words only
    bool ignorarAcentos = false; // "coracao" finds "coração"
    QList<CriterioPesquisa> criterios;
    AlcancePesquisa alcance = AlcancePesquisa::TodaBiblia;
    QString livro; // abbreviation, for CapitulosDoLivro
    int capituloInicial = 1;
    int capituloFinal = 1;
    QStringList livros; // abbreviations, for LivrosSelecionados
};

// Connectors are not grouped: the criteria are one flat chain where "E" binds before "OU",
// as in SQL. A connector other than the first one left empty counts as "E".

struct VersiculoEncontrado
{
    QString livro; // abbreviation
    int capitulo = 0;
    int versiculo = 0;
    QString nome; // book name
    QString texto;
    qint64 codigo = 0;
    QString referencia() const; // "Gênesis 1:1"
};

// The plain statement (accents significant; ignorarAcentos is left out of it), with its
// values to bind: every criterion's patterns, the range's book(s) and chapters.
struct ComandoPesquisa
{
    QString sql;
    QVariantList valores;
};
ComandoPesquisa MontaSQLPesquisa(const DefinicaoPesquisa& definicao);

// Runs the plain statement: the reference the fast path is checked against.
Resultado<QList<VersiculoEncontrado>> PesquisaPorSQL(const DefinicaoPesquisa& definicao,
                                                     const QString& conexao = cnxBiblia);

// The fast path: the same rows in the same order, answered from the whole text read once per
// database and kept in memory. Honours ignorarAcentos.
Resultado<QList<VersiculoEncontrado>> PesquisaBiblica(const DefinicaoPesquisa& definicao,
                                                      const QString& conexao = cnxBiblia);

// Reads the text into memory now (the first search does it otherwise).
Resultado<> PreparaPesquisaBiblica(const QString& conexao = cnxBiblia);
// Drops the text kept in memory (after the database was replaced).
void EsquecePesquisaBiblica();

// ---------------------------------------------------------------------------------------
// Highlighting: TrechosDestacados (biblia/chavesbusca.h).

// The words to paint: those of the "contém" criteria; none when any criterion is
// "não contém" (highlighting is off then).
QStringList PalavrasDestacadas(const QList<CriterioPesquisa>& criterios);
bool PermiteDestaque(const QList<CriterioPesquisa>& criterios);

// ---------------------------------------------------------------------------------------
// The report: header lines, one block per result, and the signature.
struct CabecalhoRelatorioPesquisa
{
    QDate data;
    QString testamento; // the testament choice as shown
    bool qualquerParte = true;
    QString pesquisaEm; // line 4, from TextoPesquisaEm
    QStringList palavras;
    QString site; // the program's web address, for the signature
};

// "Pesquisa em: ..." for the range.
QString TextoPesquisaEm(AlcancePesquisa alcance, const QString& nomeLivro, int capituloInicial,
                        int capituloFinal, const QStringList& nomesLivros);

// Called once per result while a report is composed: (done, total).
using ProgressoRelatorio = std::function<void(int feitos, int total)>;

// The report as plain text (lines joined by "\n").
QString TextoRelatorioPesquisa(const CabecalhoRelatorioPesquisa& cabecalho,
                               const QList<VersiculoEncontrado>& resultados,
                               const ProgressoRelatorio& progresso = {});

// The report as a rich document at 8 points: with destacar, every found word is red
// (RGB 255, 0, 0) as TrechosDestacados finds it.
struct DestaqueRelatorio
{
    bool destacar = false;
    QStringList palavras;
    bool qualquerParte = true;
    bool ignorarAcentos = false;
};
void MontaDocumentoRelatorio(QTextDocument& documento, const CabecalhoRelatorioPesquisa& cabecalho,
                             const QList<VersiculoEncontrado>& resultados, const DestaqueRelatorio& destaque,
                             const ProgressoRelatorio& progresso = {});

// Writes the report as RTF through QSaveFile: a failure leaves no partial file.
Resultado<> GravaRelatorioRTF(const QString& caminho, const CabecalhoRelatorioPesquisa& cabecalho,
                              const QList<VersiculoEncontrado>& resultados, const DestaqueRelatorio& destaque,
                              const ProgressoRelatorio& progresso = {});
