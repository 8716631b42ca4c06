/*
 * Declares ValorB, whose definition in b.cpp calls ValorA for its result.
 */
#pragma once
int ValorB();
