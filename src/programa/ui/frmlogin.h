#pragma once

#include "kit/frmbasemodal.h"

class QAction;
class QLineEdit;
class QMenu;
class QTimer;
class QToolButton;

// A button drawn as a caption over a rounded frame. Pressing the mouse on it thickens the frame;
// releasing inside triggers it. A focus box (an off-screen text box) can mark it too.
class BotaoDesenhado : public QWidget
{
    Q_OBJECT
public:
    BotaoDesenhado(const QString& legenda, QWidget* parent);
    void destaca(bool ligado);
    bool destacado() const { return m_destacado || m_pressionado; }

signals:
    void acionado();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QString m_legenda;
    bool m_destacado = false;
    bool m_pressionado = false;
};

// The login window: user and password over the program's picture, the remembered user of
// Config.ini and its password in the system keyring, the drawn "&Ok"/"&Cancelar" buttons. In splash mode the
// fields are hidden, input is ignored and a 1.5 s timer closes the window with OK.
class TfrmLogin : public TfrmBaseModal
{
    Q_OBJECT
public:
    explicit TfrmLogin(bool splash = false, QWidget* parent = nullptr);

    QLineEdit* edtUsuario() const { return m_edtUsuario; }
    QLineEdit* edtSenha() const { return m_edtSenha; }
    QAction* mnuLembrarUsuario() const { return m_lembrarUsuario; }
    QAction* mnuLembrarSenha() const { return m_lembrarSenha; }
    // Shown under "Lembrar Senha" when no keyring answers (then only the user is remembered).
    QAction* mnuSemCofre() const { return m_semCofre; }
    bool splash() const { return m_splash; }

    // After OK: the user found and the login as typed.
    int codigoUsuario() const { return m_codigo; }
    QString login() const;

public slots:
    void Confirma();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* e) override;
    void reject() override;

private:
    void AoEnter();
    QString senhaLembrada(const QString& usuario);
    QString lembraSenha(bool lembrar);

    bool m_splash = false;
    int m_codigo = 0;
    QLineEdit* m_edtUsuario = nullptr;
    QLineEdit* m_edtSenha = nullptr;
    QLineEdit* m_edtFocoOk = nullptr;
    QLineEdit* m_edtFocoCancelar = nullptr;
    QPushButton* m_btnOK = nullptr;
    BotaoDesenhado* m_btnDesenhoOk = nullptr;
    BotaoDesenhado* m_btnDesenhoCancelar = nullptr;
    QToolButton* m_btnOpcoes = nullptr;
    QMenu* m_popLembrar = nullptr;
    QAction* m_lembrarUsuario = nullptr;
    QAction* m_lembrarSenha = nullptr;
    QAction* m_semCofre = nullptr;
    bool m_cofre = false;
    QString m_usuarioLembrado; // whose password the keyring holds, as read at the start
    QTimer* m_tmrSplash = nullptr;
    QPoint m_inicioArrasto;
    bool m_arrastando = false;
};
