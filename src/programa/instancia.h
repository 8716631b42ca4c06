#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;

// One running copy per user and data folder. The first copy holds a lock file (freed by the
// system when the copy dies, even by SIGKILL) and listens on a local socket; a second copy asks
// it through the socket to bring its window to the front.
class InstanciaUnica : public QObject
{
    Q_OBJECT
public:
    // An empty name means NomeInstancia().
    explicit InstanciaUnica(const QString& nome = QString(), QObject* parent = nullptr);
    ~InstanciaUnica() override;

    // Takes the lock and starts listening; false when another copy holds it, or when the lock
    // cannot be created at all (then erro() says where).
    bool toma();
    QString erro() const { return m_erro; }
    bool tomada() const { return m_servidor != nullptr; }
    // Keeps trying every second until the lock is free (a restarted copy waits for the old one).
    void tomaQuandoLivre();
    // Asks the running copy to show its window; false when it could not be reached.
    bool pedeParaMostrar(int esperaMs = 2000);

    QString nome() const { return m_nome; }
    // Lock file and socket: PastaInstancia() + nome() (+ ".lock").
    QString caminho() const { return m_caminho; }

signals:
    void pedidoParaMostrar();

private:
    void aoConectar();

    QString m_nome;
    QString m_caminho;
    QString m_erro;
    QLockFile m_trava;
    QLocalServer* m_servidor = nullptr;
};

// The data folder (created private when missing) must take new files: else the message that
// names the folder that cannot be written; empty when all is well.
QString ConfereEscritaPastaDados();
// The message for a folder that cannot be written.
QString TextoPastaSemEscrita(const QString& pasta);

// "BibliaTessar3-" + a digest of the user and the data folder.
QString NomeInstancia();

// Where the lock and the socket live: a folder no other account can write, or else one could
// take the lock first and keep the program from starting. $XDG_RUNTIME_DIR when it is ours and
// closed to others; else the data folder (created private when missing) under the same test;
// empty when neither passes (then there is no single-instance guard).
QString PastaInstancia();
