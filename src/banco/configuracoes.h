#pragma once

#include "banco/sql.h"
#include "base/configuracoes.h"

// The one read path and the one write path of the settings (base/configuracoes.h).

// Reads the row of one scope (this computer's, the installation's, the logged-in user's) into
// memory, then emits Config().carregadas(escopo). A missing row or a NULL column reads as the
// type's empty value; a failing statement returns the provider's text and changes nothing.
Resultado<> CarregaConfiguracoes(EscopoConfig escopo, const QString& conexao = cnxBiblia);

// Stores one value in its row and only then in memory (which emits Config().alterada).
Resultado<> GravaConfiguracao(Configuracao chave, const QVariant& valor, const QString& conexao = cnxBiblia);

// Several settings stored together, as one transaction: one update per run of consecutive
// settings of the same scope, in the order given. Memory takes the values only after the commit;
// a failing statement rolls every scope back and returns the provider's text.
using ValoresConfig = QList<QPair<Configuracao, QVariant>>;
Resultado<> GravaConfiguracoes(const ValoresConfig& valores, const QString& conexao = cnxBiblia);

// This computer's configLocal row: created with the new-computer values when missing.
Resultado<> GaranteConfigComputador(const QString& conexao = cnxBiblia);
// The user's configPessoal row: created with the new-user values when missing (no full-screen
// picture: the background colour until the user chooses one).
Resultado<> GaranteConfigUsuario(int usuario, const QString& conexao = cnxBiblia);
