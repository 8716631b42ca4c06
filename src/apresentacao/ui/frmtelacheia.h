#pragma once

#include "base/resultado.h"
#include "biblia/fontes.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QScreen;

// What the full screen shows at one step.
struct QuadroProjecao
{
    QString referencia;
    QString texto;
    bool mostraReferencia = true;
    bool mostraTexto = true;
    // A background of its own (data-show lines, pictures); otherwise the window keeps the one
    // its opener set.
    bool temFundo = false;
    QColor cor;
    QString imagem;            // picture file; empty or unreadable: the colour
    QImage figura;             // a picture handed over directly (images, devotional pictures)
    bool proporcional = false; // picture kept in proportion and centred instead of stretched
};

// The source of one mode: it answers what to show and does its own stepping; the window only
// draws. anterior/proximo fail with the reason; the window shows it when relataFalhas().
class FonteProjecao
{
public:
    virtual ~FonteProjecao() = default;
    virtual int modo() const = 0; // 0 Bible, 1 data show, 2 reading, 3 images, 4 devotional pictures
    virtual QuadroProjecao quadro() = 0;
    virtual Resultado<> anterior() { return {}; }
    virtual Resultado<> proximo() { return {}; }
    virtual bool relataFalhas() const { return false; }
};

// Mode 0: the Bible verse by verse within a book list.
std::unique_ptr<FonteProjecao> FonteBiblia(const QString& sigla, int capitulo, int versiculo,
                                           const QStringList& siglas);
// A fixed text without stepping.
std::unique_ptr<FonteProjecao> FonteFixa(int modo, const QString& referencia, const QString& texto);
// Stepping done by the opener over its own rows (the reading window, mode 2): atual answers
// what is focused there, anterior/proximo move it (false at either end). When atual cannot
// answer (the opener closed, nothing focused) the last frame stays on the screen.
struct PassosProjecao
{
    std::function<bool(QString& referencia, QString& texto)> atual;
    std::function<bool()> anterior;
    std::function<bool()> proximo;
};
std::unique_ptr<FonteProjecao> FontePassos(int modo, PassosProjecao passos, const QString& referencia,
                                           const QString& texto);

// One text drawn in a font spec: centred and wrapped (the verse) or on one line (the
// reference), with its shadow; a text too big for the label gets a smaller font, step by
// step down to a third of the chosen size, and is clipped only below that.
class RotuloProjecao : public QWidget
{
    Q_OBJECT
public:
    RotuloProjecao(bool quebraLinhas, QWidget* parent = nullptr);
    void defineFonte(const QStringList& linhas);
    void defineTexto(const QString& texto);
    QString texto() const { return m_texto; }
    const DadosFonte& dados() const { return m_dados; }
    int tamanhoUsado(); // point size the text is drawn in at the current size of the label

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    int flags() const;
    bool m_quebra;
    DadosFonte m_dados;
    QString m_texto;
    int m_tamanho = -1; // cached fit; -1 when to be computed
};

// The full-screen window: borderless, on top, covering the projection screen.
class TfrmTelaCheia : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmTelaCheia(QWidget* parent = nullptr);
    ~TfrmTelaCheia() override;

    // Background from the user's settings: ImagemShow when that file can be read, else CorTelaShow.
    void defineFundoPadrao();
    void defineFundo(const QColor& cor, const QString& imagem, bool proporcional = false);
    void defineFundo(const QColor& cor, const QImage& figura, bool proporcional);
    // Takes the source and shows its current step.
    void defineFonte(std::unique_ptr<FonteProjecao> fonte);
    FonteProjecao* fonte() const { return m_fonte.get(); }
    int modo() const { return m_fonte ? m_fonte->modo() : 0; }

    // Places the window on the projection screen and shows it without blocking the opener.
    void exibe();
    QScreen* telaEscolhida() const;
    bool temImagem() const { return !m_imagem.isNull(); }
    QColor corFundo() const { return m_cor; }

    // Reads a background picture safely: missing, unreadable or oversized files give a null
    // image. When alvo is valid the picture is decoded at (about) that size.
    static QImage LeImagem(const QString& caminho, const QSize& alvo = {});

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void mostraQuadro();
    void posiciona();
    void telaRemovida(QScreen* tela);
    void aplicaPonteiro();

    std::unique_ptr<FonteProjecao> m_fonte;
    RotuloProjecao* m_lbReferencia;
    RotuloProjecao* m_lbVersiculo;
    QWidget* m_pnlTeclas;
    QLabel* m_lbLogo;
    QColor m_cor = Qt::black;
    QImage m_imagem;
    QString m_caminhoImagem;
    bool m_proporcional = false;
    QPointer<QScreen> m_tela;
};

// Mode 0 from a Bible view: reuses the open full screen (or creates it), sets the user's
// background and the verse, and shows it. The separate Bible window comes back on close.
TfrmTelaCheia* AbreTelaCheiaBiblia(const QString& sigla, int capitulo, int versiculo,
                                   const QStringList& siglas);
// The reused window of the Bible views (nullptr when none is open).
TfrmTelaCheia* TelaCheiaAberta();
