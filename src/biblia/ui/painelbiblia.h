#pragma once

#include <QFrame>
#include <QHash>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class GridBiblia;
class QAction;
class QActionGroup;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTabBar;
class TextoBiblia;

// The full-screen view registers itself here (it lives above the Bible's windows); without it
// "Tela Cheia" only emits telaCheiaPedida.
using AbridorTelaCheiaBiblia =
    std::function<void(const QString& sigla, int capitulo, int versiculo, const QStringList& siglas)>;
void DefineAbridorTelaCheiaBiblia(AbridorTelaCheiaBiblia abridor);

// One book tile of the selection page: name, "( Anotações:" count, chapters and verses.
class TileLivro : public QFrame
{
    Q_OBJECT
public:
    TileLivro(int numero, QWidget* parent);
    QLabel* lbLivro;
    QLabel* lbAnotacoes;
    QLabel* lbCapitulos;
    QLabel* lbVersiculos;

signals:
    void clicado();

protected:
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void pinta(int estado); // 0 normal, 1 mouse over, 2 pressed
};

// The Bible panel: selection page (testament filter, book tabs and tiles) and reading page
// (the chapter grid), with the cascading book, chapter and verse lists and the reference box.
// The same widget is docked in the main window and hosted by the separate window TfrmBiblia.
class TPainelBiblia : public QWidget
{
    Q_OBJECT
public:
    enum class Hospede
    {
        Painel,
        Janela
    };
    explicit TPainelBiblia(Hospede hospede, QWidget* parent = nullptr);

    // Fills the lists (all 66 books, Gênesis 1), the tiles and the grid styles from the
    // user's settings; the copy items are ticked from them.
    void Prepara();

    // The verse the panel points at: the selected book, chapter and verse.
    QString sigla() const;     // "GN"; empty when no book is selected
    QString nomeLivro() const; // "Gênesis"
    int capitulo() const;      // 0 when none
    int versiculo() const;
    const QStringList& siglas() const { return m_siglas; } // abbreviations beside cbLivro
    bool leituraVisivel() const;
    GridBiblia* grid() const { return m_grid; }
    // The further translations shown beside the text (the user's choice, at most three).
    const QStringList& traducoesVisiveis() const { return m_traducoes; }

    // Full screen (button, F5) and the double click's cross-references open windows that other
    // parts bring: off until those parts say their window is there.
    void defineTelaCheiaDisponivel(bool disponivel);
    void defineReferenciasDisponiveis(bool disponivel) { m_referenciasDisponiveis = disponivel; }
    bool referenciasDisponiveis() const { return m_referenciasDisponiveis; }
    bool telaCheiaDisponivel() const { return m_telaCheiaDisponivel; }

    // The copy of the grid's selected verses (the drop payload of other windows' editors).
    QString TextoCopia() const;

public slots:
    void CopiaTexto();
    // A reference from outside ("Salmos 119:176"): both testaments, then "Localizar".
    void AbreReferencia(const QString& referencia);
    void Ler();
    void Voltar();
    void Localizar();
    void Anterior();
    void Proximo();
    void PoeNroAnotacoes();
    void ListaVersiculos(const QString& sigla, const QString& capitulo);
    void Destacar();
    void Anotacoes();
    void AdicionarFavoritos();
    void OrganizarFavoritos();
    void TelaCheia();

signals:
    // Each change step, once per change (tests and the reading windows follow these).
    void testamentoMudou();
    void livroMudou();
    void capituloMudou();
    void versiculoMudou();
    void abaMudou();
    void capituloCarregado(const QString& sigla, int capitulo);
    // Full screen of the selected verse (F5, "Tela Cheia").
    void telaCheiaPedida(const QString& sigla, int capitulo, int versiculo, const QStringList& siglas);
    // Double click: the Bible with cross-references at the panel's book and chapter position.
    void referenciasPedidas(const QString& nomeLivro, int posicaoCapitulo);
    // "&Mapas" (hidden item).
    void mapasPedidos();

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    friend struct CascataBiblia;
    void montaProcura();
    void montaSelecao();
    void montaLeitura();
    void montaMenu();
    void mostraPagina(QWidget* pagina);
    void mudouTestamento();
    void mudouLivro();
    void mudouCapitulo();
    void mudouVersiculo();
    void mudouAba(int aba);
    void preencheTiles(int aba);
    void clicouTile(int numero);
    void abreMenu(const QPoint& posicao);
    void marcaOpcoesCopia();
    void pedeLeitura();
    int abaDoLivro(const QString& sigla) const;
    void mostraErro(const QString& erro) const;
    void leTraducoesEscolhidas();
    void mostraTituloTexto();
    void montaMenuTraducoes();
    void escolheTraducao(const QString& abreviacao, bool mostrar);

    Hospede m_hospede;
    QStringList m_siglas;
    int m_cascata = 0;          // depth of nested change steps
    bool m_lerPendente = false; // a step asked for the chapter while reading
    bool m_abaPeloPainel = false;

    QWidget* m_pnlProcura = nullptr;
    QComboBox* m_cbTestamento = nullptr;
    QComboBox* m_cbLivro = nullptr;
    QComboBox* m_cbCapitulo = nullptr;
    QComboBox* m_cbVersiculo = nullptr;
    QComboBox* m_cbReferencia = nullptr;
    QPushButton* m_btnLer = nullptr;
    QPushButton* m_btnLocalizar = nullptr;
    QLabel* m_lbReferenciaNaoEncontrada = nullptr;
    QStackedWidget* m_paginas = nullptr;
    QWidget* m_tsSelecao = nullptr;
    QWidget* m_tsLeitura = nullptr;
    QTabBar* m_pcLivros = nullptr;
    QScrollArea* m_areaTiles = nullptr;
    QList<TileLivro*> m_tiles;
    QLabel* m_lbTituloLeitura = nullptr;
    GridBiblia* m_grid = nullptr;
    QPushButton* m_btnAnterior = nullptr;
    QPushButton* m_btnProximo = nullptr;
    QPushButton* m_btnDestacar = nullptr;
    QPushButton* m_btnAnotacoes = nullptr;
    QPushButton* m_btnTelaCheia = nullptr;
    bool m_telaCheiaDisponivel = false;
    bool m_referenciasDisponiveis = false;
    QWidget* m_pnlBaixo = nullptr;
    QPushButton* m_btnVoltar = nullptr;
    QPushButton* m_btnAvancar = nullptr;
    QPushButton* m_btnAmplia = nullptr;
    QPushButton* m_btnReduz = nullptr;
    QMenu* m_popOpcoesGrid = nullptr;
    QAction* m_popItemRemover = nullptr;
    QAction* m_popItemFavoritos = nullptr;
    QList<QAction*> m_itensModo;
    QAction* m_popItemAspas = nullptr;
    QAction* m_popItemNumero = nullptr;
    QMenu* m_popTraducoes = nullptr;
    QAction* m_popItemCopiaTraducoes = nullptr;
    QStringList m_traducoes;
    // Opened when first shown: a translation not shown costs nothing.
    QHash<QString, std::shared_ptr<TextoBiblia>> m_textosTraducoes;
};
