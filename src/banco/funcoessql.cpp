/*
 * Gives SQLite connections the program's text rules. A replacement for like() handles % and _,
 * bracket classes with ! and ranges, and an optional escape, all compared under Unicode case
 * folding. The file also adds ucase, bt_erro and a Portuguese collation. Compila turns a pattern
 * into Elemento items, Casa tests one character against one item, and CasaPadrao walks the text,
 * backtracking on %. FuncaoLike caches the compiled pattern in SQLite auxdata, and LikeAccess
 * offers the same matching to C++ code. RegistraFuncoesSQL must run on each connection before its
 * queries use these names.
 */
#include "banco/funcoessql.h"

#include "banco/conexao.h"
#include "base/ordem.h"

#include <QSqlDriver>
#include <QVariant>
#include <sqlite3.h>
#include <vector>

namespace {

char32_t Dobra(char32_t c)
{
    return QChar::toCaseFolded(c);
}

struct Faixa
{
    char32_t de, ate;
};

struct Elemento
{
    enum Tipo
    {
        Literal,
        Um,
        Varios,
        Classe
    } tipo = Literal;
    char32_t c = 0; // folded, for Literal
    bool negada = false;
    std::vector<Faixa> faixas; // folded, for Classe
};

using PadraoCompilado = std::vector<Elemento>;

// Example: 'a%%[!0-9]_' compiles to Literal a, Varios (the second % is dropped), a negated Classe
// with the range 0-9, and Um. Literals and class bounds are stored folded, so matching ignores
// case.
PadraoCompilado Compila(const std::u32string& p, char32_t escape)
{
    PadraoCompilado r;
    for (size_t i = 0; i < p.size(); ++i) {
        const char32_t c = p[i];
        Elemento e;
        if (escape && c == escape && i + 1 < p.size()) {
            e.c = Dobra(p[++i]);
        } else if (c == U'%') {
            if (!r.empty() && r.back().tipo == Elemento::Varios) continue;
            e.tipo = Elemento::Varios;
        } else if (c == U'_') {
            e.tipo = Elemento::Um;
        } else if (c == U'[') {
            size_t fim = p.find(U']', i + 2); // "[]...]" keeps a leading "]" in the class
            if (fim == std::u32string::npos) {
                e.c = c; // no closing bracket: a plain "["
            } else {
                e.tipo = Elemento::Classe;
                size_t j = i + 1;
                // A '!' right after '[' negates the class only if more follows it, so '[!]' is a
                // class holding a literal '!'.
                if (p[j] == U'!' && j + 1 < fim) {
                    e.negada = true;
                    ++j;
                }
                for (; j < fim; ++j) {
                    if (j + 2 < fim && p[j + 1] == U'-') {
                        e.faixas.push_back({Dobra(p[j]), Dobra(p[j + 2])});
                        // Each range is kept both folded and as written. A character is in the
                        // class if either it or its folded form falls in either copy (see Casa).
                        e.faixas.push_back({p[j], p[j + 2]});
                        j += 2;
                    } else {
                        e.faixas.push_back({Dobra(p[j]), Dobra(p[j])});
                    }
                }
                i = fim;
            }
        } else {
            e.c = Dobra(c);
        }
        r.push_back(std::move(e));
    }
    return r;
}

// Varios never reaches Casa from CasaPadrao, which handles it first. For Classe, negada flips the
// result of the range test.
bool Casa(const Elemento& e, char32_t c)
{
    switch (e.tipo) {
    case Elemento::Literal:
        return Dobra(c) == e.c;
    case Elemento::Um:
        return true;
    case Elemento::Classe: {
        const char32_t d = Dobra(c);
        bool dentro = false;
        for (const Faixa& f : e.faixas)
            if ((d >= f.de && d <= f.ate) || (c >= f.de && c <= f.ate)) {
                dentro = true;
                break;
            }
        return dentro != e.negada;
    }
    case Elemento::Varios:
        break;
    }
    return false;
}

// Greedy match with one backtrack point per "%": linear in practice, never exponential.
bool CasaPadrao(const PadraoCompilado& p, const std::u32string& t)
{
    // Example, 'a%c' against 'abc': a matches; % sets estrela = 1 and retorno = 1; c fails on b,
    // so the % takes one more character (ti = 2) and c matches c. pi then reaches 3, the pattern's
    // size, so the result is true. Trailing % items match an empty rest.
    size_t pi = 0, ti = 0;
    size_t estrela = SIZE_MAX, retorno = 0;
    while (ti < t.size()) {
        if (pi < p.size() && p[pi].tipo == Elemento::Varios) {
            estrela = pi++;
            retorno = ti;
        } else if (pi < p.size() && Casa(p[pi], t[ti])) {
            ++pi;
            ++ti;
        } else if (estrela != SIZE_MAX) {
            pi = estrela + 1;
            ti = ++retorno;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi].tipo == Elemento::Varios)
        ++pi;
    return pi == p.size();
}

std::u32string ParaU32(const QString& s)
{
    const QList<uint> u = s.toUcs4();
    return std::u32string(u.begin(), u.end());
}

std::u32string ParaU32(const unsigned char* utf8, int n)
{
    return ParaU32(QString::fromUtf8(reinterpret_cast<const char*>(utf8), n));
}

void LiberaPadrao(void* p)
{
    delete static_cast<PadraoCompilado*>(p);
}

void FuncaoLike(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // SQLite calls like(pattern, text[, escape]) for "text LIKE pattern".
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    char32_t escape = 0;
    if (argc == 3) {
        const std::u32string e = ParaU32(sqlite3_value_text(argv[2]), sqlite3_value_bytes(argv[2]));
        // The escape must be exactly one code point; an empty or longer escape fails the statement
        // with this message.
        if (e.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = e[0];
    }
    // Slot 0 holds the pattern compiled on an earlier row of the same statement, so a constant
    // pattern is compiled once, together with the escape read on that first call.
    auto* padrao = static_cast<PadraoCompilado*>(sqlite3_get_auxdata(ctx, 0));
    if (!padrao) {
        padrao = new PadraoCompilado(
            Compila(ParaU32(sqlite3_value_text(argv[0]), sqlite3_value_bytes(argv[0])), escape));
        sqlite3_set_auxdata(ctx, 0, padrao, LiberaPadrao);
        // Read back because SQLite may discard the pointer at once, freeing it through
        // LiberaPadrao, so the pointer stored above must not be used.
        padrao = static_cast<PadraoCompilado*>(sqlite3_get_auxdata(ctx, 0));
        if (!padrao) { // SQLite may drop auxdata at once for non-constant patterns
            const PadraoCompilado local =
                Compila(ParaU32(sqlite3_value_text(argv[0]), sqlite3_value_bytes(argv[0])), escape);
            sqlite3_result_int(
                ctx, CasaPadrao(local, ParaU32(sqlite3_value_text(argv[1]), sqlite3_value_bytes(argv[1]))));
            return;
        }
    }
    sqlite3_result_int(
        ctx, CasaPadrao(*padrao, ParaU32(sqlite3_value_text(argv[1]), sqlite3_value_bytes(argv[1]))));
}

void FuncaoUcase(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray r = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])),
                                           sqlite3_value_bytes(argv[0]))
                             .toUpper()
                             .toUtf8();
    sqlite3_result_text(ctx, r.constData(), r.size(), SQLITE_TRANSIENT);
}

