#pragma once

#include "kit/frmbasedocumento.h"

// Child document of the main window with a title band (icon and title) over the content
// panel and the bottom bar.
class TfrmBaseGeral : public TfrmBaseDocumento
{
    Q_OBJECT
public:
    explicit TfrmBaseGeral(QWidget* parent = nullptr);

    QWidget* pnlTitulo() const { return m_pnlTitulo; }
    QLabel* imgBaseIcone() const { return m_imgBaseIcone; }
    QLabel* lbBaseTitulo() const { return m_lbBaseTitulo; }

protected:
    void preparaPrimeiraExibicao() override;
    void changeEvent(QEvent* e) override;

private:
    void mostraIcone();
    int larguraParaTitulo() const; // the window width that shows the whole title

    QWidget* m_pnlTitulo = nullptr;
    QLabel* m_imgBaseIcone = nullptr;
    QLabel* m_lbBaseTitulo = nullptr;
};
