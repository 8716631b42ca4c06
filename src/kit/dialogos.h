#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

class QWidget;

// Every modal question of the program passes through here. Tests switch on the script mode,
// queue the answers, and read back what was asked; nothing modal is ever shown then.

// The flag word of Mensagem, composed as the system message box composes it: one button set,
// one icon and, optionally, which button is the default.
inline constexpr int mbOk = 0;
inline constexpr int mbOkCancelar = 1;
inline constexpr int mbSimNaoCancelar = 3;
inline constexpr int mbSimNao = 4;
inline constexpr int mbErro = 16;
inline constexpr int mbPergunta = 32;
inline constexpr int mbExclamacao = 48;
inline constexpr int mbInformacao = 64;
inline constexpr int mbSegundoBotao = 256; // the second button is the default one
inline constexpr int mbTerceiroBotao = 512;

// Results of Mensagem (the system's button identifiers).
enum ResultadoMensagem
{
    mrNenhum = 0,
    mrOk = 1,
    mrCancelar = 2,
    mrSim = 6,
    mrNao = 7
};

// The program's message box: text with <b>, <i>, <u>, <cor N> tags, a title and a flag word
// in the system message-box layout. Returns the pressed button.
int Mensagem(const QString& texto, const QString& titulo, int flags, bool trocaLegendas = false,
             const QString& legendaSim = QStringLiteral("&Salvar"),
             const QString& legendaNao = QStringLiteral("&Não Salvar"));

// Text prompt ("Senha do Banco de Dados"...): nullopt when cancelled.
std::optional<QString> PedeTexto(QWidget* pai, const QString& titulo, const QString& rotulo,
                                 const QString& inicial = QString(), bool senha = false);
// File dialogs: empty when cancelled.
QString EscolheArquivoAbrir(QWidget* pai, const QString& titulo, const QString& pasta, const QString& filtro);
QString EscolheArquivoSalvar(QWidget* pai, const QString& titulo, const QString& pasta,
                             const QString& filtro);
// Colour dialog: nullopt when cancelled.
std::optional<QColor> EscolheCor(QWidget* pai, const QColor& inicial);
// Font dialog (title "Fonte") on a font text, the sample over corFundo (or over the picture,
// for the two full-screen fonts with comSombra): the chosen font text, nullopt when cancelled.
std::optional<QStringList> EscolheFonte(QWidget* pai, const QStringList& dados, int corFundo,
                                        bool comSombra = false, const QString& imagem = QString());
// The font window lives with the Bible's fonts, above the kit: the program hands it in at
// start-up. Without one, EscolheFonte answers as cancelled.
using JanelaFonte = std::function<std::optional<QStringList>(
    QWidget* pai, const QStringList& dados, int corFundo, bool comSombra, const QString& imagem)>;
void DefineJanelaFonte(JanelaFonte janela);

// Opens an address, or a file with the program the desktop associates with it. In script mode
// nothing is started: the address is recorded (RoteiroDialogos::Abertos) and counts as opened.
bool AbreExterno(const QUrl& endereco);

struct MensagemMostrada
{
    QString texto, titulo;
    int flags = 0;
    QStringList legendas; // the renamed Sim and Não buttons, when renamed
};

namespace RoteiroDialogos {
// Script mode: no dialog is shown; answers come from the queues. An unscripted message
// answers as if closed by the title bar (mrNenhum), an unscripted prompt or dialog as
// cancelled.
void Ativa();
void Desativa();
bool Ativo();
void Limpa(); // queues and records

void RespondeMensagem(int resultado);
// The answer is computed when the message comes (a test changes the world "while it is shown").
void RespondeMensagem(std::function<int()> resposta);
void RespondeTexto(std::optional<QString> texto);
void RespondeArquivo(const QString& caminho);
void RespondeCor(std::optional<QColor> cor);
void RespondeFonte(std::optional<QStringList> dados);
// Runs while each scripted message is "on screen", as a real modal box would take the focus
// from the window below it; empty for none.
void AoMostrarMensagem(std::function<void()> acao);

const QList<MensagemMostrada>& Mensagens(); // every message asked, in order
QStringList Perguntas();                    // titles of every prompt and dialog asked, in order
int RespostasPendentes();
QList<QUrl> Abertos(); // every address AbreExterno was given, in order
} // namespace RoteiroDialogos
