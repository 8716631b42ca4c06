/*
 * Builds the modal "Informações da Leitura" dialog from an InfoLeitura snapshot. It has a
 * caption/value grid, an overall progress bar with a percent label, and a per-book tree whose "%
 * Concluído" column is painted as a bar by a local delegate. The constructor fills everything
 * once, and nothing refreshes it afterwards. Each grid row is recorded in m_valores with its
 * caption text, so valor() can find a value label by exact caption. FechaJanelaUnica, also here,
 * closes a tracked window and its MDI frame after clearing the shared QPointer that refers to it.
 */
#include "planosleitura/ui/frminfoleitura.h"

#include "kit/frmajuda.h"
#include "kit/frmbasedocumento.h"

#include <QApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPainter>
#include <QProgressBar>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// "% Concluído" as a bar from 0 to 100.
class DelegateBarra : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Ignores the item's display text and draws a style progress bar from the int stored in
    // Qt::UserRole, inset 2 px on each side so bars do not touch the grid lines. A stored 37 draws
    // a bar filled to 37 of 100, labelled "37 %". The style comes from the view widget when there
    // is one, else from the application.
    void paint(QPainter* p, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override
    {
        QStyleOptionProgressBar barra;
        barra.rect = opcao.rect.adjusted(2, 2, -2, -2);
        barra.minimum = 0;
        barra.maximum = 100;
        barra.progress = indice.data(Qt::UserRole).toInt();
        barra.text = QString::number(barra.progress) + QStringLiteral(" %");
        barra.textVisible = true;
        barra.state = QStyle::State_Enabled | QStyle::State_Horizontal;
        const QWidget* w = opcao.widget;
        (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_ProgressBar, &barra, p, w);
    }
};

// An invalid date, such as a plan with no reading yet, shows " - " rather than an empty cell.
QString Data(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral(" - ");
}

// There is no singular form: 1 gives "1 dia(s)".
QString Dias(int n)
{
    return QString::number(n) + QStringLiteral(" dia(s)");
}
} // namespace

// Column indexes of gridLivros, starting at 0 and following header order; they must match the
// setHeaderLabels list in the constructor.
enum ColunaLivros
{
    clNome = 0,
    clConcluido,
    clCapitulos,
    clLidos
};

