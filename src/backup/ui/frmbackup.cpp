/*
 * Offers a modal window that writes a backup to a chosen folder or restores one, and drives the
 * same backup automatically when the program closes. Each job runs on its own QThread created by
 * roda. Progress comes back through queued calls guarded by a QPointer. When the thread finishes,
 * terminou deletes it and runs the continuation stored in m_aoTerminar. A restore is chained in
 * two jobs: first VerificaBackup, then the user's confirmation, then ExecutaRestauracao, and
 * finally AoRestaurar restarts the program. m_cancelar is a fresh shared atomic for every job, so
 * a cancel never carries over to the next one.
 */
#include "backup/ui/frmbackup.h"

#include "base/configuracoes.h"
#include "base/estado.h"
#include "base/relogio.h"
#include "base/sistema.h"
#include "banco/configuracoes.h"
#include "kit/dialogos.h"
#include "kit/frmajuda.h"
#include "kit/janelamodal.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kTitulo = QStringLiteral("Backup da Bíblia Tessar");
const QString kTituloRestaurar = QStringLiteral("Restaurar Backup");

// The tables a person knows by name, in the order the confirmation lists them.
const QList<QPair<QString, QString>>& TabelasConhecidas()
{
    // The list order, not the alphabetical order of the manifest's map, decides the order of lines
    // in the confirmation.
    static const QList<QPair<QString, QString>> t{
        {QStringLiteral("devocionais"), QStringLiteral("Estudos e devocionais")},
        {QStringLiteral("oracoes"), QStringLiteral("Orações")},
        {QStringLiteral("anotacoes"), QStringLiteral("Anotações")},
        {QStringLiteral("destaques"), QStringLiteral("Destaques")},
        {QStringLiteral("favoritos"), QStringLiteral("Favoritos")},
        {QStringLiteral("compromissos"), QStringLiteral("Compromissos")},
        {QStringLiteral("imagens"), QStringLiteral("Imagens")},
    };
    return t;
}

QString TextoConfirmacao(const Manifesto& m)
{
    const QLocale pt(QLocale::Portuguese, QLocale::Brazil);
    const BancoNoBackup* b = m.banco(QStringLiteral("BibliaTessar.db"));
    QStringList linhas;
    linhas << QStringLiteral("Deseja restaurar o backup de <b>%1</b>?")
                  .arg(m.data.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    linhas << QString();
    linhas << QStringLiteral("Usuários: %1")
                  .arg(m.usuarios.isEmpty() ? QStringLiteral("-") : m.usuarios.join(QStringLiteral(", ")));
    // Tables missing from the manifest produce no line. The match ignores case and the first match
    // wins, so a row "Oracoes" = 1234 becomes "Orações: 1.234" with the Brazilian group separator.
    for (const auto& [tabela, nome] : TabelasConhecidas()) {
        for (auto it = b->linhas.cbegin(); it != b->linhas.cend(); ++it)
            if (it.key().compare(tabela, Qt::CaseInsensitive) == 0) {
                linhas << nome + QStringLiteral(": ") + pt.toString(it.value());
                break;
            }
    }
    // The picture line appears only when the backup holds picture files.
    if (!m.imagens.isEmpty())
        linhas << QStringLiteral("Arquivos de imagem: %1").arg(pt.toString(qsizetype(m.imagens.size())));
    linhas << QStringLiteral("Feito pela versão %1 da Bíblia Tessar (banco de dados versão %2)")
                  .arg(m.versaoPrograma)
                  .arg(m.versaoBanco);
    linhas << QString();
    linhas << QStringLiteral(
        "Os dados atuais serão substituídos pelos do backup (antes disso eles são guardados "
        "num backup automático) e a <b>Bíblia Tessar</b> será reiniciada.");
    return linhas.join(QLatin1Char('\n'));
}

} // namespace

TfrmBackup::EscolhaPasta& TfrmBackup::EscolhePasta()
{
    // The chooser is returned by reference, so it can be replaced. The default returns an empty
    // string while RoteiroDialogos is active, and procuraPasta treats that as no choice.
    static EscolhaPasta escolha = [](QWidget* pai, const QString& inicial) {
        // A test never blocks on a dialog.
        if (RoteiroDialogos::Ativo()) return QString();
        return QFileDialog::getExistingDirectory(pai, QStringLiteral("Pasta do backup"), inicial);
    };
    return escolha;
}

std::function<void()>& TfrmBackup::AoRestaurar()
{
    // The zero-delay timer runs the restart from the event loop, after the current handler and its
    // accept() have returned.
    static std::function<void()> acao = [] { QTimer::singleShot(0, qApp, [] { ReiniciaPrograma(); }); };
    return acao;
}

