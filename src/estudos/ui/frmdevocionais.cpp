/*
 * Runs the studies-and-devotionals form. Header fields are bound to columns; three rich-text pages
 * (text, notes, references) are stored as RTF; a fourth page lists pictures attached to the study.
 * One font toolbar serves whichever editor m_editorAtual names: mostraFormato copies the caret's
 * format into the toolbar under the m_mostrandoFormato counter, and the toolbar's signals go back
 * through aplicaFormato, which that counter silences. The picture list lives in m_imagens, is
 * reloaded on scroll or cancel, and is written or deleted with the record through salvaNaTransacao
 * and excluiNaTransacao. Typing a bracketed reference completes it on the "]" key release, and F5
 * projects the selected reference.
 */
#include "estudos/ui/frmdevocionais.h"

#include "base/configuracoes.h"
#include "base/cores.h"
#include "base/estado.h"
#include "base/gravacao.h"
#include "base/pastas.h"
#include "base/rtf.h"
#include "biblia/fontes.h"
#include "estudos/colecaoimagens.h"
#include "estudos/ui/frmexibirimagem.h"
#include "estudos/ui/ganchosestudo.h"
#include "estudos/ui/visorimagem.h"
#include "kit/caixadata.h"
#include "kit/dialogos.h"
#include "kit/formcadastro.h"
#include "kit/formularios.h"
#include "kit/frmajuda.h"
#include "kit/janelamodal.h"
#include "kit/janelas.h"
#include "kit/textorico.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QDropEvent>
#include <QFontComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// A function-local static that DefineTradutorTecla replaces; it is empty until then and is shared
// by every form.
TfrmDevocionais::TradutorTecla& Tradutor()
{
    static TfrmDevocionais::TradutorTecla tradutor;
    return tradutor;
}

QString TraduzTecla(const QKeyEvent& e)
{
    // Without a translator the key's own text is used. This only matters for the "]" test on key
    // release.
    if (Tradutor()) return Tradutor()(e);
    return e.text();
}

const QString Atencao = QStringLiteral("Atenção !");

struct CorNomeada
{
    const char* nome;
    QRgb cor;
};
// Sixteen named colours. Their order is the order of the colour list, and depoisInserir selects
// entry 0 (black); "Personalizar" is appended after them.
constexpr CorNomeada Cores[] = {
    {"Preto", 0x000000},        {"Marrom", 0x800000},   {"Verde", 0x008000},         {"Oliva", 0x808000},
    {"Azul-marinho", 0x000080}, {"Roxo", 0x800080},     {"Azul-petróleo", 0x008080}, {"Cinza", 0x808080},
    {"Prata", 0xC0C0C0},        {"Vermelho", 0xFF0000}, {"Lima", 0x00FF00},          {"Amarelo", 0xFFFF00},
    {"Azul", 0x0000FF},         {"Fúcsia", 0xFF00FF},   {"Água", 0x00FFFF},          {"Branco", 0xFFFFFF},
};

// The returned toolbar action goes into acoes, so atualizaBarra can show or hide the whole group.
// NoFocus leaves focus and the caret's selection in the editor when the button is clicked.
QToolButton* BotaoBarra(QToolBar* barra, const char* nome, const QString& texto, const QString& dica,
                        QList<QAction*>& acoes, bool marcavel = true)
{
    auto* b = new QToolButton(barra);
    b->setObjectName(QString::fromLatin1(nome));
    b->setText(texto);
    b->setToolTip(dica);
    b->setCheckable(marcavel);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRaise(true);
    acoes << barra->addWidget(b);
    return b;
}

} // namespace

void TfrmDevocionais::DefineTradutorTecla(TradutorTecla tradutor)
{
    // Applies to every instance of the form, since the translator is a single static.
    Tradutor() = std::move(tradutor);
}

