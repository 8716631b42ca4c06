/*
 * Drives the backup window through its buttons and through the closing path, with dialogs and
 * modal windows answered by replies queued in RoteiroDialogos and RoteiroJanelas. init builds a
 * fresh data folder for every test. It holds a test Bible database with one user and two
 * devotionals, a sys database and the computer-scope configuration, and the program state is
 * pointed at it. Each test then builds a TfrmBackup and waits on its concluido signal, whose first
 * argument says whether the operation succeeded. The AoRestaurar hook only counts calls in
 * m_reinicios, and RaizesRemoviveis confines drive discovery to a media folder inside the test
 * folder.
 */
#include "backup/ui/frmbackup.h"
#include "base/estado.h"
#include "banco/conexao.h"
#include "banco/configuracoes.h"
#include "banco/sql.h"
#include "kit/dialogos.h"
#include "kit/janelamodal.h"
#include "support/ambiente.h"
#include "support/controles.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <pwd.h>
#include <unistd.h>

namespace {

// Returns true only when a concluido emission is recorded within 30 seconds and its first argument
// is true; on a timeout the && stops before last() is read.
bool Espera(TfrmBackup& j)
{
    QSignalSpy fim(&j, &TfrmBackup::concluido);
    return (fim.size() > 0 || fim.wait(30000)) && fim.last().at(0).toBool();
}

} // namespace

