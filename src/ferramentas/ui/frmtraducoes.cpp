/*
 * Lists the installed translations and adds a SWORD module, taken from a .zip path or from an
 * installed module, in two steps. First LeitorModulo reads the module: its progress signal drives
 * the bar and its terminou signal calls leituraTerminou. Then a QThread runs GravaTraducao on the
 * read BibliaModulo, and gravacaoTerminou collects the result in the GUI thread. While either step
 * runs, m_adicionando locks the controls through atualizaBotoes. m_cancelar, shared with the
 * worker thread, lets cancela, closeEvent and the destructor stop both steps. Every ending goes
 * through termina and then emits adicaoTerminada.
 */
#include "ferramentas/ui/frmtraducoes.h"

#include "banco/construtor/substituicao.h"
#include "kit/dialogos.h"
#include "kit/frmajuda.h"
#include "kit/janelas.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QThread>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
const QString kTitulo = QStringLiteral("Traduções");
}

TfrmTraducoes::TfrmTraducoes(QWidget* parent) : TfrmBaseGeral(parent)
{
    setObjectName(QStringLiteral("frmTraducoes"));
    setWindowTitle(kTitulo);
    DefineAjuda(this, 0, QStringLiteral("traducoes"));
    resize(680, 600);

    QWidget* fundo = pnlBackgroundBaseGeral();
    auto* l = new QVBoxLayout(fundo);
    l->setContentsMargins(12, 12, 12, 12);

    auto* explicacao =
        new QLabel(QStringLiteral("Traduções lidas ao lado do texto da Bíblia. O texto principal, "
                                  "os destaques e as anotações não mudam."),
                   fundo);
    explicacao->setWordWrap(true);
    l->addWidget(explicacao);
    m_gridTraducoes = new QTreeWidget(fundo);
    m_gridTraducoes->setObjectName(QStringLiteral("gridTraducoes"));
    m_gridTraducoes->setHeaderLabels({QStringLiteral("Abreviação"), QStringLiteral("Nome"),
                                      QStringLiteral("Idioma"), QStringLiteral("Licença")});
    m_gridTraducoes->setRootIsDecorated(false);
    m_gridTraducoes->header()->setStretchLastSection(true);
    l->addWidget(m_gridTraducoes, 1);

    auto* gbOrigem = new QGroupBox(QStringLiteral("Adicionar um módulo SWORD"), fundo);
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
    auto* linhaAbrev = new QHBoxLayout;
    auto* lbAbreviacao = new QLabel(QStringLiteral("A&breviação:"), gbOrigem);
    m_edAbreviacao = new QLineEdit(gbOrigem);
    m_edAbreviacao->setObjectName(QStringLiteral("edAbreviacao"));
    m_edAbreviacao->setMaxLength(16);
    m_edAbreviacao->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[A-Za-z0-9][A-Za-z0-9_-]{0,15}")), m_edAbreviacao));
    AplicaHint(m_edAbreviacao,
               QStringLiteral("Como a tradução é chamada nas colunas e nas cópias; vazio: o nome "
                              "do módulo"));
    lbAbreviacao->setBuddy(m_edAbreviacao);
    linhaAbrev->addWidget(lbAbreviacao);
    linhaAbrev->addWidget(m_edAbreviacao);
    linhaAbrev->addStretch();
    g->addLayout(linhaAbrev, 4, 0, 1, 2);
    m_cbParcial = new QCheckBox(QStringLiteral("Adicionar mesmo assim (módulo incompleto)"), gbOrigem);
    m_cbParcial->setObjectName(QStringLiteral("cbParcial"));
    AplicaHint(m_cbParcial, QStringLiteral("Aceita um módulo com livros sem texto (um só Testamento, por "
                                           "exemplo); os livros sem texto ficam vazios"));
    g->addWidget(m_cbParcial, 5, 0, 1, 2);
    l->addWidget(gbOrigem, 1);

    m_pbProgresso = new QProgressBar(fundo);
    m_pbProgresso->setObjectName(QStringLiteral("pbProgresso"));
    m_pbProgresso->setValue(0);
    l->addWidget(m_pbProgresso);
    m_lbStatus = new QLabel(fundo);
    m_lbStatus->setObjectName(QStringLiteral("lbStatus"));
    m_lbStatus->setWordWrap(true);
    m_lbStatus->setTextFormat(Qt::PlainText);
    l->addWidget(m_lbStatus);

    m_btnAdicionar = new QPushButton(QStringLiteral("&Adicionar"));
    m_btnAdicionar->setObjectName(QStringLiteral("btnAdicionar"));
    AplicaHint(m_btnAdicionar, QStringLiteral("Adiciona o módulo escolhido como uma tradução"));
    adicionaBotao(m_btnAdicionar);
    m_btnRemover = new QPushButton(QStringLiteral("&Remover"));
    m_btnRemover->setObjectName(QStringLiteral("btnRemover"));
    AplicaHint(m_btnRemover, QStringLiteral("Remove a tradução selecionada"));
    adicionaBotao(m_btnRemover);
    m_btnCancelar = new QPushButton(QStringLiteral("&Cancelar"));
    m_btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    AplicaHint(m_btnCancelar, QStringLiteral("Interrompe a adição; nada é gravado"));
    adicionaBotao(m_btnCancelar);

    // Progress reports are dropped once a cancel is pending, so the "Cancelando..." status set by
    // cancela is not overwritten by late reports.
    m_leitor = new LeitorModulo(this);
    connect(m_leitor, &LeitorModulo::progresso, this,
            [this](const QString& etapa, qint64 feito, qint64 total) {
                if (m_cancelar->load()) return;
                m_lbStatus->setText(etapa);
                // A known total maps onto 0..1000. For example, feito 250 of total 400 gives
                // 250*1000/400 = 625. feito is clamped to total so the bar never passes 1000. A
                // total of 0 or less turns the bar into a busy indicator with range 0..0.
                if (total > 0) {
                    m_pbProgresso->setRange(0, 1000);
                    m_pbProgresso->setValue(int(qMin<qint64>(feito, total) * 1000 / total));
                } else {
                    m_pbProgresso->setRange(0, 0);
                }
            });
    connect(m_leitor, &LeitorModulo::terminou, this, &TfrmTraducoes::leituraTerminou);

    connect(m_btnProcurar, &QPushButton::clicked, this, &TfrmTraducoes::procura);
    connect(m_btnAdicionar, &QPushButton::clicked, this, &TfrmTraducoes::adiciona);
    connect(m_btnRemover, &QPushButton::clicked, this, &TfrmTraducoes::remove);
    connect(m_btnCancelar, &QPushButton::clicked, this, &TfrmTraducoes::cancela);
    connect(m_rbArquivo, &QRadioButton::toggled, this, &TfrmTraducoes::atualizaBotoes);
    connect(m_edArquivo, &QLineEdit::textChanged, this, &TfrmTraducoes::atualizaBotoes);
    connect(m_gridTraducoes, &QTreeWidget::itemSelectionChanged, this, &TfrmTraducoes::atualizaBotoes);
    // Selecting an installed module switches the source radio to it and replaces the abbreviation
    // with one suggested from the module's name, discarding what was typed.
    connect(m_gridModulos, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (QTreeWidgetItem* item = m_gridModulos->currentItem(); item && item->isSelected()) {
            m_rbInstalado->setChecked(true);
            m_edAbreviacao->setText(AbreviacaoSugerida(item->text(0)));
        }
        atualizaBotoes();
    });
    // The list is rebuilt on every AvisoTraducoes::mudaram signal.
    connect(AvisoTraducoes::Instancia(), &AvisoTraducoes::mudaram, this, &TfrmTraducoes::carregaTraducoes);
    carregaTraducoes();
    carregaInstalados();
    atualizaBotoes();
}

