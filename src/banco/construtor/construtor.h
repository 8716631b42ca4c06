#pragma once

#include "banco/construtor/modulosword.h"
#include "base/resultado.h"

#include <QString>
#include <QStringList>
#include <functional>

inline const QString NomeBancoBiblia = QStringLiteral("BibliaTessar.db");
inline const QString NomeBancoSistema = QStringLiteral("syscfn.db");

struct OpcoesConstrutor
{
    QString modulo;  // a .zip of a SWORD module tree, or the folder of one
    QString destino; // folder that receives BibliaTessar.db and syscfn.db (created when missing)
    QString nome;    // module to import; empty = the first Bible text module
    QString senha;   // password of both databases
    bool substituir = false;
    bool parcial = false; // accept a module with books that have no text
};

// What was built (a failure carries a Portuguese message for the user).
struct BancosConstruidos
{
    QString modulo, descricao, versificacao, versao, licenca;
    int livros = 0, capitulos = 0, versiculos = 0;
    QString bancoBiblia, bancoSistema; // final paths
    int marcacoesRemovidas = 0;        // markup pieces stripped from the text
    int titulosSalmos = 0;             // canonical Psalm titles kept
    QStringList livrosDeixados;        // books of the module's versification beyond our 66
    QStringList livrosSemTexto;        // with --parcial: our abbreviations of books without text
    QStringList errosSword;            // libsword's messages, summarised
};

// Builds the Bible database and the system database from a SWORD Bible module. Both are
// written under temporary names in the destination folder and renamed over the final names
// only when complete: a failure leaves the destination as it was.
Resultado<BancosConstruidos> ConstroiBancos(const OpcoesConstrutor& opcoes);

// Removes, from the destination and the temporary folder, what an earlier run that was killed
// left behind (temporary databases and unpacked modules of processes that no longer exist), and
// makes SIGTERM and SIGINT remove what this run has written so far before the process ends.
void PreparaLimpezaAoInterromper();
void LimpaRestosDeExecucoes(const QString& destino);

// The text of b as the builder stores it: the 66 rows of livros and every verse in biblia, on a
// connection whose tables exist, inside the caller's transaction. progresso(done, total) comes
// every 2,000 verses; false stops with a cancel.
Resultado<> GravaTextoModulo(const BibliaModulo& b, const QString& conexao,
                             const std::function<bool(int feito, int total)>& progresso = {});
