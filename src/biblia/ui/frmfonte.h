#pragma once

#include "kit/frmbasemodal.h"

#include <QStringList>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QListWidget;
class QSlider;
class TSeletorCor;

// The "AaBbYyZz" sample of the font dialog, over a colour or a picture, with an optional
// shadow.
class TAmostraFonte : public QWidget
{
    Q_OBJECT
public:
    explicit TAmostraFonte(QWidget* parent = nullptr);

    void defineFonte(const QFont& f);
    void defineCorTexto(const QColor& c);
    void defineSombra(int profundidade, const QColor& cor);
    void defineFundo(const QColor& c);
    void defineImagem(const QPixmap& p);

    QFont fonte() const { return m_fonte; }
    QColor corTexto() const { return m_corTexto; }
    int profundidadeSombra() const { return m_profundidade; }
    QColor corSombra() const { return m_corSombra; }
    QColor fundo() const { return m_fundo; }
    bool temImagem() const { return !m_imagem.isNull(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QFont m_fonte;
    QColor m_corTexto = Qt::black;
    int m_profundidade = 0;
    QColor m_corSombra = Qt::black;
    QColor m_fundo = Qt::white;
    QPixmap m_imagem;
};

// The font dialog: filled by its caller from a font text, shown modally, read back with
// FonteEscolhida() when it closes with "&OK" (Accepted); "&Cancelar" (Rejected) leaves the
// caller's font text as it was.
class TfrmFonte : public TfrmBaseModal
{
    Q_OBJECT
public:
    explicit TfrmFonte(QWidget* parent = nullptr);

    // comSombra: one of the two full-screen fonts (the shadow group is shown); imagem: a
    // picture to show the sample on, used when the file exists.
    void Preenche(const QStringList& dados, int corFundo, bool comSombra = false,
                  const QString& imagem = QString());
    // The font text given to Preenche with font, size, color, style (and the shadow keys) rewritten.
    QStringList FonteEscolhida() const;

    TAmostraFonte* amostra() const { return m_amostra; }

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    void AtualizaAmostra();
    void FonteNaLista(int linha);
    void FonteNaCaixa(int indice);
    void TamanhoNaLista(int linha);
    void TamanhoDigitado(const QString& texto);
    int IndiceDaFonte(const QString& nome);

    QComboBox* m_cbFonte = nullptr;
    QListWidget* m_lstFonte = nullptr;
    QComboBox* m_cbSize = nullptr;
    QListWidget* m_lstSize = nullptr;
    QCheckBox* m_ckNegrito = nullptr;
    QCheckBox* m_ckItalico = nullptr;
    QCheckBox* m_ckSublinhado = nullptr;
    QCheckBox* m_ckRiscado = nullptr;
    TSeletorCor* m_cbCor = nullptr;
    QGroupBox* m_gbSombra = nullptr;
    QSlider* m_tkbSombra = nullptr;
    TSeletorCor* m_cbCorSombra = nullptr;
    TAmostraFonte* m_amostra = nullptr;
    QPushButton* m_btnOK = nullptr;
    QStringList m_linhas;
    bool m_comSombra = false;
    bool m_sincronizando = false;
};

// Runs the font window modally: the chosen font text, nullopt when cancelled. The program
// hands this to the dialog seam (DefineJanelaFonte).
std::optional<QStringList> ExecutaJanelaFonte(QWidget* pai, const QStringList& dados, int corFundo,
                                              bool comSombra, const QString& imagem);
