/*
 * Reads and writes font specs kept as "key=value" lines and turns them into a QFont or a text
 * format. Keys are found case-insensitively, and the first matching line wins. LeEspecFonte parses
 * the lines into an EspecFonte and reports missing keys. GravaEspecFonte and EspecParaLinhas write
 * an EspecFonte back out. The AplicaFonte overloads apply the lines to a grid style or a
 * QTextCharFormat.
 */
#include "bible/fontes.h"

#include "app/cores.h"

#include <QTextCharFormat>

namespace {
// Index of the key's line, or -1.
qsizetype LinhaDaChave(const QStringList& linhas, const QString& chave)
{
    // Lines without '=' are skipped, and only the text before the first '=' is the key.
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const qsizetype igual = linhas[i].indexOf(QLatin1Char('='));
        if (igual >= 0 && QStringView(linhas[i]).left(igual).compare(chave, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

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
    // The value is everything after the first '=': "size=12" gives "12", and "a=b=c" read with key
    // "a" gives "b=c".
    return i < 0 ? QString() : linhas[i].mid(linhas[i].indexOf(QLatin1Char('=')) + 1);
}

bool TemChaveFonte(const QStringList& linhas, const QString& chave)
{
    return LinhaDaChave(linhas, chave) >= 0;
}

void DefineValorDaFonte(QStringList& linhas, const QString& chave, const QString& valor)
{
    const qsizetype i = LinhaDaChave(linhas, chave);
    const QString linha = chave + QLatin1Char('=') + valor;
    // A new key is appended. An existing line is rewritten with the key spelled as passed here.
    if (i < 0)
        linhas << linha;
    else
        linhas[i] = linha;
}

QString TextoDaFonte(const QStringList& linhas)
{
    return linhas.join(QLatin1String("\r\n"));
}

bool LeEspecFonte(const QStringList& linhas, EspecFonte& espec, QString* erro)
{
    // Reset first, so keys that are missing leave the EspecFonte default in that field.
    espec = EspecFonte();
    QStringList faltam;
    if (TemChaveFonte(linhas, chFont))
        espec.fonte = ValorDaFonte(linhas, chFont);
    else
        faltam << chFont;
    bool ok = false;
    // A size key that is present but not a number counts as missing, like an absent one.
    const int tamanho = ValorDaFonte(linhas, chSize).trimmed().toInt(&ok);
    if (ok)
        espec.tamanho = tamanho;
    else
        faltam << chSize;
    const int cor = ValorDaFonte(linhas, chColor).trimmed().toInt(&ok);
    if (ok)
        espec.cor = cor;
    else
        faltam << chColor;
    if (TemChaveFonte(linhas, chStyle))
        espec.estilo = TextoParaEstilo(ValorDaFonte(linhas, chStyle));
    else
        faltam << chStyle;
    // The shadow keys are optional and never added to the missing list.
    espec.profundidadeSombra = TextoParaInteiro(ValorDaFonte(linhas, chShadowDepth));
    espec.corSombra = TextoParaInteiro(ValorDaFonte(linhas, chShadowColor));
    if (erro)
        *erro = faltam.isEmpty() ? QString()
                                 : QStringLiteral("Configuração de fonte incompleta: ") + faltam.join(QStringLiteral(", "));
    return faltam.isEmpty();
}

void GravaEspecFonte(QStringList& linhas, const EspecFonte& espec, bool comSombra)
{
    DefineValorDaFonte(linhas, chFont, espec.fonte);
    DefineValorDaFonte(linhas, chSize, QString::number(espec.tamanho));
    DefineValorDaFonte(linhas, chColor, QString::number(espec.cor));
    DefineValorDaFonte(linhas, chStyle, EstiloParaTexto(espec.estilo));
    // Without comSombra, any shadow lines already in the list stay as they were.
    if (comSombra) {
        DefineValorDaFonte(linhas, chShadowDepth, QString::number(espec.profundidadeSombra));
        DefineValorDaFonte(linhas, chShadowColor, QString::number(espec.corSombra));
    }
}

QStringList EspecParaLinhas(const EspecFonte& espec, bool comSombra)
{
    QStringList linhas;
    GravaEspecFonte(linhas, espec, comSombra);
    return linhas;
}

QStringList FontePadrao()
{
    return EspecParaLinhas(EspecFonte(), false);
}

QStringList FonteShowPadrao(int tamanho)
{
    EspecFonte e;
    e.tamanho = tamanho;
    e.cor = 16777215;
    return EspecParaLinhas(e, true);
}

QFont FonteDaEspec(const EspecFonte& espec)
{
    QFont f(espec.fonte);
    // A size of zero or less leaves QFont's default point size.
    if (espec.tamanho > 0) f.setPointSize(espec.tamanho);
    f.setBold(espec.estilo & fsBold);
    f.setItalic(espec.estilo & fsItalic);
    f.setUnderline(espec.estilo & fsUnderline);
    f.setStrikeOut(espec.estilo & fsStrikeOut);
    return f;
}

bool AplicaFonte(EstiloGrade& estilo, int corFundo, const QStringList& linhas)
{
    EspecFonte e;
    // The style is filled even when keys are missing; the caller only learns the spec was
    // incomplete.
    const bool completa = LeEspecFonte(linhas, e);
    estilo.fonte = FonteDaEspec(e);
    estilo.corFundo = CorParaQColor(corFundo);
    estilo.corTexto = CorParaQColor(e.cor);
    return completa;
}

void AplicaFonte(QTextCharFormat& formato, const QStringList& linhas)
{
    // Unlike the grid overload, this one applies whatever keys exist and reports nothing missing.
    formato.setFontFamilies({ValorDaFonte(linhas, chFont)});
    const int tamanho = TextoParaInteiro(ValorDaFonte(linhas, chSize));
    // With no usable size, the format's point size is left unset.
    if (tamanho > 0) formato.setFontPointSize(tamanho);
    formato.setForeground(CorParaQColor(TextoParaInteiro(ValorDaFonte(linhas, chColor))));
    const EstilosFonte estilo = TextoParaEstilo(ValorDaFonte(linhas, chStyle));
    formato.setFontWeight(estilo & fsBold ? QFont::Bold : QFont::Normal);
    formato.setFontItalic(estilo & fsItalic);
    formato.setFontUnderline(estilo & fsUnderline);
    formato.setFontStrikeOut(estilo & fsStrikeOut);
}
