/*
 * Builds the Bible database and the system database from a SWORD module, and also serves as the
 * entry point of a separate process that only reads a module. ConstroiBancos checks the options
 * and creates any missing destination folders. It then creates both databases under temporary
 * names, unpacks a zipped module, reads and checks the text, and writes, syncs and renames both
 * files over their final names. Every path it makes goes into the fixed table g_limpeza, which the
 * handler installed by PreparaLimpezaAoInterromper empties in reverse on SIGTERM, SIGINT or
 * SIGHUP. The scoped objects undo the same paths on an ordinary failure and unregister them as
 * they are handed over. ExecutaLeituraModulo parses argument pairs, caps memory and CPU time,
 * reads the module, and writes progress lines and a length-prefixed serialized result to standard
 * output.
 */
#include "banco/construtor/construtor.h"

#include "banco/catalogopesquisa.h"
#include "banco/conexao.h"
#include "banco/construtor/gravaversiculos.h"
#include "banco/construtor/leitormodulo.h"
#include "banco/construtor/modulosword.h"
#include "banco/esquema.h"
#include "banco/modulobiblia.h"
#include "banco/sql.h"
#include "biblia/livros.h"
#include "zip/zipseguro.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

// Both temporary databases are opened under these names by CriaBanco, written through them by
// GravaBiblia and GravaSistema, and closed by FechaBanco before they are synced.
const QString kConexaoBiblia = QStringLiteral("construtorBiblia");
const QString kConexaoSistema = QStringLiteral("construtorSistema");

// What an interrupted run must remove, kept where a signal handler can reach it without
// allocating: files and folders in the order they were made (removed in reverse).
struct ItemLimpeza
{
    // Holds the path in the filesystem encoding with its terminating zero, so the handler can pass
    // it straight to unlink or rmdir; an empty first byte marks an entry cleared by
    // EsqueceLimpeza.
    char caminho[4096];
    bool pasta;
};
// Registrations beyond 256 entries are dropped, and those paths are left to the ordinary scoped
// cleanup.
constexpr int kItensLimpeza = 256;
ItemLimpeza g_limpeza[kItensLimpeza];
// Raised only after the slot has been written; the handler walks slots from this count minus one
// down to 0.
volatile std::sig_atomic_t g_itensLimpeza = 0;

void RegistraLimpeza(const QString& caminho, bool pasta)
{
    const QByteArray c = QFile::encodeName(caminho);
    const int n = g_itensLimpeza;
    // The check uses >= because the copy includes the terminating zero: a 4095-byte path fits
    // exactly, while a 4096-byte one is not registered.
    if (n >= kItensLimpeza || c.size() >= qsizetype(sizeof g_limpeza[0].caminho)) return;
    std::memcpy(g_limpeza[n].caminho, c.constData(), size_t(c.size()) + 1);
    g_limpeza[n].pasta = pasta;
    g_itensLimpeza = n + 1;
}

// Entries are blanked instead of removed, so the count never shrinks and indices stay stable;
// every duplicate registration of the path is cleared.
void EsqueceLimpeza(const QString& caminho)
{
    const QByteArray c = QFile::encodeName(caminho);
    for (int i = 0; i < g_itensLimpeza; ++i)
        if (c == g_limpeza[i].caminho) g_limpeza[i].caminho[0] = 0;
}

