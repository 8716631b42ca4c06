/*
 * Runs the "Assistente de Leitura" wizard, a QStackedWidget of five pages for creating, opening or
 * deleting reading plans. Avancar acts on the current page: it picks the next page from the
 * options, builds m_plano from the plan-type page, or finishes by opening, deleting or creating.
 * Voltar returns to the plan-type or options page, and vaiPara keeps Back and Advance in step with
 * the page shown. m_plano is set on leaving the plan-type page, and criaPlano later generates and
 * saves it with the description, start date and weekdays from the last page. carregaPlanos runs
 * once from the constructor, fills both plan lists and decides which options are enabled.
 */
#include "planosleitura/ui/frmnovoplanoleitura.h"

#include "base/conversoes.h"
#include "base/estado.h"
#include "base/relogio.h"
#include "kit/dialogos.h"
#include "kit/frmajuda.h"
#include "planosleitura/ui/frmleitura.h"
#include "planosleitura/ui/frmleituracapitulo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

// Used both to prefill the start date and to parse it back, so both follow the input mask's order.
static const QString FormatoData = QStringLiteral("dd/MM/yyyy");

// A warning box with an exclamation icon and only an OK button.
static void Aviso(const QString& texto)
{
    Mensagem(texto, QStringLiteral("Atenção !"), mbOk | mbExclamacao);
}

// Creates a page with its question in bold at 1.15 times the font size, adds it to the stack and
// returns it. nome becomes the object name and legenda the window title.
static QWidget* Pagina(const char* nome, const QString& legenda, const QString& pergunta, QStackedWidget* pai)
{
    auto* p = new QWidget(pai);
    p->setObjectName(QLatin1String(nome));
    p->setWindowTitle(legenda);
    auto* l = new QVBoxLayout(p);
    auto* titulo = new QLabel(pergunta, p);
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.15);
    titulo->setFont(f);
    l->addWidget(titulo);
    pai->addWidget(p);
    return p;
}

// Appends a radio button and its word-wrapped note, indented 22 px, to the parent's layout. The
// static_cast expects a QVBoxLayout, which every page built by Pagina has. When nota is given, it
// receives the note label so carregaPlanos can set its text and colour later.
static QRadioButton* Opcao(const char* nome, const QString& legenda, QLabel** nota, const QString& textoNota,
                           QWidget* pai)
{
    auto* rb = new QRadioButton(legenda, pai);
    rb->setObjectName(QLatin1String(nome));
    auto* lb = new QLabel(textoNota, pai);
    lb->setWordWrap(true);
    lb->setContentsMargins(22, 0, 0, 6);
    auto* l = static_cast<QVBoxLayout*>(pai->layout());
    l->addWidget(rb);
    l->addWidget(lb);
    if (nota) *nota = lb;
    return rb;
}

// Changes only WindowText, the palette role a QLabel draws its text with.
static void PintaNota(QLabel* nota, const QColor& cor)
{
    QPalette p = nota->palette();
    p.setColor(QPalette::WindowText, cor);
    nota->setPalette(p);
}

