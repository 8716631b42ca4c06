/*
 * Builds a font picker dialog and the sample widget that previews its choice. Preenche loads a
 * font description from text lines into the controls, and FonteEscolhida writes the controls back
 * into a copy of those lines. The family list and combo box hold the same names in the same order,
 * and so do the size list and size box, so a row in one is the index in the other. The
 * m_sincronizando flag stops each control from echoing back to its partner while one is being set,
 * and it holds AtualizaAmostra off while Preenche fills the controls. Each change then rebuilds
 * the sample's font, colours and shadow.
 */
#include "biblia/ui/frmfonte.h"

#include "base/conversoes.h"
#include "base/cores.h"
#include "biblia/fontes.h"
#include "kit/formularios.h"
#include "kit/janelas.h"
#include "kit/seletorcor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {
// Sizes offered in both the size list and the size box, in the same order. TamanhoNaLista relies
// on this when it uses a list row as the box index.
const int Tamanhos[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
const QString TextoExemplo = QStringLiteral("AaBbYyZz");
// Upper end of the shadow slider; the sample offsets the shadow by this many pixels at most.
constexpr int ProfundidadeMaxima = 20;

// Sets the object name and hint and returns the same pointer, so a control can be created, named
// and stored in one expression.
template <class W> W* Controle(W* w, const char* nome, const QString& hint)
{
    w->setObjectName(QLatin1String(nome));
    AplicaHint(w, hint);
    return w;
}
} // namespace

TAmostraFonte::TAmostraFonte(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(200, 90);
}

void TAmostraFonte::defineFonte(const QFont& f)
{
    m_fonte = f;
    update();
}
void TAmostraFonte::defineCorTexto(const QColor& c)
{
    m_corTexto = c;
    update();
}
void TAmostraFonte::defineSombra(int profundidade, const QColor& cor)
{
    m_profundidade = profundidade;
    m_corSombra = cor;
    update();
}
void TAmostraFonte::defineFundo(const QColor& c)
{
    m_fundo = c;
    update();
}
void TAmostraFonte::defineImagem(const QPixmap& p)
{
    m_imagem = p;
    update();
}

// The image is stretched over the whole widget. Without one, the background colour fills it.
void TAmostraFonte::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setClipRect(rect());
    if (m_imagem.isNull())
        p.fillRect(rect(), m_fundo);
    else
        p.drawPixmap(rect(), m_imagem);
    p.setFont(m_fonte);
    // The shadow is drawn first, moved by the depth both right and down, and the text is drawn
    // over it. A depth of 3 puts the shadow 3 pixels right and 3 pixels down; a depth of 0 draws
    // no shadow.
    if (m_profundidade > 0) {
        p.setPen(m_corSombra);
        p.drawText(rect().translated(m_profundidade, m_profundidade), Qt::AlignCenter, TextoExemplo);
    }
    p.setPen(m_corTexto);
    p.drawText(rect(), Qt::AlignCenter, TextoExemplo);
}

