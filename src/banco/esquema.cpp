/*
 * Builds and inspects the database schema for both engines. ComandosEsquemaAtual lists the table
 * and index statements in creation order. CriaEsquema runs them inside one Transacao, each
 * rewritten for the connection's engine by DDLDoMotor. On PostgreSQL it first installs the
 * collation, ucase, bt_erro and the LIKE replacement, which SQLite connections get from code in
 * funcoessql.cpp instead. TabelasDoBanco and ColunasDaTabela read either engine's catalogue and
 * return lower-case names, so a file and a server can be compared name for name.
 */
#include "banco/esquema.h"

#include "banco/motor.h"

#include <QSqlQuery>

// Types: INTEGER for numbers and yes/no (0/1), TEXT for texts, ISO dates and RTF, BLOB for
// pictures. Record numbers of per-user tables come from the counter table `codigos`, so the
// same number may exist once per user: those `codigo` columns are not primary keys.
const QStringList& ComandosEsquemaAtual()
{
    // Built once, on the first call, and returned by reference, so all callers share one list.
    // Each index statement comes after its table and the configGlobal insert comes after its
    // create, so the list must run in this order. The 26 inserted into configGlobal has to match
    // VersaoBancoAtual in esquema.h. CriaEsquema passes every entry through DDLDoMotor for the
    // connection's engine before running it.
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

// What a server database holds beside the tables: the collation, ucase, the program's LIKE
// operator and the helper functions (SQLite gets them from the program on each connection).
static const QStringList& ComandosFuncoesServidor()
{
    // SQLite gets these from the program (funcoessql.cpp) on every connection; a server keeps
    // them in the database. LIKE becomes the program's operator because the connection puts
    // the public schema before pg_catalog (PreparaConexao). Characters go into the regular
    // expression as \uXXXX escapes, so no pattern character is ever read as regex syntax.
    static const QStringList comandos = {
        QStringLiteral("create extension if not exists unaccent"),
        QStringLiteral("create collation if not exists portugues (provider = icu, locale = "
                       "'pt-BR-u-ks-level2', deterministic = false)"),
        QStringLiteral("create or replace function ucase(text) returns text language sql immutable strict "
                       "parallel safe as $f$select upper($1 collate \"und-x-icu\")$f$"),
        QStringLiteral("create or replace function bt_erro(text) returns text language plpgsql as "
                       "$f$begin raise exception '%', $1; end$f$"),
        QStringLiteral("create or replace function bt_regex_char(c text) returns text language sql immutable "
                       "strict parallel safe as $f$select case when ascii(c) <= 65535 then '\\u' || "
                       "lpad(to_hex(ascii(c)), 4, '0') else '\\U' || lpad(to_hex(ascii(c)), 8, '0') end$f$"),
        QStringLiteral(
            R"SQL(create or replace function bt_regex_like(padrao text) returns text language plpgsql
immutable strict parallel safe as $f$
declare
  r text := '^';
  i int := 1;
  n int := length(padrao);
  c text;
  fim int;
  j int;
begin
  while i <= n loop
    c := substr(padrao, i, 1);
    if c = '\' and i < n then
      i := i + 1;
      r := r || bt_regex_char(substr(padrao, i, 1));
    elsif c = '%' then
      r := r || '.*';
    elsif c = '_' then
      r := r || '.';
    elsif c = '[' and strpos(substr(padrao, i + 2), ']') > 0 then
      fim := i + 1 + strpos(substr(padrao, i + 2), ']');
      r := r || '[';
      j := i + 1;
      if substr(padrao, j, 1) = '!' and j + 1 < fim then
        r := r || '^';
        j := j + 1;
      end if;
      while j < fim loop
        if j + 2 < fim and substr(padrao, j + 1, 1) = '-' then
          r := r || bt_regex_char(substr(padrao, j, 1)) || '-' || bt_regex_char(substr(padrao, j + 2, 1));
          j := j + 3;
        else
          r := r || bt_regex_char(substr(padrao, j, 1));
          j := j + 1;
        end if;
      end loop;
      r := r || ']';
      i := fim;
    else
      r := r || bt_regex_char(c);
    end if;
    i := i + 1;
  end loop;
  return r || '$';
end
$f$)SQL"),
        QStringLiteral(
            "create or replace function bt_like(texto text, padrao text) returns boolean language sql "
            "immutable strict parallel safe as $f$select (texto collate \"und-x-icu\") ~* "
            "bt_regex_like(padrao)$f$"),
        QStringLiteral(
            "create or replace function bt_not_like(texto text, padrao text) returns boolean language "
            "sql immutable strict parallel safe as $f$select not ((texto collate \"und-x-icu\") ~* "
            "bt_regex_like(padrao))$f$"),
        QStringLiteral(
            "do $f$begin if not exists (select 1 from pg_operator o join pg_namespace n on n.oid = "
            "o.oprnamespace where o.oprname = '~~' and n.nspname = 'public') then "
            "create operator public.~~ (leftarg = text, rightarg = text, function = bt_like, "
            "negator = operator(public.!~~)); "
            "create operator public.!~~ (leftarg = text, rightarg = text, function = bt_not_like, "
            "negator = operator(public.~~)); end if; end$f$"),
    };
    return comandos;
}

// Meant for an empty database: the create table statements have no "if not exists", so an existing
// table makes ExecutaSQL fail. The first failing statement ends the run and its error is returned
// without reaching confirma.
Resultado<> CriaEsquema(const QString& conexao)
{
    const Motor motor = MotorDaConexao(conexao);
    // Every statement below runs inside this transaction, and only t.confirma() at the end commits
    // them, so the schema is created as a whole.
    Transacao t(conexao);
    // If the transaction could not start, no statement is executed and its error is returned.
    if (!t.iniciada()) return Falha(t.erro());
    // Only PostgreSQL gets the server objects, and they come before any table. The collation uses
    // ICU at secondary strength (ks-level2), so case is ignored in comparisons but accents are
    // not.
    if (motor == Motor::PostgreSQL)
        for (const QString& c : ComandosFuncoesServidor()) {
            // These run as written, without DDLDoMotor. Their "create or replace" and "if not
            // exists" forms, and the do block that checks pg_operator, let them run again on a
            // database that already has them.
            const Resultado<ExecucaoSQL> r = ExecutaSQL(c, {}, conexao);
            if (!r) return r.falha();
        }
    for (const QString& c : ComandosEsquemaAtual()) {
        // Each schema statement is adapted to this engine just before it runs, so the shared list
        // itself is never changed.
        const Resultado<ExecucaoSQL> r = ExecutaSQL(DDLDoMotor(c, motor), {}, conexao);
        // r.falha() carries the engine's message for this statement; returning here leaves the
        // transaction unconfirmed.
        if (!r) return r.falha();
    }
    // The commit's own result is returned, so a failing commit is reported even after every
    // statement succeeded.
    return t.confirma();
}

// Returns an empty list when the catalogue query fails, so an empty result does not tell a failed
// query from an empty database.
QStringList TabelasDoBanco(const QString& conexao)
{
    QStringList r;
    const bool servidor = MotorDaConexao(conexao) == Motor::PostgreSQL;
    // On the server this keeps only ordinary tables of the connection's current schema, leaving
    // out views and other schemas. On SQLite it reads sqlite_master without the engine's own
    // sqlite_ tables. With the program's like (funcoessql.cpp), [_] is a class holding only the
    // underscore, so it matches a literal '_' rather than any character. Both queries sort by the
    // lowered name.
    QSqlQuery q =
        CriaQuery(servidor ? QStringLiteral("select lower(table_name) from information_schema.tables "
                                            "where table_schema = current_schema() and table_type = "
                                            "'BASE TABLE' order by 1")
                           : QStringLiteral("select lower(name) from sqlite_master where type = 'table' "
                                            "and name not like 'sqlite[_]%' order by 1"),
                  {}, conexao);
    if (q.exec())
        while (q.next())
            r << q.value(0).toString();
    return r;
}

// Returns the column names lowered and in declared order, or an empty list when the table does not
// exist or the query fails.
QStringList ColunasDaTabela(const QString& tabela, const QString& conexao)
{
    QStringList r;
    // A server table's rowid column is the engine's, not the table's (see DDLDoMotor).
    QSqlQuery q = CriaQuery(
        MotorDaConexao(conexao) == Motor::PostgreSQL
            ? QStringLiteral("select lower(column_name) from information_schema.columns where table_schema = "
                             "current_schema() and table_name = lower(?) and column_name <> 'rowid' order by "
                             "ordinal_position")
            : QStringLiteral("select lower(name) from pragma_table_info(?) order by cid"),
        {tabela}, conexao);
    if (q.exec())
        while (q.next())
            r << q.value(0).toString();
    return r;
}
