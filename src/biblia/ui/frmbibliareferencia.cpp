/*
 * Shows one chapter of the Bible in a grid and, for the word clicked in a verse, lists that word's
 * stored cross references, letting the user create or delete them. The book and chapter combos
 * drive livroMudou and capituloMudou, which reload the grid; pintaPalavras then stores on each
 * text cell the spans of words that have references, plus the highlight colour, and the delegate
 * paints them through a QTextDocument. A mouse press on the viewport goes through the event filter
 * to ClicaTexto, which finds the word using the same document layout and fills the reference list.
 * Signal blockers around combo changes keep each reload to a single explicit call. The window
 * cannot close until a fixed time after it was first shown, and closing saves the highlight choice
 * and colour.
 */
#include "biblia/ui/frmbibliareferencia.h"

#include "banco/configuracoes.h"
#include "base/configuracoes.h"
#include "base/cores.h"
#include "base/estado.h"
#include "base/relogio.h"
#include "biblia/geracaotexto.h"
#include "biblia/livros.h"
#include "biblia/referencias.h"
#include "biblia/ui/frmbiblia.h"
#include "biblia/ui/painelbiblia.h"
#include "kit/dialogos.h"
#include "kit/frmajuda.h"
#include "kit/seletorcor.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

enum ColunaGrade
{
    // Column 0 holds the verse number and column 1 the verse text, which DelegateTextoReferencias
    // paints.
    cxVers = 0,
    cxTexto = 1
};

const QString kConfirme = QStringLiteral("Confirme");

// Each span is packed as a QPoint (x = start, y = length) so it can be stored as item data;
// TrechosDeVariant unpacks it the same way.
QVariant TrechosParaVariant(const QList<TrechoDestacado>& trechos)
{
    QVariantList l;
    for (const TrechoDestacado& t : trechos)
        l << QPoint(t.inicio, t.tamanho);
    return l;
}

QList<TrechoDestacado> TrechosDeVariant(const QVariant& v)
{
    QList<TrechoDestacado> r;
    for (const QVariant& x : v.toList())
        r.append({x.toPoint().x(), x.toPoint().y()});
    return r;
}

// A stored colour that is no colour reads as red.
int CorValida(int cor)
{
    // Valid colours fit in 24 bits (0 to 0xFFFFFF); anything outside that range, such as -1,
    // becomes 255.
    return cor < 0 || cor > 0xFFFFFF ? 255 : cor;
}

} // namespace

// Painting, size hints and hit testing all build the same laid-out document, so for a given text,
// font and width they see the same line breaks.
std::unique_ptr<QTextDocument> DocumentoCelula(const QString& texto, const QFont& fonte, int largura,
                                               const QList<TrechoDestacado>& trechos, const QColor& cor)
{
    auto doc = std::make_unique<QTextDocument>();
    doc->setUndoRedoEnabled(false);
    doc->setDefaultFont(fonte);
    doc->setDocumentMargin(2);
    doc->setPlainText(texto);
    if (!trechos.isEmpty()) {
        QTextCharFormat destaque;
        destaque.setForeground(cor);
        for (const TrechoDestacado& t : trechos) {
            QTextCursor c(doc.get());
            c.setPosition(t.inicio);
            // The end is clamped to the text length: in a 25-character text, a span with start 10
            // and length 20 colours only positions 10 to 25.
            c.setPosition(qMin<int>(t.inicio + t.tamanho, int(texto.size())), QTextCursor::KeepAnchor);
            c.mergeCharFormat(destaque);
        }
    }
    // The width is at least 1, so a zero or negative column width still gives a usable layout.
    doc->setTextWidth(qMax(1, largura));
    doc->size(); // lays the text out now: the callers read its lines
    return doc;
}

