/*
 * Agora and Hoje read one process-wide optional instant, set by Fixa and cleared by Solta, and
 * fall back to the system's local time.
 */
#include "base/relogio.h"

#include <optional>

namespace {
std::optional<QDateTime>& Fixado()
{
    static std::optional<QDateTime> instante;
    return instante;
}
} // namespace

namespace Relogio {

QDateTime Agora()
{
    return Fixado() ? *Fixado() : QDateTime::currentDateTime();
}

QDate Hoje()
{
    return Agora().date();
}

void Fixa(const QDateTime& instante)
{
    Fixado() = instante;
}

void Solta()
{
    Fixado().reset();
}

} // namespace Relogio
