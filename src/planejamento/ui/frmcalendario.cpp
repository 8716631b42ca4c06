/*
 * Shows one half-year as six display-only month calendars, with the days that hold the user's
 * appointments in bold. mostra is the one place that fills the window: labels, each calendar's
 * page and today, the rebuilt year menu, and the bold days read in one query. Anterior, Proximo,
 * Hoje and EscolheAno only choose the SemestreCalendario passed to it. The window filters mouse
 * events from the year and half-year labels, which open the year menu. It also filters each
 * calendar's internal table viewport, where a double click on a day of that month calls EscolheDia
 * and closes the window with it.
 */
#include "planejamento/ui/frmcalendario.h"

#include "base/estado.h"
#include "base/relogio.h"
#include "kit/frmajuda.h"
#include "kit/janelas.h"
#include "planejamento/compromissos.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>

CalendarioMes::CalendarioMes(QWidget* parent) : QCalendarWidget(parent)
{
    // The calendars only display: their page is set by the window and selection is off, so a click
    // changes nothing.
    setNavigationBarVisible(false);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setSelectionMode(QCalendarWidget::NoSelection);
    setGridVisible(false);
    setFirstDayOfWeek(Qt::Sunday);
    setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
}

void CalendarioMes::marcaDias(const QSet<QDate>& dias)
{
    m_marcados = dias;
    update();
    // The day cells are painted in the internal QTableView's viewport, so that viewport is
    // repainted as well.
    if (auto* v = findChild<QTableView*>()) v->viewport()->update();
}

void CalendarioMes::paintCell(QPainter* painter, const QRect& rect, QDate date) const
{
    const bool doMes = date.month() == monthShown();
    // Cells of the neighbouring months stay blank, so each calendar shows only its own days.
    if (!doMes) return; // only this month's days
    painter->save();
    QFont f = painter->font();
    f.setBold(m_marcados.contains(date));
    painter->setFont(f);
    painter->setPen(palette().color(QPalette::Text));
    painter->drawText(rect, Qt::AlignCenter, QString::number(date.day()));
    if (date == m_hoje) {
        painter->setPen(QPen(Qt::red, 1));
        // The rectangle is shrunk so the red frame stays inside the cell.
        painter->drawRect(rect.adjusted(1, 1, -2, -2));
    }
    painter->restore();
}

TfrmCalendario::TfrmCalendario(QWidget* parent) : TfrmBaseModal(parent)
{
    setObjectName(QStringLiteral("frmCalendario"));
    setWindowTitle(QStringLiteral("Calendário"));
    DefineAjuda(this, 0, QStringLiteral("calendario"));
    auto* l = new QVBoxLayout(pnlFundo());
    l->setContentsMargins(10, 8, 10, 8);

    auto* barra = new QHBoxLayout;
    m_btnAnterior = new QToolButton(pnlFundo());
    m_btnAnterior->setObjectName(QStringLiteral("btnAnterior"));
    m_btnAnterior->setArrowType(Qt::LeftArrow);
    AplicaHint(m_btnAnterior, QStringLiteral("Semestre anterior|Clique para visualizar o semestre anterior"));
    m_btnProximo = new QToolButton(pnlFundo());
    m_btnProximo->setObjectName(QStringLiteral("btnProximo"));
    m_btnProximo->setArrowType(Qt::RightArrow);
    AplicaHint(m_btnProximo,
               QStringLiteral("Semestre posterior|Clique para visualizar o semestre posterior"));
    m_lbAno = new QLabel(pnlFundo());
    m_lbAno->setObjectName(QStringLiteral("lbAno"));
    m_lbSemestre = new QLabel(pnlFundo());
    m_lbSemestre->setObjectName(QStringLiteral("lbSemestre"));
    for (QLabel* r : {m_lbAno, m_lbSemestre}) {
        AplicaHint(r, QStringLiteral("Semestre atual"));
        QFont f = r->font();
        f.setBold(true);
        f.setPointSize(f.pointSize() + 2);
        r->setFont(f);
        r->setCursor(Qt::PointingHandCursor);
        r->installEventFilter(this);
    }
    barra->addWidget(m_btnAnterior);
    barra->addStretch();
    barra->addWidget(m_lbAno);
    barra->addSpacing(12);
    barra->addWidget(m_lbSemestre);
    barra->addStretch();
    barra->addWidget(m_btnProximo);
    l->addLayout(barra);

    auto* g = new QGridLayout;
    for (int i = 0; i < 6; ++i) {
        auto* rotulo = new QLabel(pnlFundo());
        rotulo->setObjectName(QStringLiteral("lbMes%1").arg(i + 1));
        rotulo->setAlignment(Qt::AlignCenter);
        QFont f = rotulo->font();
        f.setBold(true);
        rotulo->setFont(f);
        auto* c = new CalendarioMes(pnlFundo());
        c->setObjectName(QStringLiteral("calendar%1").arg(i + 1));
        c->setMinimumSize(210, 150);
        // Double clicks on the days arrive on this viewport, not on the calendar widget.
        if (auto* v = c->findChild<QTableView*>()) v->viewport()->installEventFilter(this);
        // Each row of months takes two grid rows, label above calendar: i = 4 puts its label at
        // row 2 and its calendar at row 3, column 1.
        g->addWidget(rotulo, (i / 3) * 2, i % 3);
        g->addWidget(c, (i / 3) * 2 + 1, i % 3);
        m_lbMeses << rotulo;
        m_calendarios << c;
    }
    l->addLayout(g, 1);

    m_btnHoje = new QPushButton(QStringLiteral("&Hoje"));
    m_btnHoje->setObjectName(QStringLiteral("btnHoje"));
    adicionaBotao(m_btnHoje);

    m_popAno = new QMenu(this);
    m_popAno->setObjectName(QStringLiteral("popAno"));

    connect(m_btnAnterior, &QToolButton::clicked, this, &TfrmCalendario::Anterior);
    connect(m_btnProximo, &QToolButton::clicked, this, &TfrmCalendario::Proximo);
    connect(m_btnHoje, &QPushButton::clicked, this, &TfrmCalendario::Hoje);
    // Fills the window with today's half-year before it is shown.
    Hoje();
}

