/*
 * Builds the bookmarks dialog and the two entry points that open it. The list is a table over a
 * paged model: opening it runs one count and reads the first page. A delegate paints alternating
 * rows, and a model subclass flattens notes to one line. Focusing a search box sorts the list by
 * that box's column and reloads it, keeping the focused bookmark by its code. Procurar then walks
 * forward from m_posicao. Editing and deleting write through the storage calls and reload the
 * list. Opening a reference stores it and accepts the dialog, so OrganizaFavoritos can return it.
 */
#include "biblia/ui/frmfavoritos.h"

#include "banco/modelopaginado.h"
#include "base/cores.h"
#include "base/estado.h"
#include "biblia/ui/dialogosbiblia.h"
#include "biblia/ui/frmadicionarfavoritos.h"
#include "kit/dialogos.h"
#include "kit/frmajuda.h"
#include "kit/janelas.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Alternating line colours by position (they follow a re-sort), reference and description bold.
class DelegateFavoritos : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Colours come from the row's position, not from the record. Row 0 gets CorLinha1 and row 1
    // gets CorLinha2, so a re-sorted list still alternates.
    void initStyleOption(QStyleOptionViewItem* opcao, const QModelIndex& indice) const override
    {
        QStyledItemDelegate::initStyleOption(opcao, indice);
        int linha1 = Config().inteiro(Configuracao::CorLinha1),
            linha2 = Config().inteiro(Configuracao::CorLinha2);
        // Both settings reading zero is taken as unloaded settings, and the fixed pair below is
        // used instead. A single zero setting is kept as it is.
        if (linha1 == 0 && linha2 == 0) { // settings not loaded
            linha1 = 15066597;
            linha2 = 16777215;
        }
        opcao->backgroundBrush = CorParaQColor(indice.row() % 2 == 0 ? linha1 : linha2);
        // Only the reference and description cells are bold; the note column keeps the regular
        // font.
        if (indice.column() == cfReferencia || indice.column() == cfDescricao) opcao->font.setBold(true);
    }
};

// The note on one line; the whole text under Qt::UserRole.
class ModeloFavoritos : public ModeloPaginado
{
public:
    using ModeloPaginado::ModeloPaginado;
    // The note column has two views. The display text has its line breaks replaced by spaces, so
    // "a\nb" shows as "a b" on one row. Qt::UserRole returns the base model's display value with
    // the breaks kept; Edita reads it this way so the editor gets the full note.
    QVariant data(const QModelIndex& indice, int papel) const override
    {
        if (indice.column() == cfAnotacao) {
            if (papel == Qt::UserRole) return ModeloPaginado::data(indice, Qt::DisplayRole);
            if (papel == Qt::DisplayRole)
                return ModeloPaginado::data(indice, papel)
                    .toString()
                    .replace(QLatin1Char('\n'), QLatin1Char(' '));
        }
        return ModeloPaginado::data(indice, papel);
    }
};

// Shows a failed result's error text in an error box; callers call it only when the result reports
// failure.
void MostraErro(const Resultado<>& r)
{
    Mensagem(r.erro(), QStringLiteral("Erro"), mbErro);
}

} // namespace

