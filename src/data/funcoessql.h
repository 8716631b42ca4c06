#pragma once

#include "base/resultado.h"

#include <QSqlDatabase>
#include <QString>

// Access-style LIKE: case-insensitive for every letter (accented ones too), accent-sensitive,
// "%" any run, "_" one character, "[abc]", "[a-z]" and "[!abc]" classes. With an escape
// character, the character after it is taken literally.
bool LikeAccess(const QString& texto, const QString& padrao, char32_t escape = 0);

// Registers ucase() and the Access-style like() on an open SQLite connection.
Resultado<> RegistraFuncoesSQL(QSqlDatabase db);
