/*
 * Lets the user search the image collection by parts of a title and a description, shows the
 * matches as a tree, previews the focused node's picture, and closes with OK only when a node is
 * focused. Procura turns the flat search result into the tree, and each row keeps its code, path
 * and description in hidden columns. noFocado reads the code back from the focused row to load the
 * picture, and escolhida rebuilds the entry from the same columns after the dialog closes.
 */
#include "estudos/ui/frmexibirimagem.h"

#include "kit/dialogos.h"
#include "kit/formularios.h"
#include "kit/janelas.h"
#include "estudos/ui/visorimagem.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Only the title column is visible; the other three hold each row's data as text, so noFocado,
// escolhida and Confirma can work from the tree alone.
enum Coluna
{
    ceCodigo = 0,
    ceTitulo = 1,
    cePath = 2,
    ceDescricao = 3
};
}

TfrmExibirImagem::TfrmExibirImagem(QWidget* parent) : TfrmBaseModal(parent)
{
    setObjectName(QStringLiteral("frmExibirImagem"));
    setWindowTitle(QStringLiteral("Procura e Exibição de Imagens"));
    resize(640, 480);

    auto* layout = new QVBoxLayout(pnlFundo());
    auto* grupo = new QGroupBox(QStringLiteral("Procurar Por"), pnlFundo());
    auto* g = new QGridLayout(grupo);
    m_edtTitulo = new QLineEdit(grupo);
    m_edtTitulo->setObjectName(QStringLiteral("edtTitulo"));
    m_edtTitulo->setToolTip(QStringLiteral("Digite parte do título da imagem que deseja localizar"));
    m_edtDescricao = new QLineEdit(grupo);
    m_edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    m_edtDescricao->setToolTip(QStringLiteral("Digite parte da descrição da imagem que deseja localizar"));
    m_btnProcurar = new QPushButton(QStringLiteral("&Procurar"), grupo);
    m_btnProcurar->setObjectName(QStringLiteral("btnProcurar"));
    m_btnProcurar->setToolTip(
        QStringLiteral("Clique para procurar imagens que contenham o título e/ou a descrição informados"));
    m_btnProcurar->setAutoDefault(false);
    g->addWidget(Rotulo(QStringLiteral("Título"), grupo, nullptr, m_edtTitulo), 0, 0);
    g->addWidget(Rotulo(QStringLiteral("Descrição"), grupo, nullptr, m_edtDescricao), 0, 1);
    g->addWidget(m_edtTitulo, 1, 0);
    g->addWidget(m_edtDescricao, 1, 1);
    g->addWidget(m_btnProcurar, 1, 2);
    layout->addWidget(grupo);

    auto* divisor = new QSplitter(pnlFundo());
    auto* painelArvore = new QWidget(divisor);
    auto* la = new QVBoxLayout(painelArvore);
    la->setContentsMargins(0, 0, 0, 0);
    auto* botoes = new QHBoxLayout;
    m_sbReduz = new QToolButton(painelArvore);
    m_sbReduz->setObjectName(QStringLiteral("sbReduz"));
    m_sbReduz->setText(QStringLiteral("-"));
    m_sbReduz->setToolTip(QStringLiteral("Reduz a árvore das imagens"));
    m_sbExpande = new QToolButton(painelArvore);
    m_sbExpande->setObjectName(QStringLiteral("sbExpande"));
    m_sbExpande->setText(QStringLiteral("+"));
    m_sbExpande->setToolTip(QStringLiteral("Expande a árvore das imagens"));
    botoes->addWidget(m_sbReduz);
    botoes->addWidget(m_sbExpande);
    botoes->addStretch();
    la->addLayout(botoes);
    m_gridArvore = new QTreeWidget(painelArvore);
    m_gridArvore->setObjectName(QStringLiteral("gridArvore"));
    m_gridArvore->setColumnCount(4);
    m_gridArvore->setHeaderLabels({QString(), QStringLiteral("Árvore de Imagens"), QString(), QString()});
    m_gridArvore->setColumnHidden(ceCodigo, true);
    m_gridArvore->setColumnHidden(cePath, true);
    m_gridArvore->setColumnHidden(ceDescricao, true);
    // Column 0 is hidden, so the expand and collapse marks are drawn in the title column instead.
    m_gridArvore->setTreePosition(ceTitulo);
    la->addWidget(m_gridArvore, 1);
    m_img2 = new VisorImagem(divisor);
    m_img2->setObjectName(QStringLiteral("img2"));
    divisor->addWidget(painelArvore);
    divisor->addWidget(m_img2);
    layout->addWidget(divisor, 1);

    m_btnOK = new QPushButton(QStringLiteral("&OK"));
    m_btnOK->setObjectName(QStringLiteral("btnOK"));
    adicionaBotao(m_btnOK);
    btnFechar()->setText(QStringLiteral("&Cancelar"));

    connect(m_btnProcurar, &QPushButton::clicked, this, &TfrmExibirImagem::Procura);
    connect(m_edtTitulo, &QLineEdit::returnPressed, this, &TfrmExibirImagem::Procura);
    connect(m_edtDescricao, &QLineEdit::returnPressed, this, &TfrmExibirImagem::Procura);
    connect(m_btnOK, &QPushButton::clicked, this, &TfrmExibirImagem::Confirma);
    connect(m_sbReduz, &QToolButton::clicked, m_gridArvore, &QTreeWidget::collapseAll);
    connect(m_sbExpande, &QToolButton::clicked, m_gridArvore, &QTreeWidget::expandAll);
    connect(m_gridArvore, &QTreeWidget::currentItemChanged, this, &TfrmExibirImagem::noFocado);
}

