#pragma once

#include "kit/frmbasemodal.h"

#include <optional>

class QLineEdit;
class QPushButton;
class QToolButton;

// Chooses the Bible database file. OK tests the typed path with the password of Config.ini
// (asking for another one when it is refused) and stores the path in Config.ini; a path that
// cannot be opened keeps the window open.
class TfrmPathMDB : public TfrmBaseModal
{
    Q_OBJECT
public:
    explicit TfrmPathMDB(QWidget* parent = nullptr);

    QLineEdit* edtPath() const { return m_edtPath; }
    QPushButton* btnOK() const { return m_btnOK; }
    QString caminho() const;
    // The password the accepted database opened with (kept even when Config.ini could not be).
    QString senhaBanco() const { return m_senhaBanco; }

private slots:
    void Localiza();
    void Confirma();

private:
    QLineEdit* m_edtPath = nullptr;
    QToolButton* m_btnLocalizar = nullptr;
    QPushButton* m_btnOK = nullptr;
    QString m_senhaBanco;
};

// The database-password prompt of start-up and of the path window; nullopt when cancelled.
std::optional<QString> PedeSenhaBanco(QWidget* pai);
