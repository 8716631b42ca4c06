/*
 * Drives the borderless full-screen projection. A FonteProjecao supplies each frame (reference,
 * text, optional background) and does its own stepping, while the window only paints the
 * background and lays out two RotuloProjecao labels that shrink their font to fit. Key presses all
 * pass through event() to keyPressEvent, which steps the source and then redraws from quadro(); a
 * mouse click or a key accepted by TeclaFechaProjecao closes the window. Three kinds of source are
 * built here: Bible stepping, fixed text, and callbacks supplied by the opener. The Bible views
 * share one window, held in a function-local QPointer that AbreTelaCheiaBiblia reuses until the
 * window is closed and deletes itself.
 */
#include "apresentacao/ui/frmtelacheia.h"

#include "base/configuracoes.h"
#include "base/cores.h"
#include "base/imagens.h"
#include "biblia/ui/frmbiblia.h"
#include "kit/abrejanela.h"
#include "kit/dialogos.h"
#include "kit/frmajuda.h"
#include "apresentacao/projecao.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QTimer>

namespace {

// Pictures beyond this many pixels are refused: decoding them would stall the projection.
constexpr qint64 MaximoPixelsImagem = 80'000'000;
// Milliseconds before the arrow-key hint hides itself, since QTimer::singleShot counts in
// milliseconds: three seconds after the window is built.
constexpr int TempoDicaTeclas = 3000;

// Mode 0 source: keeps a PosicaoBiblia and lets PassosBiblia move it and produce the reference and
// verse text for it.
class FonteBibliaProjecao : public FonteProjecao
{
public:
    FonteBibliaProjecao(const QString& sigla, int capitulo, int versiculo, const QStringList& siglas)
        : m_posicao{sigla, capitulo, versiculo}
    {
        (void)m_passos.carrega(siglas); // without the counts the stepping simply stays put
    }
    int modo() const override { return 0; }
    QuadroProjecao quadro() override
    {
        QuadroProjecao q;
        q.referencia = m_passos.referencia(m_posicao);
        // A verse whose text cannot be read shows as empty text, while its reference still shows.
        q.texto = m_passos.texto(m_posicao).valorOu(QString());
        return q;
    }
    // Whatever PassosBiblia does at either end, success is returned, so the window never shows a
    // message for this source.
    Resultado<> anterior() override
    {
        m_passos.anterior(m_posicao);
        return {};
    }
    Resultado<> proximo() override
    {
        m_passos.proximo(m_posicao);
        return {};
    }

private:
    PassosBiblia m_passos;
    PosicaoBiblia m_posicao;
};

// A single frame: anterior/proximo keep the base no-ops, so the arrows only redraw the same text.
class FonteFixaProjecao : public FonteProjecao
{
public:
    FonteFixaProjecao(int modo, const QString& referencia, const QString& texto)
        : m_modo(modo), m_referencia(referencia), m_texto(texto)
    {
    }
    int modo() const override { return m_modo; }
    QuadroProjecao quadro() override
    {
        QuadroProjecao q;
        q.referencia = m_referencia;
        q.texto = m_texto;
        return q;
    }

private:
    int m_modo;
    QString m_referencia;
    QString m_texto;
};

class FontePassosProjecao : public FonteProjecao
{
public:
    FontePassosProjecao(int modo, PassosProjecao passos, const QString& referencia, const QString& texto)
        : m_modo(modo), m_passos(std::move(passos)), m_referencia(referencia), m_texto(texto)
    {
    }
    int modo() const override { return m_modo; }
    // The opener is asked on every frame. When atual is empty or answers false, the last reference
    // and text are kept, starting with the ones given to the constructor.
    QuadroProjecao quadro() override
    {
        QString referencia, texto;
        if (m_passos.atual && m_passos.atual(referencia, texto)) {
            m_referencia = referencia;
            m_texto = texto;
        }
        QuadroProjecao q;
        q.referencia = m_referencia;
        q.texto = m_texto;
        return q;
    }
    // A step that cannot be made leaves the screen as it is.
    Resultado<> anterior() override
    {
        // The callback's boolean is dropped and success is returned, so reaching either end shows
        // no message.
        if (m_passos.anterior) (void)m_passos.anterior();
        return {};
    }
    Resultado<> proximo() override
    {
        if (m_passos.proximo) (void)m_passos.proximo();
        return {};
    }

private:
    int m_modo;
    PassosProjecao m_passos;
    QString m_referencia;
    QString m_texto;
};

// A function-local static, so it exists on first use. The QPointer turns null when the window
// deletes itself on close (WA_DeleteOnClose), which is how a closed window is detected.
QPointer<TfrmTelaCheia>& TelaCheiaDasBiblias()
{
    static QPointer<TfrmTelaCheia> janela;
    return janela;
}

} // namespace

