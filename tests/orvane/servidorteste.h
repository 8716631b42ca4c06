/*
 * Runs a local HTTP server script for one test and drives it through control endpoints. inicia
 * launches the script with python3 and reads the port it reports. base() builds the URL that every
 * request uses, so inicia must succeed first. mensagens and modo post JSON that sets the queued
 * messages and the answering mode, recebidos fetches what the server logged, and the destructor
 * kills the process.
 */
#pragma once

// The loopback stand-in of the news service (servidor_soap.py) for one test.

#include "support/portaservidor.h"
#include "support/zipteste.h"

#include <QByteArray>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <utility>

class ServidorSoapTeste
{
public:
    bool inicia(const QStringList& argumentos = {})
    {
        m_processo.start(QStringLiteral("python3"),
                         QStringList{QStringLiteral(BT_SERVIDOR_SOAP)} + argumentos);
        m_porta = LePortaDoServidor(m_processo);
        return m_porta > 0;
    }
    ~ServidorSoapTeste()
    {
        m_processo.kill();
        m_processo.waitForFinished(5000);
    }
    int porta() const { return m_porta; }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_porta); }

    bool mensagens(const QJsonArray& lista)
    {
        return !pede("POST", "/controle/mensagens", QJsonDocument(lista).toJson()).isNull();
    }
    bool modo(const QString& nome, double segundos = 0)
    {
        return !pede("POST", "/controle/modo",
                     QJsonDocument(
                         QJsonObject{{QStringLiteral("modo"), nome}, {QStringLiteral("segundos"), segundos}})
                         .toJson())
                    .isNull();
    }
    QJsonArray recebidos() { return QJsonDocument::fromJson(pede("GET", "/controle/recebidos", {})).array(); }

private:
    // Sends one request synchronously, bypassing any system proxy, and spins a local event loop
    // until the reply finishes. A failed request returns a null array, while a successful empty
    // body returns an empty non-null one, which is the distinction callers test with isNull.
    QByteArray pede(const QByteArray& verbo, const QString& caminho, const QByteArray& corpo)
    {
        QNetworkAccessManager rede;
        rede.setProxy(QNetworkProxy::NoProxy);
        // mid(1) drops the leading slash because base() already ends with one.
        QNetworkRequest pedido(QUrl(base() + caminho.mid(1)));
        pedido.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        QNetworkReply* r = rede.sendCustomRequest(pedido, verbo, corpo);
        QEventLoop laco;
        QObject::connect(r, &QNetworkReply::finished, &laco, &QEventLoop::quit);
        if (!r->isFinished()) laco.exec();
        const bool ok = r->error() == QNetworkReply::NoError;
        QByteArray resposta = r->readAll();
        delete r;
        if (!ok) return QByteArray();
        return resposta.isNull() ? QByteArray("") : resposta;
    }
    QProcess m_processo;
    int m_porta = 0;
};
