#pragma once

#include "base/resultado.h"

#include <QSqlDatabase>
#include <QString>

// Access-style LIKE: case-insensitive for every letter (accented ones too), accent-sensitive,
// "%" any run, "_" one character, "[abc]", "[a-z]" and "[!abc]" classes. With an escape
// character, the character after it is taken literally.
bool LikeAccess(const QString& texto, const QString& padrao, char32_t escape = 0);

// The collation that orders and compares text as ComparaPortugues does, registered on every
// connection; the helper writes "<expr> collate portugues".
inline constexpr char NomeColacaoPortugues[] = "portugues";
QString ComColacaoPortugues(const QString& expressao);

// Registers ucase(), the Access-style like() and the Portuguese collation on an open SQLite
// connection.
Resultado<> RegistraFuncoesSQL(QSqlDatabase db);
