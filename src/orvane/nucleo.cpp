/*
 * Reads the small name=value files the program hands the library (the one-shot parameter file and
 * the proxy file), writes the proxy file and the rotating error log, and works out folders and
 * service addresses. LeValoresBNM is the shared parser that both LeParametrosBNM and LeProxyBNM go
 * through. ComBarraBNM normalises every folder before a file name is appended to it. Rewritten
 * files go through QSaveFile, so a reader sees either the old or the new content. The folder
 * helpers resolve from the library's own location or from the environment, not from the working
 * directory.
 */
#include "orvane/nucleo.h"

#include "orvane/cofrebnm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTextStream>
#include <cerrno>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A parameter or proxy file is a few lines; anything larger is not ours.
constexpr qint64 TamanhoMaximoValores = 64 * 1024;

// Only "1", with surrounding spaces ignored, counts as true; "true", "yes" or "2" are all false.
bool Verdadeiro(const QString& v)
{
    return v.trimmed() == QLatin1String("1");
}

} // namespace

QString ComBarraBNM(const QString& pasta)
{
    // An empty folder stays empty rather than becoming "/", so a missing setting gives a relative
    // file name instead of one at the root; "a/b" becomes "a/b/" and "a/b/" is returned unchanged.
    if (pasta.isEmpty() || pasta.endsWith(QLatin1Char('/'))) return pasta;
    return pasta + QLatin1Char('/');
}

QHash<QString, QString> LeValoresBNM(const QString& arquivo)
{
    QHash<QString, QString> valores;
    QFile f(arquivo);
    // The size is checked by name before opening. A missing or oversized file yields an empty
    // table, so callers see every name as absent rather than getting an error.
    if (f.size() > TamanhoMaximoValores || !f.open(QIODevice::ReadOnly)) return valores;
    const QList<QByteArray> linhas = f.readAll().split('\n');
    for (QByteArray linha : linhas) {
        // Files written with CRLF lose the CR here, so "porta=80\r" gives "80".
        if (linha.endsWith('\r')) linha.chop(1);
        const qsizetype igual = linha.indexOf('=');
        // Lines without "=" and lines starting with it (an empty name) are skipped. Everything
        // after the first "=" is the value, so "senha=a=b" gives "a=b".
        if (igual <= 0) continue;
        const QString nome = QString::fromUtf8(linha.left(igual)).trimmed().toLower();
        // Names are trimmed and lowered but values keep their spaces; when a name repeats, the
        // first line wins.
        if (!valores.contains(nome)) valores.insert(nome, QString::fromUtf8(linha.mid(igual + 1)));
    }
    return valores;
}

Resultado<ParametrosBNM> LeParametrosBNM(const QString& arquivo)
{
    if (!QFileInfo::exists(arquivo))
        return Falha(QStringLiteral("Arquivo de parâmetros não encontrado: ") + arquivo);
    const QHash<QString, QString> v = LeValoresBNM(arquivo);
    // The file is removed right after reading and before validation, so a file with a bad number
    // is gone too, and a second call reports it missing.
    QFile::remove(arquivo);
    ParametrosBNM p;
    bool ok = false;
    // toInt with ok fails on blank or non-numeric text, so a missing "Software" line ends the
    // call.
    p.software = v.value(QStringLiteral("software")).trimmed().toInt(&ok);
    if (!ok) return Falha(QStringLiteral("\"Software\" não é um número válido."));
    p.handleAplicacao = v.value(QStringLiteral("handleaplicacao")).trimmed().toULongLong(&ok);
    if (!ok) return Falha(QStringLiteral("\"HandleAplicacao\" não é um número válido."));
    auto t = [&v](const char* nome) { return v.value(QString::fromLatin1(nome)); };
    p.solucao = t("solucao");
    p.cnpj = t("cnpj");
    p.versao = t("versao");
    p.telefone = t("telefone");
    p.usaNFe = Verdadeiro(t("usanfe"));
    p.usaNFC = Verdadeiro(t("usanfc"));
    p.usaNFS = Verdadeiro(t("usanfs"));
    p.usaCupom = Verdadeiro(t("usacupom"));
    p.maquina = t("maquina");
    p.empresa = t("empresa");
    p.cidade = t("cidade");
    p.uf = t("uf");
    p.pathBDUsuario = t("pathbdusuario");
    p.pasta = ComBarraBNM(t("pathbd_bnm"));
    // Unlike the two required numbers, these fall back to 0 on bad text, and a negative last
    // register such as -5 is raised to 0.
    p.bannerAtual = t("banneratual").trimmed().toInt();
    p.ultimoRegistro = qMax(0, t("ultimoregistro").trimmed().toInt());
    p.homologacao = Verdadeiro(t("homologacao"));
    p.servidor = t("servidor").trimmed();
    return p;
}

