#include "banco/conexao.h"

#include "banco/funcoessql.h"
#include "banco/motor.h"
#include "base/cofre.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSaveFile>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <sodium.h>

namespace {

const QString kTabelaSenha = QStringLiteral("segurancaBanco");

QString TextoErro(const QSqlError& e)
{
    return TextoErroBanco(e);
}

std::atomic<int> g_esperaOcupado{5000};

const QString kDetalhe = QStringLiteral(" Mensagem do banco de dados: ");

Resultado<> Executa(QSqlDatabase db, const QString& sql)
{
    QSqlQuery q(db);
    if (q.exec(sql)) return {};
    return Falha(TextoErro(q.lastError()));
}

QByteArray HashSenha(const QByteArray& sal, const QString& senha)
{
    QByteArray dados = sal + senha.toUtf8();
    QByteArray hash(crypto_generichash_BYTES, Qt::Uninitialized);
    crypto_generichash(reinterpret_cast<unsigned char*>(hash.data()), hash.size(),
                       reinterpret_cast<const unsigned char*>(dados.constData()), dados.size(), nullptr, 0);
    return hash;
}

bool PareceSQLite(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return false;
    return f.read(16) == QByteArray("SQLite format 3\0", 16);
}

// The full quick check reads every page (about 4 ms per MB). It runs when the file may have been
// damaged since we last saw it whole: after an unclean end, or when it changed while no copy of
// the program had it open. A clean close leaves a mark beside the file with what the file looked
// like then; a matching mark lets the next opening skip the full check.
QString ArquivoMarcaFechamento(const QString& caminho)
{
    return caminho + QStringLiteral("-fechado");
}

// Size, modification time and SQLite's file change counter (bytes 24..27 of the header, moved on
// by every commit): any write, ours or not, changes at least one of them.
QByteArray AssinaturaArquivo(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray();
    const QByteArray cabecalho = f.read(100);
    if (cabecalho.size() < 100) return QByteArray();
    const QFileInfo info(caminho);
    return QByteArray::number(info.size()) + ' ' +
           QByteArray::number(info.lastModified().toMSecsSinceEpoch()) + ' ' + cabecalho.mid(24, 4).toHex() +
           '\n';
}

bool MarcaFechamentoConfere(const QString& caminho)
{
    // A journal left behind means a write was cut short.
    if (QFileInfo::exists(caminho + QStringLiteral("-journal")) ||
        QFileInfo::exists(caminho + QStringLiteral("-wal")))
        return false;
    QFile marca(ArquivoMarcaFechamento(caminho));
    if (!marca.open(QIODevice::ReadOnly)) return false;
    const QByteArray guardada = marca.read(200);
    return !guardada.isEmpty() && guardada == AssinaturaArquivo(caminho);
}

// Damage met by any connection since the program started. A close vouches for its file only when
// no damage was met while the connection was open.
std::atomic<int> g_danosVistos{0};

// Connections whose file passed the check, by connection name: their file and the damage count
// when they opened.
struct Verificada
{
    QString caminho;
    int danos = 0;
};
QMutex g_mutexVerificadas;
QHash<QString, Verificada> g_verificadas;

bool ArquivoVerificado(const QString& caminho)
{
    for (const Verificada& v : std::as_const(g_verificadas))
        if (v.caminho == caminho) return true;
    return false;
}

// The cheap check for a file closed cleanly: the page count SQLite reads from the header
// matches the file's size.
Resultado<> VerificaEstrutura(const QString& conexao, const QString& caminho)
{
    QSqlQuery q(QSqlDatabase::database(conexao, false));
    qint64 paginas = -1, tamanhoPagina = -1;
    if (q.exec(QStringLiteral("PRAGMA page_count")) && q.next()) paginas = q.value(0).toLongLong();
    if (q.exec(QStringLiteral("PRAGMA page_size")) && q.next()) tamanhoPagina = q.value(0).toLongLong();
    if (paginas > 0 && tamanhoPagina > 0 && paginas * tamanhoPagina == QFileInfo(caminho).size()) return {};
    return VerificaIntegridade(conexao);
}

} // namespace

QString TextoCaminhoInvalido(const QString& caminho)
{
    return QStringLiteral("'") + caminho +
           QStringLiteral("' não é um caminho válido. Certifique-se de que o nome do caminho esteja "
                          "escrito corretamente e que você esteja conectado ao servidor no qual o arquivo "
                          "reside");
}

