// The database builder on bad input: a non-zero exit, a message, and no database (or anything
// unpacked) left behind.
#include "banco/conexao.h"
#include "banco/sql.h"
#include "support/zipteste.h"
#include "zip/zipseguro.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QtTest>
#include <cerrno>
#include <csignal>
#include <functional>
#include <optional>

namespace {

// True only if the file opened and every byte went in; WriteOnly drops any earlier content.
bool Grava(const QString& caminho, const QByteArray& dados)
{
    QFile f(caminho);
    return f.open(QIODevice::WriteOnly) && f.write(dados) == dados.size();
}

// Every file and folder under pasta (hidden ones too), relative.
QStringList Conteudo(const QString& pasta)
{
    QStringList r;
    // Hidden and system entries count too, so dot-named leftovers such as a hidden temporary
    // database show up. Folders are listed as well as their files.
    QDirIterator it(pasta, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        r << QDir(pasta).relativeFilePath(it.next());
    // The list is sorted, so two listings compare equal whatever order the file system returned
    // them in.
    r.sort();
    return r;
}

// A zText Bible conf with no data files beside it; the cases change one line each to break it a
// different way.
const QByteArray kConfBiblia = "[Biblia]\nModDrv=zText\nDataPath=./modules/texts/ztext/biblia/\n"
                               "CompressType=ZIP\nBlockType=BOOK\nEncoding=UTF-8\nVersification=NRSV\n";
// Every file under pasta as zip entries (folders implied by the names).
QList<EntradaZip> EntradasDaPasta(const QString& pasta, quint32 modo = ModoZipArquivo)
{
    QList<EntradaZip> r;
    // Only files are taken, and folders follow from the entry names. A file that cannot be opened
    // is left out silently. Every entry gets the same modo; zipSemBitsDeTipoAceito passes 0 to
    // write entries with no file-type bits.
    QDirIterator it(pasta, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString caminho = it.next();
        QFile f(caminho);
        if (f.open(QIODevice::ReadOnly))
            r.append({QDir(pasta).relativeFilePath(caminho).toUtf8(), f.readAll(), modo});
    }
    return r;
}

// True only if the tool exits normally with code 0 within 300 s. When saida is given, standard
// output goes to that file, which is how mod2imp's import text is captured.
bool Roda(const QString& programa, const QStringList& argumentos, const QString& saida = QString(),
          const QProcessEnvironment& ambiente = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(ambiente);
    if (!saida.isEmpty()) p.setStandardOutputFile(saida);
    p.start(programa, argumentos);
    return p.waitForFinished(300000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A process number that no process has now.
qint64 PidMorto()
{
    // Signal 0 sends nothing and only probes the process. ESRCH means no process has this number,
    // while EPERM means one exists under another user, so that number is passed over. A result of
    // 0 means every number down to 1001 is in use.
    for (qint64 pid = 4000000; pid > 1000; --pid)
        if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH) return pid;
    return 0;
}

// A commentary module (RawCom), so the builder must refuse it as not a Bible.
const QByteArray kConfComentario =
    "[Comentario]\nModDrv=RawCom\nDataPath=./modules/comments/rawcom/comentario/\n";

} // namespace

class TesteConstrutor : public QObject
{
    Q_OBJECT
private slots:
    void entradaRuimNaoDeixaBanco_data();
    void entradaRuimNaoDeixaBanco();
    void ajudaMostraUso();
    // Qt runs this once before any test, wherever it sits among the slots; a QSKIP here skips the
    // whole class.
    void initTestCase();
    void moduloDanificado_data();
    void moduloDanificado();
    void marcacaoRemovidaETituloDeSalmoMantido();
    void livrosDeuterocanonicosFicamDeFora();
    void zipSemBitsDeTipoAceito();
    void interrupcaoNaoDeixaRestos();

private:
    // The default module unpacked once (modulo/), and its text as an import file (texto.imp).
    QTemporaryDir m_base;
    // m_imp stays empty until moduloDoTexto first makes texto.imp; every later call reuses it.
    QString m_modulo, m_imp;
    QString pastaDados() const { return m_modulo + QStringLiteral("/modules/texts/ztext/porblivre"); }
    // A copy of the default module's tree under raiz, for a case to change.
    QString copiaModulo(const QString& raiz);
    // A module tree made with imp2vs from the default module's text, changed by altera.
    QString moduloDoTexto(const QString& raiz, const QByteArray& conf, const QStringList& argumentosImp2vs,
                          const std::function<void(QByteArray&)>& altera);
    // codigo is -1 when the tool is missing, does not finish in time or dies by a signal. erro
    // then holds either the reason or the tool's standard error.
    struct Execucao
    {
        int codigo = -1;
        QString erro;
        QString saida;
    };
    Execucao roda(const QStringList& argumentos, const QString& pastaTemporaria);
};

void TesteConstrutor::initTestCase()
{
    QVERIFY(m_base.isValid());
    // BT_MODULO_TESTE names the zip of the default module; without that file the module-based
    // tests are skipped.
    const QString zip = qEnvironmentVariable("BT_MODULO_TESTE");
    if (!QFileInfo::exists(zip)) QSKIP("módulo de teste ausente (BT_MODULO_TESTE)");
    m_modulo = m_base.filePath(QStringLiteral("modulo"));
    QVERIFY(QDir().mkpath(m_modulo));
    // The module is unpacked once here. Each test copies or zips this tree rather than changing
    // it.
    const Resultado<> extraido = ExtraiZipSeguro(zip, m_modulo);
    QVERIFY2(extraido.ok(), qPrintable(extraido.erro()));
}

QString TesteConstrutor::copiaModulo(const QString& raiz)
{
    // Copies file by file, making each parent folder first. An empty result means a copy failed.
    // QFile::copy refuses to overwrite, so raiz must be new.
    QDirIterator it(m_modulo, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString origem = it.next();
        const QString destino = QDir(raiz).filePath(QDir(m_modulo).relativeFilePath(origem));
        QDir().mkpath(QFileInfo(destino).absolutePath());
        if (!QFile::copy(origem, destino)) return {};
    }
    return raiz;
}

QString TesteConstrutor::moduloDoTexto(const QString& raiz, const QByteArray& conf,
                                       const QStringList& argumentosImp2vs,
                                       const std::function<void(QByteArray&)>& altera)
{
    // mod2imp runs only once. SWORD_PATH points it at the unpacked tree and HOME at the test's
    // base folder, and its output for module PorBLivre becomes texto.imp.
    if (m_imp.isEmpty()) {
        const QString imp = m_base.filePath(QStringLiteral("texto.imp"));
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("SWORD_PATH"), m_modulo);
        ambiente.insert(QStringLiteral("HOME"), m_base.path());
        if (!Roda(QStringLiteral("mod2imp"), {QStringLiteral("PorBLivre")}, imp, ambiente)) return {};
        m_imp = imp;
    }
    QFile f(m_imp);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QByteArray texto = f.readAll();
    // altera works on a fresh copy read from the file, so each test edits its own text.
    altera(texto);
    const QString imp = QDir(raiz).filePath(QStringLiteral("alterado.imp"));
    const QString dados = QDir(raiz).filePath(QStringLiteral("arvore/modules/texts/ztext/teste"));
    // imp2vs needs a tree with mods.d/teste.conf and the data folder named by the conf's DataPath.
    // Any failed step returns an empty path.
    if (!Grava(imp, texto) || !QDir().mkpath(dados) ||
        !QDir().mkpath(QDir(raiz).filePath(QStringLiteral("arvore/mods.d"))) ||
        !Grava(QDir(raiz).filePath(QStringLiteral("arvore/mods.d/teste.conf")), conf))
        return {};
    // imp2vs gets the edited file, the caller's options, and the data folder as -o with a trailing
    // slash.
    if (!Roda(QStringLiteral("imp2vs"),
              QStringList{imp} << argumentosImp2vs << QStringLiteral("-o") << dados + QLatin1Char('/')))
        return {};
    return QDir(raiz).filePath(QStringLiteral("arvore"));
}

// Replaces the text of one entry ("$$$Genesis 1:1") of an import file.
static void TrocaEntrada(QByteArray& imp, const QByteArray& chave, const QByteArray& texto)
{
    // The trailing newline makes the key match whole: "Genesis 1:1" will not match "$$$Genesis
    // 1:10".
    const QByteArray marca = "$$$" + chave + "\n";
    const qsizetype inicio = imp.indexOf(marca);
    if (inicio < 0) return;
    const qsizetype corpo = inicio + marca.size();
    // The body runs up to the newline before the next $$$ entry, or to the end of the file. That
    // newline is kept, so the replacement needs none of its own. A key that is not found leaves
    // imp as it was.
    qsizetype fim = imp.indexOf("\n$$$", corpo);
    if (fim < 0) fim = imp.size();
    imp.replace(corpo, fim - corpo, texto);
}

TesteConstrutor::Execucao TesteConstrutor::roda(const QStringList& argumentos, const QString& pastaTemporaria)
{
    Execucao e;
    // The builder is expected beside the test binary.
    const QString programa = QCoreApplication::applicationDirPath() + QStringLiteral("/bibliatessar-db");
    if (!QFile::exists(programa)) {
        e.erro = QStringLiteral("ferramenta ausente: ") + programa;
        return e;
    }
    QProcess p;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // TMPDIR points unpacking at a folder the test lists afterwards.
    if (!pastaTemporaria.isEmpty()) ambiente.insert(QStringLiteral("TMPDIR"), pastaTemporaria);
    p.setProcessEnvironment(ambiente);
    // With an empty standard input, the tool can never sit waiting for input.
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(programa, argumentos);
    // After 120 s the tool is killed and the run is reported with codigo -1.
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        e.erro = QStringLiteral("a ferramenta não terminou");
        return e;
    }
    // Death by a signal counts as -1, never as a real exit code.
    e.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    e.erro = QString::fromUtf8(p.readAllStandardError());
    e.saida = QString::fromUtf8(p.readAllStandardOutput());
    return e;
}

