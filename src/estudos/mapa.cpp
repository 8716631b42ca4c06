/*
 * Builds the local HTML page that draws a route between two places on a scripted map, and the
 * address of a local page for one place. Typed places reach the page only as JavaScript string
 * literals made of ASCII and escapes. The service address and key are reduced to characters that
 * cannot close their attribute. The page is written whole through a save file, so a failed write
 * leaves any earlier page in place.
 */
#include "estudos/mapa.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

QString LiteralJavaScript(const QString& texto)
{
    QString r = QStringLiteral("'");
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        if (u == u'\'' || u == u'"' || u == u'\\' || u == u'<' || u == u'>' || u == u'&' || u < 0x20 ||
            u > 0x7e)
            r += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
        else
            r += c;
    }
    return r + QLatin1Char('\'');
}

QStringList LinhasPaginaRota(const QString& origem, const QString& destino, const ServicoMapa& servico)
{
    // The address goes into an attribute: only characters an address may hold stay in it.
    QString endereco;
    for (const QChar c : servico.endereco)
        if (c.unicode() < 0x7f && (c.isLetterOrNumber() || QStringLiteral(":/.?=&_-%").contains(c)))
            endereco += c;
    QString chave;
    for (const QChar c : servico.chave)
        if (c.unicode() < 0x7f && (c.isLetterOrNumber() || c == QLatin1Char('-'))) chave += c;
    // The parameters need a separator: "host/maps" becomes "host/maps?" and "host/maps?file=api"
    // becomes "host/maps?file=api&". An empty address leaves src starting at "v=2".
    const QString api =
        endereco.isEmpty()
            ? QString()
            : endereco + (endereco.contains(QLatin1Char('?')) ? QStringLiteral("&") : QStringLiteral("?"));
    return {
        QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                       "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">"),
        QStringLiteral("<html xmlns=\"http://www.w3.org/1999/xhtml\">"),
        QStringLiteral("<head>"),
        QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\" />"),
        QStringLiteral("<title>Bíblia Tessar - Traçar Rota</title>"),
        QStringLiteral("<script src=\"") + api + QStringLiteral("v=2&amp;key='") + chave +
            QStringLiteral("'\"type=\"text/javascript\"></script>"),
        QStringLiteral("<script src=\"") + api + QStringLiteral("v=2\" type=\"text/javascript\"></script>"),
        QStringLiteral("<script type=\"text/javascript\">"),
        QStringLiteral("        //cria variáveis globais a serem usadas"),
        QStringLiteral("        var map;"),
        QStringLiteral("        var directionsPanel;"),
        QStringLiteral("        var directions;"),
        QStringLiteral("  var origem;"),
        QStringLiteral("        var destino;"),
        QStringLiteral("        //cria mapa quando página carregar"),
        QStringLiteral(" window.onload = function() {"),
        QStringLiteral("             //define que o mapa será desenhado dentro do elemento  'mapa'"),
        QStringLiteral(
            "     map = new GMap2(document.getElementById(\"map\"), { size: new GSize(710,540) })"),
        QStringLiteral("            //insere o controle que possibilita usuário aumentar/diminuir zoom"),
        QStringLiteral("     map.addControl(new GLargeMapControl());"),
        QStringLiteral("            //usando as coordenadas de latitude e longitude para São Paulo/SP"),
        QStringLiteral("   map.setCenter(new GLatLng(-23.547779, -46.639366), 12);"),
        QStringLiteral("   directionsPanel = document.getElementById(\"route\");"),
        QStringLiteral("   origem  = ") + LiteralJavaScript(origem) + QStringLiteral(";         "),
        QStringLiteral("   destino = ") + LiteralJavaScript(destino) + QStringLiteral("; "),
        QStringLiteral("   directions = new GDirections(map, directionsPanel);"),
        QStringLiteral("              //efetua a busca, quando usuário clicar no botão"),
        QStringLiteral("         var fromAddress = origem;"),
        QStringLiteral("         var toAddress = destino;"),
        QStringLiteral(
            "         directions.load(fromAddress + \" to \" + toAddress, {\"locale\":\"pt_BR\"});"),
        QStringLiteral("   }"),
        QStringLiteral("</script>"),
        QStringLiteral("<style type=\"text/css\">"),
        QStringLiteral("        * {"),
        QStringLiteral("      margin:0;"),
        QStringLiteral("      padding:0;"),
        QStringLiteral("      border:0;"),
        QStringLiteral("      font-family:Verdana, Arial, Helvetica, sans-serif;"),
        QStringLiteral("      font-size:12px;"),
        QStringLiteral("  }"),
        QStringLiteral("body {"),
        QStringLiteral("    width:780px;"),
        QStringLiteral("    position:absolute;"),
        QStringLiteral("    left:50%;"),
        QStringLiteral("    margin-left:-390px;"),
        QStringLiteral("    margin-top:20px;"),
        QStringLiteral("}"),
        QStringLiteral("input {"),
        QStringLiteral("    border:1px solid #666666;"),
        QStringLiteral("    width:300px;"),
        QStringLiteral("}"),
        QStringLiteral("form {"),
        QStringLiteral("    margin-top:20px;"),
        QStringLiteral("}"),
        QStringLiteral("form fieldset {"),
        QStringLiteral("    padding:10px;"),
        QStringLiteral("}"),
        QStringLiteral("</style>"),
        QStringLiteral("</head>"),
        QStringLiteral("<body>"),
        QStringLiteral("<div id=\"map\"></div>"),
        QStringLiteral("<form action=\"#\" method=\"POST\">"),
        QStringLiteral("</form>     "),
        QStringLiteral("<div id=\"route\"></div>"),
        QStringLiteral("</body>"),
        QStringLiteral("</html>"),
    };
}

Resultado<QUrl> EscrevePaginaRota(const QString& pasta, const QString& origem, const QString& destino,
                                  const ServicoMapa& servico)
{
    // The page always has the same name, so each route replaces the previous one in the folder.
    const QString arquivo = QDir(pasta).filePath(QStringLiteral("Mapa.html"));
    QSaveFile f(arquivo);
    // QSaveFile writes to a temporary file and replaces the target only on commit().
    if (!f.open(QIODevice::WriteOnly)) return Falha(f.errorString());
    // The page declares iso-8859-1; the places are ASCII escapes, the template is Latin-1.
    const QString texto =
        LinhasPaginaRota(origem, destino, servico).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    // toLatin1() does not corrupt the places, because they are already ASCII escapes. Only the
    // template's own accented letters use Latin-1, which matches the declared iso-8859-1. Lines
    // end with CRLF, including the last.
    f.write(texto.toLatin1());
    // A failed commit() leaves the old page untouched and returns the error text.
    if (!f.commit()) return Falha(f.errorString());
    return QUrl::fromLocalFile(arquivo);
}

QUrl EnderecoLocal(const QString& pasta, const QString& lugar)
{
    QUrl url = QUrl::fromLocalFile(QDir(pasta).filePath(QStringLiteral("GoogleMaps.html")));
    // toPercentEncoding encodes the UTF-8 bytes of the place, including "&" and "=", so the place
    // cannot add parameters. For example "São Paulo" gives "S%C3%A3o%20Paulo". StrictMode takes
    // this already-encoded query as it is.
    url.setQuery(QStringLiteral("Address=") + QString::fromLatin1(QUrl::toPercentEncoding(lugar)),
                 QUrl::StrictMode);
    return url;
}
