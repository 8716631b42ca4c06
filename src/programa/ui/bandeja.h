#pragma once

#include <QObject>
#include <QPointer>

class QMenu;
class QSystemTrayIcon;
class TfrmPrincipal;

// The program's own icon in the notification area, shown while the computer's option
// "Mostrar ícone da Bíblia Tessar na área de notificação" is on (it follows the setting as
// soon as it is saved). Its menu: "Abrir", today's appointments of the user (choosing one
// opens the appointments at that day) and "Sair". The appointment reminders show as its
// messages.
class BandejaPrograma : public QObject
{
    Q_OBJECT
public:
    explicit BandejaPrograma(TfrmPrincipal* principal);
    ~BandejaPrograma() override;

    QSystemTrayIcon* icone() const { return m_icone; }
    QMenu* menu() const { return m_menu; }
    // Shows or hides the icon by the setting.
    void Atualiza();
    // Refills the menu (done each time it opens).
    void MontaMenu();
    // True while the icon is meant to be shown (the desktop may still have no notification area).
    bool visivel() const { return m_visivel; }

private:
    QPointer<TfrmPrincipal> m_principal;
    QSystemTrayIcon* m_icone = nullptr;
    QMenu* m_menu = nullptr;
    bool m_visivel = false;
};

// Creates the icon for the main window (once); the reminders then use it.
BandejaPrograma* IniciaBandeja(TfrmPrincipal* principal);
