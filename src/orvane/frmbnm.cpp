/*
 * Prepares and shows stored messages. PreparaMensagemBNM copies a message's archive out of the
 * store and unpacks it into a shared temporary folder under a mutex, touching no widget.
 * TfrmBNM::mostra then shows index.html in a NavegadorLocalBNM confined to that folder, or
 * texto.rtf in a read-only text box. Paging asks the store for the neighbouring message and
 * prepares it on a QThread. The paging buttons stay disabled until the thread's finished handler
 * shows the result.
 */
#include "orvane/frmbnm.h"

#include "base/rtf.h"
#include "orvane/descompacta.h"
#include "orvane/loja.h"

#include <QApplication>
#include <QAtomicInt>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMutex>
#include <QPushButton>
#include <QShortcut>
#include <QTextEdit>
#include <QThread>
#include <QVBoxLayout>
#include <memory>
#include <optional>

namespace {
// Largest file the browser loads, whether page, image or style sheet.
constexpr qint64 TamanhoMaximoRecurso = 8LL * 1024 * 1024;
}

NavegadorLocalBNM::NavegadorLocalBNM(const QString& pasta, QWidget* pai)
    : QTextBrowser(pai), m_pasta(QDir(pasta).canonicalPath())
{
    // Links go to the lambda below instead of being followed by QTextBrowser itself.
    setOpenLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        if (url.isLocalFile() || url.isRelative()) {
            const QUrl alvo = source().resolved(url);
            // A local link is followed only when loadResource accepts it, so a link out of the
            // folder or to a missing file does nothing. Schemes other than http and https are
            // ignored.
            if (!loadResource(QTextDocument::HtmlResource, alvo).isNull()) setSource(alvo);
        } else if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) {
            // A click is the user's choice: the page opens in the user's browser.
            QDesktopServices::openUrl(url);
        }
    });
}

QVariant NavegadorLocalBNM::loadResource(int tipo, const QUrl& endereco)
{
    const QUrl url = endereco.isRelative() ? source().resolved(endereco) : endereco;
    if (!url.isLocalFile()) return {};
    // canonicalFilePath resolves ".." and symbolic links, so a link that leads out of the folder
    // fails the prefix test. It is empty for a missing file. The added slash keeps a sibling
    // folder like "/tmp/x2" from matching "/tmp/x".
    const QString caminho = QFileInfo(url.toLocalFile()).canonicalFilePath();
    if (caminho.isEmpty() || !caminho.startsWith(m_pasta + QLatin1Char('/'))) return {};
    QFile f(caminho);
    if (f.size() > TamanhoMaximoRecurso || !f.open(QIODevice::ReadOnly)) return {};
    const QByteArray dados = f.readAll();
    // Images get the raw bytes, pages and style sheets UTF-8 text, and any other type nothing.
    if (tipo == QTextDocument::ImageResource) return dados;
    if (tipo == QTextDocument::HtmlResource || tipo == QTextDocument::StyleSheetResource)
        return QString::fromUtf8(dados);
    return {};
}

void LigaAjudaBNM(QWidget* janela)
{
    // The shortcut is a child of janela, so it is destroyed with it.
    auto* f1 = new QShortcut(QKeySequence::HelpContents, janela);
    QObject::connect(f1, &QShortcut::activated, janela, [] {
        QDesktopServices::openUrl(
            QUrl::fromLocalFile(PastaArquivosBNM() + QStringLiteral("ajuda/novidades.html")));
    });
}

