#pragma once

#include "base/resultado.h"
#include "bible/livros.h"

#include <QString>
#include <array>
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
};

struct BibliaModulo
{
    QString nome;         // the module's name ("PorBLivre")
    QString descricao;    // its Description line
    QString versificacao; // "NRSV", "KJV", ...
    std::array<LivroModulo, NumeroLivros> livros{};
    std::vector<VersiculoModulo> versiculos; // canonical order, every verse of the versification
};

// Plain verse text as stored in the database: runs of blanks collapsed, trimmed, then one blank
// before and one after.
QString TextoVersiculoBanco(const QString& texto);

// Opens the SWORD module tree at pasta (a folder with mods.d/) and reads the module named nome
// (case-insensitive), or the first Bible text module when nome is empty. Refuses a module that
// is not a Bible text, a versification that is not the 66 books (39 + 27) in our order, and a
// module without any text.
Resultado<BibliaModulo> LeModuloBiblia(const QString& pasta, const QString& nome);