QString EnderecoBNM(InterfaceBNM interface, const QString& servidor, bool homologacao)
{
    // Homologation overrides whatever server is set. Example: servidor " srv " without
    // homologation gives "srv/dalvex.dll/soap/IMsgs".
    QString base = homologacao ? QStringLiteral("http://localhost/dalvex/") : servidor.trimmed();
    if (base.isEmpty()) return {};
    if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
    return base + (interface == InterfaceBNM::IMsgs ? QStringLiteral("dalvex.dll/soap/IMsgs")
                                                    : QStringLiteral("dalvex.dll/soap/IConU"));
}

QString ProxyBNM::hostPorta() const
{
    // Only a port that is blank after trimming is dropped; otherwise the port text is appended as
    // stored.
    return porta.trimmed().isEmpty() ? endereco : endereco + QLatin1Char(':') + porta;
}

std::optional<ProxyBNM> LeProxyBNM(const QString& pasta)
{
    const QString arquivo = ComBarraBNM(pasta) + QLatin1String(ArquivoProxyBNM);
    if (!QFileInfo::exists(arquivo)) return std::nullopt;
    const QHash<QString, QString> v = LeValoresBNM(arquivo);
    ProxyBNM p;
    p.endereco = v.value(QStringLiteral("endereco")).trimmed();
    p.porta = v.value(QStringLiteral("porta")).trimmed();
    p.usuario = v.value(QStringLiteral("usuario"));
    p.senha = v.value(QStringLiteral("senha"));
    // The keyring is consulted only when the file has a user but no password; a password in the
    // file takes precedence.
    if (p.senha.isEmpty() && !p.usuario.isEmpty()) p.senha = LeSenhaProxyBNM(arquivo);
    return p;
}

Resultado<> GravaProxyBNM(const QString& pasta, const ProxyBNM& proxy)
{
    const QString arquivo = ComBarraBNM(pasta) + QLatin1String(ArquivoProxyBNM);
    // The password stays out of the file when the keyring takes it.
    const bool noCofre = proxy.senha.isEmpty() || GravaSenhaProxyBNM(arquivo, proxy.senha);
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly)) return Falha(f.errorString());
    // Permissions are set to owner-only before any content is written, and set again after commit
    // on the final name, because commit replaces the file.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QByteArray texto = "endereco=" + proxy.endereco.toUtf8() + "\r\nporta=" + proxy.porta.toUtf8() +
                       "\r\nusuario=" + proxy.usuario.toUtf8() +
                       "\r\nsenha=" + (noCofre ? QByteArray() : proxy.senha.toUtf8()) + "\r\n";
    f.write(texto);
    // QSaveFile writes to a temporary file and renames it on commit, so a failure leaves the
    // previous proxy file intact.
    if (!f.commit()) return Falha(f.errorString());
    QFile::setPermissions(arquivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return {};
}