// Fails with its argument as the error text: lets a statement that could not be prepared
// carry its original message to the caller's exec().
void FuncaoErro(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_result_error(ctx, reinterpret_cast<const char*>(sqlite3_value_text(argv[0])),
                         sqlite3_value_bytes(argv[0]));
}

// Native-endian UTF-16 from SQLite: compared in place, without a copy.
int ColacaoPortugues(void*, int n1, const void* p1, int n2, const void* p2)
{
    // n1 and n2 are byte counts, halved into UTF-16 code units.
    return ComparaPortugues(QStringView(static_cast<const char16_t*>(p1), n1 / 2),
                            QStringView(static_cast<const char16_t*>(p2), n2 / 2));
}

} // namespace

QString ComColacaoPortugues(const QString& expressao)
{
    return expressao + QStringLiteral(" collate ") + QLatin1String(NomeColacaoPortugues);
}

bool LikeAccess(const QString& texto, const QString& padrao, char32_t escape)
{
    // Compiles the pattern anew on every call; no cache is kept here.
    return CasaPadrao(Compila(ParaU32(padrao), escape), ParaU32(texto));
}

Resultado<> RegistraFuncoesSQL(QSqlDatabase db)
{
    sqlite3* h = HandleSQLite(db);
    if (!h) return Falha(QStringLiteral("Conexão sem SQLite."));
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    // Registering like with two and three arguments replaces SQLite's LIKE and LIKE ... ESCAPE for
    // this connection. Each later step runs only if the previous one succeeded, and the first
    // failure's sqlite3_errmsg is returned.
    int rc = sqlite3_create_function(h, "like", 2, flags, nullptr, FuncaoLike, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function(h, "like", 3, flags, nullptr, FuncaoLike, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function(h, "ucase", 1, flags, nullptr, FuncaoUcase, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_collation_v2(h, NomeColacaoPortugues, SQLITE_UTF16, nullptr, ColacaoPortugues,
                                         nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function(h, "bt_erro", 1, SQLITE_UTF8, nullptr, FuncaoErro, nullptr, nullptr);
    if (rc != SQLITE_OK) return Falha(QString::fromUtf8(sqlite3_errmsg(h)));
    return {};
}
