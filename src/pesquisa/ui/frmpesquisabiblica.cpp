/*
 * Builds and runs the Bible search window. The user adds criteria to a three-column list, and
 * definicao() reads its cell texts back into a DefinicaoPesquisa, together with the testament, the
 * options and the range. Pesquisa() runs PesquisaBiblica on the main text or on the chosen
 * translation's connection and hands the rows, with their highlight settings, to
 * ModeloResultadosPesquisa. Copy and save build the report from the model's rows and the current
 * widgets, with a floating progress panel for long reports. Small helpers keep the criteria
 * buttons, the highlight box and the book lists in step after each change.
 */
#include "pesquisa/ui/frmpesquisabiblica.h"

#include "base/configuracoes.h"
#include "base/parametros.h"
#include "base/pastas.h"
#include "base/relogio.h"
#include "biblia/livros.h"
#include "biblia/referencias.h"
#include "biblia/traducoes.h"
#include "biblia/ui/frmbibliareferencia.h"
#include "biblia/ui/preenchimento.h"
#include "banco/configuracoes.h"
#include "kit/abrejanela.h"
#include "kit/dialogos.h"
#include "kit/formularios.h"
#include "kit/frmajuda.h"
#include "kit/janelas.h"
#include "pesquisa/ui/resultadospesquisa.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// kContem and kNaoContem are both the combo items and the texts stored in the criteria grid.
// definicao and permiteDestaque compare cell text against them, so the visible wording is also the
// data.
const QString kAtencao = QStringLiteral("Atenção !");
const QString kContem = QStringLiteral("contém");
const QString kNaoContem = QStringLiteral("não contém");

// Column indices of m_gridCriterios; the connector cell is empty for the first criterion.
enum ColunaCriterio
{
    cxEOu = 0,
    cxContem,
    cxPalavra
};

// Reports shorter than this are composed without the status panel.
constexpr int kRelatorioLongo = 500;

// A warning box under the common "Atenção !" title.
void Aviso(const QString& texto)
{
    Mensagem(texto, kAtencao, mbOk | mbExclamacao);
}

} // namespace

