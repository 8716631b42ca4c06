/*
 * Starts the program. RodaPrograma checks that the data folder is writable, takes the
 * single-instance lock, sets up the application, and runs Inicio. Inicio walks the start-up steps
 * in a fixed order: folders and config file, main database, system database, this computer's
 * settings, login, then installation and user settings. Each step shows its own message on failure
 * and returns false, and the first false ends start-up with exit code 1. Database steps can be
 * retried while the database is busy if the user chooses to. The main window is created before any
 * dialog; RodaPrograma deletes it and then closes both connections.
 */
#include "programa/ui/inicio.h"

#include "programa/cofresistema.h"
#include "programa/config.h"
#include "programa/instancia.h"
#include "programa/login.h"
#include "programa/ui/frmlogin.h"
#include "programa/ui/frmpathmdb.h"
#include "programa/ui/frmprincipal.h"
#include "programa/ui/verificacao.h"
#include "backup/backup.h"
#include "base/estado.h"
#include "base/ini.h"
#include "base/parametros.h"
#include "base/pastas.h"
#include "base/sistema.h"
#include "banco/conexao.h"
#include "banco/configuracoes.h"
#include "banco/sql.h"
#include "banco/ui/verificaversao.h"
#include "kit/dialogos.h"
#include "kit/frmajuda.h"
#include "kit/janelamodal.h"
#include "kit/traducoes.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

// A restarted copy passes this marker as its first argument, so RodaPrograma waits for the lock
// instead of handing over to the running copy.
bool PrimeiroArgumentoIgmute(const QStringList& argumentos)
{
    return !argumentos.isEmpty() && argumentos.first() == QLatin1String("/igmute");
}

// Matches case-insensitively, so ["/bd", "/BD"] counted against "/BD" gives 2.
int ContaArgumento(const QStringList& argumentos, const QString& opcao)
{
    int n = 0;
    for (const QString& a : argumentos)
        if (a.compare(opcao, Qt::CaseInsensitive) == 0) ++n;
    return n;
}

namespace {

const QString kTitulo = QStringLiteral("Bíblia Tessar 3.0");

QString Negrito(const QString& texto)
{
    return QStringLiteral("<b>") + texto + QStringLiteral("</b>");
}

// Keeps the options by reference, so they must outlive the object; ExecutaInicio uses it only
// within a single expression.
class Inicio
{
public:
    explicit Inicio(const OpcoesInicio& opcoes) : m_opcoes(opcoes) {}
    ResultadoInicio executa();

private:
    bool preparaPastas();
    bool confereConfig();
    bool conectaBiblia();
    bool conectaSistema();
    bool configuraComputador(bool& pedirSenha);
    bool entra(bool pedirSenha);
    bool carregaConfiguracoes();

    // Always returns false, so a step can end with `return fatal(...)`.
    bool fatal(const QString& texto, const QString& titulo)
    {
        Mensagem(texto, titulo, mbErro);
        return false;
    }
    bool fatalSQL(const QString& erro) { return fatal(erro, QStringLiteral("Erro")); }
    // Another program holds the database: the user may wait and try again instead of leaving.
    bool tentaDeNovo(const QString& erro)
    {
        // Only a busy database offers a retry; any other error returns false at once.
        if (CondicaoDoTexto(erro) != CondicaoBanco::Ocupado) return false;
        return Mensagem(erro, QStringLiteral("Atenção !"), mbSimNao | mbExclamacao, true,
                        QStringLiteral("&Tentar novamente"), QStringLiteral("&Fechar")) == mrSim;
    }
    // One step of start-up that reads or writes a database.
    bool passo(const std::function<Resultado<>()>& executa)
    {
        // Returns true once the action succeeds. A non-busy error shows a fatal message and
        // returns false. A busy error asks the user, and "Fechar" returns false without another
        // message.
        for (;;) {
            const Resultado<> r = executa();
            if (r) return true;
            if (CondicaoDoTexto(r.erro()) != CondicaoBanco::Ocupado) return fatalSQL(r.erro());
            if (!tentaDeNovo(r.erro())) return false;
        }
    }

