#pragma once

// SOAP 1.1 RPC over HTTP for the publisher's two interfaces. One client per call; every call
// has a timeout and a size limit, and answers with a DTD or entities are refused.

#include "orvane/nucleo.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <optional>

inline constexpr qint64 LimiteRespostaBNM = 16LL * 1024 * 1024;
inline constexpr int EsperaPadraoBNM = 15000; // ms without progress before a call gives up
// ms a whole call may take, however the answer trickles in.
inline constexpr int PrazoTotalBNM = 60000;

// What the client says when the service asks for proxy credentials.
inline constexpr auto ErroProxyBNM = "Proxy Authentication Required (407)";

struct ParametroSoap
{
    QString nome;
    QString tipo; // "int", "string" or "boolean"
    QString valor;
};

// TArquivo kinds as the store keeps them: banner 0, news 1, text 2.
struct RetornoBNM
{
    int software = 0;
    QString solucao;
    QByteArray arquivo;
    int tipo = 1;
    QString hint;
    QDateTime validade;
    int prioridade = 0;
    QString versao, cognitivo;
    int intervalo = 0;
    QString uf;
    int id = 0;
    QString usaNFe, usaNFCe, usaNFS, usaCF, cnpj;
};

class ClienteSoapBNM
{
public:
    // pasta: where "bnm_prx.qad" may be; servidor: the production base (empty: not configured).
    ClienteSoapBNM(InterfaceBNM interface, const QString& pasta, const QString& servidor, bool homologacao);

    bool configurado() const { return !m_endereco.isEmpty(); }
    QString endereco() const { return m_endereco; }
    void defineEspera(int ms) { m_espera = ms; }
    void definePrazo(int ms) { m_prazo = ms; }

    // The Body of the answer, already checked for a SOAP fault.
    Resultado<QByteArray> chama(const QString& operacao, const QList<ParametroSoap>& parametros);

    Resultado<QString> verificaConexao();
    // No value when the service has no newer message.
    Resultado<std::optional<RetornoBNM>> pegaMensagem(const ParametrosBNM& p);
    Resultado<> logConU(const ParametrosBNM& p);
    Resultado<> estim(const QString& xml);
    Resultado<> countFisc(const QString& cnpj, int tipo, const QString& data, int count);

private:
    InterfaceBNM m_interface;
    QString m_pasta;
    QString m_endereco;
    int m_espera = EsperaPadraoBNM;
    int m_prazo = PrazoTotalBNM;
};

// The envelope of an RPC call (public for the benchmark and the fuzz target).
QByteArray EnvelopeSoapBNM(InterfaceBNM interface, const QString& operacao,
                           const QList<ParametroSoap>& parametros);
// Decodes the answer of an operation: the text of its return element, or the TRetorno.
Resultado<std::optional<QString>> TextoRespostaSoapBNM(const QByteArray& resposta);
Resultado<std::optional<RetornoBNM>> RetornoRespostaSoapBNM(const QByteArray& resposta);
