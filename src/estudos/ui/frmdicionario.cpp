/*
 * Runs the Bible dictionary window, with a search line and an "any part" box, a bar of the letters
 * A to Z, a list of code, word and meaning, and buttons to insert, edit and delete. A search and a
 * letter click both end in listagem, which rebuilds the list while a centred "Aguarde..." panel
 * shows progress. m_listando is raised for the whole listing, and Pesquisa, SelecionaLetra and
 * Insere return at once while it is set. m_letra holds the marked letter, which marcaLetra and the
 * event filter share so that hovering never loses the mark. Insert and edit open
 * TfrmIncluindoPalavra with a saving callback, then update the list from what it saved.
 */
#include "estudos/ui/frmdicionario.h"

#include "base/conversoes.h"
#include "base/cores.h"
#include "base/estado.h"
#include "kit/dialogos.h"
#include "kit/formularios.h"
#include "kit/frmajuda.h"
#include "kit/janelamodal.h"
#include "kit/janelas.h"
#include "kit/linhasaltas.h"
#include "estudos/ui/frmincluindopalavra.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Colour of an unmarked letter; the next line is the colour of the marked one. estiloLetra picks
// between them.
const QColor kCorLetra(56, 137, 203);
const QColor kCorLetraSelecionada(209, 7, 7);
const QString kAtencao = QStringLiteral("Atenção !");

// Alternating line colours of the user, the word in bold.
class DelegateDicionario : public DelegateLinhasAltas
{
public:
    using DelegateLinhasAltas::DelegateLinhasAltas;

protected:
    void initStyleOption(QStyleOptionViewItem* opcao, const QModelIndex& indice) const override
    {
        DelegateLinhasAltas::initStyleOption(opcao, indice);
        // The user's two alternating line colours, as integers handed to CorParaQColor.
        int linha1 = Config().inteiro(Configuracao::CorLinha1),
            linha2 = Config().inteiro(Configuracao::CorLinha2);
        // The fallback applies only when both settings are zero; a single zero setting is kept as
        // it is.
        if (linha1 == 0 && linha2 == 0) { // settings not loaded
            linha1 = 15066597;
            linha2 = 16777215;
        }
        // Even rows (0, 2, ...) take the first colour and odd rows take the second.
        opcao->backgroundBrush = CorParaQColor(indice.row() % 2 == 0 ? linha1 : linha2);
        if (indice.column() == cdPalavra) opcao->font.setBold(true);
        // Top alignment makes a meaning that spans several lines start level with its word.
        opcao->displayAlignment = Qt::AlignLeft | Qt::AlignTop;
    }
};

} // namespace

