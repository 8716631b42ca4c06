/*
 * Replaces the database's Bible text with a module's text in two background steps. The user picks
 * either a .zip path or an installed module, and importa() hands that choice to the LeitorModulo
 * reader. When the reader signals terminou, leituraTerminou() checks the text and starts a
 * QThread, which writes the text on its own connection through SubstituiBibliaEmConexaoPropria.
 * When that thread finishes, gravacaoTerminou() reports the outcome. A shared atomic cancel flag
 * is read by the progress handlers, by both completion handlers and by the writer's callback, and
 * m_importando decides which controls are enabled.
 */
#include "ferramentas/ui/frmimportarbiblia.h"

#include "banco/modulobiblia.h"
#include "kit/dialogos.h"
#include "kit/frmajuda.h"
#include "kit/janelas.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmImportarBiblia::TfrmImportarBiblia(QWidget* parent) : TfrmBaseGeral(parent)
{
    setObjectName(QStringLiteral("frmImportarBiblia"));
    setWindowTitle(QStringLiteral("Importar Bíblia"));
    DefineAjuda(this, 0, QStringLiteral("importarbiblia"));
    resize(620, 500);

    QWidget* fundo = pnlBackgroundBaseGeral();
    auto* l = new QVBoxLayout(fundo);
    l->setContentsMargins(12, 12, 12, 12);

    m_lbAtual = new QLabel(fundo);
    m_lbAtual->setObjectName(QStringLiteral("lbModuloAtual"));
    m_lbAtual->setWordWrap(true);
    m_lbAtual->setTextFormat(Qt::PlainText);
    mostraTextoAtual();
    l->addWidget(m_lbAtual);

    auto* gbOrigem = new QGroupBox(QStringLiteral("Módulo SWORD"), fundo);
    auto* g = new QGridLayout(gbOrigem);
    m_rbArquivo = new QRadioButton(QStringLiteral("&Arquivo .zip do módulo:"), gbOrigem);
    m_rbArquivo->setObjectName(QStringLiteral("rbArquivo"));
    m_rbArquivo->setChecked(true);
    g->addWidget(m_rbArquivo, 0, 0, 1, 2);
    m_edArquivo = new QLineEdit(gbOrigem);
    m_edArquivo->setObjectName(QStringLiteral("edArquivo"));
    g->addWidget(m_edArquivo, 1, 0);
    m_btnProcurar = new QPushButton(QStringLiteral("&Procurar..."), gbOrigem);
    m_btnProcurar->setObjectName(QStringLiteral("btnProcurar"));
    g->addWidget(m_btnProcurar, 1, 1);
    m_rbInstalado = new QRadioButton(QStringLiteral("Módulo &instalado no sistema:"), gbOrigem);
    m_rbInstalado->setObjectName(QStringLiteral("rbInstalado"));
    g->addWidget(m_rbInstalado, 2, 0, 1, 2);
    m_gridModulos = new QTreeWidget(gbOrigem);
    m_gridModulos->setObjectName(QStringLiteral("gridModulos"));
    m_gridModulos->setHeaderLabels(
        {QStringLiteral("Nome"), QStringLiteral("Idioma"), QStringLiteral("Descrição")});
    m_gridModulos->setRootIsDecorated(false);
    m_gridModulos->header()->setStretchLastSection(true);
    g->addWidget(m_gridModulos, 3, 0, 1, 2);
    l->addWidget(gbOrigem, 1);

    m_cbParcial = new QCheckBox(QStringLiteral("Importar mesmo assim (módulo incompleto)"), fundo);
    m_cbParcial->setObjectName(QStringLiteral("cbParcial"));
    AplicaHint(m_cbParcial, QStringLiteral("Aceita um módulo com livros sem texto (um só Testamento, por "
                                           "exemplo); os livros sem texto ficam vazios"));
    l->addWidget(m_cbParcial);

    auto* aviso =
        new QLabel(QStringLiteral("O texto da Bíblia do banco de dados será substituído. Destaques, "
                                  "anotações, favoritos, referências, listas do Data Show e planos "
                                  "de leitura continuam nos mesmos versículos."),
                   fundo);
    aviso->setWordWrap(true);
    l->addWidget(aviso);
    m_pbProgresso = new QProgressBar(fundo);
    m_pbProgresso->setObjectName(QStringLiteral("pbProgresso"));
    m_pbProgresso->setValue(0);
    l->addWidget(m_pbProgresso);
    m_lbStatus = new QLabel(fundo);
    m_lbStatus->setObjectName(QStringLiteral("lbStatus"));
    m_lbStatus->setWordWrap(true);
    m_lbStatus->setTextFormat(Qt::PlainText);
    l->addWidget(m_lbStatus);

    m_btnImportar = new QPushButton(QStringLiteral("&Importar"));
    m_btnImportar->setObjectName(QStringLiteral("btnImportar"));
    AplicaHint(m_btnImportar, QStringLiteral("Substitui o texto da Bíblia pelo do módulo escolhido"));
    adicionaBotao(m_btnImportar);
    m_btnCancelar = new QPushButton(QStringLiteral("&Cancelar"));
    m_btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    AplicaHint(m_btnCancelar, QStringLiteral("Interrompe a importação e mantém o texto atual"));
    adicionaBotao(m_btnCancelar);

    // The reader reports progress through signals delivered to this window, so the lambda can
    // touch widgets directly.
    m_leitor = new LeitorModulo(this);
    connect(m_leitor, &LeitorModulo::progresso, this,
            [this](const QString& etapa, qint64 feito, qint64 total) {
                // Once cancel is asked, later reader updates are dropped so "Cancelando..." stays
                // visible.
                if (m_cancelar->load()) return;
                m_lbStatus->setText(etapa);
                // Bytes can pass what an int holds: the bar shows thousandths.
                if (total > 0) {
                    m_pbProgresso->setRange(0, 1000);
                    // Scaling example: with feito = 3,000,000,000 and total = 6,000,000,000, the
                    // bar gets 3e12 / 6e9 = 500 of 1000. qMin keeps an overshooting count from
                    // passing 1000.
                    m_pbProgresso->setValue(int(qMin<qint64>(feito, total) * 1000 / total));
                } else {
                    // A range of 0..0 makes the bar show busy, for steps that report no total.
                    m_pbProgresso->setRange(0, 0);
                }
            });
    connect(m_leitor, &LeitorModulo::terminou, this, &TfrmImportarBiblia::leituraTerminou);

    connect(m_btnProcurar, &QPushButton::clicked, this, &TfrmImportarBiblia::procura);
    connect(m_btnImportar, &QPushButton::clicked, this, &TfrmImportarBiblia::importa);
    connect(m_btnCancelar, &QPushButton::clicked, this, &TfrmImportarBiblia::cancela);
    connect(m_rbArquivo, &QRadioButton::toggled, this, &TfrmImportarBiblia::atualizaBotoes);
    connect(m_edArquivo, &QLineEdit::textChanged, this, &TfrmImportarBiblia::atualizaBotoes);
    // Selecting a module in the list switches the choice to installed-module mode, so Importar
    // reads the selection rather than the file field.
    connect(m_gridModulos, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!m_gridModulos->selectedItems().isEmpty()) m_rbInstalado->setChecked(true);
        atualizaBotoes();
    });
    // The list is filled before atualizaBotoes() runs, because whether rbInstalado is enabled
    // depends on the list having rows.
    carregaInstalados();
    atualizaBotoes();
}

