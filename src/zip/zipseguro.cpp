/*
 * Unpacks or checks zip archives with libzip under fixed limits. ExtraiZipSeguro first requires an
 * empty, non-link target folder and makes it owner-only, opens the archive with consistency
 * checks, then runs Entradas over every entry before anything is written. Only when all entries
 * pass does Extrai create the folders and stream each file in 64 KiB blocks, counting the bytes
 * really written against the budget and polling the cancel flag and the progress callback. If
 * extraction fails, the target folder is emptied again. VerificaZipSeguro runs the same entry
 * checks on an archive held in memory and writes nothing.
 */
#include "zip/zipseguro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace {

// Deleter for Zip: zip_discard closes the archive and drops pending changes, and nothing here
// changes the archive.
struct FechaZip
{
    void operator()(zip_t* z) const { zip_discard(z); }
};
using Zip = std::unique_ptr<zip_t, FechaZip>;

// Deleter for an entry opened by zip_fopen_index, so the entry is closed on every return out of
// the read loop in Extrai.
struct FechaEntrada
{
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};
using EntradaAberta = std::unique_ptr<zip_file_t, FechaEntrada>;

// Builds a temporary zip_error_t from the code only to get libzip's message, and finalises it
// before returning.
QString TextoErroZip(int codigo)
{
    zip_error_t e;
    zip_error_init_with_code(&e, codigo);
    const QString t = QString::fromLocal8Bit(zip_error_strerror(&e));
    zip_error_fini(&e);
    return t;
}

// Gives the end of the sentence "O arquivo \"%1\" %2." for a zip_open error code; codes not listed
// fall back to libzip's own text in parentheses.
QString MotivoAbertura(int codigo)
{
    switch (codigo) {
    case ZIP_ER_NOZIP:
        return QStringLiteral("não é um arquivo zip válido");
    case ZIP_ER_INCONS:
    case ZIP_ER_CRC:
        return QStringLiteral("está corrompido");
    case ZIP_ER_OPEN:
    case ZIP_ER_READ:
    case ZIP_ER_NOENT:
        return QStringLiteral("não pôde ser lido");
    case ZIP_ER_MEMORY:
        return QStringLiteral("não pôde ser lido: faltou memória");
    default:
        return QStringLiteral("não é um arquivo zip válido (%1)").arg(TextoErroZip(codigo));
    }
}

// One entry that passed the checks; declarado is the size its header claims, capped at budget+1,
// and stays 0 for folders or when the header gives no size.
struct Entrada
{
    zip_uint64_t indice = 0;
    QByteArray nome;
    bool pasta = false;
    qint64 declarado = 0;
};

