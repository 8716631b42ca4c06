#pragma once

#include "biblia/referencias.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class GridBiblia;
class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QVBoxLayout;

// What the full-screen view gets from a reading window.
struct PedidoTelaCheia
{
    int modo = 0;       // 2 for the alternating plan
    QStringList siglas; // the book list: all books
    QString sigla;
    int capitulo = 0;
    int versiculo = 0;
    QString referencia; // title + ":" + verse
    QString texto;      // the verse as stored
    // Mode 2: the reading window's own stepping, for as long as that window lives. atual gives
    // what the full screen shows now; anterior/proximo answer false at either end.
    std::function<bool(QString& referencia, QString& texto)> atual;
    std::function<bool()> anterior;
    std::function<bool()> proximo;
};
// The projection window registers itself here; without it "Tela Cheia" does nothing.
using AbridorTelaCheia = std::function<void(const PedidoTelaCheia&)>;
void DefineAbridorTelaCheia(AbridorTelaCheia abridor);
const AbridorTelaCheia& AbridorDeTelaCheia();

// The reading part both plan windows share: the title, the verse grid gridTexto with its menu
// (the Bible panel's, without "&Mapas"), the six buttons, and "Lido em:" with its date.
class TLeitorPlano : public QWidget
{
    Q_OBJECT
public:
    explicit TLeitorPlano(QWidget* parent = nullptr);

    GridBiblia* grid() const { return m_grid; }
    QLabel* titulo() const { return m_lbTituloLeitura; }
    QPushButton* btnAnterior() const { return m_btnAnterior; }
    QPushButton* btnProximo() const { return m_btnProximo; }
    QCheckBox* ckLido() const { return m_ckLido; }
    QLineEdit* edtDataLeitura() const { return m_edtDataLeitura; }
    // The window's own choosers (month and day with the readings, or book and chapter) go
    // into the left column, above "Lido em:".
    void adicionaEscolha(QWidget* controle, int estica = 0);

    // The verse grid shows a chapter under a title (also the copy prefix); an empty list
    // clears it. The first verse is focused.
    void mostraCapitulo(QList<LinhaCapitulo> linhas, const QString& titulo);
    // The reading whose favourites and full screen the grid serves.
    void defineReferencia(const QString& sigla, const QString& nomeLivro, int capitulo);
    // Shows a stored mark without writing it.
    void mostraMarca(bool lido, const QDate& data);
    QDate dataDigitada() const; // invalid while incomplete

    // The focused verse for the full-screen view: focuses the first row when none is; false
    // (after the warning) when the grid is empty.
    bool versiculoParaTelaCheia(int& versiculo, QString& texto);
    // The focused row as the full screen shows it: title + ":" + number, and the text.
    bool quadroTelaCheia(QString& referencia, QString& texto) const;
    // One full-screen step over the verse rows (-1 or +1). Past the chapter's first or last row
    // the window's "Anterior"/"Próximo" runs, when its button allows, and the new chapter's
    // last or first row is focused; readings without verses are passed over. False when
    // nothing is left that way.
    bool passoTelaCheia(int direcao);

signals:
    void anteriorPedido();
    void proximoPedido();
    void telaCheiaPedida();
    void informacoesPedidas();
    // The user ticked or unticked "Lido em:" (the date box already shows today or nothing).
    void lidoMudou(bool lido, const QDate& data);
    // The user typed a complete date.
    void dataMudou(const QDate& data);

private:
    void montaMenu();
    void abreMenu(const QPoint& posicao);
    void destacar();
    void removerDestaque();
    void anotacoes();
    void adicionarFavoritos();
    void clicouLido(bool marcado);
    void editouData();

    QWidget* m_pnlEscolha;
    QVBoxLayout* m_layoutEscolha;
    QLabel* m_lbTituloLeitura;
    GridBiblia* m_grid;
    QPushButton* m_btnAnterior;
    QPushButton* m_btnProximo;
    QPushButton* m_btnTelaCheia;
    QPushButton* m_btnInformacoes;
    QPushButton* m_btnDestacar;
    QPushButton* m_btnAnotacoes;
    QCheckBox* m_ckLido;
    QLineEdit* m_edtDataLeitura;
    QMenu* m_popOpcoesGrid = nullptr;
    QAction* m_popItemRemover = nullptr;
    QList<QAction*> m_itensModo;
    QAction* m_popItemAspas = nullptr;
    QAction* m_popItemNumero = nullptr;
    QString m_sigla;
    QString m_nomeLivro;
    int m_capitulo = 0;
    int m_capitulosMostrados = 0; // tells whether "Anterior"/"Próximo" moved the window
};
