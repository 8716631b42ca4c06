/*
 * Builds the book catalogue form and keeps it in step with the current record. The constructor
 * creates and lays out the widgets, binds most of them to columns through vinculaCampo, and fills
 * the four editable lists. The rating box and the cover picture are not bound: depoisRolar pushes
 * the stored rating and cover path into them, while classificacaoEscolhida, the cover menu and the
 * file choosers write the user's choices back through defineCampo. While code sets the rating box
 * itself, m_mostrandoClassificacao stays above zero so the box's own change signal is ignored.
 * After each save or delete the lists are refilled, so newly typed authors, categories and
 * publishers appear.
 */
#include "estudos/ui/frmbiblioteca.h"

#include "base/estado.h"
#include "base/imagens.h"
#include "estudos/biblioteca.h"
#include "kit/dialogos.h"
#include "kit/formcadastro.h"
#include "kit/formularios.h"
#include "kit/janelas.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedLayout>
#include <QStyle>
#include <QUrl>

namespace {

// A spin box whose lowest value shows blank: a book without pages or year stores NULL.
QSpinBox* CaixaNumero(QWidget* pai, const char* nome, int minimo, int maximo)
{
    auto* s = new QSpinBox(pai);
    s->setObjectName(QString::fromLatin1(nome));
    // The range starts one below minimo, and that lowest value is the "no number" state. For
    // example, pages 1..9999 gives a range of 0..9999, and 0 shows blank.
    s->setRange(minimo - 1, maximo);
    // A special value text is shown only while the value equals the minimum. A single space is
    // used, so the box looks empty.
    s->setSpecialValueText(QStringLiteral(" "));
    // A new box starts in the blank state.
    s->setValue(minimo - 1);
    s->setFixedWidth(90);
    return s;
}

} // namespace