void TfrmCalendario::mostra(const SemestreCalendario& s)
{
    m_semestre = s;
    const QDate hoje = Relogio::Hoje();
    for (int i = 0; i < 6; ++i) {
        m_lbMeses[i]->setText(s.nomesMeses.value(i));
        m_calendarios[i]->defineHoje(hoje);
        m_calendarios[i]->setCurrentPage(s.meses[i].year(), s.meses[i].month());
    }
    m_lbSemestre->setText(TextoSemestre(s.semestre));
    m_lbAno->setText(QString::number(s.ano));
    // Cleared first so the actions of the previous half-year, with their captured years, do not
    // pile up.
    m_popAno->clear();
    for (int ano : s.anosMenu) {
        QAction* a = m_popAno->addAction(QString::number(ano));
        a->setStatusTip(QStringLiteral("Escolha um ano"));
        a->setToolTip(QStringLiteral("Escolha um ano"));
        connect(a, &QAction::triggered, this, [this, ano] { EscolheAno(ano); });
    }
    // The days with appointments, read once for the half-year; a failure only leaves them plain.
    const QDate de(s.meses.first().year(), s.meses.first().month(), 1);
    // The last day of the sixth month: for January–June 2024, ate is 1 July 2024 minus one day,
    // which is 30 June 2024.
    const QDate ate = QDate(s.meses.last().year(), s.meses.last().month(), 1).addMonths(1).addDays(-1);
    const Resultado<QSet<QDate>> dias = DiasComCompromissos(Estado().UsuarioAtual, de, ate);
    for (CalendarioMes* c : std::as_const(m_calendarios))
        c->marcaDias(dias ? *dias : QSet<QDate>());
}

void TfrmCalendario::MostraSemestre(const QDate& data)
{
    mostra(SemestreDe(data, Relogio::Hoje()));
}

void TfrmCalendario::Anterior()
{
    // Goes six months back from the first calendar's date: from July 2024 to January 2024, and
    // from January 2024 to July 2023, the second half of the year before.
    MostraSemestre(m_semestre.meses.first().addMonths(-6));
}

void TfrmCalendario::Proximo()
{
    MostraSemestre(m_semestre.meses.first().addMonths(6));
}

void TfrmCalendario::Hoje()
{
    MostraSemestre(Relogio::Hoje());
}

void TfrmCalendario::EscolheAno(int ano)
{
    // Keeps the half-year number shown and changes only the year.
    mostra(SemestreDoAno(ano, m_semestre.semestre, Relogio::Hoje()));
}

bool TfrmCalendario::eventFilter(QObject* objeto, QEvent* e)
{
    if ((objeto == m_lbAno || objeto == m_lbSemestre) && e->type() == QEvent::MouseButtonRelease) {
        m_popAno->popup(static_cast<QMouseEvent*>(e)->globalPosition().toPoint());
        // The release is consumed after the menu opens under the pointer.
        return true;
    }
    if (e->type() == QEvent::MouseButtonDblClick) {
        for (CalendarioMes* c : std::as_const(m_calendarios)) {
            auto* v = c->findChild<QTableView*>();
            if (!v || objeto != v->viewport()) continue;
            const QModelIndex i = v->indexAt(static_cast<QMouseEvent*>(e)->position().toPoint());
            // A double click outside any cell is swallowed.
            if (!i.isValid()) return true;
            // The view's cells carry the day number; the month is the calendar's.
            bool ok = false;
            const int dia = i.data().toInt(&ok);
            // A cell that is not a number gives day 0, which is an invalid date.
            const QDate data(c->yearShown(), c->monthShown(), ok ? dia : 0);
            // Rows of the first and last weeks show days of the neighbouring months.
            if (!ok || !data.isValid() || (i.row() <= 1 && dia > 20) || (i.row() >= 4 && dia < 15))
                return true;
            EscolheDia(data);
            return true;
        }
    }
    // Every other event goes on to the base window.
    return TfrmBaseModal::eventFilter(objeto, e);
}

void TfrmCalendario::EscolheDia(const QDate& dia)
{
    m_diaEscolhido = dia;
    // accept() closes the modal window as Accepted; the caller then reads diaEscolhido.
    accept();
}
