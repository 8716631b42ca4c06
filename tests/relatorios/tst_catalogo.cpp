// The report catalogue without windows: the tree of groups, the criterion entries and the
// parameter rows read from a template, the values and the summary handed to the scripts, the
// layout styles, and every shipped report generated to PDF and read back.
#include "banco/sql.h"
#include "base/estado.h"
#include "base/relogio.h"
#include "relatorios/catalogo.h"
#include "relatorios/dispositivos.h"
#include "relatorios/funcoes.h"
#include "support/ambiente.h"
#include "support/bibliaficticia.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QProcess>
#include <QtTest>
#include <functional>

// Qt Test runs the private slots in declaration order, with initTestCase first; it gives each slot
// ending in _data its rows before running the slot of the same name without the suffix. The data
// folder, the test database, the fictitious Bible and the fixed clock set up in initTestCase are
// shared by every later slot.
class TesteCatalogo : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void catalogo_data();
    void catalogo();
    void entradasCriterios();
    void parametrosDoModelo();
    void opcoesDoParametro_data();
    void opcoesDoParametro();
    void datasIniciais_data();
    void datasIniciais();
    void valorPesquisa_data();
    void valorPesquisa();
    void resumo();
    void estilo();
    void relatoriosDoPrograma();
    void pesquisaParametro_data();
    void pesquisaParametro();
    void pesquisaEmPortugues();

private:
    // Resolved against the working directory, two levels up, so the test must be started from a
    // directory two levels below the one holding Relatorios; the trailing slash lets callers
    // append a file name or "Templates" directly.
    static QString pastaRelatorios()
    {
        return QDir::current().absoluteFilePath(QStringLiteral("../../Relatorios/"));
    }
    void escreve(const QString& arquivo, const QString& texto);
    // The per-run data folder; its caminho() is the prefix of every file and database the slots
    // create.
    PastaDadosTeste m_pasta;
};

namespace {

// The width a text item's text takes, in mm, measured the way the layout measures it.
double LarguraMm(const ItemImpresso& it)
{
    // Built once: a 1×1 image at 1200 dpi (1200 / 0.0254 = 47244.09 dots per metre, rounded to
    // 47244), so QFontMetricsF measures in 1/1200-inch device pixels; multiplying by 25.4 / 1200
    // turns them into mm, e.g. 2400 px → 50.8 mm.
    static const QImage medida = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        i.setDotsPerMeterX(qRound(1200 / 0.0254));
        i.setDotsPerMeterY(qRound(1200 / 0.0254));
        return i;
    }();
    // The font is rebuilt from the item's own family, size, bold and italic, so the width matches
    // the face the item is printed with.
    QFont f(it.fonte.familia);
    f.setPointSizeF(it.fonte.pontos);
    f.setBold(it.fonte.negrito);
    f.setItalic(it.fonte.italico);
    // "Página 1 de 9": as wide as the widest page number the report could have.
    return QFontMetricsF(f, &medida).horizontalAdvance(TextoItem(it, 1, 9)) * 25.4 / 1200;
}

} // namespace

void TesteCatalogo::initTestCase()
{
    // Every later slot writes under m_pasta, so nothing can run without a usable folder.
    QVERIFY(m_pasta.valido());
    // Both helpers return error text, so a failure shows its message in the comparison.
    QCOMPARE(CriaBancoTeste(m_pasta.caminho() + QStringLiteral("BibliaTessar.db")), QString());
    QCOMPARE(CriaBibliaFicticia(3), QString());
    // With the clock fixed, Relogio::Hoje returns the same day as hoje in datasIniciais_data, and
    // the initial dates the shipped reports get stay the same on every run.
    Relogio::Fixa(QDateTime(QDate(2026, 3, 4), QTime(10, 20)));
}

void TesteCatalogo::escreve(const QString& arquivo, const QString& texto)
{
    // The catalogue and style slots write into subfolders that do not exist yet, so the parent
    // path is created first; Truncate makes a rewrite replace an older file whole.
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(texto.toUtf8());
}

// Each case: files "name|GRUPO|NOME" (GRUPO "-": no header line) and the tree printed as
// "folder(children)" with reports as their names.
void TesteCatalogo::catalogo_data()
{
    QTest::addColumn<QStringList>("arquivos");
    QTest::addColumn<int>("total");
    QTest::addColumn<QString>("arvore");
    // An empty folder gives no reports and an empty tree string.
    QTest::newRow("vazia") << QStringList{} << 0 << QString();
    // '@' separates GRUPO levels: both files share the top folder Bíblia, Dois sits directly in it
    // and Um in its Estudos subfolder.
    QTest::newRow("pasta de topo compartilhada")
        << QStringList{QStringLiteral("a|Bíblia@Estudos|Um"), QStringLiteral("b|Bíblia|Dois")} << 2
        << QStringLiteral("Bíblia(Dois Estudos(Um))");
    // The files are written Zeta, Alfa, Meio, but the tree lists Alfa, Meio, Zeta, so children are
    // ordered by name, not by file or write order.
    QTest::newRow("níveis em ordem") << QStringList{QStringLiteral("a|X@Zeta|R1"),
                                                    QStringLiteral("b|X@Alfa|R2"),
                                                    QStringLiteral("c|X@Meio|R3")}
                                     << 3 << QStringLiteral("X(Alfa(R2) Meio(R3) Zeta(R1))");
    // Without a GRUPO line the report lands in a folder whose title is empty, which mostra prints
    // as "(Solto)" before G.
    QTest::newRow("sem GRUPO") << QStringList{QStringLiteral("a|-|Solto"), QStringLiteral("b|G|Outro")} << 2
                               << QStringLiteral("(Solto) G(Outro)");
    // The name has a dot, so it keeps ".txt" (no ".rtm" is added) and the catalogue must skip it:
    // total 0.
    QTest::newRow("outros arquivos ignorados")
        << QStringList{QStringLiteral("a.txt|G|Texto")} << 0 << QString();
}

