#pragma once

#include <QString>
#include <QStringView>
#include <optional>
#include <span>

// The commands of the main window's ribbon, declared once: the ribbon makes its actions and
// buttons from this table, and RegistraAcao takes a Comando, so a misspelt command does not
// compile. The object names are kept as they are: the user's ribbon layout (cfgrbn.ini) and
// the tests name them.
//
// Object names are "btn" + the words of the caption without accents, the small joining words
// (a, e, o, os, da, de, do, com) left out: "Plano de Leitura" is btnPlanoLeitura, "Bíblia com
// Referências" btnBibliaReferencias. The two entries of the application menu's Internet pane are
// btnHomePage and btnNovaVersao.
enum class Comando
{
    Biblia,
    EstudosDevocionais,
    Oracoes,
    Compromissos,
    Planejamento,
    Favoritos,
    PlanoLeitura,
    DicionarioBiblico,
    Biblioteca,
    Usuarios,
    PesquisaBiblica,
    BaseConhecimento,
    BibliaReferencias,
    Imagens,
    DataShow,
    ConversorUnidades,
    InformacoesSistema,
    ImportarBiblia,
    Traducoes,
    MapasRotas,
    ConfiguracoesSistema,
    ConfigurarImpressora,
    Abrir,
    ImprimirTrecho,
    RemoverTodosItens,
    AjudaBibliaTessar,
    Suporte,
    SobreBibliaTessar,
    NovidadesTessar,
    Relatorios,
    Calendario,
    MudarUsuarioAtivo,
    AlterarSenhaUsuario,
    Backup,
    SairBibliaTessar,
    HomePage,
    NovaVersao,
};
inline constexpr int QtdComandos = int(Comando::NovaVersao) + 1;

struct DefinicaoComando
{
    Comando comando;
    const char* nome;    // object name of the action and of its buttons
    const char* legenda; // UTF-8
    const char* icone;   // IconePrograma's name
    const char* hint;    // UTF-8; empty for none
    // Enabled only once another part of the program registers what it does (RegistraAcao);
    // the others are the main window's own.
    bool registravel;
};

// In the order of Comando (the order the ribbon makes them in).
std::span<const DefinicaoComando> Comandos();
const DefinicaoComando& Definicao(Comando comando);
QString NomeComando(Comando comando);
QString LegendaComando(Comando comando);
QString HintComando(Comando comando);
// The command with this object name (a layout entry, a test's table).
std::optional<Comando> ComandoPorNome(QStringView nome);
