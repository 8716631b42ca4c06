/*
 * Keeps the image collection as records that are edited one at a time and browsed as a tree, on
 * top of TfrmBaseCadastroArvore. Code, title and description are bound to widgets. The picture's
 * path and its stored bytes are record fields, read through campo and written through defineCampo.
 * mostraImagem loads the picture from those two fields into both viewers, the record page's and
 * the one beside the tree, and runs after scrolling and after cancelling. Deleting checks that the
 * image may go and asks about sub-entries and about links in studies, then removes those links in
 * the same transaction before the record.
 */
#include "estudos/ui/frmimagens.h"

#include "base/pastas.h"
#include "estudos/colecaoimagens.h"
#include "estudos/ui/ganchosestudo.h"
#include "estudos/ui/visorimagem.h"
#include "kit/dialogos.h"
#include "kit/formcadastro.h"
#include "kit/frmajuda.h"
#include "kit/janelas.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmImagens::TfrmImagens(QWidget* parent)
    : TfrmBaseCadastroArvore(QStringLiteral("imagens"), TabelaImagens(),
                             {QStringLiteral("Imagem"), QStringLiteral("Árvore de Imagens"),
                              QStringLiteral("Clique para visualizar a árvore das imagens"),
                              QStringLiteral("Reduz a árvore das imagens"),
                              QStringLiteral("Expande a árvore das imagens"),
                              QStringLiteral("Deseja excluir todos os sub-itens da imagem ")},
                             parent)
{
    setObjectName(QStringLiteral("frmImagens"));
    setWindowTitle(QStringLiteral("Imagens"));
    DefineAjuda(this, 2400, QStringLiteral("imagens"));
    resize(720, 560);

    QWidget* p = paginaCadastro();
    auto* g = new QGridLayout(p);
    g->setContentsMargins(kMargensPaginaCadastro);
    m_edtCodigo = CampoCodigo(this, p);
    m_edtTitulo = CampoTexto(p, "edtTitulo");
    m_mmoDescricao = new QPlainTextEdit(p);
    m_mmoDescricao->setObjectName(QStringLiteral("mmoDescricao"));
    m_mmoDescricao->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_mmoDescricao->setMaximumHeight(90);
    m_img = new VisorImagem(p);
    m_img->setObjectName(QStringLiteral("img"));
    m_btnEscolher = new QPushButton(QStringLiteral("&Escolher Imagem"), p);
    m_btnEscolher->setObjectName(QStringLiteral("btnEscolherImagem"));
    m_btnRemover = new QPushButton(QStringLiteral("&Remover Imagem"), p);
    m_btnRemover->setObjectName(QStringLiteral("btnRemoverImagem"));

    PoeCampos(g, 0, {{QStringLiteral("Código"), m_edtCodigo, 0}, {QStringLiteral("Título"), m_edtTitulo, 1}});
    PoeCampos(g, 2, {{QStringLiteral("Descrição"), m_mmoDescricao, 0, 2}});
    g->addWidget(m_img, 4, 0, 1, 2);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(m_btnEscolher);
    botoes->addWidget(m_btnRemover);
    g->addLayout(botoes, 5, 0, 1, 2);
    g->setColumnStretch(1, 1);
    g->setRowStretch(4, 1);

    // Created without a parent; adding it to the tree layout gives it one.
    m_img2 = new VisorImagem;
    m_img2->setObjectName(QStringLiteral("img2"));
    layoutArvore()->addWidget(m_img2, 1);

    m_btnTelaCheia = new QPushButton(QStringLiteral("&Tela Cheia"), this);
    m_btnTelaCheia->setObjectName(QStringLiteral("btnTelaCheia"));
    adicionaBotao(m_btnTelaCheia);

    connect(m_btnEscolher, &QPushButton::clicked, this, &TfrmImagens::EscolheImagem);
    connect(m_btnRemover, &QPushButton::clicked, this, &TfrmImagens::RemoveImagem);
    connect(m_btnTelaCheia, &QPushButton::clicked, this, &TfrmImagens::TelaCheia);

    // Only these three fields are bound to widgets; path, imagem and permiteApagar have none.
    vinculaCampo(QStringLiteral("codigo"), m_edtCodigo);
    vinculaCampo(QStringLiteral("titulo"), m_edtTitulo);
    vinculaCampo(QStringLiteral("descricao"), m_mmoDescricao);
}

void TfrmImagens::mostraImagem()
{
    MudaCursor(true);
    const LeituraImagem l =
        LeImagem(campo(QStringLiteral("path")).toString(), campo(QStringLiteral("imagem")).toByteArray());
    MudaCursor(false);
    // Both viewers always get the same picture or the same label, with the reason as their
    // tooltip.
    for (VisorImagem* v : {m_img, m_img2}) {
        if (l.ok())
            v->mostra(l.imagem);
        else
            v->esvazia(l.rotulo);
        v->setToolTip(l.motivo);
    }
}