void TesteCatalogo::catalogo()
{
    QFETCH(QStringList, arquivos);
    QFETCH(int, total);
    QFETCH(QString, arvore);
    // Each data row gets its own folder, named after its tag, so the files of one row never show
    // up in another row's catalogue.
    const QString pasta = m_pasta.caminho() + QStringLiteral("cat_") +
                          QString::fromUtf8(QTest::currentDataTag()) + QLatin1Char('/');
    QDir().mkpath(pasta);
    for (const QString& a : arquivos) {
        const QStringList p = a.split(QLatin1Char('|'));
        // A name without a dot gets ".rtm"; one with a dot is kept as written, to test that other
        // extensions are skipped.
        const QString nome = p[0].contains(QLatin1Char('.')) ? p[0] : p[0] + QStringLiteral(".rtm");
        // Header lines come before the object body; the GRUPO "-" leaves the GRUPO line out
        // entirely.
        QString texto =
            p[1] == QLatin1String("-") ? QString() : QStringLiteral("GRUPO=") + p[1] + QLatin1Char('\n');
        texto += QStringLiteral("NOME=") + p[2] + QStringLiteral("\nDESCRICAO=Sobre ") + p[2] +
                 QStringLiteral("\nobject TppReport ppReport\nend\n");
        escreve(pasta + nome, texto);
    }
    const Catalogo c = MontaCatalogo(pasta);
    QCOMPARE(c.total, total);
    QStringList erros;
    std::function<QString(const NoCatalogo&)> mostra = [&](const NoCatalogo& n) -> QString {
        QStringList partes;
        for (const NoCatalogo& f : n.filhos) {
            if (!f.pasta) {
                if (f.descricao != QStringLiteral("Sobre ") + f.titulo || !f.caminho.startsWith(pasta))
                    erros << f.titulo;
            }
            partes << (f.pasta ? f.titulo + QLatin1Char('(') + mostra(f) + QLatin1Char(')') : f.titulo);
        }
        return partes.join(QLatin1Char(' '));
    };
    QCOMPARE(mostra(c.raiz), arvore);
    QCOMPARE(erros, QStringList());
    // A folder that does not exist gives an empty catalogue with total 0, not a failure.
    QCOMPARE(MontaCatalogo(pasta + QStringLiteral("nao_existe")).total, 0);
}

void TesteCatalogo::entradasCriterios()
{
    const QString d = EmbaralhaDescritor(QStringLiteral("Nome longo@tabela@codigo@descricao"));
    // Six criteria in order: field, OR, Begin, field, End, AND. The second field's Aux is split
    // after character 10 into two quoted pieces joined by '+', so reading it back must join
    // continued string lines.
    const QString texto =
        QStringLiteral("object TdaDataView dv\n"
                       "  object TdaCriteria\n    CriteriaType = dacrField\n    object TdaField\n"
                       "      Campo = 'a'\n    end\n  end\n"
                       "  object TdaCriteria\n    CriteriaType = dacrOR\n  end\n"
                       "  object TdaCriteria\n    CriteriaType = dacrBegin\n  end\n"
                       "  object TdaCriteria\n    CriteriaType = dacrField\n    object TdaField\n"
                       "      Aux = '%1' +\n        '%2'\n    end\n  end\n"
                       "  object TdaCriteria\n    CriteriaType = dacrEnd\n  end\n"
                       "  object TdaCriteria\n    CriteriaType = dacrAND\n  end\n")
            .arg(d.left(10), d.mid(10));
    // The field without Aux gives "Campo"; the one with Aux gives the whole joined descriptor; OR,
    // Begin, End and AND read as OU, INICIO, FIM and E, in template order.
    QCOMPARE(EntradasCriterios(texto),
             (QStringList{QStringLiteral("Campo"), QStringLiteral("OU"), QStringLiteral("INICIO"), d,
                          QStringLiteral("FIM"), QStringLiteral("E")}));
    const DescritorParametro p = LeDescritor(d);
    QCOMPARE(p.titulo, QStringLiteral("Nome longo"));
    QCOMPARE(p.tabela, QStringLiteral("tabela"));
    QCOMPARE(p.chave, QStringLiteral("codigo"));
    QCOMPARE(p.mostrado, QStringLiteral("descricao"));
    // A descriptor holding only a title leaves tabela empty.
    QCOMPARE(LeDescritor(EmbaralhaDescritor(QStringLiteral("Só título"))).tabela, QString());
    // A report without any criteria gives an empty list.
    QCOMPARE(EntradasCriterios(QStringLiteral("object TppReport r\nend\n")), QStringList());
}

