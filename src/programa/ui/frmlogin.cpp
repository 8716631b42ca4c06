/*
 * Draws and runs the login window, which also serves as a timed splash. BotaoDesenhado paints the
 * Ok and Cancelar buttons itself and emits acionado on a left click released inside it. These
 * buttons take no focus, so hidden off-screen line edits stand in for them in the tab order; the
 * event filter highlights the matching button and turns Enter into acionado. In login mode the
 * user name comes back from the encrypted setting and the password from the system keyring.
 * Confirma checks the pair with VerificaLogin before storing the remember choices. In splash mode
 * every control but the version is hidden, and a one-shot timer accepts the dialog.
 */
#include "programa/ui/frmlogin.h"

#include "programa/config.h"
#include "programa/login.h"
#include "base/cofre.h"
#include "base/conversoes.h"
#include "base/versao.h"
#include "kit/dialogos.h"
#include "kit/formularios.h"
#include "kit/frmajuda.h"

#include <QAction>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>

BotaoDesenhado::BotaoDesenhado(const QString& legenda, QWidget* parent) : QWidget(parent), m_legenda(legenda)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void BotaoDesenhado::destaca(bool ligado)
{
    m_destacado = ligado;
    update();
}

void BotaoDesenhado::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A 3 px border while highlighted, 1 px otherwise, over a translucent white fill.
    const int espessura = destacado() ? 3 : 1;
    QPen caneta(QColor(0x1F, 0x3A, 0x60));
    caneta.setWidth(espessura);
    p.setPen(caneta);
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 8, 8);
    // The "&" marks the accelerator letter (Alt+O / Alt+C): underline it as a label would.
    QString texto = m_legenda;
    // e is the index of the first '&', or -1. A count of 0 removes nothing when there is none. For
    // example, "&Ok" becomes "Ok" with e = 0, so the underline goes under "O".
    const qsizetype e = texto.indexOf(QLatin1Char('&'));
    texto.remove(e, e >= 0 ? 1 : 0);
    p.setPen(QColor(0x1F, 0x3A, 0x60));
    QFont f = font();
    f.setBold(true);
    p.setFont(f);
    const QRect area = rect();
    p.drawText(area, Qt::AlignCenter, texto);
    if (e >= 0 && e < texto.size()) {
        const QFontMetrics m(f);
        const int largura = m.horizontalAdvance(texto);
        // x is the left edge of the centred text plus the width of the letters before the marked
        // one. y sits half an ascent plus 2 px below the centre. The line spans that one letter.
        const int x = area.center().x() - largura / 2 + m.horizontalAdvance(texto.left(e));
        const int y = area.center().y() + m.ascent() / 2 + 2;
        p.drawLine(x, y, x + m.horizontalAdvance(texto.at(e)), y);
    }
}

void BotaoDesenhado::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) return;
    // A press only marks the button; the signal waits for the release.
    m_pressionado = true;
    update();
}

void BotaoDesenhado::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || !m_pressionado) return;
    m_pressionado = false;
    update();
    // The press flag is cleared either way, so a release outside the button cancels the click
    // without emitting.
    if (rect().contains(e->position().toPoint())) emit acionado();
}

