// Shows the news windows with neutral sample content, for screenshots:
//   orvane_demonstracao noticia|texto|proxy <folder>
#include "orvane/frmbnm.h"
#include "orvane/frmpegaproxy.h"
#include "orvane/loja.h"
#include "support/zipteste.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // A mode and a folder are both required. Without them the program exits with code 2 before any
    // window is built.
    if (argc < 3) return 2;
    const QString modo = QString::fromLocal8Bit(argv[1]);
    const QString pasta = QString::fromLocal8Bit(argv[2]);
    // Proxy mode shows only the proxy dialog for the given folder.
    if (modo == QLatin1String("proxy")) {
        TfrmPegaProxy janela(pasta);
        janela.show();
        return app.exec();
    }
    // Otherwise two sample messages are written to the folder's store: id 1 of type 1 carries an
    // HTML page with an image, and id 2 of type 2 carries an RTF text.
    LojaBNM loja(pasta);
    RetornoBNM noticia;
    noticia.id = 1;
    noticia.tipo = 1;
    noticia.arquivo = ZipTeste(
        {{"index.html",
          "<html><body style='font-family:sans-serif'><h1 style='color:#1d4f91'>Novidades do Tessar</h1>"
          "<p>Esta &eacute; uma p&aacute;gina de exemplo enviada pelo servi&ccedil;o de novidades.</p>"
          "<ul><li>Novos planos de leitura</li><li>Melhorias na pesquisa</li>"
          "<li>Corre&ccedil;&otilde;es diversas</li></ul><p><img src='faixa.png'></p></body></html>"},
         {"faixa.png", QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+"
                                              "M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==")}});
    RetornoBNM texto;
    texto.id = 2;
    texto.tipo = 2;
    texto.arquivo =
        ZipTeste({{"texto.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red29\\green79\\blue145;}"
                                "\\f0\\fs32\\cf1\\b Aviso aos usu\\'e1rios\\b0\\cf0\\par\\fs24 "
                                "Uma mensagem de texto de exemplo, com {\\i it\\'e1lico} e "
                                "{\\b negrito}.\\par}"}});
    (void)loja.grava(noticia);
    (void)loja.grava(texto);
    TfrmBNM janela(loja);
    // Mode texto opens message 2 and every other mode opens message 1. If the window cannot open
    // it, the program exits with code 1.
    if (!janela.abre(modo == QLatin1String("texto") ? 2 : 1)) return 1;
    janela.show();
    return app.exec();
}
