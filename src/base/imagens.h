#pragma once

#include "base/resultado.h"

#include <QImage>
#include <QString>

// Reading a picture file, for every window that shows one (covers, the image collection).
// The reader's own reason when the file is not a picture it can read; the size is checked
// before the pixels are read, so a forged header cannot ask for gigabytes.
Resultado<QImage> CarregaImagemArquivo(const QString& arquivo);
