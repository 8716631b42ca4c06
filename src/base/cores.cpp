/*
 * Translates the stored colour integers to QColor and back, and names them for the pickers.
 * CorParaQColor sends system-colour values to CorDoSistema, which reads the running application's
 * palette, and unpacks plain values with red in the low byte. QColorParaCor packs the other way.
 * NomeCor looks a value up in CoresComNome and falls back to a hex name.
 */
#include "base/cores.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

// System colour numbers stored by the settings of older versions.
QColor CorDoSistema(int numero)
{
    // Without a QGuiApplication, as in a console run or a test, the default palette stands in,
    // since the application palette needs one.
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
    // A high byte of 0x80 means the low byte is a system colour number. Any other non-zero high
    // byte gives an invalid QColor. Otherwise the value unpacks directly: 0x0000FF gives red 255,
    // green 0, blue 0.
    if ((valor >> 24) == 0x80) return CorDoSistema(int(valor & 0xFF));
    if ((valor >> 24) != 0) return {}; // "none" and "default" have no colour of their own
    return QColor(int(valor & 0xFF), int((valor >> 8) & 0xFF), int((valor >> 16) & 0xFF));
}

int QColorParaCor(const QColor& cor)
{
    // An invalid colour is stored as 0, which reads back as black.
    if (!cor.isValid()) return 0;
    const QColor rgb = cor.toRgb();
    return rgb.red() | (rgb.green() << 8) | (rgb.blue() << 16);
}

const QList<std::pair<int, QString>>& CoresComNome()
{
    static const QList<std::pair<int, QString>> cores = {
        {0x000000, QStringLiteral("Preto")},         {0x000080, QStringLiteral("Marrom")},
        {0x008000, QStringLiteral("Verde")},         {0x008080, QStringLiteral("Oliva")},
        {0x800000, QStringLiteral("Marinho")},       {0x800080, QStringLiteral("Roxo")},
        {0x808000, QStringLiteral("Azul-petróleo")}, {0x808080, QStringLiteral("Cinza")},
        {0xC0C0C0, QStringLiteral("Prata")},         {0x0000FF, QStringLiteral("Vermelho")},
        {0x00FF00, QStringLiteral("Lima")},          {0x00FFFF, QStringLiteral("Amarelo")},
        {0xFF0000, QStringLiteral("Azul")},          {0xFF00FF, QStringLiteral("Fúcsia")},
        {0xFFFF00, QStringLiteral("Água")},          {0xFFFFFF, QStringLiteral("Branco")},
    };
    return cores;
}

QString NomeCor(int cor)
{
    if (cor == 6) cor = 0;
    for (const auto& [c, nome] : CoresComNome())
        if (c == cor) return nome;
    // Any other value is written red first: 0x123456 gives #563412.
    return QStringLiteral("#%1%2%3")
        .arg(cor & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((cor >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((cor >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
        .toUpper();
}
