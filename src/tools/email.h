#pragma once

#include "base/resultado.h"
#include "data/conexao.h"

#include <QString>
#include <QStringList>
#include <functional>

// Sending an e-mail through an SMTP server (libcurl): plain UTF-8 text plus attachments.
// STARTTLS is used when the server offers it; port 465 speaks SMTPS from the start.

struct ServidorEmail
{
    QString host;
    int porta = 25;
    bool autenticacao = false;
    QString usuario;
    QString senha; // handed in for one sending, never kept
    int segundosConexao = 20;
};

struct MensagemEmail
{
    QString remetente;     // address
    QString nomeRemetente; // shown name, may be empty
    QStringList destinatarios;
    QString assunto;
    QString corpo;
    QStringList anexos; // full paths; each goes as one base64 part with its file name
};

enum class FalhaEmail
{
    Nenhuma,
    Conexao,  // the server could not be reached or the connection broke
    Resposta, // the server refused (its own reply text is the error)
    Anexo,    // an attachment could not be read
    Outra
};

struct EnvioEmail
{
    FalhaEmail falha = FalhaEmail::Nenhuma;
    QString texto; // the server's reply or the reason
    bool ok() const { return falha == FalhaEmail::Nenhuma; }
};

// Called while sending: bytes sent so far and the total; false cancels.
using ProgressoEmail = std::function<bool(qint64 enviado, qint64 total)>;

EnvioEmail EnviaEmail(const ServidorEmail& servidor, const MensagemEmail& mensagem,
                      const ProgressoEmail& progresso = {});

// The recipients typed in "Para": the text trimmed, then each part up to a ";" (parts are not
// trimmed), while more than two characters remain.
QStringList DestinatariosEmail(const QString& para);

// The message for the user: a refused recipient (530, 550, 554), a refused login (535), a
// connection failure, or the server's own text.
QString TextoFalhaEmail(const EnvioEmail& envio);

// The name of the user who sends.
Resultado<QString> NomeUsuarioEmail(int usuario, const QString& conexao = cnxBiblia);