Resultado<> RegistraLogBNM(const QString& pasta, const QString& rotulo, const QString& erro,
                           const QDateTime& quando)
{
    const QString arquivo = ComBarraBNM(pasta) + QStringLiteral("orvane.log");
    QStringList linhas;
    {
        QFile f(arquivo);
        // A missing log is not an error: the file stays closed and the log starts empty.
        if (f.exists() && !f.open(QIODevice::ReadOnly | QIODevice::Text))
            return Falha(QStringLiteral("Não foi possível ler o log: ") + f.errorString());
        if (f.isOpen()) {
            linhas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
            // Without this, the trailing newline written on every save would appear as an empty
            // last entry.
            if (!linhas.isEmpty() && linhas.last().isEmpty()) linhas.removeLast();
        }
    }
    QString texto = erro;
    // Line breaks in the message become spaces, so each entry stays on one line and the line count
    // below stays exact.
    texto.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    linhas.prepend(quando.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) + QLatin1Char(' ') + rotulo +
                   QStringLiteral(" > ") + texto);
    // The new entry is first, so trimming from the end drops the oldest; with 1000 lines already
    // present, one is discarded per call.
    while (linhas.size() > LinhasLogBNM)
        linhas.removeLast();
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly))
        return Falha(QStringLiteral("Não foi possível gravar o log: ") + f.errorString());
    f.write((linhas.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    if (!f.commit()) return Falha(QStringLiteral("Não foi possível gravar o log: ") + f.errorString());
    return {};
}

Resultado<QString> PastaTemporariaBNM()
{
    // Per user, so one user's files cannot be planted for another. The folder itself is checked,
    // never what a link in its place points to (the system temporary folder is open to all).
    const QString pasta =
        QDir::tempPath() + QStringLiteral("/tmpZELN-") + qEnvironmentVariable("USER", QStringLiteral("u"));
    const QByteArray nome = QFile::encodeName(pasta);
    // Mode 0700 applies only when this call creates the folder. An existing folder (EEXIST) goes
    // on to the checks below; any other mkdir error ends the call here.
    if (::mkdir(nome.constData(), S_IRWXU) != 0 && errno != EEXIST)
        return Falha(QStringLiteral("Não foi possível criar a pasta temporária ") + pasta);
    // O_NOFOLLOW makes open fail on a symbolic link. fstat on the descriptor then inspects the
    // very object that was opened, not a path that could be swapped in between.
    const int fd = ::open(nome.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat info
    {
    };
    const bool nossa =
        fd >= 0 && ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid();
    // When the mode is not exactly 0700 it is tightened through the descriptor (0755 becomes
    // 0700). The folder is accepted only if that succeeds.
    const bool fechada = nossa && ((info.st_mode & 0777) == S_IRWXU || ::fchmod(fd, S_IRWXU) == 0);
    if (fd >= 0) ::close(fd);
    if (!nossa)
        return Falha(QStringLiteral("A pasta temporária ") + pasta +
                     QStringLiteral(" não pertence ao usuário."));
    if (!fechada)
        return Falha(QStringLiteral("Não foi possível fechar a pasta temporária ") + pasta +
                     QStringLiteral(" a outros usuários."));
    return pasta + QLatin1Char('/');
}

QString PastaPadraoBNM()
{
    // The environment variable replaces the data location entirely, so "/d" gives "/d/BNM/".
    QString dados = qEnvironmentVariable("BIBLIATESSAR_DADOS");
    if (dados.isEmpty())
        dados = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                QStringLiteral("/BibliaTessar/");
    return ComBarraBNM(dados) + QStringLiteral("BNM/");
}

QString PastaBibliotecaBNM()
{
    Dl_info info{};
    // dladdr on a function of this library names the shared object that contains it, whatever the
    // program's path. Failure yields an empty folder.
    if (dladdr(reinterpret_cast<void*>(&PastaBibliotecaBNM), &info) == 0 || !info.dli_fname) return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath() + QLatin1Char('/');
}

QString PastaArquivosBNM()
{
    const QString pasta = PastaBibliotecaBNM();
    // A build tree keeps parametros.ini beside the library. For <prefix>/lib/bibliatessar/ the
    // fallback is <prefix>/share/bibliatessar/. When neither has the file, the library's own
    // folder is returned.
    if (pasta.isEmpty() || QFileInfo::exists(pasta + QStringLiteral("parametros.ini"))) return pasta;
    const QString instalada =
        QDir::cleanPath(pasta + QStringLiteral("../../share/bibliatessar")) + QLatin1Char('/');
    return QFileInfo::exists(instalada + QStringLiteral("parametros.ini")) ? instalada : pasta;
}

QString ServidorPadraoBNM()
{
    // The settings file of the program.
    const QString ini = PastaArquivosBNM() + QStringLiteral("parametros.ini");
    // With no settings file there is no default server, and EnderecoBNM then returns empty in
    // production mode.
    if (!QFileInfo::exists(ini)) return {};
    QSettings s(ini, QSettings::IniFormat);
    // Reads the key Endereco in the [Servicos] section.
    return s.value(QStringLiteral("Servicos/Endereco")).toString().trimmed();
}
