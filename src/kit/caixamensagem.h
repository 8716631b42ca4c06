#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

class QTextDocument;

// The parts of the message box that need no window: reading the flag word, the light
// formatting tags, the text put on the clipboard.

enum IconeMensagem
{
    icNenhum,
    icErro,
    icPergunta,
    icExclamacao,
    icInformacao
};

// The four buttons in their left-to-right order and the four slots they can sit in.
enum BotaoMensagem
{
    bmOk,
    bmSim,
    bmNao,
    bmCancelar
};

struct FlagsMensagem
{
    IconeMensagem icone = icNenhum;
    int conjunto = 0;               // 0 Ok; 1 Ok/Cancelar; 3 Sim/Não/Cancelar; 4 Sim/Não
    int slot[4] = {-1, -1, -1, -1}; // per BotaoMensagem: its slot 0..3 from the left, -1 hidden
    int preSelecionado = -1;        // the BotaoMensagem the default-button mark picks, or -1

    bool mostra(BotaoMensagem b) const { return slot[b] >= 0; }
    QList<BotaoMensagem> botoes() const; // the shown buttons, left to right (tab order)
};

// Default-button mark (+256 second, +512 third), icon (16, 32, 48, 64) and button set.
FlagsMensagem DecodificaFlags(int flags);

// What Esc returns (Cancelar, else Ok, else Não) and what closing without a button returns
// (Cancelar, else Não, else 0): the system's button identifiers.
int ResultadoEsc(const FlagsMensagem& f);
int ResultadoFechar(const FlagsMensagem& f);
int ResultadoBotao(BotaoMensagem b);

// Puts the text into the document and applies <b>, <i>, <u> and <cor N> (N a colour with red
// in the low byte), removing the tags. corPadrao is used for a <cor> without a number.
void FormataTexto(QTextDocument& documento, const QString& texto, const QColor& corPadrao);

// The clipboard text of a message: title, plain text and the captions of the shown buttons
// between lines of 27 dashes.
QString TextoCopiaMensagem(const QString& titulo, const QString& textoPlano, const QStringList& legendas);
