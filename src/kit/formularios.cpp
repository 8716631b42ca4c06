#include "kit/formularios.h"

#include "base/conversoes.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

void ForcaMaiusculas(QLineEdit* caixa)
{
    QObject::connect(caixa, &QLineEdit::textEdited, caixa, [caixa](const QString& texto) {
        const QString maiusculas = ConverteMaiusculas(texto);
        if (maiusculas == texto) return;
        const int cursor = caixa->cursorPosition();
        caixa->setText(maiusculas);
        caixa->setCursorPosition(cursor);
    });
}

QLabel* Rotulo(const QString& texto, QWidget* pai, const char* nome, QWidget* companheiro)
{
    auto* l = new QLabel(texto, pai);
    l->setTextFormat(Qt::PlainText);
    if (nome) l->setObjectName(QLatin1String(nome));
    if (companheiro) l->setBuddy(companheiro);
    return l;
}

bool CaixaEditavel(const QWidget* w)
{
    if (!w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus)) return false;
    if (auto* l = qobject_cast<const QLineEdit*>(w)) return !l->isReadOnly();
    if (auto* t = qobject_cast<const QTextEdit*>(w)) return !t->isReadOnly();
    if (auto* t = qobject_cast<const QPlainTextEdit*>(w)) return !t->isReadOnly();
    if (auto* s = qobject_cast<const QAbstractSpinBox*>(w)) return !s->isReadOnly();
    if (auto* c = qobject_cast<const QComboBox*>(w)) return c->isEditable();
    return false;
}

QWidget* PrimeiraCaixaEditavel(const QWidget* janela, const QWidget* conteudo)
{
    for (QWidget* w = janela->nextInFocusChain(); w && w != janela; w = w->nextInFocusChain())
        if (conteudo->isAncestorOf(w) && w->isVisibleTo(janela) && CaixaEditavel(w)) return w;
    return nullptr;
}
