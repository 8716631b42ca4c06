#pragma once

#include "banco/esquema.h"
#include "base/resultado.h"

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

// Operations of step 1..VersaoBancoAtual - 1, in order; empty for any other number.
QList<OperacaoUpgrade> OperacoesDoPasso(int passo);

// (steps done, steps to run): once with 0 before the first step, then after each step.
using ProgressoUpgrade = std::function<void(int feitos, int total)>;

// The upgrade's error log: a text file that only grows, rewritten whole after each entry.
class LogUpgrade
{
public:
    explicit LogUpgrade(const QString& caminho);

    // Loads the file, creating it with its header when missing.
    Resultado<> garante();
    // Appends one five-line entry (dated by the program's clock) and saves the file.
    Resultado<> registra(int passo, const QString& mensagem);

    const QString& caminho() const { return m_caminho; }
    const QByteArray& conteudo() const { return m_conteudo; }

private:
    Resultado<> grava(const QByteArray& conteudo);

    QString m_caminho;
    QByteArray m_conteudo;
    bool m_carregado = false;
};

struct VersaoBanco
{
    bool temLinha = false; // configGlobal has a row
    int versao = 0;        // its versao; 0 when there is no row
};
// "select versao from configGlobal", first row.
Resultado<VersaoBanco> LeVersaoBanco(const QString& conexao = cnxBiblia);

// PegaPastaDadosComum() + "ErrosUPG.log".
QString CaminhoLogUpgrade();

struct ResumoUpgrade
{
    int versaoInicial = 0; // the version found (1 when configGlobal had no row)
    int versaoFinal = 0;   // the version recorded when the run ended
    int falhas = 0;        // operations that failed and were logged
};

// Runs every step from configGlobal.versao up to VersaoBancoAtual. Each step and its version
// update are one transaction, so an interrupted run resumes at the first step not recorded.
// Failed operations go to the log and do not stop the run; a failing version read or update
// does (the error is the provider's or the file's text), leaving the versions already recorded.
Resultado<ResumoUpgrade> ExecutaUpgrade(const QString& conexao = cnxBiblia,
                                        const ProgressoUpgrade& progresso = {});