TfrmNovoPlanoLeitura::TfrmNovoPlanoLeitura(QWidget* parent) : TfrmBaseModal(parent)
{
    setObjectName(QStringLiteral("frmNovoPlanoLeitura"));
    setProperty("contextoAjuda", 1800);
    setWindowTitle(QStringLiteral("Assistente de Leitura"));
    DefineAjuda(this, 1800, QStringLiteral("novoplanoleitura"));
    lbDescricaoTela()->setText(QStringLiteral("Assistente de Leitura"));
    btnFechar()->setText(QStringLiteral("&Cancelar"));
    resize(560, 470);

    auto* fundo = new QVBoxLayout(pnlFundo());
    m_pcPrincipal = new QStackedWidget(pnlFundo());
    m_pcPrincipal->setObjectName(QStringLiteral("pcPrincipal"));
    fundo->addWidget(m_pcPrincipal);

    // Opcoes
    m_tsOpcoes = Pagina("tsOpcoes", QStringLiteral("Opcoes"), QStringLiteral("O que você deseja fazer ?"),
                        m_pcPrincipal);
    m_rbNovoPlano =
        Opcao("rbNovoPlano", QStringLiteral("Criar um novo plano de leitura"), nullptr,
              QStringLiteral("Permite a criação de um novo plano de leitura bíblica"), m_tsOpcoes);
    m_rbPlanoExistente = Opcao("rbPlanoExistente", QStringLiteral("Abrir um plano de leitura já existente"),
                               &m_lbAvisoAbrir, QString(), m_tsOpcoes);
    m_lbAvisoAbrir->setObjectName(QStringLiteral("lbAvisoAbrir"));
    m_rbExcluirPlano = Opcao("rbExcluirPlano", QStringLiteral("Excluir planos de leitura"), &m_lbAvisoExcluir,
                             QString(), m_tsOpcoes);
    m_lbAvisoExcluir->setObjectName(QStringLiteral("lbAvisoExcluir"));
    static_cast<QVBoxLayout*>(m_tsOpcoes->layout())->addStretch(1);

    // Novo Plano
    m_tsNovoPlano =
        Pagina("tsNovoPlano", QStringLiteral("Novo Plano"),
               QStringLiteral("Escolha o tipo do Plano de Leitura que você deseja criar"), m_pcPrincipal);
    m_rbLeituraCapitulo =
        Opcao("rbLeituraCapitulo", QStringLiteral("Leitura Por Capítulo"), nullptr,
              QStringLiteral("Leia a Bíblia na ordem e no tempo em que você quiser"), m_tsNovoPlano);
    m_rbLeituraUmAnoAlternada =
        Opcao("rbLeituraUmAnoAlternada", QStringLiteral("Leitura em Um Ano (Ordem Alternada)"), nullptr,
              QStringLiteral("Leia a Bíblia em ordem alternada (antigo e novo testamento) em um ano"),
              m_tsNovoPlano);
    m_rbLeituraUmAnoBiblica =
        Opcao("rbLeituraUmAnoBiblica", QStringLiteral("Leitura em Um Ano (Ordem Bíblica)"), nullptr,
              QStringLiteral("Leia a Bíblia em ordem original em um ano"), m_tsNovoPlano);
    m_rbLeituraTresAnos =
        Opcao("rbLeituraTresAnos", QStringLiteral("Leitura em Três Anos (Ordem Bíblica)"), nullptr,
              QStringLiteral("Leia a Bíblia em ordem original em três anos"), m_tsNovoPlano);
    m_rbPersonalizado = Opcao(
        "rbPersonalizado", QStringLiteral("Personalizado"), nullptr,
        QStringLiteral("Leia a Bíblia em ordem original no(s) testamento(s), período e nos dias desejados"),
        m_tsNovoPlano);
    // The chapter plan is the default type. The time panel stays disabled until Personalizado is
    // clicked, through escolheuTipo.
    m_rbLeituraCapitulo->setChecked(true);
    m_pnlTempo = new QWidget(m_tsNovoPlano);
    m_pnlTempo->setObjectName(QStringLiteral("pnlTempo"));
    auto* tempo = new QGridLayout(m_pnlTempo);
    tempo->setContentsMargins(22, 0, 0, 0);
    m_cbTestamento = new QComboBox(m_pnlTempo);
    m_cbTestamento->setObjectName(QStringLiteral("cbTestamento"));
    for (EscopoPlano e : {EscopoPlano::Antigo, EscopoPlano::Novo, EscopoPlano::Ambos})
        m_cbTestamento->addItem(TextoEscopo(e));
    // The enum value is used as the combo index, so the rows must be added in enum order; escopo()
    // relies on the same mapping in reverse.
    m_cbTestamento->setCurrentIndex(int(EscopoPlano::Ambos));
    m_edtTempo = new QSpinBox(m_pnlTempo);
    m_edtTempo->setObjectName(QStringLiteral("edtTempo"));
    // escolheuTipo restores this same value. mudouLimite replaces both the maximum and the value
    // with TempoMaximo whenever scope or unit changes.
    m_edtTempo->setRange(0, 1189);
    m_edtTempo->setValue(1189);
    m_cbMedida = new QComboBox(m_pnlTempo);
    m_cbMedida->setObjectName(QStringLiteral("cbMedida"));
    for (Medida m : {Medida::Dias, Medida::Semanas, Medida::Meses})
        m_cbMedida->addItem(TextoMedida(m));
    tempo->addWidget(new QLabel(QStringLiteral("Testamento(s)"), m_pnlTempo), 0, 0);
    tempo->addWidget(new QLabel(QStringLiteral("Tempo"), m_pnlTempo), 0, 1);
    tempo->addWidget(new QLabel(QStringLiteral("Em"), m_pnlTempo), 0, 2);
    tempo->addWidget(m_cbTestamento, 1, 0);
    tempo->addWidget(m_edtTempo, 1, 1);
    tempo->addWidget(m_cbMedida, 1, 2);
    tempo->setColumnStretch(0, 1);
    m_pnlTempo->setEnabled(false);
    static_cast<QVBoxLayout*>(m_tsNovoPlano->layout())->addWidget(m_pnlTempo);
    static_cast<QVBoxLayout*>(m_tsNovoPlano->layout())->addStretch(1);

    // Abrir Plano / Excluir Plano
    m_tsAbrirPlano =
        Pagina("tsAbrirPlano", QStringLiteral("Abrir Plano"),
               QStringLiteral("Escolha um dos Planos de Leitura listados abaixo"), m_pcPrincipal);
    m_gridPlanos = new QTreeWidget(m_tsAbrirPlano);
    m_gridPlanos->setObjectName(QStringLiteral("gridPlanos"));
    m_gridPlanos->setHeaderLabels(
        {QStringLiteral("Plano de Leitura"), QStringLiteral("Código"), QStringLiteral("Tempo Previsto")});
    m_tsAbrirPlano->layout()->addWidget(m_gridPlanos);
    m_tsExcluirPlano =
        Pagina("tsExcluirPlano", QStringLiteral("Excluir Plano"),
               QStringLiteral("Marque a opção Excluir para o(s) plano(s) que deseja excluir"), m_pcPrincipal);
    m_gridExcluirPlanos = new QTreeWidget(m_tsExcluirPlano);
    m_gridExcluirPlanos->setObjectName(QStringLiteral("gridExcluirPlanos"));
    m_gridExcluirPlanos->setHeaderLabels(
        {QStringLiteral("Plano de Leitura"), QStringLiteral("Código"), QStringLiteral("Excluir")});
    m_tsExcluirPlano->layout()->addWidget(m_gridExcluirPlanos);
    // Both lists hide the code column, which abrePlano and excluiPlanos read back. They are not
    // editable, and only the description column stretches.
    for (QTreeWidget* g : {m_gridPlanos, m_gridExcluirPlanos}) {
        g->setRootIsDecorated(false);
        g->setColumnHidden(cpCodigo, true);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->header()->setSectionResizeMode(cpDescricao, QHeaderView::Stretch);
        g->header()->setStretchLastSection(false);
    }

    // Concluir Plano
    m_tsConcluirPlano = Pagina("tsConcluirPlano", QStringLiteral("Concluir Plano"),
                               QStringLiteral("Digite uma descrição para o Plano de Leitura"), m_pcPrincipal);
    auto* concluir = static_cast<QVBoxLayout*>(m_tsConcluirPlano->layout());
    m_edtDescricao = new QLineEdit(m_tsConcluirPlano);
    m_edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    concluir->addWidget(m_edtDescricao);
    concluir->addWidget(new QLabel(QStringLiteral("Data de Início"), m_tsConcluirPlano));
    m_edtDataInicio = new QLineEdit(m_tsConcluirPlano);
    m_edtDataInicio->setObjectName(QStringLiteral("edtDataInicio"));
    // The mask allows digits only, with '_' for blanks. criaPlano still checks hasAcceptableInput
    // and the parsed date, so a filled but impossible day or month is rejected there.
    m_edtDataInicio->setInputMask(QStringLiteral("99/99/9999;_"));
    m_edtDataInicio->setMaximumWidth(120);
    concluir->addWidget(m_edtDataInicio);
    m_grbDias =
        new QGroupBox(QStringLiteral("Escolha os dias da semana para a leitura bíblica"), m_tsConcluirPlano);
    m_grbDias->setObjectName(QStringLiteral("grbDias"));
    auto* dias = new QGridLayout(m_grbDias);
    const char* const nomes[] = {"ckDomingo", "ckSegunda", "ckTerca", "ckQuarta",
                                 "ckQuinta",  "ckSexta",   "ckSabado"};
    const char* const legendas[] = {"Domingo", "Segunda", "Terça", "Quarta", "Quinta", "Sexta", "Sábado"};
    // m_dias is filled Sunday first, so index i matches the digit '1'+i that diasSemana() writes:
    // Sunday is '1' and Saturday is '7'.
    for (int i = 0; i < 7; ++i) {
        auto* ck = new QCheckBox(QString::fromUtf8(legendas[i]), m_grbDias);
        ck->setObjectName(QLatin1String(nomes[i]));
        ck->setChecked(true);
        m_dias << ck;
    }
    // Shown Monday first, as a week is read.
    for (int i = 0; i < 7; ++i)
        dias->addWidget(m_dias.at((i + 1) % 7), i / 4, i % 4);
    concluir->addWidget(m_grbDias);
    m_ckMostrarPlano =
        new QCheckBox(QStringLiteral("Visualizar o Plano de Leitura após concluir"), m_tsConcluirPlano);
    m_ckMostrarPlano->setObjectName(QStringLiteral("ckMostrarPlano"));
    m_ckMostrarPlano->setChecked(true);
    concluir->addWidget(m_ckMostrarPlano);
    concluir->addStretch(1);
    // The status label and bar stay hidden until criaPlano starts generating.
    m_lbStatus =
        new QLabel(QStringLiteral("Criando novo Plano de Leitura. Por favor, aguarde..."), m_tsConcluirPlano);
    m_lbStatus->setObjectName(QStringLiteral("lbStatus"));
    m_pgbStatus = new QProgressBar(m_tsConcluirPlano);
    m_pgbStatus->setObjectName(QStringLiteral("pgbStatus"));
    concluir->addWidget(m_lbStatus);
    concluir->addWidget(m_pgbStatus);
    m_lbStatus->hide();
    m_pgbStatus->hide();

    m_btnVoltar = new QPushButton(QStringLiteral("<< &Voltar"));
    m_btnVoltar->setObjectName(QStringLiteral("btnVoltar"));
    m_btnVoltar->setEnabled(false);
    m_btnAvancar = new QPushButton(QStringLiteral("&Avançar >>"));
    m_btnAvancar->setObjectName(QStringLiteral("btnAvancar"));
    for (QPushButton* b : {m_btnVoltar, m_btnAvancar}) {
        // autoDefault is off so neither button becomes the default for Enter; keyPressEvent sends
        // Enter to Avancar instead.
        b->setAutoDefault(false);
        adicionaBotao(b);
    }

    connect(m_btnVoltar, &QPushButton::clicked, this, &TfrmNovoPlanoLeitura::Voltar);
    connect(m_btnAvancar, &QPushButton::clicked, this, &TfrmNovoPlanoLeitura::Avancar);
    // Connected to clicked, not toggled, so a setChecked call from code does not reset the time
    // fields.
    for (QRadioButton* rb : {m_rbLeituraCapitulo, m_rbLeituraUmAnoAlternada, m_rbLeituraUmAnoBiblica,
                             m_rbLeituraTresAnos, m_rbPersonalizado})
        connect(rb, &QRadioButton::clicked, this, &TfrmNovoPlanoLeitura::escolheuTipo);
    connect(m_cbTestamento, &QComboBox::currentIndexChanged, this, &TfrmNovoPlanoLeitura::mudouLimite);
    connect(m_cbMedida, &QComboBox::currentIndexChanged, this, &TfrmNovoPlanoLeitura::mudouLimite);
    // A double-click on a plan in the open list acts as Advance, which on that page opens the
    // plan.
    connect(m_gridPlanos, &QTreeWidget::itemDoubleClicked, this, &TfrmNovoPlanoLeitura::Avancar);

    // The first page is set directly rather than through vaiPara, so Back keeps the disabled state
    // set above.
    m_pcPrincipal->setCurrentWidget(m_tsOpcoes);
    carregaPlanos();
}

