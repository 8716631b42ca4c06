/*
 * Builds and runs the program's message box: the constructor lays out an icon strip, a read-only
 * text area and a button strip with every icon and button hidden, and Prepara() then shows only
 * the icon and buttons the flags ask for, fills in the text and sizes the window to it. When
 * shown, the box centres itself and gives the default and the focus to the preselected or first
 * shown button. Every way of closing goes through done(), which keeps the pressed button's result
 * or works out one for a close without a button. ExibeMessageBox ties these steps together for a
 * single question.
 */
#include "kit/frmmessagebox.h"

#include "kit/janelas.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QtMath>
#include <memory>

namespace {
// The icon strip's width; Dimensiona subtracts it, with the right strip's width, from the window
// to get the width the text wraps at.
constexpr int LarguraFaixaIcone = 64;
constexpr int LarguraFaixaDireita = 8;

// The system's multiply-divide: a * b / c rounded half away from zero.
int MultiplicaDivide(int a, int b, int c)
{
    const qint64 p = qint64(a) * b;
    return int((p >= 0 ? p * 2 + c : p * 2 - c) / (qint64(c) * 2));
}

// Draws the copy button's 16x16 picture: two overlapping outlined pages, with three grey lines on
// the front page at y = 7, 9 and 11.
QIcon IconeCopiar()
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(QColor(60, 60, 60));
    g.setBrush(Qt::white);
    g.drawRect(1, 1, 9, 11);
    g.drawRect(5, 4, 9, 11);
    g.setPen(QColor(120, 120, 120));
    for (int y = 7; y <= 12; y += 2)
        g.drawLine(7, y, 12, y);
    return QIcon(p);
}
} // namespace

