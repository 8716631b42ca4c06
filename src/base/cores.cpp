#include "base/cores.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

// System colour numbers stored by the settings of older versions.
QColor CorDoSistema(int numero)
{
    const bool temPaleta = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    const QPalette paleta = temPaleta ? QGuiApplication::palette() : QPalette();
    switch (numero) {
    case 5:
        return paleta.color(QPalette::Base); // window
    case 8:
        return paleta.color(QPalette::Text); // window text
    case 15:
        return paleta.color(QPalette::Button); // button face
    case 18:
        return paleta.color(QPalette::ButtonText); // button text
    case 13:
        return paleta.color(QPalette::Highlight); // selection
    case 14:
        return paleta.color(QPalette::HighlightedText); // selected text
    case 16:
        return paleta.color(QPalette::Dark); // button shadow
    case 20:
        return paleta.color(QPalette::Light); // button highlight
    case 24:
        return paleta.color(QPalette::ToolTipBase); // hint background
    case 23:
        return paleta.color(QPalette::ToolTipText); // hint text
    case 17:
        return paleta.color(QPalette::Disabled, QPalette::Text); // grey text
    default:
        return paleta.color(QPalette::Window);
    }
}

} // namespace

QColor CorParaQColor(int cor)
{
    const quint32 valor = quint32(cor);
    if ((valor >> 24) == 0x80) return CorDoSistema(int(valor & 0xFF));
    if ((valor >> 24) != 0) return {}; // "none" and "default" have no colour of their own
    return QColor(int(valor & 0xFF), int((valor >> 8) & 0xFF), int((valor >> 16) & 0xFF));
}

int QColorParaCor(const QColor& cor)
{
    if (!cor.isValid()) return 0;
    const QColor rgb = cor.toRgb();
    return rgb.red() | (rgb.green() << 8) | (rgb.blue() << 16);
}
