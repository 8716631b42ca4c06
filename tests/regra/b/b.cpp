/*
 * Defines ValorB as ValorA plus one, so it returns 2.
 */
#include "b/b.h"
#include "a/a.h"
int ValorB() { return ValorA() + 1; }