QString PalavraSobPonto(const QString& texto, const QFont& fonte, int largura, const QPointF& ponto)
{
    // The character whose painted box holds the point, in the same layout the cell paints.
    const auto doc = DocumentoCelula(texto, fonte, largura);
    // The point is taken relative to each block's layout, and only the line whose vertical range
    // holds it is searched; a point right of the line's last character returns an empty string at
    // once.
    for (QTextBlock bloco = doc->begin(); bloco.isValid(); bloco = bloco.next()) {
        const QTextLayout* layout = bloco.layout();
        if (!layout) continue;
        const QPointF p = ponto - layout->position();
        for (int l = 0; l < layout->lineCount(); ++l) {
            const QTextLine linha = layout->lineAt(l);
            if (p.y() < linha.y() || p.y() >= linha.y() + linha.height()) continue;
            const int fimLinha = linha.textStart() + linha.textLength();
            for (int i = linha.textStart(); i < fimLinha; ++i) {
                // cursorToX at i and i + 1 bounds the character's box; PalavraEm receives the
                // block's start plus the index within the block.
                const qreal x0 = linha.cursorToX(i), x1 = linha.cursorToX(i + 1);
                if (p.x() < x0 || p.x() >= x1) continue;
                return PalavraEm(texto, bloco.position() + i);
            }
            return {};
        }
    }
    return {};
}

void DelegateTextoReferencias::paint(QPainter* p, const QStyleOptionViewItem& opcao,
                                     const QModelIndex& indice) const
{
    // The style draws the item with its text removed, giving background and selection; the
    // document then draws the text over it with its coloured spans.
    QStyleOptionViewItem o = opcao;
    initStyleOption(&o, indice);
    const QString texto = o.text;
    o.text.clear();
    const QWidget* w = o.widget;
    QStyle* estilo = w ? w->style() : QApplication::style();
    estilo->drawControl(QStyle::CE_ItemViewItem, &o, p, w);
    // Spans and colour come from the roles that pintaPalavras sets; an item without spans is
    // painted without colouring.
    const auto doc = DocumentoCelula(texto, o.font, o.rect.width(),
                                     TrechosDeVariant(indice.data(TfrmBibliaReferencia::PapelTrechos)),
                                     CorParaQColor(indice.data(TfrmBibliaReferencia::PapelCor).toInt()));
    p->save();
    p->translate(o.rect.topLeft());
    doc->drawContents(p, QRectF(0, 0, o.rect.width(), o.rect.height()));
    p->restore();
}

QSize DelegateTextoReferencias::sizeHint(const QStyleOptionViewItem& opcao, const QModelIndex& indice) const
{
    // Row height follows the column's current width when the parent is a tree view, so wrapped
    // verses get taller rows; the +1 makes up for the fraction dropped by the int conversion.
    const auto* visao = qobject_cast<const QTreeView*>(parent());
    const int largura = visao ? visao->columnWidth(indice.column()) : opcao.rect.width();
    const auto doc = DocumentoCelula(indice.data().toString(), opcao.font, largura);
    return QSize(largura, int(doc->size().height()) + 1);
}

// ---------------------------------------------------------------------------------------

