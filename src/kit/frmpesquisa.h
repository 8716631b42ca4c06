#pragma once

#include "cadastro/pesquisaavancada.h"
#include "kit/frmbasemodal.h"

#include <QFrame>
#include <QList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QScrollArea;
class ModeloPaginado;
class QTableView;
class QVBoxLayout;

// One condition of the search: connector, field, comparison and value, one click toggles its
// selection (dotted frame).
class TfrmFiltro_Painel : public QFrame
{
    Q_OBJECT
public:
    TfrmFiltro_Painel(const QString& conector, const QString& campo, const QString& criterio,
                      const QString& valor, QWidget* parent = nullptr);

    bool selecionado() const { return m_selecionado; }
    void defineSelecionado(bool sim);
    QLabel* lbConector() const { return m_lbConector; }
    QString textoMostrado() const; // the labels' texts joined, for tests and the clipboard

signals:
    void selecaoMudou();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    QLabel* m_lbConector = nullptr;
    QLabel* m_lbCampo = nullptr;
    QLabel* m_lbCriterio = nullptr;
    QLabel* m_lbValor = nullptr;
    bool m_selecionado = false;
};

// "Busca Avançada": conditions on the fields of a record window's table (catalogue
// `pesquisa`), the fields to show, the result, and saved searches keyed by the table. Closed
// with OK, codigoEscolhido() is the code of the chosen row. Shown through ExecutaJanela.
class TfrmPesquisa : public TfrmBaseModal
{
    Q_OBJECT
public:
    TfrmPesquisa(const QString& tabela, QWidget* parent = nullptr);

    qint64 codigoEscolhido() const;
    const QList<CampoBusca>& campos() const { return m_campos; }

    QComboBox* cboxCampo() const { return m_cboxCampo; }
    QComboBox* cboxTipo() const { return m_cboxTipo; }
    QComboBox* edtValor() const { return m_edtValor; }
    QComboBox* cboxEOU() const { return m_cboxEOU; }
    QPushButton* btnAdicionar() const { return m_btnAdicionar; }
    QPushButton* btnRemover() const { return m_btnRemover; }
    QComboBox* cbbBuscasSalvas() const { return m_cbbBuscasSalvas; }
    QPushButton* btnSalvarBusca() const { return m_btnSalvarBusca; }
    QPushButton* btnApagarBusca() const { return m_btnApagarBusca; }
    QListWidget* cblCampos() const { return m_cblCampos; }
    QPushButton* btnLocalizar() const { return m_btnLocalizar; }
    QPushButton* btnLimpar() const { return m_btnLimpar; }
    QPushButton* btnSelecionar() const { return m_btnSelecionar; }
    QTableView* grid() const { return m_grid; }
    QLabel* lbResultado() const { return m_lbResultado; }
    QWidget* pnlSalvarBusca() const { return m_pnlSalvarBusca; }
    QLineEdit* edtDescricaoBusca() const { return m_edtDescricaoBusca; }
    QCheckBox* ckPadrao() const { return m_ckPadrao; }
    QPushButton* btnConfirmaSalvar() const { return m_btnConfirmaSalvar; }
    QPushButton* btnCancelaSalvar() const { return m_btnCancelaSalvar; }
    QList<TfrmFiltro_Painel*> paineis() const { return m_paineis; }
    // The statement of the last "Localizar" (for tests).
    const ConsultaSQL& ultimaConsulta() const { return m_ultimaConsulta; }

public slots:
    void Adicionar();
    void Remover();
    void Localizar();
    void Limpar();
    void Selecionar();
    void SalvarBusca(); // shows the description panel
    void ConfirmaSalvarBusca();
    void CancelaSalvarBusca();
    void ApagarBusca();
    void AplicaBuscaSalva(int indice);

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    const CampoBusca* campoAtual() const;
    void configuraValor();
    void ajustaCriterio();
    bool validaValor();
    void avaliaBotoes();
    void carregaBuscasSalvas();
    void moveGrid(int tecla);

    QString m_tabela;
    QList<CampoBusca> m_campos;
    QList<CondicaoBusca> m_condicoes; // one per strip, same order
    QList<TfrmFiltro_Painel*> m_paineis;
    ConsultaSQL m_ultimaConsulta;

    QComboBox* m_cboxCampo = nullptr;
    QComboBox* m_cboxTipo = nullptr;
    QComboBox* m_edtValor = nullptr;
    QComboBox* m_cboxEOU = nullptr;
    QPushButton* m_btnAdicionar = nullptr;
    QPushButton* m_btnRemover = nullptr;
    QComboBox* m_cbbBuscasSalvas = nullptr;
    QPushButton* m_btnSalvarBusca = nullptr;
    QPushButton* m_btnApagarBusca = nullptr;
    QScrollArea* m_scCriterios = nullptr;
    QVBoxLayout* m_layoutCriterios = nullptr;
    QListWidget* m_cblCampos = nullptr;
    QPushButton* m_btnLocalizar = nullptr;
    QPushButton* m_btnLimpar = nullptr;
    QPushButton* m_btnSelecionar = nullptr;
    QTableView* m_grid = nullptr;
    ModeloPaginado* m_resultado = nullptr;
    QLabel* m_lbResultado = nullptr;
    QWidget* m_pnlSalvarBusca = nullptr;
    QLineEdit* m_edtDescricaoBusca = nullptr;
    QCheckBox* m_ckPadrao = nullptr;
    QPushButton* m_btnConfirmaSalvar = nullptr;
    QPushButton* m_btnCancelaSalvar = nullptr;
    QList<QWidget*> m_travados; // disabled while the description panel shows
};