TfrmDevocionais::TfrmDevocionais(QWidget* parent) : TfrmBaseCadastro(QStringLiteral("devocionais"), parent)
{
    setObjectName(QStringLiteral("frmDevocionais"));
    setWindowTitle(QStringLiteral("Estudos e Devocionais"));
    DefineAjuda(this, 1300, QStringLiteral("devocionais"));
    // A notebook of long studies: only the shown study's texts are read.
    defineColunasSobDemanda(
        {QStringLiteral("texto"), QStringLiteral("anotacoes"), QStringLiteral("referencias")});
    setMinimumSize(670, 450);
    resize(820, 600);

    QWidget* p = pnlBackgroundBaseGeral();
    auto* layout = new QVBoxLayout(p);
    layout->setContentsMargins(4, 4, 4, 4);

    auto* g = new QGridLayout;
    layout->addLayout(g);
    m_edtCodigo = CampoCodigo(this, p);
    m_edtData = CaixaDataVazia(p, "edtData");
    m_edtHora = CampoTexto(p, "edtHora");
    // Two digits (the first optional), a colon, two digits; the colon is stored.
    m_edtHora->setInputMask(QStringLiteral("09:99; "));
    m_edtHora->setFixedWidth(60);
    m_cbTipo = new QComboBox(p);
    m_cbTipo->setObjectName(QStringLiteral("cbTipo"));
    m_cbTipo->setEditable(true);
    m_edtLugar = CampoTexto(p, "edtLugar");
    m_edtAssunto = CampoTexto(p, "edtAssunto");
    m_edtPregador = CampoTexto(p, "edtPregador");

    PoeCampos(g, 0,
              {{QStringLiteral("Código"), m_edtCodigo, 0},
               {QStringLiteral("Data"), m_edtData, 1},
               {QStringLiteral("Hora"), m_edtHora, 2},
               {QStringLiteral("Tipo"), m_cbTipo, 3},
               {QStringLiteral("Lugar"), m_edtLugar, 4}});
    PoeCampos(
        g, 2,
        {{QStringLiteral("Assunto"), m_edtAssunto, 0, 3}, {QStringLiteral("Pregador"), m_edtPregador, 3, 2}});
    g->setColumnStretch(3, 1);
    g->setColumnStretch(4, 2);

    criaBarraFonte();
    // Top to bottom: the header grid, the toolbar, the pages (which take the extra height), then
    // the row of page buttons.
    layout->addWidget(m_tbrFonte);
    criaPaginas();
    layout->addWidget(m_pcPaginas, 1);
    layout->addWidget(m_pnlPaginas);

    vinculaCampo(QStringLiteral("codigo"), m_edtCodigo);
    vinculaCampo(QStringLiteral("data"), m_edtData);
    vinculaCampo(QStringLiteral("hora"), m_edtHora);
    vinculaCampo(QStringLiteral("tipo"), m_cbTipo);
    vinculaCampo(QStringLiteral("lugar"), m_edtLugar);
    vinculaCampo(QStringLiteral("assunto"), m_edtAssunto);
    vinculaCampo(QStringLiteral("pregador"), m_edtPregador);
    // Each page constant indexes m_editores, so page and editor stay paired.
    vinculaEditor(pgTexto, QStringLiteral("texto"));
    vinculaEditor(pgAnotacoes, QStringLiteral("anotacoes"));
    vinculaEditor(pgReferencias, QStringLiteral("referencias"));

    const Configuracao fundos[] = {Configuracao::CorFundoDevocionais, Configuracao::CorFundoAnotacoes,
                                   Configuracao::CorFundoReferencias};
    // Each editor gets its background from the settings. A 0 with no stored value at all counts as
    // never set and gives white; any stored value, 0 included, goes through CorParaQColor.
    for (int i = 0; i < 3; ++i) {
        const int cor = Config().inteiro(fundos[i]);
        QPalette paleta = m_editores[i]->palette();
        paleta.setColor(QPalette::Base, cor == 0 && !Config().valor(fundos[i]).isValid()
                                            ? QColor(Qt::white)
                                            : CorParaQColor(cor));
        m_editores[i]->setPalette(paleta);
    }
    // The text page's editor is current before any editor has received focus.
    m_editorAtual = rtTexto();
    preencheTipos();
    MostraPagina(pgTexto);
}

