/*
 * A prayer record form built on TfrmBaseCadastro, with two pages: the fields of the current record
 * and a tree of the current user's prayers. The base class runs the records and calls the hooks
 * here; these build the tree on the first scroll, ask for a parent before an insert, lock the tree
 * page while a record is inserted or edited, and rebuild the tree after a save or a delete. The
 * tree and the record follow each other: a move between records focuses its node, and choosing a
 * node moves to its record. The counter m_seguindo keeps each side from echoing back into the
 * other.
 */
#include "study/ui/frmoracoes.h"

#include "base/conversoes.h"
#include "base/estado.h"
#include "kit/dialogos.h"
#include "kit/frmajuda.h"
#include "kit/frmincluindooracao.h"
#include "kit/janelas.h"
#include "kit/linhasaltas.h"

#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The date box shows its lowest date as blank: a prayer without a start date.
const QDate kSemData(1752, 9, 14);

// A small 18 by 18 button laid over the tree; NoFocus keeps a click from taking the keyboard focus
// away.
QToolButton* BotaoArvore(QWidget* pai, const char* nome, const QString& texto, const QString& dica)
{
    auto* b = new QToolButton(pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setText(texto);
    b->setFixedSize(18, 18);
    b->setAutoRaise(false);
    b->setFocusPolicy(Qt::NoFocus);
    AplicaHint(b, dica);
    return b;
}

} // namespace

TfrmOracoes::TfrmOracoes(QWidget* parent) : TfrmBaseCadastro(QStringLiteral("oracoes"), parent)
{
    setObjectName(QStringLiteral("frmOracoes"));
    DefineAjuda(this, 1400, QStringLiteral("oracoes"));
    setWindowTitle(QStringLiteral("Orações"));
    resize(640, 520);

    auto* l = new QVBoxLayout(pnlBackgroundBaseGeral());
    l->setContentsMargins(8, 8, 8, 8);
    l->setSpacing(6);

    // The page bar: "&2. Árvore" is 8 pixels narrower than half the bar.
    m_pnlPaginas = new QWidget(pnlBackgroundBaseGeral());
    m_pnlPaginas->setObjectName(QStringLiteral("pnlPaginas"));
    m_pnlPaginas->setFixedHeight(28);
    // The bar has no layout; its resize events reach eventFilter, which places the two buttons by
    // hand.
    m_pnlPaginas->installEventFilter(this);
    m_btnCadastro = new QPushButton(QStringLiteral("&1. Cadastro"), m_pnlPaginas);
    m_btnCadastro->setObjectName(QStringLiteral("btnCadastro"));
    AplicaHint(m_btnCadastro, QStringLiteral("Clique para visualizar os campos do cadastro"));
    m_btnArvore = new QPushButton(QStringLiteral("&2. Árvore"), m_pnlPaginas);
    m_btnArvore->setObjectName(QStringLiteral("btnArvore"));
    AplicaHint(m_btnArvore, QStringLiteral("Clique para visualizar a árvore de orações"));
    // Both are checkable so they look like tabs; MostraCadastro and MostraArvore keep exactly one
    // of them checked.
    for (QPushButton* b : {m_btnCadastro, m_btnArvore}) {
        b->setCheckable(true);
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
    }
    l->addWidget(m_pnlPaginas);

    m_pcOracoes = new QStackedWidget(pnlBackgroundBaseGeral());
    m_pcOracoes->setObjectName(QStringLiteral("pcOracoes"));
    auto* tsCadastro = new QWidget;
    tsCadastro->setObjectName(QStringLiteral("tsCadastro"));
    auto* tsArvore = new QWidget;
    tsArvore->setObjectName(QStringLiteral("tsArvore"));
    m_pcOracoes->addWidget(tsCadastro);
    m_pcOracoes->addWidget(tsArvore);
    l->addWidget(m_pcOracoes, 1);
    criaCadastro(tsCadastro);
    criaArvore(tsArvore);

    connect(m_btnCadastro, &QPushButton::clicked, this, &TfrmOracoes::MostraCadastro);
    connect(m_btnArvore, &QPushButton::clicked, this, &TfrmOracoes::MostraArvore);
    // Starts on the fields page, with the Cadastro button checked.
    MostraCadastro();
}

