/*
 * Runs the module reader as a child process and turns what it writes into a
 * Resultado<BibliaModulo>. inicia starts the process and connects its output, error, finish and
 * start-failure signals. leSaida reads protocol lines on standard output: "progresso" lines become
 * progresso signals, and a "resultado N" line switches to collecting exactly N bytes of serialized
 * data. leErros keeps standard error up to a cap. When the process ends, aoTerminarProcesso
 * chooses between cancel, deadline, crash, bad data and a decoded module, and fim stores that
 * result and emits terminou. g_leitor holds the running child's pid so EncerraLeituraModulo can
 * kill it from a signal handler.
 */
#include "banco/construtor/leitormodulo.h"

#include <QCoreApplication>
#include <QHash>
#include <atomic>
#include <csignal>
#include <sys/types.h>

namespace {

// Pid of the reader now running, 0 when none. It is atomic because EncerraLeituraModulo reads it
// outside the normal flow of the program.
std::atomic<pid_t> g_leitor{0};

// A function-local static, so the value set by DefineExecutavel is in place before first use;
// empty means Executavel falls back to the file beside the program.
QString& ExecutavelDefinido()
{
    static QString caminho;
    return caminho;
}

// Largest byte count accepted on a "resultado" line (512 MiB); a larger count, a negative one or a
// non-number kills the reader.
constexpr qint64 kResultadoMaximo = 512LL * 1024 * 1024;
// Standard error is kept only up to 4 MiB; anything written after that is dropped.
constexpr qsizetype kErrosMaximos = 4 * 1024 * 1024;

// libsword's lines, summarised: each distinct line once with how often it came.
QStringList ResumeErros(const QByteArray& saida)
{
    // ordem keeps each distinct line in first-seen order while vezes counts repeats. Lines are
    // whitespace-simplified first, so lines that differ only in spacing merge. Only the first 20
    // distinct lines are listed: 25 distinct lines give 20 entries plus "… e mais 5 mensagens
    // diferentes".
    QStringList ordem;
    QHash<QString, int> vezes;
    for (const QByteArray& l : saida.split('\n')) {
        const QString linha = QString::fromUtf8(l).simplified();
        if (linha.isEmpty()) continue;
        if (!vezes.contains(linha)) ordem << linha;
        ++vezes[linha];
    }
    QStringList r;
    for (const QString& l : std::as_const(ordem).mid(0, 20))
        r << (vezes[l] > 1 ? QStringLiteral("%1 (%2 vezes)").arg(l).arg(vezes[l]) : l);
    if (ordem.size() > 20) r << QStringLiteral("… e mais %1 mensagens diferentes").arg(ordem.size() - 20);
    return r;
}

} // namespace

LeitorModulo::LeitorModulo(QObject* parent) : QObject(parent)
{
    // One deadline per reading, restarted by each inicia.
    m_prazo.setSingleShot(true);
    connect(&m_prazo, &QTimer::timeout, this, [this] {
        // A timeout that arrives after fim has run is ignored. m_estourou tells aoTerminarProcesso
        // that the kill came from the deadline and not from a crash.
        if (!m_andamento) return;
        m_estourou = true;
        m_processo->kill();
    });
}

LeitorModulo::~LeitorModulo()
{
    if (m_processo) {
        // Disconnecting first keeps the finished signal caused by this kill from running
        // aoTerminarProcesso during destruction; the wait is at most 2 s.
        m_processo->disconnect(this);
        m_processo->kill();
        m_processo->waitForFinished(2000);
        g_leitor.store(0);
    }
}

QString LeitorModulo::Executavel()
{
    if (!ExecutavelDefinido().isEmpty()) return ExecutavelDefinido();
    return QCoreApplication::applicationDirPath() + QStringLiteral("/bibliatessar-db");
}

void LeitorModulo::DefineExecutavel(const QString& caminho)
{
    ExecutavelDefinido() = caminho;
}

