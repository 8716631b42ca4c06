#pragma once

#include <QString>

class QWidget;

// A check of an installation, run by the package's test: with $BIBLIATESSAR_VERIFICACAO naming
// a folder, the program, once its main window is up, opens the main window's help page (as F1
// does) and writes the passage report of the first chapter of the first book to a PDF in that
// folder, notes each step in "verificacao.txt" there, and ends. Only reads the database.
// Nothing modal is shown meanwhile: messages are written to stderr and answered as closed,
// windows as cancelled, so a start that goes wrong ends at once instead of waiting for a person.
QString PastaVerificacao(); // empty: a normal start
void PreparaVerificacao();  // before start-up

// Returns the exit code: 0 when every step worked and start-up asked nothing.
int VerificaInstalacao(QWidget* principal, const QString& pasta);