QStringList& TfrmBackup::RaizesRemoviveis()
{
    // These roots are handed to DrivesRemoviveis by preencheDestinos and can be replaced through
    // the returned reference.
    static QStringList raizes{QStringLiteral("/media"), QStringLiteral("/run/media")};
    return raizes;
}

// preencheDestinos and atualizaBotoes run last because they touch controls built above.
TfrmBackup::TfrmBackup(QWidget* parent, Modo modo) : TfrmBaseModal(parent), m_modo(modo)
{
    setObjectName(QStringLiteral("frmBackup"));
    setWindowTitle(kTitulo);
    DefineAjuda(this, 0, QStringLiteral("backup"));
    lbDescricaoTela()->setText(QStringLiteral("Cópia de segurança dos dados da Bíblia Tessar"));
    // Room for the wrapped texts: the place of a finished backup is a long line.
    setMinimumSize(620, 330);

    auto* layout = new QVBoxLayout(pnlFundo());
    auto* rotulo = new QLabel(QStringLiteral("&Pasta de destino do backup:"), pnlFundo());
    layout->addWidget(rotulo);
    auto* linha = new QHBoxLayout;
    m_cbDestino = new QComboBox(pnlFundo());
    m_cbDestino->setObjectName(QStringLiteral("cbDestino"));
    m_cbDestino->setEditable(true);
    m_cbDestino->setToolTip(
        QStringLiteral("Pasta onde o arquivo de backup será gravado. Um pendrive ou disco "
                       "externo conectado aparece primeiro."));
    rotulo->setBuddy(m_cbDestino);
    linha->addWidget(m_cbDestino, 1);
    m_btnProcurar = new QToolButton(pnlFundo());
    m_btnProcurar->setObjectName(QStringLiteral("btnProcurar"));
    m_btnProcurar->setText(QStringLiteral("..."));
    m_btnProcurar->setToolTip(QStringLiteral("Clique para escolher a pasta do backup"));
    linha->addWidget(m_btnProcurar);
    layout->addLayout(linha);

    auto* dica =
        new QLabel(QStringLiteral("O backup guarda os dois bancos de dados e as imagens num arquivo "
                                  "BibliaTessar-AAAA-MM-DD-HHMM.zip. O programa pode continuar aberto "
                                  "enquanto ele é feito."),
                   pnlFundo());
    dica->setWordWrap(true);
    layout->addWidget(dica);

    m_lbEtapa = new QLabel(pnlFundo());
    m_lbEtapa->setObjectName(QStringLiteral("lbEtapa"));
    layout->addWidget(m_lbEtapa);
    m_pbProgresso = new QProgressBar(pnlFundo());
    m_pbProgresso->setObjectName(QStringLiteral("pbProgresso"));
    m_pbProgresso->setRange(0, 100);
    m_pbProgresso->setValue(0);
    layout->addWidget(m_pbProgresso);
    m_lbResultado = new QLabel(pnlFundo());
    m_lbResultado->setObjectName(QStringLiteral("lbResultado"));
    m_lbResultado->setWordWrap(true);
    m_lbResultado->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_lbResultado);
    layout->addStretch(1);

    m_btnBackup = new QPushButton(QStringLiteral("&Fazer Backup"), this);
    m_btnBackup->setObjectName(QStringLiteral("btnBackup"));
    m_btnBackup->setToolTip(QStringLiteral("Clique para gravar um backup na pasta escolhida"));
    m_btnRestaurar = new QPushButton(QStringLiteral("&Restaurar Backup"), this);
    m_btnRestaurar->setObjectName(QStringLiteral("btnRestaurar"));
    m_btnRestaurar->setToolTip(
        QStringLiteral("Clique para escolher um arquivo de backup e restaurar os dados dele"));
    m_btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    m_btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    adicionaBotao(m_btnBackup);
    adicionaBotao(m_btnRestaurar);
    adicionaBotao(m_btnCancelar);
    // Only the window mode can restore. The closing mode only makes a backup.
    m_btnRestaurar->setVisible(m_modo == Modo::Janela);

    connect(m_btnProcurar, &QToolButton::clicked, this, [this] { procuraPasta(); });
    // The call goes to the member FazBackup, which prepares options and a thread, not to the free
    // function of the same name.
    connect(m_btnBackup, &QPushButton::clicked, this, [this] { FazBackup(); });
    connect(m_btnRestaurar, &QPushButton::clicked, this, [this] { RestauraBackup(); });
    connect(m_btnCancelar, &QPushButton::clicked, this, [this] { Cancela(); });

    preencheDestinos();
    atualizaBotoes();
}

