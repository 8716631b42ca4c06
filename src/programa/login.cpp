/*
 * Reads users from table usuarios and checks typed passwords with ConfereSenha for the login,
 * switch-user and change-password paths. Each check fetches the stored password form through
 * LeUsuario. After a successful match, VerificaLogin and ProcuraUsuario call
 * GuardaHashSeNecessario to replace an older stored form.
 */
#include "programa/login.h"

#include "base/senhas.h"

namespace {

struct Usuario
{
    bool achou = false;
    int codigo = 0;
    QString senha;
};

// Rows are ordered by codigo, so when a login appears twice the row with the lowest code is used.
// achou stays false when no row matches.
Resultado<Usuario> LeUsuario(const QString& login)
{
    Usuario u;
    QSqlQuery q = CriaQuery(
        QStringLiteral("select codigo, senha from usuarios where login = ? order by codigo"), {login});
    if (!q.exec()) return Falha(TextoErroSQL(q));
    if (q.next()) {
        u.achou = true;
        u.codigo = q.value(0).toInt();
        u.senha = q.value(1).toString();
    }
    return u;
}

// An older database kept the password as text: keep the hash instead once it is known good.
void GuardaHashSeNecessario(const Usuario& u, const QString& senha)
{
    if (!SenhaPrecisaNovoHash(u.senha)) return;
    const QString hash = GeraHashSenha(senha);
    if (hash.isEmpty()) return;
    // Best effort: a failure keeps the old form, which still checks and is replaced next time.
    (void)ExecutaSQL(QStringLiteral("update usuarios set senha = ? where codigo = ?"), {hash, u.codigo});
}

} // namespace

Resultado<VerificacaoLogin> VerificaLogin(const QString& login, const QString& senha)
{
    VerificacaoLogin v;
    // An empty login is answered as not found without querying the database.
    if (login.isEmpty()) {
        v.resultado = ResultadoLogin::UsuarioNaoEncontrado;
        return v;
    }
    const Resultado<Usuario> lido = LeUsuario(login);
    if (!lido) return lido.falha();
    const Usuario& u = *lido;
    if (!u.achou) {
        v.resultado = ResultadoLogin::UsuarioNaoEncontrado;
        return v;
    }
    // An empty typed password is refused here, before ConfereSenha runs, even when the stored
    // password is empty.
    if (senha.isEmpty() || !ConfereSenha(senha, u.senha)) {
        v.resultado = ResultadoLogin::SenhaIncorreta;
        return v;
    }
    GuardaHashSeNecessario(u, senha);
    v.resultado = ResultadoLogin::Ok;
    v.codigo = u.codigo;
    return v;
}

Resultado<int> ProcuraUsuario(const QString& login, const QString& senha)
{
    const Resultado<Usuario> lido = LeUsuario(login);
    if (!lido) return lido.falha();
    const Usuario& u = *lido;
    // A database failure is passed on as a failure, while a wrong login and a wrong password both
    // give 0.
    if (!u.achou || !ConfereSenha(senha, u.senha)) return 0;
    GuardaHashSeNecessario(u, senha);
    return u.codigo;
}

bool SenhaAtualConfere(const QString& login, const QString& senha)
{
    if (login.isEmpty() || senha.isEmpty()) return false; // a stored password is never empty
    const Resultado<Usuario> u = LeUsuario(login);
    // A failed query reads as false, the same as a wrong password.
    return u && u->achou && !u->senha.isEmpty() && ConfereSenha(senha, u->senha);
}

Resultado<> TrocaSenhaUsuario(const QString& login, const QString& novaSenha)
{
    const QString hash = GeraHashSenha(novaSenha);
    if (hash.isEmpty() && !novaSenha.isEmpty())
        return Falha(QStringLiteral("Não foi possível proteger a senha."));
    // The update matches by login, so every row with that login gets the new hash. An empty new
    // password is not stopped and is stored as whatever GeraHashSenha returned for it.
    return ExecutaSQL(QStringLiteral("update usuarios set senha = ? where login = ?"), {hash, login});
}

Resultado<int> MenorCodigoUsuario()
{
    const Resultado<qint64> codigo =
        PegaInteiroSQL(QStringLiteral("select codigo from usuarios order by codigo limit 1"));
    if (!codigo) return codigo.falha();
    return int(*codigo);
}

QString LoginDoUsuario(int codigo)
{
    // Any failure of the lookup yields an empty login.
    return PegaCampoSQL(QStringLiteral("select login from usuarios where codigo = ?"),
                        QStringLiteral("login"), {codigo})
        .valorOu({});
}
