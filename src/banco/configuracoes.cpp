/*
 * Loads and stores program settings kept in one database row per scope: a row per computer, one
 * per user, or the installation table. ChaveDoEscopo gives the where clause and bound value that
 * pick a scope's row. ParaBanco and ParaMemoria convert values between the database and the
 * in-memory Config(). Each write updates the database first and changes Config() only after it
 * succeeds. A write that fails because a setting's column is missing adds the column and tries
 * once more. Writes only ever update, so a scope needs its row, which the Garante functions create
 * filled with initial values.
 */
#include "banco/configuracoes.h"

#include "base/estado.h"
#include "base/sistema.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// The key of a scope's row: its where clause (the program's own text) and bound value.
struct ChaveLinha
{
    QString filtro;
    QVariantList valores;
};

ChaveLinha ChaveDoEscopo(EscopoConfig escopo)
{
    switch (escopo) {
    case EscopoConfig::Computador:
        return {QStringLiteral(" where computador = ?"), {PegaIdComputador()}};
    case EscopoConfig::Instalacao:
        // An empty key, with no where clause and no bound value, so the statement reaches every
        // row of the installation table.
        return {};
    case EscopoConfig::Usuario:
        return {QStringLiteral(" where usuario = ?"), {Estado().UsuarioAtual}};
    }
    return {};
}

QVariant ParaMemoria(const DefinicaoConfig& d, const QVariant& guardado)
{
    // A NULL column, or a column absent from the loaded row, gives an invalid QVariant rather than
    // false or 0.
    if (guardado.isNull()) return {};
    if (d.tipo == TipoConfig::Logico) return ValorBooleano(guardado);
    return guardado;
}

QVariant ParaBanco(const DefinicaoConfig& d, const QVariant& valor)
{
    switch (d.tipo) {
    case TipoConfig::Logico:
        // Booleans are stored as the integers 1 and 0, matching the integer column GaranteColuna
        // adds for Logico.
        return valor.toBool() ? 1 : 0;
    case TipoConfig::Inteiro:
        return valor.toInt();
    case TipoConfig::Fonte:
        // A font may arrive as a string list, which is turned into the single stored text; any
        // other value is stored through toString.
        return valor.typeId() == QMetaType::QStringList ? TextoDaFonteGuardada(valor.toStringList())
                                                        : valor.toString();
    case TipoConfig::Texto:
        return valor.toString();
    }
    return valor;
}

Resultado<> CriaLinha(EscopoConfig escopo, const QString& colunaChave, const QVariant& chave,
                      const QHash<Configuracao, QVariant>& trocas, const QString& conexao)
{
    QStringList colunas{colunaChave};
    QVariantList valores{chave};
    for (const DefinicaoConfig& d : TabelaConfiguracoes()) {
        if (d.escopo != escopo) continue;
        // A value in trocas wins over the definition's initial value, and a setting with neither
        // is left out of the insert. Example: with settings A (initial 5) and B (no initial) and
        // empty trocas, the statement is "insert into T (computador, A) values (?, ?)".
        const QVariant v = trocas.value(d.chave, d.inicial);
        if (!v.isValid()) continue;
        colunas << d.coluna;
        valores << ParaBanco(d, v);
    }
    QStringList marcas;
    for (int i = 0; i < colunas.size(); ++i)
        marcas << QStringLiteral("?");
    return ExecutaSQL(QStringLiteral("insert into ") + TabelaDoEscopo(escopo) + QStringLiteral(" (") +
                          colunas.join(QStringLiteral(", ")) + QStringLiteral(") values (") +
                          marcas.join(QStringLiteral(", ")) + QLatin1Char(')'),
                      valores, conexao);
}

bool ColunaAusente(const QString& tabela, const QString& coluna, const QString& conexao)
{
    // Any failure of this probe counts as a missing column, so another error such as a lock also
    // leads GaranteColuna to try the alter.
    QSqlQuery q = CriaQuery(QString(), {}, conexao);
    return !q.exec(QStringLiteral("select ") + coluna + QStringLiteral(" from ") + tabela +
                   QStringLiteral(" where 1 = 0"));
}

// A setting newer than the database's last upgrade step gets its column when first stored.
Resultado<> GaranteColuna(const DefinicaoConfig& d, const QString& conexao)
{
    const QString tabela = TabelaDoEscopo(d.escopo);
    if (!ColunaAusente(tabela, d.coluna, conexao)) return {};
    // Logico and Inteiro settings get an integer column, and Fonte and Texto settings get a text
    // column.
    const bool numero = d.tipo == TipoConfig::Logico || d.tipo == TipoConfig::Inteiro;
    const Resultado<ExecucaoSQL> nova =
        ExecutaSQL(QStringLiteral("alter table ") + tabela + QStringLiteral(" add column ") + d.coluna +
                       (numero ? QStringLiteral(" integer") : QStringLiteral(" text")),
                   {}, conexao);
    if (!nova) return nova.falha();
    return {};
}

} // namespace