// Every entry, checked; nothing is written. The declared sizes must fit the budget (the real
// bytes are counted again while unpacking).
Resultado<QList<Entrada>> Entradas(zip_t* z, const QString& arquivo, qint64 orcamento, int entradasMaximas)
{
    const zip_int64_t n = zip_get_num_entries(z, 0);
    // A negative count from libzip and a count of zero both end here as "empty".
    if (n <= 0) return Falha(QStringLiteral("O arquivo \"%1\" está vazio.").arg(arquivo));
    if (n > entradasMaximas)
        return Falha(QStringLiteral("O arquivo \"%1\" tem entradas demais (mais de %2).")
                         .arg(arquivo)
                         .arg(entradasMaximas));
    QList<Entrada> r;
    r.reserve(qsizetype(n));
    qint64 total = 0;
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        // An entry whose name can't be read can't be checked, so it fails like a damaged archive.
        if (zip_stat_index(z, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            return Falha(QStringLiteral("O arquivo \"%1\" está corrompido: %2")
                             .arg(arquivo, QString::fromLocal8Bit(zip_strerror(z))));
        Entrada e;
        e.indice = zip_uint64_t(i);
        e.nome = QByteArray(st.name);
        if (!NomeEntradaZipSeguro(e.nome))
            return Falha(QStringLiteral("O arquivo \"%1\" tem uma entrada com caminho inseguro: \"%2\".")
                             .arg(arquivo, QString::fromUtf8(e.nome)));
        // The trailing slash marks a folder; Unix type bits below can also mark one.
        e.pasta = e.nome.endsWith('/');
        zip_uint8_t sistema = 0;
        zip_uint32_t atributos = 0;
        // Only entries made on Unix are read for type bits, taken from the upper 16 bits of the
        // external attributes; a symbolic link gives S_IFLNK and is refused below.
        if (zip_file_get_external_attributes(z, e.indice, 0, &sistema, &atributos) == 0 &&
            sistema == ZIP_OPSYS_UNIX) {
            // No type bits is what some writers leave: a plain file (or a folder, by its slash).
            const mode_t tipo = mode_t(atributos >> 16) & S_IFMT;
            if (tipo != 0 && tipo != S_IFREG && tipo != S_IFDIR)
                return Falha(QStringLiteral("O arquivo \"%1\" tem uma entrada que não é arquivo nem pasta "
                                            "(por exemplo, um link): \"%2\".")
                                 .arg(arquivo, QString::fromUtf8(e.nome)));
            if (tipo == S_IFDIR) e.pasta = true;
        }
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
            return Falha(QStringLiteral("O arquivo \"%1\" está protegido por senha.").arg(arquivo));
        // Folders have no data, so only files need a compression method libzip can decode.
        if (!e.pasta && (st.valid & ZIP_STAT_COMP_METHOD) &&
            !zip_compression_method_supported(st.comp_method, 0))
            return Falha(QStringLiteral("O arquivo \"%1\" usa uma compressão que o programa não conhece "
                                        "(entrada \"%2\").")
                             .arg(arquivo, QString::fromUtf8(e.nome)));
        if (!e.pasta && (st.valid & ZIP_STAT_SIZE)) {
            // Capping keeps a huge header value from overflowing total, and a single such entry
            // still fails. Example: with the 512 MiB budget, an entry declaring 2^63 bytes counts
            // as 512 MiB + 1 and fails at once.
            e.declarado = st.size > zip_uint64_t(orcamento) ? orcamento + 1 : qint64(st.size);
            total += e.declarado;
            // The sum is tested after each entry, so the error names no entry and the MiB figure
            // is truncated: 536870912 bytes gives 512.
            if (total > orcamento)
                return Falha(QStringLiteral("Não foi possível descompactar \"%1\": %2 de %3 MiB.")
                                 .arg(arquivo, TextoPassaDoLimite)
                                 .arg(orcamento / (1024 * 1024)));
        }
        r << e;
    }
    return r;
}

// Empties pasta (what this extraction wrote into it).
void Esvazia(const QString& pasta)
{
    // The folder was empty when extraction began, so everything at its top level came from this
    // archive. Real folders are removed recursively, and links are removed as files, so what they
    // point to is left alone.
    const QDir dir(pasta);
    for (const QFileInfo& info :
         dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        if (info.isDir() && !info.isSymLink())
            QDir(info.absoluteFilePath()).removeRecursively();
        else
            QFile::remove(info.absoluteFilePath());
    }
}

// write may store fewer bytes than asked, so the loop resumes at the first unwritten byte. EINTR
// retries; any other error or a zero-byte write returns false and leaves errno for the caller's
// message.
bool EscreveTudo(int fd, const char* dados, qint64 tamanho)
{
    while (tamanho > 0) {
        const ssize_t n = ::write(fd, dados, size_t(tamanho));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        dados += n;
        tamanho -= n;
    }
    return true;
}

Resultado<> Extrai(zip_t* z, const QList<Entrada>& entradas, const QString& arquivo, const QString& pasta,
                   const OpcoesExtracao& opcoes)
{
    // The declared sizes form the progress total; entries without a size add nothing.
    qint64 declarado = 0;
    for (const Entrada& e : entradas)
        declarado += e.declarado;
    const QDir raiz(pasta);
    const QString cancelada = QStringLiteral("A descompactação foi cancelada.");
    // Relaxed load: the flag is only a stop request and publishes no other data.
    auto cancelou = [&] { return opcoes.cancelar && opcoes.cancelar->load(std::memory_order_relaxed); };
    qint64 escritos = 0;
    // A single buffer serves every entry.
    std::unique_ptr<char[]> bloco(new char[64 * 1024]);
    for (const Entrada& e : entradas) {
        if (cancelou()) return Falha(cancelada);
        const QString nome = QString::fromUtf8(e.nome);
        const QString destino = raiz.absoluteFilePath(nome);
        if (e.pasta) {
            if (!raiz.mkpath(nome))
                return Falha(QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(destino));
            continue;
        }
        const QString pai = QFileInfo(destino).absolutePath();
        // Each file's parent folder is made first, because a folder entry can come after its files
        // or be missing.
        if (!QDir().mkpath(pai))
            return Falha(QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(pai));
        EntradaAberta f(zip_fopen_index(z, e.indice, 0));
        if (!f)
            return Falha(QStringLiteral("O arquivo \"%1\" está corrompido (entrada \"%2\"): %3")
                             .arg(arquivo, nome, QString::fromLocal8Bit(zip_strerror(z))));
        // O_EXCL fails on a path that already exists, such as a second entry with the same name.
        // O_NOFOLLOW refuses a final component that is a link. Files start owner-only.
        const int fd = ::open(QFile::encodeName(destino).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
            return Falha(QStringLiteral("Não foi possível gravar \"%1\": %2")
                             .arg(destino, QString::fromLocal8Bit(std::strerror(errno))));
        // Closes fd on every return from this iteration, errors included.
        struct Fecha
        {
            int fd;
            ~Fecha() { ::close(fd); }
        } fecha{fd};
        for (;;) {
            if (cancelou()) return Falha(cancelada);
            const zip_int64_t lidos = zip_fread(f.get(), bloco.get(), 64 * 1024);
            if (lidos < 0)
                return Falha(QStringLiteral("O arquivo \"%1\" está corrompido (entrada \"%2\"): %3")
                                 .arg(arquivo, nome, QString::fromLocal8Bit(zip_file_strerror(f.get()))));
            if (lidos == 0) break;
            // Never more than the budget reaches the disk.
            const qint64 cabe = std::min<qint64>(lidos, opcoes.orcamento - escritos);
            if (cabe > 0 && !EscreveTudo(fd, bloco.get(), cabe))
                return Falha(QStringLiteral("Não foi possível gravar \"%1\": %2")
                                 .arg(destino, QString::fromLocal8Bit(std::strerror(errno))));
            escritos += cabe;
            // Example: budget 100, 90 already written, a block of 64 read: cabe is 10, those 10
            // bytes are written, escritos reaches 100 and the extraction fails because 10 < 64.
            if (cabe < lidos)
                return Falha(QStringLiteral("Não foi possível descompactar \"%1\": %2 de %3 MiB.")
                                 .arg(arquivo, TextoPassaDoLimite)
                                 .arg(opcoes.orcamento / (1024 * 1024)));
            // The total is at least escritos, so the fraction never passes 1 when headers
            // understate sizes. A false from the callback counts as a cancel.
            if (opcoes.progresso && !opcoes.progresso(escritos, std::max(declarado, escritos)))
                return Falha(cancelada);
        }
    }
    // A last report after every entry. It also covers archives of only folders or empty files,
    // where the loop never calls the callback.
    if (opcoes.progresso && !opcoes.progresso(escritos, std::max(declarado, escritos)))
        return Falha(cancelada);
    return {};
}

} // namespace

// Works on whole path parts: "a/../b" fails on its ".." part, while "a/..b" and "a//b" pass.
bool NomeEntradaZipSeguro(const QByteArray& nome)
{
    if (nome.isEmpty() || nome.startsWith('/')) return false;
    for (const char c : nome) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes below 0x20 and 0x7f are ASCII control characters; bytes above 0x7f, as in UTF-8
        // names, pass.
        if (u < 0x20 || u == 0x7f || c == '\\') return false;
    }
    for (const QByteArray& parte : nome.split('/'))
        if (parte == "..") return false;
    return true;
}