TfrmLogin::TfrmLogin(bool splash, QWidget* parent) : TfrmBaseModal(parent), m_splash(splash)
{
    setObjectName(QStringLiteral("frmLogin"));
    DefineAjuda(this, 200);
    setWindowTitle(QStringLiteral("Bíblia Tessar 3.0"));
    // Frameless: the window is moved by dragging its background, handled in eventFilter.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(575, 394);
    // A picture window: no bottom band.
    pnlBotoes()->hide();
    // The base dialog's separator is looked up by name and hidden only if present.
    if (auto* separador = findChild<QFrame*>(QStringLiteral("bvlSeparador"))) separador->hide();

    QWidget* fundo = pnlFundo();
    fundo->installEventFilter(this);

    auto* lbUsuario = new QLabel(QStringLiteral("Usuário:"), fundo);
    lbUsuario->setObjectName(QStringLiteral("lbUsuario"));
    lbUsuario->setGeometry(140, 200, 80, 24);
    m_edtUsuario = new QLineEdit(fundo);
    m_edtUsuario->setObjectName(QStringLiteral("edtUsuario"));
    m_edtUsuario->setGeometry(225, 200, 200, 24);
    ForcaMaiusculas(m_edtUsuario);

    m_btnOpcoes = new QToolButton(fundo);
    m_btnOpcoes->setObjectName(QStringLiteral("btnOpcoes"));
    m_btnOpcoes->setGeometry(430, 200, 24, 24);
    m_btnOpcoes->setText(QStringLiteral("▾"));
    m_btnOpcoes->setFocusPolicy(Qt::NoFocus);
    m_btnOpcoes->setPopupMode(QToolButton::InstantPopup);
    m_popLembrar = new QMenu(this);
    m_popLembrar->setObjectName(QStringLiteral("popLembrar"));
    m_lembrarUsuario = m_popLembrar->addAction(QStringLiteral("Lembrar Usuário"));
    m_lembrarUsuario->setObjectName(QStringLiteral("mnuLembrarUsuario"));
    m_lembrarUsuario->setCheckable(true);
    m_lembrarSenha = m_popLembrar->addAction(QStringLiteral("Lembrar Senha"));
    m_lembrarSenha->setObjectName(QStringLiteral("mnuLembrarSenha"));
    m_lembrarSenha->setCheckable(true);
    m_btnOpcoes->setMenu(m_popLembrar);

    auto* lbSenha = new QLabel(QStringLiteral("Senha:"), fundo);
    lbSenha->setObjectName(QStringLiteral("lbSenha"));
    lbSenha->setGeometry(140, 236, 80, 24);
    m_edtSenha = new QLineEdit(fundo);
    m_edtSenha->setObjectName(QStringLiteral("edtSenha"));
    m_edtSenha->setGeometry(225, 236, 200, 24);
    m_edtSenha->setEchoMode(QLineEdit::Password);
    m_edtSenha->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 183; }"));

    m_btnDesenhoOk = new BotaoDesenhado(QStringLiteral("&Ok"), fundo);
    m_btnDesenhoOk->setObjectName(QStringLiteral("btnDesenhoOk"));
    m_btnDesenhoOk->setGeometry(225, 280, 95, 30);
    m_btnDesenhoCancelar = new BotaoDesenhado(QStringLiteral("&Cancelar"), fundo);
    m_btnDesenhoCancelar->setObjectName(QStringLiteral("btnDesenhoCancelar"));
    m_btnDesenhoCancelar->setGeometry(330, 280, 95, 30);

    // Off-screen: the focus boxes of the drawn buttons and the OK button of Enter.
    m_edtFocoOk = new QLineEdit(fundo);
    m_edtFocoOk->setObjectName(QStringLiteral("edtFocoOk"));
    m_edtFocoOk->setGeometry(-400, -400, 20, 20);
    m_edtFocoOk->installEventFilter(this);
    m_edtFocoCancelar = new QLineEdit(fundo);
    m_edtFocoCancelar->setObjectName(QStringLiteral("edtFocoCancelar"));
    m_edtFocoCancelar->setGeometry(-400, -370, 20, 20);
    m_edtFocoCancelar->installEventFilter(this);
    // The hidden button that calls Confirma. It is enabled only while both boxes are filled; the
    // drawn Ok calls Confirma directly without that check.
    m_btnOK = new QPushButton(QStringLiteral("OK"), fundo);
    m_btnOK->setObjectName(QStringLiteral("btnOK"));
    m_btnOK->setGeometry(-400, -340, 40, 20);
    m_btnOK->setFocusPolicy(Qt::NoFocus);
    m_btnOK->setAutoDefault(false);
    setTabOrder(m_edtUsuario, m_edtSenha);
    setTabOrder(m_edtSenha, m_edtFocoOk);
    setTabOrder(m_edtFocoOk, m_edtFocoCancelar);

    auto* lbVersao = new QLabel(QStringLiteral("[ v") + BuildPrograma() + QStringLiteral(" ]"), fundo);
    lbVersao->setObjectName(QStringLiteral("lbVersao"));
    lbVersao->setGeometry(470, 362, 95, 20);

    connect(m_btnDesenhoOk, &BotaoDesenhado::acionado, this, &TfrmLogin::Confirma);
    connect(m_btnDesenhoCancelar, &BotaoDesenhado::acionado, this, &TfrmLogin::reject);
    connect(m_btnOK, &QPushButton::clicked, this, &TfrmLogin::Confirma);

    // Splash mode: hides every direct child but the version label, disables input and returns.
    // Shortcuts, keyring and stored user are never touched. The timer starts in showEvent and
    // accepts after 1.5 s.
    if (m_splash) {
        for (QWidget* w : fundo->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w != lbVersao) w->hide();
        fundo->setEnabled(false);
        m_tmrSplash = new QTimer(this);
        m_tmrSplash->setObjectName(QStringLiteral("tmrSplash"));
        m_tmrSplash->setSingleShot(true);
        m_tmrSplash->setInterval(1500);
        connect(m_tmrSplash, &QTimer::timeout, this, &QDialog::accept);
        return;
    }

    auto* atalhoOk = new QShortcut(QKeySequence(QStringLiteral("Alt+O")), this);
    connect(atalhoOk, &QShortcut::activated, this, &TfrmLogin::Confirma);
    auto* atalhoCancelar = new QShortcut(QKeySequence(QStringLiteral("Alt+C")), this);
    connect(atalhoCancelar, &QShortcut::activated, this, &TfrmLogin::reject);

    // Without a keyring, senhaLembrada and lembraSenha return at once and no password is read or
    // kept.
    m_cofre = Cofre().disponivel();
    if (!m_cofre) {
        // Without a keyring no password is kept anywhere: only the user can be remembered.
        m_lembrarSenha->setEnabled(false);
        m_semCofre = m_popLembrar->addAction(
            QStringLiteral("Sem cofre de senhas do sistema: só o usuário será lembrado"));
        m_semCofre->setObjectName(QStringLiteral("mnuSemCofre"));
        m_semCofre->setEnabled(false);
    }
    // Both boxes are filled before the textChanged connections below, so setting the user does not
    // clear the password just read.
    m_edtUsuario->setText(LeConfigCriptografado(ChaveUsuario));
    m_edtSenha->setText(senhaLembrada(m_edtUsuario->text()));
    // Each remember option starts ticked when something was remembered for it.
    m_lembrarUsuario->setChecked(!m_edtUsuario->text().isEmpty());
    m_lembrarSenha->setChecked(!m_edtSenha->text().isEmpty());

    auto habilitaOk = [this] {
        m_btnOK->setEnabled(!m_edtUsuario->text().isEmpty() && !m_edtSenha->text().isEmpty());
    };
    habilitaOk();
    // Changing the user clears the password, so a remembered password is never sent under another
    // user's name.
    connect(m_edtUsuario, &QLineEdit::textChanged, this, [this, habilitaOk] {
        m_edtSenha->clear();
        habilitaOk();
    });
    connect(m_edtSenha, &QLineEdit::textChanged, this, habilitaOk);
    connect(m_edtUsuario, &QLineEdit::returnPressed, this, &TfrmLogin::AoEnter);
    connect(m_edtSenha, &QLineEdit::returnPressed, this, &TfrmLogin::AoEnter);
}

