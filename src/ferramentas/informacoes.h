#pragma once

#include "base/resultado.h"
#include "banco/conexao.h"

#include <QDateTime>
#include <QString>

// The figures of "Informações do Sistema", read once, and the text that support asks for.
struct InformacoesSistema
{
    QString computador;
    QString versao;   // "3.0"
    QString build;    // "3.0.0.1"
    QString tamanho;  // "17,61 MB"
    QString data;     // "14/12/2026 - 10:20:30"
    QString versaoBD; // configGlobal.versao, or what went wrong reading it
    int versaoBDExe = 0;
    QString caminhoBanco;
};

// Bytes in megabytes, two decimals, Brazilian format: "17,61 MB".
QString TamanhoEmMB(qint64 bytes);
// The short date and the time: "14/12/2026 - 10:20:30".
QString DataHoraArquivo(const QDateTime& quando);

// The program file's size and date, the database's version and path.
InformacoesSistema LeInformacoesSistema(const QString& arquivoPrograma, const QString& caminhoBanco,
                                        const QString& conexao = cnxBiblia);

// Eight lines, labels padded with dots to one width, joined by line breaks.
QString TextoInformacoes(const InformacoesSistema& info);
