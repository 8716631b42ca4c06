#pragma once

#include "banco/construtor/leitormodulo.h"
#include "banco/construtor/modulosword.h"
#include "base/resultado.h"
#include "biblia/traducoes.h"

#include <QString>
#include <functional>

// Building a further translation: the builder's text tables and the module's information in a
// file of its own under the translations folder. The main database is never opened.

struct OpcoesTraducao
{
    QString abreviacao;               // empty: AbreviacaoSugerida(module's name)
    QString pasta = PastaTraducoes(); // created when missing
    bool parcial = false;             // accept a module with books that have no text
};

// (done, total) while writing; false cancels.
using ProgressoTraducao = std::function<bool(int feito, int total)>;

// Checks what was read as the import does (VerificaTextoModulo), then writes it under a
// temporary name and renames it to <pasta>/<abreviacao>.db only when complete and on disk. An
// abbreviation already installed is refused; a failure or a cancel leaves nothing behind.
Resultado<Traducao> GravaTraducao(const BibliaModulo& b, const OpcoesTraducao& opcoes,
                                  const ProgressoTraducao& progresso = {});

// Reads the module (a .zip or a SWORD folder) in the reader process, waiting for it, then
// GravaTraducao: for the command line, tests and benchmarks.
Resultado<Traducao> InstalaTraducao(const QString& modulo, const QString& nome, const OpcoesTraducao& opcoes,
                                    const LimitesLeitura& limites = {});
