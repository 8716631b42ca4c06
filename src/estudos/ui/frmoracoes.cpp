#include "estudos/ui/frmoracoes.h"

#include "base/conversoes.h"
#include "kit/caixadata.h"
#include "kit/dialogos.h"
#include "kit/formularios.h"
#include "kit/frmajuda.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QStyle>
#include <QTreeWidget>

TfrmOracoes::TfrmOracoes(QWidget* parent)
    : TfrmBaseCadastroArvore(QStringLiteral("oracoes"), TabelaOracoes(),
                             {QStringLiteral("Oração"), QStringLiteral("Árvore de Orações"),
                              QStringLiteral("Clique para visualizar a árvore de orações"),
                              QStringLiteral("Reduz a árvore de orações"),
                              QStringLiteral("Expande a árvore de orações"),
                              QStringLiteral("Deseja excluir todos os sub-itens da oração ")},
                             parent)
{
    setObjectName(QStringLiteral("frmOracoes"));
    DefineAjuda(this, 1400, QStringLiteral("oracoes"));
    setWindowTitle(QStringLiteral("Orações"));
    resize(640, 520);
    gridArvore()->setObjectName(QStringLiteral("gridOracoes"));
    pcPaginas()->setObjectName(QStringLiteral("pcOracoes"));

    QWidget* pagina = paginaCadastro();

    auto* g = new QGridLayout(pagina);
    g->setContentsMargins(4, 8, 4, 4);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(4);

    auto rotulo = [pagina](const QString& texto, QWidget* buddy) {
        return Rotulo(texto, pagina, nullptr, buddy);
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

    m_edtData = new CaixaData(pagina);
    m_edtData->setObjectName(QStringLiteral("edtData"));
    m_edtData->setCalendarPopup(true);
    m_edtData->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    PermiteDataVazia(m_edtData);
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
    vinculaCampo(
        QStringLiteral("data"), m_edtData,
        [this] { return DataVazia(m_edtData) ? QVariant() : DataParaBanco(m_edtData->date()); },
        [this](const QVariant& v) { MostraData(m_edtData, BancoParaData(v)); });
}

void TfrmOracoes::depoisInserir()
{
    TfrmBaseCadastroArvore::depoisInserir();
    m_edtDescricao->setFocus();
}

bool TfrmOracoes::antesSalvar()
{
    return exigeCampo(
        QStringLiteral("descricao"), m_edtDescricao,
        QStringLiteral("Você deve preencher o campo <b>Descrição</b> antes de salvar o cadastro da oração."));
}

void TfrmOracoes::arvoreFalhou(const QString& erro)
{
    Mensagem(erro, QStringLiteral("Erro"), mbErro);
}