TfrmImportarBiblia::~TfrmImportarBiblia()
{
    // The worker writes on its own connection: it is told to stop and waited for (a moment:
    // it asks for the cancel every 2,000 verses).
    m_cancelar->store(true);
    // The disconnect keeps gravacaoTerminou() from running on a half-destroyed window. wait()
    // blocks until the writer sees the flag set above.
    if (m_gravacao) {
        m_gravacao->disconnect(this);
        m_gravacao->wait();
        delete m_gravacao;
    }
}

void TfrmImportarBiblia::mostraTextoAtual()
{
    // An empty credit shows as "não informado" instead of an empty label.
    const QString credito = TextoCreditoModulo(LeInformacoesModulo());
    m_lbAtual->setText(
        QStringLiteral("Texto atual: %1").arg(credito.isEmpty() ? QStringLiteral("não informado") : credito));
}

void TfrmImportarBiblia::carregaInstalados()
{
    m_gridModulos->clear();
    for (const ModuloInstalado& m : ListaModulosInstalados()) {
        auto* item = new QTreeWidgetItem(m_gridModulos, {m.nome, m.idioma, m.descricao});
        // The module folder is kept in column 0's UserRole data, and importa() reads it back from
        // there as the path to load.
        item->setData(0, Qt::UserRole, m.pasta);
    }
    // With no installed modules the radio stays disabled, and the form can only import from a
    // file.
    m_rbInstalado->setEnabled(m_gridModulos->topLevelItemCount() > 0);
}

