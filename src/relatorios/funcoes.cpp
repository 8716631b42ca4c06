/*
 * Holds the report language's own functions, plain C++ functions that the script engine also
 * reaches through a QObject bridge registered by RegistraFuncoesRelatorio. The temporary
 * variables, title and parameters are process-wide state kept in function-local statics behind one
 * mutex, so every report and thread shares them. Number parsing and the spelled-out amounts follow
 * the Brazilian Portuguese locale. PegaPathLogo and ExecSQL go through PrimeiroValor, which
 * borrows the connection of the generation active on the calling thread or opens a restricted
 * connection of its own.
 */
#include "relatorios/funcoes.h"

#include "base/estado.h"
#include "banco/conexao.h"
#include "banco/leiturarestrita.h"
#include "banco/sql.h"
#include "relatorios/geracao.h"

#include <QFont>
#include <QFontMetricsF>
#include <QJSEngine>
#include <QLocale>
#include <QMutex>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <cmath>

// Built once on first call; RegistraFuncoesRelatorio walks this list, so adding an entry here is
// what makes a matching PonteFuncoes method callable from scripts.
const QList<FuncaoRelatorio>& FuncoesRelatorio()
{
    static const QList<FuncaoRelatorio> lista = {
        {"SetTempVar", "function SetTempVar( VarName, Value : string ): string;", "String"},
        {"GetTempVar", "function GetTempVar( VarName : string ): string;", "String"},
        {"StringReplace", "function StringReplace( VarName, Oque, PeloQue : string ): string;", "String"},
        {"VarToFloatDef", "function VarToFloatDef( Valor : variant ): extended;", "String"},
        {"PegaPathLogo", "function PegaPathLogo: string;", "String"},
        {"ValorToFloat", "function ValorToFloat( sValor : string ): extended;", "Math"},
        {"ExecSQL", "function ExecSQL( sSQL, sRetorno : string ): string;", "String"},
        {"Extenso", "function Extenso(const S: string): string;", "String"},
        {"PoeTrail",
         "function PoeTrail( sTexto : string; FontSize, LabelWidth : integer; sNomeFonte : string ): string;",
         "String"},
        {"JustPPMemo", "function JustPPMemo( mCad : string; mMax : integer ): string;", "String"},
        {"PegaTitulo", "function PegaTitulo: string;", "String"},
        {"PegaParametros", "function PegaParametros: string;", "String"},
    };
    return lista;
}

namespace {

// The one mutex guarding the temporary variables, the title and the parameters; C++ makes the
// first-use initialisation of these statics thread-safe.
QMutex& Trava()
{
    static QMutex m;
    return m;
}
// Each entry is stored as "NAME=value".
QStringList& TempVars()
{
    static QStringList l;
    return l;
}
QString& Titulo()
{
    static QString s;
    return s;
}
QString& Parametros()
{
    static QString s;
    return s;
}

const QLocale& Brasil()
{
    static const QLocale l(QLocale::Portuguese, QLocale::Brazil);
    return l;
}

} // namespace

void SetTempVar(const QString& nome, const QString& valor)
{
    QMutexLocker t(&Trava());
    // Matching is done on "nome=" so a name is found together with its separator.
    const QString chave = nome + QLatin1Char('=');
    bool achou = false;
    for (QString& linha : TempVars())
        if (linha.contains(chave)) {
            linha = chave + valor;
            achou = true;
        }
    // A name not yet present is appended, so the list grows by one entry per distinct name until
    // LimpaTempVars.
    if (!achou) TempVars().append(chave + valor);
}

QString GetTempVar(const QString& nome)
{
    QMutexLocker t(&Trava());
    // "0" is the answer for a name never set.
    QString r = QStringLiteral("0");
    // Upper-cased on both sides, so the lookup ignores case; if several entries match, the last
    // one in the list gives the value.
    const QString chave = nome.toUpper() + QLatin1Char('=');
    for (const QString& linha : std::as_const(TempVars()))
        if (linha.toUpper().contains(chave)) r = linha.mid(linha.indexOf(QLatin1Char('=')) + 1);
    return r;
}

void LimpaTempVars()
{
    QMutexLocker t(&Trava());
    TempVars().clear();
}

QString StringReplace(const QString& texto, const QString& oque, const QString& peloQue)
{
    // An empty search text returns the input unchanged instead of calling replace with nothing to
    // find.
    if (oque.isEmpty()) return texto;
    QString r = texto;
    return r.replace(oque, peloQue, Qt::CaseSensitive);
}