TfrmFonte::TfrmFonte(QWidget* parent) : TfrmBaseModal(parent)
{
    setObjectName(QStringLiteral("frmFonte"));
    setWindowTitle(QStringLiteral("Fonte"));
    setSizeGripEnabled(true);

    QWidget* fundo = pnlFundo();
    auto* grade = new QGridLayout(fundo);

    m_cbFonte = Controle(new QComboBox(fundo), "cbFonte", QStringLiteral("Digite o nome da fonte"));
    m_lstFonte = Controle(new QListWidget(fundo), "lstFonte", QStringLiteral("Escolha o tipo da fonte"));
    const QStringList familias = QFontDatabase::families();
    m_cbFonte->addItems(familias);
    m_lstFonte->addItems(familias);
    m_cbFonte->setMinimumWidth(200);
    grade->addWidget(Rotulo(QStringLiteral("Fonte:"), fundo, "lbFonte", m_cbFonte), 0, 0);
    grade->addWidget(m_cbFonte, 1, 0);
    grade->addWidget(m_lstFonte, 2, 0, 3, 1);

    m_cbSize = Controle(new QComboBox(fundo), "cbSize", QStringLiteral("Digite o tamanho da fonte"));
    m_cbSize->setEditable(true);
    m_cbSize->setInsertPolicy(QComboBox::NoInsert);
    // Two characters cap typed sizes at 99. The filter installed on the line edit limits the keys
    // to digits.
    m_cbSize->lineEdit()->setMaxLength(2);
    m_cbSize->lineEdit()->installEventFilter(this);
    m_lstSize = Controle(new QListWidget(fundo), "lstSize", QStringLiteral("Escolha o tamanho da fonte"));
    for (int t : Tamanhos) {
        m_cbSize->addItem(QString::number(t));
        m_lstSize->addItem(QString::number(t));
    }
    m_cbSize->setFixedWidth(70);
    m_lstSize->setFixedWidth(70);
    grade->addWidget(Rotulo(QStringLiteral("Tamanho:"), fundo, "lbTamanho", m_cbSize), 0, 1);
    grade->addWidget(m_cbSize, 1, 1);
    grade->addWidget(m_lstSize, 2, 1, 3, 1);

    auto* gbEstilo = new QGroupBox(QStringLiteral("Estilo da Fonte"), fundo);
    gbEstilo->setObjectName(QStringLiteral("gbEstilo"));
    auto* le = new QGridLayout(gbEstilo);
    m_ckNegrito = Controle(new QCheckBox(QStringLiteral("Negrito"), gbEstilo), "ckNegrito",
                           QStringLiteral("Marque para usar o estilo negrito"));
    m_ckItalico = Controle(new QCheckBox(QStringLiteral("Itálico"), gbEstilo), "ckItalico",
                           QStringLiteral("Marque para usar o estilo itálico"));
    m_ckSublinhado = Controle(new QCheckBox(QStringLiteral("Sublinhado"), gbEstilo), "ckSublinhado",
                              QStringLiteral("Marque para usar o estilo sublinhado"));
    m_ckRiscado = Controle(new QCheckBox(QStringLiteral("Riscado"), gbEstilo), "ckRiscado",
                           QStringLiteral("Marque para usar o estilo riscado"));
    m_cbCor = Controle(new TSeletorCor(gbEstilo), "cbCor", QStringLiteral("Escolha a cor da letra"));
    le->addWidget(m_ckNegrito, 0, 0);
    le->addWidget(m_ckItalico, 0, 1);
    le->addWidget(m_ckSublinhado, 1, 0);
    le->addWidget(m_ckRiscado, 1, 1);
    le->addWidget(Rotulo(QStringLiteral("Cor da Letra:"), gbEstilo, "lbCor", m_cbCor), 2, 0, 1, 2);
    le->addWidget(m_cbCor, 3, 0, 1, 2);
    grade->addWidget(gbEstilo, 0, 2, 3, 1);

    m_gbSombra = new QGroupBox(QStringLiteral("Sombra da Fonte"), fundo);
    m_gbSombra->setObjectName(QStringLiteral("gbSombra"));
    auto* ls = new QGridLayout(m_gbSombra);
    m_tkbSombra = Controle(new QSlider(Qt::Horizontal, m_gbSombra), "tkbSombra",
                           QStringLiteral("Defina a profundidade da sombra"));
    m_tkbSombra->setRange(0, ProfundidadeMaxima);
    m_tkbSombra->setTickPosition(QSlider::TicksBelow);
    m_cbCorSombra =
        Controle(new TSeletorCor(m_gbSombra), "cbCorSombra", QStringLiteral("Escolha a cor da sombra"));
    ls->addWidget(m_tkbSombra, 0, 0, 1, 2);
    ls->addWidget(Rotulo(QStringLiteral("Cor"), m_gbSombra, "lbCorSombra", m_cbCorSombra), 1, 0);
    ls->addWidget(m_cbCorSombra, 1, 1);
    grade->addWidget(m_gbSombra, 3, 2);

    auto* gbExemplo = new QGroupBox(QStringLiteral("Exemplo"), fundo);
    gbExemplo->setObjectName(QStringLiteral("gbExemplo"));
    auto* lx = new QVBoxLayout(gbExemplo);
    m_amostra = new TAmostraFonte(gbExemplo);
    m_amostra->setObjectName(QStringLiteral("pnlExemplo"));
    lx->addWidget(m_amostra);
    grade->addWidget(gbExemplo, 4, 2);
    grade->setRowStretch(4, 1);
    grade->setColumnStretch(0, 1);
    grade->setColumnStretch(2, 1);

    m_btnOK = Controle(new QPushButton(QStringLiteral("&OK")), "btnOK",
                       QStringLiteral("Clique para salvar as alterações"));
    adicionaBotao(m_btnOK);
    // OK is the default button, so Enter accepts the dialog. Cancelar is the base dialog's close
    // button with new text.
    m_btnOK->setDefault(true);
    btnFechar()->setText(QStringLiteral("&Cancelar"));
    AplicaHint(btnFechar(), QStringLiteral("Clique para cancelar as alterações"));
    connect(m_btnOK, &QPushButton::clicked, this, &QDialog::accept);

    connect(m_lstFonte, &QListWidget::currentRowChanged, this, &TfrmFonte::FonteNaLista);
    connect(m_cbFonte, &QComboBox::currentIndexChanged, this, &TfrmFonte::FonteNaCaixa);
    connect(m_lstSize, &QListWidget::currentRowChanged, this, &TfrmFonte::TamanhoNaLista);
    connect(m_cbSize, &QComboBox::editTextChanged, this, &TfrmFonte::TamanhoDigitado);
    // Style checkboxes, both colour selectors and the shadow slider only refresh the sample; their
    // values are read when the sample is rebuilt.
    for (QCheckBox* c : {m_ckNegrito, m_ckItalico, m_ckSublinhado, m_ckRiscado})
        connect(c, &QCheckBox::toggled, this, &TfrmFonte::AtualizaAmostra);
    connect(m_cbCor, &TSeletorCor::corAlterada, this, &TfrmFonte::AtualizaAmostra);
    connect(m_cbCorSombra, &TSeletorCor::corAlterada, this, &TfrmFonte::AtualizaAmostra);
    connect(m_tkbSombra, &QSlider::valueChanged, this, &TfrmFonte::AtualizaAmostra);

    resize(640, 460);
    // Draws the sample once from the still-empty controls, before Preenche runs.
    AtualizaAmostra();
}

