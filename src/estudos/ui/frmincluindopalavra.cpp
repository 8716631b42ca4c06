/*
 * Dialog for entering a new dictionary word with its meaning, or, after defineEdicao, for changing
 * the meaning of an existing word whose text is locked. Confirma checks in order that both fields
 * are filled, that they fit, and, for a new word, that it is not already in the dictionary. Each
 * refusal shows a message and moves focus to the field at fault, keeping the dialog open. Only
 * then does it run m_gravacao, if set, and accept.
 */
#include "estudos/ui/frmincluindopalavra.h"

#include "base/conversoes.h"
#include "kit/dialogos.h"
#include "kit/formularios.h"
#include "kit/janelas.h"
#include "estudos/dicionario.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmIncluindoPalavra::TfrmIncluindoPalavra(QWidget* parent) : TfrmBaseModal(parent)
{
    setObjectName(QStringLiteral("frmIncluindoPalavra"));
    setWindowTitle(QStringLiteral("Nova Palavra"));

    auto* l = new QVBoxLayout(pnlFundo());
    l->setContentsMargins(14, 12, 14, 12);
    l->setSpacing(4);
    m_edtPalavra = new QLineEdit(pnlFundo());
    m_edtPalavra->setObjectName(QStringLiteral("edtPalavra"));
    // The word is upper-cased again when read, so palavra() is upper case even for text set
    // directly.
    ForcaMaiusculas(m_edtPalavra);
    m_mmSignificado = new QPlainTextEdit(pnlFundo());
    m_mmSignificado->setObjectName(QStringLiteral("mmSignificado"));
    // Tab moves focus on instead of typing a tab into the meaning.
    m_mmSignificado->setTabChangesFocus(true);
    auto* lbPalavra = new QLabel(QStringLiteral("Palavra"), pnlFundo());
    lbPalavra->setBuddy(m_edtPalavra);
    auto* lbSignificado = new QLabel(QStringLiteral("Significado"), pnlFundo());
    lbSignificado->setBuddy(m_mmSignificado);
    l->addWidget(lbPalavra);
    l->addWidget(m_edtPalavra);
    l->addSpacing(6);
    l->addWidget(lbSignificado);
    l->addWidget(m_mmSignificado, 1);

    m_btnOK = new QPushButton(QStringLiteral("&OK"));
    m_btnOK->setObjectName(QStringLiteral("btnOK"));
    AplicaHint(m_btnOK, QStringLiteral("Clique para salvar as alterações"));
    m_btnOK->setAutoDefault(false);
    adicionaBotao(m_btnOK);
    btnFechar()->setText(QStringLiteral("&Cancelar"));
    connect(m_btnOK, &QPushButton::clicked, this, &TfrmIncluindoPalavra::Confirma);
    resize(430, 320);
}

void TfrmIncluindoPalavra::defineEdicao(const QString& palavra, const QString& significado)
{
    // Marks edit mode for Confirma, which then skips the word-length and duplicate checks for the
    // read-only word.
    m_editando = true;
    setWindowTitle(QStringLiteral("Editar Palavra"));
    lbDescricaoTela()->setText(windowTitle());
    m_edtPalavra->setText(palavra);
    m_edtPalavra->setReadOnly(true);
    m_mmSignificado->setPlainText(significado);
}

QString TfrmIncluindoPalavra::palavra() const
{
    return ConverteMaiusculas(m_edtPalavra->text());
}

QString TfrmIncluindoPalavra::significado() const
{
    return m_mmSignificado->toPlainText();
}

// Always returns false; a null foco leaves focus where it is.
bool TfrmIncluindoPalavra::recusa(const QString& texto, QWidget* foco)
{
    Mensagem(texto, QStringLiteral("Atenção !"), mbExclamacao);
    if (foco) foco->setFocus();
    return false;
}

void TfrmIncluindoPalavra::Confirma()
{
    const QString p = palavra();
    const QString s = significado();
    if (p.isEmpty()) {
        recusa(QStringLiteral("Preencha o campo <b>Palavra</b>."), m_edtPalavra);
        return;
    }
    if (s.isEmpty()) {
        recusa(QStringLiteral("Preencha o campo <b>Significado</b>."), m_mmSignificado);
        return;
    }
    // The columns hold 80 and 255 characters: say so rather than let the database cut it.
    if (!m_editando) {
        if (const QString e = ExcessoPalavra(p); !e.isEmpty()) {
            recusa(e, m_edtPalavra);
            return;
        }
    }
    if (const QString e = ExcessoSignificado(s); !e.isEmpty()) {
        recusa(e, m_mmSignificado);
        return;
    }
    if (!m_editando) {
        const Resultado<bool> existe = PalavraExiste(p);
        // Converting to false means the lookup failed, not that the word is absent; that case
        // stops with the error.
        if (!existe) {
            Mensagem(existe.erro(), QStringLiteral("Erro"), mbErro);
            return;
        }
        if (*existe) {
            recusa(QStringLiteral("Esta palavra já existe no dicionário."), m_edtPalavra);
            return;
        }
    }
    // Without m_gravacao, the dialog only validates and accepts; a failed save keeps it open.
    if (m_gravacao) {
        const Resultado<> r = m_gravacao(p, s);
        if (!r) {
            Mensagem(r.erro(), QStringLiteral("Erro"), mbErro);
            return;
        }
    }
    accept();
}
