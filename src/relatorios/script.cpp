/*
 * Runs report scripts on one QJSEngine with the report functions installed, and a watchdog thread
 * that interrupts a script when it is cancelled or runs past the limit. executa() publishes the
 * start time that the watchdog polls, then turns the result, a timeout, a cancel or a script error
 * into a Resultado. Expressions are compiled once into cached functions, and the row's fields are
 * read as globals set through defineGlobal.
 */
#include "relatorios/script.h"

#include "relatorios/funcoes.h"
#include "relatorios/geracao.h"

#include <QDateTime>

ScriptRelatorio::ScriptRelatorio(int limiteMs) : m_limiteMs(limiteMs)
{
    m_motor.installExtensions(QJSEngine::ConsoleExtension);
    RegistraFuncoesRelatorio(m_motor);
    // The watchdog runs from construction until the destructor sets m_parar.
    m_vigia = std::thread([this] { vigia(); });
}

ScriptRelatorio::~ScriptRelatorio()
{
    {
        // Set under the lock so the watchdog cannot miss it between its check of m_parar and its
        // wait; the notify then wakes it, so join() returns promptly.
        std::lock_guard<std::mutex> t(m_trava);
        m_parar = true;
    }
    m_aviso.notify_all();
    m_vigia.join();
}

void ScriptRelatorio::vigia()
{
    std::unique_lock<std::mutex> t(m_trava);
    while (!m_parar) {
        // Wakes every tenth of the limit, kept between 5 and 100 ms (a 5000 ms limit polls every
        // 100 ms, a 30 ms limit every 5 ms), or at once on notify.
        m_aviso.wait_for(t, std::chrono::milliseconds(qBound(5, m_limiteMs / 10, 100)));
        const qint64 inicio = m_inicio.load();
        const std::atomic<bool>* cancelar = m_cancelar.load();
        // m_inicio is 0 between evaluations, so an idle engine is never interrupted; a cancel
        // interrupts without marking a timeout.
        if (inicio != 0 && cancelar && cancelar->load()) m_motor.setInterrupted(true);
        if (inicio != 0 && QDateTime::currentMSecsSinceEpoch() - inicio > m_limiteMs) {
            m_estourou = true;
            m_motor.setInterrupted(true);
        }
    }
}

template <class F> Resultado<QVariant> ScriptRelatorio::executa(F&& roda, const QString& onde)
{
    // Cleared before the start time is published, or an interruption left from the previous run
    // would stop this one at once.
    m_estourou = false;
    m_motor.setInterrupted(false);
    m_inicio = QDateTime::currentMSecsSinceEpoch();
    const QJSValue r = roda();
    m_inicio = 0;
    // Cancel is checked before the timeout, so a cancelled script reports the cancel and not a
    // timeout; resetting the flag lets the engine run again.
    if (const std::atomic<bool>* cancelar = m_cancelar.load(); cancelar && cancelar->load()) {
        m_motor.setInterrupted(false);
        return Falha(TextoGeracaoCancelada());
    }
    if (m_estourou || m_motor.isInterrupted()) {
        m_motor.setInterrupted(false);
        return Falha(QStringLiteral("O script de %1 foi interrompido: passou de %2 segundos.")
                         .arg(onde)
                         .arg(m_limiteMs / 1000.0, 0, 'g', 3));
    }
    // A thrown script error carries its line in the lineNumber property.
    if (r.isError())
        return Falha(QStringLiteral("Erro no script de %1 (linha %2): %3")
                         .arg(onde)
                         .arg(r.property(QStringLiteral("lineNumber")).toInt())
                         .arg(r.toString()));
    // Both undefined and null come back as an empty QVariant.
    if (r.isUndefined() || r.isNull()) return QVariant();
    return r.toVariant();
}

Resultado<QVariant> ScriptRelatorio::avalia(const QString& codigo, const QString& onde)
{
    return executa([&] { return m_motor.evaluate(codigo); }, onde);
}

Resultado<QVariant> ScriptRelatorio::avaliaExpressao(const QString& expressao, const QString& onde)
{
    // Compiling is most of the cost of a short expression; the row's fields are globals, read
    // when the function runs.
    auto it = m_expressoes.find(expressao);
    if (it == m_expressoes.end()) {
        // The newline before the closing parenthesis keeps an expression that ends in a // comment
        // from commenting out the wrapper's end.
        QJSValue funcao = m_motor.evaluate(QStringLiteral("(function () { return (") + expressao +
                                           QStringLiteral("\n); })"));
        // A failed compile is cached as an undefined value, so it is not retried; every later call
        // runs the text through avalia().
        if (funcao.isError() || !funcao.isCallable()) funcao = QJSValue();
        it = m_expressoes.insert(expressao, funcao);
    }
    if (!it->isCallable()) return avalia(expressao, onde);
    const QJSValue funcao = *it;
    return executa([&] { return funcao.call(); }, onde);
}

void ScriptRelatorio::defineGlobal(const QString& nome, const QVariant& valor)
{
    m_motor.globalObject().setProperty(nome, m_motor.toScriptValue(valor));
}
