/*
 * Runs the advanced search for one table: the user builds conditions one at a time from a field, a
 * criterion, a value and an E/OU connector, and each condition appears as a clickable
 * TfrmFiltro_Painel strip. m_paineis and m_condicoes are parallel lists kept in step by index, and
 * Remover drops matching entries from both. Localizar joins the conditions with the fields ticked
 * under "Mostrar Campos" into a paged query, which ModeloPaginado opens for the grid; column 0 of
 * the result is the record code that codigoEscolhido reads after Selecionar accepts. Saved
 * searches keep the field, the criterion and the shown fields, and while one is being named, every
 * widget in m_travados is disabled.
 */
#include "kit/frmpesquisa.h"

#include "base/rtf.h"
#include "kit/dialogos.h"
#include "kit/formularios.h"
#include "kit/frmajuda.h"
#include "kit/janelas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSqlQuery>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Item data role on the "Mostrar Campos" entries holding the field's code, matched against
// CampoBusca::codigo.
const int kPapelCodigo = Qt::UserRole + 1;

// Memo columns show their plain text (the rich ones are stored as RTF), on one line.
class DelegadoMemo : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Text that starts as RTF is turned into plain text, or into an empty string if the conversion
    // fails. Line breaks become spaces so a row stays one line high, and at most 500 characters
    // are handed on.
    QString displayText(const QVariant& valor, const QLocale& local) const override
    {
        QString t = valor.toString();
        if (t.startsWith(QLatin1String("{\\rtf"))) t = TextoSimplesRTF(t.toUtf8()).valorOu({});
        t.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        return QStyledItemDelegate::displayText(t.left(500), local);
    }
};

// Dates are stored as ISO text; the grid shows them the Brazilian way.
class DelegadoData : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // A value with a time part shows as day/month/year hours:minutes, without the seconds; a date
    // alone shows as day/month/year; anything else falls back to the default display.
    QString displayText(const QVariant& valor, const QLocale& local) const override
    {
        const QString t = valor.toString();
        const QDateTime dt = QDateTime::fromString(t.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (dt.isValid()) return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
        const QDate d = QDate::fromString(t.left(10), Qt::ISODate);
        if (d.isValid()) return d.toString(QStringLiteral("dd/MM/yyyy"));
        return QStyledItemDelegate::displayText(valor, local);
    }
};

// Must run while the model still has the columns of the result being replaced, so every delegate
// of that result is deleted. Deleting a column that has no delegate deletes a null pointer and
// does nothing.
void TiraDelegados(QTableView* grid)
{
    for (int i = 0; i < grid->model()->columnCount(); ++i) {
        delete grid->itemDelegateForColumn(i);
        grid->setItemDelegateForColumn(i, nullptr);
    }
}

} // namespace

// ---- Condition strip -------------------------------------------------------------------

TfrmFiltro_Painel::TfrmFiltro_Painel(const QString& conector, const QString& campo, const QString& criterio,
                                     const QString& valor, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("frmFiltro_Painel"));
    setAutoFillBackground(true);
    QPalette p = palette();
    // Base colour as the background; Adicionar sets it again once the strip is in the window.
    p.setColor(QPalette::Window, p.color(QPalette::Base)); // light grey until added: the window colour
    setPalette(p);
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(6, 2, 6, 2);
    l->setSpacing(4);
    m_lbConector = Rotulo(conector, this);
    m_lbConector->setObjectName(QStringLiteral("lbConector"));
    m_lbCampo = Rotulo(campo, this);
    m_lbCampo->setObjectName(QStringLiteral("lbCampo"));
    QFont f = m_lbCampo->font();
    f.setBold(true);
    f.setUnderline(true);
    m_lbCampo->setFont(f);
    m_lbCriterio = Rotulo(criterio, this);
    m_lbCriterio->setObjectName(QStringLiteral("lbCriterio"));
    m_lbCriterio->setStyleSheet(QStringLiteral("color: blue;"));
    // The value is shown between double quotes.
    m_lbValor = Rotulo(QLatin1Char('"') + valor + QLatin1Char('"'), this);
    m_lbValor->setObjectName(QStringLiteral("lbValor"));
    m_lbValor->setStyleSheet(QStringLiteral("color: red;"));
    l->addWidget(m_lbConector);
    l->addWidget(m_lbCampo);
    l->addWidget(m_lbCriterio);
    l->addWidget(m_lbValor, 1);
    // The labels let mouse clicks through, so a click anywhere on the strip reaches
    // mousePressEvent and toggles the selection.
    for (QLabel* r : {m_lbConector, m_lbCampo, m_lbCriterio, m_lbValor})
        r->setAttribute(Qt::WA_TransparentForMouseEvents);
    setCursor(Qt::PointingHandCursor);
}

void TfrmFiltro_Painel::defineSelecionado(bool sim)
{
    // No repaint or signal when the state does not change.
    if (m_selecionado == sim) return;
    m_selecionado = sim;
    update();
    emit selecaoMudou();
}

