#pragma once

#include "banco/sql.h"

#include <QString>

// Checks of the login, switch-user and change-password windows against table usuarios. Logins
// are looked up as typed (bound values); a stored plain-text password of an older database is
// replaced by its hash after a successful check.

enum class ResultadoLogin
{
    Ok,
    UsuarioNaoEncontrado,
    SenhaIncorreta
};

struct VerificacaoLogin
{
    ResultadoLogin resultado = ResultadoLogin::UsuarioNaoEncontrado;
    int codigo = 0;
};

// Login window: an empty or unknown user is "not found"; an empty or different password is
// "incorrect" (so a user without a password cannot log in here).
Resultado<VerificacaoLogin> VerificaLogin(const QString& login, const QString& senha);

// Switch user: the code of the user whose login and password match (an empty stored password
// matches an empty typed one), 0 otherwise. Never tells which of the two was wrong.
Resultado<int> ProcuraUsuario(const QString& login, const QString& senha);

// Change password: true when the user exists, has a password, and it is this one.
bool SenhaAtualConfere(const QString& login, const QString& senha);
// Stores the hash of the new password for that login.
Resultado<> TrocaSenhaUsuario(const QString& login, const QString& novaSenha);

// The user with the lowest code (0 when there is none) and the login of a code.
Resultado<int> MenorCodigoUsuario();
QString LoginDoUsuario(int codigo);
