#pragma once

// The library's own small core: the parameter file, the proxy settings, the error log and the
// service addresses. Nothing here knows the program.

#include "base/resultado.h"

#include <QDateTime>
#include <QString>

struct ParametrosBNM
{
    int software = 0;
    QString solucao, cnpj, versao, telefone;
    bool usaNFe = false, usaNFC = false, usaNFS = false, usaCupom = false;
    QString maquina, empresa, cidade, uf;
    QString pathBDUsuario;
    QString pasta; // PathBD_BNM, ending in "/"
    qulonglong handleAplicacao = 0;
    int bannerAtual = 0;
    int ultimoRegistro = 0;
    bool homologacao = false;
    QString servidor; // base address of the publisher's service; empty: nothing is sent
};

// Reads name=value lines (names case-insensitive). "Software" and "HandleAplicacao" must be
// numbers. The file is deleted after reading.
Resultado<ParametrosBNM> LeParametrosBNM(const QString& arquivo);

// name=value lines of a small file, names in lower case.
QHash<QString, QString> LeValoresBNM(const QString& arquivo);

enum class InterfaceBNM
{
    IMsgs,
    IConU
};

// Address of an interface: empty when the production server is not configured.
QString EnderecoBNM(InterfaceBNM interface, const QString& servidor, bool homologacao);

struct ProxyBNM
{
    QString endereco, porta, usuario, senha;
    // Host alone when the port is blank, else host:port.
    QString hostPorta() const;
};

inline constexpr auto ArquivoProxyBNM = "bnm_prx.qad";

// The settings of "bnm_prx.qad" in the folder; nothing when the file does not exist. The
// password comes from the keyring when it is there, else from the file.
std::optional<ProxyBNM> LeProxyBNM(const QString& pasta);
// Writes the file (owner-only); the password goes to the keyring when one answers, else to
// the file.
Resultado<> GravaProxyBNM(const QString& pasta, const ProxyBNM& proxy);

// Newest first, at most this many lines.
inline constexpr int LinhasLogBNM = 1000;
// Adds "dd/MM/yyyy hh:mm:ss <rotulo> > <erro>" at the top of "orvane.log" in the folder.
Resultado<> RegistraLogBNM(const QString& pasta, const QString& rotulo, const QString& erro,
                           const QDateTime& quando = QDateTime::currentDateTime());

// "PathBD_BNM" with a trailing "/".
QString ComBarraBNM(const QString& pasta);

// Private temporary folder of the viewer (created when missing, owner-only), with "/" at the end.
Resultado<QString> PastaTemporariaBNM();

// Where the exports without a parameter file look for "bnm_prx.qad" and "parametros.ini".
QString PastaPadraoBNM();
QString ServidorPadraoBNM();
// The folder this library was loaded from, with "/" at the end.
QString PastaBibliotecaBNM();
// The program's files (parametros.ini, ajuda/) as seen from this library: its own folder in the
// build folder, ../../share/bibliatessar/ when installed in <prefix>/lib/bibliatessar/.
QString PastaArquivosBNM();