TfrmMessageBox::TfrmMessageBox(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMessageBox"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setMinimumSize(380, 130);
    resize(380, 130);

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);
    auto* topo = new QHBoxLayout;
    topo->setSpacing(0);
    raiz->addLayout(topo, 1);

    // The left strip holds one 48x48 label per picture, all hidden and stacked with a stretch
    // below; Prepara shows at most one of them.
    m_pnlEsquerda = new QWidget(this);
    m_pnlEsquerda->setObjectName(QStringLiteral("pnlEsquerda"));
    m_pnlEsquerda->setFixedWidth(LarguraFaixaIcone);
    m_pnlEsquerda->setAutoFillBackground(true);
    auto* li = new QVBoxLayout(m_pnlEsquerda);
    li->setContentsMargins(8, 10, 8, 0);
    const struct
    {
        IconeMensagem icone;
        const char* nome;
        QStyle::StandardPixmap figura;
    } icones[] = {{icErro, "imgError", QStyle::SP_MessageBoxCritical},
                  {icPergunta, "imgQuestion", QStyle::SP_MessageBoxQuestion},
                  {icExclamacao, "imgExclamation", QStyle::SP_MessageBoxWarning},
                  {icInformacao, "imgInformation", QStyle::SP_MessageBoxInformation}};
    // m_icones is indexed by the IconeMensagem value, so the kind that has no picture leaves its
    // slot null, and Prepara checks for that.
    for (const auto& i : icones) {
        auto* l = new QLabel(m_pnlEsquerda);
        l->setObjectName(QLatin1String(i.nome));
        l->setFixedSize(48, 48);
        l->setPixmap(style()->standardIcon(i.figura).pixmap(48, 48));
        l->hide();
        li->addWidget(l);
        m_icones[i.icone] = l;
    }
    li->addStretch(1);
    topo->addWidget(m_pnlEsquerda);

    auto* centro = new QVBoxLayout;
    centro->setContentsMargins(0, 10, 0, 0);
    m_mm = new QTextEdit(this);
    m_mm->setObjectName(QStringLiteral("mm"));
    m_mm->setReadOnly(true);
    m_mm->setFrameShape(QFrame::NoFrame);
    // The text area never takes the focus, so Enter and Escape always reach the buttons and the
    // dialog; text can still be selected with the mouse.
    m_mm->setFocusPolicy(Qt::NoFocus);
    m_mm->viewport()->setFocusPolicy(Qt::NoFocus);
    m_mm->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_mm->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_mm->document()->setDocumentMargin(0);
    // Both the widget and its viewport are filtered, because a click lands on the viewport;
    // eventFilter moves any focus that arrives back to a button.
    m_mm->installEventFilter(this);
    m_mm->viewport()->installEventFilter(this);
    centro->addWidget(m_mm);
    centro->addStretch(1);
    topo->addLayout(centro, 1);

    m_pnlDireita = new QWidget(this);
    m_pnlDireita->setObjectName(QStringLiteral("pnlDireita"));
    m_pnlDireita->setFixedWidth(LarguraFaixaDireita);
    m_pnlDireita->setAutoFillBackground(true);
    topo->addWidget(m_pnlDireita);

    m_pnlBotoes = new QWidget(this);
    m_pnlBotoes->setObjectName(QStringLiteral("pnlBotoes"));
    m_pnlBotoes->setFixedHeight(40);
    QPalette branco = m_pnlBotoes->palette();
    branco.setColor(QPalette::Window, Qt::white);
    m_pnlBotoes->setPalette(branco);
    m_pnlBotoes->setAutoFillBackground(true);
    raiz->addWidget(m_pnlBotoes);
    auto* lb = new QHBoxLayout(m_pnlBotoes);
    lb->setContentsMargins(8, 7, 8, 8);
    lb->setSpacing(6);

    m_btnCopiar = new QPushButton(m_pnlBotoes);
    m_btnCopiar->setObjectName(QStringLiteral("btnCopiar"));
    m_btnCopiar->setIcon(IconeCopiar());
    m_btnCopiar->setFixedSize(25, 25);
    // Keeps Enter from pressing the copy button when it has the focus; Enter belongs to the
    // default answer button.
    m_btnCopiar->setAutoDefault(false);
    AplicaHint(m_btnCopiar,
               QStringLiteral("Copiar Mensagem|Clique para copiar a mensagem para a Área de Transferência"));
    connect(m_btnCopiar, &QPushButton::clicked, this, &TfrmMessageBox::Copia);
    lb->addWidget(m_btnCopiar);
    lb->addStretch(1);

    // Right-aligned in Ok, Sim, Não, Cancelar order: every button set fills the rightmost
    // slots, so the hidden buttons leave exactly the slots the sets leave empty.
    const struct
    {
        BotaoMensagem botao;
        const char* nome;
        const char* legenda;
    } botoes[] = {{bmOk, "btnOk", "&Ok"},
                  {bmSim, "btnSim", "&Sim"},
                  {bmNao, "btnNao", "&Não"},
                  {bmCancelar, "btnCancelar", "Cancelar"}};
    for (const auto& b : botoes) {
        auto* p = new QPushButton(QString::fromUtf8(b.legenda), m_pnlBotoes);
        p->setObjectName(QLatin1String(b.nome));
        p->setFixedSize(75, 25);
        p->hide();
        lb->addWidget(p);
        m_botoes[b.botao] = p;
        // The enum value is copied into the lambda so each button reports its own answer, not the
        // loop's last one.
        const BotaoMensagem qual = b.botao;
        connect(p, &QPushButton::clicked, this, [this, qual] { Pressiona(qual); });
    }
}

// Must be called before the box is shown: showEvent and keyPressEvent read m_flags, which is set
// here.
void TfrmMessageBox::Prepara(const QString& texto, const QString& titulo, int flags, bool trocaLegendas,
                             const QString& legendaSim, const QString& legendaNao)
{
    if (trocaLegendas) {
        botao(bmSim)->setText(legendaSim);
        botao(bmNao)->setText(legendaNao);
        // A longer caption ("Tentar novamente") widens its button instead of being cut.
        for (QPushButton* b : {botao(bmSim), botao(bmNao)})
            b->setFixedWidth(qMax(75, b->fontMetrics().horizontalAdvance(b->text()) + 24));
    }
    FormataTexto(*m_mm->document(), texto, palette().color(QPalette::WindowText));
    setWindowTitle(titulo);

    // Each icon is hidden first, so a box prepared twice never shows two pictures.
    m_flags = DecodificaFlags(flags);
    for (QLabel* l : m_icones)
        if (l) l->hide();
    if (m_icones[m_flags.icone]) m_icones[m_flags.icone]->show();
    const QList<BotaoMensagem> mostrados = m_flags.botoes();
    for (BotaoMensagem b : {bmOk, bmSim, bmNao, bmCancelar})
        botao(b)->setVisible(mostrados.contains(b));
    // Chains the tab order through the shown buttons in the order the flags list them, then ends
    // on the copy button.
    QWidget* anterior = nullptr;
    for (BotaoMensagem b : mostrados) {
        if (anterior) setTabOrder(anterior, botao(b));
        anterior = botao(b);
    }
    if (anterior) setTabOrder(anterior, m_btnCopiar);

    // Sizing comes after the text and the buttons are set, because it measures the formatted
    // document.
    Dimensiona();

    const QPixmap fundo = ImagemJanelaPrincipal(QStringLiteral("Fundo"));
    // The first pixel of the main window's background picture colours the side strips, the text
    // area and the window; without that picture the palette stays as it is.
    if (!fundo.isNull()) {
        const QColor cor = fundo.toImage().pixelColor(0, 0);
        for (QWidget* w : {static_cast<QWidget*>(m_pnlEsquerda), m_pnlDireita, m_mm->viewport()}) {
            QPalette p = w->palette();
            p.setColor(QPalette::Window, cor);
            p.setColor(QPalette::Base, cor);
            w->setPalette(p);
        }
        QPalette p = palette();
        p.setColor(QPalette::Window, cor);
        setPalette(p);
    }
}

