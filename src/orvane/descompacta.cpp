/*
 * Checks and unpacks message archives under the BNM size and entry limits. VerificaZipBNM checks
 * bytes in memory. DescompactaBNM unpacks a file through ExtraiZipSeguro into a temporary folder
 * beside destino, moves each extracted file into destino and returns the list of what it moved.
 */
#include "orvane/descompacta.h"

#include "zip/zipseguro.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

Resultado<> VerificaZipBNM(const QByteArray& zip)
{
    // Refuses an oversized archive before VerificaZipSeguro reads its entries.
    if (zip.size() > ConteudoMaximoBNM)
        return Falha(QStringLiteral("O arquivo da mensagem passa do limite."));
    return VerificaZipSeguro(zip, QStringLiteral("da mensagem"), ConteudoMaximoBNM, EntradasMaximasBNM);
}

Resultado<QStringList> DescompactaBNM(const QString& arquivoZip, const QString& destino)
{
    if (QFileInfo(arquivoZip).size() > ConteudoMaximoBNM)
        return Falha(QStringLiteral("O arquivo da mensagem passa do limite."));
    if (!QDir().mkpath(destino)) return Falha(QStringLiteral("Não foi possível criar a pasta ") + destino);
    // The temporary folder is made in destino's parent, and QTemporaryDir deletes it with whatever
    // is left in it when the function returns.
    QTemporaryDir novo(QDir(destino).absoluteFilePath(QStringLiteral("../novo-XXXXXX")));
    if (!novo.isValid()) return Falha(QStringLiteral("Não foi possível criar uma pasta temporária."));
    OpcoesExtracao opcoes;
    opcoes.orcamento = ConteudoMaximoBNM;
    opcoes.entradasMaximas = EntradasMaximasBNM;
    if (const Resultado<> r = ExtraiZipSeguro(arquivoZip, novo.path(), opcoes); !r.ok()) return r.falha();

    // Hidden and system files are listed too, so each extracted file is moved and reported.
    QDirIterator it(novo.path(), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                    QDirIterator::Subdirectories);
    QStringList arquivos;
    while (it.hasNext())
        arquivos << QDir(novo.path()).relativeFilePath(it.next());
    const QDir alvo(destino);
    for (const QString& relativo : arquivos) {
        const QString final = alvo.absoluteFilePath(relativo);
        QDir().mkpath(QFileInfo(final).absolutePath());
        // QFile::rename does not overwrite an existing file, so an old file of the same name is
        // removed first.
        QFile::remove(final);
        if (!QFile::rename(QDir(novo.path()).absoluteFilePath(relativo), final))
            return Falha(QStringLiteral("Não foi possível gravar ") + final);
    }
    return arquivos;
}
