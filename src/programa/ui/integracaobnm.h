#pragma once

// The program's side of liborvane.so: one worker per request loads the library by name,
// calls one export with the path of a parameter file written for that request, and unloads it.
// Every export runs on the worker; the windows they show are handed to the main thread by the
// library, and the result comes back by signal.

#include "base/resultado.h"

#include <QThread>
#include <atomic>
#include <functional>

class QTimer;

enum class ModoBNM
{
    PegaMensagem = 0, // fetch the next message, remember its number
    LogaConexao = 2,  // connection log
    AbreUltima = 3,   // show the newest stored message
};

// Fetches every eight hours.
inline constexpr int IntervaloNovidades = 28800000;

class TIntegracaoBNM : public QThread
{
    Q_OBJECT
public:
    TIntegracaoBNM(ModoBNM modo, const QString& arquivoParametros, QObject* pai = nullptr);
    ~TIntegracaoBNM() override; // the parameter file goes with the worker
    QString arquivoParametros() const { return m_arquivo; }
    // Marks this kind of request as running until the worker is gone; false when one already is.
    bool reserva();

signals:
    // The export's result (-1: the library could not be loaded).
    void concluida(int resultado);

protected:
    void run() override;

private:
    int chamaBiblioteca();
    void libera();
    ModoBNM m_modo;
    QString m_arquivo;
    std::atomic<bool> m_reservado{false};
};

// The folder of the online services: the data folder + "BNM/".
QString PastaBNM();
// Writes a parameter file of its own for one request (owner-only) and returns its path.
Resultado<QString> GravaParametrosBNM(const QString& pasta, quintptr handleAplicacao);

// Starts a request and returns at once (the worker frees itself; aoConcluir, when given, gets
// the result on the main thread). For a fetch, re-arms tmrNews for eight hours. Nothing starts
// (nullptr) while a request of the same kind is still running.
TIntegracaoBNM* ChamaIntegracaoBNM(ModoBNM modo, QTimer* tmrNews = nullptr, quintptr handleAplicacao = 0,
                                   std::function<void(int)> aoConcluir = {});

// Where the library is loaded from (beside the program unless a test says otherwise).
QString CaminhoBibliotecaBNM();
void DefineCaminhoBibliotecaBNM(const QString& caminho);
// The publisher's service base address written to the parameter file (from parametros.ini
// unless a test says otherwise).
void DefineServidorBNM(const QString& endereco);
// What ends the program when the library is missing (a test replaces it).
void DefineEncerramentoBNM(std::function<void()> encerra);
