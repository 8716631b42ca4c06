/*
 * Declares ValorA by including a/a.h directly, and Caso returns its value, 1.
 */
#include "a/a.h"
int Caso() { return ValorA(); }
