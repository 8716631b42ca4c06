#include "app/ui/frmmessagebox.h"

#include <QMessageBox>
#include <QTextDocumentFragment>

// Provisional: a plain system box until the program's own box lands.
int ExibeMessageBox(const QString& texto, const QString& titulo, int flags, bool, const QString&, const QString&)
{
    QMessageBox box;
    box.setWindowTitle(titulo);
    box.setText(texto);
    box.setStandardButtons((flags & 3) == 0 ? QMessageBox::Ok : QMessageBox::Yes | QMessageBox::No);
    return box.exec() == QMessageBox::Yes ? 6 : 1;
}