QString TfrmFiltro_Painel::textoMostrado() const
{
    // The connector already ends in a space ("e " or "ou ") and is empty on the first strip, so
    // nothing is added after it.
    return m_lbConector->text() + m_lbCampo->text() + QLatin1Char(' ') + m_lbCriterio->text() +
           QLatin1Char(' ') + m_lbValor->text();
}

void TfrmFiltro_Painel::mousePressEvent(QMouseEvent* e)
{
    // Each click toggles the selection; TfrmPesquisa::avaliaBotoes listens to selecaoMudou to
    // enable Remover.
    QFrame::mousePressEvent(e);
    defineSelecionado(!m_selecionado);
}

void TfrmFiltro_Painel::paintEvent(QPaintEvent* e)
{
    QFrame::paintEvent(e);
    // A selected strip gets a dotted outline one pixel inside its edge.
    if (!m_selecionado) return;
    QPainter p(this);
    p.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// ---- Search window ---------------------------------------------------------------------

TfrmPesquisa::TfrmPesquisa(const QString& tabela, QWidget* parent) : TfrmBaseModal(parent), m_tabela(tabela)
{
    setObjectName(QStringLiteral("frmPesquisa"));
    setWindowTitle(QStringLiteral("Busca Avançada"));
    DefineAjuda(this, 0, QStringLiteral("pesquisa"));

    auto* principal = new QVBoxLayout(pnlFundo());
    principal->setContentsMargins(8, 8, 8, 8);

    auto* gbCriterios = new QGroupBox(QStringLiteral("Critérios de Busca"), pnlFundo());
    gbCriterios->setObjectName(QStringLiteral("gbCriterios"));
    auto* g = new QGridLayout(gbCriterios);
    m_cboxCampo = new QComboBox(gbCriterios);
    m_cboxCampo->setObjectName(QStringLiteral("cboxCampo"));
    m_cboxTipo = new QComboBox(gbCriterios);
    m_cboxTipo->setObjectName(QStringLiteral("cboxTipo"));
    m_cboxTipo->addItems(TextosCriterios());
    m_edtValor = new QComboBox(gbCriterios);
    m_edtValor->setObjectName(QStringLiteral("edtValor"));
    m_edtValor->setMinimumWidth(200);
    // The value box is filtered for focus loss, Enter and grid navigation keys; the filter is also
    // put on its line edit in configuraValor.
    m_edtValor->installEventFilter(this);
    m_cboxEOU = new QComboBox(gbCriterios);
    m_cboxEOU->setObjectName(QStringLiteral("cboxEOU"));
    m_btnAdicionar = new QPushButton(QStringLiteral("Adicionar"), gbCriterios);
    m_btnAdicionar->setObjectName(QStringLiteral("btnAdicionar"));
    m_btnRemover = new QPushButton(QStringLiteral("Remover"), gbCriterios);
    m_btnRemover->setObjectName(QStringLiteral("btnRemover"));
    g->addWidget(Rotulo(QStringLiteral("Campo"), gbCriterios), 0, 0);
    g->addWidget(Rotulo(QStringLiteral("Critério"), gbCriterios), 0, 1);
    g->addWidget(Rotulo(QStringLiteral("Valor para Pesquisa"), gbCriterios), 0, 2);
    g->addWidget(m_cboxCampo, 1, 0);
    g->addWidget(m_cboxTipo, 1, 1);
    g->addWidget(m_edtValor, 1, 2);
    g->addWidget(m_cboxEOU, 1, 3);
    g->addWidget(m_btnAdicionar, 1, 4);
    g->addWidget(m_btnRemover, 1, 5);

    m_scCriterios = new QScrollArea(gbCriterios);
    m_scCriterios->setObjectName(QStringLiteral("scCriterios"));
    m_scCriterios->setWidgetResizable(true);
    m_scCriterios->setMinimumHeight(90);
    // The condition strips go into this layout above its trailing stretch, which keeps them packed
    // at the top.
    auto* conteudo = new QWidget;
    m_layoutCriterios = new QVBoxLayout(conteudo);
    m_layoutCriterios->setContentsMargins(2, 2, 2, 2);
    m_layoutCriterios->setSpacing(2);
    m_layoutCriterios->addStretch();
    m_scCriterios->setWidget(conteudo);
    g->addWidget(m_scCriterios, 2, 0, 1, 6);

    auto* linhaBuscas = new QHBoxLayout;
    m_cbbBuscasSalvas = new QComboBox(gbCriterios);
    m_cbbBuscasSalvas->setObjectName(QStringLiteral("cbbBuscasSalvas"));
    m_btnSalvarBusca =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), QString(), gbCriterios);
    m_btnSalvarBusca->setObjectName(QStringLiteral("btnSalvarBusca"));
    AplicaHint(m_btnSalvarBusca, QStringLiteral("Salva os critérios desta busca"));
    m_btnApagarBusca = new QPushButton(style()->standardIcon(QStyle::SP_TrashIcon), QString(), gbCriterios);
    m_btnApagarBusca->setObjectName(QStringLiteral("btnApagarBusca"));
    AplicaHint(m_btnApagarBusca, QStringLiteral("Apagar busca salva"));
    linhaBuscas->addWidget(Rotulo(QStringLiteral("Buscas Salvas"), gbCriterios));
    linhaBuscas->addWidget(m_cbbBuscasSalvas, 1);
    linhaBuscas->addWidget(m_btnSalvarBusca);
    linhaBuscas->addWidget(m_btnApagarBusca);
    g->addLayout(linhaBuscas, 3, 0, 1, 6);

    m_pnlSalvarBusca = new QFrame(gbCriterios);
    m_pnlSalvarBusca->setObjectName(QStringLiteral("pnlSalvarBusca"));
    auto* ls = new QHBoxLayout(m_pnlSalvarBusca);
    ls->setContentsMargins(0, 0, 0, 0);
    m_edtDescricaoBusca = new QLineEdit(m_pnlSalvarBusca);
    m_edtDescricaoBusca->setObjectName(QStringLiteral("edtDescricaoBusca"));
    m_ckPadrao = new QCheckBox(QStringLiteral("Usar essa busca por padrão"), m_pnlSalvarBusca);
    m_ckPadrao->setObjectName(QStringLiteral("ckPadrao"));
    m_btnConfirmaSalvar = new QPushButton(QStringLiteral("&Salvar"), m_pnlSalvarBusca);
    m_btnConfirmaSalvar->setObjectName(QStringLiteral("btnConfirmaSalvar"));
    m_btnCancelaSalvar = new QPushButton(QStringLiteral("&Cancelar"), m_pnlSalvarBusca);
    m_btnCancelaSalvar->setObjectName(QStringLiteral("btnCancelaSalvar"));
    ls->addWidget(Rotulo(QStringLiteral("Descrição da Busca"), m_pnlSalvarBusca));
    ls->addWidget(m_edtDescricaoBusca, 1);
    ls->addWidget(m_ckPadrao);
    ls->addWidget(m_btnConfirmaSalvar);
    ls->addWidget(m_btnCancelaSalvar);
    m_pnlSalvarBusca->hide();
    g->addWidget(m_pnlSalvarBusca, 4, 0, 1, 6);
    principal->addWidget(gbCriterios);

    auto* meio = new QHBoxLayout;
    m_grid = new QTableView(pnlFundo());
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->setAlternatingRowColors(true);
    m_grid->installEventFilter(this);
    m_resultado = new ModeloPaginado(this);
    m_grid->setModel(m_resultado);
    meio->addWidget(m_grid, 1);
    auto* gbMostrar = new QGroupBox(QStringLiteral("Mostrar Campos"), pnlFundo());
    gbMostrar->setObjectName(QStringLiteral("gbMostrar"));
    auto* lm = new QVBoxLayout(gbMostrar);
    m_cblCampos = new QListWidget(gbMostrar);
    m_cblCampos->setObjectName(QStringLiteral("cblCampos"));
    lm->addWidget(m_cblCampos);
    gbMostrar->setFixedWidth(190);
    meio->addWidget(gbMostrar);
    principal->addLayout(meio, 1);
    m_lbResultado = new QLabel(pnlFundo());
    m_lbResultado->setObjectName(QStringLiteral("lbResultado"));
    principal->addWidget(m_lbResultado);

    m_btnLocalizar = new QPushButton(QStringLiteral("Localizar"));
    m_btnLocalizar->setObjectName(QStringLiteral("btnLocalizar"));
    m_btnLimpar = new QPushButton(QStringLiteral("Limpar resultado"));
    m_btnLimpar->setObjectName(QStringLiteral("btnLimpar"));
    m_btnSelecionar = new QPushButton(QStringLiteral("&Selecionar"));
    m_btnSelecionar->setObjectName(QStringLiteral("btnSelecionar"));
    AplicaHint(m_btnSelecionar, QStringLiteral("Clique para abrir o cadastro selecionado na lista"));
    adicionaBotao(m_btnLocalizar);
    adicionaBotao(m_btnLimpar);
    adicionaBotao(m_btnSelecionar);
    // No button is default or auto-default, so Enter is handled only by eventFilter and
    // keyPressEvent and never closes the window through a button.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    // Widgets locked while a search is being named: the direct children of the criteria box except
    // the save panel, the grid, the field list and the bottom buttons.
    m_travados = {gbMostrar, m_grid, m_btnLocalizar, m_btnLimpar, m_btnSelecionar, btnFechar()};
    for (QWidget* w : gbCriterios->findChildren<QWidget*>())
        if (w != m_pnlSalvarBusca && !m_pnlSalvarBusca->isAncestorOf(w) && w->parentWidget() == gbCriterios)
            m_travados << w;

    // Fields of the catalogue: the field list and "Mostrar Campos", both by running number.
    const Resultado<QList<CampoBusca>> campos = CamposDaPesquisa(m_tabela);
    // On failure the error is shown and the window opens with no fields.
    if (!campos) Mensagem(campos.erro(), QStringLiteral("Erro"), mbErro);
    m_campos = campos.valorOu({});
    // The field combo stores the code as item data, which campoAtual looks up; the list items
    // start unticked.
    for (const CampoBusca& c : std::as_const(m_campos)) {
        m_cboxCampo->addItem(c.labelCampo, c.codigo);
        auto* item = new QListWidgetItem(c.labelCampo, m_cblCampos);
        item->setData(kPapelCodigo, c.codigo);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }

    connect(m_cboxCampo, &QComboBox::currentIndexChanged, this, [this] { configuraValor(); });
    connect(m_cboxTipo, &QComboBox::currentIndexChanged, this, [this] { ajustaCriterio(); });
    connect(m_btnAdicionar, &QPushButton::clicked, this, &TfrmPesquisa::Adicionar);
    connect(m_btnRemover, &QPushButton::clicked, this, &TfrmPesquisa::Remover);
    connect(m_btnLocalizar, &QPushButton::clicked, this, &TfrmPesquisa::Localizar);
    connect(m_btnLimpar, &QPushButton::clicked, this, &TfrmPesquisa::Limpar);
    connect(m_btnSelecionar, &QPushButton::clicked, this, &TfrmPesquisa::Selecionar);
    connect(m_grid, &QTableView::doubleClicked, this, &TfrmPesquisa::Selecionar);
    connect(m_btnSalvarBusca, &QPushButton::clicked, this, &TfrmPesquisa::SalvarBusca);
    connect(m_btnConfirmaSalvar, &QPushButton::clicked, this, &TfrmPesquisa::ConfirmaSalvarBusca);
    connect(m_btnCancelaSalvar, &QPushButton::clicked, this, &TfrmPesquisa::CancelaSalvarBusca);
    connect(m_btnApagarBusca, &QPushButton::clicked, this, &TfrmPesquisa::ApagarBusca);
    connect(m_cbbBuscasSalvas, &QComboBox::activated, this, &TfrmPesquisa::AplicaBuscaSalva);
    connect(m_edtValor, &QComboBox::currentTextChanged, this, [this] { avaliaBotoes(); });

    m_cboxEOU->setEnabled(false);
    m_btnSelecionar->setEnabled(false);
    m_btnLimpar->setEnabled(false);
    m_btnRemover->setEnabled(false);
    // The first field is selected by hand and configuraValor is then called anyway, so the value
    // box is set up even when the index does not change.
    if (!m_campos.isEmpty()) m_cboxCampo->setCurrentIndex(0);
    configuraValor();
    carregaBuscasSalvas();
    resize(860, 560);
}

