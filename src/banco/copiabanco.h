#pragma once

#include "base/resultado.h"

#include <QList>
#include <QString>
#include <atomic>
#include <functional>

// Moving a database between the engines: an existing one (the Bible text and every user's rows)
// is copied into a new, empty one — a file that does not exist yet, or an empty server database —
// in one transaction, then the rows of every table are counted on both sides.
struct OpcoesCopiaBanco
{
    QString origem;  // a file path or a server address (banco/motor.h)
    QString destino; // likewise; must be new (file) or empty (server)
    QString senha;   // the database password; the copy keeps it
    // (table, rows copied so far, rows of the table): after each batch.
    std::function<void(const QString& tabela, qint64 feitas, qint64 total)> progresso;
    const std::atomic_bool* cancelar = nullptr;
};

struct TabelaCopiada
{
    QString tabela;
    qint64 linhasOrigem = 0;
    qint64 linhasDestino = 0;
};

struct ResumoCopiaBanco
{
    QList<TabelaCopiada> tabelas; // every table, in name order, counted after the commit
    qint64 linhas = 0;
};

// Fails, leaving the destination as it was (a new file is removed again), when the source is not
// at the program's schema version, the destination is not new or empty, a value does not fit
// its column, the copy was cancelled, or a count differs after the copy.
Resultado<ResumoCopiaBanco> CopiaBanco(const OpcoesCopiaBanco& opcoes);

// The report of a finished copy: one line per table with its counts, then the total.
QString TextoResumoCopia(const ResumoCopiaBanco& resumo, const QString& origem, const QString& destino);
