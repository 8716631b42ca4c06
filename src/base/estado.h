#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

// The program-wide state: folders and files, the open database, the logged-in user and the
// settings of this computer (configLocal), of the installation (configGlobal) and of the user
// (configPessoal). Start-up fills it; the settings are named after their columns. Windows read
// it and write back through SQL column by column when they change a value.
struct EstadoPrograma
{
    // Start-up
    QByteArray ChaveConfig; // key of the scrambled Config.ini values
    QString PastaPrograma;  // program folder, trailing "/"
    QString PastaDados;     // data folder, trailing "/"
    QString ArquivoConfig;  // PastaDados + "Config.ini"
    QString CaminhoBanco;   // the open Bible database
    QString SenhaBanco;     // its password, plain text (memory only)
    int UsuarioAtual = 0;   // usuarios.codigo of the logged-in user; 0 until login
    QString LoginAtual;     // usuarios.login of that user

    // configLocal (CarregaConfigLocal)
    bool pedirSenha = false;
    bool pedirBackup = false;
    bool mostrarIconeMonitor = false;
    bool usaBotaoEditar = false;

    // configGlobal (CarregaConfigGlobal)
    QString mailEmail, mailSenha, mailSMTP, mailUser;
    int mailPorta = 0;
    bool mailAutenticacao = false;
    bool proxyAtivo = false;
    int proxyPorta = 0;
    QString proxyUser, proxySenha, proxyHTTP;

    // configPessoal (CarregaConfigPessoal). Font specs are kept as their lines "key=value".
    QStringList fonteBiblia, fonteReferenciaShow, fonteVersiculoShow, fonteDevocionais, fonteEstudos,
        fonteBuscaAutomatica;
    int modoCopia = 0;
    bool usaAspas = false;
    bool usaNro = false;
    QString imagemShow;
    int corSelecaoVersiculo = 0;
    int CorTelaShow = 0;
    int CorFundoBiblia = 0;
    int CorFundoDevocionais = 0;
    int CorFundoAnotacoes = 0;
    int CorFundoReferencias = 0;
    int CorLinha1 = 0; // odd rows of every list (the main window's list styles follow these two)
    int CorLinha2 = 0; // even rows
    QString layoutPadrao;
    int widthPnlBiblia = 0;
    int monitorPadrao = 0;
    QString tipoBiblia; // "F": separate Bible window; anything else: panel in the main window
};

EstadoPrograma& Estado();

// Notices for the windows. The main window connects to configPessoalCarregada to apply the
// row colours (CorLinha1/CorLinha2) and the tipoBiblia layout; the core has no windows.
class AvisosEstado : public QObject
{
    Q_OBJECT
signals:
    void configPessoalCarregada();
};
AvisosEstado* Avisos();

// The lines of a stored font spec (CR LF separated; a lone LF is accepted too).
QStringList LinhasDaFonte(const QString& texto);