// Widgets are built top to bottom and wired, and then the initial states are set and the text is
// loaded. carregaLivros and alcanceMudou run only once every widget they touch exists.
TfrmPesquisaBiblica::TfrmPesquisaBiblica(QWidget* parent) : TfrmBaseGeral(parent)
{
    setObjectName(QStringLiteral("frmPesquisaBiblica"));
    setWindowTitle(QStringLiteral("Pesquisa Bíblica"));
    DefineAjuda(this, 2100, QStringLiteral("pesquisabiblica"));
    setMinimumSize(765, 475);
    resize(900, 640);
    QWidget* base = pnlBackgroundBaseGeral();

    auto* l = new QVBoxLayout(base);
    l->setContentsMargins(8, 8, 8, 4);
    l->setSpacing(6);

    // Criteria
    auto* topo = new QHBoxLayout;
    auto* gpbCriterios = new QGroupBox(QStringLiteral("Critérios da pesquisa"), base);
    auto* lc = new QGridLayout(gpbCriterios);
    m_cbEOu = new QComboBox(gpbCriterios);
    m_cbEOu->setObjectName(QStringLiteral("cbEOu"));
    // These texts are copied into the grid; definicao reads "OU" as Ou and any other non-empty
    // text as E.
    m_cbEOu->addItems({QStringLiteral("E"), QStringLiteral("OU")});
    m_cbVersiculo = new QComboBox(gpbCriterios);
    m_cbVersiculo->setObjectName(QStringLiteral("cbVersiculo"));
    m_cbVersiculo->addItems({kContem, kNaoContem});
    AplicaHint(m_cbVersiculo, QStringLiteral("Selecione o tipo da pesquisa no versículo"));
    m_edtPalavra = new QLineEdit(gpbCriterios);
    m_edtPalavra->setObjectName(QStringLiteral("edtPalavra"));
    m_btnAdicionar = new QPushButton(QStringLiteral("&Adicionar"), gpbCriterios);
    m_btnAdicionar->setObjectName(QStringLiteral("btnAdicionar"));
    AplicaHint(m_btnAdicionar, QStringLiteral("Clique para adicionar o critério à pesquisa"));
    m_btnRemover = new QPushButton(QStringLiteral("&Remover"), gpbCriterios);
    m_btnRemover->setObjectName(QStringLiteral("btnRemover"));
    AplicaHint(m_btnRemover, QStringLiteral("Clique para remover o critério selecionado da pesquisa"));
    m_btnLimpar = new QPushButton(QStringLiteral("&Limpar Definições"), gpbCriterios);
    m_btnLimpar->setObjectName(QStringLiteral("btnLimpar"));
    AplicaHint(m_btnLimpar, QStringLiteral("Clique para remover todos os critérios de pesquisa"));
    m_gridCriterios = new QTreeWidget(gpbCriterios);
    m_gridCriterios->setObjectName(QStringLiteral("gridCriterios"));
    m_gridCriterios->setHeaderLabels(
        {QStringLiteral("E / OU"), QStringLiteral("Versículo"), QStringLiteral("Palavra")});
    m_gridCriterios->setRootIsDecorated(false);
    m_gridCriterios->header()->resizeSection(cxEOu, 50);
    m_gridCriterios->header()->resizeSection(cxContem, 80);
    lc->addWidget(m_cbEOu, 0, 0);
    lc->addWidget(m_cbVersiculo, 0, 1);
    lc->addWidget(m_edtPalavra, 0, 2);
    lc->addWidget(m_btnAdicionar, 0, 3);
    lc->addWidget(m_gridCriterios, 1, 0, 3, 3);
    lc->addWidget(m_btnRemover, 1, 3);
    lc->addWidget(m_btnLimpar, 2, 3);
    lc->setColumnStretch(2, 1);
    lc->setRowStretch(3, 1);
    topo->addWidget(gpbCriterios, 3);

    // Options and range
    auto* gpbOpcoes = new QGroupBox(QStringLiteral("Opções"), base);
    auto* lo = new QVBoxLayout(gpbOpcoes);
    m_cbTestamento = new QComboBox(gpbOpcoes);
    m_cbTestamento->setObjectName(QStringLiteral("cbTestamento"));
    m_cbTestamento->addItems(NomesFiltroTestamento());
    // The combo index is the FiltroTestamento value; carregaLivros and definicao convert it back
    // with qBound(0, …, 2).
    m_cbTestamento->setCurrentIndex(int(FiltroTestamento::Ambos));
    m_ckQualquerParte = new QCheckBox(QStringLiteral("Qualquer parte da palavra"), gpbOpcoes);
    m_ckQualquerParte->setObjectName(QStringLiteral("ckQualquerParte"));
    m_ckQualquerParte->setChecked(true);
    m_ckDestacar = new QCheckBox(QStringLiteral("Destacar palavra pesquisada"), gpbOpcoes);
    m_ckDestacar->setObjectName(QStringLiteral("ckDestacar"));
    m_ckDestacar->setChecked(true);
    m_ckIgnorarAcentos = new QCheckBox(QStringLiteral("Ignorar acentos"), gpbOpcoes);
    m_ckIgnorarAcentos->setObjectName(QStringLiteral("ckIgnorarAcentos"));
    // The box starts from the saved setting, and each click writes it back (see below).
    m_ckIgnorarAcentos->setChecked(Config().logico(Configuracao::IgnorarAcentos));
    // The main text or a further translation: the same rules over its own text.
    m_cbTraducao = new QComboBox(gpbOpcoes);
    m_cbTraducao->setObjectName(QStringLiteral("cbTraducao"));
    AplicaHint(m_cbTraducao, QStringLiteral("O texto em que a pesquisa é feita"));
    // The list is filled before the AvisoTraducoes connection, so the first list does not wait for
    // a signal.
    carregaTraducoes();
    // A translation added or removed: the list follows, and a copy in memory of a text that may
    // have been replaced under the same name is dropped.
    connect(AvisoTraducoes::Instancia(), &AvisoTraducoes::mudaram, this, [this] {
        // Dropping the copy first makes the next search read whichever text is then chosen.
        EsquecePesquisaBiblica();
        carregaTraducoes();
    });
    m_rbTodosCapitulos = new QRadioButton(QStringLiteral("Todos os capítulos da Bíblia"), gpbOpcoes);
    m_rbTodosCapitulos->setObjectName(QStringLiteral("rbTodosCapitulos"));
    // The whole Bible is the default range; alcanceMudou at the end hides both range boxes to
    // match.
    m_rbTodosCapitulos->setChecked(true);
    m_rbCapitulosSelecionados = new QRadioButton(QStringLiteral("CAPÍTULOS selecionados"), gpbOpcoes);
    m_rbCapitulosSelecionados->setObjectName(QStringLiteral("rbCapitulosSelecionados"));
    m_rbLivrosSelecionados = new QRadioButton(QStringLiteral("LIVROS selecionados"), gpbOpcoes);
    m_rbLivrosSelecionados->setObjectName(QStringLiteral("rbLivrosSelecionados"));
    m_btnPesquisar = new QPushButton(QStringLiteral("&Pesquisar"), gpbOpcoes);
    m_btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    AplicaHint(m_btnPesquisar, QStringLiteral("Clique para visualizar os resultados da pesquisa"));
    lo->addWidget(m_cbTraducao);
    lo->addWidget(m_cbTestamento);
    lo->addWidget(m_ckQualquerParte);
    lo->addWidget(m_ckDestacar);
    lo->addWidget(m_ckIgnorarAcentos);
    lo->addWidget(m_rbTodosCapitulos);
    lo->addWidget(m_rbCapitulosSelecionados);
    lo->addWidget(m_rbLivrosSelecionados);
    lo->addStretch(1);
    lo->addWidget(m_btnPesquisar);
    topo->addWidget(gpbOpcoes, 2);

    auto* alcance = new QWidget(base);
    auto* la = new QVBoxLayout(alcance);
    la->setContentsMargins(0, 0, 0, 0);
    m_gpbCapitulos = new QGroupBox(QStringLiteral("Capítulos"), alcance);
    m_gpbCapitulos->setObjectName(QStringLiteral("gpbCapitulos"));
    auto* lcap = new QGridLayout(m_gpbCapitulos);
    m_cbLivro = new QComboBox(m_gpbCapitulos);
    m_cbLivro->setObjectName(QStringLiteral("cbLivro"));
    AplicaHint(m_cbLivro, QStringLiteral("Selecione o livro"));
    m_cbCapIn = new QComboBox(m_gpbCapitulos);
    m_cbCapIn->setObjectName(QStringLiteral("cbCapIn"));
    m_cbCapFin = new QComboBox(m_gpbCapitulos);
    m_cbCapFin->setObjectName(QStringLiteral("cbCapFin"));
    lcap->addWidget(new QLabel(QStringLiteral("Livro"), m_gpbCapitulos), 0, 0);
    lcap->addWidget(m_cbLivro, 1, 0, 1, 2);
    lcap->addWidget(new QLabel(QStringLiteral("Capítulo Inicial"), m_gpbCapitulos), 2, 0);
    lcap->addWidget(new QLabel(QStringLiteral("Capítulo Final"), m_gpbCapitulos), 2, 1);
    lcap->addWidget(m_cbCapIn, 3, 0);
    lcap->addWidget(m_cbCapFin, 3, 1);
    lcap->setRowStretch(4, 1);
    m_gpbLivros = new QGroupBox(QStringLiteral("Livros"), alcance);
    m_gpbLivros->setObjectName(QStringLiteral("gpbLivros"));
    auto* lliv = new QVBoxLayout(m_gpbLivros);
    m_gridLivros = new QTreeWidget(m_gpbLivros);
    m_gridLivros->setObjectName(QStringLiteral("gridLivros"));
    m_gridLivros->setHeaderHidden(true);
    m_gridLivros->setRootIsDecorated(false);
    m_gridLivros->setColumnCount(2);
    // Column 1 is hidden and holds the abbreviation, while column 0 shows the name and carries the
    // check box. definicao sends column 1, and the report header lists column 0.
    m_gridLivros->setColumnHidden(1, true);
    m_gridLivros->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* menu = new QMenu(m_gridLivros);
    auto* popMarcar = menu->addAction(QStringLiteral("&Marcar Todos"));
    popMarcar->setObjectName(QStringLiteral("popMarcar"));
    auto* popDesmarcar = menu->addAction(QStringLiteral("&Desmarcar Todos"));
    popDesmarcar->setObjectName(QStringLiteral("popDesmarcar"));
    m_gridLivros->addActions({popMarcar, popDesmarcar});
    auto marca = [this](bool sim) {
        // Checks or unchecks every listed book. The lambda is copied into both actions and reaches
        // m_gridLivros through this each time.
        for (int i = 0; i < m_gridLivros->topLevelItemCount(); ++i)
            m_gridLivros->topLevelItem(i)->setCheckState(0, sim ? Qt::Checked : Qt::Unchecked);
    };
    connect(popMarcar, &QAction::triggered, this, [marca] { marca(true); });
    connect(popDesmarcar, &QAction::triggered, this, [marca] { marca(false); });
    connect(m_gridLivros, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& p) { menu->popup(m_gridLivros->viewport()->mapToGlobal(p)); });
    lliv->addWidget(m_gridLivros);
    la->addWidget(m_gpbCapitulos);
    la->addWidget(m_gpbLivros);
    alcance->setMinimumWidth(200);
    topo->addWidget(alcance, 2);
    l->addLayout(topo, 2);

    // Results
    m_lbRodape = new QLabel(base);
    m_lbRodape->setObjectName(QStringLiteral("lbRodape"));
    l->addWidget(m_lbRodape);
    m_gridResultados = new QTreeView(base);
    m_gridResultados->setObjectName(QStringLiteral("gridResultados"));
    // The window owns the model.
    m_modelo = new ModeloResultadosPesquisa(this);
    m_gridResultados->setModel(m_modelo);
    m_gridResultados->setRootIsDecorated(false);
    m_gridResultados->setUniformRowHeights(false);
    m_gridResultados->setWordWrap(true);
    m_gridResultados->setAlternatingRowColors(true);
    m_gridResultados->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The delegate is parented to the view, which deletes it.
    m_gridResultados->setItemDelegate(new DelegateResultadosPesquisa(m_gridResultados));
    for (int c : {ModeloResultadosPesquisa::ColLivro, ModeloResultadosPesquisa::ColCapitulo,
                  ModeloResultadosPesquisa::ColVersiculo, ModeloResultadosPesquisa::ColNome})
        m_gridResultados->setColumnHidden(c, true);
    m_gridResultados->header()->setStretchLastSection(false);
    // The text column takes the spare width, and the reference column is fixed at 140 pixels.
    m_gridResultados->header()->setSectionResizeMode(ModeloResultadosPesquisa::ColTexto,
                                                     QHeaderView::Stretch);
    m_gridResultados->header()->resizeSection(ModeloResultadosPesquisa::ColReferencia, 140);
    connect(m_gridResultados->header(), &QHeaderView::sectionResized, m_gridResultados,
            [this] { m_gridResultados->doItemsLayout(); });
    l->addWidget(m_gridResultados, 3);

    m_pnlBotoes = new QWidget(base);
    m_pnlBotoes->setObjectName(QStringLiteral("pnlBotoes"));
    auto* lb = new QHBoxLayout(m_pnlBotoes);
    lb->setContentsMargins(0, 0, 0, 0);
    lb->setSpacing(0);
    auto botao = [&](QPushButton*& b, const char* nome, const QString& legenda, const QString& hint) {
        // Creates one bar button with its name and hint and adds it to the bar; with autoDefault
        // off it is not made the default button on focus.
        b = new QPushButton(legenda, m_pnlBotoes);
        b->setObjectName(QString::fromLatin1(nome));
        AplicaHint(b, hint);
        b->setAutoDefault(false);
        lb->addWidget(b);
    };
    botao(m_btnSalvarPesquisa, "btnSalvarPesquisa", QStringLiteral("Salvar Pesquisa"),
          QStringLiteral("Clique para salvar o texto da pesquisa realizada"));
    botao(m_btnLer, "btnLer", QStringLiteral("Ler Capítulo"),
          QStringLiteral("Clique para ler o capítulo inteiro do versículo selecionado"));
    botao(m_btnCopiar, "btnCopiar", QStringLiteral("Copiar Texto"),
          QStringLiteral("Clique para copiar o texto da pesquisa"));
    botao(m_btnNovaPesquisa, "btnNovaPesquisa", QStringLiteral("Nova Pesquisa"),
          QStringLiteral("Clique para iniciar uma nova pesquisa"));
    lb->addStretch(1);
    // The bar's resizes reach eventFilter, which divides its width among the four buttons.
    m_pnlBotoes->installEventFilter(this);
    l->addWidget(m_pnlBotoes);

    // "Aguarde..." over the window while a long report is composed.
    m_pnlStatus = new QFrame(this);
    m_pnlStatus->setObjectName(QStringLiteral("pnlStatus"));
    m_pnlStatus->setFrameShape(QFrame::Box);
    m_pnlStatus->setAutoFillBackground(true);
    auto* ls = new QVBoxLayout(m_pnlStatus);
    ls->addWidget(new QLabel(QStringLiteral("Aguarde..."), m_pnlStatus), 0, Qt::AlignCenter);
    m_pgbStatus = new QProgressBar(m_pnlStatus);
    m_pgbStatus->setObjectName(QStringLiteral("pgbStatus"));
    ls->addWidget(m_pgbStatus);
    m_pnlStatus->resize(300, 70);
    m_pnlStatus->hide();

    // Behaviour
    connect(m_edtPalavra, &QLineEdit::textChanged, this,
            [this](const QString& t) { m_btnAdicionar->setEnabled(!t.isEmpty()); });
    connect(m_edtPalavra, &QLineEdit::returnPressed, this, [this] {
        // Enter adds only while the button is enabled, that is, while the field holds text.
        if (m_btnAdicionar->isEnabled()) Adiciona();
    });
    connect(m_btnAdicionar, &QPushButton::clicked, this, &TfrmPesquisaBiblica::Adiciona);
    connect(m_btnRemover, &QPushButton::clicked, this, &TfrmPesquisaBiblica::Remove);
    connect(m_btnLimpar, &QPushButton::clicked, this, &TfrmPesquisaBiblica::Limpa);
    connect(m_btnPesquisar, &QPushButton::clicked, this, &TfrmPesquisaBiblica::Pesquisa);
    connect(m_btnNovaPesquisa, &QPushButton::clicked, this, &TfrmPesquisaBiblica::NovaPesquisa);
    connect(m_btnLer, &QPushButton::clicked, this, &TfrmPesquisaBiblica::LerCapitulo);
    connect(m_btnCopiar, &QPushButton::clicked, this, &TfrmPesquisaBiblica::CopiaTexto);
    connect(m_btnSalvarPesquisa, &QPushButton::clicked, this, &TfrmPesquisaBiblica::SalvaPesquisa);
    // A testament change reloads both book lists, which unchecks every book.
    connect(m_cbTestamento, &QComboBox::currentIndexChanged, this, [this] { carregaLivros(); });
    connect(m_cbLivro, &QComboBox::currentIndexChanged, this, [this] { livroMudou(); });
    for (QRadioButton* rb : {m_rbTodosCapitulos, m_rbCapitulosSelecionados, m_rbLivrosSelecionados})
        connect(rb, &QRadioButton::toggled, this, [this] { alcanceMudou(); });
    // Only the user's click searches again; the highlight rule unchecks without a click.
    connect(m_ckDestacar, &QCheckBox::clicked, this, [this] {
        if (m_gridCriterios->topLevelItemCount() > 0) Pesquisa();
    });
    connect(m_ckIgnorarAcentos, &QCheckBox::clicked, this, [this](bool marcado) {
        // A failure to save is shown, but the box keeps its new state for the searches that
        // follow.
        const Resultado<> r = GravaConfiguracao(Configuracao::IgnorarAcentos, marcado);
        if (!r) Mensagem(r.erro(), QStringLiteral("Erro"), mbOk | mbErro);
    });

    // Nothing can be added, removed or searched until a word is typed and a criterion is added.
    m_btnAdicionar->setEnabled(false);
    m_btnRemover->setEnabled(false);
    m_btnPesquisar->setEnabled(false);
    m_cbEOu->setEnabled(false);
    habilitaResultados(false);
    carregaLivros();
    alcanceMudou();
    m_edtPalavra->setFocus();
    // The text is read into memory now, so the first search answers at once.
    const Resultado<> pronto = PreparaPesquisaBiblica();
    // A failure here is only logged. The cache stays empty, so the first search reads again and
    // shows any error to the user.
    if (!pronto) qWarning("PreparaPesquisaBiblica: %s", qUtf8Printable(pronto.erro()));
}

