#pragma once

#include "banco/sql.h"

#include <span>

// The searchable fields of each record window, as the advanced search reads them from the
// table `pesquisa`. The rows are data shipped with the database; the builder and the upgrade
// write them from here.
struct CampoPesquisa
{
    const char* tabela;      // the record window's table, as the window names it
    const char* labelTabela; // the window's title
    const char* campo;       // column
    const char* labelCampo;  // caption, as the window labels the field (UTF-8)
    int ordem;
    int tamanho; // display width in characters
    bool visivel;
    const char* dataType; // "String", "DateTime", "Integer", "Float" or "Memo"
    const char* opcoes;   // "" or fixed values, each followed by "@"
};

std::span<const CampoPesquisa> CatalogoPesquisa();

// Writes the catalogue into `pesquisa`, replacing the rows of the tables it covers (rows of
// other tables stay). One transaction (a savepoint inside an open one).
Resultado<> InsereCatalogoPesquisa(const QString& conexao = cnxBiblia);
