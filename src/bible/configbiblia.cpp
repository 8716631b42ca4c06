/*
 * Each setter writes one per-user Bible setting to the Estado() field first, then updates that
 * column in the current user's configPessoal row.
 */
#include "bible/configbiblia.h"

#include "base/estado.h"
#include "bible/fontes.h"

// Column names are the program's own; only values are bound.
static ResultadoSQL GravaColuna(const char* coluna, const QVariant& valor)
{
    // The column name is pasted into the text, so callers pass only fixed names.
    return ExecutaSQL(
        QStringLiteral("update configPessoal set %1 = ? where usuario = ?").arg(QLatin1String(coluna)),
        {valor, Estado().UsuarioAtual});
}

ResultadoSQL GravaModoCopia(int modo)
{
    Estado().modoCopia = modo;
    return GravaColuna("modoCopia", modo);
}

ResultadoSQL GravaUsaAspas(bool usa)
{
    Estado().usaAspas = usa;
    return GravaColuna("usaAspas", usa ? 1 : 0);
}

ResultadoSQL GravaUsaNro(bool usa)
{
    Estado().usaNro = usa;
    return GravaColuna("usaNro", usa ? 1 : 0);
}

ResultadoSQL GravaFonteBiblia(const QStringList& linhas)
{
    Estado().fonteBiblia = linhas;
    // The in-memory list is kept as given; only the stored column gets the CR LF joined text.
    return GravaColuna("fonteBiblia", TextoDaFonte(linhas));
}

ResultadoSQL GravaCorSelecaoVersiculo(int cor)
{
    Estado().corSelecaoVersiculo = cor;
    return GravaColuna("corSelecaoVersiculo", cor);
}

ResultadoSQL GravaCorFundoBiblia(int cor)
{
    Estado().CorFundoBiblia = cor;
    return GravaColuna("corFundoBiblia", cor);
}
