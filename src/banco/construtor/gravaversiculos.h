#pragma once

#include "banco/construtor/modulosword.h"
#include "base/resultado.h"

#include <QString>
#include <functional>

// (written, total) every few thousand verses; returning false stops the writing.
using ContinuaGravacao = std::function<bool(int feito, int total)>;

// Writes b's verses, in canonical order with codes 1..n, into tabela (biblia, or a table with
// the same columns) through the connection, inside whatever transaction the caller holds: the
// one loop behind building a database and replacing its text. True when every verse was
// written, false when continua asked to stop.
Resultado<bool> GravaVersiculos(const BibliaModulo& b, const QString& tabela, const QString& conexao,
                                const ContinuaGravacao& continua = {});
