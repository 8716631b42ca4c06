/*
 * Defines each setting once in a table (key, scope, column name, type, default) and keeps the
 * current values in a Configuracoes object, one QVariant per table row indexed by the enum value.
 * define converts a value to the row's type and signals alterada only on a real change; limpa
 * resets every value to its type's empty value. TabelaDoEscopo names the table of each scope, and
 * the font helpers convert between stored text with CRLF lines and a list of lines.
 */
#include "base/configuracoes.h"

namespace {

// Builds a stored font text of four CRLF-separated lines, e.g. (10, 0) gives
// "font=Tahoma\r\nsize=10\r\ncolor=0\r\nstyle=[]".
QString FontePadrao(int tamanho, int cor)
{
    return QStringLiteral("font=Tahoma\r\nsize=%1\r\ncolor=%2\r\nstyle=[]").arg(tamanho).arg(cor);
}

// Rows must follow the order of Configuracao: in debug builds the assertions check the count
// against Quantidade and each row's key against its position, which DefinicaoDe and valor rely on
// when they index by the enum. An empty default ({}) marks a setting without one.
QList<DefinicaoConfig> MontaTabela()
{
    using C = Configuracao;
    using E = EscopoConfig;
    using T = TipoConfig;
    // Shared by the text fonts; the show fonts get their own size and colour.
    const QString fonteTexto = FontePadrao(10, 0);
    const QList<DefinicaoConfig> tabela{
        {C::PedirSenha, E::Computador, QStringLiteral("pedirSenha"), T::Logico, 0},
        {C::PedirBackup, E::Computador, QStringLiteral("pedirBackup"), T::Logico, 1},
        {C::MostrarIconeMonitor, E::Computador, QStringLiteral("mostrarIconeMonitor"), T::Logico, 1},
        {C::UsaBotaoEditar, E::Computador, QStringLiteral("usaBotaoEditar"), T::Logico, {}},

        {C::MailEmail, E::Instalacao, QStringLiteral("mailEmail"), T::Texto, {}},
        {C::MailSMTP, E::Instalacao, QStringLiteral("mailSMTP"), T::Texto, {}},
        {C::MailUser, E::Instalacao, QStringLiteral("mailUser"), T::Texto, {}},
        {C::MailPorta, E::Instalacao, QStringLiteral("mailPorta"), T::Inteiro, {}},
        {C::MailAutenticacao, E::Instalacao, QStringLiteral("mailAutenticacao"), T::Logico, {}},
        {C::ProxyAtivo, E::Instalacao, QStringLiteral("proxyAtivo"), T::Logico, {}},
        {C::ProxyPorta, E::Instalacao, QStringLiteral("proxyPorta"), T::Inteiro, {}},
        {C::ProxyUser, E::Instalacao, QStringLiteral("proxyUser"), T::Texto, {}},
        {C::ProxyHTTP, E::Instalacao, QStringLiteral("proxyHTTP"), T::Texto, {}},
        // Newer than the last numbered upgrade (as IgnorarAcentos below): NULL reads as off, so
        // a login needs TLS until the user says otherwise.
        {C::MailPermiteSemTLS, E::Instalacao, QStringLiteral("mailPermiteSemTLS"), T::Logico, {}},
        {C::PathLogo, E::Instalacao, QStringLiteral("path_logo"), T::Texto, {}},

        {C::FonteBiblia, E::Usuario, QStringLiteral("FonteBiblia"), T::Fonte, fonteTexto},
        {C::FonteReferenciaShow, E::Usuario, QStringLiteral("FonteReferenciaShow"), T::Fonte,
         FontePadrao(24, 16777215)},
        {C::FonteVersiculoShow, E::Usuario, QStringLiteral("FonteVersiculoShow"), T::Fonte,
         FontePadrao(48, 16777215)},
        {C::FonteDevocionais, E::Usuario, QStringLiteral("FonteDevocionais"), T::Fonte, fonteTexto},
        {C::FonteEstudos, E::Usuario, QStringLiteral("FonteEstudos"), T::Fonte, fonteTexto},
        {C::FonteBuscaAutomatica, E::Usuario, QStringLiteral("FonteBuscaAutomatica"), T::Fonte, fonteTexto},
        {C::ModoCopia, E::Usuario, QStringLiteral("ModoCopia"), T::Inteiro, 2},
        {C::UsaAspas, E::Usuario, QStringLiteral("UsaAspas"), T::Logico, 0},
        {C::UsaNro, E::Usuario, QStringLiteral("UsaNro"), T::Logico, 1},
        // No picture for a new user: a path stored here must be one the user chose.
        {C::ImagemShow, E::Usuario, QStringLiteral("ImagemShow"), T::Texto, {}},
        {C::CorSelecaoVersiculo, E::Usuario, QStringLiteral("CorSelecaoVersiculo"), T::Inteiro, 16764057},
        {C::CorTelaShow, E::Usuario, QStringLiteral("CorTelaShow"), T::Inteiro, 0},
        {C::CorFundoBiblia, E::Usuario, QStringLiteral("CorFundoBiblia"), T::Inteiro, 16777215},
        {C::CorFundoDevocionais, E::Usuario, QStringLiteral("CorFundoDevocionais"), T::Inteiro, 16777215},
        {C::CorFundoAnotacoes, E::Usuario, QStringLiteral("CorFundoAnotacoes"), T::Inteiro, 16777215},
        {C::CorFundoReferencias, E::Usuario, QStringLiteral("CorFundoReferencias"), T::Inteiro, 16777215},
        {C::CorLinha1, E::Usuario, QStringLiteral("CorLinha1"), T::Inteiro, 15066597},
        {C::CorLinha2, E::Usuario, QStringLiteral("CorLinha2"), T::Inteiro, 16777215},
        {C::DestacaReferencias, E::Usuario, QStringLiteral("DestacaReferencias"), T::Logico, 1},
        {C::CorDestaqueReferencias, E::Usuario, QStringLiteral("CorDestaqueReferencias"), T::Inteiro,
         16737843},
        {C::LayoutPadrao, E::Usuario, QStringLiteral("LayoutPadrao"), T::Texto,
         QStringLiteral("moderno.rtm")},
        {C::WidthPnlBiblia, E::Usuario, QStringLiteral("widthPnlBiblia"), T::Inteiro, {}},
        {C::MonitorPadrao, E::Usuario, QStringLiteral("MonitorPadrao"), T::Inteiro, 1},
        {C::TipoBiblia, E::Usuario, QStringLiteral("TipoBiblia"), T::Texto, QStringLiteral("P")},
        // Newer than the last numbered upgrade: a new row leaves it NULL (off), and a database
        // without the column gets it when the value is first stored (GravaConfiguracao).
        {C::IgnorarAcentos, E::Usuario, QStringLiteral("IgnorarAcentos"), T::Logico, {}},
        // Also newer than the last upgrade step, so NULL in a new row: empty folder, default count.
        {C::PastaBackup, E::Computador, QStringLiteral("pastaBackup"), T::Texto, {}},
        {C::BackupsAutomaticos, E::Computador, QStringLiteral("backupsAutomaticos"), T::Inteiro, {}},
        // Further translations, per user; NULL in a new row: none shown, none copied.
        {C::TraducoesBiblia, E::Usuario, QStringLiteral("traducoesBiblia"), T::Texto, {}},
        {C::CopiaTraducoes, E::Usuario, QStringLiteral("copiaTraducoes"), T::Logico, {}},
        {C::TraducaoShow, E::Usuario, QStringLiteral("traducaoShow"), T::Texto, {}},
    };
    Q_ASSERT(tabela.size() == int(Configuracao::Quantidade));
    for (int i = 0; i < tabela.size(); ++i)
        Q_ASSERT(int(tabela.at(i).chave) == i);
    return tabela;
}

// The value each setting takes after limpa, by type only: an empty text, 0, false or an empty
// list, not the table's default.
QVariant Vazio(TipoConfig tipo)
{
    switch (tipo) {
    case TipoConfig::Texto:
        return QString();
    case TipoConfig::Inteiro:
        return 0;
    case TipoConfig::Logico:
        return false;
    case TipoConfig::Fonte:
        return QStringList();
    }
    return {};
}

} // namespace

