/*
 * Implements the dated-plan reading window. A month combo, a day combo and a list of that day's
 * chapters feed the shared leitor() panel, which shows the verses and the day's read mark. Loading
 * cascades through signals: CarregaPlano fills the months and selects the first, mudouMes fills
 * the days, mudouDia fills the chapters, and focaLeitura with mudouLeitura shows one chapter and
 * refreshes the step buttons. Anterior and Proximo walk that same cascade across chapter, day and
 * month boundaries. m_meses and m_dias mirror the combo rows by index, so each must be replaced
 * together with its combo's contents.
 */
#include "planosleitura/ui/frmleitura.h"

#include "base/conversoes.h"
#include "base/estado.h"
#include "base/relogio.h"
#include "biblia/livros.h"
#include "biblia/referencias.h"
#include "biblia/ui/gridbiblia.h"
#include "planosleitura/ui/leitorplano.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>

// The widgets are created without a parent and handed to leitor()->adicionaEscolha, which places
// them; the chapter list gets stretch 1. The hidden columns clLivro and clCapitulo carry the book
// code and chapter number behind each visible title.
TfrmLeitura::TfrmLeitura(QWidget* parent)
    : TfrmBaseLeitura(QStringLiteral("frmLeitura"), QStringLiteral("Leitura Bíblica"),
                      QStringLiteral("leitura"), parent)
{
    m_cbMes = new QComboBox;
    m_cbMes->setObjectName(QStringLiteral("cbMes"));
    m_cbDia = new QComboBox;
    m_cbDia->setObjectName(QStringLiteral("cbDia"));
    m_cbDia->setMaxVisibleItems(16);
    m_gridLeitura = new QTreeWidget;
    m_gridLeitura->setObjectName(QStringLiteral("gridLeitura"));
    m_gridLeitura->setRootIsDecorated(false);
    m_gridLeitura->setHeaderLabels(
        {QStringLiteral("Leitura"), QStringLiteral("cxLivro"), QStringLiteral("cxCapitulo")});
    m_gridLeitura->setColumnHidden(clLivro, true);
    m_gridLeitura->setColumnHidden(clCapitulo, true);
    m_gridLeitura->setEditTriggers(QAbstractItemView::NoEditTriggers);
    leitor()->adicionaEscolha(new QLabel(QStringLiteral("Mês:")));
    leitor()->adicionaEscolha(m_cbMes);
    leitor()->adicionaEscolha(new QLabel(QStringLiteral("Dia:")));
    leitor()->adicionaEscolha(m_cbDia);
    leitor()->adicionaEscolha(m_gridLeitura, 1);

    // The handlers are connected only after the widgets are built, so the setup above fires none
    // of them.
    connect(m_cbMes, &QComboBox::currentIndexChanged, this, &TfrmLeitura::mudouMes);
    connect(m_cbDia, &QComboBox::currentIndexChanged, this, &TfrmLeitura::mudouDia);
    connect(m_gridLeitura, &QTreeWidget::currentItemChanged, this, &TfrmLeitura::mudouLeitura);
}

TfrmLeitura::~TfrmLeitura() = default;

// Returns quietly when abrePlano fails. On a failed lookup it shows the error and stops loading at
// that point.
void TfrmLeitura::CarregaPlano(int plano)
{
    if (!abrePlano(plano)) return;

    Resultado<QHash<QString, QString>> nomes = NomesDosLivros();
    if (!nomes) return mostraErro(nomes.erro());
    m_nomes = std::move(*nomes);

    Resultado<QList<MesPlano>> meses = MesesDoPlano(plano, Estado().UsuarioAtual);
    if (!meses) return mostraErro(meses.erro());
    m_meses = std::move(*meses);
    {
        // Signals are blocked while the combo is refilled, so clear() and addItem do not call
        // mudouMes with a half-built m_meses. The index is forced to -1 inside the block, so the
        // setCurrentIndex(0) below is a real change and runs mudouMes once.
        const QSignalBlocker b(m_cbMes);
        m_cbMes->clear();
        // The visible text is the month name plus the year; the item data is the month number and
        // year joined by '/'.
        for (const MesPlano& m : m_meses)
            m_cbMes->addItem(NomeMes(m.mes) + QLatin1Char('/') + QString::number(m.ano),
                             QString::number(m.mes) + QLatin1Char('/') + QString::number(m.ano));
        m_cbMes->setCurrentIndex(-1);
    }
    // With no months there is no cascade to refresh the step buttons, so it is done directly.
    if (!m_meses.isEmpty())
        m_cbMes->setCurrentIndex(0);
    else
        atualizaBotoes();
}