// ---------------------------------------------------------------------------------------

void TfrmPesquisaBiblica::carregaTraducoes()
{
    // The selection is remembered by the translation's abbreviation (the item data); the main text
    // item has no data.
    const QString atual = m_cbTraducao->currentData().toString();
    m_cbTraducao->clear();
    m_cbTraducao->addItem(QStringLiteral("Texto principal"));
    for (const Traducao& t : ListaTraducoes())
        m_cbTraducao->addItem(
            QStringLiteral("%1 - %2").arg(t.abreviacao, t.modulo.descricao.isEmpty() ? t.modulo.nome : t.modulo.descricao),
            t.abreviacao);
    // findData gives -1 when the remembered translation is gone, and qMax falls back to "Texto
    // principal".
    m_cbTraducao->setCurrentIndex(qMax(0, m_cbTraducao->findData(atual)));
    // The combo shows only when at least one translation exists.
    m_cbTraducao->setVisible(m_cbTraducao->count() > 1);
}

void TfrmPesquisaBiblica::carregaLivros()
{
    const auto filtro = FiltroTestamento(qBound(0, m_cbTestamento->currentIndex(), 2));
    const Resultado<ListaLivros> livros = LivrosDoFiltro(filtro);
    // On failure both lists stay as they were.
    if (!livros) {
        Mensagem(livros.erro(), QStringLiteral("Erro"), mbOk | mbErro);
        return;
    }
    // m_codigos runs parallel to m_cbLivro: item i of the combo is the book m_codigos[i].
    m_codigos = livros->siglas;
    {
        // clear and addItems both emit currentIndexChanged; with the blocker, livroMudou runs only
        // once, at the end, over a complete list.
        const QSignalBlocker b(m_cbLivro);
        m_cbLivro->clear();
        m_cbLivro->addItems(livros->nomes);
    }
    m_gridLivros->clear();
    QList<QTreeWidgetItem*> itens;
    for (int i = 0; i < livros->nomes.size(); ++i) {
        auto* item = new QTreeWidgetItem({livros->nomes.at(i), livros->siglas.at(i)});
        // Every book starts unchecked, so reloading clears the selection of books.
        item->setCheckState(0, Qt::Unchecked);
        itens << item;
    }
    m_gridLivros->addTopLevelItems(itens);
    if (m_cbLivro->count() > 0) {
        const QSignalBlocker b(m_cbLivro);
        m_cbLivro->setCurrentIndex(0);
    }
    // This is called directly because the signals above were blocked.
    livroMudou();
}