void TfrmImportarBiblia::atualizaBotoes()
{
    // "Chosen" depends on the mode. In file mode a field holding only spaces counts as empty, so
    // Importar stays off. In installed mode at least one row must be selected.
    const bool escolhido = m_rbArquivo->isChecked() ? !m_edArquivo->text().trimmed().isEmpty()
                                                    : !m_gridModulos->selectedItems().isEmpty();
    m_btnImportar->setEnabled(!m_importando && escolhido);
    m_btnCancelar->setEnabled(m_importando);
    // During an import every input is locked. Outside it, all of them are enabled except
    // rbInstalado, which is enabled only while the list has rows.
    for (QWidget* w : std::initializer_list<QWidget*>{m_rbArquivo, m_rbInstalado, m_edArquivo, m_btnProcurar,
                                                      m_gridModulos, m_cbParcial})
        w->setEnabled(!m_importando && (w != m_rbInstalado || m_gridModulos->topLevelItemCount() > 0));
}

void TfrmImportarBiblia::procura()
{
    const QString arquivo = EscolheArquivoAbrir(this, QStringLiteral("Módulo SWORD"), QDir::homePath(),
                                                QStringLiteral("Módulos SWORD (*.zip)"));
    // An empty string means the file dialog was dismissed, so the field is left unchanged.
    if (arquivo.isEmpty()) return;
    m_edArquivo->setText(QDir::toNativeSeparators(arquivo));
    // Checking the radio fires toggled, which refreshes the buttons.
    m_rbArquivo->setChecked(true);
}

void TfrmImportarBiblia::cancela()
{
    if (!m_importando) return;
    // The flag is set before the reader is told to stop, so the progress lambda and
    // leituraTerminou() already see the cancel when the reader's last signals arrive.
    m_cancelar->store(true);
    m_lbStatus->setText(QStringLiteral("Cancelando..."));
    m_leitor->cancela(); // the reader process ends at once; the writer at its next question
}

void TfrmImportarBiblia::importa()
{
    if (m_importando) return;
    QString caminho, nome;
    if (m_rbArquivo->isChecked()) {
        caminho = m_edArquivo->text().trimmed();
    } else if (QTreeWidgetItem* item = m_gridModulos->currentItem()) {
        caminho = item->data(0, Qt::UserRole).toString();
        nome = item->text(0);
    }
    if (caminho.isEmpty()) return;
    // Declining the confirmation leaves the state untouched, so nothing has to be reset.
    if (Mensagem(
            QStringLiteral("O texto da Bíblia será substituído pelo do módulo escolhido. Deseja continuar?"),
            QStringLiteral("Importar Bíblia"), mbSimNao | mbPergunta) != mrSim)
        return;

    m_importando = true;
    m_cancelar->store(false);
    // Any module left from an earlier run is dropped before a new read starts.
    m_lido.reset();
    atualizaBotoes();
    m_pbProgresso->setRange(0, 0);
    m_lbStatus->setText(QStringLiteral("Lendo o módulo..."));
    PedidoLeitura pedido;
    pedido.caminho = caminho;
    pedido.nome = nome;
    m_leitor->inicia(pedido);
}

void TfrmImportarBiblia::leituraTerminou()
{
    // The result is taken even on cancel, so the reader does not keep it for the next run.
    Resultado<BibliaModulo> lido = m_leitor->tomaResultado();
    // A cancel takes priority over a successful read: nothing is written.
    if (m_cancelar->load()) {
        termina(QStringLiteral("Importação cancelada; o texto anterior foi mantido."));
        emit importacaoTerminada();
        return;
    }
    QString erro = lido ? QString() : lido.erro();
    if (lido) {
        const bool parcial = m_cbParcial->isChecked();
        // Verification runs with the "incompleto" checkbox state. With the box ticked, books
        // without text are accepted and stay empty.
        if (const Resultado<> v = VerificaTextoModulo(*lido, parcial); !v) {
            erro = v.erro();
            // The hint about the checkbox is added only when the box was off and the module really
            // has empty books, because only then would ticking it change the outcome.
            if (!parcial && !LivrosSemTexto(*lido).isEmpty())
                erro +=
                    QStringLiteral("\n\nPara importar o módulo assim mesmo, marque \"Importar mesmo assim "
                                   "(módulo incompleto)\" e importe de novo.");
        }
    }
    if (!erro.isEmpty()) {
        termina(QStringLiteral("A importação falhou; o texto anterior foi mantido."));
        Mensagem(QStringLiteral("Não foi possível importar a Bíblia:\n%1").arg(erro),
                 QStringLiteral("Importar Bíblia"), mbOk | mbErro);
        emit importacaoTerminada();
        return;
    }

    // The module is moved into the member because the worker reads it through a raw pointer. It
    // must stay alive, unmoved, until gravacaoTerminou() takes it.
    m_lido = std::move(*lido);
    m_lbStatus->setText(QStringLiteral("Gravando o texto do módulo %1...").arg(m_lido->nome));
    m_pbProgresso->setRange(0, int(m_lido->versiculos.size()));
    m_pbProgresso->setValue(0);
    // The result slot and the cancel flag are shared_ptr copies captured by value, so the thread's
    // references do not depend on the window's members.
    m_gravado = std::make_shared<std::optional<Resultado<RelatorioSubstituicao>>>();
    const auto cancelar = m_cancelar;
    const auto gravado = m_gravado;
    const BibliaModulo* biblia = &*m_lido;
    QProgressBar* barra = m_pbProgresso;
    m_gravacao = QThread::create([this, cancelar, gravado, biblia, barra] {
        // The writer calls this callback with its progress. The bar update is queued onto the
        // window's thread, because widgets must not be touched from the worker. Returning false,
        // once cancel is set, tells the writer to stop.
        gravado->emplace(SubstituiBibliaEmConexaoPropria(*biblia, [&](int feito, int total) {
            QMetaObject::invokeMethod(
                this,
                [barra, feito, total] {
                    barra->setMaximum(total);
                    barra->setValue(feito);
                },
                Qt::QueuedConnection);
            return !cancelar->load();
        }));
    });
    connect(m_gravacao, &QThread::finished, this, &TfrmImportarBiblia::gravacaoTerminou);
    m_gravacao->start();
}

