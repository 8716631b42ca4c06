#include "estudos/ui/frmconhecimento.h"

#include "kit/formularios.h"
#include "kit/janelas.h"

#include <QDropEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QStyle>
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
    g->setContentsMargins(4, 8, 4, 4);
    m_edtCodigo = new QLineEdit(p);
    m_edtCodigo->setObjectName(QStringLiteral("edtCodigo"));
    m_edtCodigo->setReadOnly(true);
    m_edtCodigo->setFixedWidth(90);
    m_edtCodigo->setAlignment(Qt::AlignRight);
    auto* irPara = m_edtCodigo->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                          QLineEdit::TrailingPosition);
    irPara->setObjectName(QStringLiteral("acIrPara"));
    irPara->setToolTip(QStringLiteral("Ir Para"));
    connect(irPara, &QAction::triggered, this, &TfrmConhecimento::BuscaCodigo);
    m_edtTitulo = new QLineEdit(p);
    m_edtTitulo->setObjectName(QStringLiteral("edtTitulo"));
    m_mmoTexto = new QPlainTextEdit(p);
    m_mmoTexto->setObjectName(QStringLiteral("mmoTexto"));
    m_mmoTexto->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    g->addWidget(Rotulo(QStringLiteral("Código"), p, nullptr, m_edtCodigo), 0, 0);
    g->addWidget(Rotulo(QStringLiteral("Título"), p, nullptr, m_edtTitulo), 0, 1);
    g->addWidget(m_edtCodigo, 1, 0);
    g->addWidget(m_edtTitulo, 1, 1);
    g->addWidget(Rotulo(QStringLiteral("Texto / Anotações"), p, nullptr, m_mmoTexto), 2, 0, 1, 2);
    g->addWidget(m_mmoTexto, 3, 0, 1, 2);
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
        static_cast<QDropEvent*>(e)->acceptProposedAction();
        return true;
    }
    if (memo && e->type() == QEvent::Drop) {
        auto* d = static_cast<QDropEvent*>(e);
        if (d->mimeData()->hasText()) RecebeTexto(d->mimeData()->text());
        d->acceptProposedAction();
        return true;
    }
    return TfrmBaseCadastroArvore::eventFilter(objeto, e);
}

bool TfrmConhecimento::RecebeTexto(const QString& texto)
{
    if (texto.isEmpty()) return false;
    if (!pedeEdicao()) return false;
    QString atual = m_mmoTexto->toPlainText();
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
    return exigeCampo(
        QStringLiteral("titulo"), m_edtTitulo,
        QStringLiteral("Você deve preencher o campo <b>Título</b> antes de salvar o cadastro da base."));
}

void TfrmConhecimento::depoisRolar()
{
    TfrmBaseCadastroArvore::depoisRolar();
    m_mmoArvore->setPlainText(campo(QStringLiteral("texto")).toString());
}

void TfrmConhecimento::depoisCancelar()
{
    TfrmBaseCadastroArvore::depoisCancelar();
    m_mmoArvore->setPlainText(campo(QStringLiteral("texto")).toString());
}
