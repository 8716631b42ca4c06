#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

// The program's settings in one typed table: each one names its table row (the computer's
// configLocal row, the installation's configGlobal row, the user's configPessoal row), its
// column, its type and what a new row gets. The values live here in memory; the data layer
// (banco/configuracoes.h) is the one path that reads them at login and writes them, changing
// memory only after the database took the value. Secrets (mail and proxy passwords) are not
// settings: they go to the system keyring.

enum class EscopoConfig
{
    Computador, // configLocal, keyed by this computer's id
    Instalacao, // configGlobal, one row
    Usuario     // configPessoal, keyed by the logged-in user
};

enum class TipoConfig
{
    Texto,
    Inteiro, // colours too: the stored number, red in the low byte
    Logico,  // stored 1/0 (older rows: true/false, -1)
    Fonte    // a font spec: its "key=value" lines, stored CR LF separated
};

enum class Configuracao
{
    // configLocal
    PedirSenha,
    PedirBackup,
    MostrarIconeMonitor,
    UsaBotaoEditar,
    // configGlobal
    MailEmail,
    MailSMTP,
    MailUser,
    MailPorta,
    MailAutenticacao,
    ProxyAtivo,
    ProxyPorta,
    ProxyUser,
    ProxyHTTP,
    MailPermiteSemTLS, // the user allowed the mail login over a connection without TLS
    PathLogo,          // the picture of the reports' title block
              // configPessoal
    FonteBiblia,
    FonteReferenciaShow,
    FonteVersiculoShow,
    FonteDevocionais,
    FonteEstudos,
    FonteBuscaAutomatica,
    ModoCopia,
    UsaAspas,
    UsaNro,
    ImagemShow,
    CorSelecaoVersiculo,
    CorTelaShow,
    CorFundoBiblia,
    CorFundoDevocionais,
    CorFundoAnotacoes,
    CorFundoReferencias,
    CorLinha1, // odd rows of every list
    CorLinha2, // even rows
    DestacaReferencias,
    CorDestaqueReferencias,
    LayoutPadrao,
    WidthPnlBiblia,
    MonitorPadrao,
    TipoBiblia,         // "F": separate Bible window; anything else: the panel in the main window
    IgnorarAcentos,     // the Bible search finds "coração" for "coracao"
                        // configLocal, newer than the last numbered upgrade (columns added when first stored)
    PastaBackup,        // the folder the last backup went to
    BackupsAutomaticos, // automatic backups kept per folder; 0: the default (10)
                        // configPessoal, newer than the last numbered upgrade: further translations
    TraducoesBiblia, // abbreviations of the translations shown beside the text, comma separated
    CopiaTraducoes,  // copies of verses carry the shown translations too
    TraducaoShow,    // the translation the full screen projects under the text; empty: none
    Quantidade
};

struct DefinicaoConfig
{
    Configuracao chave;
    EscopoConfig escopo;
    QString coluna; // the column, as the schema names it
    TipoConfig tipo;
    QVariant inicial; // what a new row stores; invalid: left NULL
};

// The whole table, in the order of Configuracao.
const QList<DefinicaoConfig>& TabelaConfiguracoes();
const DefinicaoConfig& DefinicaoDe(Configuracao chave);
QString TabelaDoEscopo(EscopoConfig escopo); // "configLocal", "configGlobal", "configPessoal"

// The lines of a stored font spec (CR LF separated; a lone LF is accepted too), and back.
QStringList LinhasDaFonte(const QString& texto);
QString TextoDaFonteGuardada(const QStringList& linhas);

// The values in memory. Before a load every setting holds its type's empty value (false, 0,
// empty), which is also what a missing row or a NULL column reads as.
class Configuracoes : public QObject
{
    Q_OBJECT
public:
    QVariant valor(Configuracao chave) const;
    QString texto(Configuracao chave) const;
    int inteiro(Configuracao chave) const;
    bool logico(Configuracao chave) const;
    QStringList fonte(Configuracao chave) const;

    // Memory only. The data layer calls it after a read or a successful write; a window may
    // also keep a value it stores later (the panel width, saved when the window closes), and
    // tests set values directly.
    void define(Configuracao chave, const QVariant& valor);
    // Every setting back to its empty value.
    void limpa();

signals:
    void alterada(Configuracao chave);
    void carregadas(EscopoConfig escopo);

private:
    friend Configuracoes& Config();
    Configuracoes();
    QList<QVariant> m_valores;
};

// The program-wide settings.
Configuracoes& Config();
