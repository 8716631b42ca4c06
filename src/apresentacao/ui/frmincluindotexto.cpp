/*
 * Dialog that picks a passage (book, chapter, first and last verse) and a background colour or
 * picture, previews the passage's text and shows a sample of the verse font over that background.
 * The four combo boxes form a chain: a change in one refills the next and calls its handler,
 * ending in the preview, and escolha reads the final state back as an EscolhaVersiculos. m_siglas
 * runs parallel to the book combo's items, so a combo index is also an index into it. mostraLinha
 * loads an existing line and locks the last verse, so the choice stays a single verse.
 */
#include "apresentacao/ui/frmincluindotexto.h"

#include "base/configuracoes.h"
#include "base/cores.h"
#include "biblia/referencias.h"
#include "kit/dialogos.h"
#include "kit/frmajuda.h"
#include "kit/seletorcor.h"
#include "apresentacao/ui/frmtelacheia.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The sample: the verse font over the chosen colour or picture.
class AmostraFundo : public QWidget
{
public:
    using QWidget::QWidget;
    // The colour fills the whole sample first; a picture, when set, is painted over it.
    QColor cor = Qt::black;
    QImage imagem;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), cor);
        // The picture is scaled to the whole widget rectangle.
        if (!imagem.isNull()) p.drawImage(rect(), imagem);
    }
};

// Signals are blocked while refilling, so the caller decides when the next handler runs; items are
// "1" to ate, and ate 0 leaves the box empty.
void Preenche(QComboBox* cb, int ate)
{
    QSignalBlocker b(cb);
    cb->clear();
    for (int i = 1; i <= ate; ++i)
        cb->addItem(QString::number(i));
}

} // namespace