void LeitorModulo::inicia(const PedidoLeitura& pedido)
{
    // A second call while a reading is going is ignored; the first request keeps running.
    if (m_andamento) return;
    m_pedido = pedido;
    m_saida.clear();
    m_erros.clear();
    m_dados.clear();
    m_esperados = -1;
    m_cancelado = m_estourou = false;
    m_resultado.reset();
    m_andamento = true;
    if (m_processo) m_processo->deleteLater();
    m_processo = new QProcess(this);
    connect(m_processo, &QProcess::readyReadStandardOutput, this, &LeitorModulo::leSaida);
    connect(m_processo, &QProcess::readyReadStandardError, this, &LeitorModulo::leErros);
    connect(m_processo, &QProcess::finished, this, &LeitorModulo::aoTerminarProcesso);
    // Only a failed start ends the reading here, because Qt emits no finished signal for it; other
    // errors reach aoTerminarProcesso through finished.
    connect(m_processo, &QProcess::errorOccurred, this, [this](QProcess::ProcessError erro) {
        if (erro == QProcess::FailedToStart && m_andamento)
            fim(Falha(QStringLiteral("Não foi possível executar o leitor de módulos \"%1\": %2")
                          .arg(Executavel(), m_processo->errorString())));
    });
    QStringList argumentos = {QStringLiteral("--ler-modulo"), pedido.caminho};
    if (!pedido.nome.isEmpty()) argumentos << QStringLiteral("--nome") << pedido.nome;
    argumentos << QStringLiteral("--origem") << (pedido.origem.isEmpty() ? pedido.caminho : pedido.origem)
               << QStringLiteral("--limite-memoria") << QString::number(pedido.limites.memoriaBytes)
               << QStringLiteral("--limite-segundos") << QString::number(pedido.limites.segundos);
    // The standard input stays an open pipe: the reader ends when it closes (this program died).
    m_processo->start(Executavel(), argumentos);
    m_relogio.start();
    // start() can fail at once and emit errorOccurred, which calls fim and clears m_andamento; in
    // that case no pid is recorded and no deadline is started.
    if (m_andamento) {
        g_leitor.store(pid_t(m_processo->processId()));
        m_prazo.start(pedido.limites.segundos * 1000);
    }
}

void LeitorModulo::cancela()
{
    if (!m_andamento) return;
    m_cancelado = true;
    m_processo->kill();
}

void LeitorModulo::espera(const std::function<bool()>& continuar)
{
    while (m_andamento) {
        // continuar is asked only until a cancel is requested; after that the loop just waits for
        // the killed process to end.
        if (continuar && !m_cancelado && !continuar()) cancela();
        // This clock check enforces the deadline when no event loop runs to fire m_prazo; for
        // example, 60 s means a kill once more than 60000 ms have passed.
        if (!m_estourou && m_relogio.elapsed() > qint64(m_pedido.limites.segundos) * 1000) {
            m_estourou = true;
            m_processo->kill();
        }
        // Polling in 100 ms steps asks continuar about ten times a second. The process's signals
        // (output, finished) are delivered during this wait, which is how leSaida and
        // aoTerminarProcesso run without a loop.
        m_processo->waitForFinished(100);
        // A process that is not running while the reading is still open (it never started) ends
        // with the start error instead of looping forever.
        if (m_andamento && m_processo->state() == QProcess::NotRunning)
            fim(Falha(QStringLiteral("Não foi possível executar o leitor de módulos \"%1\": %2")
                          .arg(Executavel(), m_processo->errorString())));
    }
}

void LeitorModulo::leSaida()
{
    m_saida += m_processo->readAllStandardOutput();
    for (;;) {
        // After the result line, every byte is payload. More bytes than announced kill the reader,
        // and aoTerminarProcesso then rejects the size mismatch.
        if (m_esperados >= 0) {
            m_dados += m_saida;
            m_saida.clear();
            if (m_dados.size() > m_esperados) m_processo->kill(); // not what was announced
            return;
        }
        const qsizetype quebra = m_saida.indexOf('\n');
        if (quebra < 0) {
            // More than 4096 bytes with no newline is not a protocol line, so the reader is
            // killed.
            if (m_saida.size() > 4096) m_processo->kill();
            return;
        }
        const QList<QByteArray> partes = m_saida.left(quebra).split(' ');
        m_saida.remove(0, quebra + 1);
        // Format "progresso <etapa> <feito> <total>": the word "descompactando" selects the
        // unpacking message, and any other word selects the reading message.
        if (partes.size() == 4 && partes[0] == "progresso") {
            const QString etapa = partes[1] == "descompactando" ? QStringLiteral("Descompactando o módulo...")
                                                                : QStringLiteral("Lendo o módulo...");
            emit progresso(etapa, partes[2].toLongLong(), partes[3].toLongLong());
        } else if (partes.size() == 2 && partes[0] == "resultado") {
            bool ok = false;
            m_esperados = partes[1].toLongLong(&ok);
            if (!ok || m_esperados < 0 || m_esperados > kResultadoMaximo) {
                m_esperados = -1;
                m_processo->kill();
                return;
            }
        }
    }
}