// Every slot gets a fresh fixture from init and loses it in cleanup, so no test sees another's
// files, configuration or scripted answers.
class TstFrmBackup : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // A new temporary data folder per test; if valido() is false the folder could not be made
        // and nothing after it can work.
        m_pasta = std::make_unique<PastaDadosTeste>();
        QVERIFY(m_pasta->valido());
        m_banco = m_pasta->caminho() + QStringLiteral("Dados/BibliaTessar.db");
        QDir().mkpath(m_pasta->caminho() + QStringLiteral("Dados"));
        // An empty string from CriaBancoTeste means the test database was created; any other text
        // is the error, shown by the failed comparison.
        QCOMPARE(CriaBancoTeste(m_banco), QString());
        QVERIFY(CriaBanco(QStringLiteral("sys"), m_pasta->caminho() + QStringLiteral("Dados/syscfn.db"),
                          QStringLiteral("velutrino")));
        FechaBanco(QStringLiteral("sys"));
        // One user, ANA, with two devotionals: the restore test expects exactly these in a
        // backup's summary ("Usuários: ANA", "Estudos e devocionais: 2").
        QVERIFY(ExecutaSQL(QStringLiteral("insert into usuarios (codigo, login) values (1, 'ANA')")));
        QVERIFY(ExecutaSQL(
            QStringLiteral("insert into devocionais (codigo, usuario, assunto) values (1, 1, 'Um'), "
                           "(2, 1, 'Dois')")));
        // State and configuration are reset before being pointed at the new folder, so values left
        // by the previous test cannot carry over.
        Estado() = EstadoPrograma();
        Config().limpa();
        Estado().PastaDados = m_pasta->caminho();
        Estado().CaminhoBanco = m_banco;
        // The computer-scope configuration must exist and be loaded before any window reads
        // settings such as PastaBackup.
        QVERIFY(GaranteConfigComputador());
        QVERIFY(CarregaConfiguracoes(EscopoConfig::Computador));
        // Dialogs and modal windows go through scripted queues; Limpa drops answers and records
        // left by the previous test.
        RoteiroDialogos::Ativa();
        RoteiroDialogos::Limpa();
        RoteiroJanelas::Ativa();
        RoteiroJanelas::Limpa();
        m_reinicios = 0;
        // Restore calls this hook in place of a restart; counting calls lets the restore test
        // require exactly one, and only on a confirmed restore.
        TfrmBackup::AoRestaurar() = [this] { ++m_reinicios; };
        // Removable drives are searched for only under the test folder's media directory, so
        // drives attached to the machine cannot change the destination list.
        TfrmBackup::RaizesRemoviveis() = {m_pasta->caminho() + QStringLiteral("media")};
    }
    void cleanup()
    {
        // The Bible connection is closed before the folder is removed, so the database file is not
        // held open while its folder is deleted.
        FechaBanco(cnxBiblia);
        m_pasta.reset();
    }

    // A drive mounted for the user comes first; then the folder used last; then the default.
    void destinosOferecidos()
    {
        // A drive path as mounted for the current user: the media root, the login name from the
        // password database, then the volume name.
        const QString drive = m_pasta->caminho() + QStringLiteral("media/") +
                              QString::fromLocal8Bit(::getpwuid(::getuid())->pw_name) +
                              QStringLiteral("/PENDRIVE");
        QVERIFY(QDir().mkpath(drive));
        // Records a last-used folder so the window has all three kinds of destination to offer.
        QVERIFY(GravaConfiguracao(Configuracao::PastaBackup, m_pasta->caminho() + QStringLiteral("usada")));
        TfrmBackup j;
        BT_CONTROLE(cb, QComboBox, &j, "cbDestino");
        // Three entries in this order: the drive, the last-used folder, then the default Backups
        // folder under the data folder; a manual backup preselects the drive.
        QCOMPARE(cb->count(), 3);
        QCOMPARE(cb->itemText(0), drive);
        QCOMPARE(cb->itemText(1), m_pasta->caminho() + QStringLiteral("usada"));
        QCOMPARE(cb->itemText(2), m_pasta->caminho() + QStringLiteral("Backups"));
        QCOMPARE(cb->currentText(), drive);
        // On closing, the folder used last.
        TfrmBackup aoSair(nullptr, TfrmBackup::Modo::AoSair);
        QCOMPARE(aoSair.cbDestino()->currentText(), m_pasta->caminho() + QStringLiteral("usada"));
    }

    // Done only after verification, said with place and size; the folder is remembered.
    void backupPeloBotao()
    {
        TfrmBackup j;
        const QString destino = m_pasta->caminho() + QStringLiteral("destino");
        // A path that does not exist yet; the one archive found there afterwards shows the backup
        // created it.
        j.cbDestino()->setEditText(destino);
        BT_CONTROLE(btnBackup, QPushButton, &j, "btnBackup");
        BT_CONTROLE(btnCancelar, QPushButton, &j, "btnCancelar");
        // Cancel is enabled only while a backup runs: disabled before the click, enabled during
        // it, while Backup is disabled.
        QVERIFY(!btnCancelar->isEnabled());
        QSignalSpy fim(&j, &TfrmBackup::concluido);
        btnBackup->click();
        // The backup runs asynchronously: right after the click it is still in progress, which is
        // why the signal is awaited.
        QVERIFY(j.emAndamento());
        QVERIFY(btnCancelar->isEnabled() && !btnBackup->isEnabled());
        QVERIFY(fim.wait(30000));
        QCOMPARE(fim.last().at(0).toBool(), true);
        const QStringList arquivos = QDir(destino).entryList(QDir::Files);
        QCOMPARE(arquivos.size(), 1);
        // The result label gives the archive's full path and then its size in parentheses.
        QVERIFY2(j.lbResultado()->text().startsWith(QStringLiteral("Backup concluído: ") + destino +
                                                    QLatin1Char('/') + arquivos.first() +
                                                    QStringLiteral(" (")),
                 qPrintable(j.lbResultado()->text()));
        QCOMPARE(j.pbProgresso()->value(), 100);
        // A successful manual backup stores its folder as PastaBackup, the folder the closing mode
        // then preselects.
        QCOMPARE(Config().texto(Configuracao::PastaBackup), destino);
        // Backups started from the button are marked as not automatic in their manifest.
        QVERIFY(!LeManifesto(destino + QLatin1Char('/') + arquivos.first())->automatico);
        // On the button path, success is reported only in the window's label, with no message box.
        QVERIFY(RoteiroDialogos::Mensagens().isEmpty());
    }

    // The question on closing: the backup runs with its window; a failure is said and answers false.
    void aoSair_data()
    {
        QTest::addColumn<bool>("destinoValido");
        QTest::newRow("verificado") << true;
        QTest::newRow("falhou") << false;
    }
    void aoSair()
    {
        QFETCH(bool, destinoValido);
        QString destino = m_pasta->caminho() + QStringLiteral("auto");
        if (!destinoValido) {
            // A file where the folder should be.
            QFile f(destino);
            // A plain file at the destination path makes creating the folder fail, which gives the
            // failure row.
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QVERIFY(GravaConfiguracao(Configuracao::PastaBackup, destino));
        // The window opened by ExecutaBackupAoSair is handed to this script instead of a user: it
        // starts the backup, waits for its end and returns the dialog's result as its exec result.
        RoteiroJanelas::Enfileira([](QDialog& d) {
            auto& j = static_cast<TfrmBackup&>(d);
            j.FazBackup();
            Espera(j);
            return j.result();
        });
        // With no parent window, ExecutaBackupAoSair returns whether the backup was made.
        QCOMPARE(ExecutaBackupAoSair(nullptr), destinoValido);
        // In both rows exactly one modal window, the backup window, was shown.
        QCOMPARE(RoteiroJanelas::Mostradas(), QStringList{QStringLiteral("frmBackup")});
        if (destinoValido) {
            const QStringList arquivos = QDir(destino).entryList(QDir::Files);
            QCOMPARE(arquivos.size(), 1);
            // Backups taken on closing are marked automatic in their manifest.
            QVERIFY(LeManifesto(destino + QLatin1Char('/') + arquivos.first())->automatico);
            // Unlike the button path, closing reports success with one message box.
            QCOMPARE(RoteiroDialogos::Mensagens().size(), 1);
            QVERIFY(
                RoteiroDialogos::Mensagens().first().texto.startsWith(QStringLiteral("Backup concluído: ")));
        } else {
            QCOMPARE(RoteiroDialogos::Mensagens().size(), 1);
            // A failure is one error box whose text says the backup was not made.
            QCOMPARE(RoteiroDialogos::Mensagens().first().flags, mbErro);
            QVERIFY(RoteiroDialogos::Mensagens().first().texto.contains(QStringLiteral("não</b> foi feito")));
        }
    }

    // Restore: a bad file is refused with its reason; a good one shows what it holds, asks, and
    // only on "Sim" saves the current data and prepares the swap for the restart.
    void restauracao_data()
    {
        QTest::addColumn<QString>("arquivo");
        QTest::addColumn<int>("resposta");
        QTest::addColumn<bool>("restaurado");
        // Only a good file confirmed with mrSim should end with concluido(true); a bad file is
        // refused before any question.
        QTest::newRow("arquivo estranho") << "estranho" << int(mrSim) << false;
        QTest::newRow("não confirmada") << "bom" << int(mrNao) << false;
        QTest::newRow("confirmada") << "bom" << int(mrSim) << true;
    }
    void restauracao()
    {
        QFETCH(QString, arquivo);
        QFETCH(int, resposta);
        QFETCH(bool, restaurado);
        const QString destino = m_pasta->caminho() + QStringLiteral("destino");
        OpcoesBackup o;
        o.caminhoBanco = m_banco;
        o.pastaDestino = destino;
        o.data = QDateTime(QDate(2026, 2, 1), QTime(8, 15));
        // A real backup of the test database made directly through the backup function, with a
        // fixed time so the confirmation text can be checked for it.
        const Resultado<BackupFeito> bom = FazBackup(o);
        QVERIFY(bom);
        QString escolhido = bom->arquivo;
        if (arquivo == QLatin1String("estranho")) {
            // A .zip file that starts with the zip signature letters but holds nothing else; it
            // must be refused as not a backup.
            escolhido = m_pasta->caminho() + QStringLiteral("estranho.zip");
            QFile f(escolhido);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("PK nada");
        }

        TfrmBackup j;
        j.cbDestino()->setEditText(destino);
        // Scripted answers in order: the file picked in the open dialog, the reply to the
        // confirmation question, then OK for a following message.
        RoteiroDialogos::RespondeArquivo(escolhido);
        RoteiroDialogos::RespondeMensagem(resposta);
        RoteiroDialogos::RespondeMensagem(mrOk);
        QSignalSpy fim(&j, &TfrmBackup::concluido);
        BT_CONTROLE(btnRestaurar, QPushButton, &j, "btnRestaurar");
        btnRestaurar->click();
        // Polls for up to 30 seconds, running the event loop, until concluido has been emitted at
        // least once.
        QTRY_VERIFY_WITH_TIMEOUT(!fim.isEmpty(), 30000);
        QCOMPARE(fim.last().at(0).toBool(), restaurado);
        const QList<MensagemMostrada>& m = RoteiroDialogos::Mensagens();
        if (arquivo == QLatin1String("estranho")) {
            // A bad file stops before the question: one message, giving the reason.
            QCOMPARE(m.size(), 1);
            QVERIFY2(m.first().texto.contains(QStringLiteral("não é um backup da Bíblia Tessar")),
                     qPrintable(m.first().texto));
        } else {
            QCOMPARE(m.first().titulo, QStringLiteral("Restaurar Backup"));
            // The question is a yes/no with question icon and mbSegundoBotao set.
            QCOMPARE(m.first().flags, mbSimNao | mbPergunta | mbSegundoBotao);
            // The question shows the fixed backup time as day/month/year hour:minute, the user
            // list and the devotional count.
            for (const QString& parte : {QStringLiteral("01/02/2026 08:15"), QStringLiteral("Usuários: ANA"),
                                         QStringLiteral("Estudos e devocionais: 2")})
                QVERIFY2(m.first().texto.contains(parte), qPrintable(m.first().texto));
        }
        // Only a confirmed restore leaves a swap pending for the database, as reported by
        // RestauracaoPendente.
        QCOMPARE(RestauracaoPendente(m_banco), restaurado);
        QCOMPARE(m_reinicios, restaurado ? 1 : 0);
        // The data replaced was kept as an automatic backup beside the chosen one.
        QCOMPARE(QDir(destino).entryList(QDir::Files).size(), restaurado ? 2 : 1);
    }

private:
    // Owned per test; resetting it in cleanup removes the folder.
    std::unique_ptr<PastaDadosTeste> m_pasta;
    // Path of the test Bible database inside the per-test folder.
    QString m_banco;
    // Calls of the AoRestaurar hook in the current test.
    int m_reinicios = 0;
};

// Creates the QApplication the widgets need and runs every slot.
QTEST_MAIN(TstFrmBackup)
#include "tst_frmbackup.moc"
