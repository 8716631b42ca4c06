#pragma once

#include <QString>
#include <QStringList>
#include <array>

// The 66 books in canonical order: name, abbreviation (the key of every query on the text),
// testament, and the selection tab of the Bible panel. Chapter and verse counts of the
// shipped text live in the database (table livros), filled from the Bible module.
struct Livro
{
    int codigo;        // 1..66, canonical order
    const char* nome;  // UTF-8, exactly as shown ("I Corintios" has no accent)
    const char* livro; // abbreviation, upper case, accents kept
    int testamento;    // 1 = Old, 2 = New
    int capitulos;     // reference counts of the usual Portuguese versification
    int versiculos;
    int aba; // selection tab, 1..19
};

inline constexpr int NumeroLivros = 66;
inline constexpr int NumeroAbas = 19;
extern const std::array<Livro, NumeroLivros> TabelaLivros;

QString NomeLivro(const Livro& l);
QString SiglaLivro(const Livro& l);

struct AbaLivros
{
    QString legenda;    // "GN / ÊX / LV"
    QStringList siglas; // the tab's books, in order
};
// Tabs 1..19 (index 0..18).
const QList<AbaLivros>& AbasLivros();

enum class FiltroTestamento
{
    Antigo = 0,
    Novo = 1,
    Ambos = 2
};
// The three choices, in this order: "Antigo Testamento", "Novo Testamento",
// "Antigo e Novo Testamentos".
QStringList NomesFiltroTestamento();
bool LivroNoFiltro(const Livro& l, FiltroTestamento f);
