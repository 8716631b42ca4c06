#pragma once

#include "data/upgrade.h"

class QWidget;

struct ResultadoVerificacao
{
    bool ok = true;
    QString erro;             // provider's text; start-up shows it as the reason
    int versaoEncontrada = 0; // configGlobal.versao before any upgrade (0 when empty)
    bool upgradeMostrado = false;
    explicit operator bool() const { return ok; }
};

// Reads the database version; below VersaoBancoAtual runs the upgrade window modally. In the
// dialogs' script mode the window runs without a modal loop and closes by itself.
ResultadoVerificacao VerificaVersaoBanco(QWidget* pai = nullptr, const QString& conexao = cnxBiblia,
                                         const RelogioUpgrade& relogio = {});
