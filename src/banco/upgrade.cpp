/*
 * Keeps the numbered upgrade steps as lists of SQL operations and runs them against a connection.
 * ExecutaUpgrade reads configGlobal.versao. For each step from there up to VersaoBancoAtual - 1,
 * it opens a transaction and runs each operation in its own savepoint through ExecutaOperacao and
 * Executa. It logs each failed operation through LogUpgrade and commits the step together with the
 * raised version. LogUpgrade loads the log once and rewrites it whole after each entry.
 */
#include "banco/upgrade.h"

#include "banco/motor.h"
#include "base/gravacao.h"
#include "base/pastas.h"
#include "base/relogio.h"

#include <QFile>
#include <QSqlDriver>

namespace {

// SQLite cannot add an autoincrement column to a table that has rows, so the table is rebuilt
// with the column first. The leading ADD COLUMN only makes the operation fail, and change
// nothing, when the table is missing or already has the column, as the single statement did.
OperacaoUpgrade NumeraTabela(const QString& tabela, const QString& colunas, const QString& tipos,
                             const QString& indice)
{
    // The rebuilt copy is named after the table with "_upg", e.g. Pesquisa_upg, and is renamed
    // back after the old table is dropped; the index is created again because SQLite drops a
    // table's indexes with it.
    const QString nova = tabela + QStringLiteral("_upg");
    return {
        QStringLiteral("alter table %1 add column Codigo integer").arg(tabela),
        QStringLiteral("create table %1 (Codigo integer primary key autoincrement, %2)").arg(nova, tipos),
        // Rows keep their order, so the numbers follow it.
        QStringLiteral("insert into %1 (%2) select %2 from %3 order by rowid").arg(nova, colunas, tabela),
        QStringLiteral("drop table %1").arg(tabela),
        QStringLiteral("alter table %1 rename to %2").arg(nova, tabela),
        indice,
    };
}

// Access compared texts without regard to case; the catalogue rows were spelled both ways.
OperacaoUpgrade ApagaPesquisa(const QString& tabela, const QString& campo)
{
    // A one-statement operation that removes the catalogue rows of a dropped column; with nocase,
    // ("Imagens", "Grupo") also removes rows spelled "imagens" or "GRUPO".
    return {QStringLiteral(
                "delete from pesquisa where tabela = '%1' collate nocase and campo = '%2' collate nocase")
                .arg(tabela, campo)};
}

OperacaoUpgrade Um(const char* sql)
{
    return {QString::fromUtf8(sql)};
}

// Entry i - 1 holds the operations of step i, in the order they run. Step 18 has none, so running
// it only raises the version to 19.
const QList<QList<OperacaoUpgrade>>& Passos()
{
    // Yes/no columns are "integer not null default 0", as in the current schema, so rows that
    // existed before the column read as false.
    static const QList<QList<OperacaoUpgrade>> passos = {
        // 1
        {{QStringLiteral("create table Dicionario (Palavra text, Significado text)"),
          QStringLiteral("create index ix_dicionario_palavra on Dicionario (Palavra)")}},
        // 2
        {{QStringLiteral("create table Pesquisa (Tabela text, LabelTabela text, Campo text, LabelCampo text, "
                         "Ordem integer, Tamanho integer, Visivel integer not null default 0, DataType text, "
                         "Opcoes text)"),
          QStringLiteral("create index ix_pesquisa_tabela on Pesquisa (Tabela)")}},
        // 3
        {Um("create table BuscasSalvas (Codigo integer primary key autoincrement, Janela text, "
            "Descricao text, Campo text, Criterio text, Campos text, "
            "UsarPorPadrao integer not null default 0)")},
        // 4
        {NumeraTabela(
            QStringLiteral("Pesquisa"),
            QStringLiteral("Tabela, LabelTabela, Campo, LabelCampo, Ordem, Tamanho, Visivel, DataType, "
                           "Opcoes"),
            QStringLiteral("Tabela text, LabelTabela text, Campo text, LabelCampo text, Ordem integer, "
                           "Tamanho integer, Visivel integer not null default 0, DataType text, "
                           "Opcoes text"),
            QStringLiteral("create index ix_pesquisa_tabela on Pesquisa (Tabela)"))},
        // 5
        {NumeraTabela(QStringLiteral("Dicionario"), QStringLiteral("Palavra, Significado"),
                      QStringLiteral("Palavra text, Significado text"),
                      QStringLiteral("create index ix_dicionario_palavra on Dicionario (Palavra)"))},
        // 6
        {Um("alter table configPessoal add column LayoutPadrao text")},
        // 7
        {{QStringLiteral(
              "create table RapidAction (Caption text, Tabela text, NroMenu integer, Acessos integer, "
              "Usuario integer)"),
          QStringLiteral("create index ix_rapidaction on RapidAction (Usuario)")}},
        // 8
        {Um("alter table imagens add column PermiteApagar integer not null default 0")},
        // 9
        {Um("alter table conhecimento add column Original integer not null default 0")},
        // 10
        {Um("alter table imagens add column CodigoPai integer")},
        // 11
        {Um("alter table imagens drop column grupo"),
         ApagaPesquisa(QStringLiteral("Imagens"), QStringLiteral("Grupo"))},
        // 12
        {Um("alter table planejamento add column CodigoPai integer")},
        // 13
        {Um("alter table conhecimento add column CodigoPai integer")},
        // 14
        {Um("alter table conhecimento drop column grupo"),
         ApagaPesquisa(QStringLiteral("Conhecimento"), QStringLiteral("Grupo"))},
        // 15
        {Um("alter table conhecimento drop column original")},
        // 16: every knowledge-base row present now came with the database.
        {Um("alter table conhecimento add column original integer not null default 0"),
         Um("update conhecimento set original = 1")},
        // 17
        {Um("alter table configGlobal add column UltimoBanner blob")},
        // 18
        {},
        // 19
        {{QStringLiteral("create table DevocionaisImagens (Codigo integer primary key autoincrement, "
                         "CodigoDevocional integer, Usuario integer, CodigoImagem integer, Titulo text, "
                         "Descricao text)"),
          QStringLiteral(
              "create index ix_devocionaisimagens on DevocionaisImagens (Usuario, CodigoDevocional)")}},
        // 20
        {{QStringLiteral(
              "create table Biblioteca (Codigo integer, Usuario integer, Titulo text, Autor text, "
              "Origem text, Categoria text, Paginas integer, Ano integer, Editora text, Path text, "
              "Sinopse text, PathCapa text)"),
          QStringLiteral("create index ix_biblioteca on Biblioteca (Usuario, Codigo)")}},
        // 21
        {Um("alter table Biblioteca add column Classificacao integer")},
        // 22
        {Um("create table MapasCidades (Codigo integer primary key autoincrement, Origem text, "
            "Destino text)")},
        // 23
        {Um("alter table configGlobal drop column UltimoBanner")},
        // 24
        {Um("alter table configGlobal add column Ultimo_News_Externo text")},
        // 25: the picture the report styles show in their title block
        {Um("alter table configGlobal add column path_logo text")},
    };
    // The list holds 25 steps, for versions 1 to 25; changing VersaoBancoAtual stops compilation
    // here until this assertion, and with it the list, is brought in line.
    static_assert(VersaoBancoAtual == 26);
    return passos;
}

const QByteArray kTraco(39, '-');

// SQLite gives up the whole transaction on some errors (disk full, I/O); then the step can no
// longer be kept together with its version.
bool EmTransacao(const QString& conexao)
{
    return TransacaoAberta(Conexao(conexao));
}

// Most DDL errors ("table ... already exists") come from SQLite while preparing; the log needs
// that text, not the "No query" that a later exec() of the failed statement reports.
QString Executa(const QString& sql, const QVariantList& valores, const QString& conexao)
{
    QSqlQuery q(Conexao(conexao));
    // Statements the connection's engine cannot prepare run through exec(sql) directly; this route
    // is only taken without values, because bound values need prepare.
    if (!PodePreparar(sql, MotorDaConexao(conexao)) && valores.isEmpty())
        return q.exec(sql) ? QString() : TextoErroSQL(q);
    if (!q.prepare(sql)) return TextoErroSQL(q);
    for (const QVariant& v : valores)
        q.addBindValue(v);
    return q.exec() ? QString() : TextoErroSQL(q);
}

// Runs an operation's statements in a savepoint; on failure undoes them all.
QString ExecutaOperacao(const OperacaoUpgrade& operacao, const QString& conexao)
{
    // The savepoint nests inside the step's transaction; returning before confirma leaves it
    // unconfirmed, so the operation's earlier statements do not stay.
    Transacao ponto(conexao);
    if (!ponto.iniciada()) return ponto.erro();
    const Motor motor = MotorDaConexao(conexao);
    for (const QString& sql : operacao) {
        // Each statement is passed through DDLDoMotor for the connection's engine before it runs;
        // the first error ends the operation and is returned as its text.
        const QString erro = Executa(DDLDoMotor(sql, motor), {}, conexao);
        if (!erro.isEmpty()) return erro;
    }
    const Resultado<> r = ponto.confirma();
    return r.ok() ? QString() : r.erro();
}

} // namespace

