#include "banco/esquema.h"

#include <QSqlQuery>

// Types: INTEGER for numbers and yes/no (0/1), TEXT for texts, ISO dates and RTF, BLOB for
// pictures. Record numbers of per-user tables come from the counter table `codigos`, so the
// same number may exist once per user: those `codigo` columns are not primary keys.
const QStringList& ComandosEsquemaAtual()
{
    static const QStringList comandos = {
        // Shipped content
        QStringLiteral(
            "create table livros (codigo integer primary key, livro text not null, nome text not null, "
            "capitulos integer, versiculos integer, testamento integer)"),
        QStringLiteral("create unique index ix_livros_livro on livros (livro)"),
        QStringLiteral("create table biblia (codigo integer primary key, livro text not null, capitulo "
                       "integer not null, "
                       "versiculo integer not null, texto text, maxVersiculo integer)"),
        QStringLiteral("create index ix_biblia_ref on biblia (livro, capitulo, versiculo)"),
        QStringLiteral("create table Dicionario (Codigo integer primary key autoincrement, Palavra text, "
                       "Significado text)"),
        QStringLiteral("create index ix_dicionario_palavra on Dicionario (Palavra)"),
        QStringLiteral(
            "create table Pesquisa (Codigo integer primary key autoincrement, Tabela text, LabelTabela text, "
            "Campo text, LabelCampo text, Ordem integer, Tamanho integer, Visivel integer not null default "
            "0, "
            "DataType text, Opcoes text)"),
        QStringLiteral("create index ix_pesquisa_tabela on Pesquisa (Tabela)"),
        QStringLiteral(
            "create table referencias (codigo integer, palavra text, livro text, capitulo integer, "
            "versiculo integer, ordem integer)"),
        QStringLiteral("create index ix_referencias_palavra on referencias (palavra)"),
        // Settings
        QStringLiteral(
            "create table configGlobal (versao integer, mailEmail text, mailSenha text, mailPorta integer, "
            "mailSMTP text, mailUser text, mailAutenticacao integer not null default 0, "
            "proxyAtivo integer not null default 0, proxyPorta integer, proxyUser text, proxySenha text, "
            "proxyHTTP text, Ultimo_News_Externo text, path_logo text)"),
        QStringLiteral("insert into configGlobal (versao) values (26)"),
        QStringLiteral(
            "create table configLocal (computador text, pedirSenha integer not null default 0, "
            "pedirBackup integer not null default 0, mostrarIconeMonitor integer not null default 0, "
            "usaBotaoEditar integer not null default 0)"),
        QStringLiteral("create index ix_configlocal on configLocal (computador)"),
        QStringLiteral(
            "create table configPessoal (usuario integer, CorSelecaoVersiculo integer, CorTelaShow integer, "
            "CorFundoBiblia integer, CorFundoDevocionais integer, CorFundoReferencias integer, "
            "CorFundoAnotacoes integer, CorLinha1 integer, CorLinha2 integer, CorDestaqueReferencias "
            "integer, "
            "FonteVersiculoShow text, FonteReferenciaShow text, FonteBiblia text, FonteDevocionais text, "
            "FonteEstudos text, FonteBuscaAutomatica text, ModoCopia integer, "
            "UsaAspas integer not null default 0, UsaNro integer not null default 0, "
            "DestacaReferencias integer not null default 0, ImagemShow text, TipoBiblia text, "
            "MonitorPadrao integer, LayoutPadrao text, widthPnlBiblia integer, IgnorarAcentos integer)"),
        QStringLiteral("create index ix_configpessoal on configPessoal (usuario)"),
        QStringLiteral(
            "create table formSize (form text, usuario integer, maximiza integer not null default 0, "
            "fTop integer, fLeft integer, fWidth integer, fHeight integer)"),
        QStringLiteral("create index ix_formsize on formSize (usuario, form)"),
        QStringLiteral(
            "create table RapidAction (Caption text, Tabela text, NroMenu integer, Acessos integer, "
            "Usuario integer)"),
        QStringLiteral("create index ix_rapidaction on RapidAction (Usuario)"),
        QStringLiteral("create table BuscasSalvas (Codigo integer primary key autoincrement, Janela text, "
                       "Descricao text, "
                       "Campo text, Criterio text, Campos text, UsarPorPadrao integer not null default 0)"),
        QStringLiteral("create table codigos (tabela text, usuario integer, codigo integer)"),
        QStringLiteral("create index ix_codigos on codigos (tabela, usuario)"),
        // Users
        QStringLiteral(
            "create table usuarios (codigo integer primary key, login text, senha text, nome text)"),
        QStringLiteral("create index ix_usuarios_login on usuarios (login)"),
        // Per-user content
        QStringLiteral("create table anotacoes (codigoVersiculo integer, anotacao text, usuario integer)"),
        QStringLiteral("create index ix_anotacoes on anotacoes (usuario, codigoVersiculo)"),
        QStringLiteral("create table coresDestaque (codigoVersiculo integer, usuario integer, cor integer)"),
        QStringLiteral("create index ix_coresdestaque on coresDestaque (usuario, codigoVersiculo)"),
        QStringLiteral(
            "create table favoritos (codigo integer, descricao text, livro text, capitulo integer, "
            "versiculo integer, usuario integer, anotacao text)"),
        QStringLiteral("create index ix_favoritos on favoritos (usuario, codigo)"),
        QStringLiteral("create table dataShow (codigo integer, descricao text, usuario integer)"),
        QStringLiteral("create index ix_datashow on dataShow (usuario, codigo)"),
        QStringLiteral(
            "create table DataShowLista (codigoDataShow integer, referencia text, texto text, cor integer, "
            "imagem text, usuario integer, livro text, capitulo integer, versiculo integer)"),
        QStringLiteral("create index ix_datashowlista on DataShowLista (usuario, codigoDataShow)"),
        QStringLiteral(
            "create table devocionais (codigo integer, usuario integer, tipo text, data text, hora text, "
            "lugar text, pregador text, assunto text, referencias text, texto text, anotacoes text)"),
        QStringLiteral("create index ix_devocionais on devocionais (usuario, codigo)"),
        QStringLiteral(
            "create table DevocionaisImagens (Codigo integer primary key autoincrement, "
            "CodigoDevocional integer, Usuario integer, CodigoImagem integer, Titulo text, Descricao text)"),
        QStringLiteral(
            "create index ix_devocionaisimagens on DevocionaisImagens (Usuario, CodigoDevocional)"),
        QStringLiteral(
            "create table oracoes (codigo integer, codigoPai integer, usuario integer, descricao text, "
            "data text, motivos text, referencia text)"),
        QStringLiteral("create index ix_oracoes on oracoes (usuario, codigo)"),
        QStringLiteral(
            "create table planejamento (codigo integer, CodigoPai integer, usuario integer, descricao text, "
            "classificacao text, dataInicio text, dataTermino text, duracao text, em text, "
            "prioridade text, texto text)"),
        QStringLiteral("create index ix_planejamento on planejamento (usuario, codigo)"),
        QStringLiteral(
            "create table compromissos (codigo integer, usuario integer, data text, hora text, texto text, "
            "detalhes text, duracao text, falarCom text, avisarAs text, status text)"),
        QStringLiteral("create index ix_compromissos on compromissos (usuario, data)"),
        QStringLiteral(
            "create table planosLeitura (codigo integer, descricao text, tempo integer, medida text, "
            "tipo text, usuario integer)"),
        QStringLiteral("create index ix_planosleitura on planosLeitura (usuario, codigo)"),
        QStringLiteral("create table leitura (codigoPlano integer, dataPrevista text, dataLeitura text, "
                       "lido integer not null default 0, leitura text, usuario integer)"),
        QStringLiteral("create index ix_leitura on leitura (usuario, codigoPlano, dataPrevista)"),
        QStringLiteral("create table leituraCapitulo (codigoPlano integer, livro text, capitulo integer, "
                       "lido integer not null default 0, dataLeitura text, usuario integer)"),
        QStringLiteral("create index ix_leituracapitulo on leituraCapitulo (usuario, codigoPlano)"),
        QStringLiteral(
            "create table Biblioteca (Codigo integer, Usuario integer, Titulo text, Autor text, Origem text, "
            "Categoria text, Paginas integer, Ano integer, Editora text, Path text, Sinopse text, "
            "PathCapa text, Classificacao integer)"),
        QStringLiteral("create index ix_biblioteca on Biblioteca (Usuario, Codigo)"),
        QStringLiteral("create table capitulosLidos (usuario integer)"),
        QStringLiteral("create table planoLeitura (usuario integer)"),
        // Shared content
        QStringLiteral(
            "create table conhecimento (codigo integer, CodigoPai integer, titulo text, texto text, "
            "original integer not null default 0)"),
        QStringLiteral("create index ix_conhecimento on conhecimento (codigo)"),
        QStringLiteral("create table imagens (codigo integer, CodigoPai integer, titulo text, descricao "
                       "text, path text, "
                       "imagem blob, PermiteApagar integer not null default 0)"),
        QStringLiteral("create index ix_imagens on imagens (codigo)"),
        QStringLiteral("create table MapasCidades (Codigo integer primary key autoincrement, Origem text, "
                       "Destino text)"),
    };
    return comandos;
}

Resultado<> CriaEsquema(const QString& conexao)
{
    Transacao t(conexao);
    if (!t.iniciada()) return Falha(t.erro());
    for (const QString& c : ComandosEsquemaAtual()) {
        const Resultado<> r = ExecutaSQL(c, {}, conexao);
        if (!r) return r;
    }
    return t.confirma();
}

QStringList TabelasDoBanco(const QString& conexao)
{
    QStringList r;
    QSqlQuery q = CriaQuery(QStringLiteral("select lower(name) from sqlite_master where type = 'table' and "
                                           "name not like 'sqlite[_]%' order by 1"),
                            {}, conexao);
    if (q.exec())
        while (q.next())
            r << q.value(0).toString();
    return r;
}

QStringList ColunasDaTabela(const QString& tabela, const QString& conexao)
{
    QStringList r;
    QSqlQuery q = CriaQuery(QStringLiteral("select lower(name) from pragma_table_info(?) order by cid"),
                            {tabela}, conexao);
    if (q.exec())
        while (q.next())
            r << q.value(0).toString();
    return r;
}