TfrmBiblioteca::TfrmBiblioteca(QWidget* parent) : TfrmBaseCadastro(QStringLiteral("biblioteca"), parent)
{
    setObjectName(QStringLiteral("frmBiblioteca"));
    setWindowTitle(QStringLiteral("Biblioteca"));
    resize(700, 520);

    QWidget* p = pnlBackgroundBaseGeral();
    auto* g = GradeCadastro(p, kMargensCadastro);
    m_edtCodigo = CampoCodigo(this, p);

    m_edtTitulo = CampoTexto(p, "edtTitulo");
    m_edtTitulo->setMaxLength(255);
    // These are editable lists with NoInsert, so typed text is never added as an item. Only
    // carregaListas changes the items, and the line edit caps the typed length at the column's
    // size.
    auto lista = [p](const char* nome, int tamanho) {
        auto* c = new QComboBox(p);
        c->setObjectName(QString::fromLatin1(nome));
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->lineEdit()->setMaxLength(tamanho);
        return c;
    };
    m_cbbAutor = lista("cbbAutor", 200);
    m_cbbCategoria = lista("cbbCategoria", 70);
    m_cbbEditora = lista("cbbEditora", 100);
    m_cbbOrigem = lista("cbbOrigem", 70);
    // For example, the year box gets a range of 999..2099; 999 displays blank and is stored as
    // NULL.
    m_edtPaginas = CaixaNumero(p, "edtPaginas", 1, 9999);
    m_edtAno = CaixaNumero(p, "edtAno", 1000, 2099);
    m_mmSinopse = new QPlainTextEdit(p);
    m_mmSinopse->setObjectName(QStringLiteral("mmSinopse"));
    m_edtPath = CampoTexto(p, "edtPath");
    m_edtPath->setMaxLength(255);
    // A folder icon inside the path field opens the file chooser for the reading file.
    auto* procura =
        m_edtPath->addAction(style()->standardIcon(QStyle::SP_DirOpenIcon), QLineEdit::TrailingPosition);
    procura->setObjectName(QStringLiteral("acProcuraArquivo"));
    connect(procura, &QAction::triggered, this, &TfrmBiblioteca::EscolheArquivoLeitura);

    m_cbbClassificacao = new QComboBox(p);
    m_cbbClassificacao->setObjectName(QStringLiteral("cbbClassificacao"));
    // There are six entries. Each index equals its star count (0 to 5) and is also stored as item
    // data, so the index the box reports is the rating itself.
    for (int i = 0; i <= 5; ++i)
        m_cbbClassificacao->addItem(EstrelasClassificacao(i), i);
    connect(m_cbbClassificacao, &QComboBox::currentIndexChanged, this,
            &TfrmBiblioteca::classificacaoEscolhida);

    // The cover: the picture over its invitation label.
    auto* capa = new QWidget(p);
    capa->setObjectName(QStringLiteral("pnlCapa"));
    capa->setFixedSize(150, 210);
    auto* pilha = new QStackedLayout(capa);
    // StackAll shows both layers at once, so the invitation label can sit over the picture.
    pilha->setStackingMode(QStackedLayout::StackAll);
    m_imgCapa = new QLabel(capa);
    m_imgCapa->setObjectName(QStringLiteral("imgCapa"));
    m_imgCapa->setScaledContents(true);
    m_imgCapa->setCursor(Qt::PointingHandCursor);
    AplicaHint(m_imgCapa, QStringLiteral("Clique para alterar a imagem de capa"));
    m_lbCapa = new QLabel(QStringLiteral("(clique para adicionar uma imagem)"), capa);
    m_lbCapa->setObjectName(QStringLiteral("lbCapa"));
    m_lbCapa->setAlignment(Qt::AlignCenter);
    m_lbCapa->setWordWrap(true);
    // The label lets mouse events through to the picture underneath, and eventFilter catches them
    // there.
    m_lbCapa->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_lbCapa->setFrameShape(QFrame::Box);
    pilha->addWidget(m_imgCapa);
    pilha->addWidget(m_lbCapa);
    // Clicks on the picture are handled in eventFilter, which opens the menu or goes straight to
    // choosing an image.
    m_imgCapa->installEventFilter(this);
    m_popCapa = new QMenu(this);
    m_popCapa->setObjectName(QStringLiteral("popCapa"));
    m_popCapa->addAction(QStringLiteral("&Alterar Imagem"), this, &TfrmBiblioteca::AlteraImagem);
    m_popCapa->addAction(QStringLiteral("&Remover Imagem"), this, &TfrmBiblioteca::RemoveImagem);

    m_btnLer = new QPushButton(QStringLiteral("&Ler"), p);
    m_btnLer->setObjectName(QStringLiteral("btnLer"));
    m_btnLer->setAutoDefault(false);
    AplicaHint(m_btnLer, QStringLiteral("Clique para abrir o arquivo de leitura"));
    connect(m_btnLer, &QPushButton::clicked, this, &TfrmBiblioteca::Ler);

    PoeCampos(
        g, 0,
        {{QStringLiteral("Código"), m_edtCodigo, 0}, {QStringLiteral("Título do livro"), m_edtTitulo, 1, 3}});
    PoeCampos(g, 2,
              {{QStringLiteral("Autor"), m_cbbAutor, 0, 2},
               {QStringLiteral("Categoria / Gênero"), m_cbbCategoria, 2, 2}});
    PoeCampos(
        g, 4,
        {{QStringLiteral("Editora"), m_cbbEditora, 0, 2}, {QStringLiteral("Origem"), m_cbbOrigem, 2, 2}});
    PoeCampos(g, 6,
              {{QStringLiteral("Páginas"), m_edtPaginas, 0},
               {QStringLiteral("Ano"), m_edtAno, 1},
               {QStringLiteral("Classificação"), m_cbbClassificacao, 2}});
    PoeCampos(g, 8, {{QStringLiteral("Sinopse"), m_mmSinopse, 0, 4}});
    g->addWidget(Rotulo(QStringLiteral("Arquivo de Leitura"), p, nullptr, m_edtPath), 10, 0, 1, 4);
    auto* linhaLer = new QHBoxLayout;
    linhaLer->addWidget(m_edtPath, 1);
    linhaLer->addWidget(m_btnLer);
    g->addLayout(linhaLer, 11, 0, 1, 4);
    // The cover occupies column 4 across rows 0..9, beside the fields.
    g->addWidget(capa, 0, 4, 10, 1, Qt::AlignTop);
    g->setColumnStretch(3, 1);
    g->setRowStretch(9, 1);

    vinculaCampo(QStringLiteral("codigo"), m_edtCodigo);
    vinculaCampo(QStringLiteral("titulo"), m_edtTitulo);
    vinculaCampo(QStringLiteral("autor"), m_cbbAutor);
    vinculaCampo(QStringLiteral("categoria"), m_cbbCategoria);
    vinculaCampo(QStringLiteral("editora"), m_cbbEditora);
    vinculaCampo(QStringLiteral("origem"), m_cbbOrigem);
    // Binds a number box so that its blank minimum reads as NULL. On writing, a non-number, a
    // value at or below the minimum, or one above the maximum all show blank. For example, a
    // stored page count of 0 shows blank and is read back as NULL; a year of 1999 shows 1999.
    auto numero = [this](const QString& coluna, QSpinBox* caixa) {
        vinculaCampo(
            coluna, caixa,
            [caixa] { return caixa->value() == caixa->minimum() ? QVariant() : QVariant(caixa->value()); },
            [caixa](const QVariant& v) {
                bool ok = false;
                const int n = v.toInt(&ok);
                caixa->setValue(ok && n > caixa->minimum() && n <= caixa->maximum() ? n : caixa->minimum());
            });
    };
    numero(QStringLiteral("paginas"), m_edtPaginas);
    numero(QStringLiteral("ano"), m_edtAno);
    vinculaCampo(QStringLiteral("sinopse"), m_mmSinopse);
    vinculaCampo(QStringLiteral("path"), m_edtPath);
    // The lists are filled once at construction; after that only depoisSalvar and depoisExcluir
    // refill them.
    carregaListas();
}

