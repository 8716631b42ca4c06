#pragma once

#include "banco/sql.h"
#include "biblia/livros.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Written forms of a verse: reference "Gênesis 1:1" (what the user types and every list
// shows) and key "Gênesis@1@1" (the value behind each entry of the reference list).
QString TextoReferencia(const QString& nome, int capitulo, int versiculo);
QString ChaveReferencia(const QString& nome, int capitulo, int versiculo);

// A positive decimal number written with ASCII digits only ("3", "016"); nullopt for
// anything else (blanks, signs, zero, overflow).
std::optional<int> NumeroPositivo(const QString& texto);

// Abbreviations are stored upper case; the lookups compare them case-insensitively, as the
// original database engine did, so "jo" finds "JO" and "jó" finds "JÓ".
QString ChaveLivro(const QString& sigla);

// ---------------------------------------------------------------------------------------
// The reference list: one entry per verse of the Bible text, in canonical order.

class ListaReferencias
{
public:
    // Reads every verse's place (TextoBiblia) with its book's name (livros); a verse of a book
    // missing from livros is left out. On failure the list is left empty and the provider's
    // text is returned.
    Resultado<> carrega(const QString& conexao = cnxBiblia);
    void limpa();

    int tamanho() const { return int(m_textos.size()); }
    bool vazia() const { return m_textos.isEmpty(); }
    const QStringList& textos() const { return m_textos; }   // "Gênesis 1:1" ... "Apocalipse 22:21"
    const QStringList& valores() const { return m_valores; } // "Gênesis@1@1" ... parallel to textos()
    qint64 codigoVersiculo(int i) const { return m_codigos.at(i); }

    // Position of the entry whose text equals the typed one ignoring letter case (accents
    // significant); -1 when none. No trimming, no abbreviations, no ranges.
    int indiceDe(const QString& digitado) const;

private:
    QStringList m_textos;
    QStringList m_valores;
    QList<qint64> m_codigos;
    QHash<QString, int> m_indice; // case-folded text -> first entry with that text
    qsizetype m_maiorTexto = 0;
};

// The list the program loads once at start-up and every window shares.
ListaReferencias& ReferenciasDoPrograma();

struct ReferenciaLocalizada
{
    QString nome; // book name as the list shows it ("I João")
    int capitulo = 0;
    int versiculo = 0;
    // Positions in the chapter and verse lists, which always hold "1".."N".
    int posicaoCapitulo() const { return capitulo - 1; }
    int posicaoVersiculo() const { return versiculo - 1; }
};

// Splits a reference key "nome@capitulo@versiculo"; nullopt when it holds no "@" or its
// chapter or verse is not a number.
std::optional<ReferenciaLocalizada> SeparaChaveReferencia(const QString& chave);

// The reference box's "Localizar": the typed text is looked up in the list; a match yields
// book name, chapter and verse, anything else nullopt (no effect, no message). A typed text
// that merely looks like a key ("Gênesis@1@1") is not a reference and has no effect either.
std::optional<ReferenciaLocalizada> LocalizaReferencia(const ListaReferencias& lista,
                                                       const QString& digitado);

// A reference as a person writes it: "Jo 3:16", "1 jo 1:3", "sl 119.176", "Sl 23",
// "Jo 3:16-18", "Jd 3". The book is an abbreviation of the book table or a book name, letter
// case and accents ignored (an exact spelling wins over one without accents: "jo" is João,
// "jó" is Jó), with an optional blank between a book's number and its letters; then the
// chapter, and the verse after ":" or ".", and a last verse after "-". In a book of one
// chapter a number without ":" is the verse ("Jd 3" is Judas 1:3). Only the form is checked
// here, not whether the verse exists.
struct ReferenciaEscrita
{
    const Livro* livro = nullptr;
    int capitulo = 0;
    int versiculoInicial = 0; // 0: no verse was written ("Sl 23")
    int versiculoFinal = 0;   // the same as the first when no range was written
};
std::optional<ReferenciaEscrita> LeReferenciaEscrita(const QString& texto);

// The reference box's reading of what a church user types (LeReferenciaEscrita; a chapter
// alone is its verse 1, a range goes to its first verse). The verse must be in the list;
// nullopt otherwise.
std::optional<ReferenciaLocalizada> LocalizaReferenciaAbreviadaDigitada(const ListaReferencias& lista,
                                                                        const QString& digitado);

// The reference box: the list's rules first, as they are; when they match nothing, the
// abbreviated reading of the trimmed text.
std::optional<ReferenciaLocalizada> LocalizaReferenciaDaCaixa(const ListaReferencias& lista,
                                                              const QString& digitado);