// A folder and what it holds, for a signal that came while the archive was still being unpacked
// into it (its files were not registered yet). Fixed buffers; opendir is the one call that may allocate, and
// the process ends right after.
void RemoveArvoreAoInterromper(const char* caminho, int profundidade)
{
    // An empty or already removed folder ends at the first rmdir; any error other than ENOTEMPTY
    // also returns without descending, and nesting deeper than 32 levels is not followed.
    if (::rmdir(caminho) == 0 || errno != ENOTEMPTY || profundidade > 32) return;
    if (DIR* d = ::opendir(caminho)) {
        while (const dirent* e = ::readdir(d)) {
            if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
            char filho[4096];
            // A name whose joined path would be truncated is skipped, so nothing is unlinked under
            // a wrong path.
            if (std::snprintf(filho, sizeof filho, "%s/%s", caminho, e->d_name) >= int(sizeof filho))
                continue;
            // Trying unlink first avoids a stat call: only an entry that turns out to be a
            // directory (EISDIR) is descended into.
            if (::unlink(filho) != 0 && errno == EISDIR) RemoveArvoreAoInterromper(filho, profundidade + 1);
        }
        ::closedir(d);
    }
    ::rmdir(caminho);
}

// Removes the newest entries first, so files and subfolders go before the folders that hold them.
// It then restores the default action and raises the signal again, so the process still ends with
// that signal's usual status.
extern "C" void LimpaAoReceberSinal(int sinal)
{
    EncerraLeituraModulo();
    for (int i = g_itensLimpeza - 1; i >= 0; --i) {
        // Skips entries cleared by EsqueceLimpeza, such as databases already renamed to their
        // final names.
        if (!g_limpeza[i].caminho[0]) continue;
        if (g_limpeza[i].pasta)
            RemoveArvoreAoInterromper(g_limpeza[i].caminho, 0);
        else
            ::unlink(g_limpeza[i].caminho);
    }
    std::signal(sinal, SIG_DFL);
    std::raise(sinal);
}

// Files and folders unpacked under pasta, so that a signal can remove them.
void RegistraConteudo(const QString& pasta)
{
    QStringList pastas, arquivos;
    // Hidden and system entries are included so nothing unpacked is missed; a symlink to a folder
    // goes in the file list, so unlink removes the link and never its target.
    QDirIterator it(pasta, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.nextFileInfo());
        (info.isDir() && !info.isSymLink() ? pastas : arquivos) << info.absoluteFilePath();
    }
    // Parents sort before their children, so reverse removal empties a folder before it.
    pastas.sort();
    for (const QString& p : std::as_const(pastas))
        RegistraLimpeza(p, true);
    // Files are registered after every folder, so reverse removal unlinks them before any folder's
    // rmdir is tried.
    for (const QString& a : std::as_const(arquivos))
        RegistraLimpeza(a, false);
}