void TfrmBiblioteca::carregaListas()
{
    // Each list holds only the current user's values.
    const int usuario = Estado().UsuarioAtual;
    const std::pair<ListaBiblioteca, QComboBox*> listas[] = {{ListaBiblioteca::Autor, m_cbbAutor},
                                                             {ListaBiblioteca::Categoria, m_cbbCategoria},
                                                             {ListaBiblioteca::Editora, m_cbbEditora},
                                                             {ListaBiblioteca::Origem, m_cbbOrigem}};
    for (const auto& [lista, caixa] : listas) {
        // A failed read gives an empty list instead of an error.
        QStringList valores = ValoresBiblioteca(lista, usuario).valorOu({});
        if (lista == ListaBiblioteca::Origem) valores = CompletaOrigens(valores);
        // Refilling keeps what the box shows.
        const QString atual = caixa->currentText();
        // Blocking signals keeps the clear and refill from emitting change signals.
        const QSignalBlocker bloqueio(caixa);
        caixa->clear();
        caixa->addItems(valores);
        // No item is selected, and only the previous text is put back. For example, a typed author
        // that is not in the new list stays in the box.
        caixa->setCurrentIndex(-1);
        caixa->setEditText(atual);
    }
}

void TfrmBiblioteca::depoisSalvar()
{
    // Values typed into the record just saved now appear in the lists.
    carregaListas();
}

void TfrmBiblioteca::depoisExcluir()
{
    // Refilling after a delete shows the lists as the remaining books leave them.
    carregaListas();
}

void TfrmBiblioteca::depoisInserir()
{
    // A new book starts without stars and without a cover.
    ++m_mostrandoClassificacao;
    m_cbbClassificacao->setCurrentIndex(0);
    --m_mostrandoClassificacao;
    limpaCapa();
    m_edtTitulo->setFocus();
}

void TfrmBiblioteca::depoisCancelar()
{
    // Cancelling shows the stored rating and cover again, exactly as moving to a record does.
    depoisRolar();
}

void TfrmBiblioteca::depoisRolar()
{
    ++m_mostrandoClassificacao;
    // The stored rating passes through ClassificacaoValida before it is used as the box index.
    m_cbbClassificacao->setCurrentIndex(ClassificacaoValida(campo(QStringLiteral("classificacao"))));
    --m_mostrandoClassificacao;
    mostraCapa();
}

void TfrmBiblioteca::classificacaoEscolhida(int indice)
{
    // Ignores changes made by this code and the -1 index of a cleared box.
    if (m_mostrandoClassificacao > 0 || indice < 0) return;
    // Skips a rating that is already stored. A NULL rating reads as 0 through toInt, so the isNull
    // test makes choosing zero stars on a NULL field still write 0.
    if (campo(QStringLiteral("classificacao")).toInt() == indice &&
        !campo(QStringLiteral("classificacao")).isNull())
        return;
    // Without a record and outside edit state there is nothing to write to.
    if (totalRegistros() == 0 && !emEdicao()) return;
    // When defineCampo returns false, the box is put back under the guard so that doing so writes
    // nothing.
    if (!defineCampo(QStringLiteral("classificacao"), indice)) {
        // Refused: the box shows the stored rating again.
        ++m_mostrandoClassificacao;
        m_cbbClassificacao->setCurrentIndex(ClassificacaoValida(campo(QStringLiteral("classificacao"))));
        --m_mostrandoClassificacao;
    }
}

