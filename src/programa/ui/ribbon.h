#pragma once

#include <QFrame>
#include <QHash>
#include <QIcon>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QAction;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QMenu;
class QStackedWidget;
class QTabBar;
class QToolButton;
class QVBoxLayout;
class TRibbon;

// A group of a ribbon tab: each large button is a column of its own, small buttons stack three
// to a column, other widgets (a gallery, a list) take a column as they are; the caption sits
// below.
class TRibbonGrupo : public QFrame
{
    Q_OBJECT
public:
    TRibbonGrupo(const QString& nome, const QString& titulo, QWidget* parent);

    QString titulo() const;
    QToolButton* adicionaBotao(QAction* acao, bool grande);
    void adicionaWidget(QWidget* widget);
    QList<QAction*> acoes() const;
    QList<QToolButton*> botoes() const;

private:
    QHBoxLayout* m_colunas = nullptr;
    QVBoxLayout* m_colunaPequena = nullptr;
    int m_pequenosNaColuna = 0;
    QLabel* m_titulo = nullptr;
    QList<QToolButton*> m_botoes;
};

// The application menu: a column of items, an extra pane at the right with its own header, and
// a row of buttons at the bottom. A popup; choosing an entry closes it before the command runs.
class TRibbonMenuAplicacao : public QFrame
{
    Q_OBJECT
public:
    explicit TRibbonMenuAplicacao(QWidget* parent);

    void adicionaItem(QAction* acao);
    void adicionaBotao(QAction* acao);
    void defineTituloPainelExtra(const QString& titulo);
    void adicionaItemExtra(QAction* acao);
    QLabel* tituloPainelExtra() const { return m_tituloExtra; }
    void abre(const QPoint& posicaoGlobal);

private:
    QToolButton* criaEntrada(QAction* acao, QWidget* pai, int tamanhoIcone);

    QVBoxLayout* m_itens = nullptr;
    QVBoxLayout* m_itensExtra = nullptr;
    QHBoxLayout* m_botoes = nullptr;
    QLabel* m_tituloExtra = nullptr;
};

// Command ribbon: tabs of groups of buttons, an application button with its menu, a quick-access
// bar (above or below the tabs) that the user customises, key tips (tap Alt or F10, then type the
// letters shown), minimising to the tab row, and the user's layout kept in an INI file.
//
// Every command is one named QAction; the same command may sit in a tab, in the quick-access
// bar and in the application menu, and enabling or hiding the action does it everywhere.
class TRibbon : public QWidget
{
    Q_OBJECT
public:
    enum class Tamanho { Grande, Pequeno };

    // Texts of the ribbon's own menus. adicionaGrupo holds "%s" for the group's caption.
    struct Textos
    {
        QString minimizar = QStringLiteral("Minimize the Ribbon");
        QString mostraAbaixo = QStringLiteral("&Show Quick Access Toolbar Below the Ribbon");
        QString mostraAcima = QStringLiteral("&Show Quick Access Toolbar Above the Ribbon");
        QString customizar = QStringLiteral("Customize Quick Access Toolbar");
        QString adicionaGrupo = QStringLiteral("&Add %s to Quick Access Toolbar");
        QString remove = QStringLiteral("&Remove from Quick Access Toolbar");
        QString adiciona = QStringLiteral("&Add to Quick Access Toolbar");
    };

    explicit TRibbon(QWidget* parent = nullptr);
    ~TRibbon() override;

    // A command. The hint is "short|long" (tooltip | status bar); without "|" both get all of it.
    // Commands without a key tip get one made from their caption.
    QAction* criaComando(const QString& nome, const QString& legenda, const QIcon& icone,
                         const QString& hint = QString(), const QString& dicaTecla = QString());
    QAction* comando(const QString& nome) const;
    QList<QAction*> comandos() const;

    int adicionaAba(const QString& nome, const QString& titulo, const QString& dicaTecla);
    TRibbonGrupo* adicionaGrupo(int aba, const QString& nome, const QString& titulo);
    QToolButton* adicionaBotao(TRibbonGrupo* grupo, const QString& comando, Tamanho tamanho = Tamanho::Grande);
    TRibbonGrupo* grupo(const QString& nome) const;
    QList<TRibbonGrupo*> grupos(int aba) const;

    int numeroAbas() const;
    int abaAtual() const;
    void selecionaAba(int aba);
    QTabBar* barraAbas() const { return m_abas; }

    QToolButton* botaoAplicacao() const { return m_btnAplicacao; }
    TRibbonMenuAplicacao* menuAplicacao() const { return m_menuAplicacao; }
    void defineDicaTeclaAplicacao(const QString& dica) { m_dicaAplicacao = dica; }

