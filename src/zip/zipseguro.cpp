#include "zip/zipseguro.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>

namespace {

// The unzip running now, for a signal handler that must stop it before cleaning up.
volatile std::sig_atomic_t g_pidUnzip = 0;

// The exit codes of unzip's manual that a user can act on.
QString MotivoCodigoUnzip(int codigo)
{
    switch (codigo) {
    case 2:
    case 3:
        return QStringLiteral("o arquivo zip está corrompido");
    case 4:
    case 5:
    case 6:
    case 7:
        return QStringLiteral("faltou memória para descompactar");
    case 9:
        return QStringLiteral("o arquivo não é um zip");
    case 50:
        return QStringLiteral("o disco ficou cheio");
    case 51:
        return QStringLiteral("o arquivo zip terminou antes do esperado");
    case 80:
        return QStringLiteral("a descompactação foi interrompida");
    case 81:
        return QStringLiteral("o arquivo usa uma compressão ou criptografia que o unzip não conhece");
    case 82:
        return QStringLiteral("a senha do arquivo está errada");
    default:
        return {};
    }
}

// What unzip printed on its standard output.
Resultado<QByteArray> RodaUnzip(const QStringList& argumentos, int limiteMs, bool limitaArquivos)
{
    const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    if (unzip.isEmpty()) {
        return Falha(QStringLiteral("O programa unzip não foi encontrado. Instale o pacote \"unzip\"."));
    }
    QProcess p;
    p.setStandardInputFile(QProcess::nullDevice());
    if (limitaArquivos) {
        // A lying size in the archive cannot fill the disk: the kernel stops any single file
        // at the limit.
        p.setChildProcessModifier([] {
            const rlimit limite{static_cast<rlim_t>(TamanhoMaximoZip), static_cast<rlim_t>(TamanhoMaximoZip)};
            setrlimit(RLIMIT_FSIZE, &limite);
        });
    }
    p.start(unzip, argumentos);
    if (!p.waitForStarted()) {
        return Falha(QStringLiteral("Não foi possível executar o unzip: ") + p.errorString());
    }
    g_pidUnzip = static_cast<std::sig_atomic_t>(p.processId());
    const bool terminou = p.waitForFinished(limiteMs);
    g_pidUnzip = 0;
    if (!terminou) {
        p.kill();
        p.waitForFinished();
        return Falha(QStringLiteral("O unzip demorou demais e foi interrompido."));
    }
    const QByteArray saida = p.readAllStandardOutput();
    if (p.exitStatus() != QProcess::NormalExit)
        return Falha(QStringLiteral("o unzip foi interrompido (%1)").arg(p.errorString()));
    if (p.exitCode() != 0) {
        // unzip writes most of its complaints to standard output.
        QString motivo = QString::fromLocal8Bit(p.readAllStandardError()).simplified();
        if (motivo.isEmpty()) motivo = QString::fromLocal8Bit(saida).simplified().right(300);
        const QString codigo = MotivoCodigoUnzip(p.exitCode());
        if (!codigo.isEmpty())
            motivo = motivo.isEmpty() ? codigo : codigo + QStringLiteral(" (") + motivo + QLatin1Char(')');
        if (motivo.isEmpty()) motivo = QStringLiteral("o unzip terminou com o código %1").arg(p.exitCode());
        return Falha(motivo);
    }
    return saida;
}

QList<QByteArray> Linhas(const QByteArray& texto)
{
    QList<QByteArray> linhas = texto.split('\n');
    if (!linhas.isEmpty() && linhas.last().isEmpty()) linhas.removeLast();
    return linhas;
}

} // namespace

bool NomeEntradaZipSeguro(const QByteArray& nome)
{
    if (nome.isEmpty() || nome.startsWith('/')) return false;
    for (const char c : nome) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f || c == '\\') return false;
    }
    for (const QByteArray& parte : nome.split('/'))
        if (parte == "..") return false;
    return true;
}

