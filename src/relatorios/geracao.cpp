/*
 * Keeps track, per thread, of the report generation in progress through a thread-local pointer
 * that GeracaoAtiva sets and restores, so code deep in a generation can check for cancellation and
 * report progress without being passed the context. RegrasRelatorio limits report SQL to the
 * program's own schema tables and hides the password columns. TarefaRelatorio runs a generation,
 * or just the saving of an already built document, on its own QThread; it throttles progress,
 * hands it to its own thread and emits terminou when the worker ends.
 */
#include "relatorios/geracao.h"

#include "banco/esquema.h"
#include "banco/leiturarestrita.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

namespace {

// Each thread sees only the generation it runs itself.
thread_local ContextoGeracao* t_atual = nullptr;

} // namespace

ContextoGeracao* GeracaoAtual()
{
    return t_atual;
}

// The previous pointer is saved and restored by the destructor, so these scopes nest and must end
// in reverse order on the thread that created them.
GeracaoAtiva::GeracaoAtiva(ContextoGeracao* contexto) : m_anterior(t_atual)
{
    t_atual = contexto;
}

GeracaoAtiva::~GeracaoAtiva()
{
    t_atual = m_anterior;
}

bool GeracaoCancelada()
{
    // False when no generation is active or it has no control.
    return t_atual && t_atual->controle && t_atual->controle->cancelar.load(std::memory_order_relaxed);
}

void InformaProgresso(const QString& etapa, qint64 atual, qint64 total)
{
    if (t_atual && t_atual->controle && t_atual->controle->progresso)
        t_atual->controle->progresso(etapa, atual, total);
}

QString TextoGeracaoCancelada()
{
    return QStringLiteral("A geração do relatório foi cancelada.");
}

RegrasLeitura RegrasRelatorio(int usuario)
{
    // The tables of the program's own schema; anything else in the file is not for templates.
    static const QStringList tabelas = [] {
        // Built once per program run: each schema command that starts with "create table" adds its
        // table name, and other commands are skipped.
        QStringList t;
        static const QRegularExpression re(QStringLiteral("^\\s*create\\s+table\\s+([A-Za-z_][A-Za-z0-9_]*)"),
                                           QRegularExpression::CaseInsensitiveOption);
        for (const QString& c : ComandosEsquemaAtual())
            if (const auto m = re.match(c); m.hasMatch()) t << m.captured(1);
        return t;
    }();
    RegrasLeitura r;
    r.tabelas = tabelas;
    // Hidden columns are named as table.column.
    r.colunasOcultas = {QStringLiteral("usuarios.senha"), QStringLiteral("configGlobal.mailSenha")};
    r.usuario = usuario;
    return r;
}

Resultado<> AbreConexaoRelatorio(ConexaoRestrita& conexao, const QString& caminhoBanco, int usuario,
                                 int limiteMs, const std::atomic<bool>* cancelar)
{
    conexao.defineLimite(limiteMs);
    conexao.defineCancelamento(cancelar);
    return conexao.abre(caminhoBanco, RegrasRelatorio(usuario));
}

// The result starts as a failure, so it reads as "not generated" until trabalha replaces it.
TarefaRelatorio::TarefaRelatorio(Relatorio relatorio, QObject* parent)
    : QObject(parent), m_relatorio(std::move(relatorio)),
      m_resultado(Falha(QStringLiteral("O relatório não foi gerado.")))
{
    m_relatorio.fixaLeitura();
}

// With a document given, trabalha skips generation and only saves it.
TarefaRelatorio::TarefaRelatorio(DocumentoRelatorio documento, DispositivoArquivo dispositivo,
                                 const QString& arquivo, QObject* parent)
    : QObject(parent), m_documento(std::move(documento)), m_arquivo(std::make_pair(dispositivo, arquivo)),
      m_resultado(Falha(QStringLiteral("O relatório não foi gravado.")))
{
}

TarefaRelatorio::~TarefaRelatorio()
{
    // Cancel and wait before deleting, because the worker lambda uses this object.
    if (m_thread) {
        cancela();
        m_thread->wait();
        delete m_thread;
    }
}

void TarefaRelatorio::defineArquivo(DispositivoArquivo dispositivo, const QString& arquivo)
{
    m_arquivo = std::make_pair(dispositivo, arquivo);
}

void TarefaRelatorio::cancela()
{
    m_controle.cancelar = true;
}

void TarefaRelatorio::inicia()
{
    // A task runs at most once; later calls do nothing.
    if (m_thread) return;
    m_emAndamento = true;
    // The window hears of the progress a few times a second, never once per row.
    auto relogio = std::make_shared<QElapsedTimer>();
    relogio->start();
    m_controle.progresso = [this, relogio](const QString& etapa, qint64 atual, qint64 total) {
        // The first (0) and last (atual == total) updates always pass; others are dropped when
        // less than 50 ms have passed since the last one sent.
        if (atual != total && atual != 0 && relogio->elapsed() < 50) return;
        relogio->restart();
        // Queued onto this object's thread, so progresso is emitted there and not on the worker.
        QMetaObject::invokeMethod(
            this, [this, etapa, atual, total] { emit progresso(etapa, atual, total); }, Qt::QueuedConnection);
    };
    m_thread = QThread::create([this] { trabalha(); });
    m_thread->setObjectName(QStringLiteral("relatorio"));
    // With this as the context, the lambda runs on this object's thread after the worker has
    // finished.
    connect(m_thread, &QThread::finished, this, [this] {
        m_emAndamento = false;
        emit terminou();
    });
    m_thread->start();
}

void TarefaRelatorio::trabalha()
{
    // A given document is used as it is; otherwise the report is generated with m_controle, so the
    // cancel flag and progress reach it.
    Resultado<DocumentoRelatorio> doc =
        m_documento ? Resultado<DocumentoRelatorio>(std::move(*m_documento)) : m_relatorio.gera(&m_controle);
    m_documento.reset();
    if (doc && m_arquivo) {
        // The context makes the cancel flag and progress of this task visible to GeracaoCancelada
        // and InformaProgresso while the file is written.
        ContextoGeracao contexto;
        contexto.controle = &m_controle;
        GeracaoAtiva ativa(&contexto);
        const Resultado<> gravado = SalvaDocumento(*doc, m_arquivo->first, m_arquivo->second);
        if (!gravado) {
            doc = gravado.falha();
        } else {
            // The pages stay here: freeing a long report's items would hold up the window thread.
            DocumentoRelatorio leve;
            leve.titulo = doc->titulo;
            leve.tamanhoMm = doc->tamanhoMm;
            leve.paginas.resize(doc->paginas.size());
            doc = std::move(leve);
        }
    }
    // While the cancel flag is set, any failure is reported as the cancellation text instead of
    // its own reason.
    if (!doc && m_controle.cancelar.load()) doc = Falha(TextoGeracaoCancelada());
    m_resultado = std::move(doc);
}
