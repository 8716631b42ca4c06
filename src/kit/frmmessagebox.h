#pragma once

#include "kit/caixamensagem.h"

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QTextEdit;
class QWidget;

// The program's message box. Prepara() lays it out; shown modally it returns the pressed
// button's identifier (Ok 1, Cancelar 2, Sim 6, Não 7, 0 when closed without a button and
// neither Cancelar nor Não is shown).
class TfrmMessageBox : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmMessageBox(QWidget* parent = nullptr);

    void Prepara(const QString& texto, const QString& titulo, int flags, bool trocaLegendas = false,
                 const QString& legendaSim = QStringLiteral("&Salvar"),
                 const QString& legendaNao = QStringLiteral("&Não Salvar"));

    int resultado() const { return m_resultado; }
    bool pressionado() const { return m_pressionado; }
    const FlagsMensagem& flags() const { return m_flags; }

    // The text Ctrl+C and btnCopiar put on the clipboard.
    QString TextoCopia() const;

public slots:
    void Copia();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* e) override;

public:
    void done(int r) override;

private:
    void Dimensiona();
    void Pressiona(BotaoMensagem b);
    QPushButton* botao(BotaoMensagem b) const { return m_botoes[b]; }
    QPushButton* botaoAtivo() const;

    QWidget* m_pnlEsquerda = nullptr;
    QWidget* m_pnlDireita = nullptr;
    QWidget* m_pnlBotoes = nullptr;
    QLabel* m_icones[5] = {}; // per IconeMensagem (none has no picture)
    QTextEdit* m_mm = nullptr;
    QPushButton* m_btnCopiar = nullptr;
    QPushButton* m_botoes[4] = {};
    FlagsMensagem m_flags;
    int m_resultado = 0;
    bool m_pressionado = false;
};

// Shows the program's message box modally and returns the pressed button (see Mensagem).
int ExibeMessageBox(const QString& texto, const QString& titulo, int flags, bool trocaLegendas,
                    const QString& legendaSim, const QString& legendaNao);
