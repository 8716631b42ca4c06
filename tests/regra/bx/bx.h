/*
 * Defines ValorBx inline as ValorA plus two, and passes a/a.h on to every includer.
 */
#pragma once
#include "a/a.h"
inline int ValorBx() { return ValorA() + 2; }
