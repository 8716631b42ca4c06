#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

// Conversions for building SQL and texts.

QString BoolParaTexto(bool valor);
int TextoParaInteiro(const QString& texto);
QString InteiroParaTexto(qint64 valor);
QString ValorParaSQL(double valor);
// The date as an ISO text literal in single quotes ('2026-12-14'), or NULL for an invalid date.
// Only for values the program makes itself; outside values are bound.
QString DataParaSQL(const QDate& data);
// The date as stored in the database (ISO text), or a null value for an invalid date.
QVariant DataParaBanco(const QDate& data);
QDate BancoParaData(const QVariant& valor);
QString TextoNegrito(const QString& texto);

enum EstiloFonte : unsigned
{
    fsBold = 1,
    fsItalic = 2,
    fsUnderline = 4,
    fsStrikeOut = 8,
};
using EstilosFonte = unsigned;
QString EstiloParaTexto(EstilosFonte estilos);
EstilosFonte TextoParaEstilo(const QString& texto);

QString ConverteMaiusculas(const QString& texto);
QString InverteTexto(const QString& texto);
QString RemoveCaracteres(const QString& texto, const QString& conjunto = QString());
QString LetrasParaNumeros(const QString& texto);

inline qint64 EscolheInteiro(bool flag, qint64 a, qint64 b)
{
    return flag ? a : b;
}
inline QVariant EscolheVariant(bool flag, const QVariant& a, const QVariant& b)
{
    return flag ? a : b;
}

QString NomeMes(int mes);
QString NomeDiaSemana(const QDate& data);

// Keeps digits, backspace (8), character 24 and Enter (13); anything else becomes character 0.
void FiltraTeclaNumerica(QChar& tecla);
