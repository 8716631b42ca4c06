#include "base/ordem.h"

#include <QCollator>
#include <QLocale>

int ComparaPortugues(QStringView a, QStringView b)
{
    // A collator is not safe to share between threads, and building one per comparison
    // would dominate a sort.
    thread_local const QCollator ordem = [] {
        QCollator c(QLocale(QLocale::Portuguese, QLocale::Brazil));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return ordem.compare(a, b);
}
