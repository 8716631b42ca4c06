#pragma once

#include <QHash>
#include <QString>

// A made-up Bible on the open test database (cnxBiblia): the 66 books with their usual
// chapter counts, every chapter with the same number of verses of placeholder text, and user
// 1 with a new user's settings, loaded into the program state. Returns an error text, empty on
// success.
QString CriaBibliaFicticia(int versiculosPorCapitulo = 3);

// " Texto GN 1:1 " (a blank on each side, as the real text is stored).
QString TextoFicticio(const QString& sigla, int capitulo, int versiculo);
qint64 CodigoVersiculo(const QString& sigla, int capitulo, int versiculo);

// A made-up further translation in the translations folder (<dados>/Traducoes/<abreviacao>.db),
// with the tables the builder writes: verses read " <prefixo> GN 1:1 ". Every chapter has
// versiculosPorCapitulo verses, except those named in outros ("GN 1" -> 4). Returns an error
// text, empty on success.
QString CriaTraducaoFicticia(const QString& abreviacao, const QString& prefixo, int versiculosPorCapitulo = 3,
                             const QHash<QString, int>& outros = {});
