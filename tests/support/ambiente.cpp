/*
 * Prepares databases for tests: a scoped data folder set through an environment variable, and
 * either a local file or, when BT_MOTOR_TESTE selects postgresql, a newly created server database
 * with a name unique to the process and call. CriaBancoTeste records a mapping from each test path
 * to its server address, and EnderecoBancoTeste later reads it back, so CriaBancoTeste must run
 * first. Both functions share that map under one mutex. DanificaBanco fills a local database file
 * and then overwrites scattered pages to simulate corruption.
 */
#include "support/ambiente.h"

#include "banco/conexao.h"
#include "banco/esquema.h"
#include "banco/motor.h"
#include "banco/sql.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrlQuery>

PastaDadosTeste::PastaDadosTeste()
{
    // Saves the previous value so the destructor can restore it; the variable points at the
    // temporary folder only while this object lives.
    m_anterior = qgetenv("BIBLIATESSAR_DADOS");
    qputenv("BIBLIATESSAR_DADOS", m_dir.path().toUtf8());
}

PastaDadosTeste::~PastaDadosTeste()
{
    qputenv("BIBLIATESSAR_DADOS", m_anterior);
}

QString PastaDadosTeste::caminho() const
{
    return m_dir.path() + QLatin1Char('/');
}

bool TesteNoServidor()
{
    return qEnvironmentVariable("BT_MOTOR_TESTE").compare(QLatin1String("postgresql"), Qt::CaseInsensitive) ==
           0;
}

QString ParametrosServidorTeste()
{
    return qEnvironmentVariable("BT_POSTGRES_TESTE").trimmed();
}

namespace {

// Guards both g_enderecos and g_numero.
QMutex g_mutexBancos;
QHash<QString, QString> g_enderecos; // path given by the test -> server database
int g_numero = 0;

QHash<QString, QString> LeParametros()
{
    QHash<QString, QString> p;
    // Expects space-separated key=value pairs such as "host=h port=5433 user=u"; entries without
    // '=' or starting with it are dropped, and a repeated key keeps its last value.
    for (const QString& par : ParametrosServidorTeste().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const qsizetype igual = par.indexOf(QLatin1Char('='));
        if (igual > 0) p.insert(par.left(igual), par.mid(igual + 1));
    }
    return p;
}

} // namespace

QString NovoBancoServidorTeste(QString* erro)
{
    const QHash<QString, QString> p = LeParametros();
    if (p.isEmpty()) {
        if (erro) *erro = QStringLiteral("BT_POSTGRES_TESTE não definido.");
        return QString();
    }
    QString nome;
    {
        QMutexLocker trava(&g_mutexBancos);
        // The process id, the milliseconds cut to eight digits and a per-process counter keep
        // names distinct across runs and calls, e.g. pid 4120 with counter 1 gives bt_4120_<ms>_1.
        nome = QStringLiteral("bt_%1_%2_%3")
                   .arg(QCoreApplication::applicationPid())
                   .arg(QDateTime::currentMSecsSinceEpoch() % 100000000)
                   .arg(++g_numero);
    }
    const QString admin = QStringLiteral("adminServidorTeste");
    QString falha;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), admin);
        db.setHostName(p.value(QStringLiteral("host")));
        // A missing port falls back to 5432.
        db.setPort(p.value(QStringLiteral("port"), QStringLiteral("5432")).toInt());
        db.setUserName(p.value(QStringLiteral("user")));
        // Connects to the maintenance database because the new one does not exist yet.
        db.setDatabaseName(QStringLiteral("postgres"));
        if (!db.open())
            falha = db.lastError().text();
        else if (QSqlQuery q(db); !q.exec(QStringLiteral("create database ") + nome))
            falha = q.lastError().text();
        db.close();
    }
    QSqlDatabase::removeDatabase(admin);
    if (!falha.isEmpty()) {
        if (erro) *erro = falha;
        return QString();
    }
    EnderecoServidor e;
    e.host = p.value(QStringLiteral("host"));
    e.porta = p.value(QStringLiteral("port"), QStringLiteral("5432")).toInt();
    e.usuario = p.value(QStringLiteral("user"));
    e.banco = nome;
    return TextoEnderecoServidor(e);
}

QString EnderecoBancoTeste(const QString& caminho)
{
    if (!TesteNoServidor()) return caminho;
    QMutexLocker trava(&g_mutexBancos);
    // Paths never passed to CriaBancoTeste map to themselves.
    return g_enderecos.value(caminho, caminho);
}

// Returns an empty string on success, otherwise the error text; the schema is built over the same
// connection name that CriaBanco has just opened.
QString CriaBancoTeste(const QString& caminho, const QString& senha, const QString& conexao)
{
    QString destino = caminho;
    if (TesteNoServidor()) {
        QString erro;
        destino = NovoBancoServidorTeste(&erro);
        if (destino.isEmpty()) return erro;
        QMutexLocker trava(&g_mutexBancos);
        g_enderecos.insert(caminho, destino);
    }
    const Resultado<> r = CriaBanco(conexao, destino, senha);
    if (!r.ok()) return r.erro();
    const Resultado<> e = CriaEsquema(conexao);
    return e.ok() ? QString() : e.erro();
}

QString CaminhoBancoCompleto()
{
    const QString p = qEnvironmentVariable("BT_BANCO_COMPLETO");
    // Empty when the variable is unset or names a missing file, so callers can skip.
    return QFileInfo::exists(p) ? p : QString();
}

QString DanificaBanco(const QString& caminho, const QString& senha)
{
    const QString cnx = QStringLiteral("danifica");
    if (const Resultado<> r = AbreBanco(cnx, caminho, senha); !r) return r.erro();
    // Inserts about 200 rows of 1500-byte blobs so the file spans enough pages for the overwrites
    // below.
    for (const QString& sql :
         {QStringLiteral("create table danificada (x)"),
          QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n "
                         "where i < 200) insert into danificada select zeroblob(1500) from n")})
        if (const Resultado<ExecucaoSQL> r = ExecutaSQL(sql, {}, cnx); !r) {
            FechaBanco(cnx);
            return r.erro();
        }
    FechaBanco(cnx);
    QFile f(caminho);
    if (!f.open(QIODevice::ReadWrite)) return f.errorString();
    const QByteArray cabecalho = f.read(100);
    // The page size is the big-endian 16-bit value at offset 16 of the SQLite header.
    const int pagina = (uchar(cabecalho.at(16)) << 8) | uchar(cabecalho.at(17));
    const qint64 paginas = f.size() / pagina;
    // Stamps every third page among the last twenty and stops before the final two; with 100 pages
    // this hits pages 80, 83, 86, 89, 92 and 95.
    for (qint64 p = paginas - 20; p < paginas - 2; p += 3) {
        f.seek(p * pagina);
        f.write(QByteArray(8, '\x07'));
    }
    // As an outside change seen at a later opening: a later modification time than the clean
    // close recorded (the kernel's clock may not have moved since the close).
    f.setFileTime(QDateTime::currentDateTime().addSecs(2), QFileDevice::FileModificationTime);
    return QString();
}
