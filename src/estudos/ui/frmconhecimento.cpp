/*
 * Builds the knowledge-base form on the tree-based record form: a code, a title and a text memo
 * bound to columns, plus a read-only memo on the tree page. Both memos take text drops through an
 * event filter on their viewports, and recebeTexto appends the dropped text to the stored entry.
 * The tree memo is refreshed from the stored text after each scroll or cancel, not while the user
 * types.
 */
#include "estudos/ui/frmconhecimento.h"

#include "kit/formcadastro.h"
#include "kit/janelas.h"

#include <QDropEvent>
#include <QGridLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TfrmConhecimento::TfrmConhecimento(QWidget* parent)
    : TfrmBaseCadastroArvore(QStringLiteral("conhecimento"), TabelaConhecimento(),
                             {QStringLiteral("Base"), QStringLiteral("Base de Conhecimento"),
                              QStringLiteral("Clique para visualizar a árvore da base"),
                              QStringLiteral("Reduz a árvore da base"),
                              QStringLiteral("Expande a árvore da base"), QString()},
                             parent)
{
    setObjectName(QStringLiteral("frmConhecimento"));
    setWindowTitle(QStringLiteral("Base de Conhecimento"));
    resize(640, 520);

    QWidget* p = paginaCadastro();
    auto* g = new QGridLayout(p);
    g->setContentsMargins(kMargensPaginaCadastro);
    m_edtCodigo = CampoCodigo(this, p);
    m_edtTitulo = CampoTexto(p, "edtTitulo");
    m_mmoTexto = new QPlainTextEdit(p);
    m_mmoTexto->setObjectName(QStringLiteral("mmoTexto"));
    m_mmoTexto->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    PoeCampos(g, 0, {{QStringLiteral("Código"), m_edtCodigo, 0}, {QStringLiteral("Título"), m_edtTitulo, 1}});
    PoeCampos(g, 2, {{QStringLiteral("Texto / Anotações"), m_mmoTexto, 0, 2}});
    g->setColumnStretch(1, 1);
    g->setRowStretch(3, 1);

    // The tree page shows the current entry's text, read-only on white.
    m_mmoArvore = new QPlainTextEdit;
    m_mmoArvore->setObjectName(QStringLiteral("mmoArvore"));
    m_mmoArvore->setReadOnly(true);
    QPalette branco = m_mmoArvore->palette();
    branco.setColor(QPalette::Base, Qt::white);
    m_mmoArvore->setPalette(branco);
    layoutArvore()->addWidget(m_mmoArvore, 1);

    // Drops arrive at a plain text edit's viewport, so that is where the filter is installed.
    for (QPlainTextEdit* m : {m_mmoTexto, m_mmoArvore}) {
        m->setAcceptDrops(true);
        m->viewport()->setAcceptDrops(true);
        m->viewport()->installEventFilter(this);
    }

    vinculaCampo(QStringLiteral("codigo"), m_edtCodigo);
    vinculaCampo(QStringLiteral("titulo"), m_edtTitulo);
    vinculaCampo(QStringLiteral("texto"), m_mmoTexto);
}

bool TfrmConhecimento::eventFilter(QObject* objeto, QEvent* e)
{
    const bool memo = objeto == m_mmoTexto->viewport() || objeto == m_mmoArvore->viewport();
    if (memo && (e->type() == QEvent::DragEnter || e->type() == QEvent::DragMove)) {
        // Every drag is accepted, so the cursor shows that a drop is allowed even for data without
        // text.
        static_cast<QDropEvent*>(e)->acceptProposedAction();
        return true;
    }
    if (memo && e->type() == QEvent::Drop) {
        auto* d = static_cast<QDropEvent*>(e);
        // Only text is used; a drop without text is accepted and nothing changes.
        if (d->mimeData()->hasText()) recebeTexto(d->mimeData()->text());
        d->acceptProposedAction();
        return true;
    }
    return TfrmBaseCadastroArvore::eventFilter(objeto, e);
}

bool TfrmConhecimento::recebeTexto(const QString& texto)
{
    if (texto.isEmpty()) return false;
    if (!pedeEdicao()) return false;
    QString atual = m_mmoTexto->toPlainText();
    // Adds a line break only when one is missing. For example, "abc" plus "def" gives "abc\ndef",
    // "abc\n" plus "def" gives the same, and an empty memo gives just "def".
    if (!atual.isEmpty() && !atual.endsWith(QLatin1Char('\n'))) atual += QLatin1Char('\n');
    defineCampo(QStringLiteral("texto"), atual + texto);
    return true;
}

void TfrmConhecimento::depoisInserir()
{
    TfrmBaseCadastroArvore::depoisInserir();
    m_edtTitulo->setFocus();
}

bool TfrmConhecimento::antesSalvar()
{
    // Saving stops while the title is empty.
    return exigeCampo(
        QStringLiteral("titulo"), m_edtTitulo,
        QStringLiteral("Você deve preencher o campo <b>Título</b> antes de salvar o cadastro da base."));
}

void TfrmConhecimento::depoisRolar()
{
    TfrmBaseCadastroArvore::depoisRolar();
    // The tree memo shows the stored text of the entry now current.
    m_mmoArvore->setPlainText(campo(QStringLiteral("texto")).toString());
}

void TfrmConhecimento::depoisCancelar()
{
    TfrmBaseCadastroArvore::depoisCancelar();
    // After a cancel, the tree memo drops any edited text and shows the stored text again.
    m_mmoArvore->setPlainText(campo(QStringLiteral("texto")).toString());
}