TfrmBNM::TfrmBNM(LojaBNM& loja, QWidget* pai) : QDialog(pai), m_loja(loja)
{
    LigaAjudaBNM(this);
    setObjectName(QStringLiteral("frmBNM"));
    setWindowTitle(QStringLiteral("Atenção!"));
    setWindowIcon(QApplication::windowIcon());
    resize(760, 560);

    auto* layout = new QVBoxLayout(this);
    m_pnlFundo = new QWidget(this);
    m_pnlFundo->setObjectName(QStringLiteral("pnlFundo"));
    // Both the text box and the browser fill the panel; only one is shown at a time.
    auto* fundo = new QGridLayout(m_pnlFundo);
    fundo->setContentsMargins(0, 0, 0, 0);
    m_mmo = new QTextEdit(m_pnlFundo);
    m_mmo->setObjectName(QStringLiteral("mmo"));
    m_mmo->setReadOnly(true);
    m_mmo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    fundo->addWidget(m_mmo, 0, 0);
    // Stays hidden until mostra shows a text.
    m_mmo->hide();
    layout->addWidget(m_pnlFundo, 1);

    auto* botoes = new QHBoxLayout;
    auto* btnAnterior = m_btnAnterior = new QPushButton(QStringLiteral("Mensagem Anterior"), this);
    btnAnterior->setObjectName(QStringLiteral("btnAnterior"));
    auto* btnProximo = m_btnProximo = new QPushButton(QStringLiteral("Próxima Mensagem"), this);
    btnProximo->setObjectName(QStringLiteral("btnProximo"));
    auto* btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    botoes->addWidget(btnAnterior);
    botoes->addWidget(btnProximo);
    botoes->addStretch();
    botoes->addWidget(btnFechar);
    layout->addLayout(botoes);
    connect(btnAnterior, &QPushButton::clicked, this, &TfrmBNM::anterior);
    connect(btnProximo, &QPushButton::clicked, this, &TfrmBNM::proxima);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);
}

// Deleting null does nothing, so this runs before every new page and on close.
void TfrmBNM::descartaNavegador()
{
    delete m_web;
    m_web = nullptr;
}

Resultado<MensagemProntaBNM> PreparaMensagemBNM(LojaBNM& loja, int idWeb)
{
    const Resultado<std::optional<MensagemBNM>> mensagem = loja.porIdWeb(idWeb);
    if (!mensagem.ok()) return Falha(mensagem.erro());
    if (!*mensagem) return Falha(QStringLiteral("Mensagem %1 não encontrada.").arg(idWeb));
    if ((*mensagem)->tipo == 0) return Falha(QStringLiteral("Banners não são exibidos."));
    const Resultado<QString> temporaria = PastaTemporariaBNM();
    if (!temporaria.ok()) return Falha(temporaria.erro());
    // Unique per call: a worker may prepare one while the window shows another.
    static QAtomicInt numero;
    // Current time to the millisecond plus a counter, so two calls in the same millisecond still
    // get different names.
    const QString zip = *temporaria + QStringLiteral("a") +
                        QDateTime::currentDateTime().toString(QStringLiteral("dd-MM-yyyy-hhmmsszzz")) +
                        QStringLiteral("-%1.zip").arg(numero.fetchAndAddRelaxed(1));
    if (const Resultado<> r = loja.gravaArquivo(idWeb, zip); !r.ok()) return Falha(r.erro());
    MensagemProntaBNM pronta;
    pronta.idWeb = idWeb;
    pronta.tipo = (*mensagem)->tipo;
    pronta.pasta = *temporaria + QStringLiteral("extraido/");
    // A fetch and the window may prepare messages on two threads at once; they share the folder,
    // so one unpacks at a time and no file is written by both.
    static QMutex descompactando;
    QMutexLocker trava(&descompactando);
    const Resultado<QStringList> descompactado = DescompactaBNM(zip, pronta.pasta);
    // Unlocked right after unpacking. The zip's name is unique to this call, so removing it needs
    // no lock.
    trava.unlock();
    QFile::remove(zip); // the archive stays in the store
    if (!descompactado.ok()) return Falha(descompactado.erro());
    // Files of earlier archives stay in the folder: only this archive's own count.
    pronta.arquivos = *descompactado;
    return pronta;
}

bool TfrmBNM::abre(int idWeb)
{
    // Prepares on the calling thread, so the window waits for the unpacking.
    const Resultado<MensagemProntaBNM> pronta = PreparaMensagemBNM(m_loja, idWeb);
    if (!pronta.ok()) {
        m_erro = pronta.erro();
        return false;
    }
    return mostra(*pronta);
}