bool ProcessoVivo(qint64 pid)
{
    // Signal 0 only probes for the process. EPERM means a process with that number exists under
    // another user, so it still counts as alive; a number of 0 or less is never alive.
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

// The databases under construction: closed and removed unless they reached their final names.
class BancosTemporarios
{
public:
    // Runs on every return from ConstroiBancos: it closes both connections, then deletes each
    // temporary still listed with its -journal file and drops them from the signal table.
    ~BancosTemporarios()
    {
        FechaBanco(kConexaoBiblia);
        FechaBanco(kConexaoSistema);
        for (const QString& c : std::as_const(m_caminhos)) {
            QFile::remove(c);
            QFile::remove(c + QStringLiteral("-journal"));
            EsqueceLimpeza(c);
            EsqueceLimpeza(c + QStringLiteral("-journal"));
        }
    }
    // The journal is registered as well, so a signal during writing removes it together with the
    // database.
    void adiciona(const QString& caminho)
    {
        m_caminhos << caminho;
        RegistraLimpeza(caminho, false);
        RegistraLimpeza(caminho + QStringLiteral("-journal"), false);
    }
    // Called after a successful rename; from then on the destructor must not delete the file,
    // which now carries the final name.
    void entregue(const QString& caminho)
    {
        m_caminhos.removeAll(caminho);
        EsqueceLimpeza(caminho);
    }

private:
    QStringList m_caminhos;
};

// Example: pid 4242 and a random number 0x0a1b2c3d give ".BibliaTessar.db.4242-0a1b2c3d.tmp", a
// hidden name with the random part zero-padded to 8 hex digits, which the pattern in
// LimpaRestosDeExecucoes matches.
QString NomeTemporario(const QDir& pasta, const QString& nome)
{
    // The process number lets a later run tell a leftover from a run still going.
    return pasta.absoluteFilePath(QStringLiteral(".%1.%2-%3.tmp")
                                      .arg(nome)
                                      .arg(QCoreApplication::applicationPid())
                                      .arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0')));
}

// The builder writes with synchronous=OFF; the file must be on disk before its rename makes it
// the database.
bool Sincroniza(const QString& caminho)
{
    // Also used on the destination folder, which opens read-only; open or fsync failing gives
    // false. O_CLOEXEC keeps the descriptor out of any child started meanwhile.
    const int fd = ::open(QFile::encodeName(caminho).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

Resultado<> Renomeia(const QString& de, const QString& para)
{
    std::error_code ec;
    // Both names are in the same folder, so rename replaces an existing final file in one step;
    // the error text comes from the system in the local encoding.
    std::filesystem::rename(QFile::encodeName(de).toStdString(), QFile::encodeName(para).toStdString(), ec);
    if (ec) return Falha(QString::fromLocal8Bit(ec.message().c_str()));
    return {};
}

Resultado<> Executa(const QString& conexao, const QString& sql, const QVariantList& valores = {})
{
    return ExecutaSQL(sql, valores, conexao);
}

Resultado<> GravaBiblia(const BibliaModulo& b, const QString& conexao)
{
    // Nothing reads the file until it is renamed, so durability is bought once, at the end.
    for (const char* pragma : {"PRAGMA journal_mode=MEMORY", "PRAGMA synchronous=OFF"})
        if (const Resultado<> r = Executa(conexao, QString::fromLatin1(pragma)); !r) return r;
    if (const Resultado<> r = CriaEsquema(conexao); !r) return r;

    Transacao t(conexao);
    if (!t.iniciada()) return Falha(t.erro());
    if (const Resultado<> r = GravaTextoModulo(b, conexao); !r) return r;
    {
        InformacoesModulo info;
        info.nome = b.nome;
        info.descricao = b.descricao;
        info.versao = b.versao;
        info.licenca = b.licenca;
        info.versificacao = b.versificacao;
        info.idioma = b.idioma;
        info.copyright = b.copyright;
        info.livrosSemTexto = LivrosSemTexto(b);
        if (const Resultado<> r = GravaInformacoesModulo(info, conexao); !r) return r;
    }
    if (const Resultado<> r = InsereCatalogoPesquisa(conexao); !r) return r;
    // A first user without a password, so that a computer that asks no login can start; the
    // users counter continues after it.
    if (const Resultado<> r = Executa(
            conexao, QStringLiteral("insert into usuarios (codigo, login, senha, nome) values (?, ?, ?, ?)"),
            {1, QStringLiteral("USUARIO"), QStringLiteral(""), QStringLiteral("Usuário")});
        !r)
        return r;
    // Records 1 as the last code given out in usuarios, matching the user inserted just above.
    if (const Resultado<> r =
            Executa(conexao, QStringLiteral("insert into codigos (tabela, usuario, codigo) values (?, ?, ?)"),
                    {QStringLiteral("usuarios"), 0, 1});
        !r)
        return r;
    if (const Resultado<> r =
            Executa(conexao, QStringLiteral("update configGlobal set versao = ?"), {VersaoBancoAtual});
        !r)
        return r;
    if (const Resultado<> r = t.confirma(); !r) return r;

    // Checked after the commit, so a verse lost without an error still fails the build. For
    // example, 31102 verses read but 31101 counted gives "O banco recebeu 31101 versículos de
    // 31102."
    const qint64 gravados =
        PegaInteiroSQL(QStringLiteral("select count(*) from biblia"), {}, conexao).valorOu({});
    if (gravados != static_cast<qint64>(b.versiculos.size()))
        return Falha(
            QStringLiteral("O banco recebeu %1 versículos de %2.").arg(gravados).arg(b.versiculos.size()));
    // Both run outside the transaction, as SQLite does not allow VACUUM inside one; VACUUM
    // rewrites the file compactly before it is synced.
    if (const Resultado<> r = Executa(conexao, QStringLiteral("ANALYZE")); !r) return r;
    return Executa(conexao, QStringLiteral("VACUUM"));
}

// The system database holds a single key/value table whose only row is the schema version, stored
// as text.
Resultado<> GravaSistema(const QString& conexao)
{
    if (const Resultado<> r =
            Executa(conexao, QStringLiteral("create table sistema (chave text primary key, valor text)"));
        !r)
        return r;
    return Executa(conexao, QStringLiteral("insert into sistema (chave, valor) values (?, ?)"),
                   {QStringLiteral("versao"), QString::number(VersaoBancoAtual)});
}

} // namespace

Resultado<> GravaTextoModulo(const BibliaModulo& b, const QString& conexao,
                             const std::function<bool(int feito, int total)>& progresso)
{
    const int total = int(b.versiculos.size());
    {
        QSqlQuery q =
            CriaQuery(QStringLiteral("insert into livros (codigo, livro, nome, capitulos, versiculos, "
                                     "testamento) values (?, ?, ?, ?, ?, ?)"),
                      {}, conexao);
        // One prepared statement is rebound and executed for each book.
        for (int i = 0; i < NumeroLivros; ++i) {
            const Livro& l = TabelaLivros[i];
            q.bindValue(0, l.codigo);
            q.bindValue(1, SiglaLivro(l));
            q.bindValue(2, NomeLivro(l));
            q.bindValue(3, b.livros[i].capitulos);
            q.bindValue(4, b.livros[i].versiculos);
            q.bindValue(5, l.testamento);
            if (!q.exec()) return Falha(TextoErroSQL(q));
        }
    }
    const Resultado<bool> gravou = GravaVersiculos(b, QStringLiteral("biblia"), conexao, progresso);
    if (!gravou) return gravou.falha();
    if (!*gravou) return Falha(QStringLiteral("A gravação foi cancelada."));
    // GravaVersiculos reports only at multiples of 2,000, so this final call completes the count:
    // with 31102 verses the last report there is 30000, and this one reports 31102 of 31102.
    if (progresso && !progresso(total, total)) return Falha(QStringLiteral("A gravação foi cancelada."));
    return {};
}

Resultado<BancosConstruidos> ConstroiBancos(const OpcoesConstrutor& opcoes)
{
    BancosConstruidos r;
    auto falha = [](const QString& texto) { return Falha(texto); };
    if (opcoes.modulo.isEmpty()) return falha(QStringLiteral("O módulo não foi informado."));
    if (opcoes.destino.isEmpty()) return falha(QStringLiteral("A pasta de destino não foi informada."));
    if (opcoes.senha.isEmpty()) return falha(QStringLiteral("A senha dos bancos não foi informada."));

    const QFileInfo modulo(opcoes.modulo);
    if (!modulo.exists()) return falha(QStringLiteral("O módulo \"%1\" não existe.").arg(opcoes.modulo));

    const QFileInfo destino(opcoes.destino);
    if (destino.exists() && !destino.isDir())
        return falha(QStringLiteral("O destino \"%1\" não é uma pasta.").arg(opcoes.destino));
    // Folders this run creates are removed again when it fails.
    QStringList criadas;
    // Walks up from the destination and collects each missing ancestor until it reaches an
    // existing folder or the root; prepend keeps the outermost first. For example, with only /a
    // existing, /a/b/c gives [/a/b, /a/b/c].
    for (QFileInfo f(QFileInfo(opcoes.destino).absoluteFilePath()); !f.exists() && !f.isRoot();
         f = QFileInfo(f.absolutePath()))
        criadas.prepend(f.absoluteFilePath());
    struct PastasCriadas
    {
        QStringList pastas;
        bool manter = false;
        // Runs deepest first; QDir::rmdir removes only empty folders, so a folder that came to
        // hold other files stays. Each path is unregistered whether or not it is kept.
        ~PastasCriadas()
        {
            for (qsizetype i = pastas.size() - 1; i >= 0; --i) {
                EsqueceLimpeza(pastas[i]);
                if (!manter) QDir().rmdir(pastas[i]);
            }
        }
    } pastasCriadas;
    if (!QDir().mkpath(opcoes.destino))
        return falha(QStringLiteral("Não foi possível criar a pasta de destino \"%1\".").arg(opcoes.destino));
    // Assigned only once mkpath has succeeded.
    pastasCriadas.pastas = criadas;
    for (const QString& c : std::as_const(criadas))
        RegistraLimpeza(c, true);
    const QDir pasta(opcoes.destino);
    // Clears temporaries of dead earlier runs in this folder before the final names are checked.
    LimpaRestosDeExecucoes(pasta.absolutePath());
    r.bancoBiblia = pasta.absoluteFilePath(NomeBancoBiblia);
    r.bancoSistema = pasta.absoluteFilePath(NomeBancoSistema);
    for (const QString& final : {r.bancoBiblia, r.bancoSistema}) {
        const QFileInfo info(final);
        if (info.isDir()) return falha(QStringLiteral("\"%1\" é uma pasta.").arg(final));
        if (info.exists() && !opcoes.substituir)
            return falha(QStringLiteral("O arquivo \"%1\" já existe (para substituí-lo, use --substituir).")
                             .arg(final));
    }

    // Both files are created first: an unwritable destination fails before the module is read.
    BancosTemporarios temporarios;
    const QString tmpBiblia = NomeTemporario(pasta, NomeBancoBiblia);
    const QString tmpSistema = NomeTemporario(pasta, NomeBancoSistema);
    for (const auto& [caminho, conexao] :
         {std::pair{tmpBiblia, kConexaoBiblia}, std::pair{tmpSistema, kConexaoSistema}}) {
        const Resultado<> a = CriaBanco(conexao, caminho, opcoes.senha);
        if (!a.ok())
            return falha(QStringLiteral("Não foi possível gravar na pasta de destino \"%1\": %2")
                             .arg(opcoes.destino, a.erro()));
        // Registered only after creation succeeded, together with its journal.
        temporarios.adiciona(caminho);
    }

    QString pastaModulo = modulo.absoluteFilePath();
    std::optional<QTemporaryDir> extraido;
    // Anything that is not a folder is treated as a zip archive. It is unpacked into a folder
    // named with this process number, which lets a later LimpaRestosDeExecucoes tell whether its
    // owner is still running.
    if (!modulo.isDir()) {
        extraido.emplace(QDir::temp().filePath(
            QStringLiteral("bibliatessar-db-%1-XXXXXX").arg(QCoreApplication::applicationPid())));
        // The folder is registered before unpacking, so a signal in the middle of it removes the
        // whole tree through RemoveArvoreAoInterromper.
        RegistraLimpeza(extraido->path(), true);
        if (!extraido->isValid())
            return falha(QStringLiteral("Não foi possível criar uma pasta temporária: %1")
                             .arg(extraido->errorString()));
        if (const Resultado<> e = ExtraiZipSeguro(modulo.absoluteFilePath(), extraido->path()); !e)
            return e.falha();
        // Once unpacked, each entry is registered on its own, so the handler can remove them with
        // plain unlink and rmdir.
        RegistraConteudo(extraido->path());
        pastaModulo = extraido->path();
    }
    const Resultado<BibliaModulo> lido =
        LeModuloBibliaIsolado(pastaModulo, opcoes.nome, {}, {}, opcoes.modulo);
    if (!lido) return lido.falha();
    const BibliaModulo& biblia = *lido;
    if (const Resultado<> v = VerificaTextoModulo(biblia, opcoes.parcial); !v) {
        QString erro = v.erro();
        // The hint about --parcial is added only when the check failed without it and some books
        // really lack text.
        if (!opcoes.parcial && !LivrosSemTexto(biblia).isEmpty())
            erro += QStringLiteral(" Para importar um módulo parcial, use --parcial.");
        if (!biblia.errosSword.isEmpty())
            erro += QStringLiteral(" Mensagens do libsword: %1")
                        .arg(biblia.errosSword.join(QStringLiteral("; ")));
        return falha(erro);
    }

    if (const Resultado<> g = GravaBiblia(biblia, kConexaoBiblia); !g)
        return falha(QStringLiteral("Não foi possível gravar o banco da Bíblia: %1").arg(g.erro()));
    if (const Resultado<> g = GravaSistema(kConexaoSistema); !g)
        return falha(QStringLiteral("Não foi possível gravar o banco do sistema: %1").arg(g.erro()));
    // The connections are closed before the sync, so the files are complete on disk when fsync
    // runs.
    FechaBanco(kConexaoBiblia);
    FechaBanco(kConexaoSistema);
    if (!Sincroniza(tmpBiblia) || !Sincroniza(tmpSistema))
        return falha(
            QStringLiteral("Não foi possível gravar os bancos no disco em \"%1\".").arg(opcoes.destino));

    // Checked again just before renaming, because a file may have appeared during the build and
    // rename would replace it without asking.
    if (!opcoes.substituir)
        for (const QString& final : {r.bancoBiblia, r.bancoSistema})
            if (QFileInfo::exists(final))
                return falha(
                    QStringLiteral("O arquivo \"%1\" já existe (para substituí-lo, use --substituir).")
                        .arg(final));
    // The system database has nothing of its own, so it goes first: a failure between the two
    // renames leaves the old Bible database whole.
    if (const Resultado<> n = Renomeia(tmpSistema, r.bancoSistema); !n)
        return falha(QStringLiteral("Não foi possível criar \"%1\": %2").arg(r.bancoSistema, n.erro()));
    temporarios.entregue(tmpSistema);
    if (const Resultado<> n = Renomeia(tmpBiblia, r.bancoBiblia); !n)
        return falha(QStringLiteral("Não foi possível criar \"%1\": %2").arg(r.bancoBiblia, n.erro()));
    temporarios.entregue(tmpBiblia);
    // Syncing the folder makes both renames durable; its result does not change the outcome.
    Sincroniza(pasta.absolutePath());
    // Created folders are kept only after both renames succeeded.
    pastasCriadas.manter = true;

    r.modulo = biblia.nome;
    r.descricao = biblia.descricao;
    r.versificacao = biblia.versificacao;
    r.versao = biblia.versao;
    r.licenca = biblia.licenca;
    r.marcacoesRemovidas = biblia.marcacoesRemovidas;
    r.titulosSalmos = biblia.titulosSalmos;
    r.livrosDeixados = biblia.livrosDeixados;
    r.livrosSemTexto = LivrosSemTexto(biblia);
    r.errosSword = biblia.errosSword;
    r.livros = NumeroLivros;
    // The chapter total is the sum over every book of the module.
    for (const LivroModulo& l : biblia.livros)
        r.capitulos += l.capitulos;
    r.versiculos = static_cast<int>(biblia.versiculos.size());
    return r;
}

void PreparaLimpezaAoInterromper()
{
    // sa_flags stays zero and the mask is empty; the same handler serves all three signals.
    struct sigaction acao
    {
    };
    acao.sa_handler = LimpaAoReceberSinal;
    sigemptyset(&acao.sa_mask);
    for (const int sinal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(sinal, &acao, nullptr);
    // An empty destination selects the branch that cleans the temporary folder.
    LimpaRestosDeExecucoes(QString());
}

void LimpaRestosDeExecucoes(const QString& destino)
{
    auto pid = [](const QRegularExpressionMatch& m) { return m.captured(1).toLongLong(); };
    if (!destino.isEmpty()) {
        // Written by an earlier run; without a process number, by a version that did not keep one.
        static const QRegularExpression temporario(
            QStringLiteral("^\\.(?:BibliaTessar|syscfn)\\.db\\.(?:(\\d+)-)?[0-9a-f]{8}\\.tmp(?:-journal)?$"));
        const QDir pasta(destino);
        for (const QString& nome : pasta.entryList(QDir::Files | QDir::Hidden)) {
            const QRegularExpressionMatch m = temporario.match(nome);
            if (m.hasMatch() && !ProcessoVivo(pid(m))) QFile::remove(pasta.filePath(nome));
        }
        return;
    }
    // Six word characters stand for the XXXXXX that QTemporaryDir replaces.
    static const QRegularExpression desempacotado(QStringLiteral("^bibliatessar-db-(\\d+)-\\w{6}$"));
    const QDir tmp = QDir::temp();
    for (const QString& nome : tmp.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QRegularExpressionMatch m = desempacotado.match(nome);
        if (!m.hasMatch() || ProcessoVivo(pid(m))) continue;
        const QFileInfo info(tmp.filePath(nome));
        // Symlinks and folders owned by other users are skipped, so recursive removal only runs on
        // this user's own folders.
        if (info.isSymLink() || info.ownerId() != ::getuid()) continue;
        QDir(info.absoluteFilePath()).removeRecursively();
    }
}

namespace {

// The program that started the reader holds the other end of its standard input: when that
// program ends, however it ends, the pipe closes and the reader cleans up and ends too.
void VigiaProcessoPai()
{
    struct stat info
    {
    };
    // Without a pipe on standard input there is no parent end to watch, so no thread is started.
    if (::fstat(STDIN_FILENO, &info) != 0 || !S_ISFIFO(info.st_mode)) return;
    // The thread discards whatever arrives and retries on EINTR. End of file or any other error
    // sends SIGTERM to this process, so the installed handler removes its files.
    std::thread([] {
        char c;
        for (;;) {
            const ssize_t n = ::read(STDIN_FILENO, &c, 1);
            if (n > 0 || (n < 0 && errno == EINTR)) continue;
            break;
        }
        ::kill(::getpid(), SIGTERM);
    }).detach();
}

void EscreveSaida(const QByteArray& dados)
{
    std::fwrite(dados.constData(), 1, size_t(dados.size()), stdout);
    // Each write is flushed so the parent sees every progress line as soon as it is produced.
    std::fflush(stdout);
}

} // namespace

int ExecutaLeituraModulo(const QStringList& argumentos)
{
    QString caminho, nome, origem;
    qint64 memoria = LimitesLeitura{}.memoriaBytes;
    int segundos = LimitesLeitura{}.segundos;
    // Arguments are read in pairs: unknown options are ignored, and a trailing option without a
    // value is dropped.
    for (qsizetype i = 0; i + 1 < argumentos.size(); i += 2) {
        const QString& opcao = argumentos[i];
        const QString& valor = argumentos[i + 1];
        if (opcao == QLatin1String("--ler-modulo"))
            caminho = valor;
        else if (opcao == QLatin1String("--nome"))
            nome = valor;
        else if (opcao == QLatin1String("--origem"))
            origem = valor;
        else if (opcao == QLatin1String("--limite-memoria"))
            memoria = valor.toLongLong();
        else if (opcao == QLatin1String("--limite-segundos"))
            segundos = valor.toInt();
    }
    // A non-numeric limit converts to 0 and ends here with the usage text and exit code 2.
    if (caminho.isEmpty() || memoria <= 0 || segundos <= 0) {
        std::fputs("Uso: bibliatessar-db --ler-modulo <arquivo.zip|pasta> [--nome N] [--origem O] "
                   "[--limite-memoria BYTES] [--limite-segundos S]\n",
                   stderr);
        return 2;
    }
    VigiaProcessoPai();
#if !defined(__SANITIZE_ADDRESS__)
    // Soft and hard address-space limits are equal; this is skipped under AddressSanitizer, which
    // reserves a very large address space.
    const rlimit limiteMemoria{static_cast<rlim_t>(memoria), static_cast<rlim_t>(memoria)};
    ::setrlimit(RLIMIT_AS, &limiteMemoria);
#endif
    // The soft CPU limit sends SIGXCPU at the given number of seconds, and the hard limit one
    // second later ends the process.
    const rlimit cpu{static_cast<rlim_t>(segundos), static_cast<rlim_t>(segundos) + 1};
    ::setrlimit(RLIMIT_CPU, &cpu);
    PreparaLimpezaAoInterromper();

    // r starts as a failure with empty text; the check before reading takes empty text to mean
    // that unpacking has not failed.
    Resultado<BibliaModulo> r = Falha(QString());
    try {
        const QFileInfo info(caminho);
        std::optional<QTemporaryDir> extraido;
        QString pasta = info.absoluteFilePath();
        if (!info.exists()) {
            r = Falha(QStringLiteral("O módulo \"%1\" não existe.").arg(origem.isEmpty() ? caminho : origem));
        } else if (!info.isDir()) {
            extraido.emplace(QDir::temp().filePath(
                QStringLiteral("bibliatessar-db-%1-XXXXXX").arg(QCoreApplication::applicationPid())));
            if (!extraido->isValid()) {
                r = Falha(QStringLiteral("Não foi possível criar uma pasta temporária: %1")
                              .arg(extraido->errorString()));
            } else {
                RegistraLimpeza(extraido->path(), true);
                OpcoesExtracao opcoes;
                qint64 avisado = -1;
                opcoes.progresso = [&avisado](qint64 feito, qint64 total) {
                    // Reports on the first call, then whenever at least 262144 bytes have passed
                    // since the last report, and at the end. From a report at 100000, 300000 is
                    // skipped and 400000 is reported; returning true never cancels.
                    if (avisado < 0 || feito - avisado >= 256 * 1024 || feito == total) {
                        avisado = feito;
                        EscreveSaida("progresso descompactando " + QByteArray::number(feito) + ' ' +
                                     QByteArray::number(total) + '\n');
                    }
                    return true;
                };
                if (const Resultado<> e = ExtraiZipSeguro(info.absoluteFilePath(), extraido->path(), opcoes);
                    !e)
                    r = e.falha();
                pasta = extraido->path();
            }
        }
        // Reads only when the path exists and it is either a folder or was unpacked without error.
        if (info.exists() && (!extraido || (extraido->isValid() && r.erro().isEmpty())))
            r = LeModuloBiblia(pasta, nome, origem.isEmpty() ? caminho : origem, [](int feito, int total) {
                EscreveSaida("progresso lendo " + QByteArray::number(feito) + ' ' +
                             QByteArray::number(total) + '\n');
            });
        // The unpacked folder is removed and unregistered whether or not the reading succeeded.
        if (extraido) {
            extraido->remove();
            EsqueceLimpeza(extraido->path());
        }
    } catch (const std::bad_alloc&) {
        // Out of memory, as when the address-space limit is reached, ends with code 3 and writes
        // no result.
        return 3;
    }
    const QByteArray dados = SerializaLeitura(r);
    // The parent first gets "resultado" and the byte count on a line of its own, then exactly that
    // many serialized bytes.
    EscreveSaida("resultado " + QByteArray::number(dados.size()) + '\n');
    EscreveSaida(dados);
    return 0;
}