void TesteCatalogo::parametrosDoModelo()
{
    // Builds one field criterion with the given operator, field name, data type and scrambled
    // title, always with Valor '1' and AutoPesquisa True.
    auto criterio = [](const char* campo, const char* tipo, const char* op, const char* titulo) {
        return QStringLiteral(
                   "    object TdaCriteria\n      CriteriaType = dacrField\n      Operador = '%1'\n"
                   "      Valor = '1'\n      AutoPesquisa = True\n      object TdaField\n"
                   "        Campo = '%2'\n        Tipo = %3\n        Aux = '%4'\n      end\n    end\n")
            .arg(QString::fromLatin1(op), QString::fromLatin1(campo), QString::fromLatin1(tipo),
                 EmbaralhaDescritor(QString::fromUtf8(titulo)));
    };
    const QString ou = QStringLiteral("    object TdaCriteria\n      CriteriaType = dacrOR\n    end\n");
    const QString inicio =
        QStringLiteral("    object TdaCriteria\n      CriteriaType = dacrBegin\n    end\n");
    const QString fim = QStringLiteral("    object TdaCriteria\n      CriteriaType = dacrEnd\n    end\n");
    // Criteria order: descricao LIKE, OR, Begin, capitulo BETWEEN, OR, livro =, End, versiculo =;
    // only the four field criteria become parameters.
    const QString texto =
        QStringLiteral("NOME=T\nobject TppReport r\n  object TdaDataView dv\n    Tabela = 'favoritos'\n") +
        criterio("descricao", "dtString", "LIKE", "Descrição") + ou + inicio +
        criterio("capitulo", "dtInteger", "BETWEEN", "Capítulo") + ou +
        criterio("livro", "dtBoolean", "=", "Lido") + fim + criterio("versiculo", "dtMemo", "=", "Outro") +
        QStringLiteral("  end\nend\n");
    const Resultado<ModeloRelatorio> m = LeModelo(texto.toUtf8());
    QVERIFY2(m.ok(), qPrintable(m.erro()));
    const Resultado<Relatorio> r = Relatorio::deModelo(*m);
    QVERIFY(r.ok());
    // The parameters are built from the raw template text together with the criteria of the parsed
    // report.
    const QList<ParametroRelatorio> p = ParametrosRelatorio(texto, r->criterios());
    QCOMPARE(p.size(), 4);
    // The label is the descriptor title followed by the operator's word: LIKE reads "como" and
    // BETWEEN "entre".
    QCOMPARE(p[0].rotulo, QStringLiteral("Descrição como"));
    QCOMPARE(p[0].tipo, QStringLiteral("TEXTO"));
    // The flags describe what follows each criterion: descricao is followed by OR and then a
    // Begin, capitulo by OR only, and livro by End with no OR.
    QVERIFY(p[0].ou && p[0].novoGrupo);
    QCOMPARE(p[1].rotulo, QStringLiteral("Capítulo entre"));
    QVERIFY(p[1].intervalo());
    QVERIFY(p[1].ou && !p[1].novoGrupo);
    QCOMPARE(p[2].tipo, QStringLiteral("BOOLEAN"));
    QVERIFY(!p[2].ou);
    QCOMPARE(p[3].tipo, QString()); // a type without an editor: the label only
}

void TesteCatalogo::opcoesDoParametro_data()
{
    QTest::addColumn<QString>("opcoes");
    QTest::addColumn<QString>("operador");
    QTest::addColumn<QStringList>("lidas"); // "valor=nome" each
    QTest::addColumn<QString>("tipo");
    // Opcoes holds "value=name" pairs separated by ';', kept in the order written.
    QTest::newRow("situações") << "%=Todas;P=Pendente;L=Cancelado"
                               << "LIKE" << QStringList{"%=Todas", "P=Pendente", "L=Cancelado"} << "LISTA";
    // Blanks around values and names are trimmed. The empty item, "=Nada" (no value), "C=" (no
    // name) and " X" (no '=') are dropped, leaving only P and A.
    QTest::newRow("brancos e pares sem nome ou valor")
        << " P = Pendente ;;=Nada;C=; X;A=Adiado"
        << "=" << QStringList{"P=Pendente", "A=Adiado"} << "LISTA";
    // Only the first '=' separates the pair: value "1", name "a=b".
    QTest::newRow("nome com =") << "1=a=b"
                                << "=" << QStringList{"1=a=b"} << "LISTA";
    // With no options the string field keeps the plain text editor.
    QTest::newRow("sem opções") << ""
                                << "LIKE" << QStringList() << "TEXTO";
    // A BETWEEN criterion stays a text range even when it has options, and its option list is left
    // empty.
    QTest::newRow("intervalo fica em texto") << "P=Pendente"
                                             << "BETWEEN" << QStringList() << "TEXTO";
}

// A field criterion with Opcoes is edited as a list of names; the summary shows the name of
// the stored value the query gets.
void TesteCatalogo::opcoesDoParametro()
{
    QFETCH(QString, opcoes);
    QFETCH(QString, operador);
    QFETCH(QStringList, lidas);
    QFETCH(QString, tipo);
    // One string criterion on compromissos.status, with the operator, scrambled title and options
    // of the row, and '%' as its template value.
    const QString texto =
        QStringLiteral("NOME=T\nobject TppReport r\n  object TdaDataView dv\n    Tabela = 'compromissos'\n"
                       "    object TdaCriteria\n      CriteriaType = dacrField\n      Operador = '%1'\n"
                       "      Valor = '%'\n      AutoPesquisa = True\n      object TdaField\n"
                       "        Campo = 'status'\n        Tipo = dtString\n        Aux = '%2'\n"
                       "        Opcoes = '%3'\n      end\n    end\n  end\nend\n")
            .arg(operador, EmbaralhaDescritor(QStringLiteral("Situação")), opcoes);
    const Resultado<ModeloRelatorio> m = LeModelo(texto.toUtf8());
    QVERIFY2(m.ok(), qPrintable(m.erro()));
    Resultado<Relatorio> r = Relatorio::deModelo(*m);
    QVERIFY(r.ok());
    const QList<ParametroRelatorio> p = ParametrosRelatorio(texto, r->criterios());
    QCOMPARE(p.size(), 1);
    QCOMPARE(p[0].tipo, tipo);
    QStringList pares;
    for (const auto& [valor, nome] : p[0].opcoes)
        pares << valor + QLatin1Char('=') + nome;
    QCOMPARE(pares, lidas);
    // Rows with no options stop here, since there is no name to map.
    if (lidas.isEmpty()) return;
    // The summary is checked with the last pair: for "situações", "L=Cancelado" gives the value L,
    // and the summary must read "Situação " + TextoOperador("LIKE") + " Cancelado", with an empty
    // style path so no style is applied.
    const QString valor = lidas.last().section(QLatin1Char('='), 0, 0);
    const Resultado<QString> resumo = PreparaRelatorio(*r, p, {valor}, QString(), 1);
    QVERIFY2(resumo.ok(), qPrintable(resumo.erro()));
    QCOMPARE(*resumo, QStringLiteral("Situação ") + TextoOperador(operador) + QLatin1Char(' ') +
                          lidas.last().section(QLatin1Char('='), 1, -1));
    QCOMPARE(r->criterios().value(0).valor, valor); // the stored value goes to the query
}