TfrmDicionario::TfrmDicionario(QWidget* parent) : TfrmBaseGeral(parent)
{
    setObjectName(QStringLiteral("frmDicionario"));
    DefineAjuda(this, 1900);
    setWindowTitle(QStringLiteral("Dicionário Bíblico"));
    setMinimumSize(485, 475);
    resize(640, 560);

    auto* l = new QVBoxLayout(pnlBackgroundBaseGeral());
    l->setContentsMargins(8, 8, 8, 6);
    l->setSpacing(6);

    auto* busca = new QGridLayout;
    busca->setHorizontalSpacing(8);
    busca->setVerticalSpacing(2);
    m_edtPalavra = new QLineEdit(pnlBackgroundBaseGeral());
    m_edtPalavra->setObjectName(QStringLiteral("edtPalavra"));
    AplicaHint(m_edtPalavra, QStringLiteral("Digite a palavra (ou parte) que deseja procurar"));
    // The search also upper-cases the text with ConverteMaiusculas before it looks anything up.
    ForcaMaiusculas(m_edtPalavra);
    auto* lbPalavra =
        new QLabel(QStringLiteral("Digite a palavra que deseja procurar:"), pnlBackgroundBaseGeral());
    lbPalavra->setBuddy(m_edtPalavra);
    m_ckParte = new QCheckBox(QStringLiteral("Qualquer parte da palavra"), pnlBackgroundBaseGeral());
    m_ckParte->setObjectName(QStringLiteral("ckParte"));
    m_ckParte->setChecked(true);
    // The filter makes Enter on this box run Pesquisa, just as Enter in the word line does.
    m_ckParte->installEventFilter(this);
    m_btnPesquisar = new QPushButton(QStringLiteral("&Pesquisar"), pnlBackgroundBaseGeral());
    m_btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    AplicaHint(m_btnPesquisar, QStringLiteral("Clique para visualizar os resultados da pesquisa"));
    // With autoDefault off, the button cannot become a default button that Enter would press on
    // top of returnPressed.
    m_btnPesquisar->setAutoDefault(false);
    busca->addWidget(lbPalavra, 0, 0, 1, 3);
    busca->addWidget(m_edtPalavra, 1, 0);
    busca->addWidget(m_ckParte, 1, 1);
    busca->addWidget(m_btnPesquisar, 1, 2);
    busca->setColumnStretch(0, 1);
    l->addLayout(busca);

    // The letters share the bar; each one lists the words it begins.
    m_pnlLetras = new QWidget(pnlBackgroundBaseGeral());
    m_pnlLetras->setObjectName(QStringLiteral("pnlLetras"));
    m_pnlLetras->setFixedHeight(26);
    // The letters sit in no layout, so the filter catches this panel's Resize and calls
    // posicionaLetras.
    m_pnlLetras->installEventFilter(this);
    // The labels are stored in alphabetical order, so index = letter - 'A', which letra() relies
    // on.
    for (char c = 'A'; c <= 'Z'; ++c) {
        auto* rotulo = new QLabel(QString(QLatin1Char(c)), m_pnlLetras);
        rotulo->setObjectName(QStringLiteral("lb") + QLatin1Char(c));
        rotulo->setAlignment(Qt::AlignCenter);
        rotulo->setCursor(Qt::PointingHandCursor);
        // The filter gives each label its hover underline and its left click.
        rotulo->installEventFilter(this);
        QFont f = rotulo->font();
        f.setPointSize(f.pointSize() + 3);
        rotulo->setFont(f);
        estiloLetra(rotulo, false, false);
        m_letras << rotulo;
    }
    l->addWidget(m_pnlLetras);

    m_grid = new QTreeWidget(pnlBackgroundBaseGeral());
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setColumnCount(3);
    m_grid->setHeaderLabels(
        {QStringLiteral("Código"), QStringLiteral("Palavra"), QStringLiteral("Significado")});
    // The hidden column holds each row's key, which Insere, Edita and Apaga use to find rows and
    // records.
    m_grid->setColumnHidden(cdCodigo, true);
    m_grid->setRootIsDecorated(false);
    m_grid->setAllColumnsShowFocus(true);
    // Rows grow to the height of their text; only a vertical scroll bar.
    AlturaPeloTexto(m_grid, new DelegateDicionario(m_grid));
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_grid->header()->setStretchLastSection(true);
    // The word column is fixed at 170 pixels, and the meaning takes the rest of the width.
    m_grid->header()->resizeSection(cdPalavra, 170);
    l->addWidget(m_grid, 1);

    m_lbNroRegistros = new QLabel(QStringLiteral("Qtde Registros: 0"), pnlBackgroundBaseGeral());
    m_lbNroRegistros->setObjectName(QStringLiteral("lbNroRegistros"));
    l->addWidget(m_lbNroRegistros);

    auto* btnInserir = new QPushButton(QStringLiteral("Inserir"));
    btnInserir->setObjectName(QStringLiteral("btnInserir"));
    AplicaHint(btnInserir, QStringLiteral("Clique para inserir uma nova palavra no dicionário"));
    auto* btnEditar = new QPushButton(QStringLiteral("Editar"));
    btnEditar->setObjectName(QStringLiteral("btnEditar"));
    AplicaHint(btnEditar, QStringLiteral("Clique para editar a palavra selecionada"));
    auto* btnApagar = new QPushButton(QStringLiteral("Apagar"));
    btnApagar->setObjectName(QStringLiteral("btnApagar"));
    AplicaHint(btnApagar, QStringLiteral("Clique para apagar a palavra selecionada"));
    for (QPushButton* b : {btnInserir, btnEditar, btnApagar}) {
        b->setAutoDefault(false);
        adicionaBotao(b);
    }

    // "Aguarde..." with the progress of a listing, in the middle of the window.
    m_pnlStatus = new QFrame(this);
    m_pnlStatus->setObjectName(QStringLiteral("pnlStatus"));
    m_pnlStatus->setFrameShape(QFrame::Box);
    m_pnlStatus->setAutoFillBackground(true);
    auto* s = new QVBoxLayout(m_pnlStatus);
    auto* aguarde = new QLabel(QStringLiteral("Aguarde..."), m_pnlStatus);
    aguarde->setAlignment(Qt::AlignCenter);
    m_pbProgresso = new QProgressBar(m_pnlStatus);
    m_pbProgresso->setObjectName(QStringLiteral("pbProgresso"));
    s->addWidget(aguarde);
    s->addWidget(m_pbProgresso);
    m_pnlStatus->resize(260, 70);
    m_pnlStatus->hide();

    connect(m_edtPalavra, &QLineEdit::returnPressed, this, &TfrmDicionario::Pesquisa);
    connect(m_btnPesquisar, &QPushButton::clicked, this, &TfrmDicionario::Pesquisa);
    connect(btnInserir, &QPushButton::clicked, this, &TfrmDicionario::Insere);
    connect(btnEditar, &QPushButton::clicked, this, &TfrmDicionario::Edita);
    connect(btnApagar, &QPushButton::clicked, this, &TfrmDicionario::Apaga);
}

