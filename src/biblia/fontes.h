#pragma once

#include "base/conversoes.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

class QTextCharFormat;

// A font text is a list of "key=value" lines (stored CR LF separated): font, size, color,
// style and, in the two full-screen fonts, shadowDepth and shadowColor. Keys are compared
// without regard to case; the value is everything after the first "=".

QString ValorDaFonte(const QStringList& linhas, const QString& chave);
bool TemChaveFonte(const QStringList& linhas, const QString& chave);
// Rewrites the key's line in place, or appends a line when the key is missing.
void DefineValorDaFonte(QStringList& linhas, const QString& chave, const QString& valor);
// The stored text: the lines joined by CR LF.
QString TextoDaFonte(const QStringList& linhas);

struct DadosFonte
{
    QString fonte = QStringLiteral("Tahoma");
    int tamanho = 10;
    int cor = 0; // red in the low byte
    EstilosFonte estilo = 0;
    int profundidadeSombra = 0; // 0: no shadow
    int corSombra = 0;
};

// Reads a font text. font, size, color and style must be present, size and color integers; when
// one is not, false is returned (with the reason in *erro) and that part keeps the default
// of a new user (Tahoma, 10, black, no style). Missing or bad shadow keys read as 0.
bool LeDadosFonte(const QStringList& linhas, DadosFonte& dados, QString* erro = nullptr);
// Writes the values into a font text, keeping the order and any other lines it has; a new one
// gets its lines in the order font, size, color, style (shadowDepth, shadowColor).
void GravaDadosFonte(QStringList& linhas, const DadosFonte& dados, bool comSombra);
QStringList DadosParaLinhas(const DadosFonte& dados, bool comSombra);

// The defaults of a new user: FonteBiblia (and the devotional, study and automatic-search
// texts) and the two full-screen fonts (verse 48, reference 24).
QStringList FontePadrao();
QStringList FonteShowPadrao(int tamanho);

QFont FonteDosDados(const DadosFonte& dados);

// How a grid draws a kind of row (its text or its selection): models answer the font,
// background and foreground roles from it.
struct EstiloGrade
{
    QFont fonte;
    QColor corFundo;
    QColor corTexto;
};

// Font name, size, text colour and style from the font text, the background from corFundo.
// Returns false when the font text was incomplete and defaults were used for the missing parts.
bool AplicaFonte(EstiloGrade& estilo, int corFundo, const QStringList& linhas);
// For text inserted into an editor: name, size, colour and style (size and colour read
// leniently: a missing size leaves the size alone).
void AplicaFonte(QTextCharFormat& formato, const QStringList& linhas);
