#pragma once

#include <QDate>
#include <QList>
#include <QStringList>

// The half-year calendar: six months, January–June or July–December.
struct SemestreCalendario
{
    int ano = 0;
    int semestre = 1;       // 1 or 2
    QList<QDate> meses;     // the date of each of the six calendars
    QStringList nomesMeses; // "Janeiro"... or "Julho"...
    QList<int> anosMenu;    // the year menu: the year -2 … +2
};

// The half-year of data: the first calendar is set to today's day of the month in month 01 or
// 07 of data's year (those months have 31 days, so the day always exists), the others to that
// date plus 1 to 5 months.
SemestreCalendario SemestreDe(const QDate& data, const QDate& hoje);
// The half-year with number semestre (1 or 2) of a year chosen in the year menu.
SemestreCalendario SemestreDoAno(int ano, int semestre, const QDate& hoje);
// "1° semestre"
QString TextoSemestre(int semestre);