QString TfrmLogin::login() const
{
    return m_edtUsuario->text();
}

void TfrmLogin::AoEnter()
{
    // Enter moves to an empty box, password first. With both filled, it confirms.
    if (m_edtSenha->text().isEmpty())
        m_edtSenha->setFocus();
    else if (m_edtUsuario->text().isEmpty())
        m_edtUsuario->setFocus();
    else
        Confirma();
}

void TfrmLogin::Confirma()
{
    if (m_splash) return;
    const Resultado<VerificacaoLogin> verificacao = VerificaLogin(login(), m_edtSenha->text());
    if (!verificacao) {
        Mensagem(verificacao.erro(), QStringLiteral("Erro"), mbErro);
        return;
    }
    const VerificacaoLogin& v = *verificacao;
    // A wrong user or wrong password keeps the window open for another try; only Ok continues.
    switch (v.resultado) {
    case ResultadoLogin::UsuarioNaoEncontrado:
        Mensagem(QStringLiteral("Usuário não encontrado. Tente novamente !!"), QStringLiteral("Erro"),
                 mbErro);
        return;
    case ResultadoLogin::SenhaIncorreta:
        Mensagem(QStringLiteral("A senha informada está incorreta. Tente novamente !!"),
                 QStringLiteral("Erro"), mbErro);
        return;
    case ResultadoLogin::Ok:
        break;
    }
    // The login stands even when the choice to remember it cannot be kept; the user is told.
    const Resultado<> gravado =
        GravaConfigCriptografado(ChaveUsuario, m_lembrarUsuario->isChecked() ? login() : QString());
    if (!gravado) Mensagem(gravado.erro(), QStringLiteral("Erro"), mbErro);
    // A password is offered only with its user, so it is kept only with it.
    if (const QString erro = lembraSenha(m_lembrarUsuario->isChecked() && m_lembrarSenha->isChecked());
        !erro.isEmpty())
        Mensagem(erro, QStringLiteral("Erro"), mbErro);
    // The user code is set before accept, so it is in place once the dialog is accepted.
    m_codigo = v.codigo;
    accept();
}

