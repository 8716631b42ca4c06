/*
 * Shows a finished report document in its own window: a thumbnail list, one page drawn at a zoom
 * inside a scroll area, page navigation, text search with a highlight, printing and saving.
 * mostraPagina is the one place the current page changes; it clamps the index, syncs the list
 * without re-entering itself, and calls desenha, which renders the page at m_zoom pixels per mm
 * and paints m_destaque over it. The search keeps its position in m_achadoPagina and m_achadoItem,
 * so each find resumes after the last hit, and editing the search text resets that position.
 * Thumbnails are filled a few per event-loop turn, so the first page appears before them. Saving
 * hands a TarefaRelatorio to AcompanhaTarefa and keeps it in m_gravacao so a second save is
 * refused while one runs.
 */
#include "relatorios/ui/frmvisualizacao.h"

#include "kit/dialogos.h"
#include "relatorios/dispositivos.h"
#include "relatorios/pintura.h"
#include "relatorios/ui/frmprogressorelatorio.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A function-local static holding the print hook; while it is empty ImprimeDocumento opens the
// real print dialog, and DefineRespostaImpressao replaces it.
std::function<std::optional<QString>()>& RespostaImpressao()
{
    static std::function<std::optional<QString>()> f;
    return f;
}

// Every toolbar button is made here, as a child of pai, with the given object name and with
// autoDefault off.
QPushButton* Botao(const QString& texto, const char* nome, QWidget* pai)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setAutoDefault(false);
    return b;
}

} // namespace

void DefineRespostaImpressao(std::function<std::optional<QString>()> resposta)
{
    RespostaImpressao() = std::move(resposta);
}

bool ImprimeDocumento(const DocumentoRelatorio& doc, QWidget* pai)
{
    // The page size comes from the document in millimetres, and full-page mode puts the origin at
    // the paper corner, so PintaPagina draws over the whole sheet rather than inside the printer's
    // margins.
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setDocName(doc.titulo);
    impressora.setPageSize(QPageSize(doc.tamanhoMm, QPageSize::Millimeter));
    impressora.setFullPage(true);
    // Presets the range to every page, so the dialog opens showing 1 to the page count.
    impressora.setFromTo(1, int(doc.paginas.size()));
    // With the hook set, its answer replaces the dialog: a file name makes the printer write a PDF
    // there, and nullopt cancels with false.
    if (RespostaImpressao()) {
        const std::optional<QString> arquivo = RespostaImpressao()();
        if (!arquivo) return false;
        impressora.setOutputFormat(QPrinter::PdfFormat);
        impressora.setOutputFileName(*arquivo);
    } else {
        QPrintDialog dialogo(&impressora, pai);
        dialogo.setOption(QAbstractPrintDialog::PrintPageRange, true);
        if (dialogo.exec() != QDialog::Accepted) return false;
    }
    int de = impressora.fromPage();
    int ate = impressora.toPage();
    // A range of "all" leaves fromPage at 0 or below, and that case means every page, e.g. 12
    // pages gives de 1 and ate 12.
    if (de <= 0) {
        de = 1;
        ate = int(doc.paginas.size());
    }
    QPainter p;
    if (!p.begin(&impressora)) {
        Mensagem(QStringLiteral("Não foi possível iniciar a impressão."), QStringLiteral("Aviso"),
                 mbOk | mbExclamacao);
        return false;
    }
    // Turns 1-based pages into indices, and the size test stops a range that runs past the last
    // page. newPage comes before each page except the first, so no blank sheet leads, e.g. pages 3
    // to 5 print indices 2, 3 and 4.
    for (int i = de - 1; i < ate && i < doc.paginas.size(); ++i) {
        if (i > de - 1) impressora.newPage();
        PintaPagina(p, doc, i);
    }
    p.end();
    return true;
}