std::unique_ptr<FonteProjecao> FonteBiblia(const QString& sigla, int capitulo, int versiculo,
                                           const QStringList& siglas)
{
    return std::make_unique<FonteBibliaProjecao>(sigla, capitulo, versiculo, siglas);
}

std::unique_ptr<FonteProjecao> FonteFixa(int modo, const QString& referencia, const QString& texto)
{
    return std::make_unique<FonteFixaProjecao>(modo, referencia, texto);
}

std::unique_ptr<FonteProjecao> FontePassos(int modo, PassosProjecao passos, const QString& referencia,
                                           const QString& texto)
{
    return std::make_unique<FontePassosProjecao>(modo, std::move(passos), referencia, texto);
}

// ---------------------------------------------------------------------------------------

RotuloProjecao::RotuloProjecao(bool quebraLinhas, QWidget* parent) : QWidget(parent), m_quebra(quebraLinhas)
{
    // Clicks pass through the labels to the window, whose mousePressEvent closes it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void RotuloProjecao::defineFonte(const QStringList& linhas)
{
    // Reset before reading, so settings from an earlier spec do not survive a new spec that leaves
    // them out.
    m_dados = DadosFonte();
    (void)LeDadosFonte(linhas, m_dados); // an incomplete spec falls back to the defaults
    // -1 drops the cached fit, so the next paint measures again with the new font.
    m_tamanho = -1;
    update();
}

void RotuloProjecao::defineTexto(const QString& texto)
{
    // The same text needs neither a new fit nor a repaint.
    if (texto == m_texto) return;
    m_texto = texto;
    m_tamanho = -1;
    update();
}

int RotuloProjecao::flags() const
{
    // The verse label centres and wraps. The reference stays on one line at the top left, so a
    // long reference gets a smaller font instead of breaking into lines.
    return m_quebra ? int(Qt::AlignCenter | Qt::TextWordWrap) : int(Qt::AlignLeft | Qt::AlignTop);
}

int RotuloProjecao::tamanhoUsado()
{
    // The cached size is reused until the text, the font spec or the label's size changes; each of
    // these sets m_tamanho back to -1.
    if (m_tamanho >= 0) return m_tamanho;
    // A zero or negative size in the spec is treated as 1.
    const int escolhido = qMax(1, m_dados.tamanho);
    const QString texto = m_texto.trimmed();
    auto cabe = [&](int tamanho) {
        QFont f = FonteDosDados(m_dados);
        f.setPointSize(tamanho);
        // Measured inside the label's own rectangle with the same flags paintEvent uses, so the
        // test matches what is drawn.
        const QRect r = QFontMetrics(f, this).boundingRect(rect(), flags(), texto);
        return r.width() <= width() && r.height() <= height();
    };
    // Empty text, or a label that has not been laid out yet, keeps the chosen size, and so does a
    // text that already fits.
    if (texto.isEmpty() || width() <= 0 || height() <= 0 || cabe(escolhido)) return m_tamanho = escolhido;
    // The largest size that fits, never below a third of the chosen one.
    int baixo = qMax(1, escolhido / 3), alto = escolhido - 1, melhor = baixo;
    while (baixo <= alto) {
        const int meio = (baixo + alto) / 2;
        if (cabe(meio)) {
            melhor = meio;
            baixo = meio + 1;
        } else {
            alto = meio - 1;
        }
    }
    return m_tamanho = melhor;
}

void RotuloProjecao::resizeEvent(QResizeEvent*)
{
    // Only invalidates the fit; the repaint that follows the resize computes it again.
    m_tamanho = -1;
}

void RotuloProjecao::paintEvent(QPaintEvent*)
{
    const QString texto = m_texto.trimmed();
    if (texto.isEmpty()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont f = FonteDosDados(m_dados);
    f.setPointSize(tamanhoUsado());
    p.setFont(f);
    // The shadow is drawn first so the text covers it. It is offset by the depth on both axes, so
    // a negative depth moves it up and to the left.
    if (m_dados.profundidadeSombra != 0) {
        p.setPen(CorParaQColor(m_dados.corSombra));
        p.drawText(rect().translated(m_dados.profundidadeSombra, m_dados.profundidadeSombra), flags(), texto);
    }
    p.setPen(CorParaQColor(m_dados.cor));
    p.drawText(rect(), flags(), texto);
}

// ---------------------------------------------------------------------------------------

TfrmTelaCheia::TfrmTelaCheia(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmTelaCheia"));
    setWindowTitle(QStringLiteral("Tela Cheia"));
    DefineAjuda(this, 0, QStringLiteral("telacheia"));
    // The window deletes itself on close. The shared QPointer and the destructor's showing of the
    // Bible window both rely on this.
    setAttribute(Qt::WA_DeleteOnClose);
    // paintEvent fills the whole rectangle every time, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // StrongFocus lets the arrow keys reach the window.
    setFocusPolicy(Qt::StrongFocus);

    m_lbReferencia = new RotuloProjecao(false, this);
    m_lbReferencia->setObjectName(QStringLiteral("lbReferencia"));
    m_lbVersiculo = new RotuloProjecao(true, this);
    m_lbVersiculo->setObjectName(QStringLiteral("lbVersiculo"));
    // The font specs are read once, when the window is built.
    m_lbReferencia->defineFonte(Config().fonte(Configuracao::FonteReferenciaShow));
    m_lbVersiculo->defineFonte(Config().fonte(Configuracao::FonteVersiculoShow));

    m_lbLogo = new QLabel(QStringLiteral("<b>Bíblia Tessar</b><br>www.bibliatessar.com.br"), this);
    m_lbLogo->setObjectName(QStringLiteral("lbLogo"));
    m_lbLogo->setStyleSheet(
        QStringLiteral("color: rgba(255,255,255,170); background: rgba(0,0,0,90); padding: 4px;"));
    // The logo and the key hint let clicks through, so a click anywhere closes the projection.
    m_lbLogo->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_pnlTeclas = new QWidget(this);
    m_pnlTeclas->setObjectName(QStringLiteral("pnlTeclas"));
    m_pnlTeclas->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pnlTeclas->setStyleSheet(QStringLiteral("background: rgba(255,255,255,200); color: black;"));
    m_pnlTeclas->setAutoFillBackground(true);
    auto* linha = new QHBoxLayout(m_pnlTeclas);
    for (QStyle::StandardPixmap seta : {QStyle::SP_ArrowLeft, QStyle::SP_ArrowRight}) {
        auto* figura = new QLabel(m_pnlTeclas);
        figura->setPixmap(style()->standardIcon(seta).pixmap(24, 24));
        linha->addWidget(figura);
    }
    linha->addWidget(new QLabel(QStringLiteral("Utilize as setas do teclado"), m_pnlTeclas));
    // The panel is the timer's context object, so the call is dropped if the panel is gone first.
    QTimer::singleShot(TempoDicaTeclas, m_pnlTeclas, &QWidget::hide);

    // When a monitor is unplugged, the projection can move to one that remains.
    connect(qApp, &QGuiApplication::screenRemoved, this, &TfrmTelaCheia::telaRemovida);
}

TfrmTelaCheia::~TfrmTelaCheia()
{
    // The separate Bible window hid itself when the projection took the activation.
    if (TfrmBiblia* biblia = TfrmBiblia::Instancia(false)) biblia->show();
}

QImage TfrmTelaCheia::LeImagem(const QString& caminho, const QSize& alvo)
{
    if (caminho.isEmpty() || !QFileInfo(caminho).isFile()) return {};
    AjustaLimiteImagensQt();
    QImageReader leitor(caminho);
    // size() reads only the header, so an oversized picture is refused before it is decoded. An
    // unknown size skips both checks.
    const QSize tamanho = leitor.size();
    // The product is taken in 64 bits. For example, 20000×20000 gives 400,000,000 pixels, which is
    // above the limit and refused, with no int overflow.
    if (tamanho.isValid() && qint64(tamanho.width()) * tamanho.height() > MaximoPixelsImagem) return {};
    // The picture is only shrunk, and only when both sides exceed the target.
    // KeepAspectRatioByExpanding still covers the target: 6000×4000 aimed at 1920×1080 decodes as
    // 1920×1280.
    if (tamanho.isValid() && alvo.isValid() && tamanho.width() > alvo.width() &&
        tamanho.height() > alvo.height())
        leitor.setScaledSize(tamanho.scaled(alvo, Qt::KeepAspectRatioByExpanding));
    return leitor.read(); // null when unreadable
}

void TfrmTelaCheia::defineFundoPadrao()
{
    defineFundo(CorParaQColor(Config().inteiro(Configuracao::CorTelaShow)),
                Config().texto(Configuracao::ImagemShow));
}

void TfrmTelaCheia::defineFundo(const QColor& cor, const QString& imagem, bool proporcional)
{
    // An invalid colour becomes black.
    m_cor = cor.isValid() ? cor : QColor(Qt::black);
    m_proporcional = proporcional;
    // The file is read only when the path changes or the last read gave nothing, so stepping with
    // the same picture does not decode it again on each frame.
    if (imagem != m_caminhoImagem || m_imagem.isNull()) {
        m_caminhoImagem = imagem;
        // Decoded at the size of the projection screen; when there is no screen, it is read at
        // full size.
        const QSize alvo = telaEscolhida() ? telaEscolhida()->geometry().size() : QSize();
        m_imagem = LeImagem(imagem, alvo);
    }
    update();
}

void TfrmTelaCheia::defineFundo(const QColor& cor, const QImage& figura, bool proporcional)
{
    m_cor = cor.isValid() ? cor : QColor(Qt::black);
    m_proporcional = proporcional;
    // Forgetting the path makes a later defineFundo with a file path read that file, even one
    // shown before.
    m_caminhoImagem.clear();
    m_imagem = figura;
    update();
}

void TfrmTelaCheia::defineFonte(std::unique_ptr<FonteProjecao> fonte)
{
    // The previous source is destroyed here, and the new one's current step is shown at once.
    m_fonte = std::move(fonte);
    mostraQuadro();
}

void TfrmTelaCheia::mostraQuadro()
{
    if (!m_fonte) return;
    const QuadroProjecao q = m_fonte->quadro();
    // A frame without a background of its own leaves the current one in place, such as the one
    // from defineFundoPadrao.
    if (q.temFundo) {
        if (!q.figura.isNull())
            defineFundo(q.cor, q.figura, q.proporcional);
        else
            defineFundo(q.cor, q.imagem, q.proporcional);
    }
    m_lbReferencia->setVisible(q.mostraReferencia);
    m_lbVersiculo->setVisible(q.mostraTexto);
    m_lbReferencia->defineTexto(q.referencia);
    m_lbVersiculo->defineTexto(q.texto);
}

QScreen* TfrmTelaCheia::telaEscolhida() const
{
    const QList<QScreen*> telas = QGuiApplication::screens();
    if (telas.isEmpty()) return nullptr;
    // TelaDaProjecao turns the MonitorPadrao setting and the screen count into an index into this
    // list.
    return telas.at(TelaDaProjecao(Config().inteiro(Configuracao::MonitorPadrao), int(telas.size())));
}

void TfrmTelaCheia::posiciona()
{
    // Kept so that telaRemovida can tell whether the removed screen was this one.
    m_tela = telaEscolhida();
    if (!m_tela) return;
    setScreen(m_tela);
    setGeometry(m_tela->geometry());
}

void TfrmTelaCheia::exibe()
{
    // Placed before show, so the window first appears on the projection screen.
    posiciona();
    show();
    raise();
    activateWindow();
    // The cursor rule is applied after activation, and again on each WindowActivate in event().
    aplicaPonteiro();
}

void TfrmTelaCheia::telaRemovida(QScreen* tela)
{
    // Other screens are ignored, unless the window's screen is already unknown, because the
    // QPointer was nulled when its QScreen was destroyed.
    if (tela != m_tela && m_tela) return;
    // Once the screen is gone the projection moves to one that remains.
    QTimer::singleShot(0, this, [this] {
        posiciona();
        aplicaPonteiro();
    });
}

void TfrmTelaCheia::aplicaPonteiro()
{
    // The decision depends on the setting and on the current screen count, so it is repeated after
    // screen changes.
    const bool esconde = EscondePonteiroNaProjecao(Config().inteiro(Configuracao::MonitorPadrao),
                                                   int(QGuiApplication::screens().size()));
    if (esconde)
        setCursor(Qt::BlankCursor);
    else
        unsetCursor();
}

bool TfrmTelaCheia::event(QEvent* e)
{
    // Every key comes here first, Tab included (no focus chain).
    if (e->type() == QEvent::KeyPress) {
        // Returning true keeps QWidget from using Tab and Backtab to move focus, so they reach
        // keyPressEvent like any other key.
        keyPressEvent(static_cast<QKeyEvent*>(e));
        return true;
    }
    if (e->type() == QEvent::WindowActivate) aplicaPonteiro();
    return QWidget::event(e);
}

void TfrmTelaCheia::keyPressEvent(QKeyEvent* e)
{
    e->accept();
    if (TeclaFechaProjecao(e->key(), e->modifiers())) {
        close();
        return;
    }
    // Arrows step only when there is a source. Any other key simply redraws the current frame
    // through mostraQuadro below.
    if (m_fonte && (e->key() == Qt::Key_Left || e->key() == Qt::Key_Right)) {
        const Resultado<> r = e->key() == Qt::Key_Left ? m_fonte->anterior() : m_fonte->proximo();
        // A failed step is shown only by sources that ask for it through relataFalhas; the frame
        // is redrawn either way.
        if (!r && m_fonte->relataFalhas())
            Mensagem(QStringLiteral("Não foi possível exibir a imagem. Motivo: ") + r.erro(),
                     QStringLiteral("Erro !"), mbErro);
    }
    mostraQuadro();
}

void TfrmTelaCheia::mousePressEvent(QMouseEvent* e)
{
    e->accept();
    close();
}

void TfrmTelaCheia::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), m_cor);
    if (m_imagem.isNull()) return;
    // Not proportional: the picture is stretched over the whole window and its aspect is ignored.
    if (!m_proporcional) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(rect(), m_imagem);
        return;
    }
    // Fitted inside the window and centred, with the colour showing around it. A 1000×1000 picture
    // in 1920×1080 becomes 1080×1080 at x 420.
    const QSize s = m_imagem.size().scaled(size(), Qt::KeepAspectRatio);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRect(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s), m_imagem);
}

