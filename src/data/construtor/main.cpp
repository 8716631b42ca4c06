// bibliatessar-db: builds BibliaTessar.db and syscfn.db from a SWORD Bible module.
#include "base/parametros.h"
#include "data/construtor/construtor.h"
#include "data/construtor/leitormodulo.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <cstdio>

namespace {

void Escreve(FILE* saida, const QString& texto)
{
    // The text is written as UTF-8 bytes and flushed at once, so Portuguese messages appear whole
    // even when stdout and stderr are interleaved.
    const QByteArray b = texto.toUtf8();
    std::fwrite(b.constData(), 1, static_cast<size_t>(b.size()), saida);
    std::fflush(saida);
}

QString Uso()
{
    return QStringLiteral(
        "Uso: bibliatessar-db --modulo <arquivo.zip|pasta> --destino <pasta> [opções]\n"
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
        "  -h, --help          mostra esta ajuda\n");
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QElapsedTimer relogio;
    relogio.start();

    OpcoesConstrutor opcoes;
    bool senhaInformada = false;
    // mid(1) drops the program path and keeps only the user's arguments.
    const QStringList args = app.arguments().mid(1);
    // The program's module reader: one module read in this process, for the process that asked.
    if (!args.isEmpty() && args.first() == QLatin1String("--ler-modulo")) return ExecutaLeituraModulo(args);
    for (qsizetype i = 0; i < args.size(); ++i) {
        QString arg = args[i];
        QString valor;
        bool temValor = false;
        // An option written as --name=value is split at the first '=': "--destino=C:/x=y" gives
        // arg "--destino" and valor "C:/x=y". The condition igual > 0 keeps an argument that
        // starts with '=' whole.
        if (const qsizetype igual = arg.indexOf(QLatin1Char('='));
            arg.startsWith(QLatin1String("--")) && igual > 0) {
            valor = arg.mid(igual + 1);
            arg.truncate(igual);
            temValor = true;
        }
        // Uses the inline value when there is one; otherwise it consumes the next argument and
        // advances i so the loop skips it. Returns false when the option is the last argument with
        // nothing after it.
        auto pegaValor = [&](QString* destino) {
            if (!temValor) {
                if (i + 1 >= args.size()) return false;
                valor = args[++i];
            }
            *destino = valor;
            return true;
        };
        bool ok = true;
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
            // An explicit "--senha=" with an empty value still counts as given, so the parameters
            // file is not consulted.
            senhaInformada = true;
        } else if (arg == QLatin1String("--substituir") && !temValor) {
            opcoes.substituir = true;
        } else if (arg == QLatin1String("--parcial") && !temValor) {
            opcoes.parcial = true;
        } else {
            Escreve(stderr,
                    QStringLiteral("Opção desconhecida: %1\nUse --help para ver as opções.\n").arg(args[i]));
            // Exit code 2 marks a usage error; 1 marks a missing password or a failed build.
            return 2;
        }
        if (!ok) {
            Escreve(stderr,
                    QStringLiteral("Falta o valor da opção %1.\nUse --help para ver as opções.\n").arg(arg));
            return 2;
        }
    }
    // Both paths are required; the remaining options have defaults.
    if (opcoes.modulo.isEmpty() || opcoes.destino.isEmpty()) {
        Escreve(stderr, QStringLiteral("Informe o módulo (--modulo) e a pasta de destino (--destino).\n"
                                       "Use --help para ver as opções.\n"));
        return 2;
    }
    if (!senhaInformada) {
        // The default password comes from the parameters file. An empty one there stops the
        // program before ConstroiBancos runs.
        opcoes.senha = Parametros().senhaPadraoBanco;
        if (opcoes.senha.isEmpty()) {
            Escreve(stderr, QStringLiteral(
                                "A senha dos bancos não foi encontrada em \"%1\"; informe-a com --senha.\n")
                                .arg(Parametros().arquivo));
            return 1;
        }
    }

    PreparaLimpezaAoInterromper();
    // A failure here carries a message for the user, which is printed after "Erro:".
    const Resultado<BancosConstruidos> construcao = ConstroiBancos(opcoes);
    if (!construcao) {
        Escreve(stderr, QStringLiteral("Erro: %1\n").arg(construcao.erro()));
        return 1;
    }
    const BancosConstruidos& r = *construcao;
    // Counts and seconds use Brazilian Portuguese formatting: 31102 prints as "31.102", and 12500
    // ms becomes 12.5 s, printed as "12,50".
    const QLocale pt(QLocale::Portuguese, QLocale::Brazil);
    Escreve(stdout,
            QStringLiteral("Módulo %1 (%2), versificação %3: %4 livros, %5 capítulos, %6 versículos.\n"
                           "Bancos gravados: %7 e %8 (%9 s).\n")
                .arg(r.modulo, r.descricao, r.versificacao, pt.toString(r.livros), pt.toString(r.capitulos),
                     pt.toString(r.versiculos), r.bancoBiblia, r.bancoSistema,
                     pt.toString(relogio.elapsed() / 1000.0, 'f', 2)));
    // Each optional report line is printed only when it has content. A missing version or licence
    // shows as "-" when the other one is present.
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
    if (!r.livrosDeixados.isEmpty())
        Escreve(stdout, QStringLiteral("Livros do módulo que ficaram de fora (fora dos 66 livros): %1.\n")
                            .arg(r.livrosDeixados.join(QStringLiteral(", "))));
    if (!r.livrosSemTexto.isEmpty())
        Escreve(stdout, QStringLiteral("Importação parcial: livros sem texto: %1.\n")
                            .arg(r.livrosSemTexto.join(QStringLiteral(", "))));
    // The messages are joined with a newline and two spaces, so each one sits on its own indented
    // line.
    if (!r.errosSword.isEmpty())
        Escreve(stdout, QStringLiteral("Mensagens do libsword durante a leitura:\n  %1\n")
                            .arg(r.errosSword.join(QStringLiteral("\n  "))));
    return 0;
}