QLabel* TfrmDicionario::letra(QChar c) const
{
    // 'C' gives 2 and returns the C label. A character outside 'A'..'Z', such as 'Ç' (199 - 65 =
    // 134), gives nullptr.
    const int i = c.unicode() - 'A';
    return i >= 0 && i < m_letras.size() ? m_letras[i] : nullptr;
}

// ---- Letters -------------------------------------------------------------------------------

void TfrmDicionario::estiloLetra(QLabel* rotulo, bool selecionada, bool sobMouse)
{
    QFont f = rotulo->font();
    f.setBold(selecionada);
    // A marked letter is bold, red and underlined. A letter under the mouse is only underlined.
    f.setUnderline(selecionada || sobMouse);
    rotulo->setFont(f);
    QPalette p = rotulo->palette();
    p.setColor(QPalette::WindowText, selecionada ? kCorLetraSelecionada : kCorLetra);
    rotulo->setPalette(p);
}

void TfrmDicionario::marcaLetra(QChar letra)
{
    m_letra = letra;
    // A null letter clears every mark. Each label keeps its hover underline through underMouse.
    for (QLabel* rotulo : std::as_const(m_letras))
        estiloLetra(rotulo, !letra.isNull() && rotulo->text() == QString(letra), rotulo->underMouse());
}

void TfrmDicionario::posicionaLetras()
{
    // Each letter the bar's width / 26, rounded; "Z" 2 pixels narrower.
    const int largura = qRound(m_pnlLetras->width() / 26.0);
    const int h = m_pnlLetras->height();
    for (int i = 0; i < m_letras.size(); ++i)
        m_letras[i]->setGeometry(i * largura, 0, i == m_letras.size() - 1 ? largura - 2 : largura, h);
}