void TfrmPesquisaBiblica::livroMudou()
{
    const int i = m_cbLivro->currentIndex();
    // An index out of range passes an empty abbreviation to PreencheCapitulos.
    const QString sigla = i >= 0 && i < m_codigos.size() ? m_codigos.at(i) : QString();
    for (QComboBox* c : {m_cbCapIn, m_cbCapFin}) {
        const Resultado<> r = PreencheCapitulos(c, sigla);
        if (!r) qWarning("PreencheCapitulos: %s", qUtf8Printable(r.erro()));
    }
    // The first and last entries make the default range the whole book; empty lists leave both at
    // -1.
    m_cbCapIn->setCurrentIndex(m_cbCapIn->count() > 0 ? 0 : -1);
    m_cbCapFin->setCurrentIndex(m_cbCapFin->count() - 1);
}

void TfrmPesquisaBiblica::alcanceMudou()
{
    m_gpbCapitulos->setVisible(m_rbCapitulosSelecionados->isChecked());
    m_gpbLivros->setVisible(m_rbLivrosSelecionados->isChecked());
}

void TfrmPesquisaBiblica::permiteDestaque()
{
    // Any criterion that is not "contém" turns highlighting off, the rule PermiteDestaque applies
    // to definitions.
    bool permite = true;
    for (int i = 0; i < m_gridCriterios->topLevelItemCount(); ++i)
        if (m_gridCriterios->topLevelItem(i)->text(cxContem) != kContem) permite = false;
    if (!permite) m_ckDestacar->setChecked(false); // setChecked does not emit clicked: no search
    m_ckDestacar->setEnabled(permite);
}

