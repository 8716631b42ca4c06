#pragma once

#include "base/resultado.h"

#include <QByteArray>
#include <QImage>
#include <QString>

// Reading a picture, for every window that shows one (covers, the image collection, studies).
// The size is checked before the pixels are read, so a forged header cannot ask for gigabytes:
// above LimitePixelsImagem the picture is refused with a message. Formats are those of Qt's
// image plugins (PNG, JPEG, GIF, BMP, ICO, SVG when its plugin is there).
inline constexpr qint64 LimitePixelsImagem = 100LL * 1000 * 1000;

// Qt refuses on its own any picture above 128 MB once decoded (an 8000 x 6000 photo): its limit
// is raised to what LimitePixelsImagem allows at 4 bytes a point. Called by the readers here;
// whoever reads with QImageReader directly calls it first.
void AjustaLimiteImagensQt();

Resultado<QImage> CarregaImagemArquivo(const QString& arquivo);
// A picture held in memory (a database blob), decoded without a temporary file.
Resultado<QImage> CarregaImagemBytes(const QByteArray& dados);