const CampoBusca* TfrmPesquisa::campoAtual() const
{
    // Returns a pointer into m_campos, or null when no field is selected.
    const int codigo = m_cboxCampo->currentData().toInt();
    for (const CampoBusca& c : m_campos)
        if (c.codigo == codigo) return &c;
    return nullptr;
}

qint64 TfrmPesquisa::codigoEscolhido() const
{
    const QModelIndex i = m_grid->currentIndex();
    if (!i.isValid()) return 0;
    // Column 0 of the current row holds the code; 0 when no row is current.
    return m_resultado->index(i.row(), 0).data().toLongLong();
}

void TfrmPesquisa::configuraValor()
{
    const CampoBusca* c = campoAtual();
    // A field with options becomes a fixed, non-editable list with the first option chosen; any
    // other field gets a free text box. Only the editable form has a lineEdit, which is why it is
    // checked before use.
    m_edtValor->clear();
    m_edtValor->setEditable(true);
    if (c && !c->opcoes.isEmpty()) {
        m_edtValor->setEditable(false);
        m_edtValor->addItems(c->listaOpcoes());
        m_edtValor->setCurrentIndex(0);
    }
    if (QLineEdit* le = m_edtValor->lineEdit()) {
        le->clear();
        le->installEventFilter(this);
        const TipoCampoBusca tipo = c ? c->tipoBusca() : TipoCampoBusca::String;
        const bool direita = tipo == TipoCampoBusca::DateTime || tipo == TipoCampoBusca::Integer ||
                             tipo == TipoCampoBusca::Float;
        le->setAlignment(direita ? Qt::AlignRight : Qt::AlignLeft);
        // Float fields take a comma as the decimal mark: a typed dot is replaced at once and the
        // cursor is kept where it was.
        if (tipo == TipoCampoBusca::Float)
            connect(le, &QLineEdit::textEdited, this, [le](const QString& t) {
                if (!t.contains(QLatin1Char('.'))) return;
                const int pos = le->cursorPosition();
                le->setText(QString(t).replace(QLatin1Char('.'), QLatin1Char(',')));
                le->setCursorPosition(pos);
            });
    }
    ajustaCriterio();
    avaliaBotoes();
}

