#pragma once

#include "kit/frmbasemodal.h"
#include "planejamento/calendario.h"

#include <QCalendarWidget>
#include <QSet>

class QLabel;
class QMenu;
class QToolButton;

// One month of the half-year calendar: display only, today framed in red, the days given to
// marcaDias in bold.
class CalendarioMes : public QCalendarWidget
{
    Q_OBJECT
public:
    explicit CalendarioMes(QWidget* parent = nullptr);
    void defineHoje(const QDate& hoje) { m_hoje = hoje; }
    void marcaDias(const QSet<QDate>& dias);
    bool diaMarcado(const QDate& dia) const { return m_marcados.contains(dia); }

protected:
    void paintCell(QPainter* painter, const QRect& rect, QDate date) const override;

private:
    QDate m_hoje;
    QSet<QDate> m_marcados;
};

// "Calendário": six months of one half-year, moved by half-years. The days that hold the
// user's appointments are bold; a double click on a day closes the window with that day
// (diaEscolhido), so the caller shows its appointments.
class TfrmCalendario : public TfrmBaseModal
{
    Q_OBJECT
public:
    explicit TfrmCalendario(QWidget* parent = nullptr);

    CalendarioMes* calendar(int i) const { return m_calendarios[i - 1]; } // 1 to 6
    QLabel* lbMes(int i) const { return m_lbMeses[i - 1]; }
    QLabel* lbAno() const { return m_lbAno; }
    QLabel* lbSemestre() const { return m_lbSemestre; }
    QToolButton* btnAnterior() const { return m_btnAnterior; }
    QToolButton* btnProximo() const { return m_btnProximo; }
    QPushButton* btnHoje() const { return m_btnHoje; }
    QMenu* popAno() const { return m_popAno; }
    const SemestreCalendario& semestre() const { return m_semestre; }
    QDate diaEscolhido() const { return m_diaEscolhido; }

public slots:
    void MostraSemestre(const QDate& data);
    void Anterior();
    void Proximo();
    void Hoje();
    void EscolheAno(int ano);
    // A day double-clicked: closes with OK and that day.
    void EscolheDia(const QDate& dia);

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    void mostra(const SemestreCalendario& s);

    QList<CalendarioMes*> m_calendarios;
    QList<QLabel*> m_lbMeses;
    QLabel* m_lbAno = nullptr;
    QLabel* m_lbSemestre = nullptr;
    QToolButton* m_btnAnterior = nullptr;
    QToolButton* m_btnProximo = nullptr;
    QPushButton* m_btnHoje = nullptr;
    QMenu* m_popAno = nullptr;
    SemestreCalendario m_semestre;
    QDate m_diaEscolhido;
};
