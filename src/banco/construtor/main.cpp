// bibliatessar-db: builds BibliaTessar.db and syscfn.db from a SWORD Bible module, and makes
// backups of the data for scheduled runs.
#include "backup/backup.h"
#include "banco/construtor/construtor.h"
#include "banco/construtor/leitormodulo.h"
#include "banco/construtor/traducao.h"
#include "banco/copiabanco.h"
#include "banco/motor.h"
#include "base/parametros.h"
#include "base/pastas.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <atomic>
#include <csignal>
#include <cstdio>

namespace {

// Converts to UTF-8 and flushes at once, so messages on stdout and stderr show up in the order
// they were written even when both are pipes.
void Escreve(FILE* saida, const QString& texto)
{
    const QByteArray b = texto.toUtf8();
    std::fwrite(b.constData(), 1, static_cast<size_t>(b.size()), saida);
    std::fflush(saida);
}

// The exit codes listed at the end of this text are the ones CodigoSaida returns for backups;
// option errors in every mode return 2.
QString Uso()
{
    return QStringLiteral(
        "Uso: bibliatessar-db --modulo <arquivo.zip|pasta> --destino <pasta> [opções]\n"
        "     bibliatessar-db --modulo <arquivo.zip|pasta> --traducao <abreviação> [--destino <pasta>]\n"
        "     bibliatessar-db --backup <pasta> [--banco <arquivo>] [--manter <n>]\n"
        "     bibliatessar-db --copiar-para postgresql://usuario@servidor/banco [--banco <arquivo>]\n"
        "     bibliatessar-db --copiar-de postgresql://usuario@servidor/banco --banco <arquivo novo>\n"
        "\n"
        "Cria o banco de dados da Bíblia Tessar (BibliaTessar.db) e o banco do sistema (syscfn.db)\n"
        "a partir de um módulo de Bíblia do SWORD.\n"
        "\n"
        "Opções:\n"
        "  --modulo <caminho>  arquivo .zip de um módulo SWORD (pastas mods.d/ e modules/)\n"
        "                      ou a pasta onde o módulo está descompactado\n"
        "  --destino <pasta>   pasta onde os bancos são gravados (criada quando não existe)\n"
        "  --nome <módulo>     módulo a importar (padrão: a primeira Bíblia encontrada)\n"
        "  --senha <senha>     senha dos bancos (padrão: a do arquivo parametros.ini)\n"
        "  --substituir        substitui os bancos que já existirem no destino\n"
        "  --parcial           aceita um módulo com livros sem texto (um só Testamento, por\n"
        "                      exemplo); os livros sem texto ficam registrados no banco\n"
        "  -h, --help          mostra esta ajuda\n"
        "\n"
        "Tradução para ler ao lado do texto principal (o banco de dados não é alterado):\n"
        "  --traducao <abrev>  grava o módulo como a tradução <abrev>.db na pasta de destino\n"
        "                      (padrão: a pasta Traducoes da pasta de dados)\n"
        "\n"
        "Backup (para agendar com cron ou um timer do systemd):\n"
        "  --backup <pasta>    grava na pasta um backup verificado dos dados,\n"
        "                      BibliaTessar-AAAA-MM-DD-HHMM.zip, enquanto o programa pode estar aberto\n"
        "  --banco <arquivo>   banco de dados a copiar (padrão: o do Config.ini da pasta de dados)\n"
        "  --manter <n>        backups automáticos mantidos na pasta (padrão: 10); os feitos\n"
        "                      pelo usuário nunca são apagados\n"
        "\n"
        "Servidor PostgreSQL (vários computadores, um banco de dados):\n"
        "  --copiar-para <endereço>  copia o banco em arquivo (--banco, padrão: o do Config.ini) para\n"
        "                      um banco vazio no servidor: o texto da Bíblia e os dados de todos os\n"
        "                      usuários; confere as linhas de cada tabela e mostra a contagem\n"
        "  --copiar-de <endereço>    copia o banco do servidor para um arquivo novo (--banco)\n"
        "  A senha da conta no servidor vem de ~/.pgpass ou de PGPASSWORD; a senha do banco de\n"
        "  dados, de --senha (padrão: a do arquivo parametros.ini).\n"
        "\n"
        "Códigos de saída do backup: 0 feito e verificado; 2 opções inválidas; 3 banco de dados\n"
        "ausente ou ilegível; 4 pasta de destino inacessível; 5 sem espaço no destino; 6 o arquivo\n"
        "gravado não passou na verificação (foi apagado); 7 interrompido; 1 outro erro.\n");
}

// Any FalhaBackup value not listed here maps to 1, the help text's "outro erro".
int CodigoSaida(FalhaBackup falha)
{
    switch (falha) {
    case FalhaBackup::Nenhuma:
        return 0;
    case FalhaBackup::Origem:
        return 3;
    case FalhaBackup::Destino:
        return 4;
    case FalhaBackup::DestinoCheio:
        return 5;
    case FalhaBackup::Verificacao:
        return 6;
    case FalhaBackup::Cancelado:
        return 7;
    default:
        return 1;
    }
}

// Set by the SIGINT/SIGTERM handlers, which do nothing but this atomic store. FazBackup and
// CopiaBanco watch it through their cancelar pointer.
std::atomic_bool g_interrompido{false};

int ExecutaBackup(const QString& pasta, const QString& banco, int manter)
{
    // SIGINT/SIGTERM (a stopped timer) end the backup cleanly: nothing is left behind.
    for (int sinal : {SIGINT, SIGTERM})
        std::signal(sinal, [](int) { g_interrompido = true; });
    // A file-size limit (ulimit -f) is a full destination: said and exit code 5, not a signal.
    std::signal(SIGXFSZ, SIG_IGN);
    // automatico marks this as a scheduled backup, the kind pruned down to manterAutomaticos;
    // backups made by the user are not counted.
    OpcoesBackup o;
    // With no --banco, the database named in the Config.ini of the common data folder is used.
    o.caminhoBanco = banco.isEmpty() ? CaminhoBancoConfigurado(PegaPastaDadosComum()) : banco;
    o.pastaDestino = pasta;
    o.automatico = true;
    o.manterAutomaticos = manter;
    o.cancelar = &g_interrompido;
    // FazBackup reports the kind of failure through tipoFalha; an error that leaves it at Nenhuma
    // exits with 1.
    FalhaBackup falha = FalhaBackup::Nenhuma;
    o.tipoFalha = &falha;
    const Resultado<BackupFeito> r = FazBackup(o);
    if (!r) {
        Escreve(stderr, QStringLiteral("Erro: %1\n").arg(r.erro()));
        return falha == FalhaBackup::Nenhuma ? 1 : CodigoSaida(falha);
    }
    Escreve(
        stdout,
        QStringLiteral("Backup concluído: %1 (%2), verificado.\n").arg(r->arquivo, TextoTamanho(r->tamanho)));
    for (const QString& removido : r->removidos)
        Escreve(stdout, QStringLiteral("Backup automático antigo removido: %1\n").arg(removido));
    return 0;
}

int ExecutaCopia(const QString& origem, const QString& destino, const QString& senha)
{
    // Same handlers as the backup; the cancel reaches CopiaBanco through o.cancelar.
    for (int sinal : {SIGINT, SIGTERM})
        std::signal(sinal, [](int) { g_interrompido = true; });
    OpcoesCopiaBanco o;
    o.origem = origem;
    o.destino = destino;
    o.senha = senha;
    o.cancelar = &g_interrompido;
    // Name of the table whose progress was printed last.
    QString ultima;
    o.progresso = [&](const QString& tabela, qint64 feitas, qint64 total) {
        // Prints one line when a table first appears and one when it completes, skipping updates
        // in between: for calls (t,0,500), (t,250,500), (t,500,500) only the first and the last
        // are printed.
        if (tabela == ultima && feitas < total) return;
        ultima = tabela;
        Escreve(stderr, QStringLiteral("%1: %2 de %3 linhas\n").arg(tabela).arg(feitas).arg(total));
    };
    const Resultado<ResumoCopiaBanco> r = CopiaBanco(o);
    if (!r) {
        // The message states that nothing was written to the destination.
        Escreve(stderr, QStringLiteral("Erro: %1\nNada foi gravado no destino.\n").arg(r.erro()));
        return 1;
    }
    Escreve(stdout, TextoResumoCopia(*r, origem, destino));
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    // The QCoreApplication must exist before arguments() and any use of applicationDirPath (as in
    // LeitorModulo::Executavel).
    QCoreApplication app(argc, argv);
    QElapsedTimer relogio;
    relogio.start();

    OpcoesConstrutor opcoes;
    bool senhaInformada = false;
    QString pastaBackup;
    QString bancoBackup;
    QString manter;
    QString traducao;
    QString copiarPara;
    QString copiarDe;
    // Drops the program's own name.
    const QStringList args = app.arguments().mid(1);
    // The program's module reader: one module read in this process, for the process that asked.
    if (!args.isEmpty() && args.first() == QLatin1String("--ler-modulo")) return ExecutaLeituraModulo(args);
    for (qsizetype i = 0; i < args.size(); ++i) {
        QString arg = args[i];
        QString valor;
        bool temValor = false;
        // Splits the "--option=value" form at the first '=': "--destino=/tmp/x" gives arg
        // "--destino" and valor "/tmp/x". "--senha=" gives an empty value that still counts as
        // given.
        if (const qsizetype igual = arg.indexOf(QLatin1Char('='));
            arg.startsWith(QLatin1String("--")) && igual > 0) {
            valor = arg.mid(igual + 1);
            arg.truncate(igual);
            temValor = true;
        }
        // Takes the inline value, or else consumes the next argument by advancing i; it fails only
        // at the end of the list. The next argument is taken as is, so "--destino --nome" sets
        // destino to "--nome".
        auto pegaValor = [&](QString* destino) {
            if (!temValor) {
                if (i + 1 >= args.size()) return false;
                valor = args[++i];
            }
            *destino = valor;
            return true;
        };
        bool ok = true;
        // Help exits with 0 as soon as it is reached; an unknown option or missing value before it
        // has already exited with 2.
        if (arg == QLatin1String("-h") || arg == QLatin1String("--help") || arg == QLatin1String("--ajuda")) {
            Escreve(stdout, Uso());
            return 0;
        } else if (arg == QLatin1String("--modulo")) {
            ok = pegaValor(&opcoes.modulo);
        } else if (arg == QLatin1String("--destino")) {
            ok = pegaValor(&opcoes.destino);
        } else if (arg == QLatin1String("--nome")) {
            ok = pegaValor(&opcoes.nome);
        } else if (arg == QLatin1String("--senha")) {
            ok = pegaValor(&opcoes.senha);
            // senhaInformada lets an explicitly given password, even an empty one, override the
            // parametros.ini default.
            senhaInformada = true;
        } else if (arg == QLatin1String("--backup")) {
            ok = pegaValor(&pastaBackup);
        } else if (arg == QLatin1String("--banco")) {
            ok = pegaValor(&bancoBackup);
        } else if (arg == QLatin1String("--copiar-para")) {
            ok = pegaValor(&copiarPara);
        } else if (arg == QLatin1String("--copiar-de")) {
            ok = pegaValor(&copiarDe);
        } else if (arg == QLatin1String("--manter")) {
            ok = pegaValor(&manter);
        } else if (arg == QLatin1String("--traducao")) {
            ok = pegaValor(&traducao);
        } else if (arg == QLatin1String("--substituir") && !temValor) {
            opcoes.substituir = true;
        } else if (arg == QLatin1String("--parcial") && !temValor) {
            opcoes.parcial = true;
        } else {
            // Shows the argument as typed, including any "=value".
            Escreve(stderr,
                    QStringLiteral("Opção desconhecida: %1\nUse --help para ver as opções.\n").arg(args[i]));
            return 2;
        }
        if (!ok) {
            Escreve(stderr,
                    QStringLiteral("Falta o valor da opção %1.\nUse --help para ver as opções.\n").arg(arg));
            return 2;
        }
    }
    // Modes are tried in order (server copy, backup, translation, build), and the first one whose
    // option is set wins; the copy and backup modes refuse --modulo.
    if (!copiarPara.isEmpty() || !copiarDe.isEmpty()) {
        const QString endereco = copiarPara.isEmpty() ? copiarDe : copiarPara;
        // Invalid when both directions are given, when --modulo or --backup is also given, when
        // the address fails EhEnderecoServidor, or when --copiar-de has no --banco file to write
        // to.
        if ((!copiarPara.isEmpty() && !copiarDe.isEmpty()) || !opcoes.modulo.isEmpty() ||
            !pastaBackup.isEmpty() || !EhEnderecoServidor(endereco) ||
            (!copiarDe.isEmpty() && bancoBackup.isEmpty())) {
            Escreve(stderr, QStringLiteral("Opções inválidas para --copiar-para/--copiar-de.\n"
                                           "Use --help para ver as opções.\n"));
            return 2;
        }
        // Unlike the build, an empty default password is passed on here without complaint.
        const QString senha = senhaInformada ? opcoes.senha : Parametros().senhaPadraoBanco;
        // --copiar-para: the source is the file (--banco, or the configured database), and the
        // destination is the server.
        if (!copiarPara.isEmpty())
            return ExecutaCopia(bancoBackup.isEmpty() ? CaminhoBancoConfigurado(PegaPastaDadosComum())
                                                      : bancoBackup,
                                copiarPara, senha);
        // --copiar-de: the source is the server, and the destination is the new file named by
        // --banco.
        return ExecutaCopia(copiarDe, bancoBackup, senha);
    }
    if (!pastaBackup.isEmpty()) {
        bool numero = true;
        // "--manter abc" sets numero to false and "--manter 0" gives n < 1; both exit with 2. With
        // no --manter, BackupsAutomaticosPadrao is used.
        const int n = manter.isEmpty() ? BackupsAutomaticosPadrao : manter.toInt(&numero);
        if (!numero || n < 1 || !opcoes.modulo.isEmpty()) {
            Escreve(stderr,
                    QStringLiteral("Opções inválidas para --backup.\nUse --help para ver as opções.\n"));
            return 2;
        }
        return ExecutaBackup(pastaBackup, bancoBackup, n);
    }
    if (!traducao.isEmpty()) {
        if (opcoes.modulo.isEmpty()) {
            Escreve(stderr, QStringLiteral("Informe o módulo (--modulo).\nUse --help para ver as opções.\n"));
            return 2;
        }
        OpcoesTraducao o;
        o.abreviacao = traducao;
        o.parcial = opcoes.parcial;
        // Without --destino, o.pasta keeps the default set in OpcoesTraducao.
        if (!opcoes.destino.isEmpty()) o.pasta = opcoes.destino;
        PreparaLimpezaAoInterromper();
        const Resultado<Traducao> t = InstalaTraducao(opcoes.modulo, opcoes.nome, o);
        if (!t) {
            Escreve(stderr, QStringLiteral("Erro: %1\n").arg(t.erro()));
            return 1;
        }
        Escreve(stdout, QStringLiteral("Tradução %1 gravada: %2 (%3).\n")
                            .arg(t->abreviacao, t->caminho, TextoCreditoModulo(t->modulo)));
        return 0;
    }
    // The build mode is reached only when no other mode's option was given, and it needs both
    // paths.
    if (opcoes.modulo.isEmpty() || opcoes.destino.isEmpty()) {
        Escreve(stderr, QStringLiteral("Informe o módulo (--modulo) e a pasta de destino (--destino).\n"
                                       "Use --help para ver as opções.\n"));
        return 2;
    }
    // The build needs a password. An empty default from parametros.ini is reported with the file's
    // name and exits with 1, not 2.
    if (!senhaInformada) {
        opcoes.senha = Parametros().senhaPadraoBanco;
        if (opcoes.senha.isEmpty()) {
            Escreve(stderr, QStringLiteral(
                                "A senha dos bancos não foi encontrada em \"%1\"; informe-a com --senha.\n")
                                .arg(Parametros().arquivo));
            return 1;
        }
    }

    PreparaLimpezaAoInterromper();
    const Resultado<BancosConstruidos> construcao = ConstroiBancos(opcoes);
    if (!construcao) {
        Escreve(stderr, QStringLiteral("Erro: %1\n").arg(construcao.erro()));
        return 1;
    }
    const BancosConstruidos& r = *construcao;
    // Numbers use Brazilian Portuguese formatting, so 31102 prints as "31.102". Elapsed
    // milliseconds become seconds with two decimals: 12345 ms prints as "12,35".
    const QLocale pt(QLocale::Portuguese, QLocale::Brazil);
    Escreve(stdout,
            QStringLiteral("Módulo %1 (%2), versificação %3: %4 livros, %5 capítulos, %6 versículos.\n"
                           "Bancos gravados: %7 e %8 (%9 s).\n")
                .arg(r.modulo, r.descricao, r.versificacao, pt.toString(r.livros), pt.toString(r.capitulos),
                     pt.toString(r.versiculos), r.bancoBiblia, r.bancoSistema,
                     pt.toString(relogio.elapsed() / 1000.0, 'f', 2)));
    // Printed when either value exists; the missing one is shown as "-".
    if (!r.versao.isEmpty() || !r.licenca.isEmpty())
        Escreve(stdout, QStringLiteral("Versão do módulo: %1; licença: %2.\n")
                            .arg(r.versao.isEmpty() ? QStringLiteral("-") : r.versao,
                                 r.licenca.isEmpty() ? QStringLiteral("-") : r.licenca));
    if (r.titulosSalmos > 0)
        Escreve(
            stdout,
            QStringLiteral("Títulos de Salmos mantidos no texto: %1.\n").arg(pt.toString(r.titulosSalmos)));
    if (r.marcacoesRemovidas > 0)
        Escreve(stdout,
                QStringLiteral("Marcações removidas do texto (tags, números de Strong, morfologia): %1.\n")
                    .arg(pt.toString(r.marcacoesRemovidas)));
    // Books of the versification outside the 66 that the database keeps.
    if (!r.livrosDeixados.isEmpty())
        Escreve(stdout, QStringLiteral("Livros do módulo que ficaram de fora (fora dos 66 livros): %1.\n")
                            .arg(r.livrosDeixados.join(QStringLiteral(", "))));
    if (!r.livrosSemTexto.isEmpty())
        Escreve(stdout, QStringLiteral("Importação parcial: livros sem texto: %1.\n")
                            .arg(r.livrosSemTexto.join(QStringLiteral(", "))));
    if (!r.errosSword.isEmpty())
        Escreve(stdout, QStringLiteral("Mensagens do libsword durante a leitura:\n  %1\n")
                            .arg(r.errosSword.join(QStringLiteral("\n  "))));
    return 0;
}