TfrmBibliaReferencia::TfrmBibliaReferencia(QWidget* parent) : TfrmBaseGeral(parent)
{
    setObjectName(QStringLiteral("frmBibliaReferencia"));
    setWindowTitle(QStringLiteral("Bíblia com Referência"));
    DefineAjuda(this, 0, QStringLiteral("bibliareferencia"));
    setMinimumSize(700, 450);
    resize(900, 600);

    auto* l = new QVBoxLayout(pnlBackgroundBaseGeral());
    l->setContentsMargins(8, 8, 8, 6);

    auto* topo = new QHBoxLayout;
    m_cbbLivro = new QComboBox(pnlBackgroundBaseGeral());
    m_cbbLivro->setObjectName(QStringLiteral("cbbLivro"));
    m_cbbLivro->setMinimumWidth(160);
    m_cbbCap = new QComboBox(pnlBackgroundBaseGeral());
    m_cbbCap->setObjectName(QStringLiteral("cbbCap"));
    m_cbbCap->setMinimumWidth(70);
    m_cboxDestaque = new QCheckBox(QStringLiteral("Cor de destaque"), pnlBackgroundBaseGeral());
    m_cboxDestaque->setObjectName(QStringLiteral("cboxDestaque"));
    m_cbbColor = new TSeletorCor(pnlBackgroundBaseGeral());
    m_cbbColor->setObjectName(QStringLiteral("cbbColor"));
    topo->addWidget(new QLabel(QStringLiteral("Livro"), pnlBackgroundBaseGeral()));
    topo->addWidget(m_cbbLivro);
    topo->addSpacing(8);
    topo->addWidget(new QLabel(QStringLiteral("Capítulo"), pnlBackgroundBaseGeral()));
    topo->addWidget(m_cbbCap);
    topo->addStretch(1);
    topo->addWidget(m_cboxDestaque);
    topo->addWidget(m_cbbColor);
    l->addLayout(topo);

    auto* divisao = new QSplitter(Qt::Horizontal, pnlBackgroundBaseGeral());
    m_grid = new QTreeWidget(divisao);
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setColumnCount(2);
    m_grid->setHeaderHidden(true);
    m_grid->setRootIsDecorated(false);
    // Verses wrap to different heights, so rows cannot share one height.
    m_grid->setUniformRowHeights(false);
    m_grid->setWordWrap(true);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->header()->setStretchLastSection(true);
    m_grid->header()->resizeSection(cxVers, 36);
    m_grid->setItemDelegateForColumn(cxTexto, new DelegateTextoReferencias(m_grid));
    // Presses on the viewport reach eventFilter, which turns them into word lookups.
    m_grid->viewport()->installEventFilter(this);
    // A resized column changes where the text wraps, so the rows are laid out again and the
    // delegate is asked for new heights.
    connect(m_grid->header(), &QHeaderView::sectionResized, m_grid, [this] { m_grid->doItemsLayout(); });

    auto* direita = new QWidget(divisao);
    auto* ld = new QVBoxLayout(direita);
    ld->setContentsMargins(4, 0, 0, 0);
    auto* linhaPalavra = new QHBoxLayout;
    linhaPalavra->addWidget(new QLabel(QStringLiteral("Referências para a palavra :"), direita));
    m_lbPalavra = new QLabel(direita);
    m_lbPalavra->setObjectName(QStringLiteral("lbPalavra"));
    QFont negrito = m_lbPalavra->font();
    negrito.setBold(true);
    m_lbPalavra->setFont(negrito);
    linhaPalavra->addWidget(m_lbPalavra, 1);
    ld->addLayout(linhaPalavra);
    m_gridReferencias = new QTreeWidget(direita);
    m_gridReferencias->setObjectName(QStringLiteral("gridReferencias"));
    m_gridReferencias->setHeaderHidden(true);
    m_gridReferencias->setRootIsDecorated(false);
    m_gridReferencias->setAlternatingRowColors(true);
    ld->addWidget(m_gridReferencias, 1);
    m_mmoVersiculo = new QPlainTextEdit(direita);
    m_mmoVersiculo->setObjectName(QStringLiteral("mmoVersiculo"));
    m_mmoVersiculo->setReadOnly(true);
    m_mmoVersiculo->setMaximumHeight(130);
    ld->addWidget(m_mmoVersiculo);
    auto* botoes = new QHBoxLayout;
    m_btnCriar = new QPushButton(QStringLiteral("Criar Referências"), direita);
    m_btnCriar->setObjectName(QStringLiteral("btnCriar"));
    m_btnApagar = new QPushButton(QStringLiteral("Apagar Referências"), direita);
    m_btnApagar->setObjectName(QStringLiteral("btnApagar"));
    botoes->addWidget(m_btnCriar);
    botoes->addWidget(m_btnApagar);
    ld->addLayout(botoes);
    divisao->addWidget(m_grid);
    divisao->addWidget(direita);
    divisao->setStretchFactor(0, 3);
    divisao->setStretchFactor(1, 2);
    l->addWidget(divisao, 1);

    // The user's highlight choice and colour.
    m_cboxDestaque->setChecked(Config().logico(Configuracao::DestacaReferencias));
    // A stored colour that is out of range is corrected before it reaches the selector.
    m_cbbColor->defineCor(CorValida(Config().inteiro(Configuracao::CorDestaqueReferencias)));
    m_cbbColor->setEnabled(m_cboxDestaque->isChecked());
    // Both buttons stay disabled until a clicked word's list has loaded.
    m_btnCriar->setEnabled(false);
    m_btnApagar->setEnabled(false);

    connect(m_cboxDestaque, &QCheckBox::toggled, this, [this](bool marcado) {
        m_cbbColor->setEnabled(marcado);
        pintaPalavras();
    });
    connect(m_cbbColor, &TSeletorCor::corAlterada, this, [this] { pintaPalavras(); });
    connect(m_cbbLivro, &QComboBox::currentIndexChanged, this, [this] { livroMudou(); });
    connect(m_cbbCap, &QComboBox::currentIndexChanged, this, [this] { capituloMudou(); });
    connect(m_gridReferencias, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* atual) { referenciaFocada(atual); });
    connect(m_gridReferencias, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { AbreNaBiblia(item); });
    connect(m_btnCriar, &QPushButton::clicked, this, &TfrmBibliaReferencia::CriaReferencias);
    connect(m_btnApagar, &QPushButton::clicked, this, &TfrmBibliaReferencia::ApagaReferencias);

    // Importar Bíblia replaced the text: the books and the chapter on screen are read again.
    connect(AvisoTextoBiblia::Instancia(), &AvisoTextoBiblia::mudou, this, &TfrmBibliaReferencia::textoMudou);

    // If the books cannot be read, the error has already been shown and the window stays empty.
    // Filling the combo already makes index 0 current with signals blocked, so setCurrentIndex(0)
    // emits nothing; that is why livroMudou is called explicitly.
    if (!carregaLivros()) return;
    if (m_cbbLivro->count() > 0) {
        m_cbbLivro->setCurrentIndex(0);
        livroMudou();
    }
}

