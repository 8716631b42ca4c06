/*
 * Finds the program's files and libraries from the executable's folder, finds the shared data
 * folder, and creates private folders. PastaPrograma and PastaBibliotecas work out the layout
 * again on each call, and every non-empty folder returned ends in '/'.
 */
#include "base/pastas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

static QString ComBarra(QString p)
{
    if (!p.isEmpty() && !p.endsWith(QLatin1Char('/'))) p += QLatin1Char('/');
    return p;
}

PastasInstalacao PastasDoExecutavel(const QString& pastaExecutavel)
{
    const QString junto = ComBarra(QDir::cleanPath(pastaExecutavel));
    const QString marca = QStringLiteral("parametros.ini");
    // The installed place, bin/../share/bibliatessar, cleaned so the ".." disappears.
    const QString compartilhada = ComBarra(QDir::cleanPath(junto + QStringLiteral("../share/bibliatessar")));
    // Neither layout found: beside the executable, so the missing-file message names that folder.
    if (QFileInfo::exists(junto + marca) || !QFileInfo::exists(compartilhada + marca)) return {junto, junto};
    // Only a marker that is missing beside the executable but present in share/ selects the
    // installed layout: /usr/bin/ with /usr/share/bibliatessar/parametros.ini gives files there
    // and libraries in /usr/lib/bibliatessar/.
    return {compartilhada, ComBarra(QDir::cleanPath(junto + QStringLiteral("../lib/bibliatessar")))};
}

QString PastaPrograma()
{
    return PastasDoExecutavel(QCoreApplication::applicationDirPath()).arquivos;
}

QString PastaBibliotecas()
{
    return PastasDoExecutavel(QCoreApplication::applicationDirPath()).bibliotecas;
}

QString PegaPastaDadosComum()
{
    const QString ambiente = qEnvironmentVariable("BIBLIATESSAR_DADOS");
    if (!ambiente.isEmpty()) return ComBarra(QDir::cleanPath(ambiente));
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // With no writable generic data folder the result is empty, and nothing is appended.
    if (base.isEmpty()) return QString();
    return ComBarra(base) + QStringLiteral("BibliaTessar/");
}

Resultado<> CriaPastaPrivada(const QString& pasta)
{
    if (pasta.isEmpty()) return Falha(QStringLiteral("Pasta sem nome."));
    QStringList faltando;
    // Walks up from the absolute path, collecting each missing folder outermost first, so they are
    // created from the top down.
    for (QString p = QDir::cleanPath(QDir(pasta).absolutePath()); !QFileInfo::exists(p);) {
        faltando.prepend(p);
        const QString acima = QFileInfo(p).absolutePath();
        // The root is its own parent, which ends the walk.
        if (acima == p) break;
        p = acima;
    }
    // A folder that mkdir fails on but that now exists as a directory counts as created.
    for (const QString& p : std::as_const(faltando)) {
        // mkdir with the mode, not mkdir then chmod: no moment where others may enter.
        if (!QDir().mkdir(p, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner) &&
            !QFileInfo(p).isDir())
            return Falha(QStringLiteral("Não foi possível criar a pasta '") + p + QStringLiteral("'."));
    }
    // Catches a path whose last part exists but is a file: nothing was created, and it is not a
    // folder.
    if (!QFileInfo(pasta).isDir())
        return Falha(QStringLiteral("'") + pasta + QStringLiteral("' não é uma pasta."));
    return {};
}