void TesteConstrutor::entradaRuimNaoDeixaBanco_data()
{
    QTest::addColumn<QString>("modulo");  // what --modulo names (made by the test)
    QTest::addColumn<QString>("destino"); // kind of destination
    // Expected exit code: 1 for bad input, 2 for a bad command line.
    QTest::addColumn<int>("saida");
    // Text that must appear in standard error.
    QTest::addColumn<QString>("mensagem");

    QTest::newRow("caminho inexistente") << "inexistente"
                                         << "nova" << 1 << "não existe";
    QTest::newRow("arquivo que não é zip") << "texto"
                                           << "nova" << 1 << "não é um arquivo zip válido";
    QTest::newRow("zip sem módulo") << "zip-sem-modulo"
                                    << "nova" << 1 << "não contém um módulo SWORD";
    QTest::newRow("zip com ..") << "zip-pai"
                                << "nova" << 1 << "caminho inseguro";
    QTest::newRow("zip com caminho absoluto") << "zip-absoluto"
                                              << "nova" << 1 << "caminho inseguro";
    QTest::newRow("zip com link") << "zip-link"
                                  << "nova" << 1 << "link";
    QTest::newRow("módulo que não é Bíblia") << "zip-comentario"
                                             << "nova" << 1 << "não é uma Bíblia";
    QTest::newRow("Bíblia sem texto") << "zip-biblia-vazia"
                                      << "nova" << 1 << "não tem texto";
    QTest::newRow("DataPath fora do módulo") << "zip-datapath-fora"
                                             << "nova" << 1 << "aponta para fora da pasta do módulo";
    QTest::newRow("versificação desconhecida")
        << "zip-versificacao"
        << "nova" << 1 << "\"Inventada\" do módulo \"Biblia\" é desconhecida";
    QTest::newRow("módulo bloqueado") << "zip-bloqueado"
                                      << "nova" << 1 << "está bloqueado";
    // The destination rows reuse the Bible with no text, so the destination error must be reported
    // before the module's own.
    QTest::newRow("destino sob um arquivo")
        << "zip-biblia-vazia"
        << "sob-arquivo" << 1 << "Não foi possível criar a pasta de destino";
    QTest::newRow("destino é arquivo") << "zip-biblia-vazia"
                                       << "arquivo" << 1 << "não é uma pasta";
    QTest::newRow("destino sem escrita") << "zip-biblia-vazia"
                                         << "proc" << 1 << "Não foi possível gravar na pasta de destino";
    // The destination already holds a BibliaTessar.db, and --substituir is not passed.
    QTest::newRow("banco existente sem --substituir") << "zip-biblia-vazia"
                                                      << "existente" << 1 << "já existe";
    QTest::newRow("opção desconhecida") << "zip-biblia-vazia"
                                        << "nova" << 2 << "Opção desconhecida";
}