// Default options: a 512 MiB budget, 10000 entries, no progress callback and no cancel flag.
Resultado<> ExtraiZipSeguro(const QString& arquivoZip, const QString& pasta)
{
    return ExtraiZipSeguro(arquivoZip, pasta, OpcoesExtracao{});
}

Resultado<> ExtraiZipSeguro(const QString& arquivoZip, const QString& pasta, const OpcoesExtracao& opcoes)
{
    const QFileInfo alvo(pasta);
    // A link to a folder is refused even when its target is an empty directory, so files land only
    // in the folder named.
    if (!alvo.isDir() || alvo.isSymLink() ||
        !QDir(pasta).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        return Falha(QStringLiteral("A pasta \"%1\" não é uma pasta vazia.").arg(pasta));
    ::chmod(QFile::encodeName(pasta).constData(), 0700);

    int codigo = 0;
    // ZIP_CHECKCONS makes libzip do stricter consistency checks while opening.
    Zip z(zip_open(QFile::encodeName(arquivoZip).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &codigo));
    if (!z) return Falha(QStringLiteral("O arquivo \"%1\" %2.").arg(arquivoZip, MotivoAbertura(codigo)));
    const Resultado<QList<Entrada>> entradas =
        Entradas(z.get(), arquivoZip, opcoes.orcamento, opcoes.entradasMaximas);
    if (!entradas) return entradas.falha();
    const Resultado<> r = Extrai(z.get(), *entradas, arquivoZip, pasta, opcoes);
    // Only a failed extraction needs cleaning; a failed check has written nothing.
    if (!r) Esvazia(pasta);
    return r;
}

Resultado<> VerificaZipSeguro(const QByteArray& zip, const QString& nome, qint64 orcamento,
                              int entradasMaximas)
{
    zip_error_t erro;
    zip_error_init(&erro);
    // The last argument 0 means the source reads zip's bytes without taking ownership, so zip must
    // outlive z.
    zip_source_t* fonte = zip_source_buffer_create(zip.constData(), zip_uint64_t(zip.size()), 0, &erro);
    if (!fonte) {
        zip_error_fini(&erro);
        return Falha(QStringLiteral("Faltou memória para ler o arquivo."));
    }
    Zip z(zip_open_from_source(fonte, ZIP_RDONLY | ZIP_CHECKCONS, &erro));
    // zip_open_from_source did not take the source on failure, so it is freed here; on success the
    // archive owns it and zip_discard releases it.
    if (!z) {
        const int codigo = zip_error_code_zip(&erro);
        zip_source_free(fonte);
        zip_error_fini(&erro);
        return Falha(QStringLiteral("O arquivo \"%1\" %2.").arg(nome, MotivoAbertura(codigo)));
    }
    zip_error_fini(&erro);
    const Resultado<QList<Entrada>> entradas = Entradas(z.get(), nome, orcamento, entradasMaximas);
    if (!entradas) return entradas.falha();
    // The list of entries is dropped; only pass or fail is reported.
    return {};
}
