/*
 * Keeps the program's keyring in one static owner that starts as CofreAusente, which reports
 * itself unavailable and fails every read and write with TextoSemCofre; DefineCofre replaces it,
 * and a null pointer brings CofreAusente back.
 */
#include "base/cofre.h"

namespace {

class CofreAusente : public CofreSenhas
{
public:
    bool disponivel() override { return false; }
    Resultado<QString> le(const QString&) override { return Falha(TextoSemCofre); }
    Resultado<> grava(const QString&, const QString&) override { return Falha(TextoSemCofre); }
};

std::unique_ptr<CofreSenhas>& cofreAtual()
{
    static std::unique_ptr<CofreSenhas> cofre = std::make_unique<CofreAusente>();
    return cofre;
}

} // namespace

CofreSenhas& Cofre()
{
    return *cofreAtual();
}

void DefineCofre(std::unique_ptr<CofreSenhas> cofre)
{
    cofreAtual() = cofre ? std::move(cofre) : std::make_unique<CofreAusente>();
}

Resultado<QString> CofreMemoria::le(const QString& chave)
{
    if (!m_disponivel) return Falha(TextoSemCofre);
    return m_senhas.value(chave);
}

Resultado<> CofreMemoria::grava(const QString& chave, const QString& senha)
{
    if (!m_disponivel) return Falha(TextoSemCofre);
    // An empty password removes the key rather than storing it, and reading a missing key gives an
    // empty text.
    if (senha.isEmpty())
        m_senhas.remove(chave);
    else
        m_senhas.insert(chave, senha);
    return {};
}
