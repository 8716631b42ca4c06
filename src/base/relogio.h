#pragma once

#include <QDate>
#include <QDateTime>

// The one source of "today" and "now" for the whole program, so that tests choose the day
// (reading plans, appointments, logs) instead of depending on when they run.
namespace Relogio {
QDateTime Agora();
QDate Hoje();

// Tests: every later call answers this instant (local time) until Solta().
void Fixa(const QDateTime& instante);
void Solta();
} // namespace Relogio