void TfrmPesquisaBiblica::botoesCriterios()
{
    // m_cbEOu is enabled only while the grid has rows, and Adiciona uses that to decide whether a
    // new row gets a connector.
    const bool tem = m_gridCriterios->topLevelItemCount() > 0;
    m_cbEOu->setEnabled(tem);
    m_btnRemover->setEnabled(tem);
    m_btnPesquisar->setEnabled(tem);
}

void TfrmPesquisaBiblica::Adiciona()
{
    // The button and Enter both come here, so an empty word is refused here too.
    if (m_edtPalavra->text().isEmpty()) return;
    auto* item = new QTreeWidgetItem(m_gridCriterios);
    // The first criterion gets a blank connector, read as Nenhum, and later ones get E or OU.
    item->setText(cxEOu, m_cbEOu->isEnabled() ? m_cbEOu->currentText() : QString());
    item->setText(cxContem, m_cbVersiculo->currentText());
    item->setText(cxPalavra, m_edtPalavra->text());
    QFont conector = m_gridCriterios->font();
    conector.setBold(true);
    conector.setUnderline(true);
    item->setFont(cxEOu, conector);
    item->setForeground(cxContem, QColor(0, 0, 255));
    item->setForeground(cxPalavra, QColor(255, 0, 0));
    // A "não contém" just added switches highlighting off.
    permiteDestaque();
    m_edtPalavra->clear();
    botoesCriterios();
    m_edtPalavra->setFocus();
}

