#pragma once

#include "base/resultado.h"

#include <QString>

inline const QString NomeBancoBiblia = QStringLiteral("BibliaTessar.db");
inline const QString NomeBancoSistema = QStringLiteral("syscfn.db");

struct OpcoesConstrutor
{
    QString modulo;  // a .zip of a SWORD module tree, or the folder of one
    QString destino; // folder that receives BibliaTessar.db and syscfn.db (created when missing)
    QString nome;    // module to import; empty = the first Bible text module
    QString senha;   // password of both databases
    bool substituir = false;
};

// What was built (a failure carries a Portuguese message for the user).
struct BancosConstruidos
{
    QString modulo, descricao, versificacao;
    int livros = 0, capitulos = 0, versiculos = 0;
    QString bancoBiblia, bancoSistema; // final paths
};

// Builds the Bible database and the system database from a SWORD Bible module. Both are
// written under temporary names in the destination folder and renamed over the final names
// only when complete: a failure leaves the destination as it was.
Resultado<BancosConstruidos> ConstroiBancos(const OpcoesConstrutor& opcoes);