void TesteConstrutor::entradaRuimNaoDeixaBanco()
{
    QFETCH(QString, modulo);
    QFETCH(QString, destino);
    QFETCH(int, saida);
    QFETCH(QString, mensagem);

    QTemporaryDir raiz;
    QVERIFY(raiz.isValid());
    const QDir dir(raiz.path());
    QVERIFY(dir.mkdir(QStringLiteral("tmp")) && dir.mkdir(QStringLiteral("entrada")));
    const QString tmp = dir.filePath(QStringLiteral("tmp"));

    // Each kind builds its own input under entrada/; inexistente names a zip that is never
    // written.
    QString caminhoModulo = dir.filePath(QStringLiteral("entrada/modulo.zip"));
    QList<EntradaZip> entradas;
    // zip-pai and zip-absoluto pair a valid conf with an entry that would land outside the
    // unpacking folder. zip-link makes mods.d a symbolic link to the entrada folder.
    if (modulo == QLatin1String("inexistente"))
        caminhoModulo = dir.filePath(QStringLiteral("entrada/nada.zip"));
    else if (modulo == QLatin1String("texto"))
        QVERIFY(Grava(caminhoModulo, "isto não é um zip\n"));
    else if (modulo == QLatin1String("zip-sem-modulo"))
        entradas = {{"leia.txt", "texto\n"}};
    else if (modulo == QLatin1String("zip-pai"))
        entradas = {{"mods.d/b.conf", kConfBiblia}, {"../fora.txt", "x"}};
    else if (modulo == QLatin1String("zip-absoluto"))
        entradas = {{"mods.d/b.conf", kConfBiblia}, {"/tmp/fora.txt", "x"}};
    else if (modulo == QLatin1String("zip-link"))
        entradas = {{"mods.d", dir.filePath(QStringLiteral("entrada")).toUtf8(), ModoZipLink}};
    else if (modulo == QLatin1String("zip-comentario"))
        entradas = {{"mods.d/comentario.conf", kConfComentario}};
    else if (modulo == QLatin1String("zip-biblia-vazia"))
        entradas = {{"mods.d/biblia.conf", kConfBiblia}};
    else if (modulo == QLatin1String("zip-datapath-fora")) {
        // Unpacked into tmp/<folder>/: "../.." is the test's root, where data waits.
        QVERIFY(dir.mkpath(QStringLiteral("entrada/dados")));
        QVERIFY(Grava(dir.filePath(QStringLiteral("entrada/dados/ot.bzs")), ""));
        QByteArray conf = kConfBiblia;
        // DataPath climbs out of the module folder to entrada/dados, which holds a real empty
        // ot.bzs, so the refusal comes from the path rather than from missing data.
        conf.replace("DataPath=./modules/texts/ztext/biblia/", "DataPath=./../../entrada/dados/");
        entradas = {{"mods.d/biblia.conf", conf}};
    } else if (modulo == QLatin1String("zip-versificacao")) {
        QByteArray conf = kConfBiblia;
        // The versification named here is unknown to the builder; the expected message quotes it
        // together with the module's section name.
        conf.replace("Versification=NRSV", "Versification=Inventada");
        entradas = {{"mods.d/biblia.conf", conf}};
    } else if (modulo == QLatin1String("zip-bloqueado"))
        entradas = {{"mods.d/biblia.conf", kConfBiblia + "CipherKey=\n"}};
    // Only the zip kinds fill entradas; inexistente and texto write no zip here.
    if (!entradas.isEmpty()) QVERIFY(Grava(caminhoModulo, ZipTeste(entradas)));

    QString caminhoDestino = dir.filePath(QStringLiteral("destino"));
    QStringList antes;
    // sob-arquivo puts the destination under a plain file, so its folder cannot be made. arquivo
    // makes the destination itself a file. existente prepares a folder with an old database.
    if (destino == QLatin1String("sob-arquivo")) {
        QVERIFY(Grava(dir.filePath(QStringLiteral("arquivo")), "x"));
        caminhoDestino = dir.filePath(QStringLiteral("arquivo/destino"));
    } else if (destino == QLatin1String("arquivo")) {
        QVERIFY(Grava(caminhoDestino, "x"));
    } else if (destino == QLatin1String("proc")) {
        caminhoDestino = QStringLiteral("/proc/self"); // a folder nobody can create files in
    } else if (destino == QLatin1String("existente")) {
        QVERIFY(dir.mkdir(QStringLiteral("destino")));
        QVERIFY(Grava(dir.filePath(QStringLiteral("destino/BibliaTessar.db")), "antigo"));
        // A snapshot to prove the tool changed nothing in the folder.
        antes = Conteudo(caminhoDestino);
    }

    QStringList argumentos = {QStringLiteral("--modulo"),  caminhoModulo,
                              QStringLiteral("--destino"), caminhoDestino,
                              QStringLiteral("--senha"),   QStringLiteral("teste")};
    // Only the exit-2 row gets the unknown option, on top of otherwise valid arguments.
    if (saida == 2) argumentos << QStringLiteral("--desconhecida");
    const Execucao e = roda(argumentos, tmp);

    QCOMPARE(e.codigo, saida);
    QVERIFY2(e.erro.contains(mensagem), qPrintable(e.erro));
    // Failures write nothing to standard output.
    QVERIFY(e.saida.isEmpty());
    // Nothing unpacked is left, nothing escaped the unpacking folder.
    QCOMPARE(Conteudo(tmp), QStringList());
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("fora.txt"))));
    // A destination folder keeps what it had: nothing when the tool made it, the snapshot for
    // existente. /proc/self is not listed, since its contents are the running test's own.
    if (QFileInfo(caminhoDestino).isDir() && destino != QLatin1String("proc"))
        QCOMPARE(Conteudo(caminhoDestino), antes);
    // The old database keeps its bytes.
    if (destino == QLatin1String("existente")) {
        QFile antigo(dir.filePath(QStringLiteral("destino/BibliaTessar.db")));
        QVERIFY(antigo.open(QIODevice::ReadOnly));
        QCOMPARE(antigo.readAll(), QByteArray("antigo"));
    }
}

