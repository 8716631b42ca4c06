#pragma once

#include <QByteArray>
#include <QString>

// Values that used to be built into the program (the database password, the scrambling
// keys) live in "parametros.ini" beside the executable, so they are settings, not literals.
struct ParametrosPrograma
{
    QString senhaPadraoBanco;           // password of new databases and of the system database
    QByteArray chaveConfig;             // key of the scrambled Config.ini values (29 bytes)
    QByteArray chavePadraoCriptografia; // key used when CriptografaTexto gets none (38 bytes)
    // The product's web address (home page, signature of reports); the file may leave it out.
    QString site = QStringLiteral("https://www.bibliatessar.com.br/");
    QString enderecoMapas; // script address of the web map service of the route page
    QString chaveMapas;    // its key (empty: the page is written without one)
    // Base address of the publisher's news service; empty: no request leaves the machine.
    QString enderecoServicos;
    bool carregado = false; // false when the file was missing or unreadable
    QString arquivo;
};

// Read once from PastaPrograma() + "parametros.ini".
const ParametrosPrograma& Parametros();
// Reads a parameters file (for tests and the database builder).
ParametrosPrograma LeParametros(const QString& arquivo);
