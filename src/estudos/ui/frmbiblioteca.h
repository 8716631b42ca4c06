/*
 * Declares the book catalogue form on TfrmBaseCadastro. Its accessors expose the widgets it
 * builds. Its slots handle the reading file, the cover and the list refill. Its overrides of the
 * base form's after-step hooks keep the rating box, the cover and the lists in step with the
 * current record.
 */
#pragma once

#include "kit/frmbasecadastro.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

// "Biblioteca": the user's catalogue of books, with a cover picture and a reading file, both
// referenced by their paths (never copied).
class TfrmBiblioteca : public TfrmBaseCadastro
{
    Q_OBJECT
public:
    explicit TfrmBiblioteca(QWidget* parent = nullptr);

    QLineEdit* edtCodigo() const { return m_edtCodigo; }
    QLineEdit* edtTitulo() const { return m_edtTitulo; }
    QComboBox* cbbAutor() const { return m_cbbAutor; }
    QComboBox* cbbCategoria() const { return m_cbbCategoria; }
    QComboBox* cbbEditora() const { return m_cbbEditora; }
    QComboBox* cbbOrigem() const { return m_cbbOrigem; }
    QSpinBox* edtPaginas() const { return m_edtPaginas; }
    QSpinBox* edtAno() const { return m_edtAno; }
    QPlainTextEdit* mmSinopse() const { return m_mmSinopse; }
    QLineEdit* edtPath() const { return m_edtPath; }
    QLabel* imgCapa() const { return m_imgCapa; }
    QComboBox* cbbClassificacao() const { return m_cbbClassificacao; }
    QPushButton* btnLer() const { return m_btnLer; }
    QMenu* popCapa() const { return m_popCapa; }
    // True only while a picture that loaded is on screen. A stored path whose file is missing or
    // unreadable does not set it.
    bool temCapa() const { return m_temCapa; }

public slots:
    void EscolheArquivoLeitura();
    void AlteraImagem();
    void RemoveImagem();
    void Ler();
    // Refills the four editable lists from the user's books.
    void carregaListas();

protected:
    void depoisInserir() override;
    void depoisSalvar() override;
    void depoisCancelar() override;
    void depoisExcluir() override;
    void depoisRolar() override;
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    void mostraCapa();
    void limpaCapa();
    // Receives the rating box's index, which is the star count itself.
    void classificacaoEscolhida(int indice);

    QLineEdit* m_edtCodigo = nullptr;
    QLineEdit* m_edtTitulo = nullptr;
    QComboBox* m_cbbAutor = nullptr;
    QComboBox* m_cbbCategoria = nullptr;
    QComboBox* m_cbbEditora = nullptr;
    QComboBox* m_cbbOrigem = nullptr;
    QSpinBox* m_edtPaginas = nullptr;
    QSpinBox* m_edtAno = nullptr;
    QPlainTextEdit* m_mmSinopse = nullptr;
    QLineEdit* m_edtPath = nullptr;
    QLabel* m_imgCapa = nullptr;
    QLabel* m_lbCapa = nullptr;
    QMenu* m_popCapa = nullptr;
    QComboBox* m_cbbClassificacao = nullptr;
    QPushButton* m_btnLer = nullptr;
    bool m_temCapa = false;
    // Above zero while this class sets the rating box itself; classificacaoEscolhida returns early
    // then.
    int m_mostrandoClassificacao = 0;
};
