#pragma once

#include "base/resultado.h"
#include "relatorios/dispositivos.h"
#include "relatorios/documento.h"
#include "relatorios/relatorio.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class ConexaoRestrita;
struct RegrasLeitura;
class QThread;

// What the person running a report controls while it is generated: a cancel, and where the
// progress goes (called on the generating thread).
struct ControleGeracao
{
    std::atomic<bool> cancelar{false};
    std::function<void(const QString& etapa, qint64 atual, qint64 total)> progresso;
};

// The generation running on this thread: its control and its database connection. The report
// functions (ExecSQL, PegaPathLogo) and the file devices find it here.
struct ContextoGeracao
{
    ControleGeracao* controle = nullptr;
    ConexaoRestrita* conexao = nullptr;
    QString erroFatal; // a statement of a script stopped: the generation ends with this text
};
ContextoGeracao* GeracaoAtual();
// Sets the generation of this thread while it lives.
class GeracaoAtiva
{
public:
    explicit GeracaoAtiva(ContextoGeracao* contexto);
    ~GeracaoAtiva();
    GeracaoAtiva(const GeracaoAtiva&) = delete;
    GeracaoAtiva& operator=(const GeracaoAtiva&) = delete;

private:
    ContextoGeracao* m_anterior;
};

// Whether this thread's generation was cancelled (false outside one).
bool GeracaoCancelada();
// Progress of this thread's generation ("Gerando", rows; "Gravando", pages).
void InformaProgresso(const QString& etapa, qint64 atual, qint64 total);
QString TextoGeracaoCancelada();

// What a template may read: the program's own tables, secrets read as null, the per-user tables
// holding only that user's rows.
RegrasLeitura RegrasRelatorio(int usuario);
// Opens a report connection on the database file under the report rules.
Resultado<> AbreConexaoRelatorio(ConexaoRestrita& conexao, const QString& caminhoBanco, int usuario,
                                 int limiteMs, const std::atomic<bool>* cancelar);

// A report generated on a thread of its own (its own database connection and script engine),
// and, when a file is asked for, written there too. Cancelled, it leaves no file behind.
class TarefaRelatorio : public QObject
{
    Q_OBJECT
public:
    // The database and the user are read here, on the calling thread.
    explicit TarefaRelatorio(Relatorio relatorio, QObject* parent = nullptr);
    // Only writes a document already laid out (the preview's "Salvar").
    TarefaRelatorio(DocumentoRelatorio documento, DispositivoArquivo dispositivo, const QString& arquivo,
                    QObject* parent = nullptr);
    ~TarefaRelatorio() override; // cancels and waits for the thread
    void defineArquivo(DispositivoArquivo dispositivo, const QString& arquivo);
    void inicia();
    void cancela();
    bool emAndamento() const { return m_emAndamento; }
    bool cancelada() const { return m_controle.cancelar.load(); }
    // After terminou(): the document, or what went wrong. When a file was written the pages
    // come back empty (only their number is kept).
    const Resultado<DocumentoRelatorio>& resultado() const { return m_resultado; }
    Resultado<DocumentoRelatorio> tomaResultado() { return std::move(m_resultado); }

signals:
    void progresso(const QString& etapa, qint64 atual, qint64 total);
    void terminou();

private:
    void trabalha();

    Relatorio m_relatorio;
    std::optional<DocumentoRelatorio> m_documento;
    std::optional<std::pair<DispositivoArquivo, QString>> m_arquivo;
    ControleGeracao m_controle;
    Resultado<DocumentoRelatorio> m_resultado;
    QThread* m_thread = nullptr;
    bool m_emAndamento = false;
};
