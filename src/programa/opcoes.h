#pragma once

#include "base/resultado.h"
#include "banco/configuracoes.h"

#include <QString>
#include <QStringList>
#include <array>

// What the options window edits: the user's display settings, this computer's switches and the
// installation's e-mail and proxy settings. Read from the program-wide settings when the window
// opens; nothing reaches them or the database until GravaOpcoesSistema.

// The six fonts of the font chooser, in its order.
enum class FonteOpcoes
{
    Biblia,
    Devocionais,
    Estudos,
    BuscaAutomatica,
    VersiculoShow,
    ReferenciaShow,
};
inline constexpr int QtdFontesOpcoes = 6;
Configuracao ConfiguracaoDaFonte(FonteOpcoes fonte);
bool FonteDeTelaCheia(FonteOpcoes fonte); // the two full-screen fonts carry a shadow

struct OpcoesSistema
{
    // configPessoal
    int corTelaShow = 0;
    int corSelecaoVersiculo = 0;
    int corFundoBiblia = 0;
    int corFundoDevocionais = 0;
    int corFundoAnotacoes = 0;
    int corFundoReferencias = 0;
    int corLinha1 = 0;
    int corLinha2 = 0;
    QString imagemShow;
    QString tipoBiblia; // "F" or "P"
    int monitorPadrao = 0;
    std::array<QStringList, QtdFontesOpcoes> fontes;
    // configLocal
    bool pedirSenha = false;
    bool mostrarIconeMonitor = false;
    bool pedirBackup = false;
    bool usaBotaoEditar = false;
    // configGlobal (the two passwords are in the keyring, not here)
    QString mailEmail;
    QString mailSMTP;
    QString mailPorta; // as typed; normalised when saved
    bool mailAutenticacao = false;
    QString mailUser;
    bool mailPermiteSemTLS = false; // the login may go over a connection without TLS
    bool proxyAtivo = false;
    QString proxyHTTP;
    QString proxyPorta;
    QString proxyUser;
    QString pathLogo; // the reports' logo picture; empty: none
};

// The current program-wide values.
OpcoesSistema LeOpcoesSistema();

// A port box's text as it is stored: anything that is no integer becomes "0".
QString NormalizaPorta(const QString& texto);

// The settings to store, in the order they are written: the user's colours, picture, layout and
// monitor; this computer's switches; the e-mail and proxy settings (ports normalised); the six
// fonts.
ValoresConfig ValoresDasOpcoes(const OpcoesSistema& opcoes);

// Writes every scope in one transaction (GravaConfiguracoes): all or nothing, memory updated
// only after the commit.
Resultado<> GravaOpcoesSistema(const OpcoesSistema& opcoes, const QString& conexao = cnxBiblia);
