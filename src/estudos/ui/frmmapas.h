#pragma once

#include "kit/frmbasemodal.h"
#include "estudos/mapa.h"

class QComboBox;
class QLabel;
class QStatusBar;
class QTextBrowser;

// "Mapas e Rotas da Bíblia": a place, or the route between two places, on a web map. The page
// is opened in the user's web browser; the window tells which page it opened.
class TfrmMapas : public TfrmBaseModal
{
    Q_OBJECT
public:
    explicit TfrmMapas(QWidget* parent = nullptr);
    ~TfrmMapas() override;

    QComboBox* cbbCidadeA() const { return m_cbbCidadeA; }
    QComboBox* cbbCidadeB() const { return m_cbbCidadeB; }
    QPushButton* btnLocalizar() const { return m_btnLocalizar; }
    QTextBrowser* WebBrowser() const { return m_webBrowser; }
    QStatusBar* sbBrowser() const { return m_sbBrowser; }
    QLabel* painel(int i) const { return i == 1 ? m_painel1 : m_painel2; }

    // Where the pages are (the program folder; tests give a temporary one).
    void definePasta(const QString& pasta) { m_pasta = pasta; }
    void defineServico(const ServicoMapa& servico) { m_servico = servico; }

public slots:
    void Localizar();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QComboBox* m_cbbCidadeA = nullptr;
    QComboBox* m_cbbCidadeB = nullptr;
    QPushButton* m_btnLocalizar = nullptr;
    QTextBrowser* m_webBrowser = nullptr;
    QStatusBar* m_sbBrowser = nullptr;
    QLabel* m_painel1 = nullptr;
    QLabel* m_painel2 = nullptr;
    QString m_pasta;
    ServicoMapa m_servico;
};