void TfrmDevocionais::criaBarraFonte()
{
    m_tbrFonte = new QToolBar(this);
    m_tbrFonte->setObjectName(QStringLiteral("tbrFonte"));
    m_tbrFonte->setIconSize(QSize(16, 16));

    m_cbFonte = new QFontComboBox(m_tbrFonte);
    m_cbFonte->setObjectName(QStringLiteral("cbFonte"));
    m_cbFonte->setToolTip(QStringLiteral("Escolha a fonte a ser aplicada no texto selecionado"));
    m_cbFonte->setCurrentFont(QFont(QStringLiteral("Tahoma")));
    m_acoesFormato << m_tbrFonte->addWidget(m_cbFonte);

    m_cbTamanho = new QComboBox(m_tbrFonte);
    m_cbTamanho->setObjectName(QStringLiteral("cbTamanho"));
    m_cbTamanho->setToolTip(QStringLiteral("Escolha o tamanho da letra a ser aplicada ao texto selecionado"));
    m_cbTamanho->setEditable(true);
    for (int t : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        m_cbTamanho->addItem(QString::number(t));
    // Typed sizes up to 1638 are accepted; the handler skips 0 and empty text.
    m_cbTamanho->setValidator(new QIntValidator(0, 1638, m_cbTamanho));
    m_cbTamanho->setFixedWidth(60);
    m_acoesFormato << m_tbrFonte->addWidget(m_cbTamanho);

    m_cbCor = new QComboBox(m_tbrFonte);
    m_cbCor->setObjectName(QStringLiteral("cbCor"));
    m_cbCor->setToolTip(QStringLiteral("Escolha a cor da fonte a ser aplicada no texto selecionado"));
    for (const CorNomeada& c : Cores) {
        QPixmap amostra(12, 12);
        amostra.fill(QColor(c.cor));
        // The QColor is stored as item data so that mostraFormato can find the entry with
        // findData.
        m_cbCor->addItem(QIcon(amostra), QString::fromUtf8(c.nome), QColor(c.cor));
    }
    // The last entry has no colour data; escolheCor treats the last index as the custom-colour
    // choice.
    m_cbCor->addItem(QStringLiteral("Personalizar"));
    m_acoesFormato << m_tbrFonte->addWidget(m_cbCor);

    m_btnNegrito =
        BotaoBarra(m_tbrFonte, "btnNegrito", QStringLiteral("N"), QStringLiteral("Negrito"), m_acoesFormato);
    QFont f = m_btnNegrito->font();
    f.setBold(true);
    m_btnNegrito->setFont(f);
    m_btnItalico =
        BotaoBarra(m_tbrFonte, "btnItalico", QStringLiteral("I"), QStringLiteral("Itálico"), m_acoesFormato);
    m_btnSublinhado = BotaoBarra(m_tbrFonte, "btnSublinhado", QStringLiteral("S"),
                                 QStringLiteral("Sublinhado"), m_acoesFormato);
    m_btnRiscado =
        BotaoBarra(m_tbrFonte, "btnRiscado", QStringLiteral("R"), QStringLiteral("Riscado"), m_acoesFormato);
    // The separator is part of the format group, so it hides together with it on the picture page.
    m_acoesFormato << m_tbrFonte->addSeparator();
    m_btnAlinhaEsquerda = BotaoBarra(m_tbrFonte, "btnAlinhaEsquerda", QStringLiteral("⯇"),
                                     QStringLiteral("Alinhar a esquerda"), m_acoesFormato);
    m_btnAlinhaCentro = BotaoBarra(m_tbrFonte, "btnAlinhaCentro", QStringLiteral("≡"),
                                   QStringLiteral("Centralizar"), m_acoesFormato);
    m_btnAlinhaDireita = BotaoBarra(m_tbrFonte, "btnAlinhaDireita", QStringLiteral("⯈"),
                                    QStringLiteral("Alinhar a direita"), m_acoesFormato);
    m_btnAlinhaEsquerda->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    m_btnAlinhaDireita->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    // An exclusive group keeps exactly one alignment button checked.
    auto* alinhamentos = new QButtonGroup(this);
    alinhamentos->setExclusive(true);
    alinhamentos->addButton(m_btnAlinhaEsquerda);
    alinhamentos->addButton(m_btnAlinhaCentro);
    alinhamentos->addButton(m_btnAlinhaDireita);

    // The picture buttons are not checkable and belong to m_acoesImagem, so they are shown only on
    // the picture page.
    m_btnAddImagem = BotaoBarra(m_tbrFonte, "btnAddImagem", QStringLiteral("+"),
                                QStringLiteral("Adicionar Imagem"), m_acoesImagem, false);
    m_btnDelImagem = BotaoBarra(m_tbrFonte, "btnDelImagem", QStringLiteral("-"),
                                QStringLiteral("Remover Imagem"), m_acoesImagem, false);
    m_btnTelaCheia = BotaoBarra(m_tbrFonte, "btnTelaCheia", QStringLiteral("Tela Cheia"),
                                QStringLiteral("Exibir Imagem"), m_acoesImagem, false);

    // Only the family is set, and mergeCurrentCharFormat keeps the rest of the selection's format.
    connect(m_cbFonte, &QFontComboBox::currentFontChanged, this, [this](const QFont& fonte) {
        QTextCharFormat f;
        f.setFontFamilies({fonte.family()});
        aplicaFormato(f);
    });
    // Fires on every edit of the text, so typing 14 applies size 1 and then 14.
    connect(m_cbTamanho, &QComboBox::currentTextChanged, this, [this](const QString& texto) {
        const int tamanho = texto.trimmed().toInt();
        if (tamanho <= 0) return;
        QTextCharFormat f;
        f.setFontPointSize(tamanho);
        aplicaFormato(f);
    });
    // activated fires only on a user pick, including picking the same entry again; the entries
    // that mostraFormato inserts trigger nothing.
    connect(m_cbCor, &QComboBox::activated, this, &TfrmDevocionais::escolheCor);
    // toggled also fires when mostraFormato sets the check state; aplicaFormato drops those calls
    // through its guard.
    const auto estilo = [this](QToolButton* b, auto aplica) {
        connect(b, &QToolButton::toggled, this, [this, aplica](bool ligado) {
            QTextCharFormat f;
            aplica(f, ligado);
            aplicaFormato(f);
        });
    };
    estilo(m_btnNegrito,
           [](QTextCharFormat& f, bool l) { f.setFontWeight(l ? QFont::Bold : QFont::Normal); });
    estilo(m_btnItalico, [](QTextCharFormat& f, bool l) { f.setFontItalic(l); });
    estilo(m_btnSublinhado, [](QTextCharFormat& f, bool l) { f.setFontUnderline(l); });
    estilo(m_btnRiscado, [](QTextCharFormat& f, bool l) { f.setFontStrikeOut(l); });
    // clicked is not emitted by setChecked, but the same guard is kept here.
    const auto alinha = [this](QToolButton* b, Qt::Alignment a) {
        connect(b, &QToolButton::clicked, this, [this, a] {
            if (m_mostrandoFormato || !m_editorAtual) return;
            m_editorAtual->setAlignment(a);
        });
    };
    // AlignAbsolute keeps left and right from flipping in right-to-left text.
    alinha(m_btnAlinhaEsquerda, Qt::AlignLeft | Qt::AlignAbsolute);
    alinha(m_btnAlinhaCentro, Qt::AlignHCenter);
    alinha(m_btnAlinhaDireita, Qt::AlignRight | Qt::AlignAbsolute);
    connect(m_btnAddImagem, &QToolButton::clicked, this, &TfrmDevocionais::AdicionaImagem);
    connect(m_btnDelImagem, &QToolButton::clicked, this, &TfrmDevocionais::RemoveImagem);
    connect(m_btnTelaCheia, &QToolButton::clicked, this, &TfrmDevocionais::ExibeImagem);
}

void TfrmDevocionais::criaPaginas()
{
    m_pcPaginas = new QStackedWidget(this);
    m_pcPaginas->setObjectName(QStringLiteral("pcPaginas"));
    // Editors go into the stack in this order, so stack index, page constant and m_editores index
    // agree.
    const char* nomes[] = {"rtTexto", "rtAnotacoes", "rtReferencias"};
    for (int i = 0; i < 3; ++i) {
        auto* ed = new QTextEdit(m_pcPaginas);
        ed->setObjectName(QString::fromLatin1(nomes[i]));
        ed->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        ed->setTabChangesFocus(false);
        ed->setAcceptDrops(true);
        ed->viewport()->setAcceptDrops(true);
        // The filter on the editor handles focus and keys; the one on its viewport handles drag
        // and drop.
        ed->installEventFilter(this);
        ed->viewport()->installEventFilter(this);
        // Only the current editor drives the toolbar, so a format change in a hidden editor cannot
        // overwrite what the toolbar shows.
        connect(ed, &QTextEdit::currentCharFormatChanged, this, [this, ed](const QTextCharFormat& f) {
            if (ed == m_editorAtual) mostraFormato(f);
        });
        connect(ed, &QTextEdit::cursorPositionChanged, this, [this, ed] {
            if (ed == m_editorAtual) mostraFormato(ed->currentCharFormat());
        });
        marcaEditorRico(ed);
        m_editores[i] = ed;
        m_pcPaginas->addWidget(ed);
    }
    auto* pgImagens = new QWidget(m_pcPaginas);
    auto* li = new QVBoxLayout(pgImagens);
    li->setContentsMargins(0, 0, 0, 0);
    m_img = new VisorImagem(pgImagens);
    m_img->setObjectName(QStringLiteral("img"));
    li->addWidget(m_img, 3);
    m_gridImagens = new QTreeWidget(pgImagens);
    m_gridImagens->setObjectName(QStringLiteral("gridImagens"));
    m_gridImagens->setColumnCount(3);
    m_gridImagens->setHeaderLabels({QString(), QStringLiteral("Título"), QStringLiteral("Descrição")});
    // The hidden column holds the picture code, which imagemSelecionada reads back.
    m_gridImagens->setColumnHidden(0, true);
    m_gridImagens->setRootIsDecorated(false);
    li->addWidget(m_gridImagens, 2);
    m_pcPaginas->addWidget(pgImagens);
    connect(m_gridImagens, &QTreeWidget::currentItemChanged, this, &TfrmDevocionais::imagemSelecionada);

    m_pnlPaginas = new QWidget(this);
    m_pnlPaginas->setObjectName(QStringLiteral("pnlPaginas"));
    m_pnlPaginas->setFixedHeight(28);
    m_grupoPaginas = new QButtonGroup(this);
    m_grupoPaginas->setExclusive(true);
    // The four page buttons get ids 0..3, matching the stack indexes. Salvar and E-mail join
    // m_botoesPagina only for positioning and are not in the group.
    const QString paginas[] = {QStringLiteral("&1. Texto"), QStringLiteral("&2. Anotações"),
                               QStringLiteral("&3. Referências"), QStringLiteral("&4. Imagens")};
    const char* nomesBotoes[] = {"btnTexto", "btnAnotacoes", "btnReferencias", "btnImagens"};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(paginas[i], m_pnlPaginas);
        b->setObjectName(QString::fromLatin1(nomesBotoes[i]));
        b->setCheckable(true);
        m_grupoPaginas->addButton(b, i);
        m_botoesPagina << b;
    }
    auto* salvar = new QPushButton(QStringLiteral("Salvar"), m_pnlPaginas);
    salvar->setObjectName(QStringLiteral("btnSalvarRTF"));
    salvar->setToolTip(QStringLiteral("Clique para salvar o estudo/devocional em arquivo RTF"));
    auto* email = new QPushButton(QStringLiteral("E-mail"), m_pnlPaginas);
    email->setObjectName(QStringLiteral("btnEmail"));
    email->setToolTip(QStringLiteral("Clique para enviar o estudo/devocional por e-mail"));
    m_botoesPagina << salvar << email;
    // The button's id is passed straight on as the page index.
    connect(m_grupoPaginas, &QButtonGroup::idClicked, this, &TfrmDevocionais::MostraPagina);
    connect(salvar, &QPushButton::clicked, this, &TfrmDevocionais::SalvaRTF);
    connect(email, &QPushButton::clicked, this, &TfrmDevocionais::EnviaEmail);
}