// Setting the cancel flag first makes the writer's progress callback return false from then on.
// Disconnecting keeps gravacaoTerminou from running on a window being destroyed. The thread is
// then joined before it is deleted.
TfrmTraducoes::~TfrmTraducoes()
{
    m_cancelar->store(true);
    if (m_gravacao) {
        m_gravacao->disconnect(this);
        m_gravacao->wait();
        delete m_gravacao;
    }
}

// The current row is remembered by its abbreviation (column 0) and selected again after the
// rebuild if it is still listed. Only the first three columns are fitted, because the last one
// stretches.
void TfrmTraducoes::carregaTraducoes()
{
    const QString atual =
        m_gridTraducoes->currentItem() ? m_gridTraducoes->currentItem()->text(0) : QString();
    m_gridTraducoes->clear();
    for (const Traducao& t : ListaTraducoes()) {
        // When descricao is "X" and nome is "Y", the row shows "X (Y)". An empty description shows
        // the name alone.
        const QString nome = t.modulo.descricao.isEmpty()
                                 ? t.modulo.nome
                                 : QStringLiteral("%1 (%2)").arg(t.modulo.descricao, t.modulo.nome);
        auto* item =
            new QTreeWidgetItem(m_gridTraducoes, {t.abreviacao, nome, t.modulo.idioma, t.modulo.licenca});
        item->setToolTip(1, TextoCreditoModulo(t.modulo));
        item->setToolTip(3, t.modulo.copyright);
        if (t.abreviacao == atual) m_gridTraducoes->setCurrentItem(item);
    }
    for (int c = 0; c < 3; ++c)
        m_gridTraducoes->resizeColumnToContents(c);
    atualizaBotoes();
}