const QList<DefinicaoConfig>& TabelaConfiguracoes()
{
    // Built on first use and kept for the program's life.
    static const QList<DefinicaoConfig> tabela = MontaTabela();
    return tabela;
}

// Indexing by the enum value holds because MontaTabela keeps row i for key i.
const DefinicaoConfig& DefinicaoDe(Configuracao chave)
{
    return TabelaConfiguracoes().at(int(chave));
}

QString TabelaDoEscopo(EscopoConfig escopo)
{
    // Each scope's settings are columns of its own table, e.g. Usuario settings live in
    // configPessoal.
    switch (escopo) {
    case EscopoConfig::Computador:
        return QStringLiteral("configLocal");
    case EscopoConfig::Instalacao:
        return QStringLiteral("configGlobal");
    case EscopoConfig::Usuario:
        return QStringLiteral("configPessoal");
    }
    return {};
}

// Turns stored font text into lines: CRLF becomes LF before splitting, and trailing empty lines
// are dropped, so "a\r\nb\r\n" gives ("a", "b") and an empty text gives an empty list.
QStringList LinhasDaFonte(const QString& texto)
{
    QString t = texto;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList linhas = t.split(QLatin1Char('\n'));
    while (!linhas.isEmpty() && linhas.constLast().isEmpty())
        linhas.removeLast();
    return linhas;
}

