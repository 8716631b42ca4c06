/*
 * Wraps QtKeychain's asynchronous jobs as blocking calls so that CofreSenhas can be backed by the
 * desktop keyring. Espera runs one job inside a local event loop that gives up after EsperaMaxima
 * milliseconds. CofreSistema probes the keyring once, then reads, writes and deletes entries; a
 * timeout becomes TextoSemCofre and a keyring error becomes its message.
 */
#include "programa/cofresistema.h"

#include <QEventLoop>
#include <QTimer>
#include <qt6keychain/keychain.h>

namespace {

const QString Servico = QStringLiteral("BibliaTessar");
// A keyring that does not answer (no session bus, a locked prompt nobody sees) must not hang
// the window.
const int EsperaMaxima = 10000;

// Returns true only when the job's finished signal arrives before the timer. The flag is checked
// before exec because a job that ends inside start() calls quit too early, which would leave the
// loop waiting the full timeout.
bool Espera(QKeychain::Job& job)
{
    QEventLoop laco;
    QTimer limite;
    limite.setSingleShot(true);
    QObject::connect(&job, &QKeychain::Job::finished, &laco, &QEventLoop::quit);
    QObject::connect(&limite, &QTimer::timeout, &laco, &QEventLoop::quit);
    bool terminou = false;
    QObject::connect(&job, &QKeychain::Job::finished, &laco, [&terminou] { terminou = true; });
    // The job is a local of the caller, so it must not delete itself when it ends.
    job.setAutoDelete(false);
    job.start();
    limite.start(EsperaMaxima);
    if (!terminou) laco.exec();
    return terminou;
}

class CofreSistema : public CofreSenhas
{
public:
    bool disponivel() override
    {
        // The probe runs only once, and a failed probe is remembered too, so a dead keyring costs
        // one timeout rather than one per call. A missing "sonda" entry still proves that the
        // keyring answers.
        if (!m_sondado) {
            m_sondado = true;
            QKeychain::ReadPasswordJob job(Servico);
            job.setKey(QStringLiteral("sonda"));
            m_disponivel =
                Espera(job) && (job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound);
        }
        return m_disponivel;
    }

    Resultado<QString> le(const QString& chave) override
    {
        if (!disponivel()) return Falha(TextoSemCofre);
        QKeychain::ReadPasswordJob job(Servico);
        job.setKey(chave);
        if (!Espera(job)) return Falha(TextoSemCofre);
        if (job.error() == QKeychain::EntryNotFound) return QString();
        if (job.error() != QKeychain::NoError) return Falha(job.errorString());
        return job.textData();
    }

    Resultado<> grava(const QString& chave, const QString& senha) override
    {
        if (!disponivel()) return Falha(TextoSemCofre);
        // An empty password removes the entry, and an entry that is already absent counts as
        // removed.
        if (senha.isEmpty()) {
            QKeychain::DeletePasswordJob job(Servico);
            job.setKey(chave);
            if (!Espera(job)) return Falha(TextoSemCofre);
            if (job.error() != QKeychain::NoError && job.error() != QKeychain::EntryNotFound)
                return Falha(job.errorString());
            return {};
        }
        QKeychain::WritePasswordJob job(Servico);
        job.setKey(chave);
        job.setTextData(senha);
        if (!Espera(job)) return Falha(TextoSemCofre);
        if (job.error() != QKeychain::NoError) return Falha(job.errorString());
        return {};
    }

private:
    bool m_sondado = false;
    bool m_disponivel = false;
};

} // namespace

std::unique_ptr<CofreSenhas> CriaCofreSistema()
{
    return std::make_unique<CofreSistema>();
}