QString TextoArquivoNaoEncontrado(const QString& caminho)
{
    return QStringLiteral("Não foi possível encontrar o arquivo '") + caminho + QStringLiteral("'");
}

CondicaoBanco CondicaoDoCodigo(int codigoSQLite)
{
    switch (codigoSQLite & 0xFF) { // the primary code of an extended one
    case 5:                        // SQLITE_BUSY
    case 6:                        // SQLITE_LOCKED
        return CondicaoBanco::Ocupado;
    case 8: // SQLITE_READONLY
        return CondicaoBanco::SomenteLeitura;
    case 13: // SQLITE_FULL
        return CondicaoBanco::Cheio;
    case 11: // SQLITE_CORRUPT
    case 26: // SQLITE_NOTADB
        return CondicaoBanco::Danificado;
    default:
        return CondicaoBanco::Outra;
    }
}

QString FraseCondicao(CondicaoBanco condicao)
{
    switch (condicao) {
    case CondicaoBanco::Ocupado:
        return QStringLiteral(
            "O banco de dados está sendo usado por outro programa (ou por outra cópia da "
            "Bíblia Tessar). Aguarde um pouco e tente novamente, ou feche o outro programa.");
    case CondicaoBanco::SomenteLeitura:
        return QStringLiteral(
            "O banco de dados não pode ser alterado: o arquivo ou a pasta em que ele está é "
            "somente leitura. Verifique as permissões do arquivo e da pasta.");
    case CondicaoBanco::Cheio:
        return QStringLiteral(
            "O disco está cheio: não há espaço para gravar no banco de dados. Libere espaço "
            "no disco e tente novamente.");
    case CondicaoBanco::Danificado:
        return QStringLiteral("O arquivo do banco de dados está danificado. Nada mais será gravado nele: "
                              "restaure uma cópia de segurança ou escolha outro arquivo.");
    case CondicaoBanco::Outra:
        break;
    }
    return QString();
}

QString TextoComCondicao(CondicaoBanco condicao, const QString& textoProvedor)
{
    const QString frase = FraseCondicao(condicao);
    return frase.isEmpty() ? textoProvedor : frase + kDetalhe + textoProvedor;
}

// PostgreSQL's five-character SQLSTATE.
static CondicaoBanco CondicaoDoEstadoSQL(const QString& estado)
{
    // lock_not_available, deadlock_detected, serialization_failure, query_canceled (lock_timeout)
    if (estado == QLatin1String("55P03") || estado == QLatin1String("40P01") ||
        estado == QLatin1String("40001"))
        return CondicaoBanco::Ocupado;
    if (estado == QLatin1String("25006") || estado == QLatin1String("42501"))
        return CondicaoBanco::SomenteLeitura;
    if (estado == QLatin1String("53100")) return CondicaoBanco::Cheio; // disk_full
    if (estado == QLatin1String("XX001") || estado == QLatin1String("XX002"))
        return CondicaoBanco::Danificado;
    return CondicaoBanco::Outra;
}

QString TextoErroBanco(const QSqlError& erro)
{
    const QString texto = erro.databaseText().isEmpty() ? erro.text() : erro.databaseText();
    // SQLite gives its (extended) result code as a number of at most four digits; PostgreSQL
    // gives the five-character SQLSTATE.
    const QString nativo = erro.nativeErrorCode();
    bool numero = false;
    const int codigo = nativo.toInt(&numero);
    const CondicaoBanco condicao = nativo.size() == 5 ? CondicaoDoEstadoSQL(nativo)
                                   : numero           ? CondicaoDoCodigo(codigo)
                                                      : CondicaoBanco::Outra;
    if (condicao == CondicaoBanco::Danificado) ++g_danosVistos;
    return TextoComCondicao(condicao, texto);
}

CondicaoBanco CondicaoDoTexto(const QString& erro)
{
    for (CondicaoBanco c : {CondicaoBanco::Ocupado, CondicaoBanco::SomenteLeitura, CondicaoBanco::Cheio,
                            CondicaoBanco::Danificado})
        if (erro.startsWith(FraseCondicao(c))) return c;
    return CondicaoBanco::Outra;
}

void DefineEsperaBancoOcupado(int ms)
{
    g_esperaOcupado = ms;
}

