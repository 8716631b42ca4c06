#include "kit/traducoes.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool CarregaTraducoesQt()
{
    const QLocale portugues(QLocale::Portuguese, QLocale::Brazil);
    QLocale::setDefault(portugues);
    // Once per process: a second call would stack a second copy of the same texts.
    static QTranslator* traducao = nullptr;
    if (traducao) return true;
    auto* t = new QTranslator(QCoreApplication::instance());
    // "qt" loads qtbase and the other modules' files of the same language.
    if (!t->load(portugues, QStringLiteral("qt"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(t)) {
        delete t;
        return false;
    }
    traducao = t;
    return true;
}