TfrmFavoritos::TfrmFavoritos(QWidget* parent) : TfrmBaseModal(parent)
{
    setObjectName(QStringLiteral("frmFavoritos"));
    DefineAjuda(this, 0, QStringLiteral("favoritos"));
    setWindowTitle(QStringLiteral("Favoritos"));
    resize(640, 460);

    auto* layout = new QVBoxLayout(pnlFundo());
    auto* grpPesquisa = new QGroupBox(QStringLiteral("Pesquisa"), pnlFundo());
    grpPesquisa->setObjectName(QStringLiteral("grpPesquisa"));
    auto* pesquisa = new QGridLayout(grpPesquisa);
    m_edtReferencia = new QLineEdit(grpPesquisa);
    m_edtReferencia->setObjectName(QStringLiteral("edtReferencia"));
    AplicaHint(m_edtReferencia,
               QStringLiteral("Digite parte da referência do favorito que deseja localizar"));
    m_edtDescricao = new QLineEdit(grpPesquisa);
    m_edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    AplicaHint(m_edtDescricao, QStringLiteral("Digite parte da descrição do favorito que deseja localizar"));
    auto* btnProcurar = new QPushButton(QStringLiteral("&Procurar"), grpPesquisa);
    btnProcurar->setObjectName(QStringLiteral("btnProcurar"));
    AplicaHint(btnProcurar, QStringLiteral("Clique para localizar o favorito"));
    pesquisa->addWidget(new QLabel(QStringLiteral("Referência"), grpPesquisa), 0, 0);
    pesquisa->addWidget(new QLabel(QStringLiteral("Descrição"), grpPesquisa), 0, 1);
    pesquisa->addWidget(m_edtReferencia, 1, 0);
    pesquisa->addWidget(m_edtDescricao, 1, 1);
    pesquisa->addWidget(btnProcurar, 1, 2);
    // The reference and description boxes share the row width 2 to 3; the button column does not
    // stretch.
    pesquisa->setColumnStretch(0, 2);
    pesquisa->setColumnStretch(1, 3);
    layout->addWidget(grpPesquisa);

    // A table, not a tree: a tree view lays out every row when the list is read.
    m_gridLista = new QTableView(pnlFundo());
    m_gridLista->setObjectName(QStringLiteral("gridLista"));
    m_modelo = new ModeloFavoritos(m_gridLista);
    m_gridLista->setModel(m_modelo);
    m_gridLista->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_gridLista->setSelectionMode(QAbstractItemView::SingleSelection);
    m_gridLista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_gridLista->setShowGrid(false);
    m_gridLista->setWordWrap(false);
    m_gridLista->verticalHeader()->hide();
    // A fixed row height of one text line plus 6 pixels; it fits because word wrap is off and
    // notes are flattened.
    m_gridLista->verticalHeader()->setDefaultSectionSize(m_gridLista->fontMetrics().height() + 6);
    m_gridLista->horizontalHeader()->setStretchLastSection(true);
    m_gridLista->horizontalHeader()->setHighlightSections(false);
    m_gridLista->setItemDelegate(new DelegateFavoritos(m_gridLista));
    layout->addWidget(m_gridLista, 1);

    auto* rodape = new QHBoxLayout;
    m_lbQtde = new QLabel(pnlFundo());
    m_lbQtde->setObjectName(QStringLiteral("lbQtde"));
    auto* btnEditar = new QPushButton(QStringLiteral("Editar"), pnlFundo());
    btnEditar->setObjectName(QStringLiteral("btnEditar"));
    AplicaHint(btnEditar, QStringLiteral("Clique para editar o favorito selecionado"));
    auto* btnApagar = new QPushButton(QStringLiteral("Apagar"), pnlFundo());
    btnApagar->setObjectName(QStringLiteral("btnApagar"));
    AplicaHint(btnApagar, QStringLiteral("Clique para apagar o favorito selecionado"));
    rodape->addWidget(m_lbQtde, 1);
    rodape->addWidget(btnEditar);
    rodape->addWidget(btnApagar);
    layout->addLayout(rodape);

    m_btnAbrir = new QPushButton(QStringLiteral("Abrir &Referência"));
    m_btnAbrir->setObjectName(QStringLiteral("btnAbrir"));
    AplicaHint(m_btnAbrir,
               QStringLiteral("Clique para abrir a Bíblia na referência selecionada na lista de favoritos"));
    m_btnAbrir->setEnabled(false);
    adicionaBotao(m_btnAbrir);

    // Enter belongs to the search boxes, not to a default button.
    for (QPushButton* b : {btnProcurar, btnEditar, btnApagar, m_btnAbrir})
        b->setAutoDefault(false);

    connect(btnProcurar, &QPushButton::clicked, this, &TfrmFavoritos::Procura);
    connect(btnEditar, &QPushButton::clicked, this, &TfrmFavoritos::Edita);
    connect(btnApagar, &QPushButton::clicked, this, &TfrmFavoritos::Apaga);
    connect(m_btnAbrir, &QPushButton::clicked, this, &TfrmFavoritos::Abre);
    connect(m_gridLista, &QTableView::doubleClicked, this, &TfrmFavoritos::Abre);
    // Abrir is enabled only while some row is current.
    connect(m_gridLista->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& atual) { m_btnAbrir->setEnabled(atual.isValid()); });
    // A search box gains focus, and the filter switches the sort order. Any edit in a box resets
    // m_posicao so the next Procurar starts from the first row. Enter in a box runs the search.
    for (QLineEdit* caixa : {m_edtReferencia, m_edtDescricao}) {
        caixa->installEventFilter(this);
        connect(caixa, &QLineEdit::textChanged, this, [this] { m_posicao = 0; });
        connect(caixa, &QLineEdit::returnPressed, this, &TfrmFavoritos::Procura);
    }

    // Loads the list in the default order, so the dialog opens already filled.
    CarregaLista();
}