void TesteConstrutor::ajudaMostraUso()
{
    const Execucao e = roda({QStringLiteral("--help")}, QString());
    QCOMPARE(e.codigo, 0);
    // Help goes to standard output with exit 0 and must name --substituir.
    QVERIFY2(e.saida.contains(QStringLiteral("Uso: bibliatessar-db")), qPrintable(e.saida + e.erro));
    QVERIFY(e.saida.contains(QStringLiteral("--substituir")));
}

void TesteConstrutor::moduloDanificado_data()
{
    // dano is a file name plus a way to spoil it, or "sem ot". parcial adds --parcial. The message
    // is looked for in standard output when the exit is 0, and in standard error otherwise.
    QTest::addColumn<QString>("dano");
    QTest::addColumn<bool>("parcial");
    QTest::addColumn<int>("saida");
    QTest::addColumn<QString>("mensagem");

    QTest::newRow("índice de versículos sobrescrito") << "ot.bzv aleatorio" << false << 1 << "danificado";
    QTest::newRow("índice de blocos aleatório") << "nt.bzs aleatorio" << false << 1 << "danificado";
    QTest::newRow("dados cortados") << "nt.bzz metade" << false << 1 << "danificado";
    QTest::newRow("dados sobrescritos") << "ot.bzz aleatorio" << false << 1 << "danificado";
    // Without the Old Testament a plain run fails and names Genesis; with --parcial the run
    // succeeds and reports a partial import.
    QTest::newRow("só o Novo Testamento") << "sem ot" << false << 1 << "Gênesis";
    QTest::newRow("só o Novo Testamento, parcial") << "sem ot" << true << 0 << "Importação parcial";
}