void TfrmTelaCheia::resizeEvent(QResizeEvent*)
{
    // The margin is a fiftieth of the width, at least 8: a window 1920 wide gets 38.
    const int margem = qMax(8, width() / 50);
    QFont fr = FonteDosDados(m_lbReferencia->dados());
    // The reference row is as tall as one line in the spec's font plus half a margin. It uses the
    // spec's size, not the fitted one.
    const int alturaRef = QFontMetrics(fr, this).height() + margem / 2;
    m_lbReferencia->setGeometry(margem, margem, width() - 2 * margem, alturaRef);
    m_lbLogo->adjustSize();
    m_pnlTeclas->adjustSize();
    // The footer keeps room for the taller of the logo and the hint, so the verse never runs under
    // them.
    const int rodape = qMax(m_lbLogo->height(), m_pnlTeclas->height()) + margem;
    m_lbLogo->move(margem, height() - m_lbLogo->height() - margem / 2);
    m_pnlTeclas->move(width() - m_pnlTeclas->width() - margem, height() - m_pnlTeclas->height() - margem / 2);
    const int topo = margem + alturaRef;
    // The verse takes the space between the reference and the footer. qMax keeps the height from
    // going negative on a tiny window.
    m_lbVersiculo->setGeometry(margem, topo, width() - 2 * margem, qMax(0, height() - topo - rodape));
}

// ---------------------------------------------------------------------------------------

TfrmTelaCheia* TelaCheiaAberta()
{
    // Null once the window has closed and deleted itself.
    return TelaCheiaDasBiblias().data();
}

TfrmTelaCheia* AbreTelaCheiaBiblia(const QString& sigla, int capitulo, int versiculo,
                                   const QStringList& siglas)
{
    QPointer<TfrmTelaCheia>& janela = TelaCheiaDasBiblias();
    const bool nova = !janela;
    // The window has no parent; it lives until it is closed.
    if (nova) janela = new TfrmTelaCheia();
    // Every call resets the background to the user's settings, even on a window that is being
    // reused.
    janela->defineFundoPadrao();
    janela->defineFonte(FonteBiblia(sigla, capitulo, versiculo, siglas));
    // A new window is placed and shown. An open one is only brought to the front, and keeps its
    // screen.
    if (nova)
        janela->exibe();
    else
        MostraNaFrente(janela);
    return janela;
}
