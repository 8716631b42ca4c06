#pragma once

#include "kit/frmbasemodal.h"
#include "estudos/colecaoimagens.h"

#include <optional>

class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class VisorImagem;

// "Procura e Exibição de Imagens": finds entries of the image collection by title and
// description and returns the chosen one. The tree stays empty until "&Procurar"; a found entry
// shows with all its sub-entries.
class TfrmExibirImagem : public TfrmBaseModal
{
    Q_OBJECT
public:
    explicit TfrmExibirImagem(QWidget* parent = nullptr);

    QLineEdit* edtTitulo() const { return m_edtTitulo; }
    QLineEdit* edtDescricao() const { return m_edtDescricao; }
    QPushButton* btnProcurar() const { return m_btnProcurar; }
    QPushButton* btnOK() const { return m_btnOK; }
    QTreeWidget* gridArvore() const { return m_gridArvore; }
    VisorImagem* img2() const { return m_img2; }

    // The focused entry (after OK): code, title and description.
    std::optional<EntradaImagem> escolhida() const;

public slots:
    void Procura();
    void Confirma();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void noFocado();

    QLineEdit* m_edtTitulo = nullptr;
    QLineEdit* m_edtDescricao = nullptr;
    QPushButton* m_btnProcurar = nullptr;
    QPushButton* m_btnOK = nullptr;
    QTreeWidget* m_gridArvore = nullptr;
    QToolButton* m_sbReduz = nullptr;
    QToolButton* m_sbExpande = nullptr;
    VisorImagem* m_img2 = nullptr;
};
