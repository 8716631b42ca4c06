#pragma once

#include <QDialog>

class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;

// Base of the stand-alone modal dialogs: a content panel over a white bottom band with the
// window's icon, its description and the close button. Esc and btnFechar end the dialog with
// Cancel (QDialog::Rejected).
class TfrmBaseModal : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmBaseModal(QWidget* parent = nullptr);

    // Derived windows put their controls here, with a layout of their own.
    QWidget* pnlFundo() const { return m_pnlFundo; }
    QPushButton* btnFechar() const { return m_btnFechar; }
    QLabel* lbDescricaoTela() const { return m_lbDescricaoTela; }
    QLabel* imgIconeTela() const { return m_imgIconeTela; }
    QFrame* pnlBotoes() const { return m_pnlBotoes; }

    // Puts a button of the derived window into the bottom band, left of btnFechar.
    void adicionaBotao(QPushButton* botao);

    // The first enabled, visible, writable box of the content panel in tab order; the focus goes
    // there when the window is first shown unless the window put it in its content itself.
    QWidget* primeiraCaixaEditavel() const;

protected:
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void seguirTitulo(const QString& anterior);

    QWidget* m_pnlFundo = nullptr;
    QFrame* m_pnlBotoes = nullptr;
    QHBoxLayout* m_layoutBotoes = nullptr;
    QLabel* m_imgIconeTela = nullptr;
    QLabel* m_lbDescricaoTela = nullptr;
    QPushButton* m_btnFechar = nullptr;
    QString m_tituloAnterior;
    bool m_jaMostrada = false;
};
