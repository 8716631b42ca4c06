#pragma once

#include "base/resultado.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

// Backups of the program's data, made by the program itself: a zip file
// "BibliaTessar-AAAA-MM-DD-HHMM.zip" holding both databases (copied with SQLite's online backup
// API, so the program may keep running), the pictures that `imagens` names as files and a
// manifest with versions, users, row counts and checksums. A backup is written under a
// temporary name, verified, and only then given its name. A restore verifies first and swaps
// the databases through a pending-restore marker, so an interruption leaves the old data or
// the new, never a mix. The same code serves the window, the question on closing and the
// command line. No secret goes in: Config.ini stays out.

inline const QString PrefixoBackup = QStringLiteral("BibliaTessar-");
inline const QString NomeManifesto = QStringLiteral("manifesto.json");
inline constexpr int BackupsAutomaticosPadrao = 10;

struct BancoNoBackup
{
    QString nome;    // file name: "BibliaTessar.db" or "syscfn.db"
    QString entrada; // name inside the zip
    qint64 tamanho = 0;
    QString sha256;               // hex
    QMap<QString, qint64> linhas; // rows per table
};

struct ImagemNoBackup
{
    QString entrada; // name inside the zip
    QString caminho; // the path `imagens.path` holds
    qint64 tamanho = 0;
    QString sha256;
};

struct Manifesto
{
    int formato = 1;
    QString versaoPrograma;
    int versaoBanco = 0;
    QDateTime data;
    bool automatico = false; // made on closing, before a restore or by the command line
    QStringList usuarios;    // logins
    QList<BancoNoBackup> bancos;
    QList<ImagemNoBackup> imagens;
    QStringList imagensAusentes; // paths named by `imagens` whose file was missing

    QByteArray json() const;
    static Resultado<Manifesto> DeJson(const QByteArray& dados);
    const BancoNoBackup* banco(const QString& nome) const;
    qint64 tamanhoTotal() const;
};

// What went wrong, for the command line's exit codes and the window's wording.
enum class FalhaBackup
{
    Nenhuma,
    Cancelado,
    DestinoCheio, // no space (or over the file-size limit) at the destination
    Destino,      // the destination cannot be created or written
    Origem,       // a database cannot be read
    Verificacao,  // the written file did not verify
    Danificado,   // restore: the file is damaged
    Estranho,     // restore: not a backup of this program
    VersaoNova,   // restore: made by a newer version
};

// percent 0..100 and what is being done.
using ProgressoBackup = std::function<void(int percentual, const QString& etapa)>;

struct OpcoesBackup
{
    QString caminhoBanco;   // BibliaTessar.db
    QString caminhoSistema; // syscfn.db; empty: beside caminhoBanco
    QString pastaDestino;
    bool automatico = false;
    int manterAutomaticos = BackupsAutomaticosPadrao; // older automatic backups beyond this are removed
    QDateTime data;                                   // invalid: Relogio::Agora()
    ProgressoBackup progresso;
    const std::atomic_bool* cancelar = nullptr;
    FalhaBackup* tipoFalha = nullptr; // set on failure when given
};

struct BackupFeito
{
    QString arquivo;
    qint64 tamanho = 0;
    Manifesto manifesto;
    QStringList removidos; // older automatic backups removed afterwards
};

// Copies, writes, verifies and names the backup; on any failure no file is left under the
// final name nor a partial one, and the reason is said in Portuguese.
Resultado<BackupFeito> FazBackup(const OpcoesBackup& opcoes);

// "BibliaTessar-AAAA-MM-DD-HHMM.zip"
QString NomeArquivoBackup(const QDateTime& data);
// The default folder of backups: PastaDados + "Backups/".
QString PastaBackupPadrao(const QString& pastaDados);
// Removable drives mounted under /media and /run/media (writable folders), first the user's.
QStringList DrivesRemoviveis(const QStringList& raizes = {QStringLiteral("/media"),
                                                          QStringLiteral("/run/media")});

// Automatic backups of the folder beyond the newest `manter` are removed (never one made by
// hand, never a file whose manifest cannot be read). Returns the removed files.
QStringList RemoveBackupsAutomaticosAntigos(const QString& pasta, int manter);

// The manifest of a backup file, read without extracting anything else.
Resultado<Manifesto> LeManifesto(const QString& arquivo, FalhaBackup* tipoFalha = nullptr);

struct ConteudoBackup
{
    Manifesto manifesto;
    QString pasta;                  // extraction folder (owned by the caller)
    QString bancoBiblia;            // extracted BibliaTessar.db
    QString bancoSistema;           // extracted syscfn.db
    QMap<QString, QString> imagens; // entry -> extracted file (only when extracted)
};

// Verifies a backup file: every entry against its checksum and size, both databases opened
// and integrity-checked, row counts against the manifest, schema version not newer than this
// program's. The databases are extracted into `pasta` (an empty private folder); the pictures
// only when extraiImagens. Refusals say why in Portuguese.
Resultado<ConteudoBackup> VerificaBackup(const QString& arquivo, const QString& pasta, bool extraiImagens,
                                         const ProgressoBackup& progresso = {},
                                         const std::atomic_bool* cancelar = nullptr,
                                         FalhaBackup* tipoFalha = nullptr);

// Restore, first half: puts a verified content beside the databases under temporary names,
// pictures whose file is missing (or changed) into pastaImagens with `imagens.path` pointing
// there, then writes the pending-restore marker: from that moment the restore counts as done.
Resultado<> PreparaRestauracao(const ConteudoBackup& conteudo, const QString& caminhoBanco,
                               const QString& pastaImagens);
// Restore, second half (start-up runs it before opening the databases): with a marker, the
// prepared files replace the databases and the marker goes; without one, prepared leftovers
// of an interrupted preparation are removed. Safe to run again after an interruption.
// Returns true when a restore was completed.
Resultado<bool> ConcluiRestauracaoPendente(const QString& caminhoBanco);
bool RestauracaoPendente(const QString& caminhoBanco);

// The whole restore after the user confirmed: the current data saved as an automatic backup
// (seguranca: its options; caminhoBanco and the progress are taken from there), then
// PreparaRestauracao. The program restarts afterwards to complete it.
Resultado<BackupFeito> ExecutaRestauracao(const ConteudoBackup& conteudo, const OpcoesBackup& seguranca,
                                          const QString& pastaImagens);

// The database the program uses: Config.ini's [USER] PathMDB in the data folder, else the
// default PastaDados + "Dados/BibliaTessar.db" (for the command line).
QString CaminhoBancoConfigurado(const QString& pastaDados);

// "12,3 MB"
QString TextoTamanho(qint64 bytes);