// Finds a family by case-insensitive name and returns its row, which is the same index in the
// combo box. An empty name that matches no row returns -1, so nothing is selected.
int TfrmFonte::IndiceDaFonte(const QString& nome)
{
    for (int i = 0; i < m_lstFonte->count(); ++i)
        if (m_lstFonte->item(i)->text().compare(nome, Qt::CaseInsensitive) == 0) return i;
    if (nome.isEmpty()) return -1;
    // A font the font text names but this computer lacks stays selectable, so OK keeps it.
    int i = 0;
    // A family absent from this computer is inserted before the first entry that compares not less
    // than it, case-insensitively, at the same index in both controls so they stay aligned.
    while (i < m_lstFonte->count() && m_lstFonte->item(i)->text().compare(nome, Qt::CaseInsensitive) < 0)
        ++i;
    m_lstFonte->insertItem(i, nome);
    // Blocked so that inserting into the combo box cannot trigger FonteNaCaixa.
    const QSignalBlocker b(m_cbFonte);
    m_cbFonte->insertItem(i, nome);
    return i;
}

// Runs with m_sincronizando set, so the setters below trigger no partner updates and no sample
// refresh. The sample is drawn once at the end. The lines are kept so FonteEscolhida can return
// them with only the edited keys changed.
void TfrmFonte::Preenche(const QStringList& dados, int corFundo, bool comSombra, const QString& imagem)
{
    m_linhas = dados;
    m_comSombra = comSombra;
    m_sincronizando = true;

    const int i = IndiceDaFonte(ValorDaFonte(dados, QStringLiteral("font")));
    m_lstFonte->setCurrentRow(i);
    m_cbFonte->setCurrentIndex(i);
    if (i >= 0) m_lstFonte->scrollToItem(m_lstFonte->item(i), QAbstractItemView::PositionAtCenter);

    const QString tamanho = ValorDaFonte(dados, QStringLiteral("size"));
    // The size text is shown as given even when the list lacks it. In that case the list has no
    // current row.
    m_cbSize->setEditText(tamanho);
    const QList<QListWidgetItem*> achados = m_lstSize->findItems(tamanho, Qt::MatchExactly);
    m_lstSize->setCurrentRow(achados.isEmpty() ? -1 : m_lstSize->row(achados.first()));

    m_cbCor->defineCor(TextoParaInteiro(ValorDaFonte(dados, QStringLiteral("color"))));
    const EstilosFonte estilo = TextoParaEstilo(ValorDaFonte(dados, QStringLiteral("style")));
    m_ckNegrito->setChecked(estilo & fsBold);
    m_ckItalico->setChecked(estilo & fsItalic);
    m_ckSublinhado->setChecked(estilo & fsUnderline);
    m_ckRiscado->setChecked(estilo & fsStrikeOut);

    m_amostra->defineFundo(CorParaQColor(corFundo));
    m_amostra->defineImagem(QPixmap());
    // Shadow depth, shadow colour and the background image are read only for a font with a shadow.
    // The image is used only when its file exists. Without a shadow, the depth is forced to 0 so
    // the sample draws none.
    if (comSombra) {
        m_tkbSombra->setValue(TextoParaInteiro(ValorDaFonte(dados, QStringLiteral("shadowDepth"))));
        m_cbCorSombra->defineCor(TextoParaInteiro(ValorDaFonte(dados, QStringLiteral("shadowColor"))));
        if (!imagem.isEmpty() && QFileInfo::exists(imagem)) m_amostra->defineImagem(QPixmap(imagem));
    } else {
        m_tkbSombra->setValue(0);
    }
    m_gbSombra->setVisible(comSombra);
    m_sincronizando = false;
    if (!comSombra) adjustSize(); // shorter without the shadow group
    AtualizaAmostra();
}

