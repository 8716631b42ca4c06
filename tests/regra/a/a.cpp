/*
 * Defines ValorA, which returns 1; ValorB and ValorBx add to it.
 */
#include "a/a.h"
int ValorA() { return 1; }