TfrmVisualizacao::TfrmVisualizacao(DocumentoRelatorio documento, QWidget* parent)
    : QWidget(parent, Qt::Window), m_doc(std::move(documento))
{
    setObjectName(QStringLiteral("frmVisualizacao"));
    // The window deletes itself when closed, so VisualizaDocumento returns it without anyone
    // owning it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Visualizar - ") + m_doc.titulo);
    resize(1000, 760);

    auto* geral = new QVBoxLayout(this);
    auto* barra = new QHBoxLayout;
    auto* btnImprimir = Botao(QStringLiteral("&Imprimir"), "btnImprimir", this);
    auto* btnSalvar = Botao(QStringLiteral("&Salvar..."), "btnSalvar", this);
    auto* btnLargura = Botao(QStringLiteral("&Largura da Página"), "btnLarguraPagina", this);
    auto* btnInteira = Botao(QStringLiteral("Página &Inteira"), "btnPaginaInteira", this);
    auto* btnPrimeira = Botao(QStringLiteral("|<"), "btnPrimeira", this);
    auto* btnAnterior = Botao(QStringLiteral("<"), "btnAnterior", this);
    auto* btnProxima = Botao(QStringLiteral(">"), "btnProxima", this);
    auto* btnUltima = Botao(QStringLiteral(">|"), "btnUltima", this);
    m_lbPagina = new QLabel(this);
    m_lbPagina->setObjectName(QStringLiteral("lbPagina"));
    m_edtProcura = new QLineEdit(this);
    m_edtProcura->setObjectName(QStringLiteral("edtProcura"));
    m_edtProcura->setPlaceholderText(QStringLiteral("Procurar texto"));
    m_edtProcura->setMinimumWidth(180);
    auto* btnProcura = Botao(QStringLiteral("&Procurar"), "btnProcura", this);
    auto* btnFechar = Botao(QStringLiteral("&Fechar"), "btnFechar", this);
    for (QWidget* w : std::initializer_list<QWidget*>{btnImprimir, btnSalvar, btnLargura, btnInteira,
                                                      btnPrimeira, btnAnterior, m_lbPagina, btnProxima,
                                                      btnUltima, m_edtProcura, btnProcura})
        barra->addWidget(w);
    barra->addStretch();
    barra->addWidget(btnFechar);
    geral->addLayout(barra);

    auto* corpo = new QHBoxLayout;
    m_lstPaginas = new QListWidget(this);
    m_lstPaginas->setObjectName(QStringLiteral("lstPaginas"));
    m_lstPaginas->setViewMode(QListView::IconMode);
    m_lstPaginas->setFlow(QListView::TopToBottom);
    m_lstPaginas->setWrapping(false); // one column that scrolls down (icon mode wraps by default)
    m_lstPaginas->setIconSize(QSize(96, 136));
    m_lstPaginas->setGridSize(QSize(120, 165));
    m_lstPaginas->setFixedWidth(150);
    m_lstPaginas->setMovement(QListView::Static);
    m_rolagem = new QScrollArea(this);
    m_rolagem->setObjectName(QStringLiteral("scrPagina"));
    m_rolagem->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_rolagem->setBackgroundRole(QPalette::Dark);
    m_imgPagina = new QLabel;
    m_imgPagina->setObjectName(QStringLiteral("imgPagina"));
    m_rolagem->setWidget(m_imgPagina);
    // The viewport's resizes come to eventFilter, which redraws the page in fit-width mode.
    m_rolagem->viewport()->installEventFilter(this);
    corpo->addWidget(m_lstPaginas);
    corpo->addWidget(m_rolagem, 1);
    geral->addLayout(corpo, 1);

    connect(btnImprimir, &QPushButton::clicked, this, &TfrmVisualizacao::imprime);
    connect(btnSalvar, &QPushButton::clicked, this, &TfrmVisualizacao::salva);
    connect(btnLargura, &QPushButton::clicked, this, &TfrmVisualizacao::larguraDaPagina);
    connect(btnInteira, &QPushButton::clicked, this, &TfrmVisualizacao::paginaInteira);
    connect(btnPrimeira, &QPushButton::clicked, this, [this] { mostraPagina(0); });
    // Previous and next may pass an index outside the document; mostraPagina clamps it, so "<" on
    // the first page stays on the first page.
    connect(btnAnterior, &QPushButton::clicked, this, [this] { mostraPagina(m_pagina - 1); });
    connect(btnProxima, &QPushButton::clicked, this, [this] { mostraPagina(m_pagina + 1); });
    connect(btnUltima, &QPushButton::clicked, this, [this] { mostraPagina(int(m_doc.paginas.size()) - 1); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    // Each press continues from the last hit; the message appears when no further match is found,
    // and the next press starts over.
    auto acha = [this] {
        if (!procura(m_edtProcura->text()))
            Mensagem(QStringLiteral("Texto não encontrado: \"%1\"").arg(m_edtProcura->text()),
                     QStringLiteral("Informação"), mbOk | mbInformacao);
    };
    connect(btnProcura, &QPushButton::clicked, this, acha);
    connect(m_edtProcura, &QLineEdit::returnPressed, this, acha);
    // New text restarts the search from the first item of page 1 instead of after the old hit.
    connect(m_edtProcura, &QLineEdit::textChanged, this, [this] {
        m_achadoPagina = -1;
        m_achadoItem = -1;
    });
    connect(m_lstPaginas, &QListWidget::currentRowChanged, this, [this](int linha) {
        // mostraPagina blocks the list's signals while it sets the row, so this only runs for rows
        // the user picks; the second test skips a redraw of the page already shown.
        if (linha >= 0 && linha != m_pagina) mostraPagina(linha);
    });
    // The list items must exist before mostraPagina selects a row in the list.
    preencheMiniaturas();
    mostraPagina(0);
}

void TfrmVisualizacao::preencheMiniaturas()
{
    // The numbers at once, the small pictures a few at a time afterwards: the first page shows
    // without waiting for the thumbnails of a long report.
    for (int i = 0; i < m_doc.paginas.size(); ++i) {
        // The label is the 1-based page number; the icon arrives later from proximasMiniaturas.
        auto* item = new QListWidgetItem(QString::number(i + 1), m_lstPaginas);
        item->setTextAlignment(Qt::AlignHCenter);
    }
    // A zero-delay timer runs after the constructor returns and the window can paint.
    QTimer::singleShot(0, this, &TfrmVisualizacao::proximasMiniaturas);
}

void TfrmVisualizacao::proximasMiniaturas()
{
    // At most 4 thumbnails per turn. The third argument to ImagemPagina is pixels per inch, as in
    // desenha (pixels per mm times 25.4), so 12 gives a small picture, e.g. a 210 mm wide page
    // about 99 pixels wide.
    const int fim = qMin(m_proximaMiniatura + 4, int(m_doc.paginas.size()));
    for (; m_proximaMiniatura < fim; ++m_proximaMiniatura)
        m_lstPaginas->item(m_proximaMiniatura)
            ->setIcon(QIcon(QPixmap::fromImage(ImagemPagina(m_doc, m_proximaMiniatura, 12))));
    // m_proximaMiniatura persists between calls, so a 10-page report fills pages 1 to 4, 5 to 8
    // and 9 to 10 in three turns.
    if (m_proximaMiniatura < m_doc.paginas.size())
        QTimer::singleShot(0, this, &TfrmVisualizacao::proximasMiniaturas);
}

void TfrmVisualizacao::mostraPagina(int indice)
{
    if (m_doc.paginas.isEmpty()) {
        m_lbPagina->setText(QStringLiteral("Sem páginas"));
        return;
    }
    // Clamps into the document, e.g. with 5 pages an index of 7 shows index 4 and -1 shows index
    // 0.
    m_pagina = qBound(0, indice, int(m_doc.paginas.size()) - 1);
    // The highlight belongs to the page of the last find; any other page drops it.
    if (m_pagina != m_achadoPagina) m_destaque = QRectF();
    {
        // Blocking stops currentRowChanged from calling mostraPagina again.
        const QSignalBlocker b(m_lstPaginas);
        m_lstPaginas->setCurrentRow(m_pagina);
    }
    m_lbPagina->setText(QStringLiteral("Página %1 de %2").arg(m_pagina + 1).arg(m_doc.paginas.size()));
    desenha();
}

void TfrmVisualizacao::desenha()
{
    if (m_doc.paginas.isEmpty()) return;
    if (m_ajustaLargura) {
        // Fit width: the viewport width less 24 pixels of margin over the page width in mm gives
        // pixels per mm, never below 0.5, e.g. 900 pixels over 210 mm gives 876 / 210, about 4.17.
        const int largura = m_rolagem->viewport()->width() - 24;
        m_zoom = qMax(0.5, largura / m_doc.tamanhoMm.width());
    }
    QImage img = ImagemPagina(m_doc, m_pagina, m_zoom * 25.4);
    if (!m_destaque.isNull()) {
        QPainter p(&img);
        // m_destaque is in millimetres; multiplying by m_zoom puts it in the image's pixels before
        // the translucent yellow fill.
        const QRectF r(m_destaque.x() * m_zoom, m_destaque.y() * m_zoom, m_destaque.width() * m_zoom,
                       m_destaque.height() * m_zoom);
        p.fillRect(r, QColor(255, 230, 0, 90));
    }
    m_imgPagina->setPixmap(QPixmap::fromImage(img));
    // Resizing the label gives the scroll area the size of its contents, so the scroll bars match
    // the page.
    m_imgPagina->resize(img.size());
}

void TfrmVisualizacao::larguraDaPagina()
{
    m_ajustaLargura = true;
    desenha();
}

void TfrmVisualizacao::paginaInteira()
{
    m_ajustaLargura = false;
    // Fitting the whole page turns fit width off, so later resizes keep this zoom. The viewport
    // height less 8 pixels over the page height in mm, e.g. 700 pixels over 297 mm gives 692 /
    // 297, about 2.33.
    m_zoom = qMax(0.5, (m_rolagem->viewport()->height() - 8) / m_doc.tamanhoMm.height());
    desenha();
}

bool TfrmVisualizacao::procura(const QString& texto)
{
    if (texto.isEmpty()) return false;
    const int total = int(m_doc.paginas.size());
    // After a hit the search resumes on the same page at the next item; with no earlier hit it
    // starts at page 0, item 0.
    int pagina = m_achadoPagina < 0 ? 0 : m_achadoPagina;
    int item = m_achadoPagina < 0 ? 0 : m_achadoItem + 1;
    // Every page after the starting one is searched from its first item.
    for (; pagina < total; ++pagina, item = 0) {
        const auto& itens = m_doc.paginas.at(pagina).itens;
        for (; item < itens.size(); ++item) {
            const ItemImpresso& it = itens.at(item);
            if (it.tipo == ItemImpresso::Tipo::Texto &&
                TextoItem(it, pagina + 1, total).contains(texto, Qt::CaseInsensitive)) {
                // The hit is recorded before mostraPagina, which keeps the highlight only when the
                // page shown equals m_achadoPagina.
                m_achadoPagina = pagina;
                m_achadoItem = item;
                m_destaque = it.retangulo;
                mostraPagina(pagina);
                // Scrolls the item's centre into view, converting its millimetres to pixels with
                // the zoom just used.
                m_rolagem->ensureVisible(int(it.retangulo.center().x() * m_zoom),
                                         int(it.retangulo.center().y() * m_zoom));
                return true;
            }
        }
    }
    // No more matches: the position resets so the next find starts from the beginning, and desenha
    // removes the old highlight.
    m_achadoPagina = -1;
    m_achadoItem = -1;
    m_destaque = QRectF();
    desenha();
    return false;
}

void TfrmVisualizacao::imprime()
{
    ImprimeDocumento(m_doc, this);
}

bool TfrmVisualizacao::salvando() const
{
    // m_gravacao is a QPointer, so it goes null once the task object is deleted; TarefaEmAndamento
    // takes a null as a task that is not running.
    return TarefaEmAndamento(m_gravacao);
}

void TfrmVisualizacao::salva()
{
    const QString filtro = QStringLiteral(
        "Arquivos PDF (*.pdf);;Arquivos HTML (*.htm *.html);;Arquivos RTF (*.rtf);;Arquivos Excel (*.xlsx);;"
        "Arquivos BMP (*.bmp);;Arquivos JPEG (*.jpg)");
    const QString arquivo = EscolheArquivoSalvar(this, QStringLiteral("Salvar Relatório"), QString(), filtro);
    if (arquivo.isEmpty()) return;
    // The text after the last dot, lower-cased, picks the device; a name with no dot or an
    // extension not listed below is written as PDF.
    const QString ext = arquivo.section(QLatin1Char('.'), -1).toLower();
    DispositivoArquivo d = DispositivoArquivo::PDF;
    if (ext == QLatin1String("htm") || ext == QLatin1String("html"))
        d = DispositivoArquivo::HTML;
    else if (ext == QLatin1String("rtf"))
        d = DispositivoArquivo::RTF;
    else if (ext == QLatin1String("xlsx") || ext == QLatin1String("xls"))
        d = DispositivoArquivo::Excel;
    else if (ext == QLatin1String("bmp"))
        d = DispositivoArquivo::Bitmap;
    else if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg"))
        d = DispositivoArquivo::JPEG;
    if (salvando()) return; // one at a time
    // Written off the window thread, with its progress and "Cancelar".
    m_gravacao = AcompanhaTarefa(
        new TarefaRelatorio(m_doc, d, arquivo), this, [this](Resultado<DocumentoRelatorio> r) {
            if (!r)
                Mensagem(QStringLiteral("Não foi possível salvar o relatório:\n") + r.erro(),
                         QStringLiteral("Aviso"), mbOk | mbExclamacao);
            emit salvo(r.ok());
        });
}

// The page follows the width of the area it is shown in, which settles only after the window
// is shown (maximised) and again when a scroll bar comes or goes.
bool TfrmVisualizacao::eventFilter(QObject* objeto, QEvent* e)
{
    if (objeto == m_rolagem->viewport() && e->type() == QEvent::Resize && m_ajustaLargura) {
        const auto* r = static_cast<QResizeEvent*>(e);
        // Only a width change alters the fit-width zoom; a change of height alone skips the
        // redraw.
        if (r->size().width() != r->oldSize().width()) desenha();
    }
    return QWidget::eventFilter(objeto, e);
}

void TfrmVisualizacao::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_PageDown:
        // Page keys go through the clamping mostraPagina, so they stop at the first and last
        // pages.
        mostraPagina(m_pagina + 1);
        return;
    case Qt::Key_PageUp:
        mostraPagina(m_pagina - 1);
        return;
    case Qt::Key_Escape:
        close();
        return;
    default:
        QWidget::keyPressEvent(e);
    }
}

TfrmVisualizacao* VisualizaDocumento(DocumentoRelatorio documento, QWidget* pai)
{
    // The caller need not keep the returned pointer; the window deletes itself when closed.
    auto* j = new TfrmVisualizacao(std::move(documento), pai);
    j->showMaximized();
    return j;
}
