/*
 * Declares ValorA for b.cpp, bx.h and bt_sem_declarar.cpp, which include it.
 */
#pragma once
int ValorA();
