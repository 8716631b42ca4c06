// Further translations: built by the builder into files of their own, listed, read through the
// Bible text interface, aligned verse by verse with the main text, removed; the main database
// never changes.
#include "banco/conexao.h"
#include "banco/construtor/traducao.h"
#include "banco/sql.h"
#include "base/estado.h"
#include "biblia/alinhamento.h"
#include "biblia/livros.h"
#include "biblia/textobiblia.h"
#include "biblia/traducoes.h"
#include "modulosficticios.h"
#include "support/ambiente.h"
#include "support/bibliaficticia.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QSignalSpy>
#include <QtTest>

using namespace modulos_ficticios;

namespace {

// A made-up module in memory: three verses a chapter, except the chapters given with another
// count; its verses read "<prefixo> GN 1:1".
BibliaModulo Modulo(const QString& nome, const QString& prefixo,
                    const QHash<QString, int>& versosDoCapitulo = {})
{
    BibliaModulo b;
    b.nome = nome;
    b.descricao = QStringLiteral("Tradução %1").arg(nome);
    b.versao = QStringLiteral("1.0");
    b.licenca = QStringLiteral("Licença de teste");
    b.versificacao = QStringLiteral("Teste");
    b.idioma = QStringLiteral("xx");
    b.copyright = QStringLiteral("(C) Ninguém");
    for (int i = 0; i < NumeroLivros; ++i) {
        const Livro& l = TabelaLivros[i];
        const QString sigla = SiglaLivro(l);
        b.livros[i].capitulos = l.capitulos;
        for (int c = 1; c <= l.capitulos; ++c) {
            // Chapter keys have the form "<sigla> <chapter>", as in "GN 1"; a chapter missing from
            // versosDoCapitulo gets 3 verses, so passing {{"GN 1", 4}} gives Genesis 1 four verses
            // and leaves every other chapter at three.
            const int n = versosDoCapitulo.value(QStringLiteral("%1 %2").arg(sigla).arg(c), 3);
            // Both counts grow by the same n, so each book comes out complete;
            // abreviacaoRepetidaOuInvalida lowers comTexto afterwards to make a partial module.
            b.livros[i].versiculos += n;
            b.livros[i].comTexto += n;
            // Verses are numbered 1..n and each carries the chapter's count n; with prefixo
            // "Mais", book GN, chapter 1 and verse 4 the text is "Mais GN 1:4", which the reading
            // side returns wrapped in single spaces.
            for (int v = 1; v <= n; ++v)
                b.versiculos.push_back(
                    {i, c, v, n, QStringLiteral("%1 %2 %3:%4").arg(prefixo, sigla).arg(c).arg(v)});
        }
    }
    return b;
}

// SHA-256 of the whole file; a file that cannot be opened yields an empty array, so a missing file
// never matches a real digest.
QByteArray Resumo(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Every file under pasta, relative, with its digest.
QStringList Conteudo(const QString& pasta)
{
    QStringList r;
    // Hidden and system entries and subfolders are included, so a stray journal or a file left in
    // the translations folder changes the listing.
    QDirIterator it(pasta, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString c = it.next();
        // Each entry reads "<relative path> <hex digest>", so both a new file and a single changed
        // byte alter the list.
        r << QDir(pasta).relativeFilePath(c) + QLatin1Char(' ') + QString::fromLatin1(Resumo(c).toHex());
    }
    // The iterator's order is not fixed; sorting lets two listings of the same folder compare
    // equal.
    r.sort();
    return r;
}

// Keeps the order of lista, so the comparisons below also check the order in which ListaTraducoes
// returns translations, e.g. "ABC" before "P".
QStringList Abreviacoes(const QList<Traducao>& lista)
{
    QStringList r;
    for (const Traducao& t : lista)
        r << t.abreviacao;
    return r;
}

} // namespace

// QtTest runs init before and cleanup after each slot, so every test starts with a new data
// folder, a fresh main database and no installed translation.
class TesteTraducoes : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void instalaDoModuloERemoveSemTocarNoBanco();
    void moduloDanificadoRecusado_data();
    void moduloDanificadoRecusado();
    void abreviacaoRepetidaOuInvalida();
    void cancelarNaoDeixaArquivo();
    void arquivoQueNaoETraducao();
    void alinhamento_data();
    void alinhamento();
    void alinhaVersificacoesDiferentes();
    void abreviacoesGuardadas();

private:
    std::unique_ptr<PastaDadosTeste> m_pasta;
    QString m_banco;
};

