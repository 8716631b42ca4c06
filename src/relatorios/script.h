#pragma once

#include "base/resultado.h"

#include <QHash>
#include <QJSEngine>
#include <QString>
#include <QVariant>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

// The script engine of one generation: the report functions registered, the fields of the
// current row as global names, and a watchdog that stops a script running past the limit.
class ScriptRelatorio
{
public:
    explicit ScriptRelatorio(int limiteMs = 5000);
    ~ScriptRelatorio();
    ScriptRelatorio(const ScriptRelatorio&) = delete;
    ScriptRelatorio& operator=(const ScriptRelatorio&) = delete;

    // Runs code; `onde` names the element or band for the message.
    Resultado<QVariant> avalia(const QString& codigo, const QString& onde);
    // An element's expression, run for every row: compiled once into a function and called
    // (code that is not one expression runs as avalia does).
    Resultado<QVariant> avaliaExpressao(const QString& expressao, const QString& onde);
    void defineGlobal(const QString& nome, const QVariant& valor);
    QJSEngine& motor() { return m_motor; }
    // While the flag is set a running script stops (and reports the cancel).
    void defineCancelamento(const std::atomic<bool>* cancelar) { m_cancelar = cancelar; }

private:
    void vigia();
    template <class F> Resultado<QVariant> executa(F&& roda, const QString& onde);

    QJSEngine m_motor;
    QHash<QString, QJSValue> m_expressoes; // compiled; undefined: not an expression
    int m_limiteMs;
    std::atomic<qint64> m_inicio{0}; // ms since epoch of the running evaluation, 0 when idle
    std::atomic<bool> m_parar{false};
    std::atomic<bool> m_estourou{false};
    std::atomic<const std::atomic<bool>*> m_cancelar{nullptr};
    std::mutex m_trava;
    std::condition_variable m_aviso;
    std::thread m_vigia;
};
