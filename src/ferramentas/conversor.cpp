#include "ferramentas/conversor.h"

#include <cmath>

namespace {

QLocale Brasil()
{
    QLocale l(QLocale::Portuguese, QLocale::Brazil);
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l;
}

// Beyond this a result is no longer shown exactly nor useful.
constexpr double MaiorValor = 1e15;

} // namespace

// The figures and their sources are on the converter's help page. They hold together: a
// talento is 60 libras of 50 siclos (3,000 siclos); a siclo is 20 geras; a denário is 16 asses,
// an asse 4 quadrantes, a quadrante 2 leptos; a milha is 8 estádios; the caminho de um sábado is
// 2,000 côvados; a coro (or alqueire, or ômer) is 10 efas/batos, a seá a third of one, a him a
// sixth, a logue a 72nd, a gômer a tenth. The arrátel is the Portuguese one (16 onças).
const QList<TipoUnidade>& TiposUnidade()
{
    static const QList<TipoUnidade> tipos{
        {QStringLiteral("Pesos e Medidas"),
         QStringLiteral("Un. Base: Gramas"),
         {{QStringLiteral("Arrátel"), 459},
          {QStringLiteral("Gramas"), 1},
          {QStringLiteral("Quilogramas"), 1000},
          {QStringLiteral("Toneladas"), 1000000}}},
        {QStringLiteral("Pesos e Moedas"),
         QStringLiteral("Un. Base: Gramas de Prata"),
         {{QStringLiteral("Moeda (gr. lepton)"), 0.03125},
          {QStringLiteral("Centavo quadrante (gr. kodrantes)"), 0.0625},
          {QStringLiteral("Ceitil, asse (gr. asarion)"), 0.25},
          {QStringLiteral("Dinheiro, denário"), 4},
          {QStringLiteral("Dracma"), 3.6},
          {QStringLiteral("Didracmas"), 7.2},
          {QStringLiteral("Estáter"), 14.4},
          {QStringLiteral("Talento"), 34200},
          {QStringLiteral("Siclo"), 11.4},
          {QStringLiteral("Gera"), 0.57},
          {QStringLiteral("Libra de prata"), 570},
          {QStringLiteral("Gramas de Prata"), 1},
          {QStringLiteral("Quilogramas de Prata"), 1000},
          {QStringLiteral("Toneladas de Prata"), 1000000}}},
        {QStringLiteral("Distância"),
         QStringLiteral("Un. Base: Metros"),
         {{QStringLiteral("Côvado"), 0.45},
          {QStringLiteral("Palmo menor (largura da mão)"), 0.075},
          {QStringLiteral("Palmo (do polegar ao dedo mínimo)"), 0.225},
          {QStringLiteral("Cana"), 3},
          {QStringLiteral("Braça"), 1.8},
          {QStringLiteral("Estádio"), 185},
          {QStringLiteral("Milha"), 1480},
          {QStringLiteral("Caminho de um sábado aprox."), 900},
          {QStringLiteral("Centímetros"), 0.01},
          {QStringLiteral("Metros"), 1},
          {QStringLiteral("Quilômetros"), 1000}}},
        {QStringLiteral("Volume"),
         QStringLiteral("Un. Base: Litros"),
         {{QStringLiteral("Alqueire (gr. modio)"), 8.5},
          {QStringLiteral("Medida (gr. sato)"), 13},
          {QStringLiteral("Medida (gr. bato)"), 37},
          {QStringLiteral("Alqueire"), 370},
          {QStringLiteral("Almude"), 40},
          {QStringLiteral("Logue"), 0.5},
          {QStringLiteral("Him"), 6.2},
          {QStringLiteral("Efa/Bato"), 37},
          {QStringLiteral("Coro"), 370},
          {QStringLiteral("Gômer"), 3.7},
          {QStringLiteral("Seá"), 12.3},
          {QStringLiteral("Ômer"), 370},
          {QStringLiteral("Litros"), 1}}},
    };
    return tipos;
}

double FatorUnidade(const QString& nome)
{
    for (const TipoUnidade& t : TiposUnidade())
        for (const UnidadeMedida& u : t.unidades)
            if (u.nome == nome) return u.fator;
    return 0;
}

Resultado<double> ConverteUnidade(const QString& de, const QString& para, const QString& valor)
{
    const double fatorDe = FatorUnidade(de);
    const double fatorPara = FatorUnidade(para);
    if (fatorDe <= 0 || fatorPara <= 0) return Falha(QStringLiteral("Unidade desconhecida."));
    bool ok = false;
    const double v = Brasil().toDouble(valor.trimmed(), &ok);
    if (!ok || !std::isfinite(v)) return Falha(QStringLiteral("Valor inválido."));
    const double r = fatorDe * v / fatorPara;
    if (!std::isfinite(r) || std::abs(r) > MaiorValor) return Falha(QStringLiteral("Valor fora do limite."));
    return r;
}

QString TextoNumeroCurto(double valor)
{
    // 15 significant digits: the factors' binary rounding (0.45, 3.6...) does not show.
    QString t = Brasil().toString(valor, 'g', 15);
    if (t == QLatin1String("-0")) t = QStringLiteral("0");
    return t;
}

QString TextoConversao(const QString& de, const QString& para, const QString& valor)
{
    const Resultado<double> r = ConverteUnidade(de, para, valor);
    return r ? TextoNumeroCurto(*r) : TextoImpossivelCalcular;
}
