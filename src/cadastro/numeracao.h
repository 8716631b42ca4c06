#pragma once

#include "banco/conexao.h"
#include "base/resultado.h"

#include <QString>

// Numbers of new records, from the counter table `codigos`: one row per table, and per user
// for per-user tables (usuario 0 for shared ones). The counter holds the last number given;
// numbers are never reused, even when the record is never saved.
//
// Both run inside the caller's transaction (open one first): the counter is read and
// advanced there. They return the new number.
Resultado<qint64> ProximoCodigo(const QString& tabela, int usuario, bool porUsuario,
                                const QString& conexao = cnxBiblia);

// The next user code. The users table numbers its rows itself (codigo is its key), which
// would give a deleted last user's code to the next new user, together with whatever that
// user left behind; the counter "usuarios" keeps every code given so far instead.
Resultado<qint64> ProximoCodigoUsuario();