TfrmInfoLeitura::TfrmInfoLeitura(const InfoLeitura& info, QWidget* parent) : TfrmBaseModal(parent)
{
    setObjectName(QStringLiteral("frmInfoLeitura"));
    setWindowTitle(QStringLiteral("Informações da Leitura"));
    DefineAjuda(this, 0, QStringLiteral("infoleitura"));
    resize(560, 620);

    auto* l = new QVBoxLayout(pnlFundo());
    auto* grade = new QGridLayout;
    l->addLayout(grade);
    int linha = 0;
    // Adds a caption/value row on the next grid line and returns the bold value label so a caller
    // can adjust it, as the undated branch does. A non-empty hint goes on both labels. The caption
    // string is stored beside the label, and valor() matches on that exact text.
    auto poe = [&](const QString& legenda, const QString& valor, const QString& hint = QString()) {
        auto* rotulo = new QLabel(legenda, pnlFundo());
        auto* v = new QLabel(valor, pnlFundo());
        QFont f = v->font();
        f.setBold(true);
        v->setFont(f);
        if (!hint.isEmpty()) {
            v->setToolTip(hint);
            rotulo->setToolTip(hint);
        }
        grade->addWidget(rotulo, linha, 0);
        grade->addWidget(v, linha, 1);
        ++linha;
        m_valores.append({legenda, v});
        return v;
    };
    poe(QStringLiteral("Plano de Leitura:"), info.descricao);
    // Undated plans still get these four captions, with "-" and disabled labels, so the grid keeps
    // the same rows and valor() finds them either way.
    if (info.comDatas) {
        poe(QStringLiteral("Previsão Início:"), Data(info.inicio));
        poe(QStringLiteral("Previsão Término:"), Data(info.fim));
        poe(QStringLiteral("Tempo Estimado:"), Dias(info.tempoEstimado()));
        poe(QStringLiteral("Tempo Total de Leitura:"), Dias(info.diasPlano),
            QStringLiteral(
                "Total de dias nos quais haverá leitura, \nconsiderando a possibilidade de dias \nsem "
                "leitura durante a semana"));
    } else {
        // fromUtf8 keeps accented captions such as "Previsão" intact when they come from narrow
        // literals.
        for (const char* legenda :
             {"Previsão Início:", "Previsão Término:", "Tempo Estimado:", "Tempo Total de Leitura:"})
            poe(QString::fromUtf8(legenda), QStringLiteral("-"))->setEnabled(false);
    }
    poe(QStringLiteral("Tempo Real de Leitura:"), Dias(info.diasLidos),
        QStringLiteral(
            "Número de dias realmente usados, \nconsiderando a possibilidade de dias \nsem leitura "
            "durante a semana"));
    // Unlike the four rows above, these two have no placeholder, so for undated plans valor()
    // returns nullptr for their captions.
    if (info.comDatas) {
        poe(QStringLiteral("Leituras Atrasadas:"), Dias(info.diasAtrasados));
        poe(QStringLiteral("Leituras Restantes:"), Dias(info.diasRestantes()));
    }
    poe(QStringLiteral("Primeira Leitura:"), Data(info.primeiraLeitura));
    poe(QStringLiteral("Última Leitura:"), Data(info.ultimaLeitura));
    poe(QStringLiteral("Tempo de Leitura:"), Dias(info.tempoLeitura()));
    poe(QStringLiteral("Capítulos Lidos:"), QString::number(info.capitulosLidos));
    poe(QStringLiteral("Total de Capítulos do Plano:"), QString::number(info.capitulosPlano),
        QStringLiteral("Capítulos que o plano manda ler, contando cada vez que um capítulo \nvolta: "
                       "no plano em ordem alternada, o Novo Testamento é lido \nduas vezes e há um "
                       "salmo ou provérbio todo dia"));
    // A fixed figure, not taken from info.
    poe(QStringLiteral("Total de Capítulos da Bíblia:"), QStringLiteral("1189"));
    grade->setColumnStretch(1, 1);

    m_pgbConcluido = new QProgressBar(pnlFundo());
    m_pgbConcluido->setObjectName(QStringLiteral("pgbConcluido"));
    // The maximum is at least 1 because a 0..0 range would turn the QProgressBar into a busy
    // indicator. The value is capped to that maximum. For example, 0 planned and 5 read gives a
    // range of 0..1 and a value of 1, a full bar, while the label shows info.percentual().
    m_pgbConcluido->setRange(0, qMax(1, info.capitulosPlano));
    m_pgbConcluido->setValue(qMin(info.capitulosLidos, qMax(1, info.capitulosPlano)));
    // The bar's own text is hidden because m_lbConcluido, beside it, carries the percentage.
    m_pgbConcluido->setTextVisible(false);
    m_lbConcluido =
        new QLabel(QString::number(info.percentual()) + QStringLiteral(" % Concluído"), pnlFundo());
    m_lbConcluido->setObjectName(QStringLiteral("lbConcluido"));
    auto* barra = new QHBoxLayout;
    barra->addWidget(m_pgbConcluido, 1);
    barra->addWidget(m_lbConcluido);
    l->addLayout(barra);

    m_gridLivros = new QTreeWidget(pnlFundo());
    m_gridLivros->setObjectName(QStringLiteral("gridLivros"));
    m_gridLivros->setRootIsDecorated(false);
    m_gridLivros->setHeaderLabels({QStringLiteral("Livro"), QStringLiteral("% Concluído"),
                                   QStringLiteral("Capítulos"), QStringLiteral("Lidos")});
    // The delegate is parented to the tree, so it is destroyed with it. It only changes how the
    // clConcluido column is painted; the percentage lives in Qt::UserRole, not in the text.
    m_gridLivros->setItemDelegateForColumn(clConcluido, new DelegateBarra(m_gridLivros));
    for (const LivroLido& livro : info.livros) {
        auto* item = new QTreeWidgetItem(m_gridLivros);
        item->setText(clNome, livro.nome);
        item->setData(clConcluido, Qt::UserRole, livro.percentual());
        item->setText(clCapitulos, QString::number(livro.capitulos));
        item->setText(clLidos, QString::number(livro.lidos));
        // A book with at least one chapter read shows its count in bold; a book with none shows it
        // in red.
        if (livro.lidos > 0) {
            QFont f = item->font(clLidos);
            f.setBold(true);
            item->setFont(clLidos, f);
        } else {
            item->setForeground(clLidos, Qt::red);
        }
    }
    // Only the name column stretches; the number columns keep their default widths.
    m_gridLivros->header()->setSectionResizeMode(clNome, QHeaderView::Stretch);
    l->addWidget(m_gridLivros, 1);
}

// Linear search on the exact caption text; the first match wins. Returns nullptr for any caption
// that was never added.
QLabel* TfrmInfoLeitura::valor(const QString& legenda) const
{
    for (const auto& [texto, rotulo] : m_valores)
        if (texto == legenda) return rotulo;
    return nullptr;
}

// The reference is copied and cleared before closing, so any code reached during the close that
// checks instancia already sees no window. TfrmBaseDocumento windows close through Fecha(), and
// all other widgets through close().
void FechaJanelaUnica(QPointer<QWidget>& instancia)
{
    QPointer<QWidget> antiga = instancia;
    instancia.clear();
    if (!antiga) return;
    // The frame is taken as a guarded pointer while the widget still exists. If closing destroys
    // the frame, the later delete sees null.
    QPointer<QMdiSubWindow> moldura = qobject_cast<QMdiSubWindow*>(antiga->parentWidget());
    if (auto* documento = qobject_cast<TfrmBaseDocumento*>(antiga.data()))
        documento->Fecha();
    else
        antiga->close();
    // If Fecha() or close() already destroyed either object, its QPointer is null and delete does
    // nothing. Otherwise both are deleted now rather than deferred.
    delete antiga.data();
    delete moldura.data();
}
