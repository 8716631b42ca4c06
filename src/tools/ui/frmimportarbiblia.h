#pragma once

#include "kit/frmbasegeral.h"

class QLineEdit;
class QProgressBar;
class QLabel;
class QPushButton;
class QRadioButton;
class QTreeWidget;

// "Importar Bíblia": replaces the Bible text of the open database with a SWORD module (a .zip or
// a module installed on the system). Everything the users made stays on its verse.
class TfrmImportarBiblia : public TfrmBaseGeral
{
    Q_OBJECT
public:
    explicit TfrmImportarBiblia(QWidget* parent = nullptr);

    void procura();
    void importa();
    void cancela();
    bool importando() const { return m_importando; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void carregaInstalados();
    void atualizaBotoes();
    // processEvents so that the cancel button answers; false once it was pressed.
    bool continua();

    QRadioButton* m_rbArquivo = nullptr;
    QRadioButton* m_rbInstalado = nullptr;
    QLineEdit* m_edArquivo = nullptr;
    QPushButton* m_btnProcurar = nullptr;
    QTreeWidget* m_gridModulos = nullptr;
    QProgressBar* m_pbProgresso = nullptr;
    QLabel* m_lbStatus = nullptr;
    QPushButton* m_btnImportar = nullptr;
    QPushButton* m_btnCancelar = nullptr;
    bool m_importando = false;
    bool m_cancelar = false;
};
