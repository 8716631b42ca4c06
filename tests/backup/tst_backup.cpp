/*
 * Backup and restore are tested end to end: each slot builds a fresh pair of encrypted databases
 * and picture files, backs them up to a zip with `FazBackup`, and checks the zip with
 * `VerificaBackup`. Restoring runs through `ExecutaRestauracao`, or through `PreparaRestauracao`,
 * and is finished by `ConcluiRestauracaoPendente`, the step a program start runs. The helpers dump
 * every row for comparison, read and rewrite zip entries with libzip to forge spoiled archives,
 * and tell which data generation a folder holds. The kill tests start this same binary with
 * `--filho` so that it loops backups or restores, shoot it down with SIGKILL at staggered moments,
 * and then check what is left.
 */
#include "backup/backup.h"
#include "banco/conexao.h"
#include "banco/esquema.h"
#include "support/ambiente.h"
#include "support/discocheio.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <csignal>
#include <zip.h>

namespace {

// Password for both fixture databases; the manifest must never contain it.
const QString kSenha = QStringLiteral("velutrino");
// A fixed moment, so the backup file name built from it can be predicted exactly.
const QDateTime kData(QDate(2026, 3, 14), QTime(9, 30));

// Binds the values by position, logs the SQL with its error on failure, and returns true when no
// error is left.
bool Executa(QSqlDatabase db, const QString& sql, const QVariantList& valores = {})
{
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant& v : valores)
        q.addBindValue(v);
    if (!q.exec()) qWarning() << sql << q.lastError().text();
    return !q.lastError().isValid();
}

// The same seed always gives the same bytes, which lets a slot recompute a lost picture's hash.
// Only `n / 4` whole words are filled, and every size used here is a multiple of 4.
QByteArray BytesAleatorios(qsizetype n, quint32 semente)
{
    QByteArray b(n, Qt::Uninitialized);
    QRandomGenerator g(semente);
    g.fillRange(reinterpret_cast<quint32*>(b.data()), n / 4);
    return b;
}

// BibliaTessar.db and syscfn.db in pasta: users (one login naming the generation), `estudos`
// studies, a picture kept in the database and one picture file per entry of `imagens`.
QString CriaDados(const QString& pasta, const QString& geracao, int estudos, const QStringList& imagens)
{
    // A named connection, so the fixture never touches the default connection the code under test
    // may use.
    const QString cnx = QStringLiteral("fixture");
    if (const QString e = CriaBancoTeste(pasta + QStringLiteral("BibliaTessar.db"), kSenha, cnx);
        !e.isEmpty())
        return e;
    {
        QSqlDatabase db = QSqlDatabase::database(cnx);
        // A single transaction wraps all inserts and is committed once all of them are done.
        db.transaction();
        // The second login is "geracao" plus the generation letter; `Geracao` reads the letter
        // back by skipping those 7 characters.
        Executa(db, QStringLiteral("insert into usuarios (codigo, login) values (1, 'ana'), (2, ?)"),
                {QStringLiteral("geracao") + geracao});
        // Prepared once and executed again with fresh bound values for each study.
        QSqlQuery q(db);
        q.prepare(QStringLiteral("insert into devocionais (codigo, usuario, tipo, data, assunto, texto) "
                                 "values (?, 1, 'E', '2026-01-01', ?, ?)"));
        for (int i = 1; i <= estudos; ++i) {
            q.addBindValue(i);
            q.addBindValue(QStringLiteral("Assunto %1 %2").arg(i).arg(geracao));
            q.addBindValue(QStringLiteral("Texto de exemplo do estudo %1, escrito só para o teste.").arg(i));
            if (!q.exec()) return q.lastError().text();
        }
        // Code 1 is the picture stored inside the database; the picture files get codes 2 onward
        // (`i + 2`).
        Executa(db, QStringLiteral("insert into imagens (codigo, path, imagem) values (1, '_interna', ?)"),
                {BytesAleatorios(4000, 7)});
        for (int i = 0; i < imagens.size(); ++i) {
            QFile f(imagens.at(i));
            if (!f.open(QIODevice::WriteOnly)) return f.errorString();
            // Each file is 600 KiB seeded with `i + 1`, so the first picture uses seed 1.
            f.write(BytesAleatorios(600 * 1024, quint32(i + 1)));
            Executa(db, QStringLiteral("insert into imagens (codigo, path) values (?, ?)"),
                    {i + 2, imagens.at(i)});
        }
        db.commit();
    }
    // Closed before the same connection name is reused for the configuration database.
    FechaBanco(cnx);
    if (const Resultado<> r = CriaBanco(cnx, pasta + QStringLiteral("syscfn.db"), kSenha); !r)
        return r.erro();
    {
        QSqlDatabase db = QSqlDatabase::database(cnx);
        Executa(db, QStringLiteral("create table sistema (chave text primary key, valor text)"));
        // The generation is stored here as well; `Geracao` compares it with the login to spot a
        // half-done restore.
        Executa(db, QStringLiteral("insert into sistema values ('versao', '25'), ('geracao', ?)"), {geracao});
    }
    FechaBanco(cnx);
    return {};
}

