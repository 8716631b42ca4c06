#pragma once

#include "base/resultado.h"

#include <QHash>
#include <QString>
#include <memory>

// Passwords the program hands to servers (mail, proxy) live in the system keyring, never in the
// database, a settings file or program-wide state. The program installs the keyring at start-up
// (programa/cofresistema.h); tests install CofreMemoria.
class CofreSenhas
{
public:
    virtual ~CofreSenhas() = default;
    // False when no keyring answers: the windows say so and keep no password.
    virtual bool disponivel() = 0;
    // The stored secret; empty when there is none.
    virtual Resultado<QString> le(const QString& chave) = 0;
    // An empty secret removes the entry.
    virtual Resultado<> grava(const QString& chave, const QString& senha) = 0;
};

inline const QString SenhaMail = QStringLiteral("mailSenha");
inline const QString SenhaProxy = QStringLiteral("proxySenha");

// The program's keyring; before one is installed, one that never answers.
CofreSenhas& Cofre();
void DefineCofre(std::unique_ptr<CofreSenhas> cofre);

// Kept in memory only: for tests and demonstrations.
class CofreMemoria : public CofreSenhas
{
public:
    bool disponivel() override { return m_disponivel; }
    Resultado<QString> le(const QString& chave) override;
    Resultado<> grava(const QString& chave, const QString& senha) override;

    void defineDisponivel(bool d) { m_disponivel = d; }
    const QHash<QString, QString>& senhas() const { return m_senhas; }

private:
    bool m_disponivel = true;
    QHash<QString, QString> m_senhas;
};

inline const QString TextoSemCofre =
    QStringLiteral("Nenhum cofre de senhas do sistema respondeu: as senhas não serão guardadas.");