void TesteCatalogo::datasIniciais_data()
{
    QTest::addColumn<QString>("valor");
    QTest::addColumn<bool>("intervalo");
    QTest::addColumn<QDate>("de");
    QTest::addColumn<QDate>("ate");
    const QDate hoje(2026, 3, 4);
    // Template dates are not kept as they stand: an increasing pair becomes the 30 days up to
    // today, and a pair whose first value is greater becomes today and the 30 days after.
    QTest::newRow("30 dias até hoje") << "01/01/2009,31/01/2009" << true << hoje.addDays(-30) << hoje;
    QTest::newRow("texto maior primeiro") << "31/01/2009,01/01/2009" << true << hoje << hoje.addDays(30);
    // A single date, like an unreadable range, starts both ends at today.
    QTest::newRow("uma data") << "15/05/2010" << false << hoje << hoje;
    QTest::newRow("ilegível") << "ontem,hoje" << true << hoje << hoje;
}

void TesteCatalogo::datasIniciais()
{
    QFETCH(QString, valor);
    QFETCH(bool, intervalo);
    QFETCH(QDate, de);
    QFETCH(QDate, ate);
    const QPair<QDate, QDate> d = DatasIniciais(valor, intervalo, Relogio::Hoje());
    QCOMPARE(d.first, de);
    QCOMPARE(d.second, ate);
}

void TesteCatalogo::valorPesquisa_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<bool>("intervalo");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("esperado");
    // The value is written in the form the query receives: a range joins a and b with a comma, and
    // b is ignored when there is no range.
    QTest::newRow("texto") << "TEXTO" << false << "abc"
                           << ""
                           << "abc";
    QTest::newRow("texto entre") << "TEXTO" << true << "a"
                                 << "m"
                                 << "a,m";
    QTest::newRow("data entre") << "DATA" << true << "01/02/2026"
                                << "04/03/2026"
                                << "01/02/2026,04/03/2026";
    // DATAHORA adds times: a single date starts at 00:00:00, and a range ends at 23:59:59 so its
    // last day is included whole.
    QTest::newRow("data e hora") << "DATAHORA" << false << "01/02/2026"
                                 << ""
                                 << "01/02/2026 00:00:00";
    QTest::newRow("data e hora entre") << "DATAHORA" << true << "01/02/2026"
                                       << "04/03/2026"
                                       << "01/02/2026 00:00:00,04/03/2026 23:59:59";
    QTest::newRow("inteiro entre") << "INTEIRO" << true << "1"
                                   << "20"
                                   << "1,20";
    QTest::newRow("decimal") << "FLOAT" << false << "12.5"
                             << ""
                             << "12.5";
    QTest::newRow("verdadeiro") << "BOOLEAN" << false << "Verdadeiro"
                                << ""
                                << "true";
    QTest::newRow("falso") << "BOOLEAN" << false << "Falso"
                           << ""
                           << "False";
}

void TesteCatalogo::valorPesquisa()
{
    QFETCH(QString, tipo);
    QFETCH(bool, intervalo);
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, esperado);
    QCOMPARE(ValorPesquisa(tipo, intervalo, a, b), esperado);
}

void TesteCatalogo::resumo()
{
    // Each label and value is joined by a blank and pairs by "; "; a range's comma is shown as " e
    // ". An empty list gives an empty summary.
    QCOMPARE(ResumoParametros({{QStringLiteral("Assunto como"), QStringLiteral("fé%")},
                               {QStringLiteral("Data entre"), QStringLiteral("01/02/2026,04/03/2026")}}),
             QStringLiteral("Assunto como fé%; Data entre 01/02/2026 e 04/03/2026"));
    QCOMPARE(ResumoParametros({}), QString());
}

