#pragma once

#include "base/resultado.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

// A report template in our own text form: header lines (KEY=value) followed by one tree of
// objects, each "object <Type> [<Name>]", its properties "Name = value", its children and
// "end". Values are numbers, identifiers (True, taCenter, bsSolid…) or quoted texts in the
// Delphi form: 'it''s', #10 for a character code, and ' + at the end of a line to continue
// on the next. The catalogue reads the header and the criteria of this text line by line, so
// the writer keeps them one per line.

// Limits against hostile or broken files.
inline constexpr qsizetype LimiteTamanhoModelo = qsizetype(8) * 1024 * 1024;
inline constexpr int LimiteProfundidadeModelo = 32;
inline constexpr int LimiteObjetosModelo = 20000;
inline constexpr int LimitePropriedadesObjeto = 200;

struct ObjetoModelo
{
    QString tipo;                                 // TppLabel, TppDetailBand, TdaDataView…
    QString nome;                                 // may be empty
    int linha = 0;                                // where it starts in the file, for messages
    QList<QPair<QString, QVariant>> propriedades; // in file order
    QList<ObjetoModelo> filhos;

    QVariant valor(const QString& propriedade, const QVariant& padrao = {}) const;
    QString texto(const QString& propriedade, const QString& padrao = {}) const;
    double numero(const QString& propriedade, double padrao = 0) const;
    bool logico(const QString& propriedade, bool padrao = false) const;
    void define(const QString& propriedade, const QVariant& v);
    // Depth-first search by name (this object included).
    ObjetoModelo* procura(const QString& nomeProcurado);
    const ObjetoModelo* procura(const QString& nomeProcurado) const;
};

struct ModeloRelatorio
{
    QList<QPair<QString, QString>> cabecalho; // GRUPO, NOME, DESCRICAO, ALTERADO_EM… in order
    ObjetoModelo raiz;                        // the TppReport object

    QString valorCabecalho(const QString& chave) const; // case-insensitive key
};

// Reads a template; a malformed one gives "Linha N: …".
Resultado<ModeloRelatorio> LeModelo(const QByteArray& texto);
Resultado<ModeloRelatorio> LeModeloArquivo(const QString& caminho);
// Writes a template that LeModelo reads back as the same model.
QByteArray EscreveModelo(const ModeloRelatorio& modelo);
