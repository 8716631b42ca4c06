#pragma once

#include "kit/frmbasegeral.h"
#include "pesquisa/pesquisabiblica.h"

class ModeloResultadosPesquisa;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTreeView;
class QTreeWidget;

// "Pesquisa Bíblica": verses of the whole Bible that satisfy a list of word criteria, within
// the testaments and optionally a book's chapters or a set of books; the report goes to the
// clipboard or to an RTF file.
class TfrmPesquisaBiblica : public TfrmBaseGeral
{
    Q_OBJECT
public:
    explicit TfrmPesquisaBiblica(QWidget* parent = nullptr);

    // The criteria, range and options as the controls hold them.
    DefinicaoPesquisa definicao() const;
    ModeloResultadosPesquisa* modelo() const { return m_modelo; }
    CabecalhoRelatorioPesquisa cabecalhoRelatorio() const;

public slots:
    void Adiciona();
    void Remove();
    void Limpa();
    void Pesquisa();
    void NovaPesquisa();
    void LerCapitulo();
    void CopiaTexto();
    void SalvaPesquisa();

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void carregaLivros();
    void carregaTraducoes();
    void livroMudou();
    void alcanceMudou();
    void permiteDestaque();
    void botoesCriterios();
    void habilitaResultados(bool sim);
    void centralizaStatus();
    void mostraStatus(int total);
    void escondeStatus();
    ProgressoRelatorio progresso();
    DestaqueRelatorio destaqueRelatorio() const;

    QLineEdit* m_edtPalavra = nullptr;
    QComboBox* m_cbVersiculo = nullptr;
    QComboBox* m_cbEOu = nullptr;
    QPushButton* m_btnAdicionar = nullptr;
    QPushButton* m_btnRemover = nullptr;
    QPushButton* m_btnLimpar = nullptr;
    QPushButton* m_btnPesquisar = nullptr;
    QTreeWidget* m_gridCriterios = nullptr;
    QComboBox* m_cbTestamento = nullptr;
    QComboBox* m_cbTraducao = nullptr; // the main text, or a further translation to search
    QCheckBox* m_ckQualquerParte = nullptr;
    QCheckBox* m_ckDestacar = nullptr;
    QCheckBox* m_ckIgnorarAcentos = nullptr;
    QRadioButton* m_rbTodosCapitulos = nullptr;
    QRadioButton* m_rbCapitulosSelecionados = nullptr;
    QRadioButton* m_rbLivrosSelecionados = nullptr;
    QGroupBox* m_gpbCapitulos = nullptr;
    QGroupBox* m_gpbLivros = nullptr;
    QComboBox* m_cbLivro = nullptr;
    QComboBox* m_cbCapIn = nullptr;
    QComboBox* m_cbCapFin = nullptr;
    QTreeWidget* m_gridLivros = nullptr;
    QLabel* m_lbRodape = nullptr;
    QTreeView* m_gridResultados = nullptr;
    ModeloResultadosPesquisa* m_modelo = nullptr;
    QWidget* m_pnlBotoes = nullptr;
    QPushButton* m_btnSalvarPesquisa = nullptr;
    QPushButton* m_btnLer = nullptr;
    QPushButton* m_btnCopiar = nullptr;
    QPushButton* m_btnNovaPesquisa = nullptr;
    QFrame* m_pnlStatus = nullptr;
    QProgressBar* m_pgbStatus = nullptr;
    QStringList m_codigos; // abbreviations parallel to cbLivro
};
