/*
 * Adds to the record window a second page that shows the table's rows as a tree and keeps it in
 * step with the current record. AtualizaArvore builds the tree from CarregaArvore only when it is
 * needed: when the tree page is shown or gridArvore() is asked for, and again after a save or
 * delete marks it stale through arvoreMudou. Moving between records focuses the matching node, and
 * picking a node makes its record current. The counter m_seguindo stays above zero while the
 * window moves one side itself, so the other side does not react in turn. Inserting or editing
 * locks the tree page until the save or cancel, and inserting first asks for the parent node.
 */
#include "kit/frmbasecadastroarvore.h"

#include "base/estado.h"
#include "kit/dialogos.h"
#include "kit/frmincluindooracao.h"
#include "kit/janelas.h"
#include "kit/linhasaltas.h"

#include <QEvent>
#include <QHeaderView>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QToolButton* BotaoArvore(QWidget* pai, const char* nome, const QString& texto, const QString& dica)
{
    // Not focusable, so a click in the tree's corner leaves the keyboard focus where it was.
    auto* b = new QToolButton(pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setText(texto);
    b->setFixedSize(18, 18);
    b->setFocusPolicy(Qt::NoFocus);
    AplicaHint(b, dica);
    return b;
}

} // namespace

TfrmBaseCadastroArvore::TfrmBaseCadastroArvore(const QString& tabela, const TabelaArvore& arvore,
                                               const Textos& textos, QWidget* parent)
    : TfrmBaseCadastro(tabela, parent), m_tabelaArvore(arvore), m_textos(textos)
{
    auto* l = new QVBoxLayout(pnlBackgroundBaseGeral());
    l->setContentsMargins(8, 8, 8, 8);
    l->setSpacing(6);

    // The page bar: "&2. Árvore" is 8 pixels narrower than half the bar.
    m_pnlPaginas = new QWidget(pnlBackgroundBaseGeral());
    m_pnlPaginas->setObjectName(QStringLiteral("pnlPaginas"));
    m_pnlPaginas->setFixedHeight(28);
    // The two page buttons are placed by hand, not by a layout, so a resize of the bar must reach
    // eventFilter and then posicionaBotoesPagina.
    m_pnlPaginas->installEventFilter(this);
    m_btnCadastro = new QPushButton(QStringLiteral("&1. Cadastro"), m_pnlPaginas);
    m_btnCadastro->setObjectName(QStringLiteral("btnCadastro"));
    AplicaHint(m_btnCadastro, QStringLiteral("Clique para visualizar os campos do cadastro"));
    m_btnArvore = new QPushButton(QStringLiteral("&2. Árvore"), m_pnlPaginas);
    m_btnArvore->setObjectName(QStringLiteral("btnArvore"));
    if (!textos.dicaArvore.isEmpty()) AplicaHint(m_btnArvore, textos.dicaArvore);
    for (QPushButton* b : {m_btnCadastro, m_btnArvore}) {
        b->setCheckable(true);
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
    }
    l->addWidget(m_pnlPaginas);

    m_pcPaginas = new QStackedWidget(pnlBackgroundBaseGeral());
    m_pcPaginas->setObjectName(QStringLiteral("pcPaginas"));
    m_tsCadastro = new QWidget;
    m_tsCadastro->setObjectName(QStringLiteral("tsCadastro"));
    auto* tsArvore = new QWidget;
    tsArvore->setObjectName(QStringLiteral("tsArvore"));
    m_pcPaginas->addWidget(m_tsCadastro);
    m_pcPaginas->addWidget(tsArvore);
    l->addWidget(m_pcPaginas, 1);

    m_layoutArvore = new QVBoxLayout(tsArvore);
    m_layoutArvore->setContentsMargins(0, 4, 0, 0);
    m_gridArvore = new QTreeWidget(tsArvore);
    m_gridArvore->setObjectName(QStringLiteral("gridArvore"));
    m_gridArvore->setColumnCount(2);
    m_gridArvore->setHeaderLabels({textos.cabecalho, QStringLiteral("Código")});
    // The code column stays hidden; noFocado reads the code from the item's UserRole data, not
    // from this text.
    m_gridArvore->setColumnHidden(caCodigo, true);
    m_gridArvore->header()->setDefaultAlignment(Qt::AlignCenter);
    m_gridArvore->header()->setStretchLastSection(true);
    m_gridArvore->header()->setSectionsMovable(false);
    AlturaPeloTexto(m_gridArvore); // rows grow to the height of their text
    m_gridArvore->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_gridArvore->setAllColumnsShowFocus(true);
    m_layoutArvore->addWidget(m_gridArvore, 1);

    // Inside the tree's top-left corner, 1 pixel from the top.
    m_sbReduz = BotaoArvore(m_gridArvore, "sbReduz", QStringLiteral("−"), textos.dicaReduz);
    m_sbExpande = BotaoArvore(m_gridArvore, "sbExpande", QStringLiteral("+"), textos.dicaExpande);
    // Both buttons sit side by side just inside the tree's frame, over the header.
    const int x = m_gridArvore->frameWidth() + 1;
    m_sbReduz->move(x, 1);
    m_sbExpande->move(x + m_sbReduz->width(), 1);
    connect(m_sbReduz, &QToolButton::clicked, m_gridArvore, &QTreeWidget::collapseAll);
    connect(m_sbExpande, &QToolButton::clicked, m_gridArvore, &QTreeWidget::expandAll);
    connect(m_gridArvore, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* atual) { noFocado(atual); });

    connect(m_btnCadastro, &QPushButton::clicked, this, &TfrmBaseCadastroArvore::MostraCadastro);
    connect(m_btnArvore, &QPushButton::clicked, this, &TfrmBaseCadastroArvore::MostraArvore);
    // The window opens on the record page; the tree is not built until that page is shown.
    MostraCadastro();
}