void TfrmDevocionais::vinculaEditor(int pagina, const QString& coluna)
{
    QTextEdit* ed = m_editores[pagina];
    // An unchanged page gives back exactly what it was given, so a stored study saved again
    // without change keeps its bytes (RTF written by other programs included).
    vinculaCampo(
        coluna, ed,
        [this, pagina] {
            // If the page is unchanged, the RTF it was given is returned byte for byte; otherwise
            // it is written again from the editor.
            if (!m_alterado[pagina]) return QVariant(m_rtfGuardado[pagina]);
            return QVariant(PegaTextoRTF(m_editores[pagina]));
        },
        [this, pagina](const QVariant& v) {
            QTextEdit* e = m_editores[pagina];
            m_rtfGuardado[pagina] = v.toString();
            // Loading the RTF fires contentsChanged, which sets the flag, so the reset on the next
            // line must come after it.
            PoeTextoRTF(e, m_rtfGuardado[pagina]);
            m_alterado[pagina] = false;
        });
    // Any change to the document marks the page as changed, including formatting.
    connect(ed->document(), &QTextDocument::contentsChanged, this,
            [this, pagina] { m_alterado[pagina] = true; });
}

void TfrmDevocionais::MostraPagina(int pagina)
{
    // Page numbers outside the stack are ignored.
    if (pagina < 0 || pagina > pgImagens) return;
    m_pcPaginas->setCurrentIndex(pagina);
    if (QAbstractButton* b = m_grupoPaginas->button(pagina)) b->setChecked(true);
    // On the picture page m_editorAtual keeps the last editor, so formatting state survives a
    // visit there.
    if (pagina < pgImagens) m_editorAtual = m_editores[pagina];
    atualizaBarra();
}