// Null or invalid gives 0, numeric types convert directly, and anything else is parsed as pt-BR
// text, so "3,5" gives 3.5 and unparsable text gives 0.
double VarToFloatDef(const QVariant& valor)
{
    if (!valor.isValid() || valor.isNull()) return 0;
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return valor.toDouble();
    case QMetaType::Bool:
        return valor.toBool() ? -1 : 0; // as the old variant conversion did
    default:
        break;
    }
    bool ok = false;
    const double d = Brasil().toDouble(valor.toString().trimmed(), &ok);
    return ok ? d : 0;
}

Resultado<double> ValorToFloat(const QString& valor)
{
    QString s = valor.trimmed();
    // Dots are removed as thousands separators before parsing: "1.234,56" becomes "1234,56" and
    // then 1234.56.
    s.remove(QLatin1Char('.'));
    bool ok = false;
    const double d = Brasil().toDouble(s, &ok);
    if (!ok) return Falha(QStringLiteral("'%1' não é um valor numérico válido").arg(valor));
    return d;
}

namespace {

// Spells a positive integer in Portuguese words by recursing on thousands, millions and billions;
// 1234 gives "Hum" + " Mil " + "Duzentos e " + "Trinta e Quatro". Zero or less gives an empty
// string, which lets exact multiples drop their remainder.
QString Palavras(qint64 n)
{
    static const char* const unidades[] = {"",       "Hum",       "Dois",      "Três",    "Quatro",
                                           "Cinco",  "Seis",      "Sete",      "Oito",    "Nove",
                                           "Dez",    "Onze",      "Doze",      "Treze",   "Quatorze",
                                           "Quinze", "Dezesseis", "Dezessete", "Dezoito", "Dezenove"};
    static const char* const dezenas[] = {"",          "",         "Vinte",   "Trinta",  "Quarenta",
                                          "Cinqüenta", "Sessenta", "Setenta", "Oitenta", "Noventa"};
    static const char* const centenas[] = {
        "",           "Cem",        "Duzentos",   "Trezentos",  "Quatrocentos",
        "Quinhentos", "Seiscentos", "Setecentos", "Oitocentos", "Novecentos"};
    auto u8 = [](const char* s) { return QString::fromUtf8(s); };
    if (n <= 0) return {};
    if (n < 20) return u8(unidades[n]);
    if (n < 100) {
        if (n % 10 == 0) return u8(dezenas[n / 10]) + QLatin1Char(' ');
        return u8(dezenas[n / 10]) + QStringLiteral(" e ") + u8(unidades[n % 10]);
    }
    if (n < 1000) {
        if (n % 100 == 0) return u8(centenas[n / 100]) + QLatin1Char(' ');
        // Hundreds from 101 to 199 start with a lower-case " cento e "; Extenso capitalises it
        // when it opens the result.
        if (n < 200) return QStringLiteral(" cento e ") + Palavras(n % 100);
        return u8(centenas[n / 100]) + QStringLiteral(" e ") + Palavras(n % 100);
    }
    if (n < 1000000) return Palavras(n / 1000) + QStringLiteral(" Mil ") + Palavras(n % 1000);
    if (n < 2000000) return Palavras(n / 1000000) + QStringLiteral(" Milhão ") + Palavras(n % 1000000);
    if (n < 1000000000) return Palavras(n / 1000000) + QStringLiteral(" Milhões ") + Palavras(n % 1000000);
    if (n < 2000000000)
        return Palavras(n / 1000000000) + QStringLiteral(" Bilhão ") + Palavras(n % 1000000000);
    return Palavras(n / 1000000000) + QStringLiteral(" Bilhões ") + Palavras(n % 1000000000);
}

} // namespace

QString Extenso(const QString& valor)
{
    QString s = valor.trimmed();
    // A dot with no comma is taken as the decimal separator, so "12.50" is read as 12,50.
    if (!s.contains(QLatin1Char(',')) && s.contains(QLatin1Char('.')))
        s.replace(QLatin1Char('.'), QLatin1Char(','));
    bool ok = false;
    const double v = Brasil().toDouble(s, &ok);
    // Empty for unparsable text and for amounts outside 0.01 to 2147483646.
    if (!ok || v < 0.01 || v > 2147483646.0) return {};
    const qint64 inteiro = qint64(std::trunc(v));
    QString r = Palavras(inteiro);
    if (inteiro == 1)
        r += QStringLiteral(" Real");
    else if (inteiro != 0)
        r += QStringLiteral(" Reais");
    const double fracao = v - double(inteiro);
    if (fracao != 0) {
        if (inteiro != 0) r += QStringLiteral(" e ");
        // Cents are the fraction times 100 rounded to the nearest integer: 1234.56 gives "Hum Mil
        // Duzentos e Trinta e Quatro Reais e Cinqüenta e Seis Centavos".
        const qint64 centavos = qint64(std::nearbyint(fracao * 100));
        r += Palavras(centavos);
        r += centavos == 1 ? QStringLiteral(" Centavo") : QStringLiteral(" Centavos");
    }
    if (r.startsWith(QLatin1String(" c"))) r = QLatin1Char('C') + r.mid(2);
    return r;
}