void TfrmLeitura::mudouMes(int indice)
{
    // Rejects -1 and any index past m_meses, because m_meses is read by position.
    if (indice < 0 || indice >= m_meses.size()) return;
    Resultado<QList<QDate>> dias = DiasDoMes(plano(), Estado().UsuarioAtual, m_meses.at(indice));
    if (!dias) return mostraErro(dias.erro());
    m_dias = std::move(*dias);
    {
        // Same pattern as the months: fill with signals blocked, reset to -1, then select row 0
        // outside the block so mudouDia fires once.
        const QSignalBlocker b(m_cbDia);
        m_cbDia->clear();
        for (const QDate& d : m_dias)
            m_cbDia->addItem(d.toString(QStringLiteral("dd")) + QStringLiteral(" (") + NomeDiaSemana(d) +
                                 QLatin1Char(')'),
                             d.toString(QStringLiteral("dd")));
        m_cbDia->setCurrentIndex(-1);
    }
    if (!m_dias.isEmpty()) m_cbDia->setCurrentIndex(0);
}

// Maps the day combo's index back to m_dias. Returns an invalid QDate when nothing is selected or
// the index is out of range.
QDate TfrmLeitura::diaAtual() const
{
    const int i = m_cbDia->currentIndex();
    return i >= 0 && i < m_dias.size() ? m_dias.at(i) : QDate();
}

void TfrmLeitura::mudouDia(int indice)
{
    if (indice < 0) return;
    // The date is read through diaAtual() rather than from indice, so it always follows the combo
    // and m_dias together.
    const Resultado<std::optional<DiaLeitura>> dia = LeituraDoDia(plano(), Estado().UsuarioAtual, diaAtual());
    if (!dia) return mostraErro(dia.erro());
    // Grid signals stay blocked until the method returns, so clear() and the new rows do not
    // trigger mudouLeitura. focaLeitura shows the chapter explicitly instead.
    const QSignalBlocker b(m_gridLeitura);
    m_gridLeitura->clear();
    // A day with no plan entry clears the mark and the verse area and leaves the grid empty.
    if (!dia->has_value()) {
        leitor()->mostraMarca(false, QDate());
        leitor()->mostraCapitulo({}, QString());
        atualizaBotoes();
        return;
    }
    leitor()->mostraMarca((*dia)->lido, (*dia)->dataLeitura);
    // Each book/chapter pair returned by SeparaLeitura becomes one row, in the order returned.
    for (const CapituloPlano& c : SeparaLeitura((*dia)->leitura)) {
        auto* item = new QTreeWidgetItem(m_gridLeitura);
        const QString nome = m_nomes.value(c.livro);
        // An unknown code is still stored in the hidden columns, so navigation and full screen
        // keep working on it.
        if (nome.isEmpty()) {
            // A code the Bible text here does not have (a plan made on another module).
            item->setText(clLeitura, c.livro + QLatin1Char(' ') + QString::number(c.capitulo) +
                                         QStringLiteral(" (não encontrado)"));
            item->setForeground(clLeitura, Qt::red);
        } else {
            item->setText(clLeitura, nome + QLatin1Char(' ') + QString::number(c.capitulo));
        }
        item->setText(clLivro, c.livro);
        item->setText(clCapitulo, QString::number(c.capitulo));
    }
    // Each newly loaded day starts on its first chapter.
    focaLeitura(0);
}

// Clamps linha into the list, so callers can ask for the last row without checking; for example, 5
// with three rows becomes 2. The current item is set with signals blocked and mudouLeitura is
// called directly, so the chapter is shown exactly once whether or not the row changed.
void TfrmLeitura::focaLeitura(int linha)
{
    // An empty day clears the verse area and still refreshes the buttons.
    if (m_gridLeitura->topLevelItemCount() == 0) {
        leitor()->mostraCapitulo({}, QString());
        atualizaBotoes();
        return;
    }
    linha = qBound(0, linha, m_gridLeitura->topLevelItemCount() - 1);
    QTreeWidgetItem* item = m_gridLeitura->topLevelItem(linha);
    if (m_gridLeitura->currentItem() == item) {
        mudouLeitura();
        return;
    }
    {
        const QSignalBlocker b(m_gridLeitura);
        m_gridLeitura->setCurrentItem(item);
    }
    mudouLeitura();
}

// Reads the book code, chapter and title back from the current row. Non-numeric chapter text gives
// 0 through toInt.
void TfrmLeitura::mudouLeitura()
{
    QTreeWidgetItem* item = m_gridLeitura->currentItem();
    if (!item) return;
    const QString sigla = item->text(clLivro);
    const int capitulo = item->text(clCapitulo).toInt();
    const QString titulo = item->text(clLeitura);
    // A code the Bible text here does not have has no name: no verses.
    mostraLeitura(sigla, m_nomes.value(sigla), capitulo, titulo);
    atualizaBotoes();
}

