/*
 * Builds the favourites dialog on the modal base's background panel: a bold title, a form with the
 * read-only reference, a description line and a note memo, and an OK button that accepts. Callers
 * construct it with the reference, may call defineEdicao to switch it to editing with stored
 * values, run it, and then read descricao() and anotacao().
 */
#include "biblia/ui/frmadicionarfavoritos.h"

#include "kit/janelas.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmAdicionarFavoritos::TfrmAdicionarFavoritos(const QString& referencia, QWidget* parent)
    : TfrmBaseModal(parent)
{
    setObjectName(QStringLiteral("frmAdicionarFavoritos"));
    setWindowTitle(QStringLiteral("Adicionar aos Favoritos"));
    resize(420, 300);

    auto* layout = new QVBoxLayout(pnlFundo());
    // The title label copies the window title as it is now; defineEdicao sets both again, so they
    // stay equal.
    m_lbTitulo = new QLabel(windowTitle(), pnlFundo());
    m_lbTitulo->setObjectName(QStringLiteral("lbTitulo"));
    QFont negrito = m_lbTitulo->font();
    negrito.setBold(true);
    negrito.setPointSizeF(negrito.pointSizeF() * 1.2);
    m_lbTitulo->setFont(negrito);
    layout->addWidget(m_lbTitulo);

    auto* campos = new QFormLayout;
    campos->setLabelAlignment(Qt::AlignLeft);
    m_edtReferencia = new QLineEdit(referencia, pnlFundo());
    m_edtReferencia->setObjectName(QStringLiteral("edtReferencia"));
    m_edtReferencia->setReadOnly(true);
    AplicaHint(m_edtReferencia, QStringLiteral("Referência bíblica do versículo"));
    m_edtDescricao = new QLineEdit(pnlFundo());
    m_edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    AplicaHint(m_edtDescricao, QStringLiteral("Digite uma descrição para o favorito"));
    m_mmAnotacao = new QPlainTextEdit(pnlFundo());
    m_mmAnotacao->setObjectName(QStringLiteral("mmAnotacao"));
    AplicaHint(m_mmAnotacao, QStringLiteral("Digite uma anotação para o favorito"));
    campos->addRow(QStringLiteral("Referência"), m_edtReferencia);
    campos->addRow(QStringLiteral("Descrição"), m_edtDescricao);
    campos->addRow(QStringLiteral("Anotação"), m_mmAnotacao);
    layout->addLayout(campos, 1);

    m_btnOK = new QPushButton(QStringLiteral("&OK"));
    m_btnOK->setObjectName(QStringLiteral("btnOK"));
    AplicaHint(m_btnOK, QStringLiteral("Clique para adicionar o versículo aos favoritos"));
    // As the default button, OK is pressed by Enter in the description line.
    m_btnOK->setDefault(true);
    adicionaBotao(m_btnOK);
    // The base's close button serves as cancel; only OK is connected to accept here.
    btnFechar()->setText(QStringLiteral("&Cancelar"));
    connect(m_btnOK, &QPushButton::clicked, this, &QDialog::accept);
    // Focus starts on the description, since the reference cannot be edited.
    m_edtDescricao->setFocus();
}

void TfrmAdicionarFavoritos::defineEdicao(const QString& descricao, const QString& anotacao)
{
    // Only the title and the two editable fields change; the reference given to the constructor
    // stays.
    setWindowTitle(QStringLiteral("Editar Favoritos"));
    m_lbTitulo->setText(windowTitle());
    m_edtDescricao->setText(descricao);
    m_mmAnotacao->setPlainText(anotacao);
}

QString TfrmAdicionarFavoritos::descricao() const
{
    return m_edtDescricao->text();
}

QString TfrmAdicionarFavoritos::anotacao() const
{
    return m_mmAnotacao->toPlainText();
}