QString PoeTrail(const QString& texto, int tamanhoFonte, int largura, const QString& nomeFonte)
{
    QFont fonte(nomeFonte);
    // A size of zero or less keeps the font's default point size.
    if (tamanhoFonte > 0) fonte.setPointSize(tamanhoFonte);
    const QFontMetricsF m(fonte);
    if (m.horizontalAdvance(texto) <= largura) return texto;
    const double reticencias = m.horizontalAdvance(QStringLiteral("..."));
    QString r = texto;
    // Characters are dropped from the end until the text plus "..." fits; if none fit, the result
    // is "..." alone.
    while (!r.isEmpty() && m.horizontalAdvance(r) + reticencias > largura)
        r.chop(1);
    return r + QStringLiteral("...");
}

// Pads a line with extra spaces inside its gaps until it is maximo characters wide, and cuts
// longer text to maximo. For example, "a b c" with maximo 7 becomes "a  b  c": each single space
// is widened once until the two missing characters are added.
QString JustPPMemo(const QString& texto, int maximo)
{
    // A width beyond any printed line would only make the gap search slow.
    maximo = qMin(maximo, 10000);
    QString t = texto;
    while (!t.isEmpty() && t.back() == QLatin1Char(' '))
        t.chop(1);
    const qsizetype n = t.size();
    QString resultado;
    // The first pass always brings the text to at least maximo characters, and each later pass
    // only cuts it back to maximo; empty text never enters the loop and yields an empty string.
    for (qsizetype vez = 0; vez < n; ++vez) {
        if (t.size() >= maximo) {
            // A maximo of zero or less gives an empty result.
            resultado = t.left(qMax(0, maximo));
            continue;
        }
        const qsizetype faltam = maximo - t.size();
        QString padrao;
        qsizetype posicao = 1;
        qsizetype acrescentados = 0;
        while (acrescentados < faltam) {
            // Gaps are searched in a window of at most 100 characters starting at posicao, which
            // is 1-based.
            const QString trecho = t.mid(posicao - 1, 100);
            const qsizetype achou = padrao.isEmpty() ? -1 : trecho.indexOf(padrao);
            if (achou >= 0) {
                const qsizetype b = achou + 1;
                // The new space goes right after the first space of the found gap, and the scan
                // then moves past that gap.
                t.insert(posicao + b - 1, QLatin1Char(' '));
                posicao += b + padrao.size();
                ++acrescentados;
                resultado = t;
            } else {
                // When no gap of the current width is left, the pattern grows by one space and the
                // scan restarts from the beginning; once it reaches the missing count, it is
                // appended to the end and padding stops.
                padrao += QLatin1Char(' ');
                if (padrao.size() < faltam) {
                    posicao = 1;
                } else {
                    t += padrao;
                    resultado = t;
                    break;
                }
            }
        }
    }
    return resultado;
}

void DefineTituloParametros(const QString& titulo, const QString& parametros)
{
    QMutexLocker t(&Trava());
    Titulo() = titulo;
    Parametros() = parametros;
}

QString PegaTitulo()
{
    QMutexLocker t(&Trava());
    return Titulo();
}

QString PegaParametros()
{
    QMutexLocker t(&Trava());
    return Parametros();
}

namespace {

// The first value of a read-only statement on the generation's connection (or on a report
// connection of its own outside a generation). A statement stopped by the time limit or a
// cancel is remembered: the generation ends with it.
Resultado<QString> PrimeiroValor(const QString& sql, bool* parada = nullptr)
{
    // Declared here so that a connection opened for this call lives until the query ends.
    ConexaoRestrita propria;
    ContextoGeracao* g = GeracaoAtual();
    ConexaoRestrita* conexao = g ? g->conexao : nullptr;
    // Outside a generation on this thread, a connection is opened on the main database's file with
    // a 5000 ms limit and no cancel flag.
    if (!conexao) {
        const QSqlDatabase principal = Conexao(cnxBiblia);
        if (!principal.isOpen()) return Falha(QStringLiteral("banco de dados fechado"));
        if (auto r =
                AbreConexaoRelatorio(propria, principal.databaseName(), Estado().UsuarioAtual, 5000, nullptr);
            !r)
            return r.falha();
        conexao = &propria;
    }
    ConsultaRestrita q(*conexao);
    const Resultado<> executada = q.executa(sql);
    // A failed execution follows the same failure path as a failed fetch.
    Resultado<bool> linha = executada ? q.proxima() : Resultado<bool>(executada.falha());
    if (!linha) {
        // Only a stopped statement marks the generation; an ordinary SQL error is just returned.
        // The first fatal error recorded is kept.
        if (q.cancelada()) {
            if (parada) *parada = true;
            if (g && g->erroFatal.isEmpty()) g->erroFatal = linha.erro();
        }
        return linha.falha();
    }
    // A query that returns no row gives an empty string, not a failure.
    return *linha ? q.valor(0).toString() : QString();
}

} // namespace

