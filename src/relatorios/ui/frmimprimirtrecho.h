#pragma once

#include "kit/frmbasegeral.h"

#include <QPointer>

class QComboBox;
class QPushButton;
class TfrmVisualizacao;

// "Imprimir Trecho da Bíblia": one book, a chapter range or a verse range of one chapter,
// printed through the passage report with its preview.
class TfrmImprimirTrecho : public TfrmBaseGeral
{
    Q_OBJECT
public:
    explicit TfrmImprimirTrecho(QWidget* parent = nullptr);

    QComboBox* cbbTestamento() const { return m_cbbTestamento; }
    QComboBox* cbbLivro() const { return m_cbbLivro; }
    QComboBox* cbbCapituloInicial() const { return m_cbbCapIni; }
    QComboBox* cbbCapituloFinal() const { return m_cbbCapFim; }
    QComboBox* cbbVersiculoInicial() const { return m_cbbVerIni; }
    QComboBox* cbbVersiculoFinal() const { return m_cbbVerFim; }
    QPushButton* btnImprimir() const { return m_btnImprimir; }

    // "&Imprimir": starts laying the passage out (off the window thread, with its progress and
    // "Cancelar"); false when it could not start. The preview opens when it ends.
    bool imprime();
    TfrmVisualizacao* ultimaVisualizacao() const;
    bool gerando() const;

signals:
    void visualizacaoAberta(TfrmVisualizacao* visualizacao);

private:
    void testamentoMudou();
    void livroMudou();
    void capituloMudou();

    QComboBox* m_cbbTestamento = nullptr;
    QComboBox* m_cbbLivro = nullptr;
    QComboBox* m_cbbCapIni = nullptr;
    QComboBox* m_cbbCapFim = nullptr;
    QComboBox* m_cbbVerIni = nullptr;
    QComboBox* m_cbbVerFim = nullptr;
    QPushButton* m_btnImprimir = nullptr;
    QPointer<QObject> m_tarefa; // the TarefaRelatorio running
    QPointer<QWidget> m_visualizacao;
};