// Shown under the reference box when neither reading found the typed text.
QString TextoReferenciaNaoEncontrada();

// ---------------------------------------------------------------------------------------
// Abbreviated references typed in the rich-text editors ("JO 3:16", "[JO 3:16-18]").

struct ReferenciaAbreviada
{
    QString livro;    // abbreviation as typed
    QString capitulo; // texts as read; the numbers below when they are numbers
    QString versiculoInicial;
    QString versiculoFinal;
    int nroCapitulo = 0;
    int nroInicial = 0;
    int nroFinal = 0;
    // Book present and chapter and both verses positive numbers.
    bool valida() const { return !livro.isEmpty() && nroCapitulo > 0 && nroInicial > 0 && nroFinal > 0; }
};

// Bracket form: the text between "[" and "]" (the brackets themselves may be included).
// Book before the first blank, chapter up to the next ":", then the verse part; a "-" at
// its 2nd, 3rd or 4th character splits first and last verse, otherwise both are the whole
// verse part.
ReferenciaAbreviada LeReferenciaColchetes(const QString& texto);

// Selected-text form (projecting a selection): cut at the first line break and the first
// "-", then read from the end: verse after the last ":", chapter after the last blank before
// it, book everything before that blank (it may hold blanks). First and last verse are equal.
// Chapter and verse are trimmed before they are read ("JO 3:16 - 18", "JO 3:16 ").
ReferenciaAbreviada LeReferenciaSelecionada(const QString& texto);

// The selected-text form that counts: valid and a verse row exists for it (nullopt otherwise).
Resultado<std::optional<ReferenciaAbreviada>>
LocalizaReferenciaSelecionada(const QString& texto, const QString& conexao = cnxBiblia);

// ---------------------------------------------------------------------------------------
// Count and text lookups (0 or empty when there is no such row).

Resultado<int> CapitulosDoLivro(const QString& sigla, const QString& conexao = cnxBiblia);
// maxVersiculo of the chapter's first row.
Resultado<int> VersiculosDoCapitulo(const QString& sigla, int capitulo, const QString& conexao = cnxBiblia);
Resultado<QString> NomeDoLivro(const QString& sigla, const QString& conexao = cnxBiblia);
Resultado<QString> TextoDoVersiculo(const QString& sigla, int capitulo, int versiculo,
                                    const QString& conexao = cnxBiblia);
Resultado<bool> VersiculoExiste(const QString& sigla, int capitulo, int versiculo,
                                const QString& conexao = cnxBiblia);

// ---------------------------------------------------------------------------------------
// Book lists: names to show and, position by position, the abbreviations that key them.

// The testament filter's texts: "Antigo Testamento", "Novo Testamento"; any other text
// means both.
FiltroTestamento FiltroDoTexto(const QString& texto);

// "select nome, livro from livros [where testamento = ?] order by codigo" and its values.
QString SQLLivros(FiltroTestamento filtro);
QVariantList ValoresSQLLivros(FiltroTestamento filtro);

struct ListaLivros
{
    QStringList nomes;
    QStringList siglas;
};
Resultado<ListaLivros> LivrosDoFiltro(FiltroTestamento filtro, const QString& conexao = cnxBiblia);

// What a book's tile shows: name and its chapter and verse counts as stored.
struct ResumoLivro
{
    QString nome;
    QString capitulos;
    QString versiculos;
};
// The books of those keys, in Bible order.
Resultado<QList<ResumoLivro>> ResumoDosLivros(const QStringList& siglas, const QString& conexao = cnxBiblia);

// The first and the last chapter of the Bible, by key and text ("GN" "1", "AP" "22").
bool PrimeiroCapitulo(const QString& sigla, const QString& capitulo);
bool UltimoCapitulo(const QString& sigla, const QString& capitulo);

// ---------------------------------------------------------------------------------------
// One chapter with the user's marks, as every chapter grid shows it.

struct LinhaCapitulo
{
    int versiculo = 0;
    QString texto;
    qint64 cor = -1;      // highlight colour, -1 for none (a stored 0 also means none)
    int nroAnotacoes = 0; // the user's notes on the verse; the mark is nroAnotacoes > 0
    qint64 codigo = 0;    // verse code (biblia.codigo)
};

struct Capitulo
{
    QList<LinhaCapitulo> linhas; // in verse order
};

// The text through TextoBiblia, the user's highlight and notes by verse code.
Resultado<Capitulo> CarregaCapitulo(const QString& sigla, int capitulo, int usuario,
                                    const QString& conexao = cnxBiblia);