void TesteCatalogo::estilo()
{
    // The style header sets the name, colours and shape styles; ESTILO_SHAPE and COR_BORDA_SHAPE
    // carry values the style must not apply, and the body adds lbMarca to be copied into srTitulo.
    const QString arquivo = m_pasta.caminho() + QStringLiteral("estilos/Teste.rtm");
    escreve(arquivo,
            QStringLiteral("NOME_ESTILO=Teste\nCOR_SUBTITULOS=clRed\nCOR_DESCRICAO=#00ff00\n"
                           "COR_BRUSH_SHAPE=$00FF0000\nESTILO_SHAPE=bsPontilhado\nCOR_BORDA_SHAPE=nada\n"
                           "ESTILO_BORDA_SHAPE=stCircle\nCOR_TESSAR=clNavy\n"
                           "object TppReport r\n  object TppTitleBand t\n    object TppLabel lbMarca\n"
                           "      Texto = 'Marca do estilo'\n    end\n  end\nend\n"));
    // A non-.rtm file in the same folder must not count as a style, leaving exactly one.
    escreve(m_pasta.caminho() + QStringLiteral("estilos/leiame.txt"), QStringLiteral("x"));
    const QList<EstiloLayout> estilos = EstilosLayout(m_pasta.caminho() + QStringLiteral("estilos"));
    QCOMPARE(estilos.size(), 1);
    QCOMPARE(estilos[0].nome, QStringLiteral("Teste"));
    // arquivo holds the file name only, relative to the styles folder, so callers prefix the
    // folder, as relatoriosDoPrograma does with Templates/.
    QCOMPARE(estilos[0].arquivo, QStringLiteral("Teste.rtm"));

    // A template containing every element the style touches: header title, description and shape,
    // the first column heading, lbTessar and the srTitulo subreport in the title band, all
    // starting in black or white.
    const Resultado<ModeloRelatorio> m = LeModelo(
        "object TppReport r\n  object TppHeaderBand ppHeaderBand\n"
        "    object TppLabel lbTitulo\n      Cor = clBlack\n    end\n"
        "    object TppLabel lbDescricao\n      Cor = clBlack\n    end\n"
        "    object TppShape shpCabecalho\n      CorPreenchimento = clWhite\n      Preenchimento = bsClear\n"
        "      CorBorda = clBlack\n      Forma = stRectangle\n    end\n  end\n"
        "  object TppColumnHeaderBand c\n    object TppLabel lbColuna1\n      Cor = clBlack\n    end\n  end\n"
        "  object TppTitleBand t\n    object TppSubReport srTitulo\n    end\n"
        "    object TppLabel lbTessar\n      Cor = clBlack\n    end\n  end\nend\n");
    QVERIFY(m.ok());
    Resultado<Relatorio> r = Relatorio::deModelo(*m);
    QVERIFY(r.ok());
    QVERIFY(AplicaEstilo(*r, arquivo).ok());
    const ObjetoModelo& raiz = r->modelo().raiz;
    // COR_SUBTITULOS colours both lbTitulo and lbColuna1, COR_DESCRICAO colours lbDescricao, and
    // colour values are copied in the form written in the style file ("#00ff00", "$00FF0000").
    QCOMPARE(raiz.procura(QStringLiteral("lbTitulo"))->texto(QStringLiteral("Cor")), QStringLiteral("clRed"));
    QCOMPARE(raiz.procura(QStringLiteral("lbColuna1"))->texto(QStringLiteral("Cor")),
             QStringLiteral("clRed"));
    QCOMPARE(raiz.procura(QStringLiteral("lbDescricao"))->texto(QStringLiteral("Cor")),
             QStringLiteral("#00ff00"));
    const ObjetoModelo* shp = raiz.procura(QStringLiteral("shpCabecalho"));
    QCOMPARE(shp->texto(QStringLiteral("CorPreenchimento")), QStringLiteral("$00FF0000"));
    QCOMPARE(shp->texto(QStringLiteral("Preenchimento")), QStringLiteral("bsClear")); // unknown pattern
    QCOMPARE(shp->texto(QStringLiteral("CorBorda")), QStringLiteral("clBlack"));      // not a colour
    QCOMPARE(shp->texto(QStringLiteral("Forma")), QStringLiteral("stCircle"));
    QCOMPARE(raiz.procura(QStringLiteral("lbTessar"))->texto(QStringLiteral("Cor")),
             QStringLiteral("clNavy"));
    QVERIFY(raiz.procura(QStringLiteral("lbMarca"))); // the style's own elements in srTitulo
    // A style file that does not exist makes AplicaEstilo fail.
    QVERIFY(!AplicaEstilo(*r, m_pasta.caminho() + QStringLiteral("estilos/falta.rtm")).ok());
}