bool TfrmBibliaReferencia::carregaLivros()
{
    // The combo is filled with signals blocked so refilling does not trigger a reload. m_siglas
    // keeps the abbreviations in the same order as the names, so a combo index is also an index
    // into m_siglas.
    const Resultado<ListaLivros> livros = LivrosDoFiltro(FiltroTestamento::Ambos);
    if (!livros) {
        Mensagem(livros.erro(), QStringLiteral("Erro"), mbOk | mbErro);
        return false;
    }
    m_siglas = livros->siglas;
    const QSignalBlocker b(m_cbbLivro);
    m_cbbLivro->clear();
    m_cbbLivro->addItems(livros->nomes);
    return true;
}

void TfrmBibliaReferencia::textoMudou()
{
    // The same book and chapter when the new text still has them, else its first ones.
    const QString sigla = siglaAtual();
    // This is the combo position, so chapter 3 is stored as 2.
    const int capitulo = m_cbbCap->currentIndex();
    if (!carregaLivros()) return;
    if (m_cbbLivro->count() == 0) {
        m_cbbCap->clear();
        m_grid->clear();
        fechaLista();
        m_lbPalavra->clear();
        return;
    }
    {
        const QSignalBlocker b(m_cbbLivro);
        // A book missing from the new text gives indexOf -1, so the first book is chosen instead.
        m_cbbLivro->setCurrentIndex(std::max<int>(0, int(m_siglas.indexOf(sigla))));
    }
    livroMudou();
    // livroMudou has already loaded position 0, so a chapter is reselected and loaded only when it
    // is a later one that still exists in the same book.
    if (siglaAtual() == sigla && capitulo > 0 && capitulo < m_cbbCap->count()) {
        {
            const QSignalBlocker b(m_cbbCap);
            m_cbbCap->setCurrentIndex(capitulo);
        }
        capituloMudou();
    }
}

QString TfrmBibliaReferencia::siglaAtual() const
{
    const int i = m_cbbLivro->currentIndex();
    // Empty when no book is chosen or when the index falls outside m_siglas.
    return i >= 0 && i < m_siglas.size() ? m_siglas.at(i) : QString();
}

int TfrmBibliaReferencia::corDestaque() const
{
    return m_cbbColor->cor();
}