Resultado<> VerificaIntegridade(const QString& conexao)
{
    // A server checks its own pages (and says so through XX001 on any statement).
    if (MotorDaConexao(conexao) == Motor::PostgreSQL) return {};
    QSqlQuery q(QSqlDatabase::database(conexao, false));
    // quick_check reads every page but skips the index-to-table match: fast enough for start-up.
    if (!q.exec(QStringLiteral("PRAGMA quick_check"))) {
        const QString erro = TextoErro(q.lastError());
        // A file too damaged to read at all is damaged, whatever code the provider gave.
        if (CondicaoDoTexto(erro) != CondicaoBanco::Outra) return Falha(erro);
        return Falha(TextoComCondicao(CondicaoBanco::Danificado, erro));
    }
    QStringList problemas;
    while (q.next() && problemas.size() < 10)
        problemas << q.value(0).toString();
    if (problemas == QStringList{QStringLiteral("ok")}) return {};
    return Falha(TextoComCondicao(CondicaoBanco::Danificado, problemas.join(QStringLiteral("; "))));
}

FalhaAbertura TipoFalhaAbertura(const Resultado<>& abertura, const QString& caminho)
{
    if (abertura) return FalhaAbertura::Nenhuma;
    if (abertura.erro() == TextoSenhaInvalida) return FalhaAbertura::SenhaInvalida;
    switch (CondicaoDoTexto(abertura.erro())) {
    case CondicaoBanco::Ocupado:
        return FalhaAbertura::Ocupado;
    case CondicaoBanco::Danificado:
        return FalhaAbertura::Danificado;
    default:
        break;
    }
    if (abertura.erro() == TextoCaminhoInvalido(caminho) ||
        abertura.erro() == TextoArquivoNaoEncontrado(caminho))
        return FalhaAbertura::NaoEncontrado;
    return FalhaAbertura::Outra;
}

