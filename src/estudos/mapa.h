#pragma once

#include "base/resultado.h"

#include <QString>
#include <QStringList>
#include <QUrl>

// The route page of "Mapas e Rotas": written from a fixed template with the two places.

struct ServicoMapa
{
    QString endereco; // the script address of the web map service's API
    QString chave;    // its key
};

// A text as a JavaScript string literal in single quotes, safe inside an HTML script element:
// quotes, backslashes, line breaks, "<", ">" and "&" and every character outside ASCII are
// written as escapes, so no place name can close the string or the script.
QString LiteralJavaScript(const QString& texto);

// The lines of the page, in order.
QStringList LinhasPaginaRota(const QString& origem, const QString& destino, const ServicoMapa& servico);

// Writes "Mapa.html" into pasta (replacing an old one, never leaving half a file), in the
// charset the page declares. Its address.
Resultado<QUrl> EscrevePaginaRota(const QString& pasta, const QString& origem, const QString& destino,
                                  const ServicoMapa& servico);

// The page installed beside the program that shows one place: "GoogleMaps.html?Address=" +
// the place, its blanks (and anything else that needs it) percent-encoded.
QUrl EnderecoLocal(const QString& pasta, const QString& lugar);