void TfrmOracoes::criaCadastro(QWidget* pagina)
{
    auto* g = new QGridLayout(pagina);
    g->setContentsMargins(4, 8, 4, 4);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(4);

    auto rotulo = [pagina](const QString& texto, QWidget* buddy) {
        auto* r = new QLabel(texto, pagina);
        r->setBuddy(buddy);
        return r;
    };

    m_edtCodigo = new QLineEdit(pagina);
    m_edtCodigo->setObjectName(QStringLiteral("edtCodigo"));
    m_edtCodigo->setReadOnly(true);
    m_edtCodigo->setFixedWidth(90);
    m_edtCodigo->setAlignment(Qt::AlignRight);
    // Its button opens "Ir Para".
    auto* irPara = m_edtCodigo->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                          QLineEdit::TrailingPosition);
    irPara->setObjectName(QStringLiteral("acIrPara"));
    irPara->setToolTip(QStringLiteral("Ir Para"));
    connect(irPara, &QAction::triggered, this, &TfrmOracoes::BuscaCodigo);

    m_edtData = new QDateEdit(pagina);
    m_edtData->setObjectName(QStringLiteral("edtData"));
    m_edtData->setCalendarPopup(true);
    m_edtData->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    m_edtData->setMinimumDate(kSemData);
    m_edtData->setSpecialValueText(QStringLiteral(" "));
    m_edtData->setDate(kSemData);
    m_edtData->setFixedWidth(120);

    m_edtDescricao = new QLineEdit(pagina);
    m_edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    m_edtReferencia = new QLineEdit(pagina);
    m_edtReferencia->setObjectName(QStringLiteral("edtReferencia"));
    m_mmMotivos = new QPlainTextEdit(pagina);
    m_mmMotivos->setObjectName(QStringLiteral("mmMotivos"));
    m_mmMotivos->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    g->addWidget(rotulo(QStringLiteral("Código"), m_edtCodigo), 0, 0);
    g->addWidget(rotulo(QStringLiteral("Data de Início"), m_edtData), 0, 1);
    g->addWidget(m_edtCodigo, 1, 0);
    g->addWidget(m_edtData, 1, 1, Qt::AlignLeft);
    g->addWidget(rotulo(QStringLiteral("Descrição"), m_edtDescricao), 2, 0, 1, 2);
    g->addWidget(m_edtDescricao, 3, 0, 1, 2);
    g->addWidget(rotulo(QStringLiteral("Referência Bíblica"), m_edtReferencia), 4, 0, 1, 2);
    g->addWidget(m_edtReferencia, 5, 0, 1, 2);
    g->addWidget(rotulo(QStringLiteral("Motivos"), m_mmMotivos), 6, 0, 1, 2);
    g->addWidget(m_mmMotivos, 7, 0, 1, 2);
    g->setColumnStretch(1, 1);
    g->setRowStretch(7, 1);

    vinculaCampo(QStringLiteral("codigo"), m_edtCodigo);
    vinculaCampo(QStringLiteral("descricao"), m_edtDescricao);
    vinculaCampo(QStringLiteral("referencia"), m_edtReferencia);
    vinculaCampo(QStringLiteral("motivos"), m_mmMotivos);
    // A blank date is stored as a null value; a null, invalid or earlier date read back shows as
    // the blank kSemData.
    vinculaCampo(
        QStringLiteral("data"), m_edtData,
        [this] { return m_edtData->date() == kSemData ? QVariant() : DataParaBanco(m_edtData->date()); },
        [this](const QVariant& v) {
            const QDate d = BancoParaData(v);
            m_edtData->setDate(d.isValid() && d > kSemData ? d : kSemData);
        });
}

void TfrmOracoes::criaArvore(QWidget* pagina)
{
    auto* l = new QVBoxLayout(pagina);
    l->setContentsMargins(0, 4, 0, 0);
    m_gridOracoes = new QTreeWidget(pagina);
    m_gridOracoes->setObjectName(QStringLiteral("gridOracoes"));
    m_gridOracoes->setColumnCount(2);
    m_gridOracoes->setHeaderLabels({QStringLiteral("Árvore de Orações"), QStringLiteral("Código")});
    // The code column stays hidden; each node keeps its code as a number under UserRole, which the
    // lookups read.
    m_gridOracoes->setColumnHidden(coCodigo, true);
    m_gridOracoes->header()->setDefaultAlignment(Qt::AlignCenter);
    m_gridOracoes->header()->setStretchLastSection(true);
    m_gridOracoes->header()->setSectionsMovable(false);
    // Rows grow to the height of their text.
    AlturaPeloTexto(m_gridOracoes);
    m_gridOracoes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_gridOracoes->setAllColumnsShowFocus(true);
    l->addWidget(m_gridOracoes);

    // Inside the tree's top-left corner, 1 pixel from the top.
    m_sbReduz = BotaoArvore(m_gridOracoes, "sbReduz", QStringLiteral("−"),
                            QStringLiteral("Reduz a árvore de orações"));
    m_sbExpande = BotaoArvore(m_gridOracoes, "sbExpande", QStringLiteral("+"),
                              QStringLiteral("Expande a árvore de orações"));
    // Places the buttons just inside the tree's frame, one after the other.
    const int x = m_gridOracoes->frameWidth() + 1;
    m_sbReduz->move(x, 1);
    m_sbExpande->move(x + m_sbReduz->width(), 1);
    connect(m_sbReduz, &QToolButton::clicked, m_gridOracoes, &QTreeWidget::collapseAll);
    connect(m_sbExpande, &QToolButton::clicked, m_gridOracoes, &QTreeWidget::expandAll);
    connect(m_gridOracoes, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* atual) { noFocado(atual); });
}

