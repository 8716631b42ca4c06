#include "base/pastas.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

static QString ComBarra(QString p)
{
    if (!p.isEmpty() && !p.endsWith(QLatin1Char('/'))) p += QLatin1Char('/');
    return p;
}

QString PastaPrograma()
{
    return ComBarra(QCoreApplication::applicationDirPath());
}

QString PegaPastaDadosComum()
{
    const QString ambiente = qEnvironmentVariable("BIBLIATESSAR_DADOS");
    if (!ambiente.isEmpty()) return ComBarra(QDir::cleanPath(ambiente));
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty()) return QString();
    return ComBarra(base) + QStringLiteral("BibliaTessar/");
}
