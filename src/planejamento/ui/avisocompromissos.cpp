/*
 * The timer calls Verifica, which asks LembretesVencidos for the window from m_ultima to now. It
 * moves m_ultima forward only after a successful query, so no reminder is told twice or lost on a
 * failed read. avisa tells each reminder through the first available of: the replaced Avisador,
 * the program's tray icon, an icon of this object's own, or a message box.
 */
#include "planejamento/ui/avisocompromissos.h"

#include "base/estado.h"
#include "base/relogio.h"
#include "kit/dialogos.h"

#include <QApplication>
#include <QSystemTrayIcon>
#include <QTimer>

AvisoCompromissos::AvisoCompromissos(QObject* parent) : QObject(parent), m_ultima(Relogio::Agora())
{
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, [this] { Verifica(); });
}

AvisoCompromissos::~AvisoCompromissos() = default;

void AvisoCompromissos::Inicia(int intervalo)
{
    // Reminders due before the start are never told.
    m_ultima = Relogio::Agora();
    m_timer->start(intervalo);
}

int AvisoCompromissos::Verifica()
{
    const QDateTime agora = Relogio::Agora();
    if (agora < m_ultima) { // the clock went back: start over from now
        m_ultima = agora;
        return 0;
    }
    const Resultado<QList<LembreteCompromisso>> r = LembretesVencidos(Estado().UsuarioAtual, m_ultima, agora);
    if (!r) return 0; // the next check tries again over the same time
    m_ultima = agora;
    for (const LembreteCompromisso& l : *r)
        avisa(l);
    return int(r->size());
}

void AvisoCompromissos::avisa(const LembreteCompromisso& l)
{
    if (m_avisador) {
        m_avisador(l);
        return;
    }
    const QString titulo = QStringLiteral("Compromisso");
    if (!RoteiroDialogos::Ativo() && QSystemTrayIcon::isSystemTrayAvailable()) {
        if (m_iconePrograma && m_iconePrograma->isVisible()) {
            m_iconePrograma->showMessage(titulo, TextoLembrete(l), QSystemTrayIcon::Information, 15000);
            return;
        }
        // Created once, on first need, and reused by later reminders.
        if (!m_bandeja) {
            m_bandeja = new QSystemTrayIcon(QApplication::windowIcon(), this);
            m_bandeja->setToolTip(QStringLiteral("Bíblia Tessar"));
        }
        m_bandeja->show();
        m_bandeja->showMessage(titulo, TextoLembrete(l), QSystemTrayIcon::Information, 15000);
        return;
    }
    // Used when RoteiroDialogos::Ativo() is true or no system tray exists.
    Mensagem(TextoLembrete(l), titulo, mbInformacao);
}