void TfrmPesquisa::ajustaCriterio()
{
    const CampoBusca* c = campoAtual();
    if (!c) return;
    // CriterioParaTipo gives the criterion index that fits the field's type; the combo is only
    // changed when the current one differs.
    const int certo = CriterioParaTipo(c->tipoBusca(), m_cboxTipo->currentIndex());
    if (certo != m_cboxTipo->currentIndex()) m_cboxTipo->setCurrentIndex(certo);
}

bool TfrmPesquisa::validaValor()
{
    const CampoBusca* c = campoAtual();
    QLineEdit* le = m_edtValor->lineEdit();
    // Nothing to check without a field or with a fixed list.
    if (!c || !le) return true; // a fixed list holds only valid values
    QString valor = le->text();
    switch (ValidaValorBusca(c->tipoBusca(), valor)) {
    case ValidacaoValor::Valido:
        return true;
    // ValidaValorBusca may complete the value it was given; the completed text replaces what was
    // typed.
    case ValidacaoValor::Completado:
        le->setText(valor);
        return true;
    case ValidacaoValor::Invalido:
        break;
    }
    // Cleared before the message: the box showing takes the focus, and the focus leaving the
    // value box must not find the bad value and say it again.
    le->clear();
    Mensagem(QStringLiteral("O valor digitado não é válido !!"), QStringLiteral("Erro"), mbErro);
    m_edtValor->setFocus();
    return false;
}

