/*
 * Edits the user's data-show lists as records of TfrmBaseCadastro: m_linhas holds the current
 * list's lines, and preencheGrade rebuilds the grid from it after every change. The base class's
 * hooks reload the lines when the record changes or an edit is cancelled, clear them on insert,
 * and write or delete them inside the record's transaction. Novo and Alterar take verses and a
 * background from TfrmIncluindoTexto, turn the choice into lines with LinhasDaEscolha and call
 * pedeEdicao before touching m_linhas. TelaCheia hands the full screen a FonteDataShow that reads
 * and moves this window's focused line.
 */
#include "apresentacao/ui/frmdatashow.h"

#include "base/configuracoes.h"
#include "base/cores.h"
#include "base/estado.h"
#include "kit/dialogos.h"
#include "kit/janelamodal.h"
#include "apresentacao/ui/frmincluindotexto.h"
#include "apresentacao/ui/frmtelacheia.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Grid column order; it must match the header labels and the texts list in preencheGrade, where
// the last three hidden columns hold book, chapter and verse.
enum Coluna
{
    cxReferencia,
    cxTexto,
    cxCor,
    cxImagem,
    cxLivro,
    cxCapitulo,
    cxVersiculo,
    QtdColunas
};

// Mode 1: the arrow keys move the list's focused line; the line brings its own background.
class FonteDataShow : public FonteProjecao
{
public:
    // A QPointer becomes null when the window is destroyed, so an open full screen then shows an
    // empty frame instead of reading a deleted window.
    explicit FonteDataShow(TfrmDataShow* janela) : m_janela(janela) {}
    int modo() const override { return 1; }
    QuadroProjecao quadro() override
    {
        QuadroProjecao q;
        if (!m_janela || m_janela->linhaFocada() < 0) return q;
        const LinhaDataShow& l = m_janela->linhas().at(m_janela->linhaFocada());
        q.referencia = l.referencia;
        q.texto = l.texto;
        // Each frame brings its line's own colour and picture rather than the projection's
        // defaults.
        q.temFundo = true;
        q.cor = CorParaQColor(int(l.cor));
        q.imagem = l.imagem;
        return q;
    }
    Resultado<> anterior() override { return passo(-1); }
    Resultado<> proximo() override { return passo(1); }

private:
    Resultado<> passo(int d)
    {
        if (!m_janela) return {};
        const int alvo = m_janela->linhaFocada() + d;
        // Past the first or last line the step does nothing: the list does not wrap, and the step
        // always reports success.
        if (alvo >= 0 && alvo < m_janela->linhas().size()) m_janela->focaLinha(alvo);
        return {};
    }
    QPointer<TfrmDataShow> m_janela;
};

QPushButton* BotaoLinhas(const QString& nome, const QString& legenda, const QString& hint, QWidget* pai)
{
    auto* b = new QPushButton(legenda, pai);
    b->setObjectName(nome);
    // The hint is "tooltip|status tip"; without a bar indexOf gives -1, left(-1) returns the whole
    // hint and mid(0) does too, so both tips get it.
    const qsizetype barra = hint.indexOf(QLatin1Char('|'));
    b->setToolTip(hint.left(barra));
    b->setStatusTip(hint.mid(barra + 1));
    // Without this a button could act as the default one and be pressed by Enter.
    b->setAutoDefault(false);
    return b;
}

} // namespace

