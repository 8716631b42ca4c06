/*
 * Builds the six months the calendar window shows: SemestreDe picks the half-year holding a date,
 * SemestreDoAno takes a year and a half-year number, and both go through Monta for the months,
 * names and year menu.
 */
#include "planejamento/calendario.h"

#include "base/conversoes.h"

namespace {

SemestreCalendario Monta(int ano, int semestre, const QDate& hoje)
{
    SemestreCalendario s;
    s.ano = ano;
    s.semestre = semestre;
    const QDate primeiro(ano, semestre == 1 ? 1 : 7, hoje.isValid() ? hoje.day() : 1);
    for (int i = 0; i < 6; ++i) {
        // addMonths clamps the day: starting from 31 July, the third calendar gets 30 September.
        s.meses << primeiro.addMonths(i);
        s.nomesMeses << NomeMes(primeiro.month() + i);
    }
    for (int d = -2; d <= 2; ++d)
        s.anosMenu << ano + d;
    return s;
}

} // namespace

SemestreCalendario SemestreDe(const QDate& data, const QDate& hoje)
{
    return Monta(data.year(), data.month() < 7 ? 1 : 2, hoje);
}

SemestreCalendario SemestreDoAno(int ano, int semestre, const QDate& hoje)
{
    return Monta(ano, semestre == 2 ? 2 : 1, hoje);
}

QString TextoSemestre(int semestre)
{
    return QString::number(semestre) + QStringLiteral("° semestre");
}