void TfrmExibirImagem::Procura()
{
    MudaCursor(true);
    // Each search starts from an empty tree and viewer, so a failed search leaves both empty.
    m_gridArvore->clear();
    m_img2->esvazia();
    auto r = ProcuraImagens(m_edtTitulo->text(), m_edtDescricao->text());
    if (r.ok()) {
        // pilha is the chain of ancestors for the next entry: entries arrive parent before child,
        // and an entry's nivel is the number of ancestors it keeps.
        QList<QTreeWidgetItem*> pilha;
        for (const EntradaImagem& e : *r) {
            auto* item = new QTreeWidgetItem;
            item->setText(ceCodigo, QString::number(e.codigo));
            item->setText(ceTitulo, e.titulo);
            item->setText(cePath, e.path);
            item->setText(ceDescricao, e.descricao);
            // Cutting the chain to nivel drops finished siblings and deeper branches. For entries
            // A(0), B(1), C(2), D(1) the chain is [] so A is top level, then [A] so B goes under
            // A, then [A,B] so C goes under B, then it is cut back to [A] so D goes under A.
            pilha.resize(e.nivel);
            if (pilha.isEmpty())
                m_gridArvore->addTopLevelItem(item);
            else
                pilha.last()->addChild(item);
            pilha.append(item);
        }
    }
    MudaCursor(false);
    // The error is shown only after the cursor has been restored, and it leaves the tree empty.
    if (!r.ok()) Mensagem(r.erro(), QStringLiteral("Erro !"), mbOk | mbErro);
}

void TfrmExibirImagem::keyPressEvent(QKeyEvent* e)
{
    // Enter in the search boxes searches (returnPressed) and nothing else: the dialog would
    // otherwise press its default button, OK, as well.
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (enter && (focusWidget() == m_edtTitulo || focusWidget() == m_edtDescricao)) {
        e->accept();
        return;
    }
    // Other keys, and Enter pressed elsewhere, get the base dialog's handling.
    TfrmBaseModal::keyPressEvent(e);
}

void TfrmExibirImagem::noFocado()
{
    QTreeWidgetItem* item = m_gridArvore->currentItem();
    // With no current item, as after the tree is cleared, the viewer is emptied without a read.
    if (!item) {
        m_img2->esvazia();
        return;
    }
    MudaCursor(true);
    // The code comes from the hidden column; text that does not parse as a number gives 0.
    auto r = LeImagemDoCodigo(item->text(ceCodigo).toLongLong());
    MudaCursor(false);
    // There are two levels of failure: a failed read shows the fixed unavailable text, while an
    // inner result that is not ok shows the label it carries.
    if (!r.ok())
        m_img2->esvazia(TextoImagemIndisponivel);
    else if (r->ok())
        m_img2->mostra(r->imagem);
    else
        m_img2->esvazia(r->rotulo);
}

std::optional<EntradaImagem> TfrmExibirImagem::escolhida() const
{
    QTreeWidgetItem* item = m_gridArvore->currentItem();
    if (!item) return std::nullopt;
    // Rebuilt from the row's column texts, so nivel is not filled in.
    EntradaImagem e;
    e.codigo = item->text(ceCodigo).toLongLong();
    e.titulo = item->text(ceTitulo);
    e.path = item->text(cePath);
    e.descricao = item->text(ceDescricao);
    return e;
}

void TfrmExibirImagem::Confirma()
{
    // Without a focused node, OK only warns and the dialog stays open.
    if (!m_gridArvore->currentItem()) {
        Mensagem(QStringLiteral("Você deve selecionar uma imagem da lista."), QStringLiteral("Atenção !"),
                 mbOk | mbExclamacao);
        return;
    }
    accept();
}
