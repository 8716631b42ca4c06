#pragma once

#include "banco/upgrade.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

// Runs the database upgrade when shown and reports its progress. The window cannot be closed
// until the upgrade has ended; on success "&OK" closes it, on failure it closes by itself.
class TfrmUpgrade : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmUpgrade(QWidget* parent = nullptr, const QString& conexao = cnxBiblia);

    // Runs the upgrade now (once); showing the window does the same.
    void executa();
    bool terminado() const { return m_terminado; }
    const Resultado<ResumoUpgrade>& resultado() const { return m_resultado; }

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    QString m_conexao;
    QLabel* m_lbStatus = nullptr;
    QProgressBar* m_pgbStatus = nullptr;
    QPushButton* m_btnFechar = nullptr;
    bool m_iniciado = false;
    bool m_terminado = false;
    Resultado<ResumoUpgrade> m_resultado;
};