void TfrmMessageBox::Dimensiona()
{
    // A failure here keeps the design size.
    const QScreen* tela = screen() ? screen() : QGuiApplication::primaryScreen();
    // Without any screen the window keeps its design size of 380x130.
    if (!tela) return;
    const QFontMetrics fm(m_mm->font());
    const QString letras = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // Average character width from 52 letters, and at least 1 so a degenerate font cannot reach
    // zero. The icon allowance is 2.5 characters by 1.25 lines: with cw = 7 and ch = 16 that gives
    // iw = 18 (17.5 rounded up) and ih = 20.
    const int cw = qMax(1, qRound(fm.horizontalAdvance(letras) / 52.0));
    const int ch = qMax(1, fm.height());
    const int mh = 2 * cw, mv = ch;
    const int iw = MultiplicaDivide(cw, 5, 2), ih = MultiplicaDivide(ch, 5, 4);
    const QString texto = m_mm->document()->toPlainText();

    // Narrower and narrower until the box is no wider than 1.3 times its height. A text that
    // never gets there (one long word) stops at the narrowest trial instead of looping on.
    int w = tela->geometry().width();
    int tw = 0, th = 0, largura = 0, altura = 0;
    // Each pass wraps the text at half of w and then takes 100 off w. On a 1920-pixel screen the
    // trials are 960, 910, 860 and so on, until the box is taller than its width divided by 1.3 or
    // the next half-width would be one character or less.
    do {
        const QRect r =
            fm.boundingRect(QRect(0, 0, w / 2, 1 << 20), Qt::TextWordWrap | Qt::TextExpandTabs, texto);
        tw = r.width();
        th = r.height();
        w -= 100;
        largura = tw + iw + 2 * mh + 40;
        altura = th + ih + 2 * mv + 28;
    } while (altura * 1.3 <= largura && w / 2 > cw);

    // The height the text really takes at the width the box gives it (the metrics above guess the
    // lines of a plain font; bold runs and the document's own layout differ, and the guess left
    // boxes much taller than their text).
    const int larguraCliente = qMax(qMax(largura, 200), minimumWidth());
    const int larguraTexto = qMax(1, larguraCliente - LarguraFaixaIcone - LarguraFaixaDireita);
    // A clone is measured so the text area's own document and layout stay untouched.
    std::unique_ptr<QTextDocument> medida(m_mm->document()->clone());
    medida->setTextWidth(larguraTexto);
    const int alturaTexto = qMax(ch, qCeil(medida->size().height()));
    const int maxAltura = tela->availableGeometry().height() - 40;
    int alturaMm = alturaTexto + 4;
    // Top margin, the text, a gap and the button strip; never below the icon's own height.
    int alturaCliente = qMax(10 + alturaMm + mv + 40, 10 + 48 + mv + 40);
    // With text 60 pixels high and mv = 16, the window needs max(10+64+16+40, 10+48+16+40) = 130.
    // If only 100 fits, 30 is taken from the text area, which shrinks to 34 and scrolls.
    if (alturaCliente > maxAltura) { // a very long text scrolls instead of leaving the screen
        alturaMm -= alturaCliente - maxAltura;
        alturaCliente = maxAltura;
    }
    m_mm->setLineWrapMode(QTextEdit::WidgetWidth);
    m_mm->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The text area never falls below one line plus 10 pixels, even when the screen height cut it
    // further.
    m_mm->setFixedHeight(qMax(ch + 10, alturaMm));
    const QSize cliente(larguraCliente, qMax(alturaCliente, minimumHeight()));
    setFixedSize(cliente);
}