// Each installed module keeps its folder in column 0 under Qt::UserRole, and adiciona reads it
// back as the path to load. With no module listed, the "installed" radio is disabled.
void TfrmTraducoes::carregaInstalados()
{
    m_gridModulos->clear();
    for (const ModuloInstalado& m : ListaModulosInstalados()) {
        auto* item = new QTreeWidgetItem(m_gridModulos, {m.nome, m.idioma, m.descricao});
        item->setData(0, Qt::UserRole, m.pasta);
    }
    m_rbInstalado->setEnabled(m_gridModulos->topLevelItemCount() > 0);
}

// Adicionar needs a source: a non-blank path when the file radio is checked, otherwise a selected
// installed module. While adding, every input plus Adicionar and Remover are disabled and only
// Cancelar is enabled. The installed radio also needs at least one listed module.
void TfrmTraducoes::atualizaBotoes()
{
    const bool escolhido = m_rbArquivo->isChecked() ? !m_edArquivo->text().trimmed().isEmpty()
                                                    : !m_gridModulos->selectedItems().isEmpty();
    m_btnAdicionar->setEnabled(!m_adicionando && escolhido);
    m_btnRemover->setEnabled(!m_adicionando && !m_gridTraducoes->selectedItems().isEmpty());
    m_btnCancelar->setEnabled(m_adicionando);
    for (QWidget* w : std::initializer_list<QWidget*>{m_rbArquivo, m_rbInstalado, m_edArquivo, m_btnProcurar,
                                                      m_gridModulos, m_edAbreviacao, m_cbParcial})
        w->setEnabled(!m_adicionando && (w != m_rbInstalado || m_gridModulos->topLevelItemCount() > 0));
}

// A cancelled dialog returns an empty name and changes nothing. A chosen file is shown with native
// separators and selects the file source.
void TfrmTraducoes::procura()
{
    const QString arquivo = EscolheArquivoAbrir(this, QStringLiteral("Módulo SWORD"), QDir::homePath(),
                                                QStringLiteral("Módulos SWORD (*.zip)"));
    if (arquivo.isEmpty()) return;
    m_edArquivo->setText(QDir::toNativeSeparators(arquivo));
    m_rbArquivo->setChecked(true);
}