TfrmBackup::~TfrmBackup()
{
    // The worker reads the atomic through a raw pointer taken from m_cancelar. Cancelling and
    // waiting here keep the worker from outliving that member.
    if (m_trabalho) {
        if (m_cancelar) *m_cancelar = true;
        m_trabalho->wait();
        delete m_trabalho;
    }
}

void TfrmBackup::preencheDestinos()
{
    // Removable drives come first, then the remembered folder, then the default one; in closing
    // mode the remembered folder goes to the front. removeDuplicates keeps the earliest copy, so a
    // remembered drive stays where it first appears.
    QStringList pastas = DrivesRemoviveis(RaizesRemoviveis());
    const QString lembrada = Config().texto(Configuracao::PastaBackup);
    // On closing the backup goes where the last one went; the window offers a drive first.
    if (!lembrada.isEmpty()) {
        if (m_modo == Modo::AoSair)
            pastas.prepend(QDir::cleanPath(lembrada));
        else
            pastas << QDir::cleanPath(lembrada);
    }
    // cleanPath drops the trailing slash of the default "Backups/" folder, so it compares equal to
    // a remembered path stored without one.
    pastas << QDir::cleanPath(PastaBackupPadrao(Estado().PastaDados));
    pastas.removeDuplicates();
    m_cbDestino->clear();
    m_cbDestino->addItems(pastas);
    m_cbDestino->setCurrentIndex(0);
}

QString TfrmBackup::pastaEscolhida() const
{
    return m_cbDestino->currentText().trimmed();
}

void TfrmBackup::procuraPasta()
{
    const QString pasta = EscolhePasta()(this, pastaEscolhida());
    if (pasta.isEmpty()) return;
    // A folder already listed is only selected. A new one is inserted at the top and selected.
    const int i = m_cbDestino->findText(QDir::cleanPath(pasta));
    if (i >= 0) {
        m_cbDestino->setCurrentIndex(i);
    } else {
        m_cbDestino->insertItem(0, QDir::cleanPath(pasta));
        m_cbDestino->setCurrentIndex(0);
    }
}

void TfrmBackup::showEvent(QShowEvent* e)
{
    TfrmBaseModal::showEvent(e);
    // The backup starts from a zero timer so the window is shown before work begins. m_iniciado
    // stops a second show from starting another backup.
    if (m_modo == Modo::AoSair && !m_iniciado) QTimer::singleShot(0, this, [this] { FazBackup(); });
}

void TfrmBackup::reject()
{
    // The work finishes (or is cancelled) first: a closed window never leaves half a file.
    if (emAndamento()) {
        Cancela();
        return;
    }
    TfrmBaseModal::reject();
}

void TfrmBackup::atualizaBotoes()
{
    const bool ocupado = emAndamento();
    m_btnBackup->setEnabled(!ocupado);
    m_btnRestaurar->setEnabled(!ocupado);
    m_cbDestino->setEnabled(!ocupado);
    m_btnProcurar->setEnabled(!ocupado);
    // While a job runs, Cancel is the only button enabled; the close button stays off.
    m_btnCancelar->setEnabled(ocupado);
    btnFechar()->setEnabled(!ocupado);
}

void TfrmBackup::mostraProgresso(int percentual, const QString& etapa)
{
    m_pbProgresso->setValue(percentual);
    m_lbEtapa->setText(etapa + QStringLiteral("..."));
}

OpcoesBackup TfrmBackup::opcoes(const QString& pasta, bool automatico)
{
    OpcoesBackup o;
    o.caminhoBanco = Estado().CaminhoBanco;
    o.pastaDestino = pasta;
    o.automatico = automatico;
    // A setting of 0 or below, such as -3, falls back to BackupsAutomaticosPadrao (10).
    const int manter = Config().inteiro(Configuracao::BackupsAutomaticos);
    o.manterAutomaticos = manter > 0 ? manter : BackupsAutomaticosPadrao;
    o.data = Relogio::Agora();
    // The caller must create m_cancelar before calling this, as FazBackup and RestauraArquivo both
    // do.
    o.cancelar = m_cancelar.get();
    QPointer<TfrmBackup> janela(this);
    // The worker thread calls this. The update is queued to the window's thread, and the QPointer
    // check drops it if the window is already gone.
    o.progresso = [janela](int p, const QString& etapa) {
        QMetaObject::invokeMethod(
            janela.data(),
            [janela, p, etapa] {
                if (janela) janela->mostraProgresso(p, etapa);
            },
            Qt::QueuedConnection);
    };
    return o;
}