void TfrmPesquisaBiblica::Remove()
{
    QTreeWidgetItem* item = m_gridCriterios->currentItem();
    // A current item alone is not enough; it must also be selected.
    if (!item || !item->isSelected()) {
        Aviso(QStringLiteral("Selecione um critério adicionado para poder remover."));
        return;
    }
    delete item;
    // The new first row loses its connector, since the chain starts at a blank connector; e.g.
    // removing A from A, OU B leaves B with none.
    if (QTreeWidgetItem* primeiro = m_gridCriterios->topLevelItem(0)) primeiro->setText(cxEOu, QString());
    botoesCriterios();
    permiteDestaque();
}

void TfrmPesquisaBiblica::Limpa()
{
    m_gridCriterios->clear();
    m_cbEOu->setEnabled(false);
    // Adicionar follows the field, which Limpa leaves untouched.
    m_btnAdicionar->setEnabled(!m_edtPalavra->text().isEmpty());
    m_btnRemover->setEnabled(false);
    m_btnPesquisar->setEnabled(false);
    // With the grid empty the highlight box is enabled again, but it is not checked again.
    permiteDestaque();
}

void TfrmPesquisaBiblica::NovaPesquisa()
{
    Limpa();
    // The results, the footer and the result buttons are cleared as well as the criteria.
    m_modelo->limpa();
    m_lbRodape->clear();
    habilitaResultados(false);
    m_edtPalavra->setFocus();
}

void TfrmPesquisaBiblica::habilitaResultados(bool sim)
{
    m_btnSalvarPesquisa->setEnabled(sim);
    m_btnCopiar->setEnabled(sim);
    m_btnLer->setEnabled(sim);
}