TfrmDataShow::TfrmDataShow(QWidget* parent) : TfrmBaseCadastro(QStringLiteral("dataShow"), parent)
{
    setObjectName(QStringLiteral("frmDataShow"));
    setWindowTitle(QStringLiteral("Listas de Textos para Data Show"));
    resize(760, 520);

    auto* l = new QVBoxLayout(pnlBackgroundBaseGeral());
    m_edtCodigo = new QLineEdit(pnlBackgroundBaseGeral());
    m_edtCodigo->setObjectName(QStringLiteral("edtCodigo"));
    m_edtCodigo->setReadOnly(true);
    m_edtCodigo->setFixedWidth(90);
    // The code field is read-only; this trailing action triggers BuscaCodigo to go to another
    // list.
    auto* irPara = m_edtCodigo->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                          QLineEdit::TrailingPosition);
    irPara->setObjectName(QStringLiteral("acIrPara"));
    irPara->setToolTip(QStringLiteral("Ir Para"));
    connect(irPara, &QAction::triggered, this, &TfrmDataShow::BuscaCodigo);
    m_edtDescricao = new QLineEdit(pnlBackgroundBaseGeral());
    m_edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Código"), pnlBackgroundBaseGeral()), 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Descrição"), pnlBackgroundBaseGeral()), 0, 1);
    g->addWidget(m_edtCodigo, 1, 0);
    g->addWidget(m_edtDescricao, 1, 1);
    l->addLayout(g);

    auto* barra = new QHBoxLayout;
    // Each button paired with its slot, connected in the loop below.
    const QList<std::pair<QPushButton*, void (TfrmDataShow::*)()>> botoes{
        {BotaoLinhas(QStringLiteral("btnNovo"), QStringLiteral("Novo"),
                     QStringLiteral("Novo Texto|Clique para incluir um novo texto na lista"), this),
         &TfrmDataShow::Novo},
        {BotaoLinhas(
             QStringLiteral("btnAlterar"), QStringLiteral("Alterar"),
             QStringLiteral("Alterar Texto|Clique para alterar as configurações do texto selecionado"), this),
         &TfrmDataShow::Alterar},
        {BotaoLinhas(QStringLiteral("btnRemover"), QStringLiteral("Remover"),
                     QStringLiteral("Remover Texto|Clique para remover da lista o texto selecionado"), this),
         &TfrmDataShow::Remover},
        {BotaoLinhas(
             QStringLiteral("btnAcima"), QStringLiteral("Acima"),
             QStringLiteral("Mover Para Cima|Clique para mover para cima o texto selecionado na lista"),
             this),
         &TfrmDataShow::Acima},
        {BotaoLinhas(
             QStringLiteral("btnAbaixo"), QStringLiteral("Abaixo"),
             QStringLiteral("Mover Para Baixo|Clique para mover para baixo o texto selecionado na lista"),
             this),
         &TfrmDataShow::Abaixo},
        {BotaoLinhas(
             QStringLiteral("btnTelaCheia"), QStringLiteral("Tela Cheia"),
             QStringLiteral("Exibir Tela Cheia|Clique ou pressione F5 para exibir os textos da lista em "
                            "tela cheia"),
             this),
         &TfrmDataShow::TelaCheia}};
    for (const auto& [botao, acao] : botoes) {
        barra->addWidget(botao);
        connect(botao, &QPushButton::clicked, this, acao);
    }
    barra->addStretch(1);
    l->addLayout(barra);

    m_gridLista = new QTableWidget(0, QtdColunas, pnlBackgroundBaseGeral());
    m_gridLista->setObjectName(QStringLiteral("gridLista"));
    m_gridLista->setHorizontalHeaderLabels({QStringLiteral("Referência"), QStringLiteral("Texto"),
                                            QStringLiteral("Cor de Fundo"), QStringLiteral("Imagem de Fundo"),
                                            QString(), QString(), QString()});
    for (int c : {cxLivro, cxCapitulo, cxVersiculo})
        m_gridLista->setColumnHidden(c, true);
    // Cells are never edited in place; lines change only through the buttons, double-click and the
    // dialog.
    m_gridLista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_gridLista->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_gridLista->setSelectionMode(QAbstractItemView::SingleSelection);
    m_gridLista->verticalHeader()->hide();
    m_gridLista->horizontalHeader()->setSectionResizeMode(cxTexto, QHeaderView::Stretch);
    // Each heading whole: the default width cut "Imagem de Fundo".
    for (int c : {cxReferencia, cxCor, cxImagem})
        m_gridLista->setColumnWidth(
            c, qMax(m_gridLista->columnWidth(c), m_gridLista->horizontalHeader()->sectionSizeHint(c) + 8));
    // The row and column the signal passes are dropped; Alterar works on the current row.
    connect(m_gridLista, &QTableWidget::cellDoubleClicked, this, &TfrmDataShow::Alterar);
    l->addWidget(m_gridLista, 1);

    // F5 works anywhere in this window, as the full-screen button's hint says.
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    f5->setContext(Qt::WindowShortcut);
    connect(f5, &QShortcut::activated, this, &TfrmDataShow::TelaCheia);

    vinculaCampo(QStringLiteral("codigo"), m_edtCodigo);
    vinculaCampo(QStringLiteral("descricao"), m_edtDescricao);

    // Without them the picker still offers the standard colours.
    for (const qint64 cor : CoresDataShow().valorOu({}))
        juntaCor(int(cor));
}

