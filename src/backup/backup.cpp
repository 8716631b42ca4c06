/*
 * Makes, verifies and restores zip backups of the two SQLite databases and the pictures they refer
 * to. FazBackup copies each database with the online backup API into a temporary folder, builds a
 * JSON manifest of sizes, SHA-256 sums and row counts from those copies, writes the zip under a
 * .parcial-<pid> name, checks it with VerificaBackup and only then renames it without replacing
 * anything. Restore goes in two stages: PreparaRestauracao puts copies beside the live databases
 * and writes a marker last, and ConcluiRestauracaoPendente renames those copies over the databases
 * and removes the marker.
 */
#include "backup/backup.h"

#include "base/gravacao.h"
#include "base/ini.h"
#include "base/relogio.h"
#include "base/versao.h"
#include "banco/esquema.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>
#include <zip.h>

namespace {

// Must equal the manifest's "programa" value, or DeJson refuses the archive.
const QString kPrograma = QStringLiteral("Bíblia Tessar");
const QString kBiblia = QStringLiteral("BibliaTessar.db");
// The system database lives in the same folder as the main one (see CaminhoSistemaDe).
const QString kSistema = QStringLiteral("syscfn.db");
// A manifest entry larger than 4 MiB is refused before any buffer is allocated for it.
constexpr qint64 kLimiteManifesto = 4 * 1024 * 1024;
// A manifest with a higher formato comes from a newer program and is refused.
constexpr int kFormato = 1;

// ---- failures ---------------------------------------------------------------------------------

Falha Falhou(FalhaBackup* tipo, FalhaBackup qual, const QString& texto)
{
    // tipo may be null; then only the message is returned.
    if (tipo) *tipo = qual;
    return Falha(texto);
}

QString TextoCancelado()
{
    return QStringLiteral("O backup foi cancelado. Nenhum arquivo foi gravado.");
}

QString TextoDestinoCheio(const QString& pasta)
{
    return QStringLiteral("Não há espaço suficiente em \"%1\" para gravar o backup. O arquivo incompleto "
                          "foi apagado; libere espaço ou escolha outro local.")
        .arg(pasta);
}

bool Cancelado(const std::atomic_bool* cancelar)
{
    // A null flag means the operation cannot be cancelled.
    return cancelar && cancelar->load();
}

bool ErroDeEspaco(int erro)
{
    // Disk full, file too large and quota exceeded are all reported to the user as lack of space.
    return erro == ENOSPC || erro == EFBIG || erro == EDQUOT;
}

// ---- files ------------------------------------------------------------------------------------

void SincronizaArquivo(const QString& caminho)
{
    // Errors are not reported: a file that cannot be opened is just not synced.
    const int fd = ::open(QFile::encodeName(caminho).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

void SincronizaPasta(const QString& pasta)
{
    // An fsync on the directory makes a new name or a rename in it durable.
    const int fd = ::open(QFile::encodeName(pasta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Renames without ever replacing a file that exists.
bool RenomeiaSemSubstituir(const QString& de, const QString& para)
{
    const QByteArray a = QFile::encodeName(de);
    const QByteArray b = QFile::encodeName(para);
    // RENAME_NOREPLACE fails with EEXIST instead of overwriting, in one atomic step.
    if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) == 0) return true;
    // Only an unsupported flag or call leads to the fallback. Any other failure, EEXIST included,
    // returns false with errno left for the caller to inspect.
    if (errno != EINVAL && errno != ENOSYS) return false;
    // link also refuses an existing target. The old name is dropped afterwards, so both names
    // exist for a moment.
    if (::link(a.constData(), b.constData()) != 0) return false;
    ::unlink(a.constData());
    return true;
}

Resultado<QString> Sha256Arquivo(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return Falha(QStringLiteral("Não foi possível ler \"%1\": %2").arg(caminho, f.errorString()));
    QCryptographicHash h(QCryptographicHash::Sha256);
    // addData reads the whole device; a read error ends in failure.
    if (!h.addData(&f))
        return Falha(QStringLiteral("Não foi possível ler \"%1\": %2").arg(caminho, f.errorString()));
    // Lowercase hex, compared as text with the manifest's value.
    return QString::fromLatin1(h.result().toHex());
}

QString CaminhoSistemaDe(const QString& caminhoBanco)
{
    return QFileInfo(caminhoBanco).absolutePath() + QLatin1Char('/') + kSistema;
}

// ---- SQLite -----------------------------------------------------------------------------------

struct ConexaoPropria
{
    sqlite3* db = nullptr;
    ConexaoPropria() = default;
    ConexaoPropria(const ConexaoPropria&) = delete;
    ConexaoPropria& operator=(const ConexaoPropria&) = delete;
    ~ConexaoPropria()
    {
        // sqlite3_open_v2 returns a handle even when opening fails, so closing it here covers
        // failed opens too.
        if (db) sqlite3_close_v2(db);
    }
    QString erro() const
    {
        // A null handle after opening means SQLite could not allocate one.
        return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("sem memória");
    }
};

Resultado<> Abre(ConexaoPropria& c, const QString& caminho, bool escrita)
{
    // Sources are opened read-only; writing also creates the file.
    const int flags = escrita ? (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) : SQLITE_OPEN_READONLY;
    const int rc = sqlite3_open_v2(QFile::encodeName(caminho).constData(), &c.db, flags, nullptr);
    if (rc != SQLITE_OK) return Falha(c.erro());
    // Waits up to 5 seconds on a locked database before reporting SQLITE_BUSY.
    sqlite3_busy_timeout(c.db, 5000);
    return {};
}

struct Comando
{
    sqlite3_stmt* st = nullptr;
    Comando() = default;
    Comando(const Comando&) = delete;
    Comando& operator=(const Comando&) = delete;
    ~Comando() { sqlite3_finalize(st); }
};

QString Texto(sqlite3_stmt* st, int coluna)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, coluna));
    // The byte count keeps any embedded NULs. A NULL column gives a null QString.
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(st, coluna)) : QString();
}

// Every row's first column as text.
Resultado<QStringList> Coluna(sqlite3* db, const QString& sql)
{
    Comando c;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &c.st, nullptr) != SQLITE_OK)
        return Falha(QString::fromUtf8(sqlite3_errmsg(db)));
    QStringList valores;
    int rc;
    while ((rc = sqlite3_step(c.st)) == SQLITE_ROW)
        valores << Texto(c.st, 0);
    // An error partway through discards the rows already read.
    if (rc != SQLITE_DONE) return Falha(QString::fromUtf8(sqlite3_errmsg(db)));
    return valores;
}

