/*
 * Hashes and checks user passwords with libsodium's Argon2id string format. GeraHashSenha makes
 * new hashes at the cost picked by DefineCustoSenha. ConfereSenha checks a password against a
 * stored hash, or compares it as text when the stored value lacks the Argon2id prefix, and
 * SenhaPrecisaNovoHash flags those text values. Every libsodium call is preceded by IniciaSodium.
 */
#include "base/senhas.h"

#include <sodium.h>

namespace {

bool IniciaSodium()
{
    // The static is set on the first call only, so sodium_init runs once; if it fails, every later
    // call also sees false.
    static const bool ok = sodium_init() >= 0;
    return ok;
}

// Only DefineCustoSenha changes it: nothing in the environment may make new hashes cheap.
CustoSenha& Custo()
{
    static CustoSenha custo = CustoSenha::Normal;
    return custo;
}

unsigned long long Ops()
{
    return Custo() == CustoSenha::Minimo ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
}

size_t Mem()
{
    return Custo() == CustoSenha::Minimo ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
}

} // namespace

void DefineCustoSenha(CustoSenha custo)
{
    Custo() = custo;
}

bool EhHashSenha(const QString& guardada)
{
    return guardada.startsWith(QLatin1String(crypto_pwhash_argon2id_STRPREFIX));
}

QString GeraHashSenha(const QString& senha)
{
    // An empty password yields an empty string, matching the stored "no password" form.
    if (senha.isEmpty() || !IniciaSodium()) return QString();
    const QByteArray bytes = senha.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(hash, bytes.constData(), bytes.size(), Ops(), Mem(),
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        return QString();
    return QString::fromLatin1(hash);
}

bool ConfereSenha(const QString& senha, const QString& guardada)
{
    // An empty stored value accepts only an empty password.
    if (guardada.isEmpty()) return senha.isEmpty();
    if (!EhHashSenha(guardada)) {
        const QByteArray a = senha.toUtf8(), b = guardada.toUtf8();
        // Sizes are compared first because sodium_memcmp reads a.size() bytes from both buffers.
        return IniciaSodium() && a.size() == b.size() &&
               sodium_memcmp(a.constData(), b.constData(), a.size()) == 0;
    }
    if (!IniciaSodium()) return false;
    const QByteArray hash = guardada.toLatin1();
    // A string of STRBYTES characters or more is refused before libsodium reads it.
    if (hash.size() >= crypto_pwhash_STRBYTES) return false;
    const QByteArray bytes = senha.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), bytes.constData(), bytes.size()) == 0;
}

bool SenhaPrecisaNovoHash(const QString& guardada)
{
    if (guardada.isEmpty()) return false;
    if (!EhHashSenha(guardada)) return true;
    return false;
}
