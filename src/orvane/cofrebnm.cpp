#include "orvane/cofrebnm.h"

#include <QEventLoop>
#include <QTimer>
#include <qt6keychain/keychain.h>

namespace {

// Built at run time: the keyring may keep what it is given after the library is unloaded.
QString Servico()
{
    return QString::fromLatin1("BibliaTessar");
}
// A keyring that does not answer must not hold a request for long.
const int EsperaMaxima = 3000;

bool Espera(QKeychain::Job& job)
{
    QEventLoop laco;
    bool terminou = false;
    QObject::connect(&job, &QKeychain::Job::finished, &laco, [&] {
        terminou = true;
        laco.quit();
    });
    QTimer::singleShot(EsperaMaxima, &laco, &QEventLoop::quit);
    job.setAutoDelete(false);
    job.start();
    if (!terminou) laco.exec();
    return terminou;
}

QString Chave(const QString& arquivo)
{
    return QStringLiteral("proxy-bnm:") + arquivo;
}

} // namespace

bool GravaSenhaProxyBNM(const QString& arquivoProxy, const QString& senha)
{
    QKeychain::WritePasswordJob job(Servico());
    job.setKey(Chave(arquivoProxy));
    job.setTextData(senha);
    return Espera(job) && job.error() == QKeychain::NoError;
}

QString LeSenhaProxyBNM(const QString& arquivoProxy)
{
    QKeychain::ReadPasswordJob job(Servico());
    job.setKey(Chave(arquivoProxy));
    if (!Espera(job) || job.error() != QKeychain::NoError) return {};
    return job.textData();
}
