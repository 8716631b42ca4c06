#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>

class TfrmPrincipal;

// Start-up of the program, in this order: main window (hidden), folders and Config.ini, "/BD",
// the Bible database (path window and password prompt when it fails), version check, system
// database, "/NOPWD", this computer's configLocal row, login (or the splash), the user's
// configPessoal row, the settings, the tray companion.
//
// Every question goes through Mensagem/PedeTexto (dialogos.h) and every window through
// ExecutaJanela (janelamodal.h), so tests script whole start-ups.

struct OpcoesInicio
{
    QStringList argumentos;      // the command line without the program itself
    QString pastaPrograma;       // empty: the folder of the executable
    bool encerraProcesso = true; // RodaPrograma: a fatal error ends the process at once
};

enum class FimInicio
{
    Pronto,   // run the event loop with the main window
    Terminar, // "/BD" was cancelled: everything ran, the program now closes normally
    Encerrar  // fatal error or cancelled login/prompt: exit code 1 at once
};

struct ResultadoInicio
{
    FimInicio fim = FimInicio::Pronto;
    int codigoSaida = 0;
    QPointer<TfrmPrincipal> principal; // created hidden; the caller deletes it
};

ResultadoInicio ExecutaInicio(const OpcoesInicio& opcoes);

// "/igmute" counts only as the first argument, in this case; the others anywhere, in any case.
bool PrimeiroArgumentoIgmute(const QStringList& argumentos);
int ContaArgumento(const QStringList& argumentos, const QString& opcao);

// On an existing QApplication: the single-instance rule, start-up, the main window and the
// event loop, the restart. A second copy (without "/igmute") only asks the first to show its
// window and returns 0 without opening anything.
int RodaPrograma(const OpcoesInicio& opcoes);

// main(): the whole program. Returns the exit code.
int ExecutaPrograma(int argc, char* argv[]);