QList<OperacaoUpgrade> OperacoesDoPasso(int passo)
{
    const auto& passos = Passos();
    // Step numbers are 1-based, so 0, negatives and 26 or above give an empty list; e.g. a stored
    // version 0 runs no operations and only raises the version to 1.
    if (passo < 1 || passo > passos.size()) return {};
    return passos.at(passo - 1);
}

LogUpgrade::LogUpgrade(const QString& caminho) : m_caminho(caminho) {}

// Writes the whole content in one call; callers update the in-memory copy only after this
// succeeds.
Resultado<> LogUpgrade::grava(const QByteArray& conteudo)
{
    return GravaArquivoInteiro(m_caminho, conteudo);
}

Resultado<> LogUpgrade::garante()
{
    // Loading happens once per object; later calls return at once without rereading the file.
    if (m_carregado) return {};
    QFile f(m_caminho);
    if (f.exists()) {
        if (!f.open(QIODevice::ReadOnly)) return Falha(m_caminho + QStringLiteral(": ") + f.errorString());
        m_conteudo = f.readAll();
    } else {
        // A missing file is created with the header and a separator line before any entry, and
        // that becomes the in-memory content.
        const QByteArray cabecalho =
            QStringLiteral("Log de Erros do Upgrade da Bíblia Tessar\n").toUtf8() + kTraco + '\n';
        if (auto r = grava(cabecalho); !r) return r;
        m_conteudo = cabecalho;
    }
    m_carregado = true;
    return {};
}

