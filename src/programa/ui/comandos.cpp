/*
 * Holds the single table of ribbon commands and the lookups on it. Rows follow the order of
 * Comando, so a command's value is its row index. Two static_asserts stop the build when a row is
 * missing or out of place. Object names are read as Latin-1, captions and hints as UTF-8.
 * ComandoPorNome is the only lookup by text, a linear scan.
 */
#include "programa/ui/comandos.h"

#include <iterator>

namespace {

// Each row holds: command, object name, caption, icon name, hint (empty for none), and whether
// another part of the program registers it. Rows with false are the main window's own.
// RemoverTodosItens has an empty caption and only a hint.
constexpr DefinicaoComando kComandos[] = {
    {Comando::Biblia, "btnBiblia", "Bíblia", "biblia", "Clique para abrir a Bíblia", true},
    {Comando::EstudosDevocionais, "btnEstudosDevocionais", "Estudos e Devocionais", "estudos",
     "Clique para abrir a tela de estudos e devocionais", true},
    {Comando::Oracoes, "btnOracoes", "Orações", "oracoes", "Clique para abrir a tela de orações", true},
    {Comando::Compromissos, "btnCompromissos", "Compromissos", "compromissos",
     "Clique para abrir a tela de compromissos", true},
    {Comando::Planejamento, "btnPlanejamento", "Planejamento", "planejamento",
     "Clique para abrir a tela de planejamento", true},
    {Comando::Favoritos, "btnFavoritos", "Favoritos", "favoritos", "", true},
    {Comando::PlanoLeitura, "btnPlanoLeitura", "Plano de Leitura", "plano", "", true},
    {Comando::DicionarioBiblico, "btnDicionarioBiblico", "Dicionário Bíblico", "dicionario", "", true},
    {Comando::Biblioteca, "btnBiblioteca", "Biblioteca", "biblioteca", "", true},
    {Comando::Usuarios, "btnUsuarios", "Usuários", "usuarios", "", true},
    {Comando::PesquisaBiblica, "btnPesquisaBiblica", "Pesquisa Bíblica", "pesquisa", "", true},
    {Comando::BaseConhecimento, "btnBaseConhecimento", "Base de Conhecimento", "conhecimento",
     "Clique para abrir a tela de base de conhecimento", true},
    {Comando::BibliaReferencias, "btnBibliaReferencias", "Bíblia com Referências", "referencias",
     "Clique para abrir a bíblia com referências", true},
    {Comando::Imagens, "btnImagens", "Imagens", "imagens", "Clique para visualizar as imagens", true},
    {Comando::DataShow, "btnDataShow", "Data Show", "datashow", "", true},
    {Comando::ConversorUnidades, "btnConversorUnidades", "Conversor de Unidades", "conversor", "", true},
    {Comando::InformacoesSistema, "btnInformacoesSistema", "Informações do Sistema", "informacoes", "", true},
    {Comando::ImportarBiblia, "btnImportarBiblia", "Importar Bíblia", "importarbiblia",
     "Clique para trocar o texto da Bíblia por um módulo SWORD", true},
    {Comando::Traducoes, "btnTraducoes", "Traduções", "traducoes",
     "Clique para adicionar ou remover traduções lidas ao lado do texto da Bíblia", true},
    {Comando::MapasRotas, "btnMapasRotas", "Mapas e Rotas", "mapas",
     "Clique para visualizar mapas e rotas da bíblia", true},
    {Comando::ConfiguracoesSistema, "btnConfiguracoesSistema", "Configurações do Sistema", "configuracoes",
     "Clique para abrir a tela de configurações do sistema", true},
    {Comando::ConfigurarImpressora, "btnConfigurarImpressora", "Configurar Impressora", "impressora",
     "Clique para configurar uma impressora no programa", false},
    {Comando::Abrir, "btnAbrir", "Abrir", "abrir", "", true},
    {Comando::ImprimirTrecho, "btnImprimirTrecho", "Imprimir Trecho", "trecho", "", true},
    {Comando::RemoverTodosItens, "btnRemoverTodosItens", "", "limpar", "Remover todos os itens", false},
    {Comando::AjudaBibliaTessar, "btnAjudaBibliaTessar", "Ajuda da Bíblia Tessar", "ajuda",
     "Abre a ajuda da Bíblia Tessar", false},
    {Comando::Suporte, "btnSuporte", "Suporte", "suporte",
     "Clique para abrir uma nova mensagem de e-mail para o suporte da Bíblia Tessar", false},
    {Comando::SobreBibliaTessar, "btnSobreBibliaTessar", "Sobre a Bíblia Tessar", "sobre", "", true},
    {Comando::NovidadesTessar, "btnNovidadesTessar", "Novidades do Tessar", "novidades",
     "Novidades do Tessar", true},
    // Does what "Abrir" does (the registration of Abrir serves both).
    {Comando::Relatorios, "btnRelatorios", "Relatórios", "relatorio", "", true},
    {Comando::Calendario, "btnCalendario", "Calendário", "calendario", "", true},
    {Comando::MudarUsuarioAtivo, "btnMudarUsuarioAtivo", "Mudar Usuário Ativo", "trocausuario",
     "Clique para mudar o usuário ativo", false},
    {Comando::AlterarSenhaUsuario, "btnAlterarSenhaUsuario", "Alterar Senha de Usuário", "senha", "", true},
    {Comando::Backup, "btnBackup", "Backup", "backup", "", false},
    {Comando::SairBibliaTessar, "btnSairBibliaTessar", "Sair da Bíblia Tessar", "sair", "", false},
    {Comando::HomePage, "btnHomePage", "Visite nossa Home Page", "internet", "", false},
    {Comando::NovaVersao, "btnNovaVersao", "Veja se há uma nova versão da Bíblia Tessar", "download", "",
     false},
};

// constexpr so it can run at compile time inside static_assert. It checks each row's command
// against the enum value of its index; for example, row 2 must be Comando::Oracoes.
constexpr bool NaOrdemDoEnum()
{
    for (int i = 0; i < int(std::size(kComandos)); ++i)
        if (kComandos[i].comando != Comando(i)) return false;
    return true;
}
// QtdComandos comes from the last enum value, so an enum entry with no row, or an extra row, fails
// here.
static_assert(std::size(kComandos) == QtdComandos, "every command has one line");
static_assert(NaOrdemDoEnum(), "the lines follow the order of Comando");

} // namespace

std::span<const DefinicaoComando> Comandos()
{
    return kComandos;
}

const DefinicaoComando& Definicao(Comando comando)
{
    // Indexes the table by the enum value, which the asserts guarantee matches. comando must be
    // one of the declared enumerators.
    return kComandos[int(comando)];
}

QString NomeComando(Comando comando)
{
    // Object names are plain letters and read as Latin-1. Captions and hints below are decoded as
    // UTF-8 for their accents.
    return QString::fromLatin1(Definicao(comando).nome);
}

QString LegendaComando(Comando comando)
{
    return QString::fromUtf8(Definicao(comando).legenda);
}

QString HintComando(Comando comando)
{
    // An empty hint gives an empty QString.
    return QString::fromUtf8(Definicao(comando).hint);
}

std::optional<Comando> ComandoPorNome(QStringView nome)
{
    // Scans the 37 rows in order, comparing case-sensitively against each name. The first match
    // wins; no match gives nullopt.
    for (const DefinicaoComando& d : kComandos)
        if (nome == QLatin1String(d.nome)) return d.comando;
    return std::nullopt;
}
