#pragma once

#include "banco/construtor/leitormodulo.h"
#include "banco/construtor/traducao.h"
#include "kit/frmbasegeral.h"

#include <atomic>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QThread;
class QTreeWidget;

// "Traduções": further translations read beside the main text. Each is a SWORD module (a .zip
// or a module installed on the system) built into a file of its own; the main database and
// what the users made are never touched. The module is read by the reader process and the file
// written by a worker thread: the window keeps answering and "Cancelar" stops either step.
class TfrmTraducoes : public TfrmBaseGeral
{
    Q_OBJECT
public:
    explicit TfrmTraducoes(QWidget* parent = nullptr);
    ~TfrmTraducoes() override;

    void procura();
    void adiciona();
    void remove();
    void cancela();
    void carregaTraducoes();
    bool adicionando() const { return m_adicionando; }

signals:
    // The addition ended (done, failed or cancelled) and its message, if any, was shown.
    void adicaoTerminada();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void carregaInstalados();
    void atualizaBotoes();
    void leituraTerminou();
    void gravacaoTerminou();
    void termina(const QString& status);

    QTreeWidget* m_gridTraducoes = nullptr;
    QRadioButton* m_rbArquivo = nullptr;
    QRadioButton* m_rbInstalado = nullptr;
    QLineEdit* m_edArquivo = nullptr;
    QPushButton* m_btnProcurar = nullptr;
    QTreeWidget* m_gridModulos = nullptr;
    QLineEdit* m_edAbreviacao = nullptr;
    QCheckBox* m_cbParcial = nullptr;
    QProgressBar* m_pbProgresso = nullptr;
    QLabel* m_lbStatus = nullptr;
    QPushButton* m_btnAdicionar = nullptr;
    QPushButton* m_btnRemover = nullptr;
    QPushButton* m_btnCancelar = nullptr;
    LeitorModulo* m_leitor = nullptr;
    QThread* m_gravacao = nullptr;
    std::optional<BibliaModulo> m_lido;
    OpcoesTraducao m_opcoes;
    std::shared_ptr<std::atomic<bool>> m_cancelar = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::optional<Resultado<Traducao>>> m_gravado;
    bool m_adicionando = false;
};