void TfrmDevocionais::atualizaBarra()
{
    const bool imagens = m_pcPaginas->currentIndex() == pgImagens;
    for (QAction* a : m_acoesFormato)
        a->setVisible(!imagens);
    for (QAction* a : m_acoesImagem)
        a->setVisible(imagens);
    // On the picture page the toolbar is always enabled; on the text pages only in edit state.
    m_tbrFonte->setEnabled(imagens || emEdicao());
}

void TfrmDevocionais::mostraFormato(const QTextCharFormat& formato)
{
    // The counter stays raised for the whole update, so the combos and buttons set here apply
    // nothing to the text.
    ++m_mostrandoFormato;
    const QFont fonte = formato.font();
    const QStringList familias = formato.fontFamilies().toStringList();
    // An explicit family list wins; otherwise the format's font family is used.
    m_cbFonte->setCurrentFont(QFont(familias.isEmpty() ? fonte.family() : familias.first()));
    // An unset or zero size shows an empty size box rather than 0.
    const int tamanho = formato.fontPointSize() > 0 ? qRound(formato.fontPointSize()) : fonte.pointSize();
    m_cbTamanho->setCurrentText(tamanho > 0 ? QString::number(tamanho) : QString());
    const QColor cor =
        formato.foreground().style() == Qt::NoBrush ? QColor(Qt::black) : formato.foreground().color();
    int indice = m_cbCor->findData(cor);
    if (indice < 0) {
        // A colour of its own: kept as the entry before "Personalizar".
        indice = m_cbCor->count() - 1;
        // For example, a caret in #123456 text inserts "#123456" just before "Personalizar". Each
        // new colour met adds another entry.
        m_cbCor->insertItem(indice, cor.name(), cor);
    }
    m_cbCor->setCurrentIndex(indice);
    m_btnNegrito->setChecked(formato.fontWeight() >= QFont::Bold);
    m_btnItalico->setChecked(formato.fontItalic());
    m_btnSublinhado->setChecked(formato.fontUnderline());
    m_btnRiscado->setChecked(formato.fontStrikeOut());
    if (m_editorAtual) {
        const Qt::Alignment a = m_editorAtual->alignment();
        m_btnAlinhaCentro->setChecked(a & Qt::AlignHCenter);
        m_btnAlinhaDireita->setChecked(a & Qt::AlignRight);
        // Left is checked unless the centre or right bit is set, so justified text shows as left.
        m_btnAlinhaEsquerda->setChecked(!(a & (Qt::AlignHCenter | Qt::AlignRight)));
    }
    --m_mostrandoFormato;
}

void TfrmDevocionais::aplicaFormato(const QTextCharFormat& formato)
{
    // Nothing is applied while the toolbar is being filled, or before there is an editor.
    if (m_mostrandoFormato || !m_editorAtual) return;
    m_editorAtual->mergeCurrentCharFormat(formato);
}

void TfrmDevocionais::escolheCor(int indice)
{
    // The last entry holds no colour, so cor stays invalid until the dialog replaces it.
    QColor cor = m_cbCor->itemData(indice).value<QColor>();
    if (indice == m_cbCor->count() - 1) {
        const auto escolhida =
            EscolheCor(this, m_editorAtual ? m_editorAtual->textColor() : QColor(Qt::black));
        if (!escolhida) {
            // On cancel the toolbar is redrawn, so the list leaves "Personalizar" and shows the
            // caret's real colour.
            if (m_editorAtual) mostraFormato(m_editorAtual->currentCharFormat());
            return;
        }
        cor = *escolhida;
    }
    QTextCharFormat f;
    f.setForeground(cor);
    aplicaFormato(f);
    // Re-reading the format selects the colour just applied, adding its own entry if it was
    // custom.
    if (m_editorAtual) mostraFormato(m_editorAtual->currentCharFormat());
}

