#include "biblia/ui/frmfavoritos.h"

#include "base/cores.h"
#include "base/estado.h"
#include "base/ordem.h"
#include "biblia/favoritos.h"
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
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Alternating line colours by position (they follow a re-sort), reference and description bold.
class DelegateFavoritos : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* opcao, const QModelIndex& indice) const override
    {
        QStyledItemDelegate::initStyleOption(opcao, indice);
        int linha1 = Config().inteiro(Configuracao::CorLinha1),
            linha2 = Config().inteiro(Configuracao::CorLinha2);
        if (linha1 == 0 && linha2 == 0) { // settings not loaded
            linha1 = 15066597;
            linha2 = 16777215;
        }
        opcao->backgroundBrush = CorParaQColor(indice.row() % 2 == 0 ? linha1 : linha2);
        if (indice.column() == cfReferencia || indice.column() == cfDescricao) opcao->font.setBold(true);
    }
};

// Sorted as a reader orders words ("Gênesis, Jó, João, Josué"); the code column by number.
class ItemFavorito : public QTreeWidgetItem
{
public:
    bool operator<(const QTreeWidgetItem& outro) const override
    {
        const int coluna = treeWidget() ? treeWidget()->sortColumn() : 0;
        if (coluna == cfCodigo) return QTreeWidgetItem::operator<(outro);
        return ComparaPortugues(text(coluna), outro.text(coluna)) < 0;
    }
};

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
    pesquisa->setColumnStretch(0, 2);
    pesquisa->setColumnStretch(1, 3);
    layout->addWidget(grpPesquisa);

    m_gridLista = new QTreeWidget(pnlFundo());
    m_gridLista->setObjectName(QStringLiteral("gridLista"));
    m_gridLista->setColumnCount(4);
    m_gridLista->setHeaderLabels({QStringLiteral("Referência"), QStringLiteral("Descrição"),
                                  QStringLiteral("Código"), QStringLiteral("Anotação")});
    m_gridLista->setColumnHidden(cfCodigo, true);
    m_gridLista->setRootIsDecorated(false);
    m_gridLista->setUniformRowHeights(true);
    m_gridLista->setAllColumnsShowFocus(true);
    m_gridLista->setItemDelegate(new DelegateFavoritos(m_gridLista));
    m_gridLista->header()->resizeSection(cfReferencia, 150);
    m_gridLista->header()->resizeSection(cfDescricao, 220);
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
    connect(m_gridLista, &QTreeWidget::itemDoubleClicked, this, &TfrmFavoritos::Abre);
    connect(m_gridLista, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* atual) { m_btnAbrir->setEnabled(atual != nullptr); });
    for (QLineEdit* caixa : {m_edtReferencia, m_edtDescricao}) {
        caixa->installEventFilter(this);
        connect(caixa, &QLineEdit::textChanged, this, [this] { m_posicao = 0; });
        connect(caixa, &QLineEdit::returnPressed, this, &TfrmFavoritos::Procura);
    }

    CarregaLista();
}