void TfrmPesquisa::avaliaBotoes()
{
    const CampoBusca* c = campoAtual();
    const bool temLista = c && !c->opcoes.isEmpty();
    // Adicionar needs a field and either a fixed list or a value that is not blank.
    m_btnAdicionar->setEnabled(c && (temLista || !m_edtValor->currentText().trimmed().isEmpty()));
    bool algum = false;
    for (TfrmFiltro_Painel* p : std::as_const(m_paineis))
        algum = algum || p->selecionado();
    m_btnRemover->setEnabled(algum);
    m_btnApagarBusca->setEnabled(m_cbbBuscasSalvas->count() > 0);
}

void TfrmPesquisa::Adicionar()
{
    const CampoBusca* c = campoAtual();
    // Also guards the Enter path in eventFilter, which can call this while the button is disabled.
    if (!c || !m_btnAdicionar->isEnabled()) return;
    if (!validaValor()) return;
    const bool temLista = !c->opcoes.isEmpty();
    const Resultado<CondicaoBusca> cond =
        MontaCondicao(*c, m_cboxTipo->currentIndex(), m_edtValor->currentText(), temLista,
                      m_cboxEOU->currentText() == QLatin1String("OU"));
    if (!cond) {
        Mensagem(cond.erro(), QStringLiteral("Erro"), mbErro);
        return;
    }
    // The first condition has no connector; later ones show "e " or "ou " from the E/OU combo.
    const QString conector =
        m_paineis.isEmpty() ? QString() : (cond->ou ? QStringLiteral("ou ") : QStringLiteral("e "));
    auto* painel =
        new TfrmFiltro_Painel(conector, cond->labelCampo, cond->textoCriterio, cond->valorMostrado);
    // Inserted before the last item, the stretch, so strips are listed in the order they were
    // added.
    m_layoutCriterios->insertWidget(m_layoutCriterios->count() - 1, painel);
    QPalette p = painel->palette();
    p.setColor(QPalette::Window, palette().color(QPalette::Base));
    painel->setPalette(p);
    connect(painel, &TfrmFiltro_Painel::selecaoMudou, this, [this] { avaliaBotoes(); });
    m_paineis << painel;
    // Same index as the panel, which Remover and Localizar rely on.
    m_condicoes << *cond;

    // The E/OU choice is filled only once and goes back to E after each condition.
    if (m_cboxEOU->count() == 0) m_cboxEOU->addItems({QStringLiteral("E"), QStringLiteral("OU")});
    m_cboxEOU->setCurrentIndex(0);
    m_cboxEOU->setEnabled(true);
    // The condition's field is ticked under "Mostrar Campos" so it shows in the result.
    for (int i = 0; i < m_cblCampos->count(); ++i)
        if (m_cblCampos->item(i)->data(kPapelCodigo).toInt() == c->codigo)
            m_cblCampos->item(i)->setCheckState(Qt::Checked);
    if (QLineEdit* le = m_edtValor->lineEdit()) le->clear();
    avaliaBotoes();
}