sqlite3* HandleSQLite(const QSqlDatabase& db)
{
    if (!db.isValid() || !db.driver()) return nullptr;
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

Resultado<> PreparaConexao(QSqlDatabase db)
{
    if (MotorDe(db) == Motor::PostgreSQL) {
        // The schema's own LIKE operator and functions (see the schema) come before the
        // built-in ones; a lock held by another computer is waited for as long as SQLite would.
        for (const QString& comando :
             {QStringLiteral("set search_path to public, pg_catalog"),
              QStringLiteral("set client_min_messages to warning"),
              QStringLiteral("set lock_timeout = ") + QString::number(g_esperaOcupado.load())}) {
            if (auto r = Executa(db, comando); !r) return r;
        }
        return {};
    }
    // FULL sync: a power cut never loses a committed note; the busy timeout lets two copies
    // of the program (two users on one computer) share the file.
    for (const QString& pragma :
         {QStringLiteral("PRAGMA busy_timeout=") + QString::number(g_esperaOcupado.load()),
          QStringLiteral("PRAGMA synchronous=FULL"), QStringLiteral("PRAGMA foreign_keys=OFF"),
          QStringLiteral("PRAGMA temp_store=MEMORY")}) {
        if (auto r = Executa(db, pragma); !r) return r;
    }
    return RegistraFuncoesSQL(db);
}

void FechaBanco(const QString& conexao)
{
    Verificada verificada;
    bool ultimaDoArquivo = false;
    {
        QMutexLocker trava(&g_mutexVerificadas);
        verificada = g_verificadas.take(conexao);
        ultimaDoArquivo = !verificada.caminho.isEmpty() && !ArquivoVerificado(verificada.caminho);
    }
    const QString& caminhoVerificado = verificada.caminho;
    if (!QSqlDatabase::contains(conexao)) return;
    {
        QSqlDatabase db = QSqlDatabase::database(conexao, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(conexao);
    // Another connection of ours still open on the file would write after this mark.
    if (!ultimaDoArquivo || g_danosVistos != verificada.danos) return;
    const QByteArray assinatura = AssinaturaArquivo(caminhoVerificado);
    if (assinatura.isEmpty()) return;
    QSaveFile marca(ArquivoMarcaFechamento(caminhoVerificado));
    if (marca.open(QIODevice::WriteOnly)) {
        marca.write(assinatura);
        marca.commit();
    }
}

// A server database: the account's password comes from the system keyring (or libpq's own
// ~/.pgpass when the keyring holds none).
static Resultado<> AbreServidor(const QString& conexao, const QString& endereco)
{
    const Resultado<EnderecoServidor> e = LeEnderecoServidor(endereco);
    if (!e) return e.falha();
    QString senhaServidor;
    if (Cofre().disponivel()) {
        const Resultado<QString> lida = Cofre().le(ChaveCofreServidor(*e));
        if (lida) senhaServidor = *lida;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), conexao);
    if (!db.isValid())
        return Falha(QStringLiteral("O driver do PostgreSQL (QPSQL) não está instalado: instale o pacote "
                                    "libqt6sql6-psql."));
    db.setHostName(e->host);
    db.setPort(e->porta);
    db.setDatabaseName(e->banco);
    db.setUserName(e->usuario);
    db.setPassword(senhaServidor);
    QString opcoes = QStringLiteral("connect_timeout=10;application_name=BibliaTessar");
    if (!e->modoTls.isEmpty()) opcoes += QStringLiteral(";sslmode=") + e->modoTls;
    db.setConnectOptions(opcoes);
    if (!db.open())
        return Falha(QStringLiteral("Não foi possível conectar ao banco de dados ") +
                     TextoEnderecoServidor(*e) + QStringLiteral(".") + kDetalhe +
                     TextoErro(db.lastError()).trimmed());
    if (auto r = PreparaConexao(db); !r) {
        db.close();
        return r;
    }
    return {};
}

// The database password of an open server database (the same table as in a file).
static Resultado<> ConfereSenha(const QString& conexao, const QString& senha, const QString& endereco)
{
    QSqlQuery q(QSqlDatabase::database(conexao, false));
    if (!q.exec(QStringLiteral("select sal, hash from ") + kTabelaSenha) || !q.next())
        return Falha(QStringLiteral("O banco de dados ") + endereco +
                     QStringLiteral(" não é um banco de dados da Bíblia Tessar."));
    const QByteArray guardado = q.value(1).toByteArray();
    const QByteArray calculado = HashSenha(q.value(0).toByteArray(), senha);
    if (guardado.size() != calculado.size() ||
        sodium_memcmp(guardado.constData(), calculado.constData(), calculado.size()) != 0)
        return Falha(TextoSenhaInvalida);
    return {};
}

static Resultado<> AbreSQLite(const QString& conexao, const QString& caminho)
{
    FechaBanco(conexao);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conexao);
    db.setDatabaseName(caminho);
    // The wait for a lock holds from the first statement on (Qt's own default is 5 s).
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=") + QString::number(g_esperaOcupado.load()));
    if (!db.open()) return Falha(TextoErro(db.lastError()));
    if (auto r = PreparaConexao(db); !r) {
        db.close();
        return r;
    }
    return {};
}

// The full quick check runs unless the file was closed cleanly by FechaBanco and has not changed
// since (the mark "<file>-fechado"), or another connection of this process already checked it;
// then the structural check suffices.
Resultado<> AbreBanco(const QString& conexao, const QString& caminho, const QString& senha)
{
    FechaBanco(conexao);
    if (EhEnderecoServidor(caminho)) {
        if (auto r = AbreServidor(conexao, caminho); !r) return r;
        const Resultado<> conferida = ConfereSenha(conexao, senha, caminho);
        if (!conferida) FechaBanco(conexao);
        return conferida;
    }
    const QFileInfo info(caminho);
    if (caminho.isEmpty() || !info.absoluteDir().exists()) return Falha(TextoCaminhoInvalido(caminho));
    if (!info.exists()) return Falha(TextoArquivoNaoEncontrado(caminho));
    if (info.isDir())
        return Falha(QStringLiteral("'") + caminho + QStringLiteral("' é uma pasta, não um banco de dados."));
    // SQLite would happily turn an empty or foreign file into a new database; refuse instead.
    if (!PareceSQLite(caminho))
        return Falha(QStringLiteral("O arquivo '") + caminho +
                     QStringLiteral("' não é um banco de dados reconhecido."));

    Resultado<> r = AbreSQLite(conexao, caminho);
    if (!r.ok()) {
        FechaBanco(conexao);
        return r;
    }

    enum
    {
        Confere,
        SemTabela,
        Errada
    } situacao = Confere;
    QString erroLeitura;
    {
        QSqlQuery q(QSqlDatabase::database(conexao, false));
        if (!q.exec(QStringLiteral("select sal, hash from ") + kTabelaSenha)) {
            situacao = SemTabela;
            // Locked or damaged is not "another kind of file": the user must hear which.
            erroLeitura = TextoErro(q.lastError());
        } else if (!q.next()) {
            situacao = SemTabela;
        } else {
            const QByteArray guardado = q.value(1).toByteArray();
            const QByteArray calculado = HashSenha(q.value(0).toByteArray(), senha);
            if (guardado.size() != calculado.size() ||
                sodium_memcmp(guardado.constData(), calculado.constData(), calculado.size()) != 0)
                situacao = Errada;
        }
    }
    if (situacao == Confere) {
        // The mark goes before anything can write: from here on, an end without a clean close
        // leaves no mark, and the next opening checks every page.
        bool jaVerificado = false;
        {
            QMutexLocker trava(&g_mutexVerificadas);
            jaVerificado = ArquivoVerificado(info.absoluteFilePath());
        }
        const bool fechadoLimpo = jaVerificado || MarcaFechamentoConfere(caminho);
        const QString marca = ArquivoMarcaFechamento(caminho);
        const bool marcaRemovida = !QFileInfo::exists(marca) || QFile::remove(marca);
        const Resultado<> integro = fechadoLimpo && marcaRemovida ? VerificaEstrutura(conexao, caminho)
                                                                  : VerificaIntegridade(conexao);
        if (!integro) {
            FechaBanco(conexao);
            return integro;
        }
        if (marcaRemovida) {
            QMutexLocker trava(&g_mutexVerificadas);
            g_verificadas.insert(conexao, {info.absoluteFilePath(), g_danosVistos.load()});
        }
        return {};
    }
    FechaBanco(conexao);
    if (situacao == Errada) return Falha(TextoSenhaInvalida);
    if (CondicaoDoTexto(erroLeitura) != CondicaoBanco::Outra) return Falha(erroLeitura);
    return Falha(QStringLiteral("O arquivo '") + caminho +
                 QStringLiteral("' não é um banco de dados da Bíblia Tessar."));
}

Resultado<> DefineSenhaBanco(QSqlDatabase db, const QString& senha)
{
    if (sodium_init() < 0) return Falha(QStringLiteral("Falha ao iniciar a biblioteca de criptografia."));
    QByteArray sal(16, Qt::Uninitialized);
    randombytes_buf(sal.data(), sal.size());
    if (auto r = Executa(db, DDLDoMotor(QStringLiteral("create table if not exists ") + kTabelaSenha +
                                            QStringLiteral(" (sal blob, hash blob)"),
                                        MotorDe(db)));
        !r)
        return r;
    if (auto r = Executa(db, QStringLiteral("delete from ") + kTabelaSenha); !r) return r;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("insert into ") + kTabelaSenha + QStringLiteral(" (sal, hash) values (?, ?)"));
    q.addBindValue(sal);
    q.addBindValue(HashSenha(sal, senha));
    if (q.exec()) return {};
    return Falha(TextoErro(q.lastError()));
}

