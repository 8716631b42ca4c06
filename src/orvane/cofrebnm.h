#pragma once

#include <QString>

// The proxy password in the desktop's keyring (QtKeychain), keyed by the settings file it
// belongs to. Both answer false/empty when no keyring answers.
bool GravaSenhaProxyBNM(const QString& arquivoProxy, const QString& senha);
QString LeSenhaProxyBNM(const QString& arquivoProxy);