bool TfrmOracoes::eventFilter(QObject* objeto, QEvent* e)
{
    // Each resize of the page bar places its two buttons again.
    if (objeto == m_pnlPaginas && e->type() == QEvent::Resize) posicionaBotoesPagina();
    return TfrmBaseCadastro::eventFilter(objeto, e);
}

void TfrmOracoes::posicionaBotoesPagina()
{
    // Rounds half up, e.g. a 301-pixel bar gives Cadastro 151 pixels and Árvore 143 starting at
    // 151; qMax keeps a very narrow bar from giving a negative width.
    const int metade = (m_pnlPaginas->width() + 1) / 2;
    const int h = m_pnlPaginas->height();
    m_btnCadastro->setGeometry(0, 0, metade, h);
    m_btnArvore->setGeometry(metade, 0, qMax(0, metade - 8), h);
}

// ---- Pages ---------------------------------------------------------------------------------

void TfrmOracoes::MostraCadastro()
{
    m_pcOracoes->setCurrentIndex(0);
    m_btnCadastro->setChecked(true);
    m_btnArvore->setChecked(false);
}

void TfrmOracoes::MostraArvore()
{
    // The Árvore button is disabled while a record is inserted or edited, and the page then stays
    // on the fields.
    if (!m_btnArvore->isEnabled()) return;
    m_pcOracoes->setCurrentIndex(1);
    m_btnCadastro->setChecked(false);
    m_btnArvore->setChecked(true);
}

// While a prayer is inserted or edited the tree cannot be reached.
void TfrmOracoes::travaArvore(bool travada)
{
    // Locking also brings the fields page back, so the tree is never left showing while a record
    // is edited.
    if (travada) MostraCadastro();
    m_btnArvore->setEnabled(!travada);
}

// ---- The tree ------------------------------------------------------------------------------

void TfrmOracoes::MontaArvoreOracoes()
{
    MudaCursor(true);
    // Clearing and filling the tree change the current item; the raised counter keeps noFocado
    // from moving the record meanwhile.
    ++m_seguindo;
    m_gridOracoes->clear();
    Resultado<QList<NoArvore>> r = CarregaArvore(TabelaOracoes(), Estado().UsuarioAtual);
    // On failure the tree is left empty, and the error shows only after the cursor and the counter
    // are restored.
    m_arvore = r ? std::move(*r) : QList<NoArvore>();
    QList<QTreeWidgetItem*> itens;
    itens.reserve(m_arvore.size());
    QList<QTreeWidgetItem*> raizes;
    for (const NoArvore& no : std::as_const(m_arvore)) {
        // no.pai is the index of an earlier node in m_arvore, and itens[no.pai] needs that parent
        // already made; a negative pai is a root.
        auto* item = no.pai < 0 ? new QTreeWidgetItem : new QTreeWidgetItem(itens[no.pai]);
        item->setText(coDescricao, no.texto);
        item->setText(coCodigo, QString::number(no.codigo));
        item->setData(coCodigo, Qt::UserRole, no.codigo);
        itens << item;
        if (no.pai < 0) raizes << item;
    }
    m_gridOracoes->addTopLevelItems(raizes);
    m_gridOracoes->expandAll();
    // Set even after a failure, so depoisRolar does not try to build the tree again on every
    // scroll.
    m_arvoreMontada = true;
    --m_seguindo;
    MudaCursor(false);
    if (!r) Mensagem(r.erro(), QStringLiteral("Erro"), mbErro);
    focaNoAtual();
}

