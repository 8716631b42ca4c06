#pragma once

#include "banco/modulobiblia.h"
#include "base/resultado.h"
#include "biblia/textobiblia.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

// Further translations, read beside the main text and never mixed with it: each lives in a file
// of its own, <dados>/Traducoes/<abreviacao>.db, holding only the text (the livros and biblia
// tables, as the builder writes them) and the module's information. The user's marks stay on the
// main text; adding or removing a translation never opens the main database.

inline constexpr int MaxTraducoesVisiveis = 3; // columns beside the main text

struct Traducao
{
    QString abreviacao; // the file's name without ".db": how settings and copies name it
    QString caminho;
    InformacoesModulo modulo;
};

// <dados>/Traducoes/ (with the trailing slash); not created here.
QString PastaTraducoes();

// 1 to 16 letters, digits, "-" or "_", starting with a letter or digit: a file name anywhere.
bool AbreviacaoValida(const QString& abreviacao);
// The module's name cut to a valid abbreviation ("PorBLivre"); "Traducao" when nothing is left.
QString AbreviacaoSugerida(const QString& nomeModulo);
QString ArquivoTraducao(const QString& abreviacao, const QString& pasta = PastaTraducoes());

// The translations in the folder, by abbreviation (case-blind). Files that are no translation
// (damaged, foreign, half written) are left out.
QList<Traducao> ListaTraducoes(const QString& pasta = PastaTraducoes());
Resultado<Traducao> LeTraducao(const QString& abreviacao, const QString& pasta = PastaTraducoes());

// Deletes the translation's file (after closing this thread's connection to it).
Resultado<> RemoveTraducao(const QString& abreviacao, const QString& pasta = PastaTraducoes());

// The read-only connection of this thread to a translation, opened on first use and kept; the
// text reads through TextoBiblia like the main one.
QString ConexaoTraducao(const QString& abreviacao);
Resultado<> AbreTraducao(const QString& abreviacao, const QString& pasta = PastaTraducoes());
void FechaTraducao(const QString& abreviacao);
Resultado<std::shared_ptr<TextoBiblia>> TextoDaTraducao(const QString& abreviacao,
                                                        const QString& pasta = PastaTraducoes());

// The stored list of abbreviations (a setting's text) and back; at most max, no repeats, no
// invalid names.
QStringList AbreviacoesDoTexto(const QString& texto, int max = MaxTraducoesVisiveis);
QString TextoDasAbreviacoes(const QStringList& abreviacoes);

// One line per translation, "ABC: <its module's credit>" (TextoCreditoModulo); empty for none.
QString TextoCreditosTraducoes(const QList<Traducao>& traducoes);

// The translations the user shows beside the text (the setting TraducoesBiblia), and storing a
// new choice (memory follows once the database took it, and Config() tells the windows).
QStringList TraducoesVisiveis();
Resultado<> GravaTraducoesVisiveis(const QStringList& abreviacoes);

// Tells open windows, in the program's main thread, that a translation was added or removed.
class AvisoTraducoes : public QObject
{
    Q_OBJECT
public:
    static AvisoTraducoes* Instancia();
    static void Avisa(); // from any thread

signals:
    void mudaram();
};
