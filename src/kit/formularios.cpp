/*
 * Form helpers the windows share: upper-casing a text box as it is typed, plain-text labels, date
 * boxes that can stand empty, and finding the first control a user can type in. An empty date box
 * holds its minimum date kDataVazia, which the box shows as a blank through its special value
 * text. PermiteDataVazia marks the box with a dynamic property, and AceitaDataVazia, DataVazia,
 * LimpaData, DataDaCaixa and MostraData all go by that mark, so a box never passed to
 * PermiteDataVazia is never treated as empty.
 */
#include "kit/formularios.h"

#include "base/conversoes.h"
#include "kit/caixadata.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

void ForcaMaiusculas(QLineEdit* caixa)
{
    // textEdited fires for the user's typing but not for setText, so the rewrite below does not
    // set itself off again. The cursor is restored because setText moves it to the end.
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

namespace {

// Below any date a person types: the blank of an empty box.
const QDate kDataVazia(1752, 9, 14);
// Dynamic property that PermiteDataVazia sets and AceitaDataVazia reads; it is the only sign that
// a box may be empty.
const char* const kPropriedadeVazia = "btDataVazia";

// PermiteDataVazia installs this only on plain QDateEdit boxes. Read-only boxes and keys other
// than Delete and Backspace pass through untouched.
class FiltroDataVazia : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress) return false;
        auto* caixa = qobject_cast<QDateEdit*>(objeto);
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        if (!caixa || caixa->isReadOnly() || (tecla != Qt::Key_Delete && tecla != Qt::Key_Backspace))
            return false;
        QLineEdit* linha = caixa->findChild<QLineEdit*>();
        const bool tudo = linha && linha->selectedText() == linha->text();
        // A key that does not erase all of the text reaches the box as usual, unless the box is
        // already empty. Otherwise the box gets the blank date and the key is consumed.
        if (!tudo && !DataVazia(caixa)) return false;
        LimpaData(caixa);
        return true;
    }
};

} // namespace

void PermiteDataVazia(QDateEdit* caixa)
{
    caixa->setProperty(kPropriedadeVazia, true);
    // The minimum is lowered before the blank date is set, because QDateEdit clamps setDate to its
    // range. The special text is a space because Qt shows no special text when that text is empty.
    caixa->setMinimumDate(kDataVazia);
    caixa->setSpecialValueText(QStringLiteral(" "));
    caixa->setDate(kDataVazia);
    // The program's date box empties itself as its text is erased.
    if (!qobject_cast<CaixaData*>(caixa)) caixa->installEventFilter(new FiltroDataVazia(caixa));
}

bool AceitaDataVazia(const QDateEdit* caixa)
{
    return caixa->property(kPropriedadeVazia).toBool();
}

bool DataVazia(const QDateEdit* caixa)
{
    // The minimum keeps the date from going any lower, so this is in effect an equality test. A
    // box without the mark reads as not empty whatever its date.
    return AceitaDataVazia(caixa) && caixa->date() <= kDataVazia;
}

void LimpaData(QDateEdit* caixa)
{
    if (AceitaDataVazia(caixa)) caixa->setDate(kDataVazia);
}

QDate DataDaCaixa(const QDateEdit* caixa)
{
    return DataVazia(caixa) ? QDate() : caixa->date();
}

void MostraData(QDateEdit* caixa, const QDate& data)
{
    // There are three cases. A real date after the blank date is shown. An invalid or too-early
    // date empties a box that allows it. On any other box a valid date is set and clamped to the
    // range, while an invalid one leaves the box as it was.
    if (data.isValid() && data > kDataVazia)
        caixa->setDate(data);
    else if (AceitaDataVazia(caixa))
        caixa->setDate(kDataVazia);
    else if (data.isValid())
        caixa->setDate(data);
}

bool CaixaEditavel(const QWidget* w)
{
    // Only controls that Tab reaches count, so click-only and NoFocus controls are passed over. A
    // combo box counts only when its text is editable.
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
    // The walk follows the tab order from janela around its focus chain and stops on coming back
    // to janela, so a cycle cannot loop forever.
    for (QWidget* w = janela->nextInFocusChain(); w && w != janela; w = w->nextInFocusChain())
        if (conteudo->isAncestorOf(w) && w->isVisibleTo(janela) && CaixaEditavel(w)) return w;
    return nullptr;
}
