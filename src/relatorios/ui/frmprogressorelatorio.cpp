/*
 * Runs a report generation with a modal progress window that appears only if the task is still
 * running after a delay, and hands the result to a callback. GeraRelatorio creates the
 * TarefaRelatorio and optionally sets its output file. AcompanhaTarefa then reparents the task,
 * creates the window when a parent widget is given, connects terminou to the callback and to
 * deleteLater, and starts the task. The window follows the progresso signals, turns "&Cancelar"
 * into a cancel request while the task runs, and closes itself on terminou.
 */
#include "relatorios/ui/frmprogressorelatorio.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The delay before the progress window appears; one value shared by every later generation.
int g_esperaMs = 400;

} // namespace

void DefineEsperaProgresso(int ms)
{
    // A negative delay becomes 0, which shows the window at the next event-loop pass if the task
    // is still running.
    g_esperaMs = qMax(0, ms);
}

bool TarefaEmAndamento(const QObject* tarefa)
{
    const auto* t = qobject_cast<const TarefaRelatorio*>(tarefa);
    // A null pointer or an object that is not a TarefaRelatorio gives false.
    return t && t->emAndamento();
}

TfrmProgressoRelatorio::TfrmProgressoRelatorio(TarefaRelatorio* tarefa, QWidget* pai)
    : QDialog(pai), m_tarefa(tarefa)
{
    setObjectName(QStringLiteral("frmProgressoRelatorio"));
    setWindowTitle(QStringLiteral("Relatório"));
    // Because the window deletes itself on close, the close triggered by terminou also frees it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    auto* l = new QVBoxLayout(this);
    m_lbEtapa = new QLabel(QStringLiteral("Gerando o relatório..."), this);
    m_lbEtapa->setObjectName(QStringLiteral("lbEtapa"));
    m_barra = new QProgressBar(this);
    m_barra->setObjectName(QStringLiteral("barProgresso"));
    // A 0..0 range shows a busy indicator until progresso reports a total.
    m_barra->setRange(0, 0);
    m_barra->setMinimumWidth(320);
    m_btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    m_btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    auto* linha = new QHBoxLayout;
    linha->addStretch(1);
    linha->addWidget(m_btnCancelar);
    l->addWidget(m_lbEtapa);
    l->addWidget(m_barra);
    l->addLayout(linha);
    connect(m_btnCancelar, &QPushButton::clicked, this, &TfrmProgressoRelatorio::reject);
    connect(tarefa, &TarefaRelatorio::progresso, this, &TfrmProgressoRelatorio::progresso);
    connect(tarefa, &TarefaRelatorio::terminou, this, &QWidget::close);
}

void TfrmProgressoRelatorio::reject()
{
    // With no task, or one that has already stopped, "&Cancelar" and Escape simply close the
    // window.
    if (!m_tarefa || !m_tarefa->emAndamento()) {
        QDialog::reject();
        return;
    }
    // The window closes when the generation has stopped (terminou).
    m_tarefa->cancela();
    // The disabled button marks the cancelling state that progresso checks before overwriting the
    // label.
    m_btnCancelar->setEnabled(false);
    m_lbEtapa->setText(QStringLiteral("Cancelando..."));
}

void TfrmProgressoRelatorio::progresso(const QString& etapa, qint64 atual, qint64 total)
{
    if (!m_btnCancelar->isEnabled()) return; // cancelling
    if (total > 0) {
        m_lbEtapa->setText(QStringLiteral("%1: %2 de %3").arg(etapa).arg(atual).arg(total));
        m_barra->setRange(0, 1000);
        // Progress is scaled to 0..1000 and clamped; for example, 3 of 7 gives 3000/7 = 428, and
        // atual greater than total stays at 1000.
        m_barra->setValue(int(qBound(qint64(0), atual * 1000 / total, qint64(1000))));
    } else {
        m_lbEtapa->setText(etapa + QStringLiteral("..."));
        m_barra->setRange(0, 0);
    }
}

TarefaRelatorio* GeraRelatorio(Relatorio relatorio, QWidget* pai,
                               std::function<void(Resultado<DocumentoRelatorio>)> aoTerminar,
                               std::optional<std::pair<DispositivoArquivo, QString>> arquivo)
{
    auto* tarefa = new TarefaRelatorio(std::move(relatorio));
    if (arquivo) tarefa->defineArquivo(arquivo->first, arquivo->second);
    return AcompanhaTarefa(tarefa, pai, std::move(aoTerminar));
}

TarefaRelatorio* AcompanhaTarefa(TarefaRelatorio* tarefa, QWidget* pai,
                                 std::function<void(Resultado<DocumentoRelatorio>)> aoTerminar)
{
    // Parenting to the application lets the task outlive pai; the deleteLater connection below
    // frees it.
    tarefa->setParent(QCoreApplication::instance());
    QPointer<TfrmProgressoRelatorio> janela;
    if (pai) {
        janela = new TfrmProgressoRelatorio(tarefa, pai);
        // Short generations never show the window; the QPointers guard against the window or the
        // task being gone when the timer fires.
        QTimer::singleShot(g_esperaMs, janela, [janela, tarefa = QPointer<TarefaRelatorio>(tarefa)] {
            if (janela && tarefa && tarefa->emAndamento()) janela->show();
        });
        // Destroying the parent widget cancels the generation.
        QObject::connect(pai, &QObject::destroyed, tarefa, &TarefaRelatorio::cancela);
    }
    // With pai as the context, the callback is dropped if pai is destroyed before terminou;
    // without pai, the task itself is the context.
    QObject::connect(tarefa, &TarefaRelatorio::terminou, pai ? static_cast<QObject*>(pai) : tarefa,
                     [tarefa, aoTerminar = std::move(aoTerminar)] {
                         // A cancelled task's result is never taken, and the callback is not
                         // called.
                         if (tarefa->cancelada() || !aoTerminar) return;
                         aoTerminar(tarefa->tomaResultado());
                     });
    // deleteLater defers the deletion, so the callback above can still take the result from the
    // task.
    QObject::connect(tarefa, &TarefaRelatorio::terminou, tarefa, &QObject::deleteLater);
    // The task starts only after every connection is made, so terminou cannot be emitted before
    // its handlers exist.
    tarefa->inicia();
    return tarefa;
}
