/*
 * Reads the message box's flag word into an icon, button slots and a default button. It maps
 * buttons, Esc and closing to the system result codes, turns lightly tagged text into a formatted
 * QTextDocument and builds the clipboard text. DecodificaFlags fills a FlagsMensagem, and botoes
 * and the Resultado functions only read its slot array. FormataTexto loads the plain text, then
 * applies bold, italic, underline and colour in that order, removing tags as it goes.
 */
#include "kit/caixamensagem.h"

#include "base/cores.h"

#include <QTextCursor>
#include <QTextDocument>

// Runs over slots 0 to 3 and, inside each slot, over the buttons in enum order, so the list comes
// out ordered by slot; a hidden button's -1 never matches. For set 3 this gives Sim (1), Não (2),
// Cancelar (3).
QList<BotaoMensagem> FlagsMensagem::botoes() const
{
    QList<BotaoMensagem> r;
    for (int s = 0; s < 4; ++s)
        for (BotaoMensagem b : {bmOk, bmSim, bmNao, bmCancelar})
            if (slot[b] == s) r << b;
    return r;
}

FlagsMensagem DecodificaFlags(int flags)
{
    FlagsMensagem f;
    int marca = 1;
    // The mark is removed first, and both thresholds expect an icon: 528 is 512 plus the smallest
    // icon 16, and 272 is 256 plus 16. For example, 256+32+4 = 292 leaves 36 with marca 2.
    if (flags >= 528) {
        flags -= 512;
        marca = 3;
    } else if (flags >= 272) {
        flags -= 256;
        marca = 2;
    }

    int botoes = 0;
    // Each band is an icon value plus a button set of 0 to 4. For example, 36 is 32+4, which gives
    // icPergunta with botoes 4.
    if (flags <= 20) {
        f.icone = icErro;
        botoes = flags - 16;
    } else if (flags <= 36) {
        f.icone = icPergunta;
        botoes = flags - 32;
    } else if (flags <= 52) {
        f.icone = icExclamacao;
        botoes = flags - 48;
    } else if (flags <= 68) {
        f.icone = icInformacao;
        botoes = flags - 64;
    }
    // Beyond 68 there is no icon; the buttons fall to Ok like any unknown set.

    switch (botoes) {
    case 1:
        f.conjunto = 1;
        f.slot[bmOk] = 2;
        f.slot[bmCancelar] = 3;
        if (marca == 2) f.preSelecionado = bmCancelar;
        break;
    case 3:
        f.conjunto = 3;
        f.slot[bmSim] = 1;
        f.slot[bmNao] = 2;
        f.slot[bmCancelar] = 3;
        if (marca == 2) f.preSelecionado = bmNao;
        if (marca == 3) f.preSelecionado = bmCancelar;
        break;
    case 4:
        f.conjunto = 4;
        f.slot[bmSim] = 2;
        f.slot[bmNao] = 3;
        if (marca == 2) f.preSelecionado = bmNao;
        break;
    default:
        f.conjunto = 0;
        f.slot[bmOk] = 3;
        break;
    }
    return f;
}

int ResultadoBotao(BotaoMensagem b)
{
    switch (b) {
    case bmOk:
        return 1;
    case bmSim:
        return 6;
    case bmNao:
        return 7;
    case bmCancelar:
        return 2;
    }
    // Reached only for a value outside the four enumerators.
    return 0;
}

// Sim never answers Esc, so a Sim/Não box returns 7.
int ResultadoEsc(const FlagsMensagem& f)
{
    if (f.mostra(bmCancelar)) return 2;
    if (f.mostra(bmOk)) return 1;
    if (f.mostra(bmNao)) return 7;
    return 0;
}

// There is no Ok fallback here, so closing an Ok-only box returns 0.
int ResultadoFechar(const FlagsMensagem& f)
{
    if (f.mostra(bmCancelar)) return 2;
    if (f.mostra(bmNao)) return 7;
    return 0;
}

