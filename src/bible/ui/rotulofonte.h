#pragma once

#include <QStringList>

class QLabel;

// Font name, size, text colour and style of a spec on a label (full-screen and data-show
// sample); with shadowDepth not 0 the text gets a shadow of that depth in shadowColor.
// Returns false when the spec was incomplete and defaults were used for the missing parts.
bool AplicaFonte(QLabel* rotulo, const QStringList& linhas);
