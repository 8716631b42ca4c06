#pragma once

#include "banco/conexao.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstdio>

// Opens a private copy of the full Bible database (the path in argv[1], or BT_BANCO_COMPLETO)
// inside pasta, which also becomes the data folder, so a benchmark never writes to the original.
// False, after a message on stderr, when it cannot.
inline bool AbreCopiaBancoCompleto(int argc, char** argv, const QTemporaryDir& pasta)
{
    const QString origem =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : qEnvironmentVariable("BT_BANCO_COMPLETO");
    if (origem.isEmpty() || !QFile::exists(origem)) {
        std::fprintf(stderr, "full Bible database not found: pass its path or set BT_BANCO_COMPLETO\n");
        return false;
    }
    qputenv("BIBLIATESSAR_DADOS", pasta.path().toUtf8());
    const QString banco = pasta.filePath(QStringLiteral("BibliaTessar.db"));
    if (!QFile::copy(origem, banco)) {
        std::fprintf(stderr, "could not copy %s\n", qPrintable(origem));
        return false;
    }
    const Resultado<> a = AbreBanco(cnxBiblia, banco, QStringLiteral("velutrino"));
    if (!a.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(a.erro()));
        return false;
    }
    return true;
}