QString Identificador(const QString& nome)
{
    QString n = nome;
    // Inner quotes are doubled: a"b becomes "a""b".
    return QLatin1Char('"') + n.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

Resultado<QMap<QString, qint64>> ContaLinhas(sqlite3* db)
{
    // SQLite's internal tables are left out. The resulting map is keyed by table name.
    const Resultado<QStringList> tabelas = Coluna(
        db, QStringLiteral("select name from sqlite_master where type = 'table' and name not like 'sqlite_%' "
                           "order by name"));
    if (!tabelas) return tabelas.falha();
    QMap<QString, qint64> linhas;
    for (const QString& t : *tabelas) {
        const Resultado<QStringList> n =
            Coluna(db, QStringLiteral("select count(*) from ") + Identificador(t));
        if (!n) return n.falha();
        // An empty result gives 0, via value(0).
        linhas.insert(t, n->value(0).toLongLong());
    }
    return linhas;
}

// Copies a database that may be in use with SQLite's online backup API: a writer elsewhere
// makes the copy start over, so what lands is one consistent state.
Resultado<> CopiaBanco(const QString& origem, const QString& destino,
                       const std::function<void(double)>& parte, const std::atomic_bool* cancelar,
                       FalhaBackup* tipo)
{
    // Checked first to give a specific message; a read-only open of a missing file would fail
    // anyway.
    if (!QFileInfo::exists(origem))
        return Falhou(tipo, FalhaBackup::Origem,
                      QStringLiteral("O banco de dados \"%1\" não foi encontrado.").arg(origem));
    ConexaoPropria de;
    ConexaoPropria para;
    if (const Resultado<> r = Abre(de, origem, false); !r)
        return Falhou(tipo, FalhaBackup::Origem,
                      QStringLiteral("Não foi possível abrir \"%1\": %2").arg(origem, r.erro()));
    if (const Resultado<> r = Abre(para, destino, true); !r)
        return Falhou(tipo, FalhaBackup::Destino,
                      QStringLiteral("Não foi possível criar a cópia temporária: %1").arg(r.erro()));
    // A scratch copy: what makes it safe is the verification of the zip, not its own journal.
    sqlite3_exec(para.db, "PRAGMA synchronous=OFF; PRAGMA journal_mode=OFF", nullptr, nullptr, nullptr);
    // A failure to start is reported on the destination connection, hence para.erro().
    sqlite3_backup* b = sqlite3_backup_init(para.db, "main", de.db, "main");
    if (!b)
        return Falhou(tipo, FalhaBackup::Origem,
                      QStringLiteral("Não foi possível copiar \"%1\": %2").arg(origem, para.erro()));
    int rc;
    do {
        // 2048 pages per step, so progress and cancellation are checked between chunks rather than
        // once at the end.
        rc = sqlite3_backup_step(b, 2048);
        const int total = sqlite3_backup_pagecount(b);
        // With 10000 pages and 7952 remaining, parte is 0.2048.
        if (parte && total > 0) parte(1.0 - double(sqlite3_backup_remaining(b)) / total);
        if (Cancelado(cancelar)) break;
        // Busy or locked: pause 20 ms and go on. The loop keeps retrying on these codes with no
        // limit.
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) sqlite3_sleep(20);
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    // Always finished, even after a cancellation, to release both connections from the copy.
    sqlite3_backup_finish(b);
    if (Cancelado(cancelar)) return Falhou(tipo, FalhaBackup::Cancelado, TextoCancelado());
    if (rc != SQLITE_DONE) {
        // sqlite3_backup_finish leaves its error on the destination connection. errno is checked
        // as well, for a disk-full failure that shows only there.
        const int erro = sqlite3_errcode(para.db);
        if (erro == SQLITE_FULL || ErroDeEspaco(errno))
            return Falhou(tipo, FalhaBackup::DestinoCheio,
                          QStringLiteral("Não há espaço na pasta temporária para copiar o banco de dados."));
        return Falhou(tipo, FalhaBackup::Origem,
                      QStringLiteral("Não foi possível copiar \"%1\": %2")
                          .arg(origem, QString::fromUtf8(sqlite3_errstr(rc))));
    }
    return {};
}

// ---- zip --------------------------------------------------------------------------------------

struct Zip
{
    zip_t* za = nullptr;
    Zip() = default;
    Zip(const Zip&) = delete;
    Zip& operator=(const Zip&) = delete;
    ~Zip()
    {
        // An archive never closed is discarded, so any early return leaves nothing written by
        // libzip.
        if (za) zip_discard(za);
    }
};

QString TextoErroZip(zip_error_t* e)
{
    return QString::fromUtf8(zip_error_strerror(e));
}

bool Comprimido(const QString& nome)
{
    // Formats that are already compressed are stored as they are instead of deflated.
    static const QStringList extensoes{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                       QStringLiteral("gif"), QStringLiteral("webp"), QStringLiteral("zip")};
    return extensoes.contains(QFileInfo(nome).suffix().toLower());
}

QString TextoDanificado(const QString& arquivo, const QString& motivo)
{
    return QStringLiteral("O arquivo \"%1\" está danificado e não pode ser restaurado (%2). Os dados atuais "
                          "não foram alterados.")
        .arg(QFileInfo(arquivo).fileName(), motivo);
}

QString TextoEstranho(const QString& arquivo)
{
    return QStringLiteral("O arquivo \"%1\" não é um backup da Bíblia Tessar. Os dados atuais não foram "
                          "alterados.")
        .arg(QFileInfo(arquivo).fileName());
}

QString TextoVersaoNova(const QString& arquivo, int versao)
{
    return QStringLiteral(
               "O backup \"%1\" foi feito por uma versão mais nova da Bíblia Tessar (banco de dados "
               "versão %2; esta versão usa a %3). Atualize o programa para restaurá-lo. Os dados "
               "atuais não foram alterados.")
        .arg(QFileInfo(arquivo).fileName())
        .arg(versao)
        .arg(VersaoBancoAtual);
}

// Reads one entry, checking its size and checksum, into `destino` when given.
Resultado<> LeEntrada(zip_t* za, const QString& arquivo, const QString& entrada, qint64 tamanho,
                      const QString& sha256, const QString& destino, const std::function<void(qint64)>& lidos,
                      const std::atomic_bool* cancelar, FalhaBackup* tipo)
{
    const QByteArray nome = entrada.toUtf8();
    // Exact name lookup. An entry listed in the manifest but absent means damage, not a foreign
    // file.
    const zip_int64_t indice = zip_name_locate(za, nome.constData(), ZIP_FL_ENC_UTF_8);
    if (indice < 0)
        return Falhou(tipo, FalhaBackup::Danificado,
                      TextoDanificado(arquivo, QStringLiteral("falta \"%1\"").arg(entrada)));
    zip_stat_t st;
    zip_stat_init(&st);
    // The size in the zip directory must match the manifest before any data is read.
    if (zip_stat_index(za, zip_uint64_t(indice), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
        st.size != zip_uint64_t(tamanho))
        return Falhou(tipo, FalhaBackup::Danificado,
                      TextoDanificado(arquivo, QStringLiteral("tamanho de \"%1\" não confere").arg(entrada)));
    zip_file_t* f = zip_fopen_index(za, zip_uint64_t(indice), 0);
    if (!f)
        return Falhou(tipo, FalhaBackup::Danificado,
                      TextoDanificado(arquivo, TextoErroZip(zip_get_error(za))));
    QFile saida(destino);
    // An empty destino only verifies: nothing is written and saida stays closed.
    if (!destino.isEmpty() && !saida.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        zip_fclose(f);
        return Falhou(tipo, FalhaBackup::Destino,
                      QStringLiteral("Não foi possível gravar \"%1\": %2").arg(destino, saida.errorString()));
    }
    QCryptographicHash h(QCryptographicHash::Sha256);
    // Reads in 256 KiB chunks, checking cancellation before each one.
    QByteArray buffer(256 * 1024, Qt::Uninitialized);
    qint64 total = 0;
    Resultado<> r;
    for (;;) {
        if (Cancelado(cancelar)) {
            r = Falhou(tipo, FalhaBackup::Cancelado, QStringLiteral("A verificação foi cancelada."));
            break;
        }
        const zip_int64_t n = zip_fread(f, buffer.data(), zip_uint64_t(buffer.size()));
        if (n < 0) {
            r = Falhou(tipo, FalhaBackup::Danificado,
                       TextoDanificado(arquivo, TextoErroZip(zip_file_get_error(f))));
            break;
        }
        // End of the entry's data.
        if (n == 0) break;
        total += n;
        // The header's size was checked, but the data may run on: never past the budget.
        if (total > tamanho) {
            r = Falhou(
                tipo, FalhaBackup::Danificado,
                TextoDanificado(arquivo, QStringLiteral("tamanho de \"%1\" não confere").arg(entrada)));
            break;
        }
        h.addData(QByteArrayView(buffer.constData(), n));
        // A short write is classed by errno as lack of space or some other destination failure.
        if (saida.isOpen() && saida.write(buffer.constData(), n) != n) {
            r = Falhou(
                tipo, ErroDeEspaco(errno) ? FalhaBackup::DestinoCheio : FalhaBackup::Destino,
                QStringLiteral("Não foi possível gravar \"%1\": %2").arg(destino, saida.errorString()));
            break;
        }
        // Progress counts bytes read, whether or not they are written anywhere.
        if (lidos) lidos(n);
    }
    zip_fclose(f);
    // A flush failure is reported only when nothing failed before it.
    if (saida.isOpen() && !saida.flush() && r)
        r = Falhou(tipo, FalhaBackup::Destino,
                   QStringLiteral("Não foi possível gravar \"%1\": %2").arg(destino, saida.errorString()));
    if (!r) return r;
    // Catches data that ended early (total below tamanho) as well as content that differs from the
    // manifest's sum.
    if (total != tamanho || QString::fromLatin1(h.result().toHex()) != sha256)
        return Falhou(
            tipo, FalhaBackup::Danificado,
            TextoDanificado(arquivo, QStringLiteral("\"%1\" não confere com o manifesto").arg(entrada)));
    return {};
}

Resultado<Manifesto> LeManifestoZip(zip_t* za, const QString& arquivo, FalhaBackup* tipo)
{
    const zip_int64_t indice = zip_name_locate(za, NomeManifesto.toUtf8().constData(), 0);
    // No manifest at all means the zip is not a backup, rather than a damaged one.
    if (indice < 0) return Falhou(tipo, FalhaBackup::Estranho, TextoEstranho(arquivo));
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(za, zip_uint64_t(indice), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
        st.size > zip_uint64_t(kLimiteManifesto))
        return Falhou(tipo, FalhaBackup::Danificado,
                      TextoDanificado(arquivo, QStringLiteral("manifesto ilegível")));
    zip_file_t* f = zip_fopen_index(za, zip_uint64_t(indice), 0);
    if (!f)
        return Falhou(tipo, FalhaBackup::Danificado,
                      TextoDanificado(arquivo, TextoErroZip(zip_get_error(za))));
    // The buffer is sized from the zip directory, already bounded by kLimiteManifesto.
    QByteArray dados(qsizetype(st.size), Qt::Uninitialized);
    qint64 total = 0;
    bool erro = false;
    // Reads until the buffer is full. A zero read before that leaves total short, which is
    // reported below.
    while (total < dados.size()) {
        const zip_int64_t n = zip_fread(f, dados.data() + total, zip_uint64_t(dados.size() - total));
        if (n <= 0) {
            erro = n < 0;
            break;
        }
        total += n;
    }
    // Reading on to the end lets libzip check the entry's CRC.
    char resto;
    if (!erro && zip_fread(f, &resto, 1) != 0) erro = true;
    zip_fclose(f);
    if (erro || total != dados.size())
        return Falhou(tipo, FalhaBackup::Danificado,
                      TextoDanificado(arquivo, QStringLiteral("manifesto ilegível")));
    Resultado<Manifesto> m = Manifesto::DeJson(dados);
    if (!m) return Falhou(tipo, FalhaBackup::Estranho, TextoEstranho(arquivo));
    // The format is checked before the database version; both count as coming from a newer
    // program.
    if (m->formato > kFormato)
        return Falhou(tipo, FalhaBackup::VersaoNova, TextoVersaoNova(arquivo, m->versaoBanco));
    if (m->versaoBanco > VersaoBancoAtual)
        return Falhou(tipo, FalhaBackup::VersaoNova, TextoVersaoNova(arquivo, m->versaoBanco));
    // Both databases must be listed. VerificaBackup relies on this when it calls banco() without
    // checking for null.
    if (!m->banco(kBiblia) || !m->banco(kSistema))
        return Falhou(tipo, FalhaBackup::Estranho, TextoEstranho(arquivo));
    return m;
}

Resultado<> AbreZipLeitura(Zip& z, const QString& arquivo, FalhaBackup* tipo)
{
    int erro = 0;
    // ZIP_CHECKCONS makes libzip check the archive's consistency while opening it.
    z.za = zip_open(QFile::encodeName(arquivo).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &erro);
    if (z.za) return {};
    zip_error_t e;
    zip_error_init_with_code(&e, erro);
    const QString texto = TextoErroZip(&e);
    zip_error_fini(&e);
    switch (erro) {
    case ZIP_ER_NOENT:
        return Falhou(tipo, FalhaBackup::Origem, QStringLiteral("O arquivo \"%1\" não existe.").arg(arquivo));
    case ZIP_ER_OPEN:
    case ZIP_ER_READ:
        return Falhou(tipo, FalhaBackup::Origem,
                      QStringLiteral("Não foi possível ler o arquivo \"%1\": %2").arg(arquivo, texto));
    case ZIP_ER_NOZIP: {
        // A zip cut short has lost its directory: its first local header still says "zip".
        QFile f(arquivo);
        // A file that starts like a zip but has no directory was cut short; anything else is not a
        // backup.
        if (f.open(QIODevice::ReadOnly) && f.read(4) == QByteArray("PK\x03\x04", 4))
            return Falhou(tipo, FalhaBackup::Danificado,
                          TextoDanificado(arquivo, QStringLiteral("arquivo incompleto")));
        return Falhou(tipo, FalhaBackup::Estranho, TextoEstranho(arquivo));
    }
    default:
        return Falhou(tipo, FalhaBackup::Danificado, TextoDanificado(arquivo, texto));
    }
}

bool ProcessoVivo(qint64 pid)
{
    // Signal 0 only tests whether the process exists. EPERM means it exists but belongs to someone
    // else, so it counts as alive.
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

// Partial files of backups that were interrupted (the process is gone).
void RemoveParciaisAbandonados(const QString& pasta)
{
    // The captured number is the pid that FazBackup puts after .parcial-. Any further dotted
    // suffix on the name is matched too.
    static const QRegularExpression parcial(
        QStringLiteral("^BibliaTessar-.*\\.zip\\.parcial-(\\d+)(\\..*)?$"));
    const QStringList arquivos = QDir(pasta).entryList(QDir::Files | QDir::Hidden);
    for (const QString& a : arquivos) {
        const QRegularExpressionMatch m = parcial.match(a);
        // pasta must end with a slash; the caller passes a ComBarra path.
        if (m.hasMatch() && !ProcessoVivo(m.captured(1).toLongLong())) QFile::remove(pasta + a);
    }
}

QString ComBarra(const QString& pasta)
{
    return pasta.endsWith(QLatin1Char('/')) ? pasta : pasta + QLatin1Char('/');
}

// Each character other than a letter, digit, dot, hyphen or underscore becomes an underscore, so
// "foto 1.jpg" gives "foto_1.jpg". The last 80 characters are kept, so the extension survives. An
// empty result becomes "imagem".
QString NomeSeguro(const QString& nome)
{
    QString n;
    for (const QChar c : nome)
        n += (c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('_'))
                 ? c
                 : QLatin1Char('_');
    return n.isEmpty() ? QStringLiteral("imagem") : n.right(80);
}

// ---- restore marker ---------------------------------------------------------------------------

QString Preparado(const QString& caminho)
{
    // A hidden file beside the target: /d/x.db gives /d/.x.db.restaurado.
    const QFileInfo i(caminho);
    return i.absolutePath() + QStringLiteral("/.") + i.fileName() + QStringLiteral(".restaurado");
}

QString Marcador(const QString& caminhoBanco)
{
    const QFileInfo i(caminhoBanco);
    // A hidden marker beside the main database: /d/x.db gives /d/.x.db.restauracao.
    return i.absolutePath() + QStringLiteral("/.") + i.fileName() + QStringLiteral(".restauracao");
}

} // namespace

// ---- manifest ---------------------------------------------------------------------------------

QByteArray Manifesto::json() const
{
    QJsonObject o;
    o.insert(QStringLiteral("programa"), kPrograma);
    o.insert(QStringLiteral("formato"), formato);
    o.insert(QStringLiteral("versaoPrograma"), versaoPrograma);
    o.insert(QStringLiteral("versaoBanco"), versaoBanco);
    o.insert(QStringLiteral("data"), data.toString(Qt::ISODate));
    o.insert(QStringLiteral("automatico"), automatico);
    o.insert(QStringLiteral("usuarios"), QJsonArray::fromStringList(usuarios));
    QJsonArray bs;
    for (const BancoNoBackup& b : bancos) {
        QJsonObject linhasJson;
        for (auto it = b.linhas.cbegin(); it != b.linhas.cend(); ++it)
            linhasJson.insert(it.key(), double(it.value()));
        bs.append(QJsonObject{{QStringLiteral("nome"), b.nome},
                              {QStringLiteral("entrada"), b.entrada},
                              {QStringLiteral("tamanho"), double(b.tamanho)},
                              {QStringLiteral("sha256"), b.sha256},
                              {QStringLiteral("linhas"), linhasJson}});
    }
    o.insert(QStringLiteral("bancos"), bs);
    QJsonArray is;
    for (const ImagemNoBackup& i : imagens)
        is.append(QJsonObject{{QStringLiteral("entrada"), i.entrada},
                              {QStringLiteral("caminho"), i.caminho},
                              {QStringLiteral("tamanho"), double(i.tamanho)},
                              {QStringLiteral("sha256"), i.sha256}});
    o.insert(QStringLiteral("imagens"), is);
    o.insert(QStringLiteral("imagensAusentes"), QJsonArray::fromStringList(imagensAusentes));
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

Resultado<Manifesto> Manifesto::DeJson(const QByteArray& dados)
{
    QJsonParseError erro;
    const QJsonDocument doc = QJsonDocument::fromJson(dados, &erro);
    // Both a parse error and valid JSON that is not an object end here.
    if (!doc.isObject()) return Falha(QStringLiteral("manifesto ilegível"));
    const QJsonObject o = doc.object();
    if (o.value(QStringLiteral("programa")).toString() != kPrograma)
        return Falha(QStringLiteral("outro programa"));
    Manifesto m;
    m.formato = o.value(QStringLiteral("formato")).toInt();
    m.versaoPrograma = o.value(QStringLiteral("versaoPrograma")).toString();
    m.versaoBanco = o.value(QStringLiteral("versaoBanco")).toInt();
    m.data = QDateTime::fromString(o.value(QStringLiteral("data")).toString(), Qt::ISODate);
    m.automatico = o.value(QStringLiteral("automatico")).toBool();
    for (const QJsonValue& v : o.value(QStringLiteral("usuarios")).toArray())
        m.usuarios << v.toString();
    for (const QJsonValue& v : o.value(QStringLiteral("bancos")).toArray()) {
        const QJsonObject b = v.toObject();
        BancoNoBackup banco;
        banco.nome = b.value(QStringLiteral("nome")).toString();
        banco.entrada = b.value(QStringLiteral("entrada")).toString();
        // A missing size reads as -1 and is refused just below.
        banco.tamanho = qint64(b.value(QStringLiteral("tamanho")).toDouble(-1));
        banco.sha256 = b.value(QStringLiteral("sha256")).toString();
        const QJsonObject l = b.value(QStringLiteral("linhas")).toObject();
        for (auto it = l.constBegin(); it != l.constEnd(); ++it)
            banco.linhas.insert(it.key(), qint64(it.value().toDouble()));
        if (banco.tamanho < 0 || banco.entrada.isEmpty()) return Falha(QStringLiteral("manifesto ilegível"));
        m.bancos << banco;
    }
    for (const QJsonValue& v : o.value(QStringLiteral("imagens")).toArray()) {
        const QJsonObject i = v.toObject();
        ImagemNoBackup img;
        img.entrada = i.value(QStringLiteral("entrada")).toString();
        img.caminho = i.value(QStringLiteral("caminho")).toString();
        img.tamanho = qint64(i.value(QStringLiteral("tamanho")).toDouble(-1));
        img.sha256 = i.value(QStringLiteral("sha256")).toString();
        if (img.tamanho < 0 || img.entrada.isEmpty()) return Falha(QStringLiteral("manifesto ilegível"));
        m.imagens << img;
    }
    for (const QJsonValue& v : o.value(QStringLiteral("imagensAusentes")).toArray())
        m.imagensAusentes << v.toString();
    // Date and format are checked after everything else has been parsed.
    if (!m.data.isValid() || m.formato < 1) return Falha(QStringLiteral("manifesto ilegível"));
    return m;
}

const BancoNoBackup* Manifesto::banco(const QString& nome) const
{
    // A linear search. The first database with that name wins; null when there is none.
    for (const BancoNoBackup& b : bancos)
        if (b.nome == nome) return &b;
    return nullptr;
}

qint64 Manifesto::tamanhoTotal() const
{
    // The sum of all entry sizes. VerificaBackup uses it as its progress denominator.
    qint64 t = 0;
    for (const BancoNoBackup& b : bancos)
        t += b.tamanho;
    for (const ImagemNoBackup& i : imagens)
        t += i.tamanho;
    return t;
}

// ---- names and folders ------------------------------------------------------------------------

QString NomeArquivoBackup(const QDateTime& data)
{
    // Precise to the minute, so two backups in the same minute get the same name; FazBackup then
    // adds -2, -3 and so on.
    return PrefixoBackup + data.toString(QStringLiteral("yyyy-MM-dd-HHmm")) + QStringLiteral(".zip");
}

QString PastaBackupPadrao(const QString& pastaDados)
{
    return ComBarra(pastaDados) + QStringLiteral("Backups/");
}

QStringList DrivesRemoviveis(const QStringList& raizes)
{
    // The account name comes from the user database, with the USER variable only as a fallback.
    const passwd* conta = ::getpwuid(::getuid());
    const QString usuario = conta ? QString::fromLocal8Bit(conta->pw_name) : qEnvironmentVariable("USER");
    QStringList meus;
    QStringList outros;
    for (const QString& raiz : raizes) {
        // Desktop mounts: /media/<user>/<drive> and /run/media/<user>/<drive>; some set-ups
        // mount straight under /media.
        const QDir r(raiz);
        for (const QFileInfo& a : r.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QList<QFileInfo> dentro =
                QDir(a.absoluteFilePath()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
            // A folder counts as a user folder when it has the user's name, or when it is not
            // writable but has folders inside.
            const bool pastaDeUsuario = a.fileName() == usuario || (!dentro.isEmpty() && !a.isWritable());
            if (pastaDeUsuario) {
                for (const QFileInfo& d : dentro)
                    if (d.isWritable()) (a.fileName() == usuario ? meus : outros) << d.absoluteFilePath();
            } else if (a.isWritable()) {
                outros << a.absoluteFilePath();
            }
        }
    }
    // The user's own drives are listed first.
    return meus + outros;
}

QString CaminhoBancoConfigurado(const QString& pastaDados)
{
    // A path set under USER/PathMDB in Config.ini takes precedence over the default Dados folder.
    const QString configurado = LeIni(ComBarra(pastaDados) + QStringLiteral("Config.ini"),
                                      QStringLiteral("USER"), QStringLiteral("PathMDB"));
    if (!configurado.isEmpty()) return configurado;
    return ComBarra(pastaDados) + QStringLiteral("Dados/") + kBiblia;
}

QString TextoTamanho(qint64 bytes)
{
    // SI units with one decimal, in Brazilian Portuguese formatting.
    return QLocale(QLocale::Portuguese, QLocale::Brazil)
        .formattedDataSize(bytes, 1, QLocale::DataSizeSIFormat);
}

// ---- reading ----------------------------------------------------------------------------------

Resultado<Manifesto> LeManifesto(const QString& arquivo, FalhaBackup* tipoFalha)
{
    Zip z;
    // Reads only the manifest; the entries are neither read nor checked.
    if (const Resultado<> r = AbreZipLeitura(z, arquivo, tipoFalha); !r) return r.falha();
    return LeManifestoZip(z.za, arquivo, tipoFalha);
}

Resultado<ConteudoBackup> VerificaBackup(const QString& arquivo, const QString& pasta, bool extraiImagens,
                                         const ProgressoBackup& progresso, const std::atomic_bool* cancelar,
                                         FalhaBackup* tipo)
{
    Zip z;
    if (const Resultado<> r = AbreZipLeitura(z, arquivo, tipo); !r) return r.falha();
    Resultado<Manifesto> m = LeManifestoZip(z.za, arquivo, tipo);
    if (!m) return m.falha();

    ConteudoBackup c;
    c.manifesto = *m;
    c.pasta = ComBarra(pasta);
    // At least 1, so an empty manifest cannot divide by zero.
    const qint64 total = qMax<qint64>(1, m->tamanhoTotal());
    qint64 feito = 0;
    const auto lidos = [&](qint64 n) {
        feito += n;
        // Reading covers 0–90%. Of 200 MB, 50 MB read gives 22.
        if (progresso) progresso(int(feito * 90 / total), QStringLiteral("Verificando o backup"));
    };
    for (const BancoNoBackup& b : m->bancos) {
        // Databases with other names are skipped: neither read nor checked.
        if (b.nome != kBiblia && b.nome != kSistema) continue;
        const QString destino = c.pasta + b.nome;
        if (const Resultado<> r =
                LeEntrada(z.za, arquivo, b.entrada, b.tamanho, b.sha256, destino, lidos, cancelar, tipo);
            !r)
            return r.falha();
        (b.nome == kBiblia ? c.bancoBiblia : c.bancoSistema) = destino;
    }
    int n = 0;
    for (const ImagemNoBackup& i : m->imagens) {
        QString destino;
        // Without extraction, images are still read and their sums checked, but nothing is
        // written.
        if (extraiImagens) {
            // The running number keeps extracted names unique even when two pictures share a file
            // name.
            destino = c.pasta + QStringLiteral("imagens/") + QString::number(++n) + QLatin1Char('-') +
                      NomeSeguro(QFileInfo(i.caminho).fileName());
            QDir().mkpath(c.pasta + QStringLiteral("imagens"));
            c.imagens.insert(i.entrada, destino);
        }
        if (const Resultado<> r =
                LeEntrada(z.za, arquivo, i.entrada, i.tamanho, i.sha256, destino, lidos, cancelar, tipo);
            !r)
            return r.falha();
    }

    // Both databases: readable, intact, the counts of the manifest, a schema this program knows.
    for (const QString& nome : {kBiblia, kSistema}) {
        // Never null here: LeManifestoZip already refused manifests that lack either database.
        const BancoNoBackup* b = m->banco(nome);
        ConexaoPropria db;
        const QString caminho = c.pasta + nome;
        if (const Resultado<> r = Abre(db, caminho, false); !r)
            return Falhou(tipo, FalhaBackup::Danificado, TextoDanificado(arquivo, r.erro()));
        const Resultado<QStringList> integro = Coluna(db.db, QStringLiteral("PRAGMA integrity_check"));
        // integrity_check answers a single "ok" when the database is intact; otherwise the first
        // three messages are reported.
        if (!integro || *integro != QStringList{QStringLiteral("ok")})
            return Falhou(tipo, FalhaBackup::Danificado,
                          TextoDanificado(arquivo, integro ? integro->mid(0, 3).join(QStringLiteral("; "))
                                                           : integro.erro()));
        const Resultado<QMap<QString, qint64>> linhas = ContaLinhas(db.db);
        if (!linhas) return Falhou(tipo, FalhaBackup::Danificado, TextoDanificado(arquivo, linhas.erro()));
        // A database without the segurancaBanco table is taken as foreign, not damaged.
        if (!linhas->contains(QStringLiteral("segurancaBanco")))
            return Falhou(tipo, FalhaBackup::Estranho, TextoEstranho(arquivo));
        // Keys and values are compared, so an extra table, a missing table or a different count
        // all fail.
        if (*linhas != b->linhas)
            return Falhou(
                tipo, FalhaBackup::Danificado,
                TextoDanificado(
                    arquivo,
                    QStringLiteral("as contagens de \"%1\" não conferem com o manifesto").arg(nome)));
        if (nome == kBiblia) {
            const Resultado<QStringList> versao =
                Coluna(db.db, QStringLiteral("select versao from configGlobal limit 1"));
            // An unreadable version counts as 0.
            const int v = versao ? versao->value(0).toInt() : 0;
            if (v > VersaoBancoAtual)
                return Falhou(tipo, FalhaBackup::VersaoNova, TextoVersaoNova(arquivo, v));
            if (v != m->versaoBanco)
                return Falhou(tipo, FalhaBackup::Danificado,
                              TextoDanificado(
                                  arquivo, QStringLiteral("a versão do banco não confere com o manifesto")));
        }
    }
    if (progresso) progresso(100, QStringLiteral("Verificando o backup"));
    return c;
}

// ---- writing ----------------------------------------------------------------------------------

QStringList RemoveBackupsAutomaticosAntigos(const QString& pasta, int manter)
{
    // Only names in the NomeArquivoBackup pattern, with an optional -n suffix, are considered.
    // Manual and unreadable backups are never removed.
    static const QRegularExpression nome(
        QStringLiteral("^BibliaTessar-\\d{4}-\\d\\d-\\d\\d-\\d{4}(-\\d+)?\\.zip$"));
    struct Automatico
    {
        QDateTime data;
        QString arquivo;
    };
    QList<Automatico> automaticos;
    const QString p = ComBarra(pasta);
    for (const QString& a : QDir(p).entryList(QDir::Files)) {
        if (!nome.match(a).hasMatch()) continue;
        const Resultado<Manifesto> m = LeManifesto(p + a);
        if (m && m->automatico) automaticos.append({m->data, a});
    }
    std::sort(automaticos.begin(), automaticos.end(), [](const Automatico& x, const Automatico& y) {
        // Newest first by manifest date, with ties broken by name in descending order.
        return x.data != y.data ? x.data > y.data : x.arquivo > y.arquivo;
    });
    QStringList removidos;
    // The first manter entries are kept, and a negative value keeps none. Only files actually
    // removed are returned.
    for (qsizetype i = qMax(0, manter); i < automaticos.size(); ++i)
        if (QFile::remove(p + automaticos.at(i).arquivo)) removidos << p + automaticos.at(i).arquivo;
    return removidos;
}

Resultado<BackupFeito> FazBackup(const OpcoesBackup& o)
{
    FalhaBackup* tipo = o.tipoFalha;
    // Reset first, so a caller reading the kind after success sees Nenhuma.
    if (tipo) *tipo = FalhaBackup::Nenhuma;
    const auto progresso = [&o](int p, const QString& etapa) {
        // Callers' values are clamped to 0–100.
        if (o.progresso) o.progresso(qBound(0, p, 100), etapa);
    };
    const QDateTime data = o.data.isValid() ? o.data : Relogio::Agora();
    const QString pasta = ComBarra(QFileInfo(o.pastaDestino).absoluteFilePath());
    // An empty pastaDestino would resolve to the working directory, so it is refused outright.
    if (o.pastaDestino.isEmpty() || !QDir().mkpath(pasta))
        return Falhou(tipo, FalhaBackup::Destino,
                      QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(o.pastaDestino));
    if (!QFileInfo(pasta).isWritable())
        return Falhou(
            tipo, FalhaBackup::Destino,
            QStringLiteral("Não é possível gravar na pasta \"%1\". Escolha outro local.").arg(pasta));
    // Removes partial files of interrupted backups before this one starts.
    RemoveParciaisAbandonados(pasta);

    // The temporary folder and the database copies in it are deleted on every return.
    QTemporaryDir temporaria;
    if (!temporaria.isValid())
        return Falhou(
            tipo, FalhaBackup::Destino,
            QStringLiteral("Não foi possível criar uma pasta temporária: %1").arg(temporaria.errorString()));
    const QString tmp = ComBarra(temporaria.path());

    // 1. Consistent copies of both databases.
    const QString sistema = o.caminhoSistema.isEmpty() ? CaminhoSistemaDe(o.caminhoBanco) : o.caminhoSistema;
    const QList<QPair<QString, QString>> origens{{kBiblia, o.caminhoBanco}, {kSistema, sistema}};
    for (int i = 0; i < origens.size(); ++i) {
        const QString etapa = i == 0 ? QStringLiteral("Copiando o banco de dados")
                                     : QStringLiteral("Copiando o banco do sistema");
        if (const Resultado<> r = CopiaBanco(
                origens.at(i).second, tmp + origens.at(i).first,
                [&](double parte) { progresso(int((i + parte) * 15), etapa); }, o.cancelar, tipo);
            !r)
            return r.falha();
    }

    // 2. The manifest, from the copies.
    Manifesto m;
    m.formato = kFormato;
    m.versaoPrograma = VersaoPrograma();
    m.data = data;
    m.automatico = o.automatico;
    QStringList imagens;
    // The manifest is built from the copies, not the live files, so its counts, sizes and sums
    // describe exactly what goes into the zip.
    for (const auto& [nome, _] : origens) {
        ConexaoPropria db;
        if (const Resultado<> r = Abre(db, tmp + nome, false); !r)
            return Falhou(tipo, FalhaBackup::Origem, r.erro());
        BancoNoBackup b;
        b.nome = nome;
        b.entrada = QStringLiteral("bancos/") + nome;
        const Resultado<QMap<QString, qint64>> linhas = ContaLinhas(db.db);
        if (!linhas) return Falhou(tipo, FalhaBackup::Origem, linhas.erro());
        b.linhas = *linhas;
        if (nome == kBiblia) {
            // An unreadable version is recorded as 0.
            m.versaoBanco = Coluna(db.db, QStringLiteral("select versao from configGlobal limit 1"))
                                .valorOu({})
                                .value(0)
                                .toInt();
            m.usuarios =
                Coluna(db.db, QStringLiteral("select login from usuarios order by codigo")).valorOu({});
            // Empty paths and paths starting with an underscore are left out.
            imagens =
                Coluna(db.db, QStringLiteral("select distinct path from imagens where path is not null and "
                                             "path <> '' and substr(path, 1, 1) <> '_' order by path"))
                    .valorOu({});
        }
        b.tamanho = QFileInfo(tmp + nome).size();
        const Resultado<QString> sha = Sha256Arquivo(tmp + nome);
        if (!sha) return Falhou(tipo, FalhaBackup::Origem, sha.erro());
        b.sha256 = *sha;
        m.bancos << b;
    }
    int n = 0;
    for (const QString& caminho : imagens) {
        const QFileInfo info(caminho);
        // A picture that is missing or unreadable is listed in imagensAusentes instead of failing
        // the backup.
        if (!info.isFile() || !info.isReadable()) {
            m.imagensAusentes << caminho;
            continue;
        }
        const Resultado<QString> sha = Sha256Arquivo(caminho);
        if (!sha) {
            m.imagensAusentes << caminho;
            continue;
        }
        // Entry names are numbered from 1, so pictures with the same file name do not collide.
        m.imagens.append({QStringLiteral("imagens/%1-%2").arg(++n).arg(NomeSeguro(info.fileName())), caminho,
                          info.size(), *sha});
    }
    if (Cancelado(o.cancelar)) return Falhou(tipo, FalhaBackup::Cancelado, TextoCancelado());
    progresso(32, QStringLiteral("Gravando o arquivo de backup"));

    // 3. The zip, under a name that is never the final one.
    const QString final0 = pasta + NomeArquivoBackup(data);
    // The pid in the name lets RemoveParciaisAbandonados tell a live backup's file from an
    // abandoned one.
    const QString parcial = final0 + QStringLiteral(".parcial-") + QString::number(::getpid());
    struct RemoveParcial
    {
        QString arquivo;
        bool manter = false;
        // Deletes the partial file on every return until manter is set after the final rename.
        ~RemoveParcial()
        {
            if (!manter) QFile::remove(arquivo);
        }
    } guarda{parcial};
    {
        // The archive holds private notes: readable by its owner only (libzip's own temporary
        // file takes this mode).
        QFile f(parcial);
        // Created empty first, so its owner-only mode is set before any content is written.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return Falhou(
                tipo, ErroDeEspaco(errno) ? FalhaBackup::DestinoCheio : FalhaBackup::Destino,
                QStringLiteral("Não foi possível gravar em \"%1\": %2").arg(pasta, f.errorString()));
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    const QByteArray manifesto = m.json();
    {
        Zip z;
        int erro = 0;
        // ZIP_TRUNCATE starts the archive over on the empty file created above.
        z.za = zip_open(QFile::encodeName(parcial).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
        if (!z.za)
            return Falhou(tipo, FalhaBackup::Destino,
                          QStringLiteral("Não foi possível criar o arquivo de backup em \"%1\".").arg(pasta));
        const auto adiciona = [&](const QString& entrada, zip_source_t* fonte, bool comprimir) -> bool {
            if (!fonte) return false;
            const zip_int64_t i = zip_file_add(z.za, entrada.toUtf8().constData(), fonte, ZIP_FL_ENC_UTF_8);
            if (i < 0) {
                // libzip leaves the source to the caller when adding fails, so it is freed here.
                zip_source_free(fonte);
                return false;
            }
            // Compression is chosen per entry: the manifest and databases are deflated,
            // already-compressed pictures are stored.
            zip_set_file_compression(z.za, zip_uint64_t(i), comprimir ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 1);
            return true;
        };
        bool ok =
            adiciona(NomeManifesto,
                     zip_source_buffer(z.za, manifesto.constData(), zip_uint64_t(manifesto.size()), 0), true);
        for (const BancoNoBackup& b : m.bancos)
            ok = ok &&
                 adiciona(b.entrada,
                          zip_source_file(z.za, QFile::encodeName(tmp + b.nome).constData(), 0, b.tamanho),
                          true);
        for (const ImagemNoBackup& i : m.imagens)
            ok = ok && adiciona(i.entrada,
                                zip_source_file(z.za, QFile::encodeName(i.caminho).constData(), 0, i.tamanho),
                                !Comprimido(i.caminho));
        if (!ok)
            return Falhou(tipo, FalhaBackup::Origem,
                          QStringLiteral("Não foi possível montar o backup: %1")
                              .arg(TextoErroZip(zip_get_error(z.za))));
        struct EstadoZip
        {
            std::function<void(int, const QString&)> progresso;
            const std::atomic_bool* cancelar;
        } estado{progresso, o.cancelar};
        zip_register_progress_callback_with_state(
            z.za, 0.01,
            [](zip_t*, double parte, void* ud) {
                // Writing covers 32–70%.
                static_cast<EstadoZip*>(ud)->progresso(32 + int(parte * 38),
                                                       QStringLiteral("Gravando o arquivo de backup"));
            },
            nullptr, &estado);
        zip_register_cancel_callback_with_state(
            z.za, [](zip_t*, void* ud) { return Cancelado(static_cast<EstadoZip*>(ud)->cancelar) ? 1 : 0; },
            nullptr, &estado);
        // zip_close does all the reading of sources and the writing; each of the failures below
        // surfaces here.
        if (zip_close(z.za) != 0) {
            zip_error_t* e = zip_get_error(z.za);
            const int sistemaErro = zip_error_code_system(e);
            const int zipErro = zip_error_code_zip(e);
            const QString texto = TextoErroZip(e);
            // After a failed close the handle is still open, so it is discarded here and not again
            // by Zip.
            zip_discard(z.za); // drops libzip's temporary file too
            z.za = nullptr;
            if (zipErro == ZIP_ER_CANCELLED || Cancelado(o.cancelar))
                return Falhou(tipo, FalhaBackup::Cancelado, TextoCancelado());
            if ((zipErro == ZIP_ER_WRITE || zipErro == ZIP_ER_CLOSE || zipErro == ZIP_ER_TMPOPEN ||
                 zipErro == ZIP_ER_RENAME) &&
                ErroDeEspaco(sistemaErro))
                return Falhou(tipo, FalhaBackup::DestinoCheio, TextoDestinoCheio(pasta));
            if (zipErro == ZIP_ER_READ || zipErro == ZIP_ER_OPEN)
                return Falhou(tipo, FalhaBackup::Origem,
                              QStringLiteral("Não foi possível ler um arquivo do backup: %1").arg(texto));
            return Falhou(tipo, FalhaBackup::Destino,
                          QStringLiteral("Não foi possível gravar o backup em \"%1\": %2").arg(pasta, texto));
        }
        // A successful close frees the handle; nulling it keeps Zip's destructor from touching it.
        z.za = nullptr;
    }
    // Set again after closing, since the file on disk may now be the one libzip put in place.
    QFile::setPermissions(parcial, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // 4. Verified before it gets its name.
    progresso(70, QStringLiteral("Verificando o backup"));
    {
        QTemporaryDir verificacao;
        FalhaBackup falhaVerificacao = FalhaBackup::Nenhuma;
        // Verification covers 70–99%: halfway through gives 84.
        const Resultado<ConteudoBackup> v = VerificaBackup(
            parcial, verificacao.path(), false,
            [&](int p, const QString& etapa) { progresso(70 + p * 29 / 100, etapa); }, o.cancelar,
            &falhaVerificacao);
        if (!v) {
            if (falhaVerificacao == FalhaBackup::Cancelado)
                return Falhou(tipo, FalhaBackup::Cancelado, TextoCancelado());
            return Falhou(
                tipo, FalhaBackup::Verificacao,
                QStringLiteral("O backup gravado em \"%1\" não passou na verificação e foi apagado: %2")
                    .arg(pasta, v.erro()));
        }
    }
    // The data reaches disk before the file gets its final name.
    SincronizaArquivo(parcial);
    QString final = final0;
    // Names taken by other backups get -2, -3 and so on up to -99. The errno checked comes from
    // RenomeiaSemSubstituir.
    for (int i = 2; !RenomeiaSemSubstituir(parcial, final); ++i) {
        if (errno != EEXIST || i > 99)
            return Falhou(tipo, FalhaBackup::Destino,
                          QStringLiteral("Não foi possível dar nome ao backup em \"%1\".").arg(pasta));
        final = final0.chopped(4) + QLatin1Char('-') + QString::number(i) + QStringLiteral(".zip");
    }
    // The file is now under its final name, so the guard must not delete the partial path.
    guarda.manter = true;
    SincronizaPasta(pasta);

    BackupFeito feito;
    feito.arquivo = final;
    feito.tamanho = QFileInfo(final).size();
    feito.manifesto = m;
    // Old backups are pruned only after an automatic backup.
    if (o.automatico) feito.removidos = RemoveBackupsAutomaticosAntigos(pasta, o.manterAutomaticos);
    progresso(100, QStringLiteral("Backup concluído"));
    return feito;
}

// ---- restore ----------------------------------------------------------------------------------

bool RestauracaoPendente(const QString& caminhoBanco)
{
    if (caminhoBanco.isEmpty()) return false;
    // The marker file alone decides whether a restore is pending.
    return QFileInfo::exists(Marcador(caminhoBanco));
}

Resultado<> PreparaRestauracao(const ConteudoBackup& c, const QString& caminhoBanco,
                               const QString& pastaImagens)
{
    const QString pasta = QFileInfo(caminhoBanco).absolutePath();
    const QString sistema = CaminhoSistemaDe(caminhoBanco);
    const QString marcador = Marcador(caminhoBanco);
    // A restore asked for earlier and not yet done gives way to this one.
    QFile::remove(marcador);
    const QList<QPair<QString, QString>> pares{{c.bancoBiblia, Preparado(caminhoBanco)},
                                               {c.bancoSistema, Preparado(sistema)}};
    for (const auto& [de, para] : pares) {
        // QFile::copy does not overwrite, so any earlier prepared file is removed first.
        QFile::remove(para);
        if (!QFile::copy(de, para))
            return Falha(QStringLiteral("Não foi possível preparar a restauração em \"%1\" (falta espaço ou "
                                        "permissão). Os dados atuais não foram alterados.")
                             .arg(pasta));
        QFile(para).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    // Pictures whose file is gone or changed come back into the data folder.
    QList<QPair<QString, QString>> novosCaminhos;
    for (const ImagemNoBackup& i : c.manifesto.imagens) {
        // Only pictures extracted by VerificaBackup with extraiImagens can be brought back.
        const QString extraida = c.imagens.value(i.entrada);
        if (extraida.isEmpty()) continue;
        // A picture still present with the same sum stays where it is.
        if (QFileInfo(i.caminho).isFile() && Sha256Arquivo(i.caminho).valorOu({}) == i.sha256) continue;
        if (!QDir().mkpath(pastaImagens))
            return Falha(QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(pastaImagens));
        QString destino = ComBarra(pastaImagens) + QFileInfo(extraida).fileName();
        // Never overwrites: 2-, 3- and so on are tried as prefixes until a free name is found.
        for (int n = 2; QFileInfo::exists(destino); ++n)
            destino = ComBarra(pastaImagens) + QString::number(n) + QLatin1Char('-') +
                      QFileInfo(extraida).fileName();
        if (!QFile::copy(extraida, destino))
            return Falha(QStringLiteral(
                             "Não foi possível gravar a imagem \"%1\". Os dados atuais não foram alterados.")
                             .arg(destino));
        novosCaminhos.append({i.caminho, destino});
    }
    if (!novosCaminhos.isEmpty()) {
        ConexaoPropria db;
        if (const Resultado<> r = Abre(db, Preparado(caminhoBanco), true); !r) return r;
        Comando c1;
        char* erro = nullptr;
        // The outcome of begin is ignored; the update and the commit below report their own
        // errors.
        sqlite3_exec(db.db, "begin immediate", nullptr, nullptr, &erro);
        sqlite3_free(erro);
        if (sqlite3_prepare_v2(db.db, "update imagens set path = ? where path = ?", -1, &c1.st, nullptr) !=
            SQLITE_OK)
            return Falha(db.erro());
        for (const auto& [antigo, novo] : novosCaminhos) {
            const QByteArray a = antigo.toUtf8();
            const QByteArray b = novo.toUtf8();
            sqlite3_reset(c1.st);
            sqlite3_bind_text(c1.st, 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(c1.st, 2, a.constData(), int(a.size()), SQLITE_TRANSIENT);
            // Every row with the old path gets the new one; the restored copy is changed, never
            // the live database.
            if (sqlite3_step(c1.st) != SQLITE_DONE) return Falha(db.erro());
        }
        if (sqlite3_exec(db.db, "commit", nullptr, nullptr, nullptr) != SQLITE_OK) return Falha(db.erro());
    }
    // The prepared copies reach disk before the marker that makes them count.
    for (const auto& par : pares)
        SincronizaArquivo(par.second);
    SincronizaPasta(pasta);

    // The marker is the one step that makes the restore happen.
    GravacaoArquivo g(marcador);
    if (const Resultado<> r = g.abre(); !r) return r;
    // The file names of both databases, one per line.
    const QByteArray lista =
        (QFileInfo(caminhoBanco).fileName() + QLatin1Char('\n') + kSistema + QLatin1Char('\n')).toUtf8();
    if (const Resultado<> r = g.escreve(lista); !r) return r;
    if (const Resultado<> r = g.conclui(); !r) return r;
    SincronizaPasta(pasta);
    return {};
}

Resultado<bool> ConcluiRestauracaoPendente(const QString& caminhoBanco)
{
    if (caminhoBanco.isEmpty()) return false;
    const QString pasta = QFileInfo(caminhoBanco).absolutePath() + QLatin1Char('/');
    const QStringList finais{QFileInfo(caminhoBanco).absoluteFilePath(), CaminhoSistemaDe(caminhoBanco)};
    const QString marcador = Marcador(caminhoBanco);
    // Without a marker, prepared copies are leftovers of an unfinished preparation and are
    // deleted.
    if (!QFileInfo::exists(marcador)) {
        // An interrupted preparation: the old data stays.
        for (const QString& f : finais)
            QFile::remove(Preparado(f));
        return false;
    }
    for (const QString& f : finais) {
        const QString preparado = Preparado(f);
        // Makes a repeat run after an interruption continue where it stopped.
        if (!QFileInfo::exists(preparado)) continue; // moved before an interruption
        // A journal of the old file must never be played onto the new one.
        for (const QString& sufixo :
             {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(f + sufixo);
        // rename replaces the live file in one step. A failure leaves the marker, so the next run
        // tries again.
        if (::rename(QFile::encodeName(preparado).constData(), QFile::encodeName(f).constData()) != 0)
            return Falha(QStringLiteral("Não foi possível concluir a restauração do backup em \"%1\": %2")
                             .arg(pasta, QString::fromLocal8Bit(std::strerror(errno))));
        SincronizaPasta(pasta);
    }
    // The marker goes last, only after every file has been moved.
    QFile::remove(marcador);
    SincronizaPasta(pasta);
    return true;
}

Resultado<BackupFeito> ExecutaRestauracao(const ConteudoBackup& conteudo, const OpcoesBackup& seguranca,
                                          const QString& pastaImagens)
{
    OpcoesBackup o = seguranca;
    // The safety backup counts as automatic, so it is pruned with the other automatic backups.
    o.automatico = true;
    const Resultado<BackupFeito> feito = FazBackup(o);
    if (!feito)
        return Falha(
            QStringLiteral("Antes de restaurar, os dados atuais são guardados num backup, e ele não pôde "
                           "ser feito: %1")
                .arg(feito.erro()));
    if (o.progresso) o.progresso(100, QStringLiteral("Preparando a restauração"));
    // Prepared only after the safety backup has succeeded; the swap itself waits for
    // ConcluiRestauracaoPendente.
    if (const Resultado<> r = PreparaRestauracao(conteudo, o.caminhoBanco, pastaImagens); !r)
        return r.falha();
    return feito;
}
