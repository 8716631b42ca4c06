/*
 * Moves the options window's settings between the Configuracoes store and an OpcoesSistema struct.
 * LeOpcoesSistema copies each setting out, turning ports into text and folding the Bible type to
 * "F" or "P". ValoresDasOpcoes builds the reverse list of key and value pairs, and
 * GravaOpcoesSistema hands that list to GravaConfiguracoes. Fonts are indexed by FonteOpcoes and
 * mapped to their setting through ConfiguracaoDaFonte.
 */
#include "programa/opcoes.h"

#include "base/conversoes.h"

Configuracao ConfiguracaoDaFonte(FonteOpcoes fonte)
{
    switch (fonte) {
    case FonteOpcoes::Biblia:
        return Configuracao::FonteBiblia;
    case FonteOpcoes::Devocionais:
        return Configuracao::FonteDevocionais;
    case FonteOpcoes::Estudos:
        return Configuracao::FonteEstudos;
    case FonteOpcoes::BuscaAutomatica:
        return Configuracao::FonteBuscaAutomatica;
    case FonteOpcoes::VersiculoShow:
        return Configuracao::FonteVersiculoShow;
    case FonteOpcoes::ReferenciaShow:
        return Configuracao::FonteReferenciaShow;
    }
    // Reached only for a value outside the enum, such as an int cast out of range; such a value
    // falls back to the Bible font.
    return Configuracao::FonteBiblia;
}

bool FonteDeTelaCheia(FonteOpcoes fonte)
{
    // Only the two Show fonts belong to the full-screen view.
    return fonte == FonteOpcoes::VersiculoShow || fonte == FonteOpcoes::ReferenciaShow;
}

OpcoesSistema LeOpcoesSistema()
{
    using C = Configuracao;
    const Configuracoes& c = Config();
    OpcoesSistema o;
    o.corTelaShow = c.inteiro(C::CorTelaShow);
    o.corSelecaoVersiculo = c.inteiro(C::CorSelecaoVersiculo);
    o.corFundoBiblia = c.inteiro(C::CorFundoBiblia);
    o.corFundoDevocionais = c.inteiro(C::CorFundoDevocionais);
    o.corFundoAnotacoes = c.inteiro(C::CorFundoAnotacoes);
    o.corFundoReferencias = c.inteiro(C::CorFundoReferencias);
    o.corLinha1 = c.inteiro(C::CorLinha1);
    o.corLinha2 = c.inteiro(C::CorLinha2);
    o.imagemShow = c.texto(C::ImagemShow);
    // Any stored value other than "F", including an empty one, is shown as "P".
    o.tipoBiblia = c.texto(C::TipoBiblia) == QLatin1String("F") ? QStringLiteral("F") : QStringLiteral("P");
    o.monitorPadrao = c.inteiro(C::MonitorPadrao);
    // The loop relies on FonteOpcoes running from 0 to QtdFontesOpcoes - 1, each value mapped by
    // ConfiguracaoDaFonte.
    for (int i = 0; i < QtdFontesOpcoes; ++i)
        o.fontes[i] = c.fonte(ConfiguracaoDaFonte(FonteOpcoes(i)));
    o.pedirSenha = c.logico(C::PedirSenha);
    o.mostrarIconeMonitor = c.logico(C::MostrarIconeMonitor);
    o.pedirBackup = c.logico(C::PedirBackup);
    o.usaBotaoEditar = c.logico(C::UsaBotaoEditar);
    o.mailEmail = c.texto(C::MailEmail);
    o.mailSMTP = c.texto(C::MailSMTP);
    // Ports are edited as text, so the stored integer is converted here and converted back through
    // NormalizaPorta in ValoresDasOpcoes.
    o.mailPorta = InteiroParaTexto(c.inteiro(C::MailPorta));
    o.mailAutenticacao = c.logico(C::MailAutenticacao);
    o.mailUser = c.texto(C::MailUser);
    o.mailPermiteSemTLS = c.logico(C::MailPermiteSemTLS);
    o.proxyAtivo = c.logico(C::ProxyAtivo);
    o.proxyHTTP = c.texto(C::ProxyHTTP);
    o.proxyPorta = InteiroParaTexto(c.inteiro(C::ProxyPorta));
    o.proxyUser = c.texto(C::ProxyUser);
    o.pathLogo = c.texto(C::PathLogo);
    return o;
}

QString NormalizaPorta(const QString& texto)
{
    // Trims before converting, so " 587 " becomes "587". What a non-number turns into is decided
    // by TextoParaInteiro.
    return InteiroParaTexto(TextoParaInteiro(texto.trimmed()));
}

ValoresConfig ValoresDasOpcoes(const OpcoesSistema& o)
{
    using C = Configuracao;
    ValoresConfig v{
        {C::CorTelaShow, o.corTelaShow},
        {C::CorSelecaoVersiculo, o.corSelecaoVersiculo},
        {C::CorFundoBiblia, o.corFundoBiblia},
        {C::CorFundoDevocionais, o.corFundoDevocionais},
        {C::CorFundoAnotacoes, o.corFundoAnotacoes},
        {C::CorFundoReferencias, o.corFundoReferencias},
        {C::CorLinha1, o.corLinha1},
        {C::CorLinha2, o.corLinha2},
        {C::ImagemShow, o.imagemShow},
        {C::TipoBiblia, o.tipoBiblia},
        {C::MonitorPadrao, o.monitorPadrao},

        {C::PedirSenha, o.pedirSenha},
        {C::MostrarIconeMonitor, o.mostrarIconeMonitor},
        {C::PedirBackup, o.pedirBackup},
        {C::UsaBotaoEditar, o.usaBotaoEditar},

        {C::MailEmail, o.mailEmail},
        {C::MailSMTP, o.mailSMTP},
        {C::MailPorta, NormalizaPorta(o.mailPorta).toInt()},
        {C::MailAutenticacao, o.mailAutenticacao},
        {C::MailUser, o.mailUser},
        {C::MailPermiteSemTLS, o.mailPermiteSemTLS},
        {C::ProxyAtivo, o.proxyAtivo},
        {C::ProxyHTTP, o.proxyHTTP},
        {C::ProxyPorta, NormalizaPorta(o.proxyPorta).toInt()},
        {C::ProxyUser, o.proxyUser},
        {C::PathLogo, o.pathLogo},
    };
    // The font entries are appended after the fixed ones, in FonteOpcoes order.
    for (int i = 0; i < QtdFontesOpcoes; ++i)
        v.append({ConfiguracaoDaFonte(FonteOpcoes(i)), o.fontes[i]});
    return v;
}

Resultado<> GravaOpcoesSistema(const OpcoesSistema& opcoes, const QString& conexao)
{
    // The whole list is written in one GravaConfiguracoes call, and its result is returned
    // unchanged.
    return GravaConfiguracoes(ValoresDasOpcoes(opcoes), conexao);
}
