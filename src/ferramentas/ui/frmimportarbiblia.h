#pragma once

#include "banco/construtor/leitormodulo.h"
#include "banco/construtor/substituicao.h"
#include "kit/frmbasegeral.h"

#include <atomic>
#include <memory>
#include <optional>

class QCheckBox;
class QLineEdit;
class QProgressBar;
class QLabel;
class QPushButton;
class QRadioButton;
class QThread;
class QTreeWidget;

// "Importar Bíblia": replaces the Bible text of the open database with a SWORD module (a .zip or
// a module installed on the system). Everything the users made stays on its verse. The module is
// read by the reader process and the text is written by a worker thread on a connection of its
// own: the window keeps answering, other windows keep saving, "Cancelar" stops either step.
class TfrmImportarBiblia : public TfrmBaseGeral
{
    Q_OBJECT
public:
    explicit TfrmImportarBiblia(QWidget* parent = nullptr);
    ~TfrmImportarBiblia() override;

    void procura();
    void importa();
    void cancela();
    bool importando() const { return m_importando; }

signals:
    // The import ended (done, failed or cancelled) and its message, if any, was shown.
    void importacaoTerminada();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void carregaInstalados();
    void atualizaBotoes();
    void mostraTextoAtual();
    void leituraTerminou();
    void gravacaoTerminou();
    void termina(const QString& status);

    QLabel* m_lbAtual = nullptr;
    QRadioButton* m_rbArquivo = nullptr;
    QRadioButton* m_rbInstalado = nullptr;
    QLineEdit* m_edArquivo = nullptr;
    QPushButton* m_btnProcurar = nullptr;
    QTreeWidget* m_gridModulos = nullptr;
    QCheckBox* m_cbParcial = nullptr;
    QProgressBar* m_pbProgresso = nullptr;
    QLabel* m_lbStatus = nullptr;
    QPushButton* m_btnImportar = nullptr;
    QPushButton* m_btnCancelar = nullptr;
    LeitorModulo* m_leitor = nullptr;
    QThread* m_gravacao = nullptr;
    std::optional<BibliaModulo> m_lido;
    std::shared_ptr<std::atomic<bool>> m_cancelar = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::optional<Resultado<RelatorioSubstituicao>>> m_gravado;
    bool m_importando = false;
};