Resultado<> CriaBanco(const QString& conexao, const QString& caminho, const QString& senha)
{
    if (EhEnderecoServidor(caminho)) {
        // The server database is made by its administrator; the program fills an empty one.
        if (auto r = AbreServidor(conexao, caminho); !r) return r;
        QSqlQuery q(QSqlDatabase::database(conexao, false));
        if (!q.exec(QStringLiteral("select count(*) from information_schema.tables where table_schema = "
                                   "current_schema()")) ||
            !q.next()) {
            const QString erro = TextoErro(q.lastError());
            FechaBanco(conexao);
            return Falha(erro);
        }
        if (q.value(0).toInt() != 0) {
            FechaBanco(conexao);
            return Falha(QStringLiteral("O banco de dados ") + caminho + QStringLiteral(" não está vazio."));
        }
        auto senhaDefinida = DefineSenhaBanco(QSqlDatabase::database(conexao, false), senha);
        if (!senhaDefinida) FechaBanco(conexao);
        return senhaDefinida;
    }
    if (QFileInfo::exists(caminho))
        return Falha(QStringLiteral("O arquivo '") + caminho + QStringLiteral("' já existe."));
    if (!QFileInfo(caminho).absoluteDir().exists()) return Falha(TextoCaminhoInvalido(caminho));
    // SQLite creates the file with the umask's mode; the database is its owner's alone.
    if (QFile f(caminho); f.open(QIODevice::NewOnly))
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    Resultado<> r = AbreSQLite(conexao, caminho);
    if (!r.ok()) {
        QFile::remove(caminho);
        return r;
    }
    if (auto senhaDefinida = DefineSenhaBanco(QSqlDatabase::database(conexao, false), senha);
        !senhaDefinida) {
        FechaBanco(conexao);
        QFile::remove(caminho);
        return senhaDefinida;
    }
    return {};
}