void TfrmBibliaReferencia::SelecionaCapitulo(const QString& nomeLivro, int posicaoCapitulo)
{
    // The book is found by its displayed name; an unknown name leaves the window as it is.
    const int livro = m_cbbLivro->findText(nomeLivro);
    if (livro < 0) return;
    {
        const QSignalBlocker b(m_cbbLivro);
        m_cbbLivro->setCurrentIndex(livro);
    }
    livroMudou();
    // livroMudou has loaded position 0; a different valid position is selected and loaded, and an
    // out-of-range position keeps chapter 1.
    if (posicaoCapitulo >= 0 && posicaoCapitulo < m_cbbCap->count() &&
        posicaoCapitulo != m_cbbCap->currentIndex()) {
        {
            const QSignalBlocker b(m_cbbCap);
            m_cbbCap->setCurrentIndex(posicaoCapitulo);
        }
        capituloMudou();
    }
}

void TfrmBibliaReferencia::livroMudou()
{
    // A failed chapter count reads as 0, leaving the chapter combo empty with index -1.
    const Resultado<int> capitulos = CapitulosDoLivro(siglaAtual());
    {
        const QSignalBlocker b(m_cbbCap);
        m_cbbCap->clear();
        for (int c = 1; c <= capitulos.valorOu(0); ++c)
            m_cbbCap->addItem(QString::number(c));
        m_cbbCap->setCurrentIndex(m_cbbCap->count() > 0 ? 0 : -1);
    }
    capituloMudou();
}

void TfrmBibliaReferencia::capituloMudou()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_grid->clear();
    const Resultado<Capitulo> c =
        CarregaCapitulo(siglaAtual(), m_cbbCap->currentText().toInt(), Estado().UsuarioAtual);
    if (c) {
        QList<QTreeWidgetItem*> linhas;
        for (const LinhaCapitulo& l : c->linhas) {
            auto* item = new QTreeWidgetItem;
            item->setText(cxVers, QString::number(l.versiculo));
            item->setTextAlignment(cxVers, Qt::AlignRight | Qt::AlignTop);
            item->setText(cxTexto, l.texto.trimmed());
            linhas << item;
        }
        m_grid->addTopLevelItems(linhas);
    }
    // Reloading a chapter drops any clicked word: the list, the verse memo and the word label are
    // emptied.
    pintaPalavras();
    fechaLista();
    m_lbPalavra->clear();
    m_grid->setFocus();
    // The wait cursor is restored before any error message, so the message box shows the normal
    // cursor.
    QApplication::restoreOverrideCursor();
    if (!c) Mensagem(c.erro(), QStringLiteral("Erro"), mbOk | mbErro);
}

void TfrmBibliaReferencia::pintaPalavras()
{
    // The colour selector is disabled while words are looked up and painted, and is re-enabled
    // only if highlighting is checked.
    m_cbbColor->setEnabled(false);
    QStringList palavras;
    if (m_cboxDestaque->isChecked())
        palavras = PalavrasComReferencias(siglaAtual(), m_cbbCap->currentText().toInt()).valorOu({});
    const int cor = corDestaque();
    for (int i = 0; i < m_grid->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_grid->topLevelItem(i);
        item->setData(cxTexto, PapelTrechos,
                      TrechosParaVariant(TrechosDestacados(item->text(cxTexto), palavras, false, false)));
        item->setData(cxTexto, PapelCor, cor);
    }
    m_grid->viewport()->update();
    m_cbbColor->setEnabled(m_cboxDestaque->isChecked());
}

void TfrmBibliaReferencia::ClicaTexto(const QPoint& ponto)
{
    const QModelIndex indice = m_grid->indexAt(ponto);
    // Only presses on the text column look up a word; the verse-number column is ignored.
    if (!indice.isValid() || indice.column() != cxTexto) return;
    m_btnCriar->setEnabled(false);
    m_btnApagar->setEnabled(false);
    const QRect celula = m_grid->visualRect(indice);
    // The point is made relative to the cell, so the hit test lays the text out at the cell's own
    // width.
    const QString palavra = PalavraSobPonto(indice.data().toString(), m_grid->font(), celula.width(),
                                            QPointF(ponto - celula.topLeft()));
    m_lbPalavra->setText(palavra);
    // Clicking off any word closes the list; a word loads its references.
    if (palavra.isEmpty())
        fechaLista();
    else
        carregaLista(palavra);
    atualizaBotoes();
}

