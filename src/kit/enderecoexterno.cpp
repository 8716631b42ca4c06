/*
 * Builds the warning shown when no desktop program opens an address and, through AbreExterno and
 * Mensagem, either opens the address or shows that warning. The mailto text shows only the part
 * after "mailto:"; the web text shows the whole address.
 */
#include "kit/enderecoexterno.h"

#include "kit/dialogos.h"

QString TextoSemProgramaExterno(const QUrl& endereco)
{
    if (endereco.scheme() == QLatin1String("mailto"))
        return QStringLiteral("Não foi possível abrir o programa de e-mail: nenhum está instalado ou "
                              "configurado neste computador.\nEscreva para este endereço (copie-o com "
                              "Ctrl+C):\n\n<b>%1</b>")
            .arg(endereco.path());
    return QStringLiteral(
               "Não foi possível abrir o navegador: nenhum está instalado ou configurado neste "
               "computador.\nCopie o endereço abaixo (Ctrl+C) e abra-o num navegador:\n\n<b>%1</b>")
        .arg(endereco.toString());
}

bool AbreEnderecoOuAvisa(const QUrl& endereco)
{
    if (AbreExterno(endereco)) return true;
    // The address is wrapped in <b>, which Mensagem renders as bold.
    Mensagem(TextoSemProgramaExterno(endereco), QStringLiteral("Atenção !"), mbOk | mbExclamacao);
    return false;
}
