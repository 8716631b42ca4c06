/*
 * Implements the chapter-plan reading window. A book combo and a chapter combo drive the shared
 * leitor() panel, which shows the chosen chapter's verses and its read mark. Choosing a book
 * refills the chapters and always shows the first one; choosing a chapter shows its text,
 * refreshes the step buttons and loads its mark. m_siglas holds one book code per book-combo row,
 * filled by PreencheCombo, and sigla() maps the current row to it. Anterior and Proximo only move
 * the combos and let their change signals do the rest.
 */
#include "planosleitura/ui/frmleituracapitulo.h"

#include "base/estado.h"
#include "base/relogio.h"
#include "biblia/livros.h"
#include "biblia/referencias.h"
#include "biblia/ui/preenchimento.h"
#include "kit/janelas.h"
#include "planosleitura/acompanhamento.h"
#include "planosleitura/ui/leitorplano.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

TfrmLeituraCapitulo::TfrmLeituraCapitulo(QWidget* parent)
    : TfrmBaseLeitura(QStringLiteral("frmLeituraCapitulo"), QStringLiteral("Leitura Por Capítulo"),
                      QStringLiteral("leituracapitulo"), parent)
{
    m_cbLivro = new QComboBox;
    m_cbLivro->setObjectName(QStringLiteral("cbLivro"));
    m_cbLivro->setMaxVisibleItems(20);
    AplicaHint(m_cbLivro, QStringLiteral("Escolha o livro para leitura"));
    m_cbCapitulo = new QComboBox;
    m_cbCapitulo->setObjectName(QStringLiteral("cbCapitulo"));
    m_cbCapitulo->setMaxVisibleItems(20);
    AplicaHint(m_cbCapitulo, QStringLiteral("Escolha o capítulo para leitura"));
    leitor()->adicionaEscolha(new QLabel(QStringLiteral("Livro:")));
    leitor()->adicionaEscolha(m_cbLivro);
    leitor()->adicionaEscolha(new QLabel(QStringLiteral("Capítulo:")));
    leitor()->adicionaEscolha(m_cbCapitulo);
    // A blank widget with stretch 1 keeps the combos packed at the start of the choice row.
    auto* espaco = new QWidget;
    leitor()->adicionaEscolha(espaco, 1);

    connect(m_cbLivro, &QComboBox::currentIndexChanged, this, &TfrmLeituraCapitulo::mudouLivro);
    connect(m_cbCapitulo, &QComboBox::currentIndexChanged, this, &TfrmLeituraCapitulo::mudouCapitulo);
}

// Empty when no book is selected or the index falls outside m_siglas.
QString TfrmLeituraCapitulo::sigla() const
{
    const int i = m_cbLivro->currentIndex();
    return i >= 0 && i < m_siglas.size() ? m_siglas.at(i) : QString();
}

void TfrmLeituraCapitulo::CarregaPlano(int plano)
{
    if (!abrePlano(plano)) return;
    // Fills the book combo with both testaments, and m_siglas receives the "livro" column in the
    // same row order.
    const Resultado<> r =
        PreencheCombo(m_cbLivro, m_siglas, SQLLivros(FiltroTestamento::Ambos), QStringLiteral("nome"),
                      QStringLiteral("livro"), ValoresSQLLivros(FiltroTestamento::Ambos));
    if (!r) return mostraErro(r.erro());
    // setCurrentIndex(0) runs mudouLivro only if the index actually changes.
    if (m_cbLivro->count() > 0) m_cbLivro->setCurrentIndex(0);
}

void TfrmLeituraCapitulo::mudouLivro()
{
    const QString s = sigla();
    if (s.isEmpty()) return;
    const Resultado<> r = PreencheCapitulos(m_cbCapitulo, s);
    if (!r) return mostraErro(r.erro());
    {
        // The change is blocked so it does not run mudouCapitulo; the direct call below then runs
        // it exactly once.
        const QSignalBlocker b(m_cbCapitulo);
        m_cbCapitulo->setCurrentIndex(0);
    }
    // Once, whether or not the position moved.
    mudouCapitulo();
}

