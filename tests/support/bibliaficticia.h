#pragma once

#include <QString>

// A made-up Bible on the open test database (cnxBiblia): the 66 books with their usual
// chapter counts, every chapter with the same number of verses of placeholder text, and user
// 1 with a new user's settings, loaded into the program state. Returns an error text, empty on
// success.
QString CriaBibliaFicticia(int versiculosPorCapitulo = 3);

// " Texto GN 1:1 " (a blank on each side, as the real text is stored).
QString TextoFicticio(const QString& sigla, int capitulo, int versiculo);
qint64 CodigoVersiculo(const QString& sigla, int capitulo, int versiculo);
