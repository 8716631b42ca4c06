#pragma once

#include "relatorios/geracao.h"

#include <QDialog>
#include <QPointer>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

// The progress of a report generated off the window thread: what it is doing, a bar, and
// "&Cancelar". It blocks its parent window only (the rest of the program goes on) and shows
// only when the generation takes more than a moment.
class TfrmProgressoRelatorio : public QDialog
{
    Q_OBJECT
public:
    TfrmProgressoRelatorio(TarefaRelatorio* tarefa, QWidget* pai);

    QProgressBar* barProgresso() const { return m_barra; }
    QPushButton* btnCancelar() const { return m_btnCancelar; }

    void reject() override; // Esc and the close button cancel

private:
    void progresso(const QString& etapa, qint64 atual, qint64 total);

    QPointer<TarefaRelatorio> m_tarefa;
    QLabel* m_lbEtapa = nullptr;
    QProgressBar* m_barra = nullptr;
    QPushButton* m_btnCancelar = nullptr;
};

// Generates the report on a thread of its own (and writes the file, when one is given), with
// the progress window over `pai`. aoTerminar runs on the window thread with the document or the
// error, unless the generation was cancelled or `pai` is gone (which cancels it). The task
// belongs to the application until it ends, so quitting waits for it to stop.
TarefaRelatorio* GeraRelatorio(Relatorio relatorio, QWidget* pai,
                               std::function<void(Resultado<DocumentoRelatorio>)> aoTerminar,
                               std::optional<std::pair<DispositivoArquivo, QString>> arquivo = std::nullopt);

// The same for a task already made (a document only written, for one).
TarefaRelatorio* AcompanhaTarefa(TarefaRelatorio* tarefa, QWidget* pai,
                                 std::function<void(Resultado<DocumentoRelatorio>)> aoTerminar);

// Whether that task (a TarefaRelatorio, or null) is still running.
bool TarefaEmAndamento(const QObject* tarefa);

// How long a generation runs before its progress window shows (tests set 0).
void DefineEsperaProgresso(int ms);