// Rows of two users in every table a shipped report reads; each report, generated to PDF in
// every style, shows its title and user 1's rows only.
void TesteCatalogo::relatoriosDoPrograma()
{
    // Every "usuario dois" text belongs to user 2, so each case can assert it is absent from user
    // 1's report; 'Tarefa antiga' and 'Leitura antiga' are user 1 rows that the cases also expect
    // to be missing from the output.
    const char* const inserts[] = {
        "insert into devocionais (codigo, usuario, tipo, data, hora, assunto, pregador) values "
        "(1, 1, 'Estudo', '2026-03-01', '19:00', 'Assunto do usuario um', 'Fulano'), "
        "(2, 2, 'Estudo', '2026-03-01', '19:00', 'Assunto do usuario dois', 'Beltrano')",
        "insert into oracoes (codigo, codigoPai, usuario, descricao, data, motivos) values "
        "(1, 0, 1, 'Oracao do usuario um', '2026-03-01', 'motivo'), (2, 0, 2, 'Oracao do usuario dois', '', "
        "''), (3, 1, 1, 'Pedido interno', '', '')",
        "insert into compromissos (codigo, usuario, data, hora, texto, status, falarCom) values "
        "(1, 1, '2026-02-20', '08:00', 'Compromisso do usuario um', 'P', 'Ciclano'), "
        "(3, 1, '2026-02-21', '09:00', 'Outro compromisso', 'L', ''), "
        "(2, 2, '2026-02-20', '08:00', 'Compromisso do usuario dois', 'P', '')",
        "insert into favoritos (codigo, descricao, livro, capitulo, versiculo, usuario, anotacao) values "
        "(1, 'Favorito do usuario um', 'JO', 3, 1, 1, 'nota'), (2, 'Favorito do usuario dois', 'JO', 3, 2, "
        "2, '')",
        "insert into anotacoes (codigoVersiculo, anotacao, usuario) select codigo, 'Anotacao do usuario um', "
        "1 "
        "from biblia order by codigo limit 1",
        "insert into anotacoes (codigoVersiculo, anotacao, usuario) select codigo, 'Anotacao do usuario "
        "dois', 2 "
        "from biblia order by codigo limit 1",
        "insert into coresDestaque (codigoVersiculo, usuario, cor) select codigo, 1, 255 from biblia order "
        "by "
        "codigo limit 1",
        "insert into coresDestaque (codigoVersiculo, usuario, cor) select codigo, 2, 4444 from biblia order "
        "by "
        "codigo limit 1",
        "insert into dataShow (codigo, descricao, usuario) values (1, 'Lista um', 1)",
        "insert into DataShowLista (codigoDataShow, referencia, texto, usuario, livro, capitulo, versiculo) "
        "values (1, 'Item do usuario um', 'texto livre', 1, 'JO', 1, 1), (1, 'Item do usuario dois', '', 2, "
        "'JO', 1, 1)",
        "insert into Dicionario (Palavra, Significado) values ('Abrigo', 'Palavra de teste'), ('Bosque', "
        "'Outra')",
        "insert into Biblioteca (Codigo, Usuario, Titulo, Autor, Categoria, Ano) values "
        "(1, 1, 'Livro do usuario um', 'Autor', 'Historia', 2001), (2, 2, 'Livro do usuario dois', '', "
        "'Historia', 1)",
        "insert into conhecimento (codigo, CodigoPai, titulo, texto) values (1, 0, 'Tema de teste', 'Texto "
        "livre')",
        "insert into planejamento (codigo, CodigoPai, usuario, descricao, prioridade, dataInicio, "
        "classificacao) values "
        "(1, 0, 1, 'Tarefa do usuario um', 'Alta', '2026-02-10', 'Não Importante e Não Urgente'), "
        "(2, 0, 2, 'Tarefa do usuario dois', 'Alta', '2026-02-10', ''), "
        "(3, 0, 1, 'Tarefa antiga', 'Alta', '2025-01-01', '')",
        "insert into leitura (codigoPlano, dataPrevista, dataLeitura, lido, leitura, usuario) values "
        "(1, '2026-02-20', '2026-02-21', 1, 'Leitura do usuario um', 1), "
        "(1, '2026-02-20', '', 0, 'Leitura do usuario dois', 2), "
        "(1, '2025-01-01', '', 0, 'Leitura antiga', 1)",
    };
    // The inserts bind no values, and each one must succeed before any report is generated.
    for (const char* sql : inserts) {
        const auto r = ExecutaSQL(QString::fromUtf8(sql), {});
        QVERIFY2(r.ok(), qPrintable(r.erro()));
    }
    // Each report's file, the '|'-separated texts its PDF must contain, one text it must not
    // contain, and an optional value that replaces the first parameter.
    const struct
    {
        const char* arquivo;
        const char* esperado; // texts that must appear, split by "|"
        const char* ausente;
        const char* valor = nullptr; // the first parameter's value instead of the template's
    } casos[] = {
        {"EstudosPeriodo.rtm", "Assunto do usuario um|01/03/2026", "usuario dois"},
        {"Oracoes.rtm", "Oracao do usuario um|– Pedido interno", "usuario dois"},
        {"CompromissosPeriodo.rtm", "Compromisso do usuario um Pendente|Outro compromisso Cancelado",
         "usuario dois"},
        {"Favoritos.rtm", "Favorito do usuario um João 3 1", "usuario dois"},
        {"Anotacoes.rtm", "Gênesis 1 1 Anotacao do usuario um", "usuario dois"},
        {"DestaquesCor.rtm", "Gênesis 1 1 Vermelho|Cor igual a Vermelho", "4444"},
        {"ListasDataShow.rtm", "Item do usuario um", "usuario dois"},
        {"Dicionario.rtm", "Abrigo", "Bosque"},
        {"BibliotecaCategoria.rtm", "Categoria: Historia", "usuario dois"},
        {"BaseConhecimento.rtm", "Tema de teste", "usuario"},
        {"PlanejamentoPrioridade.rtm", "Tarefa do usuario um|Não Importante e Não Urgente", "Tarefa antiga"},
        {"PlanoLeitura.rtm", "Leitura do usuario um|21/02/2026", "usuario dois"},
        {"PesquisaBiblia.rtm", "Gênesis|1:2 Texto GN 1:2|Versículos encontrados: 1", "GN 1:3", "%gn 1:2%"},
        {"TrechoCapitulos.rtm", "Gênesis 1|1:3 Texto GN 1:3", "GN 2:1"},
    };
    // The catalogue total must equal the case count, so a report added to the folder without a
    // case here fails this check.
    const Catalogo c = MontaCatalogo(pastaRelatorios());
    QCOMPARE(c.total, int(std::size(casos))); // every shipped report is generated here
    const QList<EstiloLayout> estilos = EstilosLayout(pastaRelatorios() + QStringLiteral("Templates"));
    // Reports take the styles in turn via n % size: with three styles, cases 0, 3, 6 and so on use
    // the first.
    QVERIFY(estilos.size() >= 3);
    int n = 0;
    for (const auto& caso : casos) {
        const QString arquivo = pastaRelatorios() + QString::fromLatin1(caso.arquivo);
        Resultado<Relatorio> r = Relatorio::carrega(arquivo);
        QVERIFY2(r.ok(), qPrintable(arquivo + QStringLiteral(": ") + r.erro()));
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<ParametroRelatorio> params =
            ParametrosRelatorio(QString::fromUtf8(f.readAll()), r->criterios());
        QStringList valores;
        for (const ParametroRelatorio& p : params) {
            // Every shipped parameter must have an editor type and a descriptor title.
            QVERIFY2(!p.tipo.isEmpty() && !p.descritor.titulo.isEmpty(), caso.arquivo);
            // Only the first parameter is replaced, e.g. PesquisaBiblia searches "%gn 1:2%"
            // instead of its template value.
            if (caso.valor && valores.isEmpty()) {
                valores << QString::fromUtf8(caso.valor);
                continue;
            }
            // DATA parameters get the same initial dates the editor would show, written as
            // dd/MM/yyyy and joined by ValorPesquisa; the others keep their template value.
            const QPair<QDate, QDate> d = DatasIniciais(p.criterio.valor, p.intervalo(), Relogio::Hoje());
            valores << (p.tipo == QLatin1String("DATA")
                            ? ValorPesquisa(p.tipo, p.intervalo(),
                                            d.first.toString(QStringLiteral("dd/MM/yyyy")),
                                            d.second.toString(QStringLiteral("dd/MM/yyyy")))
                            : p.criterio.valor);
        }
        const EstiloLayout& estilo = estilos[n++ % estilos.size()];
        // Fills in the values, applies the chosen style and returns the summary, which the PDF
        // must show along with the NOME header.
        const Resultado<QString> resumo = PreparaRelatorio(
            *r, params, valores, pastaRelatorios() + QStringLiteral("Templates/") + estilo.arquivo, 1);
        QVERIFY2(resumo.ok(), qPrintable(resumo.erro()));
        const Resultado<DocumentoRelatorio> doc = r->gera();
        QVERIFY2(doc.ok(), qPrintable(QString::fromLatin1(caso.arquivo) + QStringLiteral(": ") + doc.erro()));
        const QString pdf = m_pasta.caminho() + QString::fromLatin1(caso.arquivo) + QStringLiteral(".pdf");
        QVERIFY(SalvaPDF(*doc, pdf).ok());
        QProcess p;
        // pdftotext must be on the path; -layout keeps the columns and "-" sends the text to
        // standard output, read after waiting at most 60 s.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(60000));
        // Columns laid out with runs of blanks: compared with single blanks.
        const QString texto = QString::fromUtf8(p.readAllStandardOutput()).simplified();
        const QString nome = r->cabecalho(QStringLiteral("NOME"));
        QStringList esperados = QString::fromUtf8(caso.esperado).split(QLatin1Char('|'));
        esperados << nome << *resumo;
        for (const QString& esperado : std::as_const(esperados))
            QVERIFY2(texto.contains(esperado),
                     qPrintable(QString::fromLatin1(caso.arquivo) + QStringLiteral(": ") + esperado +
                                QStringLiteral(" em: ") + texto));
        QVERIFY2(!texto.contains(QString::fromUtf8(caso.ausente)), caso.arquivo);

        // Each page: the title block, then the column headings, then the rows; on every page,
        // no text wider than its box (a cut column reads "Importante e Não Urgen").
        for (int i = 0; i < doc->paginas.size(); ++i) {
            // -1 marks a missing title or heading and 1e9 a page without rows; lbTitulo and
            // lbColuna1 must therefore be on every page, since titulo < colunas fails if either is
            // missing.
            double titulo = -1, colunas = -1, linhas = 1e9;
            for (const ItemImpresso& it : doc->paginas[i].itens) {
                if (it.nome == QLatin1String("lbTitulo")) titulo = it.retangulo.top();
                if (it.nome == QLatin1String("lbColuna1")) colunas = it.retangulo.top();
                // Items whose names start with "db" are the data fields, and the smallest top
                // among them is the first row.
                if (it.nome.startsWith(QLatin1String("db"))) linhas = qMin(linhas, it.retangulo.top());
                // A printed text may overrun its box by at most 0.2 mm; the message shows the text
                // with this page's number.
                if (it.tipo == ItemImpresso::Tipo::Texto && !it.texto.isEmpty())
                    QVERIFY2(LarguraMm(it) <= it.retangulo.width() + 0.2,
                             qPrintable(QString::fromLatin1(caso.arquivo) + QStringLiteral(": ") + it.nome +
                                        QStringLiteral(" \"") + TextoItem(it, i + 1, 9) +
                                        QStringLiteral("\" não cabe")));
            }
            QVERIFY2(titulo >= 0 && titulo < colunas, caso.arquivo);
            // The heading-above-rows check is skipped only on pages without data fields.
            if (linhas < 1e9) QVERIFY2(colunas < linhas, caso.arquivo);
        }
    }
}

