/*
 * Writes each Bible grid setting by passing its value to GravaConfiguracao under the matching
 * Configuracao key and returning that call's result unchanged. Nothing is validated here; the
 * ranges and meaning of modo and of the colours are left to the caller and to the store.
 */
#include "biblia/configbiblia.h"

#include "banco/configuracoes.h"

Resultado<> GravaModoCopia(int modo)
{
    return GravaConfiguracao(Configuracao::ModoCopia, modo);
}

Resultado<> GravaUsaAspas(bool usa)
{
    return GravaConfiguracao(Configuracao::UsaAspas, usa);
}

Resultado<> GravaUsaNro(bool usa)
{
    return GravaConfiguracao(Configuracao::UsaNro, usa);
}

Resultado<> GravaFonteBiblia(const QStringList& linhas)
{
    return GravaConfiguracao(Configuracao::FonteBiblia, linhas);
}

Resultado<> GravaCorSelecaoVersiculo(int cor)
{
    return GravaConfiguracao(Configuracao::CorSelecaoVersiculo, cor);
}

Resultado<> GravaCorFundoBiblia(int cor)
{
    return GravaConfiguracao(Configuracao::CorFundoBiblia, cor);
}
