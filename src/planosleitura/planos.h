#pragma once

#include "base/resultado.h"
#include "banco/conexao.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Reading plans: the chapter lists they are made of, the schedules that spread them over the
// days, and writing a new plan. Everything here runs without windows.

// One chapter of the Bible as a plan names it.
struct CapituloPlano
{
    QString livro; // book code (livros.livro)
    int capitulo = 0;
    bool operator==(const CapituloPlano&) const = default;
};

// One reading day: its due date and its text ("GN@1#GN@2#").
struct DiaPlano
{
    QDate data;
    QString leitura;
    bool operator==(const DiaPlano&) const = default;
};

// The plan kinds and the values their header keeps.
enum class TipoPlano
{
    PorCapitulo,    // "LC": one row per chapter, no dates
    UmAnoAlternada, // "1AA"
    UmAnoBiblica,   // "1AB"
    TresAnos,       // "3A"
    Personalizado   // "P1", "P2", "P"
};

enum class Medida
{
    Dias = 0,
    Semanas = 1,
    Meses = 2
};

// The testaments of a personalised plan, in the order of the wizard's list.
enum class EscopoPlano
{
    Antigo = 0,
    Novo = 1,
    Ambos = 2
};

// "Dia(s)", "Semana(s)", "Mes(es)".
QString TextoMedida(Medida m);
// "Antigo Testamento", "Novo Testamento", "Antigo e Novo Testamentos".
QString TextoEscopo(EscopoPlano e);
// The largest "Tempo" in which every reading day still gets a chapter.
int TempoMaximo(EscopoPlano e, Medida m);
// "P1", "P2", "P".
QString CodigoPersonalizado(EscopoPlano e);
// Chapters a plan of that code covers: 929 for "P1", 260 for "P2", 1,189 otherwise.
int CapitulosDoTipo(const QString& tipo);

// The text of a day from its chapters, and back. Reading back skips malformed entries.
QString TextoLeitura(const QList<CapituloPlano>& capitulos);
QList<CapituloPlano> SeparaLeitura(const QString& texto);

// Length of a personalised period in days: tempo, tempo × 7 or tempo × 30.
int DiasDoPeriodo(int tempo, Medida m);
// The weekday digits of a date: "1" Sunday ... "7" Saturday.
QChar DigitoDiaSemana(const QDate& data);
// Dates among inicio .. inicio + dias − 1 whose digit is in diasSemana.
int DiasDeLeitura(const QDate& inicio, int dias, const QString& diasSemana);

// Spreads the chapters over the reading days of a period of `dias` days from `inicio`: with D
// reading days, the first (C mod D) take one chapter more than the others. Fails when the
// period holds no reading day.
Resultado<QList<DiaPlano>> DistribuiCapitulos(const QList<CapituloPlano>& capitulos, const QDate& inicio,
                                              int dias,
                                              const QString& diasSemana = QStringLiteral("1234567"));

// The alternating one-year schedule: 365 day texts, each an Old Testament part (without Psalms
// and Proverbs), one chapter of Psalms or Proverbs, and a New Testament part (the New
// Testament twice). The days of Jonas, Naum, Habacuque, Sofonias, Ageu and Malaquias read the
// whole book, so that every chapter of the Old Testament is read once.
const QStringList& EsquemaAlternado();
// That schedule dated from inicio, one calendar day per row.
QList<DiaPlano> PlanoAlternado(const QDate& inicio);

// The chapters of the Bible text in canonical order (one per chapter: versiculo = maxVersiculo),
// of one testament or both.
Resultado<QList<CapituloPlano>> CapitulosDaBiblia(EscopoPlano escopo, const QString& conexao = cnxBiblia);

// ---------------------------------------------------------------------------------------
// Creating, listing and deleting plans.

struct NovoPlano
{
    QString descricao;
    int tempo = 0;
    QString medida;
    QString tipo; // "LC", "1AA", "1AB", "3A", "P1", "P2", "P"
};

// The header values of a kind other than the personalised one, with its default description.
NovoPlano PlanoPadrao(TipoPlano tipo);
// "Leitura " + testament + " em " + tempo + " " + unit.
NovoPlano PlanoPersonalizado(EscopoPlano escopo, int tempo, Medida medida);

// The rows of a new plan, generated in memory: chapters for "LC", days for the others.
struct LinhasPlano
{
    QList<CapituloPlano> capitulos;
    QList<DiaPlano> dias;
    int total() const { return int(capitulos.size() + dias.size()); }
};

// Generates the rows of a kind. For "P*", escopo, tempo, medida and diasSemana matter; the
// other kinds ignore them.
Resultado<LinhasPlano> GeraPlano(const NovoPlano& plano, const QDate& inicio, const QString& diasSemana,
                                 const QString& conexao = cnxBiblia);

// Writes header, counter and every row in one transaction (nothing is left behind on error).
// progresso(done, total) is called while the rows are written. Returns the plan's number.
using ProgressoPlano = std::function<void(int feitos, int total)>;
Resultado<int> GravaPlano(const NovoPlano& plano, const LinhasPlano& linhas, int usuario,
                          const ProgressoPlano& progresso = {}, const QString& conexao = cnxBiblia);

struct ResumoPlano
{
    int codigo = 0;
    QString descricao;
    int tempo = 0;
    QString medida;
    QString tipo;
    // "Tempo Previsto": tempo + " " + medida, or "-" for a plan without dates.
    QString tempoPrevisto() const;
};

Resultado<int> ContaPlanos(int usuario, const QString& conexao = cnxBiblia);
Resultado<QList<ResumoPlano>> PlanosDoUsuario(int usuario, const QString& conexao = cnxBiblia);
Resultado<std::optional<ResumoPlano>> PlanoDoUsuario(int codigo, int usuario,
                                                     const QString& conexao = cnxBiblia);

// Removes the plans' headers and their rows in both row tables, for that user only, in one
// transaction.
Resultado<> ExcluiPlanos(const QList<int>& codigos, int usuario, const QString& conexao = cnxBiblia);
