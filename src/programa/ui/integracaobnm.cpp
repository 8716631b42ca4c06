#include "programa/ui/integracaobnm.h"

#include "base/estado.h"
#include "base/parametros.h"
#include "base/pastas.h"
#include "base/sistema.h"
#include "kit/dialogos.h"
#include "orvane/orvane.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QMutex>
#include <QSaveFile>
#include <QTimer>
#include <array>
#include <atomic>

namespace {

QMutex g_mutex;
QString g_caminhoBiblioteca;
std::optional<QString> g_servidor;
std::function<void()> g_encerra;
QAtomicInt g_numero;
// The kinds of request still running: one of each at a time, so a slow service never gathers
// a queue of fetches behind the first. Plain atomics, never freed: a worker still running while
// the program's statics are destroyed at exit must find them whole.
std::array<std::atomic<bool>, 4> g_emAndamento{};

std::atomic<bool>* EmAndamento(ModoBNM modo)
{
    const auto i = std::size_t(modo);
    return i < g_emAndamento.size() ? &g_emAndamento[i] : nullptr;
}

const char* NomeExport(ModoBNM modo)
{
    switch (modo) {
    case ModoBNM::PegaMensagem:
        return "PegaMensagem";
    case ModoBNM::LogaConexao:
        return "LogaConexao";
    case ModoBNM::AbreUltima:
        return "AbreUltimaBaixada";
    }
    return "";
}

QString Servidor()
{
    QMutexLocker trava(&g_mutex);
    return g_servidor ? *g_servidor : Parametros().enderecoServicos;
}

// Runs f on the main thread and waits for it.
template <typename F> void NoPrincipal(F f)
{
    if (QThread::currentThread() == QCoreApplication::instance()->thread())
        f();
    else
        QMetaObject::invokeMethod(QCoreApplication::instance(), f, Qt::BlockingQueuedConnection);
}

} // namespace

QString CaminhoBibliotecaBNM()
{
    QMutexLocker trava(&g_mutex);
    if (!g_caminhoBiblioteca.isEmpty()) return g_caminhoBiblioteca;
    return PastaBibliotecas() + QStringLiteral(ORVANE_ARQUIVO);
}

void DefineCaminhoBibliotecaBNM(const QString& caminho)
{
    QMutexLocker trava(&g_mutex);
    g_caminhoBiblioteca = caminho;
}

void DefineServidorBNM(const QString& endereco)
{
    QMutexLocker trava(&g_mutex);
    g_servidor = endereco;
}

void DefineEncerramentoBNM(std::function<void()> encerra)
{
    QMutexLocker trava(&g_mutex);
    g_encerra = std::move(encerra);
}

QString PastaBNM()
{
    return PegaPastaDadosComum() + QStringLiteral("BNM/");
}

Resultado<QString> GravaParametrosBNM(const QString& pasta, quintptr handleAplicacao)
{
    QByteArray texto;
    auto linha = [&texto](const char* nome, const QString& valor) {
        texto += nome;
        texto += '=';
        // One value per line: a line break in a value would forge another key.
        texto += QString(valor).remove(QLatin1Char('\r')).remove(QLatin1Char('\n')).toUtf8();
        texto += "\r\n";
    };
    linha("Software", QStringLiteral("4"));
    linha("Solucao", QStringLiteral("Sem Banner"));
    linha("CNPJ", QString()); // the program has no customer tax number or telephone
    linha("Versao", QStringLiteral("3.0"));
    linha("Telefone", QString());
    linha("UsaNFe", QStringLiteral("0"));
    linha("UsaNFC", QStringLiteral("0"));
    linha("UsaNFS", QStringLiteral("0"));
    linha("UsaCupom", QStringLiteral("0"));
    linha("Maquina", PegaIdComputador());
    linha("Empresa", QString());
    linha("Cidade", QString());
    linha("UF", QString());
    linha("PathBDUsuario", Estado().CaminhoBanco);
    linha("PathBD_BNM", pasta);
    linha("HandleAplicacao", QString::number(handleAplicacao));
    linha("BannerAtual", QStringLiteral("0"));
    QFile ultimo(pasta + QStringLiteral("orv_ultimobaixado.ini"));
    if (ultimo.open(QIODevice::ReadOnly))
        linha("UltimoRegistro", QString::fromUtf8(ultimo.read(64)).trimmed());
    linha("Servidor", Servidor());

    // One file per request, so overlapping requests never share one.
    const QString arquivo = pasta + QStringLiteral("arquivo-%1-%2.qad")
                                        .arg(QCoreApplication::applicationPid())
                                        .arg(g_numero.fetchAndAddRelaxed(1));
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly)) return Falha(f.errorString());
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.write(texto);
    if (!f.commit()) return Falha(f.errorString());
    return arquivo;
}

TIntegracaoBNM::TIntegracaoBNM(ModoBNM modo, const QString& arquivoParametros, QObject* pai)
    : QThread(pai), m_modo(modo), m_arquivo(arquivoParametros)
{
}

TIntegracaoBNM::~TIntegracaoBNM()
{
    QFile::remove(m_arquivo);
    libera();
}

void TIntegracaoBNM::libera()
{
    if (m_reservado.exchange(false))
        if (std::atomic<bool>* e = EmAndamento(m_modo)) *e = false;
}

