/*
 * Manages Bible translations kept as SQLite files named by their abbreviation plus ".db" in one
 * folder. The file validates abbreviations and lists each file's module information through
 * short-lived read-only connections. It opens a translation under a per-thread connection name for
 * TextoBiblia, removes files, and stores the visible set in the settings. AbreLeitura is the check
 * every open passes through. RemoveTraducao emits AvisoTraducoes::mudaram so that listeners learn
 * the set changed.
 */
#include "biblia/traducoes.h"

#include "banco/conexao.h"
#include "banco/configuracoes.h"
#include "banco/sql.h"
#include "base/pastas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <algorithm>
#include <atomic>

namespace {

// Compares the first 16 bytes with SQLite's header string, including its final zero byte; a
// shorter or unreadable file fails.
bool PareceSQLite(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) && f.read(16) == QByteArray("SQLite format 3\0", 16);
}

// Opens the file read-only under the connection name and checks that it holds a translation.
Resultado<> AbreLeitura(const QString& conexao, const QString& caminho)
{
    // Any connection already under this name is closed before addDatabase reuses the name.
    FechaBanco(conexao);
    if (!QFileInfo(caminho).isFile()) return Falha(TextoArquivoNaoEncontrado(caminho));
    // SQLite would take an empty file as a new database; a translation is never empty.
    if (!PareceSQLite(caminho))
        return Falha(QStringLiteral("O arquivo '%1' não é uma tradução da Bíblia Tessar.").arg(caminho));
    // db lives in an inner block, so no handle from here remains when FechaBanco runs on failure.
    Resultado<> r;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conexao);
        db.setDatabaseName(caminho);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open()) {
            r = Falha(TextoErroBanco(db.lastError()));
        } else if (const Resultado<> p = PreparaConexao(db); !p) {
            r = p;
        } else {
            QSqlQuery q(db);
            // A file is accepted only with exactly one non-empty 'nome' row; two such rows reject
            // it. The biblia and livros selects only have to run, so a missing table or column
            // fails, while empty tables pass.
            if (!q.exec(QStringLiteral(
                    "select count(*) from moduloBiblia where chave = 'nome' and valor <> ''")) ||
                !q.next() || q.value(0).toInt() != 1 ||
                !q.exec(
                    QStringLiteral("select codigo, livro, capitulo, versiculo, texto from biblia limit 1")) ||
                !q.exec(QStringLiteral("select livro, capitulos from livros limit 1")))
                r = Falha(QStringLiteral("O arquivo '%1' não é uma tradução da Bíblia Tessar.").arg(caminho));
        }
    }
    // On success the connection stays open under the name for the caller.
    if (!r) FechaBanco(conexao);
    return r;
}

// Lowercasing makes "ARA" and "ara" share one connection. The thread pointer in hex gives each
// thread its own connection.
QString NomeConexao(const QString& abreviacao)
{
    // QtSql connections belong to the thread that opened them.
    return QStringLiteral("cnxTraducao:%1:%2")
        .arg(abreviacao.toLower())
        .arg(quintptr(QThread::currentThread()), 0, 16);
}

} // namespace

QString PastaTraducoes()
{
    const QString dados = PegaPastaDadosComum();
    // An empty data folder yields an empty path, which ListaTraducoes treats as no folder.
    return dados.isEmpty() ? QString() : dados + QStringLiteral("Traducoes/");
}

bool AbreviacaoValida(const QString& abreviacao)
{
    // From 1 to 16 characters, where the first is an ASCII letter or digit and the rest may also
    // be '_' or '-'. "ARA-2" is valid; "-ARA" and "ara.v2" are not.
    static const QRegularExpression valida(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9_-]{0,15}$"));
    return valida.match(abreviacao).hasMatch();
}

QString AbreviacaoSugerida(const QString& nomeModulo)
{
    // Keeps ASCII letters and digits, accepts '-' and '_' only after the first kept character, and
    // stops at 16 characters. For example, "Almeida Revista e Atualizada" gives
    // "AlmeidaRevistaeA". A name with no ASCII letters or digits gives "Traducao".
    QString r;
    for (const QChar c : nomeModulo) {
        if (r.size() >= 16) break;
        const bool letra = c.unicode() < 128 && c.isLetterOrNumber();
        if (letra || (!r.isEmpty() && (c == QLatin1Char('-') || c == QLatin1Char('_')))) r += c;
    }
    return AbreviacaoValida(r) ? r : QStringLiteral("Traducao");
}

QString ArquivoTraducao(const QString& abreviacao, const QString& pasta)
{
    return QDir(pasta).filePath(abreviacao + QStringLiteral(".db"));
}

Resultado<Traducao> LeTraducao(const QString& abreviacao, const QString& pasta)
{
    if (!AbreviacaoValida(abreviacao))
        return Falha(QStringLiteral("\"%1\" não é uma abreviação de tradução válida.").arg(abreviacao));
    // Each read gets its own connection name, so reads on different threads never share one.
    static std::atomic<int> contador{0};
    const QString conexao = QStringLiteral("listaTraducoes%1").arg(++contador);
    Traducao t;
    t.abreviacao = abreviacao;
    t.caminho = ArquivoTraducao(abreviacao, pasta);
    const Resultado<> a = AbreLeitura(conexao, t.caminho);
    if (!a) return a.falha();
    t.modulo = LeInformacoesModulo(conexao);
    FechaBanco(conexao);
    return t;
}

