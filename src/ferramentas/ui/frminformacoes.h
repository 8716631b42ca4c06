#pragma once

#include "kit/frmbasegeral.h"
#include "kit/frmbasemodal.h"
#include "ferramentas/informacoes.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

// "Informações do Sistema": version, build, the program file, the database's version and place;
// "&Copiar Informações" puts them on the clipboard for support.
class TfrmInformacoes : public TfrmBaseGeral
{
    Q_OBJECT
public:
    explicit TfrmInformacoes(QWidget* parent = nullptr);

    const InformacoesSistema& informacoes() const { return m_info; }
    void copia();

private:
    InformacoesSistema m_info;
};

// "Sobre a Bíblia Tessar": the program's version and maker, and the credit of the Bible text.
class TfrmSobre : public TfrmBaseModal
{
    Q_OBJECT
public:
    explicit TfrmSobre(QWidget* parent = nullptr);
};