void TfrmBackup::roda(std::function<void()> trabalho)
{
    m_iniciado = true;
    m_ultimoErro.clear();
    m_pbProgresso->setValue(0);
    // The job function is moved into the thread. Buttons are refreshed after m_trabalho is set and
    // before the thread starts.
    m_trabalho = QThread::create(std::move(trabalho));
    // With this as context, terminou runs on the window's thread after the worker has returned.
    connect(m_trabalho, &QThread::finished, this, [this] { terminou(); });
    atualizaBotoes();
    m_trabalho->start();
}

void TfrmBackup::terminou()
{
    // wait makes sure the thread has fully stopped before it is deleted.
    m_trabalho->wait();
    delete m_trabalho;
    m_trabalho = nullptr;
    atualizaBotoes();
    m_lbEtapa->clear();
    // The continuation is moved out before it runs because the restore continuation stores a new
    // m_aoTerminar and calls roda. Running from the local copy keeps the executing lambda alive
    // while that happens.
    const std::function<void()> continua = std::move(m_aoTerminar);
    m_aoTerminar = nullptr;
    if (continua) continua();
}

void TfrmBackup::Cancela()
{
    if (!emAndamento() || !m_cancelar) return;
    *m_cancelar = true;
    m_lbEtapa->setText(QStringLiteral("Cancelando..."));
}

void TfrmBackup::FazBackup()
{
    if (emAndamento()) return;
    const QString pasta = pastaEscolhida();
    if (pasta.isEmpty()) {
        Mensagem(QStringLiteral("Escolha a pasta onde o backup será gravado."), QStringLiteral("Atenção !"),
                 mbExclamacao);
        return;
    }
    m_cancelar = std::make_shared<std::atomic_bool>(false);
    const OpcoesBackup o = opcoes(pasta, m_modo == Modo::AoSair);
    // The worker and the continuation share the result and the failure kind. The result starts as
    // a failure with an empty message and is overwritten before the thread finishes.
    auto resultado = std::make_shared<Resultado<BackupFeito>>(Falha(QString()));
    auto tipo = std::make_shared<FalhaBackup>(FalhaBackup::Nenhuma);
    m_lbResultado->clear();
    m_aoTerminar = [this, resultado, tipo, pasta] {
        if (*resultado) {
            const QString texto = QStringLiteral("Backup concluído: %1 (%2), verificado.")
                                      .arg(QDir::toNativeSeparators((*resultado)->arquivo),
                                           TextoTamanho((*resultado)->tamanho));
            m_lbResultado->setText(texto);
            m_pbProgresso->setValue(100);
            // A folder that cannot be remembered is only logged; the backup still counts as done.
            if (const Resultado<> r = GravaConfiguracao(Configuracao::PastaBackup, QDir::cleanPath(pasta));
                !r)
                qWarning("Pasta do backup não lembrada: %s", qPrintable(r.erro()));
            emit concluido(true);
            // In closing mode a success is shown in a message box and the dialog is accepted,
            // which is what ExecutaBackupAoSair checks.
            if (m_modo == Modo::AoSair) {
                Mensagem(texto, kTitulo, mbInformacao);
                accept();
            }
            return;
        }
        m_ultimoErro = resultado->erro();
        m_pbProgresso->setValue(0);
        // A cancel is reported quietly in the label. Other failures also open an error box with
        // the reason.
        if (*tipo == FalhaBackup::Cancelado) {
            m_lbResultado->setText(QStringLiteral("Backup cancelado. Nenhum arquivo foi gravado."));
        } else {
            m_lbResultado->setText(QStringLiteral("O backup não foi feito."));
            Mensagem(QStringLiteral("O backup <b>não</b> foi feito. ") + m_ultimoErro, kTitulo, mbErro);
        }
        emit concluido(false);
        // The base reject is called directly, so closing mode ends with a rejected dialog after
        // any failure.
        if (m_modo == Modo::AoSair) TfrmBaseModal::reject();
    };
    roda([o, resultado, tipo] {
        // The options are copied so tipoFalha can point at the shared kind. The leading :: selects
        // the free FazBackup from backup.h.
        OpcoesBackup copia = o;
        copia.tipoFalha = tipo.get();
        *resultado = ::FazBackup(copia);
    });
}

