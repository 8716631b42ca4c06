#pragma once

#include "base/resultado.h"

#include <QDialog>
#include <QStringList>
#include <QTextBrowser>

class LojaBNM;
class QPushButton;
class QTextEdit;
class QThread;

// A stored message made ready to be shown: its archive unpacked into the private temporary
// folder. No widget is touched, so a worker does it and a hostile archive (one that holds far
// more than it declares) never holds the window thread while it is refused.
struct MensagemProntaBNM
{
    int idWeb = 0;
    int tipo = 0;
    QString pasta;        // where it was unpacked
    QStringList arquivos; // this archive's own files (relative paths)
};
Resultado<MensagemProntaBNM> PreparaMensagemBNM(LojaBNM& loja, int idWeb);

// F1 on the window opens the help page of the news windows beside the program.
void LigaAjudaBNM(QWidget* janela);

// A browser that shows pages of one folder only: nothing is fetched from the network.
class NavegadorLocalBNM : public QTextBrowser
{
public:
    NavegadorLocalBNM(const QString& pasta, QWidget* pai);
    QVariant loadResource(int tipo, const QUrl& endereco) override;

private:
    QString m_pasta;
};

// "Atenção!": shows a stored news page or text and pages through the others.
class TfrmBNM : public QDialog
{
    Q_OBJECT
public:
    TfrmBNM(LojaBNM& loja, QWidget* pai = nullptr);
    ~TfrmBNM() override; // waits for a message still being prepared

    // Opens the stored message with that web identifier; false when it cannot be shown.
    bool abre(int idWeb);
    // Shows a message already prepared (on a worker); false when it cannot be shown.
    bool mostra(const MensagemProntaBNM& pronta);
    int atual() const { return m_atual; }
    QString erro() const { return m_erro; }

    // Page to the message before or after the one shown. It is prepared on a thread of its own
    // (paging stops meanwhile) and shown when ready.
    void anterior();
    void proxima();
    bool preparando() const { return m_preparo != nullptr; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void descartaNavegador();
    void abreAoLado(int idWeb);

    LojaBNM& m_loja;
    int m_atual = 0;
    QString m_erro;
    QWidget* m_pnlFundo = nullptr;
    QTextEdit* m_mmo = nullptr;
    NavegadorLocalBNM* m_web = nullptr;
    QPushButton* m_btnAnterior = nullptr;
    QPushButton* m_btnProximo = nullptr;
    QThread* m_preparo = nullptr;
};
