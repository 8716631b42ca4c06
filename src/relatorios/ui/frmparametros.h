#pragma once

#include "kit/frmbasegeral.h"

#include <QPointer>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class TfrmVisualizacao;
class TarefaRelatorio;
struct ParametroRelatorio;
struct DescritorParametro;
struct NoCatalogo;

// "Relatórios - Bíblia Tessar": the catalogue of report templates as a tree of groups, the
// chosen report's parameter rows (built from its criteria), the destination, the layout style
// and "&Gerar".
class TfrmParametros : public TfrmBaseGeral
{
    Q_OBJECT
public:
    // arquivo: focus the first report whose file name contains it; pasta: the templates'
    // folder (the program's Relatorios/ by default).
    explicit TfrmParametros(const QString& arquivo = {}, const QString& pasta = {},
                            QWidget* parent = nullptr);
    ~TfrmParametros() override;

    QTreeWidget* gridRelatorios() const { return m_grid; }
    QLineEdit* edtProcura() const { return m_edtProcura; }
    QComboBox* cbbDestino() const { return m_cbbDestino; }
    QComboBox* cbbEstilo() const { return m_cbbEstilo; }
    QPushButton* btnOk() const { return m_btnOk; }
    QLabel* lbDestino() const { return m_lbDestino; }
    QLabel* lbDescricao() const { return m_lbDescricao; }
    QLabel* lbAlteradoEm() const { return m_lbAlteradoEm; }
    QWidget* pnlTopo() const { return m_pnlTopo; }
    QWidget* pnlParametros() const { return m_pnlParametros; }
    const QList<ParametroRelatorio>& parametros() const;
    const QString& arquivoAtual() const { return m_arquivo; }

    // Focuses the report of that path (true when found).
    bool escolhe(const QString& caminho);
    // "&Gerar": starts the generation (off the window thread, with its progress and "Cancelar");
    // false when it could not start (no report, an error). geracaoTerminada tells the end.
    bool gera();
    bool gerando() const;
    // The generation running (null when none).
    TarefaRelatorio* tarefa() const;
    // Enter in edtProcura.
    bool procura();
    // The summary of the last generation (PegaParametros).
    const QString& resumo() const { return m_resumo; }
    TfrmVisualizacao* ultimaVisualizacao() const;

signals:
    // ok: the report reached its destination (false: an error, or cancelled).
    void geracaoTerminada(bool ok);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    struct Linha
    {
        QWidget* primeiro = nullptr;
        QWidget* segundo = nullptr;
        QLabel* rotulo = nullptr;
    };
    void montaArvore(const NoCatalogo& no, QTreeWidgetItem* pai);
    void noMudou();
    void limpaParametros();
    void montaParametros();
    QWidget* criaEditor(const ParametroRelatorio& p, const QString& valor, const QDate& data,
                        const char* nome);
    QString textoEditor(const ParametroRelatorio& p, QWidget* editor) const;
    QList<QTreeWidgetItem*> relatoriosEmOrdem() const;

    // The chosen report's rows (kept out of this header: the report engine's names stay inside).
    struct Dados;
    std::unique_ptr<Dados> m_dados;
    QString m_pasta;
    QTreeWidget* m_grid = nullptr;
    QLineEdit* m_edtProcura = nullptr;
    QLabel* m_lbDescricao = nullptr;
    QWidget* m_pnlTopo = nullptr;
    QWidget* m_pnlParametros = nullptr;
    QVBoxLayout* m_layParametros = nullptr;
    QLabel* m_lbDestino = nullptr;
    QComboBox* m_cbbDestino = nullptr;
    QComboBox* m_cbbEstilo = nullptr;
    QPushButton* m_btnOk = nullptr;
    QLabel* m_lbAlteradoEm = nullptr;

    QString m_arquivo; // the chosen report's template
    QList<Linha> m_linhas;
    QString m_resumo;
    int m_ultimoAchado = -1;
    bool m_achouAntes = false;
    int m_dispositivo = 0; // the destination used last (a cancelled file dialog keeps it)
    QString m_arquivoSaida;
    QPointer<QWidget> m_visualizacao;
    QPointer<QObject> m_tarefa; // the TarefaRelatorio running
};

// After each generation (the main window counts the use in its most-used strip).
void DefineAoGerarRelatorio(std::function<void(const QString& nome, const QString& arquivo)> acao);
