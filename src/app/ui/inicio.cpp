/*
 * Creates the Qt application, shows a single label window with the program's title and returns the
 * event loop's exit code.
 */
#include "app/ui/inicio.h"

#include <QApplication>
#include <QLabel>

int ExecutaPrograma(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Bíblia Tessar 3.0"));
    QLabel janela(QStringLiteral("Bíblia Tessar 3.0"));
    janela.setWindowTitle(QStringLiteral("Bíblia Tessar 3.0"));
    janela.show();
    return app.exec();
}