// Every row of every table, in a stable order.
QStringList Despejo(const QString& caminho)
{
    QStringList linhas;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("despejo"));
        db.setDatabaseName(caminho);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open()) return {QStringLiteral("ilegível")};
        const QStringList tabelas = db.tables();
        for (const QString& t : tabelas) {
            if (t == QLatin1String("segurancaBanco"))
                continue; // a new salt is fine; the hash is checked by opening
            QSqlQuery q(QStringLiteral("select * from \"%1\" order by rowid").arg(t), db);
            while (q.next()) {
                QStringList c;
                for (int i = 0; i < q.record().count(); ++i)
                    c << q.value(i).toString();
                linhas << t + QLatin1Char('|') + c.join(QLatin1Char('|'));
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("despejo"));
    return linhas;
}

QString Geracao(const QString& pasta)
{
    QString biblia;
    QString sistema;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("geracao"));
        db.setDatabaseName(pasta + QStringLiteral("BibliaTessar.db"));
        // The open is not checked: a missing file just returns no rows and leaves the string
        // empty.
        db.open();
        QSqlQuery q(QStringLiteral("select login from usuarios where codigo = 2"), db);
        if (q.next()) biblia = q.value(0).toString().mid(7);
        QSqlQuery i(QStringLiteral("PRAGMA integrity_check"), db);
        if (!i.next() || i.value(0).toString() != QLatin1String("ok")) biblia = QStringLiteral("danificado");
        db.close();
        db.setDatabaseName(pasta + QStringLiteral("syscfn.db"));
        db.open();
        QSqlQuery s(QStringLiteral("select valor from sistema where chave = 'geracao'"), db);
        if (s.next()) sistema = s.value(0).toString();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("geracao"));
    return biblia == sistema ? biblia : biblia + QStringLiteral("/") + sistema;
}

