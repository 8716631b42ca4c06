#pragma once

#include "kit/frmbasemodal.h"
#include "planosleitura/acompanhamento.h"

#include <QPointer>

class QLabel;
class QProgressBar;
class QTreeWidget;

// "Informações da Leitura": the progress figures of a plan, with one line per book.
class TfrmInfoLeitura : public TfrmBaseModal
{
    Q_OBJECT
public:
    TfrmInfoLeitura(const InfoLeitura& info, QWidget* parent = nullptr);

    // The value label of a caption ("Capítulos Lidos:"), for tests.
    QLabel* valor(const QString& legenda) const;
    QTreeWidget* gridLivros() const { return m_gridLivros; }
    QProgressBar* pgbConcluido() const { return m_pgbConcluido; }
    QLabel* lbConcluido() const { return m_lbConcluido; }

private:
    QList<QPair<QString, QLabel*>> m_valores;
    QTreeWidget* m_gridLivros;
    QProgressBar* m_pgbConcluido;
    QLabel* m_lbConcluido;
};

// Closes a single window (and its frame in the main window) now, and clears its reference.
void FechaJanelaUnica(QPointer<QWidget>& instancia);
