// The exports of liborvane.so. Each one builds its own objects and frees them before it
// returns; no exception crosses into the caller.

#include "orvane/frmbnm.h"
#include "orvane/frmpegaproxy.h"
#include "orvane/loja.h"
#include "orvane/nucleo.h"
#include "orvane/orvane.h"
#include "orvane/soap.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QThread>
#include <cstring>

namespace {

// Labels given to RegistraLogBNM as the origin of a logged error.
const QString RotuloPega = QStringLiteral("PegaMensagem()");
const QString RotuloLoga = QStringLiteral("LogaConexao()");
const QString RotuloVerifica = QStringLiteral("VerificaConexao()");

// A null pointer from the caller becomes an empty string.
QString Texto(const char* c)
{
    return c ? QString::fromUtf8(c) : QString();
}

void Loga(const QString& pasta, const QString& rotulo, const QString& erro)
{
    // Without a folder there is nowhere to log, so the error is dropped; the log's own result is
    // ignored.
    if (!pasta.isEmpty()) (void)RegistraLogBNM(pasta, rotulo, erro);
}

bool TemInterface()
{
    // True only when the process runs a QApplication; with a plain QCoreApplication or none, no
    // window is opened.
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

// Windows belong to the program's window whose handle came in the parameter file.
QWidget* Dono(qulonglong handle)
{
    // Zero means no owner; QWidget::find gives null for a handle that is not a widget of this
    // process.
    return handle ? QWidget::find(WId(handle)) : nullptr;
}

// Windows live on the program's main thread: from a worker they are handed over there, and the
// worker waits until the user closed them (the library stays loaded while they are shown).
template <typename F> void NaJanela(F f)
{
    // BlockingQueuedConnection makes the calling thread wait until f has run on the main thread,
    // which is why f may capture the caller's locals by reference.
    if (QThread::currentThread() == qApp->thread())
        f();
    else
        QMetaObject::invokeMethod(qApp, f, Qt::BlockingQueuedConnection);
}

// True only when the dialog ended Accepted, which TfrmPegaProxy::confirma does only after the
// proxy settings were saved.
bool PedeProxy(const QString& pasta, qulonglong handle)
{
    if (!TemInterface()) return false;
    bool confirmado = false;
    NaJanela([&] {
        TfrmPegaProxy janela(pasta, Dono(handle));
        confirmado = janela.exec() == QDialog::Accepted;
    });
    return confirmado;
}

// Shows a message prepared on this thread in the viewer; false (and erro) when it cannot be.
bool Mostra(const QString& pasta, qulonglong handle, const MensagemProntaBNM& pronta, QString& erro)
{
    bool mostrada = false;
    NaJanela([&] {
        LojaBNM loja(pasta); // a store connection of the window's own thread, for paging
        TfrmBNM visualizador(loja, Dono(handle));
        // When the message cannot be shown, the viewer is never run and its error goes back to the
        // caller.
        if (!visualizador.mostra(pronta)) {
            erro = visualizador.erro();
            return;
        }
        mostrada = true;
        visualizador.exec();
    });
    return mostrada;
}

// Answers the server's reply cut to 255 characters, or "NOT" when the client is not configured,
// the proxy dialog is not confirmed or the check fails. A proxy error leads to one dialog and one
// retry with a client built after the dialog.
QString TestaConexao(const QString& pasta, const QString& servidor, bool homologacao, qulonglong handle)
{
    const QString nao = QStringLiteral("NOT");
    ClienteSoapBNM cliente(InterfaceBNM::IMsgs, pasta, servidor, homologacao);
    if (!cliente.configurado()) return nao;
    Resultado<QString> r = cliente.verificaConexao();
    if (!r.ok() && r.erro().contains(QLatin1String(ErroProxyBNM))) {
        if (!PedeProxy(pasta, handle)) return nao;
        ClienteSoapBNM repetido(InterfaceBNM::IMsgs, pasta, servidor, homologacao);
        r = repetido.verificaConexao();
    }
    if (!r.ok()) {
        Loga(pasta, RotuloVerifica, r.erro());
        return nao;
    }
    return r->left(255);
}

Resultado<ParametrosBNM> LeComTeste(const char* arquivo)
{
    Resultado<ParametrosBNM> p = LeParametrosBNM(Texto(arquivo));
    if (!p.ok()) return p;
    (void)TestaConexao(p->pasta, p->servidor, p->homologacao, p->handleAplicacao);
    return p;
}

// Answers the new message's web id, or 0 when nothing was fetched or stored or the id is not
// positive. A message that cannot be shown is only logged and does not change the result.
int Pega(const char* arquivo)
{
    const Resultado<ParametrosBNM> p = LeComTeste(arquivo);
    if (!p.ok()) return 0;
    ClienteSoapBNM cliente(InterfaceBNM::IMsgs, p->pasta, p->servidor, p->homologacao);
    if (!cliente.configurado()) return 0;
    const Resultado<std::optional<RetornoBNM>> r = cliente.pegaMensagem(*p);
    if (!r.ok()) {
        Loga(p->pasta, RotuloPega, r.erro());
        return 0;
    }
    // An empty answer carries no message, so nothing is stored.
    if (!*r) return 0;
    LojaBNM loja(p->pasta);
    if (const Resultado<> g = loja.grava(**r); !g.ok()) {
        // Not stored: the next fetch asks for it again.
        Loga(p->pasta, RotuloPega, g.erro());
        return 0;
    }
    const int id = (*r)->id;
    if (id <= 0) return 0;
    // Type 0 is never prepared: PreparaMensagemBNM refuses it.
    if (TemInterface() && (*r)->tipo != 0) {
        // Unpacked here, on the caller's thread; only the showing goes to the window thread.
        const Resultado<MensagemProntaBNM> pronta = PreparaMensagemBNM(loja, id);
        QString erro;
        if (!pronta.ok())
            erro = pronta.erro();
        else
            (void)Mostra(p->pasta, p->handleAplicacao, *pronta, erro);
        if (!erro.isEmpty()) Loga(p->pasta, RotuloPega, erro);
    }
    return id;
}

// Answers 1 only when the newest stored message of nonzero type was prepared and shown.
int AbreUltima(const char* arquivo)
{
    const Resultado<ParametrosBNM> p = LeComTeste(arquivo);
    if (!p.ok() || !TemInterface()) return 0;
    LojaBNM loja(p->pasta);
    const Resultado<std::optional<MensagemBNM>> m = loja.maisRecente();
    if (!m.ok() || !*m) return 0;
    const Resultado<MensagemProntaBNM> pronta = PreparaMensagemBNM(loja, (*m)->idWeb);
    if (!pronta.ok()) return 0;
    QString erro;
    return Mostra(p->pasta, p->handleAplicacao, *pronta, erro) ? 1 : 0;
}

void Loga(const char* arquivo)
{
    // A missing parameter file ends here, before LeComTeste could open the proxy dialog.
    if (!QFileInfo::exists(Texto(arquivo))) return;
    const Resultado<ParametrosBNM> p = LeComTeste(arquivo);
    if (!p.ok()) return;
    ClienteSoapBNM cliente(InterfaceBNM::IConU, p->pasta, p->servidor, p->homologacao);
    if (!cliente.configurado()) return;
    if (const Resultado<> r = cliente.logConU(*p); !r.ok()) Loga(p->pasta, RotuloLoga, r.erro());
}

} // namespace

extern "C" {

// An exception also ends as 0, the same as any other failure.
int PegaMensagem(const char* arquivoParametros)
{
    try {
        return Pega(arquivoParametros);
    } catch (...) {
        return 0;
    }
}

int AbreUltimaBaixada(const char* arquivoParametros)
{
    try {
        return AbreUltima(arquivoParametros);
    } catch (...) {
        return 0;
    }
}

void LogaConexao(const char* arquivoParametros)
{
    try {
        Loga(arquivoParametros);
    } catch (...) {
    }
}

// Copies at most tamanho-1 bytes of the answer plus a closing zero into resposta and returns
// resposta. Handle 0 gives the proxy dialog no owner window.
const char* VerificaConexao(const char* pasta, int homologacao, char* resposta, int tamanho)
{
    QByteArray texto = "NOT";
    try {
        texto = TestaConexao(ComBarraBNM(Texto(pasta)), ServidorPadraoBNM(), homologacao != 0, 0).toUtf8();
    } catch (...) {
    }
    if (resposta && tamanho > 0) {
        // E.g. answer "abcdef" and tamanho 4: n = min(6, 3) = 3, so "abc" and the zero are
        // written.
        const int n = int(qMin<qsizetype>(texto.size(), tamanho - 1));
        std::memcpy(resposta, texto.constData(), size_t(n));
        resposta[n] = '\0';
    }
    return resposta;
}

int EstimativasDeAcesso(const char* arquivoTexto)
{
    try {
        QFile f(Texto(arquivoTexto));
        // A file larger than LimiteRespostaBNM is refused before it is opened.
        if (f.size() > LimiteRespostaBNM || !f.open(QIODevice::ReadOnly)) return 0;
        // Uses the default folder and server, with homologacao false, since no parameter file
        // comes with this call.
        ClienteSoapBNM cliente(InterfaceBNM::IConU, PastaPadraoBNM(), ServidorPadraoBNM(), false);
        return cliente.estim(QString::fromUtf8(f.readAll()).trimmed()).ok() ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

int EnviaCountEmissaoFiscal(const char* arquivoValores)
{
    try {
        // A missing key gives an empty string, which toInt turns into 0.
        const QHash<QString, QString> v = LeValoresBNM(Texto(arquivoValores));
        ClienteSoapBNM cliente(InterfaceBNM::IConU, PastaPadraoBNM(), ServidorPadraoBNM(), false);
        return cliente.countFisc(v.value(QStringLiteral("cnpj")), v.value(QStringLiteral("tipo")).toInt(),
                                 v.value(QStringLiteral("data")), v.value(QStringLiteral("count")).toInt())
                       .ok()
                   ? 1
                   : 0;
    } catch (...) {
        return 0;
    }
}

} // extern "C"
