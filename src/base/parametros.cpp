/*
 * Reads the program's parameters file through QSettings into a ParametrosPrograma, and keeps one
 * shared copy for the whole run.
 */
#include "base/parametros.h"

#include "base/pastas.h"

#include <QFile>
#include <QSettings>

ParametrosPrograma LeParametros(const QString& arquivo)
{
    ParametrosPrograma p;
    p.arquivo = arquivo;
    // A missing file gives the defaults with carregado false, without opening QSettings.
    if (!QFile::exists(arquivo)) return p;
    QSettings s(arquivo, QSettings::IniFormat);
    p.senhaPadraoBanco = s.value(QStringLiteral("Seguranca/SenhaBanco")).toString();
    p.chaveConfig = s.value(QStringLiteral("Seguranca/ChaveConfig")).toString().toUtf8();
    p.chavePadraoCriptografia = s.value(QStringLiteral("Seguranca/ChaveCriptografia")).toString().toUtf8();
    p.site = s.value(QStringLiteral("Programa/Site"), p.site).toString();
    p.enderecoMapas = s.value(QStringLiteral("Mapas/Endereco")).toString();
    p.chaveMapas = s.value(QStringLiteral("Mapas/Chave")).toString();
    p.enderecoServicos = s.value(QStringLiteral("Servicos/Endereco")).toString().trimmed();
    // Loaded means QSettings reported no error and the config key is present; every other key may
    // still be empty.
    p.carregado = s.status() == QSettings::NoError && !p.chaveConfig.isEmpty();
    return p;
}

const ParametrosPrograma& Parametros()
{
    // Read on the first call only; later changes to the file are not seen.
    static const ParametrosPrograma p = LeParametros(PastaPrograma() + QStringLiteral("parametros.ini"));
    return p;
}
