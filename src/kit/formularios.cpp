#include "kit/formularios.h"

#include "base/conversoes.h"

#include <QLabel>
#include <QLineEdit>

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