void TesteTraducoes::init()
{
    // The global state is reset first, so nothing an earlier test set in Estado() carries over.
    Estado() = EstadoPrograma();
    m_pasta = std::make_unique<PastaDadosTeste>();
    // The main database sits in the temporary data folder; tests compare it byte for byte or copy
    // it as a file that is not a translation.
    m_banco = m_pasta->caminho() + QStringLiteral("BibliaTessar.db");
    // The helpers return an empty string on success and the error text otherwise, so QCOMPARE with
    // QString() shows any error.
    QCOMPARE(CriaBancoTeste(m_banco), QString());
    QCOMPARE(CriaBibliaFicticia(3), QString());
}

void TesteTraducoes::cleanup()
{
    // Every listed translation is closed before the main connection and before the folder object
    // is released, so no connection stays open on a file inside it.
    for (const Traducao& t : ListaTraducoes())
        FechaTraducao(t.abreviacao);
    FechaBanco(cnxBiblia);
    m_pasta.reset();
}

void TesteTraducoes::instalaDoModuloERemoveSemTocarNoBanco()
{
    // The main database as the program leaves it: closed cleanly, its folder's files known.
    FechaBanco(cnxBiblia);
    const QStringList antes = Conteudo(m_pasta->caminho());

    QTemporaryDir raiz;
    // A zText module built on disk; the call returns its data path, empty on failure.
    QVERIFY(!CriaModulo(raiz.path(), QStringLiteral("zText"), QStringLiteral("b")).isEmpty());
    {
        QFile conf(QDir(raiz.path()).filePath(QStringLiteral("mods.d/neutro.conf")));
        QVERIFY(conf.open(QIODevice::Append));
        conf.write("Lang=xx\nDistributionLicense=Licença neutra\nCopyright=(C) Ninguém\nVersion=3.1\n");
    }
    // Counts mudaram signals: one for the install, one more for the removal.
    QSignalSpy avisos(AvisoTraducoes::Instancia(), &AvisoTraducoes::mudaram);
    OpcoesTraducao o;
    o.abreviacao = QStringLiteral("NEU");
    // The file goes to Traducoes/NEU.db in the data folder, named after the chosen abbreviation.
    const Resultado<Traducao> t = InstalaTraducao(raiz.path(), QString(), o);
    QVERIFY2(t.ok(), qPrintable(t.erro()));
    QCOMPARE(avisos.size(), 1);
    QCOMPARE(t->caminho, m_pasta->caminho() + QStringLiteral("Traducoes/NEU.db"));

    const QList<Traducao> lista = ListaTraducoes();
    QCOMPARE(Abreviacoes(lista), QStringList{QStringLiteral("NEU")});
    const InformacoesModulo& m = lista.first().modulo;
    // nome, descricao and versificacao are not set by the appended lines; they come from the
    // module CriaModulo writes.
    QCOMPARE(m.nome, QStringLiteral("Neutro"));
    QCOMPARE(m.descricao, QStringLiteral("Texto neutro"));
    QCOMPARE(m.idioma, QStringLiteral("xx"));
    QCOMPARE(m.licenca, QStringLiteral("Licença neutra"));
    QCOMPARE(m.copyright, QStringLiteral("(C) Ninguém"));
    QCOMPARE(m.versificacao, QStringLiteral("KJV"));
    QCOMPARE(m.versao, QStringLiteral("3.1"));

    // Read as the main text is read, on its own connection.
    const Resultado<std::shared_ptr<TextoBiblia>> texto = TextoDaTraducao(QStringLiteral("NEU"));
    QVERIFY2(texto.ok(), qPrintable(texto.erro()));
    const Resultado<QList<VersiculoBiblia>> cap = (*texto)->capitulo(QStringLiteral("SL"), 119);
    QVERIFY(cap.ok());
    // Psalm 119 must come back whole, 176 verses, with the last one's text as kTexto surrounded by
    // single spaces.
    QCOMPARE(cap->size(), 176);
    QCOMPARE(cap->last().texto, QStringLiteral(" %1 ").arg(QString::fromUtf8(kTexto)));
    // Read-only: a write is refused by the connection itself.
    QVERIFY(
        !ExecutaSQL(QStringLiteral("delete from biblia"), {}, ConexaoTraducao(QStringLiteral("NEU"))).ok());

    const Resultado<> removida = RemoveTraducao(QStringLiteral("NEU"));
    QVERIFY2(removida.ok(), qPrintable(removida.erro()));
    QCOMPARE(avisos.size(), 2);
    QVERIFY(ListaTraducoes().isEmpty());
    // Removal deletes the file and leaves no other file, hidden ones included, in the translations
    // folder.
    QVERIFY(!QFileInfo::exists(t->caminho));
    QVERIFY(QDir(PastaTraducoes()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // Not a byte of the main database (nor of any other file of the data folder) changed.
    QDir(PastaTraducoes()).removeRecursively();
    QCOMPARE(Conteudo(m_pasta->caminho()), antes);
}

void TesteTraducoes::moduloDanificadoRecusado_data()
{
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<QString>("dano");
    QTest::addColumn<QString>("mensagem");
    // Each row names a file of the module's data folder, the damage Danifica applies to it and a
    // fragment the install error must contain.
    QTest::newRow("índice vazio") << "ot.bzv"
                                  << "vazio"
                                  << "O módulo está danificado";
    QTest::newRow("índice cortado") << "nt.bzs"
                                    << "cortado"
                                    << "O módulo está danificado";
}

void TesteTraducoes::moduloDanificadoRecusado()
{
    QFETCH(QString, arquivo);
    QFETCH(QString, dano);
    QFETCH(QString, mensagem);
    QTemporaryDir raiz;
    const QString dados = CriaModulo(raiz.path(), QStringLiteral("zText"), QStringLiteral("b"));
    QVERIFY(!dados.isEmpty());
    QVERIFY(Danifica(QDir(dados).filePath(arquivo), dano));
    // A 30-second limit on reading the module, passed as the fourth argument.
    LimitesLeitura limites;
    limites.segundos = 30;
    const Resultado<Traducao> t = InstalaTraducao(raiz.path(), QString(), {}, limites);
    QVERIFY(!t.ok());
    QVERIFY2(t.erro().contains(mensagem), qPrintable(t.erro()));
    // A refused install lists nothing and leaves no file, hidden ones included, behind.
    QVERIFY(ListaTraducoes().isEmpty());
    QVERIFY(QDir(PastaTraducoes()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

void TesteTraducoes::abreviacaoRepetidaOuInvalida()
{
    OpcoesTraducao o;
    o.abreviacao = QStringLiteral("ABC");
    QVERIFY(GravaTraducao(Modulo(QStringLiteral("A"), QStringLiteral("A")), o).ok());
    // Digest of the first install, checked again at the end to show the refused attempts never
    // overwrote it.
    const QByteArray primeira = Resumo(ArquivoTraducao(QStringLiteral("ABC")));
    // The same abbreviation in another letter case is refused as a repeat, so names are compared
    // without regard to case.
    for (const QString& a : {QStringLiteral("ABC"), QStringLiteral("abc")}) {
        o.abreviacao = a;
        const Resultado<Traducao> r = GravaTraducao(Modulo(QStringLiteral("B"), QStringLiteral("B")), o);
        QVERIFY(!r.ok());
        QVERIFY2(r.erro().contains(QStringLiteral("Já existe")), qPrintable(r.erro()));
    }
    // Refused names: one climbing out of the folder, one starting with a dot, one non-ASCII letter
    // and one of 17 letters; removal refuses each of them too.
    for (const QString& a : {QStringLiteral("../fora"), QStringLiteral(".oculta"), QStringLiteral("ç"),
                             QStringLiteral("abcdefghijklmnopq")}) {
        o.abreviacao = a;
        QVERIFY(!GravaTraducao(Modulo(QStringLiteral("B"), QStringLiteral("B")), o).ok());
        QVERIFY(!RemoveTraducao(a).ok());
    }
    // An incomplete module is refused as the import refuses it, unless accepted as partial.
    BibliaModulo parcial = Modulo(QStringLiteral("P"), QStringLiteral("P"));
    // Book 0 keeps its verse count but claims no verse with text.
    parcial.livros[0].comTexto = 0;
    o.abreviacao = QStringLiteral("P");
    const Resultado<Traducao> recusada = GravaTraducao(parcial, o);
    QVERIFY(!recusada.ok());
    QVERIFY2(recusada.erro().contains(QStringLiteral("incompleto")), qPrintable(recusada.erro()));
    o.parcial = true;
    QVERIFY(GravaTraducao(parcial, o).ok());

    // Only the two accepted installs are listed, in this order.
    QCOMPARE(Abreviacoes(ListaTraducoes()), (QStringList{QStringLiteral("ABC"), QStringLiteral("P")}));
    QCOMPARE(Resumo(ArquivoTraducao(QStringLiteral("ABC"))), primeira);
    // The "../fora" attempt wrote nothing into the data folder.
    QVERIFY(!QFileInfo::exists(m_pasta->caminho() + QStringLiteral("fora.db")));
    // Without a suggested name the module's name is used.
    QVERIFY(GravaTraducao(Modulo(QStringLiteral("Nova-Versão 2"), QStringLiteral("N")), {}).ok());
    // From "Nova-Versão 2" the suggested abbreviation keeps letters, digits and the hyphen and
    // drops "ã" and the space, giving "Nova-Verso2".
    QVERIFY(Abreviacoes(ListaTraducoes()).contains(QStringLiteral("Nova-Verso2")));
}

void TesteTraducoes::cancelarNaoDeixaArquivo()
{
    OpcoesTraducao o;
    o.abreviacao = QStringLiteral("C");
    int perguntas = 0;
    // The callback gets the progress and returns whether to go on; it answers false once feito
    // reaches half of total.
    const Resultado<Traducao> r =
        GravaTraducao(Modulo(QStringLiteral("C"), QStringLiteral("C")), o, [&](int feito, int total) {
            ++perguntas;
            return feito < total / 2;
        });
    QVERIFY(!r.ok());
    // Exactly one call before the failure, and no file, hidden ones included, is left.
    QCOMPARE(perguntas, 1);
    QVERIFY(QDir(PastaTraducoes()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

void TesteTraducoes::arquivoQueNaoETraducao()
{
    // The translations folder is created first since a fresh data folder need not have it.
    QVERIFY(QDir().mkpath(PastaTraducoes()));
    // 4096 bytes of 'x' under a translation's file name: not a database at all.
    QVERIFY(Grava(ArquivoTraducao(QStringLiteral("lixo")), QByteArray(4096, 'x')));
    // A database, but the main one's kind: no module information of a translation.
    QVERIFY(QFile::copy(m_banco, ArquivoTraducao(QStringLiteral("outro"))));
    // Neither file is listed, opened or removed; a refused removal leaves both files where they
    // were.
    QVERIFY(ListaTraducoes().isEmpty());
    QVERIFY(!TextoDaTraducao(QStringLiteral("lixo")).ok());
    QVERIFY(!RemoveTraducao(QStringLiteral("lixo")).ok());
    QVERIFY(!RemoveTraducao(QStringLiteral("outro")).ok());
    QVERIFY(QFileInfo::exists(ArquivoTraducao(QStringLiteral("lixo"))));
    QVERIFY(QFileInfo::exists(ArquivoTraducao(QStringLiteral("outro"))));
}

namespace {
// Verses of Genesis 1 in book 0, each text the prefix followed by the number, e.g. ("a", 2) gives
// "a2".
QList<VersiculoBiblia> Versos(const QList<int>& numeros, const QString& prefixo)
{
    QList<VersiculoBiblia> r;
    for (int n : numeros)
        r.append({0, QStringLiteral("GN"), 1, n, QStringLiteral("%1%2").arg(prefixo).arg(n)});
    return r;
}
} // namespace

void TesteTraducoes::alinhamento_data()
{
    // Each row of the result: "verse:main row:text of A|text of B" ("-" for absent).
    QTest::addColumn<QList<int>>("principal");
    QTest::addColumn<QList<int>>("a");
    QTest::addColumn<QList<int>>("b");
    QTest::addColumn<QStringList>("esperado");
    QTest::newRow("iguais") << QList<int>{1, 2} << QList<int>{1, 2} << QList<int>{1, 2}
                            << QStringList{"1:0:a1|b1", "2:1:a2|b2"};
    QTest::newRow("falta um") << QList<int>{1, 2, 3} << QList<int>{1, 3} << QList<int>{1, 2, 3}
                              << QStringList{"1:0:a1|b1", "2:1:-|b2", "3:2:a3|b3"};
    QTest::newRow("sobra no fim") << QList<int>{1, 2} << QList<int>{1, 2, 3} << QList<int>{1, 2}
                                  << QStringList{"1:0:a1|b1", "2:1:a2|b2", "3:-1:a3|-"};
    // A verse found only in the translations gets a row of its own, placed by number between main
    // rows, with principal -1.
    QTest::newRow("sobra no meio") << QList<int>{1, 3} << QList<int>{1, 2, 3} << QList<int>{1, 3}
                                   << QStringList{"1:0:a1|b1", "2:-1:a2|-", "3:1:a3|b3"};
    QTest::newRow("capítulo ausente")
        << QList<int>{1, 2} << QList<int>{} << QList<int>{1, 2} << QStringList{"1:0:-|b1", "2:1:-|b2"};
    // Repeated numbers pair up in order: the first main 1 takes a1 and b1, the second main 1 takes
    // B's second 1 as A has no more, B's third 1 has no main row and gets -1, and main 2 takes a2.
    QTest::newRow("versículo repetido") << QList<int>{1, 1, 2} << QList<int>{1, 2} << QList<int>{1, 1, 1}
                                        << QStringList{"1:0:a1|b1", "1:1:-|b1", "1:-1:-|b1", "2:2:a2|-"};
    // With no main verses every row has principal -1.
    QTest::newRow("principal vazio") << QList<int>{} << QList<int>{1} << QList<int>{}
                                     << QStringList{"1:-1:a1|-"};
}

void TesteTraducoes::alinhamento()
{
    QFETCH(QList<int>, principal);
    QFETCH(QList<int>, a);
    QFETCH(QList<int>, b);
    QFETCH(QStringList, esperado);
    // The first argument is the main chapter's verse numbers; each list after it is one
    // translation's verses.
    const QList<LinhaAlinhada> linhas =
        AlinhaCapitulo(principal, {Versos(a, QStringLiteral("a")), Versos(b, QStringLiteral("b"))});
    QStringList obtido;
    for (const LinhaAlinhada& l : linhas) {
        QStringList textos;
        // An absent text is shown as "-", since the line holds an empty string there.
        for (int t = 0; t < 2; ++t)
            textos << (l.presentes.at(t) ? l.textos.at(t) : QStringLiteral("-"));
        // principal is the index of the main row, -1 when the verse has no main row.
        obtido << QStringLiteral("%1:%2:%3")
                      .arg(l.versiculo)
                      .arg(l.principal)
                      .arg(textos.join(QLatin1Char('|')));
    }
    QCOMPARE(obtido, esperado);
}

void TesteTraducoes::alinhaVersificacoesDiferentes()
{
    // The main text has three verses in Genesis 1; one translation lacks verse 2, another has a
    // fourth verse.
    QVERIFY(
        GravaTraducao(Modulo(QStringLiteral("Menos"), QStringLiteral("Menos"), {{QStringLiteral("GN 1"), 2}}),
                      {QStringLiteral("MEN"), PastaTraducoes(), false})
            .ok());
    QVERIFY(
        GravaTraducao(Modulo(QStringLiteral("Mais"), QStringLiteral("Mais"), {{QStringLiteral("GN 1"), 4}}),
                      {QStringLiteral("MAIS"), PastaTraducoes(), false})
            .ok());
    // Verse numbers of the main text's Genesis 1, read through the main connection.
    const auto principal = TextoBibliaDaConexao()->capitulo(QStringLiteral("GN"), 1);
    QVERIFY(principal.ok());
    QList<int> numeros;
    for (const VersiculoBiblia& v : *principal)
        numeros << v.versiculo;
    QList<QList<VersiculoBiblia>> traducoes;
    for (const QString& a : {QStringLiteral("MEN"), QStringLiteral("MAIS")}) {
        const auto texto = TextoDaTraducao(a);
        QVERIFY2(texto.ok(), qPrintable(texto.erro()));
        const auto cap = (*texto)->capitulo(QStringLiteral("GN"), 1);
        QVERIFY(cap.ok());
        traducoes << *cap;
    }
    // Four rows: the three main verses plus MAIS's verse 4.
    const QList<LinhaAlinhada> linhas = AlinhaCapitulo(numeros, traducoes);
    QCOMPARE(linhas.size(), 4);
    QCOMPARE(linhas.at(0).textos,
             (QStringList{QStringLiteral(" Menos GN 1:1 "), QStringLiteral(" Mais GN 1:1 ")}));
    // "Menos" has two verses, 1 and 2: its third cell is empty.
    QCOMPARE(linhas.at(2).principal, 2);
    QCOMPARE(linhas.at(2).presentes, (QList<bool>{false, true}));
    QCOMPARE(linhas.at(2).textos.at(0), QString());
    // "Mais" has a fourth verse: a row of its own, without the main text.
    QCOMPARE(linhas.at(3).versiculo, 4);
    QCOMPARE(linhas.at(3).principal, -1);
    QCOMPARE(linhas.at(3).textos.at(1), QStringLiteral(" Mais GN 1:4 "));
}

void TesteTraducoes::abreviacoesGuardadas()
{
    // Of this stored text only A, B and C come back: the empty entry, "a", "../x" and "D" are left
    // out and the spaces around B are trimmed.
    QCOMPARE(AbreviacoesDoTexto(QStringLiteral("A, B,,a,../x,C,D")),
             (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    QCOMPARE(AbreviacoesDoTexto(QString()), QStringList());
    // Joined with bare commas, the form AbreviacoesDoTexto reads back.
    QCOMPARE(TextoDasAbreviacoes({QStringLiteral("A"), QStringLiteral("B")}), QStringLiteral("A,B"));
    QCOMPARE(AbreviacaoSugerida(QStringLiteral("PorBLivre")), QStringLiteral("PorBLivre"));
    // A name with no usable character falls back to "Traducao"; a valid one like "PorBLivre" is
    // kept as is.
    QCOMPARE(AbreviacaoSugerida(QStringLiteral("ç")), QStringLiteral("Traducao"));
}

// No GUI application is needed: these tests open no window.
QTEST_GUILESS_MAIN(TesteTraducoes)
#include "tst_traducoes.moc"