bool TfrmDicionario::eventFilter(QObject* objeto, QEvent* e)
{
    if (objeto == m_pnlLetras && e->type() == QEvent::Resize) {
        posicionaLetras();
    } else if (objeto == m_ckParte && e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        // Enter is consumed here, so the checkbox does not handle it further.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            Pesquisa();
            return true;
        }
    } else if (auto* rotulo = qobject_cast<QLabel*>(objeto); rotulo && m_letras.contains(rotulo)) {
        // The comparison with m_letra keeps a marked letter red and bold while the mouse comes and
        // goes.
        const bool selecionada = rotulo->text() == QString(m_letra);
        switch (e->type()) {
        case QEvent::Enter:
            estiloLetra(rotulo, selecionada, true);
            break;
        case QEvent::Leave:
            estiloLetra(rotulo, selecionada, false);
            break;
        // The letter is chosen only on a left-button release inside its label, so dragging off the
        // label cancels the click.
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton &&
                rotulo->rect().contains(static_cast<QMouseEvent*>(e)->position().toPoint()))
                SelecionaLetra(rotulo->text().at(0));
            // Every release on a letter is consumed, whichever button it was.
            return true;
        default:
            break;
        }
    }
    return TfrmBaseGeral::eventFilter(objeto, e);
}

// ---- Listing -------------------------------------------------------------------------------

void TfrmDicionario::resizeEvent(QResizeEvent* e)
{
    TfrmBaseGeral::resizeEvent(e);
    // The status panel is re-centred on resize and on show, since the window's size may change
    // between listings.
    centralizaStatus();
}

void TfrmDicionario::showEvent(QShowEvent* e)
{
    TfrmBaseGeral::showEvent(e);
    centralizaStatus();
}

void TfrmDicionario::centralizaStatus()
{
    m_pnlStatus->move((width() - m_pnlStatus->width()) / 2, (height() - m_pnlStatus->height()) / 2);
}

void TfrmDicionario::listagem(const Resultado<ListaDicionario>& resultado)
{
    // On an error the message is shown, and the list and the count keep their previous contents.
    if (!resultado) {
        Mensagem(resultado.erro(), QStringLiteral("Erro"), mbErro);
        return;
    }
    const ListaDicionario& lista = *resultado;
    // The flag is set before processEvents can run, so a search or letter click that arrives in
    // the meantime returns early.
    m_listando = true;
    // The range is the number of words. With zero words the list is cleared and the count reads 0.
    m_pbProgresso->setRange(0, int(lista.palavras.size()));
    m_pbProgresso->setValue(0);
    centralizaStatus();
    m_pnlStatus->raise();
    m_pnlStatus->show();
    m_grid->clear();

    // processEvents may destroy the window; the QPointer reports that, so no member is touched
    // afterwards.
    QPointer<TfrmDicionario> vivo(this);
    // Rows are built apart from the tree and added in a single call at the end.
    QList<QTreeWidgetItem*> itens;
    itens.reserve(lista.palavras.size());
    for (int i = 0; i < lista.palavras.size(); ++i) {
        const PalavraDicionario& p = lista.palavras[i];
        auto* item = new QTreeWidgetItem;
        item->setData(cdCodigo, Qt::DisplayRole, p.codigo);
        item->setText(cdPalavra, p.palavra);
        item->setText(cdSignificado, p.significado);
        itens << item;
        // The bar moves while a long list fills; the window stays responsive.
        if (i % 256 == 255) {
            m_pbProgresso->setValue(i + 1);
            // User input stays queued, so clicks and keys wait until the listing ends.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            if (!vivo) {
                // The window is gone. The rows were not yet owned by any tree, so they are freed
                // here.
                qDeleteAll(itens);
                return;
            }
        }
    }
    m_grid->addTopLevelItems(itens);
    // No row is current after a listing, so editing or deleting needs a click first.
    m_grid->setCurrentItem(nullptr);
    m_pbProgresso->setValue(m_pbProgresso->maximum());
    m_lbNroRegistros->setText(QStringLiteral("Qtde Registros: ") + QString::number(itens.size()));
    m_pnlStatus->hide();
    m_listando = false;
}

void TfrmDicionario::Pesquisa()
{
    if (m_listando) return;
    marcaLetra(QChar());
    // The typed text is upper-cased, and the checkbox decides between matching any part of a word
    // and matching from its start.
    listagem(ProcuraPalavras(ConverteMaiusculas(m_edtPalavra->text()), m_ckParte->isChecked()));
}

