#pragma once

#include "banco/sql.h"

#include <QChar>
#include <QList>
#include <QString>

// The Bible dictionary (table dicionario), one list shared by every user. Words are kept in
// capitals; a meaning may hold line breaks. Whatever is typed is a bound value, and in a search
// "%", "_" and "[" are found as themselves.

// What the columns hold (the sizes of the shipped table).
inline constexpr int TamanhoPalavra = 80;
inline constexpr int TamanhoSignificado = 255;

struct PalavraDicionario
{
    qint64 codigo = 0;
    QString palavra;
    QString significado;
};

struct ListaDicionario
{
    QList<PalavraDicionario> palavras; // by word, as Portuguese sorts them
};

// The pattern of the connection's like() that matches the text itself: the wildcards and the
// escape character ("\") each escaped. Used with "like ? escape '\'".
QString EscapaLike(const QString& texto);

// Every word when texto is empty; else the words that contain it (qualquerParte) or that are it.
// Letters match in either case, as the search box types capitals.
Resultado<ListaDicionario> ProcuraPalavras(const QString& texto, bool qualquerParte,
                                           const QString& conexao = cnxBiblia);
// The words that begin with a letter (or any other character).
Resultado<ListaDicionario> PalavrasDaLetra(QChar letra, const QString& conexao = cnxBiblia);

// Whether the word is in the dictionary already (letters in either case).
Resultado<bool> PalavraExiste(const QString& palavra, const QString& conexao = cnxBiblia);

// The message for a word or meaning that does not fit its column, empty when it fits.
QString ExcessoPalavra(const QString& palavra);
QString ExcessoSignificado(const QString& significado);

// Stores a new word (in capitals) with its meaning. Refused, with the message in erro and
// nothing stored, when either is empty or too long or the word exists already. The new row's
// code.
Resultado<qint64> InserePalavra(const QString& palavra, const QString& significado,
                                const QString& conexao = cnxBiblia);
// Changes the meaning of a word (the word itself never changes). Refused when it is empty or
// too long, or when the word is no longer there.
Resultado<> AlteraSignificado(qint64 codigo, const QString& significado, const QString& conexao = cnxBiblia);
Resultado<> ApagaPalavra(qint64 codigo, const QString& conexao = cnxBiblia);
