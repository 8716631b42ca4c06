/*
 * Proxy dialog with address, port, user and password fields, prefilled from the system's HTTP
 * proxy when one is set. Ok saves all four for the folder through GravaProxyBNM. The dialog is
 * accepted only when that succeeds; otherwise it keeps the error and rejects, so callers can read
 * Accepted as saved.
 */
#include "orvane/frmpegaproxy.h"

#include "orvane/frmbnm.h"
#include "orvane/nucleo.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkProxyFactory>
#include <QPushButton>
#include <QVBoxLayout>

TfrmPegaProxy::TfrmPegaProxy(const QString& pasta, QWidget* pai) : QDialog(pai), m_pasta(pasta)
{
    setObjectName(QStringLiteral("frmPegaProxy"));
    setWindowTitle(QStringLiteral("Conexão à Internet"));
    LigaAjudaBNM(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("Parece que sua conexão com a internet passa por um proxy!"), this));
    layout->addWidget(
        new QLabel(QStringLiteral("Por favor, informe abaixo as informações para conexão."), this));
    auto* campos = new QFormLayout;
    // Each field gets an object name and a labelled row in the form.
    auto caixa = [this, campos](const char* nome, const QString& rotulo) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        campos->addRow(rotulo, e);
        return e;
    };
    m_edtProxy = caixa("edtProxy", QStringLiteral("Endereço"));
    m_edtPorta = caixa("edtPorta", QStringLiteral("Porta"));
    m_edtUsuario = caixa("edtUsuario", QStringLiteral("Usuário"));
    m_edtSenha = caixa("edtSenha", QStringLiteral("Senha"));
    m_edtSenha->setEchoMode(QLineEdit::Password);
    layout->addLayout(campos);
    auto* botoes = new QHBoxLayout;
    auto* btnOk = new QPushButton(QStringLiteral("&Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    auto* btnCancelar = new QPushButton(QStringLiteral("Cancelar "), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    botoes->addStretch();
    botoes->addWidget(btnOk);
    botoes->addWidget(btnCancelar);
    layout->addLayout(botoes);
    connect(btnOk, &QPushButton::clicked, this, &TfrmPegaProxy::confirma);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);

    // The system's proxy (http_proxy) as a starting point.
    const QList<QNetworkProxy> sistema = QNetworkProxyFactory::systemProxyForQuery(
        QNetworkProxyQuery(QUrl(QStringLiteral("http://localhost/"))));
    // Only an HTTP proxy with a host name fills the fields; the port stays empty when the system
    // reports 0 or less.
    if (!sistema.isEmpty() && sistema.first().type() == QNetworkProxy::HttpProxy &&
        !sistema.first().hostName().isEmpty()) {
        m_edtProxy->setText(sistema.first().hostName());
        if (sistema.first().port() > 0) m_edtPorta->setText(QString::number(sistema.first().port()));
    }
    // Fixed at the size the layout asks for, so the dialog cannot be resized.
    setFixedSize(sizeHint());
}

void TfrmPegaProxy::confirma()
{
    // The port goes as typed text; it is not checked here.
    ProxyBNM p{m_edtProxy->text(), m_edtPorta->text(), m_edtUsuario->text(), m_edtSenha->text()};
    const Resultado<> r = GravaProxyBNM(m_pasta, p);
    if (!r.ok()) {
        m_erro = r.erro();
        // The error is kept for erro(), and the dialog ends rejected, the same result as Cancelar.
        reject();
        return;
    }
    accept();
}