void TesteConstrutor::moduloDanificado()
{
    QFETCH(QString, dano);
    QFETCH(bool, parcial);
    QFETCH(int, saida);
    QFETCH(QString, mensagem);
    if (m_modulo.isEmpty()) QSKIP("módulo de teste ausente");

    QTemporaryDir raiz;
    QVERIFY(raiz.isValid());
    const QDir dir(raiz.path());
    QVERIFY(dir.mkdir(QStringLiteral("tmp")));
    // The damage goes on a copy, never on the shared tree.
    const QString arvore = copiaModulo(dir.filePath(QStringLiteral("arvore")));
    QVERIFY(!arvore.isEmpty());
    const QDir dados(arvore + QStringLiteral("/modules/texts/ztext/porblivre"));
    // For example, "nt.bzz metade" splits into the file nt.bzz and the method metade.
    const QStringList partes = dano.split(QLatin1Char(' '));
    if (dano == QLatin1String("sem ot")) {
        // Removes all three Old Testament files.
        for (const char* a : {"ot.bzs", "ot.bzv", "ot.bzz"})
            QVERIFY(QFile::remove(dados.filePath(QString::fromLatin1(a))));
    } else {
        QFile f(dados.filePath(partes[0]));
        QVERIFY(f.open(QIODevice::ReadWrite));
        const qint64 tamanho = f.size();
        if (partes[1] == QLatin1String("metade")) {
            // Cuts the file to half its length.
            QVERIFY(f.resize(tamanho / 2));
        } else {
            // Overwritten from a quarter of the file on, as a failing copy leaves it.
            QByteArray lixo(tamanho - tamanho / 4, Qt::Uninitialized);
            // The fixed seed makes every run write the same bytes.
            QRandomGenerator gerador(42);
            for (char& c : lixo)
                c = char(gerador.bounded(256));
            QVERIFY(f.seek(tamanho / 4));
            QCOMPARE(f.write(lixo), lixo.size());
        }
    }
    const QString zip = dir.filePath(QStringLiteral("modulo.zip"));
    // The damaged tree is zipped again as the tool's input.
    QVERIFY(Grava(zip, ZipTeste(EntradasDaPasta(arvore))));
    const QString destino = dir.filePath(QStringLiteral("destino"));
    QStringList argumentos = {QStringLiteral("--modulo"),  zip,
                              QStringLiteral("--destino"), destino,
                              QStringLiteral("--senha"),   QStringLiteral("teste")};
    if (parcial) argumentos << QStringLiteral("--parcial");
    const Execucao e = roda(argumentos, dir.filePath(QStringLiteral("tmp")));

    QCOMPARE(e.codigo, saida);
    QVERIFY2((saida == 0 ? e.saida : e.erro).contains(mensagem), qPrintable(e.erro + e.saida));
    // Whatever the outcome, the unpacking folder is gone.
    QCOMPARE(Conteudo(dir.filePath(QStringLiteral("tmp"))), QStringList());
    if (saida != 0) {
        // The destination folder was this run's own: it goes too.
        QVERIFY(!QFileInfo::exists(destino));
        return;
    }
    // The database opens with the password given to the tool.
    const Resultado<> a = AbreBanco(QStringLiteral("parcial"), destino + QStringLiteral("/BibliaTessar.db"),
                                    QStringLiteral("teste"));
    QVERIFY2(a.ok(), qPrintable(a.erro()));
    const Resultado<QString> semTexto =
        PegaCampoSQL(QStringLiteral("select valor from moduloBiblia where chave = ?"),
                     QStringLiteral("valor"), {QStringLiteral("livrosSemTexto")}, QStringLiteral("parcial"));
    QVERIFY(semTexto.ok());
    // Every Old Testament book is listed as having no text, which makes 39 names.
    QCOMPARE(semTexto->split(QLatin1Char(',')).size(), 39);
    FechaBanco(QStringLiteral("parcial"));
}