void TfrmBiblioteca::limpaCapa()
{
    m_imgCapa->clear();
    m_temCapa = false;
    m_lbCapa->setVisible(true);
}

void TfrmBiblioteca::mostraCapa()
{
    const QString caminho = campo(QStringLiteral("pathCapa")).toString();
    // An empty path, or a path whose file is gone, shows the invitation label instead.
    if (caminho.isEmpty() || !QFileInfo::exists(caminho)) {
        limpaCapa();
        return;
    }
    const Resultado<QImage> imagem = CarregaImagemArquivo(caminho);
    if (!imagem) {
        // The cover keeps what it showed.
        Mensagem(QStringLiteral("Não foi possível carregar a imagem. Motivo: ") + imagem.erro(),
                 QStringLiteral("Erro !"), mbErro);
        return;
    }
    // The picture is shown scaled into the fixed 150x210 cover area.
    m_imgCapa->setPixmap(QPixmap::fromImage(*imagem));
    // m_temCapa becomes true only here, when a picture has actually loaded.
    m_temCapa = true;
    m_lbCapa->setVisible(false);
}

bool TfrmBiblioteca::eventFilter(QObject* objeto, QEvent* e)
{
    // A release on the picture is consumed, so it never reaches the base filter.
    if (objeto == m_imgCapa && e->type() == QEvent::MouseButtonRelease) {
        // The choice follows the stored path, not m_temCapa. A path whose file is missing
        // therefore still offers the menu, where the image can be removed.
        if (!campo(QStringLiteral("pathCapa")).toString().isEmpty())
            m_popCapa->popup(static_cast<QMouseEvent*>(e)->globalPosition().toPoint());
        else
            AlteraImagem();
        return true;
    }
    return TfrmBaseCadastro::eventFilter(objeto, e);
}

void TfrmBiblioteca::EscolheArquivoLeitura()
{
    const QString arquivo =
        EscolheArquivoAbrir(this, QStringLiteral("Arquivo de Leitura"), QString(), FiltroArquivoLeitura());
    // A cancelled chooser returns an empty name and changes nothing.
    if (arquivo.isEmpty()) return;
    // Edit state is asked for only after a file was chosen, so cancelling never puts the record in
    // edit.
    if (!pedeEdicao()) return;
    defineCampo(QStringLiteral("path"), arquivo);
}

void TfrmBiblioteca::AlteraImagem()
{
    // Uses the same guard as the rating: there is no record to attach a cover to.
    if (totalRegistros() == 0 && !emEdicao()) return;
    const QString arquivo =
        EscolheArquivoAbrir(this, QStringLiteral("Imagem de Capa"), QString(), FiltroImagemCapa());
    if (arquivo.isEmpty()) return;
    // A file that is not a picture is refused before anything changes.
    const Resultado<QImage> imagem = CarregaImagemArquivo(arquivo);
    if (!imagem) {
        Mensagem(QStringLiteral("Não foi possível carregar a imagem. Motivo: ") + imagem.erro(),
                 QStringLiteral("Erro !"), mbErro);
        return;
    }
    // The picture was loaded only to check it; mostraCapa reads the file again from the stored
    // path.
    if (!pedeEdicao()) return;
    defineCampo(QStringLiteral("pathCapa"), arquivo);
    mostraCapa();
}

void TfrmBiblioteca::RemoveImagem()
{
    // If edit state is refused, the stored path and the shown cover both stay as they are.
    if (!pedeEdicao()) return;
    defineCampo(QStringLiteral("pathCapa"), QString());
    limpaCapa();
}

void TfrmBiblioteca::Ler()
{
    const QString caminho = campo(QStringLiteral("path")).toString();
    // isFile also refuses a path that names a folder.
    if (caminho.isEmpty() || !QFileInfo(caminho).isFile()) {
        Mensagem(
            QStringLiteral("O caminho definido no campo <b>Arquivo de leitura</b> não existe ou é inválido."),
            QStringLiteral("Atenção !"), mbExclamacao);
        return;
    }
    // The file is opened by whatever program the system associates with it; a false answer shows
    // the error.
    if (!AbreExterno(QUrl::fromLocalFile(caminho)))
        Mensagem(QStringLiteral("Não foi possível abrir o arquivo de leitura. Motivo: ") +
                     QStringLiteral("nenhum programa associado a este arquivo respondeu."),
                 QStringLiteral("Erro !"), mbErro);
}
