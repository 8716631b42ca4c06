// The route page: the fixed template, the places written so that no name can end the string
// or the script, the page of one place; and the window that writes and opens them.
#include "banco/conexao.h"
#include "kit/dialogos.h"
#include "estudos/mapa.h"
#include "estudos/ui/frmmapas.h"
#include "support/ambiente.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QUrlQuery>
#include <QtTest>

class TesteMapas : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void literal_data();
    void literal();
    void modeloDaPagina();
    void nomesPerigososNaPagina_data();
    void nomesPerigososNaPagina();
    void paginaDeUmLugar();
    void janela();

private:
    // Temporary folder that holds the test database and receives the Mapa.html pages the tests
    // write.
    PastaDadosTeste m_pasta;
};

void TesteMapas::initTestCase()
{
    QVERIFY(m_pasta.valido());
    // The window keeps its size per user in the database.
    QCOMPARE(CriaBancoTeste(m_pasta.caminho() + QStringLiteral("BibliaTessar.db")), QString());
    // The dialog script records messages and the addresses opened in Abertos, instead of showing
    // or opening anything.
    RoteiroDialogos::Ativa();
}

void TesteMapas::init()
{
    RoteiroDialogos::Limpa();
}

void TesteMapas::literal_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("literal");
    QTest::newRow("simples") << "Belo Horizonte"
                             << "'Belo Horizonte'";
    QTest::newRow("aspas simples") << "Olho d'Água"
                                   << "'Olho d\\u0027\\u00c1gua'";
    QTest::newRow("aspas duplas") << "a\"b"
                                  << "'a\\u0022b'";
    QTest::newRow("barra invertida") << "a\\';alert(1)//"
                                     << "'a\\u005c\\u0027;alert(1)//'";
    QTest::newRow("fim de script") << "</script><script>x"
                                   << "'\\u003c/script\\u003e\\u003cscript\\u003ex'";
    QTest::newRow("quebra de linha") << "a\nb\u2028c"
                                     << "'a\\u000ab\\u2028c'";
    QTest::newRow("vazio") << ""
                           << "''";
}

void TesteMapas::literal()
{
    QFETCH(QString, texto);
    QFETCH(QString, literal);
    QCOMPARE(LiteralJavaScript(texto), literal);
}

void TesteMapas::modeloDaPagina()
{
    const QStringList l =
        LinhasPaginaRota(QStringLiteral("Roma"), QStringLiteral("Atenas"),
                         {QStringLiteral("https://mapas.invalid/api"), QStringLiteral("k-1")});
    QVERIFY(
        l[0].startsWith(QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\"")));
    QCOMPARE(l[2], QStringLiteral("<head>"));
    QCOMPARE(l[3], QStringLiteral(
                       "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\" />"));
    QCOMPARE(l[4], QStringLiteral("<title>Bíblia Tessar - Traçar Rota</title>"));
    QVERIFY(l[5].contains(QStringLiteral("key='k-1'\"type=\"text/javascript\"></script>")));
    QCOMPARE(l[7], QStringLiteral("<script type=\"text/javascript\">"));
    QCOMPARE(l[12], QStringLiteral("  var origem;"));
    QCOMPARE(l[15], QStringLiteral(" window.onload = function() {"));
    QCOMPARE(l[21], QStringLiteral("   map.setCenter(new GLatLng(-23.547779, -46.639366), 12);"));
    QCOMPARE(l[23], QStringLiteral("   origem  = 'Roma';         "));
    QCOMPARE(l[24], QStringLiteral("   destino = 'Atenas'; "));
    QCOMPARE(l[29],
             QStringLiteral(
                 "         directions.load(fromAddress + \" to \" + toAddress, {\"locale\":\"pt_BR\"});"));
    QCOMPARE(l[31], QStringLiteral("</script>"));
    QCOMPARE(l[32], QStringLiteral("<style type=\"text/css\">"));
    QCOMPARE(l.mid(l.size() - 8), (QStringList{"</head>", "<body>", "<div id=\"map\"></div>",
                                               "<form action=\"#\" method=\"POST\">", "</form>     ",
                                               "<div id=\"route\"></div>", "</body>", "</html>"}));
    QCOMPARE(l.size(), 66);

    // A key or address with characters that would leave the attribute loses them.
    const QStringList m =
        LinhasPaginaRota(QStringLiteral("a"), QStringLiteral("b"),
                         {QStringLiteral("https://x.invalid/\"><script>"), QStringLiteral("k'\"<>")});
    // The key loses its quote, double-quote and tag characters and keeps only "k". The line then
    // holds only the template's own <, > and " characters: two, two and four.
    QVERIFY(m[5].contains(QStringLiteral("key='k'\"type=")));
    QCOMPARE(m[5].count(QLatin1Char('<')), 2); // the template's own tags only
    QCOMPARE(m[5].count(QLatin1Char('>')), 2);
    QCOMPARE(m[5].count(QLatin1Char('"')), 4);
}