// On a read error, the message is shown and the dialog acts as if no plans existed: only a new
// plan can be chosen, and both notes turn grey. Otherwise opening is preselected, and each plan
// gets one row in both lists with its code in the hidden column.
void TfrmNovoPlanoLeitura::carregaPlanos()
{
    const int usuario = Estado().UsuarioAtual;
    const Resultado<QList<ResumoPlano>> planos = PlanosDoUsuario(usuario);
    if (!planos) Mensagem(planos.erro(), QStringLiteral("Erro"), mbErro);
    if (!planos || planos->isEmpty()) {
        m_rbNovoPlano->setChecked(true);
        m_rbPlanoExistente->setEnabled(false);
        m_rbExcluirPlano->setEnabled(false);
        for (QLabel* nota : {m_lbAvisoAbrir, m_lbAvisoExcluir}) {
            nota->setText(QStringLiteral("Você ainda não criou um plano de leitura"));
            PintaNota(nota, Qt::gray);
        }
        return;
    }
    m_rbPlanoExistente->setChecked(true);
    m_lbAvisoAbrir->setText(
        QStringLiteral("Permite que você abra um plano criado anteriormente para leitura"));
    m_lbAvisoExcluir->setText(
        QStringLiteral("Permite que você faça a exclusão de planos de leitura criados anteriormente"));
    PintaNota(m_lbAvisoAbrir, QColor(0, 0, 128));
    PintaNota(m_lbAvisoExcluir, QColor(0, 0, 128));
    for (const ResumoPlano& p : *planos) {
        auto* abrir = new QTreeWidgetItem(m_gridPlanos);
        abrir->setText(cpDescricao, p.descricao);
        abrir->setText(cpCodigo, QString::number(p.codigo));
        // The open list's third column holds tempoPrevisto(); abrePlano treats "-" there as a
        // chapter plan.
        abrir->setText(cpTerceira, p.tempoPrevisto());
        auto* excluir = new QTreeWidgetItem(m_gridExcluirPlanos);
        excluir->setText(cpDescricao, p.descricao);
        excluir->setText(cpCodigo, QString::number(p.codigo));
        // In the delete list, the third column is an unchecked checkbox instead of text.
        excluir->setFlags(excluir->flags() | Qt::ItemIsUserCheckable);
        excluir->setCheckState(cpTerceira, Qt::Unchecked);
    }
}

