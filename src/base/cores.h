#pragma once

// Colours are kept as integers with red in the low byte (0 = black, 255 = red,
// 16777215 = white), the way the database and the settings store them. Values with the
// high byte 0x80 name a system colour by its number (window, window text, button face, ...).

#include <QColor>
#include <QList>
#include <QString>
#include <utility>

QColor CorParaQColor(int cor);
int QColorParaCor(const QColor& cor);

// The sixteen standard colours with their Portuguese names, in the colour pickers' order.
const QList<std::pair<int, QString>>& CoresComNome();
// A colour's standard name, or #RRGGBB for any other (6, how a black highlight is stored,
// reads as black).
QString NomeCor(int cor);