// Works out whether the position is the very first or the very last of the whole plan by testing
// all three levels together. Month 0, day 0 and row 0 disable Anterior. An index of -1 counts as
// the start. With an empty combo, count - 1 is -1, so index -1 also counts as the end.
void TfrmLeitura::atualizaBotoes()
{
    const int leitura =
        m_gridLeitura->currentItem() ? m_gridLeitura->indexOfTopLevelItem(m_gridLeitura->currentItem()) : -1;
    const bool primeiro = m_cbMes->currentIndex() <= 0 && m_cbDia->currentIndex() <= 0 && leitura <= 0;
    const bool ultimo = m_cbMes->currentIndex() >= m_cbMes->count() - 1 &&
                        m_cbDia->currentIndex() >= m_cbDia->count() - 1 &&
                        leitura >= m_gridLeitura->topLevelItemCount() - 1;
    leitor()->btnAnterior()->setEnabled(!primeiro);
    leitor()->btnProximo()->setEnabled(!ultimo);
}

// Steps back one row. On a day's first row it moves to the previous day and then to that day's
// last row. On a month's first day it moves to the previous month, then to its last day and last
// row. Each combo change runs mudouMes or mudouDia at once, and those focus row 0; the focaLeitura
// call afterwards moves to the last row.
void TfrmLeitura::Anterior()
{
    QTreeWidgetItem* item = m_gridLeitura->currentItem();
    if (!item) return;
    const int leitura = m_gridLeitura->indexOfTopLevelItem(item);
    if (leitura > 0) return focaLeitura(leitura - 1);
    const int dia = m_cbDia->currentIndex();
    if (dia > 0) {
        m_cbDia->setCurrentIndex(dia - 1);
        return focaLeitura(m_gridLeitura->topLevelItemCount() - 1);
    }
    const int mes = m_cbMes->currentIndex();
    if (mes > 0) {
        m_cbMes->setCurrentIndex(mes - 1);
        m_cbDia->setCurrentIndex(m_cbDia->count() - 1);
        focaLeitura(m_gridLeitura->topLevelItemCount() - 1);
    }
}

// Crossing into the next day or month needs no focus call: mudouDia already focuses row 0, which
// is the wanted position.
void TfrmLeitura::Proximo()
{
    QTreeWidgetItem* item = m_gridLeitura->currentItem();
    if (!item) return;
    const int leitura = m_gridLeitura->indexOfTopLevelItem(item);
    if (leitura < m_gridLeitura->topLevelItemCount() - 1) return focaLeitura(leitura + 1);
    const int dia = m_cbDia->currentIndex();
    if (dia < m_cbDia->count() - 1) {
        m_cbDia->setCurrentIndex(dia + 1);
        return;
    }
    const int mes = m_cbMes->currentIndex();
    if (mes < m_cbMes->count() - 1) m_cbMes->setCurrentIndex(mes + 1);
}

void TfrmLeitura::marcaLido(bool lido, const QDate& data)
{
    const QDate dia = diaAtual();
    // With no selected day there is nothing to mark.
    if (!dia.isValid()) return;
    const Resultado<> r = MarcaDia(plano(), Estado().UsuarioAtual, dia, lido, data);
    if (r) return;
    mostraErro(r.erro());
    // The screen shows what is stored.
    const Resultado<std::optional<DiaLeitura>> d = LeituraDoDia(plano(), Estado().UsuarioAtual, dia);
    if (d && d->has_value()) leitor()->mostraMarca((*d)->lido, (*d)->dataLeitura);
}

// Returns false when no chapter is selected. Every plan passes the full list of book codes, but
// only plans of type "1AA" get mode 2 and the step callbacks.
bool TfrmLeitura::preparaTelaCheia(PedidoTelaCheia& p)
{
    QTreeWidgetItem* item = m_gridLeitura->currentItem();
    if (!item) return false;
    p.modo = tipoPlano() == QLatin1String("1AA") ? 2 : 0;
    for (const Livro& l : TabelaLivros)
        p.siglas << SiglaLivro(l);
    p.sigla = item->text(clLivro);
    p.capitulo = item->text(clCapitulo).toInt();
    if (p.modo == 2) {
        // The full screen steps through this window's rows; once it is gone, nothing moves.
        QPointer<TLeitorPlano> vivo(leitor());
        // Each callback returns false once the leitor panel is destroyed, because the QPointer
        // then reads null.
        p.atual = [vivo](QString& referencia, QString& texto) {
            return vivo && vivo->quadroTelaCheia(referencia, texto);
        };
        p.anterior = [vivo] { return vivo && vivo->passoTelaCheia(-1); };
        p.proximo = [vivo] { return vivo && vivo->passoTelaCheia(1); };
    }
    return true;
}

Resultado<InfoLeitura> TfrmLeitura::informacoesDoPlano() const
{
    // Passes Relogio::Hoje() as the reference date for the dated figures.
    return InfoPlanoComDatas(plano(), Estado().UsuarioAtual, Relogio::Hoje());
}

TfrmLeitura* AbreLeitura(int plano)
{
    // A new window for every plan opened: the old one goes first.
    return AbreJanelaDoPlano<TfrmLeitura>(plano);
}