bool TfrmBaseCadastroArvore::eventFilter(QObject* objeto, QEvent* e)
{
    if (objeto == m_pnlPaginas && e->type() == QEvent::Resize) posicionaBotoesPagina();
    return TfrmBaseCadastro::eventFilter(objeto, e);
}

void TfrmBaseCadastroArvore::posicionaBotoesPagina()
{
    // Example: a 301-pixel bar gives metade 151, so Cadastro covers 0 to 150 and Árvore starts at
    // 151 with width 143; qMax keeps a very narrow bar from giving a negative width.
    const int metade = (m_pnlPaginas->width() + 1) / 2;
    const int h = m_pnlPaginas->height();
    m_btnCadastro->setGeometry(0, 0, metade, h);
    m_btnArvore->setGeometry(metade, 0, qMax(0, metade - 8), h);
}

void TfrmBaseCadastroArvore::MostraCadastro()
{
    m_pcPaginas->setCurrentIndex(0);
    m_btnCadastro->setChecked(true);
    m_btnArvore->setChecked(false);
}

void TfrmBaseCadastroArvore::MostraArvore()
{
    // While travaArvore has disabled the button (insert or edit state), the tree page stays
    // closed.
    if (!m_btnArvore->isEnabled()) return;
    m_pcPaginas->setCurrentIndex(1);
    m_btnCadastro->setChecked(false);
    m_btnArvore->setChecked(true);
    // A stale tree is rebuilt only once the records are loaded; a tree that is already built just
    // focuses the current record's node.
    if (!m_arvoreMontada && aberta())
        AtualizaArvore();
    else
        focaNoAtual();
}

QTreeWidget* TfrmBaseCadastroArvore::gridArvore() const
{
    // Builds the tree on first access, even from a const method, so once the records are loaded a
    // caller never gets an unbuilt tree.
    if (!m_arvoreMontada && aberta()) const_cast<TfrmBaseCadastroArvore*>(this)->AtualizaArvore();
    return m_gridArvore;
}

bool TfrmBaseCadastroArvore::arvoreVisivel() const
{
    return m_pcPaginas->currentIndex() == 1;
}

void TfrmBaseCadastroArvore::arvoreMudou()
{
    // When the page is hidden this only marks the tree stale; MostraArvore or depoisRolar rebuilds
    // it once the page is shown.
    m_arvoreMontada = false;
    if (arvoreVisivel()) AtualizaArvore();
}

void TfrmBaseCadastroArvore::travaArvore(bool travada)
{
    if (travada) MostraCadastro();
    m_btnArvore->setEnabled(!travada);
}

void TfrmBaseCadastroArvore::AtualizaArvore()
{
    MudaCursor(true);
    // Clearing and filling the tree changes its current item; the raised counter makes noFocado
    // ignore those changes instead of moving the record.
    ++m_seguindo;
    m_gridArvore->clear();
    m_itens.clear();
    // A failure leaves the tree empty; the record page still works.
    Resultado<QList<NoArvore>> r = CarregaArvore(m_tabelaArvore, Estado().UsuarioAtual);
    m_arvore = r ? std::move(*r) : QList<NoArvore>();
    QList<QTreeWidgetItem*> itens;
    itens.reserve(m_arvore.size());
    QList<QTreeWidgetItem*> raizes;
    for (const NoArvore& no : std::as_const(m_arvore)) {
        // A node's pai is the index of an earlier node in the list (negative for a root), so
        // parents must come before their children; itens holds the items by that index.
        auto* item = no.pai < 0 ? new QTreeWidgetItem : new QTreeWidgetItem(itens[no.pai]);
        item->setText(caTexto, no.texto);
        item->setText(caCodigo, QString::number(no.codigo));
        item->setData(caCodigo, Qt::UserRole, no.codigo);
        itens << item;
        // When a codigo is repeated, the first item keeps the lookup entry that focaNoAtual uses.
        if (!m_itens.contains(no.codigo)) m_itens.insert(no.codigo, item);
        if (no.pai < 0) raizes << item;
    }
    m_gridArvore->addTopLevelItems(raizes);
    m_gridArvore->expandAll();
    m_arvoreMontada = true;
    --m_seguindo;
    MudaCursor(false);
    // The failure hook runs after the empty tree is in place and the counter is back to zero.
    if (!r) arvoreFalhou(r.erro());
    focaNoAtual();
}