    const OpcoesInicio& m_opcoes;
    TfrmPrincipal* m_principal = nullptr;
};

ResultadoInicio Inicio::executa()
{
    ResultadoInicio r;
    // Drops any earlier main-database connection before start-up opens it again.
    FechaBanco(cnxBiblia);
    // Created before any dialog so dialogs can be parented to it. It is handed to the caller
    // through r.principal even when start-up fails, and the caller deletes it.
    m_principal = new TfrmPrincipal;
    r.principal = m_principal;

    bool terminar = false;
    bool pedirSenha = false;
    // Moves r out, so it is used only as a return value.
    const auto encerra = [&r] {
        r.fim = FimInicio::Encerrar;
        r.codigoSaida = 1;
        return std::move(r);
    };

    if (!preparaPastas()) return encerra();
    // Each /BD argument opens the path dialog once. Cancelling any of them does not stop start-up,
    // but the result becomes Terminar, and RodaPrograma then ends with code 0 without showing the
    // window.
    for (int i = ContaArgumento(m_opcoes.argumentos, QStringLiteral("/BD")); i > 0; --i) {
        TfrmPathMDB janela(m_principal);
        if (ExecutaJanela(janela) != QDialog::Accepted) terminar = true;
    }
    // Short-circuit order matters: each step relies on the state left by the ones before it.
    if (!conectaBiblia() || !conectaSistema() || !configuraComputador(pedirSenha) || !entra(pedirSenha) ||
        !carregaConfiguracoes())
        return encerra();
    r.fim = terminar ? FimInicio::Terminar : FimInicio::Pronto;
    return r;
}

bool Inicio::preparaPastas()
{
    EstadoPrograma& e = Estado();
    const ParametrosPrograma& p = Parametros();
    if (!p.carregado)
        return fatal(QStringLiteral("Não foi possível ler o arquivo de parâmetros ") + Negrito(p.arquivo) +
                         QStringLiteral(". O programa será fechado."),
                     QStringLiteral("Erro"));
    e.ChaveConfig = p.chaveConfig;
    e.PastaPrograma = m_opcoes.pastaPrograma.isEmpty() ? PastaPrograma() : m_opcoes.pastaPrograma;
    // Ensures a trailing slash, so later paths can be built by plain concatenation.
    if (!e.PastaPrograma.isEmpty() && !e.PastaPrograma.endsWith(QLatin1Char('/')))
        e.PastaPrograma += QLatin1Char('/');

    e.PastaDados = PegaPastaDadosComum();
    // On a new account even the system's data folder may be missing.
    if (e.PastaDados.isEmpty() || !CriaPastaPrivada(e.PastaDados))
        return fatal(QStringLiteral("Não foi possível criar a pasta de dados ") + Negrito(e.PastaDados) +
                         QStringLiteral(". O programa será fechado."),
                     QStringLiteral("Erro"));
    e.ArquivoConfig = e.PastaDados + NomeArquivoConfig();
    // No user is current until entra() sets one.
    e.UsuarioAtual = 0;
    e.LoginAtual.clear();

    // On the first run there is no config file, so a default one is written before it is read.
    if (!QFileInfo::exists(e.ArquivoConfig)) {
        const Resultado<> criado =
            CriaConfigPadrao(e.ArquivoConfig, e.PastaDados, e.ChaveConfig, p.senhaPadraoBanco);
        if (!criado)
            return fatal(QStringLiteral("Não foi possível criar o arquivo de configuração ") +
                             Negrito(e.ArquivoConfig) + QStringLiteral(". Motivo: ") + Negrito(criado.erro()),
                         QStringLiteral("Erro"));
    }
    return confereConfig();
}

bool Inicio::confereConfig()
{
    // Read as empty, an unreadable file would send the user after a database with no name and
    // a password nobody set.
    const EstadoPrograma& e = Estado();
    ArquivoIni ini;
    const Resultado<> lido = CarregaIni(e.ArquivoConfig, ini);
    // A readable file continues start-up. Otherwise the user may start a new file, and the old one
    // is kept under the name shown; refusing ends start-up without a further message.
    if (lido) return true;
    const QString guardado = NomeConfigGuardado(e.ArquivoConfig);
    if (Mensagem(QStringLiteral("Não foi possível ler o arquivo de configuração ") +
                     Negrito(e.ArquivoConfig) + QStringLiteral(". Motivo: ") + Negrito(lido.erro()) +
                     QStringLiteral(" Deseja começar com um arquivo de configuração novo? O arquivo atual "
                                    "será guardado como ") +
                     Negrito(guardado) + QStringLiteral("."),
                 QStringLiteral("Erro"), mbSimNao | mbErro) != mrSim)
        return false;
    const Resultado<QString> novo =
        RecomecaConfig(e.ArquivoConfig, e.PastaDados, e.ChaveConfig, Parametros().senhaPadraoBanco);
    if (!novo)
        return fatal(QStringLiteral("Não foi possível criar o arquivo de configuração ") +
                         Negrito(e.ArquivoConfig) + QStringLiteral(". Motivo: ") + Negrito(novo.erro()),
                     QStringLiteral("Erro"));
    return true;
}

bool Inicio::conectaBiblia()
{
    EstadoPrograma& e = Estado();
    e.CaminhoBanco = LeConfig(ChavePathMDB);
    e.SenhaBanco = LeConfigCriptografado(ChavePwdMDB);
    // A failed install only warns; the loop then treats the file as not found and asks for it.
    if (const Resultado<> copia = InstalaBancoPadrao(e.PastaPrograma, e.PastaDados, e.CaminhoBanco); !copia)
        Mensagem(copia.erro(), QStringLiteral("Atenção !"),
                 mbExclamacao); // the loop below then asks for the file
    // A restore confirmed before the restart (or interrupted) is completed before anything opens
    // the databases: they are then all old or all new.
    if (const Resultado<bool> restauracao = ConcluiRestauracaoPendente(e.CaminhoBanco); !restauracao)
        Mensagem(restauracao.erro(), QStringLiteral("Erro"), mbErro);
    for (;;) {
        // Closed before every attempt, so each retry opens a fresh connection.
        FechaBanco(cnxBiblia);
        Resultado<> r = AbreBanco(cnxBiblia, e.CaminhoBanco, e.SenhaBanco);
        FalhaAbertura falha = TipoFalhaAbertura(r, e.CaminhoBanco);
        if (r) {
            // A failed check or upgrade ends start-up like any other connection error.
            const Resultado<VerificacaoVersao> versao = VerificaVersaoBanco(m_principal);
            if (!versao) {
                r = versao;
                falha = TipoFalhaAbertura(r, e.CaminhoBanco);
                if (falha != FalhaAbertura::Ocupado) falha = FalhaAbertura::Outra;
            }
        }
        if (r) return true;

        if (falha == FalhaAbertura::Ocupado) {
            if (!tentaDeNovo(r.erro())) return false;
            continue;
        }
        // Only a damaged file offers "choose another"; the new path and password then feed the
        // next attempt.
        if (falha == FalhaAbertura::Danificado) {
            // Closed again by AbreBanco: nothing is written to it.
            if (Mensagem(QStringLiteral("O banco de dados ") + Negrito(e.CaminhoBanco) +
                             QStringLiteral(" não pode ser usado. ") + r.erro(),
                         QStringLiteral("Erro"), mbSimNao | mbErro, true,
                         QStringLiteral("&Escolher outro arquivo"), QStringLiteral("&Fechar")) != mrSim)
                return false;
            TfrmPathMDB janela(m_principal);
            if (ExecutaJanela(janela) != QDialog::Accepted) return false;
            e.CaminhoBanco = janela.caminho();
            e.SenhaBanco = janela.senhaBanco();
            continue;
        }

        // After the warning the user must pick a file; cancelling the picker ends start-up.
        if (falha == FalhaAbertura::NaoEncontrado) {
            Mensagem(QStringLiteral("O banco de dados ") + Negrito(e.CaminhoBanco) +
                         QStringLiteral(
                             " não foi encontrado. Será necessário localizar um banco de dados manualmente."),
                     QStringLiteral("Atenção !"), mbExclamacao);
            TfrmPathMDB janela(m_principal);
            if (ExecutaJanela(janela) != QDialog::Accepted) return false;
            e.CaminhoBanco = janela.caminho();
            e.SenhaBanco = janela.senhaBanco();
        } else if (falha == FalhaAbertura::SenhaInvalida) {
            Mensagem(QStringLiteral("A <b>senha</b> informada para o banco de dados é inválida !"),
                     QStringLiteral("Erro"), mbErro);
            const std::optional<QString> senha = PedeSenhaBanco(m_principal);
            if (!senha) return false;
            // A failed save is only reported; the new password is still used for the next attempt
            // in this session.
            if (const Resultado<> gravado = GravaConfigCriptografado(ChavePwdMDB, *senha); !gravado)
                Mensagem(gravado.erro(), QStringLiteral("Erro"), mbErro);
            e.SenhaBanco = *senha;
        } else {
            return fatal(QStringLiteral("Não foi possível conectar ao banco de dados. Motivo: ") +
                             Negrito(r.erro()),
                         QStringLiteral("Erro"));
        }
    }
}

bool Inicio::conectaSistema()
{
    // The system database path is derived from the main one and opened with the default password.
    // Only a busy file is retried; a missing file and other errors get different fatal messages.
    const QString caminho = CaminhoBancoSistema(Estado().CaminhoBanco);
    Resultado<> r = AbreBanco(cnxSys, caminho, Parametros().senhaPadraoBanco);
    while (TipoFalhaAbertura(r, caminho) == FalhaAbertura::Ocupado) {
        if (!tentaDeNovo(r.erro())) return false;
        r = AbreBanco(cnxSys, caminho, Parametros().senhaPadraoBanco);
    }
    if (r) return true;
    if (TipoFalhaAbertura(r, caminho) == FalhaAbertura::NaoEncontrado)
        return fatal(
            QStringLiteral("Um arquivo do sistema (SYS) não foi encontrado. O programa será fechado."),
            QStringLiteral("Erro !"));
    return fatal(
        QStringLiteral("Não foi possível conectar-se a um arquivo do sistema (SYS). O programa será fechado. "
                       "Motivo: ") +
            Negrito(r.erro()),
        QStringLiteral("Erro"));
}

bool Inicio::configuraComputador(bool& pedirSenha)
{
    // /NOPWD clears PedirSenha before the computer settings are loaded, so the value read below is
    // already false.
    if (ContaArgumento(m_opcoes.argumentos, QStringLiteral("/NOPWD")) > 0 &&
        !passo([] { return GravaConfiguracao(Configuracao::PedirSenha, false); }))
        return false;
    // This computer's scope is loaded before the login because PedirSenha decides whether the
    // login dialog is shown.
    if (!passo([] { return GaranteConfigComputador(); }) ||
        !passo([] { return CarregaConfiguracoes(EscopoConfig::Computador); }))
        return false;
    pedirSenha = Config().logico(Configuracao::PedirSenha);
    return true;
}

bool Inicio::entra(bool pedirSenha)
{
    EstadoPrograma& e = Estado();
    // With a password, the dialog sets the user and cancelling ends start-up. Without one, the
    // same window runs as a splash whose result is ignored, and the lowest user code becomes the
    // current user.
    if (pedirSenha) {
        TfrmLogin janela(false, m_principal);
        if (ExecutaJanela(janela) != QDialog::Accepted) return false;
        e.UsuarioAtual = janela.codigoUsuario();
        e.LoginAtual = janela.login();
    } else {
        TfrmLogin splash(true, m_principal);
        ExecutaJanela(splash);
        int menor = 0;
        // menor is captured by reference; passo may call the lambda several times while the
        // database is busy.
        if (!passo([&menor]() -> Resultado<> {
                const Resultado<int> r = MenorCodigoUsuario();
                if (!r) return r.falha();
                menor = *r;
                return {};
            }))
            return false;
        e.UsuarioAtual = menor;
        e.LoginAtual = LoginDoUsuario(e.UsuarioAtual);
    }
    m_principal->MostraUsuario(e.LoginAtual);
    return true;
}

bool Inicio::carregaConfiguracoes()
{
    const EstadoPrograma& e = Estado();
    // The user's settings rows must exist before the user scope is loaded.
    if (!passo([&e] { return GaranteConfigUsuario(e.UsuarioAtual); })) return false;
    // This computer's settings were read before the login; the other two scopes now.
    for (EscopoConfig escopo : {EscopoConfig::Instalacao, EscopoConfig::Usuario})
        if (!passo([escopo] { return CarregaConfiguracoes(escopo); })) return false;
    return true;
}

// A second copy asked for the window: the one in front now (the login while starting), else the
// main window.
void MostraJanelaAtiva(QWidget* principal)
{
    // Prefers the modal window on top (the login during start-up), because the main window may be
    // null or not yet shown.
    QWidget* janela = QApplication::activeModalWidget();
    if (!janela) janela = principal;
    // A hidden window is left alone, and nothing happens when there is no window at all.
    if (!janela || !janela->isVisible()) return;
    if (janela->isMinimized()) janela->showNormal();
    janela->raise();
    janela->activateWindow();
}

} // namespace

