/*
 * Small converters between program values and the texts that SQL, the database, the settings and
 * the screens use. Each function stands alone with no shared state. The font-style pair reads and
 * writes the same bracketed list of names from one table, so whatever EstiloParaTexto writes,
 * TextoParaEstilo reads back.
 */
#include "base/conversoes.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <cmath>

QString BoolParaTexto(bool valor)
{
    return valor ? QStringLiteral("true") : QStringLiteral("false");
}

int TextoParaInteiro(const QString& texto)
{
    bool ok = false;
    // Surrounding spaces are ignored, and anything else that is not a whole number reads as 0: "
    // 42 " gives 42, while "4x" and "" give 0.
    const int v = texto.trimmed().toInt(&ok);
    return ok ? v : 0;
}

QString InteiroParaTexto(qint64 valor)
{
    return QString::number(valor);
}

QString ValorParaSQL(double valor)
{
    // Zero is written bare. Any other value gets two decimals with a dot, so 3.456 becomes 3.46.
    if (valor == 0) return QStringLiteral("0");
    return QString::number(valor, 'f', 2);
}

QString DataParaSQL(const QDate& data)
{
    if (!data.isValid()) return QStringLiteral("NULL");
    return QLatin1Char('\'') + data.toString(Qt::ISODate) + QLatin1Char('\'');
}

QVariant DataParaBanco(const QDate& data)
{
    // A null value typed as text, so a bound parameter stores NULL in a text column.
    if (!data.isValid()) return QVariant(QMetaType::fromType<QString>());
    return data.toString(Qt::ISODate);
}

QDate BancoParaData(const QVariant& valor)
{
    const QString t = valor.toString();
    // Only the first ten characters, the ISO date, are read, so a stored text with a time after
    // the date still gives the date. Anything else gives an invalid date.
    return QDate::fromString(t.left(10), Qt::ISODate);
}

QString TextoNegrito(const QString& texto)
{
    return QStringLiteral("<b>") + texto + QStringLiteral("</b>");
}

namespace {
struct NomeEstilo
{
    EstiloFonte estilo;
    const char* nome;
};
constexpr NomeEstilo kEstilos[] = {
    {fsBold, "fsBold"}, {fsItalic, "fsItalic"}, {fsUnderline, "fsUnderline"}, {fsStrikeOut, "fsStrikeOut"}};
} // namespace

QString EstiloParaTexto(EstilosFonte estilos)
{
    QStringList nomes;
    for (const NomeEstilo& e : kEstilos)
        if (estilos & e.estilo) nomes << QString::fromLatin1(e.nome);
    // Names come in the table's order between brackets: 5 gives [fsBold,fsUnderline] and 0 gives
    // [].
    return QLatin1Char('[') + nomes.join(QLatin1Char(',')) + QLatin1Char(']');
}

EstilosFonte TextoParaEstilo(const QString& texto)
{
    QString t = texto;
    // Brackets are stripped only from a text longer than one character. Each comma-separated name
    // is trimmed and unknown names are skipped, so "[fsBold, fsItalic]" gives 3.
    if (t.size() > 1) {
        if (t.startsWith(QLatin1Char('['))) t.remove(0, 1);
        if (t.endsWith(QLatin1Char(']'))) t.chop(1);
    }
    EstilosFonte r = 0;
    for (const QString& parte : t.split(QLatin1Char(','))) {
        const QString nome = parte.trimmed();
        for (const NomeEstilo& e : kEstilos)
            if (nome == QLatin1String(e.nome)) r |= e.estilo;
    }
    return r;
}

QString ConverteMaiusculas(const QString& texto)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toUpper(texto);
}

QString InverteTexto(const QString& texto)
{
    // Reverse by code point so that characters outside the BMP stay whole.
    QList<uint> u = texto.toUcs4();
    std::reverse(u.begin(), u.end());
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(u.constData()), u.size());
}

QString RemoveCaracteres(const QString& texto, const QString& conjunto)
{
    static const QString padrao = QStringLiteral("~`*()!@#$%^&*-+\\|?/<>:;\",.[]{}- ");
    // An empty set means the default punctuation list, which includes the space.
    const QString& remover = conjunto.isEmpty() ? padrao : conjunto;
    QString r;
    r.reserve(texto.size());
    for (QChar c : texto)
        if (!remover.contains(c)) r.append(c);
    return r;
}

QString LetrasParaNumeros(const QString& texto)
{
    static const QString letras = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVXZWY");
    static const QString numeros = QStringLiteral("01234567890123456789012345");
    QString r = texto;
    for (QChar& c : r) {
        // Each upper-case letter found in the list becomes the digit at the same position, with
        // the digits repeating every ten letters. Lower case and other characters pass unchanged.
        const qsizetype i = letras.indexOf(c);
        if (i >= 0) c = numeros.at(i);
    }
    return r;
}

QString NomeMes(int mes)
{
    static const char* const nomes[] = {"Janeiro",  "Fevereiro", "Março",    "Abril",
                                        "Maio",     "Junho",     "Julho",    "Agosto",
                                        "Setembro", "Outubro",   "Novembro", "Dezembro"};
    if (mes < 1 || mes > 12) return QString();
    return QString::fromUtf8(nomes[mes - 1]);
}

QString NomeDiaSemana(const QDate& data)
{
    static const char* const nomes[] = {"Domingo",      "Segunda-Feira", "Terça-Feira", "Quarta-Feira",
                                        "Quinta-Feira", "Sexta-Feira",   "Sábado"};
    if (!data.isValid()) return QString();
    // % 7 turns Sunday's 7 into 0, the first name, and leaves Monday to Saturday at 1 to 6.
    return QString::fromUtf8(nomes[data.dayOfWeek() % 7]); // Qt: Monday 1 .. Sunday 7
}

void FiltraTeclaNumerica(QChar& tecla)
{
    const ushort u = tecla.unicode();
    if ((u >= '0' && u <= '9') || u == 8 || u == 24 || u == 13) return;
    tecla = QChar(0);
}