void TfrmPesquisa::Remover()
{
    // Walks backwards so takeAt and removeAt leave the indices still to visit unchanged.
    for (int i = m_paineis.size() - 1; i >= 0; --i) {
        if (!m_paineis.at(i)->selecionado()) continue;
        delete m_paineis.takeAt(i);
        m_condicoes.removeAt(i);
    }
    // The new first condition has nothing before it, so its connector text and its OU flag are
    // cleared.
    if (!m_paineis.isEmpty()) {
        m_paineis.first()->lbConector()->clear();
        m_condicoes.first().ou = false;
    } else {
        m_cboxEOU->clear();
    }
    m_cboxEOU->setEnabled(!m_paineis.isEmpty());
    avaliaBotoes();
}

void TfrmPesquisa::Localizar()
{
    // A value typed but not yet added is added as the only condition before searching.
    if (m_paineis.isEmpty() && m_btnAdicionar->isEnabled()) Adicionar();
    if (m_paineis.isEmpty()) {
        Mensagem(QStringLiteral("Não foi selecionado nenhum critério de busca !!"), QStringLiteral("Erro"),
                 mbErro);
        return;
    }
    QList<CampoBusca> mostrados;
    bool algum = false;
    for (int i = 0; i < m_cblCampos->count(); ++i)
        algum = algum || m_cblCampos->item(i)->checkState() == Qt::Checked;
    // With nothing ticked the first field is ticked, so the result has at least one column beyond
    // the code.
    if (!algum && m_cblCampos->count() > 0) m_cblCampos->item(0)->setCheckState(Qt::Checked);
    // Shown columns follow the list's order, not the order in which they were ticked.
    for (int i = 0; i < m_cblCampos->count(); ++i) {
        if (m_cblCampos->item(i)->checkState() != Qt::Checked) continue;
        const int codigo = m_cblCampos->item(i)->data(kPapelCodigo).toInt();
        for (const CampoBusca& c : std::as_const(m_campos))
            if (c.codigo == codigo) mostrados << c;
    }

    const Resultado<ConsultaPaginada> consulta =
        MontaConsultaBuscaPaginada(m_tabela, mostrados, m_condicoes, UsuarioDaBusca(m_tabela));
    if (!consulta) {
        m_ultimaConsulta = {};
        Mensagem(consulta.erro(), QStringLiteral("Erro"), mbErro);
        return;
    }
    m_ultimaConsulta = ConsultaDaBusca(*consulta);
    // Painting is off while the model and the columns are rebuilt; the error path below turns it
    // back on.
    setUpdatesEnabled(false);
    TiraDelegados(m_grid); // the previous result's, with it
    // One count and the first page; the grid reads the other rows as it shows them.
    if (const Resultado<> r = m_resultado->abre(*consulta); !r) {
        setUpdatesEnabled(true);
        Mensagem(r.erro(), QStringLiteral("Erro"), mbErro);
        return;
    }

    m_resultado->setHeaderData(0, Qt::Horizontal, QStringLiteral("Código"));
    m_grid->setColumnWidth(0, 50);
    const int w = m_grid->fontMetrics().horizontalAdvance(QLatin1Char('w'));
    // Result column i+1 is shown field i. The width is the field's size in 'w' characters, at
    // least 40 pixels: size 10 with an 8-pixel 'w' gives 80.
    for (int i = 0; i < mostrados.size(); ++i) {
        m_resultado->setHeaderData(i + 1, Qt::Horizontal, mostrados.at(i).labelCampo);
        m_grid->setColumnWidth(i + 1, qMax(40, mostrados.at(i).tamanho * w));
        if (mostrados.at(i).tipoBusca() == TipoCampoBusca::Memo)
            m_grid->setItemDelegateForColumn(i + 1, new DelegadoMemo(m_grid));
        else if (mostrados.at(i).tipoBusca() == TipoCampoBusca::DateTime)
            m_grid->setItemDelegateForColumn(i + 1, new DelegadoData(m_grid));
    }
    // Few columns fill the grid's width.
    m_grid->horizontalHeader()->setStretchLastSection(m_resultado->columnCount() < 3);

    const int total = m_resultado->rowCount();
    m_lbResultado->setText(QStringLiteral("Resultado.: %1 Registros encontrado(s)").arg(total));
    m_btnSelecionar->setEnabled(total > 0);
    m_btnLimpar->setEnabled(true);
    if (total > 0) m_grid->setCurrentIndex(m_resultado->index(0, 0));
    setUpdatesEnabled(true);
}

void TfrmPesquisa::Limpar()
{
    if (QLineEdit* le = m_edtValor->lineEdit()) le->clear();
    // Delegates are removed before the model is cleared, while it still has the columns they were
    // set on.
    TiraDelegados(m_grid);
    m_resultado->limpa();
    qDeleteAll(m_paineis);
    m_paineis.clear();
    m_condicoes.clear();
    m_ultimaConsulta = {};
    m_btnAdicionar->setEnabled(false);
    m_btnSelecionar->setEnabled(false);
    m_btnLimpar->setEnabled(false);
    m_btnRemover->setEnabled(false);
    m_cboxEOU->clear();
    m_cboxEOU->setEnabled(false);
    m_lbResultado->clear();
    m_edtValor->setFocus();
}