DefinicaoPesquisa TfrmPesquisaBiblica::definicao() const
{
    DefinicaoPesquisa d;
    d.testamento = FiltroTestamento(qBound(0, m_cbTestamento->currentIndex(), 2));
    d.qualquerParte = m_ckQualquerParte->isChecked();
    d.ignorarAcentos = m_ckIgnorarAcentos->isChecked();
    for (int i = 0; i < m_gridCriterios->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_gridCriterios->topLevelItem(i);
        CriterioPesquisa c;
        const QString conector = item->text(cxEOu);
        // A blank connector is Nenhum, "OU" is Ou, and anything else is E.
        c.conector = conector.isEmpty()                 ? ConectorCriterio::Nenhum
                     : conector == QStringLiteral("OU") ? ConectorCriterio::Ou
                                                        : ConectorCriterio::E;
        c.condicao = item->text(cxContem) == kContem ? CondicaoCriterio::Contem : CondicaoCriterio::NaoContem;
        c.palavra = item->text(cxPalavra);
        d.criterios << c;
    }
    if (m_rbCapitulosSelecionados->isChecked()) {
        d.alcance = AlcancePesquisa::CapitulosDoLivro;
        const int i = m_cbLivro->currentIndex();
        d.livro = i >= 0 && i < m_codigos.size() ? m_codigos.at(i) : QString();
        // Chapters come from the combo texts, and an empty combo gives 0.
        d.capituloInicial = m_cbCapIn->currentText().toInt();
        d.capituloFinal = m_cbCapFin->currentText().toInt();
    } else if (m_rbLivrosSelecionados->isChecked()) {
        d.alcance = AlcancePesquisa::LivrosSelecionados;
        for (int i = 0; i < m_gridLivros->topLevelItemCount(); ++i)
            if (m_gridLivros->topLevelItem(i)->checkState(0) == Qt::Checked)
                d.livros << m_gridLivros->topLevelItem(i)->text(1);
    }
    return d;
}

void TfrmPesquisaBiblica::Pesquisa()
{
    const DefinicaoPesquisa d = definicao();
    // This is checked before searching, so the user gets a warning rather than an empty result.
    if (d.alcance == AlcancePesquisa::LivrosSelecionados && d.livros.isEmpty()) {
        Aviso(QStringLiteral("Selecione os livros que você deseja utilizar na pesquisa."));
        m_gridLivros->setFocus();
        return;
    }
    // The wait cursor is restored before any message box appears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString traducao = m_cbTraducao->currentData().toString();
    // The result needs an initial value; every branch below assigns it.
    Resultado<QList<VersiculoEncontrado>> r = Falha(QString());
    // Empty data means the main text on the default connection; a translation is opened first and
    // then searched through its own connection. The cache holds one text, so switching between
    // texts reads again on the next search.
    if (traducao.isEmpty())
        r = PesquisaBiblica(d);
    else if (const Resultado<> aberta = AbreTraducao(traducao); !aberta)
        r = aberta.falha();
    else
        r = PesquisaBiblica(d, ConexaoTraducao(traducao));
    QApplication::restoreOverrideCursor();
    if (!r) {
        // Nothing on screen changes; the window stays usable.
        Mensagem(r.erro(), QStringLiteral("Erro"), mbOk | mbErro);
        return;
    }
    // The count is taken before the rows are moved into the model.
    const int quantos = int(r->size());
    DestaqueRelatorio destaque;
    destaque.destacar = m_ckDestacar->isChecked();
    // The words are empty when any criterion is "não contém".
    destaque.palavras = PalavrasDestacadas(d.criterios);
    destaque.qualquerParte = d.qualquerParte;
    destaque.ignorarAcentos = d.ignorarAcentos;
    // The model keeps the highlight settings with the rows; destaqueRelatorio reads them later, so
    // the report paints with the settings of the search that found the rows.
    m_modelo->define(std::move(*r), destaque);
    m_lbRodape->setText(QString::number(quantos) + QStringLiteral(" referência(s) encontradas."));
    habilitaResultados(true);
}

void TfrmPesquisaBiblica::LerCapitulo()
{
    // The view's row is the row of m_modelo->linhas().
    const QModelIndex atual = m_gridResultados->currentIndex();
    if (!atual.isValid()) {
        Aviso(QStringLiteral("Selecione um versículo da lista para poder ler o capítulo."));
        return;
    }
    const VersiculoEncontrado& v = m_modelo->linhas().at(atual.row());
    const QString nome = v.nome;
    const int capitulo = v.capitulo;
    // Nothing happens when AbreJanelaUnica returns no window.
    if (auto* janela = AbreJanelaUnica<TfrmBibliaReferencia>()) janela->SelecionaCapitulo(nome, capitulo - 1);
}

CabecalhoRelatorioPesquisa TfrmPesquisaBiblica::cabecalhoRelatorio() const
{
    CabecalhoRelatorioPesquisa c;
    // The header is read from the current widgets when the report is made, not from the shown
    // search; options changed after searching change the header but not the rows.
    c.data = Relogio::Hoje();
    c.testamento = m_cbTestamento->currentText();
    c.qualquerParte = m_ckQualquerParte->isChecked();
    QStringList marcados;
    for (int i = 0; i < m_gridLivros->topLevelItemCount(); ++i)
        if (m_gridLivros->topLevelItem(i)->checkState(0) == Qt::Checked)
            marcados << m_gridLivros->topLevelItem(i)->text(0);
    const AlcancePesquisa alcance = m_rbCapitulosSelecionados->isChecked() ? AlcancePesquisa::CapitulosDoLivro
                                    : m_rbLivrosSelecionados->isChecked()
                                        ? AlcancePesquisa::LivrosSelecionados
                                        : AlcancePesquisa::TodaBiblia;
    c.pesquisaEm = TextoPesquisaEm(alcance, m_cbLivro->currentText(), m_cbCapIn->currentText().toInt(),
                                   m_cbCapFin->currentText().toInt(), marcados);
    for (int i = 0; i < m_gridCriterios->topLevelItemCount(); ++i)
        c.palavras << m_gridCriterios->topLevelItem(i)->text(cxPalavra);
    c.site = Parametros().site;
    return c;
}

