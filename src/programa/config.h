#pragma once

#include "base/ini.h"

#include <QByteArray>
#include <QString>

// Config.ini: the database path and its scrambled password, the remembered login, and the
// settings of the tray companion.
inline const QString SecaoUsuario = QStringLiteral("USER");
inline const QString SecaoTray = QStringLiteral("TRAY");
inline const QString ChavePathMDB = QStringLiteral("PathMDB");
inline const QString ChavePwdMDB = QStringLiteral("PwdMDB");
inline const QString ChaveUsuario = QStringLiteral("Usuario");
// No longer written: an older Config.ini kept the remembered password here, scrambled.
inline const QString ChaveSenha = QStringLiteral("Senha");
// The remembered login password lives in the keyring under this name, one per login.
inline QString ChaveCofreSenhaLogin(const QString& login)
{
    return QStringLiteral("loginSenha:") + login;
}
inline const QString ChaveShowTray = QStringLiteral("ShowTray");
// Opaque to this program; only the tray companion reads it.
inline const QString ValorLSCT = QStringLiteral("5A3C9E1F7B20");

QString NomeArquivoConfig(); // "Config.ini"
// PastaDados + "Dados/BibliaTessar.db"
QString CaminhoBancoPadrao(const QString& pastaDados);
// The system database: the folder of the Bible database + "syscfn.db".
QString CaminhoBancoSistema(const QString& caminhoBanco);
// On a first run, the default database the installation carries (program folder + "Dados/")
// is copied into the data folder, so a new user opens a working Bible without choosing a file.
// Does nothing when caminhoBanco is not the default path, already exists, or the installation
// has no database. Fails only when a copy was needed and failed.
Resultado<> InstalaBancoPadrao(const QString& pastaPrograma, const QString& pastaDados,
                               const QString& caminhoBanco);

// The content of a new Config.ini, LF line endings, the database password scrambled.
QByteArray TextoConfigPadrao(const QString& pastaDados, const QByteArray& chave, const QString& senhaBanco);
// Writes the default file (readable by its owner only).
Resultado<> CriaConfigPadrao(const QString& arquivo, const QString& pastaDados, const QByteArray& chave,
                             const QString& senhaBanco);

// Where an unreadable Config.ini is put aside: beside it, "Config.ini.ilegivel", then
// ".ilegivel.2"... (the first free name).
QString NomeConfigGuardado(const QString& arquivo);
// Puts an unreadable Config.ini aside under NomeConfigGuardado() and writes a new default one.
// Returns the name the old file now has.
Resultado<QString> RecomecaConfig(const QString& arquivo, const QString& pastaDados, const QByteArray& chave,
                                  const QString& senhaBanco);

// [USER] values kept scrambled with Estado().ChaveConfig in Estado().ArquivoConfig.
QString LeConfigCriptografado(const QString& chave);
Resultado<> GravaConfigCriptografado(const QString& chave, const QString& valor);
// Plain [USER] values of Estado().ArquivoConfig.
QString LeConfig(const QString& chave);
Resultado<> GravaConfig(const QString& chave, const QString& valor);
