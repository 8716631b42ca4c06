#include "app/ui/abrejanela.h"
#include "app/ui/frmprincipal.h"

// What the ribbon's buttons open: one line per window, added by the window's own change.
void RegistraAcoesPrincipal()
{
}
