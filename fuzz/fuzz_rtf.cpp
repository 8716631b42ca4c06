// The RTF reader on arbitrary bytes. Besides crashes, leaks and hangs it checks that what
// it read survives our own writer: written and read again, the text is the same.
#include "base/rtf.h"

#include <QGuiApplication>
#include <QTextDocument>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argcQt = 1;
    static char* argvQt[] = {(*argv)[0], nullptr};
    (void)argc;
    static QGuiApplication app(argcQt, argvQt);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    const QByteArray rtf = QByteArray::fromRawData(reinterpret_cast<const char*>(dados), qsizetype(tamanho));
    QTextDocument doc;
    const Resultado<> r = LeRTF(rtf, &doc);
    const Resultado<QString> simples = TextoSimplesRTF(rtf);
    if (r.ok() != simples.ok()) std::abort();
    if (!r) return 0;
    if (*simples != doc.toPlainText()) std::abort();

    const QByteArray escrito = EscreveRTF(doc);
    QTextDocument relido;
    if (!LeRTF(escrito, &relido)) std::abort();
    if (relido.toRawText() != doc.toRawText()) std::abort();
    return 0;
}