bool TfrmDevocionais::eventFilter(QObject* objeto, QEvent* e)
{
    for (QTextEdit* ed : m_editores) {
        if (!ed) continue; // still being built
        if (objeto == ed->viewport()) {
            // Drags with text or URLs are accepted, others refused; the event is consumed either
            // way.
            if (e->type() == QEvent::DragEnter || e->type() == QEvent::DragMove) {
                auto* d = static_cast<QDropEvent*>(e);
                if (d->mimeData()->hasText() || d->mimeData()->hasUrls())
                    d->acceptProposedAction();
                else
                    d->ignore();
                return true;
            }
            if (e->type() == QEvent::Drop) {
                auto* d = static_cast<QDropEvent*>(e);
                QString texto = d->mimeData()->text();
                // URLs are used only when there is no text. Local files become paths, one per
                // line; for example, two dropped files give two lines.
                if (texto.isEmpty() && d->mimeData()->hasUrls()) {
                    QStringList enderecos;
                    for (const QUrl& u : d->mimeData()->urls())
                        enderecos << u.toDisplayString(QUrl::PreferLocalFile);
                    texto = enderecos.join(QLatin1Char('\n'));
                }
                // The drop counts as accepted even if recebeTexto refuses because edit state was
                // denied.
                recebeTexto(ed, texto);
                d->acceptProposedAction();
                return true;
            }
        }
        // The events below arrive at the editor itself, not its viewport.
        if (objeto != ed) continue;
        if (e->type() == QEvent::FocusIn) {
            // Focus makes this editor the toolbar's target and shows its format.
            m_editorAtual = ed;
            mostraFormato(ed->currentCharFormat());
        } else if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            // F5 without modifiers is consumed, whether or not a reference is projected.
            if (k->key() == Qt::Key_F5 && k->modifiers() == Qt::NoModifier) {
                ProjetaReferencia(ed);
                return true;
            }
            // A typed "[" replaces any selection, so it lands at the selection start; that
            // position is kept for CompletaReferencia.
            if (k->text() == QLatin1String("[")) m_posColchete = ed->textCursor().selectionStart();
        } else if (e->type() == QEvent::KeyRelease) {
            auto* k = static_cast<QKeyEvent*>(e);
            // Auto-repeat releases are skipped, so holding "]" completes only once.
            if (!k->isAutoRepeat() && TraduzTecla(*k) == QLatin1String("]")) CompletaReferencia(ed);
        }
    }
    return TfrmBaseCadastro::eventFilter(objeto, e);
}

bool TfrmDevocionais::recebeTexto(QTextEdit* editor, const QString& texto)
{
    // Dropped text is appended at the end of the document, not at the drop point.
    if (!editor || texto.isEmpty()) return false;
    if (!pedeEdicao()) return false;
    QTextCursor c(editor->document());
    c.movePosition(QTextCursor::End);
    // A new paragraph is started only when the document already has text, so an empty page gets no
    // blank first line.
    if (!editor->document()->isEmpty()) c.insertBlock();
    c.insertText(texto);
    editor->setTextCursor(c);
    return true;
}

bool TfrmDevocionais::CompletaReferencia(QTextEdit* editor)
{
    QTextCursor caret = editor->textCursor();
    const int fim = caret.position();
    // Clamped to the last valid position in case m_posColchete is from a longer text. For example,
    // "[Jo 3:16]" typed starting at 10 gives a span from 10 to 19.
    const int inicio = qMin(m_posColchete, editor->document()->characterCount() - 1);
    const auto voltaAoFim = [&] {
        QTextCursor c = editor->textCursor();
        c.setPosition(fim);
        editor->setTextCursor(c);
    };
    // There was no "[" before the caret, so there is nothing to read.
    if (inicio < 0 || inicio >= fim) return false;
    QTextCursor trecho(editor->document());
    trecho.setPosition(inicio);
    trecho.setPosition(fim, QTextCursor::KeepAnchor);
    const auto referencia = LeReferenciaDigitada(trecho.selectedText());
    if (!referencia) {
        // The caret goes back to fim with no selection.
        voltaAoFim();
        return false;
    }
    const auto texto = TextoReferenciaColchetes(*referencia);
    if (!texto.ok() || texto->isEmpty()) {
        voltaAoFim();
        return false;
    }
    // The inserted text keeps the caret's format but takes the font configured for automatic
    // search.
    QTextCharFormat formato = caret.charFormat();
    AplicaFonte(formato, Config().fonte(Configuracao::FonteBuscaAutomatica));
    QTextCursor c(editor->document());
    c.setPosition(fim);
    // The reference text goes after the "]", preceded by a space.
    c.insertText(QStringLiteral(" ") + *texto, formato);
    editor->setTextCursor(c);
    return true;
}

bool TfrmDevocionais::ProjetaReferencia(QTextEdit* editor)
{
    const auto referencia = LocalizaReferenciaSelecionada(editor->textCursor().selectedText());
    // Both a failed lookup and an empty result mean there is nothing to project.
    if (!referencia.ok() || !*referencia) return false;
    PedidoProjecaoEstudo pedido;
    pedido.modo = 0;
    pedido.sigla = (*referencia)->livro;
    pedido.capitulo = (*referencia)->nroCapitulo;
    pedido.versiculo = (*referencia)->nroInicial;
    // A failed read of the abbreviations gives an empty list.
    pedido.siglas = SiglasLivros().valorOu(QStringList());
    return ProjetaEstudo(pedido);
}