TfrmIncluindoTexto::TfrmIncluindoTexto(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmIncluindoTexto"));
    setWindowTitle(QStringLiteral("Incluindo Textos"));
    DefineAjuda(this, 0, QStringLiteral("incluindotexto"));
    setMinimumWidth(375);
    setSizeGripEnabled(true);
    resize(480, 560);

    m_cbLivro = new QComboBox(this);
    m_cbLivro->setObjectName(QStringLiteral("cbLivro"));
    m_cbCapitulo = new QComboBox(this);
    m_cbCapitulo->setObjectName(QStringLiteral("cbCapitulo"));
    m_cbVersiculoIn = new QComboBox(this);
    m_cbVersiculoIn->setObjectName(QStringLiteral("cbVersiculoIn"));
    m_cbVersiculoFi = new QComboBox(this);
    m_cbVersiculoFi->setObjectName(QStringLiteral("cbVersiculoFi"));
    auto* escolha = new QHBoxLayout;
    escolha->addWidget(m_cbLivro, 1);
    escolha->addWidget(m_cbCapitulo);
    escolha->addWidget(new QLabel(QStringLiteral(":"), this));
    escolha->addWidget(m_cbVersiculoIn);
    escolha->addWidget(new QLabel(QStringLiteral("a"), this));
    escolha->addWidget(m_cbVersiculoFi);

    // The passage's text scrolls: a long one is never cut at the dialog's edge.
    auto* rolagem = new QScrollArea(this);
    rolagem->setObjectName(QStringLiteral("sbTexto"));
    rolagem->setWidgetResizable(true);
    // With no horizontal scroll bar and a resizable widget the label takes the area's width and
    // wraps the text.
    rolagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setMinimumHeight(90);
    m_lbTexto = new QLabel(rolagem);
    m_lbTexto->setObjectName(QStringLiteral("lbTexto"));
    m_lbTexto->setWordWrap(true);
    m_lbTexto->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    rolagem->setWidget(m_lbTexto);

    auto* fundo = new QGroupBox(QStringLiteral("Fundo do Texto"), this);
    m_cbCorTelaCheia = new TSeletorCor(fundo);
    m_cbCorTelaCheia->setObjectName(QStringLiteral("cbCorTelaCheia"));
    m_cbCorTelaCheia->setToolTip(
        QStringLiteral("Escolha uma cor de fundo para a exibição de versículos em tela cheia"));
    m_edtImagem = new QLineEdit(fundo);
    m_edtImagem->setObjectName(QStringLiteral("edtImagem"));
    auto* procura = new QToolButton(fundo);
    procura->setObjectName(QStringLiteral("btnImagem"));
    procura->setText(QStringLiteral("..."));
    auto* g = new QGridLayout(fundo);
    g->addWidget(new QLabel(QStringLiteral("Cor"), fundo), 0, 0);
    g->addWidget(m_cbCorTelaCheia, 0, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Imagem"), fundo), 1, 0);
    g->addWidget(m_edtImagem, 1, 1);
    g->addWidget(procura, 1, 2);

    auto* exemplo = new QGroupBox(QStringLiteral("Exemplo"), this);
    auto* amostra = new AmostraFundo(exemplo);
    amostra->setMinimumHeight(90);
    m_amostra = amostra;
    m_lbExemplo = new RotuloProjecao(true, amostra);
    m_lbExemplo->setObjectName(QStringLiteral("lbExemplo"));
    // The sample uses the configured verse font.
    m_lbExemplo->defineFonte(Config().fonte(Configuracao::FonteVersiculoShow));
    m_lbExemplo->defineTexto(QStringLiteral("AaBbYyZz"));
    auto* la = new QVBoxLayout(amostra);
    la->setContentsMargins(0, 0, 0, 0);
    la->addWidget(m_lbExemplo);
    auto* le = new QVBoxLayout(exemplo);
    le->addWidget(amostra);

    auto* botoes = new QDialogButtonBox(this);
    QPushButton* ok = botoes->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setToolTip(QStringLiteral("Clique para salvar o texto na lista"));
    QPushButton* cancela = botoes->addButton(QStringLiteral("&Cancelar"), QDialogButtonBox::RejectRole);
    cancela->setObjectName(QStringLiteral("btnCancelar"));
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* l = new QVBoxLayout(this);
    l->addLayout(escolha);
    l->addWidget(rolagem, 1);
    l->addWidget(fundo);
    l->addWidget(exemplo);
    l->addWidget(botoes);

    // Both testaments are offered; a failed read leaves the book box empty and m_siglas empty.
    const ListaLivros livros = LivrosDoFiltro(FiltroTestamento::Ambos).valorOu({});
    m_siglas = livros.siglas;
    m_cbLivro->addItems(livros.nomes);

    // Connected after the books are added, so filling the box does not start the chain; the
    // explicit call below does.
    connect(m_cbLivro, &QComboBox::currentIndexChanged, this, &TfrmIncluindoTexto::mudouLivro);
    connect(m_cbCapitulo, &QComboBox::currentIndexChanged, this, &TfrmIncluindoTexto::mudouCapitulo);
    connect(m_cbVersiculoIn, &QComboBox::currentIndexChanged, this, &TfrmIncluindoTexto::mudouVersiculoIn);
    connect(m_cbVersiculoFi, &QComboBox::currentIndexChanged, this, &TfrmIncluindoTexto::mudouVersiculoFi);
    // A colour change repaints the sample at once.
    connect(m_cbCorTelaCheia, &TSeletorCor::corAlterada, this, [this](int cor) {
        static_cast<AmostraFundo*>(m_amostra)->cor = CorParaQColor(cor);
        m_amostra->update();
    });
    connect(m_edtImagem, &QLineEdit::textChanged, this, &TfrmIncluindoTexto::mudouImagem);
    connect(procura, &QToolButton::clicked, this, &TfrmIncluindoTexto::escolheImagem);

    m_cbCorTelaCheia->defineCor(Config().inteiro(Configuracao::CorTelaShow));
    static_cast<AmostraFundo*>(m_amostra)->cor = CorParaQColor(m_cbCorTelaCheia->cor());
    // A picture that is no longer there (older databases held a path of the computer that built
    // them) is not copied into new lines.
    const QString imagem = Config().texto(Configuracao::ImagemShow);
    // The configured picture is kept only when the file is there.
    m_edtImagem->setText(QFileInfo(imagem).isFile() ? imagem : QString());
    mudouImagem();
    if (m_cbLivro->count() > 0) {
        m_cbLivro->setCurrentIndex(0);
        // setCurrentIndex(0) emits nothing when the index is already 0, so the chain is started by
        // hand.
        mudouLivro();
    }
}

void TfrmIncluindoTexto::mudouLivro()
{
    const int i = m_cbLivro->currentIndex();
    // No book selected, or a failed read, gives a chapter box with no items.
    Preenche(m_cbCapitulo, i < 0 ? 0 : CapitulosDoLivro(m_siglas.value(i)).valorOu(0));
    m_cbCapitulo->setCurrentIndex(m_cbCapitulo->count() ? 0 : -1);
    mudouCapitulo();
}

void TfrmIncluindoTexto::mudouCapitulo()
{
    // The chapter number is the index plus one; with no chapter selected it is 0.
    const int n =
        VersiculosDoCapitulo(m_siglas.value(m_cbLivro->currentIndex()), m_cbCapitulo->currentIndex() + 1)
            .valorOu(0);
    Preenche(m_cbVersiculoIn, n);
    m_cbVersiculoIn->setCurrentIndex(n ? 0 : -1);
    mudouVersiculoIn();
}

void TfrmIncluindoTexto::mudouVersiculoIn()
{
    // The last verse never comes before the first.
    const int primeiro = m_cbVersiculoIn->currentIndex() + 1;
    {
        QSignalBlocker b(m_cbVersiculoFi);
        m_cbVersiculoFi->clear();
        // The last-verse box copies the first-verse box from the chosen verse on: in a 10-verse
        // chapter with verse 4 chosen, it offers 4 to 10 and starts at 4; with no verse chosen it
        // stays empty.
        for (int i = m_cbVersiculoIn->currentIndex(); i >= 0 && i < m_cbVersiculoIn->count(); ++i)
            m_cbVersiculoFi->addItem(m_cbVersiculoIn->itemText(i));
        m_cbVersiculoFi->setCurrentIndex(primeiro > 0 ? 0 : -1);
    }
    mudouVersiculoFi();
}

void TfrmIncluindoTexto::mudouVersiculoFi()
{
    m_lbTexto->clear();
    // No preview while either verse is unset.
    if (m_cbVersiculoIn->currentText().isEmpty() || m_cbVersiculoFi->currentText().isEmpty()) return;
    const EscolhaVersiculos e = escolha();
    // A failed read shows an empty preview.
    m_lbTexto->setText(PreviaVersiculos(e.sigla, e.capitulo, e.primeiro, e.ultimo).valorOu(QString()));
}

void TfrmIncluindoTexto::mudouImagem()
{
    auto* amostra = static_cast<AmostraFundo*>(m_amostra);
    const QString caminho = m_edtImagem->text();
    // An empty path clears the picture; a path that is not a file leaves the previous picture in
    // the sample.
    if (caminho.isEmpty())
        amostra->imagem = QImage();
    else if (QFileInfo(caminho).isFile())
        amostra->imagem = TfrmTelaCheia::LeImagem(caminho, QSize(800, 600));
    amostra->update();
}

void TfrmIncluindoTexto::escolheImagem()
{
    const QString arquivo = EscolheArquivoAbrir(
        this, QStringLiteral("Imagem"), QString(),
        QStringLiteral("Arquivos de Imagem (*.png *.gif *.jpg *.jpeg *.bmp *.ico *.emf *.wmf)"));
    // A cancelled file dialog, or a name that is not a file, leaves the field unchanged.
    if (!arquivo.isEmpty() && QFileInfo(arquivo).isFile()) m_edtImagem->setText(arquivo);
}

void TfrmIncluindoTexto::mostraLinha(const LinhaDataShow& linha)
{
    m_cbCorTelaCheia->defineCor(int(linha.cor));
    // The sample's colour is set here as well as the picker's.
    static_cast<AmostraFundo*>(m_amostra)->cor = CorParaQColor(int(linha.cor));
    m_edtImagem->setText(linha.imagem);
    // Order matters: choosing the book refills the chapters through its signal, and each later
    // findText searches the list the previous step filled; a value not found keeps the current
    // selection.
    const int livro = m_cbLivro->findText(linha.livro);
    if (livro >= 0) m_cbLivro->setCurrentIndex(livro);
    const int capitulo = m_cbCapitulo->findText(linha.capitulo);
    if (capitulo >= 0) m_cbCapitulo->setCurrentIndex(capitulo);
    const int versiculo = m_cbVersiculoIn->findText(linha.versiculo);
    if (versiculo >= 0) m_cbVersiculoIn->setCurrentIndex(versiculo);
    // A disabled last-verse box makes escolha return a single-verse range.
    m_cbVersiculoFi->setEnabled(false);
}

void TfrmIncluindoTexto::defineCoresUsadas(const QList<int>& cores)
{
    m_cbCorTelaCheia->defineCoresPersonalizadas(cores);
}

EscolhaVersiculos TfrmIncluindoTexto::escolha() const
{
    EscolhaVersiculos e;
    e.nomeLivro = m_cbLivro->currentText();
    e.sigla = m_siglas.value(m_cbLivro->currentIndex());
    // Numbers come from the boxes' texts; an empty box gives 0.
    e.capitulo = m_cbCapitulo->currentText().toInt();
    e.primeiro = m_cbVersiculoIn->currentText().toInt();
    // While the last-verse box is disabled the range ends at the first verse.
    e.ultimo = m_cbVersiculoFi->isEnabled() ? m_cbVersiculoFi->currentText().toInt() : e.primeiro;
    e.cor = m_cbCorTelaCheia->cor();
    e.imagem = m_edtImagem->text();
    return e;
}
