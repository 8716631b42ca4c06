#pragma once

#include "kit/frmbasecadastroarvore.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class VisorImagem;

// "Imagens": the image collection shared by every user, one entry at a time and as a tree.
// An entry's picture is a file on disk or one held in the database (path beginning with "_",
// never deletable); a picture that cannot be shown leaves the record usable.
class TfrmImagens : public TfrmBaseCadastroArvore
{
    Q_OBJECT
public:
    explicit TfrmImagens(QWidget* parent = nullptr);

    QLineEdit* edtCodigo() const { return m_edtCodigo; }
    QLineEdit* edtTitulo() const { return m_edtTitulo; }
    QPlainTextEdit* mmoDescricao() const { return m_mmoDescricao; }
    VisorImagem* img() const { return m_img; }
    VisorImagem* img2() const { return m_img2; }

    // "&Escolher Imagem" with the file chosen (through the dialog seam).
    bool EscolheImagem();
    bool RemoveImagem();
    // "&Tela Cheia" or F5.
    bool TelaCheia();

protected:
    void novoRegistro() override;
    bool antesSalvar() override;
    bool antesExcluir() override;
    Resultado<> excluiNaTransacao(qint64 codigo) override;
    void depoisRolar() override;
    void depoisCancelar() override;
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    void mostraImagem();

    QLineEdit* m_edtCodigo = nullptr;
    QLineEdit* m_edtTitulo = nullptr;
    QPlainTextEdit* m_mmoDescricao = nullptr;
    VisorImagem* m_img = nullptr;
    VisorImagem* m_img2 = nullptr;
    QPushButton* m_btnEscolher = nullptr;
    QPushButton* m_btnRemover = nullptr;
    QPushButton* m_btnTelaCheia = nullptr;
};