void TfrmDataShow::juntaCor(int cor)
{
    // Keeps the list free of duplicates.
    if (!m_coresUsadas.contains(cor)) m_coresUsadas << cor;
}

int TfrmDataShow::linhaFocada() const
{
    const int r = m_gridLista->currentRow();
    // A grid row with no matching entry in m_linhas counts as no focus.
    return r >= 0 && r < m_linhas.size() ? r : -1;
}

void TfrmDataShow::focaLinha(int linha)
{
    if (linha >= 0 && linha < m_linhas.size()) m_gridLista->setCurrentCell(linha, cxReferencia);
}

void TfrmDataShow::preencheGrade(int foco)
{
    // Rows alternate between two configured colours (row 0 uses CorLinha1, row 1 CorLinha2); the
    // colour cell instead shows the line's own background.
    const QColor cor1 = CorParaQColor(Config().inteiro(Configuracao::CorLinha1));
    const QColor cor2 = CorParaQColor(Config().inteiro(Configuracao::CorLinha2));
    m_gridLista->setRowCount(int(m_linhas.size()));
    for (int r = 0; r < m_linhas.size(); ++r) {
        const LinhaDataShow& l = m_linhas.at(r);
        // The text is trimmed only in the grid; m_linhas keeps it as stored.
        const QStringList textos{l.referencia, l.texto.trimmed(), QString(),  l.imagem,
                                 l.livro,      l.capitulo,        l.versiculo};
        for (int c = 0; c < QtdColunas; ++c) {
            auto* item = new QTableWidgetItem(textos.at(c));
            item->setBackground(c == cxCor ? CorParaQColor(int(l.cor)) : (r % 2 ? cor2 : cor1));
            m_gridLista->setItem(r, c, item);
        }
    }
    // An out-of-range focus, such as -1, sets no current cell.
    if (foco >= 0 && foco < m_linhas.size()) m_gridLista->setCurrentCell(foco, cxReferencia);
}

void TfrmDataShow::carregaLinhas()
{
    m_linhas.clear();
    const qint64 codigo = codigoAtual();
    // A record without a code yet shows an empty grid; a read failure shows the error and also
    // leaves the grid empty.
    if (codigo > 0) {
        const Resultado<QList<LinhaDataShow>> r = CarregaLinhasDataShow(codigo, Estado().UsuarioAtual);
        if (r)
            m_linhas = *r;
        else
            Mensagem(r.erro(), QStringLiteral("Erro !"), mbErro);
    }
    preencheGrade(m_linhas.isEmpty() ? -1 : 0);
}

void TfrmDataShow::depoisInserir()
{
    // A new record starts with no lines.
    m_linhas.clear();
    preencheGrade(-1);
}

void TfrmDataShow::depoisCancelar()
{
    // Cancelling reloads from the database, dropping any line changes made since the last save.
    carregaLinhas();
}

void TfrmDataShow::depoisRolar()
{
    // Moving to another record loads that record's lines.
    carregaLinhas();
}

Resultado<> TfrmDataShow::salvaNaTransacao(qint64 codigo)
{
    // The whole of m_linhas replaces the stored lines for the current user.
    return GravaLinhasDataShow(codigo, Estado().UsuarioAtual, m_linhas);
}

Resultado<> TfrmDataShow::excluiNaTransacao(qint64 codigo)
{
    return ExcluiLinhasDataShow(codigo, Estado().UsuarioAtual);
}

