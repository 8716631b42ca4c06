#include "planejamento/ui/frmplanejamento.h"

#include "kit/caixadata.h"
#include "kit/dialogos.h"
#include "kit/formularios.h"
#include "kit/janelas.h"
#include "planejamento/planejamento.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QStyle>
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
    auto* g = new QGridLayout(p);
    g->setContentsMargins(4, 8, 4, 4);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(4);

    m_edtCodigo = new QLineEdit(p);
    m_edtCodigo->setObjectName(QStringLiteral("edtCodigo"));
    m_edtCodigo->setReadOnly(true);
    m_edtCodigo->setFixedWidth(90);
    m_edtCodigo->setAlignment(Qt::AlignRight);
    AplicaHint(m_edtCodigo,
               QStringLiteral("Código do planejamento ( clique para localizar um código específico )"));
    auto* irPara = m_edtCodigo->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                          QLineEdit::TrailingPosition);
    irPara->setObjectName(QStringLiteral("acIrPara"));
    irPara->setToolTip(QStringLiteral("Ir Para"));
    connect(irPara, &QAction::triggered, this, &TfrmPlanejamento::BuscaCodigo);

    m_edtDescricao = new QLineEdit(p);
    m_edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    AplicaHint(m_edtDescricao, QStringLiteral("Digite a descrição do planejamento"));
    m_mmTexto = new QPlainTextEdit(p);
    m_mmTexto->setObjectName(QStringLiteral("mmTexto"));
    AplicaHint(m_mmTexto, QStringLiteral("Digite as observações do planejamento"));

    auto escolha = [p](const char* nome, const QStringList& itens, const QString& dica) {
        auto* c = new QComboBox(p);
        c->setObjectName(QString::fromLatin1(nome));
        c->setEditable(true); // proposals: the column keeps what was chosen or typed
        c->addItems(itens);
        c->setCurrentIndex(-1);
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

    auto data = [p](const char* nome, const QString& dica) {
        auto* d = new CaixaData(p);
        d->setObjectName(QString::fromLatin1(nome));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setFixedWidth(120);
        PermiteDataVazia(d);
        AplicaHint(d, dica);
        return d;
    };
    m_edtDataInicio = data("edtDataInicio", QStringLiteral("Digite a data de início do planejamento"));
    m_edtDataTermino = data("edtDataTermino", QStringLiteral("Digite a data de término do planejamento"));

    m_edtDuracao = new QLineEdit(p);
    m_edtDuracao->setObjectName(QStringLiteral("edtDuracao"));
    m_edtDuracao->setFixedWidth(80);
    m_edtDuracao->setAlignment(Qt::AlignRight);
    // Only digits get in, typed or pasted.
    m_edtDuracao->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), m_edtDuracao));
    AplicaHint(m_edtDuracao, QStringLiteral("Digite a duração do planejamento"));

    auto rotulo = [p](const QString& texto, QWidget* c) { return Rotulo(texto, p, nullptr, c); };
    g->addWidget(rotulo(QStringLiteral("Código"), m_edtCodigo), 0, 0);
    g->addWidget(rotulo(QStringLiteral("Descrição"), m_edtDescricao), 0, 1, 1, 3);
    g->addWidget(m_edtCodigo, 1, 0);
    g->addWidget(m_edtDescricao, 1, 1, 1, 3);
    g->addWidget(rotulo(QStringLiteral("Classificação"), m_cbClassificacao), 2, 0, 1, 2);
    g->addWidget(rotulo(QStringLiteral("Prioridade"), m_cbPrioridade), 2, 2, 1, 2);
    g->addWidget(m_cbClassificacao, 3, 0, 1, 2);
    g->addWidget(m_cbPrioridade, 3, 2, 1, 2);
    g->addWidget(rotulo(QStringLiteral("Início"), m_edtDataInicio), 4, 0);
    g->addWidget(rotulo(QStringLiteral("Término"), m_edtDataTermino), 4, 1);
    g->addWidget(rotulo(QStringLiteral("Duração"), m_edtDuracao), 4, 2);
    g->addWidget(rotulo(QStringLiteral("Em"), m_cbEm), 4, 3);
    g->addWidget(m_edtDataInicio, 5, 0);
    g->addWidget(m_edtDataTermino, 5, 1);
    g->addWidget(m_edtDuracao, 5, 2);
    g->addWidget(m_cbEm, 5, 3);
    g->addWidget(rotulo(QStringLiteral("Observações"), m_mmTexto), 6, 0, 1, 4);
    g->addWidget(m_mmTexto, 7, 0, 1, 4);
    g->setColumnStretch(3, 1);
    g->setRowStretch(7, 1);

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
    TfrmBaseCadastroArvore::depoisInserir();
    m_edtDescricao->setFocus();
}

bool TfrmPlanejamento::antesSalvar()
{
    const QString erro = ValidaPlano(m_edtDescricao->text(), DataDaCaixa(m_edtDataInicio),
                                     DataDaCaixa(m_edtDataTermino), m_edtDuracao->text());
    if (erro.isEmpty()) return true;
    Mensagem(erro, QStringLiteral("Atenção !"), mbExclamacao);
    MostraCadastro();
    if (erro.contains(QStringLiteral("Descrição")))
        m_edtDescricao->setFocus();
    else if (erro.contains(QStringLiteral("Duração")))
        m_edtDuracao->setFocus();
    else
        m_edtDataTermino->setFocus();
    return false;
}
