#pragma once

// The local message store "orvane.db3": one table Mensagens, opened per call.

#include "orvane/soap.h"

#include <QSqlDatabase>
#include <QString>

struct MensagemBNM
{
    int id = 0;
    int tipo = 0;
    int idWeb = 0;
    QDateTime validade;
    int intervalo = 0;
    QString hint;
    int prioridade = 0;
    bool visualizado = false;
};

class LojaBNM
{
public:
    // Opens or creates the store in the folder; on failure writes "errobd.txt" there and stays
    // unusable (aberta() false, erro() says why).
    explicit LojaBNM(const QString& pasta);
    ~LojaBNM();
    LojaBNM(const LojaBNM&) = delete;
    LojaBNM& operator=(const LojaBNM&) = delete;

    bool aberta() const { return m_aberta; }
    QString pasta() const { return m_pasta; }
    QString erro() const { return m_erro; }

    Resultado<> grava(const RetornoBNM& m);
    // The news or text (Tipo <> 0) found by each rule; nothing when there is none.
    Resultado<std::optional<MensagemBNM>> porIdWeb(int idWeb);
    Resultado<std::optional<MensagemBNM>> maisRecente();
    Resultado<std::optional<MensagemBNM>> anterior(int idWeb);
    Resultado<std::optional<MensagemBNM>> proxima(int idWeb);
    // Writes the Arquivo of a message to a file.
    Resultado<> gravaArquivo(int idWeb, const QString& destino);
    Resultado<int> quantidade();

private:
    Resultado<std::optional<MensagemBNM>> primeira(const QString& sql, int valor);
    QString m_conexao;
    QString m_pasta;
    bool m_aberta = false;
    QString m_erro;
};
