#pragma once

#include <QString>
#include <QTemporaryDir>

// A fresh temporary data folder for one test; BIBLIATESSAR_DADOS points to it while the
// object lives.
class PastaDadosTeste
{
public:
    PastaDadosTeste();
    ~PastaDadosTeste();
    QString caminho() const; // with trailing "/"
    bool valido() const { return m_dir.isValid(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_anterior;
};

// The engine of the data-layer tests: SQLite, or PostgreSQL when BT_MOTOR_TESTE=postgresql (CTest
// runs the chosen tests once more with it). The server is the one BT_POSTGRES_TESTE describes
// (libpq parameters, set by scripts/postgres-teste.sh).
bool TesteNoServidor();
// Server parameters of the throwaway cluster; empty when none was started.
QString ParametrosServidorTeste();
// A fresh, empty database on the test server: its address ("postgresql://..."), or empty with
// the reason in erro.
QString NovoBancoServidorTeste(QString* erro = nullptr);
// The address a test opens for the database CriaBancoTeste made at caminho: the path itself on
// SQLite, the server database made for it on PostgreSQL.
QString EnderecoBancoTeste(const QString& caminho);

// In initTestCase of a test that runs on both engines: skips the whole run on the server engine
// when no server was started, saying how to start one.
#define PULA_SEM_SERVIDOR()                                                                                  \
    do {                                                                                                     \
        if (TesteNoServidor() && ParametrosServidorTeste().isEmpty())                                        \
            QSKIP("BT_POSTGRES_TESTE não definido: inicie o servidor de teste com "                         \
                  "eval \"$(bash scripts/postgres-teste.sh start)\"");                                       \
    } while (false)
// In a case that only makes sense for a database file.
#define SO_ARQUIVO()                                                                                         \
    do {                                                                                                     \
        if (TesteNoServidor()) QSKIP("Só para o banco em arquivo (SQLite).");                                \
    } while (false)

// Creates an empty current-schema database at caminho (password as given) and leaves it open
// on the connection. Returns an error text, empty on success.
// On the server engine the database is a fresh server database instead (EnderecoBancoTeste).
QString CriaBancoTeste(const QString& caminho, const QString& senha = QStringLiteral("velutrino"),
                       const QString& conexao = QStringLiteral("cnxBiblia"));

// The full database built from the Bible module by the test fixture (env BT_BANCO_COMPLETO);
// empty when not available.
QString CaminhoBancoCompleto();

// Damages a closed test database the way a failing disk does: a table spanning many pages is
// added (opened with the given password), then the type byte of some of its pages, at the end
// of the file, is overwritten. The header and the password table stay readable. Returns an
// error text, empty on success.
QString DanificaBanco(const QString& caminho, const QString& senha = QStringLiteral("velutrino"));