QList<Traducao> ListaTraducoes(const QString& pasta)
{
    QList<Traducao> r;
    if (pasta.isEmpty()) return r;
    const QDir dir(pasta);
    // Files whose base name is not a valid abbreviation, or that fail LeTraducao, are left out of
    // the list without an error.
    for (const QFileInfo& f : dir.entryInfoList({QStringLiteral("*.db")}, QDir::Files)) {
        const QString abreviacao = f.completeBaseName();
        if (!AbreviacaoValida(abreviacao)) continue;
        if (Resultado<Traducao> t = LeTraducao(abreviacao, pasta)) r << std::move(*t);
    }
    std::sort(r.begin(), r.end(), [](const Traducao& a, const Traducao& b) {
        return a.abreviacao.compare(b.abreviacao, Qt::CaseInsensitive) < 0;
    });
    return r;
}

Resultado<> RemoveTraducao(const QString& abreviacao, const QString& pasta)
{
    if (!AbreviacaoValida(abreviacao))
        return Falha(QStringLiteral("\"%1\" não é uma abreviação de tradução válida.").arg(abreviacao));
    const QString caminho = ArquivoTraducao(abreviacao, pasta);
    // Only a translation goes: a file of another kind under that name stays.
    if (const Resultado<Traducao> t = LeTraducao(abreviacao, pasta); !t) return t.falha();
    // This closes only the calling thread's connection, since the connection name carries the
    // current thread.
    FechaTraducao(abreviacao);
    QFile arquivo(caminho);
    if (!arquivo.remove())
        return Falha(
            QStringLiteral("Não foi possível remover \"%1\": %2").arg(caminho, arquivo.errorString()));
    // Also removes a leftover SQLite rollback journal; the result of that removal is ignored.
    QFile::remove(caminho + QStringLiteral("-journal"));
    AvisoTraducoes::Avisa();
    return {};
}

QString ConexaoTraducao(const QString& abreviacao)
{
    return NomeConexao(abreviacao);
}

Resultado<> AbreTraducao(const QString& abreviacao, const QString& pasta)
{
    if (!AbreviacaoValida(abreviacao))
        return Falha(QStringLiteral("\"%1\" não é uma abreviação de tradução válida.").arg(abreviacao));
    const QString conexao = NomeConexao(abreviacao);
    // If the connection is already open on this thread, the call succeeds without reopening it.
    if (QSqlDatabase::contains(conexao) && QSqlDatabase::database(conexao, false).isOpen()) return {};
    return AbreLeitura(conexao, ArquivoTraducao(abreviacao, pasta));
}

void FechaTraducao(const QString& abreviacao)
{
    FechaBanco(NomeConexao(abreviacao));
}

Resultado<std::shared_ptr<TextoBiblia>> TextoDaTraducao(const QString& abreviacao, const QString& pasta)
{
    if (const Resultado<> a = AbreTraducao(abreviacao, pasta); !a) return a.falha();
    // The returned text reads through this thread's connection; releasing the pointer does not
    // close it.
    return std::shared_ptr<TextoBiblia>(TextoBibliaDaConexao(NomeConexao(abreviacao)));
}

QStringList AbreviacoesDoTexto(const QString& texto, int max)
{
    QStringList r;
    // Parts are trimmed, and invalid or case-insensitively repeated abbreviations are dropped,
    // with at most max kept: "ara, ARA,nvi" gives "ara" and "nvi".
    for (const QString& parte : texto.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString a = parte.trimmed();
        if (r.size() >= max) break;
        if (AbreviacaoValida(a) && !r.contains(a, Qt::CaseInsensitive)) r << a;
    }
    return r;
}

QString TextoDasAbreviacoes(const QStringList& abreviacoes)
{
    return abreviacoes.join(QLatin1Char(','));
}

QString TextoCreditosTraducoes(const QList<Traducao>& traducoes)
{
    QStringList linhas;
    for (const Traducao& t : traducoes)
        linhas << QStringLiteral("%1: %2").arg(t.abreviacao, TextoCreditoModulo(t.modulo));
    return linhas.join(QLatin1Char('\n'));
}

QStringList TraducoesVisiveis()
{
    return AbreviacoesDoTexto(Config().texto(Configuracao::TraducoesBiblia));
}

Resultado<> GravaTraducoesVisiveis(const QStringList& abreviacoes)
{
    // The round trip through text applies the same filtering as reading, so the saved value reads
    // back unchanged.
    return GravaConfiguracao(Configuracao::TraducoesBiblia,
                             TextoDasAbreviacoes(AbreviacoesDoTexto(TextoDasAbreviacoes(abreviacoes))));
}

AvisoTraducoes* AvisoTraducoes::Instancia()
{
    // Created on the first call and never deleted. When an application object exists, it is moved
    // to the application's thread whichever thread made the first call.
    static AvisoTraducoes* aviso = [] {
        auto* a = new AvisoTraducoes;
        if (QCoreApplication* app = QCoreApplication::instance()) a->moveToThread(app->thread());
        return a;
    }();
    return aviso;
}

void AvisoTraducoes::Avisa()
{
    emit Instancia()->mudaram();
}
