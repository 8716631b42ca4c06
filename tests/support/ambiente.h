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

// Creates an empty current-schema database at caminho (password as given) and leaves it open
// on the connection. Returns an error text, empty on success.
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
