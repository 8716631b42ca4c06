/*
 * Builds the parent chooser for a new tree row: a bold red root label, an explanation and a
 * non-editable list whose item data are row codes, with OK accepting and Fechar, renamed Cancelar,
 * rejecting. EscolhePaiArvore runs it through ExecutaJanela and turns an acceptance into the
 * chosen code.
 */
#include "kit/frmincluindooracao.h"

#include "kit/janelamodal.h"
#include "kit/janelas.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmIncluindoOracao::TfrmIncluindoOracao(const QString& tipo, const QList<NoArvore>& arvore, QWidget* parent)
    : TfrmBaseModal(parent)
{
    setObjectName(QStringLiteral("frmIncluindoOracao"));
    setWindowTitle(QStringLiteral("Incluindo novo cadastro..."));

    auto* l = new QVBoxLayout(pnlFundo());
    l->setContentsMargins(16, 14, 16, 14);
    l->setSpacing(8);

    // Plain text: "<Oração Raíz>" would otherwise be read as a tag.
    m_lbRaiz = new QLabel(TextoRaiz(tipo), pnlFundo());
    m_lbRaiz->setObjectName(QStringLiteral("lbRaiz"));
    m_lbRaiz->setTextFormat(Qt::PlainText);
    QFont negrito = m_lbRaiz->font();
    negrito.setBold(true);
    m_lbRaiz->setFont(negrito);
    QPalette vermelho = m_lbRaiz->palette();
    vermelho.setColor(QPalette::WindowText, Qt::red);
    m_lbRaiz->setPalette(vermelho);
    l->addWidget(m_lbRaiz);

    m_lbExplicacao = new QLabel(Explicacao(tipo), pnlFundo());
    m_lbExplicacao->setObjectName(QStringLiteral("lbExplicacao"));
    m_lbExplicacao->setTextFormat(Qt::PlainText);
    m_lbExplicacao->setWordWrap(true);
    l->addWidget(m_lbExplicacao);

    m_cbOracoes = new QComboBox(pnlFundo());
    m_cbOracoes->setObjectName(QStringLiteral("cbOracoes"));
    m_cbOracoes->setEditable(false);
    m_cbOracoes->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_cbOracoes->setMinimumContentsLength(40);
    // The root item holds code 0, so choosing it gives 0 as the parent code.
    m_cbOracoes->addItem(TextoRaiz(tipo), qint64(0));
    // The paths are read by the same index as the nodes: item i+1 shows caminhos[i] and holds
    // arvore[i].codigo.
    const QStringList caminhos = CaminhosArvore(arvore);
    for (int i = 0; i < arvore.size(); ++i)
        m_cbOracoes->addItem(caminhos[i], arvore[i].codigo);
    // The root is preselected, so an immediate OK files the new row at the top level.
    m_cbOracoes->setCurrentIndex(0);
    m_lbExplicacao->setBuddy(m_cbOracoes);
    l->addWidget(m_cbOracoes);
    l->addStretch();

    // Created without a parent; adicionaBotao puts it into the bottom band.
    m_btnOK = new QPushButton(QStringLiteral("&OK"));
    m_btnOK->setObjectName(QStringLiteral("btnOK"));
    AplicaHint(m_btnOK, QStringLiteral("Clique para confirmar a inclusão do item"));
    // Default button: Enter in the list accepts the dialog.
    m_btnOK->setDefault(true);
    adicionaBotao(m_btnOK);
    btnFechar()->setText(QStringLiteral("&Cancelar"));
    connect(m_btnOK, &QPushButton::clicked, this, &QDialog::accept);
    resize(520, 190);
}

qint64 TfrmIncluindoOracao::codigoEscolhido() const
{
    // The code stored with the current item, read as a 64-bit integer; the root item gives 0.
    return m_cbOracoes->currentData().toLongLong();
}

QString TfrmIncluindoOracao::TextoRaiz(const QString& tipo)
{
    return QStringLiteral("<") + tipo + QStringLiteral(" Raíz>");
}

QString TfrmIncluindoOracao::Explicacao(const QString& tipo)
{
    const QString raiz = TextoRaiz(tipo);
    // Feminine form for these kinds: "Base" gives "Escolha uma Base para cadastrar uma Base Filha,
    // ou escolha a opção <Base Raíz> para cadastrar uma Base Mãe."; "Plano" takes the masculine
    // text below.
    if (tipo == QStringLiteral("Oração") || tipo == QStringLiteral("Imagem") ||
        tipo == QStringLiteral("Base"))
        return QStringLiteral("Escolha uma %1 para cadastrar uma %1 Filha, ou escolha a opção %2 para "
                              "cadastrar uma %1 Mãe.")
            .arg(tipo, raiz);
    return QStringLiteral(
               "Escolha um %1 para cadastrar um %1 Filho, ou escolha a opção %2 para cadastrar um %1 Pai.")
        .arg(tipo, raiz);
}

std::optional<qint64> EscolhePaiArvore(QWidget* pai, const QString& tipo, const QList<NoArvore>& arvore)
{
    // A local dialog: it lives until the chosen code has been read and is destroyed on return.
    TfrmIncluindoOracao janela(tipo, arvore, pai);
    // Any result but Accepted, such as Esc or Cancelar, gives no code.
    if (ExecutaJanela(janela) != QDialog::Accepted) return std::nullopt;
    return janela.codigoEscolhido();
}
