#pragma once

#include "base/resultado.h"
#include "banco/sql.h"

#include <QStringList>

// The user's library of books (table biblioteca).

// The editable lists of the library window, each filled with the distinct non-empty values the
// user's own books hold in its column.
enum class ListaBiblioteca
{
    Autor,
    Categoria,
    Editora,
    Origem
};
Resultado<QStringList> ValoresBiblioteca(ListaBiblioteca lista, int usuario,
                                         const QString& conexao = cnxBiblia);
// The origin list always offers "Nacional" and "Internacional" after the user's own values.
QStringList CompletaOrigens(QStringList origens);

// The rating of a book, 0 to 5 stars; anything else stored shows as 0.
int ClassificacaoValida(const QVariant& valor);
// The picture list's text of a rating ("★★★☆☆").
QString EstrelasClassificacao(int estrelas);

// The filters of the two file dialogs (the file dialog's own form).
QString FiltroArquivoLeitura();
QString FiltroImagemCapa();