Resultado<> LogUpgrade::registra(int passo, const QString& mensagem)
{
    if (auto r = garante(); !r) return r;
    const QDateTime agora = Relogio::Agora();
    const QString entrada = QStringLiteral("Data / Hora.: ") + agora.toString(QStringLiteral("dd/MM/yyyy")) +
                            QStringLiteral(" / ") + agora.toString(QStringLiteral("HH:mm:ss")) +
                            QStringLiteral("\nUpgrade Nro.: ") + QString::number(passo) +
                            QStringLiteral("\nMensagem....: ") + mensagem + QLatin1Char('\n');
    // The new content is the old one plus the entry, the dashed separator and a blank line;
    // m_conteudo only takes it after the write succeeds, so it matches the last saved file.
    const QByteArray novo = m_conteudo + entrada.toUtf8() + kTraco + "\n\n";
    if (auto r = grava(novo); !r) return r;
    m_conteudo = novo;
    return {};
}

Resultado<VersaoBanco> LeVersaoBanco(const QString& conexao)
{
    VersaoBanco r;
    QSqlQuery q(Conexao(conexao));
    q.setForwardOnly(true);
    // Only the first row counts; a table without rows gives temLinha false and versao 0, and a
    // failed prepare or exec gives the provider's error text.
    if (!q.prepare(QStringLiteral("select versao from configGlobal")) || !q.exec())
        return Falha(TextoErroSQL(q));
    r.temLinha = q.next();
    if (r.temLinha) r.versao = q.value(0).toInt();
    return r;
}

QString CaminhoLogUpgrade()
{
    return PegaPastaDadosComum() + QStringLiteral("ErrosUPG.log");
}

Resultado<ResumoUpgrade> ExecutaUpgrade(const QString& conexao, const ProgressoUpgrade& progresso)
{
    ResumoUpgrade res;
    auto falha = [](const QString& erro) { return Falha(erro); };

    LogUpgrade log(CaminhoLogUpgrade());
    // The log is made ready before the database is touched, so a run that cannot write its log
    // stops with no change.
    if (auto r = log.garante(); !r) return r.falha();
    QString erro;

    const Resultado<VersaoBanco> lida = LeVersaoBanco(conexao);
    if (!lida) return lida.falha();
    int v = lida->versao;
    // A configGlobal without a row gets one with versao 1, outside any step's transaction, and the
    // run starts at step 1.
    if (!lida->temLinha) {
        erro = Executa(QStringLiteral("insert into configGlobal (versao) values (1)"), {}, conexao);
        if (!erro.isEmpty()) return falha(erro);
        v = 1;
    }
    res.versaoInicial = res.versaoFinal = v;

    // qMax keeps total at zero when the stored version is already at or above VersaoBancoAtual;
    // e.g. version 24 gives total 2, running steps 24 and 25 and ending at 26.
    const int total = qMax(0, VersaoBancoAtual - v);
    if (progresso) progresso(0, total);
    int feitos = 0;
    while (v < VersaoBancoAtual) {
        // Each step gets its own transaction, opened before its operations and committed only
        // after the version update, so a step and its version are recorded together or not at all.
        Transacao passo(conexao);
        if (!passo.iniciada()) return falha(passo.erro());
        for (const OperacaoUpgrade& operacao : OperacoesDoPasso(v)) {
            const QString erroOperacao = ExecutaOperacao(operacao, conexao);
            if (erroOperacao.isEmpty()) continue;
            // A failed operation is counted and logged and the step goes on, unless logging fails
            // or SQLite has dropped the whole transaction, when the run stops with that error.
            ++res.falhas;
            if (auto r = log.registra(v, erroOperacao); !r) return r.falha();
            if (!EmTransacao(conexao)) return falha(erroOperacao);
        }
        // The version recorded is the next step's number, v + 1, bound as a value inside the
        // step's transaction.
        erro = Executa(QStringLiteral("update configGlobal set versao = ?"), {v + 1}, conexao);
        if (!erro.isEmpty()) return falha(erro);
        const Resultado<> c = passo.confirma();
        if (!c) return falha(c.erro());
        // versaoFinal rises only after the commit, and the callback then gets the count of steps
        // done so far out of total.
        res.versaoFinal = ++v;
        if (progresso) progresso(++feitos, total);
    }
    return res;
}
