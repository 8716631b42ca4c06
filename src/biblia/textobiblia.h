#pragma once

#include "banco/conexao.h"
#include "base/resultado.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

// One verse of a Bible text. `livro` is the book's key as stored (upper-case abbreviation,
// e.g. "GN"); `codigo` is the verse's number in canonical order, the key the user's marks use.
struct VersiculoBiblia
{
    qint64 codigo = 0;
    QString livro;
    int capitulo = 0;
    int versiculo = 0;
    QString texto;
};

struct CapituloDoLivro
{
    int capitulo = 0;
    int versiculos = 0; // the highest verse number of the chapter
};

// The only way to the Bible's text: every subsystem that shows, projects, copies or searches
// verses reads through this, so that a second storage engine (or a further translation in its
// own file) plugs in here and nowhere else. Book keys go through `ChaveLivro`, as everywhere else.
class TextoBiblia
{
public:
    virtual ~TextoBiblia() = default;

    virtual Resultado<std::optional<VersiculoBiblia>> versiculo(const QString& livro, int capitulo,
                                                                int versiculo) const = 0;
    // Verses `de`..`ate` of one chapter, in verse order; `ate` past the end stops at the end.
    virtual Resultado<QList<VersiculoBiblia>> trecho(const QString& livro, int capitulo, int de,
                                                     int ate) const = 0;
    virtual Resultado<QList<VersiculoBiblia>> capitulo(const QString& livro, int capitulo) const = 0;
    virtual Resultado<QList<CapituloDoLivro>> capitulosDoLivro(const QString& livro) const = 0;
    // The verse count stored with the chapter's first verse; 0 when there is no such chapter.
    virtual Resultado<int> versiculosDoCapitulo(const QString& livro, int capitulo) const = 0;
    // Every verse in canonical order, for copies kept in memory. `visita` returns false to stop
    // early (the result is then still a success).
    virtual Resultado<> percorre(const std::function<bool(const VersiculoBiblia&)>& visita) const = 0;
    // The same walk without the texts (`texto` stays null): the places only, for the reference
    // list read at start-up.
    virtual Resultado<> percorreSemTexto(const std::function<bool(const VersiculoBiblia&)>& visita) const = 0;
};

// The text stored in the database open under the connection name (the `biblia` table).
std::unique_ptr<TextoBiblia> TextoBibliaDaConexao(const QString& conexao = cnxBiblia);