void TfrmBackup::RestauraBackup()
{
    if (emAndamento()) return;
    const QString arquivo = EscolheArquivoAbrir(
        this, kTituloRestaurar, pastaEscolhida(),
        QStringLiteral("Backup da Bíblia Tessar (BibliaTessar-*.zip);;Arquivos zip (*.zip)"));
    if (arquivo.isEmpty()) return;
    RestauraArquivo(arquivo);
}

void TfrmBackup::RestauraArquivo(const QString& arquivo)
{
    if (emAndamento()) return;
    m_cancelar = std::make_shared<std::atomic_bool>(false);
    // Shared pointers keep the temporary extraction folder alive through both restore jobs.
    // QTemporaryDir removes it when the last one is dropped.
    auto pasta = std::make_shared<QTemporaryDir>();
    auto conteudo = std::make_shared<Resultado<ConteudoBackup>>(Falha(QString()));
    auto tipo = std::make_shared<FalhaBackup>(FalhaBackup::Nenhuma);
    // The safety backup of the current data is automatic and goes to the folder chosen in the
    // combo.
    const OpcoesBackup base = opcoes(pastaEscolhida(), true);
    m_lbResultado->clear();

    m_aoTerminar = [this, pasta, conteudo, tipo, base] {
        if (!*conteudo) {
            m_ultimoErro = conteudo->erro();
            m_pbProgresso->setValue(0);
            m_lbResultado->setText(*tipo == FalhaBackup::Cancelado
                                       ? QStringLiteral("Restauração cancelada.")
                                       : QStringLiteral("O backup não foi restaurado."));
            if (*tipo != FalhaBackup::Cancelado) Mensagem(m_ultimoErro, kTituloRestaurar, mbErro);
            emit concluido(false);
            return;
        }
        // Any answer other than Sim leaves the data untouched.
        if (Mensagem(TextoConfirmacao((*conteudo)->manifesto), kTituloRestaurar,
                     mbSimNao | mbPergunta | mbSegundoBotao) != mrSim) {
            m_lbResultado->setText(QStringLiteral("Nada foi alterado."));
            emit concluido(false);
            return;
        }
        // Second step: the current data into an automatic backup, then the swap is prepared.
        m_cancelar = std::make_shared<std::atomic_bool>(false);
        OpcoesBackup seguranca = base;
        seguranca.cancelar = m_cancelar.get();
        auto feito = std::make_shared<Resultado<BackupFeito>>(Falha(QString()));
        const QString pastaImagens = Estado().PastaDados + QStringLiteral("Imagens/");
        // Capturing pasta keeps the extracted files until ExecutaRestauracao has used them.
        m_aoTerminar = [this, pasta, feito] {
            if (!*feito) {
                m_ultimoErro = feito->erro();
                m_lbResultado->setText(QStringLiteral("O backup não foi restaurado."));
                Mensagem(m_ultimoErro + QStringLiteral(" Os dados atuais não foram alterados."),
                         kTituloRestaurar, mbErro);
                emit concluido(false);
                return;
            }
            m_lbResultado->setText(
                QStringLiteral("Backup restaurado. Os dados anteriores foram guardados em %1.")
                    .arg(QDir::toNativeSeparators((*feito)->arquivo)));
            Mensagem(QStringLiteral(
                         "O backup foi restaurado. Os dados anteriores foram guardados em <b>%1</b>.\n\n"
                         "A <b>Bíblia Tessar</b> será reiniciada para usar os dados restaurados.")
                         .arg(QDir::toNativeSeparators((*feito)->arquivo)),
                     kTituloRestaurar, mbInformacao);
            emit concluido(true);
            // The restart hook runs before accept, and its default only queues the restart.
            AoRestaurar()();
            accept();
        };
        roda([conteudo, seguranca, feito, pastaImagens] {
            *feito = ExecutaRestauracao(**conteudo, seguranca, pastaImagens);
        });
    };
    OpcoesBackup verificacao = base;
    // The flag is captured as a shared_ptr so the worker keeps it alive even after m_cancelar is
    // replaced. Passing true extracts the pictures too.
    roda([arquivo, pasta, conteudo, tipo, verificacao, cancelar = m_cancelar] {
        *conteudo =
            VerificaBackup(arquivo, pasta->path(), true, verificacao.progresso, cancelar.get(), tipo.get());
    });
}

bool ExecutaBackupAoSair(QWidget* pai)
{
    // In closing mode, accept() in this file is reached only after a successful backup, so true
    // means the data were saved.
    TfrmBackup janela(pai, TfrmBackup::Modo::AoSair);
    return ExecutaJanela(janela) == QDialog::Accepted;
}