// Opens the current user's bookmarks in m_ordem. A failed open is reported, but the headers,
// hidden columns and count label are still set.
void TfrmFavoritos::CarregaLista()
{
    // One count and the first page; the other rows are read as the list shows them.
    const Resultado<> r = m_modelo->abre(ConsultaListaFavoritos(Estado().UsuarioAtual, m_ordem));
    if (!r) MostraErro(r);
    const QStringList titulos = {QStringLiteral("Referência"), QStringLiteral("Descrição"),
                                 QStringLiteral("Código"), QStringLiteral("Anotação")};
    for (int i = 0; i < titulos.size(); ++i)
        m_modelo->setHeaderData(i, Qt::Horizontal, titulos.at(i));
    // The code and rowid columns stay in the model, so celula can read them, but they are not
    // shown.
    m_gridLista->setColumnHidden(cfCodigo, true);
    m_gridLista->setColumnHidden(cfRowid, true);
    m_gridLista->horizontalHeader()->resizeSection(cfReferencia, 150);
    m_gridLista->horizontalHeader()->resizeSection(cfDescricao, 220);
    m_lbQtde->setText(QStringLiteral("Qtde Registros: ") + QString::number(m_modelo->total()));
    // After a reload the current index can be invalid, and the button follows it.
    m_btnAbrir->setEnabled(m_gridLista->currentIndex().isValid());
}

// Any column of the focused row, hidden ones included, in the given role. It returns a null
// QVariant when no row is focused, which callers use to tell that nothing is selected.
QVariant TfrmFavoritos::celula(int coluna, int papel) const
{
    const QModelIndex atual = m_gridLista->currentIndex();
    return atual.isValid() ? atual.siblingAtColumn(coluna).data(papel) : QVariant();
}

void TfrmFavoritos::focaCodigo(qint64 codigo)
{
    // Finds the row whose "codigo" equals the code. A failed lookup or a negative row leaves the
    // focus where it was.
    const Resultado<int> linha = m_modelo->linhaOnde(QStringLiteral("codigo"), codigo);
    if (!linha || *linha < 0) return;
    const QModelIndex indice = m_modelo->index(*linha, cfReferencia);
    m_gridLista->setCurrentIndex(indice);
    m_gridLista->scrollTo(indice);
}

bool TfrmFavoritos::eventFilter(QObject* objeto, QEvent* e)
{
    // Focus is only observed, never consumed; the event always goes on to the base filter.
    if (e->type() == QEvent::FocusIn) {
        if (objeto == m_edtReferencia)
            ativaPesquisa(m_edtReferencia);
        else if (objeto == m_edtDescricao)
            ativaPesquisa(m_edtDescricao);
    }
    return TfrmBaseModal::eventFilter(objeto, e);
}

// The focused box becomes the search target even when the order does not change, so Procurar
// searches the last box the user entered.
void TfrmFavoritos::ativaPesquisa(QLineEdit* caixa)
{
    m_ativa = caixa;
    const OrdemFavoritos ordem =
        caixa == m_edtReferencia ? OrdemFavoritos::Referencia : OrdemFavoritos::Descricao;
    // The same order needs no reload, and the current row stays as it is.
    if (ordem == m_ordem) return;
    // Sorted by that column as a reader orders words; the focused bookmark stays focused.
    const QVariant focado = celula(cfCodigo);
    m_ordem = ordem;
    CarregaLista();
    if (!focado.isNull()) focaCodigo(focado.toLongLong());
}

void TfrmFavoritos::Procura()
{
    // Before any box has had focus, the search uses the reference box.
    QLineEdit* caixa = m_ativa ? m_ativa : m_edtReferencia;
    const QString texto = caixa->text();
    if (texto.isEmpty()) return;
    const QString aviso = caixa == m_edtReferencia ? QStringLiteral("Não há mais ítens com esta referência.")
                                                   : QStringLiteral("Não há mais ítens com esta descrição.");
    const int linhas = m_modelo->total();
    // m_posicao is the row where the next search starts. It equals the row count only after a hit
    // on the last row, so the user is told there are no more matches and the next search wraps to
    // the top.
    if (m_posicao == linhas) {
        Mensagem(aviso, QStringLiteral("Atenção !"), mbInformacao);
        m_posicao = 0;
        return;
    }
    // Searches the model's own query in the "ref" or "descricao" column, starting at m_posicao. A
    // hit at row 4 sets m_posicao to 5, so pressing Procurar again continues below it.
    const Resultado<int> achada = ProcuraFavoritoNaLista(
        m_modelo->consulta(), caixa == m_edtReferencia ? QStringLiteral("ref") : QStringLiteral("descricao"),
        texto, m_posicao);
    if (!achada) {
        Mensagem(achada.erro(), QStringLiteral("Erro"), mbErro);
        return;
    }
    // No match, or a row outside the list, ends the pass: the position wraps to 0 and the same
    // notice is shown.
    if (*achada < 0 || *achada >= linhas) {
        m_posicao = 0;
        Mensagem(aviso, QStringLiteral("Atenção !"), mbInformacao);
        return;
    }
    const QModelIndex indice = m_modelo->index(*achada, cfReferencia);
    m_gridLista->setCurrentIndex(indice);
    m_gridLista->scrollTo(indice);
    m_posicao = *achada + 1;
}

