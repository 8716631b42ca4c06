/*
 * Reads and writes font settings kept as "key=value" lines, and turns them into Qt fonts and text
 * formats. Every lookup goes through LinhaDaChave, a linear scan of the lines; ValorDaFonte,
 * TemChaveFonte and DefineValorDaFonte build on it. LeDadosFonte fills a DadosFonte and reports
 * the required keys that are missing or unreadable, and GravaDadosFonte writes one back in place.
 * The two AplicaFonte overloads feed a grid style through LeDadosFonte, or a text format straight
 * from the lines.
 */
#include "biblia/fontes.h"

#include "base/cores.h"

#include <QTextCharFormat>

namespace {
// Index of the key's line, or -1.
qsizetype LinhaDaChave(const QStringList& linhas, const QString& chave)
{
    // Scans from the top, so with a repeated key the first line wins for both reads and writes; a
    // line with no "=" never matches.
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const qsizetype igual = linhas[i].indexOf(QLatin1Char('='));
        // Only the exact text before the first "=" is compared: "Font =Arial" has key "Font " and
        // does not match "font".
        if (igual >= 0 && QStringView(linhas[i]).left(igual).compare(chave, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// New lines are written with these spellings ("shadowDepth"); lookups ignore case, so older lines
// in other case are still found.
const QString chFont = QStringLiteral("font");
const QString chSize = QStringLiteral("size");
const QString chColor = QStringLiteral("color");
const QString chStyle = QStringLiteral("style");
const QString chShadowDepth = QStringLiteral("shadowDepth");
const QString chShadowColor = QStringLiteral("shadowColor");
} // namespace

QString ValorDaFonte(const QStringList& linhas, const QString& chave)
{
    const qsizetype i = LinhaDaChave(linhas, chave);
    // The value is not trimmed and may itself contain "=": "font=A=B" reads "A=B". A missing key
    // gives a null QString.
    return i < 0 ? QString() : linhas[i].mid(linhas[i].indexOf(QLatin1Char('=')) + 1);
}

bool TemChaveFonte(const QStringList& linhas, const QString& chave)
{
    return LinhaDaChave(linhas, chave) >= 0;
}

void DefineValorDaFonte(QStringList& linhas, const QString& chave, const QString& valor)
{
    const qsizetype i = LinhaDaChave(linhas, chave);
    // The whole line is rebuilt, so an existing "FONT=Arial" becomes "font=..." with the caller's
    // key spelling.
    const QString linha = chave + QLatin1Char('=') + valor;
    if (i < 0)
        linhas << linha;
    else
        linhas[i] = linha;
}

QString TextoDaFonte(const QStringList& linhas)
{
    return linhas.join(QLatin1String("\r\n"));
}

bool LeDadosFonte(const QStringList& linhas, DadosFonte& dados, QString* erro)
{
    // Reset first so every part that fails to read keeps its default.
    dados = DadosFonte();
    QStringList faltam;
    // Only presence is checked: "font=" is accepted with an empty name.
    if (TemChaveFonte(linhas, chFont))
        dados.fonte = ValorDaFonte(linhas, chFont);
    else
        faltam << chFont;
    bool ok = false;
    // A missing key reads as an empty value and fails toInt, so it is reported like a bad number;
    // " 12 " reads 12, "12pt" fails.
    const int tamanho = ValorDaFonte(linhas, chSize).trimmed().toInt(&ok);
    if (ok)
        dados.tamanho = tamanho;
    else
        faltam << chSize;
    const int cor = ValorDaFonte(linhas, chColor).trimmed().toInt(&ok);
    if (ok)
        dados.cor = cor;
    else
        faltam << chColor;
    if (TemChaveFonte(linhas, chStyle))
        dados.estilo = TextoParaEstilo(ValorDaFonte(linhas, chStyle));
    else
        faltam << chStyle;
    dados.profundidadeSombra = TextoParaInteiro(ValorDaFonte(linhas, chShadowDepth));
    dados.corSombra = TextoParaInteiro(ValorDaFonte(linhas, chShadowColor));
    // On success *erro is cleared; otherwise it names the missing keys in the order font, size,
    // color, style, e.g. "...: size, color".
    if (erro)
        *erro = faltam.isEmpty() ? QString()
                                 : QStringLiteral("Configuração de fonte incompleta: ") +
                                       faltam.join(QStringLiteral(", "));
    return faltam.isEmpty();
}

void GravaDadosFonte(QStringList& linhas, const DadosFonte& dados, bool comSombra)
{
    DefineValorDaFonte(linhas, chFont, dados.fonte);
    DefineValorDaFonte(linhas, chSize, QString::number(dados.tamanho));
    DefineValorDaFonte(linhas, chColor, QString::number(dados.cor));
    DefineValorDaFonte(linhas, chStyle, EstiloParaTexto(dados.estilo));
    // Without shadow, shadow lines already present are left as they are, not removed.
    if (comSombra) {
        DefineValorDaFonte(linhas, chShadowDepth, QString::number(dados.profundidadeSombra));
        DefineValorDaFonte(linhas, chShadowColor, QString::number(dados.corSombra));
    }
}

QStringList DadosParaLinhas(const DadosFonte& dados, bool comSombra)
{
    QStringList linhas;
    // Starting from an empty list, the lines come out in exactly the order GravaDadosFonte writes
    // them.
    GravaDadosFonte(linhas, dados, comSombra);
    return linhas;
}

QStringList FontePadrao()
{
    return DadosParaLinhas(DadosFonte(), false);
}

QStringList FonteShowPadrao(int tamanho)
{
    DadosFonte e;
    e.tamanho = tamanho;
    // 16777215 is 0xFFFFFF, all three colour bytes set: white text, with shadow depth left at 0.
    e.cor = 16777215;
    return DadosParaLinhas(e, true);
}

QFont FonteDosDados(const DadosFonte& dados)
{
    QFont f(dados.fonte);
    // A size of 0 or less keeps QFont's own default point size.
    if (dados.tamanho > 0) f.setPointSize(dados.tamanho);
    f.setBold(dados.estilo & fsBold);
    f.setItalic(dados.estilo & fsItalic);
    f.setUnderline(dados.estilo & fsUnderline);
    f.setStrikeOut(dados.estilo & fsStrikeOut);
    return f;
}

bool AplicaFonte(EstiloGrade& estilo, int corFundo, const QStringList& linhas)
{
    DadosFonte e;
    const bool completa = LeDadosFonte(linhas, e);
    estilo.fonte = FonteDosDados(e);
    estilo.corFundo = CorParaQColor(corFundo);
    estilo.corTexto = CorParaQColor(e.cor);
    return completa;
}

void AplicaFonte(QTextCharFormat& formato, const QStringList& linhas)
{
    // Read directly rather than through LeDadosFonte, so no defaults are substituted for missing
    // keys.
    formato.setFontFamilies({ValorDaFonte(linhas, chFont)});
    const int tamanho = TextoParaInteiro(ValorDaFonte(linhas, chSize));
    if (tamanho > 0) formato.setFontPointSize(tamanho);
    formato.setForeground(CorParaQColor(TextoParaInteiro(ValorDaFonte(linhas, chColor))));
    const EstilosFonte estilo = TextoParaEstilo(ValorDaFonte(linhas, chStyle));
    formato.setFontWeight(estilo & fsBold ? QFont::Bold : QFont::Normal);
    formato.setFontItalic(estilo & fsItalic);
    formato.setFontUnderline(estilo & fsUnderline);
    formato.setFontStrikeOut(estilo & fsStrikeOut);
}