void TesteConstrutor::marcacaoRemovidaETituloDeSalmoMantido()
{
    if (m_modulo.isEmpty()) QSKIP("módulo de teste ausente");
    if (QStandardPaths::findExecutable(QStringLiteral("imp2vs")).isEmpty())
        QSKIP("imp2vs ausente (libsword-utils)");
    QTemporaryDir raiz;
    QVERIFY(raiz.isValid());
    // A .conf that declares neither the markup nor any option filter.
    const QByteArray conf = "[Teste]\nModDrv=zText\nDataPath=./modules/texts/ztext/teste/\nCompressType=ZIP\n"
                            "BlockType=BOOK\nEncoding=UTF-8\nVersification=NRSV\n";
    const QString arvore = moduloDoTexto(
        raiz.path(), conf,
        {QStringLiteral("-z"), QStringLiteral("z"), QStringLiteral("-v"), QStringLiteral("NRSV")},
        [](QByteArray& imp) {
            // Genesis 1:1 mixes a loose title, Strong's word markup, a study note and an escaped
            // Strong's number around the words that must survive.
            TrocaEntrada(imp, "Genesis 1:1",
                         "<title>Cabeçalho solto</title><w lemma=\"strong:H7225 "
                         "strong:H1234\" morph=\"strongMorph:TH8799\">Palavra</w> "
                         "neutra<note type=\"study\">nota escondida</note> de "
                         "&lt;H2416&gt; teste.");
            // A canonical psalm title whose words must stay in the verse.
            TrocaEntrada(imp, "Psalms 23:1",
                         "<title type=\"psalm\" canonical=\"true\">Cântico de "
                         "teste:</title> <w lemma=\"strong:H1\">Primeira</w> "
                         "linha neutra.");
        });
    QVERIFY(!arvore.isEmpty());
    const QString destino = QDir(raiz.path()).filePath(QStringLiteral("destino"));
    const Execucao e = roda({QStringLiteral("--modulo"), arvore, QStringLiteral("--destino"), destino,
                             QStringLiteral("--senha"), QStringLiteral("teste")},
                            QString());
    QCOMPARE(e.codigo, 0);
    // The tool's report must mention the removed markup.
    QVERIFY2(e.saida.contains(QStringLiteral("Marcações removidas")), qPrintable(e.saida + e.erro));

    const QString cnx = QStringLiteral("marcacao");
    QVERIFY(AbreBanco(cnx, destino + QStringLiteral("/BibliaTessar.db"), QStringLiteral("teste")).ok());
    // Returns a verse's stored text, or an empty string if the query fails. Books are named by the
    // codes the database uses, such as GN and SL.
    auto texto = [&](const char* livro, int c, int v) {
        return PegaCampoSQL(
                   QStringLiteral(
                       "select texto from biblia where livro = ? and capitulo = ? and versiculo = ?"),
                   QStringLiteral("texto"), {QString::fromLatin1(livro), c, v}, cnx)
            .valorOu({});
    };
    // The loose title, the note and the escaped number are gone and the tagged word remains; the
    // stored text has a space at each end.
    QCOMPARE(texto("GN", 1, 1), QStringLiteral(" Palavra neutra de teste. "));
    // The psalm title's words join the verse.
    QCOMPARE(texto("SL", 23, 1), QStringLiteral(" Cântico de teste: Primeira linha neutra. "));
    // Nothing of the markup anywhere in the text.
    QCOMPARE(PegaInteiroSQL(
                 QStringLiteral("select count(*) from biblia where texto like '%<%' or texto like '%>%' "
                                "or texto like '%strong%' or texto like '%H7225%'"),
                 {}, cnx)
                 .valorOu(-1),
             0);
    FechaBanco(cnx);
}