QString TfrmLogin::senhaLembrada(const QString& usuario)
{
    // An older Config.ini kept the password scrambled beside the key that unscrambles it: it
    // moves to the keyring when one answers and leaves the file either way.
    const QString antiga = LeConfigCriptografado(ChaveSenha);
    if (!antiga.isEmpty()) {
        if (m_cofre && !usuario.isEmpty()) (void)Cofre().grava(ChaveCofreSenhaLogin(usuario), antiga);
        (void)GravaConfig(ChaveSenha, QString());
    }
    // m_usuarioLembrado records whose password was read, so lembraSenha can blank that entry if
    // someone else logs in.
    if (!m_cofre || usuario.isEmpty()) return QString();
    m_usuarioLembrado = usuario;
    const Resultado<QString> senha = Cofre().le(ChaveCofreSenhaLogin(usuario));
    return senha ? *senha : QString();
}

// Returns an error text, empty on success or when there is no keyring.
QString TfrmLogin::lembraSenha(bool lembrar)
{
    if (!m_cofre) return QString();
    Resultado<> r;
    // If the login differs from the remembered user, that user's keyring entry is blanked first;
    // if that fails, the second write is skipped. The current user's entry then gets the password
    // or an empty string. For example, remembered user A and login B: A's entry is cleared, B's is
    // set.
    if (!m_usuarioLembrado.isEmpty() && m_usuarioLembrado != login())
        r = Cofre().grava(ChaveCofreSenhaLogin(m_usuarioLembrado), QString());
    if (r) r = Cofre().grava(ChaveCofreSenhaLogin(login()), lembrar ? m_edtSenha->text() : QString());
    if (r) return QString();
    return QStringLiteral("A senha não pôde ser guardada no cofre de senhas do sistema: ") + r.erro();
}

void TfrmLogin::showEvent(QShowEvent* e)
{
    TfrmBaseModal::showEvent(e);
    if (m_splash) {
        m_tmrSplash->start();
        return;
    }
    // Focus goes to the password when a user is already filled, otherwise to the user box. The
    // splash starts its timer instead.
    if (m_edtUsuario->text().isEmpty())
        m_edtUsuario->setFocus();
    else
        m_edtSenha->setFocus();
}

void TfrmLogin::keyPressEvent(QKeyEvent* e)
{
    // Keys are swallowed during the splash, so Esc cannot close it.
    if (m_splash) return;
    TfrmBaseModal::keyPressEvent(e);
}

void TfrmLogin::reject()
{
    // The splash closes only by its timer.
    if (m_splash) return;
    TfrmBaseModal::reject();
}

bool TfrmLogin::eventFilter(QObject* objeto, QEvent* e)
{
    // Background events: painting the gradient and title, and dragging the frameless window.
    if (objeto == pnlFundo()) {
        switch (e->type()) {
        case QEvent::Paint: {
            QPainter p(pnlFundo());
            // The gradient spans the window's height, from dark blue at the top to pale at the
            // bottom.
            QLinearGradient g(0, 0, 0, height());
            g.setColorAt(0, QColor(0x2B, 0x4C, 0x7E));
            g.setColorAt(1, QColor(0xE8, 0xEE, 0xF6));
            p.fillRect(pnlFundo()->rect(), g);
            QFont f = font();
            f.setPointSize(26);
            f.setBold(true);
            p.setFont(f);
            p.setPen(Qt::white);
            p.drawText(QRect(0, 60, width(), 60), Qt::AlignCenter, QStringLiteral("Bíblia Tessar"));
            break;
        }
        case QEvent::MouseButtonPress: {
            auto* m = static_cast<QMouseEvent*>(e);
            if (m->button() == Qt::LeftButton && !m_splash) {
                m_arrastando = true;
                // Stores the cursor's offset from the window's top-left, so the same point stays
                // under the cursor while moving.
                m_inicioArrasto = m->globalPosition().toPoint() - frameGeometry().topLeft();
                return true;
            }
            break;
        }
        case QEvent::MouseMove:
            if (m_arrastando) {
                move(static_cast<QMouseEvent*>(e)->globalPosition().toPoint() - m_inicioArrasto);
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            // The release ends any drag and is still passed on.
            m_arrastando = false;
            break;
        default:
            break;
        }
        return false;
    }
    BotaoDesenhado* botao = objeto == m_edtFocoOk         ? m_btnDesenhoOk
                            : objeto == m_edtFocoCancelar ? m_btnDesenhoCancelar
                                                          : nullptr;
    if (botao) {
        if (e->type() == QEvent::FocusIn) botao->destaca(true);
        if (e->type() == QEvent::FocusOut) botao->destaca(false);
        if (e->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent*>(e)->key();
            if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
                emit botao->acionado();
                return true;
            }
        }
    }
    // All other objects and events go to the base filter.
    return TfrmBaseModal::eventFilter(objeto, e);
}
