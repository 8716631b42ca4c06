#pragma once

#include "base/resultado.h"
#include "banco/sql.h"
#include "relatorios/relatorio.h"

#include <QString>

// Printing a passage of one book: a chapter range, or a verse range of one chapter.
struct PedidoTrecho
{
    QString sigla;     // the book's abbreviation (livros.livro)
    QString nomeLivro; // as shown
    int capituloInicial = 1;
    int capituloFinal = 1;
    bool versiculos = false; // the verse range applies (one chapter chosen)
    int versiculoInicial = 1;
    int versiculoFinal = 1;
};

// "Trecho retirado do livro de João, capítulo 3 versículo 16 a 18."
QString TituloTrecho(const PedidoTrecho& p);
// The passage template beside the program.
QString ArquivoModeloTrecho();
// The report with the passage's criteria and heading set, ready for gera().
Resultado<Relatorio> RelatorioTrecho(const PedidoTrecho& p, const QString& modelo = ArquivoModeloTrecho());
// The books of a testament (1 Old, 2 New): names and abbreviations, in canonical order.
Resultado<ColunasTexto> LivrosDoTestamento(int testamento);
