/*
 * Window for printing a Bible passage. It has cascading combo boxes: the testament refills the
 * books, the book refills both chapter lists, and equal start and end chapters fill and enable the
 * verse lists. imprime() turns the current choices into a PedidoTrecho and builds the report. It
 * lays the report out off the window thread and opens a top-level preview when the task ends.
 * m_tarefa holds the running task, which allows only one generation at a time, and m_visualizacao
 * holds the last preview; both become null once their objects are gone.
 */
#include "relatorios/ui/frmimprimirtrecho.h"

#include "biblia/ui/preenchimento.h"
#include "kit/dialogos.h"
#include "kit/frmajuda.h"
#include "relatorios/trecho.h"
#include "relatorios/ui/frmprogressorelatorio.h"
#include "relatorios/ui/frmvisualizacao.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// Combo box with an object name, so the window's children can be found by name, showing up to 20
// items before scrolling.
QComboBox* Lista(const char* nome, QWidget* pai)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->setMaxVisibleItems(20);
    return c;
}

} // namespace

TfrmImprimirTrecho::TfrmImprimirTrecho(QWidget* parent) : TfrmBaseGeral(parent)
{
    setObjectName(QStringLiteral("frmImprimirTrecho"));
    setWindowTitle(QStringLiteral("Imprimir Trecho da Bíblia"));
    DefineAjuda(this, 0, QStringLiteral("imprimirtrecho"));
    resize(460, 260);

    QWidget* fundo = pnlBackgroundBaseGeral();
    auto* g = new QGridLayout(fundo);
    g->setContentsMargins(12, 12, 12, 12);
    m_cbbTestamento = Lista("cbbTestamento", fundo);
    m_cbbTestamento->addItems({QStringLiteral("Antigo"), QStringLiteral("Novo")});
    m_cbbLivro = Lista("cbbLivro", fundo);
    m_cbbCapIni = Lista("cbbCapituloInicial", fundo);
    m_cbbCapFim = Lista("cbbCapituloFinal", fundo);
    m_cbbVerIni = Lista("cbbVersiculoInicial", fundo);
    m_cbbVerFim = Lista("cbbVersiculoFinal", fundo);
    g->addWidget(new QLabel(QStringLiteral("Testamento"), fundo), 0, 0);
    g->addWidget(m_cbbTestamento, 0, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Livro"), fundo), 1, 0);
    g->addWidget(m_cbbLivro, 1, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Capítulos"), fundo), 2, 0);
    g->addWidget(m_cbbCapIni, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("a"), fundo), 2, 2);
    g->addWidget(m_cbbCapFim, 2, 3);
    g->addWidget(new QLabel(QStringLiteral("Versículos"), fundo), 3, 0);
    g->addWidget(m_cbbVerIni, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("a"), fundo), 3, 2);
    g->addWidget(m_cbbVerFim, 3, 3);
    g->setRowStretch(4, 1);

    m_btnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    m_btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    m_btnImprimir->setToolTip(QStringLiteral("Imprimir"));
    m_btnImprimir->setStatusTip(QStringLiteral("Clique para visualizar a impressão do trecho selecionado"));
    adicionaBotao(m_btnImprimir);

    connect(m_cbbTestamento, &QComboBox::currentIndexChanged, this, &TfrmImprimirTrecho::testamentoMudou);
    connect(m_cbbLivro, &QComboBox::currentIndexChanged, this, &TfrmImprimirTrecho::livroMudou);
    connect(m_cbbCapIni, &QComboBox::currentIndexChanged, this, &TfrmImprimirTrecho::capituloMudou);
    connect(m_cbbCapFim, &QComboBox::currentIndexChanged, this, &TfrmImprimirTrecho::capituloMudou);
    connect(m_btnImprimir, &QPushButton::clicked, this, [this] { imprime(); });
    // addItems already made index 0 current before any connection existed, so this emits nothing;
    // the explicit call below fills the books the first time.
    m_cbbTestamento->setCurrentIndex(0);
    testamentoMudou();
}

void TfrmImprimirTrecho::testamentoMudou()
{
    // Index 0 (Antigo) asks for testament 1 and index 1 (Novo) for testament 2.
    const Resultado<ColunasTexto> livros = LivrosDoTestamento(m_cbbTestamento->currentIndex() + 1);
    {
        // Blocked so livroMudou runs once, after the list is complete, and not for each item
        // added.
        const QSignalBlocker b(m_cbbLivro);
        m_cbbLivro->clear();
        if (livros)
            for (int i = 0; i < livros->textos.size(); ++i)
                m_cbbLivro->addItem(livros->textos.at(i), livros->valores.value(i));
        // If the query failed or found nothing, the list stays empty with no current item, and
        // livroMudou then sees an empty abbreviation.
        m_cbbLivro->setCurrentIndex(m_cbbLivro->count() > 0 ? 0 : -1);
    }
    livroMudou();
}

