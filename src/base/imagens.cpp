#include "base/imagens.h"

#include <QFileInfo>
#include <QImageReader>

Resultado<QImage> CarregaImagemArquivo(const QString& arquivo)
{
    if (!QFileInfo(arquivo).isFile()) return Falha(QStringLiteral("Arquivo não encontrado: ") + arquivo);
    QImageReader leitor(arquivo);
    leitor.setAutoTransform(true);
    const QSize tamanho = leitor.size();
    constexpr qint64 kMaximoPixels = 100LL * 1000 * 1000;
    if (tamanho.isValid() && qint64(tamanho.width()) * tamanho.height() > kMaximoPixels)
        return Falha(QStringLiteral("A imagem é grande demais."));
    QImage imagem = leitor.read();
    if (imagem.isNull()) return Falha(leitor.errorString());
    return imagem;
}