    // Quick-access bar: entries are command names or group names (a group shows as a drop-down).
    void defineTituloAcessoRapido(const QString& titulo);
    void defineAcessoRapidoPadrao(const QStringList& itens); // also shows them
    QStringList acessoRapido() const { return m_itensAcesso; }
    bool adicionaAoAcessoRapido(const QString& item);
    void removeDoAcessoRapido(const QString& item);
    bool acessoRapidoAbaixo() const { return m_acessoAbaixo; }
    void defineAcessoRapidoAbaixo(bool abaixo);
    QWidget* barraAcessoRapido() const { return m_barraAcesso; }

    bool minimizado() const { return m_minimizado; }
    void defineMinimizado(bool minimizado);

    void defineTextos(const Textos& textos);
    const Textos& textos() const { return m_textos; }

    // The layout (quick-access entries and position, minimised state). A missing or empty file
    // gives the defaults; a file that cannot be read or names entries the ribbon does not have
    // is refused (false, erro set) and changes nothing.
    bool carregaLayout(const QString& arquivo, QString* erro = nullptr);
    bool salvaLayout(const QString& arquivo, QString* erro = nullptr) const;
    // 999 tells the owner not to save the layout (a broken layout file is being replaced).
    int tag() const { return m_tag; }
    void defineTag(int tag) { m_tag = tag; }

    // Key tips.
    void mostraDicasTeclas();
    void escondeDicasTeclas();
    bool dicasTeclasAtivas() const { return m_modoDicas != ModoDicas::Nenhum; }
    QStringList dicasTeclasVisiveis() const;
    QString dicaTecla(const QString& comando) const; // the tip the command shows in its tab

    // The ribbon's context menu for a widget of it (a button, a group, a quick-access entry, the
    // tab row); the caller owns it.
    QMenu* criaMenuContexto(QWidget* alvo);
    // The quick-access customisation menu (the caller owns it).
    QMenu* criaMenuCustomizar();

signals:
    void layoutAlterado();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    enum class ModoDicas { Nenhum, Abas, Botoes };
    struct Dica
    {
        QString texto;
        QPointer<QWidget> alvo;
        int aba = -1;
        QAction* acao = nullptr;
        bool aplicacao = false;
    };

    void montaAcessoRapido();
    void posicionaAcessoRapido();
    QString tituloItem(const QString& item) const;
    bool itemExiste(const QString& item) const;
    void abaClicada(int aba);
    void abrePopupMinimizado();
    void fechaPopupMinimizado();
    void devolvePaginas();
    void abreMenuAplicacao();
    void exibeDicas(const QList<Dica>& dicas);
    void limpaBadges();
    bool trataTeclaDica(QKeyEvent* evento);
    QList<Dica> dicasAbas() const;
    QList<Dica> dicasBotoes(int aba) const;
    bool ehDaJanela(QObject* objeto) const;
    void menuContextoPedido(QWidget* origem, const QPoint& posicao);

    QVBoxLayout* m_layout = nullptr;
    QWidget* m_linhaAbas = nullptr;
    QToolButton* m_btnAplicacao = nullptr;
    QTabBar* m_abas = nullptr;
    QToolButton* m_btnMinimizar = nullptr;
    QFrame* m_areaPaginas = nullptr;
    QStackedWidget* m_paginas = nullptr;
    QFrame* m_popup = nullptr;
    TRibbonMenuAplicacao* m_menuAplicacao = nullptr;
    QWidget* m_barraAcesso = nullptr;
    QHBoxLayout* m_layoutAcesso = nullptr;
    QToolButton* m_btnCustomizar = nullptr;

    QHash<QString, QAction*> m_comandos;
    QList<QAction*> m_ordemComandos;
    QList<QString> m_nomesAbas;
    QList<QString> m_dicasAbas;
    QList<QList<TRibbonGrupo*>> m_gruposPorAba;
    QHash<QString, TRibbonGrupo*> m_grupos;
    QStringList m_itensAcesso;
    QStringList m_padraoAcesso;
    bool m_acessoAbaixo = false;
    bool m_minimizado = false;
    int m_tag = 0;
    QString m_dicaAplicacao = QStringLiteral("A");
    Textos m_textos;

    ModoDicas m_modoDicas = ModoDicas::Nenhum;
    QList<Dica> m_dicas;
    QList<QLabel*> m_badges;
    QString m_digitado;
    bool m_altSozinho = false;
};
