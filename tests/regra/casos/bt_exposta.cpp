/*
 * Reaches ValorA only through the a/a.h that bx/bx.h includes, and Caso returns 3 + 1 = 4.
 */
#include "bx/bx.h"
int Caso() { return ValorBx() + ValorA(); }
