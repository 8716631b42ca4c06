#pragma once

#include <QStringList>
#include <functional>

class QDialog;

// The windows of our own that start-up and the main window show modally (login, database
// path, switch user) run through ExecutaJanela. In script mode no modal loop runs: each call
// takes the next scripted function, which gets the window (built and filled, never shown), may
// type into it and click its buttons, and returns the window's result. An unscripted window
// answers Rejected (as if cancelled).
int ExecutaJanela(QDialog& janela);

namespace RoteiroJanelas {
using Roteiro = std::function<int(QDialog&)>;
void Ativa();
void Desativa();
bool Ativo();
void Limpa(); // queue and record
void Enfileira(Roteiro roteiro);
QStringList Mostradas(); // objectName of every window run, in order
int Pendentes();
} // namespace RoteiroJanelas