void TfrmImprimirTrecho::livroMudou()
{
    const QString sigla = m_cbbLivro->currentData().toString();
    {
        // Blocked so capituloMudou runs once, below, after both lists are filled and positioned.
        const QSignalBlocker b1(m_cbbCapIni);
        const QSignalBlocker b2(m_cbbCapFim);
        (void)PreencheCapitulos(m_cbbCapIni, sigla);
        (void)PreencheCapitulos(m_cbbCapFim, sigla);
        m_cbbCapIni->setCurrentIndex(m_cbbCapIni->count() > 0 ? 0 : -1);
        // The range starts at the first chapter and ends at the last; with no chapters, count() -
        // 1 gives -1, which leaves no current item.
        m_cbbCapFim->setCurrentIndex(m_cbbCapFim->count() - 1);
    }
    capituloMudou();
}

void TfrmImprimirTrecho::capituloMudou()
{
    // The verse range applies only to a single, non-empty chapter; for chapters 3 to 3 the verse
    // lists are enabled, and for 3 to 5 they are disabled and keep their old items.
    const bool mesmo =
        !m_cbbCapIni->currentText().isEmpty() && m_cbbCapIni->currentText() == m_cbbCapFim->currentText();
    m_cbbVerIni->setEnabled(mesmo);
    m_cbbVerFim->setEnabled(mesmo);
    if (!mesmo) return;
    const QString sigla = m_cbbLivro->currentData().toString();
    (void)PreencheVersiculos(m_cbbVerIni, sigla, m_cbbCapIni->currentText());
    (void)PreencheVersiculos(m_cbbVerFim, sigla, m_cbbCapIni->currentText());
    // As with chapters, the verse range starts at the first verse and ends at the last.
    m_cbbVerIni->setCurrentIndex(m_cbbVerIni->count() > 0 ? 0 : -1);
    m_cbbVerFim->setCurrentIndex(m_cbbVerFim->count() - 1);
}

bool TfrmImprimirTrecho::gerando() const
{
    return TarefaEmAndamento(m_tarefa);
}

TfrmVisualizacao* TfrmImprimirTrecho::ultimaVisualizacao() const
{
    return qobject_cast<TfrmVisualizacao*>(m_visualizacao.data());
}

bool TfrmImprimirTrecho::imprime()
{
    PedidoTrecho p;
    p.sigla = m_cbbLivro->currentData().toString();
    p.nomeLivro = m_cbbLivro->currentText();
    // Numbers are read from the shown text; an empty list gives 0.
    p.capituloInicial = m_cbbCapIni->currentText().toInt();
    p.capituloFinal = m_cbbCapFim->currentText().toInt();
    // Whether verses apply follows the enabled state that capituloMudou set, not a separate flag.
    p.versiculos = m_cbbVerIni->isEnabled();
    p.versiculoInicial = m_cbbVerIni->currentText().toInt();
    p.versiculoFinal = m_cbbVerFim->currentText().toInt();
    Resultado<Relatorio> r = RelatorioTrecho(p);
    auto falhou = [](const QString& erro) {
        Mensagem(QStringLiteral("Não foi possível gerar o relatório:\n") + erro, QStringLiteral("Aviso"),
                 mbOk | mbExclamacao);
    };
    if (!r) {
        falhou(r.erro());
        return false;
    }
    // Checked after the report is built, so a bad template is still reported while another
    // generation runs.
    if (gerando()) return false; // one at a time
    m_btnImprimir->setEnabled(false);
    // Laid out off the window thread; the preview opens when it ends.
    TarefaRelatorio* tarefa =
        GeraRelatorio(std::move(*r), this, [this, falhou](Resultado<DocumentoRelatorio> d) {
            if (!d) {
                falhou(d.erro());
                return;
            }
            // The preview has no parent, so it is a top-level window that outlives this one;
            // m_visualizacao becomes null when it closes.
            m_visualizacao = VisualizaDocumento(std::move(*d), nullptr);
            emit visualizacaoAberta(ultimaVisualizacao());
        });
    m_tarefa = tarefa;
    // terminou re-enables the button whether the generation succeeded, failed or was cancelled.
    connect(tarefa, &TarefaRelatorio::terminou, this, [this] { m_btnImprimir->setEnabled(true); });
    return true;
}
