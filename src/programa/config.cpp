/*
 * Builds the paths, the first-run database copy and the default Config.ini that start-up needs,
 * and reads and writes [USER] values in Estado().ArquivoConfig. The Bible database path decides
 * where the system database lives. InstalaBancoPadrao copies both databases from the program
 * folder only when the default path is in use and nothing is there yet. RecomecaConfig puts an
 * unreadable file aside and writes a fresh one.
 */
#include "programa/config.h"

#include "banco/motor.h"
#include "base/criptografia.h"
#include "base/estado.h"
#include "base/gravacao.h"
#include "base/pastas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString NomeArquivoConfig()
{
    return QStringLiteral("Config.ini");
}

QString CaminhoBancoPadrao(const QString& pastaDados)
{
    // No separator is added, so pastaDados must end with one: "/d/" gives
    // "/d/Dados/BibliaTessar.db".
    return pastaDados + QStringLiteral("Dados/BibliaTessar.db");
}

QString CaminhoBancoSistema(const QString& caminhoBanco)
{
    // A server database has no folder: the system database stays on this computer.
    if (EhEnderecoServidor(caminhoBanco))
        return CaminhoBancoSistema(CaminhoBancoPadrao(PegaPastaDadosComum()));
    // The Bible database's folder decides the result: "/d/Dados/BibliaTessar.db" gives
    // "/d/Dados/syscfn.db".
    return QFileInfo(caminhoBanco).absolutePath() + QStringLiteral("/syscfn.db");
}

Resultado<> InstalaBancoPadrao(const QString& pastaPrograma, const QString& pastaDados,
                               const QString& caminhoBanco)
{
    // Owner flags only: the "user" flags tell what this account may do, not the file's mode.
    const auto privado = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (caminhoBanco != CaminhoBancoPadrao(pastaDados)) return {};
    // An existing database is never replaced. The mask 0x00FF tests the group and other permission
    // flags; when any is set, the file keeps only the owner read and write flags it already had.
    // The same is done for the system database.
    if (QFileInfo::exists(caminhoBanco)) {
        // Copies made by older versions were readable by everyone; a tighter mode stays.
        for (const QString& banco : {caminhoBanco, CaminhoBancoSistema(caminhoBanco)})
            if (QFileInfo::exists(banco) && (QFile::permissions(banco) & 0x00FF))
                QFile::setPermissions(banco, QFile::permissions(banco) & privado);
        return {};
    }
    const QString origem = CaminhoBancoPadrao(pastaPrograma);
    // An empty program folder would make origem the relative path "Dados/BibliaTessar.db", which
    // would be read from the working directory.
    if (pastaPrograma.isEmpty() || !QFileInfo::exists(origem)) return {};
    if (auto r = CriaPastaPrivada(QFileInfo(caminhoBanco).absolutePath()); !r) return r;
    // The system database first, then the Bible database, each copied beside and renamed:
    // a failure never leaves a half-copied database under the real name.
    const QList<QPair<QString, QString>> copias = {
        {CaminhoBancoSistema(origem), CaminhoBancoSistema(caminhoBanco)}, {origem, caminhoBanco}};
    for (const auto& [de, para] : copias) {
        // A system database already in place is kept. The Bible database is known to be missing at
        // this point, so it is always copied.
        if (QFileInfo::exists(para) && para != caminhoBanco) continue;
        const QString temporario = para + QStringLiteral(".copiando");
        // A temporary file left by an interrupted run is removed first, because QFile::copy does
        // not overwrite.
        QFile::remove(temporario);
        // Only its owner reads the copy (notes, prayers, password hashes), before it gets its name.
        if (!QFile::copy(de, temporario) || !QFile::setPermissions(temporario, privado) ||
            !QFile::rename(temporario, para)) {
            QFile::remove(temporario);
            return Falha(QStringLiteral("Não foi possível copiar o banco de dados padrão para ") + para +
                         QStringLiteral("."));
        }
    }
    return {};
}

QByteArray TextoConfigPadrao(const QString& pastaDados, const QByteArray& chave, const QString& senhaBanco)
{
    const QStringList linhas = {
        QStringLiteral("[USER]"),
        QStringLiteral("PathMDB=") + CaminhoBancoPadrao(pastaDados),
        QStringLiteral("PwdMDB=") + CriptografaTexto(senhaBanco, chave, true),
        QStringLiteral("Usuario="),
        QStringLiteral("Senha="),
        QStringLiteral("[TRAY]"),
        QStringLiteral("piscar_icone=F"),
        QStringLiteral("usuario=0"),
        QStringLiteral("co_mostrar=V"),
        QStringLiteral("ve_mostrar=V"),
        QStringLiteral("co_hoje=V"),
        QStringLiteral("co_intervalo=5"),
        QStringLiteral("ve_destacados=V"),
        QStringLiteral("ve_intervalo=10"),
        QStringLiteral("ve_tipo=0"),
        QStringLiteral("ve_posicao=2"),
        QStringLiteral("ve_sombra=-16777208"),
        QStringLiteral("ve_texto=-16777211"),
        QStringLiteral("LSCT=") + ValorLSCT,
        QStringLiteral("auto_start=V"),
    };
    // Lines are joined with LF and end with a final newline. Usuario and Senha start empty, so no
    // login is remembered.
    return (linhas.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

Resultado<> CriaConfigPadrao(const QString& arquivo, const QString& pastaDados, const QByteArray& chave,
                             const QString& senhaBanco)
{
    return GravaArquivoInteiro(arquivo, TextoConfigPadrao(pastaDados, chave, senhaBanco));
}

QString NomeConfigGuardado(const QString& arquivo)
{
    QString guardado = arquivo + QStringLiteral(".ilegivel");
    // Example: when Config.ini.ilegivel and Config.ini.ilegivel.2 both exist, the loop stops at
    // Config.ini.ilegivel.3.
    for (int n = 2; QFileInfo::exists(guardado); ++n)
        guardado = arquivo + QStringLiteral(".ilegivel.") + QString::number(n);
    return guardado;
}

Resultado<QString> RecomecaConfig(const QString& arquivo, const QString& pastaDados, const QByteArray& chave,
                                  const QString& senhaBanco)
{
    const QString guardado = NomeConfigGuardado(arquivo);
    if (!QFile::rename(arquivo, guardado))
        return Falha(QStringLiteral("Não foi possível renomear o arquivo '") + arquivo +
                     QStringLiteral("' para '") + guardado + QStringLiteral("'."));
    if (auto r = CriaConfigPadrao(arquivo, pastaDados, chave, senhaBanco); !r) {
        // When the new file cannot be written, the old one is renamed back, so a failed write
        // leaves the original name in use again.
        QFile::rename(guardado, arquivo);
        return r.falha();
    }
    return guardado;
}

QString LeConfigCriptografado(const QString& chave)
{
    // The false flag undoes what the true flag in GravaConfigCriptografado applied; both use
    // Estado().ChaveConfig.
    return CriptografaTexto(LeConfig(chave), Estado().ChaveConfig, false);
}

Resultado<> GravaConfigCriptografado(const QString& chave, const QString& valor)
{
    // An empty value stays empty: "not remembered".
    return GravaConfig(chave,
                       valor.isEmpty() ? QString() : CriptografaTexto(valor, Estado().ChaveConfig, true));
}

QString LeConfig(const QString& chave)
{
    return LeIni(Estado().ArquivoConfig, SecaoUsuario, chave);
}

Resultado<> GravaConfig(const QString& chave, const QString& valor)
{
    return GravaIni(Estado().ArquivoConfig, SecaoUsuario, chave, valor);
}