void TfrmFavoritos::CarregaLista()
{
    m_gridLista->clear();
    const Resultado<ListaDeFavoritos> lista = ListaFavoritos(Estado().UsuarioAtual);
    if (!lista) MostraErro(lista);
    const QList<Favorito> favoritos = lista ? lista->itens : QList<Favorito>();
    QList<QTreeWidgetItem*> itens;
    itens.reserve(favoritos.size());
    for (const Favorito& f : favoritos) {
        auto* item = new ItemFavorito;
        item->setText(cfReferencia, f.referencia);
        item->setText(cfDescricao, f.descricao);
        item->setData(cfCodigo, Qt::DisplayRole, f.codigo);
        // The list shows the note on one line; the whole text stays in the row.
        item->setText(cfAnotacao, QString(f.anotacao).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        item->setData(cfAnotacao, Qt::UserRole, f.anotacao);
        itens << item;
    }
    m_gridLista->addTopLevelItems(itens);
    m_lbQtde->setText(QStringLiteral("Qtde Registros: ") + QString::number(itens.size()));
    m_btnAbrir->setEnabled(m_gridLista->currentItem() != nullptr);
}

bool TfrmFavoritos::eventFilter(QObject* objeto, QEvent* e)
{
    if (e->type() == QEvent::FocusIn) {
        if (objeto == m_edtReferencia)
            ativaPesquisa(m_edtReferencia);
        else if (objeto == m_edtDescricao)
            ativaPesquisa(m_edtDescricao);
    }
    return TfrmBaseModal::eventFilter(objeto, e);
}

void TfrmFavoritos::ativaPesquisa(QLineEdit* caixa)
{
    m_ativa = caixa;
    m_gridLista->sortItems(caixa == m_edtReferencia ? cfReferencia : cfDescricao, Qt::AscendingOrder);
}

void TfrmFavoritos::Procura()
{
    QLineEdit* caixa = m_ativa ? m_ativa : m_edtReferencia;
    const QString texto = caixa->text();
    if (texto.isEmpty()) return;
    const QString aviso = caixa == m_edtReferencia ? QStringLiteral("Não há mais ítens com esta referência.")
                                                   : QStringLiteral("Não há mais ítens com esta descrição.");
    const int linhas = m_gridLista->topLevelItemCount();
    if (m_posicao == linhas) {
        Mensagem(aviso, QStringLiteral("Atenção !"), mbInformacao);
        m_posicao = 0;
        return;
    }
    const int coluna = caixa == m_edtReferencia ? cfReferencia : cfDescricao;
    QStringList celulas;
    celulas.reserve(linhas);
    for (int i = 0; i < linhas; ++i)
        celulas << m_gridLista->topLevelItem(i)->text(coluna);
    const int achada = ProcuraFavorito(celulas, texto, m_posicao);
    if (achada < 0) {
        m_posicao = 0;
        Mensagem(aviso, QStringLiteral("Atenção !"), mbInformacao);
        return;
    }
    m_gridLista->setCurrentItem(m_gridLista->topLevelItem(achada));
    m_gridLista->scrollToItem(m_gridLista->topLevelItem(achada));
    m_posicao = achada + 1;
}

void TfrmFavoritos::Edita()
{
    QTreeWidgetItem* item = m_gridLista->currentItem();
    if (!item) {
        Mensagem(QStringLiteral("Você deve selecionar um favorito da lista para poder editá-lo."),
                 QStringLiteral("Atenção !"), mbExclamacao);
        return;
    }
    TfrmAdicionarFavoritos edicao(item->text(cfReferencia), this);
    edicao.defineEdicao(item->text(cfDescricao), item->data(cfAnotacao, Qt::UserRole).toString());
    if (ExecutaDialogo(&edicao) != QDialog::Accepted) return;
    const Resultado<> r = AtualizaFavorito(item->data(cfCodigo, Qt::DisplayRole).toLongLong(),
                                           Estado().UsuarioAtual, edicao.descricao(), edicao.anotacao());
    if (!r) {
        MostraErro(r);
        return;
    }
    item->setText(cfDescricao, edicao.descricao());
    item->setText(cfAnotacao, QString(edicao.anotacao()).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    item->setData(cfAnotacao, Qt::UserRole, edicao.anotacao());
}

void TfrmFavoritos::Apaga()
{
    QTreeWidgetItem* item = m_gridLista->currentItem();
    if (!item) {
        Mensagem(QStringLiteral("Você deve selecionar um favorito da lista para poder apagá-lo."),
                 QStringLiteral("Atenção !"), mbExclamacao);
        return;
    }
    if (Mensagem(QStringLiteral("Deseja apagar o item selecionado ?"), QStringLiteral("Confirme !"),
                 mbSimNao | mbPergunta) != mrSim)
        return;
    const Resultado<> r =
        ApagaFavorito(item->data(cfCodigo, Qt::DisplayRole).toLongLong(), Estado().UsuarioAtual);
    if (!r) {
        MostraErro(r);
        return;
    }
    CarregaLista();
}

void TfrmFavoritos::Abre()
{
    QTreeWidgetItem* item = m_gridLista->currentItem();
    m_referencia = item ? item->text(cfReferencia) : QString();
    accept();
}

std::optional<QString> OrganizaFavoritos(QWidget* pai)
{
    TfrmFavoritos janela(pai);
    if (ExecutaDialogo(&janela) != QDialog::Accepted || janela.referenciaEscolhida().isEmpty())
        return std::nullopt;
    return janela.referenciaEscolhida();
}

std::optional<QString> AdicionaAosFavoritos(QWidget* pai, const QString& sigla, const QString& nomeLivro,
                                            int capitulo, int versiculo)
{
    const int usuario = Estado().UsuarioAtual;
    const Resultado<qint64> existente = CodigoFavorito(sigla, capitulo, versiculo, usuario);
    if (!existente) {
        Mensagem(existente.erro(), QStringLiteral("Erro"), mbErro);
        return std::nullopt;
    }
    if (*existente != 0) {
        Mensagem(QStringLiteral("Este versículo já é um dos seus favoritos."), QStringLiteral("Atenção !"),
                 mbExclamacao);
        return OrganizaFavoritos(pai);
    }
    TfrmAdicionarFavoritos janela(nomeLivro + QLatin1Char(' ') + QString::number(capitulo) +
                                      QLatin1Char(':') + QString::number(versiculo),
                                  pai);
    if (ExecutaDialogo(&janela) != QDialog::Accepted) return std::nullopt;
    const Resultado<> r =
        AdicionaFavorito(sigla, capitulo, versiculo, usuario, janela.descricao(), janela.anotacao());
    if (!r) MostraErro(r);
    return std::nullopt;
}
