/*
 * Builds the personal-plan form on the tree-based register base, which receives the table name,
 * the table and the texts for its tree controls and delete prompt. The constructor creates the
 * fields on the register page, places them with PoeCampos in rows 0, 2, 4 and 6, and ties each to
 * a column through vinculaCampo. Loading and storing the record therefore rest on those ties
 * rather than on code here. depoisInserir and antesSalvar hook the base's insert and save steps:
 * the first moves focus to the description, the second validates with ValidaPlano and refuses the
 * save on error.
 */
#include "planejamento/ui/frmplanejamento.h"

#include "kit/caixadata.h"
#include "kit/dialogos.h"
#include "kit/formcadastro.h"
#include "kit/formularios.h"
#include "kit/janelas.h"
#include "planejamento/planejamento.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QTreeWidget>

TfrmPlanejamento::TfrmPlanejamento(QWidget* parent)
    : TfrmBaseCadastroArvore(QStringLiteral("planejamento"), TabelaPlanejamento(),
                             {QStringLiteral("Plano"), QStringLiteral("Planejamento"),
                              QStringLiteral("Clique para visualizar a árvore do planejamento"),
                              QStringLiteral("Reduz a árvore do planejamento"),
                              QStringLiteral("Expande a árvore do planejamento"),
                              QStringLiteral("Deseja excluir todos os sub-itens do plano ")},
                             parent)
{
    setObjectName(QStringLiteral("frmPlanejamento"));
    setWindowTitle(QStringLiteral("Planejamento Pessoal"));
    setMinimumSize(545, 440);
    resize(600, 480);
    gridArvore()->setAlternatingRowColors(true);

    QWidget* p = paginaCadastro();
    auto* g = GradeCadastro(p, kMargensPaginaCadastro);
    m_edtCodigo = CampoCodigo(
        this, p, QStringLiteral("Código do planejamento ( clique para localizar um código específico )"));

    m_edtDescricao = CampoTexto(p, "edtDescricao", QStringLiteral("Digite a descrição do planejamento"));
    m_mmTexto = new QPlainTextEdit(p);
    m_mmTexto->setObjectName(QStringLiteral("mmTexto"));
    AplicaHint(m_mmTexto, QStringLiteral("Digite as observações do planejamento"));

    // Builds an editable combo parented to the register page. Its items are proposals only.
    auto escolha = [p](const char* nome, const QStringList& itens, const QString& dica) {
        auto* c = new QComboBox(p);
        c->setObjectName(QString::fromLatin1(nome));
        c->setEditable(true); // proposals: the column keeps what was chosen or typed
        c->addItems(itens);
        // Index -1 leaves a new combo blank instead of showing the first proposal.
        c->setCurrentIndex(-1);
        // NoInsert keeps typed text out of the item list, so the list stays the fixed proposals
        // from ClassificacoesPlano, PrioridadesPlano or UnidadesDuracaoPlano.
        c->setInsertPolicy(QComboBox::NoInsert);
        AplicaHint(c, dica);
        return c;
    };
    m_cbClassificacao = escolha("cbClassificacao", ClassificacoesPlano(),
                                QStringLiteral("Escolha a classificação do planejamento"));
    m_cbPrioridade =
        escolha("cbPrioridade", PrioridadesPlano(), QStringLiteral("Escolha a prioridade do planejamento"));
    m_cbEm =
        escolha("cbEm", UnidadesDuracaoPlano(), QStringLiteral("Escolha o tipo de duração do planejamento"));

    m_edtDataInicio = CaixaDataVazia(p, "edtDataInicio",
                                     QStringLiteral("Digite a data de início do planejamento"), kLarguraData);
    m_edtDataTermino = CaixaDataVazia(
        p, "edtDataTermino", QStringLiteral("Digite a data de término do planejamento"), kLarguraData);

    // The pattern {0,9} allows an empty box and at most nine digits. That caps the value at
    // 999999999, which still fits a 32-bit int.
    m_edtDuracao = CampoTexto(p, "edtDuracao");
    m_edtDuracao->setFixedWidth(80);
    m_edtDuracao->setAlignment(Qt::AlignRight);
    // Only digits get in, typed or pasted.
    m_edtDuracao->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), m_edtDuracao));
    AplicaHint(m_edtDuracao, QStringLiteral("Digite a duração do planejamento"));

    PoeCampos(
        g, 0,
        {{QStringLiteral("Código"), m_edtCodigo, 0}, {QStringLiteral("Descrição"), m_edtDescricao, 1, 3}});
    PoeCampos(g, 2,
              {{QStringLiteral("Classificação"), m_cbClassificacao, 0, 2},
               {QStringLiteral("Prioridade"), m_cbPrioridade, 2, 2}});
    PoeCampos(g, 4,
              {{QStringLiteral("Início"), m_edtDataInicio, 0},
               {QStringLiteral("Término"), m_edtDataTermino, 1},
               {QStringLiteral("Duração"), m_edtDuracao, 2},
               {QStringLiteral("Em"), m_cbEm, 3}});
    PoeCampos(g, 6, {{QStringLiteral("Observações"), m_mmTexto, 0, 4}});
    // Only column 3 and row 7 have a stretch factor, so they take the extra space when the window
    // grows.
    g->setColumnStretch(3, 1);
    g->setRowStretch(7, 1);

    // The code here sets no field values itself, so a widget left out of these calls is never
    // loaded or stored through the binding.
    vinculaCampo(QStringLiteral("codigo"), m_edtCodigo);
    vinculaCampo(QStringLiteral("descricao"), m_edtDescricao);
    vinculaCampo(QStringLiteral("texto"), m_mmTexto);
    vinculaCampo(QStringLiteral("classificacao"), m_cbClassificacao);
    vinculaCampo(QStringLiteral("prioridade"), m_cbPrioridade);
    vinculaCampo(QStringLiteral("dataInicio"), m_edtDataInicio);
    vinculaCampo(QStringLiteral("dataTermino"), m_edtDataTermino);
    vinculaCampo(QStringLiteral("duracao"), m_edtDuracao);
    vinculaCampo(QStringLiteral("em"), m_cbEm);
}

void TfrmPlanejamento::depoisInserir()
{
    // The base step runs first, so the focus set here is the last one made.
    TfrmBaseCadastroArvore::depoisInserir();
    m_edtDescricao->setFocus();
}

bool TfrmPlanejamento::antesSalvar()
{
    // ValidaPlano returns an empty text when the description, both dates and the duration text
    // pass; any other text is the message.
    const QString erro = ValidaPlano(m_edtDescricao->text(), DataDaCaixa(m_edtDataInicio),
                                     DataDaCaixa(m_edtDataTermino), m_edtDuracao->text());
    if (erro.isEmpty()) return true;
    Mensagem(erro, QStringLiteral("Atenção !"), mbExclamacao);
    // MostraCadastro is called before any focus is set.
    MostraCadastro();
    // The field is chosen by a word in the message. "Descrição" focuses the description, "Duração"
    // focuses the duration, and any other text focuses the end date.
    if (erro.contains(QStringLiteral("Descrição")))
        m_edtDescricao->setFocus();
    else if (erro.contains(QStringLiteral("Duração")))
        m_edtDuracao->setFocus();
    else
        m_edtDataTermino->setFocus();
    return false;
}
