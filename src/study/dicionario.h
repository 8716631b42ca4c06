#pragma once

#include "data/sql.h"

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
    ResultadoSQL resultado;
};

// The pattern of the connection's like() that matches the text itself: the wildcards and the
// escape character ("\") each escaped. Used with "like ? escape '\'".
QString EscapaLike(const QString& texto);

// Every word when texto is empty; else the words that contain it (qualquerParte) or that are it.
// Letters match in either case, as the search box types capitals.
ListaDicionario ProcuraPalavras(const QString& texto, bool qualquerParte, const QString& conexao = cnxBiblia);
// The words that begin with a letter (or any other character).
ListaDicionario PalavrasDaLetra(QChar letra, const QString& conexao = cnxBiblia);

// Whether the word is in the dictionary already (letters in either case). A failing statement
// answers false with the provider's text in *erro.
bool PalavraExiste(const QString& palavra, QString* erro = nullptr, const QString& conexao = cnxBiblia);

// The message for a word or meaning that does not fit its column, empty when it fits.
QString ExcessoPalavra(const QString& palavra);
QString ExcessoSignificado(const QString& significado);

// Stores a new word (in capitals) with its meaning. Refused, with the message in erro and
// nothing stored, when either is empty or too long or the word exists already. ultimoId is
// the new row's code.
ResultadoSQL InserePalavra(const QString& palavra, const QString& significado,
                           const QString& conexao = cnxBiblia);
// Changes the meaning of a word (the word itself never changes). Refused when it is empty or
// too long, or when the word is no longer there.
ResultadoSQL AlteraSignificado(qint64 codigo, const QString& significado, const QString& conexao = cnxBiblia);
ResultadoSQL ApagaPalavra(qint64 codigo, const QString& conexao = cnxBiblia);