void TesteCatalogo::pesquisaParametro_data()
{
    QTest::addColumn<QString>("descritor");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("qualquerParte");
    QTest::addColumn<int>("usuario");
    QTest::addColumn<QString>("esperado"); // "shown=key" rows joined by ";", or "ERRO"
    // listas reads dataShow keyed by codigo and showing descricao; itens reads DataShowLista keyed
    // by codigoDataShow and showing referencia.
    const QString listas = QStringLiteral("Lista@dataShow@codigo@descricao");
    const QString itens = QStringLiteral("Texto@DataShowLista@codigoDataShow@referencia");
    // Matching at the start ignores case, and rows come ordered by the shown text: Lista A (10)
    // before Lista B (11), although 11 is inserted first.
    QTest::newRow("início") << listas << "li" << false << 1 << "Lista A=10;Lista B=11";
    QTest::newRow("início sem achar") << listas << "b" << false << 1 << "";
    // "b" is not at the start of any list, but it is anywhere in "Lista B".
    QTest::newRow("qualquer parte") << listas << "b" << true << 1 << "Lista B=11";
    QTest::newRow("todos") << listas << "" << false << 1 << "Lista A=10;Lista B=11";
    // Each user sees only the lists and the list items that are theirs.
    QTest::newRow("todos do outro usuário") << listas << "" << false << 2 << "Lista do outro=12";
    QTest::newRow("itens de um usuário") << itens << "" << false << 1 << "Gn 1.1=10;Sl 1.1=11";
    QTest::newRow("itens do outro usuário") << itens << "" << false << 2 << "Jo 1.1=12";
    // "jo" occurs only in user 2's item, so user 1 gets nothing.
    QTest::newRow("texto do outro usuário") << itens << "jo" << true << 1 << "";
    // The typed text is taken literally: no wildcard nor character class of its own.
    QTest::newRow("por cento") << itens << "%" << true << 1 << "";
    QTest::newRow("sublinhado") << itens << "_" << true << 1 << "";
    QTest::newRow("classe") << itens << "[gs]" << true << 1 << "";
    // User 3 also owns "Lista 1000", "Lista axb" and "Lista x", which the pattern reading of %, _
    // or [x] would match; each expected result has one row only.
    QTest::newRow("por cento literal") << listas << "100%" << true << 3 << "Lista 100%=13";
    QTest::newRow("sublinhado literal") << listas << "a_b" << true << 3 << "Lista a_b=14";
    QTest::newRow("colchete literal") << listas << "[x]" << true << 3 << "Lista [x]=15";
    QTest::newRow("barra invertida literal") << listas << "\\" << true << 3 << "Lista \\=16";
    // A quote in the typed text is searched as text and matches nothing.
    QTest::newRow("texto com aspas") << listas << "x' or 1=1 --" << true << 1 << "";
    // livros has no usuario column, so user 2 still finds Gênesis, key 1, with "gên".
    QTest::newRow("tabela sem usuário") << "Livro@livros@codigo@nome"
                                        << "gên" << false << 2 << "Gênesis=1";
    // An unknown table, an unknown field or a table name with extra SQL must give an error rather
    // than rows.
    QTest::newRow("tabela inexistente") << "Lista@naoExiste@codigo@descricao"
                                        << "" << false << 1 << "ERRO";
    QTest::newRow("campo inexistente") << "Lista@dataShow@codigo@nome"
                                       << "" << false << 1 << "ERRO";
    QTest::newRow("nome hostil") << "Lista@dataShow; drop table dataShow@codigo@descricao"
                                 << "" << false << 1 << "ERRO";
}