bool TfrmDataShow::exigeLinha(const QString& acao)
{
    if (linhaFocada() >= 0) return true;
    Mensagem(QStringLiteral("Você deve selecionar um texto da lista para poder %1.").arg(acao),
             QStringLiteral("Atenção !"), mbExclamacao);
    return false;
}

void TfrmDataShow::Novo()
{
    TfrmIncluindoTexto dialogo(this);
    dialogo.defineCoresUsadas(m_coresUsadas);
    if (ExecutaJanela(dialogo) != QDialog::Accepted) return;
    // The colour is remembered even when pedeEdicao then refuses and nothing is added.
    juntaCor(int(dialogo.escolha().cor));
    if (!pedeEdicao()) return;
    const Resultado<QList<LinhaDataShow>> novas = LinhasDaEscolha(dialogo.escolha());
    if (!novas) {
        Mensagem(novas.erro(), QStringLiteral("Erro !"), mbErro);
        return;
    }
    // New lines go to the end and focus moves to the first of them: with 4 lines, adding verses 1
    // to 3 puts them at rows 4 to 6 and focuses row 4; an empty result keeps the current focus.
    const int primeira = int(m_linhas.size());
    m_linhas += *novas;
    preencheGrade(novas->isEmpty() ? linhaFocada() : primeira);
}

void TfrmDataShow::Alterar()
{
    if (!exigeLinha(QStringLiteral("alterá-lo"))) return;
    const int r = linhaFocada();
    TfrmIncluindoTexto dialogo(this);
    dialogo.defineCoresUsadas(m_coresUsadas);
    dialogo.mostraLinha(m_linhas.at(r));
    if (ExecutaJanela(dialogo) != QDialog::Accepted) return;
    juntaCor(int(dialogo.escolha().cor));
    if (!pedeEdicao()) return;
    EscolhaVersiculos e = dialogo.escolha();
    // A changed line is rebuilt from the first verse only, so it never grows into several lines.
    e.ultimo = e.primeiro; // one line stays one line
    const Resultado<QList<LinhaDataShow>> nova = LinhasDaEscolha(e);
    // A failed read or a missing verse leaves the line unchanged without a message.
    if (!nova || nova->isEmpty()) return;
    m_linhas[r] = nova->first();
    preencheGrade(r);
}

void TfrmDataShow::Remover()
{
    if (!exigeLinha(QStringLiteral("removê-lo"))) return;
    if (Mensagem(QStringLiteral("Deseja remover o texto selecionado ?"), QStringLiteral("Confirme !"),
                 mbSimNao | mbPergunta) != mrSim)
        return;
    if (!pedeEdicao()) return;
    const int r = linhaFocada();
    m_linhas.removeAt(r);
    // Focus stays at the same row, or moves to the new last one: removing row 4 of 5 focuses row
    // 3, and removing the only line focuses nothing.
    preencheGrade(qMin(r, int(m_linhas.size()) - 1));
}

void TfrmDataShow::move(int passo)
{
    if (!exigeLinha(QStringLiteral("movê-lo"))) return;
    const int r = linhaFocada();
    const int alvo = r + passo;
    // A move past either end is ignored before the record is put into editing.
    if (alvo < 0 || alvo >= m_linhas.size()) return;
    if (!pedeEdicao()) return;
    m_linhas.swapItemsAt(r, alvo);
    preencheGrade(alvo);
}

void TfrmDataShow::Acima()
{
    move(-1);
}

void TfrmDataShow::Abaixo()
{
    move(1);
}

void TfrmDataShow::TelaCheia()
{
    // With no focus the show starts at the first line; an empty list still fails the check below,
    // since focaLinha does nothing.
    if (linhaFocada() < 0) focaLinha(0);
    if (!exigeLinha(QStringLiteral("exibí-lo em tela cheia"))) return;
    auto* janela = new TfrmTelaCheia();
    // The full screen's arrow keys move this window's focused line through FonteDataShow.
    janela->defineFonte(std::make_unique<FonteDataShow>(this));
    janela->exibe();
}