void TfrmPesquisa::Selecionar()
{
    // Also reached by a double-click on the grid, so the enabled state is checked here.
    if (!m_btnSelecionar->isEnabled() || !m_grid->currentIndex().isValid()) return;
    accept();
}

void TfrmPesquisa::moveGrid(int tecla)
{
    const int total = m_resultado->rowCount();
    if (total == 0) return;
    const int atual = m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : 0;
    // A page is as many rows as fit in the viewport: 300 pixels with 22-pixel rows gives 13. It is
    // at least 1.
    const int pagina =
        qMax(1, m_grid->viewport()->height() / qMax(1, m_grid->verticalHeader()->defaultSectionSize()));
    int nova = atual;
    switch (tecla) {
    case Qt::Key_PageUp:
        nova = atual - pagina;
        break;
    case Qt::Key_PageDown:
        nova = atual + pagina;
        break;
    case Qt::Key_Home:
        nova = 0;
        break;
    case Qt::Key_End:
        nova = total - 1;
        break;
    case Qt::Key_Up:
        nova = atual - 1;
        break;
    case Qt::Key_Down:
        nova = atual + 1;
        break;
    default:
        return;
    }
    // Moves are clamped to the first and last rows; other keys return earlier without moving.
    m_grid->setCurrentIndex(m_resultado->index(qBound(0, nova, total - 1), 0));
}

bool TfrmPesquisa::eventFilter(QObject* objeto, QEvent* e)
{
    const bool noValor = objeto == m_edtValor || objeto == m_edtValor->lineEdit();
    if (noValor && e->type() == QEvent::FocusOut) {
        // The value is checked when the focus leaves a non-empty box, but not while the save panel
        // is open, where the focus moving to the description box must not raise an error.
        if (QLineEdit* le = m_edtValor->lineEdit();
            le && !le->text().isEmpty() && !m_pnlSalvarBusca->isVisible())
            validaValor();
    }
    if ((noValor || objeto == m_grid) &&
        (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride)) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        const bool ctrl = k->modifiers() & Qt::ControlModifier;
        // Ours are Ctrl+Enter and Ctrl+Delete on the value box or the grid, and plain Enter in the
        // value box.
        const bool atalho = (ctrl && (enter || k->key() == Qt::Key_Delete)) || (noValor && enter);
        static const int teclasGrid[] = {Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home,
                                         Qt::Key_End,    Qt::Key_Up,       Qt::Key_Down};
        // Navigation keys typed in the value box scroll the grid instead of moving the cursor or
        // changing the list item.
        const bool deGrid =
            noValor && !ctrl &&
            std::find(std::begin(teclasGrid), std::end(teclasGrid), k->key()) != std::end(teclasGrid);
        if (e->type() == QEvent::ShortcutOverride) {
            // Accepting ShortcutOverride keeps window shortcuts from taking the key, and returning
            // false lets it come back as a KeyPress, which is handled below.
            if (atalho || deGrid) e->accept(); // ours, not the box's own shortcut
            return false;
        }
        if (atalho) {
            // Enter in the value box adds the condition; Shift+Enter also searches right after.
            if (noValor && enter && !ctrl) {
                if (m_btnAdicionar->isEnabled()) Adicionar();
                if ((k->modifiers() & Qt::ShiftModifier) && m_btnLocalizar->isEnabled()) Localizar();
            } else {
                // Ctrl+Enter and Ctrl+Delete go to keyPressEvent so they act the same from any
                // widget.
                keyPressEvent(k);
            }
            return true;
        }
        if (deGrid) {
            moveGrid(k->key());
            return true;
        }
    }
    return TfrmBaseModal::eventFilter(objeto, e);
}

void TfrmPesquisa::keyPressEvent(QKeyEvent* e)
{
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    if (ctrl && enter) {
        if (m_btnSelecionar->isEnabled()) Selecionar();
        return;
    }
    if (ctrl && e->key() == Qt::Key_Delete) {
        Limpar();
        return;
    }
    if (enter) {
        QWidget* foco = focusWidget();
        // Enter in the description box confirms the save; on a focused button it clicks that
        // button, which the buttons do not do themselves because none is auto-default.
        if (m_pnlSalvarBusca->isVisible() && foco == m_edtDescricaoBusca) {
            ConfirmaSalvarBusca();
        } else if (auto* b = qobject_cast<QPushButton*>(foco)) {
            b->click();
        }
        return; // Enter never closes the window by itself
    }
    TfrmBaseModal::keyPressEvent(e);
}

// ---- Saved searches --------------------------------------------------------------------