void TesteCatalogo::pesquisaParametro()
{
    QFETCH(QString, descritor);
    QFETCH(QString, texto);
    QFETCH(bool, qualquerParte);
    QFETCH(int, usuario);
    QFETCH(QString, esperado);
    // Both tables are emptied for every row, so neither rows left by relatoriosDoPrograma nor the
    // previous row can change the result.
    QVERIFY(ExecutaSQL(QStringLiteral("delete from dataShow"), {}).ok());
    QVERIFY(ExecutaSQL(QStringLiteral("delete from DataShowLista"), {}).ok());
    QVERIFY(ExecutaSQL(
                QStringLiteral("insert into dataShow (codigo, descricao, usuario) values (11, 'Lista B', 1), "
                               "(10, 'Lista A', 1), (12, 'Lista do outro', 2), (13, 'Lista 100%', 3), "
                               "(14, 'Lista a_b', 3), (15, 'Lista [x]', 3), (16, 'Lista \\', 3), "
                               "(17, 'Lista 1000', 3), (18, 'Lista axb', 3), (19, 'Lista x', 3)"),
                {})
                .ok());
    QVERIFY(
        ExecutaSQL(QStringLiteral("insert into DataShowLista (codigoDataShow, referencia, usuario) values "
                                  "(10, 'Gn 1.1', 1), (11, 'Sl 1.1', 1), (12, 'Jo 1.1', 2)"),
                   {})
            .ok());
    // The descriptor is scrambled and read back, as a template's Aux would be.
    const Resultado<LinhasPesquisa> r =
        PesquisaParametro(LeDescritor(EmbaralhaDescritor(descritor)), texto, qualquerParte, usuario);
    if (esperado == QLatin1String("ERRO")) {
        QVERIFY(!r.ok());
        return;
    }
    QVERIFY2(r.ok(), qPrintable(r.erro()));
    QStringList linhas;
    // Column 0 is the shown field and column 1 the key.
    for (const QVariantList& l : r->linhas)
        linhas << l.value(0).toString() + QLatin1Char('=') + l.value(1).toString();
    QCOMPARE(linhas.join(QLatin1Char(';')), esperado);
}

// The lookup over the books: accents and case folded in the search, Portuguese order, headers
// from the descriptor and the field's label.
void TesteCatalogo::pesquisaEmPortugues()
{
    const DescritorParametro d = LeDescritor(EmbaralhaDescritor(QStringLiteral("Livro@livros@codigo@nome")));
    // "câ" matches the start of Cânticos only.
    Resultado<LinhasPesquisa> r = PesquisaParametro(d, QStringLiteral("câ"), false, 1);
    QVERIFY2(r.ok(), qPrintable(r.erro()));
    // The headings are the descriptor title followed by the label of the key field.
    QCOMPARE(r->titulos, (QStringList{QStringLiteral("Livro"), QStringLiteral("Código")}));
    QCOMPARE(r->linhas.size(), 1);
    QCOMPARE(r->linhas[0].value(0).toString(), QStringLiteral("Cânticos"));
    // Accents and case are folded on both sides: "ÊX" finds only Êxodo, key 2.
    r = PesquisaParametro(d, QStringLiteral("ÊX"), false, 1);
    QVERIFY2(r.ok(), qPrintable(r.erro()));
    QCOMPARE(r->linhas.size(), 1);
    QCOMPARE(r->linhas[0].value(1).toInt(), 2);
    // Empty text lists all 66 books.
    r = PesquisaParametro(d, QString(), false, 1);
    QVERIFY2(r.ok(), qPrintable(r.erro()));
    QStringList nomes;
    for (const QVariantList& l : r->linhas)
        nomes << l.value(0).toString();
    QCOMPARE(nomes.size(), 66);
    // Accented letters sort with their base letter: Cânticos before Colossenses, and Êxodo before
    // Ezequiel, since x comes before z.
    QVERIFY(nomes.indexOf(QStringLiteral("Cânticos")) < nomes.indexOf(QStringLiteral("Colossenses")));
    QVERIFY(nomes.indexOf(QStringLiteral("Êxodo")) < nomes.indexOf(QStringLiteral("Ezequiel")));
}

// Creates the application and runs the slots; the .moc include is needed because the Q_OBJECT
// class is declared in this .cpp.
QTEST_MAIN(TesteCatalogo)
#include "tst_catalogo.moc"
