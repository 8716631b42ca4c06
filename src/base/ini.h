#pragma once

#include "base/resultado.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Our own INI files: sections in brackets, "key=value" lines. Section and key names compare
// without regard to case, blanks around names and values are ignored, the first of repeated
// keys wins. Everything else in the file (order, comments, blank and unreadable lines, the line
// ending style, a UTF-8 mark) is kept as it was when a value is written.

// Larger files are refused: an INI of ours is a few hundred bytes.
inline constexpr qint64 LimiteTamanhoIni = 1024 * 1024;

class ArquivoIni
{
public:
    // Reads UTF-8 text (text that is not UTF-8 is taken as Latin-1), LF or CR LF lines.
    static ArquivoIni DeBytes(const QByteArray& dados);
    QByteArray bytes() const;

    bool contem(const QString& secao, const QString& chave) const;
    QString valor(const QString& secao, const QString& chave) const; // empty when absent
    // Replaces the first line of the key in place; a missing key goes after the last key of its
    // section, a missing section is added at the end. Names and values must fit on one line.
    Resultado<> define(const QString& secao, const QString& chave, const QString& valor);

    QStringList secoes() const;
    QStringList chaves(const QString& secao) const;

private:
    struct Linha
    {
        QString texto;
        QString secao; // section of the line ("" before the first one); for a header, itself
        QString chave; // set for a key line
        bool cabecalho = false;
    };
    static Linha Interpreta(const QString& texto, const QString& secaoAtual);
    qsizetype indiceChave(const QString& secao, const QString& chave) const;

    QList<Linha> m_linhas;
    QString m_quebra = QStringLiteral("\n");
    bool m_bom = false;
    bool m_quebraFinal = true;
};

// A missing file reads as an empty one; a file over the limit or not text (NUL bytes, mostly
// control characters) is an error.
Resultado<> CarregaIni(const QString& arquivo, ArquivoIni& ini);
// Written whole through GravaArquivoInteiro (base/gravacao.h): on failure the old file stays.
Resultado<> SalvaIni(const QString& arquivo, const ArquivoIni& ini);

// Each call opens and closes the file.
QString LeIni(const QString& arquivo, const QString& secao, const QString& chave);
Resultado<> GravaIni(const QString& arquivo, const QString& secao, const QString& chave,
                     const QString& valor);
