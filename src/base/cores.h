#pragma once

// Colours are kept as integers with red in the low byte (0 = black, 255 = red,
// 16777215 = white), the way the database and the settings store them. Values with the
// high byte 0x80 name a system colour by its number (window, window text, button face, ...).

#include <QColor>

QColor CorParaQColor(int cor);
int QColorParaCor(const QColor& cor);
