#pragma once

#include "relatorios/documento.h"

#include <QImage>

class QPainter;

// Paints page `indice` (0-based) on the painter's device, whose resolution gives the scale;
// the painter's origin is the page's top left corner.
void PintaPagina(QPainter& p, const DocumentoRelatorio& doc, int indice);
// The page as a picture at that resolution (white background).
QImage ImagemPagina(const DocumentoRelatorio& doc, int indice, double dpi);
