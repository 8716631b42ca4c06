/*
 * Replaces the Bible text in the database with the text of a SWORD module, taken from a .zip the
 * user picks or from a module installed on the system. The constructor builds the page, lists the
 * installed modules and connects the controls; atualizaBotoes keeps every control's enabled state
 * in line with m_importando and with whether a source is chosen. importa runs the whole import
 * inside its own call in two steps, LeModuloParaImportar and then SubstituiBiblia. Both steps get
 * continua as a callback, which processes events so that cancela or an attempt to close the window
 * can set m_cancelar. The result is shown in lbStatus and in a message box.
 */
#include "tools/ui/frmimportarbiblia.h"

#include "data/construtor/substituicao.h"
#include "data/modulobiblia.h"
#include "kit/dialogos.h"
#include "kit/frmajuda.h"
#include "kit/janelas.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmImportarBiblia::TfrmImportarBiblia(QWidget* parent) : TfrmBaseGeral(parent)
{
    setObjectName(QStringLiteral("frmImportarBiblia"));
    setWindowTitle(QStringLiteral("Importar Bíblia"));
    DefineAjuda(this, 0, QStringLiteral("importarbiblia"));
    resize(620, 480);

    QWidget* fundo = pnlBackgroundBaseGeral();
    auto* l = new QVBoxLayout(fundo);
    l->setContentsMargins(12, 12, 12, 12);

    auto* atual = new QLabel(fundo);
    atual->setObjectName(QStringLiteral("lbModuloAtual"));
    atual->setWordWrap(true);
    // The credit is HTML-escaped because it goes into a label's text; an empty credit shows "não
    // informado" instead.
    const QString credito = TextoCreditoModulo(LeInformacoesModulo());
    atual->setText(QStringLiteral("Texto atual: %1")
                       .arg(credito.isEmpty() ? QStringLiteral("não informado") : credito.toHtmlEscaped()));
    l->addWidget(atual);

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
    l->addWidget(m_lbStatus);

    m_btnImportar = new QPushButton(QStringLiteral("&Importar"));
    m_btnImportar->setObjectName(QStringLiteral("btnImportar"));
    AplicaHint(m_btnImportar, QStringLiteral("Substitui o texto da Bíblia pelo do módulo escolhido"));
    adicionaBotao(m_btnImportar);
    m_btnCancelar = new QPushButton(QStringLiteral("&Cancelar"));
    m_btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    AplicaHint(m_btnCancelar, QStringLiteral("Interrompe a importação e mantém o texto atual"));
    adicionaBotao(m_btnCancelar);

    connect(m_btnProcurar, &QPushButton::clicked, this, &TfrmImportarBiblia::procura);
    connect(m_btnImportar, &QPushButton::clicked, this, &TfrmImportarBiblia::importa);
    connect(m_btnCancelar, &QPushButton::clicked, this, &TfrmImportarBiblia::cancela);
    // Radio buttons that share a parent turn each other off, so this one signal fires when the
    // user switches to either source.
    connect(m_rbArquivo, &QRadioButton::toggled, this, &TfrmImportarBiblia::atualizaBotoes);
    connect(m_edArquivo, &QLineEdit::textChanged, this, &TfrmImportarBiblia::atualizaBotoes);
    // Selecting a row switches to the installed source, so the user does not have to click that
    // radio button first.
    connect(m_gridModulos, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!m_gridModulos->selectedItems().isEmpty()) m_rbInstalado->setChecked(true);
        atualizaBotoes();
    });
    // carregaInstalados runs first because atualizaBotoes reads the module count to decide whether
    // rbInstalado is enabled.
    carregaInstalados();
    atualizaBotoes();
}

void TfrmImportarBiblia::carregaInstalados()
{
    m_gridModulos->clear();
    for (const ModuloInstalado& m : ListaModulosInstalados()) {
        auto* item = new QTreeWidgetItem(m_gridModulos, {m.nome, m.idioma, m.descricao});
        // Column 0 stores the module's folder under Qt::UserRole, and importa reads it back as the
        // path. With no modules, rbInstalado is disabled.
        item->setData(0, Qt::UserRole, m.pasta);
    }
    m_rbInstalado->setEnabled(m_gridModulos->topLevelItemCount() > 0);
}

void TfrmImportarBiblia::atualizaBotoes()
{
    // A source counts as chosen when the file box has non-blank text, or, for the installed
    // source, when a row is selected. While importing, Cancelar is the only one of these controls
    // left enabled. rbInstalado also stays off whenever the list is empty.
    const bool escolhido = m_rbArquivo->isChecked() ? !m_edArquivo->text().trimmed().isEmpty()
                                                    : !m_gridModulos->selectedItems().isEmpty();
    m_btnImportar->setEnabled(!m_importando && escolhido);
    m_btnCancelar->setEnabled(m_importando);
    for (QWidget* w : std::initializer_list<QWidget*>{m_rbArquivo, m_rbInstalado, m_edArquivo, m_btnProcurar,
                                                      m_gridModulos})
        w->setEnabled(!m_importando && (w != m_rbInstalado || m_gridModulos->topLevelItemCount() > 0));
}