void TesteMapas::nomesPerigososNaPagina_data()
{
    QTest::addColumn<QString>("origem");
    QTest::addColumn<QString>("destino");
    QTest::newRow("aspas") << "Olho d'Água"
                           << "\"Jerusalém\"";
    QTest::newRow("fim de script") << "</script><script>alert(1)</script>"
                                   << "Belém";
    QTest::newRow("comentário e barra") << "a\\"
                                        << "-->//<!--";
    QTest::newRow("fora do latim") << "Ἱεροσόλυμα"
                                   << "القدس";
}

void TesteMapas::nomesPerigososNaPagina()
{
    QFETCH(QString, origem);
    QFETCH(QString, destino);
    // EscrevePaginaRota writes Mapa.html into the given folder and returns its file URL; an empty
    // address and key still produce a page.
    const Resultado<QUrl> url = EscrevePaginaRota(m_pasta.caminho(), origem, destino, {});
    QVERIFY2(url.ok(), qPrintable(url.erro()));
    QCOMPARE(url->toLocalFile(), m_pasta.caminho() + QStringLiteral("Mapa.html"));
    QFile f(url->toLocalFile());
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The page is read as Latin-1, the charset it declares; the accented title must come through
    // intact.
    const QString pagina = QString::fromLatin1(f.readAll());
    // One script element opens and closes where the template has them, whatever the places.
    QCOMPARE(pagina.count(QStringLiteral("</script>")), 3);
    QCOMPARE(pagina.count(QStringLiteral("<script")), 3);
    const QStringList linhas = pagina.split(QStringLiteral("\r\n"));
    QCOMPARE(linhas[23],
             QStringLiteral("   origem  = ") + LiteralJavaScript(origem) + QStringLiteral(";         "));
    QCOMPARE(linhas[24], QStringLiteral("   destino = ") + LiteralJavaScript(destino) + QStringLiteral("; "));
    // The literal holds no quote, backslash or tag character of its own.
    const QString miolo = LiteralJavaScript(origem).mid(1).chopped(1);
    for (const QChar c : miolo)
        QVERIFY(c.unicode() >= 0x20 && c.unicode() < 0x7f && !QStringLiteral("'\"<>&").contains(c));
    QVERIFY(pagina.contains(QStringLiteral("Bíblia Tessar - Traçar Rota")));
}

void TesteMapas::paginaDeUmLugar()
{
    const QUrl url =
        EnderecoLocal(QStringLiteral("/opt/programa"), QStringLiteral("Monte das Oliveiras & Cia#1"));
    QCOMPARE(url.toLocalFile(), QStringLiteral("/opt/programa/GoogleMaps.html"));
    QVERIFY(url.toString(QUrl::FullyEncoded)
                .contains(QStringLiteral("Address=Monte%20das%20Oliveiras%20%26%20Cia%231")));
    QCOMPARE(QUrlQuery(url).queryItemValue(QStringLiteral("Address"), QUrl::FullyDecoded),
             QStringLiteral("Monte das Oliveiras & Cia#1"));
}

void TesteMapas::janela()
{
    const QString pasta = m_pasta.caminho() + QStringLiteral("programa/");
    QVERIFY(QDir().mkpath(pasta));
    TfrmMapas j;
    // definePasta sets the folder where pages are written and looked for.
    j.definePasta(pasta);
    QCOMPARE(j.windowTitle(), QStringLiteral("Mapas e Rotas da Bíblia"));
    QCOMPARE(j.minimumSize(), QSize(800, 600));
    QCOMPARE(j.btnLocalizar()->text(), QStringLiteral("Localizar"));

    // With both fields empty, only the warning appears and nothing is opened.
    j.btnLocalizar()->click();
    QCOMPARE(RoteiroDialogos::Mensagens().size(), 1);
    QCOMPARE(RoteiroDialogos::Mensagens()[0].texto,
             QStringLiteral("Você deve preencher o campo <b>Cidade/Local de origem</b>."));
    QVERIFY(RoteiroDialogos::Abertos().isEmpty());

    // With only an origin, the single-place page is opened with the place as its Address. No route
    // file is written, and the third status panel reads "Concluido".
    j.cbbCidadeA()->setEditText(QStringLiteral("Nova Cidade"));
    j.btnLocalizar()->click();
    QCOMPARE(RoteiroDialogos::Abertos().size(), 1);
    QCOMPARE(RoteiroDialogos::Abertos()[0], EnderecoLocal(pasta, QStringLiteral("Nova Cidade")));
    QVERIFY(!QFile::exists(pasta + QStringLiteral("Mapa.html")));
    QCOMPARE(j.painel(2)->text(), QStringLiteral("Concluido"));

    // With a destination as well, Mapa.html is written and opened, even though the name contains a
    // quote; status panel 1 shows the window title.
    j.cbbCidadeB()->setEditText(QStringLiteral("Outra'"));
    j.btnLocalizar()->click();
    QCOMPARE(RoteiroDialogos::Abertos().size(), 2);
    QCOMPARE(RoteiroDialogos::Abertos()[1], QUrl::fromLocalFile(pasta + QStringLiteral("Mapa.html")));
    QVERIFY(QFile::exists(pasta + QStringLiteral("Mapa.html")));
    QCOMPARE(j.painel(1)->text(), j.windowTitle());
}

QTEST_MAIN(TesteMapas)
#include "tst_mapas.moc"
