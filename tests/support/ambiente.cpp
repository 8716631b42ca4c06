#include "support/ambiente.h"

#include "data/conexao.h"
#include "data/esquema.h"

#include <QFileInfo>

PastaDadosTeste::PastaDadosTeste()
{
    m_anterior = qgetenv("BIBLIATESSAR_DADOS");
    qputenv("BIBLIATESSAR_DADOS", m_dir.path().toUtf8());
}

PastaDadosTeste::~PastaDadosTeste()
{
    qputenv("BIBLIATESSAR_DADOS", m_anterior);
}

QString PastaDadosTeste::caminho() const
{
    return m_dir.path() + QLatin1Char('/');
}

QString CriaBancoTeste(const QString& caminho, const QString& senha, const QString& conexao)
{
    const Resultado<> r = CriaBanco(conexao, caminho, senha);
    if (!r.ok()) return r.erro();
    const Resultado<> e = CriaEsquema(conexao);
    return e.ok() ? QString() : e.erro();
}

QString CaminhoBancoCompleto()
{
    const QString p = qEnvironmentVariable("BT_BANCO_COMPLETO");
    return QFileInfo::exists(p) ? p : QString();
}