void TfrmPesquisa::carregaBuscasSalvas()
{
    const Resultado<QList<BuscaSalva>> lidas = BuscasSalvas(m_tabela);
    if (!lidas) Mensagem(lidas.erro(), QStringLiteral("Erro"), mbErro);
    const QList<BuscaSalva> buscas = lidas.valorOu({});
    m_cbbBuscasSalvas->clear();
    // If more than one search is marked as the default, the last one is used; with none, index -1
    // leaves the combo empty.
    int padrao = -1;
    for (const BuscaSalva& b : buscas) {
        m_cbbBuscasSalvas->addItem(b.descricao, b.codigo);
        if (b.usarPorPadrao) padrao = m_cbbBuscasSalvas->count() - 1;
    }
    m_cbbBuscasSalvas->setCurrentIndex(padrao);
    // The default search is applied at once, through the same path as choosing it by hand.
    if (padrao >= 0) AplicaBuscaSalva(padrao);
    avaliaBotoes();
}

void TfrmPesquisa::AplicaBuscaSalva(int indice)
{
    if (indice < 0 || indice >= m_cbbBuscasSalvas->count()) return;
    const Resultado<std::optional<BuscaSalva>> lida =
        LeBuscaSalva(m_cbbBuscasSalvas->itemData(indice).toLongLong());
    if (!lida) Mensagem(lida.erro(), QStringLiteral("Erro"), mbErro);
    // A search that is missing or unreadable leaves the window as it is.
    if (!lida || !*lida) return;
    const std::optional<BuscaSalva>& b = *lida;
    // The field is set before the criterion, because changing the field runs configuraValor, which
    // may change the criterion. Both are found by caption; a caption no longer present leaves that
    // combo unchanged.
    const int campo = m_cboxCampo->findText(b->campo, Qt::MatchExactly);
    if (campo >= 0) m_cboxCampo->setCurrentIndex(campo);
    const int criterio = m_cboxTipo->findText(b->criterio, Qt::MatchExactly);
    if (criterio >= 0) m_cboxTipo->setCurrentIndex(criterio);
    ajustaCriterio();
    // Ticks exactly the shown fields the search stored, matched by caption. No condition is added,
    // since a saved search keeps no value.
    for (int i = 0; i < m_cblCampos->count(); ++i)
        m_cblCampos->item(i)->setCheckState(
            CampoNaBusca(b->campos, m_cblCampos->item(i)->text()) ? Qt::Checked : Qt::Unchecked);
}

void TfrmPesquisa::SalvarBusca()
{
    m_edtDescricaoBusca->clear();
    m_ckPadrao->setChecked(false);
    // Everything else is locked until the save is confirmed or cancelled.
    for (QWidget* w : std::as_const(m_travados))
        w->setEnabled(false);
    m_pnlSalvarBusca->show();
    m_edtDescricaoBusca->setFocus();
}

void TfrmPesquisa::CancelaSalvarBusca()
{
    m_pnlSalvarBusca->hide();
    // Re-enabling everything would also enable buttons that depend on the state, so those are set
    // again from the conditions and the result.
    for (QWidget* w : std::as_const(m_travados))
        w->setEnabled(true);
    m_cboxEOU->setEnabled(!m_paineis.isEmpty());
    m_btnSelecionar->setEnabled(m_resultado->rowCount() > 0);
    // A result is open when the model has columns.
    m_btnLimpar->setEnabled(!m_paineis.isEmpty() || m_resultado->columnCount() > 0);
    avaliaBotoes();
}

void TfrmPesquisa::ConfirmaSalvarBusca()
{
    QStringList captions;
    for (int i = 0; i < m_cblCampos->count(); ++i)
        if (m_cblCampos->item(i)->checkState() == Qt::Checked) captions << m_cblCampos->item(i)->text();
    BuscaSalva b;
    b.janela = m_tabela;
    b.descricao = m_edtDescricaoBusca->text();
    b.campo = m_cboxCampo->currentText();
    b.criterio = m_cboxTipo->currentText();
    b.campos = JuntaCamposBusca(captions);
    b.usarPorPadrao = m_ckPadrao->isChecked();
    const Resultado<> r = GravaBuscaSalva(b);
    if (!r) {
        Mensagem(r.erro(), QStringLiteral("Erro"), mbErro); // the panel stays with what was typed
        return;
    }
    // The new search is listed under its description and selected, and the panel then closes
    // through the same unlocking path as Cancelar.
    m_cbbBuscasSalvas->addItem(b.descricao, b.codigo);
    m_cbbBuscasSalvas->setCurrentIndex(m_cbbBuscasSalvas->count() - 1);
    CancelaSalvarBusca();
}

void TfrmPesquisa::ApagarBusca()
{
    const int i = m_cbbBuscasSalvas->currentIndex();
    if (i < 0) return;
    const Resultado<> r = ApagaBuscaSalva(m_cbbBuscasSalvas->itemData(i).toLongLong());
    if (!r) {
        Mensagem(r.erro(), QStringLiteral("Erro"), mbErro);
        return;
    }
    // Removed from the combo only after the stored search was deleted; avaliaBotoes then disables
    // the delete button if the list is now empty.
    m_cbbBuscasSalvas->removeItem(i);
    avaliaBotoes();
}
