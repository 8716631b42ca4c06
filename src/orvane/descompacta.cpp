#include "orvane/descompacta.h"

#include "zip/zipseguro.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

namespace {

quint32 U32(const QByteArray& b, qsizetype i)
{
    return qFromLittleEndian<quint32>(b.constData() + i);
}
quint16 U16(const QByteArray& b, qsizetype i)
{
    return qFromLittleEndian<quint16>(b.constData() + i);
}

} // namespace

Resultado<> VerificaZipBNM(const QByteArray& zip)
{
    const Falha invalido(QStringLiteral("O arquivo da mensagem não é um zip válido."));
    if (zip.size() < 22 || zip.size() > ConteudoMaximoBNM) return invalido;
    // End of central directory: the last signature in the final 64 KiB + 22 bytes.
    qsizetype fim = -1;
    for (qsizetype i = zip.size() - 22; i >= qMax<qsizetype>(0, zip.size() - 22 - 65535); --i)
        if (U32(zip, i) == 0x06054b50u) {
            fim = i;
            break;
        }
    if (fim < 0) return invalido;
    const quint16 entradas = U16(zip, fim + 10);
    const quint32 tamanhoDiretorio = U32(zip, fim + 12);
    const quint32 inicio = U32(zip, fim + 16);
    if (entradas == 0xffff || inicio == 0xffffffffu)
        return Falha(QStringLiteral("Arquivo zip64 não é aceito."));
    if (entradas > EntradasMaximasBNM)
        return Falha(QStringLiteral("O arquivo da mensagem tem entradas demais."));
    if (qint64(inicio) + tamanhoDiretorio > fim) return invalido;
    qint64 total = 0;
    qsizetype p = inicio;
    for (int i = 0; i < entradas; ++i) {
        if (p + 46 > fim || U32(zip, p) != 0x02014b50u) return invalido;
        const quint32 tamanho = U32(zip, p + 24);
        const quint16 nome = U16(zip, p + 28), extra = U16(zip, p + 30), comentario = U16(zip, p + 32);
        if (p + 46 + nome > fim) return invalido;
        if (tamanho == 0xffffffffu) return Falha(QStringLiteral("Arquivo zip64 não é aceito."));
        if (!NomeEntradaZipSeguro(zip.mid(p + 46, nome)))
            return Falha(QStringLiteral("O arquivo da mensagem tem uma entrada com caminho inseguro."));
        total += tamanho;
        if (total > ConteudoMaximoBNM)
            return Falha(QStringLiteral("O conteúdo do arquivo da mensagem passa do limite."));
        p += 46 + nome + extra + comentario;
    }
    return {};
}

Resultado<QStringList> DescompactaBNM(const QString& arquivoZip, const QString& destino)
{
    QFile f(arquivoZip);
    if (f.size() > ConteudoMaximoBNM || !f.open(QIODevice::ReadOnly))
        return Falha(QStringLiteral("Não foi possível ler o arquivo da mensagem."));
    if (const Resultado<> r = VerificaZipBNM(f.readAll()); !r.ok()) return r.falha();
    f.close();

    if (!QDir().mkpath(destino)) return Falha(QStringLiteral("Não foi possível criar a pasta ") + destino);
    QTemporaryDir novo(QDir(destino).absoluteFilePath(QStringLiteral("../novo-XXXXXX")));
    if (!novo.isValid()) return Falha(QStringLiteral("Não foi possível criar uma pasta temporária."));
    if (const Resultado<> r = ExtraiZipSeguro(arquivoZip, novo.path()); !r.ok()) return r.falha();

    qint64 total = 0;
    QDirIterator it(novo.path(), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                    QDirIterator::Subdirectories);
    QStringList arquivos;
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (info.isSymLink() || !info.isFile())
            return Falha(QStringLiteral("O arquivo da mensagem criou um link."));
        total += info.size();
        arquivos << QDir(novo.path()).relativeFilePath(info.filePath());
    }
    if (total > ConteudoMaximoBNM)
        return Falha(QStringLiteral("O conteúdo do arquivo da mensagem passa do limite."));
    const QDir alvo(destino);
    for (const QString& relativo : arquivos) {
        const QString final = alvo.absoluteFilePath(relativo);
        QDir().mkpath(QFileInfo(final).absolutePath());
        QFile::remove(final);
        if (!QFile::rename(QDir(novo.path()).absoluteFilePath(relativo), final))
            return Falha(QStringLiteral("Não foi possível gravar ") + final);
    }
    return arquivos;
}
