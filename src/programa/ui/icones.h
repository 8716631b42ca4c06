#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// The program's own pictures, drawn at run time (a coloured tile with a white symbol), so
// they look the same on every desktop and need no image plug-in. Unknown names give a tile
// with the first letter of the name.
QIcon IconePrograma(const QString& nome);

// The main window's wallpaper and bottom-bar skins (the bottom ones drawn over magenta,
// which the windows that copy them treat as transparent).
QPixmap FiguraFundo();
QPixmap FiguraBottom(const QString& lado); // "esquerda", "direita", "centro"
