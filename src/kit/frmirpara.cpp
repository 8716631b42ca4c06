/*
 * Builds the "Ir Para" dialog, which asks for a record code in a right-aligned box of at most ten
 * characters, accepted by OK or Enter. Typed keys pass an event filter that drops what
 * FiltraTeclaNumerica rejects, while a digits-only validator also holds for pasted text.
 */
#include "kit/frmirpara.h"

#include "base/conversoes.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TfrmIrPara::TfrmIrPara(QWidget* parent) : TfrmBaseModal(parent)
{
    setObjectName(QStringLiteral("frmIrPara"));
    setWindowTitle(QStringLiteral("Ir Para"));

    auto* l = new QVBoxLayout(pnlFundo());
    l->setContentsMargins(16, 16, 16, 16);
    auto* texto =
        new QLabel(QStringLiteral("Digite o código do cadastro que você deseja visualizar:"), pnlFundo());
    texto->setObjectName(QStringLiteral("lbTexto"));
    l->addWidget(texto);
    m_edtCodigo = new QLineEdit(pnlFundo());
    m_edtCodigo->setObjectName(QStringLiteral("edtCodigo"));
    m_edtCodigo->setAlignment(Qt::AlignRight);
    m_edtCodigo->setMaxLength(10);
    // Pasting goes round the key filter.
    m_edtCodigo->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), m_edtCodigo));
    // The dialog filters the box's key presses itself; see eventFilter.
    m_edtCodigo->installEventFilter(this);
    texto->setBuddy(m_edtCodigo);
    l->addWidget(m_edtCodigo);
    l->addStretch();

    m_btnOK = new QPushButton(QStringLiteral("&OK"));
    m_btnOK->setObjectName(QStringLiteral("btnOK"));
    m_btnOK->setDefault(true);
    adicionaBotao(m_btnOK);
    btnFechar()->setText(QStringLiteral("&Cancelar"));
    connect(m_btnOK, &QPushButton::clicked, this, &QDialog::accept);
    // Enter in the box accepts directly, as OK does.
    connect(m_edtCodigo, &QLineEdit::returnPressed, this, &QDialog::accept);
    resize(380, 150);
}

QString TfrmIrPara::codigo() const
{
    // The box's text as typed, possibly empty; the validator only keeps it to digits.
    return m_edtCodigo->text();
}

bool TfrmIrPara::eventFilter(QObject* objeto, QEvent* e)
{
    // Keys that type something: only what FiltraTeclaNumerica keeps (digits, Backspace,
    // Ctrl+X, Enter). Keys that type nothing (arrows, Delete) move and erase as usual.
    if (objeto == m_edtCodigo && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Enter passes untouched, so returnPressed still accepts the dialog.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) return false;
        const QString texto = k->text();
        if (!texto.isEmpty()) {
            QChar c = texto.at(0);
            // FiltraTeclaNumerica changes c in place; a zeroed character means the key is dropped,
            // and returning true stops the event.
            FiltraTeclaNumerica(c);
            if (c.unicode() == 0) return true;
        }
    }
    // Every other event takes the base dialog's handling.
    return TfrmBaseModal::eventFilter(objeto, e);
}
