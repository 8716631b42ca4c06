#pragma once

#include "base/resultado.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <functional>

// Limits of an archive we are willing to unpack (a SWORD module of a whole Bible is a few MiB;
// the largest modules stay well under these).
inline constexpr qint64 TamanhoMaximoZip = 512LL * 1024 * 1024;
inline constexpr int EntradasMaximasZip = 10000;

// The error of an archive whose content goes past the budget (whatever its headers say).
inline const QString TextoPassaDoLimite = QStringLiteral("o arquivo passa do limite");

// True when a stored entry name stays inside the target folder: relative, no ".." component, no
// backslash and no control characters.
bool NomeEntradaZipSeguro(const QByteArray& nome);

struct OpcoesExtracao
{
    // Bytes really written for the whole archive; headers may lie, so the count is of what
    // reaches the disk.
    qint64 orcamento = TamanhoMaximoZip;
    int entradasMaximas = EntradasMaximasZip;
    // (bytes written, bytes the headers declare), after every block written; false cancels.
    std::function<bool(qint64 feito, qint64 total)> progresso;
    // Set from any thread to cancel.
    const std::atomic<bool>* cancelar = nullptr;
};

// Unpacks the zip file into pasta (an existing, empty folder, made private to the user) after
// checking every entry: names that would leave the folder, links, devices, encrypted entries
// and archives whose declared sizes pass the budget are refused before anything is written.
// While unpacking, the bytes written are counted against the budget: at the budget, on a
// damaged entry or on a cancel, everything written is removed and pasta is left empty.
Resultado<> ExtraiZipSeguro(const QString& arquivoZip, const QString& pasta);
Resultado<> ExtraiZipSeguro(const QString& arquivoZip, const QString& pasta, const OpcoesExtracao& opcoes);

// The checks made before unpacking, on an archive in memory: entry count, names, types,
// encryption and the sum of declared sizes against orcamento. nome is how messages call it.
Resultado<> VerificaZipSeguro(const QByteArray& zip, const QString& nome, qint64 orcamento,
                              int entradasMaximas);
