#pragma once

#include "biblia/chavesbusca.h"
#include "biblia/referenciascruzadas.h"
#include "kit/frmbasegeral.h"

#include <QDateTime>
#include <QStyledItemDelegate>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTextDocument;
class QTreeWidget;
class QTreeWidgetItem;
class TSeletorCor;

// A verse text laid out as a cell of the chapter grid draws it: wrapped at `largura`, the
// given stretches in `cor`. Painting, measuring and finding the word under the pointer use
// the same layout.
std::unique_ptr<QTextDocument> DocumentoCelula(const QString& texto, const QFont& fonte, int largura,
                                               const QList<TrechoDestacado>& trechos = {},
                                               const QColor& cor = {});

// The whole word under `ponto` (relative to the cell's top left) of a text laid out as above;
// empty on a blank, a line break, past the text's end or outside it.
QString PalavraSobPonto(const QString& texto, const QFont& fonte, int largura, const QPointF& ponto);

// The chapter grid's text column: wrapped rich text with the reference words painted.
class DelegateTextoReferencias : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override;
    QSize sizeHint(const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override;
};

// "Bíblia com Referência": a chapter whose words open their shared reference lists.
class TfrmBibliaReferencia : public TfrmBaseGeral
{
    Q_OBJECT
public:
    explicit TfrmBibliaReferencia(QWidget* parent = nullptr);

    // Opening from the Bible panel or the search: the book by name, the chapter by position
    // (chapter - 1), each change handled as the user's own.
    void SelecionaCapitulo(const QString& nomeLivro, int posicaoCapitulo);

    // The click on a verse text at a point of the grid's viewport (what a left click does).
    void ClicaTexto(const QPoint& pontoNaGrade);
    void CriaReferencias();
    void ApagaReferencias();
    // A double click on an entry of the list: its verse in the user's Bible panel.
    void AbreNaBiblia(QTreeWidgetItem* item);

    // Closing is refused during the first five seconds after the window is shown.
    bool podeFechar() const;
    int corDestaque() const;

    QComboBox* cbbLivro() const { return m_cbbLivro; }
    QComboBox* cbbCap() const { return m_cbbCap; }
    QTreeWidget* grid() const { return m_grid; }
    QTreeWidget* gridReferencias() const { return m_gridReferencias; }
    QLabel* lbPalavra() const { return m_lbPalavra; }

    static constexpr int TempoParaFechar = 5000; // ms
    static constexpr int PapelTrechos = Qt::UserRole + 1;
    static constexpr int PapelCor = Qt::UserRole + 2;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    bool carregaLivros();
    void textoMudou();
    void livroMudou();
    void capituloMudou();
    void pintaPalavras();
    void carregaLista(const QString& palavra);
    void fechaLista();
    void referenciaFocada(QTreeWidgetItem* item);
    void atualizaBotoes();
    QString siglaAtual() const;

    QComboBox* m_cbbLivro = nullptr;
    QComboBox* m_cbbCap = nullptr;
    QCheckBox* m_cboxDestaque = nullptr;
    TSeletorCor* m_cbbColor = nullptr;
    QTreeWidget* m_grid = nullptr;
    QTreeWidget* m_gridReferencias = nullptr;
    QLabel* m_lbPalavra = nullptr;
    QPlainTextEdit* m_mmoVersiculo = nullptr;
    QPushButton* m_btnCriar = nullptr;
    QPushButton* m_btnApagar = nullptr;
    QStringList m_siglas;
    QDateTime m_mostradaEm;
    bool m_listaAberta = false;
    bool m_carregandoLista = false;
};