// Focus moves to the checked option only when the dialog is showing the options page.
void TfrmNovoPlanoLeitura::showEvent(QShowEvent* e)
{
    TfrmBaseModal::showEvent(e);
    if (m_pcPrincipal->currentWidget() != m_tsOpcoes) return;
    for (QRadioButton* rb : {m_rbNovoPlano, m_rbPlanoExistente, m_rbExcluirPlano})
        if (rb->isChecked()) rb->setFocus();
}

QWidget* TfrmNovoPlanoLeitura::paginaAtual() const
{
    return m_pcPrincipal->currentWidget();
}

// Enter or Return reaching the dialog advances the wizard from any page. Other keys go to the base
// dialog.
void TfrmNovoPlanoLeitura::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        Avancar();
        return;
    }
    TfrmBaseModal::keyPressEvent(e);
}

// Every type click resets the custom fields to days, both testaments and 1189. The combo signals
// are blocked so mudouLimite does not overwrite those values.
void TfrmNovoPlanoLeitura::escolheuTipo()
{
    m_pnlTempo->setEnabled(m_rbPersonalizado->isChecked());
    const QSignalBlocker a(m_cbTestamento);
    const QSignalBlocker b(m_cbMedida);
    m_cbMedida->setCurrentIndex(int(Medida::Dias));
    m_cbTestamento->setCurrentIndex(int(EscopoPlano::Ambos));
    m_edtTempo->setMaximum(1189);
    m_edtTempo->setValue(1189);
}