QByteArray Sha(const QString& arquivo)
{
    QFile f(arquivo);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Rewrites a backup with some entries replaced (and others dropped), the rest copied as they are.
bool ReescreveZip(const QString& de, const QString& para, const QMap<QString, QByteArray>& trocas)
{
    int erro = 0;
    zip_t* origem = zip_open(QFile::encodeName(de).constData(), ZIP_RDONLY, &erro);
    zip_t* destino = zip_open(QFile::encodeName(para).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
    if (!origem || !destino) return false;
    QList<QByteArray> guardados;
    const zip_int64_t n = zip_get_num_entries(origem, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const QString nome = QString::fromUtf8(zip_get_name(origem, zip_uint64_t(i), 0));
        QByteArray dados;
        if (trocas.contains(nome)) {
            dados = trocas.value(nome);
            if (dados.isNull()) continue; // dropped
        } else {
            zip_stat_t st;
            zip_stat_index(origem, zip_uint64_t(i), 0, &st);
            dados.resize(qsizetype(st.size));
            zip_file_t* f = zip_fopen_index(origem, zip_uint64_t(i), 0);
            zip_fread(f, dados.data(), st.size);
            zip_fclose(f);
        }
        guardados << dados;
        zip_source_t* s =
            zip_source_buffer(destino, guardados.last().constData(), zip_uint64_t(dados.size()), 0);
        zip_file_add(destino, nome.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8);
    }
    // The source is only read, so discarding it writes nothing.
    zip_discard(origem);
    // The new archive is written only here; the return value tells whether that write succeeded.
    return zip_close(destino) == 0;
}

QByteArray LeEntradaZip(const QString& arquivo, const QString& nome)
{
    int erro = 0;
    zip_t* z = zip_open(QFile::encodeName(arquivo).constData(), ZIP_RDONLY, &erro);
    zip_stat_t st;
    zip_stat(z, nome.toUtf8().constData(), 0, &st);
    QByteArray dados(qsizetype(st.size), Qt::Uninitialized);
    zip_file_t* f = zip_fopen(z, nome.toUtf8().constData(), 0);
    zip_fread(f, dados.data(), st.size);
    zip_fclose(f);
    zip_discard(z);
    return dados;
}

QStringList ArquivosDe(const QString& pasta)
{
    return QDir(pasta).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The child processes the kill tests shoot down.
int Filho(const QStringList& a)
{
    if (a.value(1) == QLatin1String("backup")) {
        for (int i = 0; i < 30; ++i) {
            OpcoesBackup o;
            o.caminhoBanco = a.value(2);
            o.pastaDestino = a.value(3);
            o.data = kData;
            if (!FazBackup(o)) return 3;
        }
        return 0;
    }
    if (a.value(1) == QLatin1String("restaura")) {
        QTemporaryDir ta;
        QTemporaryDir tb;
        const Resultado<ConteudoBackup> ca = VerificaBackup(a.value(3), ta.path(), true);
        const Resultado<ConteudoBackup> cb = VerificaBackup(a.value(4), tb.path(), true);
        if (!ca || !cb) return 4;
        std::fputs("pronto\n", stdout);
        std::fflush(stdout);
        for (int i = 0;; ++i) {
            if (!PreparaRestauracao(i % 2 ? *ca : *cb, a.value(2), a.value(5))) return 5;
            if (!ConcluiRestauracaoPendente(a.value(2))) return 6;
        }
    }
    return 2;
}

} // namespace

class TstBackup : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Assigning a new `QTemporaryDir` drops the previous one, which deletes the old folder
        // with it.
        QVERIFY(m_dir.emplace().isValid());
        m_dados = m_dir->path() + QStringLiteral("/Dados/");
        m_destino = m_dir->path() + QStringLiteral("/destino/");
        // One picture name contains a space.
        m_imagens = {m_dir->path() + QStringLiteral("/fig um.jpg"),
                     m_dir->path() + QStringLiteral("/fig2.png")};
        QDir().mkpath(m_dados);
        // Generation A with 200 studies; the "contagens" row of `recusa` depends on that count.
        QCOMPARE(CriaDados(m_dados, QStringLiteral("A"), 200, m_imagens), QString());
    }

    // 10,000 studies and pictures, backed up, changed, restored: every row as it was, the lost
    // picture back in the data folder and pointed at.
    void backupRestauraLinhasIdenticas()
    {
        QVERIFY(QFile::remove(m_dados + QStringLiteral("BibliaTessar.db")));
        QVERIFY(QFile::remove(m_dados + QStringLiteral("syscfn.db")));
        // Rebuilt with 10,000 studies in place of the 200 made by `init`.
        QCOMPARE(CriaDados(m_dados, QStringLiteral("A"), 10000, m_imagens), QString());
        const QString banco = m_dados + QStringLiteral("BibliaTessar.db");
        const QStringList antes = Despejo(banco);
        const QStringList sistemaAntes = Despejo(m_dados + QStringLiteral("syscfn.db"));

        QList<int> progresso;
        OpcoesBackup o;
        o.caminhoBanco = banco;
        o.pastaDestino = m_destino;
        o.data = kData;
        o.progresso = [&](int p, const QString&) { progresso << p; };
        const Resultado<BackupFeito> feito = FazBackup(o);
        QVERIFY2(feito, qPrintable(feito.erro()));
        QCOMPARE(feito->arquivo, m_destino + QStringLiteral("BibliaTessar-2026-03-14-0930.zip"));
        QCOMPARE(ArquivosDe(m_destino), QStringList{QStringLiteral("BibliaTessar-2026-03-14-0930.zip")});
        // The backup must not be readable by the group or by others.
        QCOMPARE(QFile::permissions(feito->arquivo) & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                 QFileDevice::Permissions());
        // Progress may repeat a value but never go back, and it must finish at 100.
        QVERIFY(std::is_sorted(progresso.begin(), progresso.end()));
        QCOMPARE(progresso.last(), 100);

        const Resultado<Manifesto> m = LeManifesto(feito->arquivo);
        QVERIFY2(m, qPrintable(m.erro()));
        QCOMPARE(m->usuarios, (QStringList{QStringLiteral("ana"), QStringLiteral("geracaoA")}));
        QCOMPARE(m->versaoBanco, VersaoBancoAtual);
        QCOMPARE(m->banco(QStringLiteral("BibliaTessar.db"))->linhas.value(QStringLiteral("devocionais")),
                 10000);
        QCOMPARE(m->imagens.size(), 2);
        QVERIFY(!m->automatico);
        // No secret: the archive holds the manifest, the two databases and the pictures only.
        const QByteArray manifesto = LeEntradaZip(feito->arquivo, NomeManifesto);
        QVERIFY(!manifesto.contains("Config.ini"));
        QVERIFY(!manifesto.contains(kSenha.toUtf8()));

        // Changes after the backup: rows gone, a user renamed, a picture file lost.
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("muda"));
            db.setDatabaseName(banco);
            QVERIFY(db.open());
            QVERIFY(Executa(db, QStringLiteral("delete from devocionais where codigo > 5000")));
            QVERIFY(Executa(db, QStringLiteral("update usuarios set login = 'outro' where codigo = 1")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("muda"));
        // The first picture file is deleted, so the restore has to write it again from the
        // archive.
        QVERIFY(QFile::remove(m_imagens.at(0)));

        QTemporaryDir extracao;
        const Resultado<ConteudoBackup> c = VerificaBackup(feito->arquivo, extracao.path(), true);
        QVERIFY2(c, qPrintable(c.erro()));
        OpcoesBackup seguranca;
        seguranca.caminhoBanco = banco;
        seguranca.pastaDestino = m_destino;
        // An hour later, so the safety backup gets a name different from the one being restored;
        // this is why 2 files are expected in the destination at the end.
        seguranca.data = kData.addSecs(3600);
        const QString pastaImagens = m_dir->path() + QStringLiteral("/Imagens/");
        const Resultado<BackupFeito> r = ExecutaRestauracao(*c, seguranca, pastaImagens);
        QVERIFY2(r, qPrintable(r.erro()));
        QVERIFY(r->manifesto.automatico);
        // The restore stays pending until `ConcluiRestauracaoPendente` runs; a second call has
        // nothing to finish and returns false.
        QVERIFY(RestauracaoPendente(banco));
        QCOMPARE(ConcluiRestauracaoPendente(banco), true);
        QVERIFY(!RestauracaoPendente(banco));
        QCOMPARE(ConcluiRestauracaoPendente(banco), false);

        QStringList esperado = antes;
        const QString lost = m_imagens.at(0);
        const QStringList imagensNovas = QDir(pastaImagens).entryList(QDir::Files);
        QCOMPARE(imagensNovas.size(), 1);
        const QString restaurada = pastaImagens + imagensNovas.first();
        QCOMPARE(Sha(restaurada),
                 QCryptographicHash::hash(BytesAleatorios(600 * 1024, 1), QCryptographicHash::Sha256));
        // The lost picture comes back under the images folder, so its row in the dump differs from
        // the old one only by the new path.
        esperado.replaceInStrings(lost, restaurada);
        QCOMPARE(Despejo(banco), esperado);
        QCOMPARE(Despejo(m_dados + QStringLiteral("syscfn.db")), sistemaAntes);
        // The program opens the restored database with its password.
        QVERIFY(AbreBanco(QStringLiteral("confere"), banco, kSenha));
        FechaBanco(QStringLiteral("confere"));
        // The data replaced was kept as an automatic backup.
        QCOMPARE(ArquivosDe(m_destino).size(), 2);
    }

    // Each row names a way to spoil the archive, the failure kind expected, and a piece of text
    // the message must contain.
    void recusa_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<int>("falha");
        QTest::addColumn<QString>("texto");
        QTest::newRow("texto qualquer") << "texto" << int(FalhaBackup::Estranho) << "não é um backup";
        QTest::newRow("zip sem manifesto")
            << "semManifesto" << int(FalhaBackup::Estranho) << "não é um backup";
        QTest::newRow("zip de outro programa")
            << "outroPrograma" << int(FalhaBackup::Estranho) << "não é um backup";
        QTest::newRow("zip cortado") << "cortado" << int(FalhaBackup::Danificado) << "danificado";
        QTest::newRow("banco alterado") << "bancoAlterado" << int(FalhaBackup::Danificado) << "danificado";
        QTest::newRow("falta uma imagem") << "semImagem" << int(FalhaBackup::Danificado) << "danificado";
        QTest::newRow("contagens erradas") << "contagens" << int(FalhaBackup::Danificado) << "danificado";
        QTest::newRow("banco danificado")
            << "bancoDanificado" << int(FalhaBackup::Danificado) << "danificado";
        QTest::newRow("versão mais nova")
            << "versaoNova" << int(FalhaBackup::VersaoNova) << "versão mais nova";
    }
    void recusa()
    {
        QFETCH(QString, tipo);
        QFETCH(int, falha);
        QFETCH(QString, texto);
        const QString banco = m_dados + QStringLiteral("BibliaTessar.db");
        OpcoesBackup o;
        o.caminhoBanco = banco;
        o.pastaDestino = m_destino;
        o.data = kData;
        const Resultado<BackupFeito> feito = FazBackup(o);
        QVERIFY2(feito, qPrintable(feito.erro()));
        const QString bom = feito->arquivo;
        const QString ruim = m_dir->path() + QStringLiteral("/ruim.zip");
        const QByteArray manifesto = LeEntradaZip(bom, NomeManifesto);
        const QByteArray bancoBytes = LeEntradaZip(bom, QStringLiteral("bancos/BibliaTessar.db"));

        if (tipo == QLatin1String("texto")) {
            QFile f(ruim);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("apenas um texto\n");
        } else if (tipo == QLatin1String("semManifesto")) {
            QVERIFY(ReescreveZip(bom, ruim, {{NomeManifesto, QByteArray()}}));
        } else if (tipo == QLatin1String("outroPrograma")) {
            QVERIFY(ReescreveZip(bom, ruim,
                                 {{NomeManifesto, QByteArray(manifesto).replace("Bíblia Tessar", "Outro")}}));
        } else if (tipo == QLatin1String("cortado")) {
            QFile f(bom);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QFile g(ruim);
            QVERIFY(g.open(QIODevice::WriteOnly));
            // Only the first two thirds are kept, which cuts off the end of the zip.
            g.write(f.read(f.size() * 2 / 3));
        } else if (tipo == QLatin1String("bancoAlterado")) {
            QByteArray b = bancoBytes;
            // Flips one byte 100 bytes before the end of the database entry, so its content no
            // longer matches the manifest.
            b[b.size() - 100] = char(b.at(b.size() - 100) ^ 0x5a);
            QVERIFY(ReescreveZip(bom, ruim, {{QStringLiteral("bancos/BibliaTessar.db"), b}}));
        } else if (tipo == QLatin1String("semImagem")) {
            const QString entrada = LeManifesto(bom)->imagens.first().entrada;
            QVERIFY(ReescreveZip(bom, ruim, {{entrada, QByteArray()}}));
        } else if (tipo == QLatin1String("contagens")) {
            QByteArray m = manifesto;
            // Checks that the text is there first, so `replace` really changes the count from 200
            // to 201.
            QVERIFY(m.contains("\"devocionais\": 200"));
            QVERIFY(ReescreveZip(
                bom, ruim, {{NomeManifesto, m.replace("\"devocionais\": 200", "\"devocionais\": 201")}}));
        } else if (tipo == QLatin1String("versaoNova")) {
            QByteArray m = manifesto;
            const QByteArray atual = "\"versaoBanco\": " + QByteArray::number(VersaoBancoAtual);
            const QByteArray nova = "\"versaoBanco\": " + QByteArray::number(VersaoBancoAtual + 1);
            QVERIFY(m.contains(atual));
            QVERIFY(ReescreveZip(bom, ruim, {{NomeManifesto, m.replace(atual, nova)}}));
        } else if (tipo == QLatin1String("bancoDanificado")) {
            // Damaged pages under a manifest that matches them: the integrity check must find it.
            const QString copia = m_dir->path() + QStringLiteral("/danificado.db");
            QVERIFY(QFile::copy(banco, copia));
            QCOMPARE(DanificaBanco(copia, kSenha), QString());
            QFile d(copia);
            QVERIFY(d.open(QIODevice::ReadOnly));
            const QByteArray danificado = d.readAll();
            // The size and SHA-256 are recomputed for the damaged file, so only the database
            // integrity check can catch it.
            Manifesto mm = *Manifesto::DeJson(manifesto);
            for (BancoNoBackup& bb : mm.bancos)
                if (bb.nome == QLatin1String("BibliaTessar.db")) {
                    bb.tamanho = danificado.size();
                    bb.sha256 = QString::fromLatin1(
                        QCryptographicHash::hash(danificado, QCryptographicHash::Sha256).toHex());
                }
            QVERIFY(ReescreveZip(
                bom, ruim,
                {{NomeManifesto, mm.json()}, {QStringLiteral("bancos/BibliaTessar.db"), danificado}}));
        }

        // Whatever the failure, the current rows stay exactly as they were and no restore is left
        // pending.
        const QStringList antes = Despejo(banco);
        QTemporaryDir extracao;
        FalhaBackup qual = FalhaBackup::Nenhuma;
        const Resultado<ConteudoBackup> c = VerificaBackup(ruim, extracao.path(), true, {}, nullptr, &qual);
        QVERIFY(!c);
        QCOMPARE(int(qual), falha);
        QVERIFY2(c.erro().contains(texto), qPrintable(c.erro()));
        QVERIFY(c.erro().contains(QStringLiteral("Os dados atuais não foram alterados")));
        QCOMPARE(Despejo(banco), antes);
        QVERIFY(!RestauracaoPendente(banco));
    }

    // A destination that runs out of room: said so, nothing left behind, the older backup intact.
    void destinoCheio()
    {
        OpcoesBackup o;
        o.caminhoBanco = m_dados + QStringLiteral("BibliaTessar.db");
        o.pastaDestino = m_destino;
        o.data = kData;
        const Resultado<BackupFeito> antigo = FazBackup(o);
        QVERIFY(antigo);
        const QByteArray shaAntigo = Sha(antigo->arquivo);
        o.data = kData.addDays(1);
        FalhaBackup qual = FalhaBackup::Nenhuma;
        o.tipoFalha = &qual;
        // Starts as a failure, so `r` already has a value before the full-disk scope assigns it.
        Resultado<BackupFeito> r = Falha(QString());
        {
            // Room for the temporary copies of the databases, not for the pictures in the zip.
            DiscoCheio cheio(900 * 1024);
            QVERIFY(cheio.ativo());
            r = FazBackup(o);
        }
        QVERIFY(!r);
        QCOMPARE(int(qual), int(FalhaBackup::DestinoCheio));
        QVERIFY2(r.erro().contains(QStringLiteral("Não há espaço suficiente")), qPrintable(r.erro()));
        // Only the older backup is there, with no partial zip or temporary file, and its hash is
        // unchanged.
        QCOMPARE(ArquivosDe(m_destino), QStringList{QFileInfo(antigo->arquivo).fileName()});
        QCOMPARE(Sha(antigo->arquivo), shaAntigo);
    }

    void cancelar()
    {
        std::atomic_bool cancela{false};
        OpcoesBackup o;
        o.caminhoBanco = m_dados + QStringLiteral("BibliaTessar.db");
        o.pastaDestino = m_destino;
        o.cancelar = &cancela;
        FalhaBackup qual = FalhaBackup::Nenhuma;
        o.tipoFalha = &qual;
        o.progresso = [&](int p, const QString&) {
            // Asks to cancel once progress reaches 40; the destination must end up with no files
            // at all, hidden ones included.
            if (p >= 40) cancela = true;
        };
        const Resultado<BackupFeito> r = FazBackup(o);
        QVERIFY(!r);
        QCOMPARE(int(qual), int(FalhaBackup::Cancelado));
        QVERIFY(ArquivosDe(m_destino).isEmpty());
    }

    // Automatic backups beyond the newest N go; one made by hand stays, however old.
    void mantemUltimosAutomaticos()
    {
        // Trace: one backup by hand 30 days earlier, then five automatic ones on days 0 to 4 with
        // 3 kept. Days 0 and 1 are removed, leaving the hand-made backup and days 2, 3 and 4.
        OpcoesBackup o;
        o.caminhoBanco = m_dados + QStringLiteral("BibliaTessar.db");
        o.pastaDestino = m_destino;
        o.data = kData.addDays(-30);
        QVERIFY(FazBackup(o)); // by hand, the oldest
        o.automatico = true;
        o.manterAutomaticos = 3;
        QStringList removidos;
        for (int i = 0; i < 5; ++i) {
            o.data = kData.addDays(i);
            const Resultado<BackupFeito> r = FazBackup(o);
            QVERIFY(r);
            removidos += r->removidos;
        }
        QCOMPARE(removidos.size(), 2);
        QCOMPARE(ArquivosDe(m_destino), (QStringList{QStringLiteral("BibliaTessar-2026-02-12-0930.zip"),
                                                     QStringLiteral("BibliaTessar-2026-03-16-0930.zip"),
                                                     QStringLiteral("BibliaTessar-2026-03-17-0930.zip"),
                                                     QStringLiteral("BibliaTessar-2026-03-18-0930.zip")}));
    }

    // kill -9 at any moment of a backup: a file under a backup's name is always a verified
    // backup, the older one is intact, and the leftovers go with the next backup.
    void killDuranteBackup()
    {
        const QString banco = m_dados + QStringLiteral("BibliaTessar.db");
        OpcoesBackup o;
        o.caminhoBanco = banco;
        o.pastaDestino = m_destino;
        o.data = kData.addDays(-1);
        const Resultado<BackupFeito> antigo = FazBackup(o);
        QVERIFY(antigo);
        const QByteArray shaAntigo = Sha(antigo->arquivo);
        // Accepts an optional "-digits" suffix, since the child makes its backups with one fixed
        // date.
        const QRegularExpression nomeFinal(
            QStringLiteral("^BibliaTessar-\\d{4}-\\d\\d-\\d\\d-\\d{4}(-\\d+)?\\.zip$"));
        for (int rodada = 0; rodada < 6; ++rodada) {
            QProcess filho;
            filho.setProcessEnvironment(AmbienteFilho());
            filho.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--filho"), QStringLiteral("backup"), banco, m_destino});
            QVERIFY(filho.waitForStarted());
            // The kill comes 150, 280, and so on up to 800 ms after start, so each of the six
            // rounds cuts the backup at a different point.
            QThread::msleep(150 + 130 * rodada);
            ::kill(pid_t(filho.processId()), SIGKILL);
            QVERIFY(filho.waitForFinished());
            for (const QString& a : ArquivosDe(m_destino)) {
                // Leftover temporary files are skipped here; every file under a final name must
                // verify.
                if (!nomeFinal.match(a).hasMatch()) continue;
                QTemporaryDir t;
                const Resultado<ConteudoBackup> v = VerificaBackup(m_destino + a, t.path(), false);
                QVERIFY2(v, qPrintable(a + QStringLiteral(": ") + v.erro()));
            }
            QCOMPARE(Sha(antigo->arquivo), shaAntigo);
        }
        // A new backup on a later day must clear the leftovers, after which only final names
        // remain.
        o.data = kData.addDays(5);
        QVERIFY(FazBackup(o));
        for (const QString& a : ArquivosDe(m_destino))
            QVERIFY2(nomeFinal.match(a).hasMatch(), qPrintable(a));
    }

    // kill -9 at any moment of a restore: after the next start the data is all old or all new.
    void killDuranteRestauracao()
    {
        const QString banco = m_dados + QStringLiteral("BibliaTessar.db");
        OpcoesBackup o;
        o.caminhoBanco = banco;
        o.pastaDestino = m_destino;
        o.data = kData;
        const Resultado<BackupFeito> a = FazBackup(o);
        QVERIFY(a);
        const QString outra = m_dir->path() + QStringLiteral("/outra/");
        QDir().mkpath(outra);
        // A second folder with generation B and 3,000 studies gives a backup that differs visibly
        // from A.
        QCOMPARE(CriaDados(outra, QStringLiteral("B"), 3000, {}), QString());
        o.caminhoBanco = outra + QStringLiteral("BibliaTessar.db");
        o.data = kData.addDays(1);
        const Resultado<BackupFeito> b = FazBackup(o);
        QVERIFY(b);

        for (int rodada = 0; rodada < 8; ++rodada) {
            QProcess filho;
            filho.setProcessEnvironment(AmbienteFilho());
            filho.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--filho"), QStringLiteral("restaura"), banco, a->arquivo, b->arquivo,
                         m_dir->path() + QStringLiteral("/Imagens/")});
            QVERIFY(filho.waitForStarted());
            // Waits up to 20 s for "pronto", so the kill falls inside the restore loop and not
            // inside verification.
            QVERIFY(filho.waitForReadyRead(20000));
            // 20 to 279 ms after "pronto", a different point in the restore loop each round.
            QThread::msleep(20 + 37 * rodada);
            ::kill(pid_t(filho.processId()), SIGKILL);
            QVERIFY(filho.waitForFinished());
            // The start-up step is run as the program runs it; after it, both databases must be
            // wholly A or wholly B.
            QVERIFY(ConcluiRestauracaoPendente(banco));
            const QString g = Geracao(m_dados);
            QVERIFY2(g == QLatin1String("A") || g == QLatin1String("B"), qPrintable(g));
            QVERIFY(!RestauracaoPendente(banco));
        }
    }

private:
    // The killed child's temporary folders stay inside the test's own.
    QProcessEnvironment AmbienteFilho() const
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        const QString tmp = m_dir->path() + QStringLiteral("/tmp");
        QDir().mkpath(tmp);
        e.insert(QStringLiteral("TMPDIR"), tmp);
        return e;
    }

    // Optional, so `init` can replace the folder for each slot.
    std::optional<QTemporaryDir> m_dir;
    QString m_dados;
    QString m_destino;
    QStringList m_imagens;
};

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // `--filho` is handled before QtTest sees the arguments; after `mid(1)`, index 1 holds the
    // mode.
    if (args.value(1) == QLatin1String("--filho")) return Filho(args.mid(1));
    TstBackup t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_backup.moc"