bool TfrmImagens::EscolheImagem()
{
    // With no record and no edit under way, there is nothing to attach a picture to.
    if (registroAtual() == 0 && !emEdicao()) return false;
    // Stops here when pedeEdicao refuses, before any field changes.
    if (!pedeEdicao()) return false;
    const QString arquivo = EscolheArquivoAbrir(
        this, QStringLiteral("Escolher Imagem"), PastaPrograma() + QStringLiteral("Imagens"),
        QStringLiteral("Imagens (*.png *.jpg *.jpeg *.gif *.bmp *.ico *.svg);;Todos os arquivos (*)"));
    // A cancelled dialog gives an empty name; that, or a file that no longer exists, leaves the
    // path as it was.
    if (arquivo.isEmpty() || !QFileInfo::exists(arquivo)) return false;
    // Only the path changes, and the viewers are reloaded from it at once rather than on the next
    // scroll.
    defineCampo(QStringLiteral("path"), arquivo);
    mostraImagem();
    return true;
}

bool TfrmImagens::RemoveImagem()
{
    if (registroAtual() == 0 && !emEdicao()) return false;
    if (!pedeEdicao()) return false;
    // The path is emptied, and both viewers with it, without a read.
    defineCampo(QStringLiteral("path"), QString());
    m_img->esvazia();
    m_img2->esvazia();
    return true;
}

bool TfrmImagens::TelaCheia()
{
    PedidoProjecaoEstudo pedido;
    pedido.modo = 3;
    // Sends the picture and label that the record-page viewer holds at this moment.
    pedido.figura = m_img->imagem();
    pedido.legenda = m_img->rotulo();
    return ProjetaEstudo(pedido);
}

void TfrmImagens::keyReleaseEvent(QKeyEvent* e)
{
    // Acts on release and ignores repeats, so holding F5 projects once.
    if (e->key() == Qt::Key_F5 && !e->isAutoRepeat()) {
        TelaCheia();
        return;
    }
    TfrmBaseCadastroArvore::keyReleaseEvent(e);
}

void TfrmImagens::novoRegistro()
{
    TfrmBaseCadastroArvore::novoRegistro();
    // New entries are marked as deletable, and the viewers are emptied because a new record has no
    // picture yet.
    defineCampo(QStringLiteral("permiteApagar"), 1);
    m_img->esvazia();
    m_img2->esvazia();
}

bool TfrmImagens::antesSalvar()
{
    // Title is the only required field.
    return exigeCampo(
        QStringLiteral("titulo"), m_edtTitulo,
        QStringLiteral("Você deve preencher o campo <b>Título</b> antes de salvar o cadastro da imagem."));
}

bool TfrmImagens::antesExcluir()
{
    const auto pode = ImagemPodeSerApagada(codigoAtual());
    // A failed check counts as a refusal, the same as a negative answer.
    if (!pode.ok() || !*pode) {
        Mensagem(QStringLiteral("Esta imagem não pode ser apagada."), QStringLiteral("Atenção !"),
                 mbOk | mbExclamacao);
        return false;
    }
    // Whether the sub-entries go too is asked first: the one question about the studies then
    // counts every link the deletion removes.
    if (!TfrmBaseCadastroArvore::antesExcluir()) return false;
    // A count that cannot be read counts as 0. For 2 links to the image and 3 to its sub-entries,
    // when those go too, the question says 5 studies; with 0 no question is asked.
    qint64 usos = UsosDaImagem(codigoAtual()).valorOu(0);
    if (apagaSubitens()) usos += UsosDosSubitens(codigoAtual()).valorOu(0);
    return usos == 0 ||
           Mensagem(QStringLiteral("Esta imagem é usada em %1 estudo(s). Deseja excluí-la assim mesmo ?")
                        .arg(usos),
                    QStringLiteral("Confirme !"), mbSimNao | mbPergunta) == mrSim;
}

Resultado<> TfrmImagens::excluiNaTransacao(qint64 codigo)
{
    // Links are removed before the record; the first failure is returned, and the base deletion is
    // not run.
    if (auto r = ApagaUsosDaImagem(codigo); !r.ok()) return r;
    // Sub-entries deleted with it leave no links behind in the studies.
    if (apagaSubitens())
        if (auto r = ApagaUsosDosSubitens(codigo); !r.ok()) return r;
    return TfrmBaseCadastroArvore::excluiNaTransacao(codigo);
}

void TfrmImagens::depoisRolar()
{
    TfrmBaseCadastroArvore::depoisRolar();
    // Reloads the picture after the base has moved to another record.
    mostraImagem();
}

void TfrmImagens::depoisCancelar()
{
    TfrmBaseCadastroArvore::depoisCancelar();
    // After cancelling, the fields hold their saved values again, so a chosen or removed picture
    // is reverted in the viewers too.
    mostraImagem();
}