EscopoPlano TfrmNovoPlanoLeitura::escopo() const
{
    // qBound keeps -1 (no selection) or any out-of-range index within 0..2 before the cast; -1
    // becomes 0. medida() below does the same.
    return EscopoPlano(qBound(0, m_cbTestamento->currentIndex(), 2));
}

Medida TfrmNovoPlanoLeitura::medida() const
{
    return Medida(qBound(0, m_cbMedida->currentIndex(), 2));
}

void TfrmNovoPlanoLeitura::mudouLimite()
{
    // Each change of scope or unit sets both the maximum and the value to TempoMaximo, discarding
    // the time the user typed.
    const int maximo = TempoMaximo(escopo(), medida());
    m_edtTempo->setMaximum(maximo);
    m_edtTempo->setValue(maximo);
}

void TfrmNovoPlanoLeitura::vaiPara(QWidget* pagina)
{
    m_pcPrincipal->setCurrentWidget(pagina);
    // Back is disabled only on the options page. The three final pages relabel Advance as
    // "Concluir".
    m_btnVoltar->setEnabled(pagina != m_tsOpcoes);
    const bool conclui =
        pagina == m_tsAbrirPlano || pagina == m_tsExcluirPlano || pagina == m_tsConcluirPlano;
    m_btnAvancar->setText(conclui ? QStringLiteral("C&oncluir") : QStringLiteral("Avançar >>"));
}