Resultado<> CarregaConfiguracoes(EscopoConfig escopo, const QString& conexao)
{
    const ChaveLinha chave = ChaveDoEscopo(escopo);
    QSqlQuery q = CriaQuery(QStringLiteral("select * from ") + TabelaDoEscopo(escopo) + chave.filtro,
                            chave.valores, conexao);
    if (!q.exec()) return Falha(TextoErroSQL(q));
    // Column names are looked up without regard to case: older databases spell them otherwise.
    QHash<QString, QVariant> linha;
    // With no row, linha stays empty and every setting of the scope is set to an invalid value.
    if (q.next()) {
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i)
            linha.insert(r.fieldName(i).toLower(), q.value(i));
    }
    Configuracoes& config = Config();
    for (const DefinicaoConfig& d : TabelaConfiguracoes())
        if (d.escopo == escopo) config.define(d.chave, ParaMemoria(d, linha.value(d.coluna.toLower())));
    // Emitted once, after all of the scope's settings are in place.
    emit config.carregadas(escopo);
    return {};
}

Resultado<> GravaConfiguracao(Configuracao chave, const QVariant& valor, const QString& conexao)
{
    const DefinicaoConfig& d = DefinicaoDe(chave);
    const ChaveLinha linha = ChaveDoEscopo(d.escopo);
    const QString tabela = TabelaDoEscopo(d.escopo);
    // The column name comes from the table above, never from outside; the value is bound.
    auto grava = [&] {
        return ExecutaSQL(QStringLiteral("update ") + tabela + QStringLiteral(" set ") + d.coluna +
                              QStringLiteral(" = ?") + linha.filtro,
                          QVariantList{ParaBanco(d, valor)} + linha.valores, conexao);
    };
    Resultado<ExecucaoSQL> r = grava();
    // The column is added and the update retried only when the probe shows the column is missing;
    // any other failure is returned as it is.
    if (!r && ColunaAusente(tabela, d.coluna, conexao)) {
        if (const Resultado<> coluna = GaranteColuna(d, conexao); !coluna) return coluna;
        r = grava();
    }
    if (!r) return r.falha();
    Config().define(chave, valor);
    return {};
}

Resultado<> GravaConfiguracoes(const ValoresConfig& valores, const QString& conexao)
{
    Transacao t(conexao);
    if (!t.iniciada()) return Falha(t.erro());
    // Each pass gathers a run of consecutive entries sharing one scope into a single update, and i
    // is advanced by the inner loop. Example: scopes Computador, Computador, Usuario, Computador
    // give three updates.
    for (qsizetype i = 0; i < valores.size();) {
        const EscopoConfig escopo = DefinicaoDe(valores.at(i).first).escopo;
        QStringList atribuicoes;
        QVariantList ligados;
        QList<const DefinicaoConfig*> definicoes;
        for (; i < valores.size() && DefinicaoDe(valores.at(i).first).escopo == escopo; ++i) {
            const DefinicaoConfig& d = DefinicaoDe(valores.at(i).first);
            definicoes << &d;
            atribuicoes << d.coluna + QStringLiteral(" = ?");
            ligados << ParaBanco(d, valores.at(i).second);
        }
        const ChaveLinha linha = ChaveDoEscopo(escopo);
        auto grava = [&] {
            return ExecutaSQL(QStringLiteral("update ") + TabelaDoEscopo(escopo) + QStringLiteral(" set ") +
                                  atribuicoes.join(QStringLiteral(", ")) + linha.filtro,
                              ligados + linha.valores, conexao);
        };
        Resultado<ExecucaoSQL> r = grava();
        if (!r) {
            // Within the transaction: a later failure takes the new columns back too.
            for (const DefinicaoConfig* d : definicoes)
                if (const Resultado<> coluna = GaranteColuna(*d, conexao); !coluna) return coluna;
            r = grava();
        }
        if (!r) return r.falha();
    }
    // Config() changes only after the commit succeeds, so a failed batch leaves memory as it was.
    if (const Resultado<> c = t.confirma(); !c) return c;
    for (const auto& [chave, valor] : valores)
        Config().define(chave, valor);
    return {};
}

Resultado<> GaranteConfigComputador(const QString& conexao)
{
    const QString computador = PegaIdComputador();
    const Resultado<qint64> linhas = PegaInteiroSQL(
        QStringLiteral("select count(*) from configLocal where computador = ?"), {computador}, conexao);
    if (!linhas) return linhas.falha();
    if (*linhas > 0) return {};
    // Called with no trocas, so the new row holds only the initial values of the scope's settings.
    return CriaLinha(EscopoConfig::Computador, QStringLiteral("computador"), computador, {}, conexao);
}

Resultado<> GaranteConfigUsuario(int usuario, const QString& conexao)
{
    const Resultado<qint64> linhas = PegaInteiroSQL(
        QStringLiteral("select count(*) from configPessoal where usuario = ?"), {usuario}, conexao);
    if (!linhas) return linhas.falha();
    if (*linhas > 0) return {};
    return CriaLinha(EscopoConfig::Usuario, QStringLiteral("usuario"), usuario, {}, conexao);
}