void TesteConstrutor::livrosDeuterocanonicosFicamDeFora()
{
    if (m_modulo.isEmpty()) QSKIP("módulo de teste ausente");
    if (QStandardPaths::findExecutable(QStringLiteral("imp2vs")).isEmpty())
        QSKIP("imp2vs ausente (libsword-utils)");
    QTemporaryDir raiz;
    QVERIFY(raiz.isValid());
    // KJVA versification has room for Tobit, which the edit appends to the import text.
    const QByteArray conf = "[Teste]\nModDrv=zText\nDataPath=./modules/texts/ztext/teste/\nCompressType=ZIP\n"
                            "BlockType=BOOK\nEncoding=UTF-8\nSourceType=OSIS\nVersification=KJVA\n";
    const QString arvore = moduloDoTexto(
        raiz.path(), conf,
        {QStringLiteral("-z"), QStringLiteral("z"), QStringLiteral("-v"), QStringLiteral("KJVA")},
        [](QByteArray& imp) { imp += "$$$Tobit 1:1\nTexto neutro.\n"; });
    QVERIFY(!arvore.isEmpty());
    const Execucao e = roda({QStringLiteral("--modulo"), arvore, QStringLiteral("--destino"),
                             QDir(raiz.path()).filePath(QStringLiteral("destino")), QStringLiteral("--senha"),
                             QStringLiteral("teste")},
                            QString());
    QCOMPARE(e.codigo, 0);
    // Only the 66 books are imported, and the report lists what was left out, with Tobit among
    // them as Tob.
    QVERIFY2(e.saida.contains(QStringLiteral("66 livros")), qPrintable(e.saida + e.erro));
    QVERIFY2(e.saida.contains(QStringLiteral("ficaram de fora")) && e.saida.contains(QStringLiteral("Tob")),
             qPrintable(e.saida));
}

