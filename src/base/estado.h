#pragma once

#include "base/configuracoes.h"

#include <QByteArray>
#include <QString>

// The program-wide state that start-up and login fill: folders and files, the open database and
// the logged-in user. The settings of the computer, the installation and the user are in
// Config() (base/configuracoes.h).
struct EstadoPrograma
{
    QByteArray ChaveConfig; // key of the scrambled Config.ini values
    QString PastaPrograma;  // program folder, trailing "/"
    QString PastaDados;     // data folder, trailing "/"
    QString ArquivoConfig;  // PastaDados + "Config.ini"
    QString CaminhoBanco;   // the open Bible database
    QString SenhaBanco;     // its password, plain text (memory only)
    int UsuarioAtual = 0;   // usuarios.codigo of the logged-in user; 0 until login
    QString LoginAtual;     // usuarios.login of that user
};

EstadoPrograma& Estado();
