#pragma once

#include <QMainWindow>

class QLabel;

// The main window: a multi-document frame with the command ribbon and the Bible panel.
class TfrmPrincipal : public QMainWindow
{
    Q_OBJECT
public:
    explicit TfrmPrincipal(QWidget* parent = nullptr);

    // Shows "  " + login in the status bar's user label (lbUsuario).
    void MostraUsuario(const QString& login);

private:
    QLabel* m_lbUsuario = nullptr;
};
