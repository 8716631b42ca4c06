#pragma once

#include "base/resultado.h"
#include "banco/conexao.h"
#include "planosleitura/planos.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

// Following a plan: what the reading windows show and the marks they write. Every statement
// filters by the plan's number and its owner.

// ---------------------------------------------------------------------------------------
// Plans with dates (table leitura).

struct MesPlano
{
    int ano = 0;
    int mes = 0;
    bool operator==(const MesPlano&) const = default;
};

// The months that hold reading days, in chronological order.
Resultado<QList<MesPlano>> MesesDoPlano(int plano, int usuario, const QString& conexao = cnxBiblia);
// The due dates of one month, in order.
Resultado<QList<QDate>> DiasDoMes(int plano, int usuario, const MesPlano& mes,
                                  const QString& conexao = cnxBiblia);

struct DiaLeitura
{
    QDate dataPrevista;
    QString leitura;
    bool lido = false;
    QDate dataLeitura; // invalid when none
};
// The row of one due date; nullopt when the plan has none on that day.
Resultado<std::optional<DiaLeitura>> LeituraDoDia(int plano, int usuario, const QDate& data,
                                                  const QString& conexao = cnxBiblia);

// Ticks (lido with its date; an invalid date stores null) or unticks (lido false, date null) a
// day, in one statement.
Resultado<> MarcaDia(int plano, int usuario, const QDate& dataPrevista, bool lido, const QDate& dataLeitura,
                     const QString& conexao = cnxBiblia);

// ---------------------------------------------------------------------------------------
// Chapter plans (table leituraCapitulo).

struct MarcaCapitulo
{
    bool lido = false;
    QDate dataLeitura;
};
Resultado<MarcaCapitulo> LeituraDoCapitulo(int plano, int usuario, const QString& livro, int capitulo,
                                           const QString& conexao = cnxBiblia);
Resultado<> MarcaCapituloLido(int plano, int usuario, const QString& livro, int capitulo, bool lido,
                              const QDate& dataLeitura, const QString& conexao = cnxBiblia);

// ---------------------------------------------------------------------------------------
// Books: names by code, to show readings and to mark codes the Bible text does not have.
Resultado<QHash<QString, QString>> NomesDosLivros(const QString& conexao = cnxBiblia);

// ---------------------------------------------------------------------------------------
// Figures ("Informações da Leitura").

struct LivroLido
{
    QString nome;
    QString livro;
    int capitulos = 0;
    int lidos = 0; // different chapters of the book marked read
    int percentual() const { return capitulos > 0 ? qMin(100, lidos * 100 / capitulos) : 0; }
};

struct InfoLeitura
{
    QString descricao;
    QString tipo;
    bool comDatas = true;  // false for a chapter plan
    QDate inicio, fim;     // due dates (plans with dates)
    int diasPlano = 0;     // rows of the plan
    int diasLidos = 0;     // rows marked read; chapter plans: different dates of reading
    int diasAtrasados = 0; // due before today and not read
    QDate primeiraLeitura, ultimaLeitura;
    int capitulosLidos = 0;
    int capitulosPlano = 0;
    QList<LivroLido> livros;

    // (fim − inicio) + 1.
    int tempoEstimado() const;
    // 1 when first and last reading are the same day or there is none, else (last − first) + 1.
    int tempoLeitura() const;
    int diasRestantes() const { return diasPlano - diasLidos; }
    // Truncated.
    int percentual() const;
};

Resultado<InfoLeitura> InfoPlanoComDatas(int plano, int usuario, const QDate& hoje,
                                         const QString& conexao = cnxBiblia);
Resultado<InfoLeitura> InfoPlanoPorCapitulo(int plano, int usuario, const QString& conexao = cnxBiblia);
