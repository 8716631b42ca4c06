/*
 * Loads pictures from a file or from bytes through one shared reader step. That step raises Qt's
 * allocation limit once, checks the announced size against LimitePixelsImagem and only then
 * decodes. Failures come back as Resultado errors worded in Portuguese, with Qt's own text as a
 * detail.
 */
#include "base/imagens.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>

namespace {

// The cause in Portuguese first; Qt's own (English) text only as a detail after it.
QString TextoErroImagem(QImageReader::ImageReaderError erro, const QString& textoQt)
{
    QString causa;
    switch (erro) {
    case QImageReader::FileNotFoundError:
        causa = QStringLiteral("o arquivo não foi encontrado");
        break;
    case QImageReader::DeviceError:
        causa = QStringLiteral("o arquivo não pôde ser lido");
        break;
    case QImageReader::UnsupportedFormatError:
        causa = QStringLiteral("o formato não é conhecido");
        break;
    case QImageReader::InvalidDataError:
        causa = QStringLiteral("os dados da imagem estão danificados ou incompletos");
        break;
    default:
        causa = QStringLiteral("o arquivo não é uma imagem que o programa consiga abrir");
        break;
    }
    QString texto = QStringLiteral("Não foi possível ler a imagem: ") + causa + QLatin1Char('.');
    if (!textoQt.isEmpty()) texto += QStringLiteral(" (") + textoQt + QLatin1Char(')');
    return texto;
}

Resultado<QImage> Le(QImageReader& leitor)
{
    AjustaLimiteImagensQt();
    // Pictures are turned as their EXIF orientation says.
    leitor.setAutoTransform(true);
    const QSize tamanho = leitor.size();
    // The header's size is checked before decoding. When the format gives no size, this check is
    // skipped and Qt's raised limit is what remains.
    if (tamanho.isValid() && qint64(tamanho.width()) * tamanho.height() > LimitePixelsImagem)
        return Falha(QStringLiteral("A imagem é grande demais (%1 x %2 pontos).")
                         .arg(tamanho.width())
                         .arg(tamanho.height()));
    QImage imagem = leitor.read();
    if (imagem.isNull()) return Falha(TextoErroImagem(leitor.error(), leitor.errorString()));
    return imagem;
}

} // namespace

void AjustaLimiteImagensQt()
{
    static const bool ajustado = [] {
        // The limit is in megabytes, rounded up: 100,000,000 points times 4 bytes is 400,000,000
        // bytes, or 382 MB. The static initialiser runs this only once.
        QImageReader::setAllocationLimit(int((LimitePixelsImagem * 4 + (1 << 20) - 1) >> 20));
        return true;
    }();
    Q_UNUSED(ajustado);
}

Resultado<QImage> CarregaImagemArquivo(const QString& arquivo)
{
    const QFileInfo info(arquivo);
    if (!info.isFile()) return Falha(QStringLiteral("Arquivo não encontrado: ") + arquivo);
    // An empty file gets its own message rather than a reader error.
    if (info.size() == 0) return Falha(QStringLiteral("O arquivo da imagem está vazio: ") + arquivo);
    QImageReader leitor(arquivo);
    return Le(leitor);
}

Resultado<QImage> CarregaImagemBytes(const QByteArray& dados)
{
    if (dados.isEmpty()) return Falha(QStringLiteral("A imagem guardada está vazia."));
    QBuffer buffer;
    buffer.setData(dados);
    buffer.open(QIODevice::ReadOnly);
    QImageReader leitor(&buffer);
    return Le(leitor);
}