// Refused while adding or with no current row. On failure the grid is left unchanged; on success
// it is reloaded from ListaTraducoes.
void TfrmTraducoes::remove()
{
    QTreeWidgetItem* item = m_gridTraducoes->currentItem();
    if (m_adicionando || !item) return;
    const QString abreviacao = item->text(0);
    if (Mensagem(QStringLiteral("Remover a tradução %1?").arg(abreviacao), kTitulo, mbSimNao | mbPergunta) !=
        mrSim)
        return;
    if (const Resultado<> r = RemoveTraducao(abreviacao); !r) {
        Mensagem(QStringLiteral("Não foi possível remover a tradução:\n%1").arg(r.erro()), kTitulo,
                 mbOk | mbErro);
        return;
    }
    carregaTraducoes();
    m_lbStatus->setText(QStringLiteral("Tradução %1 removida.").arg(abreviacao));
}

// Only a running addition can be cancelled. The shared flag mutes progress and stops the writer's
// callback, and the reader is cancelled directly. The outcome still arrives later through
// leituraTerminou or gravacaoTerminou.
void TfrmTraducoes::cancela()
{
    if (!m_adicionando) return;
    m_cancelar->store(true);
    m_lbStatus->setText(QStringLiteral("Cancelando..."));
    m_leitor->cancela();
}

void TfrmTraducoes::adiciona()
{
    // With the file source the path is the trimmed line text. With the installed source it is the
    // stored folder, and the module's name is passed too. With neither, nothing starts.
    if (m_adicionando) return;
    QString caminho, nome;
    if (m_rbArquivo->isChecked()) {
        caminho = m_edArquivo->text().trimmed();
    } else if (QTreeWidgetItem* item = m_gridModulos->currentItem()) {
        caminho = item->data(0, Qt::UserRole).toString();
        nome = item->text(0);
    }
    if (caminho.isEmpty()) return;
    // Options are rebuilt on every call, so nothing from an earlier addition carries over. An
    // empty abbreviation is accepted as is; only a non-empty one is checked with AbreviacaoValida.
    m_opcoes = OpcoesTraducao{};
    m_opcoes.abreviacao = m_edAbreviacao->text().trimmed();
    m_opcoes.parcial = m_cbParcial->isChecked();
    if (!m_opcoes.abreviacao.isEmpty() && !AbreviacaoValida(m_opcoes.abreviacao)) {
        Mensagem(
            QStringLiteral("A abreviação aceita até 16 letras (sem acentos), algarismos, \"-\" ou \"_\"."),
            kTitulo, mbOk | mbErro);
        return;
    }

    // The cancel flag must be cleared before the reader starts, because both the progress handler
    // and leituraTerminou treat a set flag as a cancellation. Any module kept from an earlier run
    // is dropped.
    m_adicionando = true;
    m_cancelar->store(false);
    m_lido.reset();
    atualizaBotoes();
    m_pbProgresso->setRange(0, 0);
    m_lbStatus->setText(QStringLiteral("Lendo o módulo..."));
    PedidoLeitura pedido;
    pedido.caminho = caminho;
    pedido.nome = nome;
    m_leitor->inicia(pedido);
}

