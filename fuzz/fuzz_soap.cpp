// Answers of the news service (SOAP) and message archives are outside input.
#include "orvane/descompacta.h"
#include "orvane/soap.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    const QByteArray entrada(reinterpret_cast<const char*>(dados), qsizetype(tamanho));
    (void)RetornoRespostaSoapBNM(entrada);
    (void)TextoRespostaSoapBNM(entrada);
    (void)VerificaZipBNM(entrada);
    return 0;
}