void TfrmDicionario::SelecionaLetra(QChar letra)
{
    if (m_listando) return;
    marcaLetra(letra);
    listagem(PalavrasDaLetra(letra));
}

// ---- Editing -------------------------------------------------------------------------------

QTreeWidgetItem* TfrmDicionario::linhaSelecionada() const
{
    // A row counts only when it is both current and selected.
    QTreeWidgetItem* item = m_grid->currentItem();
    return item && item->isSelected() ? item : nullptr;
}

void TfrmDicionario::Insere()
{
    if (m_listando) return;
    TfrmIncluindoPalavra janela(this);
    qint64 codigo = 0;
    QString palavra;
    // The dialog calls this while it is open. The code and the upper-cased word are stored only on
    // success, and the result goes back to the dialog.
    janela.defineGravacao([&](const QString& p, const QString& s) {
        const Resultado<qint64> r = InserePalavra(p, s);
        if (r) {
            codigo = *r;
            palavra = ConverteMaiusculas(p);
        }
        return r;
    });
    // Nothing changes on cancel, or when no save returned a code.
    if (ExecutaJanela(janela) != QDialog::Accepted || codigo == 0) return;

    // The list shows the words of the new word's first letter, the new one focused. A word
    // that begins with no letter of the bar lists the words of its first character.
    const QChar inicial = palavra.at(0);
    // A bar letter marks and lists that letter. Any other first character, such as 'Ç', lists
    // unmarked through PalavrasDaLetra.
    if (letra(inicial))
        SelecionaLetra(inicial);
    else {
        marcaLetra(QChar());
        listagem(PalavrasDaLetra(inicial));
    }
    // A linear search by code makes the new word current and scrolls it into view.
    for (int i = 0; i < m_grid->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_grid->topLevelItem(i);
        if (item->data(cdCodigo, Qt::DisplayRole).toLongLong() == codigo) {
            m_grid->setCurrentItem(item);
            m_grid->scrollToItem(item);
            break;
        }
    }
}

void TfrmDicionario::Edita()
{
    QTreeWidgetItem* item = linhaSelecionada();
    if (!item) {
        Mensagem(QStringLiteral("Você deve selecionar uma palavra da lista para poder editá-la."), kAtencao,
                 mbExclamacao);
        return;
    }
    // The record's key comes from the hidden code column.
    const qint64 codigo = item->data(cdCodigo, Qt::DisplayRole).toLongLong();
    TfrmIncluindoPalavra janela(this);
    // The dialog opens filled with the row's word and meaning.
    janela.defineEdicao(item->text(cdPalavra), item->text(cdSignificado));
    janela.defineGravacao(
        [codigo](const QString&, const QString& s) { return AlteraSignificado(codigo, s); });
    if (ExecutaJanela(janela) != QDialog::Accepted) return;
    // The row is updated in place with the saved meaning, without listing again.
    item->setText(cdSignificado, janela.significado());
}

void TfrmDicionario::Apaga()
{
    QTreeWidgetItem* item = linhaSelecionada();
    if (!item) {
        Mensagem(QStringLiteral("Você deve selecionar uma palavra da lista para poder apagá-la."), kAtencao,
                 mbExclamacao);
        return;
    }
    // Only a "Sim" answer goes on to delete.
    if (Mensagem(QStringLiteral("Deseja apagar o item selecionado ?"), QStringLiteral("Confirme !"),
                 mbSimNao | mbPergunta) != mrSim)
        return;
    const Resultado<> r = ApagaPalavra(item->data(cdCodigo, Qt::DisplayRole).toLongLong());
    // If the deletion fails, the row stays in the list.
    if (!r) {
        Mensagem(r.erro(), QStringLiteral("Erro"), mbErro);
        return;
    }
    // The count keeps the figure of the last listing.
    delete item;
}
