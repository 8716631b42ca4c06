#pragma once

#include "kit/frmbasegeral.h"
#include "estudos/dicionario.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// "Dicionário Bíblico": looks words up by a word or part of it, or by their first letter, and
// adds, changes and deletes words.
class TfrmDicionario : public TfrmBaseGeral
{
    Q_OBJECT
public:
    explicit TfrmDicionario(QWidget* parent = nullptr);

    QLineEdit* edtPalavra() const { return m_edtPalavra; }
    QCheckBox* ckParte() const { return m_ckParte; }
    QPushButton* btnPesquisar() const { return m_btnPesquisar; }
    QTreeWidget* grid() const { return m_grid; }
    QLabel* lbNroRegistros() const { return m_lbNroRegistros; }
    QLabel* letra(QChar c) const;                      // lbA ... lbZ
    QChar letraSelecionada() const { return m_letra; } // null when none is marked

public slots:
    void Pesquisa();
    void SelecionaLetra(QChar letra);
    void Insere();
    void Edita();
    void Apaga();

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void listagem(const Resultado<ListaDicionario>& resultado);
    void marcaLetra(QChar letra); // null: every letter normal
    void estiloLetra(QLabel* rotulo, bool selecionada, bool sobMouse);
    void posicionaLetras();
    void centralizaStatus();
    QTreeWidgetItem* linhaSelecionada() const;

    QLineEdit* m_edtPalavra = nullptr;
    QCheckBox* m_ckParte = nullptr;
    QPushButton* m_btnPesquisar = nullptr;
    QWidget* m_pnlLetras = nullptr;
    QList<QLabel*> m_letras;
    QTreeWidget* m_grid = nullptr;
    QLabel* m_lbNroRegistros = nullptr;
    QFrame* m_pnlStatus = nullptr;
    QProgressBar* m_pbProgresso = nullptr;
    QChar m_letra;
    bool m_listando = false;
};

// Columns of grid.
enum ColunaDicionario
{
    cdCodigo = 0,
    cdPalavra,
    cdSignificado
};
