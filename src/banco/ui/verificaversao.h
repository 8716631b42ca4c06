#pragma once

#include "banco/upgrade.h"

class QWidget;

struct VerificacaoVersao
{
    int versaoEncontrada = 0; // configGlobal.versao before any upgrade (0 when empty)
    bool upgradeMostrado = false;
};

// Reads the database version; below VersaoBancoAtual runs the upgrade window modally. In the
// dialogs' script mode the window runs without a modal loop and closes by itself. A failure
// carries the provider's text, which start-up shows as the reason.
Resultado<VerificacaoVersao> VerificaVersaoBanco(QWidget* pai = nullptr, const QString& conexao = cnxBiblia);