void TfrmNovoPlanoLeitura::Voltar()
{
    // Only the create path has a middle page. From the last page Back returns to the plan type;
    // from the open or delete page it returns to the options.
    if (m_pcPrincipal->currentWidget() == m_tsConcluirPlano)
        vaiPara(m_tsNovoPlano);
    else
        vaiPara(m_tsOpcoes);
}

void TfrmNovoPlanoLeitura::Avancar()
{
    QWidget* pagina = m_pcPrincipal->currentWidget();
    // On the options page, the checked radio picks the next page; if none is checked, nothing
    // happens.
    if (pagina == m_tsOpcoes) {
        if (m_rbNovoPlano->isChecked()) {
            vaiPara(m_tsNovoPlano);
        } else if (m_rbPlanoExistente->isChecked()) {
            vaiPara(m_tsAbrirPlano);
            m_gridPlanos->setFocus();
        } else if (m_rbExcluirPlano->isChecked()) {
            vaiPara(m_tsExcluirPlano);
            m_gridExcluirPlanos->setFocus();
        }
    } else if (pagina == m_tsNovoPlano) {
        saiDoNovoPlano();
    } else if (pagina == m_tsAbrirPlano) {
        abrePlano();
    } else if (pagina == m_tsExcluirPlano) {
        excluiPlanos();
    } else if (pagina == m_tsConcluirPlano) {
        criaPlano();
    }
}