QString PegaPathLogo()
{
    // Any failure becomes an empty path.
    return PrimeiroValor(QStringLiteral("select path_logo from configGlobal")).valorOu(QString());
}

Resultado<QString> ExecutaExecSQL(const QString& sql, bool* parada)
{
    const QString texto = sql.trimmed();
    // One statement: a ";" may only end it.
    QString corpo = texto;
    // Trailing semicolons are removed before the leading keyword is checked.
    while (corpo.endsWith(QLatin1Char(';')))
        corpo.chop(1);
    // The check is case-insensitive and accepts only text that begins with select or with.
    if (!corpo.startsWith(QLatin1String("select"), Qt::CaseInsensitive) &&
        !corpo.startsWith(QLatin1String("with"), Qt::CaseInsensitive))
        return Falha(QStringLiteral("só é permitida uma consulta (select)"));
    return PrimeiroValor(corpo, parada);
}

QString ExecSQL(const QString& sql)
{
    const Resultado<QString> r = ExecutaExecSQL(sql);
    // Failures come back inside the string, so callers that expect text never get an error value.
    return r ? *r : QStringLiteral("Erro: ") + r.erro();
}

namespace {

// What the script engine calls; each method forwards to the function of the same name.
class PonteFuncoes : public QObject
{
    Q_OBJECT
public:
    // Parented to the engine, so the engine deletes the bridge.
    explicit PonteFuncoes(QJSEngine* motor) : QObject(motor), m_motor(motor) {}
    Q_INVOKABLE QString SetTempVar(const QString& n, const QString& v)
    {
        ::SetTempVar(n, v);
        // Returns an empty string so the script sees a string result, as the signature promises.
        return {};
    }
    Q_INVOKABLE QString GetTempVar(const QString& n) { return ::GetTempVar(n); }
    Q_INVOKABLE QString StringReplace(const QString& a, const QString& b, const QString& c)
    {
        return ::StringReplace(a, b, c);
    }
    Q_INVOKABLE double VarToFloatDef(const QVariant& v) { return ::VarToFloatDef(v); }
    Q_INVOKABLE QString PegaPathLogo() { return ::PegaPathLogo(); }
    Q_INVOKABLE QVariant ValorToFloat(const QString& s)
    {
        const Resultado<double> r = ::ValorToFloat(s);
        if (!r) {
            // Invalid text raises a script TypeError rather than returning a number.
            m_motor->throwError(QJSValue::TypeError, r.erro());
            return {};
        }
        return *r;
    }
    // The second argument of the script signature is accepted and ignored.
    Q_INVOKABLE QString ExecSQL(const QString& sql, const QString&)
    {
        bool parada = false;
        const Resultado<QString> r = ExecutaExecSQL(sql, &parada);
        // Stopped by the time limit or a cancel: the script stops here too.
        if (parada) m_motor->throwError(QJSValue::GenericError, r.erro());
        // Any other failure reaches the script as text starting with "Erro: ".
        return r ? *r : QStringLiteral("Erro: ") + r.erro();
    }
    Q_INVOKABLE QString Extenso(const QString& s) { return ::Extenso(s); }
    Q_INVOKABLE QString PoeTrail(const QString& t, int tamanho, int largura, const QString& fonte)
    {
        return ::PoeTrail(t, tamanho, largura, fonte);
    }
    Q_INVOKABLE QString JustPPMemo(const QString& t, int maximo) { return ::JustPPMemo(t, maximo); }
    Q_INVOKABLE QString PegaTitulo() { return ::PegaTitulo(); }
    Q_INVOKABLE QString PegaParametros() { return ::PegaParametros(); }

private:
    QJSEngine* m_motor;
};

} // namespace

void RegistraFuncoesRelatorio(QJSEngine& motor)
{
    // The bridge is published as the global __funcoesTessar, and one global wrapper per listed
    // function forwards all its arguments with apply, so a template can call Extenso(x) directly.
    auto* ponte = new PonteFuncoes(&motor);
    motor.globalObject().setProperty(QStringLiteral("__funcoesTessar"), motor.newQObject(ponte));
    QString codigo;
    for (const FuncaoRelatorio& f : FuncoesRelatorio()) {
        const QString nome = QString::fromLatin1(f.nome);
        codigo +=
            QStringLiteral("function %1() { return __funcoesTessar.%1.apply(__funcoesTessar, arguments); }\n")
                .arg(nome);
    }
    motor.evaluate(codigo);
}

#include "funcoes.moc"
