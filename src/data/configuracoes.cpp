/*
 * Loads the local, global and personal configuration rows into the shared program state. Each
 * loader reads at most one row through LePrimeiraLinha, which keys the columns by lower-case name,
 * and then copies the fields into Estado(). A missing row or column gives null values, which
 * convert to false, 0 or empty. A failing query returns before any state is touched. The personal
 * loader reads the row of Estado().UsuarioAtual, so that field must be set before it runs.
 */
#include "data/configuracoes.h"

#include "base/estado.h"
#include "base/sistema.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// One row read into a map of lower-case column names, so the stored column case (which
// varies between old and new databases) does not matter.
struct Linha
{
    QHash<QString, QVariant> valores;
    // The requested name is lower-cased as well, so "FonteBiblia" finds a column stored as
    // "fontebiblia". A name that is absent from the row gives an invalid QVariant.
    QVariant v(const char* coluna) const { return valores.value(QString::fromLatin1(coluna).toLower()); }
    QString texto(const char* coluna) const { return v(coluna).toString(); }
    int inteiro(const char* coluna) const { return v(coluna).toInt(); }
    // Flags go through ValorBooleano, so text such as "True" and numbers such as 1 or -1 both read
    // as true.
    bool booleano(const char* coluna) const { return ValorBooleano(v(coluna)); }
};

ResultadoSQL LePrimeiraLinha(const QString& sql, const QVariantList& valores, Linha& linha, bool& achou)
{
    // achou is reset first so that a failed exec reports no row. The function only adds to linha,
    // so each caller passes a fresh one.
    achou = false;
    QSqlQuery q = CriaQuery(sql, valores);
    if (!q.exec()) return ErroSQL(TextoErroSQL(q));
    // Only the first row is read; any further matches are ignored.
    if (q.next()) {
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i)
            linha.valores.insert(r.fieldName(i).toLower(), q.value(i));
        achou = true;
    }
    return {};
}

} // namespace

ResultadoSQL CarregaConfigLocal()
{
    Linha l;
    bool achou = false;
    const ResultadoSQL r = LePrimeiraLinha(QStringLiteral("select * from configLocal where computador = ?"),
                                           {PegaIdComputador()}, l, achou);
    if (!r) return r;
    EstadoPrograma& e = Estado();
    // achou is not checked, so with no row every flag falls back to false.
    e.pedirSenha = l.booleano("pedirSenha");
    e.pedirBackup = l.booleano("pedirBackup");
    e.mostrarIconeMonitor = l.booleano("mostrarIconeMonitor");
    e.usaBotaoEditar = l.booleano("usaBotaoEditar");
    return r;
}

ResultadoSQL CarregaConfigGlobal()
{
    Linha l;
    bool achou = false;
    // The global table is read without a filter, so whichever row comes first is used.
    const ResultadoSQL r = LePrimeiraLinha(QStringLiteral("select * from configGlobal"), {}, l, achou);
    if (!r) return r;
    EstadoPrograma& e = Estado();
    e.mailEmail = l.texto("mailEmail");
    e.mailSenha = l.texto("mailSenha");
    e.mailSMTP = l.texto("mailSMTP");
    e.mailUser = l.texto("mailUser");
    e.mailPorta = l.inteiro("mailPorta");
    e.mailAutenticacao = l.booleano("mailAutenticacao");
    e.proxyAtivo = l.booleano("proxyAtivo");
    e.proxyPorta = l.inteiro("proxyPorta");
    e.proxyUser = l.texto("proxyUser");
    e.proxySenha = l.texto("proxySenha");
    e.proxyHTTP = l.texto("proxyHTTP");
    return r;
}

ResultadoSQL CarregaConfigPessoal()
{
    Linha l;
    bool achou = false;
    const ResultadoSQL r = LePrimeiraLinha(QStringLiteral("select * from configPessoal where usuario = ?"),
                                           {Estado().UsuarioAtual}, l, achou);
    if (!r) return r;
    EstadoPrograma& e = Estado();
    e.fonteBiblia = LinhasDaFonte(l.texto("FonteBiblia"));
    e.fonteReferenciaShow = LinhasDaFonte(l.texto("FonteReferenciaShow"));
    e.fonteVersiculoShow = LinhasDaFonte(l.texto("FonteVersiculoShow"));
    e.fonteDevocionais = LinhasDaFonte(l.texto("FonteDevocionais"));
    e.fonteEstudos = LinhasDaFonte(l.texto("FonteEstudos"));
    e.fonteBuscaAutomatica = LinhasDaFonte(l.texto("FonteBuscaAutomatica"));
    e.modoCopia = l.inteiro("ModoCopia");
    e.usaAspas = l.booleano("UsaAspas");
    e.usaNro = l.booleano("UsaNro");
    e.imagemShow = l.texto("ImagemShow");
    e.corSelecaoVersiculo = l.inteiro("CorSelecaoVersiculo");
    e.CorTelaShow = l.inteiro("CorTelaShow");
    e.CorFundoBiblia = l.inteiro("CorFundoBiblia");
    e.CorFundoDevocionais = l.inteiro("CorFundoDevocionais");
    e.CorFundoAnotacoes = l.inteiro("CorFundoAnotacoes");
    e.CorFundoReferencias = l.inteiro("CorFundoReferencias");
    e.CorLinha1 = l.inteiro("CorLinha1");
    e.CorLinha2 = l.inteiro("CorLinha2");
    e.layoutPadrao = l.texto("LayoutPadrao");
    e.widthPnlBiblia = l.inteiro("widthPnlBiblia");
    e.monitorPadrao = l.inteiro("MonitorPadrao");
    e.tipoBiblia = l.texto("TipoBiblia");
    // The signal is emitted after every field has been assigned, so listeners see the complete
    // personal settings. It is not emitted when the query fails.
    emit Avisos()->configPessoalCarregada();
    return r;
}
