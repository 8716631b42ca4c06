#pragma once

#include "data/esquema.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// Brings an older Bible database forward to VersaoBancoAtual, one numbered step per version.
// configGlobal.versao is the number of the next step to run.

// One operation of a step: one or more statements that succeed or fail together. A failing
// operation is logged and undone as a whole; the step goes on with the next operation.
using OperacaoUpgrade = QStringList;

// Operations of step 1..24, in order; empty for any other number.
QList<OperacaoUpgrade> OperacoesDoPasso(int passo);

using RelogioUpgrade = std::function<QDateTime()>;
// (steps done, steps to run): once with 0 before the first step, then after each step.
using ProgressoUpgrade = std::function<void(int feitos, int total)>;

// The upgrade's error log: a text file that only grows, rewritten whole after each entry.
class LogUpgrade
{
public:
    explicit LogUpgrade(const QString& caminho, RelogioUpgrade relogio = {});

    // Loads the file, creating it with its header when missing.
    bool garante(QString* erro = nullptr);
    // Appends one five-line entry and saves the file.
    bool registra(int passo, const QString& mensagem, QString* erro = nullptr);

    const QString& caminho() const { return m_caminho; }
    const QByteArray& conteudo() const { return m_conteudo; }

private:
    bool grava(const QByteArray& conteudo, QString* erro);

    QString m_caminho;
    RelogioUpgrade m_relogio;
    QByteArray m_conteudo;
    bool m_carregado = false;
};

struct VersaoBanco
{
    bool ok = true;
    QString erro;          // provider's text when the version could not be read
    bool temLinha = false; // configGlobal has a row
    int versao = 0;        // its versao; 0 when there is no row
};
// "select versao from configGlobal", first row.
VersaoBanco LeVersaoBanco(const QString& conexao = cnxBiblia);

// PegaPastaDadosComum() + "ErrosUPG.log".
QString CaminhoLogUpgrade();

struct ResultadoUpgrade
{
    bool ok = true;
    QString erro;          // why the upgrade stopped (provider's or file error text)
    int versaoInicial = 0; // the version found (1 when configGlobal had no row)
    int versaoFinal = 0;   // the version recorded when the run ended
    int falhas = 0;        // operations that failed and were logged
    explicit operator bool() const { return ok; }
};

// Runs every step from configGlobal.versao up to VersaoBancoAtual. Each step and its version
// update are one transaction, so an interrupted run resumes at the first step not recorded.
// Failed operations go to the log and do not stop the run; a failing version read or update
// does, leaving the versions already recorded.
ResultadoUpgrade ExecutaUpgrade(const QString& conexao = cnxBiblia, const ProgressoUpgrade& progresso = {},
                                const RelogioUpgrade& relogio = {});
