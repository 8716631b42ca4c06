#pragma once

#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

// Small helpers the windows share when they build their forms.

// Makes the typed text of a box upper case as it is typed (logins, dictionary words).
void ForcaMaiusculas(QLineEdit* caixa);

// A label that shows its text as it is (never as rich text). With a name it gets that object
// name; with a companion it becomes its buddy, so its accelerator focuses that control.
QLabel* Rotulo(const QString& texto, QWidget* pai, const char* nome = nullptr,
               QWidget* companheiro = nullptr);

// Whether the user can type in this control (enabled, reached by Tab, not read-only).
bool CaixaEditavel(const QWidget* w);
// The first such control inside conteudo in janela's tab order (visible to janela), or none.
QWidget* PrimeiraCaixaEditavel(const QWidget* janela, const QWidget* conteudo);
