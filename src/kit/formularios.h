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

class QDate;
class QDateEdit;

// A date box that can be empty, for the columns that allow NULL: its lowest date shows as a
// blank and stands for "no date". Delete or Backspace on the whole text empties it. A record
// window stores an empty box as NULL and shows NULL (or an unreadable date) as empty.
void PermiteDataVazia(QDateEdit* caixa);
bool AceitaDataVazia(const QDateEdit* caixa);
bool DataVazia(const QDateEdit* caixa);
void LimpaData(QDateEdit* caixa);
// The date shown; invalid when the box is empty.
QDate DataDaCaixa(const QDateEdit* caixa);
// Shows a date; an invalid one empties a box that allows it.
void MostraData(QDateEdit* caixa, const QDate& data);
// Whether the user can type in this control (enabled, reached by Tab, not read-only).
bool CaixaEditavel(const QWidget* w);
// The first such control inside conteudo in janela's tab order (visible to janela), or none.
QWidget* PrimeiraCaixaEditavel(const QWidget* janela, const QWidget* conteudo);