bool TfrmBNM::mostra(const MensagemProntaBNM& pronta)
{
    m_erro.clear();
    const auto falha = [this](const QString& texto) {
        m_erro = texto;
        return false;
    };
    const QString& extraido = pronta.pasta;
    const QStringList& deste = pronta.arquivos;
    // Type 1 is a page; any other type is treated as a text.
    if (pronta.tipo == 1) {
        QString pagina = QStringLiteral("index.html");
        // index.htm is tried when index.html is not among this archive's own files, so a file left
        // by an earlier archive does not count.
        if (!deste.contains(pagina)) pagina = QStringLiteral("index.htm");
        if (!deste.contains(pagina)) return falha(QStringLiteral("A notícia não tem a página index.html."));
        pagina = extraido + pagina;
        descartaNavegador();
        m_mmo->hide();
        m_web = new NavegadorLocalBNM(extraido, m_pnlFundo);
        m_web->setObjectName(QStringLiteral("web"));
        // Put in the same grid cell as the text box, so the two cover the same area.
        static_cast<QGridLayout*>(m_pnlFundo->layout())->addWidget(m_web, 0, 0);
        m_web->setSource(QUrl::fromLocalFile(pagina));
        m_web->show();
        m_web->raise();
    } else {
        QFile texto(extraido + QStringLiteral("texto.rtf"));
        if (!deste.contains(QStringLiteral("texto.rtf")) || !texto.open(QIODevice::ReadOnly))
            return falha(QStringLiteral("O texto não tem o arquivo texto.rtf."));
        // One byte past LimiteTamanhoRTF is read, so a file over the limit reaches LeRTF larger
        // than the limit.
        if (const Resultado<> r = LeRTF(texto.read(LimiteTamanhoRTF + 1), m_mmo->document()); !r.ok())
            return falha(r.erro());
        // The old browser is discarded only after LeRTF succeeded.
        descartaNavegador();
        m_mmo->show();
        m_mmo->raise();
    }
    // Updated only after a successful show, so paging goes on from the message last shown.
    m_atual = pronta.idWeb;
    return true;
}

TfrmBNM::~TfrmBNM()
{
    // A QThread must not be destroyed while it runs, so the destructor waits for a preparation
    // still running.
    if (m_preparo) {
        m_preparo->wait();
        delete m_preparo;
    }
}

void TfrmBNM::abreAoLado(int idWeb)
{
    // Only one preparation at a time; a click meanwhile is ignored.
    if (m_preparo) return;
    const QString pasta = m_loja.pasta();
    // Shared by the worker and the finished handler; it stays empty if the worker ends without
    // writing it.
    auto pronta = std::make_shared<std::optional<Resultado<MensagemProntaBNM>>>();
    m_preparo = QThread::create([pasta, idWeb, pronta] {
        LojaBNM loja(pasta); // a connection of this thread's own
        pronta->emplace(PreparaMensagemBNM(loja, idWeb));
    });
    // this is the context object, so the handler runs on the window's thread and mostra touches
    // widgets there.
    connect(m_preparo, &QThread::finished, this, [this, pronta] {
        m_preparo->wait(); // finished() comes just before the thread's very end
        delete m_preparo;
        m_preparo = nullptr;
        m_btnAnterior->setEnabled(true);
        m_btnProximo->setEnabled(true);
        // Nothing was written: the buttons come back and the shown message stays.
        if (!*pronta) return;
        if ((*pronta)->ok())
            (void)mostra(***pronta);
        else
            m_erro = (*pronta)->erro();
    });
    m_btnAnterior->setEnabled(false);
    m_btnProximo->setEnabled(false);
    m_preparo->start();
}

void TfrmBNM::anterior()
{
    // The neighbour by IDWeb among messages of nonzero type, counted from the one shown.
    const Resultado<std::optional<MensagemBNM>> m = m_loja.anterior(m_atual);
    if (m.ok() && *m) abreAoLado((*m)->idWeb);
}

void TfrmBNM::proxima()
{
    const Resultado<std::optional<MensagemBNM>> m = m_loja.proxima(m_atual);
    if (m.ok() && *m) abreAoLado((*m)->idWeb);
}

void TfrmBNM::closeEvent(QCloseEvent* e)
{
    // The browser is deleted as the window closes; mostra builds a new one for each page.
    descartaNavegador();
    QDialog::closeEvent(e);
}
