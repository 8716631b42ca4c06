#include "base/imagens.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>

namespace {

Resultado<QImage> Le(QImageReader& leitor)
{
    leitor.setAutoTransform(true);
    const QSize tamanho = leitor.size();
    if (tamanho.isValid() && qint64(tamanho.width()) * tamanho.height() > LimitePixelsImagem)
        return Falha(QStringLiteral("A imagem é grande demais (%1 x %2 pontos).")
                         .arg(tamanho.width())
                         .arg(tamanho.height()));
    QImage imagem = leitor.read();
    if (imagem.isNull())
        return Falha(QStringLiteral("Não foi possível ler a imagem: ") + leitor.errorString());
    return imagem;
}

} // namespace

Resultado<QImage> CarregaImagemArquivo(const QString& arquivo)
{
    const QFileInfo info(arquivo);
    if (!info.isFile()) return Falha(QStringLiteral("Arquivo não encontrado: ") + arquivo);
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
