#pragma once

#include <QString>

// User passwords are kept as Argon2id hash strings (libsodium's crypto_pwhash_str format, the
// salt and parameters inside the string). An empty stored password means "no password" and is
// kept empty.

// "" for an empty password; empty too when hashing fails (out of memory).
QString GeraHashSenha(const QString& senha);
// Case-sensitive. A stored value that is not a hash (an older database kept plain text) is
// compared as text; SenhaPrecisaNovoHash() then tells the caller to store a hash in its place.
bool ConfereSenha(const QString& senha, const QString& guardada);
bool EhHashSenha(const QString& guardada);
bool SenhaPrecisaNovoHash(const QString& guardada);

// Cost of new hashes. Tests call DefineCustoSenha(CustoSenha::Minimo) so that hashing takes no
// time; the program never does, and no environment variable changes the cost.
enum class CustoSenha
{
    Normal,
    Minimo
};
void DefineCustoSenha(CustoSenha custo);