ResultadoInicio ExecutaInicio(const OpcoesInicio& opcoes)
{
    return Inicio(opcoes).executa();
}

int RodaPrograma(const OpcoesInicio& opcoes)
{
    // Checked before taking the lock, so even a second copy stops here when the folder is not
    // writable.
    if (const QString falta = ConfereEscritaPastaDados(); !falta.isEmpty()) {
        Mensagem(falta, QStringLiteral("Erro"), mbErro);
        return 1;
    }
    InstanciaUnica instancia;
    // A failed lock with an error message exits with 1. Without an error another copy holds the
    // lock: it is asked to show itself and this one exits with 0, unless the restart marker is
    // present, in which case this copy waits for the lock.
    if (!instancia.toma()) {
        if (!instancia.erro().isEmpty()) {
            Mensagem(instancia.erro(), QStringLiteral("Erro"), mbErro);
            return 1;
        }
        if (!PrimeiroArgumentoIgmute(opcoes.argumentos)) {
            instancia.pedeParaMostrar();
            return 0;
        }
        // A restarted copy: the old one is on its way out.
        instancia.tomaQuandoLivre();
    }
    QApplication::setApplicationName(kTitulo);
    // The menu entry's name: Wayland shells match the window to its icon by it.
    QGuiApplication::setDesktopFileName(QStringLiteral("br.com.bibliatessar.BibliaTessar"));
    DefineCofre(CriaCofreSistema());
    InstalaTeclaAjuda();
    if (!CarregaTraducoesQt())
        qWarning("Traduções do Qt em português não encontradas (qt6-translations-l10n).");

    // A QPointer stays null until start-up returns and becomes null again once the window is
    // deleted. Until then MostraJanelaAtiva can still raise the active modal dialog.
    QPointer<TfrmPrincipal> principal;
    QObject::connect(&instancia, &InstanciaUnica::pedidoParaMostrar, &instancia,
                     [&principal] { MostraJanelaAtiva(principal); });

    if (!PastaVerificacao().isEmpty()) PreparaVerificacao();
    ResultadoInicio r = ExecutaInicio(opcoes);
    principal = r.principal;
    // Encerrar ends the program here with the step's exit code, without entering the event loop.
    if (r.fim == FimInicio::Encerrar) {
        if (opcoes.encerraProcesso) EncerraProcesso();
        delete principal.data();
        return r.codigoSaida;
    }
    int codigo = 0;
    if (r.fim == FimInicio::Pronto) {
        principal->show();
        // With a verification folder set, the check runs once the event loop starts, and the
        // program exits with its result.
        if (const QString pasta = PastaVerificacao(); !pasta.isEmpty())
            QTimer::singleShot(0, principal, [principal, pasta] {
                QApplication::exit(VerificaInstalacao(principal, pasta));
            });
        codigo = QApplication::exec();
    }
    // The window is deleted before the connections are closed; only then does any pending restart
    // run.
    delete principal.data();
    FechaBanco(cnxBiblia);
    FechaBanco(cnxSys);
    ExecutaReinicioPendente();
    return codigo;
}

int ExecutaPrograma(int argc, char* argv[])
{
    QApplication app(argc, argv);
    OpcoesInicio opcoes;
    // Drops the program's own path, so the first element is the first real argument.
    opcoes.argumentos = QApplication::arguments().mid(1);
    return RodaPrograma(opcoes);
}
