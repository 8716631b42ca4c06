#pragma once

#include "kit/frmbasemodal.h"
#include "planosleitura/planos.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTreeWidget;

// Columns of gridPlanos and gridExcluirPlanos.
enum ColunaPlanos
{
    cpDescricao = 0,
    cpCodigo,   // hidden
    cpTerceira, // "Tempo Previsto" or the "Excluir" check box
};

// "Assistente de Leitura": creates a reading plan, opens one of the user's plans, or deletes
// plans. Cancelled at any page, it writes nothing.
class TfrmNovoPlanoLeitura : public TfrmBaseModal
{
    Q_OBJECT
public:
    explicit TfrmNovoPlanoLeitura(QWidget* parent = nullptr);

    QWidget* paginaAtual() const;

public slots:
    void Avancar();
    void Voltar();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void carregaPlanos();
    void escolheuTipo();
    void mudouLimite();
    void vaiPara(QWidget* pagina);
    void saiDoNovoPlano();
    void abrePlano();
    void excluiPlanos();
    void criaPlano();
    QString diasSemana() const;
    EscopoPlano escopo() const;
    Medida medida() const;

    QStackedWidget* m_pcPrincipal;
    QWidget* m_tsOpcoes;
    QWidget* m_tsNovoPlano;
    QWidget* m_tsAbrirPlano;
    QWidget* m_tsExcluirPlano;
    QWidget* m_tsConcluirPlano;
    QPushButton* m_btnVoltar;
    QPushButton* m_btnAvancar;

    QRadioButton* m_rbNovoPlano;
    QRadioButton* m_rbPlanoExistente;
    QRadioButton* m_rbExcluirPlano;
    QLabel* m_lbAvisoAbrir;
    QLabel* m_lbAvisoExcluir;

    QRadioButton* m_rbLeituraCapitulo;
    QRadioButton* m_rbLeituraUmAnoAlternada;
    QRadioButton* m_rbLeituraUmAnoBiblica;
    QRadioButton* m_rbLeituraTresAnos;
    QRadioButton* m_rbPersonalizado;
    QWidget* m_pnlTempo;
    QComboBox* m_cbTestamento;
    QSpinBox* m_edtTempo;
    QComboBox* m_cbMedida;

    QTreeWidget* m_gridPlanos;
    QTreeWidget* m_gridExcluirPlanos;

    QLineEdit* m_edtDescricao;
    QLineEdit* m_edtDataInicio;
    QCheckBox* m_ckMostrarPlano;
    QGroupBox* m_grbDias;
    QList<QCheckBox*> m_dias; // Domingo "1" .. Sábado "7"
    QProgressBar* m_pgbStatus;
    QLabel* m_lbStatus;

    NovoPlano m_plano; // the chosen kind's values, set when leaving tsNovoPlano
};
