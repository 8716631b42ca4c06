#pragma once

#include "base/resultado.h"
#include "biblia/livros.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

// A Bible read from a SWORD module, in our 66-book order. Only this file's .cpp sees libsword.
struct VersiculoModulo
{
    int livro = 0; // index in TabelaLivros (0..65)
    int capitulo = 0;
    int versiculo = 0;
    int maxVersiculo = 0; // verses of this chapter in the module's versification
    QString texto;        // plain text, blanks collapsed and trimmed (may be empty)
};

struct LivroModulo
{
    int capitulos = 0;
    int versiculos = 0;
    int comTexto = 0; // verses that have any text
};

struct BibliaModulo
{
    QString nome;         // the module's name ("PorBLivre")
    QString descricao;    // its Description line
    QString versificacao; // "NRSV", "KJV", ...
    QString versao;       // its Version line
    QString licenca;      // its DistributionLicense line
    QString idioma;       // its Lang line ("pt")
    QString copyright;    // its ShortCopyright, Copyright or CopyrightHolder line
    bool cifrado = false; // the .conf has a CipherKey line
    std::array<LivroModulo, NumeroLivros> livros{};
    std::vector<VersiculoModulo> versiculos; // canonical order, every verse of the versification
    QStringList livrosDeixados;              // books of the versification beyond our 66 (OSIS names)
    int marcacoesRemovidas = 0;              // markup pieces the plain text still held
    int titulosSalmos = 0;                   // canonical Psalm titles kept
    QStringList errosSword;                  // what libsword printed while reading, one line each
};

// Plain verse text as stored in the database: runs of blanks collapsed, trimmed, then one blank
// before and one after.
QString TextoVersiculoBanco(const QString& texto);

// Removes markup a plain text must not hold (tags, Strong's and morphology codes); returns how
// many pieces were removed.
int RemoveMarcacao(QString& texto);

// Where markup stands between two words and takes its content away with it (notes, titles) or
// has none (self-closing elements: line breaks, milestones), one blank goes before it, so that
// dropping the markup keeps the words apart. Markup inside a word is left alone.
QByteArray SeparaMarcacao(const QByteArray& bruto);

// Opens the SWORD module tree at pasta (a folder with mods.d/) and reads the module named nome
// (case-insensitive), or the first Bible text module when nome is empty. Refuses a module that
// is not a Bible text, a versification without our 66 books, a DataPath outside the tree, an
// index that does not fit its data, a locked module and a module without any text. Messages
// name origem (what the user chose) instead of pasta when given. progresso(book, 66) comes
// before each book. Runs in this process: a damaged module can make libsword allocate without
// bound, so outside input goes through the reader process (leitormodulo.h).
Resultado<BibliaModulo> LeModuloBiblia(const QString& pasta, const QString& nome, const QString& origem = {},
                                       const std::function<void(int feito, int total)>& progresso = {});

// What the reader process hands back: a module or the reason it was refused.
QByteArray SerializaLeitura(const Resultado<BibliaModulo>& r);
Resultado<BibliaModulo> LeituraSerializada(const QByteArray& dados);

// Damage check of what was read: books without any text, or a share of empty verses no real
// Bible has. With parcial, books without text are accepted (the share check still applies to
// the books that have text). The message names the empty books.
Resultado<> VerificaTextoModulo(const BibliaModulo& b, bool parcial);

// Our abbreviations of the books that have no text at all.
QStringList LivrosSemTexto(const BibliaModulo& b);