// Edits a copy of the loaded lines. The family and size are written as the boxes show them, and
// the styles as one combined value. The shadow keys are written only when the dialog was filled
// with a shadow.
QStringList TfrmFonte::FonteEscolhida() const
{
    QStringList r = m_linhas;
    DefineValorDaFonte(r, QStringLiteral("font"), m_cbFonte->currentText());
    DefineValorDaFonte(r, QStringLiteral("size"), m_cbSize->currentText());
    DefineValorDaFonte(r, QStringLiteral("color"), QString::number(m_cbCor->cor()));
    EstilosFonte estilo = 0;
    if (m_ckNegrito->isChecked()) estilo |= fsBold;
    if (m_ckItalico->isChecked()) estilo |= fsItalic;
    if (m_ckSublinhado->isChecked()) estilo |= fsUnderline;
    if (m_ckRiscado->isChecked()) estilo |= fsStrikeOut;
    DefineValorDaFonte(r, QStringLiteral("style"), EstiloParaTexto(estilo));
    if (m_comSombra) {
        DefineValorDaFonte(r, QStringLiteral("shadowDepth"), QString::number(m_tkbSombra->value()));
        DefineValorDaFonte(r, QStringLiteral("shadowColor"), QString::number(m_cbCorSombra->cor()));
    }
    return r;
}

// A list row sets the same index in the combo box. The guard stops FonteNaCaixa from echoing it
// back, and the sample is then refreshed once.
void TfrmFonte::FonteNaLista(int linha)
{
    if (m_sincronizando) return;
    m_sincronizando = true;
    m_cbFonte->setCurrentIndex(linha);
    m_sincronizando = false;
    AtualizaAmostra();
}