QPushButton* TfrmMessageBox::botaoAtivo() const
{
    // A preselection in the flags wins; otherwise the first shown button is the active one, and
    // the result is null when no button is shown.
    if (m_flags.preSelecionado >= 0) return botao(BotaoMensagem(m_flags.preSelecionado));
    const QList<BotaoMensagem> mostrados = m_flags.botoes();
    return mostrados.isEmpty() ? nullptr : botao(mostrados.first());
}

void TfrmMessageBox::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (const QScreen* tela = screen()) {
        const QRect area = tela->availableGeometry();
        // Centres on the available area of the screen the box is on, using the frame size so the
        // title bar is counted.
        move(area.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    }
    if (QPushButton* b = botaoAtivo()) {
        b->setDefault(true);
        b->setFocus(Qt::OtherFocusReason);
    }
}

bool TfrmMessageBox::eventFilter(QObject* objeto, QEvent* e)
{
    // The text area never keeps the focus.
    if (e->type() == QEvent::FocusIn && (objeto == m_mm || objeto == m_mm->viewport()))
        if (QPushButton* b = botaoAtivo()) b->setFocus(Qt::OtherFocusReason);
    return QDialog::eventFilter(objeto, e);
}

void TfrmMessageBox::keyPressEvent(QKeyEvent* e)
{
    // Escape answers Cancelar, else Ok, else Não. The event is always accepted, so QDialog's own
    // Escape handling, which would close the box, never runs, even when none of those three
    // buttons is shown.
    if (e->key() == Qt::Key_Escape) {
        if (m_flags.mostra(bmCancelar))
            Pressiona(bmCancelar);
        else if (m_flags.mostra(bmOk))
            Pressiona(bmOk);
        else if (m_flags.mostra(bmNao))
            Pressiona(bmNao);
        e->accept();
        return;
    }
    // Only Ctrl+C, with or without the keypad flag; Ctrl+Shift+C and the like go to QDialog.
    if (e->key() == Qt::Key_C && (e->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
        Copia();
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TfrmMessageBox::Pressiona(BotaoMensagem b)
{
    m_resultado = ResultadoBotao(b);
    // Set before done() so done keeps this answer instead of working out a close result.
    m_pressionado = true;
    done(m_resultado);
}

// Every close ends here, including reject() from the title bar, so the argument is ignored and
// m_resultado decides the exit code.
void TfrmMessageBox::done(int)
{
    // Closed without a button (title bar, Alt+F4): Cancelar, else Não, else 0.
    if (!m_pressionado) m_resultado = ResultadoFechar(m_flags);
    QDialog::done(m_resultado);
}

QString TfrmMessageBox::TextoCopia() const
{
    // Only the captions of the shown buttons, in Ok, Sim, Não, Cancelar order, with the texts
    // trocaLegendas may have put on Sim and Não.
    QStringList legendas;
    for (BotaoMensagem b : {bmOk, bmSim, bmNao, bmCancelar})
        if (m_flags.mostra(b)) legendas << botao(b)->text();
    return TextoCopiaMensagem(windowTitle(), m_mm->document()->toPlainText(), legendas);
}

void TfrmMessageBox::Copia()
{
    // Brackets the clipboard write with MudaCursor(true) and MudaCursor(false).
    MudaCursor(true);
    QGuiApplication::clipboard()->setText(TextoCopia());
    MudaCursor(false);
}

int ExibeMessageBox(const QString& texto, const QString& titulo, int flags, bool trocaLegendas,
                    const QString& legendaSim, const QString& legendaNao)
{
    auto* box = new TfrmMessageBox;
    // The box is not touched after exec returns its result.
    box->setAttribute(Qt::WA_DeleteOnClose); // lives for this one question
    box->Prepara(texto, titulo, flags, trocaLegendas, legendaSim, legendaNao);
    return box->exec();
}
