/*
 * Builds the annotation dialog for one verse: a centred bold reference, a memo, and Salvar and
 * Apagar buttons beside the base's close button, which is relabelled Cancelar. Salvar accepts, and
 * texto() then gives the memo's content; Apagar clears the memo without closing.
 */
#include "biblia/ui/frmanotacoes.h"

#include "base/relogio.h"
#include "biblia/destaques.h"
#include "kit/janelas.h"

#include <QDate>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmAnotacoes::TfrmAnotacoes(const QString& referencia, const QString& anotacao, QWidget* parent)
    : TfrmBaseModal(parent)
{
    setObjectName(QStringLiteral("frmAnotacoes"));
    setWindowTitle(QStringLiteral("Anotações"));
    setSizeGripEnabled(true);
    resize(460, 340);

    auto* layout = new QVBoxLayout(pnlFundo());
    m_lbReferencia = new QLabel(referencia, pnlFundo());
    m_lbReferencia->setObjectName(QStringLiteral("lbReferencia"));
    m_lbReferencia->setAlignment(Qt::AlignCenter);
    QFont titulo = m_lbReferencia->font();
    titulo.setBold(true);
    titulo.setPointSizeF(titulo.pointSizeF() * 1.3);
    m_lbReferencia->setFont(titulo);
    layout->addWidget(m_lbReferencia);

    m_mmAnotacoes = new QPlainTextEdit(pnlFundo());
    m_mmAnotacoes->setObjectName(QStringLiteral("mmAnotacoes"));
    m_mmAnotacoes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // An empty annotation is replaced by the starting text that TextoInicialAnotacao builds for
    // today's date; the cursor then moves to the end, so typing continues after it.
    m_mmAnotacoes->setPlainText(anotacao.isEmpty() ? TextoInicialAnotacao(Relogio::Hoje()) : anotacao);
    m_mmAnotacoes->moveCursor(QTextCursor::End);
    layout->addWidget(m_mmAnotacoes, 1);

    m_btnSalvar = new QPushButton(QStringLiteral("&Salvar"));
    m_btnSalvar->setObjectName(QStringLiteral("btnSalvar"));
    AplicaHint(m_btnSalvar, QStringLiteral("Clique para salvar as anotações feitas"));
    m_btnApagar = new QPushButton(QStringLiteral("&Apagar"));
    m_btnApagar->setObjectName(QStringLiteral("btnApagar"));
    AplicaHint(m_btnApagar, QStringLiteral("Clique para apagar toda a anotação digitada"));
    for (QPushButton* b : {m_btnSalvar, m_btnApagar}) {
        // With auto-default off, neither button becomes the dialog's default when it gets focus,
        // so Enter does not trigger Salvar or Apagar.
        b->setAutoDefault(false);
        adicionaBotao(b);
    }
    btnFechar()->setText(QStringLiteral("&Cancelar"));
    AplicaHint(btnFechar(), QStringLiteral("Clique para cancelar as anotações feitas"));

    connect(m_btnSalvar, &QPushButton::clicked, this, &QDialog::accept);
    // Apagar only empties the memo and refocuses it; nothing is stored until Salvar accepts.
    connect(m_btnApagar, &QPushButton::clicked, this, [this] {
        m_mmAnotacoes->clear();
        m_mmAnotacoes->setFocus();
    });
    m_mmAnotacoes->setFocus();
}

QString TfrmAnotacoes::texto() const
{
    return m_mmAnotacoes->toPlainText();
}