void TesteConstrutor::zipSemBitsDeTipoAceito()
{
    if (m_modulo.isEmpty()) QSKIP("módulo de teste ausente");
    QTemporaryDir raiz;
    QVERIFY(raiz.isValid());
    const QDir dir(raiz.path());
    QVERIFY(dir.mkdir(QStringLiteral("tmp")));
    const QString zip = dir.filePath(QStringLiteral("modulo.zip"));
    // Every entry is written with mode 0, so the zip carries no file-type bits.
    QVERIFY(Grava(zip, ZipTeste(EntradasDaPasta(m_modulo, 0))));
    const Execucao e =
        roda({QStringLiteral("--modulo"), zip, QStringLiteral("--destino"),
              dir.filePath(QStringLiteral("destino")), QStringLiteral("--senha"), QStringLiteral("teste")},
             dir.filePath(QStringLiteral("tmp")));
    QCOMPARE(e.codigo, 0);
    // The full module's verse count, printed with a dot grouping the thousands.
    QVERIFY2(e.saida.contains(QStringLiteral("31.104 versículos")), qPrintable(e.saida + e.erro));
    // The unpacking folder was emptied after the successful run.
    QCOMPARE(Conteudo(dir.filePath(QStringLiteral("tmp"))), QStringList());
}

void TesteConstrutor::interrupcaoNaoDeixaRestos()
{
    if (m_modulo.isEmpty()) QSKIP("módulo de teste ausente");
    // A number no process holds, so leftovers named after it belong to a dead run.
    const qint64 morto = PidMorto();
    QVERIFY(morto > 0);
    QTemporaryDir raiz;
    QVERIFY(raiz.isValid());
    const QDir dir(raiz.path());
    QVERIFY(dir.mkdir(QStringLiteral("tmp")) && dir.mkpath(QStringLiteral("destino/nova")));
    // Leftovers of a run that was killed: they go on the next start.
    QVERIFY(
        Grava(dir.filePath(QStringLiteral("destino/nova/.BibliaTessar.db.%1-0123abcd.tmp").arg(morto)), "x"));
    // A stale unpacking folder, with a subfolder inside so it is not empty.
    QVERIFY(dir.mkpath(QStringLiteral("tmp/bibliatessar-db-%1-AbC123/mods.d").arg(morto)));
    const QString zip = dir.filePath(QStringLiteral("modulo.zip"));
    QVERIFY(Grava(zip, ZipTeste(EntradasDaPasta(m_modulo))));

    // Runs twice into the same destino/nova; the second run finds the folder already there and
    // empty.
    for (const int sinal : {SIGTERM, SIGINT}) {
        QProcess p;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("TMPDIR"), dir.filePath(QStringLiteral("tmp")));
        p.setProcessEnvironment(ambiente);
        const QString destino = dir.filePath(QStringLiteral("destino/nova"));
        p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/bibliatessar-db"),
                {QStringLiteral("--modulo"), zip, QStringLiteral("--destino"), destino,
                 QStringLiteral("--senha"), QStringLiteral("teste")});
        QVERIFY(p.waitForStarted());
        // Interrupted once the module is unpacked (and the databases begun).
        // One reading of the folder per try: it can empty between two.
        auto desempacotando = [&] {
            const QStringList c = Conteudo(dir.filePath(QStringLiteral("tmp")));
            // True once the sorted listing's first entry is named after the process that is
            // running now.
            return !c.isEmpty() &&
                   c.first().startsWith(QStringLiteral("bibliatessar-db-%1-").arg(p.processId()));
        };
        // Waits up to 30 s for that folder before sending the signal.
        QTRY_VERIFY_WITH_TIMEOUT(desempacotando(), 30000);
        ::kill(pid_t(p.processId()), sinal);
        QVERIFY(p.waitForFinished(30000));
        // The tool is killed by the signal, so Qt reports a crash rather than an exit code.
        QCOMPARE(p.exitStatus(), QProcess::CrashExit);
        // Both the tool's own unpacking folder and the stale one are gone.
        QCOMPARE(Conteudo(dir.filePath(QStringLiteral("tmp"))), QStringList());
        // The folder existed before the run: it stays, empty.
        QCOMPARE(Conteudo(dir.filePath(QStringLiteral("destino"))), QStringList{QStringLiteral("nova")});
    }
}

QTEST_GUILESS_MAIN(TesteConstrutor)
#include "tst_construtor.moc"
