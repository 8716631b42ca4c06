// The backup window and the restore confirmation with neutral sample data, saved as pictures
// for docs/capturas:  backup_demonstracao <folder for the pictures>
#include "backup/ui/frmbackup.h"
#include "base/estado.h"
#include "banco/conexao.h"
#include "banco/configuracoes.h"
#include "banco/sql.h"
#include "support/ambiente.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QTimer>

// Exits with 2 without the picture folder argument and with 1 when setup fails or a picture is not
// saved.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString saida = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + QLatin1Char('/');
    PastaDadosTeste pasta;
    const QString banco = pasta.caminho() + QStringLiteral("Dados/BibliaTessar.db");
    QDir().mkpath(pasta.caminho() + QStringLiteral("Dados"));
    if (!CriaBancoTeste(banco).isEmpty()) return 1;
    (void)CriaBanco(QStringLiteral("sys"), pasta.caminho() + QStringLiteral("Dados/syscfn.db"),
                    QStringLiteral("velutrino"));
    FechaBanco(QStringLiteral("sys"));
    (void)ExecutaSQL(QStringLiteral("insert into usuarios (codigo, login) values (1, 'ANA'), (2, 'PEDRO')"));
    for (int i = 1; i <= 120; ++i)
        (void)ExecutaSQL(
            QStringLiteral("insert into devocionais (codigo, usuario, assunto) values (?, 1, ?)"),
            {i, QStringLiteral("Estudo %1").arg(i)});
    for (int i = 1; i <= 14; ++i)
        (void)ExecutaSQL(QStringLiteral("insert into oracoes (codigo, usuario, descricao) values (?, 2, ?)"),
                         {i, QStringLiteral("Pedido %1").arg(i)});
    Estado().PastaDados = pasta.caminho();
    Estado().CaminhoBanco = banco;
    (void)GaranteConfigComputador();
    (void)CarregaConfiguracoes(EscopoConfig::Computador);
    // No removable drives are offered, and restoring runs no extra action afterwards.
    TfrmBackup::RaizesRemoviveis() = {};
    TfrmBackup::AoRestaurar() = [] {};

    TfrmBackup janela;
    const QString destino = QStringLiteral("/media/ana/PENDRIVE/Backups");
    janela.cbDestino()->setEditText(pasta.caminho() + QStringLiteral("Backups"));
    janela.show();
    QEventLoop espera;
    // This loop ends each time the window reports it has finished; it is used once for the backup
    // and once for the restore.
    QObject::connect(&janela, &TfrmBackup::concluido, &espera, &QEventLoop::quit);
    janela.FazBackup();
    espera.exec();
    // The place as a user would see it (a pen drive), not the temporary folder of the run.
    janela.lbResultado()->setText(
        janela.lbResultado()->text().replace(pasta.caminho() + QStringLiteral("Backups"), destino));
    janela.cbDestino()->setEditText(destino);
    app.processEvents();
    if (!janela.grab().save(saida + QStringLiteral("backup.png"))) return 1;

    const QString arquivo =
        QDir(pasta.caminho() + QStringLiteral("Backups")).entryInfoList(QDir::Files).value(0).filePath();
    // The confirmation is a modal box: pictured, then answered "Não".
    QTimer pega;
    pega.setInterval(100);
    QObject::connect(&pega, &QTimer::timeout, [&] {
        QWidget* caixa = QApplication::activeModalWidget();
        if (!caixa || caixa == &janela) return;
        pega.stop();
        caixa->grab().save(saida + QStringLiteral("restaurar-confirmacao.png"));
        caixa->close();
    });
    pega.start();
    janela.RestauraArquivo(arquivo);
    espera.exec();
    // Success is judged only by the confirmation picture being on disk.
    return QFile::exists(saida + QStringLiteral("restaurar-confirmacao.png")) ? 0 : 1;
}