void TfrmImportarBiblia::gravacaoTerminou()
{
    // finished is emitted from the thread before it fully ends, so wait() is needed before the
    // QThread object can be deleted.
    m_gravacao->wait();
    delete m_gravacao;
    m_gravacao = nullptr;
    // The first dereference reaches the optional, the second the Resultado that the worker placed
    // there with emplace.
    const Resultado<RelatorioSubstituicao> feito = std::move(**m_gravado);
    m_gravado.reset();
    const BibliaModulo lido = std::move(*m_lido);
    m_lido.reset();
    // A failed write after a cancel is reported only as cancelled, and no error box is shown.
    if (!feito) {
        if (m_cancelar->load()) {
            termina(QStringLiteral("Importação cancelada; o texto anterior foi mantido."));
        } else {
            termina(QStringLiteral("A importação falhou; o texto anterior foi mantido."));
            Mensagem(QStringLiteral("Não foi possível importar a Bíblia:\n%1").arg(feito.erro()),
                     QStringLiteral("Importar Bíblia"), mbOk | mbErro);
        }
        emit importacaoTerminada();
        return;
    }
    // The label is refreshed because the stored module information now describes the new text.
    mostraTextoAtual();
    termina(QStringLiteral("Importação concluída."));
    // termina() sets the range to 0..100, so 100 shows a full bar after success.
    m_pbProgresso->setValue(100);
    QString texto = QStringLiteral("O texto da Bíblia agora é o do módulo <b>%1</b> (%2 versículos).")
                        .arg(lido.nome)
                        .arg(feito->versiculos);
    if (!lido.livrosDeixados.isEmpty())
        texto += QStringLiteral("\nLivros do módulo que ficaram de fora: %1.")
                     .arg(lido.livrosDeixados.join(QStringLiteral(", ")));
    if (const QStringList vazios = LivrosSemTexto(lido); !vazios.isEmpty())
        texto += QStringLiteral("\nLivros sem texto: %1.").arg(vazios.join(QStringLiteral(", ")));
    // Records pointing at verses the new text lacks are listed in the report but not removed.
    if (feito->linhasSemVersiculo > 0)
        texto += QStringLiteral("\n%1 registro(s) apontam para versículos que este texto não tem; foram "
                                "mantidos: %2.")
                     .arg(feito->linhasSemVersiculo)
                     .arg(feito->semVersiculo.join(QStringLiteral("; ")));
    Mensagem(texto, QStringLiteral("Importar Bíblia"), mbOk | mbInformacao);
    emit importacaoTerminada();
}

void TfrmImportarBiblia::termina(const QString& status)
{
    m_importando = false;
    // This restores a determinate range, leaving busy mode (0..0) whether the import ended in
    // read, write or cancel.
    m_pbProgresso->setRange(0, 100);
    m_pbProgresso->setValue(0);
    m_lbStatus->setText(status);
    atualizaBotoes();
}

void TfrmImportarBiblia::closeEvent(QCloseEvent* e)
{
    // Closing during an import cancels it; the window closes once it stopped.
    if (m_importando) {
        cancela();
        // Ignoring the event keeps the window open while the background steps wind down.
        e->ignore();
        return;
    }
    TfrmBaseGeral::closeEvent(e);
}
