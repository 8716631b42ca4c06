#pragma once

#include "base/resultado.h"
#include "relatorios/documento.h"

#include <QString>
#include <QStringList>

// The file devices. Every file goes through a whole-file write: on any failure (a full disk,
// a folder that cannot be written) the old file stays as it was and nothing half written is
// left behind.
enum class DispositivoArquivo
{
    PDF,
    HTML,
    RTF,
    Excel, // .xlsx
    Bitmap,
    JPEG
};

Resultado<> SalvaPDF(const DocumentoRelatorio& doc, const QString& arquivo);
Resultado<> SalvaHTML(const DocumentoRelatorio& doc, const QString& arquivo);
Resultado<> SalvaRTF(const DocumentoRelatorio& doc, const QString& arquivo);
Resultado<> SalvaXLSX(const DocumentoRelatorio& doc, const QString& arquivo);
// One picture per page: relatorio.bmp gives relatorio_1.bmp, relatorio_2.bmp… (a single page
// keeps the name as given); the names written.
Resultado<QStringList> SalvaImagens(const DocumentoRelatorio& doc, const QString& arquivo,
                                    const char* formato, double dpi = 150);
Resultado<> SalvaDocumento(const DocumentoRelatorio& doc, DispositivoArquivo dispositivo,
                           const QString& arquivo);

// The HTML of the whole document (pages in order, styles inline).
QString HtmlDocumento(const DocumentoRelatorio& doc);