// The enabled state comes from PrimeiroCapitulo and UltimoCapitulo, given the book code and the
// chapter's text.
void TfrmLeituraCapitulo::atualizaBotoes()
{
    const QString s = sigla();
    const QString c = m_cbCapitulo->currentText();
    leitor()->btnAnterior()->setEnabled(!PrimeiroCapitulo(s, c));
    leitor()->btnProximo()->setEnabled(!UltimoCapitulo(s, c));
}

// Does nothing until both a book and a chapter are chosen. The verses are shown before the mark is
// read, so a failed mark lookup still leaves the text on screen.
void TfrmLeituraCapitulo::mudouCapitulo()
{
    const QString s = sigla();
    const QString texto = m_cbCapitulo->currentText();
    if (s.isEmpty() || texto.isEmpty()) return;
    const int capitulo = texto.toInt();
    const QString titulo = m_cbLivro->currentText() + QLatin1Char(' ') + texto;
    mostraLeitura(s, m_cbLivro->currentText(), capitulo, titulo);
    atualizaBotoes();
    const Resultado<MarcaCapitulo> marca = LeituraDoCapitulo(plano(), Estado().UsuarioAtual, s, capitulo);
    if (!marca) return mostraErro(marca.erro());
    leitor()->mostraMarca(marca->lido, marca->dataLeitura);
}

// On a book's first chapter it selects the previous book, whose signal refills the chapters and
// shows the first one. It then jumps to the last chapter, which shows that chapter instead.
void TfrmLeituraCapitulo::Anterior()
{
    const int capitulo = m_cbCapitulo->currentIndex();
    const int livro = m_cbLivro->currentIndex();
    if (capitulo > 0) {
        m_cbCapitulo->setCurrentIndex(capitulo - 1);
    } else if (livro > 0) {
        m_cbLivro->setCurrentIndex(livro - 1);
        m_cbCapitulo->setCurrentIndex(m_cbCapitulo->count() - 1);
    }
}

// Moving to the next book needs no chapter index, because mudouLivro starts at the first chapter.
void TfrmLeituraCapitulo::Proximo()
{
    const int capitulo = m_cbCapitulo->currentIndex();
    const int livro = m_cbLivro->currentIndex();
    if (capitulo >= 0 && capitulo < m_cbCapitulo->count() - 1)
        m_cbCapitulo->setCurrentIndex(capitulo + 1);
    else if (livro >= 0 && livro < m_cbLivro->count() - 1)
        m_cbLivro->setCurrentIndex(livro + 1);
}

void TfrmLeituraCapitulo::marcaLido(bool lido, const QDate& data)
{
    const QString s = sigla();
    const int capitulo = m_cbCapitulo->currentText().toInt();
    // A chapter text that is 0 or not a number parses as 0 and blocks marking.
    if (s.isEmpty() || capitulo <= 0) return;
    const Resultado<> r = MarcaCapituloLido(plano(), Estado().UsuarioAtual, s, capitulo, lido, data);
    if (r) return;
    mostraErro(r.erro());
    const Resultado<MarcaCapitulo> marca = LeituraDoCapitulo(plano(), Estado().UsuarioAtual, s, capitulo);
    if (marca) leitor()->mostraMarca(marca->lido, marca->dataLeitura);
}

// Never refuses. With nothing selected it passes an empty code and chapter 0.
bool TfrmLeituraCapitulo::preparaTelaCheia(PedidoTelaCheia& p)
{
    p.siglas = m_siglas;
    p.sigla = sigla();
    p.capitulo = m_cbCapitulo->currentText().toInt();
    return true;
}

Resultado<InfoLeitura> TfrmLeituraCapitulo::informacoesDoPlano() const
{
    return InfoPlanoPorCapitulo(plano(), Estado().UsuarioAtual);
}

TfrmLeituraCapitulo* AbreLeituraCapitulo(int plano)
{
    return AbreJanelaDoPlano<TfrmLeituraCapitulo>(plano);
}