void TfrmFonte::FonteNaCaixa(int indice)
{
    if (m_sincronizando) return;
    m_sincronizando = true;
    m_lstFonte->setCurrentRow(indice);
    m_sincronizando = false;
    AtualizaAmostra();
}

void TfrmFonte::TamanhoNaLista(int linha)
{
    // A cleared list selection (-1) is ignored, so the typed size stays in the box.
    if (m_sincronizando || linha < 0) return;
    m_sincronizando = true;
    m_cbSize->setCurrentIndex(linha);
    // The edit text is set explicitly so the box shows the chosen size. The guard keeps the
    // resulting editTextChanged from reaching TamanhoDigitado.
    m_cbSize->setEditText(m_lstSize->item(linha)->text());
    m_sincronizando = false;
    AtualizaAmostra();
}

void TfrmFonte::TamanhoDigitado(const QString& texto)
{
    if (m_sincronizando) return;
    m_sincronizando = true;
    // A typed size that exactly matches a listed size selects that row. Any other text, such as
    // "13", leaves the list with no current row or selection.
    const QList<QListWidgetItem*> achados = m_lstSize->findItems(texto, Qt::MatchExactly);
    if (achados.isEmpty()) {
        m_lstSize->setCurrentRow(-1);
        m_lstSize->clearSelection();
    } else {
        m_lstSize->setCurrentRow(m_lstSize->row(achados.first()));
    }
    m_sincronizando = false;
    AtualizaAmostra();
}

void TfrmFonte::AtualizaAmostra()
{
    if (m_sincronizando) return;
    // Starts from the sample's current font. The family changes only while the combo box has text
    // and the list has a current row. The size changes only when the typed text gives a value
    // above zero, so an empty size box keeps the previous size.
    QFont f = m_amostra->fonte();
    if (!m_cbFonte->currentText().isEmpty() && m_lstFonte->currentItem())
        f.setFamilies({m_lstFonte->currentItem()->text()});
    const int tamanho = TextoParaInteiro(m_cbSize->currentText());
    if (tamanho > 0) f.setPointSize(tamanho);
    f.setBold(m_ckNegrito->isChecked());
    f.setItalic(m_ckItalico->isChecked());
    f.setUnderline(m_ckSublinhado->isChecked());
    f.setStrikeOut(m_ckRiscado->isChecked());
    m_amostra->defineFonte(f);
    m_amostra->defineCorTexto(CorParaQColor(m_cbCor->cor()));
    m_amostra->defineSombra(m_tkbSombra->value(), CorParaQColor(m_cbCorSombra->cor()));
}

bool TfrmFonte::eventFilter(QObject* objeto, QEvent* e)
{
    // Only digits are typed into the size box; Esc, Tab and editing keys keep their jobs.
    if (objeto == m_cbSize->lineEdit() && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        // Only printable characters without Ctrl are filtered, so shortcuts such as copy and paste
        // still work.
        if (!k->text().isEmpty() && k->text().at(0).isPrint() && !(k->modifiers() & Qt::ControlModifier)) {
            QChar c = k->text().at(0);
            // The filter may replace the character. When it comes back null, the key press is
            // consumed and nothing is typed.
            FiltraTeclaNumerica(c);
            if (c.isNull()) return true;
        }
    }
    return TfrmBaseModal::eventFilter(objeto, e);
}

// Returns no value when the dialog is cancelled. Otherwise it returns the given lines with the
// chosen font written into them.
std::optional<QStringList> ExecutaJanelaFonte(QWidget* pai, const QStringList& dados, int corFundo,
                                              bool comSombra, const QString& imagem)
{
    TfrmFonte janela(pai);
    janela.Preenche(dados, corFundo, comSombra, imagem);
    if (janela.exec() != QDialog::Accepted) return std::nullopt;
    return janela.FonteEscolhida();
}
