#pragma once

#include <QStringList>

class QLabel;

// Font name, size, text colour and style of a font text on a label (full-screen and data-show
// sample); with shadowDepth not 0 the text gets a shadow of that depth in shadowColor.
// Returns false when the font text was incomplete and defaults were used for the missing parts.
bool AplicaFonte(QLabel* rotulo, const QStringList& linhas);
