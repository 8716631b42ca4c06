/*
 * Sets up the prayer record form on the tree-record base. The constructor lays out code, start
 * date, description, biblical reference and reasons on the record page, and binds each widget to a
 * column name so the base can load and save it. The overrides add only this form's own rules:
 * focus after a new record, a required description before saving, and an error box for the text
 * the base reports through arvoreFalhou.
 */
#include "estudos/ui/frmoracoes.h"

#include "base/conversoes.h"
#include "kit/caixadata.h"
#include "kit/dialogos.h"
#include "kit/formcadastro.h"
#include "kit/formularios.h"
#include "kit/frmajuda.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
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

    auto* g = GradeCadastro(pagina, kMargensPaginaCadastro);
    m_edtCodigo = CampoCodigo(this, pagina);

    m_edtData = CaixaDataVazia(pagina, "edtData", {}, kLarguraData);

    m_edtDescricao = CampoTexto(pagina, "edtDescricao");
    m_edtReferencia = CampoTexto(pagina, "edtReferencia");
    m_mmMotivos = new QPlainTextEdit(pagina);
    m_mmMotivos->setObjectName(QStringLiteral("mmMotivos"));
    m_mmMotivos->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    PoeCampos(g, 0,
              {{QStringLiteral("Código"), m_edtCodigo, 0},
               {QStringLiteral("Data de Início"), m_edtData, 1, 1, Qt::AlignLeft}});
    PoeCampos(g, 2, {{QStringLiteral("Descrição"), m_edtDescricao, 0, 2}});
    PoeCampos(g, 4, {{QStringLiteral("Referência Bíblica"), m_edtReferencia, 0, 2}});
    PoeCampos(g, 6, {{QStringLiteral("Motivos"), m_mmMotivos, 0, 2}});
    // Column 1 and row 7 absorb the spare width and height.
    g->setColumnStretch(1, 1);
    g->setRowStretch(7, 1);

    vinculaCampo(QStringLiteral("codigo"), m_edtCodigo);
    vinculaCampo(QStringLiteral("descricao"), m_edtDescricao);
    vinculaCampo(QStringLiteral("referencia"), m_edtReferencia);
    vinculaCampo(QStringLiteral("motivos"), m_mmMotivos);
    // The date needs its own pair of converters. An empty box is written as a null value rather
    // than a date, and a stored value is shown through BancoParaData.
    vinculaCampo(
        QStringLiteral("data"), m_edtData,
        [this] { return DataVazia(m_edtData) ? QVariant() : DataParaBanco(m_edtData->date()); },
        [this](const QVariant& v) { MostraData(m_edtData, BancoParaData(v)); });
}

void TfrmOracoes::depoisInserir()
{
    // Focus is set only after the base has prepared the new record.
    TfrmBaseCadastroArvore::depoisInserir();
    m_edtDescricao->setFocus();
}

bool TfrmOracoes::antesSalvar()
{
    // Whether the save goes ahead depends on exigeCampo's answer for the description column, and
    // the message names the field the user must fill.
    return exigeCampo(
        QStringLiteral("descricao"), m_edtDescricao,
        QStringLiteral("Você deve preencher o campo <b>Descrição</b> antes de salvar o cadastro da oração."));
}

void TfrmOracoes::arvoreFalhou(const QString& erro)
{
    Mensagem(erro, QStringLiteral("Erro"), mbErro);
}
