// The INI reader on arbitrary bytes. Besides crashes and hangs it checks that a file written
// back reads the same, and that a value set is the value read.
#include "base/ini.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(dados), qsizetype(tamanho));
    ArquivoIni ini = ArquivoIni::DeBytes(bytes);
    const QByteArray escrito = ini.bytes();
    const ArquivoIni relido = ArquivoIni::DeBytes(escrito);
    if (relido.bytes() != escrito) std::abort();
    for (const QString& secao : ini.secoes())
        for (const QString& chave : ini.chaves(secao))
            if (relido.valor(secao, chave) != ini.valor(secao, chave)) std::abort();
    if (ini.define(QStringLiteral("USER"), QStringLiteral("PwdMDB"), QStringLiteral("00AB")).ok() &&
        ArquivoIni::DeBytes(ini.bytes()).valor(QStringLiteral("user"), QStringLiteral("pwdmdb")) !=
            QLatin1String("00AB"))
        std::abort();
    return 0;
}