DestaqueRelatorio TfrmPesquisaBiblica::destaqueRelatorio() const
{
    DestaqueRelatorio d = m_modelo->destaque();
    // Painting happens only when the search had it on and the box is still checked.
    d.destacar = d.destacar && m_ckDestacar->isChecked();
    return d;
}

void TfrmPesquisaBiblica::mostraStatus(int total)
{
    // The range is at least 0 to 1, since a bar with equal minimum and maximum shows a busy
    // indicator instead.
    m_pgbStatus->setRange(0, qMax(1, total));
    m_pgbStatus->setValue(0);
    centralizaStatus();
    m_pnlStatus->show();
    // Raised so the panel stays above the window's other children.
    m_pnlStatus->raise();
}

void TfrmPesquisaBiblica::escondeStatus()
{
    m_pgbStatus->reset();
    m_pnlStatus->hide();
}

ProgressoRelatorio TfrmPesquisaBiblica::progresso()
{
    return [this](int feitos, int total) {
        // Below kRelatorioLongo the panel is not shown, so there is nothing to update.
        if (total < kRelatorioLongo) return;
        // The bar is updated every 100 results and at the end; e.g. 1234 results update at 100,
        // 200 … 1200 and 1234.
        if (feitos % 100 != 0 && feitos != total) return;
        m_pgbStatus->setValue(feitos);
        // Repaint only: the report is composed from a copy of the rows, but a click meanwhile
        // would wait for nothing.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
}

void TfrmPesquisaBiblica::CopiaTexto()
{
    const QList<VersiculoEncontrado> linhas = m_modelo->linhas();
    // The threshold is the one progresso checks, so the panel shows exactly when updates happen.
    if (linhas.size() >= kRelatorioLongo) mostraStatus(int(linhas.size()));
    const QString texto = TextoRelatorioPesquisa(cabecalhoRelatorio(), linhas, progresso());
    escondeStatus();
    QGuiApplication::clipboard()->setText(texto);
}

void TfrmPesquisaBiblica::SalvaPesquisa()
{
    // The suggested file lives in the Pesquisas folder under the program's folder.
    const QString pasta = PastaPrograma() + QStringLiteral("Pesquisas/Pesquisa.rtf");
    const QString arquivo = EscolheArquivoSalvar(this, QStringLiteral("Salvar Pesquisa"), pasta,
                                                 QStringLiteral("Arquivos RTF (*.rtf)"));
    // An empty name means the user cancelled.
    if (arquivo.isEmpty()) return;
    const QList<VersiculoEncontrado> linhas = m_modelo->linhas();
    if (linhas.size() >= kRelatorioLongo) mostraStatus(int(linhas.size()));
    const Resultado<> r =
        GravaRelatorioRTF(arquivo, cabecalhoRelatorio(), linhas, destaqueRelatorio(), progresso());
    escondeStatus();
    if (!r)
        Mensagem(QStringLiteral("Não foi possível salvar a pesquisa em <b>") + arquivo +
                     QStringLiteral("</b>.\n") + r.erro(),
                 kAtencao, mbOk | mbExclamacao);
}

// ---------------------------------------------------------------------------------------

void TfrmPesquisaBiblica::centralizaStatus()
{
    // The panel is centred in the window, on every resize and show.
    m_pnlStatus->move((width() - m_pnlStatus->width()) / 2, (height() - m_pnlStatus->height()) / 2);
}

void TfrmPesquisaBiblica::resizeEvent(QResizeEvent* e)
{
    TfrmBaseGeral::resizeEvent(e);
    centralizaStatus();
}

void TfrmPesquisaBiblica::showEvent(QShowEvent* e)
{
    TfrmBaseGeral::showEvent(e);
    centralizaStatus();
}

bool TfrmPesquisaBiblica::eventFilter(QObject* objeto, QEvent* e)
{
    if (objeto == m_pnlBotoes && e->type() == QEvent::Resize) {
        // The four buttons share the bar; "Nova Pesquisa" is 2 pixels narrower.
        const int largura = qRound(m_pnlBotoes->width() / 4.0);
        m_btnSalvarPesquisa->setFixedWidth(largura);
        m_btnLer->setFixedWidth(largura);
        m_btnCopiar->setFixedWidth(largura);
        m_btnNovaPesquisa->setFixedWidth(qMax(0, largura - 2));
    }
    // The event is passed on, not consumed, so the bar still handles its resize.
    return TfrmBaseGeral::eventFilter(objeto, e);
}
