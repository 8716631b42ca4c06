/*
 * Gathers the figures for a system-information display and formats them as aligned text.
 * LeInformacoesSistema fills an InformacoesSistema from the machine id, the program's version and
 * build, the program file's size and modification time, and the database version read through the
 * given connection. TextoInformacoes then turns that struct into label lines. TamanhoEmMB and
 * DataHoraArquivo format in Brazilian Portuguese, so decimals use a comma.
 */
#include "ferramentas/informacoes.h"

#include "base/sistema.h"
#include "base/versao.h"
#include "banco/esquema.h"
#include "banco/upgrade.h"

#include <QFileInfo>
#include <QLocale>

namespace {

QLocale Brasil()
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil);
}

} // namespace

QString TamanhoEmMB(qint64 bytes)
{
    // Binary megabytes: 18465424 bytes / 1024 / 1024 = 17.6100…, written "17,61 MB" with the
    // locale's comma.
    return Brasil().toString(double(bytes) / 1024.0 / 1024.0, 'f', 2) + QStringLiteral(" MB");
}

QString DataHoraArquivo(const QDateTime& quando)
{
    // The date follows the locale's short format, but the time is fixed as 24-hour with seconds.
    return Brasil().toString(quando.date(), QLocale::ShortFormat) + QStringLiteral(" - ") +
           quando.time().toString(QStringLiteral("HH:mm:ss"));
}

InformacoesSistema LeInformacoesSistema(const QString& arquivoPrograma, const QString& caminhoBanco,
                                        const QString& conexao)
{
    InformacoesSistema info;
    info.computador = PegaIdComputador();
    info.versao = VersaoPrograma();
    info.build = BuildPrograma();
    const QFileInfo programa(arquivoPrograma);
    // A missing program file gives "0,00 MB" and an empty date rather than a failure.
    info.tamanho = TamanhoEmMB(programa.exists() ? programa.size() : 0);
    info.data = programa.exists() ? DataHoraArquivo(programa.lastModified()) : QString();
    const Resultado<VersaoBanco> v = LeVersaoBanco(conexao);
    // versaoBD ends up holding the error text, the version number, or an empty string when the
    // read worked but found no row.
    if (!v)
        info.versaoBD = v.erro();
    else
        info.versaoBD = v->temLinha ? QString::number(v->versao) : QString();
    // The version this executable expects, shown beside the database's own so that a mismatch is
    // visible.
    info.versaoBDExe = VersaoBancoAtual;
    info.caminhoBanco = caminhoBanco;
    return info;
}

QString TextoInformacoes(const InformacoesSistema& info)
{
    const QList<QPair<QString, QString>> linhas{
        {QStringLiteral("Computador"), info.computador},
        {QStringLiteral("Versão do Sistema"), info.versao},
        {QStringLiteral("Build"), info.build},
        {QStringLiteral("Tamanho do Executável"), info.tamanho},
        {QStringLiteral("Data do Executável"), info.data},
        {QStringLiteral("Versão do Banco de Dados"), info.versaoBD},
        {QStringLiteral("Versão do Banco de Dados (EXE)"), QString::number(info.versaoBDExe)},
        {QStringLiteral("Localização do Banco de Dados"), info.caminhoBanco},
    };
    // The longest label is "Versão do Banco de Dados (EXE)" at 30 characters, so "Build" gets 25
    // dots and all the colons line up.
    qsizetype largura = 0;
    for (const auto& [rotulo, valor] : linhas)
        largura = std::max(largura, rotulo.size());
    QStringList texto;
    for (const auto& [rotulo, valor] : linhas)
        texto << rotulo.leftJustified(largura, QLatin1Char('.')) + QStringLiteral(": ") + valor;
    return texto.join(QLatin1Char('\n'));
}