Resultado<> ExtraiZipSeguro(const QString& arquivoZip, const QString& pasta)
{
    auto falha = [](const QString& texto) { return Falha(texto); };
    const QString zip = QFileInfo(arquivoZip).absoluteFilePath();
    const QString naoZip = QStringLiteral("O arquivo \"%1\" não é um arquivo zip válido.").arg(arquivoZip);

    // Names come from the one-per-line listing; type, size and encryption from the long one
    // (same order). Both must agree before anything is unpacked.
    const Resultado<QByteArray> nomes = RodaUnzip({QStringLiteral("-Z1"), zip}, 30000, false);
    if (!nomes.ok())
        return falha(nomes.erro().startsWith(QLatin1String("O programa")) ? nomes.erro() : naoZip);
    const Resultado<QByteArray> detalhes =
        RodaUnzip({QStringLiteral("-Z"), QStringLiteral("-T"), zip}, 30000, false);
    if (!detalhes.ok()) return falha(naoZip);

    const QList<QByteArray> entradas = Linhas(*nomes);
    if (entradas.isEmpty()) return falha(QStringLiteral("O arquivo \"%1\" está vazio.").arg(arquivoZip));
    if (entradas.size() > EntradasMaximasZip)
        return falha(QStringLiteral("O arquivo \"%1\" tem entradas demais (mais de %2).")
                         .arg(arquivoZip)
                         .arg(EntradasMaximasZip));

    // "-rw-r--r--  3.0 unx  1124 tx defN 20171113.203200 nome"
    static const QRegularExpression linhaLonga(
        QStringLiteral("^(\\S+)\\s+\\S+\\s+\\S+\\s+(\\d+)\\s+(\\S\\S)\\s+\\S+\\s+\\d{8}\\.\\d{6} (.*)$"));
    QList<QByteArray> longas;
    for (const QByteArray& l : Linhas(*detalhes))
        if (linhaLonga.match(QString::fromLatin1(l)).hasMatch()) longas << l;
    if (longas.size() != entradas.size()) return falha(naoZip);

    qint64 total = 0;
    for (qsizetype i = 0; i < entradas.size(); ++i) {
        const QByteArray& nome = entradas[i];
        const QRegularExpressionMatch m = linhaLonga.match(QString::fromLatin1(longas[i]));
        if (m.captured(4).toLatin1() != nome) return falha(naoZip);
        if (!NomeEntradaZipSeguro(nome))
            return falha(QStringLiteral("O arquivo \"%1\" tem uma entrada com caminho inseguro: \"%2\".")
                             .arg(arquivoZip, QString::fromUtf8(nome)));
        // '?': an entry without file-type bits, as some zip writers leave them; unzip makes it a
        // plain file (or a folder, by its trailing slash). Links carry their own type bits.
        const QChar tipo = m.captured(1).at(0);
        if (tipo != QLatin1Char('-') && tipo != QLatin1Char('d') && tipo != QLatin1Char('?'))
            return falha(QStringLiteral("O arquivo \"%1\" tem uma entrada que não é arquivo nem pasta "
                                        "(por exemplo, um link): \"%2\".")
                             .arg(arquivoZip, QString::fromUtf8(nome)));
        if (m.captured(3).at(0).isUpper())
            return falha(QStringLiteral("O arquivo \"%1\" está protegido por senha.").arg(arquivoZip));
        total += m.captured(2).toLongLong();
        if (total > TamanhoMaximoZip)
            return falha(QStringLiteral("O conteúdo do arquivo \"%1\" passa do limite de %2 MiB.")
                             .arg(arquivoZip)
                             .arg(TamanhoMaximoZip / (1024 * 1024)));
    }

    const Resultado<QByteArray> extracao = RodaUnzip(
        {QStringLiteral("-qq"), QStringLiteral("-o"), zip, QStringLiteral("-d"), pasta}, 300000, true);
    if (!extracao.ok())
        return falha(QStringLiteral("Não foi possível descompactar o arquivo \"%1\": %2")
                         .arg(arquivoZip, extracao.erro()));

    // What landed must match what was checked.
    total = 0;
    QDirIterator it(pasta, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (info.isSymLink())
            return falha(
                QStringLiteral("O arquivo \"%1\" criou um link ao ser descompactado.").arg(arquivoZip));
        total += info.isFile() ? info.size() : 0;
    }
    if (total > TamanhoMaximoZip)
        return falha(QStringLiteral("O conteúdo do arquivo \"%1\" passa do limite de %2 MiB.")
                         .arg(arquivoZip)
                         .arg(TamanhoMaximoZip / (1024 * 1024)));
    return {};
}

void EncerraExtracaoEmAndamento()
{
    const pid_t pid = static_cast<pid_t>(g_pidUnzip);
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}