QByteArray TfrmDevocionais::textoEstudoRTF() const
{
    const QString texto = campo(QStringLiteral("texto")).toString();
    // Text that already starts with an RTF header, after any leading blanks, is written as is; any
    // other text is converted from plain text.
    if (texto.trimmed().startsWith(QLatin1String("{\\rtf"))) return BytesDeTextoRTF(texto);
    QTextDocument documento;
    documento.setPlainText(texto);
    return EscreveRTF(documento);
}

bool TfrmDevocionais::SalvaRTF()
{
    // Without a current record there is nothing to save.
    if (registroAtual() == 0) return false;
    const QString pasta = PastaPrograma() + QStringLiteral("Estudos e Devocionais/");
    // The folder is created first so the chooser can open inside it.
    QDir().mkpath(pasta);
    const QString arquivo =
        EscolheArquivoSalvar(this, QStringLiteral("Salvar Estudo"),
                             pasta + NomeArquivoEstudo(campo(QStringLiteral("assunto")).toString()),
                             QStringLiteral("Arquivos RTF (*.rtf)"));
    if (arquivo.isEmpty()) return false;
    // The whole file is written in one step; a failure is shown with its reason.
    const auto r = GravaArquivoInteiro(arquivo, textoEstudoRTF());
    if (!r.ok()) {
        Mensagem(r.erro(), QStringLiteral("Erro !"), mbOk | mbErro);
        return false;
    }
    return true;
}

bool TfrmDevocionais::EnviaEmail()
{
    if (registroAtual() == 0) return false;
    const QString assunto = campo(QStringLiteral("assunto")).toString();
    // The file goes into the common data folder under a name derived from the subject, and is then
    // passed to AbreEmail with that subject.
    const QString arquivo = PegaPastaDadosComum() + NomeArquivoEstudo(assunto);
    const auto r = GravaArquivoInteiro(arquivo, textoEstudoRTF());
    if (!r.ok()) {
        Mensagem(r.erro(), QStringLiteral("Erro !"), mbOk | mbErro);
        return false;
    }
    return AbreEmail(this, arquivo, assunto);
}

bool TfrmDevocionais::AdicionaImagem()
{
    TfrmExibirImagem procura(this);
    if (ExecutaJanela(procura) != QDialog::Accepted) return false;
    const auto escolhida = procura.escolhida();
    if (!escolhida) return false;
    // Edit state is asked for only after a picture was chosen, so cancelling never puts the record
    // in edit.
    if (!pedeEdicao()) return false;
    // The list changes only in memory; salvaNaTransacao writes it when the record is saved.
    m_imagens.append({escolhida->codigo, escolhida->titulo, escolhida->descricao});
    mostraListaImagens();
    // Selecting the new last row loads its picture through imagemSelecionada.
    m_gridImagens->setCurrentItem(m_gridImagens->topLevelItem(m_gridImagens->topLevelItemCount() - 1));
    return true;
}

bool TfrmDevocionais::RemoveImagem()
{
    // indexOfTopLevelItem gives -1 when nothing is selected.
    const int linha = m_gridImagens->indexOfTopLevelItem(m_gridImagens->currentItem());
    if (linha < 0) {
        Mensagem(QStringLiteral("Você deve selecionar uma imagem da lista para poder removê-la."), Atencao,
                 mbOk | mbExclamacao);
        return false;
    }
    if (Mensagem(QStringLiteral("Deseja <b>remover</b> a imagem da lista ?"), QStringLiteral("Confirme !"),
                 mbSimNao | mbPergunta) != mrSim)
        return false;
    // Edit state first: a refused edit leaves the list as stored.
    if (!pedeEdicao()) return false;
    // Removed only from memory; the stored list changes when the record is saved.
    m_imagens.removeAt(linha);
    mostraListaImagens();
    return true;
}

bool TfrmDevocionais::ExibeImagem()
{
    if (!m_gridImagens->currentItem()) {
        Mensagem(
            QStringLiteral("Você deve selecionar uma imagem da lista para poder exibí-la em tela cheia."),
            Atencao, mbOk | mbExclamacao);
        return false;
    }
    PedidoProjecaoEstudo pedido;
    pedido.modo = 4;
    // Projects the picture and caption now shown in the viewer.
    pedido.figura = m_img->imagem();
    pedido.legenda = m_img->rotulo();
    return ProjetaEstudo(pedido);
}

void TfrmDevocionais::carregaImagens()
{
    // A failed read gives an empty list.
    m_imagens = ImagensDoDevocional(codigoAtual(), Estado().UsuarioAtual).valorOu(QList<ImagemDevocional>());
    mostraListaImagens();
}

void TfrmDevocionais::mostraListaImagens()
{
    m_gridImagens->clear();
    for (const ImagemDevocional& i : m_imagens) {
        auto* item = new QTreeWidgetItem(m_gridImagens);
        item->setText(0, QString::number(i.codigoImagem));
        item->setText(1, i.titulo);
        item->setText(2, i.descricao);
    }
    // After a refill no row is selected, so the viewer is emptied.
    m_img->esvazia();
}

