#pragma once

#include <QWidget>

class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;

// Common frame of the child documents of the main window (TfrmBaseGeral, TfrmBaseSemTitulo):
// content panel, bottom bar with the close button, Esc closes, position kept per user in
// formSize, freed when closed. Shown inside the main window's MDI area or top-level.
class TfrmBaseDocumento : public QWidget
{
    Q_OBJECT
public:
    QWidget* pnlBackgroundBaseGeral() const { return m_pnlBackground; }
    QFrame* pnlBaixo() const { return m_pnlBaixo; }
    QPushButton* btnFecharForm() const { return m_btnFecharForm; }
    QLabel* imgSkinEsquerda() const { return m_imgSkinEsquerda; }
    QLabel* imgSkinCentro() const { return m_imgSkinCentro; }
    QLabel* imgSkinDireita() const { return m_imgSkinDireita; }

    // Puts a button of the derived window into the bottom bar, left of btnFecharForm.
    void adicionaBotao(QPushButton* botao);

public slots:
    // Closes the document (its MDI sub-window too, when it has one).
    void Fecha();

protected:
    explicit TfrmBaseDocumento(QWidget* parent);
    ~TfrmBaseDocumento() override;

    QWidget* pnlTopo() const { return m_pnlTopo; } // where TfrmBaseGeral puts its title band

    void showEvent(QShowEvent* e) override;
    // Saves the position and accepts. A window that may refuse to close ignores the event
    // itself instead of calling this.
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;

    // Called once, on the first show, after the position is restored.
    virtual void preparaPrimeiraExibicao() {}
    void desligaCursorOcupado();
    void ligaCursorOcupado();

private:
    QWidget* m_pnlTopo = nullptr;
    QWidget* m_pnlBackground = nullptr;
    QFrame* m_pnlBaixo = nullptr;
    QHBoxLayout* m_layoutBaixo = nullptr;
    QLabel* m_imgSkinEsquerda = nullptr;
    QLabel* m_imgSkinCentro = nullptr;
    QLabel* m_imgSkinDireita = nullptr;
    QPushButton* m_btnFecharForm = nullptr;
    bool m_jaMostrada = false;
    bool m_cursorOcupado = false;
};
