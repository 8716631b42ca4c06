// The report template reader on arbitrary bytes. Besides crashes and hangs it checks that a
// template written back reads again and writes the same text.
#include "relatorios/modelo.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(dados), qsizetype(tamanho));
    const Resultado<ModeloRelatorio> m = LeModelo(bytes);
    if (!m) {
        if (m.erro().isEmpty()) std::abort();
        return 0;
    }
    const QByteArray escrito = EscreveModelo(*m);
    const Resultado<ModeloRelatorio> relido = LeModelo(escrito);
    if (!relido || EscreveModelo(*relido) != escrito) std::abort();
    return 0;
}