void TfrmFavoritos::Edita()
{
    if (!m_gridLista->currentIndex().isValid()) {
        Mensagem(QStringLiteral("Você deve selecionar um favorito da lista para poder editá-lo."),
                 QStringLiteral("Atenção !"), mbExclamacao);
        return;
    }
    // The editor is prefilled with the reference, the description and the full note (from
    // Qt::UserRole, with its line breaks).
    TfrmAdicionarFavoritos edicao(celula(cfReferencia).toString(), this);
    edicao.defineEdicao(celula(cfDescricao).toString(), celula(cfAnotacao, Qt::UserRole).toString());
    if (ExecutaDialogo(&edicao) != QDialog::Accepted) return;
    // The code is read after the dialog closes; the focused row cannot change while the modal
    // editor is open.
    const qint64 codigo = celula(cfCodigo).toLongLong();
    const Resultado<> r =
        AtualizaFavorito(codigo, Estado().UsuarioAtual, edicao.descricao(), edicao.anotacao());
    if (!r) {
        MostraErro(r);
        return;
    }
    // Read again: the row may move in a list sorted by description.
    CarregaLista();
    focaCodigo(codigo);
}

void TfrmFavoritos::Apaga()
{
    if (!m_gridLista->currentIndex().isValid()) {
        Mensagem(QStringLiteral("Você deve selecionar um favorito da lista para poder apagá-lo."),
                 QStringLiteral("Atenção !"), mbExclamacao);
        return;
    }
    if (Mensagem(QStringLiteral("Deseja apagar o item selecionado ?"), QStringLiteral("Confirme !"),
                 mbSimNao | mbPergunta) != mrSim)
        return;
    // Deletes by the focused row's code for the current user, then reloads the list; no row is
    // refocused afterwards.
    const Resultado<> r = ApagaFavorito(celula(cfCodigo).toLongLong(), Estado().UsuarioAtual);
    if (!r) {
        MostraErro(r);
        return;
    }
    CarregaLista();
}

void TfrmFavoritos::Abre()
{
    // With no row focused the stored reference is empty. OrganizaFavoritos treats an empty
    // reference as no choice.
    m_referencia = celula(cfReferencia).toString();
    accept();
}

std::optional<QString> OrganizaFavoritos(QWidget* pai)
{
    TfrmFavoritos janela(pai);
    // Cancelling, or accepting without a reference, gives no value.
    if (ExecutaDialogo(&janela) != QDialog::Accepted || janela.referenciaEscolhida().isEmpty())
        return std::nullopt;
    return janela.referenciaEscolhida();
}

std::optional<QString> AdicionaAosFavoritos(QWidget* pai, const QString& sigla, const QString& nomeLivro,
                                            int capitulo, int versiculo)
{
    const int usuario = Estado().UsuarioAtual;
    // A non-zero code means the verse is already a bookmark of this user. A failed lookup is
    // reported and nothing is added.
    const Resultado<qint64> existente = CodigoFavorito(sigla, capitulo, versiculo, usuario);
    if (!existente) {
        Mensagem(existente.erro(), QStringLiteral("Erro"), mbErro);
        return std::nullopt;
    }
    if (*existente != 0) {
        Mensagem(QStringLiteral("Este versículo já é um dos seus favoritos."), QStringLiteral("Atenção !"),
                 mbExclamacao);
        // Instead of storing a duplicate, the organizer opens, and its chosen reference becomes
        // the result.
        return OrganizaFavoritos(pai);
    }
    // The editor's title reference is the book name, the chapter and the verse. For example,
    // "João", 3 and 16 give "João 3:16".
    TfrmAdicionarFavoritos janela(nomeLivro + QLatin1Char(' ') + QString::number(capitulo) +
                                      QLatin1Char(':') + QString::number(versiculo),
                                  pai);
    if (ExecutaDialogo(&janela) != QDialog::Accepted) return std::nullopt;
    const Resultado<> r =
        AdicionaFavorito(sigla, capitulo, versiculo, usuario, janela.descricao(), janela.anotacao());
    if (!r) MostraErro(r);
    // Adding a bookmark returns no reference, whether the insert succeeded or its error was shown.
    return std::nullopt;
}