void TfrmTraducoes::leituraTerminou()
{
    // The reader's result is always taken, even when it is then thrown away. A pending cancel
    // takes precedence over both success and failure.
    Resultado<BibliaModulo> lido = m_leitor->tomaResultado();
    if (m_cancelar->load()) {
        termina(QStringLiteral("Adição cancelada."));
        emit adicaoTerminada();
        return;
    }
    if (!lido) {
        termina(QStringLiteral("A adição falhou."));
        Mensagem(QStringLiteral("Não foi possível adicionar a tradução:\n%1").arg(lido.erro()), kTitulo,
                 mbOk | mbErro);
        emit adicaoTerminada();
        return;
    }
    // The module is kept in m_lido because the worker reads it through a plain pointer. It must
    // stay alive until gravacaoTerminou, which moves it out only after the thread has finished.
    m_lido = std::move(*lido);
    m_lbStatus->setText(QStringLiteral("Gravando a tradução %1...").arg(m_lido->nome));
    // The range starts as the verse count; each progress report from the writer then sets its own
    // maximum.
    m_pbProgresso->setRange(0, int(m_lido->versiculos.size()));
    m_pbProgresso->setValue(0);
    // The flag and the result slot are shared pointers copied into the thread's lambda, so the
    // thread holds its own references to both. The options are copied so that changes to m_opcoes
    // cannot reach the running writer.
    m_gravado = std::make_shared<std::optional<Resultado<Traducao>>>();
    const auto cancelar = m_cancelar;
    const auto gravado = m_gravado;
    const BibliaModulo* biblia = &*m_lido;
    const OpcoesTraducao opcoes = m_opcoes;
    QProgressBar* barra = m_pbProgresso;
    // Each progress report is posted to the GUI thread as a queued call with this as context,
    // since the bar may only be touched there. The callback returns true until the cancel flag is
    // set.
    m_gravacao = QThread::create([this, cancelar, gravado, biblia, opcoes, barra] {
        gravado->emplace(GravaTraducao(*biblia, opcoes, [&](int feito, int total) {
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
    // finished is emitted from the worker thread, but because this lives in the GUI thread the
    // slot runs there, queued.
    connect(m_gravacao, &QThread::finished, this, &TfrmTraducoes::gravacaoTerminou);
    m_gravacao->start();
}

void TfrmTraducoes::gravacaoTerminou()
{
    // wait ensures the thread has fully stopped before it is deleted. The result and the module
    // are moved into locals and their members cleared, so the next addition starts empty.
    m_gravacao->wait();
    delete m_gravacao;
    m_gravacao = nullptr;
    const Resultado<Traducao> feito = std::move(**m_gravado);
    m_gravado.reset();
    const BibliaModulo lido = std::move(*m_lido);
    m_lido.reset();
    if (!feito) {
        // A failure while the flag is set counts as a cancellation and shows no message. Otherwise
        // the error is shown, with a hint to tick the partial box when it was unticked and the
        // module has books without text.
        if (m_cancelar->load()) {
            termina(QStringLiteral("Adição cancelada."));
        } else {
            termina(QStringLiteral("A adição falhou."));
            QString erro = feito.erro();
            if (!m_opcoes.parcial && !LivrosSemTexto(lido).isEmpty())
                erro +=
                    QStringLiteral("\n\nPara adicioná-lo assim mesmo, marque \"Adicionar mesmo assim (módulo "
                                   "incompleto)\" e adicione de novo.");
            Mensagem(QStringLiteral("Não foi possível adicionar a tradução:\n%1").arg(erro), kTitulo,
                     mbOk | mbErro);
        }
        emit adicaoTerminada();
        return;
    }
    carregaTraducoes();
    m_edAbreviacao->clear();
    termina(QStringLiteral("Tradução %1 adicionada.").arg(feito->abreviacao));
    // The message is rich text: the abbreviation is shown in bold, followed by the module's name
    // and its verse count, and then any books left without text.
    QString texto = QStringLiteral("A tradução <b>%1</b> (%2, %3 versículos) foi adicionada. Escolha-a nas "
                                   "colunas do capítulo, no menu da Bíblia.")
                        .arg(feito->abreviacao, lido.nome)
                        .arg(lido.versiculos.size());
    if (const QStringList vazios = LivrosSemTexto(lido); !vazios.isEmpty())
        texto += QStringLiteral("\nLivros sem texto: %1.").arg(vazios.join(QStringLiteral(", ")));
    Mensagem(texto, kTitulo, mbOk | mbInformacao);
    emit adicaoTerminada();
}

// Puts the bar back to an idle 0..100 at zero, shows the final status and unlocks the controls. It
// does not emit adicaoTerminada; each caller does that after its own message.
void TfrmTraducoes::termina(const QString& status)
{
    m_adicionando = false;
    m_pbProgresso->setRange(0, 100);
    m_pbProgresso->setValue(0);
    m_lbStatus->setText(status);
    atualizaBotoes();
}

void TfrmTraducoes::closeEvent(QCloseEvent* e)
{
    // While adding, closing only requests cancellation and keeps the window open. A later close,
    // after termina has run, goes through normally.
    if (m_adicionando) {
        cancela();
        e->ignore();
        return;
    }
    TfrmBaseGeral::closeEvent(e);
}