void TfrmNovoPlanoLeitura::saiDoNovoPlano()
{
    // A custom plan with time 0 is refused. The plan built here is kept in m_plano for criaPlano.
    // Its description prefills the next page, the weekday box is shown only for custom plans, and
    // the start date resets to today on every pass.
    const bool personalizado = m_rbPersonalizado->isChecked();
    if (personalizado) {
        if (m_edtTempo->value() <= 0) {
            Aviso(QStringLiteral("Você deve escolher o ") + TextoNegrito(QStringLiteral("Tempo")) +
                  QStringLiteral(" da leitura bíblica."));
            m_edtTempo->setFocus();
            return;
        }
        m_plano = PlanoPersonalizado(escopo(), m_edtTempo->value(), medida());
    } else {
        // Any type not matched earlier falls through to TresAnos.
        m_plano = PlanoPadrao(m_rbLeituraCapitulo->isChecked()         ? TipoPlano::PorCapitulo
                              : m_rbLeituraUmAnoAlternada->isChecked() ? TipoPlano::UmAnoAlternada
                              : m_rbLeituraUmAnoBiblica->isChecked()   ? TipoPlano::UmAnoBiblica
                                                                       : TipoPlano::TresAnos);
    }
    m_edtDescricao->setText(m_plano.descricao);
    m_grbDias->setVisible(personalizado);
    m_edtDataInicio->setText(Relogio::Hoje().toString(FormatoData));
    vaiPara(m_tsConcluirPlano);
}

// With no row selected it warns and stays on the page. Otherwise it opens the right window and
// closes the dialog with accept().
void TfrmNovoPlanoLeitura::abrePlano()
{
    QTreeWidgetItem* item = m_gridPlanos->currentItem();
    if (!item) {
        Aviso(QStringLiteral("Selecione um ") + TextoNegrito(QStringLiteral("Plano de Leitura")) +
              QStringLiteral(" disponível na lista."));
        return;
    }
    const int plano = item->text(cpCodigo).toInt();
    // "-" in the third column marks a plan with no expected time, which opens in the chapter
    // window; any other text opens the dated window.
    if (item->text(cpTerceira) == QLatin1String("-"))
        AbreLeituraCapitulo(plano);
    else
        AbreLeitura(plano);
    accept();
}

// Collects the codes of the checked rows, asks for confirmation, and deletes them all in one call.
// On success it reports and closes. On failure it shows the error and stays open with the lists
// unchanged.
void TfrmNovoPlanoLeitura::excluiPlanos()
{
    QList<int> codigos;
    for (int i = 0; i < m_gridExcluirPlanos->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_gridExcluirPlanos->topLevelItem(i);
        if (item->checkState(cpTerceira) == Qt::Checked) codigos << item->text(cpCodigo).toInt();
    }
    const QString planos = TextoNegrito(QStringLiteral("Planos de Leitura"));
    if (codigos.isEmpty()) {
        Aviso(QStringLiteral("Você deve selecionar pelo menos um ") +
              TextoNegrito(QStringLiteral("Plano de Leitura")) +
              QStringLiteral(" da lista para poder concluir a exclusão."));
        return;
    }
    if (Mensagem(QStringLiteral("Deseja excluir definitivamente os ") + planos +
                     QStringLiteral(" selecionados ?"),
                 QStringLiteral("Atenção !"), mbSimNao | mbPergunta) != mrSim)
        return;
    const Resultado<> r = ExcluiPlanos(codigos, Estado().UsuarioAtual);
    if (!r) {
        Mensagem(r.erro(), QStringLiteral("Erro"), mbErro);
        return;
    }
    Mensagem(QStringLiteral("Os ") + planos + QStringLiteral(" selecionados foram excluídos com sucesso."),
             QStringLiteral("Bíblia Tessar"), mbOk | mbInformacao);
    accept();
}

// Builds a digit string from the checked weekdays. For example, only Monday and Friday checked
// gives "26"; none checked gives an empty string.
QString TfrmNovoPlanoLeitura::diasSemana() const
{
    QString r;
    for (int i = 0; i < m_dias.size(); ++i)
        if (m_dias.at(i)->isChecked()) r += QLatin1Char(char('1' + i));
    return r;
}