void TfrmImportarBiblia::procura()
{
    const QString arquivo = EscolheArquivoAbrir(this, QStringLiteral("Módulo SWORD"), QDir::homePath(),
                                                QStringLiteral("Módulos SWORD (*.zip)"));
    // Closing the dialog without a file leaves the box and the chosen source unchanged.
    if (arquivo.isEmpty()) return;
    m_edArquivo->setText(QDir::toNativeSeparators(arquivo));
    m_rbArquivo->setChecked(true);
}

// The reader and the writer call this between steps. It handles pending events for up to 50 ms,
// which is when clicks on Cancelar and close attempts are processed, and then answers whether to
// go on.
bool TfrmImportarBiblia::continua()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return !m_cancelar;
}

void TfrmImportarBiblia::cancela()
{
    // Only the flag is set here; the running step notices it at its next continua call, so the
    // stop is not immediate.
    if (m_importando) {
        m_cancelar = true;
        m_lbStatus->setText(QStringLiteral("Cancelando..."));
    }
}

void TfrmImportarBiblia::importa()
{
    // Guards against re-entry, since the events handled inside continua could deliver another
    // click.
    if (m_importando) return;
    QString caminho, nome;
    // For a .zip, nome stays empty; for an installed module, the name shown in the list is passed
    // along.
    if (m_rbArquivo->isChecked()) {
        caminho = m_edArquivo->text().trimmed();
    } else if (QTreeWidgetItem* item = m_gridModulos->currentItem()) {
        caminho = item->data(0, Qt::UserRole).toString();
        nome = item->text(0);
    }
    // When nothing is chosen, such as the installed source with no current row, nothing happens.
    if (caminho.isEmpty()) return;
    if (Mensagem(
            QStringLiteral("O texto da Bíblia será substituído pelo do módulo escolhido. Deseja continuar?"),
            QStringLiteral("Importar Bíblia"), mbSimNao | mbPergunta) != mrSim)
        return;

    m_importando = true;
    // Resetting the flag stops a cancel left over from an earlier run from ending this one.
    m_cancelar = false;
    atualizaBotoes();
    // A 0..0 range makes QProgressBar show a busy indicator.
    m_pbProgresso->setRange(0, 0); // reading: no figure to show
    m_lbStatus->setText(QStringLiteral("Lendo o módulo..."));
    const Resultado<BibliaModulo> lido = LeModuloParaImportar(caminho, nome, [this] { return continua(); });

    // feito starts as a failure so that a failed read also counts as not done; the error text is
    // then taken from lido.
    Resultado<RelatorioSubstituicao> feito = Falha(QString());
    if (lido) {
        m_lbStatus->setText(QStringLiteral("Gravando o texto do módulo %1...").arg(lido->nome));
        m_pbProgresso->setRange(0, int(lido->versiculos.size()));
        // The callback takes SubstituiBiblia's own total; for example, n=500 with total=1000 shows
        // half the bar.
        feito = SubstituiBiblia(*lido, [this](int n, int total) {
            m_pbProgresso->setMaximum(total);
            m_pbProgresso->setValue(n);
            return continua();
        });
    }
    // The state is restored before any message box, so the window can be closed, or a new import
    // started, while the result is still on screen.
    m_importando = false;
    m_pbProgresso->setRange(0, 100);
    m_pbProgresso->setValue(feito ? 100 : 0);
    atualizaBotoes();

    // After a cancel, only the status line changes; an error box appears only for a failure that
    // was not a cancel.
    if (!lido || !feito) {
        const QString erro = !lido ? lido.erro() : feito.erro();
        m_lbStatus->setText(m_cancelar
                                ? QStringLiteral("Importação cancelada; o texto anterior foi mantido.")
                                : QStringLiteral("A importação falhou; o texto anterior foi mantido."));
        if (!m_cancelar)
            Mensagem(QStringLiteral("Não foi possível importar a Bíblia:<br>%1").arg(erro.toHtmlEscaped()),
                     QStringLiteral("Importar Bíblia"), mbOk | mbErro);
        return;
    }
    // The verse count comes from SubstituiBiblia's report, not from the number of verses the
    // module had when it was read.
    QString texto = QStringLiteral("O texto da Bíblia agora é o do módulo <b>%1</b> (%2 versículos).")
                        .arg(lido->nome.toHtmlEscaped())
                        .arg(feito->versiculos);
    if (!lido->livrosDeixados.isEmpty())
        texto += QStringLiteral("<br>Livros do módulo que ficaram de fora: %1.")
                     .arg(lido->livrosDeixados.join(QStringLiteral(", ")));
    // linhasSemVersiculo is the count, and semVersiculo lists those records, joined with "; ".
    if (feito->linhasSemVersiculo > 0)
        texto += QStringLiteral("<br>%1 registro(s) apontam para versículos que este texto não tem; foram "
                                "mantidos: %2.")
                     .arg(feito->linhasSemVersiculo)
                     .arg(feito->semVersiculo.join(QStringLiteral("; ")).toHtmlEscaped());
    texto += QStringLiteral("<br>Feche e abra de novo as janelas da Bíblia para ver o novo texto.");
    m_lbStatus->setText(QStringLiteral("Importação concluída."));
    Mensagem(texto, QStringLiteral("Importar Bíblia"), mbOk | mbInformacao);
}

void TfrmImportarBiblia::closeEvent(QCloseEvent* e)
{
    // The import runs inside this window's calls: it is cancelled, not cut off.
    if (m_importando) {
        m_cancelar = true;
        e->ignore();
        return;
    }
    TfrmBaseGeral::closeEvent(e);
}