namespace {
// Tags must match in case, so "<B>" stays in the text.
constexpr auto Exato = QTextDocument::FindCaseSensitively;

// Formats the text between the first opening and the first closing tag, then removes both.
// Cursors from find() follow the edits, so the removals need no position arithmetic.
void AplicaEntre(QTextDocument& doc, QTextCursor abre, const QTextCursor& fecha,
                 const QTextCharFormat& formato)
{
    const int inicio = abre.selectionEnd();
    // characterCount includes the final paragraph separator, hence the -1 to reach the last real
    // position when there is no closing tag.
    const int fim = fecha.isNull() ? doc.characterCount() - 1 : fecha.selectionStart();
    // An empty span such as "<b></b>" gets no format. A closing tag found before the opening one
    // also gives fim below inicio. In both cases the tags are still removed.
    if (fim > inicio) {
        QTextCursor c(&doc);
        c.setPosition(inicio);
        c.setPosition(fim, QTextCursor::KeepAnchor);
        c.mergeCharFormat(formato);
    }
    QTextCursor f = fecha;
    if (!f.isNull()) f.removeSelectedText();
    abre.removeSelectedText();
}

void AplicaPar(QTextDocument& doc, const QString& abre, const QString& fecha, const QTextCharFormat& formato)
{
    // Each pass searches from position 0 for the first opening tag and the first closing tag
    // anywhere in the document. The pass removes that opening tag, so the loop ends when none are
    // left.
    for (;;) {
        const QTextCursor a = doc.find(abre, 0, Exato);
        if (a.isNull()) return;
        AplicaEntre(doc, a, doc.find(fecha, 0, Exato), formato);
    }
}
} // namespace

void FormataTexto(QTextDocument& documento, const QString& texto, const QColor& corPadrao)
{
    QString t = texto;
    // A Windows line break is reduced to one newline so it makes a single paragraph.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    documento.setPlainText(t);

    QTextCharFormat negrito, italico, sublinhado;
    negrito.setFontWeight(QFont::Bold);
    italico.setFontItalic(true);
    sublinhado.setFontUnderline(true);
    // mergeCharFormat adds to what is already there, so nested tags of different kinds combine:
    // "<b><i>x</i></b>" ends up bold and italic.
    AplicaPar(documento, QStringLiteral("<b>"), QStringLiteral("</b>"), negrito);
    AplicaPar(documento, QStringLiteral("<i>"), QStringLiteral("</i>"), italico);
    AplicaPar(documento, QStringLiteral("<u>"), QStringLiteral("</u>"), sublinhado);

    // The number is whatever lies between "<cor " and the next ">", trimmed, so "<cor 255>" gives
    // 255. The whole tag, from "<" to ">", is then removed as the opening tag. A non-number, or a
    // value CorParaQColor turns into an invalid colour, falls back to corPadrao.
    for (;;) {
        QTextCursor a = documento.find(QStringLiteral("<cor "), 0, Exato);
        // Returning ends the function, which is correct here because colour is the last pass.
        if (a.isNull()) return;
        const QTextCursor maior = documento.find(QStringLiteral(">"), a.selectionEnd(), Exato);
        if (maior.isNull()) return; // an opening tag never closed: left as typed
        QTextCursor tag(&documento);
        tag.setPosition(a.selectionStart());
        tag.setPosition(maior.selectionEnd(), QTextCursor::KeepAnchor);
        QTextCursor numero(&documento);
        numero.setPosition(a.selectionEnd());
        numero.setPosition(maior.selectionStart(), QTextCursor::KeepAnchor);
        bool ok = false;
        const int valor = numero.selectedText().trimmed().toInt(&ok);
        QColor cor = ok ? CorParaQColor(valor) : QColor();
        if (!cor.isValid()) cor = corPadrao;
        QTextCharFormat formato;
        formato.setForeground(cor);
        AplicaEntre(documento, tag, documento.find(QStringLiteral("</cor>"), 0, Exato), formato);
    }
}

QString TextoCopiaMensagem(const QString& titulo, const QString& textoPlano, const QStringList& legendas)
{
    // The captions go on a single line separated by two spaces.
    const QString tracos(27, QLatin1Char('-'));
    return QStringList{tracos, titulo, tracos, textoPlano, tracos, legendas.join(QLatin1String("  ")), tracos}
        .join(QLatin1Char('\n'));
}