void TfrmBaseCadastroArvore::focaNoAtual()
{
    // Nothing to follow while the tree is unbuilt, there is no record, or the record is in insert
    // or edit state.
    if (!m_arvoreMontada || totalRegistros() == 0 || emEdicao()) return;
    if (campo(QStringLiteral("codigo")).isNull()) return;
    QTreeWidgetItem* item = m_itens.value(codigoAtual());
    if (!item) return; // not in the tree: nothing to focus
    // setCurrentItem fires currentItemChanged; the counter keeps noFocado from navigating back to
    // the record already shown.
    ++m_seguindo;
    m_gridArvore->setCurrentItem(item);
    // Rows as tall as their text: scrolling measures every row above, so only a shown tree does.
    if (arvoreVisivel()) m_gridArvore->scrollToItem(item);
    --m_seguindo;
}

void TfrmBaseCadastroArvore::noFocado(QTreeWidgetItem* item)
{
    // Ignores changes made by the window itself, and any pick during insert or edit, where moving
    // would leave the pending record.
    if (m_seguindo > 0 || !item || emEdicao()) return;
    ++m_seguindo;
    // VaiParaCodigo leads to depoisRolar, which sees the raised counter and does not refocus the
    // node just picked.
    VaiParaCodigo(item->data(caCodigo, Qt::UserRole).toLongLong());
    --m_seguindo;
}

bool TfrmBaseCadastroArvore::exigeCampo(const QString& coluna, QWidget* controle, const QString& mensagem)
{
    // True when the column holds non-blank text. Otherwise the message shows, the record page
    // comes forward and the control gets the focus, so the user sees the empty field.
    if (!campo(coluna).toString().trimmed().isEmpty()) return true;
    Mensagem(mensagem, QStringLiteral("Atenção !"), mbExclamacao);
    MostraCadastro();
    controle->setFocus();
    return false;
}

void TfrmBaseCadastroArvore::depoisRolar()
{
    // A stale tree is rebuilt only when it is on screen; while hidden it waits for MostraArvore.
    if (!m_arvoreMontada) {
        if (arvoreVisivel()) AtualizaArvore(); // focuses the node too
        return;
    }
    if (m_seguindo == 0) focaNoAtual();
}

bool TfrmBaseCadastroArvore::antesInserir()
{
    if (!m_arvoreMontada) AtualizaArvore();
    // The tree is built first so the parent choice lists the current nodes; cancelling that choice
    // returns false and stops the insert silently.
    const std::optional<qint64> pai = EscolhePaiArvore(this, m_textos.tipo, m_arvore);
    if (!pai) return false;
    m_codigoPai = *pai;
    return true;
}

void TfrmBaseCadastroArvore::novoRegistro()
{
    // Runs after the base has set codigo, and stores the chosen parent in the table's parent
    // column.
    defineCampo(m_tabelaArvore.colunaPai, m_codigoPai);
}

void TfrmBaseCadastroArvore::depoisInserir()
{
    // Switches to the record page and disables the tree button until depoisSalvar or
    // depoisCancelar unlocks it.
    travaArvore(true);
}

void TfrmBaseCadastroArvore::depoisEditar()
{
    // Same lock as for an insert: the tree cannot be used to move away from the record being
    // edited.
    travaArvore(true);
}

void TfrmBaseCadastroArvore::depoisSalvar()
{
    // Unlocks the tree and rebuilds it if shown, since the saved row may have a new text or a new
    // parent.
    travaArvore(false);
    arvoreMudou();
}

void TfrmBaseCadastroArvore::depoisCancelar()
{
    // Nothing changed in the tree, so only the focus returns to the current record's node.
    travaArvore(false);
    focaNoAtual();
}

bool TfrmBaseCadastroArvore::antesExcluir()
{
    // Without a question text the sub-items are deleted without asking. With one, answering No
    // still lets the row be deleted but keeps its sub-items.
    m_apagaSubitens = true;
    if (!m_textos.perguntaApaga.isEmpty())
        m_apagaSubitens = Mensagem(m_textos.perguntaApaga + QStringLiteral("<b>") + textoDoRegistro() +
                                       QStringLiteral("</b> ?"),
                                   QStringLiteral("Confirme !"), mbSimNao | mbPergunta) == mrSim;
    return true;
}

Resultado<> TfrmBaseCadastroArvore::excluiNaTransacao(qint64 codigo)
{
    // The direct sub-items go in the same transaction as the row; theirs move to the top level.
    if (!m_apagaSubitens || codigo == 0) return {};
    const Resultado<int> r = ApagaFilhosArvore(m_tabelaArvore, Estado().UsuarioAtual, codigo);
    // Returning the failure rolls back the whole delete, the row included.
    if (!r) return Falha(r.erro());
    return {};
}

void TfrmBaseCadastroArvore::depoisExcluir()
{
    // The deleted node, and possibly its sub-items, are gone, so the tree is marked stale.
    arvoreMudou();
}
