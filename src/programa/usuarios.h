#pragma once

#include "banco/sql.h"
#include "cadastro/estadocadastro.h"

// The users table beyond login: checks and removals the users window needs.

// What the users window lists: the logged-in user and the users added in this session.
ConsultaSQL ConsultaUsuariosVisiveis(int usuarioAtual, const QList<qint64>& adicionados);

// Whether another user (any code but this one) already has this login.
Resultado<bool> LoginDeOutroUsuario(const QString& login, qint64 codigo, const QString& conexao = cnxBiblia);

// Deletes the user's own data in every table that keeps it (settings, appointments, studies,
// prayers, plans, chapters read, notes, bookmarks, reading plans), inside the caller's
// transaction.
Resultado<> ApagaDadosDoUsuario(qint64 codigo, const QString& conexao = cnxBiblia);