// The reverse of LinhasDaFonte, joining with CRLF and adding no line break at the end.
QString TextoDaFonteGuardada(const QStringList& linhas)
{
    return linhas.join(QLatin1String("\r\n"));
}

// Starts with one empty value per table row, so valor can index any key at once.
Configuracoes::Configuracoes()
{
    limpa();
}

QVariant Configuracoes::valor(Configuracao chave) const
{
    return m_valores.at(int(chave));
}

QString Configuracoes::texto(Configuracao chave) const
{
    return valor(chave).toString();
}

int Configuracoes::inteiro(Configuracao chave) const
{
    return valor(chave).toInt();
}

bool Configuracoes::logico(Configuracao chave) const
{
    return valor(chave).toBool();
}

QStringList Configuracoes::fonte(Configuracao chave) const
{
    return valor(chave).toStringList();
}

void Configuracoes::define(Configuracao chave, const QVariant& valor)
{
    const DefinicaoConfig& d = DefinicaoDe(chave);
    QVariant v = valor;
    // Every value is converted to its row's type first, so e.g. the text "3" for ModoCopia is
    // stored as the integer 3.
    switch (d.tipo) {
    case TipoConfig::Texto:
        v = valor.toString();
        break;
    case TipoConfig::Inteiro:
        v = valor.toInt();
        break;
    case TipoConfig::Logico:
        v = valor.toBool();
        break;
    // A font accepts either a ready list of lines or stored text, which LinhasDaFonte splits.
    case TipoConfig::Fonte:
        v = valor.typeId() == QMetaType::QStringList ? valor.toStringList() : LinhasDaFonte(valor.toString());
        break;
    }
    // The converted value is compared with the stored one, so setting an unchanged value emits no
    // alterada signal.
    if (m_valores.at(int(chave)) == v) return;
    m_valores[int(chave)] = v;
    emit alterada(chave);
}

void Configuracoes::limpa()
{
    // Clearing first lets limpa rebuild the list in table order, each value its type's empty one,
    // and it emits no signal.
    m_valores.clear();
    for (const DefinicaoConfig& d : TabelaConfiguracoes())
        m_valores.append(Vazio(d.tipo));
}

Configuracoes& Config()
{
    // One instance for the whole program, created on its first call.
    static Configuracoes config;
    return config;
}
