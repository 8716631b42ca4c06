/*
 * Keeps the program's tray icon and its menu for the main window. The constructor routes clicks on
 * the icon to the menu's "Abrir" action. It also follows the computer-scope setting
 * MostrarIconeMonitor. The menu is rebuilt from scratch each time it is about to show, so today's
 * appointments are read fresh on every opening. IniciaBandeja makes at most one per main window,
 * found as a direct child.
 */
#include "programa/ui/bandeja.h"

#include "programa/ui/frmprincipal.h"
#include "base/configuracoes.h"
#include "base/estado.h"
#include "base/relogio.h"
#include "kit/abrejanela.h"
#include "planejamento/compromissos.h"
#include "planejamento/ui/frmcompromissos.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>

BandejaPrograma::BandejaPrograma(TfrmPrincipal* principal) : QObject(principal), m_principal(principal)
{
    setObjectName(QStringLiteral("bandejaPrograma"));
    // The menu gets no parent, so the destructor deletes it. The icon is a child of this object
    // and goes with it.
    m_menu = new QMenu;
    m_menu->setObjectName(QStringLiteral("mnuBandeja"));
    m_icone = new QSystemTrayIcon(principal->windowIcon(), this);
    m_icone->setToolTip(QStringLiteral("Bíblia Tessar"));
    m_icone->setContextMenu(m_menu);
    connect(m_menu, &QMenu::aboutToShow, this, [this] { MontaMenu(); });
    connect(m_icone, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason motivo) {
        if (motivo == QSystemTrayIcon::Trigger || motivo == QSystemTrayIcon::DoubleClick) {
            // The click reuses the "Abrir" action, found by its object name, so MontaMenu must
            // keep that name.
            if (QAction* abrir = m_menu->findChild<QAction*>(QStringLiteral("acBandejaAbrir")))
                abrir->trigger();
        }
    });
    // Listens both for a single changed setting and for a reload of the whole computer scope;
    // either can change the switch.
    connect(&Config(), &Configuracoes::alterada, this, [this](Configuracao chave) {
        if (chave == Configuracao::MostrarIconeMonitor) Atualiza();
    });
    connect(&Config(), &Configuracoes::carregadas, this, [this](EscopoConfig escopo) {
        if (escopo == EscopoConfig::Computador) Atualiza();
    });
    MontaMenu();
    Atualiza();
}

BandejaPrograma::~BandejaPrograma()
{
    delete m_menu;
}

void BandejaPrograma::Atualiza()
{
    // m_visivel records the setting, not whether the desktop actually shows the icon.
    m_visivel = Config().logico(Configuracao::MostrarIconeMonitor);
    m_icone->setVisible(m_visivel);
}

void BandejaPrograma::MontaMenu()
{
    // clear drops the old actions, which the menu owns, together with their connections.
    m_menu->clear();
    QAction* abrir = m_menu->addAction(QStringLiteral("Abrir"));
    abrir->setObjectName(QStringLiteral("acBandejaAbrir"));
    connect(abrir, &QAction::triggered, this, [this] {
        // m_principal is a QPointer, so it reads null once the main window is gone.
        if (!m_principal) return;
        // A minimised window comes back maximised. show, raise and activateWindow then bring it to
        // the front in every case.
        if (m_principal->isMinimized()) m_principal->showMaximized();
        m_principal->show();
        m_principal->raise();
        m_principal->activateWindow();
    });
    m_menu->addSeparator();
    QAction* titulo = m_menu->addAction(QStringLiteral("Compromissos de hoje"));
    titulo->setEnabled(false);
    const QDate hoje = Relogio::Hoje();
    const Resultado<QList<LembreteCompromisso>> compromissos = CompromissosDoDia(Estado().UsuarioAtual, hoje);
    // A failed read and an empty day each leave one disabled line, with different text.
    if (!compromissos || compromissos->isEmpty()) {
        QAction* nenhum = m_menu->addAction(compromissos ? QStringLiteral("Nenhum compromisso para hoje")
                                                         : QStringLiteral("Compromissos indisponíveis"));
        nenhum->setObjectName(QStringLiteral("acBandejaNenhum"));
        nenhum->setEnabled(false);
    } else {
        for (const LembreteCompromisso& c : *compromissos) {
            QAction* a = m_menu->addAction(TextoLembrete(c));
            a->setObjectName(QStringLiteral("acBandejaCompromisso"));
            // hoje is captured by value. The item opens the appointments at the day the menu was
            // built, even if the date has changed since.
            connect(a, &QAction::triggered, this, [this, hoje] {
                if (!m_principal) return;
                m_principal->show();
                m_principal->raise();
                TfrmCompromissos* j = AbreJanelaUnica<TfrmCompromissos>();
                if (j && !j->emEdicao()) {
                    if (j->totalRegistros() == 0) j->Abre();
                    j->vaiParaDia(hoje);
                }
            });
        }
    }
    m_menu->addSeparator();
    QAction* sair = m_menu->addAction(QStringLiteral("Sair"));
    sair->setObjectName(QStringLiteral("acBandejaSair"));
    // The main window's closing asks and offers the backup as usual.
    connect(sair, &QAction::triggered, this, [this] {
        // Closing goes through the main window's normal close, not a direct quit.
        if (m_principal) m_principal->close();
    });
}

BandejaPrograma* IniciaBandeja(TfrmPrincipal* principal)
{
    if (BandejaPrograma* b = principal->findChild<BandejaPrograma*>(QString(), Qt::FindDirectChildrenOnly))
        return b;
    return new BandejaPrograma(principal);
}
