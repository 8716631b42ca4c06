#pragma once

#include "base/resultado.h"
#include "banco/construtor/modulosword.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>

// Reading a module runs libsword on outside input, so it runs in a process of its own: the
// builder's executable (bibliatessar-db --ler-modulo). That process unpacks a .zip into a
// private folder of its own, reads under a memory and time limit, writes progress lines and the
// result on its standard output, and ends by itself when the program that started it is gone.

struct LimitesLeitura
{
    qint64 memoriaBytes = 2LL * 1024 * 1024 * 1024;
    int segundos = 60;
};

struct PedidoLeitura
{
    QString caminho;            // a .zip of a SWORD module tree, or the folder of one
    QString nome;               // module to read; empty = the first Bible text module
    QString origem;             // how messages name the module (default: caminho)
    bool verificaTexto = false; // apply VerificaTextoModulo(parcial) to what was read
    bool parcial = false;
    LimitesLeitura limites;
};

// The reader process, driven from the thread that owns this object: signals come from that
// thread's event loop, or from inside espera() when there is no loop (a command-line tool).
class LeitorModulo : public QObject
{
    Q_OBJECT
public:
    explicit LeitorModulo(QObject* parent = nullptr);
    ~LeitorModulo() override; // ends a reading still going

    // The executable that reads (default: bibliatessar-db beside this program).
    static QString Executavel();
    static void DefineExecutavel(const QString& caminho);

    void inicia(const PedidoLeitura& pedido);
    // Ends the reading at once; terminou comes with the cancel message.
    void cancela();
    bool emAndamento() const { return m_andamento; }
    // Without an event loop: waits until the reading ends. continuar is asked a few times a
    // second; false cancels.
    void espera(const std::function<bool()>& continuar = {});
    // What was read (valid after terminou).
    const Resultado<BibliaModulo>& resultado() const { return *m_resultado; }
    Resultado<BibliaModulo> tomaResultado() { return std::move(*m_resultado); }

signals:
    // etapa: "Descompactando o módulo..." or "Lendo o módulo..."; total 0 when unknown.
    void progresso(const QString& etapa, qint64 feito, qint64 total);
    void terminou();

private:
    void leSaida();
    void leErros();
    void fim(Resultado<BibliaModulo> r);
    void aoTerminarProcesso(int codigo, QProcess::ExitStatus estado);

    QProcess* m_processo = nullptr;
    QTimer m_prazo;
    QElapsedTimer m_relogio;
    PedidoLeitura m_pedido;
    QByteArray m_saida, m_erros;
    qint64 m_esperados = -1; // bytes of the result, once its line came
    QByteArray m_dados;
    bool m_andamento = false;
    bool m_cancelado = false, m_estourou = false;
    std::optional<Resultado<BibliaModulo>> m_resultado;
};

// LeModuloBiblia in the reader process, waiting for it (a command-line tool or a test): a
// module that passes the limits is reported as damaged. libsword's own messages come back in
// errosSword. continuar, when set, is asked a few times a second; false ends the reader (a
// cancel).
Resultado<BibliaModulo> LeModuloBibliaIsolado(const QString& pasta, const QString& nome,
                                              const LimitesLeitura& limites = {},
                                              const std::function<bool()>& continuar = {},
                                              const QString& origem = {});

// Kills a reader still running (async-signal-safe, for an interrupted run).
void EncerraLeituraModulo();

// The reader's side: bibliatessar-db --ler-modulo CAMINHO [--nome N] [--origem O]
// [--limite-memoria BYTES] [--limite-segundos S]. Returns the exit code.
int ExecutaLeituraModulo(const QStringList& argumentos);