void TfrmBibliaReferencia::carregaLista(const QString& palavra)
{
    // m_carregandoLista keeps referenciaFocada from reacting to the current-item changes caused by
    // clearing and filling the list.
    m_carregandoLista = true;
    m_gridReferencias->clear();
    m_mmoVersiculo->clear();
    const Resultado<QList<ReferenciaPalavra>> lista = ReferenciasDaPalavra(palavra);
    if (lista) {
        for (const ReferenciaPalavra& r : *lista) {
            auto* item = new QTreeWidgetItem(m_gridReferencias, {r.referencia});
            // The book abbreviation, chapter and verse are kept in the item's user roles;
            // referenciaFocada and AbreNaBiblia read them back.
            item->setData(0, Qt::UserRole, r.livro);
            item->setData(0, Qt::UserRole + 1, r.capitulo);
            item->setData(0, Qt::UserRole + 2, r.versiculo);
        }
    }
    // The list counts as open only when the lookup succeeded, even if it came back empty; an open
    // empty list is what enables Criar.
    m_listaAberta = lista.ok();
    m_carregandoLista = false;
    if (m_gridReferencias->topLevelItemCount() > 0) {
        // The first reference is focused here because the change signal was ignored while the list
        // was loading.
        m_gridReferencias->setCurrentItem(m_gridReferencias->topLevelItem(0));
        referenciaFocada(m_gridReferencias->currentItem());
    }
    if (!lista) Mensagem(lista.erro(), QStringLiteral("Erro"), mbOk | mbErro);
}

void TfrmBibliaReferencia::fechaLista()
{
    m_carregandoLista = true;
    m_gridReferencias->clear();
    m_carregandoLista = false;
    m_mmoVersiculo->clear();
    m_listaAberta = false;
    atualizaBotoes();
}

void TfrmBibliaReferencia::referenciaFocada(QTreeWidgetItem* item)
{
    if (m_carregandoLista) return;
    m_mmoVersiculo->clear();
    if (!item) return;
    const QString livro = item->data(0, Qt::UserRole).toString();
    if (!livro.isEmpty()) {
        const int capitulo = item->data(0, Qt::UserRole + 1).toInt();
        const int versiculo = item->data(0, Qt::UserRole + 2).toInt();
        // A failed verse read still shows the heading, with no text.
        const QString texto = TextoDoVersiculo(livro, capitulo, versiculo).valorOu({});
        m_mmoVersiculo->setPlainText(livro + QLatin1Char(' ') + QString::number(capitulo) + QLatin1Char(':') +
                                     QString::number(versiculo) + QStringLiteral("\n\n") + texto.trimmed());
    }
    // An item without a book abbreviation enables Criar and disables Apagar, the reverse of a real
    // reference.
    m_btnCriar->setEnabled(livro.isEmpty());
    m_btnApagar->setEnabled(!livro.isEmpty());
}

void TfrmBibliaReferencia::AbreNaBiblia(QTreeWidgetItem* item)
{
    if (!item) return;
    const QString sigla = item->data(0, Qt::UserRole).toString();
    // The abbreviation is matched against TabelaLivros to get the book's name for the reference
    // text; an unknown abbreviation does nothing.
    for (const Livro& l : TabelaLivros) {
        if (SiglaLivro(l) != sigla) continue;
        // BibliaDoUsuario may create and show the separate window.
        if (TPainelBiblia* painel = BibliaDoUsuario())
            painel->AbreReferencia(TextoReferencia(NomeLivro(l), item->data(0, Qt::UserRole + 1).toInt(),
                                                   item->data(0, Qt::UserRole + 2).toInt()));
        return;
    }
}

