/*
 * Writes one module's Bible text into a separate SQLite file named after its abbreviation in the
 * translations folder. The text is checked first, a free abbreviation is chosen, and the file is
 * built under a hidden temporary name through a connection of its own. Writing uses an in-memory
 * journal and no syncs; that connection is closed before the file is synced. The file is then
 * hard-linked to the final name, so an existing translation is never overwritten. A guard object
 * removes the temporary name on every exit, after which the new translation is read back and
 * announced.
 */
#include "banco/construtor/traducao.h"

#include "banco/conexao.h"
#include "banco/construtor/construtor.h"
#include "banco/esquema.h"
#include "banco/modulobiblia.h"
#include "banco/sql.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The builder's statements for the text tables only.
QStringList ComandosTexto()
{
    // Keeps only the statements that begin with one of the four prefixes, in the schema's own
    // order, so the tables are created before their indexes.
    QStringList r;
    for (const QString& c : ComandosEsquemaAtual())
        for (const char* inicio : {"create table livros ", "create unique index ix_livros_",
                                   "create table biblia ", "create index ix_biblia_"})
            if (c.startsWith(QLatin1String(inicio))) r << c;
    return r;
}

// Returns false when the path cannot be opened or fsync fails; also used on the folder so that a
// new name reaches the disk.
bool Sincroniza(const QString& caminho)
{
    const int fd = ::open(QFile::encodeName(caminho).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// On any failure the caller discards the temporary file, so a half-written file is never given the
// final name.
Resultado<> GravaArquivo(const BibliaModulo& b, const QString& conexao, const ProgressoTraducao& progresso)
{
    // Nothing reads the file before its rename: durability is bought once, at the end.
    for (const QString& pragma :
         {QStringLiteral("PRAGMA journal_mode=MEMORY"), QStringLiteral("PRAGMA synchronous=OFF")})
        if (const Resultado<ExecucaoSQL> r = ExecutaSQL(pragma, {}, conexao); !r) return r.falha();
    // The tables, the text and the module details commit together.
    Transacao t(conexao);
    if (!t.iniciada()) return Falha(t.erro());
    for (const QString& c : ComandosTexto())
        if (const Resultado<ExecucaoSQL> r = ExecutaSQL(c, {}, conexao); !r) return r.falha();
    if (const Resultado<> r = GravaTextoModulo(b, conexao, progresso); !r) return r;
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
    if (const Resultado<> r = t.confirma(); !r) return r;
    // A failed count reads as 0, so it shows up as a mismatch rather than passing.
    const qint64 gravados =
        PegaInteiroSQL(QStringLiteral("select count(*) from biblia"), {}, conexao).valorOu({});
    if (gravados != qint64(b.versiculos.size()))
        return Falha(
            QStringLiteral("A tradução recebeu %1 versículos de %2.").arg(gravados).arg(b.versiculos.size()));
    // ANALYZE runs after the commit, so the file is written with query statistics already
    // gathered.
    if (const Resultado<ExecucaoSQL> r = ExecutaSQL(QStringLiteral("ANALYZE"), {}, conexao); !r)
        return r.falha();
    return {};
}

} // namespace

Resultado<Traducao> GravaTraducao(const BibliaModulo& b, const OpcoesTraducao& opcoes,
                                  const ProgressoTraducao& progresso)
{
    if (const Resultado<> v = VerificaTextoModulo(b, opcoes.parcial); !v) return v.falha();
    // An explicitly given abbreviation is used as is; only an empty one is derived from the
    // module's name.
    const QString abreviacao = opcoes.abreviacao.isEmpty() ? AbreviacaoSugerida(b.nome) : opcoes.abreviacao;
    if (!AbreviacaoValida(abreviacao))
        return Falha(QStringLiteral("\"%1\" não é uma abreviação válida: use até 16 letras (sem acentos), "
                                    "algarismos, \"-\" ou \"_\".")
                         .arg(abreviacao));
    if (opcoes.pasta.isEmpty()) return Falha(QStringLiteral("A pasta das traduções não foi informada."));
    if (!QDir().mkpath(opcoes.pasta))
        return Falha(QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(opcoes.pasta));
    const QString final = ArquivoTraducao(abreviacao, opcoes.pasta);
    const QString jaInstalada =
        QStringLiteral("Já existe uma tradução com a abreviação \"%1\".").arg(abreviacao);
    // Abbreviations are file names: two that differ only in case are one on some disks.
    for (const QString& nome : QDir(opcoes.pasta).entryList({QStringLiteral("*.db")}, QDir::Files))
        if (QFileInfo(nome).completeBaseName().compare(abreviacao, Qt::CaseInsensitive) == 0)
            return Falha(jaInstalada);

    static std::atomic<int> contador{0};
    const QString conexao = QStringLiteral("gravaTraducao%1").arg(++contador);
    // A hidden name unique per process and attempt, e.g. ".ABC.db.4711-0a1b2c3d.tmp": the pid,
    // then 8 zero-padded hex digits from the system random generator.
    const QString temporario =
        QDir(opcoes.pasta)
            .filePath(QStringLiteral(".%1.db.%2-%3.tmp")
                          .arg(abreviacao)
                          .arg(QCoreApplication::applicationPid())
                          .arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0')));
    // Declared before the file exists, so every return from here on closes the connection and
    // deletes the temporary file and its journal.
    struct Limpeza
    {
        QString conexao, arquivo;
        // The final name is a second link to the file: the temporary one always goes.
        ~Limpeza()
        {
            FechaBanco(conexao);
            QFile::remove(arquivo);
            QFile::remove(arquivo + QStringLiteral("-journal"));
        }
    } limpeza{conexao, temporario};

    Resultado<> gravado;
    {
        // A file that only this user reads, as the main database.
        if (QFile f(temporario); f.open(QIODevice::NewOnly))
            f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        else
            return Falha(
                QStringLiteral("Não foi possível gravar em \"%1\": %2").arg(opcoes.pasta, f.errorString()));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conexao);
        db.setDatabaseName(temporario);
        if (!db.open())
            gravado = Falha(TextoErroBanco(db.lastError()));
        else
            gravado = GravaArquivo(b, conexao, progresso);
    }
    // Closing first flushes SQLite's writes, so the fsync below covers the complete file.
    FechaBanco(conexao);
    if (!gravado) return Falha(QStringLiteral("Não foi possível gravar a tradução: %1").arg(gravado.erro()));
    if (!Sincroniza(temporario))
        return Falha(
            QStringLiteral("Não foi possível gravar a tradução no disco em \"%1\".").arg(opcoes.pasta));
    // link() fails when the name exists: a translation added meanwhile under it is kept.
    if (::link(QFile::encodeName(temporario).constData(), QFile::encodeName(final).constData()) != 0) {
        // The final name already exists, e.g. a translation added after the earlier check.
        if (errno == EEXIST) return Falha(jaInstalada);
        return Falha(QStringLiteral("Não foi possível criar \"%1\": %2")
                         .arg(final, QString::fromLocal8Bit(std::strerror(errno))));
    }
    // The folder's fsync makes the new directory entry durable; its result is ignored because the
    // file itself is already on disk.
    Sincroniza(opcoes.pasta);
    Resultado<Traducao> t = LeTraducao(abreviacao, opcoes.pasta);
    // Listeners are notified only when the installed translation reads back successfully.
    if (t) AvisoTraducoes::Avisa();
    return t;
}

Resultado<Traducao> InstalaTraducao(const QString& modulo, const QString& nome, const OpcoesTraducao& opcoes,
                                    const LimitesLeitura& limites)
{
    // The module path also serves as the last argument; an error while reading stops before
    // anything is written.
    const Resultado<BibliaModulo> lido = LeModuloBibliaIsolado(modulo, nome, limites, {}, modulo);
    if (!lido) return lido.falha();
    return GravaTraducao(*lido, opcoes);
}
