/*
 * Maps help context numbers and keywords to page file names through one fixed table, and builds a
 * page's full path in a help folder. Both lookups scan the table in order and fall back to
 * IndiceAjuda; CaminhoAjuda then replaces a page whose file is missing by the index in the same
 * folder.
 */
#include "base/ajuda.h"

#include <QFileInfo>

const QList<PaginaAjuda>& PaginasAjuda()
{
    // Rows with contexto 0 are reachable only by keyword, since ArquivoAjuda(int) never matches a
    // number of 0 or below; each row's keyword is its file name without ".html".
    static const QList<PaginaAjuda> paginas{
        {50, QStringLiteral("principal"), QStringLiteral("principal.html")},
        {200, QStringLiteral("login"), QStringLiteral("login.html")},
        {400, QStringLiteral("sobre"), QStringLiteral("sobre.html")},
        {0, QStringLiteral("biblia"), QStringLiteral("biblia.html")},
        {0, QStringLiteral("favoritos"), QStringLiteral("favoritos.html")},
        {1300, QStringLiteral("devocionais"), QStringLiteral("devocionais.html")},
        {1400, QStringLiteral("oracoes"), QStringLiteral("oracoes.html")},
        {1900, QStringLiteral("dicionario"), QStringLiteral("dicionario.html")},
        {2000, QStringLiteral("usuarios"), QStringLiteral("usuarios.html")},
        {2400, QStringLiteral("imagens"), QStringLiteral("imagens.html")},
        {0, QStringLiteral("enviaremail"), QStringLiteral("enviaremail.html")},
        {2600, QStringLiteral("conversor"), QStringLiteral("conversor.html")},
        {2700, QStringLiteral("opcoes"), QStringLiteral("opcoes.html")},
        {0, QStringLiteral("informacoes"), QStringLiteral("informacoes.html")},
        {0, QStringLiteral("importarbiblia"), QStringLiteral("importarbiblia.html")},
        {0, QStringLiteral("traducoes"), QStringLiteral("traducoes.html")},
        {0, QStringLiteral("bancodados"), QStringLiteral("bancodados.html")},
        {0, QStringLiteral("infoleitura"), QStringLiteral("infoleitura.html")},
        {0, QStringLiteral("backup"), QStringLiteral("backup.html")},
        {0, QStringLiteral("imprimirtrecho"), QStringLiteral("imprimirtrecho.html")},
        {2800, QStringLiteral("relatorios"), QStringLiteral("relatorios.html")},
        {2100, QStringLiteral("pesquisabiblica"), QStringLiteral("pesquisabiblica.html")},
        {0, QStringLiteral("bibliareferencia"), QStringLiteral("bibliareferencia.html")},
        {1800, QStringLiteral("novoplanoleitura"), QStringLiteral("novoplanoleitura.html")},
        {0, QStringLiteral("leitura"), QStringLiteral("leitura.html")},
        {0, QStringLiteral("leituracapitulo"), QStringLiteral("leituracapitulo.html")},
        {0, QStringLiteral("telacheia"), QStringLiteral("telacheia.html")},
        {0, QStringLiteral("datashow"), QStringLiteral("datashow.html")},
        {0, QStringLiteral("incluindotexto"), QStringLiteral("incluindotexto.html")},
        {1500, QStringLiteral("compromissos"), QStringLiteral("compromissos.html")},
        {0, QStringLiteral("calendario"), QStringLiteral("calendario.html")},
        {1600, QStringLiteral("planejamento"), QStringLiteral("planejamento.html")},
        {2200, QStringLiteral("conhecimento"), QStringLiteral("conhecimento.html")},
        {2050, QStringLiteral("biblioteca"), QStringLiteral("biblioteca.html")},
        {0, QStringLiteral("mapas"), QStringLiteral("mapas.html")},
        {0, QStringLiteral("pesquisa"), QStringLiteral("pesquisa.html")},
    };
    return paginas;
}

QString ArquivoAjuda(int contexto)
{
    // Zero and negative numbers skip the scan and give the index; otherwise the first row with
    // that number wins, e.g. 1900 gives "dicionario.html" and an unlisted 1950 the index.
    if (contexto > 0)
        for (const PaginaAjuda& p : PaginasAjuda())
            if (p.contexto == contexto) return p.arquivo;
    return IndiceAjuda;
}

QString ArquivoAjuda(const QString& palavra)
{
    // Keywords match without regard to case, so "Biblia" finds "biblia.html"; an empty keyword
    // gives the index without scanning.
    if (!palavra.isEmpty())
        for (const PaginaAjuda& p : PaginasAjuda())
            if (p.palavra.compare(palavra, Qt::CaseInsensitive) == 0) return p.arquivo;
    return IndiceAjuda;
}

namespace {

// Only the page's file is checked, so the index path is returned whether or not that file exists,
// e.g. "ajuda/" and "dicionario.html" give "ajuda/index.html" when the page is absent.
QString ExisteOuIndice(const QString& pasta, const QString& arquivo)
{
    const QString caminho = pasta + arquivo;
    return QFileInfo(caminho).isFile() ? caminho : pasta + IndiceAjuda;
}

} // namespace

QString CaminhoAjuda(const QString& pasta, int contexto)
{
    return ExisteOuIndice(pasta, ArquivoAjuda(contexto));
}

QString CaminhoAjuda(const QString& pasta, const QString& palavra)
{
    return ExisteOuIndice(pasta, ArquivoAjuda(palavra));
}
