/*
 * Moves text between a QTextEdit and RTF. Reading writes the box's document out with EscreveRTF.
 * Writing tries LeRTF and falls back to plain text. Highlighting loads the text first, then
 * collects every match before formatting any of them.
 */
#include "kit/textorico.h"

#include "base/cores.h"
#include "base/rtf.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <vector>

QString PegaTextoRTF(const QTextEdit* caixa)
{
    if (!caixa) return {};
    // fromLatin1 turns each byte of EscreveRTF's output into one character.
    return QString::fromLatin1(EscreveRTF(*caixa->document()));
}

void PoeTextoRTF(QTextEdit* caixa, const QString& texto)
{
    if (!caixa) return;
    if (texto.trimmed().startsWith(QLatin1StringView("{\\rtf"))) {
        if (LeRTF(BytesDeTextoRTF(texto), caixa->document())) return;
    }
    caixa->setPlainText(texto);
}

void DestacaPalavraRTF(QTextEdit* caixa, const QString& texto, const QString& palavra, bool palavraInteira,
                       int cor, int tamanho)
{
    if (!caixa) return;
    PoeTextoRTF(caixa, texto);
    if (palavra.isEmpty()) return;

    QTextDocument* documento = caixa->document();
    const QTextDocument::FindFlags opcoes =
        palavraInteira ? QTextDocument::FindWholeWords : QTextDocument::FindFlags();
    std::vector<QTextCursor> achados;
    // Matches are all gathered first, so no format change happens while the search still walks the
    // document.
    for (QTextCursor achado = documento->find(palavra, 0, opcoes); !achado.isNull();
         achado = documento->find(palavra, achado.selectionStart() + 1, opcoes))
        achados.push_back(achado);
    if (achados.empty()) return;

    QTextCharFormat destaque;
    destaque.setForeground(CorParaQColor(cor));
    // A size of zero or less keeps each match's own point size.
    if (tamanho > 0) destaque.setFontPointSize(tamanho);
    QTextCursor edicao(documento);
    edicao.beginEditBlock();
    for (QTextCursor& achado : achados)
        achado.mergeCharFormat(destaque);
    edicao.endEditBlock();
}
