#pragma once

#include <QString>
#include <QStringView>

// Text as a Portuguese reader orders it: accents next to their base letter ("Éden" among the
// E words, not after "Z"), letter case ignored. Negative, zero or positive like strcmp.
int ComparaPortugues(QStringView a, QStringView b);

inline bool MenorPortugues(const QString& a, const QString& b)
{
    return ComparaPortugues(a, b) < 0;
}
