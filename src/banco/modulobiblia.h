#pragma once

#include "banco/sql.h"
#include "base/resultado.h"

#include <QString>
#include <QStringList>

// The SWORD module the database's Bible text came from, kept in a key/value table of its own
// (moduloBiblia) so that databases made before it existed stay valid: they just have no module.
struct InformacoesModulo
{
    QString nome, descricao, versao, licenca, versificacao;
    QString idioma, copyright;  // the module's Lang and copyright lines (empty in older databases)
    QStringList livrosSemTexto; // abbreviations of books imported without text (partial module)

    bool vazio() const { return nome.isEmpty(); }
};

// Creates the table when missing and replaces its rows, inside the caller's transaction.
Resultado<> GravaInformacoesModulo(const InformacoesModulo& info, const QString& conexao = cnxBiblia);
// Empty when the database has no table or no rows.
InformacoesModulo LeInformacoesModulo(const QString& conexao = cnxBiblia);
// "PorBLivre 1.0.1 (Bíblia Livre), licença: …", or empty.
QString TextoCreditoModulo(const InformacoesModulo& info);