void TfrmNovoPlanoLeitura::criaPlano()
{
    // A plan type that starts with 'P' is custom and reads only the chosen weekdays; every other
    // type reads all seven days.
    const bool personalizado = m_plano.tipo.startsWith(QLatin1Char('P'));
    const QString dias = personalizado ? diasSemana() : QStringLiteral("1234567");
    const QString descricao = m_edtDescricao->text();
    // The checks run in this order: description, start date, at least one weekday, then whether
    // those weekdays fall inside the period. Each failure focuses the field to fix.
    if (descricao.trimmed().isEmpty()) {
        Aviso(QStringLiteral("Você deve digitar a ") + TextoNegrito(QStringLiteral("Descrição")) +
              QStringLiteral(" do Plano de Leitura."));
        m_edtDescricao->setFocus();
        return;
    }
    // hasAcceptableInput is false while any mask blank remains. A full but impossible date still
    // parses to an invalid QDate.
    const QDate inicio = m_edtDataInicio->hasAcceptableInput()
                             ? QDate::fromString(m_edtDataInicio->text(), FormatoData)
                             : QDate();
    if (!inicio.isValid()) {
        Aviso(QStringLiteral("Você deve digitar a ") + TextoNegrito(QStringLiteral("Data de Início")) +
              QStringLiteral(" do Plano de Leitura."));
        m_edtDataInicio->setFocus();
        return;
    }
    if (personalizado && dias.isEmpty()) {
        Aviso(QStringLiteral(
            "Você deve escolher pelo menos um dia da semana para realizar a leitura bíblica."));
        m_grbDias->setFocus();
        return;
    }
    // m_plano.tempo is paired with the current medida(). Both come from the plan-type page,
    // because leaving that page rebuilds m_plano.
    if (personalizado && DiasDeLeitura(inicio, DiasDoPeriodo(m_plano.tempo, medida()), dias) == 0) {
        Aviso(QStringLiteral(
                  "Nenhum dos dias da semana escolhidos cai dentro do período do plano. Escolha outros "
                  "dias, outra ") +
              TextoNegrito(QStringLiteral("Data de Início")) + QStringLiteral(" ou um ") +
              TextoNegrito(QStringLiteral("Tempo")) + QStringLiteral(" maior."));
        m_grbDias->setFocus();
        return;
    }

    // Works on a copy, so a failed attempt leaves m_plano unchanged and the user can retry with
    // another description.
    NovoPlano plano = m_plano;
    plano.descricao = descricao;
    m_lbStatus->show();
    m_pgbStatus->show();
    m_pgbStatus->setValue(0);
    // Both buttons stay disabled while the plan is generated and saved.
    m_btnAvancar->setEnabled(false);
    m_btnVoltar->setEnabled(false);
    const Resultado<LinhasPlano> linhas = GeraPlano(plano, inicio, dias);
    // numero starts as the generation failure, so a single error branch below serves both
    // GeraPlano and GravaPlano.
    Resultado<int> numero = linhas.falha();
    if (linhas) {
        // The maximum is at least 1 so an empty plan does not make the bar busy. The progress
        // callback sets the done count and repaints immediately, because the save runs inside this
        // call.
        m_pgbStatus->setRange(0, qMax(1, linhas->total()));
        numero = GravaPlano(plano, *linhas, Estado().UsuarioAtual, [this](int feitos, int) {
            m_pgbStatus->setValue(feitos);
            m_pgbStatus->repaint();
        });
    }
    m_btnAvancar->setEnabled(true);
    m_btnVoltar->setEnabled(true);
    // On failure the status widgets are hidden again and the dialog stays open for another try.
    if (!numero) {
        m_lbStatus->hide();
        m_pgbStatus->hide();
        Mensagem(numero.erro(), QStringLiteral("Erro"), mbErro);
        return;
    }
    Mensagem(QStringLiteral("O plano ") + TextoNegrito(descricao) +
                 QStringLiteral(" foi criado com sucesso."),
             QStringLiteral("Bíblia Tessar"), mbOk | mbInformacao);
    if (m_ckMostrarPlano->isChecked()) {
        // An "LC" plan opens in the chapter window with the new plan number; every other type
        // opens in the dated window.
        if (plano.tipo == QLatin1String("LC"))
            AbreLeituraCapitulo(*numero);
        else
            AbreLeitura(*numero);
    }
    // The dialog closes only after a successful save.
    accept();
}