void TfrmDevocionais::imagemSelecionada()
{
    QTreeWidgetItem* item = m_gridImagens->currentItem();
    if (!item) {
        m_img->esvazia();
        return;
    }
    // The wait cursor covers only the read.
    MudaCursor(true);
    const auto r = LeImagemDoCodigo(item->text(0).toLongLong());
    MudaCursor(false);
    // An outer failure is an error and shows a message. An inner result that is not ok puts its
    // label in the empty viewer.
    if (!r.ok()) {
        m_img->esvazia();
        Mensagem(r.erro(), Atencao, mbOk | mbExclamacao);
    } else if (r->ok()) {
        m_img->mostra(r->imagem);
    } else {
        m_img->esvazia(r->rotulo);
    }
}

void TfrmDevocionais::preencheTipos()
{
    const QString atual = m_cbTipo->currentText();
    const QSignalBlocker bloqueio(m_cbTipo);
    m_cbTipo->clear();
    m_cbTipo->addItems(TiposDevocionais().valorOu(QStringList()));
    // Refilling under a signal blocker keeps what the box showed.
    m_cbTipo->setCurrentText(atual);
}

void TfrmDevocionais::posicionaBotoesPagina()
{
    // Six slots, one for each of the four page buttons plus Salvar and E-mail. For example, 600 px
    // gives 100 px each, and the last button gets 98.
    const int largura = qRound(m_pnlPaginas->width() / 6.0);
    int x = 0;
    for (int i = 0; i < m_botoesPagina.size(); ++i) {
        const int w = i == m_botoesPagina.size() - 1 ? largura - 2 : largura;
        m_botoesPagina[i]->setGeometry(x, 0, w, m_pnlPaginas->height());
        x += largura;
    }
}

void TfrmDevocionais::showEvent(QShowEvent* e)
{
    // A dynamic property marks the first show, so the focus setup runs only once.
    const bool primeira = !property("btMostrada").toBool();
    TfrmBaseCadastro::showEvent(e);
    posicionaBotoesPagina();
    if (primeira) {
        setProperty("btMostrada", true);
        // Focusing the text editor once makes it current through the FocusIn filter; focus then
        // moves on to the date.
        rtTexto()->setFocus();
        m_edtData->setFocus();
        // The images page is capped to the references editor. For example, index 3 gives
        // m_editores[pgReferencias].
        m_editorAtual = m_editores[qMin(m_pcPaginas->currentIndex(), int(pgReferencias))];
    }
}

void TfrmDevocionais::resizeEvent(QResizeEvent* e)
{
    TfrmBaseCadastro::resizeEvent(e);
    posicionaBotoesPagina();
}

void TfrmDevocionais::novoRegistro()
{
    // A new record starts with no pictures.
    m_imagens.clear();
    mostraListaImagens();
}

void TfrmDevocionais::depoisInserir()
{
    atualizaBarra();
    // The guard keeps these toolbar resets from being applied to the text.
    ++m_mostrandoFormato;
    for (QToolButton* b : {m_btnNegrito, m_btnItalico, m_btnSublinhado, m_btnRiscado})
        b->setChecked(false);
    m_cbFonte->setCurrentFont(QFont(QStringLiteral("Tahoma")));
    m_cbTamanho->setCurrentText(QStringLiteral("8"));
    m_cbCor->setCurrentIndex(0);
    --m_mostrandoFormato;
    // The same defaults become each editor's caret format, so new text starts in Tahoma 8 black.
    QTextCharFormat inicial;
    inicial.setFontFamilies({QStringLiteral("Tahoma")});
    inicial.setFontPointSize(8);
    inicial.setForeground(QColor(Qt::black));
    inicial.setFontWeight(QFont::Normal);
    inicial.setFontItalic(false);
    inicial.setFontUnderline(false);
    inicial.setFontStrikeOut(false);
    for (QTextEdit* ed : m_editores) {
        ed->setCurrentCharFormat(inicial);
        ed->document()->setModified(false);
    }
}

void TfrmDevocionais::depoisEditar()
{
    atualizaBarra();
}

void TfrmDevocionais::depoisSalvar()
{
    // A type typed into the record just saved now appears in the list.
    preencheTipos();
    atualizaBarra();
}

void TfrmDevocionais::depoisCancelar()
{
    // Reloading discards picture changes that were not saved.
    carregaImagens();
    atualizaBarra();
}

void TfrmDevocionais::depoisExcluir()
{
    atualizaBarra();
}

void TfrmDevocionais::depoisRolar()
{
    carregaImagens();
    // The picture list follows the record now current.
    atualizaBarra();
}

Resultado<> TfrmDevocionais::salvaNaTransacao(qint64 codigo)
{
    // Writes the in-memory list under the record's code, inside the save's transaction.
    return GravaImagensDevocional(codigo, Estado().UsuarioAtual, m_imagens);
}

Resultado<> TfrmDevocionais::excluiNaTransacao(qint64 codigo)
{
    // Removes the record's pictures inside the delete's transaction.
    return ApagaImagensDevocional(codigo, Estado().UsuarioAtual);
}
