#pragma once

#include "backup/backup.h"
#include "kit/frmbasemodal.h"

#include <QThread>
#include <atomic>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;

// "Backup da Bíblia Tessar": where the backup goes (a removable drive first when one is
// mounted, then the folder used last), progress with "Cancelar", and "Restaurar Backup".
// The work runs on a thread of its own with its own database connections, so the program and
// its windows keep running. A backup is reported done only after it was verified.
class TfrmBackup : public TfrmBaseModal
{
    Q_OBJECT
public:
    enum class Modo
    {
        Janela, // opened from the menu
        AoSair  // the question on closing: the automatic backup starts at once
    };
    explicit TfrmBackup(QWidget* parent = nullptr, Modo modo = Modo::Janela);
    ~TfrmBackup() override;

    QComboBox* cbDestino() const { return m_cbDestino; }
    QProgressBar* pbProgresso() const { return m_pbProgresso; }
    QLabel* lbResultado() const { return m_lbResultado; }
    bool emAndamento() const { return m_trabalho != nullptr; }
    const QString& ultimoErro() const { return m_ultimoErro; }

    // btnBackup: a backup into the chosen folder (by hand; automatic in Modo::AoSair).
    void FazBackup();
    // btnRestaurar: choose a file, verify it, show what it holds, ask, save the current data,
    // prepare the swap and restart the program.
    void RestauraBackup();
    // Verifies a chosen file (the dialog's part of RestauraBackup).
    void RestauraArquivo(const QString& arquivo);
    // btnCancelar: stops the work; nothing is left behind.
    void Cancela();

    // The folder dialog (tests answer it); empty when cancelled.
    using EscolhaPasta = std::function<QString(QWidget* pai, const QString& inicial)>;
    static EscolhaPasta& EscolhePasta();
    // What happens after a restore was prepared: the program restarts (tests watch it).
    static std::function<void()>& AoRestaurar();
    // The roots under which removable drives are looked for (tests point them elsewhere).
    static QStringList& RaizesRemoviveis();

signals:
    // The work ended: ok when the backup (or the restore's preparation) was done and verified.
    void concluido(bool ok);

protected:
    void reject() override;
    void showEvent(QShowEvent* e) override;

private:
    void preencheDestinos();
    void procuraPasta();
    void roda(std::function<void()> trabalho);
    void mostraProgresso(int percentual, const QString& etapa);
    void terminou();
    void atualizaBotoes();
    OpcoesBackup opcoes(const QString& pasta, bool automatico);
    QString pastaEscolhida() const;

    Modo m_modo;
    QComboBox* m_cbDestino = nullptr;
    QToolButton* m_btnProcurar = nullptr;
    QProgressBar* m_pbProgresso = nullptr;
    QLabel* m_lbEtapa = nullptr;
    QLabel* m_lbResultado = nullptr;
    QPushButton* m_btnBackup = nullptr;
    QPushButton* m_btnRestaurar = nullptr;
    QPushButton* m_btnCancelar = nullptr;
    QThread* m_trabalho = nullptr;
    std::shared_ptr<std::atomic_bool> m_cancelar;
    std::function<void()> m_aoTerminar;
    QString m_ultimoErro;
    bool m_iniciado = false;
};

// The question on closing answered "Sim": the backup window runs an automatic backup with its
// progress. True once the backup was verified; false (the failure already said) otherwise.
bool ExecutaBackupAoSair(QWidget* pai);