bool TIntegracaoBNM::reserva()
{
    std::atomic<bool>* e = EmAndamento(m_modo);
    if (!e) return true;
    bool livre = false;
    if (!e->compare_exchange_strong(livre, true)) return false;
    m_reservado = true;
    return true;
}

namespace {

// Requests may overlap (the eight-hour fetch while the user presses the button): the library is
// loaded by the first of them and unloaded when the last one returns, so no call ever runs in a
// library another thread has just unloaded.
struct BibliotecaEmUso
{
    QMutex mutex;
    std::unique_ptr<QLibrary> biblioteca;
    int usos = 0;
};
BibliotecaEmUso g_uso;

QLibrary* PegaBiblioteca()
{
    QMutexLocker trava(&g_uso.mutex);
    if (g_uso.usos == 0) {
        auto biblioteca = std::make_unique<QLibrary>(CaminhoBibliotecaBNM());
        if (!biblioteca->load()) return nullptr;
        g_uso.biblioteca = std::move(biblioteca);
    }
    ++g_uso.usos;
    return g_uso.biblioteca.get();
}

void LargaBiblioteca()
{
    QMutexLocker trava(&g_uso.mutex);
    if (--g_uso.usos == 0) {
        g_uso.biblioteca->unload();
        g_uso.biblioteca.reset();
    }
}

} // namespace

int TIntegracaoBNM::chamaBiblioteca()
{
    QLibrary* biblioteca = PegaBiblioteca();
    if (!biblioteca) return -1;
    int resultado = 0;
    const QByteArray arquivo = m_arquivo.toUtf8();
    if (QFunctionPointer f = biblioteca->resolve(NomeExport(m_modo))) {
        switch (m_modo) {
        case ModoBNM::PegaMensagem:
            resultado = reinterpret_cast<OrvanePegaMensagem>(f)(arquivo.constData());
            break;
        case ModoBNM::AbreUltima:
            resultado = reinterpret_cast<OrvaneAbreUltimaBaixada>(f)(arquivo.constData());
            break;
        case ModoBNM::LogaConexao:
            reinterpret_cast<OrvaneLogaConexao>(f)(arquivo.constData());
            break;
        }
    }
    LargaBiblioteca();
    return resultado;
}

void TIntegracaoBNM::run()
{
    // Every request, the ones that show a message included, runs here: the network and the
    // unpacking never hold the window thread. The library hands its windows to the main thread
    // itself and waits for them.
    const int resultado = chamaBiblioteca();

    if (resultado < 0) {
        NoPrincipal([] {
            Mensagem(QStringLiteral("($EXDLL-116) DLL %1 não encontrada!\n\nO software será fechado!")
                         .arg(QStringLiteral(ORVANE_ARQUIVO)),
                     QStringLiteral("Erro"), mbOk | mbErro);
            std::function<void()> encerra;
            {
                QMutexLocker trava(&g_mutex);
                encerra = g_encerra;
            }
            if (encerra)
                encerra();
            else
                EncerraProcesso();
        });
    } else if (m_modo == ModoBNM::PegaMensagem && resultado > 0) {
        QSaveFile f(QFileInfo(m_arquivo).absolutePath() + QStringLiteral("/orv_ultimobaixado.ini"));
        if (f.open(QIODevice::WriteOnly)) {
            f.write(QByteArray::number(resultado) + "\r\n");
            (void)f.commit();
        }
    } else if (m_modo == ModoBNM::AbreUltima && resultado == 0) {
        NoPrincipal([] {
            Mensagem(QStringLiteral("Nenhuma mensagem para visualizar!"), QStringLiteral("Informação"),
                     mbOk | mbInformacao);
        });
    }
    // Free before the result is announced: whoever hears of it may start the next one.
    libera();
    emit concluida(resultado);
}

TIntegracaoBNM* ChamaIntegracaoBNM(ModoBNM modo, QTimer* tmrNews, quintptr handleAplicacao,
                                   std::function<void(int)> aoConcluir)
{
    // A fetch re-arms the eight-hour timer even when the previous one is still running.
    auto rearma = [&] {
        if (modo == ModoBNM::PegaMensagem && tmrNews) {
            tmrNews->setInterval(IntervaloNovidades);
            tmrNews->start();
        }
    };
    if (const std::atomic<bool>* e = EmAndamento(modo); e && e->load()) {
        rearma();
        return nullptr;
    }
    const QString pasta = PastaBNM();
    if (!QDir().mkpath(pasta)) return nullptr;
    const Resultado<QString> arquivo = GravaParametrosBNM(pasta, handleAplicacao);
    if (!arquivo.ok()) return nullptr;
    auto* trabalhador = new TIntegracaoBNM(modo, *arquivo);
    if (!trabalhador->reserva()) {
        delete trabalhador;
        rearma();
        return nullptr;
    }
    QObject::connect(trabalhador, &QThread::finished, trabalhador, &QObject::deleteLater);
    if (aoConcluir)
        QObject::connect(trabalhador, &TIntegracaoBNM::concluida, QCoreApplication::instance(),
                         std::move(aoConcluir), Qt::QueuedConnection);
    trabalhador->start();
    rearma();
    return trabalhador;
}