void LeitorModulo::leErros()
{
    const QByteArray novo = m_processo->readAllStandardError();
    // Appends only what fits under the cap: with 4 MiB minus 10 bytes stored, only 10 bytes of a
    // new chunk are kept.
    if (m_erros.size() < kErrosMaximos) m_erros += novo.left(kErrosMaximos - m_erros.size());
}

void LeitorModulo::aoTerminarProcesso(int codigo, QProcess::ExitStatus estado)
{
    // fim has already run (failed start), so nothing more is reported.
    if (!m_andamento) return;
    // Drains whatever is left in both pipes before judging the outcome.
    leSaida();
    leErros();
    const QString danificado = QStringLiteral("O módulo está danificado: ");
    const QStringList errosSword = ResumeErros(m_erros);
    auto comErros = [&](QString texto) {
        if (!errosSword.isEmpty())
            texto += QStringLiteral(" Mensagens do libsword: %1").arg(errosSword.join(QStringLiteral("; ")));
        return Falha(texto);
    };
    // Cancel and deadline are tested before the crash branch because both end the process with a
    // kill, which would otherwise read as a SIGKILL crash.
    if (m_cancelado) return fim(Falha(QStringLiteral("A leitura do módulo foi cancelada.")));
    if (m_estourou)
        return fim(comErros(danificado + QStringLiteral("a leitura passou de %1 segundos e foi interrompida.")
                                             .arg(m_pedido.limites.segundos)));
    // On a crash, Qt gives the signal as the code.
    if (estado == QProcess::CrashExit || codigo == 3) {
        // A normal exit with code 3 gives sinal 0 and takes the memory-or-failure message. SIGXCPU
        // or SIGKILL map to the time message, and SIGABRT or SIGSEGV to the memory message.
        const int sinal = estado == QProcess::CrashExit ? codigo : 0;
        QString motivo;
        if (sinal == SIGXCPU || sinal == SIGKILL)
            motivo = QStringLiteral("a leitura passou do limite de tempo e foi interrompida.");
        else if (sinal == 0 || sinal == SIGABRT || sinal == SIGSEGV)
            motivo = QStringLiteral("a leitura passou do limite de %1 MiB de memória ou falhou.")
                         .arg(m_pedido.limites.memoriaBytes / (1024 * 1024));
        else
            motivo = QStringLiteral("a leitura terminou com o sinal %1.").arg(sinal);
        return fim(comErros(danificado + motivo));
    }
    // Success needs a zero exit code, a result line, and exactly the announced number of bytes.
    if (codigo != 0 || m_esperados < 0 || m_dados.size() != m_esperados)
        return fim(comErros(danificado + QStringLiteral("a leitura falhou.")));
    Resultado<BibliaModulo> r = LeituraSerializada(m_dados);
    // The serialized copy is released right away, since it can reach hundreds of MiB.
    m_dados.clear();
    if (!r) return fim(comErros(r.erro()));
    // libsword's messages travel with a successful module too, not only with errors.
    r->errosSword = errosSword;
    if (m_pedido.verificaTexto)
        if (const Resultado<> v = VerificaTextoModulo(*r, m_pedido.parcial); !v)
            return fim(comErros(v.erro()));
    fim(std::move(r));
}

void LeitorModulo::fim(Resultado<BibliaModulo> r)
{
    // The order is: mark ended, stop the deadline, and clear g_leitor so EncerraLeituraModulo no
    // longer targets this pid. Only then are the result stored and terminou emitted.
    m_andamento = false;
    m_prazo.stop();
    g_leitor.store(0);
    m_resultado.emplace(std::move(r));
    emit terminou();
}

Resultado<BibliaModulo> LeModuloBibliaIsolado(const QString& pasta, const QString& nome,
                                              const LimitesLeitura& limites,
                                              const std::function<bool()>& continuar, const QString& origem)
{
    // A synchronous wrapper: espera returns only after fim has stored a result, so tomaResultado
    // always has a value here.
    LeitorModulo leitor;
    PedidoLeitura pedido;
    pedido.caminho = pasta;
    pedido.nome = nome;
    pedido.origem = origem;
    pedido.limites = limites;
    leitor.inicia(pedido);
    leitor.espera(continuar);
    return leitor.tomaResultado();
}

void EncerraLeituraModulo()
{
    const pid_t p = g_leitor.load();
    // Only ::kill is called, which may be used from a signal handler; 0 means no reader is
    // running.
    if (p > 0) ::kill(p, SIGKILL);
}
