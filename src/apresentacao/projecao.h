#pragma once

#include "banco/conexao.h"
#include "base/resultado.h"

#include <QHash>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <Qt>

// A verse of the Bible text by abbreviation, chapter and verse.
struct PosicaoBiblia
{
    QString sigla;
    int capitulo = 0;
    int versiculo = 0;
    bool operator==(const PosicaoBiblia&) const = default;
};

// Verse-by-verse stepping of the full screen, bounded by a book list (the Bible panel's, so a
// testament filter limits it). Book names and chapter counts are read once; a book's verse
// counts when the stepping first reaches it; a chapter's texts when it is first shown. Every
// key after that is a lookup in memory.
class PassosBiblia
{
public:
    // Reads the names and chapter counts of the listed books (all 66 when empty).
    Resultado<> carrega(const QStringList& siglas, const QString& conexao = cnxBiblia);
    const QStringList& siglas() const { return m_siglas; }

    // Left and Right: the previous or next verse across chapters and books. The position
    // stays as it was at either end of the list, and when a count cannot be read.
    void anterior(PosicaoBiblia& p);
    void proximo(PosicaoBiblia& p);

    // "Gênesis 1:1"; the text as stored (empty when the verse does not exist).
    QString referencia(const PosicaoBiblia& p) const;
    Resultado<QString> texto(const PosicaoBiblia& p);

private:
    struct InfoLivro
    {
        QString nome;
        int capitulos = 0;
        QList<int> versiculos; // maxVersiculo per chapter; empty until read
    };
    InfoLivro* livro(const QString& sigla);
    int versiculosDe(const QString& sigla, int capitulo); // 0 when unknown

    QString m_conexao = cnxBiblia;
    QStringList m_siglas;
    QHash<QString, InfoLivro> m_livros;
    QString m_capituloCarregado; // "sigla@capitulo" of m_textos
    QHash<int, QString> m_textos;
};

// Where the projection goes: index of the screen in the system's list (the second one when
// "Monitor Secundário" (1) is chosen and there are two or more, otherwise the first).
int TelaDaProjecao(int monitorPadrao, int numeroTelas);
// The pointer is hidden when the projection covers the presenter's own screen.
bool EscondePonteiroNaProjecao(int monitorPadrao, int numeroTelas);

// Whether a key closes the full screen: unless the modifiers held are exactly Alt, every key
// but Tab, Left, Right and F1 (the help) closes.
bool TeclaFechaProjecao(int tecla, Qt::KeyboardModifiers modificadores);

// The area the projection covers among the screens' geometries (in the system's order).
QRect AreaDaProjecao(int monitorPadrao, const QList<QRect>& telas);