void TfrmOracoes::focaNoAtual()
{
    // Nothing to focus with no records, and the tree is left as it is while a record is edited.
    if (totalRegistros() == 0 || emEdicao()) return;
    const qint64 codigo = codigoAtual();
    // A code of 0 with a null codigo field means there is no saved record to look for.
    if (codigo == 0 && campo(QStringLiteral("codigo")).isNull()) return;
    QTreeWidgetItemIterator it(m_gridOracoes);
    for (; *it; ++it)
        if ((*it)->data(coCodigo, Qt::UserRole).toLongLong() == codigo) break;
    if (!*it) return; // not in the tree: nothing to focus
    // Guards the setCurrentItem call, so noFocado does not answer by moving the record again.
    ++m_seguindo;
    m_gridOracoes->setCurrentItem(*it);
    m_gridOracoes->scrollToItem(*it);
    --m_seguindo;
}

void TfrmOracoes::noFocado(QTreeWidgetItem* item)
{
    // Ignores changes made by this code, a null item and any change during an edit.
    if (m_seguindo > 0 || !item || emEdicao()) return;
    ++m_seguindo;
    // If moving reaches depoisRolar, the raised counter keeps it from focusing the tree in return.
    VaiParaCodigo(item->data(coCodigo, Qt::UserRole).toLongLong());
    --m_seguindo;
}

// ---- Record events -------------------------------------------------------------------------

void TfrmOracoes::depoisRolar()
{
    // The first scroll builds the tree, which also focuses the node.
    if (!m_arvoreMontada) {
        MontaArvoreOracoes(); // focuses the node too
        return;
    }
    if (m_seguindo == 0) focaNoAtual();
}

bool TfrmOracoes::antesInserir()
{
    // The parent is chosen from the tree, so it must be built first; a cancelled choice cancels
    // the insert.
    if (!m_arvoreMontada) MontaArvoreOracoes();
    const std::optional<qint64> pai = EscolhePaiArvore(this, QStringLiteral("Oração"), m_arvore);
    if (!pai) return false;
    m_codigoPai = *pai;
    return true;
}

void TfrmOracoes::novoRegistro()
{
    // The parent chosen in antesInserir goes into the new record's codigoPai.
    defineCampo(QStringLiteral("codigoPai"), m_codigoPai);
}

void TfrmOracoes::depoisInserir()
{
    travaArvore(true);
    m_edtDescricao->setFocus();
}

void TfrmOracoes::depoisEditar()
{
    travaArvore(true);
}

bool TfrmOracoes::antesSalvar()
{
    // An empty description is refused; the fields page comes back so the focus can reach the
    // description box.
    if (campo(QStringLiteral("descricao")).toString().isEmpty()) {
        Mensagem(QStringLiteral(
                     "Você deve preencher o campo <b>Descrição</b> antes de salvar o cadastro da oração."),
                 QStringLiteral("Atenção !"), mbExclamacao);
        MostraCadastro();
        m_edtDescricao->setFocus();
        return false;
    }
    return true;
}

void TfrmOracoes::depoisSalvar()
{
    travaArvore(false);
    // Rebuilt so a new or renamed prayer shows in its place.
    MontaArvoreOracoes();
}

void TfrmOracoes::depoisCancelar()
{
    travaArvore(false);
    focaNoAtual();
}

bool TfrmOracoes::antesExcluir()
{
    const QString descricao = campo(QStringLiteral("descricao")).toString();
    // The answer is kept for excluiNaTransacao; the deletion goes ahead either way, and "No"
    // deletes the prayer alone.
    m_apagaSubitens = Mensagem(QStringLiteral("Deseja excluir todos os sub-itens da oração <b>") + descricao +
                                   QStringLiteral("</b> ?"),
                               QStringLiteral("Confirme !"), mbSimNao | mbPergunta) == mrSim;
    return true;
}

Resultado<> TfrmOracoes::excluiNaTransacao(qint64 codigo)
{
    // The direct sub-items go with the prayer, in the same transaction; theirs move to the top
    // level (deleting deeper would take entries the user did not see go).
    if (!m_apagaSubitens) return {};
    const Resultado<int> r = ApagaFilhosArvore(TabelaOracoes(), Estado().UsuarioAtual, codigo);
    // The failure is passed back to the caller running the transaction.
    if (!r) return r.falha();
    return {};
}

void TfrmOracoes::depoisExcluir()
{
    // Rebuilt so the deleted node and its removed sub-items leave the tree.
    MontaArvoreOracoes();
}
