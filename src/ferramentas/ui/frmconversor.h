#pragma once

#include "kit/frmbasegeral.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

// "Conversor de Unidades": a value between two units of one kind (ferramentas/conversor.h).
class TfrmConversor : public TfrmBaseGeral
{
    Q_OBJECT
public:
    explicit TfrmConversor(QWidget* parent = nullptr);

    // Fills both unit lists with the kind's units, the first chosen in both, and converts.
    void escolheTipo(int indice);
    void converte();
    // The pocket calculator of the value box, beside it.
    void abreCalculadora();

private:
    QComboBox* m_cbbTipo = nullptr;
    QComboBox* m_cbbDe = nullptr;
    QComboBox* m_cbbPara = nullptr;
    QLineEdit* m_edtDe = nullptr;
    QLineEdit* m_edtPara = nullptr;
    QLabel* m_lbUnBase = nullptr;
    QToolButton* m_btnCalculadora = nullptr;
};

// The calculator popup: digits, comma, the four operations, "=", "C" and "←". "OK" puts the
// display into the value box.
class TCalculadora : public QWidget
{
    Q_OBJECT
public:
    explicit TCalculadora(const QString& inicial, QWidget* parent = nullptr);

    QString visor() const;
    // One key as its caption: "0".."9", ",", "+", "-", "*", "/", "=", "C", "←".
    void tecla(const QString& t);

signals:
    void confirmado(const QString& valor);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void opera();

    QLineEdit* m_visor = nullptr;
    double m_acumulado = 0;
    QString m_operacao;
    bool m_novoNumero = true;
    bool m_erro = false;
};