void TfrmBibliaReferencia::atualizaBotoes()
{
    // Criar needs an open list with no references and Apagar an open list with some; a closed list
    // disables both.
    const bool vazia = m_gridReferencias->topLevelItemCount() == 0;
    m_btnCriar->setEnabled(m_listaAberta && vazia);
    m_btnApagar->setEnabled(m_listaAberta && !vazia);
}

void TfrmBibliaReferencia::CriaReferencias()
{
    const QString palavra = m_lbPalavra->text();
    // The word comes from the label, so it is the last word clicked.
    if (palavra.isEmpty()) return;
    if (Mensagem(QStringLiteral("Deseja criar referências para a palavra <b>") + palavra +
                     QStringLiteral("</b>?"),
                 kConfirme, mbSimNao | mbPergunta) != mrSim)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Resultado<int> r = ::CriaReferencias(palavra);
    QApplication::restoreOverrideCursor();
    if (!r) {
        Mensagem(r.erro(), QStringLiteral("Erro"), mbOk | mbErro);
        return;
    }
    if (*r == 0) return; // nothing found: the buttons stay as they were
    // The new list and its painted words show at once.
    pintaPalavras();
    carregaLista(palavra);
    atualizaBotoes();
}

void TfrmBibliaReferencia::ApagaReferencias()
{
    const QString palavra = m_lbPalavra->text();
    if (palavra.isEmpty()) return;
    if (Mensagem(QStringLiteral("Confirma a exclusão das referências para a palavra <b>") + palavra +
                     QStringLiteral("</b>?"),
                 kConfirme, mbSimNao | mbPergunta) != mrSim)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Resultado<int> r = ::ApagaReferencias(palavra);
    QApplication::restoreOverrideCursor();
    if (!r) {
        Mensagem(r.erro(), QStringLiteral("Erro"), mbOk | mbErro);
        return;
    }
    // Unlike creation, deletion repaints and reloads the list even when nothing was removed.
    pintaPalavras();
    carregaLista(palavra);
    atualizaBotoes();
}

bool TfrmBibliaReferencia::eventFilter(QObject* objeto, QEvent* e)
{
    if (objeto == m_grid->viewport() && e->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(e);
        // Only the left button looks up a word; the event is then passed to the base class's
        // filter in every case.
        if (m->button() == Qt::LeftButton) ClicaTexto(m->position().toPoint());
    }
    return TfrmBaseGeral::eventFilter(objeto, e);
}

bool TfrmBibliaReferencia::podeFechar() const
{
    // False until the window has been shown once and TempoParaFechar milliseconds have passed
    // since then, as measured by Relogio::Agora.
    return m_mostradaEm.isValid() && Relogio::Agora() >= m_mostradaEm.addMSecs(TempoParaFechar);
}

void TfrmBibliaReferencia::showEvent(QShowEvent* e)
{
    TfrmBaseGeral::showEvent(e);
    // Only the first show starts the delay; later shows keep the original time.
    if (m_mostradaEm.isValid()) return;
    m_mostradaEm = Relogio::Agora();
    // The close button is disabled for the same delay that closeEvent enforces, and the timer
    // turns it back on.
    btnFecharForm()->setEnabled(false);
    QTimer::singleShot(TempoParaFechar, this, [this] { btnFecharForm()->setEnabled(true); });
}

void TfrmBibliaReferencia::closeEvent(QCloseEvent* e)
{
    if (!podeFechar()) {
        // An early close is refused without any message.
        e->ignore();
        return;
    }
    const bool destacar = m_cboxDestaque->isChecked();
    const int cor = corDestaque();
    // Both settings are written on every close that is allowed; a failed write is only logged and
    // does not stop the close.
    for (const auto& [chave, valor] : {std::pair{Configuracao::DestacaReferencias, QVariant(destacar)},
                                       std::pair{Configuracao::CorDestaqueReferencias, QVariant(cor)}}) {
        const Resultado<> r = GravaConfiguracao(chave, valor);
        if (!r) qWarning("GravaConfiguracao: %s", qUtf8Printable(r.erro()));
    }
    TfrmBaseGeral::closeEvent(e);
}
