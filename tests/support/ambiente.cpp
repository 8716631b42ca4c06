#include "support/ambiente.h"

#include "banco/conexao.h"
#include "banco/esquema.h"
#include "banco/sql.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

PastaDadosTeste::PastaDadosTeste()
{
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

QString CriaBancoTeste(const QString& caminho, const QString& senha, const QString& conexao)
{
    const Resultado<> r = CriaBanco(conexao, caminho, senha);
    if (!r.ok()) return r.erro();
    const Resultado<> e = CriaEsquema(conexao);
    return e.ok() ? QString() : e.erro();
}

QString CaminhoBancoCompleto()
{
    const QString p = qEnvironmentVariable("BT_BANCO_COMPLETO");
    return QFileInfo::exists(p) ? p : QString();
}

QString DanificaBanco(const QString& caminho, const QString& senha)
{
    const QString cnx = QStringLiteral("danifica");
    if (const Resultado<> r = AbreBanco(cnx, caminho, senha); !r) return r.erro();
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
    const int pagina = (uchar(cabecalho.at(16)) << 8) | uchar(cabecalho.at(17));
    const qint64 paginas = f.size() / pagina;
    for (qint64 p = paginas - 20; p < paginas - 2; p += 3) {
        f.seek(p * pagina);
        f.write(QByteArray(8, '\x07'));
    }
    // As an outside change seen at a later opening: a later modification time than the clean
    // close recorded (the kernel's clock may not have moved since the close).
    f.setFileTime(QDateTime::currentDateTime().addSecs(2), QFileDevice::FileModificationTime);
    return QString();
}
